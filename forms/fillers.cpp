/*
 * Fills lists, rings and tables of panels with project data and reads dates and flags back from
 * them. List items carry an id, week, day or slot as their value, so code that reads a choice need
 * not parse its label. In week tables a day's column is settings().dayOrder[day] + 1 and a slot's
 * row is slot + 1; preparing, clearing, painting and holiday marking all rely on this. Week tables
 * and hour rings can be registered, so that PrepareWeekTables and PrepareHrsDropLists rebuild them
 * from the current time list. The course table keeps the id in column 2 and its rows sorted by
 * course order, which its insertions depend on.
 */
#include "forms/fillers.h"

#include <QMetaObject>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "model/availability.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/hours.h"
#include "model/program.h"
#include "model/schedule.h"
#include "model/tutor.h"
#include "model/weektable.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/records.h"
#include "model/reservations.h"
#include "model/services.h"
#include "model/settings.h"

namespace ui = vt::ui;

std::string ComposeRoomNameWithNumOfSeats(const Room& room)
{
    return room.name + " (" + std::to_string(room.num_of_seats) + ")";
}

// Both lists get the same labels with the week number as value, so a from and a to choice can be
// compared directly. findWeek gives the first and last day of the week without a year, hence the
// -1 in the formatting.
void FillWeekFromToLists(int panel, const ui::Ref& fromList, const ui::Ref& toList)
{
    const std::string& format = settings().shortDateFormat;
    ui::clearItems(panel, fromList);
    ui::clearItems(panel, toList);
    for (int week = 1; week <= 52; ++week) {
        int d1 = 0, m1 = 0, d2 = 0, m2 = 0;
        findWeek(week, &d1, &m1, &d2, &m2);
        std::string label = getFormattedDateString(format, d1, m1, -1) + " - " +
                            getFormattedDateString(format, d2, m2, -1) + " (" + std::to_string(week) + ")";
        ui::insertItem(panel, fromList, -1, label, week);
        ui::insertItem(panel, toList, -1, label, week);
    }
}

// The item value is the slot index from 0 while the printed number starts at 1: slot 0 is shown as
// "01. " and its start time.
void CommonPrepareTimeDropdown(int panel, const ui::Ref& ring, bool numbered)
{
    ui::clearItems(panel, ring);
    const TimeList& t = P().timeList;
    for (int i = 0; i < t.count; ++i) {
        const char* start = GetStartTime(&t, i);
        // GetStartTime can give a null pointer, from which a std::string must not be built.
        std::string label = start ? start : "";
        if (numbered) {
            char n[16];
            std::snprintf(n, sizeof n, "%02d. ", i + 1);
            label = n + label;
        }
        ui::insertItem(panel, ring, -1, label, i);
    }
}

// A unit is half of settings().doubleDuration minutes. At 60 a unit is half an hour, so 3 units
// read "1h 30min" or "1,5h" depending on ADV_SHOW_DURATION_MINUTES, and 1 unit reads "30min" or
// "0,5h". Other lengths take the general path below.
std::string DurationComboLabel(int units)
{
    const int hourMinutes = settings().doubleDuration;
    if (hourMinutes == 60) {
        int hours = units / 2;
        bool half = units % 2 != 0;
        if (!half) return std::to_string(hours) + "h";
        if (settings().advancedFlags & ADV_SHOW_DURATION_MINUTES)
            return hours > 0 ? std::to_string(hours) + "h 30min" : "30min";
        return std::to_string(hours) + ",5h";
    }
    // Multiplies before dividing to lose less in whole numbers: with 45 minutes, 3 units are 135 /
    // 2 = 67, shown as "1 h 7 min", where halving 45 first would give 66.
    int minutes = units * hourMinutes / 2;
    int h = minutes / 60, m = minutes % 60;
    if (m == 0) return std::to_string(h) + " h";
    if (h > 0) return std::to_string(h) + " h " + std::to_string(m) + " min";
    return std::to_string(m) + " min";
}

void FillDurationCombo(int panel, const ui::Ref& ring)
{
    ui::clearItems(panel, ring);
    for (int units = 20; units >= 1; --units) ui::insertItem(panel, ring, -1, DurationComboLabel(units), units);
    ui::setInt(panel, ring, 2);
}

// Days stand in their own order 0 to 6, not in settings().dayOrder, so an item's position equals
// its value.
void FillDOWCombo(int panel, const ui::Ref& ring)
{
    ui::clearItems(panel, ring);
    for (int day = 0; day < 7; ++day) ui::insertItem(panel, ring, -1, dayNames[static_cast<size_t>(day)], day);
}

// Adds the message box to the two-argument checkDate and passes its result on: 0 for a valid date,
// anything else for a wrong one.
int checkDate(int day, int month, int showMessage)
{
    const int r = checkDate(day, month);
    if (r != 0 && showMessage) xlcMessagePopup(ERROR_TITLE, checkDateMessage(day, month));
    return r;
}

// Returns -1 when the text does not match the long format and -2 when it does but names no valid
// day. The outputs are written on success alone and may be null; the year is read because the
// format may hold one, then dropped.
int ParseDate(const std::string& text, int* day, int* month, bool showMessage)
{
    int d = 0, m = 0, y = 0;
    if (scanFormattedDateString(settings().longDateFormat, text, &d, &m, &y) != 0) return -1;
    if (checkDate(d, m, showMessage ? 1 : 0) != 0) return -2;
    if (day) *day = d;
    if (month) *month = m;
    return 0;
}

int ParseDayMonth(const std::string& text, int* day, int* month, bool showMessage)
{
    int d = 0, m = 0, y = 0;
    // The long format is tried only when the short one does not match. A text that matches the
    // short format with an impossible day ends with -2 and gets no second reading.
    if (scanFormattedDateString(settings().shortDateFormat, text, &d, &m, &y) != 0)
        return ParseDate(text, day, month, showMessage);
    if (checkDate(d, m, showMessage ? 1 : 0) != 0) return -2;
    if (day) *day = d;
    if (month) *month = m;
    return 0;
}

// Accepts on commit either a date or a bare week number from 1 to 52. Anything else shows one
// message, puts the focus back on the control and returns 1.
int CheckDateCallback(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    std::string text = ui::text(panel, control);
    int d = 0, m = 0;
    // Asked without messages, since a week number such as "15" may fail here and still be valid;
    // the message comes after both readings have failed.
    if (ParseDayMonth(text, &d, &m, false) == 0) return 0;
    bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The length limit and the test for empty text keep std::stoi from throwing on no digits or on
    // a number too large for int. "0" and "53" pass here and are refused by the range.
    if (digits && text.size() <= 2) {
        int week = std::stoi(text);
        if (week >= 1 && week <= 52) return 0;
    }
    xlcMessagePopup(ERROR_TITLE, DTU_WRONG_WEEK);
    ui::setFocus(panel, control);
    return 1;
}

void ParseError(int panel, const ui::Ref& ctrl) { ui::flashParseError(panel, ctrl); }

// Changes just the given bits: word 5 with bits 4 becomes 1 when the control is off. When the
// control cannot be read the word keeps its value, so a missing control does not clear a setting.
void ReadFlag(int panel, const ui::Ref& ctrl, unsigned bits, unsigned* word)
{
    if (!word) return;
    int on = 0;
    if (ui::getInt(panel, ctrl, on) != 0) return;
    if (on) *word |= bits;
    else *word &= ~bits;
}

int QmzFileSelectPopupEx(const std::string& folder, const std::string& pattern, const std::string& title, bool save,
                         bool restrictExtension, std::string& path)
{
    ui::FileRequest r;
    r.save = save;
    r.folder = folder;
    // A doubled separator in the folder is one.
    for (size_t p; (p = r.folder.find("//")) != std::string::npos;) r.folder.erase(p, 1);
    r.filter = pattern;
    r.title = title;
    r.restrictExtension = restrictExtension;
    ui::FileAnswer a = ui::fileSelectPopup(r);
    // Assigned whatever the status is, so the caller's former path is replaced even when the popup
    // ends without a choice.
    path = a.path;
    return a.status;
}

// A value that is not in the list is ignored, so saved ids of deleted records do no harm here.
void CheckListItemByVal(int panel, const ui::Ref& list, int value, bool checked)
{
    int index = ui::indexOfValue(panel, list, value);
    if (index >= 0) ui::setItemChecked(panel, list, index, checked);
}

void PrepareTableBuiltInMenu(int panel, const ui::Ref& table)
{
    // With this policy Qt leaves the context menu event to the parent widget instead of the table.
    if (QWidget* w = ui::ctrlWidget(panel, table)) w->setContextMenuPolicy(Qt::NoContextMenu);
}

// Pulls a slot back when the time list has become shorter: with 10 slots, 12 becomes 9. An empty
// list turns slots from 0 up into 0; negative slots are left as they are.
void CorrectTimeSlot(int* slot)
{
    if (!slot) return;
    int last = P().timeList.count - 1;
    if (*slot > last) *slot = std::max(last, 0);
}



// Shortens paths of 48 characters or more to root, "..." and tail. Root and tail share 45
// characters, so the result stays within 48 unless the root alone is longer than 45. For a
// 60-character path under "/home" the root takes 5, which leaves 40 for the tail, so the tail
// starts at the first separator at index 20 or later.
std::string GetRecentMenuItemName(const std::string& path)
{
    if (path.size() < 48) return path;
    // The root: "//host" of a network path, else the first folder.
    size_t rootEnd;
    // The search starts behind the leading separators, or the root would come out empty.
    // "//host/share" gives "//host", and "C:/data" gives "C:".
    if (path.rfind("//", 0) == 0) rootEnd = path.find('/', 2);
    else rootEnd = path.find('/', path[0] == '/' ? 1 : 0);
    if (rootEnd == std::string::npos) rootEnd = std::min<size_t>(path.size(), 3);
    std::string root = path.substr(0, rootEnd);
    // Compared first because the sizes are unsigned; 45 minus a longer root would wrap to a huge
    // number.
    const size_t limit = 45 > root.size() ? 45 - root.size() : 0;
    // The longest tail that starts at a separator and fits.
    size_t from = std::string::npos;
    // Goes from left to right, so the first separator that fits gives the longest tail.
    for (size_t p = path.find('/', rootEnd); p != std::string::npos; p = path.find('/', p + 1)) {
        if (path.size() - p <= limit) {
            from = p;
            break;
        }
    }
    // No separator fits when the file name itself exceeds the limit; then its last characters are
    // taken, cut in the middle of the name.
    std::string tail = from == std::string::npos ? path.substr(path.size() - std::min(limit, path.size())) : path.substr(from);
    return root + "..." + tail;
}

// ---------------------------------------------------------------- week tables

void PrepareWeekTable(int panel, const ui::Ref& table, int rowHeight, int columnWidth)
{
    const TimeList& t = P().timeList;
    int cols = ui::columnCount(panel, table), rows = ui::rowCount(panel, table);
    if (cols < 7) ui::insertColumns(panel, table, -1, 7 - cols);
    if (cols > 7) ui::deleteColumns(panel, table, 8, -1);
    if (rows < t.count) ui::insertRows(panel, table, -1, t.count - rows);
    if (rows > t.count) ui::deleteRows(panel, table, t.count + 1, -1);
    const auto& order = settings().dayOrder;
    for (int day = 0; day < 7; ++day) {
        // dayOrder turns a day into its place from 0 and table columns count from 1: if
        // dayOrder[0] is 6, day 0 goes into column 7. Painting must use the same mapping, or
        // colours land under the wrong day name.
        int column = order[static_cast<size_t>(day)] + 1;
        ui::setColumnLabel(panel, table, column, dayNames[static_cast<size_t>(day)]);
        if (columnWidth > 0) ui::setColumnWidth(panel, table, column, columnWidth);
    }
    for (int slot = 0; slot < t.count; ++slot) {
        const char* start = GetStartTime(&t, slot);
        const char* end = GetEndTime(&t, slot);
        ui::setRowLabel(panel, table, slot + 1, std::string(start ? start : "") + " - " + (end ? end : ""));
        if (rowHeight > 0) ui::setRowHeight(panel, table, slot + 1, rowHeight);
    }
    // Comes last because it works on the row and column counts as they are now, which lets it
    // shade new rows too.
    ClearReservationTable(panel, table);
}

// Resets text, background and shade of all cells, shading rows 2, 4, 6 and so on. Updates are held
// back meanwhile and must be released at the end.
void ClearReservationTable(int panel, const ui::Ref& table)
{
    int rows = ui::rowCount(panel, table), cols = ui::columnCount(panel, table);
    ui::suspendTableUpdates(panel, table, true);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            ui::setCellText(panel, table, r, c, "");
            ui::setCellBackColor(panel, table, r, c, ui::COLOR_TRANSPARENT);
            ui::setCellShade(panel, table, r, c, (r - 1) % 2 == 1);
        }
    ui::suspendTableUpdates(panel, table, false);
}

namespace {

// Declared ahead because the two public fill functions call it before its definition.
void paintReservations(int panel, const ui::Ref& table, const Map<Reservation>& reservations, int fromWeek,
                       int toWeek, int roomId, int tutorId, const IntList& groups, bool withNotes);

}  // namespace

// Ids of 0 or less mean that nothing is asked for: such a group id leaves the list empty, and room
// and tutor ids are tested in paintReservations.
void FillReservationTable(int panel, const ui::Ref& table, const Map<Reservation>& reservations, int fromWeek,
                          int toWeek, int roomId, int tutorId, int groupId, bool withNotes)
{
    IntList groups;
    if (groupId > 0) AddToIntList(&groups, groupId);
    paintReservations(panel, table, reservations, fromWeek, toWeek, roomId, tutorId, groups, withNotes);
}

// Paints the same reservations into two tables, with rows limited by each table's own row count.
void FillReservationTable2(int panel, const ui::Ref& grid, const ui::Ref& grid2, const Map<Reservation>& reservations,
                           int fromWeek, int toWeek, int roomId, int tutorId, const IntList& groups, bool withNotes)
{
    paintReservations(panel, grid, reservations, fromWeek, toWeek, roomId, tutorId, groups, withNotes);
    paintReservations(panel, grid2, reservations, fromWeek, toWeek, roomId, tutorId, groups, withNotes);
}

namespace {

// Paints over what is there without clearing, so ClearReservationTable has to run first when old
// marks should go. A reservation counts when its weeks overlap the given ones and it names the
// room, the tutor or one of the groups. Where two overlap, the one later in the map sets the
// colour.
void paintReservations(int panel, const ui::Ref& table, const Map<Reservation>& reservations, int fromWeek,
                       int toWeek, int roomId, int tutorId, const IntList& groups, bool withNotes)
{
    const int rows = ui::rowCount(panel, table);
    const auto& order = settings().dayOrder;
    ui::suspendTableUpdates(panel, table, true);
    for (int i = 0; i < reservations.count(); ++i) {
        const Reservation* r = GetReservationByIndex(&reservations, i);
        if (!r || !PeriodsOverlap(fromWeek, toWeek, r->fromWeek, r->toWeek)) continue;
        bool names = (roomId > 0 && IntListContains(&r->rooms, roomId)) ||
                     (tutorId > 0 && IntListContains(&r->tutors, tutorId)) ||
                     IntListContainsAny(&r->groups, &groups);
        if (!names) continue;
        const unsigned colour = mapColorInv(r->type);
        // Clamped to 0 to 6 because the day is an index into dayOrder.
        for (int day = std::max(0, r->fromDay); day <= std::min(6, r->toDay); ++day) {
            int column = order[static_cast<size_t>(day)] + 1;
            // The end is exclusive: start 3 and duration 2 colour slots 3 and 4, that is rows 4
            // and 5. Slots outside the table are skipped one by one, so the part that fits is
            // still painted.
            for (int slot = r->start; slot < r->start + r->duration; ++slot) {
                if (slot < 0 || slot + 1 > rows) continue;
                ui::setCellBackColor(panel, table, slot + 1, column, colour);
            }
            // The note goes into the first slot. When that slot lies outside the table, the
            // visible rest is coloured without a note.
            if (withNotes && !r->note.empty() && r->start >= 0 && r->start < rows)
                ui::setCellText(panel, table, r->start + 1, column, r->note);
        }
    }
    ui::suspendTableUpdates(panel, table, false);
}

}  // namespace

// Colours the whole day column, so calling it after the reservations covers their colours on a
// holiday, while calling it before lets them show. One week is looked at because a table column
// stands for a single date here.
void MarkHolidays(int panel, const ui::Ref& table, int week)
{
    const int rows = ui::rowCount(panel, table);
    const auto& order = settings().dayOrder;
    for (int day = 0; day < 7; ++day) {
        int d = 0, m = 0;
        getDMFromWDOW(week, day, &d, &m, nullptr);
        if (!IsHoliday(d, m)) continue;
        int column = order[static_cast<size_t>(day)] + 1;
        // The table may have fewer columns than the week has days, for instance before
        // PrepareWeekTable has run on it.
        if (column <= ui::columnCount(panel, table))
            ui::setRangeBackColor(panel, table, 1, column, rows, column, settings().colors.HolidayColor);
    }
}

// Hands the table to colorWeekTableCells through two callbacks, so that function needs no
// knowledge of panels. The callbacks take column before row and the ui calls row before column, so
// the swap is intended. They refer to this function's arguments and must not outlive the call.
void colorWeekTableCell(int panel, const ui::Ref& table, int day, int start, int duration, unsigned colour)
{
    CellAccess access;
    access.background = [&](int column, int row) { return ui::cellBackColor(panel, table, row, column); };
    access.setBackground = [&](int column, int row, uint32_t c) { ui::setCellBackColor(panel, table, row, column, c); };
    colorWeekTableCells(access, day, start, duration, colour);
}

// ---------------------------------------------------------------- choosers

namespace {

// Puts each record into exactly one of the two lists: the selected one when its id is in ids, else
// the other. Going through the records and not the ids keeps their order and drops ids without a
// record.
void fillPair(int panel, const ui::Ref& list, const ui::Ref& selectedList, const IntList& ids,
              const std::vector<std::pair<int, std::string>>& records)
{
    ui::clearItems(panel, list);
    ui::clearItems(panel, selectedList);
    for (const auto& [id, label] : records)
        ui::insertItem(panel, IntListContains(&ids, id) ? selectedList : list, -1, label, id);
}

}  // namespace

void FillRoomsSelLists(int panel, const ui::Ref& list, const ui::Ref& selectedList, const IntList& ids)
{
    std::vector<std::pair<int, std::string>> records;
    for (const Room& r : P().roomArray) records.emplace_back(r.id, ComposeRoomNameWithNumOfSeats(r));
    fillPair(panel, list, selectedList, ids, records);
}

void FillTutorsSelLists(int panel, const ui::Ref& list, const ui::Ref& selectedList, const IntList& ids)
{
    std::vector<std::pair<int, std::string>> records;
    for (const Tutor& t : P().tutorArray) records.emplace_back(t.id, tutorFullName(t));
    fillPair(panel, list, selectedList, ids, records);
}

// As for rooms and tutors, the value of an item is the record's id, which lets the chosen ids be
// read back from the selected list.
void FillGroupsSelLists(int panel, const ui::Ref& list, const ui::Ref& selectedList, const IntList& ids)
{
    std::vector<std::pair<int, std::string>> records;
    for (const Group* g : P().groupMap) records.emplace_back(g->id, g->name);
    fillPair(panel, list, selectedList, ids, records);
}

void PrepareCityCombo(int panel, const ui::Ref& ring, const std::string& noneLabel)
{
    ui::clearItems(panel, ring);
    // The first item has the value 0 and stands for no city.
    ui::insertItem(panel, ring, -1, noneLabel, 0);
    for (const City* c : P().cityMap) ui::insertItem(panel, ring, -1, c->name, c->id);
}

// Builds code, years and then the parts with their turns. For a code "MAT" in branches of years 1,
// 2 and 1, the text starts "MAT, 1,2"; then follow a space, the type name and the turns' durations
// separated by commas. Years keep the order in which they are met, and ids without a branch are
// passed over.
std::string getCourseSelectDisplayStr(const Course& course)
{
    std::string s = course.code + ", ";
    std::vector<int> years;
    for (int id : course.branches)
        if (const Branch* b = getBranchById(id))
            if (std::find(years.begin(), years.end(), b->year) == years.end()) years.push_back(b->year);
    for (size_t i = 0; i < years.size(); ++i) s += (i ? "," : "") + std::to_string(years[i]);
    for (const CoursePart* part : course.courseParts) {
        const char* type = getPropertyNameById(&P().executionTypeList, part->type);
        s += std::string(" ") + (type ? type : "");
        bool first = true;
        for (const Turn* turn : part->turns) {
            s += (first ? " " : ", ") + prepareDurationString(&turn->durations, turn->fromWeek, turn->toWeek);
            first = false;
        }
    }
    return s;
}

// Needs a list already sorted by order and keeps it so. Returns the index of the new item, or the
// negative result of a failed insertion.
int courseInsertListItemHelper(int panel, const ui::Ref& list, const std::string& label, const Course& course)
{
    // Binary search over the orders of the listed courses: before the first
    // entry of greater order.
    int lo = 0, hi = ui::itemCount(panel, list);
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        const Course* c = getCourseById(ui::itemValue(panel, list, mid));
        int order = c ? c->order : 0;
        // The equal case goes right, so a new course lands behind those of the same order: among
        // orders 10, 20, 20, 30 a course of order 20 gets index 3. A listed id without a course
        // counts as order 0.
        if (order <= course.order) lo = mid + 1;
        else hi = mid;
    }
    int r = ui::insertItem(panel, list, lo, label, course.id);
    return r < 0 ? r : lo;
}

namespace {

// Gives the name of the widget's own class, so a subclass with its own meta-object reports its own
// name and not that of its Qt base. A missing control gives an empty string, which matches no
// colour rule.
std::string classOf(int panel, const ui::Ref& ctrl)
{
    QWidget* w = ui::ctrlWidget(panel, ctrl);
    return w ? w->metaObject()->className() : "";
}

}  // namespace

// Chooses the colour by exact class name; a control of another class keeps its look. A widget
// class that should follow the scheme has to be added to one of these tests.
void ApplyColorSchemeToControl(int panel, const ui::Ref& ctrl)
{
    const ColorScheme& c = settings().colors;
    const std::string cls = classOf(panel, ctrl);
    if (cls == "QListWidget" || cls == "QTreeWidget" || cls == "QTableWidget" || cls == "QComboBox" ||
        cls == "QLineEdit" || cls == "QPlainTextEdit" || cls == "QTextEdit") {
        ui::setBackColor(panel, ctrl, c.ListBkColor);
    } else if (cls == "QLabel" || cls == "QCheckBox" || cls == "QRadioButton") {
        ui::setTextColor(panel, ctrl, c.LabelColor);
    } else if (cls == "QGroupBox" || cls == "QFrame") {
        // A transparent frame colour means that the frame keeps its present background.
        if (c.FrameColor != ui::COLOR_TRANSPARENT) ui::setBackColor(panel, ctrl, c.FrameColor);
    } else if (cls == "QTabWidget") {
        ApplyTabColors(panel, ctrl);
    }
}

// Each page is a panel of its own, so the whole scheme is applied to it. This leads back to
// ApplyColorSchemeToControl, and tabs nested inside a page are reached the same way.
void ApplyTabColors(int panel, const ui::Ref& tab)
{
    const int pages = ui::tabPageCount(panel, tab);
    for (int i = 0; i < pages; ++i) {
        int page = ui::tabPagePanel(panel, tab, i);
        if (page > 0) ApplyColorScheme(page);
    }
}

void ApplyColorScheme(int panel)
{
    ui::setPanelBackColor(panel, settings().colors.BkGrColor);
    for (const std::string& name : ui::ctrlNames(panel)) ApplyColorSchemeToControl(panel, name);
}

// Writes the text into column 1 and the course id into column 2, where courseInsertTableItemHelper
// and FillCourseSelList look for it. Returns the row used, or -1 when the insertion fails. With
// plain set, the text colour is left alone.
int courseInsertCourseTableRow(int panel, const ui::Ref& table, int row, const std::string& text, const Course& course,
                               unsigned colour, bool plain)
{
    if (ui::columnCount(panel, table) < 2) ui::insertColumns(panel, table, -1, 2 - ui::columnCount(panel, table));
    int rows = ui::rowCount(panel, table);
    // A row outside the table means the end: with 5 rows, 0 and 9 both become 6. The insertion
    // below then gets -1, the value for appending, because row 6 does not exist yet.
    if (row < 1 || row > rows + 1) row = rows + 1;
    if (ui::insertRows(panel, table, row > rows ? -1 : row, 1) < 0) return -1;
    ui::setCellText(panel, table, row, 1, text);
    ui::setCellInt(panel, table, row, 2, course.id);
    for (int c = 1; c <= 2; ++c) {
        ui::setCellBackColor(panel, table, row, c, colour);
        if (!plain) ui::setCellTextColor(panel, table, row, c, ui::COLOR_DEFAULT);
    }
    return row;
}

// Gives the row for a course without inserting it; rows must be sorted by order. Rows count from 1
// and the upper bound is one past the last, so the result may be rowCount + 1, which appends. With
// orders 10, 20, 30 and a course of 25, it tries row 2, then row 3, and returns 3.
int courseInsertTableItemHelper(int panel, const ui::Ref& table, const Course& course)
{
    // Binary search over the orders of the listed courses (column 2 holds the
    // id): before the first row of greater order.
    int lo = 1, hi = ui::rowCount(panel, table) + 1;
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        const Course* c = getCourseById(ui::cellInt(panel, table, mid, 2, 0));
        int order = c ? c->order : 0;
        if (order <= course.order) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

int courseInsertTableItem(int panel, const ui::Ref& table, const std::string& text, const Course& course)
{
    // The colour is taken at insertion, so a later change of the allocation shows after the row
    // has been made again.
    unsigned colour = isCourseAllocated(&course) ? settings().colors.AllocColor : ui::COLOR_TRANSPARENT;
    return courseInsertCourseTableRow(panel, table, courseInsertTableItemHelper(panel, table, course), text, course,
                                      colour, true);
}

// ---------------------------------------------------------------- registered week grids and hour rings

namespace {

struct WeekTableEntry {
    int panel;
    std::string table;
    int rowHeight;
    int columnWidth;
};
struct HoursRingEntry {
    int panel;
    std::string ring;
    bool numbered;
};
// An entry is known by panel and control name together. Entries hold names and not widgets, so a
// closed panel leaves a stale entry behind, which dropGone removes before the next rebuild.
std::vector<WeekTableEntry> gWeekTables;
std::vector<HoursRingEntry> gHoursRings;

template <class T>
void dropGone(std::vector<T>& list, const std::string T::*ctrl)
{
    // The panel is tested first, so a control is looked up on existing panels only. The member
    // pointer lets one function serve both entry types, whose name fields differ.
    std::erase_if(list, [ctrl](const T& e) { return !ui::isPanel(e.panel) || !ui::hasCtrl(e.panel, e.*ctrl); });
}

// The course chooser's fills: panel -> programme of the last fill.
std::map<int, int> gCourseSelProgram;

}  // namespace

// Registering the same table again updates its sizes instead of adding a second entry, which would
// prepare it twice. The table itself is not touched until PrepareWeekTables runs.
void RegisterWeekTable(int panel, const std::string& table, int rowHeight, int columnWidth)
{
    for (WeekTableEntry& e : gWeekTables)
        if (e.panel == panel && e.table == table) {
            e.rowHeight = rowHeight;
            e.columnWidth = columnWidth;
            return;
        }
    gWeekTables.push_back({panel, table, rowHeight, columnWidth});
}

void RegisterHoursRing(int panel, const std::string& ring, bool numbered)
{
    for (HoursRingEntry& e : gHoursRings)
        if (e.panel == panel && e.ring == ring) {
            e.numbered = numbered;
            return;
        }
    gHoursRings.push_back({panel, ring, numbered});
}

// Panel 0 stands for all panels. The remembered programme is forgotten as well, or a later panel
// with the same number would be taken for one that had been filled before.
void UnregisterPanelFillers(int panel)
{
    std::erase_if(gWeekTables, [panel](const WeekTableEntry& e) { return panel == 0 || e.panel == panel; });
    std::erase_if(gHoursRings, [panel](const HoursRingEntry& e) { return panel == 0 || e.panel == panel; });
    if (panel == 0) gCourseSelProgram.clear();
    else gCourseSelProgram.erase(panel);
}

// To be run after the time list or the day order has changed. PrepareWeekTable empties the tables,
// so their contents have to be filled again. Returns how many registered tables still exist.
int PrepareWeekTables()
{
    dropGone(gWeekTables, &WeekTableEntry::table);
    for (const WeekTableEntry& e : gWeekTables) PrepareWeekTable(e.panel, e.table, e.rowHeight, e.columnWidth);
    return static_cast<int>(gWeekTables.size());
}

int PrepareHrsDropLists()
{
    dropGone(gHoursRings, &HoursRingEntry::ring);
    for (const HoursRingEntry& e : gHoursRings) {
        // The chosen slot stays chosen while the time list still has it.
        int chosen = ui::itemCount(e.panel, e.ring) > 0 ? ui::intValue(e.panel, e.ring, 0) : 0;
        CommonPrepareTimeDropdown(e.panel, e.ring, e.numbered);
        int count = ui::itemCount(e.panel, e.ring);
        // If the list shrinks from 12 slots to 10, a chosen 11 becomes 9. The test for an empty
        // ring is needed because std::clamp requires its lower bound not to exceed the upper one,
        // here -1.
        if (count > 0) ui::setInt(e.panel, e.ring, std::clamp(chosen, 0, count - 1));
    }
    return static_cast<int>(gHoursRings.size());
}

// A width of 0 or less leaves its column as it is, and so does a list shorter than the table;
// widths beyond the last column are ignored.
void SetFixedColumnWidths(int panel, const ui::Ref& table, const std::vector<int>& widths)
{
    const int columns = ui::columnCount(panel, table);
    for (int c = 1; c <= columns && c <= static_cast<int>(widths.size()); ++c)
        if (widths[static_cast<size_t>(c - 1)] > 0) ui::setColumnWidth(panel, table, c, widths[static_cast<size_t>(c - 1)]);
}

// ---------------------------------------------------------------- the course chooser's table

std::string CourseSelLabel(const Course& course)
{
    if (settings().advanced.TurnOffDetailedCourseInfo == 1) return course.name;
    return course.name + " (" + getCourseSelectDisplayStr(course) + ")";
}

// A negative programme means no filter and also lets in courses without branches, which no
// programme number can match.
bool CourseInProgram(const Course& course, int programme)
{
    if (programme < 0) return true;
    for (int id : course.branches)
        if (const Branch* b = getBranchById(id); b && b->program_id == programme) return true;
    return false;
}

// Rebuilds the table for one programme and returns its number of rows, or -1 without the panel or
// the table. That test comes first, so the map gets no entry for a panel that does not exist.
int FillCourseSelList(int panel, const ui::Ref& table, int programme)
{
    if (!ui::isPanel(panel) || !ui::ctrlWidget(panel, table)) return -1;
    // The active course stays active when the programme did not change.
    int keepId = 0;
    auto last = gCourseSelProgram.find(panel);
    // On the first fill or after a change of programme nothing is kept and the first row becomes
    // active. The id has to be read before the rows are deleted, and it is the id that is kept
    // because row numbers may shift.
    if (last != gCourseSelProgram.end() && last->second == programme) {
        int row = 0, column = 0;
        ui::activeCell(panel, table, row, column);
        if (row >= 1 && row <= ui::rowCount(panel, table)) keepId = ui::cellInt(panel, table, row, 2, 0);
    }
    gCourseSelProgram[panel] = programme;
    ui::suspendTableUpdates(panel, table, true);
    if (ui::rowCount(panel, table) > 0) ui::deleteRows(panel, table, 1, -1);
    for (const Course* c : P().courseMap)
        if (c && CourseInProgram(*c, programme)) courseInsertTableItem(panel, table, CourseSelLabel(*c), *c);
    ui::suspendTableUpdates(panel, table, false);
    const int rows = ui::rowCount(panel, table);
    int active = rows > 0 ? 1 : 0;
    // Without a kept id the loop does not run. When the kept course is no longer listed, active
    // stays at the first row; an empty table gets no active cell.
    for (int r = 1; keepId > 0 && r <= rows; ++r)
        if (ui::cellInt(panel, table, r, 2, 0) == keepId) active = r;
    if (active > 0) ui::setActiveCell(panel, table, active, 1);
    return rows;
}
