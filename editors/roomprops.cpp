// The room properties screen: a table of the project's room properties
// (name and id), edited in place. OK writes the rows back in their order,
// each with its own hidden fields, and takes every deleted property off the
// rooms and off the required properties of the course parts.
#include <algorithm>
#include <string>

#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "editors/vocabularyscreens.h"
#include "forms/fillers.h"
#include "model/cascade.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";
constexpr size_t kNameLen = 100;
enum Column { NAME = 0, ID = 1 };

class RoomPropsSession : public EditorSession {
public:
    explicit RoomPropsSession(int panel)
    {
        attach(panel, EDITOR_EDIT);
        PrepareTableBuiltInMenu(panel, kTable);
        std::vector<RowTableEditor::Row> rows;
        for (const Property& p : P().roomPropertyList.items) {
            RowTableEditor::Row r{p.id, {p.name, std::to_string(p.id)}};
            r.uniqueId = p.unique_id;
            r.code = p.code;
            r.flags = p.misc_flags;
            r.oldId = p.old_id;
            rows.push_back(std::move(r));
        }
        table_.load(std::move(rows));
        table_.setFixedColumns({ID});
        table_.setIdColumn(ID);
        show(0);
    }

    void add()
    {
        readBack();
        const int at = table_.addRow(activeRow(), RMP_DEFAULT_NAME);
        show(at);
        ui::setFocus(panel(), kTable);
    }

    void remove()
    {
        readBack();
        const int at = table_.rowToDelete(activeRow());
        if (at < 0) return;
        const std::string& name = table_.rows()[static_cast<size_t>(at)].cells[NAME];
        if (editorPopups().confirm(WARNING_TITLE, fmtMsg(RMP_DELETE_CHECK_MESSAGE, name)) && table_.deleteRow(at))
            show(std::min(at, static_cast<int>(table_.rows().size()) - 1));
        ui::setFocus(panel(), kTable);
    }

    void readBack() override
    {
        table_.readBack(panel(), kTable);
        for (auto& r : table_.rows()) r.cells[NAME] = CutText(r.cells[NAME], kNameLen);
    }

    bool apply() override
    {
        // Rooms and course parts lose the deleted properties first; the list
        // is then rebuilt from the rows.
        for (int id : table_.deletedIds()) CascadeDeleteRoomProperty(id);
        PropertyList list;
        preparePropertyList(&list);
        for (const auto& r : table_.rows()) {
            const int i = newCustProperty(&list, r.id, r.uniqueId, r.cells[NAME], r.code, r.flags);
            list.items[static_cast<size_t>(i)].old_id = r.oldId;
        }
        P().roomPropertyList = std::move(list);
        return true;
    }

    std::string helpKey() const override { return "RoomProps"; }

private:
    int activeRow() const { return table_.activeRow(panel(), kTable); }
    void show(int active) { table_.show(panel(), kTable, settings().colors.InsufficientRightsColor, active); }

    RowTableEditor table_{2, NAME};  // names need not be unique: no duplicate check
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
        {"AddNewRoomPropertyCallback", onCommit<S>([](S& s, int) { s.add(); })},
        {"DeleteRoomPropertyCallback", onCommit<S>([](S& s, int) { s.remove(); })},
        {"ConfirmRoomPropertiesScreen", confirmButton()},
        {"QuitRoomPropertiesScreen", cancelButton()},
    });
    ui::registerMenuCallback("EditRoomPropertiesCallback", [](int, int, void*, int) { EditRoomProperties(); });
}
