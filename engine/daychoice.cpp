// Choice of day and start for one source.
#include <algorithm>

#include "engine/placement.h"

std::array<int, GEN_DAYS> SortDaysByLoad(const std::array<int, GEN_DAYS>& cnt, bool desc)
{
    std::array<int, GEN_DAYS> order{0, 1, 2, 3, 4, 5, 6};
    for (int p = 0; p < 6; ++p)
        for (int q = p + 1; q < 7; ++q) {
            int a = cnt[static_cast<size_t>(order[static_cast<size_t>(p)])];
            int b = cnt[static_cast<size_t>(order[static_cast<size_t>(q)])];
            if (desc ? b > a : b < a) std::swap(order[static_cast<size_t>(p)], order[static_cast<size_t>(q)]);
        }
    return order;
}

// What a search of source j depends on besides the placements: a failed
// search is not repeated under the same key. Switches that cannot change
// its outcome are left out: the weekend while no weekend day is generated,
// the first passes while no source has a property only they leave out, the
// attempt unless j leads by an anchor (its day order follows the attempt).
uint32_t GenEngine::searchKey(int j) const
{
    static const int conds[] = {1, 2, 4, 11, 12, 15, 17};
    const bool condHit = std::find(std::begin(conds), std::end(conds), condition) != std::end(conds);
    const bool weekend = (st.settingsFlags & (GENERATE_SATURDAYS | GENERATE_SUNDAYS)) != 0;
    bool leader = false;
    for (const GenAnchor& a : src[static_cast<size_t>(j)].anchors) leader = leader || a.offset == 0;
    return static_cast<uint32_t>(condHit) | static_cast<uint32_t>(weekend && relaxWeekend) << 1 |
           static_cast<uint32_t>(relaxLimits) << 2 | static_cast<uint32_t>(anyFirstPassProps_ && firstPasses) << 3 |
           static_cast<uint32_t>(relaxHours) << 4 | static_cast<uint32_t>(leader ? std::min(attempt, 5) : 0) << 5 |
           static_cast<uint32_t>(generateOnlyCourseId + 1) << 8;
}

void GenEngine::PutArrayElement(int j)
{
    const size_t jj = static_cast<size_t>(j);
    if (src[jj].state != 0) return;
    const uint32_t key = searchKey(j);
    const size_t slot = jj * 2 + (key & 1u);
    // Nothing that could let it stand has happened since it last failed.
    if (failEpoch_[slot] == epoch_ && failNear_[slot] == nearEpoch_[jj] && failKey_[slot] == key) return;
    touched_.clear();
    recording_ = true;
    putArrayElement(j);
    recording_ = false;
    collectBlockers = false;
    // What the search changed for good (moves it undid change nothing).
    for (const Touched& t : touched_) {
        const OptSrc& s = src[static_cast<size_t>(t.j)];
        const bool moved = s.day != t.day || s.start != t.start || s.room != t.room;
        if (s.state != t.state || (s.state != 0 && moved)) changed(t.j, t.room);
        if (t.state == 2 && (s.state != 2 || moved)) ++epoch_;
        if (s.state == 2 && (t.state != 2 || moved)) nearPlaced(t.j);
    }
    if (src[jj].state == 0) {
        failEpoch_[slot] = epoch_;
        failNear_[slot] = nearEpoch_[jj];
        failKey_[slot] = key;
    }
    checkStep();
}

// The search for a day and start of source j, step by step: anchor links,
// a placeholder tutor, the day order, the start range, a remembered place,
// the search over days and starts (with what an accepted place takes along),
// and at last a blocker moved out of the way.
void GenEngine::putArrayElement(int j)
{
    OptSrc& J = src[static_cast<size_t>(j)];
    if (J.state != 0) return;
    bool leader = false;
    if (!linkAnchors(j, &leader)) return;
    if (J.chooseTutor && !choosePlaceholderTutor(j)) return;
    InitOccupation(j);
    const std::array<int, GEN_DAYS> order = dayOrder(j, leader);
    const int first = startFirst(j);
    const int endBound = startEnd(j);
    if (repeatFromMemory(j)) return;
    collectBlockers = true;
    blockers_.clear();
    std::fill(isBlocker_.begin(), isBlocker_.end(), 0);
    if (searchDayAndStart(j, leader, order, first, endBound)) return;
    moveBlockerAside(j, first, endBound);
}

// A source whose turn has a placeholder tutor gets the possible tutor with
// the least load on the days its turn does not use yet (only once limits
// are relaxed); false when none can be chosen.
bool GenEngine::choosePlaceholderTutor(int j)
{
    OptSrc& J = src[static_cast<size_t>(j)];
    if (!relaxLimits) return false;
    int position = -1;
    for (size_t m = 0; m < J.tutors.size(); ++m)
        if (data.tutors[static_cast<size_t>(J.tutors[m])].placeholder) {
            position = static_cast<int>(m);
            break;
        }
    if (position < 0 || !J.possibleTutors || J.possibleTutors->empty()) return false;
    std::array<bool, GEN_DAYS> ownDays{};
    for (const OptSrc& l : src)
        if (l.state != 0 && l.turnId == J.turnId) ownDays[static_cast<size_t>(l.day)] = true;
    int best = -1, bestLoad = 100000;
    for (int t : *J.possibleTutors) {
        if (t < 0 || t >= static_cast<int>(data.tutors.size())) continue;
        std::array<int, GEN_DAYS> sums{};
        for (int l : srcByTutor_[static_cast<size_t>(t)]) {
            const OptSrc& L = src[static_cast<size_t>(l)];
            if (L.state != 0) sums[static_cast<size_t>(L.day)] += L.duration;
        }
        int load = 0;
        for (int d = 0; d < GEN_DAYS; ++d)
            if (!ownDays[static_cast<size_t>(d)]) load += sums[static_cast<size_t>(d)];
        if (load < bestLoad) {
            bestLoad = load;
            best = t;
        }
    }
    if (best < 0) return false;
    placeholders.push_back({J.turnId, position, data.tutors[static_cast<size_t>(best)].id});
    ++epoch_;
    ++stateEpoch_;
    int turn = J.turnId;
    for (OptSrc& s : src)
        if (s.turnId == turn && s.chooseTutor) {
            s.chooseTutor = 0;
            if (position < static_cast<int>(s.tutors.size())) s.tutors[static_cast<size_t>(position)] = best;
        }
    buildIndexes();
    ensureTutorLoad(best);
    return true;
}

// Days by the tutor's load (unless another source of the course leads by
// an anchor); a leader takes the order of its attempt.
std::array<int, GEN_DAYS> GenEngine::dayOrder(int j, bool leader)
{
    OptSrc& J = src[static_cast<size_t>(j)];
    std::array<int, GEN_DAYS> order{0, 1, 2, 3, 4, 5, 6};
    auto ca = courseHasAnchors_.find(J.courseId);
    bool otherAnchors = false;
    if (ca != courseHasAnchors_.end()) {
        for (int k : srcByCourse_[J.courseId])
            if (k != j && !src[static_cast<size_t>(k)].anchors.empty()) otherAnchors = true;
    }
    if (!(!leader && otherAnchors) && !tutDay.empty())
        order = SortDaysByLoad(tutDay[0], (st.settingsFlags & GENERATE_ALLOW_EMPTY) != 0);
    if (leader) {
        static const int table[6][7] = {{3, 2, 1, 0, 4, 5, 6}, {1, 0, 2, 3, 4, 5, 6}, {2, 1, 3, 0, 4, 5, 6},
                                        {4, 3, 2, 0, 1, 5, 6}, {0, 1, 2, 3, 4, 5, 6}, {4, 0, 1, 2, 3, 5, 6}};
        int row = std::min(attempt, 5);
        for (int d = 0; d < GEN_DAYS; ++d) order[static_cast<size_t>(d)] = table[row][d];
    }
    return order;
}

// A remembered place is tried again (through the placement test, with the
// remembered room); true when j had one, placed or not.
bool GenEngine::repeatFromMemory(int j)
{
    if (memMatch_[static_cast<size_t>(j)] >= 0 && !relaxLimits) {
        const PlacementMemoryEntry& m = memory[static_cast<size_t>(memMatch_[static_cast<size_t>(j)])];
        memoryRoom = m.room;
        TrySet(j, m.day, m.start, -1);
        memoryRoom = -1;
        return true;
    }
    return false;
}

// Days in their order, starts from the first (a leader tries the middle
// first, a preferred start bounds them); true when j is done with.
bool GenEngine::searchDayAndStart(int j, bool leader, const std::array<int, GEN_DAYS>& order, int first, int endBound)
{
    OptSrc& J = src[static_cast<size_t>(j)];
    const int middle = (first + endBound) / 2;
    // Cells the placement test refuses whatever stands where, a day not
    // generated or past the primary hours, are not tested.
    const int primaryLimit = (J.shiftStart != 0 ? st.secondShiftTo : st.primaryTo) + 2;
    for (int p = 0; p < GEN_DAYS; ++p) {
        pumpEvents();  // a long search lets events through too
        int day = (st.advancedFlags & ADV_GENERATE_BY_TUTOR) ? p : order[static_cast<size_t>(p)];
        if ((day == 5 || day == 6) && !relaxWeekend) continue;
        if (!dayGenerated(day)) continue;
        if (first >= endBound) continue;
        for (int s = first; s < endBound; ++s) {
            int cand = s;
            if (J.preferredStart < 0) {
                if (leader && s == first) cand = middle;
            } else if (J.dayTendency == 0) {
                if (s != first) break;
                cand = J.preferredStart;
            } else if (J.dayTendency > 0 && s < J.preferredStart) {
                continue;
            } else if (J.dayTendency < 0 && s > J.preferredStart) {
                continue;
            }
            if (!relaxHours && cand + J.duration > primaryLimit) continue;
            if (!TrySet(j, day, cand, -1)) continue;
            if (placeCompanions(j, leader, day, cand)) return true;
        }
    }
    return false;
}

// What j's accepted place at (day, cand) takes along: anchor followers,
// same-time sources, the rest of its block, parallel sources of class
// groups. True when j stays; false when it was taken back and the search
// goes on.
bool GenEngine::placeCompanions(int j, bool leader, int day, int cand)
{
    OptSrc& J = src[static_cast<size_t>(j)];
    const int d = day, t = cand;
    collectBlockers = false;
    if (leader) {
        for (size_t k = 0; k < src.size(); ++k) {
            OptSrc& K = src[k];
            if (K.state != 0 || K.turnId == J.turnId || K.anchors.empty()) continue;
            bool joins = false;
            for (const GenAnchor& a : J.anchors) {
                if (a.offset != 0) continue;
                for (const GenAnchor& b : K.anchors)
                    if (b.offset == 0 && b.anchorId == a.anchorId) joins = true;
            }
            // A follower joins through the placement test; one that
            // cannot stays for a place of its own.
            if (joins) {
                InitOccupation(static_cast<int>(k));
                TrySet(static_cast<int>(k), d, t, -1);
            }
        }
    }
    if (J.sameTime && J.preferredRoom >= 0) {
        for (int k : srcByCourse_[J.courseId]) {
            OptSrc& K = src[static_cast<size_t>(k)];
            if (k == j || K.state != 0 || !K.sameTime || K.pieceIndex != J.pieceIndex || K.preferredRoom < 0) continue;
            InitOccupation(k);
            TrySet(k, d, t, -1);
        }
    }
    if (J.blockIndex != -1 && !blockList.empty() && J.blockIndex == blockList[0]) {
        if (blockList.size() < 2) return true;
        int next = t + J.duration;
        bool takenBack = false;
        for (size_t e = 1; e < blockList.size() && !takenBack; ++e) {
            for (int k : srcByCourse_[J.courseId]) {
                OptSrc& K = src[static_cast<size_t>(k)];
                if (K.state != 0 || K.blockIndex != blockList[e] || K.pieceIndex != J.pieceIndex || K.groups.empty() ||
                    J.groups.empty())
                    continue;
                int kg = K.groups[0], jg = J.groups[0];
                if (kg != jg && data.groups[static_cast<size_t>(kg)].parent != jg) continue;
                InitOccupation(k);
                bool ok = TrySet(k, d, next, -1) != 0;
                int at = next;
                for (int n = 1; !ok && n <= st.allowBlockPauseSize; ++n) {
                    if (next + n >= startEnd(k)) break;
                    ok = TrySet(k, d, next + n, -1) != 0;
                    at = next + n;
                }
                if (ok) {
                    next = at + K.duration;
                } else if (!relaxLimits) {
                    lift(j);
                    InitOccupation(j);
                    takenBack = true;
                    break;
                }
            }
        }
        if (!takenBack) return true;
        collectBlockers = true;
        return false;
    }
    bool classes = false;
    for (int g : J.groups)
        if (data.groups[static_cast<size_t>(g)].groupClass != 0) classes = true;
    if (!classes || !J.anchors.empty()) return true;
    bool placedOne = false;
    for (int ki : parallelSources(j)) {
        if (src[static_cast<size_t>(ki)].state != 0 || surelyCollides(ki, d, cand)) continue;
        InitOccupation(ki);
        if (TrySet(ki, d, cand, -1)) placedOne = true;
    }
    if (placedOne || relaxLimits) return true;
    lift(j);
    InitOccupation(j);
    collectBlockers = true;
    return false;
}

// A placed source standing alone in j's way is moved elsewhere when j then
// fits in its place; else it is put back.
void GenEngine::moveBlockerAside(int j, int first, int endBound)
{
    OptSrc& J = src[static_cast<size_t>(j)];
    collectBlockers = false;
    if (!moveBlockers || J.groups.size() > 4 || (st.advancedFlags & ADV_GENERATE_BY_TUTOR) || blockers_.empty()) return;
    std::vector<int> list = blockers_;
    // j's cells as the search left them: a blocker whose place holds another
    // source of j's tutors or groups too would be moved for nothing (j could
    // not take its place, and it would be put back).
    for (int d = 0; d < GEN_DAYS; ++d) {
        std::copy(tutGrid[d], tutGrid[d] + st.slotsPerDay, jTut_[d]);
        std::copy(grpGrid[d], grpGrid[d] + st.slotsPerDay, jGrp_[d]);
    }
    // Every blocker is tested against the same week (a move that does not
    // let j in is undone), so j's grids with a blocker lifted differ from
    // these (taken at the first test) only on the blocker's day.
    bool saved = false;
    // Whether the week still stands as it did when this search began (a
    // same-time source the search placed is not counted as a change yet).
    bool unchanged = true;
    for (const Touched& t : touched_) {
        const OptSrc& s = src[static_cast<size_t>(t.j)];
        if (s.state != t.state || s.day != t.day || s.start != t.start || s.room != t.room) unchanged = false;
    }
    const uint32_t moveKey = static_cast<uint32_t>(relaxWeekend) | static_cast<uint32_t>(relaxHours) << 1 |
                             static_cast<uint32_t>(relaxLimits) << 2 | static_cast<uint32_t>(firstPasses) << 3;
    const int moveRange = first * GEN_GRID_SLOTS + endBound;
    auto onlyInTheWay = [&](const OptSrc& B, int b) {
        if (B.start + J.duration > st.slotsPerDay || B.start < 0) return false;
        for (int c = B.start; c < B.start + J.duration; ++c) {
            const int t = jTut_[B.day][c], g = jGrp_[B.day][c];
            if ((t != -1 && t != b) || (g != -1 && g != b)) return false;
        }
        return true;
    };
    for (int b : list) {
        pumpEvents();
        OptSrc& B = src[static_cast<size_t>(b)];
        if (B.state != 2 || memMatch_[static_cast<size_t>(b)] >= 0 || B.sameTime || B.blockIndex != -1 || !B.anchors.empty())
            continue;
        if (!onlyInTheWay(B, b)) continue;
        const int D = B.day, S = B.start, room = B.room;
        // j must fit in b's place once b is gone, else moving b is for nothing.
        if (refusedWherever(j, D, S)) continue;
        if (!saved) {
            saveOccupation(j);
            saved = true;
        }
        lift(b);
        checkStep();
        occupationWithout(j, b, D);
        int roomForJ = -1;
        if (testPlacement(j, D, S, -1, false, &roomForJ) != PlacementRefusal::None) {
            place(b, D, S, room);
            continue;
        }
        // b failed to move from this place in this week before without a
        // draw deciding anything: it fails again (its day order drawn all
        // the same).
        MoveFailure& failed = moveFailed_[static_cast<size_t>(b)];
        const int at = D * GEN_GRID_SLOTS + S;
        if (unchanged && memoryRoom < 0 && failed.stamp == stateEpoch_ && failed.key == moveKey && failed.at == at &&
            failed.range == moveRange && changedAt_[static_cast<size_t>(b)] <= failed.time &&
            !roomsChangedSince(b, failed.time)) {
            skipDayOrder();
            place(b, D, S, room);
            continue;
        }
        InitOccupation(b);
        const WeekBits tutTaken = occupancy(tutGrid);
        const int tutPausesBefore = freeCellsBetween(tutTaken);
        auto days = randomDayOrder();
        const uint64_t drawsBefore = draws_;
        bool moved = false;
        const int bPrimaryLimit = (B.shiftStart != 0 ? st.secondShiftTo : st.primaryTo) + 2;
        for (int day : days) {
            if ((day == 5 || day == 6) && !relaxWeekend) continue;
            if (!dayGenerated(day)) continue;
            if (!(st.settingsFlags & GENERATE_ALLOW_EMPTY) && day != D && !tutWeek.empty() && tutWeek[0] >= 26 &&
                tutDay[0][static_cast<size_t>(D)] + B.duration < 6)
                continue;
            if (first >= endBound) continue;
            for (int s = first; s < endBound; s += 2) {
                if (day == D && s == S) continue;
                if (tutGrid[day][s] != -1 || grpGrid[day][s] != -1) continue;
                if (B.preferredStart >= 0) {
                    if (B.dayTendency == 0 && s != B.preferredStart) continue;
                    if (B.dayTendency > 0 && s < B.preferredStart) continue;
                    if (B.dayTendency < 0 && s > B.preferredStart) continue;
                }
                if (!relaxHours && s + B.duration > bPrimaryLimit) continue;
                if (B.duration >= 3 && !checkPausesAfter(tutTaken, tutPausesBefore, D, S, day, s, B.duration)) continue;
                if (TrySet(b, day, s, -1)) {
                    moved = true;
                    break;
                }
            }
            if (moved) break;
        }
        if (!moved) {
            if (unchanged && memoryRoom < 0 && draws_ == drawsBefore)
                failed = {stateEpoch_, changeClock_, moveKey, at, moveRange};
            place(b, D, S, room);
            continue;
        }
        auto putBack = [&]() {
            lift(b);
            InitOccupation(b);
            memoryRoom = room;  // back into its own room
            int back = TrySet(b, D, S, -1);
            memoryRoom = -1;
            if (!back) {
                place(b, D, S, room);
                }
        };
        InitOccupation(j);
        static const int conds[] = {1, 2, 4, 11, 12, 15, 17};
        bool condHit = std::find(std::begin(conds), std::end(conds), condition) != std::end(conds);
        int nd = B.day, ns = B.start;
        bool tutorThere = !tutDay.empty() && tutDay[0][static_cast<size_t>(nd)] > 0;
        bool beforeFree = ns == 0 || tutGrid[nd][ns - 1] == -1;
        bool afterFree = ns + J.duration >= st.slotsPerDay || tutGrid[nd][ns + J.duration] == -1;
        if (tutorThere && condHit && beforeFree && afterFree) {
            putBack();
            continue;
        }
        if (TrySet(j, D, S, -1)) return;
        putBack();
    }
}

std::vector<std::pair<int, int>> GenEngine::candidateCells(int j) const
{
    const OptSrc& J = src[static_cast<size_t>(j)];
    const int first = startFirst(j), endBound = startEnd(j);
    std::vector<std::pair<int, int>> cells;
    for (int day = 0; day < GEN_DAYS; ++day) {
        if ((day == 5 || day == 6) && !relaxWeekend) continue;
        if (first >= endBound) continue;
        if (J.preferredStart >= 0 && J.dayTendency == 0) {
            cells.emplace_back(day, J.preferredStart);
            continue;
        }
        for (int s = first; s < endBound; ++s) {
            if (J.preferredStart >= 0 && J.dayTendency > 0 && s < J.preferredStart) continue;
            if (J.preferredStart >= 0 && J.dayTendency < 0 && s > J.preferredStart) continue;
            cells.emplace_back(day, s);
        }
    }
    return cells;
}

bool GenEngine::linkAnchors(int j, bool* leader)
{
    OptSrc& J = src[static_cast<size_t>(j)];
    bool follows = true;
    if (leader) *leader = false;
    for (GenAnchor& a : J.anchors) {
        a.refSource = a.refPos = -1;
        auto it = leaders_.find(a.anchorId);
        if (it != leaders_.end())
            for (auto [i, pos] : it->second) {
                const OptSrc& I = src[static_cast<size_t>(i)];
                if (i == j || I.turnId == J.turnId || I.state == 0) continue;
                a.refSource = i;
                a.refPos = pos;
                break;
            }
        if (a.offset == 0) {
            if (leader) *leader = true;
        } else if (a.refSource < 0) {
            follows = false;
        }
    }
    return follows;
}

PlacementRefusal GenEngine::refusalOf(int j)
{
    const OptSrc& J = src[static_cast<size_t>(j)];
    if (J.state != 0) return PlacementRefusal::None;
    if (J.chooseTutor) return PlacementRefusal::NotPlaceable;
    if (!linkAnchors(j, nullptr)) return PlacementRefusal::Anchor;
    const bool collect = collectBlockers;
    collectBlockers = false;
    InitOccupation(j);
    PlacementRefusal reached = PlacementRefusal::NotPlaceable;
    for (auto [day, start] : candidateCells(j)) {
        int room = -1;
        PlacementRefusal r = testPlacement(j, day, start, -1, false, &room);
        if (r == PlacementRefusal::None) {
            reached = r;
            break;
        }
        reached = std::max(reached, r);
    }
    collectBlockers = collect;
    return reached;
}

int GenEngine::fillUnplaced()
{
    const int hours = relaxHours, weekend = relaxWeekend, limits = relaxLimits, moves = moveBlockers;
    relaxHours = relaxWeekend = relaxLimits = 1;
    moveBlockers = false;
    int placed = 0;
    for (bool again = true; again;) {
        again = false;
        for (size_t jj = 0; jj < src.size(); ++jj) {
            const int j = static_cast<int>(jj);
            const OptSrc& J = src[jj];
            if (J.state != 0 || J.groups.empty() || J.tutors.empty()) continue;
            if (generateOnlyCourseId >= 0 && J.courseId != generateOnlyCourseId) continue;
            if (abortSeen()) {
                again = false;
                break;
            }
            PutArrayElement(j);
            // The search skips a cell or two (a leader's first start); a
            // source it could not place is tried at every candidate cell.
            if (src[jj].state == 0 && !src[jj].chooseTutor && linkAnchors(j, nullptr)) {
                InitOccupation(j);
                for (auto [day, start] : candidateCells(j))
                    if (TrySet(j, day, start, -1)) break;
            }
            if (src[jj].state != 0) {
                ++placed;
                again = true;
            }
        }
        checkStep();
    }
    relaxHours = hours;
    relaxWeekend = weekend;
    relaxLimits = limits;
    moveBlockers = moves != 0;
    return placed;
}
