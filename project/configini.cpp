/*
 * Keeps the settings and the recent-file list in two process-wide objects and moves them to and
 * from one INI section. ReadConfig resets both before filling them, so an absent setting means its
 * default, and WriteConfig relies on this when it leaves out values equal to their default. The
 * blocked years live in the model's own list; writeBlockedYears records whether they belong in the
 * file. Changes made through Config() reach the disk only when WriteConfig runs.
 */
#include "project/configini.h"

#include "model/blocked_years.h"
#include "model/log.h"
#include "platform/ini.h"
#include "platform/sys.h"
#include "platform/xml.h"
#include "model/textforms.h"
#include "project/permissions.h"

namespace {

const char* kSection = "Config";

ConfigValues g_config;
std::vector<std::string> g_recent;

}  // namespace

ConfigValues& Config() { return g_config; }
IntList& ConfigBlockedYears() { return blockedYears(); }
const std::vector<std::string>& RecentFiles() { return g_recent; }
int RecentFileCount() { return static_cast<int>(g_recent.size()); }

bool HasControlChars(const std::string& text)
{
    for (char ch : text) {
        // Where char is signed, a CP1250 letter such as 0xE1 would be negative and pass for a
        // control character without this cast.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

void DiscardConfig()
{
    // The blocked years are not part of ConfigValues, so their list keeps its contents here.
    g_config = ConfigValues();
    g_recent.clear();
}

int ReadConfig(const std::string& fileName)
{
    DiscardConfig();
    vt::ini::IniFile ini;
    if (ini.load(vt::sys::dataPath(fileName)) != vt::ini::LoadResult::Ok) return -1;
    ConfigValues& c = g_config;
    c.language = ini.getInt(kSection, "language", c.language);
    c.main_edit_mode = ini.getInt(kSection, "main_edit_mode", c.main_edit_mode);
    c.last_pdf_from_week = ini.getInt(kSection, "last_pdf_from_week", c.last_pdf_from_week);
    c.last_pdf_to_week = ini.getInt(kSection, "last_pdf_to_week", c.last_pdf_to_week);
    c.sel_ols_as_cnflts = ini.getInt(kSection, "sel_ols_as_cnflts", c.sel_ols_as_cnflts);
    c.find_stud_ols = ini.getInt(kSection, "find_stud_ols", c.find_stud_ols);
    c.find_web_reservations = ini.getInt(kSection, "find_web_reservations", c.find_web_reservations);
    // Paths and their parts are kept as written: a name may begin or end in
    // blanks.
    c.window_left = ini.getInt(kSection, "window_left", c.window_left);
    c.window_top = ini.getInt(kSection, "window_top", c.window_top);
    c.window_width = ini.getInt(kSection, "window_width", c.window_width);
    c.window_height = ini.getInt(kSection, "window_height", c.window_height);
    c.last_import = ini.findAsWritten(kSection, "last_import");
    c.last_conflicts = ini.findAsWritten(kSection, "last_conflicts");
    c.last_pdf = ini.findAsWritten(kSection, "last_pdf");
    c.last_exam_project_prefix = ini.findAsWritten(kSection, "last_exam_project_prefix");
    c.last_exam_directory_name = ini.findAsWritten(kSection, "last_exam_directory_name");

    // A stored list wins. Without one, an existing permissions file blocks years 1 to 9, and the
    // flag makes the next WriteConfig store them. With neither, the list is left alone and the
    // flag stays 0.
    if (auto special = ini.find(kSection, "special")) {
        ReadStringToIntList(*special, &blockedYears());
        c.writeBlockedYears = 1;
    } else if (vt::sys::fileExists(PermissionsFilePath())) {
        ClearIntList(&blockedYears());
        for (int y = 1; y <= 9; ++y) AddToIntList(&blockedYears(), y);
        c.writeBlockedYears = 1;
    }

    // Reading stops at the first missing number, so entries must be numbered from 1 without a gap.
    for (int n = 1; n <= MAX_RECENT_FILES; ++n) {
        auto v = ini.findAsWritten(kSection, "history_file_" + std::to_string(n));
        if (!v) break;
        g_recent.push_back(*v);
    }
    return 0;
}

int WriteConfig(const std::string& fileName)
{
    const ConfigValues& c = g_config;
    vt::ini::IniFile ini;
    // An unset value leaves its key out. A line break inside a value would split its entry in the
    // line-based file.
    auto text = [&](const char* key, const std::optional<std::string>& v) {
        if (!v) return;
        if (HasControlChars(*v)) {
            qmzLog(LOG_WARNING, "config.ini: the value of '%s' holds control characters and is not written", key);
            return;
        }
        ini.setStringAsWritten(kSection, key, *v);
    };
    ini.setInt(kSection, "language", c.language);
    ini.setInt(kSection, "main_edit_mode", c.main_edit_mode);
    text("last_import", c.last_import);
    text("last_conflicts", c.last_conflicts);
    text("last_pdf", c.last_pdf);
    text("last_exam_project_prefix", c.last_exam_project_prefix);
    text("last_exam_directory_name", c.last_exam_directory_name);
    // The literals here must match the defaults in ConfigValues, because an omitted key is read
    // back as that default.
    if (c.last_pdf_from_week != 1) ini.setInt(kSection, "last_pdf_from_week", c.last_pdf_from_week);
    if (c.last_pdf_to_week != 52) ini.setInt(kSection, "last_pdf_to_week", c.last_pdf_to_week);
    int n = 0;
    for (const std::string& f : g_recent) {
        // The number advances only for entries that are written: A, a skipped name and C become
        // history_file_1 and history_file_2, so ReadConfig meets no gap.
        if (HasControlChars(f)) continue;
        ini.setStringAsWritten(kSection, "history_file_" + std::to_string(++n), f);
    }
    if (c.writeBlockedYears) ini.setString(kSection, "special", WriteIntListToString(&blockedYears()));
    if (c.sel_ols_as_cnflts != 0) ini.setInt(kSection, "sel_ols_as_cnflts", 1);
    if (c.find_stud_ols != 0) ini.setInt(kSection, "find_stud_ols", 1);
    if (c.find_web_reservations != 1) ini.setInt(kSection, "find_web_reservations", 0);
    // The four values are stored together or not at all; only the size decides, since 0 is a valid
    // position.
    if (c.window_width > 0 && c.window_height > 0) {
        ini.setInt(kSection, "window_left", c.window_left);
        ini.setInt(kSection, "window_top", c.window_top);
        ini.setInt(kSection, "window_width", c.window_width);
        ini.setInt(kSection, "window_height", c.window_height);
    }
    if (ini.save(vt::sys::dataPath(fileName)) != 0) {
        qmzLog(LOG_WARNING, "Could not write %s", fileName.c_str());
        return -1;
    }
    return 0;
}

std::optional<std::string> GetLastOpenedFile()
{
    if (g_recent.empty()) return std::nullopt;
    return g_recent.front();
}

int SetLastOpenedFile(const std::string& path)
{
    if (HasControlChars(path)) {
        qmzLog(LOG_WARNING, "A file name holding control characters is not put on the recent-file list");
        return -1;
    }
    // Paths are compared byte for byte. With A,B,C,D,E listed, C gives C,A,B,D,E, while a new F
    // gives F,A,B,C,D and E drops off.
    for (size_t i = 0; i < g_recent.size(); ++i) {
        if (g_recent[i] == path) {
            g_recent.erase(g_recent.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    g_recent.insert(g_recent.begin(), path);
    if (g_recent.size() > MAX_RECENT_FILES) g_recent.resize(MAX_RECENT_FILES);
    return 0;
}
