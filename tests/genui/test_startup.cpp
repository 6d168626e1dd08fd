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
    timers.push_back(std::make_unique<QTimer>());
    QTimer* timer = timers.back().get();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, ready, action]() {
        if (!ready()) return;
        timer->stop();
        action();
    });
    timer->start();
}

int visiblePanel(const std::string& name)
{
    for (int p : ui::panels())
        if (ui::panelName(p) == name && ui::isPanelVisible(p)) return p;
    return 0;
}

}  // namespace

TEST(GenerationInTheProgram, OptimizeGeneratesTheSampleUnderTheProgressScreen)
{
    ui::ensureApplication();
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    ui::TestDriver drive;
    std::vector<std::unique_ptr<QTimer>> timers;

    // First run: the language chooser, then the English sample opens.
    when(timers, [] { return visiblePanel("SEL_LNG") != 0; }, [&] {
        int p = visiblePanel("SEL_LNG");
        drive.chooseItem(p, "LANGUAGES", ui::indexOfValue(p, "LANGUAGES", 1));
        drive.click(p, "CHOOSE");
    });

    size_t lessonsBefore = 0, lessonsAfter = 0;
    bool changedBefore = true, changedAfter = false, menuDimmed = true;
    int settingsSeen = 0, progressSeen = 0, runs = 0, status = 99;
    std::string progressTitle, warningTitle, messageTitle;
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
            drive.onLoop(p, [&drive, p] { EXPECT_TRUE(drive.click(p, "START")); });
        };
        h.runDone = [&](const GenRunResult& r) {
            ++runs;
            status = r.status;
        };
        auto pump = services().processEvents;
        services().processEvents = [&, pump] {
            if (int p = ProgressScreenPanel()) {
                ++progressSeen;
                progressTitle = ui::panelTitle(p);
            }
            pump();
        };
        drive.answerPopup(1);  // the warning: yes
        drive.answerPopup(1);  // the closing message
        EXPECT_TRUE(drive.click(mainPanel, "OPTIMIZE"));
        services().processEvents = pump;
        lessonsAfter = P().scheduleArray.size();
        changedAfter = IsProjectChanged();
        NeedToBeSaved(0);  // leave without the exit question
        ui::quitUserInterface(0);
    });
    EXPECT_EQ(0, VeskMain(1, std::vector<char*>{const_cast<char*>("vesk-timetable"), nullptr}.data()));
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
    ASSERT_EQ(2u, drive.popupsShown().size());
    EXPECT_EQ(warningTitle, drive.popupsShown()[0].title);
    EXPECT_EQ(messageTitle, drive.popupsShown()[1].title);
    EXPECT_FALSE(warningTitle.empty());
    EXPECT_EQ(0, log.count(LOG_CRITICAL));
    EXPECT_EQ(0, drive.unexpected());
}
