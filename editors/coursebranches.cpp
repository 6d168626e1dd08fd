// The branch chooser of the course editor (dodaj_smer.ui): a programme and a
// year ring filter the branches the course does not hold yet; the ticked
// ones, kept while the filter changes, join the course's list on OK.
#include <algorithm>
#include <vector>

#include "editors/coursedialogs.h"
#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "forms/selectors.h"
#include "model/messages.h"
#include "model/program.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kList = "BRANCHES";

class AddBranchSession : public EditorSession {
public:
    AddBranchSession(int panel, IntList& branches) : branches_(branches)
    {
        attach(panel, EDITOR_EDIT);
        // The programme of the course's first branch, all its years.
        for (int id : branches)
            if (const Branch* b = getBranchById(id)) {
                state_.program = b->program_id;
                break;
            }
        // A programme id that no longer resolves falls back to 0.
        if (!getProgramById(state_.program)) state_.program = 0;
        state_.year = 0;
        selector_.offerAllYears = true;
        // The selector is given the addresses of selector_ and state_, so both are members and
        // live as long as the session. offerAllYears is set first so that the selector is prepared
        // with it.
        PrepareSelector(&selector_, &state_, panel, "PROGRAM", "YEAR", "", "", "", "");
        showBranches();
    }

    bool marksProjectChanged() const override { return false; }
    std::string helpKey() const override { return "DodajSmer"; }

    std::optional<EditorFailure> validate() override
    {
        int count = branches_.count();
        // Ticked ids already in the list do not count twice: 126 held and 3 new ones ticked make
        // 129, which is over 128 and refused.
        for (int id : ticked_)
            if (!IntListContains(&branches_, id)) ++count;
        if (count > kMaxCourseBranches) return EditorFailure{WARNING_TITLE, ECO_TOO_MANY_BRANCHES, kList};
        return std::nullopt;
    }
    bool apply() override
    {
        for (int id : ticked_) AddToIntListIN(&branches_, id);
        return true;
    }

    void filterChanged(int control)
    {
        // The selector takes the new choice into state_ first; showBranches then reads the
        // programme and year from there.
        UpdateSelector(&selector_, panel(), control);
        showBranches();
    }
    void tickChanged(int index)
    {
        // The tick is remembered by branch id, not by row, because the rows are rebuilt whenever
        // the filter changes. Unticking and ticking again moves a branch to the end of the order.
        const int id = ui::itemValue(panel(), kList, index);
        const auto at = std::find(ticked_.begin(), ticked_.end(), id);
        if (ui::isItemChecked(panel(), kList, index)) {
            if (at == ticked_.end()) ticked_.push_back(id);
        } else if (at != ticked_.end()) {
            ticked_.erase(at);
        }
    }

private:
    void showBranches()
    {
        const int p = panel();
        ui::clearItems(p, kList);
        for (const SelectorItem& item : SelectorBranchItems(state_.program, state_.year)) {
            if (item.value == 0 || IntListContains(&branches_, item.value)) continue;  // "all", or held already
            ui::insertItem(p, kList, -1, item.label, item.value);
            // A branch ticked under an earlier filter gets its tick back when it is listed again.
            const bool on = std::find(ticked_.begin(), ticked_.end(), item.value) != ticked_.end();
            ui::setItemChecked(p, kList, ui::itemCount(p, kList) - 1, on);
        }
        if (ui::itemCount(p, kList) > 0) ui::setIndex(p, kList, 0);
    }

    IntList& branches_;
    SelectorHolder state_;
    Selector selector_;
    std::vector<int> ticked_;  // in the order ticked
};

}  // namespace

bool ChooseCourseBranches(IntList& branches)
{
    // A full list is refused before the panel is loaded, since no tick could pass validate.
    if (branches.count() >= kMaxCourseBranches) {
        editorPopups().message(WARNING_TITLE, ECO_TOO_MANY_BRANCHES);
        return false;
    }
    ScreenPanel screen("dodaj_smer.ui");
    if (screen.handle() <= 0) return false;
    // The session writes to this copy; the caller's list takes it after a confirmed run.
    IntList chosen = branches;
    AddBranchSession s(screen.handle(), chosen);
    if (runScreenOn(s) != 1) return false;
    // OK without a new branch leaves the counts equal, and the caller is told that nothing was
    // added.
    const bool added = chosen.count() != branches.count();
    branches = chosen;
    return added;
}

void RegisterAddBranchCallbacks()
{
    using S = AddBranchSession;
    registerScreenCallbacks({
        {"DodajSmerCallback", panelKeys()},
        {"AddBranchSelectCallback", onCommit<S>([](S& s, int control) { s.filterChanged(control); })},
        {"AddBranchTickCallback",
         [](int panel, int, int event, void*, int data1, int data2) {
             // A tick toggled (data2 1); a plain move of the selection changes nothing.
             if (event == ui::EV_COMMIT && data2 == 1)
                 if (S* s = screenSession<S>(panel)) s->tickChanged(data1);
             return 0;
         }},
        {"AddBranchConfirmCallback", confirmButton()},
    });
    // The course chooser registers a callback under this same name, hence the separate call for
    // names that may be taken.
    registerMissingCallbacks({{"QuitPopupCallback", closeButton()}});
}
