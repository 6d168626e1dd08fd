#pragma once
// Shared screen fillers and small functions: lists and rings filled from the
// model in one form, the recent-file menu, date fields and a few checks.
#include <string>

#include "model/intlist.h"
#include "platform/ui/ui.h"

struct Room;

// "<name> (<seats> <seats word>, <property>, ..., E<rows>x<columns>)".
std::string ComposeRoomNameWithProperties(const Room& room);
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

// True when a reservation of a type other than 5 covers the week, one of the
// days and one of the slots and names the tutor.
bool IsTutorBlocked(int tutorId, int week, int fromDay, int toDay, int fromSlot, int toSlot);
// False when a lesson on that day, overlapping in weeks and slots, has a
// turn whose tutors include one of `tutors`.
bool AreTutorsFree(const IntList& tutors, int fromWeek, int toWeek, int day, int start, int duration);
bool IsHoliday(int day, int month);
// The weeks of the semester that holds the shown week: the summer semester's
// when the week lies after the winter semester's end and not after the
// summer semester's end, else the winter semester's.
void GetSemesterWeeks(int* from, int* to);
// Reads a date by the long date format and checks it: 0, -1 unreadable,
// -2 no such date in the school year (shown when showMessage).
int ParseDate(const std::string& text, int* day, int* month, bool showMessage);
// Date fields: a readable date or a week number 1..52; otherwise an error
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

// ---- recent files under the File menu ----
std::string GetRecentMenuItemName(const std::string& path);
void RefreshRecentFileMenuItems();
void RemoveRecentMenuItems();
