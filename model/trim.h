#pragma once
#include <string>

// Removes blanks (space, tab, CR, LF) at both ends, in place; returns `text`.
std::string& RemoveSurroundingWhiteSpace(std::string& text);
std::string TrimmedCopy(const std::string& text);
