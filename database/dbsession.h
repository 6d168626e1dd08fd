#pragma once
// One database action on the shared connection (exportDbHandle): reads
// dbsettings.ini, connects with the publish-side string (or its "_misc"
// twin), sets the text encoding of the server, and disconnects when the
// action ends. Publishing, loading, the lock, the reservation
// synchronisation and the history log all run in such a scope.
#include <string>

#include "platform/db.h"

// UTF-8 on SQLite, PostgreSQL and MariaDB (the model's CP1250 is converted
// at the connection); other servers keep the bytes as they are.
void setDbTextEncoding(vt::db::Connection& db);

// The database file an SQLite connection string names ("" for another
// driver or none given).
std::string sqliteFileOf(const std::string& connectionString);

class ExportDbAction {
public:
    enum State { Connected, Disabled, NoConnection, Failed };
    // `quiet`: a failed connect is logged only (no "SQL error" popup).
    // Without `create`, an SQLite database file that does not exist yet is
    // not made by connecting: the action finds no database (NoConnection).
    explicit ExportDbAction(bool quiet, bool create = false);
    ~ExportDbAction();
    ExportDbAction(const ExportDbAction&) = delete;
    ExportDbAction& operator=(const ExportDbAction&) = delete;

    bool connected() const { return state_ == Connected; }
    // Disabled: "Disable database!" was chosen; NoConnection: no connection
    // string; Failed: the connect failed (reason() holds why, passwords
    // masked), or another action holds the shared connection (actions do
    // not nest).
    State state() const { return state_; }
    const std::string& reason() const { return reason_; }
    vt::db::Connection& db();
    // Disconnects now (an open transaction is rolled back by the driver):
    // 0, or -1 when the driver refused.
    int close();

private:
    State state_ = Failed;
    std::string reason_;
};
