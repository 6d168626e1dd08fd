// The Edit menu's groups, branches, programs, students and year permissions
// items open their screens in the running program, in both languages, and
// the screens on resident forms reopen on them.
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

// One row per menu item: the menu constant, the name of the panel it must bring up, and the panel
// title expected under language 1 and under language 2.
struct MenuScreen {
    const char* item;
    const char* panel;
    const char* title1;
    const char* title2;
};
constexpr MenuScreen kScreens[] = {
    {"GROUPS", "GROUPS", "Groups", "Skupine"},
    {"BRANCHES", "BRANCHES", "Branches", "Smeri"},
    {"PROGRAMS", "PROGRAMS", "Study programs", "\x8Atudijski programi"},
    {"STUDENTS", "EDIT_STUD", "Students", "\x8Atudenti"},
    {"YEAR_PERMISSIONS", "PASSWORD", "Permissions", "Dovoljenja"},
};

class StudyMenus : public ShellTest {};

TEST_F(StudyMenus, EveryItemOpensItsScreenInTheUsersLanguageAndEscLeavesIt)
{
    for (int language : {1, 2}) {
        writeConfig(language);
        EXPECT_EQ(0, start({}, [&] {
            // Clears the changed mark first, so the check after both rounds sees only what opening
            // and leaving the screens did.
            NeedToBeSaved(0);
            // The second round proves that a screen left by Esc can be opened again in the same
            // run.
            for (int round = 0; round < 2; ++round)
                for (const MenuScreen& s : kScreens) {
                    std::string title;
                    bool running = false;
                    // Has to be set up before the item is chosen: the screen runs its modal loop
                    // inside chooseMenuItem, which returns only once this handler has pressed Esc.
                    shelltest::whenModal(s.panel, [&](int p) {
                        running = true;
                        title = ui::panelTitle(p);
                        driver->key(p, "", ui::KEY_ESC);
                    });
                    EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, s.item)) << s.item;
                    ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, s.item)) << s.item;
                    EXPECT_TRUE(running) << s.item;
                    EXPECT_EQ(language == 1 ? s.title1 : s.title2, title) << s.item;
                    // Zero means that no panel of that name is left visible.
                    EXPECT_EQ(0, shelltest::visiblePanel(s.panel)) << s.item;
                }
            EXPECT_FALSE(IsProjectChanged());
        })) << language;
    }
}

}  // namespace
