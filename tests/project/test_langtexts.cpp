/*
 * Checks which of four noun forms a count takes in Slovenian and in English, and that the text
 * functions follow the language pack loaded last. The first test calls the rules with a number and
 * needs no pack. The second loads packs one after another, so the order of its lines matters. The
 * fixture discards the messages after each test so that a language does not carry over.
 */
#include <gtest/gtest.h>

#include <climits>

#include "model/messages.h"
#include "project/langpacks.h"
#include "project/langtexts.h"

namespace {

class LangTexts : public ::testing::Test {
protected:
    void TearDown() override { DiscardMessages(); }
};

// The form a noun takes after a count: Slovenian by the last two digits,
// English singular for one only; signed differences count by their size.
TEST_F(LangTexts, NumberFormsFollowEachLanguagesRule)
{
    struct Case {
        long long n;
        int slovenian;
        int english;
    };
    // Columns are the count, the Slovenian form and the English form. 102 ends in 02 and takes
    // form 2, while 111 ends in 11 and takes form 4. English uses only forms 1 and 4.
    const Case cases[] = {
        {0, 4, 4},   {1, 1, 1},   {2, 2, 4},    {3, 3, 4},    {4, 3, 4},    {5, 4, 4},   {11, 4, 4},
        {21, 4, 4},  {101, 1, 4}, {102, 2, 4},  {104, 3, 4},  {111, 4, 4},  {112, 4, 4}, {1001, 1, 4},
        {-1, 1, 1},  {-2, 2, 4},  {-103, 3, 4}, {-111, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(SlovenianNumberForm(c.n), c.slovenian);
        EXPECT_EQ(EnglishNumberForm(c.n), c.english);
        EXPECT_EQ(NumberForm(2, c.n), c.slovenian);
        EXPECT_EQ(NumberForm(1, c.n), c.english);
        // Unlocalised reads pack 1; a language without a rule here follows English.
        EXPECT_EQ(NumberForm(LANGUAGE_UNLOCALISED, c.n), c.english);
        EXPECT_EQ(NumberForm(7, c.n), c.english);
    }
    // The smallest long long has no positive counterpart, so its size cannot be had by changing
    // the sign. Its last two digits, 08, give form 4.
    EXPECT_EQ(SlovenianNumberForm(LLONG_MIN), 4);  // ...808
}

TEST_F(LangTexts, TheLoadedLanguageChoosesTheFormAndTheWords)
{
    const std::string one = "a", two = "b", few = "c", many = "d";
    ASSERT_EQ(LoadResourceBundle(2), 0);
    EXPECT_EQ(TextForCount(102, one, two, few, many), "b");
    EXPECT_EQ(TextForCount(-4, one, two, few, many), "c");
    EXPECT_EQ(NotApplicableText(), "n. p.");
    ASSERT_EQ(LoadResourceBundle(LANGUAGE_UNLOCALISED), 0);
    EXPECT_EQ(TextForCount(102, one, two, few, many), "d");
    EXPECT_EQ(TextForCount(1, one, two, few, many), "a");
    EXPECT_EQ(NotApplicableText(), "N/A");
    ASSERT_EQ(LoadResourceBundle(1), 0);
    EXPECT_EQ(TextForCount(2, one, two, few, many), "d");
    EXPECT_EQ(NotApplicableText(), "N/A");
    // A language passed in wins over the loaded one, which is 1 at this point.
    EXPECT_EQ(NotApplicableText(2), "n. p.");
}

}  // namespace
