/*
 * Runs a modal panel in which the user picks a start and an end as school week and weekday. The
 * week and day controls hold the actual choice, and the date text beside them is derived from it,
 * so a typed date is first turned back into week and day. Every accepted change goes through
 * AdjustDatePickerFields, which moves the other side when the two would be out of order. Confirm
 * and cancel end the modal loop with a code, and runPicker reads the controls back before it
 * discards the panel. The callbacks hold no state of their own; they work from the panel handle
 * they are given.
 */
#include "workspace/datepicker.h"

#include <algorithm>

#include "model/calendar.h"
#include "model/messages.h"
#include "model/settings.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr int kLastWeek = 52;
// These codes are passed to quitPanelLoop and are also what PickDateRange returns, so they must
// stay apart from the -1 for a panel that did not load.
constexpr int kConfirmed = 0;
constexpr int kCancelled = 1;

// The control names of one end of the range, so the same code serves both From and To.
struct Side {
    const char* week;
    const char* dow;
    const char* date;
};
constexpr Side kFrom{"FROM_WEEK", "FROM_DOW", "FROM_DATE"};
constexpr Side kTo{"TO_WEEK", "TO_DOW", "TO_DATE"};

// Reads are clamped, so callers always get a week that exists here: 0 gives 1 and 60 gives 52.
// dayOf does the same for 0..6.
int weekOf(int panel, const Side& s) { return std::clamp(ui::intValue(panel, s.week, 1), 1, kLastWeek); }
int dayOf(int panel, const Side& s) { return std::clamp(ui::intValue(panel, s.dow, 0), 0, 6); }

// Builds the text from the controls' present values, so week and day must be set before this is
// called.
void showDate(int panel, const Side& s) { ui::setText(panel, s.date, DatePickerDateText(weekOf(panel, s), dayOf(panel, s))); }

std::string shortDate(int day, int month, int year)
{
    return getFormattedDateString(settings().shortDateFormat, day, month, year);
}

// Each entry shows the week's Monday and Sunday dates with the week number in brackets. The item's
// value is the week number itself, which is what weekOf reads back.
void fillWeeks(int panel, const char* ring)
{
    ui::clearItems(panel, ring);
    for (int w = 1; w <= kLastWeek; ++w) {
        int md = 0, mm = 0, sd = 0, sm = 0, my = 0, sy = 0;
        getDMFromWDOW(w, 0, &md, &mm, &my);
        getDMFromWDOW(w, 6, &sd, &sm, &sy);
        ui::insertItem(panel, ring, -1,
                       shortDate(md, mm, my) + " - " + shortDate(sd, sm, sy) + " (" + std::to_string(w) + ")", w);
    }
}

void fillDays(int panel, const char* ring)
{
    ui::clearItems(panel, ring);
    const bool sundayFirst = (settings().settingsFlags & FIRST_IS_SUNDAY) != 0;
    for (int i = 0; i < 7; ++i) {
        // The value stays counted from Monday = 0 whichever day leads the list. With Sunday first,
        // entry 0 gets (0 + 6) % 7 = 6 and entry 1 gets 7 % 7 = 0, so the rest of the picker need
        // not know the order.
        int day = sundayFirst ? (i + 6) % 7 : i;
        ui::insertItem(panel, ring, -1, dayNames[static_cast<size_t>(i)], day);
    }
}

// Keeps from <= to after a change on one side, then refreshes the partner's date.
void AdjustDatePickerFields(int panel, bool fromChanged)
{
    // The side the user changed stays as it is and the other one gives way, first by week and then
    // by day within an equal week. If From becomes week 10 day 3 while To is week 8 day 1, To
    // moves to week 10 and then to day 3; with To on day 5 only its week would move.
    int fw = weekOf(panel, kFrom), fd = dayOf(panel, kFrom);
    int tw = weekOf(panel, kTo), td = dayOf(panel, kTo);
    if (fromChanged) {
        if (tw < fw) tw = fw;
        if (tw == fw && td < fd) td = fd;
        ui::setInt(panel, kTo.week, tw);
        ui::setInt(panel, kTo.dow, td);
        showDate(panel, kTo);
    } else {
        if (fw > tw) fw = tw;
        if (fw == tw && fd > td) fd = td;
        ui::setInt(panel, kFrom.week, fw);
        ui::setInt(panel, kFrom.dow, fd);
        showDate(panel, kFrom);
    }
}

// A typed date: its school week and weekday, or a parse error and the text back.
void DatePickerDayChange(int panel, const Side& s, bool from)
{
    std::string text = ui::text(panel, s.date);
    int day = 0, month = 0, year = 0;
    // checkDate is reached only after a successful scan. Day and month alone decide the week; the
    // scanned year is not used, and showDate rewrites the text from the week and day found.
    bool ok = scanFormattedDateString(settings().shortDateFormat, text, &day, &month, &year) == 0 &&
              checkDate(day, month) == 0;
    // A failed scan gives -1 for both, so the one test below covers bad text as well as a date
    // outside weeks 1 to 52.
    int week = ok ? weekOfSchoolYear2(day, month) : -1;
    int dow = ok ? dayOfWeek(day, month) : -1;
    if (week < 1 || week > kLastWeek || dow < 0) {
        ui::flashParseError(panel, s.date);
        showDate(panel, s);
        return;
    }
    // Both controls are set before showDate and the adjustment, since those read the choice back
    // from the panel.
    ui::setInt(panel, s.week, week);
    ui::setInt(panel, s.dow, dow);
    showDate(panel, s);
    AdjustDatePickerFields(panel, from);
}

int sideChanged(int panel, int event, bool from)
{
    if (event != ui::EV_COMMIT) return 0;
    // The changed side's own date is refreshed here because AdjustDatePickerFields rewrites the
    // text of the other side alone.
    showDate(panel, from ? kFrom : kTo);
    AdjustDatePickerFields(panel, from);
    return 0;
}

int runPicker(int fromWeek, int fromDay, int toWeek, int toDay, bool withDays, int* outFromWeek, int* outFromDay,
              int* outToWeek, int* outToDay)
{
    // On a load failure the out values are left as they were.
    int p = QMZLoadPanel(0, "datepicker_scr.ui", 1, Config().language);
    if (p < 0) return -1;
    for (const Side* s : {&kFrom, &kTo}) {
        fillWeeks(p, s->week);
        fillDays(p, s->dow);
        ui::setVisible(p, s->dow, withDays);
        ui::setVisible(p, s->date, withDays);
    }
    const unsigned back = settings().colors.BkGrColor;
    ui::setBackColor(p, "FROM_LABEL", back);
    ui::setBackColor(p, "TO_LABEL", back);
    ui::setInt(p, kFrom.week, std::clamp(fromWeek, 1, kLastWeek));
    // Without days the range covers whole weeks, Monday of the first to Sunday of the last. Equal
    // weeks are then still in order, as 0 <= 6.
    ui::setInt(p, kFrom.dow, withDays ? std::clamp(fromDay, 0, 6) : 0);
    ui::setInt(p, kTo.week, std::clamp(toWeek, 1, kLastWeek));
    ui::setInt(p, kTo.dow, withDays ? std::clamp(toDay, 0, 6) : 6);
    showDate(p, kFrom);
    // Treats From as just changed: start values given in the wrong order are put right by raising
    // To, and the To date gets its first text here, which is why only From is shown above.
    AdjustDatePickerFields(p, true);

    ui::centerPanel(p);
    int r = ui::runModal(p);
    // Any loop result other than the confirm code counts as a cancel.
    int result = r == kConfirmed ? kConfirmed : kCancelled;
    if (result == kConfirmed) {
        // The values have to be read while the panel still exists, before discardPanel. After a
        // cancel nothing is written.
        if (outFromWeek) *outFromWeek = weekOf(p, kFrom);
        if (outToWeek) *outToWeek = weekOf(p, kTo);
        if (withDays) {
            if (outFromDay) *outFromDay = dayOf(p, kFrom);
            if (outToDay) *outToDay = dayOf(p, kTo);
        }
    }
    ui::discardPanel(p);
    return result;
}

}  // namespace

std::string DatePickerDateText(int week, int day)
{
    int d = 0, m = 0, y = 0;
    getDMFromWDOW(week, day, &d, &m, &y);
    return shortDate(d, m, y);
}

int PickDateRange(int fromWeek, int fromDay, int toWeek, int toDay, int* outFromWeek, int* outFromDay,
                  int* outToWeek, int* outToDay)
{
    // Days need both pointers; with just one given, the picker runs in the weeks-only form and
    // that pointer is not written.
    const bool withDays = outFromDay && outToDay;
    return runPicker(fromWeek, fromDay, toWeek, toDay, withDays, outFromWeek, outFromDay, outToWeek, outToDay);
}

int PickWeekRange(int fromWeek, int toWeek, int* outFromWeek, int* outToWeek)
{
    return PickDateRange(fromWeek, 0, toWeek, 6, outFromWeek, nullptr, outToWeek, nullptr);
}

void RegisterDatePickerCallbacks()
{
    // The four week and day controls differ only in the side they report; the handler reads both
    // parts of that side anew.
    ui::registerCallback("PickFromWeekCallback",
                         [](int panel, int, int event, void*, int, int) { return sideChanged(panel, event, true); });
    ui::registerCallback("PickFromDOWCallback",
                         [](int panel, int, int event, void*, int, int) { return sideChanged(panel, event, true); });
    ui::registerCallback("PickToWeekCallback",
                         [](int panel, int, int event, void*, int, int) { return sideChanged(panel, event, false); });
    ui::registerCallback("PickToDOWCallback",
                         [](int panel, int, int event, void*, int, int) { return sideChanged(panel, event, false); });
    ui::registerCallback("PickFromDateCallback", [](int panel, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) DatePickerDayChange(panel, kFrom, true);
        return 0;
    });
    ui::registerCallback("PickToDateCallback", [](int panel, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) DatePickerDayChange(panel, kTo, false);
        return 0;
    });
    ui::registerCallback("ConfirmPickDateScrCallback", [](int panel, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) ui::quitPanelLoop(panel, kConfirmed);
        return 0;
    });
    ui::registerCallback("CancelPickDateScrCallback", [](int panel, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) ui::quitPanelLoop(panel, kCancelled);
        return 0;
    });
    // The close box cancels; F1 and Esc as every screen's help keys.
    ui::registerCallback("ClosePickDatesScreen", [](int panel, int, int event, void*, int data1, int) {
        // The close box ends the loop with the cancel code; other events go on to the shared
        // help-key handler.
        if (event == ui::EV_CLOSE) {
            ui::quitPanelLoop(panel, kCancelled);
            return 1;
        }
        return HelpKeyHandler("DatePicker", panel, event, data1);
    });
}
