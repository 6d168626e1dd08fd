// Clicks in the main window's grid on a small handmade project, offscreen.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "editorfixture.h"
#include "editors/scheduleeditor.h"
#include "engine/candidates.h"
#include "model/blocked_years.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/ui/ui.h"
#include "workspace/grid.h"
#include "workspace/gridfill.h"
#include "workspace/gridinteraction.h"
#include "workspace/occupancyscreen.h"
#include "workspace/shell.h"
#include "workspace/shellfixture.h"

namespace ui = vt::ui;
using namespace vt::test;

namespace {

// Drives the main window's grid with scripted mouse, key and menu input and checks both the cells'
// colours and the lessons and reservations of the project afterwards. Most tests pass a body to
// run(), which starts the program, builds a small project and calls the body inside the main loop.
// A body queues its menu answers, popup answers and panel handlers first and sends the input last,
// because the menus and editors open and close within the input call. Lesson a (Monday) and lesson
// b (Tuesday) both lie in room R1 and are the starting point that the expected numbers refer to.
class GridClicks : public shelltest::ShellTest {
protected:
    // Routes the editors' message and question popups to the scripted responder, and keeps the one
    // it replaces so that TearDown can put it back.
    void SetUp() override
    {
        ShellTest::SetUp();
        previous = setEditorPopups(&popups);
    }
    // The responder goes back before the fixture, and popups with it, is destroyed; otherwise the
    // editors would keep a pointer to a dead object. Move mode lives outside the fixture, so a
    // test that stopped halfway would hand it on to the next one if it were not ended here.
    void TearDown() override
    {
        setEditorPopups(previous);
        endMoveMode();
        ShellTest::TearDown();
    }
    // Starts the program on the handmade project, the room view of R1 in
    // week 4, and runs `body` in the main loop.
    void run(std::function<void()> body)
    {
        writeConfig(1);
        // Set inside the callback and checked after start(), so a start that returns 0 without
        // reaching the callback still fails the test.
        bool ran = false;
        EXPECT_EQ(0, start({}, [&] {
            f = buildFaculty();
            // Start 2 with duration 2 covers slots 2 and 3. Days and slots count from 0, weeks
            // from 1, and the last week is included.
            a = addLesson(f.c1, f.c1tp, f.r1, 0, 2, 2, 1, 10);  // Monday 2-3, weeks 1-10
            b = addLesson(f.c2, f.c2tp, f.r1, 1, 4, 2, 1, 10);  // Tuesday 4-5
            SetZoom(mainPanel, true);
            ChangeView(VIEW_ROOM);
            RefreshRoomList();
            // The room is chosen after the list is refreshed, because the list must hold f.r1
            // before it can be selected.
            ui::setInt(mainPanel, "ROOM", f.r1);
            SetSelectedWeek(4);
            RefreshWorkspace();
            // Building the project must not count as a change: from here on IsProjectChanged()
            // tells what the body itself did.
            NeedToBeSaved(0);
            // Set before the body is called, as a failed ASSERT in the body returns from the body
            // alone and is reported there.
            ran = true;
            body();
        }));
        EXPECT_TRUE(ran);
    }
    // Fills a record obtained from getNewSchedule in the project's own array and returns its id.
    // Tests look the lesson up by id each time, so they notice when it is deleted or split.
    // Nothing is redrawn here; a lesson added after run() has drawn the grid needs a
    // RefreshWorkspace to be seen.
    static int addLesson(int course, int tp, int room, int day, int start, int duration, int from, int to)
    {
        Schedule* s = getNewSchedule(P().scheduleArray);
        s->course_id = course, s->turn_part_id = tp, s->room_id = room, s->day = day, s->start = start;
        s->duration = duration, s->fromWeek = from, s->toWeek = to;
        return s->id;
    }
    // A single click: the press, then the click timer's tick.
    void click(int day, int slot)
    {
        // Row and column are one above the slot and the day's column, so click(0, 2) presses row 3
        // of Monday's column. A failed ASSERT leaves just this helper, and the calling body goes
        // on.
        ASSERT_TRUE(driver->clickCell(mainPanel, "TABLE", slot + 1, DayColumn(day) + 1));
        // The press alone does not act yet: the grid waits for the timer to tell a single click
        // from a double click. Without the tick no lesson would be picked up or moved.
        driver->tick(mainPanel, "TIMER");
    }
    // Reads the detailed grid "TABLE"; the compact grid is a control of its own, "TABLE_2", and is
    // not covered by this helper.
    unsigned back(int day, int slot) { return ui::cellBackColor(mainPanel, "TABLE", slot + 1, DayColumn(day) + 1); }

    // Supplies queued answers to questions and typed input, and remembers the texts shown for
    // sawText().
    ScriptedPopups popups;
    PopupResponder* previous = nullptr;
    Faculty f;
    // Ids of the two lessons, 0 until run() has added them. A test that does not use run() must
    // not rely on them.
    int a = 0, b = 0;
};

}  // namespace

// The first click changes nothing in the project: it selects the lesson and paints the cells. The
// second click on a painted cell does the move, and then the project counts as changed.
TEST_F(GridClicks, SingleClickPicksUpPaintsAndTheNextClickMoves)
{
    run([&] {
        click(0, 2);
        ASSERT_TRUE(moveMode().on);
        EXPECT_EQ(a, moveMode().lessonId);
        // The two room switches are shown during move mode and go away with it, which is checked
        // again after the move.
        EXPECT_TRUE(ui::isVisible(mainPanel, "SHOWROOMS"));
        EXPECT_TRUE(ui::isVisible(mainPanel, "SHOWALLSIZES"));
        // Wednesday morning is free in R1: painted as a possible start.
        EXPECT_EQ(settings().colors.VacantColor, back(2, 0));
        // The cells of Tuesday's lesson are not.
        EXPECT_NE(settings().colors.VacantColor, back(1, 4));
        EXPECT_FALSE(IsProjectChanged());

        click(2, 0);
        EXPECT_FALSE(moveMode().on);
        const Schedule* moved = GetScheduleById(a);
        ASSERT_NE(nullptr, moved);
        // Day 0, slot 2 has become day 2, slot 0; room and weeks stay as they were.
        EXPECT_EQ(2, moved->day);
        EXPECT_EQ(0, moved->start);
        EXPECT_EQ(f.r1, moved->room_id);
        EXPECT_EQ(1, moved->fromWeek);  // the whole lesson moved
        EXPECT_EQ(10, moved->toWeek);
        EXPECT_TRUE(IsProjectChanged());
        EXPECT_FALSE(ui::isVisible(mainPanel, "SHOWROOMS"));
    });
}

// A click on a cell that cannot take the lesson must end the mode without moving anything and
// without marking the project as changed.
TEST_F(GridClicks, FirstInvalidClickAfterASingleClickEndsMoveMode)
{
    run([&] {
        // R1 is reserved on Thursday morning.
        auto r = NewReservation();
        // Start 0 with a duration of 6 blocks slots 0 to 5 of day 3, so the click on slot 1 falls
        // inside it.
        r->id = 90, r->type = 1, r->fromWeek = 1, r->toWeek = 52, r->fromDay = 3, r->toDay = 3, r->start = 0;
        r->duration = 6;
        // The room is added before the reservation is handed over; after the std::move below, r no
        // longer owns it.
        AddToIntList(&r->rooms, f.r1);
        InsertElement(&P().reservationMap, std::move(r));
        click(0, 2);
        ASSERT_TRUE(moveMode().on);
        // The reserved cell must not be offered, or the click below would be a valid move and test
        // nothing.
        EXPECT_NE(settings().colors.VacantColor, back(3, 1));
        click(3, 1);
        EXPECT_FALSE(moveMode().on);
        EXPECT_EQ(0, GetScheduleById(a)->day);
        EXPECT_EQ(2, GetScheduleById(a)->start);
        EXPECT_FALSE(IsProjectChanged());
    });
}

TEST_F(GridClicks, DoubleClickOpensTheLessonEditorAndNeverStartsMoveMode)
{
    run([&] {
        bool opened = false;
        // The handler is registered before the double click because the editor opens and closes
        // inside that call. Without a handler that confirms or quits, nobody would close the
        // panel.
        shelltest::whenPanel("SCHEDULE", [&](int panel) {
            opened = true;
            EXPECT_EQ(EDITOR_EDIT, scheduleEditMode());
            EXPECT_EQ(a, scheduleWorkingLesson().id);
            ui::setInt(panel, "BEGIN", 8);
            driver->click(panel, "CONFIRM");
        });
        ASSERT_TRUE(driver->doubleClickCell(mainPanel, "TABLE", 3, DayColumn(0) + 1));
        EXPECT_TRUE(opened);
        // The first press of a double click may have started the click timer; the double click
        // must leave it off, or its tick would pick the lesson up behind the editor.
        EXPECT_FALSE(ui::isTimerEnabled(mainPanel, "TIMER"));
        // Even when a tick is sent, move mode stays off.
        driver->tick(mainPanel, "TIMER");
        EXPECT_FALSE(moveMode().on);
        // The value set in the editor's BEGIN field has reached the project through CONFIRM.
        EXPECT_EQ(8, GetScheduleById(a)->start);
        EXPECT_TRUE(IsProjectChanged());

        // An empty cell: a new 2-slot lesson there in the shown room.
        bool added = false;
        shelltest::whenPanel("SCHEDULE", [&](int panel) {
            added = true;
            EXPECT_EQ(EDITOR_ADD, scheduleEditMode());
            // Row 7 is slot 6 and the column is Thursday, day 3: the new lesson starts out with
            // the place of the clicked cell.
            EXPECT_EQ(3, scheduleWorkingLesson().day);
            EXPECT_EQ(6, scheduleWorkingLesson().start);
            EXPECT_EQ(f.r1, ui::intValue(panel, "ROOM"));
            driver->click(panel, "QUIT");
        });
        ASSERT_TRUE(driver->doubleClickCell(mainPanel, "TABLE", 7, DayColumn(3) + 1));
        EXPECT_TRUE(added);
        // QUIT throws the new lesson away, so a and b are still the only ones.
        EXPECT_EQ(2u, P().scheduleArray.size());
    });
}

// The state of the popup's items is read after the menu has closed: it is set when the menu opens
// and stays until the next right click.
TEST_F(GridClicks, RightClickPopupDimsChecksAndDeletes)
{
    run([&] {
        // Set straight in the record, so that the popup has one checked item, LOCKED, to compare
        // with an unchecked one, MARKED.
        GetScheduleById(a)->flags |= LESSON_FLAG_LOCKED;
        // An empty answer dismisses the menu without a command. It is queued before the right
        // click, which does not return until the menu is answered.
        driver->answerMenu("");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 3, DayColumn(0) + 1));
        ASSERT_EQ(1u, driver->menusShown().size());
        EXPECT_EQ("GRID_POPUP", driver->menusShown()[0].menu);
        EXPECT_TRUE(ui::isMenuItemChecked(mainPopupMenu, "LOCKED"));
        EXPECT_FALSE(ui::isMenuItemChecked(mainPopupMenu, "MARKED"));
        EXPECT_FALSE(ui::isMenuItemDimmed(mainPopupMenu, "DELETE"));
        // The right click has also selected the lesson, and the selection outlasts the dismissed
        // menu.
        EXPECT_EQ(a, SelectedGridLesson());

        // An empty cell: only the swap commands stay.
        driver->answerMenu("");
        // Row 12 is slot 11 on Friday, where the project has neither a lesson nor a reservation.
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 12, DayColumn(4) + 1));
        EXPECT_TRUE(ui::isMenuItemDimmed(mainPopupMenu, "DELETE"));
        EXPECT_TRUE(ui::isMenuItemDimmed(mainPopupMenu, "LOCKED"));
        EXPECT_FALSE(ui::isMenuItemDimmed(mainPopupMenu, "SWAP"));

        // Delete, confirmed.
        popups.answers = {true};
        driver->answerMenu("DELETE");
        // Row 5 is slot 4 on Tuesday, the first slot of lesson b.
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 5, DayColumn(1) + 1));
        EXPECT_EQ(nullptr, GetScheduleById(b));
        EXPECT_TRUE(popups.sawText(MAIN_DELETE_SCHEDULE));
        EXPECT_TRUE(IsProjectChanged());
    });
}

// Moving one week out of a longer lesson splits it. Weeks 1-10 with week 4 taken out become 1-3 at
// the old time, 4-4 at the new time and 5-10 at the old time.
TEST_F(GridClicks, SwapThisWeekOnlyMovesOneWeekAndLeavesTheRest)
{
    run([&] {
        driver->answerMenu("SWAP_THIS");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 3, DayColumn(0) + 1));
        ASSERT_TRUE(moveMode().on);
        EXPECT_TRUE(moveMode().thisWeekOnly);
        // The mode was started from the menu, not by a click in the grid, and the flag keeps the
        // two apart.
        EXPECT_FALSE(moveMode().firstClick);
        click(4, 0);  // Friday morning, week 4 only
        EXPECT_FALSE(moveMode().on);
        const Schedule* own = GetScheduleById(a);
        ASSERT_NE(nullptr, own);
        // The original record keeps its id and the weeks before the moved one; the other two parts
        // are separate records.
        EXPECT_EQ(1, own->fromWeek);
        EXPECT_EQ(3, own->toWeek);
        EXPECT_EQ(0, own->day);
        int oneWeek = 0, later = 0;
        for (const Schedule& s : P().scheduleArray) {
            // Lesson b belongs to another course and is left out, so what remains are the parts of
            // lesson a.
            if (s.course_id != f.c1) continue;
            // Each part must exist exactly once: a count of 0 would mean lost weeks, a count of 2
            // a doubled lesson.
            if (s.fromWeek == 4 && s.toWeek == 4 && s.day == 4 && s.start == 0) ++oneWeek;
            if (s.fromWeek == 5 && s.toWeek == 10 && s.day == 0 && s.start == 2) ++later;
        }
        EXPECT_EQ(1, oneWeek);
        EXPECT_EQ(1, later);
    });
}

// A click on an occupied cell moves nothing onto it but exchanges the two lessons' times, provided
// the lesson there was marked as a candidate when the first one was picked up.
TEST_F(GridClicks, SwapWithACandidateExchangesTimes)
{
    run([&] {
        // Both lessons in R1, different groups and tutors: they can change places.
        click(0, 2);
        ASSERT_TRUE(moveMode().on);
        // The mark is one bit of marks and is set by picking up a; the grid shows it as the
        // swappable colour.
        EXPECT_TRUE(GetScheduleById(b)->marks & SCHEDULE_MARK_CANDIDATE);
        EXPECT_EQ(settings().colors.SwappableColor, back(1, 4));
        click(1, 4);
        EXPECT_FALSE(moveMode().on);
        // Lesson a goes from day 0, slot 2 to day 1, slot 4, and b takes exactly the place that a
        // left.
        EXPECT_EQ(1, GetScheduleById(a)->day);
        EXPECT_EQ(4, GetScheduleById(a)->start);
        EXPECT_EQ(0, GetScheduleById(b)->day);
        EXPECT_EQ(2, GetScheduleById(b)->start);
    });
}

// Move mode stores the lesson's id, not the lesson, so the lesson can disappear while the mode is
// on. The next click has to notice that and end the mode.
TEST_F(GridClicks, EscEndsMoveModeAndAVanishedLessonEndsIt)
{
    run([&] {
        click(0, 2);
        ASSERT_TRUE(moveMode().on);
        driver->key(mainPanel, 0, ui::KEY_ESC);
        EXPECT_FALSE(moveMode().on);
        click(0, 2);
        ASSERT_TRUE(moveMode().on);
        // Deleted directly in the project's array, so the grid is not told and move mode still
        // holds the id of a.
        deleteSchedule(P().scheduleArray, a, "test");  // an import removed it meanwhile
        click(3, 0);
        EXPECT_FALSE(moveMode().on);
        // Lesson b is left alone, and the click has not created a lesson in place of the deleted
        // one.
        EXPECT_EQ(1u, P().scheduleArray.size());
    });
}

// When more than one room could take the lesson at the clicked cell, the user chooses. Closing the
// chooser cancels that one click, not the whole move.
TEST_F(GridClicks, SeveralRoomsFitAChooserDecidesAndClosingItKeepsMoveMode)
{
    run([&] {
        // With this seat count R2 fits as well as R1. In the first test, where it is not set, the
        // same two clicks move the lesson without a question.
        getRoomById(f.r2)->num_of_seats = 40;  // as large as the lesson's room
        click(0, 2);
        ASSERT_TRUE(moveMode().on);
        // The switch must be on for rooms other than the shown one to be taken into account.
        ASSERT_EQ(1, ui::intValue(mainPanel, "SHOWROOMS"));
        // Closed without a choice: nothing moves, move mode stays.
        bool asked = false;
        shelltest::whenPanel("ROOM_SELECTOR", [&](int panel) {
            asked = true;
            // R1 and R2 are both free on Thursday at slot 8.
            EXPECT_EQ(2, ui::itemCount(panel, "LIST"));
            driver->click(panel, "CLOSE");
        });
        click(3, 8);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(moveMode().on);
        EXPECT_EQ(0, GetScheduleById(a)->day);

        // The chooser is opened a second time and gets a handler of its own, this time one that
        // chooses.
        shelltest::whenPanel("ROOM_SELECTOR", [&](int panel) {
            // Looked up by the room's id, so the test does not depend on the order of the list.
            const int r2 = ui::indexOfValue(panel, "LIST", f.r2);
            ASSERT_GE(r2, 0);
            EXPECT_EQ("R2 (40)", ui::itemLabel(panel, "LIST", r2));
            ui::setIndex(panel, "LIST", r2);
            driver->click(panel, "SELECT");
        });
        click(3, 8);
        EXPECT_FALSE(moveMode().on);
        EXPECT_EQ(3, GetScheduleById(a)->day);
        EXPECT_EQ(8, GetScheduleById(a)->start);
        // The move changes day, start and room in one step.
        EXPECT_EQ(f.r2, GetScheduleById(a)->room_id);
    });
}

// The command works from the popup alone: the room changes from R1 to R2 without move mode or a
// second click.
TEST_F(GridClicks, RoomCommandMovesTheLessonToTheNextRoom)
{
    run([&] {
        driver->answerMenu("MOVE_ROOM");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 3, DayColumn(0) + 1));
        EXPECT_EQ(f.r2, GetScheduleById(a)->room_id);
        EXPECT_TRUE(IsProjectChanged());
    });
}

// Cells of this screen are addressed by slot + 1 and day + 1. Each cell's text is made up of
// markers, so the checks look for a marker in the text instead of comparing the whole text.
TEST_F(GridClicks, OccupancyShowsTheRoomAndTutorsAndInsertsALesson)
{
    run([&] {
        // Lets INSERT add the lesson without opening the lesson editor; the handler below has none
        // to answer.
        settings().settingsFlags |= USE_QUICK_INSERT;
        bool shown = false;
        shelltest::whenPanel("OCCUPANCY", [&](int panel) {
            shown = true;
            // The weeks chosen here do two jobs: they limit what the table shows and later become
            // the weeks of the inserted lesson.
            ui::setInt(panel, "FROM", 2);
            ui::setInt(panel, "TO", 3);
            ASSERT_TRUE(driver->chooseItem(panel, "ROOMS", ui::indexOfValue(panel, "ROOMS", f.r1)));
            // A's lesson (Monday 2-3) and B's (Tuesday 4-5) take the room.
            const std::string roomMark = EOC_ROOM_ALLOCATED;
            // A position of 0 means that the text begins with the room marker. Row 3, column 1 is
            // Monday, slot 2.
            EXPECT_EQ(0u, ui::cellText(panel, "TABLE", 3, 1).find(roomMark));
            EXPECT_EQ(0u, ui::cellText(panel, "TABLE", 5, 2).find(roomMark));
            EXPECT_EQ(std::string::npos, ui::cellText(panel, "TABLE", 1, 1).find(roomMark));
            // Tutor T2 teaches B's lesson.
            ui::setIndex(panel, "TUTORS", ui::indexOfValue(panel, "TUTORS", f.t2));
            ASSERT_TRUE(driver->click(panel, "ADD_TUTOR"));
            ASSERT_EQ(1, ui::itemCount(panel, "SEL_TUTORS"));
            // The room marker comes first in this cell, as checked above, so the tutor marker is
            // looked for anywhere in the text.
            EXPECT_NE(std::string::npos, ui::cellText(panel, "TABLE", 5, 2).find(EOC_TUTOR_ALLOCATED));
            EXPECT_EQ(std::string::npos, ui::cellText(panel, "TABLE", 3, 1).find(EOC_TUTOR_ALLOCATED));
            // The tutor marker is highlighted (the default legend).
            EXPECT_EQ(0xFF0000u, ui::cellTextColor(panel, "TABLE", 5, 2));
            // Insert C1's lesson on Thursday morning for the weeks shown.
            ASSERT_TRUE(driver->chooseItem(panel, "COURSE", ui::indexOfValue(panel, "COURSE", f.c1)));
            ASSERT_EQ(1, ui::itemCount(panel, "TURNPART"));
            // The active cell decides where the lesson goes: row 1, column 4 is slot 0 on day 3.
            // It has to be set before INSERT is pressed.
            ui::setActiveCell(panel, "TABLE", 1, 4);
            ASSERT_TRUE(driver->click(panel, "INSERT"));
            // The table already shows the new lesson while the screen is still open.
            EXPECT_EQ(0u, ui::cellText(panel, "TABLE", 1, 4).find(roomMark));
            driver->click(panel, "QUIT");
        });
        ShowOccupancyScreen();
        EXPECT_TRUE(shown);
        // Lessons a and b plus the inserted one, which stands at the end of the array.
        ASSERT_EQ(3u, P().scheduleArray.size());
        const Schedule& added = P().scheduleArray.back();
        EXPECT_EQ(f.c1tp, added.turn_part_id);
        EXPECT_EQ(3, added.day);
        EXPECT_EQ(0, added.start);
        EXPECT_EQ(4, added.duration);  // the turn's two hours a week
        EXPECT_EQ(2, added.fromWeek);
        EXPECT_EQ(3, added.toWeek);
        EXPECT_EQ(f.r1, added.room_id);
        EXPECT_EQ(1, scheduleInsertMode());
        settings().settingsFlags &= ~USE_QUICK_INSERT;
    });
}

// A redraw wipes the cells' colours, so the move marks have to be painted again each time.
// Changing to another view ends the mode instead, without waiting for a further redraw.
TEST_F(GridClicks, MoveModeSurvivesARedrawOfTheRoomViewAndEndsInAnother)
{
    run([&] {
        click(0, 2);
        ASSERT_TRUE(moveMode().on);
        // Week 5 lies within the lesson's weeks 1-10, so the lesson is still there to be moved.
        SetSelectedWeek(5);
        RefreshWorkspace();
        EXPECT_TRUE(moveMode().on);
        EXPECT_EQ(settings().colors.VacantColor, back(2, 0));  // painted again
        ChangeView(VIEW_TUTOR);
        EXPECT_FALSE(moveMode().on);
        EXPECT_FALSE(ui::isVisible(mainPanel, "SHOWROOMS"));
    });
}

TEST_F(GridClicks, SeveralLessonsInACellAreToldApartByTheMenu)
{
    run([&] {
        // Covers Monday slots 2 and 3, just like lesson a.
        const int c = addLesson(f.c2, f.c2tp, f.r1, 0, 2, 2, 1, 10);
        // Covers slot 3 alone. Slot 2 therefore has two lessons and slot 3 has three, which is why
        // the test clicks row 4.
        const int d = addLesson(f.c1, f.c1tp, f.r1, 0, 3, 1, 1, 10);
        RefreshWorkspace();
        // Three lessons cover Monday slot 3: the menu lists them; dismissed, the first is taken.
        driver->answerMenu("");  // the lesson menu
        driver->answerMenu("");  // the grid popup
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 4, DayColumn(0) + 1));
        // First the menu that lists the lessons, then the grid's popup for the one that was taken.
        ASSERT_EQ(2u, driver->menusShown().size());
        EXPECT_EQ("AUX_POPUP", driver->menusShown()[0].menu);
        EXPECT_EQ(3u, driver->menusShown()[0].items.size());
        EXPECT_EQ(a, SelectedGridLesson());
        // Choosing the third.
        driver->answerMenu(driver->menusShown()[0].items[2]);
        driver->answerMenu("");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 4, DayColumn(0) + 1));
        EXPECT_EQ(d, SelectedGridLesson());
        (void)c;
    });
}

TEST_F(GridClicks, ClicksNearTheGridsEdgeAndLockCommands)
{
    run([&] {
        // The margin counts from each grid's own right and bottom edges: a
        // lesson in the last slot row and the last day column is reached by
        // a click in its cell, and a point in the margin is no cell.
        settings().settingsFlags |= SHOW_SATURDAYS | SHOW_SUNDAYS;  // 7 columns
        // The flags alone do not change the grids: they must be prepared and laid out again before
        // the rectangles below fit seven columns.
        PrepareWorkspaceTables(mainPanel);
        AdjustPanel(mainPanel);
        // ColumnDay turns a column into a day and DayColumn does the reverse, so the test does not
        // assume which day stands in the last column.
        const int lastSlot = P().timeList.count - 1, lastDay = ColumnDay(getNumDaysToShow() - 1);
        // One slot long, because a lesson starting in the last slot has no room for more.
        const int corner = addLesson(f.c1, f.c1tp, f.r1, lastDay, lastSlot, 1, 1, 10);
        for (bool detailed : {true, false}) {
            const char* grid = detailed ? "TABLE" : "TABLE_2";
            SCOPED_TRACE(grid);
            SetZoom(mainPanel, detailed);
            RefreshWorkspace();
            // Cell and control rectangles share the panel's coordinates, so they can be compared
            // directly below.
            ui::Rect cellArea = ui::cellRect(mainPanel, grid, lastSlot + 1, DayColumn(lastDay) + 1);
            const ui::Rect table = ui::ctrlRect(mainPanel, grid);
            if (detailed) {
                // The detailed grid scrolls: its last row is brought into view.
                ui::setActiveCell(mainPanel, grid, lastSlot + 1, DayColumn(lastDay) + 1);
                // Scrolling has moved the cell, so the rectangle read before is out of date.
                cellArea = ui::cellRect(mainPanel, grid, lastSlot + 1, DayColumn(lastDay) + 1);
            }
            // The middle of the cell, or its part outside the margin.
            const int cx = std::min(cellArea.left + cellArea.width / 2, table.left + table.width - GRID_EDGE_MARGIN);
            const int cy = std::min(cellArea.top + cellArea.height / 2, table.top + table.height - GRID_EDGE_MARGIN);
            // If the margin covered the cell completely, the point would fall outside the cell and
            // the checks below would mean nothing.
            ASSERT_GT(cx, cellArea.left);
            ASSERT_GT(cy, cellArea.top);
            // Neither value is a valid day or slot, so the two checks below pass only when the
            // call has filled them in.
            int day = -1, slot = -1;
            EXPECT_TRUE(checkClickedCoordinates(mainPanel, grid, cx, cy, &day, &slot));
            EXPECT_EQ(lastDay, day);
            EXPECT_EQ(lastSlot, slot);
            // clickAt counts from the control's own corner, whereas checkClickedCoordinates takes
            // panel coordinates; hence the subtraction.
            ASSERT_TRUE(driver->clickAt(mainPanel, grid, cx - table.left, cy - table.top));
            driver->tick(mainPanel, "TIMER");
            EXPECT_TRUE(moveMode().on);
            EXPECT_EQ(corner, moveMode().lessonId);
            // Ends move mode so that the second pass starts without a picked-up lesson.
            driver->key(mainPanel, 0, ui::KEY_ESC);
            // Inside the margin: refused although the point may lie on a cell.
            EXPECT_FALSE(checkClickedCoordinates(mainPanel, grid, cx, table.top + table.height - GRID_EDGE_MARGIN + 1,
                                                 &day, &slot));
            EXPECT_FALSE(checkClickedCoordinates(mainPanel, grid, table.left + table.width - GRID_EDGE_MARGIN + 1, cy,
                                                 &day, &slot));
        }
        settings().settingsFlags &= ~(SHOW_SATURDAYS | SHOW_SUNDAYS);
        SetZoom(mainPanel, true);
        RefreshWorkspace();

        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "LOCK_ALL"));
        EXPECT_TRUE(GetScheduleById(a)->flags & LESSON_FLAG_LOCKED);
        EXPECT_TRUE(popups.sawText(MAIN_ALL_SCHEDULES_LOCKED));
        EXPECT_FALSE(IsProjectChanged());  // locking all does not enable Save
        // Lesson a lies in the shown room and week, so this command reaches it.
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "UNLOCK_SHOWN"));
        EXPECT_FALSE(GetScheduleById(a)->flags & LESSON_FLAG_LOCKED);
        EXPECT_TRUE(popups.sawText(MAIN_CURRENT_SCHEDULES_UNLOCKED));
    });
}

// Overview mode 0: the compact grid shows a locked lesson's key picture in
// its first cell; every redraw builds the pictures anew.
TEST_F(GridClicks, LockPicturesFollowTheLessonAndLeaveNoGhosts)
{
    run([&] {
        // The view mode is a program setting rather than part of the project, so it is put back at
        // the end.
        const int saved = settings().viewMode;
        settings().viewMode = 0;
        SetZoom(mainPanel, false);
        auto picture = [&](int day, int slot) { return ui::cellBitmap(mainPanel, "TABLE_2", slot + 1, DayColumn(day) + 1); };
        Schedule* lesson = GetScheduleById(a);
        lesson->flags |= LESSON_FLAG_LOCKED;
        RefreshWorkspace();
        // lockedBitmap is read after the redraw, since a handle kept from before would belong to a
        // picture that has been replaced.
        ASSERT_EQ(lockedBitmap, picture(0, 2));
        // Without this, the check above would also pass if the picture had never been made and
        // both sides were 0.
        ASSERT_NE(0, lockedBitmap);
        // Unlocked: a text cell again, without the picture.
        lesson->flags &= ~LESSON_FLAG_LOCKED;
        RefreshWorkspace();
        EXPECT_EQ(0, picture(0, 2));
        EXPECT_EQ(ui::CELL_TEXT, ui::cellType(mainPanel, "TABLE_2", 3, DayColumn(0) + 1));
        // Moved while locked and marked: the picture moves along.
        lesson->flags |= LESSON_FLAG_LOCKED | LESSON_FLAG_MARKED;
        RefreshWorkspace();
        ASSERT_EQ(lockedMarkedBitmap, picture(0, 2));
        // A result of 0 means that the move was carried out. The old cell must then lose its
        // picture and the new one must show it.
        ASSERT_EQ(0, MoveScheduleTo(a, 3, 8, f.r1, false, 4));
        RefreshWorkspace();
        EXPECT_EQ(0, picture(0, 2));
        EXPECT_EQ(lockedMarkedBitmap, picture(3, 8));
        // Another room's empty week shows no picture at all.
        ui::setInt(mainPanel, "ROOM", f.r2);
        RefreshWorkspace();
        for (int day = 0; day < 5; ++day)
            for (int slot = 0; slot < P().timeList.count; ++slot) ASSERT_EQ(0, picture(day, slot)) << day << "/" << slot;
        settings().viewMode = saved;
    });
}

// Forced or disabled in the shown week: the popup and the double click still
// find the lesson, and FORCE and DISABLE set the week back.
TEST_F(GridClicks, AForcedOrDisabledWeekIsSetBackFromThePopup)
{
    run([&] {
        settings().displayFlags &= ~HIDE_DISABLED;  // a disabled week is drawn
        // Each pass begins and ends with a normal week 4, so the second command is not influenced
        // by the first.
        for (const char* item : {"FORCE", "DISABLE"}) {
            SCOPED_TRACE(item);
            const char flag = std::string(item) == "FORCE" ? 'F' : 'D';
            // Three right clicks follow: the first sets the flag, the second just looks at the
            // popup, and the third uses the same command to set the week back.
            driver->answerMenu(item);
            ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 3, DayColumn(0) + 1));
            // week_flags is indexed by the week number itself, so [4] is week 4: 'F' for forced,
            // 'D' for disabled, 'N' for normal.
            ASSERT_EQ(flag, GetScheduleById(a)->week_flags[4]);
            driver->answerMenu("");
            ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 3, DayColumn(0) + 1));
            EXPECT_EQ(a, SelectedGridLesson());
            // The item must stay usable and be checked in a changed week, or there would be no way
            // back to normal from the popup.
            EXPECT_FALSE(ui::isMenuItemDimmed(mainPopupMenu, item));
            EXPECT_TRUE(ui::isMenuItemChecked(mainPopupMenu, item));
            driver->answerMenu(item);
            ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 3, DayColumn(0) + 1));
            EXPECT_EQ('N', GetScheduleById(a)->week_flags[4]);
        }
        // A double click on a forced week edits that lesson (no new one over it).
        GetScheduleById(a)->week_flags[4] = 'F';
        // The flag was written directly into the record, so the grid has to be redrawn to know
        // about it.
        RefreshWorkspace();
        bool opened = false;
        shelltest::whenPanel("SCHEDULE", [&](int panel) {
            opened = true;
            EXPECT_EQ(EDITOR_EDIT, scheduleEditMode());
            EXPECT_EQ(a, scheduleWorkingLesson().id);
            driver->click(panel, "QUIT");
        });
        ASSERT_TRUE(driver->doubleClickCell(mainPanel, "TABLE", 3, DayColumn(0) + 1));
        EXPECT_TRUE(opened);
        // Picking a lesson up to move it takes a normal week only.
        click(0, 2);
        EXPECT_FALSE(moveMode().on);
    });
}

// The Groups view: a lesson picked up there keeps its move mode when the
// window system activates the window, and changes places with a candidate.
TEST_F(GridClicks, GroupViewOffersSwapPartnersAfterTheWindowIsActivated)
{
    run([&] {
        const int c = addLesson(f.c1, f.c1tp, f.r2, 2, 6, 2, 1, 10);  // group A too, in R2
        ForceGroup(f.prog, 1, f.br, f.gA);
        ChangeView(VIEW_GROUPS);
        // The grid shows the group selected here, so a wrong selection would make all later cell
        // checks meaningless.
        ASSERT_EQ(f.gA, ui::intValue(mainPanel, "GROUP", -1));
        RefreshWorkspace();
        click(0, 2);
        ASSERT_TRUE(moveMode().on);
        // Lesson c is in R2 and could not be seen in the room view of R1; here both lessons appear
        // because they belong to the same group.
        EXPECT_TRUE(GetScheduleById(c)->marks & SCHEDULE_MARK_CANDIDATE);
        // Activation redraws the grid. The mode and its painted partners must come through that,
        // or the second click would find nothing to swap with.
        ASSERT_TRUE(driver->activateWindow(mainPanel));
        EXPECT_TRUE(moveMode().on);
        EXPECT_EQ(settings().colors.SwapDestColor, back(2, 6));
        click(2, 6);
        EXPECT_FALSE(moveMode().on);
        EXPECT_EQ(2, GetScheduleById(a)->day);
        EXPECT_EQ(6, GetScheduleById(a)->start);
        EXPECT_EQ(f.r1, GetScheduleById(a)->room_id);  // each keeps its room
        EXPECT_EQ(0, GetScheduleById(c)->day);
        EXPECT_EQ(2, GetScheduleById(c)->start);
        // Without move mode the activation redraws as before.
        GetScheduleById(c)->start = 9;
        ASSERT_TRUE(driver->activateWindow(mainPanel));
        EXPECT_EQ(settings().colors.OccuColor, back(0, 9));
    });
}

// The English sample project: a lesson of the busiest room moves by two clicks
// to a cell painted as free, and opens in the lesson editor by a double click.
TEST_F(GridClicks, SampleProjectMoveByClicksAndEdit)
{
    // Starts the program itself instead of using run(), because the handmade project is not wanted
    // here; f, a and b stay unset.
    writeConfig(1);
    bool ran = false;
    EXPECT_EQ(0, start({}, [&] {
        // A failed ASSERT in this callback returns before ran is set, so the check after start()
        // fails too.
        ASSERT_EQ(0, LoadProject(GetSampleFilename(1)));
        ASSERT_FALSE(P().scheduleArray.empty());
        // The room and week with the most lessons.
        std::map<std::pair<int, int>, int> count;
        // A lesson counts once for each of its weeks: weeks 1 to 3 in one room add 1 to three
        // entries of the map.
        for (const Schedule& l : P().scheduleArray)
            for (int w = l.fromWeek; w <= l.toWeek; ++w) ++count[{l.room_id, w}];
        std::pair<int, int> best{-1, 1};
        int most = -1;
        for (const auto& [k, n] : count)
            if (n > most) most = n, best = k;
        SetZoom(mainPanel, true);
        ChangeView(VIEW_ROOM);
        ui::setInt(mainPanel, "ROOM", best.first);
        SetSelectedWeek(best.second);
        RefreshWorkspace();
        NeedToBeSaved(0);
        ran = true;

        Schedule* picked = nullptr;
        for (int id : LastGridImage().shown) {
            Schedule* s = GetScheduleById(id);
            // A forced or disabled week cannot be picked up, so a normal one is required. More
            // than one week is required so that the check of fromWeek and toWeek shows the whole
            // lesson has moved.
            if (s && IsScheduleEditable(s) && s->week_flags[static_cast<size_t>(best.second)] == 'N' &&
                s->fromWeek < s->toWeek) {
                picked = s;
                break;
            }
        }
        ASSERT_NE(nullptr, picked);
        // Copied now, because the move changes the record and the old values are needed for
        // comparison.
        const int id = picked->id, fromWeek = picked->fromWeek, toWeek = picked->toWeek;
        click(picked->day, picked->start);
        ASSERT_TRUE(moveMode().on);
        // A cell painted in the room's own free colour.
        int day = -1, slot = -1;
        for (int d = 0; d < getNumDaysToShow() && day < 0; ++d)
            for (int s = 0; s < P().timeList.count && day < 0; ++s)
                if (back(ColumnDay(d), s) == settings().colors.VacantColor) day = ColumnDay(d), slot = s;
        ASSERT_GE(day, 0);
        // When several rooms fit the cell, the chooser offers the shown room first.
        shelltest::whenPanel("ROOM_SELECTOR", [&](int panel) {
            EXPECT_EQ(best.first, ui::itemValue(panel, "LIST", 0));
            driver->click(panel, "SELECT");
        });
        click(day, slot);
        EXPECT_FALSE(moveMode().on);
        const Schedule* moved = GetScheduleById(id);
        ASSERT_NE(nullptr, moved);
        EXPECT_EQ(day, moved->day);
        EXPECT_EQ(slot, moved->start);
        EXPECT_EQ(fromWeek, moved->fromWeek);
        EXPECT_EQ(toWeek, moved->toWeek);
        EXPECT_EQ(best.first, moved->room_id);
        EXPECT_TRUE(IsProjectChanged());

        RefreshWorkspace();
        bool opened = false;
        shelltest::whenPanel("SCHEDULE", [&](int panel) {
            opened = true;
            EXPECT_EQ(id, scheduleWorkingLesson().id);
            EXPECT_EQ(day, ui::intValue(panel, "DAY"));
            EXPECT_EQ(slot, ui::intValue(panel, "BEGIN"));
            EXPECT_GT(ui::rowCount(panel, "TURNPARTS"), 0);
            driver->click(panel, "QUIT");
        });
        ASSERT_TRUE(driver->doubleClickCell(mainPanel, "TABLE", slot + 1, DayColumn(day) + 1));
        EXPECT_TRUE(opened);
    }));
    EXPECT_TRUE(ran);
}

// Where no lesson lies in the cell, the popup's delete and edit commands act on the reservation
// there. Taking one week out splits the reservation, much as SWAP_THIS splits a lesson.
TEST_F(GridClicks, AReservationUnderAnEmptyCellCanBeDeleted)
{
    run([&] {
        auto r = NewReservation();
        // Start 10 with a duration of 4 covers Friday slots 10 to 13; the right clicks on row 12
        // hit slot 11.
        r->id = 77, r->type = 1, r->fromWeek = 1, r->toWeek = 52, r->fromDay = 4, r->toDay = 4, r->start = 10;
        r->duration = 4;
        AddToIntList(&r->rooms, f.r1);
        InsertElement(&P().reservationMap, std::move(r));
        P().deletedReservationIds = {300};  // a block deleted before: its id is not used again
        RefreshWorkspace();
        // Delete this week only: the reservation gives up week 4, the later
        // weeks become a reservation of their own, under a new id.
        popups.answers = {true};
        driver->answerMenu("DELETE_THIS");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 12, DayColumn(4) + 1));
        EXPECT_EQ(77, SelectedGridReservation());
        for (const char* item : {"DELETE", "DELETE_THIS", "EDIT"})
            EXPECT_FALSE(ui::isMenuItemDimmed(mainPopupMenu, item)) << item;
        EXPECT_TRUE(ui::isMenuItemDimmed(mainPopupMenu, "EDIT_THIS"));  // a lesson's command
        const Reservation* before = GetReservationById(&P().reservationMap, 77);
        ASSERT_NE(nullptr, before);
        // Weeks 1-52 without week 4 leave 1-3 under the old id 77 and 5-52 under the new one.
        EXPECT_EQ(3, before->toWeek);
        ASSERT_EQ(2, P().reservationMap.count());
        const Reservation* later = nullptr;
        for (const Reservation* x : P().reservationMap)
            if (x->id != 77) later = x;
        ASSERT_NE(nullptr, later);
        EXPECT_EQ(5, later->fromWeek);
        EXPECT_EQ(52, later->toWeek);
        // The new reservation must take over room, start and the other properties, not just the
        // weeks.
        EXPECT_TRUE(IntListContains(&later->rooms, f.r1));
        EXPECT_EQ(10, later->start);
        EXPECT_TRUE(IsProjectChanged());
        // The reservation is deleted below and the pointer dies with it, so the id is kept for the
        // later checks.
        const int laterId = later->id;
        // Counting up from the existing id 77 alone would give 78; the ids of deleted reservations
        // count as well.
        EXPECT_GT(laterId, 300);
        // Week 4 is free now: the popup finds no reservation there.
        driver->answerMenu("");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 12, DayColumn(4) + 1));
        EXPECT_EQ(0, SelectedGridReservation());

        // Week 9 belongs to the split-off part, weeks 5-52, so the popup must find that one and
        // not 77.
        SetSelectedWeek(9);
        RefreshWorkspace();
        NeedToBeSaved(0);
        popups.answers = {true};
        driver->answerMenu("DELETE");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 12, DayColumn(4) + 1));
        EXPECT_EQ(0, SelectedGridLesson());
        EXPECT_EQ(laterId, SelectedGridReservation());
        EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, laterId));
        // The id is noted exactly once, which keeps it from being given to a later reservation.
        EXPECT_EQ(1u, std::count(P().deletedReservationIds.begin(), P().deletedReservationIds.end(), laterId));
        EXPECT_TRUE(IsProjectChanged());
        // Elsewhere on Friday: no reservation, Delete stays dimmed.
        driver->answerMenu("");
        // Row 20 is slot 19, well after the reservation's last slot.
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 20, DayColumn(4) + 1));
        EXPECT_EQ(0, SelectedGridReservation());
        EXPECT_TRUE(ui::isMenuItemDimmed(mainPopupMenu, "DELETE"));
        EXPECT_TRUE(ui::isMenuItemDimmed(mainPopupMenu, "DELETE_THIS"));
    });
}

TEST_F(GridClicks, ShowRoomsSwitchesRepaintTheMoveMarks)
{
    run([&] {
        getRoomById(f.r2)->num_of_seats = 40;  // R2 can take the lesson too
        auto block = NewReservation();         // R1 blocked on Wednesday 6-7
        // Slots 6 and 7 on day 2 are closed in R1, while R2 is free there.
        block->id = 900, block->type = 1, block->fromWeek = 1, block->toWeek = 52, block->fromDay = 2;
        block->toDay = 2, block->start = 6, block->duration = 2;
        AddToIntList(&block->rooms, f.r1);
        InsertElement(&P().reservationMap, std::move(block));
        RefreshWorkspace();
        click(0, 2);
        ASSERT_TRUE(moveMode().on);
        ASSERT_EQ(1, ui::intValue(mainPanel, "SHOWROOMS"));
        // Every fitting room counts: the cell, blocked in R1 only, is offered in another room.
        EXPECT_EQ(CANDIDATE_OTHER_ROOM_COLOR, back(2, 6));
        // Clicking the switch during move mode recalculates the marks at once; no refresh follows
        // here.
        ASSERT_TRUE(driver->click(mainPanel, "SHOWROOMS"));
        EXPECT_EQ(0, ui::intValue(mainPanel, "SHOWROOMS"));
        // Only the shown room: the cell is no longer offered; move mode stays.
        EXPECT_TRUE(moveMode().on);
        EXPECT_NE(CANDIDATE_OTHER_ROOM_COLOR, back(2, 6));
        EXPECT_NE(settings().colors.VacantColor, back(2, 6));
        // Wednesday slot 0 is free in R1 itself and keeps its colour with the switch on or off.
        EXPECT_EQ(settings().colors.VacantColor, back(2, 0));
        EXPECT_TRUE(ui::isVisible(mainPanel, "SHOWROOMS"));
        EXPECT_TRUE(ui::isVisible(mainPanel, "SHOWALLSIZES"));
    });
}

TEST_F(GridClicks, EditOverAReservationOpensTheBlockEditorOnTheProjectsReservation)
{
    run([&] {
        auto r = NewReservation();
        r->id = 78, r->type = 1, r->fromWeek = 1, r->toWeek = 52, r->fromDay = 4, r->toDay = 4, r->start = 10;
        r->duration = 4;
        AddToIntList(&r->rooms, f.r1);
        InsertElement(&P().reservationMap, std::move(r));
        RefreshWorkspace();
        NeedToBeSaved(0);
        bool opened = false;
        shelltest::whenModal("RESERVATION", [&](int p) {
            opened = true;
            EXPECT_EQ(10, ui::intValue(p, "BEGIN"));
            // END is the last slot included: start 10 plus duration 4 minus 1.
            EXPECT_EQ(13, ui::intValue(p, "END"));
            // The list counts from 0 and the stored type from 1, so index 2 is saved as type 3.
            ASSERT_TRUE(driver->chooseItem(p, "BLOCKTYPE", 2));
            driver->click(p, "CONFIRM");
        });
        driver->answerMenu("EDIT");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 12, DayColumn(4) + 1));
        EXPECT_TRUE(opened);
        EXPECT_EQ(3, GetReservationById(&P().reservationMap, 78)->type);
        EXPECT_EQ(78, P().reservationMap.ids.back());  // edited in place, no new one
        EXPECT_EQ(1, P().reservationMap.count());
        EXPECT_TRUE(IsProjectChanged());

        // A reservation of a blocked year's group is refused before the editor opens.
        NeedToBeSaved(0);
        // The group added on the next line belongs to year 1, so editing this reservation is no
        // longer allowed.
        blockedYears() = IntList{1};
        AddToIntList(&GetReservationById(&P().reservationMap, 78)->groups, f.gA);
        driver->answerMenu("EDIT");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 12, DayColumn(4) + 1));
        EXPECT_TRUE(popups.sawText(MAIN_INSUFFICIENT_RIGHTS));
        EXPECT_EQ(0, shelltest::visiblePanel("RESERVATION"));
        EXPECT_FALSE(IsProjectChanged());
        // The list is program-wide and would restrict later tests if it were not emptied.
        blockedYears() = IntList();
    });
}

TEST_F(GridClicks, TheOccupancyScreenOpensTheDetailsOfAGroupAndF12TheEditorOfTheShownRoom)
{
    run([&] {
        std::vector<std::string> titles;
        // The group editor opens from within the occupancy screen, so its handler is registered
        // inside this one.
        shelltest::whenPanel("OCCUPANCY", [&](int panel) {
            // Without a group highlighted there is nothing to open.
            ASSERT_TRUE(driver->click(panel, "EDIT_GROUP_BLOCK"));
            EXPECT_TRUE(popups.sawText(MAIN_NO_GROUP_SELECTED));
            shelltest::whenModal("GROUPBLOCK", [&](int p) {
                titles.push_back(ui::panelTitle(p));
                driver->click(p, "QUIT");
            });
            ASSERT_TRUE(driver->chooseItem(panel, "GROUPS", ui::indexOfValue(panel, "GROUPS", f.gC)));
            ASSERT_TRUE(driver->click(panel, "EDIT_GROUP_BLOCK"));
            driver->click(panel, "QUIT");
        });
        ShowOccupancyScreen();
        std::string room;
        shelltest::whenModal("ROOM", [&](int p) {
            room = ui::text(p, "NAME");
            driver->key(p, "TABLE", ui::KEY_ESC);
        });
        // F12 opens the editor that matches the view: in the room view, that of the shown room.
        ASSERT_TRUE(driver->key(mainPanel, 0, ui::KEY_F12));  // room view of R1
        ASSERT_EQ(1u, titles.size());
        EXPECT_NE(std::string::npos, titles[0].find(" - C"));
        EXPECT_EQ("R1", room);
        EXPECT_FALSE(IsProjectChanged());
    });
}

TEST_F(GridClicks, TheEditMenusReservationCommandAddsABlockOfTheShownRoomAndWeek)
{
    run([&] {
        auto old = NewReservation();
        // Lies in week 30 and concerns a tutor, so it does not touch week 4 of R1; its id 300 is
        // what matters.
        old->id = 300, old->type = 1, old->fromWeek = old->toWeek = 30, old->duration = 2;
        AddToIntList(&old->tutors, f.t2);
        InsertElement(&P().reservationMap, std::move(old));
        P().deletedReservationIds = {310};
        // The cancelled pass comes first, so the check of the id below also shows that it used up
        // no number.
        for (bool confirm : {false, true}) {
            shelltest::whenModal("RESERVATION", [&, confirm](int p) {
                // The editor opens already filled with the selected week and the shown room.
                EXPECT_EQ(4, ui::intValue(p, "FROM_WEEK"));
                ASSERT_EQ(1, ui::itemCount(p, "SEL_ROOMS"));
                EXPECT_EQ(f.r1, ui::itemValue(p, "SEL_ROOMS", 0));
                driver->click(p, confirm ? "CONFIRM" : "CANCEL");
            });
            ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "BLOCK"));
        }
        ASSERT_EQ(2, P().reservationMap.count());
        // One above the highest known id: 300 is in use and 310 was deleted, so the new one is
        // 311.
        const Reservation* added = GetReservationById(&P().reservationMap, 311);
        ASSERT_NE(nullptr, added);
        EXPECT_EQ((IntList{f.r1}), added->rooms);
        EXPECT_TRUE(IsProjectChanged());
    });
}

TEST_F(GridClicks, TheEditMenusCourseCommandShowsTheResidentCourseList)
{
    run([&] {
        int rows = -1;
        shelltest::whenModal("COURSE_SEL", [&](int p) {
            // The command must show the panel that stays loaded, not a second copy of it.
            EXPECT_EQ(ResidentPanelHandle("izberi_predmet.ui"), p);
            ASSERT_TRUE(driver->chooseItem(p, "PROGRAM", 0));
            rows = ui::rowCount(p, "TABLE");
            driver->click(p, "CLOSE");
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "COURSES"));
        EXPECT_EQ(P().courseMap.count(), rows);
        // Closing hides the panel.
        EXPECT_EQ(0, shelltest::visiblePanel("COURSE_SEL"));
    });
}

TEST_F(GridClicks, ReservationCommandAddsOneAtTheCellAboveEveryKnownIdAndEditsItTheNextTime)
{
    run([&] {
        P().deletedReservationIds = {77};
        // Cancelled: nothing joins the project.
        driver->answerMenu("RESERVATION");
        // Waits for the panel by the name of its file, whereas the handlers above go by the
        // panel's name.
        whenLoaded(*driver, "reservation.ui", [&](int p) { EXPECT_TRUE(driver->click(p, "CANCEL")); });
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 12, DayColumn(4) + 1));
        EXPECT_EQ(0, P().reservationMap.count());
        EXPECT_FALSE(IsProjectChanged());

        driver->answerMenu("RESERVATION");
        whenLoaded(*driver, "reservation.ui", [&](int p) { EXPECT_TRUE(driver->click(p, "CONFIRM")); });
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 12, DayColumn(4) + 1));
        ASSERT_EQ(1, P().reservationMap.count());
        const Reservation* r = P().reservationMap.at(0);
        EXPECT_EQ(78, r->id) << "above the deleted id 77";
        // From the cell come the shown week, Friday and slot 11; the length is 2 slots, so the new
        // reservation covers slots 11 and 12.
        EXPECT_EQ(4, r->fromWeek);
        EXPECT_EQ(4, r->toWeek);
        EXPECT_EQ(4, r->fromDay);
        EXPECT_EQ(11, r->start);
        EXPECT_EQ(2, r->duration);
        EXPECT_EQ((IntList{f.r1}), r->rooms);
        EXPECT_TRUE(IsProjectChanged());

        // The second slot of it: the same reservation opens.
        NeedToBeSaved(0);
        int shownFrom = 0;
        driver->answerMenu("RESERVATION");
        whenLoaded(*driver, "reservation.ui", [&](int p) {
            shownFrom = ui::intValue(p, "BEGIN");
            EXPECT_TRUE(driver->click(p, "CONFIRM"));
        });
        // Row 13 is slot 12. The editor shows 11, the reservation's own start, and not the clicked
        // slot.
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 13, DayColumn(4) + 1));
        EXPECT_EQ(11, shownFrom);
        EXPECT_EQ(1, P().reservationMap.count());
    });
}

TEST_F(GridClicks, NoteCommandPutsTheTrimmedNoteInBracesAndAnEmptyAnswerRemovesIt)
{
    run([&] {
        // The note is the part in braces. What follows it is other data that each of the commands
        // below must leave as it is.
        GetScheduleById(a)->misc_flags = "{old}kept";
        popups.typed = {"  exam in hall  "};
        driver->answerMenu("ADD_NOTE");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 3, DayColumn(0) + 1));
        // The prompt shows the present note, so the user can see what is about to be replaced.
        EXPECT_TRUE(popups.sawText("(old):"));
        EXPECT_EQ("{exam in hall}kept", GetScheduleById(a)->misc_flags);
        EXPECT_TRUE(IsProjectChanged());

        // Longer than allowed: the note is cut to LESSON_NOTE_MAX characters inside the braces.
        popups.typed = {std::string(40, 'n')};
        driver->answerMenu("ADD_NOTE");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 3, DayColumn(0) + 1));
        EXPECT_EQ("{" + std::string(LESSON_NOTE_MAX, 'n') + "}kept", GetScheduleById(a)->misc_flags);

        // Blanks are trimmed to nothing, and then the braces go too instead of staying as an empty
        // pair.
        popups.typed = {"   "};
        driver->answerMenu("ADD_NOTE");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 3, DayColumn(0) + 1));
        EXPECT_EQ("kept", GetScheduleById(a)->misc_flags);

        // Cancelled: unchanged.
        driver->answerMenu("ADD_NOTE");
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 3, DayColumn(0) + 1));
        EXPECT_EQ("kept", GetScheduleById(a)->misc_flags);
    });
}
