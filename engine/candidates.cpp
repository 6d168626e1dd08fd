// Move and swap candidates: free-start tables, their single-cell test, the
// searches, the painting and the room offer.
#include "engine/candidates.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "engine/lessonindex.h"
#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/group.h"
#include "model/project.h"
#include "model/room.h"
#include "model/settings.h"

namespace {

using Bits128 = unsigned __int128;

// Joining both halves lets shifts carry bits from hi into lo: slot 64 is bit 0 of hi and lands on
// bit 63 of lo after a shift by one.
Bits128 toWide(const DayBits& b) { return (static_cast<Bits128>(b.hi) << 64) | b.lo; }
DayBits fromWide(Bits128 w) { return {static_cast<uint64_t>(w), static_cast<uint64_t>(w >> 64)}; }

// Clamped so that loops over slots stay inside a DayBits row even when the time list is longer
// than the table.
int slotCount() { return std::clamp(P().timeList.count, 0, MAX_TIME_SLOTS); }

// Slots first .. first + count - 1 within the table.
DayBits slotMask(int first, int count)
{
    if (count <= 0) return {};
    // Computed in long long so that first + count cannot overflow. A range that starts before the
    // day loses its front: first -2 with count 5 gives slots 0 to 2.
    long long from = std::max<long long>(first, 0);
    long long to = std::min<long long>(static_cast<long long>(first) + count, MAX_TIME_SLOTS);
    if (to <= from) return {};
    return DayBits::range(static_cast<int>(from), static_cast<int>(to - from));
}

// True when the lesson and the given weeks share at least one week flagged neither 'D' nor 'H'. A
// week without a flag counts as 'N' and therefore as active; no common week at all gives false.
bool hasActiveWeek(const Schedule& s, int fromWeek, int toWeek)
{
    const int from = std::max(s.fromWeek, fromWeek), to = std::min(s.toWeek, toWeek);
    for (int w = from; w <= to; ++w) {
        char f = w >= 0 && static_cast<size_t>(w) < s.week_flags.size() ? s.week_flags[static_cast<size_t>(w)] : 'N';
        if (f != 'D' && f != 'H') return true;
        // Without this stop ++w would overflow when the range ends at INT_MAX.
        if (w == INT_MAX) break;
    }
    return false;
}

std::unordered_map<int, int> roomIndexes()
{
    // Rooms past MAX_ROOMS have no table row and are left out. emplace keeps the first position
    // when an id occurs twice.
    std::unordered_map<int, int> m;
    const auto& rooms = P().roomArray;
    for (size_t i = 0; i < rooms.size() && i < static_cast<size_t>(MAX_ROOMS); ++i)
        m.emplace(rooms[i].id, static_cast<int>(i));
    return m;
}

// The parts of a lesson's table that come from its turn.
struct Subject {
    std::vector<int> tutors;     // U's tutors
    std::vector<int> groups;     // T's groups
    std::vector<int> forbidden;  // F
};

// The vectors must be sorted, because anyIn searches them by halving and SortedShareAny takes
// sorted lists. A null turn part gives three empty vectors, so only the room can then block the
// lesson.
Subject subjectOf(const TurnPart* tp, LessonIndex* index)
{
    Subject s;
    if (!tp) return s;
    if (tp->turn) s.tutors = SortedIds(tp->turn->tutors);
    s.groups = SortedIds(tp->groups);
    // The index hands out its cached forbidden groups; without one they are worked out from the
    // group map on each call.
    if (index) {
        s.forbidden = index->forbiddenOfTurnPart(tp);
    } else {
        IntList f = GetAllForbiddenGroupIds(&P().groupMap, &tp->groups);
        s.forbidden = SortedIds(f);
    }
    return s;
}

const TurnPart* turnPartOf(const Schedule& s) { return getTurnPartByCourseAndId(s.course_id, s.turn_part_id); }

// Index of a lesson of the store in `index`, -1 when it is not in the store.
int storeIndex(const Schedule* lesson)
{
    const auto& a = P().scheduleArray;
    // Goes by address, so a copy of a stored lesson gives -1 even though its id is in the store.
    if (!lesson || a.empty() || lesson < a.data() || lesson >= a.data() + a.size()) return -1;
    return static_cast<int>(lesson - a.data());
}

// Some value of the list is in the sorted vector.
bool anyIn(const IntList& list, const std::vector<int>& sorted)
{
    return std::any_of(list.begin(), list.end(), [&](int v) { return std::binary_search(sorted.begin(), sorted.end(), v); });
}

// The group test has a direction: the groups of x are held against the forbidden groups of the
// lesson being placed. A lesson without a turn part can block only through its room.
bool blocksBy(const IndexedLesson& x, int roomId, const Subject& sub)
{
    if (x.lesson->room_id == roomId) return true;
    if (!x.turnPart) return false;
    return SortedShareAny(*x.tutors, sub.tutors) || SortedShareAny(*x.groups, sub.forbidden);
}

}  // namespace

// ---------------------------------------------------------------------------
// Tables

FreeStartTable::FreeStartTable() = default;

int FreeStartTable::cell(int roomIndex, int day, int slot) const
{
    // Callers rely on the 0 for bad indices: markPossibleCells asks for room -1 when the lesson's
    // own room does not exist.
    if (roomIndex < 0 || roomIndex >= MAX_ROOMS || day < 0 || day >= 7 || slot < 0 || slot >= MAX_TIME_SLOTS) return 0;
    return cells_[static_cast<size_t>(roomIndex)][static_cast<size_t>(day)].test(slot) ? 1 : 0;
}

// Collects occupancy in two layers, then turns the free slots into possible starts. roomBlocked
// closes slots of one room; allBlocked closes them in each room, because a tutor or a group of the
// lesson is busy. fitsAtResolved applies the same rules to a single cell, so a change to one must
// be made in the other.
void FreeStartTable::fill(const TurnPart* turnPart, int firstWeek, int lastWeek, int duration, const Schedule* leftOut,
                          LessonIndex* index)
{
    duration_ = duration;
    filled_ = true;
    const Subject sub = subjectOf(turnPart, index);
    const auto rooms = roomIndexes();
    std::vector<std::array<DayBits, 7>> roomBlocked(MAX_ROOMS);
    std::array<DayBits, 7> allBlocked{};

    for (const Reservation* r : P().reservationMap) {
        if (!PeriodsOverlap(r->fromWeek, r->toWeek, firstWeek, lastWeek)) continue;
        // The same slots are closed on each day from d0 to d1.
        const DayBits mask = slotMask(r->start, r->duration);
        const int d0 = std::max(r->fromDay, 0), d1 = std::min(r->toDay, 6);
        for (int id : r->rooms) {
            auto it = rooms.find(id);
            if (it == rooms.end()) continue;
            for (int d = d0; d <= d1; ++d) roomBlocked[static_cast<size_t>(it->second)][static_cast<size_t>(d)] =
                roomBlocked[static_cast<size_t>(it->second)][static_cast<size_t>(d)] | mask;
        }
        // A reservation of type 5 closes only its rooms. For the other types the groups are
        // compared with the lesson's own groups, not with the forbidden ones used for lessons
        // below.
        if (r->type != 5 && (anyIn(r->tutors, sub.tutors) || anyIn(r->groups, sub.groups)))
            for (int d = d0; d <= d1; ++d) allBlocked[static_cast<size_t>(d)] = allBlocked[static_cast<size_t>(d)] | mask;
    }

    const auto& lessons = P().scheduleArray;
    std::unordered_map<int64_t, const TurnPart*> tpCache;
    for (size_t i = 0; i < lessons.size(); ++i) {
        const Schedule& s = lessons[i];
        // Compared by id, so leftOut may be a copy of the stored lesson.
        if (leftOut && s.id == leftOut->id) continue;
        // A lesson whose common weeks are all flagged 'D' or 'H' takes up no place.
        if (!PeriodsOverlap(s.fromWeek, s.toWeek, firstWeek, lastWeek) || !hasActiveWeek(s, firstWeek, lastWeek)) continue;
        if (s.day < 0 || s.day > 6) continue;
        const DayBits mask = slotMask(s.start, s.duration);
        if (mask.none()) continue;
        const size_t d = static_cast<size_t>(s.day);
        auto room = rooms.find(s.room_id);
        if (room != rooms.end()) roomBlocked[static_cast<size_t>(room->second)][d] = roomBlocked[static_cast<size_t>(room->second)][d] | mask;
        bool shares = false;
        // The index entry is used only when it points at this very lesson; otherwise the turn part
        // is looked up once per key through tpCache.
        if (index && static_cast<int>(i) < index->count() && index->at(static_cast<int>(i)).lesson == &s) {
            const IndexedLesson& x = index->at(static_cast<int>(i));
            shares = x.turnPart && (SortedShareAny(*x.tutors, sub.tutors) || SortedShareAny(*x.groups, sub.forbidden));
        } else {
            // Course id in the upper half, turn part id in the lower. The unsigned cast keeps a
            // negative turn part id from spreading its sign into the upper half.
            int64_t key = (static_cast<int64_t>(s.course_id) << 32) ^ static_cast<uint32_t>(s.turn_part_id);
            auto it = tpCache.find(key);
            if (it == tpCache.end()) it = tpCache.emplace(key, turnPartOf(s)).first;
            const TurnPart* tp = it->second;
            if (tp) {
                shares = (tp->turn && anyIn(tp->turn->tutors, sub.tutors)) || anyIn(tp->groups, sub.forbidden);
            }
        }
        if (shares) allBlocked[d] = allBlocked[d] | mask;
    }

    const int count = slotCount();
    const long long lastStart = static_cast<long long>(count) - duration;  // s + d <= count
    // With 14 slots and duration 3 lastStart is 11, so starts 0 to 11 stay open, the last one
    // covering 11 to 13. A lesson longer than the day gets an empty mask.
    const DayBits bound = lastStart < 0 ? DayBits{} : slotMask(0, static_cast<int>(std::min<long long>(lastStart + 1, MAX_TIME_SLOTS)));
    // A duration above the table size already has an empty bound, so the shift loop need not
    // follow it further.
    const int span = std::min(duration, MAX_TIME_SLOTS + 1);
    for (size_t r = 0; r < static_cast<size_t>(MAX_ROOMS); ++r)
        for (size_t d = 0; d < 7; ++d) {
            const Bits128 fr = ~toWide(roomBlocked[r][d] | allBlocked[d]);
            Bits128 start = fr;
            // A start stays set only if the following duration - 1 slots are free too. With slots
            // 2, 3, 4 and 6 free and duration 3, the first shift leaves 2 and 3, the second only
            // 2.
            for (int k = 1; k < span; ++k) start &= fr >> k;
            cells_[r][d] = fromWide(start) & bound;
        }
}

FreeStartTable& moveModeTable()
{
    // Shared state: prepareSwapTable must have filled this table for the picked lesson before
    // markPossibleCells or canMoveTo read it.
    static FreeStartTable table;
    return table;
}

MoveModeOptions& moveModeOptions()
{
    static MoveModeOptions options;
    return options;
}

void prepareSwapTable(const TurnPart* turnPart, int firstWeek, int lastWeek, int duration, const Schedule* lesson)
{
    moveModeTable().fill(turnPart, firstWeek, lastWeek, duration, lesson);
}

void fillSwitchTable(FreeStartTable* table, const Schedule* lesson, const Schedule* other)
{
    if (!table || !lesson) return;
    // Only `other` is left out; the present place of `lesson` itself still counts as occupied.
    table->fill(turnPartOf(*lesson), lesson->fromWeek, lesson->toWeek, lesson->duration, other);
}

// ---------------------------------------------------------------------------
// Single cells

namespace {

// What the single-cell tests of one search share: the lesson index and the
// reservations of each day.
struct SearchContext {
    // Built once per search, so that testing many lessons does not go through the reservations
    // again for each. It keeps a reference to the index and pointers to the reservations, so both
    // must outlive it unchanged.
    explicit SearchContext(LessonIndex& i) : index(i)
    {
        for (const Reservation* r : P().reservationMap)
            for (int d = std::max(r->fromDay, 0); d <= std::min(r->toDay, 6); ++d)
                byDay[static_cast<size_t>(d)].push_back(r);
    }
    LessonIndex& index;
    std::array<std::vector<const Reservation*>, 7> byDay;
};

// Takes the turn part already resolved and returns 0 at the first thing in the way. Weeks and
// duration come from `lesson`, whereas its present room, day and start play no part in choosing
// the cell.
int fitsAtResolved(SearchContext& ctx, const Schedule& lesson, const TurnPart* tp, int roomIndex, int day, int slot,
                   const Schedule* leftOut)
{
    LessonIndex& index = ctx.index;
    const auto& rooms = P().roomArray;
    // GetRoomIndex results are passed in directly; an unknown room ends here with 0.
    if (roomIndex < 0 || roomIndex >= static_cast<int>(rooms.size()) || roomIndex >= MAX_ROOMS) return 0;
    if (day < 0 || day > 6 || slot < 0 || slot >= MAX_TIME_SLOTS) return 0;
    const int d = lesson.duration;
    if (static_cast<long long>(slot) + d > slotCount()) return 0;
    // A lesson of duration 0 still needs its start slot free, as in the table, where the shift
    // loop then leaves the plain free slots.
    const int span = d > 0 ? d : 1;
    const DayBits mask = slotMask(slot, span);
    const int roomId = rooms[static_cast<size_t>(roomIndex)].id;
    const int W1 = lesson.fromWeek, W2 = lesson.toWeek;
    // sub needs the index form of the forbidden groups, which is cached and so cheap to ask for
    // per cell.
    const Subject sub = subjectOf(tp, &index);

    for (const Reservation* r : ctx.byDay[static_cast<size_t>(day)]) {
        if (!PeriodsOverlap(r->fromWeek, r->toWeek, W1, W2)) continue;
        if (!slotMask(r->start, r->duration).any(mask)) continue;
        if (IntListContains(&r->rooms, roomId)) return 0;
        if (r->type != 5 && (anyIn(r->tutors, sub.tutors) || anyIn(r->groups, sub.groups)))
            return 0;
    }
    auto blocks = [&](int j) {
        if (index.toWeek(j) < W1 || index.fromWeek(j) > W2) return false;  // without touching the lesson
        const IndexedLesson& x = index.at(j);
        const Schedule& s = *x.lesson;
        if (leftOut && s.id == leftOut->id) return false;
        if (!PeriodsOverlap(s.fromWeek, s.toWeek, W1, W2) || !hasActiveWeek(s, W1, W2)) return false;
        return blocksBy(x, roomId, sub);
    };
    // A lesson covering several of the slots may be tested more than once; that changes nothing,
    // since the first blocker decides.
    for (int s = slot; s < slot + span; ++s)
        for (int j : index.covering(day, s))
            if (blocks(j)) return 0;
    // Irregular lessons are gone through separately, so their day and slots are compared here
    // before the common test.
    for (int j : index.irregular()) {
        const Schedule& s = *index.at(j).lesson;
        if (s.day != day || !slotMask(s.start, s.duration).any(mask)) continue;
        if (blocks(j)) return 0;
    }
    return 1;
}

}  // namespace

int fitsAt(LessonIndex& index, const Schedule& lesson, int roomIndex, int day, int slot, const Schedule* leftOut)
{
    // For a lesson of the store the index has the turn part at hand; a copy, or an index that does
    // not match, falls back to the lookup. Each call builds its own SearchContext, so the searches
    // below use fitsAtResolved with one shared context instead.
    int i = storeIndex(&lesson);
    const TurnPart* tp = i >= 0 && i < index.count() && index.at(i).lesson == &lesson ? index.at(i).turnPart
                                                                                       : turnPartOf(lesson);
    SearchContext ctx(index);
    return fitsAtResolved(ctx, lesson, tp, roomIndex, day, slot, leftOut);
}

// ---------------------------------------------------------------------------
// Searches

namespace {

void clearCandidateMarks()
{
    // Clears only the answer of the last search; the offered mark set by the window must survive,
    // as the searches read it next.
    for (Schedule& s : P().scheduleArray) s.marks &= ~SCHEDULE_MARK_CANDIDATE;
}

}  // namespace

// A swap needs both directions: the picked lesson must fit at Q's time with Q left out, and Q at
// the picked lesson's time with that one left out.
int findSwapableSchedules(const Schedule* lesson)
{
    clearCandidateMarks();
    if (!lesson) return 0;
    auto& lessons = P().scheduleArray;
    LessonIndex index(lessons);
    SearchContext ctx(index);
    const TurnPart* ltp = turnPartOf(*lesson);
    const int lroom = GetRoomIndex(lesson->room_id);
    const Schedule moving = *lesson;  // the picked lesson may lie in the store
    int examined = 0;
    for (size_t q = 0; q < lessons.size(); ++q) {
        Schedule& Q = lessons[q];
        if (!(Q.marks & SCHEDULE_MARK_OFFERED) || Q.id == moving.id || !IsScheduleEditable(&Q)) continue;
        const TurnPart* qtp = index.at(static_cast<int>(q)).turnPart;
        if (!qtp) continue;
        // Counted before the test of ltp, so the result is the number of lessons looked at even
        // when the picked one has no turn part and none can be marked.
        ++examined;
        if (!ltp) continue;
        if (fitsAtResolved(ctx, moving, ltp, lroom, Q.day, Q.start, &Q) &&
            fitsAtResolved(ctx, Q, qtp, GetRoomIndex(Q.room_id), moving.day, moving.start, &moving))
            Q.marks |= SCHEDULE_MARK_CANDIDATE;
    }
    return examined;
}

int findPossibleSchedules(int day, int slot)
{
    clearCandidateMarks();
    auto& lessons = P().scheduleArray;
    LessonIndex index(lessons);
    SearchContext ctx(index);
    int examined = 0;
    for (size_t q = 0; q < lessons.size(); ++q) {
        Schedule& Q = lessons[q];
        if (!(Q.marks & SCHEDULE_MARK_OFFERED) || !IsScheduleEditable(&Q)) continue;
        const TurnPart* qtp = index.at(static_cast<int>(q)).turnPart;
        if (!qtp) continue;
        ++examined;
        // Nothing is left out here, so the lesson's own present place counts as occupied like that
        // of the others.
        if (fitsAtResolved(ctx, Q, qtp, GetRoomIndex(Q.room_id), day, slot, nullptr)) Q.marks |= SCHEDULE_MARK_CANDIDATE;
    }
    return examined;
}

// ---------------------------------------------------------------------------
// Painting and the room offer

bool candidateRoomQualifies(int i, int own, bool allRooms, bool allSizes)
{
    const auto& rooms = P().roomArray;
    if (i < 0 || i >= static_cast<int>(rooms.size())) return false;
    if (!allRooms && i != own) return false;
    // The lesson's own room qualifies before priority and seats are looked at; those tests only
    // filter the alternatives.
    if (i == own) return true;
    const Room& r = rooms[static_cast<size_t>(i)];
    // An own room that does not exist counts as 0 seats, so the size test then turns no room with
    // seats away.
    const int ownSeats = own >= 0 && own < static_cast<int>(rooms.size()) ? rooms[static_cast<size_t>(own)].num_of_seats : 0;
    if (r.priority > static_cast<int>(settings().roomPriority)) return false;
    if (!allSizes && r.num_of_seats < ownSeats) return false;
    // A room with 0 seats is not offered as an alternative, even with allSizes.
    return r.num_of_seats != 0;
}

std::string AppendCandidateRoom(const std::string& text, const std::string& roomName)
{
    // The length test comes first and also makes text[1] valid. A trailing '.' shows that " /..."
    // is already there. Starting from an empty cell, A1 and B2 give " /A1 /B2".
    if (text.size() > CANDIDATE_CELL_TEXT_LIMIT && text[1] == '/') return text.ends_with('.') ? text : text + " /...";
    return text + " /" + roomName;
}

int markPossibleCells(const CandidateCells& grid, int roomId, bool allRooms, bool allSizes)
{
    const FreeStartTable& table = moveModeTable();
    const auto& rooms = P().roomArray;
    const int own = GetRoomIndex(roomId);
    const int count = slotCount();
    const uint32_t vacant = settings().colors.VacantColor;
    const int n = std::min(static_cast<int>(rooms.size()), MAX_ROOMS);
    // Without allRooms the loop runs for the own room alone, and not at all when its index is -1.
    for (int i = allRooms ? 0 : own; i >= 0 && i < n; ++i) {
        if (candidateRoomQualifies(i, own, allRooms, allSizes)) {
            for (int j = 0; j < 7; ++j) {
                // Far enough below 0 that adding the duration neither overflows nor matches a
                // slot.
                long long lastWritten = LLONG_MIN / 2;
                for (int k = 0; k < count; ++k) {
                    if (table.cell(i, j, k) != 1) continue;
                    // The colour depends on the cell and the own room, not on which other room is
                    // being painted, so repainting a cell for a later room does not change it.
                    const bool ownFree = i == own || table.cell(own, j, k) == 1;
                    if (grid.setBackground) grid.setBackground(j, k, ownFree ? vacant : CANDIDATE_OTHER_ROOM_COLOR);
                    // The name is written where a run of free starts begins and repeated one
                    // duration after the last writing: starts 2 to 7 with duration 3 show it at 2
                    // and 5.
                    if (i != own && (k == 0 || table.cell(i, j, k - 1) == 0 || k == lastWritten + table.duration())) {
                        std::string text = grid.text ? grid.text(j, k) : std::string();
                        if (grid.setText) grid.setText(j, k, AppendCandidateRoom(text, rooms[static_cast<size_t>(i)].name));
                        lastWritten = k;
                    }
                }
            }
        }
        if (!allRooms) break;
    }
    return own;
}

int canMoveTo(int roomId, int day, int slot, std::vector<int>* out)
{
    if (!out) return 0;
    out->clear();
    const FreeStartTable& table = moveModeTable();
    const MoveModeOptions& o = moveModeOptions();
    const int own = GetRoomIndex(roomId);
    const int n = std::min(static_cast<int>(P().roomArray.size()), MAX_ROOMS);
    for (int i = o.allRooms ? 0 : own; i >= 0 && i < n; ++i) {
        if (candidateRoomQualifies(i, own, o.allRooms, o.allSizes) && table.cell(i, day, slot) == 1) {
            out->push_back(i);
            // The own room trades places with the first entry, so the others may leave index
            // order: 0, 1 and own room 2 come out as 2, 1, 0.
            if (i == own && out->size() > 1) std::swap(out->front(), out->back());
        }
        if (!o.allRooms) break;
    }
    return static_cast<int>(out->size());
}
