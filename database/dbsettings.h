#pragma once
// Database settings (dbsettings.ini in the data folder) and the one shared
// connection every database action opens at its start and closes at its end.
//
// Log lines of the database code go to the SQL log, and only when
// use_logger is set. Connection strings are logged and shown with their
// password values masked; statement parameters are never logged.
#include <functional>
#include <string>
#include <vector>

#include "platform/db.h"

struct DBSettings {
    // [connection]
    std::string import_db_conn_str;
    std::string export_db_conn_str;
    std::string import_db_conn_str_misc;
    std::string export_db_conn_str_misc;
    // [sql]: SELECT texts of the foreign-database import
    std::string import_rooms;
    std::string import_tutors;
    std::string import_programs;
    std::string import_branches;
    std::string import_courses;
    std::string import_students;
    // [logging]
    int use_logger = 0;
    // [performance]: rows per multi-row insert statement
    int commit_step = 1024;
    // [moodle]
    std::string moodle_db_conn_str;
    std::string moodle_prefix;
    // [powercampus]
    std::string powercampus_db_conn_str;
    std::string powercampus_table_calendar;
    std::string powercampus_table_detail;
    std::string powercampus_table_students;
    std::string powercampus_table_teachers;
    std::string powercampus_academic_year;
    std::string powercampus_academic_term;
    std::string powercampus_org_code_id;
    std::string powercampus_academic_session;
    std::string powercampus_building_code;
    std::string powercampus_opid;
    std::string powercampus_event_type;
    std::string powercampus_last_digits_for_section;
    // [sql] export_db: SQL dialect 0..3 (see sqltext.h)
    int export_db = 0;
    // False after FreeDBSettings: the texts then stand for null texts.
    bool textsSet = true;
};

extern DBSettings dbSettings;

// Chooses the "_misc" connection strings (set by the misc load and publish
// items, kept until the program ends).
extern int useMiscConnection;
// 1 after "Disable database!": every database action returns at once.
extern int dbDisabled;

// One key of dbsettings.ini with its default.
struct DBSettingsKey {
    const char* section;
    const char* key;
    const char* defaultValue;
    bool required;  // a missing key makes ReadDBSettings give -1
};
const std::vector<DBSettingsKey>& dbSettingsKeys();
// The record's value of a key as text (numbers in decimal); "" for an
// unknown key.
std::string DBSettingText(const std::string& key);

// A connection string may name a file in the data folder by this mark
// ("Driver=SQLite3;Database=${DATA_FOLDER}timetable.db"); ReadDBSettings puts
// the data folder (ending in '/') in its place.
constexpr const char* DATA_FOLDER_PLACEHOLDER = "${DATA_FOLDER}";
std::string ExpandDataFolder(std::string text);

// Empties the connection strings, the import and Moodle texts; use_logger 0,
// commit_step 1024, dialect 0.
void InitDBSettings();
// Releases every text of the record (they then count as null).
void FreeDBSettings();
// Reads dbsettings.ini from the data folder; -1 when the file cannot be read
// (the fields are as InitDBSettings leaves them) or a required key is missing
// (its default is stored), 0 otherwise.
int ReadDBSettings();
// While not empty, the primary connection string (export_db_conn_str) every
// ReadDBSettings gives: the mailing server's entry's database. Never logged.
std::string& primaryConnectionOverride();

// Writes one line to the SQL log when use_logger is set.
void dbSqlLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The connection shared by the database actions (closed between actions).
vt::db::Connection& exportDbHandle();

// What the database actions ask of the window layer; empty entries show
// nothing and answer "no" (the failure is logged either way).
struct DbHooks {
    // A failure to report (title "SQL error").
    std::function<void(const std::string& title, const std::string& message)> showError;
    // A failed statement: true to try it again.
    std::function<bool(const std::string& title, const std::string& message)> askRetry;
};
DbHooks& dbHooks();

// Opens `handle` with the connection string. A null string gives 0 without
// connecting. A failure logs, reports "SQL error" unless quiet, and gives -1.
int connectToDBGen(const char* connectionString, vt::db::Connection& handle, int quiet);
int connectToDB(const char* connectionString, vt::db::Connection& handle);
// Closes `handle`: 0, or -1 with "SQL error" reported.
int disconnectFromDB(vt::db::Connection& handle);

// Open the shared connection with the export (or misc export) string; -1 at
// once while the database is disabled or after FreeDBSettings.
int ConnectToExportDB();
int ConnectToExportDBGen(int quiet);
int DisconnectFromExportDB();

// The retry question of a failed statement (askRetry with DBI_ERROR_TITLE,
// DBI_ERROR_MSG with the statement and the connection's error text): 1 for
// retry, 0 otherwise.
// A statement longer than SQL_ERROR_SHOWN_LIMIT is shown cut, ending " ...".
constexpr size_t SQL_ERROR_SHOWN_LIMIT = 2000;
int handleError(const std::string& sqlText, const vt::db::Connection& handle);
int handleError(const std::string& sqlText);  // on exportDbHandle()
// The same with the error text given (secrets already hidden by the caller).
int handleError(const std::string& sqlText, const std::string& errorText);

// Logs the statement, runs it; logs "Execute SQL failed!" on failure. 0 or -1.
int executeSQL(vt::db::Connection& handle, const std::string& sqlText, const vt::db::Params& params = {});
// Logs the statement and fetches its rows; logs "Error:" and the error text
// on failure. 0 or -1.
int querySQL(vt::db::Connection& handle, const std::string& sqlText, const vt::db::Params& params,
             std::vector<vt::db::Row>& rows);

// Next free id of TB<entity> (max(<entity>_Id) + 1, 1 for an empty table);
// -1 on failure. A failing query is tried four times, then the retry popup
// asks whether to try four more.
int getNextId(vt::db::Connection& handle, const std::string& entityName);
