/*
 * Writes the timetable into PowerCampus: one row per lesson date in each of two calendar tables,
 * and the people of the courses into a students or lecturers table. An export opens a PcSession,
 * which reads the settings and holds one transaction, deletes earlier rows, feeds new ones through
 * the shared insert batch and commits; leaving early rolls back. The full export and the sync
 * share writeCalendar, which fills the detail table before it picks event keys for the calendar
 * table. The sync finds its work by comparing scheduleArray with pcSyncedLessons, the copy
 * MarkPcSynced takes after a commit. The lesson's mark in the notes column lets a later sync find
 * the rows to replace.
 */
#include "database/powercampus.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <unordered_map>

#include "database/dbsettings.h"
#include "database/moodle.h"
#include "database/sqltext.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/room.h"
#include "model/tutor.h"
#include "platform/sys.h"

namespace {

// The limits down to kBuildingLen count bytes, since cut() compares them with std::string::size().
// Text for these columns has to pass through cut() before it is bound.
constexpr size_t kEventNameLen = 40;
constexpr size_t kEventIdLen = 15;
constexpr size_t kSubTypeLen = 10;
constexpr size_t kRoomLen = 10;
constexpr size_t kBuildingLen = 10;
constexpr const char* kTerminal = "0001";

// Decides whether a lesson has to be written again. The id is left out because the caller has
// already matched the two lessons by it. If another Schedule field starts to feed a row, it must
// be compared here too, or the sync will not notice its changes.
bool sameLesson(const Schedule& a, const Schedule& b)
{
    return a.course_id == b.course_id && a.turn_part_id == b.turn_part_id && a.room_id == b.room_id &&
           a.day == b.day && a.start == b.start && a.duration == b.duration && a.fromWeek == b.fromWeek &&
           a.toWeek == b.toWeek && a.week_flags == b.week_flags;
}

// "YYYY-MM-DD HH:MM:SS" of the local time now.
std::string nowText()
{
    const vt::sys::DateTime t = vt::sys::now();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

// The lesson times of the Part's format "Y-MM-DD HH:MM:0".
std::string lessonTime(int year, int month, int day, int hour, int minute)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:%02d:0", year, month, day, hour, minute);
    return buf;
}

// `text` cut to `len`, logging the cut with the format of its field.
enum CutKind { CUT_NAME, CUT_SUBTYPE_CODE, CUT_SUBTYPE_NAME, CUT_EVENT_ID, CUT_BUILDING, CUT_ROOM, CUT_STUDENT_COURSE };
// Text that fits comes back unchanged and unlogged. For longer text, `kind` only selects the log
// message and the length comes from `len`, so CUT_EVENT_ID and CUT_STUDENT_COURSE can share one
// limit and still tell the two exports apart in the log.
std::string cut(const std::string& text, size_t len, CutKind kind)
{
    if (text.size() <= len) return text;
    const std::string c = CutText(text, len);
    switch (kind) {
    case CUT_NAME:
        qmzLog(LOG_WARNING, "Export (calendardetail): Course name %s exported to PowerCampus as %s", text.c_str(),
               c.c_str());
        break;
    case CUT_SUBTYPE_CODE:
        qmzLog(LOG_WARNING, "Export (calendardetail): Sybtype (taken from course type code) %s exported to PowerCampus as %s",
               text.c_str(), c.c_str());
        break;
    case CUT_SUBTYPE_NAME:
        qmzLog(LOG_WARNING, "Export (calendardetail): Sybtype (taken from course type name) %s exported to PowerCampus as %s",
               text.c_str(), c.c_str());
        break;
    case CUT_EVENT_ID:
        qmzLog(LOG_WARNING, "Export (calendardetail): Course code name (event id) %s exported to PowerCampus as %s",
               text.c_str(), c.c_str());
        break;
    case CUT_BUILDING:
        qmzLog(LOG_WARNING, "Export (calendar): Building %s saved to PowerCampus as %s", text.c_str(), c.c_str());
        break;
    case CUT_ROOM:
        qmzLog(LOG_WARNING, "Export (calendar): Room %s saved to PowerCampus as %s", text.c_str(), c.c_str());
        break;
    case CUT_STUDENT_COURSE:
        qmzLog(LOG_WARNING, "Export (students to PowerCampus): Course name %s exported to PowerCampus as %s",
               text.c_str(), c.c_str());
        break;
    }
    return c;
}

// The execution type's code, or its name when it has none, cut to 10.
std::string courseTypeText(int typeId)
{
    for (const Property& t : P().executionTypeList.items) {
        if (t.id != typeId) continue;
        return t.code.empty() ? cut(t.name, kSubTypeLen, CUT_SUBTYPE_NAME) : cut(t.code, kSubTypeLen, CUT_SUBTYPE_CODE);
    }
    // A type id that is not in the list gives an empty text, and the row is still written.
    return {};
}

// The setting is text: atoi turns a non-numeric value into 0, for which PcSection returns 0. The
// upper bound of 9 keeps the section within an int, as nine digits give at most 999999999.
int sectionDigits()
{
    const int n = std::atoi(dbSettings.powercampus_last_digits_for_section.c_str());
    return std::clamp(n, 0, 9);
}

// The turn part's own code has priority; without one the name of its first group supplies the
// digits. With neither, the code stays empty and the section is 0.
int turnPartSection(const TurnPart& tp)
{
    std::string code = tp.code;
    if (code.empty() && tp.groups.count() > 0)
        if (const Group* g = GetGroupById(tp.groups[0])) code = g->name;
    return PcSection(code, sectionDigits());
}

// The (mapped) course code as event id.
std::string courseEventId(const Course& c, CutKind kind)
{
    // The mapping is applied before the cut, so the limit holds for the mapped short name. A code
    // that mdl.mapping does not list is used as it is.
    return cut(MdlMapName(MdlCurrentMapping(), c.code), kEventIdLen, kind);
}

// Both texts carry the full date and time of the same day, so one value can fill a date column as
// well as a time column.
struct LessonDate {
    std::string start, end;
    int weekday;  // 1 = Monday .. 7 = Sunday
};

// The dates of the lesson's weeks not flagged 'D' or 'H'.
std::vector<LessonDate> lessonDates(const Schedule& s)
{
    std::vector<LessonDate> out;
    const char* startLabel = GetStartTime(s.start);
    // The end label belongs to the last slot the lesson covers: start 3 with duration 2 covers
    // slots 3 and 4, so the end time of slot 4 is read.
    const char* endLabel = GetEndTime(s.start + s.duration - 1);
    int sh = 0, sm = 0, eh = 0, em = 0;
    for (const char* label : {startLabel, endLabel}) {
        const bool isStart = label == startLabel;
        if (!ParseMdlTimeLabel(label, isStart ? &sh : &eh, isStart ? &sm : &em)) {
            qmzLog(LOG_WARNING, "Error parsing time string '%s'", label ? label : "");
            // `out` is still empty here, so a lesson with an unreadable label yields no rows while
            // the export carries on with the next lesson.
            return out;
        }
    }
    // Weeks count from 1 and index week_flags directly, so position 0 is never read. The upper
    // bound keeps the week below WEEK_FLAGS_LEN even if toWeek is larger.
    const int first = std::max(s.fromWeek, 1);
    const int last = std::min(s.toWeek, static_cast<int>(WEEK_FLAGS_LEN) - 1);
    for (int w = first; w <= last; ++w) {
        const size_t i = static_cast<size_t>(w);
        // A week beyond the end of the flag string counts as 'N' and is exported. For weeks 1 to 4
        // with the flags "NNDNF", week 2 has 'D' and is skipped, and weeks 1, 3 and 4 give a date
        // each.
        const char f = i < s.week_flags.size() ? s.week_flags[i] : 'N';
        if (f == 'D' || f == 'H') continue;
        int d = 0, m = 0, y = 0;
        getDMFromWDOW(w, s.day, &d, &m, &y);
        // s.day counts from 0 for Monday, while the weekday written to the tables counts from 1,
        // hence the added one.
        out.push_back({lessonTime(y, m, d, sh, sm), lessonTime(y, m, d, eh, em), s.day + 1});
    }
    return out;
}

// Calls `fn(course, turnPart, lesson)` for each lesson of each turn part of
// each course (only the listed lessons when `lessons` is given), with the
// progress hook before each course.
template <class Fn>
int forEachLesson(const std::vector<int>* lessons, const PowerCampusHooks& hooks, bool calendar, Fn fn)
{
    // A null `lessons` means no filter, whereas an empty list selects nothing; the two must not be
    // confused. The set makes the test per lesson cheap and drops repeated ids.
    std::set<int> wanted;
    if (lessons) wanted.insert(lessons->begin(), lessons->end());
    // Lessons are grouped by turn part in one pass, so the nested walk below need not search the
    // whole schedule for every turn part. The map holds pointers into scheduleArray, so `fn` must
    // not alter that array.
    std::unordered_map<int, std::vector<const Schedule*>> byTurnPart;
    for (const Schedule& s : P().scheduleArray)
        if (!lessons || wanted.count(s.id)) byTurnPart[s.turn_part_id].push_back(&s);
    const int count = P().courseMap.count();
    int done = 0;
    for (const Course* c : P().courseMap) {
        // Courses without a selected lesson are counted too, so the progress runs up to `count`
        // even when a sync writes only a few lessons.
        if (hooks.progress) hooks.progress(++done, count);
        if (calendar) qmzDebugLog(".....exporting course to calendar '%s'...", c->name.c_str());
        else qmzDebugLog(".....exporting course '%s'...", c->name.c_str());
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns)
                for (const TurnPart* tp : t->turnParts) {
                    auto it = byTurnPart.find(tp->id);
                    if (it == byTurnPart.end()) continue;
                    // The course id is checked as well as the turn part, so a lesson whose
                    // course_id names another course is passed over. The first non-zero result of
                    // `fn` ends the whole walk.
                    for (const Schedule* s : it->second)
                        if (s->course_id == c->id && fn(*c, *cp, *tp, *s) != 0) return -1;
                }
    }
    return 0;
}

// The rows of the lessons through the prepared batch: `rowsOf(course, part,
// turn part, lesson)` gives the row maker of each of the lesson's dates.
template <class RowsOf>
int insertLessonRows(const std::vector<int>* lessons, const PowerCampusHooks& hooks, bool calendar, int* rows,
                     RowsOf rowsOf)
{
    int written = 0;
    const int r = forEachLesson(lessons, hooks, calendar,
                                [&](const Course& c, const CoursePart& cp, const TurnPart& tp, const Schedule& s) {
                                    // The row maker is built once per lesson, and the cutting of
                                    // names happens while it is built. A shortened name is
                                    // therefore logged once per lesson and not once per date.
                                    const auto rowOf = rowsOf(c, cp, tp, s);
                                    for (const LessonDate& d : lessonDates(s)) {
                                        if (insertHandler(rowOf(d)) != 0) return -1;
                                        ++written;
                                    }
                                    return 0;
                                });
    // insertHandlerFinish must run after the last row and before the commit, to complete the
    // batch. It is not called once a row has failed. `rows` is set on success only, so the
    // caller's value is untouched after a failure.
    if (r != 0 || insertHandlerFinish() != 0) return -1;
    if (rows) *rows = written;
    return 0;
}

// The insert batch on `db` for one table; the batch's own connection is put
// back at the end.
class TableBatch {
public:
    // insertBatch() is shared state, so its connection is swapped for the lifetime of this object
    // and restored by the destructor on early returns too. `db` has to outlive the object, and the
    // object must exist before prepareInsertHandler and the inserts that follow.
    explicit TableBatch(vt::db::Connection& db) : saved_(insertBatch().connection) { insertBatch().connection = &db; }
    ~TableBatch() { insertBatch().connection = saved_; }
    TableBatch(const TableBatch&) = delete;
    TableBatch& operator=(const TableBatch&) = delete;

private:
    vt::db::Connection* saved_;
};

// Table names are spliced into the statement text, where a bound parameter cannot stand, so they
// have to be plain identifiers. `message` is changed only when the name is refused.
bool checkedTable(const std::string& table, std::string& message)
{
    if (IsPlainTableName(table)) return true;
    message = "The PowerCampus table name '" + table + "' in dbsettings.ini is not a plain name.";
    qmzLog(LOG_MAJOR, "%s", message.c_str());
    return false;
}

// The connection of an export, inside one transaction.
class PcSession {
public:
    PcSession() = default;
    // Leaving an export without end(true) rolls back here. After an explicit end() this does
    // nothing, because inTransaction_ is cleared and the connection is closed.
    ~PcSession() { end(false); }
    PcSession(const PcSession&) = delete;
    PcSession& operator=(const PcSession&) = delete;

    bool begin(PowerCampusResult& r, bool critical = false)
    {
        // The result is ignored on purpose of the flow: a missing mdl.mapping does not stop an
        // export, and neither do missing settings, which only cause a warning.
        LoadCourseMapping();
        if (ReadDBSettings() != 0) qmzLog(LOG_WARNING, "dbsettings.ini is missing or incomplete; defaults are used");
        const DBSettings& s = dbSettings;
        // The four names are checked after the settings are read and before connecting, so the
        // statements built later can use them directly. One bad name refuses every export, even
        // one that does not use that table.
        for (const std::string* t : {&s.powercampus_table_detail, &s.powercampus_table_calendar,
                                     &s.powercampus_table_students, &s.powercampus_table_teachers})
            if (!checkedTable(*t, r.message)) return fail(r);
        if (connectToDBGen(s.powercampus_db_conn_str.c_str(), db, 1) != 0 || !db.isOpen()) {
            qmzLog(critical ? LOG_CRITICAL : LOG_MAJOR, "Error connecting to powercampus database!");
            r.message = "Error connecting to powercampus database!\n" +
                        vt::db::HidePasswords(db.errorMessage(), s.powercampus_db_conn_str);
            return fail(r);
        }
        // Autocommit goes off before the first delete, so that deletes and inserts stand or fall
        // together. If this call fails, the open connection is closed by the destructor, and with
        // inTransaction_ still false no rollback is tried.
        if (db.setAutocommit(false) != 0) {
            r.message = "The PowerCampus database refused a transaction: " + db.errorMessage();
            return fail(r);
        }
        inTransaction_ = true;
        return true;
    }
    // Commits (or rolls back) and closes.
    bool end(bool commit, PowerCampusResult* r = nullptr)
    {
        bool ok = true;
        if (inTransaction_) {
            if (commit && db.commit() != 0) {
                ok = false;
                // The error text is fetched before the rollback below makes another call on the
                // same connection.
                if (r) r->message = "The PowerCampus database refused the commit: " + db.errorMessage();
            }
            // A refused commit is rolled back like an abandoned one, and autocommit is then
            // restored before closing. The return value is false only for a refused commit; a
            // requested rollback returns true.
            if (!commit || !ok) db.rollback();
            db.setAutocommit(true);
            inTransaction_ = false;
        }
        if (db.isOpen()) db.close();
        return ok;
    }
    // The failure: its message (with the database's text when none was given).
    PowerCampusResult& failed(PowerCampusResult& r, const char* logLine)
    {
        if (logLine) qmzLog(LOG_MAJOR, "%s", logLine);
        // A message already set, such as the one from a refused commit, is kept. The database's
        // text is read before end(false), which rolls back and closes the connection it comes
        // from.
        if (r.message.empty())
            r.message = std::string(logLine ? logLine : "Error writing to powercampus database!") +
                        (db.errorMessage().empty() ? std::string() : "\n" + db.errorMessage());
        end(false);
        fail(r);
        return r;
    }

    vt::db::Connection db;

private:
    static bool fail(PowerCampusResult& r)
    {
        r.status = -1;
        return false;
    }
    bool inTransaction_ = false;
};

// Removes one lesson's rows from both tables. The mark is compared as a whole, so deleting lesson
// 12 leaves the rows of lesson 123 alone. The mark is a bound parameter; only the checked table
// name is part of the text.
int deleteLessonRows(vt::db::Connection& db, int lessonId)
{
    for (const std::string* table : {&dbSettings.powercampus_table_detail, &dbSettings.powercampus_table_calendar})
        if (executeSQL(db, "delete from " + *table + " where notes = ?", {PcLessonMark(lessonId)}) != 0) return -1;
    return 0;
}

// Tells an empty table from a failure through `ok`: max() over no rows is NULL, which returns 0
// with *ok true, while a failed query returns 0 with *ok false.
int64_t largestEventKey(vt::db::Connection& db, bool* ok)
{
    std::optional<std::string> v;
    *ok = db.queryValue("select max(event_key) from " + dbSettings.powercampus_table_calendar, {}, v) == 0;
    if (!*ok || !v) return 0;
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(v->c_str(), &end, 10);
    // Text without a leading number, or a number beyond long long, is reported as a failure, so
    // that no new keys are derived from it.
    if (end == v->c_str() || errno == ERANGE) *ok = false;
    return n;
}

// The two calendar tables for the lessons (null: all).
bool writeCalendar(PcSession& session, const std::vector<int>* lessons, PowerCampusResult& r,
                   const PowerCampusHooks& hooks)
{
    // On failure session.failed() has already rolled back, closed and filled `r`, so the caller
    // just returns `r`. r.rows adds up the rows of both tables: a lesson with three dates counts
    // six.
    int rows = 0;
    if (InsertPowerCampusDetail(session.db, lessons, &rows, hooks) != 0) {
        qmzLog(LOG_MAJOR, ".....Failed");
        session.failed(r, "Error writing the lessons to the PowerCampus calendar detail table!");
        return false;
    }
    qmzLog(LOG_INFO, ".....OK");
    r.rows += rows;
    int64_t maxKey = 0, minKey = 0;
    if (GetMaxAndMinEventKeyFromPCDB(session.db, &maxKey, &minKey) != 0) {
        session.failed(r, "Error finding max and min event key from powercampus database!");
        return false;
    }
    qmzLog(LOG_INFO, "Max event_key id from table is %lld, min_key = %lld", static_cast<long long>(maxKey),
           static_cast<long long>(minKey));
    // Keys continue after the largest one found. If the table's largest key is 500 and the largest
    // marked one is 480, the next is 501; with an empty table both are 0 and numbering starts at
    // 1.
    bool ok = false;
    // Above every key of the table, the campus's own rows included.
    int64_t next = std::max(largestEventKey(session.db, &ok), maxKey) + 1;
    if (!ok) {
        session.failed(r, "Error finding max and min event key from powercampus database!");
        return false;
    }
    rows = 0;
    if (InsertPowerCampusCalendar(session.db, lessons, &next, &rows, hooks) != 0) {
        qmzLog(LOG_MAJOR, ".....Failed");
        session.failed(r, "Error writing the lessons to the PowerCampus calendar table!");
        return false;
    }
    qmzLog(LOG_INFO, ".....OK");
    r.rows += rows;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- helpers

std::string PcLessonMark(int lessonId) { return std::string(PC_NOTES_MARK) + std::to_string(lessonId); }

// Keeps the digits of the code, wherever they stand, and returns the last `digits` of them as a
// number. With 2 digits, "A1-B205" gives "1205", then "05", then 5, so leading zeros are lost. A
// code without digits, or a `digits` of 0 or less, gives 0.
int PcSection(const std::string& code, int digits)
{
    std::string d;
    for (char c : code)
        if (c >= '0' && c <= '9') d += c;
    if (digits <= 0 || d.empty()) return 0;
    if (d.size() > static_cast<size_t>(digits)) d.erase(0, d.size() - static_cast<size_t>(digits));
    return std::atoi(d.c_str());
}

// Looks up each current lesson by id in the last synced copy. Lessons that are new since then and
// lessons that differ in a field of sameLesson are both returned, in the order of scheduleArray.
std::vector<int> PcChangedLessons()
{
    std::unordered_map<int, const Schedule*> before;
    for (const Schedule& s : P().pcSyncedLessons) before[s.id] = &s;
    std::vector<int> ids;
    for (const Schedule& s : P().scheduleArray) {
        auto it = before.find(s.id);
        if (it == before.end() || !sameLesson(*it->second, s)) ids.push_back(s.id);
    }
    return ids;
}

// The reverse check: ids in the synced copy that the timetable no longer has. An id is never in
// both this list and the changed one, since that one holds current lessons only.
std::vector<int> PcDeletedLessons()
{
    std::set<int> now;
    for (const Schedule& s : P().scheduleArray) now.insert(s.id);
    std::vector<int> ids;
    for (const Schedule& s : P().pcSyncedLessons)
        if (!now.count(s.id)) ids.push_back(s.id);
    return ids;
}

int pcSynced() { return PcChangedLessons().empty() && PcDeletedLessons().empty() ? 1 : 0; }

// Copies the whole schedule, so later edits do not reach the reference state. Call it only after a
// successful commit; otherwise lessons that never reached the database would count as synced.
void MarkPcSynced() { P().pcSyncedLessons = P().scheduleArray; }

// ---------------------------------------------------------------- rows

int InsertPowerCampusDetail(vt::db::Connection& db, const std::vector<int>* lessons, int* rows,
                            const PowerCampusHooks& hooks)
{
    const DBSettings& st = dbSettings;
    TableBatch batch(db);
    // Expects dbSettings to be loaded and the table name checked, as PcSession::begin does. The
    // row values further down are matched to these columns by position, so a change to one list
    // needs the same change in the other.
    prepareInsertHandler(
        "insert into %s (event_type, event_name, academic_year, academic_term, academic_session, event_id,"
        " event_sub_type, section, start_date, end_date, start_time, end_time, day, notes, create_date, create_time,"
        " create_opid, create_terminal, revision_date, revision_time, revision_opid, revision_terminal)",
        st.powercampus_table_detail.c_str());
    // Taken once, so that all rows of this call share the same creation and revision time.
    const std::string stamp = nowText(), terminal = kTerminal;
    return insertLessonRows(lessons, hooks, false, rows,
                            [&](const Course& c, const CoursePart& cp, const TurnPart& tp, const Schedule& s) {
                                const std::string name = cut(c.name, kEventNameLen, CUT_NAME);
                                const std::string eventId = courseEventId(c, CUT_EVENT_ID);
                                const std::string subType = courseTypeText(cp.type);
                                const int64_t section = turnPartSection(tp);
                                // The row maker outlives the lambda that builds it, so the values
                                // local to that lambda are captured by copy. The settings, stamp
                                // and terminal belong to the enclosing function, which is still
                                // running, and can stay references.
                                return [&, name, eventId, subType, section, mark = PcLessonMark(s.id)](
                                           const LessonDate& d) -> vt::db::Params {
                                    return {st.powercampus_event_type, name, st.powercampus_academic_year,
                                            st.powercampus_academic_term, st.powercampus_academic_session, eventId,
                                            subType, section, d.start, d.end, d.start, d.end, int64_t{d.weekday}, mark,
                                            stamp, stamp, st.powercampus_opid, terminal, stamp, stamp,
                                            st.powercampus_opid, terminal};
                                };
                            });
}

int InsertPowerCampusCalendar(vt::db::Connection& db, const std::vector<int>* lessons, int64_t* nextKey, int* rows,
                              const PowerCampusHooks& hooks)
{
    const DBSettings& st = dbSettings;
    TableBatch batch(db);
    prepareInsertHandler(
        "insert into %s (calendar_date, event_key, org_code_id, building_code, room_id, start_time, end_time,"
        " day_of_week, event_type, create_date, create_time, create_opid, create_terminal, revision_date,"
        " revision_time, revision_opid, revision_terminal, meeting_type, notes)",
        st.powercampus_table_calendar.c_str());
    const std::string stamp = nowText(), terminal = kTerminal;
    // Cut before the walk starts, so that a long building code is logged once for the whole call.
    const std::string building = cut(st.powercampus_building_code, kBuildingLen, CUT_BUILDING);
    return insertLessonRows(lessons, hooks, true, rows,
                            [&](const Course&, const CoursePart& cp, const TurnPart&, const Schedule& s) {
                                const Room* room = getRoomById(s.room_id);
                                // A lesson whose room is not found is still exported, with an
                                // empty room id.
                                const std::string roomId = room ? cut(room->name, kRoomLen, CUT_ROOM) : "";
                                const std::string meeting = courseTypeText(cp.type);
                                return [&, roomId, meeting, mark = PcLessonMark(s.id)](
                                           const LessonDate& d) -> vt::db::Params {
                                    // Each row takes its own event key: a lesson with three dates
                                    // and *nextKey at 501 uses 501, 502 and 503 and leaves 504 for
                                    // the next row. As in the detail table, the values must keep
                                    // the order of the column list.
                                    return {d.start, (*nextKey)++, st.powercampus_org_code_id, building, roomId,
                                            d.start, d.end, int64_t{d.weekday}, st.powercampus_event_type, stamp,
                                            stamp, st.powercampus_opid, terminal, stamp, stamp, st.powercampus_opid,
                                            terminal, meeting, mark};
                                };
                            });
}

// ---------------------------------------------------------------- exports

PowerCampusResult ExportToPowerCampus(const PowerCampusHooks& hooks)
{
    // Replaces everything at once: the marked rows are deleted and all lessons written in one
    // transaction, so a failure leaves the previous export in place.
    PowerCampusResult r;
    PcSession session;
    if (!session.begin(r)) return r;
    if (DeleteQmzDataFromPCDB(session.db) != 0)
        return session.failed(r, "Error deleting data with VeskT note from powercampus database!");
    if (!writeCalendar(session, nullptr, r, hooks)) return r;
    if (!session.end(true, &r)) return session.failed(r, nullptr);
    // Reached only after the commit, so a failed export leaves the lessons due for the next sync.
    MarkPcSynced();
    qmzLog(LOG_INFO, "DB export finised successfully");
    return r;
}

PowerCampusResult SyncToPC(const PowerCampusHooks& hooks)
{
    PowerCampusResult r;
    // Both lists are built before connecting, so an unchanged timetable never opens the database.
    // If lesson 7 was moved, 12 added and 9 removed, the changed list is 7 and 12 and the deleted
    // list is 9.
    const std::vector<int> changed = PcChangedLessons(), deleted = PcDeletedLessons();
    if (changed.empty() && deleted.empty()) {
        r.nothingToDo = true;
        return r;
    }
    PcSession session;
    if (!session.begin(r, true)) return r;
    // Changed lessons lose their old rows before writeCalendar adds the new ones; without that a
    // moved lesson would appear at both times.
    for (const std::vector<int>* ids : {&changed, &deleted})
        for (int id : *ids)
            if (deleteLessonRows(session.db, id) != 0)
                return session.failed(r, "Error deleting the rows of a changed lesson from powercampus database!");
    // The check for an empty list spares the key queries and the walk over the courses when
    // lessons were only removed.
    if (!changed.empty() && !writeCalendar(session, &changed, r, hooks)) return r;
    if (!session.end(true, &r)) return session.failed(r, nullptr);
    MarkPcSynced();
    qmzLog(LOG_INFO, "PowerCampus synchronised: %zu lessons written, %zu deleted", changed.size(), deleted.size());
    return r;
}

// Rewrites the whole students or lecturers table. It writes one row per person and turn part, so a
// person can appear several times for one course. The synced state of the lessons is not touched,
// as these tables hold none of it.
PowerCampusResult ExportPeopleToPowerCampus(bool lecturers, const PowerCampusHooks& hooks)
{
    PowerCampusResult r;
    PcSession session;
    if (!session.begin(r)) return r;
    const DBSettings& st = dbSettings;
    if ((lecturers ? DeleteQmzTeacherDataFromPCDB(session.db) : DeleteQmzStudentDataFromPCDB(session.db)) != 0)
        return session.failed(r, lecturers ? "Error deleting lecturers data from powercampus database!"
                                           : "Error deleting student data from powercampus database!");
    // Declared after `session` so that it is destroyed first and puts the shared batch's
    // connection back while session.db still exists.
    TableBatch batch(session.db);
    prepareInsertHandler("insert into %s (id, academic_year, academic_term, course_id, course_type, %s, section, flag,"
                         " create_date)",
                         (lecturers ? st.powercampus_table_teachers : st.powercampus_table_students).c_str(),
                         lecturers ? "teacher_id" : "student_id");
    const std::string stamp = nowText();
    int64_t number = 0;
    const int count = P().courseMap.count();
    int done = 0;
    auto add = [&](const Course& c, const CoursePart& cp, const TurnPart& tp, const std::string& person) {
        // `number` serves both as the row id, starting at 1, and as the row count reported at the
        // end.
        return insertHandler({++number, st.powercampus_academic_year, st.powercampus_academic_term,
                              courseEventId(c, CUT_STUDENT_COURSE), courseTypeText(cp.type), person,
                              int64_t{turnPartSection(tp)}, int64_t{0}, stamp});
    };
    for (const Course* c : P().courseMap) {
        if (hooks.progress) hooks.progress(++done, count);
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns)
                for (const TurnPart* tp : t->turnParts) {
                    if (lecturers) {
                        // Tutors belong to the turn, not to the turn part, so a turn with two
                        // parts and one tutor gives two rows. Ids without a tutor are skipped.
                        for (int id : t->tutors) {
                            const Tutor* tutor = getTutorById(id);
                            if (!tutor) continue;
                            if (add(*c, *cp, *tp, tutor->code.empty() ? std::to_string(tutor->id) : tutor->code) != 0)
                                return session.failed(r, "Error writing lecturers to powercampus database!");
                        }
                        continue;
                    }
                    for (const Student& s : P().studentArray) {
                        // A student belongs to a turn part when they share at least one group with
                        // it; sharing several groups still gives a single row.
                        if (!IntListContainsAny(&s.groups, &tp->groups)) continue;
                        if (add(*c, *cp, *tp, s.enrol_num.empty() ? std::to_string(s.id) : s.enrol_num) != 0)
                            return session.failed(r, "Error writing students to powercampus database!");
                    }
                }
    }
    if (insertHandlerFinish() != 0)
        return session.failed(r, lecturers ? "Error writing lecturers to powercampus database!"
                                           : "Error writing students to powercampus database!");
    r.rows = static_cast<int>(number);
    if (!session.end(true, &r)) return session.failed(r, nullptr);
    return r;
}
