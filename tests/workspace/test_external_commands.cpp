// The menu commands of the outside systems, driven offscreen in the running
// program: the mobile-data upload (with a curl on PATH that records its call).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/db.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/projectio.h"
#include "project/settingsfiles.h"
#include "shellfixture.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

class ExternalCommands : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        saved = settings();
        if (const char* p = std::getenv("PATH")) oldPath = p;
        // curl answers with the text of $CURL_ANSWER and counts its calls.
        vt::test::writeFile(bin.file("curl"),
                            "#!/bin/sh\n"
                            "echo call >> \"$CURL_CALLS\"\n"
                            "prev=''\n"
                            "for a in \"$@\"; do\n"
                            "  if [ \"$prev\" = --output ]; then printf '%s' \"$CURL_ANSWER\" > \"$a\"; fi\n"
                            "  prev=\"$a\"\n"
                            "done\n");
        // Without the execute permission the search along PATH would pass over the script and go
        // on to an installed curl.
        ASSERT_EQ(0, ::chmod(bin.file("curl").c_str(), 0755));
        // The script's folder goes in front of the old path, so it is found first while the shell
        // and other tools remain reachable.
        setenv("PATH", (bin.path() + ":" + oldPath.value_or("/usr/bin:/bin")).c_str(), 1);
        setenv("CURL_CALLS", bin.file("calls").c_str(), 1);
        // Success is the default answer. A test can change the variable between two commands,
        // because each curl process inherits the environment as it is when it starts.
        setenv("CURL_ANSWER", "{\"success\": 1}", 1);
    }
    void TearDown() override
    {
        // The settings and the environment are restored before the base class takes down its own
        // part, in the reverse order of SetUp.
        settings() = saved;
        if (oldPath) setenv("PATH", oldPath->c_str(), 1);
        unsetenv("CURL_CALLS");
        unsetenv("CURL_ANSWER");
        ShellTest::TearDown();
    }

    void run(std::function<void()> body) { runInLoop(1, std::move(body)); }

    // Supplies the service code, whose absence the first upload attempt reports, along with host
    // and key. The host is not contacted, since the script answers in place of curl.
    void writeMobileSettings()
    {
        vt::test::writeFile(data.file("mobile.ini"),
                            "[mobile]\nservice_code=SERVICE-CODE-0001\nservice_host=127.0.0.1:9\nupload_key=key\n");
    }

    int curlCalls() const
    {
        // The script creates this file on its first call, so a file that cannot be read counts as
        // zero calls. After that there is one line per call.
        const std::string calls = vt::sys::readFile(bin.file("calls")).value_or("");
        return static_cast<int>(std::count(calls.begin(), calls.end(), '\n'));
    }

    vt::test::TempDir bin;
    Settings saved;
    std::optional<std::string> oldPath;
};

}  // namespace

TEST_F(ExternalCommands, MobileUploadCommandShowsItsOutcome)
{
    run([&] {
        EXPECT_FALSE(IsPendingMenuCallback("MobileUploadCallback"));
        EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, "MOBILE"));

        // Not set up: nothing is sent and the popup says why.
        for (int i = 0; i < 3; ++i) driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "MOBILE"));
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[0].title);
        // Position 0 means the popup begins with the general message. The reason follows it, here
        // the service code that is not set.
        EXPECT_EQ(0u, driver->popupsShown()[0].message.find(MAIN_CANNOT_SEND_MOBILE_DATA));
        EXPECT_NE(std::string::npos, driver->popupsShown()[0].message.find("service code"));
        EXPECT_EQ(0, curlCalls());

        // The file is written while the program is running and the next command succeeds, so the
        // settings are read when the command is used and not just at the start.
        writeMobileSettings();
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "MOBILE"));
        ASSERT_EQ(2u, driver->popupsShown().size());
        EXPECT_EQ(MESSAGE_TITLE, driver->popupsShown()[1].title);
        EXPECT_EQ(OPERATION_SUCCESS, driver->popupsShown()[1].message);
        EXPECT_EQ(1, curlCalls());

        setenv("CURL_ANSWER", "{\"success\": 0, \"error\": \"refused here\"}", 1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "MOBILE"));
        ASSERT_EQ(3u, driver->popupsShown().size());
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[2].title);
        EXPECT_NE(std::string::npos, driver->popupsShown()[2].message.find("refused here"));
        // One call came from the successful upload. The refused one adds two, the upload itself
        // and the post of its error, which makes 3.
        EXPECT_EQ(3, curlCalls()) << "the upload and the error post";
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(ExternalCommands, SavingTheProjectUploadsQuietlyWhenAllowed)
{
    run([&] {
        writeMobileSettings();
        vt::test::ModelBuilder b;
        b.program("-", 0);
        b.room("R1");
        const std::string file = data.file("project.xml");
        // With the flag cleared, saving must not call curl at all, although the mobile settings
        // are complete.
        settings().settingsFlags &= ~ALLOW_MOBILE_EXPORT;
        ASSERT_EQ(0, SaveFile(file));
        EXPECT_EQ(0, curlCalls());
        settings().settingsFlags |= ALLOW_MOBILE_EXPORT;
        setenv("CURL_ANSWER", "{\"success\": 0}", 1);
        ASSERT_EQ(0, SaveFile(file)) << "a failed upload does not fail the save";
        // The first save made no call, so both belong to the second one, again a refused upload
        // followed by its error post.
        EXPECT_EQ(2, curlCalls());
        // No answers were queued in this test: unlike the menu command, an upload made while
        // saving reports its failure without a popup.
        EXPECT_TRUE(driver->popupsShown().empty());
        EXPECT_TRUE(vt::sys::fileExists(file));
    });
}

TEST_F(ExternalCommands, ImportFromADatabaseAddsRoomsAndReports)
{
    run([&] {
        const std::string db = data.file("foreign.db");
        vt::db::Connection raw;
        ASSERT_EQ(0, raw.open("Driver=SQLite3;Database=" + db));
        ASSERT_EQ(0, raw.execute("create table rooms (id integer, name text, seats integer)"));
        ASSERT_EQ(0, raw.execute("insert into rooms values (1, 'Hall A', 80), (2, 'Lab 3', 16)"));
        // The tables are ready and the connection is closed before the import opens the same
        // database file through its own connection string.
        raw.close();
        // The file holds a SELECT for rooms and for nothing else, which the tutor import further
        // down needs in order to fail.
        vt::test::writeFile(data.file("dbsettings.ini"), "[connection]\nimport_db_conn_str=Driver=SQLite3;Database=" +
                                                             db + "\n[sql]\nimport_rooms=select * from rooms\n");
        NeedToBeSaved(0);
        for (const char* item : {"DBIMPORT_ROOMS", "DBIMPORT_TUTORS", "DBIMPORT_PROGRAMS", "DBIMPORT_BRANCHES",
                                 "DBIMPORT_COURSES", "DBIMPORT_STUDENTS"})
            EXPECT_TRUE(ui::menuItemExists(mainMenuBar, item)) << item;
        EXPECT_FALSE(IsPendingMenuCallback("DbImportCallback"));

        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "DBIMPORT_ROOMS"));
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(MESSAGE_TITLE, driver->popupsShown()[0].title);
        EXPECT_EQ(MAIN_IMPORT_FINISHED, driver->popupsShown()[0].message);
        EXPECT_NE(nullptr, findRoomByName("Hall A"));
        EXPECT_NE(nullptr, findRoomByName("Lab 3"));
        EXPECT_TRUE(IsProjectChanged());
        bool listed = false;
        // Labels are searched for the name instead of being compared with it, so other text in a
        // label does not matter.
        for (int i = 0; i < ui::itemCount(mainPanel, "ROOM"); ++i)
            listed = listed || ui::itemLabel(mainPanel, "ROOM", i).find("Lab 3") != std::string::npos;
        EXPECT_TRUE(listed) << "the room list shows the new rooms";

        // Tutors have no SELECT in the file.
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "DBIMPORT_TUTORS"));
        ASSERT_EQ(2u, driver->popupsShown().size());
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[1].title);
        EXPECT_EQ(0u, driver->popupsShown()[1].message.find(MAIN_IMPORT_FAILED));
        // The message has to name the missing key, so the user can see which entry of the ini file
        // to add.
        EXPECT_NE(std::string::npos, driver->popupsShown()[1].message.find("import_tutors"));
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(ExternalCommands, PowerCampusCommandsReportTheirOutcome)
{
    const Settings before = settings();
    settings().displayFlags |= POWERCAMPUS;
    // The flag is written to disk and the settings in memory are put back before the program
    // starts. The PowerCampus items are then enabled because the start reads the saved file.
    ASSERT_EQ(0, SaveMiscDefaults());
    settings() = before;
    run([&] {
        for (const char* item : {"EXPORT_POWERCAMPUS", "SYNC_PC", "STUDENTS_TO_PC", "TEACHERS_TO_PC"})
            EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, item)) << item;
        for (const char* cb : {"ExportToPowerCampusCallback", "SyncToPC", "exportStudPCCallback", "exportProfPCCallback"})
            EXPECT_FALSE(IsPendingMenuCallback(cb)) << cb;

        const std::string db = data.file("pc.db");
        vt::db::Connection raw;
        ASSERT_EQ(0, raw.open("Driver=SQLite3;Database=" + db));
        // Just the two calendar tables are created. The timetable export and the synchronisation
        // can work with them, while the student export at the end finds no table of its own and
        // must fail.
        ASSERT_EQ(0, raw.execute("create table CALENDARDETAIL (event_type, event_name, academic_year, academic_term,"
                                 " academic_session, event_id, event_sub_type, section, start_date, end_date,"
                                 " start_time, end_time, day, notes, create_date, create_time, create_opid,"
                                 " create_terminal, revision_date, revision_time, revision_opid, revision_terminal)"));
        ASSERT_EQ(0, raw.execute("create table CALENDAR (calendar_date, event_key, org_code_id, building_code, room_id,"
                                 " start_time, end_time, day_of_week, event_type, create_date, create_time,"
                                 " create_opid, create_terminal, revision_date, revision_time, revision_opid,"
                                 " revision_terminal, meeting_type, notes)"));
        vt::test::writeFile(data.file("dbsettings.ini"),
                            "[powercampus]\npowercampus_db_conn_str=Driver=SQLite3;Database=" + db + "\n");
        vt::test::ModelBuilder b;
        const int lecture = b.execType("Lecture");
        b.program("-", 0);
        const int br = b.branch(b.program("Physics", 1), "Physics 1", 1);
        const int c = b.course("Mechanics", {br});
        // The lesson takes place once a week in weeks 1-4, so the export is expected to write 4
        // calendar rows.
        const int lesson = b.lesson(c, b.turnPart(b.turn(b.coursePart(c, lecture)), {b.group("A", br)}),
                                    b.room("R1"), 0, 2, 2, 1, 4);
        // A query that yields no value gives "?", which cannot be mistaken for one of the expected
        // counts.
        auto count = [&raw] {
            std::optional<std::string> v;
            raw.queryValue("select count(*) from CALENDAR", {}, v);
            return v.value_or("?");
        };

        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "EXPORT_POWERCAMPUS"));
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(MESSAGE_TITLE, driver->popupsShown()[0].title);
        EXPECT_EQ(MAIN_DB_EXPORT_COMPLETED, driver->popupsShown()[0].message);
        EXPECT_EQ("4", count());
        EXPECT_EQ(0, shelltest::visiblePanel("SPOROCILO")) << "the progress popup is gone";

        // Cutting the lesson to weeks 1-2 leaves two dates. The synchronisation must therefore
        // remove rows, taking the table from 4 to 2, and not just add new ones.
        getScheduleById(P().scheduleArray, lesson)->toWeek = 2;
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "SYNC_PC"));
        EXPECT_EQ(1u, driver->popupsShown().size()) << "a synchronisation that worked says nothing";
        EXPECT_EQ("2", count());

        // The synchronisation needed no answer, so the next one is queued only now, for the error
        // popup of the student export.
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "STUDENTS_TO_PC"));
        ASSERT_EQ(2u, driver->popupsShown().size());
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[1].title);
        EXPECT_EQ(0u, driver->popupsShown()[1].message.find(MAIN_DB_EXPORT_FAILED));
        EXPECT_NE(std::string::npos,
                  driver->popupsShown()[1].message.find("Error deleting student data from powercampus database!"));
        // The test's own connection stayed open beside the program's so that count could look into
        // the table after each command.
        raw.close();
        EXPECT_EQ(0, driver->unexpected());
    });
}
