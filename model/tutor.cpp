/*
 * Adds, finds, copies and deletes tutors and students and composes the texts that name them. Some
 * functions work on the arrays of P(), others on an array passed in. The records lie directly in
 * vectors, so a pointer from an add or a find must not be kept across a later add or delete on the
 * same array. The deletes here erase only the record itself; references held elsewhere are cleared
 * by separate helpers such as RemoveDefaultRoom and removeGroupFromStudents.
 */
#include "model/tutor.h"

#include <algorithm>

#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/settings.h"
#include "model/trim.h"

namespace {

// An empty array gives 0, so the first id handed out is 1. Gaps are not filled: ids 1 and 7 lead
// to 8. Once the record with the largest id is deleted, though, the next add can receive that id
// again.
template <class T>
int largestId(const std::vector<T>& array)
{
    int m = 0;
    for (const T& r : array) m = std::max(m, r.id);
    return m;
}

const Tutor* findTutor(int id) { return findRecordById(P().tutorArray, id); }

// Removes entries i of the parallel course lists where drop(course, type).
template <class Pred>
void dropEnrolments(Student& s, Pred drop)
{
    auto& c = s.courses.data;
    auto& t = s.courseTypes.data;
    // Kept entries move down in place; `out` never passes i, so nothing is overwritten before it
    // is read. Dropping course 4 from courses 4, 5, 4 with types 0, 1 leaves course 5 with type 1.
    size_t out = 0;
    for (size_t i = 0; i < c.size(); ++i) {
        // The type list may be shorter than the course list; a course without a type is offered to
        // `drop` as -1.
        int type = i < t.size() ? t[i] : -1;
        if (drop(c[i], type)) continue;
        c[out] = c[i];
        if (i < t.size()) t[out] = type;
        ++out;
    }
    c.resize(out);
    // Only ever cut, never padded, so a type list that was too short gains no invented entries.
    if (t.size() > out) t.resize(out);
}

}  // namespace

// ---- tutors -----------------------------------------------------------------

void initTutor(Tutor* tutor)
{
    if (!tutor) return;
    *tutor = Tutor{};
    // A blank tutor is not all defaults: misc_flags starts as the decimal text of the maxTutHrs
    // setting.
    tutor->misc_flags = std::to_string(settings().maxTutHrs);
}

void clearTutor(Tutor* tutor) { initTutor(tutor); }

void copyTutor(Tutor* dst, const Tutor* src)
{
    if (dst && src && dst != src) *dst = *src;
}

int getNextTutorId(const TutorArray& array) { return largestId(array) + 1; }

Tutor* addTutor(TutorArray& array)
{
    if (static_cast<int>(array.size()) >= MAX_TUTORS) {
        qmzLog(LOG_MAJOR, "Tutor store is full (%d tutors), tutor not added", MAX_TUTORS);
        return nullptr;
    }
    // Taken before the blank record is appended, so that record's own id cannot enter the maximum.
    int id = getNextTutorId(array);
    array.emplace_back();
    clearTutor(&array.back());
    // Set after clearTutor, which overwrites the whole record including its id.
    array.back().id = id;
    return &array.back();
}

Tutor* getTutorById(int id) { return findRecordById(P().tutorArray, id); }

int getTutorIndexById(int id) { return findSlotById(P().tutorArray, id); }

int getTutorIdByOldId(int oldId)
{
    int id = findIdByOldId(P().tutorArray, oldId);
    // A miss is logged and the negative result passed on, so callers must test it before using it
    // as an id.
    if (id < 0) qmzLog(LOG_MAJOR, "Tutor with oldId = %d does not exist!", oldId);
    return id;
}

int getTutorMaxMergeId() { return largestMergeId(P().tutorArray); }

int deleteTutorByIndex(int index)
{
    TutorArray& a = P().tutorArray;
    if (index < 0 || index >= static_cast<int>(a.size())) return -1;
    a.erase(a.begin() + index);
    return 0;
}

int deleteTutor(int id) { return deleteTutorByIndex(getTutorIndexById(id)); }

Tutor* findTutorByCode(const std::string& code)
{
    for (Tutor& t : P().tutorArray)
        if (t.code == code) return &t;
    return nullptr;
}

Tutor* findTutorByName(const std::string& name, const std::string& surname)
{
    for (Tutor& t : P().tutorArray)
        if (t.name == name && t.surname == surname) return &t;
    return nullptr;
}

Tutor* findTutorByFullName(const std::string& text)
{
    // Both names are looked for anywhere in the text, so their order and what stands between them
    // do not matter. The first match in array order wins, and an empty name counts as found.
    for (Tutor& t : P().tutorArray)
        if (text.find(t.surname) != std::string::npos && text.find(t.name) != std::string::npos) return &t;
    return nullptr;
}

Tutor* getTutorByName(const std::string& name, const std::string& surname, int* created)
{
    // Becomes 1 only when a record is added; with a match, or with a full store and a null return,
    // it stays 0.
    if (created) *created = 0;
    std::string n = TrimmedCopy(name), s = TrimmedCopy(surname);
    std::string both = n + " " + s;
    for (Tutor& t : P().tutorArray) {
        if (t.surname == s && t.name == n) return &t;
        // Also accepts a tutor stored with the whole name in `name` and no surname: "X" and "Y"
        // find a record named "X Y" instead of adding a second one.
        if (t.surname.empty() && t.name == both) return &t;
    }
    Tutor* t = addTutor(P().tutorArray);
    if (!t) return nullptr;
    t->name = CutText(n, TUTOR_NAME_LEN);
    t->surname = CutText(s, TUTOR_NAME_LEN);
    if (created) *created = 1;
    return t;
}

void setTutorNote(Tutor* tutor, std::string note)
{
    if (tutor) tutor->note = std::move(note);
}

Tutor* StoreTutor(const Tutor& copy, bool adding)
{
    if (!adding) {
        Tutor* t = getTutorById(copy.id);
        if (t) *t = copy;
        return t;
    }
    // The copy brings its own id, which replaces the one addTutor chooses below; a taken id would
    // leave two tutors sharing it.
    if (getTutorById(copy.id)) {
        qmzLog(LOG_MAJOR, "Tutor id %d is taken, tutor not added", copy.id);
        return nullptr;
    }
    Tutor* t = addTutor(P().tutorArray);
    if (t) *t = copy;
    return t;
}

void SetTutorCourseParts(int tutorId, const std::vector<int>& add, const std::vector<int>& remove)
{
    // Removals run before additions, so a part named in both lists ends up with the tutor among
    // its possible tutors.
    for (int id : remove)
        if (CoursePart* cp = getCoursePartById(id)) DeleteIntByValue(&cp->possible_tutors, tutorId);
    for (int id : add)
        if (CoursePart* cp = getCoursePartById(id)) AddToIntListIN(&cp->possible_tutors, tutorId);
}

// A backward search from position 0 can match only at the very start, so "(LDAP)" further inside a
// note does not count.
bool IsLdapTutor(const Tutor& tutor) { return tutor.note.rfind("(LDAP)", 0) == 0; }

void RemoveDefaultRoom(int roomId)
{
    for (Tutor& t : P().tutorArray)
        if (t.default_room == roomId) t.default_room = 0;
}

std::string tutorFullName(const Tutor& t)
{
    if ((settings().displayFlags & FIRST_IS_FIRST_NAME) != 0) return t.name + " " + t.surname;
    return t.surname + " " + t.name;
}

// No ids give an empty text. An empty store or a single unknown id gives "-" for the whole result,
// even when earlier names were already joined. A nonzero `full` selects the full name instead of
// the surname.
std::string getTutorString(const int* ids, int count, int full)
{
    if (!ids || count <= 0) return {};
    if (P().tutorArray.empty()) return "-";
    std::string text;
    for (int i = 0; i < count; ++i) {
        const Tutor* t = findTutor(ids[i]);
        if (!t) return "-";
        if (i) text += ", ";
        text += full ? tutorFullName(*t) : t->surname;
    }
    return text;
}

std::string composeTutorString(const int* ids, int count, int full) { return getTutorString(ids, count, full); }
std::string composeLongTutorString(const int* ids, int count) { return getTutorString(ids, count, 1); }

// ---- students ---------------------------------------------------------------

void initStudent(Student* student)
{
    if (!student) return;
    *student = Student{};
    NewIntList(&student->groups, 1, 1);
    NewIntList(&student->courses, 20, 5);
    NewIntList(&student->courseTypes, 20, 5);
}

void ClearStudent(Student* student)
{
    if (!student) return;
    student->unique_id.clear();
    student->id = -1;
    student->name.clear();
    student->surname.clear();
    student->email.clear();
    student->branch_code.clear();
    student->enrol_num.clear();
    student->year = 0;
    student->merge_id = 0;
    student->extra = 0;
    ClearIntList(&student->groups);
    // Courses and types are paired by index, so both lists are emptied together; a leftover type
    // would attach itself to the next course added.
    ClearIntList(&student->courses);
    ClearIntList(&student->courseTypes);
}

void copyStudent(Student* dst, const Student* src)
{
    if (dst && src && dst != src) *dst = *src;
}

Student* addStudent(StudentArray& array)
{
    if (static_cast<int>(array.size()) >= MAX_STUDENTS) {
        qmzLog(LOG_MAJOR, "Student store is full (%d students), student not added", MAX_STUDENTS);
        return nullptr;
    }
    int id = largestId(array) + 1;
    array.emplace_back();
    Student& s = array.back();
    NewIntList(&s.groups, 1, 1);
    NewIntList(&s.courses, 20, 5);
    NewIntList(&s.courseTypes, 20, 5);
    s.id = id;
    return &s;
}

Student* getStudentById(int id) { return findRecordById(P().studentArray, id); }

int getStudentMaxMergeId(const StudentArray& array) { return largestMergeId(array); }

int deleteStudentByIndex(StudentArray& array, int index)
{
    if (index < 0 || index >= static_cast<int>(array.size())) return -1;
    array.erase(array.begin() + index);
    return 0;
}

int deleteStudent(StudentArray& array, int id) { return deleteStudentByIndex(array, findSlotById(array, id)); }

bool studentIsInBranch(const std::vector<Branch>& branches, int branchId, const Student* student)
{
    if (!student) return false;
    // Membership means that year and branch code both match the branch with this id; an id not in
    // the list gives false.
    for (const Branch& b : branches)
        if (b.id == branchId) return b.year == student->year && b.code == student->branch_code;
    return false;
}

std::string advComposeStudentString(const Student* s, bool withEnrolment, bool withYear, bool withCode,
                                    bool withGroups)
{
    if (!s) return {};
    // With every flag set the text looks like "Surname Name E12, 2. year INF [G1, G2]", where
    // "year" is the fallback for an empty STU_YEAR.
    std::string text = s->surname + " " + s->name;
    if (withEnrolment) text += " " + s->enrol_num;
    if (withYear) text = text + ", " + std::to_string(s->year) + ". " + (STU_YEAR.empty() ? std::string("year") : STU_YEAR);
    if (withCode) text += " " + s->branch_code;
    if (withGroups && s->groups.count() > 0) {
        std::string names;
        const Map<Group>* map = &P().groupMap;
        for (int id : s->groups) {
            const Group* g = GetElementById(map, id);
            // Ids without a group in the map are passed over, and the separator depends on the
            // names collected, so no stray comma appears.
            if (!g) continue;
            if (!names.empty()) names += ", ";
            names += g->name;
        }
        text += " [" + names + "]";
    }
    return text;
}

std::string composeStudentString(const Student* s) { return advComposeStudentString(s, true, true, true, true); }

void removeCourseFromStudents(int courseId)
{
    for (Student& s : P().studentArray)
        if (IntListContains(&s.courses, courseId))
            dropEnrolments(s, [&](int c, int) { return c == courseId; });
}

void removeCoursePartFromStudents(int courseId, int type)
{
    // A course without a stored type counts as -1 in dropEnrolments, so it stays enrolled unless
    // `type` is -1 itself.
    for (Student& s : P().studentArray)
        if (IntListContains(&s.courses, courseId))
            dropEnrolments(s, [&](int c, int t) { return c == courseId && t == type; });
}

void removeGroupFromStudents(int groupId)
{
    // Unlike courses, groups have no parallel list here, so a plain erase of the value is enough.
    for (Student& s : P().studentArray) std::erase(s.groups.data, groupId);
}
