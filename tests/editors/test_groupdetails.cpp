// The group details screen, opened from the groups screen on its working
// copies and from the main window on the project.
#include <gtest/gtest.h>

#include <algorithm>

#include "editors/studyscreens.h"
#include "model/messages.h"
#include "model/reservations.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/ui/ui.h"
#include "studyfixture.h"

namespace ui = vt::ui;
using vt::test::StudyTest;

namespace {

// Adds to the study data what the details screen can touch: a group under s.ch1 to receive the
// copied notification, a reservation held by group A alone, and a city to choose.
class GroupDetailsTest : public StudyTest {
protected:
    void SetUp() override
    {
        StudyTest::SetUp();
        chemGroup = b->group("C1", s.ch1);
        block = b->reservation({}, {}, {s.gA});
        city = b->city("Maribor");
        // The hours limit is kept as two digits in this text; "00" means that the group has none
        // of its own and the screen shows the project's limit.
        GetGroupById(s.gA)->misc_flags = "00";
    }
    int rowOf(int p, const std::string& name)
    {
        // Table rows count from 1, which leaves 0 free for "not found".
        for (int r = 1; r <= ui::rowCount(p, "TABLE"); ++r)
            if (ui::cellText(p, "TABLE", r, 1) == name) return r;
        return 0;
    }
    // On the open details screen: every field set, the group's block
    // deleted, the notification copied to the groups of its year.
    void editEverything(int d)
    {
        EXPECT_NE(std::string::npos, ui::panelTitle(d).find(" - A"));
        EXPECT_EQ(settings().maxGrpHrs, ui::intValue(d, "CUSTOM_HOURS"));  // no limit of its own
        EXPECT_FALSE(ui::isVisible(d, "SECOND_SHIFT"));
        EXPECT_TRUE(drive->clickAt(d, "MANDATORY_BREAK", 8, 12));  // on the box
        EXPECT_EQ(1, ui::intValue(d, "MANDATORY_BREAK"));
        drive->typeText(d, "PASSWORD", "web-pass");
        drive->typeText(d, "WEB_NOTE", "Exam week");
        // chooseItem wants a position in the list, so the city's id is first turned into its
        // index.
        drive->chooseItem(d, "CITY", ui::indexOfValue(d, "CITY", city));
        ui::setInt(d, "CUSTOM_HOURS", 6);
        drive->clickAt(d, "COPY_TO_YEAR", 8, 12);
        // The answer has to be set before the right click, because that click opens the menu.
        drive->answerMenu("RES_DELETE");
        drive->rightClickCell(d, "TABLE", 1, 1);
    }
    // Looks the group up in the project on every call, so a check sees what is stored there now
    // and not a screen's working copy. The id must exist, as the result is dereferenced.
    const Group& group(int id) { return *GetGroupById(id); }
    int chemGroup = 0, block = 0, city = 0;
};

TEST_F(GroupDetailsTest, FromTheGroupsScreenEverythingWaitsForTheGroupsScreensOk)
{
    // Used up in order: the first CONFIRM meets "no" and leaves the details open, the second meets
    // "yes" and closes them.
    popups.answers = {false, true};  // the copy question: no, then yes
    const int r = run(SelectGroups, [&](int p) {
        drive->clickCell(p, "TABLE", rowOf(p, "A"), 1);
        // Queued before the click on EDIT, which opens the details screen and comes back only
        // after it has closed. The checks below therefore see the state between the two
        // confirmations.
        inNext([&](int d) {
            editEverything(d);
            drive->click(d, "CONFIRM");  // No: the screen stays, nothing written
            EXPECT_TRUE(ui::panelLoopRunning(d));
            drive->click(d, "CONFIRM");
        });
        drive->click(p, "EDIT");
        EXPECT_TRUE(saw(MAIN_NOTIFICATION_WARN));
        // Nothing in the project yet.
        EXPECT_EQ("", group(s.gA).pushnote);
        EXPECT_NE(nullptr, GetReservationById(&P().reservationMap, block));
        EXPECT_FALSE(IsProjectChanged());
        EXPECT_EQ(0xC0C0C0u, ui::cellBackColor(p, "TABLE", rowOf(p, "A"), 1));
        drive->click(p, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    const Group& a = group(s.gA);
    // Masked, so that other flags of the group do not matter.
    EXPECT_EQ(GROUP_FLAG_MANDATORY_BREAK, a.flags & GROUP_FLAG_MANDATORY_BREAK);
    EXPECT_EQ("web-pass", a.password);
    EXPECT_EQ("Exam week", a.pushnote);
    EXPECT_EQ(city, a.city_id);
    // The 6 typed as hours is stored with a leading zero.
    EXPECT_EQ("06", a.misc_flags);
    // Year 1 of every programme, not year 2.
    EXPECT_EQ("Exam week", group(chemGroup).pushnote);
    EXPECT_EQ("Exam week", group(s.gB).pushnote);
    EXPECT_EQ("", group(s.gD).pushnote);
    // A deleted reservation leaves two traces: it is gone from the map, and its id is in the list
    // of deleted ones.
    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, block));
    EXPECT_NE(P().deletedReservationIds.end(),
              std::find(P().deletedReservationIds.begin(), P().deletedReservationIds.end(), block));
}

TEST_F(GroupDetailsTest, CancelOfTheGroupsScreenDropsWhatTheDetailsStored)
{
    const int r = run(SelectGroups, [&](int p) {
        drive->clickCell(p, "TABLE", rowOf(p, "A"), 1);
        inNext([&](int d) {
            editEverything(d);
            drive->click(d, "CONFIRM");
        });
        // The details were confirmed, but only into the groups screen's working copies, so QUIT
        // drops the edits, the copied notification and the deletion together.
        drive->click(p, "EDIT");
        drive->click(p, "QUIT");
    });
    EXPECT_EQ(0, r);
    EXPECT_EQ("", group(s.gA).pushnote);
    EXPECT_EQ("00", group(s.gA).misc_flags);
    EXPECT_EQ("", group(chemGroup).pushnote);
    EXPECT_NE(nullptr, GetReservationById(&P().reservationMap, block));
    EXPECT_TRUE(P().deletedReservationIds.empty());
    EXPECT_FALSE(IsProjectChanged());
}

TEST_F(GroupDetailsTest, FromTheMainWindowOkStoresInTheProjectAndRightsAreChecked)
{
    // A limit of its own, "04", is shown as 4 instead of the project's value.
    GetGroupById(s.gD)->misc_flags = "04";
    // Opened directly, without a groups screen around it, so CONFIRM writes to the project at
    // once.
    int r = run([&] { return EditGroupDetails(s.gD); }, [&](int d) {
        EXPECT_EQ(4, ui::intValue(d, "CUSTOM_HOURS"));
        ui::setInt(d, "CUSTOM_HOURS", 0);
        drive->typeText(d, "WEB_NOTE", "Moved");
        drive->click(d, "CONFIRM");
    });
    ASSERT_EQ(1, r);
    EXPECT_FALSE(saw(MAIN_NOTIFICATION_WARN));  // no copy asked for
    EXPECT_EQ("Moved", group(s.gD).pushnote);
    EXPECT_EQ("", group(s.gA).pushnote);
    EXPECT_EQ("00", group(s.gD).misc_flags);
    EXPECT_TRUE(IsProjectChanged());
    // 0 reopens as the project's limit; Esc leaves everything.
    r = run([&] { return EditGroupDetails(s.gD); }, [&](int d) {
        EXPECT_EQ(settings().maxGrpHrs, ui::intValue(d, "CUSTOM_HOURS"));
        drive->typeText(d, "WEB_NOTE", " again");
        drive->key(d, "", ui::KEY_ESC);
    });
    EXPECT_EQ(0, r);
    EXPECT_EQ("Moved", group(s.gD).pushnote);

    // Group D belongs to year 2. With that year blocked the call returns -1 without a screen to
    // answer, distinct from 0 for cancelled and 1 for stored.
    blockedYears() = IntList{2};
    EXPECT_EQ(-1, EditGroupDetails(s.gD));
    EXPECT_TRUE(saw(MAIN_INSUFFICIENT_RIGHTS));
}

}  // namespace
