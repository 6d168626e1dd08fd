/*
 * Drives the real program from inside its own event loop. Waits are timers that poll a condition
 * and then run an action; start() registers such a wait before it calls VeskMain, which blocks
 * until the loop ends.
 */
#include "shellfixture.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "model/services.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace shelltest {

namespace {
// Owns the timers, fired ones included, until cancelWaits deletes them.
std::vector<QTimer*> gTimers;
}

void cancelWaits()
{
    for (QTimer* t : gTimers) delete t;
    gTimers.clear();
}

void when(std::function<bool()> ready, std::function<void()> action)
{
    auto* timer = new QTimer;
    gTimers.push_back(timer);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, ready, action]() {
        if (!ready()) return;
        // Stopped before the action, which may run a nested event loop where this timer would
        // otherwise fire again.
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

void whenPanel(const std::string& name, std::function<void(int panel)> action)
{
    when([name] { return visiblePanel(name) != 0; }, [name, action] { action(visiblePanel(name)); });
}

void whenModal(const std::string& name, std::function<void(int panel)> action)
{
    when(
        [name] {
            int p = visiblePanel(name);
            return p && ui::panelLoopRunning(p);
        },
        [name, action] { action(visiblePanel(name)); });
}

void ShellTest::SetUp()
{
    ui::ensureApplication();
    driver = std::make_unique<ui::TestDriver>();
}

void ShellTest::TearDown()
{
    // Pending waits go first, so none can fire into a test whose driver is gone.
    cancelWaits();
    driver.reset();
    NeedToBeSaved(0);
}

void ShellTest::writeConfig(int language, const std::string& extra)
{
    vt::test::writeFile(data.file("config.ini"),
                        "[Config]\r\nlanguage=" + std::to_string(language) + "\r\n" + extra);
}

void ShellTest::runInLoop(int language, std::function<void()> body)
{
    writeConfig(language);
    bool ran = false;
    EXPECT_EQ(0, start({}, [&] {
        ran = true;
        body();
    }));
    EXPECT_TRUE(ran);
}

int ShellTest::start(std::vector<std::string> args, std::function<void()> inLoop)
{
    args.insert(args.begin(), "vesk-timetable");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change from here on.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    loopReached = false;
    when([] { return mainPanel > 0 && ui::isPanelVisible(mainPanel) && ui::loopDepth() > 0; },
         [this, inLoop] {
             loopReached = true;
             int depth = ui::loopDepth();
             if (inLoop) inLoop();
             // Quits only if inLoop left the loop depth unchanged and the main panel still exists;
             // otherwise the loop was already ended.
             if (ui::loopDepth() == depth && mainPanel > 0) ui::quitUserInterface(0);
         });
    return VeskMain(static_cast<int>(args.size()), argv.data());
}

}  // namespace shelltest
