#pragma once
// Substitutions: the lessons an absent tutor gives in a date range and time
// window, the tutors free to take one of them, and the booking that hands
// one week of a lesson to a substitute (a one-week lesson in a course part
// of the substitution execution type; the old lesson is marked 'D' there).
// Hour texts always use '.' as the decimal point.
#include <string>
#include <vector>

struct Schedule;

struct SubsQuery {
    int absentTutor = 0;
    int fromDay = 1, fromMonth = 1, fromYear = 2000;
    int toDay = 1, toMonth = 1, toYear = 2000;
    bool singleDay = true;       // the list texts carry no date
    int fromSlot = 0, toSlot = 0;  // the time window, inclusive
};

struct SubsEntry {
    int lessonId = 0;
    int week = 0;
    int substitute = -1;  // tutor id, -1 none
    float hours = 0;      // duration x 0.5
    std::string text;
};

struct SubsList {
    std::vector<SubsEntry> entries;
    float hours = 0;  // of every entry
};

// The absent tutor's lessons, date by date (at most 366 days), in store order
// within a date: held that week ('D' and 'H' weeks are not), on that weekday,
// overlapping the window, with groups.
SubsList FillSubsTables(const SubsQuery& query);

// What a candidate teaches in the week.
struct TutorLoad {
    float hoursWeek = 0;
    float hoursToday = 0;
    int reliefsUntilNow = 0;
    int reliefsThisWeek = 0;
};

// The execution type of substitution lessons (EXEC_TYPE_RELIEF by name), -1 none.
int SubstitutionTypeId();

// Free: no lesson of the tutor is held that week on the lesson's day at an
// overlapping time (a lesson counts in the weeks it runs itself), and no
// reservation of any type names the tutor then. `load` is filled either way
// up to the first clash.
bool TutorIsFree(int tutorId, const Schedule& lesson, int week, TutorLoad* load);

struct SubsCandidate {
    int tutorId = 0;
    std::string name;  // column 1: first name and surname (FIRST_IS_FIRST_NAME) or the other way round
    std::string firstName, surname;
    TutorLoad load;
};

// The free candidates for an entry: every tutor with `allTutors` (store
// order), else the lesson course part's possible tutors (list order; ids
// naming no tutor are dropped from that list); never the absent tutor; with a filter,
// only those whose name holds it (case-insensitive).
std::vector<SubsCandidate> SubsCandidates(const SubsEntry& entry, int absentTutor, bool allTutors,
                                          const std::string& filter);

enum class ReliefRefusal { None, NoLesson, NotHeld, NotEditable, NoTurnPart, NoSubstitute, StoreFull };
struct ReliefResult {
    ReliefRefusal refusal = ReliefRefusal::None;
    std::string reason;  // CP1250 for the popup
    int lessonId = 0;    // the new one-week lesson
    bool booked() const { return refusal == ReliefRefusal::None; }
};

// Books one week of a lesson for the substitute. Every check comes first: a
// refusal changes nothing. Marks nothing changed (BookSubstitutions does).
ReliefResult MakeRelief(int substitute, int week, int lessonId);

// Books every entry with a substitute, in list order; when any was booked
// the allocation figures are recounted, the project is marked changed and
// the main window redrawn. The refusals, in order.
std::vector<ReliefResult> BookSubstitutions(const std::vector<SubsEntry>& entries);

// "%.1f" with '.'.
std::string SubsHoursText(float hours);
