// Hours not placed: which turn parts are listed, their planned and placed
// hours, their labels and the runs of weeks with missing hours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/notallocated.h"
#include "model/durations.h"
#include "model/hours.h"
#include "modelfixture.h"

namespace {

class NotAllocated : public enginetest::ModelTest {
protected:
    NotAllocated()
    {
        MAIN_STUDENT_1 = "student";
        MAIN_STUDENT_4 = "students";
        tutor = b.tutor("Ana", "Kos");
        room = b.room("R1");
        group = b.group("A", br);
    }
    // A course with one turn of `hours` in weeks from..to.
    Unit weekly(const std::string& name, const std::string& hours, int from, int to)
    {
        Unit u = unit(name, {tutor}, {group});
        insertDurationForPeriod(&getTurnById(u.turn)->durations, from, to, hours);
        return u;
    }
    std::vector<NotAllocatedRow> rows(bool showUndefined = false)
    {
        RefreshProcessAllocationInfo();
        return NotAllocatedRows(showUndefined);
    }
    const NotAllocatedRow* rowOf(const std::vector<NotAllocatedRow>& rs, const Unit& u)
    {
        for (const NotAllocatedRow& r : rs)
            if (r.turnPartId == u.turnPart) return &r;
        return nullptr;
    }
    std::string weeks(const Unit& u) { return composeNotAllocWeeks(getTurnPartById(u.turnPart), PlacedHoursIndex()); }

    int tutor = 0, room = 0, group = 0;
};

TEST_F(NotAllocated, MissingRunsAreTextedWeekByWeek)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> planned;  // week runs: (week, hours) added to weeks 1-52 of 0
        std::vector<std::array<int, 3>> lessons;           // duration (slots), from, to
        const char* expected;
    };
    const std::vector<Case> cases = {
        // 2 h planned in weeks 1-5; weeks 1, 2, 4, 5 placed: week 3 short by 2.
        {"one week", {{1, "2"}, {2, "2"}, {3, "2"}, {4, "2"}, {5, "2"}}, {{4, 1, 2}, {4, 4, 5}}, "3 (2)"},
        // 2.5 h planned, 1 h placed in weeks 10-12.
        {"a run with a fraction", {{10, "2.5"}, {11, "2.5"}, {12, "2.5"}}, {{2, 10, 12}}, "10 - 12 (1.5)"},
        // Planned 2 h in weeks 1 and 2; 3 h placed in week 1: one hour short in week 2.
        {"surplus before", {{1, "2"}, {2, "2"}}, {{6, 1, 1}}, "2 (1)"},
        // A 3-slot lesson counts 2 h: 2 h planned weeks 1-4, met.
        {"odd lesson rounds up", {{1, "2"}, {2, "2"}, {3, "2"}, {4, "2"}}, {{3, 1, 4}}, ""},
        // Two runs, the second reaching week 52.
        {"runs to the end", {{5, "1"}, {51, "2"}, {52, "2"}}, {}, "5 (1), 51 - 52 (2)"},
    };
    for (const Case& c : cases) {
        Unit u = unit(c.name, {tutor}, {group});
        DurationList& d = getTurnById(u.turn)->durations;
        for (const auto& [week, hours] : c.planned) insertDuration(&d, week, hours);
        for (const auto& l : c.lessons) lesson(u, room, 0, 0, l[0], l[1], l[2]);
        EXPECT_EQ(weeks(u), c.expected) << c.name;
    }
}

TEST_F(NotAllocated, ListedWhilePlannedUnitsExceedPlacedOnes)
{
    // 2 h in weeks 1-3 (12 units): fully placed, placed with a week handed to
    // a substitute ('D' counts), and one week short.
    Unit full = weekly("Full", "2", 1, 3);
    lesson(full, room, 0, 0, 4, 1, 3);
    Unit given = weekly("Given", "2", 1, 3);
    lesson(given, room, 1, 0, 4, 1, 3);
    P().scheduleArray.back().week_flags[2] = 'D';
    Unit shortOne = weekly("Short", "2", 1, 3);
    lesson(shortOne, room, 2, 0, 4, 1, 2);

    const auto rs = rows();
    EXPECT_EQ(rowOf(rs, full), nullptr);
    EXPECT_EQ(rowOf(rs, given), nullptr);
    const NotAllocatedRow* r = rowOf(rs, shortOne);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->label, "Short, Lecture, Kos (20 students)");
    EXPECT_EQ(r->plannedHours, 6);
    EXPECT_EQ(r->placedHours, 4);
    EXPECT_EQ(r->weeks, "3 (2)");
    EXPECT_EQ(rs.size(), 1u);
}

TEST_F(NotAllocated, PlannedUnitsCountTheTurnsSetHoursTwice)
{
    // dynamicNum 3: 3 hours (6 units); 4 units placed leave it short by one hour.
    Unit u = weekly("Set", "1", 1, 10);
    getTurnById(u.turn)->dynamicNum = 3;
    lesson(u, room, 0, 0, 2, 1, 2);
    const auto rs = rows();
    const NotAllocatedRow* r = rowOf(rs, u);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->plannedHours, 3);
    EXPECT_EQ(r->placedHours, 2);
}

TEST_F(NotAllocated, UndefinedTurnsOnlyWithTheOption)
{
    Unit noTutor = unit("No tutor", {}, {group});
    insertDurationForPeriod(&getTurnById(noTutor.turn)->durations, 1, 2, "2");
    Unit noHours = unit("No hours", {tutor}, {group});
    getTurnById(noHours.turn)->dynamicNum = 2;  // planned through the set hours, yet no duration list
    Unit noGroups = unit("No groups", {tutor}, {});
    insertDurationForPeriod(&getTurnById(noGroups.turn)->durations, 1, 2, "2");

    auto hidden = rows(false);
    for (const Unit* u : {&noTutor, &noHours, &noGroups}) EXPECT_EQ(rowOf(hidden, *u), nullptr);
    auto shown = rows(true);
    for (const Unit* u : {&noTutor, &noHours, &noGroups}) EXPECT_NE(rowOf(shown, *u), nullptr);
}

TEST_F(NotAllocated, CoursesOfTotalHoursShowNoWeeks)
{
    Unit u = weekly("Modular", "30", 1, 10);
    getCourseById(u.course)->type = 1;
    lesson(u, room, 0, 0, 4, 1, 2);
    const auto rs = rows();
    const NotAllocatedRow* r = rowOf(rs, u);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->weeks, "-");
    EXPECT_EQ(r->plannedHours, 30);
}

TEST_F(NotAllocated, StudentsOfTheTurnPartOrItsGroups)
{
    Unit u = weekly("Custom", "2", 1, 1);
    TurnPart* tp = getTurnPartById(u.turnPart);
    AddToIntList(&tp->groups, b.group("B", br));  // 20 + 20
    EXPECT_EQ(composeNotAllocCourseName(tp), "Custom, Lecture, Kos (40 students)");
    tp->use_cust_stud_num = 1;
    tp->actual_students = 1;
    EXPECT_EQ(composeNotAllocCourseName(tp), "Custom, Lecture, Kos (1 student)");
}

}  // namespace
