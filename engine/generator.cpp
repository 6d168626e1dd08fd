// The generation run.
#include "engine/generator.h"

#include <algorithm>
#include <chrono>

#include "model/course.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/sys.h"

int generateOnlyCourseId = -1;

static uint64_t lessonKey(const Schedule& l)
{
    uint64_t h = 1469598103934665603ull;
    for (long long v : {static_cast<long long>(l.course_id), static_cast<long long>(l.turn_part_id),
                        static_cast<long long>(l.room_id), static_cast<long long>(l.day), static_cast<long long>(l.start),
                        static_cast<long long>(l.duration), static_cast<long long>(l.flags)}) {
        h ^= static_cast<uint64_t>(v);
        h *= 1099511628211ull;
    }
    return h;
}

void ResultStore::keep(const Schedule& lesson)
{
    lessons.push_back(lesson);
    ++keptCount;
    maxId_ = std::max(maxId_, lesson.id);
}

int ResultStore::appendSchedule(const Schedule& l, int capacity)
{
    auto& bucket = index_[lessonKey(l)];
    for (int i : bucket) {
        Schedule& o = lessons[static_cast<size_t>(i)];
        if (!schedulesEqual(o, l)) continue;
        if (o.toWeek >= l.fromWeek - 1 && l.toWeek + 1 >= o.fromWeek) {
            o.fromWeek = std::min(o.fromWeek, l.fromWeek);
            o.toWeek = std::max(o.toWeek, l.toWeek);
            return 0;
        }
    }
    if (static_cast<int>(lessons.size()) >= capacity) return -1;
    Schedule copy = l;
    copy.marks = 0;
    copy.id = ++maxId_;
    lessons.push_back(copy);
    bucket.push_back(static_cast<int>(lessons.size()) - 1);
    return 0;
}

void storeBestSolution(const GenEngine& engine, const GenData& data, int week, ResultStore& result, bool* overflow,
                       int capacity)
{
    for (const OptSrc& s : engine.src) {
        if (s.state != 2 || s.room < 0) continue;  // fixed records stand for kept lessons
        Schedule l;
        ClearSchedule(&l);
        l.course_id = s.courseId;
        l.turn_part_id = s.turnPartId;
        l.room_id = data.rooms[static_cast<size_t>(s.room)].id;
        l.day = s.day;
        l.start = s.start;
        l.duration = s.duration;
        l.fromWeek = l.toWeek = week;
        l.flags = s.locked ? SCHEDULE_FLAG_LOCKED : 0;
        if (result.appendSchedule(l, capacity) != 0) {
            *overflow = true;
            return;
        }
    }
}

// Shortens the generated lessons of turn parts that passed their turn's set
// total of hours; the excess is counted from the result lessons.
static void trimToTurnTotals(ResultStore& result)
{
    std::unordered_map<int, std::vector<int>> byTurnPart;
    for (size_t i = 0; i < result.lessons.size(); ++i) byTurnPart[result.lessons[i].turn_part_id].push_back(static_cast<int>(i));
    for (Course* c : P().courseMap)
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns) {
                if (t->dynamicNum <= 0) continue;
                for (TurnPart* tp : t->turnParts) {
                    auto it = byTurnPart.find(tp->id);
                    if (it == byTurnPart.end()) continue;
                    int total = 0;
                    for (int i : it->second) {
                        const Schedule& l = result.lessons[static_cast<size_t>(i)];
                        if (l.course_id == c->id) total += l.duration * (l.toWeek - l.fromWeek + 1);
                    }
                    int excess = total - 2 * t->dynamicNum;
                    while (excess > 0) {
                        int last = -1;
                        for (int i : it->second)
                            if (i >= result.keptCount && result.lessons[static_cast<size_t>(i)].course_id == c->id &&
                                result.lessons[static_cast<size_t>(i)].duration > 0)
                                last = i;
                        if (last < 0) break;
                        Schedule& l = result.lessons[static_cast<size_t>(last)];
                        if (l.toWeek > l.fromWeek) {
                            Schedule tail = l;
                            l.toWeek -= 1;
                            tail.fromWeek = tail.toWeek;
                            int maxId = 0;
                            for (const Schedule& o : result.lessons) maxId = std::max(maxId, o.id);
                            tail.id = maxId + 1;
                            result.lessons.push_back(tail);
                            it->second.push_back(static_cast<int>(result.lessons.size()) - 1);
                            continue;
                        }
                        int cut = std::min(excess, l.duration);
                        l.duration -= cut;
                        excess -= cut;
                    }
                }
            }
    // drop lessons shortened to nothing
    ScheduleArray kept;
    kept.reserve(result.lessons.size());
    for (const Schedule& l : result.lessons)
        if (l.duration > 0) kept.push_back(l);
    result.lessons.swap(kept);
}

static std::string finishedText()
{
    // The text's own length less 9 (its " (%d, %d)" tail), not the formatted one's.
    std::string text = fmtMsg(OPT_OPTIMIZATION_FINISHED, 0, 0);
    size_t keep = OPT_OPTIMIZATION_FINISHED.size() > 9 ? OPT_OPTIMIZATION_FINISHED.size() - 9 : text.size();
    if (text.size() > keep) text.resize(keep);
    return text;
}

GenRunResult StartGenerating(const IntList* years, const IntList* programs, int deviation, const GenRunOptions& opt)
{
    GenRunResult res;
    if (!programs || programs->count() == 0 || (years && years->count() == 0)) {
        res.status = -1;
        res.title = MESSAGE_TITLE;
        res.message = "No programme is chosen: nothing was generated.";
        return res;
    }
    BusyScope busy;
    RequestAbort(false);
    Project& pr = P();
    GenSourceBuilder builder(programs, years, deviation);
    auto lastPump = std::chrono::steady_clock::now();
    builder.pump = [&lastPump] {
        auto now = std::chrono::steady_clock::now();
        if (now - lastPump < std::chrono::milliseconds(kPumpEveryMs)) return;
        lastPump = now;
        if (services().processEvents) services().processEvents();
    };
    builder.prepareGenData();
    uint32_t seed = opt.seed ? opt.seed
                             : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    GenEngine engine(builder.data, seed);
    engine.checkMode = opt.checkMode;
    engine.generateOnlyCourseId = generateOnlyCourseId;
    engine.progress.setSink(opt.progress);
    engine.priorities = ReadGenPriorities(opt.prioritiesPath.empty() ? vt::sys::dataPath(GEN_PRIORITIES_FILE) : opt.prioritiesPath);
    std::fill(engine.placedSlots.begin(), engine.placedSlots.end(), 0);

    ResultStore result;
    result.lessons.reserve(pr.scheduleArray.size() + 1024);
    for (size_t i = 0; i < pr.scheduleArray.size(); ++i) {
        if ((i & 255) == 0) builder.pump();
        if (builder.isKeptLesson(pr.scheduleArray[i])) result.keep(pr.scheduleArray[i]);
    }
    int resultCount = -1;
    bool overflow = false, aborted = false;
    for (int week = 1; week <= 52 && !aborted; ++week) {
        if (AbortRequested()) {
            aborted = true;
            break;
        }
        auto t0 = std::chrono::steady_clock::now();
        int count = 0;
        std::vector<int> blocks;
        std::vector<OptSrc> sources =
            builder.prepareOptimatizationSourceData(&count, week, engine.placeholders, &engine.placedSlots, &blocks);
        if (sources.empty()) continue;
        engine.pumpEvents();
        engine.turnPartCount = builder.countTurnParts(week);
        engine.setWeek(week, std::move(sources), blocks);
        engine.pumpEvents();
        int r = engine.Optimize(resultCount, week);
        if (r == 0 && AbortRequested()) {
            aborted = true;
            break;
        }
        if (week == 1 || resultCount == -1) resultCount = 0;
        ++res.weeks;
        res.unsolved += engine.GetNumberOfUnsolved();
        storeBestSolution(engine, builder.data, week, result, &overflow, opt.capacity);
        if (overflow) break;
        if (opt.progress) opt.progress->percent(week * 100 / 52);
        engine.pumpEvents();
        if (opt.weekDone) opt.weekDone(week, engine, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    res.checkMismatches = engine.checkMismatches;
    generateOnlyCourseId = -1;
    if (aborted || AbortRequested()) {
        res.status = 1;
        res.message = "aborted";
        return res;
    }
    if (overflow) {
        res.status = -1;
        res.title = ERROR_TITLE;
        res.message = "The generated timetable has more lessons than the lesson store can hold; nothing was changed.";
        qmzLog(LOG_MAJOR, "Generation stopped: more than %d lessons", opt.capacity);
        return res;
    }
    // Stop is withdrawn before the lessons are replaced; the run is complete.
    if (opt.progress) {
        opt.progress->replacing();
        opt.progress->percent(100);
    }
    builder.pump();
    trimToTurnTotals(result);
    builder.pump();
    if (static_cast<int>(result.lessons.size()) > opt.capacity) {
        res.status = -1;
        res.title = ERROR_TITLE;
        res.message = "The generated timetable has more lessons than the lesson store can hold; nothing was changed.";
        return res;
    }
    // apply
    builder.pump();
    for (const Schedule& l : pr.scheduleArray)
        if (!builder.isKeptLesson(l)) {
            logScheduleDeletion(l, GEN_DELETE_REASON);
            ++res.removedLessons;
        }
    pr.scheduleArray.clear();
    for (const Schedule& l : result.lessons) pr.scheduleArray.push_back(l);
    for (const PlaceholderEntry& e : engine.placeholders) {
        Turn* t = getTurnById(e.turnId);
        if (t && e.position >= 0 && e.position < t->tutors.count()) t->tutors[e.position] = e.tutorId;
    }
    res.resultLessons = static_cast<int>(pr.scheduleArray.size());
    RefreshProcessAllocationInfo();
    NeedToBeSaved(1);
    res.title = MESSAGE_TITLE;
    res.message = finishedText();
    return res;
}
