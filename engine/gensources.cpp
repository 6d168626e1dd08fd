// Generator sources built from the project.
#include "engine/gensources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/settings.h"
#include "model/tutor.h"

// Turns the project into the flat records the generator places. One pass copies settings, rooms,
// tutors, groups, reservations, locked lessons, holidays and distances into the shared data,
// replacing project ids by positions in its vectors. After that, each requested week yields a list
// of source records: kept lessons as fixed records, then free records cut from the turns' duration
// strings. The weekly step looks ids up in the maps the first pass fills, so prepareGenData has to
// run before it. Student lists are gathered on first use and shared between records through shared
// pointers.
static bool weekCovered(const Schedule& l, int week) { return l.fromWeek <= week && week <= l.toWeek; }

// Hour limits come from the settings and the project as written. The
// placement counts in half-hour slots (hours * 2); a limit past `most` hours
// limits nothing, so it is held there, where doubling cannot overflow.
static int hourLimit(long long hours, int most) { return static_cast<int>(std::clamp<long long>(hours, 0, most)); }
constexpr int kDayHoursLimit = MAX_TIME_SLOTS;
constexpr int kWeekHoursLimit = GEN_DAYS * MAX_TIME_SLOTS;

// Seats and head counts as read are held in [0, kMostHeads], so sums over a
// lesson's groups and seat differences stay within int.
constexpr int kMostHeads = 1000000;
// Clamps before the cast, since converting a double outside int's range is undefined. The fraction
// is cut: 24.9 gives 24, and -3 gives 0.
static int headcount(double n) { return static_cast<int>(std::clamp(n, 0.0, static_cast<double>(kMostHeads))); }

// A null programme list means no restriction by programme or year, and it also switches the weekly
// step to taking over existing lessons.
GenSourceBuilder::GenSourceBuilder(const IntList* p, const IntList* y, int dev) : programs(p), years(y), deviation(dev) {}

// Gives the position in data.rooms, or -1 for an unknown id. The tutor and group lookups follow
// the same rule, so test for -1 before using a result as an index.
int GenSourceBuilder::roomPos(int id) const
{
    auto it = roomPos_.find(id);
    return it == roomPos_.end() ? -1 : it->second;
}
int GenSourceBuilder::tutorPos(int id) const
{
    auto it = tutorPos_.find(id);
    return it == tutorPos_.end() ? -1 : it->second;
}
int GenSourceBuilder::groupPos(int id) const
{
    auto it = groupPos_.find(id);
    return it == groupPos_.end() ? -1 : it->second;
}
int GenSourceBuilder::turnPartIndex(int id) const
{
    auto it = turnPartIndex_.find(id);
    return it == turnPartIndex_.end() ? -1 : it->second;
}

// Name and surname are joined without a space, and the placeholder text may stand anywhere in the
// result.
bool GenSourceBuilder::isPlaceholder(const Tutor& t) const
{
    if (placeholderText_.empty()) return false;  // an empty text names no placeholder
    return (t.name + t.surname).find(placeholderText_) != std::string::npos;
}

// Distances by store position: building distance when both rooms have a
// building, else the distance of their cities.
void GenSourceBuilder::PrepareDistMatrices()
{
    Project& pr = P();
    size_t nr = pr.roomArray.size();
    // Row by row: with 3 rooms, the distance from room 1 to room 2 is at 1 * 3 + 2 = 5.
    data.roomDistance.assign(nr * nr, 0);
    for (size_t a = 0; a < nr; ++a)
        for (size_t b = 0; b < nr; ++b) {
            // The diagonal keeps the 0 from assign.
            if (a == b) continue;
            const Room& A = pr.roomArray[a];
            const Room& B = pr.roomArray[b];
            int d = 0;
            if (A.building_id && B.building_id)
                d = BuildingDistance(GetBuildingById(&pr.buildingMap, A.building_id), GetBuildingById(&pr.buildingMap, B.building_id));
            else
                d = CityDistance(GetCityById(&pr.cityMap, A.city_id), GetCityById(&pr.cityMap, B.city_id));
            data.roomDistance[a * nr + b] = d;
        }
    data.cityIds.clear();
    for (City* c : pr.cityMap) data.cityIds.push_back(c->id);
    // One row per city and one column per room, in the order of cityIds and the room store. Only
    // cities count here, even for a room that has a building.
    data.cityRoomDistance.assign(data.cityIds.size() * nr, 0);
    for (size_t c = 0; c < data.cityIds.size(); ++c) {
        const City* home = GetCityById(&pr.cityMap, data.cityIds[c]);
        for (size_t r = 0; r < nr; ++r)
            data.cityRoomDistance[c * nr + r] = CityDistance(home, GetCityById(&pr.cityMap, pr.roomArray[r].city_id));
    }
}

void GenSourceBuilder::prepareGenData()
{
    Project& pr = P();
    Settings& s = settings();
    // iteration counts below 1 count as 1 and are stored back
    s.iterationsProf = std::max(1, s.iterationsProf);
    s.iterationsGrp = std::max(1, s.iterationsGrp);
    GenSettings& g = data.settings;
    g.settingsFlags = s.settingsFlags;
    g.displayFlags = s.displayFlags;
    g.moreFlags = s.moreFlags;
    g.advancedFlags = s.advancedFlags;
    g.primaryFrom = s.primaryFrom;
    g.primaryTo = s.primaryTo;
    g.secondaryFrom = s.secondaryFrom;
    g.secondaryTo = s.secondaryTo;
    g.secondShiftFrom = s.secondShiftFrom;
    g.secondShiftTo = s.secondShiftTo;
    g.iterations = s.generatorIterations;
    g.iterationsProf = s.iterationsProf;
    g.iterationsGrp = s.iterationsGrp;
    g.maxGrpHrs = hourLimit(s.maxGrpHrs, kDayHoursLimit);
    g.maxTutHrs = hourLimit(s.maxTutHrs, kDayHoursLimit);
    g.maxGrpHrsWeek = hourLimit(s.maxGrpHrsWeek, kWeekHoursLimit);
    g.maxTutHrsWeek = hourLimit(s.maxTutHrsWeek, kWeekHoursLimit);
    g.maxGrpTrvls = s.maxGrpTrvls;
    g.maxTutTrvls = s.maxTutTrvls;
    g.locSelMode = s.locSelMode;
    g.mandatoryBreak = hourLimit(s.mandatoryBreak, kDayHoursLimit);
    // At least one slot even with an empty time list, and never more than GEN_MAX_SLOTS.
    g.slotsPerDay = std::clamp(pr.timeList.count, 1, GEN_MAX_SLOTS);
    g.addPauseAfterEachHour = s.advanced.AddPauseAfterEachHour;
    g.resetCourseHistoryWeeks = s.advanced.ResetCourseHistoryWeeks;
    g.genBigNumberOfStudents = s.advanced.GenBigNumberOfStudents;
    g.allowBlockPauseSize = s.advanced.AllowBlockPauseSize;
    // Has to be set before the tutor loop below, which calls isPlaceholder for each tutor.
    placeholderText_ = UNDEFINED_TEACHER_STR;

    // The pump callback is optional; it is called between the stages and now and then inside long
    // loops.
    if (pump) pump();
    data.rooms.clear();
    roomPos_.clear();
    for (const Room& r : pr.roomArray) {
        GenRoom x;
        x.id = r.id;
        x.seats = headcount(r.num_of_seats);
        x.cityId = r.city_id;
        x.buildingId = r.building_id;
        x.priority = r.priority;
        x.usable = r.strict == 0;  // a strict room is used only where a turn names it
        x.props.assign(r.room_properties.begin(), r.room_properties.end());
        // The size is read before the push, so it is the position the new room is about to get.
        roomPos_[r.id] = static_cast<int>(data.rooms.size());
        data.rooms.push_back(std::move(x));
    }
    data.tutors.clear();
    tutorPos_.clear();
    for (const Tutor& t : pr.tutorArray) {
        GenTutor x;
        x.id = t.id;
        // The daily limit is the number at the start of the text: "6" gives 6, while an empty text
        // or one without a leading number gives 0.
        x.dailyHrs = hourLimit(std::strtoll(t.misc_flags.c_str(), nullptr, 10), kDayHoursLimit);
        x.cityId = t.city_id;
        x.placeholder = isPlaceholder(t);
        tutorPos_[t.id] = static_cast<int>(data.tutors.size());
        data.tutors.push_back(x);
    }
    // Groups take two passes. The first gives each group its position, so the second can resolve a
    // parent that comes later in the map.
    data.groups.clear();
    groupPos_.clear();
    for (const Group* gr : pr.groupMap) {
        groupPos_[gr->id] = static_cast<int>(data.groups.size());
        data.groups.push_back(GenGroup{});
    }
    // Without both lists there is nothing to filter by, and every group takes part.
    bool overlap = (s.advancedFlags & ADV_GENERATE_OVERLAP_PROGRAMS) && programs && years;
    for (const Group* gr : pr.groupMap) {
        GenGroup& x = data.groups[static_cast<size_t>(groupPos_[gr->id])];
        x.id = gr->id;
        // -1 stands both for no parent and for a parent id that is not in the map.
        x.parent = gr->parent_id ? groupPos(gr->parent_id) : -1;
        x.groupClass = gr->group_class;
        x.size = headcount(gr->size);
        x.dailyHrs = hourLimit(std::strtoll(gr->misc_flags.c_str(), nullptr, 10), kDayHoursLimit);
        x.cityId = gr->city_id;
        x.secondShift = (gr->flags & GROUP_FLAG_SECOND_SHIFT) != 0;
        x.seqField = (gr->flags & GROUP_FLAG_MANDATORY_BREAK) ? 1 : 0;
        x.breakExempt = (gr->flags & GROUP_FLAG_MANDATORY_BREAK) == 0;
        x.takePart = true;
        if (overlap) {
            const Branch* b = getBranchById(gr->branch_id);
            // The group's own branch has to match in programme and in year; a group whose branch
            // is not found stays out.
            x.takePart = b && IntListContains(programs, b->program_id) && IntListContains(years, b->year);
        }
    }
    data.computeDerived();

    if (pump) pump();
    // reservations
    data.blocks.clear();
    for (const Reservation* r : pr.reservationMap) {
        GenBlock b;
        b.type = r->type;
        b.fromWeek = r->fromWeek;
        b.toWeek = r->toWeek;
        b.fromDay = r->fromDay;
        b.toDay = r->toDay;
        b.firstSlot = r->start;
        b.slotCount = r->duration;
        for (int id : r->rooms) if (int p = roomPos(id); p >= 0) b.rooms.push_back(p);
        for (int id : r->tutors) if (int p = tutorPos(id); p >= 0) b.tutors.push_back(p);
        for (int id : r->groups) if (int p = groupPos(id); p >= 0) b.groups.push_back(p);
        // Ids that resolve to nothing were dropped above; a reservation left without any room,
        // tutor or group blocks nothing and is not stored.
        if (!b.rooms.empty() || !b.tutors.empty() || !b.groups.empty()) data.blocks.push_back(std::move(b));
    }

    // turn parts, lessons by turn part, locked lessons
    turnPartIndex_.clear();
    turnPartById_.clear();
    for (Course* c : pr.courseMap)
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns)
                for (TurnPart* tp : t->turnParts) {
                    // The right side of an assignment is evaluated first in C++17, so the size is
                    // read before the new key is inserted: the first turn part gets 0, the second
                    // 1. The per-week counters are indexed by these numbers.
                    turnPartIndex_[tp->id] = static_cast<int>(turnPartIndex_.size());
                    turnPartById_[tp->id] = tp;
                }
    data.turnPartCount = static_cast<int>(turnPartIndex_.size());
    if (pump) pump();
    lessonsByTurnPart_.clear();
    data.lockedLessons.clear();
    for (size_t i = 0; i < pr.scheduleArray.size(); ++i) {
        // Pumps on lessons 0, 256, 512 and so on, so that a large store does not call it for each
        // lesson.
        if (pump && (i & 255) == 0) pump();
        const Schedule& l = pr.scheduleArray[i];
        // Holds positions in scheduleArray, not lesson ids. Adding, removing or sorting lessons
        // makes them stale until prepareGenData runs again.
        lessonsByTurnPart_[l.turn_part_id].push_back(static_cast<int>(i));
        if (!(l.flags & SCHEDULE_FLAG_LOCKED)) continue;
        auto it = turnPartById_.find(l.turn_part_id);
        // A locked lesson whose turn part is not found has no course part, groups or tutors to
        // record, so it is left out of lockedLessons.
        if (it == turnPartById_.end()) continue;
        const TurnPart* tp = it->second;
        GenLockedLesson x;
        x.coursePartId = tp->turn->coursePart->id;
        x.fromWeek = l.fromWeek;
        x.toWeek = l.toWeek;
        x.day = l.day;
        x.start = l.start;
        x.duration = l.duration;
        // Stays -1 when the room is not in the store; the lesson is recorded all the same.
        x.room = roomPos(l.room_id);
        for (int id : tp->groups) if (int p = groupPos(id); p >= 0) x.groups.push_back(p);
        for (int id : tp->turn->tutors) if (int p = tutorPos(id); p >= 0) x.tutors.push_back(p);
        data.lockedLessons.push_back(std::move(x));
    }

    if (pump) pump();
    // holidays of every school day
    for (int w = 1; w <= 52; ++w)
        for (int d = 0; d < GEN_DAYS; ++d) {
            int day = 0, month = 0, year = 0;
            getDMFromWDOW(w, d, &day, &month, &year);
            bool h = false;
            // Days and months are parallel lists, read up to the shorter one. The year is not
            // compared, so a holiday falls on the same date whatever year the week belongs to.
            for (int i = 0; i < pr.holidayDays.count() && i < pr.holidayMonths.count(); ++i)
                if (pr.holidayDays[i] == day && pr.holidayMonths[i] == month) h = true;
            // The first index is the week number itself, 1 to 52, not a zero-based one.
            data.holidays[static_cast<size_t>(w)][static_cast<size_t>(d)] = h;
        }

    // execution types marked as block types
    data.firstBlockType = -1;
    // Only the first match is kept, as an index into the list; -1 means no execution type carries
    // the mark.
    for (int i = 0; i < pr.executionTypeList.count(); ++i)
        if (pr.executionTypeList.items[static_cast<size_t>(i)].name.find("_BL_") != std::string::npos) {
            data.firstBlockType = i;
            break;
        }
    if (pump) pump();
    PrepareDistMatrices();
    if (pump) pump();
}

bool GenSourceBuilder::courseInScope(const Course* c) const
{
    // Null is allowed and out of scope, which lets isKeptLesson pass on the result of a course
    // lookup unchecked.
    if (!c || c->type != 0 || (c->flags & COURSE_FLAG_NOT_GENERATED)) return false;
    if (!IsCourseEditable(c)) return false;
    if (!programs) return true;
    for (int bid : c->branches) {
        const Branch* b = getBranchById(bid);
        // One matching branch is enough, but programme and year have to match in that same branch.
        // A null year list accepts every year.
        if (b && IntListContains(programs, b->program_id) && (!years || IntListContains(years, b->year))) return true;
    }
    return false;
}

// A lesson is kept if it is locked, may not be edited, or belongs to a course this run does not
// generate. The weekly step uses this both to make fixed records and to reduce the hours still to
// place, so the two have to agree or hours would be placed twice or lost.
bool GenSourceBuilder::isKeptLesson(const Schedule& l) const
{
    if (l.flags & SCHEDULE_FLAG_LOCKED) return true;
    if (!IsScheduleEditable(&l)) return true;
    return !courseInScope(getCourseById(l.course_id));
}

// Counts over the whole project, with no check of scope or of kept lessons, so it can exceed the
// number of free records of the week.
int GenSourceBuilder::countTurnParts(int week) const
{
    int n = 0;
    for (Course* c : P().courseMap)
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns) {
                if (week < t->fromWeek || week > t->toWeek) continue;
                const std::string* text = getDurationString(&t->durations, week);
                if (!text) continue;
                int pieces = 0;
                analizeDurationString(*text, &pieces);
                // Each turn part needs its own lesson for each piece: 2 pieces and 3 turn parts
                // add 6.
                n += pieces * t->turnParts.count();
            }
    return n;
}

// Collects the students who can clash through the turn part's groups. The result is cached by turn
// part id, so changes to groups or students made after the first call do not show up in it.
std::shared_ptr<const std::vector<int>> GenSourceBuilder::groupStudentsOf(const TurnPart* tp)
{
    auto it = groupStudents_.find(tp->id);
    if (it != groupStudents_.end()) return it->second;
    if (studentsByGroup_.empty())
        for (const Student& st : P().studentArray)
            for (int g : st.groups) studentsByGroup_[g].push_back(st.id);
    std::set<int> ids;
    auto add = [&](int gid) {
        auto s = studentsByGroup_.find(gid);
        if (s != studentsByGroup_.end()) ids.insert(s->second.begin(), s->second.end());
    };
    for (int gid : tp->groups) {
        const Group* g = GetGroupById(gid);
        if (!g) continue;
        add(gid);  // the group itself, its parent and its children
        if (g->parent_id) add(g->parent_id);
        int p = groupPos(gid);
        // Children are stored as positions, while the student index is keyed by group id, hence
        // the step back to an id.
        if (p >= 0)
            for (int c : data.groups[static_cast<size_t>(p)].children) add(data.groups[static_cast<size_t>(c)].id);
    }
    // The set drops students reached through several groups and leaves the ids in ascending order.
    auto v = std::make_shared<const std::vector<int>>(ids.begin(), ids.end());
    groupStudents_[tp->id] = v;
    return v;
}

std::shared_ptr<const std::vector<int>> GenSourceBuilder::courseStudentsOf(const Course* c, int type)
{
    int key = c->id * 64 + (type & 63);
    auto it = courseStudents_.find(key);
    if (it != courseStudents_.end()) return it->second;
    std::vector<int> ids;
    // A student's courses and course types are parallel lists. Type -1 matches every type, and the
    // break adds a student once even if several entries match.
    for (const Student& st : P().studentArray)
        for (int i = 0; i < st.courses.count() && i < st.courseTypes.count(); ++i)
            if (st.courses[i] == c->id && (st.courseTypes[i] == type || st.courseTypes[i] == -1)) {
                ids.push_back(st.id);
                break;
            }
    std::sort(ids.begin(), ids.end());
    auto v = std::make_shared<const std::vector<int>>(std::move(ids));
    courseStudents_[key] = v;
    return v;
}

// Fills what fixed and free records have in common, from the turn part up to its course. State,
// day, start, duration and lesson are left to the caller; freeRecord affects only the head count.
void GenSourceBuilder::commonFields(OptSrc& o, const TurnPart* tp, const std::vector<int>& tutors, int week, bool freeRecord)
{
    const Turn* t = tp->turn;
    const CoursePart* cp = t->coursePart;
    const Course* c = cp->course;
    const Project& pr = P();
    o.tutors = tutors;
    o.groups.clear();
    double size = 0;
    for (int gid : tp->groups) {
        int p = groupPos(gid);
        if (p < 0) continue;
        o.groups.push_back(p);
        size += data.groups[static_cast<size_t>(p)].size;
    }
    // The deviation shrinks the group size a room has to hold: 25 students at 10 percent give
    // 22.5, cut to 22. Fixed records keep the full sum.
    if (freeRecord) size = std::trunc(size * (1.0 - deviation / 100.0));
    // A custom student number replaces the sum of the groups, and the deviation is not applied to
    // it. That is why this comes after the line above.
    if (tp->use_cust_stud_num) size = tp->actual_students;
    o.size = headcount(size);
    // Only the first group decides the shift; other groups of the turn part are not looked at.
    o.shiftStart = (!o.groups.empty() && data.groups[static_cast<size_t>(o.groups[0])].secondShift) ? data.settings.secondShiftFrom : 0;
    o.preferredRoom = t->room_id > 0 ? roomPos(t->room_id) : -1;
    o.preferredStart = t->start_hour;
    o.noPauses = t->no_pauses;
    // If both flags are set, TURN_FLAG_BEFORE wins.
    o.dayTendency = (t->flags & TURN_FLAG_BEFORE) ? -1 : (t->flags & TURN_FLAG_AFTER) ? 1 : 0;
    o.turnFlags = t->flags;
    o.anchors.clear();
    // The second bound keeps a stored count larger than the anchor array from reading past its
    // end.
    for (int i = 0; i < t->numOfAnchors && i < MAX_ANCHORS; ++i) {
        const Anchor& a = t->anchors[static_cast<size_t>(i)];
        o.anchors.push_back(GenAnchor{a.anchorId, a.negative, a.offset, a.inHours});
    }
    o.courseFlag1 = (c->flags & 0x1) ? 1 : 0;
    // Reversed against its neighbours: a set flag gives 0 and a clear one -1.
    o.courseFlag4 = (c->flags & 0x4) ? 0 : -1;
    o.courseFlag8 = (c->flags & 0x8) ? 1 : 0;
    o.term = c->term;
    o.requiredProps.clear();
    o.optionalFirstProps.clear();
    for (int pid : cp->prerequisites) {
        const char* name = getPropertyNameById(&pr.roomPropertyList, pid);
        std::string n = name ? name : "";
        // A property named in round brackets, such as "(Projector)", is optional, while
        // "Projector" is required. An id without a name counts as required.
        if (n.size() >= 2 && n.front() == '(' && n.back() == ')') o.optionalFirstProps.push_back(pid);
        else o.requiredProps.push_back(pid);
    }
    std::string typeName = mapTurnType(cp->type);
    o.sameTime = typeName.find("_EQ_") != std::string::npos ? 1 : 0;
    o.blockIndex = -1;
    // This is the position in the execution type list, not the type's id; -1 means the record
    // belongs to no block.
    if (typeName.find("_BL_") != std::string::npos) o.blockIndex = getPropertyIndexById(&pr.executionTypeList, cp->type);
    o.courseId = c->id;
    o.coursePartId = cp->id;
    o.turnId = t->id;
    o.turnPartId = tp->id;
    o.turnPart = turnPartIndex(tp->id);
    o.turnHourLimit = t->dynamicNum;
    for (int d = 0; d < GEN_DAYS; ++d) {
        const AdvancedTiming& a = t->advancedTiming[static_cast<size_t>(d)];
        o.timing[static_cast<size_t>(d)] = GenTiming{a.enabled, a.fromSlot, a.toSlot};
    }
    const std::string* text = getDurationString(&t->durations, week);
    int pieces = 0;
    if (text) analizeDurationString(*text, &pieces);
    // At least 1, even when the week has no duration string.
    o.lessonsInWeek = std::max(1, pieces);
    // The turn's end and the end of its last duration entry limit each other: a turn to week 20
    // whose last entry ends in week 15 gives 15.
    o.hoursLastWeek = t->durations.items.empty() ? t->toWeek : std::min(t->toWeek, t->durations.items.back().toWeek);
    o.locationCity = 0;
    // Mode 1 takes the city of the first branch whose programme has one; mode 2 takes the first
    // group's city. In other modes, or when nothing is found, the city stays 0.
    if (data.settings.locSelMode == 1) {
        for (int bid : c->branches) {
            const Branch* b = getBranchById(bid);
            const Program* p = b ? getProgramById(b->program_id) : nullptr;
            if (p && p->city_id > 0) {
                o.locationCity = p->city_id;
                break;
            }
        }
    } else if (data.settings.locSelMode == 2 && !o.groups.empty()) {
        o.locationCity = data.groups[static_cast<size_t>(o.groups[0])].cityId;
    }
    // The student lists are costly to gather, so they are built only for the checks switched on;
    // otherwise the pointers are not set here.
    if (data.settings.moreFlags & CHECK_S_TURNS) o.courseStudents = courseStudentsOf(c, cp->type);
    if (data.settings.moreFlags & CHECK_S_GROUPS) o.groupStudents = groupStudentsOf(tp);
}

// Builds the week's records in a fixed order: kept lessons, then free records turn by turn, then,
// without a programme list, the lessons nobody took over. The placeholder list is both read and
// extended, so passing the same list for later weeks keeps the tutors already chosen. The counters
// are enlarged if needed and added to, never reset here.
std::vector<OptSrc> GenSourceBuilder::prepareOptimatizationSourceData(int* count, int week,
                                                                      std::vector<PlaceholderEntry>& placeholders,
                                                                      std::vector<int>* counters, std::vector<int>* blockList)
{
    Project& pr = P();
    std::vector<OptSrc> out;
    blockList->clear();
    if (counters->size() < static_cast<size_t>(data.turnPartCount)) counters->resize(static_cast<size_t>(data.turnPartCount), 0);
    // One mark per lesson in the store, so that no lesson ends up in two records.
    std::vector<char> lessonTaken(pr.scheduleArray.size(), 0);
    // Fixed records: every lesson of the week that stays as it is.
    std::unordered_map<int, int> fixedPieces;
    // A lesson whose turn part is not found still becomes a record, without groups and tutors, so
    // its room and time are not lost.
    auto makeFixed = [&](size_t i) {
        const Schedule& l = pr.scheduleArray[i];
        OptSrc o;
        auto it = turnPartById_.find(l.turn_part_id);
        if (it != turnPartById_.end()) {
            std::vector<int> tutors;
            for (int id : it->second->turn->tutors) if (int p = tutorPos(id); p >= 0) tutors.push_back(p);
            commonFields(o, it->second, tutors, week, false);
            o.anchors.clear();  // a fixed record leads nothing
        }
        o.courseId = l.course_id;
        o.turnPartId = l.turn_part_id;
        o.turnPart = turnPartIndex(l.turn_part_id);
        o.state = 1;
        o.locked = (l.flags & SCHEDULE_FLAG_LOCKED) ? 1 : 0;
        o.room = roomPos(l.room_id);
        // Holds the day in 0 to 6, as it can serve as an array index.
        o.day = std::clamp(l.day, 0, 6);
        o.start = l.start;
        o.duration = l.duration;
        o.lessonIndex = static_cast<int>(i);
        o.lessonId = l.id;
        o.pieceIndex = fixedPieces[l.turn_part_id]++;
        // Undoes what commonFields derived from the type name: a fixed record takes no part in
        // block or same-time handling.
        o.blockIndex = -1;
        o.sameTime = 0;
        // Adds the fixed lesson's length to its turn part's counter; a lesson with an unknown turn
        // part has no counter.
        if (o.turnPart >= 0) (*counters)[static_cast<size_t>(o.turnPart)] += o.duration;
        lessonTaken[i] = 1;
        out.push_back(std::move(o));
    };
    for (size_t i = 0; i < pr.scheduleArray.size(); ++i) {
        if (pump && (i & 255) == 0) pump();
        const Schedule& l = pr.scheduleArray[i];
        if (weekCovered(l, week) && isKeptLesson(l)) makeFixed(i);
    }
    // Free records of every usable turn.
    for (Course* c : pr.courseMap) {
        if (pump) pump();
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns) {
                // Without tutors or duration entries a turn gives no free records; its kept
                // lessons were already added above.
                if (t->tutors.count() == 0 || t->durations.items.empty()) continue;
                std::vector<int> tutorIds(t->tutors.begin(), t->tutors.end());
                // Puts in the tutors chosen earlier, before the search for placeholders, so a
                // settled position is not opened again. The bounds check covers an entry whose
                // position is past the end of the turn's tutor list.
                for (const PlaceholderEntry& e : placeholders)
                    if (e.turnId == t->id && e.position >= 0 && e.position < static_cast<int>(tutorIds.size()))
                        tutorIds[static_cast<size_t>(e.position)] = e.tutorId;
                int chooseTutor = 0;
                bool skip = false;
                std::shared_ptr<std::vector<int>> possible;
                // Ends at the first placeholder with several candidates, so a record carries at
                // most one list of tutors to choose from.
                for (size_t m = 0; m < tutorIds.size() && !skip && !chooseTutor; ++m) {
                    const Tutor* tu = getTutorById(tutorIds[m]);
                    if (!tu || !isPlaceholder(*tu)) continue;
                    std::vector<int> cands;
                    for (int id : cp->possible_tutors)
                        if (getTutorById(id)) cands.push_back(id);
                    // With no candidate the whole turn is left out for this week. A single
                    // candidate is no choice, so it is put in at once and remembered for later
                    // calls.
                    if (cands.empty()) skip = true;
                    else if (cands.size() == 1) {
                        tutorIds[m] = cands[0];
                        placeholders.push_back({t->id, static_cast<int>(m), cands[0]});
                    }
                    else {
                        chooseTutor = 1;
                        possible = std::make_shared<std::vector<int>>();
                        // Candidates are passed on as positions in data.tutors, not as tutor ids.
                        for (int id : cands) possible->push_back(tutorPos(id));
                    }
                }
                if (skip) continue;
                std::vector<int> tutors;
                for (int id : tutorIds) if (int p = tutorPos(id); p >= 0) tutors.push_back(p);
                if (tutors.empty()) continue;
                for (TurnPart* tp : t->turnParts)
                    if (tp->groups.count() > 0)
                        handleTurnPart(tp, tutors, week, chooseTutor, possible, out, counters, blockList, lessonTaken);
            }
    }
    // Week commands: lessons that no record took over still stand.
    if (!programs)
        for (size_t i = 0; i < pr.scheduleArray.size(); ++i)
            if (!lessonTaken[i] && weekCovered(pr.scheduleArray[i], week)) makeFixed(i);
    // unique removes only neighbouring duplicates, so the sort has to come first: 3, 1, 3 becomes
    // 1, 3.
    std::sort(blockList->begin(), blockList->end());
    blockList->erase(std::unique(blockList->begin(), blockList->end()), blockList->end());
    *count = static_cast<int>(out.size());
    return out;
}

// Cuts the hours a turn part still lacks in the week into free records, one per piece of the
// duration string. Without a programme list, a piece first takes over an existing lesson if one is
// left.
void GenSourceBuilder::handleTurnPart(TurnPart* tp, const std::vector<int>& tutors, int week, int chooseTutor,
                                      const std::shared_ptr<std::vector<int>>& possible, std::vector<OptSrc>& out,
                                      std::vector<int>* counters, std::vector<int>* blockList,
                                      std::vector<char>& lessonTaken)
{
    (void)counters;
    Turn* t = tp->turn;
    Course* c = t->coursePart->course;
    Project& pr = P();
    // Counted in half hours: 3.5 hours give 7.
    int total = static_cast<int>(2 * parseDurationStringForWeek(&t->durations, week));
    // hours of the kept lessons of this turn part count as given
    auto lit = lessonsByTurnPart_.find(tp->id);
    if (lit != lessonsByTurnPart_.end())
        for (int i : lit->second) {
            const Schedule& l = pr.scheduleArray[static_cast<size_t>(i)];
            // Uses the same test as the fixed records, so hours already standing are not placed
            // again. HrsFromSchedule brings the lesson's length in the timetable to the unit of
            // total.
            if (l.course_id == c->id && weekCovered(l, week) && isKeptLesson(l)) total -= HrsFromSchedule(l.duration, tp);
        }
    if (total <= 0 || !courseInScope(c)) return;
    const std::string* text = getDurationString(&t->durations, week);
    if (!text) return;
    int pieces = 0;
    std::vector<float> blocks = analizeDurationString(*text, &pieces);
    // One piece per day of the generated week: 5, or 7 with both Saturdays and Sundays switched
    // on. Further pieces are dropped.
    size_t maxPieces = 5 + ((data.settings.settingsFlags & GENERATE_SATURDAYS) ? 1 : 0) +
                       ((data.settings.settingsFlags & GENERATE_SUNDAYS) ? 1 : 0);
    int given = 0;
    for (size_t i = 0; i < blocks.size() && i < maxPieces && given < total; ++i) {
        int length = static_cast<int>(2 * blocks[i]);
        // The last piece is cut to what is left. For two pieces of 2 hours and a kept lesson of 1
        // hour, total is 8 - 2 = 6: the first piece gets 4 and the second only 2.
        if (given + length > total) length = total - given;
        if (length <= 0) continue;
        given += length;
        OptSrc o;
        commonFields(o, tp, tutors, week, true);
        // Converts teaching half hours into the length taken in the timetable, which depends on
        // whether the turn runs without pauses.
        o.duration = HrsToSchedule(length, t->no_pauses);
        if (o.duration <= 0) continue;
        o.state = 0;
        o.locked = 0;
        o.pieceIndex = static_cast<int>(i);
        o.chooseTutor = chooseTutor;
        o.possibleTutors = possible;
        // May add the same index many times; the caller sorts the list and removes duplicates at
        // the end.
        if (o.blockIndex != -1) blockList->push_back(o.blockIndex);
        if (!programs && lit != lessonsByTurnPart_.end()) {
            for (int li : lit->second) {
                const Schedule& l = pr.scheduleArray[static_cast<size_t>(li)];
                // Kept lessons were marked before any turn was handled, so only lessons open to
                // change are left here. Marking one at once keeps the next piece from taking it
                // too.
                if (lessonTaken[static_cast<size_t>(li)] || l.course_id != c->id || !weekCovered(l, week)) continue;
                lessonTaken[static_cast<size_t>(li)] = 1;
                o.state = 2;
                o.room = roomPos(l.room_id);
                o.day = std::clamp(l.day, 0, 6);
                o.start = l.start;
                // The lesson's own length replaces the one computed from the piece, so the record
                // describes the lesson as it stands. State 2 tells it apart from state 0, a piece
                // without a lesson, and state 1, a fixed record.
                o.duration = l.duration;
                o.lessonIndex = li;
                o.lessonId = l.id;
                break;
            }
        }
        out.push_back(std::move(o));
    }
}
