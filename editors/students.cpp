// The students screen: every student of the project in a table over a
// working copy, filtered by programme, year and branch; students are added,
// deleted, edited in place (the branch cell carries the groups in brackets)
// and read from a CSV file into the chosen branch. The courses dialog sets
// the enrolments of one student. OK makes the working copy the store.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editors/screenkit.h"
#include "editors/studyscreens.h"
#include "exchange/csvimport.h"
#include "exchange/csvimportframe.h"
#include "forms/selectors.h"
#include "model/blocked_years.h"
#include "model/course.h"
#include "model/group.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/studystructure.h"
#include "model/textformat.h"
#include "model/textforms.h"
#include "model/trim.h"
#include "model/tutor.h"
#include "platform/text.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";
// The order is shared by the cells built in refresh and the ones read in readBack, so a new column
// must be added in both. COLUMNS is the number of columns.
enum Column { KEY = 0, SURNAME, NAME, EMAIL, BRANCH, YEAR, ID, COLUMNS };
constexpr unsigned kInGroupsColor = 0xC8E6C9;  // rows of students in groups
constexpr int kMostYears = 9;

// The filter chosen last; the screen reopens on it.
SelectorHolder gFilter;
// False until the user changes the filter, and again after ForgetStudentsScreenChoices; the screen
// then opens with all years instead of `gFilter`.
bool gFilterKept = false;

// "<branch code> [<group>,<group>]".
std::string branchCell(const Student& s)
{
    // Ids without a group are left out, and with no names left the brackets are dropped as well:
    // "INF [A,B]" or just "INF". readBranchCell parses this same form, so the two must change
    // together.
    std::string names;
    for (int id : s.groups)
        if (const Group* g = GetGroupById(id)) names += (names.empty() ? "" : ",") + g->name;
    return names.empty() ? s.branch_code : s.branch_code + " [" + names + "]";
}

// Points of the student's courses below what the branch (or its programme)
// asks for.
bool pointsShort(const Student& s)
{
    // A student whose branch code and year match no branch has no requirement and is not marked.
    const Branch* b = getBranchByCodeAndYear(P().branchArray, s.branch_code, s.year);
    if (!b) return false;
    // The branch's own figure goes first, and the programme's is used when it is zero or less.
    // With 0 on the branch, 30 on the programme and courses worth 28, the student is short.
    int needed = b->points;
    if (needed <= 0)
        if (const Program* p = getProgramById(b->program_id)) needed = p->points;
    if (needed <= 0) return false;
    // A student can hold one course several times, once per type. The set counts it once: a course
    // worth 5 points, taken in two types, adds 5 and not 10.
    std::set<int> courses(s.courses.begin(), s.courses.end());
    int points = 0;
    for (int id : courses)
        if (const Course* c = getCourseById(id)) points += c->points;
    return points < needed;
}

// `students_` holds a copy of every student, while `table_` holds just the rows the filter lets
// through. What the user typed lives in the table until readBack moves it into the copy, so
// commands call readBack before they redraw or store.
class StudentsSession : public EditorSession {
public:
    explicit StudentsSession(int panel) : table_(COLUMNS, KEY)
    {
        attach(panel, EDITOR_EDIT);
        // The copy must be filled before refresh, which builds the table's rows from it.
        load();
        if (!gFilterKept) {
            gFilter = SelectorHolder{};
            gFilter.year = 0;
        }
        state_ = gFilter;
        sel_.offerAllYears = true;
        PrepareSelector(&sel_, &state_, panel, "PROGRAM", "YEAR", "BRANCH", "", "", "");
        table_.setFixedColumns({ID});
        table_.setIdColumn(ID);
        ui::setBackColor(panel, "ALLOCATED_C", kInGroupsColor);
        ui::setBackColor(panel, "NOT_ALLOCATED_C", settings().colors.AllocColor);
        // The colour for missing points is used only when points are switched on, so its legend is
        // hidden otherwise. refresh tests the same flag.
        const bool points = (settings().displayFlags & USE_POINTS) != 0;
        ui::setVisible(panel, "NOT_ALLOCATED_C", points);
        ui::setVisible(panel, "NOT_ALLOCATED_L", points);
        refresh();
    }

    void filterChanged(int control)
    {
        // Reads the table while it still shows the old rows. refresh replaces them, and edits not
        // yet read back would be lost.
        readBack();
        UpdateSelector(&sel_, panel(), control);
        // Remembered at once, so the choice survives even when the screen is cancelled.
        gFilter = state_;
        gFilterKept = true;
        refresh();
    }

    void add()
    {
        readBack();
        if (IsYearBlocked(chosenYear())) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return;
        }
        // The limit is checked against the whole working copy, including students the filter
        // hides.
        if (students_.count() >= MAX_STUDENTS) {
            editorPopups().message(MESSAGE_TITLE, fmtMsg(MAIN_TOO_MANY_STUDENTS, MAX_STUDENTS));
            return;
        }
        auto s = std::make_unique<Student>();
        initStudent(s.get());
        s->id = ids_.next();
        const Branch* b = chosenBranch();
        // The new student takes the filter's branch and year, so it passes `listed` and appears in
        // the table being shown.
        s->branch_code = b ? b->code : std::string();
        s->year = chosenYear();
        // Kept in a local, because `s` is empty once it has been moved into the map and refresh
        // still needs the id to make the new row active.
        const int id = s->id;
        AddElement(&students_, id, std::move(s));
        refresh(id);
        ui::setFocus(panel(), kTable);
    }

    void remove()
    {
        readBack();
        Student* s = editableActiveStudent();
        if (!s) return;
        // readBack can create students without telling the counter, so the id is reported here
        // before its student goes.
        ids_.see(s->id);
        DeleteElementById(&students_, s->id);
        refresh();
    }

    void editCourses();

    // The file read into the chosen branch, after the table is stored: the
    // import changes the project at once (the question says so).
    void import()
    {
        if (IsYearBlocked(chosenYear())) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return;
        }
        // Asked before anything is stored, so declining leaves both the project and the table as
        // they were.
        if (!editorPopups().confirm(WARNING_TITLE, MAIN_CONFIRM_STUDENTS)) return;
        readBack();
        // The table goes into the project first, because reload later rebuilds the working copy
        // from there. Without this step unsaved edits would vanish with the import. If storing
        // fails, no file is asked for.
        const StudyResult stored = ReplaceStudents(ordered());
        if (!stored.ok()) {
            editorPopups().message(ERROR_TITLE, stored.reason);
            return;
        }
        // The project has changed by now even if the user chooses no file, so it is marked before
        // the file popup opens.
        NeedToBeSaved(1);
        ui::FileRequest req;
        req.folder = ".";
        req.filter = "*.csv";
        req.title = MAIN_LOAD_FILE_TITLE;
        const ui::FileAnswer a = ui::fileSelectPopup(req);
        if (a.status == ui::FILE_NONE || a.path.empty()) {
            reload();
            return;
        }
        ImportReport report;
        {
            // The block limits the busy state and the wait cursor to the import itself; both have
            // ended when the message opens.
            BusyScope busy;
            ui::setWaitCursor(true);
            report = csvImportStudents(a.path, chosenBranch());
            ui::setWaitCursor(false);
        }
        // Done whatever the report says, so the table shows what the project now holds.
        reload();
        RefreshWorkspace();
        editorPopups().message(report.ok() ? MESSAGE_TITLE : ERROR_TITLE,
                               csvImportMessage(MAIN_STUDENTS, vt::text::pathToText(a.path), report));
    }

    // ---- the frame

    void readBack() override
    {
        table_.readBack(panel(), kTable);
        for (const auto& r : table_.rows()) {
            // Rows the user may not edit are skipped, so their students keep their stored values.
            if (r.readOnly) continue;
            // A row whose id is not in the copy becomes a new student. The raw pointer stays good
            // after the move, because ownership passes to the map and the object itself does not
            // move.
            Student* s = GetElementById(&students_, r.id);
            if (!s) {
                auto added = std::make_unique<Student>();
                initStudent(added.get());
                added->id = r.id;
                s = added.get();
                AddElement(&students_, r.id, std::move(added));
            }
            // The old values are copied before the cells overwrite them, for the comparison at the
            // end of the loop.
            const IntList groups = s->groups;
            const std::string branch = s->branch_code;
            const int year = s->year;
            s->enrol_num = CutText(TrimmedCopy(r.cells[KEY]), STUDENT_ENROL_NUM_LEN);
            s->surname = CutText(TrimmedCopy(r.cells[SURNAME]), STUDENT_NAME_LEN);
            s->name = CutText(TrimmedCopy(r.cells[NAME]), STUDENT_NAME_LEN);
            s->email = CutText(TrimmedCopy(r.cells[EMAIL]), STUDENT_EMAIL_LEN);
            // Set before the branch cell is read, since readBranchCell looks the branch up by code
            // and this year. A typed 12 becomes 9, and text that is no number keeps the present
            // year.
            s->year = std::clamp(numberOfText(r.cells[YEAR], s->year), 0, kMostYears);
            readBranchCell(*s, r.cells[BRANCH]);
            // New groups or another branch bring their courses; enrolments
            // chosen in the courses dialog stay otherwise.
            if (!(s->groups == groups) || s->branch_code != branch || s->year != year) addDefaultCourses(s);
        }
    }

    bool apply() override
    {
        // On failure the reason is shown and false is returned, which tells the frame that nothing
        // was stored; the working copy is still there to be corrected.
        const StudyResult result = ReplaceStudents(ordered());
        if (!result.ok()) editorPopups().message(ERROR_TITLE, result.reason);
        return result.ok();
    }

    std::string helpKey() const override { return "EditStud"; }

    const SelectorHolder& filter() const { return state_; }

private:
    void load()
    {
        // Clearing first lets reload use this too, and drops students that the project no longer
        // has. Pointers into the copy are invalid afterwards.
        ClearMap(&students_);
        for (const Student& s : P().studentArray) {
            AddElement(&students_, s.id, std::make_unique<Student>(s));
            ids_.see(s.id);
        }
    }

    void reload()
    {
        load();
        refresh();
    }

    std::vector<Student> ordered() const
    {
        // Takes the whole copy and not just the listed rows. ReplaceStudents makes its argument
        // the store, so leaving out hidden students would delete them.
        std::vector<Student> out;
        for (const Student* s : students_) out.push_back(*s);
        return out;
    }

    const Branch* chosenBranch() const { return state_.branch ? getBranchById(state_.branch) : nullptr; }
    int chosenYear() const
    {
        // A chosen branch has a year of its own, which goes before the year in the filter. Without
        // a branch the filter's year is used, and that can be 0 for all years.
        const Branch* b = chosenBranch();
        return b ? b->year : state_.year;
    }

    bool listed(const Student& s) const
    {
        // Year 0 and no branch let everyone through. The branch is compared by code, because a
        // student stores the code and not the branch's id.
        if (state_.year != 0 && s.year != state_.year) return false;
        const Branch* b = chosenBranch();
        return !b || s.branch_code == b->code;
    }

    Student* editableActiveStudent()
    {
        // Null means either no active row or no right to edit, and just the second case shows a
        // message. The pointer leads into `students_` and holds until that student is deleted or
        // the copy is loaded again.
        const int at = table_.activeRow(panel(), kTable);
        Student* s = at < 0 ? nullptr : GetElementById(&students_, table_.rows()[static_cast<size_t>(at)].id);
        if (s && !IsStudentEditable(s)) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return nullptr;
        }
        return s;
    }

    // The branch code before the bracket, kept when such a branch of the
    // student's year exists (else cleared); the groups named in the brackets
    // become the student's groups of that branch.
    void readBranchCell(Student& s, const std::string& cell)
    {
        // Without a bracket `open` is npos and the substring is the whole cell, so "INF" and "INF
        // [A]" both give the code INF.
        const size_t open = cell.find('[');
        const std::string code = TrimmedCopy(cell.substr(0, open));
        const Branch* b = code.empty() ? nullptr : getBranchByCodeAndYear(P().branchArray, code, s.year);
        s.branch_code = b ? CutText(code, STUDENT_BRANCH_CODE_LEN) : std::string();
        // Without a branch there is nothing to look group names up in, so the student's groups are
        // left alone.
        if (!b) return;
        std::string inner;
        if (open != std::string::npos) {
            // A missing closing bracket is tolerated: "INF [A,B" is read to its end and names A
            // and B.
            const size_t close = cell.find(']', open);
            inner = cell.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        }
        std::set<int> named;
        // Names that match no group of this branch are ignored, and the set removes repeated ones.
        for (const std::string& piece : TokenizeString(inner, ','))
            if (const Group* g = GetGroupByBranchAndName(&P().groupMap, b->id, TrimmedCopy(piece))) named.insert(g->id);
        // Removes only groups of this branch that are no longer named. If the student is in group
        // 3 of this branch and group 8 of another, and the cell names group 5, then 3 goes, 8
        // stays and 5 is added below. Ids whose group cannot be found stay as well.
        std::erase_if(s.groups.data, [&](int id) {
            const Group* g = GetGroupById(id);
            return g && g->branch_id == b->id && !named.count(id);
        });
        for (int id : named) AddToIntListIN(&s.groups, id);
    }

    void refresh(int activeId = 0)
    {
        std::vector<RowTableEditor::Row> rows;
        int active = -1, inGroups = 0;
        for (const Student* s : students_) {
            if (!listed(*s)) continue;
            RowTableEditor::Row r{s->id,
                                  {s->enrol_num, s->surname, s->name, s->email, branchCell(*s),
                                   std::to_string(s->year), std::to_string(s->id)}};
            r.readOnly = !IsStudentEditable(s);
            // Taken before the row is appended, so the present size is the place the row is about
            // to get.
            if (s->id == activeId) active = static_cast<int>(rows.size());
            inGroups += s->groups.count() > 0;
            rows.push_back(std::move(r));
        }
        table_.load(std::move(rows));
        table_.show(panel(), kTable, settings().colors.InsufficientRightsColor, active);
        const bool points = (settings().displayFlags & USE_POINTS) != 0;
        // Every row gets a colour, transparent included, so none keeps the colour of a student
        // shown there before. Missing points go before group membership. Table rows count from 1,
        // hence `i + 1`.
        for (size_t i = 0; i < table_.rows().size(); ++i) {
            const Student* s = GetElementById(&students_, table_.rows()[i].id);
            unsigned color = ui::COLOR_TRANSPARENT;
            if (s && points && pointsShort(*s)) color = settings().colors.AllocColor;
            else if (s && s->groups.count() > 0) color = kInGroupsColor;
            ui::setRangeBackColor(panel(), kTable, static_cast<int>(i) + 1, 1, static_cast<int>(i) + 1, COLUMNS, color);
        }
        // Both figures describe the filtered rows: how many are listed, and how many of those are
        // in a group.
        ui::setInt(panel(), "ALL", static_cast<int>(table_.rows().size()));
        ui::setInt(panel(), "SEL", inGroups);
    }

    Map<Student> students_;
    IdCounter ids_;
    SelectorHolder state_;
    Selector sel_;
    RowTableEditor table_;
};

// ---------------------------------------------------------------- courses of a student

// The items of the lists are (course, type) pairs; an item's value is its
// place in `pairs_`.
class StudentCoursesSession : public EditorSession {
public:
    // Works on a student of the students screen's copy, held by reference, and changes it in apply
    // alone. `chosen_` holds the enrolments across filter changes, and fill rebuilds both lists
    // from it.
    StudentCoursesSession(int panel, Student& student) : student_(student)
    {
        attach(panel, EDITOR_EDIT);
        ui::setText(panel, "STUDENT", composeStudentString(&student));
        const Branch* b = getBranchByCodeAndYear(P().branchArray, student.branch_code, student.year);
        state_.program = b ? b->program_id : 0;
        // If no branch matches the student, the filter falls back to the student's year, with a
        // negative year raised to 0 for all years.
        state_.year = b ? b->year : std::max(student.year, 0);
        state_.branch = b ? b->id : 0;
        sel_.offerAllYears = true;
        PrepareSelector(&sel_, &state_, panel, "PROGRAM", "YEAR", "BRANCH", "", "", "");
        // Courses and their types are parallel lists, so only the entries present in both form
        // pairs.
        const int n = std::min(student.courses.count(), student.courseTypes.count());
        for (int i = 0; i < n; ++i) chosen_.insert(valueOf(student.courses[i], student.courseTypes[i]));
        fill();
    }

    void filterChanged(int control)
    {
        UpdateSelector(&sel_, panel(), control);
        fill();
    }

    void add()
    {
        const int at = ui::getIndex(panel(), "ALL");
        if (at < 0 || at >= static_cast<int>(list_.offered().size())) return;
        // The value is read first, because adding the item takes it out of the offered list and
        // `at` would no longer point to it.
        const int value = list_.offered()[static_cast<size_t>(at)].value;
        if (list_.add(at)) chosen_.insert(value);
        list_.show(panel(), "ALL", "SELECTED");
    }

    void removeOne()
    {
        const int at = ui::getIndex(panel(), "SELECTED");
        if (at < 0 || at >= static_cast<int>(list_.chosen().size())) return;
        const int value = list_.chosen()[static_cast<size_t>(at)].value;
        if (list_.remove(at)) chosen_.erase(value);
        // Rebuilt and not just shown again, so the removed pair returns to the offered side only
        // if the present filter covers its course.
        fill();
    }

    bool apply() override
    {
        // Both lists are cleared together to stay parallel, then filled from the chosen side,
        // where each item's value leads back to its course and type.
        ClearIntList(&student_.courses);
        ClearIntList(&student_.courseTypes);
        for (const DualItem& item : list_.chosen())
            addStudentCPair(&student_, pairs_[static_cast<size_t>(item.value)].first,
                            pairs_[static_cast<size_t>(item.value)].second);
        return true;
    }
    // Confirming here changes only the working copy of the students screen. The project itself
    // changes when that screen is confirmed.
    bool marksProjectChanged() const override { return false; }

private:
    int valueOf(int course, int type)
    {
        // Gives a pair its number, adding it when new. `pairs_` is only ever appended to, so
        // numbers held in `chosen_` and in the lists stay valid. If (12, -1) comes first it gets
        // 0, (12, 3) then gets 1, and asking for (12, -1) again gives 0.
        const std::pair<int, int> key{course, type};
        auto it = std::find(pairs_.begin(), pairs_.end(), key);
        if (it != pairs_.end()) return static_cast<int>(it - pairs_.begin());
        pairs_.push_back(key);
        return static_cast<int>(pairs_.size()) - 1;
    }

    std::string label(int value) const
    {
        const auto [courseId, type] = pairs_[static_cast<size_t>(value)];
        const Course* c = getCourseById(courseId);
        // A negative type is the whole course and is labelled with MAIN_ALL, so no name is looked
        // up for it. An unknown type leaves the brackets empty, and an unknown course shows its
        // number.
        const char* typeName = type >= 0 ? getPropertyNameById(&P().executionTypeList, type) : nullptr;
        return (c ? c->name : std::to_string(courseId)) + "(" + (type < 0 ? MAIN_ALL : typeName ? typeName : "") + ")";
    }

    // The courses of the chosen branch, or of the chosen year (and
    // programme): the whole course and each of its parts.
    void fill()
    {
        // A chosen branch decides alone. Otherwise all branches of the chosen programme and year
        // count, where 0 in either places no limit.
        std::set<int> branches;
        for (const Branch& b : P().branchArray)
            if (state_.branch != 0 ? b.id == state_.branch
                                   : (state_.program == 0 || b.program_id == state_.program) &&
                                         (state_.year == 0 || b.year == state_.year))
                branches.insert(b.id);
        std::vector<DualItem> offered, chosen;
        for (const Course* c : P().courseMap) {
            if (std::none_of(c->branches.begin(), c->branches.end(), [&](int id) { return branches.count(id) > 0; }))
                continue;
            // Type -1 stands for the whole course and is offered ahead of its parts.
            std::vector<int> values{valueOf(c->id, -1)};
            for (const CoursePart* cp : c->courseParts) values.push_back(valueOf(c->id, cp->type));
            for (int v : values)
                if (!chosen_.count(v)) offered.push_back({label(v), v});
        }
        // The chosen side ignores the filter. apply stores exactly this side, so hiding an
        // enrolment here would delete it on confirm.
        for (int v : chosen_) chosen.push_back({label(v), v});
        list_.setItems(std::move(offered), std::move(chosen));
        list_.show(panel(), "ALL", "SELECTED");
    }

    // Must outlive the session; editCourses keeps it valid by not reloading the copy while the
    // dialog runs.
    Student& student_;
    std::vector<std::pair<int, int>> pairs_;
    std::set<int> chosen_;
    DualList list_;
    SelectorHolder state_;
    Selector sel_;
};

void StudentsSession::editCourses()
{
    // Pending edits are read first, so the dialog opens with the student's current branch and
    // year, and the refresh below does not undo what was typed.
    readBack();
    Student* s = editableActiveStudent();
    if (!s) return;
    const int panel = loadScreenPanel("student_courses.ui");
    if (panel < 0) return;
    StudentCoursesSession session(panel, *s);
    // Only a confirmed dialog has changed the courses. The redraw then updates the points colour
    // and keeps the student's row active.
    if (runScreen(session) == 1) refresh(s->id);
}

}  // namespace

int EditStudents()
{
    const int panel = loadScreenPanel("edit_stud.ui");
    if (panel < 0) return -1;
    StudentsSession session(panel);
    return runScreen(session) == 1 ? 1 : 0;
}

// Clears only the flag; the next opening resets `gFilter` itself.
void ForgetStudentsScreenChoices() { gFilterKept = false; }

void RegisterStudentsCallbacks()
{
    using S = StudentsSession;
    using C = StudentCoursesSession;
    // Covers both the students screen and its courses dialog, so the dialog's names are known
    // before its form is loaded. The adapters are typed by session, so an event reaches its own
    // screen's session even while the dialog runs over the table.
    registerScreenCallbacks({
        {"EditStudCallback", panelKeys()},
        {"EditStudentSelectorCallback", onCommit<S>([](S& s, int control) { s.filterChanged(control); })},
        {"StudentTableCallback", ignoreEvents()},
        {"AddStudentCallback", onCommit<S>([](S& s, int) { s.add(); })},
        {"DeleteStudentCallback", onCommit<S>([](S& s, int) { s.remove(); })},
        {"EditStudentCoursesCallback", onCommit<S>([](S& s, int) { s.editCourses(); })},
        {"CSVImportStudentsCallback", onCommit<S>([](S& s, int) { s.import(); })},
        {"ConfirmEditStudentsCallback", confirmButton()},
        {"CloseEditStudentsCallback", cancelButton()},
        {"studentCoursesHolderCallback", panelKeys()},
        {"StudentCoursesSelectorCallback", onCommit<C>([](C& s, int control) { s.filterChanged(control); })},
        {"SelectStudentCourseCallback", onCommit<C>([](C& s, int) { s.add(); })},
        {"RemoveStudentCourseCallback", onCommit<C>([](C& s, int) { s.removeOne(); })},
        {"ConfirmStudentCoursesCallback", confirmButton()},
        {"QuitStudentCoursesCallback", cancelButton()},
    });
    ui::registerMenuCallback("EditStudentsCallback", [](int, int, void*, int) { EditStudents(); });
}
