#pragma once
// The courses a course screen lists: those of a programme, year and branch,
// narrowed by the list's check boxes, its search text and the filter aid,
// in course order. Shared by the course list screen, the course chooser and
// the course multi-select.
#include <string>
#include <vector>

struct Course;

struct CourseFilter {
    int program = 0;  // 0: every programme
    int year = 0;     // 0: every year
    int branch = 0;   // 0: every branch of the programme and year
    bool onlyExams = false;    // the course or one of its parts needs a final exam
    bool onlyMajors = false;   // the course or one of its parts is a major one
    bool onlyNotes = false;    // the course has a web note
    bool onlyModular = false;  // the course is counted in total hours
    std::string search;        // CP1250; in the name, translation or code, any case
    std::string filterAid;     // "" any; else the course's filter aid
};

bool CourseInSelection(const Course& course, int program, int year, int branch);
bool CourseMatches(const Course& course, const CourseFilter& filter);
// The matching courses in course order (sequence number, then id).
std::vector<const Course*> FilteredCourses(const CourseFilter& filter);
// The filter aids in use, in collation order.
std::vector<std::string> CourseFilterAids();

// A course table (column 1 the text, column 2 the id) filled with the
// matching courses: fully placed ones in the allocated colour, those of
// blocked years in the insufficient-rights colour. The row count.
int FillCourseTable(int panel, const char* table, const CourseFilter& filter, bool detailed);
// The course of the table's active row (its id in column 2, looked up in
// the model); the first row when no row is active; null for an empty table
// or a course that is gone.
Course* SelectedCourse(int panel, const char* table);
// The row that lists a course, 0 when none.
int CourseTableRow(int panel, const char* table, int courseId);
