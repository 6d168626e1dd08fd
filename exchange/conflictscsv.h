#pragma once
// The conflicts list as a CSV file (the conflicts screen's export): one line
// per row, in the order of the list, fields separated by the settings'
// separator, each line ending "\n". A row of two lessons gives the course,
// the tutors of the first lesson's turn (full names), the course type, its
// turn part's groups, the first lesson's weeks within the weeks both share,
// its day, the time of the slots both share, its room and the row's type
// text; a row of two web reservations gives its label, the tutors, groups,
// weeks, day, slots and first room of its first reservation.
#include <string>

#include "engine/conflicts.h"

// Writes the file in one go (temporary file and rename). 0, or -1 with an
// existing file left as it was.
int ExportConflictsCsv(const ConflictList& list, const std::string& path);
