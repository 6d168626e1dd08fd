// PDF timetables of every tutor of the generated profile L, one file each as
// "save all as PDF" writes them (goal: all of them within 30 s), by date and
// by day of the week over the whole year; and one file holding them all.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "common/profiles.h"
#include "exchange/pdfreport.h"
#include "exchange/sendtimetable.h"
#include "model/project.h"
#include "model/settings.h"

namespace {

std::string folder()
{
    static std::string dir = [] {
        char t[] = "/tmp/vt-bench-pdf-XXXXXX";
        const char* d = mkdtemp(t);
        return std::string(d ? d : "/tmp") + "/";
    }();
    return dir;
}

// state.range(0): SEND_FORMAT (1 by day of the week, 2 by date).
void BM_PdfEveryTutorOwnFile(benchmark::State& state)
{
    useGeneratedProfile("L");
    settings().sendFormat = int(state.range(0));
    int failures = 0;
    for (auto _ : state) {
        const PdfSaveAllReport r = SavePdfAll(SEND_VIEW_TUTOR, folder() + "tutors.pdf", 1, 52);
        failures += !r.ok();
        benchmark::DoNotOptimize(r.written);
    }
    state.counters["tutors"] = double(P().tutorArray.size());
    state.counters["lessons"] = double(P().scheduleArray.size());
    state.counters["failures"] = failures;
    state.SetLabel(state.range(0) == 1 ? "by day of week" : "by date");
}
BENCHMARK(BM_PdfEveryTutorOwnFile)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1);

void BM_PdfEveryTutorOneFile(benchmark::State& state)
{
    useGeneratedProfile("L");
    std::vector<int> ids;
    for (const Tutor& t : P().tutorArray) ids.push_back(t.id);
    int pages = 0;
    for (auto _ : state) {
        const PdfResult r = PreparePdfForFormat(2, PDF_TUTORS, ids, 1, 52, folder() + "all.pdf");
        pages = r.pages;
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PdfEveryTutorOneFile)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
