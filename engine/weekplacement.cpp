// Placement of one week: attempts, condition passes and the placement memory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unordered_map>

#include "engine/placement.h"

// The numbers are cases of conditionHolds, in the order Optimize runs them. They are 1 to 30
// without 16; Optimize runs 0 and 16 itself.
const std::vector<int>& DefaultGenPriorities()
{
    static const std::vector<int> order{21, 28, 19, 29, 24, 25, 22, 18, 20, 30, 26, 27, 15, 17, 23,
                                        4,  11, 14, 13, 12, 1,  2,  3,  5,  9,  6,  7,  8,  10};
    return order;
}

// A file that can't be opened gives the default order. One that opens but holds no usable number
// gives an empty list, and Optimize then goes straight to its passes with condition 0.
std::vector<int> ReadGenPriorities(const std::string& path, bool* found)
{
    std::ifstream in(path, std::ios::binary);
    if (found) *found = static_cast<bool>(in);
    if (!in) return DefaultGenPriorities();
    std::vector<int> order;
    std::string line;
    while (std::getline(in, line)) {
        const char* p = line.c_str();
        while (*p == ' ' || *p == '\t') ++p;
        char* endp = nullptr;
        long v = std::strtol(p, &endp, 10);
        // Takes the number at the start of a line and ignores the rest: "12 abc" gives 12, while
        // "abc", an empty line and "0" are skipped.
        if (endp == p || v < 1) continue;
        // The cap keeps the value within int. Numbers above 31 do no harm, because
        // SetArrayOnCondition places nothing for them.
        order.push_back(v > 1000000 ? 1000000 : static_cast<int>(v));
    }
    return order;
}

// Sources without groups or tutors are not counted, matching SetArrayOnCondition, which never
// tries to place them.
int GenEngine::GetNumberOfUnsolved() const
{
    int n = 0;
    for (const OptSrc& s : src)
        if (!s.groups.empty() && !s.tutors.empty() && s.state == 0) ++n;
    return n;
}

// Needs a source with at least one tutor whose load is already built; SetArrayOnCondition sees to
// both. Only the first tutor's load is looked at.
bool GenEngine::conditionHolds(int c, int j) const
{
    const OptSrc& s = src[static_cast<size_t>(j)];
    const auto& L = tutorLoad_[static_cast<size_t>(s.tutors[0])];
    const int P = L.P, B = L.B;
    auto groupField = [&](int minValue) {
        for (int g : s.groups)
            if (data.groups[static_cast<size_t>(g)].seqField >= minValue) return true;
        return false;
    };
    auto anchorZero = [&]() {
        for (const GenAnchor& a : s.anchors)
            if (a.offset == 0) return true;
        return false;
    };
    switch (c) {
    case 0: return true;
    case 1: return s.groups.size() >= 2 && s.term != 2;
    case 2: return P + B >= 46 && s.duration > 2;
    case 3: return P + B > 55;
    case 4: return s.duration > 2;
    case 5: return B > 24;
    // Integer division: with P = 10 the bound is 3, so B = 4 holds and B = 3 does not.
    case 6: return P > 24 || B > P / 3;
    case 7: return B > P / 3;
    case 8: return s.requiredProps.size() + s.optionalFirstProps.size() > 0;
    case 9: return s.lessonsInWeek > 3;
    case 10: return s.preferredRoom >= 0;
    case 11: return s.groups.size() > 3;
    case 12: return s.groups.size() > 2;
    case 13: return s.preferredRoom >= 0 && roomDemand_[static_cast<size_t>(s.preferredRoom)] > 56;
    case 14: return s.preferredRoom >= 0 && roomDemand_[static_cast<size_t>(s.preferredRoom)] >= 57 && B > 16;
    case 15: return s.duration >= 3 && groupField(1);
    case 16: return memMatch_[static_cast<size_t>(j)] >= 0;
    case 17: return s.duration == 2 && groupField(1);
    case 18: return s.preferredRoom >= 0 && s.sameTime;
    case 19: return s.preferredStart >= 0 && s.dayTendency == 0;
    case 20: return data.firstBlockType >= 0 && s.blockIndex == data.firstBlockType;
    case 21: return data.firstBlockType >= 0 && s.blockIndex == data.firstBlockType && memMatch_[static_cast<size_t>(j)] >= 0;
    case 22: return s.blockIndex != -1 && memMatch_[static_cast<size_t>(j)] >= 0;
    case 23: return s.duration > 6;
    case 24: return !s.anchors.empty() && anchorZero();
    case 25: return !s.anchors.empty();
    case 26: return s.hasTiming();
    case 27: return s.preferredStart >= 0 && s.dayTendency != 0;
    // A source of duration 5 or more without anchors, when another source of its course has some.
    // In the default order it comes before 29, 24 and 25, which take the anchored ones.
    case 28: {
        if (s.duration < 5 || !s.anchors.empty()) return false;
        auto it = srcByCourse_.find(s.courseId);
        if (it == srcByCourse_.end()) return false;
        for (int k : it->second)
            if (k != j && !src[static_cast<size_t>(k)].anchors.empty()) return true;
        return false;
    }
    case 29: return anchorZero() && s.preferredStart >= 0;
    // The counterpart of 19: a preferred start together with a day tendency.
    case 30: return s.size > st.genBigNumberOfStudents;
    case 31: return __builtin_popcount(s.turnFlags & 0xfeu) == 1;
    default: return false;
    }
}

// Tries to place every open source that meets the condition. Returns 0 only on abort, which
// callers pass on; sources that find no place simply stay open for a later pass.
int GenEngine::SetArrayOnCondition(int cond)
{
    condition = cond;
    if (cond < 0 || cond > 31) return abortSeen() ? 0 : 1;
    // The round number orders the sources by courseFlag4: value 0 is tried in round 0, value 3 in
    // round 3. Sources with -1 are tried in every round until they are placed.
    for (int i = 0; i < 16; ++i) {
        for (size_t jj = 0; jj < src.size(); ++jj) {
            if (abortSeen()) return 0;
            const OptSrc& s = src[jj];
            int j = static_cast<int>(jj);
            if (generateOnlyCourseId >= 0 && s.courseId != generateOnlyCourseId) continue;
            if (s.state != 0 || s.groups.empty() || s.tutors.empty()) continue;
            if (s.courseFlag4 != -1 && s.courseFlag4 != i) continue;
            // Loads are built on first use, and conditionHolds reads them.
            if (!tutorLoadBuilt(s.tutors[0])) ensureTutorLoad(s.tutors[0]);
            if (conditionHolds(cond, j)) PutArrayElement(j);
        }
    }
    return 1;
}

// Returns 1 when the week was finished and remembered, 0 on abort and also when there are no
// sources or no iterations. Each attempt places from scratch, the best one is kept, and its
// positions go into the memory for the following weeks.
int GenEngine::Optimize(int first, int w)
{
    week = w;
    // -1 marks the first week, which has nothing to follow, so positions from an earlier run are
    // forgotten.
    if (first == -1) memory.clear();
    const int n = static_cast<int>(src.size());
    if (n == 0 || st.iterations == 0) return 0;
    InitProfArray();
    InitGroupsBlocks();
    InitRoomOccupation();
    // Starting values meant to be worse than any real result, so that the first attempt becomes
    // the best.
    int bestU = 100000, bestG = 100000, bestT = 100000;
    firstPasses = 1;
    std::vector<OptSrc> best;
    const bool shortPath = (st.advancedFlags & ADV_GENERATE_BY_TUTOR) != 0;
    const bool firstWeek = first == -1;
    for (attempt = 0; attempt < std::max(1, st.iterations); ++attempt) {
        pumpEvents();
        // Takes back what the last attempt placed. Sources in state 1 keep their place, and for
        // those in state 2 the duration is subtracted from the turn part's placed slots, or the
        // next attempt would count it twice.
        for (size_t j = 0; j < src.size(); ++j)
            if (src[j].state != 1) {
                if (src[j].state == 2 && src[j].turnPart >= 0) placedSlots[static_cast<size_t>(src[j].turnPart)] -= src[j].duration;
                src[j].state = 0;
                src[j].room = -1;
            }
        InitRooms();
        checkStep();
        relaxWeekend = 0;
        relaxLimits = 0;
        relaxHours = 1;
        // The path by tutor makes a single attempt and leaves the loop. It never fills best, so
        // src keeps its result.
        if (shortPath) {
            relaxWeekend = relaxLimits = 1;
            if (!SetArrayOnCondition(16)) return 0;
            relaxWeekend = relaxLimits = 0;
            // For each tutor, round 0 places only sources with a preferred start and no day
            // tendency, and round 1 the remaining ones.
            for (int round = 0; round < 2; ++round)
                for (int j = 0; j < n; ++j) {
                    if (abortSeen()) return 0;
                    if (src[static_cast<size_t>(j)].state != 0 || src[static_cast<size_t>(j)].tutors.empty()) continue;
                    int t = src[static_cast<size_t>(j)].tutors[0];
                    std::vector<int> same = srcByTutor_[static_cast<size_t>(t)];
                    for (int k : same) {
                        const OptSrc& K = src[static_cast<size_t>(k)];
                        // Sources before j with the same first tutor had their try in this round
                        // when the loop passed them.
                        if (k < j || K.tutors.empty() || K.tutors[0] != t || K.state != 0 || K.groups.empty()) continue;
                        if (round == 0 && !(K.preferredStart >= 0 && K.dayTendency == 0)) continue;
                        PutArrayElement(k);
                    }
                }
            relaxWeekend = relaxLimits = 1;
            if (!SetArrayOnCondition(0)) return 0;
            int gp = GetGroupsPauses(), tp = GetProfsPauses(0), u = GetNumberOfUnsolved();
            progress.UpdateProgressTable("", week, 0, u, gp, tp, u, gp, tp, 1);
            bestG = gp;
            bestT = tp;
            break;
        }
        // Later weeks first try the sources with a memory match, with the weekend relaxed for this
        // pass only, before others can take the places.
        if (!firstWeek) {
            relaxWeekend = 1;
            if (!SetArrayOnCondition(16)) return 0;
            relaxWeekend = 0;
        }
        // From here the rules are loosened step by step: hours strict for the priorities and one
        // pass over everything, then relaxHours, relaxWeekend and relaxLimits are added in turn.
        // Each pass sees only what the stricter ones left open, so a source gets a relaxed place
        // only when it found no better one.
        relaxHours = 0;
        for (int c : priorities)
            if (!SetArrayOnCondition(c)) return 0;
        if (!SetArrayOnCondition(0)) return 0;
        relaxHours = 1;
        if (!SetArrayOnCondition(0)) return 0;
        relaxWeekend = 1;
        if (!SetArrayOnCondition(0)) return 0;
        relaxLimits = 1;
        if (!SetArrayOnCondition(0)) return 0;
        firstPasses = 0;
        int unsolved = GetNumberOfUnsolved();
        if (firstWeek) {
            // Only the first week gets these repair rounds: place what is open, and if something
            // remains, exchange lessons to make room and try again, at most 16 times.
            for (int r = 0; r < 16 && unsolved > 0; ++r) {
                pumpEvents();
                relaxLimits = 1;
                if (!SetArrayOnCondition(0)) return 0;
                unsolved = GetNumberOfUnsolved();
                if (unsolved == 0) break;
                if (r % 5 == 0) {
                    char buf[96];
                    std::snprintf(buf, sizeof buf, "%d/%d. Unsolved = %d/%d", r, 16, unsolved, n);
                    progress.WriteToProgressTable(buf);
                }
                if (!ShuffleWithPauses(0, -1)) return 0;
            }
            relaxLimits = 0;
            // Shortening pauses is done only for an attempt that leaves no more unsolved than the
            // best so far; others can't win below.
            if (unsolved <= bestU) {
                OptimizeGroupPauses(turnPartCount);
                OptimizeProfPauses(turnPartCount);
                if (abortSeen()) return 0;
            }
        }
        int gp = GetGroupsPauses();
        int tp = GetProfsPauses(0);
        pumpEvents();
        // Unsolved sources count first and pauses only break a tie: 2 unsolved with 40 pauses beat
        // 3 unsolved with 10.
        if (unsolved < bestU || (unsolved == bestU && gp + tp < bestG + bestT)) {
            best = src;
            pumpEvents();
            progress.UpdateProgressTable("", week, attempt, unsolved, gp, tp, unsolved, gp, tp, 1);
            bestU = unsolved;
            bestG = gp;
            bestT = tp;
            // Nothing can be better than this, so the remaining attempts are skipped.
            if (unsolved == 0 && gp == 0 && tp == 0) break;
        } else {
            progress.UpdateProgressTable("", week, attempt, unsolved, gp, tp, bestU, bestG, bestT, 0);
        }
    }
    bestGroupPauses = bestG;
    bestTutorPauses = bestT;
    // src still holds the last attempt, which need not be the best. After the swap the counters
    // and room tables describe the wrong positions and are built again.
    if (!shortPath && !best.empty()) {
        src = std::move(best);
        recomputeCounters();
        InitRooms();
        checkStep();
    }
    // The kept state ends with every source placed that still fits somewhere.
    fillUnplaced();
    if (abortSeen()) return 0;
    // remember the week
    std::unordered_map<uint64_t, std::vector<int>> index;
    // Different pieces may get the same hash, so the lookup below compares all five fields as
    // well. The week is not part of the key: a piece has one entry, which each later week
    // overwrites.
    auto key = [](int g, int cp, int tp, int piece, int dur) {
        uint64_t h = static_cast<uint32_t>(g);
        h = h * 1000003u ^ static_cast<uint32_t>(cp);
        h = h * 1000003u ^ static_cast<uint32_t>(tp);
        h = h * 1000003u ^ static_cast<uint32_t>(piece);
        return h * 1000003u ^ static_cast<uint32_t>(dur);
    };
    for (size_t e = 0; e < memory.size(); ++e) {
        const auto& m = memory[e];
        index[key(m.groupId, m.coursePartId, m.turnPartId, m.pieceIndex, m.duration)].push_back(static_cast<int>(e));
    }
    pumpEvents();
    for (const OptSrc& s : src) {
        // Unplaced sources are skipped, so an entry from an earlier week survives. Fixed sources
        // are remembered too.
        if (s.state == 0 || s.groups.empty()) continue;
        int gid = data.groups[static_cast<size_t>(s.groups[0])].id;
        uint64_t k = key(gid, s.coursePartId, s.turnPartId, s.pieceIndex, s.duration);
        int found = -1;
        auto it = index.find(k);
        if (it != index.end())
            for (int e : it->second) {
                const auto& m = memory[static_cast<size_t>(e)];
                if (m.groupId == gid && m.coursePartId == s.coursePartId && m.turnPartId == s.turnPartId &&
                    m.pieceIndex == s.pieceIndex && m.duration == s.duration) {
                    found = e;
                    break;
                }
            }
        if (found >= 0) {
            auto& m = memory[static_cast<size_t>(found)];
            m.week = week;
            m.day = s.day;
            m.start = s.start;
            m.room = s.room;
        } else {
            memory.push_back({gid, s.coursePartId, s.day, s.start, s.room, s.pieceIndex, s.turnPartId, s.duration, week});
            // Indexed at once, so that a further source with the same key updates this entry
            // instead of adding a second one.
            index[k].push_back(static_cast<int>(memory.size() - 1));
        }
    }
    return 1;
}
