#pragma once
// Selectors: cascades of list controls (programme, year, branch, group,
// course, student) bound to a small state record, and the week slider with
// its label and date text.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/intlist.h"

struct Schedule;

// ---- state ------------------------------------------------------------------

constexpr int SEL_GROUP_NONE = -1;
constexpr int SEL_GROUP_ALL = 0;
constexpr int SEL_GROUP_CHOOSE = -100;

struct SelectorHolder {
    int program = 0;   // 0: all
    int year = 1;      // 0: all, where offered
    int branch = 0;    // 0: all
    int group = SEL_GROUP_NONE;
    int course = -1;
    int student = -1;
};
std::unique_ptr<SelectorHolder> NewSelectorHolder();

// ---- list contents (from the model, no controls) -------------------------------

struct SelectorItem {
    std::string label;
    int value = 0;
    bool operator==(const SelectorItem&) const = default;
};
using SelectorItems = std::vector<SelectorItem>;

SelectorItems SelectorProgramItems();
// Years of a programme (0: the most over all programmes).
int SelectorYearCount(int programId);
SelectorItems SelectorYearItems(int programId, bool offerAll);
SelectorItems SelectorBranchItems(int programId, int year);
SelectorItems SelectorGroupItems(int programId, int year, int branchId);
SelectorItems SelectorCourseItems(int programId, int year, int branchId);
SelectorItems SelectorStudentItems(int programId, int year, int branchId);

// State changes of the cascade: a new programme limits the year to its
// number of years and resets the branch; a new year resets the branch; each
// resets group and course.
void SelectorSetProgram(SelectorHolder* state, int programId, bool offerAllYears);
void SelectorSetYear(SelectorHolder* state, int year);
void SelectorSetBranch(SelectorHolder* state, int branchId);

// ---- selectors on a panel --------------------------------------------------------

struct Selector {
    SelectorHolder* state = nullptr;
    int panel = 0;
    // Control names; empty: the selector has no such list.
    std::string program, year, branch, group, course, student;
    bool offerAllYears = false;
};
std::unique_ptr<Selector> NewSelector();

void PrepareSelector(Selector* selector, SelectorHolder* state, int panel, const std::string& program,
                     const std::string& year, const std::string& branch, const std::string& group,
                     const std::string& course, const std::string& student);
// Refills every present list from the state (programme, year, branch, group,
// course, student), putting back values that are no longer offered.
void RefreshSelections(Selector* selector);
// A list of the selector changed: -1 for another panel, else 0.
int UpdateSelector(Selector* selector, int panel, int control);

int GetSelectorProgramListSize(const Selector* selector);
int GetSelectorBranchListSize(const Selector* selector);
int GetSelectorGroupListSize(const Selector* selector);
int GetSelectorGroupListValue(const Selector* selector, int index);

// ---- week slider and date texts ---------------------------------------------------

// Sets the slider and its label "first - last  (week)"; 1 (nothing changed)
// for a week outside 1..52.
int UpdateWeekSlider(int panel, const std::string& label, const std::string& slider, int week);
// Shows the week of a date and the date itself; 1 when the date is not in
// the school year.
int UpdateDate(int panel, const std::string& dateCtrl, const std::string& label, const std::string& slider,
               int day, int month);
// The arrows and the slider: moves the week within 1..52, empties the date
// text when the slider moved, then runs `refresh`.
void HandleWeekChange(int panel, int control, int event, const std::string& slider, const std::string& label,
                      const std::string& dateCtrl, const std::string& leftArrow, const std::string& rightArrow,
                      const std::function<void()>& refresh);

// Reads a date by the long date format and checks it: 0, -1 unreadable,
// -2 not a date.
int ParseDateText(const std::string& text, int* day, int* month);
// What a date field's text selects: 0 and the week (a date or a week number
// 1..52; the date's year may be left out), -1 unreadable (not a date and not
// a week number) or a date outside weeks 1..52, -2 invalid date.
int WeekFromDateText(const std::string& text, int* week);
