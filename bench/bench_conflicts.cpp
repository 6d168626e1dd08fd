// Conflicts refresh, move-mode pick (candidate table, painting, swap
// candidates) and occupancy on the generated profiles L and XL.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "common/profiles.h"
#include "engine/candidates.h"
#include "engine/conflicts.h"
#include "engine/occupancy.h"
#include "model/course.h"
#include "model/group.h"
#include "model/project.h"
#include "model/settings.h"
#include "project/projectgen.h"

namespace {

// Makes the profile's project current (generated once per profile).
void useProfile(const std::string& name) { useGeneratedProfile(name); }

void BM_ConflictsRefresh(benchmark::State& state, const char* profile, bool students)
{
    useProfile(profile);
    settings().advancedFlags |= ADV_FIND_STUDENT_CONFLICTS;
    ConflictOptions o;
    o.findStudents = students;
    o.findWebReservations = true;
    o.groupTree = ProjectHasGroupTree();
    ConflictChecker k;
    int rows = 0;
    for (auto _ : state) rows = k.fill(o);
    state.counters["lessons"] = static_cast<double>(P().scheduleArray.size());
    state.counters["rows"] = rows;
}
BENCHMARK_CAPTURE(BM_ConflictsRefresh, L, "L", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConflictsRefresh, L_students, "L", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConflictsRefresh, XL, "XL", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConflictsRefresh, XL_students, "XL", true)->Unit(benchmark::kMillisecond);

// A pick in move mode: the move table, both grids painted, and the swap
// candidates among `offered` lessons (every k-th lesson of the store).
void BM_MovePick(benchmark::State& state, const char* profile)
{
    useProfile(profile);
    auto& lessons = P().scheduleArray;
    const int offered = static_cast<int>(state.range(0));
    const size_t step = std::max<size_t>(1, lessons.size() / static_cast<size_t>(offered));
    for (size_t i = 0; i < lessons.size(); ++i) lessons[i].marks = (i % step == 0) ? SCHEDULE_MARK_OFFERED : 0;
    CandidateCells grid;
    grid.text = [](int, int) { return std::string(); };
    grid.setText = [](int, int, const std::string&) {};
    grid.setBackground = [](int, int, uint32_t) {};
    size_t pick = lessons.size() / 2;
    int marked = 0;
    for (auto _ : state) {
        const Schedule& l = lessons[pick];
        prepareSwapTable(getTurnPartByCourseAndId(l.course_id, l.turn_part_id), l.fromWeek, l.toWeek, l.duration, &l);
        markPossibleCells(grid, l.room_id, true, true);
        markPossibleCells(grid, l.room_id, true, true);
        findSwapableSchedules(&l);
        pick = (pick + 997) % lessons.size();
    }
    for (const Schedule& s : lessons) marked += (s.marks & SCHEDULE_MARK_CANDIDATE) ? 1 : 0;
    state.counters["marked"] = marked;
}
BENCHMARK_CAPTURE(BM_MovePick, L, "L")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MovePick, XL, "XL")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// An empty cell picked: the lessons that could move into it.
void BM_CellPick(benchmark::State& state, const char* profile)
{
    useProfile(profile);
    auto& lessons = P().scheduleArray;
    for (size_t i = 0; i < lessons.size(); ++i) lessons[i].marks = (i % 16 == 0) ? SCHEDULE_MARK_OFFERED : 0;
    int slot = 0;
    for (auto _ : state) {
        findPossibleSchedules(slot % 5, slot % 20);
        ++slot;
    }
}
BENCHMARK_CAPTURE(BM_CellPick, XL, "XL")->Unit(benchmark::kMillisecond);

// The occupancy grid of a room, three tutors and three groups over the year.
void BM_Occupancy(benchmark::State& state, const char* profile)
{
    useProfile(profile);
    OccupancyQuery q;
    q.roomId = P().roomArray[P().roomArray.size() / 2].id;
    for (size_t i = 0; i < 3; ++i) q.tutors.push_back(P().tutorArray[i * 7].id);
    for (int i = 0; i < 3; ++i) q.groups.push_back(P().groupMap.idAt(i * 11));
    q.fromWeek = 1;
    q.toWeek = 52;
    for (auto _ : state) benchmark::DoNotOptimize(ComputeOccupancy(q));
}
BENCHMARK_CAPTURE(BM_Occupancy, XL, "XL")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
