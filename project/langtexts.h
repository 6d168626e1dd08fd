#pragma once
// Texts the language layer builds itself: the noun after a count, and the
// few words that have no key of their own in the packs.
//
// A noun after a number takes one of four forms, and the packs hold one key
// per form (MAIN_STUDENT_1 .. MAIN_STUDENT_4). Which form a count takes is a
// rule of the language, kept here, one function per language. Every text that
// puts a count before a noun picks the key through NumberForm.
#include <string>

// Slovenian, by the last two digits: 1 when n % 100 is 1 (1, 101), 2 when it
// is 2, 3 when it is 3 or 4, else 4 (0, 5, 11, 111 ...). The sign is ignored.
int SlovenianNumberForm(long long n);
// English: 1 for one, else 4. The sign is ignored.
int EnglishNumberForm(long long n);
// The rule of a language number (42 reads pack 1, so English); a language
// without a rule of its own here follows the English one.
int NumberForm(int language, long long n);
// The rule of the language whose messages are loaded.
int NumberForm(long long n);

// The one of four texts that follows the count n in the loaded language.
const std::string& TextForCount(long long n, const std::string& form1, const std::string& form2,
                                const std::string& form3, const std::string& form4);

// "<n> <MAIN_STUDENT_k>": "1 student", "3 študenti", "5 študentov".
std::string StudentCountText(long long n);

// The warning of a branch whose group sizes do not add up to its students:
// MAIN_WRONG_NUM_OF_STUDENTS with |notAllocated|, MAIN_IS_ALLOCATED_k and
// MAIN_TOO_MANY (more students than places) or MAIN_TOO_FEW (fewer).
// `notAllocated` is the branch's students minus the sizes of its groups.
std::string GroupSizeWarningText(int notAllocated);

// Written where a column has no value to show (a lesson with no week left):
// "N/A" in English, "n. p." in Slovenian.
std::string NotApplicableText(int language);
std::string NotApplicableText();
