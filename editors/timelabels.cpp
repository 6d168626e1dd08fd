// The time labels screen: one row per slot of the school day (start and end
// label, clock hour and minute). The table is the working copy: Add, Delete
// and Defaults change only the table, OK writes it into the project. A day
// keeps at least one slot; shortening it past lessons or blocks asks first,
// with their numbers, and cuts them to the day only after a yes.
#include <algorithm>
#include <string>

#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "editors/vocabularyscreens.h"
#include "forms/fillers.h"
#include "model/hours.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/weekshift.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";
// Table columns count from 1, as rows do; fill and readBack must agree on these numbers.
enum Column { START = 1, END = 2, HOUR = 3, MINUTE = 4 };

struct Slot {
    std::string start, end;
    int hour = 7, minute = 0;
};

// readBack copies the table into slots_, and validate, questions and apply read only that copy, so
// it has to run before them. questions leaves its count in beyond_, which tells apply whether
// lessons must be cut.
class TimeLabelsSession : public EditorSession {
public:
    explicit TimeLabelsSession(int panel)
    {
        attach(panel, EDITOR_EDIT);
        const Project& p = P();
        std::vector<Slot> slots;
        // The second limit keeps the index inside the slot maximum even if the list is longer.
        for (int i = 0; i < p.timeList.count && i < MAX_TIME_SLOTS; ++i) {
            const SlotClock& c = p.timeSlotClock[static_cast<size_t>(i)];
            slots.push_back({GetStartTime(&p.timeList, i), GetEndTime(&p.timeList, i), c.hour, c.minute});
        }
        fill(slots);
    }

    // One hour more (two half-hour slots), never past the largest day.
    void add()
    {
        const int n = rows();
        // One slot below the maximum only a single row is added, and at the maximum nothing
        // happens.
        const int more = std::min(2, MAX_TIME_SLOTS - n);
        if (more <= 0) return;
        ui::insertRows(panel(), kTable, -1, more);
    }

    // One hour less; the day keeps at least one slot.
    void remove()
    {
        const int n = rows();
        // With 5 rows, 2 go, starting at row 4; with 2 rows only row 2 goes; with 1 row the result
        // is 0 and the table stays as it is.
        const int fewer = std::min(2, n - 1);
        if (fewer > 0) ui::deleteRows(panel(), kTable, n - fewer + 1, fewer);
    }

    // The default day in the table only; nothing is stored before OK.
    void defaults()
    {
        TimeList list;
        SetDefaultTimeSlots(&list);
        std::vector<Slot> slots;
        // The time list gives only the labels, so the clock is worked out from the index in
        // half-hour steps from 7:00. Index 3 gives 7 + 1 = 8 and 1 * 30 = 30, that is 8:30.
        for (int i = 0; i < list.count; ++i) slots.push_back({GetStartTime(&list, i), GetEndTime(&list, i), 7 + i / 2, (i % 2) * 30});
        fill(slots);
    }

    void readBack() override
    {
        // Emptied first, so a second OK after a refused one does not append the rows twice.
        slots_.clear();
        // The -1 passed for hour and minute lies outside both clock ranges, so a row that yields
        // it is refused by validate.
        for (int r = 1; r <= rows(); ++r)
            slots_.push_back({ui::cellText(panel(), kTable, r, START), ui::cellText(panel(), kTable, r, END),
                              ui::cellInt(panel(), kTable, r, HOUR, -1), ui::cellInt(panel(), kTable, r, MINUTE, -1)});
    }

    std::optional<EditorFailure> validate() override
    {
        if (slots_.empty()) return EditorFailure{ERROR_TITLE, TML_NO_SLOTS, kTable};
        for (size_t i = 0; i < slots_.size(); ++i) {
            const Slot& s = slots_[i];
            if (s.hour < 0 || s.hour > 23 || s.minute < 0 || s.minute > 59) {
                // The hour is tested first: when both values of a row are wrong, the cursor goes
                // to the hour. Index 0 is table row 1.
                ui::setActiveCell(panel(), kTable, static_cast<int>(i) + 1, s.hour < 0 || s.hour > 23 ? HOUR : MINUTE);
                return EditorFailure{ERROR_TITLE, fmtMsg(TML_WRONG_CLOCK, static_cast<int>(i) + 1), kTable};
            }
        }
        return std::nullopt;
    }

    std::vector<EditorQuestion> questions() override
    {
        // Counted against the new length and kept for apply. A day that cuts nothing off asks no
        // question.
        beyond_ = CountBeyondSlots(static_cast<int>(slots_.size()));
        if (beyond_.total() == 0) return {};
        return {{CONFIRMATION_TITLE, fmtMsg(TML_CLIP_CONFIRM, beyond_.lessons, beyond_.blocks), kTable}};
    }

    bool apply() override
    {
        const int n = static_cast<int>(slots_.size());
        // The cut comes before the time list is rebuilt, and the allocation figures are refreshed
        // because lessons may have been shortened or removed.
        if (beyond_.total() > 0) {
            ClipToSlots(n);
            RefreshProcessAllocationInfo();
        }
        Project& p = P();
        // The list is rebuilt from empty, so label i and clock i describe the same slot.
        ClearTimeList(&p.timeList);
        for (int i = 0; i < n; ++i) {
            const Slot& s = slots_[static_cast<size_t>(i)];
            AddToTimeList(&p.timeList, s.start.c_str(), s.end.c_str());
            p.timeSlotClock[static_cast<size_t>(i)] = {s.hour, s.minute};
        }
        PrepareWeekTables();
        PrepareHrsDropLists();
        Settings& st = settings();
        // These settings hold slot numbers, which may lie past the end of a shortened day. They
        // are corrected after the new list is stored.
        for (int* slot : {&st.primaryTo, &st.secondaryTo, &st.secondShiftTo}) CorrectTimeSlot(slot);
        return true;
    }

    std::string helpKey() const override { return "HTimeLabels"; }

private:
    int rows() const { return ui::rowCount(panel(), kTable); }

    void fill(const std::vector<Slot>& slots)
    {
        ui::suspendTableUpdates(panel(), kTable, true);
        // Old rows are removed first, so that row i + 1 belongs to slots[i].
        ui::deleteRows(panel(), kTable, 1, -1);
        ui::insertRows(panel(), kTable, -1, static_cast<int>(slots.size()));
        for (size_t i = 0; i < slots.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            ui::setCellText(panel(), kTable, r, START, slots[i].start);
            ui::setCellText(panel(), kTable, r, END, slots[i].end);
            ui::setCellInt(panel(), kTable, r, HOUR, slots[i].hour);
            ui::setCellInt(panel(), kTable, r, MINUTE, slots[i].minute);
        }
        // Must match the suspend above, or the table would stay frozen.
        ui::suspendTableUpdates(panel(), kTable, false);
    }

    // The rows as last read from the table; apply stores these, not the cells.
    std::vector<Slot> slots_;
    // Lessons and blocks past the new end of the day, set by questions.
    SlotOverflow beyond_;
};

}  // namespace

int EditTimeLabels()
{
    const int panel = loadScreenPanel("time_labels.ui");
    if (panel < 0) {
        qmzLog(LOG_MAJOR, "Error loading \"time_labels.ui\" [%i]", panel);
        return -1;
    }
    TimeLabelsSession session(panel);
    // Every result other than 1 counts as left without storing.
    return runScreen(session) == 1 ? 1 : 0;
}

void RegisterTimeLabelsCallbacks()
{
    using S = TimeLabelsSession;
    registerScreenCallbacks({
        {"HTimeLabelsCallback", panelKeys()},
        {"AddTimeLabelsCallback", onCommit<S>([](S& s, int) { s.add(); })},
        {"DeleteTimeLabelsCallback", onCommit<S>([](S& s, int) { s.remove(); })},
        {"SetDefaultTimeLabelsCallback", onCommit<S>([](S& s, int) { s.defaults(); })},
        {"ConfirmTimeLabelsCallback", confirmButton()},
        {"QuitTimeLabelsCallback", cancelButton()},
    });
    ui::registerMenuCallback("TimeLabelsCallback", [](int, int, void*, int) { EditTimeLabels(); });
}
