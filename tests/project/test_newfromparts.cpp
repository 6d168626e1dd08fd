/*
 * Checks how a new project is made by keeping chosen parts of the current one. NewProjectFromParts
 * works on the global project returned by P(), so a test first fills it through faculty(), then
 * sets the checks, and then looks at what is left. ApplyComponentRules is called in between where
 * dropping one part has effects on the other checks. The main concern is that no kept record still
 * names a dropped one.
 */
#include <gtest/gtest.h>

#include "model/model.h"
#include "model/services.h"
#include "project/newfromparts.h"
#include "project/projectio.h"
#include "support/modelbuilder.h"

using vt::test::buildSmallFaculty;
using vt::test::checkNoDanglingReferences;
using vt::test::SmallFaculty;

namespace {

ComponentChecks keepAll()
{
    ComponentChecks c;
    c.fill(true);
    // Lessons are off by default, which is why the tests find an empty schedule whatever else they
    // keep.
    c[COMPONENT_LESSONS] = false;
    return c;
}

// The faculty with a default programme, holidays and a deletion waiting for
// the database.
SmallFaculty faculty()
{
    SmallFaculty f = buildSmallFaculty();
    // The default programme has id 0 and stands first. It survives when the programmes are
    // dropped, so the count is then 1 and otherwise 2.
    Program def;
    def.id = 0;
    P().programArray.insert(P().programArray.begin(), def);
    AddToIntList(&P().holidayDays, 25);
    AddToIntList(&P().holidayMonths, 12);
    P().deletedReservationIds.push_back(99);
    SetProjectName("/tmp/faculty.xml");
    // This comes last because the lines above change the project. Starting from the saved state
    // shows that it is the pruning which marks the project as changed.
    NeedToBeSaved(0);
    return f;
}

}  // namespace

TEST(NewFromPartsTest, EachDroppedPartLeavesNoReferenceToIt)
{
    for (int item = 0; item < COMPONENT_LESSONS; ++item) {
        // Pruning changes the global project, so it is built anew for each part.
        faculty();
        ComponentChecks keep = keepAll();
        keep[static_cast<size_t>(item)] = false;
        // The rules run after the check is cleared. The expectations below read keep and not item,
        // so they hold for the checks as the rules leave them.
        ApplyComponentRules(keep, item, false);
        NewProjectFromParts(keep);
        const Project& p = P();
        EXPECT_TRUE(checkNoDanglingReferences(p)) << "without item " << item;
        EXPECT_TRUE(p.scheduleArray.empty()) << item;
        EXPECT_EQ(0, p.holidayDays.count()) << item;
        EXPECT_TRUE(p.deletedReservationIds.empty()) << item;
        EXPECT_TRUE(IsProjectChanged()) << item;
        EXPECT_EQ(0, ProjectNamed()) << item;
        EXPECT_EQ("", CurrentProjectName()) << item;
        EXPECT_EQ(keep[COMPONENT_ROOMS], !p.roomArray.empty()) << item;
        EXPECT_EQ(keep[COMPONENT_TUTORS], !p.tutorArray.empty()) << item;
        EXPECT_EQ(keep[COMPONENT_BRANCHES], !p.branchArray.empty()) << item;
        EXPECT_EQ(keep[COMPONENT_COURSES], !p.courseMap.empty()) << item;
        EXPECT_EQ(keep[COMPONENT_GROUPS], !p.groupMap.empty()) << item;
        EXPECT_EQ(keep[COMPONENT_STUDENTS], !p.studentArray.empty()) << item;
        EXPECT_EQ(keep[COMPONENT_PROGRAMS] ? 2u : 1u, p.programArray.size()) << item;
        // Cities and buildings stay while anything that names them stays.
        EXPECT_EQ(2, p.cityMap.count()) << item;
        if (!keep[COMPONENT_GROUPS] && keep[COMPONENT_STUDENTS]) {
            // A kept student must lose the numbers of the dropped groups, or they would point at
            // nothing.
            for (const Student& s : p.studentArray) EXPECT_EQ(0, s.groups.count()) << item;
        }
        if (!keep[COMPONENT_COURSES] && keep[COMPONENT_STUDENTS]) {
            for (const Student& s : p.studentArray) EXPECT_EQ(0, s.courses.count()) << item;
        }
    }
}

TEST(NewFromPartsTest, KeepingGroupsWithoutTheirBlocks)
{
    SmallFaculty f = faculty();
    ComponentChecks keep = keepAll();
    // The rules are not applied here: groups and blocks are chosen separately, and only the
    // blocks' links to groups are to go.
    keep[COMPONENT_GROUP_BLOCKS] = false;
    NewProjectFromParts(keep);
    EXPECT_EQ(4, P().groupMap.count());
    for (const Reservation* r : P().reservationMap) EXPECT_EQ(0, r->groups.count());
    // The tutor-and-group block keeps its tutor; nothing is deleted.
    const Reservation* r = GetReservationById(&P().reservationMap, f.resTutorGroup);
    // This block names both a tutor and a group. Without the group it still has an owner, so it
    // stays, and the count remains 3.
    ASSERT_TRUE(r);
    EXPECT_EQ(std::vector<int32_t>{f.t1}, r->tutors.data);
    EXPECT_EQ(3, P().reservationMap.count());
    EXPECT_TRUE(P().deletedReservationIds.empty());
}

TEST(NewFromPartsTest, OnlyStudentsLeftDropsCitiesAndOwnedBlocks)
{
    faculty();
    // The empty braces set each check to false, so students are the only part kept.
    ComponentChecks keep{};
    keep[COMPONENT_STUDENTS] = true;
    NewProjectReport rep = NewProjectFromParts(keep);
    EXPECT_TRUE(checkNoDanglingReferences(P()));
    EXPECT_EQ(0, P().cityMap.count());
    EXPECT_EQ(0, P().buildingMap.count());
    EXPECT_EQ(0, P().reservationMap.count());
    // With rooms, tutors and groups all gone the three blocks have no owner left, so they are
    // deleted and counted in the report.
    EXPECT_EQ(3, rep.reservationsDeleted);
    EXPECT_EQ(3, rep.lessonsRemoved);
    ASSERT_EQ(2u, P().studentArray.size());
    EXPECT_EQ(0, P().studentArray[0].courseTypes.count());
    EXPECT_EQ(0, P().executionTypeList.count());
    EXPECT_EQ(0, P().roomPropertyList.count());
}

TEST(NewFromPartsTest, ARecordAddedAfterPruningStartsClean)
{
    faculty();
    ComponentChecks keep = keepAll();
    keep[COMPONENT_ROOMS] = false;
    ApplyComponentRules(keep, COMPONENT_ROOMS, false);
    NewProjectFromParts(keep);
    Room* r = addRoom(P().roomArray);
    ASSERT_TRUE(r);
    // The room list is empty again, so numbering restarts at 1. The empty fields show that nothing
    // of a dropped room is left in the new record.
    EXPECT_EQ(1, r->id);
    EXPECT_EQ("", r->name);
    EXPECT_EQ(0, r->room_properties.count());
    EXPECT_EQ(0, r->building_id);
    EXPECT_EQ(0, r->num_of_seats);
    // The tutors kept lost the dropped default room.
    for (const Tutor& t : P().tutorArray) EXPECT_EQ(0, t.default_room);
}
