// Optimisation commands on the shown week.
#include "engine/weekcommands.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/gensources.h"
#include "engine/lessonindex.h"
#include "model/blocked_years.h"
#include "model/group.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/textformat.h"

namespace {

// The engine is built from builder.data, so the builder is declared first: members are destroyed
// in reverse order, and the engine goes before the data it was made from.
struct WeekSession {
    GenSourceBuilder builder{nullptr, nullptr, 0};
    std::unique_ptr<GenEngine> engine;
};

uint32_t clockSeed() { return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()); }

// Sources and week tables of the shown week; null when it has no sources.
std::unique_ptr<WeekSession> openWeek(int week, uint32_t seed)
{
    auto s = std::make_unique<WeekSession>();
    s->builder.prepareGenData();
    // A seed of 0 asks for a clock seed, so two runs may differ; with a nonzero seed the engine
    // always starts from that value.
    s->engine = std::make_unique<GenEngine>(s->builder.data, seed ? seed : clockSeed());
    GenEngine& e = *s->engine;
    // The counters start at zero because the source preparation below gets a pointer to them.
    std::fill(e.placedSlots.begin(), e.placedSlots.end(), 0);
    int count = 0;
    std::vector<int> blocks;
    auto sources = s->builder.prepareOptimatizationSourceData(&count, week, e.placeholders, &e.placedSlots, &blocks);
    if (sources.empty()) return nullptr;
    // The week's sources must be in the engine before the Init calls, which set up the tutor,
    // group and room tables for them.
    e.turnPartCount = s->builder.countTurnParts(week);
    e.setWeek(week, std::move(sources), blocks);
    e.InitProfArray();
    e.InitGroupsBlocks();
    e.InitRoomOccupation();
    e.InitRooms();
    return s;
}

std::string pausesReport(const GenEngine& e)
{
    return fmtMsg(OPT_MAN_PAUSES, e.GetGroupsPauses(), e.GetProfsPauses(0), e.GetProfsPauses(1));
}

// A lesson's new position as the command left it.
struct Move {
    int lesson;  // store index
    int day, start, roomId;
    bool kept = false;  // keeps its old position
};

bool weeksMeet(const Schedule& a, const Schedule& b) { return a.fromWeek <= b.toWeek && b.fromWeek <= a.toWeek; }

// The command saw the shown week only. A lesson that would meet, in one of
// its weeks, another lesson at that one's final position (the same room, a
// shared tutor or groups that may not meet) or, in a week other than the
// shown one, a reservation of its room, a tutor, a group or a group above
// it, keeps its old position; that may in turn keep a lesson that took its
// place, so the test repeats until nothing more is kept.
void keepClashingMoves(std::vector<Move>& moves, int shownWeek)
{
    const Project& pr = P();
    const std::vector<Schedule>& lessons = pr.scheduleArray;
    if (moves.empty()) return;
    LessonIndex index(lessons);
    const size_t n = lessons.size();
    std::vector<int> day(n), start(n), room(n), moveOf(n, -1);
    for (size_t i = 0; i < n; ++i) {
        day[i] = lessons[i].day;
        start[i] = lessons[i].start;
        room[i] = lessons[i].room_id;
    }
    // Switches one lesson between its new and its stored position in the working arrays. The
    // stored one can be read back from the lesson at any time because nothing is written to the
    // store yet.
    auto apply = [&](const Move& m, bool moved) {
        const Schedule& l = lessons[static_cast<size_t>(m.lesson)];
        day[static_cast<size_t>(m.lesson)] = moved ? m.day : l.day;
        start[static_cast<size_t>(m.lesson)] = moved ? m.start : l.start;
        room[static_cast<size_t>(m.lesson)] = moved ? m.roomId : l.room_id;
    };
    for (size_t k = 0; k < moves.size(); ++k) {
        moveOf[static_cast<size_t>(moves[k].lesson)] = static_cast<int>(k);
        apply(moves[k], true);
    }
    // The groups of a lesson's turn part and those above them.
    auto withAncestors = [&](const TurnPart* tp) {
        std::vector<int> ids;
        if (!tp) return ids;
        for (int g : tp->groups)
            for (const Group* x = GetGroupById(g); x && ids.size() < 4096; x = x->parent_id ? GetGroupById(x->parent_id) : nullptr) {
                // An id that is already in the list brought its own ancestors with it, so the walk
                // up can stop here. This also ends a loop of parents.
                if (std::find(ids.begin(), ids.end(), x->id) != ids.end()) break;
                ids.push_back(x->id);
            }
        return ids;
    };
    auto clashes = [&](const Move& m) {
        const size_t i = static_cast<size_t>(m.lesson);
        const Schedule& a = lessons[i];
        const IndexedLesson& x = index.at(static_cast<int>(i));
        // The end is exclusive: a lesson with start 4 and duration 2 covers 4 and 5, and one that
        // starts at 6 does not overlap it.
        const int d = day[i], s = start[i], e = start[i] + a.duration;
        for (size_t j = 0; j < n; ++j) {
            if (j == i) continue;
            const Schedule& b = lessons[j];
            if (day[j] != d || start[j] >= e || s >= start[j] + b.duration || !weeksMeet(a, b)) continue;
            // The room is compared before the turn parts are looked at, so a lesson without a turn
            // part can still clash over its room.
            if (room[j] == room[i]) return true;
            const IndexedLesson& y = index.at(static_cast<int>(j));
            if (!x.turnPart || !y.turnPart) continue;
            if (SortedShareAny(*x.tutors, *y.tutors)) return true;
            // Tested in both directions: the groups forbidden for one lesson against the groups of
            // the other, and the reverse.
            if (SortedShareAny(index.forbiddenOfTurnPart(x.turnPart), *y.groups) ||
                SortedShareAny(index.forbiddenOfTurnPart(y.turnPart), *x.groups))
                return true;
        }
        const std::vector<int> groups = withAncestors(x.turnPart);
        for (const Reservation* r : pr.reservationMap) {
            if (r->type == 5 || d < r->fromDay || d > r->toDay) continue;
            if (r->start >= e || s >= r->start + r->duration) continue;
            const int from = std::max(a.fromWeek, r->fromWeek), to = std::min(a.toWeek, r->toWeek);
            // A reservation that shares only the shown week with the lesson is passed over. With
            // week 3 shown and a lesson in weeks 1 to 10, a reservation of week 3 alone is
            // skipped, while one of weeks 3 to 4 is tested.
            if (from > to || (from == to && from == shownWeek)) continue;
            if (IntListContains(&r->rooms, room[i])) return true;
            if (x.turnPart)
                for (int t : *x.tutors)
                    if (IntListContains(&r->tutors, t)) return true;
            for (int g : groups)
                if (IntListContains(&r->groups, g)) return true;
        }
        return false;
    };
    // Taking a move back can create a new clash: if A took B's old place and B returns to it, A
    // must return as well, perhaps in the next pass. A kept move is never released, so the loop
    // ends after at most one pass per move and a last one that changes nothing.
    for (bool again = true; again;) {
        again = false;
        for (Move& m : moves) {
            if (m.kept || !clashes(m)) continue;
            m.kept = true;
            apply(m, false);
            again = true;
        }
    }
}

// Every placed source whose position changed writes its day, start and room
// into its lesson, unless that would clash in another week.
void writeBack(const GenEngine& e, const GenData& d)
{
    std::vector<Move> moves;
    // The store index of a lesson is its distance from the first element, which needs
    // GetScheduleById to point into scheduleArray.
    const Schedule* first = P().scheduleArray.data();
    for (const OptSrc& s : e.src) {
        // Only sources in state 2 with a lesson and a room can move a lesson; s.room is an index
        // into d.rooms and is turned into a room id below.
        if (s.state != 2 || s.lessonId == 0 || s.room < 0) continue;
        Schedule* l = GetScheduleById(s.lessonId);
        if (!l || !IsScheduleEditable(l) || (l->flags & SCHEDULE_FLAG_LOCKED)) continue;
        const int roomId = d.rooms[static_cast<size_t>(s.room)].id;
        // Lessons that stayed where they were are left out, so the clash test deals with real
        // moves only.
        if (l->day == s.day && l->start == s.start && l->room_id == roomId) continue;
        moves.push_back({static_cast<int>(l - first), s.day, s.start, roomId});
    }
    keepClashingMoves(moves, e.week);
    for (const Move& m : moves) {
        if (m.kept) continue;
        Schedule& l = P().scheduleArray[static_cast<size_t>(m.lesson)];
        l.day = m.day;
        l.start = m.start;
        l.room_id = m.roomId;
    }
    // Runs even when there was no move or every one was kept.
    NeedToBeSaved(1);
    RefreshWorkspace();
}

using UndoEntry = ShuffleUndoEntry;
// The entries are valid only while the store still gives the same fingerprint.
struct UndoCopy {
    bool available = false;
    std::vector<UndoEntry> entries;
    uint64_t fingerprint = 0;
} undo;

// A hash over the fields of every lesson in store order, plus the project's address. Of rooms,
// tutors, groups and courses only the number goes in.
uint64_t storeFingerprint()
{
    const Project& pr = P();
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](long long v) {
        h ^= static_cast<uint64_t>(v);
        h *= 1099511628211ull;
    };
    mix(reinterpret_cast<intptr_t>(&pr));
    mix(static_cast<long long>(pr.roomArray.size()));
    mix(static_cast<long long>(pr.tutorArray.size()));
    mix(pr.groupMap.count());
    mix(pr.courseMap.count());
    for (const Schedule& l : pr.scheduleArray)
        for (long long v : {l.id, l.course_id, l.turn_part_id, l.room_id, l.day, l.start, l.duration, l.fromWeek, l.toWeek,
                            static_cast<int>(l.flags)})
            mix(v);
    return h;
}

}  // namespace

int OptimiseShownWeek(WeekOptimisation kind, int week, GenProgress* progress, std::string* report, uint32_t seed)
{
    auto s = openWeek(week, seed);
    if (!s) return 1;
    BusyScope busy;
    // Clears an abort request left from an earlier command, which would otherwise stop this one at
    // once.
    RequestAbort(false);
    GenEngine& e = *s->engine;
    e.progress.setSink(progress);
    int tpc = e.turnPartCount;
    switch (kind) {
    case WeekOptimisation::Groups: e.OptimizeGroupPauses(tpc); break;
    case WeekOptimisation::Profs: e.OptimizeProfPauses(tpc); break;
    case WeekOptimisation::All:
        e.OptimizeGroupPauses(tpc);
        e.OptimizeProfPauses(tpc);
        break;
    case WeekOptimisation::Level: {
        int i = 0, m = 0;
        char buf[96];
        // The first round levels the positions as they are; each later one exchanges lessons
        // first, to give the levelling a new start. It ends when no major pause is left, on abort,
        // or after 128 rounds.
        for (i = 0; i < 128; ++i) {
            if (i > 0) e.ShuffleWithoutPauses(128, 4);
            e.NivelProfPauses();
            m = e.GetProfsPauses(1);
            // Reports rounds 0, 10, 20 and so on; the line after the loop gives the last figures
            // whichever way it ended.
            if (i % 10 == 0) {
                std::snprintf(buf, sizeof buf, "%d. Leveling, major pauses = %d", i, m);
                e.progress.WriteToProgressTable(buf);
            }
            if (e.abortSeen() || m == 0) break;
        }
        std::snprintf(buf, sizeof buf, "%d. Leveling, major pauses = %d", i, m);
        e.progress.WriteToProgressTable(buf);
        break;
    }
    }
    // Counted on the engine's positions, before writeBack decides which moves the lessons really
    // take. An abort does not skip the writing: what was reached so far is stored.
    std::string text = pausesReport(e);
    writeBack(e, s->builder.data);
    // The saved positions belong to an earlier state of the lessons and must not be put back over
    // this result.
    DiscardShuffleUndo();
    if (report) *report = text;
    return 0;
}

int ShuffleCallback(int week, uint32_t seed)
{
    BusyScope busy;
    RequestAbort(false);
    auto s = openWeek(week, seed);
    if (!s) return 1;
    GenEngine& e = *s->engine;
    UndoCopy copy;
    copy.available = true;
    // Taken before the exchange, while the sources still have the lessons' old places. Rooms are
    // saved as ids, since the indices belong to this session's data.
    for (const OptSrc& o : e.src)
        if (o.state == 2 && o.lessonId != 0 && o.room >= 0)
            copy.entries.push_back({o.lessonId, o.day, o.start, s->builder.data.rooms[static_cast<size_t>(o.room)].id});
    e.ShuffleWithoutPauses(256, 3);
    // On abort nothing is written and the earlier undo copy stays as it was.
    if (AbortRequested()) return 1;
    writeBack(e, s->builder.data);
    // Must follow writeBack: the undo compares the store with the state the shuffle left, not with
    // the one before it.
    copy.fingerprint = storeFingerprint();
    undo = std::move(copy);
    return 0;
}

bool HasShuffleUndo() { return undo.available && undo.fingerprint == storeFingerprint(); }

void DiscardShuffleUndo() { undo = UndoCopy{}; }

// The fingerprint is taken now, so the caller must have stored the new positions already.
void SetShuffleUndo(std::vector<ShuffleUndoEntry> before)
{
    undo.available = true;
    undo.entries = std::move(before);
    undo.fingerprint = storeFingerprint();
}

int UndoShuffleCallback()
{
    if (!undo.available) return 1;
    // Some lesson or count changed after the copy was made, so old positions could collide with
    // newer edits; the copy is dropped.
    if (undo.fingerprint != storeFingerprint()) {
        DiscardShuffleUndo();
        return 1;
    }
    for (const UndoEntry& u : undo.entries) {
        Schedule* l = GetScheduleById(u.lessonId);
        if (!l || !IsScheduleEditable(l)) continue;
        l->day = u.day;
        l->start = u.start;
        l->room_id = u.roomId;
    }
    NeedToBeSaved(1);
    RefreshWorkspace();
    // The undo itself changed the lessons. With the new fingerprint the copy stays valid, and a
    // repeated call puts back the same positions.
    undo.fingerprint = storeFingerprint();
    return 0;
}

int GetPausesCallback(int week, std::string* report)
{
    // Any fixed seed will do, as nothing is rearranged; the session is dropped without a
    // writeBack.
    auto s = openWeek(week, 1);
    if (!s) return 1;
    std::string text = pausesReport(*s->engine);
    if (report) *report = text;
    return 0;
}
