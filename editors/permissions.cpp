// The year permissions: a user listed in the permissions file gives the user
// name and password (the password field is masked and emptied after every
// check), then ticks the years of the user's list that are to be editable.
// The blocked years belong to this program run, not to the project: OK
// changes them and redraws, and the project is not marked changed.
#include <algorithm>
#include <string>

#include "editors/screenkit.h"
#include "editors/studyscreens.h"
#include "model/blocked_years.h"
#include "model/messages.h"
#include "model/services.h"
#include "platform/ui/ui.h"
#include "project/permissions.h"

namespace ui = vt::ui;

namespace {

class PasswordSession : public EditorSession {
public:
    explicit PasswordSession(int panel) { attach(panel, EDITOR_EDIT); }

    const IntList& years() const { return years_; }

    std::optional<EditorFailure> validate() override
    {
        std::string password = ui::text(panel(), "PASSWORD");
        ui::setText(panel(), "PASSWORD", "");
        IntList years;
        const bool listed = ReadUserPermissions(ui::text(panel(), "USERNAME"), password, &years) != 0;
        std::fill(password.begin(), password.end(), '\0');
        if (!listed) return EditorFailure{ERROR_TITLE, INVALID_PASSWORD_TEXT, "PASSWORD"};
        years_ = std::move(years);
        return std::nullopt;
    }

    bool apply() override { return true; }
    bool marksProjectChanged() const override { return false; }

private:
    IntList years_;
};

class PermissionsSession : public EditorSession {
public:
    PermissionsSession(int panel, const IntList& years)
    {
        attach(panel, EDITOR_EDIT);
        ui::clearItems(panel, "YEARS");
        for (int y : years) {
            if (ui::indexOfValue(panel, "YEARS", y) >= 0) continue;
            const int at = ui::insertItem(panel, "YEARS", -1, std::to_string(y) + ". " + SEL_YEAR, y);
            ui::setItemChecked(panel, "YEARS", at, !IsYearBlocked(y));
        }
    }

    bool apply() override
    {
        IntList& blocked = blockedYears();
        for (int i = 0; i < ui::itemCount(panel(), "YEARS"); ++i) {
            const int y = ui::itemValue(panel(), "YEARS", i);
            if (ui::isItemChecked(panel(), "YEARS", i)) std::erase(blocked.data, y);
            else AddToIntListIN(&blocked, y);
        }
        return true;
    }
    bool marksProjectChanged() const override { return false; }
};

// The user's years, once the password screen has accepted a user.
std::optional<IntList> checkUser()
{
    const int panel = loadScreenPanel("passwordscr.ui");
    if (panel < 0) return std::nullopt;
    PasswordSession session(panel);
    if (runScreen(session) != 1) return std::nullopt;
    return session.years();
}

}  // namespace

int EditYearPermissions()
{
    const std::optional<IntList> years = checkUser();
    if (!years) return 0;
    const int panel = loadScreenPanel("permissionsscr.ui");
    if (panel < 0) return -1;
    PermissionsSession session(panel, *years);
    if (runScreen(session) != 1) return 0;
    RefreshWorkspace();
    return 1;
}

void RegisterPermissionsCallbacks()
{
    registerScreenCallbacks({
        {"ClosePasswordScreen", panelKeys()},
        {"ConfirmCallback", confirmButton()},
        {"CancelCallback", cancelButton()},
        {"ClosePermissionsScreen", panelKeys()},
        {"ConfirmPermissionsCallback", confirmButton()},
        {"CancelPermissionsCallback", cancelButton()},
    });
    ui::registerMenuCallback("PermissionsCallback", [](int, int, void*, int) { EditYearPermissions(); });
}
