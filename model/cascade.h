#pragma once
// One delete entry point per record kind. Each removes the record and purges
// every reference to its id from every other record of the current project
// (lessons are deleted with the log line and the given reason), so an id
// that comes back through "largest + 1" inherits nothing. Editors, loaders
// and imports delete through these. 0 on success, -1 when the record is absent.

int CascadeDeleteRoom(int roomId);
int CascadeDeleteTutor(int tutorId);
int CascadeDeleteGroup(int groupId);
// Courses left without a branch are deleted with their lessons.
int CascadeDeleteBranch(int branchId);
int CascadeDeleteBranch2(int branchId);
int CascadeDeleteProgram(int programId);
int CascadeDeleteCourse(int courseId);
int CascadeDeleteCoursePart(int coursePartId);
int CascadeDeleteTurn(int turnId);
int CascadeDeleteTurnPart(int turnPartId);
int CascadeDeleteReservation(int reservationId);
int CascadeDeleteStudent(int studentId);
int CascadeDeleteCity(int cityId);
int CascadeDeleteBuilding(int buildingId);
int CascadeDeleteRoomProperty(int propertyId);
int CascadeDeleteExecutionType(int typeId);
