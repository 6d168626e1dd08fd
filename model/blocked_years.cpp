/*
 * Decides which records may be edited while some years are blocked. The block starts at a branch's
 * year and spreads along references: to courses and groups through their branches, to lessons
 * through their course, and to rooms and tutors through their lessons. The public checks return 1
 * for editable and 0 for blocked, and answer 1 at once when no year is blocked, which spares the
 * scans. A null record or an id that leads to no branch blocks nothing.
 */
#include "model/blocked_years.h"

#include "model/project.h"
#include "model/records.h"

namespace {

bool anyBlocked() { return blockedYears().count() > 0; }

const Branch* findBranch(int id)
{
    for (const Branch& b : P().branchArray)
        if (b.id == id) return &b;
    return nullptr;
}

bool branchBlocked(int branchId)
{
    const Branch* b = findBranch(branchId);
    return b && IsYearBlocked(b->year);
}

bool courseBlocked(const Course* course)
{
    // One blocked branch is enough, even if the course's other branches are open.
    if (!course) return false;
    for (int32_t id : course->branches)
        if (branchBlocked(id)) return true;
    return false;
}

bool groupBlocked(int groupId)
{
    const Group* g = GetElementById(&P().groupMap, groupId);
    return g && branchBlocked(g->branch_id);
}

bool lessonBlocked(const Schedule& lesson)
{
    return courseBlocked(GetElementById(&P().courseMap, lesson.course_id));
}

// The turn of a lesson's turn part, looked up in the lesson's course.
const Turn* lessonTurn(const Schedule& lesson)
{
    const Course* course = GetElementById(&P().courseMap, lesson.course_id);
    if (!course) return nullptr;
    for (const CoursePart* part : course->courseParts)
        for (const Turn* turn : part->turns)
            if (GetElementById(&turn->turnParts, lesson.turn_part_id)) return turn;
    return nullptr;
}

}  // namespace

// Returned by reference, so a change made by a caller takes effect in all the checks here at once.
// Being a local static, the list exists from the first call, whatever the order of static
// initialisation.
IntList& blockedYears()
{
    static IntList years;
    return years;
}

int IsYearBlocked(int year) { return IntListContains(&blockedYears(), year) ? 1 : 0; }

int IsBranchEditable(const Branch* branch)
{
    if (!anyBlocked() || !branch) return 1;
    return IsYearBlocked(branch->year) ? 0 : 1;
}

int CanEditBranch(int branchId)
{
    if (!anyBlocked()) return 1;
    return branchBlocked(branchId) ? 0 : 1;
}

// A program without branches stays editable; otherwise one branch in a blocked year locks it.
int IsProgramEditable(int programId)
{
    if (!anyBlocked()) return 1;
    for (const Branch& b : P().branchArray)
        if (b.program_id == programId && IsYearBlocked(b.year)) return 0;
    return 1;
}

int IsCourseEditable(const Course* course)
{
    if (!anyBlocked() || !course) return 1;
    return courseBlocked(course) ? 0 : 1;
}

int IsGroupEditable(const Group* group)
{
    if (!anyBlocked() || !group) return 1;
    return branchBlocked(group->branch_id) ? 0 : 1;
}

int CanEditGroup(int groupId)
{
    if (!anyBlocked()) return 1;
    return groupBlocked(groupId) ? 0 : 1;
}

int IsScheduleEditable(const Schedule* lesson)
{
    if (!anyBlocked() || !lesson) return 1;
    return lessonBlocked(*lesson) ? 0 : 1;
}

// A single lesson of a blocked course locks the room for all its uses; a room without lessons
// stays editable.
int IsRoomEditable(int roomId)
{
    if (!anyBlocked()) return 1;
    for (const Schedule& s : P().scheduleArray)
        if (s.room_id == roomId && lessonBlocked(s)) return 0;
    return 1;
}

int IsTutorEditable(int tutorId)
{
    if (!anyBlocked()) return 1;
    for (const Schedule& s : P().scheduleArray) {
        const Turn* turn = lessonTurn(s);
        // The tutor must belong to the lesson's own turn: teaching another turn of the same
        // blocked course counts only through that turn's lessons.
        if (turn && IntListContains(&turn->tutors, tutorId) && lessonBlocked(s)) return 0;
    }
    return 1;
}

// The student's own year is tested first, then the groups, so a student of an open year is still
// locked by one group of a blocked branch.
int IsStudentEditable(const Student* student)
{
    if (!anyBlocked() || !student) return 1;
    if (IsYearBlocked(student->year)) return 0;
    for (int32_t id : student->groups)
        if (groupBlocked(id)) return 0;
    return 1;
}

int IsReservationEditable(const Reservation* reservation)
{
    if (!anyBlocked() || !reservation) return 1;
    // Only groups carry a block here: a reservation that names just rooms or tutors stays
    // editable.
    for (int32_t id : reservation->groups)
        if (groupBlocked(id)) return 0;
    return 1;
}
