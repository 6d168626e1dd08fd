/*
 * Checks how lesson durations are read from text, held as a list of week ranges, and printed
 * again. Table-driven cases take the stored form and the typed form through parse, print and
 * parse, so that a change to a reader or a printer that the other does not follow shows up.
 * Further tests cover the hour texts, the insert and capacity rules of the list, anchors and daily
 * timing. The last one uses the turn overloads, which take their number of slots from the global
 * project, and resets that project before and after.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "model/duration_cases.h"
#include "model/records.h"
#include "model/durations.h"
#include "model/project.h"

using vt::test::entry;
using vt::test::kCaseSlots;

namespace {

// Fills the entries directly, past insertDuration, so a test can hold lists the insert rules would
// not produce, such as an entry with an empty text.
DurationList listOf(std::vector<DurationEntry> entries)
{
    DurationList l;
    l.items = std::move(entries);
    return l;
}

// An enabled value of -1 on the first day marks that no timing is set, and gives an empty text
// here.
std::string timingText(const TurnDurations& t)
{
    return t.timing[0].enabled == -1 ? std::string() : getAdvancedTiming(t.timing.data(), kCaseSlots);
}

}  // namespace

// ---- Stored form: parse -> list -> stored text -> parse, and the typed form of the same list.

class StoredDurationRoundTrip : public ::testing::TestWithParam<vt::test::StoredDurationCase> {};

// The first print may differ from the text that was read, so it has its own expected value. From
// then on the form must be stable: reading it back and printing again gives the same text. The
// anchors are compared by count on the second read, and through the final printed text.
TEST_P(StoredDurationRoundTrip, ReadsPrintsAndReadsBack)
{
    const auto& c = GetParam();
    TurnDurations t;
    parseXmlDurationString(&t, c.stored, kCaseSlots);
    EXPECT_EQ(t.durations.items, c.entries);
    EXPECT_EQ(getAnchorsStr(t.anchors.data(), t.anchorCount), c.anchors);
    EXPECT_EQ(timingText(t), c.timing);
    EXPECT_EQ(t.dynamicNum, c.dynamicNum);

    const std::string printed = prepareXmlDurationString(t, kCaseSlots);
    EXPECT_EQ(printed, c.reprinted);

    TurnDurations back;
    parseXmlDurationString(&back, printed, kCaseSlots);
    EXPECT_EQ(back.durations.items, t.durations.items);
    EXPECT_EQ(back.anchorCount, t.anchorCount);
    EXPECT_EQ(timingText(back), timingText(t));
    EXPECT_EQ(back.dynamicNum, t.dynamicNum);
    EXPECT_EQ(prepareXmlDurationString(back, kCaseSlots), printed);

    const std::string typed = prepareDurationString(&t.durations, c.userFrom, c.userTo);
    EXPECT_EQ(typed, c.userForm);
    // The list starts with an unrelated entry, so success shows that the old contents are replaced
    // and a refusal shows that they stay.
    DurationList user = listOf({entry(40, 41, "9")});
    const DurationList before = user;
    // Some stored lists have a typed form that the typed parser refuses; for those the refusal
    // itself is the expected result.
    if (c.userReadable) {
        ASSERT_EQ(parseExtendedDurationString(&user, typed, c.userFrom, c.userTo), 0) << typed;
        EXPECT_EQ(user.items, t.durations.items);
    } else {
        EXPECT_EQ(parseExtendedDurationString(&user, typed, c.userFrom, c.userTo), -1) << typed;
        EXPECT_EQ(user, before);
    }
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores, so a new
// case must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Cases, StoredDurationRoundTrip, ::testing::ValuesIn(vt::test::storedDurationCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Typed form (editor, CSV): parse -> list -> typed text and stored text -> parse.

class TypedDurationRoundTrip : public ::testing::TestWithParam<vt::test::TypedDurationCase> {};

TEST_P(TypedDurationRoundTrip, ReadsPrintsAndReadsBack)
{
    const auto& c = GetParam();
    const DurationList before = listOf({entry(40, 41, "9")});
    DurationList list = before;
    ASSERT_EQ(parseExtendedDurationString(&list, c.text, c.fromWeek, c.toWeek), c.result);
    if (c.result != 0) {
        EXPECT_EQ(list, before) << "a refused text leaves the list alone";
        return;
    }
    EXPECT_EQ(list.items, c.entries);

    // Printing needs the same week range as reading, because a text without weeks stands for the
    // whole range and means something else under another one.
    const std::string printed = prepareDurationString(&list, c.fromWeek, c.toWeek);
    EXPECT_EQ(printed, c.printed);
    if (!printed.empty()) {
        DurationList again;
        ASSERT_EQ(parseExtendedDurationString(&again, printed, c.fromWeek, c.toWeek), 0);
        EXPECT_EQ(again.items, list.items);
    }

    // The same list also goes through the stored form, with anchors and timing left at their
    // defaults, so both printers are checked against one list.
    TurnDurations t;
    t.durations = list;
    const std::string stored = prepareXmlDurationString(t, kCaseSlots);
    EXPECT_EQ(stored, c.stored);
    TurnDurations back;
    parseXmlDurationString(&back, stored, kCaseSlots);
    EXPECT_EQ(back.durations.items, list.items);
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedDurationRoundTrip, ::testing::ValuesIn(vt::test::typedDurationCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- HoursString.

TEST(HoursString, TableOfTexts)
{
    for (const auto& c : vt::test::hoursCases()) {
        SCOPED_TRACE("text '" + c.text + "'");
        // The pointer overload rewrites the text it reads, so it gets a local copy and the case
        // keeps its original for the calls below.
        std::string text = c.text;
        EXPECT_FLOAT_EQ(parseDurationString(&text), c.hours);
        EXPECT_EQ(text, c.rewritten);
        EXPECT_FLOAT_EQ(parseDurationString(c.text), c.hours);  // the copy form gives the same value

        // A count of -7 cannot be a result, so it reveals whether the function wrote to it. This
        // function writes the count even when it is 0.
        int count = -7;
        std::vector<float> blocks = analizeDurationString(c.text, &count);
        EXPECT_EQ(blocks, c.blocks);
        EXPECT_EQ(count, static_cast<int>(c.blocks.size()));

        int hrsCount = -7;
        float sum = getDurationStringHrs(c.text, &hrsCount);
        float expected = 0;
        for (float b : c.blocks) expected += b;
        EXPECT_FLOAT_EQ(sum, expected);
        // Unlike the call above, this one leaves the caller's count alone when the text has no
        // blocks, so callers have to initialise it.
        EXPECT_EQ(hrsCount, c.blocks.empty() ? -7 : static_cast<int>(c.blocks.size()));
    }
}

TEST(HoursString, CopyFormLeavesTheTextAlone)
{
    const std::string shared = "1.7";
    EXPECT_FLOAT_EQ(parseDurationString(shared), 1.0f);
    EXPECT_EQ(shared, "1.7");
    // The cast selects the pointer overload; a null text counts as 0 hours.
    EXPECT_FLOAT_EQ(parseDurationString(static_cast<std::string*>(nullptr)), 0.0f);
}

// ---- List handling.

TEST(DurationList, InsertRulesAndGrowth)
{
    DurationList l;
    // An empty text is accepted but adds no entry, so success does not mean that the list has
    // grown.
    EXPECT_EQ(insertDuration(&l, 3, ""), 0);
    EXPECT_EQ(l.count(), 0);
    ASSERT_EQ(insertDuration(&l, 5, "2"), 0);
    EXPECT_EQ(durationListCapacity(&l), 3);
    EXPECT_EQ(insertDuration(&l, 5, "2"), -1) << "weeks must rise";
    EXPECT_EQ(insertDuration(&l, 4, "2"), -1);
    EXPECT_EQ(insertDuration(&l, 6, "2"), 0);
    EXPECT_EQ(l.items, (std::vector{entry(5, 6, "2")})) << "the next week with the same text extends";
    EXPECT_EQ(insertDuration(&l, 7, "3"), 0);
    // Week 8 is missing, so the equal text does not extend the entry for week 7 and a new one
    // begins.
    EXPECT_EQ(insertDuration(&l, 9, "3"), 0);
    EXPECT_EQ(l.items, (std::vector{entry(5, 6, "2"), entry(7, 7, "3"), entry(9, 9, "3")}));
    // This is the fourth entry; the first three fitted the initial capacity of 3, which now goes
    // to 6.
    EXPECT_EQ(insertDuration(&l, 10, "4"), 0);
    EXPECT_EQ(durationListCapacity(&l), 6) << "grows by three";
    EXPECT_EQ(insertDuration(nullptr, 1, "2"), -1);
}

TEST(DurationList, PeriodInsertEqualsWeekByWeek)
{
    // The run insert must give what inserting every week would give.
    struct Step { int from, to; const char* text; };
    // The scripts cover joining a run that follows directly, a run that starts inside an earlier
    // one and is refused, and a run whose end lies before its start (9 to 8), which inserts
    // nothing and succeeds. In the last script the empty text leaves the list empty, so week 1 may
    // still follow weeks 2 and 3.
    const std::vector<std::vector<Step>> scripts = {
        {{1, 5, "2"}, {6, 9, "2"}, {11, 12, "2"}},
        {{1, 5, "2"}, {3, 9, "3"}, {10, 10, "3"}},
        {{4, 4, "1"}, {5, 8, "2+1"}, {9, 8, "7"}, {9, 12, "2+1"}},
        {{2, 3, ""}, {1, 1, "5"}},
    };
    for (const auto& script : scripts) {
        // Both lists carry over from step to step, so a later step also tests the state an earlier
        // refusal left behind.
        DurationList byRun, byWeek;
        for (const Step& s : script) {
            int weekly = 0;
            // Stops at the first refused week, which is the behaviour the run insert has to match.
            for (int w = s.from; w <= s.to; ++w)
                if (insertDuration(&byWeek, w, s.text) != 0) { weekly = -1; break; }
            EXPECT_EQ(insertDurationForPeriod(&byRun, s.from, s.to, s.text), weekly);
        }
        EXPECT_EQ(byRun.items, byWeek.items);
    }
}

TEST(DurationList, RunsUpToIntMaxDoNotWrap)
{
    DurationList l;
    // With INT_MAX as the last week, a loop up to and including it would not end in int, and
    // computing the following week would overflow. The two inserts after this must be refused
    // without that sum.
    ASSERT_EQ(insertDurationForPeriod(&l, 1, INT_MAX, "2"), 0);
    EXPECT_EQ(insertDuration(&l, INT_MAX, "2"), -1);
    EXPECT_EQ(insertDurationForPeriod(&l, INT_MAX, INT_MAX, "3"), -1);
    EXPECT_EQ(l.items, (std::vector{entry(1, INT_MAX, "2")}));
    EXPECT_FLOAT_EQ(getTotalDurationHrs(&l), 2.0f * static_cast<float>(INT_MAX));
    EXPECT_EQ(*getDurationString(&l, INT_MAX), "2");

    // This range has 2 x INT_MAX + 1 weeks, more than an int can hold, so the week count must be
    // formed in a wider type.
    DurationList widest = listOf({entry(-INT_MAX, INT_MAX, "1")});
    EXPECT_FLOAT_EQ(getTotalDurationHrs(&widest), 2.0f * static_cast<float>(INT_MAX) + 1.0f);
}

TEST(DurationList, CopyClearDiscard)
{
    DurationList src = listOf({entry(1, 2, "2"), entry(4, 4, "3")});
    increaseDurCapacity(&src, 5);
    const int cap = durationListCapacity(&src);
    // Two entries plus the five asked for make at least 7. The copy below must take over the
    // reserved room as well as the entries.
    EXPECT_GE(cap, 7);
    DurationList dst = listOf({entry(9, 9, "x")});
    copyDurationList(&dst, &src);
    EXPECT_EQ(dst, src);
    EXPECT_GE(durationListCapacity(&dst), cap);
    dst.items[0].text = "changed";
    EXPECT_EQ(src.items[0].text, "2") << "deep copy";

    clearDurationList(&src);
    EXPECT_EQ(src.count(), 0);
    EXPECT_EQ(durationListCapacity(&src), cap) << "clear keeps the storage";
    increaseDurCapacity(&src, 0);
    EXPECT_EQ(durationListCapacity(&src), cap);
    // Discarding also releases the storage, while clearing keeps it for reuse.
    discardDurationList(&src);
    EXPECT_EQ(durationListCapacity(&src), 0);
}

TEST(DurationList, Entries)
{
    DurationEntry e;
    // A null text is recorded through hasText being false.
    initDurationEntry(&e, 2, 4, nullptr);
    EXPECT_FALSE(e.hasText);
    initDurationEntry(&e, 2, 4, "3");
    EXPECT_EQ(e, entry(2, 4, "3"));
    DurationEntry copy;
    copyDurationEntry(&copy, &e);
    EXPECT_EQ(copy, e);
    clearDurationEntry(&e);
    EXPECT_EQ(e.fromWeek, 0);
    EXPECT_EQ(e.toWeek, 0);
    EXPECT_FALSE(e.hasText);
}

TEST(DurationList, WeekQueriesAndTotals)
{
    // One list holds the special cases: weeks 11 and 13 are gaps, week 12 has zero hours, 14-15
    // has an unreadable text and 20-21 an empty one.
    DurationList l = listOf({entry(1, 5, "2"), entry(6, 10, "1.5"), entry(12, 12, "0"), entry(14, 15, "x"),
                             entry(20, 21, "")});
    int from = -1, to = -1;
    ASSERT_NE(getDurationStringAndPeriod(&l, 7, &from, &to), nullptr);
    EXPECT_EQ(from, 6);
    EXPECT_EQ(to, 10);
    EXPECT_EQ(getDurationStringAndPeriod(&l, 11, &from, &to), nullptr);
    EXPECT_EQ(getDurationString(nullptr, 1), nullptr);
    EXPECT_EQ(*getDurationString(&l, 1), "2");

    EXPECT_FLOAT_EQ(parseDurationStringForWeek(&l, 3), 2.0f);
    EXPECT_FLOAT_EQ(parseDurationStringForWeek(&l, 8), 1.5f);
    // A week outside the entries gives 0 hours, the same as an entry with no hours, so the hours
    // cannot tell the two apart.
    EXPECT_FLOAT_EQ(parseDurationStringForWeek(&l, 11), 0.0f);
    EXPECT_FLOAT_EQ(parseDurationStringForWeek(&l, 20), 0.0f);

    EXPECT_TRUE(DurationContainsWeek(&l, 5));
    EXPECT_FALSE(DurationContainsWeek(&l, 11));
    EXPECT_FALSE(DurationContainsWeek(&l, 12)) << "zero hours";
    // The unreadable text evaluates to -1, which differs from zero, and it lowers the total below
    // by 1 for each of its two weeks.
    EXPECT_TRUE(DurationContainsWeek(&l, 14)) << "a refused text counts";
    EXPECT_FALSE(DurationContainsWeek(&l, 20)) << "empty text";

    // 5 x 2 + 5 x 1.5 + 0 + 2 x (-1) + 0
    EXPECT_FLOAT_EQ(getTotalDurationHrs(&l), 15.5f);
    EXPECT_FLOAT_EQ(getTotalDurationHrsModular(&l), 0.0f);
    DurationList one = listOf({entry(1, 10, "40")});
    // The modular total is not multiplied by the weeks: 40 over weeks 1-10 stays 40, where the
    // plain total would be 400. The list of five entries above gives 0.
    EXPECT_FLOAT_EQ(getTotalDurationHrsModular(&one), 40.0f);
    // The entry from week 0 to week 0 counts as a single week, so its 3 hours are counted once.
    DurationList unbounded = listOf({entry(0, 0, "3")});
    EXPECT_FLOAT_EQ(getTotalDurationHrs(&unbounded), 3.0f);
}

// ---- Typed form details.

TEST(ExtendedDurationString, ReplacesTheListOnlyWhenAccepted)
{
    DurationList l = listOf({entry(1, 52, "4")});
    // The first item is readable and the second is not. The whole text is refused, so the parser
    // must not touch the list until it has read everything.
    EXPECT_EQ(parseExtendedDurationString(&l, "1-5:2,x", 1, 52), -1);
    EXPECT_EQ(l.items, (std::vector{entry(1, 52, "4")}));
    // A text without weeks takes the range passed in, here weeks 3 to 4.
    EXPECT_EQ(parseExtendedDurationString(&l, "2", 3, 4), 0);
    EXPECT_EQ(l.items, (std::vector{entry(3, 4, "2")}));
    EXPECT_EQ(parseExtendedDurationString(nullptr, "2", 3, 4), -1);
}

TEST(UserFormPrinters, WholeRangeRuleAndObligationForm)
{
    DurationList one = listOf({entry(1, 15, "3")});
    // The weeks are left out when the one entry covers exactly the range passed in; with 16 as the
    // last week it no longer does. The obligation form gets no range, so it prints the weeks.
    EXPECT_EQ(prepareDurationString(&one, 1, 15), "3");
    EXPECT_EQ(prepareDurationString(&one, 1, 16), "1-15:3");
    EXPECT_EQ(GetOblDurationString(&one), "1-15:3");

    DurationList mixed = listOf({entry(0, 0, "2"), entry(3, 3, "1"), entry(5, 9, "2+1")});
    EXPECT_EQ(prepareDurationString(&mixed, 1, 52), "0:2,3:1,5-9:2+1");
    // The obligation form drops the week for the entry from 0 to 0, whereas the typed form prints
    // it as 0:2.
    EXPECT_EQ(GetOblDurationString(&mixed), "2,3:1,5-9:2+1");

    DurationList empty;
    EXPECT_EQ(prepareDurationString(&empty, 1, 52), "");
    EXPECT_EQ(GetOblDurationString(&empty), "");
    EXPECT_EQ(prepareDurationString(nullptr, 1, 52), "");
}

// ---- Anchors and advanced timing.

TEST(AnchorsString, ItemsSignsAndUnits)
{
    std::array<Anchor, MAX_ANCHORS> a{};
    int count = -1;
    // Covers blanks around items, a capital unit letter and an item without an offset, which reads
    // as 0 hours.
    parseAnchorsStr(a.data(), &count, "  12+3, 4-2d,7,9+5D ,8-0h ");
    ASSERT_EQ(count, 5);
    EXPECT_EQ(a[0], (Anchor{12, 0, 3, 1})) << "an offset without unit counts hours";
    EXPECT_EQ(a[1], (Anchor{4, 1, 2, 0}));
    EXPECT_EQ(a[2], (Anchor{7, 0, 0, 1}));
    EXPECT_EQ(a[3], (Anchor{9, 0, 5, 0}));
    EXPECT_EQ(a[4], (Anchor{8, 1, 0, 1}));
    // An offset of 0 is printed without sign and unit, so 8-0h comes back as 8, while 12+3 gains
    // the unit it was read with.
    EXPECT_EQ(getAnchorsStr(a.data(), count), "12+3h,4-2d,7,9+5d,8");

    parseAnchorsStr(a.data(), &count, " \t ");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(a[0].negative, 0);
    EXPECT_EQ(a[0].offset, 0);
    EXPECT_EQ(a[0].inHours, 0);
    EXPECT_EQ(a[0].anchorId, 12) << "only sign, offset and unit are cleared";
    EXPECT_EQ(getAnchorsStr(a.data(), 0), "");
}

TEST(AdvancedTimingString, ReadingRules)
{
    std::array<AdvancedTiming, 7> t{};
    // Slots are counted from 1 in the text and from 0 in the record, so 3-6 becomes 2 to 5. Days
    // the text does not reach are enabled for the whole day, slots 0 to 29.
    parseAdvancedTimingStr(t.data(), "0,1:3-6,1", kCaseSlots);
    EXPECT_EQ(t[0], (AdvancedTiming{0, 0, 29}));
    EXPECT_EQ(t[1], (AdvancedTiming{1, 2, 5}));
    for (int d = 2; d < 7; ++d) EXPECT_EQ(t[d], (AdvancedTiming{1, 0, 29})) << d;

    parseAdvancedTimingStr(t.data(), "1:0-4,1:2-0,0:4-5,1,1,1,1,0,1:3-4", kCaseSlots);
    EXPECT_EQ(t[0], (AdvancedTiming{1, 0, 4})) << "first slot 0: the last number is 0-based";
    EXPECT_EQ(t[1], (AdvancedTiming{1, 1, 0})) << "a last number of 0 gives slot 0";
    // The third item, 0:4-5, is a disabled day: its slot numbers are dropped and it gets the full
    // range.
    EXPECT_EQ(t[2], (AdvancedTiming{0, 0, 29}));
    EXPECT_EQ(t[6], (AdvancedTiming{1, 0, 29})) << "items past the seventh are ignored";

    // With 10 slots, 96 is cut to the last index 9. The second number does not fit a 32-bit int
    // and must end at 9 as well, without wrapping. Its range then runs backwards, 9 to 2, and is
    // kept and printed that way.
    parseAdvancedTimingStr(t.data(), "1:1-96,1:999999999999-3", 10);
    EXPECT_EQ(t[0], (AdvancedTiming{1, 0, 9})) << "slots are clamped to the time list";
    EXPECT_EQ(t[1], (AdvancedTiming{1, 9, 2}));
    EXPECT_EQ(getAdvancedTiming(t.data(), 10), "1,1:10-3,1,1,1,1,1");

    t[3] = AdvancedTiming{0, 1, 1};
    // An empty text marks the first day with -1 and resets its slots, which is enough to mean that
    // no timing is set.
    parseAdvancedTimingStr(t.data(), "", kCaseSlots);
    EXPECT_EQ(t[0], (AdvancedTiming{-1, 0, 29}));
    EXPECT_EQ(t[3], (AdvancedTiming{0, 1, 1})) << "other days are left alone";
    // A first item of 2 is neither 0 nor 1, and the first day reads as not set even though a valid
    // item follows.
    parseAdvancedTimingStr(t.data(), "2,1", kCaseSlots);
    EXPECT_EQ(t[0].enabled, -1);
}

TEST(XmlDurationString, AbsentPartsLeaveAnchorsAndTiming)
{
    TurnDurations t;
    // The text has four parts: the durations, anchors after @, timing after = and the dynamic
    // number after #. Here they give weeks 1-2, anchor 5, a disabled first day and the number 2.
    parseXmlDurationString(&t, "1-2:2@5=0,1#2", kCaseSlots);
    ASSERT_EQ(t.anchorCount, 1);
    parseXmlDurationString(&t, "3-4:1", kCaseSlots);
    EXPECT_EQ(t.durations.items, (std::vector{entry(3, 4, "1")}));
    EXPECT_EQ(t.anchorCount, 1);
    EXPECT_EQ(t.timing[0].enabled, 0);
    // The dynamic number does not behave like anchors and timing: when its part is absent it goes
    // back to 0.
    EXPECT_EQ(t.dynamicNum, 0);
    parseXmlDurationString(&t, "3-4:1@", kCaseSlots);
    EXPECT_EQ(t.anchorCount, 0) << "a present but empty anchors part clears them";
}

TEST(XmlDurationString, TurnFormsUseTheProjectTimeList)
{
    ReplaceProject(nullptr);
    // The expected slots below assume these 30 entries, so the test stops here if the default time
    // list has another length.
    ASSERT_EQ(P().timeList.count, 30);
    auto turn = std::make_unique<Turn>();
    ASSERT_EQ(turn->advancedTiming[0].enabled, -1);
    parseXmlDurationString(turn.get(), "1-5:2,6-15:2+1@12+1d=1:3-600,0#3");
    EXPECT_EQ(turn->durations.items, (std::vector{entry(1, 5, "2"), entry(6, 15, "2+1")}));
    EXPECT_EQ(turn->numOfAnchors, 1);
    // The last slot of 600 is cut to the 30 slots of the project, index 29, and is printed as 30.
    EXPECT_EQ(turn->advancedTiming[0], (AdvancedTiming{1, 2, 29}));
    EXPECT_EQ(turn->dynamicNum, 3);
    EXPECT_EQ(prepareXmlDurationString(turn.get()), "1-5:2,6-15:2+1@12+1d=1:3-30,0,1,1,1,1,1#3");
    EXPECT_EQ(getAnchorsStr(turn.get()), "12+1d");

    ClearTimeList(&P().timeList);
    // With 12 slots the same text ends at index 11. The second day, 1-12, now covers the whole
    // list, so it is printed as a plain 1.
    for (int i = 0; i < 12; ++i) AddToTimeList(&P().timeList, "08:00", "08:30");
    parseAdvancedTimingStr(turn.get(), "1:3-600,1:1-12");
    EXPECT_EQ(turn->advancedTiming[0], (AdvancedTiming{1, 2, 11}));
    EXPECT_EQ(getAdvancedTiming(turn.get()), "1:3-12,1,1,1,1,1,1");
    parseAnchorsStr(turn.get(), "");
    EXPECT_EQ(turn->numOfAnchors, 0);
    // The project is global, so the shortened time list would otherwise stay in place for tests
    // that run later in this process.
    ReplaceProject(nullptr);
}
