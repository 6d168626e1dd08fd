// The branches screen: the branches of one programme and year in a table,
// over a working copy of the whole branch store. Branches are added,
// deleted, renamed, put in order, moved to another programme or year (the
// same branch, so its courses and groups stay with it) and copied into
// years of another programme (new branches). OK rebuilds the store and
// takes the deleted branches out of courses and groups.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editors/screenkit.h"
#include "editors/studyscreens.h"
#include "forms/selectors.h"
#include "model/blocked_years.h"
#include "model/group.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/settings.h"
#include "model/studystructure.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";
// These values index the cells of a row, so refresh() must list its cells in exactly this order
// for readBack() to pick the right ones.
enum Column { NAME = 0, POINTS, TRANSLATION, CODE, STUDENTS, GROUPS, IN_GROUPS, ID, ORDER, COLUMNS };

// The programme a branch is listed under: its index in the store; 0 (the
// default programme) for a branch of no listed programme.
int programIndexOf(const Branch& b)
{
    // The search starts at 1 because entry 0 is the fallback anyway: a branch with the first
    // programme's id and one with an unknown id both end at 0.
    const auto& programs = P().programArray;
    for (size_t i = 1; i < programs.size(); ++i)
        if (programs[i].id == b.program_id) return static_cast<int>(i);
    return 0;
}

// Turns a list index back into a programme id; an index outside the store, or an empty store,
// gives 0.
int programIdAt(int index)
{
    const auto& programs = P().programArray;
    return index >= 0 && static_cast<size_t>(index) < programs.size() ? programs[static_cast<size_t>(index)].id : 0;
}

// Years offered for a programme: its own, or the most of any for the default.
int yearsOf(int index) { return std::max(1, index > 0 ? SelectorYearCount(programIdAt(index)) : SelectorYearCount(0)); }

class BranchesSession;

// The programme chooser of a move or a copy.
class ChooserSession : public EditorSession {
public:
    ChooserSession(int panel, bool copy, BranchesSession& owner);
    void programChanged() { fillYears(); }
    void yearTicked(int index);
    bool apply() override;
    // The choice alters only the owner's buffer, so OK here is not yet a change of the project.
    bool marksProjectChanged() const override { return false; }
    std::string helpKey() const override { return "IzberiProgram"; }

private:
    void fillYears();
    bool copy_;
    // Outlives the chooser, which openChooser() runs as a local of one of the owner's methods.
    BranchesSession& owner_;
};

// buffer_ holds the branches and the table is a view of one programme and year. Commands first
// call readBack() to take the cells in, then change buffer_ and call refresh(). Rows and branches
// are tied by id, since positions in buffer_ shift as branches come and go.
class BranchesSession : public EditorSession {
public:
    explicit BranchesSession(int panel) : table_(COLUMNS, NAME)
    {
        attach(panel, EDITOR_EDIT);
        buffer_ = P().branchArray;
        // Every id in the store is seen first, so that a new branch does not receive one already
        // in use.
        for (const Branch& b : buffer_) ids_.see(b.id);
        table_.setFixedColumns({GROUPS, IN_GROUPS, ID});
        table_.setIdColumn(ID);
        // The order matters: fillPrograms() sets the programme that fillYears() needs, and
        // refresh() lists by both.
        fillPrograms();
        fillYears();
        refresh();
    }

    // ---- the chosen programme and year

    void selectionChanged(int control)
    {
        // Cells are taken in while the old rows are still loaded; after refresh() replaces them,
        // unread edits would be gone.
        readBack();
        const std::string name = ui::ctrlName(panel(), control);
        if (name == "PROGRAM") {
            program_ = ui::intValue(panel(), "PROGRAM", 0);
            // May also change the year: with year 4 shown, a programme of 3 years brings it down
            // to 3.
            fillYears();
        } else {
            year_ = ui::intValue(panel(), "YEAR", 1);
        }
        refresh();
    }

    // ---- commands

    void add()
    {
        readBack();
        if (IsYearBlocked(year_)) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return;
        }
        if (!roomFor(1)) return;
        Branch b;
        initBranch(&b);
        b.id = ids_.next();
        // The maximum runs over the whole buffer, not just the shown rows. With 3 the highest here
        // and 7 in another year, the new branch gets 8 and still comes last.
        b.order = largestOrder() + 1;
        b.program_id = programIdAt(program_);
        b.year = year_;
        buffer_.push_back(b);
        // Passing the id makes the new row the active one.
        refresh(b.id);
        ui::setFocus(panel(), kTable);
    }

    void remove()
    {
        readBack();
        Branch* b = activeBranch();
        if (!b) return;
        if (!CanEditBranch(b->id) || !IsBranchEditable(b)) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return;
        }
        if (!editorPopups().confirm(DELETE_TITLE, fmtMsg(MAIN_DELETE_BRANCH, b->name))) return;
        // The id is copied because erase_if shifts the elements, after which b no longer points at
        // this branch.
        const int id = b->id;
        std::erase_if(buffer_, [id](const Branch& x) { return x.id == id; });
        refresh();
    }

    // Up (PROPOSE) or down (DOWN) in the order of the programme's year.
    void move(int control)
    {
        readBack();
        const bool up = ui::ctrlName(panel(), control) == "PROPOSE";
        std::vector<Branch*> rows = shownBranches();
        const Branch* active = activeBranch();
        auto it = std::find(rows.begin(), rows.end(), active);
        if (it == rows.end()) return;
        const size_t at = static_cast<size_t>(it - rows.begin());
        // The first row cannot go up nor the last one down.
        if (up ? at == 0 : at + 1 >= rows.size()) return;
        if (IsYearBlocked(year_)) return;
        std::vector<int> orders;
        for (const Branch* b : rows) orders.push_back(b->order);
        // Only pointers change places; the branches stay put in buffer_, so `active` still points
        // at the moved branch for the refresh below.
        std::swap(rows[at], rows[up ? at - 1 : at + 1]);
        // Order numbers stay with the positions and are forced to rise, so equal ones cannot undo
        // the swap. Rows A 2, B 2, C 5 with B moved up: the numbers become 2, 3, 5 and the result
        // is B 2, A 3, C 5.
        for (size_t i = 1; i < orders.size(); ++i) orders[i] = std::max(orders[i], orders[i - 1] + 1);
        for (size_t i = 0; i < rows.size(); ++i) rows[i]->order = orders[i];
        refresh(active->id);
    }

    void openChooser(bool copy);

    // The chooser's choice for the active row: a move to one year, or a copy
    // into every ticked one. False when refused (the chooser stays).
    bool chosen(int programIndex, const std::vector<int>& years, bool copy)
    {
        Branch* b = activeBranch();
        // With no active row there is nothing to do, and true lets the chooser close.
        if (!b) return true;
        if (years.empty()) return false;
        const int targetProgram = programIdAt(programIndex);
        if (copy) {
            if (!roomFor(years.size())) return false;
            // A copy by value, because push_back below may reallocate buffer_ and leave b
            // dangling.
            const Branch source = *b;
            for (int y : years) {
                Branch c = source;
                // The copy is a branch of its own, so it drops the source's unique_id, old_id and
                // merge_id and draws a fresh id.
                c.unique_id.clear();
                c.old_id = -1;
                c.merge_id = 0;
                c.id = ids_.next();
                // Computed anew for each copy, so they follow one another: with 9 the largest,
                // copies into years 1 and 2 get 10 and 11.
                c.order = largestOrder() + 1;
                c.program_id = targetProgram;
                c.year = y;
                buffer_.push_back(std::move(c));
            }
            refresh(source.id);
            return true;
        }
        // yearTicked() leaves a single tick in a move, so the first year is the chosen one.
        const int y = years.front();
        if (programIndex == program_ && y == year_) {
            editorPopups().message(ERROR_TITLE, MAIN_CANNOT_COPY_ON_SELF);
            return false;
        }
        // The same branch in its new place: courses and groups keep it.
        b->program_id = targetProgram;
        b->year = y;
        // Puts the branch last in its new place, whatever order numbers are in use there.
        b->order = largestOrder() + 1;
        // No id is passed: the moved branch has left the shown list, so there is no row to make
        // active.
        refresh();
        return true;
    }

    // ---- the frame

    void readBack() override
    {
        table_.readBack(panel(), kTable);
        for (const auto& r : table_.rows()) {
            // Rows the user may not change are never written back, whatever their cells hold.
            if (r.readOnly) continue;
            Branch* b = byId(r.id);
            if (!b) continue;
            b->name = CutText(r.cells[NAME], BRANCH_NAME_LEN);
            b->points = numberOfText(r.cells[POINTS], b->points);
            b->translation = CutText(r.cells[TRANSLATION], BRANCH_NAME_LEN);
            b->code = CutText(r.cells[CODE], BRANCH_CODE_LEN);
            // A negative entry is stored as 0.
            b->students = std::max(0, numberOfText(r.cells[STUDENTS], b->students));
            // A changed order number moves the row only at the next refresh(), which sorts by it.
            b->order = numberOfText(r.cells[ORDER], b->order);
        }
    }

    bool apply() override
    {
        // Store order: programme by programme, year by year, as listed.
        std::vector<Branch> ordered = buffer_;
        // Sorts a copy, so a refused OK leaves buffer_ as it was. The sort is stable to keep
        // branches of the same programme and year in their buffer order.
        std::stable_sort(ordered.begin(), ordered.end(), [](const Branch& a, const Branch& b) {
            const int pa = programIndexOf(a), pb = programIndexOf(b);
            return pa != pb ? pa < pb : a.year < b.year;
        });
        const StudyResult result = ApplyBranches(ordered);
        // The reason is shown and false returned, so the edits are still in buffer_ for another
        // attempt.
        if (!result.ok()) editorPopups().message(ERROR_TITLE, result.reason);
        return result.ok();
    }

    std::string helpKey() const override { return "Smeri"; }

    int program() const { return program_; }
    int year() const { return year_; }

private:
    // The pointer is good only until buffer_ gains or loses an element; callers that change the
    // buffer copy what they need first.
    Branch* byId(int id)
    {
        for (Branch& b : buffer_)
            if (b.id == id) return &b;
        return nullptr;
    }

    int largestOrder() const
    {
        // An empty buffer gives 0, so the first branch gets order 1.
        int m = 0;
        for (const Branch& b : buffer_) m = std::max(m, b.order);
        return m;
    }

    bool roomFor(size_t more)
    {
        // The limit applies to the branches of all programmes together. A branch deleted on this
        // screen frees its place at once, before OK.
        if (buffer_.size() + more <= static_cast<size_t>(MAX_BRANCHES)) return true;
        editorPopups().message(MESSAGE_TITLE, fmtMsg(MAIN_TOO_MANY_BRANCHES, MAX_BRANCHES));
        return false;
    }

    // The branches of the chosen programme and year, by their order.
    std::vector<Branch*> shownBranches()
    {
        std::vector<Branch*> rows;
        // Compares list indexes rather than programme ids, so that branches of no listed programme
        // still show up under entry 0.
        for (Branch& b : buffer_)
            if (programIndexOf(b) == program_ && b.year == year_) rows.push_back(&b);
        std::stable_sort(rows.begin(), rows.end(), [](const Branch* a, const Branch* b) { return a->order < b->order; });
        return rows;
    }

    Branch* activeBranch()
    {
        // Goes through the rows loaded by the last refresh(): table row to id, then id to branch.
        // Null when no row is active.
        const int at = table_.activeRow(panel(), kTable);
        if (at < 0) return nullptr;
        return byId(table_.rows()[static_cast<size_t>(at)].id);
    }

    void fillPrograms()
    {
        const auto& programs = P().programArray;
        ui::clearItems(panel(), "PROGRAM");
        // Entry 0 is always present, with a notice as its text when the store is empty. The item
        // values are store indexes, not programme ids.
        ui::insertItem(panel(), "PROGRAM", -1, programs.empty() ? XMH_NO_PROGRAMS : programs.front().name, 0);
        for (size_t i = 1; i < programs.size(); ++i)
            ui::insertItem(panel(), "PROGRAM", -1, programs[i].name, static_cast<int>(i));
        // Opens on the first programme after the default one when there is one.
        program_ = programs.size() > 1 ? 1 : 0;
        ui::setInt(panel(), "PROGRAM", program_);
    }

    void fillYears()
    {
        const int years = yearsOf(program_);
        ui::clearItems(panel(), "YEAR");
        for (int y = 1; y <= years; ++y) ui::insertItem(panel(), "YEAR", -1, std::to_string(y) + ". " + SEL_YEAR, y);
        // yearsOf() gives at least 1, so the range of the clamp is never empty.
        year_ = std::clamp(year_, 1, years);
        ui::setInt(panel(), "YEAR", year_);
    }

    void refresh(int activeId = 0)
    {
        std::vector<RowTableEditor::Row> rows;
        int active = -1;
        for (const Branch* b : shownBranches()) {
            int groups = 0, inGroups = 0;
            // Counted from the project's groups, not from this buffer. Two groups of 20 and 25
            // show as 2 and 45; with no groups the size cell stays empty instead of showing 0.
            for (const Group* g : P().groupMap)
                if (g->branch_id == b->id) {
                    ++groups;
                    inGroups += g->size;
                }
            RowTableEditor::Row r{b->id,
                                  {b->name, std::to_string(b->points), b->translation, b->code,
                                   std::to_string(b->students), std::to_string(groups),
                                   groups > 0 ? std::to_string(inGroups) : std::string(), std::to_string(b->id),
                                   std::to_string(b->order)}};
            r.readOnly = !IsBranchEditable(b);
            // The row is not yet pushed, so the current size is the index it will get.
            if (b->id == activeId) active = static_cast<int>(rows.size());
            rows.push_back(std::move(r));
        }
        table_.load(std::move(rows));
        table_.show(panel(), kTable, settings().colors.InsufficientRightsColor, active);
        const bool blocked = IsYearBlocked(year_) != 0;
        // CONFIRM is dimmed along with the editing buttons, and choosing a year that is not
        // blocked enables them again.
        for (const char* c : {"ADD", "DELETE", "PROPOSE", "DOWN", "CONFIRM"}) ui::setDimmed(panel(), c, blocked);
        // Moving and copying need a second programme in the store and a shown programme other than
        // the default entry.
        const bool noMove = blocked || P().programArray.size() < 2 || program_ == 0;
        for (const char* c : {"NEW_PROGRAM", "COPY_TO_PROGRAM"}) ui::setDimmed(panel(), c, noMove);
    }

    std::vector<Branch> buffer_;
    IdCounter ids_;
    RowTableEditor table_;
    int program_ = 0;  // index in the programme store
    int year_ = 1;
};

// ---------------------------------------------------------------- the chooser

ChooserSession::ChooserSession(int panel, bool copy, BranchesSession& owner) : copy_(copy), owner_(owner)
{
    attach(panel, EDITOR_EDIT);
    const auto& programs = P().programArray;
    ui::clearItems(panel, "RING");
    // Starts at 1, so the default programme is not offered as a target.
    for (size_t i = 1; i < programs.size(); ++i) ui::insertItem(panel, "RING", -1, programs[i].name, static_cast<int>(i));
    // Preselects the programme shown behind the chooser, unless it is the default one, which is
    // not in the list.
    if (ui::indexOfValue(panel, "RING", owner.program()) >= 0) ui::setInt(panel, "RING", owner.program());
    ui::setLabel(panel, "CHOOSE", copy ? MAIN_COPY : MAIN_MOVE);
    ui::setDimmed(panel, "CHOOSE", programs.size() < 2);
    // Comes after the programme is set, since the years are read from that choice.
    fillYears();
}

void ChooserSession::fillYears()
{
    const int program = ui::intValue(panel(), "RING", 0);
    ui::clearItems(panel(), "YEAR");
    // Without a chosen programme the year list stays empty, so apply() collects no years and
    // chosen() refuses.
    if (program <= 0) return;
    for (int y = 1; y <= yearsOf(program); ++y) ui::insertItem(panel(), "YEAR", -1, std::to_string(y) + ".", y);
}

// A move goes to one year: a tick clears the others.
void ChooserSession::yearTicked(int index)
{
    // A copy may tick several years. Unticking an item needs no further work either, so both leave
    // here.
    if (copy_ || !ui::isItemChecked(panel(), "YEAR", index)) return;
    for (int i = 0; i < ui::itemCount(panel(), "YEAR"); ++i)
        if (i != index) ui::setItemChecked(panel(), "YEAR", i, false);
}

bool ChooserSession::apply()
{
    std::vector<int> years;
    // Collects the item values, which are the years themselves, in rising order; the item at index
    // 0 is year 1.
    for (int i = 0; i < ui::itemCount(panel(), "YEAR"); ++i)
        if (ui::isItemChecked(panel(), "YEAR", i)) years.push_back(ui::itemValue(panel(), "YEAR", i));
    return owner_.chosen(ui::intValue(panel(), "RING", 0), years, copy_);
}

void BranchesSession::openChooser(bool copy)
{
    // Takes pending cell edits in first, so that a copy made in the chooser carries them.
    readBack();
    ScreenPanel chooser("izberi_program.ui");
    if (chooser.handle() <= 0) return;
    // Declared after the panel, so the session is destroyed before the panel it is attached to.
    ChooserSession session(chooser.handle(), copy, *this);
    runScreenOn(session);
}

}  // namespace

int SelectBranches()
{
    ScreenPanel panel("smeri.ui");
    if (panel.handle() <= 0) return -1;
    BranchesSession session(panel.handle());
    // Every result other than 1 counts as closed without OK; -1 is left for a panel that did not
    // load.
    return runScreenOn(session) == 1 ? 1 : 0;
}

void RegisterBranchesCallbacks()
{
    using S = BranchesSession;
    using C = ChooserSession;
    registerScreenCallbacks({
        {"SmeriCallback", panelKeys()},
        {"BranchSelectYearCallback", onCommit<S>([](S& s, int control) { s.selectionChanged(control); })},
        {"BranchTableValueChangedCallback", onCommit<S>([](S& s, int) { s.readBack(); })},
        {"NewBranchCallback", onCommit<S>([](S& s, int) { s.add(); })},
        {"DeleteBranchCallback", onCommit<S>([](S& s, int) { s.remove(); })},
        {"SetNewProgramCallback", onCommit<S>([](S& s, int) { s.openChooser(false); })},
        {"CopyToProgramCallback", onCommit<S>([](S& s, int) { s.openChooser(true); })},
        {"MoveCourseCallback", onCommit<S>([](S& s, int control) { s.move(control); })},
        {"ConfirmBranchCallback", confirmButton()},
        {"IzberiProgramCallback", panelKeys()},
        {"ProgramSelChangedCallback", onCommit<C>([](C& s, int) { s.programChanged(); })},
        {"ProgramSelYearCallback",
         [](int panel, int, int event, void*, int data1, int) {
             // Written out instead of using onCommit because the ticked item's index comes in
             // data1, while onCommit's handlers receive only the session and the control.
             if (event == ui::EV_COMMIT)
                 if (C* s = screenSession<C>(panel)) s->yearTicked(data1);
             return 0;
         }},
        {"ChooseProgramCallback", confirmButton()},
    });
    registerMissingCallbacks({{"QuitPopupCallback", closeButton()}});
    ui::registerMenuCallback("SelectBranchesCallback", [](int, int, void*, int) { SelectBranches(); });
}
