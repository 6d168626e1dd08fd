/*
 * Lets the user choose programmes, years and a deviation, and runs the timetable generation with
 * them. gRecord is the shared state: the two lists are drawn from it and their ticks are read back
 * by position, so list and record must keep the same order. generateSchedules opens the screen and
 * waits in its modal loop; the start callback copies the record, closes the screen and calls
 * RunGeneration, which handles the progress screen, messages and refresh. The menu commands that
 * optimise or shuffle a week are registered here too.
 */
#include "workspace/gensettings.h"

#include <algorithm>
#include <vector>

#include "engine/weekcommands.h"
#include "model/blocked_years.h"
#include "model/messages.h"
#include "model/services.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "workspace/genprogress.h"
#include "workspace/greyyears.h"
#include "forms/listutil.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kSettingsFile = "opt_settings.ui";

int gSettingsPanel = 0;
int gDeviation = 0;  // kept between openings of the screen
// Made anew at each opening of the screen, so ticks do not carry over from one opening to the
// next.
GenerationSettings gRecord;

void showPrograms(int panel)
{
    ui::clearItems(panel, "PROGRAMS");
    for (size_t i = 0; i < gRecord.programs.size(); ++i) {
        const GenChoiceItem& item = gRecord.programs[i];
        ui::insertItem(panel, "PROGRAMS", -1, item.label, item.value);
        ui::setItemChecked(panel, "PROGRAMS", static_cast<int>(i), item.checked);
    }
}

void showYears(int panel)
{
    ui::clearItems(panel, "YEARS");
    for (size_t i = 0; i < gRecord.years.size(); ++i) {
        const GenChoiceItem& item = gRecord.years[i];
        ui::insertItem(panel, "YEARS", -1, item.label, item.value);
        ui::setItemChecked(panel, "YEARS", static_cast<int>(i), item.checked);
    }
    // Has to follow the filling, because the rows are new each time the list is drawn.
    GreyBlockedYears(panel, "YEARS");
}

// The ticks of a list into the record's items (same order).
void readTicks(int panel, const char* list, std::vector<GenChoiceItem>& items)
{
    // The smaller count is the limit, so a list and record of different lengths cannot lead past
    // the end of the items.
    const int n = std::min(ui::itemCount(panel, list), static_cast<int>(items.size()));
    for (int i = 0; i < n; ++i) items[static_cast<size_t>(i)].checked = ui::isItemChecked(panel, list, i);
}

void closeSettings(int panel)
{
    ui::removePopup(panel);
    ui::hidePanel(panel);  // ends the screen's loop
}

int startCallback(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    // A copy, although the function returns a reference to gRecord: the run keeps its own settings
    // whatever happens to the shared record. It is taken while the screen is still up.
    GenerationSettings record = ReadGenerationSettings(panel);
    // Remembered only on a start; leaving the screen by its close control does not change it.
    gDeviation = record.deviation;
    // The settings popup is removed before the run puts up its progress screen. The run itself
    // takes place inside this callback, while generateSchedules has yet to discard the panel.
    closeSettings(panel);
    RunGeneration(record);
    return 0;
}

// The years follow the ticked programmes; a selection that only moves (the
// list taking the focus, a click beside the box) keeps the year ticks.
int programsCallback(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    const int n = std::min(ui::itemCount(panel, "PROGRAMS"), static_cast<int>(gRecord.programs.size()));
    bool changed = ui::itemCount(panel, "PROGRAMS") != static_cast<int>(gRecord.programs.size());
    // The record still holds the ticks of the last reading, which is what makes the comparison
    // possible; calling readTicks first would hide the change.
    for (int i = 0; i < n && !changed; ++i)
        changed = ui::isItemChecked(panel, "PROGRAMS", i) != gRecord.programs[static_cast<size_t>(i)].checked;
    if (changed) refreshOptYears(panel);
    return 0;
}

int allNoneCallback(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    readTicks(panel, "PROGRAMS", gRecord.programs);
    // One callback serves both buttons and tells them apart by the control's name.
    PrgChooseAllNone(gRecord, ui::ctrlName(panel, control) == "ALL");
    for (size_t i = 0; i < gRecord.programs.size(); ++i)
        ui::setItemChecked(panel, "PROGRAMS", static_cast<int>(i), gRecord.programs[i].checked);
    return 0;
}

// A blocked year cannot be ticked: its lessons are kept whatever is chosen.
int yearsCallback(int panel, int control, int event, void*, int data1, int)
{
    if (event != ui::EV_COMMIT) return 0;
    // The event comes after the tick has been set, so the tick is taken back here. data1 is the
    // row and may lie outside the list, hence the range test before it is used.
    if (data1 >= 0 && data1 < ui::itemCount(panel, control) && ui::isItemChecked(panel, control, data1) &&
        IsYearBlocked(ui::itemValue(panel, control, data1)))
        ui::setItemChecked(panel, control, data1, false);
    return 0;
}

int closeCallback(int panel, int, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    // Nothing is read from the screen, so an edited deviation is dropped and the next opening
    // shows that of the last start.
    ui::removePopup(panel);
    ui::quitPanelLoop(panel, 0);
    return 0;
}

}  // namespace

GenerationScreenHooks& generationScreenHooks()
{
    static GenerationScreenHooks h;
    return h;
}

int OptSettingsPanel() { return gSettingsPanel > 0 && ui::isPanel(gSettingsPanel) ? gSettingsPanel : 0; }

void fillOptPrograms(int panel)
{
    // Calls the overload that takes the record, which fills it; the lists are drawn from the
    // result.
    fillOptPrograms(gRecord);
    showPrograms(panel);
    showYears(panel);
}

void refreshOptYears(int panel)
{
    // The record's years are worked out from its programmes, so the screen's ticks must be in the
    // record before the refresh.
    readTicks(panel, "PROGRAMS", gRecord.programs);
    refreshOptYears(gRecord);
    showYears(panel);
}

const GenerationSettings& ReadGenerationSettings(int panel)
{
    readTicks(panel, "PROGRAMS", gRecord.programs);
    readTicks(panel, "YEARS", gRecord.years);
    // Values outside the range are brought to its ends: 130 becomes 100 and -5 becomes 0.
    gRecord.deviation = std::clamp(ui::intValue(panel, "DEVIATION", 0), 0, 100);
    return gRecord;
}

GenerationChoice ReadGenerationChoice(int panel)
{
    // Brings gRecord up to date as a side effect, so the returned choice and the record agree.
    const GenerationSettings& record = ReadGenerationSettings(panel);
    GenerationChoice c;
    collectOptChoice(record, &c.programs, &c.years);
    c.deviation = record.deviation;
    return c;
}

GenRunResult RunGeneration(const GenerationSettings& record)
{
    GenerationScreenHooks& h = generationScreenHooks();
    // A copy of the hook's options, so the progress sink set further down holds for this run only.
    GenRunOptions opt = h.options;
    IntList programs, years;
    collectOptChoice(record, &programs, &years);
    GenRunResult res;
    // The run's closing message, or why nothing was generated (an aborted
    // run says nothing).
    auto tell = [&] {
        // Status 1 is the aborted run. A result without a title is not shown either.
        if (opt.showMessage && res.status != 1 && !res.title.empty()) xlcMessagePopup(res.title, res.message);
    };
    if (programs.count() == 0 || years.count() == 0) {
        // Refused with its message before anything is shown.
        res = StartGeneratingFrom(record, opt);
        tell();
    } else if (PrepareProgressScreen() < 0) {
        // No popup from here, since the loader has already reported the failure; the result still
        // tells the caller and the runDone hook.
        res.status = -1;
        res.message = "The progress screen cannot be loaded.";
    } else {
        opt.progress = ProgressScreenSink();
        ui::setWaitCursor(true);
        res = StartGeneratingFrom(record, opt);
        ui::setWaitCursor(false);
        tell();  // over the progress screen, as the run ends
        CloseProgressScreen();
        // A completed generation has replaced the timetable that the stored undo belongs to; after
        // an aborted or failed run the undo is kept.
        if (res.status == 0) DiscardShuffleUndo();
    }
    // Reached on every outcome, refusals and failures included, and so is the runDone hook after
    // it.
    RefreshWorkspace();
    if (h.runDone) h.runDone(res);
    return res;
}

int generateSchedules()
{
    if (OptSettingsPanel()) return 0;  // already open
    int p = QMZLoadPanel(0, kSettingsFile, 1, Config().language);
    if (p < 0) return -1;
    gSettingsPanel = p;
    ui::setRange(p, "DEVIATION", 0, 100);
    ui::setInt(p, "DEVIATION", gDeviation);
    gRecord = GenerationSettings{};
    fillOptPrograms(p);
    ui::centerPanel(p);
    // Called before runModal, which does not return until the screen is closed.
    if (generationScreenHooks().settingsShown) generationScreenHooks().settingsShown(p);
    ui::runModal(p);
    // The list is released while its panel still exists; the discard comes after it, and the
    // handle is reset last.
    RemoveListBox(p, "YEARS");
    ui::discardPanel(p);
    gSettingsPanel = 0;
    return 0;
}

int OptimizeCommand()
{
    // Declining the warning returns 1, which sets it apart from -1 for a screen that cannot be
    // loaded. A screen closed without a start still gives 0.
    if (!xlcConfirmPopup(WARNING_TITLE, MAIN_UNLOCKED_PROCESSES_LOST)) return 1;
    return generateSchedules();
}

void RegisterGenerationCallbacks()
{
    // Included here so that one registration call also provides the ABORT and close handling the
    // run's progress screen relies on.
    RegisterProgressCallbacks();
    ui::registerCallback("OptStartCallback", startCallback);
    ui::registerCallback("SelectOptProgramCallback", programsCallback);
    ui::registerCallback("PrgChooseAllNoneCallback", allNoneCallback);
    ui::registerCallback("OptYearsListCallback", yearsCallback);
    ui::registerCallback("OptCloseCallback", closeCallback);
    // The control and the menu item both go through OptimizeCommand, so neither can open the
    // settings without the warning.
    ui::registerCallback("OptimizeCallback", [](int, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) OptimizeCommand();
        return 0;
    });
    ui::registerMenuCallback("OptimizationCallback", [](int, int, void*, int) { OptimizeCommand(); });
    ui::registerMenuCallback("OptGroupsCallback", [](int, int, void*, int) { RunWeekOptimisation(WeekOptimisation::Groups); });
    ui::registerMenuCallback("OptProfsCallback", [](int, int, void*, int) { RunWeekOptimisation(WeekOptimisation::Profs); });
    ui::registerMenuCallback("OptAllCallback", [](int, int, void*, int) { RunWeekOptimisation(WeekOptimisation::All); });
    ui::registerMenuCallback("LevelCallback", [](int, int, void*, int) { RunWeekOptimisation(WeekOptimisation::Level); });
    ui::registerMenuCallback("ShuffleCallback", [](int, int, void*, int) { RunWeekShuffle(); });
    ui::registerMenuCallback("UndoShuffleCallback", [](int, int, void*, int) { RunUndoShuffle(); });
    ui::registerMenuCallback("GetPausesCallback", [](int, int, void*, int) { RunPausesOverview(); });
}
