// Generation reached from the running program: start-up with the sample
// project, OPTIMIZE, the settings screen, the run under the progress screen.
#include <gtest/gtest.h>

#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "model/log.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "platform/sys.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "support/testsupport.h"
#include "workspace/genprogress.h"
#include "workspace/gensettings.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// Runs `action` once `ready` holds, polling from the event loop.
void when(std::vector<std::unique_ptr<QTimer>>& timers, std::function<bool()> ready, std::function<void()> action)
{
    // The vector owns the timers and moves only their pointers when it grows, so the raw pointer
    // below stays valid. The caller must keep the vector alive while the event loop runs.
    timers.push_back(std::make_unique<QTimer>());
    QTimer* timer = timers.back().get();
    timer->setInterval(5);
    // The condition and the action are captured by copy, because this function returns before the
    // first tick.
    QObject::connect(timer, &QTimer::timeout, [timer, ready, action]() {
        if (!ready()) return;
        // Stopped before the action, which may run nested event loops of its own; a timer still
        // ticking would start the action again from inside itself.
        timer->stop();
        action();
    });
    timer->start();
}

// Gives 0 when no panel of that name is showing, so callers use the result both as a handle and as
// a yes-or-no answer.
int visiblePanel(const std::string& name)
{
    for (int p : ui::panels())
        if (ui::panelName(p) == name && ui::isPanelVisible(p)) return p;
    return 0;
}

// Answers the first-run language chooser with `language` once it shows.
void chooseLanguageWhenAsked(std::vector<std::unique_ptr<QTimer>>& timers, ui::TestDriver& drive, int language)
{
    when(timers, [] { return visiblePanel("SEL_LNG") != 0; }, [&drive, language] {
        int p = visiblePanel("SEL_LNG");
        // `language` is a value held by the list, not a position, so it is turned into an index
        // first.
        drive.chooseItem(p, "LANGUAGES", ui::indexOfValue(p, "LANGUAGES", language));
        drive.click(p, "CHOOSE");
    });
}

}  // namespace

TEST(GenerationInTheProgram, OptimizeGeneratesTheSampleUnderTheProgressScreen)
{
    // The timers are created before VeskMain is called and need Qt's event handling, so the
    // application has to exist first.
    ui::ensureApplication();
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    ui::TestDriver drive;
    std::vector<std::unique_ptr<QTimer>> timers;

    // First run: the language chooser, then the English sample opens.
    chooseLanguageWhenAsked(timers, drive, 1);

    // The flags and the status start at the opposite of what is expected (99 for a status of 0,
    // true for a flag that must be false), so a callback that did not run fails the checks below.
    size_t lessonsBefore = 0, lessonsAfter = 0;
    bool changedBefore = true, changedAfter = false, menuDimmed = true;
    int settingsSeen = 0, progressSeen = 0, runs = 0, status = 99;
    std::string progressTitle, warningTitle, messageTitle;
    // Waiting for a running loop as well as a visible panel matters because the action ends by
    // quitting that loop. Capturing by reference works since VeskMain returns before these locals
    // go away.
    when(timers, [] { return mainPanel > 0 && ui::isPanelVisible(mainPanel) && ui::loopDepth() > 0; }, [&] {
        lessonsBefore = P().scheduleArray.size();
        warningTitle = WARNING_TITLE;
        messageTitle = MESSAGE_TITLE;
        changedBefore = IsProjectChanged();
        menuDimmed = ui::isMenuItemDimmed(mainMenuBar, "GENERATE") || ui::isMenuItemDimmed(mainMenuBar, "OPT_ALL");
        GenerationScreenHooks& h = generationScreenHooks();
        h.options.seed = 3;
        h.settingsShown = [&](int p) {
            settingsSeen = p;
            // START is clicked from the panel's own loop instead of inside the hook. The panel
            // number is copied because `p` is gone once the hook returns.
            drive.onLoop(p, [&drive, p] { EXPECT_TRUE(drive.click(p, "START")); });
        };
        h.runDone = [&](const GenRunResult& r) {
            ++runs;
            status = r.status;
        };
        auto pump = services().processEvents;
        // The progress screen exists only while the run is going, so it has to be sampled from
        // inside the run. The wrapper looks for the panel at each pump and then calls the original
        // function.
        services().processEvents = [&, pump] {
            if (int p = ProgressScreenPanel()) {
                ++progressSeen;
                progressTitle = ui::panelTitle(p);
            }
            pump();
        };
        // Both answers are queued before the click, because the popups come up while the click is
        // still being handled.
        drive.answerPopup(1);  // the warning: yes
        drive.answerPopup(1);  // the closing message
        // Returns only when the settings, the run and the closing message are over, which is why
        // the results can be read right below.
        EXPECT_TRUE(drive.click(mainPanel, "OPTIMIZE"));
        services().processEvents = pump;
        lessonsAfter = P().scheduleArray.size();
        changedAfter = IsProjectChanged();
        NeedToBeSaved(0);  // leave without the exit question
        ui::quitUserInterface(0);
    });
    // The argument list ends with a null pointer that argc does not count, as for a C main. The
    // temporary vector lives until the call has returned.
    EXPECT_EQ(0, VeskMain(1, std::vector<char*>{const_cast<char*>("vesk-timetable"), nullptr}.data()));
    // The hooks are shared by the whole program and hold references to this test's locals, so they
    // are emptied before those locals disappear.
    generationScreenHooks() = GenerationScreenHooks{};

    EXPECT_GT(lessonsBefore, 0u);
    EXPECT_FALSE(changedBefore);
    EXPECT_FALSE(menuDimmed);
    EXPECT_GT(settingsSeen, 0);
    EXPECT_GT(progressSeen, 0);
    EXPECT_EQ("Generating the timetable", progressTitle);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(0, status);
    EXPECT_GT(lessonsAfter, 0u);
    EXPECT_TRUE(changedAfter);
    // An ASSERT, because the next lines index both entries.
    ASSERT_EQ(2u, drive.popupsShown().size());
    EXPECT_EQ(warningTitle, drive.popupsShown()[0].title);
    EXPECT_EQ(messageTitle, drive.popupsShown()[1].title);
    EXPECT_FALSE(warningTitle.empty());
    EXPECT_EQ(0, log.count(LOG_CRITICAL));
    EXPECT_EQ(0, drive.unexpected());
}

// A newcomer's first start in each language: every first-run file is copied,
// the sample opens, and the first generation and the first conflicts check
// run without an error popup and without a warning or error in the log.
TEST(GenerationInTheProgram, ANewcomersFirstStartGenerationAndConflictsCheckAreClean)
{
    ui::ensureApplication();
    // Folder, log, driver and timers are created anew for each language, so the second pass is a
    // first start too.
    for (int language : {1, 2}) {
        SCOPED_TRACE(language);
        vt::test::ScopedDataFolder data;
        vt::test::LogCapture log;
        ui::TestDriver drive;
        std::vector<std::unique_ptr<QTimer>> timers;
        chooseLanguageWhenAsked(timers, drive, language);
        size_t lessons = 0;
        // A row count of -1 means the conflicts panel was not found, which keeps it apart from an
        // empty table with 0 rows.
        int status = 99, conflictsPanel = 0, conflictRows = -1;
        std::string placeholder, errorTitle, noneFound;
        std::vector<std::string> missing;
        when(timers, [] { return mainPanel > 0 && ui::isPanelVisible(mainPanel) && ui::loopDepth() > 0; }, [&] {
            for (const std::string& name : FirstRunFiles())
                if (!vt::sys::fileExists(data.file(name))) missing.push_back(name);
            lessons = P().scheduleArray.size();
            errorTitle = ERROR_TITLE;
            noneFound = CFLT_NONE_FOUND;
            GenerationScreenHooks& h = generationScreenHooks();
            h.options.seed = 3;
            h.settingsShown = [&drive](int p) { drive.onLoop(p, [&drive, p] { EXPECT_TRUE(drive.click(p, "START")); }); };
            h.runDone = [&](const GenRunResult& r) { status = r.status; };
            drive.answerPopup(1);  // unlocked lessons are replaced: yes
            drive.answerPopup(1);  // the closing message
            // Generation comes first, so that the conflicts check has the newly generated lessons
            // to look at.
            EXPECT_TRUE(drive.chooseMenuItem(mainMenuBar, "GENERATE"));
            EXPECT_TRUE(drive.chooseMenuItem(mainMenuBar, "CONFLICTS"));
            conflictsPanel = visiblePanel("CONFLICTS");
            if (conflictsPanel) {
                conflictRows = ui::rowCount(conflictsPanel, "TABLE");
                placeholder = ui::tablePlaceholder(conflictsPanel, "TABLE");
            }
            NeedToBeSaved(0);
            ui::quitUserInterface(0);
        });
        EXPECT_EQ(0, VeskMain(1, std::vector<char*>{const_cast<char*>("vesk-timetable"), nullptr}.data()));
        generationScreenHooks() = GenerationScreenHooks{};

        // gtest evaluates the streamed part only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(missing.empty()) << missing.front();
        EXPECT_GT(lessons, 0u);
        EXPECT_EQ(0, status);
        EXPECT_GT(conflictsPanel, 0);
        // The check ran: rows, or the text that none was found.
        EXPECT_TRUE(conflictRows > 0 || (conflictRows == 0 && placeholder == noneFound)) << conflictRows;
        for (const auto& popup : drive.popupsShown()) EXPECT_NE(errorTitle, popup.title) << popup.message;
        for (const auto& entry : log.entries())
            EXPECT_LT(entry.level, static_cast<int>(LOG_WARNING)) << entry.message;
        EXPECT_EQ(0, drive.unexpected());
    }
}
