// The main window's grid, selectors, week slider, date field, zoom and
// recovery copies on the sample project, driven offscreen.
#include <gtest/gtest.h>

#include <cctype>

#include <QImage>
#include <filesystem>
#include <map>

#include "model/calendar.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/group.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/reservations.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "model/weektable.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/recovery.h"
#include "shellfixture.h"
#include "workspace/grid.h"
#include "workspace/gridinteraction.h"
#include "workspace/gridlayout.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

// Drives the main window on the sample project and compares what it shows with the project's data.
// A test hands its body to run(), which starts the program, loads the sample and calls the body
// inside it. Bodies set a view, a week and a selector value through the driver, then check the
// grid request, the lesson ids of the last grid image and the table cells against each other. The
// expected ids come from a separate scan of the lessons, so the grid is not checked against
// itself. The helpers read shared state such as P(), settings() and mainPanel, and so work only
// while a body runs.
class Grid : public ShellTest {
protected:
    // Starts with the English sample project open and runs `body` in the loop.
    void run(std::function<void()> body)
    {
        writeConfig(1);
        bool loaded = false;
        // The body runs only after a load that gave at least one lesson, so tests may take
        // scheduleArray.front() without a check. A failing ASSERT in a body leaves that lambda
        // alone; the code after run() still executes.
        EXPECT_EQ(start({}, [&] {
            loaded = LoadProject(GetSampleFilename(1)) == 0 && !P().scheduleArray.empty();
            if (loaded) body();
        }), 0);
        // Without this check a failed load would skip the body and the test would pass having
        // checked nothing.
        EXPECT_TRUE(loaded);
    }

    // Every cell of both grids as the last refresh computed it.
    static void expectTablesShowImage(const GridImage& img)
    {
        const int panel = mainPanel;
        // This has to stop the helper, because the loops below take their row range from the image
        // and would otherwise ask the table for rows it may not have.
        ASSERT_EQ(ui::rowCount(panel, "TABLE"), img.rows);
        for (int compact = 0; compact < 2; ++compact) {
            const char* table = compact ? "TABLE_2" : "TABLE";
            // All seven columns are compared, whatever number of days is shown. The image counts
            // columns and rows from 0 and the table from 1, hence the + 1 in every table call.
            for (int c = 0; c < 7; ++c) {
                EXPECT_EQ(ui::columnLabel(panel, table, c + 1), img.headers[size_t(c)]);
                for (int r = 0; r < img.rows; ++r) {
                    const GridCell& cell = img.cell(compact, c, r);
                    SCOPED_TRACE(std::string(table) + " column " + std::to_string(c + 1) + " row " + std::to_string(r + 1));
                    EXPECT_EQ(ui::cellBackColor(panel, table, r + 1, c + 1), cell.back);
                    EXPECT_EQ(ui::cellStyle(panel, table, r + 1, c + 1).bottomLine, cell.bottomLine);
                    // For a picture cell only the type, background and bottom line are compared;
                    // text, bold and text colour count for text cells alone.
                    if (cell.picture != PICTURE_NONE) {
                        EXPECT_EQ(ui::cellType(panel, table, r + 1, c + 1), ui::CELL_PICTURE);
                    } else {
                        EXPECT_EQ(ui::cellText(panel, table, r + 1, c + 1), cell.text);
                        EXPECT_EQ(ui::cellStyle(panel, table, r + 1, c + 1).bold, cell.bold);
                        // An empty cell shows no text, so its text colour is left unchecked.
                        if (!cell.text.empty()) {
                            EXPECT_EQ(ui::cellTextColor(panel, table, r + 1, c + 1), cell.color);
                        }
                    }
                }
            }
        }
    }

    // Lessons of the week that the view's rule takes, by a plain scan.
    static std::vector<int> expectedLessons(const GridRequest& req)
    {
        std::vector<int> out;
        // Looked up for every view, so it can be null when the request names no student; the
        // student case below tests for that.
        const Student* student = getStudentById(req.studentId);
        for (const Schedule& l : P().scheduleArray) {
            // Both ends belong to the range: a lesson from week 3 to week 5 is taken in weeks 3, 4
            // and 5.
            if (l.fromWeek > req.week || l.toWeek < req.week) continue;
            // week_flags is indexed by the week number itself, not by week - 1. A 'D' hides the
            // lesson in that week only while HIDE_DISABLED is set.
            if (l.week_flags[size_t(req.week)] == 'D' && (settings().displayFlags & HIDE_DISABLED)) continue;
            // A negative column means that the day has no place in the grid, so such a lesson
            // cannot be shown in any view.
            if (DayColumn(l.day) < 0) continue;
            // Tutors and groups are reached through the turn part, not the lesson. A lesson whose
            // part cannot be found is left out of every view, even those that compare only a room
            // or a course.
            const TurnPart* tp = getTurnPartByCourseAndId(l.course_id, l.turn_part_id);
            if (!tp) continue;
            bool take = false;
            switch (req.view) {
            case VIEW_ROOM: take = l.room_id == req.roomId; break;
            case VIEW_TUTOR: take = IntListContains(&tp->turn->tutors, req.tutorId); break;
            case VIEW_GROUPS: take = ShouldScheduleDisplay(&tp->groups, &req.groups, req.allGroups); break;
            case VIEW_COURSE: take = l.course_id == req.courseId; break;
            case VIEW_STUDENT: take = student && IntListContainsAny(&student->groups, &tp->groups); break;
            }
            if (take) out.push_back(l.id);
        }
        // Sorted like the result of shownLessons(), so that comparing the two ignores the order in
        // which the lessons were painted.
        std::sort(out.begin(), out.end());
        return out;
    }

    static std::vector<int> shownLessons()
    {
        // A copy, so that sorting does not change the stored image that later checks read.
        std::vector<int> v = LastGridImage().shown;
        std::sort(v.begin(), v.end());
        return v;
    }

    // The week in which `pred` takes most lessons.
    template <class Pred>
    static int busiestWeek(Pred pred)
    {
        // Starting at -1 lets week 1 win even if no lesson matches, so the result is always a
        // valid week from 1 to 52.
        int best = 1, most = -1;
        for (int w = 1; w <= 52; ++w) {
            int n = 0;
            // Only the week range and the predicate count here; week flags and hidden days do not.
            // The chosen week can therefore still show nothing, and tests that need lessons check
            // for an empty result themselves.
            for (const Schedule& l : P().scheduleArray)
                if (l.fromWeek <= w && w <= l.toWeek && pred(l)) ++n;
            // The strict comparison keeps the earliest week on a tie: counts of 3, 5 and 5 in
            // weeks 1 to 3 give week 2.
            if (n > most) most = n, best = w;
        }
        return best;
    }

    // Lesson start cells show the course name in the detailed grid.
    static void expectLessonStarts(const std::vector<int>& ids)
    {
        for (int id : ids) {
            // The ids must belong to existing lessons with existing courses, since neither lookup
            // is tested for null.
            const Schedule* l = GetScheduleById(id);
            const Course* c = getCourseById(l->course_id);
            // start counts slots from 0 and DayColumn gives a column from 0, so a lesson at start
            // 0 in column 0 is read from cell 1, 1.
            std::string text = ui::cellText(mainPanel, "TABLE", l->start + 1, DayColumn(l->day) + 1);
            // The cell may hold more than the course name, so the name is searched for rather than
            // compared with the whole text.
            EXPECT_NE(text.find(c->name), std::string::npos) << "lesson " << id << ": " << text;
            unsigned back = ui::cellBackColor(mainPanel, "TABLE", l->start + 1, DayColumn(l->day) + 1);
            const ColorScheme& s = settings().colors;
            // Any of the four colours for a taken cell will do here. Which one is right for a
            // given cell is left to expectTablesShowImage.
            EXPECT_TRUE(back == s.OccuColor || back == s.OverlapColor || back == s.HolidayColor || back == s.NoteColor)
                << std::hex << back;
        }
    }

    // Selects the item that carries a value, since the driver chooses by index. If that item is
    // already selected the helper goes through another one, so the list then needs at least two
    // items and its handler runs twice. A failing ASSERT ends only this helper, and the calling
    // test goes on.
    void chooseValue(const char* ctrl, int value)
    {
        int index = ui::indexOfValue(mainPanel, ctrl, value);
        ASSERT_GE(index, 0) << ctrl << " " << value;
        if (ui::getIndex(mainPanel, ctrl) == index) {
            // Choosing the selected item again is no change: go through another.
            ASSERT_TRUE(driver->chooseItem(mainPanel, ctrl, index == 0 ? 1 : 0));
        }
        ASSERT_TRUE(driver->chooseItem(mainPanel, ctrl, index)) << ctrl;
    }

    // Moves the slider as the user does, so the slider's own handler runs, which a direct call of
    // SetSelectedWeek would bypass.
    void setWeek(int week) { ASSERT_TRUE(driver->dragSlider(mainPanel, "WEEKSLIDE", week)); }
};

TEST_F(Grid, RoomAndTutorViewsShowTheirLessonsInTheExpectedCells)
{
    run([&] {
        ChangeView(VIEW_ROOM);
        // The room with most lessons, in its busiest week.
        std::map<int, int> perRoom;
        // Counts lessons over the whole year; busiestWeek then narrows the winner down to one
        // week.
        for (const Schedule& l : P().scheduleArray) ++perRoom[l.room_id];
        // The map cannot be empty, because run() has made sure of at least one lesson. Among rooms
        // with equal counts the one with the lowest id wins, as the map is ordered by id.
        int room = std::max_element(perRoom.begin(), perRoom.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        int week = busiestWeek([&](const Schedule& l) { return l.room_id == room; });
        setWeek(week);
        chooseValue("ROOM", room);
        // Reading the request back shows that the slider and the list reached the grid, before the
        // lessons are compared.
        GridRequest req = CurrentGridRequest();
        EXPECT_EQ(req.roomId, room);
        EXPECT_EQ(req.week, week);
        std::vector<int> expected = expectedLessons(req);
        // Two empty lists would also be equal, so the comparison below means something only when
        // lessons are expected.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(shownLessons(), expected);
        expectLessonStarts(expected);
        expectTablesShowImage(LastGridImage());

        // The same picture from the entity functions.
        std::vector<int> byRoom = DisplayRoom(room, week).shown;
        // DisplayRoom gives the ids in its own order, while expected is sorted.
        std::sort(byRoom.begin(), byRoom.end());
        EXPECT_EQ(byRoom, expected);
        expectTablesShowImage(LastGridImage());

        ChangeView(VIEW_TUTOR);
        const int tutor = P().tutorArray.front().id;
        chooseValue("TUTOR", tutor);
        // req is a copy taken in the room view, so it has to be read again after the view and the
        // selector have changed.
        req = CurrentGridRequest();
        EXPECT_EQ(req.tutorId, tutor);
        // The week is still the one picked for the room, so this tutor may have no lessons in it;
        // an empty result on both sides is accepted here.
        EXPECT_EQ(shownLessons(), expectedLessons(req));
        expectLessonStarts(shownLessons());
        expectTablesShowImage(LastGridImage());
    });
}

TEST_F(Grid, MarkedAndLockedLessonsAreBoldAndPictured)
{
    run([&] {
        ChangeView(VIEW_ROOM);
        Schedule* l = &P().scheduleArray.front();
        // The id is kept because the lesson is looked up again after the window has been driven,
        // so the checks do not hang on an old pointer.
        const int id = l->id;
        // The flags go straight into the project data. Nothing is painted until the week and the
        // room are chosen below.
        l->flags |= GRID_LESSON_LOCKED | GRID_LESSON_MARKED;
        settings().viewMode = 0;
        setWeek(l->fromWeek);
        chooseValue("ROOM", l->room_id);
        l = GetScheduleById(id);
        const int col = DayColumn(l->day) + 1, row = l->start + 1;
        EXPECT_TRUE(ui::cellStyle(mainPanel, "TABLE", row, col).bold);
        // rfind with position 0 can match only at the very start, so this says that the text
        // begins with the lock mark.
        EXPECT_EQ(ui::cellText(mainPanel, "TABLE", row, col).rfind(MAIN_LOCKED_STR, 0), 0u);
        EXPECT_EQ(ui::cellType(mainPanel, "TABLE_2", row, col), ui::CELL_PICTURE);
        // With both flags set the compact grid shows a third bitmap of its own, not one of the two
        // single ones.
        EXPECT_EQ(ui::cellBitmap(mainPanel, "TABLE_2", row, col), lockedMarkedBitmap);
        expectTablesShowImage(LastGridImage());
        // Each flag has its own picture.
        struct Case {
            uint32_t flags;
            int bitmap;
        } cases[] = {{GRID_LESSON_LOCKED, lockedBitmap}, {GRID_LESSON_MARKED, markedBitmap}};
        // If both bitmaps had the same id, the two cases below could not tell a lock from a mark.
        ASSERT_NE(lockedBitmap, markedBitmap);
        for (const Case& c : cases) {
            Schedule* s = GetScheduleById(id);
            // Both bits are cleared before one is set, so each case has exactly one of them and
            // the lesson's other flags stay as they were.
            s->flags = (s->flags & ~(GRID_LESSON_LOCKED | GRID_LESSON_MARKED)) | c.flags;
            // A direct change of the flags paints nothing, so the grid has to be refreshed before
            // its cells are read.
            RefreshWorkspace();
            EXPECT_EQ(ui::cellType(mainPanel, "TABLE_2", row, col), ui::CELL_PICTURE) << c.flags;
            EXPECT_EQ(ui::cellBitmap(mainPanel, "TABLE_2", row, col), c.bitmap) << c.flags;
            // Bold belongs to the mark alone: the locked case expects false and the marked case
            // true.
            EXPECT_EQ(ui::cellStyle(mainPanel, "TABLE", row, col).bold, c.flags == GRID_LESSON_MARKED) << c.flags;
        }
        // Unlocked and unmarked: no picture, plain text.
        GetScheduleById(id)->flags &= ~(GRID_LESSON_LOCKED | GRID_LESSON_MARKED);
        RefreshWorkspace();
        EXPECT_FALSE(ui::cellStyle(mainPanel, "TABLE", row, col).bold);
        EXPECT_EQ(ui::cellType(mainPanel, "TABLE_2", row, col), ui::CELL_TEXT);
    });
}

TEST_F(Grid, OverlapAndReservationsArePainted)
{
    run([&] {
        ChangeView(VIEW_ROOM);
        // A copy of a lesson in the same cell.
        Schedule* l = &P().scheduleArray.front();
        // Copied by value, because getNewSchedule adds to the array and a pointer to the first
        // lesson may not survive that.
        const Schedule original = *l;
        Schedule* copy = getNewSchedule(P().scheduleArray);
        copyScheduleData(copy, &original);
        // A block of the room on another day of the week.
        auto r = NewReservation();
        r->id = GetNextId(&P().reservationMap);
        r->type = 2;
        r->fromWeek = r->toWeek = original.fromWeek;
        // The remainder keeps the block within days 0 to 4: a lesson on day 4 puts the block on
        // day 0, and one on day 1 puts it on day 2.
        r->fromDay = r->toDay = (original.day + 1) % 5;
        r->start = 0;
        r->duration = 2;
        AddToIntList(&r->rooms, original.room_id);
        // Read before the move below, after which r no longer owns the reservation.
        const int rid = r->id;
        AddElement(&P().reservationMap, rid, std::move(r));
        // The week and the room are chosen only after both additions, so the repainting they cause
        // takes in the copy and the block.
        setWeek(original.fromWeek);
        chooseValue("ROOM", original.room_id);
        const int col = DayColumn(original.day) + 1;
        EXPECT_EQ(ui::cellBackColor(mainPanel, "TABLE", original.start + 1, col), settings().colors.OverlapColor);
        EXPECT_EQ(ui::cellBackColor(mainPanel, "TABLE_2", original.start + 1, col), settings().colors.OverlapColor);
        const int blockCol = DayColumn((original.day + 1) % 5) + 1;
        // blockColors counts from 0 and reservation types from 1, so type 2 is painted with entry
        // 1.
        EXPECT_EQ(ui::cellBackColor(mainPanel, "TABLE", 1, blockCol), settings().blockColors[1]);
        // Start 0 with a duration of 2 covers rows 1 and 2. The first row is checked in the
        // detailed grid and the second one here.
        EXPECT_EQ(ui::cellBackColor(mainPanel, "TABLE_2", 2, blockCol), settings().blockColors[1]);
        expectTablesShowImage(LastGridImage());
    });
}

TEST_F(Grid, SelectorCascadeDrivesTheGroupCourseAndStudentViews)
{
    run([&] {
        ChangeView(VIEW_GROUPS);
        // Item 1 is used below, so the list must hold at least two entries.
        ASSERT_GT(ui::itemCount(mainPanel, "PROGRAM"), 1);
        // A programme, then its first year with branches, a branch and a group.
        const int program = ui::itemValue(mainPanel, "PROGRAM", 1);
        chooseValue("PROGRAM", program);
        const Program* prog = getProgramById(program);
        // The year list follows the programme just chosen, with one item for each of its years.
        EXPECT_EQ(ui::itemCount(mainPanel, "YEAR_2"), prog->years);
        EXPECT_EQ(GetWorkspaceCurrentSelector()->state->program, program);
        // Stays at -1 if the programme has no first-year branch, which the ASSERT below catches.
        // With several such branches the last one is taken, as the loop does not stop at a match.
        int branch = -1;
        for (const Branch& b : P().branchArray)
            if (b.program_id == program && b.year == 1) branch = b.id;
        ASSERT_GT(branch, 0);
        chooseValue("YEAR_2", 1);
        chooseValue("BRANCH", branch);
        EXPECT_EQ(GetSelectedBranch()->id, branch);
        // The group list holds the branch's groups after "all" and "choose".
        ASSERT_GT(ui::itemCount(mainPanel, "GROUP"), 2);
        EXPECT_EQ(ui::itemValue(mainPanel, "GROUP", 0), SEL_GROUP_ALL);
        EXPECT_EQ(ui::itemValue(mainPanel, "GROUP", 1), SEL_GROUP_CHOOSE);
        for (int i = 2; i < ui::itemCount(mainPanel, "GROUP"); ++i)
            EXPECT_EQ(GetGroupById(ui::itemValue(mainPanel, "GROUP", i))->branch_id, branch);
        const int group = ui::itemValue(mainPanel, "GROUP", 2);
        // Uses the same rule as the group view with a single group, that is with false for all
        // groups, so the week found suits the request checked below.
        const int week = busiestWeek([&](const Schedule& l) {
            const TurnPart* tp = getTurnPartByCourseAndId(l.course_id, l.turn_part_id);
            IntList g{group};
            return tp && ShouldScheduleDisplay(&tp->groups, &g, false);
        });
        setWeek(week);
        chooseValue("GROUP", group);
        GridRequest req = CurrentGridRequest();
        // One chosen group has to arrive as a list of one with allGroups off; the lesson rule
        // takes both values.
        EXPECT_EQ(req.groups, IntList{group});
        EXPECT_FALSE(req.allGroups);
        EXPECT_EQ(GetChosenGroups(), IntList{group});
        EXPECT_EQ(shownLessons(), expectedLessons(req));
        EXPECT_FALSE(shownLessons().empty());
        expectTablesShowImage(LastGridImage());
        // "All": every group of the list, only lessons naming one of them.
        chooseValue("GROUP", SEL_GROUP_ALL);
        req = CurrentGridRequest();
        EXPECT_TRUE(req.allGroups);
        // The two leading entries, "all" and "choose", are no groups: a list of 6 items stands for
        // 4 groups.
        EXPECT_EQ(req.groups.count(), ui::itemCount(mainPanel, "GROUP") - 2);
        EXPECT_EQ(shownLessons(), expectedLessons(req));
        // "Choose" without a chooser keeps the chosen groups.
        const IntList before = GetChosenGroups();
        // The list does change its selected item here, but the groups behind it must stay as they
        // were.
        chooseValue("GROUP", SEL_GROUP_CHOOSE);
        EXPECT_EQ(GetChosenGroups(), before);
        // A new programme resets the branch and the group.
        chooseValue("PROGRAM", 0);
        EXPECT_EQ(GetWorkspaceCurrentSelector()->state->branch, 0);

        // The course view keeps its own state on the shared lists.
        ChangeView(VIEW_COURSE);
        ASSERT_GT(ui::itemCount(mainPanel, "COURSE"), 0);
        const int course = ui::itemValue(mainPanel, "COURSE", 0);
        // The week is set first, so choosing the course afterwards is the step that paints the
        // picture compared below.
        setWeek(busiestWeek([&](const Schedule& l) { return l.course_id == course; }));
        chooseValue("COURSE", course);
        req = CurrentGridRequest();
        EXPECT_EQ(req.courseId, course);
        EXPECT_EQ(shownLessons(), expectedLessons(req));
        EXPECT_FALSE(shownLessons().empty());
        expectTablesShowImage(LastGridImage());

        ChangeView(VIEW_STUDENT);
        ASSERT_GT(ui::itemCount(mainPanel, "STUDENT"), 0);
        const int student = ui::itemValue(mainPanel, "STUDENT", 0);
        setWeek(busiestWeek([&](const Schedule& l) {
            const TurnPart* tp = getTurnPartByCourseAndId(l.course_id, l.turn_part_id);
            // The student's id comes from the list itself, so the lookup is used without a null
            // test; the turn part may be missing and is tested.
            return tp && IntListContainsAny(&getStudentById(student)->groups, &tp->groups);
        }));
        chooseValue("STUDENT", student);
        req = CurrentGridRequest();
        EXPECT_EQ(req.studentId, student);
        EXPECT_EQ(shownLessons(), expectedLessons(req));
        EXPECT_FALSE(shownLessons().empty());
        expectTablesShowImage(LastGridImage());
        // Compares two conditions: there must be no selected branch exactly when the selector's
        // state holds branch 0. Either outcome is fine, as long as both agree.
        EXPECT_EQ(GetSelectedBranch() == nullptr, GetWorkspaceCurrentSelector()->state->branch == 0);
        ChangeView(VIEW_ROOM);
        // The room view has no branch, whatever the other views hold in their own state.
        EXPECT_EQ(GetSelectedBranch(), nullptr);
    });
}

TEST_F(Grid, WeekSliderArrowsKeysAndDateField)
{
    run([&] {
        ChangeView(VIEW_ROOM);
        setWeek(10);
        EXPECT_EQ(GetSelectedWeek(), 10);
        int d1 = 0, m1 = 0, y1 = 0, d7 = 0, m7 = 0, y7 = 0;
        // Day 0 is the Monday and day 6 the Sunday, so the two calls give the ends of the range
        // shown in the week text.
        getDMFromWDOW(10, 0, &d1, &m1, &y1);
        getDMFromWDOW(10, 6, &d7, &m7, &y7);
        const std::string& f = settings().longDateFormat;
        EXPECT_EQ(ui::text(mainPanel, "WEEK"),
                  getFormattedDateString(f, d1, m1, y1) + " - " + getFormattedDateString(f, d7, m7, y7) + "  (10)");
        EXPECT_EQ(CurrentGridRequest().week, 10);
        EXPECT_TRUE(driver->click(mainPanel, "RIGHTARROW"));
        EXPECT_EQ(GetSelectedWeek(), 11);
        EXPECT_TRUE(driver->click(mainPanel, "LEFTARROW"));
        EXPECT_TRUE(driver->click(mainPanel, "LEFTARROW"));
        // One step right from 10 gives 11, and two steps left from there give 9.
        EXPECT_EQ(GetSelectedWeek(), 9);
        EXPECT_TRUE(driver->key(mainPanel, "WEEKSLIDE", ui::KEY_RIGHT));
        EXPECT_EQ(GetSelectedWeek(), 10);
        EXPECT_NE(ui::text(mainPanel, "WEEK").find("(10)"), std::string::npos);
        EXPECT_TRUE(driver->key(mainPanel, "WEEKSLIDE", ui::KEY_LEFT));
        EXPECT_EQ(GetSelectedWeek(), 9);
        // The ends: arrows and keys stop at weeks 1 and 52, and the grid still shows that week.
        setWeek(52);
        EXPECT_TRUE(driver->click(mainPanel, "RIGHTARROW"));
        EXPECT_EQ(GetSelectedWeek(), 52);
        EXPECT_TRUE(driver->key(mainPanel, "WEEKSLIDE", ui::KEY_RIGHT));
        EXPECT_EQ(GetSelectedWeek(), 52);
        // A step stopped at the end must still leave the grid on the last week, not on 53 or on
        // nothing.
        EXPECT_EQ(CurrentGridRequest().week, 52);
        EXPECT_NE(ui::text(mainPanel, "WEEK").find("(52)"), std::string::npos);
        EXPECT_TRUE(driver->key(mainPanel, "WEEKSLIDE", ui::KEY_LEFT));
        EXPECT_EQ(GetSelectedWeek(), 51);
        setWeek(1);
        EXPECT_TRUE(driver->click(mainPanel, "LEFTARROW"));
        EXPECT_EQ(GetSelectedWeek(), 1);
        EXPECT_TRUE(driver->key(mainPanel, "WEEKSLIDE", ui::KEY_LEFT));
        EXPECT_EQ(GetSelectedWeek(), 1);
        EXPECT_NE(ui::text(mainPanel, "WEEK").find("(1)"), std::string::npos);
        EXPECT_TRUE(driver->click(mainPanel, "RIGHTARROW"));
        EXPECT_EQ(GetSelectedWeek(), 2);
        // The slider empties the date text.
        ui::setText(mainPanel, "DATE", "x");
        setWeek(3);
        EXPECT_EQ(ui::text(mainPanel, "DATE"), "");

        // Date field: a week number, a date, a wrong week.
        ui::setText(mainPanel, "DATE", "");
        // An ordinary week and both ends of the range are accepted as plain numbers.
        for (int week : {12, 52, 1}) {
            ui::setText(mainPanel, "DATE", "");
            EXPECT_TRUE(driver->typeText(mainPanel, "DATE", std::to_string(week)));
            EXPECT_TRUE(driver->key(mainPanel, "DATE", ui::KEY_ENTER));
            EXPECT_EQ(GetSelectedWeek(), week);
            EXPECT_EQ(CurrentGridRequest().week, week);
        }
        // popupsShown() keeps growing over the whole test. Starting from none, the wrong week 60
        // makes it one and the wrong date at the end makes it two.
        EXPECT_TRUE(driver->popupsShown().empty());
        int md = 0, mm = 0, year = 0;
        getDMFromWDOW(20, 2, &md, &mm, &year);  // the Wednesday of week 20
        ui::setText(mainPanel, "DATE", "");
        EXPECT_TRUE(driver->typeText(mainPanel, "DATE", getFormattedDateString(settings().longDateFormat, md, mm, year)));
        EXPECT_TRUE(driver->key(mainPanel, "DATE", ui::KEY_ENTER));
        EXPECT_EQ(GetSelectedWeek(), 20);
        // The answer is queued before the key press, because the popup opens while that key is
        // being handled.
        driver->answerPopup(1);
        ui::setText(mainPanel, "DATE", "");
        EXPECT_TRUE(driver->typeText(mainPanel, "DATE", "60"));
        EXPECT_TRUE(driver->key(mainPanel, "DATE", ui::KEY_ENTER));
        ASSERT_EQ(driver->popupsShown().size(), 1u);
        EXPECT_EQ(driver->popupsShown()[0].title, ERROR_TITLE);
        EXPECT_EQ(driver->popupsShown()[0].message, DTU_WRONG_WEEK);
        // A rejected entry leaves the last good week in place, and the next check wants the focus
        // back in the field for a correction.
        EXPECT_EQ(GetSelectedWeek(), 20);
        EXPECT_EQ(ui::focusedCtrl(mainPanel), ui::ctrlId(mainPanel, "DATE"));

        // Without the year ("day.month." and "day.month" in the long format's order).
        getDMFromWDOW(7, 1, &md, &mm, &year);  // the Tuesday of week 7
        // The date without its year at the end ("10.11.2026" -> "10.11.").
        auto withoutYear = [](int d, int m, int y) {
            // Assumes that the long format ends with the year, which the next check confirms. Both
            // size tests keep the lengths from wrapping below zero if the text is shorter than the
            // year.
            std::string full = getFormattedDateString(settings().longDateFormat, d, m, y);
            const std::string yearText = std::to_string(y);
            EXPECT_EQ(full.size() > yearText.size() ? full.substr(full.size() - yearText.size()) : "", yearText);
            // For "10.11.2026" the length is 10 and the year takes 4, so the first 6 characters
            // remain: "10.11.".
            return full.substr(0, full.size() - std::min(full.size(), yearText.size()));
        };
        const std::string dayMonth = withoutYear(md, mm, year);
        // Drops what follows the last digit, so "10.11." becomes "10.11". This gives the second
        // spelling to try.
        std::string bare = dayMonth;
        while (!bare.empty() && !std::isdigit(static_cast<unsigned char>(bare.back()))) bare.pop_back();
        for (const std::string& text : {dayMonth, bare}) {
            SCOPED_TRACE(text);
            // Going back to week 1 makes each spelling move the week itself. Otherwise the second
            // pass would find week 7 already set and prove nothing.
            setWeek(1);
            ui::setText(mainPanel, "DATE", "");
            EXPECT_TRUE(driver->typeText(mainPanel, "DATE", text));
            EXPECT_TRUE(driver->key(mainPanel, "DATE", ui::KEY_ENTER));
            EXPECT_EQ(GetSelectedWeek(), 7);
        }
        // Still only the popup from week 60, so both spellings were accepted without a message.
        EXPECT_EQ(driver->popupsShown().size(), 1u);
        // The day before the Monday of week 1 ends the year's cycle: wrong week.
        getDMFromWDOW(1, 0, &md, &mm, &year);
        // The day and month serve as input and output, stepping back from the first Monday to the
        // day before it.
        subDays(md, mm, 1, &md, &mm);
        driver->answerPopup(1);
        ui::setText(mainPanel, "DATE", "");
        // The year is cut off again by withoutYear, so the one passed here has no effect on the
        // typed text.
        EXPECT_TRUE(driver->typeText(mainPanel, "DATE", withoutYear(md, mm, year - 1)));
        EXPECT_TRUE(driver->key(mainPanel, "DATE", ui::KEY_ENTER));
        ASSERT_EQ(driver->popupsShown().size(), 2u);
        EXPECT_EQ(driver->popupsShown()[1].message, DTU_WRONG_WEEK);
        EXPECT_EQ(GetSelectedWeek(), 7);  // the week stays
    });
}

TEST_F(Grid, WithSundayFirstTheFirstColumnIsPaintedAndHitAsSunday)
{
    // The whole settings are kept, since the test changes several flags that other parts of the
    // program read.
    const Settings saved = settings();
    run([&] {
        settings().settingsFlags |= SHOW_SATURDAYS | SHOW_SUNDAYS | FIRST_IS_SUNDAY;
        // The new flags take effect on the columns only through these two calls, so they come
        // before the view is painted and are repeated after the settings are put back.
        SetDayOrder();
        LoadDays();
        ChangeView(VIEW_ROOM);
        SetZoom(mainPanel, true);
        // One lesson of a room moves to Sunday, another to Saturday; the room has no other weekend lessons.
        Schedule& sunday = P().scheduleArray.front();
        // The lesson's first week is used, so the lesson is sure to lie within the chosen week.
        const int room = sunday.room_id, week = sunday.fromWeek;
        Schedule* saturday = nullptr;
        for (Schedule& l : P().scheduleArray)
            if (l.id != sunday.id && l.room_id == room && l.fromWeek <= week && week <= l.toWeek) {
                // The first other lesson of this room and week becomes the Saturday one. Any
                // further one must lie on days 0 to 4, or it could share a weekend cell with the
                // two moved lessons and blur the checks.
                if (!saturday) saturday = &l;
                else ASSERT_LT(l.day, 5);
            }
        ASSERT_NE(saturday, nullptr);
        // Days count from Monday as 0, so 5 is Saturday and 6 is Sunday. These numbers stay the
        // same with Sunday first; only the column of each day moves.
        sunday.day = 6;
        saturday->day = 5;
        const int sundayId = sunday.id, saturdayId = saturday->id;
        setWeek(week);
        chooseValue("ROOM", room);
        // With Sunday in column 1, Monday must come second. The label begins with the day's name,
        // a comma and a space.
        EXPECT_EQ(ui::columnLabel(mainPanel, "TABLE", 2).rfind(MAIN_FULL_DOW_0 + ", ", 0), 0u);
        struct Case {
            int lesson;
            int column;  // 1-based
            const std::string& dayName;
        } cases[] = {
            {sundayId, 1, MAIN_FULL_DOW_6},
            {saturdayId, 7, MAIN_FULL_DOW_5},
        };
        for (const Case& c : cases) {
            const Schedule* l = GetScheduleById(c.lesson);
            SCOPED_TRACE("lesson " + std::to_string(c.lesson) + " in column " + std::to_string(c.column));
            EXPECT_EQ(ui::columnLabel(mainPanel, "TABLE", c.column).rfind(c.dayName + ", ", 0), 0u);
            const std::string text = ui::cellText(mainPanel, "TABLE", l->start + 1, c.column);
            EXPECT_NE(text.find(getCourseById(l->course_id)->name), std::string::npos) << text;
            // A right click on that cell of either grid finds the lesson.
            for (const char* table : {"TABLE", "TABLE_2"}) {
                // Shows the grid about to be clicked: true brings up TABLE, false TABLE_2.
                SetZoom(mainPanel, std::string(table) == "TABLE");
                // Queued before the click, since the right click opens the menu that takes this
                // answer.
                driver->answerMenu("");
                ASSERT_TRUE(driver->rightClickCell(mainPanel, table, l->start + 1, c.column)) << table;
                // The hit test has to turn the column back into the same day that painting used,
                // so the clicked cell must lead to the very lesson placed there.
                EXPECT_EQ(SelectedGridLesson(), c.lesson) << table;
            }
        }
        expectTablesShowImage(LastGridImage());
    });
    // Placed after run(), so the settings are put back even if an ASSERT ended the body early.
    settings() = saved;
    SetDayOrder();
    LoadDays();
}

TEST_F(Grid, ZoomSwitchesBetweenTheGridsAndBothAreFilled)
{
    run([&] {
        ChangeView(VIEW_ROOM);
        // Sets a known start, since the switches below are described from the compact grid.
        SetZoom(mainPanel, false);
        EXPECT_FALSE(ui::isVisible(mainPanel, "TABLE"));
        EXPECT_TRUE(ui::isVisible(mainPanel, "TABLE_2"));
        EXPECT_TRUE(driver->click(mainPanel, "ZOOM_ON"));
        EXPECT_TRUE(ui::isVisible(mainPanel, "TABLE"));
        EXPECT_FALSE(ui::isVisible(mainPanel, "TABLE_2"));
        EXPECT_TRUE(ui::isVisible(mainPanel, "ZOOM_OFF"));
        EXPECT_FALSE(ui::isVisible(mainPanel, "ZOOM_ON"));
        EXPECT_TRUE(driver->click(mainPanel, "ZOOM_OFF"));
        EXPECT_FALSE(ui::isVisible(mainPanel, "TABLE"));
        EXPECT_TRUE(ui::isVisible(mainPanel, "TABLE_2"));
        // One refresh fills both tables, the hidden one too, and the comparison below reads both.
        RefreshWorkspace();
        expectTablesShowImage(LastGridImage());
    });
}

// From the start on, the zoom button's label names the grid its press shows:
// every press, the first one too, changes the grid and the label.
TEST_F(Grid, ZoomButtonNamesTheGridItGivesFromTheFirstPress)
{
    run([&] {
        // Looks at the buttons anew on each call, so it follows the switch made by every press.
        auto shownButton = [] { return ui::isVisible(mainPanel, "ZOOM_ON") ? "ZOOM_ON" : "ZOOM_OFF"; };
        // Two visibility values that differ mean that exactly one of the pair is shown; the same
        // holds for the two grids.
        ASSERT_NE(ui::isVisible(mainPanel, "ZOOM_ON"), ui::isVisible(mainPanel, "ZOOM_OFF"));
        ASSERT_NE(ui::isVisible(mainPanel, "TABLE"), ui::isVisible(mainPanel, "TABLE_2"));
        const std::string detailLabel = ui::text(mainPanel, "ZOOM_ON"), overviewLabel = ui::text(mainPanel, "ZOOM_OFF");
        EXPECT_NE(detailLabel, overviewLabel);
        // Three presses go to the other grid, back, and there again, so neither direction is
        // tested only once from the starting state.
        for (int press = 0; press < 3; ++press) {
            SCOPED_TRACE("press " + std::to_string(press + 1));
            // Read before the click, so the checks after it can ask for the opposite.
            const bool detailed = ui::isVisible(mainPanel, "TABLE");
            // The shown button is the one that gives the other grid.
            EXPECT_STREQ(detailed ? "ZOOM_OFF" : "ZOOM_ON", shownButton());
            ASSERT_TRUE(driver->click(mainPanel, shownButton()));
            EXPECT_EQ(!detailed, ui::isVisible(mainPanel, "TABLE"));
            EXPECT_EQ(detailed, ui::isVisible(mainPanel, "TABLE_2"));
        }
        // The English labels: "Zoom" is shown over the compact grid and leads
        // to the detailed one; the one over the detailed grid is not "Detail".
        EXPECT_EQ("Zoom", detailLabel);
        EXPECT_NE("Detail", overviewLabel);
    });
}

TEST_F(Grid, LayoutFollowsTheWindowSize)
{
    run([&] {
        // The layout's heights and tops count below the menu bar, as the form's do
        // (TABLE at 40, DATE at 660 + the extra height).
        const int menu = ui::panelRect(mainPanel).height - ui::panelContentRect(mainPanel).height;
        // With a menu height of zero the test could not tell whether the layout counts from below
        // the menu bar.
        EXPECT_GT(menu, 0);
        // The window grows by 90 over the height of 702; the menu is added because the layout's
        // heights do not include it.
        ASSERT_TRUE(driver->resizeByUser(mainPanel, 1300, 702 + 90 + menu));
        const int slotCount = P().timeList.count;
        // Only a whole multiple of the slot count is given to the grid, so every row grows alike.
        // With 12 slots, for example, 90 % 12 is 6 and 84 of the 90 are used.
        const int extra = 90 - 90 % slotCount;
        EXPECT_EQ(ui::ctrlRect(mainPanel, "TABLE").height, 563 + extra);
        EXPECT_EQ(ui::ctrlRect(mainPanel, "WEEKSLIDE").width, 950);
        // A difference of two tops, so the menu bar's height cancels out: 660 - 40 gives 620, plus
        // the extra height.
        EXPECT_EQ(ui::ctrlRect(mainPanel, "DATE").top - ui::ctrlRect(mainPanel, "TABLE").top, 620 + extra);
        // A redraw (every change, every return to the window) keeps the places.
        const ui::Rect date = ui::ctrlRect(mainPanel, "DATE");
        RefreshWorkspace();
        EXPECT_EQ(ui::ctrlRect(mainPanel, "DATE").top, date.top);
        const int days = getNumDaysToShow();
        EXPECT_EQ(ui::columnWidth(mainPanel, "TABLE", 1), getColumnWidth(days, 300, true));
    });
}

TEST_F(Grid, ScreenshotOfTheMainWindowIsNotBlank)
{
    run([&] {
        ChangeView(VIEW_ROOM);
        // Any lesson will do, as its own week and room give the picture something to show.
        const Schedule& l = P().scheduleArray.front();
        setWeek(l.fromWeek);
        chooseValue("ROOM", l.room_id);
        QImage image = ui::grabPanel(mainPanel);
        EXPECT_FALSE(ui::TestDriver::isBlank(image));
        // The picture is left in the working directory for a person to look at. The result of save
        // is not tested, so a failed write does not fail the test.
        image.save(QString::fromStdString((std::filesystem::current_path() / "main_window.png").string()));
    });
}

TEST_F(Grid, BackupTimerWritesRecoveryCopiesAndTheyOpen)
{
    run([&] {
        EXPECT_TRUE(ui::isTimerEnabled(mainPanel, "BACKUP_TIMER"));
        const size_t lessons = P().scheduleArray.size();
        std::string written;
        // Twenty ticks must give exactly one copy: a copy per tick would show up as more entries
        // below, and too long a wait as none.
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(driver->tick(mainPanel, "BACKUP_TIMER"), 1);
        }
        std::vector<RecoveryEntry> copies = ListRecoveryFiles(vt::sys::dataFolder());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0].number, 1);
        // Held while busy.
        {
            // Holds for this block only. The same number of ticks that wrote a copy above must now
            // add nothing.
            BusyScope busy;
            for (int i = 0; i < 20; ++i) driver->tick(mainPanel, "BACKUP_TIMER");
        }
        EXPECT_EQ(ListRecoveryFiles(vt::sys::dataFolder()).size(), 1u);
        // Changed project: asked first; the copy opens as a project.
        P().scheduleArray.pop_back();
        // Marks the project as changed, which is what brings up the question about losing data.
        NeedToBeSaved(1);
        // Both answers are queued before the menu item is chosen, because the question and the
        // file dialog open while its handler runs.
        driver->answerPopup(1);
        driver->answerFile(ui::FILE_EXISTING, vt::sys::dataFolder() + copies[0].name);
        EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "RECOVERY"));
        ASSERT_EQ(driver->popupsShown().size(), 1u);
        EXPECT_EQ(driver->popupsShown()[0].message, MAIN_DATA_WILL_BE_LOST);
        ASSERT_EQ(driver->filesAsked().size(), 1u);
        EXPECT_EQ(driver->filesAsked()[0].filter, "*.xml");
        // lessons was counted before the last lesson was removed, so equality means that the
        // removed one is back.
        EXPECT_EQ(P().scheduleArray.size(), lessons);
        EXPECT_EQ(driver->unexpected(), 0);
    });
}

TEST_F(Grid, RecoveryCopiesAreSwitchedOffByTheSetting)
{
    run([&] {
        // Switched on after the start, so the timer's handler has to look at the setting on each
        // tick.
        settings().advanced.DoNotSaveRecoveryFiles = 1;
        // More ticks than the 20 that produced a copy in the test above, so the empty folder is
        // the setting's doing.
        for (int i = 0; i < 25; ++i) driver->tick(mainPanel, "BACKUP_TIMER");
        EXPECT_TRUE(ListRecoveryFiles(vt::sys::dataFolder()).empty());
        settings().advanced.DoNotSaveRecoveryFiles = 0;
    });
}

}  // namespace

namespace {

TEST_F(Grid, MenusAndButtonsFollowTheView)
{
    // The export commands as if their screens were there.
    for (const char* name : {"CSVExportProgramCallback", "CSVExportProgramWeekCallback", "CSVExportDatePeriodCallback", "iCalExportCallback", "SavePdfAllCallback"})
        ui::registerMenuCallback(name, [](int, int, void*, int) {});
    run([&] {
        struct Case {
            int view;
            bool programDimmed, programWeekDimmed, icalDimmed, oneDayDimmed;
        } cases[] = {
            {VIEW_ROOM, true, true, true, true},
            {VIEW_TUTOR, true, true, false, false},
            {VIEW_GROUPS, false, true, true, true},
            {VIEW_COURSE, false, false, true, true},
            {VIEW_STUDENT, true, true, true, true},
        };
        for (const Case& c : cases) {
            // Each change of view has to set every item anew, so an item dimmed by one case must
            // come back in a later one. PROGRAM, for example, is dimmed for tutors and free for
            // groups.
            ChangeView(c.view);
            SCOPED_TRACE("view " + std::to_string(c.view));
            EXPECT_EQ(ui::isMenuItemDimmed(mainMenuBar, "PROGRAM"), c.programDimmed);
            EXPECT_EQ(ui::isMenuItemDimmed(mainMenuBar, "PROGRAM_WEEK"), c.programWeekDimmed);
            EXPECT_EQ(ui::isMenuItemDimmed(mainMenuBar, "ICAL"), c.icalDimmed);
            EXPECT_EQ(ui::isMenuItemDimmed(mainMenuBar, "ONE_DAY"), c.oneDayDimmed);
            // The only entry decided by a single view, so it needs no column in the table of
            // cases.
            EXPECT_EQ(ui::isMenuItemDimmed(mainMenuBar, "SAVEPDF_ALL"), c.view == VIEW_STUDENT);
        }
        // A command nobody implements stays dimmed where the view would enable it.
        ChangeView(VIEW_ROOM);
        // The check applies only while the command has no handler of its own; once it has one,
        // this part is skipped.
        if (IsPendingMenuCallback("SendToCallback")) {
            EXPECT_TRUE(ui::isMenuItemDimmed(mainMenuBar, "SEND"));
        }
        ChangeView(VIEW_ROOM);
        EXPECT_TRUE(ui::isDimmed(mainPanel, "OBLIGATIONS"));
        ChangeView(VIEW_TUTOR);
        EXPECT_FALSE(ui::isDimmed(mainPanel, "OBLIGATIONS"));
        // The synchronisation text only with the SYNC display flag.
        settings().displayFlags &= ~SYNC;
        RefreshWorkspace();
        EXPECT_FALSE(ui::isVisible(mainPanel, "SYNCTXT"));
        settings().displayFlags |= SYNC;
        RefreshWorkspace();
        EXPECT_TRUE(ui::isVisible(mainPanel, "SYNCTXT"));
        // Taken before the mark is set, to compare with after the mark is gone.
        const unsigned normal = ui::textColor(mainPanel, "SYNCTXT");
        SetSyncMark(true);
        RefreshWorkspace();
        EXPECT_EQ(ui::textColor(mainPanel, "SYNCTXT"), 0x00FF00u);
        SetSyncMark(false);
        // No refresh comes before this check, so taking the mark away has to restore the colour by
        // itself.
        EXPECT_EQ(ui::textColor(mainPanel, "SYNCTXT"), normal);
        // Leaves the display flag cleared, as the settings are shared.
        settings().displayFlags &= ~SYNC;
    });
    for (const char* name : {"CSVExportProgramCallback", "CSVExportProgramWeekCallback", "CSVExportDatePeriodCallback", "iCalExportCallback", "SavePdfAllCallback"}) ui::unregisterCallback(name);
}

TEST_F(Grid, JumpingToALessonMovesTheOtherViewsSelectors)
{
    run([&] {
        ChangeView(VIEW_ROOM);
        // The last lesson rather than the first, to get away from what the lists show after a
        // load.
        const Schedule& l = P().scheduleArray.back();
        const TurnPart* tp = getTurnPartByCourseAndId(l.course_id, l.turn_part_id);
        // The first tutor and the first group are read by index below, so both lists must have an
        // entry.
        ASSERT_TRUE(tp && !tp->groups.data.empty() && !tp->turn->tutors.data.empty());
        // Kept because the room view is the one shown, and its own selector must not move under
        // the user.
        const int roomBefore = ui::intValue(mainPanel, "ROOM", -1);
        RefreshSelectors(&l);
        EXPECT_EQ(ui::intValue(mainPanel, "ROOM", -1), roomBefore);  // the shown view's own
        EXPECT_EQ(ui::intValue(mainPanel, "TUTOR", -1), tp->turn->tutors[0]);
        // Group and course are read from the selectors' states, since their views are not shown
        // yet; the lists follow when the view changes.
        EXPECT_EQ(GetWorkspaceSelector(VIEW_GROUPS)->state->group, tp->groups[0]);
        EXPECT_EQ(GetWorkspaceSelector(VIEW_COURSE)->state->course, l.course_id);
        // The group view then shows that group (subgroups listed), in its branch.
        settings().displayFlags |= SHOW_SUBGROUPS;
        // The jump above moves selectors but is not relied on for the week, so a week that holds
        // the lesson is set before its groups are painted.
        SetSelectedWeek(l.fromWeek);
        ChangeView(VIEW_GROUPS);
        EXPECT_EQ(ui::intValue(mainPanel, "GROUP", -1), tp->groups[0]);
        EXPECT_EQ(GetSelectedBranch()->id, GetGroupById(tp->groups[0])->branch_id);
        // Other lessons of the group may share the week, so this one is searched for in the image
        // rather than expected alone.
        EXPECT_NE(std::find(LastGridImage().shown.begin(), LastGridImage().shown.end(), l.id), LastGridImage().shown.end())
            << "in week " << GetSelectedWeek();
        ChangeView(VIEW_COURSE);
        EXPECT_EQ(ui::intValue(mainPanel, "COURSE", -1), l.course_id);
    });
}

TEST_F(Grid, ClickModeDateUpdateAndWeekTablePainting)
{
    run([&] {
        // The click-mode box is kept in config.ini's value.
        const int before = ui::intValue(mainPanel, "LCLICK_MODE", 0);
        EXPECT_TRUE(driver->click(mainPanel, "LCLICK_MODE"));
        EXPECT_EQ(LClickModeOn(), before == 0);
        EXPECT_TRUE(driver->click(mainPanel, "LCLICK_MODE"));
        EXPECT_EQ(LClickModeOn(), before != 0);

        // A date shows its week and itself with its calendar year.
        int d = 0, m = 0, y = 0;
        getDMFromWDOW(30, 3, &d, &m, &y);
        // Only the day and month go in. The year in the text checked below has to be worked out
        // from the week that they fall in.
        EXPECT_EQ(UpdateDate(mainPanel, "DATE", "WEEK", "WEEKSLIDE", d, m), 0);
        EXPECT_EQ(GetSelectedWeek(), 30);
        EXPECT_EQ(ui::text(mainPanel, "DATE"), getFormattedDateString(settings().longDateFormat, d, m, y));
        // Weeks 53 and 0 lie just outside the range: the call returns 1 and week 30 stays
        // selected.
        EXPECT_EQ(UpdateWeekSlider(mainPanel, "WEEK", "WEEKSLIDE", 53), 1);
        EXPECT_EQ(UpdateWeekSlider(mainPanel, "WEEK", "WEEKSLIDE", 0), 1);
        EXPECT_EQ(GetSelectedWeek(), 30);

        // A week table painted into a grid and cleared again.
        WeekTable table;
        // The arguments are day, slot and type, with day and slot counted from 0. Day 1 and slot 2
        // land in row 3, column 2, and type 3 takes entry 2 of the colours.
        SetWeekTableType(&table, 1, 2, 3);
        // Slot 0 gives the first row: day 4 is column 5, and type 6 takes entry 5.
        SetWeekTableType(&table, 4, 0, 6);
        resetTableData(mainPanel, "TABLE_2", &table);
        EXPECT_EQ(ui::cellBackColor(mainPanel, "TABLE_2", 3, 2), settings().blockColors[2]);
        EXPECT_EQ(ui::cellBackColor(mainPanel, "TABLE_2", 1, 5), settings().blockColors[5]);
        // A cell without a type must be transparent, which also shows that nothing of the earlier
        // grid picture is left there.
        EXPECT_EQ(ui::cellBackColor(mainPanel, "TABLE_2", 1, 1), ui::COLOR_TRANSPARENT);
        clearWeekTableScreen(mainPanel, "TABLE_2");
        EXPECT_EQ(ui::cellBackColor(mainPanel, "TABLE_2", 3, 2), ui::COLOR_TRANSPARENT);
        // Put in by hand, so that the reset has something to remove.
        ui::setCellText(mainPanel, "TABLE_2", 4, 4, "x");
        ResetTableCellsToStrMode(mainPanel, "TABLE_2");
        EXPECT_EQ(ui::cellText(mainPanel, "TABLE_2", 4, 4), "");
        EXPECT_EQ(ui::cellType(mainPanel, "TABLE_2", 4, 4), ui::CELL_TEXT);
    });
}

TEST(Alphabet, WrittenToTheDataFolderAndReadBackByTheCollation)
{
    vt::test::ScopedDataFolder data;
    ASSERT_EQ(WriteAlphabet(".-", "abc", "ABC"), 0);
    // Each argument takes a line of its own, in the order in which they were passed.
    EXPECT_EQ(vt::test::readFile(data.file("sortorder")), ".-\nabc\nABC\n");
    EXPECT_EQ(LoadSorting(), 0);
    // Reading back joins the three lines without their line breaks, which makes one sort order of
    // all characters.
    EXPECT_EQ(SortOrderString(), ".-abcABC");
    // The sort order is global, so the default is put back before the data folder is changed.
    InitDefaultSorting();
    // A folder that cannot be written keeps nothing half-written.
    vt::sys::setDataFolder("/proc/no-such-folder/");
    EXPECT_EQ(WriteAlphabet("a", "b", "c"), -1);
}

}  // namespace

namespace {

TEST_F(Grid, AfterALoadTheSelectorsStartAtTheFirstProgrammeBranchAndGroup)
{
    run([&] {
        ChangeView(VIEW_GROUPS);
        // Entry 0 is passed over: the list is expected to start at entry 1 of the array. at()
        // throws if there is no such entry instead of reading past the end.
        const Program& first = P().programArray.at(1);
        // Nothing has been chosen by the test, so these values come from the load and the change
        // of view alone.
        EXPECT_EQ(ui::intValue(mainPanel, "PROGRAM", -1), first.id);
        EXPECT_EQ(ui::intValue(mainPanel, "YEAR_2", -1), 1);
        const Branch* b = GetSelectedBranch();
        // The branch is read below, so a missing one must end the body here.
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->program_id, first.id);
        EXPECT_EQ(b->year, 1);
        const int group = ui::intValue(mainPanel, "GROUP", -1);
        // -1 is the fallback passed above for a list without a value, so this rules that out
        // before the group is looked up.
        ASSERT_GT(group, 0);
        EXPECT_EQ(GetGroupById(group)->branch_id, b->id);
        // The chosen groups must agree with the list from the start, without the user having
        // touched it.
        EXPECT_EQ(GetChosenGroups(), IntList{group});
        // The room list holds every room, the tutor list every tutor.
        EXPECT_EQ(ui::itemCount(mainPanel, "ROOM"), static_cast<int>(P().roomArray.size()));
        EXPECT_EQ(ui::itemCount(mainPanel, "TUTOR"), static_cast<int>(P().tutorArray.size()));
    });
}

}  // namespace
