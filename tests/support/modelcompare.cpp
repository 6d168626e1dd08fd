/*
 * Compares two projects value by value and gathers the differences as text lines in one collector,
 * which DiffProjects passes from step to step and turns into its result. The larger records have
 * constant field lists that name the members to compare and those to leave out, and a compile-time
 * count holds such a list to the record's full number of members. The lists cover the flat fields;
 * DiffProjects walks the nesting from course down to turn part itself and adds the checks of
 * passwords, owner links and durations. Records are paired by position, not by id, so the same
 * records in another order count as different.
 */
#include "support/modelcompare.h"

#include <cstddef>
#include <sstream>
#include <tuple>
#include <type_traits>

namespace {

// n counts the lines written to out. Once it has passed 20, later differences are dropped, so one
// mismatch that shifts a whole array can't flood the test output.
struct Diff {
    std::ostringstream out;
    int n = 0;
    template <class T>
    void eq(const std::string& what, const T& a, const T& b)
    {
        // The limit is tested before counting: the 21st difference finds n at 20 and is still
        // written, the 22nd finds it at 21 and is not.
        if (a == b || n > 20) return;
        ++n;
        out << what << ": '" << a << "' != '" << b << "'\n";
    }
    // For two IntLists this non-template overload wins over the template, so list members can
    // stand in a field list like other members and print their sizes instead of their contents.
    void eq(const std::string& what, const IntList& a, const IntList& b) { eqList(what, a, b); }
    void eqList(const std::string& what, const IntList& a, const IntList& b)
    {
        // Equality is decided on data while the text shows just the counts, so two lists of equal
        // length with different values read as (3 vs 3).
        if (a.data == b.data || n > 20) return;
        ++n;
        out << what << ": lists differ (" << a.count() << " vs " << b.count() << ")\n";
    }
};

// ---- one field list per record

// A field the file keeps: compared by name.
template <class R, class T>
struct Field {
    const char* name;
    T R::*member;
};
// A member the file does not keep (counters, transient marks, old ids), or
// one the nesting compares itself (owner links, child stores): not compared
// here, but listed, so that the list stays complete.
template <class R, class T>
struct Skip {
    T R::*member;
};
// R and T are deduced from the member pointer. A pointer to another record's member would pass the
// count in fieldsOf, but compareEntry would then not compile, since its R must match the records
// compared.
template <class R, class T>
constexpr Field<R, T> F(const char* name, T R::*member)
{
    return {name, member};
}
template <class R, class T>
constexpr Skip<R, T> S(T R::*member)
{
    return {member};
}

// The number of members of an aggregate: the most initialisers it takes.
struct AnyValue {
    // Has no body because it is used only inside a requires expression, which is never evaluated.
    // As a template it converts to the type the member at that position needs.
    template <class T>
    operator T() const;
};
// For a record with three members the recursion tries one, two and three AnyValue initialisers,
// which compile, then four, which does not, and returns 3. This needs R to be an aggregate: with a
// constructor of its own, the constructor's parameters would be counted instead of the members.
template <class R, class... A>
constexpr size_t memberCount()
{
    if constexpr (requires { R{A{}..., AnyValue{}}; }) return memberCount<R, A..., AnyValue>();
    else return sizeof...(A);
}

template <class R, class... E>
struct Fields {
    std::tuple<E...> entries;
    static constexpr size_t size = sizeof...(E);
};
// Every member of R is listed, compared or skipped: a member added to a
// record fails to build here until it is listed.
template <class R, class... E>
constexpr Fields<R, E...> fieldsOf(E... entries)
{
    // The test is on the number of entries, not on which members they name. List each member
    // exactly once, because a duplicate would make up for a missing one.
    static_assert(sizeof...(E) == memberCount<R>(), "a member of the record is missing from its field list");
    return {std::tuple<E...>(entries...)};
}

template <class R, class T>
void compareEntry(Diff& d, const std::string& w, const R& a, const R& b, const Field<R, T>& f)
{
    // The label joins record and field, as in room[2].seats, and f.member picks the same member
    // out of both records.
    d.eq(w + "." + f.name, a.*f.member, b.*f.member);
}
// Overload resolution picks this one for Skip entries. Its empty body lets compareRecord run over
// the whole list without asking which kind an entry is.
template <class R, class T>
void compareEntry(Diff&, const std::string&, const R&, const R&, const Skip<R, T>&)
{
}
template <class R, class... E>
void compareRecord(Diff& d, const std::string& w, const R& a, const R& b, const Fields<R, E...>& fields)
{
    // Unpacks the tuple and handles its entries from left to right, so a record's differences come
    // out in the order of its list.
    std::apply([&](const auto&... e) { (compareEntry(d, w, a, b, e), ...); }, fields.entries);
}

// Passwords are compared but never printed.
struct Secret {
    // Wrapping the string makes eq print through the operator below. A difference then reads
    // tutor[0].password: '(password)' != '(password)', which tells that the two differ but not
    // how.
    std::string value;
    bool operator==(const Secret&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Secret&) { return o << "(password)"; }

// The name translation is compared here; for the database form DiffProjects blanks it on both
// sides beforehand, so that this one list serves both cases.
const auto kRoomFields = fieldsOf<Room>(
    F("unique_id", &Room::unique_id), F("id", &Room::id), F("city", &Room::city_id),
    F("building", &Room::building_id), F("name", &Room::name), F("translation", &Room::name_translation),
    F("roles", &Room::reservation_roles), F("seats", &Room::num_of_seats), F("props", &Room::room_properties),
    F("strict", &Room::strict), F("priority", &Room::priority), F("merge", &Room::merge_id), S(&Room::old_id),
    F("cols", &Room::seats_columns), F("rows", &Room::seats_rows), F("web", &Room::show_on_web),
    F("exam", &Room::final_exam), F("meeting", &Room::meeting_room), F("conference", &Room::conference_hall),
    S(&Room::usage));

// The password must stay a Skip, as a Field would print it in plain text. The entry is still
// needed to make up the member count.
const auto kTutorFields = fieldsOf<Tutor>(
    F("unique_id", &Tutor::unique_id), F("id", &Tutor::id), F("name", &Tutor::name),
    F("surname", &Tutor::surname), F("pushnote", &Tutor::pushnote), F("code", &Tutor::code),
    F("email", &Tutor::email), S(&Tutor::password) /* compared as a secret */, F("note", &Tutor::note),
    F("role", &Tutor::role), F("room", &Tutor::default_room), F("city", &Tutor::city_id),
    F("merge", &Tutor::merge_id), S(&Tutor::old_id), F("misc", &Tutor::misc_flags), F("flags", &Tutor::flags),
    S(&Tutor::extra));

// Translations of programs and branches may differ without a report, while those of rooms and
// courses are compared.
const auto kProgramFields = fieldsOf<Program>(
    F("id", &Program::id), F("unique_id", &Program::unique_id), F("name", &Program::name),
    S(&Program::translation), F("code", &Program::code), F("years", &Program::years), F("color", &Program::color),
    F("merge", &Program::merge_id), F("city", &Program::city_id), S(&Program::old_id), S(&Program::points));

const auto kBranchFields = fieldsOf<Branch>(
    F("unique_id", &Branch::unique_id), F("id", &Branch::id), F("name", &Branch::name),
    S(&Branch::translation), F("code", &Branch::code), F("year", &Branch::year),
    F("students", &Branch::students), F("program", &Branch::program_id), F("order", &Branch::order),
    S(&Branch::old_id), F("merge", &Branch::merge_id), S(&Branch::points));

const auto kGroupFields = fieldsOf<Group>(
    F("unique_id", &Group::unique_id), F("id", &Group::id), F("branch", &Group::branch_id),
    F("name", &Group::name), F("note", &Group::note), F("pushnote", &Group::pushnote), F("email", &Group::email),
    S(&Group::password) /* compared as a secret */, F("size", &Group::size), F("parent", &Group::parent_id),
    F("class", &Group::group_class), S(&Group::old_id), F("city", &Group::city_id), F("merge", &Group::merge_id),
    S(&Group::participates), F("flags", &Group::flags), F("tree", &Group::tree_flags),
    F("misc", &Group::misc_flags));

// Two reservations that differ only in status, extra or syncState count as equal, so a test about
// those has to check them itself.
const auto kReservationFields = fieldsOf<Reservation>(
    F("id", &Reservation::id), F("type", &Reservation::type), F("note", &Reservation::note),
    F("owner", &Reservation::owner), F("fromWeek", &Reservation::fromWeek), F("toWeek", &Reservation::toWeek),
    F("fromDay", &Reservation::fromDay), F("toDay", &Reservation::toDay), F("start", &Reservation::start),
    F("duration", &Reservation::duration), S(&Reservation::status), S(&Reservation::extra),
    S(&Reservation::syncState), F("rooms", &Reservation::rooms), F("tutors", &Reservation::tutors),
    F("groups", &Reservation::groups));

// merge_id is skipped here and for turns, though the other lists that have one compare it.
const auto kCourseFields = fieldsOf<Course>(
    F("unique_id", &Course::unique_id), F("id", &Course::id), F("name", &Course::name),
    F("translation", &Course::translation), F("code", &Course::code), F("type", &Course::type),
    F("term", &Course::term), F("order", &Course::order), S(&Course::merge_id),
    F("exam", &Course::exam_supervisor), F("points", &Course::points), F("branches", &Course::branches),
    S(&Course::courseParts) /* compared part by part */, S(&Course::old_id), F("pushnote", &Course::pushnote),
    F("aid", &Course::filter_aid), F("flags", &Course::flags));

// The course pointer leads into the part's own project, so as a plain Field it would report a
// difference between two equal projects.
const auto kCoursePartFields = fieldsOf<CoursePart>(
    F("unique_id", &CoursePart::unique_id), F("id", &CoursePart::id), F("type", &CoursePart::type),
    F("exam", &CoursePart::exam_supervisor), F("possible", &CoursePart::possible_tutors),
    F("pre", &CoursePart::prerequisites), S(&CoursePart::turns) /* compared turn by turn */,
    S(&CoursePart::course) /* owner */, F("flags", &CoursePart::flags));

// The timing members are listed to complete the count, but compared by durations(), which looks
// only at the entries in use.
const auto kTurnFields = fieldsOf<Turn>(
    F("unique_id", &Turn::unique_id), F("id", &Turn::id), F("index", &Turn::index), F("room", &Turn::room_id),
    F("fromWeek", &Turn::fromWeek), F("toWeek", &Turn::toWeek), F("nopauses", &Turn::no_pauses),
    F("start", &Turn::start_hour), S(&Turn::merge_id), S(&Turn::turnParts) /* compared part by part */,
    F("tutors", &Turn::tutors), S(&Turn::durations) /* durations() */, S(&Turn::anchors) /* durations() */,
    S(&Turn::numOfAnchors) /* durations() */, S(&Turn::advancedTiming) /* durations() */,
    S(&Turn::dynamicNum) /* durations() */, F("flags", &Turn::flags), S(&Turn::old_id),
    S(&Turn::coursePart) /* owner */);

const auto kTurnPartFields = fieldsOf<TurnPart>(
    F("unique_id", &TurnPart::unique_id), F("id", &TurnPart::id), F("groups", &TurnPart::groups),
    F("display", &TurnPart::display_name), F("code", &TurnPart::code), F("actual", &TurnPart::actual_students),
    F("cust", &TurnPart::use_cust_stud_num), F("merge", &TurnPart::merge_id), S(&TurnPart::allocated),
    S(&TurnPart::allocatedD), S(&TurnPart::allocatedSlots), S(&TurnPart::turn) /* owner */,
    S(&TurnPart::old_id), S(&TurnPart::extra));

// unique_id is skipped for students, unlike in the other lists that have one; students are told
// apart here by position and compared by id.
const auto kStudentFields = fieldsOf<Student>(
    S(&Student::unique_id), F("id", &Student::id), F("name", &Student::name), F("surname", &Student::surname),
    F("email", &Student::email), F("code", &Student::branch_code), F("enrol", &Student::enrol_num),
    F("year", &Student::year), F("groups", &Student::groups), F("courses", &Student::courses),
    F("types", &Student::courseTypes), F("merge", &Student::merge_id), S(&Student::extra));

const auto kLessonFields = fieldsOf<Schedule>(
    F("id", &Schedule::id), F("course", &Schedule::course_id), F("tp", &Schedule::turn_part_id),
    F("room", &Schedule::room_id), F("day", &Schedule::day), F("start", &Schedule::start),
    F("duration", &Schedule::duration), F("fromWeek", &Schedule::fromWeek), F("toWeek", &Schedule::toWeek),
    F("week_flags", &Schedule::week_flags), F("misc", &Schedule::misc_flags), S(&Schedule::working),
    F("miscid", &Schedule::schedule_misc_id), F("merge", &Schedule::merge_id), S(&Schedule::old_id),
    F("flags", &Schedule::flags), S(&Schedule::marks));

// Compares the timing of one pair of turns, which a flat field list can't do because the number of
// entries varies from turn to turn.
void durations(Diff& d, const std::string& w, const Turn& a, const Turn& b)
{
    d.eq(w + ".durations.count", a.durations.count(), b.durations.count());
    for (int i = 0; i < std::min(a.durations.count(), b.durations.count()); ++i) {
        const DurationEntry& x = a.durations.items[static_cast<size_t>(i)];
        const DurationEntry& y = b.durations.items[static_cast<size_t>(i)];
        d.eq(w + ".dur.from", x.fromWeek, y.fromWeek);
        d.eq(w + ".dur.to", x.toWeek, y.toWeek);
        d.eq(w + ".dur.text", x.text, y.text);
    }
    d.eq(w + ".anchors", a.numOfAnchors, b.numOfAnchors);
    // Anchors past numOfAnchors are not looked at, so leftovers there cause no difference. The
    // anchors are compared to a bool first, so a mismatch reads '0' != '1' and their values are
    // not printed.
    for (int i = 0; i < std::min(a.numOfAnchors, b.numOfAnchors); ++i)
        d.eq(w + ".anchor", a.anchors[static_cast<size_t>(i)] == b.anchors[static_cast<size_t>(i)], true);
    d.eq(w + ".timing", a.advancedTiming == b.advancedTiming, true);
    d.eq(w + ".dynamicNum", a.dynamicNum, b.dynamicNum);
}

}  // namespace

// Each array or map is compared by size first and then up to the shorter size, which keeps the
// indexes in range. With rooms 1, 2, 3 against 1, 3 the result has rooms: '3' != '2', then the
// differences of room[1], which pairs 2 with 3; the third room has no partner and is not visited.
std::string DiffProjects(const Project& a, const Project& b, const DiffOptions& options)
{
    Diff d;
    d.eq("timeList.count", a.timeList.count, b.timeList.count);
    for (int i = 0; i < std::min(a.timeList.count, b.timeList.count); ++i) {
        d.eq("slot.from", a.timeList.startLabels[i], b.timeList.startLabels[i]);
        d.eq("slot.to", a.timeList.endLabels[i], b.timeList.endLabels[i]);
        d.eq("clock.hour", a.timeSlotClock[i].hour, b.timeSlotClock[i].hour);
        d.eq("clock.minute", a.timeSlotClock[i].minute, b.timeSlotClock[i].minute);
    }
    d.eqList("holidayDays", a.holidayDays, b.holidayDays);
    d.eqList("holidayMonths", a.holidayMonths, b.holidayMonths);
    // Shared by the two property lists. The code is compared only when asked for, which is the
    // case for execution types but not for room properties.
    auto props = [&](const char* w, const PropertyList& x, const PropertyList& y, bool code) {
        d.eq(std::string(w) + ".count", x.count(), y.count());
        for (int i = 0; i < std::min(x.count(), y.count()); ++i) {
            d.eq(std::string(w) + ".id", x.items[i].id, y.items[i].id);
            d.eq(std::string(w) + ".name", x.items[i].name, y.items[i].name);
            d.eq(std::string(w) + ".unique_id", x.items[i].unique_id, y.items[i].unique_id);
            if (code) d.eq(std::string(w) + ".code", x.items[i].code, y.items[i].code);
        }
    };
    props("roomProperty", a.roomPropertyList, b.roomPropertyList, false);
    props("executionType", a.executionTypeList, b.executionTypeList, true);

    d.eq("cities", a.cityMap.count(), b.cityMap.count());
    for (int i = 0; i < std::min(a.cityMap.count(), b.cityMap.count()); ++i) {
        const City *x = a.cityMap.at(i), *y = b.cityMap.at(i);
        d.eq("city.id", x->id, y->id);
        d.eq("city.name", x->name, y->name);
        d.eq("city.distances", x->distances.ids == y->distances.ids && x->distances.items == y->distances.items, true);
    }
    d.eq("buildings", a.buildingMap.count(), b.buildingMap.count());
    for (int i = 0; i < std::min(a.buildingMap.count(), b.buildingMap.count()); ++i) {
        const Building *x = a.buildingMap.at(i), *y = b.buildingMap.at(i);
        d.eq("building.id", x->id, y->id);
        d.eq("building.city", x->city_id, y->city_id);
        d.eq("building.name", x->name, y->name);
        d.eq("building.distances", x->distances.ids == y->distances.ids && x->distances.items == y->distances.items,
             true);
    }

    d.eq("rooms", a.roomArray.size(), b.roomArray.size());
    for (size_t i = 0; i < std::min(a.roomArray.size(), b.roomArray.size()); ++i) {
        // Copies, because the projects are const and the translation may have to be blanked before
        // comparing.
        Room x = a.roomArray[i], y = b.roomArray[i];
        if (options.databaseForm) x.name_translation = y.name_translation = "";
        compareRecord(d, "room[" + std::to_string(i) + "]", x, y, kRoomFields);
    }
    d.eq("tutors", a.tutorArray.size(), b.tutorArray.size());
    for (size_t i = 0; i < std::min(a.tutorArray.size(), b.tutorArray.size()); ++i) {
        const Tutor &x = a.tutorArray[i], &y = b.tutorArray[i];
        std::string w = "tutor[" + std::to_string(i) + "]";
        compareRecord(d, w, x, y, kTutorFields);
        d.eq(w + ".password", Secret{x.password}, Secret{y.password});
    }
    d.eq("programs", a.programArray.size(), b.programArray.size());
    // Starts at 1: entry 0 counts in the size above, but its fields are not compared.
    for (size_t i = 1; i < std::min(a.programArray.size(), b.programArray.size()); ++i) {
        compareRecord(d, "program[" + std::to_string(i) + "]", a.programArray[i], b.programArray[i], kProgramFields);
    }
    d.eq("branches", a.branchArray.size(), b.branchArray.size());
    for (size_t i = 0; i < std::min(a.branchArray.size(), b.branchArray.size()); ++i) {
        compareRecord(d, "branch[" + std::to_string(i) + "]", a.branchArray[i], b.branchArray[i], kBranchFields);
    }
    d.eq("groups", a.groupMap.count(), b.groupMap.count());
    for (int i = 0; i < std::min(a.groupMap.count(), b.groupMap.count()); ++i) {
        const Group *x = a.groupMap.at(i), *y = b.groupMap.at(i);
        // The label takes the id from the first project. If the ids at this position differ, the
        // .id line shows both.
        std::string w = "group[" + std::to_string(x->id) + "]";
        compareRecord(d, w, *x, *y, kGroupFields);
        d.eq(w + ".password", Secret{x->password}, Secret{y->password});
    }
    d.eq("reservations", a.reservationMap.count(), b.reservationMap.count());
    for (int i = 0; i < std::min(a.reservationMap.count(), b.reservationMap.count()); ++i) {
        const Reservation *x = a.reservationMap.at(i), *y = b.reservationMap.at(i);
        compareRecord(d, "res[" + std::to_string(x->id) + "]", *x, *y, kReservationFields);
    }
    d.eq("courses", a.courseMap.count(), b.courseMap.count());
    for (int i = 0; i < std::min(a.courseMap.count(), b.courseMap.count()); ++i) {
        const Course *x = a.courseMap.at(i), *y = b.courseMap.at(i);
        std::string w = "course[" + std::to_string(x->id) + "]";
        compareRecord(d, w, *x, *y, kCourseFields);
        d.eq(w + ".parts", x->courseParts.count(), y->courseParts.count());
        for (int j = 0; j < std::min(x->courseParts.count(), y->courseParts.count()); ++j) {
            const CoursePart *p = x->courseParts.at(j), *q = y->courseParts.at(j);
            std::string v = w + ".part[" + std::to_string(p->type) + "]";
            compareRecord(d, v, *p, *q, kCoursePartFields);
            // The pointers of two projects differ by nature, so what is compared is whether each
            // part points back to the course that holds it. The .owner checks below do the same
            // for turns and turn parts.
            d.eq(v + ".course", p->course == x, q->course == y);
            d.eq(v + ".turns", p->turns.count(), q->turns.count());
            for (int k = 0; k < std::min(p->turns.count(), q->turns.count()); ++k) {
                const Turn *t = p->turns.at(k), *u = q->turns.at(k);
                // Turns are labelled by position, whereas their course part is labelled by type
                // and their turn parts by id, giving labels such as
                // course[4].part[1].turn[0].tp[9].
                std::string z = v + ".turn[" + std::to_string(k) + "]";
                compareRecord(d, z, *t, *u, kTurnFields);
                d.eq(z + ".owner", t->coursePart == p, u->coursePart == q);
                durations(d, z, *t, *u);
                d.eq(z + ".parts", t->turnParts.count(), u->turnParts.count());
                for (int m = 0; m < std::min(t->turnParts.count(), u->turnParts.count()); ++m) {
                    const TurnPart *r = t->turnParts.at(m), *s = u->turnParts.at(m);
                    std::string o = z + ".tp[" + std::to_string(r->id) + "]";
                    compareRecord(d, o, *r, *s, kTurnPartFields);
                    d.eq(o + ".owner", r->turn == t, s->turn == u);
                }
            }
        }
    }
    d.eq("students", a.studentArray.size(), b.studentArray.size());
    for (size_t i = 0; i < std::min(a.studentArray.size(), b.studentArray.size()); ++i) {
        compareRecord(d, "student[" + std::to_string(i) + "]", a.studentArray[i], b.studentArray[i], kStudentFields);
    }
    d.eq("lessons", a.scheduleArray.size(), b.scheduleArray.size());
    for (size_t i = 0; i < std::min(a.scheduleArray.size(), b.scheduleArray.size()); ++i) {
        compareRecord(d, "lesson[" + std::to_string(i) + "]", a.scheduleArray[i], b.scheduleArray[i], kLessonFields);
    }
    // Stays empty exactly when no eq or eqList call found a difference.
    return d.out.str();
}
