/*
 * Shows the teaching obligations of a tutor, a group or a course in modal screens and prints the
 * first two. Opening runs in a fixed order: load the form, fill its table and sums from the
 * engine, run the modal loop, discard the panel. The button and menu callbacks first find the
 * selected entity and refresh the allocation figures, since the fill functions do not. Printing
 * copies the texts and cells of the open screen into a separate print panel, so the paper shows
 * what the screen shows and nothing is calculated again.
 */
#include "workspace/obligationscreen.h"

#include <string>
#include <vector>

#include "engine/obligations.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/settings.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "forms/listutil.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// The screens and print panels share this table name, which lets the same helpers work on both.
constexpr const char* kTable = "TABLE";
constexpr unsigned kWhite = 0xFFFFFF;

// Column widths of the screens' tables (the print panels copy them).
const std::vector<int> kTutorWidths = {330, 120, 50, 220, 130};
const std::vector<int> kGroupWidths = {330, 150, 130, 250};
const std::vector<int> kCourseWidths = {300, 130, 280, 150};

// Prepares what the three screens have in common. The legend takes the same AllocColor that
// putTable gives to allocated rows, so the two must change together.
int loadScreen(const char* file, const std::vector<int>& widths)
{
    int panel = QMZLoadPanel(0, file, 1, Config().language);
    if (panel < 0) return -1;
    ui::setBackColor(panel, "ALLOCATED_C", settings().colors.AllocColor);
    ui::setBackColor(panel, "NOT_ALLOCATED_C", kWhite);
    ui::setLabelsVisible(panel, kTable, false, true);
    // Table columns count from 1 and the vector from 0, hence the added 1.
    for (size_t c = 0; c < widths.size(); ++c)
        ui::setColumnWidth(panel, kTable, static_cast<int>(c) + 1, widths[c]);
    return panel;
}

void putTable(int panel, const ObligationTable& t)
{
    ui::setText(panel, "NAME", t.name);
    // Held back until the rows are complete, so the table is not redrawn for each inserted row;
    // the matching call below has to be reached.
    ui::suspendTableUpdates(panel, kTable, true);
    clearTable(panel, kTable);
    const unsigned alloc = settings().colors.AllocColor;
    const int columns = ui::columnCount(panel, kTable);
    for (const ObligationRow& row : t.rows) {
        ui::insertRows(panel, kTable, -1, 1);
        // The new row was added at the end, so the row count is also its number.
        const int r = ui::rowCount(panel, kTable);
        ui::setRowHeight(panel, kTable, r, row.height);
        // Cells beyond the form's columns are dropped: a row of 5 cells in a table of 4 columns
        // fills 4.
        for (size_t c = 0; c < row.cells.size() && static_cast<int>(c) < columns; ++c) {
            const int col = static_cast<int>(c) + 1;
            ui::setCellText(panel, kTable, r, col, row.cells[c]);
            // Rows not allocated stay transparent and show the table's own background.
            ui::setCellBackColor(panel, kTable, r, col, row.allocated ? alloc : ui::COLOR_TRANSPARENT);
        }
    }
    ui::suspendTableUpdates(panel, kTable, false);
    ui::setText(panel, "HRS_SUM", FormatOblHours(t.sums.planned));
    ui::setText(panel, "ALLOC_HRS_SUM", FormatOblHours(t.sums.placed));
}

// Returns after the user has closed the screen; the panel is discarded here, so its handle must
// not be used afterwards.
int runScreen(int panel)
{
    ui::centerPanel(panel);
    ui::runModal(panel);
    ui::discardPanel(panel);
    return 1;
}

// Grows the print table (and the panel) until every row shows: the panel is
// printed as drawn.
void fitPrintTable(int panel)
{
    // Switched off before measuring, so that the rectangles read below do not include scroll bars.
    ui::setScrollBars(panel, kTable, ui::SCROLL_NONE);
    int rows = 0;
    for (int r = 1; r <= ui::rowCount(panel, kTable); ++r) rows += ui::rowHeight(panel, kTable, r);
    const ui::Rect outer = ui::ctrlRect(panel, kTable);
    const ui::Rect data = ui::tableDataRect(panel, kTable);
    // Adds the table's parts outside the data area, such as labels and borders, and 2 spare units.
    // With rows of 600 in total, an outer height of 300 and a data height of 270, wanted is 600 +
    // 30 + 2 = 632 and the table grows by 332.
    const int wanted = rows + (outer.height - data.height) + 2;
    // A short list keeps the form's size; the table is never shrunk.
    if (wanted <= outer.height) return;
    const int grow = wanted - outer.height;
    ui::setCtrlSize(panel, kTable, outer.width, wanted);
    // The sums below the table move down by the same amount as the table and panel grow, or the
    // longer table would cover them.
    MoveControls(panel, 0, grow, {"TEXTMSG_1", "HRS_SUM", "TEXTMSG_2", "ALLOC_HRS_SUM"});
    ResizePanel(panel, 0, grow);
}

// Takes its contents from the given screen, which must still be loaded and filled.
int printObligations(int screen, const char* file, bool copyHeaders)
{
    ui::PrintAttributes attributes = ui::printAttributes();
    attributes.areaWidth = -1;  // the whole paper, centred
    attributes.areaHeight = -1;
    attributes.xOffset = -1;
    attributes.yOffset = -1;
    ui::setPrintAttributes(attributes);

    int p = QMZLoadPanel(0, file, 1, Config().language);
    if (p < 0) return -1;
    ui::setPanelBackColor(p, kWhite);
    ui::setBackColor(p, "HRS_SUM", kWhite);
    ui::setBackColor(p, "ALLOC_HRS_SUM", kWhite);
    ui::setTextColor(p, "NAME", 0x000000);
    ui::setLabelsVisible(p, kTable, false, true);
    // These controls have the same names on the screen and on the print form.
    for (const char* ctrl : {"ALLOC_HRS_SUM", "HRS_SUM", "NAME"}) ui::setText(p, ctrl, ui::text(screen, ctrl));
    if (copyHeaders) CopyTableColumnHeaders(p, kTable, screen, kTable);
    replaceCells(p, kTable, screen, kTable);
    // Has to follow the copying of the cells, because it measures the rows that are there.
    fitPrintTable(p);

    ui::setWaitCursor(true);
    const int result = ui::printPanel(p, true);
    ui::setWaitCursor(false);
    ui::discardPanel(p);
    // Other results are not logged but are returned to the caller like this one.
    if (result == ui::UI_ERR_PRINT) qmzLog(LOG_WARNING, "Printing of the obligations from %s failed", file);
    return result;
}

}  // namespace

void fillTutorObligationScreen(int panel, int tutorId) { putTable(panel, TutorObligations(tutorId)); }

void fillGroupObligationScreen(int panel, int groupId)
{
    putTable(panel, GroupObligations(groupId));
    // With points switched off the field is dimmed and its text left alone; the points are not
    // calculated.
    if (!(settings().displayFlags & USE_POINTS)) {
        ui::setDimmed(panel, "POINTS", true);
        return;
    }
    const GroupPoints points = GroupObligationPoints(groupId);
    ui::setText(panel, "POINTS", std::to_string(points.points));
    ui::setDimmed(panel, "POINTS", false);
    const int color = GroupPointsColor(points);
    // A negative colour means none is set, so the text keeps the colour it has.
    if (color >= 0) ui::setTextColor(panel, "POINTS", static_cast<unsigned>(color));
}

void fillCourseObligationScreen(int panel, int courseId) { putTable(panel, CourseObligations(courseId)); }

int showTutorObligationScreen(int tutorId)
{
    int panel = loadScreen("obveznosti.ui", kTutorWidths);
    if (panel < 0) return -1;
    fillTutorObligationScreen(panel, tutorId);
    return runScreen(panel);
}

int showGroupObligationScreen(int groupId)
{
    int panel = loadScreen("obv_skup.ui", kGroupWidths);
    if (panel < 0) return -1;
    fillGroupObligationScreen(panel, groupId);
    return runScreen(panel);
}

int showCourseObligationScreen(int courseId)
{
    int panel = loadScreen("course_obl.ui", kCourseWidths);
    if (panel < 0) return -1;
    fillCourseObligationScreen(panel, courseId);
    return runScreen(panel);
}

// The group print copies its column headers from the screen, while this one uses those of its
// print form.
int printTutorObligations(int screenPanel) { return printObligations(screenPanel, "printtutorobl.ui", false); }

int printGroupObligations(int screenPanel) { return printObligations(screenPanel, "printgroupobl.ui", true); }

int ObligationScreenQuitCallback(int panel, int, int event, void*, int, int)
{
    // Ends the loop inside runScreen, which then discards the panel.
    if (event == ui::EV_COMMIT) ui::quitPanelLoop(panel, 1);
    return 0;
}

int PrintTutorObligationsCallback(int panel, int, int event, void*, int, int)
{
    // The panel that holds the button is the open screen itself, so it serves as the source of the
    // print.
    if (event == ui::EV_COMMIT) printTutorObligations(panel);
    return 0;
}

int PrintGroupObligationsCallback(int panel, int, int event, void*, int, int)
{
    if (event == ui::EV_COMMIT) printGroupObligations(panel);
    return 0;
}

int ObligationsCallback(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    auto selected = [panel](const char* list) {
        // An empty list gives -1, which the checks below refuse.
        return ui::itemCount(panel, list) > 0 ? ui::intValue(panel, list, -1) : -1;
    };
    switch (CurrentView()) {
    case VIEW_TUTOR: {
        const int tutor = selected("TUTOR");
        // A tutor id of 0 is accepted here, while groups and courses need at least 1.
        if (tutor < 0) return 0;
        // Comes after the selection check, so no recount is done when there is nothing to show,
        // and before the screen is filled, which needs current figures.
        RefreshProcessAllocationInfo();
        showTutorObligationScreen(tutor);
        break;
    }
    case VIEW_GROUPS: {
        const int group = selected("GROUP");
        if (group < 1) return 0;  // none, all or a choice of several
        RefreshProcessAllocationInfo();
        showGroupObligationScreen(group);
        break;
    }
    case VIEW_COURSE: {
        const int course = selected("COURSE");
        if (course < 1) return 0;
        RefreshProcessAllocationInfo();
        showCourseObligationScreen(course);
        break;
    }
    default:
        break;
    }
    return 0;
}

int TutorObligationCallback(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    // The tutor list: LIST where a host has one, else the tutor chooser's RING,
    // else the first control.
    const ui::Ref list = ui::hasCtrl(panel, "LIST")   ? ui::Ref("LIST")
                         : ui::hasCtrl(panel, "RING") ? ui::Ref("RING")
                                                      : ui::Ref(2);
    // An empty list or one without a selection opens nothing.
    if (ui::itemCount(panel, list) <= 0 || ui::getIndex(panel, list) < 0) return 0;
    RefreshProcessAllocationInfo();
    showTutorObligationScreen(ui::intValue(panel, list, -1));
    return 0;
}

void RegisterObligationCallbacks()
{
    ui::registerCallback("ObligationScreenQuitCallback", ObligationScreenQuitCallback);
    ui::registerCallback("PrintTutorObligationsCallback", PrintTutorObligationsCallback);
    ui::registerCallback("PrintGroupObligationsCallback", PrintGroupObligationsCallback);
    ui::registerCallback("ObligationsCallback", ObligationsCallback);
    ui::registerCallback("TutorObligationCallback", TutorObligationCallback);
    // Optimization > Obligations: the screen of the shown entity, as the button opens it.
    ui::registerMenuCallback("ObligationsListCallback", [](int, int, void*, int) {
        // Imitates a press of the button by passing a commit event; the handler reads only the
        // panel and the event, so the zeros and the null pointer have no effect.
        if (mainPanel > 0) ObligationsCallback(mainPanel, 0, ui::EV_COMMIT, nullptr, 0, 0);
    });
}
