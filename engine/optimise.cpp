// Pause counts, exchanges of two lessons, shuffles and the pause optimisations.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/placement.h"

// Counts, in slots, the free cells between the first and last occupied cell of each day. With 2,
// 3, 6 and 7 occupied, the inner range is 3 to 6 and the result is 2. Cells set in `blocked` are
// not counted; a null `blocked` excludes none.
static int bitsPauses(const WeekBits& w, const WeekBits* blocked)
{
    int n = 0;
    for (int d = 0; d < GEN_DAYS; ++d) {
        const DayBits& b = w[static_cast<size_t>(d)];
        int first = b.first(), last = b.last();
        if (first < 0) continue;
        DayBits gap = (~b) & DayBits::range(first + 1, last - first - 1);
        if (blocked) gap = gap & ~(*blocked)[static_cast<size_t>(d)];
        n += gap.count();
    }
    return n;
}

// Sources that share a slot set the same bit, so overlaps count once. A source running past the
// day's end is cut: start 22 with duration 4 in a day of 24 slots sets 2 bits.
WeekBits GenEngine::tutorBits(int t) const
{
    WeekBits w{};
    for (int k : srcByTutor_[static_cast<size_t>(t)]) {
        const OptSrc& s = src[static_cast<size_t>(k)];
        if (s.state != 0) w[static_cast<size_t>(s.day)].setRange(s.start, std::min(s.duration, st.slotsPerDay - s.start));
    }
    return w;
}

int GenEngine::tutorPausesOf(int t) const { return bitsPauses(tutorBits(t), nullptr); }

// Treats the group and its direct children of a class other than 0 as one timetable, so a child's
// lesson fills a gap of the parent. The slot count is halved with integer division: 3 free slots
// give 1.
int GenEngine::groupPauses(int g) const
{
    WeekBits w{};
    auto add = [&](int grp) {
        for (int k : srcByGroup_[static_cast<size_t>(grp)]) {
            const OptSrc& s = src[static_cast<size_t>(k)];
            if (s.state != 0) w[static_cast<size_t>(s.day)].setRange(s.start, std::min(s.duration, st.slotsPerDay - s.start));
        }
    };
    add(g);
    for (int c : data.groups[static_cast<size_t>(g)].children)
        if (data.groups[static_cast<size_t>(c)].groupClass != 0) add(c);
    return bitsPauses(w, &groupBlock_[static_cast<size_t>(g)]) / 2;
}

// Counts each class 0 group that occurs in a source once. Groups of other classes are skipped
// here, as groupPauses brings them in through their parent.
int GenEngine::GetGroupsPauses() const
{
    std::vector<char> seen(data.groups.size(), 0);
    int total = 0;
    for (const OptSrc& s : src)
        for (int g : s.groups) {
            if (seen[static_cast<size_t>(g)] || data.groups[static_cast<size_t>(g)].groupClass != 0) continue;
            seen[static_cast<size_t>(g)] = 1;
            pumpEvents();
            total += groupPauses(g);
        }
    return total;
}

// The rounding differs by kind: major pauses are divided by 4 per tutor, the plain total is halved
// once at the end. Tutors with 3 and 6 free slots give 9 / 2 = 4 plain, but 0 + 1 = 1 major.
int GenEngine::GetProfsPauses(int major) const
{
    int sum = 0;
    for (size_t t = 0; t < data.tutors.size(); ++t) {
        if (srcByTutor_[t].empty()) continue;
        if ((t & 63) == 0) pumpEvents();
        int p = tutorPausesOf(static_cast<int>(t));
        sum += major ? p / 4 : p;
    }
    return major ? sum : sum / 2;
}

// Gathers both figures of GetProfsPauses in one pass and leaves them in profPausesTotal and
// profMajorTotal, which OptimizeProfPauses reads right after the call.
void GenEngine::GetProfsPausesAll()
{
    int sum = 0, majors = 0;
    for (size_t t = 0; t < data.tutors.size(); ++t) {
        if (srcByTutor_[t].empty()) continue;
        if ((t & 63) == 0) pumpEvents();
        int p = tutorPausesOf(static_cast<int>(t));
        sum += p;
        majors += p / 4;
    }
    profPausesTotal = sum / 2;
    profMajorTotal = majors;
}

// Keeps a busy tutor from being left with a thin day. It reads tutWeek and tutDay, so
// InitOccupation(j) must come first. With 30 in the week, 3 on the day and a duration of 2, the
// sum 5 is below 6 and the move is refused; with 4 on the day it passes.
bool GenEngine::tutorRuleRefuses(int j, int day)
{
    if (st.settingsFlags & GENERATE_ALLOW_EMPTY) return false;
    const OptSrc& J = src[static_cast<size_t>(j)];
    for (size_t m = 0; m < J.tutors.size() && m < tutWeek.size(); ++m)
        if (tutWeek[m] > 25 && tutDay[m][static_cast<size_t>(day)] + J.duration < 6) return true;
    return false;
}

// Exchanges the places of two sources and returns 1, or returns 0 with both back where they were.
// Mode 0 accepts any exchange that can be placed; modes 1 to 5 also weigh the tutors' pauses
// before and after.
int GenEngine::SwapHour(int a, int b, int mode)
{
    if (a < 0 || b < 0 || a == b) return 0;
    OptSrc& A = src[static_cast<size_t>(a)];
    OptSrc& B = src[static_cast<size_t>(b)];
    if (A.state != 2 || B.state != 2) return 0;
    if (A.turnPart == B.turnPart) return 0;
    auto firstClass = [&](const OptSrc& s) { return !s.groups.empty() && data.groups[static_cast<size_t>(s.groups[0])].groupClass != 0; };
    if (firstClass(A) || firstClass(B)) return 0;
    if (A.courseFlag4 != -1 || B.courseFlag4 != -1) return 0;
    // A preferred start on either side allows an exchange between days at the same slot only.
    if ((A.preferredStart >= 0 || B.preferredStart >= 0) && A.start != B.start) return 0;
    if (!A.anchors.empty() || !B.anchors.empty()) return 0;
    int pa = 0, pb = 0;
    // The pauses before must be measured while both sources still stand in their old places.
    // InitOccupation refills the shared grids for one source at a time, so each count follows its
    // own call.
    if (mode != 0) {
        InitOccupation(a);
        pa = gridPauses(tutGrid, nullptr);
        int after = A.start + A.duration;
        // A shorter source in A's place would open a gap for the groups if something follows
        // directly. With A on slots 10 to 13 and B of duration 2, slots 12 and 13 would fall free
        // before an occupied slot 14.
        if (B.duration < A.duration && after < st.slotsPerDay && grpGrid[A.day][after] != -1) return 0;
        InitOccupation(b);
        pb = gridPauses(tutGrid, nullptr);
        after = B.start + B.duration;
        if (A.duration < B.duration && after < st.slotsPerDay && grpGrid[B.day][after] != -1) return 0;
    }
    // The old places and rooms are kept by value because lifting and setting change the sources,
    // and undo needs them.
    const int aDay = A.day, aStart = A.start, aRoom = A.room;
    const int bDay = B.day, bStart = B.start, bRoom = B.room;
    // Both are lifted before either is set, so that neither blocks the place the other is to take.
    lift(a);
    lift(b);
    // Serves every failure from here on, whether none, one or both sources have been set anew.
    // Both are therefore lifted again before they go back with their old rooms.
    auto undo = [&]() {
        lift(a);
        lift(b);
        place(a, aDay, aStart, aRoom);
        place(b, bDay, bStart, bRoom);
        checkStep();
        return 0;
    };
    InitOccupation(a);
    if (aDay != bDay && tutorRuleRefuses(a, aDay)) return undo();
    if (!TrySet(a, bDay, bStart, -1)) return undo();
    // The occupation is taken again because a now stands in its new place and must count when b is
    // set.
    InitOccupation(b);
    if (aDay != bDay && tutorRuleRefuses(b, bDay)) return undo();
    if (!TrySet(b, aDay, aStart, -1)) return undo();
    if (mode != 0) {
        int ra = 0, rb = 0;
        InitOccupation(a);
        int pa2 = gridPauses(tutGrid, &ra);
        InitOccupation(b);
        int pb2 = gridPauses(tutGrid, &rb);
        bool ok = false;
        // Mode 1 wants the sum no higher; mode 3 lets it rise by one. Modes 2 and 4 let a side
        // that had no pauses end with a raw figure of 2 or 3 if the other side gets no worse, mode
        // 4 for b alone. Mode 5 demands a real gain for a. With 3 and 1 before and 2 and 3 after,
        // mode 1 refuses 5 against 4, while mode 3 accepts.
        switch (mode) {
        case 1: ok = pa2 + pb2 <= pa + pb; break;
        case 2: ok = ((ra == 2 || ra == 3) && pa == 0 && pb2 <= pb) || ((rb == 2 || rb == 3) && pb == 0 && pa2 <= pa); break;
        case 3: ok = pa2 + pb2 - 1 <= pa + pb; break;
        case 4: ok = pa2 <= pa && (pb2 <= pb || (pb == 0 && (rb == 2 || rb == 3))); break;
        case 5: ok = pa2 + pb2 <= pa + pb && pa2 < pa && rb < 4; break;
        default: ok = false;
        }
        if (!ok) return undo();
    }
    // treatGrid holds source indices by place, so an exchange makes it stale. FixProfPause and its
    // callers go on reading it after a success.
    if (treatTutor >= 0) buildTreatGrid(treatTutor);
    checkStep();
    return 1;
}

// Looks for a source that starts exactly at the slot and has this group alone; one that merely
// covers the slot, or has further groups, does not count. Returns -1 when there is none, also for
// a negative group.
int GenEngine::partnerAt(int day, int slot, int firstGroup) const
{
    if (firstGroup < 0) return -1;
    for (int k : srcByGroup_[static_cast<size_t>(firstGroup)]) {
        const OptSrc& s = src[static_cast<size_t>(k)];
        if (s.state == 2 && s.day == day && s.start == slot && s.groups.size() == 1 && s.groups[0] == firstGroup) return k;
    }
    return -1;
}

// Walks from a random source to the end of the list without wrapping round, trying one exchange
// per source under the pause rule of `mode`. Returns 0 only when an abort is seen.
int GenEngine::ShuffleWithoutPauses(int limit, int mode)
{
    const int n = static_cast<int>(src.size());
    if (limit == -1) limit = n;
    std::vector<int> partner(src.size(), -1);
    int r = static_cast<int>(std::lround(uniform(0.0, static_cast<double>(n))));
    // The draw is rounded and can reach n, in which case nothing is tried: with 10 sources a draw
    // of 9.6 gives 10. An empty list ends here too.
    if (r < 0 || r >= n) return 1;
    const int forh = (st.settingsFlags & GENERATE_ALLOW_FORH) ? 2 : 0;
    int count = 0;
    for (int i = r; i < n; ++i) {
        if (abortSeen()) return 0;
        if (src[static_cast<size_t>(i)].state != 2) continue;
        // Counts the sources in state 2, also those without groups. The one that reaches the limit
        // is no longer tried, so a limit of 128 allows at most 127.
        if (++count >= limit) return 1;
        if (src[static_cast<size_t>(i)].groups.empty()) continue;
        int g = src[static_cast<size_t>(i)].groups[0];
        // The earliest slot allowed is the source's shift start, two slots less under
        // GENERATE_ALLOW_FORH, but not below 0: 12 becomes 10, and 1 becomes 0.
        int from = std::max(0, src[static_cast<size_t>(i)].shiftStart - forh);
        // first source (index order) starting at each cell with exactly the group
        int table[GEN_DAYS][GEN_GRID_SLOTS];
        // The table is built anew for each source, since every successful exchange moves two
        // entries.
        for (auto& row : table) std::fill(std::begin(row), std::end(row), -1);
        for (int k : srcByGroup_[static_cast<size_t>(g)]) {
            const OptSrc& s = src[static_cast<size_t>(k)];
            if (s.state == 2 && s.groups.size() == 1 && s.groups[0] == g && table[s.day][s.start] == -1) table[s.day][s.start] = k;
        }
        bool done = false;
        for (int d = 0; d < GEN_DAYS && !done; ++d)
            for (int s = from; s < st.slotsPerDay && !done; ++s) {
                int k = table[d][s];
                // Without the partner check, the walk would reach k later and could exchange the
                // same pair straight back.
                if (k < 0 || k == partner[static_cast<size_t>(i)]) continue;
                if (SwapHour(i, k, mode)) {
                    partner[static_cast<size_t>(i)] = k;
                    partner[static_cast<size_t>(k)] = i;
                    done = true;
                }
            }
    }
    return 1;
}

// Exchanges random pairs without comparing pause totals, to leave a placement the other steps
// cannot improve. With sameDuration both must be equally long; otherwise sources with a memMatch_
// entry of 0 or more are left out.
int GenEngine::ShuffleWithPauses(int sameDuration, int limit)
{
    const int n = static_cast<int>(src.size());
    if (n == 0) return 1;
    if (limit == -1) limit = n;
    std::vector<int> order(src.size(), -1), rank(src.size(), 0);
    // Gives each source a random rank. A taken position is passed by stepping down or up to the
    // next free one; adding n keeps the index from going negative, so position 0 going down in a
    // list of 5 leads to 4. A free position is always left, since fewer than n are filled.
    for (int idx = 0; idx < n; ++idx) {
        int pos = drawIndex(n);
        int dir = static_cast<int>(std::lround(uniform(0.0, 2.0))) == 0 ? -1 : 1;
        while (order[static_cast<size_t>(pos)] != -1) pos = (pos + dir + n) % n;
        order[static_cast<size_t>(pos)] = idx;
        rank[static_cast<size_t>(idx)] = pos;
    }
    // Marks sources already exchanged, so that they do not start another exchange. They can still
    // be chosen as the partner of a later one.
    std::vector<char> done(src.size(), 0);
    auto usable = [&](int k) {
        const OptSrc& s = src[static_cast<size_t>(k)];
        return s.state == 2 && !done[static_cast<size_t>(k)] && (sameDuration || memMatch_[static_cast<size_t>(k)] < 0);
    };
    for (int rep = 0; rep < limit; ++rep) {
        if (abortSeen()) return 0;
        int i = drawIndex(n);
        if (src[static_cast<size_t>(i)].state == 2 && !done[static_cast<size_t>(i)]) {
            if (!sameDuration && memMatch_[static_cast<size_t>(i)] >= 0) continue;
        } else {
            // When the drawn source cannot be used, the next usable one after it takes its place;
            // the search does not wrap, so the round may pass with nothing done.
            int next = -1;
            for (int k = i + 1; k < n; ++k)
                if (usable(k)) {
                    next = k;
                    break;
                }
            if (next < 0) continue;
            i = next;
        }
        const OptSrc& I = src[static_cast<size_t>(i)];
        if (I.groups.empty()) continue;
        // A copy, because it is sorted by rank while the index lists of srcByGroup_ must keep
        // their order for partnerAt and the other searches.
        std::vector<int> cands = srcByGroup_[static_cast<size_t>(I.groups[0])];
        std::sort(cands.begin(), cands.end(), [&](int x, int y) { return rank[static_cast<size_t>(x)] < rank[static_cast<size_t>(y)]; });
        for (int k : cands) {
            const OptSrc& K = src[static_cast<size_t>(k)];
            if (k == i || K.state != 2 || (!sameDuration && memMatch_[static_cast<size_t>(k)] >= 0)) continue;
            // The partner must hold all groups of I, though it may have more.
            bool all = true;
            for (int g : I.groups)
                if (std::find(K.groups.begin(), K.groups.end(), g) == K.groups.end()) all = false;
            if (!all) continue;
            if (sameDuration && K.duration != I.duration) continue;
            // Long sources are checked against their own tutors' grid before the exchange. Each
            // check needs its own InitOccupation, as tutGrid holds one source's occupation at a
            // time.
            if (I.duration >= 3) {
                InitOccupation(i);
                if (!CheckPausesAfter(tutGrid, I.day, I.start, K.day, K.start, I.duration)) continue;
            }
            if (K.duration >= 3) {
                InitOccupation(k);
                if (!CheckPausesAfter(tutGrid, K.day, K.start, I.day, I.start, K.duration)) continue;
            }
            if (SwapHour(i, k, 0)) {
                done[static_cast<size_t>(i)] = done[static_cast<size_t>(k)] = 1;
                break;
            }
        }
    }
    return 1;
}

// Fills treatGrid with the source index at each slot of the tutor, -1 where free. It also sets
// treatTutor, which makes SwapHour rebuild the grid after each exchange until a caller sets it
// back to -1.
void GenEngine::buildTreatGrid(int t)
{
    treatTutor = t;
    for (auto& row : treatGrid) std::fill(std::begin(row), std::end(row), -1);
    for (int k : srcByTutor_[static_cast<size_t>(t)]) {
        const OptSrc& s = src[static_cast<size_t>(k)];
        if (s.state == 0) continue;
        for (int c = s.start; c < std::min(s.start + s.duration, st.slotsPerDay); ++c) treatGrid[s.day][c] = k;
    }
}

// Gives the first and last occupied slot of a day, or -1 for both on an empty day; callers must
// test for this before they index the grid with them.
static void dayEnds(const int (*grid)[GEN_GRID_SLOTS], int day, int slots, int* first, int* last)
{
    *first = *last = -1;
    for (int s = 0; s < slots; ++s)
        if (grid[day][s] != -1) {
            if (*first < 0) *first = s;
            *last = s;
        }
}

// Tries to fill one free slot of the tutor in treatGrid. First the last or first lesson of some
// day is exchanged into the slot; failing that, a lesson at the edge of the same day is moved away
// so that the gap disappears. Ends at the first exchange that succeeds, and may change nothing.
void GenEngine::FixProfPause(int day, int slot, int mode)
{
    const int forh = (st.settingsFlags & GENERATE_ALLOW_FORH) ? 2 : 0;
    const int slots = st.slotsPerDay;
    auto mayStart = [&](int k, int s) { return std::max(0, src[static_cast<size_t>(k)].shiftStart - forh) <= s; };
    auto firstGroup = [&](int k) { return src[static_cast<size_t>(k)].groups.empty() ? -1 : src[static_cast<size_t>(k)].groups[0]; };
    auto days = randomDayOrder();
    for (int e : days) {
        int fc, lc;
        dayEnds(treatGrid, e, slots, &fc, &lc);
        if (fc < 0) continue;
        int F = treatGrid[e][fc], L = treatGrid[e][lc];
        // A day with a single lesson would be emptied by taking it away, which is allowed only
        // under GENERATE_ALLOW_EMPTY.
        if (F == L && !(st.settingsFlags & GENERATE_ALLOW_EMPTY)) continue;
        for (int tried : {L, F}) {
            if (!mayStart(tried, slot)) continue;
            // The lesson can enter the slot only by changing places with one of its own first
            // group that starts there, so the group's timetable keeps both places filled.
            int p = partnerAt(day, slot, firstGroup(tried));
            if (p >= 0 && SwapHour(tried, p, mode)) return;
        }
    }
    int fc, lc;
    dayEnds(treatGrid, day, slots, &fc, &lc);
    if (fc < 0) return;
    int F = treatGrid[day][fc], L = treatGrid[day][lc];
    if (F == L) return;
    // Moves x to a place beside other lessons of its tutors, so that the move adds no detached
    // lesson. With duration 2 a start at 6 qualifies if slot 8 or slot 5 is occupied.
    auto tryNeighbours = [&](int x, int exceptSlot) {
        InitOccupation(x);
        const OptSrc& X = src[static_cast<size_t>(x)];
        for (int d = 0; d < GEN_DAYS; ++d)
            for (int c = 0; c < slots; ++c) {
                if (tutGrid[d][c] != -1) continue;
                // Leaves out the place just outside the lesson on its own day, which would widen
                // the gap. A last lesson at 10 with duration 2 must not go to 12.
                if (d == day && c == exceptSlot) continue;
                bool next = (c + X.duration < slots && tutGrid[d][c + X.duration] != -1) || (c > 0 && tutGrid[d][c - 1] != -1);
                if (!next) continue;
                int p = partnerAt(d, c, X.groups.empty() ? -1 : X.groups[0]);
                if (p >= 0 && SwapHour(x, p, mode)) return true;
            }
        return false;
    };
    const OptSrc& LS = src[static_cast<size_t>(L)];
    // Applies when the last lesson begins two slots after the free one, for instance slot 8 free
    // and the lesson at 10, so that moving it away ends the day before the gap.
    if (LS.start == slot + 2 && tryNeighbours(L, LS.start + LS.duration)) return;
    const OptSrc& FS = src[static_cast<size_t>(F)];
    // The mirror case: the first lesson ends right at the free slot, so the day can begin after
    // the gap instead.
    if (FS.start + FS.duration == slot) tryNeighbours(F, FS.start - FS.duration);
}

// One pass over the tutors in mode 5, in which each exchange must lower the pauses of the tutor
// treated without raising the sum of both sides.
void GenEngine::NivelProfPauses()
{
    for (size_t t = 0; t < data.tutors.size(); ++t) {
        if (srcByTutor_[t].empty()) continue;
        pumpEvents();
        buildTreatGrid(static_cast<int>(t));
        int raw = 0;
        gridPauses(treatGrid, &raw);
        if (raw < 2) continue;
        for (int d = 0; d < GEN_DAYS; ++d) {
            int fc, lc;
            dayEnds(treatGrid, d, st.slotsPerDay, &fc, &lc);
            if (fc < 0) continue;
            // The day's ends are read once before the loop, but each cell is tested in the grid as
            // SwapHour has refreshed it, so a gap already filled is passed over.
            for (int c = fc + 2; c < lc; ++c)
                if (treatGrid[d][c] == -1) FixProfPause(d, c, 5);
        }
    }
    // Ends the upkeep of treatGrid, so that later exchanges do not rebuild it for the last tutor.
    treatTutor = -1;
}

// Repeats rounds of gap filling and day balancing over all tutors and keeps a copy of the best
// placement. Rounds that bring no gain are followed by a shuffle, which may make things worse for
// a time; at the end the best copy is put back.
void GenEngine::OptimizeProfPauses(int)
{
    relaxHours = relaxWeekend = 1;
    const int iters = std::max(1, st.iterationsProf);
    const int slots = st.slotsPerDay;
    const int forh = (st.settingsFlags & GENERATE_ALLOW_FORH) ? 2 : 0;
    GetProfsPausesAll();
    int P = profPausesTotal, M = profMajorTotal;
    std::vector<OptSrc> best = src;
    char buf[128];
    std::snprintf(buf, sizeof buf, " 1. Prof. pauses = %d (%d)", P, M);
    progress.WriteToProgressTable(buf);
    // R holds the pause total of the last round without a gain, and decides below how hard the
    // next shuffle is. The start value stands for no such round yet.
    int R = 10000, failures = 0, stopAt = -1;
    for (int r = 1; r <= iters; ++r) {
        for (size_t t = 0; t < data.tutors.size(); ++t) {
            if (srcByTutor_[t].empty()) continue;
            pumpEvents();
            buildTreatGrid(static_cast<int>(t));
            int raw = 0;
            gridPauses(treatGrid, &raw);
            if (raw >= 2)
                for (int d = 0; d < GEN_DAYS; ++d) {
                    int fc, lc;
                    dayEnds(treatGrid, d, slots, &fc, &lc);
                    if (fc < 0) continue;
                    for (int c = fc + 2; c < lc; ++c)
                        if (treatGrid[d][c] == -1) FixProfPause(d, c, 1);
                }
            // day balance over Monday to Friday
            int full = -1, empty = -1, fullN = 0, emptyN = 0, total = 0;
            for (int d = 0; d < GEN_DAYS; ++d)
                for (int c = 0; c < slots; ++c)
                    if (treatGrid[d][c] != -1) ++total;
            // The total covers the whole week, but the fullest and emptiest day are sought from
            // Monday to Friday and among days with lessons. `empty` is therefore the least filled
            // day, not a free one, and the first and last lessons read below exist.
            for (int d = 0; d < 5; ++d) {
                int cnt = 0;
                for (int c = 0; c < slots; ++c)
                    if (treatGrid[d][c] != -1) ++cnt;
                if (!cnt) continue;
                if (full < 0 || cnt > fullN) { full = d; fullN = cnt; }
                if (empty < 0 || cnt < emptyN) { empty = d; emptyN = cnt; }
            }
            // With 30 slots in the week, 8 on the fullest day and 2 on the least filled, a lesson
            // is sought to move over. At 25 or less the days stay as they are.
            if (full >= 0 && total > 25 && fullN != emptyN && !(st.settingsFlags & GENERATE_ALLOW_EMPTY)) {
                int ff, fl, ef, el;
                dayEnds(treatGrid, full, slots, &ff, &fl);
                dayEnds(treatGrid, empty, slots, &ef, &el);
                int fullFirst = treatGrid[full][ff], fullLast = treatGrid[full][fl];
                int eFirst = treatGrid[empty][ef], eLast = treatGrid[empty][el];
                // The places tried are two slots before the first lesson of the thin day and
                // directly after its last one. With lessons from slot 8 up to 11 these are 6 and
                // 12.
                int before = src[static_cast<size_t>(eFirst)].start - 2;
                int after = src[static_cast<size_t>(eLast)].start + src[static_cast<size_t>(eLast)].duration;
                // When the thin day has just 2 slots, the last lesson of the full day may move
                // whatever the pauses; otherwise the sum must not rise.
                int m0 = emptyN == 2 ? 0 : 1;
                // Joined with || below, so at most one lesson per tutor and round changes its day.
                // A negative slot or one before the shift start is refused here, and a slot past
                // the day's end finds no partner.
                auto attemptSwap = [&](int mover, int slot, int mode) {
                    const OptSrc& X = src[static_cast<size_t>(mover)];
                    if (slot < 0 || X.groups.empty() || std::max(0, X.shiftStart - forh) > slot) return false;
                    int p = partnerAt(empty, slot, X.groups[0]);
                    return p >= 0 && SwapHour(mover, p, mode) == 1;
                };
                (void)(attemptSwap(fullLast, before, m0) || attemptSwap(fullLast, after, m0) ||
                       attemptSwap(fullFirst, before, 1) || attemptSwap(fullFirst, after, 1));
            }
        }
        treatTutor = -1;
        GetProfsPausesAll();
        int p = profPausesTotal, m = profMajorTotal;
        // A round counts as better with fewer pauses, or with fewer major ones if the total rises
        // by no more than 3. Against 20 (5), a result of 22 (4) is accepted and 20 (5) is not.
        // From round 10000 on, a lower total must not cost major pauses.
        bool accept = (p < P && (r < 10000 || m <= M)) || (p <= P + 3 && m < M);
        if (accept) {
            if (r % 10 == 0) {
                std::snprintf(buf, sizeof buf, "%d. Prof. pauses = %d (%d)", r, p, m);
                progress.WriteToProgressTable(buf);
                pumpEvents();
            }
            best = src;
            if (p == 0) {
                P = 0;
                stopAt = r;
                break;
            }
            P = p;
            M = m;
            failures = 0;
        } else {
            // Nothing is left to improve, as when the starting total was already 0; the best copy
            // stands.
            if (p == 0) {
                stopAt = r;
                break;
            }
            // Fifteen failures in a row are let pass, and the sixteenth goes back to the best
            // placement and shuffles from there. The counters and rooms follow from src, so they
            // must be rebuilt before the shuffle uses them.
            if (failures >= 15) {
                src = best;
                recomputeCounters();
                InitRooms();
                ShuffleWithoutPauses(164, 2);
                failures = 0;
                R = GetProfsPauses(0);
            } else {
                ++failures;
                // A total below that of the last failed round is disturbed least, under the strict
                // mode 1. An equal total suggests standing still and gets more tries with one
                // extra pause allowed per exchange; a higher one gets fewer tries in mode 2.
                if (p < R) ShuffleWithoutPauses(128, 1);
                else if (p == R) ShuffleWithoutPauses(164, 3);
                else ShuffleWithoutPauses(96, 2);
                R = p;
                if (r % 10 == 0) {
                    std::snprintf(buf, sizeof buf, "%d. Prof. pauses = %d (%d)", r, P, M);
                    progress.WriteToProgressTable(buf);
                }
                pumpEvents();
                if (abortSeen()) {
                    stopAt = r;
                    break;
                }
            }
        }
    }
    // The number of full rounds: a stop in round 17 gives 16. The closing line is left out for
    // multiples of ten, which the loop reports itself.
    int n = stopAt < 0 ? iters : stopAt - 1;
    if (n % 10 != 0 && n >= 2) {
        std::snprintf(buf, sizeof buf, "%d. Prof. optimization, pauses = %d", n, P);
        progress.WriteToProgressTable(buf);
    }
    // The last rounds and shuffles may be worse than the best copy, so it is restored whatever
    // ended the loop, and the derived data is rebuilt to match.
    src = std::move(best);
    recomputeCounters();
    InitRooms();
    checkStep();
}

// Treats each group not yet marked in `treated` once, working on a joint grid of the group and its
// relatives. Last lessons of days are moved into gaps; if none moves, they are exchanged; in late
// passes they may also go two slots before another day's last lesson.
void GenEngine::groupPass(bool late, std::vector<char>& treated)
{
    const int slots = st.slotsPerDay;
    for (size_t si = 0; si < src.size(); ++si) {
        pumpEvents();
        // Sources with more than 4 groups do not bring their groups up for treatment; those groups
        // are reached through their other sources.
        if (src[si].state == 0 || src[si].groups.empty() || src[si].groups.size() > 4) continue;
        std::vector<int> groups = src[si].groups;
        for (int g : groups) {
            if (treated[static_cast<size_t>(g)]) continue;
            treated[static_cast<size_t>(g)] = 1;
            const GenGroup& G = data.groups[static_cast<size_t>(g)];
            const WeekBits& blocked = groupBlock_[static_cast<size_t>(g)];
            int grid[GEN_DAYS][GEN_GRID_SLOTS];
            int S = 0;
            // The grid joins the group with its children of a class other than 0 and, for a group
            // that is itself of such a class, with its parent and siblings, since their lessons
            // shape the same day. S becomes the latest shift start among the sources placed.
            auto build = [&]() {
                for (auto& row : grid) std::fill(std::begin(row), std::end(row), -1);
                S = 0;
                std::vector<int> members{g};
                for (int c : G.children)
                    if (data.groups[static_cast<size_t>(c)].groupClass != 0) members.push_back(c);
                if (G.parent >= 0 && G.groupClass != 0) {
                    members.push_back(G.parent);
                    for (int sib : data.groups[static_cast<size_t>(G.parent)].children)
                        if (sib != g && data.groups[static_cast<size_t>(sib)].groupClass != 0) members.push_back(sib);
                }
                std::vector<int> ks;
                for (int m : members) ks.insert(ks.end(), srcByGroup_[static_cast<size_t>(m)].begin(), srcByGroup_[static_cast<size_t>(m)].end());
                // A source listed under several of these groups would appear more than once. The
                // ascending order also fixes which index shows where two sources share a slot: the
                // higher one.
                std::sort(ks.begin(), ks.end());
                ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
                for (int k : ks) {
                    const OptSrc& s = src[static_cast<size_t>(k)];
                    if (s.state == 0) continue;
                    for (int c = s.start; c < std::min(s.start + s.duration, slots); ++c) grid[s.day][c] = k;
                    S = std::max(S, s.shiftStart);
                }
            };
            // The same count as bitsPauses, but on the joint grid and in whole slots; only the
            // blocked slots of g itself are left out.
            auto pauses = [&]() {
                int n = 0;
                for (int d = 0; d < GEN_DAYS; ++d) {
                    int f, l;
                    dayEnds(grid, d, slots, &f, &l);
                    for (int c = f + 1; f >= 0 && c < l; ++c)
                        if (grid[d][c] == -1 && !blocked[static_cast<size_t>(d)].test(c)) ++n;
                }
                return n;
            };
            // Returns the index of the source in the day's last occupied slot, not the slot, and
            // -1 for an empty day.
            auto lastOf = [&](int d) {
                int f, l;
                dayEnds(grid, d, slots, &f, &l);
                return l < 0 ? -1 : grid[d][l];
            };
            // A source with a preferred start may move only if its dayTendency is not 0. Those
            // whose first group is of a class other than 0 stay, as SwapHour also demands.
            auto movable = [&](int k) {
                if (k < 0) return false;
                const OptSrc& s = src[static_cast<size_t>(k)];
                if (s.state != 2 || s.groups.empty()) return false;
                if (data.groups[static_cast<size_t>(s.groups[0])].groupClass != 0) return false;
                return s.preferredStart < 0 || s.dayTendency != 0;
            };
            build();
            if (pauses() < 2) continue;
            bool movedAny = false;
            for (int d = 0; d < GEN_DAYS; ++d) {
                int L = lastOf(d);
                if (!movable(L)) continue;
                bool moved = false;
                for (int e = 0; e < GEN_DAYS && !moved; ++e) {
                    int eLast = lastOf(e);
                    if (eLast < 0) continue;
                    int eLastStart = src[static_cast<size_t>(eLast)].start;
                    int from = -1;
                    // The search starts at the first lesson from S on, so a gap is filled rather
                    // than the day begun earlier. With S at 4, lessons on 6 and 7 and the last one
                    // at 12, the free slots tried are 8 to 11.
                    for (int c = S; c < eLastStart; ++c)
                        if (grid[e][c] != -1) {
                            from = c;
                            break;
                        }
                    if (from < 0) {
                        const OptSrc& Ls = src[static_cast<size_t>(L)];
                        // With nothing between S and the last lesson, the search starts at S, or
                        // at the preferred start when the tendency is above 0.
                        from = (Ls.preferredStart >= 0 && Ls.dayTendency > 0) ? Ls.preferredStart : S;
                    }
                    for (int c = from; c < eLastStart && !moved; ++c) {
                        if (grid[e][c] != -1 || blocked[static_cast<size_t>(e)].test(c)) continue;
                        InitOccupation(L);
                        const OptSrc& Ls = src[static_cast<size_t>(L)];
                        // The same bounds as in tutorRuleRefuses, here for the first tutor alone,
                        // and only when the lesson would leave its day.
                        if (!(st.settingsFlags & GENERATE_ALLOW_EMPTY) && e != Ls.day && !tutWeek.empty() &&
                            tutWeek[0] > 25 && tutDay[0][static_cast<size_t>(Ls.day)] < 6)
                            continue;
                        if (TrySet(L, e, c, Ls.day)) moved = true;
                    }
                }
                if (moved) {
                    movedAny = true;
                    // Lessons found through the grid must be current, so it is rebuilt after every
                    // move before the next day is looked at.
                    build();
                }
            }
            // Exchanges are tried only when no lesson could simply move. They run in mode 0, so
            // the tutors' pauses are not weighed here.
            if (!movedAny) {
                for (int d = 0; d < GEN_DAYS; ++d) {
                    int L = lastOf(d);
                    if (!movable(L)) continue;
                    auto days = randomDayOrder();
                    bool swapped = false;
                    for (int e : days) {
                        int eLast = lastOf(e);
                        if (eLast < 0 || src[static_cast<size_t>(eLast)].start <= S) continue;
                        for (int c = S; c < src[static_cast<size_t>(eLast)].start && !swapped; ++c) {
                            const OptSrc& Ls = src[static_cast<size_t>(L)];
                            // The preferred start is a lower bound for a positive tendency and an
                            // upper bound for a negative one. With a preferred start of 8, slot 6
                            // is refused in the first case and slot 10 in the second.
                            if (Ls.preferredStart >= 0 && Ls.dayTendency > 0 && c < Ls.preferredStart) continue;
                            if (Ls.preferredStart >= 0 && Ls.dayTendency < 0 && c > Ls.preferredStart) continue;
                            int k = grid[e][c];
                            if (k < 0 || k == L) continue;
                            const OptSrc& K = src[static_cast<size_t>(k)];
                            // The grid shows a source in every slot it covers, so the start is
                            // compared to take it once. Equal durations keep the exchange from
                            // opening a new gap.
                            if (K.state != 2 || K.duration != Ls.duration || K.start != c) continue;
                            if (SwapHour(L, k, 0)) swapped = true;
                        }
                        if (swapped) break;
                    }
                    if (swapped) build();
                }
            }
            if (late && pauses() >= 2) {
                for (int e = 0; e < GEN_DAYS; ++e) {
                    int eLast = lastOf(e);
                    if (eLast < 0) continue;
                    // With the day's last lesson at 12 the target is 10. It must be free, not
                    // blocked, and after the day's first lesson, so the move fills a gap instead
                    // of lengthening the day.
                    int target = src[static_cast<size_t>(eLast)].start - 2;
                    if (target < S || target < 0 || grid[e][target] != -1 || blocked[static_cast<size_t>(e)].test(target)) continue;
                    bool free = false;
                    int f, l;
                    dayEnds(grid, e, slots, &f, &l);
                    free = f >= 0 && target > f;
                    if (!free) continue;
                    for (int d = 0; d < GEN_DAYS; ++d) {
                        if (d == e) continue;
                        int L = lastOf(d);
                        if (!movable(L)) continue;
                        InitOccupation(L);
                        if (TrySet(L, e, target, src[static_cast<size_t>(L)].day)) {
                            build();
                            break;
                        }
                    }
                }
            }
        }
    }
}

// Runs group passes until no pauses are left, the iterations are used up or an abort is seen, then
// puts back the best pass. Returns at once when there are no pauses to begin with.
void GenEngine::OptimizeGroupPauses(int)
{
    if (GetGroupsPauses() == 0) return;
    const int iters = std::max(1, st.iterationsGrp);
    int best = 10000;
    std::vector<OptSrc> bestCopy = src;
    char buf[96];
    int it = 0;
    bool ran = false;
    for (;; ++it) {
        // An abort seen before the first pass leaves `ran` false, and the placement stays
        // untouched.
        if (abortSeen()) break;
        ran = true;
        // Fresh for every pass, so each group can be treated again after the others have moved.
        // The late step joins in from the sixth pass, when `it` is 5.
        std::vector<char> treated(data.groups.size(), 0);
        groupPass(it > 4, treated);
        int p = GetGroupsPauses();
        // Only a strictly lower total replaces the copy, so of equal passes the earliest is kept.
        if (p < best) {
            bestCopy = src;
            best = p;
        }
        if (it % 10 == 0) {
            std::snprintf(buf, sizeof buf, "%d. Group optimization, pauses = %d", it, best);
            progress.WriteToProgressTable(buf);
            pumpEvents();
        }
        if (p == 0 || abortSeen()) break;
        if (it + 1 >= iters) {
            // Makes the closing line show the full number of passes; after another ending it shows
            // the index where the loop stopped.
            it = iters;
            break;
        }
    }
    if (ran) {
        std::snprintf(buf, sizeof buf, "%d. Group optimization, pauses = %d", it, best);
        progress.WriteToProgressTable(buf);
        // Later passes may have made the placement worse. Counters and rooms still describe the
        // last pass, so they are rebuilt from the copy.
        src = std::move(bestCopy);
        recomputeCounters();
        InitRooms();
        checkStep();
    }
}
