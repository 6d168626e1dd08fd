/*
 * Lists the turn parts that still lack hours and opens the occupancy screen on the chosen one. A
 * fill copies the engine's rows into the table, including the turn part id, and a click stores a
 * row number; the insert action reads the id back from that row, builds a preset from it and
 * refills the table afterwards. The allocation figures must be recounted before a fill, because
 * the fill itself does not do so. The selection and row count are file-level state shared by the
 * painting, the filling and the callbacks.
 */
#include "workspace/notallocatedscreen.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/notallocated.h"
#include "forms/fillers.h"
#include "model/course.h"
#include "model/hours.h"
#include "model/settings.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "project/settingsfiles.h"
#include "workspace/occupancyscreen.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";
// Label, planned hours, placed hours, weeks and turn part id, in the order
// refreshNotAllocatedTable writes them.
const std::vector<int> kWidths = {460, 90, 90, 190, 50};

int gSelectedRow = -1;         // kept between fills and openings
bool gSettingsChanged = false; // displayFlags changed while the screen was open
// Rows of the last fill; row numbers run from 1 to this value.
int gRows = 0;

// Repaints columns 1 to 4 of all rows, so the old highlight goes as the new one appears. A
// selection beyond gRows highlights nothing.
void paintRows(int panel)
{
    const unsigned occu = settings().colors.OccuColor;
    for (int r = 1; r <= gRows; ++r)
        for (int c = 1; c <= 4; ++c)
            ui::setCellBackColor(panel, kTable, r, c, r == gSelectedRow ? occu : ui::COLOR_TRANSPARENT);
}

int selectedTurnPart(int panel)
{
    // The kept row number can exceed the rows of a shorter list: with row 8 selected and 5 rows
    // left the answer is 0, which the caller takes as nothing to open.
    if (gSelectedRow < 1 || gSelectedRow > gRows) return 0;
    // The id comes from the table itself, so the action concerns the turn part now shown in that
    // row, even if a refill has moved another one there.
    return std::atoi(ui::cellText(panel, kTable, gSelectedRow, 5).c_str());
}

}  // namespace

void refreshNotAllocatedTable(int panel)
{
    ui::setWaitCursor(true);
    const bool showUndefined = (settings().displayFlags & SHOW_UNDEFINED) != 0;
    // The check box follows the stored flag, so both agree after an opening or a toggle.
    ui::setInt(panel, "SHOW_UNDEFINED", showUndefined ? 1 : 0);
    const std::vector<NotAllocatedRow> rows = NotAllocatedRows(showUndefined);
    ui::suspendTableUpdates(panel, kTable, true);
    ui::deleteRows(panel, kTable, 1, -1);
    // Has to be set before paintRows, which loops up to it.
    gRows = static_cast<int>(rows.size());
    if (gRows > 0) ui::insertRows(panel, kTable, -1, gRows);
    for (int r = 0; r < gRows; ++r) {
        const NotAllocatedRow& row = rows[static_cast<size_t>(r)];
        ui::setCellText(panel, kTable, r + 1, 1, row.label);
        ui::setCellText(panel, kTable, r + 1, 2, std::to_string(row.plannedHours));
        ui::setCellText(panel, kTable, r + 1, 3, std::to_string(row.placedHours));
        ui::setCellText(panel, kTable, r + 1, 4, row.weeks);
        ui::setCellText(panel, kTable, r + 1, 5, std::to_string(row.turnPartId));
    }
    ui::setText(panel, "NUMBER", std::to_string(gRows));
    paintRows(panel);
    ui::suspendTableUpdates(panel, kTable, false);
    ui::setWaitCursor(false);
}

void insertNotAllocatedAction(int panel, int turnPartId)
{
    const TurnPart* tp = getTurnPartById(turnPartId);
    // Returning here, before the wait cursor is switched on, leaves no cursor to restore.
    if (!tp || !tp->turn || !tp->turn->coursePart) return;
    ui::setWaitCursor(true);
    OccupancyPreset preset;
    preset.courseId = tp->turn->coursePart->course ? tp->turn->coursePart->course->id : 0;
    preset.turnPartId = tp->id;
    preset.groups.assign(tp->groups.begin(), tp->groups.end());
    preset.tutors.assign(tp->turn->tutors.begin(), tp->turn->tutors.end());
    preset.roomId = tp->turn->room_id;
    MissingRun run;
    // When no run of missing weeks is found, the preset keeps its default weeks.
    if (findUnallocatedPeriod(tp, 1, PlacedHoursIndex(), &run)) {
        preset.fromWeek = run.fromWeek;
        preset.toWeek = run.toWeek;
    }
    ui::setWaitCursor(false);
    RefreshProcessAllocationInfo();
    ShowOccupancyScreenFor(preset);
    // Hours may have been placed while the occupancy screen was open, so the figures are recounted
    // before the refill. The turn part pointer is not used after that screen returns.
    RefreshProcessAllocationInfo();
    refreshNotAllocatedTable(panel);
}

int ShowNotAllocatedScreen()
{
    const int panel = QMZLoadPanel(0, "not_allocated_screen.ui", 1, Config().language);
    if (panel < 0) return -1;
    PrepareTableBuiltInMenu(panel, kTable);
    ui::setLabelsVisible(panel, kTable, false, true);
    SetFixedColumnWidths(panel, kTable, kWidths);
    RefreshProcessAllocationInfo();
    refreshNotAllocatedTable(panel);
    gSettingsChanged = false;
    ui::centerPanel(panel);
    ui::runModal(panel);
    ui::discardPanel(panel);
    // The flag change is saved once on closing, however often the box was toggled.
    if (gSettingsChanged) SaveMiscDefaults();
    gSettingsChanged = false;
    return 0;
}

void RegisterNotAllocatedCallbacks()
{
    ui::registerMenuCallback("NotAllocatedPrintoutCallback", [](int, int, void*, int) { ShowNotAllocatedScreen(); });
    ui::registerCallback("NotAllocatedScreenCallback", [](int panel, int, int event, void*, int data1, int) {
        return HelpKeyHandler("NotAllocatedScreen", panel, event, data1);
    });
    ui::registerCallback("ShowUndefinedUnallocCallback", [](int panel, int control, int event, void*, int, int) {
        if (event != ui::EV_COMMIT) return 0;
        SetFlag(&settings().displayFlags, SHOW_UNDEFINED, ui::intValue(panel, control, 0));
        gSettingsChanged = true;
        refreshNotAllocatedTable(panel);
        return 0;
    });
    ui::registerCallback("InsertNotAllocatedCallback", [](int panel, int control, int event, void*, int data1, int data2) {
        // One callback serves both the table and the insert button; the control's name tells them
        // apart.
        const bool table = ui::ctrlName(panel, control) == kTable;
        if (table && event == ui::EV_LEFT_CLICK) {
            int row = 0, column = 0;
            // The point is passed as data2, then data1. Clicks on labels or outside the cells keep
            // the present selection.
            if (ui::cellFromPoint(panel, kTable, data2, data1, row, column) == ui::AREA_CELL && row > 0 && column > 0) {
                gSelectedRow = row;
                paintRows(panel);
            }
            return 0;
        }
        // A double click acts on the row stored by a single click, not on its own position, and
        // the button uses the same stored row.
        if ((table && event == ui::EV_LEFT_DOUBLE_CLICK) || (!table && event == ui::EV_COMMIT)) {
            if (const int id = selectedTurnPart(panel)) insertNotAllocatedAction(panel, id);
            return table ? 1 : 0;
        }
        return 0;
    });
    ui::registerCallback("CloseNotAllocatedCallback", [](int panel, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) ui::quitPanelLoop(panel, 0);
        return 0;
    });
}
