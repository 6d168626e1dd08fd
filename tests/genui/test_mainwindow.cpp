// The main window reaches the generator: the OPTIMIZE button, the Generate
// item and the optimisation commands on the shown week.
#include "genuifixture.h"

#include "engine/weekcommands.h"
#include "model/durations.h"
#include "model/messages.h"
#include "model/model.h"
#include "workspace/genprogress.h"
#include "workspace/gensettings.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using genuitest::GenUi;

namespace {

// Only looked up in the menu bar to see that they exist; GENERATE is checked separately.
constexpr const char* kWeekItems[] = {"OPT_GROUPS", "OPT_PROFS", "OPT_ALL", "LEVEL",
                                      "SHUFFLE",    "UNDO_SHUFFLE", "GET_PAUSES"};

// Adds the main window and a week with a pause that can be closed. The shown week is read from
// `week` through a hook, so a test chooses it by assigning the member. `second` and `beside` are
// the ids of the two lessons whose swap closes the pause.
class MainWindow : public GenUi {
protected:
    void SetUp() override
    {
        // Must come first: the base prepares the application, the messages and the panel loader
        // that loading the window relies on, and creates the lessons altered below.
        GenUi::SetUp();
        RegisterShellCallbacks();
        window = ui::loadPanel(0, "workspace.ui");
        ASSERT_GT(window, 0) << ui::lastErrorDetail();
        bar = ui::panelMenuBar(window);
        ASSERT_GT(bar, 0);
        ui::displayPanel(window);
        savedHooks = workspaceHooks();
        workspaceHooks().selectedWeek = [this] { return week; };
        // Tutor Kos teaches C1 on Tuesday at 2-6 and C3 at 10 in week 1: a
        // pause; C3's group has C4 of tutor Lah at 6, so swapping the two closes it.
        Schedule* old = GetScheduleById(f.old);
        old->day = 1;
        old->start = 2;
        old->duration = 4;
        // C1 starts at 2 and lasts 4 slots, so it ends at 6. C3 at 10 therefore leaves tutor Kos
        // four empty slots, 6 to 9.
        second = m.lesson(f.c3, f.tp3, P().roomArray[0].id, 1, 10, 2, 1, 1);
        TurnPart* tp3 = getTurnPartById(f.tp3);
        const int group = tp3->groups[0];
        const int c4 = m.course("C4", {GetGroupById(group)->branch_id});
        const int turn = m.turn(m.coursePart(c4, m.execType("Exercise")), {f.t2});
        const int tp4 = m.turnPart(turn, {group});
        insertDurationForPeriod(&getTurnById(turn)->durations, 1, 1, "1");
        // Another tutor and another room than C3, so the two lessons share only the group and can
        // trade places.
        beside = m.lesson(c4, tp4, P().roomArray[1].id, 1, 6, 2, 1, 1);
        // Adding lessons is part of the preparation; the changed flag is cleared again so that
        // IsProjectChanged tells only what the test itself did.
        NeedToBeSaved(0);
    }
    void TearDown() override
    {
        // The selectedWeek hook captures this fixture, so it has to be gone before the object is
        // destroyed.
        workspaceHooks() = savedHooks;
        GenUi::TearDown();
        UnregisterShellDefaults();
    }
    int window = 0, bar = 0, week = 1, second = 0, beside = 0;
    WorkspaceHooks savedHooks;
};

}  // namespace

TEST_F(MainWindow, GenerationCommandsAreBoundNotPending)
{
    for (const char* name : {"OptimizationCallback", "OptGroupsCallback", "OptProfsCallback", "OptAllCallback",
                             "LevelCallback", "ShuffleCallback", "UndoShuffleCallback", "GetPausesCallback"})
        EXPECT_FALSE(IsPendingMenuCallback(name)) << name;
    EXPECT_TRUE(ui::menuItemExists(bar, "GENERATE"));
    for (const char* item : kWeekItems) EXPECT_TRUE(ui::menuItemExists(bar, item)) << item;
}

TEST_F(MainWindow, OptimizeButtonWarnsBeforeTheSettingsScreen)
{
    int opened = 0;
    // The screen is closed from inside its own loop, because the click that opens it does not
    // return until the screen has ended.
    generationScreenHooks().settingsShown = [&](int p) {
        ++opened;
        drive.onLoop(p, [this, p] { EXPECT_TRUE(drive.click(p, "CLOSE")); });
    };
    // Answers are queued before the click that raises the question. Refusing must leave the
    // settings screen unopened, which the count of 0 shows.
    drive.answerPopup(2);  // no
    ASSERT_TRUE(drive.click(window, "OPTIMIZE"));
    ASSERT_EQ(1u, drive.popupsShown().size());
    EXPECT_EQ(WARNING_TITLE, drive.popupsShown()[0].title);
    EXPECT_EQ(MAIN_UNLOCKED_PROCESSES_LOST, drive.popupsShown()[0].message);
    EXPECT_EQ(0, opened);

    drive.answerPopup(1);  // yes
    ASSERT_TRUE(drive.click(window, "OPTIMIZE"));
    EXPECT_EQ(1, opened);

    drive.answerPopup(1);
    ASSERT_TRUE(drive.chooseMenuItem(bar, "GENERATE"));
    EXPECT_EQ(2, opened);
    // The list of popups grows over the whole test: one refusal and two confirmations make three.
    EXPECT_EQ(3u, drive.popupsShown().size());
    EXPECT_FALSE(IsProjectChanged());
    EXPECT_EQ(0, drive.unexpected());
}

TEST_F(MainWindow, TutorPausesOptimisedOnTheShownWeekAndReported)
{
    const int startBefore = GetScheduleById(second)->start;
    std::string before;
    // The overview text is fetched directly, before and after the command, so the popup can be
    // compared with the real state of the week and not with a fixed wording.
    ASSERT_EQ(0, GetPausesCallback(1, &before));
    drive.answerPopup(1);
    ASSERT_TRUE(drive.chooseMenuItem(bar, "OPT_PROFS"));
    ASSERT_EQ(1u, drive.popupsShown().size());
    EXPECT_EQ(PAUSES_OVERVIEW_TITLE, drive.popupsShown()[0].title);
    std::string after;
    ASSERT_EQ(0, GetPausesCallback(1, &after));
    EXPECT_EQ(after, drive.popupsShown()[0].message);
    EXPECT_NE(before, after);
    EXPECT_NE(startBefore, GetScheduleById(second)->start);
    // C3 now starts at 6, exactly where C1 ends, and C4 has taken its old place at 10.
    EXPECT_EQ(6, GetScheduleById(second)->start);
    EXPECT_EQ(10, GetScheduleById(beside)->start);
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_GE(refreshes, 1);
    EXPECT_EQ(0, ProgressScreenPanel());
    EXPECT_EQ(0, ui::activePopup());
}

TEST_F(MainWindow, LevellingWritesItsLinesOnTheProgressScreen)
{
    // No long pauses once C3 sits beside C1: one iteration, its line twice.
    GetScheduleById(second)->start = 6;
    // Sets by hand the same places the tutor optimisation reaches in the test above, so levelling
    // finds nothing to improve.
    GetScheduleById(beside)->start = 10;
    drive.answerPopup(1);
    ASSERT_TRUE(drive.chooseMenuItem(bar, "LEVEL"));
    EXPECT_EQ("0. Leveling, major pauses = 0\n0. Leveling, major pauses = 0", lastProgressText);
    EXPECT_EQ(1u, drive.popupsShown().size());
    EXPECT_EQ(0, ProgressScreenPanel());
}

TEST_F(MainWindow, PausesOverviewChangesNothing)
{
    // Compared as text with the state afterwards, so a report that moved any lesson, even back and
    // forth between ids, would be noticed.
    const std::string before = lessonsText();
    drive.answerPopup(1);
    ASSERT_TRUE(drive.chooseMenuItem(bar, "GET_PAUSES"));
    ASSERT_EQ(1u, drive.popupsShown().size());
    EXPECT_EQ(PAUSES_OVERVIEW_TITLE, drive.popupsShown()[0].title);
    EXPECT_NE(std::string::npos, drive.popupsShown()[0].message.find("1")) << drive.popupsShown()[0].message;
    EXPECT_EQ(before, lessonsText());
    EXPECT_FALSE(IsProjectChanged());
    EXPECT_EQ(0, pumpsWithProgress);
}

TEST_F(MainWindow, ShuffleThenUndoPutsTheLessonsBack)
{
    const std::string before = lessonsText();
    // SetUp discarded the shuffle memory, so this undo finds nothing and must not mark the project
    // as changed.
    ASSERT_TRUE(drive.chooseMenuItem(bar, "UNDO_SHUFFLE"));  // nothing to undo
    EXPECT_FALSE(IsProjectChanged());

    ASSERT_TRUE(drive.chooseMenuItem(bar, "SHUFFLE"));
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_TRUE(drive.popupsShown().empty());  // no message
    // Cleared between the two commands; otherwise the flag left by the shuffle would hide an undo
    // that fails to set it.
    NeedToBeSaved(0);
    ASSERT_TRUE(drive.chooseMenuItem(bar, "UNDO_SHUFFLE"));
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_EQ(before, lessonsText());
    EXPECT_EQ(0, drive.unexpected());
}

TEST_F(MainWindow, AWeekWithoutLessonsIsLeftSilently)
{
    // The fixture's lessons lie in weeks 1 and 2, so week 30 is empty. No popup answers are
    // queued, since none of the commands may ask or report anything.
    week = 30;
    const std::string before = lessonsText();
    for (const char* item : {"OPT_GROUPS", "OPT_ALL", "LEVEL", "SHUFFLE", "GET_PAUSES"})
        ASSERT_TRUE(drive.chooseMenuItem(bar, item)) << item;
    EXPECT_TRUE(drive.popupsShown().empty());
    EXPECT_EQ(before, lessonsText());
    EXPECT_FALSE(IsProjectChanged());
    EXPECT_EQ(0, ProgressScreenPanel());
    EXPECT_EQ(0, ui::activePopup());
    EXPECT_EQ(0, drive.unexpected());
}


TEST_F(MainWindow, AbortEndsLevellingEarlyAndKeepsWhatWasReached)
{
    // Tutor Kos keeps a long pause however the week is levelled.
    int asked = 0;
    whileProgress = [&](int p) {
        // The hook runs at every pump, also at those caused by its own click. The counter lets
        // only the first call act, so ABORT is pressed once.
        if (asked++) return;
        drive.answerPopup(2);  // OPT_CANCEL
        EXPECT_TRUE(drive.click(p, "ABORT"));
        EXPECT_TRUE(AbortRequested());
        // Queued only after the question has used up its own answer, so this one goes to the
        // pauses report shown at the end.
        drive.answerPopup(1);  // the report
    };
    ASSERT_TRUE(drive.chooseMenuItem(bar, "LEVEL"));
    ASSERT_EQ(2u, drive.popupsShown().size());
    EXPECT_EQ(OPT_CANCEL_TITLE, drive.popupsShown()[0].title);
    EXPECT_EQ(PAUSES_OVERVIEW_TITLE, drive.popupsShown()[1].title);
    // Stopped after the first round: its line, and the closing line of the same round.
    EXPECT_EQ("0. Leveling, major pauses = 1\n0. Leveling, major pauses = 1", lastProgressText);
    // Unlike an aborted generation run, which changes nothing, levelling keeps the state it had
    // when it was stopped.
    EXPECT_TRUE(IsProjectChanged());  // written back as reached
    EXPECT_EQ(0, ProgressScreenPanel());
}
