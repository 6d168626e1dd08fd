/*
 * Ties one piece of work on the shared connection to the life of an object: the constructor
 * rereads the settings, rules out the cases in which it must not connect, and connects; the
 * destructor disconnects. What stops it is kept as a state and a reason, so callers ask
 * connected() before they use db(). Work has to be committed before close() or the destructor
 * runs.
 */
#include "database/dbsession.h"

#include "database/dbschema.h"
#include "database/dbsettings.h"
#include "model/log.h"
#include "platform/sys.h"
#include "platform/text.h"

#include <cctype>

void setDbTextEncoding(vt::db::Connection& db)
{
    switch (dbServerOf(db)) {
    case DB_SERVER_SQLITE:
    case DB_SERVER_POSTGRES:
    case DB_SERVER_MARIADB: db.setTextEncoding("UTF-8"); break;
    default: db.setTextEncoding("CP1250"); break;
    }
}

// Keys match in any case, a repeated key keeps its last value, and parts without '=' are skipped.
// "Driver=SQLite3;Database=a.db" gives "a.db"; a string without a driver naming sqlite gives "".
std::string sqliteFileOf(const std::string& connectionString)
{
    std::string driver, database;
    size_t at = 0;
    while (at < connectionString.size()) {
        size_t end = connectionString.find(';', at);
        if (end == std::string::npos) end = connectionString.size();
        const std::string pair = connectionString.substr(at, end - at);
        at = end + 1;
        const size_t eq = pair.find('=');
        if (eq == std::string::npos) continue;
        std::string key = pair.substr(0, eq);
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string value = pair.substr(eq + 1);
        if (key == "driver") driver = value;
        else if (key == "database") database = value;
    }
    std::string lower = driver;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("sqlite") == std::string::npos ? std::string() : database;
}

ExportDbAction::ExportDbAction(bool quiet, bool create)
{
    ReadDBSettings();
    if (dbDisabled == 1) {
        state_ = Disabled;
        reason_ = "the database is switched off until the history screen is shown again";
        return;
    }
    if (exportDbHandle().isOpen()) {
        // One action at a time: reopening would close the running one's connection.
        qmzLog(LOG_MAJOR, "A database action was started while another one runs; it was refused");
        state_ = Failed;
        reason_ = "another database action is running";
        return;
    }
    const std::string& cs = useMiscConnection ? dbSettings.export_db_conn_str_misc : dbSettings.export_db_conn_str;
    if (!dbSettings.textsSet || cs.empty()) {
        state_ = NoConnection;
        reason_ = std::string("dbsettings.ini names no database (") +
                  (useMiscConnection ? "export_db_conn_str_misc" : "export_db_conn_str") + ")";
        return;
    }
    const std::string file = sqliteFileOf(cs);
    // Other drivers yield an empty file name and go straight to the connect.
    if (!create && !file.empty() && !vt::sys::fileExists(file)) {
        state_ = NoConnection;
        reason_ = "nothing has been published to the database yet (" + vt::text::pathToText(file) +
                  " does not exist)";
        return;
    }
    if (ConnectToExportDBGen(quiet ? 1 : 0) != 0) {
        state_ = Failed;
        reason_ = vt::db::HidePasswords(exportDbHandle().errorMessage(), cs);
        if (reason_.empty()) reason_ = "the database could not be reached";
        return;
    }
    state_ = Connected;
    // This has to follow the connect, since the choice depends on the product name of the server.
    setDbTextEncoding(exportDbHandle());
}

ExportDbAction::~ExportDbAction()
{
    close();
}

vt::db::Connection& ExportDbAction::db()
{
    return exportDbHandle();
}

int ExportDbAction::close()
{
    // An action that never connected must not touch the handle, which may belong to the one still
    // running. This also makes a second close, such as the destructor's after an explicit one, do
    // nothing.
    if (state_ != Connected) return 0;
    state_ = NoConnection;
    reason_ = "closed";
    vt::db::Connection& db = exportDbHandle();
    // What an action left open is undone, never committed by the close.
    db.rollback();
    const int r = DisconnectFromExportDB();
    // The handle outlives the action, so the encoding chosen for this server is not left behind
    // for the next user.
    db.setTextEncoding("CP1250");
    return r;
}
