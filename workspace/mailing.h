#pragma once
// The unattended mailing server: once an hour the mailing entries of
// [Advanced] in qmz.scheme are checked; an entry whose weekday and hour have
// come loads the timetable from its database and mails every tutor with an
// address next week's PDF timetable, through the built-in sending or the
// outside mailer. What each entry last did (date and hour) is kept in the
// data folder, so that a clock change or a late check neither repeats nor
// skips a mailing.
#include <string>
#include <vector>

struct Tutor;

// One mail of a check.
struct MailingMail {
    int entry = 0;
    int tutorId = 0;
    std::string address;
    std::string attachment;
    bool sent = false;
    std::string reason;  // why not (never holding a secret)
};

struct MailingReport {
    int entriesRun = 0;             // entries whose time had come
    std::vector<MailingMail> mails; // one per tutor with a usable address
    bool exitAfter = false;         // MailingExitWhenFinished
};

// The check of the timer: reads qmz.scheme afresh, runs the entries due.
MailingReport processMailingServer();
// "<data folder><EML_TIMETABLE>_<surname>_<id>_<week>.pdf"; the surname
// keeps letters, digits, '-' and '_' (anything else becomes '_').
std::string MailingAttachmentPath(const Tutor& tutor, int week);
// The file of what each entry did last: "<entry> <YYYYMMDD> <hour>" lines.
std::string MailingDoneFile();

// Timer callback of MAILING_TIMER: its first tick sets the interval to one
// hour; every tick checks.
int MailingTimerCallback(int panel, int control, int event, void* data, int data1, int data2);
void RegisterMailingCallbacks();
