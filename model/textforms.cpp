/*
 * Converts between values and short texts: integer lists, periods, semester and holiday dates,
 * tokens and file names. The list readers all go through readList, which cuts the text at commas
 * and hands each piece to the lenient pieceValue. The period, semester and holiday readers drive a
 * Scanner instead, which refuses whatever does not fit. They parse into locals and write the
 * outputs only after the whole text has matched, so a failed read leaves the caller's values
 * alone.
 */
#include "model/textforms.h"

#include <charconv>
#include <climits>
#include <cstdio>

#include "platform/sys.h"
#include "platform/text.h"

namespace {

// atoi-like: blanks, an optional sign, digits; anything else ends the number.
int pieceValue(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Held at 2147483648, one past INT_MAX, so that further digits cannot overflow v and its
        // negation is still INT_MIN: "99999999999" gives 2147483647 and "-99999999999" gives
        // -2147483648.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (neg) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

void readList(std::string_view text, IntList* list, bool unique)
{
    if (!list) return;
    ClearIntList(list);
    // Without this return the loop would see one empty piece and add a 0.
    if (text.empty()) return;
    size_t at = 0;
    for (;;) {
        size_t p = text.find(',', at);
        int v = pieceValue(text.substr(at, p == std::string_view::npos ? std::string_view::npos : p - at));
        // Duplicates are compared as numbers, not as text, so the unique reader adds a single 3
        // for "3, 03".
        if (!unique || !IntListContains(list, v)) AddToIntList(list, v);
        if (p == std::string_view::npos) break;
        // After a trailing comma this equals text.size(); substr then yields an empty piece, so
        // "1," reads as 1, 0.
        at = p + 1;
    }
}

// Reads "<int><lit><int><lit>..." where lits are the literal parts between the
// numbers; blanks are allowed before numbers and around literal blanks.
class Scanner {
public:
    // Keeps a view and no copy, so the text must outlive the scanner.
    explicit Scanner(std::string_view s) : s_(s) {}
    bool number(int* out)
    {
        skipBlanks();
        size_t b = i_;
        if (i_ < s_.size() && (s_[i_] == '-' || s_[i_] == '+')) ++i_;
        size_t digits = i_;
        // At most ten digits are taken, which keeps v well inside long long until the int range is
        // checked. An eleventh digit fails the read even after leading zeros: "00000000001" is
        // refused.
        long long v = 0;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9' && i_ - digits < 10) v = v * 10 + (s_[i_++] - '0');
        if (i_ == digits) return false;
        if (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') return false;  // too long
        // At least one digit has been read by now, so index b is within the text.
        if (s_[b] == '-') v = -v;
        if (v > INT_MAX || v < INT_MIN) return false;
        *out = static_cast<int>(v);
        return true;
    }
    // A blank in `lit` matches any run of blanks, even none, and blanks may precede every other
    // character; ". - " therefore also accepts ".-". A failed match does not restore the position,
    // so the caller has to give up the whole text.
    bool literal(std::string_view lit)
    {
        for (char c : lit) {
            if (c == ' ') {
                skipBlanks();
                continue;
            }
            skipBlanks();
            if (i_ >= s_.size() || s_[i_] != c) return false;
            ++i_;
        }
        return true;
    }
    bool end()
    {
        skipBlanks();
        return i_ == s_.size();
    }

private:
    void skipBlanks()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    std::string_view s_;
    size_t i_ = 0;
};

}  // namespace

void ReadStringToIntList(const char* text, IntList* list)
{
    // A string_view cannot be built from a null pointer, so null is handled before the conversion.
    if (!text) {
        if (list) ClearIntList(list);
        return;
    }
    readList(text, list, false);
}

void ReadStringToIntList(std::string_view text, IntList* list) { readList(text, list, false); }

void ReadStringToIntListUnique(const char* text, IntList* list)
{
    if (!text) {
        if (list) ClearIntList(list);
        return;
    }
    readList(text, list, true);
}

void ReadStringToIntListUnique(std::string_view text, IntList* list) { readList(text, list, true); }

std::string WriteIntListToString(const IntList* list)
{
    std::string out;
    if (!list) return out;
    out.reserve(static_cast<size_t>(list->count()) * 4);
    char buf[16];
    for (int i = 0; i < list->count(); ++i) {
        if (i) out += ',';
        // The longest int, "-2147483648", has 11 characters and fits the buffer. to_chars writes
        // no terminator, so the end comes from r.ptr.
        auto r = std::to_chars(buf, buf + sizeof buf, (*list)[i]);
        out.append(buf, r.ptr);
    }
    return out;
}

std::string IntListToString(const IntList* list) { return WriteIntListToString(list); }

std::string PeriodString(int first, int last) { return std::to_string(first) + "-" + std::to_string(last); }

std::string SemesterString(int startDay, int startMonth, int endDay, int endMonth)
{
    return std::to_string(startDay) + "." + std::to_string(startMonth) + ". - " + std::to_string(endDay) + "." +
           std::to_string(endMonth) + ".";
}

std::string HolidayString(int day, int month) { return std::to_string(day) + "." + std::to_string(month) + "."; }

int ReadPeriodString(std::string_view text, int* first, int* last)
{
    // The first value may be negative; the separator is the first '-' after it.
    Scanner s(text);
    int a = 0, b = 0;
    // The second number takes its own sign: "3--5" reads as 3 and -5.
    if (!s.number(&a) || !s.literal("-") || !s.number(&b) || !s.end()) return -1;
    if (first) *first = a;
    if (last) *last = b;
    return 0;
}

int ReadSemesterString(std::string_view text, int* startDay, int* startMonth, int* endDay, int* endMonth)
{
    Scanner s(text);
    int v[4];
    if (!s.number(&v[0]) || !s.literal(".") || !s.number(&v[1]) || !s.literal(". - ") || !s.number(&v[2]) ||
        !s.literal(".") || !s.number(&v[3]) || !s.literal(".") || !s.end())
        return -1;
    if (startDay) *startDay = v[0];
    if (startMonth) *startMonth = v[1];
    if (endDay) *endDay = v[2];
    if (endMonth) *endMonth = v[3];
    return 0;
}

int ReadHolidayString(std::string_view text, int* day, int* month)
{
    Scanner s(text);
    int d = 0, m = 0;
    if (!s.number(&d) || !s.literal(".") || !s.number(&m) || !s.literal(".") || !s.end()) return -1;
    if (day) *day = d;
    if (month) *month = m;
    return 0;
}

std::string GetTimestampStr(std::string_view separator)
{
    // One clock reading serves both halves, so date and time cannot fall on different sides of
    // midnight.
    vt::sys::DateTime t = vt::sys::now();
    return vt::sys::dateText(t) + std::string(separator) + vt::sys::timeText(t);
}

std::vector<std::string> TokenizeString(std::string_view text, char separator)
{
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        size_t p = text.find(separator, at);
        out.emplace_back(text.substr(at, p == std::string_view::npos ? std::string_view::npos : p - at));
        if (p == std::string_view::npos) break;
        at = p + 1;
    }
    return out;
}

void cleanStringStrangeChar(std::string& text)
{
    static const std::string_view strange = ";&/\"\\:~*!{}[]\xA1";
    for (char& c : text)
        if (strange.find(c) != std::string_view::npos) c = ' ';
    if (text.size() >= 4) {
        size_t q = text.find('\'', 3);
        if (q != std::string::npos) text[q] = ' ';
    }
    size_t lead = text.find_first_not_of("-.");
    text.erase(0, lead == std::string::npos ? text.size() : lead);
}

std::string SafeFileName(const std::string& name, const std::string& fallback)
{
    std::string n = name;
    cleanStringStrangeChar(n);
    // The cleaning stops trimming at a blank, so "/.x" arrives here as " .x"; the loops below take
    // blanks, dots and dashes together and leave "x".
    std::string kept;
    for (char c : n)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) kept += c;
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    // No hidden or option-like names, nothing that walks up.
    while (!kept.empty() && (kept.front() == ' ' || kept.front() == '.' || kept.front() == '-')) kept.erase(0, 1);
    // Conversion comes last because the cleaning compares single CP1250 bytes; in UTF-8 the byte
    // 0xA1 can be part of another character.
    return kept.empty() ? fallback : vt::text::textToPath(kept);
}
