/*
 * Tabulates what reading and printing duration texts must give, as lists of cases that a test can
 * loop over. A stored case runs from the text to the list of week runs with its anchors, timing
 * and number, then back to the stored text and out to the typed form. A typed case starts from
 * what the user enters and ends in both printed forms, and an hours case covers the hours part
 * alone. The functions build their list anew at each call and are inline, so several test sources
 * can include them.
 */
#pragma once
// Shared round-trip cases of the duration texts. The stored form is the text
// of the project file's dur_str attribute and of the database's duration
// column; the typed form is what the user types and the CSV files carry.
// Tests of the project file, the database and the CSV files can drive their
// own carriers with the same tables.
#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "model/durations.h"

namespace vt::test {

// The upper limit in the timing cases: a slot range of 3-600 comes back as 3-30.
constexpr int kCaseSlots = 30;  // slots of the default time list

// Sets the last member of DurationEntry to true for all expected runs, so a row has to give only
// its weeks and hours.
inline DurationEntry entry(int from, int to, std::string text)
{
    return DurationEntry{from, to, std::move(text), true};
}

// The rows are filled by position, so a field added or moved here has to be added or moved in each
// row as well.
struct StoredDurationCase {
    const char* name;
    std::string stored;                  // as read
    std::vector<DurationEntry> entries;  // the list it gives
    std::string anchors;                 // getAnchorsStr of the result
    // A timing that was read is filled up with 1 to seven items: "0,1:3-6,1" becomes
    // "0,1:3-6,1,1,1,1,1". A range without a dash ends the reading, so "1:5,0" gives seven times 1
    // and the 0 is lost.
    std::string timing;                  // getAdvancedTiming of the result, "" for none
    int dynamicNum;
    std::string reprinted;               // prepareXmlDurationString of the result
    // The weeks decide whether a range is printed. A run of weeks 1 to 10 over a turn of 1 to 10
    // prints as "1.5" alone, while weeks 1 to 5 over 1 to 52 print as "1-5:2".
    int userFrom, userTo;                // turn weeks for the typed form
    std::string userForm;                // prepareDurationString over those weeks
    // Typed text is checked more strictly than stored text: "1-2:abc" and negative weeks are
    // accepted from storage but refused when typed, and so is the empty text.
    bool userReadable;                   // the typed form reads back to the same list (else it is refused)
};

// gtest finds this through the namespace of its argument, so it has to stay beside the struct;
// failures then show the text instead of raw bytes.
inline void PrintTo(const StoredDurationCase& c, std::ostream* os) { *os << c.stored; }

inline std::vector<StoredDurationCase> storedDurationCases()
{
    // Thirty digits are far beyond int, so these cases show where a number is cut to 2147483647
    // and where the digits are kept as text.
    const std::string nines(30, '9');
    std::string seventeen, sixteen;
    for (int i = 1; i <= 17; ++i) {
        seventeen += (i > 1 ? "," : "") + std::to_string(i);
        // Keeps the text as it stood after the 16th number, which is the expected result once the
        // 17th anchor is dropped.
        if (i <= 16) sixteen = seventeen;
    }
    // Runs must rise. One that starts at or before the end of the last accepted run is skipped and
    // reading goes on: "5-8:2,3-4:2,10-12:3" keeps the first and the third. Neighbouring runs with
    // equal hours join, so "1-3:2,4-6:2" becomes "1-6:2". Marks may be read in another order but
    // are printed as @, = and #, so "#4@3" comes back as "@3#4".
    return {
        {"Example", "1-5:2,6-15:2+1@12+1d=1,1,1,1,0,0,0#3",
         {entry(1, 5, "2"), entry(6, 15, "2+1")}, "12+1d", "1,1,1,1,0,0,0", 3,
         "1-5:2,6-15:2+1@12+1d=1,1,1,1,0,0,0#3", 1, 52, "1-5:2,6-15:2+1", true},
        {"ExampleWithTiming", "1-2:2@5,7-1h=0,1:3-6,1#2", {entry(1, 2, "2")}, "5,7-1h",
         "0,1:3-6,1,1,1,1,1", 2, "1-2:2@5,7-1h=0,1:3-6,1,1,1,1,1#2", 1, 52, "1-2:2", true},
        {"Empty", "", {}, "", "", 0, "", 1, 52, "", false},
        {"UnboundedEntry", "0-0:3", {entry(0, 0, "3")}, "", "", 0, "0-0:3", 0, 0, "3", true},
        {"UnboundedEntryAmongRuns", "0-0:3,4-6:2", {entry(0, 0, "3"), entry(4, 6, "2")}, "", "", 0,
         "0-0:3,4-6:2", 1, 52, "0:3,4-6:2", true},
        {"HalfHours", "1-10:1.5", {entry(1, 10, "1.5")}, "", "", 0, "1-10:1.5", 1, 10, "1.5", true},
        {"PlusTerms", "1-3:2+2+1,5-5:1+0.5", {entry(1, 3, "2+2+1"), entry(5, 5, "1+0.5")}, "", "", 0,
         "1-3:2+2+1,5-5:1+0.5", 1, 52, "1-3:2+2+1,5:1+0.5", true},
        {"AdjacentRunsJoin", "1-3:2,4-6:2", {entry(1, 6, "2")}, "", "", 0, "1-6:2", 1, 52, "1-6:2", true},
        {"FallingRunSkipped", "5-8:2,3-4:2,10-12:3", {entry(5, 8, "2"), entry(10, 12, "3")}, "", "", 0,
         "5-8:2,10-12:3", 1, 52, "5-8:2,10-12:3", true},
        {"OverlapSkipped", "1-5:2,3-8:4", {entry(1, 5, "2")}, "", "", 0, "1-5:2", 1, 5, "2", true},
        {"HoursTakenAsTheyStand", "1-2:abc", {entry(1, 2, "abc")}, "", "", 0, "1-2:abc", 1, 52, "1-2:abc",
         false},
        {"BareHoursMeanNoWeeks", "4", {entry(0, 0, "4")}, "", "", 0, "0-0:4", 0, 0, "4", true},
        {"SingleWeekRange", "7:2", {entry(7, 7, "2")}, "", "", 0, "7-7:2", 1, 52, "7:2", true},
        {"HugeRange", "1-2000000000:2", {entry(1, 2000000000, "2")}, "", "", 0, "1-2000000000:2", 1, 52,
         "1-2000000000:2", true},
        {"IntMaxWeek", "1-2147483647:2,2147483647-2147483647:3", {entry(1, INT_MAX, "2")}, "", "", 0,
         "1-2147483647:2", 1, 52, "1-2147483647:2", true},
        {"LongDigitWeek", "1-" + nines + ":2", {entry(1, INT_MAX, "2")}, "", "", 0, "1-2147483647:2", 1, 52,
         "1-2147483647:2", true},
        {"LongDigitHours", "1-1:" + nines, {entry(1, 1, nines)}, "", "", 0, "1-1:" + nines, 1, 1, nines, true},
        {"NegativeWeeks", "-3-5:2", {entry(-3, 5, "2")}, "", "", 0, "-3-5:2", 1, 52, "-3-5:2", false},
        {"WidestRange", "-2147483647-2147483647:1", {entry(-INT_MAX, INT_MAX, "1")}, "", "", 0,
         "-2147483647-2147483647:1", 1, 52, "-2147483647-2147483647:1", false},
        {"TimingClampedToTimeList", "1-52:2=1:3-600,0:1-2,1:0-5", {entry(1, 52, "2")}, "",
         "1:3-30,0,1:1-6,1,1,1,1", 0, "1-52:2=1:3-30,0,1:1-6,1,1,1,1", 1, 52, "2", true},
        {"TimingWithoutRangeDash", "1-2:2=1:5,0", {entry(1, 2, "2")}, "", "1,1,1,1,1,1,1", 0,
         "1-2:2=1,1,1,1,1,1,1", 1, 2, "2", true},
        {"TimingNotStartingWithADigit", "1-2:2=x", {entry(1, 2, "2")}, "", "", 0, "1-2:2", 1, 2, "2", true},
        {"SeventeenthAnchorIgnored", "1-1:1@" + seventeen, {entry(1, 1, "1")}, sixteen, "", 0,
         "1-1:1@" + sixteen, 1, 1, "1", true},
        {"LongAnchorItem", "1-1:1@5+" + std::string(300, '7') + "d", {entry(1, 1, "1")}, "5+2147483647d", "",
         0, "1-1:1@5+2147483647d", 1, 1, "1", true},
        {"MarksInAnyOrder", "1-2:2#4@3", {entry(1, 2, "2")}, "3", "", 4, "1-2:2@3#4", 1, 2, "2", true},
        {"DynamicNumOnly", "1-52:2#5", {entry(1, 52, "2")}, "", "", 5, "1-52:2#5", 1, 52, "2", true},
    };
}

struct TypedDurationCase {
    const char* name;
    std::string text;
    int fromWeek, toWeek;
    // 0 for an accepted text, -1 for a refused one. Accepted does not mean that something was
    // added: "5-3:2" gives 0 and an empty list.
    int result;                          // parseExtendedDurationString
    std::vector<DurationEntry> entries;  // the list after an accepted text
    std::string printed;                 // prepareDurationString over the same weeks
    // Here a single week is written as a range, so week 8 is "8:3" when typed and "8-8:3" when
    // stored.
    std::string stored;                  // prepareXmlDurationString of the list alone
};

inline void PrintTo(const TypedDurationCase& c, std::ostream* os) { *os << c.text; }

inline std::vector<TypedDurationCase> typedDurationCases()
{
    const std::string nines(30, '9');
    // Hours without weeks cover the whole turn, so "3" over weeks 1 to 15 gives 1-15, and a turn
    // from 5 to 3 gives nothing. A syntax error refuses the whole text, even after a good item as
    // in "1:2,", while a falling week only drops its own item.
    return {
        {"BareHoursOverTheTurn", "3", 1, 15, 0, {entry(1, 15, "3")}, "3", "1-15:3"},
        {"Items", "1-5:2,8:3", 1, 52, 0, {entry(1, 5, "2"), entry(8, 8, "3")}, "1-5:2,8:3", "1-5:2,8-8:3"},
        {"FallingRangeAddsNothing", "5-3:2", 1, 52, 0, {}, "", ""},
        {"FallingWeekAddsNothing", "5:2,3:2", 1, 52, 0, {entry(5, 5, "2")}, "5:2", "5-5:2"},
        {"ReadingGoesOnAfterAFallingWeek", "5:2,3:2,7:2", 1, 52, 0, {entry(5, 5, "2"), entry(7, 7, "2")},
         "5:2,7:2", "5-5:2,7-7:2"},
        {"RewrittenDecimal", "1.7", 1, 2, 0, {entry(1, 2, "1.0")}, "1.0", "1-2:1.0"},
        {"HalfHours", "1.5", 1, 10, 0, {entry(1, 10, "1.5")}, "1.5", "1-10:1.5"},
        {"TrailingPlus", "2+", 1, 1, 0, {entry(1, 1, "2+")}, "2+", "1-1:2+"},
        {"PlusTermsInItems", "1-2:2+1,3:1.5", 1, 52, 0, {entry(1, 2, "2+1"), entry(3, 3, "1.5")},
         "1-2:2+1,3:1.5", "1-2:2+1,3-3:1.5"},
        {"AdjacentItemsJoin", "1-3:2,4-6:2", 1, 52, 0, {entry(1, 6, "2")}, "1-6:2", "1-6:2"},
        {"WeekZero", "0:3", 0, 0, 0, {entry(0, 0, "3")}, "3", "0-0:3"},
        {"BareHoursEmptyRange", "2", 5, 3, 0, {}, "", ""},
        {"HugeRange", "1-2000000000:2", 1, 52, 0, {entry(1, 2000000000, "2")}, "1-2000000000:2",
         "1-2000000000:2"},
        {"BareHoursUpToIntMax", "2", 1, INT_MAX, 0, {entry(1, INT_MAX, "2")}, "2", "1-2147483647:2"},
        {"IntMaxThenMore", "1-2147483647:2,5:3", 1, 52, 0, {entry(1, INT_MAX, "2")}, "1-2147483647:2",
         "1-2147483647:2"},
        {"LongDigitWeek", nines + ":2", 1, 52, 0, {entry(INT_MAX, INT_MAX, "2")}, "2147483647:2",
         "2147483647-2147483647:2"},
        {"LongDigitHours", "1:" + nines, 1, 52, 0, {entry(1, 1, nines)}, "1:" + nines, "1-1:" + nines},
        {"EmptyItem", "1:2,,3:4", 1, 52, -1, {}, "", ""},
        {"TrailingComma", "1:2,", 1, 52, -1, {}, "", ""},
        {"ZeroHours", "1:0", 1, 52, -1, {}, "", ""},
        {"OpenRange", "1-:2", 1, 52, -1, {}, "", ""},
        {"LeadingDash", "-1:2", 1, 52, -1, {}, "", ""},
        {"TwoColons", "1:2:3", 1, 52, -1, {}, "", ""},
        {"Space", "1 :2", 1, 52, -1, {}, "", ""},
        {"Letter", "a", 1, 52, -1, {}, "", ""},
        {"EmptyText", "", 1, 52, -1, {}, "", ""},
        {"BareZero", "0", 1, 52, -1, {}, "", ""},
        {"BareDoublePlus", "2++3", 1, 52, -1, {}, "", ""},
        {"BareComma", "1,5", 1, 52, -1, {}, "", ""},
        {"TwoDashes", "1-2-3:2", 1, 52, -1, {}, "", ""},
        {"PointInRange", "1.5-3:2", 1, 52, -1, {}, "", ""},
        {"ColonFirst", ":2", 1, 52, -1, {}, "", ""},
        {"ColonLast", "2:", 1, 52, -1, {}, "", ""},
        {"BadHoursInItem", "1:1.25", 1, 52, -1, {}, "", ""},
    };
}

struct HoursCase {
    std::string text;
    // -1 marks an unreadable text; blank and empty texts count as 0 hours.
    float hours;
    // The reader changes the text in place: a digit after the point other than 5 becomes 0, so
    // "1.7" turns into "1.0". This happens even when the text is then refused, as "1.25" is left
    // as "1.05".
    std::string rewritten;      // the text after the pointer form read it
    // A zero term after the first is left out, so "2+0+1" gives 2 and 1, but a leading zero stays
    // when terms follow, as in "0+2". A lone "0" gives no block.
    std::vector<float> blocks;  // analizeDurationString
};

inline std::vector<HoursCase> hoursCases()
{
    const std::string nines(30, '9');
    // INT_MAX has no exact float and rounds up to 2147483648, so the last row writes its expected
    // values with the same cast.
    return {
        {"2+2", 4.0f, "2+2", {2, 2}},
        {"1.5", 1.5f, "1.5", {1.5f}},
        {"1.7", 1.0f, "1.0", {1}},
        {"1.x", 1.0f, "1.0", {1}},
        {"1.0", 1.0f, "1.0", {1}},
        {"3.", 3.0f, "3.", {3}},
        {"2+", 2.0f, "2+", {2}},
        {" 2 + 3 ", 5.0f, " 2 + 3 ", {2, 3}},
        {"2+0+1", 3.0f, "2+0+1", {2, 1}},
        {"0+2", 2.0f, "0+2", {0, 2}},
        {"1+0.5", 1.5f, "1+0.5", {1, 0.5f}},
        {"  ", 0.0f, "  ", {}},
        {"", 0.0f, "", {}},
        {"0", 0.0f, "0", {}},
        {"1.25", -1.0f, "1.05", {}},
        {"1.55", -1.0f, "1.55", {}},
        {".5", -1.0f, ".5", {}},
        {"2++3", -1.0f, "2++3", {}},
        {"2 3", -1.0f, "2 3", {}},
        {"a", -1.0f, "a", {}},
        {"+2", -1.0f, "+2", {}},
        {"2-1", -1.0f, "2-1", {}},
        {nines, static_cast<float>(INT_MAX), nines, {static_cast<float>(INT_MAX)}},
    };
}

}  // namespace vt::test
