#pragma once
// Working on the timetable by hand in the main window's grids: splitting a
// lesson for one week, the lesson commands of the grid's popup menu (delete,
// delete this week, lock, mark, force, disable), locking all or the shown
// lessons, and move mode (a picked-up lesson moved to a free cell or swapped
// with a candidate). Move mode keeps the lesson's id and checks it on every
// use; it ends when the lesson is gone.
#include <cstdint>
#include <string>
#include <vector>

#include "model/lessonstore.h"

struct IntList;
struct Schedule;

// Registers the callbacks of the hand-editing screens (the lesson editor's
// panel among them) and connects the editors to the main window. Called
// before the panels load; safe to call again.
void RegisterHandEditingCallbacks();

// ---- one week of a lesson

// SplitLessonForWeek (model/lessonstore.h), with a message when the store
// has no room for the copies: the lesson of `week` alone. Null, with
// nothing changed, when refused or the week is not the lesson's.
Schedule* getScheduleForWeek(Schedule* lesson, int week);
// Removes `week` from a lesson: a one-week lesson is deleted. 0, or -1 when
// refused (no room for the copy of the later weeks, a week outside the lesson).
int DeleteScheduleWeek(Schedule* lesson, int week);
// A holiday on (week, day): the lesson loses that week when [Advanced]
// ReallyDeleteHolidaySchedules is set, else the week is flagged 'H' unless it
// is 'F' or 'D'. 1 when the lesson was touched.
int DeleteScheduleOnDay(Schedule* lesson, int week, int day);
int DeleteAllSchedulesOnDay(int week, int day);  // lessons touched
int DeleteSchedulesOnHolidays();                 // lessons touched
// The same for the given holidays (the settings panel's working list).
int DeleteSchedulesOnHolidays(const IntList& days, const IntList& months);

// ---- lesson commands

enum FlipCommand { FLIP_LOCKED = 0, FLIP_MARKED = 1, FLIP_FORCE = 2, FLIP_DISABLE = 3 };
// Lesson flag bits.
constexpr uint32_t LESSON_FLAG_LOCKED = 0x1;
constexpr uint32_t LESSON_FLAG_MARKED = 0x2;
// Locked and marked toggle; force and disable set the week's flag to 'F' or
// 'D', or back to 'N' when it already was. Marks the project changed.
void FlipSchedule(Schedule* lesson, int command, int week);
// Whether a popup item carries its check mark for the lesson in `week`.
bool IsScheduleFlagged(const Schedule* lesson, int command, int week);
// Sets or clears the locked flag of every lesson (or of the shown ones);
// the changed state stays as it is. The number of lessons.
int LockSchedules(bool lock, bool onlyShown);
// The popup's Delete: editability, confirmation, deletion, counters,
// changed state and redraw. 1 when deleted.
int DeleteWholeScheduleCommand(int lessonId);
// The popup's Delete this week.
int DeleteScheduleThisWeekCommand(int lessonId, int week);

// ---- move mode

struct MoveModeState {
    bool on = false;
    int lessonId = 0;        // 0: asked where lessons could go into an empty cell
    int day = -1, slot = -1;  // the clicked cell
    bool thisWeekOnly = false;
    bool firstClick = false;
};
MoveModeState& moveMode();
void startMoveMode(int lessonId, int day, int slot, bool thisWeekOnly, bool firstClick);
void endMoveMode();
// The moving lesson, looked up by id; null (and move mode ended) when it is gone.
Schedule* moveModeLesson();
// Moves a lesson to (day, slot, room); with thisWeekOnly the shown week is
// split off first and moved. 0, or -1 when refused (nothing changed).
int MoveScheduleTo(int lessonId, int day, int slot, int roomId, bool thisWeekOnly, int week);
// Exchanges day and start of two lessons (each keeps its room); with
// thisWeekOnly both are split for the week first, once the store is known
// to hold the copies. 0, or -1 when refused.
int SwapSchedules(int lessonId, int otherId, bool thisWeekOnly, int week);
// ---- the grids' clicks

// Points within this many pixels of a grid's right or bottom edge are no cell.
constexpr int GRID_EDGE_MARGIN = 20;
// True when the panel point (x, y) lies on a data cell of `grid` at least
// GRID_EDGE_MARGIN pixels inside the control's right and bottom edges; gives
// the cell's weekday and slot.
bool checkClickedCoordinates(int panel, const std::string& grid, int x, int y, int* day, int* slot);
// The answer to a click on a cell that takes none: a beep.
void wrongCell();
// The shown lessons covering (day, slot) in the shown week whose week flag is
// one of `weekFlags`, by start slot then store order (collected into `found`
// when given). Their number.
int numOfConcurrentSchedules(int day, int slot, std::vector<Schedule*>* found = nullptr, const char* weekFlags = "N");
// Paints a lesson's cells in one grid.
void changeScheduleBackgroundColor(int panel, const std::string& grid, const Schedule& lesson, unsigned colour);
// Paints the swap candidates of move mode in both grids: the candidates of
// the moving lesson's turn part in SwapDestColor, others in SwappableColor,
// and the shown lessons of that turn part in SwapSourceColor.
void markSwapableSchedules(int panel, const std::string& grid, const std::string& grid2, int turnPartId);
// The lesson of the last right click in the grid (0 none).
int SelectedGridLesson();
// The reservation under the last right-clicked empty cell (0 none).
int SelectedGridReservation();
// The popup's Delete on a reservation: editability, confirmation, removal
// (its id kept for the database), changed state and redraw. 1 when deleted.
// The reservation editor on a reservation of the project (refused when one of
// its groups is of a blocked year): 1 when it was changed.
int EditReservationCommand(int reservationId);
int DeleteReservationCommand(int reservationId);
// The popup's Delete this week on a reservation: the shown week is taken out
// (a one-week reservation is removed; one running on past the week is split,
// the later weeks becoming a new reservation). 1 when changed.
int DeleteReservationWeekCommand(int reservationId, int week);
// The popup's Reservation command at a cell of the shown week: the
// reservation there of the shown room, tutor or group on the block editor,
// or a new two-slot one holding it (its id above every id of the project and
// the database once confirmed). 1 when the project changed.
int AddReservationAtCell(int day, int slot);
// The note of a lesson: the text in braces at the start of its misc text.
constexpr int LESSON_NOTE_MAX = 32;
std::string LessonNote(const Schedule& lesson);
// The popup's Note command: asks for the lesson's note (up to 32
// characters, trimmed); an empty answer removes it. 1 when changed.
int AddNoteCommand(int lessonId);
// Fills a list with rooms (indices into the room store): "<name> (<seats>)", value = id.
void FillRoomsSelLists2(int panel, const char* list, const std::vector<int>& roomIndices);
// The popup's room command: the lesson goes to the next room of the room list. 0, or -1.
int MoveScheduleToNextRoom(int lessonId);
