#pragma once
// Small text forms shared by the project file, config.ini, the permissions
// file and the database side.
//   IntListString  values joined by ",", no trailing comma ("" when empty)
//   PeriodString   "%d-%d"            first and last value
//   SemesterString "%d.%d. - %d.%d."  start day, start month, end day, end month
//   HolidayString  "%i.%i."           day, month
#include <string>
#include <string_view>
#include <vector>

#include "model/intlist.h"

// Empties the list, then appends each comma-separated piece read as a decimal
// integer (a piece without digits reads as 0: "1,,2" gives 1, 0, 2; values
// beyond the 32-bit range are clamped). Null text leaves the list empty.
void ReadStringToIntList(const char* text, IntList* list);
void ReadStringToIntList(std::string_view text, IntList* list);
// The same, skipping values already in the list ("3,1,3" gives 3, 1).
void ReadStringToIntListUnique(const char* text, IntList* list);
void ReadStringToIntListUnique(std::string_view text, IntList* list);

// The IntListString of a list ("" for null or empty).
std::string WriteIntListToString(const IntList* list);
std::string IntListToString(const IntList* list);

std::string PeriodString(int first, int last);
std::string SemesterString(int startDay, int startMonth, int endDay, int endMonth);
std::string HolidayString(int day, int month);
// Readers of the same forms: 0, or -1 when the text does not have the form
// (outputs then unchanged). Blanks around numbers are allowed.
int ReadPeriodString(std::string_view text, int* first, int* last);
int ReadSemesterString(std::string_view text, int* startDay, int* startMonth, int* endDay, int* endMonth);
int ReadHolidayString(std::string_view text, int* day, int* month);

// "MM-DD-YYYY" + separator + "HH:MM:SS" of vt::sys::now(): 19 characters with
// a one-character separator.
std::string GetTimestampStr(std::string_view separator);

// The pieces between occurrences of the separator, in order; empty pieces stay
// and a text without the separator gives one piece.
std::vector<std::string> TokenizeString(std::string_view text, char separator);

// Makes a name safe as a file name: each of ; & / " \ : ~ * ! { } [ ] and the
// caron character (0xA1) becomes a space, so does the first apostrophe at or
// after the fourth character of a text of 4 or more characters; then leading
// '-' and '.' are removed (no option-like or hidden names).
void cleanStringStrangeChar(std::string& text);
// A name (CP1250 text) made into a file name of the system's bytes (UTF-8),
// ready to join a path: cleaned as above, control characters dropped, no
// blank at either end, no leading '.' or '-', then converted; `fallback` (as
// given) when nothing is left.
std::string SafeFileName(const std::string& name, const std::string& fallback);
