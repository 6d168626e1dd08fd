#pragma once
// The occupancy screen (panel OCCUPANCY of zasedenost.ui): the occupancy of
// a chosen room, tutors and groups over a week range, its cell details, and
// lessons inserted from it. The grid itself is computed by the engine.
#include <vector>

#include "engine/occupancy.h"

// Fills the screen's room, tutor, group, week and course lists and runs it
// modally (the Views menu's command).
int ShowOccupancyScreen();
// The screen opened on one turn part (the hours-not-placed screen's insert):
// its groups and tutors chosen, its room (0: none) and course part shown, the
// weeks from..to (0: the shown week) selected.
struct OccupancyPreset {
    int courseId = 0;
    int turnPartId = 0;
    std::vector<int> groups, tutors;
    int roomId = 0;
    int fromWeek = 0, toWeek = 0;
};
int ShowOccupancyScreenFor(const OccupancyPreset& preset);
// The panel (loaded on first use); -1 when it cannot be loaded.
int occupancyPanelHandle();
// The query the controls describe now.
OccupancyQuery CurrentOccupancyQuery();
// Computes the grid and writes it into TABLE (`mark`); mark1 also sets the
// occupancy's course first.
void mark();
void mark1(int courseId);
// The lesson editor for a new lesson at (day, slot) with the screen's course,
// turn part, room and weeks; stored at once with quick insert. 1 when stored.
int OccupancyInsertAt(int day, int slot);
// Registers the callbacks zasedenost.ui names.
void RegisterOccupancyCallbacks();
