// The groups screen: the groups of one branch (or of every branch of a year)
// in a table over a working copy of the group map, with the students'
// group lists copied alongside, so that nothing reaches the project before
// OK (Cancel leaves groups and students as they were). Groups are added,
// deleted with their subgroups, generated in a series for the students not
// yet in groups, and filled with students or emptied; the students dialog
// puts chosen students into one group.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editors/screenkit.h"
#include "editors/studyscreens.h"
#include "forms/selectors.h"
#include "model/blocked_years.h"
#include "model/collation.h"
#include "model/group.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/reservations.h"
#include "model/project.h"
#include "model/settings.h"
#include "model/studystructure.h"
#include "model/textformat.h"
#include "model/trim.h"
#include "model/tutor.h"
#include "platform/ui/ui.h"
#include "project/langtexts.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";
enum Column { NAME = 0, SIZE, PARENT, CLASS, EMAIL, NOTE, ID, COLUMNS };
constexpr unsigned kNotifiedColor = 0xC0C0C0;  // the name of a group with a web notification
constexpr int kStudentsPerGroup = 30;          // the generator's first proposal

// The programme, year and branch chosen last; the screen reopens on them.
SelectorHolder gSelection;
bool gSelectionKept = false;

void findDefaults(SelectorHolder& st)
{
    const auto& programs = P().programArray;
    st = SelectorHolder{};
    st.program = programs.size() > 1 ? programs[1].id : 0;
    for (const Branch& b : P().branchArray)
        if ((st.program == 0 || b.program_id == st.program) && b.year == 1) {
            st.branch = b.id;
            break;
        }
}

bool branchInScope(const Branch& b, const SelectorHolder& st)
{
    if (st.branch != 0) return b.id == st.branch;
    return (st.program == 0 || b.program_id == st.program) && (st.year == 0 || b.year == st.year);
}

// Students belong to a branch by its code and year.
bool studentOf(const Student& s, const Branch& b) { return s.year == b.year && s.branch_code == b.code; }

std::string studentLabel(const Student& s) { return advComposeStudentString(&s, true, false, false, false); }

class GroupsSession : public EditorSession {
public:
    explicit GroupsSession(int panel) : table_(COLUMNS, NAME)
    {
        attach(panel, EDITOR_EDIT);
        CopyGroupMap(&groups_, &P().groupMap);
        students_ = P().studentArray;
        ids_ = IdCounter(GetNextGroupId(&P().groupMap) - 1);
        for (const Group* g : groups_) ids_.see(g->id);
        if (!gSelectionKept) findDefaults(gSelection);
        state_ = gSelection;
        PrepareSelector(&sel_, &state_, panel, "PROGRAM", "YEAR", "BRANCH", "", "", "");
        table_.setFixedColumns({ID});
        table_.setIdColumn(ID);
        refresh();
    }

    // ---- the chosen branch

    void selectionChanged(int control)
    {
        readBack();
        if (auto failure = checkNames()) {
            RefreshSelections(&sel_);  // the lists go back to the shown branch
            showFailure(*failure);
            return;
        }
        UpdateSelector(&sel_, panel(), control);
        gSelection = state_;
        gSelectionKept = true;
        refresh();
    }

    void tableEdited(int row, int column)
    {
        readBack();
        if (row < 1 || row > static_cast<int>(table_.rows().size())) return;
        updateStudentInfo();
        if (column == SIZE + 1) return;
        if (auto failure = checkNames(row - 1)) showFailure(*failure);
    }

    // ---- groups

    void add()
    {
        readBack();
        if (IsYearBlocked(chosenYear())) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return;
        }
        if (state_.branch == 0) return;
        const int id = ids_.next();
        AddElement(&groups_, id, NewGroup(id, "", state_.branch));
        refresh(id);
        ui::setFocus(panel(), kTable);
    }

    void remove()
    {
        readBack();
        Group* g = editableActiveGroup();
        if (!g) return;
        if (!editorPopups().confirm(DELETE_TITLE, fmtMsg(MAIN_DELETE_GROUP, g->name))) return;
        deleteWithSubtree(g->id);
        refresh();
    }

    // The number of groups the generator proposes: one per 30 students not
    // yet in groups, and one more.
    void propose()
    {
        readBack();
        if (state_.branch == 0) return;
        if (!CanEditBranch(state_.branch)) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return;
        }
        openGenerator(std::max(notAllocated(), 0) / kStudentsPerGroup + 1);
    }

    // `n` groups named prefix + number after the branch's groups; the
    // students not yet in groups spread over them, the rest to the last.
    void generate(const std::string& prefix, int n)
    {
        if (n < 1 || state_.branch == 0) return;
        const int students = std::max(notAllocated(), 0);
        const int size = static_cast<int>(std::lround(static_cast<double>(students) / n));
        int k = 0;
        for (const Group* g : groups_) k += g->branch_id == state_.branch;
        int first = 0;
        for (int i = 1; i <= n; ++i) {
            const int id = ids_.next();
            if (i == 1) first = id;
            auto g = NewGroup(id, CutText(prefix + std::to_string(k + i), GROUP_NAME_LEN), state_.branch);
            g->size = i < n ? size : std::max(students - (n - 1) * size, 0);
            AddElement(&groups_, id, std::move(g));
        }
        SetGroupChildrenFlags(&groups_);
        refresh(first);
    }

    // ---- students

    // The students without a group join the groups of the scope (all, or
    // the shown ones), each group up to its size.
    void fillGroups(bool all)
    {
        if (!editorPopups().confirm(CONFIRMATION_TITLE, MAIN_APPLY_GROUP_CHANGES)) return;
        readBack();
        for (Group* g : groups_) {
            const Branch* b = getBranchById(g->branch_id);
            if (!b || (!all && !branchInScope(*b, state_))) continue;
            int count = 0;
            for (const Student& s : students_) count += IntListContains(&s.groups, g->id);
            for (Student& s : students_) {
                if (count >= g->size) break;
                if (s.groups.count() != 0 || !studentOf(s, *b) || !IsStudentEditable(&s)) continue;
                AddToIntList(&s.groups, g->id);
                ++count;
            }
        }
        refresh();
    }

    // The students of the scope (all, or those of the shown branches) leave
    // every group.
    void releaseGroups(bool all)
    {
        if (!editorPopups().confirm(CONFIRMATION_TITLE, all ? MAIN_RELEASE_ALL_GROUPS : MAIN_RELEASE_GROUPS)) return;
        readBack();
        std::vector<const Branch*> scope;
        for (const Branch& b : P().branchArray)
            if (branchInScope(b, state_)) scope.push_back(&b);
        for (Student& s : students_) {
            const bool inScope =
                all || std::any_of(scope.begin(), scope.end(), [&](const Branch* b) { return studentOf(s, *b); });
            if (inScope && IsStudentEditable(&s)) ClearIntList(&s.groups);
        }
        refresh();
    }

    void mapStudents();

    // The details of the active group, on this screen's working copies.
    void editDetails()
    {
        readBack();
        Group* g = editableActiveGroup();
        if (!g) return;
        if (!blocks_) blocks_ = CloneReservationMap(&P().reservationMap);
        const int id = g->id;
        if (EditGroupDetails(GroupDetailsTarget{g, &groups_, blocks_.get(), &deletedBlocks_}) == 1) refresh(id);
    }

    // ---- the frame

    void readBack() override
    {
        table_.readBack(panel(), kTable);
        for (const auto& r : table_.rows()) {
            Group* g = GetGroupById(&groups_, r.id);
            if (!g || r.readOnly) continue;
            g->name = CutText(TrimmedCopy(r.cells[NAME]), GROUP_NAME_LEN);
            g->size = std::max(0, numberOfText(r.cells[SIZE], g->size));
            g->email = CutText(r.cells[EMAIL], GROUP_EMAIL_LEN);
            g->note = CutText(r.cells[NOTE], GROUP_NOTE_LEN);
        }
        manageParents();
        for (const auto& r : table_.rows()) {
            Group* g = GetGroupById(&groups_, r.id);
            if (g && !r.readOnly && g->parent_id != 0) g->group_class = numberOfText(r.cells[CLASS], g->group_class);
        }
    }

    std::optional<EditorFailure> validate() override { return checkNames(); }

    std::vector<EditorQuestion> questions() override
    {
        const int n = notAllocated();
        if (state_.branch == 0 || n == 0) return {};
        return {{WARNING_TITLE, GroupSizeWarningText(n), kTable}};
    }

    bool apply() override
    {
        const StudyResult result = ApplyGroupChanges(groups_, deleted_, students_, blocks_.get(), deletedBlocks_);
        if (!result.ok()) editorPopups().message(ERROR_TITLE, result.reason);
        return result.ok();
    }

    std::string helpKey() const override { return "HSkupine"; }

    // ---- for the dialogs

    Map<Group>& groups() { return groups_; }
    std::vector<Student>& students() { return students_; }
    const SelectorHolder& selection() const { return state_; }
    void refreshAll() { refresh(); }

    // Students of the chosen branch not placed in its top-level groups.
    int notAllocated() const
    {
        const Branch* b = state_.branch ? getBranchById(state_.branch) : nullptr;
        if (!b) return 0;
        int placed = 0;
        for (const Group* g : groups_)
            if (g->branch_id == b->id && g->parent_id == 0) placed += g->size;
        return b->students - placed;
    }

private:
    int chosenYear() const
    {
        const Branch* b = state_.branch ? getBranchById(state_.branch) : nullptr;
        return b ? b->year : state_.year;
    }

    std::vector<Group*> shownGroups()
    {
        std::set<int> branches;
        for (const Branch& b : P().branchArray)
            if (branchInScope(b, state_)) branches.insert(b.id);
        std::vector<Group*> out;
        for (Group* g : groups_)
            if (branches.count(g->branch_id)) out.push_back(g);
        return out;
    }

    // The active row's group; none when no row is active or (after the
    // message) when its year is blocked.
    Group* editableActiveGroup()
    {
        const int at = table_.activeRow(panel(), kTable);
        Group* g = at < 0 ? nullptr : GetGroupById(&groups_, table_.rows()[static_cast<size_t>(at)].id);
        if (g && !IsGroupEditable(g)) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return nullptr;
        }
        return g;
    }

    void refresh(int activeId = 0)
    {
        std::vector<RowTableEditor::Row> rows;
        int active = -1;
        for (const Group* g : shownGroups()) {
            const Group* parent = g->parent_id ? GetGroupById(&groups_, g->parent_id) : nullptr;
            RowTableEditor::Row r{g->id,
                                  {g->name, std::to_string(g->size), parent ? parent->name : std::string(),
                                   std::to_string(g->group_class), g->email, g->note, std::to_string(g->id)}};
            r.readOnly = !IsGroupEditable(g);
            if (g->id == activeId) active = static_cast<int>(rows.size());
            rows.push_back(std::move(r));
        }
        table_.load(std::move(rows));
        table_.show(panel(), kTable, settings().colors.InsufficientRightsColor, active);
        for (size_t i = 0; i < table_.rows().size(); ++i) {
            const Group* g = GetGroupById(&groups_, table_.rows()[i].id);
            ui::setCellBackColor(panel(), kTable, static_cast<int>(i) + 1, NAME + 1,
                                 g && !g->pushnote.empty() ? kNotifiedColor : ui::COLOR_TRANSPARENT);
        }
        const bool noBranch = ui::itemCount(panel(), "BRANCH") <= 1;
        for (const char* c : {"EDIT", "DELETE", "MAP_STUDENTS", "GROUP_STUDENTS", "GROUP_STUDENTS_2"})
            ui::setDimmed(panel(), c, noBranch);
        for (const char* c : {"ADD", "PROPOSE"}) ui::setDimmed(panel(), c, noBranch || state_.branch == 0);
        updateStudentInfo();
    }

    void updateStudentInfo()
    {
        const Branch* b = state_.branch ? getBranchById(state_.branch) : nullptr;
        ui::setInt(panel(), "STUDENTS", b ? b->students : 0);
        ui::setInt(panel(), "NOT_ALLOCATED", notAllocated());
    }

    // The parent named in a row's parent cell; a name that names no group,
    // the group itself or one of its subgroups leaves the group top-level.
    void manageParents()
    {
        for (size_t i = 0; i < table_.rows().size(); ++i) {
            RowTableEditor::Row& r = table_.rows()[i];
            Group* g = GetGroupById(&groups_, r.id);
            if (!g || r.readOnly) continue;
            const std::string name = TrimmedCopy(r.cells[PARENT]);
            Group* parent = name.empty() ? nullptr : GetGroupByName(&groups_, name);
            if (parent && IsGroupDescendendOf(&groups_, g, parent->id)) parent = nullptr;
            g->parent_id = parent ? parent->id : 0;
            const std::string shown = parent ? parent->name : std::string();
            if (shown != r.cells[PARENT]) {
                r.cells[PARENT] = shown;
                ui::setCellText(panel(), kTable, static_cast<int>(i) + 1, PARENT + 1, shown);
            }
        }
        SetGroupChildrenFlags(&groups_);
    }

    // The shown rows' names (`only` >= 0: that row's): none empty, none
    // that another group has.
    std::optional<EditorFailure> checkNames(int only = -1)
    {
        for (size_t i = 0; i < table_.rows().size(); ++i) {
            if (only >= 0 && static_cast<int>(i) != only) continue;
            const Group* g = GetGroupById(&groups_, table_.rows()[i].id);
            if (!g) continue;
            std::optional<std::string> message;
            if (g->name.empty()) message = EGR_NO_NAME;
            for (const Group* other : groups_)
                if (!message && other->id != g->id && other->name == g->name)
                    message = fmtMsg(EGR_DUPLICATE_GROUP_NOTE, g->name);
            if (!message) continue;
            ui::setActiveCell(panel(), kTable, static_cast<int>(i) + 1, NAME + 1);
            return EditorFailure{ERROR_TITLE, *message, kTable};
        }
        return std::nullopt;
    }

    // The group, its subgroups and theirs; their students lose every group.
    void deleteWithSubtree(int id)
    {
        std::vector<int> doomed{id};
        for (size_t i = 0; i < doomed.size(); ++i)
            for (const Group* g : groups_)
                if (g->parent_id == doomed[i] && std::find(doomed.begin(), doomed.end(), g->id) == doomed.end())
                    doomed.push_back(g->id);
        for (int gone : doomed) {
            for (Student& s : students_)
                if (IntListContains(&s.groups, gone)) ClearIntList(&s.groups);
            DeleteElementById(&groups_, gone);
            deleted_.push_back(gone);
            ids_.see(gone);
        }
        SetGroupChildrenFlags(&groups_);
    }

    void openGenerator(int proposed);

    Map<Group> groups_;
    std::unique_ptr<Map<Reservation>> blocks_;  // made when the details screen first opens
    std::vector<int> deletedBlocks_;
    std::vector<Student> students_;
    std::vector<int> deleted_;
    IdCounter ids_;
    SelectorHolder state_;
    Selector sel_;
    RowTableEditor table_;
};

// ---------------------------------------------------------------- the generator

class GeneratorSession : public EditorSession {
public:
    GeneratorSession(int panel, GroupsSession& owner, int proposed) : owner_(owner)
    {
        attach(panel, EDITOR_EDIT);
        ui::setText(panel, "PREFIX", "");
        ui::setInt(panel, "NUM_OF_GROUPS", proposed);
        showSize();
    }

    void showSize()
    {
        const int n = ui::intValue(panel(), "NUM_OF_GROUPS", 0);
        const int students = std::max(owner_.notAllocated(), 0);
        ui::setInt(panel(), "GROUP_SIZE", n > 0 ? static_cast<int>(std::lround(static_cast<double>(students) / n)) : 0);
    }

    bool apply() override
    {
        owner_.generate(ui::text(panel(), "PREFIX"), ui::intValue(panel(), "NUM_OF_GROUPS", 0));
        return true;
    }
    bool marksProjectChanged() const override { return false; }
    std::string helpKey() const override { return "GenSkup"; }

private:
    GroupsSession& owner_;
};

void GroupsSession::openGenerator(int proposed)
{
    ScreenPanel panel("gen_skup.ui");
    if (panel.handle() <= 0) return;
    GeneratorSession session(panel.handle(), *this, proposed);
    runScreenOn(session);
}

// ---------------------------------------------------------------- students of one group

class StudentsDialog : public EditorSession {
public:
    StudentsDialog(int panel, GroupsSession& owner, Group& group) : owner_(owner), group_(group)
    {
        attach(panel, EDITOR_EDIT);
        for (const Student& s : owner.students())
            if (IntListContains(&s.groups, group.id)) chosen_.insert(s.id);
        const Branch* b = getBranchById(group.branch_id);
        state_.program = b ? b->program_id : 0;
        state_.year = b ? b->year : 1;
        state_.branch = b ? b->id : 0;
        PrepareSelector(&sel_, &state_, panel, "PROGRAM", "YEAR", "BRANCH", "", "", "");
        ui::setInt(panel, "ONLY_UNALLOC", 0);
        ui::setInt(panel, "ADJUST_SIZE", 0);
        ui::setText(panel, "FROM", "");
        list_.setPermission([this](const DualItem& item) {
            const Student* s = student(item.value);
            return s && IsStudentEditable(s);
        });
        fill();
    }

    void filterChanged(int control)
    {
        if (ui::ctrlName(panel(), control) != "ONLY_UNALLOC") UpdateSelector(&sel_, panel(), control);
        fill();
    }

    void add()
    {
        const int at = ui::getIndex(panel(), "ALL");
        if (at < 0 || !roomLeft()) return;
        const int id = at < static_cast<int>(list_.offered().size()) ? list_.offered()[static_cast<size_t>(at)].value : 0;
        if (list_.add(at)) chosen_.insert(id);
        show();
    }

    void removeOne()
    {
        const int at = ui::getIndex(panel(), "SELECTED");
        if (at < 0 || at >= static_cast<int>(list_.chosen().size())) return;
        const int id = list_.chosen()[static_cast<size_t>(at)].value;
        if (list_.remove(at)) chosen_.erase(id);
        show();
    }

    // The listed students whose surnames lie in the range "from-to".
    void chooseRange()
    {
        const std::string range = ui::text(panel(), "FROM");
        const size_t dash = range.find('-');
        const std::string from = TrimmedCopy(range.substr(0, dash));
        const std::string to = dash == std::string::npos ? std::string() : TrimmedCopy(range.substr(dash + 1));
        if (from.empty() || to.empty()) {
            editorPopups().message(MESSAGE_TITLE, MAIN_FROM_OR_TO_EMPTY);
            return;
        }
        auto inRange = [&](const std::string& surname) {
            return CustStrICmp(surname.substr(0, from.size()), from) >= 0 &&
                   CustStrICmp(surname.substr(0, to.size()), to) <= 0;
        };
        for (size_t i = 0; i < list_.offered().size();) {
            const Student* s = student(list_.offered()[i].value);
            if (!s || !inRange(s->surname)) {
                ++i;
                continue;
            }
            if (!roomLeft()) break;
            const int id = s->id;
            if (list_.add(static_cast<int>(i))) chosen_.insert(id);
            else ++i;
        }
        show();
    }

    std::vector<EditorQuestion> questions() override
    {
        if (adjustSize()) return {};
        const int n = static_cast<int>(chosen_.size());
        if (n < group_.size) return {{WARNING_TITLE, MAIN_GROUP_NOT_FULL, "SELECTED"}};
        if (n > group_.size) return {{WARNING_TITLE, MAIN_GROUP_TOO_FULL, "SELECTED"}};
        return {};
    }

    bool apply() override
    {
        for (Student& s : owner_.students()) {
            if (chosen_.count(s.id)) AddToIntListIN(&s.groups, group_.id);
            else DeleteIntByValue(&s.groups, group_.id);
        }
        if (adjustSize()) group_.size = static_cast<int>(chosen_.size());
        return true;
    }
    bool marksProjectChanged() const override { return false; }
    std::string helpKey() const override { return "DodajStudent"; }

private:
    bool adjustSize() const { return ui::intValue(panel(), "ADJUST_SIZE", 0) != 0; }

    bool roomLeft()
    {
        if (adjustSize() || static_cast<int>(chosen_.size()) < group_.size) return true;
        editorPopups().message(MESSAGE_TITLE, AST_GROUP_FULL);
        return false;
    }

    const Student* student(int id) const
    {
        for (const Student& s : owner_.students())
            if (s.id == id) return &s;
        return nullptr;
    }

    void fill()
    {
        std::vector<const Branch*> scope;
        for (const Branch& b : P().branchArray)
            if (branchInScope(b, state_)) scope.push_back(&b);
        const bool onlyFree = ui::intValue(panel(), "ONLY_UNALLOC", 0) != 0;
        std::vector<DualItem> offered, chosen;
        for (const Student& s : owner_.students()) {
            if (chosen_.count(s.id)) {
                chosen.push_back({studentLabel(s), s.id});
                continue;
            }
            if (onlyFree && s.groups.count() != 0) continue;
            if (std::none_of(scope.begin(), scope.end(), [&](const Branch* b) { return studentOf(s, *b); })) continue;
            offered.push_back({studentLabel(s), s.id});
        }
        list_.setItems(std::move(offered), std::move(chosen));
        show();
    }

    void show()
    {
        list_.show(panel(), "ALL", "SELECTED");
        ui::setInt(panel(), "ALL_NO", static_cast<int>(list_.offered().size()));
        ui::setInt(panel(), "SEL_NO", static_cast<int>(chosen_.size()));
        ui::setInt(panel(), "MISSING_NO", group_.size - static_cast<int>(chosen_.size()));
    }

    GroupsSession& owner_;
    Group& group_;
    std::set<int> chosen_;
    DualList list_;
    SelectorHolder state_;
    Selector sel_;
};

void GroupsSession::mapStudents()
{
    readBack();
    Group* g = editableActiveGroup();
    if (!g) return;
    ScreenPanel panel("dodaj_student.ui");
    if (panel.handle() <= 0) return;
    StudentsDialog dialog(panel.handle(), *this, *g);
    if (runScreenOn(dialog) == 1) refresh(g->id);
}

}  // namespace

void ForgetGroupsScreenChoices() { gSelectionKept = false; }

int SelectGroups()
{
    ScreenPanel panel("skupine.ui");
    if (panel.handle() <= 0) return -1;
    GroupsSession session(panel.handle());
    return runScreenOn(session) == 1 ? 1 : 0;
}

void RegisterGroupsCallbacks()
{
    using S = GroupsSession;
    using G = GeneratorSession;
    using D = StudentsDialog;
    registerScreenCallbacks({
        {"HSkupineCallback", panelKeys()},
        {"GroupSelectBranchCallback", onCommit<S>([](S& s, int control) { s.selectionChanged(control); })},
        {"GroupTableValueChangedCallback",
         [](int panel, int, int event, void*, int data1, int data2) {
             if (event == ui::EV_COMMIT)
                 if (S* s = screenSession<S>(panel)) s->tableEdited(data1, data2);
             return 0;
         }},
        {"AddGroupCallback", onCommit<S>([](S& s, int) { s.add(); })},
        {"DeleteGroupCallback", onCommit<S>([](S& s, int) { s.remove(); })},
        {"ProposeGroupsCallback", onCommit<S>([](S& s, int) { s.propose(); })},
        {"MapStudentsCallback", onCommit<S>([](S& s, int) { s.mapStudents(); })},
        {"EditGroupDetailsCallback", onCommit<S>([](S& s, int) { s.editDetails(); })},
        {"GroupStudentsCallback", onCommit<S>([](S& s, int) { s.fillGroups(false); })},
        {"GroupAllStudentsCallback", onCommit<S>([](S& s, int) { s.fillGroups(true); })},
        {"ReleaseGroupsCallback", onCommit<S>([](S& s, int) { s.releaseGroups(false); })},
        {"ReleaseAllGroupsCallback", onCommit<S>([](S& s, int) { s.releaseGroups(true); })},
        {"ConfirmGroupsCallback", confirmButton()},
        {"QuitGroupsCallback", cancelButton()},
        {"GenSkupCallback", panelKeys()},
        {"GroupGenCountCallback", onCommit<G>([](G& s, int) { s.showSize(); })},
        {"GroupGenConfirmCallback", confirmButton()},
        {"DodajStudentCallback", panelKeys()},
        {"AddStudSelectorCallback", onCommit<D>([](D& s, int control) { s.filterChanged(control); })},
        {"SelectRangeCallback", onCommit<D>([](D& s, int) { s.chooseRange(); })},
        {"AddStudentToGroupCallback", onCommit<D>([](D& s, int) { s.add(); })},
        {"RemoveStudentFromGroupCallback", onCommit<D>([](D& s, int) { s.removeOne(); })},
        {"AddStudnetsConfirmCallback", confirmButton()},
    });
    registerMissingCallbacks({{"QuitPopupCallback", closeButton()}});
    ui::registerMenuCallback("SelectGroupsCallback", [](int, int, void*, int) { SelectGroups(); });
}
