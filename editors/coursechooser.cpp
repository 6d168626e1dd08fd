// The course chooser (sel_course.ui, panel SEL_COURSE): a small modal
// dialog that hands back one course, chosen from the courses of a
// programme, year and branch (and a search text).
#include "editors/coursechooser.h"

#include <string>

#include "editors/coursefilter.h"
#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "forms/selectors.h"
#include "model/course.h"
#include "model/log.h"
#include "model/program.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

void RegisterCourseListCallbacks();
void RegisterSimpleCourseSelCallbacks();

namespace {

constexpr const char* kPanelFile = "sel_course.ui";
constexpr const char* kTable = "TABLE";

// The programme, year and branch of the last use.
SelectorHolder gSelection = [] {
    SelectorHolder h;
    // Year 0 goes with offerAllYears: the first use starts without a year chosen.
    h.year = 0;
    return h;
}();

// A modal session whose result is chosen_. The table and the button both end in choose(), which
// sets it and closes the run; closing in another way leaves it empty, and ChooseCourse returns
// that as no choice.
class CourseChooserSession : public EditorSession {
public:
    CourseChooserSession(int panel, int presetCourseId);

    bool apply() override { return true; }
    std::optional<int> chosen() const { return chosen_; }

    void selectorChanged(int control);
    void searchChanged() { refresh(); }
    void tableEvent(int control, int event, int data1, int data2);
    void choose();

private:
    // -1 keeps the course selected at the moment; 0, or a course the filter leaves out, selects
    // the first row.
    void refresh(int activeCourse = -1);

    Selector selector_;
    std::optional<int> chosen_;
};

CourseChooserSession::CourseChooserSession(int panel, int presetCourseId)
{
    attach(panel, EDITOR_EDIT);
    const Course* preset = getCourseById(presetCourseId);
    // The preset is written into the shared gSelection, so it also becomes the starting filter of
    // the next use. A course without branches, or whose first branch does not resolve, leaves the
    // last filter in place.
    if (preset && preset->branches.count() > 0) {
        if (const Branch* b = getBranchById(preset->branches[0])) {
            gSelection.program = b->program_id;
            gSelection.year = b->year;
            gSelection.branch = b->id;
        }
    }
    selector_.offerAllYears = true;
    // The selector shows what gSelection holds, so the preset has to be in it by now.
    PrepareSelector(&selector_, &gSelection, panel, "PROGRAM", "YEAR", "BRANCH", "", "", "");
    ui::setText(panel, "SEARCH", "");
    refresh(preset ? preset->id : 0);
    ui::setFocus(panel, kTable);
}

void CourseChooserSession::refresh(int activeCourse)
{
    const int p = panel();
    if (activeCourse < 0) {
        // The selected course is read before FillCourseTable replaces the rows; afterwards its row
        // is looked up again by id.
        const Course* c = SelectedCourse(p, kTable);
        activeCourse = c ? c->id : 0;
    }
    CourseFilter f;
    f.program = gSelection.program;
    f.year = gSelection.year;
    f.branch = gSelection.branch;
    f.search = ui::text(p, "SEARCH");
    FillCourseTable(p, kTable, f, true);
    const int row = CourseTableRow(p, kTable, activeCourse);
    // Rows count from 1, so a result of 0 or less means the course is not listed. An empty table
    // gets no active cell and dims the button.
    if (ui::rowCount(p, kTable) > 0) ui::setActiveCell(p, kTable, row > 0 ? row : 1, 1);
    ui::setDimmed(p, "CHOOSE", ui::rowCount(p, kTable) == 0);
}

void CourseChooserSession::selectorChanged(int control)
{
    UpdateSelector(&selector_, panel(), control);
    refresh();
}

void CourseChooserSession::tableEvent(int control, int event, int data1, int data2)
{
    const int p = panel();
    if (event == ui::EV_LEFT_DOUBLE_CLICK) {
        int row = 0, column = 0;
        if (ui::cellFromPoint(p, control, data2, data1, row, column) != ui::AREA_CELL) return;
        // choose() takes the selected row, so the clicked row has to be made active first.
        ui::setActiveCell(p, control, row, 1);
        choose();
        return;
    }
    if (event == ui::EV_KEY && ui::keyWithoutModifiers(data1) == ui::KEY_ENTER && !ui::keyIsCharacter(data1)) {
        choose();
        return;
    }
    const int row = chosenTableRow(p, control, event, data1, data2);
    if (row > 0) ui::setActiveCell(p, control, row, 1);
}

void CourseChooserSession::choose()
{
    const Course* c = SelectedCourse(panel(), kTable);
    // Without a selected course the dialog stays open.
    if (!c) return;
    chosen_ = c->id;
    // ChooseCourse does not look at the run's result; chosen_ carries the answer.
    ModalRunner::close(*this, 1);
}

int ensurePanel()
{
    // The callbacks are registered before the load so that the panel finds them by name.
    RegisterCourseChooserCallbacks();
    const int p = LoadEditorPanel(kPanelFile);
    if (p < 0) qmzLog(LOG_MAJOR, "The course chooser panel cannot be loaded (%s)", ui::lastErrorDetail().c_str());
    return p;
}

}  // namespace

std::optional<int> ChooseCourse(int presetCourseId)
{
    const int panel = ensurePanel();
    if (panel < 0) return std::nullopt;
    std::optional<int> chosen;
    {
        // The inner block ends the session before its panel is discarded; the answer is copied out
        // first.
        CourseChooserSession session(panel, presetCourseId);
        ModalRunner::run(session);
        chosen = session.chosen();
    }
    ui::discardPanel(panel);
    return chosen;
}

void RegisterCourseChooserCallbacks()
{
    using S = CourseChooserSession;
    registerScreenCallbacks({
        {"SelCourseCallback", panelKeys()},
        {"SelCourseSelectorCallback", onCommit<S>([](S& s, int control) { s.selectorChanged(control); })},
        {"SelCourseSearchCallback",
         [](int panel, int, int event, void*, int, int) {
             // Reacting to a changed value as well as to a commit narrows the table while the text
             // is being typed.
             if (event != ui::EV_COMMIT && event != ui::EV_VALUE_CHANGED) return 0;
             if (S* s = screenSession<S>(panel)) s->searchChanged();
             return 0;
         }},
        {"SelCourseTableCallback",
         [](int panel, int control, int event, void*, int data1, int data2) {
             S* s = screenSession<S>(panel);
             if (!s) return 0;
             const bool enter = event == ui::EV_KEY && ui::keyWithoutModifiers(data1) == ui::KEY_ENTER &&
                                !ui::keyIsCharacter(data1);
             // Events the session handles return 1; others return 0 and are left to the table.
             if (event == ui::EV_LEFT_DOUBLE_CLICK || enter || chosenTableRow(panel, control, event, data1, data2) != 0) {
                 s->tableEvent(control, event, data1, data2);
                 return 1;
             }
             return 0;
         }},
        {"ChooseCourseCallback", onCommit<S>([](S& s, int) { s.choose(); })},
        {"CloseSelectCourseCallback", cancelButton()},
    });
    RegisterCourseListCallbacks();
    RegisterSimpleCourseSelCallbacks();
    registerMissingCallbacks({{"QuitPopupCallback", closeButton()}});
}
