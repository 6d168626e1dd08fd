// A move-mode pick in the main window on the generated L and XL profiles: a
// single click on a lesson of the busiest room in its busiest week, through
// the click timer, with the possible starts painted into both grids and the
// swap candidates marked. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <string>

#include "model/project.h"
#include "model/schedule.h"
#include "model/services.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/projectgen.h"
#include "workspace/grid.h"
#include "workspace/gridfill.h"
#include "workspace/gridinteraction.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

std::string gProfile;
int gLesson = 0;

// The profile's project in the room view of its busiest room and week; the
// first lesson painted there is the one picked up.
bool setUp(const std::string& profileName)
{
    static bool ready = false;
    if (!ready) {
        ui::ensureApplication();
        InstallShellServices();
        InstallGridScreens();
        RegisterShellCallbacks();
        mainPanel = ui::loadPanel(0, "workspace.ui");
        if (mainPanel <= 0) std::abort();
        mainMenuBar = ui::panelMenuBar(mainPanel);
        ui::setPanelSize(mainPanel, 1000, 702);
        ui::displayPanel(mainPanel);
        ready = true;
    }
    if (gProfile == profileName) return gLesson != 0;
    gProfile = profileName;
    GenProfile profile;
    if (!GenProfileByName(profileName, &profile)) return false;
    ProjectFileHeader header;
    ReplaceProject(GenerateProject(profile, 1, &header));
    RefreshRoomList();
    std::map<std::pair<int, int>, int> count;
    for (const Schedule& l : P().scheduleArray)
        for (int w = l.fromWeek; w <= l.toWeek; ++w) ++count[{l.room_id, w}];
    std::pair<int, int> best{-1, 1};
    int most = -1;
    for (const auto& [k, n] : count)
        if (n > most) most = n, best = k;
    ChangeView(VIEW_ROOM);
    ui::setInt(mainPanel, "ROOM", best.first);
    SetSelectedWeek(best.second);
    SetZoom(mainPanel, true);
    RefreshWorkspace();
    gLesson = LastGridImage().shown.empty() ? 0 : LastGridImage().shown.front();
    return gLesson != 0;
}

void BM_MoveModePick(benchmark::State& state, const char* profile)
{
    if (!setUp(profile)) {
        state.SkipWithError("no lesson shown");
        return;
    }
    const Schedule* l = GetScheduleById(gLesson);
    const int row = l->start + 1, column = DayColumn(l->day) + 1;
    ui::TestDriver drive;
    int picked = 0;
    for (auto _ : state) {
        drive.clickCell(mainPanel, "TABLE", row, column);
        drive.tick(mainPanel, "TIMER");
        picked += moveMode().on ? 1 : 0;
        state.PauseTiming();
        endMoveMode();
        state.ResumeTiming();
    }
    if (picked != static_cast<int>(state.iterations())) state.SkipWithError("the lesson was not picked up");
    int candidates = 0;
    for (const Schedule& s : P().scheduleArray) candidates += (s.marks & 0x2) ? 1 : 0;
    state.counters["lessons"] = static_cast<double>(P().scheduleArray.size());
    state.counters["candidates"] = candidates;
}
BENCHMARK_CAPTURE(BM_MoveModePick, L, "L")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MoveModePick, XL, "XL")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
