/*
 * Applies edited programmes, branches, groups and students to the project that P() returns. Where
 * a store has a limit, the row count is checked before anything changes, so a refusal leaves the
 * project as it was. After a store is replaced or trimmed, records that refer to vanished ids are
 * cleaned up, mostly through the cascade functions, with the ids gathered first and the deletions
 * run afterwards. Student enrolments are pairs spread over two parallel lists, which the pair
 * functions keep in step.
 */
#include "model/studystructure.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "model/cascade.h"
#include "model/course.h"
#include "model/group.h"
#include "model/intlist.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/reservations.h"
#include "model/settings.h"
#include "model/tutor.h"

namespace {

StudyResult refused(std::string reason)
{
    // The reason goes in as an argument, not as the format, so a '%' in it is printed as it
    // stands.
    qmzLog(LOG_WARNING, "%s", reason.c_str());
    return {-1, std::move(reason)};
}

// The default programme at entry 0 (as a project file makes it).
void ensureDefaultProgram(ProgramArray& programs)
{
    // ApplyProgramRows relies on entry 0 being there: it calls front() and starts its search for
    // deleted programmes at index 1.
    if (!programs.empty()) return;
    Program def;
    def.id = 0;
    def.name = XMH_NO_PROGRAMS;
    def.years = 4;
    def.color = -1;
    programs.push_back(std::move(def));
}

}  // namespace

// ---------------------------------------------------------------- programmes

StudyResult ApplyProgramRows(const std::vector<ProgramRow>& rows)
{
    Project& p = P();
    // One place is set aside for entry 0, so the rows may fill at most MAX_PROGRAMS - 1.
    if (rows.size() > static_cast<size_t>(MAX_PROGRAMS - 1))
        return refused("The programs are not stored: " + std::to_string(rows.size()) + " programs, at most " +
                       std::to_string(MAX_PROGRAMS - 1) + " can be kept");
    ensureDefaultProgram(p.programArray);
    std::set<int> kept;
    for (const ProgramRow& r : rows) kept.insert(r.id);
    // The ids are collected before the cascade runs, so the array is not being walked while
    // programmes are deleted from it.
    std::vector<int> gone;
    for (size_t i = 1; i < p.programArray.size(); ++i)
        if (!kept.count(p.programArray[i].id)) gone.push_back(p.programArray[i].id);
    for (int id : gone) CascadeDeleteProgram(id);

    // The new list is built beside the store because the old records are still read for the fields
    // a row does not carry.
    std::vector<Program> next;
    next.push_back(p.programArray.front());
    for (const ProgramRow& r : rows) {
        Program g;
        // A row that carries the id of entry 0 does not inherit from the default programme; it
        // starts from initProgram like a new one.
        if (const Program* old = getProgramById(p.programArray, r.id); old && old != &p.programArray.front())
            g = *old;
        else
            initProgram(&g);
        g.id = r.id;
        g.name = CutText(r.name, PROGRAM_NAME_LEN);
        g.points = r.points;
        g.translation = CutText(r.translation, PROGRAM_NAME_LEN);
        // Years are forced into 1..MAX_PROGRAM_YEARS, so a row with 0 years is stored with 1. The
        // branch check below uses this stored value.
        g.years = std::clamp(r.years, 1, MAX_PROGRAM_YEARS);
        g.code = CutText(r.code, PROGRAM_CODE_LEN);
        g.city_id = r.cityId;
        g.color = r.color;
        next.push_back(std::move(g));
    }
    p.programArray.clear();  // keeps the store's capacity
    for (Program& g : next) p.programArray.push_back(std::move(g));

    // With a programme cut to 3 years, its branches of year 4 and up go. Branches of programmes
    // that no row names are passed over here.
    std::vector<int> beyond;
    for (const Branch& b : p.branchArray) {
        if (!kept.count(b.program_id)) continue;
        const Program* g = getProgramById(p.programArray, b.program_id);
        if (g && b.year > g->years) beyond.push_back(b.id);
    }
    for (int id : beyond) CascadeDeleteBranch(id);
    return {};
}

// ---------------------------------------------------------------- branches

StudyResult ApplyBranches(const std::vector<Branch>& branches)
{
    Project& p = P();
    if (branches.size() > static_cast<size_t>(MAX_BRANCHES))
        return refused("The branches are not stored: " + std::to_string(branches.size()) + " branches, at most " +
                       std::to_string(MAX_BRANCHES) + " can be kept");
    p.branchArray.clear();
    for (const Branch& b : branches) p.branchArray.push_back(b);
    std::set<int> present;
    for (const Branch& b : p.branchArray) present.insert(b.id);

    // Courses lose the branches that are gone; those left without any go.
    std::vector<int> emptied, lost;
    for (Course* c : p.courseMap) {
        // Only a change in the count matters: a course that had no branches before is left alone.
        // If branch 5 is gone, a course with {3, 5} goes to `lost` and one with {5} to `emptied`.
        const int before = c->branches.count();
        std::erase_if(c->branches.data, [&](int id) { return !present.count(id); });
        if (c->branches.count() == before) continue;
        (c->branches.count() == 0 ? emptied : lost).push_back(c->id);
    }
    // Deleting waits until the walk over courseMap is finished, since it takes courses out of that
    // map.
    for (int id : emptied) CascadeDeleteCourse(id);
    // Groups of the branches that are gone, with every reference to them
    // (lessons of turn parts left without groups go too).
    std::vector<int> orphans;
    for (const Group* g : p.groupMap)
        if (!present.count(g->branch_id)) orphans.push_back(g->id);
    for (int id : orphans) CascadeDeleteGroup(id);
    // Recomputed once the orphans are gone, because a remaining group may have lost its children.
    SetGroupChildrenFlags(&p.groupMap);
    // A course that lost a branch keeps only groups of the branches it has.
    for (int id : lost)
        if (Course* c = getCourseById(id)) retainCourseGroupsFromBranches(c, &c->branches);

    // Runs last, so the students are spread only over groups that are still there.
    if (settings().advancedFlags & ADV_AUTO_ADJUST_GROUP_SIZES)
        for (const Branch& b : p.branchArray) AdjustGroupSizes(&p.groupMap, b);
    return {};
}

// ---------------------------------------------------------------- groups

void AdjustGroupSizes(Map<Group>* groups, const Branch& branch)
{
    if (!groups) return;
    // Only top-level groups of this branch take part; a negative size counts as 0 in the total.
    std::vector<Group*> tops;
    long long total = 0;
    for (Group* g : *groups)
        if (g->branch_id == branch.id && g->parent_id == 0) {
            tops.push_back(g);
            total += std::max(g->size, 0);
        }
    // Without a positive total there is no proportion to follow, and the division below would be
    // by zero.
    if (tops.empty() || total <= 0) return;
    const long long students = std::max(branch.students, 0);
    long long given = 0;
    std::vector<long long> sizes(tops.size(), 0);
    // The last group is left out and gets the remainder, so rounding errors collect there: 10
    // students over sizes 1, 1, 1 give 3, 3 and then 4.
    for (size_t i = 0; i + 1 < tops.size(); ++i) {
        sizes[i] = static_cast<long long>(
            std::floor(static_cast<double>(students) * std::max(tops[i]->size, 0) / static_cast<double>(total) + 0.5));
        given += sizes[i];
    }
    // Rounding up can hand out too many. 2 students over four groups of size 1 give 1, 1, 1 and a
    // rest of -1; the last group gets 0 and one student comes off the others, ending at 1, 1, 0,
    // 0.
    long long rest = students - given;
    sizes.back() = std::max(rest, 0LL);
    // What the last group would lack comes off the others, the largest first.
    for (long long lack = rest < 0 ? -rest : 0; lack > 0; --lack) {
        // The last group is not searched, as it is already 0 whenever something is lacking. Among
        // equal sizes the later group gives first.
        size_t largest = 0;
        for (size_t i = 1; i + 1 < sizes.size(); ++i)
            if (sizes[i] >= sizes[largest]) largest = i;
        if (sizes[largest] <= 0) break;
        --sizes[largest];
    }
    for (size_t i = 0; i < tops.size(); ++i) tops[i]->size = static_cast<int>(sizes[i]);
}

StudyResult ApplyGroupChanges(const Map<Group>& groups, const std::vector<int>& deletedIds,
                              const std::vector<Student>& students, const Map<Reservation>* blocks,
                              const std::vector<int>& deletedBlocks)
{
    Project& p = P();
    // The new map goes in first because the loop over `deletedIds` checks against it whether a
    // group is still there.
    CopyGroupMap(&p.groupMap, &groups);
    // A null `blocks` leaves the reservations and their deleted list untouched.
    if (blocks) {
        // Must run before the map is discarded: only ids found in the old reservation map are
        // recorded, and each is entered just once.
        for (int id : deletedBlocks)
            if (GetReservationById(&p.reservationMap, id) &&
                std::find(p.deletedReservationIds.begin(), p.deletedReservationIds.end(), id) ==
                    p.deletedReservationIds.end())
                p.deletedReservationIds.push_back(id);
        DiscardReservationMapElements(&p.reservationMap);
        CopyReservationMapElements(&p.reservationMap, blocks);
    }
    // Only the group list is taken over; other fields of the stored student stay, and an unknown
    // id is skipped.
    for (const Student& s : students)
        if (Student* stored = findRecordById(p.studentArray, s.id)) stored->groups = s.groups;
    // Comes after the students' lists are copied, so a deleted group still named in an incoming
    // list is removed as well.
    for (int id : deletedIds) {
        if (MapContainsId(&p.groupMap, id)) continue;  // given back on the screen
        removeGroupFromCourses(id);
        removeGroupFromStudents(id);
    }
    SetGroupChildrenFlags(&p.groupMap);
    return {};
}

// ---------------------------------------------------------------- students

int studentCPairExists(const Student* s, int courseId, int type)
{
    if (!s) return -1;
    // A pair is the same index in both lists; the shorter list sets the bound should their lengths
    // differ.
    const int n = std::min(s->courses.count(), s->courseTypes.count());
    for (int i = 0; i < n; ++i)
        if (s->courses[i] == courseId && s->courseTypes[i] == type) return i;
    return -1;
}

bool addStudentCPair(Student* s, int courseId, int type)
{
    if (!s || studentCPairExists(s, courseId, type) >= 0) return false;
    // Course and type must be added together, or later pairs would no longer line up.
    AddToIntList(&s->courses, courseId);
    AddToIntList(&s->courseTypes, type);
    return true;
}

namespace {

void removeStudentCPair(Student* s, int courseId, int type)
{
    // The index is looked up once, before either deletion, and serves both lists.
    const int i = studentCPairExists(s, courseId, type);
    if (i < 0) return;
    DeleteIntByIndex(&s->courses, i);
    DeleteIntByIndex(&s->courseTypes, i);
}

bool partHoldsAny(const CoursePart* cp, const IntList& groups)
{
    for (const Turn* t : cp->turns)
        for (const TurnPart* tp : t->turnParts)
            if (IntListContainsAny(&tp->groups, &groups)) return true;
    return false;
}

}  // namespace

void addDefaultCourses(Student* s)
{
    if (!s || s->year <= 0 || s->groups.count() == 0) return;
    const Branch* branch = getBranchByCodeAndYear(P().branchArray, s->branch_code, s->year);
    // A student without a branch code is left alone even if the lookup finds a branch.
    if (!branch || s->branch_code.empty()) return;
    for (const Course* c : P().courseMap) {
        if (!IntListContains(&c->branches, branch->id)) continue;
        bool any = false;
        // One matching group in one course part is enough for the whole-course pair.
        for (const CoursePart* cp : c->courseParts) any = any || partHoldsAny(cp, s->groups);
        if (!any) {
            removeStudentCPair(s, c->id, -1);
            continue;
        }
        addStudentCPair(s, c->id, -1);
        // If a group of the student is in the part of type 2 but none is in the part of type 5,
        // the student ends with (course, -1) and (course, 2), and (course, 5) is removed.
        for (const CoursePart* cp : c->courseParts) {
            if (partHoldsAny(cp, s->groups)) addStudentCPair(s, c->id, cp->type);
            else removeStudentCPair(s, c->id, cp->type);
        }
    }
}

StudyResult ReplaceStudents(const std::vector<Student>& students)
{
    // Checked before the store is cleared; exactly MAX_STUDENTS is still accepted. The records are
    // stored as given, without deriving enrolments from their groups.
    if (students.size() > static_cast<size_t>(MAX_STUDENTS))
        return refused("The students are not stored: " + std::to_string(students.size()) + " students, at most " +
                       std::to_string(MAX_STUDENTS) + " can be kept");
    Project& p = P();
    p.studentArray.clear();
    for (const Student& s : students) p.studentArray.push_back(s);
    return {};
}
