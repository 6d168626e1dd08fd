// Freshly generated timetables on small projects: everything that can be
// placed is, and the conflict check with its default switches finds nothing.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/conflicts.h"
#include "engine/generator.h"
#include "model/blocked_years.h"
#include "model/durations.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/hours.h"
#include "model/services.h"
#include "project/projectio.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

using vt::test::ModelBuilder;

namespace {

// Builds small projects in the global project data, runs the generator on them and checks the
// timetable that comes out. The fixture sets up one programme, one branch and eight rooms; its
// helpers add groups and single-turn courses to these. A test then calls the generator, looks at
// the status and the number of unplaced sources, and asks the conflict checker for rows, expecting
// none. Project, settings and blocked years are global, so tests that loop over several cases must
// empty what the previous case left before building the next.
class Generated : public ::testing::Test {
public:
    void SetUp() override
    {
        // Defaults come first so that the small iteration counts below are not overwritten by
        // them.
        SetMiscDefaults();
        settings().generatorIterations = 2;
        settings().iterationsProf = 4;
        settings().iterationsGrp = 4;
        blockedYears().data.clear();
        RequestAbort(false);
        NeedToBeSaved(0);
        lecture = m.execType("Lecture");
        prog = m.program("P", 1);
        branch = m.branch(prog, "P-1", 1);
        for (int i = 0; i < 8; ++i) rooms.push_back(m.room("R" + std::to_string(i), 40));
        // The seed is fixed rather than varied, so a failing timetable can be looked at again.
        opt.seed = 1;
        opt.checkMode = true;
        opt.showMessage = false;
        // Nothing here creates none.txt in the data folder, so the runs have no priorities file to
        // read.
        opt.prioritiesPath = data.file("none.txt");
    }
    void TearDown() override
    {
        blockedYears().data.clear();
        RequestAbort(false);
    }

    // A parent of 0 makes a top group; cls is the division that separates groups under the same
    // parent. The size of 20 is half the 40 given to each room, so even a course joining two
    // groups comes to no more than 40.
    int group(const std::string& name, int parent = 0, int cls = 0)
    {
        int g = m.group(name, branch, parent, cls);
        GetGroupById(g)->size = 20;
        return g;
    }
    // A course of its own tutor for the groups, `hours` in weeks 1 to `weeks`.
    int course(const std::string& name, std::initializer_list<int> groups, const char* hours = "2", int weeks = 1)
    {
        int c = m.course(name, {branch});
        int t = m.turn(m.coursePart(c, lecture), {m.tutor(name, "Tutor")});
        m.turnPart(t, groups);
        insertDurationForPeriod(&getTurnById(t)->durations, 1, weeks, hours);
        getTurnById(t)->fromWeek = 1;
        getTurnById(t)->toWeek = weeks;
        return c;
    }
    // Only the fixture's own programme and year 1 are chosen; lessons of other programmes are not
    // up for generation.
    GenRunResult generate()
    {
        IntList programs{prog}, years{1};
        return StartGenerating(&years, &programs, 0, opt);
    }
    // The rows of the conflicts screen with its switches as they are at first.
    std::vector<std::string> conflictRows()
    {
        ConflictOptions o;
        o.groupTree = ProjectHasGroupTree();
        ConflictChecker k;
        k.fill(o);
        std::vector<std::string> rows;
        // Rows become text so that a failed comparison with an empty vector prints which conflicts
        // were found.
        for (const ConflictRow& r : k.list().rows()) rows.push_back(r.label + " | " + r.time + " | " + r.type);
        return rows;
    }

    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    ModelBuilder m;
    int lecture = 0, prog = 0, branch = 0;
    std::vector<int> rooms;
    GenRunOptions opt;
};

}  // namespace

// Each tree holds groups of different divisions whose leaves overlap; one
// lesson per leaf, each of its own tutor.
TEST_F(Generated, GroupsOfOtherDivisionsAboveAreNeverPlacedTogether)
{
    struct Tree {
        const char* name;
        std::function<std::vector<int>(Generated&)> leaves;
    };
    const Tree trees[] = {
        {"cousin",
         [](Generated& t) {
             // X is in division 2 and A in division 1 under Root, so X1 and A may share students
             // although they sit at different depths. Y gets no lesson and only completes the
             // division.
             int root = t.group("Root");
             int x = t.group("X", root, 2);
             t.group("Y", root, 2);
             return std::vector<int>{t.group("A", root, 1), t.group("B", root, 1), t.group("X1", x, 3),
                                     t.group("X2", x, 3)};
         }},
        {"nephew",
         [](Generated& t) {
             // A1 and B both carry division 2, but under different parents. What counts is the
             // level where their paths part: A is in 1 and B in 2 there, so they overlap.
             int root = t.group("Root");
             int a = t.group("A", root, 1);
             return std::vector<int>{t.group("A1", a, 2), t.group("A2", a, 2), t.group("B", root, 2)};
         }},
        {"grandchild",
         [](Generated& t) {
             // Here the overlap lies at the bottom: A11 and A12 are in divisions 1 and 2 under A1,
             // while their ancestors and B are all in division 1.
             int root = t.group("Root");
             int a = t.group("A", root, 1);
             int a1 = t.group("A1", a, 1);
             return std::vector<int>{t.group("A11", a1, 1), t.group("A12", a1, 2), t.group("B", root, 1)};
         }},
        {"uncle",
         [](Generated& t) {
             // The leaves lie at unequal depths, A1 two levels below Root and B11 three, and their
             // paths part at A and B, which differ in division.
             int root = t.group("Root");
             int a = t.group("A", root, 1);
             int b = t.group("B", root, 2);
             int b1 = t.group("B1", b, 3);
             return std::vector<int>{t.group("A1", a, 2), t.group("B11", b1, 4)};
         }},
    };
    for (const Tree& tree : trees) {
        SCOPED_TRACE(tree.name);
        // Called by hand to reset the global state between trees. Courses, groups and lessons are
        // then emptied as well, while the programme, branch, lecture type and rooms stay because
        // the helpers still use their ids.
        TearDown();
        P().courseMap.ids.clear();
        P().courseMap.items.clear();
        P().groupMap.ids.clear();
        P().groupMap.items.clear();
        P().scheduleArray.clear();
        std::vector<int> leaves = tree.leaves(*this);
        for (size_t i = 0; i < leaves.size(); ++i) course("C" + std::to_string(i), {leaves[i]});
        GenRunResult r = generate();
        ASSERT_EQ(0, r.status) << r.message;
        EXPECT_EQ(0, r.unsolved);
        EXPECT_EQ(leaves.size(), P().scheduleArray.size());
        EXPECT_EQ(std::vector<std::string>{}, conflictRows());
        EXPECT_EQ(0, r.checkMismatches);
    }
}

// Lessons of the generated week 1, by course id.
static std::map<int, const Schedule*> lessonsByCourse()
{
    // The pointers lead into scheduleArray, so the map must not outlive a change to it. A course
    // with several lessons keeps just the last one, which is enough where each course has one.
    std::map<int, const Schedule*> out;
    for (const Schedule& l : P().scheduleArray) out[l.course_id] = &l;
    return out;
}

TEST_F(Generated, AGroupsOwnDailyHoursAreKept)
{
    int g = group("G");
    GetGroupById(g)->misc_flags = "02";  // two hours a day
    // Two courses of 2 hours make 4 for the same group, above its limit of 2 a day, so they must
    // fall on different days.
    int c1 = course("C1", {g}), c2 = course("C2", {g});
    GenRunResult r = generate();
    ASSERT_EQ(0, r.status) << r.message;
    EXPECT_EQ(0, r.unsolved);
    auto lessons = lessonsByCourse();
    // Stops the test before the lookups below, where operator[] would give a null pointer for a
    // course without a lesson.
    ASSERT_EQ(2u, lessons.size());
    EXPECT_NE(lessons[c1]->day, lessons[c2]->day);
    EXPECT_EQ(std::vector<std::string>{}, conflictRows());
}

TEST_F(Generated, KeptLessonsOfProgrammesNotChosenBlockTheirGroupsWithOverlappingProgrammes)
{
    settings().advancedFlags |= ADV_GENERATE_OVERLAP_PROGRAMS;
    int other = m.program("Other", 1);
    int otherBranch = m.branch(other, "O-1", 1);
    int mine = group("Mine");
    int theirs = m.group("Theirs", otherBranch);
    GetGroupById(theirs)->size = 20;
    // a lesson of the other programme stays; the joint course is generated
    int kept = m.course("Kept", {otherBranch});
    // Built step by step because course() would attach it to the fixture's branch.
    int keptTurn = m.turn(m.coursePart(kept, lecture), {m.tutor("Kept", "Tutor")});
    int keptPart = m.turnPart(keptTurn, {theirs});
    insertDurationForPeriod(&getTurnById(keptTurn)->durations, 1, 1, "2");
    m.lesson(kept, keptPart, rooms[0], 0, 2, 4, 1, 1);
    // Theirs attends both Kept and Joint, so Joint has to avoid the time of a lesson that this run
    // does not place itself.
    course("Joint", {mine, theirs});
    GenRunResult r = generate();
    ASSERT_EQ(0, r.status) << r.message;
    EXPECT_EQ(0, r.unsolved);
    // One lesson is the kept one, the other the generated joint one.
    EXPECT_EQ(2u, P().scheduleArray.size());
    EXPECT_EQ(std::vector<std::string>{}, conflictRows());
}

// Turn parts whose lessons do not give a week its hours ("" when none).
static std::string missingHours()
{
    std::string missing;
    for (const Course* c : P().courseMap)
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns)
                for (const TurnPart* tp : t->turnParts)
                    for (int w = 1; w <= 52; ++w) {
                        // The week's hours are doubled before the cut to int, so a half hour
                        // survives: 1.5 becomes 3. The hours belong to the turn, yet each of its
                        // turn parts must receive them in full.
                        const int want = HrsToSchedule(static_cast<int>(2 * parseDurationStringForWeek(&t->durations, w)),
                                                       t->no_pauses);
                        int got = 0;
                        // Adds up every lesson covering the week, so hours split over several
                        // lessons count together.
                        for (const Schedule& l : P().scheduleArray)
                            if (l.turn_part_id == tp->id && l.fromWeek <= w && w <= l.toWeek) got += l.duration;
                        // Too many hours are reported as well as too few.
                        if (got != want)
                            missing += c->name + " turn part " + std::to_string(tp->id) + " week " + std::to_string(w) +
                                       ": " + std::to_string(got) + " of " + std::to_string(want) + "\n";
                    }
    return missing;
}

// The shipped samples hold a complete timetable without conflicts, and a
// newcomer's first generation (every programme and year) is as good.
TEST_F(Generated, ShippedSamplesAreCompleteAndGenerateCompletely)
{
    for (const char* name : {"sample_uni_lng1.xml", "sample_uni_lng2.xml"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(0, LoadFile(std::string(VT_RESOURCE_DIR) + "/samples/" + name, true));
        ASSERT_FALSE(P().scheduleArray.empty());
        // The timetable is checked as loaded, before the generation below changes it.
        EXPECT_EQ("", missingHours());
        EXPECT_EQ(std::vector<std::string>{}, conflictRows());
        IntList programs, years;
        // The programme list comes from the loaded sample; generate() would pass the id of the
        // fixture's programme instead.
        for (const Program& p : P().programArray) AddToIntList(&programs, p.id);
        for (int y = 1; y <= 3; ++y) AddToIntList(&years, y);
        GenRunResult r = StartGenerating(&years, &programs, 0, opt);
        ASSERT_EQ(0, r.status) << r.message;
        EXPECT_EQ(0, r.unsolved);
        EXPECT_EQ("", missingHours());
        EXPECT_EQ(std::vector<std::string>{}, conflictRows());
        EXPECT_EQ(0, r.checkMismatches);
    }
}

// Data that make a rule impossible: the run ends, places what it can and
// counts the rest as unplaced; nothing is double-booked.
TEST_F(Generated, ImpossibleRulesLeaveSourcesUnplacedAndTheRunEnds)
{
    struct Case {
        const char* name;
        std::function<void(Generated&, int turn)> spoil;  // of the second course's turn
        // Out of two sources, one per course.
        int unplaced;
    };
    const Case cases[] = {
        {"group limit of 0 hours",
         [](Generated&, int turn) {
             settings().maxGrpHrs = 0;
             // Both courses share this group, so spoiling it through the second course's turn
             // blocks the first too: 2 unplaced.
             GetGroupById(getTurnById(turn)->turnParts.at(0)->groups[0])->misc_flags = "00";
         },
         2},
        {"preferred room that does not exist", [](Generated&, int turn) { getTurnById(turn)->room_id = 99999; }, 0},
        {"anchor to a missing source",
         [](Generated&, int turn) {
             // The anchor sits on the second course's turn alone, so the first is still placed and
             // 1 stays out.
             Turn* t = getTurnById(turn);
             t->anchors[0] = Anchor{4242, 0, 1, 0};
             t->numOfAnchors = 1;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the zero group limit of the first case from reaching the later ones. Groups are
        // not emptied, but each case makes a new G with its own flags.
        SetMiscDefaults();
        P().courseMap.ids.clear();
        P().courseMap.items.clear();
        P().scheduleArray.clear();
        int g = group("G");
        course("C1", {g});
        int c2 = course("C2", {g});
        c.spoil(*this, getCourseById(c2)->courseParts.at(0)->turns.at(0)->id);
        GenRunResult r = generate();
        ASSERT_EQ(0, r.status) << r.message;
        EXPECT_EQ(c.unplaced, r.unsolved);
        // With 2, 0 and 1 unplaced, 0, 2 and 1 lessons must remain.
        EXPECT_EQ(static_cast<size_t>(2 - c.unplaced), P().scheduleArray.size());
        EXPECT_EQ(std::vector<std::string>{}, conflictRows());
    }
}
