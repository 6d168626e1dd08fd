// Programs, branches, rooms, tutors and students.
#include <gtest/gtest.h>

#include "model/model.h"
#include "model/settings.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

// gtest builds a new fixture for each test. Members are constructed in the order written, so the
// data folder and the log capture are in place before the builder is. The tests count records from
// zero, for example one program after one add, so they depend on starting with empty stores.
class StoresTest : public ::testing::Test {
protected:
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    vt::test::ModelBuilder b;
};

TEST_F(StoresTest, ProgramsByNameCodeAndYears)
{
    ProgramArray& a = P().programArray;
    // With nothing stored yet, this lookup creates the program, giving it one year and its own id
    // as code. The find variant below only searches: "Chemistry" gives null and the size stays 1.
    Program* p = getProgramByName("Physics", a);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(1, p->years);
    EXPECT_EQ(std::to_string(p->id), p->code);
    EXPECT_EQ(p, getProgramByName("Physics", a));
    EXPECT_EQ(p, findProgramByName("Physics", a));
    EXPECT_EQ(nullptr, findProgramByName("Chemistry", a));
    EXPECT_EQ(1u, a.size());
    EXPECT_EQ(-1, setProgramCode(nullptr, "x"));
    EXPECT_EQ(0, setProgramCode(p, "PHY"));
    EXPECT_EQ("PHY", p->code);
    Program init;
    init.id = 5;
    init.city_id = 3;
    initProgram(&init);
    EXPECT_EQ(-1, init.id);
    EXPECT_EQ(-1, init.city_id);
    EXPECT_EQ(0, init.color);

    // A new branch for year 4 raises the program's years to 4.
    p->years = 3;
    Branch* br = provideBranchByNameAndProgramId("PH4", p->id, 4, P().branchArray);
    ASSERT_NE(nullptr, br);
    EXPECT_EQ(4, p->years);
    EXPECT_EQ(std::to_string(br->id), br->code);
    // The same name, program and year must give back the existing branch, not a second one.
    EXPECT_EQ(br, provideBranchByNameAndProgramId("PH4", p->id, 4, P().branchArray));
    // Years are raised but not lowered: asking for 2 leaves the 4 in place.
    adjustProgramYears(p->id, 2, a);
    EXPECT_EQ(4, p->years);
    EXPECT_EQ(0, DeleteProgram(a, p->id));
    EXPECT_EQ(-1, DeleteProgram(a, p->id));
}

TEST_F(StoresTest, BranchLookupsCopiesAndIndexChecks)
{
    int prog = b.program("P");
    // Both branches share the code "A", so only the year tells them apart in the lookups below.
    int b1 = b.branch(prog, "A", 1), b2 = b.branch(prog, "A", 2);
    BranchArray& a = P().branchArray;
    EXPECT_EQ(b2, getBranchByCodeAndYear(a, "A", 2)->id);
    EXPECT_EQ(nullptr, getBranchByCodeAndYear(a, "A", 3));
    EXPECT_EQ(b1, getBranchByNameAndProgramId("A", prog, 1, a)->id);
    EXPECT_EQ(b2 + 1, getNextBranchId(a));
    Branch copy;
    // The id and order are set to values that differ from the source (b1 and 3), so a copy that
    // overwrote them would show.
    copy.id = 40;
    copy.order = 9;
    getBranchById(b1)->order = 3;
    copyBranchWoId(&copy, getBranchById(b1));
    EXPECT_EQ(40, copy.id);
    EXPECT_EQ(9, copy.order);
    EXPECT_EQ("A", copy.name);
    // Unlike the copy without id above, this one takes over the source's id too.
    copyBranch(&copy, getBranchById(b1));
    EXPECT_EQ(b1, copy.id);
    clearBranch(&copy);
    EXPECT_EQ(-1, copy.id);
    EXPECT_EQ(1, copy.year);
    EXPECT_EQ(-1, copy.program_id);

    // Two branches are stored, so 2 is the first index past the end. Deleting index 0 then moves
    // the second branch to the front.
    EXPECT_EQ(-1, deleteBranchByIndex(a, 2));
    EXPECT_EQ(-1, deleteBranchByIndex(a, -1));
    EXPECT_EQ(0, deleteBranchByIndex(a, 0));
    EXPECT_EQ(b2, a[0].id);
    EXPECT_EQ(-1, DeleteBranch(a, b1));
}

TEST_F(StoresTest, RoomsInitClearFindAndDeleteWithLessons)
{
    Room* r = addRoom(P().roomArray);
    EXPECT_EQ(0, r->num_of_seats);
    EXPECT_EQ(1, r->show_on_web);
    EXPECT_EQ("000", r->reservation_roles);
    AddToIntList(&r->room_properties, 3);
    r->name = "Lab 101";
    // Clearing does not give the same state as adding: a new room has 0 seats, a cleared one 30.
    clearRoom(r);
    EXPECT_EQ(30, r->num_of_seats);
    EXPECT_TRUE(r->room_properties.data.empty());
    r->name = "Lab 101";
    // The id is fixed at 1 because the lessons below name their room by that number.
    r->id = 1;
    Room* r2 = addRoom(P().roomArray);
    r2->name = "Lab 2";
    EXPECT_EQ(r, findRoomByName("Lab 101"));
    EXPECT_EQ(nullptr, findRoomByName("Lab"));
    // "Lab" begins both names and the earlier room in the store wins, whereas findRoomByName wants
    // the whole name.
    EXPECT_EQ(r, findRoomByNameFirstPart("Lab"));
    EXPECT_EQ(r2, findRoomByNameFirstPart("Lab 2"));
    AddToIntList(&r->room_properties, 1);
    r->num_of_seats = 12;
    // The rooms' contents change places, property list and id included, so the room with id 1 is
    // afterwards found at index 1.
    swapRooms(r, r2);
    EXPECT_EQ("Lab 2", P().roomArray[0].name);
    EXPECT_EQ((IntList{1}), P().roomArray[1].room_properties);
    EXPECT_EQ(1, GetRoomIndex(1));

    int lec = b.execType("L");
    int c = b.course("Course", {1});
    int tp = b.turnPart(b.turn(b.coursePart(c, lec)), {});
    // Three lessons go into room 1 and one into room 2, so the deletion can be seen to take only
    // the lessons of its own room.
    for (int d = 0; d < 3; ++d) b.lesson(c, tp, 1, d, 0);
    b.lesson(c, tp, 2, 4, 0);
    EXPECT_EQ(-1, deleteRoomByIndex(P().roomArray, 2));
    EXPECT_EQ(-1, deleteRoomByIndex(P().roomArray, -1));
    ASSERT_EQ(0, deleteRoom(P().roomArray, 1));
    // One info line is expected for each of the three lessons deleted with the room.
    EXPECT_EQ(3, log.count(LOG_INFO));
    EXPECT_TRUE(log.contains("Reason: When removing room"));
    EXPECT_EQ(1u, P().scheduleArray.size());
    EXPECT_EQ(-1, deleteRoom(P().roomArray, 1));
}

TEST_F(StoresTest, TutorsByNameAndDisplayTexts)
{
    // A new tutor's misc_flags take this limit as text, hence the "12" expected below.
    settings().maxTutHrs = 12;
    int created = 0;
    Tutor* t = getTutorByName(" Ana", "Novak ", &created);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(1, created);
    EXPECT_EQ("Ana", t->name);
    EXPECT_EQ("Novak", t->surname);
    EXPECT_EQ("12", t->misc_flags);
    EXPECT_EQ("100", t->role);
    int id = t->id;
    EXPECT_EQ(id, getTutorByName(" Ana", "Novak", &created)->id);  // trimmed before matching
    EXPECT_EQ(0, created);
    Tutor* solo = addTutor(P().tutorArray);
    // The whole name sits in the name field and the surname is left alone. The lookup by separate
    // parts must still match it and create nobody.
    solo->name = "Bor Kos";
    EXPECT_EQ(solo->id, getTutorByName("Bor", "Kos", &created)->id);
    EXPECT_EQ(0, created);
    settings().maxTutHrs = 10;

    t->code = "AN";
    EXPECT_EQ(t, findTutorByCode("AN"));
    EXPECT_EQ(t, findTutorByName("Ana", "Novak"));
    // The full-name search copes with surname first and with titles around the name.
    EXPECT_EQ(t, findTutorByFullName("prof. Novak Ana, PhD"));

    int ids[] = {id, solo->id};
    Tutor* kos = getTutorById(solo->id);
    kos->name = "Bor";
    kos->surname = "Kos";
    // The flags are saved because the checks below switch the name order both ways.
    uint32_t saved = settings().displayFlags;
    settings().displayFlags &= ~FIRST_IS_FIRST_NAME;
    // A last argument of 0 gives surnames only, 1 gives both names in the order set by the flag.
    EXPECT_EQ("Novak, Kos", getTutorString(ids, 2, 0));
    EXPECT_EQ("Novak Ana, Kos Bor", getTutorString(ids, 2, 1));
    settings().displayFlags |= FIRST_IS_FIRST_NAME;
    EXPECT_EQ("Ana Novak, Bor Kos", getTutorString(ids, 2, 1));
    EXPECT_EQ("Ana Novak, Bor Kos", composeLongTutorString(ids, 2));
    settings().displayFlags = saved;
    // One unknown id turns the whole text into "-", even though the first tutor exists.
    int unknown[] = {id, 999};
    EXPECT_EQ("-", getTutorString(unknown, 2, 0));
    EXPECT_EQ("", getTutorString(ids, 0, 0));

    Tutor copy;
    copyTutor(&copy, t);
    EXPECT_EQ(t->id, copy.id);
    EXPECT_EQ("AN", copy.code);
    t->default_room = 4;
    RemoveDefaultRoom(4);
    EXPECT_EQ(0, t->default_room);
    EXPECT_EQ(-1, deleteTutorByIndex(2));
    EXPECT_EQ(0, deleteTutor(id));
    EXPECT_EQ(nullptr, getTutorById(id));
}

TEST_F(StoresTest, StudentsCopyDeleteAndTexts)
{
    int prog = b.program("P");
    int br = b.branch(prog, "FIZ", 2);
    int g1 = b.group("1a", br), g2 = b.group("1b", br);
    Student* s = addStudent(P().studentArray);
    s->name = "Eva";
    s->surname = "Horvat";
    s->enrol_num = "123";
    s->year = 2;
    s->branch_code = "FIZ";
    s->extra = 9;
    AddToIntList(&s->groups, g1);
    AddToIntList(&s->groups, g2);
    Student copy;
    copyStudent(&copy, s);
    EXPECT_EQ(s->id, copy.id);
    EXPECT_EQ(9, copy.extra);
    EXPECT_EQ(s->groups, copy.groups);
    EXPECT_TRUE(studentIsInBranch(P().branchArray, br, s));
    // The student's groups still belong to the branch, yet a differing year is enough to put the
    // student outside it.
    s->year = 3;
    EXPECT_FALSE(studentIsInBranch(P().branchArray, br, s));
    EXPECT_FALSE(studentIsInBranch(P().branchArray, 99, s));
    s->year = 2;
    // With every option off only surname and name remain; the next check shows the text with
    // enrolment number, year, branch and groups.
    EXPECT_EQ("Horvat Eva", advComposeStudentString(s, false, false, false, false));
    EXPECT_EQ("Horvat Eva 123, 2. year FIZ [1a, 1b]", composeStudentString(s));
    ClearStudent(&copy);
    EXPECT_EQ(-1, copy.id);
    EXPECT_TRUE(copy.groups.data.empty());
    EXPECT_EQ(-1, deleteStudentByIndex(P().studentArray, 1));
    EXPECT_EQ(0, deleteStudent(P().studentArray, s->id));
    EXPECT_TRUE(P().studentArray.empty());
}

}  // namespace
