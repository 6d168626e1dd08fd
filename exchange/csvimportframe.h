#pragma once
// The frame every import of the CSV import menu passes through, without the
// screens: the KVR conversion of a course file, the numbered-file number, the
// importer of the item, and the texts of the closing message. The screen
// asks for the file before and refreshes the window after.
#include <string>

#include "exchange/importreport.h"

enum class CsvImportItem { Rooms, Tutors, Programs, Courses, Reservations, Exams, Constraints, Courses2, Groups2, Students2, Students };

// Runs the importer of `item` on the file. With [Advanced]
// ImportKVRCoursesFormat a course file is converted first (a conversion
// that fails stops the import, nothing read).
ImportReport runCsvImport(CsvImportItem item, const std::string& path);

// The entity text of an item in the closing message (MAIN_ROOMS ...).
const std::string& csvImportEntity(CsvImportItem item);
// The closing message: "<MAIN_IMPORT_FINISHED> - <entity> (<path>)" after a
// whole file, else MAIN_IO_ERROR with where and why it stopped; then the
// lines passed over, one a line ("line 3: why"), and further remarks.
std::string csvImportMessage(const std::string& entity, const std::string& path, const ImportReport& report);
