/*
 * Rebuilds a project from the tables of the shared database. LoadFromDB opens the connection, has
 * LoadModelFromDb fill a fresh Project and header, and replaces the open project only when that
 * succeeded. LoadModelFromDb checks that the tables exist and runs the Loader's steps in a fixed
 * order, because later steps look up what earlier ones put into the project, the header and the
 * Loader's id maps. A step returning false ends the load with its reason in the report. Records
 * that do not fit are logged, counted and skipped, while link rows without a known parent are
 * passed over silently.
 */
#include "database/dbimport.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>

#include "database/dbexport.h"
#include "database/dbschema.h"
#include "database/dbsession.h"
#include "database/dbsettings.h"
#include "database/dbsync.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textforms.h"
#include "model/tutor.h"
#include "project/projectfile.h"
#include "project/schoolyear.h"

namespace {

using vt::db::Row;

constexpr int kDays = 7;
constexpr int kDefaultProgramYears = 4;

// The cells of one fetched row: a NULL number reads as 0, a NULL text as "".
struct Cells {
    // Only a reference: the fetched row must outlive the Cells object, which is why one is made
    // per row inside each loop.
    const Row& r;
    int i(size_t k) const
    {
        // A column past the end of the row counts as NULL. Text that does not start with a number
        // also gives 0.
        if (k >= r.size() || !r[k]) return 0;
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(r[k]->c_str(), &end, 10);
        // errno reports an overflow of long long, the comparisons one of int; both give 0 rather
        // than a wrapped number.
        if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return 0;
        return static_cast<int>(v);
    }
    // The bits pass through a signed int, so a negative cell keeps its pattern: -1 becomes
    // 4294967295.
    uint32_t u(size_t k) const { return static_cast<uint32_t>(i(k)); }
    // A limit of 0 means the text is taken uncut.
    std::string t(size_t k, size_t limit = 0) const
    {
        if (k >= r.size() || !r[k]) return {};
        return limit ? CutText(*r[k], limit) : *r[k];
    }
};

// Holds the state of one load. It owns neither the connection nor the project, header and report
// it fills, so all four must outlive it. Each dbLoad... method is one step and returns false only
// after a reason has been put into the report through fail().
struct Loader {
    vt::db::Connection& db;
    Project& p;
    ProjectFileHeader& h;
    DbLoadReport& rep;
    // Asked once, when the Loader is made, so that all link queries of a load order their rows by
    // the same rule.
    const bool linkSeq;

    Loader(vt::db::Connection& c, Project& project, ProjectFileHeader& header, DbLoadReport& r)
        : db(c), p(project), h(header), rep(r), linkSeq(LinkOrderKept(c))
    {
    }

    bool fail(const std::string& why)
    {
        // The first reason is kept, since it is the cause of the failure. The result is always
        // false, so a step can end with "return fail(...)".
        if (rep.error.empty()) rep.error = why;
        return false;
    }
    bool query(const std::string& sql, std::vector<Row>& rows)
    {
        // Callers may reuse one vector for several statements, as dbLoadStudents does; it is
        // emptied here first. After each successful query waiting events are processed, if the
        // service is set, so the window stays responsive during a long load.
        rows.clear();
        if (querySQL(db, sql, {}, rows) != 0) return fail("reading the database failed: " + db.errorMessage());
        if (services().processEvents) services().processEvents();
        return true;
    }
    // " order by <lead>, <place in the parent's list>, <fallback>": rows
    // without a place (added by the web side) follow in id order.
    std::string linkOrder(const std::string& lead, const std::string& fallback) const
    {
        // Seq_Num is named only when the link order is kept; otherwise the fallback alone sorts
        // the children of a parent. With it, places 1, 2 and NULL sort as 1, 2, 2147483647, which
        // puts the row without a place last.
        if (!linkSeq) return " order by " + lead + ", " + fallback;
        return " order by " + lead + ", coalesce(Seq_Num, 2147483647), " + fallback;
    }
    bool full(const char* store, size_t limit)
    {
        // Too many rows end the whole load instead of cutting the table short, because later
        // tables refer to these records by id.
        return fail("the database holds more " + std::string(store) + " than the project can hold (" +
                    std::to_string(limit) + "); nothing was loaded");
    }
    void leftOut(const char* what, int n)
    {
        // Steps may call this with 0 after their loop; then no entry is made, so the report lists
        // only tables that lost rows.
        if (n <= 0) return;
        rep.leftOut += n;
        rep.leftOutWhat.push_back(std::string(what) + ": " + std::to_string(n));
    }
    // Link rows (parent, child) in the order written.
    bool links(const std::string& table, const std::string& parent, const std::string& child,
               const std::function<void(int parent, int child)>& add)
    {
        // The callback gets the parent and child ids and decides itself what to do when the parent
        // is unknown. The children arrive in their final order, so adding them one by one keeps
        // it.
        std::vector<Row> rows;
        if (!query("select " + parent + ", " + child + " from " + table + linkOrder(parent, child), rows)) return false;
        for (const Row& r : rows) add(Cells{r}.i(0), Cells{r}.i(1));
        return true;
    }

    // ---- settings

    bool dbLoadSettings()
    {
        std::vector<Row> rows;
        if (!query("select Name, Value from TBSettings", rows)) return false;
        std::map<std::string, std::string> values;
        for (const Row& r : rows) values[Cells{r}.t(0)] = Cells{r}.t(1);
        // These settings are required, and their presence is checked before any is read, because
        // values[name] below would silently create an empty entry for a missing one. An entirely
        // empty table gets its own message: nothing was published yet.
        for (const char* name : {"year", "build", "winter_semester", "summer_semester", "view_mode", "default_seats",
                                 "primary", "secondary", "iterations", "iterations_prof", "iterations_grp", "flags",
                                 "max_grp_hrs", "max_tut_hrs", "max_grp_trvls", "max_tut_trvls", "loc_sel_mode"})
            if (!values.count(name))
                return fail(rows.empty() ? std::string("the database holds no published timetable")
                                         : "the database holds no setting '" + std::string(name) + "'");
        // Accepts the range of a signed and of an unsigned 32-bit number, since flag words go
        // through here too: "4294967295" becomes the int -1 and, cast back to uint32_t further
        // down, has all 32 bits set again. An empty text fails because strtoll then leaves end at
        // the start.
        auto number = [&](const char* name, int& out) {
            const std::string& v = values[name];
            char* end = nullptr;
            errno = 0;
            long long n = std::strtoll(v.c_str(), &end, 10);
            if (end == v.c_str() || errno == ERANGE || n > UINT32_MAX || n < INT32_MIN)
                return fail("the setting '" + std::string(name) + "' is not a number: '" + v + "'");
            out = static_cast<int>(n);
            return true;
        };
        auto period = [&](const char* name, int& a, int& b) {
            if (ReadPeriodString(values[name], &a, &b) != 0)
                return fail("the setting '" + std::string(name) + "' is not of the form first-last: '" + values[name] +
                            "'");
            return true;
        };
        auto semester = [&](const char* name, Semester& s) {
            // Read into a local first, so the header's semester stays as it was when the text or
            // one of its dates is refused.
            Semester v;
            if (ReadSemesterString(values[name], &v.startDay, &v.startMonth, &v.endDay, &v.endMonth) != 0 ||
                checkDate(v.startDay, v.startMonth) != 0 || checkDate(v.endDay, v.endMonth) != 0)
                return fail("the setting '" + std::string(name) + "' is not a semester: '" + values[name] + "'");
            s = v;
            return true;
        };
        SchoolYearSettings& y = h.schoolYear;
        ProjectLevelSettings& m = h.misc;
        int flagWord = 0, build = 0;
        // The chain stops at the first setting that cannot be read, so the report names that one.
        if (!number("year", y.schoolYear) || !number("build", build) ||
            !semester("winter_semester", y.winterSemester) || !semester("summer_semester", y.summerSemester) ||
            !number("view_mode", m.viewMode) || !number("default_seats", m.defaultSeats) ||
            !period("primary", m.primaryFrom, m.primaryTo) || !period("secondary", m.secondaryFrom, m.secondaryTo) ||
            !number("iterations", m.iterations) || !number("iterations_prof", m.iterationsProf) ||
            !number("iterations_grp", m.iterationsGrp) || !number("flags", flagWord) ||
            !number("max_grp_hrs", m.maxGrpHrs) || !number("max_tut_hrs", m.maxTutHrs) ||
            !number("max_grp_trvls", m.maxGrpTrvls) || !number("max_tut_trvls", m.maxTutTrvls) ||
            !number("loc_sel_mode", m.locSelMode))
            return false;
        if (y.schoolYear < MIN_SCHOOL_YEAR || y.schoolYear > MAX_SCHOOL_YEAR)
            return fail("the setting 'year' is no school year: " + std::to_string(y.schoolYear));
        h.build = build;
        // Without a "mode" setting the project is not in basic mode.
        h.basicMode = values.count("mode") && values["mode"] == "basic";
        m.settingsFlags = static_cast<uint32_t>(flagWord);
        int more = 0;
        // From here on the settings are optional. One that is absent leaves the header's value
        // alone, but one that is present and malformed still fails the load.
        if (values.count("more_flags")) {
            if (!number("more_flags", more)) return false;
            m.moreFlags = static_cast<uint32_t>(more);
        }
        if (values.count("max_grp_hrs_week") && !number("max_grp_hrs_week", m.maxGrpHrsWeek)) return false;
        if (values.count("max_tut_hrs_week") && !number("max_tut_hrs_week", m.maxTutHrsWeek)) return false;
        if (values.count("org_city")) y.orgCity = values["org_city"];
        if (values.count("org_name")) y.orgName = values["org_name"];
        // Terms count from 1 in the setting names and from 0 in the arrays: i = 0 reads
        // "term1_name" and "term1_weeks".
        for (size_t i = 0; i < y.termNames.size(); ++i) {
            const std::string n = "term" + std::to_string(i + 1);
            if (values.count(n + "_name")) y.termNames[i] = values[n + "_name"];
            if (values.count(n + "_weeks") && !period((n + "_weeks").c_str(), y.termFromWeek[i], y.termToWeek[i]))
                return false;
        }
        return true;
    }

    // ---- property lists, time slots, holidays, locations

    bool properties(const char* entity, PropertyList& list, bool withCode)
    {
        // The entity gives both the table and its id column: "RProp" reads RProp_Id from TBRProp.
        // Code and Misc_Flags go to the end of the column list, so cells 0 to 2 mean the same with
        // and without them.
        const std::string e = entity;
        std::vector<Row> rows;
        const std::string cols = e + "_Id, Unique_Id, Name" + (withCode ? ", Code, Misc_Flags" : "");
        if (!query("select " + cols + " from TB" + e + " order by " + e + "_Id", rows)) return false;
        list.items.clear();
        for (const Row& r : rows) {
            Cells c{r};
            Property pr;
            pr.id = c.i(0);
            pr.unique_id = c.t(1, UNIQUE_ID_LEN);
            pr.name = c.t(2);
            if (withCode) {
                pr.code = c.t(3);
                pr.misc_flags = c.t(4);
            }
            list.items.push_back(std::move(pr));
        }
        return true;
    }
    bool dbLoadRoomProperties() { return properties("RProp", p.roomPropertyList, false); }
    bool dbLoadCourseTypes() { return properties("CourseType", p.executionTypeList, true); }

    static SlotClock clockOf(const std::string& label)
    {
        // Takes the hour before the first separator and the minute after it: "8.15" gives 8 and
        // 15, "8" gives 8 and 0. An hour outside 0-23 becomes 7 and a minute outside 0-59 becomes
        // 0, each on its own, so "25:30" gives 7 and 30.
        SlotClock c;
        c.hour = std::atoi(label.c_str());
        c.minute = 0;
        const size_t sep = label.find_first_of(":.-/_");
        if (sep != std::string::npos) c.minute = std::atoi(label.c_str() + sep + 1);
        if (c.hour > 23 || c.hour < 0) c.hour = 7;
        if (c.minute > 59 || c.minute < 0) c.minute = 0;
        return c;
    }

    bool dbLoadTimeSlots()
    {
        std::vector<Row> rows;
        if (!query("select Time_Id, Start_Hour, End_Hour from TBTime order by Time_Id", rows)) return false;
        if (rows.empty()) {
            qmzLog(LOG_WARNING, "The database holds no time slot; the default day is kept");
            return true;
        }
        // Checked before the loop, because each row also writes an entry of timeSlotClock.
        if (rows.size() > static_cast<size_t>(MAX_TIME_SLOTS)) return full("time slots", MAX_TIME_SLOTS);
        TimeList list;
        NewTimeList(&list, static_cast<int>(rows.size()), 2);
        for (const Row& r : rows) {
            Cells c{r};
            const std::string start = c.t(1), end = c.t(2);
            // The count before the slot is added is the index the slot will get, so the clock must
            // be stored before AddToTimeList is called.
            p.timeSlotClock[static_cast<size_t>(list.count)] = clockOf(start);
            AddToTimeList(&list, start.c_str(), end.c_str());
        }
        p.timeList = std::move(list);
        // The periods of the day end within it.
        const int last = p.timeList.count - 1;
        // The settings were read before the number of slots was known, so the bounds can be cut
        // only now. With 10 slots the last index is 9, and a period ending at 12 ends at 9.
        h.misc.primaryTo = std::min(h.misc.primaryTo, last);
        h.misc.secondaryTo = std::min(h.misc.secondaryTo, last);
        h.misc.secondShiftTo = std::min(h.misc.secondShiftTo, last);
        return true;
    }

    bool dbLoadHolidays()
    {
        std::vector<Row> rows;
        if (!query("select Value from TBHoliday order by M, D", rows)) return false;
        ClearIntList(&p.holidayDays);
        ClearIntList(&p.holidayMonths);
        int bad = 0;
        std::vector<std::pair<int, int>> days;  // month, day
        for (const Row& r : rows) {
            int d = 0, m = 0;
            const std::string v = Cells{r}.t(0);
            // The text must parse and also be a real date; otherwise the row is left out and the
            // load goes on.
            if (ReadHolidayString(v, &d, &m) != 0 || checkDate(d, m) != 0) {
                qmzLog(LOG_WARNING, "Loading from the database: the holiday '%s' is no day and month; left out",
                       v.c_str());
                ++bad;
                continue;
            }
            days.push_back({m, d});
        }
        // In the order of the school year, from the winter semester's month.
        const int first = h.schoolYear.winterSemester.startMonth;
        // Months are numbered from the winter semester's first one, modulo 12. With first = 10,
        // October gives 0, December 2, January (1 - 10 + 12) % 12 = 3 and September 11, so a
        // December holiday comes before a January one. Within a month the day decides.
        std::stable_sort(days.begin(), days.end(), [first](const auto& a, const auto& b) {
            const int x = (a.first - first + 12) % 12, y = (b.first - first + 12) % 12;
            return x != y ? x < y : a.second < b.second;
        });
        // The two lists run in parallel: entry n of one belongs to entry n of the other, so both
        // are always added to together.
        for (const auto& [m, d] : days) {
            AddToIntList(&p.holidayDays, d);
            AddToIntList(&p.holidayMonths, m);
        }
        leftOut("holidays", bad);
        return true;
    }

    bool dbLoadCities()
    {
        std::vector<Row> rows;
        if (!query("select City_Id, Name from TBCity", rows)) return false;
        for (const Row& r : rows) {
            auto c = std::make_unique<City>();
            c->id = Cells{r}.i(0);
            c->name = Cells{r}.t(1);
            InsertElement(&p.cityMap, std::move(c));
        }
        return true;
    }
    bool dbLoadCityDistances()
    {
        std::vector<Row> rows;
        if (!query("select Parent_Id, City_Id, Distance from TBCity_Dist", rows)) return false;
        // Needs the cities loaded by the step before. A row whose Parent_Id is unknown is ignored;
        // the other city's id is stored without a lookup.
        for (const Row& r : rows)
            if (City* c = GetElementById(&p.cityMap, Cells{r}.i(0))) MapAddInt(&c->distances, Cells{r}.i(1), Cells{r}.i(2));
        return true;
    }
    bool dbLoadBuildings()
    {
        std::vector<Row> rows;
        if (!query("select Building_Id, City_Id, Name from TBBuilding", rows)) return false;
        for (const Row& r : rows) {
            auto b = std::make_unique<Building>();
            b->id = Cells{r}.i(0);
            b->city_id = Cells{r}.i(1);
            b->name = Cells{r}.t(2);
            InsertElement(&p.buildingMap, std::move(b));
        }
        return true;
    }
    bool dbLoadBuildingDistances()
    {
        std::vector<Row> rows;
        if (!query("select Parent_Id, Building_Id, Distance from TBBuilding_Dist", rows)) return false;
        // Works like the city distances and likewise needs its parents, the buildings, loaded
        // first.
        for (const Row& r : rows)
            if (Building* b = GetElementById(&p.buildingMap, Cells{r}.i(0)))
                MapAddInt(&b->distances, Cells{r}.i(1), Cells{r}.i(2));
        return true;
    }

    // ---- rooms, tutors, programmes, branches, groups

    template <class T>
    static std::unordered_map<int, T*> indexOf(std::vector<T>& a)
    {
        // The map points into the vector, so it is valid only while the vector does not grow. When
        // an id repeats, emplace keeps the first record.
        std::unordered_map<int, T*> m;
        for (T& x : a) m.emplace(x.id, &x);
        return m;
    }

    bool dbLoadRooms()
    {
        std::vector<Row> rows;
        if (!query("select Unique_Id, Room_Id, Name, Seats_Num, Strict, City_Id, Building_Id, Merge_Id, "
                   "Reservation_Roles, Priority, Meeting_Room, Conference_Hall, Exam_Hall, Seat_Num_X, Seat_Num_Y, "
                   "Show_On_Web from TBRoom" +
                       std::string(" order by Show_On_Web, Room_Id"),
                   rows))
            return false;
        if (rows.size() > static_cast<size_t>(MAX_ROOMS)) return full("rooms", MAX_ROOMS);
        for (const Row& r : rows) {
            Cells c{r};
            Room m;
            clearRoom(&m);
            m.unique_id = c.t(0, UNIQUE_ID_LEN);
            m.id = c.i(1);
            m.name = c.t(2, ROOM_NAME_LEN);
            m.num_of_seats = c.i(3);
            m.strict = c.i(4);
            m.city_id = c.i(5);
            m.building_id = c.i(6);
            m.merge_id = c.i(7);
            // A NULL leaves what clearRoom set, which an empty text would overwrite.
            if (r[8]) m.reservation_roles = c.t(8);
            m.priority = c.i(9);
            m.meeting_room = c.i(10);
            m.conference_hall = c.i(11);
            m.final_exam = c.i(12);
            m.seats_columns = c.i(13);
            m.seats_rows = c.i(14);
            m.show_on_web = c.i(15);
            p.roomArray.push_back(std::move(m));
        }
        // Built only after the last push_back, since a growing array would leave its pointers
        // dangling.
        auto rooms = indexOf(p.roomArray);
        return links("TBRoom_RProp", "Room_Id", "RProp_Id", [&](int room, int prop) {
            auto it = rooms.find(room);
            if (it != rooms.end()) AddToIntListIN(&it->second->room_properties, prop);
        });
    }

    bool dbLoadTutors()
    {
        std::vector<Row> rows;
        if (!query("select Unique_Id, Tutor_Id, First_Name, Last_Name, Code, Email, Password, Note, PushNote, "
                   "Room_Id, City_Id, Flags, Merge_Id, Role, Misc_Flags from TBTutor" +
                       std::string(" order by Tutor_Id"),
                   rows))
            return false;
        if (rows.size() > static_cast<size_t>(MAX_TUTORS)) return full("tutors", MAX_TUTORS);
        for (const Row& r : rows) {
            Cells c{r};
            Tutor t;
            clearTutor(&t);
            t.unique_id = c.t(0, UNIQUE_ID_LEN);
            t.id = c.i(1);
            t.name = c.t(2, TUTOR_NAME_LEN);
            t.surname = c.t(3, TUTOR_NAME_LEN);
            t.code = c.t(4);
            t.email = c.t(5);
            t.password = c.t(6);
            t.note = c.t(7);
            t.pushnote = c.t(8, TUTOR_PUSHNOTE_LEN);
            t.default_room = c.i(9);
            t.city_id = c.i(10);
            t.flags = c.u(11);
            t.merge_id = c.i(12);
            if (r[13]) t.role = c.t(13);
            // A tutor without a value of their own gets the project's maximum of hours as text, so
            // the settings must have been loaded before the tutors.
            t.misc_flags = r[14] ? c.t(14) : std::to_string(h.misc.maxTutHrs);
            p.tutorArray.push_back(std::move(t));
        }
        return true;
    }

    bool dbLoadPrograms()
    {
        std::vector<Row> rows;
        if (!query("select Unique_Id, Program_Id, Name, Translation, Code, Years, Color, City_Id, Merge_Id, Points "
                   "from TBProgram" +
                       std::string(" order by Program_Id"),
                   rows))
            return false;
        p.programArray.clear();
        // The default programme always takes the first place and is not read from the table. It
        // counts against the limit, hence the + 1 below and the MAX_PROGRAMS - 1 in the message.
        p.programArray.push_back(NewDefaultProgram());
        if (rows.size() + 1 > static_cast<size_t>(MAX_PROGRAMS)) return full("study programs", MAX_PROGRAMS - 1);
        for (const Row& r : rows) {
            Cells c{r};
            Program g;
            initProgram(&g);
            g.unique_id = c.t(0, UNIQUE_ID_LEN);
            g.id = c.i(1);
            g.name = c.t(2, PROGRAM_NAME_LEN);
            g.translation = c.t(3);
            g.code = c.t(4, PROGRAM_CODE_LEN);
            g.years = c.i(5);
            // Years out of range are replaced, not refused, so the programme and the branches that
            // name it stay in the project.
            if (g.years < 1 || g.years > MAX_PROGRAM_YEARS) {
                qmzLog(LOG_WARNING, "Programme %d has %d years, not within 1-%d; %d are used instead", g.id, g.years,
                       MAX_PROGRAM_YEARS, kDefaultProgramYears);
                g.years = kDefaultProgramYears;
            }
            // NULL becomes -1, which keeps "no color" apart from the color 0.
            g.color = r[6] ? c.i(6) : -1;
            g.city_id = c.i(7);
            g.merge_id = c.i(8);
            g.points = c.i(9);
            // Id 0 belongs to the default programme added above; a second record with it would
            // make lookups by id ambiguous.
            if (g.id == 0) {
                qmzLog(LOG_WARNING, "Loading from the database: a programme with id 0 is the default one; left out");
                leftOut("programs", 1);
                continue;
            }
            p.programArray.push_back(std::move(g));
        }
        return true;
    }

    bool dbLoadBranches()
    {
        std::vector<Row> rows;
        if (!query("select Unique_Id, Branch_Id, Name, Translation, Code, Year, Students_Num, Program_Id, Seq_Num, "
                   "Merge_Id, Points from TBBranch" +
                       std::string(" order by Branch_Id"),
                   rows))
            return false;
        if (rows.size() > static_cast<size_t>(MAX_BRANCHES)) return full("branches", MAX_BRANCHES);
        for (const Row& r : rows) {
            Cells c{r};
            Branch b;
            clearBranch(&b);
            b.unique_id = c.t(0, UNIQUE_ID_LEN);
            b.id = c.i(1);
            b.name = c.t(2, BRANCH_NAME_LEN);
            b.translation = c.t(3);
            b.code = c.t(4, BRANCH_CODE_LEN);
            b.year = c.i(5);
            b.students = c.i(6);
            b.program_id = c.i(7);
            b.order = c.i(8);
            b.merge_id = c.i(9);
            b.points = c.i(10);
            p.branchArray.push_back(std::move(b));
        }
        return true;
    }

    bool dbLoadGroups()
    {
        std::vector<Row> rows;
        if (!query("select Groups_Id, Unique_Id, Branch_Id, Name, Students_Num, Note, PushNote, Password, Email, "
                   "Flags, Parent_Group_Id, Group_Class, City_Id, Merge_Id, Misc_Flags from TBGroups",
                   rows))
            return false;
        for (const Row& r : rows) {
            Cells c{r};
            auto g = std::make_unique<Group>();
            g->id = c.i(0);
            g->unique_id = c.t(1, UNIQUE_ID_LEN);
            g->branch_id = c.i(2);
            g->name = c.t(3, GROUP_NAME_LEN);
            g->size = c.i(4);
            g->note = c.t(5, GROUP_NOTE_LEN);
            g->pushnote = c.t(6, GROUP_PUSHNOTE_LEN);
            g->password = c.t(7);
            g->email = c.t(8, GROUP_EMAIL_LEN);
            g->flags = c.u(9);
            g->parent_id = c.i(10);
            g->group_class = c.i(11);
            g->city_id = c.i(12);
            g->merge_id = c.i(13);
            g->misc_flags = c.t(14);
            // Copied out of the record, so the check and the message do not depend on g, which
            // gives up the group when it is inserted.
            const int id = g->id;
            if (GetElementById(&p.groupMap, id)) {
                qmzLog(LOG_WARNING, "Loading from the database: group id %d appears twice; the second is left out", id);
                leftOut("groups", 1);
                continue;
            }
            InsertElement(&p.groupMap, std::move(g));
        }
        return true;
    }

    // ---- reservations

    bool dbLoadReservations()
    {
        std::vector<Row> rows;
        if (!query("select Reservation_Id, Type, Note, Owner_Id, From_Week, To_Week, From_Day, To_Day, Begins_At, "
                   "Duration from TBReservation",
                   rows))
            return false;
        // At least one slot is assumed, so an empty time list does not by itself refuse each
        // reservation that starts in slot 0.
        const int slots = std::max(1, p.timeList.count);
        int bad = 0;
        for (const Row& r : rows) {
            Cells c{r};
            auto v = std::make_unique<Reservation>();
            v->id = c.i(0);
            v->type = c.i(1);
            v->note = c.t(2);
            v->owner = c.i(3);
            v->fromWeek = c.i(4);
            v->toWeek = c.i(5);
            // Days and the start slot count from 1 in the table and from 0 in the model: From_Day
            // 1 becomes 0. A NULL reads as 0 and so becomes -1, which the check below refuses. The
            // log message adds the 1 back to show the table's numbers.
            v->fromDay = c.i(6) - 1;
            v->toDay = c.i(7) - 1;
            v->start = c.i(8) - 1;
            v->duration = c.i(9);
            if (!ReservationFitsTheYear(*v, slots) || GetElementById(&p.reservationMap, v->id)) {
                qmzLog(LOG_WARNING,
                       "Loading from the database: reservation %d (weeks %d-%d, days %d-%d, slot %d, %d slots) does "
                       "not fit the school year and the day, or repeats an id; left out",
                       v->id, v->fromWeek, v->toWeek, v->fromDay + 1, v->toDay + 1, v->start + 1, v->duration);
                ++bad;
                continue;
            }
            InsertElement(&p.reservationMap, std::move(v));
        }
        leftOut("reservations", bad);
        // One query for each link table; l.list is a pointer to the member of Reservation that
        // takes the children. Links of a reservation left out above find no parent and are
        // dropped.
        for (const ReservationLink& l : kReservationLinks)
            if (!links(l.table, "Reservation_Id", l.column, [&](int id, int child) {
                    if (Reservation* v = GetElementById(&p.reservationMap, id)) AddToIntListIN(&(v->*l.list), child);
                }))
                return false;
        return true;
    }

    // ---- courses

    bool dbLoadCourses()
    {
        std::vector<Row> rows;
        if (!query("select Unique_Id, Course_Id, Execution_Type, Name, Translation, Code, Preferred_Time, Seq_Num, "
                   "Merge_Id, Flags, ChiefTeacher_Id, PushNote, Filter_Aid, Points from TBCourse",
                   rows))
            return false;
        for (const Row& r : rows) {
            Cells c{r};
            auto k = newCourseData(c.i(1));
            k->unique_id = c.t(0, UNIQUE_ID_LEN);
            k->type = c.i(2);
            k->name = c.t(3);
            k->translation = c.t(4);
            // The translation is never left empty: it takes the name, or "NONAME 12" for a
            // nameless course with id 12.
            if (k->translation.empty())
                k->translation = k->name.empty() ? "NONAME " + std::to_string(k->id) : k->name;
            k->code = c.t(5);
            k->term = c.i(6);
            k->order = c.i(7);
            k->merge_id = c.i(8);
            k->flags = c.u(9);
            // NULL becomes -1 here, so a course without a supervisor differs from one naming id 0.
            k->exam_supervisor = r[10] ? c.i(10) : -1;
            k->pushnote = c.t(11, COURSE_PUSHNOTE_LEN);
            k->filter_aid = c.t(12, 1);
            k->points = c.i(13);
            if (GetElementById(&p.courseMap, k->id)) {
                qmzLog(LOG_WARNING, "Loading from the database: course id %d appears twice; the second is left out",
                       k->id);
                leftOut("courses", 1);
                continue;
            }
            InsertElement(&p.courseMap, std::move(k));
        }
        return links("TBCourse_Branch", "Course_Id", "Branch_Id", [&](int course, int branch) {
            if (Course* k = GetElementById(&p.courseMap, course)) AddToIntListIN(&k->branches, branch);
        });
    }

    // Records by id for the steps further down: turns find their course part here, turn parts
    // their turn, and lessons their turn part. The pointers are not owned; the objects belong to
    // the project's course tree and must not be removed while the load runs.
    std::unordered_map<int, CoursePart*> parts;
    std::unordered_map<int, Turn*> turns;
    std::unordered_map<int, TurnPart*> turnParts;

    bool dbLoadCourseParts()
    {
        std::vector<Row> rows;
        if (!query("select CoursePart_Id, Unique_Id, Flags, ChiefTeacher_Id, Course_Id, CourseType_Id from "
                   "TBCoursePart" +
                       std::string(" order by CoursePart_Id"),
                   rows))
            return false;
        int bad = 0;
        for (const Row& r : rows) {
            Cells c{r};
            Course* k = GetElementById(&p.courseMap, c.i(4));
            const int type = c.i(5);
            // Within a course the parts are keyed by type, so a course holds at most one part of
            // each type. The id must also be unique over all courses, because turns refer to a
            // part by id alone.
            if (!k || GetElementById(&k->courseParts, type) || parts.count(c.i(0))) {
                qmzLog(LOG_WARNING,
                       "Loading from the database: course part %d (course %d, type %d) has no course, repeats its "
                       "type or its id; left out",
                       c.i(0), c.i(4), type);
                ++bad;
                continue;
            }
            auto cp = newCoursePartData(c.i(0), type, k);
            cp->unique_id = c.t(1, UNIQUE_ID_LEN);
            cp->flags = c.u(2);
            cp->exam_supervisor = r[3] ? c.i(3) : -1;
            // Taken before the move, which leaves cp empty; the object itself stays at its
            // address.
            CoursePart* in = cp.get();
            AddElement(&k->courseParts, type, std::move(cp));
            parts[in->id] = in;
            // Raised to the largest id loaded, so the counter of issued ids is never behind an id
            // in use.
            p.coursePartIdsIssued = std::max(p.coursePartIdsIssued, in->id);
        }
        leftOut("course parts", bad);
        if (!links("TBCoursePart_RProp", "CoursePart_Id", "RProp_Id", [&](int id, int prop) {
                auto it = parts.find(id);
                if (it != parts.end()) AddToIntListIN(&it->second->prerequisites, prop);
            }))
            return false;
        // In this mode the table of possible tutors is not read at all, and the step ends here
        // successfully.
        if (settings().advanced.CompatibilityModeSelectLecturers) return true;
        return links("TBCoursePart_Tutor", "CoursePart_Id", "Tutor_Id", [&](int id, int tutor) {
            auto it = parts.find(id);
            if (it != parts.end()) AddToIntListIN(&it->second->possible_tutors, tutor);
        });
    }

    bool dbLoadTurns()
    {
        std::vector<Row> rows;
        if (!query("select Turn_Id, Unique_Id, CoursePart_Id, Seq_Num, Room_Id, Duration, No_Pauses, Start_Hour, "
                   "Flags, Merge_Id, Valid_From, Valid_To from TBTurn" +
                       std::string(" order by Turn_Id"),
                   rows))
            return false;
        int bad = 0;
        for (const Row& r : rows) {
            Cells c{r};
            auto it = parts.find(c.i(2));
            // Covers two cases: a row with a wrong CoursePart_Id, and a turn whose course part was
            // itself left out. A part left out therefore takes its turns with it.
            if (it == parts.end() || turns.count(c.i(0))) {
                qmzLog(LOG_WARNING, "Loading from the database: turn %d has no course part %d or repeats its id; left out",
                       c.i(0), c.i(2));
                ++bad;
                continue;
            }
            auto t = newTurnData(c.i(0), it->second);
            t->unique_id = c.t(1, UNIQUE_ID_LEN);
            t->index = c.i(3);
            t->room_id = c.i(4);
            // The duration is a text that is read against the number of slots in the day, so the
            // time slots must already be loaded.
            parseXmlDurationString(t.get(), c.t(5), p.timeList.count);
            t->no_pauses = c.i(6);
            // NULL means no start given and becomes -1, because 0 is a value of its own.
            t->start_hour = r[7] ? c.i(7) : -1;
            t->flags = c.u(8);
            t->merge_id = c.i(9);
            t->fromWeek = c.i(10);
            t->toWeek = c.i(11);
            Turn* in = t.get();
            AddElement(&it->second->turns, in->id, std::move(t));
            turns[in->id] = in;
            p.turnIdsIssued = std::max(p.turnIdsIssued, in->id);
        }
        leftOut("turns", bad);
        return links("TBTurn_Tutor", "Turn_Id", "Tutor_Id", [&](int id, int tutor) {
            auto it = turns.find(id);
            if (it != turns.end()) AddToIntListIN(&it->second->tutors, tutor);
        });
    }

    bool dbLoadTurnParts()
    {
        // The Code column is asked for only when the setting is on, and comes last so that cells 0
        // to 6 keep their places.
        const bool codes = settings().advanced.SupportCodeInTurnPart != 0;
        std::vector<Row> rows;
        if (!query(std::string("select TurnPart_Id, Unique_Id, Turn_Id, Display_Name, Use_Custom_Stud_Num, "
                               "Actual_Stud_Num, Merge_Id") +
                       (codes ? ", Code" : "") + " from TBTurnPart" + std::string(" order by TurnPart_Id"),
                   rows))
            return false;
        int bad = 0;
        for (const Row& r : rows) {
            Cells c{r};
            auto it = turns.find(c.i(2));
            if (it == turns.end() || turnParts.count(c.i(0))) {
                qmzLog(LOG_WARNING, "Loading from the database: turn part %d has no turn %d or repeats its id; left out",
                       c.i(0), c.i(2));
                ++bad;
                continue;
            }
            auto tp = newTurnPartData(c.i(0), it->second);
            tp->unique_id = c.t(1, UNIQUE_ID_LEN);
            tp->display_name = c.t(3);
            tp->use_cust_stud_num = c.i(4);
            tp->actual_students = c.i(5);
            tp->merge_id = c.i(6);
            if (codes) tp->code = c.t(7);
            TurnPart* in = tp.get();
            AddElement(&it->second->turnParts, in->id, std::move(tp));
            turnParts[in->id] = in;
            p.turnPartIdsIssued = std::max(p.turnPartIdsIssued, in->id);
        }
        leftOut("turn parts", bad);
        return links("TBTurnPart_Groups", "TurnPart_Id", "Groups_Id", [&](int id, int group) {
            auto it = turnParts.find(id);
            if (it != turnParts.end()) AddToIntListIN(&it->second->groups, group);
        });
    }

    bool dbLoadCourseData()
    {
        // The order follows the ownership: a course holds parts, a part holds turns, a turn holds
        // turn parts, and each step needs the map filled by the one before. The tutors are
        // connected only when the whole tree is in place.
        if (!dbLoadCourses() || !dbLoadCourseParts() || !dbLoadTurns() || !dbLoadTurnParts()) return false;
        for (Course* k : p.courseMap) connectCourseTutors(k);
        return true;
    }

    // ---- lessons, students

    bool dbLoadSchedules()
    {
        std::vector<Row> rows;
        if (!query(std::string(TB_SCHEDULE_SELECT) + " order by Schedule_Id", rows))
            return false;
        // All rows count towards the limit, including those the checks below would leave out.
        if (rows.size() > static_cast<size_t>(MAX_SCHEDULES)) return full("lessons", MAX_SCHEDULES);
        const int slots = p.timeList.count;
        int bad = 0;
        for (const Row& r : rows) {
            Schedule s = scheduleFromDbRow(r);
            const char* why = nullptr;
            // The first fault found is the one logged. A missing turn part comes first, and it
            // also catches lessons whose turn part was left out earlier in this load.
            if (!turnParts.count(s.turn_part_id)) why = "its turn part is not in the database";
            else if (LessonPlacementFaults(s, slots) & LESSON_BAD_WEEKS) why = "its weeks are not within 1-52";
            else if (LessonPlacementFaults(s, slots) & LESSON_OUTSIDE_DAY) why = "it lies outside the day";
            if (why) {
                qmzLog(LOG_WARNING, "Loading from the database: lesson %d of course %d was left out because %s", s.id,
                       s.course_id, why);
                ++bad;
                continue;
            }
            p.scheduleArray.push_back(std::move(s));
        }
        leftOut("lessons", bad);
        return true;
    }

    bool dbLoadStudents()
    {
        std::vector<Row> rows;
        if (!query("select Student_Id, Student_Num, First_Name, Last_Name, Email, Branch_Code, Year, Merge_Id from "
                   "TBStudent" +
                       std::string(" order by Student_Id"),
                   rows))
            return false;
        if (rows.size() > static_cast<size_t>(MAX_STUDENTS)) return full("students", MAX_STUDENTS);
        // Holds positions, not pointers, because the map is filled while studentArray is still
        // growing and may move its elements.
        std::unordered_map<int, size_t> slot;
        int bad = 0;
        for (const Row& r : rows) {
            Cells c{r};
            Student s;
            initStudent(&s);
            s.id = c.i(0);
            s.enrol_num = c.t(1, STUDENT_ENROL_NUM_LEN);
            s.name = c.t(2, STUDENT_NAME_LEN);
            s.surname = c.t(3, STUDENT_NAME_LEN);
            s.email = c.t(4, STUDENT_EMAIL_LEN);
            s.branch_code = c.t(5, STUDENT_BRANCH_CODE_LEN);
            s.year = c.i(6);
            s.merge_id = c.i(7);
            if (slot.count(s.id)) {
                qmzLog(LOG_WARNING, "Loading from the database: student id %d appears twice; the second is left out",
                       s.id);
                ++bad;
                continue;
            }
            slot[s.id] = p.studentArray.size();
            p.studentArray.push_back(std::move(s));
        }
        leftOut("students", bad);
        if (!links("TBStudent_Groups", "Student_Id", "Groups_Id", [&](int id, int group) {
                auto it = slot.find(id);
                if (it != slot.end()) AddToIntListIN(&p.studentArray[it->second].groups, group);
            }))
            return false;
        if (!query("select Student_Id, Course_Id, ExecType_Id from TBStudent_Course" +
                       linkOrder("Student_Id", "Course_Id, ExecType_Id"),
                   rows))
            return false;
        for (const Row& r : rows) {
            auto it = slot.find(Cells{r}.i(0));
            if (it == slot.end()) continue;
            Student& s = p.studentArray[it->second];
            // Courses and their types are parallel lists, so both get an entry for each row; a
            // NULL type is stored as -1 to keep the positions equal.
            AddToIntList(&s.courses, Cells{r}.i(1));
            AddToIntList(&s.courseTypes, r.size() > 2 && r[2] ? Cells{r}.i(2) : -1);
        }
        return true;
    }

    // Expects the values already shifted to count from 0. With 12 slots, a start of 10 and a
    // duration of 2 fits (10 + 2 = 12), a duration of 3 does not. A duration of 0 passes, and so
    // does a single day or week, as the bounds are inclusive.
    static bool ReservationFitsTheYear(const Reservation& v, int slots)
    {
        return v.fromWeek >= 1 && v.toWeek <= 52 && v.fromWeek <= v.toWeek && v.fromDay >= 0 && v.toDay < kDays &&
               v.fromDay <= v.toDay && v.start >= 0 && v.duration >= 0 && v.start + v.duration <= slots;
    }
};

}  // namespace

// Reads the cells by position, so the row must have the columns in the order of
// TB_SCHEDULE_SELECT. It does not judge the values: a NULL day or start becomes -1, and it is for
// the caller to check the placement, as dbLoadSchedules does.
Schedule scheduleFromDbRow(const vt::db::Row& r)
{
    Cells c{r};
    Schedule s;
    ClearSchedule(&s);
    s.id = c.i(0);
    s.course_id = c.i(1);
    s.turn_part_id = c.i(2);
    s.room_id = c.i(3);
    s.day = c.i(4) - 1;
    s.start = c.i(5) - 1;
    s.duration = c.i(6);
    s.fromWeek = c.i(7);
    s.toWeek = c.i(8);
    s.schedule_misc_id = c.i(9);
    s.merge_id = c.i(10);
    s.flags = c.u(11);
    std::string wf = c.t(12);
    // A text with fewer than 52 characters cannot cover the year and is replaced as a whole: 40
    // characters of any content give only 'N'. Longer ones are cut or filled with 'N', so the
    // result always has WEEK_FLAGS_LEN characters.
    if (wf.size() < 52) wf = std::string(WEEK_FLAGS_LEN, 'N');
    wf = CutText(wf, WEEK_FLAGS_LEN);
    wf.resize(WEEK_FLAGS_LEN, 'N');
    s.week_flags = wf;
    s.misc_flags = c.t(13, SCHEDULE_MISC_LEN);
    return s;
}

// Fills p and header on a connection that is already open, and returns 0 or -1. On a failure
// midway both keep what was read so far, so the caller should pass objects it can throw away. The
// report may be null; a given one is reset first.
int LoadModelFromDb(vt::db::Connection& db, Project& p, ProjectFileHeader& header, const DbLoadHooks& hooks,
                    DbLoadReport* report)
{
    DbLoadReport local;
    DbLoadReport& rep = report ? *report : local;
    rep = DbLoadReport();
    BusyScope busy;
    qmzLog(LOG_INFO, "Loading from DB started...");
    const std::vector<std::string> missing = missingTables(db);
    if (!missing.empty()) {
        rep.status = -1;
        // All tables missing means that nothing was ever published here; only some missing is
        // reported with their names.
        if (missing.size() == dbTableNames().size()) {
            rep.error = "the database holds no published timetable (it has none of the timetable tables)";
        } else {
            rep.error = "the database lacks the tables";
            for (size_t i = 0; i < missing.size(); ++i) rep.error += (i ? ", " : " ") + missing[i];
        }
        qmzLog(LOG_WARNING, "Loading from DB refused: %s", rep.error.c_str());
        return -1;
    }
    Loader l(db, p, header, rep);
    using Step = bool (Loader::*)();
    // The order matters. Settings come first because time slots, holidays and tutors use them, and
    // time slots come before reservations, turns and lessons, which are measured against the day.
    // Parents come before the tables that refer to them. The table has 18 entries, as many as
    // PUBLISH_STEPS, so a step added here changes the progress shown.
    static const Step steps[] = {
        &Loader::dbLoadSettings,   &Loader::dbLoadRoomProperties, &Loader::dbLoadCourseTypes,
        &Loader::dbLoadTimeSlots,  &Loader::dbLoadHolidays,       &Loader::dbLoadCities,
        &Loader::dbLoadCityDistances, &Loader::dbLoadBuildings,   &Loader::dbLoadBuildingDistances,
        &Loader::dbLoadRooms,      &Loader::dbLoadTutors,         &Loader::dbLoadPrograms,
        &Loader::dbLoadBranches,   &Loader::dbLoadGroups,         &Loader::dbLoadReservations,
        &Loader::dbLoadCourseData, &Loader::dbLoadSchedules,      &Loader::dbLoadStudents,
    };
    int step = 0;
    for (Step s : steps) {
        ++step;
        if (hooks.progress) hooks.progress(step);
        // The step has already put its reason into the report; here only the status is set.
        if (!(l.*s)()) {
            rep.status = -1;
            qmzLog(LOG_WARNING, "Loading from DB failed at step %d: %s", step, rep.error.c_str());
            return -1;
        }
    }
    // Done after all groups are in, because the rows come in no set order and a child may precede
    // its parent.
    SetGroupChildrenFlags(&p.groupMap);
    for (const std::string& w : rep.leftOutWhat)
        qmzLog(LOG_WARNING, "Loading from DB left out rows the project cannot hold: %s", w.c_str());
    qmzLog(LOG_INFO, "Loading from DB finished...");
    return 0;
}

// Replaces the open project by the published one, or returns -1 and leaves it untouched.
// Everything that can fail the load happens before ReplaceProject, so the project, the settings
// and the school year change together or not at all.
int LoadFromDB(bool silent, const DbLoadHooks& hooks, DbLoadReport* report)
{
    DbLoadReport local;
    DbLoadReport& rep = report ? *report : local;
    rep = DbLoadReport();
    ExportDbAction action(silent);
    if (!action.connected()) {
        rep.status = -1;
        rep.error = action.reason();
        qmzLog(LOG_WARNING, "Loading from DB refused: %s", rep.error.c_str());
        return -1;
    }
    auto fresh = std::make_unique<Project>();
    // Starts from the current values, so settings the database does not hold keep them when the
    // header is applied below.
    ProjectFileHeader header = ProjectFileHeader::current();
    if (LoadModelFromDb(action.db(), *fresh, header, hooks, &rep) != 0) return -1;
    // The web side's new rows are taken by this load: a discard without a
    // publish hands them back.
    std::vector<vt::db::Row> rows;
    std::vector<int> taken;
    // A failure here does not fail the load: the list then stays empty.
    if (querySQL(action.db(), "select Reservation_Id from TBReservation where Status = 1", {}, rows) == 0)
        for (const auto& r : rows)
            if (!r.empty() && r[0]) taken.push_back(std::atoi(r[0]->c_str()));
    TouchReservations(action.db());
    // Must come before ReplaceProject, which takes the project away from fresh, and before
    // close(), as it needs the connection.
    SetDbBaseline(action.db(), *fresh);
    action.close();
    // From here on nothing is refused. The connection is already closed, and the build number,
    // settings and school year follow from the header just read.
    ReplaceProject(std::move(fresh));
    FileBuildNumber() = header.build;
    header.misc.applyTo(settings());
    ApplySchoolYearSettings(header.schoolYear);
    ClearSyncLists();
    // Stored after ClearSyncLists, so the clearing cannot touch the ids just collected.
    RememberTakenIn(taken);
    return 0;
}
