// The commands behind the study-structure screens that the screens' tests
// do not reach on their own: group sizes adjusted to a branch, the
// enrolments that follow a student's groups, and the store limits.
#include <gtest/gtest.h>

#include "model/model.h"
#include "model/studystructure.h"
#include "support/modelbuilder.h"

using vt::test::ModelBuilder;

namespace {

TEST(AdjustGroupSizes, SizesFollowTheBranchInProportionAndNeverGoBelowZero)
{
    struct Case {
        std::vector<int> sizes;
        int students;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{10, 30}, 80, {20, 60}},
        {{3, 3, 0}, 5, {3, 2, 0}},   // rounding gives 3, 3 and -1 for the last
        {{1, 1, 1}, 2, {1, 1, 0}},   // 0.67 rounds up twice
        {{1, 1, 1, 1}, 2, {1, 1, 0, 0}},
        {{5, 5}, 0, {0, 0}},
        {{0, 0}, 30, {0, 0}},        // no sizes to follow: left alone
        {{7}, 12, {12}},
    };
    for (const Case& c : cases) {
        ModelBuilder b;
        const int br = b.branch(b.program("P"), "B1", 1);
        getBranchById(br)->students = c.students;
        std::vector<int> ids;
        for (int size : c.sizes) {
            ids.push_back(b.group("G" + std::to_string(ids.size()), br));
            GetGroupById(ids.back())->size = size;
        }
        const int sub = b.group("sub", br, ids.front());  // subgroups keep their sizes
        AdjustGroupSizes(&P().groupMap, *getBranchById(br));
        std::vector<int> got;
        for (int id : ids) got.push_back(GetGroupById(id)->size);
        EXPECT_EQ(c.expected, got) << c.students;
        EXPECT_EQ(20, GetGroupById(sub)->size);
    }
}

TEST(DefaultCourses, EnrolmentsFollowTheStudentsGroupsInTheBranchCourses)
{
    ModelBuilder b;
    const int lecture = b.execType("Lecture"), lab = b.execType("Lab");
    const int br = b.branch(b.program("P"), "B1", 1);
    const int other = b.branch(b.program("Q"), "Q1", 1);
    const int gA = b.group("A", br), gB = b.group("B", br);
    const int c1 = b.course("C1", {br});
    b.turnPart(b.turn(b.coursePart(c1, lecture)), {gA});
    b.turnPart(b.turn(b.coursePart(c1, lab)), {gB});
    const int c2 = b.course("C2", {br});
    b.turnPart(b.turn(b.coursePart(c2, lecture)), {gB});
    const int c3 = b.course("C3", {other});
    const int id = b.student("Novak", {gA}, {{c1, lab}, {c2, -1}, {c3, -1}});
    Student* s = findRecordById(P().studentArray, id);
    s->branch_code = "B1";
    s->year = 1;
    addDefaultCourses(s);
    // C1: whole course and lecture added, lab dropped; C2 (no group of the
    // student) dropped; C3 belongs to another branch and stays.
    EXPECT_EQ((IntList{c3, c1, c1}), s->courses);
    EXPECT_EQ((IntList{-1, -1, lecture}), s->courseTypes);
    EXPECT_EQ(1, studentCPairExists(s, c1, -1));
    EXPECT_EQ(-1, studentCPairExists(s, c2, -1));

    // Without groups, or of no known branch, nothing changes.
    s->groups = IntList{};
    addDefaultCourses(s);
    EXPECT_EQ(3, s->courses.count());
    s->groups = IntList{gB};
    s->branch_code = "none";
    addDefaultCourses(s);
    EXPECT_EQ(3, s->courses.count());
}

TEST(StudyStores, CommandsPastTheStoreLimitsAreRefusedAndChangeNothing)
{
    ModelBuilder b;
    const int p = b.program("P");
    b.branch(p, "B1", 1);
    std::vector<Branch> branches(static_cast<size_t>(MAX_BRANCHES) + 1, P().branchArray.front());
    EXPECT_FALSE(ApplyBranches(branches).ok());
    EXPECT_EQ(1u, P().branchArray.size());
    std::vector<ProgramRow> rows(static_cast<size_t>(MAX_PROGRAMS));
    EXPECT_FALSE(ApplyProgramRows(rows).ok());
    EXPECT_EQ(1u, P().programArray.size());
    b.student("S", {});
    const std::vector<Student> students(static_cast<size_t>(MAX_STUDENTS) + 1);
    EXPECT_FALSE(ReplaceStudents(students).ok());
    EXPECT_EQ(1u, P().studentArray.size());
    EXPECT_TRUE(ReplaceStudents(std::vector<Student>(static_cast<size_t>(MAX_STUDENTS))).ok());
    EXPECT_EQ(static_cast<size_t>(MAX_STUDENTS), P().studentArray.size());
}

}  // namespace
