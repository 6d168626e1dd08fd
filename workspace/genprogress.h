#pragma once
// The progress screen of the generation run and of the optimising week
// commands (opt_progress.ui, panel OPT_PRGRSS), and the small progress popup
// of loads, saves and imports (sporocilo.ui: a section label and a
// percentage text).
#include <string>

#include "engine/placement.h"

// Loads the progress screen (localised), enables ABORT and shows it as a
// popup above every other panel: 0, or -1 when it cannot be loaded (the
// loader has logged and shown the failure). A screen already shown is
// emptied and reused.
int PrepareProgressScreen();
// Removes and discards the progress screen (nothing when it is not shown).
void CloseProgressScreen();
// The screen's handle while it is shown, else 0.
int ProgressScreenPanel();

// Appends one line to TEXTBOX (the first line goes when more than 50 are
// there) and lets pending events through.
void WriteToProgressTable(const std::string& text);
// The progress bar, 0 to 100.
void SetProgressPercent(int percent);
// ABORT dimmed (the run is applying its result) or enabled again.
void SetProgressAbortDimmed(bool dimmed);
// The engine's progress sink writing to the shown screen (harmless while
// none is shown).
GenProgress* ProgressScreenSink();

// The ABORT question (OPT_CANCEL_TITLE / OPT_CANCEL_TEXT, OPT_CONTINUE on
// Enter, OPT_CANCEL on Esc); choosing OPT_CANCEL sets the abort flag.
// 1 when the user chose to stop.
int AskToStopRun();

// Registers OptAbortCallback and the progress screen's panel callback.
void RegisterProgressCallbacks();

// The progress popup of a long load or save: a section title and a "%d %%"
// percentage, shown above the other panels while the object lives.
class ProgressPopup {
public:
    ProgressPopup();
    ~ProgressPopup();
    ProgressPopup(const ProgressPopup&) = delete;
    ProgressPopup& operator=(const ProgressPopup&) = delete;

    bool shown() const { return panel_ > 0; }
    int panel() const { return panel_; }
    // A new section: its title, the percentage back at 0; drawing is let through.
    void section(const std::string& title);
    // 100 x position / count (position from 1); the text changes only when the
    // number does.
    void step(int position, int count);
    void percent(int value);

private:
    int panel_ = 0;
    int last_ = -1;
};
