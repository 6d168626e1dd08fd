// Writing the project file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unordered_set>

#include "model/durations.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/services.h"
#include "model/trim.h"
#include "platform/sys.h"
#include "platform/xml.h"
#include "model/textforms.h"
#include "project/projectfile.h"

using vt::xml::Element;

namespace {

// True while a SavingFlag lives in SaveXml. EventPump::tick hands control to window events in the
// middle of a save, and a handler may start another SaveXml; that inner call finds the flag set
// and does not build a second document on top of the first.
bool g_saving = false;
// Set when an element could not be created: the save being built is abandoned.
bool g_elementFailed = false;

// Appends a child at the end of parent and returns it. The builders below do not test the result:
// a failure is remembered in g_elementFailed, they run on with empty elements, and toBytes
// discards the whole document at the end.
Element newElement(Element parent, const char* tag)
{
    // A failed element has already cost half a second of waiting in QMZ_CVIXMLNewElement. Without
    // this early return each later element could wait as well; for 10,000 lessons that would add
    // up to 5,000 seconds.
    if (g_elementFailed) return {};
    Element e;
    if (QMZ_CVIXMLNewElement(parent, -1, tag, &e) != 0) g_elementFailed = true;
    return e;
}

// Gives "1-15" for 1 and 15, with no check that a is the smaller. The buffer fits two 32-bit
// numbers of any value: 11 characters each, the dash and the closing zero make 24.
std::string range(int a, int b)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d-%d", a, b);
    return buf;
}

// A semester from 1 October to 31 January becomes "1.10. - 31.1."; the year is not part of the
// text. Even four numbers of full int width need only 52 of the 64 bytes.
std::string semester(const Semester& s)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d.%d. - %d.%d.", s.startDay, s.startMonth, s.endDay, s.endMonth);
    return buf;
}

// Only ids longer than 30 characters are written, which a 36-character GUID passes. A shorter or
// empty id is left out without a log entry, so it does not survive a save.
void setUniqueId(Element& e, const std::string& uid)
{
    if (uid.size() > 30) e.setAttribute("unique_id", uid);
}

// In the saved file an absent attribute stands for empty text, so empty and unset cannot be told
// apart afterwards.
void setIfText(Element& e, const char* name, const std::string& v)
{
    if (!v.empty()) e.setAttribute(name, v);
}

// Zero is the value that is left out; negative numbers are written. Fields where 0 carries a
// meaning of its own, such as start_hour or color, therefore need their own test instead of this
// helper.
void setIfInt(Element& e, const char* name, int v)
{
    if (v != 0) e.setAttribute(name, v);
}

// The value stays unsigned, so a mask with its top bit set is not taken for a negative number.
void setIfFlags(Element& e, const char* name, uint32_t v)
{
    if (v != 0) e.setAttribute(name, static_cast<unsigned>(v));
}

// Lets window events through about every 100 ms during a long save and
// reports the progress of each section.
struct EventPump {
    // Moment of the last call to processEvents, at first the moment the pump was made.
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    // Ticks over all sections together. section() leaves it alone, so several short sections of
    // fewer than 64 records still reach the next look at the clock.
    int n = 0;
    // Turns off only the progress callbacks. Window events are still let through when it is false.
    bool show = true;
    // Records done and expected in the current section, and the percentage last reported. The -1
    // in shown differs from each real percentage, so the first one, even 0, is reported.
    int done = 0, count = 0, shown = -1;
    // Has to run before the first tick of a section, with the number of ticks that will follow; a
    // wrong number would make the percentage stop short of 100 or run past it.
    void section(const std::string& label, int records)
    {
        done = 0;
        count = records;
        shown = -1;
        if (show && projectFileProgress().section) projectFileProgress().section(label);
    }
    // Called once per top-level record. The percentage callback runs only when the whole number
    // changes: 1,000 records cause 101 calls at most, and 3 records report 33, 66 and 100.
    void tick()
    {
        ++done;
        if (show && projectFileProgress().percent && count > 0) {
            // The product is formed in 64 bits, since 100 * done leaves the int range above about
            // 21 million records. The test for count > 0 keeps an empty section from dividing by
            // zero.
            int pc = static_cast<int>(100LL * done / count);
            if (pc != shown) projectFileProgress().percent(shown = pc);
        }
        // The clock is read on every 64th tick only, so the usual tick costs no more than a few
        // comparisons.
        if (++n % 64 != 0) return;
        auto now = std::chrono::steady_clock::now();
        if (now - last >= std::chrono::milliseconds(100)) {
            // Stored before the events run, so time spent in a long handler counts towards the
            // next 100 ms.
            last = now;
            // Handlers run here while the callers are iterating over the project's containers.
            // They must not add or remove records of the project being saved, because that would
            // disturb those loops.
            if (services().processEvents) services().processEvents();
        }
    }
};

// The timestamp makes the bytes of two saves of an unchanged project differ, so files cannot be
// compared byte by byte to find out whether anything changed.
void addCreator(Element root)
{
    Element c = newElement(root, "creator");
    c.setAttribute("product_name", PRODUCT_NAME);
    c.setAttribute("version", PRODUCT_VERSION);
    c.setAttribute("subversion", "0");
    c.setAttribute("build", PRODUCT_BUILD);
    c.setAttribute("mode", "enhanced");
    vt::sys::DateTime t = vt::sys::now();
    c.setAttribute("timestamp", vt::sys::dateText(t) + " " + vt::sys::timeText(t));
}

// Terms are counted from 0 in memory and from 1 in the attribute names: index 0 gives term1_name
// and term1_weeks, the latter as a range like "1-15". All five are written, used or not.
void addSettings(Element root, const SchoolYearSettings& s)
{
    Element e = newElement(root, "settings");
    e.setAttribute("year", s.schoolYear);
    e.setAttribute("winter_semester", semester(s.winterSemester));
    e.setAttribute("summer_semester", semester(s.summerSemester));
    setIfText(e, "org_city", s.orgCity);
    setIfText(e, "org_name", s.orgName);
    for (int i = 0; i < 5; ++i)
        e.setAttribute("term" + std::to_string(i + 1) + "_name", s.termNames[static_cast<size_t>(i)]);
    for (int i = 0; i < 5; ++i)
        e.setAttribute("term" + std::to_string(i + 1) + "_weeks",
                       range(s.termFromWeek[static_cast<size_t>(i)], s.termToWeek[static_cast<size_t>(i)]));
}

void addMiscElement(Element root, const ProjectLevelSettings& m)
{
    Element e = newElement(root, "misc");
    e.setAttribute("flags", static_cast<unsigned>(m.settingsFlags));
    e.setAttribute("more_flags", static_cast<unsigned>(m.moreFlags));
    e.setAttribute("view_mode", m.viewMode);
    e.setAttribute("default_seats", m.defaultSeats);
    e.setAttribute("primary", range(m.primaryFrom, m.primaryTo));
    e.setAttribute("secondary", range(m.secondaryFrom, m.secondaryTo));
    e.setAttribute("iterations", m.iterations);
    e.setAttribute("iterations_prof", m.iterationsProf);
    e.setAttribute("iterations_grp", m.iterationsGrp);
    e.setAttribute("max_grp_hrs", m.maxGrpHrs);
    e.setAttribute("max_tut_hrs", m.maxTutHrs);
    e.setAttribute("max_grp_hrs_week", m.maxGrpHrsWeek);
    e.setAttribute("max_tut_hrs_week", m.maxTutHrsWeek);
    e.setAttribute("max_grp_trvls", m.maxGrpTrvls);
    e.setAttribute("max_tut_trvls", m.maxTutTrvls);
    e.setAttribute("loc_sel_mode", m.locSelMode);
}

// Slot ids count from 0, the same way lessons count their start slot. The label lists and
// timeSlotClock must hold at least as many entries as the loop visits.
void addTimeLabels(Element root, const Project& p)
{
    Element e = newElement(root, "timeslots");
    for (int i = 0; i < p.timeList.count && i < MAX_TIME_SLOTS; ++i) {
        Element s = newElement(e, "slot");
        s.setAttribute("id", i);
        s.setAttribute("from", p.timeList.startLabels[static_cast<size_t>(i)]);
        s.setAttribute("to", p.timeList.endLabels[static_cast<size_t>(i)]);
        s.setAttribute("hour", p.timeSlotClock[static_cast<size_t>(i)].hour);
        s.setAttribute("minute", p.timeSlotClock[static_cast<size_t>(i)].minute);
    }
}

// Days and months are two parallel lists, and entry i of both makes one date. The shorter list
// sets the limit: six days with five months give five holidays.
void addHolidays(Element root, const Project& p)
{
    Element e = newElement(root, "holidays");
    int n = std::min(p.holidayDays.count(), p.holidayMonths.count());
    for (int i = 0; i < n; ++i) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%d.%d.", p.holidayDays[i], p.holidayMonths[i]);
        newElement(e, "holiday").setText(buf);
    }
}

// Serves room properties and execution types alike. With withCode false, code and misc_flags are
// left out even if the entry has them.
void addProperties(Element root, const char* section, const char* tag, const PropertyList& list, bool withCode)
{
    Element e = newElement(root, section);
    for (const Property& pr : list.items) {
        Element x = newElement(e, tag);
        x.setAttribute("id", pr.id);
        setUniqueId(x, pr.unique_id);
        x.setAttribute("name", pr.name);
        if (withCode) {
            setIfText(x, "code", pr.code);
            setIfText(x, "misc_flags", pr.misc_flags);
        }
    }
}

// The ids and the items of an IntMap run in parallel, so position i gives both halves of a pair.
// For a city or building, id is the other place and value the distance to it.
void writeIntMap(Element e, const IntMap& m)
{
    for (int i = 0; i < m.count(); ++i) {
        Element pr = newElement(e, "pair");
        pr.setAttribute("id", m.idAt(i));
        pr.setAttribute("value", m.items[static_cast<size_t>(i)]);
    }
}

// Buildings refer to their city by id. Neither list reports progress or lets events through, as no
// pump is passed in.
void addLocations(Element root, const Project& p)
{
    Element cities = newElement(root, "cities");
    for (const City* c : p.cityMap) {
        Element x = newElement(cities, "city");
        x.setAttribute("id", c->id);
        x.setAttribute("name", c->name);
        writeIntMap(x, c->distances);
    }
    Element buildings = newElement(root, "buildings");
    for (const Building* b : p.buildingMap) {
        Element x = newElement(buildings, "building");
        x.setAttribute("id", b->id);
        x.setAttribute("city_id", b->city_id);
        x.setAttribute("name", b->name);
        writeIntMap(x, b->distances);
    }
}

void addRooms(Element root, const Project& p, EventPump& pump)
{
    Element e = newElement(root, "rooms");
    pump.section(XMH_SAVING_ROOMS, static_cast<int>(p.roomArray.size()));
    for (const Room& r : p.roomArray) {
        pump.tick();
        Element x = newElement(e, "room");
        x.setAttribute("id", r.id);
        x.setAttribute("name", r.name);
        setUniqueId(x, r.unique_id);
        x.setAttribute("num_of_seats", r.num_of_seats);
        x.setAttribute("strict", r.strict);
        x.setAttribute("priority", r.priority);
        x.setAttribute("room_properties", WriteIntListToString(&r.room_properties));
        x.setAttribute("reservation_roles", r.reservation_roles);
        setIfText(x, "name_translation", r.name_translation);
        x.setAttribute("conference_hall", r.conference_hall);
        // These four tests drop negative values as well as 0, unlike setIfInt, which would write a
        // -1.
        if (r.meeting_room > 0) x.setAttribute("meeting_room", r.meeting_room);
        if (r.final_exam > 0) x.setAttribute("final_exam", r.final_exam);
        if (r.seats_columns > 0) x.setAttribute("seats_columns", r.seats_columns);
        if (r.seats_rows > 0) x.setAttribute("seats_rows", r.seats_rows);
        x.setAttribute("show_on_web", r.show_on_web);
        setIfInt(x, "city", r.city_id);
        setIfInt(x, "building", r.building_id);
        setIfInt(x, "merge_id", r.merge_id);
    }
}

void addTutors(Element root, const Project& p, EventPump& pump)
{
    Element e = newElement(root, "tutors");
    pump.section(XMH_SAVING_TUTORS, static_cast<int>(p.tutorArray.size()));
    for (const Tutor& t : p.tutorArray) {
        pump.tick();
        Element x = newElement(e, "tutor");
        x.setAttribute("id", t.id);
        setUniqueId(x, t.unique_id);
        // Only the written copy is trimmed; the names in the project keep their outer spaces until
        // the file is loaded again.
        x.setAttribute("name", TrimmedCopy(t.name));
        x.setAttribute("surname", TrimmedCopy(t.surname));
        x.setAttribute("role", t.role);
        x.setAttribute("misc_flags", t.misc_flags);
        setIfText(x, "code", t.code);
        setIfText(x, "email", t.email);
        setIfText(x, "password", t.password);
        // Kept as element text because a note may have several lines, and XML turns line breaks
        // inside an attribute value into spaces when it is read.
        if (!t.note.empty()) newElement(x, "note").setText(t.note);
        setIfText(x, "pushnote", t.pushnote);
        setIfInt(x, "default_room", t.default_room);
        setIfInt(x, "city_id", t.city_id);
        setIfFlags(x, "flags", t.flags);
        setIfInt(x, "merge_id", t.merge_id);
    }
}

void addPrograms(Element root, const Project& p, EventPump& pump)
{
    Element e = newElement(root, "programs");
    // The default programme is not saved: loading rebuilds it.
    const Program* def = DefaultProgram(p.programArray);
    // The expected count leaves out the default programme, which gets no tick either, so the
    // section still ends at 100 percent.
    const int count = static_cast<int>(p.programArray.size()) - (def ? 1 : 0);
    pump.section(XMH_SAVING_PROGRAMS, count);
    for (const Program& g : p.programArray) {
        // Compared by address, so another programme that happens to have the same id or name is
        // still written.
        if (&g == def) continue;
        pump.tick();
        Element x = newElement(e, "program");
        x.setAttribute("id", g.id);
        setUniqueId(x, g.unique_id);
        x.setAttribute("name", g.name);
        x.setAttribute("years", g.years);
        // The value left out is -1, because 0 is a colour like the others.
        if (g.color != -1) x.setAttribute("color", g.color);
        x.setAttribute("code", g.code);
        setIfInt(x, "city_id", g.city_id);
        setIfInt(x, "merge_id", g.merge_id);
    }
}

// program_id is written as it stands. A branch of the default programme thus names an id that the
// programs section does not contain.
void addBranches(Element root, const Project& p, EventPump& pump)
{
    Element e = newElement(root, "branches");
    pump.section(XMH_SAVING_BRANCHES, static_cast<int>(p.branchArray.size()));
    for (const Branch& b : p.branchArray) {
        pump.tick();
        Element x = newElement(e, "branch");
        x.setAttribute("id", b.id);
        setUniqueId(x, b.unique_id);
        x.setAttribute("name", b.name);
        x.setAttribute("code", b.code);
        x.setAttribute("year", b.year);
        x.setAttribute("students", b.students);
        x.setAttribute("program_id", b.program_id);
        x.setAttribute("order", b.order);
        setIfInt(x, "merge_id", b.merge_id);
    }
}

// parent_id is written even when it is 0, so a group without a parent says so openly.
void addGroups(Element root, const Project& p, EventPump& pump)
{
    Element e = newElement(root, "groups");
    pump.section(XMH_SAVING_GROUPS, p.groupMap.count());
    for (const Group* g : p.groupMap) {
        pump.tick();
        Element x = newElement(e, "group");
        x.setAttribute("id", g->id);
        setUniqueId(x, g->unique_id);
        x.setAttribute("name", g->name);
        setIfText(x, "note", g->note);
        setIfText(x, "email", g->email);
        x.setAttribute("branch_id", g->branch_id);
        x.setAttribute("size", g->size);
        x.setAttribute("parent_id", g->parent_id);
        x.setAttribute("group_class", g->group_class);
        setIfInt(x, "city_id", g->city_id);
        setIfText(x, "password", g->password);
        setIfText(x, "pushnote", g->pushnote);
        setIfFlags(x, "flags", g->flags);
        x.setAttribute("misc_flags", g->misc_flags);
        setIfInt(x, "merge_id", g->merge_id);
    }
}

// The start slot is stored under units_in_day, the name used for lessons too. The note becomes the
// text of the element itself, not a child as for tutors.
void addReservations(Element root, const Project& p, EventPump& pump)
{
    Element e = newElement(root, "reservations");
    pump.section(XMH_SAVING_RESERVATIONS, p.reservationMap.count());
    for (const Reservation* r : p.reservationMap) {
        pump.tick();
        Element x = newElement(e, "res");
        x.setAttribute("id", r->id);
        x.setAttribute("type", r->type);
        setIfInt(x, "owner", r->owner);
        x.setAttribute("from_week", r->fromWeek);
        x.setAttribute("to_week", r->toWeek);
        x.setAttribute("from_day", r->fromDay);
        x.setAttribute("to_day", r->toDay);
        x.setAttribute("units_in_day", r->start);
        x.setAttribute("duration", r->duration);
        x.setAttribute("rooms", WriteIntListToString(&r->rooms));
        x.setAttribute("tutors", WriteIntListToString(&r->tutors));
        x.setAttribute("groups", WriteIntListToString(&r->groups));
        if (!r->note.empty()) x.setText(r->note);
    }
}

void turnPart2Xml(Element parent, const TurnPart& tp)
{
    Element x = newElement(parent, "turn_part");
    x.setAttribute("id", tp.id);
    setUniqueId(x, tp.unique_id);
    setIfText(x, "display_name", tp.display_name);
    setIfText(x, "code", tp.code);
    x.setAttribute("use_cust_stud_num", tp.use_cust_stud_num);
    x.setAttribute("actual_students", tp.actual_students);
    x.setAttribute("groups", WriteIntListToString(&tp.groups));
    setIfInt(x, "merge_id", tp.merge_id);
}

void turn2Xml(Element parent, const Turn& t, int slotCount)
{
    Element x = newElement(parent, "turn");
    x.setAttribute("id", t.id);
    setUniqueId(x, t.unique_id);
    x.setAttribute("index", t.index);
    if (t.room_id > 0) x.setAttribute("room_id", t.room_id);
    x.setAttribute("period", range(t.fromWeek, t.toWeek));
    // The durations, which can differ from week to week, are folded into one string. The slot
    // count comes from the time list and is handed down through course2xml and coursePart2xml for
    // this call alone.
    x.setAttribute("dur_str", prepareXmlDurationString(&t, slotCount));
    if (t.no_pauses) x.setAttribute("no_pauses", "1");
    x.setAttribute("tutors", WriteIntListToString(&t.tutors));
    // Slot 0 is a real start, so only negative values are left out.
    if (t.start_hour >= 0) x.setAttribute("start_hour", t.start_hour);
    setIfFlags(x, "flags", t.flags);
    for (const TurnPart* tp : t.turnParts) turnPart2Xml(x, *tp);
}

void coursePart2xml(Element parent, const CoursePart& cp, int slotCount)
{
    Element x = newElement(parent, "course_part");
    setUniqueId(x, cp.unique_id);
    x.setAttribute("id", cp.id);
    x.setAttribute("type", cp.type);
    x.setAttribute("prerequisites", WriteIntListToString(&cp.prerequisites));
    if (cp.exam_supervisor != -1) x.setAttribute("exam_supervisor", cp.exam_supervisor);
    setIfFlags(x, "flags", cp.flags);
    x.setAttribute("possible_tutors", WriteIntListToString(&cp.possible_tutors));
    for (const Turn* t : cp.turns) turn2Xml(x, *t, slotCount);
}

void course2xml(Element parent, const Course& c, int slotCount)
{
    Element x = newElement(parent, "course");
    x.setAttribute("id", c.id);
    setUniqueId(x, c.unique_id);
    x.setAttribute("name", c.name);
    x.setAttribute("translation", c.translation);
    x.setAttribute("type", c.type);
    if (c.exam_supervisor != -1) x.setAttribute("exam_supervisor", c.exam_supervisor);
    setIfText(x, "code", c.code);
    setIfInt(x, "term", c.term);
    x.setAttribute("points", c.points);
    x.setAttribute("filter_aid", c.filter_aid);
    x.setAttribute("order", c.order);
    setIfText(x, "pushnote", c.pushnote);
    setIfFlags(x, "flags", c.flags);
    x.setAttribute("branches", WriteIntListToString(&c.branches));
    for (const CoursePart* cp : c.courseParts) coursePart2xml(x, *cp, slotCount);
}

// One tick covers a course with its parts, turns and turn parts. A course with many turns moves
// the percentage no further than a small one.
void addCourses(Element root, const Project& p, EventPump& pump)
{
    Element e = newElement(root, "courses");
    pump.section(XMH_SAVING_COURSES, p.courseMap.count());
    for (const Course* c : p.courseMap) {
        pump.tick();
        course2xml(e, *c, p.timeList.count);
    }
}

void addStudents(Element root, const Project& p, EventPump& pump)
{
    Element e = newElement(root, "students");
    pump.section(XMH_SAVING_STUDENTS, static_cast<int>(p.studentArray.size()));
    for (const Student& s : p.studentArray) {
        pump.tick();
        Element x = newElement(e, "student");
        x.setAttribute("id", s.id);
        x.setAttribute("name", s.name);
        x.setAttribute("surname", s.surname);
        setIfText(x, "email", s.email);
        x.setAttribute("enrol_num", s.enrol_num);
        x.setAttribute("code", s.branch_code);
        x.setAttribute("year", s.year);
        x.setAttribute("group_id", WriteIntListToString(&s.groups));
        x.setAttribute("course_id", WriteIntListToString(&s.courses));
        x.setAttribute("course_part_id", WriteIntListToString(&s.courseTypes));
        setIfInt(x, "merge_id", s.merge_id);
    }
}

// Writes only lessons that fit the time list and refer to a known turn part; the others are logged
// and counted in *skipped, which must not be null. The ids of all turn parts are first gathered in
// a set, because walking the course tree again for each lesson would be slow with thousands of
// them.
void addSchedules(Element root, const Project& p, EventPump& pump, int* skipped)
{
    std::unordered_set<int> turnParts;
    for (const Course* c : p.courseMap)
        for (const CoursePart* cp : c->courseParts)
            for (const Turn* t : cp->turns)
                for (const TurnPart* tp : t->turnParts) turnParts.insert(tp->id);
    const int slots = p.timeList.count;
    Element e = newElement(root, "schedules");
    pump.section(XMH_SAVING_SCHEDULES, static_cast<int>(p.scheduleArray.size()));
    for (const Schedule& s : p.scheduleArray) {
        // Counted before the checks, so skipped lessons also move the percentage on to 100.
        pump.tick();
        // A lesson may end exactly at the last slot: with 30 slots, start 28 and duration 2 is
        // kept, while start 28 and duration 3 is skipped.
        if (s.start + s.duration > slots) {
            qmzLog(LOG_WARNING, "Saving schedule id=%d was skipped because it exceeds last time slot (%d > %d)", s.id,
                   s.start + s.duration, slots);
            ++*skipped;
            continue;
        }
        if (s.course_id == 0) {
            qmzLog(LOG_WARNING, "Saving schedule id=%d was skipped because its course %d is not defined.", s.id, 0);
            ++*skipped;
            continue;
        }
        // The turn part has to occur somewhere among the courses; whether that course is the one
        // in course_id is not compared.
        if (!turnParts.count(s.turn_part_id)) {
            qmzLog(LOG_WARNING, "Saving schedule id=%d was skipped because its turn part %d is not defined.", s.id,
                   s.turn_part_id);
            ++*skipped;
            continue;
        }
        Element x = newElement(e, "schedule");
        x.setAttribute("id", s.id);
        x.setAttribute("course_id", s.course_id);
        x.setAttribute("turn_part_id", s.turn_part_id);
        x.setAttribute("day", s.day);
        x.setAttribute("units_in_day", s.start);
        x.setAttribute("duration", s.duration);
        x.setAttribute("room_id", s.room_id);
        x.setAttribute("period", range(s.fromWeek, s.toWeek));
        setIfInt(x, "schedule_misc_id", s.schedule_misc_id);
        setIfInt(x, "merge_id", s.merge_id);
        setIfFlags(x, "flags", s.flags);
        setIfText(x, "week_flags", s.week_flags);
        setIfText(x, "misc_flags", s.misc_flags);
    }
}

// Clears the flag on each way out of SaveXml, exceptions included. The destructor clears it
// unconditionally, so an object may be made only after g_saving was found false; otherwise an
// inner save would clear the flag of the outer one.
struct SavingFlag {
    SavingFlag() { g_saving = true; }
    ~SavingFlag() { g_saving = false; }
};

}  // namespace

// Returns 0 with *element set, or XML_NEW_ELEMENT_FAILED with *element empty after one more try.
// Whatever the log text says, nothing is ended here: newElement records the failure and toBytes
// gives up the document.
int QMZ_CVIXMLNewElement(Element parent, int index, const char* tag, Element* element)
{
    *element = parent.insertChild(index, tag);
    if (*element) return 0;
    qmzLog(LOG_WARNING, "Error writing XML: %s (Repeating again function in 0.5 sec...)",
           ("cannot create the element '" + std::string(tag) + "'").c_str());
    // Blocks the calling thread, and no window events are handled during the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    *element = parent.insertChild(index, tag);
    if (*element) {
        qmzLog(LOG_WARNING, "Repeated function is now OK.");
        return 0;
    }
    qmzLog(LOG_WARNING,
           "Repeated XML write function was not OK - program will crash - trying to close doc and exit gracefuly");
    return XML_NEW_ELEMENT_FAILED;
}

// Counterpart of applyTo. A new field has to be added to both, and to addMiscElement if it is to
// reach the file. The names match except for iterations, which is generatorIterations in Settings.
ProjectLevelSettings ProjectLevelSettings::from(const Settings& s)
{
    ProjectLevelSettings m;
    m.settingsFlags = s.settingsFlags;
    m.moreFlags = s.moreFlags;
    m.viewMode = s.viewMode;
    m.defaultSeats = s.defaultSeats;
    m.primaryFrom = s.primaryFrom;
    m.primaryTo = s.primaryTo;
    m.secondaryFrom = s.secondaryFrom;
    m.secondaryTo = s.secondaryTo;
    m.secondShiftTo = s.secondShiftTo;
    m.iterations = s.generatorIterations;
    m.iterationsProf = s.iterationsProf;
    m.iterationsGrp = s.iterationsGrp;
    m.maxGrpHrs = s.maxGrpHrs;
    m.maxTutHrs = s.maxTutHrs;
    m.maxGrpHrsWeek = s.maxGrpHrsWeek;
    m.maxTutHrsWeek = s.maxTutHrsWeek;
    m.maxGrpTrvls = s.maxGrpTrvls;
    m.maxTutTrvls = s.maxTutTrvls;
    m.locSelMode = s.locSelMode;
    return m;
}

void ProjectLevelSettings::applyTo(Settings& s) const
{
    s.settingsFlags = settingsFlags;
    s.moreFlags = moreFlags;
    s.viewMode = viewMode;
    s.defaultSeats = defaultSeats;
    s.primaryFrom = primaryFrom;
    s.primaryTo = primaryTo;
    s.secondaryFrom = secondaryFrom;
    s.secondaryTo = secondaryTo;
    s.secondShiftTo = secondShiftTo;
    s.generatorIterations = iterations;
    s.iterationsProf = iterationsProf;
    s.iterationsGrp = iterationsGrp;
    s.maxGrpHrs = maxGrpHrs;
    s.maxTutHrs = maxTutHrs;
    s.maxGrpHrsWeek = maxGrpHrsWeek;
    s.maxTutHrsWeek = maxTutHrsWeek;
    s.maxGrpTrvls = maxGrpTrvls;
    s.maxTutTrvls = maxTutTrvls;
    s.locSelMode = locSelMode;
}

// Returns a reference, so the same function reads and sets the number. It is 0 until somebody
// assigns it.
int& FileBuildNumber()
{
    static int build = 0;
    return build;
}

// Copies the global settings as they are now; changing them later does not alter a header already
// taken.
ProjectFileHeader ProjectFileHeader::current()
{
    ProjectFileHeader h;
    h.build = FileBuildNumber();
    h.schoolYear = schoolYearSettings();
    h.misc = ProjectLevelSettings::from(settings());
    return h;
}

namespace {

// Builds the document section by section and returns its bytes, or an empty string if an element
// could not be created. That is a clear signal, since a finished document holds at least its root.
// report may be null.
std::string toBytes(const Project& project, const ProjectFileHeader& header, SaveReport* report, bool showProgress)
{
    EventPump pump;
    pump.show = showProgress;
    int skipped = 0;
    // The flag is shared by all builds, so a leftover failure would make newElement return empty
    // elements from the start.
    g_elementFailed = false;
    vt::xml::Document doc = vt::xml::Document::create("root");
    Element root = doc.root();
    // The build number in the file is that of the running program; header.build is not written.
    addCreator(root);
    addSettings(root, header.schoolYear);
    addMiscElement(root, header.misc);
    addTimeLabels(root, project);
    addHolidays(root, project);
    addProperties(root, "room_properties", "property", project.roomPropertyList, false);
    addProperties(root, "execution_types", "type", project.executionTypeList, true);
    addLocations(root, project);
    addRooms(root, project, pump);
    addTutors(root, project, pump);
    addPrograms(root, project, pump);
    addBranches(root, project, pump);
    addGroups(root, project, pump);
    addReservations(root, project, pump);
    addCourses(root, project, pump);
    addStudents(root, project, pump);
    addSchedules(root, project, pump, &skipped);
    if (doc.counters().controlsOnWrite > 0)
        qmzLog(LOG_WARNING, "%d control characters that XML cannot hold were written as spaces",
               doc.counters().controlsOnWrite);
    // Set before the failure test, so the count is filled in on both ways out.
    if (report) report->skippedLessons = skipped;
    if (g_elementFailed) {
        g_elementFailed = false;
        doc.discard();
        if (report) report->error = "the XML document could not be built (an element could not be created)";
        return {};
    }
    return doc.toBytes();
}

}  // namespace

// One set of callbacks for the whole program. Each may be left unset, and EventPump tests them
// before every call.
ProjectFileProgress& projectFileProgress()
{
    static ProjectFileProgress progress;
    return progress;
}

// Gives the bytes without touching a file and without progress reports. It neither looks at nor
// sets g_saving, while its ticks still let window events through.
std::string ProjectToXmlBytes(const Project& project, const ProjectFileHeader& header, SaveReport* report)
{
    return toBytes(project, header, report, false);
}

// Returns 0 on success and -1 otherwise, with the reason in report->error if a report is given.
// The order is fixed: rule out a running save, build the bytes in memory, write a temporary file,
// check it, and only then replace the target. A failed build therefore leaves the old file
// untouched.
int SaveXml(const std::string& path, const Project& project, const ProjectFileHeader& header, SaveReport* report,
            const std::function<bool(const std::string&)>& beforeReplace)
{
    // The path alone decides, and the search covers folder names as well and is case-sensitive. A
    // recovery save does not wait for another save, shows no progress and writes its file for the
    // owner only.
    const bool recovery = path.find("RECOVER") != std::string::npos;
    auto fail = [&](const std::string& why) {
        if (report) report->error = why;
        return -1;
    };
    if (g_saving) {
        if (recovery) {
            qmzLog(LOG_INFO, "Recovery save skipped: another save is running");
            return fail("another save is running");
        }
        // Only a save re-entered from event processing can see the flag; wait
        // a bounded time for it.
        for (int i = 0; i < 5 && g_saving; ++i) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (services().processEvents) services().processEvents();
        }
        if (g_saving) {
            qmzLog(LOG_WARNING, "Save of the project file abandoned: another save is still running");
            return fail("another save is still running");
        }
    }
    SavingFlag flag;
    BusyScope busy;
    std::string bytes = toBytes(project, header, report, !recovery);
    // toBytes has already put its reason into the report, so this returns directly; going through
    // fail() would overwrite it.
    if (bytes.empty()) {
        qmzLog(LOG_WARNING, "Saving of the project file '%s' abandoned: the XML document could not be built",
               path.c_str());
        return -1;
    }
    vt::xml::WriteOptions wo;
    wo.ownerOnly = recovery;
    // Runs on the temporary file before it takes the place of the target. Reading it back comes
    // first, so beforeReplace, which keeps the previous file, is called only once the new one is
    // known to load.
    wo.check = [&](const std::string& temp, std::string& err) {
        vt::xml::Document back;
        if (!back.load(temp)) {
            err = "the written file does not read back: " + back.errorText();
            return false;
        }
        // An empty beforeReplace counts as agreement; one that returns false abandons the save.
        if (beforeReplace && !beforeReplace(temp)) {
            err = "the previous file could not be kept";
            return false;
        }
        return true;
    };
    std::string error;
    if (!vt::xml::writeFileAtomic(path, bytes, wo, error)) {
        qmzLog(LOG_WARNING, "Saving of the project file failed: %s", error.c_str());
        return fail(error);
    }
    return 0;
}
