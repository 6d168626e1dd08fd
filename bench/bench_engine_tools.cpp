// The engine's tools: the hours-not-placed fill and a month's substitutions
// search on profile L, and the exam planner on 10,000 students, 1,500 exams,
// 30 halls and 60 periods (placement alone, and with its files written).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>

#include "common/profiles.h"
#include "engine/exams.h"
#include "engine/notallocated.h"
#include "engine/substitutions.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/hours.h"
#include "model/model.h"
#include "model/project.h"
#include "model/settings.h"

namespace {

void BM_NotAllocatedFill(benchmark::State& state, const char* profile)
{
    useGeneratedProfile(profile);
    size_t rows = 0;
    for (auto _ : state) {
        // Inside the loop on purpose: the time covers recounting the allocation as well as
        // building the rows from it.
        RefreshProcessAllocationInfo();
        rows = NotAllocatedRows(false).size();
    }
    state.counters["lessons"] = static_cast<double>(P().scheduleArray.size());
    state.counters["rows"] = static_cast<double>(rows);
    // Every turn part listed, as with a project before its first generation.
    std::vector<Schedule> kept;
    // Swapping empties the lesson store without copying it. The swap back at the end is needed
    // because the project stays current after this function returns. The allocation is recounted
    // in between, since the earlier counts were made with the lessons present.
    kept.swap(P().scheduleArray);
    RefreshProcessAllocationInfo();
    state.counters["rows_without_lessons"] = static_cast<double>(NotAllocatedRows(false).size());
    P().scheduleArray.swap(kept);
}
BENCHMARK_CAPTURE(BM_NotAllocatedFill, L, "L")->Unit(benchmark::kMillisecond);

// The tutor with the most lessons, absent for the 30 days from the Monday of
// week 5; the candidates of the first lesson, every tutor asked.
void BM_SubstitutionsMonth(benchmark::State& state, const char* profile)
{
    useGeneratedProfile(profile);
    std::unordered_map<int, int> count;
    // Each lesson counts once for every tutor of its turn, and lessons whose turn part is not
    // found are passed over.
    for (const Schedule& s : P().scheduleArray)
        if (const TurnPart* tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id))
            for (int t : tp->turn->tutors) ++count[t];
    // Starting at -1 lets the first tutor seen win. On a tie the first in the map's iteration
    // order stays, and with no lessons at all the id remains 0.
    int absent = 0, most = -1;
    for (auto [t, n] : count)
        if (n > most) most = n, absent = t;
    SubsQuery q;
    q.absentTutor = absent;
    findWeek(5, &q.fromDay, &q.fromMonth, nullptr, nullptr);
    // findWeek gives only day and month here, so the year is worked out. A school year runs over
    // two calendar years: with a start in October 2030, a date in November stays in 2030, while
    // one in February is before the start month and falls in 2031.
    q.fromYear = schoolYearData().startYear + (q.fromMonth < schoolYearData().startMonth ? 1 : 0);
    q.toDay = q.fromDay, q.toMonth = q.fromMonth, q.toYear = q.fromYear;
    // 29 steps from the first day make 30 days, as both ends count.
    for (int i = 0; i < 29; ++i) incDateCal(&q.toDay, &q.toMonth, &q.toYear);
    q.singleDay = false;
    q.fromSlot = 0;
    q.toSlot = MAX_TIME_SLOTS - 1;
    size_t entries = 0, offered = 0;
    for (auto _ : state) {
        const SubsList list = FillSubsTables(q);
        entries = list.entries.size();
        // The test for an empty list guards front(), which must not be called on an empty vector.
        // The candidate search is part of the timed work.
        offered = list.entries.empty() ? 0 : SubsCandidates(list.entries.front(), absent, true, "").size();
    }
    state.counters["lessons"] = static_cast<double>(P().scheduleArray.size());
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["offered"] = static_cast<double>(offered);
}
BENCHMARK_CAPTURE(BM_SubstitutionsMonth, L, "L")->Unit(benchmark::kMillisecond);

// 1,500 course exams (every tenth major, every fifth without supervisor),
// 10,000 students of 6 exams each, 30 halls of 20 x 20 seats, 12 dates of 5 periods.
ExamPlan examProject()
{
    ReplaceProject(nullptr);
    SetMiscDefaults();
    // The fixed seed makes the enrolments the same on each run, so placed counts can be compared
    // between builds.
    std::mt19937 rng(29);
    Project& p = P();
    std::vector<int> tutors;
    for (int i = 0; i < 300; ++i) {
        Tutor* t = addTutor(p.tutorArray);
        t->name = "T" + std::to_string(i);
        t->surname = "Tutor" + std::to_string(i);
        t->email = "t" + std::to_string(i) + "@x.test";
        tutors.push_back(t->id);
    }
    for (int i = 0; i < 30; ++i) {
        Room* r = addRoom(p.roomArray);
        r->name = "Hall " + std::to_string(i);
        r->final_exam = 1;
        r->seats_columns = 20;
        r->seats_rows = 20;
    }
    std::vector<int> courses;
    for (int i = 0; i < 1500; ++i) {
        Course* c = addCourse();
        c->name = "Course " + std::to_string(i);
        // Each major course here is also one without a supervisor, because a multiple of 10 is a
        // multiple of 5.
        c->flags = COURSE_FLAG_NEED_FINAL_EXAM | (i % 10 == 0 ? COURSE_FLAG_IS_MAJOR : 0);
        // The index wraps round the 300 tutors, so course 301 gets tutor 1 again. As 300 is a
        // multiple of 5, tutors at positions 0, 5, 10 and so on supervise nothing; the other 240
        // get 5 exams each, 1,200 in all.
        c->exam_supervisor = i % 5 == 0 ? -1 : tutors[static_cast<size_t>(i) % tutors.size()];
        courses.push_back(c->id);
    }
    std::uniform_int_distribution<size_t> pick(0, courses.size() - 1);
    for (int i = 0; i < 10000; ++i) {
        Student* s = addStudent(p.studentArray);
        s->name = "S" + std::to_string(i);
        s->surname = "Student" + std::to_string(i);
        s->enrol_num = std::to_string(100000 + i);
        for (int k = 0; k < 6; ++k) {
            // The six draws are independent, so the same course can be drawn twice for one
            // student.
            AddToIntList(&s->courses, courses[pick(rng)]);
            AddToIntList(&s->courseTypes, -1);
        }
    }
    ExamPlan plan;
    for (int d = 0; d < 12; ++d) {
        // Dates run from "1.6." to "12.6." and the periods of each from "8:00" to "16:00" in steps
        // of two hours, which gives the 60 periods.
        ExamDate date{std::to_string(d + 1) + ".6.", {}};
        for (int k = 0; k < 5; ++k) date.periods.push_back(std::to_string(8 + 2 * k) + ":00");
        plan.dates.push_back(date);
    }
    return plan;
}

void BM_ExamPlanner(benchmark::State& state)
{
    const ExamPlan plan = examProject();
    const bool files = state.range(0) != 0;
    const std::string folder = std::filesystem::temp_directory_path().string() + "/vt-bench-exams/";
    int placed = 0, written = 0;
    for (auto _ : state) {
        // A new planner for each iteration, so no run starts from the placements of the one
        // before.
        ExamPlanner planner(plan);
        planner.generate();
        placed = 0;
        for (const ExamEntry& e : planner.exams()) placed += e.status == EXAM_PLACED;
        if (files) {
            // The folder is emptied first so that files of an earlier run cannot remain among the
            // new ones. This happens inside the timed loop, so the run with files includes the
            // clearing.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            written = SaveExamProject(plan, &planner, folder, "bench", false).files;
        }
    }
    if (files) std::filesystem::remove_all(folder);
    // Written as a constant; it has to match the number of courses made in examProject.
    state.counters["exams"] = 1500;
    state.counters["placed"] = placed;
    state.counters["files"] = written;
}
// Argument 0 times the placement alone and 1 adds the files; the files counter stays 0 in the
// first case.
BENCHMARK(BM_ExamPlanner)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
