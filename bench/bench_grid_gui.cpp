// One redraw of the main window (RefreshWorkspace: layout, both week grids,
// selectors, slider) for the busiest room, tutor and group of the generated
// L profile, in the busiest week of each; and the model-only part (the grid
// image) for comparison. Run with QT_QPA_PLATFORM=offscreen without a display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>

#include "model/course.h"
#include "model/group.h"
#include "model/program.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "platform/ui/ui.h"
#include "project/projectgen.h"
#include "workspace/grid.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// Ids and weeks that the benchmarks pass to show(). The defaults, id -1 and week 1, match what
// busiest() returns when no lesson counts.
struct Busiest {
    int room = -1, tutor = -1, group = -1;
    int roomWeek = 1, tutorWeek = 1, groupWeek = 1;
};

// The key function maps a lesson to the ids it counts for. Both week bounds are inclusive, so a
// lesson in weeks 1 to 15 with two tutors adds one to 30 (tutor, week) pairs. An empty list leaves
// the lesson out.
template <class Key>
std::pair<int, int> busiest(Key key)
{
    std::map<std::pair<int, int>, int> count;  // (entity, week) -> lessons
    for (const Schedule& l : P().scheduleArray)
        for (int e : key(l))
            for (int w = l.fromWeek; w <= l.toWeek; ++w) ++count[{e, w}];
    std::pair<int, int> best{-1, 1};
    // Starting at -1 lets the first pair win, and the strict comparison keeps it on a tie. The map
    // is ordered, so equal counts go to the lowest id and then to its earliest week.
    int most = -1;
    for (const auto& [k, n] : count)
        if (n > most) most = n, best = k;
    return best;
}

// Runs its body once per process; the benchmarks share the panel, the project and the result. The
// generated project must be in place before the lists are refreshed and the lessons counted.
const Busiest& setUp()
{
    static Busiest b;
    static bool done = false;
    if (done) return b;
    done = true;
    ui::ensureApplication();
    InstallShellServices();
    InstallGridScreens();
    RegisterShellCallbacks();
    GenProfile profile;
    GenProfileByName("L", &profile);
    ProjectFileHeader header;
    ReplaceProject(GenerateProject(profile, 1, &header));
    mainPanel = ui::loadPanel(0, "workspace.ui");
    if (mainPanel <= 0) std::abort();
    mainMenuBar = ui::panelMenuBar(mainPanel);
    ui::setPanelSize(mainPanel, 1000, 702);
    ui::displayPanel(mainPanel);
    RefreshRoomList();
    RefreshTutorList();

    auto room = busiest([](const Schedule& l) { return std::vector<int>{l.room_id}; });
    auto tutor = busiest([](const Schedule& l) {
        // A lesson whose turn part or turn is not found yields no tutors and so counts for none.
        const TurnPart* tp = getTurnPartByCourseAndId(l.course_id, l.turn_part_id);
        return tp && tp->turn ? tp->turn->tutors.data : std::vector<int>{};
    });
    auto group = busiest([](const Schedule& l) {
        const TurnPart* tp = getTurnPartByCourseAndId(l.course_id, l.turn_part_id);
        return tp ? tp->groups.data : std::vector<int>{};
    });
    // Filled by position: three ids, then the three weeks. All are int, so reordering the fields
    // of Busiest would mix them up without a compile error.
    b = {room.first, tutor.first, group.first, room.second, tutor.second, group.second};
    return b;
}

// Selects the entity and the week for the view first and redraws last, so the final redraw uses
// the complete selection.
void show(int view, int id, int week)
{
    ChangeView(view);
    if (view == VIEW_ROOM) ui::setInt(mainPanel, "ROOM", id);
    if (view == VIEW_TUTOR) ui::setInt(mainPanel, "TUTOR", id);
    if (view == VIEW_GROUPS) {
        // The group's own branch in the cascade, then the group.
        const Group* g = GetGroupById(id);
        const Branch* br = g ? getBranchById(g->branch_id) : nullptr;
        // If the group or its branch is not found, the cascade gets program 0, year 1 and branch
        // 0.
        ForceGroup(br ? br->program_id : 0, br ? br->year : 1, br ? br->id : 0, id);
    }
    SetSelectedWeek(week);
    RefreshWorkspace();
}

void BM_RefreshWorkspace(benchmark::State& state)
{
    const Busiest& b = setUp();
    const int view = static_cast<int>(state.range(0));
    const int id = view == VIEW_ROOM ? b.room : view == VIEW_TUTOR ? b.tutor : b.group;
    const int week = view == VIEW_ROOM ? b.roomWeek : view == VIEW_TUTOR ? b.tutorWeek : b.groupWeek;
    // This first redraw stays outside the timed loop, which then repeats the redraw with an
    // unchanged selection.
    show(view, id, week);
    if (LastGridImage().shown.empty()) {
        state.SkipWithError("nothing shown");
        return;
    }
    for (auto _ : state) RefreshWorkspace();
    state.counters["lessons"] = static_cast<double>(LastGridImage().shown.size());
}
BENCHMARK(BM_RefreshWorkspace)->Arg(VIEW_ROOM)->Arg(VIEW_TUTOR)->Arg(VIEW_GROUPS)->Unit(benchmark::kMillisecond);

void BM_FillGridImage(benchmark::State& state)
{
    const Busiest& b = setUp();
    const int view = static_cast<int>(state.range(0));
    const int id = view == VIEW_ROOM ? b.room : view == VIEW_TUTOR ? b.tutor : b.group;
    const int week = view == VIEW_ROOM ? b.roomWeek : view == VIEW_TUTOR ? b.tutorWeek : b.groupWeek;
    show(view, id, week);
    // Taken after show(), so the request describes the view just selected. The image is reused, so
    // only the first pass fills an empty one.
    GridRequest req = CurrentGridRequest();
    GridImage img;
    for (auto _ : state) FillGridImage(&img, req);
    state.counters["lessons"] = static_cast<double>(img.shown.size());
}
BENCHMARK(BM_FillGridImage)->Arg(VIEW_ROOM)->Arg(VIEW_TUTOR)->Arg(VIEW_GROUPS)->Unit(benchmark::kMillisecond);

void BM_WriteGridImage(benchmark::State& state)
{
    const Busiest& b = setUp();
    const int view = static_cast<int>(state.range(0));
    const int id = view == VIEW_ROOM ? b.room : view == VIEW_TUTOR ? b.tutor : b.group;
    const int week = view == VIEW_ROOM ? b.roomWeek : view == VIEW_TUTOR ? b.tutorWeek : b.groupWeek;
    show(view, id, week);
    // A copy of the image that show() produced, so each pass writes the same content and building
    // it is not timed.
    const GridImage img = LastGridImage();
    for (auto _ : state) {
        WriteGridImage(mainPanel, img);
        // Pending drawing is handled inside the loop, so its cost counts towards the write.
        ui::processDrawEvents();
    }
}
BENCHMARK(BM_WriteGridImage)->Arg(VIEW_ROOM)->Arg(VIEW_GROUPS)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
