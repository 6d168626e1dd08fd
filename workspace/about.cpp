// The About box and the language chooser.
#include <sys/utsname.h>

#include "model/log.h"
#include "model/messages.h"
#include "model/services.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpacks.h"
#include "project/langpanels.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

// Shows the About box, runs the language chooser and switches the program's language. The About
// box is a popup that stays open after the call, with its handle in aboutPanel to keep a second
// one from opening. The chooser blocks in a modal loop instead, and its callbacks hand the choice
// back through gLanguageChosen. RegisterAboutCallbacks supplies the handlers that close the box,
// open the links and end the chooser.
constexpr const char* kMakerUrl = "https://www.vesk.example/";
constexpr const char* kProductUrl = "https://www.vesk.example/timetable/";
constexpr const char* kVersionText = "6.84.0 (2656)";
constexpr unsigned kLinkColor = 0x0000FF;

// Carries the choice from the chooser's callbacks to runChooser; 0 means that nothing was chosen.
int gLanguageChosen = 0;

void fillLanguages(int panel)
{
    ui::clearItems(panel, "LANGUAGES");
    // Each item's value is the language number, not its position, so lookups go by value. Labels
    // are converted from UTF-8 to code page 1250 before they are inserted.
    for (const LanguageChoice& l : InstalledLanguages())
        ui::insertItem(panel, "LANGUAGES", -1, vt::text::utf8ToCp1250(l.label).text, l.language);
}

// Takes over the loaded panel and discards it before returning, so callers must not use the handle
// afterwards. If the preselected language is not installed, the first entry is selected.
int runChooser(int panel, int preselect)
{
    fillLanguages(panel);
    int index = ui::indexOfValue(panel, "LANGUAGES", preselect);
    ui::setIndex(panel, "LANGUAGES", index >= 0 ? index : 0);
    // Cleared before the loop, or a choice from an earlier run could be returned when this one
    // ends without any.
    gLanguageChosen = 0;
    ui::centerPanel(panel);
    ui::runModal(panel);
    int chosen = gLanguageChosen;
    ui::discardPanel(panel);
    return chosen;
}

}  // namespace

void AboutUrls(std::string& makerUrl, std::string& productUrl)
{
    makerUrl = kMakerUrl;
    productUrl = kProductUrl;
}

std::string OsReleaseText()
{
    utsname u{};
    std::string release = uname(&u) == 0 ? u.release : "unknown";
    return "OS: Linux " + release;
}

// A file that holds nothing but blanks and line ends counts as no key.
bool MobileKeyInstalled()
{
    std::optional<std::string> key = vt::sys::readFile(vt::sys::dataPath("apikey.txt"));
    return key && key->find_first_not_of(" \t\r\n") != std::string::npos;
}

// Returns 0 when the box is shown or was already open, and -1 when its panel cannot be loaded;
// aboutPanel then stays unchanged, so a later call can try again.
int AboutCallbackShow()
{
    if (aboutPanel > 0) return 0;
    int p = QMZLoadPanel(0, "about.ui", 1, Config().language);
    if (p < 0) return -1;
    aboutPanel = p;
    ui::setText(p, "TEXTMSG_1", "Vesk Timetable");
    ui::setText(p, "SERIAL", OsReleaseText());
    ui::setTextColor(p, "MAKER_LINK", kLinkColor);
    ui::setTextColor(p, "TIMETABLE_LINK", kLinkColor);
    // Whether the mobile-data key is there; the key itself is never shown.
    ui::setText(p, "KEY", MobileKeyInstalled() ? ABO_MOBILE_KEY + ": ********" : ABO_NOT_INSTALLED);
    ui::setText(p, "TEXTMSG_2", ABO_VERSION_TEXT + " " + kVersionText + ", " + ABO_MOBILE_KEY);
    ui::setText(p, "TEXTMSG_3", ABO_RIGHTS_RESERVED);
    std::string logo = vt::sys::findShippedFile("logo.png");
    if (!logo.empty()) ui::setPictureFile(p, "LOGO", logo);
    ui::centerPanel(p);
    ui::installPopup(p);
    return 0;
}

// Cancel and the close box are hidden, so the user is led to pick a language. Language 2 is
// preselected, and a panel that fails to load gives 0.
int FirstSelectLanguage()
{
    int p = ui::loadPanel(0, "sel_lng.ui");
    if (p < 0) return 0;
    ui::setVisible(p, "CANCEL", false);
    ui::setCloseBoxVisible(p, false);
    return runChooser(p, 2);
}

// Here the user may cancel; 0 stands for that as well as for a panel that failed to load.
int selectLanguage()
{
    int p = QMZLoadPanel(0, "sel_lng.ui", 1, Config().language);
    if (p < 0) return 0;
    ui::setVisible(p, "CANCEL", true);
    return runChooser(p, Config().language);
}

void removeLng(int panel, int list, int language)
{
    int index = ui::indexOfValue(panel, list, language);
    if (index >= 0) ui::deleteItems(panel, list, index, 1);
}

// A failure is logged and its code returned.
int InstallQtTranslations(int language)
{
    const std::string locale = LanguageLocaleName(language);
    const int r = ui::installQtTranslations(locale);
    if (r != 0)
        qmzLog(LOG_WARNING, "Qt's own texts stay in English: qt_%s.qm is not in %s", locale.c_str(),
               ui::qtTranslationsFolder().c_str());
    return r;
}

// The panels are translated before the workspace is refreshed, so the refill works with the new
// texts. The result is that of LocalizePanels alone; missing Qt translations do not make the
// change fail.
int ChangeLanguage(int language)
{
    ui::setWaitCursor(true);
    InstallQtTranslations(language);
    int r = LocalizePanels(language);
    RefreshWorkspace();
    ui::setWaitCursor(false);
    return r;
}

namespace {

void closeAbout(int panel)
{
    ui::removePopup(panel);
    ui::discardPanel(panel);
    // Without this reset AboutCallbackShow would take the box for open and return early from then
    // on.
    if (panel == aboutPanel) aboutPanel = 0;
}

}  // namespace

void RegisterAboutCallbacks()
{
    ui::registerCallback("AboutCloseCallback", [](int panel, int, int event, void*, int, int) {
        if (event == ui::EV_COMMIT) closeAbout(panel);
        return 0;
    });
    // The close box and Esc close the box as its button does.
    ui::registerCallback("AboutPanelCallback", [](int panel, int, int event, void*, int data1, int) {
        if (event == ui::EV_CLOSE || (event == ui::EV_KEY && data1 == ui::KEY_ESC)) {
            closeAbout(panel);
            // 1 is returned for the events that closed the box, 0 for all others.
            return 1;
        }
        return 0;
    });
    ui::registerCallback("AboutLinkCallback", [](int panel, int control, int event, void*, int, int) {
        if (event != ui::EV_LEFT_CLICK) return 0;
        // One handler serves several controls and tells them apart by name; the logo opens the
        // same page as the maker's link.
        std::string name = ui::ctrlName(panel, control);
        if (name == "MAKER_LINK" || name == "LOGO") ui::openUrl(kMakerUrl);
        else if (name == "TIMETABLE_LINK") ui::openUrl(kProductUrl);
        return 0;
    });
    ui::registerCallback("SelectLngCallback", [](int panel, int, int event, void*, int, int) {
        if (event != ui::EV_COMMIT) return 0;
        // The choice is stored before the loop is ended, since runChooser reads it as soon as
        // runModal returns.
        gLanguageChosen = ui::intValue(panel, "LANGUAGES", 0);
        ui::quitPanelLoop(panel, gLanguageChosen);
        return 0;
    });
    ui::registerCallback("CancelSelectLngCallback", [](int panel, int, int event, void*, int, int) {
        if (event != ui::EV_COMMIT) return 0;
        gLanguageChosen = 0;
        ui::quitPanelLoop(panel, 0);
        return 0;
    });
}
