// The room, tutor and week views: the day tables and week columns computed
// from a small faculty, and the three panels opened from the menus and the
// grid's popup, with screenshots written beside the tests.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <filesystem>

#include "model/calendar.h"
#include "model/course.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/reservations.h"
#include "model/room.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "model/weektable.h"
#include "platform/ui/ui.h"
#include "shellfixture.h"
#include "support/modelbuilder.h"
#include "workspace/grid.h"
#include "workspace/gridfill.h"
#include "workspace/shell.h"
#include "workspace/views.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

// Checks the day tables and week columns twice, once by calling the compute functions directly and
// once by opening the real panels through the shell driver. Both halves start from the same model:
// buildViewFaculty fills it and hands back the ids in this struct, which the tests use to name
// rows and lessons. The ViewsModel tests work on slot and week indices counted from 0, while the
// Views tests read table cells counted from 1, so slot 2 is column 3 there. Expected hours follow
// from half-hour slots, and the counted slots start at 2 because the builder sets firstHour.
struct ViewFaculty {
    int lecture = 0;
    int r1 = 0, r2 = 0;
    int t1 = 0, t2 = 0, t3 = 0;
    int g1 = 0, g2 = 0;
    int mech = 0, optics = 0;
    int mechTp = 0, opticsTp = 0;
    int longLesson = 0, shortLesson = 0, early = 0;
    int meeting = 0;
};

// Mechanics (Kos, Novak) in r1 on Monday, slots 2-4, weeks 1-10; Optics
// (Novak) in r1 on Monday, slots 3-4, weeks 5-6; Optics on Tuesday at slot 0;
// a meeting of type 2 for r2 and Zupan on Monday, slots 6-7.
ViewFaculty buildViewFaculty(vt::test::ModelBuilder& b)
{
    // The lesson arguments after the room run day, first slot, length in slots, first week, last
    // week. The long lesson's 0, 2, 3, 1, 10 is therefore Monday, slots 2 to 4, weeks 1 to 10.
    // Changing any of these numbers shifts usage sums, overlap colours and cell texts in nearly
    // all the tests below.
    ViewFaculty f;
    f.lecture = b.execType("Lecture");
    const int prog = b.program("Physics", 2);
    const int branch = b.branch(prog, "Physics 1", 1);
    f.r1 = b.room("Hall", 120);
    f.r2 = b.room("Lab", 16);
    f.t1 = b.tutor("Ana", "Kos");
    f.t2 = b.tutor("Eva", "Novak");
    f.t3 = b.tutor("Ida", "Zupan");
    f.g1 = b.group("1a", branch);
    f.g2 = b.group("1b", branch);
    f.mech = b.course("Mechanics", {branch});
    // One course has a code and the other has none, so the tests see both labels: "MECH" for the
    // code and "Optics" for the fall back to the name.
    getCourseById(f.mech)->code = "MECH";
    f.optics = b.course("Optics", {branch});
    getCourseById(f.optics)->code.clear();
    f.mechTp = b.turnPart(b.turn(b.coursePart(f.mech, f.lecture), {f.t1, f.t2}), {f.g1});
    f.opticsTp = b.turnPart(b.turn(b.coursePart(f.optics, f.lecture), {f.t2}), {f.g2});
    f.longLesson = b.lesson(f.mech, f.mechTp, f.r1, 0, 2, 3, 1, 10);
    f.shortLesson = b.lesson(f.optics, f.opticsTp, f.r1, 0, 3, 2, 5, 6);
    f.early = b.lesson(f.optics, f.opticsTp, f.r1, 1, 0, 2, 1, 52);
    f.meeting = b.reservation({f.r2}, {f.t3}, {}, 1, 52);
    // The builder call sets rooms, tutors and weeks; day, slots, type and note are written
    // afterwards into the stored reservation. Type 2 is what the colour checks against
    // mapColorInv(2) rely on.
    Reservation* r = GetReservationById(&P().reservationMap, f.meeting);
    r->type = 2;
    r->note = "Meeting";
    r->fromDay = 0;
    r->toDay = 0;
    r->start = 6;
    r->duration = 2;
    // Slots before 2 are left out of the usage sums. This puts Tuesday's lesson, on slots 0 and 1,
    // outside them while it still appears in the table.
    settings().firstHour = 2;
    settings().lastHour = 18;
    return f;
}

// GoogleTest makes a new fixture object for each test, so b and f are built afresh and a test may
// add lessons or rooms of its own.
class ViewsModel : public ::testing::Test {
protected:
    void SetUp() override { f = buildViewFaculty(b); }
    vt::test::ModelBuilder b;
    ViewFaculty f;
};

TEST_F(ViewsModel, RoomDayShowsLessonsOverlapsReservationsAndCountsUsage)
{
    const uint32_t occupied = settings().colors.OccuColor, overlap = settings().colors.OverlapColor;
    const std::vector<int> rows = {f.r1, f.r2};
    // The caller owns the sums and ComputeDayView adds to them, one entry per row, so several days
    // can be totalled in one vector. It starts empty here, and the first call gives it its two
    // entries.
    std::vector<int> usage;
    // Weeks 1-4: Mechanics alone.
    DayView monday = ComputeDayView(DAY_VIEW_ROOMS, rows, 1, 4, 0, usage);
    ASSERT_EQ(2u, monday.cells.size());
    ASSERT_EQ(size_t(P().timeList.count), monday.cells[0].size());
    // A lesson writes its label in its first slot and its length in its last, leaving those
    // between blank: slots 2, 3 and 4 read "MECH", "" and "(1.5h)", as three half-hour slots make
    // 1.5 hours.
    EXPECT_EQ("MECH", monday.cells[0][2].text);
    EXPECT_EQ("", monday.cells[0][3].text);
    EXPECT_EQ("(1.5h)", monday.cells[0][4].text);
    for (int s : {2, 3, 4}) EXPECT_EQ(occupied, monday.cells[0][size_t(s)].back) << s;
    EXPECT_NE(occupied, monday.cells[0][5].back);
    EXPECT_EQ(mapColorInv(2), monday.cells[1][6].back);
    EXPECT_EQ(mapColorInv(2), monday.cells[1][7].back);
    EXPECT_EQ("Meeting", monday.cells[1][6].text);
    // Row 0 gets Mechanics' three slots, row 1 the meeting's two: reservations count towards usage
    // as lessons do.
    EXPECT_EQ((std::vector<int>{3, 2}), usage);

    // Weeks 1-6 take Optics too: its slots are overlaps, its name without a
    // code stands in its first slot, "(1.0h)" in its last.
    usage.clear();
    monday = ComputeDayView(DAY_VIEW_ROOMS, rows, 1, 6, 0, usage);
    EXPECT_EQ(occupied, monday.cells[0][2].back);
    EXPECT_EQ(overlap, monday.cells[0][3].back);
    EXPECT_EQ(overlap, monday.cells[0][4].back);
    EXPECT_EQ("Optics", monday.cells[0][3].text);
    EXPECT_EQ("(1.0h)", monday.cells[0][4].text);
    // Overlapping slots count once for each lesson: Mechanics' 3 and Optics' 2 make 5, although
    // only three different slots are taken.
    EXPECT_EQ((std::vector<int>{5, 2}), usage);

    // Tuesday's lesson lies before the counted slots: shown, not counted.
    const DayView tuesday = ComputeDayView(DAY_VIEW_ROOMS, rows, 1, 6, 1, usage);
    EXPECT_EQ("Optics", tuesday.cells[0][0].text);
    EXPECT_EQ(occupied, tuesday.cells[0][1].back);
    EXPECT_EQ((std::vector<int>{5, 2}), usage);
    // Weeks 11-52 hold neither Monday lesson.
    const DayView late = ComputeDayView(DAY_VIEW_ROOMS, rows, 11, 52, 0, usage);
    EXPECT_EQ("", late.cells[0][2].text);
    EXPECT_NE(occupied, late.cells[0][2].back);
}

// Rows here are tutors, so one lesson can fill several rows. Mechanics appears for both Kos and
// Novak, and its three slots are added to the usage of each.
TEST_F(ViewsModel, TutorDayPutsALessonInEachOfItsTutorsRows)
{
    const std::vector<int> rows = DayViewRows(DAY_VIEW_TUTORS);
    ASSERT_EQ((std::vector<int>{f.t1, f.t2, f.t3}), rows);
    std::vector<int> usage;
    const DayView monday = ComputeDayView(DAY_VIEW_TUTORS, rows, 1, 10, 0, usage);
    EXPECT_EQ("MECH", monday.cells[0][2].text);
    EXPECT_EQ("MECH", monday.cells[1][2].text);
    EXPECT_EQ("Optics", monday.cells[1][3].text);  // Novak teaches both
    EXPECT_EQ(settings().colors.OverlapColor, monday.cells[1][3].back);
    EXPECT_EQ(settings().colors.OccuColor, monday.cells[0][3].back);
    EXPECT_EQ("Meeting", monday.cells[2][6].text);
    // Novak's 5 is Mechanics' 3 slots plus Optics' 2; Kos has the 3 alone and Zupan the meeting's
    // 2.
    EXPECT_EQ((std::vector<int>{3, 5, 2}), usage);
    // The label takes usage in slots and prints hours, so 5 becomes 2.5h. Tutors are shown surname
    // first, rooms with their capacity in brackets.
    EXPECT_EQ("Novak Eva  2.5h", DayViewRowLabel(DAY_VIEW_TUTORS, f.t2, 5));
    EXPECT_EQ("Hall (120)  0.0h", DayViewRowLabel(DAY_VIEW_ROOMS, f.r1, 0));
}

TEST_F(ViewsModel, TutorOrderIsBySurnameThenNameAndAClickMovesOneToTheTop)
{
    vt::test::ModelBuilder fresh;  // a project of these tutors alone
    const int zb = fresh.tutor("Bor", "Zupan"), za = fresh.tutor("Ana", "Zupan"), c = fresh.tutor("Jan", "Arnko");
    const int k = fresh.tutor("Kim", "Kos");
    std::vector<int> rows = DayViewRows(DAY_VIEW_TUTORS);
    // By surname; Zupan Ana before Zupan Bor, whatever the store order.
    EXPECT_EQ((std::vector<int>{c, k, za, zb}), rows);
    // The moved row goes to the front and the others keep their relative order. Moving the row
    // that is already first, or an id that is not in the list, changes nothing.
    MoveRowToTop(rows, za);
    EXPECT_EQ((std::vector<int>{za, c, k, zb}), rows);
    MoveRowToTop(rows, za);
    EXPECT_EQ((std::vector<int>{za, c, k, zb}), rows);
    MoveRowToTop(rows, 999);
    EXPECT_EQ((std::vector<int>{za, c, k, zb}), rows);
    // "B" is created before "A", so a sort by name would swap the two and fail the check.
    const int second = fresh.room("B"), first = fresh.room("A");  // rooms keep their store order
    EXPECT_EQ((std::vector<int>{second, first}), DayViewRows(DAY_VIEW_ROOMS));
}

TEST_F(ViewsModel, WeekOrderColumnWidthsAndLabels)
{
    // Each case gives a range, which end the user changed, and the expected result. The changed
    // end wins: 9 to 7 becomes 9 to 9 when the from-week was changed, and 7 to 7 when the to-week
    // was. Values outside 1 to 52 are brought back to the nearest limit, so 0 to 60 becomes 1 to
    // 52.
    struct Case {
        int from, to;
        bool fromChanged;
        int wantFrom, wantTo;
    } cases[] = {{3, 7, true, 3, 7}, {9, 7, true, 9, 9}, {9, 7, false, 7, 7}, {0, 60, true, 1, 52}, {52, 52, false, 52, 52}};
    for (const Case& c : cases) {
        int from = c.from, to = c.to;
        KeepWeekOrder(&from, &to, c.fromChanged);
        EXPECT_EQ(c.wantFrom, from) << c.from << "-" << c.to;
        EXPECT_EQ(c.wantTo, to) << c.from << "-" << c.to;
    }
    // 220 pixels are set aside before the rest is shared among the slots: (940 - 220) / 24 = 30.
    EXPECT_EQ(30, DayViewColumnWidth(220 + 30 * 24, 24));
    EXPECT_EQ(780, DayViewColumnWidth(1000, 0));  // no slots: one column's width
    // 100 pixels is less than the 220 set aside, which would give a negative width; the result is
    // held at 1.
    EXPECT_EQ(1, DayViewColumnWidth(100, 24));

    const std::string s0 = GetStartTime(0), s2 = GetStartTime(2);
    // At 30 pixels the whole time stands over each even slot and the odd one stays blank. At 24
    // the time is split at its colon, with the hour over the even slot and the minutes over the
    // odd one.
    const std::vector<std::string> wide = DayViewColumnLabels(4, 30);
    EXPECT_EQ((std::vector<std::string>{s0, "", s2, ""}), wide);
    const std::vector<std::string> narrow = DayViewColumnLabels(3, 24);
    ASSERT_EQ(3u, narrow.size());
    EXPECT_EQ(s0.substr(0, s0.find(':')), narrow[0]);
    EXPECT_EQ(s0.substr(s0.find(':') + 1), narrow[1]);
    // With three columns the last one is an even slot, so it shows its hour and has no neighbour
    // to carry the minutes.
    EXPECT_EQ(s2.substr(0, s2.find(':')), narrow[2]);
    EXPECT_TRUE(DayViewColumnLabels(0, 10).empty());
}

// A column holds the lessons that cover the given day and slot in that week, and the row count is
// that of the fullest week. The texts are indexed from 0, so week 3 is texts[2].
TEST_F(ViewsModel, WeeksViewStacksTheLessonsOfEachWeek)
{
    // Four more lessons in week 3.
    for (int i = 0; i < 4; ++i) b.lesson(f.optics, f.opticsTp, f.r1, 0, 3, 1, 3, 3);
    IntList room;
    AddToIntList(&room, f.r1);
    const WeeksView view = ComputeWeeksView(WEEKS_OF_ROOM, room, 0, 3);
    // Week 3 is the fullest: Mechanics, which runs from week 1 to 10, plus the four added lessons
    // makes five rows.
    EXPECT_EQ(5, view.rows());
    EXPECT_EQ(5u, view.texts[2].size());
    EXPECT_EQ(2u, view.texts[4].size());  // Mechanics and Optics in week 5
    EXPECT_EQ(1u, view.texts[0].size());
    // Index 10 is week 11, one past the last week of Mechanics.
    EXPECT_TRUE(view.texts[10].empty());
    // The end time is that of the last slot taken, not the one after it: start 2 plus length 3
    // minus 1 gives slot 4.
    const std::string mech = std::string("Mechanics\nLecture\n") +
                             composeTutorString(getTurnPartByCourseAndId(f.mech, f.mechTp)->turn->tutors.data.data(), 2, 1) +
                             "\nHall\n" + GetStartTime(2) + " - " + GetEndTime(4) + "\n";
    EXPECT_EQ(mech, view.texts[0][0]);
    EXPECT_EQ(mech, WeeksViewLessonText(*GetScheduleById(f.longLesson)));

    IntList tutor, group, course, none;
    AddToIntList(&tutor, f.t1);
    AddToIntList(&group, f.g2);
    AddToIntList(&course, f.mech);
    EXPECT_EQ(1u, ComputeWeeksView(WEEKS_OF_TUTOR, tutor, 0, 3).texts[2].size());  // Mechanics only
    // Group 1b takes no Mechanics, so week 3 leaves the four added Optics lessons.
    EXPECT_EQ(4u, ComputeWeeksView(WEEKS_OF_GROUPS, group, 0, 3, true).texts[2].size());  // the Optics
    // With nothing to show there is still one row. The same holds below for an empty id list, so
    // the table does not shrink to zero rows.
    EXPECT_EQ(1, ComputeWeeksView(WEEKS_OF_COURSE, course, 0, 5).rows());
    EXPECT_TRUE(ComputeWeeksView(WEEKS_OF_COURSE, course, 0, 5).texts[0].empty());  // slot 5 is past Mechanics
    EXPECT_EQ(1, ComputeWeeksView(WEEKS_OF_ROOM, none, 0, 3).rows());
}

}  // namespace

namespace {

class Views : public ShellTest {
protected:
    // Starts the shell and runs the test body inside it, on a model built there. The builder lives
    // on the stack of that inner function, so builder may be used only from within the body. Week
    // 5 is selected because both Monday lessons run then, which gives the views an overlap to
    // show.
    void run(std::function<void()> body)
    {
        writeConfig(1);
        // Guards against a start that returns 0 without having called the body, in which case none
        // of the test's checks would have run and it would still pass.
        bool ran = false;
        EXPECT_EQ(0, start({}, [&] {
            vt::test::ModelBuilder b;
            builder = &b;
            f = buildViewFaculty(b);
            if (workspaceHooks().afterLoad) workspaceHooks().afterLoad();
            FindDefaults();
            SetSelectedWeek(5);
            ran = true;
            body();
        }));
        EXPECT_TRUE(ran);
    }

    // Each weekday has its own tab page with its own "TABLE"; day 0 is Monday.
    static int page(int panel, int day) { return ui::tabPagePanel(panel, "TAB", day); }

    // The image is checked for being blank before it is saved, and it goes to the current working
    // directory, so the place depends on where the tests are run from.
    static void screenshot(int panel, const char* file)
    {
        const QImage image = ui::grabPanel(panel);
        EXPECT_FALSE(ui::TestDriver::isBlank(image)) << file;
        EXPECT_TRUE(image.save(QString::fromStdString((std::filesystem::current_path() / file).string()))) << file;
    }

    ViewFaculty f;
    vt::test::ModelBuilder* builder = nullptr;  // of the running body
};

TEST_F(Views, RoomViewShowsTheWeekRangeAndKeepsFromBeforeTo)
{
    run([&] {
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "ROOMS"));
        const int p = RoomViewPanel();
        ASSERT_GT(p, 0);
        EXPECT_TRUE(ui::isPanelVisible(p));
        EXPECT_EQ(5, ui::intValue(p, "FROM_WEEK"));
        EXPECT_EQ(5, ui::intValue(p, "TO_WEEK"));
        ASSERT_EQ(7, ui::tabPageCount(p, "TAB"));
        const int monday = page(p, 0);
        ASSERT_EQ(2, ui::rowCount(monday, "TABLE"));
        ASSERT_EQ(P().timeList.count, ui::columnCount(monday, "TABLE"));
        // Column 3 is slot 2, since table columns count from 1. In the same way the meeting at
        // slot 6 is read from column 7.
        EXPECT_EQ("MECH", ui::cellText(monday, "TABLE", 1, 3));
        EXPECT_EQ("Optics", ui::cellText(monday, "TABLE", 1, 4));
        EXPECT_EQ(settings().colors.OverlapColor, ui::cellBackColor(monday, "TABLE", 1, 4));
        EXPECT_EQ("Meeting", ui::cellText(page(p, 0), "TABLE", 2, 7));
        EXPECT_EQ("Optics", ui::cellText(page(p, 1), "TABLE", 1, 1));
        // Usage over the seven days: Monday's 5 slots (Tuesday's lie before the counted ones).
        EXPECT_EQ(DayViewRowLabel(DAY_VIEW_ROOMS, f.r1, 5), ui::rowLabel(page(p, 3), "TABLE", 1));
        EXPECT_EQ(GetStartTime(0), ui::columnLabel(monday, "TABLE", 1));
        screenshot(p, "room_view.png");

        // A from-week past the to-week takes the to-week with it: weeks 7-7
        // hold Mechanics alone.
        ASSERT_TRUE(driver->chooseItem(p, "FROM_WEEK", 6));
        EXPECT_EQ(7, ui::intValue(p, "FROM_WEEK"));
        EXPECT_EQ(7, ui::intValue(p, "TO_WEEK"));
        // Column 4 is the middle slot of Mechanics, blank but coloured. In weeks 5 and 6 the
        // Optics label stood here, so this also shows that the old text was cleared.
        EXPECT_EQ("", ui::cellText(page(p, 0), "TABLE", 1, 4));
        EXPECT_EQ(settings().colors.OccuColor, ui::cellBackColor(page(p, 0), "TABLE", 1, 4));
        // A to-week before the from-week takes the from-week with it.
        ASSERT_TRUE(driver->chooseItem(p, "TO_WEEK", 1));
        EXPECT_EQ(2, ui::intValue(p, "FROM_WEEK"));
        EXPECT_EQ(2, ui::intValue(p, "TO_WEEK"));

        // A single-week view follows the main window's week.
        SetSelectedWeek(6);
        // The range was left at 2 to 2 above, and only such a one-week range is claimed to follow.
        // Week 6 brings Optics back into column 4.
        RefreshWorkspace();
        EXPECT_EQ(6, ui::intValue(p, "FROM_WEEK"));
        EXPECT_EQ("Optics", ui::cellText(page(p, 0), "TABLE", 1, 4));
        // A new room joins the open view at its next refill.
        builder->room("Annex");
        RefreshWorkspace();
        EXPECT_EQ(3, ui::rowCount(page(p, 0), "TABLE"));

        ASSERT_TRUE(driver->click(p, "CLOSE"));
        EXPECT_EQ(0, RoomViewPanel());
        EXPECT_FALSE(ui::isPanel(p));
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(Views, TutorViewMovesTheClickedTutorToTheTop)
{
    run([&] {
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "TUTORS_VIEW"));
        const int p = TutorViewPanel();
        ASSERT_GT(p, 0);
        const int monday = page(p, 0);
        ASSERT_EQ(3, ui::rowCount(monday, "TABLE"));
        // The label goes on with the hours after the name, so the test asks for the name at
        // position 0 instead of comparing the whole text.
        EXPECT_EQ(0u, ui::rowLabel(monday, "TABLE", 1).find("Kos Ana"));
        EXPECT_EQ(0u, ui::rowLabel(monday, "TABLE", 3).find("Zupan Ida"));
        EXPECT_EQ("Meeting", ui::cellText(monday, "TABLE", 3, 7));
        EXPECT_EQ("Optics", ui::cellText(monday, "TABLE", 2, 4));
        screenshot(p, "tutor_view.png");

        // Clicking any cell of a row moves that tutor up; here the third row, so the order becomes
        // Zupan, Kos, Novak.
        ASSERT_TRUE(driver->clickCell(monday, "TABLE", 3, 2));
        EXPECT_EQ(0u, ui::rowLabel(monday, "TABLE", 1).find("Zupan Ida"));
        EXPECT_EQ(0u, ui::rowLabel(monday, "TABLE", 2).find("Kos Ana"));
        // The cells must move along with the labels: the meeting goes from row 3 to row 1, and
        // Mechanics for Kos from row 1 to row 2.
        EXPECT_EQ("Meeting", ui::cellText(monday, "TABLE", 1, 7));
        EXPECT_EQ("MECH", ui::cellText(monday, "TABLE", 2, 3));
        // The order stays for the other days' tables.
        EXPECT_EQ(0u, ui::rowLabel(page(p, 4), "TABLE", 1).find("Zupan Ida"));

        // Closes through the window's close box, whereas the room and week views are closed by
        // their button; the stored panel handle must return to 0 either way.
        ASSERT_TRUE(driver->closeBox(p));
        EXPECT_EQ(0, TutorViewPanel());
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(Views, GridPopupOpensTheWeekViewOfTheShownRoom)
{
    run([&] {
        for (int i = 0; i < 4; ++i) builder->lesson(f.optics, f.opticsTp, f.r1, 0, 3, 1, 5, 5);
        ChangeView(VIEW_ROOM);
        ASSERT_EQ(0, ui::setInt(mainPanel, "ROOM", f.r1));
        RefreshWorkspace();
        // The answers are given before the right-click, because the menus open while that click is
        // being handled, and in the order in which they are asked for.
        driver->answerMenu("AUX_0");  // two lessons in the cell: the first
        driver->answerMenu("VIEW_BY_WEEKS");
        // In the main grid the slots are rows, so row 4 is slot 3, the slot that Mechanics, Optics
        // and the added lessons share.
        ASSERT_TRUE(driver->rightClickCell(mainPanel, "TABLE", 4, DayColumn(0) + 1));
        const int p = WeekViewPanel();
        ASSERT_GT(p, 0);
        EXPECT_TRUE(ui::isPanelVisible(p));
        ASSERT_EQ(52, ui::columnCount(p, "TABLE"));
        // Week 5: Mechanics, the Optics of weeks 5-6 and the four added lessons.
        ASSERT_EQ(6, ui::rowCount(p, "TABLE"));
        EXPECT_EQ(WeeksViewLessonText(*GetScheduleById(f.longLesson)), ui::cellText(p, "TABLE", 1, 5));
        EXPECT_EQ(WeeksViewLessonText(*GetScheduleById(f.shortLesson)), ui::cellText(p, "TABLE", 2, 5));
        // Week 1 has Mechanics alone, so its second row is blank; week 11 has no lesson at all.
        EXPECT_EQ("", ui::cellText(p, "TABLE", 2, 1));
        EXPECT_EQ("", ui::cellText(p, "TABLE", 1, 11));
        int md = 0, mm = 0, sd = 0, sm = 0;
        findWeek(5, &md, &mm, &sd, &sm);
        const std::string& format = settings().shortDateFormat;
        EXPECT_EQ(getFormattedDateString(format, md, mm, -1) + " - " + getFormattedDateString(format, sd, sm, -1) + "  (5)",
                  ui::columnLabel(p, "TABLE", 5));
        const std::string title = ui::panelTitle(p);
        EXPECT_NE(std::string::npos, title.find(" (" + MAIN_FULL_DOW_0 + ", " + GetStartTime(3) + ")")) << title;
        // Six rows of 100 pixels do not push the panel off the screen.
        const ui::Rect screen = ui::screenRect(), placed = ui::panelRect(p);
        EXPECT_GE(placed.top, screen.top);
        EXPECT_LE(placed.top + placed.height, screen.top + screen.height);
        // The rows keep their full 100 pixels, so the panel must fit the screen without squeezing
        // them.
        EXPECT_EQ(100, ui::rowHeight(p, "TABLE", 6));
        screenshot(p, "week_view.png");

        ASSERT_TRUE(driver->click(p, "CLOSE"));
        EXPECT_EQ(0, WeekViewPanel());
        EXPECT_EQ(0, driver->unexpected());
    });
}

// Kind 7 matches no known view: the call returns -1 and leaves no panel handle behind.
TEST_F(Views, AnUnknownKindOpensNothing)
{
    run([&] {
        IntList ids;
        EXPECT_EQ(-1, handleViewWeeks(7, ids, 0, 0));
        EXPECT_EQ(0, WeekViewPanel());
    });
}

}  // namespace
