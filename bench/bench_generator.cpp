// Generation runs on synthetic faculties (profiles S, M, L, XL and a tight L
// with a quarter fewer rooms and blocks on 30 % of the slots). Each run
// prints one CSV line per week to stderr and a totals line; the counters of
// the benchmark carry the same totals.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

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

namespace {

struct Profile {
    const char* name;
    int programs, years, subgroups, coursesPerYear, tutors, rooms;
    bool tight;
};

const Profile kProfiles[] = {
    {"S", 2, 3, 2, 6, 30, 16, false},
    {"M", 6, 3, 3, 7, 120, 60, false},
    {"L", 14, 4, 3, 8, 420, 160, false},
    {"XL", 24, 4, 4, 8, 800, 256, false},
    {"L-tight", 14, 4, 3, 8, 420, 120, true},
};

// A faculty: each programme year has a root group with subgroups of one
// division; each course has a lecture for the year and a tutorial per
// subgroup, some over the whole year, some in the first term only.
void buildFaculty(const Profile& pf, uint32_t seed)
{
    ReplaceProject(nullptr);
    SetMiscDefaults();
    Project& pr = P();
    std::mt19937 rng(seed);
    int lecture = addProperty(&pr.executionTypeList, "Lecture", "", "");
    int tutorial = addProperty(&pr.executionTypeList, "Tutorial", "", "");
    int lab = addProperty(&pr.roomPropertyList, "Lab", "", "");
    for (int r = 0; r < pf.rooms; ++r) {
        Room* room = addRoom(pr.roomArray);
        room->name = "R" + std::to_string(r);
        room->num_of_seats = r % 5 == 0 ? 120 : (r % 3 == 0 ? 60 : 30);
        if (r % 7 == 0) AddToIntList(&room->room_properties, lab);
    }
    for (int t = 0; t < pf.tutors; ++t) {
        Tutor* tu = addTutor(pr.tutorArray);
        tu->name = "T";
        tu->surname = std::to_string(t);
    }
    int tutorCursor = 0;
    auto nextTutor = [&]() { return pr.tutorArray[static_cast<size_t>(tutorCursor++ % pf.tutors)].id; };
    for (int p = 0; p < pf.programs; ++p) {
        Program* prog = addProgram(pr.programArray);
        prog->name = "P" + std::to_string(p);
        prog->years = pf.years;
        int progId = prog->id;
        for (int y = 1; y <= pf.years; ++y) {
            Branch* br = addBranch(pr.branchArray);
            br->program_id = progId;
            br->year = y;
            br->name = prog->name + "-" + std::to_string(y);
            int brId = br->id;
            Group* root = AddGroup(&pr.groupMap);
            root->name = br->name;
            root->branch_id = brId;
            root->size = 20 * pf.subgroups;
            int rootId = root->id;
            std::vector<int> subs;
            for (int s = 0; s < pf.subgroups; ++s) {
                Group* g = AddGroup(&pr.groupMap);
                g->name = br->name + char('a' + s);
                g->branch_id = brId;
                g->parent_id = rootId;
                g->group_class = 1;
                g->size = 20;
                subs.push_back(g->id);
            }
            for (int c = 0; c < pf.coursesPerYear; ++c) {
                Course* course = addCourse();
                course->name = br->name + "/C" + std::to_string(c);
                AddToIntList(&course->branches, brId);
                int to = (c % 3 == 0) ? 15 : 52;
                Turn* lt = addTurn(addCoursePart(course, lecture));
                AddToIntList(&lt->tutors, nextTutor());
                insertDurationForPeriod(&lt->durations, 1, to, c % 4 == 0 ? "2+1" : "2");
                TurnPart* ltp = addTurnPart(lt);
                AddToIntList(&ltp->groups, rootId);
                CoursePart* tutCp = addCoursePart(course, tutorial);
                if (c % 5 == 0) AddToIntList(&tutCp->prerequisites, lab);
                for (int s : subs) {
                    Turn* tt = addTurn(tutCp);
                    AddToIntList(&tt->tutors, nextTutor());
                    insertDurationForPeriod(&tt->durations, 1, to, "1");
                    TurnPart* ttp = addTurnPart(tt);
                    AddToIntList(&ttp->groups, s);
                }
            }
        }
    }
    if (pf.tight) {
        std::uniform_int_distribution<int> day(0, 4), slot(2, 12);
        int blocks = pf.rooms * 30 / 100;
        for (int b = 0; b < blocks; ++b) {
            auto res = std::make_unique<Reservation>();
            res->id = b + 1;
            res->type = 1;
            res->fromWeek = 1;
            res->toWeek = 52;
            res->fromDay = res->toDay = day(rng);
            res->start = slot(rng);
            res->duration = 4;
            AddToIntList(&res->rooms, pr.roomArray[static_cast<size_t>(b)].id);
            InsertElement(&pr.reservationMap, std::move(res));
        }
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
        for (int y = 1; y <= pf.years; ++y) AddToIntList(&years, y);
        auto last = std::chrono::steady_clock::now();
        double longestGap = 0;
        services().processEvents = [&]() {
            auto now = std::chrono::steady_clock::now();
            longestGap = std::max(longestGap, std::chrono::duration<double>(now - last).count());
            last = now;
        };
        double firstWeek = 0, worstLater = 0;
        int totalUnplaced = 0;
        GenRunOptions opt;
        opt.seed = 99;
        opt.showMessage = false;
        opt.prioritiesPath = "/nonexistent";
        opt.weekDone = [&](int week, const GenEngine& e, double seconds) {
            int unplaced = e.GetNumberOfUnsolved();
            totalUnplaced += unplaced;
            if (firstWeek == 0) firstWeek = seconds;
            else worstLater = std::max(worstLater, seconds);
            std::fprintf(stderr, "%s,%d,%d,%d,%d,%d,%.3f\n", pf.name, week, e.getNumOfOptSrcs(), unplaced,
                         e.GetGroupsPauses(), e.GetProfsPauses(0), seconds);
        };
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        last = t0;
        GenRunResult r = StartGenerating(&years, &programs, 0, opt);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        services().processEvents = nullptr;
        std::fprintf(stderr, "%s,total,wall=%.2f,first=%.2f,worstLater=%.2f,rssMiB=%.1f,lessons=%d,unplaced=%d,gapMs=%.1f,status=%d\n",
                     pf.name, wall, firstWeek, worstLater, peakRssKiB() / 1024.0, r.resultLessons, totalUnplaced,
                     longestGap * 1000, r.status);
        state.counters["wall_s"] = wall;
        state.counters["first_week_s"] = firstWeek;
        state.counters["worst_later_week_s"] = worstLater;
        state.counters["rss_MiB"] = peakRssKiB() / 1024.0;
        state.counters["lessons"] = r.resultLessons;
        state.counters["unplaced"] = totalUnplaced;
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
        for (int y = 1; y <= pf.years; ++y) AddToIntList(&years, y);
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
BENCHMARK(BM_AbortLatency)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
