#pragma once
// Runs the real start-up in-process with a temporary data folder; actions
// run once the main window's loop (or a modal screen) is up.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "support/testsupport.h"

namespace shelltest {

// Runs `action` as soon as `ready` holds, polling the event loop.
void when(std::function<bool()> ready, std::function<void()> action);
// Drops every wait still pending.
void cancelWaits();
// Runs `action` once a visible top-level panel named `name` is up.
void whenPanel(const std::string& name, std::function<void(int panel)> action);
// Runs `action` once a visible panel named `name` runs its modal loop.
void whenModal(const std::string& name, std::function<void(int panel)> action);
// The handle of a visible panel named `name`, 0 when none.
int visiblePanel(const std::string& name);

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // config.ini naming a language, so start-up does not ask.
    void writeConfig(int language, const std::string& extra = "");
    // Starts the program with the arguments; `inLoop` runs in the main
    // window's event loop, which is then ended unless `inLoop` ended it.
    int start(std::vector<std::string> args, std::function<void()> inLoop = {});
    // Starts the program in `language` without arguments and runs `body` in
    // its loop; fails the test when the loop was not reached.
    void runInLoop(int language, std::function<void()> body);

    vt::test::ScopedDataFolder data;
    std::unique_ptr<vt::ui::TestDriver> driver;
    bool loopReached = false;
};

}  // namespace shelltest
