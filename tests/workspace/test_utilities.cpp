// Common popups, context help, list and table utilities, screen fillers and
// the About box.
#include <gtest/gtest.h>

#include <sstream>

#include "model/collation.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/availability.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/reservations.h"
#include "model/weektable.h"
#include "platform/sys.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpacks.h"
#include "project/langtexts.h"
#include "shellfixture.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "forms/fillers.h"
#include "forms/listutil.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// A form with one list, one ring and two tables, which the tests address by these names. Only LIST
// names a callback, so only its events reach the fixture.
const char* kForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>UTIL</class>
<widget class="QWidget" name="UTIL">
 <property name="geometry"><rect><x>0</x><y>0</y><width>400</width><height>300</height></rect></property>
 <widget class="QListWidget" name="LIST">
  <property name="geometry"><rect><x>10</x><y>10</y><width>150</width><height>200</height></rect></property>
  <property name="callback" stdset="0"><string>UtilListCallback</string></property>
 </widget>
 <widget class="QComboBox" name="RING">
  <property name="geometry"><rect><x>170</x><y>10</y><width>150</width><height>24</height></rect></property>
 </widget>
 <widget class="QTableWidget" name="T1">
  <property name="geometry"><rect><x>170</x><y>40</y><width>200</width><height>100</height></rect></property>
 </widget>
 <widget class="QTableWidget" name="T2">
  <property name="geometry"><rect><x>170</x><y>150</y><width>200</width><height>100</height></rect></property>
 </widget>
</widget><resources/><connections/></ui>
)";

// Gives each test a newly loaded panel from its own temporary folder, with empty lists and tables,
// so that no test depends on what another inserted.
class Utilities : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::ensureApplication();
        InitDefaultSorting();
        listEvents.clear();
        // Registered before the form is loaded, because the form refers to the callback by name.
        // It records the event codes and returns 0.
        ui::registerCallback("UtilListCallback", [this](int, int, int event, void*, int, int) {
            listEvents.push_back(event);
            return 0;
        });
        vt::test::writeFile(dir.file("util.ui"), kForm);
        panel = ui::loadPanel(0, dir.file("util.ui"));
        ASSERT_GT(panel, 0) << ui::lastErrorDetail();
        ui::displayPanel(panel);
    }
    // The callback holds a pointer to this fixture, so it must be unregistered before the fixture
    // dies. The panel that can call it is discarded first.
    void TearDown() override
    {
        DestroyAll();
        ui::discardPanel(panel);
        ui::unregisterCallback("UtilListCallback");
    }
    // Reads the labels in display order. List and ring indexes start at 0, unlike table rows and
    // columns, which start at 1.
    std::vector<std::string> labels(const char* ctrl)
    {
        std::vector<std::string> out;
        for (int i = 0; i < ui::itemCount(panel, ctrl); ++i) out.push_back(ui::itemLabel(panel, ctrl, i));
        return out;
    }
    vt::test::TempDir dir;
    int panel = 0;
    std::vector<int> listEvents;
};

TEST_F(Utilities, SortedInsertionByLabelValueAndDirection)
{
    // The return value is the zero-based index the item got: "ana" opens the empty list at 0 and
    // "Bor" follows at 1.
    EXPECT_EQ(xlcInsertListItem(panel, "LIST", "ana", 1), 0);
    EXPECT_EQ(xlcInsertListItem(panel, "LIST", "Bor", 2), 1);
    // Equal by the collation: after the existing one.
    EXPECT_EQ(xlcInsertListItem(panel, "LIST", "Ana", 3), 1);
    EXPECT_EQ(xlcInsertListItem(panel, "LIST", "\x8Atefan", 4), 3);  // Š after S..., at the end
    // Goes behind ana, Ana and Bor to index 3, which pushes the label inserted before it on to
    // index 4.
    EXPECT_EQ(xlcInsertListItem(panel, "LIST", "Cene", 5), 3);
    EXPECT_EQ(labels("LIST"), (std::vector<std::string>{"ana", "Ana", "Bor", "Cene", "\x8Atefan"}));

    ui::clearItems(panel, "RING");
    // The first flag chooses between label and value as the sort key, the second the direction.
    // With both false the order is by value, descending: 5, 1, 9, 3, 7 becomes 9, 7, 5, 3, 1.
    for (int v : {5, 1, 9, 3, 7}) customInsertListItem(panel, "RING", "v" + std::to_string(v), v, false, false);
    std::vector<int> values;
    for (int i = 0; i < ui::itemCount(panel, "RING"); ++i) values.push_back(ui::itemValue(panel, "RING", i));
    EXPECT_EQ(values, (std::vector<int>{9, 7, 5, 3, 1}));
    ui::clearItems(panel, "RING");
    // Now the label is the key, still descending. All values are 0, so the order can come only
    // from the labels.
    for (const char* s : {"b", "d", "a", "c"}) customInsertListItem(panel, "RING", s, 0, true, false);
    EXPECT_EQ(labels("RING"), (std::vector<std::string>{"d", "c", "b", "a"}));
}

TEST_F(Utilities, TutorInsertionSkipsTitles)
{
    // Sorted by whole labels the result would be dr. Zorko, Novak, prof. Adam. Skipping the titles
    // compares Zorko, Novak and Adam, which gives exactly the reverse.
    xlcInsertListItemTutor(panel, "LIST", "dr. Zorko", 1);
    xlcInsertListItemTutor(panel, "LIST", "Novak", 2);
    xlcInsertListItemTutor(panel, "LIST", "prof. Adam", 3);
    EXPECT_EQ(labels("LIST"), (std::vector<std::string>{"prof. Adam", "Novak", "dr. Zorko"}));
}

TEST_F(Utilities, GreyListBoxesKeepTheUserOffGreyItems)
{
    for (int i = 0; i < 5; ++i) ui::insertItem(panel, "LIST", -1, "item" + std::to_string(i), i);
    // Returns the positive number under which the list is registered. FindListpos gives the same
    // number until RemoveListBox, and -1 after it.
    int number = EnableGreyListBox(panel, "LIST");
    EXPECT_GT(number, 0);
    EXPECT_EQ(FindListpos(panel, "LIST"), number);
    // A list can be registered once only; a second attempt returns -2 and leaves the first
    // registration in force.
    EXPECT_EQ(EnableGreyListBox(panel, "LIST"), -2);
    SetGreyVal(panel, "LIST", 1, true);
    SetGreyVal(panel, "LIST", 2, true);
    EXPECT_TRUE(ui::isItemGrey(panel, "LIST", 1));
    EXPECT_EQ(ui::itemLabel(panel, "LIST", 1), "item1");  // the label itself is untouched
    EXPECT_EQ(GetGreyVal(panel, "LIST", 2), 1);
    // With items 1 and 2 grey, the next normal index after 0 is 3, and the previous one before 3
    // is 0.
    EXPECT_EQ(NextIndex(panel, "LIST", 0), 3);
    EXPECT_EQ(PrevIndex(panel, "LIST", 3), 0);

    ui::setIndex(panel, "LIST", 0);
    vt::ui::TestDriver driver;
    // Down from 0 skips both grey items; the previous callback still sees the key.
    driver.key(panel, "LIST", ui::KEY_DOWN);
    EXPECT_EQ(ui::getIndex(panel, "LIST"), 3);
    // Enabling grey items puts a handler in front of the form's own callback, which must go on
    // receiving events.
    EXPECT_FALSE(listEvents.empty());
    // A click onto a grey item moves on to the next normal one in that direction.
    ui::setIndex(panel, "LIST", 0);
    // Sets the position from which the direction of the next choice is measured. From 0 to grey
    // item 2 is downwards and ends on 3; from 3 to grey item 1 is upwards and ends on 0.
    driver.chooseItem(panel, "LIST", 0);
    listEvents.clear();
    driver.chooseItem(panel, "LIST", 2);
    EXPECT_EQ(ui::getIndex(panel, "LIST"), 3);
    driver.chooseItem(panel, "LIST", 1);
    EXPECT_EQ(ui::getIndex(panel, "LIST"), 0);

    // Every item grey: arrows keep the selection.
    for (int i = 0; i < 5; ++i) SetGreyVal(panel, "LIST", i, true);
    // There is no normal item to move to in either direction, so the search must end and leave
    // index 3 as it was.
    ui::setIndex(panel, "LIST", 3);
    driver.key(panel, "LIST", ui::KEY_DOWN);
    driver.key(panel, "LIST", ui::KEY_UP);
    EXPECT_EQ(ui::getIndex(panel, "LIST"), 3);

    EnableAll(panel, "LIST");
    EXPECT_EQ(GetGreyVal(panel, "LIST", 4), 0);
    EXPECT_FALSE(ui::isItemGrey(panel, "LIST", 4));
    // A refilled list: the flags follow the new count.
    ui::insertItem(panel, "LIST", -1, "item5", 5);
    // The list was registered with five items, so index 5 exists only after the insertion. The
    // result 0 shows that the flags grew along with the list.
    EXPECT_EQ(SetGreyVal(panel, "LIST", 5, true), 0);
    EXPECT_EQ(RemoveListBox(panel, "LIST"), 0);
    EXPECT_EQ(FindListpos(panel, "LIST"), -1);
}

TEST_F(Utilities, TableCopiesAndClears)
{
    // Both tables get two columns and three rows. Cell calls take the row first and then the
    // column, so (2, 2) is the second cell of the middle row.
    for (const char* t : {"T1", "T2"}) {
        ui::insertColumns(panel, t, -1, 2);
        ui::insertRows(panel, t, -1, 3);
    }
    ui::setCellText(panel, "T1", 1, 1, "a");
    ui::setCellText(panel, "T1", 2, 2, "note");
    ui::setCellBackColor(panel, "T1", 1, 1, 0x112233);
    ui::setCellBackColor(panel, "T1", 2, 2, 0x445566);
    // The colour 0x112233 marks the cells whose text is left out. Cell (1, 1) has it and passes on
    // its colour only, while (2, 2) has another colour and keeps "note".
    copyCellsWithComments(panel, "T2", panel, "T1", 0x112233, 0xABCDEF, -1, -1);
    EXPECT_EQ(ui::cellBackColor(panel, "T2", 1, 1), 0x112233u);
    EXPECT_EQ(ui::cellText(panel, "T2", 1, 1), "");  // a lesson colour: no text
    EXPECT_EQ(ui::cellText(panel, "T2", 2, 2), "note");
    // Copies the single cell (1, 1) whatever its colour, so the text left out before now arrives.
    copyCells(panel, "T2", panel, "T1", 1, 1);
    EXPECT_EQ(ui::cellText(panel, "T2", 1, 1), "a");
    clearTableData(panel, "T2");
    EXPECT_EQ(ui::cellText(panel, "T2", 2, 2), "");
    EXPECT_EQ(ui::cellBackColor(panel, "T2", 2, 2), ui::COLOR_TRANSPARENT);
    // Clearing restores the row striping too: row 2 is shaded and row 1 is not.
    EXPECT_TRUE(ui::cellStyle(panel, "T2", 2, 1).shade);
    EXPECT_FALSE(ui::cellStyle(panel, "T2", 1, 1).shade);
    ui::setColumnLabel(panel, "T1", 2, "Tue");
    // Takes over the column labels as well as the cells, so T2 shows "Tue" without having been
    // labelled itself.
    replaceCells(panel, "T2", panel, "T1");
    EXPECT_EQ(ui::columnLabel(panel, "T2", 2), "Tue");
    EXPECT_EQ(ui::cellText(panel, "T2", 2, 2), "note");
    EXPECT_EQ(NumTableRows(panel, "T2"), 3);
    // Panel 0 stands for no panel and counts as a table without rows.
    EXPECT_EQ(NumTableRows(0, "T2"), 0);
    SetActiveCell(panel, "T2", 9, 1);  // outside: ignored
    // The table has three rows, so the request for row 9 changes nothing and row 3 stays active.
    EXPECT_EQ(GetActiveTableRow(panel, "T2"), 3);
    SetActiveCell(panel, "T2", 2, 1);
    EXPECT_EQ(GetActiveTableRow(panel, "T2"), 2);
    clearTable(panel, "T2");
    EXPECT_EQ(NumTableRows(panel, "T2"), 0);
    int r = -1, g = -1;
    // A component nobody needs may be passed as null, here the last one. From 0x102030 the first
    // is 0x10 and the second 0x20.
    GetColorComponents(0x102030, &r, &g, nullptr);
    EXPECT_EQ(r, 0x10);
    EXPECT_EQ(g, 0x20);
}

TEST_F(Utilities, PanelGeometryAndTitle)
{
    ui::setPanelTitle(panel, "Rooms");
    // An empty suffix must leave the title alone; only the second call adds text, giving "Rooms -
    // 2".
    AppendWindowTitle(panel, "");
    AppendWindowTitle(panel, " - 2");
    EXPECT_EQ(ui::panelTitle(panel), "Rooms - 2");
    ui::Rect before = ui::ctrlRect(panel, "RING");
    // The two numbers are offsets, horizontal and then vertical, not a new position.
    MoveControls(panel, 5, 7, {"RING", "LIST"});
    ui::Rect after = ui::ctrlRect(panel, "RING");
    EXPECT_EQ(after.left, before.left + 5);
    EXPECT_EQ(after.top, before.top + 7);
}

TEST_F(Utilities, WeekTablesShowReservationsHolidaysAndLessons)
{
    vt::test::ModelBuilder b;
    LoadResourceBundle(1);
    // Days count from 0 and columns from 1, so with this order day 1 stands in column 2 and day 2
    // in column 3.
    settings().dayOrder = {0, 1, 2, 3, 4, 5, 6, 1};
    int room = b.room("R1");
    int other = b.room("R2");
    // The 3 and 5 fit the week ranges asked for below: weeks 6 to 9 miss the reservation, and
    // weeks 1 to 3 reach it in week 3.
    int res = b.reservation({room}, {}, {}, 3, 5);
    Reservation* r = GetReservationById(&P().reservationMap, res);
    ASSERT_NE(r, nullptr);
    r->type = 2;
    // Days 1 and 2 with two slots from slot 4 cover rows 5 and 6 in columns 2 and 3, as slots also
    // count from 0 and rows from 1.
    r->fromDay = 1;
    r->toDay = 2;
    r->start = 4;
    r->duration = 2;
    r->note = "Seminar";
    PrepareWeekTable(panel, "T1", 0, 0);
    ASSERT_EQ(ui::columnCount(panel, "T1"), 7);
    // A week table has a column for each of the seven days and a row for each slot in timeList.
    // Row 1 is slot 0, labelled with its start and end time.
    ASSERT_EQ(ui::rowCount(panel, "T1"), P().timeList.count);
    EXPECT_EQ(ui::columnLabel(panel, "T1", 1), dayNames[0]);
    EXPECT_EQ(ui::rowLabel(panel, "T1", 1), std::string(GetStartTime(0)) + " - " + GetEndTime(0));

    // The two fills that must paint nothing come before the matching one, while the cells are
    // still transparent; afterwards a wrong match could not be told from the right one.
    FillReservationTable(panel, "T1", P().reservationMap, 6, 9, room, 0, 0, true);  // other weeks
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 5, 2), ui::COLOR_TRANSPARENT);
    FillReservationTable(panel, "T1", P().reservationMap, 1, 3, other, 0, 0, true);  // another room
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 5, 2), ui::COLOR_TRANSPARENT);
    FillReservationTable(panel, "T1", P().reservationMap, 1, 3, room, 0, 0, true);
    // The colour follows from the reservation's type, set to 2 above.
    const unsigned colour = mapColorInv(2);
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 5, 2), colour);   // Tuesday, slot 4
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 6, 3), colour);   // Wednesday, slot 5
    // Slots 4 and 5 are taken, so row 7, slot 6, is the first free one. Column 1 is day 0, the day
    // before the reservation begins.
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 7, 2), ui::COLOR_TRANSPARENT);
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 5, 1), ui::COLOR_TRANSPARENT);
    EXPECT_EQ(ui::cellText(panel, "T1", 5, 2), "Seminar");

    // Both grids, by any group of a list.
    r->groups = IntList{44};
    ClearReservationTable(panel, "T1");
    PrepareWeekTable(panel, "T2", 0, 0);
    // Paints the same reservations into both tables. One common group is enough: 44 matches
    // although 7 does not. The last argument is false, so the note is not written, while the
    // earlier fill with true did show it.
    FillReservationTable2(panel, "T1", "T2", P().reservationMap, 1, 3, 0, 0, IntList{7, 44}, false);
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 5, 2), colour);
    EXPECT_EQ(ui::cellBackColor(panel, "T2", 6, 3), colour);
    EXPECT_EQ(ui::cellText(panel, "T2", 5, 2), "");
    ClearReservationTable(panel, "T2");
    // Group 7 alone does not match. T2 was cleared just before, so any colour in it would come
    // from this call; T1 keeps its paint for the lesson check that follows.
    FillReservationTable2(panel, "T1", "T2", P().reservationMap, 1, 3, 0, 0, IntList{7}, false);
    EXPECT_EQ(ui::cellBackColor(panel, "T2", 5, 2), ui::COLOR_TRANSPARENT);
    // A lesson's paint leaves the reservation's cells alone.
    colorWeekTableCell(panel, "T1", 1, 3, 3, 0x00AA00);
    // Day 1, slot 3 is column 2, row 4, just above the reservation. That free cell takes the
    // lesson colour, and row 5 keeps the reservation's.
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 4, 2), 0x00AA00u);
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 5, 2), colour);

    ClearReservationTable(panel, "T1");
    // Clearing removes colour and text but leaves the table's shape and row striping, so it can be
    // filled again without a new PrepareWeekTable.
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 5, 2), ui::COLOR_TRANSPARENT);
    EXPECT_EQ(ui::cellText(panel, "T1", 5, 2), "");
    EXPECT_TRUE(ui::cellStyle(panel, "T1", 2, 1).shade);

    int d = 0, m = 0;
    getDMFromWDOW(10, 2, &d, &m, nullptr);  // Wednesday of week 10
    AddToIntList(&P().holidayDays, d);
    // The two holiday lists run in parallel: the day at an index belongs to the month at the same
    // index, so both must always grow together.
    AddToIntList(&P().holidayMonths, m);
    MarkHolidays(panel, "T1", 10);
    // A holiday colours its whole column, from the first slot to the last. Day 2 is column 3;
    // column 2 beside it must stay clear.
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 1, 3), settings().colors.HolidayColor);
    EXPECT_EQ(ui::cellBackColor(panel, "T1", P().timeList.count, 3), settings().colors.HolidayColor);
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 1, 2), ui::COLOR_TRANSPARENT);
    MarkHolidays(panel, "T1", 11);
    EXPECT_EQ(ui::cellBackColor(panel, "T1", 1, 4), ui::COLOR_TRANSPARENT);
}

TEST_F(Utilities, ChooserListsAndCourseOrder)
{
    vt::test::ModelBuilder b;
    int r1 = b.room("A", 10), r2 = b.room("B", 20), r3 = b.room("C", 30);
    IntList chosen{r2};
    // Splits the rooms in two: those not in the chosen list go to LIST and the chosen ones to
    // RING. Labels carry the seats, and item values the room ids.
    FillRoomsSelLists(panel, "LIST", "RING", chosen);
    EXPECT_EQ(labels("LIST"), (std::vector<std::string>{"A (10)", "C (30)"}));
    EXPECT_EQ(labels("RING"), (std::vector<std::string>{"B (20)"}));
    EXPECT_EQ(ui::itemValue(panel, "LIST", 1), r3);
    EXPECT_EQ(ui::itemValue(panel, "RING", 0), r2);
    (void)r1;

    int prog = b.program("P");
    int br = b.branch(prog, "B1", 2);
    ui::clearItems(panel, "LIST");
    std::vector<int> ids;
    for (int order : {5, 1, 5, 3}) {
        int id = b.course("C" + std::to_string(ids.size()), {br});
        // The order must be set before the insertion, because the place in the list is worked out
        // from it at that moment.
        getCourseById(id)->order = order;
        ids.push_back(id);
        courseInsertListItemHelper(panel, "LIST", "c", *getCourseById(id));
    }
    std::vector<int> values;
    for (int i = 0; i < ui::itemCount(panel, "LIST"); ++i) values.push_back(ui::itemValue(panel, "LIST", i));
    // The orders 5, 1, 5, 3 belong to ids[0] to ids[3]. Sorted they give 1, 3, 5, 5, and the two
    // fives stay in the sequence in which they came.
    EXPECT_EQ(values, (std::vector<int>{ids[1], ids[3], ids[0], ids[2]}));  // equal orders keep insertion order
    // The same in a table: the course id in column 2.
    for (int id : ids) courseInsertTableItem(panel, "T1", "c", *getCourseById(id));
    ASSERT_EQ(ui::rowCount(panel, "T1"), 4);
    std::vector<int> rows;
    for (int r = 1; r <= 4; ++r) rows.push_back(ui::cellInt(panel, "T1", r, 2));
    EXPECT_EQ(rows, values);
    Course* c = getCourseById(ids[0]);
    c->code = "X1";
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the code.
    EXPECT_EQ(getCourseSelectDisplayStr(*c).rfind("X1, 2", 0), 0u);
}

// The row a course goes to in a table kept in course order: before the first
// row of greater order; the table itself does not change.
TEST_F(Utilities, CourseTablePlaceFollowsTheOrder)
{
    vt::test::ModelBuilder b;
    int prog = b.program("P");
    int br = b.branch(prog, "B1", 1);
    for (int order : {1, 3, 5, 5}) {
        int id = b.course("C" + std::to_string(order), {br});
        getCourseById(id)->order = order;
        courseInsertTableItem(panel, "T1", "c", *getCourseById(id));
    }
    // The probe is never put into the table; only its order changes, so each case is measured
    // against the same four rows.
    const int probe = b.course("Probe", {br});
    // Each pair is an order and the row expected for it among the orders 1, 3, 5, 5. Order 3 goes
    // behind its equal to row 3, order 4 also to row 3, and 5 or 9 to row 5, one past the last
    // row.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 2}, {2, 2}, {3, 3}, {4, 3}, {5, 5}, {9, 5}};
    for (const auto& [order, row] : cases) {
        getCourseById(probe)->order = order;
        EXPECT_EQ(row, courseInsertTableItemHelper(panel, "T1", *getCourseById(probe))) << "order " << order;
    }
    EXPECT_EQ(4, ui::rowCount(panel, "T1"));
    EXPECT_EQ(1, courseInsertTableItemHelper(panel, "T2", *getCourseById(probe)));  // an empty table
}

// ---------------------------------------------------------------- popups

class Popups : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::ensureApplication();
        // Fills the global texts such as YES_TEXT, with which the tests compare the buttons shown.
        LoadResourceBundle(1);
        InstallShellServices();
    }
    vt::ui::TestDriver driver;
};

TEST_F(Popups, ButtonsComeFromTheBundleWithTheirEnterAndEscButtons)
{
    // Answers are set before the popup is opened, since the call returns only when it has been
    // answered. Buttons count from 1: the first gives 1 and the second 0.
    driver.answerPopup(1);
    EXPECT_EQ(xlcConfirmPopup("T", "Q?"), 1);
    driver.answerPopup(2);
    EXPECT_EQ(xlcConfirmPopup("T", "Q?"), 0);
    const auto& c = driver.popupsShown().front();
    EXPECT_EQ(c.buttons, (std::vector<std::string>{YES_TEXT, NO_TEXT}));
    EXPECT_EQ(c.enterButton, 1);
    EXPECT_EQ(c.escButton, 2);

    driver.answerPopup(2);
    // Returns the number of the button itself, not a yes or no, so 2 here means that deletion was
    // chosen.
    EXPECT_EQ(xlcMessagePopupWithDelete("T", "M"), 2);
    const auto& d = driver.popupsShown().back();
    EXPECT_EQ(d.buttons, (std::vector<std::string>{CLOSE_TEXT, RES_DELETE_ITEM_TEXT}));
    EXPECT_EQ(d.escButton, 1);  // Esc never deletes
    EXPECT_EQ(d.enterButton, 1);
}

TEST_F(Popups, PromptCutsTheAnswerAndCancelLeavesIt)
{
    std::string answer = "old";
    driver.answerPopup(1, "abcdefgh");
    // The 5 is the longest answer allowed: the eight letters typed come back as "abcde".
    EXPECT_EQ(xlcPromptPopup("T", "Name:", answer, 5), 1);
    EXPECT_EQ(answer, "abcde");
    EXPECT_TRUE(driver.popupsShown().back().input);
    EXPECT_EQ(driver.popupsShown().back().buttons, (std::vector<std::string>{CONFIRM_TEXT, CANCEL_TEXT}));
    driver.answerPopup(2, "zzz");
    EXPECT_EQ(xlcPromptPopup("T", "Name:", answer, 5), 0);
    // The typed "zzz" is dropped on Cancel; the caller's string keeps what it held before the
    // call.
    EXPECT_EQ(answer, "abcde");
}

TEST_F(Popups, QuitPopupEndsTheModalLoopOfItsPanel)
{
    vt::test::TempDir dir;
    vt::test::writeFile(dir.file("small.ui"),
                        "<?xml version=\"1.0\"?><ui version=\"4.0\"><class>SMALL</class><widget class=\"QWidget\" "
                        "name=\"SMALL\"><widget class=\"QPushButton\" name=\"CLOSE\"><property name=\"callback\" "
                        "stdset=\"0\"><string>QuitPopupCallback</string></property></widget></widget><resources/>"
                        "<connections/></ui>");
    // Must come before the panel is loaded, because the form's button finds QuitPopupCallback by
    // its name.
    RegisterShellCallbacks();
    int p = ui::loadPanel(0, dir.file("small.ui"));
    ASSERT_GT(p, 0) << ui::lastErrorDetail();
    // runModal does not return until the loop ends, so the click is arranged beforehand and runs
    // inside the loop.
    driver.onLoop(p, [&] { EXPECT_TRUE(driver.click(p, "CLOSE")); });
    EXPECT_EQ(ui::runModal(p), ui::LOOP_CANCELLED);
    EXPECT_EQ(ui::activePopup(), 0);
    ui::discardPanel(p);
    UnregisterShellDefaults();
}

// ---------------------------------------------------------------- help

class Help : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::ensureApplication();
        // Points the search for resources at the temporary folder, so each test decides which help
        // files and which map exist.
        setenv("VT_RESOURCE_DIR", res.path().c_str(), 1);
        vt::sys::makeFolders(res.file("Help"));
        Config().language = 1;
    }
    // The environment belongs to the whole process. Left set, it would send later tests to a
    // folder that is already deleted.
    void TearDown() override { unsetenv("VT_RESOURCE_DIR"); }
    vt::test::TempDir res;
};

TEST_F(Help, ChapterFromTheMapThenDefaultThen1000)
{
    // The lines end in CR LF, so a number must be read correctly with the carriage return behind
    // it.
    vt::test::writeFile(res.file("Help/HelpMap.ini"), "[HelpMap]\r\nUrnik=42\r\ndefault=5\r\n");
    EXPECT_EQ(getChapter("Urnik"), 42);
    EXPECT_EQ(getChapter("Nothing"), 5);
    // The same topic gives another result once the file is rewritten, so the map has to be read
    // again and not kept from the first call.
    vt::test::writeFile(res.file("Help/HelpMap.ini"), "[HelpMap]\r\nUrnik=42\r\n");
    EXPECT_EQ(getChapter("Nothing"), 1000);
}

TEST_F(Help, HelpFileFallsBackByLanguage)
{
    vt::test::writeFile(res.file("Help/VeskTimetableHelp_lng4.html"), "<html></html>");
    std::string path;
    // Language 10 is served by the lng4 file as long as one exists. The result 0 means success,
    // and the path comes back through the first argument.
    EXPECT_EQ(GetHelpFilename(path, 10), 0);
    EXPECT_EQ(path, res.file("Help/VeskTimetableHelp_lng4.html"));
    // The temporary folder holds no lng1 file, so the path leads elsewhere and only the file name
    // is compared.
    EXPECT_EQ(GetHelpFilename(path, 1), 0);  // the shipped English file
    EXPECT_NE(path.find("VeskTimetableHelp_lng1.html"), std::string::npos);
    // With the lng4 file gone, language 10 falls back to lng2, the same file that language 7 gets.
    vt::sys::removeFileIfExists(res.file("Help/VeskTimetableHelp_lng4.html"));
    EXPECT_EQ(GetHelpFilename(path, 10), 0);
    EXPECT_NE(path.find("VeskTimetableHelp_lng2.html"), std::string::npos);
    EXPECT_EQ(GetHelpFilename(path, 7), 0);
    EXPECT_NE(path.find("VeskTimetableHelp_lng2.html"), std::string::npos);
}

// Uses no fixture, so the resource folder is not redirected and the shipped map and help files are
// compared with each other. A topic whose number has no matching anchor in one of them would open
// the help at the wrong place.
TEST(HelpFiles, EveryMappedTopicHasAChapterInEachShippedHelpFile)
{
    const std::string map = vt::sys::findShippedFile("Help/HelpMap.ini");
    ASSERT_FALSE(map.empty());
    std::vector<std::string> files;
    for (const char* name : {"Help/VeskTimetableHelp_lng1.html", "Help/VeskTimetableHelp_lng2.html"}) {
        const std::string path = vt::sys::findShippedFile(name);
        ASSERT_FALSE(path.empty()) << name;
        files.push_back(vt::test::readFile(path));
    }
    std::istringstream lines(vt::test::readFile(map));
    int topics = 0;
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        // Skips blank lines, comments, section headings and lines without a value. The test for an
        // empty line comes first, because the next ones look at its first character.
        if (line.empty() || line[0] == ';' || line[0] == '[' || eq == std::string::npos) continue;
        // getline removes only the line feed. A carriage return left on the number would become
        // part of the anchor searched for, and no topic would be found.
        std::string number = line.substr(eq + 1);
        while (!number.empty() && (number.back() == '\r' || number.back() == ' ')) number.pop_back();
        ++topics;
        for (size_t f = 0; f < files.size(); ++f)
            EXPECT_NE(std::string::npos, files[f].find("id=\"topic" + number + "\""))
                << line << " in help file " << f + 1;
    }
    // Guards against a check that passes because it read nothing: a map that is empty or in
    // another form would give no topics and so no failures.
    EXPECT_GT(topics, 40);
    EXPECT_NE(std::string::npos, vt::test::readFile(map).find("MdlMessage=560"));
}

// No program to show the help (a machine without a browser): a popup says
// so and names the help file.
TEST_F(Help, AHelpThatCannotBeOpenedIsReportedWithItsFile)
{
    vt::test::writeFile(res.file("Help/HelpMap.ini"), "[HelpMap]\r\nSelLng=77\r\n");
    vt::test::writeFile(res.file("Help/VeskTimetableHelp_lng1.html"), "<html></html>");
    vt::ui::TestDriver driver;
    installServiceHooks();
    std::vector<std::string> asked;
    // Stands in for a system that cannot open the address: it notes what was asked for and reports
    // an error. It is assigned after installServiceHooks so that it is the one in use.
    vt::ui::popupService().openUrl = [&](const std::string& url) {
        asked.push_back(url);
        return vt::ui::UI_ERR_GENERAL;
    };
    driver.answerPopup(1);
    // F1 counts as handled, with result 1, even though the help could not be shown; the user
    // learns of it from the popup.
    EXPECT_EQ(HelpKeyHandler("SelLng", 0, ui::EV_KEY, ui::KEY_F1), 1);
    ASSERT_EQ(asked.size(), 1u);
    // The handler looked up SelLng in the map and passed its chapter 77 on as the anchor of the
    // address.
    EXPECT_NE(asked[0].find("#topic77"), std::string::npos);
    ASSERT_EQ(driver.popupsShown().size(), 1u);
    EXPECT_EQ(driver.popupsShown()[0].title, ERROR_TITLE);
    EXPECT_NE(driver.popupsShown()[0].message.find(res.file("Help/VeskTimetableHelp_lng1.html")), std::string::npos)
        << driver.popupsShown()[0].message;
}

// A help file in a folder whose name is not ASCII opens by its file URL.
TEST_F(Help, AHelpFileOutsideAsciiOpensByItsUrl)
{
    vt::test::TempDir other;
    const std::string folder = other.file("Pomo\xc4\x8d \xc5\xa1ola/");  // "Pomoč šola" in UTF-8
    ASSERT_TRUE(vt::sys::makeFolders(folder + "Help"));
    vt::test::writeFile(folder + "Help/VeskTimetableHelp_lng1.html", "<html></html>");
    // Replaces the folder set by the fixture; TearDown removes the variable whichever value it
    // has.
    setenv("VT_RESOURCE_DIR", folder.c_str(), 1);
    vt::ui::TestDriver driver;
    EXPECT_EQ(showHelp(12), 0);
    ASSERT_EQ(driver.urlsOpened().size(), 1u);
    // Each UTF-8 byte outside ASCII is written as a percent code: the bytes C4 8D become %C4%8D
    // and the space %20. The slashes and the # before the topic must stay as they are, or the
    // address would lose its parts.
    EXPECT_NE(driver.urlsOpened()[0].find("Pomo%C4%8D%20%C5%A1ola/Help/VeskTimetableHelp_lng1.html#topic12"),
              std::string::npos)
        << driver.urlsOpened()[0];
    EXPECT_TRUE(driver.popupsShown().empty());
}

TEST_F(Help, F1OpensTheTopicAndEscEndsAModalScreen)
{
    vt::test::writeFile(res.file("Help/HelpMap.ini"), "[HelpMap]\r\nSelLng=77\r\n");
    vt::ui::TestDriver driver;
    EXPECT_EQ(HelpKeyHandler("SelLng", 0, ui::EV_KEY, ui::KEY_F1), 1);
    ASSERT_EQ(driver.urlsOpened().size(), 1u);
    EXPECT_NE(driver.urlsOpened()[0].find("VeskTimetableHelp_lng1.html#topic77"), std::string::npos);
    // Other keys and other events return 0, which leaves them to the screen's own handling.
    EXPECT_EQ(HelpKeyHandler("SelLng", 0, ui::EV_KEY, 'x'), 0);
    EXPECT_EQ(HelpKeyHandler("SelLng", 0, ui::EV_COMMIT, 0), 0);

    RegisterShellCallbacks();
    int p = ui::loadPanel(0, "sel_lng.ui");
    ASSERT_GT(p, 0);
    // Esc is sent to the panel with control 0, that is, to no particular control, and must end the
    // loop as cancelled.
    driver.onLoop(p, [&] { driver.key(p, 0, ui::KEY_ESC); });
    EXPECT_EQ(ui::runModal(p), ui::LOOP_CANCELLED);
    ui::discardPanel(p);
    UnregisterShellDefaults();
    EXPECT_EQ(HelpKeyOfCallback("UrnikCallback"), "Urnik");
    // The longer ending HelpCallback has to be removed as a whole; taking off only Callback would
    // leave DatePickerHelp, which is not the key wanted.
    EXPECT_EQ(HelpKeyOfCallback("DatePickerHelpCallback"), "DatePicker");
}

// ---------------------------------------------------------------- fillers

TEST(Fillers, RecentMenuNamesKeepRootAndTail)
{
    EXPECT_EQ(GetRecentMenuItemName("/home/a/b.xml"), "/home/a/b.xml");
    // The path has 61 characters. Its last four parts, from /2026 on, take 38 and fit the limit of
    // 40 for the tail; with /timetables they would take 49.
    const std::string p60 = "/home/office/timetables/2026/winter/faculty-arts/final_v2.xml";
    ASSERT_GE(p60.size(), 48u);
    std::string n = GetRecentMenuItemName(p60);
    EXPECT_EQ(n.rfind("/home...", 0), 0u) << n;
    // Drops the eight characters of "/home..." so that the rest can be compared with the end of
    // the full path.
    std::string tail = n.substr(8);
    EXPECT_EQ(tail.front(), '/');
    EXPECT_LE(tail.size(), 45u - 5u);
    EXPECT_EQ(p60.substr(p60.size() - tail.size()), tail);
    // The longest such tail: one more folder would not fit.
    size_t prev = p60.rfind('/', p60.size() - tail.size() - 1);
    // Finds the slash one folder further to the left and shows that a tail starting there would
    // exceed the limit, so the name was not cut more than needed.
    EXPECT_GT(p60.size() - prev, 45u - 5u);
}

TEST(Fillers, DurationLabels)
{
    // The setting is the length of two slots in minutes, so 60 makes one slot half an hour: 2
    // slots are 1h and 3 slots are 1,5h.
    settings().doubleDuration = 60;
    settings().advancedFlags &= ~ADV_SHOW_DURATION_MINUTES;
    EXPECT_EQ(DurationComboLabel(2), "1h");
    EXPECT_EQ(DurationComboLabel(3), "1,5h");
    EXPECT_EQ(DurationComboLabel(1), "0,5h");
    settings().advancedFlags |= ADV_SHOW_DURATION_MINUTES;
    EXPECT_EQ(DurationComboLabel(3), "1h 30min");
    EXPECT_EQ(DurationComboLabel(1), "30min");
    settings().advancedFlags &= ~ADV_SHOW_DURATION_MINUTES;
    // With 45 minutes for two slots, 4 slots make 90 minutes. The label then uses hours and
    // minutes with spaces although the minutes flag is off.
    settings().doubleDuration = 45;
    EXPECT_EQ(DurationComboLabel(4), "1 h 30 min");
    EXPECT_EQ(DurationComboLabel(2), "45 min");
    EXPECT_EQ(DurationComboLabel(8), "3 h");
    // The settings are global, so the usual 60 is put back for the tests that follow.
    settings().doubleDuration = 60;
}

TEST(Fillers, TutorsAreBusyWhenTheirTurnSharesOne)
{
    vt::test::ModelBuilder b;
    int lec = b.execType("Lecture");
    int t7 = b.tutor("Ana", "A"), t9 = b.tutor("Bor", "B"), t3 = b.tutor("Cene", "C");
    int room = b.room("R1");
    int prog = b.program("P");
    int br = b.branch(prog, "B1");
    int g = b.group("G", br);
    int c = b.course("C", {br});
    int cp = b.coursePart(c, lec);
    // The turn has two tutors, and the check below asks about one of them: a single shared tutor
    // is enough to be busy.
    int turn = b.turn(cp, {t7, t9});
    int tp = b.turnPart(turn, {g});
    // The lesson is on day 1 in slots 4 and 5, in weeks 3 to 10. The checks below pass a week
    // range, the day, the first slot and the number of slots, and each free case moves just one of
    // these out of reach.
    b.lesson(c, tp, room, 1, 4, 2, 3, 10);
    IntList only7{t7};
    IntList other{t3};
    EXPECT_FALSE(AreTutorsFree(only7, 1, 52, 1, 5, 1));   // shares tutor 7
    EXPECT_TRUE(AreTutorsFree(other, 1, 52, 1, 5, 1));
    EXPECT_TRUE(AreTutorsFree(only7, 11, 20, 1, 5, 1));  // other weeks
    EXPECT_TRUE(AreTutorsFree(only7, 1, 52, 2, 5, 1));   // other day
    EXPECT_TRUE(AreTutorsFree(only7, 1, 52, 1, 6, 2));   // after the lesson
    // Slots 3 and 4 are asked for, and slot 4 is already taken.
    EXPECT_FALSE(AreTutorsFree(only7, 1, 52, 1, 3, 2));  // overlaps its first slot
}

TEST(Fillers, HolidaysAndTimeSlots)
{
    vt::test::ModelBuilder b;
    AddToIntList(&P().holidayDays, 25);
    AddToIntList(&P().holidayMonths, 12);
    EXPECT_TRUE(IsHoliday(25, 12));
    // The day comes first and the month second; swapped, the same numbers are no holiday.
    EXPECT_FALSE(IsHoliday(12, 25));
    int slot = 500;
    // Corrects the value in place: a slot past the end becomes the last valid index, count - 1,
    // and one within range stays.
    CorrectTimeSlot(&slot);
    EXPECT_EQ(slot, P().timeList.count - 1);
    slot = 3;
    CorrectTimeSlot(&slot);
    EXPECT_EQ(slot, 3);
}

TEST(Fillers, ParseDateReadsTheLongFormatAndChecksIt)
{
    settings().longDateFormat = "%dd.%mm.%yyyy";
    int d = 0, m = 0;
    EXPECT_EQ(ParseDate("03.11.2026", &d, &m, false), 0);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(m, 11);
    // The two failures differ: -1 for text that does not follow the format, -2 for a date that can
    // be read but does not exist.
    EXPECT_EQ(ParseDate("hello", &d, &m, false), -1);
    EXPECT_EQ(ParseDate("33.11.2026", &d, &m, false), -2);
}

// A screen's date check shows the reason of a refused date when asked.
TEST(Fillers, CheckDateShowsTheReasonWhenAsked)
{
    // With a school year from October 2016, February falls in 2017, which has 28 days, so 29
    // February is refused below.
    setSchoolYearData(1, 10, 2016);
    std::vector<std::string> shown;
    // The message service is global. It is kept here and put back at the end, because the
    // replacement refers to a local list that dies with the test.
    auto saved = services().messagePopup;
    services().messagePopup = [&](const std::string& t, const std::string& m) { shown.push_back(t + "|" + m); };
    // The last argument decides whether the reason is shown. April has 30 days, so the 31st gives
    // -2, but with 0 nothing appears.
    EXPECT_EQ(-2, checkDate(31, 4, 0));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(0, checkDate(30, 4, 1));
    EXPECT_TRUE(shown.empty());
    // A wrong month gives -1 and a wrong day -2. Each is shown once, so the list holds two
    // messages in this sequence.
    EXPECT_EQ(-1, checkDate(1, 13, 1));
    EXPECT_EQ(-2, checkDate(29, 2, 1));
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(ERROR_TITLE + "|" + DTU_WRONG_MONTH, shown[0]);
    EXPECT_EQ(ERROR_TITLE + "|" + checkDateMessage(29, 2), shown[1]);
    services().messagePopup = saved;
}

TEST(Fillers, RoomNames)
{
    vt::test::ModelBuilder b;
    int prop = b.roomProperty("Projector");
    int id = b.room("P1", 40, {prop});
    const Room* r = nullptr;
    // The builder returns only an id, so the room itself is looked up in the project's array.
    for (const Room& x : P().roomArray)
        if (x.id == id) r = &x;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ComposeRoomNameWithNumOfSeats(*r), "P1 (40)");
    EXPECT_EQ(ComposeRoomNameWithProperties(*r), "P1 (40 " + CMN_SEATS + ", Projector)");
}

// A count before a noun, in both languages: the seats of a room label, the
// students of a not-allocated row and the group-size warning.
TEST(Fillers, CountsTakeTheNounFormOfTheirNumber)
{
    struct Case {
        int n;
        const char* slStudents;  // MAIN_STUDENT_k and MAIN_IS_ALLOCATED_k
        const char* enStudents;
        const char* enVerb;
    };
    // The Slovenian form follows the last two digits: 101 takes the form of 1, 102 that of 2 and
    // 104 that of 4, while 11, 21 and 111 take the same form as 5 and 0. English separates only 1
    // from the rest.
    const Case cases[] = {
        {0, "\x9Atudentov", "students", "are"},   {1, "\x9Atudent", "student", "is"},
        {2, "\x9Atudenta", "students", "are"},    {3, "\x9Atudenti", "students", "are"},
        {4, "\x9Atudenti", "students", "are"},    {5, "\x9Atudentov", "students", "are"},
        {11, "\x9Atudentov", "students", "are"},  {21, "\x9Atudentov", "students", "are"},
        {101, "\x9Atudent", "students", "are"},   {102, "\x9Atudenta", "students", "are"},
        {104, "\x9Atudenti", "students", "are"},  {111, "\x9Atudentov", "students", "are"},
    };
    vt::test::ModelBuilder b;
    for (int language : {1, 2}) {
        ASSERT_EQ(LoadResourceBundle(language), 0);
        for (const Case& c : cases) {
            // Adds the language and the number to any failure below, which would otherwise not
            // show the pass it came from.
            SCOPED_TRACE(std::to_string(language) + ": " + std::to_string(c.n));
            const std::string n = std::to_string(c.n);
            int id = b.room("B8", c.n);
            const Room* room = getRoomById(id);
            ASSERT_NE(room, nullptr);
            const bool sl = language == 2;
            EXPECT_EQ(ComposeRoomNameWithProperties(*room), "B8 (" + n + (sl ? " sed.)" : " Seats)"));
            const std::string noun = sl ? std::string(c.slStudents) : std::string(c.enStudents);
            EXPECT_EQ(StudentCountText(c.n), n + " " + noun);
            if (c.n == 0) continue;  // no difference, no warning
            // More students than places, and fewer.
            const std::string counted = n + " " + noun + (sl ? "" : std::string(" ") + c.enVerb);
            // A positive number means too many students. The Slovenian literal is split after \x8E
            // because the following e is a hexadecimal digit and would be read as part of the
            // escape.
            EXPECT_EQ(GroupSizeWarningText(c.n),
                      sl ? "\x8Atevilo \x9Atudentov se ne ujema z velikostjo skupine: " + counted +
                               " preve\xE8.\n\x8E" "elite vseeno nadaljevati?"
                         : "The group size does not match: " + counted + " too many.\nContinue anyway?");
            // A negative number means missing students. The text shows it without the sign, with
            // the noun form of the same count.
            std::string under = GroupSizeWarningText(-c.n);
            EXPECT_NE(under.find(": " + counted + (sl ? " premalo.\n" : " missing.\n")), std::string::npos) << under;
        }
    }
    // The last pass leaves the language 2 texts loaded; they are dropped so that later tests do
    // not meet them.
    DiscardMessages();
}

// ---------------------------------------------------------------- About

class About : public shelltest::ShellTest {};

TEST_F(About, ShowsTheSystemAndNeverTheMobileKey)
{
    writeConfig(1);
    // Written before the program starts, so that there is a real key on disk which the box could
    // show by mistake.
    vt::test::writeFile(data.file("apikey.txt"), "very-secret-key-123\n");
    std::string serial, key, product, version;
    unsigned link = 0;
    // The texts are copied into locals while the box is open, because the panel is gone by the
    // time they are checked.
    EXPECT_EQ(start({}, [&] {
        EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "ABOUT"));
        // A failed ASSERT leaves only this lambda, not the whole test; it keeps the lines below
        // from using a panel that does not exist.
        ASSERT_GT(aboutPanel, 0);
        serial = ui::text(aboutPanel, "SERIAL");
        key = ui::text(aboutPanel, "KEY");
        product = ui::text(aboutPanel, "TEXTMSG_1");
        version = ui::text(aboutPanel, "TEXTMSG_2");
        link = ui::textColor(aboutPanel, "MAKER_LINK");
        driver->clickAt(aboutPanel, "MAKER_LINK", 3, 3);
        driver->click(aboutPanel, "CLOSE");
        EXPECT_EQ(aboutPanel, 0);
    }), 0);
    EXPECT_EQ(serial.rfind("OS: Linux ", 0), 0u);
    // The key field must show asterisks and no part of the stored key.
    EXPECT_EQ(key.find("very-secret"), std::string::npos);
    EXPECT_NE(key.find("*"), std::string::npos);
    EXPECT_EQ(product, "Vesk Timetable");
    EXPECT_NE(version.find("6.84.0 (2656)"), std::string::npos);
    EXPECT_EQ(link, 0x0000FFu);
    bool closedByEsc = false;
    EXPECT_EQ(start({}, [&] {
        EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "ABOUT"));
        driver->key(aboutPanel, 0, ui::KEY_ESC);
        // Recorded before the box is opened again, since the next opening sets aboutPanel anew.
        closedByEsc = aboutPanel == 0 && ui::activePopup() == 0;
        EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "ABOUT"));
        // The window's close box has to leave the same state as Esc: no panel number and no active
        // popup.
        driver->closeBox(aboutPanel);
        EXPECT_EQ(aboutPanel, 0);
        EXPECT_EQ(ui::activePopup(), 0);
    }), 0);
    EXPECT_TRUE(closedByEsc);
    std::string maker, productUrl;
    AboutUrls(maker, productUrl);
    // Only the click on the link in the first run may open an address. Opening and closing the box
    // twice in the second run adds none.
    ASSERT_EQ(driver->urlsOpened().size(), 1u);
    EXPECT_EQ(driver->urlsOpened()[0], maker);
}

}  // namespace
