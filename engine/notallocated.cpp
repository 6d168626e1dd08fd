/*
 * Finds turn parts with fewer hours placed than planned and describes each as a table row.
 * NotAllocatedRows walks the course tree and decides from the allocation counters which turn parts
 * are short. The week text comes by another path: a PlacedHoursIndex is built once from the
 * lessons, and findUnallocatedPeriod compares it week by week with the turn's duration list. The
 * index is a copy, so it must be rebuilt after lessons change.
 */
#include "engine/notallocated.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/project.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "project/langtexts.h"

namespace {

constexpr int kLastWeek = 52;

// One decimal, always with '.'.
std::string oneDecimal(double v)
{
    // Even the widest float needs only 42 characters here: sign, 39 digits, point and one decimal.
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

// Whole amounts lose the decimal: 2.0 becomes "2", while 1.5 stays "1.5".
std::string amountText(float amount)
{
    if (amount == std::floor(amount)) return std::to_string(static_cast<int>(amount));
    return oneDecimal(amount);
}

const Course* courseOf(const TurnPart* tp)
{
    return tp && tp->turn && tp->turn->coursePart ? tp->turn->coursePart->course : nullptr;
}

// A custom number replaces the sum of the group sizes. Group ids without a record count as zero.
int studentCount(const TurnPart* tp)
{
    if (tp->use_cust_stud_num) return tp->actual_students;
    int n = 0;
    for (int id : tp->groups)
        if (const Group* g = GetGroupById(id)) n += g->size;
    return n;
}

}  // namespace

// The ids are sorted and made unique first, so that the second pass can find each lesson's bucket
// by binary search.
PlacedHoursIndex::PlacedHoursIndex()
{
    const auto& lessons = P().scheduleArray;
    for (const Schedule& s : lessons) ids_.push_back(s.turn_part_id);
    std::sort(ids_.begin(), ids_.end());
    ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
    byTurnPart_.resize(ids_.size());
    for (const Schedule& s : lessons) {
        const size_t i = static_cast<size_t>(std::lower_bound(ids_.begin(), ids_.end(), s.turn_part_id) - ids_.begin());
        // Two slots make an hour and an odd slot counts as a full one: 3 slots become 4 and give 2
        // hours.
        const int even = s.duration + (s.duration % 2 != 0 ? 1 : 0);
        byTurnPart_[i].push_back({s.fromWeek, s.toWeek, even / 2});
    }
}

int PlacedHoursIndex::hours(int turnPartId, int week) const
{
    auto it = std::lower_bound(ids_.begin(), ids_.end(), turnPartId);
    if (it == ids_.end() || *it != turnPartId) return 0;
    int sum = 0;
    for (const Entry& e : byTurnPart_[static_cast<size_t>(it - ids_.begin())])
        if (e.fromWeek <= week && week <= e.toWeek) sum += e.hours;
    return sum;
}

// A negative parse result counts as nothing planned, so it cannot lower the running sum.
float NotAllocPlannedHours(const TurnPart* turnPart, int week)
{
    if (!turnPart || !turnPart->turn) return 0;
    return std::max(0.0f, parseDurationStringForWeek(&turnPart->turn->durations, week));
}

// Because the sums run on, a surplus covers later weeks. With 2 hours planned each week and 4
// placed in week 1 only, weeks 1 and 2 balance and the run starts at week 3. When nothing is
// short, the caller's run is left as it was.
bool findUnallocatedPeriod(const TurnPart* turnPart, int startWeek, const PlacedHoursIndex& placed, MissingRun* run)
{
    if (!turnPart) return false;
    float planned = 0, got = 0;
    for (int w = std::max(1, startWeek); w <= kLastWeek; ++w) {
        planned += NotAllocPlannedHours(turnPart, w);
        got += static_cast<float>(placed.hours(turnPart->id, w));
        if (planned <= got) continue;
        MissingRun r{planned - got, w, w};
        while (r.toWeek < kLastWeek) {
            const int next = r.toWeek + 1;
            // Growth looks at the next week's own shortfall, not at the running sums.
            const float own = NotAllocPlannedHours(turnPart, next) - static_cast<float>(placed.hours(turnPart->id, next));
            if (own != r.amount) break;
            r.toWeek = next;
        }
        if (run) *run = r;
        return true;
    }
    return false;
}

std::string composeNotAllocWeeks(const TurnPart* turnPart, const PlacedHoursIndex& placed)
{
    std::string text;
    MissingRun run;
    int start = 1;
    while (start <= kLastWeek && findUnallocatedPeriod(turnPart, start, placed, &run)) {
        if (!text.empty()) text += ", ";
        text += std::to_string(run.fromWeek);
        if (run.toWeek != run.fromWeek) text += " - " + std::to_string(run.toWeek);
        text += " (" + amountText(run.amount) + ")";
        // The next search starts after the run with both sums at zero, so a reported shortage is
        // not counted again. It also guarantees that the loop advances.
        start = run.toWeek + 1;
    }
    return text;
}

std::string composeNotAllocCourseName(const TurnPart* turnPart)
{
    const Course* course = courseOf(turnPart);
    // A course found here also proves that the turn and its course part exist, which the lines
    // below dereference.
    if (!course) return {};
    const Turn* turn = turnPart->turn;
    const int full = (settings().settingsFlags & TUTOR_SHOW_MODE) ? 1 : 0;
    return course->name + ", " + mapTurnType(turn->coursePart->type) + ", " +
           composeTutorString(turn->tutors.data.data(), turn->tutors.count(), full) + " (" +
           StudentCountText(studentCount(turnPart)) + ")";
}

std::vector<NotAllocatedRow> NotAllocatedRows(bool showUndefined)
{
    std::vector<NotAllocatedRow> rows;
    const PlacedHoursIndex placed;
    for (const Course* course : P().courseMap)
        for (const CoursePart* part : course->courseParts)
            for (const Turn* turn : part->turns) {
                if (!showUndefined && (turn->tutors.count() == 0 || turn->durations.items.empty())) continue;
                for (const TurnPart* tp : turn->turnParts) {
                    if (!showUndefined && tp->groups.count() == 0) continue;
                    const int planned = getTurnPartExpectedHours(tp);
                    // Both counters reduce the shortage, but only allocated is shown as placed.
                    // With 8 units planned, 4 in allocated and 2 in allocatedD, the row stays and
                    // shows 4 planned and 2 placed hours.
                    if (planned <= tp->allocated + tp->allocatedD) continue;
                    NotAllocatedRow row;
                    row.label = composeNotAllocCourseName(tp);
                    row.plannedHours = planned / 2;
                    row.placedHours = tp->allocated / 2;
                    row.weeks = course->type != 0 ? std::string("-") : composeNotAllocWeeks(tp, placed);
                    row.turnPartId = tp->id;
                    rows.push_back(std::move(row));
                }
            }
    return rows;
}
