#pragma once
// Course sheets as CSV.
#include <string>

#include "exchange/csvwriter.h"

// One course's sheet: a line with the course name and code, the column
// headers of every course type side by side, then row n with the n-th lesson
// of each type (lessons by day, start, weeks).
void ExportCourse(CsvFile& file, const Course* course);

// The sheets of every program (the default programme left out) and year 1..years, courses of
// the branch year in store order, each followed by an empty line; separator
// of the settings, "\n" line ends. 0, or -1 when the file cannot be written.
int ExportCoursesToCSV(const std::string& path);

// One "\r\n" line per date of fromWeek/fromDay..toWeek/toDay (days 0 = Monday)
// and lesson on it whose execution type starts with "P_", "PS_", "S_" or
// "DP_": day, date, time, lesson note, tutors, room, programs, course, with a
// fixed ';'. 0, or -1 when the file cannot be written.
int ExportCoursesFromPeriodToCSV(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay);
