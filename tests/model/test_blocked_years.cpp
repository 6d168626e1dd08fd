/*
 * Checks how blocking a year of study locks the records tied to it. The fixture fills the global
 * project with a few linked records, and each test puts years into the global list of blocked
 * years and asks the editing checks for 1 (open) or 0 (locked). The lock passes from a branch's
 * year to its programme, groups and courses, from courses to lessons, and from lessons to rooms
 * and tutors. Missing records and null pointers count as open.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/blocked_years.h"
#include "model/project.h"
#include "model/records.h"

namespace {

// Programme 1 with branch 10 (year 1) and 20 (year 2); programme 2 with branch 30 (year 3).
// Course 100 is in year 1, course 200 in years 1 and 2. Groups 1 (branch 10), 2 (branch 20).
// Lessons: course 100 in room 5 taught by tutor 7; course 200 in room 6 taught by tutor 8.
class BlockedYears : public ::testing::Test {
protected:
    // The project is replaced before anything is added, since the helpers write into the current
    // one through P().
    void SetUp() override
    {
        ReplaceProject(nullptr);
        ClearIntList(&blockedYears());
        addBranch(10, 1, 1);
        addBranch(20, 1, 2);
        addBranch(30, 2, 3);
        addGroup(1, 10);
        addGroup(2, 20);
        addGroup(3, 999);  // branch missing
        course100 = addCourse(100, {10}, 1001, 7);
        course200 = addCourse(200, {10, 20}, 2001, 8);
        addLesson(1, 100, 1001, 5);
        addLesson(2, 200, 2001, 6);
    }
    void TearDown() override
    {
        // The list of blocked years is cleared separately from the project, so that a year blocked
        // here does not lock records in later tests.
        ClearIntList(&blockedYears());
        ReplaceProject(nullptr);
    }

    static void addBranch(int id, int program, int year)
    {
        Branch b;
        b.id = id;
        b.program_id = program;
        b.year = year;
        P().branchArray.push_back(b);
    }
    static void addGroup(int id, int branch)
    {
        auto g = std::make_unique<Group>();
        g->id = id;
        g->branch_id = branch;
        AddElement(&P().groupMap, id, std::move(g));
    }
    // Builds the chain of course, part, turn and turn part with derived ids: course 100 gets part
    // 101 and turn 102. The raw back pointers stay valid when the owners move into their maps,
    // because only the unique_ptr moves and not the object.
    static Course* addCourse(int id, IntList branches, int turnPartId, int tutorId)
    {
        auto c = std::make_unique<Course>();
        c->id = id;
        c->branches = branches;
        auto part = std::make_unique<CoursePart>();
        part->id = id + 1;
        part->course = c.get();
        auto turn = std::make_unique<Turn>();
        turn->id = id + 2;
        turn->coursePart = part.get();
        AddToIntList(&turn->tutors, tutorId);
        auto tp = std::make_unique<TurnPart>();
        tp->id = turnPartId;
        tp->turn = turn.get();
        AddElement(&turn->turnParts, turnPartId, std::move(tp));
        // Copied first, because the order in which call arguments are evaluated is not fixed and
        // `turn` may already be empty when its id is read.
        const int turnId = turn->id;
        AddElement(&part->turns, turnId, std::move(turn));
        AddElement(&c->courseParts, 1, std::move(part));
        // Taken before the move, after which the project owns the course. The pointer is good only
        // until the project is replaced.
        Course* raw = c.get();
        AddElement(&P().courseMap, id, std::move(c));
        return raw;
    }
    static void addLesson(int id, int course, int turnPart, int room)
    {
        Schedule s;
        s.id = id;
        s.course_id = course;
        s.turn_part_id = turnPart;
        s.room_id = room;
        P().scheduleArray.push_back(s);
    }

    Course* course100 = nullptr;
    Course* course200 = nullptr;
};

}  // namespace

TEST_F(BlockedYears, NothingBlockedMeansEverythingEditable)
{
    // Uses the records of year 2, which the tests below lock, so a check that locks without reason
    // shows up here.
    EXPECT_EQ(IsYearBlocked(2), 0);
    EXPECT_EQ(CanEditBranch(20), 1);
    EXPECT_EQ(IsProgramEditable(1), 1);
    EXPECT_EQ(IsCourseEditable(course200), 1);
    EXPECT_EQ(CanEditGroup(2), 1);
    EXPECT_EQ(IsScheduleEditable(&P().scheduleArray[1]), 1);
    EXPECT_EQ(IsRoomEditable(6), 1);
    EXPECT_EQ(IsTutorEditable(8), 1);
}

TEST_F(BlockedYears, CoursesBranchesProgrammesGroups)
{
    AddToIntList(&blockedYears(), 2);
    EXPECT_EQ(IsYearBlocked(2), 1);
    EXPECT_EQ(IsYearBlocked(1), 0);

    EXPECT_EQ(IsCourseEditable(course200), 0) << "years 1 and 2";
    EXPECT_EQ(IsCourseEditable(course100), 1) << "year 1 only";
    EXPECT_EQ(IsCourseEditable(nullptr), 1);

    EXPECT_EQ(IsBranchEditable(&P().branchArray[1]), 0);
    EXPECT_EQ(IsBranchEditable(&P().branchArray[0]), 1);
    EXPECT_EQ(IsBranchEditable(nullptr), 1);
    EXPECT_EQ(CanEditBranch(20), 0);
    EXPECT_EQ(CanEditBranch(10), 1);
    EXPECT_EQ(CanEditBranch(12345), 1) << "unknown branch";

    // Programme 1 also has branch 10 in the open year 1, so a single blocked branch is enough to
    // lock it.
    EXPECT_EQ(IsProgramEditable(1), 0);
    EXPECT_EQ(IsProgramEditable(2), 1);

    EXPECT_EQ(CanEditGroup(2), 0);
    EXPECT_EQ(CanEditGroup(1), 1);
    EXPECT_EQ(CanEditGroup(3), 1) << "group of a missing branch";
    EXPECT_EQ(CanEditGroup(77), 1) << "missing group";
    EXPECT_EQ(IsGroupEditable(GetElementById(&P().groupMap, 2)), 0);
    EXPECT_EQ(IsGroupEditable(nullptr), 1);

    // A branch id of a course that names no branch does not block it.
    AddToIntList(&course100->branches, 4444);
    // The unknown branch has no year to compare, so only branch 10 counts and its year 1 is open.
    EXPECT_EQ(IsCourseEditable(course100), 1);
}

TEST_F(BlockedYears, LessonsRoomsAndTutorsFollowTheirCourses)
{
    AddToIntList(&blockedYears(), 2);
    EXPECT_EQ(IsScheduleEditable(&P().scheduleArray[0]), 1);
    EXPECT_EQ(IsScheduleEditable(&P().scheduleArray[1]), 0);
    EXPECT_EQ(IsScheduleEditable(nullptr), 1);

    EXPECT_EQ(IsRoomEditable(5), 1) << "only year-1 lessons";
    EXPECT_EQ(IsRoomEditable(6), 0);
    EXPECT_EQ(IsTutorEditable(7), 1);
    EXPECT_EQ(IsTutorEditable(8), 0);

    addLesson(3, 200, 2001, 5);  // one year-2 lesson in room 5
    // Lesson 1 of the open year 1 is still in the room; one locked lesson outweighs it.
    EXPECT_EQ(IsRoomEditable(5), 0);

    // A lesson whose turn part is not in its course names no tutor.
    ClearIntList(&blockedYears());
    AddToIntList(&blockedYears(), 1);
    P().scheduleArray.clear();
    addLesson(4, 100, 9999, 5);
    // Year 1 is now blocked and lesson 4 belongs to it, but tutors are reached through the turn
    // part, and 9999 leads to none. The room is named by the lesson itself and is locked.
    EXPECT_EQ(IsTutorEditable(7), 1);
    EXPECT_EQ(IsRoomEditable(5), 0);
}

TEST_F(BlockedYears, StudentsAndReservations)
{
    AddToIntList(&blockedYears(), 2);
    Student s;
    s.year = 1;
    AddToIntList(&s.groups, 1);
    EXPECT_EQ(IsStudentEditable(&s), 1);
    AddToIntList(&s.groups, 2);
    EXPECT_EQ(IsStudentEditable(&s), 0) << "a group in a year-2 branch";
    Student own;
    own.year = 2;
    // This student has no groups, so the result comes from the year alone.
    EXPECT_EQ(IsStudentEditable(&own), 0) << "its own year";
    EXPECT_EQ(IsStudentEditable(nullptr), 1);

    Reservation r;
    AddToIntList(&r.rooms, 6);
    AddToIntList(&r.tutors, 8);
    // Room 6 and tutor 8 are themselves locked by year 2, as the test above shows, yet only the
    // groups decide for a reservation.
    EXPECT_EQ(IsReservationEditable(&r), 1) << "rooms and tutors do not count";
    AddToIntList(&r.groups, 1);
    EXPECT_EQ(IsReservationEditable(&r), 1);
    AddToIntList(&r.groups, 2);
    EXPECT_EQ(IsReservationEditable(&r), 0);
    EXPECT_EQ(IsReservationEditable(nullptr), 1);
}
