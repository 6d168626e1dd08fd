#pragma once
// Moodle export: the lessons of every course as calendar events of its
// Moodle course, and news messages posted into a course's news forum.
//
// The Moodle database is reached through its own connection (dbsettings.ini
// [moodle]: moodle_db_conn_str, moodle_prefix). Its texts are UTF-8; the
// model's CP1250 texts are converted at the connection. Every value goes to
// the database as a bound parameter; the only text spliced into statements
// is the table prefix, which must be a plain identifier.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/records.h"
#include "platform/db.h"

// ---- mdl.mapping: course code (or name) -> Moodle course short name ----

constexpr size_t MDL_MAPPING_LINE_LEN = 63;
constexpr size_t MDL_MAPPING_CODE_LEN = 100;
constexpr size_t MDL_SHORTNAME_LEN = 40;

struct MdlMapping {
    std::vector<std::pair<std::string, std::string>> entries;  // file order
};

// Reads "code;shortname" lines (each cut at 63 bytes; a line without ';' or
// with an empty part is skipped). A missing file gives an empty mapping.
MdlMapping ReadMdlMapping(const std::string& path);
// The mapping file of the data folder.
std::string MdlMappingPath();
// The short name listed for `key` (the first line naming it), else `key`.
std::string MdlMapName(const MdlMapping& mapping, const std::string& key);

// ---- events of one lesson ----

// "<course name> (<first two characters of the type>), <first branch name>",
// at most 255 characters.
std::string MdlEventName(const Course& course, const std::string& typeName);
// "<type name>, <the turn part's groups>".
std::string MdlEventDescription(const std::string& typeName, const TurnPart* turnPart);
// The start of the description of every event the export writes (an HTML
// comment: Moodle shows descriptions as HTML, so it is not seen). The next
// export deletes the events that carry it, and no others.
constexpr const char* MDL_EVENT_MARK = "<!-- Vesk Timetable -->";

// Reads a time-slot label "H:M"; false when it is none.
bool ParseMdlTimeLabel(const char* label, int* hour, int* minute);

struct MdlEventTime {
    int week = 0;
    int64_t start = 0;     // Unix time of the lesson's start in that week
    int64_t duration = 0;  // seconds
};
// One entry per week of the lesson whose flag is 'N' or 'F'. A start or end
// label that cannot be read logs "Error parsing time string '%s'" and skips
// the week.
std::vector<MdlEventTime> MdlLessonTimes(const Schedule& lesson);

// ---- the Moodle database ----

// Results of the one-row lookups.
constexpr int MDL_FOUND = 0;
constexpr int MDL_NOT_FOUND = 254;
constexpr int MDL_QUERY_ERROR = 255;  // more than one row, or a failed query

// The Moodle connection (open between MdlConnect and MdlDisconnect).
vt::db::Connection& MdlConnection();
// The text of the last failure of a Moodle action, for the screen.
const std::string& MdlLastError();
// The mapping read by the last MdlConnect.
const MdlMapping& MdlCurrentMapping();

// Reads dbsettings.ini and mdl.mapping, checks the table prefix (a plain
// identifier, else refused with a message) and opens moodle_db_conn_str with
// UTF-8 texts. 0, or -1 with "Error connecting to moodle database!" in the
// event log.
int MdlConnect();
int MdlDisconnect();
// "<prefix>_<name>" of the prefix checked by MdlConnect.
std::string MdlTable(const char* name);

int queryForMdlCourseId(const std::string& shortname, int64_t* id);
int queryForMdlForumId(int64_t courseId, int64_t* id);
// "<firstname> <lastname>", at most 200 characters.
int queryForMdlUserName(int64_t userId, std::string& name);

// Pairs a course with its Moodle course: its code mapped through
// mdl.mapping, then (byName) its name the same way, then a prompt for the
// short name. A typed short name becomes the course's code (the project is
// marked changed) and is looked up again. MDL_FOUND, or the failed lookup's
// result when the user cancelled; a lookup the database failed ends the
// pairing with MDL_QUERY_ERROR and no prompt.
int getMdlCourseIdHelper(Course* course, int64_t* id, bool byName);
int getMdlCourseId(Course* course, int64_t* id);

// The question the pairing asks (installed by the window layer).
struct MdlPairingHooks {
    // The short name of a course that could not be paired: `message` says
    // which; `shortName` comes preset, at most `maxLength` bytes are kept.
    // False when the user cancelled. Without it no course is asked about.
    std::function<bool(const std::string& message, std::string& shortName, int maxLength)> askShortName;
};
MdlPairingHooks& mdlPairingHooks();

// Deletes the events of earlier exports: those whose description starts
// with MDL_EVENT_MARK. While the calendar holds no marked event, the events
// of exports made before the mark are deleted as well: those whose
// description starts with the name of an execution type and that have no
// user, repeat id 1 and no instance, as the export wrote them. 0 or -1.
int DeleteQmzDataFromMoodeDB();

// Rows of <prefix>_event, sent as multi-row inserts of bound parameters
// every commit_step rows.
class MdlEventBatch {
public:
    MdlEventBatch(vt::db::Connection& connection, int commitStep);
    // 0, or -1 when a flush forced by the commit step failed.
    int add(const std::string& name, const std::string& description, int64_t courseId, int64_t start,
            int64_t duration, int64_t modified);
    // Sends the pending rows: 0, or -1 when the statement failed.
    int flush();
    int rowsSent() const { return sent_; }
    bool failed() const { return failed_; }

private:
    vt::db::Connection& connection_;
    size_t step_;
    size_t pending_ = 0;
    vt::db::Params params_;
    int sent_ = 0;
    bool failed_ = false;
};

// The events of the course's lessons. A lesson without an execution type
// name is left out (logged): its events could not be replaced later.
// 0 or -1 (a failed flush).
int MdlExportCourseSchedules(const Course& course, int64_t mdlCourseId, MdlEventBatch& batch);
// Empty when the Moodle connection can take every text the export of the
// course sends (the short names its pairing looks up, the names and
// descriptions of its lessons' events); else what cannot be sent and why.
std::string MdlCourseTextProblem(const Course& course, const std::vector<const Schedule*>& lessons);

struct MdlExportHooks {
    // Before each course: its number (from 1) and the count.
    std::function<void(int done, int count)> progress;
    // Asked after every [Advanced] MoodleRetries-th course that could not be
    // paired: true stops the export (what was written stays). Without it the
    // export goes on.
    std::function<bool()> stopExport;
};
// The whole export. Courses whose texts the database cannot take are left
// out (logged and named in MdlLastError) before the earlier events are
// deleted; the others are written. 0 when every event was written (also
// after the user stopped it), -1 when connecting, deleting or writing
// failed, a course was left out, or the database failed to look up a course
// (that course is skipped).
int MdlExportSchedules(const MdlExportHooks& hooks = {});

// Posts one news message (subject, body) as the Moodle user into the news
// forum of the course's Moodle course, in one transaction: the discussion,
// its post and the discussion's first post, with the ids the database
// assigns (read back per database: RETURNING on PostgreSQL, OUTPUT on SQL
// Server, the last insert id on SQLite, MySQL and MariaDB). 0, the lookup's
// MDL_NOT_FOUND / MDL_QUERY_ERROR, or -1 when writing failed.
int MdlPublishMessage(Course* course, const std::string& subject, const std::string& body, int64_t userId);

// ---- helpers of the PowerCampus export ----

// Reads mdl.mapping of the data folder into the mapping that pairing and
// the PowerCampus export use. 0, or -1 when there is no such file.
int LoadCourseMapping();

// A table name of dbsettings.ini that may go into statement text: plain
// identifier parts joined by '.' ("CALENDAR", "dbo.CALENDAR").
bool IsPlainTableName(const std::string& name);

// Mark of the rows the program writes into the PowerCampus calendar tables.
constexpr const char* PC_NOTES_MARK = "VeskT";

// Empty the configured students or lecturers table ("truncate table",
// issued twice). 0 or -1 (also for a table name that is not plain).
int DeleteQmzStudentDataFromPCDB(vt::db::Connection& connection);
int DeleteQmzTeacherDataFromPCDB(vt::db::Connection& connection);
// Deletes the marked rows of the calendar detail table, then of the
// calendar table. 0 or -1.
int DeleteQmzDataFromPCDB(vt::db::Connection& connection);
// Largest and smallest event_key of the marked calendar rows (0 and 0 when
// there are none). 0 or -1.
int GetMaxAndMinEventKeyFromPCDB(vt::db::Connection& connection, int64_t* maxKey, int64_t* minKey);
