#pragma once
// The XML project file: the whole project (stores of a Project, the
// project's share of the settings, the school-year values) in one document
// with the root `root`. SaveXml writes it atomically; LoadXml reads it into a
// Project the caller provides (normally a fresh one that is made current only
// when the load succeeded).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/project.h"
#include "model/settings.h"
#include "platform/xml.h"
#include "project/schoolyear.h"

constexpr const char* PRODUCT_NAME = "Vesk Timetable";
constexpr const char* PRODUCT_VERSION = "6.84";
constexpr int PRODUCT_BUILD = 2656;

// The project's share of the settings record (the `misc` element).
struct ProjectLevelSettings {
    uint32_t settingsFlags = DEFAULT_SETTINGS_FLAGS;
    uint32_t moreFlags = 0;
    int viewMode = 1;
    int defaultSeats = 30;
    int primaryFrom = 2, primaryTo = 9;
    int secondaryFrom = 0, secondaryTo = 13;
    int secondShiftTo = 21;  // not in the file; clamped to the day on loading
    int iterations = 2;
    int iterationsProf = 64;
    int iterationsGrp = 64;
    int maxGrpHrs = 10, maxTutHrs = 10;
    int maxGrpHrsWeek = 70, maxTutHrsWeek = 70;
    int maxGrpTrvls = 1, maxTutTrvls = 1;
    int locSelMode = 2;

    static ProjectLevelSettings from(const Settings& s);
    void applyTo(Settings& s) const;
    bool operator==(const ProjectLevelSettings&) const = default;
};

// Everything of a project file that lives outside the Project stores.
struct ProjectFileHeader {
    int build = 0;             // build number of the file (the creator's)
    bool basicMode = false;    // creator mode "basic"
    SchoolYearSettings schoolYear;
    ProjectLevelSettings misc;
    // The values now in force (settings record, school year, last build).
    static ProjectFileHeader current();
};

// Build number of the last loaded file.
int& FileBuildNumber();

// Progress of a save or a load for the progress panel (set by the window
// layer; a recovery save shows none). `section` names the section now
// written or read, `percent` the share of its records done.
struct ProjectFileProgress {
    std::function<void(const std::string& section)> section;
    std::function<void(int percent)> percent;
};
ProjectFileProgress& projectFileProgress();

// ---- saving ----

struct SaveReport {
    std::string error;        // the reason of a failure
    int skippedLessons = 0;   // lessons left out (each logged)
};

// Creates the child element `tag` of `parent` at `index` (-1 appends).
// When the XML layer cannot create it, logs "Error writing XML: ..." at
// WARNING, waits 0.5 s and tries once more, logging whether the second try
// worked. 0 with `element` set, or XML_NEW_ELEMENT_FAILED; a failure
// abandons the save that asked (no file is written).
constexpr int XML_NEW_ELEMENT_FAILED = -1;
int QMZ_CVIXMLNewElement(vt::xml::Element parent, int index, const char* tag, vt::xml::Element* element);

// Writes `project` with `header` to `path` (temporary file in the same folder,
// synced, parsed back, renamed over the old file). `beforeReplace` (may be
// empty) runs on the complete temporary file while the old one is still in
// place. Recovery copies (a path holding "RECOVER") are created 0600. A save
// that finds another save running: a recovery save returns -1 at once, other
// saves wait a bounded time. 0 on success, -1 with the reason otherwise; the
// old file is then untouched.
int SaveXml(const std::string& path, const Project& project, const ProjectFileHeader& header,
            SaveReport* report = nullptr, const std::function<bool(const std::string&)>& beforeReplace = {});
// The document SaveXml writes, as bytes (empty, with the reason in the
// report, when an element could not be created).
std::string ProjectToXmlBytes(const Project& project, const ProjectFileHeader& header, SaveReport* report = nullptr);

// ---- loading ----

// Which sections to read (a merge import reads only some).
struct LoadSections {
    bool header = true;  // creator, settings, room properties, execution types, misc, time slots, holidays
    bool cities = true, buildings = true, rooms = true, tutors = true, programs = true, branches = true,
         groups = true, reservations = true, courses = true, students = true, schedules = true;
};

struct LoadReport {
    std::string error;          // why the load failed (names the file)
    int errorLine = 0;          // where the file stopped parsing (from 1), 0 when it parsed
    int errorColumn = 0;
    bool repaired = false;      // the file was mended through xmltemp.xml
    int replacedChars = 0;      // characters CP1250 cannot hold, read as '?'
    int leftOut = 0;            // records left out because a store was full
    std::vector<std::string> leftOutSections;  // "students: 12", ...
};

// Reads the file into `project` (whose stores are expected empty) and, for the
// header sections, into `header` (start it from ProjectFileHeader::current(),
// so missing values keep theirs). 0 when loaded; -1 when the file does not
// exist; -2 when it stays unreadable after the repair.
int LoadXml(const std::string& path, Project& project, ProjectFileHeader& header,
            const LoadSections& sections = {}, LoadReport* report = nullptr);
// The same from bytes already in memory (no repair).
int LoadXmlBytes(std::string bytes, const std::string& name, Project& project, ProjectFileHeader& header,
                 const LoadSections& sections = {}, LoadReport* report = nullptr);

// The position checks every lesson read from a file passes (a load, a merge
// import): the faults of a lesson in a project whose day has `slots` time
// slots, 0 when it can stand. A lesson may end in the day's last slot.
constexpr int LESSON_OUTSIDE_DAY = 0x1;  // day not 0..6, or the slots leave the day
constexpr int LESSON_BAD_WEEKS = 0x2;    // weeks not 1..52 in order
int LessonPlacementFaults(const Schedule& lesson, int slots);

// The ids of an id-list text that name an entry of `list`, each once, in
// the text's order (a null text gives an empty list).
IntList propertyStringToIntList(const char* text, const PropertyList& list);
// Replaces `password` by the element's `password` attribute when it has one
// (1), else leaves it (0).
int ReadPassword(const vt::xml::Element& element, std::string& password);

// The blocks import's look at another project file: walks its lessons
// (`day`, `units_in_day`, `duration`, `room_id`) and looks each room up in
// `rooms`; changes nothing. The number of lessons whose room exists, or -1
// when the file cannot be read.
int importBlocks(const std::string& path, const std::vector<Room>& rooms);

// Repairs a lost '<' of a closing `res` tag directly followed by the next
// `res` ("/res><res" written as "/res><res" after a character other than '<').
std::string RepairResTags(const std::string& bytes);
