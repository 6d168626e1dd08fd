// Reservation requests of the web side in the running program, on SQLite and
// on the PostgreSQL test server: a request the web side files appears at the
// database timer's tick, the approval icon counts it, the approvals panel
// approves it in the database; deletions on either side are honoured once;
// the timer holds while a modal screen works on a copy.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "database/dbexport.h"
#include "database/dbsession.h"
#include "database/dbsync.h"
#include "database/dbtest.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/db.h"
#include "platform/ui/ui.h"
#include "shellfixture.h"
#include "workspace/approvals.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using vt::test::DbKind;

namespace {

class Approvals : public shelltest::ShellTest, public ::testing::WithParamInterface<DbKind> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        scratch = std::make_unique<vt::test::ScratchDatabase>(GetParam(), dir);
        if (!scratch->available()) GTEST_SKIP() << "VT_TEST_PG_CONN is not set";
        vt::test::writeExportSettings(data.path(), scratch->connection());
        ASSERT_EQ(0, web.open(scratch->connection())) << web.errorMessage();
        web.setTextEncoding("UTF-8");
    }
    void TearDown() override
    {
        web.close();
        scratch.reset();
        ShellTest::TearDown();
    }
    // The sample published; the office then works with the reservation
    // requests shown.
    void run(std::function<void()> body)
    {
        runInLoop(1, [&] {
            // The sample's own reservations are no requests of the web side.
            for (Reservation* r : P().reservationMap) r->owner = 0;
            {
                ExportDbAction action(true, true);
                ASSERT_TRUE(action.connected()) << action.reason();
                PublishReport rep;
                ASSERT_EQ(0, publishModel(action.db(), P(), {}, &rep)) << rep.reason;
            }
            settings().displayFlags |= USE_APPROVAL | SYNC;
            NeedToBeSaved(0);
            body();
        });
    }
    int largestId()
    {
        std::optional<std::string> v;
        EXPECT_EQ(0, web.queryValue("select max(Reservation_Id) from TBReservation", {}, v));
        return v ? std::stoi(*v) : 0;
    }
    // A request as the web side files it.
    void webRequest(int id, int owner, int room)
    {
        ASSERT_EQ(0, web.execute("insert into TBReservation (Reservation_Id, Type, Note, Owner_Id, From_Week, To_Week, "
                                 "From_Day, To_Day, Begins_At, Duration, Merge_Id, Status) values "
                                 "(?, 2, 'seminar', ?, 3, 9, 2, 2, 5, 2, 0, 1)",
                                 {int64_t{id}, int64_t{owner}}))
            << web.errorMessage();
        if (room > 0) {
            ASSERT_EQ(0, web.execute("insert into TBReservation_Room (Reservation_Id, Room_Id) values (?, ?)",
                                     {int64_t{id}, int64_t{room}}));
        }
    }
    void webDelete(int id)
    {
        for (const char* t : {"TBReservation_Room", "TBReservation_Tutor", "TBReservation_Groups", "TBReservation"})
            ASSERT_EQ(0, web.execute(std::string("delete from ") + t + " where Reservation_Id = ?", {int64_t{id}}));
        ASSERT_EQ(0, web.execute("insert into TBHistoryLog (Username, Description, EventType, Misc_Id) values "
                                 "('web', 'Reservation deleted', 12, ?)",
                                 {int64_t{id}}));
    }
    std::string value(const std::string& sql, int id)
    {
        std::optional<std::string> v;
        EXPECT_EQ(0, web.queryValue(sql, {int64_t{id}}, v)) << web.errorMessage();
        return v.value_or("none");
    }
    std::string status(int id) { return value("select Status from TBReservation where Reservation_Id = ?", id); }
    void checkTick() { driver->tick(mainPanel, "CHECK_DB_TIMER"); }
    void iconTick() { driver->tick(mainPanel, "TIMER_APPROVAL"); }

    vt::test::TempDir dir;
    std::unique_ptr<vt::test::ScratchDatabase> scratch;
    vt::db::Connection web;
};

}  // namespace

TEST_P(Approvals, AWebRequestAppearsIsApprovedAndDeletionsOnEitherSideAreHonouredOnce)
{
    run([&] {
        const int tutor = P().tutorArray.front().id;
        const int room = P().roomArray.front().id;
        const int id = largestId() + 1;
        webRequest(id, tutor, room);
        checkTick();
        const Reservation* r = GetReservationById(&P().reservationMap, id);
        ASSERT_NE(nullptr, r) << "the request is in the project";
        EXPECT_EQ((IntList{room}), r->rooms);
        EXPECT_EQ("seminar", r->note);
        EXPECT_TRUE(IsProjectChanged());
        EXPECT_EQ("2", status(id)) << "taken into the project";

        iconTick();
        EXPECT_TRUE(ui::isVisible(mainPanel, "APPROVAL1") || ui::isVisible(mainPanel, "APPROVAL2"));
        EXPECT_EQ("1", ui::text(mainPanel, "APPROVAL_NUM"));

        // The icon opens the list; the request is ticked and approved.
        int listed = 0;
        std::string item;
        driver->onNextLoop([&](int panel) {
            listed = ui::itemCount(panel, "LIST");
            if (listed > 0) item = ui::itemLabel(panel, "LIST", 0);
            EXPECT_TRUE(driver->toggleItemCheck(panel, "LIST", 0));
            EXPECT_TRUE(driver->click(panel, "CONFIRM"));
        });
        ASSERT_TRUE(driver->click(mainPanel, ui::isVisible(mainPanel, "APPROVAL1") ? "APPROVAL1" : "APPROVAL2"));
        EXPECT_EQ(1, listed);
        EXPECT_EQ(ApprovalItemText(*GetReservationById(&P().reservationMap, id)), item);
        EXPECT_EQ("5", status(id)) << "approved in the database";
        EXPECT_EQ(0, DBPendingRequests());
        iconTick();
        EXPECT_TRUE(ui::isDimmed(mainPanel, "APPROVAL1"));
        EXPECT_EQ("", ui::text(mainPanel, "APPROVAL_NUM"));

        // The web side deletes it: gone from the project at the next tick, once.
        webDelete(id);
        checkTick();
        EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, id));
        const int count = P().reservationMap.count();
        checkTick();
        EXPECT_EQ(count, P().reservationMap.count());

        // The office deletes one of its own: its row and links go, with one history row.
        const int own = P().reservationMap.at(0)->id;
        RemoveElementById(&P().reservationMap, own);
        P().deletedReservationIds.push_back(own);
        checkTick();
        EXPECT_EQ("none", status(own));
        EXPECT_EQ("1", value("select count(*) from TBHistoryLog where EventType = 12 and Misc_Id = ?", own));
        checkTick();
        EXPECT_EQ("1", value("select count(*) from TBHistoryLog where EventType = 12 and Misc_Id = ?", own));
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_P(Approvals, AForeignOwnersRequestIsAskedAboutABareOneIsLeftAndAPartialApprovalRecounts)
{
    run([&] {
        const int tutor = P().tutorArray.front().id;
        const int room = P().roomArray.front().id;
        const int first = largestId() + 1;
        webRequest(first, tutor, room);
        webRequest(first + 1, tutor, room);
        webRequest(first + 2, 999999, room);  // no tutor of the project
        webRequest(first + 3, tutor, 0);      // nothing reserved
        checkTick();
        ASSERT_NE(nullptr, GetReservationById(&P().reservationMap, first + 2));
        vt::test::LogCapture log;

        // The foreign owner's request: asked, kept on "no".
        driver->answerPopup(2);
        int listed = 0;
        driver->onNextLoop([&](int panel) {
            listed = ui::itemCount(panel, "LIST");
            EXPECT_TRUE(driver->click(panel, "CANCEL"));
        });
        EXPECT_EQ(1, ListApprovalRequests());
        EXPECT_EQ(2, listed);
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(fmtMsg(APR_FOREIGN_OWNER, first + 2, 999999), driver->popupsShown()[0].message);
        EXPECT_TRUE(log.contains("tutor id 999999"));
        EXPECT_EQ("2", status(first + 2));
        EXPECT_EQ("2", status(first + 3)) << "a request without rooms, tutors and groups is left alone";

        // "Yes" deletes it in the database and the project; one of two approved.
        driver->answerPopup(1);
        driver->onNextLoop([&](int panel) {
            EXPECT_TRUE(driver->click(panel, "ALL"));
            EXPECT_TRUE(driver->click(panel, "NONE"));
            EXPECT_TRUE(driver->toggleItemCheck(panel, "LIST", ui::indexOfValue(panel, "LIST", first + 1)));
            EXPECT_TRUE(driver->click(panel, "CONFIRM"));
        });
        EXPECT_EQ(1, ListApprovalRequests());
        EXPECT_EQ("none", status(first + 2));
        EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, first + 2));
        EXPECT_EQ("2", status(first));
        EXPECT_EQ("5", status(first + 1));
        // Recounted in the database: the other one and the bare one wait.
        EXPECT_EQ(2, DBPendingRequests());
        iconTick();
        iconTick();
        EXPECT_FALSE(ui::isDimmed(mainPanel, "APPROVAL1"));
        EXPECT_EQ("2", ui::text(mainPanel, "APPROVAL_NUM"));
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_P(Approvals, TheDatabaseTimerWaitsWhileAModalScreenHoldsACopy)
{
    run([&] {
        const int id = largestId() + 1;
        webRequest(id, P().tutorArray.front().id, P().roomArray.front().id);
        {
            BusyScope busy;  // as the modal runner holds it
            EXPECT_EQ(0, CheckDBTimerTick());
            EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, id));
        }
        EXPECT_EQ(1, CheckDBTimerTick());
        EXPECT_NE(nullptr, GetReservationById(&P().reservationMap, id));
        EXPECT_TRUE(ui::isTimerEnabled(mainPanel, "CHECK_DB_TIMER"));
    });
}

INSTANTIATE_TEST_SUITE_P(Servers, Approvals, ::testing::Values(DbKind::Sqlite, DbKind::Postgres),
                         vt::test::dbKindName);
