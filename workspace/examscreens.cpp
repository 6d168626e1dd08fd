/*
 * Runs the final exams screen and its two modal popups, for proctors and for e-mail. One shared
 * state object holds the plan being edited, the folder and prefix of the current project and the
 * list of files found there. Generating reads the settings from the panel, runs the planner, saves
 * the result under the prefix and then shows a table read back from the saved files. Saving,
 * loading and confirming proctors mark the file list stale, and the next filter run lists the
 * folder again. That filter decides which hall, professor or student file the three buttons open.
 */
#include "workspace/examscreens.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/examfiles.h"
#include "engine/exams.h"
#include "exchange/exammail.h"
#include "forms/fillers.h"
#include "forms/listutil.h"
#include "model/collation.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/room.h"
#include "model/services.h"
#include "model/textformat.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";
constexpr const char* kHelpKey = "FinalExams";
// These names must match the controls in the panel file. Which button stands for which kind of
// file is settled by performFilter, which passes each name with its matches.
const char* const kHallButton = "COMMANDBUTTON_8";
const char* const kProfessorButton = "COMMANDBUTTON_7";
const char* const kStudentButton = "COMMANDBUTTON_6";

// State shared by the callbacks below, which capture nothing lasting themselves. A handle of 0
// means the panel has not been obtained yet. An empty folder or prefix means there is no current
// project, and hallFile, professorFile and studentFile are filled when the last filter matched
// exactly one file of that kind.
struct ExamsState {
    int panel = 0, proctorPanel = 0, emailPanel = 0;
    ExamPlan plan;
    std::string folder, prefix;  // folder: a path; prefix: text
    ExamFileLists lists;
    bool stale = true;
    std::string hallFile, professorFile, studentFile;
    ProctorData proctors;
    ExamRecipients recipients;
} gExams;

// Strips spaces and tabs from both ends. Text made of nothing else must return early, because
// substr would throw on a start of npos. For " Hall A " the first kept index is 1 and the last is
// 6, giving a length of 6.
std::string trimmed(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Looks for the panel in three steps: the handle kept from last time if it still names a panel,
// then a resident copy, then a fresh load. The outcome is stored through handle even when loading
// fails, so callers must test for a value above 0.
int residentOrLoaded(const char* file, int* handle)
{
    if (*handle > 0 && ui::isPanel(*handle)) return *handle;
    *handle = ResidentPanelHandle(file);
    if (*handle <= 0) *handle = QMZLoadPanel(0, file, 1, Config().language);
    return *handle;
}

// Returns -1 for an empty list. Otherwise the position doubles as an index into plan.dates,
// because fillDates inserts the dates in plan order; reordering the list control would break that.
int selectedDate(int panel) { return ui::itemCount(panel, "DATES") > 0 ? ui::getIndex(panel, "DATES") : -1; }

// Rebuilds the period list of one date. The list is cleared before the date is checked, so an
// invalid date leaves it empty rather than showing another date's periods. The wanted selection is
// clamped, which lets callers pass the index of a period they have just erased.
void fillPeriods(int panel, int date, int select = 0)
{
    ui::clearItems(panel, "PERIODS");
    if (date < 0 || static_cast<size_t>(date) >= gExams.plan.dates.size()) return;
    const auto& periods = gExams.plan.dates[static_cast<size_t>(date)].periods;
    for (size_t i = 0; i < periods.size(); ++i) ui::insertItem(panel, "PERIODS", -1, periods[i], static_cast<int>(i));
    if (!periods.empty()) ui::setIndex(panel, "PERIODS", std::clamp(select, 0, static_cast<int>(periods.size()) - 1));
}

void fillDates(int panel, int select)
{
    ui::clearItems(panel, "DATES");
    const auto& dates = gExams.plan.dates;
    for (size_t i = 0; i < dates.size(); ++i) ui::insertItem(panel, "DATES", -1, dates[i].text, static_cast<int>(i));
    // With no dates fillPeriods is not reached, so the old periods are cleared here. The return
    // also keeps std::clamp from getting an upper bound of -1, which is below its lower bound and
    // not allowed.
    if (dates.empty()) {
        ui::clearItems(panel, "PERIODS");
        return;
    }
    // After erasing index 3 of four dates the caller still passes 3. Three dates remain, so it is
    // clamped to 2, the new last date.
    select = std::clamp(select, 0, static_cast<int>(dates.size()) - 1);
    ui::setIndex(panel, "DATES", select);
    fillPeriods(panel, select);
}

void showSettings(int panel)
{
    const ExamSettings& s = gExams.plan.settings;
    ui::setInt(panel, "MAX_EXAMS", s.maxExamsPerDay);
    ui::setInt(panel, "MAX_MAJORS", s.maxMajorsPerDay);
    ui::setInt(panel, "DISTRIBUTE_ALL", s.distributeAll);
    ui::setInt(panel, "DIAGONAL", s.diagonal);
    ui::setInt(panel, "FULL_HALLS", s.fullHalls);
}

// Copies the panel's values into the plan, which does not follow the controls by itself. It must
// therefore run before the plan is generated or saved. The two limits use the plan's present value
// as default, the three switches use off.
void readSettings(int panel)
{
    ExamSettings& s = gExams.plan.settings;
    s.maxExamsPerDay = ui::intValue(panel, "MAX_EXAMS", s.maxExamsPerDay);
    s.maxMajorsPerDay = ui::intValue(panel, "MAX_MAJORS", s.maxMajorsPerDay);
    s.distributeAll = ui::intValue(panel, "DISTRIBUTE_ALL", 0) != 0;
    s.diagonal = ui::intValue(panel, "DIAGONAL", 0) != 0;
    s.fullHalls = ui::intValue(panel, "FULL_HALLS", 0) != 0;
}

// The new title is worked out from the text already in the control together with the note, so that
// text is input as well as output.
void displayTableTitle(int panel, const std::string& note)
{
    ui::setText(panel, "TABLE_TITLE", ExamTableTitle(ui::text(panel, "TABLE_TITLE"), note));
}

void emptyTable(int panel)
{
    ui::deleteRows(panel, kTable, 1, -1);
    ui::deleteColumns(panel, kTable, 1, -1);
    // The message is copied first, so lower-casing it in place does not touch the message text
    // itself.
    std::string note = MAIN_NO_FILES_TO_DISPLAY;
    for (char& c : note) c = custChrLower(c);
    displayTableTitle(panel, note);
}

// The remembered folder and prefix of config.ini.
void remember()
{
    Config().last_exam_directory_name = gExams.folder;
    Config().last_exam_project_prefix = gExams.prefix;
    WriteConfig("config.ini");
}

// Writes the settings file (and with a planner its result files) under the
// screen's prefix into a folder the user chooses; true when written.
bool saveSettingsFile(int panel, const ExamPlanner* planner)
{
    // The prefix is taken from the panel and not from the shared state, so a project can be saved
    // under a new name. The shared folder and prefix change only once the save has succeeded.
    const std::string prefix = trimmed(ui::text(panel, "PROJECT"));
    if (prefix.empty()) {
        xlcMessagePopup(MAIN_FINAL_EXAMS, MAIN_EXAMS_PROJECT);
        return false;
    }
    if (!IsValidExamPrefix(prefix)) {
        xlcMessagePopup(MAIN_FINAL_EXAMS, EXAM_BAD_PREFIX);
        return false;
    }
    ui::FileRequest request;
    request.chooseFolder = true;
    request.folder = gExams.folder;
    request.title = MAIN_SELECT_DIRECTORY;
    const ui::FileAnswer answer = ui::fileSelectPopup(request);
    if (answer.status == ui::FILE_NONE || answer.path.empty()) return false;
    const std::string folder = answer.path;
    const std::string settingsPath = ExamSettingsPath(folder, prefix);
    bool replace = false;
    // The question is asked when the settings file for this prefix already exists. The consent is
    // handed on as replace, so SaveExamProject can tell an agreed overwrite from a first save.
    if (vt::sys::fileExists(settingsPath)) {
        if (!xlcConfirmPopup(CONFIRMATION_TITLE, fmtMsg(MAIN_OVERWRITE_FILE, vt::text::pathToText(settingsPath))))
            return false;
        replace = true;
    }
    // Read after the last point where the user can cancel, so backing out of the folder or
    // overwrite question does not change the plan here.
    readSettings(panel);
    ui::setWaitCursor(true);
    const ExamSaveResult r = SaveExamProject(gExams.plan, planner, folder, prefix, replace);
    ui::setWaitCursor(false);
    // Set before the status is examined, so that a failed save also makes the next filter list the
    // folder anew.
    gExams.stale = true;
    switch (r.status) {
    case ExamSaveStatus::Saved: break;
    case ExamSaveStatus::BadPrefix: xlcMessagePopup(ERROR_TITLE, EXAM_BAD_PREFIX); return false;
    case ExamSaveStatus::CannotDelete: xlcMessagePopup(ERROR_TITLE, MAIN_CANNOT_DELETE_PROJECT_FILES); return false;
    case ExamSaveStatus::CannotSave:
        xlcMessagePopup(ERROR_TITLE, fmtMsg(MAIN_CANNOT_SAVE, vt::text::pathToText(r.path)));
        return false;
    }
    gExams.folder = folder;
    gExams.prefix = prefix;
    remember();
    return true;
}

// The project name is checked first so that the planner does not run for a result that could not
// be saved. The settings must be read before the planner is built on the plan. saveSettingsFile
// then receives the planner, so the results are written along with the settings.
void generate(int panel)
{
    if (trimmed(ui::text(panel, "PROJECT")).empty()) {
        xlcMessagePopup(MAIN_FINAL_EXAMS, MAIN_EXAMS_PROJECT);
        return;
    }
    readSettings(panel);
    ui::setWaitCursor(true);
    ExamPlanner planner(gExams.plan);
    const ExamGenStatus status = planner.generate();
    ui::setWaitCursor(false);
    switch (status) {
    case ExamGenStatus::Done: break;
    case ExamGenStatus::NoHalls: xlcMessagePopup(MAIN_FINAL_EXAMS, MAIN_NO_HALLS); return;
    case ExamGenStatus::NoPeriods: xlcMessagePopup(MAIN_FINAL_EXAMS, MAIN_NO_PERIODS); return;
    case ExamGenStatus::HallTooBig: {
        // The refused room is looked up by id and may not be found; the message then carries an
        // empty name.
        const Room* r = getRoomById(planner.refusedRoom());
        xlcMessagePopup(MAIN_FINAL_EXAMS,
                        fmtMsg(EXAM_HALL_TOO_BIG, r ? r->name : std::string(), static_cast<int>(EXAM_MAX_HALL_SEATS)));
        return;
    }
    }
    // The planner is local to this function, so cancelling the save discards the generated result
    // and the user has to generate again.
    if (!saveSettingsFile(panel, &planner)) return;
    xlcMessagePopup(MESSAGE_TITLE, OPERATION_SUCCESS);
    // The folder and prefix are the ones the save has just stored. The save also marked the file
    // list stale, so performFilter picks up the new files.
    displayExams(panel, ExamCoursesPath(gExams.folder, gExams.prefix), false);
    performFilter(panel);
}

void loadProject(int panel)
{
    std::string path;
    const int status = QmzFileSelectPopupEx(gExams.folder, "*.txt", MAIN_LOAD_FILE_TITLE, false, false, path);
    if (status == ui::FILE_NONE || path.empty()) return;
    const std::string name = std::filesystem::path(path).filename().string();
    const std::string suffix = "_settings.txt";
    // The length test comes first because the subtraction would wrap for a name shorter than the
    // suffix. It also refuses a file named exactly like the suffix, which would leave no prefix.
    // For "spring_settings.txt" the name has 19 characters and the suffix 13, so the comparison
    // starts at 6 and the prefix is "spring".
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        xlcMessagePopup(MAIN_FINAL_EXAMS, MAIN_INVALID_FILE_FOR_EXAM);
        return;
    }
    const std::string prefix = vt::text::pathToText(name.substr(0, name.size() - suffix.size()));
    if (!IsValidExamPrefix(prefix)) {
        xlcMessagePopup(MAIN_FINAL_EXAMS, EXAM_BAD_PREFIX);
        return;
    }
    gExams.folder = std::filesystem::path(path).parent_path().string();
    gExams.prefix = prefix;
    gExams.stale = true;
    remember();
    if (!refreshExams(panel, true)) return;
    displayExams(panel, ExamCoursesPath(gExams.folder, gExams.prefix), false);
}

// ---- proctors ----------------------------------------------------------------

void displayProctors(int panel, int hall, int period)
{
    // Fills the lists from the top down: the hall gives the periods, the period gives the names.
    // Both lists are cleared first, so an invalid hall leaves both empty and an invalid period
    // leaves the names empty. Because the period list is rebuilt too, callers must read its
    // selection before calling, as they do by passing it as an argument.
    auto& halls = gExams.proctors.halls();
    ui::clearItems(panel, "PERIODS");
    ui::clearItems(panel, "PROFESSORS");
    if (hall < 0 || static_cast<size_t>(hall) >= halls.size()) return;
    const auto& periods = halls[static_cast<size_t>(hall)].periods;
    for (size_t i = 0; i < periods.size(); ++i) ui::insertItem(panel, "PERIODS", -1, periods[i].label, static_cast<int>(i));
    if (period < 0 || static_cast<size_t>(period) >= periods.size()) return;
    ui::setIndex(panel, "PERIODS", period);
    const auto& entries = periods[static_cast<size_t>(period)].entries;
    for (size_t i = 0; i < entries.size(); ++i) ui::insertItem(panel, "PROFESSORS", -1, entries[i], static_cast<int>(i));
    if (!entries.empty()) ui::setIndex(panel, "PROFESSORS", 0);
}

// Loads the proctor data from the project's files at each opening, then fills the halls and the
// tutors that can be added. The modal loop lasts until the confirm or close callback calls
// quitPanelLoop.
void showProctors()
{
    const int panel = residentOrLoaded("add_proctor.ui", &gExams.proctorPanel);
    if (panel <= 0) return;
    gExams.proctors.loadProctorsData(gExams.folder, gExams.prefix);
    ui::clearItems(panel, "HALLS");
    const auto& halls = gExams.proctors.halls();
    for (size_t i = 0; i < halls.size(); ++i) ui::insertItem(panel, "HALLS", -1, halls[i].name, static_cast<int>(i));
    if (!halls.empty()) ui::setIndex(panel, "HALLS", 0);
    displayProctors(panel, halls.empty() ? -1 : 0, 0);
    std::vector<std::pair<std::string, int>> tutors;
    for (const Tutor& t : P().tutorArray) tutors.emplace_back(tutorFullName(t), t.id);
    // The stable sort keeps tutors whose names compare equal in project order, since the ids take
    // no part in the comparison.
    std::stable_sort(tutors.begin(), tutors.end(), [](const auto& a, const auto& b) { return CustStrCmp(a.first, b.first) < 0; });
    ui::clearItems(panel, "ADD_PROFESSOR");
    for (const auto& [name, id] : tutors) ui::insertItem(panel, "ADD_PROFESSOR", -1, name, id);
    ui::centerPanel(panel);
    ui::runModal(panel);
}

int proctorHall(int panel) { return ui::itemCount(panel, "HALLS") > 0 ? ui::getIndex(panel, "HALLS") : -1; }
int proctorPeriod(int panel) { return ui::itemCount(panel, "PERIODS") > 0 ? ui::getIndex(panel, "PERIODS") : -1; }

// Redraws after a change while keeping the user's place. displayProctors always selects the first
// name, so the wanted entry has to be selected afterwards. Deleting the last of three names passes
// 2, which is clamped to 1.
void redisplay(int panel, int entry)
{
    displayProctors(panel, proctorHall(panel), proctorPeriod(panel));
    const int n = ui::itemCount(panel, "PROFESSORS");
    if (n > 0) ui::setIndex(panel, "PROFESSORS", std::clamp(entry, 0, n - 1));
}

// ---- e-mail ----------------------------------------------------------------

void fillRecipients(int panel)
{
    for (const char* list : {"LIST_PROF", "LIST_STUD"}) ui::clearItems(panel, list);
    // The item's value is its index in the recipients vector, and sendChecked uses it to find the
    // recipient again. The lists must therefore be refilled whenever gExams.recipients is
    // replaced.
    for (size_t i = 0; i < gExams.recipients.professors.size(); ++i)
        ui::insertItem(panel, "LIST_PROF", -1, gExams.recipients.professors[i].label, static_cast<int>(i));
    for (size_t i = 0; i < gExams.recipients.students.size(); ++i)
        ui::insertItem(panel, "LIST_STUD", -1, gExams.recipients.students[i].label, static_cast<int>(i));
}

void showEmails()
{
    if (gExams.folder.empty() || gExams.prefix.empty()) {
        xlcMessagePopup(MAIN_FINAL_EXAMS, MAIN_NO_EXAM_PROJECT);
        return;
    }
    gExams.recipients = ListExamRecipients(gExams.folder, gExams.prefix);
    // Checked before the panel is fetched, so no empty popup appears when the project has nobody
    // to write to.
    if (gExams.recipients.professors.empty() && gExams.recipients.students.empty()) {
        xlcMessagePopup(MAIN_FINAL_EXAMS, MAIN_NO_EMAILS_TO_SHOW);
        return;
    }
    const int panel = residentOrLoaded("send_emails.ui", &gExams.emailPanel);
    if (panel <= 0) return;
    fillRecipients(panel);
    ui::centerPanel(panel);
    ui::runModal(panel);
}

// Each checked recipient gets his own file through the program's mailing.
void sendChecked(int panel, const char* list, const std::vector<ExamRecipient>& recipients)
{
    std::vector<ExamRecipient> chosen;
    for (int i = 0; i < ui::itemCount(panel, list); ++i) {
        // The default of -1 and the bounds test below keep an item without a usable index from
        // reading outside the vector; such an item is skipped.
        const int index = ui::itemValue(panel, list, i, -1);
        if (ui::isItemChecked(panel, list, i) && index >= 0 && static_cast<size_t>(index) < recipients.size())
            chosen.push_back(recipients[static_cast<size_t>(index)]);
    }
    if (chosen.empty()) return;
    ui::setWaitCursor(true);
    const ExamMailResult r = SendExamMails(chosen, gExams.folder, ui::text(panel, "SUBJECT"), ui::text(panel, "MESAGE"));
    ui::setWaitCursor(false);
    // One failure is enough to replace the success message. The error then gives the number of
    // failures and their names, one per line, and does not mention how many were sent.
    if (r.failed.empty()) {
        xlcMessagePopup(MESSAGE_TITLE, fmtMsg(EML_SENT, r.sent));
        return;
    }
    std::string list2;
    for (const std::string& f : r.failed) list2 += (list2.empty() ? "" : "\n") + f;
    xlcMessagePopup(ERROR_TITLE, fmtMsg(EML_NOT_SENT, static_cast<int>(r.failed.size()), list2));
}

// Common frame of the button and list handlers: other events are ignored and the result is 0
// either way. The function is called before this returns, which is why the handlers can capture
// their parameters by reference.
int onCommit(int event, const std::function<void()>& fn)
{
    if (event == ui::EV_COMMIT) fn();
    return 0;
}

}  // namespace

// These two return references into the shared state, so a caller that keeps one sees it change
// when another project is saved or loaded.
const std::string& ExamsFolder() { return gExams.folder; }
const std::string& ExamsPrefix() { return gExams.prefix; }

int examsPanelHandle() { return residentOrLoaded("final_exams.ui", &gExams.panel); }

// Replaces the plan with the one in the current project's settings file and shows it. Reading goes
// into a local plan, so a failed read leaves the present plan and the panel as they were. tell
// decides whether problems are reported: loading by hand passes true, opening the screen passes
// false.
bool refreshExams(int panel, bool tell)
{
    if (gExams.folder.empty() || gExams.prefix.empty()) return false;
    ExamPlan plan;
    const std::string path = ExamSettingsPath(gExams.folder, gExams.prefix);
    bool complete = true;
    if (!ReadExamSettingsFile(path, &plan, &complete)) {
        if (tell) xlcMessagePopup(ERROR_TITLE, fmtMsg(MAIN_IO_FILE_NA, vt::text::pathToText(path)));
        return false;
    }
    // An incomplete file is reported but still used, unlike one that cannot be read.
    if (!complete && tell) xlcMessagePopup(ERROR_TITLE, fmtMsg(EXAM_SETTINGS_INCOMPLETE, vt::text::pathToText(path)));
    gExams.plan = plan;
    ui::setText(panel, "PROJECT", gExams.prefix);
    showSettings(panel);
    fillDates(panel, 0);
    gExams.stale = true;
    return true;
}

// Matches the project's files against the filter text and the selected date and period, then
// updates the three buttons. Without a project it does nothing. Otherwise the remembered paths are
// cleared first, so that a button cannot open a file from an earlier filter.
void performFilter(int panel)
{
    if (gExams.folder.empty() || gExams.prefix.empty()) return;
    gExams.hallFile.clear();
    gExams.professorFile.clear();
    gExams.studentFile.clear();
    // The folder is listed again only after something marked the list stale. Filtering also runs
    // on changes of the filter text, and those reuse the stored list.
    if (gExams.stale) {
        gExams.lists = ListExamFiles(gExams.folder, gExams.prefix);
        gExams.stale = false;
    }
    std::string label;
    const int date = selectedDate(panel);
    const int period = ui::itemCount(panel, "PERIODS") > 0 ? ui::getIndex(panel, "PERIODS") : -1;
    if (date >= 0 && period >= 0 && static_cast<size_t>(date) < gExams.plan.dates.size() &&
        static_cast<size_t>(period) < gExams.plan.dates[static_cast<size_t>(date)].periods.size()) {
        const ExamDate& d = gExams.plan.dates[static_cast<size_t>(date)];
        // The label has to go through the same kind of clean-up as a file name before it can be
        // compared with one. A date "Monday" with the period "9-11" gives "Monday(9-11)" before
        // that step. With nothing selected the label stays empty.
        label = ExamFileNamePart(cleanFileString(d.text + "(" + d.periods[static_cast<size_t>(period)] + ")"));
    }
    const ExamFilterMatch m = FilterExamFiles(gExams.lists, gExams.prefix, ui::text(panel, "STRING_2"), label);
    // Shows the number of matches on the button and enables it for exactly one. With three matches
    // it reads three and is dimmed, and the path stays empty. The path is copied because the
    // matches are only pointers.
    auto button = [panel](const char* ctrl, const std::vector<const ExamListedFile*>& files, std::string* shown) {
        ui::setLabel(panel, ctrl, ExamCountLabel(ui::label(panel, ctrl), static_cast<int>(files.size())));
        ui::setDimmed(panel, ctrl, files.size() != 1);
        if (files.size() == 1) *shown = files.front()->path;
    };
    button(kHallButton, m.halls, &gExams.hallFile);
    button(kProfessorButton, m.professors, &gExams.professorFile);
    button(kStudentButton, m.students, &gExams.studentFile);
}

// Shows one exam file in the table. The file is read completely before the panel is touched, so on
// failure the old table and its title stay in place and the result is false.
bool displayExams(int panel, const std::string& path, bool rowLabels)
{
    ExamTable t;
    if (!ReadExamTable(path, rowLabels, &t)) return false;
    displayTableTitle(panel, vt::text::pathToText(std::filesystem::path(path).filename().string()));
    const int columns = static_cast<int>(t.columns.size());
    // Updates are held back while the table is rebuilt cell by cell. They must be switched on
    // again at the end, so a return added in between would have to do that too.
    ui::suspendTableUpdates(panel, kTable, true);
    ui::deleteRows(panel, kTable, 1, -1);
    ui::deleteColumns(panel, kTable, 1, -1);
    if (columns > 0) ui::insertColumns(panel, kTable, -1, columns);
    if (!t.rows.empty()) ui::insertRows(panel, kTable, -1, static_cast<int>(t.rows.size()));
    ui::setLabelsVisible(panel, kTable, rowLabels, true);
    std::vector<size_t> longest(static_cast<size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        ui::setColumnLabel(panel, kTable, c + 1, t.columns[static_cast<size_t>(c)]);
        longest[static_cast<size_t>(c)] = t.columns[static_cast<size_t>(c)].size();
    }
    for (size_t r = 0; r < t.rows.size(); ++r) {
        if (rowLabels && r < t.rowLabels.size()) ui::setRowLabel(panel, kTable, static_cast<int>(r) + 1, t.rowLabels[r]);
        for (int c = 0; c < columns; ++c) {
            // Cells are read up to the column count without a check, so the reader has to deliver
            // rows at least as long as the list of columns.
            const std::string& text = t.rows[r][static_cast<size_t>(c)];
            ui::setCellText(panel, kTable, static_cast<int>(r) + 1, c + 1, text);
            // Text is set to the left when it is longer than one character and not purely digits.
            // "Math 101" goes left, while "12", "A" and an empty cell are centred.
            const bool left = text.size() > 1 && text.find_first_not_of("0123456789") != std::string::npos;
            ui::setCellAlignment(panel, kTable, static_cast<int>(r) + 1, c + 1, left ? ui::ALIGN_LEFT : ui::ALIGN_CENTER);
            longest[static_cast<size_t>(c)] = std::max(longest[static_cast<size_t>(c)], text.size());
        }
    }
    // The width follows the longest text of the column, its heading included, counted in bytes.
    // Ten characters give 10 * 7 + 16 = 86; from 60 on the width stays at 436, so one long cell
    // cannot stretch the table without limit.
    for (int c = 0; c < columns; ++c)
        ui::setColumnWidth(panel, kTable, c + 1, static_cast<int>(std::min<size_t>(longest[static_cast<size_t>(c)], 60)) * 7 + 16);
    ui::suspendTableUpdates(panel, kTable, false);
    return true;
}

// Opens the screen afresh: the plan in memory is dropped and the folder and prefix remembered in
// the configuration are tried. Unlike the two popups it is displayed without a modal loop. Returns
// -1 when the panel cannot be obtained.
int ShowExamsScreen()
{
    const int panel = examsPanelHandle();
    if (panel <= 0) return -1;
    gExams.plan = ExamPlan{};
    gExams.folder = Config().last_exam_directory_name.value_or("");
    gExams.prefix = Config().last_exam_project_prefix.value_or("");
    gExams.stale = true;
    // The lists and settings are reset here because refreshExams fills them only on success. If
    // the remembered project cannot be read, the screen shows an empty plan.
    ui::clearItems(panel, "DATES");
    ui::clearItems(panel, "PERIODS");
    showSettings(panel);
    ui::setText(panel, "PROJECT", gExams.prefix);
    ui::displayPanel(panel);
    if (refreshExams(panel, false)) performFilter(panel);
    return 0;
}

// Binds the callbacks of the exams panel, the proctors popup and the e-mail popup to their names.
// The names have to match those the menu and panel files refer to.
void RegisterExamCallbacks()
{
    ui::registerMenuCallback("ExamsCallback", [](int, int, void*, int) { ShowExamsScreen(); });
    ui::registerCallback("examsPanelCallback", [](int panel, int, int event, void*, int data1, int data2) {
        if (event == ui::EV_PANEL_SIZE) {
            const ui::Rect r = ui::ctrlRect(panel, kTable);
            // The table follows the window but keeps a minimum size. A window of 500 by 400 with
            // the table's top at 120 gives 480 by 270; a very small one still gives 100 by 60.
            ui::setCtrlSize(panel, kTable, std::max(100, data1 - 20), std::max(60, data2 - r.top - 10));
            return 0;
        }
        if (event == ui::EV_CLOSE) {
            // The panel is hidden and not discarded, so the stored handle stays usable for the
            // next opening.
            ui::hidePanel(panel);
            return 1;
        }
        return HelpKeyHandler(kHelpKey, panel, event, data1);
    });
    ui::registerCallback("closeExamsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { ui::hidePanel(panel); });
    });
    ui::registerCallback("AddDateCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            const std::string text = trimmed(ui::text(panel, "DATE"));
            // Empty text and a full plan are ignored without a message, and the typed text stays
            // in the field.
            if (text.empty() || gExams.plan.dates.size() >= static_cast<size_t>(EXAM_MAX_DATES)) return;
            gExams.plan.dates.push_back({text, {}});
            ui::setText(panel, "DATE", "");
            fillDates(panel, static_cast<int>(gExams.plan.dates.size()) - 1);
        });
    });
    ui::registerCallback("ExamsDeleteDateCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            const int date = selectedDate(panel);
            if (date < 0 || static_cast<size_t>(date) >= gExams.plan.dates.size()) return;
            gExams.plan.dates.erase(gExams.plan.dates.begin() + date);
            // The same index now belongs to the date that moved up, which therefore becomes the
            // selected one; fillDates clamps it if the last date was erased.
            fillDates(panel, date);
        });
    });
    ui::registerCallback("ExamDatesCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            const int date = selectedDate(panel);
            fillPeriods(panel, date);
            if (date >= 0 && !gExams.plan.dates[static_cast<size_t>(date)].periods.empty()) performFilter(panel);
        });
    });
    ui::registerCallback("AddPeriodCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            const int date = selectedDate(panel);
            const std::string text = trimmed(ui::text(panel, "PERIOD"));
            if (text.empty() || date < 0 || static_cast<size_t>(date) >= gExams.plan.dates.size()) return;
            auto& periods = gExams.plan.dates[static_cast<size_t>(date)].periods;
            if (periods.size() >= static_cast<size_t>(EXAM_MAX_PERIODS)) return;
            periods.push_back(text);
            ui::setText(panel, "PERIOD", "");
            fillPeriods(panel, date, static_cast<int>(periods.size()) - 1);
        });
    });
    ui::registerCallback("ExamsCopyPeriodsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            const int date = selectedDate(panel);
            // The first date has no date before it to copy from, so index 0 is refused along with
            // an empty list.
            if (date < 1 || static_cast<size_t>(date) >= gExams.plan.dates.size()) return;
            // The previous date's periods replace the ones here and are not added to them. They
            // are copied, so later edits of one date leave the other unchanged.
            gExams.plan.dates[static_cast<size_t>(date)].periods = gExams.plan.dates[static_cast<size_t>(date) - 1].periods;
            fillPeriods(panel, date);
        });
    });
    ui::registerCallback("ExamsDeletePeriodCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            const int date = selectedDate(panel);
            const int period = ui::itemCount(panel, "PERIODS") > 0 ? ui::getIndex(panel, "PERIODS") : -1;
            if (date < 0 || period < 0 || static_cast<size_t>(date) >= gExams.plan.dates.size()) return;
            auto& periods = gExams.plan.dates[static_cast<size_t>(date)].periods;
            if (static_cast<size_t>(period) >= periods.size()) return;
            periods.erase(periods.begin() + period);
            fillPeriods(panel, date, period);
        });
    });
    ui::registerCallback("examPeriodsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { performFilter(panel); });
    });
    ui::registerCallback("examsFilterCallback", [](int panel, int, int event, void*, int, int) {
        if (event == ui::EV_VALUE_CHANGED || event == ui::EV_COMMIT) performFilter(panel);
        return 0;
    });
    ui::registerCallback("generateExamsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { generate(panel); });
    });
    ui::registerCallback("saveExamsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            if (!xlcConfirmPopup(CONFIRMATION_TITLE, MAIN_SURE_TO_DELETE_PROJECT)) return;
            // No planner is passed, so no new exam results are saved. The table is emptied
            // afterwards because what it showed came from an earlier result.
            if (!saveSettingsFile(panel, nullptr)) return;
            xlcMessagePopup(MESSAGE_TITLE, CSV_SUCCESS);
            emptyTable(panel);
            performFilter(panel);
        });
    });
    ui::registerCallback("loadExamsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { loadProject(panel); });
    });
    ui::registerCallback("examsHallCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            // Hall files are shown with row labels, professor and student files without. The path
            // is empty unless the last filter found exactly one hall file.
            if (!gExams.hallFile.empty()) displayExams(panel, gExams.hallFile, true);
        });
    });
    ui::registerCallback("examsProfessorCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            if (!gExams.professorFile.empty()) displayExams(panel, gExams.professorFile, false);
        });
    });
    ui::registerCallback("examsStudentCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            if (!gExams.studentFile.empty()) displayExams(panel, gExams.studentFile, false);
        });
    });
    ui::registerCallback("examsCoursesCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            // This table does not depend on the filter; its path follows from the folder and
            // prefix alone.
            if (!gExams.folder.empty() && !gExams.prefix.empty())
                displayExams(panel, ExamCoursesPath(gExams.folder, gExams.prefix), false);
        });
    });
    ui::registerCallback("addProctorsCallback", [](int, int, int event, void*, int, int) {
        return onCommit(event, [] {
            if (gExams.folder.empty() || gExams.prefix.empty()) {
                xlcMessagePopup(MAIN_FINAL_EXAMS, MAIN_NO_EXAM_PROJECT);
                return;
            }
            showProctors();
        });
    });
    ui::registerCallback("sendEmailsCallback", [](int, int, int event, void*, int, int) {
        return onCommit(event, [] { showEmails(); });
    });

    // PROCTORS
    ui::registerCallback("proctorsPanelCallback", [](int panel, int, int event, void*, int data1, int) {
        return HelpKeyHandler(kHelpKey, panel, event, data1);
    });
    ui::registerCallback("proctorsUpdateHallsCallback", [](int panel, int, int event, void*, int, int) {
        // Another hall starts at its first period, since the old selection belonged to the
        // previous hall. The handler for the hours keeps both selections.
        return onCommit(event, [&] { displayProctors(panel, proctorHall(panel), 0); });
    });
    ui::registerCallback("proctorsUpdateHoursCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { displayProctors(panel, proctorHall(panel), proctorPeriod(panel)); });
    });
    ui::registerCallback("addProctorCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            const int tutor = ui::itemCount(panel, "ADD_PROFESSOR") > 0 ? ui::getIndex(panel, "ADD_PROFESSOR") : -1;
            const int hall = proctorHall(panel), period = proctorPeriod(panel);
            // The tests run from left to right, so add is reached only with a tutor, hall and
            // period selected. A refusal by add ends in the same message. The proctor is passed by
            // the name in the list, not by tutor id.
            if (tutor < 0 || hall < 0 || period < 0 ||
                !gExams.proctors.add(hall, period, ui::itemLabel(panel, "ADD_PROFESSOR", tutor))) {
                xlcMessagePopup(ERROR_TITLE, MAIN_NO_DEFINED_DATA_TO_CONTINUE);
                return;
            }
            // The count is taken before the list is rebuilt. With three names shown it is 3, which
            // is the index of the last entry once there are four.
            redisplay(panel, ui::itemCount(panel, "PROFESSORS"));
        });
    });
    ui::registerCallback("deleteProctorCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            const int entry = ui::itemCount(panel, "PROFESSORS") > 0 ? ui::getIndex(panel, "PROFESSORS") : -1;
            // A missing selection is passed on as -1 and left to remove to deal with. A supervisor
            // is reported to the user, a deletion redraws the list, and other results change
            // nothing on the panel.
            const auto r = gExams.proctors.remove(proctorHall(panel), proctorPeriod(panel), entry);
            if (r == ProctorData::DeleteResult::Supervisor) xlcMessagePopup(ERROR_TITLE, MAIN_CANNOT_DELETE_SUPERVISOR);
            if (r == ProctorData::DeleteResult::Deleted) redisplay(panel, entry);
        });
    });
    ui::registerCallback("chiefProctorCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            const int entry = ui::itemCount(panel, "PROFESSORS") > 0 ? ui::getIndex(panel, "PROFESSORS") : -1;
            if (gExams.proctors.makeChief(proctorHall(panel), proctorPeriod(panel), entry)) redisplay(panel, entry);
        });
    });
    ui::registerCallback("confirmProctorsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] {
            std::string failed;
            const bool ok = gExams.proctors.confirm(&failed);
            // Set whether or not the writing succeeded, so the file list is read again in both
            // cases. On failure the popup stays open with the edits still in memory, so the user
            // can try again.
            gExams.stale = true;
            if (!ok) {
                xlcMessagePopup(ERROR_TITLE, fmtMsg(EXAM_PROCTORS_NOT_WRITTEN, vt::text::pathToText(failed)));
                return;
            }
            ui::quitPanelLoop(panel, 1);
            // The buttons of the exams screen are brought up to date at once, as the list has just
            // been marked stale.
            if (gExams.panel > 0) performFilter(gExams.panel);
        });
    });
    ui::registerCallback("closeProctorsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { ui::quitPanelLoop(panel, 0); });
    });

    // EMAIL
    ui::registerCallback("emailsPanelCallback", [](int panel, int, int event, void*, int data1, int) {
        return HelpKeyHandler(kHelpKey, panel, event, data1);
    });
    ui::registerCallback("emailsCheckAllCallback", [](int panel, int control, int event, void*, int, int) {
        return onCommit(event, [&] {
            // One handler serves several buttons and reads its task from the control's name. A
            // name ending in P means the professors, another ending the students; a name starting
            // with SEL_ALL checks the items, another unchecks them. SEL_ALL_P would check the
            // professors. The name must not be empty, because back() needs a character.
            const std::string name = ui::ctrlName(panel, control);
            const char* list = name.back() == 'P' ? "LIST_PROF" : "LIST_STUD";
            const bool on = name.rfind("SEL_ALL", 0) == 0;
            for (int i = 0; i < ui::itemCount(panel, list); ++i) ui::setItemChecked(panel, list, i, on);
        });
    });
    ui::registerCallback("sendProfEmailsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { sendChecked(panel, "LIST_PROF", gExams.recipients.professors); });
    });
    ui::registerCallback("sendStudEmailsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { sendChecked(panel, "LIST_STUD", gExams.recipients.students); });
    });
    ui::registerCallback("closeEmailsCallback", [](int panel, int, int event, void*, int, int) {
        return onCommit(event, [&] { ui::quitPanelLoop(panel, 0); });
    });
}
