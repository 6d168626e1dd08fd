/*
 * Reads, edits and writes XML with pugixml for callers that keep their strings in CP1250, while
 * the tree itself holds UTF-8. An Element is a light handle with a pointer to a node and one to
 * its Document's counters, so it is usable only while that Document still holds the node. Loading
 * runs from raw bytes through decodeToUtf8 into the pugixml parser; saving serialises the tree,
 * converts it to the requested encoding and writes it through a checked temporary file. Values are
 * converted on each read and write, and the counters record characters lost on the way. Calls on
 * an empty Element do nothing or return an empty result, so lookups can be chained without a test
 * at each step.
 */
#include "platform/xml.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <pugixml.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sys.h"
#include "platform/text.h"

namespace vt::xml {
namespace {

// Element keeps its node as a void pointer; these two functions turn it into a pugixml handle and
// back. A handle owns nothing, and a null pointer gives an empty handle that tests false.
pugi::xml_node nodeOf(void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p)); }
void* ptrOf(pugi::xml_node n) { return n.internal_object(); }

// XML 1.0 allows no characters below 0x20 except tab, line feed and carriage return, so a document
// holding any other could not be read back.
bool isForbiddenControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// CP1250 -> UTF-8 for the document; forbidden control characters become spaces.
std::string toUtf8(std::string_view s, Counters* counters)
{
    // Plain ASCII has the same bytes in CP1250 and UTF-8, so such text is copied without a
    // conversion. One high byte or forbidden control ends the scan and takes the slow path.
    bool plain = true;
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || isForbiddenControl(c)) {
            plain = false;
            break;
        }
    }
    if (plain) return std::string(s);
    // Controls are replaced while the text is still single-byte, so the length stays the same. For
    // example "A", 0x01, "B" becomes "A B" and adds one to controlsOnWrite.
    std::string clean(s);
    for (char& ch : clean) {
        if (isForbiddenControl(static_cast<unsigned char>(ch))) {
            ch = ' ';
            if (counters) ++counters->controlsOnWrite;
        }
    }
    return vt::text::cp1250ToUtf8(clean);
}

// UTF-8 of the document -> CP1250.
std::string fromUtf8(const char* s, Counters* counters)
{
    if (!s) return {};
    const char* p = s;
    while (*p && static_cast<unsigned char>(*p) < 0x80) ++p;
    // The scan reached the terminator without meeting a byte of 0x80 or above, so the text is
    // ASCII and needs no conversion.
    if (!*p) return std::string(s, static_cast<size_t>(p - s));
    vt::text::Converted c = vt::text::utf8ToCp1250(s);
    if (counters) counters->replacedOnRead += c.replaced;
    // A member of a local object is not moved implicitly on return, so the move is spelled out to
    // spare a copy.
    return std::move(c.text);
}

// Names are compared byte for byte, with case, and without any CP1250 conversion. The view need
// not end in a null. A missing name gives an empty handle that tests false.
pugi::xml_attribute findAttribute(pugi::xml_node n, std::string_view name)
{
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (name == a.name()) return a;
    return {};
}

pugi::xml_node firstElement(pugi::xml_node n)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return c;
    return {};
}

pugi::xml_node nextElement(pugi::xml_node n)
{
    for (pugi::xml_node c = n.next_sibling(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return c;
    return {};
}

std::string upper(std::string s)
{
    // The cast to unsigned char is required: toupper is undefined for negative values, which bytes
    // from 0x80 up would be where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The encoding named in the XML declaration at the start of an 8-bit text.
std::string declaredEncoding(const std::string& bytes)
{
    if (bytes.compare(0, 5, "<?xml") != 0) return {};
    size_t end = bytes.find("?>");
    // The search for the closing mark covers the whole text, so the limit keeps a stray "?>" far
    // into the file from being taken as the end of the declaration.
    if (end == std::string::npos || end > 400) return {};
    std::string decl = bytes.substr(0, end);
    size_t k = decl.find("encoding");
    if (k == std::string::npos) return {};
    // Steps over the eight letters of "encoding", then accepts blanks on both sides of the equals
    // sign, as XML does.
    k += 8;
    while (k < decl.size() && (decl[k] == ' ' || decl[k] == '\t' || decl[k] == '\r' || decl[k] == '\n')) ++k;
    if (k >= decl.size() || decl[k] != '=') return {};
    ++k;
    while (k < decl.size() && (decl[k] == ' ' || decl[k] == '\t' || decl[k] == '\r' || decl[k] == '\n')) ++k;
    if (k >= decl.size() || (decl[k] != '"' && decl[k] != '\'')) return {};
    // The value must end with the same quote that opened it, so encoding='cp1250' yields cp1250,
    // in the spelling of the file.
    char q = decl[k++];
    size_t e = decl.find(q, k);
    if (e == std::string::npos) return {};
    return decl.substr(k, e - k);
}

// Opens a converter only to learn whether iconv accepts the name, and closes it again at once.
bool iconvKnows(const std::string& name)
{
    iconv_t cd = ::iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    ::iconv_close(cd);
    return true;
}

// Replaces bytes with their UTF-8 form. Invalid input counts as failure only if nothing at all
// could be converted; a partly damaged text is accepted with whatever the converter produced. On
// failure bytes is not assigned.
bool convertInto(std::string& bytes, const char* from, std::string& error)
{
    vt::text::Converted c = vt::text::convert(bytes, from, "UTF-8");
    if (c.invalid && c.text.empty() && !bytes.empty()) {
        error = std::string("the text cannot be read as ") + from;
        return false;
    }
    bytes = std::move(c.text);
    return true;
}

// pugixml delivers its output in several chunks, so write must append and not assign.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// Fault injection for insertChild, armed by setElementFault and shared by the elements of all
// documents in the process.
int g_elementFaults = 0;
int g_elementFaultsAfter = 0;

std::string errnoText(int e) { return std::strerror(e); }

// Line and column (from 1, in characters) of a byte offset.
void lineColumnOf(const std::string& buf, size_t offset, int& line, int& col)
{
    line = 1;
    col = 1;
    for (size_t i = 0; i < offset && i < buf.size(); ++i) {
        if (buf[i] == '\n') {
            ++line;
            col = 1;
        } else if ((static_cast<unsigned char>(buf[i]) & 0xC0) != 0x80) {
            ++col;
        }
    }
}

}  // namespace

// ---- Element ---------------------------------------------------------------

std::string Element::tag() const { return node_ ? std::string(nodeOf(node_).name()) : std::string(); }

bool Element::hasTag(std::string_view tag) const { return node_ && tag == nodeOf(node_).name(); }

Element Element::child(std::string_view tag) const
{
    if (!node_) return {};
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && tag == c.name()) return Element(ptrOf(c), counters_);
    return {};
}

Element Element::firstChild() const
{
    if (!node_) return {};
    pugi::xml_node c = firstElement(nodeOf(node_));
    return c ? Element(ptrOf(c), counters_) : Element();
}

// Counts elements only: in <a>text<b/><c/></a> index 1 is c. Each call walks from the first child,
// so going through a long list is cheaper with firstChild and nextSibling.
Element Element::childAt(int index) const
{
    if (!node_ || index < 0) return {};
    int i = 0;
    for (pugi::xml_node c = firstElement(nodeOf(node_)); c; c = nextElement(c), ++i)
        if (i == index) return Element(ptrOf(c), counters_);
    return {};
}

int Element::childCount() const
{
    if (!node_) return 0;
    int n = 0;
    for (pugi::xml_node c = firstElement(nodeOf(node_)); c; c = nextElement(c)) ++n;
    return n;
}

int Element::childCount(std::string_view tag) const
{
    if (!node_) return 0;
    int n = 0;
    for (pugi::xml_node c = firstElement(nodeOf(node_)); c; c = nextElement(c))
        if (tag == c.name()) ++n;
    return n;
}

Element Element::nextSibling() const
{
    if (!node_) return {};
    pugi::xml_node c = nextElement(nodeOf(node_));
    return c ? Element(ptrOf(c), counters_) : Element();
}

Element Element::nextSibling(std::string_view tag) const
{
    if (!node_) return {};
    for (pugi::xml_node c = nextElement(nodeOf(node_)); c; c = nextElement(c))
        if (tag == c.name()) return Element(ptrOf(c), counters_);
    return {};
}

// The parent of the root is pugixml's document node, which is not an element, so climbing ends
// with an empty Element there.
Element Element::parent() const
{
    if (!node_) return {};
    pugi::xml_node p = nodeOf(node_).parent();
    return p && p.type() == pugi::node_element ? Element(ptrOf(p), counters_) : Element();
}

bool Element::hasAttribute(std::string_view name) const { return node_ && findAttribute(nodeOf(node_), name); }

// A missing attribute gives nullopt and an attribute with an empty value gives an empty string, so
// callers can tell the two apart.
std::optional<std::string> Element::attribute(std::string_view name) const
{
    if (!node_) return std::nullopt;
    pugi::xml_attribute a = findAttribute(nodeOf(node_), name);
    if (!a) return std::nullopt;
    return fromUtf8(a.value(), counters_);
}

// Returns the UTF-8 value inside the tree, without copy or conversion. The pointer lasts only
// until the attribute is changed or removed or the tree is reset. The null for a missing attribute
// can go straight to the parse functions below, which read it as 0.
const char* Element::rawAttribute(std::string_view name) const
{
    if (!node_) return nullptr;
    pugi::xml_attribute a = findAttribute(nodeOf(node_), name);
    return a ? a.value() : nullptr;
}

int Element::attributeCount() const
{
    if (!node_) return 0;
    int n = 0;
    for (pugi::xml_attribute a = nodeOf(node_).first_attribute(); a; a = a.next_attribute()) ++n;
    return n;
}

// The name comes back as stored, in UTF-8, unlike attributeValue, which converts. A negative index
// or one past the end matches nothing and gives an empty string.
std::string Element::attributeName(int index) const
{
    if (!node_) return {};
    int i = 0;
    for (pugi::xml_attribute a = nodeOf(node_).first_attribute(); a; a = a.next_attribute(), ++i)
        if (i == index) return a.name();
    return {};
}

std::string Element::attributeValue(int index) const
{
    if (!node_) return {};
    int i = 0;
    for (pugi::xml_attribute a = nodeOf(node_).first_attribute(); a; a = a.next_attribute(), ++i)
        if (i == index) return fromUtf8(a.value(), counters_);
    return {};
}

// Only the first text or CDATA child is returned: for <a>x<b/>y</a> the result is "x".
std::string Element::text() const
{
    if (!node_) return {};
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) return fromUtf8(c.value(), counters_);
    return {};
}

Element Element::addChild(std::string_view tag) { return insertChild(-1, tag); }

Element Element::insertChild(int index, std::string_view tag)
{
    if (!node_) return {};
    // With count 1 and after 2, the first two calls insert normally, the third returns an empty
    // Element and the fourth works again. Calls on an empty Element return earlier and use up
    // nothing.
    if (g_elementFaults > 0) {
        if (g_elementFaultsAfter > 0) {
            --g_elementFaultsAfter;
        } else {
            --g_elementFaults;
            return {};
        }
    }
    pugi::xml_node n = nodeOf(node_);
    std::string name(tag);
    pugi::xml_node c;
    // The index counts element children, as in childAt. A negative index or one past the last
    // child leaves this handle empty, and the new element is then appended: with two children,
    // index 1 goes between them and index 5 goes last.
    pugi::xml_node before = index >= 0 ? nodeOf(childAt(index).node_) : pugi::xml_node();
    c = before ? n.insert_child_before(name.c_str(), before) : n.append_child(name.c_str());
    return c ? Element(ptrOf(c), counters_) : Element();
}

void Element::setAttribute(std::string_view name, std::string_view cp1250)
{
    if (!node_) return;
    pugi::xml_node n = nodeOf(node_);
    pugi::xml_attribute a = findAttribute(n, name);
    // An existing attribute is changed where it stands and keeps its position; a new one goes to
    // the end of the list.
    if (!a) a = n.append_attribute(std::string(name).c_str());
    std::string v = toUtf8(cp1250, counters_);
    a.set_value(v.c_str());
}

void Element::setAttribute(std::string_view name, int value) { setAttribute(name, static_cast<long long>(value)); }

void Element::setAttribute(std::string_view name, unsigned value)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%u", value);
    setAttribute(name, std::string_view(buf));
}

void Element::setAttribute(std::string_view name, long long value)
{
    // The longest value, -9223372036854775808, takes 20 characters and a terminator, so 24 bytes
    // are enough.
    char buf[24];
    std::snprintf(buf, sizeof buf, "%lld", value);
    setAttribute(name, std::string_view(buf));
}

// Overwrites the same node that text() reads, and leaves child elements and later text nodes as
// they are.
void Element::setText(std::string_view cp1250)
{
    if (!node_) return;
    pugi::xml_node n = nodeOf(node_);
    std::string v = toUtf8(cp1250, counters_);
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            c.set_value(v.c_str());
            return;
        }
    }
    // With no text node yet, the new one goes before the child elements.
    n.prepend_child(pugi::node_pcdata).set_value(v.c_str());
}

bool Element::removeAttribute(std::string_view name)
{
    if (!node_) return false;
    pugi::xml_node n = nodeOf(node_);
    pugi::xml_attribute a = findAttribute(n, name);
    return a && n.remove_attribute(a);
}

// pugixml refuses a node that is not a direct child of this one, which gives false. After a
// success, handles to the removed element and anything below it must not be used.
bool Element::removeChild(Element child)
{
    if (!node_ || !child.node_) return false;
    return nodeOf(node_).remove_child(nodeOf(child.node_));
}

// ---- Document --------------------------------------------------------------

Document::Document() : doc_(std::make_unique<pugi::xml_document>()), counters_(std::make_unique<Counters>()) {}
Document::~Document() = default;
// The tree and the counters live on the heap and keep their addresses in a move, so Elements taken
// before it stay usable with the new owner. The source is left without a tree, which is why root,
// isNull and toBytes test doc_.
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;

Document Document::create(std::string_view rootTag)
{
    Document d;
    d.doc_->append_child(std::string(rootTag).c_str());
    return d;
}

// Elements reached from the root inherit this counters pointer, so their conversions are counted
// in this document.
Element Document::root() const
{
    if (!doc_) return {};
    pugi::xml_node r = doc_->document_element();
    return r ? Element(ptrOf(r), counters_.get()) : Element();
}

bool Document::isNull() const { return !doc_ || !doc_->document_element(); }

// Frees the nodes, so Elements taken earlier become invalid. The counters are cleared in place and
// keep their address.
void Document::discard()
{
    if (doc_) doc_->reset();
    *counters_ = Counters();
    error_.clear();
    encoding_ = "UTF-8";
}

// The old content goes first, so a failed load leaves an empty document and not the previous one.
bool Document::load(const std::string& path)
{
    discard();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error_ = "cannot open '" + path + "': " + errnoText(errno);
        return false;
    }
    std::string bytes;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    // The error state has to be read before fclose, as the stream no longer exists afterwards. A
    // read of zero bytes alone does not tell an error from the end of the file.
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (readError) {
        error_ = "cannot read '" + path + "'";
        return false;
    }
    return loadBytes(std::move(bytes), path);
}

bool Document::loadBytes(std::string bytes, const std::string& sourceName)
{
    discard();
    // Zero means no position: decoding errors and a missing root are reported without line and
    // column.
    errorLine_ = errorColumn_ = 0;
    std::string where = sourceName.empty() ? std::string() : "'" + sourceName + "': ";
    std::string reason;
    size_t before = bytes.size();
    (void)before;
    std::string enc;
    if (!decodeToUtf8(bytes, enc, reason)) {
        error_ = where + reason;
        return false;
    }
    encoding_ = enc;
    // load_buffer parses its own copy, so bytes stays unchanged and can be used to turn the error
    // offset into a line and column.
    pugi::xml_parse_result r =
        // A text of blanks only (a note) is kept where it is an element's only content.
        doc_->load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                          pugi::encoding_utf8);
    if (!r) {
        lineColumnOf(bytes, static_cast<size_t>(r.offset), errorLine_, errorColumn_);
        error_ = where + r.description() + " at line " + std::to_string(errorLine_) + ", column " +
                 std::to_string(errorColumn_);
        // After a syntax error pugixml may keep the part parsed so far; the reset makes isNull()
        // true after a failure.
        doc_->reset();
        return false;
    }
    if (!doc_->document_element()) {
        error_ = where + "no root element";
        doc_->reset();
        return false;
    }
    return true;
}

// Finds the encoding of a file and rewrites bytes as UTF-8 in place. The strongest evidence comes
// first: a byte order mark, then the zero-byte pattern of "<?" in UTF-16, then the declaration,
// and last whether the bytes are valid UTF-8. encoding may be set even when the result is false.
bool decodeToUtf8(std::string& bytes, std::string& encoding, std::string& error)
{
    // The length is passed explicitly because two of the patterns contain zero bytes, where a
    // string comparison would stop.
    auto starts = [&](const char* p, size_t n) { return bytes.size() >= n && std::memcmp(bytes.data(), p, n) == 0; };
    if (starts("\xEF\xBB\xBF", 3)) {
        bytes.erase(0, 3);
        encoding = "UTF-8";
        return true;
    }
    const char* utf16 = nullptr;
    if (starts("\xFF\xFE", 2)) {
        utf16 = "UTF-16LE";
        bytes.erase(0, 2);
    } else if (starts("\xFE\xFF", 2)) {
        utf16 = "UTF-16BE";
        bytes.erase(0, 2);
    } else if (starts("<\0?\0", 4)) {
        utf16 = "UTF-16LE";
    } else if (starts("\0<\0?", 4)) {
        utf16 = "UTF-16BE";
    }
    if (utf16) {
        // UTF-16 consists of two-byte units, so an odd length left after the mark means the text
        // was cut off.
        if (bytes.size() % 2 != 0) {
            error = std::string("truncated ") + utf16 + " text";
            return false;
        }
        encoding = "UTF-16";
        return convertInto(bytes, utf16, error);
    }
    std::string declared = declaredEncoding(bytes);
    std::string name = upper(declared);
    if (name.empty()) {
        if (vt::text::isValidUtf8(bytes)) {
            encoding = "UTF-8";
            return true;
        }
        // No declaration and not UTF-8: an 8-bit file of the model's own code page.
        encoding = "WINDOWS-1250 (undeclared)";
        return convertInto(bytes, "WINDOWS-1250", error);
    }
    if (name == "UTF-8" || name == "UTF8" || name == "US-ASCII" || name == "ASCII" || name == "UTF-16" ||
        name == "UTF16") {
        // A UTF-16 declaration in an 8-bit readable file: the bytes decide.
        encoding = "UTF-8";
        return true;
    }
    // Common spellings are mapped to one name, so a file declaring "cp1250" reports WINDOWS-1250.
    // Other names are tried with iconv in upper case.
    std::string from;
    if (name == "WINDOWS-1250" || name == "CP1250" || name == "X-CP1250" || name == "WIN-1250" ||
        name == "MS-EE")
        from = "WINDOWS-1250";
    else if (name == "ISO-8859-2" || name == "ISO8859-2" || name == "ISO_8859-2" || name == "LATIN2" ||
             name == "L2")
        from = "ISO-8859-2";
    else if (iconvKnows(name))
        from = name;
    else {
        error = "unknown encoding '" + declared + "'";
        return false;
    }
    encoding = from;
    return convertInto(bytes, from.c_str(), error);
}

// The declaration is written by hand because the tree is serialised as UTF-8 first and converted
// last, so pugixml does not know the final encoding. With an empty encoding the attribute is left
// out and the bytes stay UTF-8, the XML default.
std::string Document::toBytes(const SaveOptions& options) const
{
    std::string decl = "<?xml version=\"1.0\"";
    if (!options.encoding.empty()) decl += " encoding=\"" + options.encoding + "\"";
    decl += "?>\n";
    StringWriter w;
    w.out = decl;
    unsigned flags = pugi::format_no_declaration;
    // A null or empty indent selects raw output, with no line breaks or spaces added between
    // elements.
    const char* indent = options.indent ? options.indent : "";
    flags |= *indent ? pugi::format_indent : pugi::format_raw;
    if (doc_) doc_->save(w, indent, flags, pugi::encoding_utf8);
    // A carriage return in element text goes out as it is and would come
    // back as a line feed (end-of-line handling of every XML reader); as a
    // character reference it reads back as itself. Attribute values have
    // theirs escaped already, so a raw one can only be element text.
    if (w.out.find('\r') != std::string::npos) {
        // This happens before the final conversion, while a carriage return is still one byte.
        // Each replacement adds four bytes, so the 64 spare bytes cover sixteen of them.
        std::string escaped;
        escaped.reserve(w.out.size() + 64);
        for (char c : w.out) {
            if (c == '\r')
                escaped += "&#13;";
            else
                escaped += c;
        }
        w.out = std::move(escaped);
    }
    if (options.encoding.empty() || upper(options.encoding) == "UTF-8") return std::move(w.out);
    return vt::text::convert(w.out, "UTF-8", options.encoding.c_str()).text;
}

bool Document::save(const std::string& path, const SaveOptions& options)
{
    error_.clear();
    std::string bytes = toBytes(options);
    WriteOptions wo;
    wo.mode = options.mode;
    wo.ownerOnly = options.ownerOnly;
    // The check gets the name of the temporary file. Verification comes first, so the caller's
    // beforeReplace sees a file that has already been read back. It proves that the file loads,
    // and does not compare its content with this document. A false result puts the reason in err.
    wo.check = [&](const std::string& temp, std::string& err) {
        if (options.verify) {
            Document back;
            if (!back.load(temp)) {
                err = "the written file does not read back: " + back.errorText();
                return false;
            }
        }
        if (options.beforeReplace && !options.beforeReplace(temp)) {
            err = "the file was not replaced";
            return false;
        }
        return true;
    };
    return writeFileAtomic(path, bytes, wo, error_);
}

// ---- Files -----------------------------------------------------------------

bool writeFileAtomic(const std::string& path, std::string_view data, const WriteOptions& options,
                     std::string& error)
{
    if (path.empty()) {
        error = "no file name";
        return false;
    }
    vt::sys::AtomicWriteOptions o;
    o.mode = options.mode;
    o.ownerOnly = options.ownerOnly;
    o.check = options.check;
    return vt::sys::writeFileAtomic(path, data, o, &error);
}

// Lets the next after insertions pass and makes the count following ones fail. A count of 0
// switches the faults off.
void setElementFault(int count, int after)
{
    g_elementFaults = count;
    g_elementFaultsAfter = after;
}

// ---- Numbers ---------------------------------------------------------------

long long parseLongLong(const char* text)
{
    // Null counts as 0, and so does text without leading digits. Parsing ends at the first
    // character that is not a digit, so " 12px" gives 12.
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    unsigned long long v = 0;
    bool over = false;
    while (*p >= '0' && *p <= '9') {
        // Tested before multiplying: up to this limit, ten times v plus 9 still fits. Once over is
        // set, v is frozen and the remaining digits are only skipped.
        if (v > (ULLONG_MAX - 9) / 10) over = true;
        if (!over) v = v * 10 + static_cast<unsigned>(*p - '0');
        ++p;
    }
    if (neg) {
        // The magnitude of LLONG_MIN is one more than LLONG_MAX, so it cannot be cast to long long
        // and negated; it is returned as a constant, and anything larger is clamped to it.
        if (over || v > static_cast<unsigned long long>(LLONG_MAX) + 1ULL) return LLONG_MIN;
        return v == static_cast<unsigned long long>(LLONG_MAX) + 1ULL ? LLONG_MIN : -static_cast<long long>(v);
    }
    if (over || v > static_cast<unsigned long long>(LLONG_MAX)) return LLONG_MAX;
    return static_cast<long long>(v);
}

// Values outside the range of int are clamped, not wrapped: "3000000000" gives INT_MAX.
int parseInt(const char* text)
{
    long long v = parseLongLong(text);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// Large values are clamped, so "5000000000" gives UINT_MAX, but negative ones wrap as a cast from
// int would: "-1" gives 4294967295. Below INT_MIN the result stays at 2147483648.
unsigned parseUnsigned(const char* text)
{
    long long v = parseLongLong(text);
    if (v > static_cast<long long>(UINT_MAX)) return UINT_MAX;
    if (v < INT_MIN) return static_cast<unsigned>(INT_MIN);
    return static_cast<unsigned>(static_cast<int64_t>(v));
}

}  // namespace vt::xml
