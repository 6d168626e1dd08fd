#pragma once
// Small string functions used throughout the program. Functions that build a
// text return a new std::string; none writes into a caller's buffer. Overloads
// taking const char* accept null where the result for null is defined.
#include <cstdarg>
#include <string>
#include <string_view>

// First index of c, or -1.
int StrCharIndex(std::string_view text, char c);
int FindFirstPos(std::string_view text, char c);
// Index of the first character of text that occurs in set, or -1.
int FindFirstStr(std::string_view text, std::string_view set);
int FindCharsInString(std::string_view text, std::string_view set);

// Replaces every character a by b in place.
void StrRepl(std::string& text, char a, char b);
// A copy of text with every occurrence of `from` replaced by `to`; `count`
// (when given) receives the number of replacements. An empty `from` replaces nothing.
std::string StrReplStr(std::string_view text, std::string_view from, std::string_view to, int* count = nullptr);

int CountChrsInStr(const char* text, char c);  // 0 for null
int CountChrsInStr(std::string_view text, char c);

std::string GetStrCopy(const char* text);  // "" for null
void StrCopy(std::string* target, std::string_view text);

// Every character a digit; the empty text counts as numeric.
bool IsNumeric(std::string_view text);

bool IsStrEmpty(const char* text);  // null or empty
bool IsStrEmpty(std::string_view text);

// True for an empty end; false for a null text.
bool StrEndsWith(const char* text, std::string_view end);
bool StrEndsWith(std::string_view text, std::string_view end);

// Every '%' doubled.
std::string DoublePercentChars(std::string_view text);

// Splits a text at a separator character, piece by piece, empty pieces
// included. Each use has its own state, so uses may nest.
class Tokenizer {
public:
    Tokenizer(std::string_view text, char separator) : text_(text), sep_(separator) {}
    // The next piece; false when there is none left.
    bool next(std::string& piece);

private:
    std::string text_;
    char sep_;
    size_t pos_ = 0;
    bool done_ = false;
};

// The tokeniser under its traditional name: `Tokenize t(text, ','); t.next(piece)`.
using Tokenize = Tokenizer;

// printf into a std::string of the needed length; "" when the format fails.
// `format` must be a program constant, never data text.
std::string vformat(const char* format, va_list ap) __attribute__((format(printf, 1, 0)));
