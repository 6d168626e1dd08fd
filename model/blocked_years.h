#pragma once
// Editability of records under blocked years of study. A project shared by
// several offices shows the data of the other offices' years read-only. This
// is a convenience of the window layer (the screens ask before every add,
// edit and delete), not a protection: config.ini and the permissions file
// decide the years, and anyone who can edit those files can lift them.
//
// Every Is*/Can* answers 1 (editable) or 0 (read-only), and 1 when no year
// is blocked or the record is null.
#include "model/intlist.h"

struct Branch;
struct Course;
struct Group;
struct Reservation;
struct Schedule;
struct Student;

// The blocked years (1, 2, ...), process-wide; empty: everything editable.
IntList& blockedYears();

// 1 when `year` is blocked.
int IsYearBlocked(int year);

int IsBranchEditable(const Branch* branch);
int CanEditBranch(int branchId);      // an unknown branch is editable
int IsProgramEditable(int programId); // no branch of the programme is blocked
int IsCourseEditable(const Course* course);
int IsGroupEditable(const Group* group);
int CanEditGroup(int groupId);
int IsScheduleEditable(const Schedule* lesson);
int IsRoomEditable(int roomId);       // no lesson in the room is of a blocked course
int IsTutorEditable(int tutorId);     // no lesson of the tutor's turns is of a blocked course
int IsStudentEditable(const Student* student);
int IsReservationEditable(const Reservation* reservation);  // its groups only
