/*
 * Reads ini text into a list of lines, answers lookups by walking that list, and joins it again
 * for saving. parse classifies each line and records where its '=' and its value start; the
 * getters go through findSection, sectionEnd and findKey to one entry and convert its value. The
 * setters go through store, which edits the raw text of a line or inserts a new one, while text()
 * writes out raw alone. So raw, name, value and the two offsets of a line have to change together.
 * The file on disk stays as it is until save is called.
 */
#include "platform/ini.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/sys.h"

namespace vt::ini {

namespace {

// The static is built on first use, so it exists whatever the order in which other static objects
// start. It begins empty, which logLine takes as no logging.
LogSink& sink()
{
    static LogSink s;
    return s;
}

void logLine(int level, const std::string& message)
{
    if (sink())
        sink()(level, message);
}

// Touches ASCII letters only and ignores the locale, so a letter above 0x7F compares by its exact
// byte.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

// '\r' counts as a blank, so a stray one inside the line's edges is trimmed too; '\n' is absent
// because parse has already split on it.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the caller's characters and must not outlive them.
std::string_view trim(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Refuses names that parse would not read back as they were given: surrounding blanks would be
// trimmed off, and a leading ';' or '#' would turn the line into a comment.
bool validName(std::string_view name)
{
    if (trim(name).empty() || trim(name).size() != name.size())
        return false;
    for (char c : name)
        if (c == '\n' || c == '\r' || c == '[' || c == ']' || c == '=' || c == '\0')
            return false;
    return name[0] != ';' && name[0] != '#';
}

std::string describe(const std::string& origin)
{
    return origin.empty() ? std::string("(text)") : origin;
}

}  // namespace

void setLogSink(LogSink s)
{
    sink() = std::move(s);
}

void IniFile::clear()
{
    lines_.clear();
    broken_.clear();
    eol_ = "\n";
    finalEol_ = true;
    bom_ = false;
}

// A missing file is told by the result alone, other failures are logged as well. The file is
// collected whole before parse sees it, so an error half way leaves no partial contents.
LoadResult IniFile::load(const std::string& path)
{
    clear();
    origin_ = path;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (errno == ENOENT || errno == ENOTDIR)
            return LoadResult::Missing;
        logLine(1, "Cannot read ini file " + path + " [" + std::strerror(errno) + "]");
        return LoadResult::Unreadable;
    }
    std::string data;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    // Has to be asked before fclose ends the stream. On Linux a folder can be opened for reading
    // and fails only at the read, so that case becomes Unreadable here.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        logLine(1, "Cannot read ini file " + path);
        return LoadResult::Unreadable;
    }
    parse(data, path);
    return LoadResult::Ok;
}

void IniFile::parse(std::string_view text, const std::string& origin)
{
    clear();
    origin_ = origin;
    // Left in place, the byte order mark would become part of the first line; bom_ lets text() put
    // it back.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        bom_ = true;
        text.remove_prefix(3);
    }
    // The first line end decides for the whole file: "a\r\nb\n" sets CR LF, and text() then ends
    // both lines with it.
    size_t firstLf = text.find('\n');
    if (firstLf != std::string_view::npos && firstLf > 0 && text[firstLf - 1] == '\r')
        eol_ = "\r\n";
    finalEol_ = text.empty() || text.back() == '\n';

    size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view raw = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        ++number;

        Line line;
        line.raw = std::string(raw);
        std::string_view t = trim(raw);
        if (t.empty()) {
            line.kind = Kind::Blank;
        } else if (t[0] == ';' || t[0] == '#') {
            line.kind = Kind::Comment;
        } else if (t[0] == '[') {
            // Only blanks may follow the ']'. "[Main] x", "[Main" and "[ ]" are all Broken, and
            // keys below such a line belong to the section before it.
            size_t close = t.find(']');
            std::string_view name = close == std::string_view::npos ? std::string_view() : trim(t.substr(1, close - 1));
            if (close == std::string_view::npos || name.empty() || !trim(t.substr(close + 1)).empty()) {
                line.kind = Kind::Broken;
            } else {
                line.kind = Kind::Section;
                line.name = std::string(name);
            }
        } else {
            // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c".
            size_t eq = raw.find('=');
            std::string_view key = eq == std::string_view::npos ? std::string_view() : trim(raw.substr(0, eq));
            if (eq == std::string_view::npos || key.empty()) {
                line.kind = Kind::Broken;
            } else {
                line.kind = Kind::Key;
                line.name = std::string(key);
                // For "Port =  80 " the '=' is at 5, valuePos becomes 8 and value is "80"; the
                // trailing blank stays only in raw. With nothing after the '=', valuePos ends at
                // raw.size(), where store can still append.
                size_t v = eq + 1;
                while (v < raw.size() && isBlank(raw[v]))
                    ++v;
                line.valuePos = v;
                line.eqPos = eq;
                line.value = std::string(trim(raw.substr(v)));
            }
        }
        if (line.kind == Kind::Broken) {
            broken_.push_back(number);
            logLine(1, "Ini file " + describe(origin_) + ": line " + std::to_string(number) +
                           " is not a section, key or comment; kept as it is");
        }
        lines_.push_back(std::move(line));
    }
}

// Uses raw and never name or value, so a change made to those two alone would not be saved.
std::string IniFile::text() const
{
    std::string out;
    if (bom_)
        out = "\xEF\xBB\xBF";
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += lines_[i].raw;
        if (i + 1 < lines_.size() || finalEol_)
            out += eol_;
    }
    return out;
}

int IniFile::save(const std::string& path, const SaveOptions& options) const
{
    std::string error;
    if (!vt::sys::writeFileAtomic(path, text(), options.ownerOnly, &error)) {
        logLine(2, "Cannot write ini file " + path + " [" + error + "]");
        return -1;
    }
    return 0;
}

// The empty name gives -2 even when no line stands above the first header, so callers must keep it
// apart from -1, which means not found.
int IniFile::findSection(std::string_view section) const
{
    if (section.empty())
        return -2;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && sameName(lines_[i].name, section))
            return int(i);
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    size_t i = header < 0 ? 0 : size_t(header) + 1;
    while (i < lines_.size() && lines_[i].kind != Kind::Section)
        ++i;
    return int(i);
}

// Looks only in the first section of that name; a key under a repeated header further down is not
// found.
int IniFile::findKey(std::string_view section, std::string_view key) const
{
    int header = findSection(section);
    if (header == -1)
        return -1;
    int end = sectionEnd(header);
    for (int i = header < 0 ? 0 : header + 1; i < end; ++i)
        if (lines_[size_t(i)].kind == Kind::Key && sameName(lines_[size_t(i)].name, key))
            return i;
    return -1;
}

bool IniFile::hasSection(std::string_view section) const
{
    return findSection(section) >= 0;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const
{
    return findKey(section, key) >= 0;
}

std::vector<std::string> IniFile::sections() const
{
    std::vector<std::string> out;
    for (const Line& l : lines_)
        if (l.kind == Kind::Section)
            out.push_back(l.name);
    return out;
}

// Names come as written in the file, repeated ones included, though lookups reach only the first
// of them.
std::vector<std::string> IniFile::keys(std::string_view section) const
{
    std::vector<std::string> out;
    int header = findSection(section);
    if (header == -1)
        return out;
    int end = sectionEnd(header);
    for (int i = header < 0 ? 0 : header + 1; i < end; ++i)
        if (lines_[size_t(i)].kind == Kind::Key)
            out.push_back(lines_[size_t(i)].name);
    return out;
}

std::optional<std::string> IniFile::find(std::string_view section, std::string_view key) const
{
    int i = findKey(section, key);
    if (i < 0)
        return std::nullopt;
    return lines_[size_t(i)].value;
}

void IniFile::warnValue(std::string_view section, std::string_view key, const char* type) const
{
    logLine(1, "Ini file " + describe(origin_) + ": [" + std::string(section) + "] " + std::string(key) +
                   " is not " + type + "; the default is used");
}

std::string IniFile::getString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    int i = findKey(section, key);
    return i < 0 ? std::string(defaultValue) : lines_[size_t(i)].value;
}

namespace {

// The whole text must be a number: "12" passes, "12x" and numbers out of range fail. from_chars
// accepts no leading '+', so it is taken off first, and for an unsigned type it rejects '-'.
template <typename T>
bool parseInteger(std::string_view s, T& out)
{
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

int IniFile::getInt(std::string_view section, std::string_view key, int defaultValue) const
{
    int i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    int v = 0;
    if (!parseInteger(lines_[size_t(i)].value, v)) {
        warnValue(section, key, "an integer");
        return defaultValue;
    }
    return v;
}

unsigned IniFile::getUnsigned(std::string_view section, std::string_view key, unsigned defaultValue) const
{
    int i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    unsigned v = 0;
    if (!parseInteger(lines_[size_t(i)].value, v)) {
        warnValue(section, key, "an unsigned integer");
        return defaultValue;
    }
    return v;
}

// Words are tried first, then an integer that fits long long: "2" and "-1" are true, "00" is
// false. An empty value matches neither and gives the default with a log line.
bool IniFile::getBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    int i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    const std::string& v = lines_[size_t(i)].value;
    for (const char* t : {"true", "yes", "on"})
        if (sameName(v, t))
            return true;
    for (const char* f : {"false", "no", "off"})
        if (sameName(v, f))
            return false;
    long long n = 0;
    if (parseInteger(std::string_view(v), n))
        return n != 0;
    warnValue(section, key, "a boolean");
    return defaultValue;
}

// from_chars ignores the locale and expects '.' as the decimal point: for "1,5" it stops at the
// comma, the text is not used up, and the default is returned.
double IniFile::getDouble(std::string_view section, std::string_view key, double defaultValue) const
{
    int i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    std::string_view s = lines_[size_t(i)].value;
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) {
        warnValue(section, key, "a number");
        return defaultValue;
    }
    return v;
}

bool IniFile::setString(std::string_view section, std::string_view key, std::string_view value)
{
    return store(section, key, value, false);
}

bool IniFile::setStringAsWritten(std::string_view section, std::string_view key, std::string_view value)
{
    return store(section, key, value, true);
}

std::optional<std::string> IniFile::findAsWritten(std::string_view section, std::string_view key) const
{
    int i = findKey(section, key);
    if (i < 0)
        return std::nullopt;
    const Line& l = lines_[size_t(i)];
    return l.raw.substr(l.eqPos + 1);
}

// Names are checked before anything changes, so a false result leaves the contents as they were.
// After that it either rewrites the line findKey gives or inserts a new one.
bool IniFile::store(std::string_view section, std::string_view key, std::string_view value, bool asWritten)
{
    if (!validName(key) || (!section.empty() && !validName(section)))
        return false;
    std::string v(value);
    // Runs before the trimming below, so a line break at the end of a value is trimmed off with
    // the blanks instead of staying as one.
    for (char& c : v)
        if (c == '\n' || c == '\r')
            c = ' ';
    std::string stored = asWritten ? v : std::string(trim(v));

    int i = findKey(section, key);
    if (i >= 0) {
        Line& l = lines_[size_t(i)];
        // The blanks after the '=' may change, so the line is cut right behind it and valuePos is
        // searched anew: "Port = 80" set to "  x" becomes "Port =  x" with valuePos 8.
        if (asWritten) {
            l.raw = l.raw.substr(0, l.eqPos + 1) + stored;
            l.valuePos = l.eqPos + 1;
            while (l.valuePos < l.raw.size() && isBlank(l.raw[l.valuePos]))
                ++l.valuePos;
            l.value = std::string(trim(stored));
        } else {
            // Keeps the spacing before the value and drops what followed it: "Port =  80 " set to
            // "90" becomes "Port =  90". valuePos stays right because stored does not begin with a
            // blank.
            l.raw = l.raw.substr(0, l.valuePos) + stored;
            l.value = stored;
        }
        return true;
    }
    Line line;
    line.kind = Kind::Key;
    line.name = std::string(key);
    line.raw = line.name + "=" + stored;
    line.eqPos = line.name.size();
    line.valuePos = line.name.size() + 1;
    while (line.valuePos < line.raw.size() && isBlank(line.raw[line.valuePos]))
        ++line.valuePos;
    line.value = std::string(trim(stored));

    int header = findSection(section);
    if (header == -1) {
        // A blank line sets the new section apart, unless the file is empty or already ends in
        // one.
        if (!lines_.empty() && lines_.back().kind != Kind::Blank) {
            lines_.push_back(Line{});
        }
        Line h;
        h.kind = Kind::Section;
        h.name = std::string(section);
        h.raw = "[" + h.name + "]";
        lines_.push_back(std::move(h));
        lines_.push_back(std::move(line));
        finalEol_ = true;
        return true;
    }
    // After the last key of the section, or right after its header, so that
    // blank lines and comments before the next section stay where they are.
    int end = sectionEnd(header);
    // Broken lines count like keys here, so the new key goes below them. In a preamble with
    // neither, at stays 0 and the key goes to the very top, above any comments.
    int at = header < 0 ? 0 : header + 1;
    for (int k = at; k < end; ++k)
        if (lines_[size_t(k)].kind == Kind::Key || lines_[size_t(k)].kind == Kind::Broken)
            at = k + 1;
    if (size_t(at) == lines_.size())
        finalEol_ = true;
    lines_.insert(lines_.begin() + at, std::move(line));
    return true;
}

// Takes a wider type than getInt returns: a number beyond int is stored, but getInt answers it
// with the default.
bool IniFile::setInt(std::string_view section, std::string_view key, long long value)
{
    return setString(section, key, std::to_string(value));
}

bool IniFile::setBool(std::string_view section, std::string_view key, bool value)
{
    return setString(section, key, value ? "1" : "0");
}

// to_chars writes the shortest text that from_chars turns back into the same double, so getDouble
// returns what was set.
bool IniFile::setDouble(std::string_view section, std::string_view key, double value)
{
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc())
        return false;
    return setString(section, key, std::string_view(buf, size_t(p - buf)));
}

// Removes the first match only, so a second line with the same key then takes effect.
bool IniFile::deleteKey(std::string_view section, std::string_view key)
{
    int i = findKey(section, key);
    if (i < 0)
        return false;
    lines_.erase(lines_.begin() + i);
    return true;
}

// The empty name gives -2 and is refused, so the preamble cannot be removed here. Comments just
// above the next header go too, as sectionEnd stops only at a header.
bool IniFile::deleteSection(std::string_view section)
{
    int header = findSection(section);
    if (header < 0)
        return false;
    int end = sectionEnd(header);
    lines_.erase(lines_.begin() + header, lines_.begin() + end);
    return true;
}

}  // namespace vt::ini
