// The timetable settings panel: the school year and its semesters, the
// organisation, five terms and the holidays, written back by OK (holidays
// are edited on a copy). Four commands change the placed lessons at once,
// before and without OK, and stay when the panel is left with Cancel: delete
// the lessons on the holidays shown, delete whole school weeks, begin the
// year later, and move every lesson by whole hours.
#include <algorithm>
#include <string>
#include <vector>

#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "editors/vocabularyscreens.h"
#include "forms/fillers.h"
#include "model/calendar.h"
#include "model/hours.h"
#include "model/intlist.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/trim.h"
#include "model/weekshift.h"
#include "platform/ui/ui.h"
#include "project/schoolyear.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kDates[4] = {"FROM_1", "TO_1", "FROM_2", "TO_2"};
constexpr size_t kOrgLen = 1024;

// The forms number their controls from 1 while the loops and the arrays count from 0, so
// term("FWEEK_", 0) names FWEEK_1.
std::string term(const char* field, int i) { return field + std::to_string(i + 1); }

std::string shortDate(int day, int month) { return getFormattedDateString(settings().shortDateFormat, day, month, -1); }

// The week numbers of a text "3, 5,7": each piece trimmed and read as a
// number; the first piece that is no week number ends the list.
std::vector<int> weeksOf(const std::string& text)
{
    std::vector<int> weeks;
    size_t from = 0;
    // With `<=` an empty text still gets one pass, whose empty piece ends the list. For "3, 5,7"
    // the passes start at 0, 2 and 5 and give 3, 5 and 7; then `from` is 7, past the size of 6,
    // and the loop stops.
    while (from <= text.size()) {
        size_t to = text.find(',', from);
        if (to == std::string::npos) to = text.size();
        const std::string piece = TrimmedCopy(text.substr(from, to - from));
        // The length and digit checks come before std::stoi, which would throw on letters or on a
        // number too large for an int. Signs fail the digit check too. A bad piece drops all that
        // follows it: "3,x,7" gives just 3.
        if (piece.empty() || piece.size() > 2 || !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; })) break;
        const int w = std::stoi(piece);
        if (w < 1 || w > 52) break;
        weeks.push_back(w);
        from = to + 1;
    }
    return weeks;
}

// Holds the panel's state in two working copies, `values_` and `holidays_`. readBack takes the
// plain fields, validate parses the four semester dates because parsing can fail, and apply writes
// both copies to the project. apply therefore relies on validate having run after readBack.
class SettingsSession : public EditorSession {
public:
    explicit SettingsSession(int panel) : values_(schoolYearSettings())
    {
        // Attached before anything else, because fill and showHolidays reach the controls through
        // panel().
        attach(panel, EDITOR_EDIT);
        const Project& p = P();
        // The project keeps days and months in two parallel lists. Stopping at the shorter one
        // keeps an unpaired entry out of the working list.
        for (int i = 0; i < p.holidayDays.count() && i < p.holidayMonths.count(); ++i)
            holidays_.push_back({p.holidayDays[i], p.holidayMonths[i]});
        ui::setLabel(panel, "LBL_CITY", MAIN_CITY);
        ui::setLabel(panel, "LBL_NAME", MAIN_ORGANIZATION);
        for (const char* c : {"HOLIDAYS", "WEEKS", "EXTEND", "HOURS"}) ui::setBackColor(panel, c, settings().colors.BkGrColor);
        ui::setMaxLength(panel, "CITY", static_cast<int>(kOrgLen));
        ui::setMaxLength(panel, "NAME", static_cast<int>(kOrgLen));
        fill();
    }

    // ---- holidays (the working list)

    void addHoliday()
    {
        std::string answer;
        if (!editorPopups().prompt(PROMPT_TITLE, fmtMsg(SCD_ENTER_HOLIDAY, settings().shortDateFormat), answer, 10))
            return;
        // ParseDayMonth answers 0 for a usable date; any other result leaves the list as it was,
        // without a message.
        int d = 0, m = 0;
        if (ParseDayMonth(answer, &d, &m, false) != 0) return;  // no date: nothing to add
        // Finds the first holiday on or after the new date, so a list ordered by month and day
        // stays ordered. With 6 January and 3 May listed, 1 May goes in at place 1. A date already
        // there is inserted again in front of its equal.
        auto at = std::find_if(holidays_.begin(), holidays_.end(), [&](const Holiday& h) {
            return h.month > m || (h.month == m && h.day >= d);
        });
        holidays_.insert(at, {d, m});
        showHolidays();
    }

    void deleteHoliday()
    {
        // The row index serves as the place in `holidays_` because showHolidays fills the list box
        // in the same order. With no valid row chosen nothing is erased.
        const int i = ui::getIndex(panel(), "HOLIDAYS");
        if (i < 0 || i >= static_cast<int>(holidays_.size())) return;
        holidays_.erase(holidays_.begin() + i);
        showHolidays();
    }

    // ---- commands that change the lessons at once

    void deleteHolidayLessons()
    {
        // Built from the working list and not from the project, so holidays added in the panel but
        // not yet stored count, and those removed from the list do not. Both lists grow together,
        // keeping day and month at the same index.
        IntList days, months;
        for (const Holiday& h : holidays_) {
            AddToIntList(&days, h.day);
            AddToIntList(&months, h.month);
        }
        if (auto& hook = settingsPanelHooks().deleteLessonsOnHolidays) hook(days, months);
        changedNow();
    }

    void deleteWeeks()
    {
        if (!editorPopups().confirm(CONFIRMATION_TITLE, MAIN_CONFIRM_WEEKS)) return;
        ui::setWaitCursor(true);
        // The text is read after the question is answered. The wait cursor is taken off again
        // before `refused`, which may open a message.
        const WeekChangeResult r = DeleteWeeksFromSchedules(weeksOf(ui::text(panel(), "WEEKS")));
        ui::setWaitCursor(false);
        if (refused(r)) return;
        changedNow();
    }

    void extendYear()
    {
        // An empty or negative count leaves before the question is asked, since `||` stops at its
        // first true part.
        const int weeks = ui::intValue(panel(), "EXTEND", 0);
        if (weeks <= 0 || !editorPopups().confirm(CONFIRMATION_TITLE, MAIN_CONFIRM_WEEKS)) return;
        ui::setWaitCursor(true);
        const WeekChangeResult r = ExtendSchoolYear(weeks);
        ui::setWaitCursor(false);
        if (refused(r)) return;
        // The panel's own values move with the project's: the winter start
        // and the terms' weeks as they stand on the screen.
        values_.winterSemester.startDay = schoolYearSettings().winterSemester.startDay;
        values_.winterSemester.startMonth = schoolYearSettings().winterSemester.startMonth;
        // validate parses the winter start from this control's text, so without the new text OK
        // would write the old start back over the extended year.
        ui::setText(panel(), "FROM_1", shortDate(values_.winterSemester.startDay, values_.winterSemester.startMonth));
        for (int i = 0; i < 5; ++i) {
            // Weeks are moved down by the added number but kept at 1 or above. With 4 weeks added,
            // a term from 3 to 10 becomes 1 to 6. A term from 1 to 2 would end at -2, and the
            // second maximum keeps its end at its start, giving 1 to 1. The results stay on the
            // screen until readBack takes them.
            const int from = std::max(1, ui::intValue(panel(), term("FWEEK_", i), 1) - weeks);
            ui::setInt(panel(), term("FWEEK_", i), from);
            ui::setInt(panel(), term("TWEEK_", i), std::max(from, ui::intValue(panel(), term("TWEEK_", i), 1) - weeks));
        }
        changedNow();
    }

    void shiftHours()
    {
        // Zero is the one value turned away here; a negative number passes and is handed on with
        // its sign.
        const int hours = ui::intValue(panel(), "HOURS", 0);
        if (hours == 0 || !editorPopups().confirm(CONFIRMATION_TITLE, MAIN_CONFIRM_HOURS)) return;
        ShiftScheduleHours(hours, P().timeList.count);
        changedNow();
    }

    // ---- OK

    void readBack() override
    {
        // The year's fallback is the value already held, so an unreadable field changes nothing.
        // The semester dates are not read here; validate takes them from the controls.
        values_.schoolYear = ui::intValue(panel(), "YEAR", values_.schoolYear);
        // Trimmed before cutting, so blanks around the text do not use up the permitted length.
        values_.orgCity = CutText(TrimmedCopy(ui::text(panel(), "CITY")), kOrgLen);
        values_.orgName = CutText(TrimmedCopy(ui::text(panel(), "NAME")), kOrgLen);
        for (int i = 0; i < 5; ++i) {
            values_.termNames[static_cast<size_t>(i)] = ui::text(panel(), term("TERM_", i));
            values_.termFromWeek[static_cast<size_t>(i)] = ui::intValue(panel(), term("FWEEK_", i), 1);
            values_.termToWeek[static_cast<size_t>(i)] = ui::intValue(panel(), term("TWEEK_", i), 1);
        }
    }

    std::optional<EditorFailure> validate() override
    {
        // Checked on the trimmed text, so a field of blanks counts as empty. The last part of a
        // failure names the control it concerns.
        if (values_.orgCity.size() < 2) return EditorFailure{ERROR_TITLE, MAIN_ORGANIZATION_DETAILS, "CITY"};
        if (values_.orgName.size() < 2) return EditorFailure{ERROR_TITLE, MAIN_ORGANIZATION_DETAILS, "NAME"};
        // The dates are gathered here first, as day and month in the order of `kDates`. The
        // semesters in `values_` change only when all four have parsed.
        int dm[4][2] = {};
        for (int i = 0; i < 4; ++i) {
            const std::string text = ui::text(panel(), kDates[i]);
            int d = 0, m = 0;
            const int r = ParseDayMonth(text, &d, &m, false);
            // -1 is answered with the expected format; any other failure is treated as a readable
            // date with a day or month out of range.
            if (r == -1) return EditorFailure{ERROR_TITLE, fmtMsg(SCD_WRONG_DATE, settings().shortDateFormat), kDates[i]};
            if (r != 0) {
                // The text is scanned again to learn which part is wrong. Month 13 gives the month
                // message. Day 31 in month 2 has a valid month, so the day message is shown with
                // the length of that month. monthDays is called just for months 1 to 12.
                scanFormattedDateString(settings().shortDateFormat, text, &d, &m, nullptr);
                const bool month = m < 1 || m > 12;
                return EditorFailure{ERROR_TITLE, month ? std::string(DTU_WRONG_MONTH) : fmtMsg(DTU_WRONG_DAY, monthDays(m)),
                                     kDates[i]};
            }
            dm[i][0] = d;
            dm[i][1] = m;
        }
        values_.winterSemester = {dm[0][0], dm[0][1], dm[1][0], dm[1][1]};
        values_.summerSemester = {dm[2][0], dm[2][1], dm[3][0], dm[3][1]};
        return std::nullopt;
    }

    bool apply() override
    {
        ApplySchoolYearSettings(values_);
        Project& p = P();
        // Both lists are emptied before they are refilled; otherwise the old holidays would remain
        // and the deleted ones would come back.
        p.holidayDays = IntList{};
        p.holidayMonths = IntList{};
        for (const Holiday& h : holidays_) {
            AddToIntList(&p.holidayDays, h.day);
            AddToIntList(&p.holidayMonths, h.month);
        }
        return true;
    }

    std::string helpKey() const override { return "SettingsPanel"; }

private:
    struct Holiday {
        int day, month;
    };

    // Puts the copy on the screen once, from the constructor. Dates are written in the same short
    // format that validate expects, so untouched fields can be read back.
    void fill()
    {
        const int p = panel();
        ui::setText(p, "CITY", values_.orgCity);
        ui::setText(p, "NAME", values_.orgName);
        ui::setInt(p, "YEAR", values_.schoolYear);
        const Semester& w = values_.winterSemester;
        const Semester& s = values_.summerSemester;
        ui::setText(p, "FROM_1", shortDate(w.startDay, w.startMonth));
        ui::setText(p, "TO_1", shortDate(w.endDay, w.endMonth));
        ui::setText(p, "FROM_2", shortDate(s.startDay, s.startMonth));
        ui::setText(p, "TO_2", shortDate(s.endDay, s.endMonth));
        for (int i = 0; i < 5; ++i) {
            ui::setText(p, term("TERM_", i), values_.termNames[static_cast<size_t>(i)]);
            ui::setInt(p, term("FWEEK_", i), values_.termFromWeek[static_cast<size_t>(i)]);
            ui::setInt(p, term("TWEEK_", i), values_.termToWeek[static_cast<size_t>(i)]);
        }
        showHolidays();
    }

    void showHolidays()
    {
        // The list is rebuilt from scratch after each change, so a row's index and its place in
        // `holidays_` cannot drift apart.
        ui::clearItems(panel(), "HOLIDAYS");
        for (size_t i = 0; i < holidays_.size(); ++i)
            ui::insertItem(panel(), "HOLIDAYS", -1, shortDate(holidays_[i].day, holidays_[i].month), static_cast<int>(i));
    }

    // A command that was refused for want of room in the store.
    bool refused(const WeekChangeResult& r)
    {
        // Status 0 means the command was carried out. Any other status returns true, with a
        // message only when the result says how much room was needed, and the caller then leaves
        // without changedNow.
        if (r.status == 0) return false;
        if (r.storeNeeded > 0) editorPopups().message(ERROR_TITLE, fmtMsg(SCD_STORE_FULL, r.storeNeeded, MAX_SCHEDULES));
        return true;
    }

    // After a command that changed the lessons at once.
    void changedNow()
    {
        // These commands alter the project without OK, so the project is marked as changed here
        // and the views are refreshed at once. Leaving this out would let the user quit without
        // being asked to save.
        NeedToBeSaved(1);
        RefreshProcessAllocationInfo();
        RefreshWorkspace();
        editorPopups().message(MESSAGE_TITLE, OPERATION_SUCCESS);
    }

    SchoolYearSettings values_;
    std::vector<Holiday> holidays_;
};

}  // namespace

SettingsPanelHooks& settingsPanelHooks()
{
    // Created at the first call, so code that runs during start-up can set a hook without
    // depending on the order in which files are initialised. Callers share this one object.
    static SettingsPanelHooks h;
    return h;
}

int EditTimetableSettings()
{
    const int panel = loadScreenPanel("settingspanel.ui");
    if (panel < 0) return -1;
    SettingsSession session(panel);
    // The result is 1 when the loop ends with 1, 0 for other endings and -1 when the panel did not
    // load. Lessons changed by an immediate command do not show in it: deleting weeks and then
    // cancelling still gives 0.
    return runScreen(session) == 1 ? 1 : 0;
}

void RegisterSettingsPanelCallbacks()
{
    using S = SettingsSession;
    // The names must match those in the form, and the table has to be registered before the panel
    // loads.
    registerScreenCallbacks({
        {"SettingsPanelCallback", panelKeys()},
        {"CheckDateCallback", CheckDateCallback},
        {"AddHolidayCallback", onCommit<S>([](S& s, int) { s.addHoliday(); })},
        {"DeleteHolidayCallback", onCommit<S>([](S& s, int) { s.deleteHoliday(); })},
        {"DeleteHolidaySchedulesCallback", onCommit<S>([](S& s, int) { s.deleteHolidayLessons(); })},
        {"DeleteWeeksSchedulesCallback", onCommit<S>([](S& s, int) { s.deleteWeeks(); })},
        {"ExtendYearCallback", onCommit<S>([](S& s, int) { s.extendYear(); })},
        {"ShiftHoursCallback", onCommit<S>([](S& s, int) { s.shiftHours(); })},
        {"ConfirmSettingsCallback", confirmButton()},
        {"ExitSettingsCallback", cancelButton()},
    });
    ui::registerMenuCallback("SettingsDetailsCallback", [](int, int, void*, int) { EditTimetableSettings(); });
}

void RegisterVocabularyScreenCallbacks()
{
    RegisterExecTypesCallbacks();
    RegisterLocationsCallbacks();
    RegisterRoomPropsCallbacks();
    RegisterSettingsPanelCallbacks();
    RegisterTimeLabelsCallbacks();
}
