#pragma once
// Text encodings at the edges: the model holds CP1250 bytes; Qt, XML files,
// LDAP and iCalendar speak UTF-8 or UTF-16.
#include <string>
#include <string_view>

namespace vt::text {

// CP1250 -> UTF-8. Bytes without a character in CP1250 become U+FFFD.
std::string cp1250ToUtf8(std::string_view cp1250);

struct Converted {
    std::string text;
    int replaced = 0;  // characters that had no form in the target and became '?'
    bool invalid = false;  // the input was not valid in its declared encoding
};

// UTF-8 -> CP1250; a character that CP1250 cannot hold becomes '?'.
Converted utf8ToCp1250(std::string_view utf8);

// File names are the system's bytes (UTF-8) below the window layer. Shown in
// a message, title or label, a path becomes CP1250 text ('?' for what CP1250
// cannot hold, and for bytes that are no UTF-8); typed into a text field, a
// CP1250 text becomes a path.
std::string pathToText(std::string_view path);
std::string textToPath(std::string_view cp1250);

// True when every character of the UTF-8 text has a CP1250 form.
bool fitsCp1250(std::string_view utf8);

// General conversion between iconv encoding names ("UTF-16", "ISO-8859-2",
// "WINDOWS-1250", ...). Unconvertible characters become '?'.
Converted convert(std::string_view input, const char* from, const char* to);

// True for well-formed UTF-8: no overlong forms, no surrogates (U+D800..DFFF),
// nothing above U+10FFFF.
bool isValidUtf8(std::string_view s);

}  // namespace vt::text
