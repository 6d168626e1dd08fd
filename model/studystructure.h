#pragma once
// The commands behind the study-structure screens (programmes, branches,
// groups with their students, students): each takes a screen's working copy
// and applies it to the current project in one step, or refuses it with the
// reason and changes nothing. None of them asks anything.
#include <string>
#include <vector>

#include "model/map.h"
#include "model/records.h"

struct StudyResult {
    int status = 0;  // 0 applied, -1 refused
    std::string reason;
    bool ok() const { return status == 0; }
};

// ---- programmes

// One row of the programmes screen. A row whose id names a programme keeps
// that programme's other fields (unique id, merge id, old id).
struct ProgramRow {
    int id = 0;
    std::string name;
    int points = 0;
    std::string translation;
    int years = 1;
    std::string code;
    int cityId = 0;
    int color = -1;
};

// Programmes 1.. of the store become the rows, in their order (entry 0, the
// default programme, stays; it is made when the store has none). Programmes
// no row names are deleted with their branches, courses left without a
// branch and groups; then every branch whose year lies beyond its
// programme's years is deleted the same way. Refused when the rows are more
// than the store holds besides entry 0.
StudyResult ApplyProgramRows(const std::vector<ProgramRow>& rows);

// ---- branches

// The branch store becomes `branches` (their order kept). Branch ids that
// are gone leave the courses: such a course loses them from its branch list
// and its turn parts lose the groups of branches it no longer has; a course
// left without branches is deleted with its lessons. Groups of branches
// that are gone are deleted with every reference to them. With the option
// AutoAdjustGroupSizes the group sizes of every branch are adjusted. Refused
// when the branches are more than the store holds.
StudyResult ApplyBranches(const std::vector<Branch>& branches);

// ---- groups

// Spreads the branch's students over its top-level groups of `groups` in
// proportion to their sizes (groups whose sizes add up to 0 stay as they
// are). Every size is rounded; the last group takes what is left, and no
// size goes below 0 (what a last group would lack is taken from the others,
// the largest first).
void AdjustGroupSizes(Map<Group>* groups, const Branch& branch);

// The groups screen's OK: the group map becomes `groups`; with `blocks` the
// reservation map becomes a copy of it and the ids of `deletedBlocks` that
// the project had join its deleted reservations; the deleted groups leave
// every course (lessons of turn parts left without groups go), reservation
// and student; each student of `students` (by id) gets its group list from
// there.
StudyResult ApplyGroupChanges(const Map<Group>& groups, const std::vector<int>& deletedIds,
                              const std::vector<Student>& students, const Map<Reservation>* blocks,
                              const std::vector<int>& deletedBlocks = {});

// ---- students

// The index of the enrolment pair (course, type) of a student, or -1.
int studentCPairExists(const Student* student, int courseId, int type);
// Adds the pair unless present; true when added.
bool addStudentCPair(Student* student, int courseId, int type);
// The enrolments that follow from the student's groups: for a student with a
// known branch (code and year), a year above 0 and at least one group, every
// course of that branch whose turn parts hold one of the student's groups
// gets the whole-course pair (type -1) and a pair per course part whose turn
// parts hold one; pairs of course parts (and courses) none of whose turn
// parts hold one are removed. Other students are left as they are.
void addDefaultCourses(Student* student);

// The student store becomes `students` (their order kept). Refused when they
// are more than the store holds.
StudyResult ReplaceStudents(const std::vector<Student>& students);
