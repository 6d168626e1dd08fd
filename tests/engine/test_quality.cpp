// A whole run on the generated small project: no double bookings, locked
// lessons unchanged, allowed days and hours, hours within the plan, and the
// same project file for the same seed.
#include <gtest/gtest.h>

#include <map>

#include "engine/generator.h"
#include "model/blocked_years.h"
#include "model/durations.h"
#include "model/model.h"
#include "model/services.h"
#include "project/projectfile.h"
#include "project/projectgen.h"
#include "support/testsupport.h"

namespace {

// Generates a timetable for a small made-up project and checks the result against the rules a
// finished week has to keep. The project is loaded from a fixed seed, its locked lessons are
// copied, and the generator runs over every program. Double bookings, locked lessons, days, hours
// and planned amounts are then checked on the shared project behind P(). At the end the project is
// loaded again and generated with the same options, and the two saved files must match apart from
// their timestamp.
void loadS()
{
    GenProfile g;
    ASSERT_TRUE(GenProfileByName("S", &g));
    ProjectFileHeader header;
    ReplaceProject(GenerateProject(g, 42, &header));
}

// Returns the first double booking as text, or an empty string when there is none. Every week gets
// fresh maps keyed by id, day and slot, so lessons at the same hour clash only if their week
// ranges share a week.
std::string weekConflicts()
{
    const auto& a = P().scheduleArray;
    for (int w = 1; w <= 52; ++w) {
        std::map<std::tuple<int, int, int>, int> room, tutor, group;  // (id, day, slot) -> lesson index
        for (size_t i = 0; i < a.size(); ++i) {
            const Schedule& l = a[i];
            if (l.fromWeek > w || w > l.toWeek) continue;
            TurnPart* tp = getTurnPartByCourseAndId(l.course_id, l.turn_part_id);
            for (int s = l.start; s < l.start + l.duration; ++s) {
                // emplace does not insert when the key exists, so a false second value means
                // another lesson already has the room in this slot.
                if (!room.emplace(std::tuple{l.room_id, l.day, s}, static_cast<int>(i)).second)
                    return "room " + std::to_string(l.room_id) + " week " + std::to_string(w);
                // Without a turn part there are no tutors or groups to look up, and only the room
                // is checked.
                if (!tp) continue;
                for (int t : tp->turn->tutors)
                    if (!tutor.emplace(std::tuple{t, l.day, s}, static_cast<int>(i)).second)
                        return "tutor " + std::to_string(t) + " week " + std::to_string(w);
                for (int g : tp->groups) {
                    // the group and every group above it
                    for (const Group* x = GetGroupById(g); x; x = x->parent_id ? GetGroupById(x->parent_id) : nullptr) {
                        auto key = std::tuple{x->id, l.day, s};
                        auto it = group.find(key);
                        // One lesson can reach the same parent through several of its groups.
                        // Comparing the lesson index keeps it from clashing with itself.
                        if (it != group.end() && it->second != static_cast<int>(i)) {
                            // subgroups of one division may meet together under their parent
                            const Schedule& o = a[static_cast<size_t>(it->second)];
                            // The result can be used without a null check: only lessons whose turn
                            // part was found ever enter the group map.
                            TurnPart* otp = getTurnPartByCourseAndId(o.course_id, o.turn_part_id);
                            // It is a clash when either lesson is held for group x itself. If both
                            // only reached x as a parent, they are subgroups meeting side by side.
                            bool direct = IntListContains(&otp->groups, x->id) || x->id == g;
                            if (direct)
                                return "group " + std::to_string(x->id) + " week " + std::to_string(w) + " lessons " +
                                       std::to_string(o.id) + (o.flags & 1 ? "L" : "") + "/" + std::to_string(l.id) +
                                       (l.flags & 1 ? "L" : "") + " tp " + std::to_string(o.turn_part_id) + "/" +
                                       std::to_string(l.turn_part_id);
                        }
                        // An existing entry stays in place, and that is enough. A lesson of x
                        // itself that comes first owns the key, and one that comes later is caught
                        // by x->id == g.
                        group.emplace(key, static_cast<int>(i));
                    }
                }
            }
        }
    }
    return "";
}

}  // namespace

TEST(GenerationQuality, SmallGeneratedProject)
{
    vt::test::ScopedDataFolder data;
    SetMiscDefaults();
    settings().generatorIterations = 1;
    settings().iterationsProf = 4;
    settings().iterationsGrp = 4;
    blockedYears().data.clear();
    // The abort request is cleared so that one left set earlier cannot stop this run.
    RequestAbort(false);
    loadS();
    // The lessons are copied by value, since the run changes the schedule array. They are found
    // again by id afterwards.
    std::vector<Schedule> lockedBefore;
    for (const Schedule& l : P().scheduleArray)
        if (l.flags & SCHEDULE_FLAG_LOCKED) lockedBefore.push_back(l);
    IntList programs, years;
    for (const Program& p : P().programArray) AddToIntList(&programs, p.id);
    for (int y = 1; y <= 9; ++y) AddToIntList(&years, y);
    GenRunOptions opt;
    opt.seed = 3;
    opt.checkMode = false;  // the small hand-made projects run in check mode
    opt.showMessage = false;
    opt.prioritiesPath = data.file("none.txt");
    GenRunResult r = StartGenerating(&years, &programs, 0, opt);
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_GT(r.resultLessons, 0);
    std::string conflicts = weekConflicts();
    EXPECT_EQ(conflicts, "");
    for (const Schedule& l : lockedBefore) {
        const Schedule* now = GetScheduleById(l.id);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->day, l.day);
        EXPECT_EQ(now->start, l.start);
        EXPECT_EQ(now->room_id, l.room_id);
        EXPECT_EQ(now->week_flags, l.week_flags);
        EXPECT_EQ(now->misc_flags, l.misc_flags);
    }
    const Settings& s = settings();
    for (const Schedule& l : P().scheduleArray) {
        if (l.flags & SCHEDULE_FLAG_LOCKED) continue;
        if (!(s.settingsFlags & GENERATE_SATURDAYS)) {
            EXPECT_NE(l.day, 5);
        }
        if (!(s.settingsFlags & GENERATE_SUNDAYS)) {
            EXPECT_NE(l.day, 6);
        }
        // A lesson may end up to 2 slots after the later of the two closing hours.
        EXPECT_LE(l.start + l.duration, std::max(s.secondaryTo, s.secondShiftTo) + 2);
    }
    // turn-part hours within the plan, week by week
    for (Course* c : P().courseMap)
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns)
                for (TurnPart* tp : t->turnParts)
                    for (int w = 1; w <= 52; ++w) {
                        int slots = 0;
                        bool locked = false;
                        for (const Schedule& l : P().scheduleArray)
                            if (l.turn_part_id == tp->id && l.fromWeek <= w && w <= l.toWeek) {
                                slots += l.duration;
                                locked |= (l.flags & SCHEDULE_FLAG_LOCKED) != 0;
                            }
                        // Weeks with a locked lesson are skipped, because such lessons stay
                        // whatever the plan says. Otherwise planned hours are doubled into slots,
                        // so 1.5 hours allow 3.
                        if (!locked && !t->no_pauses) {
                            EXPECT_LE(slots, static_cast<int>(2 * parseDurationStringForWeek(&t->durations, w)))
                                << "turn part " << tp->id << " week " << w;
                        }
                    }
    // the same seed gives the same project file
    ProjectFileHeader header = ProjectFileHeader::current();
    // The first result has to be saved before loadS, which replaces the project. The same header
    // serves both files, so it adds no difference.
    std::string first = ProjectToXmlBytes(P(), header);
    loadS();
    ASSERT_EQ(StartGenerating(&years, &programs, 0, opt).status, 0);
    auto noStamp = [](std::string x) {
        size_t a = x.find("timestamp=\"");
        // The text searched for is 11 characters long, so the search for the closing quote starts
        // at the first character of the value. For timestamp="5" the quote is at 12 and 13
        // characters are erased.
        if (a != std::string::npos) x.erase(a, x.find('"', a + 11) - a + 1);
        return x;
    };
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole project files.
    EXPECT_TRUE(noStamp(ProjectToXmlBytes(P(), header)) == noStamp(first));
}
