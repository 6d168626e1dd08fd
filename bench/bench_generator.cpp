// Generation runs on synthetic faculties: the stock profiles S, M, L, XL (whose
// leaf groups ask for more hours than the generator's window holds), a
// tight L (a quarter fewer rooms, blocks on 30 % of the room slots), the
// planted forms of S to XL (a complete clash-free timetable of their demand
// is known to exist), and the wide faculty (576 lectures whose turn parts
// list up to 144 of 1,789 groups). Each run prints one CSV line per week to
// stderr and a totals line: the lessons to place (lesson-weeks of the
// generated courses), placed, unplaced, the times, the longest time between
// two event pumps and the conflict rows after the run (the conflicts screen
// with its first switches): all, clashes the run left (a lesson not locked
// in them), clashes between two locked lessons (kept as they are) and rows
// of hours left unplaced. The counters carry the same totals.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "common/conflictcount.h"
#include "engine/generator.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "project/projectfile.h"
#include "project/projectgen.h"

namespace {

struct Profile {
    const char* name;
    const char* base;  // profile of the synthetic project generator
    bool tight;        // a quarter fewer rooms, blocks on 30 % of the room slots
};

const Profile kProfiles[] = {
    {"S", "S", false},
    {"M", "M", false},
    {"L", "L", false},
    {"XL", "XL", false},
    {"L-tight", "L", true},
    {"S-planted", "S-planted", false},
    {"M-planted", "M-planted", false},
    {"L-planted", "L-planted", false},
    {"XL-planted", "XL-planted", false},
    {"wide", "WIDE", false},
};

void buildFaculty(const Profile& pf, uint32_t seed)
{
    GenProfile g;
    GenProfileByName(pf.base, &g);
    ProjectFileHeader header;
    ReplaceProject(GenerateProject(g, seed, &header));
    SetMiscDefaults();
    header.misc.applyTo(settings());
    SetGroupChildrenFlags(&P().groupMap);
    if (!pf.tight) return;
    Project& pr = P();
    size_t keep = pr.roomArray.size() * 3 / 4;
    while (pr.roomArray.size() > keep) deleteRoomByIndex(pr.roomArray, static_cast<int>(pr.roomArray.size()) - 1);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> slot(2, 10);
    int id = 900000;
    for (const Room& r : pr.roomArray)
        for (int day = 0; day < 5; ++day) {
            auto res = std::make_unique<Reservation>();
            res->id = ++id;
            res->type = 1;
            res->fromWeek = 1;
            res->toWeek = 52;
            res->fromDay = res->toDay = day;
            res->start = slot(rng);
            res->duration = 4;  // 4 of the 14 slots of the day
            AddToIntList(&res->rooms, r.id);
            InsertElement(&pr.reservationMap, std::move(res));
        }
}

long peakRssKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void runProfile(benchmark::State& state, const Profile& pf)
{
    for (auto _ : state) {
        state.PauseTiming();
        buildFaculty(pf, 1234);
        IntList programs, years;
        for (const Program& p : P().programArray) AddToIntList(&programs, p.id);
        for (int y = 1; y <= 9; ++y) AddToIntList(&years, y);
        auto last = std::chrono::steady_clock::now();
        double longestGap = 0;
        services().processEvents = [&]() {
            auto now = std::chrono::steady_clock::now();
            longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
            last = now;
        };
        double firstWeek = 0, worstLater = 0;
        int worstLaterWeek = 0;
        long toPlace = 0, unplaced = 0;
        GenRunOptions opt;
        opt.seed = 99;
        opt.showMessage = false;
        opt.prioritiesPath = "/nonexistent";
        opt.weekDone = [&](int week, GenEngine& e, double seconds) {
            int free = 0, open = 0;
            for (const OptSrc& s : e.src) {
                if (s.state == 1 || s.groups.empty() || s.tutors.empty()) continue;
                ++free;
                if (s.state == 0) ++open;
            }
            toPlace += free;
            unplaced += open;
            if (firstWeek == 0) {
                firstWeek = seconds;
            } else if (seconds > worstLater) {
                worstLater = seconds;
                worstLaterWeek = week;
            }
            std::fprintf(stderr, "%s,%d,%d,%d,%d,%d,%.3f\n", pf.name, week, free, open, e.GetGroupsPauses(),
                         e.GetProfsPauses(0), seconds);
        };
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        last = t0;
        GenRunResult r = StartGenerating(&years, &programs, 0, opt);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        services().processEvents = nullptr;
        const ConflictCounts rows = countConflicts();
        const double placedShare = toPlace > 0 ? 100.0 * static_cast<double>(toPlace - unplaced) / static_cast<double>(toPlace) : 0;
        std::fprintf(stderr,
                     "%s,total,wall=%.2f,first=%.2f,worstLater=%.2f(week %d),rssMiB=%.1f,lessons=%d,toPlace=%ld,placed=%ld,"
                     "unplaced=%ld,placedPct=%.1f,conflictRows=%d,clashes=%d,keptClashes=%d,hoursRows=%d,gapMs=%.1f,status=%d\n",
                     pf.name, wall, firstWeek, worstLater, worstLaterWeek, peakRssKiB() / 1024.0, r.resultLessons, toPlace,
                     toPlace - unplaced, unplaced, placedShare, rows.rows, rows.clashes, rows.keptClashes, rows.hours,
                     longestGap * 1000, r.status);
        state.counters["wall_s"] = wall;
        state.counters["first_week_s"] = firstWeek;
        state.counters["worst_later_week_s"] = worstLater;
        state.counters["rss_MiB"] = peakRssKiB() / 1024.0;
        state.counters["to_place"] = static_cast<double>(toPlace);
        state.counters["placed"] = static_cast<double>(toPlace - unplaced);
        state.counters["unplaced"] = static_cast<double>(unplaced);
        state.counters["placed_pct"] = placedShare;
        state.counters["conflict_rows"] = rows.rows;
        state.counters["clash_rows"] = rows.clashes;
        state.counters["kept_clash_rows"] = rows.keptClashes;
        state.counters["hours_rows"] = rows.hours;
        state.counters["longest_pump_gap_ms"] = longestGap * 1000;
        state.ResumeTiming();
    }
}

// Time from the abort request to the end of the run (requested 2 s in).
void BM_AbortLatency(benchmark::State& state)
{
    const Profile& pf = kProfiles[2];
    for (auto _ : state) {
        state.PauseTiming();
        buildFaculty(pf, 1234);
        IntList programs, years;
        for (const Program& p : P().programArray) AddToIntList(&programs, p.id);
        for (int y = 1; y <= 9; ++y) AddToIntList(&years, y);
        auto t0 = std::chrono::steady_clock::now();
        std::chrono::steady_clock::time_point asked{};
        services().processEvents = [&]() {
            if (asked == std::chrono::steady_clock::time_point{} &&
                std::chrono::steady_clock::now() - t0 > std::chrono::seconds(2)) {
                asked = std::chrono::steady_clock::now();
                RequestAbort(true);
            }
        };
        GenRunOptions opt;
        opt.seed = 99;
        opt.showMessage = false;
        opt.prioritiesPath = "/nonexistent";
        state.ResumeTiming();
        GenRunResult r = StartGenerating(&years, &programs, 0, opt);
        auto end = std::chrono::steady_clock::now();
        state.PauseTiming();
        services().processEvents = nullptr;
        RequestAbort(false);
        double latency = asked == std::chrono::steady_clock::time_point{} ? -1 : std::chrono::duration<double>(end - asked).count();
        std::fprintf(stderr, "abort,latency_s=%.3f,status=%d\n", latency, r.status);
        state.counters["abort_latency_s"] = latency;
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK_CAPTURE(runProfile, S, kProfiles[0])->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(runProfile, M, kProfiles[1])->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(runProfile, L, kProfiles[2])->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(runProfile, XL, kProfiles[3])->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(runProfile, L_tight, kProfiles[4])->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(runProfile, S_planted, kProfiles[5])->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(runProfile, M_planted, kProfiles[6])->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(runProfile, L_planted, kProfiles[7])->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(runProfile, XL_planted, kProfiles[8])->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(runProfile, wide, kProfiles[9])->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_AbortLatency)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
