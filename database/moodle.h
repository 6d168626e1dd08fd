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

namespace vt::db {
class Connection;
}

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
