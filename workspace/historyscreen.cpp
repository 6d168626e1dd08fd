/*
 * Shows the database's history log as a modal screen and reports whether the user wants the
 * changes taken in. Opening it first switches the database back on, then reads the log, and only
 * then loads the panel. The session's buttons end the screen through the shared editor frame; the
 * one that disables the database leaves dbDisabled set, and that lasts until the next call of
 * ShowHistoryLog. The menu items are dimmed and restored together with that flag.
 */
#include "workspace/historyscreen.h"

#include <memory>
#include <vector>

#include "database/dbhistory.h"
#include "database/dbsession.h"
#include "database/dbsettings.h"
#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "model/log.h"
#include "platform/ui/ui.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kPanelFile = "history_scr.ui";
bool gShown = false;

// The database's load and publish items of the main menu.
void dimDatabaseItems(bool dimmed)
{
    // The screen may be asked for before the main menu exists; then there is nothing to dim.
    if (mainMenuBar <= 0) return;
    for (const char* item : {"PUBLISH", "LOAD_DB", "PUBLISH_MISC", "LOAD_DB_MISC"})
        if (ui::menuItemExists(mainMenuBar, item)) ui::setMenuItemDimmed(mainMenuBar, item, dimmed);
}

class HistorySession : public EditorSession {
public:
    explicit HistorySession(int panel) { attach(panel, EDITOR_EDIT); }
    // "Take the changes in" ends the screen with 1; nothing of the model
    // changes here.
    bool apply() override { return true; }
    bool marksProjectChanged() const override { return false; }
    std::string helpKey() const override { return "History"; }
    void disableDatabase()
    {
        dbDisabled = 1;
        dimDatabaseItems(true);
        qmzLog(LOG_WARNING, "The database is switched off until the history screen is shown again");
        // Ends the screen as a cancel, so ShowHistoryLog returns 0 and no import follows on a
        // database just switched off.
        cancelAction();
    }
};

}  // namespace

bool HistoryScreenShown() { return gShown; }

int ShowHistoryLog(int importMode)
{
    // Shown again: the database is on again, and its log is read.
    dbDisabled = 0;
    dimDatabaseItems(false);
    std::vector<HistoryLine> lines;
    bool read = false;
    {
        // The block ends the database action before the modal screen starts, so it is not held
        // while the user reads.
        ExportDbAction action(false);
        if (action.connected()) {
            // A failed read shows no screen at all, but without a connection the screen still
            // opens, with the log table left unfilled.
            if (ReadHistoryLog(action.db(), lines) != 0) return 0;
            read = true;
        }
    }
    const int panel = loadScreenPanel(kPanelFile);
    if (panel < 0) return 0;
    ui::setVisible(panel, "IMPORT", importMode >= 0);
    ui::setDimmed(panel, "IMPORT", importMode == 0);
    if (read) {
        // Shared with the row callback, which keeps the lines alive for as long as the table may
        // ask for them.
        auto shown = std::make_shared<std::vector<HistoryLine>>();
        for (const HistoryLine& l : lines)
            if (!IsSynchronisationLine(l)) shown->push_back(l);
        ui::setTableRows(panel, "LOG", static_cast<int>(shown->size()), [shown](int row, int column) {
            // Table rows count from 1, the vector from 0.
            const HistoryLine& l = (*shown)[static_cast<size_t>(row - 1)];
            return column == 1 ? l.date : column == 2 ? l.user : l.description;
        });
        qmzLog(LOG_INFO, "Finished write of history log");
    }
    ui::shareColumnWidths(panel, "LOG", {2, 2, 5});
    HistorySession session(panel);
    gShown = true;
    const int answer = runScreen(session);
    gShown = false;
    return answer == 1 ? 1 : 0;
}

void RegisterHistoryCallbacks()
{
    registerScreenCallbacks({
        {"HistoryPanelCallback", panelKeys()},
        {"CloseHistoryCallback", cancelButton()},
        {"ImportChangesCallback", confirmButton()},
        {"DisableDBCallback", onCommit<HistorySession>([](HistorySession& s, int) { s.disableDatabase(); })},
    });
}
