// The room chooser and the room editor, driven offscreen as the user drives
// them: a room with its properties, seats, city and building, values that
// survive the screen's refreshes, the chooser's delete, sort, moves and
// exam-hall filter, the checks and the store limit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recordscreenstest.h"
#include "editors/roomscreens.h"
#include "editors/tutorscreens.h"
#include "model/blocked_years.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/properties.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/projectfile.h"

using namespace vt::test;
namespace ui = vt::ui;

namespace {

// Fixture for the room chooser and editor: two room properties, two cities and three buildings on
// top of what the base fixture prepares. Two buildings are in Maribor and one in Celje, so a
// change of city has a visible effect on the building list.
class RoomScreens : public RecordScreensTest {
protected:
    void SetUp() override
    {
        RecordScreensTest::SetUp();
        // A number set here, so that the seats shown for a new room can be traced to the setting.
        settings().defaultSeats = 25;
        projector = addProperty(&P().roomPropertyList, "Projector", "", "");
        board = addProperty(&P().roomPropertyList, "Board", "", "");
        maribor = InsertElement(&P().cityMap, NewCity(1, "Maribor"))->id;
        celje = InsertElement(&P().cityMap, NewCity(2, "Celje"))->id;
        // North is inserted before Annex on purpose: the building list must come out by name, and
        // insertion order would give the opposite.
        north = InsertElement(&P().buildingMap, NewBuilding(1, maribor, "North"))->id;
        annex = InsertElement(&P().buildingMap, NewBuilding(2, maribor, "Annex"))->id;
        centre = InsertElement(&P().buildingMap, NewBuilding(3, celje, "Centre"))->id;
    }
    // Runs the base fixture's helper with the room chooser's own panel and entry function, so that
    // the tests give just the body to be run while the chooser is open.
    void withChooser(const std::function<void(int panel)>& body)
    {
        RecordScreensTest::withChooser("izberi_prostor.ui", SelectRoom, body);
    }
    // The values behind the list's labels, in the order shown: ids of rooms or buildings, with 0
    // for the "(none)" row of buildings.
    static std::vector<int> values(int panel, const char* list)
    {
        std::vector<int> out;
        for (int i = 0; i < ui::itemCount(panel, list); ++i) out.push_back(ui::itemValue(panel, list, i));
        return out;
    }

    // Ids of the records made in SetUp; the tests use them in place of fixed numbers.
    int projector = 0, board = 0, maribor = 0, celje = 0, north = 0, annex = 0, centre = 0;
};

}  // namespace

TEST_F(RoomScreens, ANewRoomIsStoredWithItsPropertiesSeatsStrictCityBuildingAndBlocks)
{
    withChooser([&](int c) {
        // Registered before ADD is clicked further down: the editor runs its own loop inside that
        // click, so nothing after the click could reach the open screen.
        whenLoaded(drive, "prostor.ui", [&](int p) {
            EXPECT_TRUE(ui::isVisible(p, "ADD_NEXT"));
            EXPECT_EQ(25, ui::intValue(p, "SEATS"));  // the project's default
            EXPECT_EQ(1, ui::intValue(p, "SHOW_ON_WEB"));
            EXPECT_EQ((std::vector<std::string>{"Projector", "Board"}), labels(p, "PROPERTIES"));
            // No city is chosen yet, so there is no building to offer.
            EXPECT_EQ((std::vector<std::string>{"(none)"}), labels(p, "BUILDING"));
            ASSERT_TRUE(drive.typeText(p, "NAME", "P-101"));
            ASSERT_TRUE(drive.typeText(p, "NAME_TRANSLATION", "Hall 101"));
            ASSERT_TRUE(drive.replaceText(p, "SEATS", "48\n"));
            ASSERT_TRUE(drive.replaceText(p, "PRIORITY", "2\n"));
            // Checked in reverse, Board before Projector. The stored list is still expected as
            // Projector, Board, which shows that it follows the list and not the order of the
            // clicks.
            ASSERT_TRUE(drive.toggleItemCheck(p, "PROPERTIES", 1));
            ASSERT_TRUE(drive.toggleItemCheck(p, "PROPERTIES", 0));
            ASSERT_TRUE(choose(p, "CITY", maribor));
            // Only the city's buildings, by name, after "(none)".
            EXPECT_EQ((std::vector<std::string>{"(none)", "Annex", "North"}), labels(p, "BUILDING"));
            // The refilled building list begins at "(none)"; a new city chooses no building by
            // itself.
            EXPECT_EQ(0, ui::intValue(p, "BUILDING"));
            ASSERT_TRUE(choose(p, "BUILDING", north));
            ASSERT_TRUE(drive.click(p, "STRICT"));
            ASSERT_TRUE(drive.click(p, "FINAL_EXAM"));
            ASSERT_TRUE(drive.replaceText(p, "SEATS_X", "8\n"));
            ASSERT_TRUE(drive.replaceText(p, "SEATS_Y", "6\n"));
            ASSERT_TRUE(drive.click(p, "SHOW_ON_WEB"));
            ASSERT_TRUE(drive.click(p, "MEETING_ROOM"));
            ASSERT_TRUE(drive.click(p, "CONFERENCE_HALL"));
            ASSERT_TRUE(drive.click(p, "ROLE_O"));
            // A block before the room is stored: the block editor offers the new room.
            whenLoaded(drive, "reservation.ui", [&](int r) {
                ASSERT_EQ(1, ui::itemCount(r, "SEL_ROOMS"));
                EXPECT_EQ("P-101", ui::itemLabel(r, "SEL_ROOMS", 0));
                drive.click(r, "CONFIRM");
            });
            // Rows are counted from 1 and slots from 0, so row 9 gives the block start 8, as
            // checked at the end.
            ASSERT_TRUE(drive.doubleClickCell(p, "TABLE", 9, 1));
            ASSERT_TRUE(drive.click(p, "CONFIRM"));
        });
        ASSERT_TRUE(drive.click(c, "ADD"));
        // The faculty has two rooms, so the new one gets id 3, becomes the chosen one and brings
        // the ring to three.
        EXPECT_EQ(3, ui::intValue(c, "RING"));
        EXPECT_EQ(3, ui::itemCount(c, "RING"));
    });
    const Room* r = getRoomById(3);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ("P-101", r->name);
    EXPECT_EQ("Hall 101", r->name_translation);
    EXPECT_EQ(48, r->num_of_seats);
    EXPECT_EQ(2, r->priority);
    EXPECT_EQ((IntList{projector, board}), r->room_properties);  // in the list's order
    EXPECT_EQ(maribor, r->city_id);
    EXPECT_EQ(north, r->building_id);
    EXPECT_EQ(1, r->strict);
    EXPECT_EQ(1, r->final_exam);
    EXPECT_EQ(8, r->seats_columns);
    EXPECT_EQ(6, r->seats_rows);
    // The box was on for a new room and was clicked once, so this proves that a cleared box is
    // stored too.
    EXPECT_EQ(0, r->show_on_web);
    EXPECT_EQ(1, r->meeting_room);
    EXPECT_EQ(1, r->conference_hall);
    // One character for each role, in a fixed place: ROLE_O sets the third. The next test sets the
    // second with ROLE_A and gets "010".
    EXPECT_EQ("001", r->reservation_roles);
    ASSERT_EQ(1, P().reservationMap.count());
    const Reservation* block = *P().reservationMap.begin();
    // The block was made before the room was stored, yet it refers to the room by its final id.
    EXPECT_EQ((IntList{3}), block->rooms);
    EXPECT_EQ(3, block->fromWeek);
    EXPECT_EQ(8, block->start);
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_EQ(std::vector<int>{3}, listed);
    EXPECT_TRUE(popups.shown.empty());
}

TEST_F(RoomScreens, ValuesTheUserChangedSurviveAWeekChangeANewCityAndStrictUse)
{
    Room* r1 = getRoomById(f.r1);
    // The room starts with a building and one checked property, so that the test can see both
    // being shown, changed and dropped.
    r1->city_id = maribor, r1->building_id = annex;
    AddToIntList(&r1->room_properties, board);
    // The whole project is compared as bytes, so a change in any saved field would be noticed, not
    // just in the name and property touched below.
    const std::string before = projectBytes();
    // Three ways to leave without saving: the button, Esc and the close box. Each comes after a
    // real change and must return 0 and leave the project as it was.
    for (int way = 0; way < 3; ++way) {
        whenLoaded(drive, "prostor.ui", [&](int p) {
            EXPECT_FALSE(ui::isVisible(p, "ADD_NEXT"));
            drive.replaceText(p, "NAME", "X");
            drive.toggleItemCheck(p, "PROPERTIES", 0);
            if (way == 0) drive.click(p, "QUIT");
            else if (way == 1) drive.key(p, "NAME", ui::KEY_ESC);
            else drive.closeBox(p);
        });
        EXPECT_EQ(0, EditRoom(f.r1)) << way;
        EXPECT_EQ(before, projectBytes()) << way;
    }
    whenLoaded(drive, "prostor.ui", [&](int p) {
        EXPECT_EQ(annex, ui::intValue(p, "BUILDING"));
        // Board is the second property and was given to the room above, so its row opens checked.
        EXPECT_TRUE(ui::isItemChecked(p, "PROPERTIES", 1));
        ASSERT_TRUE(drive.typeText(p, "NAME_TRANSLATION", "Big hall"));
        ASSERT_TRUE(drive.replaceText(p, "SEATS_X", "9\n"));
        ASSERT_TRUE(drive.replaceText(p, "PRIORITY", "-3\n"));
        ASSERT_TRUE(drive.click(p, "FINAL_EXAM"));
        ASSERT_TRUE(drive.click(p, "ROLE_A"));
        // Row 0 goes from unchecked to checked and row 1 from checked to unchecked, so a refresh
        // that reloaded the stored room would be seen in both directions.
        ASSERT_TRUE(drive.toggleItemCheck(p, "PROPERTIES", 0));
        ASSERT_TRUE(drive.toggleItemCheck(p, "PROPERTIES", 1));
        // The slider is set to week 10 and the right arrow further down moves it one on, hence 11.
        // Both redraw the screen while there are unsaved values on it.
        ASSERT_TRUE(drive.dragSlider(p, "WEEKSLIDE", 10));
        ASSERT_TRUE(choose(p, "CITY", celje));
        // Annex is in Maribor, so it can't stay chosen once the city is Celje. That is why the
        // room is stored with building 0.
        EXPECT_EQ((std::vector<int>{0, centre}), values(p, "BUILDING"));
        ASSERT_TRUE(drive.click(p, "STRICT"));
        ASSERT_TRUE(drive.key(p, 0, ui::KEY_RIGHT));
        // Every refresh showed the user's values again.
        EXPECT_EQ(11, ui::intValue(p, "WEEKSLIDE"));
        EXPECT_EQ("Big hall", ui::text(p, "NAME_TRANSLATION"));
        EXPECT_EQ(9, ui::intValue(p, "SEATS_X"));
        EXPECT_EQ(-3, ui::intValue(p, "PRIORITY"));
        EXPECT_EQ(1, ui::intValue(p, "FINAL_EXAM"));
        EXPECT_EQ(1, ui::intValue(p, "STRICT"));
        EXPECT_TRUE(ui::isItemChecked(p, "PROPERTIES", 0));
        EXPECT_FALSE(ui::isItemChecked(p, "PROPERTIES", 1));
        ASSERT_TRUE(drive.click(p, "CONFIRM"));
    });
    // The screen's steps above run inside this call; 1 means that the room was stored.
    EXPECT_EQ(1, EditRoom(f.r1));
    const Room* r = getRoomById(f.r1);
    EXPECT_EQ("Big hall", r->name_translation);
    EXPECT_EQ(9, r->seats_columns);
    EXPECT_EQ(-3, r->priority);
    EXPECT_EQ(1, r->final_exam);
    EXPECT_EQ(1, r->strict);
    EXPECT_EQ("010", r->reservation_roles);
    EXPECT_EQ(celje, r->city_id);
    EXPECT_EQ(0, r->building_id);
    EXPECT_EQ((IntList{projector}), r->room_properties);
    // Seats and name were not touched in this round. The name "X" typed in the abandoned rounds
    // has left no trace.
    EXPECT_EQ(40, r->num_of_seats);
    EXPECT_EQ("R1", r->name);
}

TEST_F(RoomScreens, TheChooserSortsMovesDeletesAndShowsOnlyExamHalls)
{
    // Mixed case shows that the sort ignores it: by character codes the capitals would come first,
    // A, R1, R2, b, c.
    for (const char* name : {"b", "A", "c"}) addRoom(P().roomArray)->name = name;
    auto names = [] {
        std::vector<std::string> out;
        for (const Room& r : P().roomArray) out.push_back(r.name);
        return out;
    };
    // R1 holds a lesson, a tutor's default room, a turn's preferred room and a block.
    Schedule* s = getNewSchedule(P().scheduleArray);
    // One reference of each kind is set up, so the deletion below has to clear them all or the
    // check for dangling references fails.
    s->course_id = f.c1, s->turn_part_id = f.c1tp, s->room_id = f.r1, s->fromWeek = 1, s->toWeek = 5;
    getTutorById(f.t1)->default_room = f.r1;
    getTurnById(f.c1Turn)->room_id = f.r1;
    auto block = NewReservation();
    block->id = 7, block->type = 1, block->fromWeek = 1, block->toWeek = 1, block->duration = 2;
    AddToIntList(&block->rooms, f.r1);
    // The block also holds R2, so deleting R1 must take one room out of the block and not the
    // block itself.
    AddToIntList(&block->rooms, f.r2);
    InsertElement(&P().reservationMap, std::move(block));
    withChooser([&](int c) {
        ASSERT_TRUE(drive.click(c, "SORT"));
        EXPECT_EQ((std::vector<std::string>{"A", "b", "c", "R1", "R2"}), names());
        // UP and DOWN move the chosen room, so R1 is chosen first. UP swaps it with c; two DOWNs
        // then take it past c and R2 to the end.
        ASSERT_TRUE(choose(c, "RING", f.r1));
        ASSERT_TRUE(drive.click(c, "UP"));
        EXPECT_EQ((std::vector<std::string>{"A", "b", "R1", "c", "R2"}), names());
        EXPECT_EQ(f.r1, ui::intValue(c, "RING"));
        ASSERT_TRUE(drive.click(c, "DOWN"));
        ASSERT_TRUE(drive.click(c, "DOWN"));
        EXPECT_EQ((std::vector<std::string>{"A", "b", "c", "R2", "R1"}), names());
        // Delete: a "no" keeps the room; a "yes" takes it and its lessons.
        popups.answers = {false};
        // Only one answer is queued and this click uses it. The second DELETE runs without a
        // queued answer and goes through as confirmed.
        ASSERT_TRUE(drive.click(c, "DELETE"));
        EXPECT_NE(nullptr, getRoomById(f.r1));
        ASSERT_TRUE(drive.click(c, "DELETE"));
        EXPECT_TRUE(popups.sawText(ERO_DELETE_TEXT));
        EXPECT_EQ(nullptr, getRoomById(f.r1));
        // The deleted room was the last in the list, so the choice falls back to the one before
        // it.
        EXPECT_EQ(f.r2, ui::intValue(c, "RING"));
        // No exam hall yet: the filter empties the list and leaves itself to be cleared.
        ASSERT_TRUE(drive.click(c, "EXAM_HALLS"));
        EXPECT_EQ(0, ui::itemCount(c, "RING"));
        for (const char* b : {"EDIT", "DELETE"}) EXPECT_TRUE(ui::isDimmed(c, b)) << b;
        EXPECT_FALSE(ui::isDimmed(c, "EXAM_HALLS"));
        EXPECT_FALSE(ui::isDimmed(c, "ADD"));
        ASSERT_TRUE(drive.click(c, "EXAM_HALLS"));
        // Five rooms less the deleted R1.
        EXPECT_EQ(4, ui::itemCount(c, "RING"));
        // Set in the model and not on a screen; the next click on the filter picks it up when it
        // builds the list again.
        getRoomById(f.r2)->final_exam = 1;
        ASSERT_TRUE(drive.click(c, "EXAM_HALLS"));
        EXPECT_EQ((std::vector<int>{f.r2}), values(c, "RING"));
        ASSERT_TRUE(drive.click(c, "EXAM_HALLS"));
    });
    EXPECT_EQ(0, P().scheduleArray.size());
    // A single reference becomes 0, "no room", whereas the lessons held in the room are deleted
    // with it.
    EXPECT_EQ(0, getTutorById(f.t1)->default_room);
    EXPECT_EQ(0, getTurnById(f.c1Turn)->room_id);
    EXPECT_EQ((IntList{f.r2}), GetReservationById(&P().reservationMap, 7)->rooms);
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(RoomScreens, RoomsWithLessonsOfABlockedYearCannotBeEditedOrDeleted)
{
    Schedule* s = getNewSchedule(P().scheduleArray);
    s->course_id = f.c1, s->turn_part_id = f.c1tp, s->room_id = f.r1, s->fromWeek = 1, s->toWeek = 5;
    // The lesson of C1 belongs to year 1, and through it the room R1 is locked as well.
    blockedYears() = IntList{1};
    withChooser([&](int c) {
        ASSERT_TRUE(choose(c, "RING", f.r1));
        ASSERT_TRUE(drive.click(c, "EDIT"));
        ASSERT_TRUE(drive.click(c, "DELETE"));
        // The same refusal twice and nothing else: DELETE doesn't even ask for a confirmation.
        EXPECT_EQ((std::vector<std::string>{"Message|" + MAIN_INSUFFICIENT_RIGHTS, "Message|" + MAIN_INSUFFICIENT_RIGHTS}),
                  popups.shown);
        EXPECT_NE(nullptr, getRoomById(f.r1));
    });
    // The refusal must leave no editor panel loaded behind the chooser.
    for (int p : ui::panels()) EXPECT_NE("prostor.ui", ui::panelResource(p));
    // The direct call tells the refusal from the other results: -1 refused, 0 left without saving,
    // 1 stored.
    EXPECT_EQ(-1, EditRoom(f.r1));
    // The last room deleted dims the commands that need one.
    blockedYears() = IntList();
    withChooser([&](int c) {
        // This works only after the block on year 1 is lifted, since R1 still holds its lesson.
        // Each click deletes the chosen room and the next one becomes chosen, so two clicks empty
        // the faculty's two rooms.
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(drive.click(c, "DELETE"));
        EXPECT_TRUE(P().roomArray.empty());
        // EXAM_HALLS is dimmed here, unlike under an active filter with no hits, where it has to
        // stay usable so the user can clear it.
        for (const char* b : {"EDIT", "DELETE", "EXAM_HALLS"}) EXPECT_TRUE(ui::isDimmed(c, b)) << b;
        EXPECT_FALSE(ui::isDimmed(c, "ADD"));
    });
}

TEST_F(RoomScreens, AnEmptyNameAndAFullStoreAreRefused)
{
    while (P().roomArray.size() < static_cast<size_t>(MAX_ROOMS - 1)) addRoom(P().roomArray);
    whenLoaded(drive, "prostor.ui", [&](int p) {
        // A name of blanks counts as empty.
        ASSERT_TRUE(drive.typeText(p, "NAME", "  "));
        ASSERT_TRUE(drive.click(p, "CONFIRM"));
        EXPECT_EQ((std::vector<std::string>{"Error|" + ERO_NO_NAME}), popups.shown);
        // The screen stayed open after the refusal, so the name can be corrected and confirmed in
        // the same loop.
        ASSERT_TRUE(drive.replaceText(p, "NAME", "Last"));
        // OK and next stores the 256th room; no room can follow it.
        ASSERT_TRUE(drive.click(p, "ADD_NEXT"));
    });
    // The call gives the id of the stored room although the step to a further room failed.
    EXPECT_GT(AddNewRoom(), 0);
    EXPECT_EQ(static_cast<size_t>(MAX_ROOMS), P().roomArray.size());
    EXPECT_NE(nullptr, findRoomByName("Last"));
    EXPECT_TRUE(popups.sawText(fmtMsg(ERO_STORE_FULL, MAX_ROOMS)));
    // Emptied, so that the exact list compared below holds the chooser's message alone.
    popups.shown.clear();
    withChooser([&](int c) {
        ASSERT_TRUE(drive.click(c, "ADD"));
        EXPECT_EQ((std::vector<std::string>{"Error|" + fmtMsg(ERO_STORE_FULL, MAX_ROOMS)}), popups.shown);
    });
    // The chooser finds the store full without leaving an editor panel open.
    for (int p : ui::panels()) EXPECT_NE("prostor.ui", ui::panelResource(p));
}
