// A refresh of the loaded conflicts screen (the check and its rows written
// into the table) on the generated L and XL profiles, with and without the
// student checks. Run with QT_QPA_PLATFORM=offscreen without a display.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/profiles.h"
#include "engine/conflicts.h"
#include "model/group.h"
#include "model/project.h"
#include "model/settings.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/projectgen.h"
#include "workspace/conflictsscreen.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

void useProfile(const std::string& name)
{
    static bool ready = false;
    if (!ready) {
        ready = true;
        ui::ensureApplication();
        InstallShellServices();
        InstallPanelLoader();
        RegisterShellCallbacks();
        Config().language = 42;  // the panels as built, no language file
        // A popup would wait for a user: stop instead.
        ui::popupService().message = [](const ui::MessageRequest& r) -> ui::MessageAnswer {
            std::fprintf(stderr, "popup: %s: %s\n", r.title.c_str(), r.message.c_str());
            std::abort();
        };
    }
    static std::string current;
    if (current == name) return;
    CloseConflictsScreen();
    useGeneratedProfile(name);
    current = name;
}

void prepare(const char* profile, bool students)
{
    useProfile(profile);
    settings().advancedFlags |= ADV_FIND_STUDENT_CONFLICTS;
    settings().advanced.ShowScreenAtConflictNo = 1 << 30;  // no progress panel
    Config().find_stud_ols = students ? 1 : 0;
    CloseConflictsScreen();
}

// The process's resident memory now (not its peak).
double residentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void counters(benchmark::State& state, int panel)
{
    state.counters["lessons"] = static_cast<double>(P().scheduleArray.size());
    state.counters["rows"] = ui::rowCount(panel, "TABLE");
    state.counters["rss_MiB"] = residentMiB();
}

// A refresh after a change: the check, and the rows that changed written.
void BM_ConflictsScreenRefresh(benchmark::State& state, const char* profile, bool students)
{
    prepare(profile, students);
    if (ShowConflictsScreen(0) != 0) std::abort();
    const int panel = conflictsPanelHandle();
    for (auto _ : state) RefreshConflictsTable();
    counters(state, panel);
    CloseConflictsScreen();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK_CAPTURE(BM_ConflictsScreenRefresh, L, "L", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConflictsScreenRefresh, L_students, "L", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConflictsScreenRefresh, XL, "XL", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConflictsScreenRefresh, XL_students, "XL", true)->Unit(benchmark::kMillisecond);

// Opening the screen: the panel, the check and every row written.
void BM_ConflictsScreenOpen(benchmark::State& state, const char* profile, bool students)
{
    prepare(profile, students);
    int rows = 0;
    for (auto _ : state) {
        if (ShowConflictsScreen(0) != 0) std::abort();
        state.PauseTiming();
        rows = ui::rowCount(conflictsPanelHandle(), "TABLE");
        CloseConflictsScreen();
        // A closed panel is deleted by the event loop, which a benchmark does
        // not run: delete it here, as the program does after each close.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["lessons"] = static_cast<double>(P().scheduleArray.size());
    state.counters["rows"] = rows;
    state.counters["rss_MiB"] = residentMiB();
}
BENCHMARK_CAPTURE(BM_ConflictsScreenOpen, L, "L", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConflictsScreenOpen, XL, "XL", false)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
