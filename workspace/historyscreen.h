#pragma once
// The history screen (history_scr.ui, panel HISTORY): the newest rows of the
// database's history log, with Close, "Take the changes in" and "Disable
// database!" (the database actions then do nothing until the screen is
// shown again or the program ends).

// importMode -1 hides IMPORT, 0 dims it, 1 offers it. Switches the database
// on again, reads the log and shows at most 50 rows modally. 1 when the user chose to take the changes
// in, else 0 (also when the log could not be read: then nothing is shown).
int ShowHistoryLog(int importMode);
// True while the screen is shown (the update check waits meanwhile).
bool HistoryScreenShown();

void RegisterHistoryCallbacks();
