#pragma once
// The substitutions screen (panel SUBS of substitutions.ui): the absent
// tutor's lessons of a date range and time window, the free tutors of the
// selected lesson, and the bookings (engine/substitutions.h).

// The Optimisation menu's command: the screen as a modal popup, reset to
// today with empty lists. -1 when the panel cannot be loaded.
int ShowSubstitutionsScreen();
// The screen's panel (the resident one, else loaded once).
int substitutionsPanelHandle();
// Sets a period button (TODAY, TOMMOROW, THISWEEK, OTHER) and its dates.
void SetSubsPeriod(int panel, const char* button);
// Lists the absent tutor's lessons (Search).
void FillSubsTables(int panel);
// The substitute table of the entry at `index` of the lesson list.
void UpdateSubsTable(int panel, int index);
// Registers SubstitutionsCallback and the screen's callbacks.
void RegisterSubstitutionsCallbacks();
