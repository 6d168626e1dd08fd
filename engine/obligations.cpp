/*
 * Builds the obligation tables of a tutor, a group or a course, and the course points a group
 * collects. Each table function walks the course tree, or one course of it, and calls a row
 * function for each match. The row function formats the cells and adds its hours to the sums
 * passed in, so the totals grow as rows are made. An unknown id gives an untouched, empty result.
 * Hours are halved from allocation units before they are summed, and calcObl scales them only when
 * they are printed.
 */
#include "engine/obligations.h"

#include <cstdio>

#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/program.h"
#include "model/project.h"
#include "model/settings.h"
#include "model/tutor.h"

namespace {

std::string formatOne(float value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(value));
    return buf;
}

int rowHeight() { return settings().advanced.OblRowHeight; }

// The setting is a negative one: only the value 1 switches the details off.
bool detailedCourseInfo() { return settings().advanced.TurnOffDetailedCourseInfo != 1; }

const Course* courseOf(const Turn* turn)
{
    return turn && turn->coursePart ? turn->coursePart->course : nullptr;
}

std::string typeName(const Turn* turn)
{
    return turn && turn->coursePart ? mapTurnType(turn->coursePart->type) : std::string();
}

// Weeks and hours of a weekly course, "-" for one counted in total hours.
std::string weeksText(const Turn* turn)
{
    const Course* course = courseOf(turn);
    if (course && course->type != 0) return "-";
    return GetOblDurationString(&turn->durations);
}

// With no turn parts there is nothing left to place, so any count from 0 up passes.
bool allTurnPartsAllocated(const Turn* turn) { return getAllocatedTurnParts(turn) >= turn->turnParts.count(); }

}  // namespace

// Scales an hour count by the configured length in minutes: with doubleDuration 90, a value of 2
// becomes 3.0.
float calcObl(float value) { return static_cast<float>(value * settings().doubleDuration / 60.0); }

std::string FormatOblHours(int hours) { return formatOne(calcObl(static_cast<float>(hours))); }

std::string FormatOblHourPair(int planned, int placed)
{
    return FormatOblHours(planned) + " (" + FormatOblHours(placed) + ")";
}

// Counts only turn parts that list this very group; subgroups are added by GroupObligationPoints.
int getNumPointsSubgroup(const Group* group)
{
    if (!group) return 0;
    int points = 0;
    for (const Course* course : P().courseMap) {
        bool found = false;
        for (const CoursePart* part : course->courseParts) {
            for (const Turn* turn : part->turns) {
                for (const TurnPart* tp : turn->turnParts)
                    if (IntListContains(&tp->groups, group->id)) {
                        // The flag carries the exit through the three loops, so a course gives its
                        // points once even if the group attends several of its turn parts.
                        found = true;
                        break;
                    }
                if (found) break;
            }
            if (found) break;
        }
        if (found) points += course->points;
    }
    return points;
}

// Lists the programs with their years, then the branches. A course "Algebra" in years 1 and 2 of
// program "CS" and in its branch "X" reads "Algebra (P/CS,1,2:X)".
std::string TutorObligationCourseLabel(const Course* course)
{
    if (!course) return {};
    if (!detailedCourseInfo()) return course->name;
    std::string label = course->name + " (";
    Project& p = P();
    for (const Program& program : p.programArray) {
        std::string years;
        // Years count from 1, and each is added with a leading comma that also separates it from
        // the program name.
        for (int y = 1, count = ProgramYearCount(program); y <= count; ++y)
            if (isInProgram(course, program.id, y)) years += "," + std::to_string(y);
        if (!years.empty()) label += "P/" + program.name + years + ":";
        for (const Branch& branch : p.branchArray)
            if (branch.program_id == program.id && isInBranch(course, branch.id)) label += branch.name + ",";
    }
    // Each branch name ends with a comma, so the last one is cut before the bracket closes.
    if (!label.empty() && label.back() == ',') label.pop_back();
    return label + ")";
}

// The sums are changed only for a real turn; null gives an empty row and leaves them alone.
ObligationRow TutorObligationRow(const Turn* turn, ObligationSums& sums)
{
    ObligationRow row;
    if (!turn) return row;
    // Halved as integers before summing, so the total equals the sum of the hours in the rows: 5
    // units count as 2 hours.
    const int planned = getTurnSupposedHours(turn) / 2;
    const int placed = getTurnAllocatedHours(turn) / 2;
    sums.planned += planned;
    sums.placed += placed;
    const std::string label = TutorObligationCourseLabel(courseOf(turn));
    row.height = rowHeight();
    // One line takes 18, and each full 90 bytes of label add 20: 89 bytes give 18, 100 bytes give
    // 38. This replaces the configured height when details are on.
    if (detailedCourseInfo()) row.height = static_cast<int>(label.size() / 90) * 20 + 18;
    row.cells = {label, typeName(turn), std::to_string(turn->turnParts.count()), weeksText(turn),
                 FormatOblHourPair(planned, placed)};
    row.allocated = getAllocatedTurnParts(turn) == turn->turnParts.count();
    return row;
}

ObligationRow GroupObligationRow(const std::string& groupName, const TurnPart* turnPart, ObligationSums& sums)
{
    ObligationRow row;
    if (!turnPart || !turnPart->turn) return row;
    const Turn* turn = turnPart->turn;
    const Course* course = courseOf(turn);
    // Course type 1 takes its hours from the modular sum; other types, and a turn without a
    // course, use the plain one.
    const float hours = course && course->type == 1 ? getTotalDurationHrsModular(&turn->durations)
                                                    : getTotalDurationHrs(&turn->durations);
    // The share in allocatedD is taken off the planned hours here instead of being added to the
    // placed ones.
    const float planned = hours - static_cast<float>(turnPart->allocatedD / 2);
    sums.planned = static_cast<int>(static_cast<float>(sums.planned) + planned);
    sums.placed += turnPart->allocated / 2;
    row.height = rowHeight();
    row.cells = {course ? course->name : std::string(), groupName, typeName(turn),
                 GetOblDurationString(&turn->durations)};
    row.allocated = isTurnPartAllocated(turnPart);
    return row;
}

ObligationRow CourseObligationRow(const Turn* turn, ObligationSums& sums)
{
    ObligationRow row;
    if (!turn) return row;
    const int planned = getTurnSupposedHours(turn) / 2;
    const int placed = getTurnAllocatedHours(turn) / 2;
    sums.planned += planned;
    sums.placed += placed;
    std::string weeks = weeksText(turn);
    const Course* course = courseOf(turn);
    // Courses counted in total hours show "-", so the multiplier is added only to weekly ones:
    // three turn parts append " (x3)".
    if ((!course || course->type == 0) && turn->turnParts.count() >= 2)
        weeks += " (x" + std::to_string(turn->turnParts.count()) + ")";
    const int full = (settings().settingsFlags & TUTOR_SHOW_MODE) ? 1 : 0;
    row.height = rowHeight();
    row.cells = {getTutorString(turn->tutors.data.data(), turn->tutors.count(), full), typeName(turn), weeks,
                 FormatOblHourPair(planned, placed)};
    row.allocated = allTurnPartsAllocated(turn);
    return row;
}

ObligationTable TutorObligations(int tutorId)
{
    ObligationTable t;
    const Tutor* tutor = getTutorById(tutorId);
    if (!tutor) return t;
    t.name = tutorFullName(*tutor);
    for (const Course* course : P().courseMap)
        for (const CoursePart* part : course->courseParts)
            for (const Turn* turn : part->turns)
                for (int id : turn->tutors)
                    if (id == tutorId) t.rows.push_back(TutorObligationRow(turn, t.sums));
    return t;
}

namespace {

// Matches direct membership only. The caller passes the same table for several groups, so rows and
// sums accumulate.
void addGroupObligationRows(ObligationTable& t, const Group* group)
{
    for (const Course* course : P().courseMap)
        for (const CoursePart* part : course->courseParts)
            for (const Turn* turn : part->turns)
                for (const TurnPart* tp : turn->turnParts)
                    if (IntListContains(&tp->groups, group->id))
                        t.rows.push_back(GroupObligationRow(group->name, tp, t.sums));
}

}  // namespace

// The group's own rows come first, then those of each descendant. A turn part that lists both the
// group and a descendant gives one row for each.
ObligationTable GroupObligations(int groupId)
{
    ObligationTable t;
    Project& p = P();
    const Group* group = GetGroupById(&p.groupMap, groupId);
    if (!group) return t;
    t.name = group->name;
    addGroupObligationRows(t, group);
    for (const Group* g : GetGroupDescendents(&p.groupMap, group, -1)) addGroupObligationRows(t, g);
    return t;
}

ObligationTable CourseObligations(int courseId)
{
    ObligationTable t;
    const Course* course = getCourseById(courseId);
    if (!course) return t;
    t.name = course->name;
    for (const CoursePart* part : course->courseParts)
        for (const Turn* turn : part->turns) t.rows.push_back(CourseObligationRow(turn, t.sums));
    return t;
}

// Points are added per group, so a course attended by the group and by a subgroup counts once for
// each of them.
GroupPoints GroupObligationPoints(int groupId)
{
    GroupPoints r;
    Project& p = P();
    const Group* group = GetGroupById(&p.groupMap, groupId);
    if (!group) return r;
    r.points = getNumPointsSubgroup(group);
    for (const Group* g : GetGroupDescendents(&p.groupMap, group, -1)) r.points += getNumPointsSubgroup(g);
    if (const Branch* branch = getBranchById(group->branch_id)) {
        r.required = branch->points;
        // A branch with 0 points has no requirement of its own, and the program's value is used
        // instead.
        if (r.required == 0)
            if (const Program* program = getProgramById(branch->program_id)) r.required = program->points;
    }
    return r;
}

// Without a requirement the result is -1 in place of a colour. Reaching the requirement exactly is
// enough: 60 of 60 gives 0x008000, 59 gives 0xFF0000.
int GroupPointsColor(const GroupPoints& points)
{
    if (points.required == 0) return -1;
    return points.points < points.required ? 0xFF0000 : 0x008000;
}
