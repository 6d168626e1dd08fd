/*
 * Computes and shows two kinds of timetable overview: a day table with one row per room or tutor
 * and a tab per weekday, and a table of all 52 weeks for one slot of the grid. The Compute
 * functions read the project and return plain cell or text data; the screen functions below them
 * put that into panels. Each day screen keeps its handle and row order in a global, and there is
 * one week panel at a time. Opening, refreshing, changing weeks and reordering tutors all end in
 * fill(), which rebuilds the tables and then lays them out.
 */
#include "workspace/views.h"

#include <algorithm>
#include <cstdio>

#include "model/calendar.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/room.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "model/weektable.h"
#include "forms/fillers.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "workspace/grid.h"
#include "workspace/gridfill.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr int kLabelWidth = 220;   // row labels and margins of a day table
constexpr int kNarrowColumn = 24;  // at most this wide, a label holds the hour alone
constexpr int kWeekColumn = 120;
// Also the height the week panel grows by for each row past the first.
constexpr int kWeekRow = 100;
constexpr int kWeekPanelWidth = 980;
constexpr int kWeekTableWidth = 960;

// The clamp keeps loops over slots within the fixed slot range whatever count the project holds.
int slotCount() { return std::clamp(P().timeList.count, 0, MAX_TIME_SLOTS); }

bool dayShown(int day) { return DayColumn(day) >= 0; }

// Decides which slots enter the usage hours: those on a shown day, from firstHour to lastHour with
// both ends included. Slots outside are still drawn in the day table.
bool counted(int day, int slot)
{
    const Settings& s = settings();
    return dayShown(day) && slot >= s.firstHour && slot <= s.lastHour;
}

// Gives a 0-based position, or -1 for an id that has no row, which callers have to skip.
int rowOf(const std::vector<int>& rows, int id)
{
    const auto it = std::find(rows.begin(), rows.end(), id);
    return it == rows.end() ? -1 : int(it - rows.begin());
}

// Short text of a lesson in a day table: the course's code (its name when
// it has none).
std::string lessonShortText(const Schedule& lesson)
{
    const Course* c = getCourseById(lesson.course_id);
    if (!c) return "";
    return c->code.empty() ? c->name : c->code;
}

// A slot is half an hour, so 3 slots give "(1.5h)".
std::string hoursText(int slots)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%0.1fh)", slots * 0.5);
    return buf;
}

}  // namespace

// ---------------------------------------------------------------- computing

DayView ComputeDayView(DayViewKind kind, const std::vector<int>& rowIds, int fromWeek, int toWeek, int day,
                       std::vector<int>& usage)
{
    const int slots = slotCount();
    DayView view;
    view.cells.assign(rowIds.size(), std::vector<DayViewCell>(size_t(slots)));
    // The usage vector is only enlarged, never cleared, because fill() passes the same one for all
    // seven days to get weekly totals. A caller who wants one day's hours has to start with zeros.
    if (usage.size() < rowIds.size()) usage.resize(rowIds.size(), 0);
    const Project& p = P();

    // Reservations are drawn before lessons, so a lesson in the same slot replaces the
    // reservation's colour.
    for (const Reservation* r : p.reservationMap) {
        if (!PeriodsOverlap(r->fromWeek, r->toWeek, fromWeek, toWeek)) continue;
        if (day < r->fromDay || day > r->toDay) continue;
        const IntList& ids = kind == DAY_VIEW_ROOMS ? r->rooms : r->tutors;
        for (int id : ids) {
            const int row = rowOf(rowIds, id);
            if (row < 0) continue;
            // Clipped to the table at both ends: start 3 with duration 4 covers slots 3 to 6, and
            // fewer when the day ends sooner.
            for (int s = std::max(0, r->start); s < r->start + r->duration && s < slots; ++s) {
                DayViewCell& c = view.cells[size_t(row)][size_t(s)];
                c.back = mapColorInv(r->type);
                if (s == r->start) c.text = r->note;
                if (counted(day, s)) ++usage[size_t(row)];
            }
        }
    }

    const uint32_t occupied = settings().colors.OccuColor, overlap = settings().colors.OverlapColor;
    for (const Schedule& lesson : p.scheduleArray) {
        if (lesson.day != day || !PeriodsOverlap(lesson.fromWeek, lesson.toWeek, fromWeek, toWeek)) continue;
        std::vector<int> rows;
        if (kind == DAY_VIEW_ROOMS) {
            rows.push_back(rowOf(rowIds, lesson.room_id));
        } else {
            // A lesson names no tutors itself; they come from the turn its turn part belongs to.
            // If either is missing, the lesson appears in no tutor's row.
            const TurnPart* tp = getTurnPartByCourseAndId(lesson.course_id, lesson.turn_part_id);
            if (tp && tp->turn)
                for (int t : tp->turn->tutors) rows.push_back(rowOf(rowIds, t));
        }
        // The last slot that is drawn, cut at the end of the day. With start 4 and duration 3 it
        // is slot 6, which shows "(1.5h)" while slot 4 shows the course. A one-slot lesson shows
        // just the course, since the start is tested first.
        const int last = std::min(lesson.start + lesson.duration, slots) - 1;
        for (int row : rows) {
            if (row < 0) continue;
            for (int s = std::max(0, lesson.start); s <= last; ++s) {
                // Counted per lesson, so two lessons in the same slot add a full hour to the row,
                // not half.
                if (counted(day, s)) ++usage[size_t(row)];
                DayViewCell& c = view.cells[size_t(row)][size_t(s)];
                // The colour already in the cell tells whether a lesson was there: the first sets
                // the occupied colour, the second turns it into overlap, and further ones leave it
                // at overlap.
                c.back = (c.back == occupied || c.back == overlap) ? overlap : occupied;
                if (s == lesson.start) c.text = lessonShortText(lesson);
                else if (s == last) c.text = hoursText(lesson.duration);
            }
        }
    }
    return view;
}

// An id that is no longer found still gets a label, made of the hours alone. Usage is in half-hour
// slots, so 5 gives "2.5h".
std::string DayViewRowLabel(DayViewKind kind, int id, int usageSlots)
{
    std::string label;
    if (kind == DAY_VIEW_ROOMS) {
        if (const Room* r = getRoomById(id)) label = ComposeRoomNameWithNumOfSeats(*r);
    } else if (const Tutor* t = getTutorById(id)) {
        label = t->surname + " " + t->name;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "  %0.1fh", usageSlots * 0.5);
    return label + buf;
}

// Rooms keep the project's order. Tutors are sorted by surname, then name, with the collation of
// CustStrCmp; pointers are sorted, so the project's own array stays untouched.
std::vector<int> DayViewRows(DayViewKind kind)
{
    std::vector<int> rows;
    if (kind == DAY_VIEW_ROOMS) {
        for (const Room& r : P().roomArray) rows.push_back(r.id);
        return rows;
    }
    std::vector<const Tutor*> tutors;
    for (const Tutor& t : P().tutorArray) tutors.push_back(&t);
    std::stable_sort(tutors.begin(), tutors.end(), [](const Tutor* a, const Tutor* b) {
        const int bySurname = CustStrCmp(a->surname, b->surname);
        return bySurname != 0 ? bySurname < 0 : CustStrCmp(a->name, b->name) < 0;
    });
    for (const Tutor* t : tutors) rows.push_back(t->id);
    return rows;
}

// The rotation moves one id to the front and shifts those above it down by one, keeping their
// order: {4, 7, 9} with id 9 becomes {9, 4, 7}. An unknown id changes nothing.
void MoveRowToTop(std::vector<int>& rows, int id)
{
    const auto it = std::find(rows.begin(), rows.end(), id);
    if (it != rows.end()) std::rotate(rows.begin(), it, it + 1);
}

// Limits both weeks to 1 to 52, then lets the end the user changed win: for 30 and 20 the result
// is 30 and 30 if the first was changed, else 20 and 20.
void KeepWeekOrder(int* from, int* to, bool fromChanged)
{
    *from = std::clamp(*from, 1, 52);
    *to = std::clamp(*to, 1, 52);
    if (*from <= *to) return;
    if (fromChanged) *to = *from;
    else *from = *to;
}

// Rounds down and never goes below 1 pixel; without slots it divides by 1. A panel 1220 wide with
// 30 slots gives (1220 - 220) / 30 = 33.
int DayViewColumnWidth(int panelWidth, int slots)
{
    return std::max(1, (panelWidth - kLabelWidth) / std::max(1, slots));
}

std::vector<std::string> DayViewColumnLabels(int slots, int columnWidth)
{
    std::vector<std::string> labels(size_t(std::max(0, slots)));
    // Two slots make an hour, so every second column is labelled. In narrow columns the time is
    // split over both: "8:00" puts "8" on the first and "00" on the second.
    for (int s = 0; s < slots; s += 2) {
        const char* start = GetStartTime(s);
        std::string label = start ? start : "";
        const size_t colon = label.find(':');
        if (columnWidth <= kNarrowColumn && colon != std::string::npos) {
            // The minutes are copied before the label is cut at the colon, and dropped if an odd
            // slot count leaves no second column.
            if (s + 1 < slots) labels[size_t(s) + 1] = label.substr(colon + 1);
            label.resize(colon);
        }
        labels[size_t(s)] = label;
    }
    return labels;
}

// The largest number of lessons found in one week, but at least 1, so the table has a row even
// when no lesson matches.
int WeeksView::rows() const
{
    size_t most = 1;
    for (const auto& week : texts) most = std::max(most, week.size());
    return int(most);
}

// Makes five lines: course, type, tutors, room and time. A part that cannot be found leaves its
// line empty, so the others stay in their places.
std::string WeeksViewLessonText(const Schedule& lesson)
{
    const Course* c = getCourseById(lesson.course_id);
    const TurnPart* tp = getTurnPartByCourseAndId(lesson.course_id, lesson.turn_part_id);
    const Room* room = getRoomById(lesson.room_id);
    const char* start = GetStartTime(lesson.start);
    // The end is that of the last slot covered: start 4 with duration 3 ends with slot 6, not 7.
    const char* end = GetEndTime(lesson.start + lesson.duration - 1);
    std::string text = (c ? c->name : "") + "\n";
    text += (tp && tp->turn && tp->turn->coursePart ? mapTurnType(tp->turn->coursePart->type) : "") + "\n";
    if (tp && tp->turn) text += composeTutorString(tp->turn->tutors.data.data(), tp->turn->tutors.count(), 1);
    text += "\n" + (room ? room->name : "") + "\n";
    text += std::string(start ? start : "") + " - " + (end ? end : "") + "\n";
    return text;
}

// Collects the lessons that cover the given slot on the given day, whatever their weeks, and files
// each one's text under every week it runs in.
WeeksView ComputeWeeksView(WeeksViewKind kind, const IntList& ids, int day, int slot, bool anyGroup)
{
    WeeksView view;
    for (const Schedule& lesson : P().scheduleArray) {
        // The start slot is included and start + duration is not, so a lesson from slot 4 lasting
        // 3 matches slots 4, 5 and 6.
        if (lesson.day != day || slot < lesson.start || slot >= lesson.start + lesson.duration) continue;
        const TurnPart* tp = getTurnPartByCourseAndId(lesson.course_id, lesson.turn_part_id);
        bool belongs = false;
        switch (kind) {
        case WEEKS_OF_ROOM: belongs = IntListContains(&ids, lesson.room_id); break;
        case WEEKS_OF_COURSE: belongs = IntListContains(&ids, lesson.course_id); break;
        case WEEKS_OF_TUTOR: belongs = tp && tp->turn && IntListContainsAny(&tp->turn->tutors, &ids); break;
        case WEEKS_OF_GROUPS: belongs = tp && ShouldScheduleDisplay(&tp->groups, &ids, anyGroup); break;
        }
        if (!belongs) continue;
        const std::string text = WeeksViewLessonText(lesson);
        // Weeks count from 1 and texts from 0. A lesson of weeks 50 to 60 is cut to 52 and lands
        // in texts 49 to 51.
        for (int w = std::max(1, lesson.fromWeek); w <= std::min(52, lesson.toWeek); ++w)
            view.texts[size_t(w - 1)].push_back(text);
    }
    return view;
}

// ---------------------------------------------------------------- screens

namespace {

constexpr const char* kTab = "TAB";
constexpr const char* kTable = "TABLE";

// One day-table window. A panel of 0 means closed; the rows keep the order the user made for as
// long as the window is open.
struct DayViewScreen {
    DayViewKind kind;
    const char* file;
    const char* helpKey;
    int panel = 0;
    std::vector<int> rows;  // ids in row order (the tutors' sort order)
};

DayViewScreen gRooms{DAY_VIEW_ROOMS, "room_view.ui", "RoomView", 0, {}};
DayViewScreen gTutors{DAY_VIEW_TUTORS, "tutor_view.ui", "TutorView", 0, {}};
int gWeekPanel = 0;

// The handle alone is not enough, since the panel may have gone while the number is still stored.
bool isOpen(const DayViewScreen& v) { return v.panel > 0 && ui::isPanel(v.panel); }

// Callbacks may carry the handle of a tab page instead of the window, so the seven day pages are
// searched as well. Null means that neither open screen owns the panel.
DayViewScreen* screenOf(int panel)
{
    for (DayViewScreen* v : {&gRooms, &gTutors}) {
        if (!isOpen(*v)) continue;
        if (v->panel == panel) return v;
        for (int i = 0; i < 7; ++i)
            if (ui::tabPagePanel(v->panel, kTab, i) == panel) return v;
    }
    return nullptr;
}

// Sizes of the tab control and its tables, column widths and labels.
void layOut(DayViewScreen& v, int labelMargin)
{
    const ui::Rect panel = ui::panelRect(v.panel);
    const ui::Rect tab = ui::ctrlRect(v.panel, kTab);
    const int slots = slotCount();
    const int width = DayViewColumnWidth(panel.width - (labelMargin - kLabelWidth), slots);
    // Computed back from the rounded column width, so the table ends exactly at its last column:
    // 30 columns of 33 and the 220 for labels make 1210, not 1220.
    const int tableWidth = std::max(1, slots) * width + kLabelWidth;
    const int height = std::max(100, panel.height - tab.top - 60);
    ui::setCtrlSize(v.panel, kTab, tableWidth + 4, height);
    const std::vector<std::string> labels = DayViewColumnLabels(slots, width);
    for (int d = 0; d < 7; ++d) {
        const int page = ui::tabPagePanel(v.panel, kTab, d);
        if (page <= 0) continue;
        ui::setCtrlSize(page, kTable, tableWidth, std::max(50, height - 30));
        ui::setRowLabelWidth(page, kTable, kLabelWidth - 20);
        // Limited by the table's real column count too, because a size event can get here without
        // fill() having matched the columns to the slots.
        for (int s = 0; s < slots && s < ui::columnCount(page, kTable); ++s) {
            ui::setColumnWidth(page, kTable, s + 1, width);
            ui::setColumnLabel(page, kTable, s + 1, labels[size_t(s)]);
        }
    }
    // The legend and the close button keep to the panel's bottom.
    const int bottom = panel.height;
    for (const char* c : {"LEGEND_1", "LEGEND_2", "LEGEND_3", "LEGEND_4"})
        if (ui::hasCtrl(v.panel, c)) ui::setCtrlPosition(v.panel, c, bottom - 40, ui::ctrlRect(v.panel, c).left);
    if (ui::hasCtrl(v.panel, "CLOSE")) ui::setCtrlPosition(v.panel, "CLOSE", bottom - 42, ui::ctrlRect(v.panel, "CLOSE").left);
}

void fill(DayViewScreen& v)
{
    if (!isOpen(v)) return;
    int from = ui::intValue(v.panel, "FROM_WEEK", 1), to = ui::intValue(v.panel, "TO_WEEK", 1);
    KeepWeekOrder(&from, &to, true);
    ui::setInt(v.panel, "FROM_WEEK", from);
    ui::setInt(v.panel, "TO_WEEK", to);
    // Rows that are gone leave the order; new ones join at its end.
    const std::vector<int> all = DayViewRows(v.kind);
    // The old order is kept where possible: {5, 2, 9} with {2, 5, 7} now present becomes {5, 2,
    // 7}. This is what lets a tutor moved to the top stay there over a refresh.
    std::vector<int> rows;
    for (int id : v.rows)
        if (std::find(all.begin(), all.end(), id) != all.end()) rows.push_back(id);
    for (int id : all)
        if (std::find(rows.begin(), rows.end(), id) == rows.end()) rows.push_back(id);
    v.rows = rows;

    const int slots = slotCount();
    // One total per row, summed over all seven days. The row labels need the finished sum, so they
    // are written in a second loop, and table updates stay suspended until then.
    std::vector<int> usage(rows.size(), 0);
    std::array<int, 7> pages{};
    for (int d = 0; d < 7; ++d) {
        const int page = pages[size_t(d)] = ui::tabPagePanel(v.panel, kTab, d);
        if (page <= 0) continue;
        ui::suspendTableUpdates(page, kTable, true);
        ui::deleteRows(page, kTable, 1, -1);
        // Columns are rebuilt only when the number of slots has changed, while rows are rebuilt
        // each time.
        if (ui::columnCount(page, kTable) != slots) {
            ui::deleteColumns(page, kTable, 1, -1);
            if (slots > 0) ui::insertColumns(page, kTable, -1, slots);
        }
        if (!rows.empty()) ui::insertRows(page, kTable, -1, int(rows.size()));
        const DayView day = ComputeDayView(v.kind, rows, from, to, d, usage);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int s = 0; s < slots; ++s) {
                const DayViewCell& c = day.cells[r][size_t(s)];
                ui::setCellText(page, kTable, int(r) + 1, s + 1, c.text);
                ui::setCellBackColor(page, kTable, int(r) + 1, s + 1, c.back);
            }
    }
    for (int page : pages) {
        if (page <= 0) continue;
        for (size_t r = 0; r < rows.size(); ++r)
            ui::setRowLabel(page, kTable, int(r) + 1, DayViewRowLabel(v.kind, rows[r], usage[r]));
        ui::suspendTableUpdates(page, kTable, false);
    }
    layOut(v, kLabelWidth);
}

// An open window is reused with its row order, and a closed one is loaded with the default order.
// Either way the weeks go back to the workspace's selected week. Returns -1 when loading fails,
// with the handle set back to 0.
int open(DayViewScreen& v)
{
    if (!isOpen(v)) {
        v.panel = QMZLoadPanel(0, v.file, 1, Config().language);
        if (v.panel <= 0) {
            v.panel = 0;
            return -1;
        }
        v.rows = DayViewRows(v.kind);
        FillWeekFromToLists(v.panel, "FROM_WEEK", "TO_WEEK");
    }
    const int week = GetSelectedWeek();
    ui::setInt(v.panel, "FROM_WEEK", week);
    ui::setInt(v.panel, "TO_WEEK", week);
    fill(v);
    ui::displayPanel(v.panel);
    return 0;
}

void close(DayViewScreen& v)
{
    if (isOpen(v)) ui::discardPanel(v.panel);
    v.panel = 0;
}

// Follows the workspace's week only while a single week is shown: 10 to 10 moves to 12 when week
// 12 is selected, but a range of 10 to 15 chosen by the user stays.
void refresh(DayViewScreen& v)
{
    if (!isOpen(v)) return;
    const int from = ui::intValue(v.panel, "FROM_WEEK", 1), to = ui::intValue(v.panel, "TO_WEEK", 1);
    const int week = GetSelectedWeek();
    if (from == to && from != week) {
        ui::setInt(v.panel, "FROM_WEEK", week);
        ui::setInt(v.panel, "TO_WEEK", week);
    }
    fill(v);
}

void weekChanged(DayViewScreen& v, bool fromChanged)
{
    int from = ui::intValue(v.panel, "FROM_WEEK", 1), to = ui::intValue(v.panel, "TO_WEEK", 1);
    KeepWeekOrder(&from, &to, fromChanged);
    ui::setInt(v.panel, "FROM_WEEK", from);
    ui::setInt(v.panel, "TO_WEEK", to);
    fill(v);
}

// Returns 1 for the events it has dealt with, which are F1, Escape and closing, and 0 for the
// rest, including a resize after the layout was redone.
int panelEvent(DayViewScreen& v, int event, int data1)
{
    switch (event) {
    case ui::EV_KEY:
        if (data1 == ui::KEY_F1) {
            showHelp(getChapter(v.helpKey));
            return 1;
        }
        if (data1 == ui::KEY_ESC) {
            close(v);
            return 1;
        }
        return 0;
    case ui::EV_PANEL_SIZE:
        layOut(v, kLabelWidth + 5);
        return 0;
    case ui::EV_CLOSE:
        close(v);
        return 1;
    }
    return 0;
}

std::string weekLabel(int week)
{
    int md = 0, mm = 0, sd = 0, sm = 0;
    findWeek(week, &md, &mm, &sd, &sm);
    const std::string& format = settings().shortDateFormat;
    return getFormattedDateString(format, md, mm, -1) + " - " + getFormattedDateString(format, sd, sm, -1) + "  (" +
           std::to_string(week) + ")";
}

}  // namespace

int ViewRoomsCommand() { return open(gRooms); }
int ViewTutorsCommand() { return open(gTutors); }
void RefreshRoomViewTable() { refresh(gRooms); }
void RefreshTutorViewTable() { refresh(gTutors); }
int RoomViewPanel() { return isOpen(gRooms) ? gRooms.panel : 0; }
int TutorViewPanel() { return isOpen(gTutors) ? gTutors.panel : 0; }
int WeekViewPanel() { return gWeekPanel > 0 && ui::isPanel(gWeekPanel) ? gWeekPanel : 0; }

int handleViewWeeks(int kind, const IntList& ids, int day, int slot, bool anyGroup)
{
    // Relies on WEEKS_OF_ROOM being the first and WEEKS_OF_COURSE the last kind, so a new kind has
    // to go between them. The check comes before the cast to WeeksViewKind below.
    if (kind < WEEKS_OF_ROOM || kind > WEEKS_OF_COURSE) {
        qmzLog(LOG_CRITICAL, "This really should not happen...");
        return -1;
    }
    // An open week panel is replaced, not refilled: the day and time are appended to the title and
    // the sizes grow from the loaded ones, so reuse would add them up.
    if (WeekViewPanel()) ui::discardPanel(gWeekPanel);
    gWeekPanel = QMZLoadPanel(0, "week_screen.ui", 1, Config().language);
    if (gWeekPanel <= 0) {
        gWeekPanel = 0;
        return -1;
    }
    const int p = gWeekPanel;
    const WeeksView view = ComputeWeeksView(WeeksViewKind(kind), ids, day, slot, anyGroup);
    const int rows = view.rows();
    ui::suspendTableUpdates(p, kTable, true);
    ui::deleteRows(p, kTable, 1, -1);
    ui::deleteColumns(p, kTable, 1, -1);
    ui::insertColumns(p, kTable, -1, 52);
    ui::insertRows(p, kTable, -1, rows);
    for (int w = 1; w <= 52; ++w) {
        ui::setColumnWidth(p, kTable, w, kWeekColumn);
        ui::setColumnLabel(p, kTable, w, weekLabel(w));
        const auto& texts = view.texts[size_t(w - 1)];
        for (size_t r = 0; r < texts.size(); ++r) ui::setCellText(p, kTable, int(r) + 1, w, texts[r]);
    }
    for (int r = 1; r <= rows; ++r) ui::setRowHeight(p, kTable, r, kWeekRow);
    ui::suspendTableUpdates(p, kTable, false);

    const char* start = GetStartTime(slot);
    ui::setPanelTitle(p, ui::panelTitle(p) + " (" + messageText("MAIN_FULL_DOW_" + std::to_string(day)) + ", " +
                             (start ? start : "") + ")");
    // Each row past the first makes the panel 100 pixels taller and moves it
    // 50 up, always within the screen.
    const ui::Rect screen = ui::screenRect();
    const ui::Rect table = ui::ctrlRect(p, kTable);
    const ui::Rect before = ui::panelRect(p);
    const int extra = kWeekRow * (rows - 1);
    // Grows by the extra rows but stops 40 pixels short of the screen height, and never shrinks
    // below the loaded height. From 400, four rows give 700; six would give 900, which a screen of
    // 768 cuts to 728.
    const int height = std::min(before.height + extra, std::max(before.height, screen.height - 40));
    // The table gets exactly the growth the panel was granted, so the space for the button under
    // it remains.
    const int tableHeight = table.height + (height - before.height);
    ui::setPanelSize(p, kWeekPanelWidth, height);
    ui::setCtrlSize(p, kTable, kWeekTableWidth, tableHeight);
    if (ui::hasCtrl(p, "CLOSE")) {
        const ui::Rect c = ui::ctrlRect(p, "CLOSE");
        ui::setCtrlPosition(p, "CLOSE", table.top + tableHeight + 8, (kWeekPanelWidth - c.width) / 2);
    }
    ui::centerPanel(p);
    const ui::Rect placed = ui::panelRect(p);
    // std::clamp needs a lower bound no greater than the upper one. The inner max ensures that
    // when the panel is larger than the screen, and then puts it at the screen's edge.
    const int top = std::clamp(placed.top, screen.top, std::max(screen.top, screen.top + screen.height - height));
    const int left = std::clamp(placed.left, screen.left, std::max(screen.left, screen.left + screen.width - kWeekPanelWidth));
    ui::setPanelPosition(p, top, left);
    ui::displayPanel(p);
    return 0;
}

// Turns the grid's current view into a kind and a list of ids. Room, tutor and course give a list
// of one id, while the groups view passes its own list and its allGroups setting on.
int ShowWeeksViewForGridCell(int day, int slot)
{
    const GridRequest req = CurrentGridRequest();
    IntList ids;
    switch (req.view) {
    case VIEW_ROOM:
        AddToIntList(&ids, req.roomId);
        return handleViewWeeks(WEEKS_OF_ROOM, ids, day, slot);
    case VIEW_TUTOR:
        AddToIntList(&ids, req.tutorId);
        return handleViewWeeks(WEEKS_OF_TUTOR, ids, day, slot);
    case VIEW_GROUPS:
        return handleViewWeeks(WEEKS_OF_GROUPS, req.groups, day, slot, req.allGroups);
    case VIEW_COURSE:
        AddToIntList(&ids, req.courseId);
        return handleViewWeeks(WEEKS_OF_COURSE, ids, day, slot);
    case VIEW_STUDENT:
        // The student's lessons are those of the student's groups.
        if (const Student* s = getStudentById(req.studentId))
            return handleViewWeeks(WEEKS_OF_GROUPS, s->groups, day, slot, true);
        return handleViewWeeks(WEEKS_OF_GROUPS, ids, day, slot, true);
    }
    // A view with no case above passes -1 and is left to the range check in handleViewWeeks.
    return handleViewWeeks(-1, ids, day, slot);
}

void RegisterViewCallbacks()
{
    auto onCommit = [](std::function<void(DayViewScreen&)> fn) {
        // The handler is copied into the returned callback, because that outlives the call that
        // made it. The screen is looked up when the event comes, so an event from a panel of
        // neither screen is ignored.
        return [fn](int panel, int, int event, void*, int, int) {
            if (event != ui::EV_COMMIT) return 0;
            if (DayViewScreen* v = screenOf(panel)) fn(*v);
            return 0;
        };
    };
    // Both screens share one set of handlers and differ in the callback names. The captured
    // pointer stays valid because the screens are globals.
    for (DayViewScreen* v : {&gRooms, &gTutors}) {
        const bool rooms = v == &gRooms;
        ui::registerCallback(rooms ? "RoomViewCallback" : "TutorViewCallback",
                             [v](int panel, int, int event, void*, int data1, int) {
                                 return panel == v->panel ? panelEvent(*v, event, data1) : 0;
                             });
        ui::registerCallback(rooms ? "ViewRoomChangeFromWeekCallback" : "ViewTutorChangeFromWeekCallback",
                             onCommit([](DayViewScreen& s) { weekChanged(s, true); }));
        ui::registerCallback(rooms ? "ViewRoomChangeToWeekCallback" : "ViewTutorChangeToWeekCallback",
                             onCommit([](DayViewScreen& s) { weekChanged(s, false); }));
        ui::registerCallback(rooms ? "ViewRoomTabCallback" : "ViewTutorTabCallback",
                             [v](int, int, int event, void*, int, int) {
                                 if (event == ui::EV_CONTROL_SIZE && isOpen(*v)) layOut(*v, kLabelWidth + 5);
                                 return 0;
                             });
        ui::registerCallback(rooms ? "CloseRoomViewCallback" : "CloseTutorViewCallback",
                             onCommit([](DayViewScreen& s) { close(s); }));
    }
    ui::registerCallback("ViewTutorsClick", [](int panel, int, int event, void*, int y, int x) {
        if (event != ui::EV_LEFT_CLICK || !isOpen(gTutors)) return 0;
        int row = 0, column = 0;
        const int area = ui::cellFromPoint(panel, kTable, x, y, row, column);
        // A click on the row label counts as well as one in a cell. The row is checked against the
        // stored ids before it is used as an index.
        if ((area != ui::AREA_CELL && area != ui::AREA_ROW_LABEL) || row < 1 || row > int(gTutors.rows.size()))
            return 0;
        MoveRowToTop(gTutors.rows, gTutors.rows[size_t(row - 1)]);
        // fill() keeps the stored order, so the tutor moves to the top on all seven day pages, not
        // just the one clicked.
        fill(gTutors);
        return 1;
    });
    ui::registerCallback("CloseWeekViewCallback", [](int, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT && WeekViewPanel()) {
            ui::discardPanel(gWeekPanel);
            gWeekPanel = 0;
        }
        return 0;
    });
    ui::registerCallback("WeekViewCallback", [](int panel, int, int event, void*, int data1, int) {
        // Compared with the live handle, so events of another panel, or any that come after
        // closing, are passed over.
        if (panel != WeekViewPanel()) return 0;
        if (event == ui::EV_CLOSE || (event == ui::EV_KEY && data1 == ui::KEY_ESC)) {
            ui::discardPanel(gWeekPanel);
            gWeekPanel = 0;
            return 1;
        }
        return 0;
    });
    ui::registerMenuCallback("ViewRoomsCallback", [](int, int, void*, int) { ViewRoomsCommand(); });
    ui::registerMenuCallback("ViewTutorsCallback", [](int, int, void*, int) { ViewTutorsCommand(); });
}
