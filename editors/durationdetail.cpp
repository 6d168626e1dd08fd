// The hours of a turn week by week (det_dur_screen.ui): one row per week of
// the turn, the hours text of that week in its cell. OK reads every cell as
// an hours text (empty or 0: no hours that week) and rebuilds the turn's
// duration list from them; a cell that is no hours text keeps the screen
// open on it.
#include <algorithm>
#include <string>

#include "editors/coursedialogs.h"
#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "model/durations.h"
#include "model/messages.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";

std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

class DurationDetailSession : public EditorSession {
public:
    DurationDetailSession(int panel, Turn& turn) : turn_(turn)
    {
        attach(panel, EDITOR_EDIT);
        first_ = turn.fromWeek;
        const int rows = std::max(0, turn.toWeek - turn.fromWeek + 1);
        ui::deleteRows(panel, kTable, 1, -1);
        ui::insertRows(panel, kTable, -1, rows);
        for (int r = 1; r <= rows; ++r) {
            const int week = first_ + r - 1;
            ui::setRowLabel(panel, kTable, r, std::to_string(week));
            const std::string* text = getDurationString(&turn.durations, week);
            ui::setCellText(panel, kTable, r, 1, text && !text->empty() ? *text : "0");
        }
        ui::setInt(panel, "STEP", 1);
        if (rows > 0) ui::setActiveCell(panel, kTable, 1, 1);
    }

    bool marksProjectChanged() const override { return false; }
    std::string helpKey() const override { return "DetDurScreen"; }

    std::optional<EditorFailure> validate() override
    {
        const int p = panel();
        const int rows = ui::rowCount(p, kTable);
        if (rows == 0) return EditorFailure{ERROR_TITLE, EDD_NO_WEEKS, ""};
        DurationList list;
        for (int r = 1; r <= rows; ++r) {
            std::string text = trimmed(ui::cellText(p, kTable, r, 1));
            if (text.size() == 3 && text[1] == ',') text[1] = '.';
            if (text.empty() || text == "0") continue;
            const int week = first_ + r - 1;
            if (parseDurationString(&text) <= 0) {
                ui::setActiveCell(p, kTable, r, 1);
                return EditorFailure{ERROR_TITLE, fmtMsg(EDD_WRONG_HOURS, week), kTable};
            }
            insertDuration(&list, week, text);
        }
        rebuilt_ = list;
        return std::nullopt;
    }
    bool apply() override
    {
        turn_.durations = rebuilt_;
        return true;
    }

    // The active row's text to the rows STEP, 2 x STEP, ... below it.
    void copyDown()
    {
        const int p = panel();
        int row = 0, column = 0;
        ui::activeCell(p, kTable, row, column);
        if (row < 1) return;
        const int step = std::max(1, ui::intValue(p, "STEP", 1));
        const std::string text = ui::cellText(p, kTable, row, 1);
        for (int r = row + step; r <= ui::rowCount(p, kTable); r += step) ui::setCellText(p, kTable, r, 1, text);
    }

private:
    Turn& turn_;
    int first_ = 1;
    DurationList rebuilt_;
};

}  // namespace

bool EditDurationDetail(Turn& turn)
{
    ScreenPanel screen("det_dur_screen.ui");
    if (screen.handle() <= 0) return false;
    DurationDetailSession s(screen.handle(), turn);
    return runScreenOn(s) == 1;
}

void RegisterDurationDetailCallbacks()
{
    using S = DurationDetailSession;
    registerScreenCallbacks({
        {"DetDurScreenCallback", panelKeys()},
        {"DetailDurationTableCallback", ignoreEvents()},
        {"CopyDurationDetailCallback", onCommit<S>([](S& s, int) { s.copyDown(); })},
        {"ConfirmDurationCallback", confirmButton()},
        {"CancelDetailDurationCallback", cancelButton()},
    });
}
