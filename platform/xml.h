#pragma once
// XML documents over pugixml. Texts cross this interface as CP1250 (the
// model's encoding); the file on disk is UTF-8. Loading honours a declared
// encoding (windows-1250, iso-8859-2, UTF-16 with a byte-order mark, ...).
// Characters that XML 1.0 forbids are written as spaces; characters that
// CP1250 cannot hold are read as '?'. Both are counted per document.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sys.h"

namespace pugi {
class xml_document;
}

namespace vt::xml {

struct Counters {
    int replacedOnRead = 0;   // characters read that CP1250 cannot hold ('?')
    int controlsOnWrite = 0;  // forbidden control characters written as spaces
};

// A handle to an element of a Document; a null handle is false and every
// operation on it is harmless (reads give nothing, writes do nothing).
class Element {
public:
    Element() = default;
    explicit operator bool() const { return node_ != nullptr; }

    std::string tag() const;
    bool hasTag(std::string_view tag) const;

    // Navigation over element children only.
    Element child(std::string_view tag) const;  // first child with this tag
    Element firstChild() const;
    Element childAt(int index) const;  // null when out of range
    int childCount() const;
    int childCount(std::string_view tag) const;
    Element nextSibling() const;
    Element nextSibling(std::string_view tag) const;
    Element parent() const;

    // Attributes (names are ASCII).
    bool hasAttribute(std::string_view name) const;
    std::optional<std::string> attribute(std::string_view name) const;  // CP1250
    // The raw UTF-8 value, or null when missing (for numbers: no conversion).
    const char* rawAttribute(std::string_view name) const;
    int attributeCount() const;
    std::string attributeName(int index) const;
    std::string attributeValue(int index) const;  // CP1250

    // Text content (the first text or CDATA child), CP1250; empty when none.
    std::string text() const;

    // Building.
    Element addChild(std::string_view tag);
    Element insertChild(int index, std::string_view tag);  // -1 appends
    void setAttribute(std::string_view name, std::string_view cp1250);
    void setAttribute(std::string_view name, const char* cp1250) { setAttribute(name, std::string_view(cp1250 ? cp1250 : "")); }
    void setAttribute(std::string_view name, const std::string& cp1250) { setAttribute(name, std::string_view(cp1250)); }
    void setAttribute(std::string_view name, int value);
    void setAttribute(std::string_view name, unsigned value);
    void setAttribute(std::string_view name, long long value);
    void setText(std::string_view cp1250);
    bool removeAttribute(std::string_view name);
    bool removeChild(Element child);

private:
    friend class Document;
    Element(void* node, Counters* counters) : node_(node), counters_(counters) {}
    void* node_ = nullptr;  // pugi::xml_node_struct*
    Counters* counters_ = nullptr;
};

struct SaveOptions {
    const char* indent = "  ";  // empty: no indentation
    // Empty: UTF-8 with a declaration without encoding. Otherwise an iconv
    // name written into the declaration ("windows-1250", ...).
    std::string encoding;
    // Mode of a new file; an existing file keeps its own mode. 0600 for files
    // holding passwords.
    unsigned mode = 0644;
    bool ownerOnly = false;  // force 0600 even when the file exists
    // Parse the written temporary file back before it replaces the target.
    bool verify = true;
    // Runs after the temporary file is complete (and verified), before the
    // rename; a false result abandons the save. Used for backup copies.
    std::function<bool(const std::string& tempPath)> beforeReplace;
};

class Document {
public:
    Document();
    ~Document();
    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // A new document with a version "1.0" declaration and the given root.
    static Document create(std::string_view rootTag);

    // Loads a file; false with errorText() on any failure (missing file,
    // unknown encoding, not well-formed).
    bool load(const std::string& path);
    // Loads from bytes already in memory (same encoding handling).
    bool loadBytes(std::string bytes, const std::string& sourceName = "");

    // Serialised document (UTF-8 unless the options name another encoding).
    std::string toBytes(const SaveOptions& options = {}) const;
    // Atomic save: temporary file in the target's folder, flushed and synced,
    // optionally parsed back, then renamed over the target.
    bool save(const std::string& path, const SaveOptions& options = {});

    Element root() const;
    bool isNull() const;
    void discard();  // back to an empty document

    const std::string& errorText() const { return error_; }
    // Where the parse of the last load stopped (line and column from 1);
    // 0, 0 when it did not stop in the text.
    int errorLine() const { return errorLine_; }
    int errorColumn() const { return errorColumn_; }
    // The encoding a loaded file declared or was detected in ("UTF-8" by default).
    const std::string& sourceEncoding() const { return encoding_; }
    Counters& counters() { return *counters_; }
    const Counters& counters() const { return *counters_; }

private:
    std::unique_ptr<pugi::xml_document> doc_;
    int errorLine_ = 0, errorColumn_ = 0;
    std::unique_ptr<Counters> counters_;
    std::string error_;
    std::string encoding_ = "UTF-8";
};

// Decodes raw file bytes into UTF-8 by their byte-order mark or declared
// encoding. False with a reason for an unknown encoding or undecodable bytes.
// `encoding` receives the name that was used.
bool decodeToUtf8(std::string& bytes, std::string& encoding, std::string& error);

// Atomic replacement of a file by `data`: vt::sys::writeFileAtomic (through
// symbolic links to their target, temporary file beside it, fsync, rename).
// `check` (may be empty) runs on the complete temporary file; false abandons.
// A failure leaves the old file untouched and gives the reason.
struct WriteOptions {
    unsigned mode = 0644;
    bool ownerOnly = false;
    std::function<bool(const std::string& tempPath, std::string& error)> check;
};
bool writeFileAtomic(const std::string& path, std::string_view data, const WriteOptions& options,
                     std::string& error);

// Test hook: makes the next atomic writes fail at a stage, as a full disk or a
// failing rename would. Stage::None switches it off.
using FaultStage = vt::sys::WriteFault;
using vt::sys::setWriteFault;
// Test hook: after `after` more element creations, the next `count` fail,
// as they would when memory runs out (count 0 switches it off).
void setElementFault(int count, int after = 0);

// Base-10 number reading of attribute texts: leading blanks and a sign
// allowed, stops at the first non-digit, text without digits gives 0,
// out-of-range values are clamped ("08" is eight).
int parseInt(const char* text);
long long parseLongLong(const char* text);
// Reads a flag word written unsigned ("%u"); a negative text wraps.
unsigned parseUnsigned(const char* text);

}  // namespace vt::xml
