#pragma once
// config.ini in the data folder: the per-machine choices remembered between
// runs and the list of the five most recently opened projects.
#include <optional>
#include <string>
#include <vector>

#include "model/intlist.h"

struct ConfigValues {
    int language = 0;                // 0: none chosen yet
    int main_edit_mode = 0;          // left-click mode switch of the main window
    int last_pdf_from_week = 1;
    int last_pdf_to_week = 52;
    int sel_ols_as_cnflts = 0;
    int find_stud_ols = 0;
    int find_web_reservations = 1;
    std::optional<std::string> last_import;
    std::optional<std::string> last_conflicts;
    std::optional<std::string> last_pdf;
    std::optional<std::string> last_exam_project_prefix;
    std::optional<std::string> last_exam_directory_name;
    int writeBlockedYears = 0;       // the blocked years are written back
    // The main window's place on the screen (width 0: none kept yet).
    int window_left = 0;
    int window_top = 0;
    int window_width = 0;
    int window_height = 0;
};

constexpr int MAX_RECENT_FILES = 5;

ConfigValues& Config();

// The blocked program years that config.ini keeps (key `special`): the
// model's blockedYears().
IntList& ConfigBlockedYears();

// Reads data folder + name. Every value first takes its default; -1 when the
// file cannot be read (defaults stay), else 0.
int ReadConfig(const std::string& fileName);
// Rebuilds the whole file from the values (temporary file + rename). 0 or -1.
int WriteConfig(const std::string& fileName);
// Back to the defaults with an empty recent list.
void DiscardConfig();

// Recent files, index 0 the most recent.
const std::vector<std::string>& RecentFiles();
int RecentFileCount();
// Entry 0, or nothing when the list is empty.
std::optional<std::string> GetLastOpenedFile();
// Puts the path at the top of the list (moving it when already listed). A
// path holding a control character (a line break, ...) is refused: -1.
int SetLastOpenedFile(const std::string& path);

// True when the text holds a byte below 0x20 or DEL.
bool HasControlChars(const std::string& text);
