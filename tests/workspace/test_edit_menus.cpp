// The Edit menu's execution types, locations, room properties, timetable
// settings, time labels, groups, branches, programs, students and year
// permissions items open their screens in the running program, in both
// languages, again after they were left (the screens on resident forms), and
// a screen's OK reaches the main window's changed state.
#include <gtest/gtest.h>

#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "platform/ui/ui.h"
#include "shellfixture.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

// Each row of the table below names a menu item, the panel it must open, and the title expected in
// language 1 and in language 2. The first test walks the whole table through the menu bar, and the
// second takes one screen and follows its OK into the project. Both arm a modal handler before
// choosing the item.
struct MenuScreen {
    const char* item;
    const char* panel;
    const char* title1;
    const char* title2;
};
// Some titles are written as two adjacent literals because a hex escape takes in all hex digits
// that follow it. In "\xC8" "asovne enote" the letter a would otherwise become part of the escape.
constexpr MenuScreen kScreens[] = {
    {"EXEC_TYPES", "EXEC_TYPE", "Execution types", "Oblike izvedbe"},
    {"LOCATIONS", "LOCATIONS", "Locations", "Lokacije"},
    {"ROOM_PROPS", "RM_PROPS", "Room properties", "Lastnosti prostorov"},
    {"SETTINGS", "SETTINGS", "Timetable settings", "Nastavitve urnika"},
    {"TIME_LABELS", "TIMELABELS", "Time labels", "\xC8" "asovne enote"},
    {"GROUPS", "GROUPS", "Groups", "Skupine"},
    {"BRANCHES", "BRANCHES", "Branches", "Smeri"},
    {"PROGRAMS", "PROGRAMS", "Study programs", "\x8A" "tudijski programi"},
    {"STUDENTS", "EDIT_STUD", "Students", "\x8A" "tudenti"},
    {"YEAR_PERMISSIONS", "PASSWORD", "Permissions", "Dovoljenja"},
};

class EditMenus : public ShellTest {};

TEST_F(EditMenus, EveryItemOpensItsScreenInTheUsersLanguageAndEscLeavesIt)
{
    for (int language : {1, 2}) {
        writeConfig(language);
        EXPECT_EQ(0, start({}, [&] {
            NeedToBeSaved(0);
            for (int round = 0; round < 2; ++round) {
                for (const MenuScreen& s : kScreens) {
                    std::string title;
                    bool running = false;
                    // The handler has to be armed before the item is chosen. It runs while the
                    // screen is up and fills title and running, which the checks after
                    // chooseMenuItem read.
                    shelltest::whenModal(s.panel, [&](int p) {
                        running = true;
                        title = ui::panelTitle(p);
                        driver->key(p, "", ui::KEY_ESC);
                    });
                    EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, s.item)) << s.item;
                    ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, s.item)) << s.item;
                    EXPECT_TRUE(running) << s.item;
                    EXPECT_EQ(language == 1 ? s.title1 : s.title2, title) << s.item;
                    EXPECT_EQ(0, shelltest::visiblePanel(s.panel)) << s.item;  // gone again
                }
            }
            // The flag was cleared once before the two rounds, so this covers all twenty visits:
            // opening a screen and leaving it with Esc must not count as a change.
            EXPECT_FALSE(IsProjectChanged());
        })) << language;
    }
}

TEST_F(EditMenus, AnOkMarksTheProjectChanged)
{
    writeConfig(1);
    EXPECT_EQ(0, start({}, [&] {
        NeedToBeSaved(0);
        // The count is compared with its own earlier value, so the test does not depend on how
        // many properties a started project already holds.
        const int before = P().roomPropertyList.count();
        shelltest::whenModal("RM_PROPS", [&](int p) {
            driver->click(p, "ADD");
            driver->click(p, "CONFIRM");
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "ROOM_PROPS"));
        EXPECT_EQ(before + 1, P().roomPropertyList.count());
        EXPECT_TRUE(IsProjectChanged());
    }));
}

}  // namespace
