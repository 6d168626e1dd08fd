/*
 * Tests the lesson editor on a small faculty, from the prepared screen to the stored lesson. A new
 * lesson is prepared with addNewSchedule(), changed on the panel and stored by
 * performScheduleConfirmAction(), without a modal loop. Editing an existing lesson runs such a
 * loop, so those tests first load the panel, register their steps for it and then call
 * editSchedule() or editScheduleThisWeek(). The results are read from the project: lessons, turns,
 * hours, counters, the changed flag and the recorded popups. The shown week comes from a hook that
 * reads the fixture's own field.
 */
#include <gtest/gtest.h>

#include <QListWidget>

#include "editorfixture.h"
#include "editors/scheduleeditor.h"
#include "model/blocked_years.h"
#include "model/durations.h"
#include "model/hours.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"

using namespace vt::test;
namespace ui = vt::ui;

namespace {

// The fixture keeps the faculty's ids and the week that the editor believes is shown. Its helpers
// either prepare a lesson on the screen or write lessons and blocks directly into the project,
// past the editor's checks, to build the situation that a test needs.
class ScheduleEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        f = buildFaculty();
        week = 5;
        // The hook reads the field when it is called, so a test may change the week after SetUp.
        // It holds a pointer to this fixture.
        scheduleEditorHooks().selectedWeek = [this] { return week; };
        // The insert mode outlives a single lesson; each test starts from the normal one.
        enableNormalScheduleInsertMode();
    }
    void TearDown() override
    {
        // The hook points into the fixture, which is destroyed after the test, so it has to be
        // removed here.
        scheduleEditorHooks() = {};
        EditorTest::TearDown();
    }
    // A new lesson of C1's turn part prepared on the screen.
    void prepareNew(int room, int day, int start, int duration, int from, int to, int tutor = -1)
    {
        // This call loads and fills the panel, so it must come before the fields are set. A failed
        // ASSERT leaves only this helper, not the calling test.
        ASSERT_EQ(0, addNewSchedule(f.c1, f.c1tp, room, day, start, duration));
        const int p = schedulePanel();
        ui::setInt(p, "FROM_WEEK", from);
        ui::setInt(p, "TO_WEEK", to);
        ui::setInt(p, "DURATION", duration);
        // Without a tutor the field keeps what the turn part proposed. Another tutor makes the
        // editor look for a matching turn or create one.
        if (tutor > 0) ui::setInt(p, "PROF", tutor);
    }
    // Writes the lesson straight into the store, so clashes and excess hours are possible here.
    // The id is returned, as the tests look the lesson up again after it was edited, split or
    // deleted.
    static int addLesson(int course, int tp, int room, int day, int start, int duration, int from, int to)
    {
        Schedule* s = getNewSchedule(P().scheduleArray);
        s->course_id = course, s->turn_part_id = tp, s->room_id = room, s->day = day, s->start = start;
        s->duration = duration, s->fromWeek = from, s->toWeek = to;
        return s->id;
    }
    static void addBlock(int id, int fromWeek, int toWeek, int day, int start, int duration, int room, int tutor,
                         int group)
    {
        auto r = NewReservation();
        r->id = id, r->type = 1, r->fromWeek = fromWeek, r->toWeek = toWeek, r->fromDay = day, r->toDay = day;
        r->start = start, r->duration = duration;
        // Zero means none: the block then holds just the room, the tutor or the group under test
        // and can't cause a second kind of clash.
        if (room) AddToIntList(&r->rooms, room);
        if (tutor) AddToIntList(&r->tutors, tutor);
        if (group) AddToIntList(&r->groups, group);
        InsertElement(&P().reservationMap, std::move(r));
    }
    // The newest lesson, since new ones are appended. The store must not be empty.
    Schedule* lastLesson() { return &P().scheduleArray.back(); }
    size_t lessons() const { return P().scheduleArray.size(); }

    Faculty f;
    int week = 1;
};

}  // namespace

TEST_F(ScheduleEditorTest, NewLessonIsStoredWithTheScreensValues)
{
    // Prepares weeks 3 to 6 for the next new lesson; the weeks on the screen come from here and
    // not from the turn part.
    enableSchedulePartiallyInsertMode(3, 6);
    ASSERT_EQ(0, addNewSchedule(f.c1, f.c1tp, f.r2, 2, 4, 2));
    const int p = schedulePanel();
    // The screen shows the prepared lesson.
    EXPECT_EQ(f.r2, ui::intValue(p, "ROOM"));
    EXPECT_EQ(2, ui::intValue(p, "DAY"));
    EXPECT_EQ(4, ui::intValue(p, "BEGIN"));
    EXPECT_EQ(3, ui::intValue(p, "FROM_WEEK"));
    // The tutor wasn't passed in: he comes from the turn that the turn part belongs to.
    EXPECT_EQ(f.t1, ui::intValue(p, "PROF"));
    EXPECT_EQ(1, ui::itemCount(p, "GROUPS"));
    EXPECT_EQ(1, ui::rowCount(p, "TURNPARTS"));
    EXPECT_NE(std::string::npos, ui::text(p, "SEL_COURSE").find("Mechanics"));
    EXPECT_FALSE(ui::isVisible(p, "BLOCKED_MSG"));

    ASSERT_EQ(1, performScheduleConfirmAction());
    ASSERT_EQ(1u, lessons());
    const Schedule& s = *lastLesson();
    EXPECT_EQ(f.c1, s.course_id);
    EXPECT_EQ(f.c1tp, s.turn_part_id);
    EXPECT_EQ(f.r2, s.room_id);
    EXPECT_EQ(2, s.day);
    EXPECT_EQ(4, s.start);
    EXPECT_EQ(3, s.fromWeek);  // the partial range
    EXPECT_EQ(6, s.toWeek);
    // 1 is the normal mode. The partial range serves one stored lesson.
    EXPECT_EQ(1, scheduleInsertMode());  // back to normal after a stored lesson
    EXPECT_TRUE(IsProjectChanged());
    // Weeks 3 to 6 are four weeks with two slots each: 4 * 2 = 8.
    EXPECT_EQ(8, getTurnPartById(f.c1tp)->allocated);  // counters recomputed
    EXPECT_TRUE(popups.shown.empty());
}

TEST_F(ScheduleEditorTest, NoRoomOrNoTurnPartIsRefused)
{
    // Turn part 0 prepares a lesson for which none is chosen yet; this is allowed on the screen
    // and refused at confirmation.
    ASSERT_EQ(0, addNewSchedule(f.c1, 0, f.r1, 0, 0, 2));
    EXPECT_EQ(0, performScheduleConfirmAction());
    EXPECT_TRUE(popups.sawText(ESC_NO_TURNPART_SELECTED));
    // With an empty list there is no chosen room. The turn part is still missing as well, and yet
    // the user is told about the room.
    ui::clearItems(schedulePanel(), "ROOM");
    EXPECT_EQ(0, performScheduleConfirmAction());
    EXPECT_TRUE(popups.sawText(ESC_NO_ROOM_SELECTED));
    EXPECT_EQ(0u, lessons());
    EXPECT_FALSE(IsProjectChanged());
}

// A last week before the first (set by code: the week lists correct a user's
// choice at once) is refused with its own message.
TEST_F(ScheduleEditorTest, ALastWeekBeforeTheFirstIsRefused)
{
    prepareNew(f.r1, 0, 2, 2, 1, 2);
    ui::setInt(schedulePanel(), "FROM_WEEK", 9);
    ui::setInt(schedulePanel(), "TO_WEEK", 4);
    EXPECT_EQ(0, performScheduleConfirmAction());
    // The message must have a text, otherwise the refusal would reach the user without its reason.
    EXPECT_FALSE(ESC_WEEKS_REVERSED.empty());
    EXPECT_TRUE(popups.sawText(ESC_WEEKS_REVERSED));
    EXPECT_EQ(0u, lessons());
}

TEST_F(ScheduleEditorTest, LessonMayEndAtTheLastSlotButNotBeyond)
{
    const int slotCount = P().timeList.count;
    prepareNew(f.r1, 0, slotCount - 3, 3, 1, 2);
    // With 24 slots, for example, a start of 22 and a duration of 3 end at 25, one too many. A
    // start of 21 ends at 24, exactly the end of the day, and is allowed.
    ui::setInt(schedulePanel(), "BEGIN", slotCount - 2);  // ends one slot past the day
    EXPECT_EQ(0, performScheduleConfirmAction());
    EXPECT_TRUE(popups.sawText(ESC_OUT_OF_BOUNDS));
    EXPECT_EQ(0u, lessons());
    ui::setInt(schedulePanel(), "BEGIN", slotCount - 3);
    // The refused lesson is still prepared on the screen, so the corrected start can be confirmed
    // without preparing it again.
    EXPECT_EQ(1, performScheduleConfirmAction());
    EXPECT_EQ(slotCount, lastLesson()->start + lastLesson()->duration);
}


// Each of the six warnings: "no" refuses and changes nothing, "yes" goes on.
TEST_F(ScheduleEditorTest, EachWarningAnsweredNoRefusesAndYesStores)
{
    // A case gets the faculty as an argument because it is rebuilt in each round and its ids are
    // not known when the table is made.
    struct Case {
        const char* name;
        std::function<void(const Faculty&)> setUp;
        const std::string* message;
    };
    // The new lesson is in R1 on day 1, slots 3 and 4, weeks 1 and 2. Each case overlaps it in
    // part, for instance a block on slots 2 and 3 that shares just slot 3, or a lesson of weeks 2
    // and 3 that shares just week 2. A check that compared starts or first weeks for equality
    // would miss some of them.
    const std::vector<Case> cases = {
        {"room reserved", [](const Faculty& f) { addBlock(50, 2, 2, 1, 3, 1, f.r1, 0, 0); }, &ESC_ROOM_RESERVED},
        {"tutor blocked", [](const Faculty& f) { addBlock(51, 1, 3, 1, 2, 2, 0, f.t1, 0); }, &ESC_TUTOR_BLOCKED},
        {"group blocked", [](const Faculty& f) { addBlock(52, 2, 2, 1, 3, 4, 0, 0, f.gA); }, &ESC_GROUP_BLOCKED},
        {"room allocated", [](const Faculty& f) { addLesson(f.c2, f.c2tp, f.r1, 1, 3, 2, 2, 2); }, &ESC_ROOM_ALLOCATED},
        {"tutor allocated",
         [](const Faculty& f) {
             // Another turn of the same tutor, in another room.
             getTurnById(f.c2Turn)->tutors = IntList{f.t2, f.t1};
             // R2 is used so that the room does not clash too; exactly one warning is expected in
             // each round.
             addLesson(f.c2, f.c2tp, f.r2, 1, 2, 2, 1, 1);
         },
         &ESC_TUTOR_ALLOCATED},
        {"group allocated",
         [](const Faculty& f) {
             // Group B is a child of A: they may not meet at once.
             getTurnPartById(f.c2tp)->groups = IntList{f.gB};
             addLesson(f.c2, f.c2tp, f.r2, 1, 4, 1, 2, 3);
         },
         &ESC_GROUP_ALLOCATED},
    };
    for (const Case& c : cases) {
        for (bool yes : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (yes ? " yes" : " no"));
            // A fresh faculty for each round, as a case may add lessons or change tutors and
            // groups, and a "yes" stores the new lesson.
            f = buildFaculty();
            c.setUp(f);
            // Counted after the case's own setup, which may already have stored a lesson.
            const size_t before = lessons();
            popups.shown.clear();
            popups.answers = {yes};
            prepareNew(f.r1, 1, 3, 2, 1, 2);
            EXPECT_EQ(yes ? 1 : 0, performScheduleConfirmAction());
            ASSERT_EQ(1u, popups.shown.size());
            EXPECT_EQ(WARNING_TITLE + "|" + *c.message, popups.shown[0]);
            EXPECT_EQ(before + (yes ? 1 : 0), lessons());
            EXPECT_EQ(yes, IsProjectChanged());
            // Clears the changed flag that a "yes" has set; otherwise the next "no" round would
            // seem to have changed the project.
            NeedToBeSaved(0);
        }
    }
}

TEST_F(ScheduleEditorTest, EditingTheMiddleWeekSplitsTheLessonInThree)
{
    // Weeks 4 to 6 with week 5 shown: one week remains on either side of the edited one.
    const int id = addLesson(f.c1, f.c1tp, f.r1, 0, 2, 2, 4, 6);
    week = 5;
    // Quit first: nothing changes.
    ui::TestDriver drive;
    int panel = 0;
    // A lesson of zeros is enough here. What matters is the panel's number, which the steps below
    // need before the edit starts its loop.
    ASSERT_EQ(0, addNewSchedule(0, 0, 0, 0, 0, 2));  // loads the panel
    panel = schedulePanel();
    // Registered first and run once the panel's loop is active, that is, inside the edit call that
    // follows.
    drive.onLoop(panel, [&] { drive.click(panel, "QUIT"); });
    EXPECT_EQ(0, editScheduleThisWeek(GetScheduleById(id)));
    EXPECT_EQ(1u, lessons());

    drive.onLoop(panel, [&] {
        EXPECT_EQ(5, ui::intValue(panel, "FROM_WEEK"));  // the shown week
        // One week is edited, so there is no last week to choose.
        EXPECT_FALSE(ui::isVisible(panel, "TO_WEEK"));
        ui::setInt(panel, "DAY", 3);
        drive.click(panel, "CONFIRM");
    });
    ASSERT_EQ(1, editScheduleThisWeek(GetScheduleById(id)));
    // The lesson of weeks 4 to 6 becomes 4-4, 6-6 and 5-5. The original keeps its id and the weeks
    // before, a copy takes the weeks after, and the edited week is a lesson of its own with the
    // new day.
    ASSERT_EQ(3u, lessons());
    const Schedule* own = GetScheduleById(id);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(4, own->fromWeek);
    EXPECT_EQ(4, own->toWeek);
    EXPECT_EQ(0, own->day);
    // The copy with the later weeks is appended before the edited week, which is why they are read
    // at positions 1 and 2.
    const Schedule& later = P().scheduleArray[1];
    EXPECT_NE(id, later.id);
    EXPECT_EQ(6, later.fromWeek);
    EXPECT_EQ(6, later.toWeek);
    EXPECT_EQ(0, later.day);
    const Schedule& edited = P().scheduleArray[2];
    EXPECT_NE(later.id, edited.id);
    EXPECT_EQ(5, edited.fromWeek);
    EXPECT_EQ(5, edited.toWeek);
    EXPECT_EQ(3, edited.day);
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(ScheduleEditorTest, FirstWeekMovesAndOneWeekLessonIsOverwrittenInPlace)
{
    // The shown week is 5, the fixture's default: the first week of this lesson and the whole of
    // the next one.
    const int id = addLesson(f.c1, f.c1tp, f.r1, 0, 2, 2, 5, 8);
    const int one = addLesson(f.c1, f.c1tp, f.r2, 2, 2, 2, 5, 5);
    ASSERT_EQ(0, addNewSchedule(0, 0, 0, 0, 0, 2));
    const int panel = schedulePanel();
    ui::TestDriver drive;
    drive.onLoop(panel, [&] {
        ui::setInt(panel, "BEGIN", 6);
        drive.click(panel, "CONFIRM");
    });
    ASSERT_EQ(1, editScheduleThisWeek(GetScheduleById(id)));
    // Nothing lies before week 5, so the lesson simply starts a week later, 6 to 8, and one new
    // lesson holds week 5. With the two existing ones that makes three.
    EXPECT_EQ(6, GetScheduleById(id)->fromWeek);
    EXPECT_EQ(8, GetScheduleById(id)->toWeek);
    ASSERT_EQ(3u, lessons());
    EXPECT_EQ(6, lastLesson()->start);

    drive.onLoop(panel, [&] {
        ui::setInt(panel, "BEGIN", 8);
        drive.click(panel, "CONFIRM");
    });
    ASSERT_EQ(1, editScheduleThisWeek(GetScheduleById(one)));
    // No week would be left of a one-week lesson, so it takes the new values itself and keeps its
    // id; the count stays at three.
    EXPECT_EQ(3u, lessons());
    EXPECT_EQ(8, GetScheduleById(one)->start);
    EXPECT_EQ(5, GetScheduleById(one)->fromWeek);
}

TEST_F(ScheduleEditorTest, SplitThatNeedsMoreRoomThanTheStoreHasChangesNothing)
{
    // An edit of week 5 needs two new lessons, one for week 5 and one for week 6.
    const int id = addLesson(f.c1, f.c1tp, f.r1, 0, 2, 2, 4, 6);
    // Fill the store up to one free slot: the middle week needs two.
    while (lessons() < static_cast<size_t>(MAX_SCHEDULES - 1)) addLesson(f.c2, f.c2tp, f.r2, 6, 0, 1, 52, 52);
    ASSERT_EQ(0, addNewSchedule(0, 0, 0, 0, 0, 2));
    const int panel = schedulePanel();
    ui::TestDriver drive;
    drive.onLoop(panel, [&] {
        drive.click(panel, "CONFIRM");
        EXPECT_TRUE(ui::panelLoopRunning(panel));  // refused: the screen stays
        // The refusal keeps the loop running, so the steps must close the screen themselves or the
        // edit call would not return.
        drive.click(panel, "QUIT");
    });
    EXPECT_EQ(0, editScheduleThisWeek(GetScheduleById(id)));
    EXPECT_EQ(static_cast<size_t>(MAX_SCHEDULES - 1), lessons());
    // Still weeks 4 to 6: the lesson must not be shortened before it is known that both new parts
    // fit.
    EXPECT_EQ(4, GetScheduleById(id)->fromWeek);
    EXPECT_EQ(6, GetScheduleById(id)->toWeek);
    ASSERT_EQ(1u, popups.shown.size());
    EXPECT_EQ(0u, popups.shown[0].find(ERROR_TITLE + "|"));
    EXPECT_FALSE(IsProjectChanged());
}

TEST_F(ScheduleEditorTest, AnotherTutorReusesAMatchingTurnOrMakesOne)
{
    // No turn of T2 for group A yet: a new turn with T2 alone.
    prepareNew(f.r1, 0, 0, 2, 1, 4, f.t2);
    ASSERT_EQ(1, performScheduleConfirmAction());
    CoursePart* part = getCoursePartById(f.c1Part);
    // The faculty's turn of T1 and the new one. The new turn is then found as the one with another
    // id.
    ASSERT_EQ(2, part->turns.count());
    Turn* made = nullptr;
    for (Turn* t : part->turns)
        if (t->id != f.c1Turn) made = t;
    ASSERT_NE(nullptr, made);
    EXPECT_EQ((IntList{f.t2}), made->tutors);
    EXPECT_TRUE(made->flags & TURN_FLAG_NOT_ALWAYS_VISIBLE);
    // The new turn takes its weeks from the lesson that caused it.
    EXPECT_EQ(1, made->fromWeek);
    EXPECT_EQ(4, made->toWeek);
    ASSERT_EQ(1, made->turnParts.count());
    const TurnPart* madePart = *made->turnParts.begin();
    EXPECT_EQ((IntList{f.gA}), madePart->groups);
    EXPECT_EQ(madePart->id, lastLesson()->turn_part_id);
    EXPECT_EQ(made, madePart->turn);
    ASSERT_NE(nullptr, getDurationString(&made->durations, 2));
    // Two slots make one teaching hour. It is entered for weeks 1 to 4, so week 5 has no entry.
    EXPECT_EQ("1", *getDurationString(&made->durations, 2));  // one hour a week, the lesson's weeks
    EXPECT_EQ(nullptr, getDurationString(&made->durations, 5));

    // The second lesson for T2 goes into that turn.
    prepareNew(f.r2, 1, 0, 2, 6, 7, f.t2);
    // The tutor and the group match the turn made above, so the lesson joins its turn part and no
    // third turn appears.
    ASSERT_EQ(1, performScheduleConfirmAction());
    EXPECT_EQ(2, part->turns.count());
    EXPECT_EQ(madePart->id, lastLesson()->turn_part_id);
    // The turn is stretched from week 4 to week 7 to cover the second lesson, and hours are added
    // for its weeks.
    EXPECT_EQ(7, made->toWeek);
    ASSERT_NE(nullptr, getDurationString(&made->durations, 6));
    EXPECT_EQ("1", *getDurationString(&made->durations, 6));
}

TEST_F(ScheduleEditorTest, HoursCheckRefusesTooManyAndFillsATurnPartWithoutHours)
{
    // One hour planned in week 1 only: an hour in weeks 1 and 2 is too much.
    DurationList& planned = getTurnById(f.c1Turn)->durations;
    // The faculty's own hours are removed first, so that the single hour in week 1 is the whole
    // plan.
    clearDurationList(&planned);
    insertDurationForPeriod(&planned, 1, 1, "1");
    prepareNew(f.r1, 0, 0, 2, 1, 2);
    EXPECT_EQ(0, performScheduleConfirmAction());
    ASSERT_EQ(1u, popups.shown.size());
    // Two slots are one hour, and two weeks of it make 2.0 against the 1.0 planned. The message
    // also names the group and the week.
    EXPECT_NE(std::string::npos, popups.shown[0].find("2.0 instead of 1.0")) << popups.shown[0];
    EXPECT_NE(std::string::npos, popups.shown[0].find("(A) Week:")) << popups.shown[0];
    EXPECT_EQ(0u, lessons());

    // Without hours the lesson's hours are taken for its weeks.
    clearDurationList(&getTurnById(f.c1Turn)->durations);
    prepareNew(f.r1, 0, 0, 6, 2, 3);
    // With no plan there is nothing to exceed. The lesson's six slots, three hours, become the
    // plan for weeks 2 and 3, and week 4 stays without an entry.
    ASSERT_EQ(1, performScheduleConfirmAction());
    const DurationList& d = getTurnById(f.c1Turn)->durations;
    ASSERT_NE(nullptr, getDurationString(&d, 2));
    EXPECT_EQ("3", *getDurationString(&d, 2));
    EXPECT_EQ("3", *getDurationString(&d, 3));
    EXPECT_EQ(nullptr, getDurationString(&d, 4));
}

TEST_F(ScheduleEditorTest, ReadOnlyLessonOpensWithConfirmDimmed)
{
    const int id = addLesson(f.c1, f.c1tp, f.r1, 0, 2, 2, 4, 6);
    // C1 is taught to year 1, so blocking that year makes the lesson read-only.
    AddToIntList(&blockedYears(), 1);
    ASSERT_EQ(0, addNewSchedule(0, 0, 0, 0, 0, 2));
    const int panel = schedulePanel();
    ui::TestDriver drive;
    drive.onLoop(panel, [&] {
        EXPECT_TRUE(ui::isDimmed(panel, "CONFIRM"));
        EXPECT_TRUE(ui::isVisible(panel, "BLOCKED_MSG"));
        // A dimmed button takes no click, so the screen has to be left with Esc.
        EXPECT_FALSE(drive.click(panel, "CONFIRM"));
        drive.key(panel, 0, ui::KEY_ESC);
    });
    EXPECT_EQ(0, editSchedule(GetScheduleById(id)));
    // The blocked years are shared state and would lock the lessons of later tests.
    ClearIntList(&blockedYears());
    EXPECT_EQ(1u, lessons());
    EXPECT_FALSE(IsProjectChanged());
}

TEST_F(ScheduleEditorTest, RoomListShowsFreeRoomsGreen)
{
    // R2 is taken on slots 0 to 3 in weeks 1 to 52, which covers slots 2 and 3 of the lesson
    // prepared next.
    addLesson(f.c2, f.c2tp, f.r2, 0, 0, 4, 1, 52);
    prepareNew(f.r1, 0, 2, 2, 1, 2);
    // The colour is read from the Qt list itself, so the test sees what is really drawn.
    auto* list = qobject_cast<QListWidget*>(ui::ctrlWidget(schedulePanel(), "ROOM"));
    ASSERT_NE(nullptr, list);
    ASSERT_EQ(2, list->count());
    EXPECT_EQ(QColor(0x00, 0x80, 0x00), list->item(0)->foreground().color());  // R1 free
    EXPECT_EQ(QColor(0, 0, 0), list->item(1)->foreground().color());          // R2 taken
    // T2 teaches then: marked in the tutor list.
    const int p = schedulePanel();
    // Finding the mark at position 0 means that the label starts with it; a mark elsewhere in the
    // label would not count.
    bool marked = false;
    for (int i = 0; i < ui::itemCount(p, "PROF"); ++i)
        if (ui::itemValue(p, "PROF", i) == f.t2) marked = ui::itemLabel(p, "PROF", i).rfind("/X/ ", 0) == 0;
    EXPECT_TRUE(marked);
}

TEST_F(ScheduleEditorTest, ChoosingATurnPartByClickProposesItsWeeks)
{
    // No course and no turn part are given, so the user's clicks alone decide what is stored.
    ASSERT_EQ(0, addNewSchedule(0, 0, f.r1, 0, 0, 2));
    const int p = schedulePanel();
    // No modal loop runs in this test, so the panel has to be shown before the clicks.
    ui::displayPanel(p);
    ui::TestDriver drive;
    // The filter shows both courses; the first row (Mechanics) is active.
    ASSERT_EQ(2, ui::rowCount(p, "COURSES"));
    ASSERT_TRUE(drive.clickCell(p, "COURSES", 2, 1));  // Optics
    ASSERT_EQ(1, ui::rowCount(p, "TURNPARTS"));
    // The names take the tables' width, the ids keep a narrow column.
    for (const char* table : {"COURSES", "TURNPARTS"}) {
        const int name = ui::columnWidth(p, table, 1), id = ui::columnWidth(p, table, 2);
        // The two columns together may leave at most 80 pixels of the table's width unused, and
        // the name gets more than four times the width of the id.
        EXPECT_GT(name, 4 * id) << table;
        EXPECT_GE(name + id, ui::ctrlRect(p, table).width - 80) << table;
    }
    ASSERT_TRUE(drive.clickCell(p, "TURNPARTS", 1, 1));
    // One click on the turn part fills in the whole lesson: its course, its tutor and its weeks.
    EXPECT_EQ(f.c2tp, scheduleWorkingLesson().turn_part_id);
    EXPECT_EQ(f.c2, scheduleWorkingLesson().course_id);
    EXPECT_EQ(f.t2, ui::intValue(p, "PROF"));
    EXPECT_EQ(1, ui::intValue(p, "FROM_WEEK"));
    ASSERT_EQ(1, performScheduleConfirmAction());
    EXPECT_EQ(f.c2tp, lastLesson()->turn_part_id);
}

TEST_F(ScheduleEditorTest, UpAndDownKeysChooseCoursesAndTurnParts)
{
    // A second turn part of C1 for group C.
    const int second = addTurnPart(getTurnById(f.c1Turn))->id;
    AddToIntList(&getTurnPartById(second)->groups, f.gC);
    ASSERT_EQ(0, addNewSchedule(0, 0, f.r1, 0, 0, 2));
    const int p = schedulePanel();
    ui::displayPanel(p);
    ui::TestDriver drive;
    ASSERT_TRUE(drive.clickCell(p, "COURSES", 1, 1));  // Mechanics
    ASSERT_EQ(2, ui::rowCount(p, "TURNPARTS"));
    ASSERT_TRUE(drive.clickCell(p, "TURNPARTS", 1, 1));
    EXPECT_EQ(f.c1tp, scheduleWorkingLesson().turn_part_id);
    // The key must do what a click does: move the row and take its turn part, with its groups,
    // into the working lesson.
    drive.key(p, "TURNPARTS", ui::KEY_DOWN);
    EXPECT_EQ(second, scheduleWorkingLesson().turn_part_id);
    EXPECT_EQ("C", ui::itemLabel(p, "GROUPS", 0));
    drive.key(p, "TURNPARTS", ui::KEY_DOWN);  // past the last row: nothing
    EXPECT_EQ(second, scheduleWorkingLesson().turn_part_id);
    drive.key(p, "COURSES", ui::KEY_DOWN);  // Optics
    EXPECT_EQ(f.c2, scheduleWorkingLesson().course_id);
    // A turn part of the former course must not stay behind; until one is chosen the new course
    // has none.
    EXPECT_EQ(0, scheduleWorkingLesson().turn_part_id);
    EXPECT_EQ(1, ui::rowCount(p, "TURNPARTS"));
}

TEST_F(ScheduleEditorTest, EditWithAnotherTutorMovesTheLessonAndDropsTheEmptiedTurn)
{
    const int id = addLesson(f.c1, f.c1tp, f.r1, 0, 2, 2, 3, 6);
    ASSERT_EQ(0, addNewSchedule(0, 0, 0, 0, 0, 2));
    const int panel = schedulePanel();
    ui::TestDriver drive;
    drive.onLoop(panel, [&] {
        // The tutor belongs to the turn and not to the lesson, so a lesson of another tutor has to
        // move to another turn.
        ui::setInt(panel, "PROF", f.t2);
        drive.click(panel, "CONFIRM");
    });
    // All the weeks are edited, so the lesson moves as a whole, and T1's turn is left without
    // lessons and is removed.
    ASSERT_EQ(1, editSchedule(GetScheduleById(id)));
    EXPECT_EQ(nullptr, GetScheduleById(id));  // the edited lesson went to the new turn
    ASSERT_EQ(1u, lessons());
    const Schedule& moved = *lastLesson();
    EXPECT_EQ(3, moved.fromWeek);
    EXPECT_EQ(6, moved.toWeek);
    const TurnPart* tp = getTurnPartById(moved.turn_part_id);
    ASSERT_NE(nullptr, tp);
    ASSERT_NE(nullptr, tp->turn);
    EXPECT_EQ((IntList{f.t2}), tp->turn->tutors);
    // The new turn part keeps the group, so the same students are taught by the other tutor.
    EXPECT_EQ((IntList{f.gA}), tp->groups);
    // T1's turn had nothing else: it is gone with its turn part.
    EXPECT_EQ(nullptr, getTurnById(f.c1Turn));
    EXPECT_EQ(nullptr, getTurnPartById(f.c1tp));
    // The counter goes along with the lesson: weeks 3 to 6 with two slots each, 4 * 2 = 8.
    EXPECT_EQ(8, tp->allocated);
    EXPECT_TRUE(checkNoDanglingReferences(P()));
}

TEST_F(ScheduleEditorTest, ThisWeekWithAnotherTutorDisablesTheWeekOfTheEditedLesson)
{
    const int id = addLesson(f.c1, f.c1tp, f.r1, 0, 2, 2, 3, 6);
    // A week inside the lesson's range of 3 to 6, so that weeks remain on both sides.
    week = 4;
    ASSERT_EQ(0, addNewSchedule(0, 0, 0, 0, 0, 2));
    const int panel = schedulePanel();
    ui::TestDriver drive;
    drive.onLoop(panel, [&] {
        ui::setInt(panel, "PROF", f.t2);
        ui::setInt(panel, "DAY", 2);
        drive.click(panel, "CONFIRM");
    });
    ASSERT_EQ(1, editScheduleThisWeek(GetScheduleById(id)));
    const Schedule* edited = GetScheduleById(id);
    ASSERT_NE(nullptr, edited);
    // The flags are indexed by the week number. The lesson isn't split as it is when the tutor
    // stays the same: it keeps the range 3 to 6, and the flag takes week 4 out of it.
    EXPECT_EQ('D', edited->week_flags[4]);  // T1 does not teach in week 4
    EXPECT_EQ(3, edited->fromWeek);
    EXPECT_EQ(6, edited->toWeek);
    ASSERT_EQ(2u, lessons());
    const Schedule& single = *lastLesson();
    EXPECT_EQ(4, single.fromWeek);
    EXPECT_EQ(4, single.toWeek);
    EXPECT_EQ(2, single.day);
    const TurnPart* tp = getTurnPartById(single.turn_part_id);
    ASSERT_NE(nullptr, tp);
    EXPECT_EQ((IntList{f.t2}), tp->turn->tutors);
    EXPECT_NE(nullptr, getTurnById(f.c1Turn));  // T1's turn keeps its other weeks
    // Three of the four weeks still count for T1, with two slots each.
    EXPECT_EQ(3 * 2, getTurnPartById(f.c1tp)->allocated);
    EXPECT_TRUE(checkNoDanglingReferences(P()));
}

TEST_F(ScheduleEditorTest, ANewLessonOfATotalHoursCourseIsNotLocked)
{
    // Bit 0x1 of a lesson's flags is its lock; the course's execution mode is
    // read from the course and never written into the lesson.
    for (int type : {0, 1}) {
        // The lesson of the first round is removed, so that it neither clashes with the second nor
        // disturbs the count of one.
        P().scheduleArray.clear();
        getCourseById(f.c1)->type = type;
        ASSERT_EQ(0, addNewSchedule(f.c1, f.c1tp, f.r2, 2, 4, 2));
        // Checked on the prepared lesson and again on the stored one, because the flag could be
        // set at either step.
        EXPECT_EQ(0u, scheduleWorkingLesson().flags & 0x1) << "mode " << type;
        ASSERT_EQ(1, performScheduleConfirmAction()) << "mode " << type;
        ASSERT_EQ(1u, lessons());
        EXPECT_EQ(0u, lastLesson()->flags & 0x1) << "mode " << type;
    }
}

// The duration and start rings always hold the lesson's own values, so a
// change of something else never stores a value the user did not choose; a
// start the day cannot hold is refused with the reason.
TEST_F(ScheduleEditorTest, LongLessonsAndLateStartsKeepTheirValues)
{
    const int daySlots = P().timeList.count;
    struct Case {
        const char* name;
        int start, duration;
        bool stored;
    };
    // The first case lasts longer than the 20 slots the list offers but still fits the day: with
    // 24 slots it lasts 22. The second starts behind the last slot, so no duration could make it
    // valid.
    const std::vector<Case> cases = {
        {"longer than the duration list", 0, std::min(22, daySlots), true},
        {"a start beyond the time list", daySlots + 1, 2, false},
    };
    ASSERT_GT(daySlots, 20);  // the duration list offers 20 slots at most
    ASSERT_EQ(0, addNewSchedule(0, 0, 0, 0, 0, 2));
    const int panel = schedulePanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P().scheduleArray.clear();
        popups.shown.clear();
        // Popups, lessons and the changed flag are reset, so that each case is judged on its own.
        NeedToBeSaved(0);
        const int id = addLesson(f.c1, f.c1tp, f.r1, 1, c.start, c.duration, 2, 2);
        ui::TestDriver drive;
        drive.onLoop(panel, [&] {
            // A value missing from the ring has to be added to it. Otherwise the ring would show
            // another value, and confirming would store that one.
            EXPECT_EQ(c.duration, ui::intValue(panel, "DURATION"));
            EXPECT_EQ(c.start, ui::intValue(panel, "BEGIN"));
            // The user changes only the room.
            EXPECT_TRUE(drive.chooseItem(panel, "ROOM", ui::indexOfValue(panel, "ROOM", f.r2)));
            drive.click(panel, "CONFIRM");
            // A stored lesson ends the loop by itself. After the refusal it still runs and has to
            // be ended here.
            if (ui::panelLoopRunning(panel)) drive.click(panel, "QUIT");
        });
        EXPECT_EQ(c.stored ? 1 : 0, editSchedule(GetScheduleById(id)));
        const Schedule* s = GetScheduleById(id);
        ASSERT_NE(nullptr, s);
        EXPECT_EQ(c.duration, s->duration);
        EXPECT_EQ(c.start, s->start);
        // The refused edit must not store the new room either: the lesson stays in R1.
        EXPECT_EQ(c.stored ? f.r2 : f.r1, s->room_id);
        if (!c.stored) {
            ASSERT_EQ(1u, popups.shown.size());
            EXPECT_EQ(ERROR_TITLE + "|" + ESC_OUT_OF_BOUNDS, popups.shown[0]);
        }
    }
}

// The duration ring has the common lesson-length labels of the teaching hour.
TEST_F(ScheduleEditorTest, DurationRingUsesTheLessonLengthLabels)
{
    struct Case {
        int hourMinutes;
        bool minutes;
        int units;
        const char* label;
    };
    // A unit is half a teaching hour. With 60 minutes three units are 90 minutes, written "1,5h"
    // or "1h 30min" depending on the flag. With 45 minutes four units are two teaching hours,
    // again 90 minutes, but with a label of its own.
    const std::vector<Case> cases = {
        {60, false, 3, "1,5h"},
        {60, true, 3, "1h 30min"},
        {60, true, 1, "30min"},
        {45, false, 4, "1 h 30 min"},
    };
    // The settings are shared by the whole program, so the former values are kept and put back
    // after the loop.
    const int hourMinutes = settings().doubleDuration;
    const unsigned flags = settings().advancedFlags;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        settings().doubleDuration = c.hourMinutes;
        if (c.minutes) settings().advancedFlags |= ADV_SHOW_DURATION_MINUTES;
        else settings().advancedFlags &= ~ADV_SHOW_DURATION_MINUTES;
        // The screen is prepared again after the settings are changed, so that the ring is filled
        // with labels of the new hour length.
        ASSERT_EQ(0, addNewSchedule(f.c1, f.c1tp, f.r1, 0, 0, 2));
        const int p = schedulePanel();
        // Looked up by the number of units and not by position, as the rows depend on the list's
        // contents. A negative index means that the duration is not offered.
        const int index = ui::indexOfValue(p, "DURATION", c.units);
        ASSERT_GE(index, 0);
        EXPECT_EQ(c.label, ui::itemLabel(p, "DURATION", index));
    }
    settings().doubleDuration = hourMinutes;
    settings().advancedFlags = flags;
}

// "This week only": the week the user chooses stays chosen while day, start
// and duration change (the program's own changes to the lists fire nothing).
TEST_F(ScheduleEditorTest, ThisWeekOnlyKeepsTheChosenWeek)
{
    const int id = addLesson(f.c1, f.c1tp, f.r1, 0, 2, 2, 3, 10);
    week = 5;
    ASSERT_EQ(0, addNewSchedule(0, 0, 0, 0, 0, 2));
    const int panel = schedulePanel();
    ui::TestDriver drive;
    drive.onLoop(panel, [&] {
        EXPECT_EQ(5, ui::intValue(panel, "FROM_WEEK"));
        // The shown week is 5 and the user takes 7 instead. The two choices after it refresh the
        // lists, which must not bring week 5 back.
        EXPECT_TRUE(drive.chooseItem(panel, "FROM_WEEK", ui::indexOfValue(panel, "FROM_WEEK", 7)));
        EXPECT_TRUE(drive.chooseItem(panel, "DAY", ui::indexOfValue(panel, "DAY", 3)));
        EXPECT_TRUE(drive.chooseItem(panel, "BEGIN", ui::indexOfValue(panel, "BEGIN", 4)));
        EXPECT_EQ(7, ui::intValue(panel, "FROM_WEEK"));
        drive.click(panel, "CONFIRM");
    });
    ASSERT_EQ(1, editScheduleThisWeek(GetScheduleById(id)));
    const Schedule* moved = nullptr;
    // Only the edited lesson is on day 3; the parts of the original stay on day 0.
    for (const Schedule& s : P().scheduleArray)
        if (s.day == 3) moved = &s;
    ASSERT_NE(nullptr, moved);
    EXPECT_EQ(7, moved->fromWeek);
    EXPECT_EQ(7, moved->toWeek);
    EXPECT_EQ(4, moved->start);
    // The lesson gave up the shown week only.
    EXPECT_EQ(3, GetScheduleById(id)->fromWeek);
    EXPECT_EQ(4, GetScheduleById(id)->toWeek);
    EXPECT_EQ(3u, lessons());
}

// The edited lesson is no clash of its own: its room is free and its tutor
// not busy at its own time, while another lesson then marks its room and tutor.
TEST_F(ScheduleEditorTest, EditedLessonIsLeftOutOfItsOwnBusyMarks)
{
    // Both lessons are at the same time, one in R1 with T1 and the other in R2 with T2, so the two
    // sets of marks can be compared on one screen.
    const int id = addLesson(f.c1, f.c1tp, f.r1, 0, 2, 2, 1, 10);
    addLesson(f.c2, f.c2tp, f.r2, 0, 2, 2, 1, 10);
    ASSERT_EQ(0, addNewSchedule(0, 0, 0, 0, 0, 2));
    const int panel = schedulePanel();
    // Labels and colours are looked up by id, so the checks don't depend on the order of the
    // lists.
    auto profLabel = [&](int tutor) { return ui::itemLabel(panel, "PROF", ui::indexOfValue(panel, "PROF", tutor)); };
    auto roomColour = [&](int room) { return ui::itemTextColor(panel, "ROOM", ui::indexOfValue(panel, "ROOM", room)); };
    ui::TestDriver drive;
    drive.onLoop(panel, [&] {
        // Green means free, black means taken. R1 is held at this time by the edited lesson alone,
        // and that one is not counted.
        EXPECT_EQ(0x008000u, roomColour(f.r1));
        EXPECT_EQ(0x000000u, roomColour(f.r2));
        EXPECT_EQ(std::string::npos, profLabel(f.t1).find("/X/"));
        EXPECT_EQ(0u, profLabel(f.t2).rfind("/X/ ", 0));
        // Left with Esc, as the test only looks at the marks; the edit then returns 0.
        drive.key(panel, 0, ui::KEY_ESC);
    });
    EXPECT_EQ(0, editSchedule(GetScheduleById(id)));
}
