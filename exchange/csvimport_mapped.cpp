// Column-mapped imports of courses, groups and students. A map file in the
// data folder says which column holds what; the course import records which
// course types each program received (qmz.tempdata), and the group and
// student imports place groups only into turn parts of those types.
#include <algorithm>
#include <cctype>
#include <map>

#include "exchange/csvimport.h"
#include "exchange/csvimport_mapped.h"
#include "exchange/importutil.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/log.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/room.h"
#include "model/tutor.h"
#include "model/trim.h"
#include "model/textforms.h"
#include "platform/sys.h"
#include "platform/text.h"

using namespace csvimp;

namespace {

// Columns of the course map, in map-line order (lines 5 to 21).
enum CourseColumn {
    CC_PROGRAM, CC_YEAR, CC_FIRST_WEEK, CC_LAST_WEEK, CC_DAY, CC_COURSE, CC_TYPE,
    CC_SURNAME1, CC_NAME1, CC_SURNAME2, CC_NAME2, CC_SURNAME3, CC_NAME3,
    CC_DURATION, CC_ROOM, CC_STUDENTS, CC_NO_PAUSES, CC_COUNT
};
// Columns of the group map (lines 5 to 10).
enum GroupColumn { GC_NAME, GC_SIZE, GC_PROGRAM, GC_YEAR, GC_COURSE, GC_COURSE_ALT, GC_COUNT };
// Columns of the student map (lines 6 to 12).
enum StudentColumn { SC_NOTE1, SC_NOTE2, SC_KEY, SC_PROGRAM, SC_YEAR, SC_COURSE, SC_COURSE_ALT, SC_COUNT };

constexpr size_t FIELD_LIMIT = 256;

// Prefers the map in the data folder over the shipped one. When neither is found the data folder
// path is returned all the same, so that the "cannot open" message of readImportMap names the
// place where a map is looked for first.
std::string mapPath(const char* name)
{
    const std::string data = vt::sys::dataPath(name);
    if (vt::sys::fileExists(data)) return data;
    const std::string shipped = vt::sys::findShippedFile(name);
    return shipped.empty() ? data : shipped;
}

// The fields of one data line by map column.
struct MappedLine {
    std::vector<std::string> fields;
    int failedColumn = 0;  // 1-based column that could not be read, 0 when all were
    // Text from CsvFields for the message; it is filled together with failedColumn only.
    std::string reason;
    const std::string& at(const ImportMap& map, int which) const
    {
        // The result is a reference, so an unmapped column needs a string that outlives the call.
        // The static empty one serves for columns set to 0 in the map (stored as -1) and for cells
        // beyond those read.
        static const std::string none;
        const int c = map.columns[static_cast<size_t>(which)];
        return c >= 0 && c < static_cast<int>(fields.size()) ? fields[static_cast<size_t>(c)] : none;
    }
};

MappedLine readMappedLine(const ImportMap& map, const std::string& line)
{
    // Reads exactly map.columnCount cells. A line with fewer cells fails with the 1-based number
    // of the first one that could not be read, and cells after columnCount are not looked at.
    // Callers must test failedColumn before using at(), since after a failure the fields hold just
    // the cells before it.
    MappedLine m;
    CsvFields f(line, map.delimiter);
    for (int i = 0; i < map.columnCount; ++i) {
        std::string t;
        if (!f.next(&t, FIELD_LIMIT)) {
            m.failedColumn = i + 1;
            m.reason = f.reason();
            qmzLog(LOG_MAJOR, "Error importing line: column %d", i + 1);
            return m;
        }
        m.fields.push_back(std::move(t));
    }
    return m;
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // Compares byte by byte. The casts to unsigned char are needed because std::tolower is
    // undefined for negative char values, which bytes above 127 have where char is signed.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The course-type record of qmz.tempdata.
using TempData = ImportTempData;

bool typeListedFor(const TempData& data, int programId, int type)
{
    // The first record of the program decides. A program without a record gives false, so its
    // groups are placed in no turn part at all. This is why the courses have to be imported before
    // the groups and students.
    for (const auto& [program, types] : data)
        if (program == programId) return std::find(types.begin(), types.end(), type) != types.end();
    return false;
}

int groupCount(const TurnPart* tp) { return tp->groups.count(); }

bool groupInCoursePart(const CoursePart* cp, int groupId)
{
    // Looks through every turn, not just the one about to be filled: a group sits in at most one
    // turn part of a course part as far as these imports place it, and reading the same line twice
    // does not place it twice.
    for (const Turn* t : cp->turns)
        for (const TurnPart* tp : t->turnParts)
            if (IntListContains(&tp->groups, groupId)) return true;
    return false;
}

// The turn part with the fewest groups over all turns (first on a tie).
TurnPart* fewestGroups(CoursePart* cp)
{
    // Stays null when the course part has no turn parts, which callers must check. The strict
    // comparison keeps the earlier turn part on a tie, so with counts 3, 2, 2 the second one is
    // chosen.
    TurnPart* best = nullptr;
    for (Turn* t : cp->turns)
        for (TurnPart* tp : t->turnParts)
            if (!best || groupCount(tp) < groupCount(best)) best = tp;
    return best;
}

// Steps shared by the group and student lines: year, skip list, program
// and course through the dictionaries, the branch. 0 to go on with `out`
// filled, 1 to skip the line (with `why`), -1 to stop.
struct Placement {
    // 1 to 9 once placeLine has returned 0. After any other result the struct may be filled only
    // in part and must not be used.
    int year = 0;
    Program* program = nullptr;
    Course* course = nullptr;
    Branch* branch = nullptr;
    // The trimmed program text before the dictionary is applied. The student import compares it
    // with the program inside a course type name, so it is kept beside the translated program.
    std::string programAsRead;
};

int placeLine(const ImportMap& map, const std::string& yearText, const std::string& programText,
              std::string courseName, std::string altName, Placement* out, std::string* why)
{
    // The year is checked ahead of the skip list, so an unreadable or negative year, or one above
    // 9, stops the import even on a line whose course would be skipped. Year 0 skips just the
    // line.
    auto year = toIntOr(yearText, 0);
    if (!year || *year < 0) {
        *why = "the year '" + yearText + "' is no number";
        return -1;
    }
    if (*year == 0) {
        *why = "year 0";
        return 1;
    }
    if (*year > 9) {
        qmzLog(LOG_MAJOR, "Error importing line: cannot parse student year - bigger than 9: error");
        *why = "the year " + std::to_string(*year) + " is bigger than 9";
        return -1;
    }
    out->year = *year;
    RemoveSurroundingWhiteSpace(courseName);
    RemoveSurroundingWhiteSpace(altName);
    // The name is searched for with its quotes, so a list holding "Algebra 2" does not skip the
    // course Algebra. The test comes before the course dictionary is applied, which means the skip
    // list must hold the names as they stand in the data file.
    for (const std::string* n : {&courseName, &altName})
        if (!n->empty() && map.skipList.find("\"" + *n + "\"") != std::string::npos) {
            qmzLog(LOG_INFO, "Skipping importing line with course name %s/%s", courseName.c_str(), altName.c_str());
            *why = "the course " + *n + " is in the skip list";
            return 1;
        }
    out->programAsRead = TrimmedCopy(programText);
    // The dictionary maps the name in the data file to the name in the project; a name without an
    // entry passes through unchanged. An unknown program skips the line, and none is created here,
    // unlike in the course import.
    const std::string programName = map.translateProgram(out->programAsRead);
    out->program = findProgramByName(programName, P().programArray);
    if (!out->program) {
        qmzLog(LOG_INFO, "Skipping importing line - program does not exists: %s", programName.c_str());
        *why = "there is no program '" + programName + "'";
        return 1;
    }
    const std::string name1 = map.translateCourse(courseName), name2 = map.translateCourse(altName);
    // Both names are tried on each course in turn, so the first course in courseMap order that
    // fits either name wins, even if a later one fits the main name. The empty checks keep a
    // missing name from matching a course with a blank name.
    for (Course* c : P().courseMap) {
        const std::string n = TrimmedCopy(c->name);
        if ((!name1.empty() && n == name1) || (!name2.empty() && n == name2)) {
            out->course = c;
            break;
        }
    }
    if (!out->course) {
        qmzLog(LOG_MAJOR, "Error importing line: cannot find course with name %s or name %s", name1.c_str(),
               name2.c_str());
        *why = "there is no course '" + name1 + "' or '" + name2 + "'";
        return 1;
    }
    // A course without any branch stops the import, while a course that merely lacks the branch of
    // this program and year skips the line further down.
    if (IntListIsEmpty(&out->course->branches)) {
        qmzLog(LOG_MAJOR, "Error importing line: cannot find any branches defined for course %s/%s", name1.c_str(),
               name2.c_str());
        *why = "the course " + out->course->name + " has no branches";
        return -1;
    }
    // Only branches already attached to the course are considered, and both program and year must
    // agree. The null check covers ids for which getBranchById finds nothing.
    for (int id : out->course->branches) {
        Branch* b = getBranchById(id);
        if (b && b->program_id == out->program->id && b->year == out->year) {
            out->branch = b;
            break;
        }
    }
    if (!out->branch) {
        qmzLog(LOG_MAJOR,
               "Error importing line: cannot find branches with correct program (%s) and year (%d) for course %s/%s",
               programName.c_str(), out->year, name1.c_str(), name2.c_str());
        *why = "the course " + out->course->name + " has no branch of " + programName + " in year " +
               std::to_string(out->year);
        return 1;
    }
    return 0;
}

// The group of a line, moved into the branch or created there.
Group* provideGroup(const std::string& name, int branchId)
{
    // A known group is moved: its branch becomes that of the current line, so with several lines
    // for one group the last one decides. Its size and note are left to the caller, who alone
    // knows whether the group is new.
    Group* g = GetGroupByName(&P().groupMap, name);
    if (g) {
        g->branch_id = branchId;
        return g;
    }
    return InsertGroup(&P().groupMap, NewGroup(GetNextGroupId(&P().groupMap), CutText(name, GROUP_NAME_LEN), branchId));
}

// Shared frame: map, (temp data), lines; the processor's result 0 goes on,
// 1 skips the line, -1 stops.
template <class Fn>
ImportReport mappedLoop(const std::string& path, const ImportMap& map, Fn process)
{
    ImportReport report;
    std::string error;
    auto lines = readTextLines(path, &error);
    if (!lines) {
        report.stop(0, error);
        return report;
    }
    int number = 0;
    for (const std::string& line : *lines) {
        // Counted before the tests below, so the header, empty lines and comment lines are
        // included and the number in a message matches the position in the list of lines read.
        ++number;
        if (number == 1 || line.empty()) continue;
        if (startsWith(TrimmedCopy(line), "//")) continue;
        std::string why;
        const int r = process(line, &why, report);
        // Only lines with result 0 count as read. Skipped lines are reported with their text and
        // reason, while header, empty and comment lines appear in neither.
        if (r == 0) {
            ++report.read;
        } else if (r > 0) {
            report.skip(number, line, why);
        } else {
            qmzLog(LOG_MAJOR, "Error parsing line #%d (also check if delimiter character is right one - , or ;)",
                   number);
            report.stop(number, why.empty() ? "the line cannot be read" : why);
            return report;
        }
    }
    qmzLog(LOG_INFO, "Import sucessfully finished.");
    return report;
}

// The one place that names the file which csvImportCourses2 writes and prepareGroupImport reads;
// both sides must go through it to meet.
std::string tempDataPath() { return vt::sys::dataPath("qmz.tempdata"); }

}  // namespace

// ---- map files ------------------------------------------------------------------

std::string ImportMap::translate(const std::vector<std::pair<std::string, std::string>>& dict, const std::string& name)
{
    // The comparison is exact, including case and inner spaces, and the first matching entry wins
    // if a name is listed twice. The replacement is not translated again, so entries do not chain.
    for (const auto& [from, to] : dict)
        if (from == name) return to;
    return name;
}

std::optional<ImportMap> readImportMap(const std::string& path, ImportMapKind kind, std::string* error)
{
    auto lines = readTextLines(path);
    if (!lines) {
        qmzLog(LOG_MAJOR, "Cannot open ini file %s for import", path.c_str());
        if (error) *error = "cannot open the column map '" + vt::text::pathToText(path) + "'";
        return std::nullopt;
    }
    const std::vector<std::string>& l = *lines;
    auto bad = [&](size_t lineNo, const std::string& what) {
        if (error) *error = "column map '" + vt::text::pathToText(path) + "', line " + std::to_string(lineNo) + ": " + what;
        qmzLog(LOG_MAJOR, "Column map %s: line %d: %s", path.c_str(), static_cast<int>(lineNo), what.c_str());
        return std::nullopt;
    };
    // Takes 1-based line numbers, as used in the messages. A line past the end reads as empty
    // text, so a file that is too short goes through the same checks as one with blank lines.
    auto lineAt = [&](size_t n) -> std::string { return n <= l.size() ? l[n - 1] : std::string(); };
    ImportMap map;
    map.kind = kind;
    auto count = toInt(lineAt(2));
    if (!count || *count < 1 || *count > 1024) return bad(2, "the number of columns is not 1 to 1024");
    map.columnCount = *count;
    const std::string delimiter = lineAt(3);
    if (delimiter.empty()) return bad(3, "the delimiter is missing");
    // Only the first character of the line counts; whatever follows it is ignored.
    map.delimiter = delimiter[0];
    map.emptyMarker = getNextCSVRecordMisc(lineAt(4), ';');

    size_t first = 5, columns = CC_COUNT;
    if (kind == ImportMapKind::Groups) columns = GC_COUNT;
    if (kind == ImportMapKind::Students) {
        auto tolerance = toInt(lineAt(5));
        if (!tolerance || *tolerance < 0) return bad(5, "the tolerance percent is no number");
        map.tolerancePercent = *tolerance;
        first = 6;
        columns = SC_COUNT;
    }
    for (size_t i = 0; i < columns; ++i) {
        const size_t n = first + i;
        // The map counts columns from 1 and uses 0 for a column the data file does not have.
        // Stored values are one lower: 3 becomes index 2, and 0 becomes -1, which MappedLine::at
        // answers with an empty string.
        auto c = toIntOr(lineAt(n), 0);
        if (!c || *c < 0 || *c > map.columnCount)
            return bad(n, "the column is not 0 to " + std::to_string(map.columnCount));
        map.columns.push_back(*c - 1);
    }
    // Course maps have neither skip list nor dictionaries; lines after the last column number are
    // ignored.
    if (kind == ImportMapKind::Courses) return map;

    // The line right after the column numbers: 5 + 6 = 11 for groups and 6 + 7 = 13 for students.
    const size_t skipLine = first + columns;
    map.skipList = lineAt(skipLine);
    if (map.skipList.size() > DICTIONARY_LIMIT) {
        qmzLog(LOG_WARNING, "Column map %s: the skip list is cut at %d characters", path.c_str(),
               static_cast<int>(DICTIONARY_LIMIT));
        map.notes.push_back("the skip list of the column map is cut at " + std::to_string(DICTIONARY_LIMIT) +
                            " characters");
        map.skipList.resize(DICTIONARY_LIMIT);
    }
    bool courses = false;
    // Characters used by the program dictionary [0] and the course dictionary [1]. Each has its
    // own DICTIONARY_LIMIT, so a full program dictionary does not keep course entries out.
    size_t used[2] = {0, 0};
    // Starts two lines after the skip list, so the line between them (12 for groups, 14 for
    // students) is not read. Entries belong to the program dictionary until the "Courses
    // dictionary:" heading is met.
    for (size_t n = skipLine + 2; n <= l.size(); ++n) {
        const std::string& text = l[n - 1];
        if (!courses && text.find("Courses dictionary:") != std::string::npos) {
            courses = true;
            continue;
        }
        if (text.size() < 3 || startsWith(text, "//")) continue;
        size_t& size = used[courses ? 1 : 0];
        // A line that does not fit is left out whole, and the loop goes on because a later,
        // shorter line may still fit. With 10 characters left, a line of 12 is dropped and a
        // following one of 8 is taken.
        if (size + text.size() > DICTIONARY_LIMIT) {
            qmzLog(LOG_WARNING, "Column map %s: dictionary full, line %d left out", path.c_str(), static_cast<int>(n));
            map.notes.push_back("the dictionary of the column map is full; line " + std::to_string(n) + " is left out");
            continue;
        }
        // The full line length is counted, quotes and separators included, and also for lines that
        // turn out below to hold no entry.
        size += text.size();
        // A source name, (a comma for courses,) then the replacement in quotes.
        const size_t q1 = text.find('"');
        // A failed first search is carried over as npos, so the single test below rejects lines
        // with no quote as well as lines with only one.
        const size_t q2 = q1 == std::string::npos ? q1 : text.find('"', q1 + 1);
        if (q2 == std::string::npos) continue;
        std::string from = text.substr(0, q1);
        if (courses) {
            // For courses the source name ends at the first comma before the quote: Algebra,
            // "Linear Algebra" gives Algebra. Lines without that comma are ignored.
            const size_t comma = from.find(',');
            if (comma == std::string::npos) continue;
            from.resize(comma);
        } else {
            // For programs only separators and spaces at the end are removed, so a comma inside
            // the name stays: A,B ; "X" gives the source name A,B.
            while (!from.empty() && (from.back() == ',' || from.back() == ';' || std::isspace(static_cast<unsigned char>(from.back()))))
                from.pop_back();
        }
        RemoveSurroundingWhiteSpace(from);
        // An empty source name would match lines whose program or course cell is empty, so such an
        // entry is dropped. An empty replacement between the quotes is accepted.
        if (from.empty()) continue;
        (courses ? map.courseDictionary : map.programDictionary)
            .emplace_back(from, text.substr(q1 + 1, q2 - q1 - 1));
    }
    return map;
}

// ---- qmz.tempdata -----------------------------------------------------------------

std::optional<TempData> readImportTempData(const std::string& path)
{
    auto lines = readTextLines(path);
    if (!lines || lines->empty()) return std::nullopt;
    auto n = toInt((*lines)[0]);
    if (!n || *n < 0) return std::nullopt;
    TempData data;
    // Stops at the count or at the end of the file, whichever comes first, so a file cut short
    // still yields the records it has. Records without a readable id and types that are no numbers
    // are passed over one by one.
    for (int i = 1; i <= *n && i < static_cast<int>(lines->size()); ++i) {
        auto parts = TokenizeString((*lines)[static_cast<size_t>(i)], ';');
        if (parts.empty()) continue;
        auto id = toInt(parts[0]);
        if (!id) continue;
        std::vector<int> types;
        for (size_t k = 1; k < parts.size(); ++k)
            if (auto t = toInt(parts[k])) types.push_back(*t);
        data.emplace_back(*id, std::move(types));
    }
    return data;
}

bool writeImportTempData(const std::string& path, const TempData& data)
{
    // Must keep the form readImportTempData expects: the count first, then one record a line, with
    // no ';' after the last type.
    std::string text = std::to_string(data.size()) + "\n";
    for (const auto& [program, types] : data) {
        text += std::to_string(program) + ";";
        for (size_t i = 0; i < types.size(); ++i) {
            if (i) text += ";";
            text += std::to_string(types[i]);
        }
        text += "\n";
    }
    return vt::sys::writeFileAtomic(path, text);
}

// ---- courses ------------------------------------------------------------------------

namespace {

// Reads one course line and finds or creates what it names, from program and branch down to course
// part, turn and turn part. Returns 0 when done, 1 to skip and -1 to stop with the reason in
// `why`. The types met are collected in `record`, which the caller writes once after the last
// line.
int processCourseLine(const ImportMap& map, const std::string& line, TempData& record, ImportReport& report,
                      std::string* why)
{
    const MappedLine m = readMappedLine(map, line);
    if (m.failedColumn) {
        *why = "column " + std::to_string(m.failedColumn) + ": " + m.reason;
        return -1;
    }
    auto col = [&](CourseColumn c) { return TrimmedCopy(m.at(map, c)); };
    if (startsWith(col(CC_PROGRAM), "//")) return 1;

    const std::string programName = col(CC_PROGRAM);
    // The comma operator sets the reason first and then yields -1 as the return value; the same
    // form is used for the checks that follow.
    if (programName.empty()) return *why = "the program name is empty", -1;
    auto year = toInt(col(CC_YEAR));
    if (!year || *year < 1 || *year > 9) {
        qmzLog(LOG_MAJOR, "Year %d not valid! [should be between 1 and %d]", year.value_or(0), 9);
        return *why = "the year '" + col(CC_YEAR) + "' is not 1 to 9", -1;
    }
    Program* program = getProgramByName(programName, P().programArray);
    if (!program) return *why = "the program store is full (256 programs)", -1;
    const int programId = program->id;
    // Only ever raised, so the program ends up with the highest year among its lines whatever
    // their order.
    if (program->years < *year) program->years = *year;
    Branch* branch = provideBranchByNameAndProgramId(program->name, programId, *year, P().branchArray);
    if (!branch) return *why = "the branch store is full (2048 branches)", -1;

    auto first = toInt(col(CC_FIRST_WEEK));
    auto last = toInt(col(CC_LAST_WEEK));
    if (!first || *first < 1 || *first > 52) {
        qmzLog(LOG_MAJOR, "First Week %d not valid! [should be between 1 and %d]", first.value_or(0), 52);
        return *why = "the first week '" + col(CC_FIRST_WEEK) + "' is not 1 to 52", -1;
    }
    if (!last || *last < 1 || *last > 52) {
        qmzLog(LOG_MAJOR, "Second Week %d not valid! [should be between 1 and %d]", last.value_or(0), 52);
        return *why = "the last week '" + col(CC_LAST_WEEK) + "' is not 1 to 52", -1;
    }
    if (*last < *first) return *why = "the last week is before the first week", -1;

    // Day 0 means that no day is given, and -1 that no start slot is set. The cell is either a day
    // alone or day:time, split at the first colon, so 3:08:00 gives day 3 and the label 08:00.
    int day = 0, startSlot = -1;
    const std::string dayText = col(CC_DAY);
    if (!dayText.empty()) {
        const size_t colon = dayText.find(':');
        auto d = toInt(dayText.substr(0, colon));
        if (!d || *d < 1 || *d > 7) return *why = "the day '" + dayText + "' is not 1 to 7", -1;
        day = *d;
        if (colon != std::string::npos) {
            const std::string label = TrimmedCopy(dayText.substr(colon + 1));
            // The label must equal a start time of the project exactly, so 8:00 does not find
            // 08:00. A label that is not found is no error; the slot just stays -1.
            for (int i = 0; i < P().timeList.count; ++i) {
                const char* s = GetStartTime(i);
                if (s && label == s) {
                    startSlot = i;
                    break;
                }
            }
        }
    }

    const std::string courseName = col(CC_COURSE);
    if (courseName.empty()) {
        qmzLog(LOG_MAJOR, "Course name is empty!");
        return *why = "the course name is empty", -1;
    }
    const std::string typeName = col(CC_TYPE);
    if (typeName.empty()) {
        qmzLog(LOG_MAJOR, "Execution type is empty!");
        return *why = "the execution type is empty", -1;
    }
    Course* course = getCourseByName(courseName, branch->id, "");
    int type = GetExecTypeId(typeName);
    if (type < 0) {
        // An unknown type gets the highest id in use plus one. The number of items would not do,
        // since ids may have gaps: with 1, 2 and 7 the new type becomes 8, where a count would
        // give 4. In an empty list the first id is 1.
        int largest = 0;
        for (const Property& p : P().executionTypeList.items) largest = std::max(largest, p.id);
        InsertProperty(&P().executionTypeList, largest + 1, "", typeName, "", "");
        type = largest + 1;
    }

    // Keeps one record per program, which typeListedFor relies on as it looks no further than the
    // first. The iterator is taken anew after emplace_back, because growing the vector may
    // invalidate the old one.
    auto entry = std::find_if(record.begin(), record.end(), [&](const auto& e) { return e.first == programId; });
    if (entry == record.end()) {
        record.emplace_back(programId, std::vector<int>{});
        entry = record.end() - 1;
    }
    if (std::find(entry->second.begin(), entry->second.end(), type) == entry->second.end()) {
        // The line itself is still imported when the list is full. Only the later group and
        // student imports are affected, as they place no groups into a type missing from the
        // record.
        if (entry->second.size() >= COURSE_TYPES_PER_PROGRAM) {
            qmzLog(LOG_WARNING, "Course types of program %d are full (%d), type %d not recorded", programId,
                   static_cast<int>(COURSE_TYPES_PER_PROGRAM), type);
            report.notes.push_back("program " + program->name + " has more than " +
                                   std::to_string(COURSE_TYPES_PER_PROGRAM) + " course types; " + typeName +
                                   " is not recorded for the group and student imports");
        } else {
            entry->second.push_back(type);
        }
    }

    CoursePart* part = getCoursePartByType(course, type, -1);
    IntList tutors;
    const CourseColumn names[3][2] = {{CC_SURNAME1, CC_NAME1}, {CC_SURNAME2, CC_NAME2}, {CC_SURNAME3, CC_NAME3}};
    for (const auto& pair : names) {
        // A tutor counts only with a surname; a first name alone is ignored. With no tutor at all
        // the list stays empty, and getTurnDataByTutors then picks the turn of this course part
        // that has no tutors either.
        const std::string surname = col(pair[0]);
        if (surname.empty()) continue;
        Tutor* t = getTutorByName(col(pair[1]), surname, nullptr);
        if (!t) return *why = "the tutor store is full (4096 tutors)", -1;
        AddToIntListIN(&tutors, t->id);
    }
    Turn* turn = getTurnDataByTutors(part, tutors);
    turn->fromWeek = *first;
    turn->toWeek = *last;
    turn->no_pauses = toIntOr(col(CC_NO_PAUSES), 0).value_or(0) != 0 ? 1 : 0;
    turn->start_hour = startSlot;
    // The day bits are cleared before one is set, so a turn found from an earlier line does not
    // keep its former day. The file counts days from 1 and TurnDayBit from 0: day 3 sets
    // TurnDayBit(2). Without a day all days are allowed, and the other flags are left as they are.
    turn->flags = (turn->flags & ~TURN_ALL_DAYS) | (day ? TurnDayBit(day - 1) : TURN_ALL_DAYS);

    std::string hours = col(CC_DURATION);
    if (!hours.empty()) {
        bool fits = true;
        // A colon marks the extended form, which is parsed straight into the turn's durations,
        // with 0 meaning success. The plain form must parse to more than 0 hours and is then
        // entered for the weeks of this line.
        if (hours.find(':') != std::string::npos) {
            fits = parseExtendedDurationString(&turn->durations, hours, *first, *last) == 0;
        } else {
            // Parsed on a copy, since parseDurationString gets a pointer to it: `hours` keeps the
            // text as read for the error message, and the duration is entered from the copy.
            std::string h = hours;
            fits = parseDurationString(&h) > 0.0f;
            // Hours that cannot be entered for these weeks only leave a note and the line goes on,
            // whereas hours that cannot be parsed stop the import.
            if (fits && insertDurationForPeriod(&turn->durations, *first, *last, h) != 0)
                report.notes.push_back("the hours of " + courseName + " (" + typeName + ") for weeks " +
                                       std::to_string(*first) + "-" + std::to_string(*last) +
                                       " overlap hours already read and are left out");
        }
        if (!fits) {
            qmzLog(LOG_MAJOR, "Hours per week attribute not valid! [got %s]", hours.c_str());
            return *why = "the hours '" + hours + "' are not valid", -1;
        }
    }
    const std::string roomName = col(CC_ROOM);
    if (!roomName.empty()) {
        Room* room = findRoomByName(roomName);
        // An unknown room is created on first use, with its name cut to ROOM_NAME_LEN. An empty
        // cell leaves the turn's room as it was.
        if (!room) {
            room = addRoom(P().roomArray);
            if (!room) return *why = "the room store is full (256 rooms)", -1;
            room->name = CutText(roomName, ROOM_NAME_LEN);
        }
        turn->room_id = room->id;
    }
    // Only a turn without turn parts gets one, so a further line for the same course part and
    // tutors neither adds a second nor changes the number of students. A negative or unreadable
    // number counts as 0.
    if (turn->turnParts.count() == 0) {
        TurnPart* tp = addTurnPart(turn);
        tp->actual_students = std::max(0, toIntOr(col(CC_STUDENTS), 0).value_or(0));
        tp->use_cust_stud_num = 1;
    }
    return 0;
}

}  // namespace

Turn* getTurnDataByTutors(CoursePart* coursePart, const IntList& tutors)
{
    // Compares the tutors as sets: with equal counts, it is enough that each wanted id is found,
    // in any order. Tutors 4 and 9 match a turn with 9 and 4, but not one with 4 alone. Without a
    // match a new turn is added that gets its own copy of the list.
    for (Turn* t : coursePart->turns) {
        if (t->tutors.count() != tutors.count()) continue;
        bool same = true;
        for (int id : tutors)
            if (!IntListContains(&t->tutors, id)) same = false;
        if (same) return t;
    }
    Turn* t = addTurn(coursePart);
    CopyIntList(&t->tutors, &tutors);
    return t;
}

// Loads the course map, runs processCourseLine on each line and then writes the collected course
// types to qmz.tempdata, where the group and student imports look them up. It therefore has to run
// before those two.
ImportReport csvImportCourses2(const std::string& path)
{
    std::string error;
    auto map = readImportMap(mapPath(COURSE_MAP_FILE), ImportMapKind::Courses, &error);
    if (!map) {
        ImportReport r;
        r.stop(0, error);
        return r;
    }
    setCsvEmptyMarker(map->emptyMarker);
    TempData record;
    ImportReport report = mappedLoop(path, *map, [&](const std::string& line, std::string* why, ImportReport& r) {
        return processCourseLine(*map, line, record, r, why);
    });
    report.notes.insert(report.notes.begin(), map->notes.begin(), map->notes.end());
    // Written even after the import stopped part way, so the types of the lines already taken in
    // are known. If no line got as far as recording a type, the file of an earlier import stays
    // untouched.
    if (!record.empty() && !writeImportTempData(tempDataPath(), record)) {
        qmzLog(LOG_MAJOR, "Cannot open temporary file %s for writing", tempDataPath().c_str());
        // A report that has already stopped keeps its first reason; the write failure is then only
        // logged.
        if (report.ok()) report.stop(0, "cannot write '" + tempDataPath() + "'");
    }
    return report;
}

// ---- groups and students --------------------------------------------------------

namespace {

// Map and qmz.tempdata of the group and student imports; false with the report stopped.
bool prepareGroupImport(ImportMapKind kind, std::optional<ImportMap>* map, TempData* data, ImportReport* report)
{
    std::string error;
    *map = readImportMap(mapPath(kind == ImportMapKind::Groups ? GROUP_MAP_FILE : STUDENT_MAP_FILE), kind, &error);
    if (!*map) {
        report->stop(0, error);
        return false;
    }
    setCsvEmptyMarker((*map)->emptyMarker);
    // mappedLoop returns a report of its own, so the notes of the map are parked in this one and
    // the callers put them in front of the final notes.
    report->notes = (*map)->notes;
    // Without the record of course types no group could be placed, so a missing or unreadable file
    // ends the import before any line is read.
    auto t = readImportTempData(tempDataPath());
    if (!t) {
        qmzLog(LOG_MAJOR, "Cannot open temporary file %s for reading", tempDataPath().c_str());
        report->stop(0, "cannot read '" + tempDataPath() + "' (import the courses first)");
        return false;
    }
    *data = std::move(*t);
    return true;
}

// A course type "_<program>_<year>..." belongs to students of that program
// (and year, when one follows); other types to everyone.
bool typeFitsStudent(const std::string& typeName, const std::string& program, int year)
{
    // Names without the leading underscore, or with at most two characters, are open to all
    // students.
    if (typeName.size() <= 2 || typeName[0] != '_') return true;
    const std::vector<std::string> parts = TokenizeString(typeName, '_');
    if (parts.size() < 2 || !equalsNoCase(parts[1], program)) return false;
    std::optional<int> number;
    // The year may follow the program directly or after one more piece: with _INF_2 and with
    // _INF_lab_2 it is 2. If neither piece is a number, or the number is below 1, the type is open
    // to every year of the program.
    if (parts.size() > 2) number = toInt(parts[2]);
    if (!number && parts.size() > 3) number = toInt(parts[3]);
    return !number || *number < 1 || *number == year;
}

}  // namespace

// Each line names a group with its size, program, year and course. The group is found or created,
// moved to the branch of that program and year, and put into one turn part of each course part
// whose type the course import recorded for the program.
ImportReport csvImportGroups2(const std::string& path)
{
    ImportReport report;
    std::optional<ImportMap> map;
    TempData data;
    if (!prepareGroupImport(ImportMapKind::Groups, &map, &data, &report)) return report;
    ImportReport r = mappedLoop(path, *map, [&](const std::string& line, std::string* why, ImportReport&) {
        const MappedLine m = readMappedLine(*map, line);
        if (m.failedColumn) {
            *why = "column " + std::to_string(m.failedColumn) + ": " + m.reason;
            return -1;
        }
        auto col = [&](GroupColumn c) { return TrimmedCopy(m.at(*map, c)); };
        // mappedLoop tests the start of the raw line; this tests the first cell once the line has
        // been split.
        if (startsWith(TrimmedCopy(m.fields.empty() ? std::string() : m.fields[0]), "//")) return 1;
        Placement at;
        // Placement, name and size are all checked before provideGroup, so a skipped line neither
        // creates a group nor moves an existing one.
        const int placed = placeLine(*map, col(GC_YEAR), col(GC_PROGRAM), col(GC_COURSE), col(GC_COURSE_ALT), &at, why);
        if (placed != 0) return placed;
        const std::string name = col(GC_NAME);
        if (name.empty()) return *why = "the group name is empty", 1;
        auto size = toIntOr(col(GC_SIZE), 0);
        if (!size || *size < 0) return *why = "the group size '" + col(GC_SIZE) + "' is no number", 1;
        Group* g = provideGroup(name, at.branch->id);
        if (!g) return *why = "the group cannot be added", -1;
        g->size = *size;
        for (CoursePart* cp : at.course->courseParts) {
            // A course part in which the group already sits is passed over, so a repeated import
            // updates branch and size without adding the group again.
            if (!typeListedFor(data, at.program->id, cp->type) || groupInCoursePart(cp, g->id)) continue;
            // Taking the turn part with the fewest groups spreads the groups evenly. The number of
            // students is not compared here, unlike in the student import. A course part without
            // turn parts is passed over and the line still counts as read.
            if (TurnPart* tp = fewestGroups(cp)) AddToIntList(&tp->groups, g->id);
        }
        return 0;
    });
    r.notes.insert(r.notes.begin(), report.notes.begin(), report.notes.end());
    return r;
}

// Each student becomes a group named by the key and is placed like a group in csvImportGroups2,
// but turn parts have a limit. A full one leads to a split that adds a turn part. The student
// numbers of the turn parts used are set at the very end.
ImportReport csvImportStudents2(const std::string& path)
{
    ImportReport report;
    std::optional<ImportMap> map;
    TempData data;
    if (!prepareGroupImport(ImportMapKind::Students, &map, &data, &report)) return report;
    // Turn parts that received groups, possibly listed several times; a repeat is harmless because
    // the final loop sets the same value again.
    std::vector<TurnPart*> touched;
    const int tolerance = map->tolerancePercent;
    ImportReport r = mappedLoop(path, *map, [&](const std::string& line, std::string* why, ImportReport&) {
        const MappedLine m = readMappedLine(*map, line);
        if (m.failedColumn) {
            *why = "column " + std::to_string(m.failedColumn) + ": " + m.reason;
            return -1;
        }
        auto col = [&](StudentColumn c) { return TrimmedCopy(m.at(*map, c)); };
        if (startsWith(TrimmedCopy(m.fields.empty() ? std::string() : m.fields[0]), "//")) return 1;
        Placement at;
        const int placed =
            placeLine(*map, col(SC_YEAR), col(SC_PROGRAM), col(SC_COURSE), col(SC_COURSE_ALT), &at, why);
        if (placed != 0) return placed;
        const std::string key = col(SC_KEY);
        if (key.empty()) return *why = "the student key is empty", 1;
        // Looked up before provideGroup, whose result does not tell a found group from a new one.
        // Only a new group gets size 1; an existing one keeps its size, while its note is replaced
        // by each line.
        Group* existing = GetGroupByName(&P().groupMap, key);
        Group* g = provideGroup(key, at.branch->id);
        if (!g) return *why = "the group cannot be added", -1;
        if (!existing) g->size = 1;
        g->note = CutText(col(SC_NOTE1) + " " + col(SC_NOTE2), GROUP_NOTE_LEN);
        for (CoursePart* cp : at.course->courseParts) {
            if (!typeListedFor(data, at.program->id, cp->type)) continue;
            const char* typeName = getPropertyNameById(&P().executionTypeList, cp->type);
            // Types tied to another program or year are passed over. The program is compared as it
            // stands in the student file, before the dictionary. A type without a name is not
            // filtered.
            if (typeName && !typeFitsStudent(typeName, at.programAsRead, at.year)) continue;
            if (groupInCoursePart(cp, g->id)) continue;
            TurnPart* tp = fewestGroups(cp);
            if (!tp) continue;
            // The tolerance is a percentage on top of the planned number, rounded down by the
            // integer division: 15 students with 10 percent give 15 + 1 = 16. The 16th group still
            // fits, and the 17th leads to a split.
            const int limit = tp->actual_students + tp->actual_students * tolerance / 100;
            if (groupCount(tp) < limit) {
                AddToIntList(&tp->groups, g->id);
                touched.push_back(tp);
                continue;
            }
            // Split: the turn with the fewest turn parts gets a new one holding
            // the second half of its first turn part's groups.
            Turn* turn = nullptr;
            // Picks the turn with the fewest turn parts, the first on a tie, so new parts are
            // spread over the turns. It need not be the turn that holds `tp`.
            for (Turn* t : cp->turns)
                if (!turn || t->turnParts.count() < turn->turnParts.count()) turn = t;
            TurnPart* firstPart = turn && turn->turnParts.count() ? GetElementByIndex(&turn->turnParts, 0) : nullptr;
            if (!firstPart) continue;
            TurnPart* added = addTurnPart(turn);
            // The new part takes over the planned number, so the same limit holds for it when
            // later students are placed.
            added->actual_students = firstPart->actual_students;
            added->use_cust_stud_num = 1;
            const int n = firstPart->groups.count();
            // Half rounded down: of 5 groups the last 2 move to the new part and 3 stay, and the
            // current student then makes 4. With a single group nothing moves and the new part
            // starts empty.
            const int move = n / 2;
            // Copies the tail first and only then removes it, since the indexes must still be
            // valid while copying. Removing from the end keeps the order of the groups that stay.
            for (int i = n - move; i < n; ++i) AddToIntList(&added->groups, firstPart->groups.data[static_cast<size_t>(i)]);
            for (int i = 0; i < move; ++i) DeleteIntByIndex(&firstPart->groups, firstPart->groups.count() - 1);
            AddToIntList(&firstPart->groups, g->id);
            touched.push_back(firstPart);
            touched.push_back(added);
        }
        return 0;
    });
    // Done after the last line because the limits above are computed from actual_students; setting
    // it during the loop would change the limit with each student placed. It also runs after a
    // stopped import. Parts that are still empty keep their planned number.
    for (TurnPart* tp : touched)
        if (tp->use_cust_stud_num && tp->groups.count() > 0) tp->actual_students = tp->groups.count();
    r.notes.insert(r.notes.begin(), report.notes.begin(), report.notes.end());
    return r;
}
