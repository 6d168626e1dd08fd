/*
 * Mails tutors their timetable for the coming week, without anyone at the screen. A timer tick
 * rereads the settings and the record of finished runs, then handles the entries that are due one
 * after another. Each of these loads its own database as the project, writes one PDF per tutor,
 * mails it and deletes it again. The record is written after each entry, so a restart does not
 * repeat the ones done. The project loaded last stays in place, because the earlier one is not
 * brought back.
 */
#include "workspace/mailing.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "database/dbsettings.h"
#include "exchange/mail.h"
#include "exchange/pdfreport.h"
#include "exchange/sendtimetable.h"
#include "model/calendar.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/langpacks.h"
#include "project/projectio.h"
#include "project/settingsfiles.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr int kMinMailerLength = 10;  // a shorter MailingBlatMailer means the built-in sending
bool gFirstTickDone = false;

struct Done {
    int date = 0;  // YYYYMMDD
    int hour = -1;
};

// The record holds one line per entry: number, date, hour. Without a file nothing counts as done.
// Lines that do not give three numbers are skipped, and a later line for the same entry replaces
// an earlier one.
std::map<int, Done> readDone()
{
    std::map<int, Done> done;
    const std::optional<std::string> text = vt::sys::readFile(MailingDoneFile());
    if (!text) return done;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        int entry = 0, date = 0, hour = 0;
        if (std::sscanf(line.c_str(), "%d %d %d", &entry, &date, &hour) == 3 && entry > 0) done[entry] = {date, hour};
    }
    return done;
}

bool writeDone(const std::map<int, Done>& done)
{
    std::string text;
    for (const auto& [entry, d] : done)
        text += std::to_string(entry) + " " + std::to_string(d.date) + " " + std::to_string(d.hour) + "\n";
    if (vt::sys::writeFileAtomic(MailingDoneFile(), text)) return true;
    qmzLog(LOG_CRITICAL, "Mailing: %s cannot be written; a mailing may be repeated", MailingDoneFile().c_str());
    return false;
}

// Loads the entry's database as the project: the primary connection is the
// entry's for the load, and dbsettings.ini's again afterwards.
bool loadEntryDatabase(const MailingEntry& e)
{
    // The misc connection would otherwise be the one loaded from, so it is turned off for the load
    // and put back whether or not the load worked.
    const int misc = useMiscConnection;
    useMiscConnection = 0;
    primaryConnectionOverride() = e.dbConnection;
    const int r = LoadFile(DATABASE_PROJECT, true);
    primaryConnectionOverride().clear();
    useMiscConnection = misc;
    // Comes after the override is cleared, otherwise the entry's connection would be read back in.
    ReadDBSettings();
    return r == 0;
}

// Takes one tutor from address check to sent mail; `week` is already the week to be sent. Each way
// out fills in the report line, and each one after the PDF step removes the attachment.
MailingMail mailTutor(int entry, const MailingEntry& e, const Tutor& t, int week)
{
    MailingMail m;
    m.entry = entry;
    m.tutorId = t.id;
    m.address = t.email;
    if (const auto problem = MailAddressProblem(t.email)) {
        m.reason = *problem;
        qmzLog(LOG_WARNING, "Mailing: tutor %d skipped: %s", t.id, problem->c_str());
        return m;
    }
    m.attachment = MailingAttachmentPath(t, week);
    const PdfResult pdf =
        PreparePdfForFormat(settings().sendFormat == 1 ? 1 : 2, SEND_VIEW_TUTOR, {t.id}, week, week, m.attachment);
    if (!pdf.ok()) {
        vt::sys::removeFileIfExists(m.attachment);
        m.reason = pdf.reason;
        qmzLog(LOG_MAJOR, "Mailing: the timetable of tutor %d could not be written: %s", t.id, pdf.reason.c_str());
        return m;
    }
    // A timetable without rows is not a failure, but it is not mailed either; the report gives the
    // reason.
    if (pdf.rows == 0) {
        vt::sys::removeFileIfExists(m.attachment);
        m.reason = "nothing next week";
        qmzLog(LOG_INFO, "Nothing for next week - not sending anything for %s", t.email.c_str());
        return m;
    }
    const AdvancedSettings& a = settings().advanced;
    MailResult r;
    if (a.MailingBlatMailer.size() >= size_t(kMinMailerLength)) {
        r = RunOutsideMailer(a.MailingBlatMailer, a.MailingMailerProfile, t.email, e.subject, e.body, m.attachment,
                             a.MailingMailerServer);
        if (r.ok()) qmzLog(LOG_INFO, "Sending automatic mail to: %s, with attachment: %s", t.email.c_str(), m.attachment.c_str());
    } else {
        MailOptions options;
        // Nobody is there to confirm the mail in a timer run.
        options.autosend = true;
        r = SendTo(MailMessage{t.email, e.subject, e.body, {{m.attachment}}}, options);
    }
    vt::sys::removeFileIfExists(m.attachment);
    m.sent = r.ok();
    m.reason = r.reason;
    if (!r.ok()) qmzLog(LOG_MAJOR, "Mailing: the mail to %s was not sent: %s", t.email.c_str(), r.reason.c_str());
    return m;
}

void runEntry(int n, const MailingEntry& e, const vt::sys::DateTime& today, MailingReport& report)
{
    qmzLog(LOG_INFO, "Mailing checking: START sending for this server %d", n);
    if (!loadEntryDatabase(e)) {
        qmzLog(LOG_MAJOR, "Mailing: the database of entry %d could not be loaded; the entry sends nothing", n);
        return;
    }
    const int language = LoadedMessageLanguage();
    // Switched only when the entry asks for another language, and switched back below, since the
    // texts are shared by the whole program.
    if (e.languageId > 0 && e.languageId != language) LoadResourceBundle(e.languageId);
    const int week = weekOfSchoolYear(today.day, today.month);
    // The mail is about week + 1, so 51 is the last week that still has a next one, 52.
    if (week < 1 || week > 51) {
        qmzLog(LOG_INFO, "Mailing: week %d is the last of the school year; entry %d sends nothing", week, n);
    } else {
        // A copy: a tutor's mail never changes the list it walks.
        const std::vector<Tutor> tutors = P().tutorArray;
        for (const Tutor& t : tutors) {
            // Tutors without a usable address are passed over silently; a faulty address that does
            // contain an @ gets a report line from mailTutor.
            if (t.email.empty() || t.email.find('@') == std::string::npos) continue;
            report.mails.push_back(mailTutor(n, e, t, week + 1));
        }
    }
    if (e.languageId > 0 && e.languageId != language && language > 0) LoadResourceBundle(language);
}

// Letters, digits (CP1250 letters included), '-' and '_' stay.
std::string fileNamePart(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        const bool keep = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
                          c == '_' || c >= 0xC0 || c == 0x8A || c == 0x8E || c == 0x9A || c == 0x9E;
        out += keep ? char(c) : '_';
    }
    // Never empty, so the parts of the file name stay apart. The text "a b.c" becomes "a_b_c".
    return out.empty() ? "_" : out;
}

}  // namespace

std::string MailingDoneFile() { return vt::sys::dataPath("mailing.done"); }

std::string MailingAttachmentPath(const Tutor& tutor, int week)
{
    // Two surnames may turn into the same text, so the tutor's id keeps the files distinct.
    return vt::sys::dataFolder() + fileNamePart(EML_TIMETABLE) + "_" + fileNamePart(tutor.surname) + "_" +
           std::to_string(tutor.id) + "_" + std::to_string(week) + ".pdf";
}

// One check of all entries. The two early returns leave exitAfter untouched, but once mailing is
// enabled it follows the setting even when no entry was due.
MailingReport processMailingServer()
{
    MailingReport report;
    if (LoadColorScheme() != 0) {
        qmzLog(LOG_MAJOR, "Mailing: qmz.scheme cannot be read; the next check tries again");
        return report;
    }
    const AdvancedSettings& a = settings().advanced;
    if (a.MailingEnable <= 0) return report;
    const vt::sys::DateTime now = vt::sys::now();
    const int weekday = getDayOfWeekForMailing(now.day, now.month, now.year);
    // Packs the date into one comparable number: month 9 and day 5 add 905 to the year times
    // 10000.
    const int date = now.year * 10000 + now.month * 100 + now.day;
    qmzLog(LOG_INFO, "Mailing checking: dayOfMonth=%d, currMonth=%d, currYear=%d", now.day, now.month, now.year);
    std::map<int, Done> done = readDone();
    // A copy, because runEntry loads a project while it still holds a reference to its entry.
    const std::vector<MailingEntry> entries = a.mailingEntries;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int n = int(i) + 1;
        const MailingEntry& e = entries[i];
        if (e.day < 0 || e.hour < 0 || e.dbConnection.empty()) continue;
        qmzLog(LOG_INFO, "Mailing checking: Server=%d day=%d currDay=%d hour=%d currHour=%d", n, e.day, weekday, e.hour,
               now.hour);
        // Due from its hour on, once a day: a check that comes late still
        // sends, one that comes again (the clock put back) does not.
        if (e.day != weekday || now.hour < e.hour) continue;
        const auto it = done.find(n);
        // The hour is compared too: when an entry that ran at 8 is changed to 15, it is due again
        // on the same day.
        if (it != done.end() && it->second.date == date && it->second.hour == e.hour) continue;
        ++report.entriesRun;
        runEntry(n, e, now, report);
        // Set whether or not mails went out, so an entry whose database failed to load is not
        // tried again that day.
        done[n] = {date, e.hour};
        writeDone(done);
    }
    report.exitAfter = settings().advanced.MailingExitWhenFinished != 0;
    return report;
}

int MailingTimerCallback(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_TIMER_TICK) return 0;
    // The first check comes after the timer's initial interval; from then on the interval is 3600.
    if (!gFirstTickDone) {
        gFirstTickDone = true;
        ui::setTimerInterval(panel, control, 3600);
    }
    const MailingReport report = processMailingServer();
    if (report.exitAfter) ExitProgram();
    return 0;
}

void RegisterMailingCallbacks()
{
    // Reset so that the first tick after registering sets the interval again.
    gFirstTickDone = false;
    ui::registerCallback("MailingTimerCallback", MailingTimerCallback);
}
