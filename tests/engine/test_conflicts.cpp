// Conflict detection: pair rules, web reservations, wrong distribution, row
// order, progress, go-to targets and the CSV export.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <tuple>

#include "engine/conflicts.h"
#include "model/calendar.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/reservations.h"
#include "model/tutor.h"
#include "modelfixture.h"
#include "project/projectgen.h"
#include "support/testsupport.h"

namespace {

using enginetest::ModelTest;

// Builds the small project the conflict tests share: two rooms, three tutors and five groups, kept
// as ids. A test then adds units and lessons, fills a ConflictChecker and reads its rows. Pointers
// and indexes are looked up again when needed, since rows refer to positions in scheduleArray and
// not to lesson ids.
class ConflictsTest : public ModelTest {
protected:
    ConflictsTest()
    {
        r1 = b.room("R1");
        r2 = b.room("R2");
        t1 = b.tutor("Ana", "Novak");
        t2 = b.tutor("Bor", "Kos");
        t3 = b.tutor("Cene", "Bevk");
        // gA, gB and gC are children of gRoot. The last argument is the division: gA and gB share
        // division 1, gC stands in division 2, and gX has no parent. The tree cases depend on
        // this, because siblings of one division may overlap while groups of different divisions
        // may not.
        gRoot = b.group("1", br);
        gA = b.group("1a", br, gRoot, 1);
        gB = b.group("1b", br, gRoot, 1);
        gC = b.group("1-lab", br, gRoot, 2);
        gX = b.group("2", br);
    }
    // Sets only the tree switch. The other fields keep the defaults of ConflictOptions, and a test
    // that needs student, web or merge checks turns them on itself.
    ConflictOptions opts(bool groupTree = false)
    {
        ConflictOptions o;
        o.groupTree = groupTree;
        return o;
    }
    // (first lesson id, second lesson id, bits) of every row.
    std::set<std::tuple<int, int, uint32_t>> rowsOf(const ConflictChecker& c)
    {
        // Being a set, the result ignores row order and merges equal rows, so a test that cares
        // about the number of rows also has to look at count().
        std::set<std::tuple<int, int, uint32_t>> out;
        auto& a = P().scheduleArray;
        for (const ConflictRow& r : c.list().rows()) {
            // In a reservation row, first holds a tutor id and second is -1, so neither may index
            // scheduleArray. Such a row becomes (-reservationId, -1), and the minus sign keeps it
            // apart from lesson ids.
            int i1 = r.reservationId ? -r.reservationId : a[static_cast<size_t>(r.first)].id;
            int i2 = r.reservationId ? -1 : a[static_cast<size_t>(r.second)].id;
            out.insert({i1, i2, r.bits});
        }
        return out;
    }
    // Gives the turn the same hours in weeks 1 to 52, so that no unwanted wrong-distribution row
    // appears. The old list is cleared first, which makes a second call replace the hours. One
    // hour is two slots, so "1" is met by a single two-slot lesson in the week.
    void plainHours(int turnId, const std::string& text = "1")
    {
        Turn* t = getTurnById(turnId);
        clearDurationList(&t->durations);
        insertDurationForPeriod(&t->durations, 1, 52, text);
    }
    int r1 = 0, r2 = 0, t1 = 0, t2 = 0, t3 = 0, gRoot = 0, gA = 0, gB = 0, gC = 0, gX = 0;
};

TEST_F(ConflictsTest, SameRoomOverlapGivesOneRowWithTheCommonWeeksDayAndSlots)
{
    Unit a = unit("Algebra", {t1}, {gA}), c = unit("Chemistry", {t2}, {gB});
    plainHours(a.turn);
    plainHours(c.turn);
    // The arguments after the room are day, start slot, duration, first week and last week. This
    // lesson covers slots 2-3 in weeks 1-10 and the next one slots 3-4 in weeks 10-20. Only slot 3
    // of week 10 is common, and that is what the time column must show.
    int l1 = lesson(a, r1, 2, 2, 2, 1, 10);
    int l2 = lesson(c, r1, 2, 3, 2, 10, 20);
    ConflictChecker k;
    ASSERT_EQ(k.fill(opts()), 1);
    const ConflictRow& row = k.list().rows()[0];
    EXPECT_EQ(row.bits, CONFLICT_ROOM);
    EXPECT_EQ(row.first, indexOf(l1));
    EXPECT_EQ(row.second, indexOf(l2));
    EXPECT_EQ(row.room, "R1");
    EXPECT_EQ(row.type, "R");
    EXPECT_EQ(row.time, std::string("10, Wed, ") + GetStartTime(3) + " - " + GetEndTime(3));
    EXPECT_EQ(row.label, "Algebra, Lecture, Novak");
}

TEST_F(ConflictsTest, PairRulesForRoomsTutorsAndGroups)
{
    struct Case {
        const char* name;
        std::vector<int> tutors1, groups1, tutors2, groups2;
        bool sameRoom, tree;
        uint32_t bits;  // 0: no row
    };
    // Each case differs from its neighbours in one shared resource or in the tree switch. Parent
    // and child clash only with the tree on, and in both orders, because the check starts from the
    // groups of whichever lesson comes first.
    const std::vector<Case> cases = {
        {"nothing shared", {t1}, {gA}, {t2}, {gB}, false, true, 0},
        {"room", {t1}, {gA}, {t2}, {gB}, true, true, CONFLICT_ROOM},
        {"tutor", {t1, t3}, {gA}, {t2, t3}, {gB}, false, false, CONFLICT_TUTOR},
        {"same group flat", {t1}, {gA}, {t2}, {gA}, false, false, CONFLICT_GROUP},
        {"parent and child flat", {t1}, {gRoot}, {t2}, {gA}, false, false, 0},
        {"parent and child tree", {t1}, {gRoot}, {t2}, {gA}, false, true, CONFLICT_GROUP},
        {"child and parent tree", {t1}, {gA}, {t2}, {gRoot}, false, true, CONFLICT_GROUP},
        {"cousin division tree", {t1}, {gA}, {t2}, {gC}, false, true, CONFLICT_GROUP},
        {"siblings of one division", {t1}, {gA}, {t2}, {gB}, false, true, 0},
        {"other tree", {t1}, {gA}, {t2}, {gX}, false, true, 0},
        {"all three", {t1}, {gA}, {t1}, {gA}, true, true, CONFLICT_ROOM | CONFLICT_TUTOR | CONFLICT_GROUP},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        // Every case starts from an empty project, or lessons of earlier cases would add rows. The
        // table above copied its ids before this reset, so the objects of each kind must be
        // created again in the same order to receive the same ids.
        AllocateMemory();
        lecture = b.execType("Lecture");
        prog = b.program("P");
        br = b.branch(prog, "B", 1);
        r1 = b.room("R1");
        r2 = b.room("R2");
        t1 = b.tutor("A", "T1");
        t2 = b.tutor("B", "T2");
        t3 = b.tutor("C", "T3");
        gRoot = b.group("1", br);
        gA = b.group("1a", br, gRoot, 1);
        gB = b.group("1b", br, gRoot, 1);
        gC = b.group("1-lab", br, gRoot, 2);
        gX = b.group("2", br);
        // The units start without tutors and groups, so the loops below give them exactly what the
        // case lists and nothing from a default.
        Unit u1 = unit("One", {}, {}), u2 = unit("Two", {}, {});
        for (int t : cs.tutors1) AddToIntList(&getTurnById(u1.turn)->tutors, t);
        for (int t : cs.tutors2) AddToIntList(&getTurnById(u2.turn)->tutors, t);
        for (int g : cs.groups1) AddToIntList(&getTurnPartById(u1.turnPart)->groups, g);
        for (int g : cs.groups2) AddToIntList(&getTurnPartById(u2.turnPart)->groups, g);
        plainHours(u1.turn);
        plainHours(u2.turn);
        // The lessons start at slots 4 and 5 and last two slots each, so they share slot 5 only.
        // Time therefore always overlaps, and the case alone decides whether there is a row.
        lesson(u1, r1, 0, 4);
        lesson(u2, cs.sameRoom ? r1 : r2, 0, 5);
        ConflictChecker k;
        k.fill(opts(cs.tree));
        if (cs.bits == 0) {
            EXPECT_EQ(k.list().count(), 0);
        } else {
            ASSERT_EQ(k.list().count(), 1);
            EXPECT_EQ(k.list().rows()[0].bits, cs.bits);
        }
    }
}

TEST_F(ConflictsTest, NoRowForOtherDaysDisjointWeeksOrTouchingSlots)
{
    Unit a = unit("A", {t1}, {gA}), c = unit("C", {t1}, {gA});
    plainHours(a.turn);
    plainHours(c.turn);
    // Both units share the tutor, the group and the room, so only time can keep these lessons
    // apart. This one covers slots 2-3 in weeks 1-5: a lesson from slot 4 or from week 6 comes
    // directly after it without overlapping.
    lesson(a, r1, 0, 2, 2, 1, 5);
    lesson(c, r1, 1, 2, 2, 1, 5);   // other day
    lesson(c, r1, 0, 2, 2, 6, 9);   // later weeks
    lesson(c, r1, 0, 4, 2, 1, 5);   // starts where the first ends
    ConflictChecker k;
    k.fill(opts());
    // The second unit has lessons on two days in weeks 1-5, more than its one hour, so a
    // distribution row is legitimate here. Comparing the whole bit value makes a row with any pair
    // bit fail.
    for (const ConflictRow& r : k.list().rows()) EXPECT_EQ(r.bits, CONFLICT_WRONG_DISTRIBUTION) << r.time;
}

TEST_F(ConflictsTest, ElectiveOverlapsCountOnlyWithTheSwitchOrThroughStudents)
{
    Unit a = unit("Art", {t1}, {gA}), m = unit("Music", {t1}, {gB});
    // Both courses must be selectable for the pair to be exempt. If only one of them were, the
    // shared tutor would count as an ordinary conflict.
    getCourseById(a.course)->flags |= COURSE_FLAG_SELECTABLE;
    getCourseById(m.course)->flags |= COURSE_FLAG_SELECTABLE;
    plainHours(a.turn);
    plainHours(m.turn);
    lesson(a, r1, 0, 2);
    lesson(m, r2, 0, 2);
    ConflictChecker k;
    ConflictOptions o = opts();
    EXPECT_EQ(k.fill(o), 0);
    o.findStudents = true;
    EXPECT_EQ(k.fill(o), 0) << "no shared student";
    // Zupan is in both groups and Horvat in one, so one student is shared. The suffix therefore
    // ends in "x 1", although two students exist.
    b.student("Zupan", {gA, gB});
    b.student("Horvat", {gA});
    EXPECT_EQ(k.fill(o), 1);
    // The lessons share a tutor as well, yet the row carries the student bit alone: the student
    // search does not bring the room, tutor and group rules back for two electives.
    EXPECT_EQ(k.list().rows()[0].bits, CONFLICT_STUDENTS);
    EXPECT_EQ(k.list().rows()[0].label, "Art, Lecture, Novak (Zupan S, ... x 1)");
    // Now the other switch alone: electives are treated like any other course, so the shared tutor
    // is reported and the student search stays out of the row.
    o.selectedAsConflicts = true;
    o.findStudents = false;
    ASSERT_EQ(k.fill(o), 1);
    EXPECT_EQ(k.list().rows()[0].bits, CONFLICT_TUTOR);
}

TEST_F(ConflictsTest, StudentSuffixNamesTheFirstSharedStudentAndCountsThem)
{
    Unit a = unit("A", {t1}, {gA}), c = unit("C", {t2}, {gB});
    plainHours(a.turn);
    plainHours(c.turn);
    lesson(a, r1, 0, 2);
    lesson(c, r2, 0, 2);
    // The groups are given in reverse order to show that membership counts and not position.
    // "Only" is in one group and must not be counted, which leaves two shared students, with First
    // named because he was added first.
    b.student("First", {gB, gA});
    b.student("Only", {gB});
    b.student("Second", {gA, gB});
    ConflictOptions o = opts();
    o.findStudents = true;
    ConflictChecker k;
    ASSERT_EQ(k.fill(o), 1);
    EXPECT_EQ(k.list().rows()[0].bits, CONFLICT_STUDENTS);
    EXPECT_EQ(k.list().rows()[0].label, "A, Lecture, Novak (First S, ... x 2)");
}

TEST_F(ConflictsTest, MergeModeComparesOnlyMergedAgainstTheRest)
{
    Unit a = unit("A", {t1}, {gA});
    plainHours(a.turn, "9");  // would be wrongly distributed
    int m1 = lesson(a, r1, 0, 2), m2 = lesson(a, r1, 0, 2), o1 = lesson(a, r1, 0, 2);
    // Three identical lessons would normally give three pairs. With m1 and m2 merged, the pair
    // between them is dropped and each is compared with o1 only, so two rows remain. The hours of
    // "9" add no row, which shows that merge mode leaves out the distribution check.
    L(m1)->merge_id = 3;
    L(m2)->merge_id = 3;
    ConflictChecker k;
    ConflictOptions o = opts();
    o.mergeId = 3;
    k.fill(o);
    auto rows = rowsOf(k);
    uint32_t all = CONFLICT_ROOM | CONFLICT_TUTOR | CONFLICT_GROUP;
    EXPECT_EQ(rows, (std::set<std::tuple<int, int, uint32_t>>{{m1, o1, all}, {m2, o1, all}}));
}

TEST_F(ConflictsTest, WrongDistributionAgainstTheHoursOfTheWeek)
{
    Unit a = unit("A", {t1}, {gA});
    Turn* turn = getTurnById(a.turn);
    // "2+2" asks for two days of two hours, which is four slots on each of two days. The hours
    // hold for week 3 only, the same single week as the lessons.
    insertDurationForPeriod(&turn->durations, 3, 3, "2+2");
    int d1 = lesson(a, r1, 0, 0, 4, 3, 3);
    int d2 = lesson(a, r1, 1, 0, 4, 3, 3);
    ConflictChecker k;
    EXPECT_EQ(k.fill(opts()), 0) << "two days of 4 slots fit 2+2";
    // The lesson moves right behind the first one, slots 4-7 after 0-3. They touch without
    // overlapping, so no pair row appears and the only row comes from having eight slots on one
    // day.
    L(d2)->day = 0;
    L(d2)->start = 4;
    ASSERT_EQ(k.fill(opts()), 1) << "one day of 8 slots does not";
    const ConflictRow& r = k.list().rows()[0];
    EXPECT_EQ(r.bits, CONFLICT_WRONG_DISTRIBUTION);
    EXPECT_EQ(r.time, "3");
    EXPECT_EQ(r.first, indexOf(d1));
    EXPECT_EQ(r.room, "/");
    EXPECT_EQ(r.type, "P");
    // With the setting at 1, the split over days no longer matters as long as the total is
    // reached: eight slots on one day equal the 4 + 4 that "2+2" asks for.
    settings().advanced.IgnoreConflictIfEnoughHours = 1;
    EXPECT_EQ(k.fill(opts()), 0);
    L(d2)->day = 1;
    L(d2)->start = 0;
    EXPECT_EQ(k.fill(opts()), 0);
    // Now 4 + 2 = 6 slots stand against the 8 required. The setting at 1 still reports this
    // shortage, while at 2 it is tolerated.
    L(d2)->duration = 2;  // 6 slots of 8
    EXPECT_EQ(k.fill(opts()), 1);
    settings().advanced.IgnoreConflictIfEnoughHours = 2;
    EXPECT_EQ(k.fill(opts()), 0);
}

TEST_F(ConflictsTest, WeeksOutsideTheHoursAreListedAsRuns)
{
    Unit a = unit("A", {t1}, {gA});
    Turn* turn = getTurnById(a.turn);
    // Only weeks 4 and 6 have hours, and the two-slot lesson meets them there. In weeks 1, 2, 3,
    // 5, 7 and 8 it has no hours to match, so these weeks are the ones the row lists.
    insertDurationForPeriod(&turn->durations, 4, 4, "1");
    insertDurationForPeriod(&turn->durations, 6, 6, "1");
    int l = lesson(a, r1, 0, 0, 2, 1, 8);
    ConflictChecker k;
    ASSERT_EQ(k.fill(opts()), 1);
    EXPECT_EQ(k.list().rows()[0].time, "1-3, 5, 7-8");
    EXPECT_EQ(k.list().rows()[0].first, indexOf(l));
    EXPECT_EQ(ConflictWeekRuns({1, 2, 3, 5, 7, 8}), "1-3, 5, 7-8");
    EXPECT_EQ(ConflictWeekRuns({4}), "4");
    EXPECT_EQ(ConflictWeekRuns({}), "");
}

TEST_F(ConflictsTest, SchMatchesPrototypeCases)
{
    struct Case {
        const char* hours;
        std::array<int, 7> totals;
        int ignore;
        bool expected;
    };
    // Totals are slots per day, two to the hour, so "1.5" needs 3 slots and "3" needs 6. The order
    // of the days is free: "2+1" accepts 2 slots on the first day and 4 on the second. A nonzero
    // ignore value compares totals and may forgive missing slots.
    const std::vector<Case> cases = {
        {"2+2", {4, 4, 0, 0, 0, 0, 0}, 0, true},  {"2+2", {8, 0, 0, 0, 0, 0, 0}, 0, false},
        {"2+1", {2, 4, 0, 0, 0, 0, 0}, 0, true},  {"2+1", {2, 2, 0, 0, 0, 0, 0}, 0, false},
        {"3", {0, 0, 6, 0, 0, 0, 0}, 0, true},    {"2+2", {8, 0, 0, 0, 0, 0, 0}, 1, true},
        {"2+2", {6, 0, 0, 0, 0, 0, 0}, 1, false}, {"2+2", {6, 0, 0, 0, 0, 0, 0}, 5, true},
        {"1.5", {3, 0, 0, 0, 0, 0, 0}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hours);
        settings().advanced.IgnoreConflictIfEnoughHours = c.ignore;
        EXPECT_EQ(SchMatchesPrototype(c.hours, c.totals.data(), 0), c.expected);
    }
}

// One checker refilled after changes of the course tree, the group tree and
// the names: what it keeps between fills follows each change.
TEST_F(ConflictsTest, ARefillFollowsChangesOfTheTreesAndTheNames)
{
    Unit a = unit("Alpha", {t1}, {gA}), c = unit("Gamma", {t2}, {gX});
    for (const Unit* u : {&a, &c}) plainHours(u->turn);
    lesson(a, r1, 0, 2);
    lesson(c, r2, 0, 2);
    ConflictChecker k;
    EXPECT_EQ(0, k.fill(opts(true)));
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> labels;
    };
    // The steps build on one another: each change applies to the project as the previous steps
    // left it, so their order matters. Tutor, course, group parent and turn part groups are
    // changed directly in the model, without telling the checker.
    const Step steps[] = {
        {"the second turn gets the first's tutor", [&] { getTurnById(c.turn)->tutors = IntList{t1}; },
         {"Alpha, Lecture, Novak"}},
        {"and its tutor is renamed", [&] { getTutorById(t1)->surname = "Zupan"; }, {"Alpha, Lecture, Zupan"}},
        {"the course is renamed", [&] { getCourseById(a.course)->name = "Beta"; }, {"Beta, Lecture, Zupan"}},
        {"a tutor of its own again", [&] { getTurnById(c.turn)->tutors = IntList{t2}; }, {}},
        {"group 2 moves under 1's other division",
         [&] {
             SetGroupParent(&P().groupMap, gX, gRoot);
             GetGroupById(gX)->group_class = 2;
         },
         {"Beta, Lecture, Zupan"}},
        {"the turn part takes group 1b", [&] { getTurnPartById(c.turnPart)->groups = IntList{gB}; }, {}},
    };
    for (const Step& step : steps) {
        step.change();
        k.fill(opts(true));
        std::vector<std::string> labels;
        // Distribution rows are left out because the steps are about pairs. Labels are collected
        // here since rowsOf compares only ids and bits and would miss an outdated name.
        for (const ConflictRow& r : k.list().rows())
            if (!(r.bits & CONFLICT_WRONG_DISTRIBUTION)) labels.push_back(r.label);
        EXPECT_EQ(step.labels, labels) << step.name;
        // a fresh checker agrees
        ConflictChecker fresh;
        fresh.fill(opts(true));
        EXPECT_EQ(rowsOf(fresh), rowsOf(k)) << step.name;
    }
}

TEST_F(ConflictsTest, RowsAreSortedByCollationLowerCaseFirst)
{
    Unit z = unit("Zoo", {t1}, {gA}), a = unit("apple", {t1}, {gA}), m = unit("Mango", {t1}, {gA});
    for (const Unit* u : {&z, &a, &m}) {
        plainHours(u->turn);
        // All three lessons coincide, which gives three pairs. A row is labelled after the lesson
        // that comes first in scheduleArray, so Zoo labels two rows, apple one, and Mango, added
        // last, none.
        lesson(*u, r1, 0, 0);
    }
    ConflictChecker k;
    ASSERT_EQ(k.fill(opts()), 3);
    std::vector<std::string> labels;
    for (const ConflictRow& r : k.list().rows()) labels.push_back(r.label.substr(0, r.label.find(',')));
    EXPECT_EQ(labels, (std::vector<std::string>{"apple", "Zoo", "Zoo"}));
    // Case outranks the alphabet here: a lower case "z" still sorts before an upper case "A".
    EXPECT_LT(CustStrCmp("zebra", "Apple"), 0);
}

TEST_F(ConflictsTest, ListInsertKeepsOrderForAnyArrival)
{
    // The repeated "b", the empty word, and words that are prefixes of others or differ only in
    // case are the places where an insertion could go wrong. Equal neighbours are allowed, hence
    // the LE below.
    std::vector<std::string> words = {"b", "A", "a", "C", "c", "B", "aa", "Ab", "b", "", "ba"};
    std::mt19937 rng(5);
    for (int round = 0; round < 20; ++round) {
        std::shuffle(words.begin(), words.end(), rng);
        ConflictList list;
        for (const std::string& w : words) {
            ConflictRow r;
            r.label = w;
            list.insert(r, "");
        }
        for (int i = 1; i < list.count(); ++i)
            EXPECT_LE(CustStrCmp(list.rows()[static_cast<size_t>(i - 1)].label, list.rows()[static_cast<size_t>(i)].label), 0);
    }
}

TEST_F(ConflictsTest, WebReservationNotes)
{
    struct Case {
        const char* note;
        bool ok;
        const char* text;
    };
    // The text runs from the comma after the marker to the closing bracket, trimmed and in upper
    // case. A comma before the marker does not count, a missing bracket is accepted, and an empty
    // text still succeeds. Without the marker or without its comma the call returns false.
    const std::vector<Case> cases = {
        {"(*R 12, Seminar room)", true, "SEMINAR ROOM"},
        {"x (*R 12,seminar) tail", true, "SEMINAR"},
        {"(*R 12, open ended.", true, "OPEN ENDED"},
        {"(*R 12,", true, ""},
        {"(*R 12, ", true, ""},
        {"(*R 12 no comma", false, ""},
        {"plain note, (x)", false, ""},
        {"a, b (*R 1, Lab)", true, "LAB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        std::string t = "unchanged";
        EXPECT_EQ(ExtractWebReservationText(c.note, &t), c.ok);
        if (c.ok) {
            EXPECT_EQ(t, c.text);
        }
    }
}

TEST_F(ConflictsTest, WebReservationsAgainstLessonsAndEachOther)
{
    Unit a = unit("A", {t1}, {gA});
    plainHours(a.turn);
    int l = lesson(a, r1, 1, 2, 2, 1, 10);
    int w1 = b.reservation({r2}, {t1}, {}, 5, 6);
    int w2 = b.reservation({r1}, {t2}, {}, 6, 8);
    int other = b.reservation({r1}, {t1}, {}, 1, 10);  // not a web reservation
    auto* res1 = GetReservationById(&P().reservationMap, w1);
    auto* res2 = GetReservationById(&P().reservationMap, w2);
    // The two texts differ in case and in number, yet they must be treated as the same, because
    // the extracted text is compared in upper case and the number is not part of it.
    res1->note = "(*R 7, Meeting)";
    res2->note = "(*R 9,meeting)";
    (void)other;
    ConflictOptions o = opts();
    ConflictChecker k;
    EXPECT_EQ(k.fill(o), 0) << "switch off";
    o.findWebReservations = true;
    k.fill(o);
    auto rows = rowsOf(k);
    // The reservation pair gives one row, under w1 only, and the lesson gives one row in which
    // first and second are the same lesson.
    EXPECT_EQ(rows, (std::set<std::tuple<int, int, uint32_t>>{{-w1, -1, CONFLICT_WEB}, {l, l, CONFLICT_WEB}}));
    for (const ConflictRow& r : k.list().rows())
        if (r.reservationId) {
            EXPECT_EQ(r.label, "MEETING");
            EXPECT_EQ(r.first, t1);
            EXPECT_EQ(r.second, -1);
            EXPECT_EQ(r.room, "R2");
            // The row shows the reservation's own weeks 5-6, not just week 6, which it shares with
            // the other reservation.
            EXPECT_EQ(r.time, std::string("5 - 6, Mon, ") + GetStartTime(0) + " - " + GetEndTime(3));
        } else {
            EXPECT_EQ(r.time, std::string("1 - 10, Tue, ") + GetStartTime(2) + " - " + GetEndTime(3));
            EXPECT_EQ(r.type, "W");
        }
    // The two settings switch the two kinds of web check separately. Without reservation against
    // reservation the lesson row remains, and without both nothing does. The last fill turns the
    // first kind back on, but the texts now differ, so there is still no row.
    settings().advanced.FindConflictsReservationReservation = 0;
    EXPECT_EQ(k.fill(o), 1);
    settings().advanced.FindConflictsScheduleReservation = 0;
    EXPECT_EQ(k.fill(o), 0);
    settings().advanced.FindConflictsReservationReservation = 1;
    res2->note = "(*R 9, other)";
    EXPECT_EQ(k.fill(o), 0);
}

TEST_F(ConflictsTest, LessonWithoutTurnPartIsSkipped)
{
    Unit a = unit("A", {t1}, {gA});
    plainHours(a.turn);
    lesson(a, r1, 0, 0);
    // The ids of these lessons point to no turn part, and in the second one to no course either.
    // All three lessons share room and time, so the room rule would fire if the broken ones were
    // not skipped before the comparison.
    int ghost = b.lesson(a.course, 9999, r1, 0, 0);
    b.lesson(9998, 9997, r1, 0, 0);
    (void)ghost;
    ConflictChecker k;
    EXPECT_EQ(k.fill(opts()), 0);
}

TEST_F(ConflictsTest, ProgressLoadsAtTheThresholdAndAbortStopsTheCheck)
{
    // Counts load and unload calls and remembers the first argument of each update. keepGoing
    // turns false once stopAfter updates were seen, so a test can abort at a chosen lesson.
    struct Recorder : ConflictsProgress {
        int loads = 0, unloads = 0, stopAfter = 1000000;
        std::vector<int> checked;
        void load() override { ++loads; }
        void update(int i, int, int) override { checked.push_back(i); }
        bool keepGoing() override { return static_cast<int>(checked.size()) < stopAfter; }
        void unload() override { ++unloads; }
    };
    Unit a = unit("A", {t1}, {gA});
    plainHours(a.turn, "7");  // every lesson is also wrongly distributed
    for (int i = 0; i < 4; ++i) lesson(a, r1, 0, 0);
    // Lesson 0 overlaps the other three, so its comparisons already pass the threshold of 2. The
    // screen loads during that lesson, and updates arrive from lesson 1 on. Four lessons give 6
    // pairs, and the turn adds one distribution row.
    settings().advanced.ShowScreenAtConflictNo = 2;
    Recorder p;
    ConflictChecker k;
    k.fill(opts(), &p);
    EXPECT_EQ(p.loads, 1);
    EXPECT_EQ(p.unloads, 1);
    EXPECT_EQ(p.checked, (std::vector<int>{1, 2, 3})) << "two rows found at lesson 0";
    EXPECT_EQ(k.list().count(), 6 + 1);

    Recorder stop;
    // The first update comes for lesson 1, and the check stops there. What remains are the three
    // pairs of lesson 0, and the list keeps these partial results.
    stop.stopAfter = 1;
    k.fill(opts(), &stop);
    EXPECT_EQ(k.list().count(), 3) << "pairs of lesson 0 only; no distribution pass";
    for (const ConflictRow& r : k.list().rows()) EXPECT_FALSE(r.bits & CONFLICT_WRONG_DISTRIBUTION);
}

TEST_F(ConflictsTest, GotoTargets)
{
    // The shared tutor t1 stands second in both lists, so the target has to look for the common
    // tutor and cannot take the first one. The lessons also clash through their groups, which
    // shows that the tutor view is preferred to the group view.
    Unit a = unit("A", {t3, t1}, {gA}), c = unit("C", {t2, t1}, {gRoot});
    plainHours(a.turn);
    plainHours(c.turn);
    int l1 = lesson(a, r1, 0, 0, 2, 4, 9);
    int l2 = lesson(c, r2, 0, 0, 2, 6, 9);
    ConflictChecker k;
    ASSERT_EQ(k.fill(opts(true)), 1);
    ConflictTarget t = k.target(0);
    EXPECT_EQ(t.view, 1);
    EXPECT_EQ(t.tutorId, t1);
    // Weeks 4-9 and 6-9 first meet in week 6, so the target opens the first common week and not
    // the start of the first lesson.
    EXPECT_EQ(t.week, 6);
    EXPECT_EQ(t.lessonIndex, indexOf(l1));

    // With no common tutor left, the group clash decides. The target names the first lesson's
    // group together with its branch and program.
    getTurnById(c.turn)->tutors = IntList{t2};
    ASSERT_EQ(k.fill(opts(true)), 1);
    t = k.target(0);
    EXPECT_EQ(t.view, 2);
    EXPECT_EQ(t.groupId, gA);
    EXPECT_EQ(t.branchId, br);
    EXPECT_EQ(t.programId, prog);

    // The group clash still exists, but a shared room goes first. Refilling before each target
    // call matters, because the target is taken from the rows of the last fill.
    L(l2)->room_id = r1;
    ASSERT_EQ(k.fill(opts(true)), 1);
    t = k.target(0);
    EXPECT_EQ(t.view, 0);
    EXPECT_EQ(t.roomId, r1);

    EXPECT_EQ(k.target(5).view, -1);
    EXPECT_EQ(k.target(-1).view, -1);
}

TEST_F(ConflictsTest, GotoWrongDistributionAndWebRows)
{
    Unit a = unit("A", {t1}, {gA});
    // Hours end in week 3 while the lesson runs through weeks 2-5. Week 4 is the first one without
    // hours, and the target must open there. The reservation in weeks 30-31 does not meet the
    // lesson yet.
    insertDurationForPeriod(&getTurnById(a.turn)->durations, 1, 3, "1");
    lesson(a, r1, 0, 0, 2, 2, 5);
    int w = b.reservation({r2}, {t1}, {}, 30, 31);
    GetReservationById(&P().reservationMap, w)->note = "(*R 1, x)";
    ConflictChecker k;
    ConflictOptions o = opts();
    o.findWebReservations = true;
    ASSERT_EQ(k.fill(o), 1);
    ConflictTarget t = k.target(0);
    EXPECT_EQ(t.view, 3);
    EXPECT_EQ(t.week, 4);
    EXPECT_EQ(t.courseId, a.course);
    EXPECT_EQ(t.branchId, br);
    // Moving the only lesson, which has id 1, onto the reservation's weeks and giving it hours
    // there removes the distribution row and leaves the web row. The target then shows the
    // lesson's own room r1, although the reservation is in r2 and only the tutor is shared.
    L(1)->fromWeek = 30;
    L(1)->toWeek = 31;
    insertDurationForPeriod(&getTurnById(a.turn)->durations, 30, 31, "1");
    ASSERT_EQ(k.fill(o), 1);
    t = k.target(0);
    EXPECT_EQ(t.view, 0);
    EXPECT_EQ(t.week, 30);
    EXPECT_EQ(t.roomId, r1);
}

TEST_F(ConflictsTest, LegendText)
{
    // The web reservation's code ends the legend as the type column writes it.
    EXPECT_EQ(ConflictsLegendText(true), "P=pos, R=room, T=tutor, G=group, S=stud, W");
    EXPECT_EQ(ConflictsLegendText(false), "P=pos, R=room, T=tutor, G=group, W");
}

}  // namespace

// The pair rules as written, tested on every pair: the reference for the
// indexed check.
namespace {

// Compares every lesson with each later one and returns ids with room, tutor and group bits 1, 2
// and 4. It is kept free of indexes and shortcuts so that it can judge the checker. A change of
// the pair rules has to be made here too.
std::set<std::tuple<int, int, uint32_t>> naivePairs(const ConflictOptions& o)
{
    std::set<std::tuple<int, int, uint32_t>> out;
    auto& a = P().scheduleArray;
    for (size_t i = 0; i < a.size(); ++i) {
        TurnPart* ti = getTurnPartByCourseAndId(a[i].course_id, a[i].turn_part_id);
        if (!ti) continue;
        for (size_t j = i + 1; j < a.size(); ++j) {
            TurnPart* tj = getTurnPartByCourseAndId(a[j].course_id, a[j].turn_part_id);
            if (!tj) continue;
            const Schedule &x = a[i], &y = a[j];
            // The ordinary rules apply unless both courses have the flag: one unflagged course is
            // enough, or the option that treats electives as conflicts.
            bool full = o.selectedAsConflicts || !(getCourseById(x.course_id)->flags & 1) ||
                        !(getCourseById(y.course_id)->flags & 1);
            if (!full && !o.findStudents) continue;
            // Both ranges include their ends, hence the -1: a start at 2 with duration 2 covers 2
            // to 3 and does not reach a lesson that starts at 4.
            if (!PeriodsOverlap(x.fromWeek, x.toWeek, y.fromWeek, y.toWeek) || x.day != y.day ||
                !PeriodsOverlap(x.start, x.start + x.duration - 1, y.start, y.start + y.duration - 1))
                continue;
            uint32_t bits = 0;
            if (full) {
                if (x.room_id == y.room_id) bits |= 1;
                if (IntListContainsAny(&ti->turn->tutors, &tj->turn->tutors)) bits |= 2;
                // Only the first lesson's groups are widened to everything they exclude in the
                // tree. The second lesson's groups are taken as they are. Without the tree a clash
                // needs the very same group id.
                IntList f = o.groupTree ? GetAllForbiddenGroupIds(&P().groupMap, &ti->groups) : ti->groups;
                if (IntListContainsAny(&f, &tj->groups)) bits |= 4;
            }
            if (bits) out.insert({x.id, y.id, bits});
        }
    }
    return out;
}

// The student rule as written: every turn part's list in student order, the
// first student of the second list that is also in the first.
std::map<std::pair<int, int>, std::string> naiveStudentRows(const ConflictOptions& o)
{
    std::map<int, IntList> lists;  // turn part id -> student ids
    for (const Course* c : P().courseMap)
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns)
                for (const TurnPart* tp : t->turnParts) {
                    IntList& l = lists[tp->id];
                    // Walking studentArray in order makes every list follow that order, which is
                    // what lets the first shared entry below be the student the label names.
                    for (const Student& st : P().studentArray)
                        if (IntListContainsAny(&st.groups, &tp->groups)) AddToIntListIN(&l, st.id);
                }
    std::map<std::pair<int, int>, std::string> out;
    auto& a = P().scheduleArray;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = i + 1; j < a.size(); ++j) {
            const Schedule &x = a[i], &y = a[j];
            TurnPart* ti = getTurnPartByCourseAndId(x.course_id, x.turn_part_id);
            TurnPart* tj = getTurnPartByCourseAndId(y.course_id, y.turn_part_id);
            if (!ti || !tj || !o.findStudents) continue;
            if (!PeriodsOverlap(x.fromWeek, x.toWeek, y.fromWeek, y.toWeek) || x.day != y.day ||
                !PeriodsOverlap(x.start, x.start + x.duration - 1, y.start, y.start + y.duration - 1))
                continue;
            int n = 0;
            // The result is a position in the second list and negative when nothing is shared, and
            // n receives the number of shared students. That is why the student is then read from
            // the list of tj.
            int first = ReturnIntListContainsAny(&lists[ti->id], &lists[tj->id], &n);
            if (first < 0) continue;
            const Student* st = getStudentById(lists[tj->id][first]);
            out[{x.id, y.id}] = " (" + st->surname + " " + st->name + ", ... x " + std::to_string(n) + ")";
        }
    return out;
}

TEST(ConflictsOnGeneratedProjects, IndexedCheckAgreesWithTheFullScan)
{
    for (const char* name : {"S", "sample"}) {
        SCOPED_TRACE(name);
        ProjectFileHeader header;
        if (std::string(name) == "S") {
            GenProfile profile;
            ASSERT_TRUE(GenProfileByName(name, &profile));
            ReplaceProject(GenerateProject(profile, 7, &header));
        } else {
            ReplaceProject(GenerateSampleProject(1, &header));
        }
        SetMiscDefaults();
        settings().advancedFlags = 0;
        for (bool tree : {false, true}) {
            ConflictOptions o;
            o.groupTree = tree;
            o.findStudents = true;
            ConflictChecker k;
            k.fill(o);
            std::set<std::tuple<int, int, uint32_t>> got;
            std::map<std::pair<int, int>, std::string> suffixes;
            auto& a = P().scheduleArray;
            for (const ConflictRow& r : k.list().rows()) {
                // These rows come from other passes than the pair check. They must be dropped
                // before the next line, since a reservation row has a tutor id where a lesson
                // index is expected.
                if (r.bits & (CONFLICT_WRONG_DISTRIBUTION | CONFLICT_WEB)) continue;
                int i1 = a[static_cast<size_t>(r.first)].id, i2 = a[static_cast<size_t>(r.second)].id;
                // The student bit is taken off because naivePairs knows nothing of students. Those
                // rows are compared separately, by their suffix text.
                got.insert({i1, i2, r.bits & ~CONFLICT_STUDENTS});
                if (r.bits & CONFLICT_STUDENTS) {
                    // The suffix is the last bracket of the label. Searching from the end keeps
                    // brackets in a course name from being taken for it.
                    size_t open = r.label.rfind(" (");
                    suffixes[{i1, i2}] = r.label.substr(open);
                }
            }
            std::set<std::tuple<int, int, uint32_t>> want;
            for (auto& [i1, i2, bits] : naivePairs(o)) want.insert({i1, i2, bits});
            auto students = naiveStudentRows(o);
            for (auto& [pair, suffix] : students)
                if (!std::any_of(want.begin(), want.end(), [&](auto& t) {
                        return std::get<0>(t) == pair.first && std::get<1>(t) == pair.second;
                    }))
                    want.insert({pair.first, pair.second, 0u});
            // The generated faculty is full of overlaps; the sample project has none.
            if (std::string(name) == "S") {
                EXPECT_GT(want.size(), 5u);
            }
            EXPECT_EQ(got, want);
            EXPECT_EQ(suffixes, students);
        }
    }
    // This test has no fixture and has replaced the global project, so it puts an empty one back
    // for whatever runs next.
    AllocateMemory();
}

TEST_F(ConflictsTest, IndexedCheckFindsExactlyThePairsOfTheFullScan)
{
    std::mt19937 rng(11);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<int> rooms = {r1, r2, b.room("R3")}, tutors = {t1, t2, t3};
    std::vector<int> groups = {gRoot, gA, gB, gC, gX};
    std::vector<Unit> units;
    for (int u = 0; u < 12; ++u) {
        units.push_back(unit("U" + std::to_string(u), {}, {}));
        AddToIntList(&getTurnById(units.back().turn)->tutors, tutors[static_cast<size_t>(pick(3))]);
        AddToIntList(&getTurnPartById(units.back().turnPart)->groups, groups[static_cast<size_t>(pick(5))]);
        // Units 0, 4 and 8 become electives, so the random lessons include elective pairs as well
        // as mixed and ordinary ones, and the sel switch below makes a difference.
        if (u % 4 == 0) getCourseById(units.back().course)->flags |= COURSE_FLAG_SELECTABLE;
        plainHours(units.back().turn);
    }
    for (int l = 0; l < 150; ++l) {
        // The first week is 1-40 and the last at most 11 later, so lessons end by week 51. Three
        // days and starts 0-9 crowd 150 lessons together, which makes overlaps plentiful.
        int from = 1 + pick(40);
        lesson(units[static_cast<size_t>(pick(12))], rooms[static_cast<size_t>(pick(3))], pick(3), pick(10),
               1 + pick(4), from, from + pick(12));
    }
    // Data faults: no duration, a day outside the week, a start past the day.
    lesson(units[0], r1, 1, 3, 0);
    lesson(units[1], r1, 9, 3, 2);
    // This lesson covers slots 95-98 and the next one 94-96 in the same room and day. Their units
    // are no electives, so the full scan reports the pair, and the checker must find it too
    // although the slots are so high.
    lesson(units[2], r1, 1, 95, 4);
    lesson(units[3], r1, 1, 94, 3);
    for (bool tree : {false, true})
        for (bool sel : {false, true}) {
            ConflictOptions o = opts(tree);
            o.selectedAsConflicts = sel;
            ConflictChecker k;
            k.fill(o);
            std::set<std::tuple<int, int, uint32_t>> got;
            for (auto& r : rowsOf(k))
                if (!(std::get<2>(r) & CONFLICT_WRONG_DISTRIBUTION)) got.insert(r);
            auto want = naivePairs(o);
            EXPECT_GT(want.size(), 20u);
            EXPECT_EQ(got, want) << "tree " << tree << " sel " << sel;
        }
}

}  // namespace

namespace {

class ScreenHostTest : public ConflictsTest {
protected:
    // Stands in for the screen: it hands out the options the test sets, counts how often the rows
    // are cleared and notes the size of every list shown.
    struct Host : ConflictsScreenHost {
        ConflictOptions options;
        int clears = 0;
        std::vector<int> shown;
        ConflictOptions readOptions() override { return options; }
        void clearRows() override { ++clears; }
        void showRows(const ConflictList& list) override { shown.push_back(list.count()); }
    };
    // The host is a local variable of the test. Detaching it here covers a test that returns early
    // on a failed ASSERT, which would otherwise leave the module pointing at a destroyed object.
    ~ScreenHostTest() override { SetConflictsScreen(nullptr); }
};

TEST_F(ScreenHostTest, RefreshFillsTheLoadedScreenOnly)
{
    Unit a = unit("A", {t1}, {gA});
    plainHours(a.turn);
    // Two equal lessons share everything and together take four slots against one hour, so a
    // refresh yields one pair and one distribution row.
    lesson(a, r1, 0, 0);
    lesson(a, r1, 0, 0);
    Host host;
    RefreshConflictsTable();
    EXPECT_FALSE(IsConflictsScreenLoaded());
    SetConflictsScreen(&host);
    EXPECT_TRUE(IsConflictsScreenLoaded());
    vt::test::LogCapture log;
    RefreshConflictsTable();
    EXPECT_EQ(host.clears, 1);
    EXPECT_EQ(host.shown, std::vector<int>{2}) << "the pair and the wrong distribution";
    EXPECT_EQ(conflictsChecker().list().count(), 2);
    for (const auto& e : log.entries()) EXPECT_NE(e.kind, LogKind::Debug) << e.message;

    host.options.debugLog = true;
    host.options.findStudents = true;
    vt::test::LogCapture debug;
    RefreshConflictsTable();
    std::vector<std::string> lines;
    for (const auto& e : debug.entries())
        if (e.kind == LogKind::Debug) lines.push_back(e.message);
    // The texts are compared letter by letter, spelling and indentation included, so a changed log
    // message needs the same change here. Two lessons give the counters 0 / 2 and 1 / 2, and the
    // single turn gives 1 / 1.
    const std::vector<std::string> expected = {
        "Starting confilcts table refresh",
        "    Preparation of buffer data started...",
        "    Preparation of student temp data started...",
        "    Preparation of student temp data finished...",
        "    Preparation of buffer data finished...",
        "        Num of checked schedules 0 / 2",
        "        Num of checked schedules 1 / 2",
        "    Check for overlaps finished",
        "    Check 'A' with id " + std::to_string(a.course) + " for wrong distribution (1 / 1)",
        "Finished confilcts table refresh",
    };
    EXPECT_EQ(lines, expected);
    SetConflictsScreen(nullptr);
    RefreshConflictsTable();
    EXPECT_EQ(host.shown.size(), 2u);
}

}  // namespace
