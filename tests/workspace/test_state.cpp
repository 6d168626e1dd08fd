// Changed state, title, exit, keys, synchronised programmes and the menus
// as start-up leaves them.
#include <gtest/gtest.h>

#include <set>

#include <sys/stat.h>

#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/permissions.h"
#include "project/settingsfiles.h"
#include "forms/fillers.h"
#include "workspace/menucommands.h"
#include "shellfixture.h"
#include "workspace/shell.h"
#include "workspace/mainfillers.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

// Each test starts from a freshly written configuration with language 1, the value that the
// language menu test finds preselected.
class Shell : public ShellTest {
protected:
    void SetUp() override
    {
        // The base set-up has to be called by hand, since this override replaces it and the test
        // framework runs only the override.
        ShellTest::SetUp();
        writeConfig(1);
    }
};

TEST_F(Shell, ChangedStateDimsAndUndimsSaveAndTheTitleNamesTheFile)
{
    // Each flag starts at the opposite of the value expected below, so the test fails if the
    // callback given to start never runs.
    bool dimmedAtStart = false, menuAfterChange = true, buttonAfterChange = true, menuAfterClear = false,
         buttonAfterClear = false;
    std::string empty, named;
    // The callback runs while the program is up, so it copies what it sees into locals. The checks
    // follow once start has returned 0.
    EXPECT_EQ(start({}, [&] {
        dimmedAtStart = ui::isMenuItemDimmed(mainMenuBar, "SAVE") && ui::isDimmed(mainPanel, "SAVE");
        NeedToBeSaved(1);
        menuAfterChange = ui::isMenuItemDimmed(mainMenuBar, "SAVE");
        buttonAfterChange = ui::isDimmed(mainPanel, "SAVE");
        NeedToBeSaved(0);
        menuAfterClear = ui::isMenuItemDimmed(mainMenuBar, "SAVE");
        buttonAfterClear = ui::isDimmed(mainPanel, "SAVE");
        SetQMZWindowTitle("");
        empty = ui::panelTitle(mainPanel);
        SetQMZWindowTitle("/tmp/a b.xml");
        named = ui::panelTitle(mainPanel);
        // A failed ASSERT here leaves only the callback, not the test, so the checks after start
        // still run. It keeps front() from being called on an empty list.
        ASSERT_FALSE(RecentFiles().empty());
        EXPECT_EQ(RecentFiles().front(), "/tmp/a b.xml");
    }), 0);
    EXPECT_TRUE(dimmedAtStart);
    EXPECT_FALSE(menuAfterChange);
    EXPECT_FALSE(buttonAfterChange);
    EXPECT_TRUE(menuAfterClear);
    EXPECT_TRUE(buttonAfterClear);
    EXPECT_EQ(empty, "Vesk Timetable 6.84");
    EXPECT_EQ(named, "Vesk Timetable 6.84 - /tmp/a b.xml");
    // The path was handed only to SetQMZWindowTitle, so this shows that setting the title also
    // records the current file, just as it puts the path first among the recent files.
    EXPECT_EQ(currentFile, "/tmp/a b.xml");
}

TEST_F(Shell, ExitWithUnsavedChangesAsksAndNoKeepsTheProgramRunning)
{
    bool stillRunning = false;
    size_t asked = 0;
    std::string warning, lost;
    EXPECT_EQ(start({}, [&] {
        // The texts are copied during the run, so that the popups can be compared afterwards with
        // the wording in force when they were shown.
        warning = WARNING_TITLE;
        lost = MAIN_DATA_WILL_BE_LOST;
        NeedToBeSaved(1);
        // An answer has to be set before the action that opens the popup, because the popup is
        // answered while chooseMenuItem is still running.
        driver->answerPopup(2);  // no
        EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "EXIT"));
        asked = driver->popupsShown().size();
        // Both halves are needed: the event loop must still be active, and the exit flag must not
        // have been set by the refused exit.
        stillRunning = ui::loopDepth() > 0 && !exitingProgram();
        driver->answerPopup(1);  // yes
        EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "EXIT"));
    }), 0);
    EXPECT_EQ(asked, 1u);
    EXPECT_TRUE(stillRunning);
    // One popup for each EXIT. The size is asserted because the next lines index into the list.
    ASSERT_EQ(driver->popupsShown().size(), 2u);
    EXPECT_EQ(driver->popupsShown()[0].title, warning);
    EXPECT_EQ(driver->popupsShown()[0].message, lost);
    EXPECT_FALSE(lost.empty());
    EXPECT_TRUE(exitingProgram());
}

TEST_F(Shell, ExitWithoutChangesAsksNothing)
{
    int untouched = 0;
    workspaceHooks().untouchReservations = [&] { ++untouched; };
    EXPECT_EQ(start({}, [&] { EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "EXIT")); }), 0);
    // The hook holds a reference to the local counter, so it is removed before that counter goes
    // out of scope.
    workspaceHooks().untouchReservations = nullptr;
    EXPECT_TRUE(driver->popupsShown().empty());
    // With nothing changed, EXIT takes the short path: no question is asked and the reservations
    // hook is not called.
    EXPECT_EQ(untouched, 0);
}

TEST_F(Shell, QuitButtonAndCloseBoxAskLikeExit)
{
    int untouched = 0;
    workspaceHooks().untouchReservations = [&] { ++untouched; };
    bool runningAfterNo = false;
    EXPECT_EQ(start({}, [&] {
        NeedToBeSaved(1);
        driver->answerPopup(2);
        // The close box is refused first, so the panel must stay visible and the program must keep
        // running. QUIT is then accepted, which ends the run and gives two popups in all.
        driver->closeBox(mainPanel);
        runningAfterNo = ui::isPanelVisible(mainPanel) && !exitingProgram();
        driver->answerPopup(1);
        EXPECT_TRUE(driver->click(mainPanel, "QUIT"));
    }), 0);
    workspaceHooks().untouchReservations = nullptr;
    EXPECT_TRUE(runningAfterNo);
    EXPECT_EQ(driver->popupsShown().size(), 2u);
    EXPECT_EQ(untouched, 1);  // "yes" releases the touched reservations
}

TEST_F(Shell, UnbuiltCommandsAreDimmedBuiltOnesAreNot)
{
    bool exitItem = true, about = true, content = true, language = true, importBlocks = true;
    std::vector<std::string> wrong;
    size_t pending = 0;
    std::vector<std::string> pendingNames;
    // The command gets an empty handler under its name before start, so that the menu set-up finds
    // it registered and leaves IMPORT_BLOCKS undimmed.
    ui::registerMenuCallback("ImportBlocksCallback", [](int, int, void*, int) {});
    EXPECT_EQ(start({}, [&] {
        exitItem = ui::isMenuItemDimmed(mainMenuBar, "EXIT");
        about = ui::isMenuItemDimmed(mainMenuBar, "ABOUT");
        content = ui::isMenuItemDimmed(mainMenuBar, "CONTENT");
        language = ui::isMenuItemDimmed(mainMenuBar, "LANGUAGE");
        importBlocks = ui::isMenuItemDimmed(mainMenuBar, "IMPORT_BLOCKS");
        pending = PendingMenuCallbacks().size();
        // The names serve only the failure message below, which prints the first command still
        // pending.
        pendingNames = PendingMenuCallbacks();
        // Every item whose command nobody registered is dimmed, except those
        // the redraw sets by the view shown.
        const std::set<std::string> byView = {"PROGRAM", "PROGRAM_WEEK", "ICAL", "ONE_DAY", "GROUPS_ALL", "PRINT",
                                              "PRINT_ONE_DAY", "SEND", "SAVEPDF", "SAVEPDF_ALL"};
        // An entry with an empty callback name has no command to check and is skipped. So is an
        // item absent from the menu bar, as PERMISSIONS is when there is no permissions file.
        for (const auto& c : workspace_menus::kMainMenu)
            if (!byView.count(c.item) && *c.callback && IsPendingMenuCallback(c.callback) && ui::menuItemExists(mainMenuBar, c.item) &&
                !ui::isMenuItemDimmed(mainMenuBar, c.item))
                wrong.push_back(c.item);
        // The popup menu is held to the same rule, but without the exceptions by view and without
        // the test for existence.
        for (const auto& c : workspace_menus::kGridPopup)
            if (*c.callback && IsPendingMenuCallback(c.callback) && !ui::isMenuItemDimmed(mainPopupMenu, c.item))
                wrong.push_back(c.item);
    }), 0);
    // The registration outlives start, so it is taken back here to keep it from reaching later
    // tests.
    ui::unregisterCallback("ImportBlocksCallback");
    EXPECT_TRUE(wrong.empty()) << (wrong.empty() ? "" : wrong.front());
    // Every command of the menus is built now: none is left pending.
    EXPECT_EQ(pending, 0u) << (pendingNames.empty() ? "" : pendingNames.front());
    EXPECT_FALSE(exitItem);
    EXPECT_FALSE(about);
    EXPECT_FALSE(content);
    EXPECT_FALSE(language);
    EXPECT_FALSE(importBlocks);
}

TEST_F(Shell, MoodleAndPowerCampusFollowTheirDisplayFlags)
{
    // Both export commands get handlers, so that a dimmed item can be put down to its display flag
    // and not to a missing command.
    ui::registerMenuCallback("ExportToMoodleCallback", [](int, int, void*, int) {});
    ui::registerMenuCallback("ExportToPowerCampusCallback", [](int, int, void*, int) {});
    bool moodleOff = false, pcOff = false, moodleOn = true, pcOn = false;
    EXPECT_EQ(start({}, [&] {
        moodleOff = ui::isMenuItemDimmed(mainMenuBar, "EXPORT_MDL");
        pcOff = ui::isMenuItemDimmed(mainMenuBar, "EXPORT_POWERCAMPUS");
    }), 0);
    // The display flags live in qmz.settings; MOODLE on, POWERCAMPUS off.
    LoadMiscSettings();
    // One bit is set and the other cleared, leaving the remaining flags alone. The settings are
    // loaded first so that the save writes them back with just these two changes.
    settings().displayFlags |= MOODLE;
    settings().displayFlags &= ~POWERCAMPUS;
    SaveMiscDefaults();
    // A second start is needed because the flags were saved after the first had ended. MOODLE must
    // now be undimmed while POWERCAMPUS stays dimmed, so each item follows its own bit.
    EXPECT_EQ(start({}, [&] {
        moodleOn = ui::isMenuItemDimmed(mainMenuBar, "EXPORT_MDL");
        pcOn = ui::isMenuItemDimmed(mainMenuBar, "EXPORT_POWERCAMPUS");
    }), 0);
    ui::unregisterCallback("ExportToMoodleCallback");
    ui::unregisterCallback("ExportToPowerCampusCallback");
    EXPECT_TRUE(moodleOff);
    EXPECT_TRUE(pcOff);
    EXPECT_FALSE(moodleOn);
    EXPECT_TRUE(pcOn);
}

TEST_F(Shell, PermissionsItemOnlyWithAPermissionsFile)
{
    bool without = true, with = false;
    EXPECT_EQ(start({}, [&] { without = ui::menuItemExists(mainMenuBar, "PERMISSIONS"); }), 0);
    // The file is written between two starts, and an empty permissions element is enough: the item
    // depends on the file being there at start-up. Its separator must appear along with it.
    vt::test::writeFile(PermissionsFilePath(), "<?xml version=\"1.0\"?><permissions/>");
    EXPECT_EQ(start({}, [&] {
        with = ui::menuItemExists(mainMenuBar, "PERMISSIONS") && ui::menuItemExists(mainMenuBar, "SEPARATOR_11");
    }), 0);
    EXPECT_FALSE(without);
    EXPECT_TRUE(with);
}

TEST_F(Shell, HiddenViewsLeaveTheOtherViews)
{
    // The number is read digit by digit, not as a view numbered 34: 3 and 4 are hidden, which
    // leaves the values 0, 1 and 2. The file is written before start so that the ring is filled
    // from it.
    vt::test::writeFile(data.file("qmz.scheme"), "[Advanced]\r\nHiddenViews=34\r\n");
    std::vector<int> values;
    EXPECT_EQ(start({}, [&] {
        for (int i = 0; i < ui::itemCount(mainPanel, "RING"); ++i) values.push_back(ui::itemValue(mainPanel, "RING", i));
    }), 0);
    EXPECT_EQ(values, (std::vector<int>{0, 1, 2}));
}

TEST_F(Shell, PageKeysStepTheWeekWithinOneToFiftyTwo)
{
    std::vector<int> weeks;
    int refreshes = 0;
    EXPECT_EQ(start({}, [&] {
        // The hook is set inside the callback, so refreshes made during start-up are not counted,
        // and it is cleared again before the local counter goes away.
        workspaceHooks().refresh = [&] { ++refreshes; };
        SetSelectedWeek(51);
        driver->key(mainPanel, 0, ui::KEY_PAGE_DOWN);
        weeks.push_back(GetSelectedWeek());
        int before = refreshes;
        driver->key(mainPanel, 0, ui::KEY_PAGE_DOWN);  // week 52: nothing
        weeks.push_back(GetSelectedWeek());
        // This entry is a count of refreshes, not a week. It must be 0, because a key press at the
        // upper limit should not redraw anything.
        weeks.push_back(refreshes - before);
        SetSelectedWeek(1);
        driver->key(mainPanel, 0, ui::KEY_PAGE_UP);
        weeks.push_back(GetSelectedWeek());
        SetSelectedWeek(10);
        driver->key(mainPanel, 0, ui::KEY_PAGE_UP);
        weeks.push_back(GetSelectedWeek());
        workspaceHooks().refresh = nullptr;
    }), 0);
    // In order: 51 steps to 52, 52 stays, no refresh is made, 1 stays at 1 on page up, and 10
    // steps back to 9.
    EXPECT_EQ(weeks, (std::vector<int>{52, 52, 0, 1, 9}));
}

TEST_F(Shell, KeysToggleHideDisabledAndChangeTheView)
{
    uint32_t before = 0, after = 0;
    int view = -1;
    bool tutorShown = false, roomShown = true, groupShown = false;
    EXPECT_EQ(start({}, [&] {
        // Only the one bit is kept before and after the key, so the comparison below holds whether
        // the flag was on or off at the start.
        before = settings().displayFlags & HIDE_DISABLED;
        driver->key(mainPanel, 0, 'D');
        after = settings().displayFlags & HIDE_DISABLED;
        // F6 must select the tutor view and swap the ROOM control for TUTOR. F7 then has to bring
        // up GROUP and PROGRAM together.
        driver->key(mainPanel, 0, ui::KEY_F6);
        view = CurrentView();
        tutorShown = ui::isVisible(mainPanel, "TUTOR");
        roomShown = ui::isVisible(mainPanel, "ROOM");
        driver->key(mainPanel, 0, ui::KEY_F7);
        groupShown = ui::isVisible(mainPanel, "GROUP") && ui::isVisible(mainPanel, "PROGRAM");
    }), 0);
    EXPECT_NE(before, after);
    EXPECT_EQ(view, VIEW_TUTOR);
    EXPECT_TRUE(tutorShown);
    EXPECT_FALSE(roomShown);
    EXPECT_TRUE(groupShown);
}

TEST_F(Shell, ShiftF11KeepsTheProjectsOwnSettings)
{
    uint32_t flags = 0;
    int viewMode = 0;
    EXPECT_EQ(start({}, [&] {
        // Both values are set in memory just before the key is pressed, so the checks show that
        // handling Shift+F11 does not replace them.
        settings().settingsFlags = 0x1234;
        settings().viewMode = 4;
        driver->key(mainPanel, 0, ui::KEY_F11 | ui::KEY_SHIFT);
        flags = settings().settingsFlags;
        viewMode = settings().viewMode;
    }), 0);
    EXPECT_EQ(flags, 0x1234u);
    EXPECT_EQ(viewMode, 4);
}

TEST_F(Shell, SyncProgramsByNameWithoutCommentsAndByIdOnEachCall)
{
    // Only the first line yields an id: its blanks are trimmed and it matches Physics, 7.
    // Chemistry exists as 9 but its line is a comment, as is Biology. The empty line is skipped,
    // Missing matches no programme, and the second Physics adds no second 7.
    vt::test::writeFile(data.file("syncsPrograms.txt"), "  Physics  \r\n#Chemistry\r\n;Biology\r\n\r\nMissing\r\nPhysics\r\n");
    std::vector<int> ids, idsAfterRemoval;
    bool dimmedWith = true, dimmedWithout = false;
    EXPECT_EQ(start({}, [&] {
        Program a;
        a.id = 7;
        a.name = "Physics";
        Program b;
        b.id = 9;
        b.name = "Chemistry";
        P().programArray.push_back(a);
        P().programArray.push_back(b);
        checkSyncPrograms();
        ids = SyncProgramIds();
        dimmedWith = ui::isMenuItemDimmed(mainMenuBar, "SYNC");
        // With both programmes gone, the next call must give an empty list. That shows the ids are
        // built afresh on each call and not added to the earlier ones, and that SYNC is dimmed
        // when nothing matches.
        P().programArray.pop_back();
        P().programArray.pop_back();
        checkSyncPrograms();
        idsAfterRemoval = SyncProgramIds();
        dimmedWithout = ui::isMenuItemDimmed(mainMenuBar, "SYNC");
    }), 0);
    EXPECT_EQ(ids, (std::vector<int>{7}));
    EXPECT_FALSE(dimmedWith);
    EXPECT_TRUE(idsAfterRemoval.empty());
    EXPECT_TRUE(dimmedWithout);
}

TEST_F(Shell, LanguageSwitchRelocalisesPanelsAndMessages)
{
    std::string before, after, view, title;
    EXPECT_EQ(start({}, [&] {
        before = ui::menuItemLabel(mainMenuBar, "EXIT");
        // ChangeLanguage returns 0 on success and takes effect at once: the menu, the ring entries
        // and the message texts are read straight after it, with no restart.
        EXPECT_EQ(ChangeLanguage(2), 0);
        after = ui::menuItemLabel(mainMenuBar, "EXIT");
        view = ui::itemLabel(mainPanel, "RING", 1);
        title = YES_TEXT;
        EXPECT_EQ(Config().language, 2);
    }), 0);
    EXPECT_EQ(before, "Exit");
    EXPECT_EQ(after, "Izhod");
    EXPECT_EQ(view, "Izvajalec");
    EXPECT_EQ(title, "Da");
}

TEST_F(Shell, LanguageMenuAsksWithCancelAndKeepsTheLanguageOnCancel)
{
    bool cancelShown = false;
    std::string after;
    // The handler is set up before start because the panel opens while the menu command is
    // running, and it has to be answered from there.
    shelltest::whenPanel("SEL_LNG", [&](int p) {
        cancelShown = ui::isVisible(p, "CANCEL");
        EXPECT_EQ(ui::intValue(p, "LANGUAGES", -1), 1);  // the current one preselected
        driver->click(p, "CANCEL");
    });
    EXPECT_EQ(start({}, [&] {
        EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "LANGUAGE"));
        after = ui::menuItemLabel(mainMenuBar, "EXIT");
        EXPECT_EQ(Config().language, 1);
    }), 0);
    EXPECT_TRUE(cancelShown);
    EXPECT_EQ(after, "Exit");
}

TEST_F(Shell, LanguageChosenFromTheMenuRelocalisesEveryResidentPanel)
{
    shelltest::whenPanel("SEL_LNG", [&](int p) {
        // The list is chosen by position, so the language value 2 is first turned into its index.
        driver->chooseItem(p, "LANGUAGES", ui::indexOfValue(p, "LANGUAGES", 2));
        driver->click(p, "CHOOSE");
    });
    auto recentCount = [] {
        int n = 0;
        // Searching from position 0 makes rfind a test for the prefix, and the true or false
        // result is added as 1 or 0.
        for (const std::string& name : ui::menuItemNames(mainMenuBar, "MENU_FILE")) n += name.rfind("RECENT_", 0) == 0;
        return n;
    };
    std::string exitBefore, exitAfter, occupancyBefore, occupancyAfter, popupAfter, titleBefore, titleAfter;
    // The two starting values differ, so the comparison at the end cannot succeed if the callback
    // never fills them in.
    int recentBefore = -1, recentAfter = -2;
    EXPECT_EQ(start({}, [&] {
        // This panel stands for those that stay loaded besides the main one. Its handle is taken
        // before the switch and used again after it, so the panel must be translated in place and
        // not loaded anew.
        const int occupancy = ResidentPanelHandle("zasedenost.ui");
        ASSERT_GT(occupancy, 0);
        exitBefore = ui::menuItemLabel(mainMenuBar, "EXIT");
        occupancyBefore = ui::text(occupancy, "LBL_ROOMS");
        titleBefore = ui::panelTitle(mainPanel);
        recentBefore = recentCount();
        EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "LANGUAGE"));
        exitAfter = ui::menuItemLabel(mainMenuBar, "EXIT");
        occupancyAfter = ui::text(occupancy, "LBL_ROOMS");
        popupAfter = ui::menuItemLabel(mainPopupMenu, "DELETE");
        titleAfter = ui::panelTitle(mainPanel);
        recentAfter = recentCount();
    }), 0);
    EXPECT_EQ(exitBefore, "Exit");
    EXPECT_EQ(exitAfter, "Izhod");
    EXPECT_EQ(occupancyBefore, "Room");
    EXPECT_EQ(occupancyAfter, "Prostor");
    EXPECT_FALSE(popupAfter.empty());
    EXPECT_NE(popupAfter, "Delete");
    EXPECT_EQ(titleAfter, titleBefore);  // the open project stays named
    EXPECT_GT(recentBefore, 0);
    // Relabelling the menu must neither lose the recent file entries nor add them a second time.
    // The check above makes sure there were some to lose.
    EXPECT_EQ(recentAfter, recentBefore);
    // The choice is kept for the next start.
    EXPECT_NE(vt::test::readFile(data.file("config.ini")).find("language=2"), std::string::npos);
}

TEST_F(Shell, LoadedPanelsGetTheColourSchemeByControlKind)
{
    unsigned back = 0, label = 0, list = 0;
    ColorScheme colors;
    EXPECT_EQ(start({}, [&] {
        // The scheme is copied during the run, so the colours are compared with the settings in
        // use and not with fixed numbers.
        colors = settings().colors;
        const int occupancy = ResidentPanelHandle("zasedenost.ui");
        ASSERT_GT(occupancy, 0);
        // Three kinds are sampled: the panel itself takes the background colour, a label its text
        // colour and a list its own background.
        back = ui::panelBackColor(occupancy);
        label = ui::textColor(occupancy, "LBL_ROOMS");
        list = ui::backColor(occupancy, "TUTORS");
    }), 0);
    EXPECT_EQ(back, colors.BkGrColor);
    EXPECT_EQ(label, colors.LabelColor);
    EXPECT_EQ(list, colors.ListBkColor);
}

TEST_F(Shell, RecentFilesAreListedUnderTheFileMenu)
{
    const std::string longPath = "/home/office/timetables/2026/winter semester/faculty of arts/final.xml";
    writeConfig(1);
    std::vector<std::string> labels;
    EXPECT_EQ(start({}, [&] {
        SetLastOpenedFile("/tmp/b.xml");
        // The file set last comes first, so the long path gets number 1 and /tmp/b.xml moves down
        // to number 2.
        SetLastOpenedFile(longPath);
        RefreshRecentFileMenuItems();
        for (const std::string& name : ui::menuItemNames(mainMenuBar, "MENU_FILE"))
            if (name.rfind("RECENT_", 0) == 0) labels.push_back(ui::menuItemLabel(mainMenuBar, name));
        RefreshRecentFileMenuItems();  // again: no duplicates
        int n = 0;
        for (const std::string& name : ui::menuItemNames(mainMenuBar, "MENU_FILE")) n += name.rfind("RECENT_", 0) == 0;
        // The entries are counted after the second refresh. Had it added to the menu instead of
        // rebuilding it, the count would exceed RecentFileCount.
        EXPECT_EQ(n, RecentFileCount());
        EXPECT_EQ(static_cast<int>(labels.size()), RecentFileCount());
    }), 0);
    ASSERT_GE(labels.size(), 2u);
    // The expected label goes through GetRecentMenuItemName, since a long path may be shown
    // differently from how it is stored. The short path below is expected unchanged.
    EXPECT_EQ(labels[0], "&1 " + GetRecentMenuItemName(longPath));
    EXPECT_EQ(labels[1], "&2 /tmp/b.xml");
}

}  // namespace

namespace {

class Loading : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        writeConfig(1);
    }
};

TEST_F(Loading, AMissingOrEmptyFileIsRefusedAndNothingChanges)
{
    std::string title;
    int missing = 0, empty = 0;
    // The counts start unequal, so the comparison fails if the callback does not run.
    size_t rooms = 0, roomsAfter = 1;
    vt::test::writeFile(data.file("empty.xml"), "");
    EXPECT_EQ(start({}, [&] {
        rooms = P().roomArray.size();
        title = ui::panelTitle(mainPanel);
        // Each refused load shows one popup, so an answer is set before each call.
        driver->answerPopup(1);
        missing = LoadProject(data.file("nothere.xml"));
        driver->answerPopup(1);
        empty = LoadProject(data.file("empty.xml"));
        roomsAfter = P().roomArray.size();
        EXPECT_EQ(ui::panelTitle(mainPanel), title);
    }), 0);
    // A file that cannot be loaded gives -1. This differs from the 1 returned when the user
    // declines to discard changes, and from 0 for success.
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(empty, -1);
    EXPECT_EQ(rooms, roomsAfter);
    ASSERT_EQ(driver->popupsShown().size(), 2u);
    EXPECT_NE(driver->popupsShown()[0].message.find("nothere.xml"), std::string::npos);
    EXPECT_NE(driver->popupsShown()[1].message.find("empty.xml"), std::string::npos);
}

TEST_F(Loading, UnsavedChangesAreAskedForBeforeAnythingIsCleared)
{
    int declined = 0, accepted = -5;
    // The addresses show whether a load has put a new project in place of the old one. They are
    // only compared, never followed.
    Project* before = nullptr;
    Project* afterNo = nullptr;
    Project* afterYes = nullptr;
    std::string sample = GetSampleFilename(1);
    EXPECT_EQ(start({}, [&] {
        before = &P();
        NeedToBeSaved(1);
        // After "no", LoadProject returns 1 with the same project object still open and still
        // marked as changed. After "yes" it returns 0 with another object, and the mark is gone.
        driver->answerPopup(2);
        declined = LoadProject(sample);
        afterNo = &P();
        EXPECT_TRUE(IsProjectChanged());
        driver->answerPopup(1);
        accepted = LoadProject(sample);
        afterYes = &P();
        EXPECT_FALSE(IsProjectChanged());
    }), 0);
    EXPECT_EQ(declined, 1);
    EXPECT_EQ(afterNo, before);
    EXPECT_EQ(accepted, 0);
    EXPECT_NE(afterYes, before);
    EXPECT_EQ(driver->popupsShown().size(), 2u);
}

TEST_F(Loading, ALoadClearsTheChangedStateAndNamesTheFile)
{
    const std::string own = data.file("own project.xml");
    vt::test::writeFile(own, vt::test::readFile(GetSampleFilename(1)));
    bool menuChanged = false, buttonChanged = false, menuAfter = false, buttonAfter = false;
    std::string title, recent;
    EXPECT_EQ(start({}, [&] {
        // SAVE is dimmed after start-up anyway, so it is undimmed first. Otherwise finding it
        // dimmed after the load would prove nothing.
        NeedToBeSaved(1);
        menuChanged = !ui::isMenuItemDimmed(mainMenuBar, "SAVE");
        buttonChanged = !ui::isDimmed(mainPanel, "SAVE");
        driver->answerPopup(1);  // discard the changes
        ASSERT_EQ(LoadProject(own), 0);
        menuAfter = ui::isMenuItemDimmed(mainMenuBar, "SAVE");
        buttonAfter = ui::isDimmed(mainPanel, "SAVE");
        title = ui::panelTitle(mainPanel);
        recent = RecentFiles().empty() ? "" : RecentFiles().front();
    }), 0);
    EXPECT_TRUE(menuChanged);
    EXPECT_TRUE(buttonChanged);
    EXPECT_TRUE(menuAfter);
    EXPECT_TRUE(buttonAfter);
    EXPECT_EQ(title, "Vesk Timetable 6.84 - " + own);
    EXPECT_EQ(recent, own);
    EXPECT_EQ(currentFile, own);
    EXPECT_EQ(projectLoaded, 1);
}

TEST_F(Loading, ABrokenFileKeepsTheOpenProjectAndItsTitle)
{
    vt::test::writeFile(data.file("broken.xml"), "<root><this is not xml");
    std::string title, titleAfter;
    size_t rooms = 0, roomsAfter = 0;
    int r = 0;
    EXPECT_EQ(start({}, [&] {
        driver->answerPopup(1);
        // A good project is opened first so that there is something to keep. The later check that
        // it has rooms gives the comparison of the counts its meaning.
        ASSERT_EQ(LoadProject(GetSampleFilename(1)), 0);
        rooms = P().roomArray.size();
        title = ui::panelTitle(mainPanel);
        driver->answerPopup(1);
        r = LoadProject(data.file("broken.xml"));
        roomsAfter = P().roomArray.size();
        titleAfter = ui::panelTitle(mainPanel);
    }), 0);
    // Any result but 0 will do here. What matters is that the rooms, the title and projectLoaded
    // still describe the project opened before.
    EXPECT_NE(r, 0);
    EXPECT_GT(rooms, 0u);
    EXPECT_EQ(roomsAfter, rooms);
    EXPECT_EQ(titleAfter, title);
    EXPECT_EQ(projectLoaded, 1);
}

}  // namespace

namespace {

class Keys : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        writeConfig(1);
    }
};

TEST_F(Keys, PasswordKeysWriteOwnerOnlyLists)
{
    EXPECT_EQ(start({}, [&] {
        // There must be at least one group, or the group list would have nothing to write and the
        // check for a non-empty file could not hold.
        ASSERT_FALSE(P().groupMap.count() == 0);
        driver->key(mainPanel, 0, ui::KEY_F12 | ui::KEY_CTRL);
        driver->key(mainPanel, 0, ui::KEY_F12 | ui::KEY_SHIFT);
    }), 0);
    for (const char* name : {"GroupPasswords.txt", "TutorPasswords.txt"}) {
        struct stat st {};
        ASSERT_EQ(stat(data.file(name).c_str(), &st), 0) << name;
        // The mask drops the file type bits and keeps the permissions. 0600 lets the owner read
        // and write and gives group and others nothing.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
        EXPECT_FALSE(vt::test::readFile(data.file(name)).empty()) << name;
    }
}

TEST_F(Keys, TooltipsComeFromTheBundle)
{
    std::string ring, save;
    std::string ringText, saveText;
    EXPECT_EQ(start({}, [&] {
        ring = ui::tooltip(mainPanel, "RING");
        save = ui::tooltip(mainPanel, "SAVE");
        ringText = MAIN_VIEW_TOOLTIP;
        saveText = MAIN_SAVE_TOOLTIP;
    }), 0);
    // Without this check, a missing text and a missing tooltip would match as two empty strings.
    EXPECT_FALSE(ringText.empty());
    EXPECT_EQ(ring, ringText);
    EXPECT_EQ(save, saveText);
}

// No fixture is used, as the sample name is worked out without starting the program. Language 7
// gets the file of language 2, while language 1 gets its own.
TEST(Samples, MissingLanguageFallsBackToLanguageTwo)
{
    std::string seven = GetSampleFilename(7);
    EXPECT_NE(seven.find("sample_uni_lng2.xml"), std::string::npos) << seven;
    EXPECT_NE(GetSampleFilename(1).find("sample_uni_lng1.xml"), std::string::npos);
}

}  // namespace

namespace {

class Saving : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        writeConfig(1);
    }
};

TEST_F(Saving, SaveAsNamesTheFileInTheTitleAndClearsTheChangedState)
{
    const std::string target = data.file("saved as.xml");
    std::string title;
    bool saveDimmed = false;
    EXPECT_EQ(start({}, [&] {
        NeedToBeSaved(1);
        // The answer for the file dialog is set before the command, in the same way as for popups.
        // FILE_NEW goes with saving, FILE_EXISTING with opening.
        driver->answerFile(ui::FILE_NEW, target);
        EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "SAVE_AS"));
        title = ui::panelTitle(mainPanel);
        saveDimmed = ui::isDimmed(mainPanel, "SAVE");
        EXPECT_FALSE(IsProjectChanged());
    }), 0);
    EXPECT_TRUE(vt::sys::fileExists(target));
    EXPECT_EQ(title, "Vesk Timetable 6.84 - " + target);
    EXPECT_TRUE(saveDimmed);
    // Saving under a name counts as having a project open, although no file was loaded in this
    // test.
    EXPECT_EQ(projectLoaded, 1);
}

TEST_F(Saving, OpenAsksForTheFileAndOpensIt)
{
    const std::string copy = data.file("copy.xml");
    vt::test::writeFile(copy, vt::test::readFile(GetSampleFilename(1)));
    std::string title;
    EXPECT_EQ(start({}, [&] {
        driver->answerFile(ui::FILE_EXISTING, copy);
        EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "LOAD"));
        title = ui::panelTitle(mainPanel);
    }), 0);
    // Exactly one file dialog may appear, and the assertion also guards the indexing that follows.
    // It must be a dialog for opening, not saving, and offer XML files.
    ASSERT_EQ(driver->filesAsked().size(), 1u);
    EXPECT_FALSE(driver->filesAsked()[0].save);
    EXPECT_EQ(driver->filesAsked()[0].filter, "*.xml");
    EXPECT_EQ(title, "Vesk Timetable 6.84 - " + copy);
}

}  // namespace
