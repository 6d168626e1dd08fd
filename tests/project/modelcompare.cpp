/*
 * Compares two projects field by field and returns the differences as text, one per line.
 * DiffProjects() walks the tables of both side by side and durations() does the timing of one
 * turn; both write through the same Diff, which keeps the text and a count that limits it.
 * Elements are paired by their position, not by id. For each table the sizes are compared first
 * and then entries that both sides have, so an element added at the front shifts all pairs behind
 * it and can give a difference for many of them.
 */
#include "modelcompare.h"

#include <sstream>

namespace {

// Collects the report of one comparison. The limit is shared by all tables: once it is reached,
// later tables are still walked but add nothing, so a full report says nothing about the tables
// that come after its last line.
struct Diff {
    std::ostringstream out;
    // Number of differences written so far. The checks below ask for n > 20, so the 21st
    // difference is still written while n is 20, and the 22nd is dropped.
    int n = 0;
    // Both values must have the same type, with == and << defined for it. For values that are not
    // to be printed, callers pass the result of their own comparison together with true; a
    // mismatch then reads '0' != '1'.
    template <class T>
    void eq(const std::string& what, const T& a, const T& b)
    {
        if (a == b || n > 20) return;
        ++n;
        out << what << ": '" << a << "' != '" << b << "'\n";
    }
    // Gives the lengths in place of the values, so two lists of three numbers that differ in one
    // of them read (3 vs 3).
    void eqList(const std::string& what, const IntList& a, const IntList& b)
    {
        if (a.data == b.data || n > 20) return;
        ++n;
        out << what << ": lists differ (" << a.count() << " vs " << b.count() << ")\n";
    }
};

void durations(Diff& d, const std::string& w, const Turn& a, const Turn& b)
{
    d.eq(w + ".durations.count", a.durations.count(), b.durations.count());
    // Going up to the smaller count keeps the index valid on both sides. With 3 and 2 durations
    // the count is reported and entries 0 and 1 are compared; the third shows up in the count
    // alone.
    for (int i = 0; i < std::min(a.durations.count(), b.durations.count()); ++i) {
        const DurationEntry& x = a.durations.items[static_cast<size_t>(i)];
        const DurationEntry& y = b.durations.items[static_cast<size_t>(i)];
        // The label has no index, so two such lines for the same turn can be told apart by their
        // values and their order alone.
        d.eq(w + ".dur.from", x.fromWeek, y.fromWeek);
        d.eq(w + ".dur.to", x.toWeek, y.toWeek);
        d.eq(w + ".dur.text", x.text, y.text);
    }
    d.eq(w + ".anchors", a.numOfAnchors, b.numOfAnchors);
    // numOfAnchors decides how many places of anchors are compared; what stands behind them is not
    // looked at.
    for (int i = 0; i < std::min(a.numOfAnchors, b.numOfAnchors); ++i)
        d.eq(w + ".anchor", a.anchors[static_cast<size_t>(i)] == b.anchors[static_cast<size_t>(i)], true);
    d.eq(w + ".timing", a.advancedTiming == b.advancedTiming, true);
    d.eq(w + ".dynamicNum", a.dynamicNum, b.dynamicNum);
}

}  // namespace

// The order of the arguments matters for the text alone: the value from a stands to the left of
// !=, and a label that holds an id or a type takes it from a. An empty result means that no
// compared field differs.
std::string DiffProjects(const Project& a, const Project& b)
{
    Diff d;
    d.eq("timeList.count", a.timeList.count, b.timeList.count);
    for (int i = 0; i < std::min(a.timeList.count, b.timeList.count); ++i) {
        d.eq("slot.from", a.timeList.startLabels[i], b.timeList.startLabels[i]);
        d.eq("slot.to", a.timeList.endLabels[i], b.timeList.endLabels[i]);
        // The clock times are read with the same index as the labels, so timeSlotClock must have
        // an entry for each slot compared here.
        d.eq("clock.hour", a.timeSlotClock[i].hour, b.timeSlotClock[i].hour);
        d.eq("clock.minute", a.timeSlotClock[i].minute, b.timeSlotClock[i].minute);
    }
    d.eqList("holidayDays", a.holidayDays, b.holidayDays);
    d.eqList("holidayMonths", a.holidayMonths, b.holidayMonths);
    // Both kinds of property list go through the same steps, but code is compared only when the
    // caller asks for it. The execution types do; a room property that differs in its code alone
    // gives no line.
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
        // The table of distances is compared as a whole, ids and items together. It gives one line
        // at most, which tells that the tables differ but not at which entry.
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
        const Room &x = a.roomArray[i], &y = b.roomArray[i];
        // The label uses the place in the array, as in room[4].seats, so a line still leads to an
        // entry when the two ids differ.
        std::string w = "room[" + std::to_string(i) + "]";
        d.eq(w + ".id", x.id, y.id);
        d.eq(w + ".name", x.name, y.name);
        d.eq(w + ".unique_id", x.unique_id, y.unique_id);
        d.eq(w + ".seats", x.num_of_seats, y.num_of_seats);
        d.eq(w + ".strict", x.strict, y.strict);
        d.eq(w + ".priority", x.priority, y.priority);
        d.eqList(w + ".props", x.room_properties, y.room_properties);
        d.eq(w + ".roles", x.reservation_roles, y.reservation_roles);
        d.eq(w + ".translation", x.name_translation, y.name_translation);
        d.eq(w + ".conference", x.conference_hall, y.conference_hall);
        d.eq(w + ".meeting", x.meeting_room, y.meeting_room);
        d.eq(w + ".exam", x.final_exam, y.final_exam);
        d.eq(w + ".cols", x.seats_columns, y.seats_columns);
        d.eq(w + ".rows", x.seats_rows, y.seats_rows);
        d.eq(w + ".web", x.show_on_web, y.show_on_web);
        d.eq(w + ".city", x.city_id, y.city_id);
        d.eq(w + ".building", x.building_id, y.building_id);
        d.eq(w + ".merge", x.merge_id, y.merge_id);
    }
    d.eq("tutors", a.tutorArray.size(), b.tutorArray.size());
    for (size_t i = 0; i < std::min(a.tutorArray.size(), b.tutorArray.size()); ++i) {
        const Tutor &x = a.tutorArray[i], &y = b.tutorArray[i];
        std::string w = "tutor[" + std::to_string(i) + "]";
        d.eq(w + ".id", x.id, y.id);
        d.eq(w + ".unique_id", x.unique_id, y.unique_id);
        d.eq(w + ".name", x.name, y.name);
        d.eq(w + ".surname", x.surname, y.surname);
        d.eq(w + ".pushnote", x.pushnote, y.pushnote);
        d.eq(w + ".code", x.code, y.code);
        d.eq(w + ".email", x.email, y.email);
        // The outcome is passed in place of the two values, so that no password ends up in the
        // report.
        d.eq(w + ".password", x.password == y.password, true);
        d.eq(w + ".note", x.note, y.note);
        d.eq(w + ".role", x.role, y.role);
        d.eq(w + ".room", x.default_room, y.default_room);
        d.eq(w + ".city", x.city_id, y.city_id);
        d.eq(w + ".merge", x.merge_id, y.merge_id);
        d.eq(w + ".misc", x.misc_flags, y.misc_flags);
        d.eq(w + ".flags", x.flags, y.flags);
    }
    d.eq("programs", a.programArray.size(), b.programArray.size());
    // This loop starts at 1, so entry 0 of the program array is not compared, unlike in the other
    // arrays. With one program on each side nothing beyond the size is looked at.
    for (size_t i = 1; i < std::min(a.programArray.size(), b.programArray.size()); ++i) {
        const Program &x = a.programArray[i], &y = b.programArray[i];
        std::string w = "program[" + std::to_string(i) + "]";
        d.eq(w + ".id", x.id, y.id);
        d.eq(w + ".unique_id", x.unique_id, y.unique_id);
        d.eq(w + ".name", x.name, y.name);
        d.eq(w + ".code", x.code, y.code);
        d.eq(w + ".years", x.years, y.years);
        d.eq(w + ".color", x.color, y.color);
        d.eq(w + ".city", x.city_id, y.city_id);
        d.eq(w + ".merge", x.merge_id, y.merge_id);
    }
    d.eq("branches", a.branchArray.size(), b.branchArray.size());
    for (size_t i = 0; i < std::min(a.branchArray.size(), b.branchArray.size()); ++i) {
        const Branch &x = a.branchArray[i], &y = b.branchArray[i];
        std::string w = "branch[" + std::to_string(i) + "]";
        d.eq(w + ".id", x.id, y.id);
        d.eq(w + ".unique_id", x.unique_id, y.unique_id);
        d.eq(w + ".name", x.name, y.name);
        d.eq(w + ".code", x.code, y.code);
        d.eq(w + ".year", x.year, y.year);
        d.eq(w + ".students", x.students, y.students);
        d.eq(w + ".program", x.program_id, y.program_id);
        d.eq(w + ".order", x.order, y.order);
        d.eq(w + ".merge", x.merge_id, y.merge_id);
    }
    d.eq("groups", a.groupMap.count(), b.groupMap.count());
    for (int i = 0; i < std::min(a.groupMap.count(), b.groupMap.count()); ++i) {
        const Group *x = a.groupMap.at(i), *y = b.groupMap.at(i);
        // The label takes its id from a. If the groups at place i have different ids, the .id line
        // shows it, and the lines after it compare two different groups under the id from a.
        std::string w = "group[" + std::to_string(x->id) + "]";
        d.eq(w + ".id", x->id, y->id);
        d.eq(w + ".unique_id", x->unique_id, y->unique_id);
        d.eq(w + ".branch", x->branch_id, y->branch_id);
        d.eq(w + ".name", x->name, y->name);
        d.eq(w + ".note", x->note, y->note);
        d.eq(w + ".pushnote", x->pushnote, y->pushnote);
        d.eq(w + ".email", x->email, y->email);
        // Reported as equal or not, for the same reason as with the tutors.
        d.eq(w + ".password", x->password == y->password, true);
        d.eq(w + ".size", x->size, y->size);
        d.eq(w + ".parent", x->parent_id, y->parent_id);
        d.eq(w + ".class", x->group_class, y->group_class);
        d.eq(w + ".city", x->city_id, y->city_id);
        d.eq(w + ".merge", x->merge_id, y->merge_id);
        d.eq(w + ".flags", x->flags, y->flags);
        d.eq(w + ".tree", x->tree_flags, y->tree_flags);
        d.eq(w + ".misc", x->misc_flags, y->misc_flags);
    }
    d.eq("reservations", a.reservationMap.count(), b.reservationMap.count());
    for (int i = 0; i < std::min(a.reservationMap.count(), b.reservationMap.count()); ++i) {
        const Reservation *x = a.reservationMap.at(i), *y = b.reservationMap.at(i);
        std::string w = "res[" + std::to_string(x->id) + "]";
        d.eq(w + ".id", x->id, y->id);
        d.eq(w + ".type", x->type, y->type);
        d.eq(w + ".note", x->note, y->note);
        d.eq(w + ".owner", x->owner, y->owner);
        // Two numbers are packed into one value: weeks 3 to 12 become 312, and days 1 to 5 become
        // 105 on the next line. The pair can be read back as long as the second number stays below
        // 100.
        d.eq(w + ".weeks", x->fromWeek * 100 + x->toWeek, y->fromWeek * 100 + y->toWeek);
        d.eq(w + ".days", x->fromDay * 100 + x->toDay, y->fromDay * 100 + y->toDay);
        // The factor is 1000 here, so start 8 with duration 2 reads 8002, and a duration of up to
        // 999 leaves start readable.
        d.eq(w + ".slots", x->start * 1000 + x->duration, y->start * 1000 + y->duration);
        d.eqList(w + ".rooms", x->rooms, y->rooms);
        d.eqList(w + ".tutors", x->tutors, y->tutors);
        d.eqList(w + ".groups", x->groups, y->groups);
    }
    d.eq("courses", a.courseMap.count(), b.courseMap.count());
    for (int i = 0; i < std::min(a.courseMap.count(), b.courseMap.count()); ++i) {
        const Course *x = a.courseMap.at(i), *y = b.courseMap.at(i);
        std::string w = "course[" + std::to_string(x->id) + "]";
        d.eq(w + ".id", x->id, y->id);
        d.eq(w + ".unique_id", x->unique_id, y->unique_id);
        d.eq(w + ".name", x->name, y->name);
        d.eq(w + ".translation", x->translation, y->translation);
        d.eq(w + ".code", x->code, y->code);
        d.eq(w + ".type", x->type, y->type);
        d.eq(w + ".term", x->term, y->term);
        d.eq(w + ".order", x->order, y->order);
        d.eq(w + ".exam", x->exam_supervisor, y->exam_supervisor);
        d.eq(w + ".points", x->points, y->points);
        d.eqList(w + ".branches", x->branches, y->branches);
        d.eq(w + ".pushnote", x->pushnote, y->pushnote);
        d.eq(w + ".aid", x->filter_aid, y->filter_aid);
        d.eq(w + ".flags", x->flags, y->flags);
        d.eq(w + ".parts", x->courseParts.count(), y->courseParts.count());
        // From here the loops go down the tree of the course: parts, their turns, then the turn
        // parts. Children are compared only under a pair of parents, so a part that one side lacks
        // shows as a different count and its turns are not listed.
        for (int j = 0; j < std::min(x->courseParts.count(), y->courseParts.count()); ++j) {
            const CoursePart *p = x->courseParts.at(j), *q = y->courseParts.at(j);
            // Parts are labelled by type, turns by place and turn parts by id, so a full label
            // reads like course[12].part[1].turn[0].tp[345].groups.
            std::string v = w + ".part[" + std::to_string(p->type) + "]";
            d.eq(v + ".id", p->id, q->id);
            d.eq(v + ".unique_id", p->unique_id, q->unique_id);
            d.eq(v + ".type", p->type, q->type);
            d.eq(v + ".exam", p->exam_supervisor, q->exam_supervisor);
            d.eqList(v + ".possible", p->possible_tutors, q->possible_tutors);
            d.eqList(v + ".pre", p->prerequisites, q->prerequisites);
            d.eq(v + ".flags", p->flags, q->flags);
            // The addresses themselves cannot be compared, since each project has its own objects.
            // Each part is checked against the course that holds it instead; if the link is right
            // in a and wrong in b, the line reads '1' != '0'.
            d.eq(v + ".course", p->course == x, q->course == y);
            d.eq(v + ".turns", p->turns.count(), q->turns.count());
            for (int k = 0; k < std::min(p->turns.count(), q->turns.count()); ++k) {
                const Turn *t = p->turns.at(k), *u = q->turns.at(k);
                std::string z = v + ".turn[" + std::to_string(k) + "]";
                d.eq(z + ".id", t->id, u->id);
                d.eq(z + ".unique_id", t->unique_id, u->unique_id);
                d.eq(z + ".index", t->index, u->index);
                d.eq(z + ".room", t->room_id, u->room_id);
                d.eq(z + ".weeks", t->fromWeek * 100 + t->toWeek, u->fromWeek * 100 + u->toWeek);
                d.eq(z + ".nopauses", t->no_pauses, u->no_pauses);
                d.eq(z + ".start", t->start_hour, u->start_hour);
                d.eqList(z + ".tutors", t->tutors, u->tutors);
                d.eq(z + ".flags", t->flags, u->flags);
                // The same check one level down: the turn's link back is compared with the part
                // that holds it.
                d.eq(z + ".owner", t->coursePart == p, u->coursePart == q);
                // Passing z on makes these lines continue the label of the turn, as in
                // turn[0].dur.from.
                durations(d, z, *t, *u);
                d.eq(z + ".parts", t->turnParts.count(), u->turnParts.count());
                for (int m = 0; m < std::min(t->turnParts.count(), u->turnParts.count()); ++m) {
                    const TurnPart *r = t->turnParts.at(m), *s = u->turnParts.at(m);
                    std::string o = z + ".tp[" + std::to_string(r->id) + "]";
                    d.eq(o + ".id", r->id, s->id);
                    d.eq(o + ".unique_id", r->unique_id, s->unique_id);
                    d.eqList(o + ".groups", r->groups, s->groups);
                    d.eq(o + ".display", r->display_name, s->display_name);
                    d.eq(o + ".code", r->code, s->code);
                    d.eq(o + ".actual", r->actual_students, s->actual_students);
                    d.eq(o + ".cust", r->use_cust_stud_num, s->use_cust_stud_num);
                    d.eq(o + ".merge", r->merge_id, s->merge_id);
                    // The lowest link of the tree, from the turn part back to its turn, is checked
                    // in the same way.
                    d.eq(o + ".owner", r->turn == t, s->turn == u);
                }
            }
        }
    }
    d.eq("students", a.studentArray.size(), b.studentArray.size());
    for (size_t i = 0; i < std::min(a.studentArray.size(), b.studentArray.size()); ++i) {
        const Student &x = a.studentArray[i], &y = b.studentArray[i];
        std::string w = "student[" + std::to_string(i) + "]";
        d.eq(w + ".id", x.id, y.id);
        d.eq(w + ".name", x.name, y.name);
        d.eq(w + ".surname", x.surname, y.surname);
        d.eq(w + ".email", x.email, y.email);
        // The label is shorter than the field: for a student, .code reports branch_code.
        d.eq(w + ".code", x.branch_code, y.branch_code);
        d.eq(w + ".enrol", x.enrol_num, y.enrol_num);
        d.eq(w + ".year", x.year, y.year);
        d.eqList(w + ".groups", x.groups, y.groups);
        d.eqList(w + ".courses", x.courses, y.courses);
        d.eqList(w + ".types", x.courseTypes, y.courseTypes);
        d.eq(w + ".merge", x.merge_id, y.merge_id);
    }
    // Lessons come last, so they are the first to be cut off when the tables before them have used
    // up the limit.
    d.eq("lessons", a.scheduleArray.size(), b.scheduleArray.size());
    for (size_t i = 0; i < std::min(a.scheduleArray.size(), b.scheduleArray.size()); ++i) {
        const Schedule &x = a.scheduleArray[i], &y = b.scheduleArray[i];
        std::string w = "lesson[" + std::to_string(i) + "]";
        d.eq(w + ".id", x.id, y.id);
        d.eq(w + ".course", x.course_id, y.course_id);
        d.eq(w + ".tp", x.turn_part_id, y.turn_part_id);
        d.eq(w + ".room", x.room_id, y.room_id);
        d.eq(w + ".day", x.day, y.day);
        d.eq(w + ".start", x.start, y.start);
        d.eq(w + ".duration", x.duration, y.duration);
        // Packed like the weeks of a reservation: 215 stands for weeks 2 to 15.
        d.eq(w + ".weeks", x.fromWeek * 100 + x.toWeek, y.fromWeek * 100 + y.toWeek);
        d.eq(w + ".week_flags", x.week_flags, y.week_flags);
        d.eq(w + ".misc", x.misc_flags, y.misc_flags);
        d.eq(w + ".miscid", x.schedule_misc_id, y.schedule_misc_id);
        d.eq(w + ".merge", x.merge_id, y.merge_id);
        d.eq(w + ".flags", x.flags, y.flags);
    }
    // The text has no closing note when the limit was reached, so a report of 21 lines may stand
    // for more differences than it shows.
    return d.out.str();
}
