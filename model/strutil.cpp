/*
 * Searches, counts, replaces, splits and formats text. Searches work on string_view and turn npos
 * into -1, so callers can test a plain int. The const char* overloads deal with null first and
 * then hand over to the string_view versions. Tokenizer carries its position from one call to the
 * next, while the free functions keep no state between calls.
 */
#include "model/strutil.h"

#include <cstdio>
#include <cstring>

int StrCharIndex(std::string_view text, char c)
{
    size_t p = text.find(c);
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

int FindFirstPos(std::string_view text, char c) { return StrCharIndex(text, c); }

int FindFirstStr(std::string_view text, std::string_view set)
{
    if (set.empty()) return -1;
    size_t p = text.find_first_of(set);
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

int FindCharsInString(std::string_view text, std::string_view set) { return FindFirstStr(text, set); }

void StrRepl(std::string& text, char a, char b)
{
    for (char& c : text)
        if (c == a) c = b;
}

std::string StrReplStr(std::string_view text, std::string_view from, std::string_view to, int* count)
{
    int n = 0;
    std::string out;
    // An empty `from` would match at every position without moving `at` forward, so the loop below
    // would never end.
    if (from.empty()) {
        out.assign(text);
    } else {
        size_t at = 0;
        for (;;) {
            size_t p = text.find(from, at);
            if (p == std::string_view::npos) break;
            out.append(text, at, p - at);
            out.append(to);
            // The search resumes behind the match in the source, so inserted text is not scanned
            // again: "aaa" with "aa" replaced by "a" gives "aa" and a count of 1.
            at = p + from.size();
            ++n;
        }
        out.append(text, at, std::string_view::npos);
    }
    if (count) *count = n;
    return out;
}

int CountChrsInStr(const char* text, char c) { return text ? CountChrsInStr(std::string_view(text), c) : 0; }

int CountChrsInStr(std::string_view text, char c)
{
    int n = 0;
    for (char x : text)
        if (x == c) ++n;
    return n;
}

std::string GetStrCopy(const char* text) { return text ? std::string(text) : std::string(); }

void StrCopy(std::string* target, std::string_view text)
{
    if (target) target->assign(text);
}

bool IsNumeric(std::string_view text)
{
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsStrEmpty(const char* text) { return !text || !*text; }
bool IsStrEmpty(std::string_view text) { return text.empty(); }

bool StrEndsWith(const char* text, std::string_view end) { return text && StrEndsWith(std::string_view(text), end); }

bool StrEndsWith(std::string_view text, std::string_view end)
{
    // The size test must come first: with a longer `end` the unsigned subtraction would wrap
    // round.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string DoublePercentChars(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

bool Tokenizer::next(std::string& piece)
{
    if (done_) return false;
    size_t p = text_.find(sep_, pos_);
    // The rest after the last separator is a piece too, even when empty: "a," gives "a" and "",
    // and an empty text gives one empty piece.
    if (p == std::string::npos) {
        piece = text_.substr(pos_);
        done_ = true;
    } else {
        piece = text_.substr(pos_, p - pos_);
        pos_ = p + 1;
    }
    return true;
}

std::string vformat(const char* format, va_list ap)
{
    va_list copy;
    // Formatting uses up a va_list, so the first attempt works on a copy and `ap` stays fresh for
    // the second.
    va_copy(copy, ap);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return {};
    // `n` leaves out the terminator: 511 characters still fit the buffer, 512 need the second
    // pass.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, ap);
    out.resize(static_cast<size_t>(n));
    return out;
}
