/*
 * Turns model data into labels and list items, answers small questions about tutors, weeks and
 * dates, and keeps the recent files in the File menu. The rings are emptied before they are
 * filled, so a filler can be called again, and their items carry a number (week, slot, units or
 * day) as value, which is independent of the label's language or format. The recent-file items are
 * found again by fixed names: a refresh removes whatever stands in the menu and then builds it
 * anew from the current list.
 */
#include "workspace/fillers.h"

#include <QWidget>

#include <algorithm>
#include <cstdio>

#include "model/calendar.h"
#include "model/course.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/records.h"
#include "model/reservations.h"
#include "model/services.h"
#include "model/settings.h"
#include "project/configini.h"
#include "project/schoolyear.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

std::string ComposeRoomNameWithProperties(const Room& room)
{
    std::string s = room.name + " (" + std::to_string(room.num_of_seats) + " " + CMN_SEATS;
    for (int id : room.room_properties) {
        // An id without a name in the property list is passed over; the label is built without it.
        const char* name = getPropertyNameById(&P().roomPropertyList, id);
        if (name) s += std::string(", ") + name;
    }
    // Only rooms marked for final exams get this part: 5 rows and 6 columns add ", E5x6".
    if (room.final_exam) s += ", E" + std::to_string(room.seats_rows) + "x" + std::to_string(room.seats_columns);
    return s + ")";
}

std::string ComposeRoomNameWithNumOfSeats(const Room& room)
{
    return room.name + " (" + std::to_string(room.num_of_seats) + ")";
}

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
        // Both rings get the same label and value, so a week number can be set in or read from
        // either in the same way.
        ui::insertItem(panel, fromList, -1, label, week);
        ui::insertItem(panel, toList, -1, label, week);
    }
}

void CommonPrepareTimeDropdown(int panel, const ui::Ref& ring, bool numbered)
{
    ui::clearItems(panel, ring);
    const TimeList& t = P().timeList;
    for (int i = 0; i < t.count; ++i) {
        const char* start = GetStartTime(&t, i);
        // A slot without a start time still gets an item with an empty label, which keeps the item
        // positions equal to the slot numbers.
        std::string label = start ? start : "";
        if (numbered) {
            char n[16];
            // The shown number counts from 1 while the value counts from 0: slot 0 reads "01. ".
            std::snprintf(n, sizeof n, "%02d. ", i + 1);
            label = n + label;
        }
        ui::insertItem(panel, ring, -1, label, i);
    }
}

// One unit is half of doubleDuration minutes. With 60, three units give "1h 30min" or "1,5h"
// depending on the flag, and one unit gives "30min" or "0,5h".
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
    // Multiplied before halving so that an odd doubleDuration loses at most half a minute in
    // total: with 45, four units give 90, shown as "1 h 30 min", and three give 67, shown as "1 h
    // 7 min".
    int minutes = units * hourMinutes / 2;
    int h = minutes / 60, m = minutes % 60;
    if (m == 0) return std::to_string(h) + " h";
    if (h > 0) return std::to_string(h) + " h " + std::to_string(m) + " min";
    return std::to_string(m) + " min";
}

void FillDurationCombo(int panel, const ui::Ref& ring)
{
    ui::clearItems(panel, ring);
    // Counts down, so the longest length stands at the top of the ring.
    for (int units = 20; units >= 1; --units) ui::insertItem(panel, ring, -1, DurationComboLabel(units), units);
    ui::setInt(panel, ring, 2);
}

void FillDOWCombo(int panel, const ui::Ref& ring)
{
    ui::clearItems(panel, ring);
    for (int day = 0; day < 7; ++day) ui::insertItem(panel, ring, -1, dayNames[static_cast<size_t>(day)], day);
}

bool IsTutorBlocked(int tutorId, int week, int fromDay, int toDay, int fromSlot, int toSlot)
{
    const Map<Reservation>& map = P().reservationMap;
    for (int i = 0; i < map.count(); ++i) {
        const Reservation* r = GetReservationByIndex(&map, i);
        if (!r || r->type == 5 || !IntListContains(&r->tutors, tutorId)) continue;
        if (week < r->fromWeek || week > r->toWeek) continue;
        if (!PeriodsOverlap(fromDay, toDay, r->fromDay, r->toDay)) continue;
        // Slot ranges include both ends, hence the -1: a reservation starting at 4 with duration 2
        // covers 4 and 5, and a question about slot 6 does not meet it.
        if (!PeriodsOverlap(fromSlot, toSlot, r->start, r->start + r->duration - 1)) continue;
        return true;
    }
    return false;
}

// Looks at placed lessons only; reservations are the business of IsTutorBlocked, so a caller that
// needs both answers must ask both. A lesson whose turn part or turn cannot be found does not
// count against the tutors.
bool AreTutorsFree(const IntList& tutors, int fromWeek, int toWeek, int day, int start, int duration)
{
    for (const Schedule& s : P().scheduleArray) {
        if (s.day != day || !PeriodsOverlap(fromWeek, toWeek, s.fromWeek, s.toWeek)) continue;
        if (!PeriodsOverlap(start, start + duration - 1, s.start, s.start + s.duration - 1)) continue;
        const TurnPart* tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id);
        if (tp && tp->turn && IntListContainsAny(&tp->turn->tutors, &tutors)) return false;
    }
    return true;
}

void GetSemesterWeeks(int* from, int* to)
{
    const SchoolYearSettings& y = schoolYearSettings();
    const Semester& w = y.winterSemester;
    const Semester& s = y.summerSemester;
    int wFrom = weekOfSchoolYear(w.startDay, w.startMonth), wTo = weekOfSchoolYear(w.endDay, w.endMonth);
    int sFrom = weekOfSchoolYear(s.startDay, s.startMonth), sTo = weekOfSchoolYear(s.endDay, s.endMonth);
    int week = GetSelectedWeek();
    // With winter in weeks 1 to 18 and summer in 21 to 38, week 19 already counts as summer, while
    // week 40 falls back to winter.
    bool summer = week > wTo && week <= sTo;
    // Either pointer may be null when the caller wants only one end.
    if (from) *from = summer ? sFrom : wFrom;
    if (to) *to = summer ? sTo : wTo;
}

bool IsHoliday(int day, int month)
{
    const Project& p = P();
    // Day and month of a holiday stand at the same index of two lists; the shorter list sets the
    // limit, so an entry without its partner is ignored.
    int n = std::min(p.holidayDays.count(), p.holidayMonths.count());
    for (int i = 0; i < n; ++i)
        if (p.holidayDays[i] == day && p.holidayMonths[i] == month) return true;
    return false;
}

int ParseDate(const std::string& text, int* day, int* month, bool showMessage)
{
    int d = 0, m = 0, y = 0;
    if (scanFormattedDateString(settings().longDateFormat, text, &d, &m, &y) != 0) return -1;
    if (checkDate(d, m, showMessage ? 1 : 0) != 0) return -2;
    // Written only after both checks have passed, so a refused text leaves the caller's values as
    // they were.
    if (day) *day = d;
    if (month) *month = m;
    return 0;
}

int CheckDateCallback(int panel, int control, int event, void*, int, int)
{
    if (event != ui::EV_COMMIT) return 0;
    std::string text = ui::text(panel, control);
    int d = 0, m = 0;
    // Parsed without a message, because the text may still be a week number and a refusal has its
    // own popup below.
    if (ParseDate(text, &d, &m, false) == 0) return 0;
    bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    // At most two digits reach stoi, which would throw on other text or on a number too large.
    // "07" is accepted as week 7; "0" and "53" are refused.
    if (digits && text.size() <= 2) {
        int week = std::stoi(text);
        if (week >= 1 && week <= 52) return 0;
    }
    xlcMessagePopup(ERROR_TITLE, DTU_WRONG_WEEK);
    ui::setFocus(panel, control);
    return 1;
}

void ParseError(int panel, const ui::Ref& ctrl) { ui::flashParseError(panel, ctrl); }

void ReadFlag(int panel, const ui::Ref& ctrl, unsigned bits, unsigned* word)
{
    if (!word) return;
    int on = 0;
    // If the control cannot be read the word stays untouched, rather than the bits being cleared
    // as for an empty box.
    if (ui::getInt(panel, ctrl, on) != 0) return;
    // Only the given bits change: with bits 4, a word of 5 becomes 1 when the box is off and stays
    // 5 when it is on.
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
    path = a.path;
    return a.status;
}

void CheckListItemByVal(int panel, const ui::Ref& list, int value, bool checked)
{
    int index = ui::indexOfValue(panel, list, value);
    if (index >= 0) ui::setItemChecked(panel, list, index, checked);
}

void PrepareTableBuiltInMenu(int panel, const ui::Ref& table)
{
    // With this policy Qt leaves the context-menu event to the table's parent widget.
    if (QWidget* w = ui::ctrlWidget(panel, table)) w->setContextMenuPolicy(Qt::NoContextMenu);
}

void CorrectTimeSlot(int* slot)
{
    if (!slot) return;
    int last = P().timeList.count - 1;
    // Only the upper end is limited: with 12 slots, 15 becomes 11. An empty time list makes last
    // -1, and the slot then becomes 0; a negative slot passes unchanged.
    if (*slot > last) *slot = std::max(last, 0);
}

// ---------------------------------------------------------------- recent files

std::string GetRecentMenuItemName(const std::string& path)
{
    // Paths of up to 47 characters are shown whole. Longer ones become root, "..." and tail, which
    // together take at most 48 characters as long as the root has no more than 45.
    if (path.size() < 48) return path;
    // The root: "//host" of a network path, else the first folder.
    size_t rootEnd;
    // The search skips the leading separators: "//host/share/x" gives the root "//host", "/home/x"
    // gives "/home" and "C:/x" gives "C:".
    if (path.rfind("//", 0) == 0) rootEnd = path.find('/', 2);
    else rootEnd = path.find('/', path[0] == '/' ? 1 : 0);
    if (rootEnd == std::string::npos) rootEnd = std::min<size_t>(path.size(), 3);
    std::string root = path.substr(0, rootEnd);
    // What the root leaves for the tail: "C:" leaves 43 characters. The comparison comes first
    // because the sizes are unsigned and a root longer than 45 would wrap around.
    const size_t limit = 45 > root.size() ? 45 - root.size() : 0;
    // The longest tail that starts at a separator and fits.
    size_t from = std::string::npos;
    // Separators are tried from the left, so the first tail that fits is also the longest.
    for (size_t p = path.find('/', rootEnd); p != std::string::npos; p = path.find('/', p + 1)) {
        if (path.size() - p <= limit) {
            from = p;
            break;
        }
    }
    // When even the last name is too long, the tail is simply the last characters of the path, cut
    // within the name.
    std::string tail = from == std::string::npos ? path.substr(path.size() - std::min(limit, path.size())) : path.substr(from);
    return root + "..." + tail;
}

namespace {
// The separator is tracked by the id its insertion returned, unlike the files, which have names; 0
// means there is none.
int gRecentSeparator = 0;  // item id of the separator above the recent files
std::string recentItemName(int i) { return "RECENT_" + std::to_string(i + 1); }
}  // namespace

void RemoveRecentMenuItems()
{
    if (mainMenuBar <= 0) return;
    // Goes through every possible name rather than the current list, which may have changed in
    // length since the items were made.
    for (int i = 0; i < MAX_RECENT_FILES; ++i)
        if (ui::menuItemExists(mainMenuBar, recentItemName(i))) ui::deleteMenuItem(mainMenuBar, recentItemName(i));
    if (gRecentSeparator > 0 && ui::menuItemExists(mainMenuBar, gRecentSeparator))
        ui::deleteMenuItem(mainMenuBar, gRecentSeparator);
    gRecentSeparator = 0;
}

void RefreshRecentFileMenuItems()
{
    if (mainMenuBar <= 0) return;
    RemoveRecentMenuItems();
    const std::vector<std::string>& files = RecentFiles();
    for (size_t i = 0; i < files.size() && i < static_cast<size_t>(MAX_RECENT_FILES); ++i) {
        // Made together with the first file, so an empty list leaves no lone separator in the
        // menu.
        if (i == 0) gRecentSeparator = ui::insertMenuSeparator(mainMenuBar, "MENU_FILE", -1);
        std::string path = files[i];
        // The digit after "&" is the item's access key; the remainder turns the tenth item's key
        // into 0.
        std::string label = "&" + std::to_string((i + 1) % 10) + " " + GetRecentMenuItemName(path);
        ui::insertMenuItem(
            mainMenuBar, "MENU_FILE", -1, label,
            [path](int, int, void*, int) {
                startupLoading = 0;
                LoadProject(path);
            },
            nullptr, recentItemName(static_cast<int>(i)));
    }
}
