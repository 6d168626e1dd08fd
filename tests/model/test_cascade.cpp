/*
 * Deletes records of a small prepared faculty through the cascade functions and checks what goes
 * with them, what stays, and which fields fall back to a neutral value. Records are looked up
 * again by id in the global project P() after a delete, since the record itself may be gone. The
 * cascade tests pair exact expectations with a scan of the whole project for dangling references,
 * which covers places a test does not name. Two tests outside the fixture check the scan itself
 * and the clearing functions.
 */
#include <gtest/gtest.h>

#include "model/model.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

using vt::test::checkNoDanglingReferences;

namespace {

// googletest builds a new fixture object for each test. Members are constructed in declaration
// order, which puts the data folder and the log capture in place before SetUp builds the faculty.
class CascadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f = vt::test::buildSmallFaculty();
        // A sound start lets a later failure of the scan be blamed on the delete under test. A
        // fatal failure here makes googletest skip the test body.
        ASSERT_TRUE(checkNoDanglingReferences(P()));
    }
    int lessonCount() const { return static_cast<int>(P().scheduleArray.size()); }
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    vt::test::SmallFaculty f;
};

TEST_F(CascadeTest, RoomDeletionPurgesLessonsTurnsTutorsAndReservations)
{
    ASSERT_EQ(0, CascadeDeleteRoom(f.r1));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    EXPECT_EQ(nullptr, getRoomById(f.r1));
    EXPECT_EQ(1, lessonCount());  // l1 and l3 were in R1
    // The capture has been running since before SetUp, so a count of 2 also requires that building
    // the faculty logs nothing at this level. It matches the two lessons lost out of three.
    EXPECT_EQ(2, log.count(LOG_INFO));
    EXPECT_TRUE(log.contains("Reason: When removing room"));
    EXPECT_EQ(0, getTurnById(f.c1Turn)->room_id);
    EXPECT_EQ(0, getTutorById(f.t1)->default_room);
    // The reservation of R1 alone is gone and queued for the database.
    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, f.resRoom));
    EXPECT_EQ(std::vector<int>{f.resRoom}, P().deletedReservationIds);
    // A second delete of the same id finds no record and reports -1, where a completed one returns
    // 0.
    EXPECT_EQ(-1, CascadeDeleteRoom(f.r1));
}

TEST_F(CascadeTest, ReusedRoomIdInheritsNothing)
{
    // Reuse happens only if r2 has the largest id, because the next id is largest + 1. Deleting a
    // lower room would leave the maximum unchanged and the test would prove nothing.
    ASSERT_EQ(f.r2, getNextRoomId(P().roomArray) - 1);
    ASSERT_EQ(0, CascadeDeleteRoom(f.r2));
    Room* again = addRoom(P().roomArray);
    ASSERT_EQ(f.r2, again->id);  // largest + 1 hands the id out again
    // Once the id is in use again, a leftover reference to r2 would resolve to the new room and
    // the scan could not see it. Turns, lessons and reservations are therefore checked directly.
    EXPECT_EQ(0, getTurnById(f.c2Turn)->room_id);
    for (const Schedule& s : P().scheduleArray) EXPECT_NE(f.r2, s.room_id);
    for (const Reservation* r : P().reservationMap) EXPECT_FALSE(IntListContains(&r->rooms, f.r2));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
}

TEST_F(CascadeTest, TutorDeletionPurgesTurnsSupervisorsAndReservations)
{
    AddToIntList(&getCoursePartById(f.c1Lec)->possible_tutors, f.t2);
    AddToIntList(&getCoursePartById(f.c1Lec)->possible_tutors, f.t2);  // a repeat from outside input
    ASSERT_EQ(0, CascadeDeleteTutor(f.t2));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    // A missing supervisor is -1, unlike a missing room, which is 0.
    EXPECT_EQ(-1, getCoursePartById(f.c1Lec)->exam_supervisor);
    EXPECT_EQ((IntList{f.t1}), getTurnById(f.c1Turn)->tutors);
    // c2Turn is kept with an empty tutor list. Unlike the loss of a room, the loss of a tutor
    // costs no lesson.
    EXPECT_TRUE(getTurnById(f.c2Turn)->tutors.data.empty());
    // The reservation owned by t2 and naming nothing else went with it.
    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, f.resOwned));
    EXPECT_NE(nullptr, GetReservationById(&P().reservationMap, f.resRoom));
    EXPECT_EQ(3, lessonCount());
}

TEST_F(CascadeTest, GroupDeletionPurgesTurnPartsStudentsReservationsAndSubgroups)
{
    // gA is the only group of c1tpA: its lesson l1 goes.
    ASSERT_EQ(0, CascadeDeleteGroup(f.gA));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    EXPECT_EQ(nullptr, GetScheduleById(f.l1));
    EXPECT_TRUE(log.contains("Reason: When removing group from turn part", LOG_INFO));
    EXPECT_NE(nullptr, getTurnPartById(f.c1tpA));  // the turn part stays
    EXPECT_TRUE(getStudentById(f.s1)->groups.data.empty());
    // resTutorGroup still names tutor t1, so it stays without the group.
    Reservation* r = GetReservationById(&P().reservationMap, f.resTutorGroup);
    ASSERT_NE(nullptr, r);
    EXPECT_TRUE(r->groups.data.empty());

    // A group with subgroups: they become roots.
    ASSERT_EQ(0, CascadeDeleteGroup(f.gRoot));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    // gB survives its parent: parent_id 0 marks a root. The next check masks out a single bit, so
    // other tree flags do not matter.
    EXPECT_EQ(0, GetGroupById(f.gB)->parent_id);
    EXPECT_EQ(0u, GetGroupById(f.gB)->tree_flags & GROUP_TREE_HAS_CHILDREN);
    EXPECT_EQ(nullptr, GetScheduleById(f.l3));  // c2tp had only the root
}

TEST_F(CascadeTest, ReusedGroupIdInheritsNoStudents)
{
    int last = f.gC;
    ASSERT_EQ(last + 1, GetNextGroupId(&P().groupMap));
    ASSERT_EQ(0, CascadeDeleteGroup(last));
    Group* g = AddGroup(&P().groupMap);
    ASSERT_EQ(last, g->id);
    EXPECT_FALSE(IntListContains(&getStudentById(f.s2)->groups, last));
    for (const Reservation* r : P().reservationMap) EXPECT_FALSE(IntListContains(&r->groups, last));
    EXPECT_FALSE(IntListContains(&getTurnPartById(f.c1tpB)->groups, last));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
}

TEST_F(CascadeTest, BranchDeletionDropsCoursesLeftWithoutBranch)
{
    ASSERT_EQ(0, CascadeDeleteBranch(f.br1));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    EXPECT_EQ(nullptr, getCourseById(f.c1));  // its only branch
    ASSERT_NE(nullptr, getCourseById(f.c2));
    EXPECT_EQ((IntList{f.br2}), getCourseById(f.c2)->branches);
    EXPECT_TRUE(log.contains("When deleting program's branches"));
    EXPECT_EQ(nullptr, GetGroupById(f.gRoot));  // groups of the branch went
    EXPECT_EQ(0, lessonCount());                // c2's lesson was for the deleted root group
    // Enrolments in the deleted course are gone.
    EXPECT_EQ((IntList{f.c2}), getStudentById(f.s1)->courses);
    // courses and courseTypes run in parallel: entry i of one describes entry i of the other, so a
    // removal has to take the same index from both. Here {c1, c2} becomes {c2}, and -1 marks
    // enrolment in the whole course.
    EXPECT_EQ((IntList{-1}), getStudentById(f.s1)->courseTypes);
    EXPECT_EQ(-1, CascadeDeleteBranch(f.br1));
}

TEST_F(CascadeTest, ProgramDeletionRemovesEveryBranchAndItsCourses)
{
    ASSERT_EQ(0, CascadeDeleteProgram(f.prog));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    EXPECT_TRUE(P().branchArray.empty());
    EXPECT_TRUE(P().programArray.empty());
    EXPECT_TRUE(P().courseMap.empty());
    EXPECT_TRUE(P().scheduleArray.empty());
    EXPECT_TRUE(log.contains("SCHEDULE DELETED from course Mechanics"));
}

TEST_F(CascadeTest, ProgramExampleDeletesSingleBranchCourseThenTheShared)
{
    // A program with B1 and B2; C1 only in B1, C2 in both.
    vt::test::ModelBuilder b;
    int lec = b.execType("Lecture");
    int prog = b.program("Chem");
    int b1 = b.branch(prog, "B1"), b2 = b.branch(prog, "B2", 2);
    int room = b.room("R");
    // The -1 gives the group no branch, so the lessons below can only go by way of their courses.
    int g = b.group("G", -1);
    int c1 = b.course("C1", {b1}), c2 = b.course("C2", {b1, b2});
    int tp1 = b.turnPart(b.turn(b.coursePart(c1, lec)), {g});
    int tp2 = b.turnPart(b.turn(b.coursePart(c2, lec)), {g});
    b.lesson(c1, tp1, room, 0, 0);
    b.lesson(c2, tp2, room, 1, 0);
    b.lesson(c2, tp2, room, 2, 0);
    ASSERT_EQ(0, CascadeDeleteProgram(prog));
    EXPECT_TRUE(P().courseMap.empty());
    EXPECT_TRUE(P().scheduleArray.empty());
    int logged = 0;
    // One lesson of C1 and two of C2 give 1 + 2 = 3 entries with this reason. C2 is met in both
    // branches, but its lessons must be reported once.
    for (const auto& e : log.entries())
        if (e.message.find("Reason: When deleting program's branches") != std::string::npos) ++logged;
    EXPECT_EQ(3, logged);
    EXPECT_NE(nullptr, GetGroupById(g));  // a group of no branch stays
    EXPECT_TRUE(checkNoDanglingReferences(P()));
}

TEST_F(CascadeTest, CourseTreeCascadesDeleteLessonsAndEnrolments)
{
    ASSERT_EQ(0, CascadeDeleteTurnPart(f.c1tpA));
    EXPECT_EQ(nullptr, GetScheduleById(f.l1));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    ASSERT_EQ(0, CascadeDeleteTurn(f.c1Turn));
    EXPECT_EQ(nullptr, GetScheduleById(f.l2));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    ASSERT_EQ(0, CascadeDeleteCoursePart(f.c2Lec));
    EXPECT_EQ(nullptr, GetScheduleById(f.l3));
    // Enrolment in c2 as a whole course stays, the lecture enrolment goes.
    EXPECT_EQ((IntList{f.c1, f.c2}), getStudentById(f.s1)->courses);
    // s2 was enrolled in c2 only for the lecture, so this list ends up empty, while s1's
    // whole-course entry lasts until the course itself is deleted below.
    EXPECT_TRUE(getStudentById(f.s2)->courses.data.empty());
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    ASSERT_EQ(0, CascadeDeleteCourse(f.c2));
    EXPECT_EQ((IntList{f.c1}), getStudentById(f.s1)->courses);
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    EXPECT_EQ(-1, CascadeDeleteCourse(f.c2));
    EXPECT_EQ(-1, CascadeDeleteTurnPart(f.c1tpA));
}

TEST_F(CascadeTest, CityBuildingPropertyAndTypeCascades)
{
    ASSERT_EQ(0, CascadeDeleteBuilding(f.bld2));
    // Distances are kept with the other building as well, so deleting bld2 has to clean bld1's map
    // too.
    EXPECT_FALSE(MapContainsId(&GetBuildingById(&P().buildingMap, f.bld1)->distances, f.bld2));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    ASSERT_EQ(0, CascadeDeleteCity(f.city1));
    EXPECT_EQ(nullptr, GetBuildingById(&P().buildingMap, f.bld1));
    EXPECT_EQ(0, getRoomById(f.r1)->building_id);
    EXPECT_EQ(0, getRoomById(f.r1)->city_id);
    EXPECT_TRUE(GetCityById(&P().cityMap, f.city2)->distances.empty());
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    ASSERT_EQ(0, CascadeDeleteRoomProperty(f.projector));
    EXPECT_TRUE(getRoomById(f.r1)->room_properties.data.empty());
    EXPECT_TRUE(getCoursePartById(f.c1Lec)->prerequisites.data.empty());
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    ASSERT_EQ(0, CascadeDeleteExecutionType(f.lecture));
    EXPECT_TRUE(P().scheduleArray.empty());
    // The course remains without parts: deleting the type takes its course parts and their
    // lessons, not the course that held them.
    EXPECT_TRUE(getCourseById(f.c1)->courseParts.empty());
    EXPECT_TRUE(checkNoDanglingReferences(P()));
}

TEST_F(CascadeTest, ReservationAndStudentDeletes)
{
    ASSERT_EQ(0, CascadeDeleteReservation(f.resTutorGroup));
    EXPECT_EQ(std::vector<int>{f.resTutorGroup}, P().deletedReservationIds);
    EXPECT_EQ(-1, CascadeDeleteReservation(f.resTutorGroup));
    ASSERT_EQ(0, CascadeDeleteStudent(f.s1));
    EXPECT_EQ(nullptr, getStudentById(f.s1));
    EXPECT_EQ(-1, CascadeDeleteStudent(f.s1));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
}

// The cascade tests lean on the scan, so a kind of reference it overlooked would let them pass
// unnoticed. Here the arrays are emptied directly, bypassing the cascades, which leaves known
// dangling ids for it to find.
TEST(InvariantCheckTest, ReportsEveryKindOfDanglingReference)
{
    vt::test::ScopedDataFolder data;
    vt::test::buildSmallFaculty();
    Project& p = P();
    p.roomArray.clear();
    p.tutorArray.clear();
    auto problems = vt::test::findDanglingReferences(p);
    // turns' rooms and tutors, lessons' rooms, tutors' default rooms,
    // reservations, supervisors all show up.
    auto has = [&](const std::string& s) {
        for (const auto& x : problems)
            if (x.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("room ->"));
    EXPECT_TRUE(has("tutor ->"));
    EXPECT_TRUE(has("exam supervisor"));
    EXPECT_TRUE(has("reservation"));
    EXPECT_TRUE(has("lesson"));
}

}  // namespace

namespace {

TEST(ClearTest, ClearCoursesLeavesNoEnrolmentAndFreeMemoryEmptiesAll)
{
    vt::test::ScopedDataFolder data;
    auto f = vt::test::buildSmallFaculty();
    P().scheduleArray.clear();  // lessons go with a load as well
    ClearCourses();
    EXPECT_TRUE(P().courseMap.empty());
    for (const Student& s : P().studentArray) {
        EXPECT_TRUE(s.courses.data.empty());
        EXPECT_TRUE(s.courseTypes.data.empty());
    }
    // The lookup by id must fail as well; an empty courseMap alone would not show that.
    EXPECT_EQ(nullptr, getTurnPartById(f.c1tpA));
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    FreeMemory();
    EXPECT_TRUE(P().roomArray.empty());
    EXPECT_TRUE(P().groupMap.empty());
}

}  // namespace
