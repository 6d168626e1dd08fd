#pragma once
// Opening and saving whole projects: the single save routine, the Save,
// Save as and Load commands, backup copies, and the current project name.
// A project is an XML file or the database ("Database").
#include <functional>
#include <string>

// What the window and database layers provide; every entry may stay empty.
struct ProjectIoHooks {
    // A file chooser: the chosen path, or empty when cancelled.
    std::function<std::string(const std::string& title, const std::string& defaultPath, bool forSave)> chooseFile;
    std::function<int()> publish;  // save to the database; 0 on success
    // Loads the database into a fresh project made current on success: 0,
    // else the project stays as it was (the reason said unless silent).
    std::function<int(bool silent)> loadFromDatabase;
    std::function<int(int showLog)> checkDBForUpdates;
    std::function<void()> untouchReservations;
    // Asked before a load replaces a project with unsaved changes: true to go
    // on and lose them. Without it such a load is refused.
    std::function<bool()> confirmDataLoss;
    // Why a save or load failed, or what a load left out (title, message);
    // the layer logs it either way.
    std::function<void(const std::string& title, const std::string& message)> showMessage;
    std::function<void()> sendMobileData;
    // Rebuilds what depends on the loaded model (day labels, allocation
    // figures, lists, week tables).
    std::function<void()> afterLoad;
};
ProjectIoHooks& projectIoHooks();

constexpr const char* DATABASE_PROJECT = "Database";

// The current project's path; empty for a project without a name.
const std::string& CurrentProjectName();
// 1 once the project was loaded from a file or saved under a chosen name.
int ProjectNamed();
// Makes `path` the current name and puts it first on the recent list.
void SetProjectName(const std::string& path);
// Forgets the name (a new project).
void ClearProjectName();

// The single save routine: 0 on success (the project is then unchanged-marked);
// otherwise the reason through showMessage, -1, and the project stays marked
// as changed with its old file untouched.
int SaveFile(const std::string& path);
// Where the file choice of Save as starts: the current project's path, but
// the home folder for a project without a name, a recovery copy and the
// database, and the home folder with the sample's name for a shipped sample.
std::string SaveAsStartPath(const std::string& current);
// Save: the current name, or a chosen one (which then becomes the name); a
// shipped sample is never written over (Save asks for a name, as Save as).
int SaveXmlFile();
// Save as: always asks; the project-named flag is left as it is.
int SaveAsXmlFile();
// Load: unsaved changes are lost only when confirmDataLoss says so; then
// asks for the file and loads it. 0 when nothing was loaded.
int LoadXmlFile();

// Opens a project: 0 on success. A failed load keeps the previous project as
// it was and says why (not in silent mode). -1 when the file does not exist.
int LoadFile(const std::string& path, bool silent = false);

// True for the numbered recovery copies and the old-day copy in the data folder.
bool IsRecoveryCopy(const std::string& path);
