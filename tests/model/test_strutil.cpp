/*
 * Checks the text helpers for searching, replacing, testing and splitting. Most tests run a table
 * of inputs with expected results through a loop and print the input of a failing row. Where two
 * functions answer the same question, both are held to the same expected value. The helpers are
 * called with plain inputs and need no project or fixture.
 */
#include <gtest/gtest.h>

#include "model/strutil.h"

TEST(StrUtil, Searching)
{
    struct {
        const char *text, *set;
        char c;
        // The index is where c first occurs, firstOf where any character of the set first occurs;
        // -1 means not found. In "abcabc" with set "xc" the x is absent, so c at 2 decides.
        int index, firstOf;
    } rows[] = {
        {"abcabc", "xc", 'b', 1, 2}, {"abc", "", 'z', -1, -1}, {"", "abc", 'a', -1, -1}, {"a;b,c", ",;", ';', 1, 1},
    };
    for (auto r : rows) {
        EXPECT_EQ(r.index, StrCharIndex(r.text, r.c)) << r.text;
        EXPECT_EQ(r.index, FindFirstPos(r.text, r.c)) << r.text;
        EXPECT_EQ(r.firstOf, FindFirstStr(r.text, r.set)) << r.text;
        EXPECT_EQ(r.firstOf, FindCharsInString(r.text, r.set)) << r.text;
    }
}

TEST(StrUtil, ReplacingReturnsNewTexts)
{
    struct {
        const char *text, *from, *to, *result;
        int count;
    } rows[] = {
        {"O'Neil's", "'", "''", "O''Neil''s", 2},  // growing past the original length
        {"aaaa", "aa", "a", "aa", 2},
        {"abc", "", "x", "abc", 0},
        {"abc", "abc", "", "", 1},
        {"", "a", "b", "", 0},
        {"a%sb", "%", "%%", "a%%sb", 1},
        {"xyx", "x", "xx", "xxyxx", 2},
    };
    for (auto r : rows) {
        // Starting at -1 shows that the count is written even when nothing is replaced.
        int n = -1;
        // Inserted text is not searched again: "xyx" with x to xx gives "xxyxx" and a count of 2.
        EXPECT_EQ(r.result, StrReplStr(r.text, r.from, r.to, &n)) << r.text;
        EXPECT_EQ(r.count, n) << r.text;
    }
    std::string big(10000, '\'');
    EXPECT_EQ(20000u, StrReplStr(big, "'", "''").size());

    std::string s = "a.b.c";
    StrRepl(s, '.', '/');
    EXPECT_EQ("a/b/c", s);
}

TEST(StrUtil, SmallPredicatesAndCopies)
{
    EXPECT_EQ(0, CountChrsInStr(static_cast<const char*>(nullptr), 'a'));
    EXPECT_EQ(3, CountChrsInStr("a,b,c,", ','));
    EXPECT_EQ(0, CountChrsInStr(std::string(), ','));
    // An empty text counts as numeric, so a caller that needs a number must check for emptiness
    // itself.
    EXPECT_TRUE(IsNumeric(""));
    EXPECT_TRUE(IsNumeric("0123"));
    EXPECT_FALSE(IsNumeric("12a"));
    EXPECT_FALSE(IsNumeric("-1"));
    EXPECT_FALSE(IsNumeric(" 1"));
    EXPECT_TRUE(IsStrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(IsStrEmpty(""));
    EXPECT_FALSE(IsStrEmpty(" "));
    EXPECT_TRUE(StrEndsWith("project.xml", ".xml"));
    EXPECT_TRUE(StrEndsWith("project.xml", ""));
    EXPECT_FALSE(StrEndsWith("xml", ".xml"));
    // An empty suffix fits any text, but a null text is refused even then.
    EXPECT_FALSE(StrEndsWith(static_cast<const char*>(nullptr), ""));
    EXPECT_EQ("", GetStrCopy(nullptr));
    EXPECT_EQ("abc", GetStrCopy("abc"));
    std::string t = "old";
    StrCopy(&t, "new");
    EXPECT_EQ("new", t);
    EXPECT_EQ("100%% of %%s", DoublePercentChars("100% of %s"));
    EXPECT_EQ("", DoublePercentChars(""));
}

TEST(StrUtil, TokenizersKeepTheirOwnState)
{
    struct {
        const char* text;
        std::vector<std::string> pieces;
    } rows[] = {
        {"a,b,c", {"a", "b", "c"}}, {"a,,b,", {"a", "", "b", ""}}, {"", {""}}, {"abc", {"abc"}}, {",", {"", ""}},
    };
    for (const auto& r : rows) {
        // The number of pieces is one more than the number of separators: "a,,b," has three commas
        // and gives four pieces, two of them empty.
        Tokenizer tok(r.text, ',');
        std::vector<std::string> got;
        std::string p;
        while (tok.next(p)) got.push_back(p);
        EXPECT_EQ(r.pieces, got) << r.text;
        EXPECT_FALSE(tok.next(p));
    }
    // A nested use does not disturb the outer one.
    Tokenize outer("1:2;3:4", ';');
    std::vector<std::string> all;
    std::string a, b;
    while (outer.next(a)) {
        // The inner tokenizer runs to its end inside the outer loop, which must still go on to
        // "3:4".
        Tokenizer inner(a, ':');
        while (inner.next(b)) all.push_back(b);
    }
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3", "4"}), all);
}
