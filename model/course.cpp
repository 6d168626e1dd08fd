/*
 * Builds, copies, searches and prunes the course tree held by the project that P() returns; each
 * level's Map owns the records below it, and those point back to their owner. Course parts are
 * keyed by execution type, turns and turn parts are looked up by id. New ids come from a tree scan
 * combined with a counter in the project, so a record can get its id before it is inserted. Turn
 * and turn part lookups use id-to-course indexes that are rebuilt on a miss, so code editing the
 * tree need not update them. Field copies carry the source's owner pointer until a caller
 * re-parents the copy.
 */
#include "model/course.h"

#include <algorithm>
#include <cstdio>

#include "model/group.h"
#include "model/log.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/reservations.h"
#include "model/schedule.h"
#include "model/tutor.h"

namespace {

// Calls f for each turn in the project, in map order. The loops run over the live maps, so f may
// change a turn's fields but should not add or remove courses, parts or turns.
template <class F>
void forEachTurn(F&& f)
{
    for (Course* c : P().courseMap)
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns) f(t);
}

template <class F>
void forEachTurnPart(F&& f)
{
    forEachTurn([&](Turn* t) {
        for (TurnPart* tp : t->turnParts) f(tp);
    });
}

// Scans the tree instead of trusting a map counter, because course part ids must be unique across
// courses while each course has its own map. Gives 0 when there are no parts.
int largestCoursePartId()
{
    int m = 0;
    for (Course* c : P().courseMap)
        for (CoursePart* cp : c->courseParts) m = std::max(m, cp->id);
    return m;
}

int largestTurnId()
{
    int m = 0;
    forEachTurn([&](Turn* t) { m = std::max(m, t->id); });
    return m;
}

int largestTurnPartId()
{
    int m = 0;
    forEachTurnPart([&](TurnPart* tp) { m = std::max(m, tp->id); });
    return m;
}

// Next id over the tree and the ids already handed out; the id is reserved.
int issue(int largestInUse, int& issued)
{
    // Taking the larger of both values covers ids loaded into the tree as well as ids given to
    // records not inserted yet. With 7 as the largest in use and 9 already issued, the result is
    // 10 and the counter becomes 10; a second call before any insert gives 11.
    int id = std::max(largestInUse, issued) + 1;
    issued = id;
    return id;
}

// Erases each occurrence of the value, so a list holding duplicates is left without it; an absent
// value changes nothing.
void removeAll(IntList& list, int value)
{
    std::erase(list.data, value);
}

// Copies the fields shared by the turn copy functions. Ids, merge_id, tutors, durations and turn
// parts are left out because those functions treat them differently.
void copyTurnFields(Turn* dst, const Turn* src)
{
    dst->index = src->index;
    dst->room_id = src->room_id;
    dst->fromWeek = src->fromWeek;
    dst->toWeek = src->toWeek;
    dst->no_pauses = src->no_pauses;
    dst->start_hour = src->start_hour;
    dst->anchors = src->anchors;
    dst->numOfAnchors = src->numOfAnchors;
    dst->advancedTiming = src->advancedTiming;
    dst->dynamicNum = src->dynamicNum;
    dst->flags = src->flags;
    // This still points to the source's course part. A copy placed under another part must have
    // the pointer reset afterwards, as copyCoursePart does.
    dst->coursePart = src->coursePart;
}

// Copies what the turn part copies have in common and leaves id and unique_id to the caller. The
// turn pointer is the source's, so a copy meant for another turn must be re-parented after this
// call.
void copyTurnPartFields(TurnPart* dst, const TurnPart* src)
{
    dst->groups = src->groups;
    dst->display_name = src->display_name;
    dst->code = src->code;
    dst->actual_students = src->actual_students;
    dst->use_cust_stud_num = src->use_cust_stud_num;
    dst->merge_id = src->merge_id;
    dst->allocated = src->allocated;
    dst->allocatedD = src->allocatedD;
    dst->allocatedSlots = src->allocatedSlots;
    dst->turn = src->turn;
    dst->old_id = src->old_id;
    dst->extra = src->extra;
}

// Replaces dst's turn parts with copies of src's, owned by dst.
void copyTurnParts(Turn* dst, const Turn* src)
{
    // The size passed is at least 1, even when the source has no turn parts.
    NewMap(&dst->turnParts, std::max(1, src->turnParts.count()), src->turnParts.growBy, src->turnParts.sorted);
    for (int i = 0; i < src->turnParts.count(); ++i) {
        auto tp = std::make_unique<TurnPart>();
        copyTurnPart(tp.get(), src->turnParts.at(i));
        // Has to follow copyTurnPart, which has just set the pointer to the source's turn;
        // deleteTurnPart would otherwise look in the wrong turn's map.
        tp->turn = dst;
        // Reuses the source's map key, so lookups in the copy find the same keys as in the source.
        AddElement(&dst->turnParts, src->turnParts.idAt(i), std::move(tp));
    }
    // The source's maxId can lie above the keys copied, for example after its last part was
    // deleted. Taking the larger value keeps the copy's counter from falling behind it.
    dst->turnParts.maxId = std::max(dst->turnParts.maxId, src->turnParts.maxId);
}

// Deep-copies a course part with the same ids and makes owner its course. The turns come from
// copyTurn, which brings their turn parts along.
void copyCoursePart(CoursePart* dst, const CoursePart* src, Course* owner)
{
    dst->unique_id = src->unique_id;
    dst->id = src->id;
    dst->type = src->type;
    dst->exam_supervisor = src->exam_supervisor;
    dst->possible_tutors = src->possible_tutors;
    dst->prerequisites = src->prerequisites;
    dst->flags = src->flags;
    dst->course = owner;
    NewMap(&dst->turns, std::max(1, src->turns.count()), src->turns.growBy, src->turns.sorted);
    for (int i = 0; i < src->turns.count(); ++i) {
        auto t = std::make_unique<Turn>();
        copyTurn(t.get(), src->turns.at(i));
        // Replaces the source's course part that copyTurn put here, so that deleteTurn on the copy
        // works on the copy's own map.
        t->coursePart = dst;
        AddElement(&dst->turns, src->turns.idAt(i), std::move(t));
    }
    dst->turns.maxId = std::max(dst->turns.maxId, src->turns.maxId);
}

}  // namespace

// ---- construction -----------------------------------------------------------

std::unique_ptr<Course> newCourseData(int id)
{
    auto c = std::make_unique<Course>();
    c->id = id;
    NewIntList(&c->branches, 1, 5);
    NewSortedMap(&c->courseParts, 1, 1);
    return c;
}

Course* addCourse()
{
    Map<Course>* map = &P().courseMap;
    return InsertElement(map, newCourseData(GetNextId(map)));
}

// Both code and name must match for an existing course to be reused; a course with the same code
// but another name leads to a new one.
Course* provideCourseByCode(const std::string& code, const std::string& name)
{
    for (Course* c : P().courseMap)
        if (c->code == code && c->name == name) return c;
    Course* c = addCourse();
    c->code = code;
    c->name = name;
    return c;
}

// An empty code matches by name alone. The first match is reused and gets the branch added to its
// list; otherwise a course is created.
Course* getCourseByName(const std::string& name, int branchId, const std::string& code)
{
    for (Course* c : P().courseMap) {
        if (c->name != name || (!code.empty() && c->code != code)) continue;
        AddToIntListIN(&c->branches, branchId);
        return c;
    }
    Course* c = addCourse();
    c->name = name;
    // The new course takes its own id as its code, so id 42 gives the code "42".
    c->code = std::to_string(c->id);
    AddToIntList(&c->branches, branchId);
    return c;
}

// Passing -1 draws a fresh id, which stays reserved even if the record is never inserted. Any
// other value is used unchecked, so the caller answers for its uniqueness.
std::unique_ptr<CoursePart> newCoursePartData(int id, int type, Course* course)
{
    auto cp = std::make_unique<CoursePart>();
    cp->id = id == -1 ? getNextCoursePartId() : id;
    cp->type = type;
    cp->course = course;
    NewIntList(&cp->possible_tutors, 1, 5);
    NewIntList(&cp->prerequisites, 1, 5);
    NewMap(&cp->turns, 1, 1, false);
    return cp;
}

// Finds the course part of a type or creates it. The id counts only on creation: an existing part
// is returned with the id it already has.
CoursePart* getCoursePartByType(Course* course, int type, int id)
{
    if (!course) return nullptr;
    if (CoursePart* cp = GetElementById(&course->courseParts, type)) return cp;
    auto cp = newCoursePartData(id, type, course);
    CoursePart* raw = cp.get();
    // The map key is the type, not cp->id. Deleting or finding a part in courseParts must
    // therefore pass the type.
    AddElement(&course->courseParts, type, std::move(cp));
    return raw;
}

std::unique_ptr<Turn> newTurnData(int id, CoursePart* coursePart)
{
    auto t = std::make_unique<Turn>();
    t->id = id == -1 ? getNextTurnId() : id;
    t->coursePart = coursePart;
    NewIntList(&t->tutors, 1, 5);
    NewMap(&t->turnParts, 1, 1, false);
    for (auto& a : t->advancedTiming) a = AdvancedTiming{};
    return t;
}

std::unique_ptr<TurnPart> newTurnPartData(int id, Turn* turn)
{
    auto tp = std::make_unique<TurnPart>();
    tp->id = id == -1 ? getNextTurnPartId() : id;
    tp->turn = turn;
    NewIntList(&tp->groups, 1, 5);
    return tp;
}

CoursePart* addCoursePart(Course* course, int type, int id) { return getCoursePartByType(course, type, id); }

// The turn is linked to its part and handed to the part's map, which then owns it; the returned
// pointer is only borrowed. A null part gives null, and no id is used up.
Turn* addTurn(CoursePart* coursePart, int id)
{
    if (!coursePart) return nullptr;
    return InsertElement(&coursePart->turns, newTurnData(id, coursePart));
}

TurnPart* addTurnPart(Turn* turn, int id)
{
    if (!turn) return nullptr;
    return InsertElement(&turn->turnParts, newTurnPartData(id, turn));
}

// One more than the highest order in use, so gaps are not filled: orders 1, 2 and 5 give 6, and a
// project without courses gives 1.
int getNextCourseOrder()
{
    int m = 0;
    for (Course* c : P().courseMap) m = std::max(m, c->order);
    return m + 1;
}

int getNextCourseId() { return GetNextId(&P().courseMap); }
int getNextCoursePartId() { return issue(largestCoursePartId(), P().coursePartIdsIssued); }
int getNextTurnId() { return issue(largestTurnId(), P().turnIdsIssued); }
int getNextTurnPartId() { return issue(largestTurnPartId(), P().turnPartIdsIssued); }

// ---- copies -----------------------------------------------------------------

void copyCourse(Course* dst, const Course* src)
{
    // The self-copy check matters, because re-initialising dst's parts below would free the very
    // parts about to be read.
    if (!dst || !src || dst == src) return;
    dst->unique_id = src->unique_id;
    dst->id = src->id;
    dst->name = src->name;
    dst->translation = src->translation;
    dst->code = src->code;
    dst->type = src->type;
    dst->term = src->term;
    dst->order = src->order;
    dst->merge_id = src->merge_id;
    dst->exam_supervisor = src->exam_supervisor;
    dst->points = src->points;
    dst->branches = src->branches;
    dst->old_id = src->old_id;
    dst->pushnote = src->pushnote;
    dst->filter_aid = src->filter_aid;
    dst->flags = src->flags;
    // The old parts are freed by re-initialising the Map.
    NewSortedMap(&dst->courseParts, std::max(1, src->courseParts.count()), src->courseParts.growBy);
    for (int i = 0; i < src->courseParts.count(); ++i) {
        auto cp = std::make_unique<CoursePart>();
        // Passing dst as owner makes the copied parts point to the new course rather than to the
        // source.
        copyCoursePart(cp.get(), src->courseParts.at(i), dst);
        AddElement(&dst->courseParts, src->courseParts.idAt(i), std::move(cp));
    }
}

// A full copy that keeps the ids of the turn and its turn parts. The result still names the
// source's course part as its owner until the caller changes that.
void copyTurn(Turn* dst, const Turn* src)
{
    if (!dst || !src || dst == src) return;
    dst->unique_id = src->unique_id;
    dst->id = src->id;
    copyTurnFields(dst, src);
    dst->merge_id = src->merge_id;
    dst->old_id = src->old_id;
    dst->tutors = src->tutors;
    dst->durations = src->durations;
    copyTurnParts(dst, src);
}

void copyTurnPart(TurnPart* dst, const TurnPart* src)
{
    if (!dst || !src || dst == src) return;
    dst->unique_id = src->unique_id;
    dst->id = src->id;
    copyTurnPartFields(dst, src);
}

// Takes over timing, room and the other shared fields under the given id, but ends with no tutors
// and no turn parts. The unique_id, merge_id, old_id and durations that dst had before stay as
// they were.
void copyTurnKeepId(Turn* dst, const Turn* src, int id)
{
    if (!dst || !src || dst == src) return;
    dst->id = id;
    copyTurnFields(dst, src);
    ClearIntList(&dst->tutors);
    ClearMap(&dst->turnParts);
}

// Makes dst a new turn holding just one of src's turn parts, with fresh ids for both. A tutorId
// other than -1 becomes the sole tutor; -1 keeps the source's tutors.
void copyTurnNewId(Turn* dst, const Turn* src, int turnPartId, int tutorId)
{
    if (!dst || !src || dst == src) return;
    // The part is looked up before anything is written, so an unknown turnPartId leaves dst
    // unchanged and reserves no id.
    const TurnPart* part = GetElementById(&src->turnParts, turnPartId);
    if (!part) return;
    dst->unique_id.clear();
    dst->id = getNextTurnId();
    copyTurnFields(dst, src);
    dst->merge_id = src->merge_id;
    dst->old_id = src->old_id;
    dst->durations = src->durations;
    if (tutorId != -1) {
        ClearIntList(&dst->tutors);
        AddToIntList(&dst->tutors, tutorId);
    } else {
        dst->tutors = src->tutors;
    }
    NewMap(&dst->turnParts, 1, 1, false);
    auto tp = std::make_unique<TurnPart>();
    copyTurnPartNewId(tp.get(), part);
    // copyTurnPartNewId has copied the pointer to the source's turn, so it must be replaced before
    // the part goes into dst.
    tp->turn = dst;
    InsertElement(&dst->turnParts, std::move(tp));
}

void copyTurnPartNewId(TurnPart* dst, const TurnPart* src)
{
    if (!dst || !src || dst == src) return;
    copyTurnPartFields(dst, src);
    // The copy gets a new identity, so it must not share the source's unique_id.
    dst->unique_id.clear();
    dst->id = getNextTurnPartId();
}

// Like copyTurnPartNewId, but the caller supplies the id and no new one is reserved.
void copyTurnPartKeepId(TurnPart* dst, const TurnPart* src, int id)
{
    if (!dst || !src || dst == src) return;
    copyTurnPartFields(dst, src);
    dst->unique_id.clear();
    dst->id = id;
}

// The clone stands outside courseMap and keeps the source's ids throughout. Lookups by id
// therefore go on finding the original, and the caller owns the clone.
std::unique_ptr<Course> cloneCourse(const Course* src)
{
    if (!src) return nullptr;
    auto c = newCourseData(src->id);
    copyCourse(c.get(), src);
    return c;
}

std::unique_ptr<Turn> cloneTurn(const Turn* src)
{
    if (!src) return nullptr;
    auto t = std::make_unique<Turn>();
    copyTurn(t.get(), src);
    return t;
}

// ---- lookups ----------------------------------------------------------------

Course* getCourseById(int id) { return GetElementById(&P().courseMap, id); }

// Returns the first match in map order; nothing here keeps codes unique.
Course* getCourseByCode(const std::string& code)
{
    for (Course* c : P().courseMap)
        if (c->code == code) return c;
    return nullptr;
}

// Needs a scan, because courseParts is keyed by type and cannot be searched by part id.
CoursePart* getCoursePartById(int id)
{
    for (Course* c : P().courseMap)
        for (CoursePart* cp : c->courseParts)
            if (cp->id == id) return cp;
    return nullptr;
}

Turn* getTurnById(const Map<Turn>* map, int id) { return GetElementById(map, id); }

namespace {
// Accepts a null course, which lets indexedLookup pass on the result of getCourseById even when
// the indexed course has been deleted.
Turn* turnInCourse(const Course* c, int id)
{
    if (!c) return nullptr;
    for (CoursePart* cp : c->courseParts)
        if (Turn* t = GetElementById(&cp->turns, id)) return t;
    return nullptr;
}

// Fills both indexes in one walk, so a miss in either refreshes the other too. Should an id occur
// twice, emplace keeps the first course met.
void rebuildTreeIndex(Project& p)
{
    p.turnCourseIndex.clear();
    p.turnPartCourseIndex.clear();
    for (Course* c : p.courseMap)
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns) {
                p.turnCourseIndex.emplace(t->id, c->id);
                for (TurnPart* tp : t->turnParts) p.turnPartCourseIndex.emplace(tp->id, c->id);
            }
}

// Looks `id` up in the course the index names; on a miss the index is
// rebuilt once. `find` searches one course.
template <class T, class Find>
T* indexedLookup(std::unordered_map<int, int>& index, int id, Find find)
{
    // The index is only a hint: a hit counts once the record is really found in the named course.
    // The reference must be one of the two maps that rebuildTreeIndex fills, or the second search
    // would not see the new entries.
    auto it = index.find(id);
    if (it != index.end())
        if (T* r = find(getCourseById(it->second), id)) return r;
    // Reached for an unknown id and for an entry whose course or record has gone or moved. Looking
    // up an id that does not exist costs a full walk of the tree each time.
    rebuildTreeIndex(P());
    // The rebuild cleared the map and with it the old iterator, so the id must be searched again.
    it = index.find(id);
    return it == index.end() ? nullptr : find(getCourseById(it->second), id);
}
}  // namespace

Turn* getTurnById(int id)
{
    Project& p = P();
    return indexedLookup<Turn>(p.turnCourseIndex, id, turnInCourse);
}

TurnPart* getTurnPartById(int id)
{
    Project& p = P();
    return indexedLookup<TurnPart>(p.turnPartCourseIndex, id, GetTurnPartFromCourseById);
}

TurnPart* GetTurnPartFromCourseById(const Course* course, int id)
{
    if (!course) return nullptr;
    for (CoursePart* cp : course->courseParts)
        for (Turn* t : cp->turns)
            if (TurnPart* tp = GetElementById(&t->turnParts, id)) return tp;
    return nullptr;
}

TurnPart* getTurnPartByCourseAndId(int courseId, int turnPartId)
{
    return GetTurnPartFromCourseById(getCourseById(courseId), turnPartId);
}

std::string mapTurnType(int typeId)
{
    const char* name = getPropertyNameById(&P().executionTypeList, typeId);
    return name ? name : "";
}

std::string CourseShortName(const Course* course) { return course ? course->code : std::string(); }

// ---- membership -------------------------------------------------------------

bool isInBranch(const Course* course, int branchId)
{
    return course && IntListContains(&course->branches, branchId);
}

// Besides answering, this removes from the course the ids of branches that no longer exist, which
// is why the course is not const.
bool isInYear(Course* course, int year)
{
    if (!course) return false;
    bool found = false;
    auto& ids = course->branches.data;
    for (size_t i = 0; i < ids.size();) {
        Branch* b = getBranchById(ids[i]);
        if (!b) {
            // After an erase the next id moves into position i, so i stays put; advancing it would
            // skip that id.
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // No early return here, as the rest of the list still has to be checked for deleted
        // branches.
        if (b->year == year) found = true;
        ++i;
    }
    return found;
}

// A year of -1 matches any year of the program. Ids of missing branches are skipped but left in
// the list, unlike in isInYear.
bool isInProgram(const Course* course, int programId, int year)
{
    if (!course) return false;
    for (int id : course->branches) {
        const Branch* b = getBranchById(id);
        if (b && b->program_id == programId && (year == -1 || b->year == year)) return true;
    }
    return false;
}

// The program is found by way of turn part, group and branch, and a break anywhere in that chain
// gives false.
bool isTurnPartInProgram(int turnPartId, int programIndex)
{
    Project& p = P();
    if (programIndex < 0 || programIndex >= static_cast<int>(p.programArray.size())) return false;
    const TurnPart* tp = getTurnPartById(turnPartId);
    if (!tp || tp->groups.count() == 0) return false;
    // Only the first group decides; further groups of the turn part are not looked at.
    const Group* g = GetGroupById(&p.groupMap, tp->groups[0]);
    if (!g) return false;
    const Branch* b = getBranchById(g->branch_id);
    return b && b->program_id == p.programArray[static_cast<size_t>(programIndex)].id;
}

// Only tutors assigned to turns block the deletion. Being a possible tutor or an exam supervisor
// does not, and removeTutorFromCourses clears those references.
bool canDeleteTutor(int tutorId)
{
    bool used = false;
    forEachTurn([&](Turn* t) { used = used || IntListContains(&t->tutors, tutorId); });
    return !used;
}

// ---- texts ------------------------------------------------------------------

int setCourseCode(Course* course, const std::string& code)
{
    if (!course) return -1;
    course->code = code;
    return 0;
}

// Joins the group names with ", " until the next would not fit, then stops without trying later,
// shorter names. Groups missing from the group map are skipped.
std::string TurnComposeGroupString(const Turn* turn, int size)
{
    std::string text;
    if (!turn) return text;
    const Map<Group>* groups = &P().groupMap;
    for (const TurnPart* tp : turn->turnParts)
        for (int id : tp->groups) {
            const Group* g = GetGroupById(groups, id);
            if (!g) continue;
            size_t sep = text.empty() ? 0 : 2;
            // Two characters of size are kept free. With size 10 and the names A1, B2 and C3, the
            // sums are 4 and 8, then 6 + 2 + 2 + 2 = 12, so the result is "A1, B2".
            if (static_cast<int>(text.size() + sep + g->name.size() + 2) > size) return text;
            if (sep) text += ", ";
            text += g->name;
        }
    return text;
}

// ---- deletes ----------------------------------------------------------------

int deleteTurnPart(TurnPart* turnPart)
{
    if (!turnPart || !turnPart->turn) return -1;
    return DeleteElementById(&turnPart->turn->turnParts, turnPart->id) == 0 ? 0 : -1;
}

int deleteTurn(Turn* turn)
{
    if (!turn || !turn->coursePart) return -1;
    return DeleteElementById(&turn->coursePart->turns, turn->id) == 0 ? 0 : -1;
}

int deleteCoursePart(CoursePart* coursePart)
{
    if (!coursePart || !coursePart->course) return -1;
    // The owner is kept in a local variable because the part itself is gone once the delete has
    // run.
    Course* course = coursePart->course;
    // Enrolments are identified by course id and type, so they are dropped while the part still
    // exists to supply both.
    removeCoursePartFromStudents(course->id, coursePart->type);
    return DeleteElementById(&course->courseParts, coursePart->type) == 0 ? 0 : -1;
}

// Empties the texts and the tree below the course but leaves the record, its id and its branches
// in place. Passing false for withStudents leaves the enrolments alone.
void discardCourse(Course* course, bool withStudents)
{
    if (!course) return;
    if (withStudents) removeCourseFromStudents(course->id);
    course->name.clear();
    course->translation.clear();
    course->code.clear();
    course->pushnote.clear();
    ClearMap(&course->courseParts);
}

int deleteCourseById(int id)
{
    Course* c = getCourseById(id);
    if (!c) return -1;
    // Runs with the default withStudents, so enrolments go before the course leaves courseMap.
    discardCourse(c);
    DeleteElementById(&P().courseMap, id);
    return 0;
}

void DiscardTurnData(std::unique_ptr<Turn> turn) { turn.reset(); }

// ---- cascades ---------------------------------------------------------------

void removeRoomFromCourses(int roomId)
{
    // The turns stay and their room_id becomes 0, whereas a removed exam supervisor is marked with
    // -1.
    forEachTurn([&](Turn* t) {
        if (t->room_id == roomId) t->room_id = 0;
    });
}

// Takes a deleted group out of the turn parts and the reservations. A turn part left without
// groups stays in the tree.
void removeGroupFromCourses(int groupId)
{
    Project& p = P();
    for (Course* c : p.courseMap)
        for (CoursePart* cp : c->courseParts)
            for (int ti = cp->turns.count() - 1; ti >= 0; --ti) {
                Turn* t = cp->turns.at(ti);
                for (int pi = t->turnParts.count() - 1; pi >= 0; --pi) {
                    TurnPart* tp = t->turnParts.at(pi);
                    if (!IntListContains(&tp->groups, groupId)) continue;
                    removeAll(tp->groups, groupId);
                    // Lessons are deleted only when the last group has gone: a part with groups 4
                    // and 9 keeps its lessons when 4 is removed and loses them when 9 follows.
                    // Parts that were already empty are skipped above.
                    if (tp->groups.count() == 0)
                        deleteSchedulesByTurnPartId(p.scheduleArray, tp->id, "When removing group from turn part");
                }
            }
    RemoveGroupIdFromReservations(groupId);
}

void removeBranchFromCourses(int branchId)
{
    for (Course* c : P().courseMap) removeAll(c->branches, branchId);
}

// Clears the tutor at course, part and turn level. The turns themselves remain, possibly with no
// tutor.
void removeTutorFromCourses(int tutorId)
{
    for (Course* c : P().courseMap) {
        if (c->exam_supervisor == tutorId) c->exam_supervisor = -1;
        for (CoursePart* cp : c->courseParts) {
            if (cp->exam_supervisor == tutorId) cp->exam_supervisor = -1;
            removeAll(cp->possible_tutors, tutorId);
            for (Turn* t : cp->turns) removeAll(t->tutors, tutorId);
        }
    }
}

// Keeps only groups whose branch is in branchIds; a null list therefore removes them all. Lessons
// of turn parts emptied this way are not touched here, unlike in removeGroupFromCourses.
void retainCourseGroupsFromBranches(Course* course, const IntList* branchIds)
{
    if (!course) {
        qmzLog(LOG_MINOR, "{retainCourseGroupsFromBranches} course is NULL");
        return;
    }
    const Map<Group>* groups = &P().groupMap;
    for (CoursePart* cp : course->courseParts)
        for (Turn* t : cp->turns)
            for (TurnPart* tp : t->turnParts)
                std::erase_if(tp->groups.data, [&](int gid) {
                    const Group* g = GetGroupById(groups, gid);
                    return !g || !branchIds || !IntListContains(branchIds, g->branch_id);
                });
}

// Brings possible_tutors in line with the tutors actually assigned to the part's turns. Names are
// only added, so possible tutors without a turn stay.
void connectCourseTutors(Course* course)
{
    if (!course) return;
    for (CoursePart* cp : course->courseParts)
        for (Turn* t : cp->turns)
            for (int tutor : t->tutors) AddToIntListIN(&cp->possible_tutors, tutor);
}

// ---- merge and old ids --------------------------------------------------------

int getCourseMaxMergeId()
{
    int best = 0;
    for (Course* c : P().courseMap) {
        int cm = 0;
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns) {
                int tm = 0;
                for (TurnPart* tp : t->turnParts) tm = std::max(tm, tp->merge_id);
                t->merge_id = tm;
                cm = std::max(cm, tm);
            }
        c->merge_id = cm;
        best = std::max(best, cm);
    }
    return best;
}

int getCourseIdByOldId(int oldId)
{
    for (Course* c : P().courseMap)
        if (c->old_id == oldId) return c->id;
    qmzLog(LOG_MAJOR, "Course with oldId = %d does not exist!", oldId);
    return -1;
}

// Searches one course only, so an old id need not be unique across courses. A missing course ends
// in the same log message and -1 as a missing turn part.
int getTurnPartIdByCourseAndOldId(int courseId, int oldId)
{
    if (Course* c = getCourseById(courseId))
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns)
                for (TurnPart* tp : t->turnParts)
                    if (tp->old_id == oldId) return tp->id;
    qmzLog(LOG_MAJOR, "TurnPart with oldId = %d does not exist in course with id = %d!", oldId, courseId);
    return -1;
}

// Sets old_id to -1 on courses, turns and turn parts, after which lookups by earlier old ids no
// longer find them.
void resetCourseOldIds()
{
    for (Course* c : P().courseMap) {
        c->old_id = -1;
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns) {
                t->old_id = -1;
                for (TurnPart* tp : t->turnParts) tp->old_id = -1;
            }
    }
}
