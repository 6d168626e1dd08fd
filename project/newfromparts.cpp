// New project from parts of the open one.
#include "project/newfromparts.h"

#include "model/course.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/reservations.h"
#include "model/services.h"
#include "project/projectio.h"

// Strips the open project in place, part by part, so what is left becomes the new project. Nothing
// is copied, and the old content is gone from memory afterwards.
NewProjectReport NewProjectFromParts(const ComponentChecks& checks)
{
    NewProjectReport rep;
    ComponentChecks keep = checks;
    // Lessons are switched off before the consistency step, so it works on the set that is really
    // kept.
    keep[COMPONENT_LESSONS] = false;
    keep = ConsistentComponents(keep);
    auto kept = [&](int c) { return keep[static_cast<size_t>(c)]; };
    Project& p = P();

    if (!kept(COMPONENT_ROOMS)) {
        clearPropertyList(&p.roomPropertyList);
        p.roomArray.clear();
        // The tutors may stay while the rooms go, so their default room must not point at a
        // removed one.
        for (Tutor& t : p.tutorArray) t.default_room = 0;
    }
    if (!kept(COMPONENT_ROOM_BLOCKS))
        for (Reservation* r : p.reservationMap) ClearIntList(&r->rooms);
    if (!kept(COMPONENT_TUTORS)) {
        p.tutorArray.clear();
        for (Reservation* r : p.reservationMap) r->owner = 0;
    }
    if (!kept(COMPONENT_TUTOR_BLOCKS))
        for (Reservation* r : p.reservationMap) ClearIntList(&r->tutors);
    // Group blocks need the groups themselves, so dropping either one empties the lists.
    if (!kept(COMPONENT_GROUPS) || !kept(COMPONENT_GROUP_BLOCKS))
        for (Reservation* r : p.reservationMap) ClearIntList(&r->groups);
    if (!kept(COMPONENT_GROUPS)) {
        PurgeElementsFromMap(&p.groupMap);
        for (Student& s : p.studentArray) ClearIntList(&s.groups);
    }
    if (!kept(COMPONENT_COURSES)) {
        ClearCourses();  // the students' enrolments go with them
        clearPropertyList(&p.executionTypeList);
    }
    if (!kept(COMPONENT_BRANCHES)) p.branchArray.clear();
    // The first program always stays. The size check also keeps resize from adding one to an empty
    // array.
    if (!kept(COMPONENT_PROGRAMS) && p.programArray.size() > 1) p.programArray.resize(1);
    if (!kept(COMPONENT_STUDENTS)) p.studentArray.clear();
    // Buildings and cities go only when programs, rooms, groups and tutors are all dropped; a
    // single kept part keeps both maps.
    if (!kept(COMPONENT_PROGRAMS) && !kept(COMPONENT_ROOMS) && !kept(COMPONENT_GROUPS) && !kept(COMPONENT_TUTORS)) {
        DeleteBuildingMap(&p.buildingMap);
        DeleteCityMap(&p.cityMap);
    }

    // Has to follow the clearing above, since only then is it settled what each reservation still
    // refers to.
    rep.reservationsDeleted = DeleteUnreferencedReservations();
    // Kept courses may still name groups that were dropped.
    RemoveUnexistingGroups(&p.courseMap, &p.groupMap);
    // Counted before the array is cleared, or the report would show 0.
    rep.lessonsRemoved = static_cast<int>(p.scheduleArray.size());
    p.scheduleArray.clear();
    ClearIntList(&p.holidayDays);
    ClearIntList(&p.holidayMonths);
    // A later synchronisation must not delete the old project's reservations
    // from the shared database.
    p.deletedReservationIds.clear();

    NeedToBeSaved(1);
    RefreshProcessAllocationInfo();
    ClearProjectName();
    qmzLog(LOG_INFO, "New project made from parts of the open one: %d lessons and %d reservations removed",
           rep.lessonsRemoved, rep.reservationsDeleted);
    return rep;
}
