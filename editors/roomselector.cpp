/*
 * Shows a modal list of labelled room ids and returns the one the user confirms.
 * ChooseRoomFromList loads the panel, runs a session on it and discards the panel afterwards; the
 * session fills the list, and on confirm keeps the id of the selected item. selectPrefferedRoom
 * builds such a list from the project's rooms with a leading "(none)" and writes the answer back.
 * Nothing in the project is changed here; acting on the choice is left to the caller.
 */
#include "editors/roomselector.h"

#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "forms/fillers.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kPanelFile = "room_selector.ui";

class RoomSelectorSession : public EditorSession {
public:
    RoomSelectorSession(int panel, const std::vector<std::pair<std::string, int>>& rooms, int preset)
    {
        attach(panel, EDITOR_EDIT);
        ui::clearItems(panel, "LIST");
        for (const auto& [label, id] : rooms) ui::insertItem(panel, "LIST", -1, label, id);
        // A preset that is not offered falls back to the first item; an empty list gets no
        // selection, and apply() then refuses.
        const int at = ui::indexOfValue(panel, "LIST", preset);
        if (ui::itemCount(panel, "LIST") > 0) ui::setIndex(panel, "LIST", at >= 0 ? at : 0);
    }
    bool apply() override
    {
        const int i = ui::getIndex(panel(), "LIST");
        if (i < 0) return false;
        chosen_ = ui::itemValue(panel(), "LIST", i, -1);
        return true;
    }
    // Choosing alone alters no project data, so confirming must not mark the project as changed.
    bool marksProjectChanged() const override { return false; }
    std::string helpKey() const override { return "RoomSelector"; }
    int chosen() const { return chosen_; }

private:
    int chosen_ = -1;
};

}  // namespace

int ChooseRoomFromList(const std::vector<std::pair<std::string, int>>& rooms, int preset)
{
    RegisterRoomSelectorCallbacks();
    const int panel = LoadEditorPanel(kPanelFile);
    if (panel < 0) {
        qmzLog(LOG_MAJOR, "The room selector cannot be loaded (%s)", ui::lastErrorDetail().c_str());
        return -1;
    }
    // Stays -1 unless the screen was confirmed, which keeps "closed" distinct from the valid
    // choice 0, "(none)".
    int chosen = -1;
    {
        RoomSelectorSession session(panel, rooms, preset);
        if (ModalRunner::run(session) == 1) chosen = session.chosen();
    }
    ui::discardPanel(panel);
    return chosen;
}

int selectPrefferedRoom(int* roomId)
{
    if (!roomId) return 0;
    std::vector<std::pair<std::string, int>> rooms{{SRO_NO_ROOM, 0}};
    for (const Room& r : P().roomArray) rooms.emplace_back(ComposeRoomNameWithNumOfSeats(r), r.id);
    const int chosen = ChooseRoomFromList(rooms, *roomId);
    // Only a negative result means no choice; 0 is a real answer that clears the preferred room.
    // *roomId is untouched when nothing was chosen.
    if (chosen < 0) return 0;
    *roomId = chosen;
    return 1;
}

void RegisterRoomSelectorCallbacks()
{
    registerScreenCallbacks({
        {"RmSlctrSelectCallback", confirmButton()},
        {"RmSlctrCloseCallback", cancelButton()},
        {"RoomSelectorHelpCallback", panelKeys()},
    });
}
