#pragma once
// Loading and localising panels and menu bars. The window layer installs
// the hooks that really load a panel from its definition and set texts on
// its controls; this side finds and reads the panel language files, runs the
// steps in order and reports failures (CRITICAL log, popup under ERROR_TITLE).
//
// A panel language file "lng/<panel file>_lng<n>.lwl" is ini-style, CP1250:
//   [PANEL]              one section per panel or menu bar, by its name
//   PANEL=Title          the entry named like its section: the panel's title
//   CONTROL=Label        a control's (or menu item's) label
//   CONTROL.attr=Text    another text of it (tooltip, text, itemN, colN, tabN)
// "<nl>" is a line break; lines starting with ';' or '#' are comments. Names
// are kept in upper case; the window layer matches them without regard to case.
#include <functional>
#include <map>
#include <string>

// "lng/" + the panel file's name without its ending + "_lng<n>.lwl".
std::string PanelLanguageFileName(const std::string& panelFile, int language);

struct PanelLanguage {
    std::string path;
    // section name (upper case) -> control or item name (upper case) -> label
    std::map<std::string, std::map<std::string, std::string>> sections;
    // The labels of one panel or menu bar (any case), null when the file has none.
    const std::map<std::string, std::string>* section(const std::string& name) const;
};

// Reads a panel language file; 0, or -1 with `error` when it cannot be read.
int ReadPanelLanguage(const std::string& path, PanelLanguage& out, std::string& error);

struct PanelLoaderHooks {
    // Load a panel or menu bar of a panel file as built: its handle (> 0), or
    // a negative number with `error` set.
    std::function<int(int parent, const std::string& panelFile, int panelId, std::string& error)> loadPanel;
    std::function<int(int parent, const std::string& panelFile, int menuBarId, std::string& error)> loadMenu;
    // Put the texts on a loaded panel or menu bar: 0, or negative with `error`.
    std::function<int(int panel, const PanelLanguage& texts, std::string& error)> localizePanel;
    std::function<int(int menuBar, const PanelLanguage& texts, std::string& error)> localizeMenu;
    // Background colour, window style and colour scheme of a loaded panel.
    std::function<void(int panel)> stylePanel;
    // Free a panel or menu bar that was loaded but could not be localised.
    std::function<void(int panel)> discardPanel;
    std::function<void(int menuBar)> discardMenu;
    // Says why a panel or menu bar could not be loaded or localised (the
    // reason is logged either way).
    std::function<void(const std::string& title, const std::string& message)> showError;
};
// Installs the hooks (missing ones keep their defaults: loading fails,
// localising and styling do nothing).
void setPanelLoaderHooks(PanelLoaderHooks hooks);

// A panel of a panel file, localised; its handle or -1.
int QMZLoadPanel(int parent, const std::string& panelFile, int panelId, int language);
// A menu bar of a panel file, localised; its handle or -1.
int QMZLoadMenu(int parent, const std::string& panelFile, int menuBarId, int language);
// Apply a language to a panel or menu bar already loaded: 0 or -1; 0 at once
// for language 42.
int QMZLocalizePanel(int panel, const std::string& panelFile, int language);
int QMZLocalizeMenu(int menuBar, const std::string& panelFile, int language);
