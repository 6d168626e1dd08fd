#pragma once
// PDF timetables, written with libharu in the base-14 Helvetica with the
// CP1250 encoder, so the model's texts go in as they are.
//
// - List reports of rooms, tutors, groups or courses over a range of school
//   weeks, laid out by a column template (project/templates.h): one section
//   per entity (title bar, column header, rows), either by day of the week
//   (a band per day, the lesson's whole week range in each row) or week by
//   week by date (a band per week that has rows). Notes of reservations join
//   as rows with [Advanced] ShowCommentsInPDF. A row taller than a page is
//   split across pages.
// - The one-page week grid of one entity (the main window's shown week).
//
// The document is made in memory and written at once (temporary file and
// rename): a failure leaves no partial file and never replaces a good one.
// Nothing here asks or shows anything; every call returns a PdfResult.
//
//   PdfResult r = PreparePdfForFormat(settings().sendFormat, PDF_TUTORS, {id}, 1, 52, path);
//   if (!r.ok()) show(r.reason);  else if (r.rows == 0) nothing to send
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/records.h"
#include "model/settings.h"

// Entity kinds of a report (the main window's views 0..3).
enum PdfKind { PDF_ROOMS = 0, PDF_TUTORS = 1, PDF_GROUPS = 2, PDF_COURSES = 3 };

struct PdfResult {
    int status = 0;       // 0 written; -1 failed; -2 a kind outside 0..3
    std::string reason;   // why it failed (English, for the log and the message)
    int rows = 0;         // rows written over all entities (lessons and notes)
    int lastEntityRows = 0;
    int pages = 0;
    bool ok() const { return status == 0; }
};

// One PDF file with a section per entity id over weeks fromWeek..toWeek.
PdfResult PreparePdfByDayOfWeek(int kind, const std::string& path, const std::vector<int>& ids, int fromWeek,
                                int toWeek, const std::string& templateText);
PdfResult PreparePdfByDate(int kind, const std::string& path, const std::vector<int>& ids, int fromWeek, int toWeek,
                           const std::string& templateText);
using PdfReportFn = PdfResult (*)(int kind, const std::string& path, const std::vector<int>& ids, int fromWeek,
                                  int toWeek, const std::string& templateText);

// The report with the kind's template of the set (-2 for a kind outside 0..3).
PdfResult PreparePdfFile(int kind, const std::vector<int>& ids, int fromWeek, int toWeek, const std::string& path,
                         const PdfTemplateSet& templates, PdfReportFn report);
// SEND_FORMAT 1: by day of the week with the ReportByDOW templates; any
// other value: by date with the ReportByDate templates.
PdfResult PreparePdfForFormat(int sendFormat, int kind, const std::vector<int>& ids, int fromWeek, int toWeek,
                              const std::string& path);

// The section title of an entity: room with its seats and properties, tutor
// "name surname" (FIRST_IS_FIRST_NAME order), group name, course name; ""
// for a missing one.
std::string PdfEntityTitle(int kind, int id);

// The week grid of one entity for a school week: view 0 room, 1 tutor,
// 2 group, 3 course. One A4 landscape page.
PdfResult SavePdfWeekGrid(const std::string& path, int view, int entityId, int week);

// ---- the pieces, for the callers that lay out texts themselves and for tests

// The text of a template column letter for a lesson: weeks a..b are the
// date range (a == b: one date, whose holiday mark goes to `holiday`).
std::string GetCellText(const Schedule& lesson, char letter, int weekA, int weekB, bool* holiday = nullptr);
// The column title of a letter ("" for a letter without content).
std::string GetColumnTitle(char letter);
// The content slot of a letter (H 0 .. O 12), -1 for any other.
int GetContentIndex(char letter);
// "1h 30min" or "1,5h" (ShowDurationMinutes) of a number of slots.
std::string PdfDurationText(int slots);
// The runs of the lesson's weeks not marked 'D' or 'H' ("3-5,9"), NotApplicableText() for none.
std::string PdfWeekRuns(const Schedule& lesson);
// A date text: weeks a == b the long date of the lesson's day in that week
// (with ", " and the short day name when asked; holiday mark), else the short
// dates of weeks a and b joined by " - ".
std::string GetPdfDateString(int day, int weekA, int weekB, bool* holiday, bool withDayName);
// Lines of a text no wider than `limit` by `width`: words joined by single
// blanks, '{' starts a new line, a word wider than the limit is cut.
std::vector<std::string> SplitLine(std::string_view text, double limit,
                                   const std::function<double(std::string_view)>& width);
// A lesson's text in the week grid of a view (parts naming the viewed kind
// left out); '/' separates its lines.
std::string getScheduleText(const Schedule& lesson, int view);
