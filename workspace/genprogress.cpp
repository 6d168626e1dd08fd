/*
 * Shows the progress of long work in two independent ways. The progress screen is a single shared
 * one, held in gPanel with its text in gLines; it is prepared before a run, written to by free
 * functions or by the engine through ScreenSink, and closed afterwards. Those writing functions do
 * nothing while no screen is shown, so a sink may outlive it. ProgressPopup instead owns its panel
 * and ties it to the life of the object.
 */
#include "workspace/genprogress.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "model/messages.h"
#include "model/services.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kProgressFile = "opt_progress.ui";
constexpr const char* kPopupFile = "sporocilo.ui";
constexpr size_t kMaxLines = 50;

// 0 when there is no screen. A handle can outlast its panel, so ProgressScreenPanel also asks
// whether the panel still exists.
int gPanel = 0;
std::deque<std::string> gLines;

void showLines()
{
    if (gPanel <= 0) return;
    std::string text;
    for (size_t i = 0; i < gLines.size(); ++i) {
        if (i) text += '\n';
        text += gLines[i];
    }
    ui::setText(gPanel, "TEXTBOX", text);
    // The newest line stays in view.
    if (auto* box = qobject_cast<QPlainTextEdit*>(ui::ctrlWidget(gPanel, "TEXTBOX")))
        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
}

class ScreenSink : public GenProgress {
public:
    void line(const std::string& text) override { WriteToProgressTable(text); }
    void percent(int value) override { SetProgressPercent(value); }
    void replacing() override { SetProgressAbortDimmed(true); }
};

}  // namespace

int PrepareProgressScreen()
{
    if (gPanel > 0 && ui::isPanel(gPanel)) {
        gLines.clear();
        showLines();
        SetProgressPercent(0);
        // An earlier run may have left ABORT dimmed through replacing(), so reuse must enable it
        // again.
        ui::setDimmed(gPanel, "ABORT", false);
        return 0;
    }
    gPanel = 0;
    gLines.clear();
    int p = QMZLoadPanel(0, kProgressFile, 1, Config().language);
    if (p < 0) return -1;
    gPanel = p;
    ui::setText(p, "TEXTBOX", "");
    ui::setRange(p, "PROGRESSBAR", 0, 100);
    ui::setInt(p, "PROGRESSBAR", 0);
    ui::setDimmed(p, "ABORT", false);
    ui::centerPanel(p);
    ui::installPopup(p);
    ui::processDrawEvents();
    return 0;
}

void CloseProgressScreen()
{
    if (gPanel <= 0) return;
    // The shared state is reset before the panel goes, so a write arriving during the removal
    // finds no screen; it is also reset when the panel has already vanished.
    int p = gPanel;
    gPanel = 0;
    gLines.clear();
    if (!ui::isPanel(p)) return;
    ui::removePopup(p);
    ui::discardPanel(p);
}

int ProgressScreenPanel() { return gPanel > 0 && ui::isPanel(gPanel) ? gPanel : 0; }

void WriteToProgressTable(const std::string& text)
{
    if (ProgressScreenPanel() == 0) return;
    // Tested before the new line is added, so the box settles at 51 lines: with 51 there, the
    // first goes and the new one makes 51 again.
    if (gLines.size() > kMaxLines) gLines.pop_front();
    gLines.push_back(text);
    showLines();
    if (services().processEvents) services().processEvents();
}

void SetProgressPercent(int percent)
{
    if (ProgressScreenPanel() == 0) return;
    ui::setInt(gPanel, "PROGRESSBAR", std::clamp(percent, 0, 100));
    ui::processDrawEvents();
}

void SetProgressAbortDimmed(bool dimmed)
{
    if (ProgressScreenPanel() > 0) ui::setDimmed(gPanel, "ABORT", dimmed);
}

GenProgress* ProgressScreenSink()
{
    // One stateless object for the whole program; callers must not delete the pointer.
    static ScreenSink sink;
    return &sink;
}

int AskToStopRun()
{
    int answer = ui::messagePopup(OPT_CANCEL_TITLE, OPT_CANCEL_TEXT, OPT_CONTINUE, OPT_CANCEL, "", nullptr, 0, 1, 2);
    // The answer is the number of the chosen button, and only the second, OPT_CANCEL, requests the
    // abort.
    if (answer != 2) return 0;
    RequestAbort(true);
    return 1;
}

void RegisterProgressCallbacks()
{
    ui::registerCallback("OptAbortCallback", [](int, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) AskToStopRun();
        return 0;
    });
    // The close box and Esc ask as ABORT does; the screen itself stays until
    // the run has ended.
    ui::registerCallback("OptProgressCallback", [](int panel, int, int event, void*, int data1, int) {
        if (event == ui::EV_CLOSE || (event == ui::EV_KEY && data1 == ui::KEY_ESC)) {
            // While ABORT is dimmed no question is asked, but the event is still swallowed so that
            // the screen cannot be closed.
            if (!ui::isDimmed(panel, "ABORT")) AskToStopRun();
            return 1;
        }
        return 0;
    });
}

// ---------------------------------------------------------------- ProgressPopup

ProgressPopup::ProgressPopup()
{
    int p = QMZLoadPanel(0, kPopupFile, 1, Config().language);
    // A failed load leaves panel_ at 0, and the other methods then do nothing, so the work itself
    // can go on without a popup.
    if (p < 0) return;
    panel_ = p;
    ui::setCloseBoxVisible(p, false);
    ui::setText(p, "SECTION", "");
    ui::setText(p, "PERCENT", "");
    ui::centerPanel(p);
    ui::installPopup(p);
    ui::processDrawEvents();
}

ProgressPopup::~ProgressPopup()
{
    if (panel_ <= 0 || !ui::isPanel(panel_)) return;
    ui::removePopup(panel_);
    ui::discardPanel(panel_);
}

void ProgressPopup::section(const std::string& title)
{
    if (panel_ <= 0) return;
    ui::setText(panel_, "SECTION", title);
    // No real percentage is -1, so the 0 is written even if the previous section also ended at 0.
    last_ = -1;
    percent(0);
}

void ProgressPopup::step(int position, int count)
{
    if (count <= 0) return;
    // The 64-bit factor keeps the product from overflowing for large positions. The result is cut,
    // not rounded: 2 of 3 gives 66.
    percent(static_cast<int>(100LL * position / count));
}

void ProgressPopup::percent(int value)
{
    // Spares the redraw when nothing changes: stepping through 10000 rows redraws only 100 times
    // after the initial 0.
    if (panel_ <= 0 || value == last_) return;
    last_ = value;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d %%", value);
    ui::setText(panel_, "PERCENT", buf);
    ui::processDrawEvents();
}
