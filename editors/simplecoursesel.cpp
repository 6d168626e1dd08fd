// The course multi-select (simplecoursesel.ui, panel SMPLCRSSEL): existing
// courses, found by programme, year, branch and a search text, ticked and
// added to one branch on confirm.
#include <algorithm>
#include <string>
#include <vector>

#include "editors/coursechooser.h"
#include "editors/coursefilter.h"
#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "forms/selectors.h"
#include "model/blocked_years.h"
#include "model/course.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

void RegisterSimpleCourseSelCallbacks();

namespace {

constexpr const char* kPanelFile = "simplecoursesel.ui";
constexpr const char* kList = "LIST";

// Collects ticks over several filter settings and writes them to the courses in apply. Until then
// the courses are untouched, so cancelling needs no undo.
class SimpleCourseSelSession : public EditorSession {
public:
    SimpleCourseSelSession(int panel, int branchId);

    bool apply() override;
    std::string helpKey() const override { return "SimpleCourseSel"; }
    int added() const { return added_; }

    void selectorChanged(int control);
    void refresh();
    // The button follows the full set of ticks, including those on courses the present filter
    // hides, so it can be active while no visible row is ticked.
    void ticked() { ui::setDimmed(panel(), "CONFIRM", ticked_().empty()); }

private:
    std::vector<int> ticked_() const;

    int branch_;
    SelectorHolder selection_;
    Selector selector_;
    std::vector<int> kept_;  // ticks kept across a change of the filter
    int added_ = 0;
};

SimpleCourseSelSession::SimpleCourseSelSession(int panel, int branchId) : branch_(branchId)
{
    attach(panel, EDITOR_EDIT);
    // The courses of the other branches of the branch's programme first.
    if (const Branch* b = getBranchById(branchId)) selection_.program = b->program_id;
    // Year 0 stands for all years, which the selector offers because of `offerAllYears` below.
    selection_.year = 0;
    selector_.offerAllYears = true;
    PrepareSelector(&selector_, &selection_, panel, "PROGRAM", "YEAR", "BRANCH", "", "", "");
    const Branch* b = getBranchById(branchId);
    ui::setText(panel, "TARGET", b ? b->name : std::string());
    ui::setText(panel, "SEARCH", "");
    refresh();
}

std::vector<int> SimpleCourseSelSession::ticked_() const
{
    // Starts from the kept ticks and lets the list overrule them for the courses it shows. With 4
    // and 9 kept, and a list showing 9 unticked and 12 ticked, the result is 4 and 12. The search
    // before adding keeps an id from appearing twice.
    std::vector<int> ids = kept_;
    const int p = panel();
    for (int i = 0; i < ui::itemCount(p, kList); ++i) {
        const int id = ui::itemValue(p, kList, i);
        const bool on = ui::isItemChecked(p, kList, i);
        auto at = std::find(ids.begin(), ids.end(), id);
        if (on && at == ids.end()) ids.push_back(id);
        if (!on && at != ids.end()) ids.erase(at);
    }
    return ids;
}

void SimpleCourseSelSession::refresh()
{
    const int p = panel();
    // Must come before the list is cleared, since new ticks exist only in the list's items until
    // they are copied here.
    kept_ = ticked_();
    CourseFilter f;
    f.program = selection_.program;
    f.year = selection_.year;
    f.branch = selection_.branch;
    f.search = ui::text(p, "SEARCH");
    ui::clearItems(p, kList);
    for (const Course* c : FilteredCourses(f)) {
        if (isInBranch(c, branch_)) continue;  // has it already
        const int i = ui::insertItem(p, kList, -1, c->name, c->id);
        if (std::find(kept_.begin(), kept_.end(), c->id) != kept_.end()) ui::setItemChecked(p, kList, i, true);
    }
    ticked();
}

void SimpleCourseSelSession::selectorChanged(int control)
{
    // The selector goes first, because refresh filters by what `selection_` then holds.
    UpdateSelector(&selector_, panel(), control);
    refresh();
}

bool SimpleCourseSelSession::apply()
{
    bool refused = false;
    added_ = 0;
    for (int id : ticked_()) {
        Course* c = getCourseById(id);
        // A course that is gone or already has the branch is passed over, so the branch is not
        // entered twice and `added_` counts real additions.
        if (!c || isInBranch(c, branch_)) continue;
        if (!IsCourseEditable(c)) {
            refused = true;
            continue;
        }
        AddToIntList(&c->branches, branch_);
        ++added_;
    }
    // One message covers all the refused courses. The others stay added and the result is still
    // true.
    if (refused) editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
    return true;
}

}  // namespace

int AddCoursesToBranch(int branchId)
{
    // An unknown branch gives 0, as if nothing had been added; -1 is kept for a panel that cannot
    // be loaded.
    if (!getBranchById(branchId)) return 0;
    RegisterCourseChooserCallbacks();
    const int resident = ResidentEditorPanel(kPanelFile);
    const int panel = resident > 0 ? resident : LoadEditorPanel(kPanelFile);
    if (panel < 0) {
        qmzLog(LOG_MAJOR, "The course multi-select panel cannot be loaded (%s)", ui::lastErrorDetail().c_str());
        return -1;
    }
    int added = 0;
    {
        // The inner block ends the session before the panel it is attached to can be discarded.
        // After a cancel `added` is 0, because only apply raises the count.
        SimpleCourseSelSession session(panel, branchId);
        ModalRunner::run(session);
        added = session.added();
    }
    // A resident panel is left loaded for the next opening; only a panel loaded by this call is
    // discarded.
    if (panel != resident) ui::discardPanel(panel);
    return added;
}

void RegisterSimpleCourseSelCallbacks()
{
    using S = SimpleCourseSelSession;
    registerScreenCallbacks({
        {"SimpleCourseSelHelpCallback", panelKeys()},
        {"SimpleCourseSelSelectorCallback", onCommit<S>([](S& s, int control) { s.selectorChanged(control); })},
        {"SimpleCourseSelSearchCallback",
         [](int panel, int, int event, void*, int, int) {
             // Value changes count as well as commits, so the list follows the search text while
             // it is being typed.
             if (event != ui::EV_COMMIT && event != ui::EV_VALUE_CHANGED) return 0;
             if (S* s = screenSession<S>(panel)) s->refresh();
             return 0;
         }},
        {"SimpleCourseSelListCallback", onCommit<S>([](S& s, int) { s.ticked(); })},
        {"SimpleCourseSelConfirmCallback", confirmButton()},
    });
}
