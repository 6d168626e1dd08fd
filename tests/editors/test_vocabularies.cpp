// The execution types, room properties, time labels, locations and
// timetable settings screens, driven as the user drives them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editorfixture.h"
#include "editors/vocabularyscreens.h"
#include "model/collation.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "project/schoolyear.h"

namespace ui = vt::ui;
using vt::test::ModelBuilder;

namespace {

// Base for the screen tests: a test fills the project, then hands run() a script of clicks and
// edits that works on the open panel. Answers to yes/no questions and texts for prompts are queued
// in popups beforehand. The test then compares the screen's result, the messages shown and the
// project: 1 goes with an accepted CONFIRM, 0 with QUIT.
class ScreenTest : public vt::test::EditorTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the driver, the forms and the
        // screen callbacks come and go while it is in place.
        EditorTest::SetUp();
        drive = std::make_unique<ui::TestDriver>();
        forms = std::make_unique<vt::test::FormsAsBuilt>();
        RegisterVocabularyScreenCallbacks();
        InitDefaultSorting();
    }
    void TearDown() override
    {
        // Released in the reverse order of SetUp, and before the base class ends its own part.
        forms.reset();
        drive.reset();
        EditorTest::TearDown();
    }
    // Opens a screen and runs `inside` in its loop; the screen's result.
    int run(int (*open)(), std::function<void(int panel)> inside)
    {
        // The script is queued before open() is called, because open() does not return until the
        // screen has closed. For that reason a script has to end by leaving the screen. A failed
        // ASSERT inside a script returns from the lambda only; the test body still goes on after
        // run().
        drive->onNextLoop([&, inside](int panel) {
            shown = panel;
            inside(panel);
        });
        return open();
    }
    // The names come out in list order, so a comparison with this vector checks the sequence of
    // the elements as well as which ones are left.
    std::vector<std::string> names(const PropertyList& list)
    {
        std::vector<std::string> out;
        for (const Property& p : list.items) out.push_back(p.name);
        return out;
    }
    bool saw(const std::string& text) const { return popups.sawText(text); }

    std::unique_ptr<ui::TestDriver> drive;
    ModelBuilder b;
    std::unique_ptr<vt::test::FormsAsBuilt> forms;
    int shown = 0;
};

// ---------------------------------------------------------------- execution types

class ExecTypesTest : public ScreenTest {
protected:
    // Builds one type for each situation: Lecture has a course part and a lesson in both courses,
    // Tutorial has a course part in Algebra but no lesson, and Lab is not used at all. The tests
    // count on exactly two lessons, both of them lectures.
    void SetUp() override
    {
        ScreenTest::SetUp();
        lecture = b.execType("Lecture");
        tutorial = b.execType("Tutorial");
        lab = b.execType("Lab");
        // The table has no column checked for these fields, so distinct values are set here to
        // show whether they stay with their type when rows are deleted, sorted or moved. Only Lab
        // gets an old id.
        P().executionTypeList.items[0].unique_id = "U-LEC";
        P().executionTypeList.items[1].unique_id = "U-TUT";
        P().executionTypeList.items[2].unique_id = "U-LAB";
        P().executionTypeList.items[2].old_id = 33;
        for (const char* name : {"Algebra", "Physics"}) {
            const int c = b.course(name, {});
            const int turn = b.turn(b.coursePart(c, lecture));
            b.lesson(c, b.turnPart(turn, {}), 0, 0, 2);
            courses.push_back(c);
        }
        // A course part without lessons is enough to make a type used, which is what keeps
        // Tutorial when the unused types are dropped.
        b.coursePart(courses[0], tutorial);
    }
    int lessons() const { return static_cast<int>(P().scheduleArray.size()); }
    int lecture = 0, tutorial = 0, lab = 0;
    std::vector<int> courses;
};

// Deleting takes two questions: one names the type, the other warns about what goes with it. No
// answers are queued here, and the deletion goes through, so an unqueued question counts as a yes.
TEST_F(ExecTypesTest, DeletingAUsedTypeAsksAndTakesItsCoursePartsAndLessons)
{
    const int r = run(EditExecTypes, [&](int p) {
        ASSERT_EQ(3, ui::rowCount(p, "TABLE"));
        // Table rows and columns count from 1. Column 1 holds the name, column 3 the code and
        // column 4 the id.
        EXPECT_EQ(std::to_string(lecture), ui::cellText(p, "TABLE", 1, 4));
        EXPECT_FALSE(ui::cellEditable(p, "TABLE", 1, 4));  // the id is not the user's to change
        drive->clickCell(p, "TABLE", 1, 1);
        drive->click(p, "DELETE");
        drive->click(p, "CONFIRM");
    });
    EXPECT_EQ(1, r);
    EXPECT_TRUE(saw("Delete the execution type 'Lecture'?"));
    EXPECT_TRUE(saw(EXT_DELETE_CONFIRMATION));
    EXPECT_EQ((std::vector<std::string>{"Tutorial", "Lab"}), names(P().executionTypeList));
    // The lecture part must be gone from both courses, while Algebra keeps its tutorial part: the
    // deletion goes by type, not by course.
    for (int c : courses) EXPECT_EQ(nullptr, GetElementById(&getCourseById(c)->courseParts, lecture));
    EXPECT_NE(nullptr, GetElementById(&getCourseById(courses[0])->courseParts, tutorial));
    EXPECT_EQ(0, lessons());
    EXPECT_TRUE(IsProjectChanged());
}

// Neither run presses DELETE. An empty name or the inactive mark in front of a name is treated as
// a deletion when CONFIRM is clicked, with the same warning about course parts and lessons.
TEST_F(ExecTypesTest, AUsedTypeClearedOrMarkedInactiveIsADeletionOrNothing)
{
    // A cleared name: No to the question keeps the screen open and the project as it was.
    popups.answers = {false};
    int r = run(EditExecTypes, [&](int p) {
        ASSERT_TRUE(drive->editCell(p, "TABLE", 1, 1, ""));
        drive->click(p, "CONFIRM");
        EXPECT_TRUE(ui::panelLoopRunning(p));
        drive->click(p, "QUIT");
    });
    // The refused CONFIRM left the screen open, so the 0 comes from QUIT, and all three types and
    // both lessons are still there.
    EXPECT_EQ(0, r);
    EXPECT_TRUE(saw(EXT_DELETE_CONFIRMATION));
    EXPECT_EQ(3, P().executionTypeList.count());
    EXPECT_EQ(2, lessons());
    EXPECT_FALSE(IsProjectChanged());

    // Marked inactive by hand: yes deletes it with its course parts, lessons go too.
    r = run(EditExecTypes, [&](int p) {
        // This is the same mark that DELETE_NONACTIVE puts in front of unused names, here typed
        // onto a type that is in use. The one queued answer was spent in the first run, so this
        // question gets a yes.
        ASSERT_TRUE(drive->editCell(p, "TABLE", 1, 1, "- *** - Lecture"));
        drive->click(p, "CONFIRM");
    });
    EXPECT_EQ(1, r);
    EXPECT_EQ((std::vector<std::string>{"Tutorial", "Lab"}), names(P().executionTypeList));
    EXPECT_EQ(0, lessons());
    EXPECT_EQ(nullptr, GetElementById(&getCourseById(courses[1])->courseParts, lecture));
}

// The button only marks rows, and CONFIRM removes the marked ones. Tutorial stays unmarked
// although it has no lesson, because a course part refers to it.
TEST_F(ExecTypesTest, MarkUnusedThenOkDropsOnlyTypesNoCoursePartHas)
{
    const int r = run(EditExecTypes, [&](int p) {
        drive->click(p, "DELETE_NONACTIVE");
        EXPECT_EQ("- *** - Lab", ui::cellText(p, "TABLE", 3, 1));
        EXPECT_EQ("Lecture", ui::cellText(p, "TABLE", 1, 1));
        drive->click(p, "CONFIRM");
    });
    EXPECT_EQ(1, r);
    EXPECT_TRUE(saw(MAIN_DELETE_NON_ACTIVE));
    EXPECT_TRUE(saw(OPERATION_SUCCESS));
    EXPECT_FALSE(saw(EXT_DELETE_CONFIRMATION));  // an unused type takes nothing with it
    EXPECT_EQ((std::vector<std::string>{"Lecture", "Tutorial"}), names(P().executionTypeList));
    EXPECT_EQ(2, lessons());
}

// With Lecture in rows 1 and 3, the earlier row counts as the owner of the name and the active
// cell is put on the later one, where the user can correct it. Nothing is stored, so the third
// type is still called Lab.
TEST_F(ExecTypesTest, DuplicateNamesStopOkOnTheSecondRow)
{
    const int r = run(EditExecTypes, [&](int p) {
        drive->editCell(p, "TABLE", 3, 1, "Lecture");
        drive->click(p, "CONFIRM");
        int row = 0, column = 0;
        ui::activeCell(p, "TABLE", row, column);
        EXPECT_EQ(3, row);
        EXPECT_EQ(1, column);
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    EXPECT_TRUE(saw(EXT_DUPLICATE_NAME));
    EXPECT_EQ("Lab", P().executionTypeList.items[2].name);
}

// Rows change places in the table while ids, unique ids and old ids are not typed by the user, so
// storing by row position would give them to the wrong type. The script reorders, adds and edits
// before a single CONFIRM to bring such a mix-up to light.
TEST_F(ExecTypesTest, SortsMovesAndAddsKeepEachTypesOwnUniqueAndOldIds)
{
    const int r = run(EditExecTypes, [&](int p) {
        drive->click(p, "SORT");  // Lab, Lecture, Tutorial
        EXPECT_EQ("Lab", ui::cellText(p, "TABLE", 1, 1));
        drive->clickCell(p, "TABLE", 1, 1);
        drive->click(p, "UP");  // the first row stays
        EXPECT_EQ("Lab", ui::cellText(p, "TABLE", 1, 1));
        drive->click(p, "DOWN");  // Lecture, Lab, Tutorial
        EXPECT_EQ("Lab", ui::cellText(p, "TABLE", 2, 1));
        // Selecting the last row makes ADD put the new type in row 4. Its id is one above the
        // largest, which is Lab's, although Lab is now in row 2.
        drive->clickCell(p, "TABLE", 3, 1);
        drive->click(p, "ADD");
        ASSERT_EQ(4, ui::rowCount(p, "TABLE"));
        EXPECT_EQ("New type", ui::cellText(p, "TABLE", 4, 1));
        EXPECT_EQ(std::to_string(lab + 1), ui::cellText(p, "TABLE", 4, 4));
        // Row 2 is Lab after the move down, so the new code has to arrive at the element with
        // Lab's id, unique id and old id 33.
        drive->editCell(p, "TABLE", 2, 3, "LB");
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    const auto& items = P().executionTypeList.items;
    ASSERT_EQ(4u, items.size());
    EXPECT_EQ((std::vector<std::string>{"Lecture", "Lab", "Tutorial", "New type"}), names(P().executionTypeList));
    EXPECT_EQ("U-LEC", items[0].unique_id);
    EXPECT_EQ(lab, items[1].id);
    EXPECT_EQ("U-LAB", items[1].unique_id);
    EXPECT_EQ(33, items[1].old_id);
    EXPECT_EQ("LB", items[1].code);
    EXPECT_EQ("U-TUT", items[2].unique_id);
    // An added type starts with an empty unique id and old id -1; it takes neither from the row it
    // was added after.
    EXPECT_EQ("", items[3].unique_id);
    EXPECT_EQ(-1, items[3].old_id);
    EXPECT_EQ(2, lessons());
}

// ---------------------------------------------------------------- room properties

TEST_F(ScreenTest, RoomPropertiesGetIdsAboveEveryOtherAndDeletionsLeaveRoomsAndCourseParts)
{
    const int beamer = b.roomProperty("Beamer");
    const int board = b.roomProperty("Board");
    const int pcs = b.roomProperty("Computers");
    // Only Computers gets a unique id and a code. It moves from third to second place once Beamer
    // is deleted, so values left behind at the old position would show.
    P().roomPropertyList.items[2].unique_id = "U-PC";
    P().roomPropertyList.items[2].code = "PC";
    const int room = b.room("R1", 30, {beamer, board, pcs});
    const int c = b.course("Algebra", {});
    const int part = b.coursePart(c, b.execType("Lecture"));
    // The course part asks for Beamer and Computers but not Board, so removing Beamer has to
    // shorten this list as well as the room's.
    getCoursePartById(part)->prerequisites = IntList{beamer, pcs};

    // Quit after deleting keeps everything.
    int r = run(EditRoomProperties, [&](int p) {
        drive->clickCell(p, "TABLE", 1, 1);
        drive->click(p, "DELETE");
        drive->click(p, "QUIT");
    });
    // DELETE changed the table only; the list and the room's references are touched by CONFIRM, so
    // QUIT needs no undoing.
    EXPECT_EQ(0, r);
    EXPECT_EQ(3, P().roomPropertyList.count());
    EXPECT_EQ((IntList{beamer, board, pcs}), getRoomById(room)->room_properties);

    r = run(EditRoomProperties, [&](int p) {
        drive->clickCell(p, "TABLE", 1, 1);
        drive->click(p, "DELETE");  // Beamer
        // Beamer is gone, so row 2 is Computers. The two additions become rows 3 and 4 with the
        // ids pcs + 1 and pcs + 2. Deleting row 3 and adding again gives pcs + 3, and pcs + 1
        // stays unused.
        drive->clickCell(p, "TABLE", 2, 1);
        drive->click(p, "ADD");  // after the active row
        drive->click(p, "ADD");
        EXPECT_EQ(std::to_string(pcs + 2), ui::cellText(p, "TABLE", 4, 2));
        drive->clickCell(p, "TABLE", 3, 1);
        drive->click(p, "DELETE");  // the first added one: its id is not handed out again
        drive->click(p, "ADD");
        EXPECT_EQ(std::to_string(pcs + 3), ui::cellText(p, "TABLE", 4, 2));
        // Unlike execution types, room properties may share a name: CONFIRM is accepted with Board
        // in rows 1 and 4, and only the ids tell them apart.
        drive->editCell(p, "TABLE", 4, 1, "Board");  // repeated names are kept
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    EXPECT_TRUE(saw("Delete the room property 'Beamer'?"));
    const auto& items = P().roomPropertyList.items;
    ASSERT_EQ(4u, items.size());
    EXPECT_EQ((std::vector<std::string>{"Board", "Computers", "New property", "Board"}), names(P().roomPropertyList));
    // The property that moved up a place keeps its own hidden fields.
    EXPECT_EQ(pcs, items[1].id);
    EXPECT_EQ("U-PC", items[1].unique_id);
    EXPECT_EQ("PC", items[1].code);
    EXPECT_EQ("", items[0].code);
    EXPECT_EQ(pcs + 2, items[2].id);
    EXPECT_EQ(pcs + 3, items[3].id);
    // Only the deleted id leaves the lists; the remaining ids keep their order and are not
    // renumbered.
    EXPECT_EQ((IntList{board, pcs}), getRoomById(room)->room_properties);
    EXPECT_EQ((IntList{pcs}), getCoursePartById(part)->prerequisites);
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(ScreenTest, RoomPropertiesOfAnEmptyListStartAtOneAndDeleteOnAnEmptyTableDoesNothing)
{
    const int r = run(EditRoomProperties, [&](int p) {
        drive->click(p, "DELETE");
        // With no row to delete there must be no question either, since it would have no property
        // to name.
        EXPECT_TRUE(popups.shown.empty());
        drive->click(p, "ADD");
        EXPECT_EQ("1", ui::cellText(p, "TABLE", 1, 2));
        drive->click(p, "CONFIRM");
    });
    EXPECT_EQ(1, r);
    ASSERT_EQ(1, P().roomPropertyList.count());
    EXPECT_EQ(1, P().roomPropertyList.items[0].id);
}

// ---------------------------------------------------------------- time labels

class TimeLabelsTest : public ScreenTest {
protected:
    // Replaces the day with n quarter-hour slots from 8:00, so slot 3 gets 8 + 3 / 4 = 8 and 3 *
    // 15 = 45, that is 8:45. The labels S0, E0 and so on are deliberately no clock times, which
    // tells label and clock apart. From slot 64 on the hour is 24 or more, which CONFIRM would
    // refuse, so such long days suit only scripts that leave with QUIT.
    void setSlots(int n)
    {
        Project& p = P();
        ClearTimeList(&p.timeList);
        for (int i = 0; i < n; ++i) {
            const std::string s = "S" + std::to_string(i), e = "E" + std::to_string(i);
            AddToTimeList(&p.timeList, s.c_str(), e.c_str());
            p.timeSlotClock[static_cast<size_t>(i)] = {8 + i / 4, (i % 4) * 15};
        }
    }
};

// Labels and clock times are stored separately, so both are checked after QUIT and after CONFIRM.
// Columns 1 and 2 hold the start and end label, columns 3 and 4 the hour and minute; row 4 is slot
// 3.
TEST_F(TimeLabelsTest, DefaultsFillOnlyTheTableUntilOk)
{
    setSlots(24);
    int r = run(EditTimeLabels, [&](int p) {
        ASSERT_EQ(24, ui::rowCount(p, "TABLE"));
        EXPECT_EQ("S3", ui::cellText(p, "TABLE", 4, 1));
        EXPECT_EQ(8, ui::cellInt(p, "TABLE", 4, 3));
        EXPECT_EQ(45, ui::cellInt(p, "TABLE", 4, 4));
        drive->click(p, "DEFAULTS");
        // The defaults are 30 half-hour slots from 07:00 to 22:00, whatever the number of slots
        // before.
        ASSERT_EQ(30, ui::rowCount(p, "TABLE"));
        EXPECT_EQ("07:00", ui::cellText(p, "TABLE", 1, 1));
        EXPECT_EQ("22:00", ui::cellText(p, "TABLE", 30, 2));
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    // Quit after Defaults: the old labels and the old clock times.
    EXPECT_EQ(24, P().timeList.count);
    // The defaults would have put slot 3 at 8:30, so 8:45 shows that the stored clock was not
    // touched.
    EXPECT_EQ(8, P().timeSlotClock[3].hour);
    EXPECT_EQ(45, P().timeSlotClock[3].minute);

    r = run(EditTimeLabels, [&](int p) {
        drive->click(p, "DEFAULTS");
        drive->click(p, "CONFIRM");
    });
    EXPECT_EQ(1, r);
    ASSERT_EQ(30, P().timeList.count);
    // Slot 29 begins 29 half hours after 07:00, at 21:30, and its clock time has to agree with its
    // label.
    EXPECT_STREQ("21:30", GetStartTime(&P().timeList, 29));
    EXPECT_EQ(21, P().timeSlotClock[29].hour);
    EXPECT_EQ(30, P().timeSlotClock[29].minute);
    EXPECT_EQ(7, P().timeSlotClock[1].hour);
    EXPECT_EQ(30, P().timeSlotClock[1].minute);
}

// ADD and DELETE work in steps of two slots, cut off at 96 and at 1: 30 becomes 32 or 28, while 95
// gains only one and 2 loses only one.
TEST_F(TimeLabelsTest, AddStopsAtTheLargestDayAndDeleteKeepsOneSlot)
{
    struct Case {
        int slots;
        const char* button;
        int after;
    };
    const Case cases[] = {{96, "ADD", 96}, {95, "ADD", 96}, {30, "ADD", 32}, {30, "DELETE", 28},
                          {3, "DELETE", 1},   {2, "DELETE", 1},  {1, "DELETE", 1}};
    for (const Case& c : cases) {
        setSlots(c.slots);
        run(EditTimeLabels, [&](int p) {
            drive->click(p, c.button);
            // The slot count and the button are printed on failure, because all cases share this
            // line.
            EXPECT_EQ(c.after, ui::rowCount(p, "TABLE")) << c.slots << " " << c.button;
            drive->click(p, "QUIT");
        });
    }
}

TEST_F(TimeLabelsTest, ShorteningTheDayAsksWithTheCountsAndClipsOnlyAfterAYes)
{
    // The day shrinks from 30 to 20 slots, leaving 0 to 19. The lessons cover each outcome: slots
    // 10-11 fit, 19-22 are cut at the end, and 24-25 begin after it.
    setSlots(30);
    settings().primaryTo = 25;
    const int c = b.course("Algebra", {});
    const int tp = b.turnPart(b.turn(b.coursePart(c, b.execType("Lecture"))), {});
    const int inside = b.lesson(c, tp, 0, 0, 10, 2);
    const int cut = b.lesson(c, tp, 0, 1, 19, 4);
    const int gone = b.lesson(c, tp, 0, 2, 24, 2);
    const int block = b.reservation({}, {}, {});
    GetReservationById(&P().reservationMap, block)->start = 18;  // slots 18-21

    // The first CONFIRM is answered no and the second yes, in one stay on the screen, so the
    // shortened table has to survive the refusal.
    popups.answers = {false, true};
    const int r = run(EditTimeLabels, [&](int p) {
        for (int i = 0; i < 5; ++i) drive->click(p, "DELETE");  // 30 -> 20
        ASSERT_EQ(20, ui::rowCount(p, "TABLE"));
        drive->click(p, "CONFIRM");  // no: nothing changes, the screen stays
        EXPECT_TRUE(ui::panelLoopRunning(p));
        EXPECT_EQ(30, P().timeList.count);
        EXPECT_EQ(3u, P().scheduleArray.size());
        drive->click(p, "CONFIRM");
    });
    EXPECT_EQ(1, r);
    // The two lessons counted are the one to be cut and the one to be deleted; the lesson that
    // fits is left out.
    EXPECT_TRUE(saw("Lessons that reach past the new end of the day: 2; reservations: 1.\n"
                    "They will be shortened to the day, and those that begin after it deleted. Continue?"));
    EXPECT_EQ(20, P().timeList.count);
    EXPECT_EQ(2, getScheduleById(P().scheduleArray, inside)->duration);
    // The lesson from slot 19 keeps only that slot, so 4 becomes 1. The reservation from slot 18
    // keeps 18 and 19, so 4 becomes 2.
    EXPECT_EQ(1, getScheduleById(P().scheduleArray, cut)->duration);
    EXPECT_EQ(nullptr, getScheduleById(P().scheduleArray, gone));
    EXPECT_EQ(2, GetReservationById(&P().reservationMap, block)->duration);
    // The end of the primary hours was slot 25, which no longer exists, so it is pulled back to
    // the last slot, 19.
    EXPECT_EQ(19, settings().primaryTo);
}

// The message counts rows from 1, so row 3 is slot 2. Its stored minute is still 30, from 8:30,
// because a refused CONFIRM writes nothing.
TEST_F(TimeLabelsTest, AClockTimeOutsideTheDayIsRefusedWithItsRow)
{
    setSlots(4);
    const int r = run(EditTimeLabels, [&](int p) {
        drive->editCell(p, "TABLE", 3, 4, "75");
        drive->click(p, "CONFIRM");
        EXPECT_TRUE(ui::panelLoopRunning(p));
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    EXPECT_TRUE(saw("Row 3: the hour must lie between 0 and 23 and the minute between 0 and 59."));
    EXPECT_EQ(30, P().timeSlotClock[2].minute);
}

// ---------------------------------------------------------------- locations

TEST_F(ScreenTest, LocationsAddCitiesAboveTheLargestIdAndKeepDistancesOneWay)
{
    const int a = b.city("Ljubljana");
    b.city("Maribor");
    // Ids 1, 2 and 5.
    AddElement(&P().cityMap, 5, NewCity(5, "Celje"));

    // Prompts take these texts in order: Koper becomes city 6 and is removed again, then Nova
    // Gorica gets 7.
    popups.typed = {"Koper", "Nova Gorica"};
    const int r = run(EditLocations, [&](int p) {
        drive->click(p, "ADD_CITY");  // 6, selected
        EXPECT_EQ(6, ui::itemValue(p, "CITIES", ui::getIndex(p, "CITIES")));
        drive->click(p, "REMOVE_CITY");  // 6 goes; the next one is not 6 again
        drive->click(p, "ADD_CITY");
        EXPECT_EQ("Nova Gorica", ui::text(p, "CITIES"));
        EXPECT_EQ(7, ui::itemValue(p, "CITIES", ui::getIndex(p, "CITIES")));
        // Celje, Ljubljana, Maribor, Nova Gorica: from Ljubljana to Maribor.
        drive->chooseItem(p, "CITIES", 1);
        ASSERT_EQ(4, ui::rowCount(p, "CITY_DIST"));
        EXPECT_EQ("Maribor", ui::cellText(p, "CITY_DIST", 3, 1));
        EXPECT_FALSE(ui::cellEditable(p, "CITY_DIST", 3, 1));
        // Distances are rounded to the nearest half, with ties going up: 1.74 gives 1.5, while
        // 1.25 gives 1.5 and 1.75 gives 2.0. A comma is accepted as the decimal sign, and a
        // negative entry becomes 0.0. The last entry, 2.0, is the one that gets stored.
        const char* typed[][2] = {{"1.2", "1.0"}, {"1.74", "1.5"}, {"1,25", "1.5"}, {"-3", "0.0"}, {"1.75", "2.0"}};
        for (const auto& t : typed) {
            ASSERT_TRUE(drive->editCell(p, "CITY_DIST", 3, 2, t[0]));
            EXPECT_EQ(t[1], ui::cellText(p, "CITY_DIST", 3, 2)) << t[0];
        }
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    // Distances are stored as whole numbers of halves, so 2.0 is kept as 4. The key is the id of
    // the other city, here 2 for Maribor.
    EXPECT_EQ(4, MapGetIntById(&GetCityById(&P().cityMap, a)->distances, 2));
    EXPECT_EQ(0, MapGetIntById(&GetCityById(&P().cityMap, 2)->distances, a));  // the other way is its own
    EXPECT_EQ(nullptr, GetCityById(&P().cityMap, 6));
    ASSERT_NE(nullptr, GetCityById(&P().cityMap, 7));
    EXPECT_EQ("Nova Gorica", GetCityById(&P().cityMap, 7)->name);
    EXPECT_TRUE(IsProjectChanged());  // OK marks the change
}

// Rooms, programs, tutors and groups refer to a city by id, and rooms to a building as well. One
// of each points at Ljubljana, and a second room at Maribor shows that other references stay.
TEST_F(ScreenTest, DeletingACityClearsItsReferencesOnOkAndCancelLeavesTheProject)
{
    const int c1 = b.city("Ljubljana"), c2 = b.city("Maribor");
    const int b1 = b.building(c1, "FRI"), b2 = b.building(c2, "FERI");
    const int room1 = b.room("R1"), room2 = b.room("R2");
    getRoomById(room1)->city_id = c1;
    getRoomById(room1)->building_id = b1;
    getRoomById(room2)->city_id = c2;
    getRoomById(room2)->building_id = b2;
    const int prog = b.program("Computing");
    getProgramById(P().programArray, prog)->city_id = c1;
    const int tutor = b.tutor("Ana", "Novak");
    getTutorById(tutor)->city_id = c1;
    const int group = b.group("1A", b.branch(prog, "Branch"));
    GetGroupById(group)->city_id = c1;

    // The same script is run twice and differs only in the button that leaves the screen. QUIT has
    // to come first, because the CONFIRM run really deletes the city.
    auto deleteLjubljana = [&](const char* leave) {
        return run(EditLocations, [&, leave](int p) {
            drive->chooseItem(p, "CITIES", 0);  // Ljubljana
            // The project has two buildings, but the list shows only those of the selected city.
            ASSERT_EQ(1, ui::itemCount(p, "BUILDINGS"));
            EXPECT_EQ("FRI", ui::itemLabel(p, "BUILDINGS", 0));
            drive->click(p, "REMOVE_CITY");
            EXPECT_EQ("Maribor", ui::text(p, "CITIES"));  // the next one is shown
            EXPECT_EQ("FERI", ui::itemLabel(p, "BUILDINGS", 0));
            drive->click(p, leave);
        });
    };
    EXPECT_EQ(0, deleteLjubljana("QUIT"));
    EXPECT_EQ(2, P().cityMap.count());
    EXPECT_EQ(c1, getRoomById(room1)->city_id);
    EXPECT_EQ(b1, getRoomById(room1)->building_id);
    EXPECT_FALSE(IsProjectChanged());

    EXPECT_EQ(1, deleteLjubljana("CONFIRM"));
    EXPECT_EQ(nullptr, GetCityById(&P().cityMap, c1));
    EXPECT_EQ(nullptr, GetBuildingById(&P().buildingMap, b1));
    // A reference to a deleted city or building is set to 0. The building FRI went together with
    // its city, so the room loses both.
    EXPECT_EQ(0, getRoomById(room1)->city_id);
    EXPECT_EQ(0, getRoomById(room1)->building_id);
    EXPECT_EQ(c2, getRoomById(room2)->city_id);
    EXPECT_EQ(b2, getRoomById(room2)->building_id);
    EXPECT_EQ(0, getProgramById(P().programArray, prog)->city_id);
    EXPECT_EQ(0, getTutorById(tutor)->city_id);
    EXPECT_EQ(0, GetGroupById(group)->city_id);
}

TEST_F(ScreenTest, LocationsWithoutCitiesDimTheirCommandsAndRenameTakesAnyName)
{
    // There are two texts for three prompts: Kranj for the new city and the second for the first
    // rename. The second rename finds none left and keeps the name; it is there to show the prompt
    // that quotes a name full of format signs.
    popups.typed = {"Kranj", "50%s%d%n"};
    const int r = run(EditLocations, [&](int p) {
        EXPECT_TRUE(ui::isDimmed(p, "REMOVE_CITY"));
        EXPECT_TRUE(ui::isDimmed(p, "RENAME_CITY"));
        EXPECT_TRUE(ui::isDimmed(p, "ADD_BUILDING"));
        EXPECT_EQ(0, ui::rowCount(p, "CITY_DIST"));
        EXPECT_EQ(0, ui::rowCount(p, "BUILDING_DIST"));
        drive->click(p, "ADD_CITY");
        // Adding a city selects it, which enables ADD_BUILDING at once; REMOVE_BUILDING stays
        // dimmed because the new city has no building yet.
        EXPECT_FALSE(ui::isDimmed(p, "ADD_BUILDING"));
        EXPECT_TRUE(ui::isDimmed(p, "REMOVE_BUILDING"));
        drive->click(p, "RENAME_CITY");
        drive->click(p, "RENAME_CITY");  // a name that looks like a format is only text
        drive->click(p, "CONFIRM");
    });
    EXPECT_EQ(1, r);
    EXPECT_TRUE(saw("New name for 'Kranj':"));
    EXPECT_TRUE(saw("New name for '50%s%d%n':"));
    ASSERT_EQ(1, P().cityMap.count());
    EXPECT_EQ("50%s%d%n", GetCityByIndex(&P().cityMap, 0)->name);
}

// ---------------------------------------------------------------- timetable settings

class SettingsPanelTest : public ScreenTest {
protected:
    // Gives the screen known values: the first term covers weeks 1 to 15 and the second weeks 21
    // to 35, with no holidays. Dates are shown as day.month.
    void SetUp() override
    {
        ScreenTest::SetUp();
        SchoolYearSettings v = DefaultSchoolYearSettings();
        v.schoolYear = 2026;
        v.orgCity = "Ljubljana";
        v.orgName = "Faculty";
        v.termFromWeek = {1, 21, 1, 1, 1};
        v.termToWeek = {15, 35, 1, 1, 1};
        ApplySchoolYearSettings(v);
        settings().shortDateFormat = "%d.%m";
        P().holidayDays = IntList{};
        P().holidayMonths = IntList{};
        holidays = 0;
        // Records how many holiday days the screen hands over instead of deleting lessons, so a
        // test can tell which list was used.
        settingsPanelHooks().deleteLessonsOnHolidays = [this](const IntList& d, const IntList&) {
            holidays = d.count();
            return 0;
        };
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture and lives outside it, so it has to be cleared
        // before the fixture is destroyed.
        settingsPanelHooks().deleteLessonsOnHolidays = {};
        ScreenTest::TearDown();
    }
    int holidays = 0;
};

// All fields are checked before the first one is stored. Otherwise the valid year 2030 would be
// kept although the city next to it was refused.
TEST_F(SettingsPanelTest, OkStoresEverythingShownAndARefusedOkStoresNothing)
{
    // A one-letter city stops OK with nothing stored, the year included.
    int r = run(EditTimetableSettings, [&](int p) {
        EXPECT_EQ("1.10", ui::text(p, "FROM_1"));
        EXPECT_EQ("City", ui::label(p, "LBL_CITY"));
        ui::setInt(p, "YEAR", 2030);
        ui::setText(p, "CITY", "L");
        drive->click(p, "CONFIRM");
        EXPECT_TRUE(ui::panelLoopRunning(p));
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    EXPECT_TRUE(saw(MAIN_ORGANIZATION_DETAILS));
    EXPECT_EQ(2026, schoolYearSettings().schoolYear);
    EXPECT_EQ("Ljubljana", schoolYearSettings().orgCity);

    // A date that is none stops OK at its field.
    popups.shown.clear();
    r = run(EditTimetableSettings, [&](int p) {
        // April has 30 days, so the message names 30 as the limit: the check knows the length of
        // the month.
        ui::setText(p, "TO_2", "31.4");
        drive->click(p, "CONFIRM");
        EXPECT_TRUE(ui::panelLoopRunning(p));
        ui::setText(p, "TO_2", "15.6");
        // A date may end in a dot, and spaces around the city are dropped when it is stored.
        ui::setText(p, "FROM_1", "6.10.");
        ui::setText(p, "CITY", "  Maribor ");
        ui::setInt(p, "YEAR", 2027);
        ui::setText(p, "TERM_3", "Exams");
        ui::setInt(p, "FWEEK_3", 16);
        ui::setInt(p, "TWEEK_3", 20);
        drive->click(p, "CONFIRM");
    });
    EXPECT_EQ(1, r);
    EXPECT_TRUE(saw("The day must be between 1 and 30."));
    const SchoolYearSettings& v = schoolYearSettings();
    EXPECT_EQ(2027, v.schoolYear);
    EXPECT_EQ("Maribor", v.orgCity);
    // The values are start day, start month, end day and end month. Only the start was edited here
    // and only the end in the summer semester, so the other halves keep what they had.
    EXPECT_EQ((Semester{6, 10, 15, 1}), v.winterSemester);
    EXPECT_EQ((Semester{15, 2, 15, 6}), v.summerSemester);
    // Field names on the panel count terms from 1 and the arrays from 0, so TERM_3 is index 2.
    EXPECT_EQ("Exams", v.termNames[2]);
    EXPECT_EQ(16, v.termFromWeek[2]);
    EXPECT_EQ(20, v.termToWeek[2]);
    // The school year data follow the settings: the year now starts on the day entered in FROM_1.
    EXPECT_EQ(6, schoolYearData().startDay);
    EXPECT_EQ(2027, schoolYearData().startYear);
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(SettingsPanelTest, HolidaysAreKeptInDateOrderAndStoredOnlyByOk)
{
    // The fourth text is not a date and adds nothing, so four clicks give three holidays. They are
    // sorted by month and then day, which puts 25.3 before 5.5 although it was entered later.
    popups.typed = {"20.3", "5.5", "25.3", "no date"};
    int r = run(EditTimetableSettings, [&](int p) {
        for (int i = 0; i < 4; ++i) drive->click(p, "ADD");
        ASSERT_EQ(3, ui::itemCount(p, "HOLIDAYS"));
        EXPECT_EQ("20.3", ui::itemLabel(p, "HOLIDAYS", 0));
        EXPECT_EQ("25.3", ui::itemLabel(p, "HOLIDAYS", 1));
        EXPECT_EQ("5.5", ui::itemLabel(p, "HOLIDAYS", 2));
        drive->click(p, "DELETE_SCHEDULES");  // the holidays shown, before OK
        EXPECT_EQ(3, holidays);
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    EXPECT_TRUE(saw("Enter the date of the holiday (%d.%m):"));
    // DELETE_SCHEDULES worked with the list on the screen, yet QUIT still leaves the project
    // without holidays.
    EXPECT_EQ(0, P().holidayDays.count());

    popups.typed = {"25.12", "1.1"};
    r = run(EditTimetableSettings, [&](int p) {
        drive->click(p, "ADD");
        drive->click(p, "ADD");
        // The order is that of the calendar, not of a school year beginning in October: 1.1 is
        // item 0 and 25.12 is item 1, the one deleted.
        drive->chooseItem(p, "HOLIDAYS", 1);
        drive->click(p, "DELETE");
        drive->click(p, "CONFIRM");
    });
    EXPECT_EQ(1, r);
    EXPECT_EQ((IntList{1}), P().holidayDays);  // 1.1 came first, 25.12 was deleted
    EXPECT_EQ((IntList{1}), P().holidayMonths);
}

TEST_F(SettingsPanelTest, BeginningTheYearLaterMovesLessonsTermsAndTheStartAtOnce)
{
    const int c = b.course("Algebra", {});
    const int tp = b.turnPart(b.turn(b.coursePart(c, b.execType("Lecture"))), {});
    // Beginning two weeks later takes 2 from each week number. Weeks 3 to 10 become 1 to 8, while
    // the lesson in weeks 1 and 2 falls before the new start and is deleted.
    const int lesson = b.lesson(c, tp, 0, 0, 2, 2, 3, 10);
    const int early = b.lesson(c, tp, 0, 1, 2, 2, 1, 2);

    popups.answers = {true};
    const int r = run(EditTimetableSettings, [&](int p) {
        ui::setInt(p, "EXTEND", 2);
        drive->click(p, "EXTEND_YEAR");
        // The command also refreshes the fields: 1.10 plus 14 days is 15.10, the first term ends
        // in week 13 instead of 15, and the second begins in 19 instead of 21.
        EXPECT_EQ("15.10", ui::text(p, "FROM_1"));
        EXPECT_EQ(13, ui::intValue(p, "TWEEK_1"));
        EXPECT_EQ(19, ui::intValue(p, "FWEEK_2"));
        drive->click(p, "QUIT");  // the command stays
    });
    EXPECT_EQ(0, r);
    int successes = 0;
    // Counts the messages rather than using saw(), since the success must be reported once and not
    // repeated.
    for (const auto& s : popups.shown) successes += s.find(OPERATION_SUCCESS) != std::string::npos;
    EXPECT_EQ(1, successes);
    EXPECT_EQ(nullptr, getScheduleById(P().scheduleArray, early));
    EXPECT_EQ(1, getScheduleById(P().scheduleArray, lesson)->fromWeek);
    EXPECT_EQ(8, getScheduleById(P().scheduleArray, lesson)->toWeek);
    EXPECT_EQ(15, schoolYearSettings().winterSemester.startDay);
    EXPECT_EQ(13, schoolYearSettings().termToWeek[0]);
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(SettingsPanelTest, DeletingWeeksAndShiftingHoursChangeTheLessonsOrNothing)
{
    const int c = b.course("Algebra", {});
    const int tp = b.turnPart(b.turn(b.coursePart(c, b.execType("Lecture"))), {});
    // The lesson takes slots 27 and 28, so a shift by one puts it on 28 and 29, the last slot of
    // the day, without any cutting.
    const int lesson = b.lesson(c, tp, 0, 0, 27, 2, 1, 10);

    popups.answers = {false, true, true};
    const int r = run(EditTimetableSettings, [&](int p) {
        // Reading stops at the first entry that is not a number, so the 9 after the x is ignored
        // and week 9 stays.
        drive->typeText(p, "WEEKS", "3, 5,7, x, 9");
        drive->click(p, "DELETE_WEEKS");  // no: nothing
        EXPECT_EQ(1u, P().scheduleArray.size());
        drive->click(p, "DELETE_WEEKS");  // weeks 3, 5 and 7; "x" ends the list
        ui::setInt(p, "HOURS", 1);
        drive->click(p, "SHIFT_HOURS");
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    std::vector<std::pair<int, int>> weeks;
    for (const Schedule& s : P().scheduleArray) {
        weeks.emplace_back(s.fromWeek, s.toWeek);
        EXPECT_EQ(28, s.start);     // one hour later, within the day of 30 slots
        EXPECT_EQ(2, s.duration);   // ending on the last slot keeps its length
    }
    // Taking 3, 5 and 7 out of weeks 1 to 10 leaves four stretches, and each becomes a lesson of
    // its own. The weeks keep their numbers; later ones do not move up. The first stretch stays
    // with the original lesson id.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 2}, {4, 4}, {6, 6}, {8, 10}}), weeks);
    EXPECT_EQ(1, getScheduleById(P().scheduleArray, lesson)->fromWeek);
}

TEST_F(SettingsPanelTest, DeletingWeeksIsRefusedWithAMessageWhenTheStoreIsFull)
{
    const int c = b.course("Algebra", {});
    const int tp = b.turnPart(b.turn(b.coursePart(c, b.execType("Lecture"))), {});
    // Fills the store completely. Without week 5, weeks 1 to 10 split into 1 to 4 and 6 to 10, so
    // each lesson would need two places and the total would be twice the limit.
    for (int i = 0; i < MAX_SCHEDULES; ++i) b.lesson(c, tp, 0, i % 5, 0, 2, 1, 10);
    popups.answers = {true};
    run(EditTimetableSettings, [&](int p) {
        drive->typeText(p, "WEEKS", "5");
        drive->click(p, "DELETE_WEEKS");
        drive->click(p, "QUIT");
    });
    EXPECT_TRUE(saw("Nothing was changed: the lessons would need more places than the timetable holds (needed: " +
                    std::to_string(2 * MAX_SCHEDULES) + ", at most: " + std::to_string(MAX_SCHEDULES) + ")."));
    EXPECT_FALSE(saw(OPERATION_SUCCESS));
    // The need is worked out before anything is changed: had the first lesson already been split,
    // it would end in week 4.
    EXPECT_EQ(10, P().scheduleArray.front().toWeek);
    EXPECT_FALSE(IsProjectChanged());
}

}  // namespace
