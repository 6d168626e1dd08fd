#pragma once
// The CSV imports of the import menu. Each reads a file through
// exchange/csvreader, changes the model through its functions and returns a
// report (exchange/importreport.h): it shows nothing. Log lines are written
// as the office has always read them (a start line, one warning a line that
// cannot be read, a finish line with status and counts).
//
// Nothing imported is rolled back when an import stops: the lines before the
// stop stay in the model.
#include <string>
#include <vector>

#include "exchange/csvreader.h"
#include "exchange/importreport.h"

// ---- simple imports: one line, one record ----------------------------------
// Lines that cannot be read are passed over (report.skipped) and the import
// goes on; only a file that cannot be read stops it.
// Forms with ALTERNATIVE_IMPORT set in the settings flags are noted.

// name; seats; room-property names... (alternative: name; seats; one
// property, the name in parentheses).
ImportReport csvImportRooms(const std::string& path);
// date (long date format); "HH:MM-HH:MM"; room name.
ImportReport csvImportReservations(const std::string& path);
// date; "HH:MM"; text; room (first part of its name); up to four texts.
// Alternative (fixed ';'): course; d.m.yyyy; "HH:MM"; rooms; tutor; program;
// branch; -; year.
ImportReport csvImportExams(const std::string& path);
// course code or name; timing (a number, or an advanced timing text); start
// slot (-2 leaves it); position -1, 0 or 1.
ImportReport csvImportConstraints(const std::string& path);
// branch code; branch name; years; program name; program code; students;
// a number kept with each branch (alternative: name; code; years).
ImportReport csvImportPrograms(const std::string& path);
// first name; surname; code or e-mail; role; e-mail; password
// (alternative: code; full name).
ImportReport csvImportTutors(const std::string& path);
// course entries (code or name, optionally a course type in parentheses),
// then the tutor code ("P" in front allowed): the tutor supervises their exams.
ImportReport ImportExamData(const std::string& path);

// ---- students -----------------------------------------------------------------
// One student a line, the enrolment number (field 1, at most 19 characters)
// the key; a line whose key has 2 characters or fewer (a header) is passed
// over, a blank line too. Layout A when field 2 is a year (1 or more): year;
// surname; name; e-mail; group name; then course items (a course code or
// name, optionally an execution-type code in parentheses), which replace the
// student's enrolments. Layout B otherwise: name; surname; e-mail; branch
// code; year. A name "delete" deletes the student of that key. Without a
// branch code the student takes the default branch's code (none: keeps its
// own), and loses it when the line's year is not that branch's. A line of
// fewer than 3 fields, or a full student store, stops the import; the
// lines before it stay imported.
struct Branch;
ImportReport csvImportStudents(const std::string& path, const Branch* defaultBranch);
// 0 the student taken (or deleted), 1 passed over (`why` empty for a
// header), -1 the import stops. Groups and courses the line names that do
// not exist are noted in `notes`.
int processStudentsCSVLine(const std::string& line, const Branch* defaultBranch, std::string* why,
                           std::vector<std::string>* notes = nullptr);

// Line processors of the simple imports, for the course import and tests.
// `why` (when given) receives the reason of a failure.
int processRoomLine(const std::string& line, std::string* why = nullptr);         // 0 read, -1 failed
int processReservationLine(const std::string& line, std::string* why = nullptr);  // 0 read, -1 failed
int ProcessExams(const std::string& line, ImportReport* report, std::string* why = nullptr);  // > 0 read
int ProcessExamsAlternative(const std::string& line, std::string* why = nullptr);            // > 0 read
int processConstraints(const std::string& line, std::string* why = nullptr);  // 0 read, -1 failed
int processPrograms(const std::string& line, std::string* why = nullptr);     // 1 read, 0 or -1 failed
int ProcessExamData(const std::string& line, std::string* why = nullptr);     // > 0 read
// The tutor of a tutor line: its id, 0 for a line shorter than 2 characters,
// -1 when it fails. With `namesOnly` only name, surname and code (or e-mail)
// are read, and `fields` is left after them (the course line goes on there).
int ProcessTutors(CsvFields& fields, const std::string& line, bool namesOnly, std::string* why = nullptr);

// Nearest slot of the day to a time: the slot whose start label is nearest
// in minutes (the first on a tie); -1 when the time is not "HH:MM" or there
// are no slots.
int nearestSlot(const std::string& hhmm);

// Longest exam note kept on a reservation (what the database reads back).
constexpr size_t EXAM_NOTE_LIMIT = 510;
