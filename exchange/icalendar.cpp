/*
 * Builds the iCalendar text of one tutor or one room from the project's lessons and reservations,
 * and saves it singly or in a batch. calendarText is the core: it opens a Calendar, lets
 * lessonEvents and then blockEvents append to it, and closes it with finish. The single exports
 * check that the tutor or room exists, then build the text and write it in one go; the batch
 * exports call them once per tutor or room and collect the failures. The project and the settings
 * are read, not changed.
 */
#include "exchange/icalendar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>

#include "model/availability.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/room.h"
#include "model/settings.h"
#include "model/textforms.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "platform/text.h"

namespace {

// Bytes of a block's note kept for its SUMMARY. The prefix and the escaping come after the cut, so
// the written value can be longer.
constexpr size_t SUMMARY_LIMIT = 511;

// TEXT value escaping: backslash, semicolon, comma and line breaks.
std::string escapeText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            // Dropping the carriage return makes a CR LF pair come out as a single \n.
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

// Leading number of a label ("13:30" -> 13), 0 for none.
int leadingNumber(const char* label) { return label ? std::atoi(label) : 0; }
// Number behind the first ':' of a label, 0 for none.
int minutesOf(const char* label)
{
    if (!label) return 0;
    const char* colon = std::strchr(label, ':');
    return colon ? std::atoi(colon + 1) : 0;
}

struct Times {
    int startHour = 0, startMinute = 0, endHour = 0, endMinute = 0;
};

// Clock times of a lesson of n slots from slot s. Without an end label the end hour is estimated
// as start hour plus n / 2, so start 13 with 4 slots gives 15; this treats two slots as an hour.
// When the end hour comes out as 0, the start label of the slot after the lesson supplies it.
Times lessonTimes(int s, int n)
{
    Times t;
    const char* start = GetStartTime(s);
    const char* end = GetEndTime(s + n - 1);
    t.startHour = leadingNumber(start);
    t.startMinute = minutesOf(start);
    t.endHour = end ? leadingNumber(end) : n / 2 + t.startHour;
    if (t.endHour == 0) t.endHour = leadingNumber(GetStartTime(s + n));
    t.endMinute = minutesOf(end);
    // Catches an end hour still at 0 because the next slot has no label either: with start 13 and
    // 4 slots it becomes 15.
    if (t.endHour < t.startHour) t.endHour = t.startHour + n / 2;
    return t;
}

// Block times; false when the start label is missing or its hour is 0.
bool blockTimes(int s, int n, Times* t)
{
    const char* start = GetStartTime(s);
    t->startHour = leadingNumber(start);
    // leadingNumber turns a null label into 0, so reading the hour before this test is harmless.
    if (!start || t->startHour == 0) return false;
    t->startMinute = minutesOf(start);
    const char* end = GetEndTime(s + n - 1);
    t->endHour = leadingNumber(end);
    // Unlike lessonTimes, a missing end label goes straight to the start of the next slot; the n /
    // 2 estimate below only steps in when the result lies before the start hour.
    if (!end || t->endHour == 0) t->endHour = leadingNumber(GetStartTime(s + n));
    t->endMinute = minutesOf(end);
    if (t->endHour < t->startHour) t->endHour = t->startHour + n / 2;
    return true;
}

// The current time in UTC in the basic form, such as 20250304T070509Z. tm counts years from 1900
// and months from 0, hence the two additions.
std::string stamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char b[96];
    std::snprintf(b, sizeof b, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return b;
}

// The calendar being written: logical lines in CP1250, folded and
// re-encoded at the end.
class Calendar {
public:
    // The header goes out on construction, so events can be added at once and finish has to come
    // last.
    explicit Calendar(const std::string& title)
    {
        line("BEGIN:VCALENDAR");
        line("VERSION:2.0");
        line("PRODID:VESK TIMETABLE - " + escapeText(title));
    }
    // Appends one complete VEVENT. A null description leaves the DESCRIPTION line out, as
    // blockEvents does.
    void event(const std::string& uid, int y, int m, int d, const Times& t, const std::string& summary,
               const std::string* description)
    {
        char b[128];
        line("BEGIN:VEVENT");
        line("UID:" + uid + "@vesk-timetable");
        // stamp_ is taken once when the Calendar is built, so its events all carry the same
        // DTSTAMP.
        line("DTSTAMP:" + stamp_);
        std::snprintf(b, sizeof b, "DTSTART:%04d%02d%02dT%02d%02d00", y, m, d, t.startHour, t.startMinute);
        line(b);
        std::snprintf(b, sizeof b, "DTEND:%04d%02d%02dT%02d%02d00", y, m, d, t.endHour, t.endMinute);
        line(b);
        line("SUMMARY:" + escapeText(summary));
        if (description) line("DESCRIPTION:" + escapeText(*description));
        line("END:VEVENT");
    }
    // Call it once, after the last event: it appends the end line to text_ itself, and a second
    // call would append another.
    std::string finish()
    {
        line("END:VCALENDAR");
        return text_;
    }

private:
    // Appends one content line as UTF-8, folded at 75 octets without
    // splitting a character.
    void line(const std::string& cp1250)
    {
        // Converted before folding because the limit counts UTF-8 octets, and one CP1250 byte can
        // become two or three of them.
        const std::string u = vt::text::cp1250ToUtf8(cp1250);
        size_t pos = 0, room = 75;
        while (u.size() - pos > room) {
            // The loop below moves the cut back while it points at a UTF-8 continuation byte
            // (10xxxxxx), so the next piece starts with a whole character.
            size_t cut = pos + room;
            while (cut > pos && (static_cast<unsigned char>(u[cut]) & 0xC0) == 0x80) --cut;
            text_.append(u, pos, cut - pos);
            text_ += "\r\n ";
            pos = cut;
            // The blank that opens a continuation line counts towards its 75 octets, leaving 74.
            // An ASCII line of 200 octets is split into 75, 74 and 51.
            room = 74;
        }
        text_.append(u, pos, std::string::npos);
        text_ += "\r\n";
    }
    std::string text_;
    std::string stamp_ = stamp();
};

// week_flags is indexed by the week number itself, so entry 0 is not looked at. A week outside the
// stored flags counts as unmarked and only the holiday test decides.
bool takesPlace(const Schedule& s, int week, int day, int month)
{
    if (week >= 1 && static_cast<size_t>(week) < s.week_flags.size()) {
        const char f = s.week_flags[static_cast<size_t>(week)];
        if (f == 'D' || f == 'H') return false;
    }
    return !IsHoliday(day, month);
}

// "unknown" stands in when the turn or its course part is missing or the type has no name.
std::string execTypeName(const Turn* turn)
{
    const char* n = turn && turn->coursePart ? getPropertyNameById(&P().executionTypeList, turn->coursePart->type)
                                             : nullptr;
    return n ? n : "unknown";
}

// Which calendar: a tutor's or a room's.
struct Subject {
    bool tutor = true;
    // The id of the tutor or room, not the room index the exports take; iCalTextForRoom translates
    // between them.
    int id = 0;
};

// Walks the range date by date and scans the whole lesson store for each date, which gives the
// order by date and then by store position. A lesson yields one event per date on which it takes
// place.
void lessonEvents(Calendar& cal, const Subject& who, CalendarDate first, CalendarDate last)
{
    const bool byType = (settings().advancedFlags & ADV_ICALENDAR_FORMAT_EXEC_TYPE) != 0;
    int d = first.day, m = first.month, y = first.year;
    int guard = 0;
    // Both ends of the range count. The guard stops after 800 dates, so a longer range is cut
    // there.
    while (lessOrEqualThan_TrueMonth(d, m, y, last.day, last.month, last.year) && guard++ < 800) {
        const int week = weekOfSchoolYear(d, m);
        const int dow = dayOfWeek(d, m);
        for (const Schedule& s : P().scheduleArray) {
            if (week < s.fromWeek || week > s.toWeek || s.day != dow) continue;
            if (!takesPlace(s, week, d, m)) continue;
            const TurnPart* tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id);
            // A lesson whose turn part or turn cannot be found has no tutors or groups to show and
            // is passed over.
            if (!tp || !tp->turn) continue;
            const Turn* turn = tp->turn;
            // Tutors hang on the turn, the room on the lesson itself, so the two kinds of calendar
            // test different records.
            if (who.tutor ? !IntListContains(&turn->tutors, who.id) : s.room_id != who.id) continue;
            const Room* room = getRoomById(s.room_id);
            const Course* course = getCourseById(s.course_id);
            const std::string roomName = room ? room->name : "";
            const std::string courseName = course ? course->name : "";
            const std::string type = execTypeName(turn);
            const std::string groups = GetGroupString(&tp->groups);
            std::string summary, description;
            if (!who.tutor) {
                summary = " " + courseName;
                const bool order = (settings().settingsFlags & TUTOR_SHOW_MODE) != 0;
                description = groups + ", " + type + ", " +
                              getTutorString(turn->tutors.data.data(), turn->tutors.count(), order ? 1 : 0);
            } else if (byType) {
                // The execution type setting affects tutor calendars only; the course name then
                // moves into the description.
                summary = type;
                description = courseName + ", " + roomName + ", " + groups;
            } else {
                summary = "QMZ: " + courseName + ", " + roomName;
                description = type + ", " + groups;
            }
            char uid[96];
            // Lesson 12 on 5 March 2025 for tutor 7 gets L12-20250305-T7. Built from ids and date
            // alone, the UID is the same on every export, so calendar programs can recognise the
            // event again.
            std::snprintf(uid, sizeof uid, "L%d-%04d%02d%02d-%c%d", s.id, y, m, d, who.tutor ? 'T' : 'R', who.id);
            cal.event(uid, y, m, d, lessonTimes(s.start, s.duration), summary, &description);
        }
        incDateCal(&d, &m, &y);
    }
}

// Adds the reservations that have a note, one event for each of their days in each week they share
// with the range. Whole weeks are used, so days before first or after last can appear.
void blockEvents(Calendar& cal, const Subject& who, CalendarDate first, CalendarDate last)
{
    const int w1 = weekOfSchoolYear(first.day, first.month);
    const int w2 = weekOfSchoolYear(last.day, last.month);
    for (const Reservation* r : P().reservationMap) {
        if (r->note.empty()) continue;
        // Three ways to overlap: the start lies in the range, the end does, or the reservation
        // encloses it. For weeks 5 to 8, a reservation of 3 to 6 matches by its end and one of 2
        // to 10 by enclosing.
        const bool overlaps = (r->fromWeek >= w1 && r->fromWeek <= w2) || (r->toWeek >= w1 && r->toWeek <= w2) ||
                              (r->fromWeek < w1 && r->toWeek > w2);
        if (!overlaps) continue;
        if (who.tutor) {
            // Type 1 is left out of both kinds of calendar, type 5 only of a tutor's.
            if (!IntListContains(&r->tutors, who.id) || r->type == 1 || r->type == 5) continue;
        } else if (!IntListContains(&r->rooms, who.id) || r->type == 1) {
            continue;
        }
        Times t;
        if (!blockTimes(r->start, r->duration, &t)) continue;
        std::string summary;
        // SUMMARY is kept to one line here. The ';' put in for a line feed is escaped later by
        // event, so it reaches the file as \; there.
        for (char c : r->note) summary += c == '\n' ? ';' : c == '\r' ? ' ' : c;
        if (summary.size() > SUMMARY_LIMIT) summary.resize(SUMMARY_LIMIT);
        if (summary.empty()) summary = "-";
        summary = who.tutor ? "QMZ: " + summary : " " + summary;
        // Only the shared weeks are written: a reservation of weeks 3 to 6 in a range of 5 to 8
        // gives 5 and 6.
        for (int week = std::max(r->fromWeek, w1); week <= std::min(r->toWeek, w2); ++week)
            for (int day = r->fromDay; day <= r->toDay; ++day) {
                int d = 0, m = 0, y = 0;
                getDMFromWDOW(week, day, &d, &m, &y);
                char uid[96];
                // The leading B keeps a reservation's UID apart from that of a lesson with the
                // same id.
                std::snprintf(uid, sizeof uid, "B%d-%04d%02d%02d-%c%d", r->id, y, m, d, who.tutor ? 'T' : 'R', who.id);
                cal.event(uid, y, m, d, t, summary, nullptr);
            }
    }
}

std::string calendarText(const std::string& title, const Subject& who, CalendarDate first, CalendarDate last)
{
    Calendar cal(title);
    lessonEvents(cal, who, first, last);
    blockEvents(cal, who, first, last);
    return cal.finish();
}

// Writes the text and returns 0, or logs the reason and returns -1. The caller's error text is
// touched only on failure and may be null.
int save(const std::string& path, const std::string& text, std::string* error)
{
    std::string why;
    if (vt::sys::writeFileAtomic(path, text, false, &why)) return 0;
    qmzLog(LOG_WARNING, "iCalendar export to '%s' failed: %s", path.c_str(), why.c_str());
    if (error) *error = why;
    return -1;
}

std::string tutorTitle(const Tutor& t) { return t.name + " " + t.surname; }

// A unique file name in the folder for each name.
std::string batchPath(const std::string& folder, const std::string& name, int id, const char* kind,
                      std::set<std::string>& used)
{
    std::string file = iCalFileName(name, std::string(kind) + std::to_string(id));
    // The finished file names are compared, so different names that SafeFileName makes equal also
    // collide. The first keeps the plain name; a second one with id 8 gets " (8)".
    if (!used.insert(file).second) {
        file = iCalFileName(name + " (" + std::to_string(id) + ")", std::string(kind) + std::to_string(id));
        used.insert(file);
    }
    std::string f = folder;
    if (!f.empty() && f.back() != '/') f += '/';
    return f + file;
}

}  // namespace

// An unknown tutor still gives a calendar, with an empty title; runExportICAL tests for that case
// beforehand.
std::string iCalTextForTutor(CalendarDate first, CalendarDate last, int tutorId)
{
    const Tutor* t = getTutorById(tutorId);
    return calendarText(t ? tutorTitle(*t) : "", Subject{true, tutorId}, first, last);
}

std::string iCalTextForRoom(CalendarDate first, CalendarDate last, int roomIndex)
{
    // A room index out of range gives an empty text, not an empty calendar.
    if (roomIndex < 0 || roomIndex >= static_cast<int>(P().roomArray.size())) return {};
    const Room& r = P().roomArray[static_cast<size_t>(roomIndex)];
    return calendarText(r.name, Subject{false, r.id}, first, last);
}

int runExportICAL(const std::string& path, CalendarDate first, CalendarDate last, int tutorId, std::string* error)
{
    // Tested before anything is written, so an existing file stays as it was when the tutor does
    // not exist.
    if (!getTutorById(tutorId)) {
        if (error) *error = "no tutor is chosen";
        return -1;
    }
    return save(path, iCalTextForTutor(first, last, tutorId), error);
}

int runExportICALRoom(const std::string& path, CalendarDate first, CalendarDate last, int roomIndex,
                      std::string* error)
{
    if (roomIndex < 0 || roomIndex >= static_cast<int>(P().roomArray.size())) {
        if (error) *error = "no room is chosen";
        return -1;
    }
    return save(path, iCalTextForRoom(first, last, roomIndex), error);
}

std::string iCalFileName(const std::string& name, const std::string& fallback)
{
    return SafeFileName(name, fallback) + ".ics";
}

// A tutor whose file fails is noted with path and reason, and the remaining ones are still
// written.
ICalBatchResult exportICALAllTutors(const std::string& folder, CalendarDate first, CalendarDate last)
{
    ICalBatchResult result;
    std::set<std::string> used;
    for (const Tutor& t : P().tutorArray) {
        const std::string path = batchPath(folder, tutorTitle(t), t.id, "tutor", used);
        std::string why;
        if (runExportICAL(path, first, last, t.id, &why) == 0) ++result.written;
        else result.failed.push_back(path + ": " + why);
    }
    return result;
}

ICalBatchResult exportICALAllRooms(const std::string& folder, CalendarDate first, CalendarDate last)
{
    ICalBatchResult result;
    std::set<std::string> used;
    // Runs over indexes because runExportICALRoom takes one, while the file name is built with the
    // room's id.
    for (size_t i = 0; i < P().roomArray.size(); ++i) {
        const Room& r = P().roomArray[i];
        const std::string path = batchPath(folder, r.name, r.id, "room", used);
        std::string why;
        if (runExportICALRoom(path, first, last, static_cast<int>(i), &why) == 0) ++result.written;
        else result.failed.push_back(path + ": " + why);
    }
    return result;
}
