// The settings screen on the editor frame: the controls of its four pages
// bound to a working copy of the settings (project/miscsettings.h), the
// template editor, the file shortcuts and the two translation buttons.
#include "workspace/miscscreen.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "editors/screenkit.h"
#include "forms/fillers.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/text.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpacks.h"
#include "project/langpanels.h"
#include "project/miscsettings.h"
#include "project/translate.h"
#include "workspace/menucommands.h"
#include "workspace/shell.h"
#include "workspace/templatescreen.h"

namespace ui = vt::ui;

namespace {

// The panel that MiscMenuCommand() loads for each run of the screen.
constexpr const char* kPanelFile = "misc_screen.ui";
// The values are the tab indexes of the SETTINGS control and also index page_ and bind_, so a
// reordered tab needs the same change here.
enum Page { PAGE_VIEW = 0, PAGE_REPORT = 1, PAGE_GENERATE = 2, PAGE_GENERAL = 3 };

// The file shortcuts of the general page.
constexpr std::pair<const char*, const char*> kFiles[] = {
    {"WEBWEEKLABELS", "webWeekLabels.txt"},
    {"GENPRIORITIES", "genPriorities.txt"},
    {"SYNCPROGRAMS", "syncsPrograms.txt"},
    {"QMZSQLLOG", "qmz_sql.log"},
    {"QMZEVENTLOG", "qmz_event.log"},
    {"QMZIMPORTGROUPS", "import_groups_misc.ini"},
    {"QMZIMPORTSTUDENTS", "import_students_misc.ini"},
    {"QMZIMPORTCOURSES", "import_courses_misc.ini"},
    {"QMZTOMAP", "qmz.toschmap"},
    {"QMZFROMMAP", "qmz.fromschmap"},
    {"QMZSCHEME", "qmz.scheme"},
    {"DBSETTINGS", "dbsettings.ini"},
};

// Controls of the generation page that are kept but not shown.
constexpr const char* kHidden[] = {"SECOND_SHIFT_LABEL", "SECOND_SHIFT_FROM", "SECOND_SHIFT_TO",
                                   "LBL_SECOND_SHIFT_FROM", "LBL_SECOND_SHIFT_TO", "GENERATE_ALLOW_FORH",
                                   "MUST_FIRSTH", "TWO_HOURS", "FIVE_HOURS", "COURSE_GROUPING"};

// The mask drops the top byte, so the text is exactly six digits and fits the buffer with its
// terminator: 0x00FF8000 becomes "FF8000", 0x0000000A becomes "00000A".
std::string colorText(uint32_t c)
{
    char t[8];
    std::snprintf(t, sizeof t, "%06X", c & 0xFFFFFF);
    return t;
}

// "RRGGBB" (a leading '#' allowed); false for anything else.
bool parseColor(std::string text, uint32_t& out)
{
    // Only one '#' is dropped; a second one makes the text too long or fails the digit test.
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6) return false;
    // strtoul() alone would also take a sign, leading blanks or a "0x" prefix, as in "0x12AB",
    // which has the right length. The cast matters because isxdigit() is undefined for negative
    // char values.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // Written only once the text has passed, so a bad text leaves the caller's colour as it was.
    out = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
    return true;
}

// Fills rings with the time slots of the project. Each item's value is the slot index, the same
// number the settings store, so the binder can read and show the rings directly.
void fillSlotRings(int page, std::initializer_list<const char*> starts, std::initializer_list<const char*> ends)
{
    const TimeList& slots = P().timeList;
    for (const char* ring : starts) {
        ui::clearItems(page, ring);
        for (int i = 0; i < slots.count; ++i) {
            // A slot without a start time still gets an item, with an empty label, so that no
            // index is missing from the ring.
            const char* s = GetStartTime(&slots, i);
            ui::insertItem(page, ring, -1, s ? s : "", i);
        }
    }
    for (const char* ring : ends) {
        ui::clearItems(page, ring);
        for (int i = 0; i < slots.count; ++i) {
            const char* e = GetEndTime(&slots, i);
            const char* s = GetStartTime(&slots, i);
            // A slot without an end time is shown by its start and a star: start "08:00" and no
            // end gives "08:00*".
            std::string label = e && *e ? std::string(e) : std::string(s ? s : "") + "*";
            ui::insertItem(page, ring, -1, label, i);
        }
    }
}

// One run of the settings screen. The controls are read into edit_, a working copy, and the real
// settings change only when apply() confirms it. Some values pass through local members on the way
// because their type or form does not suit the binder; toLocal() and fromLocal() carry them
// across.
class MiscSession : public EditorSession {
public:
    // Prepares the controls before anything is shown: the rings need their items before a value
    // can be selected in them, and bind() has to run before show(), which works through the bound
    // fields.
    explicit MiscSession(int panel) : edit_(OpenMiscSettings())
    {
        attach(panel, EDITOR_EDIT);
        // All later access to a control goes through the handle of its page, not that of the outer
        // panel.
        for (int i = 0; i < 4; ++i) page_[static_cast<size_t>(i)] = ui::tabPagePanel(panel, "SETTINGS", i);
        fillSlotRings(page(PAGE_VIEW), {"FIRST_HOUR"}, {"LAST_HOUR"});
        // The second-shift rings are filled too although they are hidden below: they stay bound,
        // so their values are still shown and read back with the rest.
        fillSlotRings(page(PAGE_GENERATE), {"PRIMARY_FROM", "SECONDARY_FROM", "SECOND_SHIFT_FROM"},
                      {"PRIMARY_TO", "SECONDARY_TO", "SECOND_SHIFT_TO"});
        for (const char* c : kHidden) ui::setVisible(page(PAGE_GENERATE), c, false);
        // The second choice takes its label from MAIN_GROUP; the count is checked first because
        // the item must exist to be renamed.
        if (ui::itemCount(page(PAGE_GENERATE), "LOC_SEL_MODE") > 1)
            ui::setItemLabel(page(PAGE_GENERATE), "LOC_SEL_MODE", 1, MAIN_GROUP);
        for (const char* c : {"LONG_FORMAT", "SHORT_FORMAT"})
            ui::setMaxLength(page(PAGE_VIEW), c, c[0] == 'L' ? MAX_LONG_DATE_FORMAT : MAX_SHORT_DATE_FORMAT);
        ui::setMaxLength(page(PAGE_REPORT), "PRINT_HEADER", MAX_PRINT_TEXT);
        ui::setMaxLength(page(PAGE_GENERAL), "USER", MAX_USER_NAME);
        bind();
        show();
    }

    int page(Page p) const { return page_[static_cast<size_t>(p)]; }

    // Puts the working copy on all four pages. toLocal() has to come first, since some bound
    // fields point to the local members; otherwise those controls would show stale values. The
    // colours are not bound and are set by hand.
    void show()
    {
        toLocal();
        for (size_t i = 0; i < bind_.size(); ++i) bind_[i].show(page_[i]);
        for (int i = 0; i < 6; ++i)
            ui::setText(page(PAGE_VIEW), "COLOR_" + std::to_string(i + 1), colors_[static_cast<size_t>(i)]);
        dimming();
    }

    // Works from edit_.values, not from the controls, so a handler must read the changed control
    // before calling it.
    void dimming()
    {
        const Settings& v = edit_.values;
        ui::setDimmed(page(PAGE_VIEW), "SHOW_SUNDAYS", !(v.settingsFlags & SHOW_SATURDAYS));
        for (const char* c : {"PRINT_LEGEND_1", "PRINT_LEGEND_2", "PRINT_LEGEND_3"})
            ui::setDimmed(page(PAGE_REPORT), c, !(v.displayFlags & PRINT_LEGEND));
    }

    // Reads only the one check box, so what has been typed elsewhere stays in its controls.
    // SHOW_SUNDAYS is shown again because ShowSaturdaysChanged() works on the same values and the
    // box must agree with them afterwards.
    void saturdays()
    {
        bind_[PAGE_VIEW].readOne(page(PAGE_VIEW), "SHOW_SATURDAYS");
        ShowSaturdaysChanged(edit_.values);
        bind_[PAGE_VIEW].showOne(page(PAGE_VIEW), "SHOW_SUNDAYS");
        dimming();
    }

    // The legend texts can be edited only while the legend is printed; their contents are kept
    // either way.
    void legend()
    {
        bind_[PAGE_REPORT].readOne(page(PAGE_REPORT), "PRINT_LEGEND");
        dimming();
    }

    // Reads all four ends of both ranges first, so that the rule works with what the user now
    // sees, then shows all four again because the rule may have changed more than the ring that
    // was touched.
    void range(bool primary)
    {
        const int g = page(PAGE_GENERATE);
        for (const char* c : {"PRIMARY_FROM", "PRIMARY_TO", "SECONDARY_FROM", "SECONDARY_TO"})
            bind_[PAGE_GENERATE].readOne(g, c);
        primary ? PrimaryRangeChanged(edit_.values) : SecondaryRangeChanged(edit_.values);
        for (const char* c : {"PRIMARY_FROM", "PRIMARY_TO", "SECONDARY_FROM", "SECONDARY_TO"})
            bind_[PAGE_GENERATE].showOne(g, c);
    }

    // DEFAULTS: the defaults on the controls; the user name typed and the
    // templates stay, nothing is taken over.
    void defaults()
    {
        // Brings the typed user name into edit_ first; without this, show() would put the older
        // name back over it.
        readBack();
        RestoreMiscDefaults(edit_);
        show();
    }

    void templates()
    {
        // An empty result means there is nothing to take over. Edited templates go only into the
        // working copy and are kept with the other settings on confirmation.
        if (auto edited = RunTemplateEditor(edit_.templates)) edit_.templates = *edited;
    }

    // Collects all pages into the working copy. The bound fields and the colour texts must be in
    // the local members before fromLocal() converts them. validate() relies on the colour results
    // this leaves behind.
    void readBack() override
    {
        for (size_t i = 0; i < bind_.size(); ++i) bind_[i].read(page_[i]);
        for (int i = 0; i < 6; ++i)
            colors_[static_cast<size_t>(i)] = ui::text(page(PAGE_VIEW), "COLOR_" + std::to_string(i + 1));
        fromLocal();
    }

    // Checks the colours first and names the control of the first bad one: if the third text
    // cannot be parsed, the failure points to COLOR_3. The general rules come after and name no
    // control.
    std::optional<EditorFailure> validate() override
    {
        for (int i = 0; i < 6; ++i)
            if (!colorOk_[static_cast<size_t>(i)])
                return EditorFailure{ERROR_TITLE, MSC_DATA_VALIDATION_FAILED, "COLOR_" + std::to_string(i + 1)};
        if (MiscCheck c = ValidateMiscSettings(edit_.values)) return EditorFailure{*c.title, *c.message, ""};
        return std::nullopt;
    }

    // Menus and colours are refreshed after ConfirmMiscSettings(), because dimMenus() reads the
    // settings in force rather than the working copy. A failed save is reported, but the result is
    // still true.
    bool apply() override
    {
        const int saved = ConfirmMiscSettings(edit_);
        dimMenus();
        ApplyColors();
        if (saved != 0) editorPopups().message(ERROR_TITLE, MSC_SAVE_FAILED);
        return true;
    }

    void translate()
    {
        const int g = page(PAGE_GENERAL);
        TranslateReport rep;
        {
            ui::setWaitCursor(true);
            // The wait cursor covers only the work itself and is off again before translated()
            // opens a message.
            rep = ProcessTranslate(ui::text(g, "TRANSLATE_FROM"), ui::text(g, "TRANSLATE_TO"));
            ui::setWaitCursor(false);
        }
        translated(rep, true);
    }

    void translateDictionary()
    {
        std::string path;
        // Anything but 1 from the file dialog ends the command without a change or a message.
        if (QmzFileSelectPopupEx("", "*.*", MAIN_LOAD_FILE_TITLE, false, false, path) != 1) return;
        TranslateReport rep;
        {
            ui::setWaitCursor(true);
            rep = TranslateFromDictionary(path);
            ui::setWaitCursor(false);
        }
        translated(rep, false);
    }

private:
    // Reports a translation run. With single set, a failure is always explained unless the term
    // was too short; a dictionary run shows the general failure message only when the report names
    // a path.
    void translated(const TranslateReport& rep, bool single)
    {
        // Done before the result is looked at: a run that failed part of the way may already have
        // changed some packs, and the texts in use should follow them.
        if (rep.filesChanged > 0) LoadResourceBundle(Config().language);
        if (rep.result == 0) {
            editorPopups().message(MESSAGE_TITLE, OPERATION_SUCCESS);
            return;
        }
        if (rep.termTooShort) return;
        // The pack's path and the reason (paths and the system's words) shown as text.
        if (rep.writeFailed)
            editorPopups().message(ERROR_TITLE, fmtMsg(MAIN_FILE_ACCESS, "\n", vt::text::pathToText(rep.path)));
        else if (single || !rep.path.empty())
            editorPopups().message(ERROR_TITLE, MAIN_FAILED + "\n" + vt::text::pathToText(rep.error));
    }

    // Matches the Moodle and PowerCampus commands to the display flags.
    void dimMenus()
    {
        if (mainMenuBar <= 0) return;
        const uint32_t flags = settings().displayFlags;
        auto set = [&](const char* item, bool on) {
            if (!ui::menuItemExists(mainMenuBar, item)) return;
            // Switching a feature on must not enable a command that nothing handles: with MOODLE
            // set and the callback still pending, !true || true keeps the item dimmed.
            bool pending = false;
            for (const auto& c : workspace_menus::kMainMenu)
                if (std::string(c.item) == item) pending = IsPendingMenuCallback(c.callback);
            ui::setMenuItemDimmed(mainMenuBar, item, !on || pending);
        };
        for (const char* item : {"EXPORT_MDL", "EXPORT_MDL_CHG"}) set(item, flags & MOODLE);
        for (const char* item : {"EXPORT_POWERCAMPUS", "SYNC_PC", "STUDENTS_TO_PC", "TEACHERS_TO_PC"})
            set(item, flags & POWERCAMPUS);
    }

    // Values that have no field of the binder's kinds.
    void toLocal()
    {
        const Settings& v = edit_.values;
        // The setting is a single bit while the ring works with a choice value, hence 0 or 1 here.
        tutorShowMode_ = (v.settingsFlags & TUTOR_SHOW_MODE) ? 1 : 0;
        doubleDuration_ = v.doubleDuration;
        roomPriority_ = v.roomPriority;
        separator_ = std::string(1, v.csvSeparator);
        for (size_t i = 0; i < 6; ++i) colors_[i] = colorText(v.blockColors[i]);
    }
    void fromLocal()
    {
        Settings& v = edit_.values;
        SetFlag(&v.settingsFlags, TUTOR_SHOW_MODE, tutorShowMode_ == 1);
        // The field has 16 bits, so the typed number is limited before the cast: 70000 becomes
        // 65535 instead of wrapping to 4464, and 0 becomes 1. The room priority below may be 0.
        v.doubleDuration = static_cast<uint16_t>(std::clamp(doubleDuration_, 1, 65535));
        v.roomPriority = static_cast<uint16_t>(std::clamp(roomPriority_, 0, 65535));
        // An emptied separator field keeps the previous character.
        if (!separator_.empty()) v.csvSeparator = separator_[0];
        // A text that does not parse leaves the old colour in place and only marks the entry, so
        // validate() has to run before the values are used.
        for (size_t i = 0; i < 6; ++i) colorOk_[i] = parseColor(colors_[i], v.blockColors[i]);
    }

    // Ties each control to its field, page by page. The binders keep pointers into edit_ and into
    // members of this object, so the session must stay where it is and edit_ must be changed in
    // place for as long as the screen runs.
    void bind()
    {
        Settings& v = edit_.values;
        // Three flag words are shared by controls on several pages, so each check box is bound
        // with its own bit and the word must match the bit's group.
        unsigned* sf = &v.settingsFlags;
        unsigned* df = &v.displayFlags;
        unsigned* mf = &v.moreFlags;
        FieldBinder& view = bind_[PAGE_VIEW];
        view.choice("FIRST_HOUR", &v.firstHour)
            .choice("LAST_HOUR", &v.lastHour)
            .flag("SHOW_SATURDAYS", sf, SHOW_SATURDAYS)
            .flag("SHOW_SUNDAYS", sf, SHOW_SUNDAYS)
            .flag("FIRST_IS_SUNDAY", sf, FIRST_IS_SUNDAY)
            .flag("SORT_GROUPS", sf, SORT_GROUPS)
            .flag("FIRST_IS_FIRST_NAME", df, FIRST_IS_FIRST_NAME)
            .flag("SHOW_SUBGROUPS", df, SHOW_SUBGROUPS)
            .choice("OVERVIEW_MODE", &v.viewMode)
            .choice("TUTOR_SHOW_MODE", &tutorShowMode_)
            .text("LONG_FORMAT", &v.longDateFormat, MAX_LONG_DATE_FORMAT)
            .text("SHORT_FORMAT", &v.shortDateFormat, MAX_SHORT_DATE_FORMAT)
            .number("DOUBLE_DUR", &doubleDuration_);
        FieldBinder& report = bind_[PAGE_REPORT];
        // Only the first entry spells out std::pair; the element type of the list is deduced from
        // it, and the bare braces after it are converted to that type.
        for (auto [name, bit] : {std::pair{"PRINT_DATES", PRINT_DATES}, {"PRINT_PROGRAM_NAME", PRINT_PROGRAM_NAME},
                                 {"PRINT_BRANCH_NAME", PRINT_BRANCH_NAME}, {"PRINT_YEAR", PRINT_YEAR},
                                 {"PRINT_TUTOR", PRINT_TUTOR}, {"PRINT_DYNAMIC_LINES", PRINT_DYNAMIC_LINES},
                                 {"PRINT_WHOLE_ROOM", PRINT_WHOLE_ROOM}, {"PRINT_WHOLE_COURSE", PRINT_WHOLE_COURSE},
                                 {"PRINT_LEGEND", PRINT_LEGEND}, {"MOODLE", MOODLE}, {"POWERCAMPUS", POWERCAMPUS}})
            report.flag(name, df, bit);
        for (auto [name, bit] : {std::pair{"CSV_PROFS_SHOW_ROOM", CSV_PROFS_SHOW_ROOM},
                                 {"CSV_PROFS_ONE_ONE", CSV_PROFS_ONE_ONE}, {"CSV_GROUPS_SHOW_ROOM", CSV_GROUPS_SHOW_ROOM},
                                 {"CSV_ROOMS_SHOW_COURSE", CSV_ROOMS_SHOW_COURSE},
                                 {"CSV_ROOMS_SHOW_ALL", CSV_ROOMS_SHOW_ALL}})
            report.flag(name, sf, bit);
        report.text("PRINT_HEADER", &v.printHeader, MAX_PRINT_TEXT)
            .text("PRINT_LEGEND_1", &v.printLegend[0], MAX_PRINT_TEXT)
            .text("PRINT_LEGEND_2", &v.printLegend[1], MAX_PRINT_TEXT)
            .text("PRINT_LEGEND_3", &v.printLegend[2], MAX_PRINT_TEXT)
            .number("GRGRID_TIMELIM", &v.grGridTimeLim)
            .number("NEXT_PAGE", &v.nextPage)
            .number("SEND_ICS", &v.sendIcs)
            .choice("SEND_FORMAT", &v.sendFormat)
            .text("CSV_SEPARATOR", &separator_, 1);
        // Also binds the controls listed in kHidden, so that their settings make the round trip
        // unchanged.
        FieldBinder& gen = bind_[PAGE_GENERATE];
        gen.choice("PRIMARY_FROM", &v.primaryFrom)
            .choice("PRIMARY_TO", &v.primaryTo)
            .choice("SECONDARY_FROM", &v.secondaryFrom)
            .choice("SECONDARY_TO", &v.secondaryTo)
            .choice("SECOND_SHIFT_FROM", &v.secondShiftFrom)
            .choice("SECOND_SHIFT_TO", &v.secondShiftTo)
            .number("MAX_HRS_TUTORS_WEEK", &v.maxTutHrsWeek)
            .number("MAX_HRS_GROUPS_WEEK", &v.maxGrpHrsWeek)
            .number("MAX_HRS_TUTORS", &v.maxTutHrs)
            .number("MAX_HRS_GROUPS", &v.maxGrpHrs)
            .number("MAX_TRVLS_TUTORS", &v.maxTutTrvls)
            .number("MAX_TRVLS_GROUPS", &v.maxGrpTrvls)
            .choice("LOC_SEL_MODE", &v.locSelMode)
            .number("WARN_GRPS_1", &v.warnGrps1)
            .number("WARN_GRPS_2", &v.warnGrps2)
            .number("WARN_PROF_HRS", &v.warnProfHrs)
            .number("MANDATORY_BREAK", &v.mandatoryBreak)
            .number("MANDATORY_BREAK_PROF", &v.mandatoryBreakProf)
            .number("ITERATIONS", &v.generatorIterations)
            .number("ITERATIONS_PROF", &v.iterationsProf)
            .number("ITERATIONS_GRP", &v.iterationsGrp)
            .flag("MANDATORY_CHECK_PROF", mf, MANDATORY_CHECK_PROF)
            .flag("CHECK_S_GROUPS", mf, CHECK_S_GROUPS)
            .flag("CHECK_S_TURNS", mf, CHECK_S_TURNS)
            .flag("ANCHORS_SAME_DAY", df, ANCHORS_SAME_DAY);
        for (auto [name, bit] : {std::pair{"MANDATORY_BREAK_CHECK", MANDATORY_BREAK_CHECK},
                                 {"GENERATE_SATURDAYS", GENERATE_SATURDAYS}, {"GENERATE_SUNDAYS", GENERATE_SUNDAYS},
                                 {"GENERATE_ALLOW_EMPTY", GENERATE_ALLOW_EMPTY},
                                 {"GENERATE_PAUSE_ONE", GENERATE_PAUSE_ONE},
                                 {"GENERATE_ALLOW_FORH", GENERATE_ALLOW_FORH}, {"MUST_FIRSTH", MUST_FIRSTH},
                                 {"TWO_HOURS", TWO_HOURS}, {"FIVE_HOURS", FIVE_HOURS},
                                 {"COURSE_GROUPING", COURSE_GROUPING}})
            gen.flag(name, sf, bit);
        FieldBinder& general = bind_[PAGE_GENERAL];
        general.number("ROOM_PRIORITY", &roomPriority_)
            .number("DEFAULT_NUM_SEATS", &v.defaultSeats)
            .text("USER", &v.userName, MAX_USER_NAME);
        for (auto [name, bit] : {std::pair{"MOBILE_HIDE_GROUPS", MOBILE_HIDE_GROUPS},
                                 {"MOBILE_HIDE_PROFS", MOBILE_HIDE_PROFS}, {"SYNC", SYNC}, {"USE_POINTS", USE_POINTS},
                                 {"USE_APPROVAL", USE_APPROVAL}, {"SHOW_REPLACED", SHOW_REPLACED},
                                 {"HIDE_DISABLED", HIDE_DISABLED}, {"ALLOW_SAME_GROUPS", ALLOW_SAME_GROUPS},
                                 {"LOAD_LAST", LOAD_LAST}})
            general.flag(name, df, bit);
        for (auto [name, bit] : {std::pair{"ALLOW_MOBILE_EXPORT", ALLOW_MOBILE_EXPORT},
                                 {"ALTERNATIVE_IMPORT", ALTERNATIVE_IMPORT}, {"USE_QUICK_INSERT", USE_QUICK_INSERT},
                                 {"USE_TIMELINE", USE_TIMELINE}})
            general.flag(name, sf, bit);
    }

    MiscSettingsEdit edit_;
    // Handles of the tab pages, parallel to bind_: the same index means the same page in both.
    std::array<int, 4> page_{};
    std::array<FieldBinder, 4> bind_;
    int tutorShowMode_ = 0, doubleDuration_ = 60, roomPriority_ = 0;
    std::string separator_;
    std::array<std::string, 6> colors_;
    // Starts as all true, since the colours come from valid settings; fromLocal() sets each entry
    // anew.
    std::array<bool, 6> colorOk_{true, true, true, true, true, true};
};

// Hands the file to the desktop's preferred application. The ten seconds limit how long the screen
// waits for xdg-open; a failed or overlong start gives -1.
int defaultTextEditor(const std::string& path)
{
    vt::sys::RunOptions o;
    o.timeout = std::chrono::milliseconds(10000);
    vt::sys::RunResult r = vt::sys::runProgram({"xdg-open", path}, o);
    return r.ok() ? 0 : -1;
}

}  // namespace

// Returns a reference so that the opener can be replaced by assignment, for instance to run
// without a desktop. The default is set on the first call.
std::function<int(const std::string& path)>& textEditorHook()
{
    static std::function<int(const std::string&)> hook = defaultTextEditor;
    return hook;
}

// Runs the screen modally and returns the runner's result, or -1 if the panel cannot be loaded.
int MiscMenuCommand()
{
    const int p = QMZLoadPanel(0, kPanelFile, 1, Config().language);
    if (p < 0) return -1;
    int r;
    {
        // The inner block ends the session before the panel is discarded, so the session never
        // outlives the controls it is attached to.
        MiscSession s(p);
        ui::centerPanel(p);
        r = ModalRunner::run(s);
    }
    ui::discardPanel(p);
    return r;
}

void RegisterMiscScreenCallbacks()
{
    using S = MiscSession;
    // The page controls report with their page's handle; the session is the
    // one of the panel holding the tab control.
    auto onPage = [](std::function<void(S&, int page, int control)> handler) -> ui::CtrlCallback {
        // The handler is copied into the callback, which stays registered long after this function
        // has returned.
        return [handler](int page, int control, int event, void*, int, int) {
            if (event != ui::EV_COMMIT) return 0;
            int panel = ui::panelParent(page);
            // A control on a tab page reports the page, so the parent panel is tried first. If no
            // session is found there, the handle itself is tried, and without a session the event
            // is ignored.
            S* s = screenSession<S>(panel > 0 ? panel : page);
            if (!s) s = screenSession<S>(page);
            if (s) handler(*s, page, control);
            return 0;
        };
    };
    // This name must equal the callback of the MISC row in the main menu table, or the item would
    // have nothing to call.
    ui::registerMenuCallback("MiscMenuCallback", [](int, int, void*, int) { MiscMenuCommand(); });
    registerScreenCallbacks({
        {"RestoreMiscDefaultsCallback", onCommit<S>([](S& s, int) { s.defaults(); })},
        {"ConfirmMiscCallback", confirmButton()},
        {"CancelMiscCallback", cancelButton()},
        {"ShowSaturdaysCallback", onPage([](S& s, int, int) { s.saturdays(); })},
        {"PrintLegendCallback", onPage([](S& s, int, int) { s.legend(); })},
        {"MiscPrimaryHrsCallback", onPage([](S& s, int, int) { s.range(true); })},
        {"MiscSecondaryHrsCallback", onPage([](S& s, int, int) { s.range(false); })},
        {"MiscSecondShiftHrsCallback", ignoreEvents()},
        {"EditTemplatesCallback", onPage([](S& s, int, int) { s.templates(); })},
        {"TranslateSubjectAreaCallback", onPage([](S& s, int, int) { s.translate(); })},
        {"TranslateFromDictionaryCallback", onPage([](S& s, int, int) { s.translateDictionary(); })},
        {"FileShortcutsCallback", onPage([](S&, int page, int control) {
             // All shortcut buttons share this callback, so the control's name selects the file:
             // QMZSCHEME opens qmz.scheme in the data folder. A name not in kFiles does nothing.
             const std::string name = ui::ctrlName(page, control);
             for (const auto& [button, file] : kFiles)
                 if (name == button) textEditorHook()(vt::sys::dataPath(file));
         })},
    });
    // The template editor is opened from this screen, so its callbacks are registered along with
    // it.
    RegisterTemplateEditorCallbacks();
}
