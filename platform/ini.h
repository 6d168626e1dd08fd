#pragma once
// Ini files: [section] headers, key=value lines, ';' or '#' comments.
//
// The file is held as its lines, so a rewrite keeps the order, comments and
// blank lines of every line that was not changed, and the line ending style
// (CR LF or LF) of the file read. Bytes are kept as they are (CP1250 text);
// there is no quoting or escaping. Section and key names compare without
// regard to ASCII case; the first section and the first key of a name win.
// A line that is none of the above is logged (by line number, never by its
// content, which may hold a password) and written back unchanged.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt::ini {

// Receives the diagnostics of every ini file (level as the event log's:
// 1 warning, 2 minor). The program routes it to its event log.
using LogSink = std::function<void(int level, const std::string& message)>;
void setLogSink(LogSink sink);

enum class LoadResult { Ok, Missing, Unreadable };

struct SaveOptions {
    bool ownerOnly = false;  // create with mode 0600 (files that may hold secrets)
};

class IniFile {
public:
    IniFile() = default;

    // Replaces the contents by the file's. A missing or unreadable file
    // leaves the object empty.
    LoadResult load(const std::string& path);
    // Replaces the contents by the text; `origin` names it in log lines.
    void parse(std::string_view text, const std::string& origin = "");
    // The whole text as it would be saved.
    std::string text() const;
    // Writes to a temporary file in the same folder and renames it over
    // `path`; the old file stays untouched on failure. 0 or -1. An existing
    // file keeps its permissions unless ownerOnly asks for 0600.
    int save(const std::string& path, const SaveOptions& options = {}) const;

    void clear();
    bool empty() const { return lines_.empty(); }

    bool hasSection(std::string_view section) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    std::vector<std::string> sections() const;                      // in file order
    std::vector<std::string> keys(std::string_view section) const;  // in file order

    // The value (trimmed of surrounding blanks), or nothing when absent.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    // The value exactly as it stands after the '=' (blanks kept), or nothing
    // when absent: for values such as paths that may begin or end in blanks.
    std::optional<std::string> findAsWritten(std::string_view section, std::string_view key) const;

    // Typed getters: a missing key gives the default; a value that is not of
    // the type (or out of range) gives the default and a log line.
    std::string getString(std::string_view section, std::string_view key,
                          std::string_view defaultValue = "") const;
    int getInt(std::string_view section, std::string_view key, int defaultValue) const;
    unsigned getUnsigned(std::string_view section, std::string_view key, unsigned defaultValue) const;
    // 1/0, true/false, yes/no, on/off (any case); other integers: non-zero is true.
    bool getBool(std::string_view section, std::string_view key, bool defaultValue) const;
    double getDouble(std::string_view section, std::string_view key, double defaultValue) const;

    // Setters replace the value of an existing key in its line (the text up to
    // the value is kept) or add "key=value" after the last key of the section,
    // adding the section at the end when it is missing. Line breaks inside a
    // value would split the line and become blanks. A section or key name that
    // is empty or holds a line break, a bracket or '=' is refused (false).
    bool setString(std::string_view section, std::string_view key, std::string_view value);
    // The same without trimming the value (see findAsWritten): the line
    // becomes "key=value" with the value as given.
    bool setStringAsWritten(std::string_view section, std::string_view key, std::string_view value);
    bool setInt(std::string_view section, std::string_view key, long long value);
    bool setBool(std::string_view section, std::string_view key, bool value);
    bool setDouble(std::string_view section, std::string_view key, double value);

    // True when something was removed. A section is removed with all its lines.
    bool deleteKey(std::string_view section, std::string_view key);
    bool deleteSection(std::string_view section);

    // Line numbers (from 1) of the lines that could not be read.
    const std::vector<int>& brokenLines() const { return broken_; }

private:
    enum class Kind { Blank, Comment, Section, Key, Broken };
    struct Line {
        Kind kind = Kind::Blank;
        std::string raw;     // as read, without line ending (rebuilt on change)
        std::string name;    // section or key name
        std::string value;   // key value
        size_t valuePos = 0; // offset of the value in raw
        size_t eqPos = 0;    // offset of the '=' in raw
    };

    int findSection(std::string_view section) const;  // index of the header, -1; -2 for the preamble
    int sectionEnd(int header) const;                 // index after the section's last line
    int findKey(std::string_view section, std::string_view key) const;
    bool store(std::string_view section, std::string_view key, std::string_view value, bool asWritten);
    void warnValue(std::string_view section, std::string_view key, const char* type) const;

    std::vector<Line> lines_;
    std::vector<int> broken_;
    std::string origin_;
    std::string eol_ = "\n";
    bool finalEol_ = true;
    bool bom_ = false;
};

}  // namespace vt::ini
