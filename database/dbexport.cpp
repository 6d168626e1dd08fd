/*
 * Writes a whole project into the tables of a database within one transaction. publishModel makes
 * the schema and the ids ready, empties the tables and runs a chain of export functions, which
 * open a table, send its rows and finish it. Publisher holds the table and record being written
 * for the messages and keeps the first failure, while the insert batch itself is a shared object
 * whose connection is swapped for the run and put back afterwards. A false from any link of the
 * chain stops it and rolls everything back. Reservations and lessons can also be written alone
 * through the same row writers.
 */
#include "database/dbexport.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <unordered_set>
#include <vector>

#include "database/dblock.h"
#include "database/dbschema.h"
#include "database/dbsettings.h"
#include "database/dbsync.h"
#include "database/sqltext.h"
#include "model/calendar.h"
#include "model/durations.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textforms.h"
#include "platform/sys.h"
#include "project/projectfile.h"

namespace {

using vt::db::Param;
using vt::db::Params;

// Bytes CP1250 leaves undefined: a UTF-8 connection has no character for them.
bool undefinedInCp1250(unsigned char c)
{
    return c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98;
}

// Widens an integer field to the 64-bit form of a Param and keeps its value. The flags helper
// below differs: it folds the top bit into the sign, so 0x80000000 goes out as -2147483648.
Param num(int64_t v) { return v; }
// Flag words go into 32-bit columns as signed values.
Param flags(uint32_t v) { return static_cast<int64_t>(static_cast<int32_t>(v)); }

// What the row writers share during one run. The order of calls is begin or beginLink, then for
// each record at, the values and row, and finish at the end of the table. It holds references, so
// connection, project and report must outlive it.
struct Publisher {
    vt::db::Connection& db;
    Project& p;
    PublishReport& rep;
    // True when the connection's encoding is anything but CP1250. Texts are then converted on the
    // way, and bytes without a character must be replaced before that.
    const bool mapBytes;
    bool linkSeq = false;  // link rows carry their place in the list
    std::string table;     // the table being written
    std::string record;    // the record being written ("id 12")
    // Stays set once raised: no later row or finish of this Publisher succeeds.
    bool refused = false;  // a text the database cannot take

    Publisher(vt::db::Connection& c, Project& project, PublishReport& r)
        : db(c), p(project), rep(r), mapBytes(c.textEncoding() != "CP1250")
    {
    }

    // Keeps the first reason, since later failures are mostly its consequences. It returns false
    // so that a caller can leave with "return fail(...)".
    bool fail(const std::string& why)
    {
        if (rep.reason.empty()) rep.reason = why;
        return false;
    }

    // A text value of the current record, as the database can take it.
    std::string sendable(std::string s, const char* column)
    {
        if (mapBytes) {
            int n = 0;
            for (char& c : s)
                if (undefinedInCp1250(static_cast<unsigned char>(c))) {
                    c = '?';
                    ++n;
                }
            if (n > 0) {
                // Goes up once for a text, however many bytes were replaced in it; the number of
                // bytes goes to the log.
                ++rep.replacedBytes;
                qmzLog(LOG_WARNING, "Publishing %s, %s: %s holds %d byte(s) that CP1250 does not define; sent as '?'",
                       table.c_str(), record.c_str(), column, n);
            }
        }
        std::string why;
        // The refusal cannot stop the export here, because the caller is in the middle of building
        // a list of values. It is noted in refused, and row then declines the whole record.
        if (!db.canSend(s, &why)) {
            refused = true;
            fail(table + ", " + record + ": " + column + " cannot be written (" + why + ")");
        }
        return s;
    }
    Param text(const std::string& s, const char* column) { return sendable(s, column); }
    // Goes through the same checks as text before secretInsertValue turns it into the value for
    // the insert.
    Param secret(const std::string& s, const char* column) { return secretInsertValue(sendable(s, column)); }

    // Takes the table name out of the header for the messages: "insert into TBTime (Time_Id" gives
    // "TBTime". This relies on the header starting with exactly "insert into " and on a blank
    // after the name.
    void begin(const std::string& header)
    {
        table = header.substr(std::string("insert into ").size());
        table = table.substr(0, table.find(' '));
        // The header is passed as an argument, not as the format, so a percent sign in it would do
        // no harm.
        prepareInsertHandler("%s", header.c_str());
    }
    // A link table's header, prepared at its first row only.
    void beginLink(const std::string& header)
    {
        // Can be called before each link row, as it does nothing while a header is active. For the
        // same reason the previous table must be finished first: otherwise the new header is
        // ignored and the rows go to the old table. With no link rows at all the table is never
        // begun.
        if (!insertBatch().headerActive) begin(header);
    }
    bool row(const Params& values)
    {
        // The values were built before this call, so a text refused among them is noticed here.
        // The record is not sent, and the secrets pending in the shared batch are dropped so that
        // they cannot join a later insert.
        if (refused) {
            insertBatch().pendingSecrets.clear();
            return false;
        }
        if (insertHandler(values) != 0) return batchFailed();
        return true;
    }
    // A table counts as written only after this has returned true; the exports pass its result on.
    bool finish()
    {
        if (refused) return false;
        if (insertHandlerFinish() != 0) return batchFailed();
        return true;
    }
    // Takes the detail from the shared batch and adds the table name. Without a detail the message
    // ends after "failed".
    bool batchFailed()
    {
        const std::string& error = insertBatch().lastError;
        return fail("writing " + table + " failed" + (error.empty() ? std::string() : ": " + error));
    }
    // Has to run before the values of a record are built, since sendable names the record in its
    // messages: at("room", 12) gives "room 12".
    void at(const char* what, int id) { record = std::string(what) + " " + std::to_string(id); }
};

// One-column-per-value header.
std::string header(const char* table, std::initializer_list<const char*> columns)
{
    // Gives the insert without a values part: TBTime with Time_Id and Start_Hour becomes "insert
    // into TBTime (Time_Id, Start_Hour)". The order of the columns fixes the order in which row
    // must get its values.
    std::string h = std::string("insert into ") + table + " (";
    bool first = true;
    for (const char* c : columns) {
        h += first ? "" : ", ";
        h += c;
        first = false;
    }
    return h + ")";
}

bool executeWithRetry(vt::db::Connection& db, const std::string& sql, const Params& params = {})
{
    // Repeats the same statement as long as handleError answers 1. Any other answer ends the loop
    // as a failure, and the error stays on the connection for the caller to read.
    for (;;) {
        if (executeSQL(db, sql, params) == 0) return true;
        if (handleError(sql, db) != 1) return false;
    }
}

// ---- the tables

bool exportSettings(Publisher& w)
{
    // The values come from the current settings, not from the Publisher's project. Everything is
    // stored as text in name and value pairs, so numbers are turned into strings here.
    const ProjectFileHeader h = ProjectFileHeader::current();
    const SchoolYearSettings& y = h.schoolYear;
    const ProjectLevelSettings& m = h.misc;
    auto sem = [](const Semester& s) { return SemesterString(s.startDay, s.startMonth, s.endDay, s.endMonth); };
    std::vector<std::pair<std::string, std::string>> rows = {
        {"product_name", PRODUCT_NAME},
        {"version", PRODUCT_VERSION},
        {"subversion", "0"},
        {"build", std::to_string(PRODUCT_BUILD)},
        {"mode", "enhanced"},
        {"year", std::to_string(y.schoolYear)},
        {"winter_semester", sem(y.winterSemester)},
        {"summer_semester", sem(y.summerSemester)},
        {"view_mode", std::to_string(m.viewMode)},
        {"default_seats", std::to_string(m.defaultSeats)},
        {"primary", PeriodString(m.primaryFrom, m.primaryTo)},
        {"secondary", PeriodString(m.secondaryFrom, m.secondaryTo)},
        {"iterations", std::to_string(m.iterations)},
        {"iterations_prof", std::to_string(m.iterationsProf)},
        {"iterations_grp", std::to_string(m.iterationsGrp)},
        {"flags", std::to_string(static_cast<int32_t>(m.settingsFlags))},
        {"more_flags", std::to_string(m.moreFlags)},
        {"max_grp_hrs", std::to_string(m.maxGrpHrs)},
        {"max_tut_hrs", std::to_string(m.maxTutHrs)},
        {"max_grp_hrs_week", std::to_string(m.maxGrpHrsWeek)},
        {"max_tut_hrs_week", std::to_string(m.maxTutHrsWeek)},
        {"max_grp_trvls", std::to_string(m.maxGrpTrvls)},
        {"max_tut_trvls", std::to_string(m.maxTutTrvls)},
        {"loc_sel_mode", std::to_string(m.locSelMode)},
        {"org_city", y.orgCity},
        {"org_name", y.orgName},
    };
    // Terms are numbered from 1 in the names: termNames[0] becomes "term1_name".
    for (size_t i = 0; i < y.termNames.size(); ++i)
        rows.push_back({"term" + std::to_string(i + 1) + "_name", y.termNames[i]});
    // Runs over the names but reads the week lists, so termFromWeek and termToWeek need at least
    // as many entries as termNames.
    for (size_t i = 0; i < y.termNames.size(); ++i)
        rows.push_back({"term" + std::to_string(i + 1) + "_weeks", PeriodString(y.termFromWeek[i], y.termToWeek[i])});
    w.begin(header("TBSettings", {"Name", "Value"}));
    for (const auto& [name, value] : rows) {
        w.record = "setting " + name;
        // The name is plain ASCII put together above and needs no check; the value may hold user
        // text and goes through text.
        if (!w.row({name, w.text(value, "Value")})) return false;
    }
    return w.finish();
}

bool exportHolidays(Publisher& w)
{
    w.begin(header("TBHoliday", {"Value", "D", "M", "Begins_At", "Duration"}));
    // Days and months are two parallel lists. The shorter one sets the count, so an entry without
    // its partner is left out.
    const int n = std::min(w.p.holidayDays.count(), w.p.holidayMonths.count());
    for (int i = 0; i < n; ++i) {
        const int d = w.p.holidayDays[i], m = w.p.holidayMonths[i];
        w.record = "holiday " + HolidayString(d, m);
        // A holiday covers the whole day: it begins at 0 and lasts as many slots as the day has.
        if (!w.row({HolidayString(d, m), num(d), num(m), num(0), num(w.p.timeList.count)})) return false;
    }
    return w.finish();
}

// Slot ids start at 1 in the database, while the time list starts at 0. Lessons and reservations
// add the same 1 to their start, so their times meet these rows.
bool exportHours(Publisher& w)
{
    w.begin(header("TBTime", {"Time_Id", "Start_Hour", "End_Hour"}));
    for (int i = 0; i < w.p.timeList.count; ++i) {
        w.at("slot", i + 1);
        // A slot without a time gives a null pointer, which must not reach the string constructor;
        // it is written as an empty text.
        const std::string start = GetStartTime(&w.p.timeList, i) ? GetStartTime(&w.p.timeList, i) : "";
        const std::string end = GetEndTime(&w.p.timeList, i) ? GetEndTime(&w.p.timeList, i) : "";
        if (!w.row({num(i + 1), w.text(start, "Start_Hour"), w.text(end, "End_Hour")})) return false;
    }
    return w.finish();
}

// The casts are needed because isspace is not defined for negative char values, which bytes above
// 127 can be.
std::string trimmedLine(std::string s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t a = 0;
    while (a < s.size() && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    // For a text of blanks alone nothing is left and a equals the size, 0, so the result is an
    // empty string.
    return s.substr(a);
}

}  // namespace

// Week labels of webWeekLabels.txt: "n=label" lines, n in 1..52, labels of at
// least two characters. Empty when the file gives none.
std::vector<std::string> readWebWeekLabels(const std::string& path)
{
    std::optional<std::string> text = vt::sys::readFile(path);
    if (!text) return {};
    std::vector<std::string> labels;
    // Each week starts with its own number as label, so a file that names a few weeks still gives
    // a full list of 52.
    for (int i = 1; i <= 52; ++i) labels.push_back(std::to_string(i));
    bool any = false;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string left = trimmedLine(line.substr(0, eq));
        // At most two digits reach stoi, so it can neither throw nor overflow. Lines with any
        // other left side, such as remarks, are passed over.
        if (left.empty() || left.size() > 2 || !std::all_of(left.begin(), left.end(), ::isdigit)) continue;
        const int week = std::stoi(left);
        const std::string raw = line.substr(eq + 1);
        // The length is taken before trimming, so a blank counts: "7= A" is accepted and gives
        // "A", while "7=A" with nothing behind it is skipped.
        if (week < 1 || week > 52 || raw.size() < 2) continue;
        const std::string label = trimmedLine(raw);
        if (label.empty()) continue;
        // When a week is named twice, the later line wins.
        labels[static_cast<size_t>(week - 1)] = label;
        any = true;
    }
    // Without one usable line the default numbers are dropped as well, and exportWeeks then writes
    // the table without its Label column.
    if (!any) return {};
    return labels;
}

namespace {

bool exportWeeks(Publisher& w)
{
    const std::vector<std::string> labels = readWebWeekLabels(vt::sys::dataPath("webWeekLabels.txt"));
    // The date markers and values of the server: SQLite keeps dates as
    // 'YYYY-MM-DD' texts, PostgreSQL converts a text only by TO_DATE.
    const DbServer server = dbServerOf(w.db);
    // The dialect picks both the marker in the statement and the form of the value, so the same
    // one has to be used for the two. SQLite is served with the DB2 form.
    const int dialect = server == DB_SERVER_SQLITE     ? SQL_DIALECT_DB2
                        : server == DB_SERVER_POSTGRES ? SQL_DIALECT_POSTGRES
                                                       : currentSqlDialect();
    const std::string marker = dbDateMarker(dialect);
    if (labels.empty()) {
        w.begin(header("TBWeek", {"Week_Id", "First_Day", "Last_Day"}));
        // One marker for each column, in header order. The date columns need the server's own
        // marker instead of a plain question mark.
        setInsertRowMarkers("?, " + marker + ", " + marker);
    } else {
        w.begin(header("TBWeek", {"Week_Id", "First_Day", "Last_Day", "Label"}));
        setInsertRowMarkers("?, " + marker + ", " + marker + ", ?");
    }
    for (int week = 1; week <= 52; ++week) {
        w.at("week", week);
        Params row = {num(week), dbDateValue(getFirstDayFullISO(week), dialect),
                      dbDateValue(getLastDayFullISO(week), dialect)};
        // Label is the last column in the header, so its value is appended after the dates. Week 1
        // has index 0.
        if (!labels.empty()) row.push_back(w.text(labels[static_cast<size_t>(week - 1)], "Label"));
        if (!w.row(row)) return false;
    }
    return w.finish();
}

// Writes the distances of one parent and leaves the table open, so that the next parent goes on in
// it. The caller finishes it after the last parent. The id and the distance at the same index
// belong together.
bool exportDistances(Publisher& w, const char* table, const char* column, int parent, const IntMap& distances)
{
    for (int i = 0; i < distances.count(); ++i) {
        w.beginLink(header(table, {"Parent_Id", column, "Distance"}));
        if (!w.row({num(parent), num(distances.idAt(i)), num(distances.items[static_cast<size_t>(i)])})) return false;
    }
    return true;
}

bool exportCities(Publisher& w)
{
    w.begin(header("TBCity", {"City_Id", "Name"}));
    for (const City* c : w.p.cityMap) {
        w.at("city", c->id);
        if (!w.row({num(c->id), w.text(c->name, "Name")})) return false;
    }
    // A distance can name a city further down the list, so all cities are written before the first
    // link. The finish also closes the header, without which beginLink would not open TBCity_Dist.
    if (!w.finish()) return false;
    for (const City* c : w.p.cityMap) {
        w.at("city", c->id);
        if (!exportDistances(w, "TBCity_Dist", "City_Id", c->id, c->distances)) return false;
    }
    // Closes the link table after all cities; exportDistances does not do it.
    return w.finish();
}

// Works like exportCities in two passes, buildings first and distances after them. It runs after
// the cities because a building carries the id of its city.
bool exportBuildings(Publisher& w)
{
    w.begin(header("TBBuilding", {"Building_Id", "City_Id", "Name"}));
    for (const Building* b : w.p.buildingMap) {
        w.at("building", b->id);
        if (!w.row({num(b->id), num(b->city_id), w.text(b->name, "Name")})) return false;
    }
    if (!w.finish()) return false;
    for (const Building* b : w.p.buildingMap) {
        w.at("building", b->id);
        if (!exportDistances(w, "TBBuilding_Dist", "Building_Id", b->id, b->distances)) return false;
    }
    return w.finish();
}

// Runs before the courses, whose rows and parts refer to these types by id.
bool exportExecutionTypes(Publisher& w)
{
    w.begin(header("TBCourseType", {"CourseType_Id", "Unique_Id", "Name", "Code", "Misc_Flags"}));
    for (const Property& t : w.p.executionTypeList.items) {
        w.at("execution type", t.id);
        if (!w.row({num(t.id), w.text(t.unique_id, "Unique_Id"), w.text(t.name, "Name"), w.text(t.code, "Code"),
                    w.text(t.misc_flags, "Misc_Flags")}))
            return false;
    }
    return w.finish();
}

// Must come before the rooms and the course parts, as both have link tables that point to these
// ids.
bool exportRoomProperties(Publisher& w)
{
    w.begin(header("TBRProp", {"RProp_Id", "Unique_Id", "Name"}));
    for (const Property& t : w.p.roomPropertyList.items) {
        w.at("room property", t.id);
        if (!w.row({num(t.id), w.text(t.unique_id, "Unique_Id"), w.text(t.name, "Name")})) return false;
    }
    return w.finish();
}

// Link rows parent -> each id of the list, into a link table that stays
// open over all parents.
bool exportOneToMany(Publisher& w, const char* table, const char* parentColumn, const char* childColumn, int parent,
                     const IntList& ids)
{
    // Counts from 1 anew for each parent: the list 7, 3 gives the rows (parent, 7, 1) and (parent,
    // 3, 2). Without linkSeq the same ids are sent but their place is not stored.
    int seq = 0;
    for (int id : ids) {
        ++seq;
        if (w.linkSeq) {
            // The header stays the one of the first row, so linkSeq must not change while a link
            // table is open.
            w.beginLink(header(table, {parentColumn, childColumn, "Seq_Num"}));
            if (!w.row({num(parent), num(id), num(seq)})) return false;
        } else {
            w.beginLink(header(table, {parentColumn, childColumn}));
            if (!w.row({num(parent), num(id)})) return false;
        }
    }
    return true;
}

// As in the other exports, values are matched to columns by position alone. A column added to the
// header needs its value at the same place in the row.
bool exportRooms(Publisher& w)
{
    w.begin(header("TBRoom", {"Unique_Id", "Room_Id", "Name", "Seats_Num", "Strict", "City_Id", "Building_Id",
                              "Merge_Id", "Reservation_Roles", "Misc_Flags", "Priority", "Meeting_Room",
                              "Conference_Hall", "Exam_Hall", "Seat_Num_X", "Seat_Num_Y", "Show_On_Web"}));
    for (const Room& r : w.p.roomArray) {
        w.at("room", r.id);
        // Misc_Flags gets an empty text, as rooms send nothing there. Seat_Num_X takes the columns
        // of seats and Seat_Num_Y the rows.
        if (!w.row({w.text(r.unique_id, "Unique_Id"), num(r.id), w.text(r.name, "Name"), num(r.num_of_seats),
                    num(r.strict), num(r.city_id), num(r.building_id), num(r.merge_id),
                    w.text(r.reservation_roles, "Reservation_Roles"), std::string(), num(r.priority),
                    num(r.meeting_room), num(r.conference_hall), num(r.final_exam), num(r.seats_columns),
                    num(r.seats_rows), num(r.show_on_web)}))
            return false;
    }
    // The rooms' header has to be closed before beginLink can open TBRoom_RProp.
    if (!w.finish()) return false;
    for (const Room& r : w.p.roomArray) {
        w.at("room", r.id);
        if (!exportOneToMany(w, "TBRoom_RProp", "Room_Id", "RProp_Id", r.id, r.room_properties)) return false;
    }
    return w.finish();
}

// The password is the one value that goes through secret instead of text. Employee_Number is sent
// as 0 for all tutors.
bool exportTutors(Publisher& w)
{
    w.begin(header("TBTutor", {"Unique_Id", "Tutor_Id", "First_Name", "Last_Name", "Code", "Email", "Password",
                               "Note", "PushNote", "Room_Id", "City_Id", "Flags", "Merge_Id", "Role", "Misc_Flags",
                               "Employee_Number"}));
    for (const Tutor& t : w.p.tutorArray) {
        w.at("tutor", t.id);
        if (!w.row({w.text(t.unique_id, "Unique_Id"), num(t.id), w.text(t.name, "First_Name"),
                    w.text(t.surname, "Last_Name"), w.text(t.code, "Code"), w.text(t.email, "Email"),
                    w.secret(t.password, "Password"), w.text(t.note, "Note"), w.text(t.pushnote, "PushNote"),
                    num(t.default_room), num(t.city_id), flags(t.flags), num(t.merge_id), w.text(t.role, "Role"),
                    w.text(t.misc_flags, "Misc_Flags"), num(0)}))
            return false;
    }
    return w.finish();
}

bool exportPrograms(Publisher& w)
{
    w.begin(header("TBProgram", {"Unique_Id", "Program_Id", "Name", "Translation", "Code", "Years", "Color",
                                 "City_Id", "Merge_Id", "Misc_Flags", "Points"}));
    // FillUniqueIds leaves out the programme with id 0 too. The two places have to agree, so that
    // a programme written here has its unique id.
    for (const Program& g : w.p.programArray) {
        // The default programme is the program's own, never published.
        if (g.id == 0) continue;
        w.at("program", g.id);
        if (!w.row({w.text(g.unique_id, "Unique_Id"), num(g.id), w.text(g.name, "Name"),
                    w.text(g.translation, "Translation"), w.text(g.code, "Code"), num(g.years), num(g.color),
                    num(g.city_id), num(g.merge_id), std::string(), num(g.points)}))
            return false;
    }
    return w.finish();
}

// Follows the programmes, to which Program_Id points. The branch's order is kept in Seq_Num.
bool exportBranches(Publisher& w)
{
    w.begin(header("TBBranch", {"Unique_Id", "Branch_Id", "Name", "Translation", "Code", "Year", "Students_Num",
                                "Program_Id", "Seq_Num", "Merge_Id", "Misc_Flags", "Points"}));
    for (const Branch& b : w.p.branchArray) {
        w.at("branch", b.id);
        if (!w.row({w.text(b.unique_id, "Unique_Id"), num(b.id), w.text(b.name, "Name"),
                    w.text(b.translation, "Translation"), w.text(b.code, "Code"), num(b.year), num(b.students),
                    num(b.program_id), num(b.order), num(b.merge_id), std::string(), num(b.points)}))
            return false;
    }
    return w.finish();
}

// Groups go out in map order in a single pass and are not sorted by parent, so a child's row may
// come before the row named in its Parent_Group_Id.
bool exportGroups(Publisher& w)
{
    w.begin(header("TBGroups", {"Groups_Id", "Unique_Id", "Branch_Id", "Name", "Students_Num", "Note", "PushNote",
                                "Password", "Email", "Flags", "Parent_Group_Id", "Group_Class", "City_Id",
                                "Merge_Id", "Misc_Flags"}));
    for (const Group* g : w.p.groupMap) {
        w.at("group", g->id);
        if (!w.row({num(g->id), w.text(g->unique_id, "Unique_Id"), num(g->branch_id), w.text(g->name, "Name"),
                    num(g->size), w.text(g->note, "Note"), w.text(g->pushnote, "PushNote"),
                    w.secret(g->password, "Password"), w.text(g->email, "Email"), flags(g->flags),
                    num(g->parent_id), num(g->group_class), num(g->city_id), num(g->merge_id),
                    w.text(g->misc_flags, "Misc_Flags")}))
            return false;
    }
    return w.finish();
}

// Course-part ids from `first` in course order; turns whose id is 0 or
// repeats an earlier one get a fresh id. True when any id changed.
bool renumberCourseTree(Project& p, int first)
{
    bool changed = false;
    // Takes the higher of the issued counter and the ids in use, so a fresh id cannot meet one
    // further down the tree.
    int largestTurn = p.turnIdsIssued;
    for (const Course* c : p.courseMap)
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns) largestTurn = std::max(largestTurn, t->id);
    // One set for all courses, as a turn id must be unique in the whole project and not just
    // within its part.
    std::unordered_set<int> turnIds;
    int next = first;
    for (Course* c : p.courseMap)
        for (CoursePart* cp : c->courseParts) {
            // Compared before the new id is set. Parts that already count up from first leave
            // changed untouched.
            if (cp->id != next) changed = true;
            cp->id = next++;
            for (Turn* t : cp->turns) {
                // The first holder of an id keeps it. With the ids 4, 4, 0 and a counter of 3, the
                // largest is 4, so the turns end up as 4, 5 and 6.
                if (t->id == 0 || !turnIds.insert(t->id).second) {
                    t->id = ++largestTurn;
                    turnIds.insert(t->id);
                    changed = true;
                }
            }
            // The map's keys follow the turns' ids.
            for (int i = 0; i < cp->turns.count(); ++i) cp->turns.ids[static_cast<size_t>(i)] = cp->turns.at(i)->id;
            // Lifted to the largest turn id given so far and not lowered, so the map does not fall
            // behind the new ids.
            cp->turns.maxId = std::max(cp->turns.maxId, largestTurn);
        }
    // next is one past the last id given: with first 100 and three parts they get 100 to 102, and
    // the counter becomes at least 102.
    p.coursePartIdsIssued = std::max(p.coursePartIdsIssued, next - 1);
    p.turnIdsIssued = std::max(p.turnIdsIssued, largestTurn);
    if (changed) {
        // Both indexes may still hold entries for the old ids, so they are emptied once an id has
        // changed.
        p.turnCourseIndex.clear();
        p.turnPartCourseIndex.clear();
    }
    return changed;
}

// Goes down the tree level by level: courses, parts, turns, turn parts, and after each level its
// links. A child's row thus finds its parent already written. The ids of parts and turns may be
// changed in the project itself on the way, which modelChanged tells the caller.
bool exportCourses(Publisher& w, bool& modelChanged)
{
    w.begin(header("TBCourse", {"Unique_Id", "Course_Id", "Execution_Type", "Name", "Translation", "Code",
                                "Preferred_Time", "Seq_Num", "Merge_Id", "Flags", "Misc_Flags", "ChiefTeacher_Id",
                                "PushNote", "Filter_Aid", "Points"}));
    for (const Course* c : w.p.courseMap) {
        w.at("course", c->id);
        if (!w.row({w.text(c->unique_id, "Unique_Id"), num(c->id), num(c->type), w.text(c->name, "Name"),
                    w.text(c->translation, "Translation"), w.text(c->code, "Code"), num(c->term), num(c->order),
                    num(c->merge_id), flags(c->flags), std::string(), num(c->exam_supervisor),
                    w.text(c->pushnote, "PushNote"), w.text(c->filter_aid, "Filter_Aid"), num(c->points)}))
            return false;
    }
    if (!w.finish()) return false;
    for (const Course* c : w.p.courseMap) {
        w.at("course", c->id);
        if (!exportOneToMany(w, "TBCourse_Branch", "Course_Id", "Branch_Id", c->id, c->branches)) return false;
    }
    if (!w.finish()) return false;

    // A negative answer means that the id could not be read; nothing is renumbered then.
    const int first = getNextId(w.db, "CoursePart");
    if (first < 0) return w.fail("the next course-part id could not be read");
    // Has to come before the first course-part row, because the parts, their links and the turns
    // below are all written with the new ids.
    if (renumberCourseTree(w.p, first)) modelChanged = true;

    w.begin(header("TBCoursePart", {"CoursePart_Id", "Unique_Id", "Flags", "ChiefTeacher_Id", "Course_Id",
                                    "CourseType_Id"}));
    for (const Course* c : w.p.courseMap)
        for (const CoursePart* cp : c->courseParts) {
            w.at("course part", cp->id);
            if (!w.row({num(cp->id), w.text(cp->unique_id, "Unique_Id"), flags(cp->flags), num(cp->exam_supervisor),
                        num(c->id), num(cp->type)}))
                return false;
        }
    if (!w.finish()) return false;
    for (const Course* c : w.p.courseMap)
        for (const CoursePart* cp : c->courseParts) {
            w.at("course part", cp->id);
            if (!exportOneToMany(w, "TBCoursePart_RProp", "CoursePart_Id", "RProp_Id", cp->id, cp->prerequisites))
                return false;
        }
    if (!w.finish()) return false;
    // In the compatibility mode the possible tutors of the parts are not written. deleteAllTables
    // empties their table in either case, so it then stays empty.
    if (!settings().advanced.CompatibilityModeSelectLecturers) {
        for (const Course* c : w.p.courseMap)
            for (const CoursePart* cp : c->courseParts) {
                w.at("course part", cp->id);
                if (!exportOneToMany(w, "TBCoursePart_Tutor", "CoursePart_Id", "Tutor_Id", cp->id,
                                     cp->possible_tutors))
                    return false;
            }
        if (!w.finish()) return false;
    }

    // The number of slots in a day, which prepareXmlDurationString needs to build the Duration
    // text.
    const int slots = w.p.timeList.count;
    w.begin(header("TBTurn", {"Turn_Id", "Unique_Id", "CoursePart_Id", "Seq_Num", "Room_Id", "Duration", "No_Pauses",
                              "Start_Hour", "Flags", "Merge_Id", "Valid_From", "Valid_To"}));
    for (const Course* c : w.p.courseMap)
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns) {
                w.at("turn", t->id);
                if (!w.row({num(t->id), w.text(t->unique_id, "Unique_Id"), num(cp->id), num(t->index),
                            num(t->room_id), w.text(prepareXmlDurationString(t, slots), "Duration"),
                            num(t->no_pauses), num(t->start_hour), flags(t->flags), num(t->merge_id),
                            num(t->fromWeek), num(t->toWeek)}))
                    return false;
            }
    if (!w.finish()) return false;
    for (const Course* c : w.p.courseMap)
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns) {
                w.at("turn", t->id);
                if (!exportOneToMany(w, "TBTurn_Tutor", "Turn_Id", "Tutor_Id", t->id, t->tutors)) return false;
            }
    // The turns' tutor links are closed here, so that the header of the turn parts starts on a
    // finished batch.
    if (!w.finish()) return false;

    // Read once, so that the header and the rows agree. The Code column exists in the statement
    // only when the setting is on.
    const bool codes = settings().advanced.SupportCodeInTurnPart != 0;
    if (codes)
        w.begin(header("TBTurnPart", {"TurnPart_Id", "Unique_Id", "Turn_Id", "Display_Name", "Code",
                                      "Use_Custom_Stud_Num", "Actual_Stud_Num", "Merge_Id"}));
    else
        w.begin(header("TBTurnPart", {"TurnPart_Id", "Unique_Id", "Turn_Id", "Display_Name", "Use_Custom_Stud_Num",
                                      "Actual_Stud_Num", "Merge_Id"}));
    for (const Course* c : w.p.courseMap)
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns)
                for (const TurnPart* tp : t->turnParts) {
                    w.at("turn part", tp->id);
                    Params row = {num(tp->id), w.text(tp->unique_id, "Unique_Id"), num(t->id),
                                  w.text(tp->display_name, "Display_Name")};
                    // Code must stand between Display_Name and Use_Custom_Stud_Num, as in the
                    // longer header. This is why the row is put together in steps.
                    if (codes) row.push_back(w.text(tp->code, "Code"));
                    row.insert(row.end(), {num(tp->use_cust_stud_num), num(tp->actual_students), num(tp->merge_id)});
                    if (!w.row(row)) return false;
                }
    if (!w.finish()) return false;
    // The groups come last, after all turn parts are written, in a second walk through the same
    // tree.
    for (const Course* c : w.p.courseMap)
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns)
                for (const TurnPart* tp : t->turnParts) {
                    w.at("turn part", tp->id);
                    if (!exportOneToMany(w, "TBTurnPart_Groups", "TurnPart_Id", "Groups_Id", tp->id, tp->groups))
                        return false;
                }
    return w.finish();
}

bool exportSchedules(Publisher& w, const std::vector<Schedule>& lessons)
{
    w.begin(header("TBSchedule", {"Schedule_Id", "Course_Id", "TurnPart_Id", "Room_Id", "Day_Id", "Time_Id",
                                  "Duration", "Valid_From", "Valid_To", "Misc_Id", "Merge_Id", "Flags", "Week_Flags",
                                  "Misc_Flags"}));
    // Lessons are numbered 1, 2, 3 in list order and get this as Schedule_Id. Their own id appears
    // just in the messages.
    int n = 0;
    for (const Schedule& s : lessons) {
        ++n;
        w.at("lesson", s.id);
        // Days and slots count from 0 in the project and from 1 in the database: day 0, start 3 is
        // sent as Day_Id 1, Time_Id 4, which is the slot that exportHours wrote as 4.
        if (!w.row({num(n), num(s.course_id), num(s.turn_part_id), num(s.room_id), num(s.day + 1), num(s.start + 1),
                    num(s.duration), num(s.fromWeek), num(s.toWeek), num(s.schedule_misc_id), num(s.merge_id),
                    flags(s.flags), w.text(s.week_flags, "Week_Flags"), w.text(s.misc_flags, "Misc_Flags")}))
            return false;
    }
    return w.finish();
}

}  // namespace

// Ties each link table to the list of a reservation that fills it. The last member is a pointer to
// that list, so one loop can write all three tables.
const ReservationLink kReservationLinks[3] = {{"TBReservation_Room", "Room_Id", &Reservation::rooms},
                                               {"TBReservation_Tutor", "Tutor_Id", &Reservation::tutors},
                                               {"TBReservation_Groups", "Groups_Id", &Reservation::groups}};

namespace {

// The reservation rows (those of `only`, all when null) with their links;
// Status 5 for the approved ones, 2 for the others.
bool writeReservations(Publisher& w, const Map<Reservation>& map, const std::set<int>& approved,
                       const std::set<int>* only)
{
    // Used in both passes below, so links are written for exactly those reservations whose own
    // rows were sent.
    auto wanted = [&](const Reservation* r) { return !only || only->count(r->id) > 0; };
    w.begin(header("TBReservation", {"Reservation_Id", "Type", "Note", "Owner_Id", "From_Week", "To_Week", "From_Day",
                                     "To_Day", "Begins_At", "Duration", "Merge_Id", "Status"}));
    for (const Reservation* r : map) {
        if (!wanted(r)) continue;
        w.at("reservation", r->id);
        // Days and start are moved from counting by 0 to counting by 1, while weeks go out
        // unchanged. An id found in approved gets status 5, so an approval is not lost when the
        // rows are written anew.
        if (!w.row({num(r->id), num(r->type), w.text(r->note, "Note"), num(r->owner), num(r->fromWeek),
                    num(r->toWeek), num(r->fromDay + 1), num(r->toDay + 1), num(r->start + 1), num(r->duration),
                    num(0), num(approved.count(r->id) ? 5 : 2)}))
            return false;
    }
    if (!w.finish()) return false;
    // The tables are the outer loop, since the batch holds one open header at a time. Each table
    // is filled for all reservations and finished before the next one begins.
    for (const ReservationLink& l : kReservationLinks) {
        for (const Reservation* r : map) {
            if (!wanted(r)) continue;
            w.at("reservation", r->id);
            if (!exportOneToMany(w, l.table, "Reservation_Id", l.column, r->id, r->*l.list)) return false;
        }
        if (!w.finish()) return false;
    }
    return true;
}

}  // namespace

// Inserts rows and nothing else: deleting old rows and handling the transaction are left to the
// caller. Returns 0 on success and -1 on failure, with the cause in reason when that pointer is
// given.
int exportReservations(vt::db::Connection& db, const Map<Reservation>& map, const std::set<int>& approved,
                       const std::set<int>* only, bool linkSeq, std::string* reason)
{
    PublishReport rep;
    Publisher w(db, P(), rep);
    w.linkSeq = linkSeq;
    InsertBatch& batch = insertBatch();
    vt::db::Connection* saved = batch.connection;
    // The batch is shared, so it is pointed at this connection for the call and handed back below
    // whether the writing succeeded or not.
    batch.connection = &db;
    const bool ok = writeReservations(w, map, approved, only);
    batch.connection = saved;
    // A failure can leave a table open. The header is switched off so that the next beginLink
    // prepares its own.
    batch.headerActive = 0;
    if (!ok && reason) *reason = rep.reason;
    return ok ? 0 : -1;
}

// Does for lessons what exportReservations does for reservations, with the same swap of the
// connection and the same results. The lessons come from the caller, not from the current project.
int exportScheduleRows(vt::db::Connection& db, const std::vector<Schedule>& lessons, std::string* reason)
{
    PublishReport rep;
    Publisher w(db, P(), rep);
    InsertBatch& batch = insertBatch();
    vt::db::Connection* saved = batch.connection;
    batch.connection = &db;
    const bool ok = exportSchedules(w, lessons);
    batch.connection = saved;
    // Cleared for success and failure alike, so no header of TBSchedule is left active for the
    // next user of the batch.
    batch.headerActive = 0;
    if (!ok && reason) *reason = rep.reason;
    return ok ? 0 : -1;
}

namespace {

// Three passes: the students, their groups, their courses. Flags is sent as 0 for all of them.
bool exportStudents(Publisher& w)
{
    w.begin(header("TBStudent", {"Student_Id", "First_Name", "Last_Name", "Email", "Student_Num", "Branch_Code",
                                 "Year", "Merge_Id", "Flags"}));
    for (const Student& s : w.p.studentArray) {
        w.at("student", s.id);
        if (!w.row({num(s.id), w.text(s.name, "First_Name"), w.text(s.surname, "Last_Name"), w.text(s.email, "Email"),
                    w.text(s.enrol_num, "Student_Num"), w.text(s.branch_code, "Branch_Code"), num(s.year),
                    num(s.merge_id), num(0)}))
            return false;
    }
    if (!w.finish()) return false;
    for (const Student& s : w.p.studentArray) {
        w.at("student", s.id);
        if (!exportOneToMany(w, "TBStudent_Groups", "Student_Id", "Groups_Id", s.id, s.groups)) return false;
    }
    if (!w.finish()) return false;
    for (const Student& s : w.p.studentArray) {
        w.at("student", s.id);
        // The course and its execution type stand at the same index of two lists. The shorter list
        // sets the count, so an entry without its partner is not written.
        const int n = std::min(s.courses.count(), s.courseTypes.count());
        for (int i = 0; i < n; ++i) {
            if (w.linkSeq) {
                w.beginLink(header("TBStudent_Course", {"Student_Id", "Course_Id", "ExecType_Id", "Seq_Num"}));
                // Built here and not through exportOneToMany because each link carries a second
                // id. The place counts from 1 here too.
                if (!w.row({num(s.id), num(s.courses[i]), num(s.courseTypes[i]), num(i + 1)})) return false;
            } else {
                w.beginLink(header("TBStudent_Course", {"Student_Id", "Course_Id", "ExecType_Id"}));
                if (!w.row({num(s.id), num(s.courses[i]), num(s.courseTypes[i])})) return false;
            }
        }
    }
    return w.finish();
}

// The ids of the reservations the web side approved (Status 5).
bool approvedReservations(vt::db::Connection& db, std::set<int>& ids, std::string& reason)
{
    // Must run before the old rows are deleted, as the approvals stand only in the database.
    // writeReservations puts them back by id.
    std::vector<vt::db::Row> rows;
    if (querySQL(db, "select Reservation_Id from TBReservation where Status = 5", {}, rows) != 0) {
        reason = "the approved reservations could not be read: " + db.errorMessage();
        return false;
    }
    for (const auto& r : rows)
        if (!r.empty() && r[0]) ids.insert(std::atoi(r[0]->c_str()));
    return true;
}

bool writeHistoryLog(Publisher& w)
{
    const char* sql = "insert into TBHistoryLog (Username, Description, EventType, Misc_Id) values (?, ?, 10, 0)";
    // The statement does not go through begin and row, so table and record are set by hand for the
    // messages of sendable.
    w.table = "TBHistoryLog";
    w.record = "the publish";
    Params values = {w.text(settings().userName, "Username"), w.text(PublishHistoryDescription(), "Description")};
    // row would have stopped on a refused text, but it is not used here, so the check is made
    // before the insert.
    if (w.refused) return false;
    if (!executeWithRetry(w.db, sql, values)) return w.fail("writing the history row failed: " + w.db.errorMessage());
    return true;
}

}  // namespace

bool IsValidUniqueId(const std::string& uid)
{
    // A GUID written out has 32 digits and four hyphens, 36 characters. The length is what is
    // tested, not the characters themselves.
    return uid.size() == 36 && uid != "-1";
}

bool FillUniqueIds(Project& p)
{
    bool changed = false;
    // An id of the right length is kept, so the same room or course has the same unique id in the
    // next publish. changed tells whether the project now differs from what was loaded.
    auto fix = [&](std::string& uid) {
        if (IsValidUniqueId(uid)) return;
        uid = vt::sys::newGuidText();
        changed = true;
    };
    for (Property& t : p.executionTypeList.items) fix(t.unique_id);
    for (Property& t : p.roomPropertyList.items) fix(t.unique_id);
    for (Room& r : p.roomArray) fix(r.unique_id);
    for (Tutor& t : p.tutorArray) fix(t.unique_id);
    for (Program& g : p.programArray)
        if (g.id != 0) fix(g.unique_id);
    for (Branch& b : p.branchArray) fix(b.unique_id);
    for (Group* g : p.groupMap) fix(g->unique_id);
    for (Course* c : p.courseMap) {
        fix(c->unique_id);
        for (CoursePart* cp : c->courseParts) {
            fix(cp->unique_id);
            for (Turn* t : cp->turns) {
                fix(t->unique_id);
                for (TurnPart* tp : t->turnParts) fix(tp->unique_id);
            }
        }
    }
    return changed;
}

// Adds the first address of this host to the fixed text. With no address the text stands alone.
std::string PublishHistoryDescription()
{
    std::string description = MAIN_HISTORYLOG_EXPORT_DESC;
    const std::vector<std::string> addresses = vt::sys::hostAddresses();
    if (!addresses.empty()) description += ", IP=" + addresses.front();
    return description;
}

int deleteAllTables(vt::db::Connection& db)
{
    // Link tables stand before the tables they join, so no link is left pointing to a deleted row.
    // A table newly added to the export belongs in this list too, or its old rows would stay.
    // TBHistoryLog is left out, so the entries of earlier publishes remain.
    static const char* const order[] = {
        "TBStudent_Groups", "TBStudent_Course",   "TBStudent",          "TBReservation_Room", "TBReservation_Tutor",
        "TBReservation_Groups", "TBReservation",  "TBSettings",         "TBHoliday",          "TBRoom_RProp",
        "TBCoursePart_RProp", "TBRProp",          "TBTurn_Tutor",       "TBTurnPart_Groups",  "TBGroups",
        "TBCourse_Branch",  "TBSchedule",         "TBRoom",             "TBTurnPart",         "TBTurn",
        "TBCoursePart_Tutor", "TBCoursePart",     "TBTutor",            "TBCourse",           "TBBranch",
        "TBProgram",        "TBBuilding_Dist",    "TBBuilding",         "TBCity_Dist",        "TBCity",
        "TBTime",           "TBWeek",             "TBCourseType",
    };
    // Stops at the first table that fails and sets no reason; publishModel then takes the error
    // from the connection and rolls the deletions back.
    for (const char* table : order)
        if (!executeWithRetry(db, std::string("delete from ") + table)) return -1;
    return 0;
}

// Replaces the content of the database by the project, all or nothing. Returns 0 on success or -1
// with the reason in the report. The project can be altered even when this fails, as missing ids
// are filled in before the writing.
int publishModel(vt::db::Connection& db, Project& p, const PublishHooks& hooks, PublishReport* report)
{
    PublishReport local;
    // The report may be null; the local one then takes its place, so the code below need not ask.
    // A report used before is cleared first.
    PublishReport& rep = report ? *report : local;
    rep = PublishReport();
    auto fail = [&](const std::string& why) {
        if (rep.reason.empty()) rep.reason = why;
        rep.status = -1;
        qmzLog(LOG_MAJOR, "DB export finished with errors: %s", rep.reason.c_str());
        return -1;
    };
    BusyScope busy;
    std::string why;
    // The schema is made ready before the transaction begins, and before LinkOrderKept looks at
    // whether link rows can carry their place.
    if (EnsureSchema(db, &why) != 0) return fail(why);
    const bool linkSeq = LinkOrderKept(db);

    // The model gets its unique ids first: the same ids go to every table.
    if (FillUniqueIds(p)) rep.modelChanged = true;

    InsertBatch& batch = insertBatch();
    vt::db::Connection* savedConnection = batch.connection;
    batch.connection = &db;
    // Gives the shared batch back on each way out of the function, the early returns included, and
    // leaves no header active.
    struct Restore {
        InsertBatch& b;
        vt::db::Connection* c;
        ~Restore()
        {
            b.connection = c;
            b.headerActive = 0;
        }
    } restore{batch, savedConnection};

    if (db.setAutocommit(false) != 0) return fail("no transaction could be begun: " + db.errorMessage());
    // Callers put the reason together before this runs, so it holds the connection's error from
    // before the rollback. Autocommit is switched on again for whoever uses the connection next.
    auto rollback = [&](const std::string& reason) {
        db.rollback();
        db.setAutocommit(true);
        return fail(reason);
    };
    // A lock another office took since the question before the publish is
    // not written over.
    DBLockInfo lock;
    // Asked inside the transaction and before the first deletion, so a lock found here leaves the
    // tables as they were.
    if (ReadDBLock(db, &lock))
        return rollback("the database was locked by " + lock.user + " since " + lock.timestamp);
    std::set<int> approved;
    if (!approvedReservations(db, approved, why)) return rollback(why);

    qmzLog(LOG_INFO, "DB export started");
    Publisher w(db, p, rep);
    w.linkSeq = linkSeq;
    int step = 0;
    // Returns true so that it can stand between the exports in the chain below; the hook reports
    // progress and cannot stop the run. A full run counts 18 steps, from the deletion to the
    // students.
    auto next = [&] {
        ++step;
        if (hooks.progress) hooks.progress(step);
        return true;
    };
    bool modelChanged = false;
    // The first false ends the chain. The order carries meaning: the deletion comes first, tables
    // that others refer to come before those, and the lessons follow the courses whose turn parts
    // they name. The history row is last, so it is written only after everything else went
    // through.
    const bool ok = next() && deleteAllTables(db) == 0 && next() && exportSettings(w) && next() &&
                    exportHolidays(w) && next() && exportHours(w) && next() && exportWeeks(w) && next() &&
                    exportCities(w) && next() && exportBuildings(w) && next() && exportExecutionTypes(w) && next() &&
                    exportRoomProperties(w) && next() && exportRooms(w) && next() && exportTutors(w) && next() &&
                    exportPrograms(w) && next() && exportBranches(w) && next() && exportGroups(w) && next() &&
                    exportCourses(w, modelChanged) && next() && exportSchedules(w, p.scheduleArray) && next() &&
                    writeReservations(w, p.reservationMap, approved, nullptr) && next() &&
                    exportStudents(w) && writeHistoryLog(w);
    // Taken over before the result is looked at, because a rollback restores the database but not
    // the ids already changed in the project.
    if (modelChanged) rep.modelChanged = true;
    if (!ok) {
        // The export functions leave a reason when they fail, so an empty one points to
        // deleteAllTables.
        return rollback(rep.reason.empty() ? "the deletion of the old rows failed: " + db.errorMessage() : rep.reason);
    }
    // The baseline and the sync marks below are touched only after this succeeded. Clearing them
    // earlier would lose pending changes if the commit failed.
    if (db.commit() != 0) return rollback("the commit failed: " + db.errorMessage());
    db.setAutocommit(true);
    // The database now holds the project: its ids are the baseline of the
    // next synchronisation, its changes and deletions are written, and
    // nothing taken in is to be handed back.
    SetDbBaseline(db, p);
    for (Reservation* r : p.reservationMap) r->syncState = 0;
    p.deletedReservationIds.clear();
    rep.lastReservationId = p.lastDbReservationId;
    ClearSyncLists();
    qmzLog(LOG_INFO, "DB export finised successfully");
    return 0;
}
