// Occupancy grid, highlighting, week stepping and the cell details.
#include <gtest/gtest.h>

#include "engine/occupancy.h"
#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/hours.h"
#include "model/reservations.h"
#include "model/services.h"
#include "model/weektable.h"
#include "modelfixture.h"
#include "support/testsupport.h"

namespace {

using enginetest::ModelTest;

// Checks the occupancy grid, which gathers into day and slot cells what a chosen room, tutors and
// groups are doing in a range of weeks. The fixture builds a small model and sets short marker
// texts, then each test adds lessons or reservations and reads the cells, the week stepping or the
// details of one cell. Marker texts, services, blocked years and the project's changed flag are
// shared global state, so the order of setup and reset matters. The helper here formats the first
// or last day of a week, as the details text shows them.
std::string weekDate(int week, bool monday)
{
    int md = 0, mm = 0, sd = 0, sm = 0;
    findWeek(week, &md, &mm, &sd, &sm);
    return monday ? getFormattedDateString("%d.%m", md, mm, -1) : getFormattedDateString("%d.%m", sd, sm, -1);
}

class OccupancyTest : public ModelTest {
protected:
    // Marker lengths decide the expected cell texts. The longest room marker has 2 characters and
    // the longest tutor marker 3, so with one blank after each, tutors start at 0 + 2 + 1 = 3 and
    // groups at 3 + 3 + 1 = 7. Changing a text here shifts the strings compared below.
    OccupancyTest()
    {
        EOC_ROOM_ALLOCATED = "RA";
        EOC_ROOM_BLOCKED = "RB";
        EOC_TUTOR_ALLOCATED = "TA";
        EOC_TUTOR_BLOCKED = "TBX";
        EOC_GROUP_ALLOCATED = "GA";
        EOC_GROUP_BLOCKED = "GB";
        // The conversions must keep this order and these types: after the leading text come
        // course, tutor, first date and week, last date and week, groups, room, then start and end
        // time.
        EOC_DETAIL_DESCRIPTION = "%s[%s|%s|%s %d|%s %d|%s|%s|%s-%s]";
        EOC_DETAILS_SEPARATOR = ";";
        EOC_DETAILS = "Details";
        EOC_NO_DETAILS = "none";
        MESSAGE_TITLE = "Message";
        MAIN_INSUFFICIENT_RIGHTS = "no rights";
        r1 = b.room("R1");
        r2 = b.room("R2");
        t1 = b.tutor("Ana", "Novak");
        t2 = b.tutor("Bor", "Kos");
        gRoot = b.group("1", br);
        gA = b.group("1a", br, gRoot, 1);
        gB = b.group("1b", br, gRoot, 1);
        NeedToBeSaved(0);
    }
    // The popup test stores callbacks that capture its local variables by reference. Replacing the
    // global services drops them before another test could call them after those variables are
    // gone.
    ~OccupancyTest() override
    {
        services() = Services{};
        NeedToBeSaved(0);
    }
    // Both end weeks belong to the range. The root group is chosen, so lessons of 1a and 1b match
    // as well.
    OccupancyQuery query(int from = 1, int to = 52)
    {
        OccupancyQuery q;
        q.roomId = r1;
        q.tutors = {t1};
        q.groups = {gRoot};
        q.fromWeek = from;
        q.toWeek = to;
        return q;
    }
    // Narrows a reservation to one day and to slots start to start + count - 1; its weeks stay as
    // the builder set them. The id must exist, because the pointer is used unchecked.
    Reservation* block(int id, int type, int day, int start, int count)
    {
        Reservation* r = GetReservationById(&P().reservationMap, id);
        r->type = type;
        r->fromDay = r->toDay = day;
        r->start = start;
        r->duration = count;
        return r;
    }
    int r1 = 0, r2 = 0, t1 = 0, t2 = 0, gRoot = 0, gA = 0, gB = 0;
};

TEST_F(OccupancyTest, MarkersStandAtTheirPositionsSideBySide)
{
    EXPECT_EQ(OccupancyTutorPosition(), 3);
    EXPECT_EQ(OccupancyGroupPosition(), 7);
    Unit u = unit("A", {t1}, {gA});
    lesson(u, r1, 1, 4, 2, 3, 6);
    OccupancyGrid g = ComputeOccupancy(query());
    EXPECT_EQ(g.at(1, 4).text, "RA TA  GA  ");
    EXPECT_EQ(g.at(1, 5).text, "RA TA  GA  ");
    EXPECT_EQ(g.at(1, 6).text, "");
    EXPECT_EQ(g.at(1, 3).text, "");
    std::string t;
    WriteOccupancyMarker(t, 9, "LONG");
    EXPECT_EQ(t, "         LONG");
    // Writing into a longer text replaces only the characters it covers: "ab" takes positions 0
    // and 1, and LONG stays at 9.
    WriteOccupancyMarker(t, 0, "ab");
    EXPECT_EQ(t, "ab       LONG");
}

TEST_F(OccupancyTest, WhatMarksTheGrid)
{
    Unit mine = unit("Mine", {t2}, {gB});         // another room, another tutor, a sibling group
    Unit sub = unit("Sub", {t2}, {gA});           // a subgroup of the chosen group
    Unit taught = unit("Taught", {t2, t1}, {});   // the chosen tutor second
    lesson(mine, r2, 0, 0, 2);
    lesson(sub, r2, 0, 4, 2);
    lesson(taught, r2, 0, 8, 2);
    lesson(mine, r1, 0, 12, 2, 10, 12);           // outside the range
    OccupancyQuery q = query(1, 9);
    q.groups = {gA};
    OccupancyGrid g = ComputeOccupancy(q);
    EXPECT_EQ(g.at(0, 0).text, "") << "sibling of the same division";
    EXPECT_EQ(g.at(0, 4).text, "       GA  ");
    EXPECT_EQ(g.at(0, 8).text, "   TA      ");
    // This lesson is in the chosen room, so only the weeks keep the cell empty: it starts in week
    // 10 and the range ends with 9.
    EXPECT_EQ(g.at(0, 12).text, "");
    q.groups = {gRoot};
    g = ComputeOccupancy(q);
    EXPECT_EQ(g.at(0, 0).text, "       GA  ") << "a subgroup of the chosen root";
    EXPECT_EQ(g.at(0, 4).text, "       GA  ");
}

// A room reservation sets the background from its type, while tutor and group reservations write
// markers. Slots 0 to 2 are coloured; slot 3 lies just past them, and slot 5 is reserved only in
// weeks 20-30, outside 1-5, so both keep the plain value.
TEST_F(OccupancyTest, ReservationsColourTheRoomAndMarkTutorsAndGroupsExceptType5)
{
    block(b.reservation({r1}, {}, {}, 1, 5), 2, 2, 0, 3);
    block(b.reservation({r1}, {}, {}, 20, 30), 3, 2, 5, 1);  // other weeks
    block(b.reservation({}, {t1}, {}, 1, 5), 4, 3, 0, 2);
    block(b.reservation({}, {}, {gRoot}, 1, 5), 1, 3, 1, 2);
    block(b.reservation({}, {t1}, {gRoot}, 1, 5), 5, 4, 0, 2);
    OccupancyGrid g = ComputeOccupancy(query(1, 5));
    EXPECT_EQ(g.at(2, 0).back, mapColorInv(2));
    EXPECT_EQ(g.at(2, 2).back, mapColorInv(2));
    EXPECT_EQ(g.at(2, 3).back, 0x1000000u);
    EXPECT_EQ(g.at(2, 5).back, 0x1000000u);
    EXPECT_EQ(g.at(2, 0).text, "") << "a room reservation has no marker";
    EXPECT_EQ(g.at(3, 0).text, "   TBX     ");
    // The tutor is blocked in slots 0-1 and the group in slots 1-2, so slot 1 alone carries both
    // markers.
    EXPECT_EQ(g.at(3, 1).text, "   TBX GB  ");
    EXPECT_EQ(g.at(3, 2).text, "       GB  ");
    EXPECT_EQ(g.at(4, 0).text, "") << "type 5";
}

// Both lessons share room, tutor and group, so the course is the only thing that can give them
// different backgrounds.
TEST_F(OccupancyTest, CourseLessonsGetTheVacantBackground)
{
    Unit u = unit("A", {t2}, {gB}), v = unit("B", {t2}, {gB});
    lesson(u, r2, 1, 2, 2);
    lesson(v, r2, 1, 6, 2);
    OccupancyQuery q = query();
    q.courseId = u.course;
    OccupancyGrid g = ComputeOccupancy(q);
    EXPECT_EQ(g.at(1, 2).back, settings().colors.VacantColor);
    EXPECT_EQ(g.at(1, 3).back, settings().colors.VacantColor);
    EXPECT_EQ(g.at(1, 6).back, 0x1000000u);
}

TEST_F(OccupancyTest, Highlighting)
{
    Unit u = unit("A", {t1}, {gB});
    lesson(u, r1, 0, 0, 2);
    lesson(unit("B", {t2}, {gB}), r1, 0, 4, 1);
    OccupancyGrid g = ComputeOccupancy(query());
    EXPECT_TRUE(g.at(0, 0).highlighted) << "tutor allocation is highlighted at first";
    EXPECT_FALSE(g.at(0, 4).highlighted);
    HighlightOccupancy(g, OccupancyLegendMarker(1));
    EXPECT_TRUE(g.at(0, 0).highlighted);
    EXPECT_TRUE(g.at(0, 4).highlighted);
    // No cell holds this marker, so the call must also remove the highlights left by the one
    // before.
    HighlightOccupancy(g, OccupancyLegendMarker(6));
    for (auto& day : g.cells)
        for (auto& c : day) EXPECT_FALSE(c.highlighted);
    EXPECT_EQ(OccupancyLegendMarker(4), "TBX");
    EXPECT_EQ(OccupancyLegendMarker(7), "");
}

TEST_F(OccupancyTest, WeekStepping)
{
    struct Case {
        void (*step)(int*, int*);
        int from, to, wantFrom, wantTo;
    };
    // Stepping collapses the range to one week: forward from 10-14 gives 14 + 1 = 15, back gives
    // 10 - 1 = 9, held within 1 and 52. Editing one end moves the other only when they cross, so
    // 8-5 becomes 8-8 or 5-5 depending on which end was changed.
    const Case cases[] = {
        {OccupancyWeekForward, 10, 14, 15, 15}, {OccupancyWeekForward, 50, 52, 52, 52},
        {OccupancyWeekBack, 10, 14, 9, 9},      {OccupancyWeekBack, 1, 3, 1, 1},
        {OccupancyFromWeekChanged, 8, 5, 8, 8}, {OccupancyFromWeekChanged, 3, 5, 3, 5},
        {OccupancyToWeekChanged, 8, 5, 5, 5},   {OccupancyToWeekChanged, 3, 5, 3, 5},
    };
    for (const Case& c : cases) {
        int f = c.from, t = c.to;
        c.step(&f, &t);
        EXPECT_EQ(f, c.wantFrom) << c.from << "-" << c.to;
        EXPECT_EQ(t, c.wantTo) << c.from << "-" << c.to;
    }
}

// One match is enough for a lesson to be listed: the first is in another room but has the chosen
// tutor, the second is in the chosen room. Both cover slot 3, as slots 2-3 and 3-4. Only the start
// of the text is compared, because the second lesson's entry follows it.
TEST_F(OccupancyTest, DetailsListTheMatchingLessons)
{
    Unit u = unit("Algebra", {t1}, {gA}), v = unit("Other", {t2}, {gB}), w = unit("Far", {t2}, {b.group("2", br)});
    int l1 = lesson(u, r2, 0, 2, 2, 3, 4);
    int l2 = lesson(v, r1, 0, 3, 2, 1, 2);
    lesson(w, r2, 0, 2, 2);  // not in the room, not the tutors, not the groups
    OccupancyQuery q = query();
    OccupancyDetails d = ComputeOccupancyDetails(q, 0, 3);
    EXPECT_EQ(d.lessonIds, (std::vector<int>{l1, l2}));
    std::string first = "[Algebra|Novak|" + weekDate(3, true) + " 3|" + weekDate(4, false) + " 4|1a|R2|" +
                        GetStartTime(2) + "-" + GetEndTime(3) + "];";
    EXPECT_EQ(d.text.substr(0, first.size()), first);
    EXPECT_EQ(ComputeOccupancyDetails(query(5, 9), 0, 3).lessonIds, std::vector<int>{});
}

TEST_F(OccupancyTest, DetailsPopupDeletesAnEditableLessonAndMarksTheProject)
{
    Unit u = unit("A", {t1}, {gA});
    int l = lesson(u, r1, 0, 2, 2, 1, 4);
    RefreshProcessAllocationInfo();
    TurnPart* tp = getTurnPartById(u.turnPart);
    // The placed amount must be above zero here, or finding it at zero after the deletion would
    // prove nothing.
    ASSERT_GT(tp->allocated, 0);
    std::vector<std::string> shown;
    int redraws = 0;
    services().refreshWorkspace = [&] { ++redraws; };
    services().messagePopup = [&](const std::string& title, const std::string& text) { shown.push_back(title + ":" + text); };
    OccupancyPopups popups;
    popups.message = [&](const std::string& title, const std::string& text) { shown.push_back(title + ":" + text); };
    // Captured by reference, so changing it later changes what the popup returns: 1 closes it, 2
    // asks for deletion.
    int answer = 1;
    popups.messageWithDelete = [&](const std::string& title, const std::string&) {
        shown.push_back(title + ":delete?");
        return answer;
    };
    EXPECT_FALSE(showDetails(query(), 0, 2, popups));
    EXPECT_NE(GetScheduleById(l), nullptr) << "closed";
    // Blocked year: refused with a message.
    getBranchById(br)->year = 3;
    blockedYears() = IntList{3};
    answer = 2;
    EXPECT_FALSE(showDetails(query(), 0, 2, popups));
    EXPECT_NE(GetScheduleById(l), nullptr);
    EXPECT_EQ(shown.back(), "Message:no rights");
    EXPECT_FALSE(IsProjectChanged());
    // Without emptying the list the next call would be refused again, since the lesson's branch is
    // in year 3.
    blockedYears() = IntList{};
    vt::test::LogCapture log;
    EXPECT_TRUE(showDetails(query(), 0, 2, popups));
    EXPECT_EQ(GetScheduleById(l), nullptr);
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_EQ(tp->allocated, 0);
    // Closing and the refusal must not redraw; only the deletion does.
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(log.contains("When removing schedule from details screen popup"));
    shown.clear();
    EXPECT_FALSE(showDetails(query(), 0, 2, popups));
    EXPECT_EQ(shown, std::vector<std::string>{"Details:none"});
    lesson(u, r1, 0, 2, 2, 1, 4);
    lesson(u, r1, 0, 2, 2, 5, 6);
    shown.clear();
    // With two lessons in the cell the plain message lists them and no deletion is offered, so
    // exactly one popup is recorded.
    EXPECT_FALSE(showDetails(query(), 0, 2, popups));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].substr(0, 9), "Details:[");
}

}  // namespace
