#pragma once
// Obligations of a tutor, a group (with its subgroups) or a course: one row
// for every turn or turn part that concerns it, with planned and placed
// hours, and the running sums. Hour figures are the model's half-hour units
// halved (integer division); a shown figure is in teaching hours of
// doubleDuration minutes. The screens put these rows into their tables.
#include <string>
#include <vector>

struct Course;
struct Group;
struct Turn;
struct TurnPart;

// value x doubleDuration / 60.
float calcObl(float value);
// "%.1f" of calcObl(hours).
std::string FormatOblHours(int hours);
// "%.1f (%.1f)": planned, placed (converted).
std::string FormatOblHourPair(int planned, int placed);

// The points of every course with a turn part whose groups hold the group,
// each course once; 0 for no group.
int getNumPointsSubgroup(const Group* group);

struct ObligationSums {
    int planned = 0;  // hours
    int placed = 0;
};

struct ObligationRow {
    std::vector<std::string> cells;  // column 1 first
    bool allocated = false;          // the text columns take the allocation colour
    int height = 0;                  // row height in pixels
};

// The course label of a tutor row: the name, and unless
// TurnOffDetailedCourseInfo is 1, " (" with the programmes' years
// ("P/<programme>,1,3:") and branch names, ")".
std::string TutorObligationCourseLabel(const Course* course);

// One row each; the hours are added to `sums`.
// Tutor: label, execution type, turn parts, weeks and hours, hours.
ObligationRow TutorObligationRow(const Turn* turn, ObligationSums& sums);
// Group: course, group, execution type, weeks and hours.
ObligationRow GroupObligationRow(const std::string& groupName, const TurnPart* turnPart, ObligationSums& sums);
// Course: tutors, execution type, weeks and hours (x turn parts), hours.
ObligationRow CourseObligationRow(const Turn* turn, ObligationSums& sums);

struct ObligationTable {
    std::string name;  // the heading
    std::vector<ObligationRow> rows;
    ObligationSums sums;
};

// Every turn listing the tutor (a tutor listed twice gets two rows), course
// map order. An unknown id gives an empty table without a name.
ObligationTable TutorObligations(int tutorId);
// The turn parts of the group, then of each of its descendants.
ObligationTable GroupObligations(int groupId);
// Every turn of the course.
ObligationTable CourseObligations(int courseId);

// Points of a group and its descendants against what its branch (or, when
// the branch asks none, its programme) requires; required 0: nothing asked.
struct GroupPoints {
    int points = 0;
    int required = 0;
};
GroupPoints GroupObligationPoints(int groupId);
// The colour the points take: red below the required points, dark green
// otherwise; -1 to leave the colour as it is (nothing required).
int GroupPointsColor(const GroupPoints& points);
