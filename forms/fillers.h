#pragma once
// Shared screen fillers and small functions: lists, rings and week tables
// filled from the model in one form, date fields and a few checks. Used by
// the editors and the main window alike; nothing here knows the main window.
#include <string>
#include <vector>

#include "model/intlist.h"
#include "model/room.h"
#include "platform/ui/ui.h"

struct Room;

// ComposeRoomNameWithProperties: model/room.h.
// "<name> (<seats>)".
std::string ComposeRoomNameWithNumOfSeats(const Room& room);

// Two rings with the 52 school weeks: "<Monday> - <Sunday> (<week>)".
void FillWeekFromToLists(int panel, const vt::ui::Ref& fromList, const vt::ui::Ref& toList);
// The time labels of the day's slots ("%02d. %s" when numbered); value = slot.
void CommonPrepareTimeDropdown(int panel, const vt::ui::Ref& ring, bool numbered);
// Lesson lengths from 10 hours down, value = slots; 2 selected.
void FillDurationCombo(int panel, const vt::ui::Ref& ring);
std::string DurationComboLabel(int units);
// The seven day names, value = day (0 = Monday).
void FillDOWCombo(int panel, const vt::ui::Ref& ring);

// checkDate of the model; with showMessage a refused date shows its reason
// (ERROR_TITLE with checkDateMessage).
int checkDate(int day, int month, int showMessage);
// Reads a date by the long date format and checks it: 0, -1 unreadable,
// -2 no such date in the school year (shown when showMessage).
int ParseDate(const std::string& text, int* day, int* month, bool showMessage);
// A day and month as the screens show them (the short date format) or as a
// full date (the long one); results as ParseDate.
int ParseDayMonth(const std::string& text, int* day, int* month, bool showMessage);
// Date fields: a readable date (short or long format) or a week number 1..52; otherwise an error
// and the focus stays in the field. Returns 1 (swallowed) on a refusal.
int CheckDateCallback(int panel, int control, int event, void* data, int data1, int data2);
void ParseError(int panel, const vt::ui::Ref& ctrl);
// Sets or clears bits of a flag word by a check box.
void ReadFlag(int panel, const vt::ui::Ref& ctrl, unsigned bits, unsigned* word);
// The file-selection popup; 0 none chosen, 1 existing file, 2 new file.
int QmzFileSelectPopupEx(const std::string& folder, const std::string& pattern, const std::string& title,
                         bool save, bool restrictExtension, std::string& path);
void CheckListItemByVal(int panel, const vt::ui::Ref& list, int value, bool checked);
// A table's own popup menu is not offered.
void PrepareTableBuiltInMenu(int panel, const vt::ui::Ref& table);
void CorrectTimeSlot(int* slot);

// The recent-file menu's text of a path: the path itself when shorter than
// 48 characters, else its root, "..." and the longest tail that starts at a
// separator and keeps the text within 45 characters.
std::string GetRecentMenuItemName(const std::string& path);

// ---- week tables (7 day columns x the day's slots) ----
struct Reservation;
template <class T>
struct Map;
// Columns labelled with the day names (in the shown day order), rows with
// "<start> - <end>"; row height and column width as given (0: unchanged).
void PrepareWeekTable(int panel, const vt::ui::Ref& table, int rowHeight, int columnWidth);
// Every cell: transparent, no text, shade on every second row.
void ClearReservationTable(int panel, const vt::ui::Ref& table);
// Paints the reservations whose weeks overlap fromWeek..toWeek and that name
// the room, tutor or group (ids > 0) in the colour of their type; their
// notes go into the first cell of each day's block when asked.
void FillReservationTable(int panel, const vt::ui::Ref& table, const Map<Reservation>& reservations, int fromWeek,
                          int toWeek, int roomId, int tutorId, int groupId, bool withNotes);
// The same into both grids of the main window, for a room, a tutor or any
// group of `groups`.
void FillReservationTable2(int panel, const vt::ui::Ref& grid, const vt::ui::Ref& grid2,
                           const Map<Reservation>& reservations, int fromWeek, int toWeek, int roomId, int tutorId,
                           const IntList& groups, bool withNotes);
// The day columns of the shown week's holidays in the holiday colour.
void MarkHolidays(int panel, const vt::ui::Ref& table, int week);
// A lesson's cells; cells already painted another colour stay.
void colorWeekTableCell(int panel, const vt::ui::Ref& table, int day, int start, int duration, unsigned colour);

// ---- choosers with an available and a selected list ----
// Records whose id is in `ids` go to the selected list, the others to the
// available list, in store order; item value = id.
void FillRoomsSelLists(int panel, const vt::ui::Ref& list, const vt::ui::Ref& selectedList, const IntList& ids);
void FillTutorsSelLists(int panel, const vt::ui::Ref& list, const vt::ui::Ref& selectedList, const IntList& ids);
void FillGroupsSelLists(int panel, const vt::ui::Ref& list, const vt::ui::Ref& selectedList, const IntList& ids);
// A leading "none" item (value 0), then the cities.
void PrepareCityCombo(int panel, const vt::ui::Ref& ring, const std::string& noneLabel);

struct Course;
// The detailed course text of the course chooser: the code and ", ", the
// years of its branches, then per course part its execution type and the
// duration texts of its turns.
std::string getCourseSelectDisplayStr(const Course& course);
// Inserts a course into a list kept in ascending course order (equal orders
// keep insertion order): the index it got.
int courseInsertListItemHelper(int panel, const vt::ui::Ref& list, const std::string& label, const Course& course);

// The colour scheme on a panel: its background, then every control by kind.
void ApplyColorScheme(int panel);
// Lists, rings, tables and text fields: the list background; labels and
// check boxes: the label colour; frames: the frame colour (when one is set);
// tab controls: their pages.
void ApplyColorSchemeToControl(int panel, const vt::ui::Ref& ctrl);
// Every page of a tab control gets the colour scheme as a panel of its own.
void ApplyTabColors(int panel, const vt::ui::Ref& tab);
// One row of a course table (appended when row is -1): column 1 the text,
// column 2 the course id; the row's background `colour`, and the course
// list's text colour unless `plain`. The row it got.
int courseInsertCourseTableRow(int panel, const vt::ui::Ref& table, int row, const std::string& text,
                               const Course& course, unsigned colour, bool plain);
// The row a course goes to in a course table kept in ascending course order
// (column 2 holds the ids): before the first row of greater order, so equal
// orders keep insertion order.
int courseInsertTableItemHelper(int panel, const vt::ui::Ref& table, const Course& course);
// A course inserted at that row; a fully placed course gets the allocated colour.
int courseInsertTableItem(int panel, const vt::ui::Ref& table, const std::string& text, const Course& course);

// ---- grids and rings kept in step with the time list ----
// A week grid PrepareWeekTables prepares (row height and column width, 0:
// unchanged); registering again updates the sizes.
void RegisterWeekTable(int panel, const std::string& table, int rowHeight = 0, int columnWidth = 0);
// An hour ring PrepareHrsDropLists fills with the time labels.
void RegisterHoursRing(int panel, const std::string& ring, bool numbered);
// Drops a panel's registrations (0: all).
void UnregisterPanelFillers(int panel);
// Every registered week grid (of panels that are still there); their count.
int PrepareWeekTables();
// Every registered hour ring; the chosen slot stays while the list has it.
int PrepareHrsDropLists();
// Widths of the first columns (0: unchanged); columns beyond the table are ignored.
void SetFixedColumnWidths(int panel, const vt::ui::Ref& table, const std::vector<int>& widths);

// ---- the course chooser's course table ----
inline constexpr const char* kCourseSelTable = "TABLE";
// The chooser's row text: the name, and the detailed course text unless the
// [Advanced] option TurnOffDetailedCourseInfo is 1.
std::string CourseSelLabel(const Course& course);
// True when one of the course's branches belongs to the programme (-1: any).
bool CourseInProgram(const Course& course, int programme);
// The programme's courses in course order (column 1 the text, column 2 the
// id); the active course stays active when the programme is the one of the
// panel's last fill, else the first row. The row count, -1 without the table.
int FillCourseSelList(int panel, const vt::ui::Ref& table, int programme);
