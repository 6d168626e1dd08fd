#pragma once
// Storing a course edited on a working copy, the checks that come before it
// and the repairs of the course's lessons the user may choose. The course
// editor asks the questions; nothing here asks the user: each check returns
// what it found (with the text to show) and each repair says what it did.
//
// The lessons of a course are those whose course id is the course's and
// whose turn part is one of its turn parts.
#include <optional>
#include <string>
#include <vector>

#include "model/records.h"

// ---- named checks of the working copy

bool CheckCourseName(const Course& course);  // the name is not empty
// Another course (other id) that shares a branch and has exactly this name.
const Course* CheckDuplicateNames(const Course& course);
// Every turn's last week is not before its first.
bool CheckCourseDates(const Course& course);
bool CheckBranches(const Course& course);  // at least one branch
bool CheckGroups(const Course& course);    // every turn part has a group

// ---- placed hours above the planned ones

struct ExcessHours {
    int coursePartType = 0;
    int turnId = 0;
    int turnPartId = 0;
    int allocated = 0;  // units placed
    int expected = 0;   // units planned
    int firstWeek = 0;  // smallest first week of the turn part's lessons
    int lastWeek = 0;   // largest last week
    std::string details;  // the details message: hours, type, groups and the lessons' weeks
};
// Recomputes the working copy's placed units from the lesson store, then
// the first turn part (course parts, turns, turn parts in order) that has
// more placed than planned units.
std::optional<ExcessHours> FindExcessHours(Course& working);
// A course counted in total hours takes the placed hours instead: the
// turn's first duration entry gets them ("%d" or "%.1f") and the lessons'
// weeks (an entry is made when the turn has none).
void TakePlacedTotal(Course& working, const ExcessHours& excess);
// Deletes every lesson of the turn part (the user's choice); its placed
// units become 0. The number of lessons deleted.
int DeleteExcessLessons(Course& working, const ExcessHours& excess);

// ---- lessons outside their turn's weeks

struct TurnOutsideWeeks {
    int turnId = 0;
    int turnNumber = 0;   // 1-based, in the course part's turn order
    int turnCount = 0;
    int turnPartId = 0;   // the turn part of the first lesson found outside
};
// The first turn of the course part with a lesson that starts before the
// turn's first week or ends after its last.
std::optional<TurnOutsideWeeks> CheckScheduleDates(const Course& working, const CoursePart& part);
// The text of the question about such a turn: the distribution message with
// the turn, its tutors, its groups and the course part's type.
std::string WrongDistributionText(const Course& working, const TurnOutsideWeeks& found);
// Lessons of the turn entirely outside its weeks are deleted, the others
// clipped to them. The number of lessons changed or deleted.
int AdjustScheduleDates(const Course& working, const Turn& turn);
struct TurnPeriodResult {
    bool changed = false;       // weeks (and durations) were taken from the lessons
    bool partsDiffer = false;   // the turn parts' weekly hours differ
};
// The turn's weeks (and, for a course counted per week, its durations)
// from the 'N' weeks of its lessons. A turn whose lessons have no 'N' week
// keeps its weeks and durations.
TurnPeriodResult AdjustTurnPeriod(const Course& working, Turn& turn);

// ---- weekly hours of groups and tutors

struct GroupHoursWarning {
    int groupId = 0;
    int week = 0;
    int limit = 0;
    std::string text;  // the confirmation's text
};
// For each group of the working copy's turn parts that carries a weekly
// hours warning flag, the first week whose planned hours over every course
// (the working copy in place of the stored course) pass the limit.
std::vector<GroupHoursWarning> CheckGroupHours(const Course& working);
// True when a tutor of the turn would plan more hours in some week than the
// tutor's weekly limit (the turns of every other course and of the working
// copy, each counted once per turn part). A limit above 100 is not checked.
bool TutorsOverWeeklyLimit(const Course& working, const Turn& turn);

// ---- storing

struct CourseStoreResult {
    bool stored = false;
    std::string reason;   // CP1250, for the popup; "" when stored
    int courseId = 0;     // the stored course
    int lessonsDeleted = 0;
};
// Writes the working copy into the course store: a new course (isNew) is
// added with the next sequence number, an existing one is overwritten. The
// tutors of every turn join their course part's possible tutors; the
// lessons of the deleted turn parts, of the turn parts of removed turns and
// course parts, and every lesson left without a turn part are deleted; the
// students lose their enrolments in removed course parts; the placed hours
// are recomputed; the turns are numbered by their place in their course
// part. Refused, with nothing changed, when a course-part, turn
// or turn-part id of the copy is another course's, or when the existing
// course is gone.
CourseStoreResult StoreCourse(const Course& working, bool isNew, const std::vector<int>& deletedTurnParts,
                              const std::vector<int>& removedTurnParts = {});
