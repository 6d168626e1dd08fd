#pragma once
// Who and what is free when: holidays, the semester of a week, and the
// reservations and lessons that occupy rooms, tutors and groups. Queries
// only; nothing here changes the model.
#include "model/calendar.h"
#include "model/intlist.h"

// True when the date is in the holiday lists.
bool IsHoliday(int day, int month);
// The weeks of the semester that holds `week`: the summer semester's when
// the week lies after the winter semester's end and not after the summer
// semester's end, else the winter semester's. Either output may be null.
void GetSemesterWeeks(const Semester& winter, const Semester& summer, int week, int* from, int* to);

// True when a reservation of a type other than 5 covers the week, one of the
// days and one of the slots and names the tutor.
bool IsTutorBlocked(int tutorId, int week, int fromDay, int toDay, int fromSlot, int toSlot);
// False when a lesson on that day, overlapping in weeks and slots, has a
// turn whose tutors include one of `tutors`.
bool AreTutorsFree(const IntList& tutors, int fromWeek, int toWeek, int day, int start, int duration);

// A reservation over the weeks, holding the day, overlapping the slots
// (firstSlot..lastSlot) and naming the room, tutor (any type but 5) or group.
bool IsRoomBlocked(int roomId, int day, int fromWeek, int toWeek, int firstSlot, int lastSlot);
bool IsTutorBlockedInWeeks(int tutorId, int day, int fromWeek, int toWeek, int firstSlot, int lastSlot);
bool IsGroupBlocked(int groupId, int day, int fromWeek, int toWeek, int firstSlot, int lastSlot);
