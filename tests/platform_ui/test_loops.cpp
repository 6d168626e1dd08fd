/*
 * Runs modal and nested panel loops and checks which loop ends, when and with what result, and how
 * timers behave inside and outside them. A loop call blocks, so the actions of a test are handed
 * to drive.onLoop() or to a timer beforehand and run from within the loop. The number given to
 * quitPanelLoop() comes back from the blocked call, while a loop whose panel is hidden, closed or
 * discarded before a result is set returns LOOP_CANCELLED.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "fixture.h"
#include "model/services.h"

using namespace vt::ui;
using vt::ui::test::PanelTest;
using vt::ui::test::Seen;

// Adds a second panel for the nested loops. The driver is a member, so it exists before SetUp()
// loads that panel and until after TearDown().
class LoopTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        other = loadPanel(0, "layer_test.ui");
        ASSERT_GT(other, 0);
    }
    int other = 0;
    TestDriver drive;
};

TEST_F(LoopTest, HidingTheInnerPanelEndsOnlyItsOwnLoop)
{
    int inner = 0;
    drive.onLoop(panel, [&] { inner = runModal(other); });
    drive.onLoop(other, [&] {
        EXPECT_EQ(2, loopDepth());
        EXPECT_EQ(other, activePopup());
        hidePanel(other);  // as Esc on a screen does
    });
    // The outer loop goes on after the inner one ended; end it.
    drive.onLoop(panel, [] {});
    // Nothing else ends the outer loop, so without this timer runPanelLoop() would not return.
    QTimer::singleShot(50, [&] { quitPanelLoop(panel, 3); });
    int outer = runPanelLoop(panel);
    EXPECT_EQ(LOOP_CANCELLED, inner);
    EXPECT_EQ(3, outer);
    EXPECT_EQ(0, loopDepth());
    EXPECT_EQ(0, activePopup());
}

TEST_F(LoopTest, AnOuterLoopEndedFromInsideReturnsAfterTheInnerOne)
{
    std::vector<std::string> order;
    drive.onLoop(panel, [&] {
        int r = runModal(other);
        order.push_back("inner " + std::to_string(r));
    });
    drive.onLoop(other, [&] {
        // The call returns at once, but runPanelLoop() cannot return while the runModal() it led
        // to is still on the call stack.
        EXPECT_EQ(0, quitPanelLoop(panel, 5));  // the outer one: marked, still waits
        EXPECT_TRUE(panelLoopRunning(other));
        quitUserInterface(9);  // the innermost
    });
    int outer = runPanelLoop(panel);
    order.push_back("outer " + std::to_string(outer));
    EXPECT_EQ((std::vector<std::string>{"inner 9", "outer 5"}), order);
    EXPECT_EQ(UI_ERR_NO_LOOP, quitPanelLoop(panel, 1));
}

TEST_F(LoopTest, TheFirstResultOfALoopStands)
{
    drive.onLoop(other, [&] {
        quitPanelLoop(other, 1);  // confirm ...
        // Taking the popup away would cancel the loop, but the result 1 is already set.
        removePopup(0);           // ... then the panel goes away
    });
    EXPECT_EQ(1, runModal(other));
    EXPECT_FALSE(isPanelVisible(other));
}

TEST_F(LoopTest, EscAndTheCloseBoxCancelAModalScreenUnlessItsCallbackHandlesThem)
{
    drive.onLoop(other, [&] { drive.key(other, "NAME", KEY_ESC); });
    EXPECT_EQ(LOOP_CANCELLED, runModal(other));

    drive.onLoop(other, [&] { drive.closeBox(other); });
    EXPECT_EQ(LOOP_CANCELLED, runModal(other));

    // Esc on a control of a tab page cancels the screen that holds the tabs.
    setInt(other, "TABS", 1);
    drive.onLoop(other, [&] { drive.key(tabPagePanel(other, "TABS", 1), "PAGE_BUTTON", KEY_ESC); });
    EXPECT_EQ(LOOP_CANCELLED, runModal(other));

    // The screen's own handling wins: it swallows Esc and confirms.
    answer = [&](const Seen& s) {
        if (s.panel == other && s.event == EV_KEY && s.d1 == KEY_ESC) {
            quitPanelLoop(other, 42);
            // A 1 says that the key has been handled, so the cancel that otherwise follows Esc
            // does not happen.
            return 1;
        }
        return 0;
    };
    drive.onLoop(other, [&] { drive.key(other, "NAME", KEY_ESC); });
    EXPECT_EQ(42, runModal(other));
}

TEST_F(LoopTest, AModalPopupTakesAllInput)
{
    installPopup(other);
    EXPECT_EQ(other, activePanel());
    EXPECT_FALSE(drive.click(panel, "OK"));
    EXPECT_FALSE(drive.chooseMenuItem(panelMenuBar(panel), "SAVE"));
    EXPECT_TRUE(drive.click(other, "OK"));
    removePopup(other);
    EXPECT_TRUE(drive.click(panel, "OK"));
    int commitsOnMain = 0;
    for (const Seen& s : seen)
        if (s.panel == panel && s.control == "OK" && s.event == EV_COMMIT) ++commitsOnMain;
    // Two clicks were tried on this button; the one made while the popup was up left no event.
    EXPECT_EQ(1, commitsOnMain);
}

TEST_F(LoopTest, TimersTickInsideNestedLoops)
{
    int ticks = 0;
    newTimer(panel, "FAST", 0.02, [&](int, int, int event, void*, int, int) {
        // The && makes ticks go up for timer ticks alone, and the test for exactly 3 ends the loop
        // once.
        if (event == EV_TIMER_TICK && ++ticks == 3) quitPanelLoop(other, 1);
        return 0;
    });
    EXPECT_NEAR(0.02, timerInterval(panel, "FAST"), 1e-9);
    // If the ticks do not come, the loop ends with -1 and the next check fails.
    QTimer::singleShot(5000, [&] { quitPanelLoop(other, -1); });  // never hang
    EXPECT_EQ(1, runModal(other));
    EXPECT_EQ(3, ticks);
    // And while a long operation pumps events.
    QElapsedTimer clock;
    clock.start();
    while (ticks < 5 && clock.elapsed() < 5000) services().processEvents ? services().processEvents() : processSystemEvents();
    EXPECT_GE(ticks, 5);
    // The callback writes to the local ticks, so the timer is stopped before the test returns.
    setTimerEnabled(panel, "FAST", false);
    EXPECT_FALSE(isTimerEnabled(panel, "FAST"));
}

TEST_F(LoopTest, BackgroundTimersAreHeldWhileBusy)
{
    // TIMER holds while busy (form property), CLOCK does not.
    {
        BusyScope busy;
        // A tick that is held gives 0 and leaves no event, so TIMER has one event after both
        // tries.
        EXPECT_EQ(0, drive.tick(panel, "TIMER"));
        EXPECT_EQ(1, drive.tick(panel, "CLOCK"));
    }
    EXPECT_EQ(1, drive.tick(panel, "TIMER"));
    ASSERT_EQ(1u, of("TIMER", EV_TIMER_TICK).size());
    EXPECT_EQ(1, of("TIMER", EV_TIMER_TICK)[0].d1);
    EXPECT_EQ(1u, of("CLOCK", EV_TIMER_TICK).size());
    setTimerHoldWhenBusy(panel, "CLOCK", true);
    // This scope lasts to the end of the test. CLOCK ticked under the first one and is now held
    // because of the changed setting.
    BusyScope busy;
    EXPECT_EQ(0, drive.tick(panel, "CLOCK"));
    EXPECT_EQ(UI_ERR_NO_CONTROL, tickTimer(panel, "OK"));
}

TEST_F(LoopTest, ATimerIsNotReenteredByItsOwnTick)
{
    int inner = -1;
    answer = [&](const Seen& s) {
        // The -1 in inner means not tried yet, which limits this to one try. The tick from inside
        // returns 0 and adds no event.
        if (s.control == "CLOCK" && s.event == EV_TIMER_TICK && inner < 0) inner = tickTimer(panel, "CLOCK");
        return 0;
    };
    EXPECT_EQ(1, drive.tick(panel, "CLOCK"));
    EXPECT_EQ(0, inner);
    EXPECT_EQ(1u, of("CLOCK", EV_TIMER_TICK).size());
    EXPECT_EQ(1, drive.tick(panel, "CLOCK"));  // and ticks again afterwards
}

TEST_F(LoopTest, DiscardingAPanelEndsItsLoop)
{
    drive.onLoop(other, [&] { discardPanel(other); });
    EXPECT_EQ(LOOP_CANCELLED, runModal(other));
    EXPECT_FALSE(isPanel(other));
    EXPECT_EQ(0, activePopup());
}
