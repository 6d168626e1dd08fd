#pragma once
// The conflicts screen (panel CONFLICTS of conflicts_screen.ui) over the
// engine's conflict check: the table of conflict rows, the check-box
// switches, go-to of a row, the CSV export, and the progress panel
// (PROGRESS of conflicts_progress.ui) of a long check. While the screen is
// loaded every change of the project refills it (NeedToBeSaved and the
// editing commands call RefreshConflictsTable).
#include <functional>
#include <string>

#include "engine/conflicts.h"

// The three check boxes of the screen at its opening (the switches kept in
// config.ini): values and visibility.
struct ConflictSwitches {
    bool selected = false, students = false, web = false;  // SHOWSELECTED, FINDSTUDOLS, FINDRESERVATIONS
    bool selectedVisible = false, studentsVisible = false, webVisible = false;
};
ConflictSwitches ConflictSwitchesAtOpening(int mergeId);
// A fill reads the check boxes into config.ini's switches; the options of it.
ConflictOptions ConflictOptionsFromSwitches(bool selected, bool students, bool web, int mergeId, bool groupTree);
// The options of the first fill after opening with `mergeId`.
ConflictOptions ConflictOptionsFromConfig(int mergeId);

// The export command after its save dialog: the screen's list written to
// `path`, which becomes the last export path (config.ini last_conflicts) on
// success. 0, or -1 with nothing changed.
int ExportConflicts(const std::string& path);
// The folder the save dialog starts in: the last export path, "" at first.
std::string ConflictsExportDefault();

// Loads and shows the screen for the whole project (mergeId 0) or for the
// lessons of one merge import against the rest. On a loaded screen it is
// opened again in that mode. 0, or -1 when the panel cannot be loaded.
int ShowConflictsScreen(int mergeId);
// Hides and discards the screen (the Close button, the program's quit).
void CloseConflictsScreen();
// Shows the selected row's conflict in the main window: week, view and
// selectors.
void GotoConflictAction();

// The screen's panel, 0 while it is not loaded.
int conflictsPanelHandle();
// The selected table row (from 1), -1 when none.
int conflictsSelectedRow();
// The merge id the screen was opened with.
int conflictsMergeId();

// Called after the progress panel let events through, with its handle.
std::function<void(int progressPanel)>& conflictsProgressHook();

// Registers the callbacks the two panels and the Conflicts menu command name
// and connects the shell's close and refresh hooks. Safe to call again.
void RegisterConflictsScreenCallbacks();
