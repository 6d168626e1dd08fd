// Optimisation commands on the shown week.
#include "engine/weekcommands.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "engine/gensources.h"
#include "model/blocked_years.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/textformat.h"

namespace {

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
    s->engine = std::make_unique<GenEngine>(s->builder.data, seed ? seed : clockSeed());
    GenEngine& e = *s->engine;
    std::fill(e.placedSlots.begin(), e.placedSlots.end(), 0);
    int count = 0;
    std::vector<int> blocks;
    auto sources = s->builder.prepareOptimatizationSourceData(&count, week, e.placeholders, &e.placedSlots, &blocks);
    if (sources.empty()) return nullptr;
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

// Every placed source writes its day, start and room into its lesson.
void writeBack(const GenEngine& e, const GenData& d)
{
    for (const OptSrc& s : e.src) {
        if (s.state != 2 || s.lessonId == 0 || s.room < 0) continue;
        Schedule* l = GetScheduleById(s.lessonId);
        if (!l || !IsScheduleEditable(l) || (l->flags & SCHEDULE_FLAG_LOCKED)) continue;
        l->day = s.day;
        l->start = s.start;
        l->room_id = d.rooms[static_cast<size_t>(s.room)].id;
    }
    NeedToBeSaved(1);
    RefreshWorkspace();
}

struct UndoEntry {
    int lessonId, day, start, roomId;
};
struct UndoCopy {
    bool available = false;
    std::vector<UndoEntry> entries;
    uint64_t fingerprint = 0;
} undo;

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

int OptimiseShownWeek(WeekOptimisation kind, int week, GenProgress* progress, std::string* report, bool popup,
                      uint32_t seed)
{
    auto s = openWeek(week, seed);
    if (!s) return 1;
    BusyScope busy;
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
        for (i = 0; i < 128; ++i) {
            if (i > 0) e.ShuffleWithoutPauses(128, 4);
            e.NivelProfPauses();
            m = e.GetProfsPauses(1);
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
    std::string text = pausesReport(e);
    writeBack(e, s->builder.data);
    DiscardShuffleUndo();
    if (report) *report = text;
    if (popup) xlcMessagePopup(PAUSES_OVERVIEW_TITLE, text);
    return 0;
}

void OptGroupsCallback(int week, GenProgress* progress) { OptimiseShownWeek(WeekOptimisation::Groups, week, progress, nullptr); }
void OptProfsCallback(int week, GenProgress* progress) { OptimiseShownWeek(WeekOptimisation::Profs, week, progress, nullptr); }
void OptAllCallback(int week, GenProgress* progress) { OptimiseShownWeek(WeekOptimisation::All, week, progress, nullptr); }
void LevelCallback(int week, GenProgress* progress) { OptimiseShownWeek(WeekOptimisation::Level, week, progress, nullptr); }

int ShuffleCallback(int week, uint32_t seed)
{
    BusyScope busy;
    RequestAbort(false);
    auto s = openWeek(week, seed);
    if (!s) return 1;
    GenEngine& e = *s->engine;
    UndoCopy copy;
    copy.available = true;
    for (const OptSrc& o : e.src)
        if (o.state == 2 && o.lessonId != 0 && o.room >= 0)
            copy.entries.push_back({o.lessonId, o.day, o.start, s->builder.data.rooms[static_cast<size_t>(o.room)].id});
    e.ShuffleWithoutPauses(256, 3);
    if (AbortRequested()) return 1;
    writeBack(e, s->builder.data);
    copy.fingerprint = storeFingerprint();
    undo = std::move(copy);
    return 0;
}

bool HasShuffleUndo() { return undo.available && undo.fingerprint == storeFingerprint(); }

void DiscardShuffleUndo() { undo = UndoCopy{}; }

int UndoShuffleCallback()
{
    if (!undo.available) return 1;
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
    undo.fingerprint = storeFingerprint();
    return 0;
}

int GetPausesCallback(int week, std::string* report, bool popup)
{
    auto s = openWeek(week, 1);
    if (!s) return 1;
    std::string text = pausesReport(*s->engine);
    if (report) *report = text;
    if (popup) xlcMessagePopup(PAUSES_OVERVIEW_TITLE, text);
    return 0;
}
