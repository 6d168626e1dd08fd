// The placement test: the checks a candidate day and start must pass, in
// their order, then the room choice and the checks that need the room.
#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/placement.h"

// Decides whether a lesson source may stand at a given day and start slot, and in which room.
// TrySet calls testPlacement, which wraps the candidate in a PlacementCheck, runs a table of
// checks up to the first refusal, picks a room and then applies the remaining checks; place is
// reached only when nothing refuses. The checks read the engine's working grids and hour tallies,
// which must already describe the source under test, because they are indexed by day or by
// position in its tutor list and not by source. Room choice draws on fitting lists kept per source
// and pass phase. refusedWherever runs a subset of the same checks, whose answer does not depend
// on where other sources stand.
const char* PlacementRefusalName(PlacementRefusal r)
{
    switch (r) {
    case PlacementRefusal::None: return "placed";
    case PlacementRefusal::NotPlaceable: return "not placeable";
    case PlacementRefusal::TurnHourLimit: return "turn hour limit";
    case PlacementRefusal::PreferredStart: return "preferred start";
    case PlacementRefusal::NotExchangeable: return "not exchangeable";
    case PlacementRefusal::WeekendDay: return "weekend day";
    case PlacementRefusal::PastTheDay: return "past the day";
    case PlacementRefusal::FirstOrFifthHour: return "first or fifth hour";
    case PlacementRefusal::Holiday: return "holiday";
    case PlacementRefusal::ShiftHours: return "shift hours";
    case PlacementRefusal::AdvancedTiming: return "advanced timing";
    case PlacementRefusal::Anchor: return "anchor";
    case PlacementRefusal::PrimaryEnd: return "primary end";
    case PlacementRefusal::Term: return "term";
    case PlacementRefusal::DayFlag: return "day flag";
    case PlacementRefusal::PauseAfterHour: return "pause after each hour";
    case PlacementRefusal::HoursLimit: return "hours limit";
    case PlacementRefusal::Collision: return "collision";
    case PlacementRefusal::TutorBreak: return "tutor break";
    case PlacementRefusal::GroupBreak: return "group break";
    case PlacementRefusal::PreferredRoom: return "preferred room";
    case PlacementRefusal::Block: return "block";
    case PlacementRefusal::SameTurnPart: return "same turn part";
    case PlacementRefusal::NoRoom: return "no room";
    case PlacementRefusal::CourseOrder: return "course order";
    case PlacementRefusal::Trips: return "trips";
    case PlacementRefusal::LockedLater: return "locked lesson of a later week";
    }
    return "?";
}

// One candidate (source, day, start) under test.
struct PlacementCheck {
    // Held by reference, so a check sees the engine's current state and must not outlive it. The
    // const methods can still change the engine through e, as noCollision and noBlock do.
    GenEngine& e;
    const GenData& data;
    const GenSettings& st;
    const OptSrc& J;
    // Members are initialised in declaration order, so J has to stay declared above dur, end and
    // self, which are computed from it. The end slot is exclusive. self is the source's index only
    // in state 2; otherwise it is -1, the same value as a free grid cell, so comparing a cell with
    // self then excuses nothing extra.
    const int j, day, start, dur, end, partnerDay, self, slots;
    const bool exchange, skipShiftRule;

    // A partner day of 0 or more switches on exchange mode; -1 means an ordinary placement. The
    // source index is used at once, so it must be valid before any check runs.
    PlacementCheck(GenEngine& engine, int source, int d, int s, int partner, bool skipShift)
        : e(engine), data(engine.data), st(engine.st), J(engine.src[static_cast<size_t>(source)]), j(source), day(d),
          start(s), dur(J.duration), end(s + J.duration), partnerDay(partner), self(J.state == 2 ? source : -1),
          slots(engine.st.slotsPerDay), exchange(partner >= 0), skipShiftRule(skipShift)
    {
    }

    // An hour is two slots. The "to" settings give the last hour's starting slot, so endLimit adds
    // 2 to get an exclusive end: with primaryTo 28 the limit is 30, and a two-slot lesson may
    // start at 28.
    int shiftFirst() const { return J.shiftStart > 0 ? J.shiftStart : st.primaryFrom; }
    int endLimit() const { return (J.shiftStart != 0 ? st.secondShiftTo : st.primaryTo) + 2; }
    const GenGroup& group(int g) const { return data.groups[static_cast<size_t>(g)]; }

    // A fixed source, another course than the one generated, or no cell at all.
    bool placeable() const
    {
        if (J.state == 1) return false;
        if (e.generateOnlyCourseId >= 0 && J.courseId != e.generateOnlyCourseId) return false;
        // The upper bound of start is left to withinTheDay; here only the day is fully bounded,
        // because later checks use it as an array index.
        return day >= 0 && day < GEN_DAYS && start >= 0 && dur > 0;
    }

    // The turn's weekly limit counts the standing slots of the turn part.
    bool turnHourLimit() const
    {
        // A limit of zero or less means unlimited, and a source without a turn part has no tally
        // to read.
        if (J.turnHourLimit <= 0 || J.turnPart < 0) return true;
        // A source already standing is included in the tally, so its own slots are taken off
        // first; otherwise moving it could be refused because of itself.
        int placed = e.placedSlots[static_cast<size_t>(J.turnPart)] - (J.state == 2 ? dur : 0);
        // Compares what stands before this lesson is added: a limit of 3 hours is 6 slots, so 4
        // standing slots pass and 6 refuse.
        return placed < 2 * J.turnHourLimit;
    }

    bool preferredStart() const
    {
        // A negative preference means none. A positive tendency makes the preferred slot the
        // earliest start, a negative one makes it the latest, and zero leaves it unenforced here.
        if (J.preferredStart < 0) return true;
        if (J.dayTendency > 0 && start < J.preferredStart) return false;
        if (J.dayTendency < 0 && start > J.preferredStart) return false;
        return true;
    }

    // Exchange mode leaves ordered, same-time and block sources where they are.
    bool exchangeable() const
    {
        if (!exchange) return true;
        // Only the first group's seqField is looked at, and conditions 15 and 17 waive this rule
        // but not the one below.
        if (e.condition != 15 && e.condition != 17 && !J.groups.empty() && group(J.groups[0]).seqField != 0)
            return false;
        return J.blockIndex == -1 && !J.sameTime;
    }

    bool weekendDay() const
    {
        // Days count from 0 for Monday, so 5 is Saturday and 6 is Sunday, each opened by its own
        // flag.
        if (day == 6 && !(st.settingsFlags & GENERATE_SUNDAYS)) return false;
        if (day == 5 && !(st.settingsFlags & GENERATE_SATURDAYS)) return false;
        return true;
    }

    // The end is exclusive, so a lesson may finish exactly at the last slot: with 30 slots, start
    // 28 and duration 2 pass, start 29 does not. The grid loops further on rely on this bound.
    bool withinTheDay() const { return end <= slots; }

    // Exchange mode: a lesson at its shift's first hour (or the fifth) stays.
    bool firstOrFifthHour() const
    {
        if (!exchange || skipShiftRule || J.state != 2) return true;
        if ((st.settingsFlags & MUST_FIRSTH) && J.start == shiftFirst()) return false;
        // Eight slots are four hours, so a shift that begins at slot 16 has its fifth hour at slot
        // 24.
        if ((st.settingsFlags & FIVE_HOURS) && J.start == shiftFirst() + 8) return false;
        return true;
    }

    bool notHoliday() const
    {
        // The week is range-checked before it indexes the holiday table; a week outside 1 to 52 is
        // treated as having no holidays.
        return !((st.advancedFlags & ADV_DO_NOT_GENERATE_HOLIDAYS) && e.week >= 1 && e.week <= 52 &&
                 data.holidays[static_cast<size_t>(e.week)][static_cast<size_t>(day)]);
    }

    bool shiftHours() const
    {
        // A source with its own shift start is held to the second shift's end, and the flag lets
        // it begin one hour (two slots) early.
        if (J.shiftStart != 0)
            return end <= st.secondShiftTo + 2 &&
                   start >= J.shiftStart - ((st.settingsFlags & GENERATE_ALLOW_FORH) ? 2 : 0);
        // The later, secondary end is accepted here even when hours are not relaxed; primaryEnd
        // then cuts it back. Only the earliest start depends on relaxHours in this check.
        return end <= st.secondaryTo + 2 && start >= (e.relaxHours ? st.secondaryFrom : st.primaryFrom);
    }

    bool advancedTiming() const
    {
        if (!J.hasTiming()) return true;
        const GenTiming& t = J.timing[static_cast<size_t>(day)];
        // toSlot is the last usable slot, inclusive, hence end - 1: for a window from 4 to 7, a
        // two-slot lesson may start at 6 but not at 7.
        return t.enabled == 1 && start >= t.fromSlot && end - 1 <= t.toSlot;
    }

    bool anchors() const
    {
        // Each anchor sets a minimum distance from a reference source: after it, or before it when
        // negative is set. A reference in state 0 stands nowhere yet and so cannot refuse
        // anything.
        for (const GenAnchor& a : J.anchors) {
            if (a.offset == 0 || a.refSource < 0) continue;
            const OptSrc& R = e.src[static_cast<size_t>(a.refSource)];
            if (R.state == 0) continue;
            if ((st.displayFlags & ANCHORS_SAME_DAY) && a.inHours && R.day != day) return false;
            if (a.inHours) {
                // Day and slot are put on one continuous line, so distances can cross midnight:
                // with 30 slots a day, day 1 slot 4 becomes 34. Offsets in hours are doubled into
                // slots. After a reference at 4 with duration 2, an offset of 2 hours needs a
                // start of at least 4 + 2 + 4 = 10.
                int mine = day * slots + start, ref = R.day * slots + R.start;
                if (!a.negative && mine < ref + R.duration + 2 * a.offset) return false;
                if (a.negative && mine + dur + 2 * a.offset > ref) return false;
            } else {
                // Offsets not given in hours compare whole days and ignore the slot: for a
                // reference on day 1 and offset 1, the candidate must be on day 2 or later, or on
                // day 0 when negative.
                if (!a.negative && day - R.day < a.offset) return false;
                if (a.negative && R.day - day < a.offset) return false;
            }
        }
        return true;
    }

    bool primaryEnd() const { return e.relaxHours || end <= endLimit(); }

    bool term() const
    {
        // Term 1 refuses a start later than the last regular hour. For lessons of two slots or
        // more, primaryEnd already ensures this unless relaxHours waives it. Term 2 below keeps
        // the shift's first hour free: a shift starting at 16 needs a start of 18 or later.
        if (J.term == 1 && start > endLimit() - 2) return false;
        if (J.term == 2 && start < shiftFirst() + 2) return false;
        return true;
    }

    bool dayFlag() const { return J.turnFlag(day) != 0; }

    bool pauseAfterEachHour() const
    {
        // The pause is counted directly in slots, not doubled from hours, and only the group grid
        // is searched. With n 1, start 10 and duration 2, cells 9 and 12 must be free or hold this
        // source; the clamps keep the search inside the day.
        const int n = st.addPauseAfterEachHour;
        if (n <= 0) return true;
        for (int c = std::max(0, start - n); c < start; ++c)
            if (e.grpGrid[day][c] != -1 && e.grpGrid[day][c] != self) return false;
        for (int c = end; c < std::min(slots, end + n); ++c)
            if (e.grpGrid[day][c] != -1 && e.grpGrid[day][c] != self) return false;
        return true;
    }

    // Daily and weekly hours of every tutor and group (not on the partner's own day).
    bool hoursLimits() const
    {
        // Leaves the whole check, so the weekly and group limits are skipped on that day along
        // with the daily ones.
        if (day == partnerDay) return true;
        // m is a position in the source's tutor list, and tutDay and tutWeek follow that same
        // order, so they must be loaded for this source.
        for (size_t m = 0; m < J.tutors.size() && m < e.tutDay.size(); ++m) {
            const GenTutor& T = data.tutors[static_cast<size_t>(J.tutors[m])];
            // A tutor without a daily limit takes the general one. Hours become slots: a limit of
            // 4 gives 8, so 6 slots already taken plus a duration of 2 still pass.
            int daily = (T.dailyHrs > 0 ? T.dailyHrs : st.maxTutHrs) * 2;
            if (e.tutDay[m][static_cast<size_t>(day)] + dur > daily) return false;
            if (e.tutWeek[m] + dur > st.maxTutHrsWeek * 2) return false;
        }
        if (J.groups.empty()) return true;
        // Groups are tallied the other way round from tutors: these values are slots still left,
        // not slots used.
        return dur <= e.grpDayLeft[static_cast<size_t>(day)] && dur <= e.grpWeekLeft;
    }

    // The cells must be free in the working grids; a source standing in the
    // way of one of the two is remembered as a blocker.
    bool noCollision() const
    {
        // The loop carries on after the first taken cell so that blockers over the whole span are
        // collected, not just the first.
        bool taken = false;
        for (int c = start; c < end; ++c) {
            int t = e.tutGrid[day][c], g = e.grpGrid[day][c];
            if (t == self) t = -1;
            if (g == self) g = -1;
            if (t == -1 && g == -1) continue;
            taken = true;
            // Comparing the two tests for inequality acts as an exclusive or: a cell taken in both
            // grids names no blocker.
            if (e.collectBlockers && ((t == -1) != (g == -1))) e.addBlocker(t != -1 ? t : g);
        }
        return !taken;
    }

    // No run of more than mandatoryBreak hours without a free slot.
    bool runFits(const int (*grid)[GEN_GRID_SLOTS]) const
    {
        const int limit = st.mandatoryBreak * 2;
        // Counts the occupied slots that touch the lesson on either side, stopping at a free cell
        // or one of its own. With a break after 4 hours the limit is 8 slots: 4 before, 2 own and
        // 2 after pass, a ninth refuses. A lesson with no neighbours passes whatever its length.
        int left = 0, right = 0;
        for (int c = start - 1; c >= 0 && grid[day][c] != -1 && grid[day][c] != self; --c) ++left;
        for (int c = end; c < slots && grid[day][c] != -1 && grid[day][c] != self; ++c) ++right;
        return (left + right) == 0 || left + dur + right <= limit;
    }
    bool tutorBreak() const { return !(st.moreFlags & MANDATORY_CHECK_PROF) || runFits(e.tutGrid); }
    bool groupBreak() const
    {
        if (!(st.settingsFlags & MANDATORY_BREAK_CHECK)) return true;
        // One group that is not exempt is enough to require the check; a source with no groups
        // passes.
        bool any = false;
        for (int g : J.groups)
            if (!group(g).breakExempt) any = true;
        return !any || runFits(e.grpGrid);
    }

    // Outside exchange mode a source with a preferred room stands in it (a
    // repeated lesson stands in its remembered room instead).
    bool preferredRoom() const
    {
        // chooseRoom tests the preferred room again with the excluded rooms; testing it here as
        // well stops earlier and reports the more exact refusal.
        if (J.preferredRoom < 0 || exchange || e.memoryRoom >= 0) return true;
        return e.roomFree(J.preferredRoom, day, start, dur, self);
    }

    // Reservations of the tutors, the groups and the groups above them.
    bool noBlock() const
    {
        DayBits cells = DayBits::range(start, dur);
        for (int t : J.tutors) {
            // Must come before tutorLoad_ is read for this tutor.
            e.ensureTutorLoad(t);
            if (e.tutorLoad_[static_cast<size_t>(t)].blocked[static_cast<size_t>(day)].any(cells)) return false;
        }
        for (int g : J.groups) {
            if (e.groupBlock_[static_cast<size_t>(g)][static_cast<size_t>(day)].any(cells)) return false;
            // Climbs the chain of parents, so a reservation on a higher group also binds the
            // groups below it. The depth cap ends the walk even if the parent links form a loop.
            for (int p = group(g).parent, depth = 0; p >= 0 && depth < 64; p = group(p).parent, ++depth)
                if (e.groupBlock_[static_cast<size_t>(p)][static_cast<size_t>(day)].any(cells)) return false;
        }
        return true;
    }

    // Lessons of one turn part keep to different (and not neighbouring) days.
    bool sameTurnPart() const
    {
        auto it = e.srcByTurnPart_.find(J.turnPart);
        if (it == e.srcByTurnPart_.end()) return true;
        // Grouping applies only to one-hour lessons (two slots). It permits a second lesson on the
        // same day and also turns off the neighbouring-day rule.
        const bool grouping = (st.settingsFlags & COURSE_GROUPING) && dur == 2;
        const bool neighbours = (J.turnFlags & 0x1) || (!(st.settingsFlags & GENERATE_PAUSE_ONE) && J.lessonsInWeek == 2);
        int sameDay = 0;
        for (int k : it->second) {
            if (k == j) continue;
            const OptSrc& K = e.src[static_cast<size_t>(k)];
            if (K.state == 0) continue;
            if (K.day == day) {
                if (!grouping) return false;
                // At most one other lesson may share the day, and it must touch this one: with a
                // lesson at 8 to 10, a two-slot candidate may start at 10 or at 6.
                if (++sameDay > 1) return false;
                if (!(K.start + K.duration == start || K.start == end)) return false;
            } else if (!grouping && neighbours && (K.day == day - 1 || K.day == day + 1)) {
                return false;
            }
        }
        return true;
    }

    // Sources of one course sharing a group keep their order.
    bool courseOrder() const
    {
        auto it = e.srcByCourse_.find(J.courseId);
        // A list of one holds no other source to be ordered against.
        if (it == e.srcByCourse_.end() || it->second.size() <= 1) return true;
        for (int k : it->second) {
            if (k == j) continue;
            const OptSrc& K = e.src[static_cast<size_t>(k)];
            if (K.state == 0) continue;
            bool related = false;
            for (int g : J.groups) {
                int pg = group(g).parent;
                for (int h : K.groups) {
                    int ph = group(h).parent;
                    // Sources are related when they share a group or when one's group is the
                    // direct parent of the other's. Two subgroups of the same parent do not count
                    // as related.
                    if (h == g || h == pg || g == ph) related = true;
                }
            }
            if (!related) continue;
            if (J.courseFlag8 && K.day == day) return false;
            // The lower courseFlag4 goes first, by day and then by start. If K has 1 and stands on
            // day 2 while this source has 2, the candidate needs day 3 or later, or day 2 with a
            // start no earlier than K's. Equal values leave the pair unordered.
            if (K.courseFlag4 < J.courseFlag4) {  // k comes first
                if (K.day > day) return false;
                if (K.day == day && K.start > start) return false;
            } else if (J.courseFlag4 < K.courseFlag4) {
                if (day > K.day) return false;
                if (day == K.day && start > K.start) return false;
            }
        }
        return true;
    }

    bool trips(int room) const
    {
        const GenRoom& R = data.rooms[static_cast<size_t>(room)];
        // A room with neither city nor building set involves no trips.
        if (R.cityId == 0 && R.buildingId == 0) return true;
        int kind = 0;
        if (!J.tutors.empty()) {
            int n = e.CountTrips(data.tutors[static_cast<size_t>(J.tutors[0])].cityId, e.tutGrid, day, start, dur, room, &kind);
            // Until relaxLimits is set, a count above 1 refuses even if the setting allows more:
            // with a maximum of 3, a count of 2 passes only once limits are relaxed. Only the
            // first tutor, and below only the first group, is counted.
            if (kind == 2 || n > st.maxTutTrvls || (!e.relaxLimits && n > 1)) return false;
        }
        if (!J.groups.empty()) {
            int n = e.CountTrips(group(J.groups[0]).cityId, e.grpGrid, day, start, dur, room, &kind);
            if (kind == 2 || n > st.maxGrpTrvls || (!e.relaxLimits && n > 1)) return false;
        }
        return true;
    }
};

namespace {

using CheckFn = bool (PlacementCheck::*)() const;
// Pairs a check with the refusal reported when it returns false. The order of the table matters:
// placeable must come first because later checks index by day, and withinTheDay must come before
// the checks that scan grid cells. Order also decides which reason is reported when several would
// refuse.
struct NamedCheck {
    PlacementRefusal refusal;
    CheckFn passes;
};

// The checks before the room choice, in their order.
constexpr NamedCheck kChecks[] = {
    {PlacementRefusal::NotPlaceable, &PlacementCheck::placeable},
    {PlacementRefusal::TurnHourLimit, &PlacementCheck::turnHourLimit},
    {PlacementRefusal::PreferredStart, &PlacementCheck::preferredStart},
    {PlacementRefusal::NotExchangeable, &PlacementCheck::exchangeable},
    {PlacementRefusal::WeekendDay, &PlacementCheck::weekendDay},
    {PlacementRefusal::PastTheDay, &PlacementCheck::withinTheDay},
    {PlacementRefusal::FirstOrFifthHour, &PlacementCheck::firstOrFifthHour},
    {PlacementRefusal::Holiday, &PlacementCheck::notHoliday},
    {PlacementRefusal::ShiftHours, &PlacementCheck::shiftHours},
    {PlacementRefusal::AdvancedTiming, &PlacementCheck::advancedTiming},
    {PlacementRefusal::Anchor, &PlacementCheck::anchors},
    {PlacementRefusal::PrimaryEnd, &PlacementCheck::primaryEnd},
    {PlacementRefusal::Term, &PlacementCheck::term},
    {PlacementRefusal::DayFlag, &PlacementCheck::dayFlag},
    {PlacementRefusal::PauseAfterHour, &PlacementCheck::pauseAfterEachHour},
    {PlacementRefusal::HoursLimit, &PlacementCheck::hoursLimits},
    {PlacementRefusal::Collision, &PlacementCheck::noCollision},
    {PlacementRefusal::TutorBreak, &PlacementCheck::tutorBreak},
    {PlacementRefusal::GroupBreak, &PlacementCheck::groupBreak},
    {PlacementRefusal::PreferredRoom, &PlacementCheck::preferredRoom},
    {PlacementRefusal::Block, &PlacementCheck::noBlock},
    {PlacementRefusal::SameTurnPart, &PlacementCheck::sameTurnPart},
};

// The checks in their order, each called directly (the first refusal).
template <size_t... I>
PlacementRefusal runChecks(const PlacementCheck& c, std::index_sequence<I...>)
{
    // In the fold, a passing check short-circuits the ||. A failing one stores its refusal and
    // yields false through the comma, which stops the && chain, so later checks are not called.
    PlacementRefusal refused = PlacementRefusal::None;
    (void)((((c.*kChecks[I].passes)()) || (refused = kChecks[I].refusal, false)) && ...);
    return refused;
}

}  // namespace

// The busy bits answer quickly but do not say who occupies a cell. They are enough when the source
// is not in this room; otherwise each cell's occupant has to be compared with self.
bool GenEngine::roomFree(int room, int day, int start, int dur, int self) const
{
    // a source of its own in the room (exchange mode) counts its cells as free
    if (self < 0 || src[static_cast<size_t>(self)].room != room)
        return !roomBusy_[static_cast<size_t>(room) * GEN_DAYS + static_cast<size_t>(day)].any(DayBits::range(start, dur));
    for (int c = start; c < start + dur; ++c) {
        int v = roomGrid_[cell(room, day, c)];
        if (v != ROOM_FREE && !(self >= 0 && v == self)) return false;
    }
    return true;
}

int GenEngine::chooseRoom(int j, int day, int start, int partnerDay, const std::vector<int>& excluded)
{
    const OptSrc& J = src[static_cast<size_t>(j)];
    int self = J.state == 2 ? j : -1;
    auto isExcluded = [&](int r) { return std::find(excluded.begin(), excluded.end(), r) != excluded.end(); };
    // A remembered room is the only one considered: if it is excluded or taken, the answer is -1
    // and neither the preferred room nor the lists are tried.
    if (memoryRoom >= 0) {
        if (memoryRoom < static_cast<int>(data.rooms.size()) && !isExcluded(memoryRoom) &&
            roomFree(memoryRoom, day, start, J.duration, self))
            return memoryRoom;
        return -1;
    }
    if (J.preferredRoom >= 0) {
        if (!isExcluded(J.preferredRoom) && roomFree(J.preferredRoom, day, start, J.duration, self)) return J.preferredRoom;
        if (partnerDay < 0) return -1;  // only an exchange takes another room
    }
    const FittingRooms& fits = fittingRooms(j);
    const DayBits cells = DayBits::range(start, J.duration);
    // The source's own cells are set in the busy bits of its present room, so that room goes
    // through roomFree, which can discount them. Other rooms take the quicker bit test.
    const int ownRoom = self >= 0 ? J.room : -1;
    auto qualifies = [&](int r) {
        if (!excluded.empty() && isExcluded(r)) return false;
        if (r != ownRoom) return !roomBusy_[static_cast<size_t>(r) * GEN_DAYS + static_cast<size_t>(day)].any(cells);
        return roomFree(r, day, start, J.duration, self);
    };
    auto pick = [&](size_t list) {
        int best = -1, bestSpare = 0, bestFree = 0;
        for (size_t at = fits.from[list]; at < fits.from[list + 1]; ++at) {
            const int r = fits.rooms[at];
            if (!qualifies(r)) continue;
            // The tightest fit wins: for 24 people, 25 seats (spare 1) beat 30 (spare 6). Equal
            // spare seats go to the room with fewer free cells, so rooms already in use fill up
            // first. Spare is negative when the largest room is accepted for an oversized source.
            int spare = data.rooms[static_cast<size_t>(r)].seats - J.size;
            int freeCells = roomFree_[static_cast<size_t>(r)];
            if (best < 0 || spare < bestSpare || (spare == bestSpare && freeCells < bestFree)) {
                best = r;
                bestSpare = spare;
                bestFree = freeCells;
            } else if (spare == bestSpare && freeCells == bestFree && uniform(0.0, 1.0) < 0.5) {
                best = r;
            }
        }
        return best;
    };
    // An earlier list wins outright: a later one is tried only when no room in this one qualifies,
    // even if it has a tighter fit.
    for (size_t list = 0; list + 1 < fits.from.size(); ++list) {
        int r = pick(list);
        if (r >= 0) return r;
    }
    return -1;
}

// The fitting rooms of each priority list, in the list's order, then the
// other rooms.
const GenEngine::FittingRooms& GenEngine::fittingRooms(int j)
{
    // Each source has two entries, the odd one for the first passes and the even one for later,
    // because the required properties differ between them.
    const size_t at = static_cast<size_t>(j) * 2 + (firstPasses ? 1 : 0);
    if (fittingRooms_.size() != src.size() * 2) fittingRooms_.assign(src.size() * 2, FittingRooms{});
    FittingRooms& f = fittingRooms_[at];
    if (!f.from.empty()) return f;
    const uint64_t* bits = roomsFitting(j);
    auto add = [&](const std::vector<int>& list) {
        for (int r : list)
            if (bits[static_cast<size_t>(r) >> 6] >> (r & 63) & 1) f.rooms.push_back(r);
        // Records where this list ends in the flat room array. List i runs from from[i] up to
        // from[i + 1], so lists of 3, 0 and 2 rooms give 0, 3, 3, 5, and an empty list keeps its
        // place.
        f.from.push_back(f.rooms.size());
    };
    f.from.push_back(0);
    for (const auto& list : roomsByPriority_) add(list);
    add(otherRooms_);
    return f;
}

// The rooms a source may have whatever stands where: usable, of its place,
// with the seats and the properties it needs (the parenthesised ones too
// after the first passes); worked out once a week for each value of
// firstPasses.
const uint64_t* GenEngine::roomsFitting(int j)
{
    // One bit per room, rounded up to whole 64-bit words: 70 rooms need 2.
    const size_t words = (data.rooms.size() + 63) / 64;
    const size_t at = (static_cast<size_t>(j) * 2 + (firstPasses ? 1 : 0));
    if (roomsFittingKnown_.size() != src.size() * 2) {
        fittingRooms_.clear();
        roomsFittingKnown_.assign(src.size() * 2, 0);
        roomsFitting_.assign(src.size() * 2 * std::max<size_t>(1, words), 0);
    }
    uint64_t* bits = &roomsFitting_[at * std::max<size_t>(1, words)];
    if (roomsFittingKnown_[at]) return bits;
    roomsFittingKnown_[at] = 1;
    const OptSrc& J = src[static_cast<size_t>(j)];
    for (size_t r = 0; r < data.rooms.size(); ++r) {
        const GenRoom& R = data.rooms[r];
        // The city is compared only when location selection is on and the source names a city. A
        // room with too few seats is still accepted if it has the largest seat count of all, so an
        // oversized source is not left without candidates for that reason.
        bool ok = R.usable && !(st.locSelMode != 0 && J.locationCity > 0 && R.cityId != J.locationCity) &&
                  !(R.seats < J.size && R.seats != data.largestSeats);
        // binary_search needs each room's props in ascending order.
        for (int p : J.requiredProps)
            if (ok && !std::binary_search(R.props.begin(), R.props.end(), p)) ok = false;
        if (!firstPasses)
            for (int p : J.optionalFirstProps)
                if (ok && !std::binary_search(R.props.begin(), R.props.end(), p)) ok = false;
        // The upper part of the index picks the word and the low six bits the position: room 70 is
        // bit 6 of word 1.
        if (ok) bits[r >> 6] |= uint64_t{1} << (r & 63);
    }
    return bits;
}

// Returns true when a locked lesson of a later week shares a group or tutor with this source at
// the same time. A clash in time alone only adds that lesson's room to excludedRooms.
bool GenEngine::lockedLaterConflict(int j, int day, int start, std::vector<int>* excludedRooms) const
{
    const OptSrc& J = src[static_cast<size_t>(j)];
    auto it = lockedByCoursePart_.find(J.coursePartId);
    if (it == lockedByCoursePart_.end()) return false;
    int end = start + J.duration;
    for (int li : it->second) {
        const GenLockedLesson& L = data.lockedLessons[static_cast<size_t>(li)];
        // Intersects the locked lesson's weeks with those after the current one, up to the
        // source's last week and the history window. In week 10 with a reset of 4, a lock over
        // weeks 8 to 20 leaves 11 to 13, provided the source runs that long; an empty range is
        // skipped.
        int lo = std::max(L.fromWeek, week + 1);
        int hi = std::min(L.toWeek, J.hoursLastWeek);
        if (st.resetCourseHistoryWeeks > 0) hi = std::min(hi, week + st.resetCourseHistoryWeeks - 1);
        if (lo > hi || L.day != day) continue;
        // Both spans have exclusive ends, so touching is no overlap: a lock at 8 to 10 does not
        // affect a start at 10.
        if (L.start >= end || start >= L.start + L.duration) continue;
        for (int g : J.groups)
            if (std::find(L.groups.begin(), L.groups.end(), g) != L.groups.end()) return true;
        for (int t : J.tutors)
            if (std::find(L.tutors.begin(), L.tutors.end(), t) != L.tutors.end()) return true;
        // Duplicates may be added; the list is only searched, so they do not matter.
        if (L.room >= 0) excludedRooms->push_back(L.room);
    }
    return false;
}

// The checks that read neither the working grids nor where other sources
// stand: what they refuse stays refused whatever is lifted or placed.
bool GenEngine::refusedWherever(int j, int day, int start)
{
    // Built without a partner, so exchange rules stay off. placeable comes first here too, as it
    // guards the day index. The result holds only while relaxHours and the other engine settings
    // read by these checks are unchanged, so a refusal must not be carried over into a relaxed
    // pass.
    const PlacementCheck c(*this, j, day, start, -1, false);
    return !c.placeable() || !c.preferredStart() || !c.weekendDay() || !c.withinTheDay() || !c.notHoliday() ||
           !c.shiftHours() || !c.advancedTiming() || !c.primaryEnd() || !c.term() || !c.dayFlag() || !c.noBlock();
}

// Writes *room only once the table of checks has passed, and a later check may still refuse after
// that, so the room is meaningful only when None is returned.
PlacementRefusal GenEngine::testPlacement(int j, int day, int start, int partnerDay, bool skipShiftRule, int* room)
{
    const PlacementCheck c(*this, j, day, start, partnerDay, skipShiftRule);
    const PlacementRefusal refused = runChecks(c, std::make_index_sequence<std::size(kChecks)>{});
    if (refused != PlacementRefusal::None) return refused;
    // Locked lessons of later weeks keep their rooms out of the choice.
    std::vector<int> excluded;
    // The conflict is kept back and reported last, so a missing room, course order or trips take
    // precedence as the stated reason.
    const bool lockedConflict = lockedLaterConflict(j, day, start, &excluded);
    *room = chooseRoom(j, day, start, partnerDay, excluded);
    if (*room < 0) return PlacementRefusal::NoRoom;
    if (!c.courseOrder()) return PlacementRefusal::CourseOrder;
    if (!c.trips(*room)) return PlacementRefusal::Trips;
    if (lockedConflict) return PlacementRefusal::LockedLater;
    return PlacementRefusal::None;
}

// Returns 1 when the source was placed and 0 when refused, with the reason left in lastRefusal. A
// refusal does not call place, though the test may already have recorded blockers or loaded tutor
// data.
int GenEngine::TrySet(int j, int day, int start, int partnerDay, bool skipShiftRule)
{
    int room = -1;
    lastRefusal = testPlacement(j, day, start, partnerDay, skipShiftRule, &room);
    if (lastRefusal != PlacementRefusal::None) return 0;
    place(j, day, start, room);
    return 1;
}
