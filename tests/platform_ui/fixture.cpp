/*
 * Gives each test a freshly loaded panel and a log of what its callbacks receive. SetUp registers
 * the callbacks by name before it loads the panel, shows it, and empties the log last. TearDown
 * discards the panels first and only then unregisters the names.
 */
#include "fixture.h"

#include <QApplication>

namespace vt::ui::test {

void PanelTest::SetUp()
{
    ensureApplication();
    auto record = [this](int p, int c, int event, void*, int d1, int d2) {
        // Leaves before both the log and answer, so an ignored focus event gets result 0 and
        // answer cannot swallow it.
        if (!recordFocus && (event == EV_GOT_FOCUS || event == EV_LOST_FOCUS)) return 0;
        Seen s{p, c ? ctrlName(p, c) : std::string(), event, d1, d2};
        seen.push_back(s);
        return answer ? answer(s) : 0;
    };
    registerCallback("LtCallback", record);
    registerCallback("LtPanelCallback", record);
    registerMenuCallback("LtMenuCallback", [this](int bar, int item, void*, int p) {
        menus.push_back({bar, menuItemName(bar, item), p});
    });
    panel = loadPanel(0, "layer_test.ui");
    ASSERT_GT(panel, 0) << errorText(panel) << ": " << lastErrorDetail();
    displayPanel(panel);
    processSystemEvents();
    // Drops whatever loading and the first display logged, so traces start empty.
    clear();
}

void PanelTest::TearDown()
{
    if (panel > 0) discardPanel(panel);
    for (int p : panels()) discardPanel(p);
    processSystemEvents();
    unregisterCallback("LtCallback");
    unregisterCallback("LtPanelCallback");
    unregisterCallback("LtMenuCallback");
}

std::vector<Seen> PanelTest::of(const std::string& control, int event) const
{
    std::vector<Seen> r;
    for (const Seen& s : seen)
        if (s.control == control && (event < 0 || s.event == event)) r.push_back(s);
    return r;
}

std::vector<std::string> PanelTest::trace() const
{
    std::vector<std::string> r;
    for (const Seen& s : seen) r.push_back((s.control.empty() ? "panel" : s.control) + ":" + eventName(s.event));
    return r;
}

}  // namespace vt::ui::test
