// Context help: F1 opens the screen's topic, Esc leaves the screen.
#include <utility>
#include <vector>

#include "model/log.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/ini.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr int kDefaultTopic = 1000;

// Panel callback -> chapter key.
const std::vector<std::pair<const char*, const char*>>& helpCallbacks()
{
    // Read in both directions: registration walks the whole list and HelpKeyOfCallback searches
    // it, so a new screen needs just one entry here.
    static const std::vector<std::pair<const char*, const char*>> list = {
        {"CourseScreenCallback", "CourseScreen"},
        {"DetDurScreenCallback", "DetDurScreen"},
        {"DodajIzvajalecCallback", "DodajIzvajalec"},
        {"DodajSkupinaCallback", "DodajSkupina"},
        {"DodajSmerCallback", "DodajSmer"},
        {"DodajStudentCallback", "DodajStudent"},
        {"EditStudCallback", "EditStud"},
        {"ExecTypeCallback", "ExecType"},
        {"GenSkupCallback", "GenSkup"},
        {"IzberiIzvajalecCallback", "IzberiIzvajalec"},
        {"IzberiProgramCallback", "IzberiProgram"},
        {"IzberiProstorCallback", "IzberiProstor"},
        {"MiscScreenCallback", "MiscScreen"},
        {"NotAllocatedScreenCallback", "NotAllocatedScreen"},
        {"ObvSkupCallback", "ObvSkup"},
        {"ObveznostiCallback", "Obveznosti"},
        {"OptSettingsCallback", "OptSettings"},
        {"ProgramsCallback", "Programs"},
        {"RoomPropsCallback", "RoomProps"},
        {"SettingsPanelCallback", "SettingsPanel"},
        {"SmeriCallback", "Smeri"},
        {"HSkupineCallback", "HSkupine"},
        {"HTimeLabelsCallback", "HTimeLabels"},
        {"ToSchCallback", "ToSch"},
        {"UrnikCallback", "Urnik"},
        {"WeekScreenCallback", "WeekScreen"},
        {"ZasedenostCallback", "Zasedenost"},
        {"CourseOblCallback", "CourseObl"},
        {"SelLngCallback", "SelLng"},
        {"StudCourseCallback", "StudCourse"},
        {"NewFileHelpCallback", "NewFile"},
        {"SimpleCourseSelHelpCallback", "SimpleCourseSel"},
        {"RoomSelectorHelpCallback", "RoomSelector"},
        {"XmlImportHelpCallback", "XmlImport"},
        {"UndoMergeHelpCallback", "UndoMerge"},
        {"LocationScreenCallback", "Locations"},
        {"ReservationHelpCallback", "Reservations"},
        {"SendHelpCallback", "SendAll"},
        {"DatePickerHelpCallback", "DatePicker"},
    };
    return list;
}

std::string helpFileName(int language)
{
    return "Help/VeskTimetableHelp_lng" + std::to_string(language) + ".html";
}

}  // namespace

std::string HelpMapPath() { return vt::sys::findShippedFile("Help/HelpMap.ini"); }

// Loads the map anew on each call, so an edited map counts at the next F1. A missing or unreadable
// map is no error for the caller, who gets the default topic.
int getChapter(const std::string& key)
{
    std::string path = HelpMapPath();
    if (path.empty()) return kDefaultTopic;
    vt::ini::IniFile ini;
    if (ini.load(path) != vt::ini::LoadResult::Ok) return kDefaultTopic;
    // hasKey is asked first so that a key without an entry falls to the map's own "default" entry,
    // and to the constant only when that is absent too.
    if (ini.hasKey("HelpMap", key)) return ini.getInt("HelpMap", key, kDefaultTopic);
    if (ini.hasKey("HelpMap", "default")) return ini.getInt("HelpMap", "default", kDefaultTopic);
    return kDefaultTopic;
}

// Tries the language's own file, then a related language's, then language 2. Language 10, for
// example, looks for lng10, lng4 and lng2 in that order. On -1 the path is left empty.
int GetHelpFilename(std::string& path, int language)
{
    path = vt::sys::findShippedFile(helpFileName(language));
    if (!path.empty()) return 0;
    // Language 2 is itself the last resort, so there is nothing further to try.
    if (language == 2) return -1;
    if (language == 3 || language == 4 || language == 10) {
        path = vt::sys::findShippedFile(helpFileName(4));
        if (!path.empty()) return 0;
    }
    path = vt::sys::findShippedFile(helpFileName(2));
    return path.empty() ? -1 : 0;
}

// Success needs both a file and a viewer that opens it; either failure falls through to the same
// message and -1.
int showHelp(int topic)
{
    std::string path;
    const int language = Config().language;
    int r = GetHelpFilename(path, language);
    if (r == 0 && ui::openFile(path, "topic" + std::to_string(topic)) == 0) return 0;
    // No viewer (or no help file): say so, with the file the help is in.
    const std::string shown = r == 0 ? path : helpFileName(language);
    qmzLog(LOG_WARNING, "The help could not be opened: %s", shown.c_str());
    const std::string file = vt::text::pathToText(shown);
    xlcMessagePopup(ERROR_TITLE, MAIN_HELP_NOT_OPENED.empty() ? "The help could not be shown. The help file: " + file
                                                              : fmtMsg(MAIN_HELP_NOT_OPENED, file));
    return -1;
}

// The comparison is by text, not by pointer. A callback outside the list gives an empty key.
std::string HelpKeyOfCallback(const std::string& callbackName)
{
    for (const auto& [cb, key] : helpCallbacks())
        if (callbackName == cb) return key;
    return "";
}

// Returns 1 when the key was used up and 0 to let it go on to others. Esc acts on the panel that
// got the event, while F1 needs only the chapter key.
int HelpKeyHandler(const std::string& key, int panel, int event, int data1)
{
    // A lead byte is the first part of a longer character and must not be taken for a key of its
    // own.
    if (event != ui::EV_KEY || ui::isLeadByte(data1)) return 0;
    const int base = ui::keyWithoutModifiers(data1);
    // The base code is compared without modifiers, but keyIsCharacter gets the full code, so that
    // a typed character sharing the number does not close the screen.
    if (base == ui::KEY_ESC && !ui::keyIsCharacter(data1)) {
        // A modal screen with its own loop: Esc is its cancel.
        if (ui::panelLoopRunning(panel)) ui::quitPanelLoop(panel, ui::LOOP_CANCELLED);
        else ui::hidePanel(panel);
        return 1;
    }
    if (base == ui::KEY_F1 && !ui::keyIsCharacter(data1)) {
        showHelp(getChapter(key));
        return 1;
    }
    return 0;
}

// Fills in only the names nobody has registered yet. Screens with a handler of their own must
// therefore register before this runs, or the plain help handler takes their name first. A second
// call changes nothing.
void RegisterHelpCallbacks()
{
    for (const auto& [cb, key] : helpCallbacks()) {
        if (ui::isCallbackRegistered(cb)) continue;
        // The callback outlives this loop, so it carries its own copy of the key.
        std::string k = key;
        ui::registerCallback(cb, [k](int panel, int, int event, void*, int data1, int) {
            return HelpKeyHandler(k, panel, event, data1);
        });
    }
}
