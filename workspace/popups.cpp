// The common popups with the bundle's button texts, and the shared close
// handler of the small modal panels.
#include <memory>

#include "database/dbsettings.h"
#include "database/moodle.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/services.h"
#include "platform/ui/ui.h"
#include "project/projectio.h"
#include "project/settingsfiles.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

// The result is 1 only for the first button. On any other outcome the caller's answer is left
// untouched, because the popup edits a copy.
int xlcPromptPopup(const std::string& title, const std::string& message, std::string& answer, int maxLength)
{
    std::string typed = answer;
    int b = ui::messagePopup(title, message, CONFIRM_TEXT, CANCEL_TEXT, "", &typed, maxLength, 1, 2);
    if (b != 1) return 0;
    // The length is enforced again here, so an accepted answer fits maxLength whatever the popup
    // let through. A maxLength of 0 or less skips this cut.
    if (maxLength > 0 && static_cast<int>(typed.size()) > maxLength) typed.resize(static_cast<size_t>(maxLength));
    answer = typed;
    return 1;
}

int xlcMessagePopupWithDelete(const std::string& title, const std::string& message)
{
    // Close is the first button and the delete text the second. The popup's own result is passed
    // on, not reduced to 0 or 1 as in the prompt, so the caller can tell which button was chosen.
    return ui::messagePopup(title, message, CLOSE_TEXT, RES_DELETE_ITEM_TEXT, "", nullptr, 0, 1, 1);
}

int QuitPopupCallback(int panel, int, int event, void*, int, int)
{
    // Other events of the control are ignored; only a commit closes the panel.
    if (event != ui::EV_COMMIT) return 0;
    // The active popup is the one closed; the panel that owns the control serves only when no
    // popup is active.
    int popup = ui::activePopup();
    if (popup == 0) popup = panel;
    // A modal screen with its own loop ends that loop (as cancel); the loop's
    // owner removes the popup.
    if (ui::panelLoopRunning(popup)) {
        ui::quitPanelLoop(popup, ui::LOOP_CANCELLED);
        return 0;
    }
    ui::removePopup(popup);
    return 0;
}

void installServiceHooks(std::function<std::string(const char* key)> buttonText)
{
    // The lookup function is held by a shared pointer, so the copies of label stored in the hooks
    // below use one object and keep it alive after this function returns.
    auto texts = std::make_shared<std::function<std::string(const char*)>>(std::move(buttonText));
    auto label = [texts](const char* key, const char* fallback) {
        // The text is looked up each time a popup opens, not at installation. The English fallback
        // is used only when no lookup function was given at all.
        if (*texts) return (*texts)(key);
        return std::string(fallback);
    };
    services().messagePopup = [label](const std::string& title, const std::string& message) {
        ui::messagePopup(title, message, label("CLOSE_TEXT", "Close"), "", "", nullptr, 0, 1, 1);
    };
    services().confirmPopup = [label](const std::string& title, const std::string& question) {
        return ui::messagePopup(title, question, label("YES_TEXT", "Yes"), label("NO_TEXT", "No"), "", nullptr, 0, 1, 2) == 1
                   ? 1
                   : 0;
    };
    services().processEvents = [] { ui::processSystemEvents(); };
}

void InstallShellServices()
{
    // Lambdas set here and below read their globals and inner hooks when called, so the workspace
    // hooks may be filled in after this function has run.
    installServiceHooks([](const char* key) { return messageText(key); });
    Services& s = services();
    s.refreshWorkspace = [] {
        if (workspaceHooks().refresh) workspaceHooks().refresh();
        ShellRefreshTail();
    };
    s.changedStateShown = [](int changed) {
        // SAVE is dimmed while nothing has changed. The handle tests skip a menu bar or main panel
        // that is not there yet.
        if (mainMenuBar > 0) ui::setMenuItemDimmed(mainMenuBar, "SAVE", !changed);
        if (mainPanel > 0) ui::setDimmed(mainPanel, "SAVE", !changed);
        if (changed && workspaceHooks().refreshConflictsTable) workspaceHooks().refreshConflictsTable();
    };
    s.promptPopup = [](const std::string& title, const std::string& message, std::string& answer, int maxLength) {
        return xlcPromptPopup(title, message, answer, maxLength);
    };
    projectIoHooks().chooseFile = [](const std::string& title, const std::string& defaultPath, bool forSave) {
        ui::FileRequest r;
        r.save = forSave;
        r.title = title;
        r.filter = "*.xml";
        // The default path is split at its last slash: "data/plan.xml" gives folder "data" and
        // file "plan.xml", while "plan.xml" gives an empty folder and the whole name as file.
        size_t slash = defaultPath.rfind('/');
        r.folder = slash == std::string::npos ? "" : defaultPath.substr(0, slash);
        r.defaultFile = slash == std::string::npos ? defaultPath : defaultPath.substr(slash + 1);
        ui::FileAnswer a = ui::fileSelectPopup(r);
        // An empty string tells the caller that no file was chosen.
        return a.status == ui::FILE_NONE ? std::string() : a.path;
    };
    // An unattended mailing run asks nobody: failures are logged and the
    // statement is not tried again.
    dbHooks().showError = [](const std::string& title, const std::string& message) {
        if (mailingMode) qmzLog(LOG_WARNING, "%s: %s", title.c_str(), message.c_str());
        else xlcMessagePopup(title, message);
    };
    dbHooks().askRetry = [](const std::string& title, const std::string& message) {
        if (mailingMode) {
            qmzLog(LOG_WARNING, "%s (not retried in mailing mode): %s", title.c_str(), message.c_str());
            // Returning false ends the retry question at once, since a popup would block a run
            // that nobody watches.
            return false;
        }
        return xlcConfirmPopup(title, message) == 1;
    };
    mdlPairingHooks().askShortName = [](const std::string& message, std::string& shortName, int maxLength) {
        return xlcPromptPopup(WARNING_TITLE, message, shortName, maxLength) == 1;
    };
    settingsErrorHook() = [](const std::string& title, const std::string& message) { xlcMessagePopup(title, message); };
    projectIoHooks().showMessage = [](const std::string& title, const std::string& message) {
        xlcMessagePopup(title, message);
    };
    projectIoHooks().confirmDataLoss = [] { return xlcConfirmPopup(WARNING_TITLE, MAIN_DATA_WILL_BE_LOST) != 0; };
    projectIoHooks().untouchReservations = [] {
        if (workspaceHooks().untouchReservations) workspaceHooks().untouchReservations();
    };
}
