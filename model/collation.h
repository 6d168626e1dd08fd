#pragma once
// The program's collation: names sort by an order string the user may edit
// in "sortorder" (data folder), not by code-page byte values. All text is
// CP1250. The order string also serves as the alphabet of the password coding.
#include <string>
#include <string_view>

// Installs the collation from its three groups: the special characters, the
// lower-case letters and the upper-case letters of the same letters in the
// same order. -1 (nothing changed) when lower and upper differ in length.
int InitSorting(std::string_view specials, std::string_view lower, std::string_view upper);
// Installs the built-in default (Central European letters after their base letters).
void InitDefaultSorting();
// Empties the collation: every character then keeps its own value.
void DiscardSorting();

// The three default lines (CP1250), as shipped in resources/sortorder.
std::string_view DefaultSortSpecials();
std::string_view DefaultSortLower();
std::string_view DefaultSortUpper();

// Start-up: reads "sortorder" from the data folder. A missing file is first
// copied there from the shipped resources (or written from the defaults).
// When the file has not three lines of at most 127 characters accepted by
// InitSorting, the WARNING "Invalid sorting loaded. Default sorting will be
// used." is logged and the defaults are installed (result -1); else 0.
int LoadSorting();

// The order string (specials, lower, upper) and the upper map (specials,
// upper, upper) in effect.
const std::string& SortOrderString();
const std::string& SortUpperMap();

// Case mapping through the collation; characters outside it keep their value.
char custChrUpper(char c);
char custChrLower(char c);
void CustToUpper(std::string& text);
std::string CustStrUpper(std::string_view text);
void CustToLowerN(std::string& text, int n);  // the first n characters

// Difference of the positions of upper(a) and upper(b) in the upper map; a
// character outside counts as position -1. Two characters that are both
// outside compare by their byte values.
int CustChrICmp(char a, char b);
// Position by position by the order string (so every lower-case letter sorts
// before every upper-case letter); a text that is a prefix of the other is the
// smaller. Results are -1, 0 or 1. Characters outside the collation sort
// before those inside it, and among themselves by byte value.
int CustStrCmp(std::string_view s, std::string_view t);
// A byte string whose plain (unsigned) comparison orders texts as CustStrCmp
// does, for sorting many texts.
std::string CustSortKey(std::string_view s);
// The same, case-insensitive (by CustChrICmp).
int CustStrICmp(std::string_view s, std::string_view t);
// Only the first n characters.
int CustStrNICmp(std::string_view s, std::string_view t, int n);
// CustStrICmp after skipping leading title words ending in '.' ("dr. ", "prof. ").
int CustStrICmpTutor(std::string_view s, std::string_view t);

// Reversible coding of the permissions file's passwords: each character found
// in the order string is moved by the position of the matching key character
// (key repeated; -1 for a key character outside the order string). Other
// characters stay. An empty key leaves the text unchanged.
std::string CodeString(std::string_view text, std::string_view key);
std::string DecodeString(std::string_view text, std::string_view key);

// The coding key: a setting (8 characters by default) that the settings
// layer sets; the same key must be used to write and to read.
const std::string& PasswordCodingKey();
void SetPasswordCodingKey(const std::string& key);
std::string DefaultPasswordCodingKey();
