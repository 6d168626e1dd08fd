#pragma once
// The generation settings screen (opt_settings.ui, panel OPT_STNGS) and the
// main window's commands that reach the generator: the OPTIMIZE button and
// the Generate item, and the optimisation commands on the shown week.
#include <functional>

#include "engine/generator.h"
#include "engine/gensettings.h"
#include "engine/weekcommands.h"
#include "model/intlist.h"

// ---- the settings screen ----
// Loads the screen (localised), fills the programmes and through them the
// years, and runs it modally. 0, or -1 when the panel cannot be loaded.
int generateSchedules();
// The screen's handle while it is loaded, else 0.
int OptSettingsPanel();

// The screen mirrors the engine's generation settings record in its lists.
// PROGRAMS: every programme but the default one, in sorted order, all ticked.
void fillOptPrograms(int panel);
// YEARS: "1." .. "n." for the largest number of years among the ticked
// programmes; blocked years are grey and not ticked, the others ticked.
void refreshOptYears(int panel);
// The record as the lists show it now (ticks and the deviation).
const GenerationSettings& ReadGenerationSettings(int panel);

// What START takes from the screen: the ticked programme ids and years
// (blocked years never among them) and the deviation in percent.
struct GenerationChoice {
    IntList programs;
    IntList years;
    int deviation = 0;
};
GenerationChoice ReadGenerationChoice(int panel);

// Runs the generation for a record with the progress screen shown; the main
// window is redrawn afterwards. A choice without programmes or years is
// refused (with its message) before anything is shown. The run's result.
GenRunResult RunGeneration(const GenerationSettings& record);

// The OPTIMIZE button and the Generate menu item: after the warning that the
// unlocked lessons will be replaced, the settings screen. 1 when the user
// said no, else generateSchedules' result.
int OptimizeCommand();

// Hooks for tests and tools.
struct GenerationScreenHooks {
    // Options handed to StartGenerating (seed, check mode, priorities file).
    GenRunOptions options;
    // Called with the settings screen once it is filled, before its loop runs.
    std::function<void(int panel)> settingsShown;
    // Called with the result of every run started from the screen.
    std::function<void(const GenRunResult&)> runDone;
    // Seed of the week commands (0: from the clock).
    uint32_t weekSeed = 0;
};
GenerationScreenHooks& generationScreenHooks();

// ---- optimisation commands on the shown week ----
// The four optimising commands show the progress screen, write the result
// back and report the pause totals ("Pauses overview"); the shuffle keeps an
// undo copy; the pause overview changes nothing. Each works on the week the
// main window shows. 0 when something was done, 1 when the week has nothing
// to work on, -1 when the progress screen could not be shown.
int RunWeekOptimisation(WeekOptimisation kind);
int RunWeekShuffle();
int RunUndoShuffle();
int RunPausesOverview();

// Registers the screen's callbacks, the progress screen's, the OPTIMIZE
// button's and the menu commands'. Called before the panels load; safe to
// call again.
void RegisterGenerationCallbacks();
