#pragma once
// The placement engine of one generated week: week tables, the placement
// test, the choice of day and start, pause optimisation and shuffles, and
// the attempts of one week. One GenEngine lives for one generation run (or
// one command on the shown week); the week's sources are handed to it by
// the source builder.
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gencore.h"

// Occupancy of the slots of one day (at most 96).
struct DayBits {
    uint64_t lo = 0, hi = 0;
    bool test(int s) const { return s < 64 ? (lo >> s) & 1u : (hi >> (s - 64)) & 1u; }
    void set(int s) { if (s < 64) lo |= (uint64_t{1} << s); else hi |= (uint64_t{1} << (s - 64)); }
    void reset(int s) { if (s < 64) lo &= ~(uint64_t{1} << s); else hi &= ~(uint64_t{1} << (s - 64)); }
    static DayBits range(int from, int count);
    bool any(const DayBits& m) const { return (lo & m.lo) || (hi & m.hi); }
    bool none() const { return !lo && !hi; }
    int count() const { return __builtin_popcountll(lo) + __builtin_popcountll(hi); }
    int first() const;  // -1 when empty
    int last() const;
    void setRange(int from, int count) { DayBits m = range(from, count); lo |= m.lo; hi |= m.hi; }
    DayBits operator|(const DayBits& o) const { return {lo | o.lo, hi | o.hi}; }
    DayBits operator&(const DayBits& o) const { return {lo & o.lo, hi & o.hi}; }
    DayBits operator~() const { return {~lo, ~hi}; }
    bool operator==(const DayBits&) const = default;
};
using WeekBits = std::array<DayBits, GEN_DAYS>;

// The rule of the placement test that refused a candidate, in the order the
// rules are tested.
enum class PlacementRefusal : uint8_t {
    None,              // placed
    NotPlaceable,      // fixed source, another course than the generated one, no cell
    TurnHourLimit,     // the turn's weekly hours are placed
    PreferredStart,    // before (or after) the preferred start
    NotExchangeable,   // exchange mode: ordered, same-time or block source
    WeekendDay,        // Saturday or Sunday not generated
    PastTheDay,        // ends after the last slot
    FirstOrFifthHour,  // exchange mode: kept at its shift's first or fifth hour
    Holiday,           // the day is a holiday
    ShiftHours,        // outside the hours of its shift
    AdvancedTiming,    // outside the turn's hours of that day
    Anchor,            // order or distance to the anchored source
    PrimaryEnd,        // ends after the primary hours
    Term,              // the course's term rule on the start
    DayFlag,           // the turn leaves the day out
    PauseAfterHour,    // no free slots around the lesson
    HoursLimit,        // daily or weekly hours of a tutor or group
    Collision,         // a tutor or group is taken
    TutorBreak,        // too many hours in a row for a tutor
    GroupBreak,        // too many hours in a row for a group
    PreferredRoom,     // the preferred room is taken
    Block,             // a reservation of a tutor or group
    SameTurnPart,      // another lesson of the turn part on (or beside) the day
    NoRoom,            // no room qualifies
    CourseOrder,       // the course's lessons keep their order
    Trips,             // travel between places
    LockedLater,       // a locked lesson of a later week takes the tutor or group
};
const char* PlacementRefusalName(PlacementRefusal refusal);

// Receives the result lines and the progress of a run.
struct GenProgress {
    virtual ~GenProgress() = default;
    virtual void line(const std::string& text) { (void)text; }
    virtual void percent(int value) { (void)value; }
    // The weeks are done and the lessons are about to be replaced: from here
    // on a stop can no longer be asked for.
    virtual void replacing() {}
};

// The result box of the progress screen: at most 50 lines kept.
class ProgressTable {
public:
    explicit ProgressTable(GenProgress* sink = nullptr) : sink_(sink) {}
    void setSink(GenProgress* sink) { sink_ = sink; }
    void UpdateProgressTable(const std::string& label, int week, int attempt, int count, int a, int b,
                             int c, int d, int e, int optimised);
    void WriteToProgressTable(const std::string& text);
    const std::vector<std::string>& lines() const { return lines_; }
    std::string text() const;

private:
    void append(const std::string& body);
    GenProgress* sink_;
    std::vector<std::string> lines_;
};

// genPriorities.txt: the condition numbers of the passes, in file order.
// Lines are read whole; a line whose leading number is below 1 is skipped.
std::vector<int> ReadGenPriorities(const std::string& path, bool* found = nullptr);
const std::vector<int>& DefaultGenPriorities();

// Day order by the slots a tutor teaches on each day: the exchange sort that
// starts from 0..6 (ascending, or descending).
std::array<int, GEN_DAYS> SortDaysByLoad(const std::array<int, GEN_DAYS>& counts, bool descending);

// Pending events are let through at most this often (milliseconds), so
// that the window stays responsive and Stop is seen at once.
constexpr int kPumpEveryMs = 20;

class GenEngine {
public:
    GenEngine(const GenData& data, uint32_t seed);

    // --- run state -------------------------------------------------------
    const GenData& data;
    const GenSettings& st;
    std::mt19937 rng;
    std::vector<int> placedSlots;  // per turn part: fixed + placed slots of the run
    std::vector<PlacementMemoryEntry> memory;
    std::vector<PlaceholderEntry> placeholders;
    std::vector<int> priorities;  // condition passes
    int generateOnlyCourseId = -1;
    ProgressTable progress;
    bool checkMode = false;      // recompute the incremental tables after every step
    int checkMismatches = 0;
    std::string firstMismatch;
    std::function<void()> pump;  // time based event pump (may be empty)
    std::function<bool()> aborted;  // abort flag (may be empty)

    // --- week state ------------------------------------------------------
    int week = 1;
    int attempt = 0;
    int condition = 0;
    int relaxHours = 0, relaxWeekend = 0, relaxLimits = 0, firstPasses = 0;
    int bestGroupPauses = 0, bestTutorPauses = 0;
    std::vector<OptSrc> src;
    std::vector<int> blockList;
    int turnPartCount = 0;

    // Takes the week's sources and builds the indexes and the week tables.
    void setWeek(int week, std::vector<OptSrc> sources, std::vector<int> blocks);
    int getNumOfOptSrcs() const { return static_cast<int>(src.size()); }

    // --- week tables (placement test) ----------------------------------------
    void InitProfArray();
    void InitGroupsBlocks();
    void InitRoomOccupation();
    void InitRooms();
    int TrySet(int j, int day, int start, int partnerDay, bool skipShiftRule = false);
    // A check outside exchange mode that holds whatever stands where refuses
    // source j at the cell (a test of the whole placement would refuse it too).
    bool refusedWherever(int j, int day, int start);
    // Saturday and Sunday only when generated.
    bool dayGenerated(int day) const
    {
        return !((day == 6 && !(st.settingsFlags & GENERATE_SUNDAYS)) || (day == 5 && !(st.settingsFlags & GENERATE_SATURDAYS)));
    }
    void InitOccupation(int j);
    int CountTrips(int homeCity, const int (*grid)[GEN_GRID_SLOTS], int day, int start, int duration,
                   int room, int* kind) const;
    int IsSameParentGroup(int j, int k) const;
    int CheckPausesAfter(const int (*grid)[GEN_GRID_SLOTS], int oldDay, int oldStart, int newDay,
                         int newStart, int duration) const;
    void PutArrayElement(int j);
    // The cells the search may try for source j with the present switches:
    // the days it may use and the starts of its range under its preferred
    // start, as (day, start) pairs.
    std::vector<std::pair<int, int>> candidateCells(int j) const;
    // Why source j stands unplaced: the rule reached last over its candidate
    // cells (None when one of them passes, or when j stands). Anchor when a
    // reference it follows does not stand, NotPlaceable for an unresolved
    // placeholder tutor. Tries without placing; for reports and tests.
    PlacementRefusal refusalOf(int j);
    // The closing fill of a week: with every rule relaxed, each unplaced
    // source is placed where a candidate cell passes; nothing placed is
    // lifted. The sources placed.
    int fillUnplaced();

    // --- one week ----------------------------------------------------------
    int Optimize(int first, int week);
    int SetArrayOnCondition(int cond);
    int GetNumberOfUnsolved() const;
    bool conditionHolds(int cond, int j) const;

    // --- pauses and shuffles -------------------------------------------------
    int GetGroupsPauses() const;
    int GetProfsPauses(int major) const;
    void GetProfsPausesAll();
    int SwapHour(int a, int b, int mode);
    void FixProfPause(int day, int slot, int mode);
    void NivelProfPauses();
    int ShuffleWithoutPauses(int limit, int mode);
    int ShuffleWithPauses(int sameDuration, int limit);
    void OptimizeGroupPauses(int turnPartCount);
    void OptimizeProfPauses(int turnPartCount);
    int profPausesTotal = 0, profMajorTotal = 0;

    // --- helpers shared with the commands -------------------------------------
    bool abortSeen();
    void pumpEvents() const;
    void place(int j, int day, int start, int room);  // direct set (state 2)
    void lift(int j);                                 // back to state 0
    void recomputeCounters();
    bool verifyTables(std::string* why) const;  // check mode: compare with a rebuild
    void checkStep();
    int tutorOf(int j) const { return src[j].tutors.empty() ? -1 : src[j].tutors[0]; }
    int memMatchOf(int j) const { return memMatch_[j]; }
    int roomAt(int room, int day, int slot) const { return roomGrid_[cell(room, day, slot)]; }
    int roomFreeCells(int room) const { return roomFree_[room]; }
    const std::vector<int>& blockers() const { return blockers_; }
    int tutorP(int t) const { return tutorLoad_[t].P; }
    int tutorB(int t) const { return tutorLoad_[t].B; }
    int roomDemand(int r) const { return roomDemand_[r]; }

    // working grids of the last InitOccupation
    int tutGrid[GEN_DAYS][GEN_GRID_SLOTS];
    int grpGrid[GEN_DAYS][GEN_GRID_SLOTS];
    std::vector<std::array<int, GEN_DAYS>> tutDay;
    std::vector<int> tutWeek;
    std::vector<std::array<int, GEN_DAYS>> grpDay;
    std::vector<int> grpWeek;  // the week's slots of each group position
    // the slots left to the fullest of the groups on each day, and in the week
    std::array<int, GEN_DAYS> grpDayLeft{};
    int grpWeekLeft = 0;
    int memoryRoom = -1;
    PlacementRefusal lastRefusal = PlacementRefusal::None;  // of the last placement test
    bool collectBlockers = false;
    bool moveBlockers = true;  // a failed search may move a source in the way

    // random draws
    double uniform(double a, double b);
    int drawIndex(int n);  // uniform over 0..n-1
    std::array<int, GEN_DAYS> randomDayOrder();
    void skipDayOrder();  // the draws of randomDayOrder, for an order not needed

private:
    friend struct PlacementCheck;
    // The placement test without placing: the refusal, and the room chosen.
    PlacementRefusal testPlacement(int j, int day, int start, int partnerDay, bool skipShiftRule, int* room);
    struct TutorLoad {
        int P = 0, B = 0;
        WeekBits blocked{};
        bool built = false;
    };
    size_t cell(int room, int day, int slot) const
    {
        return (static_cast<size_t>(room) * GEN_DAYS + static_cast<size_t>(day)) * GEN_MAX_SLOTS + static_cast<size_t>(slot);
    }
    int checkPausesAfter(const int (*grid)[GEN_GRID_SLOTS], int before, int oldDay, int oldStart, int newDay,
                         int newStart, int duration) const;
    int checkPausesAfter(const WeekBits& occupied, int before, int oldDay, int oldStart, int newDay, int newStart,
                         int duration) const;
    WeekBits occupancy(const int (*grid)[GEN_GRID_SLOTS]) const;  // the cells taken
    // The free cells between the first and the last taken cell of each day
    // (gridPauses' raw count).
    int freeCellsBetween(const WeekBits& occ) const;
public:
    int gridPauses(const int (*grid)[GEN_GRID_SLOTS], int* raw) const;
private:
    void putArrayElement(int j);
    // The steps of putArrayElement (engine/daychoice.cpp).
    bool choosePlaceholderTutor(int j);
    std::array<int, GEN_DAYS> dayOrder(int j, bool leader);
    bool repeatFromMemory(int j);
    bool searchDayAndStart(int j, bool leader, const std::array<int, GEN_DAYS>& order, int first, int endBound);
    bool placeCompanions(int j, bool leader, int day, int cand);
    void moveBlockerAside(int j, int first, int endBound);
    // Links j's anchors to the placed sources they refer to; false when a
    // reference j follows (an anchor with an offset) does not stand.
    bool linkAnchors(int j, bool* leader);
    void buildIndexes();
    void buildRelated();
    void ensureTutorLoad(int t);
    bool tutorLoadBuilt(int t) const { return tutorLoad_[static_cast<size_t>(t)].built; }
    void markRoom(int j);
    void unmarkRoom(int j);
    bool roomFree(int room, int day, int start, int dur, int self) const;
    int chooseRoom(int j, int day, int start, int partnerDay, const std::vector<int>& excluded);
    const uint64_t* roomsFitting(int j);
    std::vector<uint64_t> roomsFitting_;
    std::vector<char> roomsFittingKnown_;
    struct FittingRooms {
        std::vector<int> rooms;
        std::vector<size_t> from;  // where each list starts, and the end
    };
    std::vector<FittingRooms> fittingRooms_;  // per source and value of firstPasses, as roomsFitting_
    const FittingRooms& fittingRooms(int j);
    bool lockedLaterConflict(int j, int day, int start, std::vector<int>* excludedRooms) const;
    int startFirst(int j) const;
    int startEnd(int j) const;
    void addBlocker(int b);
    int groupPauses(int g) const;
    int tutorPausesOf(int t) const;
    WeekBits tutorBits(int t) const;
    void buildTreatGrid(int t);
    int partnerAt(int day, int slot, int firstGroup) const;
    void groupPass(bool late, std::vector<char>& treated);
    bool tutorRuleRefuses(int j, int day);
    void restore(int j, int day, int start, int room);

public:
    // the grid of the tutor under treatment
    int treatTutor = -1;
    int treatGrid[GEN_DAYS][GEN_GRID_SLOTS];

private:
    int jTut_[GEN_DAYS][GEN_GRID_SLOTS], jGrp_[GEN_DAYS][GEN_GRID_SLOTS];  // a search's own grids
    std::vector<TutorLoad> tutorLoad_;
    std::vector<std::vector<int>> blocksByTutor_;
    std::vector<WeekBits> groupBlock_;
    std::vector<int> roomGrid_;
    std::vector<WeekBits> roomReserved_;
    std::vector<DayBits> roomBusy_;  // per room and day: the cells taken or reserved
    std::vector<int> roomFree_;
    mutable std::vector<int> verifyGrid_, verifyFree_;
    bool dirty_ = true;
    // Change tracking: a failed search that leaves the week as it was is not
    // repeated until something changes.
    struct Touched {
        int j, state, day, start, room;
    };
    uint64_t epoch_ = 1;
    // A move of a blocker that failed and drew nothing fails again, the same
    // way, until something it reads changes: a new week, rooms rebuilt or a
    // tutor chosen (stateEpoch_), a placement, lift or move that stands of a
    // source of its working grids, turn part or course (changedAt_), or of
    // one in a room it may take (roomChangedAt_).
    uint64_t stateEpoch_ = 1;
    uint64_t changeClock_ = 1;
    std::vector<uint64_t> changedAt_, roomChangedAt_;
    void changed(int k, int oldRoom);
    bool roomsChangedSince(int b, uint64_t time);
    uint64_t draws_ = 0;  // random numbers drawn
    struct MoveFailure {
        uint64_t stamp = 0, time = 0;
        uint32_t key = 0;
        int at = -1, range = -1;
    };
    std::vector<MoveFailure> moveFailed_;
    bool recording_ = false;
    std::vector<Touched> touched_;
    std::vector<uint64_t> failEpoch_, failNear_;
    std::vector<uint32_t> failKey_;
    std::vector<uint64_t> nearEpoch_;  // per source: placements that may help it
    void nearPlaced(int k);
    uint32_t searchKey(int j) const;
    bool anyFirstPassProps_ = false;  // a source of the week has a property the first passes leave out
    void touch(int j);
    std::vector<int> roomDemand_;
    std::vector<std::vector<int>> roomSources_;
    std::vector<int> memMatch_;
    std::vector<int> weekBase_;  // placed-slot counters at the start of the week
    std::vector<std::vector<int>> srcByTutor_, srcByGroup_, related_;
    std::unordered_map<int, std::vector<int>> srcByCourse_, srcByTurnPart_, srcByStudent_;
    std::unordered_map<int, std::vector<std::pair<int, int>>> leaders_;  // anchor id -> (source, pos)
    std::unordered_map<int, std::vector<int>> anchorUsers_;             // anchor id -> sources with it
    std::unordered_map<int, bool> courseHasAnchors_;
    std::unordered_map<int, std::vector<int>> lockedByCoursePart_;
    std::vector<int> blockers_;
    std::vector<char> isBlocker_;
    // Group positions as bit sets of groupWords_ words: each source's groups
    // and those of them that take part; InitOccupation's groups related to
    // j's groups (any of them, or one that takes part) and j's own, and the
    // index of each of j's groups in j.
    // Where each source stands, kept beside the records for the working
    // grids' pass over related sources (set with every place and lift, and
    // again whenever the records are replaced: setWeek, InitRooms).
    struct Slot {
        int8_t state = 0;
        int8_t day = 0;
        int8_t courseFlag1 = 0;
        int16_t start = 0, duration = 0, lessonsInWeek = 1;
    };
    std::vector<Slot> slots_;
    std::vector<int> groupsStart_, groupsFlat_;   // each source's groups, one after another
    std::vector<int> tutorsStart_, tutorsFlat_;   // each source's tutors
    void syncSlots();
    void syncSlot(int j);
    size_t groupWords_ = 0;
    std::vector<uint64_t> srcGroupBits_, srcTakingBits_;
    std::vector<uint64_t> relAnyBits_, relTakingBits_;  // per source, of its groups' forbidden sets
    std::vector<int> grpOwn_;
    std::vector<int> ownHits_;
    bool occRepeated_ = false;
    void occupationBegin(int j);
    void occupationAdd(int j, int k);
    void occupationEnd(int j);
    // j's working grids with every source standing, and its related placed
    // sources of each day in the order of the pass: the same grids with one
    // of them lifted are worked out again for its day only.
    struct OccupationBase {
        int tutGrid[GEN_DAYS][GEN_GRID_SLOTS];
        int grpGrid[GEN_DAYS][GEN_GRID_SLOTS];
        std::vector<std::array<int, GEN_DAYS>> tutDay, grpDay;
        std::vector<int> tutWeek, grpWeek;
        std::array<std::vector<int>, GEN_DAYS> onDay;
    } occBase_;
    // Takes the base from the working grids when they are j's and no source
    // has been placed or lifted since.
    void saveOccupation(int j);
    std::array<std::vector<int>, GEN_DAYS> occOnDay_;  // the last InitOccupation's related placed sources by day
    int occOf_ = -1;                                   // its source
    uint64_t occSlots_ = 0;                            // slotsVersion_ then
    uint64_t slotsVersion_ = 0;                        // raised whenever a source's place is set
    // InitOccupation(j) while source b, which stood on day in the saved
    // state, is lifted and nothing else has changed.
    void occupationWithout(int j, int b, int day);
    // per source: (parent, division, group) of its groups of a division, sorted
    std::vector<std::vector<std::array<int, 3>>> divisionKeys_;
    // per source: the sources of its duration, without anchors, that teach
    // parallel subgroups (IsSameParentGroup), found when first asked for
    std::vector<std::vector<int>> parallel_;
    std::vector<char> parallelKnown_;
    const std::vector<int>& parallelSources(int j);
    // A source standing in a room at (day, start .. + k's duration) shares a
    // tutor with k or holds a group k's groups may not meet (the working
    // grids would refuse k there). False when it cannot tell.
    bool surelyCollides(int k, int day, int start) const;
    std::vector<std::vector<int>> roomsByPriority_;
    std::vector<int> otherRooms_;
    mutable int64_t lastPumpMs_ = 0;
};
