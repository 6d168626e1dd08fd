// A generation run started from the settings screen: progress, ABORT, the result.
#include "genuifixture.h"

#include "engine/generator.h"
#include "model/messages.h"
#include "model/model.h"
#include "workspace/genprogress.h"
#include "workspace/gensettings.h"

namespace ui = vt::ui;
using genuitest::GenUi;

namespace {

// Adds up the slots a turn part has in one week, counting each lesson whose weeks include it, both
// ends included. The locked lesson, 4 slots in weeks 1-2, gives 4 for week 2 and 0 for week 3.
int slots(int turnPartId, int week)
{
    int n = 0;
    for (const Schedule& l : P().scheduleArray)
        if (l.turn_part_id == turnPartId && l.fromWeek <= week && week <= l.toWeek) n += l.duration;
    return n;
}

// Describes one lesson by its place, weeks, flags and notes. A deleted lesson gives "(none)", so a
// comparison fails with a readable text where a null pointer would crash.
std::string lessonText(int id)
{
    const Schedule* l = GetScheduleById(id);
    if (!l) return "(none)";
    return std::to_string(l->room_id) + " " + std::to_string(l->day) + " " + std::to_string(l->start) + " " +
           std::to_string(l->duration) + " " + std::to_string(l->fromWeek) + "-" + std::to_string(l->toWeek) + " " +
           l->week_flags + " " + l->misc_flags + " " + std::to_string(l->merge_id) + " " + std::to_string(l->flags);
}

// Plays a whole run in one call: the settings screen opens, the test's own action is carried out,
// START is pressed, and the result arrives through the runDone hook before start() returns.
class Run : public GenUi {
protected:
    // Opens the screen, lets `inside` act, presses START.
    GenRunResult start(std::function<void(int panel)> inside = {})
    {
        GenRunResult result;
        // A status none of the tests expects, so a run that never reports its result cannot pass
        // for a finished one.
        result.status = 99;
        // This hook refers to the local result, so it is good only while generateSchedules is
        // running. The next start() replaces it and TearDown clears it.
        generationScreenHooks().runDone = [&](const GenRunResult& r) {
            result = r;
            ++runs;
        };
        generationScreenHooks().settingsShown = [this, inside](int p) {
            settingsPanel = p;
            drive.onLoop(p, [this, p, inside] {
                ui::processSystemEvents();  // the screen comes up (focus, current items)
                if (inside) inside(p);
                // Pressed after `inside`, which must therefore leave the screen open.
                EXPECT_TRUE(drive.click(p, "START"));
            });
        };
        // Zero is expected for aborted and refused runs as well; how the run itself went is told
        // by result.status.
        EXPECT_EQ(0, generateSchedules());
        return result;
    }
    int runs = 0;
    int settingsPanel = 0;
};

}  // namespace

TEST_F(Run, StartShowsProgressThenReplacesTheGeneratedLessons)
{
    const std::string lockedBefore = lessonText(f.locked);
    GenRunResult r = start();
    ASSERT_EQ(1, runs);
    ASSERT_EQ(0, r.status) << r.message;
    EXPECT_EQ(0, r.checkMismatches);

    // The progress screen was up while the weeks were placed, and is gone.
    EXPECT_GT(pumpsWithProgress, 0);
    // The progress line of week 1 has to be among the last text seen.
    EXPECT_NE(std::string::npos, lastProgressText.find("w1:1.")) << lastProgressText;
    EXPECT_GE(lastPercent, 1);
    EXPECT_EQ(0, ProgressScreenPanel());
    EXPECT_EQ(0, OptSettingsPanel());
    EXPECT_FALSE(ui::isPanel(settingsPanel));
    EXPECT_EQ(0, ui::activePopup());

    // The locked lesson is untouched; the unlocked one is replaced by the plan.
    EXPECT_EQ(lockedBefore, lessonText(f.locked));
    for (int week : {1, 2}) {
        // Two hours a week are 4 slots. C1 had 6 before, so 4 proves the replacement; C3 had none.
        EXPECT_EQ(4, slots(f.tp1, week)) << week;
        EXPECT_EQ(4, slots(f.tp3, week)) << week;
        // The locked lesson already fills the plan with its 4 slots, so a higher number would mean
        // the run had placed C2 again.
        EXPECT_EQ(4, slots(f.tp2, week)) << week;
    }
    // The plan covers weeks 1 and 2 only, so nothing may spill into week 3.
    EXPECT_EQ(0, slots(f.tp1, 3));
    EXPECT_TRUE(log.contains("Reason: " + std::string(GEN_DELETE_REASON)));
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_GE(refreshes, 1);
    EXPECT_EQ(0, drive.unexpected());
}

TEST_F(Run, AbortAskedAndConfirmedChangesNothing)
{
    const std::string before = lessonsText();
    int asked = 0;
    whileProgress = [&](int p) {
        // Only the first pump acts; later ones, including those during the click, pass straight
        // through.
        if (asked++) return;
        drive.answerPopup(2);  // OPT_CANCEL
        EXPECT_TRUE(drive.click(p, "ABORT"));
    };
    GenRunResult r = start();
    ASSERT_EQ(1, runs);
    // Status 1 stands for a run stopped by the user, against 0 for finished and -1 for refused.
    EXPECT_EQ(1, r.status);
    ASSERT_EQ(1u, drive.popupsShown().size());
    const vt::ui::MessageRequest& q = drive.popupsShown()[0];
    EXPECT_EQ(OPT_CANCEL_TITLE, q.title);
    EXPECT_EQ(OPT_CANCEL_TEXT, q.message);
    // The button order explains the queued answers: 1 continues, 2 cancels. Enter picks the first
    // and Esc the second.
    EXPECT_EQ((std::vector<std::string>{OPT_CONTINUE, OPT_CANCEL}), q.buttons);
    EXPECT_EQ(1, q.enterButton);
    EXPECT_EQ(2, q.escButton);
    EXPECT_EQ(before, lessonsText());
    EXPECT_FALSE(IsProjectChanged());
    // The abort came while weeks were still being placed, before any old lesson had been deleted.
    EXPECT_FALSE(log.contains("SCHEDULE DELETED"));
    EXPECT_EQ(0, ProgressScreenPanel());
    EXPECT_EQ(0, ui::activePopup());
}

TEST_F(Run, ContinuingAfterTheQuestionFinishesTheRun)
{
    int asked = 0;
    whileProgress = [&](int p) {
        if (asked++) return;
        drive.answerPopup(1);  // OPT_CONTINUE
        EXPECT_TRUE(drive.click(p, "ABORT"));
    };
    GenRunResult r = start();
    EXPECT_EQ(0, r.status);
    EXPECT_EQ(1u, drive.popupsShown().size());
    EXPECT_EQ(4, slots(f.tp1, 1));
    // Continuing leaves no trace of the question: the plan is placed and the project is marked as
    // changed.
    EXPECT_TRUE(IsProjectChanged());
}

TEST_F(Run, TheProgressScreensCloseBoxAsksAsAbortDoes)
{
    const std::string before = lessonsText();
    int asked = 0;
    whileProgress = [&](int p) {
        if (asked++) return;
        drive.answerPopup(2);
        EXPECT_TRUE(drive.closeBox(p));
        EXPECT_EQ(p, ProgressScreenPanel());  // the screen stays until the run ends
        EXPECT_TRUE(ui::isPanelVisible(p));
    };
    GenRunResult r = start();
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(1u, drive.popupsShown().size());
    EXPECT_EQ(before, lessonsText());
}

TEST_F(Run, NoProgrammeOrNoYearRefusesWithAMessageAndShowsNoProgress)
{
    // SetUp turns messages off; they are needed here because the refusal is checked through its
    // popup.
    generationScreenHooks().options.showMessage = true;
    const std::string before = lessonsText();
    const std::vector<std::function<void(int)>> choices = {
        [&](int p) { EXPECT_TRUE(drive.click(p, "NONE")); },
        [&](int p) {
            // With no blocked years every year starts ticked, so toggling each one once leaves
            // none.
            for (int i = 0; i < ui::itemCount(p, "YEARS"); ++i) EXPECT_TRUE(drive.toggleItemCheck(p, "YEARS", i));
            ui::processSystemEvents();
            EXPECT_EQ(0, ui::checkedCount(p, "YEARS"));
        },
    };
    for (size_t k = 0; k < choices.size(); ++k) {
        drive.answerPopup(1);
        GenRunResult r = start(choices[k]);
        EXPECT_EQ(-1, r.status) << k;
        // Popups add up over both rounds: after round k there are k + 1, and entry k is the new
        // one.
        ASSERT_EQ(k + 1, drive.popupsShown().size()) << k;
        EXPECT_EQ(MESSAGE_TITLE, drive.popupsShown()[k].title);
        EXPECT_EQ(r.message, drive.popupsShown()[k].message);
    }
    EXPECT_EQ(0, pumpsWithProgress);
    EXPECT_EQ(before, lessonsText());
    EXPECT_FALSE(IsProjectChanged());
}

TEST_F(Run, OnlyTheTickedProgrammeIsGenerated)
{
    const std::string oldLesson = lessonText(f.old);
    // Alpha unticked: its lesson stays as it was, Zeta's year-2 course is placed.
    GenRunResult r = start([&](int p) { EXPECT_TRUE(drive.toggleItemCheck(p, "PROGRAMS", 0)); });
    ASSERT_EQ(0, r.status) << r.message;
    EXPECT_EQ(oldLesson, lessonText(f.old));
    // Still the old lesson's 6 slots and not the planned 4, so Alpha was neither deleted nor
    // placed again.
    EXPECT_EQ(6, slots(f.tp1, 1));
    EXPECT_EQ(4, slots(f.tp3, 1));
}

TEST_F(Run, TheClosingMessageIsShownAtTheEnd)
{
    generationScreenHooks().options.showMessage = true;
    drive.answerPopup(1);
    GenRunResult r = start();
    ASSERT_EQ(0, r.status);
    ASSERT_EQ(1u, drive.popupsShown().size());
    EXPECT_EQ(MESSAGE_TITLE, drive.popupsShown()[0].title);
    // The English text less its " (%d, %d)" tail.
    EXPECT_EQ("Generation finished.", drive.popupsShown()[0].message);
}
