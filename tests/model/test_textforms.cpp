/*
 * Checks the text forms in which id lists, week periods, semesters, holidays and timestamps are
 * written and read back. Round trips write a value, read the text and compare; separate tables
 * cover malformed input. The readers of dates and periods report failure through -1, while the id
 * list reader accepts any text and fills in numbers. The last tests cover splitting a text and
 * cleaning characters out of one.
 */
#include <gtest/gtest.h>

#include <climits>

#include "model/textforms.h"
#include "platform/sys.h"

TEST(TextForms, ReadingIdLists)
{
    // Each piece between commas gives one number: an empty or non-numeric piece reads as 0, "6y"
    // as 6, and values beyond the int range stop at its limits. Only a wholly empty text gives no
    // number. The unique reader keeps the first of equal ids, so "3,1,3" becomes 3, 1.
    struct {
        const char* text;
        std::vector<int32_t> all, unique;
    } rows[] = {
        {"12", {12}, {12}},
        {"1,2,", {1, 2, 0}, {1, 2, 0}},
        {"", {}, {}},
        {"1,,2", {1, 0, 2}, {1, 0, 2}},
        {"3,1,3", {3, 1, 3}, {3, 1}},
        {" 4, x5,6y,-7", {4, 0, 6, -7}, {4, 0, 6, -7}},
        {"99999999999,-99999999999", {INT_MAX, INT_MIN}, {INT_MAX, INT_MIN}},
        {",", {0, 0}, {0}},
    };
    for (const auto& r : rows) {
        // The list is filled beforehand to show that reading replaces the old content instead of
        // appending to it.
        IntList list{9, 9, 9};
        ReadStringToIntList(r.text, &list);
        EXPECT_EQ(r.all, list.data) << r.text;
        IntList u{9};
        ReadStringToIntListUnique(std::string(r.text), &u);
        EXPECT_EQ(r.unique, u.data) << r.text;
    }
    IntList list{1, 2};
    ReadStringToIntList(static_cast<const char*>(nullptr), &list);
    EXPECT_TRUE(list.data.empty());
}

TEST(TextForms, IdListsRoundTrip)
{
    // The smallest int is written as a difference because 2147483648 itself does not fit an int.
    const std::vector<std::vector<int32_t>> lists = {{5}, {}, {1, 2, 3}, {-4, 0, 2147483647, -2147483647 - 1}};
    for (const auto& v : lists) {
        IntList l;
        l.data = v;
        std::string text = WriteIntListToString(&l);
        EXPECT_EQ(text, IntListToString(&l));
        IntList back;
        ReadStringToIntList(text, &back);
        EXPECT_EQ(v, back.data) << text;
    }
    IntList five{5};
    EXPECT_EQ("5", WriteIntListToString(&five));
    IntList many;
    for (int i = 0; i < 5000; ++i) many.data.push_back(100000 + i);
    std::string long_ = WriteIntListToString(&many);
    // Each id has six digits and a comma, except that the last has no comma: 5000 * 7 - 1 = 34999.
    EXPECT_EQ(5000u * 7 - 1, long_.size());
    EXPECT_EQ("", WriteIntListToString(nullptr));
    EXPECT_EQ("", WriteIntListToString(&*std::make_unique<IntList>()));
}

TEST(TextForms, PeriodSemesterHolidayRoundTrips)
{
    // The order of the weeks is not checked, so 12-7 survives. For -1 the text has a leading minus
    // that must not be taken for the separator.
    for (auto [a, b] : {std::pair{1, 52}, {3, 3}, {0, 0}, {-1, 5}, {12, 7}}) {
        std::string text = PeriodString(a, b);
        int x = 99, y = 99;
        ASSERT_EQ(0, ReadPeriodString(text, &x, &y)) << text;
        EXPECT_EQ(a, x);
        EXPECT_EQ(b, y);
    }
    EXPECT_EQ("1-52", PeriodString(1, 52));
    EXPECT_EQ("1.10. - 31.1.", SemesterString(1, 10, 31, 1));
    int d1, m1, d2, m2;
    ASSERT_EQ(0, ReadSemesterString(SemesterString(1, 10, 31, 1), &d1, &m1, &d2, &m2));
    EXPECT_EQ(1, d1);
    EXPECT_EQ(10, m1);
    EXPECT_EQ(31, d2);
    EXPECT_EQ(1, m2);
    // The spaces around the dash, which the writer puts in, are optional when reading.
    ASSERT_EQ(0, ReadSemesterString("1.2.-30.6.", &d1, &m1, &d2, &m2));
    EXPECT_EQ(30, d2);
    EXPECT_EQ("24.12.", HolidayString(24, 12));
    int d = 0, m = 0;
    ASSERT_EQ(0, ReadHolidayString(HolidayString(8, 2), &d, &m));
    EXPECT_EQ(8, d);
    EXPECT_EQ(2, m);

    int x = 7, y = 7;
    for (const char* bad : {"", "1", "1-", "-", "a-b", "1-2-3", "1-2x", "99999999999-1"}) {
        EXPECT_EQ(-1, ReadPeriodString(bad, &x, &y)) << bad;
    }
    // A failed read leaves the caller's value alone: x still has the 7 set before the loop.
    EXPECT_EQ(7, x);
    for (const char* bad : {"1.10 - 31.1.", "1.10. - 31.1", "1.10.", ""}) EXPECT_EQ(-1, ReadSemesterString(bad, &d1, &m1, &d2, &m2)) << bad;
    for (const char* bad : {"24.12", "24", "x.12.", "24.12.1"}) EXPECT_EQ(-1, ReadHolidayString(bad, &d, &m)) << bad;
}

TEST(TextForms, Timestamp)
{
    // A fixed clock makes the result predictable. The single-digit parts show the zero padding,
    // and month 3 with day 7 shows that the month comes first.
    vt::sys::setClock([] {
        vt::sys::DateTime t;
        t.year = 2026;
        t.month = 3;
        t.day = 7;
        t.hour = 9;
        t.minute = 5;
        t.second = 3;
        return t;
    });
    EXPECT_EQ("03-07-2026 09:05:03", GetTimestampStr(" "));
    EXPECT_EQ(19u, GetTimestampStr("_").size());
    EXPECT_EQ("03-07-2026_09:05:03", GetTimestampStr("_"));
    // The fixed clock is taken out again so that it does not stay in force for later tests.
    vt::sys::setClock({});
}

TEST(TextForms, TokenizeString)
{
    struct {
        const char* text;
        std::vector<std::string> pieces;
    } rows[] = {
        {"a;b;;c", {"a", "b", "", "c"}}, {"abc", {"abc"}}, {"", {""}}, {";", {"", ""}}, {"x;", {"x", ""}},
    };
    // An empty text gives one empty piece here, unlike the id list reader, which gives an empty
    // list.
    for (const auto& r : rows) EXPECT_EQ(r.pieces, TokenizeString(r.text, ';')) << r.text;
}

TEST(TextForms, CleanStringStrangeChar)
{
    // At most one apostrophe is replaced, the first at index 3 or later: in "ab'c'd" the one at 2
    // stays and the one at 4 goes. Leading dots and dashes are dropped, but only up to the first
    // other character, so "../../etc/passwd" keeps its second pair of dots after a space.
    struct {
        std::string in, out;
    } rows[] = {
        {"a:b/c", "a b c"},
        {"O'Neil", "O'Neil"},           // apostrophe at the second character stays
        {"Dan's", "Dan s"},             // at the fourth it goes
        {"ab'c'd", "ab'c d"},           // the first one at or after the fourth
        {"abc", "abc"},
        {"x'y", "x'y"},
        {"a;b&c\"d\\e~f*g!h{i}j[k]l", "a b c d e f g h i j k l"},
        {"caron\xA1here", "caron here"},
        {"-rf", "rf"},
        {"..hidden", "hidden"},
        {"-.-name.pdf", "name.pdf"},
        {"../../etc/passwd", " .. etc passwd"},  // no separator is left
        {"---", ""},
        {"Fizika 1.a", "Fizika 1.a"},
        {"", ""},
    };
    for (const auto& r : rows) {
        std::string s = r.in;
        cleanStringStrangeChar(s);
        EXPECT_EQ(r.out, s) << r.in;
    }
}
