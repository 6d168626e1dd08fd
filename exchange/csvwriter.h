#pragma once
// The CSV writing rules every export follows. A CsvFile gathers the whole
// text in memory; Save writes it to its path in one go (temporary file and
// rename), so a failed export never leaves a half-written file behind.
//
// Texts are the model's CP1250 bytes and are written as they are. Quoted
// fields are put between double quotes with every inner quote doubled.
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"

// Line ends: "\n" for the menu exports, "\r\n" where a format asks for it.
inline constexpr const char* CSV_LF = "\n";
inline constexpr const char* CSV_CRLF = "\r\n";

struct CsvFile {
    char separator = ';';
    std::string lineEnd = CSV_LF;
    std::string text;

    // A file with the separator of the settings (csvSeparator; ';' when unset).
    static CsvFile withSettingsSeparator(std::string lineEnd = CSV_LF);
    // A file with a fixed separator.
    static CsvFile withSeparator(char separator, std::string lineEnd = CSV_LF);

    void sep() { text += separator; }
    void endLine() { text += lineEnd; }
    // Writes `text` atomically to `path`; 0, or -1 (logged) on failure.
    int Save(const std::string& path) const;
};

// The text between quotes, inner quotes doubled.
std::string csvQuoted(std::string_view text);
// The text as it is, or quoted when it holds a quote, the separator or a line break.
std::string csvField(std::string_view text, char separator);

// A copy for one-line, ';'-separated formats: a line feed becomes backslash
// and 'n', a carriage return is dropped, ';' becomes ','.
std::string properStr(std::string_view text);
inline std::string properStr1(std::string_view text) { return properStr(text); }
inline std::string properStr2(std::string_view text) { return properStr(text); }
inline std::string properStr3(std::string_view text) { return properStr(text); }

// The text as it is.
void WriteFileAux(CsvFile& file, std::string_view text);
// Quote, text (inner quotes doubled), quote.
void WriteQuoted(CsvFile& file, std::string_view text);

// Quoted: the turn part's display text when it has one, else its group names.
void AppendGroupNames(CsvFile& file, const TurnPart* turnPart);
// The weeks of fromWeek..toWeek in which the lesson takes place (weeks marked
// 'D' or 'H' left out), runs written "a <CSV_TO> b" and joined by ','; quoted;
// NotApplicableText() ("N/A") when no week remains.
std::string ScheduleWeekString(int fromWeek, int toWeek, const Schedule& schedule);
void AppendScheduleWeekString(CsvFile& file, int fromWeek, int toWeek, const Schedule& schedule);
// Quoted "<start of firstSlot>-<end of lastSlot>".
std::string StartEndTime(int firstSlot, int lastSlot);
void AppendStartEndTime(CsvFile& file, int firstSlot, int lastSlot);
// Quoted room name ("" for no such room).
void AppendRoom(CsvFile& file, const Schedule& schedule);

// Number of columns one lesson takes on a course sheet.
constexpr int COURSE_SHEET_COLUMNS = 7;
// The course-sheet columns of one lesson: tutors, code, groups, weeks, day,
// time, room; with no lesson, the same number of empty fields.
void AddLinePart(CsvFile& file, const Schedule* schedule);
// Row n of a course sheet: the n-th lesson of every course type side by side.
void AddLine(CsvFile& file, const std::vector<std::vector<const Schedule*>>& courseTypeLists, size_t n);

// Day name of the CSV exports for a lesson day (0 = Monday).
std::string csvDayName(int day);
