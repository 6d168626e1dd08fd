/*
 * Rebuilds the recent-file entries of the File menu and refills the resident course chooser. A
 * menu refresh first removes what the previous one added, finding it by item name and by the
 * remembered separator id, so repeated refreshes do not pile up entries. The course part remembers
 * the programme of its last fill and uses it again when the chooser's own ring gives none.
 */
#include "workspace/mainfillers.h"

#include <string>
#include <vector>

#include "editors/coursechooser.h"
#include "forms/fillers.h"
#include "platform/ui/ui.h"
#include "platform/text.h"
#include "project/configini.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {
int gRecentSeparator = 0;  // item id of the separator above the recent files
std::string recentItemName(int i) { return "RECENT_" + std::to_string(i + 1); }
}  // namespace

void RemoveRecentMenuItems()
{
    if (mainMenuBar <= 0) return;
    // Every possible name is tried rather than the current list, which may have grown or shrunk
    // since the items were inserted.
    for (int i = 0; i < MAX_RECENT_FILES; ++i)
        if (ui::menuItemExists(mainMenuBar, recentItemName(i))) ui::deleteMenuItem(mainMenuBar, recentItemName(i));
    if (gRecentSeparator > 0 && ui::menuItemExists(mainMenuBar, gRecentSeparator))
        ui::deleteMenuItem(mainMenuBar, gRecentSeparator);
    gRecentSeparator = 0;
}

void RefreshRecentFileMenuItems()
{
    if (mainMenuBar <= 0) return;
    RemoveRecentMenuItems();
    const std::vector<std::string>& files = RecentFiles();
    for (size_t i = 0; i < files.size() && i < static_cast<size_t>(MAX_RECENT_FILES); ++i) {
        if (i == 0) gRecentSeparator = ui::insertMenuSeparator(mainMenuBar, "MENU_FILE", -1);
        // The menu callback captures this copy, because the recent list can change while the item
        // is still in the menu.
        std::string path = files[i];
        // '&' marks a menu mnemonic: a path's own is doubled.
        std::string shown;
        for (char ch : GetRecentMenuItemName(vt::text::pathToText(path))) shown += ch == '&' ? std::string("&&") : std::string(1, ch);
        // The digit is the mnemonic: i = 0 gives "&1", i = 9 gives (9 + 1) % 10 = 0, so "&0".
        std::string label = "&" + std::to_string((i + 1) % 10) + " " + shown;
        ui::insertMenuItem(
            mainMenuBar, "MENU_FILE", -1, label,
            [path](int, int, void*, int) {
                startupLoading = 0;
                LoadProject(path);
            },
            nullptr, recentItemName(static_cast<int>(i)));
    }
}

// ---------------------------------------------------------------- the resident course chooser

namespace {
int gCourseSelLast = -1;  // programme of the last fill
}  // namespace

int FillCourseSelList(int programme)
{
    const int panel = ResidentPanelHandle("izberi_predmet.ui");
    if (panel <= 0 || !ui::hasCtrl(panel, kCourseSelTable)) return -1;
    // Set only after the panel check, so a call without the chooser leaves the earlier programme
    // in place.
    gCourseSelLast = programme;
    return FillCourseSelList(panel, kCourseSelTable, programme);
}

int RefreshSelectCourseList()
{
    // The open course list refills with all its filters.
    if (const int rows = RefreshCourseList(); rows >= 0) return rows;
    const int panel = ResidentPanelHandle("izberi_predmet.ui");
    if (panel <= 0) return -1;
    int programme = gCourseSelLast;
    if (ui::hasCtrl(panel, "PROGRAM") && ui::itemCount(panel, "PROGRAM") > 0)
        programme = ui::intValue(panel, "PROGRAM", programme);
    return FillCourseSelList(programme);
}
