// The course list (izberi_predmet.ui, panel COURSE_SEL): the entry to the
// course editor. A screen without a working copy: each of its commands
// changes the model at once (delete, order, sort, web note, branches, the
// exam-data import) and marks the project changed itself.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editors/coursechooser.h"
#include "editors/coursefilter.h"
#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "exchange/csvimport.h"
#include "exchange/csvimportframe.h"
#include "forms/fillers.h"
#include "forms/selectors.h"
#include "model/blocked_years.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/schedule.h"
#include "model/services.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kPanelFile = "izberi_predmet.ui";
constexpr const char* kTable = "TABLE";

// What the user expects to find again at the next opening: the programme,
// year and branch, the check boxes, the search text and the filter aid.
SelectorHolder gSelection = [] {
    SelectorHolder h;
    h.year = 0;
    return h;
}();
// Only the check boxes, search text and filter aid of this object count; filter() overwrites its
// programme, year and branch with those of gSelection.
CourseFilter gFlags;

// The session of the open list panel. It holds no course pointers between events: each command
// asks the table for its active course again, and after a change refresh() rebuilds the table from
// the model.
class CourseListSession : public EditorSession {
public:
    explicit CourseListSession(int panel);

    // Nothing is left to store on closing, since the commands have already written to the model.
    bool apply() override { return true; }
    std::string helpKey() const override { return "IzberiPredmet"; }

    // The table from the filter; the course that was active stays active.
    void refresh(int activeCourse = -1);
    void selectorChanged(int control);
    void filterChanged(int control);
    void tableEvent(int control, int event, int data1, int data2);
    void addCourse();
    void addToBranch();
    void editCourse();
    void deleteCourse();
    void move(int control);
    void saveNote();
    void importExamData();

private:
    CourseFilter filter() const;
    void fillFilterAids();
    void showNote();
    // A command on a course that the blocked years leave read-only is refused.
    bool editable(const Course* c);

    Selector selector_;
};

// Points to a session on the stack of SelectCourse, so it is valid only while that call runs.
CourseListSession* gOpen = nullptr;

CourseListSession::CourseListSession(int panel)
{
    // Attached first, because fillFilterAids and refresh reach the controls through panel().
    attach(panel, EDITOR_EDIT);
    selector_.offerAllYears = true;
    PrepareSelector(&selector_, &gSelection, panel, "PROGRAM", "YEAR", "BRANCH", "", "", "");
    ui::setInt(panel, "ONLY_EXAMS", gFlags.onlyExams);
    ui::setInt(panel, "ONLY_MAJORS", gFlags.onlyMajors);
    ui::setInt(panel, "ONLY_NOTES", gFlags.onlyNotes);
    ui::setInt(panel, "ONLY_MODULAR", gFlags.onlyModular);
    ui::setText(panel, "SEARCH", gFlags.search);
    ui::setMaxLength(panel, "NOTE", static_cast<int>(COURSE_PUSHNOTE_LEN));
    // Must come before refresh: it drops a remembered filter aid that no course uses any more,
    // which would otherwise leave the list empty.
    fillFilterAids();
    refresh();
}

CourseFilter CourseListSession::filter() const
{
    CourseFilter f = gFlags;
    f.program = gSelection.program;
    f.year = gSelection.year;
    f.branch = gSelection.branch;
    return f;
}

// Rebuilds the filter aid choices from the courses and selects the remembered one again. "All" has
// value 0 and the aids count from 1, so with aids A and B and B remembered, chosen becomes 2.
void CourseListSession::fillFilterAids()
{
    const int p = panel();
    ui::clearItems(p, "FILTER");
    ui::insertItem(p, "FILTER", -1, SEL_BRANCHES_ALL, 0);  // "All": every filter aid
    int chosen = 0, value = 0;
    for (const std::string& aid : CourseFilterAids()) {
        ui::insertItem(p, "FILTER", -1, aid, ++value);
        if (aid == gFlags.filterAid) chosen = value;
    }
    // The remembered aid is no longer in use, so both the filter and the control fall back to
    // "All".
    if (chosen == 0) gFlags.filterAid.clear();
    ui::setInt(p, "FILTER", chosen);
}

// A negative id means "keep the current course"; 0 or an id that the filter hides makes the first
// row active.
void CourseListSession::refresh(int activeCourse)
{
    const int p = panel();
    if (activeCourse < 0) {
        // The id has to be read before FillCourseTable deletes the rows it comes from.
        const Course* c = ui::rowCount(p, kTable) > 0 ? SelectedCourse(p, kTable) : nullptr;
        activeCourse = c ? c->id : 0;
    }
    FillCourseTable(p, kTable, filter(), true);
    const int row = CourseTableRow(p, kTable, activeCourse);
    if (ui::rowCount(p, kTable) > 0) ui::setActiveCell(p, kTable, row > 0 ? row : 1, 1);
    const bool empty = ui::rowCount(p, kTable) == 0;
    // These commands work on the active row and so need at least one.
    for (const char* c : {"EDIT", "DELETE", "UP", "DOWN", "SAVE_NOTE"}) ui::setDimmed(p, c, empty);
    showNote();
}

void CourseListSession::showNote()
{
    const Course* c = SelectedCourse(panel(), kTable);
    ui::setText(panel(), "NOTE", c ? c->pushnote : std::string());
}

// Shows the refusal itself, so callers just return on false.
bool CourseListSession::editable(const Course* c)
{
    if (IsCourseEditable(c)) return true;
    editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
    return false;
}

void CourseListSession::selectorChanged(int control)
{
    // The selection has to be updated before refresh, which reads it through filter().
    UpdateSelector(&selector_, panel(), control);
    refresh();
}

// Shared by the check boxes, the search box and the filter aid list; the control's name tells
// which field of gFlags to set.
void CourseListSession::filterChanged(int control)
{
    const int p = panel();
    const std::string name = ui::ctrlName(p, control);
    if (name == "ONLY_EXAMS") gFlags.onlyExams = ui::intValue(p, control) != 0;
    else if (name == "ONLY_MAJORS") gFlags.onlyMajors = ui::intValue(p, control) != 0;
    else if (name == "ONLY_NOTES") gFlags.onlyNotes = ui::intValue(p, control) != 0;
    else if (name == "ONLY_MODULAR") gFlags.onlyModular = ui::intValue(p, control) != 0;
    else if (name == "SEARCH") gFlags.search = ui::text(p, control);
    else if (name == "FILTER") {
        // Index 0 is the "All" item, stored as an empty aid, which CourseMatches takes as no
        // condition.
        const int i = ui::getIndex(p, control);
        gFlags.filterAid = i > 0 ? ui::itemLabel(p, control, i) : std::string();
    }
    refresh();
}

void CourseListSession::tableEvent(int control, int event, int data1, int data2)
{
    const int p = panel();
    if (event == ui::EV_LEFT_DOUBLE_CLICK) {
        // Only a double click on a course's row opens it.
        int row = 0, column = 0;
        // Double clicks outside the cells, such as on a heading, end here without changing the
        // active row.
        if (ui::cellFromPoint(p, control, data2, data1, row, column) != ui::AREA_CELL) return;
        ui::setActiveCell(p, control, row, 1);
        showNote();
        editCourse();
        return;
    }
    const int row = chosenTableRow(p, control, event, data1, data2);
    if (row <= 0) return;
    ui::setActiveCell(p, control, row, 1);
    showNote();
}

// Lets the plugged-in editor create courses, then finds them by comparing ids with the highest one
// known before.
void CourseListSession::addCourse()
{
    // Year 0 means every year, so there is no single year to test for blocking.
    if (gSelection.year > 0 && IsYearBlocked(gSelection.year)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return;
    }
    auto& add = courseListHooks().addCourse;
    if (!add) return;
    // Taken before the editor runs. With 40 here and courses 41 and 42 stored by "OK and next", 42
    // becomes the active one; with none stored, refresh gets -1 and keeps the current course.
    const int before = P().courseMap.maxId;
    add(gSelection.branch);
    fillFilterAids();
    // A course stored under a new id becomes the active row.
    int newest = 0;
    for (const Course* c : P().courseMap)
        if (c->id > before) newest = std::max(newest, c->id);
    refresh(newest > 0 ? newest : -1);
}

void CourseListSession::addToBranch()
{
    // The courses need one definite branch to go to, so "every branch" (0) is refused.
    const int branch = gSelection.branch;
    if (branch <= 0) {
        editorPopups().message(MESSAGE_TITLE, ESC_TOO_FEW_BRANCHES_SELECTED);
        return;
    }
    if (!CanEditBranch(branch)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return;
    }
    if (AddCoursesToBranch(branch) > 0) refresh();
}

void CourseListSession::editCourse()
{
    const Course* c = SelectedCourse(panel(), kTable);
    auto& edit = courseListHooks().editCourse;
    if (!c || !edit) return;
    // The id, not the pointer, is carried over the edit; it finds the row again in the rebuilt
    // table.
    const int id = c->id;
    edit(id);
    // The edit may have brought in a new filter aid or removed the last use of one.
    fillFilterAids();
    refresh(id);
}

void CourseListSession::deleteCourse()
{
    Course* c = SelectedCourse(panel(), kTable);
    if (!c || !editable(c)) return;
    if (!editorPopups().confirm(CONFIRMATION_TITLE, MAIN_DELETE_COURSE)) return;
    const int id = c->id;
    // The row below the deleted one (else the one above) becomes active.
    const int row = CourseTableRow(panel(), kTable, id);
    // The neighbour is looked up while the old rows still stand. Of 3 rows, deleting row 2 picks
    // the id in row 3, deleting row 3 picks that in row 2; a sole row gives 0.
    const int rows = ui::rowCount(panel(), kTable);
    const int next = row < rows ? ui::cellInt(panel(), kTable, row + 1, 2, 0)
                                : row > 1 ? ui::cellInt(panel(), kTable, row - 1, 2, 0) : 0;
    // The lessons go first, so none is left referring to a deleted course id. From
    // deleteCourseById on, c must not be used; only the saved id and next are.
    deleteSchedulesByCourseId(P().scheduleArray, id, "When deleting course");
    deleteCourseById(id);
    RefreshProcessAllocationInfo();
    NeedToBeSaved(1);
    RefreshWorkspace();
    refresh(next);
}

// Handles SORT, UP and DOWN. SORT renumbers every course of the project by name from 1, whatever
// the list shows; the other two exchange the order numbers of two rows that are adjacent in the
// filtered list.
void CourseListSession::move(int control)
{
    const int p = panel();
    const std::string name = ui::ctrlName(p, control);
    if (name == "SORT") {
        if (!editorPopups().confirm(CONFIRMATION_TITLE, MAIN_SORT)) return;
        std::vector<Course*> all;
        for (Course* c : P().courseMap) all.push_back(c);
        std::stable_sort(all.begin(), all.end(),
                         [](const Course* a, const Course* b) { return CustStrICmp(a->name, b->name) < 0; });
        int order = 0;
        for (Course* c : all) c->order = ++order;
        NeedToBeSaved(1);
        refresh();
        return;
    }
    Course* c = SelectedCourse(p, kTable);
    if (!c) return;
    const int row = CourseTableRow(p, kTable, c->id);
    const int other = name == "UP" ? row - 1 : row + 1;
    // UP on the first row gives 0 and DOWN on the last gives one row too many; both do nothing.
    if (row <= 0 || other < 1 || other > ui::rowCount(p, kTable)) return;
    Course* neighbour = getCourseById(ui::cellInt(p, kTable, other, 2, -1));
    // Both courses get a new order number, so both must be editable.
    if (!neighbour || !editable(c) || !editable(neighbour)) return;
    // Courses sharing a sequence number are ordered by their ids: number
    // every course by its place first, so that the exchange moves the pair.
    std::set<int> numbers;
    bool shared = false;
    // The insert stands left of the || so that it runs for each course, even after a duplicate was
    // found.
    for (const Course* x : P().courseMap) shared = !numbers.insert(x->order).second || shared;
    if (shared) {
        std::vector<Course*> all;
        for (Course* x : P().courseMap) all.push_back(x);
        // Same ordering rule as FilteredCourses, so renumbering keeps the places seen on screen.
        // Orders 1, 2, 2 become 1, 2, 3; without this, exchanging 2 with 2 would move nothing.
        std::stable_sort(all.begin(), all.end(), [](const Course* a, const Course* b) {
            return a->order != b->order ? a->order < b->order : a->id < b->id;
        });
        int order = 0;
        for (Course* x : all) x->order = ++order;
    }
    // Courses hidden by the filter keep their numbers: exchanging 3 and 7 past a hidden 5 makes
    // the pair 7 and 3, and both change sides of the hidden one.
    std::swap(c->order, neighbour->order);
    NeedToBeSaved(1);
    refresh(c->id);
}

void CourseListSession::saveNote()
{
    Course* c = SelectedCourse(panel(), kTable);
    if (!c || !editable(c)) return;
    c->pushnote = CutText(ui::text(panel(), "NOTE"), COURSE_PUSHNOTE_LEN);
    NeedToBeSaved(1);
    // A full refresh, since an emptied note can take the course out of a list that shows only
    // courses with notes.
    refresh(c->id);
}

void CourseListSession::importExamData()
{
    std::string path;
    // Any result but 1 leaves before the model is touched.
    if (QmzFileSelectPopupEx(".", "*.csv", MAIN_LOAD_FILE_TITLE, false, true, path) != 1) return;
    ui::setWaitCursor(true);
    const ImportReport report = ImportExamData(path);
    // Reset before the report is shown, so the message does not appear under the wait cursor.
    ui::setWaitCursor(false);
    NeedToBeSaved(1);
    editorPopups().message(report.ok() ? MESSAGE_TITLE : ERROR_TITLE, csvImportMessage(MAIN_EXAM_DATA, path, report));
    refresh();
}

int ensurePanel()
{
    // The resident copy loaded (and localised) with the other panels, else our own.
    if (const int p = ResidentEditorPanel(kPanelFile)) return p;
    // Registered before loading, as the panel's callbacks have to be known by then.
    RegisterCourseChooserCallbacks();
    const int p = LoadEditorPanel(kPanelFile);
    if (p < 0) qmzLog(LOG_MAJOR, "The course list panel cannot be loaded (%s)", ui::lastErrorDetail().c_str());
    return p;
}

}  // namespace

// The object is created at the first call, so another module can plug in its functions without
// depending on the order in which files are initialised.
CourseListHooks& courseListHooks()
{
    static CourseListHooks h;
    return h;
}

// Runs the list until it is closed. Returns -1 only when the panel cannot be loaded, and 0
// otherwise, also when the list is already running.
int SelectCourse()
{
    if (gOpen && ui::panelLoopRunning(gOpen->panel())) return 0;  // modal: not over itself
    const int panel = ensurePanel();
    if (panel < 0) return -1;
    CourseListSession session(panel);
    CourseListSession* previous = gOpen;
    // Set only for the duration of the loop and restored after it, since session ends with this
    // function and RefreshCourseList would otherwise follow a dangling pointer.
    gOpen = &session;
    ModalRunner::run(session);
    gOpen = previous;
    return 0;
}

// Lets other code bring an open list up to date after changing the model; returns the row count,
// or -1 when no list is open.
int RefreshCourseList()
{
    if (!gOpen || !ui::isPanel(gOpen->panel())) return -1;
    gOpen->refresh();
    return ui::rowCount(gOpen->panel(), kTable);
}

// Ties the callback names to the session's methods. The handlers capture nothing and look the
// session up by its panel at each event, so they can be registered before a session exists.
void RegisterCourseListCallbacks()
{
    using S = CourseListSession;
    registerScreenCallbacks({
        {"IzberiPredmetCallback", panelKeys()},
        {"CourseSelSelectorCallback", onCommit<S>([](S& s, int control) { s.selectorChanged(control); })},
        {"ShowOnlyExamsCallback", onCommit<S>([](S& s, int control) { s.filterChanged(control); })},
        {"ShowOnlyMajorsCallback", onCommit<S>([](S& s, int control) { s.filterChanged(control); })},
        {"ShowOnlyNotesCallback", onCommit<S>([](S& s, int control) { s.filterChanged(control); })},
        {"ShowOnlyModularCallback", onCommit<S>([](S& s, int control) { s.filterChanged(control); })},
        {"FilterCourseCallback", onCommit<S>([](S& s, int control) { s.filterChanged(control); })},
        {"CourseSearchCallback",
         [](int panel, int control, int event, void*, int, int) {
             // The list follows the search text as it is typed.
             if (event != ui::EV_COMMIT && event != ui::EV_VALUE_CHANGED) return 0;
             if (S* s = screenSession<S>(panel)) s->filterChanged(control);
             return 0;
         }},
        {"CourseSelTableCallback",
         [](int panel, int control, int event, void*, int data1, int data2) {
             S* s = screenSession<S>(panel);
             if (!s) return 0;
             // Only events that choose a row, and double clicks, are passed on and answered with
             // 1; the rest return 0.
             if (event == ui::EV_LEFT_DOUBLE_CLICK || chosenTableRow(panel, control, event, data1, data2) != 0) {
                 s->tableEvent(control, event, data1, data2);
                 return 1;
             }
             return 0;
         }},
        {"AddCourseCallback", onCommit<S>([](S& s, int) { s.addCourse(); })},
        {"AddCourseAddToBranchCallback", onCommit<S>([](S& s, int) { s.addToBranch(); })},
        {"EditCourseCallback", onCommit<S>([](S& s, int) { s.editCourse(); })},
        {"DeleteCourseCallback", onCommit<S>([](S& s, int) { s.deleteCourse(); })},
        {"MoveCourseCallback2", onCommit<S>([](S& s, int control) { s.move(control); })},
        {"SaveCourseNoteCallback", onCommit<S>([](S& s, int) { s.saveNote(); })},
        {"ImportExamDataCallback", onCommit<S>([](S& s, int) { s.importExamData(); })},
            });
    ui::registerMenuCallback("SelectCourseCallback", [](int, int, void*, int) { SelectCourse(); });
}
