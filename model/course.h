#pragma once
// Course tree: Course -> CoursePart (one per execution type) -> Turn ->
// TurnPart. Course ids come from courseMap's counter; course-part, turn and
// turn-part ids are unique over all courses.
#include <memory>
#include <string>

#include "model/records.h"

// Construction. new* records are not inserted anywhere.
std::unique_ptr<Course> newCourseData(int id);
Course* addCourse();  // id from GetNextId(courseMap), inserted
Course* provideCourseByCode(const std::string& code, const std::string& name);
Course* getCourseByName(const std::string& name, int branchId, const std::string& code);
std::unique_ptr<CoursePart> newCoursePartData(int id, int type, Course* course);  // id -1: next id
CoursePart* getCoursePartByType(Course* course, int type, int id);
std::unique_ptr<Turn> newTurnData(int id, CoursePart* coursePart);
std::unique_ptr<TurnPart> newTurnPartData(int id, Turn* turn);
// Convenience: create and insert under the owner (id -1: next id).
CoursePart* addCoursePart(Course* course, int type, int id = -1);
Turn* addTurn(CoursePart* coursePart, int id = -1);
TurnPart* addTurnPart(Turn* turn, int id = -1);

int getNextCourseOrder();
int getNextCourseId();
int getNextCoursePartId();
int getNextTurnId();
int getNextTurnPartId();

// Copies. Children are deep-copied and re-parented to the copy.
void copyCourse(Course* dst, const Course* src);
void copyTurn(Turn* dst, const Turn* src);
void copyTurnPart(TurnPart* dst, const TurnPart* src);
void copyTurnKeepId(Turn* dst, const Turn* src, int id);
void copyTurnNewId(Turn* dst, const Turn* src, int turnPartId, int tutorId);
void copyTurnPartNewId(TurnPart* dst, const TurnPart* src);
void copyTurnPartKeepId(TurnPart* dst, const TurnPart* src, int id);
std::unique_ptr<Course> cloneCourse(const Course* src);
std::unique_ptr<Turn> cloneTurn(const Turn* src);

// Lookups (null when absent).
Course* getCourseById(int id);
Course* getCourseByCode(const std::string& code);
CoursePart* getCoursePartById(int id);
Turn* getTurnById(const Map<Turn>* map, int id);
Turn* getTurnById(int id);  // over all courses
TurnPart* getTurnPartById(int id);
TurnPart* GetTurnPartFromCourseById(const Course* course, int id);
TurnPart* getTurnPartByCourseAndId(int courseId, int turnPartId);
std::string mapTurnType(int typeId);
// Short name of a course in printed lines: its code (empty when none).
std::string CourseShortName(const Course* course);

// Membership.
bool isInBranch(const Course* course, int branchId);
bool isInYear(Course* course, int year);  // drops ids of deleted branches
bool isInProgram(const Course* course, int programId, int year);
bool isTurnPartInProgram(int turnPartId, int programIndex);  // slot of programArray
bool canDeleteTutor(int tutorId);

// Texts.
int setCourseCode(Course* course, const std::string& code);
std::string TurnComposeGroupString(const Turn* turn, int size);

// Deletes. Courses, parts and turns go with their children and lessons are
// left to the caller unless stated.
int deleteTurnPart(TurnPart* turnPart);
int deleteTurn(Turn* turn);
int deleteCoursePart(CoursePart* coursePart);  // also drops students' enrolments
void discardCourse(Course* course, bool withStudents = true);
int deleteCourseById(int id);
void DiscardTurnData(std::unique_ptr<Turn> turn);

// Cascades of other deletions.
void removeRoomFromCourses(int roomId);
void removeGroupFromCourses(int groupId);
void removeBranchFromCourses(int branchId);
void removeTutorFromCourses(int tutorId);
void retainCourseGroupsFromBranches(Course* course, const IntList* branchIds);
void connectCourseTutors(Course* course);

// Merge and old ids.
int getCourseMaxMergeId();
int getCourseIdByOldId(int oldId);
int getTurnPartIdByCourseAndOldId(int courseId, int oldId);
void resetCourseOldIds();
