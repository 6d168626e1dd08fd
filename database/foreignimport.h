#pragma once
// Import of master data from another institution's database: rooms, tutors,
// programs, branches, courses and students, each read by the site's own
// SELECT of dbsettings.ini [sql] (import_rooms ... import_students) over
// import_db_conn_str. Only the columns of each result are fixed, by
// position:
//
//   rooms     1 id, 2 name (100), 3 seats
//   tutors    1 id, 2 first name (40), 3 surname (40), 4 code (40),
//             5 e-mail (40), 6 a text (128, not used)
//   programs  1 id, 2 name (150), 3 code (40), 4 years
//   branches  1 id, 2 program name (150), 3 branch name (100), 4 code (40)
//   courses   1 id, 2 program name, 3 branch name, 4 year, 5 course name
//             (100), 6 execution type name (40), 7 tutor's first name,
//             8 tutor's surname, 9..12 further columns (not used)
//   students  1 id, 2 program name, 3 branch name, 4 year, 5 first name
//             (30), 6 surname (30), 7 e-mail (60), 8 enrolment number (19);
//             5..8 may be missing
//
// Each row is matched by name and created when missing. The SELECT texts
// run as they stand, so the site's file decides what SQL runs: the account
// of import_db_conn_str should be one that can only read.
#include <string>

enum ForeignImportItem {
    FOREIGN_ROOMS = 0,
    FOREIGN_TUTORS,
    FOREIGN_PROGRAMS,
    FOREIGN_BRANCHES,
    FOREIGN_COURSES,
    FOREIGN_STUDENTS,
};

struct ForeignImportResult {
    int status = 0;        // 0 every row read, -1 the import failed or stopped
    int rows = 0;          // rows the SELECT gave
    int added = 0;         // records created
    int warnings = 0;      // rows passed over (logged)
    std::string message;   // what went wrong (for the screen), else empty
    bool changed = false;  // the model was changed
};

// The [sql] key of an item ("import_rooms", ...).
const char* ForeignImportKey(ForeignImportItem item);

// Runs one item: reads dbsettings.ini, connects, runs the SELECT and puts its
// rows into the model. A store at its limit stops the import with a message;
// records added before stay.
ForeignImportResult DbImport(ForeignImportItem item);
