#pragma once
// iCalendar files (RFC 5545) of one tutor or one room over a range of
// calendar dates: one VCALENDAR of VEVENTs, the lessons first (by date, then
// store order), then the blocks. Written as UTF-8 with CRLF line ends, lines
// folded at 75 octets, TEXT values escaped, a UID and a DTSTAMP in every
// event; times are local ("floating"), without a time zone.
//
// A lesson is left out on a date where it does not take place: its week is
// marked 'D' or 'H', or the date is one of the project's holidays. Blocks
// are taken by whole weeks of the range.
#include <string>
#include <vector>

struct CalendarDate {
    int day = 1, month = 1, year = 2000;
};

// 0 written, -1 when there is no such tutor (room index) or the file cannot
// be written (logged; `error` says why). An existing file is replaced.
int runExportICAL(const std::string& path, CalendarDate first, CalendarDate last, int tutorId,
                  std::string* error = nullptr);
int runExportICALRoom(const std::string& path, CalendarDate first, CalendarDate last, int roomIndex,
                      std::string* error = nullptr);

// The text of the files, for the mail attachments.
std::string iCalTextForTutor(CalendarDate first, CalendarDate last, int tutorId);
std::string iCalTextForRoom(CalendarDate first, CalendarDate last, int roomIndex);

// One file per tutor (room) in `folder`, named after the tutor's "name
// surname" (the room's name) made safe as a file name; names that repeat
// get " (<id>)". What was written and what failed.
struct ICalBatchResult {
    int written = 0;
    std::vector<std::string> failed;  // "path: why"
};
ICalBatchResult exportICALAllTutors(const std::string& folder, CalendarDate first, CalendarDate last);
ICalBatchResult exportICALAllRooms(const std::string& folder, CalendarDate first, CalendarDate last);

// A name (CP1250 text) made into a file name of the system's bytes ending in
// ".ics" (SafeFileName); `fallback` when nothing is left.
std::string iCalFileName(const std::string& name, const std::string& fallback);
