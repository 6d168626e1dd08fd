#pragma once
// The program's shell: resident panels and menu bars, changed state and the
// window title, loading a project, leaving the program, and the hooks the
// grid, selectors and other screens plug into.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/intlist.h"

// ---- handles and process-wide state ----
extern int mainPanel;      // WORKSPACE (workspace.ui)
extern int mainMenuBar;    // its own menu bar
extern int mainPopupMenu;  // MAINPMENU: the grid's popup menu
extern int auxPopupMenu;   // AUXPMENU: the several-lessons popup menu
extern int aboutPanel;     // 0 while the About box is not shown
extern int debugFlag;      // "-debug"
extern int startupLoading; // 1 only while start-up loads the first project
extern int projectLoaded;  // 1 after a successful load or save
extern int mailingMode;
extern int noRecoveryFiles;
extern std::string currentFile;  // the name in the window title
extern int lockedBitmap;         // lesson-state pictures of the grid
extern int markedBitmap;
extern int lockedMarkedBitmap;
extern IntList selectedStudents; // students picked on the student screens
extern IntList chosenGroups;     // groups the grid shows in the group view

// Views of the main window's RING.
enum View { VIEW_ROOM = 0, VIEW_TUTOR = 1, VIEW_GROUPS = 2, VIEW_COURSE = 3, VIEW_STUDENT = 4 };

// ---- hooks of the screens built elsewhere ----
struct WorkspaceHooks {
    // The grid's redraw (layout and filling of TABLE and TABLE_2).
    std::function<void()> refresh;
    // The grid's layout for the window size.
    std::function<void(int panel)> adjustPanel;
    // Defaults of the selectors after a load (programme, year, branch, group,
    // course, student).
    std::function<void()> findDefaults;
    // Rebuilds what depends on the loaded model: allocation figures, room
    // and tutor lists, week tables, hour lists.
    std::function<void()> afterLoad;
    // The week shown; empty: the week slider's value.
    std::function<int()> selectedWeek;
    // Sets the week slider and its label.
    std::function<void(int week)> setWeek;
    // Move mode of the grid: whether it is on, and ending it.
    std::function<bool()> moveModeOn;
    std::function<void()> endMoveMode;
    // F12: edit the shown entity (room, tutor, group, course).
    std::function<void(int view)> editShown;
    // Database commands of the keys (history log, touched reservations).
    std::function<void()> historyLog;
    std::function<void()> untouchReservations;
    std::function<void()> closeConflictsScreen;
    std::function<void()> refreshConflictsTable;
};
WorkspaceHooks& workspaceHooks();

// Registers every callback the shell's panels name: the shell's own, and for
// each control or menu command whose screen registered nothing yet, a
// default (controls: redraw on commit; menu commands: pending, their items
// are dimmed after loading). Safe to call again.
void RegisterShellCallbacks();
// Menu-callback names that had no implementation at registration.
const std::vector<std::string>& PendingMenuCallbacks();
bool IsPendingMenuCallback(const std::string& name);
// Removes the defaults and pending placeholders again (shutdown).
void UnregisterShellDefaults();
void RegisterAboutCallbacks();
void RegisterHelpCallbacks();

// ---- panels (Part of start-up) ----
// Resident panels: file, handle. A file whose definition is not built into
// the program yet is skipped; one that is there and does not load fails.
struct ResidentPanel {
    const char* file;
    int* handle;
};
const std::vector<ResidentPanel>& residentPanels();
// The handle of a loaded resident panel (by file), 0 when it is not loaded.
int ResidentPanelHandle(const std::string& file);
// Loads the resident panels and menu bars localised: 0, or -1.
int LoadPanels();
// Applies a language to every loaded panel and menu bar: 0 or -1.
int LocalizePanels(int language);
void AttachTooltips();
void ApplyColors();
void RemoveViews();
// Dims the menu items whose commands are not there (at loading; the redraw
// then sets the view-dependent items by the view).
void DimPendingCommands();
void DiscardPanels();
// A folder whose panel definitions are used instead of the built-in ones
// (empty: none).
void SetPanelFolder(const std::string& folder);
// Connects the panel loader of the language packs to the window layer.
void InstallPanelLoader();
// Connects model/services.h's popups (with the button texts `buttonText`
// gives for "YES_TEXT", "NO_TEXT", "CLOSE_TEXT") and event pumping to the
// window layer.
void installServiceHooks(std::function<std::string(const char* key)> buttonText = {});
// installServiceHooks with the bundle's texts, the redraw, the changed mark,
// the prompt and the project loader's hooks.
void InstallShellServices();

// ---- common popups ----
// xlcConfirmPopup and xlcMessagePopup are model/services.h's (installed by
// InstallShellServices with the bundle's button texts).
// True when confirmed; `answer` holds the typed text, at most maxLength bytes.
int xlcPromptPopup(const std::string& title, const std::string& message, std::string& answer, int maxLength);
// 1 close, 2 delete; Enter and Esc both close.
int xlcMessagePopupWithDelete(const std::string& title, const std::string& message);
int QuitPopupCallback(int panel, int control, int event, void* data, int data1, int data2);

// ---- changed state, title, loading, exit ----
void SetQMZWindowTitle(const std::string& fileName);
// The shell's part of every redraw: the title of the loaded project.
void ShellRefreshTail();
std::string WindowTitleFor(const std::string& fileName);
// Opens a project file (or "Database"): 0, -1 when missing or empty (a
// message names it), else the loader's failure value. With unsaved changes
// it asks first (unless `ask` is false: the caller asked); a "no" changes
// nothing and returns 1.
int LoadProject(const std::string& name, bool ask = true);
// Save (a name is asked for when the project has none) and Save as; the
// title then names the file. 0 on success.
int SaveProjectCommand(bool askName);
// File/Open: asks for unsaved changes, then for the file, and opens it.
int OpenProjectCommand();
// The File menu's Save, Save as and Open items.
void SaveXmlCallback(int menuBar, int item, void* data, int panel);
void SaveAsXmlCallback(int menuBar, int item, void* data, int panel);
void LoadXmlCallback(int menuBar, int item, void* data, int panel);
// Programmes whose lessons may be synchronised (ids), from syncsPrograms.txt.
int checkSyncPrograms();
const std::vector<int>& SyncProgramIds();
// True when the program may go on discarding the changes (asks when there are some).
bool confirm();
bool exitingProgram();
void ResetExitState();
int ExitProgram();  // the File/Exit command: 0 when the loop was ended, 1 when the user stayed
int WorkspaceCallback(int panel, int control, int event, void* data, int data1, int data2);
int WorkspacePanelCallback(int panel, int control, int event, void* data, int data1, int data2);
// The week shown in the main window (1..52).
int GetSelectedWeek();
void SetSelectedWeek(int week);
// Sets the view ring, shows the view's selectors, redraws, focuses the first one.
void ChangeView(int view);
int CurrentView();

// ---- context help ----
int getChapter(const std::string& key);
std::string HelpMapPath();
// The help file for a language; 0 when it exists, -1 when none is usable.
int GetHelpFilename(std::string& path, int language);
int showHelp(int topic);
// The help key of a panel callback name ("UrnikCallback" -> "Urnik"); "" when none.
std::string HelpKeyOfCallback(const std::string& callbackName);
// Esc hides the panel (or ends its modal loop), F1 shows the key's topic.
int HelpKeyHandler(const std::string& key, int panel, int event, int data1);

// ---- About and language ----
int AboutCallbackShow();
void AboutUrls(std::string& makerUrl, std::string& productUrl);
int FirstSelectLanguage();
int selectLanguage();
int ChangeLanguage(int language);
// The main window's place: from config.ini's window_* keys (kept inside the
// screen), or on a first start nine tenths of the screen (the base size at
// least), centred. PlaceMainWindow applies it; KeepMainWindowPlace puts the
// window's place into the values config.ini writes.
struct ConfigValues;
namespace vt::ui {
struct Rect;
}
vt::ui::Rect MainWindowPlace(const ConfigValues& config, const vt::ui::Rect& screen);
void PlaceMainWindow(int panel);
void KeepMainWindowPlace(int panel);
// Qt's own dialogs (file, print) in the language (its "qt_<locale>.qm");
// logged and left English when the catalog is missing. 0 or negative.
int InstallQtTranslations(int language);
void removeLng(int panel, int list, int language);
std::string OsReleaseText();
bool MobileKeyInstalled();

// ---- start-up ----
// The whole program: start-up, the event loop, shutdown. The exit status.
int VeskMain(int argc, char** argv);
// The files a first start copies from the shipped resources into the data folder.
const std::vector<std::string>& FirstRunFiles();
std::string GetSampleFilename(int language);
void setDefaultPrograms();
int PrepareAlphabet();
void FreeShell();
