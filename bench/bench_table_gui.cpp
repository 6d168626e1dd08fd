// Filling a big table control the way the conflict and allocation lists do:
// rows appended in one step, a text per cell, a background per row.
// Run with QT_QPA_PLATFORM=offscreen when there is no display.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/ui/ui.h"

using namespace vt::ui;

namespace {

constexpr int kColumns = 12;

// Loads the panel once and shares it between the benchmarks. A failed load leaves a value of 0 or
// less, so the next call tries again and the callers must check the result. The callbacks are
// stubs, registered before the panel is loaded.
int tablePanel()
{
    static int panel = 0;
    if (panel > 0) return panel;
    registerCallback("LtCallback", [](int, int, int, void*, int, int) { return 0; });
    registerCallback("LtPanelCallback", [](int, int, int, void*, int, int) { return 0; });
    registerMenuCallback("LtMenuCallback", [](int, int, void*, int) {});
    panel = loadPanel(0, "layer_test.ui");
    if (panel <= 0) return panel;
    // Adds only the columns still lacking: a table loaded with 4 would get 8 more.
    insertColumns(panel, "TABLE", -1, kColumns - columnCount(panel, "TABLE"));
    displayPanel(panel);
    return panel;
}

void fill(int panel, int rows, bool suspended)
{
    if (suspended) suspendTableUpdates(panel, "TABLE", true);
    // Rows of the pass before go first; otherwise the table would grow with each pass and the loop
    // would write into old rows.
    deleteRows(panel, "TABLE", 1, -1);
    insertRows(panel, "TABLE", -1, rows);
    // CP1250 texts, as the model holds them.
    std::string text = "Matematika \x9A \xE8 ";
    for (int r = 1; r <= rows; ++r) {
        // The number makes each text unique, as the column stays below 100: row 3, column 7 ends
        // in 307.
        for (int c = 1; c <= kColumns; ++c) setCellText(panel, "TABLE", r, c, text + std::to_string(r * 100 + c));
        if (r % 3 == 0) setRangeBackColor(panel, "TABLE", r, 1, r, kColumns, 0xFFE0E0);
    }
    // The panel is shared, so a suspension must be lifted here or it would carry over into the
    // next fill. Drawing follows and is part of the measured time.
    if (suspended) suspendTableUpdates(panel, "TABLE", false);
    processDrawEvents();
}

void BM_FillTable(benchmark::State& state)
{
    int panel = tablePanel();
    if (panel <= 0) {
        state.SkipWithError("panel not loaded");
        return;
    }
    int rows = static_cast<int>(state.range(0));
    bool suspended = state.range(1) != 0;
    // The two runs with 4000 rows differ only in the suspension, so comparing them shows its
    // effect.
    for (auto _ : state) fill(panel, rows, suspended);
    state.SetItemsProcessed(state.iterations() * rows * kColumns);
}
BENCHMARK(BM_FillTable)->Args({500, 1})->Args({4000, 1})->Args({4000, 0})->Unit(benchmark::kMillisecond);

void BM_ReadCells(benchmark::State& state)
{
    int panel = tablePanel();
    if (panel <= 0) {
        state.SkipWithError("panel not loaded");
        return;
    }
    // Filled once before timing. The row count here must match the loop bound and the item count
    // below.
    fill(panel, 2000, true);
    size_t total = 0;
    for (auto _ : state)
        for (int r = 1; r <= 2000; ++r) total += cellText(panel, "TABLE", r, 3).size();
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_ReadCells)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Falls back to offscreen only when neither a platform nor a display is set, so a choice made
    // by the user stands. It has to precede ensureApplication, because Qt reads the variable when
    // the application is created.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ensureApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
