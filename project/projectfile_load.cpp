// Reading the project file.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/properties.h"
#include "model/reservations.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/trim.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "platform/xml.h"
#include "model/textforms.h"
#include "project/projectfile.h"
#include "project/schoolyear.h"

using vt::xml::Element;

namespace {

// Days are numbered 0 to 6; the old week tables, the reservations and the lesson checks share this
// bound.
constexpr int MAX_DAYS = 7;
constexpr int MAX_LABEL = 12;  // longest time label of the old form
constexpr int DEFAULT_PROGRAM_YEARS = 4;  // as the default programme and a new one have

// A name trimmed of surrounding blanks and cut to its limit; the cut may end
// in blanks from inside the name, which are trimmed too, so that the name
// reads back the same from the saved file.
std::string trimmedName(const std::string& text, size_t limit)
{
    // With a limit of 5, "  Anna  Marie" is first trimmed to "Anna  Marie", then cut to "Anna "
    // and trimmed again to "Anna". Trimming before the cut keeps leading blanks from using up the
    // limit.
    return TrimmedCopy(CutText(TrimmedCopy(text), limit));
}

// ---- attribute readers -------------------------------------------------------

void logMissing(const Element& e, const char* name)
{
    qmzLog(LOG_WARNING, "Required attribute missing! [element: '%s', attribute: '%s']", e.tag().c_str(), name);
}

// 0 found, 1 missing and optional, 2 missing and required (logged).
int readStrAttribute(const Element& e, const char* name, std::string& out, bool required, size_t limit = 0)
{
    // A limit of 0 means the text is taken whole. When the attribute is missing, `out` is not
    // touched, so callers set their default before the call.
    if (auto v = e.attribute(name)) {
        out = limit ? CutText(*v, limit) : std::move(*v);
        return 0;
    }
    if (required) {
        logMissing(e, name);
        return 2;
    }
    return 1;
}

// Same return codes as readStrAttribute. A missing attribute leaves `out` as it was, which is how
// the readers below keep the defaults set by the clear and init functions, or the header's current
// values.
int readIntAttribute(const Element& e, const char* name, int& out, bool required)
{
    if (const char* raw = e.rawAttribute(name)) {
        out = vt::xml::parseInt(raw);
        return 0;
    }
    if (required) {
        logMissing(e, name);
        return 2;
    }
    return 1;
}

// Flags are 32-bit masks. One with the top bit set, from 2147483648 up, does not fit an int, so
// they go through parseUnsigned and not through readIntAttribute.
int readFlagsAttribute(const Element& e, const char* name, uint32_t& out, bool required)
{
    if (const char* raw = e.rawAttribute(name)) {
        out = vt::xml::parseUnsigned(raw);
        return 0;
    }
    if (required) {
        logMissing(e, name);
        return 2;
    }
    return 1;
}

// `unique` drops repeated ids. The students' course lists are read with it off, because there a
// position in one list belongs to the same position in the other and a dropped repeat would shift
// the rest.
int readListAttribute(const Element& e, const char* name, IntList& out, bool unique, bool required)
{
    if (const char* raw = e.rawAttribute(name)) {
        unique ? ReadStringToIntListUnique(raw, &out) : ReadStringToIntList(raw, &out);
        return 0;
    }
    if (required) {
        logMissing(e, name);
        return 2;
    }
    return 1;
}

// "%d-%d": the first number, then the one after the first '-' that follows it.
bool parseRange(const char* text, int& a, int& b)
{
    if (!text) return false;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    // The sign and digits of the first number are skipped before the search for '-', so that a
    // leading minus is not taken for the separator: "-1-5" gives -1 and 5, "2-9" gives 2 and 9.
    if (*p == '+' || *p == '-') ++p;
    while (*p >= '0' && *p <= '9') ++p;
    const char* dash = std::strchr(p, '-');
    // Returning before the assignments leaves both numbers as they were when the text has no
    // separator, as in "7".
    if (!dash) return false;
    a = vt::xml::parseInt(text);
    b = vt::xml::parseInt(dash + 1);
    return true;
}

int readRangeAttribute(const Element& e, const char* name, int& a, int& b, bool required)
{
    const char* raw = e.rawAttribute(name);
    if (!raw) {
        if (required) {
            logMissing(e, name);
            return 2;
        }
        return 1;
    }
    int x = a, y = b;
    // A text that is no range counts as not given: the result is 1 and `a` and `b` keep the
    // caller's defaults. A required attribute is logged just when it is absent.
    if (!parseRange(raw, x, y)) return 1;
    a = x;
    b = y;
    return 0;
}

// The decimal numbers of a text in order ("1.10. - 15.1." gives 1 10 15 1).
std::vector<int> numbersOf(const std::string& text, size_t max)
{
    std::vector<int> out;
    size_t i = 0;
    while (i < text.size() && out.size() < max) {
        if (text[i] >= '0' && text[i] <= '9') {
            size_t j = i;
            while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
            // At most 9 digits of a run are converted, since 999999999 still fits an int. The rest
            // of the run is passed over as part of the same number, so a run of 12 digits yields
            // one number and not two.
            out.push_back(vt::xml::parseInt(text.substr(i, std::min<size_t>(j - i, 9)).c_str()));
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

// ---- the reader ----------------------------------------------------------------

enum DropReason { KeepLesson = 0, DropMissingTurnPart = 1, DropSlot = 2 };

// State of one load. It holds references to the caller's project, header, section choice and
// report, so these must outlive it, and what a reader stores is in the project at once. read()
// runs the section readers in an order they depend on; the counters below carry over from one
// reader to the next.
struct Loader {
    Project& p;
    ProjectFileHeader& h;
    const LoadSections& sec;
    LoadReport& rep;
    std::string fileName;
    std::chrono::steady_clock::time_point lastPump = std::chrono::steady_clock::now();
    int pumpCount = 0;

    // Progress of the current section: records done, records in the file, and the percentage last
    // reported. `shown` starts at -1 so that a first value of 0 is reported too.
    int done = 0, count = 0, shown = -1;
    int outsideDay = 0;  // old block slots and notes past the day's slots

    // Starts a section's progress. The record count is taken before reading, as pump() divides by
    // it; pump() must then run once per record, including records that are skipped, or the
    // percentage ends short of 100.
    void section(const std::string& label, Element parent, const char* tag)
    {
        done = 0;
        shown = -1;
        count = parent.childCount(tag);
        if (projectFileProgress().section) projectFileProgress().section(label);
    }

    void pump()
    {
        ++done;
        if (projectFileProgress().percent && count > 0) {
            // Computed in 64 bits so that the product cannot overflow, and capped at the count: 3
            // of 8 records give 37. The callback runs just when the whole percentage changes, not
            // for each record.
            int pc = static_cast<int>(100LL * std::min(done, count) / count);
            if (pc != shown) projectFileProgress().percent(shown = pc);
        }
        // The clock is looked at on every 64th record and pending events are handled at most about
        // ten times a second, which keeps the window responsive without slowing the load. The
        // counter runs on across sections.
        if (++pumpCount % 64 != 0) return;
        auto now = std::chrono::steady_clock::now();
        if (now - lastPump >= std::chrono::milliseconds(100)) {
            lastPump = now;
            if (services().processEvents) services().processEvents();
        }
    }

    // Called once after a section's loop with the number of records that found the store full.
    // Nothing is reported for 0; for 12 students the report gains the entry "students: 12" and its
    // total grows by 12. The load itself goes on.
    void leftOut(const char* section, int n)
    {
        if (n <= 0) return;
        qmzLog(LOG_MAJOR, "The %s store is full: %d %s of '%s' were left out", section, n, section, fileName.c_str());
        rep.leftOut += n;
        rep.leftOutSections.push_back(std::string(section) + ": " + std::to_string(n));
    }

    // ---- header ----

    void readCreator(Element root)
    {
        Element c = root.child("creator");
        if (!c) return;
        int build = 0;
        readIntAttribute(c, "build", build, true);
        // Without a `build` attribute the build becomes 0, so the file is treated as older than
        // any build limit checked later. Without a `creator` element the caller's values stay.
        h.build = build;
        std::string mode;
        h.basicMode = readStrAttribute(c, "mode", mode, false) == 0 && mode == "basic";
    }

    void readSettings(Element root)
    {
        Element e = root.child("settings");
        if (!e) return;
        SchoolYearSettings& s = h.schoolYear;
        readIntAttribute(e, "year", s.schoolYear, true);
        // An impossible year is replaced by the default one and not clamped to the nearest limit.
        // As a missing attribute keeps the header's year, this check also covers the value the
        // caller brought in.
        if (s.schoolYear < MIN_SCHOOL_YEAR || s.schoolYear > MAX_SCHOOL_YEAR) {
            const int year = DefaultSchoolYearSettings().schoolYear;
            qmzLog(LOG_WARNING, "The school year %d of the file is not within %d-%d; %d is used instead",
                   s.schoolYear, MIN_SCHOOL_YEAR, MAX_SCHOOL_YEAR, year);
            s.schoolYear = year;
        }
        auto semester = [&](const char* name, Semester& out) {
            std::string t;
            if (readStrAttribute(e, name, t, true) != 0) return;
            std::vector<int> n = numbersOf(t, 4);
            // A semester needs four numbers, day and month of its start and end: "1.10. - 15.1."
            // gives 1, 10, 15, 1. With fewer the semester keeps its earlier value as a whole and
            // is never half replaced.
            if (n.size() == 4) out = Semester{n[0], n[1], n[2], n[3]};
        };
        semester("winter_semester", s.winterSemester);
        semester("summer_semester", s.summerSemester);
        readStrAttribute(e, "org_city", s.orgCity, false);
        readStrAttribute(e, "org_name", s.orgName, false);
        for (size_t i = 0; i < 5; ++i) {
            // The attributes count from 1 and the arrays from 0: term1_name and term1_weeks go to
            // index 0. A term whose attributes are absent keeps the header's name and weeks.
            std::string n = "term" + std::to_string(i + 1);
            readStrAttribute(e, (n + "_name").c_str(), s.termNames[i], false);
            readRangeAttribute(e, (n + "_weeks").c_str(), s.termFromWeek[i], s.termToWeek[i], false);
        }
    }

    // Shared by room properties and execution types; just the latter carry a code. Room properties
    // must be in place before rooms and course parts are read, because propertyStringToIntList
    // drops ids the list does not know.
    void readProperties(Element root, const char* section, const char* tag, PropertyList& list, bool withCode)
    {
        Element e = root.child(section);
        if (!e) return;
        // The list is cleared after the section was found, so a file without it keeps the entries
        // the project already has.
        clearPropertyList(&list);
        for (Element x = e.child(tag); x; x = x.nextSibling(tag)) {
            int id = 0;
            std::string uid, name, code;
            readIntAttribute(x, "id", id, true);
            readStrAttribute(x, "unique_id", uid, false, UNIQUE_ID_LEN);
            readStrAttribute(x, "name", name, true);
            if (withCode) readStrAttribute(x, "code", code, false);
            newCustProperty(&list, id, uid, name, code, "");
        }
    }

    // Attributes that are absent keep what the header started with. The hour and week limits are
    // taken as they stand; the slot ranges are cut to the day later, in correctTimeSlots.
    // readTutors relies on maxTutHrs being read by then.
    void readMiscElement(Element root)
    {
        Element e = root.child("misc");
        if (!e) return;
        ProjectLevelSettings& m = h.misc;
        readFlagsAttribute(e, "flags", m.settingsFlags, false);
        readFlagsAttribute(e, "more_flags", m.moreFlags, false);
        readIntAttribute(e, "view_mode", m.viewMode, false);
        readIntAttribute(e, "default_seats", m.defaultSeats, false);
        readRangeAttribute(e, "primary", m.primaryFrom, m.primaryTo, false);
        readRangeAttribute(e, "secondary", m.secondaryFrom, m.secondaryTo, false);
        readIntAttribute(e, "iterations", m.iterations, false);
        readIntAttribute(e, "iterations_prof", m.iterationsProf, false);
        readIntAttribute(e, "iterations_grp", m.iterationsGrp, false);
        readIntAttribute(e, "max_grp_hrs", m.maxGrpHrs, false);
        readIntAttribute(e, "max_tut_hrs", m.maxTutHrs, false);
        readIntAttribute(e, "max_grp_hrs_week", m.maxGrpHrsWeek, false);
        readIntAttribute(e, "max_tut_hrs_week", m.maxTutHrsWeek, false);
        readIntAttribute(e, "max_grp_trvls", m.maxGrpTrvls, false);
        readIntAttribute(e, "max_tut_trvls", m.maxTutTrvls, false);
        readIntAttribute(e, "loc_sel_mode", m.locSelMode, false);
    }

    // Derives a start time from a slot's label: "8:45" gives hour 8 and minute 45, and a bare "8"
    // gives 8:00. The result may be out of range and has to go through clampClock.
    static SlotClock clockFromLabel(const std::string& from)
    {
        SlotClock c;
        c.hour = vt::xml::parseInt(from.c_str());
        c.minute = 0;
        for (char sep : {':', '.', '-', '/', '_'}) {
            size_t k = from.find(sep);
            if (k != std::string::npos) c.minute = vt::xml::parseInt(from.c_str() + k + 1);
        }
        return c;
    }

    // A value out of range is replaced by a fixed one and not moved to the nearest limit: hour 25
    // becomes 7, minute 75 becomes 0. Hour and minute are judged separately, so 25:30 becomes
    // 7:30.
    static void clampClock(SlotClock& c)
    {
        if (c.hour > 23 || c.hour < 0) c.hour = 7;
        if (c.minute > 59 || c.minute < 0) c.minute = 0;
    }

    // Builds the day in local variables and hands it over at the end, so the project's own day
    // stays in place until it is known that the file holds at least one slot.
    void ReadTimeslots(Element e)
    {
        TimeList list;
        NewTimeList(&list, 30, 2);
        std::array<SlotClock, MAX_TIME_SLOTS> clock{};
        // Entries past the last slot read keep 7:00, so the whole array holds valid times whatever
        // the number of slots.
        for (auto& c : clock) c = SlotClock{7, 0};
        // Slots beyond MAX_TIME_SLOTS are ignored; without this bound the index into `clock` would
        // leave the array.
        for (Element s = e.child("slot"); s && list.count < MAX_TIME_SLOTS; s = s.nextSibling("slot")) {
            std::string from, to;
            readStrAttribute(s, "from", from, true);
            readStrAttribute(s, "to", to, true);
            // The label supplies the time first, and the `hour` and `minute` attributes then
            // override it where present. The range check comes last so that it covers both
            // sources.
            SlotClock c = clockFromLabel(from);
            readIntAttribute(s, "hour", c.hour, false);
            readIntAttribute(s, "minute", c.minute, false);
            clampClock(c);
            // Must come before AddToTimeList: until the slot is added, list.count is the index of
            // the slot being read.
            clock[static_cast<size_t>(list.count)] = c;
            AddToTimeList(&list, from.c_str(), to.c_str());
        }
        installTimeList(std::move(list), clock);
    }

    // Replaces the list and its clock times together, since both are indexed by slot. An empty
    // list is refused, because a day without slots would leave no place for lessons or
    // reservations.
    void installTimeList(TimeList&& list, const std::array<SlotClock, MAX_TIME_SLOTS>& clock)
    {
        if (list.count == 0) {
            qmzLog(LOG_WARNING, "The project file '%s' holds no time slot; the default day is kept", fileName.c_str());
            return;
        }
        p.timeList = std::move(list);
        p.timeSlotClock = clock;
    }

    // For files without a `timeslots` element, which keep the start and end labels in two separate
    // lists. Both must be present, otherwise the project's day stays. It needs h.basicMode, so the
    // creator element has to be read before.
    void readTimeLabelsOld(Element root)
    {
        qmzLog(LOG_INFO, " --- Entering timeslot reading compatibility mode...");
        Element st = root.child("start_times"), et = root.child("end_times");
        if (!st || !et) return;
        auto labels = [&](Element parent) {
            std::vector<std::string> out;
            for (Element c = parent.firstChild(); c; c = c.nextSibling()) {
                std::string t = c.text();
                // A label that is too long ends its list, but the labels before it are still used.
                if (t.size() > MAX_LABEL) {
                    qmzLog(LOG_INFO, " --- format warning [time label too long]");
                    break;
                }
                out.push_back(t);
                // In a basic-mode file each label is followed by an empty one, so an old slot
                // takes two places in the day: "8:00", "9:00" become "8:00", "", "9:00", "".
                if (h.basicMode) out.push_back("");
            }
            return out;
        };
        std::vector<std::string> starts = labels(st), ends = labels(et);
        // Starts and ends are paired by position, so the shorter list sets the number of slots: 12
        // starts and 10 ends give 10.
        size_t n = std::min({starts.size(), ends.size(), static_cast<size_t>(MAX_TIME_SLOTS)});
        TimeList list;
        NewTimeList(&list, 30, 2);
        std::array<SlotClock, MAX_TIME_SLOTS> clock{};
        for (auto& c : clock) c = SlotClock{7, 0};
        for (size_t i = 0; i < n; ++i) {
            SlotClock c = clockFromLabel(starts[i]);
            clampClock(c);
            clock[i] = c;
            AddToTimeList(&list, starts[i].c_str(), ends[i].c_str());
        }
        installTimeList(std::move(list), clock);
    }

    // Cuts the upper ends of the slot ranges to the last slot of the day: with 10 slots a
    // secondaryTo of 13 becomes 9. Runs after both the misc element and the time slots, since it
    // compares one with the other. It lowers values and never raises them.
    void correctTimeSlots()
    {
        int last = p.timeList.count - 1;
        if (last < 0) return;
        h.misc.primaryTo = std::min(h.misc.primaryTo, last);
        h.misc.secondaryTo = std::min(h.misc.secondaryTo, last);
        h.misc.secondShiftTo = std::min(h.misc.secondShiftTo, last);
    }

    void readHolidays(Element root)
    {
        Element e = root.child("holidays");
        if (!e) return;
        ClearIntList(&p.holidayDays);
        ClearIntList(&p.holidayMonths);
        for (Element x = e.child("holiday"); x; x = x.nextSibling("holiday")) {
            // Day and month go to two parallel lists: "24.12." adds 24 to the days and 12 to the
            // months. A text with fewer numbers is padded with 0, so that both lists grow by one
            // per holiday and stay in step.
            std::vector<int> n = numbersOf(x.text(), 2);
            while (n.size() < 2) n.push_back(0);
            AddToIntList(&p.holidayDays, n[0]);
            AddToIntList(&p.holidayMonths, n[1]);
        }
    }

    // ---- locations ----

    void readIntMap(Element e, IntMap& map)
    {
        for (Element x = e.child("pair"); x; x = x.nextSibling("pair")) {
            const char* id = x.rawAttribute("id");
            const char* v = x.rawAttribute("value");
            // The first pair lacking an id or a value ends the map; the pairs before it stay and
            // the ones after it are not read.
            if (!id || !v) break;
            MapAddInt(&map, vt::xml::parseInt(id), vt::xml::parseInt(v));
        }
    }

    void readCities(Element root)
    {
        Element e = root.child("cities");
        for (Element x = e.child("city"); x; x = x.nextSibling("city")) {
            int id = 0;
            std::string name;
            readIntAttribute(x, "id", id, true);
            readStrAttribute(x, "name", name, true);
            auto c = NewCity(id, name);
            // The distances are read while `c` still owns the city; after the move into the map
            // the pointer is empty. Buildings are handled the same way.
            readIntMap(x, c->distances);
            InsertElement(&p.cityMap, std::move(c));
        }
    }

    void readBuildings(Element root)
    {
        Element e = root.child("buildings");
        for (Element x = e.child("building"); x; x = x.nextSibling("building")) {
            int id = 0, city = 0;
            std::string name;
            readIntAttribute(x, "id", id, true);
            readIntAttribute(x, "city_id", city, false);
            readStrAttribute(x, "name", name, true);
            auto b = NewBuilding(id, city, name);
            readIntMap(x, b->distances);
            InsertElement(&p.buildingMap, std::move(b));
        }
    }

    // ---- old per-entity blocks and notes ----

    enum class Owner { Room, Tutor, Group };

    // Puts the id into the one list that belongs to `kind`. The reservations made from old blocks
    // and notes thus name a single room, tutor or group each.
    void addOwner(Reservation& r, Owner kind, int id)
    {
        IntList& l = kind == Owner::Room ? r.rooms : kind == Owner::Tutor ? r.tutors : r.groups;
        AddToIntList(&l, id);
    }

    // Counterpart of addOwner: it must pick the list by the same rule, or a note would not find
    // the block of its own entity.
    bool ownedBy(const Reservation& r, Owner kind, int id)
    {
        const IntList& l = kind == Owner::Room ? r.rooms : kind == Owner::Tutor ? r.tutors : r.groups;
        return IntListContains(&l, id);
    }

    // One above the greater of the map's recorded maximum and its last id, so maximum 7 and last
    // id 9 give 10. The test for an empty map is needed because back() on an empty list is
    // undefined.
    int nextReservationId() { return std::max(p.reservationMap.maxId, p.reservationMap.empty() ? 0 : p.reservationMap.ids.back()) + 1; }

    // Turns the blocks and notes older files keep inside a room, tutor or group into reservations
    // of the project. The time slots must be read before, as daySlots() bounds both. Weeks default
    // to 1-52 when the period is absent or is no range.
    void readReservationAndNoteElements(Element entity, Owner kind, int id)
    {
        for (Element r = entity.child("reservation"); r; r = r.nextSibling("reservation")) {
            int from = 1, to = 52;
            readRangeAttribute(r, "period", from, to, true);
            std::string table;
            bool reversed = false;
            // `blocks` wins over `weektable`. Both hold digits per day, separated by commas, but a
            // weektable lists the slots from last to first. An element with neither is skipped.
            if (readStrAttribute(r, "blocks", table, false) != 0) {
                if (readStrAttribute(r, "weektable", table, false) != 0) continue;
                reversed = true;
            }
            int day = 0;
            size_t pos = 0;
            // Cuts the table at its commas, one piece per day from day 0, and ignores what follows
            // the seventh. "0011,2" gives a block of type 1 on day 0 in slots 2 and 3, and one of
            // type 2 on day 1 in slot 0. An empty piece makes no block but still counts as a day.
            while (day < MAX_DAYS && pos <= table.size()) {
                size_t comma = table.find(',', pos);
                std::string dayText = table.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
                addBlocksOfDay(dayText, reversed, day, from, to, kind, id);
                ++day;
                if (comma == std::string::npos) break;
                pos = comma + 1;
            }
        }
        // Notes come after the blocks of the same entity, so that a note can be attached to a
        // block just created. In the other order it would get a reservation of its own.
        for (Element c = entity.child("comment"); c; c = c.nextSibling("comment")) {
            int from = 1, to = 52;
            readRangeAttribute(c, "period", from, to, true);
            for (Element n = c.firstChild(); n; n = n.nextSibling()) {
                int day = 0, slot = 0;
                readIntAttribute(n, "day", day, true);
                readIntAttribute(n, "units_in_day", slot, true);
                // Such a note is counted and left out; read() logs the total once, after the
                // groups.
                if (day < 0 || day >= MAX_DAYS || slot < 0 || slot >= daySlots()) {
                    ++outsideDay;
                    continue;
                }
                std::string text = n.text();
                Reservation* found = nullptr;
                for (Reservation* r : p.reservationMap) {
                    if (r->fromWeek == from && r->toWeek == to && r->fromDay == day && r->toDay == day &&
                        r->start <= slot && slot <= r->start + r->duration && ownedBy(*r, kind, id)) {
                        found = r;
                        break;
                    }
                }
                if (found) {
                    // A note that falls on a reservation of the same entity, day and exact week
                    // range is added to it on a new line, so several notes can gather in one
                    // reservation.
                    found->note += "\n" + text;
                    continue;
                }
                // With nothing to attach it to, the note becomes a reservation of its own, one
                // slot long. Later notes of the same entity can then join it.
                auto r = NewReservation();
                r->id = nextReservationId();
                r->type = 4;
                r->fromWeek = from;
                r->toWeek = to;
                r->fromDay = r->toDay = day;
                r->start = slot;
                r->duration = 1;
                r->note = text;
                addOwner(*r, kind, id);
                InsertElement(&p.reservationMap, std::move(r));
            }
        }
    }

    

    // Old blocks and notes hold slots of the day's grid only: one past the
    // project's slots would be clamped onto its last slot by the next load.
    int daySlots() const { return std::max(1, p.timeList.count); }

    void addBlocksOfDay(const std::string& digits, bool reversed, int day, int from, int to, Owner kind, int id)
    {
        // Slot of each digit position; runs of equal non-zero types become blocks.
        const int slots = daySlots();
        const int n = static_cast<int>(digits.size());
        std::vector<int> typeAt(MAX_TIME_SLOTS, 0);
        int prev = 0;
        for (int i = 0; i < n; ++i) {
            // In a reversed table the first character is slot 29 and the thirtieth is slot 0.
            // Characters after that give a negative slot, which the range check below skips.
            int slot = reversed ? 29 - i : i;
            char ch = digits[static_cast<size_t>(i)];
            int t = ch >= '0' && ch <= '9' ? ch - '0' : 0;
            // A 6 stands for the type of the character before it, so "166" reads as 1, 1, 1 and
            // becomes one block of three slots. A 6 at the very start counts as 0, no block.
            if (t == 6) t = prev;
            // Remembered before the range checks, so a 6 inside the day can still take its type
            // from a character outside it. This matters for reversed tables, which start with the
            // latest slots.
            prev = t;
            if (slot < 0 || slot >= MAX_TIME_SLOTS) continue;  // outside the day's grid
            if (slot >= slots) {
                // Just slots that held a block are counted, as zeros past the end of the day lose
                // nothing.
                if (t != 0) ++outsideDay;
                continue;
            }
            typeAt[static_cast<size_t>(slot)] = t;
        }
        int s = 0;
        // Joins neighbouring slots of equal type: 0,1,1,2 gives type 1 at slot 1 with duration 2,
        // then type 2 at slot 3 with duration 1. The scan resumes behind the run, so no slot ends
        // up in two blocks.
        while (s < slots) {
            int t = typeAt[static_cast<size_t>(s)];
            if (t == 0) {
                ++s;
                continue;
            }
            int e = s;
            while (e + 1 < slots && typeAt[static_cast<size_t>(e + 1)] == t) ++e;
            auto r = NewReservation();
            r->id = nextReservationId();
            r->type = t;
            r->fromWeek = from;
            r->toWeek = to;
            r->fromDay = r->toDay = day;
            r->start = s;
            r->duration = e - s + 1;
            addOwner(*r, kind, id);
            InsertElement(&p.reservationMap, std::move(r));
            s = e + 1;
        }
    }

    // ---- rooms, tutors, programmes, branches, groups ----

    void readRooms(Element root)
    {
        Element e = root.child("rooms");
        section(XMH_LOADING_ROOMS, e, "room");
        int over = 0;
        for (Element x = e.child("room"); x; x = x.nextSibling("room")) {
            pump();
            // The limit is tested after pump(), so that records left out still move the progress
            // on. Their blocks and notes are left out with them.
            if (p.roomArray.size() >= MAX_ROOMS) {
                ++over;
                continue;
            }
            Room r;
            clearRoom(&r);
            readIntAttribute(x, "id", r.id, true);
            readStrAttribute(x, "name", r.name, true, ROOM_NAME_LEN);
            readStrAttribute(x, "unique_id", r.unique_id, false, UNIQUE_ID_LEN);
            readIntAttribute(x, "num_of_seats", r.num_of_seats, true);
            readIntAttribute(x, "strict", r.strict, false);
            readIntAttribute(x, "priority", r.priority, false);
            // Needs the room properties of the project; ids they do not contain are dropped here.
            r.room_properties = propertyStringToIntList(x.rawAttribute("room_properties"), p.roomPropertyList);
            readStrAttribute(x, "reservation_roles", r.reservation_roles, false);
            readStrAttribute(x, "name_translation", r.name_translation, false, ROOM_NAME_TRANSLATION_LEN);
            readIntAttribute(x, "conference_hall", r.conference_hall, false);
            readIntAttribute(x, "meeting_room", r.meeting_room, false);
            readIntAttribute(x, "final_exam", r.final_exam, false);
            readIntAttribute(x, "seats_columns", r.seats_columns, false);
            readIntAttribute(x, "seats_rows", r.seats_rows, false);
            readIntAttribute(x, "show_on_web", r.show_on_web, false);
            readIntAttribute(x, "city", r.city_id, false);
            readIntAttribute(x, "building", r.building_id, false);
            readIntAttribute(x, "merge_id", r.merge_id, false);
            // After the move `r` no longer holds the room, so the id for its old blocks and notes
            // is taken from the stored element.
            p.roomArray.push_back(std::move(r));
            readReservationAndNoteElements(x, Owner::Room, p.roomArray.back().id);
        }
        leftOut("rooms", over);
    }

    void readTutors(Element root)
    {
        Element e = root.child("tutors");
        section(XMH_LOADING_TUTORS, e, "tutor");
        int over = 0;
        for (Element x = e.child("tutor"); x; x = x.nextSibling("tutor")) {
            pump();
            if (p.tutorArray.size() >= MAX_TUTORS) {
                ++over;
                continue;
            }
            Tutor t;
            clearTutor(&t);
            // The cleared hours text follows the tutors' hour limit, which
            // the file's own settings (read before) may have set.
            t.misc_flags = std::to_string(h.misc.maxTutHrs);
            readIntAttribute(x, "id", t.id, true);
            readStrAttribute(x, "unique_id", t.unique_id, false, UNIQUE_ID_LEN);
            readStrAttribute(x, "name", t.name, true);
            readStrAttribute(x, "surname", t.surname, true);
            // Names are read without a limit above and cut here, so that surrounding blanks are
            // removed before the length counts.
            t.name = trimmedName(t.name, TUTOR_NAME_LEN);
            t.surname = trimmedName(t.surname, TUTOR_NAME_LEN);
            readStrAttribute(x, "role", t.role, false);
            readStrAttribute(x, "misc_flags", t.misc_flags, false);
            readStrAttribute(x, "code", t.code, false);
            readStrAttribute(x, "email", t.email, false);
            ReadPassword(x, t.password);
            if (Element n = x.child("note")) t.note = n.text();
            readStrAttribute(x, "pushnote", t.pushnote, false, TUTOR_PUSHNOTE_LEN);
            readIntAttribute(x, "default_room", t.default_room, false);
            readIntAttribute(x, "city_id", t.city_id, false);
            readFlagsAttribute(x, "flags", t.flags, false);
            readIntAttribute(x, "merge_id", t.merge_id, false);
            p.tutorArray.push_back(std::move(t));
            readReservationAndNoteElements(x, Owner::Tutor, p.tutorArray.back().id);
        }
        leftOut("tutors", over);
    }

    void readPrograms(Element root)
    {
        // The list starts with the default programme even when the file has no programmes at all.
        // That entry counts towards MAX_PROGRAMS, so the file can add one fewer.
        p.programArray.clear();
        p.programArray.push_back(NewDefaultProgram());
        Element e = root.child("programs");
        section(XMH_LOADING_PROGRAMS, e, "program");
        int over = 0;
        for (Element x = e.child("program"); x; x = x.nextSibling("program")) {
            pump();
            if (p.programArray.size() >= MAX_PROGRAMS) {
                ++over;
                continue;
            }
            Program g;
            initProgram(&g);
            // Set before reading, as the file may omit colour and city; initProgram's values for
            // them are not used.
            g.color = -1;
            g.city_id = 0;
            readIntAttribute(x, "id", g.id, true);
            readStrAttribute(x, "unique_id", g.unique_id, false, UNIQUE_ID_LEN);
            readStrAttribute(x, "name", g.name, true);
            g.name = trimmedName(g.name, PROGRAM_NAME_LEN);
            readIntAttribute(x, "years", g.years, true);
            // A number of years out of range is replaced by 4 and not clamped: both 0 and a value
            // above the maximum give 4.
            if (g.years < 1 || g.years > MAX_PROGRAM_YEARS) {
                qmzLog(LOG_WARNING, "Programme %d has %d years, not within 1-%d; %d are used instead", g.id, g.years,
                       MAX_PROGRAM_YEARS, DEFAULT_PROGRAM_YEARS);
                g.years = DEFAULT_PROGRAM_YEARS;
            }
            readIntAttribute(x, "color", g.color, false);
            readStrAttribute(x, "code", g.code, false, PROGRAM_CODE_LEN);
            readIntAttribute(x, "city_id", g.city_id, false);
            readIntAttribute(x, "merge_id", g.merge_id, false);
            readStrAttribute(x, "translation", g.translation, false);
            p.programArray.push_back(std::move(g));
        }
        leftOut("programs", over);
    }

    void readBranches(Element root)
    {
        Element e = root.child("branches");
        section(XMH_LOADING_BRANCHES, e, "branch");
        int over = 0, position = 0;
        for (Element x = e.child("branch"); x; x = x.nextSibling("branch")) {
            pump();
            // Counts the branches in the file, including those left out, so the default order
            // below follows the place in the file.
            ++position;
            if (p.branchArray.size() >= MAX_BRANCHES) {
                ++over;
                continue;
            }
            Branch b;
            clearBranch(&b);
            readIntAttribute(x, "id", b.id, true);
            readStrAttribute(x, "unique_id", b.unique_id, false, UNIQUE_ID_LEN);
            readStrAttribute(x, "name", b.name, true);
            b.name = trimmedName(b.name, BRANCH_NAME_LEN);
            readStrAttribute(x, "code", b.code, true, BRANCH_CODE_LEN);
            readIntAttribute(x, "year", b.year, true);
            readIntAttribute(x, "students", b.students, true);
            readIntAttribute(x, "program_id", b.program_id, true);
            // The place in the file serves as order when the attribute is missing. That case is
            // logged on its own, and the attribute is then read as optional so that it is not
            // logged twice.
            b.order = position;
            if (!x.hasAttribute("order")) logMissing(x, "order");
            readIntAttribute(x, "order", b.order, false);
            readIntAttribute(x, "merge_id", b.merge_id, false);
            readStrAttribute(x, "translation", b.translation, false);
            p.branchArray.push_back(std::move(b));
        }
        leftOut("branches", over);
    }

    void readGroups(Element root)
    {
        Element e = root.child("groups");
        section(XMH_LOADING_GROUPS, e, "group");
        for (Element x = e.child("group"); x; x = x.nextSibling("group")) {
            pump();
            auto g = std::make_unique<Group>();
            g->branch_id = 0;
            readIntAttribute(x, "id", g->id, true);
            readStrAttribute(x, "unique_id", g->unique_id, false, UNIQUE_ID_LEN);
            readStrAttribute(x, "name", g->name, true, GROUP_NAME_LEN);
            readStrAttribute(x, "note", g->note, false, GROUP_NOTE_LEN);
            readStrAttribute(x, "email", g->email, false, GROUP_EMAIL_LEN);
            readIntAttribute(x, "branch_id", g->branch_id, false);
            readIntAttribute(x, "size", g->size, true);
            readIntAttribute(x, "parent_id", g->parent_id, false);
            readIntAttribute(x, "group_class", g->group_class, false);
            readIntAttribute(x, "city_id", g->city_id, false);
            ReadPassword(x, g->password);
            readStrAttribute(x, "pushnote", g->pushnote, false, GROUP_PUSHNOTE_LEN);
            readFlagsAttribute(x, "flags", g->flags, false);
            readStrAttribute(x, "misc_flags", g->misc_flags, false);
            readIntAttribute(x, "merge_id", g->merge_id, false);
            // The map takes over the group and `g` is empty from here on; the returned pointer is
            // used for the old blocks and notes.
            Group* in = InsertElement(&p.groupMap, std::move(g));
            readReservationAndNoteElements(x, Owner::Group, in->id);
        }
        // Runs after the loop because a group may name a parent that stands later in the file.
        SetGroupChildrenFlags(&p.groupMap);
    }

    // ---- reservations ----

    // Reservations for the same entities share a key: the note and the sorted
    // room, tutor and group lists (the lists hold no repeats).
    static std::string entityKey(const Reservation& r)
    {
        // Note "x", rooms 3 and 1 and group 7 give "x", a zero character, then "1,3,||7,|". The
        // bars keep the lists apart, so room 5 and tutor 5 get different keys.
        std::string key = r.note;
        key += '\0';
        for (const IntList* l : {&r.rooms, &r.tutors, &r.groups}) {
            // Sorts a copy: the key must not depend on the order of the ids, while the reservation
            // keeps its own.
            std::vector<int32_t> v = l->data;
            std::sort(v.begin(), v.end());
            for (int32_t x : v) key += std::to_string(x) + ",";
            key += '|';
        }
        return key;
    }

    void readReservations(Element root)
    {
        Element e = root.child("reservations");
        section(XMH_LOADING_RESERVATIONS, e, "res");
        // At least 1, because std::clamp below needs an upper bound of 0 or more.
        const int slots = std::max(1, p.timeList.count);
        // Groups the stored ids by entity key, so that a new reservation is compared with those
        // for the same entities and not with the whole store. It starts with what the old blocks
        // and notes have put there.
        std::unordered_map<std::string, std::vector<int>> byEntities;
        for (const Reservation* o : p.reservationMap) byEntities[entityKey(*o)].push_back(o->id);
        for (Element x = e.child("res"); x; x = x.nextSibling("res")) {
            pump();
            auto r = NewReservation();
            readIntAttribute(x, "id", r->id, true);
            readIntAttribute(x, "type", r->type, false);
            readIntAttribute(x, "owner", r->owner, false);
            readIntAttribute(x, "from_week", r->fromWeek, true);
            readIntAttribute(x, "to_week", r->toWeek, true);
            readIntAttribute(x, "from_day", r->fromDay, true);
            readIntAttribute(x, "to_day", r->toDay, true);
            readIntAttribute(x, "units_in_day", r->start, true);
            readIntAttribute(x, "duration", r->duration, true);
            // Tested before the positions are clamped; a reservation without length is skipped and
            // not logged.
            if (r->duration <= 0) continue;
            readListAttribute(x, "rooms", r->rooms, true, false);
            readListAttribute(x, "tutors", r->tutors, true, false);
            readListAttribute(x, "groups", r->groups, true, false);
            r->note = x.text();
            // Positions inside the 7-day grid of the project's day.
            r->fromDay = std::clamp(r->fromDay, 0, MAX_DAYS - 1);
            r->toDay = std::clamp(r->toDay, 0, MAX_DAYS - 1);
            // The start is clamped first, as the length depends on it. In a day of 20 slots, start
            // 18 with duration 5 is cut to 2 slots, and start 25 becomes slot 19 with duration 1.
            r->start = std::clamp(r->start, 0, slots - 1);
            r->duration = std::min(r->duration, slots - r->start);

            // The first holder of an id keeps it, be it an earlier `res` element or a reservation
            // made from old blocks and notes.
            if (MapContainsId(&p.reservationMap, r->id)) {
                qmzLog(LOG_WARNING, "Skipping reservation ID %d because it was already existing", r->id);
                continue;
            }
            std::vector<int>& same = byEntities[entityKey(*r)];
            bool skip = false;
            std::vector<int> inside;
            // Looks for overlap in both directions. A new reservation lying within a stored one is
            // not taken; stored ones lying within the new one are noted in `inside` for deletion.
            for (int id : same) {
                const Reservation* o = GetElementById(&p.reservationMap, id);
                if (!o || !ReservationsAreForSameEntities(r.get(), o)) continue;
                if (ReservationIsContainedIn(r.get(), o)) {
                    qmzLog(LOG_WARNING, "Reservation %d is contained in reservation %d - skipping %d", r->id, o->id,
                           r->id);
                    skip = true;
                    break;
                }
                if (ReservationIsContainedIn(o, r.get())) {
                    qmzLog(LOG_WARNING, "Reservation %d is contained in reservation %d - deleting %d", o->id, r->id,
                           o->id);
                    inside.push_back(o->id);
                }
            }
            // Leaves before anything is deleted, so a reservation that is not stored itself cannot
            // remove others.
            if (skip) continue;
            // Deleted after the search, because erasing from `same` while the loop above walks it
            // would invalidate the loop. The map and the key's id list are changed together, so no
            // id of a deleted reservation stays behind.
            for (int id : inside) {
                DeleteElementById(&p.reservationMap, id);
                same.erase(std::remove(same.begin(), same.end(), id), same.end());
            }
            Reservation* in = InsertElement(&p.reservationMap, std::move(r));
            same.push_back(in->id);
        }
    }

    // ---- courses ----

    int coursePartCounter = 0;
    // Course parts and turns get running numbers in the order read, unlike turn parts, whose ids
    // come from the file because lessons refer to them.
    int turnCounter = 0;
    // The highest turn part id met; readCourses passes it on to the project's count of issued ids.
    int maxTurnPartId = 0;

    void readTurnPart(Element x, Turn* turn)
    {
        auto tp = std::make_unique<TurnPart>();
        // Plain back pointer to the owner, valid as long as the turn is; the turn's map owns the
        // part.
        tp->turn = turn;
        readIntAttribute(x, "id", tp->id, true);
        readStrAttribute(x, "unique_id", tp->unique_id, false, UNIQUE_ID_LEN);
        readStrAttribute(x, "display_name", tp->display_name, false);
        readStrAttribute(x, "code", tp->code, false);
        readIntAttribute(x, "use_cust_stud_num", tp->use_cust_stud_num, false);
        readIntAttribute(x, "actual_students", tp->actual_students, false);
        if (readListAttribute(x, "groups", tp->groups, true, false) == 0)
            readIntAttribute(x, "merge_id", tp->merge_id, false);
        maxTurnPartId = std::max(maxTurnPartId, tp->id);
        // Copied first, because the order in which the arguments of a call are evaluated is not
        // fixed, and `tp` may already be empty when its id is read. readTurn and readCoursePart do
        // the same.
        int key = tp->id;
        AddElement(&turn->turnParts, key, std::move(tp));
    }

    // Duration, period and pauses as older files give them, on the course part instead of on its
    // turns. readCoursePart fills it once and readTurn applies it to each turn; the `has` members
    // tell a given value from a default.
    struct OldTurnForms {
        bool hasDur = false, hasPeriod = false, hasNoPauses = false;
        std::string dur;
        int from = 1, to = 52;
        int noPauses = 0;
    };

    void readTurn(Element x, CoursePart* cp, int index, const OldTurnForms& old)
    {
        auto t = std::make_unique<Turn>();
        t->coursePart = cp;
        t->id = ++turnCounter;
        t->index = index;
        t->flags = 0;
        NewMap(&t->turnParts, 1, 1, false);
        readStrAttribute(x, "unique_id", t->unique_id, false, UNIQUE_ID_LEN);
        readIntAttribute(x, "room_id", t->room_id, false);
        readRangeAttribute(x, "period", t->fromWeek, t->toWeek, false);
        std::string dur;
        // The duration text is interpreted for a day of the project's length, so the time slots
        // have to be read before the courses.
        if (readStrAttribute(x, "dur_str", dur, false) == 0) parseXmlDurationString(t.get(), dur, p.timeList.count);
        readIntAttribute(x, "no_pauses", t->no_pauses, false);
        readListAttribute(x, "tutors", t->tutors, true, false);
        readIntAttribute(x, "start_hour", t->start_hour, false);
        readFlagsAttribute(x, "flags", t->flags, false);
        // With the compatibility setting on, flags of 0 or 1 get bits 1 to 7 added: 0 becomes 254
        // and 1 becomes 255. Larger values are left alone. It depends on the program's settings,
        // not on the build of the file.
        if (settings().advanced.SolveTurnFlagsCompatibility && t->flags <= 1) t->flags |= 0xFE;
        // The course part's values are applied after the turn's own attributes and so replace them
        // where both are given.
        if (old.hasDur) parseXmlDurationString(t.get(), old.dur, p.timeList.count);
        if (old.hasPeriod) {
            t->fromWeek = old.from;
            t->toWeek = old.to;
        }
        if (old.hasNoPauses) t->no_pauses = old.noPauses;
        for (Element tp = x.child("turn_part"); tp; tp = tp.nextSibling("turn_part")) readTurnPart(tp, t.get());
        int key = t->id;
        AddElement(&cp->turns, key, std::move(t));
    }

    void readCoursePart(Element x, Course* course)
    {
        auto cp = std::make_unique<CoursePart>();
        cp->course = course;
        cp->id = ++coursePartCounter;
        NewMap(&cp->turns, 1, 1, false);
        readStrAttribute(x, "unique_id", cp->unique_id, false, UNIQUE_ID_LEN);
        readIntAttribute(x, "type", cp->type, true);
        cp->prerequisites = propertyStringToIntList(x.rawAttribute("prerequisites"), p.roomPropertyList);
        readIntAttribute(x, "exam_supervisor", cp->exam_supervisor, false);
        readFlagsAttribute(x, "flags", cp->flags, false);
        readListAttribute(x, "possible_tutors", cp->possible_tutors, true, false);
        OldTurnForms old;
        old.hasDur = readStrAttribute(x, "dur_str", old.dur, false) == 0;
        if (readRangeAttribute(x, "period", old.from, old.to, false) == 0) {
            old.hasPeriod = true;
            // Both ends are brought into 1-52 and then into order: "0-60" becomes 1-52 and "30-10"
            // becomes 30-30.
            old.from = std::clamp(old.from, 1, 52);
            old.to = std::clamp(old.to, 1, 52);
            if (old.to < old.from) old.to = old.from;
        }
        old.hasNoPauses = readIntAttribute(x, "no_pauses", old.noPauses, false) == 0;
        int index = 0;
        // The index counts the turns within this course part from 0, while a turn's id counts
        // through all courses.
        for (Element t = x.child("turn"); t; t = t.nextSibling("turn")) readTurn(t, cp.get(), index++, old);
        // Within a course the parts are stored under their type, not under the running id given
        // above.
        int key = cp->type;
        AddElement(&course->courseParts, key, std::move(cp));
    }

    // 0, or 1 when the course is to be dropped.
    int readCourseInfo(Element x, Course* c)
    {
        readIntAttribute(x, "id", c->id, true);
        readStrAttribute(x, "unique_id", c->unique_id, false, UNIQUE_ID_LEN);
        readStrAttribute(x, "name", c->name, true);
        RemoveSurroundingWhiteSpace(c->name);
        readStrAttribute(x, "translation", c->translation, false);
        readIntAttribute(x, "type", c->type, true);
        readIntAttribute(x, "exam_supervisor", c->exam_supervisor, false);
        readStrAttribute(x, "code", c->code, false);
        readIntAttribute(x, "term", c->term, false);
        readIntAttribute(x, "points", c->points, false);
        std::string aid;
        // Keeps the first character at most; an empty attribute gives an empty text.
        if (readStrAttribute(x, "filter_aid", aid, false) == 0) c->filter_aid = aid.substr(0, std::min<size_t>(1, aid.size()));
        int order = 0;
        // Just a positive order replaces the place in the file that readCourses has set.
        if (readIntAttribute(x, "order", order, false) == 0 && order > 0) c->order = order;
        readStrAttribute(x, "pushnote", c->pushnote, false, COURSE_PUSHNOTE_LEN);
        readFlagsAttribute(x, "flags", c->flags, false);
        readIntAttribute(x, "merge_id", c->merge_id, false);
        // Two older attributes for what is now one flag; either of them being non-zero sets it,
        // and neither clears it. They must come after `flags` is read, which would overwrite the
        // bit.
        int old = 0;
        if (readIntAttribute(x, "selectable", old, false) == 0 && old != 0) c->flags |= COURSE_FLAG_SELECTABLE;
        old = 0;
        if (readIntAttribute(x, "novice_level", old, false) == 0 && old != 0) c->flags |= COURSE_FLAG_SELECTABLE;
        readListAttribute(x, "branches", c->branches, true, false);
        // A course without branches is refused before its parts are read. Its turn parts therefore
        // stay unknown, and readSchedules drops the lessons that refer to them.
        if (c->branches.count() == 0) {
            qmzLog(LOG_WARNING, "Course '%s' with id %d is not part of any branch", c->name.c_str(), c->id);
            return 1;
        }
        for (Element cp = x.child("course_part"); cp; cp = cp.nextSibling("course_part")) readCoursePart(cp, c);
        return 0;
    }

    void readCourses(Element root)
    {
        Element e = root.child("courses");
        section(XMH_LOADING_COURSES, e, "course");
        coursePartCounter = 0;
        turnCounter = 0;
        int position = 0;
        for (Element x = e.child("course"); x; x = x.nextSibling("course")) {
            pump();
            auto c = std::make_unique<Course>();
            // Set before reading, as the default for a course without a usable order. Dropped
            // courses are counted too, so the numbers may have gaps.
            c->order = ++position;
            if (readCourseInfo(x, c.get()) != 0) continue;
            Course* in = InsertElement(&p.courseMap, std::move(c));
            connectCourseTutors(in);
        }
        // Done for files of a build below 1000, and for those without a build number, which count
        // as 0. The groups must be loaded by then, since the group ids of the courses are compared
        // with them.
        if (h.build < 1000) RemoveUnexistingGroups(&p.courseMap, &p.groupMap);
        // The counts of issued ids are raised to the highest used here and never lowered, so that
        // ids given out later do not meet those just loaded.
        p.coursePartIdsIssued = std::max(p.coursePartIdsIssued, coursePartCounter);
        p.turnIdsIssued = std::max(p.turnIdsIssued, turnCounter);
        p.turnPartIdsIssued = std::max(p.turnPartIdsIssued, maxTurnPartId);
    }

    // ---- students ----

    void readStudents(Element root)
    {
        Element e = root.child("students");
        section(XMH_LOADING_STUDENTS, e, "student");
        // Maps a student id to the position of its latest record. If an id occurs again, the later
        // record wins; `marked` collects the positions of the ones it replaces.
        std::unordered_map<int, size_t> byId;
        std::vector<size_t> marked;
        int over = 0;
        for (Element x = e.child("student"); x; x = x.nextSibling("student")) {
            pump();
            if (p.studentArray.size() >= MAX_STUDENTS) {
                ++over;
                continue;
            }
            Student s;
            initStudent(&s);
            readIntAttribute(x, "id", s.id, true);
            readStrAttribute(x, "name", s.name, true, STUDENT_NAME_LEN);
            readStrAttribute(x, "surname", s.surname, true, STUDENT_NAME_LEN);
            readStrAttribute(x, "email", s.email, false, STUDENT_EMAIL_LEN);
            readStrAttribute(x, "enrol_num", s.enrol_num, true, STUDENT_ENROL_NUM_LEN);
            readStrAttribute(x, "code", s.branch_code, true, STUDENT_BRANCH_CODE_LEN);
            readIntAttribute(x, "year", s.year, true);
            readListAttribute(x, "group_id", s.groups, true, false);
            // Read with repeats kept, because the n-th course belongs to the n-th entry of
            // course_part_id.
            readListAttribute(x, "course_id", s.courses, false, false);
            readListAttribute(x, "course_part_id", s.courseTypes, false, false);
            // Brings the types to the length of the courses, with -1 for a type not given: courses
            // 4, 7, 9 with the single type 2 end up as 2, -1, -1. Surplus types are cut off.
            if (s.courseTypes.count() == 0) {
                for (int i = 0; i < s.courses.count(); ++i) AddToIntList(&s.courseTypes, -1);
            } else {
                // The two lists run in parallel.
                while (s.courseTypes.count() < s.courses.count()) AddToIntList(&s.courseTypes, -1);
                s.courseTypes.data.resize(static_cast<size_t>(s.courses.count()));
            }
            readIntAttribute(x, "merge_id", s.merge_id, false);
            auto it = byId.find(s.id);
            if (it != byId.end()) {
                Student& earlier = p.studentArray[it->second];
                // The later record takes over the groups of the earlier one when it has none
                // itself; its other values stay as read.
                if (s.groups.count() == 0) s.groups = earlier.groups;
                // The replaced record stays in the array until the loop has ended, since removing
                // it now would shift the positions kept in `byId`. Until then it counts towards
                // MAX_STUDENTS.
                earlier.id = -1;
                marked.push_back(it->second);
            }
            byId[s.id] = p.studentArray.size();
            p.studentArray.push_back(std::move(s));
        }
        if (!marked.empty()) {
            std::sort(marked.begin(), marked.end());
            // Erases from the highest position down, so that the positions still to be erased do
            // not move.
            for (auto i = marked.rbegin(); i != marked.rend(); ++i)
                p.studentArray.erase(p.studentArray.begin() + static_cast<std::ptrdiff_t>(*i));
        }
        leftOut("students", over);
    }

    // ---- lessons ----

    // The lesson-deletion line of the model, naming the course of the project
    // being loaded (not yet the current one).
    void logLessonDeletion(const Schedule& s, const char* reason)
    {
        const Course* c = GetElementById(&p.courseMap, s.course_id);
        if (c)
            qmzLog(LOG_INFO, "SCHEDULE DELETED from course %s, week from %d to %d, day %d hour %d. Reason: %s",
                   c->name.c_str(), s.fromWeek, s.toWeek, s.day, s.start, reason);
        else
            qmzLog(LOG_INFO,
                   "SCHEDULE DELETED from course id which does not exists any more %d, week from %d to %d, day %d "
                   "hour %d. Reason: %s",
                   s.course_id, s.fromWeek, s.toWeek, s.day, s.start, reason);
    }

    void readSchedules(Element root)
    {
        Element e = root.child("schedules");
        section(XMH_LOADING_SCHEDULES, e, "schedule");
        // The turn part ids of the courses in the project, gathered once so that each lesson needs
        // one lookup. Lessons whose turn part is not among them are dropped, so the courses must
        // be loaded before.
        std::unordered_set<int> turnParts;
        for (const Course* c : p.courseMap)
            for (const CoursePart* cp : c->courseParts)
                for (const Turn* t : cp->turns)
                    for (const TurnPart* tp : t->turnParts) turnParts.insert(tp->id);
        const int slots = p.timeList.count;
        // One mark per entry of scheduleArray, in the same order, starting from an empty array.
        // Lessons that found the store full get neither.
        std::vector<DropReason> marks;
        int over = 0, position = 0;
        for (Element x = e.child("schedule"); x; x = x.nextSibling("schedule")) {
            pump();
            ++position;
            if (p.scheduleArray.size() >= MAX_SCHEDULES) {
                ++over;
                continue;
            }
            Schedule s;
            ClearSchedule(&s);
            // Lessons are numbered by their place in the file, so a number in the log can be found
            // there even when earlier lessons were dropped.
            s.id = position;
            readIntAttribute(x, "course_id", s.course_id, true);
            readIntAttribute(x, "turn_part_id", s.turn_part_id, true);
            readIntAttribute(x, "day", s.day, true);
            readIntAttribute(x, "units_in_day", s.start, true);
            readIntAttribute(x, "duration", s.duration, true);
            readIntAttribute(x, "room_id", s.room_id, true);
            readRangeAttribute(x, "period", s.fromWeek, s.toWeek, true);
            readIntAttribute(x, "schedule_misc_id", s.schedule_misc_id, false);
            readIntAttribute(x, "merge_id", s.merge_id, false);
            readFlagsAttribute(x, "flags", s.flags, false);
            std::string wf;
            if (readStrAttribute(x, "week_flags", wf, false) == 0) {
                // Cut or padded with 'N' to exactly WEEK_FLAGS_LEN characters, so that a short
                // text from the file leaves no week without a flag.
                wf = CutText(wf, WEEK_FLAGS_LEN);
                wf.resize(WEEK_FLAGS_LEN, 'N');
                s.week_flags = wf;
            }
            readStrAttribute(x, "misc_flags", s.misc_flags, false, SCHEDULE_MISC_LEN);

            DropReason mark = KeepLesson;
            if (!turnParts.count(s.turn_part_id)) {
                qmzLog(LOG_WARNING, "Loading schedule id=%d was skipped because its turn part %d is not defined.",
                       s.id, s.turn_part_id);
                mark = DropMissingTurnPart;
            }
            // A negative duration is read as its positive value, -3 as 3. The smallest int has no
            // positive counterpart, and negating it would overflow, so it becomes 0. This must
            // precede the placement check, which refuses negative durations.
            if (s.duration < 0) s.duration = s.duration == INT32_MIN ? 0 : -s.duration;
            const int faults = LessonPlacementFaults(s, slots);
            if (faults & LESSON_OUTSIDE_DAY) {
                qmzLog(LOG_WARNING, "Loading schedule id=%d was skipped because it exceeds last time slot available",
                       s.id);
                mark = DropSlot;
            }
            // The checks do not exclude one another: each fault is logged, and the last one found
            // decides the reason given when the lesson is removed.
            if (faults & LESSON_BAD_WEEKS) {
                qmzLog(LOG_WARNING, "Loading schedule id=%d was skipped because end and begin week are not valid",
                       s.id);
                mark = DropSlot;
            }
            marks.push_back(mark);
            p.scheduleArray.push_back(std::move(s));
        }
        // Closes the gaps in one pass: `w` is the next free place. With the second of four lessons
        // dropped, positions 2 and 3 move to 1 and 2 and the array shrinks to 3. Erasing singly
        // would shift the rest for each dropped lesson.
        size_t w = 0;
        for (size_t i = 0; i < p.scheduleArray.size(); ++i) {
            if (marks[i] == DropMissingTurnPart) {
                logLessonDeletion(p.scheduleArray[i], "When loading xml but turn part is not found");
                continue;
            }
            if (marks[i] == DropSlot) {
                logLessonDeletion(p.scheduleArray[i],
                                  "When loading xml but it exceeds available time slots - probably end time slots "
                                  "where deleted");
                continue;
            }
            // Skipped while nothing has been dropped yet, which avoids moving a lesson onto
            // itself.
            if (w != i) p.scheduleArray[w] = std::move(p.scheduleArray[i]);
            ++w;
        }
        p.scheduleArray.resize(w);
        leftOut("lessons", over);
    }

    // ---- the whole document ----

    void read(Element root)
    {
        // The order matters. The creator's mode steers the old time labels, the slots bound
        // blocks, reservations and lessons, the properties filter rooms and course parts, and the
        // turn parts decide which lessons stay. When the header is not read, the project's slots
        // and the caller's header take its place.
        if (sec.header) {
            readCreator(root);
            readSettings(root);
            readProperties(root, "room_properties", "property", p.roomPropertyList, false);
            readProperties(root, "execution_types", "type", p.executionTypeList, true);
            readMiscElement(root);
            if (Element ts = root.child("timeslots"))
                ReadTimeslots(ts);
            else
                readTimeLabelsOld(root);
            // After misc and the time slots, whichever form these were read from.
            correctTimeSlots();
            readHolidays(root);
        }
        if (sec.cities) readCities(root);
        if (sec.buildings) readBuildings(root);
        if (sec.rooms) readRooms(root);
        if (sec.tutors) readTutors(root);
        if (sec.programs) readPrograms(root);
        if (sec.branches) readBranches(root);
        if (sec.groups) readGroups(root);
        if (outsideDay > 0)
            qmzLog(LOG_WARNING, "%d slots of old blocks and notes lie outside the day's %d time slots and were left out",
                   outsideDay, daySlots());
        if (sec.reservations) readReservations(root);
        if (sec.courses) readCourses(root);
        if (sec.students) readStudents(root);
        if (sec.schedules) readSchedules(root);
        // Added at the end, after the flags of the misc element were read, since these would
        // replace it. Applies to builds up to 2420 and to files without a build number.
        if (sec.header && h.build <= 2420) h.misc.settingsFlags |= ALLOW_MOBILE_EXPORT;
    }
};

// Shared end of both ways to load: it checks the root element, reads the sections and completes
// the report. The project is still unchanged when a foreign root element is refused with -2.
int loadDocument(vt::xml::Document& doc, const std::string& name, Project& project, ProjectFileHeader& header,
                 const LoadSections& sections, LoadReport& rep)
{
    Element root = doc.root();
    if (!root.hasTag("root")) {
        rep.error = "'" + name + "' is not a project file (its root element is '" + root.tag() + "')";
        qmzLog(LOG_WARNING, "Loading of '%s' refused: the root element is not 'root'", name.c_str());
        return -2;
    }
    // Lives until the function returns, so it spans the whole reading.
    BusyScope busy;
    Loader loader{project, header, sections, rep, name};
    loader.read(root);
    // Taken after reading, as the counter belongs to the document and grows while texts are
    // fetched from it.
    rep.replacedChars = doc.counters().replacedOnRead;
    if (rep.replacedChars > 0)
        qmzLog(LOG_WARNING, "%d characters of '%s' have no form in CP1250 and were read as '?'", rep.replacedChars,
               name.c_str());
    qmzLog(LOG_INFO, "File '%s' loaded sucessfully", name.c_str());
    return 0;
}

}  // namespace

int LessonPlacementFaults(const Schedule& s, int slots)
{
    int faults = 0;
    // Comparing the start with slots - duration avoids a sum that could overflow with values from
    // a file; the tests before it ensure that the duration is not negative. In a day of 20 slots,
    // start 18 with duration 2 stands and with duration 3 does not.
    if (s.day < 0 || s.day >= MAX_DAYS || s.start < 0 || s.duration < 0 || s.start > slots - s.duration)
        faults |= LESSON_OUTSIDE_DAY;
    // Both ends must lie in 1-52, and a single week such as 5-5 is valid, while 10-5 is not.
    if (s.fromWeek > 52 || s.fromWeek <= 0 || s.toWeek > 52 || s.toWeek <= 0 || s.toWeek < s.fromWeek)
        faults |= LESSON_BAD_WEEKS;
    return faults;
}

std::string RepairResTags(const std::string& bytes)
{
    static const std::string pattern = "res><res";
    std::string out;
    out.reserve(bytes.size() + 16);
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        // An intact "</res><res" is left alone, because the '<' was just copied to the output. A
        // text without the damage comes back unchanged, which is how LoadXml sees that there was
        // nothing to repair. The comparison may start right at the end of the text, where it
        // simply fails.
        if (c == '/' && bytes.compare(i + 1, pattern.size(), pattern) == 0 && (out.empty() || out.back() != '<'))
            out += '<';
        out += c;
    }
    return out;
}

int LoadXmlBytes(std::string bytes, const std::string& name, Project& project, ProjectFileHeader& header,
                 const LoadSections& sections, LoadReport* report)
{
    // Stands in when the caller wants no report, so the code below can fill one without testing
    // for null.
    LoadReport local;
    LoadReport& rep = report ? *report : local;
    vt::xml::Document doc;
    if (!doc.loadBytes(std::move(bytes), name)) {
        // The project has not been touched at this point; the report gets the reason and the place
        // in the text where parsing stopped.
        rep.error = doc.errorText();
        rep.errorLine = doc.errorLine();
        rep.errorColumn = doc.errorColumn();
        return -2;
    }
    return loadDocument(doc, name, project, header, sections, rep);
}

int LoadXml(const std::string& path, Project& project, ProjectFileHeader& header, const LoadSections& sections,
            LoadReport* report)
{
    LoadReport local;
    LoadReport& rep = report ? *report : local;
    if (path.empty() || !vt::sys::fileExists(path)) {
        rep.error = "'" + path + "' does not exist";
        return -1;
    }
    qmzLog(LOG_INFO, "Loading of file '%s' started...", path.c_str());
    vt::xml::Document doc;
    bool ok = doc.load(path);
    qmzLog(LOG_INFO, "Load xml document function ended with status: %d", ok ? 0 : -1);
    if (!ok) {
        // Kept for the report: if the repair fails, the caller learns the place in the original
        // file and not one in the mended copy.
        std::string firstError = doc.errorText();
        const int firstLine = doc.errorLine(), firstColumn = doc.errorColumn();
        qmzLog(LOG_WARNING, "Loading of xml file returned error code %d (%s)", -1, firstError.c_str());
        // One known damage: the '<' of a closing res tag lost before the next res.
        std::optional<std::string> bytes = vt::sys::readFile(path);
        std::string repaired = bytes ? RepairResTags(*bytes) : std::string();
        bool mended = false;
        // Goes on just when the repair changed something; otherwise a second parse would fail in
        // the same way.
        if (bytes && repaired != *bytes) {
            std::string temp = vt::sys::dataPath("xmltemp.xml");
            std::string err;
            vt::xml::Document second;
            // The mended text is first written to a temporary file and parsed from there, so the
            // project file is replaced only by a copy known to parse.
            if (vt::sys::writeFileAtomic(temp, repaired, true, &err) && second.load(temp)) {
                // Keep the original beside the file, then put the mended copy in its place.
                if (vt::sys::writeFileAtomic(path + ".bak", *bytes, false, &err) &&
                    vt::sys::writeFileAtomic(path, repaired, false, &err)) {
                    qmzLog(LOG_WARNING, "The project file '%s' was repaired; the original is kept as '%s.bak'",
                           path.c_str(), path.c_str());
                    rep.repaired = true;
                    // Loading goes on with the tree parsed from the temporary file; the path
                    // passed on below is still that of the project file.
                    doc = std::move(second);
                    mended = true;
                } else {
                    qmzLog(LOG_WARNING, "The repaired project file could not be written: %s", err.c_str());
                }
            }
        }
        // Covers an unreadable file, nothing to mend, a mended text that still does not parse, and
        // a failed write.
        if (!mended) {
            rep.error = firstError;
            rep.errorLine = firstLine;
            rep.errorColumn = firstColumn;
            return -2;
        }
    }
    return loadDocument(doc, path, project, header, sections, rep);
}

int importBlocks(const std::string& path, const std::vector<Room>& rooms)
{
    vt::xml::Document doc;
    if (!doc.load(path)) {
        qmzLog(LOG_WARNING, "Blocks import: %s", doc.errorText().c_str());
        return -1;
    }
    int found = 0;
    Element schedules = doc.root().child("schedules");
    for (Element x = schedules.child("schedule"); x; x = x.nextSibling("schedule")) {
        // Set anew for each lesson, so that a missing attribute reads as 0 and not as the value of
        // the lesson before. All four are read as required, which logs those that are absent.
        int day = 0, start = 0, duration = 0, room = 0;
        readIntAttribute(x, "day", day, true);
        readIntAttribute(x, "units_in_day", start, true);
        readIntAttribute(x, "duration", duration, true);
        readIntAttribute(x, "room_id", room, true);
        // Stops at the first room with the id, so a lesson counts once even if the id occurs twice
        // in `rooms`.
        for (const Room& r : rooms)
            if (r.id == room) {
                ++found;
                break;
            }
    }
    return found;
}

IntList propertyStringToIntList(const char* text, const PropertyList& list)
{
    IntList ids, out;
    if (!text) return out;
    // All ids are read first and then filtered: with the properties 1 and 3 in the list, "3,9,3,1"
    // gives 3, 1.
    ReadStringToIntList(text, &ids);
    for (int v : ids)
        if (getPropertyIndexById(&list, v) >= 0 && !IntListContains(&out, v)) AddToIntList(&out, v);
    return out;
}

int ReadPassword(const vt::xml::Element& element, std::string& password)
{
    std::optional<std::string> value = element.attribute("password");
    // An attribute that is present but empty still replaces the password. The value is taken as it
    // stands in the file, without any decoding here.
    if (!value) return 0;
    password = std::move(*value);
    return 1;
}
