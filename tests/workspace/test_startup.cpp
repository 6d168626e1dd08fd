// The real start-up and shutdown, driven offscreen with a temporary data folder.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdio>

#include "model/calendar.h"
#include "model/collation.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/permissions.h"
#include "project/settingsfiles.h"
#include "shellfixture.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

class Startup : public ShellTest {};

TEST_F(Startup, FirstRunCopiesFilesAsksTheLanguageAndWritesConfig)
{
    int chooserSeen = 0;
    bool cancelShown = true;
    shelltest::whenPanel("SEL_LNG", [&](int p) {
        chooserSeen = p;
        cancelShown = ui::isVisible(p, "CANCEL");
        // Preselected: language 2.
        EXPECT_EQ(ui::intValue(p, "LANGUAGES", -1), 2);
        int english = ui::indexOfValue(p, "LANGUAGES", 1);
        ASSERT_GE(english, 0);
        EXPECT_TRUE(driver->chooseItem(p, "LANGUAGES", english));
        EXPECT_TRUE(driver->click(p, "CHOOSE"));
    });
    std::string title;
    int r = start({}, [&] { title = ui::panelTitle(mainPanel); });
    EXPECT_EQ(r, 0);
    EXPECT_NE(chooserSeen, 0);
    EXPECT_FALSE(cancelShown);
    EXPECT_TRUE(loopReached);
    EXPECT_EQ(title.rfind("Vesk Timetable 6.84", 0), 0u) << title;
    EXPECT_TRUE(vt::sys::fileExists(data.file("sortorder")));
    EXPECT_TRUE(vt::sys::fileExists(data.file("genPriorities.txt")));
    EXPECT_TRUE(vt::sys::fileExists(data.file("qmz.settings")));
    std::string config = vt::test::readFile(data.file("config.ini"));
    EXPECT_NE(config.find("language=1"), std::string::npos) << config;
    EXPECT_EQ(mainPanel, 0);  // discarded at the end
}

TEST_F(Startup, ConfiguredLanguageSkipsTheChooserAndLocalises)
{
    writeConfig(2);
    std::string exitLabel, firstView;
    int r = start({}, [&] {
        EXPECT_EQ(shelltest::visiblePanel("SEL_LNG"), 0);
        exitLabel = ui::menuItemLabel(mainMenuBar, "EXIT");
        firstView = ui::itemLabel(mainPanel, "RING", 0);
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(exitLabel, "Izhod");
    EXPECT_EQ(firstView, "Prostor");
}

TEST_F(Startup, DebugFlagFromTheCommandLineInAnyCase)
{
    writeConfig(1);
    EXPECT_EQ(start({"-DEBUG"}), 0);
    EXPECT_EQ(debugFlag, 1);
    EXPECT_EQ(start({"other"}), 0);
    EXPECT_EQ(debugFlag, 0);
}

TEST_F(Startup, GpfWritesThePermissionsFileAndEndsWithoutTheWindow)
{
    writeConfig(1);
    vt::test::LogCapture log;
    int r = start({"-gpf", "ana", "secret1", "1,2", "bor", "secret2", "3", "-debug"});
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(loopReached);
    EXPECT_EQ(debugFlag, 0);  // arguments after -gpf are not examined
    ASSERT_TRUE(vt::sys::fileExists(PermissionsFilePath()));
    LoadSorting();  // the passwords are coded over the collation, which shutdown dropped
    IntList years;
    EXPECT_EQ(ReadUserPermissions("ana", "secret1", &years), 1);
    EXPECT_EQ(years.count(), 2);
    EXPECT_EQ(ReadUserPermissions("bor", "secret2", &years), 1);
    for (const auto& e : log.entries()) EXPECT_EQ(e.message.find("secret"), std::string::npos) << e.message;
}

TEST_F(Startup, ABrokenPanelEndsStartUpWithMinusOne)
{
    writeConfig(1);
    vt::test::TempDir panels;
    // A form whose callback the program does not have.
    vt::test::writeFile(panels.file("workspace.ui"),
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui version=\"4.0\"><class>WORKSPACE</class>"
                        "<widget class=\"QMainWindow\" name=\"WORKSPACE\"><property name=\"callback\" stdset=\"0\">"
                        "<string>NoSuchCallback</string></property><widget class=\"QWidget\" name=\"c\"/></widget>"
                        "<resources/><connections/></ui>");
    SetPanelFolder(panels.path());
    driver->answerPopup(1);
    int r = start({});
    SetPanelFolder("");
    EXPECT_EQ(r, -1);
    EXPECT_FALSE(loopReached);
    ASSERT_FALSE(driver->popupsShown().empty());
    EXPECT_NE(driver->popupsShown().back().message.find("workspace.ui"), std::string::npos);
}

TEST_F(Startup, EmptyUserNameIsAskedUntilGiven)
{
    writeConfig(1);
    // qmz.settings with an empty user name line: defaults, then the name cleared.
    settings().userName.clear();
    driver->answerPopup(2);             // cancel: asked again
    driver->answerPopup(1, "");         // empty: asked again
    driver->answerPopup(1, "Mojca");
    LoadMiscSettings();
    settings().userName.clear();
    SaveMiscDefaults();
    EXPECT_EQ(start({}), 0);
    EXPECT_EQ(driver->popupsShown().size(), 3u);
    EXPECT_EQ(settings().userName, "Mojca");
}

}  // namespace

namespace {

class StartupProject : public ShellTest {};

TEST_F(StartupProject, FirstRunOpensTheSampleOfTheChosenLanguageAndASecondStartTheLastProject)
{
    shelltest::whenPanel("SEL_LNG", [&](int p) {
        driver->chooseItem(p, "LANGUAGES", ui::indexOfValue(p, "LANGUAGES", 1));
        driver->click(p, "CHOOSE");
    });
    std::string title, recent;
    size_t rooms = 0;
    bool changed = true, blank = true;
    EXPECT_EQ(start({}, [&] {
        ui::processSystemEvents();
        blank = vt::ui::TestDriver::isBlank(ui::grabPanel(mainPanel));
        title = ui::panelTitle(mainPanel);
        rooms = P().roomArray.size();
        changed = IsProjectChanged();
        recent = RecentFiles().empty() ? "" : RecentFiles().front();
    }), 0);
    EXPECT_NE(recent.find("samples/sample_uni_lng1.xml"), std::string::npos) << recent;
    EXPECT_NE(title.find(" - "), std::string::npos) << title;
    EXPECT_NE(title.find("sample_uni_lng1.xml"), std::string::npos) << title;
    EXPECT_GT(rooms, 0u);
    EXPECT_FALSE(blank);
    EXPECT_FALSE(changed);
    EXPECT_EQ(projectLoaded, 1);

    // A project of the user's own, opened last time.
    const std::string own = data.file("own.xml");
    vt::test::writeFile(own, vt::test::readFile(recent));
    EXPECT_EQ(start({}, [&] {
        SetLastOpenedFile(own);
    }), 0);
    EXPECT_EQ(start({}, [&] { title = ui::panelTitle(mainPanel); }), 0);
    EXPECT_EQ(title, "Vesk Timetable 6.84 - " + own);
    EXPECT_EQ(shelltest::visiblePanel("SEL_LNG"), 0);
}

TEST_F(StartupProject, WithoutLoadLastTheProgramStartsEmpty)
{
    writeConfig(1);
    EXPECT_EQ(start({}), 0);  // writes the settings file
    LoadMiscSettings();
    settings().displayFlags &= ~LOAD_LAST;
    SaveMiscDefaults();
    std::string title;
    size_t rooms = 1;
    EXPECT_EQ(start({}, [&] {
        SetLastOpenedFile(GetSampleFilename(1));
    }), 0);
    EXPECT_EQ(start({}, [&] {
        title = ui::panelTitle(mainPanel);
        rooms = P().roomArray.size();
    }), 0);
    EXPECT_EQ(title, "Vesk Timetable 6.84");
    EXPECT_EQ(rooms, 0u);
}

TEST_F(StartupProject, AMissingLastProjectIsReportedAndTheProgramGoesOnEmpty)
{
    writeConfig(1);
    EXPECT_EQ(start({}, [&] { SetLastOpenedFile(data.file("gone.xml")); }), 0);
    std::string title;
    driver->answerPopup(1);
    EXPECT_EQ(start({}, [&] { title = ui::panelTitle(mainPanel); }), 0);
    ASSERT_EQ(driver->popupsShown().size(), 1u);
    EXPECT_NE(driver->popupsShown()[0].message.find("gone.xml"), std::string::npos);
    EXPECT_EQ(title, "Vesk Timetable 6.84");
}

}  // namespace

namespace {

class StartupDate : public ShellTest {};

TEST_F(StartupDate, TheDateFieldsShowToday)
{
    writeConfig(1);
    vt::sys::setClock([] {
        vt::sys::DateTime t;
        t.year = 2026;
        t.month = 11;
        t.day = 3;
        t.hour = 9;
        return t;
    });
    std::string date, label;
    int week = 0, expected = -1;
    EXPECT_EQ(start({}, [&] {
        date = ui::text(mainPanel, "DATE");
        label = ui::text(mainPanel, "WEEK");
        week = GetSelectedWeek();
        expected = weekOfSchoolYear(3, 11);
    }), 0);
    vt::sys::setClock({});
    EXPECT_EQ(date, "03.11.2026");
    EXPECT_EQ(week, expected);
    EXPECT_NE(label.find("(" + std::to_string(expected) + ")"), std::string::npos) << label;
}

}  // namespace

namespace {

class StartupFolder : public ShellTest {};

TEST_F(StartupFolder, AnUnusableDataFolderIsReportedAndTheProgramGoesOn)
{
    vt::test::TempDir dir;
    vt::test::writeFile(dir.file("afile"), "x");
    const std::string previous = vt::sys::dataFolder();
    vt::sys::setDataFolder(dir.file("afile") + "/sub");
    driver->answerPopup(1);
    shelltest::whenPanel("SEL_LNG", [&](int p) { driver->click(p, "CHOOSE"); });
    int r = start({});
    vt::sys::setDataFolder(previous);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(loopReached);
    ASSERT_FALSE(driver->popupsShown().empty());
    EXPECT_NE(driver->popupsShown().front().message.find("cannot be created"), std::string::npos);
}

}  // namespace

namespace {

class StartupLanguageOption : public ShellTest {};

TEST_F(StartupLanguageOption, AFirstStartTakesTheNamedLanguageWithoutTheChooser)
{
    int chooserSeen = 0;
    shelltest::whenPanel("SEL_LNG", [&](int p) {
        chooserSeen = p;
        driver->click(p, "CHOOSE");
    });
    std::string title, exitLabel;
    EXPECT_EQ(start({"-language", "1"}, [&] {
        title = ui::panelTitle(mainPanel);
        exitLabel = ui::menuItemLabel(mainMenuBar, "EXIT");
    }), 0);
    EXPECT_EQ(chooserSeen, 0);
    EXPECT_EQ(exitLabel, "Exit");
    EXPECT_NE(title.find("sample_uni_lng1.xml"), std::string::npos) << title;
    std::string config = vt::test::readFile(data.file("config.ini"));
    EXPECT_NE(config.find("language=1"), std::string::npos) << config;

    // Stored as the chooser's answer: a later start without the option keeps it.
    EXPECT_EQ(start({}, [&] { exitLabel = ui::menuItemLabel(mainMenuBar, "EXIT"); }), 0);
    EXPECT_EQ(chooserSeen, 0);
    EXPECT_EQ(exitLabel, "Exit");
}

TEST_F(StartupLanguageOption, AConfiguredLanguageHoldsOverTheOption)
{
    writeConfig(2);
    std::string exitLabel;
    EXPECT_EQ(start({"-LANGUAGE", "1"}, [&] { exitLabel = ui::menuItemLabel(mainMenuBar, "EXIT"); }), 0);
    EXPECT_EQ(exitLabel, "Izhod");
    EXPECT_NE(vt::test::readFile(data.file("config.ini")).find("language=2"), std::string::npos);
}

TEST_F(StartupLanguageOption, AnUnusableNumberLeavesTheChoiceToTheChooser)
{
    for (std::vector<std::string> args : {std::vector<std::string>{"-language", "77"},
                                          std::vector<std::string>{"-language", "x1"},
                                          std::vector<std::string>{"-language"}}) {
        std::remove(data.file("config.ini").c_str());
        int chooserSeen = 0;
        shelltest::whenPanel("SEL_LNG", [&](int p) {
            chooserSeen = p;
            driver->chooseItem(p, "LANGUAGES", ui::indexOfValue(p, "LANGUAGES", 1));
            driver->click(p, "CHOOSE");
        });
        EXPECT_EQ(start(args), 0) << args.size();
        shelltest::cancelWaits();
        EXPECT_NE(chooserSeen, 0) << args.back();
        EXPECT_NE(vt::test::readFile(data.file("config.ini")).find("language=1"), std::string::npos);
    }
}

TEST_F(StartupLanguageOption, TheOptionAfterGpfIsOneOfItsArguments)
{
    // Not examined: a first start still asks, and the permissions file gets
    // "-language" as a user name.
    int chooserSeen = 0;
    shelltest::whenPanel("SEL_LNG", [&](int p) {
        chooserSeen = p;
        driver->click(p, "CHOOSE");
    });
    EXPECT_EQ(start({"-gpf", "-language", "1", "2"}), 0);
    EXPECT_NE(chooserSeen, 0);
    EXPECT_FALSE(loopReached);
    LoadSorting();
    IntList years;
    EXPECT_EQ(ReadUserPermissions("-language", "1", &years), 1);
}

}  // namespace
