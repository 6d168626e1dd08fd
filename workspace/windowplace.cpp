// The main window's size and place: kept in config.ini at the end of a run
// and restored at the next start; a first start takes most of the screen.
#include <algorithm>

#include "platform/ui/ui.h"
#include "project/configini.h"
#include "workspace/gridlayout.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr int kMinWidth = 640;
constexpr int kMinHeight = 480;

}  // namespace

ui::Rect MainWindowPlace(const ConfigValues& c, const ui::Rect& screen)
{
    ui::Rect r;
    if (c.window_width > 0 && c.window_height > 0) {
        r.width = c.window_width;
        r.height = c.window_height;
        r.left = c.window_left;
        r.top = c.window_top;
    } else {
        // A first start: the base size at least, nine tenths of the screen
        // where it is larger, centred.
        r.width = std::max(WORKSPACE_BASE_WIDTH, screen.width * 9 / 10);
        r.height = std::max(WORKSPACE_BASE_HEIGHT + 22, screen.height * 9 / 10);
        r.left = screen.left + std::max(0, screen.width - r.width) / 2;
        r.top = screen.top + std::max(0, screen.height - r.height) / 2;
    }
    // Not larger than the screen (a screen smaller than the base size takes
    // the base size: the controls are laid out for it), not off the screen.
    const int maxWidth = std::max(screen.width, WORKSPACE_BASE_WIDTH);
    const int maxHeight = std::max(screen.height, WORKSPACE_BASE_HEIGHT + 22);
    r.width = std::clamp(r.width, kMinWidth, maxWidth);
    r.height = std::clamp(r.height, kMinHeight, maxHeight);
    r.left = std::clamp(r.left, screen.left, std::max(screen.left, screen.left + screen.width - r.width));
    r.top = std::clamp(r.top, screen.top, std::max(screen.top, screen.top + screen.height - r.height));
    return r;
}

void PlaceMainWindow(int panel)
{
    if (panel <= 0) return;
    const ui::Rect r = MainWindowPlace(Config(), ui::screenRect());
    ui::setPanelSize(panel, r.width, r.height);
    ui::setPanelPosition(panel, r.top, r.left);
    if (workspaceHooks().adjustPanel) workspaceHooks().adjustPanel(panel);
}

void KeepMainWindowPlace(int panel)
{
    if (panel <= 0 || !ui::isPanel(panel)) return;
    const ui::Rect r = ui::panelPlacement(panel);
    if (r.width <= 0 || r.height <= 0) return;
    ConfigValues& c = Config();
    c.window_left = r.left;
    c.window_top = r.top;
    c.window_width = r.width;
    c.window_height = r.height;
}
