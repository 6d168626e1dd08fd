// Model store operations on a big faculty (about 1,000 courses, 7,000 turn
// parts, 1,500 groups, 700 tutors, 220 rooms, 10,000 students, 12,000 lessons).
#include <benchmark/benchmark.h>

#include "common/bigfaculty.h"
#include "model/model.h"

namespace {

// Builds the faculty on the first call and keeps only its id lists; the lookups themselves search
// the current project. The benchmarks that replace or clear the project are registered earlier, so
// in a full run the lists belong to the project in place. One registered after the lookups' first
// use of this would leave ids of a project that is gone.
const BigFaculty& faculty()
{
    static BigFaculty f = buildBigFaculty();
    return f;
}

void BM_BuildBigFaculty(benchmark::State& state)
{
    // From the second pass on, the time includes replacing the project of the pass before.
    for (auto _ : state) benchmark::DoNotOptimize(buildBigFaculty().lessons.size());
}
BENCHMARK(BM_BuildBigFaculty)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FullClear(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // A cleared project has nothing left to clear, so each pass needs a new one, built with
        // the clock stopped.
        buildBigFaculty();
        state.ResumeTiming();
        ClearCourses();
        FreeMemory();
    }
}
BENCHMARK(BM_FullClear)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RoomCascade(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        BigFaculty f = buildBigFaculty();
        state.ResumeTiming();
        // The deletion changes the project, hence the rebuild in each pass. Index 3 needs at least
        // four rooms.
        CascadeDeleteRoom(f.rooms[3]);
    }
}
BENCHMARK(BM_RoomCascade)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GroupCascade(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        BigFaculty f = buildBigFaculty();
        state.ResumeTiming();
        // There is one root per branch, so index 7 is the eighth branch. The other nine groups of
        // that branch name this root as their parent.
        CascadeDeleteGroup(f.rootGroups[7]);
    }
}
BENCHMARK(BM_GroupCascade)->Unit(benchmark::kMillisecond)->Iterations(5);

// 10,000 lookups of one kind per iteration.
template <class F>
void lookups(benchmark::State& state, const std::vector<int>& ids, F f)
{
    // The stride of 7919 spreads the lookups over the list instead of walking it in order: with
    // 700 tutors the indices start 0, 219, 438. The largest product, 9999 * 7919, still fits an
    // int. The list must not be empty, because its size is the divisor.
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(f(ids[static_cast<size_t>(i * 7919) % ids.size()]));
}

void BM_LookupRoom(benchmark::State& s) { lookups(s, faculty().rooms, [](int id) { return getRoomById(id); }); }
void BM_LookupTutor(benchmark::State& s) { lookups(s, faculty().tutors, [](int id) { return getTutorById(id); }); }
void BM_LookupGroup(benchmark::State& s) { lookups(s, faculty().groups, [](int id) { return GetGroupById(id); }); }
void BM_LookupBranch(benchmark::State& s) { lookups(s, faculty().branches, [](int id) { return getBranchById(id); }); }
void BM_LookupCourse(benchmark::State& s) { lookups(s, faculty().courses, [](int id) { return getCourseById(id); }); }
void BM_LookupLesson(benchmark::State& s) { lookups(s, faculty().lessons, [](int id) { return GetScheduleById(id); }); }
void BM_LookupReservation(benchmark::State& s)
{
    lookups(s, faculty().reservations, [](int id) { return GetReservationById(&P().reservationMap, id); });
}
void BM_LookupTurnPart(benchmark::State& s)
{
    lookups(s, faculty().turnParts, [](int id) { return getTurnPartById(id); });
}
void BM_LookupTurnPartByCourse(benchmark::State& state)
{
    const BigFaculty& f = faculty();
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i) {
            size_t k = static_cast<size_t>(i * 7919) % f.turnParts.size();
            // Both lists are read at the same index, since lessonCourse[k] is the course that owns
            // turnParts[k].
            benchmark::DoNotOptimize(getTurnPartByCourseAndId(f.lessonCourse[k], f.turnParts[k]));
        }
}
void BM_LookupStudent(benchmark::State& state)
{
    // Called only to have the project built before timing. The loop asks for ids 1 to 10000, and
    // as 7919 and 10000 share no factor, each id comes up exactly once per pass.
    faculty();
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(getStudentById(1 + (i * 7919) % 10000));
}
// The overlap set of every group (the conflict check and the generator cache these).
void BM_ForbiddenSetsOfAllGroups(benchmark::State& state)
{
    // Fetched before the loop, so a first build is not timed. With the default sizes one pass
    // computes 30 * 5 * 10 = 1500 sets.
    const BigFaculty& f = faculty();
    for (auto _ : state)
        for (int id : f.groups) benchmark::DoNotOptimize(GetForbiddenGroupIds(&P().groupMap, id).count());
}
BENCHMARK(BM_ForbiddenSetsOfAllGroups)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LookupRoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupTutor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupGroup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupBranch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupCourse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupLesson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupReservation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupTurnPart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupTurnPartByCourse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupStudent)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
