#pragma once
// Timetables sent by e-mail (exchange/mail.h) and saved as PDF files
// (exchange/pdfreport.h). The files a mail carries are made in the data
// folder, each mail its own (never shared between mails), and removed once
// the mail is out. Nothing is asked or shown; the screens show the results.
//
//   TimetableMail m;  m.view = 1; m.ids = {tutorId}; m.fileBase = "urnik_7";
//   m.recipients = tutor.email; m.subject = ...;
//   SendOutcome o = SendFile(m, MailOptions{});   // Sent, Skipped or Failed + reason
#include <functional>
#include <string>
#include <vector>

#include "exchange/mail.h"

struct Tutor;

// Views of the main window that have timetables to send or save.
enum SendView { SEND_VIEW_ROOM = 0, SEND_VIEW_TUTOR = 1, SEND_VIEW_GROUP = 2, SEND_VIEW_COURSE = 3 };

// A file the program makes for a mail: data folder + name + "." + extension.
std::string GetFilePath(const std::string& name, const std::string& extension);

struct TimetableMail {
    int view = SEND_VIEW_TUTOR;
    std::vector<int> ids;
    int fromWeek = 1, toWeek = 52;
    std::string fileBase;      // file base of the timetable (CP1250); "" none
    std::string calendarBase;  // of the iCalendar file (tutor view); "" none
    std::string recipients, subject, body;  // CP1250
    bool autosend = false;
    bool skipEmpty = false;    // no mail when the timetable has no rows
};

struct SendOutcome {
    enum Status { Sent, Skipped, Failed };
    Status status = Failed;
    std::string reason;  // Skipped and Failed: why
    bool ok() const { return status == Sent; }
};

// Makes the timetable by SEND_FORMAT (0 CSV, tutor view only; 1 PDF by day
// of the week; 2 PDF by date), the iCalendar file over Monday of fromWeek to
// Sunday of toWeek with SEND_ICS, sends them and removes them.
SendOutcome SendFile(const TimetableMail& mail, const MailOptions& options);

// The heading of a CSV timetable: room name; tutor "name surname" in
// FIRST_IS_FIRST_NAME order; MAIN_GROUP and the group name; course name.
std::string GetCsvDocumentTitle(int view, int id);
// The heading, an empty line and the tutor's week grid (weeks 1..52). 0, or -1.
int WriteCSVFile(const std::string& path, int tutorId);

// The send command of a view of the main window (weeks 1..52, subject
// EML_TIMETABLE). Group view: each chosen group with an address its own mail
// (body its note, autosend); none with one: one mail of all of them without
// recipient. Other views: one mail, to the tutor's address in the tutor view,
// with the iCalendar file there when SEND_ICS is set.
struct SendReport {
    int sent = 0;
    int skipped = 0;
    std::vector<std::string> failed;  // "who: why"
};
SendReport SendTimetableOfView(int view, const std::vector<int>& ids, const MailOptions& options);

// The body of one tutor: the first "{PASSWORD}" replaced by the tutor's
// password, or by MAIN_NO_PASSWORD when the tutor has none.
std::string PersonalBody(const std::string& bodyTemplate, const Tutor& tutor);
// The send-all dialog: each tutor one mail to its address, with (when asked)
// its own timetable "<EML_TIMETABLE>_<id>" and, with SEND_ICS, the calendar
// "<EML_TIMETABLE>_<id>_iCalendar". `progress` (when set) is told each
// tutor and may stop the run by returning false.
SendReport SendAll(const std::vector<int>& tutorIds, const std::string& subject, const std::string& bodyTemplate,
                   bool attachFiles, const MailOptions& options,
                   const std::function<bool(int done, int count)>& progress = {});

// qmz.subject (up to 255 characters) and qmz.body (up to 8192) of the data
// folder: the last subject and body template.
void ReadSendAllDefaults(std::string* subject, std::string* body);
int SaveSendAllDefaults(const std::string& subject, const std::string& body);

// The weeks of saved PDF files from [Advanced] PdfExportPeriod; false when
// it is no range 1 <= from <= to <= 52 (the screen asks then).
bool PdfExportPeriodWeeks(int* fromWeek, int* toWeek);
// "<chosen without .pdf>_<entity name>.pdf": the chosen path and the result are
// the system's bytes, the entity name (CP1250 text) is cleaned and converted.
std::string SavePdfAllFileName(const std::string& chosenPath, const std::string& entityName);
// One PDF per room, tutor, group or course of the view (all of them), by
// SEND_FORMAT 1 by day of the week, else by date; the first failure stops.
struct PdfSaveAllReport {
    int written = 0;
    std::vector<std::string> files;  // written, in order
    std::string failedFile;          // "" when all were written
    std::string reason;
    bool ok() const { return failedFile.empty(); }
};
PdfSaveAllReport SavePdfAll(int view, const std::string& chosenPath, int fromWeek, int toWeek);
