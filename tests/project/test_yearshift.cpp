// Beginning the school year later on the shipped sample project.
#include <gtest/gtest.h>

#include <map>

#include "model/model.h"
#include "model/weekshift.h"
#include "project/projectfile.h"
#include "project/schoolyear.h"
#include "support/testsupport.h"

namespace {

std::string sample() { return std::string(VT_TEST_FIXTURES) + "/../../resources/samples/sample_uni_lng1.xml"; }

// The lesson stores only the id of its turn part, so the turn is found through that part; null
// when the id leads nowhere.
const Turn* turnOf(const Schedule& s)
{
    const TurnPart* tp = getTurnPartById(s.turn_part_id);
    return tp ? tp->turn : nullptr;
}

// Beginning two weeks later makes old week 3 the new week 1. A lesson in weeks 5-10 moves to 3-8,
// and one in weeks 1-15 becomes 1-13 because its start cannot go below 1.
TEST(YearShift, LessonsStayInsideTheirTurnsWithTheirFlagsAlignedAndTermsMove)
{
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    auto project = std::make_unique<Project>();
    ProjectFileHeader h = ProjectFileHeader::current();
    LoadReport report;
    ASSERT_EQ(0, LoadXml(sample(), *project, h, LoadSections{}, &report)) << report.error;
    // P() must give the loaded project before the settings are applied and the lessons read.
    ReplaceProject(std::move(project));
    const SchoolYearSettings before = h.schoolYear;
    ApplySchoolYearSettings(before);
    ASSERT_GT(P().scheduleArray.size(), 50u);

    // A flag in a different week of every lesson, so that a shift shows.
    std::map<int, Schedule> old;
    for (Schedule& s : P().scheduleArray) {
        // Lesson 9 starting in week 3 gets its flag in week 3 + 9 % 7 = 5, 'D' for its odd id, and
        // must show it in week 3 after the shift.
        const int w = s.fromWeek + static_cast<int>(s.id % 7);
        if (w >= 1 && w <= 52) s.week_flags[static_cast<size_t>(w)] = s.id % 2 ? 'D' : 'F';
        // Copied after the flag is set, so that the flag is part of what is compared later.
        old[s.id] = s;
        const Turn* t = turnOf(s);
        ASSERT_NE(nullptr, t);
        // The lessons must lie inside their turns beforehand, or the same check after the shift
        // would say nothing about the shift.
        ASSERT_GE(s.fromWeek, t->fromWeek);
        ASSERT_LE(s.toWeek, t->toWeek);
    }

    const WeekChangeResult r = ExtendSchoolYear(2);
    ASSERT_EQ(0, r.status);
    EXPECT_EQ(old.size(), P().scheduleArray.size());  // no lesson lay in weeks 1-2 alone
    for (const Schedule& s : P().scheduleArray) {
        ASSERT_TRUE(old.count(s.id)) << s.id;
        const Schedule& o = old[s.id];
        EXPECT_EQ(std::max(1, o.fromWeek - 2), s.fromWeek);
        EXPECT_EQ(o.toWeek - 2, s.toWeek);
        // New week w takes the flag of old week w + 2. The bound keeps that index inside the
        // array, so the last two weeks, which have no source, are not compared.
        for (size_t w = 1; w + 2 < WEEK_FLAGS_LEN; ++w) ASSERT_EQ(o.week_flags[w + 2], s.week_flags[w]) << s.id << " " << w;
        const Turn* t = turnOf(s);
        EXPECT_GE(s.fromWeek, t->fromWeek) << s.id;
        EXPECT_LE(s.toWeek, t->toWeek) << s.id;
        for (const DurationEntry& e : t->durations.items) {
            // Entries with fromWeek 0 are left out of the range check.
            if (e.fromWeek == 0) continue;
            EXPECT_LE(e.toWeek, t->toWeek);
        }
    }

    const SchoolYearSettings& now = schoolYearSettings();
    EXPECT_EQ(before.termFromWeek[0] - 2 < 1 ? 1 : before.termFromWeek[0] - 2, now.termFromWeek[0]);
    EXPECT_EQ(before.termToWeek[0] - 2, now.termToWeek[0]);
    EXPECT_EQ(before.termFromWeek[1] - 2, now.termFromWeek[1]);
    EXPECT_EQ(before.termToWeek[1] - 2, now.termToWeek[1]);
    EXPECT_EQ(1, now.termFromWeek[2]);  // a term at week 1 stays there
    EXPECT_EQ(1, now.termToWeek[2]);
    // The winter semester and the school year begin 14 days later.
    int d = 0, m = 0;
    ASSERT_EQ(0, addDays(before.winterSemester.startDay, before.winterSemester.startMonth, 14, &d, &m));
    EXPECT_EQ(d, now.winterSemester.startDay);
    EXPECT_EQ(m, now.winterSemester.startMonth);
    EXPECT_EQ(d, schoolYearData().startDay);
    EXPECT_EQ(m, schoolYearData().startMonth);
    // The summer semester keeps its dates: in a year that begins two weeks later the same date
    // simply has a week number two lower.
    EXPECT_EQ(before.summerSemester, now.summerSemester);

    // A refused count changes nothing.
    const size_t count = P().scheduleArray.size();
    EXPECT_EQ(-1, ExtendSchoolYear(0).status);
    EXPECT_EQ(now.winterSemester.startDay, schoolYearSettings().winterSemester.startDay);
    EXPECT_EQ(count, P().scheduleArray.size());
}

}  // namespace
