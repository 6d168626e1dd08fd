/*
 * Turns menu items into file work: ask the user for what is needed, run an exchange function, tell
 * the outcome. A plain export goes through exportWith, which gets the optional date range, then
 * the path, and hands both to a writer callback; the iCalendar exports put the same steps together
 * themselves. Imports share importFile, which runs the import and then brings the screen up to
 * date before the closing message. The state comes from the main panel's selectors, read when a
 * command runs, and from the settings flags. RegisterCsvCallbacks must run before a menu item can
 * reach any of this.
 */
#include "workspace/csvcommands.h"

#include <functional>
#include <map>

#include "exchange/csvcourses.h"
#include "exchange/csvexports.h"
#include "exchange/csvimport.h"
#include "exchange/csvimportframe.h"
#include "exchange/icalendar.h"
#include "model/calendar.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/tutor.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "workspace/datepicker.h"
#include "workspace/grid.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// The file a menu export writes; empty when none was chosen.
std::string askFile(const char* filter, const std::string& defaultFile = {})
{
    // FILE_NONE becomes an empty path, so callers test path.empty() as their one sign of a
    // cancelled dialog.
    ui::FileRequest r;
    r.save = true;
    r.title = "Enter file name to save";
    r.filter = filter;
    r.defaultFile = defaultFile;
    const ui::FileAnswer a = ui::fileSelectPopup(r);
    if (a.status == ui::FILE_NONE) return {};
    return a.path;
}
std::string askCsvFile() { return askFile("*.csv"); }

// The end of a menu export: success, or the file that could not be written.
int reportExport(int result, const std::string& path)
{
    // Any nonzero writer code is shown as "cannot save" with the path and is folded into -1, so
    // the writers' own codes do not reach the menu.
    if (result == 0) xlcMessagePopup(MESSAGE_TITLE, CSV_SUCCESS);
    else xlcMessagePopup(ERROR_TITLE, fmtMsg(MAIN_CANNOT_SAVE, vt::text::pathToText(path)));
    return result == 0 ? 0 : -1;
}

// The shown week from Monday to Sunday as the picker's start; false on cancel.
struct Range {
    // The defaults span week 1 Monday (day 0) to week 1 Sunday (day 6). Exports that ask for no
    // range pass this value on untouched, and their writers ignore it.
    int fromWeek = 1, fromDay = 0, toWeek = 1, toDay = 6;
};
bool pickRange(Range* r)
{
    // With week 12 shown, the picker opens on 12/0 to 12/6. Giving all four out pointers makes it
    // show the day controls too. Only a result of 0 counts as a choice, so a panel that could not
    // be loaded (-1) stops the command just as a cancel does.
    const int week = GetSelectedWeek();
    return PickDateRange(week, 0, week, 6, &r->fromWeek, &r->fromDay, &r->toWeek, &r->toDay) == 0;
}

// A menu export: an optional range, the file, the writer under the wait
// cursor, the closing message. 0 written, 1 stopped by the user, -1 failed.
int exportWith(bool range, const std::function<int(const std::string&, const Range&)>& write)
{
    // The questions come in a fixed order, range and then file, and stopping at either returns 1
    // before the writer is called. Nothing has been written at that point.
    Range r;
    if (range && !pickRange(&r)) return 1;
    const std::string path = askCsvFile();
    if (path.empty()) return 1;
    // The wait cursor covers the writer alone. It is taken off before reportExport, whose popup
    // needs the user to click.
    ui::setWaitCursor(true);
    const int result = write(path, r);
    ui::setWaitCursor(false);
    return reportExport(result, path);
}

// The three selectors fall back to a fixed value while the main panel is not loaded (handle 0 or
// below): -1 for the program, 0 for the year and the tutor.
int selectedProgram() { return mainPanel > 0 ? ui::intValue(mainPanel, "PROGRAM", -1) : -1; }
int selectedYear() { return mainPanel > 0 ? ui::intValue(mainPanel, "YEAR_2", 0) : 0; }
// The item count is checked first because a tutor list can be empty; then 0 is returned without
// asking the control for a value.
int selectedTutor() { return mainPanel > 0 && ui::itemCount(mainPanel, "TUTOR") > 0 ? ui::intValue(mainPanel, "TUTOR", 0) : 0; }

// Turns a school week and a day counted from Monday = 0 into a calendar date, the form the
// iCalendar exports take their bounds in.
CalendarDate dateOf(int week, int day)
{
    CalendarDate d;
    getDMFromWDOW(week, day, &d.day, &d.month, &d.year);
    return d;
}

// The closing message of an iCalendar batch.
int reportBatch(const ICalBatchResult& r)
{
    // Success is judged by the list of failures alone, so a batch that had nothing to write also
    // ends with the success message.
    if (r.failed.empty()) {
        xlcMessagePopup(MESSAGE_TITLE, CSV_SUCCESS);
        return 0;
    }
    // The number in brackets is the full count, while the lines below it stop at ten to keep the
    // popup small. With 14 failures the text says "(14)" and names the first ten.
    std::string text = MAIN_IO_ERROR + " (" + std::to_string(r.failed.size()) + ")";
    // Each failure is a path and the system's reason.
    for (size_t i = 0; i < r.failed.size() && i < 10; ++i) text += "\n" + vt::text::pathToText(r.failed[i]);
    xlcMessagePopup(ERROR_TITLE, text);
    return -1;
}

// Shared body of the two batch exports; `rooms` chooses between rooms and tutors. The user picks a
// folder instead of a file, since the batch writes several files, and stopping at the range or the
// folder returns 1.
int iCalAll(bool rooms)
{
    Range r;
    if (!pickRange(&r)) return 1;
    ui::FileRequest req;
    req.chooseFolder = true;
    req.title = MAIN_SELECT_DIRECTORY;
    const ui::FileAnswer a = ui::fileSelectPopup(req);
    if (a.status == ui::FILE_NONE || a.path.empty()) return 1;
    ui::setWaitCursor(true);
    const CalendarDate first = dateOf(r.fromWeek, r.fromDay), last = dateOf(r.toWeek, r.toDay);
    const ICalBatchResult result = rooms ? exportICALAllRooms(a.path, first, last) : exportICALAllTutors(a.path, first, last);
    ui::setWaitCursor(false);
    return reportBatch(result);
}

// The import of a menu item's file: the screen's half of the import frame.
int importFile(const std::function<ImportReport(const std::string&)>& run, const std::string& entity)
{
    // Here a dialog answer without a path is treated like a cancel, so `run` is not called with an
    // empty name.
    ui::FileRequest req;
    req.folder = ".";
    req.filter = "*.csv";
    req.title = MAIN_LOAD_FILE_TITLE;
    const ui::FileAnswer a = ui::fileSelectPopup(req);
    if (a.status == ui::FILE_NONE || a.path.empty()) return 1;
    // Declared outside the block below because the message is built from it after the busy scope
    // has ended.
    ImportReport report;
    {
        // The scope closes before the popup, so the program is no longer marked busy while the
        // message waits for an answer. Inside it the afterLoad hook, when one is set, runs before
        // RefreshWorkspace, so the redraw comes after whatever the hook updates. None of these
        // steps depends on report.ok().
        BusyScope busy;
        ui::setWaitCursor(true);
        report = run(a.path);
        if (workspaceHooks().afterLoad) workspaceHooks().afterLoad();
        RefreshWorkspace();
        ui::setWaitCursor(false);
        NeedToBeSaved(1);
    }
    xlcMessagePopup(report.ok() ? MESSAGE_TITLE : ERROR_TITLE, csvImportMessage(entity, a.path, report));
    return report.ok() ? 0 : -1;
}

// Items of the CSV import menu and what they import.
const std::map<std::string, CsvImportItem>& importItems()
{
    // Built on the first call and kept for the rest of the run. Each call returns the same map,
    // which is why CSVImportCommand may compare an iterator from one call with end() from another.
    // The keys must match the menu items' constant names exactly; a new import item needs a line
    // here.
    static const std::map<std::string, CsvImportItem> items = {
        {"IMPORT_ROOMS", CsvImportItem::Rooms},
        {"IMPORT_TUTORS", CsvImportItem::Tutors},
        {"IMPORT_PROGRAMS", CsvImportItem::Programs},
        {"IMPORT_COURSES", CsvImportItem::Courses},
        {"IMPORT_RESERVATIONS", CsvImportItem::Reservations},
        {"IMPORT_EXAMS", CsvImportItem::Exams},
        {"IMPORT_CONSTRAINTS", CsvImportItem::Constraints},
        {"IMPORT_COURSES2", CsvImportItem::Courses2},
        {"IMPORT_GROUPS2", CsvImportItem::Groups2},
        {"IMPORT_STUDENTS2", CsvImportItem::Students2},
        {"IMPORT_STUDENTS", CsvImportItem::Students},
    };
    return items;
}

}  // namespace

int CSVExportCourses()
{
    // Read once and captured, so the choice to show the picker and the choice of writer cannot
    // disagree if the flag changes while a dialog is open.
    const bool byPeriod = (settings().advancedFlags & ADV_EXPORT_COURSES_FROM_PERIOD) != 0;
    return exportWith(byPeriod, [byPeriod](const std::string& path, const Range& r) {
        return byPeriod ? ExportCoursesFromPeriodToCSV(path, r.fromWeek, r.fromDay, r.toWeek, r.toDay)
                        : ExportCoursesToCSV(path);
    });
}

// Does the steps of exportWith by hand because the file dialog needs a suggested name and a
// different filter. The name is made from the selected tutor, and the range is asked before the
// file.
int iCalExportTutor()
{
    Range r;
    if (!pickRange(&r)) return 1;
    // The lookup may find nobody, for example with an empty tutor list. The name is then empty and
    // iCalFileName is called with "calendar" as its second argument.
    const Tutor* tutor = getTutorById(selectedTutor());
    const std::string name = tutor ? tutor->name + " " + tutor->surname : "";
    // The tutor's name (text), cleaned, as a file name of the system's bytes.
    const std::string path = askFile("*.ics; *.ical", iCalFileName(name, "calendar"));
    if (path.empty()) return 1;
    std::string error;
    ui::setWaitCursor(true);
    const int result =
        runExportICAL(path, dateOf(r.fromWeek, r.fromDay), dateOf(r.toWeek, r.toDay), selectedTutor(), &error);
    ui::setWaitCursor(false);
    return reportExport(result, path);
}

int iCalExportAllTutors() { return iCalAll(false); }
int iCalExportAllRooms() { return iCalAll(true); }

int CSVImportCommand(const std::string& item)
{
    // An item name that is not in the table opens no dialog; it is logged and answered with -1.
    auto it = importItems().find(item);
    if (it == importItems().end()) {
        qmzLog(LOG_WARNING, "CSV import: no import for menu item %s", item.c_str());
        return -1;
    }
    // The enum value is copied out so that the lambda captures a plain value and not the iterator.
    const CsvImportItem which = it->second;
    return importFile([which](const std::string& path) { return runCsvImport(which, path); }, csvImportEntity(which));
}

int ImportExamDataCommand() { return importFile(ImportExamData, MAIN_EXAM_DATA); }

void RegisterCsvCallbacks()
{
    // The picker's controls have callbacks of their own; registering them here lets every command
    // that calls pickRange rely on them.
    RegisterDatePickerCallbacks();
    // One row per plain export: the callback name, whether the range picker comes first, and the
    // writer. A row with `range` false must not use its Range argument, which then holds the
    // defaults.
    struct Export {
        const char* callback;
        bool range;
        std::function<int(const std::string&, const Range&)> write;
    };
    const Export exports[] = {
        {"CSVExportCallback", false,
         [](const std::string& p, const Range&) {
             // The flag is read at the moment of the export, so a changed setting takes effect
             // without registering again. The FIS form takes no program or year and ignores those
             // selectors.
             return (settings().advancedFlags & ADV_IMPORT_KVR_COURSES_FORMAT)
                        ? ExportSchedulesToCSVFIS(p)
                        : ExportSchedulesToCSV(p, selectedProgram(), selectedYear());
         }},
        {"CSVExportProgramCallback", false,
         [](const std::string& p, const Range&) { return runExportProgram(p, selectedProgram()); }},
        {"CSVExportProgramWeekCallback", false,
         [](const std::string& p, const Range&) { return runExportProgramWeek(p, selectedProgram(), GetSelectedWeek()); }},
        {"CSVExportProfsCallback", false, [](const std::string& p, const Range&) { return runExportProfs(p, 1, 52); }},
        {"CSVExportRoomsCallback", false, [](const std::string& p, const Range&) { return runExportRooms(p, 1, 52); }},
        {"CSVExportGroupsCallback", false,
         [](const std::string& p, const Range&) {
             // The chosen groups are copied into a vector, the type the writer takes. The shown
             // week is passed as both first and last, so with week 7 on screen the export runs
             // from 7 to 7.
             const IntList& chosen = GetChosenGroups();
             const int week = GetSelectedWeek();
             return runExportGroups(p, std::vector<int>(chosen.begin(), chosen.end()), week, week);
         }},
        {"CSVExportGroupsAllCallback", false, [](const std::string& p, const Range&) { return runExportGroupsAllWeeks(p); }},
        {"CSVExportDatePeriodCallback", true,
         [](const std::string& p, const Range& r) {
             return runExportDatePeriod(p, r.fromWeek, r.fromDay, r.toWeek, r.toDay);
         }},
        {"CSVExportRoomsDatesCallback", true,
         [](const std::string& p, const Range& r) {
             return runExportRoomDatePeriod(p, r.fromWeek, r.fromDay, r.toWeek, r.toDay);
         }},
        {"CSVExportListCoursesCallback", false, [](const std::string& p, const Range&) { return runExportListCourses(p); }},
        {"CSVExportListRoomsCallback", false, [](const std::string& p, const Range&) { return runExportListRooms(p); }},
        {"CSVExportListTutorsCallback", false, [](const std::string& p, const Range&) { return runExportListTutors(p); }},
        {"CSVExportTutorHoursCallback", true,
         [](const std::string& p, const Range& r) {
             // Both forms get the same range; the flag picks the full-line writer or the ordinary
             // one.
             return (settings().advancedFlags & ADV_PERSONNEL_RECORDS_FULL_LINES)
                        ? runExportTutorHoursPeriodFullLine(p, r.fromWeek, r.fromDay, r.toWeek, r.toDay)
                        : runExportTutorHoursPeriod(p, r.fromWeek, r.fromDay, r.toWeek, r.toDay);
         }},
        {"CSVExportListPasswordsCallback", false,
         [](const std::string& p, const Range&) { return runExportListPasswords(p); }},
        {"CSVExportExamEntryCallback", false, [](const std::string& p, const Range&) { return runExportExamEntry(p); }},
        {"CSVExportOccupancyCallback", true,
         [](const std::string& p, const Range& r) {
             return runExportOccupancyPeriod(p, r.fromWeek, r.fromDay, r.toWeek, r.toDay);
         }},
    };
    for (const Export& e : exports) {
        // Copied out of the row because `exports` is local and is gone when this function returns,
        // while the registered lambda lives on. Capturing `e` by reference would leave it
        // dangling.
        const bool range = e.range;
        auto write = e.write;
        ui::registerMenuCallback(e.callback, [range, write](int, int, void*, int) { exportWith(range, write); });
    }
    // Not a row of the table: this command decides at click time whether to ask for a range, and a
    // row's flag is fixed at registration.
    ui::registerMenuCallback("CSVExportCoursesCallback", [](int, int, void*, int) { CSVExportCourses(); });
    ui::registerMenuCallback("iCalExportCallback", [](int, int, void*, int) { iCalExportTutor(); });
    ui::registerMenuCallback("iCalExportAllCallback", [](int, int, void*, int) { iCalExportAllTutors(); });
    ui::registerMenuCallback("iCalExportAllRoomsCallback", [](int, int, void*, int) { iCalExportAllRooms(); });
    // This callback always names the student import itself; the general one below finds the import
    // from the item that was clicked.
    ui::registerMenuCallback("CSVImportStudentsMenuCallback", [](int, int, void*, int) { CSVImportCommand("IMPORT_STUDENTS"); });
    ui::registerMenuCallback("CSVImportCallback",
                             [](int bar, int item, void*, int) { CSVImportCommand(ui::menuItemName(bar, item)); });
    // This is a control's callback and not a menu's, so it receives other events too and acts on
    // the commit alone.
    ui::registerCallback("ImportExamDataCallback", [](int, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) ImportExamDataCommand();
        return 0;
    });
}
