/*
 * Checks a configurable character order made of three lines (special characters, lower case, upper
 * case) and what is built on it: comparisons, sort keys, case mapping, tutor names and the coding
 * of passwords. The order is global state, set by InitSorting or LoadSorting and read by the other
 * functions, so a test that changes it affects whatever runs next until the default is put back.
 * Accented literals are converted to CP1250 first, because the functions work on one byte per
 * character.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/collation.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "support/testsupport.h"

namespace {

// A letter such as č takes two bytes in UTF-8 but one in CP1250, so cp("č")[0] is the whole
// character.
std::string cp(const char* utf8) { return vt::text::utf8ToCp1250(utf8).text; }

// TearDown runs after a failed assertion too, so a custom order cannot leak into the next test.
class CollationTest : public ::testing::Test {
protected:
    void TearDown() override { InitDefaultSorting(); }
};

}  // namespace

TEST_F(CollationTest, CentralEuropeanNamesSortAfterTheirBaseLetters)
{
    // The run Ćosić, ćup, Čop shows the rule: ć ranks between c and č, and case is ignored.
    const char* sorted[] = {"Ahac",  "Ašič",  "Cvetko", "Ćosić", "ćup",   "Čop",   "Dolenc", "Đurić", "Lukas",
                            "Łukasz", "Novak", "Ňuk",   "Sever", "Śmigły", "Šuštar", "Zupan", "Źbik",  "Žagar", "Żak"};
    std::vector<std::string> expected, names;
    for (const char* n : sorted) expected.push_back(cp(n));
    names = expected;
    std::reverse(names.begin(), names.end());
    // A fixed shuffle keeps the run repeatable: the reversed list is turned by 7, so Ňuk, index 11
    // of the 19 names, comes first.
    std::rotate(names.begin(), names.begin() + 7, names.end());
    std::vector<std::string> bytewise = names;
    std::sort(bytewise.begin(), bytewise.end());
    ASSERT_NE(expected, bytewise);  // plain byte order puts the accented letters after z

    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return CustStrICmp(a, b) < 0; });
    EXPECT_EQ(expected, names);
}

TEST_F(CollationTest, CaseSensitiveAndInsensitiveOrders)
{
    struct {
        const char *s, *t;
        // The lower line stands before the upper one in the order, so with case counted "zebra"
        // precedes "Apple" (-1). With case ignored, z and a decide and the result is 1.
        int cmp, icmp;
    } rows[] = {
        {"c", "č", -1, -1},        {"č", "d", -1, -1},      {"zebra", "Apple", -1, 1}, {"Apple", "zebra", 1, -1},
        {"ab", "abc", -1, -1},     {"abc", "ab", 1, 1},     {"Novak", "Novak", 0, 0},  {"novak", "NOVAK", -1, 0},
        {"", "", 0, 0},            {"", "a", -1, -1},       {"a b", "ab", -1, -1},     {"9", "a", -1, -1},
        {"žaba", "Zajec", -1, 1},  {"Šola", "šola", 1, 0},  {"a$", "a%", -1, -1},      {"a%", "a$", 1, 1},
    };
    for (auto r : rows) {
        std::string s = cp(r.s), t = cp(r.t);
        EXPECT_EQ(r.cmp, CustStrCmp(s, t)) << r.s << " / " << r.t;
        EXPECT_EQ(r.icmp, CustStrICmp(s, t)) << r.s << " / " << r.t;
        // A sort key must order under plain byte comparison just as CustStrCmp orders the texts.
        // compare() may return numbers other than -1 and 1, so only its sign is used.
        const int byKey = CustSortKey(s).compare(CustSortKey(t));
        EXPECT_EQ(r.cmp, byKey < 0 ? -1 : byKey > 0 ? 1 : 0) << "sort keys of " << r.s << " / " << r.t;
    }
    // characters outside the collation sort first, by their byte values
    const std::string outside = "a\x01", inside = "aa", high = "a\x81";
    EXPECT_LT(CustSortKey(outside), CustSortKey(inside));
    EXPECT_EQ(CustStrCmp(outside, high) < 0, CustSortKey(outside) < CustSortKey(high));
    EXPECT_EQ(0, CustStrNICmp("Novakova", "NOVAK", 5));
    // Five characters match up to the end of NOVAK. With six, the second text has run out and the
    // longer one is greater.
    EXPECT_EQ(1, CustStrNICmp("Novakova", "NOVAK", 6));
    EXPECT_EQ(0, CustStrNICmp("abc", "xyz", 0));
}

TEST_F(CollationTest, CharacterComparisonAndCaseMapping)
{
    EXPECT_EQ(0, CustChrICmp('a', 'A'));
    EXPECT_GT(CustChrICmp('b', 'a'), 0);
    EXPECT_LT(CustChrICmp(cp("č")[0], 'd'), 0);
    // SortUpperMap has capitals in the lower-case places too, so find returns the position of 'a'.
    // A character outside counts as -1, hence posA - (-1) = posA + 1, and -1 - posA the other way
    // round.
    const int posA = static_cast<int>(SortUpperMap().find('A'));
    EXPECT_EQ(posA + 1, CustChrICmp('a', '\x01'));  // b outside: position(a) + 1
    EXPECT_EQ(-1 - posA, CustChrICmp('\x01', 'a'));

    EXPECT_EQ(cp("Č")[0], custChrUpper(cp("č")[0]));
    EXPECT_EQ(cp("ž")[0], custChrLower(cp("Ž")[0]));
    EXPECT_EQ('Q', custChrUpper('Q'));
    EXPECT_EQ('q', custChrLower('q'));
    EXPECT_EQ('7', custChrUpper('7'));
    EXPECT_EQ('$', custChrUpper('$'));
    std::string s = cp("Šola čaka, ćevap!");
    CustToUpper(s);
    EXPECT_EQ(cp("ŠOLA ČAKA, ĆEVAP!"), s);
    EXPECT_EQ(cp("ĐURĐA"), CustStrUpper(cp("đurđa")));
    std::string k = cp("ŠOLA TEST");
    CustToLowerN(k, 3);
    EXPECT_EQ(cp("šolA TEST"), k);
    std::string shortText = "AB";
    CustToLowerN(shortText, 10);
    EXPECT_EQ("ab", shortText);
}

TEST_F(CollationTest, TutorNamesSkipTitles)
{
    EXPECT_EQ(0, CustStrICmpTutor("dr. Novak Ana", "Novak Ana"));
    EXPECT_EQ(0, CustStrICmpTutor("prof. dr. Novak Ana", "mag. Novak Ana"));
    EXPECT_EQ(0, CustStrICmpTutor("dr. Novak", "novak"));
    EXPECT_LT(CustStrICmpTutor("dr. Novak Ana", "Orel Bor"), 0);
    EXPECT_GT(CustStrICmpTutor("prof. Orel", "dr. Novak"), 0);
    EXPECT_LT(CustStrICmpTutor("Ana", "dr. Bor"), 0);
    EXPECT_EQ(0, CustStrICmpTutor("", ""));
}

TEST_F(CollationTest, InitSortingRefusesUnequalCaseLines)
{
    EXPECT_EQ(-1, InitSorting(" ", "abc", "AB"));
    EXPECT_EQ(std::string(DefaultSortSpecials()) + std::string(DefaultSortLower()) + std::string(DefaultSortUpper()),
              SortOrderString());
    ASSERT_EQ(0, InitSorting(" ", "ba", "BA"));
    EXPECT_EQ(" baBA", SortOrderString());
    EXPECT_EQ(" BABA", SortUpperMap());
    EXPECT_LT(CustStrCmp("b", "a"), 0);
    EXPECT_EQ('a', custChrLower('A'));

    DiscardSorting();
    EXPECT_EQ('a', custChrUpper('a'));
    EXPECT_LT(CustStrCmp("B", "a"), 0);  // byte order without a collation
}

TEST_F(CollationTest, DefaultLinesMatchTheShippedFile)
{
    EXPECT_EQ(DefaultSortLower().size(), DefaultSortUpper().size());
    EXPECT_LE(DefaultSortLower().size(), 127u);
    EXPECT_LE(DefaultSortSpecials().size(), 127u);
    // Case mapping goes from place i of one line to place i of the other, so an equal pair would
    // have no second case.
    for (size_t i = 0; i < DefaultSortLower().size(); ++i)
        EXPECT_NE(DefaultSortLower()[i], DefaultSortUpper()[i]) << i;
    std::string shipped = vt::sys::findShippedFile("sortorder");
    ASSERT_FALSE(shipped.empty());
    std::string expected = std::string(DefaultSortSpecials()) + "\n" + std::string(DefaultSortLower()) + "\n" +
                           std::string(DefaultSortUpper()) + "\n";
    EXPECT_EQ(expected, *vt::sys::readFile(shipped));
}

TEST_F(CollationTest, SortorderFileVariants)
{
    struct {
        const char* name;
        std::string content;
        int result;
        bool warned;
        // Tells which order is in force after loading: in "bac" the b stands before the a, which
        // gives -1, while the default order gives 1.
        int cmpBA;  // CustStrCmp("b", "a") afterwards
    } rows[] = {
        {"custom order", " .\nbac\nBAC\n", 0, false, -1},
        {"custom order, CRLF, no last newline", " .\r\nbac\r\nBAC", 0, false, -1},
        {"upper line one letter short", " .\nbac\nBA\n", -1, true, 1},
        {"two lines only", " .\nbac\n", -1, true, 1},
        {"line over 127 characters", " .\n" + std::string(128, 'a') + "\n" + std::string(128, 'A') + "\n", -1, true, 1},
        {"empty file", "", -1, true, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        vt::test::ScopedDataFolder data;
        vt::test::writeFile(data.file("sortorder"), r.content);
        vt::test::LogCapture log;
        EXPECT_EQ(r.result, LoadSorting());
        EXPECT_EQ(r.warned, log.contains("Invalid sorting loaded. Default sorting will be used.", LOG_WARNING));
        EXPECT_EQ(r.cmpBA, CustStrCmp("b", "a"));
        EXPECT_EQ(r.content, vt::test::readFile(data.file("sortorder")));  // never rewritten
        InitDefaultSorting();
    }
}

TEST_F(CollationTest, MissingSortorderIsCopiedOnFirstRun)
{
    vt::test::ScopedDataFolder data;
    // Starts from a different order, so the default found at the end must come from LoadSorting
    // and not from the state before it.
    InitSorting(" ", "ba", "BA");
    vt::test::LogCapture log;
    EXPECT_EQ(0, LoadSorting());
    EXPECT_FALSE(log.contains("Invalid sorting"));
    ASSERT_TRUE(vt::sys::fileExists(data.file("sortorder")));
    EXPECT_EQ(*vt::sys::readFile(vt::sys::findShippedFile("sortorder")), vt::test::readFile(data.file("sortorder")));
    EXPECT_EQ(std::string(DefaultSortSpecials()) + std::string(DefaultSortLower()) + std::string(DefaultSortUpper()),
              SortOrderString());
}

TEST_F(CollationTest, ShippedSortorderIsReadWhenTheDataFolderCannotHoldOne)
{
    vt::test::TempDir shipped;
    vt::test::writeFile(shipped.file("sortorder"), ".-\nabc\nABC\n");
    vt::sys::setResourceFolder(shipped.path());
    // Declared after shipped, so it is destroyed first and the resource setting is changed back
    // while the temporary folder still exists.
    struct ResourceGuard {
        ~ResourceGuard() { vt::sys::setResourceFolder(""); }
    } resourceGuard;
    vt::test::ScopedDataFolder data;
    // No folder can be created under /proc, so LoadSorting cannot place its copy and has to read
    // the shipped file directly.
    vt::sys::setDataFolder("/proc/no-such-folder/");
    vt::test::LogCapture log;
    EXPECT_EQ(0, LoadSorting());
    EXPECT_EQ(".-abcABC", SortOrderString());
    EXPECT_FALSE(log.contains("Invalid sorting"));
    // A sortorder in the data folder comes first.
    vt::sys::setDataFolder(data.path());
    vt::test::writeFile(data.file("sortorder"), "-\nba\nBA\n");
    EXPECT_EQ(0, LoadSorting());
    EXPECT_EQ("-baBA", SortOrderString());
}

TEST_F(CollationTest, PasswordCodingRoundTrips)
{
    // Worked example on a tiny alphabet "abcABC".
    ASSERT_EQ(0, InitSorting("", "abc", "ABC"));
    // Positions run from a = 0 to C = 5 and the key letter's position is the shift: b is 1, so a,
    // b, c become b, c, A. With shift -1, a goes from 0 to -1 and wraps round to 5, which is C.
    EXPECT_EQ("bcA", CodeString("abc", "b"));
    EXPECT_EQ("abc", DecodeString("bcA", "b"));
    EXPECT_EQ("Cab", CodeString("abc", "$"));  // key character outside: shift -1
    EXPECT_EQ("b-C", CodeString("a-B", "bb"));
    InitDefaultSorting();

    const std::string texts[] = {"geslo123", cp("Žiga Šuštar"), "with $ and \t outside", "", "x", "%s%n%d"};
    const std::string keys[] = {PasswordCodingKey(), "k", "a much longer key than the text", "$$$", cp("čćž")};
    for (const auto& t : texts) {
        for (const auto& k : keys) {
            std::string coded = CodeString(t, k);
            EXPECT_EQ(t.size(), coded.size());
            EXPECT_EQ(t, DecodeString(coded, k)) << t << " / " << k;
            // Characters outside the order have no position to shift and must pass through
            // unchanged.
            for (size_t i = 0; i < t.size(); ++i)
                if (SortOrderString().find(t[i]) == std::string::npos) {
                    EXPECT_EQ(t[i], coded[i]);
                }
        }
    }
    EXPECT_NE("geslo123", CodeString("geslo123", PasswordCodingKey()));
    EXPECT_EQ("geslo", CodeString("geslo", ""));
}

TEST_F(CollationTest, CodingKeySetting)
{
    EXPECT_EQ(8u, DefaultPasswordCodingKey().size());
    EXPECT_EQ(DefaultPasswordCodingKey(), PasswordCodingKey());
    // A key character outside the order would only give the fixed shift of -1, as in the worked
    // example, so the default key has to consist of known characters.
    for (char c : DefaultPasswordCodingKey()) EXPECT_NE(std::string::npos, SortOrderString().find(c));
    SetPasswordCodingKey("Other123");
    EXPECT_EQ("Other123", PasswordCodingKey());
    vt::test::LogCapture log;
    SetPasswordCodingKey("");
    EXPECT_EQ("Other123", PasswordCodingKey());
    EXPECT_EQ(1, log.count(LOG_WARNING));
    // TearDown restores the sort order only, so the key is put back by hand for tests that read
    // it.
    SetPasswordCodingKey(DefaultPasswordCodingKey());
}
