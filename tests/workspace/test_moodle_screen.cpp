// The Moodle message screen and the Moodle menu commands, driven offscreen in
// the running program against an SQLite Moodle database.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/course.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"
#include "platform/db.h"
#include "platform/ui/ui.h"
#include "project/settingsfiles.h"
#include "project/singlevalue.h"
#include "shellfixture.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "workspace/moodlescreen.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

// Runs `action` once the message screen's modal loop runs.
void whenScreen(std::function<void(int panel)> action)
{
    // Being visible is not enough: the panel's loop must run as well, so that the action's click
    // on CLOSE has a loop to end. The panel is looked up again when the action fires, and the
    // action is held by value because it runs after this call has returned.
    shelltest::when(
        [] {
            int p = shelltest::visiblePanel("MOODLE_MESSAGE");
            return p && ui::panelLoopRunning(p);
        },
        [action] { action(shelltest::visiblePanel("MOODLE_MESSAGE")); });
}

// Collects the item texts of a ring in display order, so a test can compare the whole list at
// once.
std::vector<std::string> labels(int panel, const char* ring)
{
    std::vector<std::string> out;
    for (int i = 0; i < ui::itemCount(panel, ring); ++i) out.push_back(ui::itemLabel(panel, ring, i));
    return out;
}

// Drives the program against a small SQLite database that stands for Moodle. The program finds it
// through dbsettings.ini, while the tests look into the same file through their own connection,
// raw, and so check what was really written.
class MoodleScreen : public ShellTest {
protected:
    void run(std::function<void()> body)
    {
        // The database and the model are ready before the body opens a screen, and all three run
        // within the program's loop.
        runInLoop(1, [&] {
            prepareDatabase();
            build();
            body();
        });
    }

    void prepareDatabase()
    {
        const std::string db = data.file("moodle.db");
        // The settings file names the same database file that raw opens next. The prefix mdl is
        // why the tables below start with mdl_.
        vt::test::writeFile(data.file("dbsettings.ini"), "[moodle]\nmoodle_db_conn_str=Driver=SQLite3;Database=" + db +
                                                             "\nmoodle_prefix=mdl\n");
        ASSERT_EQ(0, raw.open("Driver=SQLite3;Database=" + db));
        // One news forum for each course and a single user, number 3; other user numbers have no
        // row. The event table is left out here, and the export test creates it itself.
        for (const char* sql : {
                 "create table mdl_course (id integer primary key, shortname text)",
                 "create table mdl_forum (id integer primary key, type text, course integer)",
                 "create table mdl_forum_discussions (id integer primary key, course integer, forum integer,"
                 " name text, userid integer, timemodified integer, firstpost integer)",
                 "create table mdl_forum_posts (id integer primary key, discussion integer, userid integer,"
                 " created integer, modified integer, subject text, message text, attachment text)",
                 "create table mdl_user (id integer primary key, firstname text, lastname text)",
                 "insert into mdl_course (id, shortname) values (1, 'MECH'), (2, 'OPT'), (3, 'CHEM')",
                 "insert into mdl_forum (id, type, course) values (11, 'news', 1), (12, 'news', 2),"
                 " (13, 'news', 3)",
                 "insert into mdl_user (id, firstname, lastname) values (3, 'Ana', 'Kos')",
             })
            ASSERT_EQ(0, raw.execute(sql)) << sql << ": " << raw.errorMessage();
    }

    // Mechanics (REDNI, year 1), Optics (REDNI, year 2), Chemistry
    // (IZREDNI, year 1) and Loose (no Moodle course, no branch).
    void build()
    {
        vt::test::ModelBuilder b;
        b.program("-", 0);  // the first programme is not listed
        const int prog = b.program("Physics", 3);
        const int r1 = b.branch(prog, "REDNI Physics 1", 1);
        const int r2 = b.branch(prog, "REDNI Physics 2", 2);
        const int i1 = b.branch(prog, "IZREDNI Physics 1", 1);
        mech = b.course("Mechanics", {r1});
        optics = b.course("Optics", {r2});
        chem = b.course("Chemistry", {i1});
        loose = b.course("Loose", {});
        // A course is matched to Moodle by its code, which equals a shortname above: MECH is
        // Moodle course 1, OPT is 2 and CHEM is 3. Loose gets no code, so posting for it has to
        // ask for a pairing.
        getCourseById(mech)->code = "MECH";
        getCourseById(optics)->code = "OPT";
        getCourseById(chem)->code = "CHEM";
    }

    // Course ids of the posts written, in order.
    std::vector<std::string> postedCourses()
    {
        std::vector<vt::db::Row> rows;
        EXPECT_EQ(0, raw.query("select course from mdl_forum_discussions order by id", {}, rows));
        std::vector<std::string> out;
        // A missing course id shows up as the text NULL instead of vanishing, so a faulty row
        // would still fail the comparison.
        for (const auto& r : rows) out.push_back(r[0].value_or("NULL"));
        return out;
    }

    void TearDown() override
    {
        // The test's own connection is closed while the base fixture is still in place.
        raw.close();
        ShellTest::TearDown();
    }

    // Ids in the model, set by build(). They are not the Moodle ids that postedCourses() returns.
    int mech = 0, optics = 0, chem = 0, loose = 0;
    vt::db::Connection raw;
};

}  // namespace

TEST_F(MoodleScreen, MenuCommandsAreThereAndDimmedWithoutTheMoodleFlag)
{
    run([&] {
        for (const char* cb : {"ExportToMoodleCallback", "ExportChgToMoodleCallback"}) {
            EXPECT_TRUE(ui::isCallbackRegistered(cb)) << cb;
            EXPECT_FALSE(IsPendingMenuCallback(cb)) << cb;
        }
        // A precondition: with the flag already set, the dimming below would prove nothing.
        ASSERT_FALSE(settings().displayFlags & MOODLE);
        EXPECT_TRUE(ui::isMenuItemDimmed(mainMenuBar, "EXPORT_MDL"));
        EXPECT_TRUE(ui::isMenuItemDimmed(mainMenuBar, "EXPORT_MDL_CHG"));
    });
}

TEST_F(MoodleScreen, MenuCommandsAreEnabledWithTheMoodleFlag)
{
    // The flag goes to the settings file and the settings in memory are put back at once. When the
    // flag is on inside the run, it can therefore only have been read from the file.
    const Settings saved = settings();
    settings().displayFlags |= MOODLE;
    ASSERT_EQ(0, SaveMiscDefaults());
    settings() = saved;
    run([&] {
        EXPECT_TRUE(settings().displayFlags & MOODLE);
        EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, "EXPORT_MDL"));
        EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, "EXPORT_MDL_CHG"));
    });
    // Loading the file has set the flag in the global settings again, so they are restored a
    // second time.
    settings() = saved;
}

TEST_F(MoodleScreen, MessageCommandOpensWithTheCourseOfTheCourseView)
{
    run([&] {
        // The flag is off in this test, so the item is enabled by hand to make the command
        // reachable.
        ui::setMenuItemDimmed(mainMenuBar, "EXPORT_MDL_CHG", false);
        // The selectors as after a load.
        if (workspaceHooks().afterLoad) workspaceHooks().afterLoad();
        // Each hook may be unset and is tested before the call. The defaults are looked up after
        // the selectors have been refilled.
        if (workspaceHooks().findDefaults) workspaceHooks().findDefaults();
        ChangeView(VIEW_COURSE);
        // Optics belongs to a branch of year 2, so the year is chosen first and the course is then
        // looked up in the list for that year.
        const int year2 = ui::indexOfValue(mainPanel, "YEAR_2", 2);
        ASSERT_GE(year2, 0);
        ASSERT_TRUE(driver->chooseItem(mainPanel, "YEAR_2", year2));
        const int index = ui::indexOfValue(mainPanel, "COURSE", optics);
        ASSERT_GE(index, 0);
        // The change of year may already have made Optics the current course, and then there is
        // nothing to choose.
        if (ui::getIndex(mainPanel, "COURSE") != index) {
            ASSERT_TRUE(driver->chooseItem(mainPanel, "COURSE", index));
        }
        // If the selection had not taken effect, the screen would open with another course and the
        // checks below would mislead.
        ASSERT_EQ(optics, MdlCommandCourse());

        std::string course, status;
        std::vector<std::string> modes, years;
        std::vector<int> modeValues;
        bool yearDimmed = false, yearDimmedInMode1 = true;
        // The state at opening is read first and the mode is changed afterwards, so yearDimmed
        // belongs to mode 0 and yearDimmedInMode1 to mode 1.
        whenScreen([&](int p) {
            course = ui::text(p, "COURSE");
            status = ui::text(p, "STATUS");
            modes = labels(p, "MODE");
            for (int i = 0; i < ui::itemCount(p, "MODE"); ++i) modeValues.push_back(ui::itemValue(p, "MODE", i));
            years = labels(p, "YEAR");
            yearDimmed = ui::isDimmed(p, "YEAR");
            EXPECT_TRUE(driver->chooseItem(p, "MODE", 1));
            yearDimmedInMode1 = ui::isDimmed(p, "YEAR");
            EXPECT_TRUE(driver->click(p, "CLOSE"));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "EXPORT_MDL_CHG"));
        EXPECT_EQ("Optics", course);
        EXPECT_EQ("", status);
        EXPECT_EQ((std::vector<int>{0, 1, 2}), modeValues);
        EXPECT_EQ(3u, modes.size());
        // The entry for all years comes first, so the index of a year's item equals the year's
        // number.
        EXPECT_EQ((std::vector<std::string>{MDL_ALL_YEARS_TEXT, "1. " + SEL_YEAR, "2. " + SEL_YEAR, "3. " + SEL_YEAR}),
                  years);
        EXPECT_TRUE(yearDimmed);
        EXPECT_FALSE(yearDimmedInMode1);
        EXPECT_EQ(0, shelltest::visiblePanel("MOODLE_MESSAGE")) << "closed";

        // Outside the course view there is no course: mode 0 says so.
        ChangeView(VIEW_ROOM);
        EXPECT_EQ(0, MdlCommandCourse());
        whenScreen([&](int p) {
            course = ui::text(p, "COURSE");
            status = ui::text(p, "STATUS");
            // Without a course, POST writes nothing and keeps the screen open with the reason in
            // STATUS. This time the screen is left by its close box, so both ways out are covered.
            EXPECT_TRUE(driver->click(p, "POST"));
            EXPECT_EQ(MDL_NO_COURSE_TEXT, ui::text(p, "STATUS"));
            EXPECT_TRUE(driver->closeBox(p));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "EXPORT_MDL_CHG"));
        EXPECT_EQ(MDL_NO_COURSE_TEXT, course);
        EXPECT_EQ(MDL_NO_COURSE_TEXT, status);
        EXPECT_TRUE(postedCourses().empty());
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(MoodleScreen, PostingRemembersTheMessageAndShowsTheOutcome)
{
    run([&] {
        // The last message is remembered in three files. They are filled before the screen opens,
        // because that is when it shows them.
        ASSERT_EQ(0, SaveToFile(MdlSubjectPath(), "Old subject"));
        ASSERT_EQ(0, SaveToFile(MdlBodyPath(), "Old body"));
        ASSERT_EQ(0, SaveToFileLL(MdlUserPath(), 3));
        std::string subject, body, user, name, unknownName, posted;
        unsigned postedColor = 1, failedColor = 0;
        std::string failed;
        whenScreen([&](int p) {
            subject = ui::text(p, "SUBJECT");
            body = ui::text(p, "BODY");
            user = ui::text(p, "USER_ID");
            name = ui::text(p, "USER_NAME");
            ui::setText(p, "USER_ID", "99");
            // Enter makes the screen look the number up. User 99 has no row, so the name field
            // must say so instead of keeping Ana Kos.
            EXPECT_TRUE(driver->key(p, "USER_ID", ui::KEY_ENTER));
            unknownName = ui::text(p, "USER_NAME");
            ui::setText(p, "USER_ID", "3");
            EXPECT_TRUE(driver->key(p, "USER_ID", ui::KEY_ENTER));
            ui::setText(p, "SUBJECT", "Room change");
            ui::setText(p, "BODY", "Tuesday's lecture moves to R2.");
            EXPECT_TRUE(driver->click(p, "POST"));
            posted = ui::text(p, "STATUS");
            postedColor = ui::textColor(p, "STATUS");
            EXPECT_TRUE(driver->click(p, "CLOSE"));
        });
        // Called directly with a course id, so no course view is needed. The call returns once the
        // handler has clicked CLOSE.
        EXPECT_EQ(0, MdlManageMessages(mech));
        EXPECT_EQ("Old subject", subject);
        EXPECT_EQ("Old body", body);
        EXPECT_EQ("3", user);
        EXPECT_EQ("Ana Kos", name);
        EXPECT_EQ(MDL_NO_USER_TEXT, unknownName);
        EXPECT_EQ(MDL_POSTED_TEXT, posted);
        // Red is kept for failure; the exact colour of success is left open.
        EXPECT_NE(0xFF0000u, postedColor);
        EXPECT_EQ((std::vector<std::string>{"1"}), postedCourses());
        // The files hold the bare text, with no line end added.
        EXPECT_EQ("Room change", vt::test::readFile(MdlSubjectPath()));
        EXPECT_EQ("Tuesday's lecture moves to R2.", vt::test::readFile(MdlBodyPath()));
        EXPECT_EQ(3, ReadFromFileLL(MdlUserPath()));

        // The pairing prompt for Loose is cancelled: the post fails, and the
        // message posted last stays remembered.
        whenScreen([&](int p) {
            // Answer 2 cancels the prompt that POST opens, and it must be waiting before the
            // click.
            driver->answerPopup(2);
            ui::setText(p, "SUBJECT", "Not posted");
            ui::setText(p, "BODY", "Never sent.");
            ui::setText(p, "USER_ID", "4");
            EXPECT_TRUE(driver->click(p, "POST"));
            failed = ui::text(p, "STATUS");
            failedColor = ui::textColor(p, "STATUS");
            EXPECT_TRUE(driver->click(p, "CLOSE"));
        });
        EXPECT_EQ(0, MdlManageMessages(loose));
        EXPECT_EQ(MDL_POST_FAILED_TEXT, failed);
        EXPECT_EQ(0xFF0000u, failedColor);
        EXPECT_EQ(1u, postedCourses().size());
        EXPECT_EQ("Room change", vt::test::readFile(MdlSubjectPath()));
        EXPECT_EQ("Tuesday's lecture moves to R2.", vt::test::readFile(MdlBodyPath()));
        // User 4 was entered but the post failed, so the file keeps 3, the user of the last
        // successful post.
        EXPECT_EQ(3, ReadFromFileLL(MdlUserPath()));
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(MoodleScreen, ModesPostToTheCoursesOfTheirBranchesAndYear)
{
    run([&] {
        // year 0 stands for all years. The expected courses are listed in the order in which the
        // function returns them.
        struct Case {
            int mode, year;
            std::vector<int> courses;
        };
        const Case cases[] = {
            {MDL_MODE_COURSE, 0, {chem}},
            {MDL_MODE_REDNI, 0, {mech, optics}},
            {MDL_MODE_REDNI, 2, {optics}},
            {MDL_MODE_IZREDNI, 0, {chem}},
            {MDL_MODE_IZREDNI, 2, {}},
        };
        // Chemistry is passed as the current course in each case, yet the branch modes ignore it.
        // The name IZREDNI contains REDNI, so matching by substring would wrongly add Chemistry to
        // the REDNI rows; year 2 has no IZREDNI branch and gives an empty list.
        for (const Case& c : cases)
            EXPECT_EQ(c.courses, MdlMessageCourses(c.mode, chem, c.year)) << c.mode << " " << c.year;
        EXPECT_TRUE(MdlMessageCourses(MDL_MODE_COURSE, 0, 0).empty());

        // Mode 1 for year 1 from the screen posts to Mechanics only.
        whenScreen([&](int p) {
            EXPECT_TRUE(driver->chooseItem(p, "MODE", 1));
            // Item 0 means all years, so item 1 is year 1. The screen is opened for Chemistry, but
            // the post must go to the branch's course instead.
            EXPECT_TRUE(driver->chooseItem(p, "YEAR", 1));
            EXPECT_TRUE(driver->click(p, "POST"));
            EXPECT_EQ(MDL_POSTED_TEXT, ui::text(p, "STATUS"));
            EXPECT_TRUE(driver->click(p, "CLOSE"));
        });
        EXPECT_EQ(0, MdlManageMessages(chem));
        EXPECT_EQ((std::vector<std::string>{"1"}), postedCourses());
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(MoodleScreen, ExportCommandWritesTheEventsAndReportsTheOutcome)
{
    run([&] {
        // The export writes to this table, which the fixture does not create.
        ASSERT_EQ(0, raw.execute("create table mdl_event (id integer primary key autoincrement, name text,"
                                 " description text, format integer, courseid integer, groupid integer,"
                                 " userid integer, repeatid integer, instance integer, timestart integer,"
                                 " timeduration integer, visible integer, sequence integer, timemodified integer)"));
        vt::test::ModelBuilder more;  // a fresh project: one lesson of Mechanics over weeks 1-4
        const int lecture = more.execType("Lecture");
        more.program("-", 0);
        const int br = more.branch(more.program("Physics", 1), "REDNI Physics 1", 1);
        const int c = more.course("Mechanics", {br});
        // The new project replaces the one from build(), so its course needs the code again to be
        // matched to Moodle course 1.
        getCourseById(c)->code = "MECH";
        more.lesson(c, more.turnPart(more.turn(more.coursePart(c, lecture)), {more.group("A", br)}),
                    more.room("R1"), 0, 2, 2, 1, 4);
        ui::setMenuItemDimmed(mainMenuBar, "EXPORT_MDL", false);

        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "EXPORT_MDL"));
        EXPECT_TRUE(driver->popupsShown().empty()) << "a successful export says nothing";
        std::optional<std::string> count;
        // The lesson is one row in the model but takes place in weeks 1 to 4, and each week
        // becomes an event: four rows.
        ASSERT_EQ(0, raw.queryValue("select count(*) from mdl_event where courseid = 1", {}, count));
        EXPECT_EQ("4", count.value_or(""));
        EXPECT_EQ(0, shelltest::visiblePanel("SPOROCILO")) << "the progress popup is gone";

        // The export first deletes its former events, so without the table it fails at that step,
        // and the message ends up naming the deletion.
        ASSERT_EQ(0, raw.execute("drop table mdl_event"));
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "EXPORT_MDL"));
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[0].title);
        // Position 0 means the message starts with the general text; the detail checked next may
        // stand anywhere after it.
        EXPECT_EQ(0u, driver->popupsShown()[0].message.find(MAIN_DB_EXPORT_FAILED));
        EXPECT_NE(std::string::npos, driver->popupsShown()[0].message.find("Error deleting from moodle database!"));
        EXPECT_EQ(0, driver->unexpected());
    });
}
