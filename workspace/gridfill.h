#pragma once
// What the main window's two week grids show, computed from the model
// without touching any control: the detailed grid (full lesson texts) and
// the compact grid (short texts or pictures by the overview mode), cell by
// cell. The window side writes a GridImage into the table controls.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/intlist.h"
#include "model/records.h"
#include "workspace/shell.h"  // the views of RING

// Lesson bits read here (Schedule::flags) and display bits (Schedule::marks).
constexpr uint32_t GRID_LESSON_LOCKED = 0x1;
constexpr uint32_t GRID_LESSON_MARKED = 0x2;
constexpr uint32_t GRID_MARK_SHOWN = 0x1;

// At most this many lessons start in one day-and-slot cell of the shown week.
constexpr int MAX_CELL_SCHEDULES = 15;
constexpr int MAX_DISPLAY_LINES = 24;
constexpr int GROUP_LINE_WIDTH = 23;

constexpr uint32_t GRID_COLOR_TRANSPARENT = 0x1000000;
constexpr uint32_t GRID_COLOR_DEFAULT = 0x2000000;

enum GridPicture { PICTURE_NONE = 0, PICTURE_LOCKED = 1, PICTURE_MARKED = 2, PICTURE_LOCKED_MARKED = 3 };

struct GridCell {
    std::string text;
    uint32_t back = GRID_COLOR_TRANSPARENT;
    uint32_t color = GRID_COLOR_DEFAULT;  // text colour
    bool bold = false;
    bool bottomLine = true;
    int picture = PICTURE_NONE;
    bool operator==(const GridCell&) const = default;
};

// Columns count from 0 in display order; rows are time slots from 0.
struct GridImage {
    int days = 5;   // day columns shown
    int rows = 0;  // slot rows in use
    std::array<int, 7> columnDay{};  // weekday (0 Monday) of each column, -1 unused
    std::array<std::string, 7> headers;
    std::array<std::array<GridCell, MAX_TIME_SLOTS>, 7> detailed;
    std::array<std::array<GridCell, MAX_TIME_SLOTS>, 7> compact;
    // Lessons painted, by id, in painting order.
    std::vector<int> shown;
    GridCell& cell(bool compactGrid, int column, int row)
    {
        return (compactGrid ? compact : detailed)[size_t(column)][size_t(row)];
    }
    const GridCell& cell(bool compactGrid, int column, int row) const
    {
        return (compactGrid ? compact : detailed)[size_t(column)][size_t(row)];
    }
};

// Which entity the grids show.
struct GridRequest {
    int view = VIEW_ROOM;
    int week = 1;
    int roomId = -1;
    int tutorId = -1;
    IntList groups;          // chosen groups of the group view
    bool allGroups = false;  // "all": a lesson shows when it names any chosen group
    int courseId = -1;
    int studentId = -1;
};

// ---- day columns (Sunday only together with Saturday; FIRST_IS_SUNDAY puts
// Sunday first)
int getNumDaysToShow();
// Column of a weekday, -1 when the day is not shown.
int DayColumn(int weekday);
// Weekday of a column, -1 for a column past the shown days.
int ColumnDay(int column);

// ---- the rules
// True when `groupId` is in `chosen` or in the same group tree as one of them.
bool ShouldScheduleDisplay(const IntList* turnPartGroups, const IntList* chosen, bool all);
// Index in programArray of the first programme owning one of the course's
// branches and having a colour; -1 when none.
int returnFirstProgramWithColor(const Course* course);
// The turn part's note followed by "; " when it has one, else its group names
// joined by ", ".
std::string formatDisplayGroupString(const TurnPart* turnPart);
// Length of the last line of a text.
int lineLen(const std::string& text);

// Group lines of a turn part appended to `lines`, wrapped at `width`, each
// line holding up to `subLines` sub-lines (joined by '\n'), at most
// `maxLines` lines in all. With `prefix` (compact grid) a line starts with
// the lock mark, the student count and the course code.
void prepareGroupDisplayLines(std::vector<std::string>& lines, const Schedule* lesson, const Course* course,
                              const TurnPart* turnPart, int width, int subLines, int maxLines, bool prefix);
// The detailed grid's text lines of a lesson (at most `maxLines`).
std::vector<std::string> composeScheduleDisplay(const Schedule* lesson, const Course* course,
                                                const TurnPart* turnPart, int maxLines);

// Fills `image` for the request: headers, reservations and holidays of the
// entity, then every lesson of the week by the view's rule. Lessons whose
// course or turn part no longer exists are deleted from the lesson store
// after the pass (logged, project marked changed) and the image is rebuilt.
// Clears and sets the shown display bit of the lessons.
void FillGridImage(GridImage* image, const GridRequest& request);
