/*
 * Checks how new records get their ids, what happens when a store is full and how records are
 * found by an old id. Two schemes stand side by side: some stores take the largest id present plus
 * one, so a deleted largest id comes back, while courses and the records inside them draw on
 * counters that do not step back. Refusals and failed lookups are checked twice, by return value
 * and by log line.
 */
#include <gtest/gtest.h>

#include "model/model.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

class IdentityTest : public ::testing::Test {
protected:
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    vt::test::ModelBuilder b;
};

TEST_F(IdentityTest, ArrayStoresTakeLargestPlusOneAndReuseDeletedLargest)
{
    RoomArray& rooms = P().roomArray;
    // Ids are written straight into the records to leave a gap. The next id follows the largest, 8
    // + 1 = 9; the gap between 3 and 8 is not filled.
    addRoom(rooms)->id = 3;
    addRoom(rooms)->id = 8;
    Room* r = addRoom(rooms);
    EXPECT_EQ(9, r->id);
    ASSERT_EQ(0, deleteRoom(rooms, 9));
    EXPECT_EQ(9, addRoom(rooms)->id);
    EXPECT_EQ(1, addProgram(P().programArray)->id);
    EXPECT_EQ(1, addBranch(P().branchArray)->id);
    EXPECT_EQ(1, addTutor(P().tutorArray)->id);
    EXPECT_EQ(1, addStudent(P().studentArray)->id);
    EXPECT_EQ(1, getNewSchedule(P().scheduleArray)->id);
}

// Unlike the array stores, neither deleting the newest course nor clearing the map sets the
// counter back, so an id held elsewhere cannot come to mean a new course.
TEST_F(IdentityTest, CourseIdsComeFromTheMapCounterAndNeverComeBack)
{
    int a = addCourse()->id;
    int c = addCourse()->id;
    EXPECT_EQ(a + 1, c);
    ASSERT_EQ(0, deleteCourseById(c));
    EXPECT_EQ(c + 1, addCourse()->id);
    ClearCourses();
    EXPECT_TRUE(P().courseMap.empty());
    EXPECT_EQ(c + 2, addCourse()->id);  // ids handed out before the clear stay used
}

TEST_F(IdentityTest, DuplicateIdOnInsertIsReplacedAndWrittenIntoTheRecord)
{
    int g1 = b.group("A", -1);
    auto dup = NewGroup(g1, "B", -1);
    // The record is moved into the map, so the returned pointer is the way to learn its final id.
    // The group already stored under g1 keeps both its id and its name.
    Group* stored = InsertGroup(&P().groupMap, std::move(dup));
    EXPECT_NE(g1, stored->id);
    EXPECT_EQ(stored, GetGroupById(stored->id));
    EXPECT_EQ("A", GetGroupById(g1)->name);
    EXPECT_TRUE(log.contains("ID for element already exist", LOG_WARNING));
}

TEST_F(IdentityTest, GroupIdsAreLargestPresentPlusOne)
{
    // An empty map starts at 1.
    EXPECT_EQ(1, GetNextGroupId(&P().groupMap));
    b.group("A", -1);
    int g = b.group("B", -1);
    EXPECT_EQ(g + 1, AddGroup(&P().groupMap)->id);
    ASSERT_EQ(0, DeleteGroup(g + 1));
    EXPECT_EQ(g + 1, GetNextGroupId(&P().groupMap));
}

TEST_F(IdentityTest, InnerTreeIdsAreGlobalAndNeverHandedOutTwice)
{
    int lec = b.execType("L"), tut = b.execType("T");
    int c1 = b.course("C1", {1}), c2 = b.course("C2", {1});
    int p1 = b.coursePart(c1, lec), p2 = b.coursePart(c2, tut);
    EXPECT_NE(p1, p2);
    int t1 = b.turn(p1), t2 = b.turn(p2);
    // The two turns belong to different courses, yet their ids follow each other, because
    // numbering does not restart per course.
    EXPECT_EQ(t1 + 1, t2);
    int tp1 = b.turnPart(t1, {}), tp2 = b.turnPart(t2, {});
    EXPECT_EQ(tp1 + 1, tp2);
    // Two ids handed out before either is inserted differ.
    int n1 = getNextTurnPartId(), n2 = getNextTurnPartId();
    EXPECT_NE(n1, n2);
    EXPECT_GT(n1, tp2);
}

// The fixture gives each store an empty start, so exactly the limit's number of additions succeeds
// and the next is refused. ASSERT ends the test if an addition fails early, before the refusal is
// checked.
TEST_F(IdentityTest, CapacityRefusalsAreNullAndLogged)
{
    struct Case {
        const char* what;
        int limit;
        std::function<bool()> add;
    };
    std::vector<Case> cases = {
        {"Program", MAX_PROGRAMS, [] { return addProgram(P().programArray) != nullptr; }},
        {"Branch", MAX_BRANCHES, [] { return addBranch(P().branchArray) != nullptr; }},
        {"Room", MAX_ROOMS, [] { return addRoom(P().roomArray) != nullptr; }},
        {"Tutor", MAX_TUTORS, [] { return addTutor(P().tutorArray) != nullptr; }},
        {"Student", MAX_STUDENTS, [] { return addStudent(P().studentArray) != nullptr; }},
        {"Lesson", MAX_SCHEDULES, [] { return getNewSchedule(P().scheduleArray) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.limit; ++i) ASSERT_TRUE(c.add());
        EXPECT_FALSE(c.add());
        EXPECT_TRUE(log.contains(std::string(c.what) + " store is full", LOG_MAJOR));
    }
    // The refused addition must not have grown the store.
    EXPECT_EQ(MAX_SCHEDULES, static_cast<int>(P().scheduleArray.size()));
    // This variant returns an id instead of a pointer, so its refusal is -1.
    EXPECT_EQ(-1, addSchedule(P().scheduleArray));
    // A full program store refuses a new name too.
    EXPECT_EQ(nullptr, getProgramByName("new one", P().programArray));
    EXPECT_EQ(nullptr, provideBranchByNameAndProgramId("x", 1, 1, P().branchArray));
    // Starts at 5 to prove that the refusal writes 0 into it.
    int created = 5;
    EXPECT_EQ(nullptr, getTutorByName("New", "Person", &created));
    EXPECT_EQ(0, created);
}

TEST_F(IdentityTest, MaxMergeIdAndOldIdLookups)
{
    int lec = b.execType("L");
    int c = b.course("C", {1});
    int t = b.turn(b.coursePart(c, lec));
    getTurnPartById(b.turnPart(t, {}))->merge_id = 2;
    getTurnPartById(b.turnPart(t, {}))->merge_id = 2;
    getRoomById(b.room("R"))->merge_id = 1;
    // The value 2 was set on the turn parts alone, but the turn and the course are expected to
    // carry it as well once this call is done. The room's 1 is lower and does not count.
    EXPECT_EQ(2, GetMaxMergeId());
    EXPECT_EQ(2, getCourseById(c)->merge_id);
    EXPECT_EQ(2, getTurnById(t)->merge_id);

    // The first room of an empty store has id 1.
    Room* r = getRoomById(1);
    r->old_id = 77;
    EXPECT_EQ(r->id, getRoomIdByOldId(77));
    struct Miss {
        std::function<int()> call;
        const char* line;
    };
    // Each lookup has its own wording in the log. The last entry gives just a fragment, which is
    // enough because the log is searched for text within its messages.
    std::vector<Miss> misses = {
        {[] { return getRoomIdByOldId(5); }, "Room with oldId = 5 does not exist!"},
        {[] { return getTutorIdByOldId(5); }, "Tutor with oldId = 5 does not exist!"},
        {[] { return getCourseIdByOldId(5); }, "Course with oldId = 5 does not exist!"},
        {[] { return GetGroupIdByOldId(5); }, "group with oldId = 5 does not exist!"},
        {[] { return getBranchIdByOldId(5); }, "[ERROR] Branch with oldId = 5 does not exist!"},
        {[] { return getProgramIdByOldId(5, P().programArray); }, "Program with oldId = 5 does not exist!"},
        {[] { return getIdFromOldId(&P().roomPropertyList, 5); }, "Property with oldId = 5 does not exist"},
        {[c] { return getTurnPartIdByCourseAndOldId(c, 5); }, "oldId = 5"},
    };
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.line);
        EXPECT_EQ(-1, m.call());
        EXPECT_TRUE(log.contains(m.line, LOG_MAJOR));
    }
    resetCourseOldIds();
    // -1 stands for no old id, the same value that the failed lookups return.
    EXPECT_EQ(-1, getTurnById(t)->old_id);
}

}  // namespace
