/*
 * Runs the main window's two Moodle commands: a schedule export with a progress popup, and a modal
 * screen that posts a message to courses. The entered values stay in the screen's controls until
 * the post button is pressed; then the mode and year are turned into a list of course ids and the
 * message is published to them over one connection. File-level variables hold the open panel, its
 * course and the normal status colour, and must be set before the first status text is written. A
 * successful post is saved in the data folder and fills the screen at its next opening.
 */
#include "workspace/moodlescreen.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "database/moodle.h"
#include "model/course.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/services.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "project/singlevalue.h"
#include "workspace/genprogress.h"
#include "forms/selectors.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

// A hex escape takes in as many hex digits as follow it. These end correctly because the next
// letters are i, n and l; before a letter from a to f the literal would have to be split.
const char* const MDL_POSTED_TEXT = "Sporo\xE8ilo je bilo uspe\x9Ano objavljeno";
const char* const MDL_POST_FAILED_TEXT = "Pri objavljanju sporo\xE8ila je pri\x9Alo do napake";
const char* const MDL_NO_COURSE_TEXT = "Noben predmet ni izbran";
const char* const MDL_NO_USER_TEXT = "Uporabnik ne obstaja";
const char* const MDL_ALL_YEARS_TEXT = "(vsi letniki)";

namespace {

constexpr const char* kPanelFile = "moodle_message.ui";
constexpr const char* kHelpKey = "MdlMessage";
// Both limits are applied when the remembered text is loaded and again when it is posted, since it
// can be edited in between.
constexpr long kSubjectLen = 255;
constexpr long kBodyLen = 16383;
constexpr unsigned kErrorColor = 0xFF0000;

// Above 0 while the screen is open, which is how a second opening is refused.
int gPanel = 0;
int gCourseId = 0;
// The form's own STATUS colour, read at opening, so that a normal text can follow an error text.
unsigned gStatusColor = 0;

// Searching backwards from position 0 can match at the very start only, so "IZREDNI 1" does not
// pass for "REDNI" although it contains it.
bool startsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The typed user id; -1 when the text is not a positive number.
int64_t typedUserId(int panel)
{
    const std::string text = ui::text(panel, "USER_ID");
    if (text.empty()) return -1;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long long id = std::strtoll(text.c_str(), &end, 10);
    // "12a" stops at the "a" and is refused, as are 0, negative numbers and numbers out of range.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || id <= 0) return -1;
    return id;
}

void setStatus(int panel, const std::string& text, bool error)
{
    ui::setText(panel, "STATUS", text);
    ui::setTextColor(panel, "STATUS", error ? kErrorColor : gStatusColor);
}

// The user's name from Moodle, or the no-user text.
void showUserName(int panel)
{
    // Without a valid id Moodle is not contacted and the no-user text appears at once.
    const int64_t id = typedUserId(panel);
    std::string name;
    bool found = false;
    if (id > 0) {
        BusyScope busy;
        if (MdlConnect() == 0) {
            found = queryForMdlUserName(id, name) == MDL_FOUND;
        } else {
            setStatus(panel, MdlLastError(), true);
        }
        MdlDisconnect();
    }
    ui::setText(panel, "USER_NAME", found ? name : std::string(MDL_NO_USER_TEXT));
}

int mode(int panel) { return ui::intValue(panel, "MODE", MDL_MODE_COURSE); }

void showMode(int panel)
{
    const bool courseMode = mode(panel) == MDL_MODE_COURSE;
    // The year is dimmed in course mode because MdlMessageCourses ignores it there.
    ui::setDimmed(panel, "YEAR", courseMode);
    // The other branch also wipes the result of an earlier post when the mode changes.
    if (courseMode && !getCourseById(gCourseId)) setStatus(panel, MDL_NO_COURSE_TEXT, true);
    else setStatus(panel, "", false);
}

void fillYears(int panel)
{
    ui::clearItems(panel, "YEAR");
    // The value 0 is what MdlMessageCourses reads as no year limit; the items below carry their
    // year number, so "2. " plus SEL_YEAR has the value 2.
    ui::insertItem(panel, "YEAR", -1, MDL_ALL_YEARS_TEXT, 0);
    const int count = SelectorYearCount(0);
    for (int y = 1; y <= count; ++y) ui::insertItem(panel, "YEAR", -1, std::to_string(y) + ". " + SEL_YEAR, y);
    ui::setIndex(panel, "YEAR", 0);
}

void fillModes(int panel)
{
    // The form's (localised) items carry the modes as their values.
    for (int i = 0; i < ui::itemCount(panel, "MODE"); ++i) ui::setItemValue(panel, "MODE", i, i);
    ui::setIndex(panel, "MODE", 0);
}

// Publishes to the chosen courses one after another. A failure does not stop the loop: if the
// second of three courses fails, the third is still tried, the first keeps its message, and the
// status reports an error.
void post(int panel)
{
    const std::vector<int> courses = MdlMessageCourses(mode(panel), gCourseId, ui::intValue(panel, "YEAR", 0));
    if (courses.empty()) {
        setStatus(panel, MDL_NO_COURSE_TEXT, true);
        return;
    }
    const std::string subject = CutText(ui::text(panel, "SUBJECT"), kSubjectLen);
    const std::string body = CutText(ui::text(panel, "BODY"), kBodyLen);
    // An empty or invalid id gives -1, which is published and remembered as 0; at the next opening
    // 0 is shown as an empty field.
    const int64_t user = typedUserId(panel);
    bool ok = true;
    {
        BusyScope busy;
        ui::setWaitCursor(true);
        if (MdlConnect() != 0) {
            ok = false;
        } else {
            for (int id : courses) {
                Course* c = getCourseById(id);
                if (!c || MdlPublishMessage(c, subject, body, user > 0 ? user : 0) != 0) ok = false;
            }
        }
        MdlDisconnect();
        ui::setWaitCursor(false);
    }
    // Only a message that went out replaces the remembered one.
    if (ok && (SaveToFile(MdlSubjectPath(), subject) != 0 || SaveToFile(MdlBodyPath(), body) != 0 ||
               SaveToFileLL(MdlUserPath(), user > 0 ? user : 0) != 0))
        qmzLog(LOG_WARNING, "The Moodle message could not be remembered in the data folder");
    // Failing to remember the message is only logged, so the status still says it was posted.
    setStatus(panel, ok ? MDL_POSTED_TEXT : MDL_POST_FAILED_TEXT, !ok);
}

}  // namespace

std::vector<int> MdlMessageCourses(int mode, int courseId, int year)
{
    std::vector<int> ids;
    if (mode == MDL_MODE_COURSE) {
        if (getCourseById(courseId)) ids.push_back(courseId);
        return ids;
    }
    // Any mode other than course and REDNI selects by "IZREDNI".
    const char* prefix = mode == MDL_MODE_REDNI ? "REDNI" : "IZREDNI";
    for (const Course* c : P().courseMap) {
        // The first branch alone decides, so a course without branches is left out; this check
        // must come before branches[0] is read.
        if (c->branches.count() == 0) continue;
        const Branch* b = getBranchById(c->branches[0]);
        if (!b || !startsWith(b->name, prefix)) continue;
        if (year != 0 && b->year != year) continue;
        ids.push_back(c->id);
    }
    return ids;
}

std::string MdlSubjectPath() { return vt::sys::dataPath("mdl.subject"); }
std::string MdlBodyPath() { return vt::sys::dataPath("mdl.body"); }
std::string MdlUserPath() { return vt::sys::dataPath("mdl.user"); }

int MdlManageMessages(int courseId)
{
    if (gPanel > 0) return 0;  // already shown
    const int p = QMZLoadPanel(0, kPanelFile, 1, Config().language);
    if (p < 0) return -1;
    gPanel = p;
    gCourseId = courseId;
    // Must be read before showMode, whose call of setStatus already uses it.
    gStatusColor = ui::textColor(p, "STATUS");
    const Course* c = getCourseById(courseId);
    ui::setText(p, "COURSE", c ? c->name : std::string(MDL_NO_COURSE_TEXT));
    fillModes(p);
    fillYears(p);
    ui::setMaxLength(p, "SUBJECT", static_cast<int>(kSubjectLen));
    ui::setText(p, "SUBJECT", CutText(ReadFromFile(MdlSubjectPath(), kSubjectLen), kSubjectLen));
    ui::setText(p, "BODY", CutText(ReadFromFile(MdlBodyPath(), kBodyLen), kBodyLen));
    const int64_t user = ReadFromFileLL(MdlUserPath());
    ui::setText(p, "USER_ID", user > 0 ? std::to_string(user) : std::string());
    // Comes before showUserName: showMode rewrites the status and would erase a connection error
    // reported there.
    showMode(p);
    showUserName(p);
    ui::centerPanel(p);
    ui::runModal(p);
    ui::discardPanel(p);
    // Clearing this after the modal loop lets the screen be opened again.
    gPanel = 0;
    gCourseId = 0;
    return 0;
}

int MdlExportCommand()
{
    int result = 0;
    {
        // The inner block destroys the popup before an error message is shown. The progress hook
        // holds a reference to the popup, so the hooks must not outlive this block.
        BusyScope busy;
        ProgressPopup popup;
        popup.section("Export to Moodle");
        MdlExportHooks hooks;
        hooks.progress = [&popup](int done, int count) {
            if (popup.shown())
                ui::setText(popup.panel(), "PERCENT", std::to_string(done) + " / " + std::to_string(count));
            // Draws the new count, such as "3 / 12", while the export is still running and the
            // normal event loop is not.
            ui::processDrawEvents();
            if (services().processEvents) services().processEvents();
        };
        hooks.stopExport = [] { return xlcConfirmPopup(CONFIRMATION_TITLE, MDE_STOP_EXPORT) == 1; };
        result = MdlExportSchedules(hooks);
    }
    if (result != 0) {
        const std::string& detail = MdlLastError();
        xlcMessagePopup(ERROR_TITLE, detail.empty() ? MAIN_DB_EXPORT_FAILED : MAIN_DB_EXPORT_FAILED + "\n" + detail);
    }
    return result;
}

int MdlCommandCourse()
{
    if (CurrentView() != VIEW_COURSE || mainPanel <= 0) return 0;
    if (ui::itemCount(mainPanel, "COURSE") <= 0) return 0;
    const int id = ui::intValue(mainPanel, "COURSE", 0);
    // An id that no longer belongs to a course becomes 0, and the message screen then opens
    // without a course.
    return getCourseById(id) ? id : 0;
}

void RegisterMoodleCallbacks()
{
    ui::registerMenuCallback("ExportToMoodleCallback", [](int, int, void*, int) { MdlExportCommand(); });
    ui::registerMenuCallback("ExportChgToMoodleCallback",
                             [](int, int, void*, int) { MdlManageMessages(MdlCommandCourse()); });
    // The ring, id field and buttons below react to the commit event; other events pass without
    // effect.
    ui::registerCallback("MdlModeCallback", [](int panel, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) showMode(panel);
        return 0;
    });
    ui::registerCallback("MdlUserIdCallback", [](int panel, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) showUserName(panel);
        return 0;
    });
    ui::registerCallback("MdlPostCallback", [](int panel, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) post(panel);
        return 0;
    });
    ui::registerCallback("MdlCloseCallback", [](int panel, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) ui::quitPanelLoop(panel, 0);
        return 0;
    });
    ui::registerCallback("MdlMessagePanelCallback", [](int panel, int, int event, void*, int data1, int) {
        // Closing the window ends the modal loop just as the close button does; MdlManageMessages
        // then discards the panel.
        if (event == ui::EV_CLOSE) {
            ui::quitPanelLoop(panel, 0);
            return 1;
        }
        return HelpKeyHandler(kHelpKey, panel, event, data1);
    });
}
