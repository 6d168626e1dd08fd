/*
 * Tests the week table of blocks on a bare panel, without the availability screen around it. SetUp
 * registers callbacks, loads the panel and stores overlapping blocks and a lesson for tutor T1;
 * open then builds the table over that panel for a given week. Driven clicks and keys reach the
 * table through the callbacks and gTable, so open must come before them. The checks compare cell
 * colours, the working copy and the stored project.
 */
#include <gtest/gtest.h>

#include <memory>

#include "editorfixture.h"
#include "editors/blockweektable.h"
#include "model/model.h"
#include "model/settings.h"
#include "model/weektable.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"

using namespace vt::test;
namespace ui = vt::ui;

namespace {

// The callbacks capture nothing and find the table here. It is null until open has built a table,
// and events that arrive before that are ignored.
BlockWeekTable* gTable = nullptr;

class BlockTableTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        f = buildFaculty();
        // The callbacks are registered before the panel is loaded.
        ui::registerCallback("LtCallback", [](int, int control, int event, void*, int d1, int d2) {
            if (gTable) gTable->handleEvent(control, event, d1, d2);
            return 0;
        });
        ui::registerCallback("LtPanelCallback", [](int, int, int event, void*, int d1, int) {
            return event == ui::EV_KEY && gTable ? gTable->handleKey(d1) : 0;
        });
        ui::registerMenuCallback("LtMenuCallback", [](int, int, void*, int) {});
        panel = ui::loadPanel(0, "layer_test.ui");
        ASSERT_GT(panel, 0) << ui::lastErrorDetail();
        ui::setPanelSize(panel, 760, 900);
        ui::setCtrlSize(panel, "TABLE", 700, 700);
        ui::displayPanel(panel);
        // Tutor T1: a block Monday slots 0-3 in weeks 1-5, and one on Monday 2-5 later in the store.
        first = block(10, 1, 5, 0, 0, 4, 2);
        // Slots 2-3 belong to both Monday blocks, which lets the tests tell which block wins a
        // shared cell.
        second = block(11, 1, 5, 0, 2, 4, 3);
        block(12, 7, 9, 1, 0, 4, 1);  // not in week 3
        P().deletedReservationIds.push_back(40);
        // T1's lesson on Monday 3-6 in weeks 2-4.
        Schedule* s = getNewSchedule(P().scheduleArray);
        // Covers slots 3-6, of which 3-5 lie under blocks; only slot 6 shows the lesson itself.
        s->course_id = f.c1, s->turn_part_id = f.c1tp, s->room_id = f.r1, s->day = 0, s->start = 3, s->duration = 4;
        s->fromWeek = 2, s->toWeek = 4;
    }
    void TearDown() override
    {
        // Cleared before the table is destroyed, so an event raised during the teardown cannot
        // reach a dead object.
        gTable = nullptr;
        table.reset();
        EditorTest::TearDown();
        ui::unregisterCallback("LtCallback");
        ui::unregisterCallback("LtPanelCallback");
        ui::unregisterCallback("LtMenuCallback");
    }
    int block(int id, int fromWeek, int toWeek, int day, int start, int duration, int type)
    {
        auto r = NewReservation();
        r->id = id, r->type = type, r->fromWeek = fromWeek, r->toWeek = toWeek, r->fromDay = r->toDay = day;
        r->start = start, r->duration = duration;
        AddToIntList(&r->tutors, f.t1);
        return InsertElement(&P().reservationMap, std::move(r))->id;
    }
    // Takes the options by value and fills in the tutor and the control names, so a test sets only
    // what it cares about, such as editBlock. gTable is set after the constructor is done, so no
    // event is passed to a half-built table.
    void open(BlockWeekTable::Options o, int week)
    {
        o.entity = BLOCK_TUTOR;
        o.id = f.t1;
        o.slider = "WEEKSLIDE", o.label = "MESSAGE", o.date = "NAME", o.left = "OK", o.right = "TOGGLE";
        table = std::make_unique<BlockWeekTable>(panel, o, week);
        gTable = table.get();
    }
    unsigned back(int day, int slot) { return ui::cellBackColor(panel, "TABLE", slot + 1, day + 1); }

    Faculty f;
    int panel = 0, first = 0, second = 0;
    std::unique_ptr<BlockWeekTable> table;
    ui::TestDriver drive;
};

}  // namespace

TEST_F(BlockTableTest, ShowsTheEntitysBlocksAndGreysItsLessonsBelowThem)
{
    open({}, 3);
    ASSERT_EQ(7, ui::columnCount(panel, "TABLE"));
    EXPECT_EQ(mapColorInv(2), back(0, 0));
    EXPECT_EQ(mapColorInv(3), back(0, 4));  // a block stays over the lesson
    // Slot 6 is past the last block slot, 5, but within the lesson's 3-6, so the grey shows.
    EXPECT_EQ(settings().colors.OccuColor, back(0, 6));
    // Week 8: the Tuesday block, no lesson.
    table->setWeek(8);
    EXPECT_EQ(mapColorInv(1), back(1, 0));
    // The lesson runs in weeks 2-4, so slot 6 loses its grey in week 8.
    EXPECT_NE(settings().colors.OccuColor, back(0, 6));
}

TEST_F(BlockTableTest, BlockUnderACellIsTheFirstOfTheStoreAndNewOnesGetFreshIds)
{
    open({}, 3);
    ASSERT_NE(nullptr, table->blockAt(0, 2, false));
    EXPECT_EQ(first, table->blockAt(0, 2, false)->id);   // both cover slot 2: the earlier one
    EXPECT_EQ(second, table->blockAt(0, 5, false)->id);
    EXPECT_EQ(nullptr, table->blockAt(1, 0, false));     // Tuesday's block is of weeks 7-9
    Reservation* made = table->blockAt(4, 29, true);
    ASSERT_NE(nullptr, made);
    // Id 0 marks a block that is not stored yet; a real id comes when it is added to the working
    // copy.
    EXPECT_EQ(0, made->id);
    EXPECT_EQ(29, made->start);
    EXPECT_EQ(2, made->duration);
    EXPECT_EQ(3, made->fromWeek);
    EXPECT_EQ((IntList{f.t1}), made->tutors);
    EXPECT_EQ(3, table->working()->count());  // not added by the lookup
}

TEST_F(BlockTableTest, DoubleClickEditsOnTheWorkingCopyAndOnlyOkWritesBack)
{
    int edits = 0;
    BlockWeekTable::Options o;
    // Changes the type even when it goes on to cancel, so the test also shows that a cancelled new
    // block is dropped with its changes.
    o.editBlock = [&](Reservation* r, Map<Reservation>*) {
        ++edits;
        r->type = 4;
        // Here 0 accepts the edit and 1 cancels it, the reverse of the result of EditAvailability.
        return edits == 1 ? 1 : 0;  // the first edit is cancelled
    };
    open(o, 3);
    ASSERT_TRUE(drive.doubleClickCell(panel, "TABLE", 11, 3));  // Wednesday slot 10: empty
    EXPECT_EQ(3, table->working()->count());
    ASSERT_TRUE(drive.doubleClickCell(panel, "TABLE", 11, 3));
    ASSERT_EQ(4, table->working()->count());
    Reservation* added = table->blockAt(2, 10, false);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(41, added->id);  // above the store's ids and the deleted 40
    EXPECT_EQ(mapColorInv(4), back(2, 10));
    // The model is untouched until OK.
    EXPECT_EQ(3, P().reservationMap.count());
    table->writeBack();
    EXPECT_EQ(4, P().reservationMap.count());
    ASSERT_NE(nullptr, GetReservationById(&P().reservationMap, 41));
    EXPECT_EQ(4, GetReservationById(&P().reservationMap, 41)->type);
}

TEST_F(BlockTableTest, WeekKeysStopAtTheYearsEnds)
{
    open({}, 52);
    // The keys go to control 0 and not to the table, and reach handleKey through the panel
    // callback.
    drive.key(panel, 0, ui::KEY_RIGHT);
    EXPECT_EQ(52, table->week());
    drive.key(panel, 0, ui::KEY_LEFT);
    EXPECT_EQ(51, table->week());
    table->setWeek(1);
    drive.key(panel, 0, ui::KEY_LEFT);
    EXPECT_EQ(1, table->week());
}
