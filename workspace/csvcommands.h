#pragma once
// The main window's CSV export commands.

// The course sheets (menu ALL_COURSES): with [Advanced] ExportCoursesFromPeriod
// a date range first, then the file, then the export. Returns 0 when written,
// 1 when the user stopped, -1 when the file could not be written.
int CSVExportCourses();

// Registers the CSV commands and the date-range picker's callbacks.
void RegisterCsvCallbacks();
