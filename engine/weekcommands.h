#pragma once
// Optimisation commands on the week the main window shows: the week's
// lessons become sources (unlocked editable lessons placed, the others
// fixed), are improved or rearranged, and the new days, starts and rooms are
// written back into the lessons. The window layer binds its menu items to
// these and passes the shown week.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/placement.h"

constexpr const char* PAUSES_OVERVIEW_TITLE = "Pauses overview";

enum class WeekOptimisation { Groups, Profs, All, Level };

// Runs one of the four optimising commands; the pause report (the
// OPT_MAN_PAUSES text) goes to `report`, which the caller shows under
// PAUSES_OVERVIEW_TITLE. Returns 0 when lessons were written back, 1 when the
// week has no sources.
int OptimiseShownWeek(WeekOptimisation kind, int week, GenProgress* progress, std::string* report, uint32_t seed = 0);

// One exchange round with an undo copy. 0 written back, 1 nothing to do.
int ShuffleCallback(int week, uint32_t seed = 0);
// Puts back the positions saved by the last shuffle; 1 when there is no
// (valid) undo copy. The copy refers to lessons by id and is dropped when
// the lessons changed since.
int UndoShuffleCallback();
bool HasShuffleUndo();
// Makes `before` (the positions lessons had) the undo copy of the lessons as
// they are now: the planning-board exchange keeps its week's places this way.
struct ShuffleUndoEntry {
    int lessonId, day, start, roomId;
};
void SetShuffleUndo(std::vector<ShuffleUndoEntry> before);
void DiscardShuffleUndo();  // any model change or load

// The pause totals of the week (no change) into `report`, which the caller
// shows; 1 when the week has no sources.
int GetPausesCallback(int week, std::string* report = nullptr);
