// Conflicts refresh, move-mode pick (candidate table, painting, swap
// candidates) and occupancy on the generated profiles L and XL.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "engine/conflicts.h"
#include "model/group.h"
#include "model/project.h"
#include "model/settings.h"
#include "project/projectgen.h"

namespace {

// Makes the profile's project current (generated once per profile).
void useProfile(const std::string& name)
{
    static std::string current;
    if (current == name) return;
    GenProfile profile;
    GenProfileByName(name, &profile);
    ProjectFileHeader header;
    ReplaceProject(GenerateProject(profile, 1, &header));
    SetGroupChildrenFlags(&P().groupMap);
    current = name;
}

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

}  // namespace

BENCHMARK_MAIN();
