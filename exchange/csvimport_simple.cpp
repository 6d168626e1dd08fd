// Imports of rooms, reservations, exams, course constraints, programs,
// tutors and exam data: one line, one record.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cstring>

#include "exchange/csvimport.h"
#include "exchange/csvwriter.h"
#include "exchange/importutil.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/log.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/reservations.h"
#include "model/room.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "model/textforms.h"
#include "model/trim.h"
#include "platform/sys.h"
#include "platform/text.h"

using namespace csvimp;

namespace {

// Puts the reason where the caller wants it, or drops it when `why` is null. It returns false so
// that bool functions can return the call itself; functions with an int result use it in a comma
// expression instead, as in `return failWith(...), -1`, where the false is thrown away.
bool failWith(std::string* why, const std::string& reason)
{
    if (why) *why = reason;
    return false;
}

// Reads the next field or fails the line with the field's reason.
bool field(CsvFields& f, std::string* dst, size_t limit, std::string* why)
{
    // The reason has to be taken from the reader right after the failed read. `dst` may be null:
    // ProcessExamsAlternative does that to step over a column it has no use for.
    if (f.next(dst, limit)) return true;
    return failWith(why, f.reason());
}

// The week and weekday of a date text; false when it is no date of the year.
bool dateToWeekDay(int day, int month, int* week, int* weekday, std::string* why)
{
    // The date is checked before the week and weekday are worked out from it, so a text that
    // parses but names no day is refused here.
    if (checkDate(day, month) != 0) return failWith(why, "no such date");
    *week = weekOfSchoolYear2(day, month);
    *weekday = dayOfWeek(day, month);
    // The outputs are already written when this test fails, so callers must go by the result and
    // not by the values.
    if (*week < 1 || *week > 52) return failWith(why, "the date lies outside school weeks 1 to 52");
    return true;
}

// A date in the long date format of the settings, as week and weekday.
bool readSettingsDate(const std::string& date, int* week, int* weekday, std::string* why)
{
    int day = 0, month = 0, year = 0;
    // The year is scanned because the format may hold one, but just day and month are passed on;
    // the week is found from those two.
    if (scanFormattedDateString(settings().longDateFormat, TrimmedCopy(date), &day, &month, &year) != 0)
        return failWith(why, "the date '" + date + "' does not read as " + settings().longDateFormat);
    return dateToWeekDay(day, month, week, weekday, why);
}

// Tells the model's room store is full.
const char* const ROOMS_FULL = "the room store is full (256 rooms)";
const char* const TUTORS_FULL = "the tutor store is full (4096 tutors)";
const char* const PROGRAMS_FULL = "the program store is full (256 programs)";
const char* const BRANCHES_FULL = "the branch store is full (2048 branches)";

// A room property by name, created when missing; its id.
int providePropertyId(const std::string& name)
{
    // getPropertyByName gives a position in the list, not an id, hence the step through `items`.
    // Rooms store ids, so returning the position would attach the wrong property.
    PropertyList* list = &P().roomPropertyList;
    int i = getPropertyByName(list, name);
    if (i >= 0) return list->items[static_cast<size_t>(i)].id;
    return addProperty(list, name, "", "");
}

// Which simple import a loop runs: its log lines and the success test.
enum class Simple { Rooms, Reservations, Constraints, Programs, Tutors, Exams, ExamData };

void logStart(Simple k)
{
    switch (k) {
    case Simple::Rooms: qmzLog(LOG_INFO, "Import of rooms started..."); break;
    case Simple::Reservations: qmzLog(LOG_INFO, "Import of reservations started..."); break;
    case Simple::Constraints: qmzLog(LOG_MAJOR, "Import of course constraints started..."); break;
    case Simple::Programs: qmzLog(LOG_INFO, "Import of programs started..."); break;
    case Simple::Tutors: qmzLog(LOG_INFO, "Import of tutors started..."); break;
    case Simple::Exams: qmzLog(LOG_MAJOR, "Import of exams started..."); break;
    case Simple::ExamData: qmzLog(LOG_MAJOR, "Import of exam data for courses started..."); break;
    }
}

void logWarning(Simple k, int line, const std::string& text)
{
    if (k == Simple::Rooms || k == Simple::Reservations)
        qmzLog(LOG_WARNING, "Could not parse line no %d [%s]", line, text.c_str());
    else
        qmzLog(LOG_WARNING, "Could not parse line #%d [%s]", line, text.c_str());
}

// The status is for the log: simpleLoop passes -1 when the data file cannot be read and -2 once
// the loop has run through, whether or not lines were skipped.
void logFinish(Simple k, int status, int read, int warnings)
{
    switch (k) {
    case Simple::Rooms:
        qmzLog(LOG_INFO, "Import of rooms finished with status %d (%d read, %d warnings)", status, read, warnings);
        break;
    case Simple::Reservations:
        qmzLog(LOG_INFO, "Import of reservations finished with status %d (%d read, %d warnings)", status, read,
               warnings);
        break;
    case Simple::Constraints:
        qmzLog(LOG_INFO, "Import of course constraints finished with status %d (%d read, %d warnings)", status, read,
               warnings);
        break;
    case Simple::Programs:
        qmzLog(LOG_INFO, "Import of programs finished with status %d (%d read, %d warnings)", status, read, warnings);
        break;
    case Simple::Tutors:
        qmzLog(LOG_INFO, "Import of tutors finished with status %d (%d read, %d warnings)", status, read, warnings);
        break;
    case Simple::Exams:
        qmzLog(LOG_INFO, "Import of exams finished with status %d (%d read, %d warnings)", status, read, warnings);
        break;
    case Simple::ExamData:
        qmzLog(LOG_INFO, "Import of exam data for courses finished with status %d (%d read, %d warnings)", status,
               read, warnings);
        break;
    }
}

// The column map of a simple import's standard form: which column of the
// file holds each field of the line layout. None (no map file): the file is
// read in the layout as it stands.
struct SimpleMap {
    // Upper bound of the columns taken from a data line, and the highest column number the map may
    // name. It does not limit the reading when `restFromLast` is set.
    int columns = 0;
    char delimiter = ';';
    std::vector<int> fields;  // 0-based column of each field, -1: not in the file
    bool restFromLast = false;  // the last field's column and all after it (room properties, exam texts)
};

// A null name means the import knows no column map; readSimpleMap then returns without an error
// and the lines are used as they stand.
const char* mapFileOf(Simple k)
{
    switch (k) {
    case Simple::Rooms: return "import_rooms_misc.ini";
    case Simple::Reservations: return "import_reservations_misc.ini";
    case Simple::Constraints: return "import_constraints_misc.ini";
    case Simple::Programs: return "import_programs_misc.ini";
    case Simple::Tutors: return "import_tutors_misc.ini";
    case Simple::Exams: return "import_exams_misc.ini";
    case Simple::ExamData: return nullptr;
    }
    return nullptr;
}

// Fields of the standard layouts and whether the last one takes the rest.
std::pair<int, bool> layoutOf(Simple k)
{
    switch (k) {
    case Simple::Rooms: return {3, true};
    case Simple::Reservations: return {3, false};
    case Simple::Constraints: return {4, false};
    case Simple::Programs: return {7, false};
    case Simple::Tutors: return {6, false};
    case Simple::Exams: return {5, true};
    case Simple::ExamData: break;
    }
    return {0, false};
}

// The map of an import: nullopt with `error` empty when there is none, with
// `error` set when it cannot be used.
std::optional<SimpleMap> readSimpleMap(Simple k, std::string* error)
{
    // Cleared first because the caller tells "no map" from "unusable map" by this text alone; both
    // come back as nullopt.
    error->clear();
    const char* name = mapFileOf(k);
    // The alternative forms have fixed layouts of their own, so no map is looked for when they are
    // switched on.
    if (!name || alternativeImport()) return std::nullopt;
    std::string path = vt::sys::dataPath(name);
    // A map in the data folder takes precedence over the shipped one. When neither is found the
    // path is empty and the import goes on without a map.
    if (!vt::sys::fileExists(path)) path = vt::sys::findShippedFile(name);
    if (path.empty()) return std::nullopt;
    auto lines = readTextLines(path);
    if (!lines) {
        qmzLog(LOG_MAJOR, "Cannot open ini file %s for import", path.c_str());
        *error = "cannot open the column map '" + vt::text::pathToText(path) + "'";
        return std::nullopt;
    }
    // Takes line numbers from 1, as the messages do, and gives an empty text past the end of the
    // file, so a short map needs no separate bounds checks below.
    auto at = [&](size_t n) { return n <= lines->size() ? (*lines)[n - 1] : std::string(); };
    // Logs the problem, fills `error` and hands back nullopt, so that a check can end the function
    // with `return bad(...)`.
    auto bad = [&](size_t n, const std::string& what) {
        qmzLog(LOG_MAJOR, "Column map %s: line %d: %s", path.c_str(), static_cast<int>(n), what.c_str());
        *error = "column map '" + vt::text::pathToText(path) + "', line " + std::to_string(n) + ": " + what;
        return std::nullopt;
    };
    SimpleMap m;
    auto count = toInt(at(2));
    if (!count || *count < 1 || *count > 1024) return bad(2, "the number of columns is not 1 to 1024");
    m.columns = *count;
    if (at(3).empty()) return bad(3, "the delimiter is missing");
    m.delimiter = at(3)[0];
    // The marker is not kept in SimpleMap. It is set for the CSV code as a whole, and remapLine
    // gets it back through csvEmptyMarker(), so the map has to be read before any data line is
    // split.
    setCsvEmptyMarker(getNextCSVRecordMisc(at(4), ';'));
    const auto [fields, rest] = layoutOf(k);
    m.restFromLast = rest;
    for (int i = 0; i < fields; ++i) {
        // Columns count from 1 in the file and from 0 in memory: 3 is stored as 2, and 0 ("not in
        // the file") as -1. With `columns` at 5, a 6 is refused.
        auto c = toIntOr(at(5 + static_cast<size_t>(i)), 0);
        if (!c || *c < 0 || *c > m.columns) return bad(5 + static_cast<size_t>(i), "the column is not 0 to " + std::to_string(m.columns));
        m.fields.push_back(*c - 1);
    }
    return m;
}

// A data line of the file in the import's own layout, with the separator of
// the settings; false (with `why`) when a column cannot be read.
bool remapLine(const SimpleMap& m, const std::string& line, std::string* out, std::string* why)
{
    CsvFields f(line, m.delimiter);
    std::vector<std::string> columns;  // missing columns read as empty
    // Stops after `columns` fields, or at the end of the line if that comes first. With
    // `restFromLast` the count is ignored and the whole line is read, since the number of trailing
    // properties or texts is open.
    while (static_cast<int>(columns.size()) < m.columns || m.restFromLast) {
        std::string t;
        if (!f.next(&t)) {
            *why = f.reason();
            return false;
        }
        columns.push_back(std::move(t));
        if (!f.more()) break;
    }
    // The fields are joined with the separator of the settings, not the map's delimiter, because
    // the result is split again by the process functions.
    const char sep = csvSeparatorSetting();
    std::vector<std::string> fields;
    for (size_t i = 0; i < m.fields.size(); ++i) {
        const int c = m.fields[i];
        const bool last = i + 1 == m.fields.size();
        if (last && m.restFromLast) {
            // Takes the last field's column and everything after it. With `fields` {1, 0, 3} and
            // the line a, b, c, d, e the result is b, a, d, e. A column of -1 adds nothing, as the
            // loop condition fails at once.
            for (int k = std::max(c, 0); c >= 0 && k < static_cast<int>(columns.size()); ++k) fields.push_back(columns[static_cast<size_t>(k)]);
            break;
        }
        // A column that is not mapped, or that this line is too short to have, still yields an
        // empty field; leaving it out would shift the fields behind it to the wrong places.
        fields.push_back(c >= 0 && c < static_cast<int>(columns.size()) ? columns[static_cast<size_t>(c)] : std::string());
    }
    out->clear();
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) *out += sep;
        // Three cases: an empty field stays bare between its separators, a text equal to the
        // empty-field marker is quoted, and the rest goes through csvField with the separator in
        // use.
        const std::string& t = fields[i];
        *out += t.empty() ? std::string() : t == csvEmptyMarker() ? csvQuoted(t) : csvField(t, sep);
    }
    return true;
}

// The loop of the simple imports. `process` tells whether the line was read
// and, when not, why.
template <class Fn>
ImportReport simpleLoop(Simple kind, const std::string& path, Fn process)
{
    ImportReport report;
    logStart(kind);
    std::string error;
    // Read before the data file, so an unusable map stops the import with no line processed. A
    // null map with an empty `error` is the normal case of an import without one.
    const std::optional<SimpleMap> map = readSimpleMap(kind, &error);
    if (!error.empty()) {
        // Line number 0 stands for a failure that belongs to no data line; the unreadable data
        // file below is reported the same way.
        report.stop(0, error);
        return report;
    }
    auto lines = readTextLines(path, &error);
    if (!lines) {
        logFinish(kind, -1, 0, 0);
        report.stop(0, error);
        return report;
    }
    int number = 0;
    for (const std::string& line : *lines) {
        // Counted before the test for empty lines, so the numbers in the log and the report are
        // those of the file.
        ++number;
        if (line.empty()) continue;
        std::string why, mapped;
        // Short lines keep their own rules (read, or refused, as they stand).
        const bool remap = map && line.size() >= 4;
        // When remapping fails, `process` is not called and `why` already holds the reason.
        bool ok = !remap || remapLine(*map, line, &mapped, &why);
        // `process` gets the remapped text, while the log and the report below show the line as it
        // is in the file, which is what the user can look up.
        if (ok) ok = process(remap ? mapped : line, &why, report);
        if (ok) {
            ++report.read;
        } else {
            logWarning(kind, number, line);
            // A line that fails is noted and the loop goes on with the next one; the general
            // wording is used when the process function left no reason.
            report.skip(number, line, why.empty() ? "the line cannot be read" : why);
        }
    }
    logFinish(kind, -2, report.read, report.warnings);
    // For these two kinds a single skipped line makes the whole import count as failed, with the
    // line numbers in the error. Records from the accepted lines stay in the model. The other
    // kinds report skipped lines as warnings and leave the status alone.
    if (kind == Simple::Exams || kind == Simple::ExamData) {
        if (report.warnings > 0) {
            report.status = -1;
            report.error = "lines not imported: " + report.skippedLineNumbers();
            return report;
        }
    }
    qmzLog(LOG_INFO, "Import sucessfully finished.");
    return report;
}

// Appends an exam note to a reservation's note, capped at what the database
// keeps; true when it had to be cut.
bool appendExamNote(Reservation* r, const std::string& note)
{
    // Notes of several exams stand one per line; the first one gets no leading line break.
    std::string text = r->note.empty() ? note : r->note + "\n" + note;
    // A text of exactly EXAM_NOTE_LIMIT characters is kept whole. Beyond that the end is dropped,
    // so the earlier notes survive and the newest one loses its tail.
    if (text.size() <= EXAM_NOTE_LIMIT) {
        r->note = std::move(text);
        return false;
    }
    r->note = text.substr(0, EXAM_NOTE_LIMIT);
    return true;
}

}  // namespace

// Index of the time slot whose start is closest to the given time, or -1 when the time does not
// parse or no slot has a usable label. There is no limit on the distance: a time late in the
// evening gets the last slot of the day.
int nearestSlot(const std::string& hhmm)
{
    auto minutes = toMinutes(hhmm);
    if (!minutes) return -1;
    int best = -1, bestDistance = 0;
    for (int i = 0; i < P().timeList.count; ++i) {
        const char* label = GetStartTime(i);
        if (!label) continue;
        auto m = toMinutes(label);
        if (!m) continue;
        const int d = std::abs(*m - *minutes);
        // The strict comparison keeps the earlier slot on a tie. With slots at 08:00 and 09:00,
        // 08:30 is 30 minutes from both and gives index 0, while 08:40 is 40 and 20 minutes away
        // and gives index 1.
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// ---- rooms ------------------------------------------------------------------

int processRoomLine(const std::string& line, std::string* why)
{
    // Too short to hold a record: 0 is the success value here, so the line counts as read and not
    // as a warning.
    if (line.size() < 2) return 0;
    CsvFields f(line);
    std::string name, seats;
    if (!field(f, &name, ROOM_NAME_LEN, why)) return -1;
    if (name.empty()) return failWith(why, "the room name is empty"), -1;
    if (!field(f, &seats, CSV_FIELD_LIMIT, why)) return -1;
    auto n = toIntOr(seats, 0);
    if (!n || *n < 0) return failWith(why, "the seats '" + seats + "' are no number"), -1;

    // A room that exists is updated, not doubled: its seats are replaced, and the properties of
    // the line are added to those it has.
    Room* room = findRoomByName(name);
    if (!room) {
        room = addRoom(P().roomArray);
        if (!room) return failWith(why, ROOMS_FULL), -1;
        room->name = name;
        qmzDebugLog("    Room '%s' (%d chars) read", name.c_str(), static_cast<int>(name.size()));
    }
    // Set before the property fields are read, so a line refused at a later field has already
    // created or updated its room.
    room->num_of_seats = *n;
    const bool alternative = alternativeImport();
    while (f.more()) {
        std::string prop;
        if (!field(f, &prop, CSV_FIELD_LIMIT, why)) return -1;
        if (alternative) {
            std::string before;
            // In the alternative form the text in parentheses is the property: "Hall(Lab)" gives
            // "Lab". Without parentheses the text in `before` is used.
            std::string inner = inParentheses(prop, &before);
            prop = inner.empty() ? before : inner;
        } else {
            RemoveSurroundingWhiteSpace(prop);
        }
        // This jumps past the `break` below, so in the alternative form the first property that is
        // not empty is taken, even when empty fields come before it.
        if (prop.empty()) continue;
        const int id = providePropertyId(prop);
        if (id >= 0) AddToIntListIN(&room->room_properties, id);
        if (alternative) break;
    }
    return 0;
}

ImportReport csvImportRooms(const std::string& path)
{
    // The process functions do not agree on their success value: rooms, reservations and
    // constraints return 0, the others a number above 0. Each import function turns its own
    // convention into the bool that simpleLoop expects.
    return simpleLoop(Simple::Rooms, path, [](const std::string& line, std::string* why, ImportReport&) {
        return processRoomLine(line, why) == 0;
    });
}

// ---- reservations -------------------------------------------------------------

int processReservationLine(const std::string& line, std::string* why)
{
    CsvFields f(line);
    std::string date, range, roomName;
    if (!field(f, &date, CSV_FIELD_LIMIT, why) || !field(f, &range, CSV_FIELD_LIMIT, why) ||
        !field(f, &roomName, ROOM_NAME_LEN, why))
        return -1;
    int week = 0, weekday = 0;
    if (!readSettingsDate(date, &week, &weekday, why)) return -1;
    // The range is cut at its first dash. Without one both ends stay unset and the line fails the
    // format test below.
    const size_t dash = range.find('-');
    auto from = dash == std::string::npos ? std::nullopt : toMinutes(range.substr(0, dash));
    auto to = dash == std::string::npos ? std::nullopt : toMinutes(range.substr(dash + 1));
    // The slot is looked up only when the start parses; otherwise it is -1, which the next test
    // also catches.
    const int slot = from ? nearestSlot(range.substr(0, dash)) : -1;
    if (!from || !to || slot < 0) {
        qmzDebugLog("    ERR: When importing reservations time slots must be in format HH:MM!");
        return failWith(why, "the time range '" + range + "' is not HH:MM-HH:MM"), -1;
    }
    // Whole hours, rounded down: 08:00-09:30 is 90 minutes and gives 1. An end less than an hour
    // after the start gives 0, and one well before it a negative number.
    const int hours = (*to - *from) / 60;
    RemoveSurroundingWhiteSpace(roomName);
    const Room* room = findRoomByName(roomName);
    if (!room) {
        qmzDebugLog("    ERR: Room '%s' (%d chars) read but not found such existing room", roomName.c_str(),
                    static_cast<int>(roomName.size()));
        return failWith(why, "there is no room '" + roomName + "'"), -1;
    }
    // Tested before the length, so a line whose room is already reserved at that time counts as
    // read and changes nothing. This also lets the same file be imported again without doubling
    // its reservations.
    if (coveringReservation(room->id, week, weekday, slot)) return 0;
    if (hours <= 0) return failWith(why, "the time range '" + range + "' is shorter than an hour"), -1;
    // The length is passed in half hours: 08:00-10:00 gives 2 hours and so 4.
    auto r = newRoomReservation(room->id, week, weekday, slot, hours * 2);
    r->type = 4;
    // The id is taken and stored before the insert because the move hands the reservation over;
    // `r` must not be used after it.
    r->id = GetNextId(&P().reservationMap);
    InsertElement(&P().reservationMap, std::move(r));
    return 0;
}

ImportReport csvImportReservations(const std::string& path)
{
    return simpleLoop(Simple::Reservations, path, [](const std::string& line, std::string* why, ImportReport&) {
        return processReservationLine(line, why) == 0;
    });
}

// ---- exams --------------------------------------------------------------------

int ProcessExams(const std::string& line, ImportReport* report, std::string* why)
{
    CsvFields f(line);
    std::string date, start, text, roomName;
    if (!field(f, &date, CSV_FIELD_LIMIT, why) || !field(f, &start, CSV_FIELD_LIMIT, why) ||
        !field(f, &text, 100, why) || !field(f, &roomName, ROOM_NAME_LEN, why))
        return -1;
    int week = 0, weekday = 0;
    if (!readSettingsDate(date, &week, &weekday, why)) return -1;
    // The start is moved to the nearest slot, so it need not match a slot label exactly.
    const int slot = nearestSlot(start);
    if (slot < 0) {
        qmzDebugLog("    ERR: When importing exams time slots must be in format HH:MM!");
        return failWith(why, "the start '" + start + "' is not HH:MM"), -1;
    }
    RemoveSurroundingWhiteSpace(roomName);
    // The room is found by the first part of its name. An empty name is not looked up at all and
    // is reported as an unknown room.
    const Room* room = roomName.empty() ? nullptr : findRoomByNameFirstPart(roomName);
    if (!room) {
        qmzDebugLog("    ERR: Room '%s' (%d chars) read but not found such existing room", roomName.c_str(),
                    static_cast<int>(roomName.size()));
        return failWith(why, "there is no room '" + roomName + "'"), -1;
    }
    // Uses the room's full name from the model, since the file may hold just its first part.
    std::string note = text + ", " + room->name;
    // Up to four more texts join the note, and fields after them are not read. "Algebra" in room
    // "A1" with the extra fields "written" and an empty one gives "Algebra, A1, written".
    for (int i = 0; i < 4 && f.more(); ++i) {
        std::string more;
        if (!field(f, &more, 100, why)) return -1;
        if (!more.empty()) note += ", " + more;
    }
    // If the room is already reserved at that time, the exam goes into that reservation's note
    // instead of a second reservation. Its type and length stay as they are, and a note equal to
    // the new one is not added again.
    Reservation* r = coveringReservation(room->id, week, weekday, slot);
    if (!r) {
        // The length of 4 is in half hours, as in processReservationLine, so each new exam takes
        // two hours.
        auto n = newRoomReservation(room->id, week, weekday, slot, 4);
        n->type = 6;
        n->note = CutText(note, EXAM_NOTE_LIMIT);
        n->id = GetNextId(&P().reservationMap);
        InsertElement(&P().reservationMap, std::move(n));
    } else if (r->note != note) {
        // A cut note is no failure: the line still counts as read, and the loss is told in the log
        // and in the report's notes.
        if (appendExamNote(r, note)) {
            qmzLog(LOG_WARNING, "Exam note of reservation %d cut at %d characters", r->id,
                   static_cast<int>(EXAM_NOTE_LIMIT));
            if (report)
                report->notes.push_back("the note of the exam in " + room->name + " was cut at " +
                                        std::to_string(EXAM_NOTE_LIMIT) + " characters");
        }
    }
    return 1;
}

int ProcessExamsAlternative(const std::string& line, std::string* why)
{
    // Short lines, remarks and the heading row return success. As failures they would be counted
    // as warnings, and a single warning makes simpleLoop fail an exam import.
    if (line.size() <= 9 || line[0] == '#' || line[0] == '\'' || line[0] == ';' || startsWith(line, "Predmet;dt"))
        return 1;
    // This form is split at semicolons whatever separator the settings name.
    CsvFields f(line, ';');
    std::string course, date, start, rooms, tutor, program, branch, year;
    // Nine columns in fixed order; the eighth is read without being stored, to get to the year
    // behind it.
    if (!field(f, &course, CSV_FIELD_LIMIT, why) || !field(f, &date, CSV_FIELD_LIMIT, why) ||
        !field(f, &start, CSV_FIELD_LIMIT, why) || !field(f, &rooms, CSV_FIELD_LIMIT, why) ||
        !field(f, &tutor, CSV_FIELD_LIMIT, why) || !field(f, &program, PROGRAM_NAME_LEN, why) ||
        !field(f, &branch, BRANCH_NAME_LEN, why) || !field(f, nullptr, CSV_FIELD_LIMIT, why) ||
        !field(f, &year, CSV_FIELD_LIMIT, why))
        return -1;
    int day = 0, month = 0, y = 0;
    // All three numbers must be there, though the year is not used further on.
    if (std::sscanf(date.c_str(), "%d.%d.%d", &day, &month, &y) != 3)
        return failWith(why, "the date '" + date + "' is not day.month.year"), -1;
    int week = 0, weekday = 0;
    if (!dateToWeekDay(day, month, &week, &weekday, why)) return -1;
    const int slot = nearestSlot(start);
    if (slot < 0) {
        qmzDebugLog("    ERR: When importing exams time slots must be in format HH:MM!");
        return failWith(why, "the start '" + start + "' is not HH:MM"), -1;
    }
    auto yearNumber = toIntOr(year, 0);
    if (!yearNumber || *yearNumber < 0 || *yearNumber > 9)
        return failWith(why, "the year '" + year + "' is not 1 to 9"), -1;
    // A study year of 0 is taken as the first year.
    const int studyYear = *yearNumber == 0 ? 1 : *yearNumber;

    IntList roomIds;
    std::string names = TrimmedCopy(rooms);
    // An exam without a room is put in a room of this name, which is found or created by the loop
    // below like one named in the file.
    if (names.empty()) names = "brez ucilnice";
    // A list such as "A1, A2" gives one reservation holding both rooms. Unlike ProcessExams, this
    // form creates rooms it does not find.
    for (std::string name : TokenizeString(names, ',')) {
        RemoveSurroundingWhiteSpace(name);
        if (name.empty()) continue;
        Room* room = findRoomByName(name);
        if (!room) {
            room = addRoom(P().roomArray);
            if (!room) return failWith(why, ROOMS_FULL), -1;
            room->name = CutText(name, ROOM_NAME_LEN);
        }
        AddToIntListIN(&roomIds, room->id);
    }
    std::string surname = TrimmedCopy(tutor), first;
    // The surname comes first here and ends at the first space, so "A B C" gives the surname "A"
    // and the first name "B C". ProcessTutors splits its full names the other way round, at the
    // last space.
    if (size_t sp = surname.find(' '); sp != std::string::npos) {
        first = TrimmedCopy(surname.substr(sp + 1));
        surname = surname.substr(0, sp);
    }
    Tutor* t = getTutorByName(first, surname, nullptr);
    if (!t) return failWith(why, TUTORS_FULL), -1;
    const int tutorId = t->id;
    Program* p = getProgramByName(TrimmedCopy(program), P().programArray);
    if (!p) return failWith(why, PROGRAMS_FULL), -1;
    RemoveSurroundingWhiteSpace(branch);
    // Without a branch there is no group to hold the exam: the line counts as read, but no
    // reservation is made. Rooms, tutor and program have been looked up or created by then.
    if (branch.empty()) return 1;
    // The program's years are raised to cover the study year and never lowered: a 3 stays 3 for a
    // second-year exam and becomes 4 for a fourth-year one.
    if (p->years < studyYear) p->years = studyYear;
    Branch* b = provideBranchByNameAndProgramId(branch, p->id, studyYear, P().branchArray);
    if (!b) return failWith(why, BRANCHES_FULL), -1;
    char groupName[160];
    // The exam is tied to a group named after branch and year, such as "Physics-2". It is reused
    // when the branch already has it, so several exams of one year share a group.
    std::snprintf(groupName, sizeof groupName, "%s-%d", b->name.c_str(), studyYear);
    Group* g = GetGroupByBranchAndName(&P().groupMap, b->id, groupName);
    if (!g) g = InsertGroup(&P().groupMap, NewGroup(GetNextGroupId(&P().groupMap), groupName, b->id));
    // Made with room id 0 because the call takes a single room; the list is then emptied and
    // filled with the rooms of the line. There is no test for a covering reservation, so each line
    // adds its own.
    auto r = newRoomReservation(0, week, weekday, slot, 4);
    ClearIntList(&r->rooms);
    CopyIntList(&r->rooms, &roomIds);
    AddToIntList(&r->tutors, tutorId);
    if (g) AddToIntList(&r->groups, g->id);
    r->type = 6;
    r->note = CutText(TrimmedCopy(course), EXAM_NOTE_LIMIT);
    r->id = GetNextId(&P().reservationMap);
    InsertElement(&P().reservationMap, std::move(r));
    return 1;
}

ImportReport csvImportExams(const std::string& path)
{
    // Read once and captured, so that all lines of the file go through the same form.
    const bool alternative = alternativeImport();
    return simpleLoop(Simple::Exams, path, [alternative](const std::string& line, std::string* why, ImportReport& r) {
        return (alternative ? ProcessExamsAlternative(line, why) : ProcessExams(line, &r, why)) > 0;
    });
}

// ---- course constraints -------------------------------------------------------

int processConstraints(const std::string& line, std::string* why)
{
    // Counts as read, since 0 is success here; processPrograms treats short lines as failures.
    if (line.size() < 4) return 0;
    CsvFields f(line);
    std::string course, timing;
    if (!f.nextTrimmed(&course) || !f.nextTrimmed(&timing)) return failWith(why, f.reason()), -1;
    std::vector<Course*> courses;
    // Code and name are both compared and all matches are kept, so a line applies to each course
    // that shares the text.
    for (Course* c : P().courseMap)
        if (c->code == course || c->name == course) courses.push_back(c);
    if (courses.empty()) return failWith(why, "there is no course with code or name '" + course + "'"), -1;
    // Runs `fn` on each turn of each part of the matched courses; constraints are stored on turns,
    // not on the course.
    auto eachTurn = [&](auto fn) {
        for (Course* c : courses)
            for (CoursePart* cp : c->courseParts)
                for (Turn* t : cp->turns) fn(t);
    };
    // A colon or comma marks an advanced timing, which parseAdvancedTimingStr takes apart for each
    // turn. The start and position fields are then not read.
    if (timing.find(':') != std::string::npos || timing.find(',') != std::string::npos) {
        eachTurn([&](Turn* t) { parseAdvancedTimingStr(t, timing); });
        return 0;
    }
    std::string startText, positionText;
    if (!field(f, &startText, CSV_FIELD_LIMIT, why) || !field(f, &positionText, CSV_FIELD_LIMIT, why)) return -1;
    auto fixed = toIntOr(timing, 0);
    auto start = toInt(startText);
    auto position = toInt(positionText);
    if (!fixed) return failWith(why, "the timing '" + timing + "' is no number"), -1;
    // With 10 slots the highest start is 9. All three values are checked before a turn is touched,
    // so a refused line changes none of them.
    const int lastSlot = P().timeList.count - 1;
    if (!start || *start < -2 || *start > lastSlot)
        return failWith(why, "the start slot '" + startText + "' is not -2 to " + std::to_string(lastSlot)), -1;
    if (!position || *position < -1 || *position > 1)
        return failWith(why, "the position '" + positionText + "' is not -1, 0 or 1"), -1;
    eachTurn([&](Turn* t) {
        SetFlag(&t->flags, 0x40, *fixed != 0);
        // A start of -2 means "leave as it is"; -1 and the slot numbers are stored.
        if (*start != -2) t->start_hour = *start;
        // Setting one flag clears the other, so a turn never leaves this step with both. Position
        // 0 clears the two of them.
        if (*position == 1) {
            t->flags |= TURN_FLAG_AFTER;
            t->flags &= ~TURN_FLAG_BEFORE;
        } else if (*position == -1) {
            t->flags |= TURN_FLAG_BEFORE;
            t->flags &= ~TURN_FLAG_AFTER;
        } else {
            t->flags &= ~(TURN_FLAG_AFTER | TURN_FLAG_BEFORE);
        }
    });
    return 0;
}

ImportReport csvImportConstraints(const std::string& path)
{
    return simpleLoop(Simple::Constraints, path, [](const std::string& line, std::string* why, ImportReport&) {
        return processConstraints(line, why) == 0;
    });
}

// ---- programs -----------------------------------------------------------------

int processPrograms(const std::string& line, std::string* why)
{
    // Both 0 and -1 are failures for csvImportPrograms, which accepts results above 0.
    if (line.size() <= 3) return failWith(why, "the line is too short"), 0;
    CsvFields f(line);
    if (alternativeImport()) {
        std::string name, code, years;
        if (!f.nextTrimmed(&name, PROGRAM_NAME_LEN)) return failWith(why, f.reason()), -1;
        if (name.empty()) return failWith(why, "the program name is empty"), -1;
        // Code and years may be missing at the end of the line; the more() test keeps that from
        // counting as a read error.
        if (f.more() && !f.nextTrimmed(&code, PROGRAM_CODE_LEN)) return failWith(why, f.reason()), -1;
        if (f.more() && !f.nextTrimmed(&years)) return failWith(why, f.reason()), -1;
        auto y = toIntOr(years, 0);
        if (!y || *y < 0 || *y > 9) return failWith(why, "the years '" + years + "' are not 1 to 9"), -1;
        Program* p = getProgramByName(name, P().programArray);
        if (!p) return failWith(why, PROGRAMS_FULL), -1;
        if (!code.empty()) setProgramCode(p, code);
        // Years of 0 leave the program's own value alone, just as an empty code does.
        if (*y > 0) p->years = *y;
        return 1;
    }
    std::string branchCode, branchName, years, name, code, students, last;
    if (!f.nextTrimmed(&branchCode, BRANCH_CODE_LEN) || !f.nextTrimmed(&branchName, 150) ||
        !f.nextTrimmed(&years) || !f.nextTrimmed(&name, PROGRAM_NAME_LEN) || !f.nextTrimmed(&code, PROGRAM_CODE_LEN) ||
        !f.nextTrimmed(&students) || !f.nextTrimmed(&last))
        return failWith(why, f.reason()), -1;
    auto y = toIntOr(years, 1);
    auto s = toIntOr(students, 0);
    auto l = toIntOr(last, 0);
    if (!y || *y < 0 || *y > 9) return failWith(why, "the years '" + years + "' are not 1 to 9"), -1;
    if (!s || *s < 0) return failWith(why, "the students '" + students + "' are no number"), -1;
    if (!l) return failWith(why, "the last field '" + last + "' is no number"), -1;
    if (name.empty() || branchName.empty()) return failWith(why, "the program or branch name is empty"), -1;
    // Everything on the line has been checked by now, so a bad number does not leave a half-filled
    // program behind.
    Program* p = getProgramByName(name, P().programArray);
    if (!p) return failWith(why, PROGRAMS_FULL), -1;
    setProgramCode(p, code);
    // The program gets five years whatever the line says; the years field decides how many
    // branches are provided below.
    p->years = 5;
    const int programId = p->id;
    // One branch record per study year: years 3 gives the branch in years 1, 2 and 3, and 0 is
    // treated as 1. Branches that exist are updated with the values of this line.
    for (int year = 1; year <= std::max(*y, 1); ++year) {
        Branch* b = provideBranchByNameAndProgramId(branchName, programId, year, P().branchArray);
        if (!b) return failWith(why, BRANCHES_FULL), -1;
        b->code = CutText(branchCode, BRANCH_CODE_LEN);
        // A student number of 0 is stored as 2.
        b->students = *s == 0 ? 2 : *s;
        b->order = *l;
    }
    return 1;
}

ImportReport csvImportPrograms(const std::string& path)
{
    return simpleLoop(Simple::Programs, path, [](const std::string& line, std::string* why, ImportReport&) {
        return processPrograms(line, why) > 0;
    });
}

// ---- tutors -------------------------------------------------------------------

int ProcessTutors(CsvFields& f, const std::string& line, bool namesOnly, std::string* why)
{
    // `line` serves for this length test; the fields come from `f`, which the caller must have set
    // up on the same line. With `namesOnly` the standard form is used whatever the settings say,
    // and reading ends after the third field.
    if (line.size() < 2) return failWith(why, "the line is too short"), 0;
    if (!namesOnly && alternativeImport()) {
        std::string code, full;
        if (!f.nextTrimmed(&code)) {
            qmzLog(LOG_MAJOR, "Error parsing code");
            return failWith(why, f.reason()), -1;
        }
        if (!f.nextTrimmed(&full, TUTOR_NAME_LEN)) {
            qmzLog(LOG_MAJOR, "Error parsing professor's name");
            return failWith(why, f.reason()), -1;
        }
        // The last word is the surname: "A B C" gives the first name "A B" and the surname "C". A
        // single word is refused.
        const size_t sp = full.rfind(' ');
        if (sp == std::string::npos) {
            qmzLog(LOG_MAJOR, "Error parsing professor's name - no surname");
            return failWith(why, "the name '" + full + "' has no surname"), -1;
        }
        Tutor* t = getTutorByName(TrimmedCopy(full.substr(0, sp)), TrimmedCopy(full.substr(sp + 1)), nullptr);
        if (!t) return failWith(why, TUTORS_FULL), -1;
        t->code = code;
        // The result is the tutor's id, and csvImportTutors takes it as success when it is above
        // 0.
        return t->id;
    }
    std::string name, surname, third;
    if (!f.nextTrimmed(&name, TUTOR_NAME_LEN)) {
        qmzLog(LOG_MAJOR, "Error parsing tutor's name");
        return failWith(why, f.reason()), -1;
    }
    if (!f.nextTrimmed(&surname, TUTOR_NAME_LEN)) {
        qmzLog(LOG_MAJOR, "Error parsing tutor's surname");
        return failWith(why, f.reason()), -1;
    }
    // One of the two names may be empty, but not both.
    if (name.empty() && surname.empty()) return failWith(why, "the tutor has no name"), -1;
    if (f.more() && !f.nextTrimmed(&third)) return failWith(why, f.reason()), -1;
    Tutor* t = getTutorByName(name, surname, nullptr);
    if (!t) return failWith(why, TUTORS_FULL), -1;
    // The third field is normally the code, but with an "@" in it it is an e-mail address. The
    // tutor is then complete and later fields are not read.
    if (third.find('@') != std::string::npos) {
        t->email = third;
        return t->id;
    }
    // Here and below an empty field keeps what the tutor already has, so a sparse file does not
    // wipe stored data.
    if (!third.empty()) t->code = third;
    if (namesOnly) return t->id;
    std::string role, email, password;
    if (f.more() && !f.nextTrimmed(&role)) return failWith(why, f.reason()), -1;
    if (f.more() && !f.nextTrimmed(&email)) return failWith(why, f.reason()), -1;
    // Read with next() where the fields before it use nextTrimmed(), as spaces at either end may
    // belong to a password.
    if (f.more() && !f.next(&password)) return failWith(why, f.reason()), -1;
    if (!role.empty()) t->role = role;
    if (!email.empty()) t->email = email;
    if (!password.empty()) t->password = password;
    return t->id;
}

ImportReport csvImportTutors(const std::string& path)
{
    return simpleLoop(Simple::Tutors, path, [](const std::string& line, std::string* why, ImportReport&) {
        CsvFields f(line);
        return ProcessTutors(f, line, false, why) > 0;
    });
}

// ---- exam data ----------------------------------------------------------------

int ProcessExamData(const std::string& line, std::string* why)
{
    const char sep = csvSeparatorSetting();
    if (line.size() <= 2 || line.find(sep) == std::string::npos)
        return failWith(why, "the line has no course and tutor fields"), -1;
    CsvFields f(line, sep);
    std::vector<std::string> fields;
    // The number of fields is open: the last one is the tutor code and those before it are
    // courses, so the line is collected in full before either is used.
    for (;;) {
        std::string t;
        if (!f.nextTrimmed(&t)) return failWith(why, f.reason()), -1;
        fields.push_back(std::move(t));
        if (!f.more()) break;
    }
    std::string code = fields.back();
    fields.pop_back();
    // One leading "P" is dropped before the lookup: "P123" is searched as "123".
    if (!code.empty() && code[0] == 'P') code.erase(0, 1);
    // Stays null when the code is empty or unknown. That is logged but does not fail the line: the
    // entries are still looked up, and no supervisor is set.
    const Tutor* tutor = nullptr;
    if (code.empty()) qmzLog(LOG_INFO, "Invalid tutor ID");
    else if (!(tutor = findTutorByCode(code)))
        qmzLog(LOG_INFO, "Cannot find tutor with tutor code equal to: %s", code.c_str());
    for (const std::string& entry : fields) {
        if (entry.empty()) continue;
        std::string courseText;
        // An entry is a course with an optional type in parentheses: "MAT1(LAB)" gives the type
        // "LAB" and the course text "MAT1".
        const std::string type = inParentheses(entry, &courseText);
        Course* course = getCourseByCode(courseText);
        if (!course) {
            qmzLog(LOG_INFO, "Cannot find course with code: %s, will try search for name", courseText.c_str());
            // The code goes first; only when it finds nothing is the text compared with the names,
            // and the first course that matches is taken.
            for (Course* c : P().courseMap)
                if (c->name == courseText) {
                    course = c;
                    break;
                }
        }
        if (!course) {
            qmzLog(LOG_INFO, "No name either - we are skipping this course info");
            continue;
        }
        // Without a type the tutor becomes supervisor of the course itself, otherwise of the one
        // part with that type. The flag set along with the supervisor differs: 0x10 on a course,
        // 0x1 on a part.
        if (type.empty()) {
            if (tutor) {
                course->exam_supervisor = tutor->id;
                course->flags |= 0x10;
            }
            continue;
        }
        CoursePart* part = nullptr;
        for (CoursePart* cp : course->courseParts) {
            const char* c = getPropertyCodeById(&P().executionTypeList, cp->type);
            if (c && type == c) {
                part = cp;
                break;
            }
        }
        // Names are tried after the codes of all parts, so a part whose code matches wins over an
        // earlier part whose name does.
        if (!part)
            for (CoursePart* cp : course->courseParts) {
                const char* n = getPropertyNameById(&P().executionTypeList, cp->type);
                if (n && type == n) {
                    part = cp;
                    break;
                }
            }
        if (!part) {
            qmzLog(LOG_INFO, "Cannot find course type with code or name equal to: %s", type.c_str());
            continue;
        }
        if (tutor) {
            part->exam_supervisor = tutor->id;
            part->flags |= 0x1;
        }
    }
    // Unknown courses, types and tutors are logged and passed over, so the line counts as read
    // once its fields could be split. A failure here would turn the whole import's status to -1.
    return 1;
}

ImportReport ImportExamData(const std::string& path)
{
    return simpleLoop(Simple::ExamData, path, [](const std::string& line, std::string* why, ImportReport&) {
        return ProcessExamData(line, why) > 0;
    });
}
