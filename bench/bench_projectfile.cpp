// Save and load times of the project file on the generated profiles L and XL
// (and S, M for scale). Each profile is generated once, saved to a temporary
// folder, and then saved and loaded repeatedly. Counters: the file size, and
// the peak resident memory of a fresh process that only loads the file,
// beyond its resident memory before the load (and as a multiple of the size).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "model/log.h"
#include "platform/sys.h"
#include "project/projectfile.h"
#include "project/projectgen.h"

namespace {

struct Generated {
    std::unique_ptr<Project> project;
    ProjectFileHeader header;
    std::string path;
    size_t bytes = 0;
};

std::string tempFolder()
{
    static std::string folder = [] {
        std::string t = (std::filesystem::temp_directory_path() / "vt-bench-XXXXXX").string();
        if (!::mkdtemp(t.data())) std::abort();
        return t + "/";
    }();
    return folder;
}

Generated& generated(const std::string& name)
{
    static std::map<std::string, Generated> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Generated g;
    GenProfile profile;
    GenProfileByName(name, &profile);
    g.project = GenerateProject(profile, 1, &g.header);
    g.path = tempFolder() + name + ".xml";
    if (SaveXml(g.path, *g.project, g.header) != 0) std::abort();
    g.bytes = static_cast<size_t>(std::filesystem::file_size(g.path));
    return cache.emplace(name, std::move(g)).first->second;
}

// A "Vm...:" line of /proc/self/status in bytes (VmHWM: peak, VmRSS: now).
long statusBytes(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) kb = std::atol(line + n);
    std::fclose(f);
    return kb * 1024L;
}

void BM_SaveProjectFile(benchmark::State& state, const char* name)
{
    setLogObserver([](LogKind, int, const std::string&) {});
    Generated& g = generated(name);
    const std::string out = tempFolder() + name + "-save.xml";
    for (auto _ : state) {
        if (SaveXml(out, *g.project, g.header) != 0) state.SkipWithError("save failed");
    }
    state.counters["file_bytes"] = static_cast<double>(g.bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(g.bytes));
}

// Peak memory of loading `path` in a fresh process (this program with
// --load-peak), beyond what the process held before the load; -1 on failure.
double loadPeakInChild(const std::string& path)
{
    vt::sys::RunOptions o;
    o.captureOutput = true;
    o.timeout = std::chrono::milliseconds(120000);
    vt::sys::RunResult r = vt::sys::runProgram({"/proc/self/exe", "--load-peak", path}, o);
    if (!r.ok()) return -1;
    return std::atof(r.output.c_str());
}

void BM_LoadProjectFile(benchmark::State& state, const char* name)
{
    setLogObserver([](LogKind, int, const std::string&) {});
    Generated& g = generated(name);
    double peak = loadPeakInChild(g.path);
    for (auto _ : state) {
        auto p = std::make_unique<Project>();
        ProjectFileHeader h;
        if (LoadXml(g.path, *p, h) != 0) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(p->scheduleArray.size());
    }
    state.counters["file_bytes"] = static_cast<double>(g.bytes);
    state.counters["load_peak_bytes"] = peak;
    state.counters["load_peak_per_file_byte"] = peak / static_cast<double>(g.bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(g.bytes));
}

}  // namespace

BENCHMARK_CAPTURE(BM_LoadProjectFile, L, "L")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveProjectFile, L, "L")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadProjectFile, XL, "XL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveProjectFile, XL, "XL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadProjectFile, S, "S")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadProjectFile, M, "M")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--load-peak") {
        setLogObserver([](LogKind, int, const std::string&) {});
        auto p = std::make_unique<Project>();
        ProjectFileHeader h;
        long before = statusBytes("VmRSS:");
        if (LoadXml(argv[2], *p, h) != 0) return 1;
        std::printf("%ld\n", statusBytes("VmHWM:") - before);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
