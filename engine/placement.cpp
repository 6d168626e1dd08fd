// Week tables and the placement test.
#include "engine/placement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "model/group.h"
#include "model/services.h"

// ---------------------------------------------------------------------------
// DayBits, GenData

DayBits DayBits::range(int from, int count)
{
    DayBits m;
    if (count <= 0) return m;
    // The end is worked out before the start is clamped, so a range that begins before the day
    // loses its front part: from -2 with count 5 gives the end 3 and sets slots 0, 1 and 2.
    int to = std::min(from + count, GEN_MAX_SLOTS);
    from = std::max(from, 0);
    for (int s = from; s < to; ++s) m.set(s);
    return m;
}

// lo holds slots 0 to 63 and hi the slots from 64 on, so lo is asked first. The zero tests also
// guard the builtins, whose result is undefined for 0. An empty set gives -1.
int DayBits::first() const
{
    if (lo) return __builtin_ctzll(lo);
    if (hi) return 64 + __builtin_ctzll(hi);
    return -1;
}

// Mirror of first(): hi is asked first, as any slot in it lies later than all of lo. With just bit
// 0 of hi set there are 63 leading zeros, and 127 - 63 gives slot 64.
int DayBits::last() const
{
    if (hi) return 127 - __builtin_clzll(hi);
    if (lo) return 63 - __builtin_clzll(lo);
    return -1;
}

// Returns 0 both for no distance and for a city or table that is not known, so a caller can't tell
// the two apart. A room that is not negative must be a valid position in rooms.
int GenData::OptCityRoomDistance(int cityId, int room) const
{
    if (cityId == 0 || room < 0 || cityRoomDistance.empty()) return 0;
    auto it = std::find(cityIds.begin(), cityIds.end(), cityId);
    if (it == cityIds.end()) return 0;
    size_t c = static_cast<size_t>(it - cityIds.begin());
    // The table holds one row per city, in the order of cityIds, with one column per room: with 10
    // rooms, the city at position 2 and room 4 read entry 24.
    return cityRoomDistance[c * rooms.size() + static_cast<size_t>(room)];
}

// Must run again whenever groups, parents or rooms change, since the sources' bit sets and
// relations are built from its results. The steps depend on their order: parents are made valid
// first, then children and the forbidden groups are derived from them.
void GenData::computeDerived()
{
    largestSeats = 0;
    for (const GenRoom& r : rooms) largestSeats = std::max(largestSeats, r.seats);
    for (GenGroup& g : groups) {
        g.children.clear();
        // A parent past the end would index outside groups in the walk below, so such a group
        // becomes a root.
        if (g.parent >= static_cast<int>(groups.size())) g.parent = -1;
    }
    // A parent chain that loops (a project file can hold one) is cut where
    // it closes: that group is taken as a root, as the model's tree does.
    std::vector<char> state(groups.size(), 0);  // 0 not seen, 1 on the walked chain, 2 done
    std::vector<size_t> chain;
    for (size_t i = 0; i < groups.size(); ++i) {
        chain.clear();
        // Walks upwards until a root or a group already settled, so each group is walked once in
        // all. For parents 0 to 1, 1 to 2 and 2 to 0, the walk from 0 marks all three, finds at 2
        // that its parent is on the same chain, and makes 2 the root.
        for (int cur = static_cast<int>(i); cur >= 0 && state[static_cast<size_t>(cur)] == 0;) {
            state[static_cast<size_t>(cur)] = 1;
            chain.push_back(static_cast<size_t>(cur));
            // A reference, so that cutting the link below changes the group itself and not a copy.
            int& p = groups[static_cast<size_t>(cur)].parent;
            if (p >= 0 && state[static_cast<size_t>(p)] == 1) p = -1;
            cur = p < 0 ? -1 : p;
        }
        // Settled groups need a mark of their own: if they kept 1, a later chain that joins this
        // one would be taken for a loop and cut.
        for (size_t c : chain) state[c] = 2;
    }
    // Going by ascending position leaves each children list sorted by position.
    for (size_t i = 0; i < groups.size(); ++i) {
        int p = groups[i].parent;
        if (p >= 0) groups[static_cast<size_t>(p)].children.push_back(static_cast<int>(i));
        else groups[i].parent = -1;
    }
    // The groups that may not meet at the same time as each group: the rule
    // of the conflict check (with the other divisions of the groups above).
    // The tree is mirrored by position, so ids need not be unique here.
    Map<Group> tree;
    tree.ids.reserve(groups.size());
    tree.items.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i) {
        auto g = std::make_unique<Group>();
        // Ids are positions plus one, which turns the parent -1 of a root into parent_id 0. The
        // loop over the forbidden groups takes the one off again.
        g->id = static_cast<int>(i) + 1;
        g->parent_id = groups[i].parent + 1;
        g->group_class = groups[i].groupClass;
        InsertElement(&tree, std::move(g));
    }
    std::vector<GroupSet> forbidden = GetForbiddenGroupsOfAll(&tree, true);
    // Each group owns a row of whole 64-bit words, so 65 groups need two words a row. buildIndexes
    // computes the same width for groupWords_ and reads these rows with it; the two must stay
    // equal.
    const size_t words = (groups.size() + 63) / 64;
    forbiddenBits.assign(groups.size() * words, 0);
    for (size_t i = 0; i < groups.size(); ++i) {
        std::vector<int>& f = groups[i].forbidden;
        f.clear();
        for (const Group* g : forbidden[i]) {
            const int pos = g->id - 1;
            f.push_back(pos);
            // The same relation as the list, kept as bits so that whole words can be combined at
            // once. Position 70 is bit 6 of word 1 in row i.
            forbiddenBits[i * words + static_cast<size_t>(pos) / 64] |= uint64_t{1} << (pos % 64);
        }
    }
    for (GenRoom& r : rooms) std::sort(r.props.begin(), r.props.end());
}

// ---------------------------------------------------------------------------
// Progress table

void ProgressTable::append(const std::string& body)
{
    // The size is tested before the new line goes in, so the table settles at 51 lines, dropping
    // the oldest one for each new one.
    if (lines_.size() > 50) lines_.erase(lines_.begin());
    lines_.push_back(body);
    // The sink gets each line as it comes, including those that text() will later have dropped.
    if (sink_) sink_->line(body);
}

std::string ProgressTable::text() const
{
    std::string t;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i) t += "\n";
        t += lines_[i];
    }
    return t;
}

// The attempt is counted from 0 and shown from 1. Without optimisation a and b are left out of the
// line. The label is joined outside the buffer, so its length is not bound by the 160 characters.
void ProgressTable::UpdateProgressTable(const std::string& label, int week, int attempt, int count, int a,
                                        int b, int c, int d, int e, int optimised)
{
    char buf[160];
    if (optimised)
        std::snprintf(buf, sizeof buf, "w%d:%d. %d, %d, %d     (%d, %d, %d)", week, attempt + 1, count, a, b, c, d, e);
    else
        std::snprintf(buf, sizeof buf, "w%d:%d. %d, no opt.    (%d, %d, %d)", week, attempt + 1, count, c, d, e);
    append(label + buf);
}

void ProgressTable::WriteToProgressTable(const std::string& text) { append(text); }

// ---------------------------------------------------------------------------
// Engine set-up

// A coarse monotonic clock in milliseconds (cheap enough to read per source).
static int64_t coarseMs()
{
    // The monotonic clock has no fixed starting point and does not follow changes of the system
    // time, so only the difference of two readings has a meaning.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}


// Sizes the tables that depend on tutors, groups and rooms; what depends on the week is filled by
// setWeek and the Init methods. A negative turnPartCount is raised to 0 because as a size_t it
// would become a huge length.
GenEngine::GenEngine(const GenData& d, uint32_t seed)
    : data(d), st(d.settings), rng(seed), placedSlots(static_cast<size_t>(std::max(0, d.turnPartCount)), 0)
{
    tutorLoad_.resize(d.tutors.size());
    groupBlock_.resize(d.groups.size());
    roomGrid_.assign(d.rooms.size() * GEN_DAYS * GEN_MAX_SLOTS, ROOM_FREE);
    roomReserved_.resize(d.rooms.size());
    roomBusy_.resize(d.rooms.size() * GEN_DAYS);
    roomFree_.assign(d.rooms.size(), 0);
    roomDemand_.assign(d.rooms.size(), 0);
    roomSources_.resize(d.rooms.size());
    // One list for each priority from 0 to 8, with rooms in ascending position. Rooms with a
    // priority outside that range go to otherRooms_, so none is lost.
    roomsByPriority_.resize(9);
    for (size_t r = 0; r < d.rooms.size(); ++r) {
        int p = d.rooms[r].priority;
        if (p >= 0 && p <= 8) roomsByPriority_[static_cast<size_t>(p)].push_back(static_cast<int>(r));
        else otherRooms_.push_back(static_cast<int>(r));
    }
    priorities = DefaultGenPriorities();
    blocksByTutor_.resize(d.tutors.size());
    // Blocks are visited in order, so a tutor named twice by one block can only find that block at
    // the end of his list; comparing with back() is enough to keep the list free of duplicates.
    for (size_t b = 0; b < d.blocks.size(); ++b)
        for (int t : d.blocks[b].tutors)
            if (t >= 0 && t < static_cast<int>(d.tutors.size()) &&
                (blocksByTutor_[static_cast<size_t>(t)].empty() || blocksByTutor_[static_cast<size_t>(t)].back() != static_cast<int>(b)))
                blocksByTutor_[static_cast<size_t>(t)].push_back(static_cast<int>(b));
    lastPumpMs_ = coarseMs();
    // -1 stands for a free cell in the working grids, since 0 is a valid source position.
    for (auto& row : tutGrid) std::fill(std::begin(row), std::end(row), -1);
    for (auto& row : grpGrid) std::fill(std::begin(row), std::end(row), -1);
    for (auto& row : treatGrid) std::fill(std::begin(row), std::end(row), -1);
}

// Counts the draws as well as making them. The number and order of calls decide the later random
// values for a given seed, so an added or dropped call changes the whole run after it.
double GenEngine::uniform(double a, double b)
{
    std::uniform_real_distribution<double> dist(a, b);
    ++draws_;
    return dist(rng);
}

// Rounding gives the two end indexes half the weight of the inner ones: for n = 3 the chances are
// 1/4, 1/2 and 1/4. For n of 1 or less no draw is used up, and 0 comes back even for an empty
// list, so the caller must check for that.
int GenEngine::drawIndex(int n)
{
    if (n <= 1) return 0;
    int r = static_cast<int>(std::lround(uniform(0.0, static_cast<double>(n - 1))));
    return std::clamp(r, 0, n - 1);
}

std::array<int, GEN_DAYS> GenEngine::randomDayOrder()
{
    std::array<int, GEN_DAYS> order;
    order.fill(-1);
    for (int d = 0; d < GEN_DAYS; ++d) {
        // Each day gets a random position in the order. Rounding makes positions 0 and 6 half as
        // likely as the others.
        int r = std::clamp(static_cast<int>(std::lround(uniform(0.0, 6.0))), 0, 6);
        // Direction to step in when the position is taken: values below 0.5 out of 0 to 2 round to
        // 0, so about one in four goes backwards. The stepping wraps round the week and ends,
        // because a free position is left for each day still to place.
        int dir = static_cast<int>(std::lround(uniform(0.0, 2.0))) == 0 ? -1 : 1;
        while (order[static_cast<size_t>(r)] != -1) r = (r + dir + GEN_DAYS) % GEN_DAYS;
        order[static_cast<size_t>(r)] = d;
    }
    return order;
}

// Uses up the same draws as randomDayOrder without building an order, so the generator and the
// draw count end where they would have been. The two must keep the same number, order and ranges
// of draws.
void GenEngine::skipDayOrder()
{
    for (int d = 0; d < GEN_DAYS; ++d) {
        uniform(0.0, 6.0);
        uniform(0.0, 2.0);
    }
}

bool GenEngine::abortSeen()
{
    // Events are handled first, so that a stop requested by one of them is seen in this same call.
    pumpEvents();
    // A callback set on the engine decides alone; the general request is then not asked.
    if (aborted) return aborted();
    return AbortRequested();
}

void GenEngine::pumpEvents() const
{
    int64_t now = coarseMs();
    // Makes the call cheap enough for inner loops: until kPumpEveryMs has passed, it costs one
    // clock reading.
    if (now - lastPumpMs_ < kPumpEveryMs) return;
    // Set before the handlers run, so that a nested call from one of them returns at once while
    // the interval lasts.
    lastPumpMs_ = now;
    if (pump) pump();
    else if (services().processEvents) services().processEvents();
}

// Replaces the sources and drops what was remembered about the previous ones. The room grid is not
// rebuilt here: InitRooms does that from the sources set here, and must run before the grid is
// relied on.
void GenEngine::setWeek(int w, std::vector<OptSrc> sources, std::vector<int> blocks)
{
    week = w;
    src = std::move(sources);
    blockList = std::move(blocks);
    // Sorted first because unique removes only neighbouring duplicates.
    std::sort(blockList.begin(), blockList.end());
    blockList.erase(std::unique(blockList.begin(), blockList.end()), blockList.end());
    for (OptSrc& s : src) {
        // A turn part may lie beyond the count known at construction; the counters grow so that
        // place and lift can index them without a test.
        if (s.turnPart >= static_cast<int>(placedSlots.size())) placedSlots.resize(static_cast<size_t>(s.turnPart) + 1, 0);
        for (GenAnchor& a : s.anchors) a.refSource = a.refPos = -1;
    }
    memMatch_.assign(src.size(), -1);
    failEpoch_.assign(src.size() * 2, 0);
    failNear_.assign(src.size() * 2, 0);
    failKey_.assign(src.size() * 2, 0);
    // Starts one above the zeros of failNear_, so an empty failure record does not equal the
    // current count.
    nearEpoch_.assign(src.size(), 1);
    moveFailed_.assign(src.size(), MoveFailure{});
    changedAt_.assign(src.size(), 0);
    roomChangedAt_.assign(data.rooms.size(), 0);
    ++stateEpoch_;
    roomsFittingKnown_.clear();
    fittingRooms_.clear();
    anyFirstPassProps_ = false;
    for (const OptSrc& s : src) anyFirstPassProps_ = anyFirstPassProps_ || !s.optionalFirstProps.empty();
    ++epoch_;
    isBlocker_.assign(src.size(), 0);
    blockers_.clear();
    // State 0 is unplaced, 1 fixed and 2 placed by the engine. If a counter comes in at 10 and 4
    // of these slots belong to sources in state 2, the base is 6, and recomputeCounters can add
    // the placed ones again.
    weekBase_ = placedSlots;
    // Counters hold fixed and placed slots; remove the placed ones handed in
    // (shown-week commands) from the base.
    for (const OptSrc& s : src)
        if (s.state == 2 && s.turnPart >= 0) weekBase_[static_cast<size_t>(s.turnPart)] -= s.duration;
    buildIndexes();
    syncSlots();
    // The loads depend on the week and on srcByTutor_, so they are rebuilt when next asked for.
    for (TutorLoad& t : tutorLoad_) t.built = false;
}

// Refreshes the compact copy that the working grids read instead of the full record. It must
// follow any change of state, day, start or duration. Raising slotsVersion_ also makes
// saveOccupation rebuild grids it would otherwise reuse.
void GenEngine::syncSlot(int j)
{
    const OptSrc& s = src[static_cast<size_t>(j)];
    Slot& x = slots_[static_cast<size_t>(j)];
    ++slotsVersion_;
    x.state = static_cast<int8_t>(s.state);
    // An unplaced source with day -1 is stored as day 0, so the state has to be checked before the
    // day is used. The clamps here keep values within the narrow fields.
    x.day = static_cast<int8_t>(std::clamp(s.day, 0, GEN_DAYS - 1));
    x.courseFlag1 = static_cast<int8_t>(s.courseFlag1 ? 1 : 0);
    x.start = static_cast<int16_t>(std::clamp(s.start, -1, 1000));
    x.duration = static_cast<int16_t>(std::clamp(s.duration, 0, 1000));
    x.lessonsInWeek = static_cast<int16_t>(std::clamp(s.lessonsInWeek, 0, 30000));
}

void GenEngine::syncSlots()
{
    slots_.resize(src.size());
    for (size_t j = 0; j < src.size(); ++j) syncSlot(static_cast<int>(j));
}

// Sources are visited by ascending position, so the lists come out sorted, and a source that names
// a tutor, group or student twice is caught by looking at the last entry alone.
void GenEngine::buildIndexes()
{
    ++slotsVersion_;  // the working grids' sources may change
    srcByTutor_.assign(data.tutors.size(), {});
    srcByGroup_.assign(data.groups.size(), {});
    srcByCourse_.clear();
    srcByTurnPart_.clear();
    srcByStudent_.clear();
    leaders_.clear();
    anchorUsers_.clear();
    courseHasAnchors_.clear();
    lockedByCoursePart_.clear();
    // The student index is filled only for the checks that are switched on; buildRelated tests the
    // same flags before using it.
    bool students = (st.moreFlags & (CHECK_S_GROUPS | CHECK_S_TURNS)) != 0;
    for (size_t i = 0; i < src.size(); ++i) {
        const OptSrc& s = src[i];
        int k = static_cast<int>(i);
        for (int t : s.tutors)
            if (t >= 0 && (srcByTutor_[static_cast<size_t>(t)].empty() || srcByTutor_[static_cast<size_t>(t)].back() != k))
                srcByTutor_[static_cast<size_t>(t)].push_back(k);
        for (int g : s.groups)
            if (g >= 0 && (srcByGroup_[static_cast<size_t>(g)].empty() || srcByGroup_[static_cast<size_t>(g)].back() != k))
                srcByGroup_[static_cast<size_t>(g)].push_back(k);
        srcByCourse_[s.courseId].push_back(k);
        srcByTurnPart_[s.turnPart].push_back(k);
        if (!s.anchors.empty()) courseHasAnchors_[s.courseId] = true;
        for (const GenAnchor& a : s.anchors) {
            auto& users = anchorUsers_[a.anchorId];
            if (users.empty() || users.back() != k) users.push_back(k);
        }
        // An anchor with offset 0 makes its source a leader; the source is stored with the index
        // of that anchor in its list.
        for (size_t a = 0; a < s.anchors.size(); ++a)
            if (s.anchors[a].offset == 0) leaders_[s.anchors[a].anchorId].push_back({k, static_cast<int>(a)});
        if (students) {
            auto add = [&](const std::shared_ptr<const std::vector<int>>& list) {
                if (!list) return;
                for (int id : *list) {
                    auto& v = srcByStudent_[id];
                    if (v.empty() || v.back() != k) v.push_back(k);
                }
            };
            if (st.moreFlags & CHECK_S_GROUPS) add(s.groupStudents);
            if (st.moreFlags & CHECK_S_TURNS) add(s.courseStudents);
        }
    }
    // Lists of all sources laid end to end: those of source i run from start[i] up to, but not
    // including, start[i + 1]. Sources with 2 and 3 groups give the starts 0, 2 and 5. Negative
    // groups are left out, which lets readers index by them directly.
    groupsStart_.assign(src.size() + 1, 0);
    tutorsStart_.assign(src.size() + 1, 0);
    groupsFlat_.clear();
    tutorsFlat_.clear();
    for (size_t i = 0; i < src.size(); ++i) {
        for (int g : src[i].groups)
            if (g >= 0) groupsFlat_.push_back(g);
        for (int t : src[i].tutors) tutorsFlat_.push_back(t);
        groupsStart_[i + 1] = static_cast<int>(groupsFlat_.size());
        tutorsStart_[i + 1] = static_cast<int>(tutorsFlat_.size());
    }
    groupWords_ = (data.groups.size() + 63) / 64;
    // One row of group bits per source in four tables: its own groups, those of them that take
    // part, the groups forbidden to any of its own, and the groups forbidden to those that take
    // part. A clash between two sources is then an AND of two rows.
    srcGroupBits_.assign(src.size() * groupWords_, 0);
    srcTakingBits_.assign(src.size() * groupWords_, 0);
    relAnyBits_.assign(src.size() * groupWords_, 0);
    relTakingBits_.assign(src.size() * groupWords_, 0);
    for (size_t i = 0; i < src.size(); ++i)
        for (int g : src[i].groups) {
            if (g < 0) continue;
            const bool takes = data.groups[static_cast<size_t>(g)].takePart;
            const uint64_t bit = uint64_t{1} << (g & 63);
            srcGroupBits_[i * groupWords_ + static_cast<size_t>(g) / 64] |= bit;
            if (takes) srcTakingBits_[i * groupWords_ + static_cast<size_t>(g) / 64] |= bit;
            const uint64_t* f = &data.forbiddenBits[static_cast<size_t>(g) * groupWords_];
            for (size_t w = 0; w < groupWords_; ++w) {
                relAnyBits_[i * groupWords_ + w] |= f[w];
                if (takes) relTakingBits_[i * groupWords_ + w] |= f[w];
            }
        }
    // Filled on demand by parallelSources; the known flags tell an empty result from one not yet
    // worked out.
    parallel_.assign(src.size(), {});
    parallelKnown_.assign(src.size(), 0);
    divisionKeys_.assign(src.size(), {});
    for (size_t i = 0; i < src.size(); ++i) {
        for (int g : src[i].groups) {
            if (g < 0) continue;
            const GenGroup& G = data.groups[static_cast<size_t>(g)];
            // Groups without a class belong to no division and give no key. The keys are sorted
            // below because IsSameParentGroup walks two lists in step.
            if (G.groupClass != 0) divisionKeys_[i].push_back({G.parent, G.groupClass, g});
        }
        std::sort(divisionKeys_[i].begin(), divisionKeys_[i].end());
    }
    for (size_t i = 0; i < data.lockedLessons.size(); ++i) {
        const GenLockedLesson& l = data.lockedLessons[i];
        // A lock whose last week is the current one is left out; it has to reach beyond this week.
        if (l.toWeek > week) lockedByCoursePart_[l.coursePartId].push_back(static_cast<int>(i));
    }
    // Comes last because it reads the tutor, group and student indexes built above.
    buildRelated();
}

// The sources whose placement can mark the working grids of each source.
void GenEngine::buildRelated()
{
    related_.assign(src.size(), {});
    bool sg = (st.moreFlags & CHECK_S_GROUPS) != 0, sc = (st.moreFlags & CHECK_S_TURNS) != 0;
    std::vector<int> acc;
    // Stamping with the source's number saves clearing the array for each source: a stamp from an
    // earlier source simply does not match.
    std::vector<int> seen(src.size(), -1);  // the source whose list holds it
    for (size_t i = 0; i < src.size(); ++i) {
        if ((i & 63) == 0) pumpEvents();
        const OptSrc& s = src[i];
        const int me = static_cast<int>(i);
        acc.clear();
        // A source belongs to its own list, so its own placement counts in its grids like any
        // other's, and a change to it stamps the source itself.
        acc.push_back(me);
        seen[i] = me;
        auto addAll = [&](const std::vector<int>& v) {
            for (int k : v)
                if (seen[static_cast<size_t>(k)] != me) {
                    seen[static_cast<size_t>(k)] = me;
                    acc.push_back(k);
                }
        };
        for (int t : s.tutors)
            if (t >= 0) addAll(srcByTutor_[static_cast<size_t>(t)]);
        // Goes through the forbidden groups of each group, not just the group itself, because
        // their lessons can block the cells too.
        for (int g : s.groups)
            if (g >= 0)
                for (int f : data.groups[static_cast<size_t>(g)].forbidden) addAll(srcByGroup_[static_cast<size_t>(f)]);
        auto addStudents = [&](const std::shared_ptr<const std::vector<int>>& list) {
            if (!list) return;
            for (int id : *list) {
                auto it = srcByStudent_.find(id);
                if (it != srcByStudent_.end()) addAll(it->second);
            }
        };
        if (sg) addStudents(s.groupStudents);
        if (sc) addStudents(s.courseStudents);
        // Ascending order matters: the mutual check below searches by halves, and where lessons
        // overlap, the order of the list decides which source a working cell ends up naming.
        std::sort(acc.begin(), acc.end());
        related_[i] = acc;
    }
    // A placement tells the sources of its own list that it may help them
    // (nearPlaced), so the lists must be symmetric.
    if (checkMode)
        for (size_t i = 0; i < src.size(); ++i)
            for (int k : related_[i])
                if (!std::binary_search(related_[static_cast<size_t>(k)].begin(), related_[static_cast<size_t>(k)].end(),
                                        static_cast<int>(i)) &&
                    checkMismatches++ == 0)
                    firstMismatch = "related sources " + std::to_string(i) + " and " + std::to_string(k) + " are not mutual";
}

// ---------------------------------------------------------------------------
// Week tables

static bool blockCoversWeek(const GenBlock& b, int week) { return b.type != 5 && b.fromWeek <= week && week <= b.toWeek; }

// Built at first use and kept until setWeek or InitProfArray clears the flag. Blocks are read for
// the current week only.
void GenEngine::ensureTutorLoad(int t)
{
    TutorLoad& L = tutorLoad_[static_cast<size_t>(t)];
    if (L.built) return;
    L = TutorLoad{};
    L.built = true;
    for (int bi : blocksByTutor_[static_cast<size_t>(t)]) {
        const GenBlock& b = data.blocks[static_cast<size_t>(bi)];
        if (!blockCoversWeek(b, week)) continue;
        // Days are cut to the week and the length to the end of the day: with 30 slots a day, a
        // block of 5 from slot 28 covers 2.
        for (int d = std::max(0, b.fromDay); d <= std::min(6, b.toDay); ++d)
            L.blocked[static_cast<size_t>(d)].setRange(b.firstSlot, std::min(b.slotCount, st.slotsPerDay - b.firstSlot));
    }
    DayBits day = DayBits::range(0, st.slotsPerDay);
    // Counting bits and not block lengths makes overlapping blocks count once.
    for (const DayBits& b : L.blocked) L.B += (b & day).count();
    // Takes in all the tutor's sources of the week, placed or not, so placing and lifting leave it
    // valid.
    for (int k : srcByTutor_[static_cast<size_t>(t)]) L.P += src[static_cast<size_t>(k)].duration;
}

// Tutors without a source this week are skipped; ensureTutorLoad still builds one if it is asked
// for.
void GenEngine::InitProfArray()
{
    for (TutorLoad& t : tutorLoad_) t.built = false;
    for (size_t t = 0; t < data.tutors.size(); ++t)
        if (!srcByTutor_[t].empty()) ensureTutorLoad(static_cast<int>(t));
}

// Starts from empty bits each time, so blocks of another week leave nothing behind. Group
// positions outside the table are passed over.
void GenEngine::InitGroupsBlocks()
{
    for (WeekBits& w : groupBlock_) w = WeekBits{};
    for (const GenBlock& b : data.blocks) {
        if (!blockCoversWeek(b, week)) continue;
        for (int g : b.groups) {
            if (g < 0 || g >= static_cast<int>(groupBlock_.size())) continue;
            for (int d = std::max(0, b.fromDay); d <= std::min(6, b.toDay); ++d)
                groupBlock_[static_cast<size_t>(g)][static_cast<size_t>(d)].setRange(b.firstSlot, std::min(b.slotCount, st.slotsPerDay - b.firstSlot));
        }
    }
}

// Sums the wanted slots per preferred room, whether or not the sources are placed, and then looks
// up for each source the remembered placement that fits it.
void GenEngine::InitRoomOccupation()
{
    std::fill(roomDemand_.begin(), roomDemand_.end(), 0);
    for (const OptSrc& s : src)
        if (s.preferredRoom >= 0) roomDemand_[static_cast<size_t>(s.preferredRoom)] += s.duration;
    // placement memory matches (hashed by the match key)
    std::unordered_map<uint64_t, int> index;
    // Mixes the five match fields into one number. Different fields can give the same number, so a
    // hit is compared field by field further down.
    auto key = [](int g, int cp, int tp, int piece, int dur) {
        uint64_t h = static_cast<uint32_t>(g);
        h = h * 1000003u ^ static_cast<uint32_t>(cp);
        h = h * 1000003u ^ static_cast<uint32_t>(tp);
        h = h * 1000003u ^ static_cast<uint32_t>(piece);
        h = h * 1000003u ^ static_cast<uint32_t>(dur);
        return h;
    };
    for (size_t e = 0; e < memory.size(); ++e) {
        const PlacementMemoryEntry& m = memory[e];
        // emplace keeps an entry that is already there, so of several memory entries with the same
        // key the first one counts.
        index.emplace(key(m.groupId, m.coursePartId, m.turnPartId, m.pieceIndex, m.duration), static_cast<int>(e));
    }
    for (size_t j = 0; j < src.size(); ++j) {
        if ((j & 255) == 0) pumpEvents();
        memMatch_[j] = -1;
        const OptSrc& s = src[j];
        if (s.groups.empty()) continue;
        // Only the first group of a source takes part in the match.
        int gid = data.groups[static_cast<size_t>(s.groups[0])].id;
        auto it = index.find(key(gid, s.coursePartId, s.turnPartId, s.pieceIndex, s.duration));
        if (it == index.end()) continue;
        const PlacementMemoryEntry& m = memory[static_cast<size_t>(it->second)];
        if (m.groupId != gid || m.coursePartId != s.coursePartId || m.turnPartId != s.turnPartId ||
            m.pieceIndex != s.pieceIndex || m.duration != s.duration)
            continue;
        // With 4 weeks in week 20, entries from week 16 on are used and one from week 15 is
        // dropped. A value of 0 or less switches the limit off.
        if (st.resetCourseHistoryWeeks > 0 && m.week < week - st.resetCourseHistoryWeeks) continue;
        memMatch_[j] = it->second;
    }
}

// Rebuilds the room tables in layers: reserved cells first, then the fixed and placed sources on
// top. markRoom relies on the free counts and busy bits that the first layer leaves.
void GenEngine::InitRooms()
{
    std::fill(roomGrid_.begin(), roomGrid_.end(), ROOM_FREE);
    for (auto& v : roomSources_) v.clear();
    for (WeekBits& w : roomReserved_) w = WeekBits{};
    for (const GenBlock& b : data.blocks) {
        if (!blockCoversWeek(b, week)) continue;
        for (int r : b.rooms) {
            if (r < 0 || r >= static_cast<int>(data.rooms.size())) continue;
            for (int d = std::max(0, b.fromDay); d <= std::min(6, b.toDay); ++d)
                roomReserved_[static_cast<size_t>(r)][static_cast<size_t>(d)].setRange(b.firstSlot, std::min(b.slotCount, st.slotsPerDay - b.firstSlot));
        }
    }
    for (size_t r = 0; r < data.rooms.size(); ++r) {
        if ((r & 31) == 0) pumpEvents();
        int freeCells = 0;
        for (int d = 0; d < GEN_DAYS; ++d) {
            // Reserved cells count as busy from the start, so a test of the busy bits covers
            // blocks and lessons together.
            roomBusy_[r * GEN_DAYS + static_cast<size_t>(d)] = roomReserved_[r][static_cast<size_t>(d)];
            for (int s = 0; s < st.slotsPerDay; ++s) {
                if (roomReserved_[r][static_cast<size_t>(d)].test(s)) roomGrid_[cell(static_cast<int>(r), d, s)] = ROOM_RESERVED;
                else ++freeCells;
            }
        }
        roomFree_[r] = freeCells;
    }
    syncSlots();
    for (size_t j = 0; j < src.size(); ++j)
        if (src[j].state != 0) markRoom(static_cast<int>(j));
    dirty_ = true;
    ++epoch_;
    ++stateEpoch_;
}

// A source without a room leaves no trace in the room tables. The source needs its final day,
// start and room before this call.
void GenEngine::markRoom(int j)
{
    const OptSrc& s = src[static_cast<size_t>(j)];
    if (s.room < 0) return;
    roomSources_[static_cast<size_t>(s.room)].push_back(j);
    int to = std::min(s.start + s.duration, st.slotsPerDay);
    DayBits& busy = roomBusy_[static_cast<size_t>(s.room) * GEN_DAYS + static_cast<size_t>(s.day)];
    for (int c = std::max(0, s.start); c < to; ++c) {
        int& v = roomGrid_[cell(s.room, s.day, c)];
        // Only a cell that was free lowers the count; a reserved cell was not counted, and a
        // shared one has been taken off already.
        if (v == ROOM_FREE) --roomFree_[static_cast<size_t>(s.room)];
        // Where sources overlap, the highest position owns the cell, whatever the order of
        // marking: 4 and 7 leave 7 both ways. verifyTables rebuilds the grid by this same rule.
        if (v < 0 || v < j) v = j;
        busy.set(c);
    }
}

// Reads day, start and room from the record, so it must run before lift clears them.
void GenEngine::unmarkRoom(int j)
{
    const OptSrc& s = src[static_cast<size_t>(j)];
    if (s.room < 0) return;
    auto& list = roomSources_[static_cast<size_t>(s.room)];
    auto it = std::find(list.begin(), list.end(), j);
    // Taken off the list first, so that the search for a new owner below can't find the source
    // itself.
    if (it != list.end()) list.erase(it);
    int to = std::min(s.start + s.duration, st.slotsPerDay);
    for (int c = std::max(0, s.start); c < to; ++c) {
        int& v = roomGrid_[cell(s.room, s.day, c)];
        // A cell owned by a higher source stays as it is; this one was only hidden beneath it.
        if (v != j) continue;
        int owner = -1;
        // The cell passes to the highest remaining source that covers it. Failing that, it falls
        // back to reserved, where busy bit and free count stay, and only otherwise becomes free.
        for (int k : list) {
            const OptSrc& o = src[static_cast<size_t>(k)];
            if (o.state != 0 && o.day == s.day && o.start <= c && c < o.start + o.duration) owner = std::max(owner, k);
        }
        if (owner >= 0) v = owner;
        else if (roomReserved_[static_cast<size_t>(s.room)][static_cast<size_t>(s.day)].test(c)) v = ROOM_RESERVED;
        else {
            v = ROOM_FREE;
            ++roomFree_[static_cast<size_t>(s.room)];
            roomBusy_[static_cast<size_t>(s.room) * GEN_DAYS + static_cast<size_t>(s.day)].reset(c);
        }
    }
}

// Whether a failed search of a source may now succeed: a lift or a move
// anywhere frees rooms and cells (the global epoch); a placement only takes
// them, and can help only the sources it stands in the way of (a blocker to
// move) or leads by an anchor (their epochs).
void GenEngine::nearPlaced(int k)
{
    // The lists are mutual, so the sources in k's list are those whose grids k can mark.
    for (int i : related_[static_cast<size_t>(k)]) ++nearEpoch_[static_cast<size_t>(i)];
    for (const GenAnchor& a : src[static_cast<size_t>(k)].anchors) {
        if (a.offset != 0) continue;
        auto it = anchorUsers_.find(a.anchorId);
        if (it != anchorUsers_.end())
            for (int i : it->second) ++nearEpoch_[static_cast<size_t>(i)];
    }
}

// Stamps what depends on k with a new time, so that a stored result can be compared with the time
// it was made. place passes no old room, because the lift before a move has already stamped it.
void GenEngine::changed(int k, int oldRoom)
{
    const uint64_t now = ++changeClock_;
    const OptSrc& K = src[static_cast<size_t>(k)];
    for (int i : related_[static_cast<size_t>(k)]) changedAt_[static_cast<size_t>(i)] = now;
    // Sources of the same turn part or course are stamped too, even if they share no tutor, group
    // or student with k.
    for (const auto* index : {&srcByTurnPart_, &srcByCourse_}) {
        auto it = index->find(index == &srcByTurnPart_ ? K.turnPart : K.courseId);
        if (it != index->end())
            for (int i : it->second) changedAt_[static_cast<size_t>(i)] = now;
    }
    if (oldRoom >= 0 && oldRoom < static_cast<int>(roomChangedAt_.size())) roomChangedAt_[static_cast<size_t>(oldRoom)] = now;
    if (K.room >= 0 && K.room < static_cast<int>(roomChangedAt_.size())) roomChangedAt_[static_cast<size_t>(K.room)] = now;
}

bool GenEngine::roomsChangedSince(int b, uint64_t time)
{
    const OptSrc& B = src[static_cast<size_t>(b)];
    // The preferred room is tested on its own, whether or not it is among the fitting rooms.
    if (B.preferredRoom >= 0 && roomChangedAt_[static_cast<size_t>(B.preferredRoom)] > time) return true;
    const uint64_t* fits = roomsFitting(b);
    const size_t words = (data.rooms.size() + 63) / 64;
    // Each bit set is a fitting room; m & (m - 1) clears the lowest one, so the loop runs once per
    // room and not once per bit.
    for (size_t w = 0; w < words; ++w)
        for (uint64_t m = fits[w]; m; m &= m - 1)
            if (roomChangedAt_[w * 64 + static_cast<size_t>(__builtin_ctzll(m))] > time) return true;
    return false;
}

// Keeps the first record of each source while recording, which is its place before the trial
// began; later moves must not overwrite it.
void GenEngine::touch(int j)
{
    if (!recording_) return;
    for (const Touched& t : touched_)
        if (t.j == j) return;
    const OptSrc& s = src[static_cast<size_t>(j)];
    touched_.push_back({j, s.state, s.day, s.start, s.room});
}

void GenEngine::place(int j, int day, int start, int room)
{
    // Before the lift below, and before any field changes, so that the old place is what gets
    // recorded.
    touch(j);
    OptSrc& s = src[static_cast<size_t>(j)];
    // A source already placed is lifted first, or its old cells would stay marked and its slots
    // would count twice.
    if (s.state == 2) lift(j);
    s.day = day;
    s.start = start;
    s.room = room;
    s.state = 2;
    syncSlot(j);
    if (s.turnPart >= 0) placedSlots[static_cast<size_t>(s.turnPart)] += s.duration;
    markRoom(j);
    dirty_ = true;
    // During recording the epochs and change stamps stay still, so a trial does not make
    // remembered failures look out of date.
    if (!recording_) {
        nearPlaced(j);
        changed(j, -1);
    }
}

// Does nothing for unplaced and fixed sources, so a fixed lesson can't be removed this way. Day
// and start stay in the record; only state and room are cleared.
void GenEngine::lift(int j)
{
    OptSrc& s = src[static_cast<size_t>(j)];
    if (s.state != 2) return;
    touch(j);
    const int oldRoom = s.room;
    // unmarkRoom needs the room and the times, so it comes before the fields are cleared; the old
    // room was saved above for changed().
    unmarkRoom(j);
    if (s.turnPart >= 0) placedSlots[static_cast<size_t>(s.turnPart)] -= s.duration;
    s.state = 0;
    s.room = -1;
    syncSlot(j);
    dirty_ = true;
    if (!recording_) {
        ++epoch_;
        changed(j, oldRoom);
    }
}

void GenEngine::restore(int j, int day, int start, int room)
{
    lift(j);
    place(j, day, start, room);
}

// Fixed slots are already in the base, so only sources in state 2 are added.
void GenEngine::recomputeCounters()
{
    placedSlots = weekBase_;
    for (const OptSrc& s : src)
        if (s.state == 2 && s.turnPart >= 0) placedSlots[static_cast<size_t>(s.turnPart)] += s.duration;
}

// Rebuilds the tables from the source records alone and compares them with those kept up step by
// step. Stops at the first difference and describes it in why, which may be null.
bool GenEngine::verifyTables(std::string* why) const
{
    // room grids
    std::vector<int>& grid = verifyGrid_;
    grid.assign(roomGrid_.size(), ROOM_FREE);
    std::vector<int>& freeCells = verifyFree_;
    freeCells.assign(data.rooms.size(), 0);
    for (size_t r = 0; r < data.rooms.size(); ++r)
        for (int d = 0; d < GEN_DAYS; ++d)
            for (int s = 0; s < st.slotsPerDay; ++s)
                if (roomReserved_[r][static_cast<size_t>(d)].test(s)) grid[cell(static_cast<int>(r), d, s)] = ROOM_RESERVED;
    // Going upwards and overwriting leaves the highest position in a shared cell, the owner
    // markRoom would choose.
    for (size_t j = 0; j < src.size(); ++j) {
        const OptSrc& s = src[j];
        if (s.state == 0 || s.room < 0) continue;
        for (int c = std::max(0, s.start); c < std::min(s.start + s.duration, st.slotsPerDay); ++c)
            grid[cell(s.room, s.day, c)] = static_cast<int>(j);
    }
    for (size_t r = 0; r < data.rooms.size(); ++r)
        for (int d = 0; d < GEN_DAYS; ++d)
            for (int s = 0; s < st.slotsPerDay; ++s) {
                size_t c = cell(static_cast<int>(r), d, s);
                if (grid[c] == ROOM_FREE) ++freeCells[r];
                if ((grid[c] != ROOM_FREE) != roomBusy_[r * GEN_DAYS + static_cast<size_t>(d)].test(s)) {
                    if (why) *why = "room " + std::to_string(r) + " day " + std::to_string(d) + " slot " + std::to_string(s) +
                                    ": taken cells differ";
                    return false;
                }
                if (grid[c] != roomGrid_[c]) {
                    if (why) {
                        char b[128];
                        std::snprintf(b, sizeof b, "room %zu day %d slot %d: %d, rebuilt %d", r, d, s, roomGrid_[c], grid[c]);
                        *why = b;
                    }
                    return false;
                }
            }
    if (freeCells != roomFree_) {
        if (why) *why = "free cell counts differ";
        return false;
    }
    // the sources' places beside the records
    for (size_t j = 0; j < src.size() && j < slots_.size(); ++j) {
        const OptSrc& s = src[j];
        const Slot& x = slots_[j];
        // For an unplaced source only the state has to agree, since the compact copy may hold a
        // clamped day or start.
        if (x.state != s.state || (s.state != 0 && (x.day != s.day || x.start != s.start || x.duration != s.duration))) {
            if (why) *why = "source " + std::to_string(j) + " stands elsewhere than its record says";
            return false;
        }
    }
    // placed-slot counters
    std::vector<int> counters = weekBase_;
    // The counters may have grown after the base was taken; without equal lengths the comparison
    // would fail for that alone.
    counters.resize(placedSlots.size(), 0);
    for (const OptSrc& s : src)
        if (s.state == 2 && s.turnPart >= 0) counters[static_cast<size_t>(s.turnPart)] += s.duration;
    if (counters != placedSlots) {
        if (why) *why = "placed-slot counters differ";
        return false;
    }
    return true;
}

void GenEngine::checkStep()
{
    // The tables are compared only in check mode and only after something moved, as each
    // comparison goes through all rooms and sources.
    if (!checkMode || !dirty_) return;
    dirty_ = false;
    std::string why;
    if (!verifyTables(&why)) {
        // All failures are counted, but the text of the first is kept, since later ones may just
        // follow from it.
        if (checkMismatches++ == 0) firstMismatch = why;
    }
}

// ---------------------------------------------------------------------------
// Working grids of one source

static bool shares(const std::shared_ptr<const std::vector<int>>& a, const std::shared_ptr<const std::vector<int>>& b)
{
    // Both lists must be sorted ascending, because the walk drops the smaller head each time: for
    // 3, 8 and 5, 8 it drops 3, then 5, and meets at 8. A missing or empty list shares nothing.
    if (!a || !b || a->empty() || b->empty()) return false;
    auto i = a->begin(), j = b->begin();
    while (i != a->end() && j != b->end()) {
        if (*i == *j) return true;
        if (*i < *j) ++i;
        else ++j;
    }
    return false;
}

void GenEngine::occupationBegin(int j)
{
    const OptSrc& J = src[static_cast<size_t>(j)];
    // Maps a group to its first index in j's list, with -1 for groups not in it. resize fills only
    // new entries, so this relies on occupationEnd having put the old ones back to -1.
    grpOwn_.resize(data.groups.size(), -1);
    occRepeated_ = false;  // j names a group twice
    for (size_t gi = 0; gi < J.groups.size(); ++gi) {
        const int g = J.groups[gi];
        if (g < 0) continue;
        if (grpOwn_[static_cast<size_t>(g)] < 0) grpOwn_[static_cast<size_t>(g)] = static_cast<int>(gi);
        else occRepeated_ = true;
    }
}

// What placed source k, related to j, adds to j's working grids: only the
// cells and counts of k's day change.
inline void GenEngine::occupationAdd(int j, int k)
{
    const Slot& K = slots_[static_cast<size_t>(k)];
    if (K.state == 0) return;
    const OptSrc& J = src[static_cast<size_t>(j)];
    const int slots = st.slotsPerDay;
    const size_t nt = J.tutors.size(), ng = J.groups.size();
    const bool repeated = occRepeated_;
    // Cells are cut to the day, while the tutor counts below take the whole duration.
    int from = std::max(0, static_cast<int>(K.start)), to = std::min(K.start + K.duration, slots);
    int d = K.day;
    const int* kt = tutorsFlat_.data() + tutorsStart_[static_cast<size_t>(k)];
    const int* ktEnd = tutorsFlat_.data() + tutorsStart_[static_cast<size_t>(k) + 1];
    for (size_t m = 0; m < nt; ++m) {
        if (std::find(kt, ktEnd, J.tutors[m]) == ktEnd) continue;
        for (int c = from; c < to; ++c) tutGrid[d][c] = k;
        tutDay[m][static_cast<size_t>(d)] += K.duration;
        tutWeek[m] += K.duration;
    }
    const bool sg = (st.moreFlags & CHECK_S_GROUPS) != 0, sc = (st.moreFlags & CHECK_S_TURNS) != 0;
    // One shared student is enough to block the time for all of j's groups, so each of them is
    // charged for the cells that were still free, and the group rule below is skipped.
    if ((sg && shares(J.groupStudents, src[static_cast<size_t>(k)].groupStudents)) ||
        (sc && shares(J.courseStudents, src[static_cast<size_t>(k)].courseStudents))) {
        for (int c = from; c < to; ++c) {
            if (grpGrid[d][c] == -1)
                for (size_t g = 0; g < ng; ++g) {
                    ++grpDay[g][static_cast<size_t>(d)];
                    ++grpWeek[g];
                }
            grpGrid[d][c] = k;
        }
        return;
    }
    // Groups: a lesson of one of j's groups takes the cells and counts for
    // that group; one of a group that may not meet with them only takes
    // the cells (an elective one only the free cells). Fixed sources block
    // whatever the groups' take-part flags; others only between groups
    // that both take part.
    // j's groups and the groups that may not meet with them, as bit sets of
    // group positions: any of j's groups, or one that takes part
    const size_t words = groupWords_;
    const uint64_t* relAny = &relAnyBits_[static_cast<size_t>(j) * words];
    const uint64_t* relTaking = &relTakingBits_[static_cast<size_t>(j) * words];
    const uint64_t* ownBits = &srcGroupBits_[static_cast<size_t>(j) * words];
    const bool fixed = K.state == 1;
    // A fixed source is compared by all its groups; any other only by groups that take part, on
    // both sides.
    const uint64_t* kb = &(fixed ? srcGroupBits_ : srcTakingBits_)[static_cast<size_t>(k) * words];
    const uint64_t* rel = fixed ? relAny : relTaking;
    bool hit = false;
    std::vector<int>& ownHits = ownHits_;
    ownHits.clear();
    auto own = [&](int h) {
        const int first = grpOwn_[static_cast<size_t>(h)];
        if (std::find(ownHits.begin(), ownHits.end(), first) != ownHits.end()) return;  // named twice
        ownHits.push_back(first);
        for (size_t gi = static_cast<size_t>(first) + 1; repeated && gi < ng; ++gi)
            if (J.groups[gi] == h) ownHits.push_back(static_cast<int>(gi));
    };
    const int* kg = groupsFlat_.data() + groupsStart_[static_cast<size_t>(k)];
    const int* kgEnd = groupsFlat_.data() + groupsStart_[static_cast<size_t>(k) + 1];
    // Both branches find the same groups; this one just avoids scanning mostly empty words. With 8
    // words it is used for up to 3 groups.
    if (static_cast<size_t>(kgEnd - kg) * 2 < words) {
        // few groups: each tested on its own
        for (const int* g = kg; g != kgEnd; ++g) {
            const size_t w = static_cast<size_t>(*g) >> 6;
            const uint64_t bit = uint64_t{1} << (*g & 63);
            if (!(kb[w] & rel[w] & bit)) continue;
            hit = true;
            if (ownBits[w] & bit) own(*g);
        }
    } else {
        for (size_t w = 0; w < words; ++w) {
            const uint64_t both = kb[w] & rel[w];
            if (!both) continue;
            hit = true;
            for (uint64_t mine = both & ownBits[w]; mine; mine &= mine - 1) own(static_cast<int>(w * 64) + __builtin_ctzll(mine));
        }
    }
    if (!hit) return;
    if (!ownHits.empty()) {
        // Only cells free until now are charged, so overlapping lessons do not count twice: a
        // lesson of 4 slots with 1 already taken adds 3.
        int freeCells = 0;  // taken now, free before
        for (int c = from; c < to; ++c) {
            if (grpGrid[d][c] == -1) ++freeCells;
            grpGrid[d][c] = k;
        }
        for (int gi : ownHits) {
            grpDay[static_cast<size_t>(gi)][static_cast<size_t>(d)] += freeCells;
            grpWeek[static_cast<size_t>(gi)] += freeCells;
        }
    } else {
        for (int c = from; c < to; ++c)
            if (!K.courseFlag1 || grpGrid[d][c] == -1) grpGrid[d][c] = k;
    }
}

void GenEngine::occupationEnd(int j)
{
    const OptSrc& J = src[static_cast<size_t>(j)];
    // Undoes occupationBegin for j's groups alone, which is cheaper than clearing the whole map
    // and leaves it ready for the next source.
    for (int g : J.groups)
        if (g >= 0) grpOwn_[static_cast<size_t>(g)] = -1;
    // The slots left to the fullest of j's groups on each day and in the week.
    grpDayLeft.fill(INT32_MAX);
    grpWeekLeft = INT32_MAX;
    for (size_t gi = 0; gi < J.groups.size(); ++gi) {
        const GenGroup& G = data.groups[static_cast<size_t>(J.groups[gi])];
        // Limits are in hours and counts in slots, two to the hour: a limit of 6 hours is 12
        // slots, and with 5 taken 7 are left. A group without its own daily limit uses the general
        // one. The result is negative when the limit is already passed.
        const int daily = (G.dailyHrs > 0 ? G.dailyHrs : st.maxGrpHrs) * 2;
        for (int d = 0; d < GEN_DAYS; ++d)
            grpDayLeft[static_cast<size_t>(d)] = std::min(grpDayLeft[static_cast<size_t>(d)], daily - grpDay[gi][static_cast<size_t>(d)]);
        grpWeekLeft = std::min(grpWeekLeft, st.maxGrpHrsWeek * 2 - grpWeek[gi]);
    }
}

// Builds the tutor and group grids and the counts as source j sees the week. Only the first
// slotsPerDay cells of a day are set; those beyond keep old values and must not be read.
void GenEngine::InitOccupation(int j)
{
    const OptSrc& J = src[static_cast<size_t>(j)];
    const int slots = st.slotsPerDay;
    for (int d = 0; d < GEN_DAYS; ++d)
        for (int s = 0; s < slots; ++s) tutGrid[d][s] = grpGrid[d][s] = -1;
    tutDay.assign(J.tutors.size(), std::array<int, GEN_DAYS>{});
    tutWeek.assign(J.tutors.size(), 0);
    grpDay.assign(J.groups.size(), std::array<int, GEN_DAYS>{});
    grpWeek.assign(J.groups.size(), 0);
    occupationBegin(j);
    for (auto& list : occOnDay_) list.clear();
    for (int k : related_[static_cast<size_t>(j)]) {
        const Slot& K = slots_[static_cast<size_t>(k)];
        if (K.state == 0) continue;
        // Remembers the sources by day, so that occupationWithout can redo a single day without
        // going through the whole list.
        occOnDay_[static_cast<size_t>(K.day)].push_back(k);
        occupationAdd(j, k);
    }
    occupationEnd(j);
    // Names the source and the slot version the grids belong to; any later syncSlot makes them out
    // of date.
    occOf_ = j;
    occSlots_ = slotsVersion_;
}

void GenEngine::saveOccupation(int j)
{
    // The grids are built again only if they belong to another source or something has moved
    // since.
    if (occOf_ != j || occSlots_ != slotsVersion_) InitOccupation(j);
    OccupationBase& b = occBase_;
    const int slots = st.slotsPerDay;  // the cells InitOccupation sets
    for (int d = 0; d < GEN_DAYS; ++d) {
        std::copy(tutGrid[d], tutGrid[d] + slots, b.tutGrid[d]);
        std::copy(grpGrid[d], grpGrid[d] + slots, b.grpGrid[d]);
    }
    b.tutDay = tutDay;
    b.tutWeek = tutWeek;
    b.grpDay = grpDay;
    b.grpWeek = grpWeek;
    std::swap(b.onDay, occOnDay_);
    occOf_ = -1;  // its lists handed over
}

// Gives j's grids as they would be with source b gone, without lifting it. saveOccupation(j) must
// have run for the same j, and b must stand on the given day, because only that day is worked out
// again.
void GenEngine::occupationWithout(int j, int b, int day)
{
    const OccupationBase& base = occBase_;
    const int slots = st.slotsPerDay;
    occOf_ = -1;  // not the grids of the week as it stands
    for (int d = 0; d < GEN_DAYS; ++d) {
        const bool redo = d == day;
        for (int s = 0; s < slots; ++s) {
            tutGrid[d][s] = redo ? -1 : base.tutGrid[d][s];
            grpGrid[d][s] = redo ? -1 : base.grpGrid[d][s];
        }
    }
    tutDay = base.tutDay;
    tutWeek = base.tutWeek;
    grpDay = base.grpDay;
    grpWeek = base.grpWeek;
    const size_t D = static_cast<size_t>(day);
    // The week's counts are the sums of the days' counts.
    for (size_t m = 0; m < tutDay.size(); ++m) {
        // The day's share is taken off the week before it is cleared; occupationAdd then adds the
        // day again without b. With 14 in the week and 4 on the day, the sum starts again from 10.
        tutWeek[m] -= tutDay[m][D];
        tutDay[m][D] = 0;
    }
    for (size_t g = 0; g < grpDay.size(); ++g) {
        grpWeek[g] -= grpDay[g][D];
        grpDay[g][D] = 0;
    }
    occupationBegin(j);
    // The saved list keeps the order of InitOccupation, so shared cells end up with the same owner
    // as in a full build.
    for (int k : base.onDay[D])
        if (k != b) occupationAdd(j, k);
    occupationEnd(j);
}

int GenEngine::IsSameParentGroup(int j, int k) const
{
    const OptSrc& J = src[static_cast<size_t>(j)];
    const OptSrc& K = src[static_cast<size_t>(k)];
    // A group of j and another group of k under the same parent, of the same
    // division (the keys are sorted by parent, division and group).
    const auto& a = divisionKeys_[static_cast<size_t>(j)];
    const auto& b = divisionKeys_[static_cast<size_t>(k)];
    bool found = false;
    for (size_t x = 0, y = 0; x < a.size() && y < b.size() && !found;) {
        const auto ka = std::make_pair(a[x][0], a[x][1]), kb = std::make_pair(b[y][0], b[y][1]);
        if (ka < kb) {
            ++x;
        } else if (kb < ka) {
            ++y;
        } else {
            // Finds the end of the run of equal parent and class on each side. One group against
            // the same group is no match; A against B is one, and so is A, B against A.
            size_t xe = x, ye = y;
            while (xe < a.size() && a[xe][0] == ka.first && a[xe][1] == ka.second) ++xe;
            while (ye < b.size() && b[ye][0] == kb.first && b[ye][1] == kb.second) ++ye;
            // only one and the same group on both sides is no pair of siblings
            found = !(xe - x == 1 && ye - y == 1 && a[x][2] == b[y][2]);
            x = xe;
            y = ye;
        }
    }
    if (!found) return 0;
    // A shared tutor or the same preferred room keeps the two from running side by side, even for
    // sibling groups. -1 means no preferred room, so two sources without one do not clash here.
    for (int t : J.tutors)
        if (std::find(K.tutors.begin(), K.tutors.end(), t) != K.tutors.end()) return 0;
    if (J.preferredRoom != -1 && J.preferredRoom == K.preferredRoom) return 0;
    return 1;
}

// A quick test from the room grid: true means a shared tutor or a group clash was found. False
// proves nothing, since lessons without a room, lessons hidden in a shared cell and common
// students are not seen.
bool GenEngine::surelyCollides(int k, int day, int start) const
{
    const OptSrc& K = src[static_cast<size_t>(k)];
    const int end = std::min(start + K.duration, st.slotsPerDay);
    if (day < 0 || day >= GEN_DAYS || start < 0) return false;
    const size_t words = groupWords_;
    const uint64_t* relAny = &relAnyBits_[static_cast<size_t>(k) * words];
    const uint64_t* relTaking = &relTakingBits_[static_cast<size_t>(k) * words];
    for (size_t r = 0; r < data.rooms.size(); ++r)
        for (int c = start; c < end; ++c) {
            const int m = roomGrid_[cell(static_cast<int>(r), day, c)];
            // Skips free and reserved cells, and the lesson's own present place.
            if (m < 0 || m == k) continue;
            const OptSrc& M = src[static_cast<size_t>(m)];
            for (int t : K.tutors)
                if (std::find(M.tutors.begin(), M.tutors.end(), t) != M.tutors.end()) return true;
            const bool fixed = M.state == 1;
            const uint64_t* mb = &(fixed ? srcGroupBits_ : srcTakingBits_)[static_cast<size_t>(m) * words];
            const uint64_t* rel = fixed ? relAny : relTaking;
            for (size_t w = 0; w < words; ++w)
                if (mb[w] & rel[w]) return true;
        }
    return false;
}

// The sources that could run beside j: same duration, no anchors, and sibling groups by
// IsSameParentGroup. Worked out once per source and kept until buildIndexes clears it; the
// returned reference is to that stored list.
const std::vector<int>& GenEngine::parallelSources(int j)
{
    const size_t jj = static_cast<size_t>(j);
    if (!parallelKnown_[jj]) {
        parallelKnown_[jj] = 1;
        const OptSrc& J = src[jj];
        for (size_t k = 0; k < src.size(); ++k) {
            const OptSrc& K = src[k];
            if (k == jj || K.duration != J.duration || !K.anchors.empty()) continue;
            if (IsSameParentGroup(j, static_cast<int>(k))) parallel_[jj].push_back(static_cast<int>(k));
        }
    }
    return parallel_[jj];
}

// Counts the free cells between the first and last taken cell of each day. Taken cells 2, 3 and 6
// leave 4 and 5 free: raw gets 2 and the result is 1, as two slots make one pause. raw may be
// null.
int GenEngine::gridPauses(const int (*grid)[GEN_GRID_SLOTS], int* raw) const
{
    int n = 0;
    for (int d = 0; d < GEN_DAYS; ++d) {
        int first = -1, last = -1;
        for (int s = 0; s < st.slotsPerDay; ++s)
            if (grid[d][s] != -1) {
                if (first < 0) first = s;
                last = s;
            }
        // On an empty day first stays -1, and the test in the loop head keeps it from counting.
        for (int s = first + 1; first >= 0 && s < last; ++s)
            if (grid[d][s] == -1) ++n;
    }
    if (raw) *raw = n;
    return n / 2;
}

int GenEngine::CheckPausesAfter(const int (*grid)[GEN_GRID_SLOTS], int oldDay, int oldStart, int newDay,
                                int newStart, int duration) const
{
    int before = 0;
    gridPauses(grid, &before);
    return checkPausesAfter(grid, before, oldDay, oldStart, newDay, newStart, duration);
}

WeekBits GenEngine::occupancy(const int (*grid)[GEN_GRID_SLOTS]) const
{
    WeekBits occ{};
    for (int d = 0; d < GEN_DAYS; ++d)
        for (int c = 0; c < st.slotsPerDay; ++c)
            if (grid[d][c] != -1) occ[static_cast<size_t>(d)].set(c);
    return occ;
}

// Free cells between the first and the last taken cell of a day.
static int dayPauses(const DayBits& m)
{
    // The span less the taken cells: for 2, 3 and 6 that is 6 - 2 + 1 - 3 = 2.
    const int first = m.first();
    return first < 0 ? 0 : m.last() - first + 1 - m.count();
}

// Gives the same number as raw in gridPauses, not halved, and so fits the before argument of
// checkPausesAfter.
int GenEngine::freeCellsBetween(const WeekBits& occ) const
{
    int n = 0;
    for (const DayBits& d : occ) n += dayPauses(d);
    return n;
}

int GenEngine::checkPausesAfter(const int (*grid)[GEN_GRID_SLOTS], int before, int oldDay, int oldStart, int newDay,
                                int newStart, int duration) const
{
    return checkPausesAfter(occupancy(grid), before, oldDay, oldStart, newDay, newStart, duration);
}

// The same on the grid's cells taken, with its pause count already known:
// only the two days change.
int GenEngine::checkPausesAfter(const WeekBits& occ, int before, int oldDay, int oldStart, int newDay, int newStart,
                                int duration) const
{
    const int slots = st.slotsPerDay;
    // A place that runs past the end of the day is refused without counting.
    if (oldStart + duration > slots || newStart + duration > slots) return 0;
    const DayBits& od = occ[static_cast<size_t>(oldDay)];
    const DayBits& nd = occ[static_cast<size_t>(newDay)];
    // When the lesson stays on its day, that day is counted once, here and in changedAfter, or the
    // difference would be wrong.
    const int changedBefore = dayPauses(od) + (newDay != oldDay ? dayPauses(nd) : 0);
    DayBits o = od & ~DayBits::range(oldStart, duration);
    // On the same day the new place goes onto the cells with the old one already removed, so a
    // shift that overlaps its old place is handled.
    DayBits n = newDay == oldDay ? o : nd;
    n.setRange(newStart, duration);
    const int changedAfter = newDay == oldDay ? dayPauses(n) : dayPauses(o) + dayPauses(n);
    const int after = before - changedBefore + changedAfter;
    // Compared in whole pauses of two cells, so a single odd cell does not matter: from 4 free
    // cells a move to 5 passes, as both halve to 2, and a move to 6 fails.
    return after / 2 <= before / 2 ? 1 : 0;
}

// Counts the changes between distant rooms on one day with the tested lesson put in. kind becomes
// 1 if such a change borders the lesson and there is time for it, 2 with the result 128 if there
// is not, and stays 0 otherwise.
int GenEngine::CountTrips(int homeCity, const int (*grid)[GEN_GRID_SLOTS], int day, int start, int duration,
                          int room, int* kind) const
{
    *kind = 0;
    int slots = st.slotsPerDay;
    int row[GEN_GRID_SLOTS];
    for (int c = 0; c < slots; ++c) {
        int k = grid[day][c];
        row[c] = k < 0 ? -1 : src[static_cast<size_t>(k)].room;
        if (k >= 0 && row[c] < 0) row[c] = -3;  // placed without a room
    }
    // Written over whatever the grid holds there, so the lesson is judged as if it stood in those
    // cells.
    for (int c = start; c < std::min(start + duration, slots); ++c) row[c] = room;
    int trips = 0, prevCell = -1, prevRoom = -1, firstCell = -1;
    int end = start + duration - 1;
    for (int c = 0; c < slots; ++c) {
        if (row[c] == -1) continue;
        if (firstCell < 0) firstCell = c;
        if (prevCell >= 0 && row[c] != prevRoom) {
            int dist = (row[c] >= 0 && prevRoom >= 0) ? data.OptRoomDistance(prevRoom, row[c]) : 0;
            if (dist > 0) {
                int gap = -1;
                // Free slots between the lesson and its neighbour: a neighbour ending in slot 5
                // and a start at 8 leave 2, so a distance of 3 is too far. Changes elsewhere in
                // the day are counted, but their gap is not tested.
                if (c == start) gap = start - prevCell - 1;
                else if (prevCell == end) gap = c - prevCell - 1;
                if (gap >= 0) {
                    if (dist > gap) {
                        *kind = 2;
                        return 128;
                    }
                    *kind = 1;
                }
                ++trips;
            }
        }
        prevCell = c;
        prevRoom = row[c];
    }
    // The way from the home city adds a trip for the first lesson of the day only, and only if
    // that lesson has a known room.
    if (homeCity != 0 && firstCell >= 0 && row[firstCell] >= 0 && data.OptCityRoomDistance(homeCity, row[firstCell]) > 0) ++trips;
    return trips;
}

// ---------------------------------------------------------------------------
// Placement test

void GenEngine::addBlocker(int b)
{
    // Accepts -1, so a cell value can be passed on directly, and takes each source once. Sources
    // without groups, or whose first group has a seqField other than 0, are not listed.
    if (b < 0 || isBlocker_[static_cast<size_t>(b)]) return;
    const OptSrc& B = src[static_cast<size_t>(b)];
    if (B.groups.empty() || data.groups[static_cast<size_t>(B.groups[0])].seqField != 0) return;
    isBlocker_[static_cast<size_t>(b)] = 1;
    blockers_.push_back(b);
}

int GenEngine::startFirst(int j) const
{
    const OptSrc& J = src[static_cast<size_t>(j)];
    // A source with its own shift starts there, or two slots earlier if the flag is set, but not
    // before slot 0: a shiftStart of 1 gives 0.
    if (J.shiftStart > 0) return std::max(0, J.shiftStart - ((st.settingsFlags & GENERATE_ALLOW_FORH) ? 2 : 0));
    return st.primaryFrom;
}

int GenEngine::startEnd(int j) const
{
    const OptSrc& J = src[static_cast<size_t>(j)];
    // The longer the lesson, the lower the limit: with secondaryTo at 20, a duration of 2 gives 20
    // and one of 4 gives 18. A source with a shift start uses secondShiftTo instead.
    return (J.shiftStart > 0 ? st.secondShiftTo : st.secondaryTo) + 2 - J.duration;
}
