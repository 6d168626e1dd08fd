#pragma once
// Occupancy of a room, tutors and groups over a week range: the grid the
// occupancy screen shows (markers at fixed positions of each cell text, the
// room's reservation colours, the background of one course's lessons), its
// legend highlighting, the week stepping and the details of one cell. The
// screen reads its controls into an OccupancyQuery and writes the grid back.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/records.h"

struct OccupancyQuery {
    int roomId = 0;
    std::vector<int> tutors;  // chosen tutors, in list order
    std::vector<int> groups;  // chosen groups, in list order
    int fromWeek = 1, toWeek = 1;
    int courseId = 0;         // the occupancy's course (its lessons get vacantColor)
};

struct OccupancyCell {
    std::string text;
    uint32_t back = 0x1000000;  // transparent
    bool highlighted = false;   // red, bold
};

// [day][slot]: column day + 1, row slot + 1 of the screen's table.
struct OccupancyGrid {
    std::array<std::array<OccupancyCell, MAX_TIME_SLOTS>, 7> cells;
    OccupancyCell& at(int day, int slot) { return cells[static_cast<size_t>(day)][static_cast<size_t>(slot)]; }
    const OccupancyCell& at(int day, int slot) const { return cells[static_cast<size_t>(day)][static_cast<size_t>(slot)]; }
};

// Marker positions in a cell text.
int OccupancyTutorPosition();
int OccupancyGroupPosition();
// Writes `marker` at `position` of `text` (an empty text first becomes 11
// blanks; a short one is extended with blanks).
void WriteOccupancyMarker(std::string& text, int position, const std::string& marker);

// The grid (`mark`), with the EOC_TUTOR_ALLOCATED marker highlighted.
OccupancyGrid ComputeOccupancy(const OccupancyQuery& query);

// Legend labels STRING .. STRING_6 are 1 .. 6; their markers ("" for another number).
std::string OccupancyLegendMarker(int label);
// Highlights the cells whose text holds the marker (an empty marker: none).
void HighlightOccupancy(OccupancyGrid& grid, const std::string& marker);

// Week controls: the range after a change of the from list, of the to list,
// and after the forward and back buttons.
void OccupancyFromWeekChanged(int* fromWeek, int* toWeek);
void OccupancyToWeekChanged(int* fromWeek, int* toWeek);
void OccupancyWeekForward(int* fromWeek, int* toWeek);
void OccupancyWeekBack(int* fromWeek, int* toWeek);

// The lessons of the query that cover a cell, and their description.
struct OccupancyDetails {
    std::string text;
    std::vector<int> lessonIds;  // ascending
};
OccupancyDetails ComputeOccupancyDetails(const OccupancyQuery& query, int day, int slot);

// Deletes a lesson from the details popup: refused when the lesson is of a
// blocked year; else deleted, the allocation counters recounted, the project
// marked as changed and the main window redrawn. 0; -1 when there is no such
// lesson, -2 when the user may not change it (MAIN_INSUFFICIENT_RIGHTS).
int DeleteOccupancyLesson(int lessonId);

// The popups of showDetails, which the screen supplies (without them
// nothing is shown): the details or the reason of a refusal, and the
// question whether the one lesson shown is deleted.
struct OccupancyPopups {
    std::function<void(const std::string& title, const std::string& text)> message;
    // 1 close, 2 delete.
    std::function<int(const std::string& title, const std::string& text)> messageWithDelete;
};
// The details popup of a cell. True when a lesson was deleted (the grid must
// be computed again).
bool showDetails(const OccupancyQuery& query, int day, int slot, const OccupancyPopups& popups);
