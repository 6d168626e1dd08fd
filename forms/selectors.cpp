/*
 * Builds the item lists of the programme-to-student cascade from the project model, mirrors them
 * into list controls, and turns weeks and dates into control texts and back. The Selector...Items
 * functions read the model and touch no control; RefreshSelections feeds their results to the
 * controls. A changed control goes through UpdateSelector, which stores the value in the shared
 * SelectorHolder, resets the levels below it and refills the lists where other lists depend on it.
 * PrepareSelector has to bind state, panel and control names first. The Selector keeps a bare
 * pointer to the holder, so the holder must live as long as the selector is used.
 */
#include "forms/selectors.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

#include "model/calendar.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/group.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

std::unique_ptr<SelectorHolder> NewSelectorHolder() { return std::make_unique<SelectorHolder>(); }
std::unique_ptr<Selector> NewSelector() { return std::make_unique<Selector>(); }

// ---- list contents -------------------------------------------------------------

namespace {

// Programmes 1 .. n-1 of the store: entry 0 is the project's default programme.
template <class F>
void forEachListedProgram(F f)
{
    const auto& programs = P().programArray;
    for (size_t i = 1; i < programs.size(); ++i) f(programs[i]);
}

// Zero is a wildcard for either argument: (0, 2) accepts the second-year branches of every
// programme, (0, 0) accepts every branch.
bool branchMatches(const Branch& b, int programId, int year)
{
    return (programId == 0 || b.program_id == programId) && (year == 0 || b.year == year);
}

// Sorts only from index `from` on, so fixed entries placed before it keep their position. Equal
// labels stay in model order because the sort is stable.
void sortByLabel(SelectorItems& items, size_t from)
{
    std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(from), items.end(),
                     [](const SelectorItem& a, const SelectorItem& b) { return CustStrICmp(a.label, b.label) < 0; });
}

bool hasValue(const SelectorItems& items, int value)
{
    return std::any_of(items.begin(), items.end(), [&](const SelectorItem& i) { return i.value == value; });
}

}  // namespace

SelectorItems SelectorProgramItems()
{
    SelectorItems items{{SEL_PROGRAMS_ALL, 0}};
    forEachListedProgram([&](const Program& p) { items.push_back({p.name, p.id}); });
    return items;
}

int SelectorYearCount(int programId)
{
    const auto& programs = P().programArray;
    if (programs.empty()) return 4;
    // The maximum starts at 1, so a store holding only entry 0 still offers one year. Listed
    // programmes of 3 and 5 years give 5.
    if (programId == 0) {
        int most = 1;
        forEachListedProgram([&](const Program& p) { most = std::max(most, p.years); });
        return most;
    }
    const Program* p = getProgramById(programId);
    // An unknown id takes the years of entry 0. front() is valid here because an empty store has
    // already returned 4.
    if (!p) p = &programs.front();
    return p->years;
}

SelectorItems SelectorYearItems(int programId, bool offerAll)
{
    SelectorItems items;
    if (offerAll) items.push_back({SEL_PROGRAMS_ALL, 0});
    const int count = SelectorYearCount(programId);
    for (int y = 1; y <= count; ++y) items.push_back({std::to_string(y) + ". " + SEL_YEAR, y});
    return items;
}

SelectorItems SelectorBranchItems(int programId, int year)
{
    SelectorItems items{{SEL_BRANCHES_ALL, 0}};
    for (const Branch& b : P().branchArray) {
        if (!branchMatches(b, programId, year)) continue;
        // With all years shown, branches of different years can share a name, so the year is
        // appended: a year 2 branch named X becomes "X(2)". The sort below then works on this
        // extended label.
        items.push_back({year != 0 ? b.name : b.name + "(" + std::to_string(b.year) + ")", b.id});
    }
    sortByLabel(items, 1);
    return items;
}

SelectorItems SelectorGroupItems(int programId, int year, int branchId)
{
    // These two entries are present even when no group matches, so the result is never empty;
    // RefreshSelections relies on that when it calls front().
    SelectorItems items{{SEL_BRANCHES_ALL, SEL_GROUP_ALL}, {SEL_CHOOSE, SEL_GROUP_CHOOSE}};
    std::set<int> branches;
    // A given branch overrides programme and year, which are then not consulted at all.
    if (branchId != 0) {
        branches.insert(branchId);
    } else {
        for (const Branch& b : P().branchArray)
            if (branchMatches(b, programId, year)) branches.insert(b.id);
    }
    const bool subgroups = (settings().displayFlags & SHOW_SUBGROUPS) != 0;
    std::vector<const Group*> found;
    for (const Group* g : P().groupMap) {
        if (!branches.count(g->branch_id)) continue;
        if (g->parent_id != 0 && !subgroups) continue;
        found.push_back(g);
    }
    // Sorts pointers, so the model's own order is untouched, and does so before the groups are
    // appended, which keeps the two fixed entries on top. Without the flag the groups appear in
    // groupMap order.
    if (settings().settingsFlags & SORT_GROUPS)
        std::stable_sort(found.begin(), found.end(),
                         [](const Group* a, const Group* b) { return CustStrICmp(a->name, b->name) < 0; });
    for (const Group* g : found) items.push_back({g->name, g->id});
    return items;
}

SelectorItems SelectorCourseItems(int programId, int year, int branchId)
{
    SelectorItems items;
    std::set<int> branches;
    for (const Branch& b : P().branchArray)
        if (branchId != 0 ? b.id == branchId : branchMatches(b, programId, year)) branches.insert(b.id);
    // any_of adds a course once, even when it belongs to several of the selected branches.
    for (const Course* c : P().courseMap)
        if (std::any_of(c->branches.begin(), c->branches.end(), [&](int id) { return branches.count(id) > 0; }))
            items.push_back({c->name, c->id});
    return items;
}

SelectorItems SelectorStudentItems(int programId, int year, int branchId)
{
    SelectorItems items;
    // Students belong to a branch by its code and year.
    std::set<std::pair<std::string, int>> keys;
    // The set holds (code, year) pairs, so a student of year 2 does not match a branch with the
    // same code in year 1.
    for (const Branch& b : P().branchArray)
        if (branchId != 0 ? b.id == branchId : branchMatches(b, programId, year)) keys.insert({b.code, b.year});
    for (const Student& s : P().studentArray)
        if (keys.count({s.branch_code, s.year})) items.push_back({composeStudentString(&s), s.id});
    return items;
}

void SelectorSetProgram(SelectorHolder* state, int programId, bool offerAllYears)
{
    if (!state) return;
    state->program = programId;
    const int count = SelectorYearCount(programId);
    // Lower the year first, then raise it: year 5 becomes 3 in a three-year programme, and year 0
    // becomes 1 unless all years are offered. The student is not reset here; a refill replaces it
    // if the new student list lacks it.
    if (state->year > count) state->year = count;
    if (state->year < (offerAllYears ? 0 : 1)) state->year = 1;
    state->branch = 0;
    state->group = SEL_GROUP_NONE;
    state->course = -1;
}

void SelectorSetYear(SelectorHolder* state, int year)
{
    if (!state) return;
    // Stored without a range check; RefreshSelections replaces a year that the selector's year
    // list does not offer.
    state->year = year;
    state->branch = 0;
    state->group = SEL_GROUP_NONE;
    state->course = -1;
}

void SelectorSetBranch(SelectorHolder* state, int branchId)
{
    if (!state) return;
    state->branch = branchId;
    // SEL_GROUP_NONE is not one of the fixed group entries, so the next refill falls back to the
    // first of them, SEL_GROUP_ALL.
    state->group = SEL_GROUP_NONE;
    state->course = -1;
}

// ---- selectors on a panel ---------------------------------------------------------

void PrepareSelector(Selector* selector, SelectorHolder* state, int panel, const std::string& program,
                     const std::string& year, const std::string& branch, const std::string& group,
                     const std::string& course, const std::string& student)
{
    if (!selector) return;
    selector->state = state;
    selector->panel = panel;
    selector->program = program;
    selector->year = year;
    selector->branch = branch;
    selector->group = group;
    selector->course = course;
    selector->student = student;
    // Fills the lists at once, so offerAllYears, which is not a parameter, must already be set on
    // the selector. With a null state this call does nothing.
    RefreshSelections(selector);
}

namespace {

// Fills a list and selects `value`, or `fallback` when the list lacks it;
// returns the value selected (fallback -1 and an empty list: -1).
int fillList(int panel, const std::string& ctrl, const SelectorItems& items, int value, int fallback)
{
    // Two steps: first the fallback, then the first item if the fallback is missing too. With
    // items 3 and 5, value 7 and fallback -1, the result is 3.
    if (!hasValue(items, value)) value = fallback;
    if (!hasValue(items, value)) value = items.empty() ? -1 : items.front().value;
    // Refill only when the items differ: big lists stay cheap to refresh.
    bool same = ui::itemCount(panel, ctrl) == static_cast<int>(items.size());
    // Runs only when the counts agree, so each index exists in the control, and stops at the first
    // difference in value or label.
    for (size_t i = 0; same && i < items.size(); ++i)
        same = ui::itemValue(panel, ctrl, int(i)) == items[i].value && ui::itemLabel(panel, ctrl, int(i)) == items[i].label;
    if (!same) {
        ui::clearItems(panel, ctrl);
        for (const SelectorItem& it : items) ui::insertItem(panel, ctrl, -1, it.label, it.value);
    }
    // The value is now one of the items, or -1 for an empty list, where there is nothing to
    // select.
    if (value != -1 || !items.empty()) ui::setInt(panel, ctrl, value);
    return value;
}

}  // namespace

// Works from the top of the cascade down, because each list is built from the state values already
// corrected above it. If the state holds year 4 and the programme has 3 years, the year is
// replaced before the branches are collected. A level without a control keeps its state value and
// still filters the levels below.
void RefreshSelections(Selector* sel)
{
    if (!sel || !sel->state) return;
    SelectorHolder& st = *sel->state;
    const int panel = sel->panel;
    if (!sel->program.empty()) st.program = fillList(panel, sel->program, SelectorProgramItems(), st.program, 0);
    if (!sel->year.empty())
        st.year = fillList(panel, sel->year, SelectorYearItems(st.program, sel->offerAllYears), st.year,
                           sel->offerAllYears ? 0 : 1);
    if (!sel->branch.empty()) st.branch = fillList(panel, sel->branch, SelectorBranchItems(st.program, st.year), st.branch, 0);
    if (!sel->group.empty()) {
        SelectorItems items = SelectorGroupItems(st.program, st.year, st.branch);
        st.group = fillList(panel, sel->group, items, st.group, items.front().value);
    }
    // Courses have no "all" entry, so a course that is no longer listed gives way to the first
    // one, or to -1 when none is left.
    if (!sel->course.empty()) st.course = fillList(panel, sel->course, SelectorCourseItems(st.program, st.year, st.branch), st.course, -1);
    if (!sel->student.empty())
        st.student = fillList(panel, sel->student, SelectorStudentItems(st.program, st.year, st.branch), st.student, -1);
    ui::processDrawEvents();
}

// Finds the changed list by control name. The tests for empty names keep an absent list from
// matching a control without a name. A control that belongs to no list changes nothing and still
// returns 0.
int UpdateSelector(Selector* sel, int panel, int control)
{
    if (!sel || !sel->state || panel != sel->panel) return -1;
    const std::string name = ui::ctrlName(panel, control);
    const int value = ui::intValue(panel, control, -1);
    SelectorHolder& st = *sel->state;
    if (!sel->program.empty() && name == sel->program) {
        SelectorSetProgram(&st, value, sel->offerAllYears);
        RefreshSelections(sel);
    } else if (!sel->year.empty() && name == sel->year) {
        SelectorSetYear(&st, value);
        RefreshSelections(sel);
    } else if (!sel->branch.empty() && name == sel->branch) {
        SelectorSetBranch(&st, value);
        RefreshSelections(sel);
    } else if (!sel->group.empty() && name == sel->group) {
        // No other list is built from group, course or student, so storing the value is enough and
        // no refill follows.
        st.group = value;
    } else if (!sel->course.empty() && name == sel->course) {
        st.course = value;
    } else if (!sel->student.empty() && name == sel->student) {
        st.student = value;
    }
    return 0;
}

int GetSelectorProgramListSize(const Selector* s) { return s && !s->program.empty() ? ui::itemCount(s->panel, s->program) : 0; }
int GetSelectorBranchListSize(const Selector* s) { return s && !s->branch.empty() ? ui::itemCount(s->panel, s->branch) : 0; }
int GetSelectorGroupListSize(const Selector* s) { return s && !s->group.empty() ? ui::itemCount(s->panel, s->group) : 0; }
int GetSelectorGroupListValue(const Selector* s, int index)
{
    // The -1 returned without a selector or group list equals SEL_GROUP_NONE.
    return s && !s->group.empty() ? ui::itemValue(s->panel, s->group, index, -1) : -1;
}

// ---- week slider and date texts ---------------------------------------------------------

namespace {

// A school-year date with its calendar year, in the long date format.
std::string dateText(int week, int day, int month)
{
    int d = day, m = month, y = -1;
    // The week and weekday are needed only to find the calendar year; d and m just receive the
    // other results, and the text uses the day and month passed in. Without a valid weekday the
    // year stays -1.
    const int weekday = dayOfWeek(day, month);
    if (weekday >= 0) getDMFromWDOW(week, weekday, &d, &m, &y);
    return getFormattedDateString(settings().longDateFormat, day, month, y);
}

std::string weekLabel(int week)
{
    int md = 0, mm = 0, my = 0, sd = 0, sm = 0, sy = 0;
    // Weekdays 0 and 6 are the two ends of the week. Each end gets its own year, so a week across
    // New Year can carry two.
    getDMFromWDOW(week, 0, &md, &mm, &my);
    getDMFromWDOW(week, 6, &sd, &sm, &sy);
    const std::string& format = settings().longDateFormat;
    return getFormattedDateString(format, md, mm, my) + " - " + getFormattedDateString(format, sd, sm, sy) + "  (" +
           std::to_string(week) + ")";
}

}  // namespace

int UpdateWeekSlider(int panel, const std::string& label, const std::string& slider, int week)
{
    if (week < 1 || week > 52) return 1;
    ui::setInt(panel, slider, week);
    ui::setText(panel, label, weekLabel(week));
    return 0;
}

int UpdateDate(int panel, const std::string& dateCtrl, const std::string& label, const std::string& slider, int day,
               int month)
{
    const int week = weekOfSchoolYear(day, month);
    if (week < 1 || week > 52) return 1;
    // The result can be ignored because the week was checked just above, before any control was
    // changed.
    UpdateWeekSlider(panel, label, slider, week);
    ui::setText(panel, dateCtrl, dateText(week, day, month));
    return 0;
}

void HandleWeekChange(int panel, int control, int event, const std::string& slider, const std::string& label,
                      const std::string& dateCtrl, const std::string& leftArrow, const std::string& rightArrow,
                      const std::function<void()>& refresh)
{
    const std::string name = ui::ctrlName(panel, control);
    // For an arrow this is still the old week, to be stepped below; for a slider event it is
    // already the new one.
    int week = ui::intValue(panel, slider, 1);
    bool moved = false;
    if (event == ui::EV_COMMIT && name == leftArrow) {
        // At week 1 `moved` stays false, so neither the label nor `refresh` is touched; the right
        // arrow does the same at week 52.
        if (week > 1) --week, moved = true;
    } else if (event == ui::EV_COMMIT && name == rightArrow) {
        if (week < 52) ++week, moved = true;
    } else if (name == slider && (event == ui::EV_VALUE_CHANGED || event == ui::EV_COMMIT)) {
        moved = true;
        if (!dateCtrl.empty()) ui::setText(panel, dateCtrl, "");
    }
    if (!moved) return;
    UpdateWeekSlider(panel, label, slider, week);
    // Runs last, so that the callback finds the slider and label already showing the new week.
    if (refresh) refresh();
}

int ParseDateText(const std::string& text, int* day, int* month)
{
    int d = 0, m = 0, y = 0;
    // Both failures return before the outputs are written, so the caller's day and month change
    // only on success. Either pointer may be null.
    if (scanFormattedDateString(settings().longDateFormat, text, &d, &m, &y) != 0) return -1;
    if (checkDate(d, m) != 0) return -2;
    if (day) *day = d;
    if (month) *month = m;
    return 0;
}

int WeekFromDateText(const std::string& text, int* week)
{
    int d = 0, m = 0;
    const int rc = ParseDateText(text, &d, &m);
    // A readable but invalid date ends here; only unreadable text goes on to be tried as a week
    // number.
    if (rc == -2) return -2;
    if (rc == 0) {
        // Unwrapped: the last days of the year's cycle lie after week 52.
        const int w = weekOfSchoolYear2(d, m);
        if (w < 1 || w > 52) return -1;
        if (week) *week = w;
        return 0;
    }
    // Not a date: a week number?
    size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    if (a == std::string::npos) return -1;
    const std::string t = text.substr(a, b - a + 1);
    // The limit of two digits keeps stoi within range, and signs are refused: " 07 " gives 7, "+7"
    // gives -1. "99" passes here and fails the range test below.
    if (t.empty() || t.size() > 2 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const int n = std::stoi(t);
    if (n < 1 || n > 52) return -1;
    if (week) *week = n;
    return 0;
}
