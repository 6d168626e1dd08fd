/*
 * Builds small timetable models in the global project and checks projects for references that lead
 * nowhere. The ModelBuilder methods put records into P() and hand back ids, and those ids are what
 * ties one call to the next. buildSmallFaculty chains them into one fixed model whose ids it
 * returns. findDanglingReferences works on whichever project it is given: it collects the ids of
 * each kind first and then tests the stored references against them.
 */
#include "support/modelbuilder.h"

#include <set>

namespace vt::test {

ModelBuilder::ModelBuilder() { AllocateMemory(); }

int ModelBuilder::execType(const std::string& name) { return addProperty(&P().executionTypeList, name, "", ""); }

int ModelBuilder::roomProperty(const std::string& name) { return addProperty(&P().roomPropertyList, name, "", ""); }

int ModelBuilder::city(const std::string& name)
{
    Map<City>* m = &P().cityMap;
    // The last id is taken as the highest: ids 1 and 2 give 3, and an empty map starts at 1.
    int id = m->empty() ? 1 : m->ids.back() + 1;
    return InsertElement(m, NewCity(id, name))->id;
}

int ModelBuilder::building(int cityId, const std::string& name)
{
    Map<Building>* m = &P().buildingMap;
    int id = m->empty() ? 1 : m->ids.back() + 1;
    return InsertElement(m, NewBuilding(id, cityId, name))->id;
}

int ModelBuilder::program(const std::string& name, int years)
{
    // The programs live in a std::vector, so keep the id and not this pointer: a later add may
    // move the records.
    Program* p = addProgram(P().programArray);
    p->name = name;
    p->years = years;
    return p->id;
}

int ModelBuilder::branch(int programId, const std::string& name, int year)
{
    Branch* b = addBranch(P().branchArray);
    b->name = name;
    b->code = name;
    b->program_id = programId;
    b->year = year;
    return b->id;
}

int ModelBuilder::room(const std::string& name, int seats, std::initializer_list<int> properties)
{
    Room* r = addRoom(P().roomArray);
    r->name = name;
    r->num_of_seats = seats;
    for (int id : properties) AddToIntList(&r->room_properties, id);
    return r->id;
}

int ModelBuilder::tutor(const std::string& name, const std::string& surname)
{
    Tutor* t = addTutor(P().tutorArray);
    t->name = name;
    t->surname = surname;
    return t->id;
}

// Every group made here has size 20. The id is read from the pointer InsertGroup returns, since g
// is empty once it has been moved into the map.
int ModelBuilder::group(const std::string& name, int branchId, int parentId, int groupClass)
{
    auto g = NewGroup(GetNextGroupId(&P().groupMap), name, branchId);
    g->parent_id = parentId;
    g->group_class = groupClass;
    g->size = 20;
    return InsertGroup(&P().groupMap, std::move(g))->id;
}

int ModelBuilder::course(const std::string& name, std::initializer_list<int> branches)
{
    Course* c = addCourse();
    c->name = name;
    c->code = name;
    for (int b : branches) AddToIntList(&c->branches, b);
    return c->id;
}

int ModelBuilder::coursePart(int courseId, int type)
{
    // The result is used without a null check, so courseId must name an existing course.
    return getCoursePartByType(getCourseById(courseId), type, -1)->id;
}

int ModelBuilder::turn(int coursePartId, std::initializer_list<int> tutors, int roomId)
{
    Turn* t = addTurn(getCoursePartById(coursePartId));
    // The tutor and room ids are not looked up here; a wrong one shows only in
    // findDanglingReferences.
    for (int id : tutors) AddToIntList(&t->tutors, id);
    t->room_id = roomId;
    return t->id;
}

int ModelBuilder::turnPart(int turnId, std::initializer_list<int> groups)
{
    TurnPart* tp = addTurnPart(getTurnById(turnId));
    for (int id : groups) AddToIntList(&tp->groups, id);
    return tp->id;
}

// courseId and turnPartId are stored separately and must agree: the turn part has to belong to a
// turn of that course. Nothing here checks it, but findDanglingReferences does.
int ModelBuilder::lesson(int courseId, int turnPartId, int roomId, int day, int start, int duration, int fromWeek,
                         int toWeek)
{
    Schedule* s = getNewSchedule(P().scheduleArray);
    s->course_id = courseId;
    s->turn_part_id = turnPartId;
    s->room_id = roomId;
    s->day = day;
    s->start = start;
    s->duration = duration;
    s->fromWeek = fromWeek;
    s->toWeek = toWeek;
    return s->id;
}

// Type, days 0 to 4, start 0 and duration 4 are fixed, so these reservations differ only in what
// they hold and in their weeks.
int ModelBuilder::reservation(std::initializer_list<int> rooms, std::initializer_list<int> tutors,
                              std::initializer_list<int> groups, int fromWeek, int toWeek)
{
    auto r = NewReservation();
    Map<Reservation>* m = &P().reservationMap;
    r->id = GetNextId(m);
    r->type = 1;
    r->fromWeek = fromWeek;
    r->toWeek = toWeek;
    r->fromDay = 0;
    r->toDay = 4;
    r->start = 0;
    r->duration = 4;
    for (int id : rooms) AddToIntList(&r->rooms, id);
    for (int id : tutors) AddToIntList(&r->tutors, id);
    for (int id : groups) AddToIntList(&r->groups, id);
    return InsertElement(m, std::move(r))->id;
}

int ModelBuilder::student(const std::string& surname, std::initializer_list<int> groups,
                          std::initializer_list<std::pair<int, int>> enrolments)
{
    Student* s = addStudent(P().studentArray);
    s->surname = surname;
    s->name = "S";
    for (int id : groups) AddToIntList(&s->groups, id);
    // Course and type of an enrolment sit at the same position in two lists, so both appends
    // belong together. {c1, lecture}, {c2, -1} gives the courses c1, c2 and the types lecture, -1.
    for (auto [course, type] : enrolments) {
        AddToIntList(&s->courses, course);
        AddToIntList(&s->courseTypes, type);
    }
    return s->id;
}

// The order follows the references: a record is made before the ones that name its id. Tests may
// depend on these exact relations, so a change here can reach far.
SmallFaculty buildSmallFaculty()
{
    ModelBuilder b;
    SmallFaculty f;
    f.lecture = b.execType("Lecture");
    f.tutorial = b.execType("Tutorial");
    f.projector = b.roomProperty("Projector");
    f.city1 = b.city("North");
    f.city2 = b.city("South");
    f.bld1 = b.building(f.city1, "Main");
    f.bld2 = b.building(f.city1, "Annex");
    // A distance is kept on both sides, so each pair of buildings or cities needs two entries with
    // the same value.
    UpdateIntMap(&GetBuildingById(&P().buildingMap, f.bld1)->distances, f.bld2, 3);
    UpdateIntMap(&GetBuildingById(&P().buildingMap, f.bld2)->distances, f.bld1, 3);
    UpdateIntMap(&GetCityById(&P().cityMap, f.city1)->distances, f.city2, 4);
    UpdateIntMap(&GetCityById(&P().cityMap, f.city2)->distances, f.city1, 4);
    f.prog = b.program("Physics");
    f.br1 = b.branch(f.prog, "PH1", 1);
    f.br2 = b.branch(f.prog, "PH2", 2);
    f.r1 = b.room("R1", 40, {f.projector});
    f.r2 = b.room("R2", 20);
    // room() takes no building or city, so they are set afterwards. R2 gets neither and stands for
    // a room without a place.
    getRoomById(f.r1)->building_id = f.bld1;
    getRoomById(f.r1)->city_id = f.city1;
    f.t1 = b.tutor("Ana", "Novak");
    f.t2 = b.tutor("Bor", "Kos");
    getTutorById(f.t1)->default_room = f.r1;
    f.gRoot = b.group("1", f.br1);
    // The three subgroups share one parent, but 1a and 1b are of class 1 and 1-lab of class 2.
    f.gA = b.group("1a", f.br1, f.gRoot, 1);
    f.gB = b.group("1b", f.br1, f.gRoot, 1);
    f.gC = b.group("1-lab", f.br1, f.gRoot, 2);
    f.c1 = b.course("Mechanics", {f.br1});
    f.c2 = b.course("Optics", {f.br1, f.br2});
    f.c1Lec = b.coursePart(f.c1, f.lecture);
    f.c2Lec = b.coursePart(f.c2, f.lecture);
    getCoursePartById(f.c1Lec)->exam_supervisor = f.t2;
    AddToIntList(&getCoursePartById(f.c1Lec)->prerequisites, f.projector);
    f.c1Turn = b.turn(f.c1Lec, {f.t1, f.t2}, f.r1);
    f.c2Turn = b.turn(f.c2Lec, {f.t2}, f.r2);
    // The groups of one turn are split over two turn parts, while the turn of c2 has a single part
    // holding the root group.
    f.c1tpA = b.turnPart(f.c1Turn, {f.gA});
    f.c1tpB = b.turnPart(f.c1Turn, {f.gB, f.gC});
    f.c2tp = b.turnPart(f.c2Turn, {f.gRoot});
    f.l1 = b.lesson(f.c1, f.c1tpA, f.r1, 0, 2);
    // A lesson has its own room, which may differ from the one of its turn: this turn names R1 and
    // the lesson is in R2. The lesson of c2 is the reverse case.
    f.l2 = b.lesson(f.c1, f.c1tpB, f.r2, 1, 4);
    f.l3 = b.lesson(f.c2, f.c2tp, f.r1, 2, 0, 3);
    f.resRoom = b.reservation({f.r1}, {}, {});
    f.resTutorGroup = b.reservation({}, {f.t1}, {f.gA});
    // This reservation holds no room, tutor or group; its owner, set on the next line, is its only
    // reference.
    f.resOwned = b.reservation({}, {}, {});
    GetReservationById(&P().reservationMap, f.resOwned)->owner = f.t2;
    // The second enrolment has type -1, so a model with an enrolment that names no execution type
    // is covered too.
    f.s1 = b.student("One", {f.gA}, {{f.c1, f.lecture}, {f.c2, -1}});
    f.s2 = b.student("Two", {f.gB, f.gC}, {{f.c2, f.lecture}});
    return f;
}

namespace {

// The overloads give the same set of ids for vectors, maps and property lists, so the checks below
// need not know how a kind is stored.
template <class T>
std::set<int> idsOf(const std::vector<T>& array)
{
    std::set<int> s;
    for (const T& r : array) s.insert(r.id);
    return s;
}

template <class T>
std::set<int> idsOf(const Map<T>& map)
{
    return std::set<int>(map.ids.begin(), map.ids.end());
}

std::set<int> idsOf(const PropertyList& list)
{
    std::set<int> s;
    for (const Property& p : list.items) s.insert(p.id);
    return s;
}

}  // namespace

// Returns one text per problem, and an empty list when none was found. It goes on after a problem,
// so one call shows them all. Besides missing ids it reports wrong parent pointers, repeated turn
// part ids and lists of unequal length.
std::vector<std::string> findDanglingReferences(const Project& p)
{
    std::vector<std::string> out;
    auto programs = idsOf(p.programArray), branches = idsOf(p.branchArray), rooms = idsOf(p.roomArray),
         tutors = idsOf(p.tutorArray), courses = idsOf(p.courseMap), groups = idsOf(p.groupMap),
         cities = idsOf(p.cityMap), buildings = idsOf(p.buildingMap), props = idsOf(p.roomPropertyList),
         types = idsOf(p.executionTypeList);
    std::set<int> turnParts;
    auto bad = [&](const std::string& what, int id) { out.push_back(what + " -> " + std::to_string(id)); };
    // For references that must be there: an id of 0 is a problem like any other unknown id. Course
    // 3 with an unknown branch 7 gives "course 3 branch -> 7".
    auto need = [&](const std::set<int>& ids, int id, const std::string& what) {
        if (!ids.count(id)) bad(what, id);
    };
    // For references that may be left out: 0 and negative ids mean none and pass, so only a
    // positive id without a record is reported.
    auto needOpt = [&](const std::set<int>& ids, int id, const std::string& what) {
        if (id > 0 && !ids.count(id)) bad(what, id);
    };

    for (const Course* c : p.courseMap) {
        std::string cn = "course " + std::to_string(c->id);
        if (c->branches.count() == 0) out.push_back(cn + " has no branch");
        for (int b : c->branches) need(branches, b, cn + " branch");
        needOpt(tutors, c->exam_supervisor, cn + " exam supervisor");
        for (int i = 0; i < c->courseParts.count(); ++i) {
            const CoursePart* cp = c->courseParts.at(i);
            std::string pn = cn + " part " + std::to_string(cp->id);
            // Parents are compared by address, so a part that was copied with its old pointer is
            // found even if the ids agree.
            if (cp->course != c) out.push_back(pn + " has a wrong parent");
            // Course parts are stored under their type and not under their own id, so key and type
            // must stay equal.
            if (c->courseParts.idAt(i) != cp->type) out.push_back(pn + " stored under another type");
            need(types, cp->type, pn + " type");
            needOpt(tutors, cp->exam_supervisor, pn + " exam supervisor");
            for (int t : cp->possible_tutors) need(tutors, t, pn + " possible tutor");
            for (int pr : cp->prerequisites) need(props, pr, pn + " prerequisite");
            for (const Turn* t : cp->turns) {
                std::string tn = pn + " turn " + std::to_string(t->id);
                if (t->coursePart != cp) out.push_back(tn + " has a wrong parent");
                needOpt(rooms, t->room_id, tn + " room");
                for (int tu : t->tutors) need(tutors, tu, tn + " tutor");
                for (const TurnPart* tp : t->turnParts) {
                    std::string tpn = tn + " turn part " + std::to_string(tp->id);
                    if (tp->turn != t) out.push_back(tpn + " has a wrong parent");
                    // A lesson names its turn part by id alone, so the id must be unique in the
                    // whole project and not just within its turn. insert() reports false for an id
                    // met before.
                    if (!turnParts.insert(tp->id).second) out.push_back(tpn + " id is not unique");
                    for (int g : tp->groups) need(groups, g, tpn + " group");
                }
            }
        }
    }
    for (const Schedule& s : p.scheduleArray) {
        std::string sn = "lesson " + std::to_string(s.id);
        const Course* c = GetElementById(&p.courseMap, s.course_id);
        if (!c) {
            bad(sn + " course", s.course_id);
        } else {
            // Searched only within the lesson's own course: a turn part that exists under another
            // course is still reported. When the course itself is missing, this search is skipped.
            bool found = false;
            for (const CoursePart* cp : c->courseParts)
                for (const Turn* t : cp->turns) found = found || MapContainsId(&t->turnParts, s.turn_part_id);
            if (!found) bad(sn + " turn part", s.turn_part_id);
        }
        needOpt(rooms, s.room_id, sn + " room");
    }
    for (const Group* g : p.groupMap) {
        std::string gn = "group " + std::to_string(g->id);
        needOpt(branches, g->branch_id, gn + " branch");
        // Only the existence of the parent is tested; a group that is its own ancestor would pass.
        needOpt(groups, g->parent_id, gn + " parent");
        needOpt(cities, g->city_id, gn + " city");
    }
    for (const Branch& b : p.branchArray) needOpt(programs, b.program_id, "branch " + std::to_string(b.id) + " program");
    for (const Program& pr : p.programArray) needOpt(cities, pr.city_id, "program " + std::to_string(pr.id) + " city");
    for (const Room& r : p.roomArray) {
        std::string rn = "room " + std::to_string(r.id);
        needOpt(cities, r.city_id, rn + " city");
        needOpt(buildings, r.building_id, rn + " building");
        for (int pr : r.room_properties) need(props, pr, rn + " property");
    }
    for (const Tutor& t : p.tutorArray) {
        std::string tn = "tutor " + std::to_string(t.id);
        needOpt(rooms, t.default_room, tn + " default room");
        needOpt(cities, t.city_id, tn + " city");
    }
    for (const Student& s : p.studentArray) {
        std::string sn = "student " + std::to_string(s.id);
        for (int g : s.groups) need(groups, g, sn + " group");
        for (int c : s.courses) need(courses, c, sn + " course");
        // Only the lengths are compared. The type values are not looked up, because an entry such
        // as -1 names no type.
        if (s.courses.count() != s.courseTypes.count()) out.push_back(sn + " enrolment lists differ in length");
    }
    for (const Reservation* r : p.reservationMap) {
        std::string rn = "reservation " + std::to_string(r->id);
        for (int id : r->rooms) need(rooms, id, rn + " room");
        for (int id : r->tutors) need(tutors, id, rn + " tutor");
        for (int id : r->groups) need(groups, id, rn + " group");
        needOpt(tutors, r->owner, rn + " owner");
    }
    for (const Building* b : p.buildingMap) {
        std::string bn = "building " + std::to_string(b->id);
        // A building must have a city, while for a room or a tutor it is optional.
        need(cities, b->city_id, bn + " city");
        // The keys of the distance map are the ids of the other buildings. The values, and whether
        // the other side has the same entry, are not checked.
        for (int id : b->distances.ids) need(buildings, id, bn + " distance");
    }
    for (const City* c : p.cityMap)
        for (int id : c->distances.ids) need(cities, id, "city " + std::to_string(c->id) + " distance");
    return out;
}

::testing::AssertionResult checkNoDanglingReferences(const Project& p)
{
    auto problems = findDanglingReferences(p);
    if (problems.empty()) return ::testing::AssertionSuccess();
    // Every problem goes on a line of its own in the failure message, so a failed check in a test
    // shows the full list.
    auto r = ::testing::AssertionFailure();
    for (const auto& s : problems) r << "\n  " << s;
    return r;
}

}  // namespace vt::test
