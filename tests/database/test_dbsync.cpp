// Reservations shared with the web side, on SQLite and on the PostgreSQL test
// server: a second connection plays the web side (requests with Status 1,
// deletions as history rows of EventType 12), the open project synchronises,
// approves, deletes and hands back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "database/dbexport.h"
#include "database/dbhistory.h"
#include "database/dbimport.h"
#include "database/dbsession.h"
#include "database/dbsettings.h"
#include "database/dbsync.h"
#include "dbtest.h"
#include "model/model.h"
#include "model/reservations.h"
#include "model/settings.h"
#include "platform/db.h"
#include "project/projectfile.h"
#include "project/projectgen.h"
#include "project/schoolyear.h"
#include "support/testsupport.h"

namespace {

using vt::test::DbKind;

// A reservation as text: what it blocks and when, its links in order.
std::string describe(const Reservation& r)
{
    // Each id is followed by a comma and an empty list gives nothing, so a reservation without
    // groups ends in "|g".
    auto list = [](const IntList& l) {
        std::string s;
        for (int i = 0; i < l.count(); ++i) s += std::to_string(l[i]) + ",";
        return s;
    };
    // The id and the sync state are left out on purpose of comparison: a reservation that gets a
    // new id in a synchronisation still has the same text. A web request reads, for example,
    // "2|from the web|7|3-9|1-3|4+2|r5,|t3,|g" with room 5 and tutor 3.
    return std::to_string(r.type) + "|" + r.note + "|" + std::to_string(r.owner) + "|" + std::to_string(r.fromWeek) +
           "-" + std::to_string(r.toWeek) + "|" + std::to_string(r.fromDay) + "-" + std::to_string(r.toDay) + "|" +
           std::to_string(r.start) + "+" + std::to_string(r.duration) + "|r" + list(r.rooms) + "|t" +
           list(r.tutors) + "|g" + list(r.groups);
}

// Keyed by id in a sorted map, so two states can be compared with == whatever order the project
// keeps its reservations in.
std::map<int, std::string> projectReservations()
{
    std::map<int, std::string> out;
    for (const Reservation* r : P().reservationMap) out[r->id] = describe(*r);
    return out;
}

// `raw` plays the web side.
class SyncDb : public vt::test::DbCase {
protected:
    void SetUp() override
    {
        DbCase::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function only, so it has
        // to be looked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // The sample published and loaded back, as an office works with it.
        ProjectFileHeader h;
        ReplaceProject(GenerateSampleProject(1, &h));
        h.misc.applyTo(settings());
        ApplySchoolYearSettings(h.schoolYear);
        // The tests take reservations by position and delete or change them, so the sample must
        // have some to spare.
        ASSERT_GE(P().reservationMap.count(), 3);
        {
            // The block ends the life of the export action before the load below begins.
            ExportDbAction action(true, true);
            ASSERT_TRUE(action.connected()) << action.reason();
            PublishReport rep;
            ASSERT_EQ(0, publishModel(action.db(), P(), {}, &rep)) << rep.reason;
        }
        DbLoadReport load;
        // The load replaces the open project, so from here on the project is what the database
        // gave back and not the generated sample.
        ASSERT_EQ(0, LoadFromDB(true, {}, &load)) << load.error;
        settings().displayFlags |= SYNC | USE_APPROVAL;
        // The last id is the largest only while the id list is in ascending order; the first test
        // checks it against the database. The ids above it are free for the tests to use.
        largest = P().reservationMap.ids.back();
    }
    void TearDown() override
    {
        // The lists of taken-in and web-deleted ids are kept outside the project, so replacing the
        // project does not empty them and they would reach the next test.
        ClearSyncLists();
        DbCase::TearDown();
    }

    // A web request with its links, as the web side files it.
    void webRequest(int id, int status, const std::vector<int>& rooms, const std::vector<int>& tutors,
                    int owner = 7)
    {
        // The table counts days and slots from 1: days 2 to 4 and slot 5 here become days 1 to 3
        // and slot 4 in the project. Weeks 3 to 9 and the duration of 2 stay as they are.
        ASSERT_EQ(0, web.execute("insert into TBReservation (Reservation_Id, Type, Note, Owner_Id, From_Week, To_Week, "
                                 "From_Day, To_Day, Begins_At, Duration, Merge_Id, Status) values "
                                 "(?, 2, 'from the web', ?, 3, 9, 2, 4, 5, 2, 0, ?)",
                                 {int64_t{id}, int64_t{owner}, int64_t{status}}))
            << web.errorMessage();
        for (int r : rooms)
            ASSERT_EQ(0, web.execute("insert into TBReservation_Room (Reservation_Id, Room_Id) values (?, ?)",
                                     {int64_t{id}, int64_t{r}}));
        for (int t : tutors)
            ASSERT_EQ(0, web.execute("insert into TBReservation_Tutor (Reservation_Id, Tutor_Id) values (?, ?)",
                                     {int64_t{id}, int64_t{t}}));
    }
    // The web side deletes a reservation and says so in the history log.
    void webDelete(int id)
    {
        for (const char* t : {"TBReservation", "TBReservation_Room", "TBReservation_Tutor", "TBReservation_Groups"})
            ASSERT_EQ(0, web.execute(std::string("delete from ") + t + " where Reservation_Id = ?", {int64_t{id}}));
        // The history row is what tells the other side of the deletion. Misc_Id carries the
        // reservation's id.
        ASSERT_EQ(0, web.execute("insert into TBHistoryLog (Username, Description, EventType, Misc_Id) values "
                                 "('web', 'Reservation deleted', 12, ?)",
                                 {int64_t{id}}));
    }
    // Returns "none" when the row is missing, so a deleted reservation can be compared like any
    // status. A NULL status would read the same.
    std::string status(int id)
    {
        std::optional<std::string> v;
        EXPECT_EQ(0, web.queryValue("select Status from TBReservation where Reservation_Id = ?", {int64_t{id}}, v))
            << web.errorMessage();
        return v.value_or("none");
    }
    std::string value(const std::string& sql, const vt::db::Params& params = {})
    {
        std::optional<std::string> v;
        EXPECT_EQ(0, web.queryValue(sql, params, v)) << web.errorMessage();
        return v.value_or("NULL");
    }
    // The database's reservations read back as the project holds them.
    std::map<int, std::string> databaseReservations()
    {
        // LoadFromDB overwrites the open project, so a copy is kept and put back afterwards.
        // Pointers to reservations taken before this call must not be used after it.
        std::unique_ptr<Project> saved = CloneProject(P());
        DbLoadReport load;
        EXPECT_EQ(0, LoadFromDB(true, {}, &load)) << load.error;
        std::map<int, std::string> out = projectReservations();
        ReplaceProject(std::move(saved));
        return out;
    }
    // Returns 1 when the synchronisation did something. 0 means either nothing to do or a failure,
    // and only the reason in the report tells them apart.
    int sync(DbSyncReport* rep = nullptr) { return dbImportReservations(P(), rep); }

    vt::db::Connection& web = raw;
    int largest = 0;
};

}  // namespace

TEST_P(SyncDb, AfterALoadNothingHasChangedAndEveryReservationKeepsItsIdAndLinks)
{
    const auto before = projectReservations();
    // Confirms that the id the other tests count up from is also the highest one in the database.
    EXPECT_EQ(std::to_string(largest), value("select max(Reservation_Id) from TBReservation"));
    EXPECT_FALSE(DBChanged());
    DbSyncReport rep;
    EXPECT_EQ(0, sync(&rep)) << rep.reason;
    // The 0 above would also come from a failure, so the empty reason is needed to show that the
    // run succeeded.
    EXPECT_EQ("", rep.reason);
    EXPECT_EQ(before, projectReservations());
    EXPECT_EQ(before, databaseReservations());
}

TEST_P(SyncDb, AWebRequestIsTakenInApprovedAndARequestWithoutLinksIsLeftOut)
{
    const int room = P().roomArray[0].id, tutor = P().tutorArray[0].id;
    std::vector<int> ids;
    // The sample may bring pending requests of its own, so the later counts are relative to this
    // number.
    const int pendingBefore = DBGetResApprovals(ids, 0);
    webRequest(largest + 1, 1, {room}, {tutor});
    webRequest(largest + 2, 1, {}, {});
    EXPECT_TRUE(DBChanged());
    // Both requests count as pending, including the one without links that the project will not
    // take in.
    EXPECT_EQ(pendingBefore + 2, DBPendingRequests());
    DbSyncReport rep;
    ASSERT_EQ(1, sync(&rep)) << rep.reason;
    EXPECT_EQ(1, rep.takenIn);
    EXPECT_EQ(1, rep.dropped);
    const Reservation* r = GetReservationById(&P().reservationMap, largest + 1);
    ASSERT_NE(nullptr, r);
    // Days and the first slot come in 0-based.
    EXPECT_EQ("2|from the web|7|3-9|1-3|4+2|r" + std::to_string(room) + ",|t" + std::to_string(tutor) + ",|g",
              describe(*r));
    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, largest + 2));
    // Being taken in moves the row from status 1 to 2, so the next synchronisation does not see it
    // as a new request.
    EXPECT_EQ("2", status(largest + 1));
    // The request without links is still in the table but must not count as a change, or every
    // check would ask for another synchronisation.
    EXPECT_FALSE(DBChanged());

    EXPECT_EQ(pendingBefore + 2, DBGetResApprovals(ids, 0));
    // The order of the approvals is not relied on. After sorting, the two new requests are the
    // last two, as their ids are the highest.
    std::sort(ids.begin(), ids.end());
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ((std::vector<int>{largest + 1, largest + 2}), std::vector<int>(ids.end() - 2, ids.end()));
    // All pending requests are approved together, older ones included, so the pending list is
    // empty below and the approved list holds them all.
    EXPECT_EQ(0, DBApproveRes(ids));
    EXPECT_EQ("5", status(largest + 1));
    // The second argument picks the list: 0 gives the requests still waiting, 1 the approved ones.
    EXPECT_EQ(pendingBefore + 2, DBGetResApprovals(ids, 1));
    EXPECT_EQ(0, DBGetResApprovals(ids, 0));
    // An empty list sends nothing.
    vt::test::LogCapture log;
    EXPECT_EQ(0, DBApproveRes({}));
    EXPECT_TRUE(vt::test::sqlLines(log).empty());
}

TEST_P(SyncDb, DeletionsOnEitherSideAreHonouredOnceAndAReusedIdSurvives)
{
    // The ids are copied first, because deleting the first reservation shifts the positions of the
    // others.
    const int mine = P().reservationMap.at(0)->id, theirs = P().reservationMap.at(1)->id;
    ASSERT_EQ(0, DeleteElementById(&P().reservationMap, mine));
    // Removing the element leaves no trace of it, so its id has to be put on this list for the
    // synchronisation to delete the database row.
    P().deletedReservationIds.push_back(mine);
    webDelete(theirs);
    EXPECT_TRUE(DBChanged());
    DbSyncReport rep;
    ASSERT_EQ(1, sync(&rep)) << rep.reason;
    // The two counters keep the directions apart: deleted counts what the project removed from the
    // database, webDeleted what the web side removed from the project.
    EXPECT_EQ(1, rep.deleted);
    EXPECT_EQ(1, rep.webDeleted);
    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, theirs));
    EXPECT_TRUE(P().deletedReservationIds.empty());
    EXPECT_EQ("none", status(mine));
    for (const char* t : {"TBReservation_Room", "TBReservation_Tutor", "TBReservation_Groups"})
        EXPECT_EQ("0", value(std::string("select count(*) from ") + t + " where Reservation_Id = ?", {int64_t{mine}}));
    // The synchronisation logs its own deletion with the same event type 12, under the project's
    // user name.
    EXPECT_EQ(settings().userName, value("select Username from TBHistoryLog where EventType = 12 and Misc_Id = ?",
                                         {int64_t{mine}}));
    // The project's own history row must not be read back as a deletion by the web side, so only
    // the other id is listed.
    EXPECT_EQ((std::vector<int>{theirs}), WebDeletedReservations());
    // The two arguments may be evaluated in either order; databaseReservations puts the project
    // back, so the comparison is the same both ways.
    EXPECT_EQ(projectReservations(), databaseReservations());
    EXPECT_FALSE(DBChanged());

    // The web side files a new request under the deleted id: the old
    // deletion does not remove it, now or at any later synchronisation.
    webRequest(theirs, 1, {P().roomArray[0].id}, {});
    EXPECT_TRUE(DBChanged());
    // The history row of the first deletion still names this id, so an id match in the log alone
    // must not be enough to delete a reservation.
    ASSERT_EQ(1, sync(&rep)) << rep.reason;
    ASSERT_NE(nullptr, GetReservationById(&P().reservationMap, theirs));
    EXPECT_FALSE(DBChanged());
    // Run again with nothing new, to show that the old history row is not applied late either.
    EXPECT_EQ(0, sync(&rep)) << rep.reason;
    EXPECT_NE(nullptr, GetReservationById(&P().reservationMap, theirs));
    EXPECT_EQ("2", status(theirs));
}

TEST_P(SyncDb, NewAndChangedProjectReservationsAreWrittenAboveTheWebSidesIds)
{
    // Meanwhile the web side took the next id.
    webRequest(largest + 1, 1, {P().roomArray[0].id}, {});
    // The project made its own reservation with that id, and changed one.
    auto made = CloneReservation(P().reservationMap.at(0));
    // The new reservation deliberately gets the id the web request already has, so the same number
    // stands for two different reservations.
    made->id = largest + 1;
    made->note = "made here";
    // A sync state of 1 marks a reservation as new or changed and not yet written; a successful
    // synchronisation sets it back to 0.
    made->syncState = 1;
    AddElement(&P().reservationMap, largest + 1, std::move(made));
    Reservation* changed = P().reservationMap.at(1);
    // The id is copied now, because the synchronisation gives the changed reservation another one.
    const int changedId = changed->id;
    changed->duration += 1;
    changed->syncState = 1;
    // The text is taken after the change and holds no id, so it can be found again under the new
    // number.
    const std::string changedText = describe(*changed);
    EXPECT_TRUE(DBChanged());
    DbSyncReport rep;
    ASSERT_EQ(1, sync(&rep)) << rep.reason;
    // Both project reservations get new ids, the changed one too: it is written as a new row and
    // its old row is deleted.
    EXPECT_EQ(2, rep.renumbered);
    EXPECT_EQ(1, rep.takenIn);
    // The web row keeps its id; the project's two come above it, the changed
    // one's old row is gone.
    EXPECT_EQ("from the web", GetReservationById(&P().reservationMap, largest + 1)->note);
    EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, changedId));
    EXPECT_EQ("none", status(changedId));
    std::vector<std::string> above;
    for (const Reservation* r : P().reservationMap)
        if (r->id > largest + 1) above.push_back(describe(*r));
    ASSERT_EQ(2u, above.size());
    // Which of the two gets the lower new id is left open, so either position is accepted.
    EXPECT_TRUE(above[0] == changedText || above[1] == changedText);
    for (const Reservation* r : P().reservationMap) EXPECT_EQ(0, r->syncState);
    EXPECT_EQ(projectReservations(), databaseReservations());
    EXPECT_FALSE(DBChanged());
}

TEST_P(SyncDb, AFailingStatementChangesNeitherTheProjectNorTheDatabase)
{
    // A request to take in and a deletion to send are both waiting, so the failure has work in
    // both directions to leave undone.
    webRequest(largest + 1, 1, {P().roomArray[0].id}, {});
    const int mine = P().reservationMap.at(0)->id;
    ASSERT_EQ(0, DeleteElementById(&P().reservationMap, mine));
    P().deletedReservationIds.push_back(mine);
    // The link table the synchronisation reads last is gone.
    ASSERT_EQ(0, web.execute("drop table TBReservation_Tutor"));
    // The state is recorded after the local deletion, which is the project's own and must survive
    // the failed run.
    const auto before = projectReservations();
    // A history row left over from the undone deletion would show up as a higher count.
    const std::string history = value("select count(*) from TBHistoryLog");
    DbSyncReport rep;
    EXPECT_EQ(0, sync(&rep));
    std::string reason = rep.reason;
    // PostgreSQL folds unquoted names to lower case and SQLite reports them as written, so the
    // message is lowered before the search. The cast is needed because tolower is undefined for
    // negative char values.
    for (char& c : reason) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(std::string::npos, reason.find("tbreservation_tutor")) << rep.reason;
    EXPECT_EQ(before, projectReservations());
    // The id stays on the list, so the deletion is sent by the next synchronisation that succeeds.
    EXPECT_EQ((std::vector<int>{mine}), P().deletedReservationIds);
    EXPECT_EQ("1", status(largest + 1));
    EXPECT_EQ("2", status(mine));
    EXPECT_EQ(history, value("select count(*) from TBHistoryLog"));
    // A row listed here without having been taken in would later be handed back for no reason.
    EXPECT_TRUE(TakenInReservations().empty());
    // The delete of the approvals panel fails as a whole, and says so.
    EXPECT_EQ(-1, DBDeleteReservation(mine));
    EXPECT_EQ("2", status(mine));
    ASSERT_EQ(0, web.execute("drop table TBReservation"));
    EXPECT_EQ(-1, DBApproveRes({largest + 1}));
}

TEST_P(SyncDb, ADeleteFromTheApprovalsPanelRemovesTheRowAndItsLinks)
{
    int id = 0;
    for (const Reservation* r : P().reservationMap)
        if (r->rooms.count() > 0) id = r->id;
    // If no reservation had a room, id would still be 0 and the count "0", so this also stops the
    // test from passing without links to remove.
    ASSERT_NE("0", value("select count(*) from TBReservation_Room where Reservation_Id = ?", {int64_t{id}}));
    EXPECT_EQ(0, DBDeleteReservation(id));
    EXPECT_EQ("none", status(id));
    EXPECT_EQ("0", value("select count(*) from TBReservation_Room where Reservation_Id = ?", {int64_t{id}}));
}

TEST_P(SyncDb, AProjectDiscardedWithoutAPublishHandsItsTakenRowsBack)
{
    webRequest(largest + 1, 1, {P().roomArray[0].id}, {});
    const int theirs = P().reservationMap.at(0)->id;
    webDelete(theirs);
    ASSERT_EQ(1, sync());
    // Only the row taken from the web side is listed, not the reservations that came with the
    // load.
    EXPECT_EQ((std::vector<int>{largest + 1}), TakenInReservations());
    // The deleted row is put back by hand, without links, so that handing back has a row whose
    // status it can change.
    ASSERT_EQ(0, web.execute("insert into TBReservation (Reservation_Id, Type, Owner_Id, From_Week, To_Week, From_Day, "
                             "To_Day, Begins_At, Duration, Merge_Id, Status) values (?, 1, 0, 1, 1, 1, 1, 1, 1, 0, 2)",
                             {int64_t{theirs}}));
    // Handing back undoes the claim: the taken row returns to status 1, where another project can
    // take it in, and the row of the web side's deletion gets 12.
    EXPECT_EQ(0, UntouchReservations());
    EXPECT_EQ("1", status(largest + 1));
    EXPECT_EQ("12", status(theirs));
    // Both lists are emptied, so a second call would have nothing to hand back.
    EXPECT_TRUE(TakenInReservations().empty());
    EXPECT_TRUE(WebDeletedReservations().empty());
    // A publish keeps them: nothing is handed back after it.
    ASSERT_EQ(1, sync());
    {
        ExportDbAction action(true, true);
        ASSERT_TRUE(action.connected());
        // Publishing makes the taken-in rows part of the published state and empties the list. The
        // later hand-back then finds nothing and the row keeps its status 2.
        ASSERT_EQ(0, publishModel(action.db(), P(), {}, nullptr));
    }
    EXPECT_TRUE(TakenInReservations().empty());
    EXPECT_EQ(0, UntouchReservations());
    EXPECT_EQ("2", status(largest + 1));
}

TEST_P(SyncDb, TheHistoryLogGivesTheFiftyNewestRowsNewestFirst)
{
    // The publish's row, then 80 more; one of the newest is the program's
    // own, one is not an event at all.
    for (int i = 1; i <= 80; ++i) {
        // Events 75 and 70 are the special rows: 75 has the text of the program's own deletion,
        // and 70 gets event type 0 below and must not be listed.
        const std::string what = i == 75 ? "Synchronizing - delete reservation" : "event " + std::to_string(i);
        ASSERT_EQ(0, web.execute("insert into TBHistoryLog (Username, Description, EventType, Misc_Id) values "
                                 "('web user', ?, ?, 0)",
                                 {what, int64_t{i == 70 ? 0 : 1}}));
    }
    ExportDbAction action(true);
    ASSERT_TRUE(action.connected());
    std::vector<HistoryLine> lines;
    ASSERT_EQ(0, ReadHistoryLog(action.db(), lines));
    // The limit counts the lines that are returned, so the row left out is made up for by an older
    // one.
    ASSERT_EQ(HISTORY_LINES_SHOWN, lines.size());
    EXPECT_EQ("event 80", lines[0].description);
    EXPECT_EQ("web user", lines[0].user);
    EXPECT_TRUE(IsSynchronisationLine(lines[5]));
    EXPECT_FALSE(IsSynchronisationLine(lines[4]));
    EXPECT_EQ("event 71", lines[9].description);
    EXPECT_EQ("event 69", lines[10].description);
    EXPECT_EQ("event 30", lines.back().description);
    // Only the shape of the date is checked, as its value depends on when the test runs.
    // regex_match needs the whole text to fit, so extra characters fail too.
    const std::regex date(R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d)");
    for (const HistoryLine& l : lines) EXPECT_TRUE(std::regex_match(l.date, date)) << l.date;
}

INSTANTIATE_TEST_SUITE_P(Db, SyncDb, ::testing::Values(DbKind::Sqlite, DbKind::Postgres), vt::test::dbKindName);
