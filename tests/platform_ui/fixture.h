#pragma once
// A loaded test panel (ui/layer_test.ui) with recording callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"

namespace vt::ui::test {

struct Seen {
    int panel;
    std::string control;  // "" for the panel callback
    int event;
    int d1, d2;
};

struct MenuSeen {
    int bar;
    std::string item;
    int panel;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Events of one kind seen by one control ("" = panel), in order.
    std::vector<Seen> of(const std::string& control, int event = -1) const;
    // "NAME:event" for every event seen, in order, e.g. "TABLE:left click".
    std::vector<std::string> trace() const;
    void clear() { seen.clear(); menus.clear(); }

    int panel = 0;
    std::vector<Seen> seen;
    std::vector<MenuSeen> menus;
    // When set, decides the result of a control or panel callback.
    std::function<int(const Seen&)> answer;
    // Ignore focus events in traces (they depend on the window system).
    bool recordFocus = false;
};

}  // namespace vt::ui::test
