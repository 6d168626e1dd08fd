#pragma once
// The date-range picker (panel DATEPICKER of datepicker_scr.ui): a modal
// choice of school weeks 1..52 and days 0 (Monday) .. 6, kept in order
// from <= to.
#include <string>

// Shows the picker with the start values; 0 on confirm (each out value
// written when its pointer is given), 1 on cancel, -1 when the panel cannot
// be loaded. Without both day pointers the day and date controls are hidden.
int PickDateRange(int fromWeek, int fromDay, int toWeek, int toDay, int* outFromWeek, int* outFromDay,
                  int* outToWeek, int* outToDay);
// The weeks-only form.
int PickWeekRange(int fromWeek, int toWeek, int* outFromWeek, int* outToWeek);

// The date text of a side: day and month of (week, day) by the short date format.
std::string DatePickerDateText(int week, int day);

void RegisterDatePickerCallbacks();
