/*
 * Checks the course tree (course, course part, turn, turn part) and the project-wide functions
 * that look up, copy, change and delete its nodes. Tests start from a small faculty built in the
 * global project and reach records through the ids kept in the fixture. The copy tests follow the
 * parent pointers, which have to lead into the copy and not back to the source. The removal tests
 * look at what hangs on the tree, such as lessons and student enrolments.
 */
#include <gtest/gtest.h>

#include "model/model.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

using vt::test::checkNoDanglingReferences;

namespace {

// GoogleTest makes a new fixture object for each test and calls SetUp after the members are
// constructed, so the data folder and the log capture are in place before the faculty is built.
class CourseTest : public ::testing::Test {
protected:
    void SetUp() override { f = vt::test::buildSmallFaculty(); }
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    vt::test::SmallFaculty f;
};

TEST_F(CourseTest, NewRecordsHaveSpecifiedDefaults)
{
    auto t = newTurnData(50, nullptr);
    EXPECT_EQ(1, t->fromWeek);
    EXPECT_EQ(52, t->toWeek);
    EXPECT_EQ(0, t->room_id);
    EXPECT_EQ(-1, t->start_hour);
    EXPECT_EQ(0xfeu, t->flags);
    EXPECT_EQ(-1, t->advancedTiming[0].enabled);
    auto c = newCourseData(9);
    EXPECT_EQ(-1, c->exam_supervisor);
    EXPECT_EQ(0, c->order);
    EXPECT_EQ(nullptr, getCourseById(9));  // not inserted
}

TEST_F(CourseTest, CoursePartByTypeIsCreatedOnce)
{
    Course* c = getCourseById(f.c1);
    // The first call adds the tutorial part and links it to its course. The second finds it by
    // type and returns the same pointer, so this lookup changes the course when the type is
    // missing.
    CoursePart* a = getCoursePartByType(c, f.tutorial, -1);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(c, a->course);
    EXPECT_EQ(a, getCoursePartByType(c, f.tutorial, -1));
    EXPECT_EQ(2, c->courseParts.count());
    EXPECT_EQ(nullptr, getCoursePartByType(nullptr, f.tutorial, -1));
}

TEST_F(CourseTest, GetCourseByNameMatchesNameAndAddsBranch)
{
    // An empty code lets the name decide. The call also has a side effect: the branch passed in is
    // added to the course that was found.
    Course* c = getCourseByName("Mechanics", f.br2, "");
    EXPECT_EQ(f.c1, c->id);
    EXPECT_TRUE(isInBranch(c, f.br2));
    EXPECT_EQ(c, getCourseByName("Mechanics", f.br2, "Mechanics"));
    EXPECT_EQ(2, c->branches.count());  // not added twice
    // The name matches but the code does not, so a new course is made. Its code is its own id as
    // text, not the code asked for.
    Course* n = getCourseByName("Mechanics", f.br1, "OTHER");
    EXPECT_NE(f.c1, n->id);
    EXPECT_EQ(std::to_string(n->id), n->code);
    EXPECT_EQ((IntList{f.br1}), n->branches);
    // Here the code decides: an unknown code creates a course even though the name Optics is
    // already in use.
    Course* p = provideCourseByCode("Optics", "Optics");
    EXPECT_EQ(f.c2, p->id);
    Course* q = provideCourseByCode("OPT", "Optics");
    EXPECT_NE(f.c2, q->id);
    EXPECT_EQ("OPT", q->code);
}

TEST_F(CourseTest, CopyCourseSharesNothingAndReparents)
{
    Course* src = getCourseById(f.c1);
    auto copy = cloneCourse(src);
    ASSERT_EQ(src->courseParts.count(), copy->courseParts.count());
    CoursePart* cp = copy->courseParts.at(0);
    // Ids are carried over, so parent pointers are what tell the two trees apart. One left
    // pointing at the source would dangle once the source is deleted.
    EXPECT_EQ(copy.get(), cp->course);
    EXPECT_NE(src->courseParts.at(0), cp);
    Turn* t = cp->turns.at(0);
    EXPECT_EQ(cp, t->coursePart);
    EXPECT_EQ(f.c1Turn, t->id);
    for (TurnPart* tp : t->turnParts) EXPECT_EQ(t, tp->turn);
    // Changing the copy leaves the source alone.
    AddToIntList(&t->turnParts.at(0)->groups, 999);
    copy->name = "changed";
    EXPECT_EQ((IntList{f.gA}), getTurnPartById(f.c1tpA)->groups);
    EXPECT_EQ("Mechanics", src->name);

    // Copying over a course with parts replaces them.
    Course* other = getCourseById(f.c2);
    // The target already holds the parts of Optics. Copying must drop them first, so afterwards
    // the count equals the source's and the first part is that of Mechanics.
    auto work = cloneCourse(other);
    copyCourse(work.get(), src);
    EXPECT_EQ(src->courseParts.count(), work->courseParts.count());
    EXPECT_EQ(f.c1Lec, work->courseParts.at(0)->id);
    EXPECT_EQ(work.get(), work->courseParts.at(0)->course);
    // The source can be deleted without the copy dangling.
    ASSERT_EQ(0, CascadeDeleteCourse(f.c1));
    // src is no longer valid here. The walk goes down to a turn and back up through its parent
    // pointers, and must end at the copy.
    EXPECT_EQ(work.get(), work->courseParts.at(0)->turns.at(0)->coursePart->course);
    EXPECT_TRUE(checkNoDanglingReferences(P()));
}

TEST_F(CourseTest, CopyTurnAndTurnPartVariants)
{
    Turn* src = getTurnById(f.c1Turn);
    src->durations.items.push_back(DurationEntry{1, 10, "2", true});
    src->numOfAnchors = 1;
    src->anchors[0] = Anchor{5, 0, 1, 0};
    auto t = cloneTurn(src);
    EXPECT_EQ(src->id, t->id);
    EXPECT_EQ(src->durations, t->durations);
    EXPECT_EQ(2, t->turnParts.count());
    for (TurnPart* tp : t->turnParts) EXPECT_EQ(t.get(), tp->turn);
    EXPECT_NE(src->turnParts.at(0), t->turnParts.at(0));

    // The target is filled beforehand to show what happens to old contents: unique_id stays, the
    // tutors are emptied, and the durations are not joined to those of the source, which would
    // give 2 entries. The two turn parts of the source are not brought along.
    Turn keep;
    keep.durations.items.push_back(DurationEntry{3, 3, "1", true});
    keep.unique_id = "U";
    AddToIntList(&keep.tutors, 4);
    copyTurnKeepId(&keep, src, 77);
    EXPECT_EQ(77, keep.id);
    EXPECT_EQ("U", keep.unique_id);
    EXPECT_EQ(1, keep.durations.count());
    EXPECT_TRUE(keep.tutors.data.empty());
    EXPECT_TRUE(keep.turnParts.empty());
    EXPECT_EQ(1, keep.numOfAnchors);

    TurnPart part;
    copyTurnPartKeepId(&part, getTurnPartById(f.c1tpB), 55);
    EXPECT_EQ(55, part.id);
    EXPECT_EQ((IntList{f.gB, f.gC}), part.groups);
}

TEST_F(CourseTest, CopyTurnNewIdSplitsOnePartUnderFreshIds)
{
    Turn* src = getTurnById(f.c1Turn);
    src->unique_id = "guid";
    Turn a;
    // Splits one turn part off into a turn of its own. The unique_id is left empty so that two
    // turns do not share it, and the last argument replaces the tutors; -1 keeps those of the
    // source.
    copyTurnNewId(&a, src, f.c1tpB, f.t2);
    EXPECT_NE(src->id, a.id);
    EXPECT_TRUE(a.unique_id.empty());
    EXPECT_EQ((IntList{f.t2}), a.tutors);
    ASSERT_EQ(1, a.turnParts.count());
    TurnPart* tp = a.turnParts.at(0);
    EXPECT_NE(f.c1tpB, tp->id);
    EXPECT_EQ(&a, tp->turn);
    EXPECT_EQ((IntList{f.gB, f.gC}), tp->groups);
    // A second split before the first is inserted gets other ids.
    Turn b;
    // The first split is not in the project yet, so a number derived from the stored turns alone
    // would come out the same twice.
    copyTurnNewId(&b, src, f.c1tpB, -1);
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(tp->id, b.turnParts.at(0)->id);
    EXPECT_EQ(src->tutors, b.tutors);
    // A part the turn does not have changes nothing.
    Turn c;
    // The id 4242 is a marker: f.c2tp belongs to another turn, and the target must come back
    // untouched.
    c.id = 4242;
    copyTurnNewId(&c, src, f.c2tp, -1);
    EXPECT_EQ(4242, c.id);
    EXPECT_TRUE(c.turnParts.empty());
}

TEST_F(CourseTest, LookupsAndMembership)
{
    EXPECT_EQ(f.c1tpB, getTurnPartByCourseAndId(f.c1, f.c1tpB)->id);
    EXPECT_EQ(nullptr, getTurnPartByCourseAndId(f.c2, f.c1tpB));
    EXPECT_EQ(nullptr, getTurnPartById(12345));
    EXPECT_EQ(f.c2, getCourseByCode("Optics")->id);
    EXPECT_EQ("Lecture", mapTurnType(f.lecture));
    EXPECT_EQ("", mapTurnType(999));
    EXPECT_TRUE(isInProgram(getCourseById(f.c2), f.prog, 2));
    EXPECT_FALSE(isInProgram(getCourseById(f.c1), f.prog, 2));
    // A year of -1 matches whatever the year, so the course that failed for year 2 passes here.
    EXPECT_TRUE(isInProgram(getCourseById(f.c1), f.prog, -1));
    EXPECT_TRUE(isTurnPartInProgram(f.c1tpA, 0));
    EXPECT_FALSE(isTurnPartInProgram(f.c1tpA, 1));
    EXPECT_FALSE(canDeleteTutor(f.t1));
    EXPECT_TRUE(canDeleteTutor(999));

    // isInYear drops ids of deleted branches.
    Course* c = getCourseById(f.c2);
    AddToIntList(&c->branches, 777);
    EXPECT_TRUE(isInYear(c, 2));
    EXPECT_FALSE(IntListContains(&c->branches, 777));
    EXPECT_FALSE(isInYear(c, 3));
}

TEST_F(CourseTest, GroupRemovalDeletesLessonsOfEmptiedPartOnly)
{
    // Turn part B holds gB and gC. Taking gB out leaves gC, so its lesson stays and nothing is
    // logged. Taking gC out empties the part: the lesson goes, the part itself remains.
    removeGroupFromCourses(f.gB);
    EXPECT_NE(nullptr, GetScheduleById(f.l2));  // c1tpB still has gC
    EXPECT_EQ(0, log.count(LOG_INFO));
    removeGroupFromCourses(f.gC);
    EXPECT_EQ(nullptr, GetScheduleById(f.l2));
    EXPECT_TRUE(log.contains("Reason: When removing group from turn part", LOG_INFO));
    EXPECT_NE(nullptr, getTurnPartById(f.c1tpB));
}

TEST_F(CourseTest, TextsAndRetainAndConnect)
{
    EXPECT_EQ("1a, 1b, 1-lab", TurnComposeGroupString(getTurnById(f.c1Turn), 100));
    // The second argument limits the length. The full text has 13 characters; with a limit of 10
    // the last name is dropped whole, leaving 6, and no name is cut in the middle.
    EXPECT_EQ("1a, 1b", TurnComposeGroupString(getTurnById(f.c1Turn), 10));
    EXPECT_EQ(-1, setCourseCode(nullptr, "x"));

    retainCourseGroupsFromBranches(nullptr, nullptr);
    EXPECT_TRUE(log.contains("{retainCourseGroupsFromBranches} course is NULL", LOG_MINOR));
    // Moves gC to the second branch, so that keeping just the first branch has to remove it from
    // the turn part and leave gB.
    GetGroupById(f.gC)->branch_id = f.br2;
    IntList keep{f.br1};
    retainCourseGroupsFromBranches(getCourseById(f.c1), &keep);
    EXPECT_EQ((IntList{f.gB}), getTurnPartById(f.c1tpB)->groups);

    Course* c = getCourseById(f.c1);
    connectCourseTutors(c);
    // The repeated call shows that tutors already listed as possible are not added twice.
    connectCourseTutors(c);
    EXPECT_EQ((IntList{f.t1, f.t2}), c->courseParts.at(0)->possible_tutors);
}

TEST_F(CourseTest, DeleteCoursePartRemovesMatchingEnrolmentsOnly)
{
    ASSERT_EQ(0, deleteCoursePart(getCoursePartById(f.c2Lec)));
    // Student s1 still has f.c2 after its lecture part is gone, while s2 loses his enrolment.
    // Matching on the course id alone would strip both.
    EXPECT_EQ((IntList{f.c1, f.c2}), getStudentById(f.s1)->courses);
    EXPECT_TRUE(getStudentById(f.s2)->courses.data.empty());
    EXPECT_EQ(-1, deleteTurnPart(nullptr));
    EXPECT_EQ(-1, deleteCourseById(9999));
}

}  // namespace

namespace {

TEST(CourseLookupTest, IdLookupsFollowTreeChanges)
{
    vt::test::ScopedDataFolder data;
    auto f = vt::test::buildSmallFaculty();
    // These lookups run before the tree changes, so an answer remembered from here would show up
    // below as a stale one.
    ASSERT_EQ(f.c1tpA, getTurnPartById(f.c1tpA)->id);
    ASSERT_EQ(f.c2Turn, getTurnById(f.c2Turn)->id);
    // Move a turn part into another course's turn under the same id.
    Turn* from = getTurnById(f.c1Turn);
    Turn* to = getTurnById(f.c2Turn);
    // The removed part is owned by the local pointer until it is inserted again. Its turn pointer
    // is set by hand, and before the move, because the local pointer is empty afterwards.
    auto moved = RemoveElementById(&from->turnParts, f.c1tpA);
    moved->turn = to;
    InsertElement(&to->turnParts, std::move(moved));
    TurnPart* tp = getTurnPartById(f.c1tpA);
    ASSERT_NE(nullptr, tp);
    EXPECT_EQ(to, tp->turn);
    EXPECT_EQ(nullptr, getTurnPartByCourseAndId(f.c1, f.c1tpA));
    // The moved part now belongs to Optics and is deleted with it, although it began in Mechanics.
    // The pointers to and tp are invalid from here on.
    ASSERT_EQ(0, CascadeDeleteCourse(f.c2));
    EXPECT_EQ(nullptr, getTurnPartById(f.c1tpA));
    EXPECT_EQ(nullptr, getTurnById(f.c2Turn));
    // A new turn is found at once.
    Turn* t = addTurn(getCoursePartById(f.c1Lec));
    EXPECT_EQ(t, getTurnById(t->id));
    // Array lookups find records out of id order too.
    std::swap(P().roomArray[0], P().roomArray[1]);
    // With the first two rooms swapped, a search that relied on rising ids could miss one of them.
    EXPECT_EQ(f.r1, getRoomById(f.r1)->id);
    EXPECT_EQ(f.r2, getRoomById(f.r2)->id);
    EXPECT_EQ(nullptr, getRoomById(99));
}

}  // namespace
