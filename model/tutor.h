#pragma once
// Tutors (at most 4096) and students (at most 32768).
#include <string>
#include <vector>

#include "model/records.h"

using TutorArray = std::vector<Tutor>;
using StudentArray = std::vector<Student>;

void initTutor(Tutor* tutor);
void clearTutor(Tutor* tutor);
void copyTutor(Tutor* dst, const Tutor* src);
Tutor* addTutor(TutorArray& array);  // null when full (logged)
Tutor* getTutorById(int id);
int getTutorIndexById(int id);
int getNextTutorId(const TutorArray& array);
int getTutorIdByOldId(int oldId);
int getTutorMaxMergeId();
// Plain deletes (see CascadeDeleteTutor); -1 when absent or out of range.
int deleteTutorByIndex(int index);
int deleteTutor(int id);
Tutor* findTutorByCode(const std::string& code);
Tutor* findTutorByName(const std::string& name, const std::string& surname);
Tutor* findTutorByFullName(const std::string& text);
Tutor* getTutorByName(const std::string& name, const std::string& surname, int* created);
void setTutorNote(Tutor* tutor, std::string note);
// Stores a working copy: over the tutor of its id, or (adding) as a new
// tutor under the copy's id. Null when adding finds the store full or the id
// taken, or editing finds no tutor of that id.
Tutor* StoreTutor(const Tutor& copy, bool adding);
// The tutor becomes a possible tutor of the course parts `add` and stops
// being one of `remove` (ids of parts that no longer exist are passed over).
void SetTutorCourseParts(int tutorId, const std::vector<int>& add, const std::vector<int>& remove);
// Tutors the directory import made or updated carry this note prefix.
bool IsLdapTutor(const Tutor& tutor);
void RemoveDefaultRoom(int roomId);
std::string tutorFullName(const Tutor& tutor);
std::string getTutorString(const int* ids, int count, int full);
std::string composeTutorString(const int* ids, int count, int full);
std::string composeLongTutorString(const int* ids, int count);

void initStudent(Student* student);
void ClearStudent(Student* student);
void copyStudent(Student* dst, const Student* src);
Student* addStudent(StudentArray& array);  // null when full (logged)
Student* getStudentById(int id);
int getStudentMaxMergeId(const StudentArray& array);
int deleteStudentByIndex(StudentArray& array, int index);
int deleteStudent(StudentArray& array, int id);
bool studentIsInBranch(const std::vector<Branch>& branches, int branchId, const Student* student);
std::string advComposeStudentString(const Student* student, bool withEnrolment, bool withYear, bool withCode,
                                    bool withGroups);
std::string composeStudentString(const Student* student);
// Enrolment maintenance used by the course tree and the cascades.
void removeCourseFromStudents(int courseId);
void removeCoursePartFromStudents(int courseId, int type);
void removeGroupFromStudents(int groupId);
