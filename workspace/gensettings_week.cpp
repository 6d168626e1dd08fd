// The optimisation commands on the week the main window shows.
#include "engine/weekcommands.h"
#include "model/services.h"
#include "platform/ui/ui.h"
#include "workspace/genprogress.h"
#include "workspace/gensettings.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

class WaitCursor {
public:
    WaitCursor() { ui::setWaitCursor(true); }
    ~WaitCursor() { ui::setWaitCursor(false); }
};

}  // namespace

int RunWeekOptimisation(WeekOptimisation kind)
{
    const int week = GetSelectedWeek();
    std::string report;
    int r;
    {
        WaitCursor wait;
        if (PrepareProgressScreen() < 0) return -1;
        r = OptimiseShownWeek(kind, week, ProgressScreenSink(), &report, generationScreenHooks().weekSeed);
        CloseProgressScreen();
    }
    if (r == 0) xlcMessagePopup(PAUSES_OVERVIEW_TITLE, report);
    return r == 0 ? 0 : 1;
}

int RunWeekShuffle()
{
    WaitCursor wait;
    return ShuffleCallback(GetSelectedWeek(), generationScreenHooks().weekSeed) == 0 ? 0 : 1;
}

int RunUndoShuffle()
{
    if (!HasShuffleUndo()) return 1;
    WaitCursor wait;
    return UndoShuffleCallback() == 0 ? 0 : 1;
}

int RunPausesOverview()
{
    std::string report;
    int r;
    {
        WaitCursor wait;
        r = GetPausesCallback(GetSelectedWeek(), &report);
    }
    if (r == 0) xlcMessagePopup(PAUSES_OVERVIEW_TITLE, report);
    return r == 0 ? 0 : 1;
}
