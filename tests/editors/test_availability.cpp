// A tutor's availability table on its screen, driven offscreen: blocks added,
// edited and removed on the working copy, written back only on OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/dbsettings.h"
#include "editorfixture.h"
#include "editors/availability.h"
#include "model/blocked_years.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/weektable.h"
#include "platform/db.h"
#include "platform/sys.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/projectfile.h"
#include "support/testsupport.h"

using namespace vt::test;
namespace ui = vt::ui;

namespace {

// Opens the availability screen on a faculty with three stored blocks. The screen edits a working
// copy, so the tests look at two places: working(panel) while the screen is open, and
// P().reservationMap before and after OK. EditAvailability returns 1 for OK, 0 when the screen is
// left without it, and -1 when it does not open.
class AvailabilityTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        f = buildFaculty();
        editorWeekHook() = [] { return 3; };
        // T1: Monday slots 0-3 and Tuesday 4-5 in weeks 1-5; T2 one block; id 40 deleted before.
        monday = addBlock(10, f.t1, 0, 0, 4);
        tuesday = addBlock(11, f.t1, 1, 4, 2);
        addBlock(12, f.t2, 0, 0, 4);
        P().deletedReservationIds = {40};
    }
    // The week hook, the blocked years and the database settings outlive a single test, so each is
    // put back here; one test writes a dbsettings.ini of its own.
    void TearDown() override
    {
        editorWeekHook() = {};
        blockedYears() = IntList();
        InitDBSettings();
        EditorTest::TearDown();
    }
    // Stores a block of type 1 on a single day in weeks 1-5, which include the shown week 3. The
    // last slot is start + duration - 1, so start 4 with duration 2 covers slots 4-5. The id is
    // read from the stored record, because r is empty after the move.
    static int addBlock(int id, int tutor, int day, int start, int duration)
    {
        auto r = NewReservation();
        r->id = id, r->type = 1, r->fromWeek = 1, r->toWeek = 5, r->fromDay = r->toDay = day;
        r->start = start, r->duration = duration;
        AddToIntList(&r->tutors, tutor);
        return InsertElement(&P().reservationMap, std::move(r))->id;
    }
    // Comparing the whole file content covers every saved field at once. The bytes carry a time
    // stamp, so two results can be compared only under a FixedClock.
    static std::string projectBytes() { return ProjectToXmlBytes(P(), ProjectFileHeader::current()); }
    // Returns false when the ring has no item of this value, so an ASSERT_TRUE around the call
    // reports a missing choice.
    bool choose(int panel, const char* ring, int value)
    {
        const int i = ui::indexOfValue(panel, ring, value);
        return i >= 0 && drive.chooseItem(panel, ring, i);
    }
    // Cell of (day, slot) in the table.
    static int row(int slot) { return slot + 1; }
    // Days and slots count from 0, table cells from 1: Wednesday (day 2), slot 8 is row 9, column
    // 3.
    static int col(int day) { return day + 1; }
    // The table's working copy while the screen is open.
    static Map<Reservation>* working(int panel)
    {
        // Null when the panel belongs to another kind of session or its table is not there, so
        // callers check the result before they read through it.
        auto* host = dynamic_cast<AvailabilityHost*>(EditorSession::ofPanel(panel));
        return host && host->blockTable() ? host->blockTable()->working() : nullptr;
    }
    // Adds a block on Wednesday slots 8-10, edits the Monday block's type,
    // removes the Tuesday block: all on the open screen.
    void addEditRemove(int p)
    {
        // The handler has to be set before the double click, since the block editor opens and
        // closes inside that click.
        whenLoaded(drive, "reservation.ui", [&](int r) {
            // A new block starts at the clicked slot with two slots, 8 and 9. END is the last slot
            // covered, so choosing 10 gives the duration 10 - 8 + 1 = 3.
            EXPECT_EQ(8, ui::intValue(r, "BEGIN"));
            EXPECT_EQ(9, ui::intValue(r, "END"));
            ASSERT_TRUE(choose(r, "END", 10));
            ASSERT_TRUE(drive.click(r, "CONFIRM"));
        });
        ASSERT_TRUE(drive.doubleClickCell(p, "TABLE", row(8), col(2)));
        whenLoaded(drive, "reservation.ui", [&](int r) {
            EXPECT_EQ(1, ui::intValue(r, "BLOCKTYPE"));
            ASSERT_TRUE(choose(r, "BLOCKTYPE", 3));
            ASSERT_TRUE(drive.click(r, "CONFIRM"));
        });
        // Slot 1 lies inside the Monday block (slots 0-3), so the double click edits that block
        // instead of adding one.
        ASSERT_TRUE(drive.doubleClickCell(p, "TABLE", row(1), col(0)));
        // The menu's answer is queued before the right click that brings the menu up.
        drive.answerMenu("RES_DELETE");
        ASSERT_TRUE(drive.rightClickCell(p, "TABLE", row(5), col(1)));
    }

    Faculty f;
    int monday = 0, tuesday = 0;
    ui::TestDriver drive;
};

}  // namespace

// Follows one set of changes through both stages: first the working copy and the cell colours show
// them while the project stays as it was, then OK carries them over, including the id of the
// removed block.
TEST_F(AvailabilityTest, BlocksAddedEditedAndRemovedOnTheTableReachTheProjectOnOk)
{
    bool ran = false;
    // Only queues the checks; they run inside EditAvailability below. The flag ran proves that the
    // screen opened, since otherwise none of these checks would have been made.
    whenLoaded(drive, "razpolozljivost.ui", [&](int p) {
        ran = true;
        EXPECT_EQ(3, ui::intValue(p, "WEEKSLIDE"));
        EXPECT_NE(std::string::npos, ui::panelTitle(p).find("Kos Ana"));
        EXPECT_EQ(mapColorInv(1), ui::cellBackColor(p, "TABLE", row(0), col(0)));
        EXPECT_NE(mapColorInv(1), ui::cellBackColor(p, "TABLE", row(0), col(2)));
        addEditRemove(p);
        Map<Reservation>* w = working(p);
        ASSERT_NE(nullptr, w);
        // The new block took an id above every id used: the store's and the deleted 40.
        const Reservation* added = GetReservationById(w, 41);
        ASSERT_NE(nullptr, added);
        EXPECT_EQ(8, added->start);
        EXPECT_EQ(3, added->duration);
        // A new block begins in the week on display, here 3.
        EXPECT_EQ(3, added->fromWeek);
        EXPECT_EQ(2, added->fromDay);
        EXPECT_EQ((IntList{f.t1}), added->tutors);
        // Slot 10 is the last of the three slots 8-10, so its colour shows that the longer
        // duration was drawn.
        EXPECT_EQ(mapColorInv(1), ui::cellBackColor(p, "TABLE", row(10), col(2)));
        EXPECT_EQ(mapColorInv(3), ui::cellBackColor(p, "TABLE", row(0), col(0)));
        EXPECT_EQ(nullptr, GetReservationById(w, tuesday));
        EXPECT_NE(mapColorInv(1), ui::cellBackColor(p, "TABLE", row(5), col(1)));
        // Nothing has reached the project yet.
        EXPECT_EQ(3, P().reservationMap.count());
        EXPECT_EQ(1, GetReservationById(&P().reservationMap, monday)->type);
        EXPECT_EQ((std::vector<int>{40}), P().deletedReservationIds);
        EXPECT_FALSE(IsProjectChanged());
        ASSERT_TRUE(drive.click(p, "CONFIRM"));
    });
    EXPECT_EQ(1, EditAvailability(BLOCK_TUTOR, f.t1));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(IsProjectChanged());
    ASSERT_NE(nullptr, GetReservationById(&P().reservationMap, 41));
    EXPECT_EQ(3, GetReservationById(&P().reservationMap, monday)->type);
    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, tuesday));
    EXPECT_NE(nullptr, GetReservationById(&P().reservationMap, 12));  // T2's block untouched
    // The removed id joins the deleted ones only now, after OK; inside the screen the list still
    // held just 40.
    EXPECT_EQ((std::vector<int>{40, tuesday}), P().deletedReservationIds);
    EXPECT_TRUE(popups.shown.empty());
}

// Makes the same changes three times and leaves by QUIT, by Esc and by the close box. Each round
// starts from the stored project again, so a change that leaked out of one round would show in the
// bytes compared after it.
TEST_F(AvailabilityTest, CancelEscAndTheCloseBoxLeaveTheProjectAsItWas)
{
    vt::test::FixedClock clock;  // the project's bytes are compared across the screen's runs
    const std::string before = projectBytes();
    for (int way = 0; way < 3; ++way) {
        whenLoaded(drive, "razpolozljivost.ui", [&](int p) {
            addEditRemove(p);
            ASSERT_NE(nullptr, working(p));
            // Three stored blocks, one added and one removed make 3 again.
            EXPECT_EQ(3, working(p)->count());
            if (way == 0) drive.click(p, "QUIT");
            else if (way == 1) drive.key(p, "TABLE", ui::KEY_ESC);
            else drive.closeBox(p);
        });
        EXPECT_EQ(0, EditAvailability(BLOCK_TUTOR, f.t1)) << way;
        EXPECT_EQ(before, projectBytes()) << way;
        EXPECT_EQ((std::vector<int>{40}), P().deletedReservationIds) << way;
        EXPECT_FALSE(IsProjectChanged()) << way;
    }
    // None of the three ways may leave the screen's panel loaded.
    for (int p : ui::panels()) EXPECT_NE("razpolozljivost.ui", ui::panelResource(p));
}

// New ids must pass the largest of three sources: the project's blocks (12), the deleted ids (40)
// and the database table (500). The first new block is therefore 501, and its number is not given
// out again after it is deleted.
TEST_F(AvailabilityTest, ANewBlocksIdStaysAboveTheDatabasesLargestAndADeletedLargestOne)
{
    TempDir dir;
    const std::string cs = "Driver=SQLite3;Database=" + dir.file("web.db");
    {
        // The inner block ends the connection's life before the screen reads the same database
        // file.
        vt::db::Connection db;
        ASSERT_EQ(0, db.open(cs)) << db.errorMessage();
        ASSERT_EQ(0, db.execute("create table TBReservation (Reservation_Id int, Note varchar(20))"));
        ASSERT_EQ(0, db.execute("insert into TBReservation values (500, 'web')"));
    }
    // Has to be written before EditAvailability runs, as this is how the screen finds the
    // database.
    writeFile(data.file("dbsettings.ini"), "[connection]\nexport_db_conn_str=" + cs + "\n");
    whenLoaded(drive, "razpolozljivost.ui", [&](int p) {
        whenLoaded(drive, "reservation.ui", [&](int r) { drive.click(r, "CONFIRM"); });
        ASSERT_TRUE(drive.doubleClickCell(p, "TABLE", row(20), col(4)));
        EXPECT_NE(nullptr, GetReservationById(working(p), 501));
        // Deleting the largest and adding again does not take its id back.
        drive.answerMenu("RES_DELETE");
        ASSERT_TRUE(drive.rightClickCell(p, "TABLE", row(20), col(4)));
        whenLoaded(drive, "reservation.ui", [&](int r) { drive.click(r, "CONFIRM"); });
        ASSERT_TRUE(drive.doubleClickCell(p, "TABLE", row(20), col(4)));
        EXPECT_EQ(nullptr, GetReservationById(working(p), 501));
        // With 501 deleted, the largest id left is 500 again, yet the next block gets 502.
        EXPECT_NE(nullptr, GetReservationById(working(p), 502));
        drive.click(p, "CONFIRM");
    });
    EXPECT_EQ(1, EditAvailability(BLOCK_TUTOR, f.t1));
    EXPECT_NE(nullptr, GetReservationById(&P().reservationMap, 502));
    // 501 never was in the project: the database is not asked to delete it.
    EXPECT_EQ((std::vector<int>{40}), P().deletedReservationIds);
}

// Goes through the block menu on one open screen, so the ids and counts build on each other: 41
// for the confirmed block, 42 for the part split off by the week's deletion.
TEST_F(AvailabilityTest, TheBlockMenuAddsOnlyOnAnEmptyCellAndEditsCutsOnlyAStoredBlock)
{
    whenLoaded(drive, "razpolozljivost.ui", [&](int p) {
        drive.answerMenu("");
        ASSERT_TRUE(drive.rightClickCell(p, "TABLE", row(12), col(3)));
        ASSERT_EQ(1u, drive.menusShown().size());
        EXPECT_EQ(3, working(p)->count());
        // The dimmed commands do nothing: Edit on an empty cell, Add on a block.
        bool opened = false;
        // Stays queued while the two dimmed commands open no editor, and is used up by the first
        // Add that does open one.
        whenLoaded(drive, "reservation.ui", [&](int r) {
            opened = true;
            drive.click(r, "CANCEL");
        });
        drive.answerMenu("RES_EDIT");
        ASSERT_TRUE(drive.rightClickCell(p, "TABLE", row(12), col(3)));
        drive.answerMenu("RES_ADD");
        ASSERT_TRUE(drive.rightClickCell(p, "TABLE", row(0), col(0)));
        EXPECT_FALSE(opened);
        // Add on the empty cell, cancelled in the editor: nothing is kept.
        drive.answerMenu("RES_ADD");
        ASSERT_TRUE(drive.rightClickCell(p, "TABLE", row(12), col(3)));
        EXPECT_TRUE(opened);
        EXPECT_EQ(3, working(p)->count());
        // Add confirmed: stored under a new id.
        whenLoaded(drive, "reservation.ui", [&](int r) { drive.click(r, "CONFIRM"); });
        drive.answerMenu("RES_ADD");
        ASSERT_TRUE(drive.rightClickCell(p, "TABLE", row(12), col(3)));
        EXPECT_EQ(4, working(p)->count());
        // The cancelled Add used up no id, so this block gets 41, the first above the deleted 40.
        EXPECT_NE(nullptr, GetReservationById(working(p), 41));
        // Delete this week cuts week 3 out of the Monday block's weeks 1-5.
        drive.answerMenu("RES_DELETE_WEEK");
        ASSERT_TRUE(drive.rightClickCell(p, "TABLE", row(0), col(0)));
        const Reservation* m = GetReservationById(working(p), monday);
        ASSERT_NE(nullptr, m);
        // The block keeps its id for the weeks before the cut, 1-2; weeks 4-5 go into a new block
        // with the next id, 42.
        EXPECT_EQ(2, m->toWeek);
        const Reservation* later = GetReservationById(working(p), 42);
        ASSERT_NE(nullptr, later);
        EXPECT_EQ(4, later->fromWeek);
        EXPECT_EQ(5, later->toWeek);
        EXPECT_NE(mapColorInv(1), ui::cellBackColor(p, "TABLE", row(0), col(0)));  // week 3 is free
        drive.click(p, "QUIT");
    });
    EXPECT_EQ(0, EditAvailability(BLOCK_TUTOR, f.t1));
    EXPECT_EQ(3, P().reservationMap.count());
    // The cut was made on the working copy only, so after QUIT the stored block still runs to week
    // 5.
    EXPECT_EQ(5, GetReservationById(&P().reservationMap, monday)->toWeek);
}

// A blocked year closes the screen to the tutors who teach in it: the call returns -1 with a
// message and no panel is loaded.
TEST_F(AvailabilityTest, ATutorOfABlockedYearsLessonsCannotBeChanged)
{
    // Without this lesson nothing would tie T1 to year 1; the turn part c1tp makes the lesson his.
    Schedule* s = getNewSchedule(P().scheduleArray);
    s->course_id = f.c1, s->turn_part_id = f.c1tp, s->room_id = f.r1, s->fromWeek = 1, s->toWeek = 5;
    blockedYears() = IntList{1};
    EXPECT_EQ(-1, EditAvailability(BLOCK_TUTOR, f.t1));
    EXPECT_TRUE(popups.sawText(MAIN_INSUFFICIENT_RIGHTS));
    for (int p : ui::panels()) EXPECT_NE("razpolozljivost.ui", ui::panelResource(p));
    // A tutor without such lessons can; an unknown one cannot.
    whenLoaded(drive, "razpolozljivost.ui", [&](int p) { drive.click(p, "QUIT"); });
    EXPECT_EQ(0, EditAvailability(BLOCK_TUTOR, f.t2));
    EXPECT_EQ(-1, EditAvailability(BLOCK_TUTOR, 999));
}
