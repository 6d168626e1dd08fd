/*
 * Takes CSV text apart in two stages: splitTextLines makes lines from the bytes of a file, and
 * CsvFields walks one line field by field. CsvFields::next holds the quoting, marker and limit
 * rules, and the free functions that skip or classify fields are built on it. Progress lives in
 * rest_, the unread tail, which is unset once the last field is read or a field has failed. The
 * empty-field marker is state shared by all readers, so changing it affects lines read afterwards.
 */
#include "exchange/csvreader.h"

#include "model/log.h"
#include "model/settings.h"
#include "model/trim.h"
#include "platform/sys.h"
#include "platform/text.h"

namespace {

std::string& emptyMarker()
{
    static std::string marker = "-";
    return marker;
}

}  // namespace

const std::string& csvEmptyMarker() { return emptyMarker(); }

void setCsvEmptyMarker(std::string marker) { emptyMarker() = std::move(marker); }

char csvSeparatorSetting()
{
    const char s = settings().csvSeparator;
    return s ? s : ';';
}

// Keeps a view, not a copy, so the line must outlive the reader. An empty line still holds one
// field, an empty one.
CsvFields::CsvFields(std::string_view line, char separator) : rest_(line), sep_(separator) {}

bool CsvFields::next(std::string* dst, size_t limit)
{
    // Dropping the rest makes more() false, and later calls fail again with the same reason. `dst`
    // and the count stay as they were.
    auto fail = [&](std::string why) {
        status_ = CSV_FIELD_FAILED;
        reason_ = std::move(why);
        rest_.reset();
        return false;
    };
    if (!rest_) return fail(status_ == CSV_FIELD_FAILED && !reason_.empty() ? reason_ : "missing field");
    const std::string_view s = *rest_;
    const int column = count_ + 1;
    std::string text;
    size_t end = 0;  // index of the separator ending the field, or s.size()
    if (!s.empty() && s[0] == '"') {
        size_t i = 1;
        bool closed = false;
        while (i < s.size()) {
            if (s[i] != '"') {
                text += s[i++];
                continue;
            }
            // The end-of-line test comes first, as it keeps s[i + 1] inside the view. For "a""b";c
            // the quote at index 2 is followed by another and yields one, the quote at 5 is
            // followed by the separator, so `end` is 6 and the field is a"b.
            if (i + 1 == s.size() || s[i + 1] == sep_ || s[i + 1] == '\n') {
                closed = true;
                end = i + 1;
                break;
            }
            if (s[i + 1] == '"') {  // a doubled quote stands for one
                text += '"';
                i += 2;
                continue;
            }
            qmzLog(LOG_MAJOR, "End of quotation should be at the end of the record");
            return fail("field " + std::to_string(column) + ": a quote inside quotes must end the field");
        }
        if (!closed) return fail("field " + std::to_string(column) + ": the quote is never closed");
    } else {
        end = s.find_first_of(std::string{sep_, '\n'});
        if (end == std::string_view::npos) end = s.size();
        text.assign(s.substr(0, end));
        // Compared before any trimming, and only in this plain branch, so a quoted marker stays
        // text.
        if (text == csvEmptyMarker()) text.clear();
    }
    // Measured on the decoded text: enclosing quotes don't count and a doubled quote counts once.
    if (text.size() > limit)
        return fail("field " + std::to_string(column) + " is longer than " + std::to_string(limit) + " characters");
    // "a;" leaves an empty but present rest, so one more empty field follows; "a" leaves none, and
    // more() turns false.
    if (end < s.size()) rest_ = s.substr(end + 1);
    else rest_.reset();
    if (dst) *dst = std::move(text);
    ++count_;
    status_ = CSV_FIELD_OK;
    reason_.clear();
    return true;
}

bool CsvFields::nextTrimmed(std::string* dst, size_t limit)
{
    std::string t;
    // The limit applies before trimming, so surrounding blanks count towards it.
    if (!next(&t, limit)) return false;
    RemoveSurroundingWhiteSpace(t);
    if (dst) *dst = std::move(t);
    return true;
}

std::optional<std::string_view> getNextCSVColumn2(std::string* dst, std::optional<std::string_view> line,
                                                  size_t limit, int* status, char separator)
{
    if (!line) {
        if (status) *status = CSV_FIELD_FAILED;
        return std::nullopt;
    }
    CsvFields f(*line, separator);
    const bool ok = f.next(dst, limit);
    if (status) *status = ok ? CSV_FIELD_OK : CSV_FIELD_FAILED;
    if (!ok || !f.more()) return std::nullopt;
    // The view points into the caller's line, not into `f`, so it stays usable after the return.
    return f.rest();
}

std::optional<std::string_view> getCSVField(std::string_view line, int count, int* status, char separator)
{
    CsvFields f(line, separator);
    // Something must follow the skipped fields: "a;b" with count 1 gives "b", with count 2 it
    // fails. Count 0 returns the whole line.
    for (int i = 0; i < count; ++i)
        if (!f.next(nullptr) || !f.more()) {
            if (status) *status = CSV_FIELD_FAILED;
            return std::nullopt;
        }
    if (status) *status = CSV_FIELD_OK;
    return f.rest();
}

int getLineType(std::string_view line, char separator)
{
    if (line.empty()) return -1;
    CsvFields f(line, separator);
    int empty = 0;
    std::string field;
    // The marker counts as empty, so "-;x" gives 1. A field that fails ends the loop, and the
    // result is -1.
    while (f.next(&field)) {
        if (!field.empty()) return empty;
        ++empty;
        if (!f.more()) break;
    }
    return -1;
}

std::string getNextCSVRecordMisc(std::string_view line, char separator)
{
    const size_t end = line.find_first_of(std::string{separator, '\n'});
    return std::string(line.substr(0, end == std::string_view::npos ? line.size() : end));
}

std::vector<std::string> splitTextLines(std::string_view text)
{
    // Removed before the scan, as its bytes would otherwise count as beyond ASCII and end up in
    // the first field.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string converted;
    bool beyondAscii = false;
    for (unsigned char c : text)
        if (c >= 0x80) {
            beyondAscii = true;
            break;
        }
    if (beyondAscii && vt::text::isValidUtf8(text)) {
        converted = vt::text::utf8ToCp1250(text).text;
        // `text` now views `converted`, which is why that string is declared outside this block.
        text = converted;
    }
    std::vector<std::string> lines;
    size_t pos = 0;
    // A final line feed adds no extra line: "a\nb\n" gives two. Empty lines in between are kept,
    // so callers can number lines by counting.
    while (pos < text.size()) {
        size_t lf = text.find('\n', pos);
        const size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string line(text.substr(pos, end - pos));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (lf == std::string_view::npos) break;
        pos = lf + 1;
    }
    return lines;
}

std::optional<std::vector<std::string>> readTextLines(const std::string& path, std::string* error)
{
    std::optional<std::string> bytes = vt::sys::readFile(path);
    if (!bytes) {
        if (error) *error = "cannot read '" + vt::text::pathToText(path) + "'";
        return std::nullopt;
    }
    return splitTextLines(*bytes);
}
