// All CSV exports of the File menu on the generated profile L, written to a
// temporary folder (goal: all of them together within 2 s).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "exchange/csvcourses.h"
#include "exchange/csvexports.h"
#include "common/profiles.h"
#include "model/project.h"

namespace {

void useProfile(const std::string& name) { useGeneratedProfile(name); }

// The folder is made on the first call and kept for the life of the process, so both benchmarks
// write to the same place. The text ends in a slash, so callers append a bare file name.
std::string folder()
{
    static std::string dir = [] {
        // mkdtemp writes the chosen name over the X's, so the template has to be a writable array.
        // The pointer it returns points into this local array, which is why the result is copied
        // into a string before the lambda ends. If no folder can be made, the exports go straight
        // into /tmp.
        char t[] = "/tmp/vt-bench-csv-XXXXXX";
        const char* d = mkdtemp(t);
        return std::string(d ? d : "/tmp") + "/";
    }();
    return dir;
}

using Export = int (*)(const std::string&);
// A row's position is the benchmark argument of BM_OneCsvExport, and its name serves as both label
// and file name, so names must differ. Lambdas without captures convert to the plain function
// pointer and fix the extra arguments of exports that take more than a path.
const std::pair<const char*, Export> kExports[] = {
    {"courses", [](const std::string& p) { return ExportCoursesToCSV(p); }},
    {"period", [](const std::string& p) { return ExportCoursesFromPeriodToCSV(p, 1, 0, 52, 6); }},
    {"program-year", [](const std::string& p) { return ExportSchedulesToCSV(p, -1, 0); }},
    {"kvr", [](const std::string& p) { return ExportSchedulesToCSVFIS(p); }},
    {"tutors", [](const std::string& p) { return runExportProfs(p, 1, 52); }},
    {"rooms", [](const std::string& p) { return runExportRooms(p, 1, 52); }},
    {"groups", [](const std::string& p) { return runExportGroupsAllWeeks(p); }},
    {"program", [](const std::string& p) { return runExportProgram(p, -1); }},
    {"program-week", [](const std::string& p) { return runExportProgramWeek(p, -1, 5); }},
    {"dates", [](const std::string& p) { return runExportDatePeriod(p, 1, 0, 52, 6); }},
    {"room-dates", [](const std::string& p) { return runExportRoomDatePeriod(p, 1, 0, 52, 6); }},
    {"list-courses", [](const std::string& p) { return runExportListCourses(p); }},
    {"list-rooms", [](const std::string& p) { return runExportListRooms(p); }},
    {"list-tutors", [](const std::string& p) { return runExportListTutors(p); }},
    {"hours", [](const std::string& p) { return runExportTutorHoursPeriod(p, 1, 0, 52, 6); }},
    {"hours-full", [](const std::string& p) { return runExportTutorHoursPeriodFullLine(p, 1, 0, 52, 6); }},
    {"passwords", [](const std::string& p) { return runExportListPasswords(p); }},
    {"exams", [](const std::string& p) { return runExportExamEntry(p); }},
    {"occupancy", [](const std::string& p) { return runExportOccupancyPeriod(p, 1, 0, 52, 6); }},
};

// One export alone, to see where the time goes.
void BM_OneCsvExport(benchmark::State& state, const char* profile)
{
    useProfile(profile);
    const auto& [name, run] = kExports[state.range(0)];
    const std::string path = folder() + name + ".csv";
    int failures = 0;
    // The comparison binds tighter than +=, so a failed run adds exactly 1 whatever code it
    // returned.
    for (auto _ : state) failures += run(path) != 0;
    state.SetLabel(name);
    state.counters["failures"] = failures;
}
// The range is inclusive: 0 to 18 covers the 19 rows of kExports. A row added to the table needs a
// higher upper bound here.
BENCHMARK_CAPTURE(BM_OneCsvExport, L, "L")->DenseRange(0, 18)->Unit(benchmark::kMillisecond);

void BM_AllCsvExports(benchmark::State& state, const char* profile)
{
    useProfile(profile);
    const std::string f = folder();
    int failures = 0;
    for (auto _ : state) {
        for (const auto& [name, run] : kExports) failures += run(f + name + ".csv") != 0;
    }
    state.counters["lessons"] = static_cast<double>(P().scheduleArray.size());
    // Summed over the iterations: with 3 iterations of 19 exports the worst value is 57.
    state.counters["failures"] = failures;
}
BENCHMARK_CAPTURE(BM_AllCsvExports, L, "L")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
