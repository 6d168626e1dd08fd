#pragma once
// Exchange of the shown week with the planning-board program: the week's
// lessons become generator records, FennoTable.txt (UTF-8, "\r\n" lines)
// lists them and every tutor's day-by-slot row of record indexes, the
// program (started by argument vector, waited for at most the set time, its
// exit status checked) writes each tutor's rows back to FennoTable_out.txt,
// and the unlocked lessons take the days and starts found there.
//
// Records on a day without a row in the files (Sunday lesson while Sundays
// are not shown) are written as "NA,NA", stand in no tutor row and keep
// their place.
#include <string>
#include <vector>

#include "engine/gencore.h"

constexpr const char* FENNO_IN_FILE = "FennoTable.txt";
constexpr const char* FENNO_OUT_FILE = "FennoTable_out.txt";

// The records of one week and what the files need of them.
struct FennoWeek {
    GenData data;
    std::vector<OptSrc> records;
    int days = 5;    // rows per tutor: 5, 6 with Saturdays, 7 with Sundays too
    int slots = 0;   // slots of the day
    bool saturday = false, sunday = false;
    std::vector<int> tutorOrder;  // positions in data.tutors, by surname
    // True for a record of state 1 or 2 that lies on a day with a row.
    bool listed(int index) const;
};

// The week's records (no programme filter: unlocked editable lessons placed,
// the other lessons fixed, missing pieces unplaced).
FennoWeek PrepareFennoWeek(int week);

// The tutors by surname (CustStrCmp): each position exchanged with every
// later tutor that compares lower.
std::vector<int> FennoTutorOrder(const GenData& data);

// The text of FennoTable.txt as the model holds it (CP1250, "\r\n" lines).
std::string PrepareFennoTable(const FennoWeek& week, int languageId);

// Reads FennoTable_out.txt: for each tutor line in tutor order, a cell value
// that names a listed record of that tutor and differs from the value before
// it starts a run, which becomes the record's day and start. A run that would
// reach past the day, an index outside the records or a missing line moves
// nothing. `unreadable` counts values that are no number.
struct FennoReadResult {
    int moved = 0;       // records given a new day or start
    int unreadable = 0;
};
FennoReadResult ReadFennoResult(const std::string& text, FennoWeek& week);

// Writes the new day and start of every placed record into its lesson;
// the number of lessons changed.
int WriteFennoBack(const FennoWeek& week);

enum class FennoStatus {
    Done,          // the lessons took the program's places
    NoRecords,     // the week has no lessons: nothing written or started
    WriteFailed,   // FennoTable.txt could not be written: nothing started
    StartFailed,   // the program could not be started
    ProgramFailed, // it ended with an error status or was stopped
    TimedOut,      // it ran past the set time and was stopped
    NoResult,      // no FennoTable_out.txt (closed without saving): nothing changed
    ReadFailed,    // FennoTable_out.txt could not be read
};
struct FennoResult {
    FennoStatus status = FennoStatus::Done;
    std::string detail;  // the reason (file error, exit status)
    int moved = 0;
    int unreadable = 0;
};

// The whole exchange for a week. On Done the changed lessons are written,
// the project marked changed and the main window redrawn; the positions
// before are kept for the shuffle undo. Every other status changes nothing.
FennoResult FennoTable(int week);

// The program and its time limit from the settings: [Advanced]
// FennoplanProgram (default "Fennoplan.exe", searched on PATH) and
// FennoplanTimeout (seconds, default 28800; 0 or less: the default).
std::string FennoProgram();
int FennoTimeoutSeconds();
