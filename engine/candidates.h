#pragma once
// Move and swap candidates of the main window's move mode: where a picked-up
// lesson can start instead (rooms x days x slots), the cells to paint, the
// rooms offered for a chosen cell, the lessons it can change places with, and
// the lessons that could move into a clicked empty cell. Nothing in the model
// changes except the lessons' candidate mark.
//
// A table row (room, day) is a DayBits of the generator's week tables: bit s
// set when the lesson may start at slot s.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/placement.h"
#include "model/records.h"

// Lesson marks (Schedule::marks): the window offers lessons with the first,
// the searches answer with the second.
constexpr uint32_t SCHEDULE_MARK_OFFERED = 0x1;
constexpr uint32_t SCHEDULE_MARK_CANDIDATE = 0x2;

constexpr uint32_t CANDIDATE_OTHER_ROOM_COLOR = 0x008000;  // dark green
// A room list in a cell longer than this gets no further room names.
constexpr size_t CANDIDATE_CELL_TEXT_LIMIT = 45;

class LessonIndex;

class FreeStartTable {
public:
    FreeStartTable();

    // 1 when the lesson can start there; 0 also outside the table.
    int cell(int roomIndex, int day, int slot) const;
    const DayBits& row(int roomIndex, int day) const { return cells_[static_cast<size_t>(roomIndex)][static_cast<size_t>(day)]; }
    int duration() const { return duration_; }
    bool filled() const { return filled_; }

    // Fills the table for a lesson of `turnPart` with the weeks and duration,
    // leaving the lesson with the id of `leftOut` (may be null) out of the
    // occupancy. `index` (may be null; built on the lesson store) supplies the
    // resolved turn parts and cached forbidden groups.
    void fill(const TurnPart* turnPart, int firstWeek, int lastWeek, int duration, const Schedule* leftOut,
              LessonIndex* index = nullptr);

private:
    std::array<std::array<DayBits, 7>, MAX_ROOMS> cells_;
    int duration_ = 0;
    bool filled_ = false;
};

// The move mode's table (one for the program run).
FreeStartTable& moveModeTable();

// The main window's check boxes SHOWROOMS (offer every room) and
// SHOWALLSIZES (offer rooms of any size), as the window last set them.
struct MoveModeOptions {
    bool allRooms = false;
    bool allSizes = false;
};
MoveModeOptions& moveModeOptions();

// Fills the move mode's table for a lesson of `turnPart` with the weeks and
// duration, leaving `lesson` (may be null) out of the occupancy.
void prepareSwapTable(const TurnPart* turnPart, int firstWeek, int lastWeek, int duration, const Schedule* lesson);
// Fills `table` for `lesson` (its turn part, weeks and duration), leaving
// `other` (may be null) out. A lesson without turn part fills a table that
// only its own room's occupancy and the duration shape.
void fillSwitchTable(FreeStartTable* table, const Schedule* lesson, const Schedule* other);

// Single-cell form of a table: 1 when `lesson`'s table (leaving out the lesson
// with the id of `leftOut`, may be null) has a 1 at (roomIndex, day, slot).
// The same answer as a fill, for the cost of the lessons standing in those
// cells. `index` is built on the lesson store.
int fitsAt(LessonIndex& index, const Schedule& lesson, int roomIndex, int day, int slot, const Schedule* leftOut);

// Sets the candidate mark on the offered, editable lessons that can change
// places with `lesson` (each keeps its own room). The lessons examined.
int findSwapableSchedules(const Schedule* lesson);
// Sets the candidate mark on the offered, editable lessons that could start
// at (day, slot) in their own room. The lessons examined.
int findPossibleSchedules(int day, int slot);

// The room filter of the painting and of the room offer, C the index of the
// lesson's room (-1 when it does not exist).
bool candidateRoomQualifies(int roomIndex, int ownIndex, bool allRooms, bool allSizes);

// Cell access of a main-window grid: model day (0 Monday) and slot; the
// window maps them to its columns and rows.
struct CandidateCells {
    std::function<std::string(int day, int slot)> text;
    std::function<void(int day, int slot, const std::string& text)> setText;
    std::function<void(int day, int slot, uint32_t colour)> setBackground;
};
// Paints the move mode's table into a grid: free starts of the qualifying
// rooms in vacantColor (the lesson's own room, or a cell free in it too) or
// dark green, and the names of other rooms at the first slot of their runs.
// The index of the lesson's room (-1 when it does not exist).
int markPossibleCells(const CandidateCells& grid, int roomId, bool allRooms, bool allSizes);
// The room-name rule of a cell text: " /" and the name; a room list (second
// character '/') longer than CANDIDATE_CELL_TEXT_LIMIT gets " /..." once instead.
std::string AppendCandidateRoom(const std::string& text, const std::string& roomName);

// The rooms (indices into roomArray) in which the picked lesson can start at
// (day, slot), the lesson's own room first; by the options of
// moveModeOptions(). The number of rooms.
int canMoveTo(int roomId, int day, int slot, std::vector<int>* roomIndices);
