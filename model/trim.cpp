/*
 * Strips blanks from both ends of a string, in place or, through TrimmedCopy, in a copy; an
 * all-blank text becomes empty.
 */
#include "model/trim.h"

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string& RemoveSurroundingWhiteSpace(std::string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    text = text.substr(b, e - b);
    return text;
}

std::string TrimmedCopy(const std::string& text)
{
    std::string t = text;
    return RemoveSurroundingWhiteSpace(t);
}
