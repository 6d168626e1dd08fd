#pragma once
// Hour accounting: a duration text counts 2 units an hour; a lesson supplies
// slots (normally one unit each, or through the hour mappings for turns
// without pauses). Keeps the placed-units counters of the turn parts.
#include <string>

#include "model/records.h"

int DefaultFromSchedule(int slots);
int DefaultToSchedule(int units);
// Units supplied by a lesson of `slots` slots of this turn part.
int HrsFromSchedule(int slots, const TurnPart* turnPart);
// Slots of a lesson that supplies `units`.
int HrsToSchedule(int units, int noPauses);

// Counters.
void IncreaseTurnAllocatedHrs(const Schedule* lesson, TurnPart* turnPart);
void DeleteCourseAllocationInfo(Course* course);
void DeleteProcessAllocationInfo();
void RefeshCourseAllocationInfo(Course* course);
void RefreshProcessAllocationInfo();

// Questions.
int getTurnPartExpectedHours(const TurnPart* turnPart);  // units
bool isTurnPartAllocated(const TurnPart* turnPart);
int getAllocatedTurnParts(const Turn* turn);
bool isCoursePartAllocated(const CoursePart* coursePart);
bool isCourseAllocated(const Course* course);
int getTurnAllocatedHours(const Turn* turn);             // units
int getTurnSupposedHours(const Turn* turn);              // units
// Slots of the turn part's lessons whose weeks hold `week`.
int GetTurnPartAllocatedHours(const TurnPart* turnPart, int week);
// Units still missing in `week`.
int GetLeftHrs(const TurnPart* turnPart, int week);
int FindFirstUnderallocatedWeek(const TurnPart* turnPart, int* week);
int GetNextLeftHrsAndPeriod(const TurnPart* turnPart, int* fromWeek, int* toWeek);
// The lesson to propose next: its slots, and its weeks in the out-arguments.
int GetNextDurationAndPeriod(const TurnPart* turnPart, int* fromWeek, int* toWeek);

// "<start of the first slot>-<end of the last slot>" of a lesson.
std::string GetHrsString(const Schedule* lesson);
