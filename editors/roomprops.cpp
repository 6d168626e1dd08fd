// The room properties screen: a table of the project's room properties
// (name and id), edited in place. OK writes the rows back in their order,
// each with its own hidden fields, and takes every deleted property off the
// rooms and off the required properties of the course parts.
#include <string>

#include "editors/propertyrows.h"
#include "editors/screenkit.h"
#include "editors/vocabularyscreens.h"
#include "forms/fillers.h"
#include "model/cascade.h"
#include "model/messages.h"
#include "model/project.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

enum Column { NAME = 0, ID = 1 };

// Names need not be unique: no duplicate check.
class RoomPropsSession : public PropertyRowsSession {
public:
    explicit RoomPropsSession(int panel)
        : PropertyRowsSession(panel, P().roomPropertyList, 2, ID,
                              [](const Property& p) { return std::vector<std::string>{p.name, std::to_string(p.id)}; })
    {
        PrepareTableBuiltInMenu(panel, "TABLE");
    }

    bool apply() override
    {
        // Rooms and course parts lose the deleted properties first; the list
        // is then rebuilt from the rows.
        for (int id : table_.deletedIds()) CascadeDeleteRoomProperty(id);
        P().roomPropertyList = rowsToList(-1, -1);
        return true;
    }

    std::string helpKey() const override { return "RoomProps"; }
};

}  // namespace

int EditRoomProperties()
{
    const int panel = loadScreenPanel("roomprops.ui");
    if (panel < 0) return -1;
    RoomPropsSession session(panel);
    return runScreen(session) == 1 ? 1 : 0;
}

void RegisterRoomPropsCallbacks()
{
    using S = RoomPropsSession;
    registerScreenCallbacks({
        {"RoomPropsCallback", panelKeys()},
        {"AddNewRoomPropertyCallback", onCommit<S>([](S& s, int) { s.add(RMP_DEFAULT_NAME); })},
        {"DeleteRoomPropertyCallback", onCommit<S>([](S& s, int) { s.remove(RMP_DELETE_CHECK_MESSAGE); })},
        {"ConfirmRoomPropertiesScreen", confirmButton()},
        {"QuitRoomPropertiesScreen", cancelButton()},
    });
    ui::registerMenuCallback("EditRoomPropertiesCallback", [](int, int, void*, int) { EditRoomProperties(); });
}
