/*
 * Turns timetables into files and gets them out, either as mail attachments or as saved PDF files.
 * The send functions fill a TimetableMail and hand it to SendFile, which makes the files in the
 * data folder, passes the message to SendTo and removes the files again; its outcome is counted in
 * a SendReport. SavePdfAll makes PDF files through the same PreparePdfForFormat but leaves them on
 * disk. The format comes from settings().sendFormat on both paths, so changing that setting
 * affects mails and saved files alike.
 */
#include "exchange/sendtimetable.h"

#include <set>

#include "exchange/csvexports.h"
#include "exchange/icalendar.h"
#include "exchange/pdfreport.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/room.h"
#include "model/settings.h"
#include "model/textforms.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "platform/text.h"

namespace {

constexpr size_t kSubjectLimit = 255;
constexpr size_t kBodyLimit = 8192;
const char* kSubjectFile = "qmz.subject";
const char* kBodyFile = "qmz.body";

CalendarDate dateOf(int week, int day)
{
    CalendarDate d;
    getDMFromWDOW(week, day, &d.day, &d.month, &d.year);
    return d;
}

SendOutcome outcome(SendOutcome::Status status, std::string reason = {})
{
    SendOutcome o;
    o.status = status;
    o.reason = std::move(reason);
    return o;
}

// Names an entity for the failure list. The title is converted from CP1250 to UTF-8, and an empty
// title gives the id instead, so id 7 without a title reads "#7".
std::string who(int view, int id)
{
    const std::string t = vt::text::cp1250ToUtf8(PdfEntityTitle(view, id));
    return t.empty() ? "#" + std::to_string(id) : t;
}

// Keeps the files of one entity apart from those of another: base "plan" and id 7 give "plan_7".
std::string withId(const std::string& base, int id) { return base + "_" + std::to_string(id); }

}  // namespace

std::string GetFilePath(const std::string& name, const std::string& extension)
{
    return vt::sys::dataPath(name + "." + extension);
}

// An id that no longer resolves, like a view outside the four cases, ends in the empty string;
// there is no separate error, so a caller that needs a real entity has to look it up first, as
// WriteCSVFile does.
std::string GetCsvDocumentTitle(int view, int id)
{
    switch (view) {
    case SEND_VIEW_ROOM:
        if (const Room* r = getRoomById(id)) return r->name;
        break;
    case SEND_VIEW_TUTOR:
        if (const Tutor* t = getTutorById(id)) return tutorFullName(*t);
        break;
    case SEND_VIEW_GROUP:
        if (const Group* g = GetGroupById(id)) return MAIN_GROUP + " " + g->name;
        break;
    case SEND_VIEW_COURSE:
        if (const Course* c = getCourseById(id)) return c->name;
        break;
    }
    return {};
}

int WriteCSVFile(const std::string& path, int tutorId)
{
    // Checked before anything is written: with an unknown tutor the heading would be empty, and
    // the mail would carry a file that names nobody. The path is left untouched in that case.
    if (!getTutorById(tutorId)) {
        qmzLog(LOG_MAJOR, "Error occured while exporting to CSV.");
        return -1;
    }
    const std::string text = GetCsvDocumentTitle(SEND_VIEW_TUTOR, tutorId) + "\n\n" + TutorGridCsvText(tutorId, 1, 52);
    std::string why;
    if (!vt::sys::writeFileAtomic(path, text, false, &why)) {
        qmzLog(LOG_MAJOR, "Write Error occured! %s: %s", path.c_str(), why.c_str());
        return -1;
    }
    return 0;
}

// Works in a fixed order: timetable, iCalendar file, sending, removal. An empty fileBase skips the
// timetable and an empty calendarBase skips the calendar, so a mail may also go out with text
// alone. Failures to make a file return before SendTo, so no mail leaves with a requested PDF or
// calendar missing.
SendOutcome SendFile(const TimetableMail& m, const MailOptions& options)
{
    MailMessage message{m.recipients, m.subject, m.body, {}};
    // Lists the files to delete afterwards. A path is added once its file has been made, and
    // cleanUp holds the list by reference, so it removes whatever has been added up to the moment
    // it is called.
    std::vector<std::string> made;
    auto cleanUp = [&made] {
        for (const std::string& f : made) vt::sys::removeFileIfExists(f);
    };
    const int format = settings().sendFormat;
    if (!m.fileBase.empty()) {
        const std::string base = SafeFileName(m.fileBase, "timetable");
        if (format == 0) {
            // The CSV form covers one tutor, the first id. For another view, or without ids, the
            // message is logged and the mail goes on without a timetable, unlike the PDF branch,
            // which ends with Failed.
            if (m.view == SEND_VIEW_TUTOR && !m.ids.empty()) {
                const std::string path = GetFilePath(base, "csv");
                if (WriteCSVFile(path, m.ids.front()) != 0) {
                    qmzLog(LOG_MAJOR, "{WriteCSVFile} Writing CSV file failed");
                    return outcome(SendOutcome::Failed, "the CSV timetable cannot be written");
                }
                made.push_back(path);
                message.attachments.push_back({path});
            } else {
                qmzLog(LOG_MAJOR, "Can' send CSV for view %d", m.view);
            }
        } else if (format == 1 || format == 2) {
            if (m.view < SEND_VIEW_ROOM || m.view > SEND_VIEW_COURSE) {
                qmzLog(LOG_MAJOR, "Can't send PDF for view [%d]", m.view);
                return outcome(SendOutcome::Failed, "there is no PDF timetable of this view");
            }
            const std::string path = GetFilePath(base, "pdf");
            const PdfResult r = PreparePdfForFormat(format, m.view, m.ids, m.fromWeek, m.toWeek, path);
            if (!r.ok()) return outcome(SendOutcome::Failed, "the PDF timetable cannot be made: " + r.reason);
            // Recorded before the test for an empty timetable, because cleanUp on the Skipped path
            // has to find this PDF in the list.
            made.push_back(path);
            // Rows are known only after the PDF has been made, so the file is produced first and
            // then thrown away. The return comes before the calendar step, so no iCalendar file is
            // made for a skipped mail.
            if (m.skipEmpty && r.rows == 0) {
                cleanUp();
                qmzLog(LOG_INFO, "PDF - only size is checked - not sending anything");
                return outcome(SendOutcome::Skipped, "the timetable has no lessons");
            }
            message.attachments.push_back({path});
        } else {
            qmzLog(LOG_MAJOR, "{SendToCallback} Unknown send format (%d)", format);
            return outcome(SendOutcome::Failed, "unknown send format " + std::to_string(format));
        }
    }
    // Does not depend on the timetable format: a tutor mail can carry a calendar next to a CSV or
    // a PDF, or by itself. Just the first id is exported.
    if (!m.calendarBase.empty() && m.view == SEND_VIEW_TUTOR && !m.ids.empty()) {
        const std::string path = GetFilePath(SafeFileName(m.calendarBase, "iCalendar"), "ics");
        std::string why;
        // Day 0 of the first week to day 6 of the last gives whole weeks; weeks 3 to 5 therefore
        // cover 21 days. On failure the timetable made above is removed too.
        if (runExportICAL(path, dateOf(m.fromWeek, 0), dateOf(m.toWeek, 6), m.ids.front(), &why) != 0) {
            cleanUp();
            return outcome(SendOutcome::Failed, "the iCalendar file cannot be written: " + why);
        }
        made.push_back(path);
        message.attachments.push_back({path});
    }
    MailOptions send = options;
    // Either side can switch autosend on, and neither can switch it off for the other. The
    // caller's options stay as they were because a copy is changed.
    send.autosend = options.autosend || m.autosend;
    const MailResult r = SendTo(message, send);
    // Has to come after SendTo, which is given the attachments as paths, and before the result is
    // tested, so that the files go away after a failed sending as well.
    cleanUp();
    if (!r.ok()) {
        qmzLog(LOG_WARNING, "Error occured while sending message!");
        return outcome(SendOutcome::Failed, r.reason);
    }
    return outcome(SendOutcome::Sent);
}

// Returns counts and failure texts, and leaves showing them to the caller. In the group view the
// chosen groups with an address are served one by one; the collective mail is a fallback for when
// none of them has one.
SendReport SendTimetableOfView(int view, const std::vector<int>& ids, const MailOptions& options)
{
    SendReport report;
    auto count = [&report](const SendOutcome& o, const std::string& name) {
        if (o.status == SendOutcome::Sent) ++report.sent;
        else if (o.status == SendOutcome::Skipped) ++report.skipped;
        else report.failed.push_back(name + ": " + o.reason);
    };
    if (view == SEND_VIEW_GROUP) {
        bool any = false;
        for (int id : ids) {
            const Group* g = GetGroupById(id);
            if (!g || g->email.find('@') == std::string::npos) continue;
            // Set before sending, so a mail that fails still counts as an attempt and does not
            // bring on the collective mail below. With groups 3, 5 and 8 and an address for 5
            // alone, one mail goes out, to group 5.
            any = true;
            TimetableMail m;
            m.view = view;
            m.ids = {id};
            m.fileBase = withId(EML_TIMETABLE, id);
            m.subject = EML_TIMETABLE;
            m.recipients = g->email;
            m.body = g->note;
            m.autosend = true;
            count(SendFile(m, options), who(view, id));
        }
        if (any) return report;
        TimetableMail m;
        m.view = view;
        m.ids = ids;
        m.fileBase = EML_TIMETABLE;
        m.subject = EML_TIMETABLE;
        count(SendFile(m, options), ids.empty() ? std::string("-") : who(view, ids.front()));
        return report;
    }
    TimetableMail m;
    m.view = view;
    m.ids = ids;
    m.fileBase = EML_TIMETABLE;
    m.subject = EML_TIMETABLE;
    if (view == SEND_VIEW_TUTOR && !ids.empty()) {
        const Tutor* t = getTutorById(ids.front());
        // An address without "@" leaves the recipients empty, the same test as for groups; the
        // mail is still handed on.
        if (t && t->email.find('@') != std::string::npos) m.recipients = t->email;
        if (settings().sendIcs) m.calendarBase = "iCalendar";
    }
    count(SendFile(m, options), ids.empty() ? std::string("-") : who(view, ids.front()));
    return report;
}

// Works on a copy, so the template can serve the next tutor. One replacement is made and the
// inserted text is not searched again; a template without the mark comes back unchanged.
std::string PersonalBody(const std::string& bodyTemplate, const Tutor& tutor)
{
    static const std::string mark = "{PASSWORD}";
    std::string body = bodyTemplate;
    const size_t at = body.find(mark);
    if (at != std::string::npos) body.replace(at, mark.size(), tutor.password.empty() ? MAIN_NO_PASSWORD : tutor.password);
    return body;
}

SendReport SendAll(const std::vector<int>& tutorIds, const std::string& subject, const std::string& bodyTemplate,
                   bool attachFiles, const MailOptions& options, const std::function<bool(int, int)>& progress)
{
    SendReport report;
    int done = 0;
    for (int id : tutorIds) {
        // Asked before each tutor with the number already handled: for three tutors the calls get
        // 0, 1 and 2, then 3 from the call after the loop. A stop keeps the results gathered so
        // far in the report.
        if (progress && !progress(done, int(tutorIds.size()))) break;
        ++done;
        const Tutor* t = getTutorById(id);
        // An id without a tutor counts as progress but enters neither the counts nor the failures,
        // so the report's sum can be smaller than the number of ids.
        if (!t) continue;
        TimetableMail m;
        m.view = SEND_VIEW_TUTOR;
        m.ids = {id};
        m.recipients = t->email;
        m.subject = subject;
        m.body = PersonalBody(bodyTemplate, *t);
        m.autosend = true;
        if (attachFiles) {
            m.fileBase = withId(EML_TIMETABLE, id);
            if (settings().sendIcs) m.calendarBase = withId(EML_TIMETABLE, id) + "_iCalendar";
        }
        const SendOutcome o = SendFile(m, options);
        if (o.status == SendOutcome::Sent) ++report.sent;
        else if (o.status == SendOutcome::Skipped) ++report.skipped;
        else report.failed.push_back(vt::text::cp1250ToUtf8(tutorFullName(*t)) + ": " + o.reason);
    }
    if (progress) progress(done, int(tutorIds.size()));
    return report;
}

// A file that cannot be read leaves the caller's string as it was, so the caller can put its
// defaults there beforehand. Either pointer may be null to read just the other text.
void ReadSendAllDefaults(std::string* subject, std::string* body)
{
    if (subject) {
        if (auto s = vt::sys::readFile(vt::sys::dataPath(kSubjectFile))) *subject = CutText(*s, kSubjectLimit);
    }
    if (body) {
        if (auto b = vt::sys::readFile(vt::sys::dataPath(kBodyFile))) *body = CutText(*b, kBodyLimit);
    }
}

int SaveSendAllDefaults(const std::string& subject, const std::string& body)
{
    std::string why;
    int result = 0;
    if (!vt::sys::writeFileAtomic(vt::sys::dataPath(kSubjectFile), CutText(subject, kSubjectLimit), false, &why)) {
        qmzLog(LOG_WARNING, "%s not written: %s", kSubjectFile, why.c_str());
        result = -1;
    }
    // Tried even when the subject could not be written, so one failure does not lose both texts;
    // result then stays -1.
    if (!vt::sys::writeFileAtomic(vt::sys::dataPath(kBodyFile), CutText(body, kBodyLimit), false, &why)) {
        qmzLog(LOG_WARNING, "%s not written: %s", kBodyFile, why.c_str());
        result = -1;
    }
    return result;
}

bool PdfExportPeriodWeeks(int* fromWeek, int* toWeek)
{
    const AdvancedSettings& a = settings().advanced;
    // With from at least 1, from no greater than to, and to at most 52, both ends are in range: 40
    // to 10 fails on the second test. The outputs are left unset on false.
    if (a.PdfExportPeriodFrom < 1 || a.PdfExportPeriodFrom > a.PdfExportPeriodTo || a.PdfExportPeriodTo > 52)
        return false;
    *fromWeek = a.PdfExportPeriodFrom;
    *toWeek = a.PdfExportPeriodTo;
    return true;
}

std::string SavePdfAllFileName(const std::string& chosenPath, const std::string& entityName)
{
    std::string stem = chosenPath;
    // Guards the subtraction, which would wrap around for a shorter path. The ending is compared
    // in lower case, so "plan.PDF" and "plan" both have the stem "plan".
    if (stem.size() >= 4) {
        std::string tail = stem.substr(stem.size() - 4);
        for (char& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".pdf") stem.erase(stem.size() - 4);
    }
    return stem + "_" + SafeFileName(entityName, "timetable") + ".pdf";
}

// Collects ids and names first, so one loop serves all four views. An empty project gives a report
// with nothing written that still counts as ok.
PdfSaveAllReport SavePdfAll(int view, const std::string& chosenPath, int fromWeek, int toWeek)
{
    PdfSaveAllReport report;
    std::vector<std::pair<int, std::string>> entities;
    switch (view) {
    case SEND_VIEW_ROOM:
        for (const Room& r : P().roomArray) entities.emplace_back(r.id, r.name);
        break;
    case SEND_VIEW_TUTOR:
        for (const Tutor& t : P().tutorArray) entities.emplace_back(t.id, t.surname + " " + t.name);
        break;
    case SEND_VIEW_GROUP:
        for (const auto& g : P().groupMap) entities.emplace_back(g->id, g->name);
        break;
    case SEND_VIEW_COURSE:
        for (const auto& c : P().courseMap) entities.emplace_back(c->id, c->name);
        break;
    default:
        // Must be filled, since ok() looks at failedFile alone.
        report.failedFile = chosenPath;
        report.reason = "there are no PDF timetables of this view";
        return report;
    }
    std::set<std::string> used;
    const int format = settings().sendFormat;
    for (const auto& [id, name] : entities) {
        std::string path = SavePdfAllFileName(chosenPath, name);
        // Two entities may share a name or become equal once the name is cleaned, and the later
        // PDF would overwrite the earlier one. The id then goes into the name: a second "A1" with
        // id 9 is named from "A1 (9)".
        if (!used.insert(path).second) {
            path = SavePdfAllFileName(chosenPath, name + " (" + std::to_string(id) + ")");
            used.insert(path);
        }
        // A CSV setting (0) has no meaning here and falls to 2, the PDF by date.
        const PdfResult r = PreparePdfForFormat(format == 1 ? 1 : 2, view, {id}, fromWeek, toWeek, path);
        if (!r.ok()) {
            qmzLog(LOG_INFO, "Pdf export finished with failure - ended with file %s", path.c_str());
            report.failedFile = path;
            report.reason = r.reason;
            // Files finished before the failure stay on disk and are listed in report.files.
            return report;
        }
        qmzLog(LOG_INFO, "Pdf export finished successfully for this file: %s", path.c_str());
        report.files.push_back(path);
        ++report.written;
    }
    return report;
}
