// Data > Publish and Data > Load in the running program, offscreen, on a
// fresh data folder: the shipped dbsettings.ini names an SQLite file there,
// which the first publish creates with its tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/dblock.h"
#include "database/dbschema.h"
#include "database/dbsettings.h"
#include "database/schedulesync.h"
#include "model/course.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/reservations.h"
#include "model/textformat.h"
#include "model/tutor.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/db.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/projectio.h"
#include "shellfixture.h"
#include "support/ldapserver.h"
#include "support/modelcompare.h"
#include "support/testsupport.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

// Runs publish, load, synchronise and the check for web changes in the running program against an
// SQLite file in the data folder, and checks the project, the popups and the tables, which it
// reads over connections of its own. The tests publish first, because that creates the tables the
// later steps work on. Popup answers are used in the order they are queued and the history screen
// is modal, so both have to be prepared before the menu item is chosen. popupsShown() keeps
// growing during a test, so its indexes and counts include the popups of the first publish.
class DbCommands : public ShellTest {
protected:
    void run(std::function<void()> body) { runInLoop(1, std::move(body)); }
    // The history screen a publish opens next: its rows are kept, and it is
    // closed.
    void closeHistoryNext()
    {
        shelltest::whenModal("HISTORY", [this](int panel) {
            // Cleared when the screen opens, not when this is set up, so history holds the rows of
            // the latest screen alone.
            history.clear();
            for (int row = 1; row <= ui::rowCount(panel, "LOG"); ++row)
                history.push_back(ui::cellText(panel, "LOG", row, 2) + "|" + ui::cellText(panel, "LOG", row, 3));
            importShown = ui::isVisible(panel, "IMPORT");
            EXPECT_TRUE(driver->click(panel, "CLOSE"));
        });
    }
    std::vector<std::string> history;
    // Starts as true, so a check for false can pass only after the screen has really been looked
    // at.
    bool importShown = true;
    // Has to match the file that dbsettings.ini names. SQLite would open another path as a new,
    // empty database, and the counts would fail for want of tables.
    std::string databaseFile() const { return data.file("timetable.db"); }
    // The argument goes into the statement as it stands, so a caller can add a where clause after
    // the table name. EXPECT is used because ASSERT cannot return from a function with a result; a
    // failed query gives "?", which equals no number.
    std::string count(const std::string& table)
    {
        vt::db::Connection db;
        EXPECT_EQ(0, db.open("Driver=SQLite3;Database=" + databaseFile()));
        std::optional<std::string> v;
        EXPECT_EQ(0, db.queryValue("select count(*) from " + table, {}, v)) << db.errorMessage();
        return v.value_or("?");
    }
};

}  // namespace

TEST_F(DbCommands, PublishAndLoadOnAFreshMachineUseTheSqliteFileInTheDataFolder)
{
    run([&] {
        ASSERT_FALSE(P().scheduleArray.empty()) << "the sample is open";
        EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, "PUBLISH"));
        EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, "LOAD_DB"));
        // The file must be absent at first, or its presence after the publish would prove nothing.
        EXPECT_FALSE(vt::sys::fileExists(databaseFile()));

        driver->answerPopup(1);  // replace the database's content: yes
        driver->answerPopup(1);  // published
        closeHistoryNext();
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "PUBLISH"));
        ASSERT_EQ(2u, driver->popupsShown().size());
        // The history screen follows, without its Import button.
        ASSERT_EQ(1u, history.size());
        EXPECT_EQ(0u, history[0].find(settings().userName + "|" + MAIN_HISTORYLOG_EXPORT_DESC)) << history[0];
        EXPECT_FALSE(importShown);
        EXPECT_EQ(MAIN_DB_EXP_REWRITE_WARNING, driver->popupsShown()[0].message);
        EXPECT_EQ(MAIN_DB_EXPORT_COMPLETED, driver->popupsShown()[1].message);
        ASSERT_TRUE(vt::sys::fileExists(databaseFile()));
        EXPECT_EQ(std::to_string(P().scheduleArray.size()), count("TBSchedule"));
        EXPECT_EQ("1", count("TBHistoryLog"));

        // Copied after the publish, which changes the project itself by giving it unique ids. The
        // loaded project is compared with this state.
        std::unique_ptr<Project> published = CloneProject(P());
        for (Course* c : published->courseMap)
            if (c->translation.empty()) c->translation = c->name.empty() ? "NONAME " + std::to_string(c->id) : c->name;
        // With the lessons gone, the project can match the copy again only if the load really
        // brings them back.
        P().scheduleArray.clear();
        // Marks the project as changed, which is what brings up the warning about lost data before
        // the load.
        NeedToBeSaved(1);

        driver->answerPopup(1);  // the unsaved changes will be lost: yes
        // This answer goes to the popup that reports the finished import, so declining the lock
        // does not undo the load.
        driver->answerPopup(2);  // lock the database: cancel
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "LOAD_DB"));
        ASSERT_EQ(4u, driver->popupsShown().size());
        EXPECT_EQ(MAIN_DATA_WILL_BE_LOST, driver->popupsShown()[2].message);
        EXPECT_EQ(MAIN_DB_IMPORT_FINISHED, driver->popupsShown()[3].message);
        // An empty text means that no difference was found.
        EXPECT_EQ("", DiffProjects(*published, P(), DiffOptions{true}));
        EXPECT_EQ(DATABASE_PROJECT, CurrentProjectName());
        EXPECT_NE(std::string::npos, ui::panelTitle(mainPanel).find(DATABASE_PROJECT));
        EXPECT_FALSE(IsProjectChanged());
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(DbCommands, APublishOverAnotherOfficesLockAsksForItsCodeAndAWrongOneStopsIt)
{
    run([&] {
        driver->answerPopup(1);
        driver->answerPopup(1);
        closeHistoryNext();
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "PUBLISH"));
        const std::string me = settings().userName;
        // LockDB records the current user name as the holder of the lock. The name is swapped for
        // that one call and put back before publishing, so that the lock belongs to somebody else.
        settings().userName = "Other office";
        ASSERT_EQ(0, LockDB("their code"));
        settings().userName = me;
        // Leaves the project one lesson short of the database, so a publish that went through
        // would show in the row count: with 10 lessons published, TBSchedule must stay at 10 while
        // the project has 9.
        P().scheduleArray.pop_back();

        // No history screen is prepared here, because a publish stopped by the lock does not open
        // one.
        driver->answerPopup(1);                // replace: yes
        driver->answerPopup(1, "not theirs");  // the lock code
        driver->answerPopup(1);                // wrong lock code
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "PUBLISH"));
        // Two popups from the first publish and three from this one: the replace question at index
        // 2, the code at 3 and the refusal at 4.
        ASSERT_EQ(5u, driver->popupsShown().size());
        EXPECT_NE(std::string::npos, driver->popupsShown()[3].message.find("Other office"));
        EXPECT_TRUE(driver->popupsShown()[3].input);
        EXPECT_EQ(MAIN_DB_WRONG_LOCKCODE, driver->popupsShown()[4].message);
        EXPECT_EQ(std::to_string(P().scheduleArray.size() + 1), count("TBSchedule")) << "nothing published";
        DBLockInfo info;
        // 1 means that the other office's lock still stands after the wrong code. The same call
        // gives 0 further down, because a publish with the right code also releases the lock.
        EXPECT_EQ(1, CheckForDBLock(&info, true));

        driver->answerPopup(1);
        driver->answerPopup(1, "their code");
        driver->answerPopup(1);  // published
        closeHistoryNext();
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "PUBLISH"));
        EXPECT_EQ(MAIN_DB_EXPORT_COMPLETED, driver->popupsShown().back().message);
        EXPECT_EQ(std::to_string(P().scheduleArray.size()), count("TBSchedule"));
        EXPECT_EQ(0, CheckForDBLock(&info, true));
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(DbCommands, TheDirectorysTutorsArePublishedWhenSetAndAFailedImportIsTold)
{
    vt::test::LdapServer server("dn: uid=eva,dc=vesk,dc=test\nobjectClass: inetOrgPerson\nuid: eva\ncn: Eva Zupan\n"
                                "givenName: Eva\nsn: Zupan\nmail: eva@vesk.test\n\n");
    // Checked outside run(), so a server that did not start ends the whole test before the
    // program's loop begins.
    ASSERT_TRUE(server.started()) << server.error();
    run([&] {
        // Set after the start, which reads the settings files.
        AdvancedSettings& a = settings().advanced;
        a.LDAPHost = "127.0.0.1";
        a.LDAPPort = std::to_string(server.port());
        a.LDAPLoginDN = vt::test::LdapServer::kAdmin;
        // Wrong at first, to make the bind fail; the accepted one is set further down, before the
        // last publish.
        a.LDAPPassword = "wrong";
        a.LDAPSearchBase = vt::test::LdapServer::kSuffix;
        a.LDAPAttributeNAME = "givenName";
        a.LDAPAttributeSURNAME = "sn";
        a.LDAPAttributeFLAGSPHYSICAL1 = 0;
        // Not enough by itself: the import before a publish also needs the POWERCAMPUS display
        // flag, which the first two publishes are there to show.
        a.LDAPAlwaysImportBeforeSaveToDB = 1;
        // Kept as text because count() returns text.
        const std::string tutors = std::to_string(P().tutorArray.size());
        // Publishes answering `popups` popups (the first: replace the content, yes).
        auto publish = [&](int popups) {
            for (int i = 0; i < popups; ++i) driver->answerPopup(1);
            // Taken before the menu item is chosen, so the result holds the messages of this
            // publish and none from earlier ones.
            const size_t before = driver->popupsShown().size();
            closeHistoryNext();
            EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "PUBLISH"));
            std::vector<std::string> shown;
            for (size_t i = before; i < driver->popupsShown().size(); ++i)
                shown.push_back(driver->popupsShown()[i].message);
            return shown;
        };
        // Without the tutor system's display flag the setting does nothing.
        settings().displayFlags &= ~POWERCAMPUS;
        EXPECT_EQ((std::vector<std::string>{MAIN_DB_EXP_REWRITE_WARNING, MAIN_DB_EXPORT_COMPLETED}), publish(2));
        settings().displayFlags |= POWERCAMPUS;
        // The failed bind adds one popup between the question and the finish, hence three answers.
        // It does not stop the publish, which goes on with the tutors already in the project.
        EXPECT_EQ((std::vector<std::string>{MAIN_DB_EXP_REWRITE_WARNING,
                                             fmtMsg(LDAP_BIND_FAILED, vt::test::LdapServer::kAdmin, "Invalid credentials"),
                                             MAIN_DB_EXPORT_COMPLETED}),
                  publish(3));
        EXPECT_EQ(nullptr, findTutorByName("Eva", "Zupan"));
        EXPECT_EQ(tutors, count("TBTutor"));

        settings().advanced.LDAPPassword = "geslo-\xe8";  // CP1250 of the server's password
        // Back to two popups: an import that works is not announced and shows itself only in the
        // tutors.
        EXPECT_EQ((std::vector<std::string>{MAIN_DB_EXP_REWRITE_WARNING, MAIN_DB_EXPORT_COMPLETED}), publish(2));
        EXPECT_NE(nullptr, findTutorByName("Eva", "Zupan"));
        EXPECT_EQ(std::to_string(P().tutorArray.size()), count("TBTutor"));
        // One more than at the start: the directory holds a single person, who is added beside the
        // existing tutors.
        EXPECT_EQ(std::to_string(std::stoi(tutors) + 1), count("TBTutor"));
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(DbCommands, SynchroniseLessonsKeepsTheOwnProgrammeAndTakesTheOthersFromTheDatabase)
{
    run([&] {
        EXPECT_TRUE(ui::isMenuItemDimmed(mainMenuBar, "SYNC")) << "no syncsPrograms.txt";
        driver->answerPopup(1);
        driver->answerPopup(1);
        closeHistoryNext();
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "PUBLISH"));
        const Program* own = nullptr;
        for (const Program& g : P().programArray)
            for (const Schedule& s : P().scheduleArray)
                if (!own && TurnPartInPrograms(s.turn_part_id, {g.id})) own = &g;
        ASSERT_NE(nullptr, own);
        // The line starting with # is not taken as a programme. The other line has to be the name
        // exactly as the project has it.
        vt::test::writeFile(data.file("syncsPrograms.txt"), "# this office\n" + own->name + "\n");
        // Reads the list again and enables the menu item, which was set dimmed when there was no
        // file.
        checkSyncPrograms();
        ASSERT_FALSE(ui::isMenuItemDimmed(mainMenuBar, "SYNC"));
        // Holds the id by value, since own points into programArray and a synchronisation may
        // replace what is in there.
        const std::vector<int> ownIds = {own->id};

        // Locally a lesson of the own programme and one of another change.
        std::vector<Schedule>& lessons = P().scheduleArray;
        auto mine = std::find_if(lessons.begin(), lessons.end(),
                                 [&](const Schedule& s) { return TurnPartInPrograms(s.turn_part_id, ownIds); });
        auto theirs = std::find_if(lessons.begin(), lessons.end(),
                                   [&](const Schedule& s) { return !TurnPartInPrograms(s.turn_part_id, ownIds); });
        // Both kinds of lesson must exist in the sample, as the iterators are dereferenced below.
        ASSERT_NE(mine, lessons.end());
        ASSERT_NE(theirs, lessons.end());
        // The marks exist only locally until the synchronisation, so finding or missing them
        // afterwards tells which side each lesson was taken from.
        mine->misc_flags = "{mine}";
        const std::string theirNote = theirs->misc_flags;
        theirs->misc_flags = "{theirs}";
        const size_t count = lessons.size();
        // Cleared so that the changed state checked below can come only from the synchronisation.
        NeedToBeSaved(0);

        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "SYNC"));
        EXPECT_EQ(2u, driver->popupsShown().size()) << "no popup for a synchronisation that went through";
        EXPECT_TRUE(IsProjectChanged());
        ASSERT_EQ(count, P().scheduleArray.size());
        int mineSeen = 0, theirsSeen = 0;
        for (const Schedule& s : P().scheduleArray) {
            mineSeen += s.misc_flags == "{mine}";
            theirsSeen += s.misc_flags == "{theirs}";
        }
        // Exactly one: the own lesson was kept and not doubled by the copy from the database.
        EXPECT_EQ(1, mineSeen);
        EXPECT_EQ(0, theirsSeen) << "the database's lesson replaced the local one (" << theirNote << ")";
        vt::db::Connection db;
        ASSERT_EQ(0, db.open("Driver=SQLite3;Database=" + databaseFile()));
        std::optional<std::string> v;
        // The own lesson has to reach the database as well, so its mark is looked up there.
        ASSERT_EQ(0, db.queryValue("select count(*) from TBSchedule where Misc_Flags = '{mine}'", {}, v));
        EXPECT_EQ("1", v.value_or("?"));
        db.close();

        // Another office's lock: told, nothing changed.
        const std::string me = settings().userName;
        settings().userName = "Other office";
        ASSERT_EQ(0, LockDB("their code"));
        settings().userName = me;
        // The project is now one lesson short of the database. A synchronisation that went through
        // would bring the two together, so count - 1 here and count there show that neither side
        // was touched.
        P().scheduleArray.pop_back();
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "SYNC"));
        ASSERT_EQ(3u, driver->popupsShown().size());
        EXPECT_EQ(0u, driver->popupsShown()[2].message.find(MAIN_DB_LOCKED));
        EXPECT_NE(std::string::npos, driver->popupsShown()[2].message.find("Other office"));
        EXPECT_EQ(count - 1, P().scheduleArray.size());
        // The local variable count hides the fixture's method of that name, hence the explicit
        // this.
        EXPECT_EQ(std::to_string(count), this->count("TBSchedule"));
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(DbCommands, WebChangesAreShownInTheHistoryAndTakenInOrTheDatabaseIsSwitchedOff)
{
    run([&] {
        driver->answerPopup(1);
        driver->answerPopup(1);
        closeHistoryNext();
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "PUBLISH"));
        settings().displayFlags |= SYNC;
        const int id = P().reservationMap.ids.back() + 1;
        // Puts a request straight into the tables, past the program, as a change from outside
        // would arrive. It takes two rows: the reservation and the room it is for.
        auto webRequest = [&](int rid) {
            vt::db::Connection db;
            ASSERT_EQ(0, db.open("Driver=SQLite3;Database=" + databaseFile()));
            ASSERT_EQ(0, db.execute("insert into TBReservation (Reservation_Id, Type, Owner_Id, From_Week, To_Week, "
                                    "From_Day, To_Day, Begins_At, Duration, Merge_Id, Status) values "
                                    "(?, 1, 3, 1, 2, 1, 1, 1, 1, 0, 1)",
                                    {int64_t{rid}}));
            ASSERT_EQ(0, db.execute("insert into TBReservation_Room (Reservation_Id, Room_Id) values (?, ?)",
                                    {int64_t{rid}, int64_t{P().roomArray[0].id}}));
        };
        webRequest(id);
        // It also has to be cleared so that the changed state below can come only from the import.
        NeedToBeSaved(0);  // the publish gave the sample its unique ids
        bool importOffered = false;
        shelltest::whenModal("HISTORY", [&](int panel) {
            // Import must be both visible and enabled here, unlike on the history screen after a
            // publish, where it is hidden.
            importOffered = ui::isVisible(panel, "IMPORT") && !ui::isDimmed(panel, "IMPORT");
            EXPECT_TRUE(driver->click(panel, "IMPORT"));
        });
        // The result tells what happened: 2 when changes were taken in, 1 when there was nothing
        // to do and 0 when the database was switched off on the screen.
        EXPECT_EQ(2, projectIoHooks().checkDBForUpdates(1));
        EXPECT_TRUE(importOffered);
        EXPECT_NE(nullptr, GetReservationById(&P().reservationMap, id));
        EXPECT_TRUE(IsProjectChanged());
        EXPECT_EQ(1, projectIoHooks().checkDBForUpdates(1)) << "nothing new";

        // "Disable database!": nothing is taken in, publish and load wait
        // until the screen is shown again.
        webRequest(id + 1);
        shelltest::whenModal("HISTORY", [&](int panel) { EXPECT_TRUE(driver->click(panel, "DISABLE")); });
        EXPECT_EQ(0, projectIoHooks().checkDBForUpdates(1));
        EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, id + 1));
        EXPECT_EQ(1, dbDisabled);
        EXPECT_TRUE(ui::isMenuItemDimmed(mainMenuBar, "PUBLISH"));
        EXPECT_TRUE(ui::isMenuItemDimmed(mainMenuBar, "LOAD_DB"));
        // While the database is off the check returns 1, as if nothing were new, although request
        // id + 1 is still waiting.
        EXPECT_EQ(1, projectIoHooks().checkDBForUpdates(0));
        EXPECT_EQ(nullptr, GetReservationById(&P().reservationMap, id + 1));
        closeHistoryNext();
        // Opening the history by key is what switches the database on again, so dbDisabled returns
        // to 0 and publishing is possible once more.
        ASSERT_TRUE(driver->key(mainPanel, 0, ui::KEY_CTRL | ui::KEY_F10));
        EXPECT_EQ(0, dbDisabled);
        EXPECT_FALSE(history.empty()) << "the log is read again";
        EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, "PUBLISH"));
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(DbCommands, APublishSendsTheProjectsDeletionsToTheHistoryFirst)
{
    run([&] {
        driver->answerPopup(1);
        driver->answerPopup(1);
        closeHistoryNext();
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "PUBLISH"));
        settings().displayFlags |= SYNC;
        ASSERT_FALSE(P().reservationMap.empty());
        const int gone = P().reservationMap.at(0)->id;
        // A deletion has two parts: the reservation leaves the map, and its id goes on the list
        // that the next publish writes to the history. Without the second part no history row
        // would be expected for it.
        ASSERT_EQ(0, DeleteElementById(&P().reservationMap, gone));
        P().deletedReservationIds.push_back(gone);

        driver->answerPopup(1);
        driver->answerPopup(1);
        closeHistoryNext();
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "PUBLISH"));
        EXPECT_EQ(MAIN_DB_EXPORT_COMPLETED, driver->popupsShown().back().message);
        // The where clause travels in the table argument of count(). One row must record this
        // reservation's deletion.
        EXPECT_EQ("1", count("TBHistoryLog where EventType = 12 and Misc_Id = " + std::to_string(gone)));
        EXPECT_EQ("0", count("TBReservation where Reservation_Id = " + std::to_string(gone)));
        EXPECT_EQ(std::to_string(P().reservationMap.count()), count("TBReservation"));
        // The publish empties the list once the ids are sent, so the next one does not report them
        // a second time.
        EXPECT_TRUE(P().deletedReservationIds.empty());
        // The program's own row is not shown: the two publishes are.
        EXPECT_EQ(2u, history.size());
        EXPECT_EQ(0, driver->unexpected());
    });
}
