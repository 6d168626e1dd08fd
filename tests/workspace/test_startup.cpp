// The real start-up and shutdown, driven offscreen with a temporary data folder.
#include <gtest/gtest.h>

#include "project/recovery.h"

#include <QCoreApplication>
#include <QImage>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "model/calendar.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "project/permissions.h"
#include "project/settingsfiles.h"
#include "shellfixture.h"
#include "forms/fillers.h"
#include "workspace/shell.h"
#include "workspace/mainfillers.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

// Adds nothing to ShellTest and exists to name the group. start runs the program from start-up to
// shutdown, calling the given function while the main window is up, and returns the exit code.
class Startup : public ShellTest {};

// With no config.ini in the data folder the program must ask for the language, copy its starting
// files and store the choice.
TEST_F(Startup, FirstRunCopiesFilesAsksTheLanguageAndWritesConfig)
{
    int chooserSeen = 0;
    // Starts as true, so the false expected below can come only from the handler.
    bool cancelShown = true;
    // Registered before start, because the chooser comes up during start-up and waits there for an
    // answer.
    shelltest::whenPanel("SEL_LNG", [&](int p) {
        chooserSeen = p;
        cancelShown = ui::isVisible(p, "CANCEL");
        // No language is known yet: the chooser speaks both.
        EXPECT_EQ(ui::panelTitle(p), "Language / Jezik");
        EXPECT_EQ(ui::label(p, "CHOOSE"), "Choose / Izberi");
        // Preselected: language 2.
        EXPECT_EQ(ui::intValue(p, "LANGUAGES", -1), 2);
        // Items are chosen by position while the list keeps the language number as its value, so
        // the number is turned into a position first.
        int english = ui::indexOfValue(p, "LANGUAGES", 1);
        ASSERT_GE(english, 0);
        EXPECT_TRUE(driver->chooseItem(p, "LANGUAGES", english));
        EXPECT_TRUE(driver->click(p, "CHOOSE"));
    });
    std::string title;
    // The title is read in the loop, since the window no longer exists when start returns.
    int r = start({}, [&] { title = ui::panelTitle(mainPanel); });
    EXPECT_EQ(r, 0);
    EXPECT_NE(chooserSeen, 0);
    EXPECT_FALSE(cancelShown);
    EXPECT_TRUE(loopReached);
    // rfind with position 0 tests the beginning only. The name of the opened project may follow.
    EXPECT_EQ(title.rfind("Vesk Timetable 6.84", 0), 0u) << title;
    EXPECT_TRUE(vt::sys::fileExists(data.file("sortorder")));
    EXPECT_TRUE(vt::sys::fileExists(data.file("genPriorities.txt")));
    EXPECT_TRUE(vt::sys::fileExists(data.file("qmz.settings")));
    // The files a user edits by hand are there to start from.
    for (const char* name : {"qmz.scheme", "qmz.templates"}) {
        EXPECT_TRUE(vt::sys::fileExists(data.file(name))) << name;
        // The copies must equal the shipped files byte for byte.
        EXPECT_EQ(vt::test::readFile(vt::sys::findShippedFile(name)), vt::test::readFile(data.file(name))) << name;
    }
    std::string config = vt::test::readFile(data.file("config.ini"));
    // 1 is the language clicked, not the 2 that was preselected.
    EXPECT_NE(config.find("language=1"), std::string::npos) << config;
    EXPECT_EQ(mainPanel, 0);  // discarded at the end
}

TEST_F(Startup, TemporariesOfInterruptedSavesInTheDataFolderAreRemoved)
{
    // A stored language keeps the chooser out of this test.
    vt::test::writeFile(data.file("config.ini"), "[config]\nlanguage=1\n");
    // Leftovers carry .tmp, with or without a dash, and six more characters after the name of the
    // real file.
    const std::vector<std::string> stale = {".RECOVER1.xml.tmp-Ab12Cd", ".config.ini.tmp-x1Y2z3",
                                            "qmz.settings.tmpQ1w2E3"};
    // These come close but must stay: a hidden file without .tmp, an ending of five characters
    // instead of six, and a name that merely ends in .tmp.
    const std::vector<std::string> kept = {".hidden", ".RECOVER1.xml.tmp-short", "notes.tmp"};
    for (const auto* group : {&stale, &kept})
        for (const std::string& f : *group) vt::test::writeFile(data.file(f), "x");
    // Opened before the start so that it catches the message about the clean-up.
    vt::test::LogCapture log;
    EXPECT_EQ(start({}, [] {}), 0);
    for (const std::string& f : stale) EXPECT_FALSE(vt::sys::fileExists(data.file(f))) << f;
    for (const std::string& f : kept) EXPECT_TRUE(vt::sys::fileExists(data.file(f))) << f;
    EXPECT_TRUE(log.contains("Removed 3 temporary files of interrupted saves", LOG_INFO));
}

TEST_F(Startup, ConfiguredLanguageSkipsTheChooserAndLocalises)
{
    writeConfig(2);
    std::string exitLabel, firstView, firstRoom;
    // Labels are collected while the window exists and compared after shutdown.
    int r = start({}, [&] {
        EXPECT_EQ(shelltest::visiblePanel("SEL_LNG"), 0);
        exitLabel = ui::menuItemLabel(mainMenuBar, "EXIT");
        firstView = ui::itemLabel(mainPanel, "RING", 0);
        firstRoom = ui::itemLabel(mainPanel, "ROOM", 0);
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(exitLabel, "Izhod");
    EXPECT_EQ(firstView, "Prostor");
    EXPECT_EQ(firstRoom, "Predavalnica A1 (233 sed., Projektor, Tabla, E19x12)");  // the sample of the language
}

// Qt's own dialogs speak the chosen language: its catalog (qt_sl.qm for
// Slovenian) is installed at start-up; English leaves Qt's own texts.
TEST_F(Startup, QtDialogsSpeakTheChosenLanguage)
{
    // Slovenian first, English second, so the second round also shows that the catalog of the
    // first does not stay behind.
    for (int language : {2, 1}) {
        SCOPED_TRACE(language);
        writeConfig(language);
        QString save;
        // translate gives back the source text when no installed catalog has an entry, which is
        // what English relies on.
        EXPECT_EQ(0, start({}, [&] { save = QCoreApplication::translate("QFileDialog", "&Save"); }));
        if (language == 2) EXPECT_NE(save, QStringLiteral("&Save"));
        else EXPECT_EQ(save, QStringLiteral("&Save"));
    }
}

// The window's place: kept in config.ini at the end, restored (inside the
// screen) at the next start; a first start takes most of a large screen.
TEST(WindowPlace, FirstStartKeptPlaceAndTheScreensBounds)
{
    const ui::Rect screen{0, 0, 1600, 1000};
    ConfigValues first;
    // Without a kept place the window takes nine tenths of the screen, centred: 1600 gives 1440
    // with 80 left over on each side, and 1000 gives 900 with 50 above and below.
    const ui::Rect a = MainWindowPlace(first, screen);
    EXPECT_EQ(a.width, 1440);
    EXPECT_EQ(a.height, 900);
    EXPECT_EQ(a.left, 80);
    EXPECT_EQ(a.top, 50);
    ConfigValues kept;
    kept.window_left = 30, kept.window_top = 40, kept.window_width = 1200, kept.window_height = 800;
    // This place lies fully inside the screen, so it is taken unchanged.
    const ui::Rect b = MainWindowPlace(kept, screen);
    EXPECT_EQ(b.left, 30);
    EXPECT_EQ(b.top, 40);
    EXPECT_EQ(b.width, 1200);
    EXPECT_EQ(b.height, 800);
    // Kept on a larger screen than the one now there: pulled back onto it.
    kept.window_left = 1500, kept.window_top = -50, kept.window_width = 2400, kept.window_height = 700;
    // The width of 2400 is cut to 1600, which leaves 0 as the one possible left edge. The top of
    // -50 rises to 0, and the height of 700 fits and stays.
    const ui::Rect c = MainWindowPlace(kept, screen);
    EXPECT_EQ(c.width, 1600);
    EXPECT_EQ(c.left, 0);
    EXPECT_EQ(c.top, 0);
    EXPECT_EQ(c.height, 700);
}

TEST_F(Startup, TheWindowsPlaceIsKeptInConfigIniAndRestored)
{
    // (The offscreen screen is smaller than the base size, which it then allows.)
    writeConfig(1, "window_left=12\r\nwindow_top=8\r\nwindow_width=960\r\nwindow_height=700\r\n");
    ui::Rect seen;
    EXPECT_EQ(0, start({}, [&] {
        // Taken before the resize, to show the place read from config.ini.
        seen = ui::panelPlacement(mainPanel);
        // The user makes it larger; the room list widens with it.
        const int roomWidth = ui::ctrlRect(mainPanel, "ROOM").width;
        ASSERT_TRUE(driver->resizeByUser(mainPanel, 1180, 780));
        // The window grows by 220, from 960 to 1180, while the list is expected to gain 180.
        EXPECT_EQ(ui::ctrlRect(mainPanel, "ROOM").width, roomWidth + 180);
    }));
    EXPECT_EQ(seen.width, 960);
    EXPECT_EQ(seen.height, 700);
    const std::string config = vt::test::readFile(data.file("config.ini"));
    // What is stored is the size the user left, not the one read at the start.
    EXPECT_NE(config.find("window_width=1180"), std::string::npos) << config;
    EXPECT_NE(config.find("window_height=780"), std::string::npos) << config;
    EXPECT_NE(config.find("window_left="), std::string::npos);
}

// The second start, without the flag, must set the global back to 0 and not keep the value of the
// first.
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
    // After -gpf the arguments go in threes: user name, password and a list of years separated by
    // commas.
    int r = start({"-gpf", "ana", "secret1", "1,2", "bor", "secret2", "3", "-debug"});
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(loopReached);
    EXPECT_EQ(debugFlag, 0);  // arguments after -gpf are not examined
    ASSERT_TRUE(vt::sys::fileExists(PermissionsFilePath()));
    LoadSorting();  // the passwords are coded over the collation, which shutdown dropped
    IntList years;
    EXPECT_EQ(ReadUserPermissions("ana", "secret1", &years), 1);
    // "1,2" is read as two years.
    EXPECT_EQ(years.count(), 2);
    EXPECT_EQ(ReadUserPermissions("bor", "secret2", &years), 1);
    // The passwords came in on the command line, and no log entry may repeat them.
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
    // One popup is expected, reporting the panel that failed.
    driver->answerPopup(1);
    int r = start({});
    // The panel folder is global. It is put back before the first ASSERT, which could leave the
    // test early.
    SetPanelFolder("");
    EXPECT_EQ(r, -1);
    EXPECT_FALSE(loopReached);
    ASSERT_FALSE(driver->popupsShown().empty());
    // The report has to name the file, or the user could not tell which panel is broken.
    EXPECT_NE(driver->popupsShown().back().message.find("workspace.ui"), std::string::npos);
}

// Runs three starts in one test: two that fail at different stages and a normal one, which shows
// that the failures leave nothing behind.
TEST_F(Startup, AMissingMenuBarOrPanelLanguageFileEndsStartUpWithMinusOne)
{
    writeConfig(1);
    vt::test::TempDir panels;
    SetPanelFolder(panels.path());
    // A main window without its menu bar.
    vt::test::writeFile(panels.file("workspace.ui"),
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ui version=\"4.0\"><class>WORKSPACE</class>"
                        "<widget class=\"QMainWindow\" name=\"WORKSPACE\"><widget class=\"QWidget\" name=\"c\"/></widget>"
                        "<resources/><connections/></ui>");
    driver->answerPopup(1);
    EXPECT_EQ(start({}), -1);
    EXPECT_FALSE(loopReached);
    // The window itself could be loaded, so it has to be discarded again when the menu bar turns
    // out to be absent.
    EXPECT_EQ(mainPanel, 0);
    ASSERT_FALSE(driver->popupsShown().empty());
    EXPECT_NE(driver->popupsShown()[0].message.find("workspace.ui"), std::string::npos);

    // A resident panel whose language file is missing: language 3 has its
    // messages and every panel's texts in the data folder but the last
    // resident panel's.
    std::remove(panels.file("workspace.ui").c_str());
    SetPanelFolder("");
    // The last of the resident panels, so the ones before it find their texts and the start fails
    // late.
    const std::string missing = residentPanels().back().file;
    vt::sys::makeFolders(data.file("lng"));
    // The folder is found through one file known to be in it.
    const std::filesystem::path shipped = std::filesystem::path(vt::sys::findShippedFile("lng/lng1.ini")).parent_path();
    ASSERT_FALSE(shipped.empty());
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        std::string name = entry.path().filename().string();
        const size_t at = name.rfind("_lng1.lwl");
        // Files of language 1 are copied as language 3: lng1.ini becomes lng3.ini and
        // izvajalec_lng1.lwl becomes izvajalec_lng3.lwl. Comparing at + 9 with the length makes
        // sure the nine-character ending really is at the end.
        if (name == "lng1.ini") name = "lng3.ini";
        else if (at != std::string::npos && at + 9 == name.size()) name = name.substr(0, at) + "_lng3.lwl";
        else continue;
        // The function gives a path starting with "lng/". Dropping these four characters leaves
        // the bare name to compare.
        if (name == PanelLanguageFileName(missing, 3).substr(4)) continue;
        std::filesystem::copy_file(entry.path(), data.file("lng/" + name));
    }
    writeConfig(3);
    driver->answerPopup(1);
    EXPECT_EQ(start({}), -1);
    EXPECT_FALSE(loopReached);
    ASSERT_FALSE(driver->popupsShown().empty());
    // back() is the latest popup. The one from the first failed start is still at the front of the
    // list.
    EXPECT_NE(driver->popupsShown().back().message.find(PanelLanguageFileName(missing, 3)), std::string::npos)
        << driver->popupsShown().back().message;
    writeConfig(1);
    SetPanelFolder("");
    // Nothing of the failed starts is left: a normal start goes on.
    EXPECT_EQ(start({}), 0);
    EXPECT_TRUE(loopReached);
}

// An empty name cannot be left standing: cancelling and confirming an empty field both bring the
// question back.
TEST_F(Startup, EmptyUserNameIsAskedUntilGiven)
{
    writeConfig(1);
    // qmz.settings with an empty user name line: defaults, then the name cleared.
    settings().userName.clear();
    driver->answerPopup(2);             // cancel: asked again
    driver->answerPopup(1, "");         // empty: asked again
    driver->answerPopup(1, "Mojca");
    // The settings are loaded first and the name cleared after that, so the saved file differs
    // from the loaded values in the name alone.
    LoadMiscSettings();
    settings().userName.clear();
    SaveMiscDefaults();
    EXPECT_EQ(start({}), 0);
    // One popup for the cancel, one for the empty answer and one for the name that was accepted.
    EXPECT_EQ(driver->popupsShown().size(), 3u);
    EXPECT_EQ(settings().userName, "Mojca");
}

}  // namespace

namespace {

// Covers which project is open once start-up is over: the sample, the last one used, or none.
class StartupProject : public ShellTest {};

TEST_F(StartupProject, FirstRunOpensTheSampleOfTheChosenLanguageAndASecondStartTheLastProject)
{
    shelltest::whenPanel("SEL_LNG", [&](int p) {
        driver->chooseItem(p, "LANGUAGES", ui::indexOfValue(p, "LANGUAGES", 1));
        driver->click(p, "CHOOSE");
    });
    std::string title, recent;
    size_t rooms = 0;
    // Both start as true, so the checks fail if the function in the loop is not reached.
    bool changed = true, blank = true;
    EXPECT_EQ(start({}, [&] {
        // Waiting events, repaints among them, are handled before the picture of the window is
        // taken.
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
    // Opening the sample must not count as a change, or the user would be asked to save on
    // leaving.
    EXPECT_FALSE(changed);
    EXPECT_EQ(projectLoaded, 1);

    // A project of the user's own, opened last time.
    const std::string own = data.file("own.xml");
    // A copy of the sample, so the file is a project the program can read.
    vt::test::writeFile(own, vt::test::readFile(recent));
    // This start does nothing but record the file as the last one opened. The next start has to
    // find that in config.ini and open it.
    EXPECT_EQ(start({}, [&] {
        SetLastOpenedFile(own);
    }), 0);
    EXPECT_EQ(start({}, [&] { title = ui::panelTitle(mainPanel); }), 0);
    // Compared as a whole: program name, separator and full path.
    EXPECT_EQ(title, "Vesk Timetable 6.84 - " + own);
    EXPECT_EQ(shelltest::visiblePanel("SEL_LNG"), 0);
}

TEST_F(StartupProject, WithoutLoadLastTheProgramStartsEmpty)
{
    writeConfig(1);
    EXPECT_EQ(start({}), 0);  // writes the settings file
    LoadMiscSettings();
    // Clears this one bit and leaves the other display flags as loaded.
    settings().displayFlags &= ~LOAD_LAST;
    SaveMiscDefaults();
    std::string title;
    // Starts at 1, so the 0 expected below has to be read from the running program.
    size_t rooms = 1;
    // Leaves a last project on record. The start after it must pass over a file that does exist,
    // because of the flag.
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
    // gone.xml is never created. Only its name is put on record.
    EXPECT_EQ(start({}, [&] { SetLastOpenedFile(data.file("gone.xml")); }), 0);
    std::string title;
    driver->answerPopup(1);
    EXPECT_EQ(start({}, [&] { title = ui::panelTitle(mainPanel); }), 0);
    // Exactly one report, and the start goes on after it.
    ASSERT_EQ(driver->popupsShown().size(), 1u);
    EXPECT_NE(driver->popupsShown()[0].message.find("gone.xml"), std::string::npos);
    // No separator and no path: nothing is open.
    EXPECT_EQ(title, "Vesk Timetable 6.84");
}

}  // namespace

namespace {

class StartupDate : public ShellTest {};

TEST_F(StartupDate, TheDateFieldsShowToday)
{
    writeConfig(1);
    // Fixes today at 3 November 2026, so the expected date does not move with the calendar.
    vt::sys::setClock([] {
        vt::sys::DateTime t;
        t.year = 2026;
        t.month = 11;
        t.day = 3;
        t.hour = 9;
        return t;
    });
    std::string date, label;
    // Start values differ, so the comparison cannot hold if the function in the loop is not run.
    int week = 0, expected = -1;
    EXPECT_EQ(start({}, [&] {
        date = ui::text(mainPanel, "DATE");
        label = ui::text(mainPanel, "WEEK");
        week = GetSelectedWeek();
        // Worked out while the program runs, against the school year it has in force then.
        expected = weekOfSchoolYear(3, 11);
    }), 0);
    // The clock is global and is given back before the checks.
    vt::sys::setClock({});
    for (const auto& p : driver->popupsShown()) ADD_FAILURE() << p.message;  // none expected
    EXPECT_EQ(date, "03.11.2026");
    EXPECT_EQ(week, expected);
    // The week label carries the week number in brackets.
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
    // The path runs through a plain file, so the folder can neither exist nor be created.
    vt::sys::setDataFolder(dir.file("afile") + "/sub");
    driver->answerPopup(1);
    // The chooser is expected here, and the click accepts whatever is preselected.
    shelltest::whenPanel("SEL_LNG", [&](int p) { driver->click(p, "CHOOSE"); });
    int r = start({});
    // Put back before the checks, since the data folder is shared by the whole process.
    vt::sys::setDataFolder(previous);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(loopReached);
    ASSERT_FALSE(driver->popupsShown().empty());
    // The folder problem has to be the first thing reported.
    EXPECT_NE(driver->popupsShown().front().message.find("cannot be created"), std::string::npos);
}

}  // namespace

namespace {

// Covers the -language option: when it replaces the chooser, and when it is passed over.
class StartupLanguageOption : public ShellTest {};

TEST_F(StartupLanguageOption, AFirstStartTakesTheNamedLanguageWithoutTheChooser)
{
    int chooserSeen = 0;
    // The chooser should stay away. If it does appear, the click keeps the start from waiting for
    // ever and chooserSeen gives it away.
    shelltest::whenPanel("SEL_LNG", [&](int p) {
        chooserSeen = p;
        driver->click(p, "CHOOSE");
    });
    std::string title, exitLabel;
    // roomItems and rooms start at different values, so they are equal only once both have been
    // read.
    int roomItems = -1, rooms = -2, gridRows = 0, week = 0;
    EXPECT_EQ(start({"-language", "1"}, [&] {
        title = ui::panelTitle(mainPanel);
        exitLabel = ui::menuItemLabel(mainMenuBar, "EXIT");
        // The sample's week: its rooms in the selector and the grid laid out.
        roomItems = ui::itemCount(mainPanel, "ROOM");
        rooms = static_cast<int>(P().roomArray.size());
        gridRows = ui::rowCount(mainPanel, "TABLE");
        week = GetSelectedWeek();
    }), 0);
    EXPECT_EQ(chooserSeen, 0);
    EXPECT_GT(rooms, 0);
    // The selector has one item for each room, with no extra entry.
    EXPECT_EQ(roomItems, rooms);
    EXPECT_GT(gridRows, 0);
    // Any week of the school year will do, since this test uses the real date.
    EXPECT_GE(week, 1);
    EXPECT_LE(week, 52);
    EXPECT_EQ(exitLabel, "Exit");
    EXPECT_NE(title.find("sample_uni_lng1.xml"), std::string::npos) << title;
    std::string config = vt::test::readFile(data.file("config.ini"));
    EXPECT_NE(config.find("language=1"), std::string::npos) << config;

    // Stored as the chooser's answer: a later start without the option keeps it.
    EXPECT_EQ(start({}, [&] { exitLabel = ui::menuItemLabel(mainMenuBar, "EXIT"); }), 0);
    // Covers both starts, as the handler's variable was not reset in between.
    EXPECT_EQ(chooserSeen, 0);
    EXPECT_EQ(exitLabel, "Exit");
}

TEST_F(StartupLanguageOption, AConfiguredLanguageHoldsOverTheOption)
{
    writeConfig(2);
    std::string exitLabel;
    // Written in capitals, so the option is recognised in any case and still gives way to the
    // stored language.
    EXPECT_EQ(start({"-LANGUAGE", "1"}, [&] { exitLabel = ui::menuItemLabel(mainMenuBar, "EXIT"); }), 0);
    EXPECT_EQ(exitLabel, "Izhod");
    // The option must not overwrite the stored language either.
    EXPECT_NE(vt::test::readFile(data.file("config.ini")).find("language=2"), std::string::npos);
}

TEST_F(StartupLanguageOption, AnUnusableNumberLeavesTheChoiceToTheChooser)
{
    // Three unusable forms: a number without a language, text that is not a number, and no value
    // at all.
    for (std::vector<std::string> args : {std::vector<std::string>{"-language", "77"},
                                          std::vector<std::string>{"-language", "x1"},
                                          std::vector<std::string>{"-language"}}) {
        // The round before stored language 1, which would keep the chooser away in this one.
        std::remove(data.file("config.ini").c_str());
        int chooserSeen = 0;
        shelltest::whenPanel("SEL_LNG", [&](int p) {
            chooserSeen = p;
            driver->chooseItem(p, "LANGUAGES", ui::indexOfValue(p, "LANGUAGES", 1));
            driver->click(p, "CHOOSE");
        });
        EXPECT_EQ(start(args), 0) << args.size();
        // Drops any wait still pending, because the handler refers to chooserSeen, which ends with
        // this round.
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
    // Taken as one group of three: user "-language", password "1", years "2".
    EXPECT_EQ(start({"-gpf", "-language", "1", "2"}), 0);
    EXPECT_NE(chooserSeen, 0);
    EXPECT_FALSE(loopReached);
    // The collation is loaded again after shutdown, as the passwords are coded over it.
    LoadSorting();
    IntList years;
    EXPECT_EQ(ReadUserPermissions("-language", "1", &years), 1);
}

}  // namespace

namespace {

// Small stand-ins of the tutor editor and the course chooser, loaded as
// resident panels from a panel folder.
const char* kTutorForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>TUTOR</class>
<widget class="QWidget" name="TUTOR">
 <widget class="QTableWidget" name="TABLE"/>
 <widget class="QTableWidget" name="COURSES"><property name="columnCount"><number>2</number></property></widget>
 <widget class="QLineEdit" name="DATE"/>
 <widget class="QLabel" name="WEEK"/>
 <widget class="QSlider" name="WEEKSLIDE">
  <property name="minimum"><number>1</number></property><property name="maximum"><number>52</number></property>
 </widget>
</widget><resources/><connections/></ui>
)";
// Holds just the programme ring and the course table. The table has no columns of its own.
const char* kCourseSelForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>COURSE_SEL</class>
<widget class="QWidget" name="COURSE_SEL">
 <widget class="QComboBox" name="PROGRAM"/>
 <widget class="QTableWidget" name="TABLE"/>
</widget><resources/><connections/></ui>
)";

// Puts the two small forms and their language files where start-up looks for them.
class StartupResidentForms : public ShellTest {
protected:
    void SetUp() override
    {
        // Goes first, since the files below are written into the data folder the base class
        // provides.
        ShellTest::SetUp();
        // The file names matter: start-up loads the panels under them, and the tests look up the
        // handles by the same names.
        vt::test::writeFile(panels.file("izvajalec.ui"), kTutorForm);
        vt::test::writeFile(panels.file("izberi_predmet.ui"), kCourseSelForm);
        // Their language files (sections of the panels, nothing to relabel).
        vt::sys::makeFolders(data.file("lng"));
        // Without its language file a resident panel ends start-up with -1. The files for language
        // 2 serve the language switch test.
        vt::test::writeFile(data.file("lng/izvajalec_lng1.lwl"), "[TUTOR]\r\n");
        vt::test::writeFile(data.file("lng/izberi_predmet_lng1.lwl"), "[COURSE_SEL]\r\n");
        vt::test::writeFile(data.file("lng/izvajalec_lng2.lwl"), "[TUTOR]\r\n");
        vt::test::writeFile(data.file("lng/izberi_predmet_lng2.lwl"), "[COURSE_SEL]\r\n");
        SetPanelFolder(panels.path());
    }
    void TearDown() override
    {
        // The folder setting is global, and panels is deleted with the fixture.
        SetPanelFolder("");
        ShellTest::TearDown();
    }
    vt::test::TempDir panels;
};

TEST_F(StartupResidentForms, TheTutorEditorShowsTodayAndItsWeekGridFollowsTheTimeList)
{
    writeConfig(1);
    vt::sys::setClock([] {
        vt::sys::DateTime t;
        t.year = 2026;
        t.month = 11;
        t.day = 3;
        return t;
    });
    std::string date, label;
    // rows and slotCount, like week and expected, start at unequal values, so equality needs real
    // readings.
    int week = 0, expected = -1, rows = -1, slotCount = -2, columns = 0, width = 0, courseWidth = 0;
    EXPECT_EQ(start({}, [&] {
        // Resident panels live as long as the program runs, so the handle is fetched and used
        // inside the loop.
        int tutor = ResidentPanelHandle("izvajalec.ui");
        ASSERT_GT(tutor, 0);
        date = ui::text(tutor, "DATE");
        label = ui::text(tutor, "WEEK");
        week = ui::intValue(tutor, "WEEKSLIDE", 0);
        expected = weekOfSchoolYear(3, 11);
        rows = ui::rowCount(tutor, "TABLE");
        columns = ui::columnCount(tutor, "TABLE");
        width = ui::columnWidth(tutor, "TABLE", 1);
        courseWidth = ui::columnWidth(tutor, "COURSES", 1);
        slotCount = P().timeList.count;
    }), 0);
    vt::sys::setClock({});
    for (const auto& p : driver->popupsShown()) ADD_FAILURE() << p.message;  // none expected
    EXPECT_EQ(date, "03.11.2026");
    EXPECT_EQ(week, expected);
    EXPECT_NE(label.find("(" + std::to_string(expected) + ")"), std::string::npos) << label;
    // Prepared again after the sample loaded.
    EXPECT_EQ(columns, 7);
    // One row for each slot of the sample's time list.
    EXPECT_EQ(rows, slotCount);
    EXPECT_GT(slotCount, 0);
    // The form sets no widths, so 60 here and 220 below come from the program's own preparation.
    EXPECT_EQ(width, 60);
    EXPECT_EQ(courseWidth, 220);
}

TEST_F(StartupResidentForms, ALanguageSwitchRelabelsTheWeekGridsDays)
{
    writeConfig(1);
    std::string before, after, expected;
    EXPECT_EQ(start({}, [&] {
        int tutor = ResidentPanelHandle("izvajalec.ui");
        ASSERT_GT(tutor, 0);
        // Read in language 1, before the switch below.
        before = ui::columnLabel(tutor, "TABLE", 1);
        EXPECT_EQ(ChangeLanguage(2), 0);
        after = ui::columnLabel(tutor, "TABLE", 1);
        // Read after the switch, when the day names are already those of language 2. Column 1 is
        // the first day.
        expected = dayNames[0];
    }), 0);
    EXPECT_NE(before, after);
    EXPECT_EQ(after, expected);
}

TEST_F(StartupResidentForms, TheCourseChooserListsTheChosenProgrammesCourses)
{
    writeConfig(1);
    int programme = -1, rows = -1, expected = 0, refreshed = -1, all = 0;
    EXPECT_EQ(start({}, [&] {
        int chooser = ResidentPanelHandle("izberi_predmet.ui");
        ASSERT_GT(chooser, 0);
        // The first entry is the store's default one, so the programme used below is the second.
        ASSERT_GT(P().programArray.size(), 1u) << "the sample has programmes";
        programme = P().programArray[1].id;
        // Counts the courses independently of the table, to have something to hold the filled rows
        // against.
        for (const Course* c : P().courseMap)
            if (CourseInProgram(*c, programme)) ++expected;
        // This form takes no panel or table and fills the resident chooser.
        rows = FillCourseSelList(programme);
        // The chooser's ring names another programme: a refresh follows it.
        ui::insertItem(chooser, "PROGRAM", -1, "all", -1);
        ui::setInt(chooser, "PROGRAM", -1);
        // Takes the programme from the ring, not from the last fill. -1 means every course.
        refreshed = RefreshSelectCourseList();
        all = P().courseMap.count();
    }), 0);
    EXPECT_GT(expected, 0);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(refreshed, all);
    // Makes sure the programme does not own all courses, or the two fills could not be told apart.
    EXPECT_GT(all, rows);
    EXPECT_EQ(FillCourseSelList(programme), -1);  // the panels are gone
}

}  // namespace

namespace {

class StartupSignals : public ShellTest {};

// The signal must end every loop with a normal result, ask nobody, and still leave config.ini and
// a copy of the unsaved work.
TEST_F(StartupSignals, SigtermEndsTheLoopsAndConfigIsStillWritten)
{
    int result = -5;
    bool aboutShown = false;
    // A first start named its language; the signal comes while the About box is up.
    bool timedOut = false;
    int nestedEnd = -1;
    result = start({"-language", "1"}, [&] {
        NeedToBeSaved(1);  // nobody is asked
        AboutCallbackShow();
        aboutShown = aboutPanel > 0;
        // A guard in case the signal does nothing.
        auto begin = std::chrono::steady_clock::now();
        // After five seconds the guard marks the test as timed out and quits, so a signal without
        // effect gives a failure and not a hang.
        shelltest::when([begin] { return std::chrono::steady_clock::now() - begin > std::chrono::seconds(5); },
                        [&] {
                            timedOut = true;
                            // One quit for each nested loop. The depth is read once at the
                            // beginning, before the quits can change it.
                            for (int i = ui::loopDepth(); i > 0; --i) ui::quitUserInterface(-9);
                        });
        // raise returns after the handler has run, so the loop below starts with the signal
        // already received and must end all the same.
        std::raise(SIGTERM);
        // A nested loop the signal must end, and the main loop after it.
        nestedEnd = ui::runPanelLoop(aboutPanel);
    });
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(timedOut);
    // 0 comes from the signal. The guard would have given -9.
    EXPECT_EQ(nestedEnd, 0);
    EXPECT_TRUE(aboutShown);
    // No question about saving, although the project was marked as changed.
    EXPECT_TRUE(driver->popupsShown().empty());
    std::string config = vt::test::readFile(data.file("config.ini"));
    EXPECT_NE(config.find("language=1"), std::string::npos) << config;
    EXPECT_NE(config.find("sample_uni_lng1.xml"), std::string::npos) << config;
    // The unsaved changes nobody was asked about are kept in a recovery copy.
    std::vector<RecoveryEntry> copies = ListRecoveryFiles(data.path());
    // One copy and no more, for the one project that was open.
    ASSERT_EQ(copies.size(), 1u);
    // A tag bracket shows that the copy has content and is not an empty file.
    EXPECT_NE(vt::test::readFile(data.file(copies[0].name)).find("<"), std::string::npos);

    // Outside the loop the signal's usual action is back.
    struct sigaction now {};
    // With a null second argument the current action is read and left as it is.
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace

TEST(FirstRunFiles, EveryFirstRunFileShips)
{
    int maps = 0;
    for (const std::string& name : FirstRunFiles()) {
        EXPECT_FALSE(vt::sys::findShippedFile(name).empty()) << name;
        // The comparison adds 1 for each name that begins with import_.
        maps += name.rfind("import_", 0) == 0;
    }
    EXPECT_EQ(9, maps);  // courses, groups, students, rooms, reservations, exams, constraints, programs, tutors
}
