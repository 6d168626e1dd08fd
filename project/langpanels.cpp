/*
 * Loads panels and menu bars through installable hooks and puts the texts of a language file on
 * them. Panels and menus share the same helpers, and the `menu` flag picks the hook and the error
 * wording. A load reads the language file first, then builds the panel, then localises it; the
 * unlocalised language skips the file and the texts. The hooks are one shared set, so they have to
 * be installed before the first load.
 */
#include "project/langpanels.h"

#include "model/log.h"
#include "model/messages.h"
#include "model/services.h"
#include "platform/ini.h"
#include "platform/sys.h"

namespace {

PanelLoaderHooks& hooks()
{
    // A local static is built on first use, so the hooks can be installed at any point of
    // start-up.
    static PanelLoaderHooks h;
    return h;
}

std::string upper(std::string s)
{
    // Changes ASCII letters only; CP1250 letters such as those with carons keep their case, so two
    // names match only when these bytes are equal.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains `from` is not
        // replaced again. `from` must not be empty, since an empty text is found at every
        // position.
        pos += to.size();
    }
}

int callLoad(bool menu, int parent, const std::string& panelFile, int id, std::string& error)
{
    const auto& fn = menu ? hooks().loadMenu : hooks().loadPanel;
    if (!fn) {
        error = "No panel loader is installed";
        return -1;
    }
    int handle = fn(parent, panelFile, id, error);
    // A handle of 0 counts as a failure too, and a hook that gives no reason gets a general one,
    // so the log has something to show.
    if (handle <= 0 && error.empty()) error = "The panel could not be loaded";
    return handle;
}

int callLocalize(bool menu, int handle, const PanelLanguage& texts, std::string& error)
{
    const auto& fn = menu ? hooks().localizeMenu : hooks().localizePanel;
    // A missing hook counts as success: the panel then keeps the texts of its definition.
    if (!fn) return 0;
    int r = fn(handle, texts, error);
    if (r < 0 && error.empty()) error = "The language file could not be applied";
    // Evens out the hook's result: any negative number becomes -1 and any other 0, so callers can
    // simply compare with 0.
    return r < 0 ? -1 : 0;
}

void discard(bool menu, int handle)
{
    const auto& fn = menu ? hooks().discardMenu : hooks().discardPanel;
    if (fn) fn(handle);
}

// Finds and reads the language file. 0; -2 when it does not exist; -1 when unreadable.
int readLanguageFile(const std::string& name, PanelLanguage& texts, std::string& error)
{
    std::string path = vt::sys::findDataOrShippedFile(name);
    if (path.empty()) {
        error = "Language file does not exist";
        return -2;
    }
    return ReadPanelLanguage(path, texts, error);
}

// The common steps of QMZLoadPanel and QMZLoadMenu; the texts differ.
int loadLocalized(bool menu, int parent, const std::string& panelFile, int id, int language)
{
    const std::string lwl = PanelLanguageFileName(panelFile, language);
    std::string error;
    PanelLanguage texts;
    int status = 0;
    int handle = -1;
    // Reading the file before building the panel means a missing or unreadable language file
    // leaves no panel to free.
    if (language != LANGUAGE_UNLOCALISED) status = readLanguageFile(lwl, texts, error);
    if (status == 0) {
        handle = callLoad(menu, parent, panelFile, id, error);
        if (handle <= 0) {
            status = -1;
        } else if (language != LANGUAGE_UNLOCALISED && callLocalize(menu, handle, texts, error) != 0) {
            // The panel exists by now but its handle is not returned to the caller, so it has to
            // be freed here.
            discard(menu, handle);
            status = -1;
        }
    }
    // Status -2 gets a popup that names the language file. The other failures, whether in reading,
    // loading or localising, share status -1 and a popup that names the panel file.
    if (status != 0) {
        std::string message;
        if (!menu) {
            message = status == -2 ? "Error loading panel.  Cannot find the language file '" + lwl + "'."
                                   : "   --------  Error loading " + panelFile + "\n";
            qmzLog(LOG_CRITICAL, "Error loading panel '%s' [%s]", lwl.c_str(), error.c_str());
        } else {
            message = status == -2 ? "[ERROR] Error loading panel. Cannot find the language file '" + lwl + "'."
                                   : " --------  Error loading menu from " + panelFile + "\n";
            qmzLog(LOG_CRITICAL, "%s", message.c_str());
        }
        if (hooks().showError) hooks().showError(ERROR_TITLE, message);
        return -1;
    }
    // Styling runs last, on a panel that is loaded and has its texts; menu bars have no such step.
    if (!menu && hooks().stylePanel) hooks().stylePanel(handle);
    return handle;
}

// Works on a handle the caller already owns, so unlike loadLocalized it does not discard the panel
// on failure.
int localizeLoaded(bool menu, int handle, const std::string& panelFile, int language)
{
    if (language == LANGUAGE_UNLOCALISED) return 0;
    const std::string lwl = PanelLanguageFileName(panelFile, language);
    std::string error;
    PanelLanguage texts;
    int status = readLanguageFile(lwl, texts, error);
    if (status == -2) error = "Cannot find the language file '" + lwl + "'";
    if (status == 0 && callLocalize(menu, handle, texts, error) == 0) return 0;
    qmzLog(LOG_CRITICAL, menu ? "Error loading menu '%s' [%s]" : "Error localizing panel '%s' [%s]", lwl.c_str(),
           error.c_str());
    if (hooks().showError) hooks().showError(ERROR_TITLE, error);
    return -1;
}

}  // namespace

std::string PanelLanguageFileName(const std::string& panelFile, int language)
{
    std::string base = panelFile;
    // The folder goes first, so that a dot in a folder name is not taken for the start of the
    // ending. For language 2, "forms/main.ui" becomes "main" and then "lng/main_lng2.lwl".
    if (auto slash = base.find_last_of("/\\"); slash != std::string::npos) base = base.substr(slash + 1);
    // A dot in first place is part of the name: ".ui" stays whole instead of becoming empty.
    if (auto dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
    return "lng/" + base + "_lng" + std::to_string(language) + ".lwl";
}

const std::map<std::string, std::string>* PanelLanguage::section(const std::string& name) const
{
    auto it = sections.find(upper(name));
    return it == sections.end() ? nullptr : &it->second;
}

int ReadPanelLanguage(const std::string& path, PanelLanguage& out, std::string& error)
{
    out = PanelLanguage{};
    out.path = path;
    std::string text;
    if (ReadLanguageFileText(path, text) != 0) {
        error = "Cannot read the language file '" + path + "'";
        return -1;
    }
    vt::ini::IniFile ini;
    ini.parse(text, path);
    // Unreadable lines only give a warning; the entries that could be parsed are still used.
    if (!ini.brokenLines().empty())
        qmzLog(LOG_WARNING, "Language file '%s' has %d unreadable lines", path.c_str(),
               static_cast<int>(ini.brokenLines().size()));
    for (const std::string& section : ini.sections()) {
        // Sections whose names differ only in case end up in the same map.
        auto& labels = out.sections[upper(section)];
        for (const std::string& key : ini.keys(section)) {
            std::string name = upper(key);
            // The first entry wins when names are equal in upper case: after "Ok=Yes", a later
            // "OK=No" is ignored.
            if (labels.count(name)) continue;
            std::string value = ini.find(section, key).value_or("");
            replaceAll(value, "<nl>", "\n");
            labels.emplace(std::move(name), std::move(value));
        }
    }
    return 0;
}

// Replaces the whole set: a hook left empty in `h` also removes the one installed earlier.
void setPanelLoaderHooks(PanelLoaderHooks h) { hooks() = std::move(h); }

int QMZLoadPanel(int parent, const std::string& panelFile, int panelId, int language)
{
    return loadLocalized(false, parent, panelFile, panelId, language);
}

int QMZLoadMenu(int parent, const std::string& panelFile, int menuBarId, int language)
{
    return loadLocalized(true, parent, panelFile, menuBarId, language);
}

int QMZLocalizePanel(int panel, const std::string& panelFile, int language)
{
    return localizeLoaded(false, panel, panelFile, language);
}

int QMZLocalizeMenu(int menuBar, const std::string& panelFile, int language)
{
    return localizeLoaded(true, menuBar, panelFile, language);
}
