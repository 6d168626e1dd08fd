#pragma once
// The main window's CSV and iCalendar export commands and the CSV import
// menu. Each returns 0 when done, 1 when the user stopped it (picker or
// file dialog cancelled), -1 when it failed (the message was shown).
#include <string>

// The course sheets (menu ALL_COURSES): with [Advanced] ExportCoursesFromPeriod
// a date range first, then the file, then the export.
int CSVExportCourses();

// The iCalendar file of the tutor chosen in the main window, and one file
// per tutor or room in a chosen folder, over a picked date range.
int iCalExportTutor();
int iCalExportAllTutors();
int iCalExportAllRooms();

// The import of a CSV import menu item (its constant name): the file, the
// import with the selectors and the grid refreshed and the project marked
// changed after it (also after a failure), then the closing message with
// the lines passed over.
int CSVImportCommand(const std::string& item);
// The exam-data import of the course chooser's button.
int ImportExamDataCommand();

// Registers the export and import commands and the date-range picker's callbacks.
void RegisterCsvCallbacks();
