// Duration texts and hour accounting. Ranges of any width must cost the same.
#include <benchmark/benchmark.h>

#include <string>

#include "model/course.h"
#include "model/durations.h"
#include "model/hours.h"
#include "model/project.h"
#include "model/schedule.h"

namespace {

const char* kStored = "1-5:2,6-15:2+1,17-20:1.5,22-30:2,31-40:3+2,41-52:1@12+1d,14-2h=1,1,1,1:3-12,0,0,0#3";

void BM_ParseStored(benchmark::State& state)
{
    TurnDurations t;
    for (auto _ : state) {
        parseXmlDurationString(&t, kStored, 30);
        benchmark::DoNotOptimize(t.durations.items.data());
    }
}
BENCHMARK(BM_ParseStored);

void BM_PrintStored(benchmark::State& state)
{
    TurnDurations t;
    // Parsed once before the loop, so only the printing is timed.
    parseXmlDurationString(&t, kStored, 30);
    for (auto _ : state) benchmark::DoNotOptimize(prepareXmlDurationString(t, 30));
}
BENCHMARK(BM_PrintStored);

void BM_ParseTypedRange(benchmark::State& state)
{
    // Argument 52 gives "1-52:2" and 2000000000 gives "1-2000000000:2". The large end still fits a
    // 32-bit int but lies far beyond the last week, 52, so a parser that walked week by week would
    // show up at once in the time.
    const std::string text = "1-" + std::to_string(state.range(0)) + ":2";
    DurationList list;
    for (auto _ : state) benchmark::DoNotOptimize(parseExtendedDurationString(&list, text, 1, 52));
}
BENCHMARK(BM_ParseTypedRange)->Arg(52)->Arg(2000000000);

// Allocation counters of a project with many lessons.
void BM_RefreshAllocation(benchmark::State& state)
{
    ReplaceProject(nullptr);
    const int courses = 400;
    for (int c = 0; c < courses; ++c) {
        Course* course = addCourse();
        Turn* turn = addTurn(addCoursePart(course, 1));
        parseExtendedDurationString(&turn->durations, "2", 1, 52);
        for (int k = 0; k < 4; ++k) {
            TurnPart* tp = addTurnPart(turn);
            // Integer division: 16384 / (400 * 4) is 10, so each turn part gets 10 lessons and the
            // project 16,000, not 16,384.
            for (int l = 0; l < state.range(0) / (courses * 4); ++l) {
                Schedule* s = getNewSchedule(P().scheduleArray);
                // A null result ends the lessons of this turn part only; the outer loops go on.
                if (!s) break;
                s->course_id = course->id;
                s->turn_part_id = tp->id;
                // The remainder keeps the start within weeks 1 to 40 and the end at week 50 or
                // earlier, whatever the argument. With 10 lessons per part the spans run from 1-11
                // to 10-20.
                s->fromWeek = 1 + l % 40;
                s->toWeek = s->fromWeek + 10;
            }
        }
    }
    for (auto _ : state) RefreshProcessAllocationInfo();
    ReplaceProject(nullptr);
}
BENCHMARK(BM_RefreshAllocation)->Arg(16384);

}  // namespace

BENCHMARK_MAIN();
