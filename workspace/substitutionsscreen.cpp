/*
 * Runs the dialog that finds substitutes for an absent tutor's lessons and books them. The state
 * sits in the one gScreen object: a search fills its lesson list, picking a lesson fills its
 * candidate rows, and ticking a lesson stores the chosen tutor in that lesson's entry. Nothing is
 * booked until one of the two confirm buttons hands the entries to BookSubstitutions; leaving the
 * dialog any other way drops them. List indexes count from 0 and table rows from 1, so the helpers
 * convert between the two.
 */
#include "workspace/substitutionsscreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/substitutions.h"
#include "forms/fillers.h"
#include "model/calendar.h"
#include "model/collation.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kList = "OBLIGATIONS";
constexpr const char* kTable = "RESULTS";
// These strings are control names as well as period names: RadioSubsCallback passes the clicked
// control's own name to SetSubsPeriod, which compares it with them. The spelling therefore has to
// match the panel's controls.
const char* const kPeriods[] = {"TODAY", "TOMMOROW", "THISWEEK", "OTHER"};
// Columns 6 to 8 get width 0; writeRows still fills them with the tutor id, the first name and the
// surname.
const std::vector<int> kWidths = {150, 70, 60, 70, 70, 0, 0, 0};

// The selected index points into list.entries and rows holds the candidates of that entry, so the
// three have to change together; emptyLists and UpdateSubsTable see to that.
struct SubsScreen {
    int panel = 0;
    int fromDay = 1, fromMonth = 1, fromYear = 2000;
    int toDay = 1, toMonth = 1, toYear = 2000;
    // True for today and tomorrow. A week, OTHER or an edited date clears it, even when both dates
    // end up equal.
    bool singleDay = true;
    SubsList list;
    int selected = -1;                 // entry of the lesson list
    std::vector<SubsCandidate> rows;   // the substitute table, in shown order
    // 0 means the order SubsCandidates returned; header clicks set 1 or more.
    int sortColumn = 0;
    bool descending = false;
    bool bySurname = false;            // the name column's alternate key
} gScreen;

unsigned highlight() { return settings().colors.SelAllocColor; }

std::string dateText(int d, int m, int y) { return getFormattedDateString(settings().longDateFormat, d, m, y); }

void showDates(int panel)
{
    ui::setText(panel, "FROM", dateText(gScreen.fromDay, gScreen.fromMonth, gScreen.fromYear));
    ui::setText(panel, "TO", dateText(gScreen.toDay, gScreen.toMonth, gScreen.toYear));
}

// Null when nothing is selected (-1) or the index lies past the list. The pointer goes into the
// entries vector, so it must not be kept across a new search or emptyLists.
SubsEntry* selectedEntry()
{
    if (gScreen.selected < 0 || static_cast<size_t>(gScreen.selected) >= gScreen.list.entries.size()) return nullptr;
    return &gScreen.list.entries[static_cast<size_t>(gScreen.selected)];
}

// A negative substitute means that none is chosen, so those entries add nothing. The sum is taken
// afresh on each call and cannot drift from the ticks.
float substitutedHours()
{
    float h = 0;
    for (const SubsEntry& e : gScreen.list.entries)
        if (e.substitute >= 0) h += e.hours;
    return h;
}

void showHours(int panel)
{
    ui::setText(panel, "TOGETHER", SubsHoursText(gScreen.list.hours));
    ui::setText(panel, "SUBSTITUTED", SubsHoursText(substitutedHours()));
}

void paintRow(int panel, int row, bool on)
{
    for (int c = 1; c <= 6; ++c) ui::setCellBackColor(panel, kTable, row, c, on ? highlight() : ui::COLOR_TRANSPARENT);
}

// Returns a 1-based table row, with 0 for a tutor who is not listed, so callers can use the result
// as a condition. A chosen substitute can be missing here, for instance after the filter text
// changed.
int rowOfTutor(int tutorId)
{
    for (size_t i = 0; i < gScreen.rows.size(); ++i)
        if (gScreen.rows[i].tutorId == tutorId) return static_cast<int>(i) + 1;
    return 0;
}

// Rebuilds the table from gScreen.rows, keeping vector index i at table row i + 1. activeTutor and
// the click handler rely on that match, so every change to the rows has to be followed by this
// call.
void writeRows(int panel)
{
    ui::suspendTableUpdates(panel, kTable, true);
    ui::deleteRows(panel, kTable, 1, -1);
    if (!gScreen.rows.empty()) ui::insertRows(panel, kTable, -1, static_cast<int>(gScreen.rows.size()));
    for (size_t i = 0; i < gScreen.rows.size(); ++i) {
        const SubsCandidate& c = gScreen.rows[i];
        const int r = static_cast<int>(i) + 1;
        ui::setCellText(panel, kTable, r, 1, c.name);
        ui::setCellText(panel, kTable, r, 2, SubsHoursText(c.load.hoursWeek));
        ui::setCellText(panel, kTable, r, 3, SubsHoursText(c.load.hoursToday));
        ui::setCellText(panel, kTable, r, 4, std::to_string(c.load.reliefsUntilNow));
        ui::setCellText(panel, kTable, r, 5, std::to_string(c.load.reliefsThisWeek));
        ui::setCellText(panel, kTable, r, 6, std::to_string(c.tutorId));
        ui::setCellText(panel, kTable, r, 7, c.firstName);
        ui::setCellText(panel, kTable, r, 8, c.surname);
    }
    const SubsEntry* e = selectedEntry();
    const bool checked = e && ui::isItemChecked(panel, kList, gScreen.selected);
    // A ticked lesson gets its chosen tutor's row activated and coloured again, as the rebuild
    // lost the highlight. Otherwise row 1 becomes active, which makes the first candidate the
    // default when the lesson is ticked.
    if (checked && e->substitute >= 0) {
        if (const int r = rowOfTutor(e->substitute)) {
            ui::setActiveCell(panel, kTable, r, 1);
            paintRow(panel, r, true);
        }
    } else if (!gScreen.rows.empty()) {
        ui::setActiveCell(panel, kTable, 1, 1);
    }
    ui::suspendTableUpdates(panel, kTable, false);
}

// Gives the tutor id of the active row, or -1 when the row is outside the current rows, as with an
// empty table.
int activeTutor(int panel)
{
    int row = 0, column = 0;
    ui::activeCell(panel, kTable, row, column);
    if (row < 1 || static_cast<size_t>(row) > gScreen.rows.size()) return -1;
    return gScreen.rows[static_cast<size_t>(row) - 1].tutorId;
}

// Clicking the same header again reverses the order, and another header starts ascending. The rows
// themselves are sorted, not just the cells, so that row numbers still lead to the right tutor.
void sortRows(int panel, int column)
{
    if (column == gScreen.sortColumn) gScreen.descending = !gScreen.descending;
    else gScreen.descending = false;
    // For the name column the key flips together with the direction. The first click sorts by
    // first name ascending, the second by surname descending, the third by first name ascending
    // again.
    if (column == 1) gScreen.bySurname = gScreen.sortColumn == 1 ? !gScreen.bySurname : false;
    gScreen.sortColumn = column;
    auto key = [column](const SubsCandidate& c) -> double {
        switch (column) {
        case 2: return c.load.hoursWeek;
        case 3: return c.load.hoursToday;
        case 4: return c.load.reliefsUntilNow;
        case 5: return c.load.reliefsThisWeek;
        default: return c.tutorId;
        }
    };
    const bool down = gScreen.descending;
    const bool surname = gScreen.bySurname;
    // The sort is stable, so rows with equal keys keep the order of the previous sort: sorting by
    // column 3 and then by column 2 leaves equal week hours ordered by today's hours.
    std::stable_sort(gScreen.rows.begin(), gScreen.rows.end(), [&](const SubsCandidate& a, const SubsCandidate& b) {
        if (column == 1 || column == 7 || column == 8) {
            const bool bySurname = column == 8 || (column == 1 && surname);
            const int c = bySurname ? CustStrICmp(a.surname, b.surname) : CustStrICmp(a.firstName, b.firstName);
            return down ? c > 0 : c < 0;
        }
        return down ? key(a) > key(b) : key(a) < key(b);
    });
    writeRows(panel);
}

// Each ring item carries the tutor's id as its value, which the search later reads as the absent
// tutor. With no tutor to offer, searching and confirming are dimmed.
void fillTutorRing(int panel)
{
    std::vector<std::pair<std::string, int>> items;
    for (const Tutor& t : P().tutorArray) {
        const std::string label = tutorFullName(t);
        // The emptiness test has to come first: find with an empty string matches at position 0
        // and would drop every tutor.
        if (!UNDEFINED_TEACHER_STR.empty() && label.find(UNDEFINED_TEACHER_STR) != std::string::npos) continue;
        items.emplace_back(label, t.id);
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return CustStrCmp(a.first, b.first) < 0; });
    ui::clearItems(panel, "RING");
    for (const auto& [label, id] : items) ui::insertItem(panel, "RING", -1, label, id);
    const bool none = items.empty();
    for (const char* c : {"SEARCH", "CONFIRM", "NEXT"}) ui::setDimmed(panel, c, none);
}

void fillTimeRings(int panel)
{
    CommonPrepareTimeDropdown(panel, "FROM_HOUR", false);
    ui::clearItems(panel, "TO_HOUR");
    const int slots = std::clamp(P().timeList.count, 0, MAX_TIME_SLOTS);
    for (int s = 0; s < slots; ++s) {
        // A slot without an end time is labelled with its number counted from 1, so slot 4 shows
        // "5". The item's value stays the 0-based slot.
        const char* end = GetEndTime(s);
        ui::insertItem(panel, "TO_HOUR", -1, end ? end : std::to_string(s + 1), s);
    }
    if (ui::itemCount(panel, "FROM_HOUR") > 0) ui::setIndex(panel, "FROM_HOUR", 0);
    if (slots > 0) ui::setIndex(panel, "TO_HOUR", slots - 1);
}

// Resets list, selection, rows and both controls in one go, so no index is left pointing at an
// entry that is gone.
void emptyLists(int panel)
{
    gScreen.list = SubsList{};
    gScreen.selected = -1;
    gScreen.rows.clear();
    ui::clearItems(panel, kList);
    ui::deleteRows(panel, kTable, 1, -1);
    showHours(panel);
}

// Joins the reasons into one message, one to a line, so several refusals cause a single popup. No
// refusals means no popup.
void showRefusals(const std::vector<ReliefResult>& refused)
{
    std::string text;
    for (const ReliefResult& r : refused) text += (text.empty() ? "" : "\n") + r.reason;
    if (!text.empty()) xlcMessagePopup(ERROR_TITLE, text);
}

// Books first and empties afterwards, because the entries are the input of the booking. The lists
// are emptied even if some bookings were refused; the popup is then what tells of them. Without
// close the dialog stays open for the next tutor.
void book(int panel, bool close)
{
    showRefusals(BookSubstitutions(gScreen.list.entries));
    emptyLists(panel);
    if (close) ui::quitPanelLoop(panel, 1);
}

int onCommit(int event, const std::function<void()>& fn)
{
    if (event == ui::EV_COMMIT) fn();
    return 0;
}

}  // namespace

// Reuses the remembered handle while it still names a live panel, then tries the resident panel,
// and loads one last. The table set-up runs only when a handle was newly obtained.
int substitutionsPanelHandle()
{
    if (gScreen.panel > 0 && ui::isPanel(gScreen.panel)) return gScreen.panel;
    gScreen.panel = ResidentPanelHandle("substitutions.ui");
    if (gScreen.panel <= 0) gScreen.panel = QMZLoadPanel(0, "substitutions.ui", 1, Config().language);
    if (gScreen.panel > 0) {
        SetFixedColumnWidths(gScreen.panel, kTable, kWidths);
        ui::setLabelsVisible(gScreen.panel, kTable, false, true);
    }
    return gScreen.panel;
}

// Both dates start as today and the chosen period then moves them, so OTHER begins at today for
// the user to edit. A name matching no period clears all the buttons and counts as a single day,
// today.
void SetSubsPeriod(int panel, const char* button)
{
    for (const char* b : kPeriods) ui::setInt(panel, b, std::string(b) == button ? 1 : 0);
    const vt::sys::DateTime now = vt::sys::now();
    gScreen.fromDay = gScreen.toDay = now.day;
    gScreen.fromMonth = gScreen.toMonth = now.month;
    gScreen.fromYear = gScreen.toYear = now.year;
    const std::string b = button;
    if (b == "OTHER") {
        gScreen.singleDay = false;
    } else if (b == "THISWEEK") {
        int sd = 0, sm = 0;
        findWeek(weekOfSchoolYear(now.day, now.month), nullptr, nullptr, &sd, &sm);
        // Without a valid week end the range stays at today alone.
        if (sd > 0 && sm > 0) {
            gScreen.toDay = sd;
            gScreen.toMonth = sm;
            // findWeek gives no year, so an end month before the current one means the week runs
            // into the next year: on 30 December with a week ending 3 January, 1 < 12 adds one.
            gScreen.toYear = now.year + (sm < now.month ? 1 : 0);
        }
        gScreen.singleDay = false;
    } else if (b == "TOMMOROW") {
        incDateCal(&gScreen.fromDay, &gScreen.fromMonth, &gScreen.fromYear);
        incDateCal(&gScreen.toDay, &gScreen.toMonth, &gScreen.toYear);
        gScreen.singleDay = true;
    } else {
        gScreen.singleDay = true;
    }
    showDates(panel);
}

void FillSubsTables(int panel)
{
    SubsQuery q;
    q.absentTutor = ui::intValue(panel, "RING", 0);
    q.fromDay = gScreen.fromDay;
    q.fromMonth = gScreen.fromMonth;
    q.fromYear = gScreen.fromYear;
    q.toDay = gScreen.toDay;
    q.toMonth = gScreen.toMonth;
    q.toYear = gScreen.toYear;
    q.singleDay = gScreen.singleDay;
    q.fromSlot = ui::intValue(panel, "FROM_HOUR", 0);
    q.toSlot = ui::intValue(panel, "TO_HOUR", MAX_TIME_SLOTS - 1);
    emptyLists(panel);
    // The leading :: picks the overload that takes a SubsQuery, not this function with its panel
    // handle.
    gScreen.list = ::FillSubsTables(q);
    for (size_t i = 0; i < gScreen.list.entries.size(); ++i)
        ui::insertItem(panel, kList, -1, gScreen.list.entries[i].text, static_cast<int>(i));
    showHours(panel);
    if (!gScreen.list.entries.empty()) {
        ui::setIndex(panel, kList, 0);
        UpdateSubsTable(panel, 0);
    }
}

// An index outside the list gives an empty table. Choices already made survive the rebuild because
// they are stored in the entries, not in the rows.
void UpdateSubsTable(int panel, int index)
{
    gScreen.selected = index;
    gScreen.rows.clear();
    if (const SubsEntry* e = selectedEntry())
        gScreen.rows = SubsCandidates(*e, ui::intValue(panel, "RING", 0), ui::intValue(panel, "ALL", 0) != 0,
                                      ui::text(panel, "FILTER"));
    // The new rows come in the order of SubsCandidates, so the old sort is forgotten and the next
    // header click counts as a first one.
    gScreen.sortColumn = 0;
    writeRows(panel);
}

// The rings are filled on each opening, so they follow the project's current tutors and time
// slots. The panel is kept afterwards, but its lists are emptied however the modal loop ended, and
// unconfirmed choices go with them.
int ShowSubstitutionsScreen()
{
    const int panel = substitutionsPanelHandle();
    if (panel <= 0) return -1;
    fillTutorRing(panel);
    fillTimeRings(panel);
    ui::setText(panel, "FILTER", "");
    SetSubsPeriod(panel, "TODAY");
    emptyLists(panel);
    ui::centerPanel(panel);
    const int r = ui::runModal(panel);
    emptyLists(panel);
    return r;
}

void RegisterSubstitutionsCallbacks()
{
    ui::registerMenuCallback("SubstitutionsCallback", [](int, int, void*, int) { ShowSubstitutionsScreen(); });
    ui::registerCallback("subsDialogCallback", [](int panel, int, int event, void*, int data1, int) {
        return HelpKeyHandler("Substitutions", panel, event, data1);
    });
    ui::registerCallback("RadioSubsCallback", [](int panel, int control, int event, void*, int, int) {
        const std::string name = ui::ctrlName(panel, control);
        return onCommit(event, [&] { SetSubsPeriod(panel, name.c_str()); });
    });
    ui::registerCallback("SubsDateChangeCallback", [](int panel, int, int event, void*, int, int) {
        if (event != ui::EV_VALUE_CHANGED && event != ui::EV_COMMIT) return 0;
        for (const char* b : kPeriods) ui::setInt(panel, b, std::string(b) == "OTHER" ? 1 : 0);
        gScreen.singleDay = false;
        // Scanning goes into copies preset with the stored date, so half-typed or impossible text
        // leaves the stored date as it was.
        int d = gScreen.fromDay, m = gScreen.fromMonth, y = gScreen.fromYear;
        if (scanFormattedDateString(settings().longDateFormat, ui::text(panel, "FROM"), &d, &m, &y) == 0 &&
            checkDate(d, m) == 0) {
            gScreen.fromDay = d, gScreen.fromMonth = m, gScreen.fromYear = y;
        }
        d = gScreen.toDay, m = gScreen.toMonth, y = gScreen.toYear;
        if (scanFormattedDateString(settings().longDateFormat, ui::text(panel, "TO"), &d, &m, &y) == 0 &&
            checkDate(d, m) == 0) {
            gScreen.toDay = d, gScreen.toMonth = m, gScreen.toYear = y;
        }
        return 0;
    });
    ui::registerCallback("SearchSubsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { FillSubsTables(panel); });
    });
    ui::registerCallback("obligationsCallback", [](int panel, int, int event, void*, int index, int toggled) {
        if (event != ui::EV_COMMIT) return 0;
        // Selecting a lesson arrives here too; it just shows that lesson's candidates and leaves
        // the ticks alone.
        if (!toggled) {
            if (index != gScreen.selected) UpdateSubsTable(panel, index);
            return 0;
        }
        if (index < 0 || static_cast<size_t>(index) >= gScreen.list.entries.size()) return 0;
        // The ticked lesson has to be the selected one before activeTutor is asked, or the tutor
        // would come from another lesson's table. Ticking lesson 2 while lesson 0 is selected
        // rebuilds the table and takes its first row.
        if (index != gScreen.selected) UpdateSubsTable(panel, index);
        SubsEntry& e = gScreen.list.entries[static_cast<size_t>(index)];
        const bool checked = ui::isItemChecked(panel, kList, index);
        if (checked && e.substitute < 0) {
            const int tutor = activeTutor(panel);
            // With no candidate to take, the tick is removed again, so a ticked lesson goes with a
            // chosen substitute.
            if (tutor < 0) {
                ui::setItemChecked(panel, kList, index, false);
                return 0;
            }
            e.substitute = tutor;
            paintRow(panel, rowOfTutor(tutor), true);
        } else if (!checked && e.substitute >= 0) {
            if (const int r = rowOfTutor(e.substitute)) paintRow(panel, r, false);
            e.substitute = -1;
        }
        showHours(panel);
        return 0;
    });
    // The event data arrive as y, then x, while cellFromPoint takes x first.
    ui::registerCallback("subsResultsCallback", [](int panel, int, int event, void*, int y, int x) {
        if (event != ui::EV_LEFT_CLICK) return 0;
        int row = 0, column = 0;
        const int area = ui::cellFromPoint(panel, kTable, x, y, row, column);
        if (area == ui::AREA_COLUMN_LABEL && column >= 1) {
            sortRows(panel, column);
            return 1;
        }
        if (area != ui::AREA_CELL || row < 1 || static_cast<size_t>(row) > gScreen.rows.size()) return 0;
        SubsEntry* e = selectedEntry();
        // Clicking a candidate changes the substitute of a ticked lesson only. The hours need no
        // update, as the ticked lesson was already counted.
        if (e && ui::isItemChecked(panel, kList, gScreen.selected)) {
            if (const int old = e->substitute >= 0 ? rowOfTutor(e->substitute) : 0) paintRow(panel, old, false);
            e->substitute = gScreen.rows[static_cast<size_t>(row) - 1].tutorId;
            paintRow(panel, row, true);
        }
        return 0;
    });
    ui::registerCallback("subsAllCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            // The selection may be -1; max turns that into the first entry, which exists because
            // the list is not empty.
            if (!gScreen.list.entries.empty()) UpdateSubsTable(panel, std::max(0, gScreen.selected));
        });
    });
    ui::registerCallback("subsFilterCallback", [](int panel, int, int event, void*, int, int) {
        if (event == ui::EV_VALUE_CHANGED && !gScreen.list.entries.empty())
            UpdateSubsTable(panel, std::max(0, gScreen.selected));
        return 0;
    });
    ui::registerCallback("ConfirmSubsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { book(panel, true); });
    });
    ui::registerCallback("ConfirmAndNextSubsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { book(panel, false); });
    });
    ui::registerCallback("cancelCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { ui::quitPanelLoop(panel, 0); });
    });
}
