/*
 * Shows the project's groups as a ticked list and hands the ticked ids back through the caller's
 * IntList. ChooseGroups registers the callbacks, loads the panel and runs a session on it. The
 * session fills the list in its constructor, the button callbacks change ticks on the panel
 * itself, and apply reads them back. The caller's list is held by reference and is written in
 * apply, so leaving the dialog without it keeps the old ids.
 */
#include "editors/choosegroups.h"

#include <algorithm>
#include <vector>

#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "model/collation.h"
#include "model/project.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

class ChooseGroupsSession : public EditorSession {
public:
    ChooseGroupsSession(int panel, IntList& ids) : ids_(ids)
    {
        attach(panel, EDITOR_EDIT);
        std::vector<const Group*> groups;
        for (const Group* g : P().groupMap) groups.push_back(g);
        // Stable, so groups whose names compare equal keep their groupMap order.
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group* a, const Group* b) { return CustStrCmp(a->name, b->name) < 0; });
        ui::clearItems(panel, "LIST");
        for (const Group* g : groups) {
            ui::insertItem(panel, "LIST", -1, g->name, g->id);
            // The row was appended with -1, so its index is the item count less one.
            ui::setItemChecked(panel, "LIST", ui::itemCount(panel, "LIST") - 1, IntListContains(&ids, g->id));
        }
    }
    bool marksProjectChanged() const override { return false; }
    // All ticked: none; else all.
    void allOrNone()
    {
        // With no groups 0 equals 0, and the loop has nothing to change.
        const int n = ui::itemCount(panel(), "LIST");
        const bool all = ui::checkedCount(panel(), "LIST") == n;
        for (int i = 0; i < n; ++i) ui::setItemChecked(panel(), "LIST", i, !all);
    }
    bool apply() override
    {
        // Built afresh, so the ids come back in list order and an id without a row here is
        // dropped.
        IntList chosen;
        for (int i = 0; i < ui::itemCount(panel(), "LIST"); ++i)
            if (ui::isItemChecked(panel(), "LIST", i)) AddToIntList(&chosen, ui::itemValue(panel(), "LIST", i));
        ids_ = chosen;
        return true;
    }

private:
    IntList& ids_;
};

}  // namespace

int ChooseGroups(IntList* ids)
{
    if (!ids) return 0;
    RegisterChooseGroupsCallbacks();
    ScreenPanel screen("choose_groups.ui");
    if (screen.handle() <= 0) return 0;
    ChooseGroupsSession s(screen.handle(), *ids);
    return runScreenOn(s) == 1 ? 1 : 0;
}

void RegisterChooseGroupsCallbacks()
{
    using S = ChooseGroupsSession;
    registerScreenCallbacks({
        {"ChooseGroupsCallback", panelKeys()},
        {"ChooseAllNoneCallback", onCommit<S>([](S& s, int) { s.allOrNone(); })},
        {"ConfirmChoiseCallback", confirmButton()},
        {"CancelChoiseCallback", cancelButton()},
    });
}
