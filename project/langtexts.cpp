/*
 * Picks the noun form that fits a count and builds the few texts that need it. The counting texts
 * go through TextForCount, which asks NumberForm for the rule of the loaded language, so the
 * messages must be loaded first.
 */
#include "project/langtexts.h"

#include <cstdlib>

#include "model/messages.h"
#include "model/textformat.h"
#include "project/langpacks.h"

namespace {

constexpr int LANGUAGE_ENGLISH = 1;
constexpr int LANGUAGE_SLOVENIAN = 2;

unsigned long long magnitude(long long n)
{
    // -LLONG_MIN does not fit a long long.
    return n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
}

int loadedLanguage()
{
    int language = LoadedMessageLanguage();
    // The unlocalised language reads pack 1, so it follows the English rules too.
    return language == LANGUAGE_UNLOCALISED ? LANGUAGE_ENGLISH : language;
}

}  // namespace

int SlovenianNumberForm(long long n)
{
    // Only the last two digits count: 101 gives 1 and takes form 1, while 111 gives 11 and takes
    // form 4.
    switch (magnitude(n) % 100) {
    case 1: return 1;
    case 2: return 2;
    case 3:
    case 4: return 3;
    default: return 4;
    }
}

int EnglishNumberForm(long long n) { return magnitude(n) == 1 ? 1 : 4; }

int NumberForm(int language, long long n)
{
    if (language == LANGUAGE_SLOVENIAN) return SlovenianNumberForm(n);
    return EnglishNumberForm(n);
}

int NumberForm(long long n) { return NumberForm(loadedLanguage(), n); }

// Returns a reference to one of its arguments, so a temporary passed in must not be used after the
// calling statement.
const std::string& TextForCount(long long n, const std::string& form1, const std::string& form2,
                                const std::string& form3, const std::string& form4)
{
    switch (NumberForm(n)) {
    case 1: return form1;
    case 2: return form2;
    case 3: return form3;
    default: return form4;
    }
}

std::string StudentCountText(long long n)
{
    return std::to_string(n) + " " + TextForCount(n, MAIN_STUDENT_1, MAIN_STUDENT_2, MAIN_STUDENT_3, MAIN_STUDENT_4);
}

std::string GroupSizeWarningText(int notAllocated)
{
    // Widened before the sign is dropped, because the absolute value of the smallest int does not
    // fit an int. For -3 the text shows 3 with MAIN_TOO_FEW.
    const long long count = std::llabs(static_cast<long long>(notAllocated));
    const std::string& noun =
        TextForCount(count, MAIN_IS_ALLOCATED_1, MAIN_IS_ALLOCATED_2, MAIN_IS_ALLOCATED_3, MAIN_IS_ALLOCATED_4);
    return fmtMsg(MAIN_WRONG_NUM_OF_STUDENTS, count, noun, notAllocated > 0 ? MAIN_TOO_MANY : MAIN_TOO_FEW);
}

std::string NotApplicableText(int language)
{
    if (language == LANGUAGE_SLOVENIAN) return "n. p.";
    return "N/A";
}

std::string NotApplicableText() { return NotApplicableText(loadedLanguage()); }
