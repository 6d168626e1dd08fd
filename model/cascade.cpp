#include "model/cascade.h"

#include <algorithm>

#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/reservations.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/tutor.h"

namespace {

void deleteLessonsOfTurn(const Turn* t, const char* reason)
{
    for (const TurnPart* tp : t->turnParts) deleteSchedulesByTurnPartId(P().scheduleArray, tp->id, reason);
}

void deleteLessonsOfCoursePart(const CoursePart* cp, const char* reason)
{
    for (const Turn* t : cp->turns) deleteLessonsOfTurn(t, reason);
}

// Deletes a course with its lessons and enrolments.
void deleteCourseWithLessons(int courseId, const char* reason)
{
    deleteSchedulesByCourseId(P().scheduleArray, courseId, reason);
    deleteCourseById(courseId);
}

}  // namespace

int CascadeDeleteRoom(int roomId)
{
    Project& p = P();
    if (deleteRoom(p.roomArray, roomId) != 0) return -1;
    removeRoomFromCourses(roomId);
    RemoveDefaultRoom(roomId);
    RemoveRoomIdFromReservations(roomId);
    return 0;
}

int CascadeDeleteTutor(int tutorId)
{
    if (deleteTutor(tutorId) != 0) return -1;
    removeTutorFromCourses(tutorId);
    bool ownerCleared = false;
    for (Reservation* r : P().reservationMap)
        if (r->owner == tutorId) {
            r->owner = 0;
            ownerCleared = true;
        }
    // A reservation that lost its owner and names nothing else goes too.
    if (RemoveTutorIdFromReservations(tutorId) == 0 && ownerCleared) DeleteUnreferencedReservations();
    return 0;
}

int CascadeDeleteGroup(int groupId)
{
    Project& p = P();
    if (!MapContainsId(&p.groupMap, groupId)) return -1;
    removeGroupFromCourses(groupId);  // lessons of emptied turn parts, reservations
    removeGroupFromStudents(groupId);
    // Subgroups of the deleted group become roots.
    for (Group* g : p.groupMap)
        if (g->parent_id == groupId && g->id != groupId) g->parent_id = 0;
    DeleteGroup(groupId);
    return 0;
}

int CascadeDeleteBranch2(int branchId)
{
    Project& p = P();
    if (getBranchIndexById(p.branchArray, branchId) < 0) return -1;
    std::vector<int> doomed;
    for (Course* c : p.courseMap) {
        if (!IntListContains(&c->branches, branchId)) continue;
        std::erase(c->branches.data, branchId);
        if (c->branches.count() == 0) doomed.push_back(c->id);
    }
    for (int id : doomed) deleteCourseWithLessons(id, "When deleting program's branches");
    std::vector<int> groups;
    for (const Group* g : p.groupMap)
        if (g->branch_id == branchId) groups.push_back(g->id);
    for (int id : groups) CascadeDeleteGroup(id);
    DeleteBranch(p.branchArray, branchId);
    return 0;
}

int CascadeDeleteBranch(int branchId) { return CascadeDeleteBranch2(branchId); }

int CascadeDeleteProgram(int programId)
{
    Project& p = P();
    if (!getProgramById(p.programArray, programId)) return -1;
    std::vector<int> branches;
    for (const Branch& b : p.branchArray)
        if (b.program_id == programId) branches.push_back(b.id);
    for (int id : branches) CascadeDeleteBranch2(id);
    DeleteProgram(p.programArray, programId);
    return 0;
}

int CascadeDeleteCourse(int courseId)
{
    if (!getCourseById(courseId)) return -1;
    deleteCourseWithLessons(courseId, "When deleting course");
    return 0;
}

int CascadeDeleteCoursePart(int coursePartId)
{
    CoursePart* cp = getCoursePartById(coursePartId);
    if (!cp) return -1;
    deleteLessonsOfCoursePart(cp, "When deleting course part");
    return deleteCoursePart(cp);
}

int CascadeDeleteTurn(int turnId)
{
    Turn* t = getTurnById(turnId);
    if (!t) return -1;
    deleteLessonsOfTurn(t, "When deleting turn");
    return deleteTurn(t);
}

int CascadeDeleteTurnPart(int turnPartId)
{
    TurnPart* tp = getTurnPartById(turnPartId);
    if (!tp) return -1;
    deleteSchedulesByTurnPartId(P().scheduleArray, turnPartId, "When deleting turn part");
    return deleteTurnPart(tp);
}

int CascadeDeleteReservation(int reservationId)
{
    Project& p = P();
    if (DeleteElementById(&p.reservationMap, reservationId) != 0) return -1;
    p.deletedReservationIds.push_back(reservationId);
    return 0;
}

int CascadeDeleteStudent(int studentId) { return deleteStudent(P().studentArray, studentId); }

int CascadeDeleteBuilding(int buildingId)
{
    Project& p = P();
    Building* b = GetBuildingById(&p.buildingMap, buildingId);
    if (!b) return -1;
    DeleteBuilding(&p.buildingMap, b);
    for (Room& r : p.roomArray)
        if (r.building_id == buildingId) r.building_id = 0;
    return 0;
}

int CascadeDeleteCity(int cityId)
{
    Project& p = P();
    City* c = GetCityById(&p.cityMap, cityId);
    if (!c) return -1;
    std::vector<int> buildings;
    for (const Building* b : p.buildingMap)
        if (b->city_id == cityId) buildings.push_back(b->id);
    for (int id : buildings) CascadeDeleteBuilding(id);
    DeleteCity(&p.cityMap, &p.buildingMap, c);
    for (Room& r : p.roomArray)
        if (r.city_id == cityId) r.city_id = 0;
    for (Tutor& t : p.tutorArray)
        if (t.city_id == cityId) t.city_id = 0;
    for (Group* g : p.groupMap)
        if (g->city_id == cityId) g->city_id = 0;
    for (Program& pr : p.programArray)
        if (pr.city_id == cityId) pr.city_id = -1;
    return 0;
}

int CascadeDeleteRoomProperty(int propertyId)
{
    Project& p = P();
    if (deletePropertyById(&p.roomPropertyList, propertyId) != 0) return -1;
    for (Room& r : p.roomArray) std::erase(r.room_properties.data, propertyId);
    for (Course* c : p.courseMap)
        for (CoursePart* cp : c->courseParts) std::erase(cp->prerequisites.data, propertyId);
    return 0;
}

int CascadeDeleteExecutionType(int typeId)
{
    Project& p = P();
    if (getPropertyIndexById(&p.executionTypeList, typeId) < 0) return -1;
    for (Course* c : p.courseMap)
        if (CoursePart* cp = GetElementById(&c->courseParts, typeId)) {
            deleteLessonsOfCoursePart(cp, "When deleting exec types");
            deleteCoursePart(cp);
        }
    deletePropertyById(&p.executionTypeList, typeId);
    return 0;
}
