/*
 * Writes the timetable's lessons into Moodle's event table, posts messages to a course's news
 * forum, and clears or queries the PowerCampus tables. The Moodle functions share one connection,
 * table prefix, short name mapping and last error text, so MdlConnect has to succeed before a
 * lookup, delete or post runs. MdlExportSchedules connects by itself, sets aside courses whose
 * texts cannot be sent, deletes the events of earlier exports, pairs each remaining course with a
 * Moodle id and queues its events in an MdlEventBatch, which sends them in multi-row inserts.
 * MdlPublishMessage does not connect and relies on its caller for that. The PowerCampus functions
 * work on a connection handed in and take their table names from dbSettings.
 */
#include "database/moodle.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "database/dbsettings.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/settings.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/db.h"
#include "platform/sys.h"

namespace {

constexpr size_t kEventNameLen = 255;
constexpr size_t kUserNameLen = 200;
// Has to equal the number of columns, markers and values that MdlEventBatch puts into one row.
// With 13 columns the limit below is 999 / 13 = 76 rows, which makes 988 markers.
constexpr size_t kEventColumns = 13;
// Rows per statement at most, so the markers stay below the smallest
// parameter limit of the drivers in use (999).
constexpr size_t kMaxRowsPerStatement = 999 / kEventColumns;

vt::db::Connection gConnection;
// Spliced into the SQL text, since a marker cannot stand for a table name. MdlConnect is the one
// place that sets it, after checking that it is a plain identifier.
std::string gPrefix;
// Cleared by MdlConnect and overwritten by each fail(). A later call that succeeds leaves the old
// text in place, so read it only after a failure.
std::string gLastError;
MdlMapping gMapping;
// The last one-row lookup failed in the database (not for its rows).
bool gLookupFailed = false;

void fail(const std::string& message)
{
    gLastError = message;
}

// A fetched integer column.
bool toInt64(const std::optional<std::string>& text, int64_t* value)
{
    // A NULL column counts as a failure, and *value stays untouched on every failing path.
    if (!text) return false;
    char* end = nullptr;
    // strtoll reports an overflow through errno and never resets it, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    const long long n = std::strtoll(text->c_str(), &end, 10);
    // Text after the digits is accepted: "12.0" gives 12. Only a text without a leading number or
    // one out of range fails.
    if (end == text->c_str() || errno == ERANGE) return false;
    *value = n;
    return true;
}

// The first column of a single-row result.
const std::optional<std::string>& firstColumn(const std::vector<vt::db::Row>& rows)
{
    // Static because a reference to it is returned. The other arm refers into `rows`, so the
    // result must not outlive that vector.
    static const std::optional<std::string> none;
    return rows.empty() || rows[0].empty() ? none : rows[0][0];
}

// The id of a one-row lookup; `many` tells more than one row from a failed
// query.
int singleId(const std::string& sql, const vt::db::Params& params, int64_t* id, bool* many)
{
    *many = false;
    // Reset on each call, so the flag tells about the latest lookup only. Callers have to read it
    // before they start another one.
    gLookupFailed = false;
    std::vector<vt::db::Row> rows;
    if (querySQL(gConnection, sql, params, rows) != 0) {
        gLookupFailed = true;
        fail(gConnection.errorMessage());
        return MDL_QUERY_ERROR;
    }
    // Gives the same code as a failed query, but gLookupFailed stays false. That difference lets
    // getMdlCourseIdHelper go on to the course name and the prompt instead of giving up.
    if (rows.size() > 1) {
        *many = true;
        return MDL_QUERY_ERROR;
    }
    // No row and a row whose first column is NULL both count as not found.
    if (!firstColumn(rows)) return MDL_NOT_FOUND;
    return toInt64(firstColumn(rows), id) ? MDL_FOUND : MDL_QUERY_ERROR;
}

// Inserts one row and gives the id the database assigned to it; -1 on
// failure (the reason in the connection's error text or MdlLastError).
int64_t insertWithId(const std::string& table, const std::string& columns, const std::string& markers,
                     const vt::db::Params& params)
{
    const std::string& dbms = gConnection.dbmsName();
    const std::string into = "insert into " + table + " (" + columns + ")";
    std::vector<vt::db::Row> rows;
    int r = 0;
    // Each database hands back the new id in its own way. PostgreSQL and SQL Server return it from
    // the insert itself, the latter with its output clause between the column list and the values.
    if (dbms == "PostgreSQL") {
        r = querySQL(gConnection, into + " values (" + markers + ") returning id", params, rows);
    } else if (dbms == "Microsoft SQL Server") {
        r = querySQL(gConnection, into + " output inserted.id values (" + markers + ")", params, rows);
    } else {
        // These databases need a second query. It reports the last insert of the same connection,
        // so no other insert may come between the two. MySQL and MariaDB are recognised by the
        // start of the name, so anything may follow it.
        const char* last = dbms == "SQLite"                                              ? "select last_insert_rowid()"
                           : dbms.rfind("MySQL", 0) == 0 || dbms.rfind("MariaDB", 0) == 0 ? "select last_insert_id()"
                                                                                        : nullptr;
        // Tested before the insert runs, so an unsupported database is left without a row whose id
        // nobody knows.
        if (!last) {
            qmzLog(LOG_MAJOR, "The id of a new Moodle row cannot be read back from a %s database", dbms.c_str());
            return -1;
        }
        r = executeSQL(gConnection, into + " values (" + markers + ")", params);
        if (r == 0) r = querySQL(gConnection, last, {}, rows);
    }
    int64_t id = 0;
    // An id of 0 also fails: last_insert_id() gives 0 when no id was generated. An empty result
    // ends here too, through the empty value of firstColumn.
    if (r != 0 || !toInt64(firstColumn(rows), &id) || id <= 0) return -1;
    return id;
}

// A LIKE pattern matching texts that start with `text` ('!' escapes).
std::string likePrefix(const std::string& text)
{
    // "50%_x" becomes "50!%!_x%". The statement has to say escape '!', or the added marks would be
    // matched as plain characters. An empty text gives "%", which matches every text that is not
    // NULL, so callers must rule it out.
    std::string p;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '!') p += '!';
        p += c;
    }
    return p + '%';
}

}  // namespace

// ---------------------------------------------------------------- mapping

MdlMapping ReadMdlMapping(const std::string& path)
{
    MdlMapping mapping;
    // A file that cannot be read gives an empty mapping, with which MdlMapName returns each key
    // unchanged.
    const auto text = vt::sys::readFile(path);
    if (!text) return mapping;
    size_t pos = 0;
    while (pos < text->size()) {
        size_t end = text->find('\n', pos);
        // The last line may lack its newline. `pos` then moves past the end of the text and the
        // loop stops.
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(pos, end - pos);
        pos = end + 1;
        // Files with CR LF line ends would otherwise carry the CR into the short name, and no
        // lookup would match it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The line is cut before it is split, so a ';' beyond the limit is not seen and the line
        // is passed over.
        if (line.size() > MDL_MAPPING_LINE_LEN) line.resize(MDL_MAPPING_LINE_LEN);
        const size_t semi = line.find(';');
        if (semi == std::string::npos) continue;
        std::string code = line.substr(0, semi);
        std::string shortName = line.substr(semi + 1);
        // Further fields are dropped: "A1;ALG;note" maps A1 to ALG.
        const size_t more = shortName.find(';');
        if (more != std::string::npos) shortName.resize(more);
        if (code.empty() || shortName.empty()) continue;
        mapping.entries.emplace_back(CutText(code, MDL_MAPPING_CODE_LEN), CutText(shortName, MDL_SHORTNAME_LEN));
    }
    return mapping;
}

std::string MdlMappingPath() { return vt::sys::dataPath("mdl.mapping"); }

std::string MdlMapName(const MdlMapping& mapping, const std::string& key)
{
    // The comparison is exact and the first entry wins when a code occurs twice. A key without an
    // entry is taken to be the short name itself.
    for (const auto& [code, shortName] : mapping.entries)
        if (code == key) return shortName;
    return key;
}

// ---------------------------------------------------------------- events

std::string MdlEventName(const Course& course, const std::string& typeName)
{
    // Course Algebra of type Lecture with first branch Physics gives "Algebra (Le), Physics".
    // Without a branch the name ends after the comma and space.
    std::string name = course.name + " (" + typeName.substr(0, 2) + "), ";
    if (course.branches.count() > 0)
        if (const Branch* b = getBranchById(course.branches[0])) name += b->name;
    return CutText(name, kEventNameLen);
}

std::string MdlEventDescription(const std::string& typeName, const TurnPart* turnPart)
{
    // The type name has to stay in front: DeleteQmzDataFromMoodeDB finds events without the mark
    // by descriptions that start with it. A null turn part leaves the part after the comma empty.
    return typeName + ", " + (turnPart ? GetGroupString(&turnPart->groups) : std::string());
}

bool ParseMdlTimeLabel(const char* label, int* hour, int* minute)
{
    if (!label) return false;
    int h = 0, m = 0;
    // %d reads decimal even with a leading zero, so "08:15" gives 8 and 15. The outputs are
    // written only when both numbers were read.
    if (std::sscanf(label, "%d:%d", &h, &m) != 2) return false;
    *hour = h;
    *minute = m;
    return true;
}

std::vector<MdlEventTime> MdlLessonTimes(const Schedule& lesson)
{
    std::vector<MdlEventTime> times;
    const char* startLabel = GetStartTime(lesson.start);
    // The end is that of the last slot covered, hence the - 1: a lesson starting in slot 3 with
    // duration 2 ends with slot 4.
    const char* endLabel = GetEndTime(lesson.start + lesson.duration - 1);
    // The range is clamped so that `week` can index the flags: week 0 is never visited, and the
    // last one is WEEK_FLAGS_LEN - 1 even if toWeek lies beyond it.
    const int first = std::max(lesson.fromWeek, 1);
    const int last = std::min(lesson.toWeek, static_cast<int>(WEEK_FLAGS_LEN) - 1);
    for (int week = first; week <= last; ++week) {
        const size_t w = static_cast<size_t>(week);
        // A week past the end of the stored flags counts as 'N', so a lesson with a short flag
        // text still gets its events there.
        const char flag = w < lesson.week_flags.size() ? lesson.week_flags[w] : 'N';
        if (flag != 'N' && flag != 'F') continue;
        int sh = 0, sm = 0, eh = 0, em = 0;
        // The labels are parsed only in weeks that would give an event. A label that cannot be
        // read is logged for each such week and leaves the lesson without events.
        if (!ParseMdlTimeLabel(startLabel, &sh, &sm)) {
            qmzLog(LOG_WARNING, "Error parsing time string '%s'", startLabel ? startLabel : "");
            continue;
        }
        if (!ParseMdlTimeLabel(endLabel, &eh, &em)) {
            qmzLog(LOG_WARNING, "Error parsing time string '%s'", endLabel ? endLabel : "");
            continue;
        }
        int day = 0, month = 0, year = 0;
        getDMFromWDOW(week, lesson.day, &day, &month, &year);
        MdlEventTime t;
        t.week = week;
        t.start = GetUnixTime(year, month, day, sh, sm, 0);
        // The duration is the difference of two Unix times on the same day: 08:15 to 10:00 gives
        // 6300 seconds.
        t.duration = GetUnixTime(year, month, day, eh, em, 0) - t.start;
        times.push_back(t);
    }
    return times;
}

// ---------------------------------------------------------------- connection

vt::db::Connection& MdlConnection() { return gConnection; }
const std::string& MdlLastError() { return gLastError; }
const MdlMapping& MdlCurrentMapping() { return gMapping; }
// With prefix "mdl" the name "course" gives "mdl_course". Pass only fixed names, as the result
// goes into SQL text unchecked.
std::string MdlTable(const char* name) { return gPrefix + "_" + name; }

int LoadCourseMapping()
{
    // The old mapping is replaced even when there is no file: it is then empty and the result is
    // -1. MdlConnect ignores that result, as pairing also works without a mapping.
    gMapping = ReadMdlMapping(MdlMappingPath());
    return vt::sys::fileExists(MdlMappingPath()) ? 0 : -1;
}

int MdlConnect()
{
    gLastError.clear();
    LoadCourseMapping();
    ReadDBSettings();
    const std::string prefix = dbSettings.moodle_prefix;
    // Checked before gPrefix is assigned, because MdlTable puts the prefix into every Moodle
    // statement. A refused prefix returns before any connection is tried.
    if (!vt::db::IsPlainIdentifier(prefix)) {
        qmzLog(LOG_MAJOR, "The Moodle table prefix '%s' of dbsettings.ini is not a plain name", prefix.c_str());
        fail("The Moodle table prefix '" + prefix +
             "' in dbsettings.ini may hold only letters, digits and '_' (not first).");
        return -1;
    }
    gPrefix = prefix;
    gConnection.setTextEncoding("UTF-8");
    if (connectToDBGen(dbSettings.moodle_db_conn_str.c_str(), gConnection, 1) != 0 || !gConnection.isOpen()) {
        qmzLog(LOG_MAJOR, "Error connecting to moodle database!");
        fail("Error connecting to moodle database!\n" + gConnection.errorMessage());
        return -1;
    }
    return 0;
}

int MdlDisconnect()
{
    // Closing a connection that is not open succeeds, so MdlExportSchedules can call this after a
    // failed MdlConnect as well.
    if (!gConnection.isOpen()) return 0;
    return disconnectFromDB(gConnection);
}

// ---------------------------------------------------------------- lookups

int queryForMdlCourseId(const std::string& shortname, int64_t* id)
{
    bool many = false;
    // The short name goes in as a parameter, so quotes in it need no escaping. A failed query is
    // not logged here: singleId has already put its reason into the last error.
    const int r = singleId("select id from " + MdlTable("course") + " where shortname = ?", {shortname}, id, &many);
    if (r == MDL_NOT_FOUND) qmzLog(LOG_WARNING, "Moodle course with shortname %s not found!", shortname.c_str());
    else if (many)
        qmzLog(LOG_WARNING, "More than 1 Moodle course with shortname %s found!", shortname.c_str());
    return r;
}

int queryForMdlForumId(int64_t courseId, int64_t* id)
{
    bool many = false;
    const int r = singleId("select id from " + MdlTable("forum") + " where type = 'news' and course = ?",
                           {courseId}, id, &many);
    // The log format %lld needs a long long, while int64_t is plain long on some platforms.
    const long long c = courseId;
    if (r == MDL_NOT_FOUND) qmzLog(LOG_WARNING, "Moodle news form with course %lld not found!", c);
    else if (many)
        qmzLog(LOG_WARNING, "More than 1 Moodle news forums with course %lld found!", c);
    return r;
}

int queryForMdlUserName(int64_t userId, std::string& name)
{
    std::vector<vt::db::Row> rows;
    if (querySQL(gConnection, "select firstname, lastname from " + MdlTable("user") + " where id = ?", {userId},
                 rows) != 0) {
        fail(gConnection.errorMessage());
        return MDL_QUERY_ERROR;
    }
    // This lookup does not go through singleId and leaves gLookupFailed as it was, so the return
    // code is all there is to judge it by. `name` is written only for MDL_FOUND.
    if (rows.empty()) {
        qmzLog(LOG_WARNING, "Moodle user with id %lld not found!", static_cast<long long>(userId));
        return MDL_NOT_FOUND;
    }
    if (rows.size() > 1) return MDL_QUERY_ERROR;
    const auto& row = rows[0];
    // A NULL name part becomes an empty text, and the space between the two parts stays.
    const std::string first = row.size() > 0 && row[0] ? *row[0] : std::string();
    const std::string last = row.size() > 1 && row[1] ? *row[1] : std::string();
    name = CutText(first + " " + last, kUserNameLen);
    return MDL_FOUND;
}

// ---------------------------------------------------------------- pairing

int getMdlCourseIdHelper(Course* course, int64_t* id, bool byName)
{
    if (!course) return MDL_NOT_FOUND;
    // A lookup the database failed is no unknown short name: nothing to ask.
    std::string shortName = MdlMapName(gMapping, course->code);
    int r = queryForMdlCourseId(shortName, id);
    if (r == MDL_FOUND || gLookupFailed) return r;
    if (byName) {
        qmzLog(LOG_INFO, "Course '%s' could not be paired by code. Trying to pair it by name...",
               course->name.c_str());
        // The mapping is searched with the course name as well, so an entry of the mapping file
        // may carry a name instead of a code.
        shortName = MdlMapName(gMapping, course->name);
        r = queryForMdlCourseId(shortName, id);
        if (r == MDL_FOUND || gLookupFailed) return r;
    }
    // Asks until a short name is found. The loop also ends when no hook is set, the user declines,
    // the answer is empty or the database fails; the result is then that of the last lookup.
    for (;;) {
        // The prompt starts from the short name tried last, so the user can correct it instead of
        // typing it anew.
        std::string typed = shortName;
        const std::string message = fmtMsg(MDE_COURSE_NOT_FOUND, course->name, course->code, shortName);
        auto& ask = mdlPairingHooks().askShortName;
        if (!ask || !ask(message, typed, static_cast<int>(MDL_SHORTNAME_LEN))) return r;
        typed = CutText(typed, MDL_SHORTNAME_LEN);
        // An empty answer would erase the course's code; it skips the course.
        if (typed.empty()) return r;
        // The answer becomes the course's code before it is looked up, and it stays so even if
        // Moodle does not know it. NeedToBeSaved goes with it because the model has changed.
        setCourseCode(course, typed);
        NeedToBeSaved(1);
        // A typed text passes through the mapping too, so the user may enter a mapped code as well
        // as a short name.
        shortName = MdlMapName(gMapping, typed);
        r = queryForMdlCourseId(shortName, id);
        if (r == MDL_FOUND || gLookupFailed) return r;
    }
}

int getMdlCourseId(Course* course, int64_t* id) { return getMdlCourseIdHelper(course, id, true); }

MdlPairingHooks& mdlPairingHooks()
{
    // One instance for the whole program, created on first use. Callers set the hooks through the
    // returned reference.
    static MdlPairingHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------- export

int DeleteQmzDataFromMoodeDB()
{
    const std::string table = MdlTable("event");
    auto failed = [] {
        qmzLog(LOG_MAJOR, "Error deleting from moodle database!");
        fail("Error deleting from moodle database!\n" + gConnection.errorMessage());
        return -1;
    };
    const std::string marked = likePrefix(MDL_EVENT_MARK);
    std::optional<std::string> count;
    // The count decides whether events without the mark are looked for at all. Once marked events
    // exist that wider search is skipped, so foreign events that merely start with a type name are
    // not touched by it.
    if (gConnection.queryValue("select count(*) from " + table + " where description like ? escape '!'", {marked},
                               count) != 0)
        return failed();
    int64_t n = 0;
    if (!toInt64(count, &n)) return failed();
    if (n == 0) {
        // Events of exports made before the mark: as the export wrote them.
        const std::string sql = "delete from " + table +
                                " where description like ? escape '!' and userid = 0 and repeatid = 1 and instance = 0";
        // The fixed values in the condition are those MdlEventBatch::add writes, which narrows the
        // match to rows of the export's shape. Change both places together.
        for (const Property& type : P().executionTypeList.items) {
            // An empty name would match every event of the calendar.
            if (type.name.empty()) continue;
            if (executeSQL(gConnection, sql, {likePrefix(type.name)}) != 0) return failed();
        }
    }
    if (executeSQL(gConnection, "delete from " + table + " where description like ? escape '!'", {marked}) != 0)
        return failed();
    return 0;
}

MdlEventBatch::MdlEventBatch(vt::db::Connection& connection, int commitStep)
    : connection_(connection),
      step_(std::clamp<size_t>(commitStep > 0 ? static_cast<size_t>(commitStep) : 1, 1, kMaxRowsPerStatement))
{
}

int MdlEventBatch::add(const std::string& name, const std::string& description, int64_t courseId, int64_t start,
                       int64_t duration, int64_t modified)
{
    // A full batch is sent before the new row is queued: with a step of 50 the 51st call sends the
    // first 50. The last rows therefore wait until the caller runs flush(). A result of -1
    // concerns those earlier rows; the new row is queued in either case.
    int r = 0;
    if (pending_ >= step_) r = flush();
    // format 1, group 0, user 0, repeatid 1, instance 0, visible 1, sequence 1
    const vt::db::Params row = {name,     description, int64_t{1}, courseId,   int64_t{0}, int64_t{0}, int64_t{1},
                                int64_t{0}, start,      duration,   int64_t{1}, int64_t{1}, modified};
    // The values are appended flat, row after row, and have to keep the order of the column list
    // in flush().
    params_.insert(params_.end(), row.begin(), row.end());
    ++pending_;
    return r;
}

int MdlEventBatch::flush()
{
    if (pending_ == 0) return 0;
    std::string sql = "insert into " + MdlTable("event") +
                      " (name, description, format, courseid, groupid, userid, repeatid, instance, timestart,"
                      " timeduration, visible, sequence, timemodified) values ";
    // One group of markers for each queued row: 2 rows give 2 groups and use 26 parameters.
    for (size_t i = 0; i < pending_; ++i) {
        if (i) sql += ", ";
        sql += "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    }
    const int r = executeSQL(connection_, sql, params_);
    const size_t rows = pending_;
    // The queue is emptied whether or not the statement worked, so rows of a failed statement are
    // dropped and not sent again with the next ones.
    pending_ = 0;
    params_.clear();
    if (r != 0) {
        qmzLog(LOG_MAJOR, "Error writing %zu events to moodle database: %s", rows, connection_.errorMessage().c_str());
        fail("Error writing to moodle database!\n" + connection_.errorMessage());
        // Stays set for the life of the batch, so a later flush that succeeds cannot hide rows
        // lost before.
        failed_ = true;
        return -1;
    }
    sent_ += static_cast<int>(rows);
    return 0;
}

namespace {

// The name and description of the events of one lesson; false for a lesson
// without an execution type name: the next export finds its events by that
// name, so events without one would never be replaced and pile up.
bool lessonTexts(const Course& course, const Schedule& s, std::string& name, std::string& description)
{
    const TurnPart* tp = GetTurnPartFromCourseById(&course, s.turn_part_id);
    // A gap anywhere between lesson, turn part, turn and course part leaves the type name empty,
    // and the lesson is refused.
    const CoursePart* part = tp && tp->turn ? tp->turn->coursePart : nullptr;
    const std::string typeName = part ? mapTurnType(part->type) : std::string();
    if (typeName.empty()) return false;
    name = MdlEventName(course, typeName);
    // The mark has to come first, as the next export deletes by descriptions that begin with it.
    description = MDL_EVENT_MARK + MdlEventDescription(typeName, tp);
    return true;
}

std::vector<const Schedule*> lessonsOf(const Course& course)
{
    std::vector<const Schedule*> lessons;
    // The pointers refer into the model's schedule array and hold only as long as that array is
    // not changed.
    for (const Schedule& s : P().scheduleArray)
        if (s.course_id == course.id) lessons.push_back(&s);
    return lessons;
}

int exportLessons(const Course& course, const std::vector<const Schedule*>& lessons, int64_t mdlCourseId,
                  MdlEventBatch& batch)
{
    int result = 0;
    // Taken once, so all events of the course written in this call carry the same modification
    // time.
    const int64_t now = GetCurrentUnixTime();
    for (const Schedule* s : lessons) {
        std::string name, description;
        if (!lessonTexts(course, *s, name, description)) {
            qmzLog(LOG_WARNING, "Lesson %d of course '%s' has no execution type name and is not exported to Moodle",
                   s->id, course.name.c_str());
            continue;
        }
        // A failed add does not stop the loop. The rows lost may belong to a course queued
        // earlier, since the batch is shared between courses.
        for (const MdlEventTime& t : MdlLessonTimes(*s))
            if (batch.add(name, description, mdlCourseId, t.start, t.duration, now) != 0) result = -1;
    }
    return result;
}

}  // namespace

std::string MdlCourseTextProblem(const Course& course, const std::vector<const Schedule*>& lessons)
{
    std::string why;
    // The short names the pairing looks up.
    if (!gConnection.canSend(MdlMapName(gMapping, course.code), &why)) return "its code: " + why;
    if (!gConnection.canSend(MdlMapName(gMapping, course.name), &why)) return "its name: " + why;
    for (const Schedule* s : lessons) {
        std::string name, description;
        // A lesson without a type name is not exported, so its texts cannot spoil a statement and
        // need no test.
        if (!lessonTexts(course, *s, name, description)) continue;
        if (!gConnection.canSend(name, &why)) return "the event name of lesson " + std::to_string(s->id) + ": " + why;
        if (!gConnection.canSend(description, &why))
            return "the event description of lesson " + std::to_string(s->id) + ": " + why;
    }
    return {};
}

int MdlExportCourseSchedules(const Course& course, int64_t mdlCourseId, MdlEventBatch& batch)
{
    // The last events stay queued in `batch`; the caller has to flush it before closing the
    // connection.
    return exportLessons(course, lessonsOf(course), mdlCourseId, batch);
}

int MdlExportSchedules(const MdlExportHooks& hooks)
{
    if (MdlConnect() != 0) {
        MdlDisconnect();
        return -1;
    }
    std::vector<int> courses;
    std::unordered_map<int, std::vector<const Schedule*>> lessons;
    for (const Course* c : P().courseMap) {
        courses.push_back(c->id);
        // Creates an empty list for the course. The loop below adds only to lists that exist, so
        // lessons of an unknown course are left out. Grouping them here saves a pass over the
        // whole schedule for each course.
        lessons[c->id];
    }
    for (const Schedule& s : P().scheduleArray) {
        auto it = lessons.find(s.course_id);
        if (it != lessons.end()) it->second.push_back(&s);
    }
    // A course whose texts the database cannot take would refuse the
    // statement that carries its events, and with it the events of other
    // courses: it is left out before anything is deleted.
    std::unordered_set<int> unwritable;
    std::string unwritableNames;
    for (int id : courses) {
        const Course* course = getCourseById(id);
        if (!course) continue;
        const std::string problem = MdlCourseTextProblem(*course, lessons[id]);
        if (problem.empty()) continue;
        qmzLog(LOG_WARNING, "Course '%s' (id %d) is not exported to Moodle: %s", course->name.c_str(), id,
               problem.c_str());
        unwritable.insert(id);
        if (!unwritableNames.empty()) unwritableNames += ", ";
        // The name is cut at an embedded NUL, which would end the message early where it is shown
        // as a C string. Without one, find gives npos and the whole name is used.
        unwritableNames += "'" + CutText(course->name.substr(0, course->name.find('\0')), 60) + "'";
    }
    // Nothing is written when the delete fails, because the new events would then stand beside the
    // old ones.
    if (DeleteQmzDataFromMoodeDB() != 0) {
        MdlDisconnect();
        return -1;
    }
    MdlEventBatch batch(gConnection, dbSettings.commit_step);
    // Every MoodleRetries-th course that cannot be paired asks whether to stop.
    const int stopEvery = settings().advanced.MoodleRetries;
    const int count = static_cast<int>(courses.size());
    int unpaired = 0;
    std::string lookupError;  // the first course lookup the database failed
    for (int i = 0; i < count; ++i) {
        if (hooks.progress) hooks.progress(i + 1, count);
        const int id = courses[static_cast<size_t>(i)];
        Course* course = getCourseById(id);
        // Courses are held by id and looked up again here, so one that no longer exists is
        // skipped.
        if (!course || unwritable.count(id)) continue;
        int64_t mdlId = 0;
        if (getMdlCourseId(course, &mdlId) != MDL_FOUND) {
            ++unpaired;
            // Only the first database error is kept, as later failures overwrite gLastError.
            if (gLookupFailed && lookupError.empty())
                lookupError = "Error reading the Moodle courses!\n" + gLastError;
            // With a setting of 5 the question comes after the 5th, 10th and 15th unpaired course;
            // 0 turns it off. Stopping leaves the loop only, and the events queued so far are
            // still sent below.
            if (stopEvery > 0 && unpaired % stopEvery == 0 && hooks.stopExport && hooks.stopExport())
                break;
            continue;
        }
        // The result can be ignored because the batch remembers a failure, which is read after the
        // loop.
        exportLessons(*course, lessons[id], mdlId, batch);
    }
    // Sends the rows that did not fill a statement. It has to run before MdlDisconnect, which
    // closes the connection the batch writes to.
    const int flushed = batch.flush();
    MdlDisconnect();
    qmzLog(LOG_INFO, "Moodle export: %d events of %d courses written, %d courses not paired, %zu not writable",
           batch.rowsSent(), count, unpaired, unwritable.size());
    // Courses that merely found no partner in Moodle do not make the export fail; their number
    // appears in the log only.
    if (flushed == 0 && !batch.failed() && lookupError.empty() && unwritable.empty()) return 0;
    // When a write failed, flush() has already stored the reason, and the report must not replace
    // it.
    if (!batch.failed()) {
        std::string report = lookupError;
        if (!unwritable.empty()) {
            if (!report.empty()) report += "\n";
            report += "These courses were not exported: their texts cannot be stored in the Moodle database: " +
                      unwritableNames;
        }
        fail(report);
    }
    return -1;
}

// ---------------------------------------------------------------- messages

int MdlPublishMessage(Course* course, const std::string& subject, const std::string& body, int64_t userId)
{
    int64_t mdlCourse = 0, forum = 0;
    // A lookup that finds nothing is returned with its own MDL_ code, before anything is written.
    // Failures while writing give -1.
    int r = getMdlCourseId(course, &mdlCourse);
    if (r != MDL_FOUND) return r;
    r = queryForMdlForumId(mdlCourse, &forum);
    if (r != MDL_FOUND) return r;

    // One transaction where the driver allows it, so a failed post leaves no
    // discussion without its post.
    const bool inTransaction = gConnection.setAutocommit(false) == 0;
    auto failed = [&](const char* what) {
        qmzLog(LOG_MAJOR, "Error posting the Moodle message (%s): %s", what, gConnection.errorMessage().c_str());
        // The error text is read before the rollback, which is itself a call on the connection and
        // may change it. Autocommit is switched back on here as on the success path, or later
        // statements would stay in an open transaction.
        fail("Error posting the Moodle message!\n" + gConnection.errorMessage());
        if (inTransaction) {
            gConnection.rollback();
            gConnection.setAutocommit(true);
        }
        return -1;
    };
    const int64_t now = GetCurrentUnixTime();
    // Discussion and post refer to each other, so neither can be complete at first: the discussion
    // is inserted without its first post, the post with the discussion's id, and the update below
    // closes the circle.
    const int64_t discussion = insertWithId(MdlTable("forum_discussions"), "course, forum, name, userid, timemodified",
                                            "?, ?, ?, ?, ?", {mdlCourse, forum, subject, userId, now});
    if (discussion < 0) return failed("discussion");
    const int64_t post = insertWithId(MdlTable("forum_posts"),
                                      "discussion, userid, created, modified, subject, message, attachment",
                                      "?, ?, ?, ?, ?, ?, ''", {discussion, userId, now, now, subject, body});
    if (post < 0) return failed("post");
    if (executeSQL(gConnection, "update " + MdlTable("forum_discussions") + " set firstpost = ? where id = ?",
                   {post, discussion}) != 0)
        return failed("first post");
    if (inTransaction) {
        if (gConnection.commit() != 0) return failed("commit");
        gConnection.setAutocommit(true);
    }
    return 0;
}

// ---------------------------------------------------------------- PowerCampus

bool IsPlainTableName(const std::string& name)
{
    // Allows a qualified name by testing each part between the dots: "dbo.calendar" is checked as
    // "dbo" and then "calendar". One refused part refuses the whole name.
    size_t from = 0;
    for (;;) {
        const size_t dot = name.find('.', from);
        if (!vt::db::IsPlainIdentifier(name.substr(from, dot == std::string::npos ? std::string::npos : dot - from)))
            return false;
        if (dot == std::string::npos) return true;
        from = dot + 1;
    }
}

namespace {

bool checkedTable(const std::string& table)
{
    // Has to precede every statement built with a table name from dbsettings.ini, as the name
    // becomes part of the SQL text.
    if (IsPlainTableName(table)) return true;
    qmzLog(LOG_MAJOR, "The PowerCampus table name '%s' of dbsettings.ini is not a plain name", table.c_str());
    return false;
}

int truncateTable(vt::db::Connection& connection, const std::string& table)
{
    if (!checkedTable(table)) return -1;
    for (int i = 0; i < 2; ++i)
        if (executeSQL(connection, "truncate table " + table) != 0) return -1;
    return 0;
}

std::string markPattern() { return likePrefix(PC_NOTES_MARK); }

}  // namespace

int DeleteQmzStudentDataFromPCDB(vt::db::Connection& connection)
{
    // Empties the whole table whatever its rows hold, so the configured table must be one that
    // belongs to this export alone. The teacher table is treated the same way.
    return truncateTable(connection, dbSettings.powercampus_table_students);
}

int DeleteQmzTeacherDataFromPCDB(vt::db::Connection& connection)
{
    return truncateTable(connection, dbSettings.powercampus_table_teachers);
}

int DeleteQmzDataFromPCDB(vt::db::Connection& connection)
{
    // Only rows whose notes start with the mark are removed; others stay. A failure on the detail
    // table returns before the calendar table is touched.
    for (const std::string* table : {&dbSettings.powercampus_table_detail, &dbSettings.powercampus_table_calendar}) {
        if (!checkedTable(*table)) return -1;
        if (executeSQL(connection, "delete from " + *table + " where notes like ? escape '!'", {markPattern()}) != 0)
            return -1;
    }
    return 0;
}

int GetMaxAndMinEventKeyFromPCDB(vt::db::Connection& connection, int64_t* maxKey, int64_t* minKey)
{
    const std::string& table = dbSettings.powercampus_table_calendar;
    if (!checkedTable(table)) return -1;
    std::vector<vt::db::Row> rows;
    if (querySQL(connection, "select max(event_key), min(event_key) from " + table + " where notes like ? escape '!'",
                 {markPattern()}, rows) != 0)
        return -1;
    // Without marked rows the aggregates still give one row, but of NULLs, and both keys stay 0.
    // The outputs are written only after both values were read, so a failure leaves them as they
    // were.
    int64_t values[2] = {0, 0};
    for (size_t i = 0; i < 2; ++i) {
        if (rows.empty() || rows[0].size() <= i || !rows[0][i]) continue;
        if (!toInt64(rows[0][i], &values[i])) return -1;
    }
    *maxKey = values[0];
    *minKey = values[1];
    return 0;
}
