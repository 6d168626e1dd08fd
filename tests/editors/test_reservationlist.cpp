// The reservation list: bulk deletions by note text (CP1250 upper-casing)
// and by date, driven as the user drives the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editorfixture.h"
#include "editors/reservationlist.h"
#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/collation.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/langpacks.h"

using namespace vt::test;
namespace ui = vt::ui;

namespace {

// Fixture for the reservation list. Group 50 is put into a branch of year 2, so that blocking year
// 2 makes a reservation of that group read-only while those of the faculty's own groups stay open
// to deletion. The reservations themselves are stored by each test through add().
class ReservationListTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(0, LoadResourceBundle(1));  // the messages the screen shows
        InitDefaultSorting();
        f = buildFaculty();
        Branch* b = addBranch(P().branchArray);
        b->name = "Physics 2", b->program_id = f.prog, b->year = 2;
        auto g = std::make_unique<Group>();
        g->id = 50, g->name = "D", g->branch_id = b->id;
        InsertElement(&P().groupMap, std::move(g));
    }
    void TearDown() override
    {
        // The list of blocked years is shared program state. It is emptied here so that a year
        // blocked by one test does not make reservations read-only in the next.
        blockedYears() = IntList();
        EditorTest::TearDown();
    }
    // Stores the reservation directly in the project, past the screen and its checks. It lasts two
    // weeks: with fromWeek 10 it covers weeks 10 and 11, so the date tests can tell a comparison
    // with the first week from one with the last.
    int add(int id, int fromWeek, const std::string& note, int group)
    {
        auto r = NewReservation();
        r->id = id, r->type = 1, r->fromWeek = fromWeek, r->toWeek = fromWeek + 1, r->fromDay = r->toDay = 1;
        r->start = 2, r->duration = 2, r->note = note;
        AddToIntList(&r->groups, group);
        InsertElement(&P().reservationMap, std::move(r));
        return id;
    }
    // Sorted copy of the stored ids, so the expected lists don't depend on the order in which the
    // map is walked.
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const Reservation* r : P().reservationMap) out.push_back(r->id);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Opens the screen and runs `body` in its loop; the screen is closed after it.
    void run(std::function<void(int panel)> body)
    {
        // Without this flag a screen that never reached its loop would skip the body with its
        // checks, and the test would pass having tested nothing.
        bool ran = false;
        // Must be registered before EditReservationsList(), which returns only when the screen is
        // closed. A failed ASSERT in the body leaves just the body, so CLOSE is still clicked and
        // the loop ends.
        drive.onNextLoop([&](int p) {
            ran = true;
            body(p);
            EXPECT_TRUE(drive.click(p, "CLOSE"));
        });
        EditReservationsList();
        EXPECT_TRUE(ran);
    }
    void type(int panel, const char* field, const std::string& text)
    {
        // Emptied first, so the typed text replaces the former entry. With "" as the text the
        // field simply stays empty.
        ui::setText(panel, field, "");
        ASSERT_TRUE(drive.typeText(panel, field, text));
    }

    Faculty f;
    ui::TestDriver drive;
    FormsAsBuilt forms;
};

}  // namespace

TEST_F(ReservationListTest, DatesAreDayAndMonthOfTheCalendarOnly)
{
    // Day and month are compared for valid texts only; the zeros in the invalid rows are fillers.
    struct Case {
        const char* text;
        bool valid;
        int day, month;
    };
    // Blanks around the date and a dot after the month are accepted. "31.2" keeps within 31 days
    // and 12 months but is no day of the calendar, while "15" has no month at all.
    const Case cases[] = {
        {"31.12", true, 31, 12}, {"31.12.", true, 31, 12}, {" 1.1 ", true, 1, 1}, {"15.3", true, 15, 3},
        {"32.1", false, 0, 0},   {"31.2", false, 0, 0},    {"0.5", false, 0, 0},  {"1.13", false, 0, 0},
        {"15", false, 0, 0},     {"15.3.x", false, 0, 0},  {"a.b", false, 0, 0},  {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int day = 0, month = 0;
        std::string why;
        EXPECT_EQ(c.valid, ReadListDate(c.text, &day, &month, &why)) << why;
        if (c.valid) {
            EXPECT_EQ(c.day, day);
            EXPECT_EQ(c.month, month);
        }
    }
    int day = 0, month = 0;
    std::string why;
    // Two kinds of refusal are told apart: "31.2" reads as two numbers and gets the calendar's
    // message for that day, "15" does not have the form of a date and gets the format hint. The
    // same string is passed twice, so the second call has to replace the first text.
    ReadListDate("31.2", &day, &month, &why);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(checkDateMessage(31, 2), why);
    ReadListDate("15", &day, &month, &why);
    EXPECT_EQ(RES_LIST_DATE_FORMAT, why);
}

TEST_F(ReservationListTest, TextCommandsMatchTheNoteUpperCasedAsTheProgramDoesAndKeepBlockedYears)
{
    // In CP1250 0x8A is the capital letter and 0x9A its lower-case form, so a match needs
    // upper-casing by that code page; plain ASCII upper-casing would leave 0x9A as it is.
    add(1, 2, "\x8aolski izlet", f.gA);  // "Šolski izlet"
    add(2, 3, "izpit", f.gA);
    add(3, 4, "", f.gC);
    add(4, 5, "\x8aOLA", 50);  // of year 2, blocked below
    blockedYears() = IntList{2};
    run([&](int p) {
        type(p, "STRING", "\x9aol");  // "šol": the lower-case letter
        // The answer is queued before the click, because the question is asked while the click is
        // being handled.
        popups.answers = {true};
        ASSERT_TRUE(drive.click(p, "WITH_TEXT"));
        // Reservations 1 and 4 both match the text. Only 1 can go, as group 50 of reservation 4 is
        // in the blocked year 2; hence one to delete and one read-only.
        EXPECT_TRUE(popups.sawText(fmtMsg(RES_LIST_DELETE_CONFIRM, 1)));
        EXPECT_TRUE(popups.sawText(fmtMsg(RES_LIST_READ_ONLY, 1)));
        EXPECT_EQ((std::vector<int>{2, 3, 4}), ids());
        EXPECT_EQ((std::vector<int>{1}), P().deletedReservationIds);
        EXPECT_TRUE(IsProjectChanged());

        // Without the text: also those without a note; a "no" keeps them.
        type(p, "STRING", "izpit");
        popups.answers = {false};
        ASSERT_TRUE(drive.click(p, "WITHOUT_TEXT"));
        EXPECT_EQ((std::vector<int>{2, 3, 4}), ids());
        popups.answers = {true};
        ASSERT_TRUE(drive.click(p, "WITHOUT_TEXT"));
        // 3 goes because an empty note doesn't contain the text, 2 contains it and stays, and 4
        // doesn't contain it but is kept by its blocked year.
        EXPECT_EQ((std::vector<int>{2, 4}), ids());
        EXPECT_EQ((std::vector<int>{1, 3}), P().deletedReservationIds);

        // An empty text does nothing.
        const size_t asked = popups.shown.size();
        type(p, "STRING", "");
        ASSERT_TRUE(drive.click(p, "WITH_TEXT"));
        ASSERT_TRUE(drive.click(p, "WITHOUT_TEXT"));
        EXPECT_EQ(asked, popups.shown.size());
        EXPECT_EQ((std::vector<int>{2, 4}), ids());
    });
}

TEST_F(ReservationListTest, DateCommandsCompareTheFirstWeekAndAWrongDateIsToldAndDeletesNothing)
{
    // 3 and 4 begin in the same week and differ in the note, which shows what LEAVE_EMPTY keeps.
    add(1, 2, "x", f.gA);
    add(2, 10, "y", f.gA);
    add(3, 30, "", f.gA);
    add(4, 30, "z", f.gA);
    int day = 0, month = 0;
    // The date is taken from the calendar instead of being written out, so the test holds whatever
    // date week 10 falls on.
    findWeek(10, &day, &month, nullptr, nullptr);
    const std::string week10 = std::to_string(day) + "." + std::to_string(month);
    run([&](int p) {
        for (const char* wrong : {"31.2", "32.1", "1.13", "15"}) {
            SCOPED_TRACE(wrong);
            type(p, "DATE", wrong);
            // Cleared in each round, so that the count of one below belongs to this wrong date
            // alone.
            popups.shown.clear();
            ASSERT_TRUE(drive.click(p, "AFTER"));
            ASSERT_EQ(1u, popups.shown.size());
            // A popup is recorded as title, bar and text. Only the title is compared here, since
            // the reason differs from one wrong date to another.
            EXPECT_EQ(std::string(WARNING_TITLE) + "|", popups.shown[0].substr(0, std::string(WARNING_TITLE).size() + 1));
            EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), ids());
        }
        EXPECT_FALSE(IsProjectChanged());

        type(p, "DATE", week10);
        ASSERT_TRUE(drive.click(p, "LEAVE_EMPTY"));
        popups.answers = {true};
        ASSERT_TRUE(drive.click(p, "AFTER"));  // later than week 10, with a note
        // 4 begins in week 30 and goes. 3 begins then too but has no note, and 2 begins in week 10
        // itself, which is not later.
        EXPECT_EQ((std::vector<int>{1, 2, 3}), ids());
        ASSERT_TRUE(drive.click(p, "LEAVE_EMPTY"));
        popups.answers = {true};
        ASSERT_TRUE(drive.click(p, "BEFORE"));  // earlier than week 10
        // 1 begins in week 2 and goes. 2 stays again, so a reservation of the very week of the
        // date is taken by neither command.
        EXPECT_EQ((std::vector<int>{2, 3}), ids());
        popups.answers = {true};
        ASSERT_TRUE(drive.click(p, "DELETE_ALL"));
        EXPECT_TRUE(ids().empty());
        std::vector<int> deleted = P().deletedReservationIds;
        // The ids were noted in the order of deletion, 4 and 1 before the other two, so they are
        // sorted before the comparison.
        std::sort(deleted.begin(), deleted.end());
        EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), deleted);
        EXPECT_TRUE(IsProjectChanged());
        popups.shown.clear();
        ASSERT_TRUE(drive.click(p, "DELETE_ALL"));
        EXPECT_TRUE(popups.sawText(RES_LIST_NONE_FOUND));
    });
}
