// The preferred-room chooser on the room selector.
#include <gtest/gtest.h>

#include "editorfixture.h"
#include "editors/roomselector.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"

using namespace vt::test;
namespace ui = vt::ui;

namespace {

// Gives each test the sample faculty with its two rooms and a driver for the modal chooser.
class RoomSelectorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        f = buildFaculty();
    }
    Faculty f;
    ui::TestDriver drive;
};

}  // namespace

TEST_F(RoomSelectorTest, PreferredRoomOffersNoneAndEveryRoomPresetToTheCurrentOne)
{
    // The variable is both input and result: its value decides the row preset in the list, and a
    // confirmed choice is written back to it.
    int room = f.r2;
    whenLoaded(drive, "room_selector.ui", [&](int p) {
        // The faculty's two rooms and the "no room" row in front, whose value is 0.
        ASSERT_EQ(3, ui::itemCount(p, "LIST"));
        EXPECT_EQ(SRO_NO_ROOM, ui::itemLabel(p, "LIST", 0));
        EXPECT_EQ(0, ui::itemValue(p, "LIST", 0));
        EXPECT_EQ(f.r2, ui::itemValue(p, "LIST", ui::getIndex(p, "LIST")));
        ASSERT_TRUE(drive.chooseItem(p, "LIST", ui::indexOfValue(p, "LIST", f.r1)));
        ASSERT_TRUE(drive.click(p, "SELECT"));
    });
    // The steps registered above run inside this call. It returns 1 when a row was selected.
    EXPECT_EQ(1, selectPrefferedRoom(&room));
    EXPECT_EQ(f.r1, room);

    whenLoaded(drive, "room_selector.ui", [&](int p) {
        ASSERT_TRUE(drive.chooseItem(p, "LIST", 0));
        ASSERT_TRUE(drive.click(p, "SELECT"));
    });
    EXPECT_EQ(1, selectPrefferedRoom(&room));
    EXPECT_EQ(0, room);  // no preferred room

    // Close, Esc and the close box change nothing.
    room = f.r2;
    // A different row is chosen before each way out, so an unchanged variable proves that the
    // choice was dropped.
    for (int way = 0; way < 3; ++way) {
        whenLoaded(drive, "room_selector.ui", [&, way](int p) {
            drive.chooseItem(p, "LIST", 0);
            if (way == 0) drive.click(p, "CLOSE");
            else if (way == 1) drive.key(p, "LIST", ui::KEY_ESC);
            else drive.closeBox(p);
        });
        EXPECT_EQ(0, selectPrefferedRoom(&room)) << way;
        EXPECT_EQ(f.r2, room) << way;
    }
    EXPECT_FALSE(IsProjectChanged());
}
