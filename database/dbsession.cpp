#include "database/dbsession.h"

#include "database/dbschema.h"
#include "database/dbsettings.h"
#include "model/log.h"

void setDbTextEncoding(vt::db::Connection& db)
{
    switch (dbServerOf(db)) {
    case DB_SERVER_SQLITE:
    case DB_SERVER_POSTGRES:
    case DB_SERVER_MARIADB: db.setTextEncoding("UTF-8"); break;
    default: db.setTextEncoding("CP1250"); break;
    }
}

ExportDbAction::ExportDbAction(bool quiet)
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
    if (ConnectToExportDBGen(quiet ? 1 : 0) != 0) {
        state_ = Failed;
        reason_ = vt::db::HidePasswords(exportDbHandle().errorMessage(), cs);
        if (reason_.empty()) reason_ = "the database could not be reached";
        return;
    }
    state_ = Connected;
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
    if (state_ != Connected) return 0;
    state_ = NoConnection;
    reason_ = "closed";
    vt::db::Connection& db = exportDbHandle();
    // What an action left open is undone, never committed by the close.
    db.rollback();
    const int r = DisconnectFromExportDB();
    db.setTextEncoding("CP1250");
    return r;
}
