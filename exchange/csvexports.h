#pragma once
// The CSV exports of the File menu besides the course sheets
// (exchange/csvcourses.h). Every writer builds its whole sheet and saves it
// at once (temporary file and rename): 0, or -1 when the file cannot be
// written (logged). Texts are the model's CP1250 bytes; quoted fields double
// their inner quotes; every row of a sheet has the same number of fields.
//
// Week grids: for each tutor (room, group, program year) a title row, a
// header row of the shown days (Monday to Friday, Saturday and Sunday as the
// settings show them) and one row per time slot, "start-end" first. A cell
// lists the lessons that take place in that slot in any week of the range,
// joined by " | ", each with its weeks in brackets when it does not take
// place in every week of the range. Weeks marked 'D' or 'H' do not count.
#include <string>
#include <vector>

// Tutors' grids (cell: course, the room with CSV_PROFS_SHOW_ROOM, groups).
int runExportProfs(const std::string& path, int fromWeek, int toWeek);
// The grid of one tutor as runExportProfs writes it ("" for no such tutor).
std::string TutorGridCsvText(int tutorId, int fromWeek, int toWeek);
// Rooms' grids (cell: course with CSV_ROOMS_SHOW_COURSE, else groups; tutors);
// rooms without lessons only with CSV_ROOMS_SHOW_ALL.
int runExportRooms(const std::string& path, int fromWeek, int toWeek);
// Groups' grids (cell: course, the room with CSV_GROUPS_SHOW_ROOM, tutors);
// a group shows the lessons of its own, its parents' and its subgroups'.
// No ids: every group.
int runExportGroups(const std::string& path, const std::vector<int>& groupIds, int fromWeek, int toWeek);
int runExportGroupsAllWeeks(const std::string& path);
// The grid of each year of a program (all of them for programId -1).
int runExportProgram(const std::string& path, int programId);
int runExportProgramWeek(const std::string& path, int programId, int week);

// Lessons by date, from (fromWeek, fromDay) to (toWeek, toDay), days 0 =
// Monday: date; day; time; course; type; groups; tutors; room.
int runExportDatePeriod(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay);
// The same, room by room (room first in each line).
int runExportRoomDatePeriod(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay);

// Lists: courses (name; code; branches; course types), rooms (name; seats;
// properties), tutors (first name; surname; code; e-mail).
int runExportListCourses(const std::string& path);
int runExportListRooms(const std::string& path);
int runExportListTutors(const std::string& path);

// Hours each tutor teaches in the range ("%.2fh", one hour = two slots);
// with full lines one line per tutor and course type.
int runExportTutorHoursPeriod(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay);
int runExportTutorHoursPeriodFullLine(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay);

// "name surname<separator>password" per tutor; the file is owner-only.
int runExportListPasswords(const std::string& path);

// Exam supervisors, fixed ';': "1;<course code>;<course id>;<course name>;<supervisor code>"
// per course with a supervisor, "2;<course code>;<type id>;<type name>;<supervisor code>"
// per course part with one, "3;<name> <surname>" per supervising tutor.
int runExportExamEntry(const std::string& path);

// Room occupancy in the range: room; used slots; per cent of the shown days' slots.
int runExportOccupancyPeriod(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay);

// The sheets of one program year (programId -1: every program and year).
int ExportSchedulesToCSV(const std::string& path, int programId, int year);
// The KVR date table of the whole year: one "\r\n" line per lesson and date,
// fixed ';'.
int ExportSchedulesToCSVFIS(const std::string& path);
// Activity code of an execution type name and place code of a city name in
// the KVR table (0 when none matches).
int kvrActivityCode(const std::string& typeName);
int kvrPlaceCode(const std::string& cityName);
