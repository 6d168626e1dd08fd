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
