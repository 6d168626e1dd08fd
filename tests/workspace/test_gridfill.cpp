/*
 * Checks how FillGridImage turns the lessons, reservations and settings of a small faculty into a
 * grid image, and how the helpers for day columns, group rules, group text and programme colour
 * behave on their own. The GridFill tests change the shared model or settings, call fill(), then
 * read the returned image: the lesson ids in shown, and cells addressed by grid (true for
 * compact), column and slot. Model and settings are global, so the fixture saves the settings,
 * rebuilds the faculty before a test and puts the settings back afterwards. The plain TEST cases
 * near the end build their own model through ModelBuilder and do without the fixture.
 */
#include <gtest/gtest.h>

#include "model/blocked_years.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/settings.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "workspace/gridfill.h"

namespace {

using vt::test::SmallFaculty;

// A small faculty with fixed texts and settings, restored afterwards.
class GridFill : public ::testing::Test {
protected:
    // The globals are copied before any of them is overwritten, because TearDown can only give
    // back what was saved here. The flags then get a known state: five columns from Monday to
    // Friday, with disabled weeks still painted.
    void SetUp() override
    {
        savedSettings_ = settings();
        savedDays_ = dayNames;
        savedLocked_ = MAIN_LOCKED_STR;
        dayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        MAIN_LOCKED_STR = "[L]";
        settings().settingsFlags &= ~(SHOW_SATURDAYS | SHOW_SUNDAYS | FIRST_IS_SUNDAY);
        settings().displayFlags &= ~HIDE_DISABLED;
        settings().longDateFormat = "%dd.%mm.";
        settings().viewMode = 1;
        SetDayOrder();
        f = vt::test::buildSmallFaculty();
        // A course code would be put in front of the course name, as in "M1; Mechanics". Emptying
        // the codes lets the tests expect the bare name.
        for (Course* c : P().courseMap) c->code.clear();
        // Starts from an unchanged project, so that the orphan test can put a later
        // IsProjectChanged() down to its fill.
        NeedToBeSaved(0);
    }
    // The blocked years are emptied, not restored from a copy, so a test can set them without
    // saving them first.
    void TearDown() override
    {
        settings() = savedSettings_;
        dayNames = savedDays_;
        MAIN_LOCKED_STR = savedLocked_;
        blockedYears() = IntList{};
        NeedToBeSaved(0);
    }

    // Sets just the id that belongs to the view and leaves the other request fields at their
    // defaults. Besides returning the image, a fill works on the global model: it sets marks on
    // the lessons and can delete orphans, so lesson pointers taken before it need care.
    GridImage fill(int view, int id, int week = 1)
    {
        GridRequest r;
        r.view = view;
        r.week = week;
        if (view == VIEW_ROOM) r.roomId = id;
        if (view == VIEW_TUTOR) r.tutorId = id;
        if (view == VIEW_GROUPS) r.groups = IntList{id};
        if (view == VIEW_COURSE) r.courseId = id;
        if (view == VIEW_STUDENT) r.studentId = id;
        GridImage img;
        FillGridImage(&img, r);
        return img;
    }

    // Takes a copy, so the caller's list keeps its order. Used where more than one id is expected
    // and the order of shown is not part of the check.
    static std::vector<int> sorted(std::vector<int> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    SmallFaculty f;
    const ColorScheme& colors() const { return settings().colors; }

private:
    Settings savedSettings_;
    std::array<std::string, 7> savedDays_;
    std::string savedLocked_;
};

// The group view also follows the group tree, while the student view does not: group 1a gets its
// parent's lesson l3, but student One, who is in 1a, gets l1 alone. An id of -1 means that nothing
// is chosen and must give an empty grid.
TEST_F(GridFill, EachViewShowsTheLessonsOfItsEntity)
{
    struct Case {
        const char* what;
        int view;
        int id;
        std::vector<int> lessons;
    } cases[] = {
        {"room R1", VIEW_ROOM, f.r1, {f.l1, f.l3}},
        {"room R2", VIEW_ROOM, f.r2, {f.l2}},
        {"tutor Novak (Mechanics only)", VIEW_TUTOR, f.t1, {f.l1, f.l2}},
        {"tutor Kos (both turns)", VIEW_TUTOR, f.t2, {f.l1, f.l2, f.l3}},
        {"group 1a: its own, its parent's and the other division's", VIEW_GROUPS, f.gA, {f.l1, f.l2, f.l3}},
        {"group 1b: not its sibling 1a's", VIEW_GROUPS, f.gB, {f.l2, f.l3}},
        {"group 1: every lesson of its tree", VIEW_GROUPS, f.gRoot, {f.l1, f.l2, f.l3}},
        {"course Optics", VIEW_COURSE, f.c2, {f.l3}},
        {"student One in 1a", VIEW_STUDENT, f.s1, {f.l1}},
        {"student Two in 1b and 1-lab", VIEW_STUDENT, f.s2, {f.l2}},
        {"no room chosen", VIEW_ROOM, -1, {}},
    };
    for (const Case& c : cases) {
        GridImage img = fill(c.view, c.id);
        EXPECT_EQ(sorted(img.shown), sorted(c.lessons)) << c.what;
        // The fill reports its result twice, as ids in shown and as GRID_MARK_SHOWN on the lesson.
        // The marks are not reset between cases, so this also proves that a fill clears old ones:
        // l1 is marked for R1 and must be unmarked for R2.
        for (const Schedule& l : P().scheduleArray) {
            bool listed = std::find(c.lessons.begin(), c.lessons.end(), l.id) != c.lessons.end();
            EXPECT_EQ((l.marks & GRID_MARK_SHOWN) != 0, listed) << c.what << ", lesson " << l.id;
        }
    }
}

TEST_F(GridFill, OnlyLessonsRunningInTheShownWeekAreShown)
{
    Schedule* l3 = GetScheduleById(f.l3);
    // Both ends of the range count: weeks 5 and 7 show the lesson, weeks 4 and 8 do not.
    l3->fromWeek = 5;
    l3->toWeek = 7;
    EXPECT_EQ(fill(VIEW_ROOM, f.r1, 4).shown, std::vector<int>{f.l1});
    EXPECT_EQ(sorted(fill(VIEW_ROOM, f.r1, 5).shown), sorted({f.l1, f.l3}));
    EXPECT_EQ(sorted(fill(VIEW_ROOM, f.r1, 7).shown), sorted({f.l1, f.l3}));
    EXPECT_EQ(fill(VIEW_ROOM, f.r1, 8).shown, std::vector<int>{f.l1});
}

TEST_F(GridFill, DetailedGridCellsOfALessonReadAsOneBlock)
{
    GridImage img = fill(VIEW_ROOM, f.r1);
    // l1: Monday (column 0), slots 2 and 3.
    const GridCell& top = img.cell(false, 0, 2);
    // Both references point into img. The later fills in this test return separate images, so top
    // and bottom keep showing the first result even after the code and settings change.
    const GridCell& bottom = img.cell(false, 0, 3);
    // The temporary vector lives until the end of the full expression, so the pointer from data()
    // stays valid during the call.
    EXPECT_EQ(top.text, "Mechanics, Lecture, " + composeTutorString(std::vector<int>{f.t1, f.t2}.data(), 2, 0) + ", R1");
    EXPECT_EQ(bottom.text, "1a");
    EXPECT_EQ(top.back, colors().OccuColor);
    EXPECT_EQ(bottom.back, colors().OccuColor);
    // The line between the two slots is left out so that they look like one block. The block is
    // closed by the line under slot 3 and, at the top, by the line under the empty slot 1.
    EXPECT_FALSE(top.bottomLine);
    EXPECT_TRUE(bottom.bottomLine);
    EXPECT_TRUE(img.cell(false, 0, 1).bottomLine);
    EXPECT_EQ(top.color, 0u);  // no programme colour
    getCourseById(f.c1)->code = "M1";
    EXPECT_EQ(fill(VIEW_ROOM, f.r1).cell(false, 0, 2).text.substr(0, 13), "M1; Mechanics");
    // This switch drops the code again although the course still has one, so the text is back to
    // starting with "Mechanics, ".
    settings().advanced.TurnOffDetailedCourseInfo = 1;
    EXPECT_EQ(fill(VIEW_ROOM, f.r1).cell(false, 0, 2).text.substr(0, 11), "Mechanics, ");
    EXPECT_FALSE(top.bold);
    // Below the lesson the cell is empty.
    EXPECT_EQ(img.cell(false, 0, 4).text, "");
    // Headers: day name and date of the week.
    EXPECT_EQ(img.days, 5);
    EXPECT_EQ(img.headers[0].substr(0, 5), "Mon, ");
    EXPECT_EQ(img.headers[4].substr(0, 5), "Fri, ");
    // Only the first days entries of headers are filled; with five days shown, index 5 stays
    // empty.
    EXPECT_EQ(img.headers[5], "");
}

TEST_F(GridFill, SecondLessonInACellTurnsItOverlapColour)
{
    Schedule* extra = getNewSchedule(P().scheduleArray);
    copyScheduleData(extra, GetScheduleById(f.l1));
    // l1 covers slots 2 and 3, the copy covers 3 and 4. Only slot 3 holds two lessons, so it alone
    // changes colour and its neighbours stay OccuColor.
    extra->start = 3;  // overlaps l1's second slot
    extra->duration = 2;
    GridImage img = fill(VIEW_ROOM, f.r1);
    EXPECT_EQ(img.cell(false, 0, 2).back, colors().OccuColor);
    EXPECT_EQ(img.cell(false, 0, 3).back, colors().OverlapColor);
    EXPECT_EQ(img.cell(false, 0, 4).back, colors().OccuColor);
    // The compact grid takes the same backgrounds.
    EXPECT_EQ(img.cell(true, 0, 3).back, colors().OverlapColor);
}

TEST_F(GridFill, MarkedLessonsAreBoldAndProgrammeColourIsTheTextColour)
{
    getProgramById(f.prog)->color = 0x123456;
    GetScheduleById(f.l1)->flags |= GRID_LESSON_MARKED;
    GridImage img = fill(VIEW_ROOM, f.r1);
    EXPECT_TRUE(img.cell(false, 0, 2).bold);
    EXPECT_TRUE(img.cell(false, 0, 3).bold);
    EXPECT_EQ(img.cell(false, 0, 2).color, 0x123456u);
    EXPECT_FALSE(img.cell(false, 2, 0).bold);  // l3 not marked
}

TEST_F(GridFill, LessonsOfBlockedYearsUseTheInsufficientRightsColour)
{
    getProgramById(f.prog)->color = 0x123456;
    // The programme has a colour of its own here, which shows that the blocked year wins over it
    // for the text colour.
    blockedYears() = IntList{1};
    GridImage img = fill(VIEW_ROOM, f.r2);  // l2: Mechanics of year 1
    EXPECT_EQ(img.cell(false, 1, 4).color, colors().InsufficientRightsColor);
}

TEST_F(GridFill, DisabledWeekIsHolidayColouredOrHidden)
{
    // week_flags is indexed by the week number itself: entry 1 belongs to week 1, the default week
    // of fill().
    GetScheduleById(f.l1)->week_flags[1] = 'D';
    GridImage img = fill(VIEW_ROOM, f.r1);
    EXPECT_EQ(img.cell(false, 0, 2).back, colors().HolidayColor);
    // Without HIDE_DISABLED a disabled lesson still counts as shown and only its background
    // changes. With the flag it leaves both the list and the cell texts.
    EXPECT_NE(std::find(img.shown.begin(), img.shown.end(), f.l1), img.shown.end());
    settings().displayFlags |= HIDE_DISABLED;
    img = fill(VIEW_ROOM, f.r1);
    EXPECT_EQ(img.shown, std::vector<int>{f.l3});
    EXPECT_EQ(img.cell(false, 0, 2).text, "");
    // Week 2 is not disabled.
    EXPECT_EQ(sorted(fill(VIEW_ROOM, f.r1, 2).shown), sorted({f.l1, f.l3}));
}

TEST_F(GridFill, NoteLessonUsesNoteColour)
{
    GetScheduleById(f.l3)->misc_flags = "{exam}";
    GridImage img = fill(VIEW_ROOM, f.r1);
    EXPECT_EQ(img.cell(false, 2, 0).back, colors().NoteColor);
}

TEST_F(GridFill, ReservationsOfTheEntityArePaintedInBothGrids)
{
    // resRoom: R1, Monday to Friday, slots 0-3, type 1, every week.
    GridImage img = fill(VIEW_ROOM, f.r1);
    // Reservation types count from 1 and the colour table from 0, so type 1 takes entry 0.
    const uint32_t block = settings().blockColors[0];
    EXPECT_EQ(img.cell(false, 1, 0).back, block);  // Tuesday: no lesson
    // Slot 3 is the last one of the block and slot 4 the first one after it, which pins down the
    // end of the range.
    EXPECT_EQ(img.cell(true, 1, 3).back, block);
    EXPECT_EQ(img.cell(false, 1, 4).back, GRID_COLOR_TRANSPARENT);
    // A lesson over a block gets the lesson colour.
    EXPECT_EQ(img.cell(false, 0, 2).back, colors().OccuColor);
    // R2 has no block.
    EXPECT_EQ(fill(VIEW_ROOM, f.r2).cell(false, 3, 0).back, GRID_COLOR_TRANSPARENT);
    // Tutor and group blocks.
    EXPECT_EQ(fill(VIEW_TUTOR, f.t1).cell(false, 3, 1).back, block);
    EXPECT_EQ(fill(VIEW_GROUPS, f.gA).cell(false, 3, 1).back, block);
    // A block of group 1a does not spread to its sibling 1b.
    EXPECT_EQ(fill(VIEW_GROUPS, f.gB).cell(false, 3, 1).back, GRID_COLOR_TRANSPARENT);
    // A note is written into the compact grid at the block's first slot.
    GetReservationById(&P().reservationMap, f.resRoom)->note = "Cleaning";
    img = fill(VIEW_ROOM, f.r1);
    // Column 3 is Thursday, where R1 has the block but no lesson, so the text in the cell can only
    // come from the note.
    EXPECT_EQ(img.cell(true, 3, 0).text, "Cleaning");
    EXPECT_EQ(img.cell(true, 3, 1).text, "");
}

TEST_F(GridFill, CompactGridFollowsTheOverviewMode)
{
    // One lesson is locked and the other marked, so the table shows how a mode presents either
    // state. Mode 0 uses pictures, modes 1 and 2 write the locked text into the cell, and mode 4
    // shows neither for the locked l1. Modes 4 and 5 spread the text over the slots of the lesson:
    // in mode 5, l3 starts at slot 0 with the course and has the room at slot 2.
    GetScheduleById(f.l1)->flags |= GRID_LESSON_LOCKED;
    GetScheduleById(f.l3)->flags |= GRID_LESSON_MARKED;
    struct Case {
        int mode;
        int column, row;
        std::string text;
        int picture;
    } cases[] = {
        {0, 0, 2, "", PICTURE_LOCKED},
        {0, 2, 0, "", PICTURE_MARKED},
        {1, 0, 2, "[L]1a", PICTURE_NONE},
        {2, 0, 2, "[L]", PICTURE_NONE},
        {2, 2, 0, "", PICTURE_NONE},
        {5, 2, 0, "Optics", PICTURE_NONE},
        {5, 2, 2, "R1", PICTURE_NONE},
        {4, 0, 2, "Mechanics", PICTURE_NONE},
        {4, 0, 3, composeTutorString(std::vector<int>{f.t1, f.t2}.data(), 2, 0) + ",R1,1a", PICTURE_NONE},
    };
    for (const Case& c : cases) {
        settings().viewMode = c.mode;
        GridImage img = fill(VIEW_ROOM, f.r1);
        EXPECT_EQ(img.cell(true, c.column, c.row).text, c.text) << "mode " << c.mode;
        EXPECT_EQ(img.cell(true, c.column, c.row).picture, c.picture) << "mode " << c.mode;
    }
    // A lesson that is both locked and marked gets a combined picture, not one of the two.
    GetScheduleById(f.l1)->flags |= GRID_LESSON_MARKED;
    settings().viewMode = 0;
    EXPECT_EQ(fill(VIEW_ROOM, f.r1).cell(true, 0, 2).picture, PICTURE_LOCKED_MARKED);
    settings().viewMode = 9;
    // The capture has to exist before the fill, because it is the fill that logs.
    vt::test::LogCapture log;
    GridImage img = fill(VIEW_ROOM, f.r1);
    EXPECT_TRUE(log.contains("Internal error! Unknown view mode.", LOG_CRITICAL));
    // An unknown mode empties the compact text only; the detailed grid does not depend on viewMode
    // and still shows the lesson.
    EXPECT_EQ(img.cell(true, 0, 2).text, "");
    EXPECT_EQ(img.cell(false, 0, 2).text.substr(0, 12), "[L]Mechanics");
}

TEST_F(GridFill, DayColumnsSundayOnlyWithSaturdayAndRotatedWithSundayFirst)
{
    // Days are numbered from Monday = 0 to Sunday = 6, whatever the column order, and -1 marks a
    // day without a column. With all three flags, Monday (0) moves to column 1 and Sunday (6) to
    // column 0. Sunday needs Saturday to be shown as well, and FIRST_IS_SUNDAY has no effect while
    // Sunday is hidden.
    struct Case {
        uint32_t flags;
        int days;
        std::array<int, 7> columnOfDay;
    } cases[] = {
        {0, 5, {0, 1, 2, 3, 4, -1, -1}},
        {SHOW_SATURDAYS, 6, {0, 1, 2, 3, 4, 5, -1}},
        {SHOW_SUNDAYS, 5, {0, 1, 2, 3, 4, -1, -1}},
        {SHOW_SATURDAYS | SHOW_SUNDAYS, 7, {0, 1, 2, 3, 4, 5, 6}},
        {SHOW_SATURDAYS | SHOW_SUNDAYS | FIRST_IS_SUNDAY, 7, {1, 2, 3, 4, 5, 6, 0}},
        {SHOW_SATURDAYS | FIRST_IS_SUNDAY, 6, {0, 1, 2, 3, 4, 5, -1}},
    };
    for (const Case& c : cases) {
        settings().settingsFlags = (settings().settingsFlags & ~(SHOW_SATURDAYS | SHOW_SUNDAYS | FIRST_IS_SUNDAY)) | c.flags;
        EXPECT_EQ(getNumDaysToShow(), c.days) << c.flags;
        for (int d = 0; d < 7; ++d) {
            EXPECT_EQ(DayColumn(d), c.columnOfDay[size_t(d)]) << c.flags << " day " << d;
            // ColumnDay is the inverse of DayColumn, but only for days that have a column; -1 must
            // not be passed to it.
            if (c.columnOfDay[size_t(d)] >= 0) {
                EXPECT_EQ(ColumnDay(c.columnOfDay[size_t(d)]), d);
            }
        }
    }
    // A Sunday lesson is painted in Sunday's column, and headers follow.
    settings().settingsFlags |= SHOW_SATURDAYS | SHOW_SUNDAYS | FIRST_IS_SUNDAY;
    SetDayOrder();
    // Headers take dayNames by column, not by day number, so the names must be rotated together
    // with the columns. TearDown restores them.
    dayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};  // as LoadDays rotates them
    GetScheduleById(f.l1)->day = 6;
    GridImage img = fill(VIEW_ROOM, f.r1);
    EXPECT_EQ(img.cell(false, 0, 2).text.substr(0, 9), "Mechanics");
    EXPECT_EQ(img.cell(false, 3, 0).text.substr(0, 6), "Optics");  // Wednesday
    EXPECT_EQ(img.headers[0].substr(0, 5), "Sun, ");
    EXPECT_EQ(img.headers[1].substr(0, 5), "Mon, ");
    // Without Sunday shown the lesson is not painted anywhere.
    settings().settingsFlags &= ~SHOW_SUNDAYS;
    // Saturday and FIRST_IS_SUNDAY are still on, so six columns remain, and l1 on day 6 gets -1
    // and drops out of shown.
    EXPECT_EQ(fill(VIEW_ROOM, f.r1).shown, std::vector<int>{f.l3});
}

TEST_F(GridFill, OrphanLessonsAreDeletedAfterThePassAndTheRestIsStillPainted)
{
    // l1 loses its course, l3 its turn part.
    GetScheduleById(f.l1)->course_id = 9999;
    GetScheduleById(f.l3)->turn_part_id = 9999;
    vt::test::LogCapture log;
    GridImage img = fill(VIEW_ROOM, f.r1);
    EXPECT_TRUE(img.shown.empty());
    EXPECT_EQ(GetScheduleById(f.l1), nullptr);
    EXPECT_EQ(GetScheduleById(f.l3), nullptr);
    ASSERT_NE(GetScheduleById(f.l2), nullptr);
    EXPECT_TRUE(log.contains("When displaying schedule but course is not found"));
    EXPECT_TRUE(log.contains("When displaying schedule but turn part is not found"));
    EXPECT_TRUE(IsProjectChanged());
    // A second fill, for the other room, shows that l2 came through the deletions intact.
    EXPECT_EQ(fill(VIEW_ROOM, f.r2).shown, std::vector<int>{f.l2});
}

TEST_F(GridFill, OrphanBetweenLessonsOfTheSameCellDoesNotShiftOthers)
{
    // Three lessons start in one cell; the middle one is an orphan.
    Schedule* a = getNewSchedule(P().scheduleArray);
    copyScheduleData(a, GetScheduleById(f.l2));
    a->room_id = f.r1, a->day = 3, a->start = 5;
    // The checks after the fill work with ids, since b is deleted by it and its pointer can't be
    // used any more.
    const int aId = a->id;
    Schedule* b = getNewSchedule(P().scheduleArray);
    copyScheduleData(b, GetScheduleById(f.l2));
    b->room_id = f.r1, b->day = 3, b->start = 5, b->course_id = 4242;
    const int bId = b->id;
    Schedule* c = getNewSchedule(P().scheduleArray);
    copyScheduleData(c, GetScheduleById(f.l3));
    c->room_id = f.r1, c->day = 3, c->start = 5;
    const int cId = c->id;
    GridImage img = fill(VIEW_ROOM, f.r1);
    EXPECT_EQ(sorted(img.shown), sorted({f.l1, f.l3, aId, cId}));
    EXPECT_EQ(GetScheduleById(bId), nullptr);
    // Two lessons are left in the cell after the orphan is gone, enough for the overlap colour.
    EXPECT_EQ(img.cell(false, 3, 5).back, colors().OverlapColor);
}

TEST_F(GridFill, TurnPartMissingInTutorViewIsSkippedWithAWarning)
{
    // The same broken link gets a lesson deleted in the room view; the tutor view only passes over
    // it, so the lesson must still exist afterwards.
    GetScheduleById(f.l2)->turn_part_id = 777;
    vt::test::LogCapture log;
    GridImage img = fill(VIEW_TUTOR, f.t1);
    EXPECT_EQ(img.shown, std::vector<int>{f.l1});
    EXPECT_TRUE(log.contains("Schedule [" + std::to_string(f.l2) + "] has invalid courseId", LOG_WARNING));
    EXPECT_NE(GetScheduleById(f.l2), nullptr);  // skipped, not deleted
}

TEST_F(GridFill, AtMostFifteenLessonsStartInOneCell)
{
    // The copies share Friday's slot 10 in R2, while l2 itself starts in another cell and doesn't
    // count towards their limit. Of the 17, two are dropped, which leaves 16 ids with l2.
    for (int i = 0; i < 17; ++i) {
        Schedule* s = getNewSchedule(P().scheduleArray);
        copyScheduleData(s, GetScheduleById(f.l2));
        s->day = 4;
        s->start = 10;
    }
    vt::test::LogCapture log;
    GridImage img = fill(VIEW_ROOM, f.r2);
    EXPECT_EQ(img.shown.size(), 1u + MAX_CELL_SCHEDULES);  // l2 and 15 of the 17
    EXPECT_TRUE(log.contains("--- error: too many concurentschedules", LOG_MINOR));
}

TEST_F(GridFill, GroupRuleAllVersusOne)
{
    // With false as the last argument, a chosen group also matches through the group tree, so 1a
    // accepts its parent's lesson. With true the lesson has to name the chosen groups themselves.
    IntList chosenA{f.gA};
    IntList tpRoot{f.gRoot};
    IntList tpBC{f.gB, f.gC};
    EXPECT_TRUE(ShouldScheduleDisplay(&tpRoot, &chosenA, false));  // the parent's lesson
    EXPECT_FALSE(ShouldScheduleDisplay(&tpRoot, &chosenA, true));   // "all" asks for the group itself
    EXPECT_TRUE(ShouldScheduleDisplay(&tpBC, &tpBC, true));
    EXPECT_FALSE(ShouldScheduleDisplay(&tpBC, &chosenA, true));
    // The group view agrees with the predicate for every lesson and group,
    // with and without the other division's groups counted in the tree.
    for (bool cousins : {false, true}) {
        // The flag is set before both the fill and the predicate, so the two are compared under
        // the same rule. Group views of 1a include l2 only while it is on.
        if (cousins)
            settings().advancedFlags |= ADV_SHOW_OTHER_SUBGROUPS;
        else
            settings().advancedFlags &= ~ADV_SHOW_OTHER_SUBGROUPS;
        for (int g : {f.gRoot, f.gA, f.gB, f.gC}) {
            GridImage img = fill(VIEW_GROUPS, g);
            IntList chosen{g};
            for (const Schedule& l : P().scheduleArray) {
                const TurnPart* tp = getTurnPartByCourseAndId(l.course_id, l.turn_part_id);
                bool expected = ShouldScheduleDisplay(&tp->groups, &chosen, false);
                bool shown = std::find(img.shown.begin(), img.shown.end(), l.id) != img.shown.end();
                EXPECT_EQ(shown, expected) << "group " << g << " lesson " << l.id << " cousins " << cousins;
            }
        }
    }
    // Group 1a sees the lab group's lesson only when the other division counts.
    settings().advancedFlags &= ~ADV_SHOW_OTHER_SUBGROUPS;
    const std::vector<int> without = sorted(fill(VIEW_GROUPS, f.gA).shown);
    settings().advancedFlags |= ADV_SHOW_OTHER_SUBGROUPS;
    EXPECT_NE(sorted(fill(VIEW_GROUPS, f.gA).shown), without);
    GridRequest all;
    all.view = VIEW_GROUPS;
    all.groups = IntList{f.gA, f.gB};
    // Taken singly, 1a and 1b both show the parent's lesson l3; with allGroups it drops out, and
    // l1 and l2 remain.
    all.allGroups = true;
    GridImage img;
    FillGridImage(&img, all);
    EXPECT_EQ(sorted(img.shown), sorted({f.l1, f.l2}));
}

TEST(GroupLines, WrapWithinWidthAndCutWithDots)
{
    vt::test::ModelBuilder b;
    // There is no fixture here, so the test saves the settings itself and restores them on its
    // last line.
    Settings saved = settings();
    int prog = b.program("P");
    int br = b.branch(prog, "B");
    std::vector<int> groups;
    for (int i = 0; i < 12; ++i) groups.push_back(b.group("group" + std::to_string(i), br));
    int type = b.execType("Lecture");
    int course = b.course("C", {br});
    int cp = b.coursePart(course, type);
    int turn = b.turn(cp);
    int tp = b.turnPart(turn, {});
    TurnPart* part = getTurnPartById(tp);
    for (int g : groups) AddToIntList(&part->groups, g);
    Course* c = getCourseById(course);

    // Width 23, one sub-line per line: three names of 6 fit a line ("group0,group1,group2" is 20).
    std::vector<std::string> lines;
    // The numbers are the width, the sub-lines per line and the most lines allowed. A fourth name
    // would make 27 characters, so twelve groups need four lines. Lines that continue end in a
    // comma and the last one does not.
    prepareGroupDisplayLines(lines, nullptr, c, part, 23, 1, 24, false);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "group0,group1,group2,");
    EXPECT_EQ(lines[3], "group9,group10,group11");
    for (const std::string& l : lines) EXPECT_LE(lineLen(l), 23);

    // Two lines allowed: the second ends in "...".
    lines.clear();
    prepareGroupDisplayLines(lines, nullptr, c, part, 23, 1, 2, false);
    ASSERT_EQ(lines.size(), 2u);
    // The width limits the names, not the dots: the names and commas take 21 characters and "..."
    // brings the line to 24.
    EXPECT_EQ(lines[1], "group3,group4,group5,...");

    // Three sub-lines per cell.
    lines.clear();
    prepareGroupDisplayLines(lines, nullptr, c, part, 23, 3, 24, false);
    ASSERT_EQ(lines.size(), 2u);
    // Sub-lines are joined by a line break inside one string, and the width applies to a sub-line.
    // Nine names fill the first string and the other three go into the second.
    EXPECT_EQ(lines[0], "group0,group1,group2,\ngroup3,group4,group5,\ngroup6,group7,group8,");

    // A note replaces the groups unless AlwaysShowGroupNames is set.
    part->display_name = "all years";
    lines.clear();
    prepareGroupDisplayLines(lines, nullptr, c, part, 23, 1, 24, false);
    EXPECT_EQ(lines, std::vector<std::string>{"all years"});
    settings().advancedFlags |= ADV_ALWAYS_SHOW_GROUP_NAMES;
    lines.clear();
    prepareGroupDisplayLines(lines, nullptr, c, part, 23, 1, 24, false);
    // With the flag set, the note follows the four group lines as a fifth instead of replacing
    // them.
    EXPECT_EQ(lines.back(), "all years");
    EXPECT_EQ(lines.size(), 5u);

    // Compact prefix: student count and code.
    settings().advancedFlags &= ~ADV_ALWAYS_SHOW_GROUP_NAMES;
    // The note must go, or it would stand in for the groups again. The loop then leaves group0
    // alone, which keeps the expected text short.
    part->display_name.clear();
    while (part->groups.count() > 1) DeleteIntByIndex(&part->groups, 1);
    c->code = "PH";
    settings().advanced.ShowStudentsNumWithGroups = 1;
    settings().advanced.TurnOffDetailedCourseInfo = 0;
    lines.clear();
    prepareGroupDisplayLines(lines, nullptr, c, part, 23, 1, 24, true);
    // In compact form the student count and the code stand in front of the group. The 20 is not
    // set in this test; it comes with the built model.
    EXPECT_EQ(lines, std::vector<std::string>{"(20)PH; group0"});
    settings().advanced.SupportCodeInTurnPart = 1;
    lines.clear();
    prepareGroupDisplayLines(lines, nullptr, c, part, 23, 1, 24, false);
    // Outside the compact form, and with the code supported in the turn part, the count moves
    // behind the group name and the code is gone.
    EXPECT_EQ(lines, std::vector<std::string>{"group0 (20)"});
    settings() = saved;
}

TEST(GroupLines, LongNamesAreKeptWhole)
{
    vt::test::ModelBuilder b;
    int prog = b.program("P");
    int br = b.branch(prog, "B");
    const std::string longName(GROUP_NAME_LEN, 'x');
    int g = b.group(longName, br);
    int type = b.execType("Lecture");
    int course = b.course(std::string(150, 'c'), {br});
    // The course name and the group name are both far from typical lengths, and neither may be
    // cut. The group line is compared as a whole, the course line only by its first 150
    // characters, since more text may follow.
    int tp = b.turnPart(b.turn(b.coursePart(course, type)), {g});
    int lesson = b.lesson(course, tp, 0, 0, 0, 2);
    std::vector<std::string> lines =
        composeScheduleDisplay(GetScheduleById(lesson), getCourseById(course), getTurnPartById(tp), 24);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 150), std::string(150, 'c'));
    EXPECT_EQ(lines[1], longName);
}

TEST(GroupDisplayString, NoteOrGroupNames)
{
    vt::test::ModelBuilder b;
    int prog = b.program("P");
    int br = b.branch(prog, "B");
    int g1 = b.group("a", br), g2 = b.group("b", br);
    int type = b.execType("Lecture");
    int course = b.course("C", {br});
    int tp = b.turnPart(b.turn(b.coursePart(course, type)), {g1, g2});
    TurnPart* part = getTurnPartById(tp);
    EXPECT_EQ(formatDisplayGroupString(part), "a, b");
    part->display_name = "note";
    // The note takes the place of the names and brings its own separator, so a caller can append
    // text directly.
    EXPECT_EQ(formatDisplayGroupString(part), "note; ");
    EXPECT_EQ(lineLen("ab\ncde"), 3);
    EXPECT_EQ(lineLen("abcd"), 4);
    // The length counted is that of the text after the last line break, not of the longest part:
    // here nothing follows the break, so the result is 0 and not 2.
    EXPECT_EQ(lineLen("ab\n"), 0);
}

TEST(ProgramColour, FirstProgrammeWithAColourInStoreOrder)
{
    vt::test::ModelBuilder b;
    int p1 = b.program("A"), p2 = b.program("B"), p3 = b.program("C");
    int b2 = b.branch(p2, "B2"), b3 = b.branch(p3, "B3");
    (void)p1;
    // The branches are given in reverse, C before B, to show that the order of the programmes
    // decides and not the order of the course's branches.
    int course = b.course("X", {b3, b2});
    // The result is a position counted from 0 (A, B, C are 0, 1, 2), or -1 while no programme of
    // the course has a colour.
    EXPECT_EQ(returnFirstProgramWithColor(getCourseById(course)), -1);
    getProgramById(p3)->color = 0xFF;
    EXPECT_EQ(returnFirstProgramWithColor(getCourseById(course)), 2);
    getProgramById(p2)->color = 0xAA;
    // B and C both have a colour now, and B comes first, so the result drops from 2 to 1.
    EXPECT_EQ(returnFirstProgramWithColor(getCourseById(course)), 1);
    getProgramById(p1)->color = 0xBB;  // owns none of the branches
    // A stands before B and has a colour, yet it is passed over because the course has no branch
    // of it.
    EXPECT_EQ(returnFirstProgramWithColor(getCourseById(course)), 1);
}

}  // namespace
