/*
 * Loads dbsettings.ini into the global dbSettings and provides the connection, statement and error
 * helpers that rely on it. One table of fields links each key of the file to its default and its
 * member in the record; reading, lookup and wiping walk that table. Settings must be read before
 * ConnectToExportDBGen, which takes its string from the record and opens the one shared handle.
 * The helpers log through dbSqlLog, which stays silent unless use_logger is set, and reach the
 * user only through dbHooks.
 */
#include "database/dbsettings.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "model/log.h"
#include "model/strutil.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/ini.h"
#include "platform/sys.h"

DBSettings dbSettings;
// Non-zero makes the export side connect with export_db_conn_str_misc instead of
// export_db_conn_str.
int useMiscConnection = 0;
// Only the value 1 blocks connecting; the check is repeated at each connect to the export
// database.
int dbDisabled = 0;

namespace {

// Where each key of the file goes in the record.
struct Field {
    DBSettingsKey key;
    // Each row sets exactly one of text and number and leaves the other null. The loops test text
    // and otherwise use number unchecked, so a row with neither would go through a null member
    // pointer.
    std::string DBSettings::*text;
    int DBSettings::*number;
};

const std::vector<Field>& fields()
{
    using S = DBSettings;
    // A row gives section, key, default and whether the key is required. Defaults are written as
    // text for numbers too and converted on reading. Only export_db is optional: its absence does
    // not turn the result of the read into -1.
    static const std::vector<Field> table = {
        {{"connection", "import_db_conn_str", "", true}, &S::import_db_conn_str, nullptr},
        {{"connection", "export_db_conn_str", "", true}, &S::export_db_conn_str, nullptr},
        {{"connection", "import_db_conn_str_misc", "", true}, &S::import_db_conn_str_misc, nullptr},
        {{"connection", "export_db_conn_str_misc", "", true}, &S::export_db_conn_str_misc, nullptr},
        {{"sql", "import_rooms", "", true}, &S::import_rooms, nullptr},
        {{"sql", "import_tutors", "", true}, &S::import_tutors, nullptr},
        {{"sql", "import_programs", "", true}, &S::import_programs, nullptr},
        {{"sql", "import_branches", "", true}, &S::import_branches, nullptr},
        {{"sql", "import_courses", "", true}, &S::import_courses, nullptr},
        {{"sql", "import_students", "", true}, &S::import_students, nullptr},
        {{"logging", "use_logger", "0", true}, nullptr, &S::use_logger},
        {{"performance", "commit_step", "1024", true}, nullptr, &S::commit_step},
        {{"moodle", "moodle_db_conn_str", "DSN=moodle", true}, &S::moodle_db_conn_str, nullptr},
        {{"moodle", "moodle_prefix", "mdl", true}, &S::moodle_prefix, nullptr},
        {{"powercampus", "powercampus_db_conn_str", "powercampus", true}, &S::powercampus_db_conn_str, nullptr},
        {{"powercampus", "powercampus_table_calendar", "CALENDAR", true}, &S::powercampus_table_calendar, nullptr},
        {{"powercampus", "powercampus_table_detail", "CALENDARDETAIL", true}, &S::powercampus_table_detail, nullptr},
        {{"powercampus", "powercampus_table_students", "STUDENTS", true}, &S::powercampus_table_students, nullptr},
        {{"powercampus", "powercampus_table_teachers", "LECTURERS", true}, &S::powercampus_table_teachers, nullptr},
        {{"powercampus", "powercampus_academic_year", "2016", true}, &S::powercampus_academic_year, nullptr},
        {{"powercampus", "powercampus_academic_term", "SPRING", true}, &S::powercampus_academic_term, nullptr},
        {{"powercampus", "powercampus_org_code_id", "SCHOOL", true}, &S::powercampus_org_code_id, nullptr},
        {{"powercampus", "powercampus_academic_session", "MAIN", true}, &S::powercampus_academic_session,
         nullptr},
        {{"powercampus", "powercampus_building_code", "NONE", true}, &S::powercampus_building_code, nullptr},
        {{"powercampus", "powercampus_opid", "VeskUser", true}, &S::powercampus_opid, nullptr},
        {{"powercampus", "powercampus_event_type", "COURSE", true}, &S::powercampus_event_type, nullptr},
        {{"powercampus", "powercampus_last_digits_for_section", "0", true},
         &S::powercampus_last_digits_for_section, nullptr},
        {{"sql", "export_db", "0", false}, nullptr, &S::export_db},
    };
    return table;
}

}  // namespace

const std::vector<DBSettingsKey>& dbSettingsKeys()
{
    // Built once from the field table, so a new row there shows up here without a second list to
    // maintain.
    static const std::vector<DBSettingsKey> keys = [] {
        std::vector<DBSettingsKey> k;
        for (const Field& f : fields())
            k.push_back(f.key);
        return k;
    }();
    return keys;
}

std::string DBSettingText(const std::string& key)
{
    // The section is not compared, so a key name must be unique across the whole file. Numbers
    // come back as text, for instance "1024" for commit_step after InitDBSettings. An unknown key
    // gives "", just like a setting that is empty.
    for (const Field& f : fields())
        if (key == f.key.key)
            return f.text ? dbSettings.*f.text : std::to_string(dbSettings.*f.number);
    return {};
}

void InitDBSettings()
{
    DBSettings& s = dbSettings;
    s.import_db_conn_str.clear();
    s.export_db_conn_str.clear();
    s.import_db_conn_str_misc.clear();
    s.export_db_conn_str_misc.clear();
    s.import_rooms.clear();
    s.import_tutors.clear();
    s.import_programs.clear();
    s.import_branches.clear();
    s.import_courses.clear();
    s.import_students.clear();
    s.moodle_db_conn_str.clear();
    s.moodle_prefix.clear();
    s.use_logger = 0;
    // The same value stands as the default in the field table; this one holds when the file cannot
    // be loaded, so change both together.
    s.commit_step = 1024;
    s.export_db = 0;
    // Tells that the texts may be used, not that a file was read: it is set even when loading
    // fails afterwards.
    s.textsSet = true;
}

void FreeDBSettings()
{
    for (const Field& f : fields())
        if (f.text) {
            std::string& t = dbSettings.*f.text;
            // Overwrite first: connection strings may hold passwords.
            t.assign(t.size(), '\0');
            t.clear();
            t.shrink_to_fit();
        }
    // From here on ConnectToExportDBGen refuses until InitDBSettings, and with it the next read,
    // sets the flag again. The numeric settings keep their values.
    dbSettings.textsSet = false;
}

std::string ExpandDataFolder(std::string text)
{
    const std::string mark = DATA_FOLDER_PLACEHOLDER;
    const std::string& folder = vt::sys::dataFolder();
    // The search goes on behind the inserted folder, so a folder path that itself contains the
    // mark is not expanded again and the loop ends.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + folder.size()))
        text.replace(at, mark.size(), folder);
    return text;
}

std::string& primaryConnectionOverride()
{
    // Callers set the text through the returned reference; an empty text means that the string of
    // the file applies.
    static std::string text;
    return text;
}

namespace {

int readDBSettingsFile()
{
    // Resetting first keeps the connection strings of an earlier read from surviving when the file
    // can no longer be loaded.
    InitDBSettings();
    const std::string path = vt::sys::dataPath("dbsettings.ini");
    // The connection strings may carry passwords.
    if (!vt::sys::keepOwnerOnly(path))
        qmzLog(LOG_WARNING, "Cannot make %s readable by its owner only", path.c_str());
    vt::ini::IniFile ini;
    // Leaving here skips the defaults of the table: moodle_prefix then stays "" and does not
    // become "mdl".
    if (ini.load(path) != vt::ini::LoadResult::Ok)
        return -1;
    int result = 0;
    for (const Field& f : fields()) {
        const bool present = ini.hasKey(f.key.section, f.key.key);
        if (!present && f.key.required)
            result = -1;
        // A missing required key does not stop the loop; the remaining keys are still read and the
        // gap gets its default. A result of -1 can therefore come with a usable record, and
        // ExportDbAction looks at the connection string, not at this result.
        if (f.text) {
            dbSettings.*f.text = ini.getString(f.key.section, f.key.key, f.key.defaultValue);
        } else {
            int def = std::atoi(f.key.defaultValue);
            dbSettings.*f.number = ini.getInt(f.key.section, f.key.key, def);
        }
    }
    // Only connection strings get the folder filled in; the placeholder stays as written in any
    // other setting.
    for (std::string* cs : {&dbSettings.import_db_conn_str, &dbSettings.export_db_conn_str,
                            &dbSettings.import_db_conn_str_misc, &dbSettings.export_db_conn_str_misc,
                            &dbSettings.moodle_db_conn_str, &dbSettings.powercampus_db_conn_str})
        *cs = ExpandDataFolder(*cs);
    return result;
}

}  // namespace

int ReadDBSettings()
{
    const int result = readDBSettingsFile();
    // Applied after the file, so the override wins even when loading failed. It replaces the main
    // export string only; the "_misc" one still comes from the file, and the result still speaks
    // for the file alone.
    if (!primaryConnectionOverride().empty())
        dbSettings.export_db_conn_str = ExpandDataFolder(primaryConnectionOverride());
    return result;
}

void dbSqlLog(const char* format, ...)
{
    // Tested before the formatting, so a disabled log costs next to nothing per statement.
    if (!dbSettings.use_logger)
        return;
    va_list ap;
    va_start(ap, format);
    std::string msg = vformat(format, ap);
    va_end(ap);
    // The finished text is passed as an argument, not as the format; a '%' in an SQL text such as
    // "like 'A%'" would otherwise be read as a format a second time.
    qmzSqlLog("%s", msg.c_str());
}

vt::db::Connection& exportDbHandle()
{
    // Created at the first call and kept until the program ends; connecting and disconnecting open
    // and close this same object.
    static vt::db::Connection connection;
    return connection;
}

DbHooks& dbHooks()
{
    static DbHooks hooks;
    return hooks;
}

namespace {

void reportError(const std::string& message)
{
    // Without a hook the message is dropped here.
    if (dbHooks().showError) dbHooks().showError("SQL error", message);
}

}  // namespace

int connectToDBGen(const char* connectionString, vt::db::Connection& handle, int quiet)
{
    if (!connectionString)
        return 0;
    const std::string cs = connectionString;
    dbSqlLog("Connecting to database ['%s']", vt::db::MaskConnectionString(cs).c_str());
    if (handle.open(cs) == 0) {
        dbSqlLog("Connected...");
        return 0;
    }
    // Driver messages can quote the connection string, so passwords are hidden once, before the
    // text goes to both the log and the popup.
    const std::string error = vt::db::HidePasswords(handle.errorMessage(), cs);
    dbSqlLog("ERROR Connection could not be established [%s]", error.c_str());
    if (!quiet)
        reportError(error);
    return -1;
}

int connectToDB(const char* connectionString, vt::db::Connection& handle)
{
    return connectToDBGen(connectionString, handle, 0);
}

int disconnectFromDB(vt::db::Connection& handle)
{
    if (handle.close() == 0) {
        dbSqlLog("Disconnected...");
        return 0;
    }
    dbSqlLog("Error while disconnecting [%s]", handle.errorMessage().c_str());
    reportError(handle.errorMessage());
    return -1;
}

int ConnectToExportDBGen(int quiet)
{
    // These two refusals are silent, without log entry or popup. ExportDbAction tests the same
    // conditions beforehand in order to give a reason.
    if (dbDisabled == 1)
        return -1;
    if (!dbSettings.textsSet)
        return -1;
    const std::string& cs = useMiscConnection ? dbSettings.export_db_conn_str_misc : dbSettings.export_db_conn_str;
    return connectToDBGen(cs.c_str(), exportDbHandle(), quiet);
}

int ConnectToExportDB()
{
    return ConnectToExportDBGen(0);
}

int DisconnectFromExportDB()
{
    return disconnectFromDB(exportDbHandle());
}

int handleError(const std::string& sqlText, const vt::db::Connection& handle)
{
    return handleError(sqlText, handle.errorMessage());
}

// The other two overloads end up here. The result is 1 only when the user asks for another try,
// and 0 when the user declines or no askRetry hook is set, so a caller's retry loop ends without a
// screen.
int handleError(const std::string& sqlText, const std::string& error)
{
    dbSqlLog("SQL error\n%s", error.c_str());
    // A statement of many rows would make a popup taller than the screen,
    // its buttons out of reach: the popup shows its beginning.
    std::string shown = sqlText;
    // Only the copy for the popup is cut; the error text after it stays complete.
    if (shown.size() > SQL_ERROR_SHOWN_LIMIT) {
        shown.resize(SQL_ERROR_SHOWN_LIMIT);
        shown += " ...";
    }
    std::string message = fmtMsg(DBI_ERROR_MSG, shown, error);
    auto& ask = dbHooks().askRetry;
    return ask && ask(DBI_ERROR_TITLE, message) ? 1 : 0;
}

int handleError(const std::string& sqlText)
{
    return handleError(sqlText, exportDbHandle());
}

int executeSQL(vt::db::Connection& handle, const std::string& sqlText, const vt::db::Params& params)
{
    // The statement is logged with its placeholders; the parameter values are not. After a failure
    // the caller can get the cause from the handle.
    dbSqlLog("%s", sqlText.c_str());
    if (handle.execute(sqlText, params) != 0) {
        dbSqlLog("Execute SQL failed!");
        return -1;
    }
    return 0;
}

int querySQL(vt::db::Connection& handle, const std::string& sqlText, const vt::db::Params& params,
             std::vector<vt::db::Row>& rows)
{
    dbSqlLog("%s", sqlText.c_str());
    if (handle.query(sqlText, params, rows) != 0) {
        dbSqlLog("Error:%s", handle.errorMessage().c_str());
        return -1;
    }
    return 0;
}

// Gives one more than the highest id in use. The number is not reserved: a second call before the
// row is inserted gives the same one.
int getNextId(vt::db::Connection& handle, const std::string& entityName)
{
    // The entity name goes into the statement text.
    if (!vt::db::IsPlainIdentifier(entityName)) {
        qmzLog(LOG_MAJOR, "Next id refused for the entity name '%s'", entityName.c_str());
        return -1;
    }
    const std::string sql = "select max(" + entityName + "_Id) from TB" + entityName;
    for (;;) {
        // Four attempts are made without asking. After the fourth failure handleError puts the
        // question, and a yes starts another four.
        for (int attempt = 0; attempt < 4; ++attempt) {
            dbSqlLog("%s", sql.c_str());
            std::optional<std::string> value;
            if (handle.queryValue(sql, {}, value) != 0)
                continue;
            // max() over an empty table is NULL, which arrives as no value, so the first id is 1.
            if (!value)
                return 1;
            errno = 0;
            char* end = nullptr;
            long long max = std::strtoll(value->c_str(), &end, 10);
            // "41" passes and gives 42. "abc" leaves end at the start of the text, and
            // "2147483647" equals INT_MAX, so adding 1 would overflow an int; both are refused
            // without a retry, as asking again would not change the value.
            if (end == value->c_str() || errno == ERANGE || max >= INT_MAX) {
                // Not an id the model can hold, or no room above it.
                qmzLog(LOG_MAJOR, "No next id above '%s' in TB%s", value->c_str(), entityName.c_str());
                return -1;
            }
            return static_cast<int>(max) + 1;
        }
        if (handleError(sql, handle) != 1)
            return -1;
    }
}
