#pragma once
// The tables of the shared timetable database and their creation.
//
// The DDL of each server kind ships under resources/sql/ (postgresql.sql,
// sqlite.sql, mariadb.sql). A database without any of the tables gets them
// on the first publish; one that holds only part of them is refused with
// the names of the missing tables, so nothing is written into a database
// that another program laid out differently.
#include <string>
#include <vector>

#include "platform/db.h"

// The kind of server behind an open connection, by its product name.
enum DbServer { DB_SERVER_OTHER = 0, DB_SERVER_SQLITE, DB_SERVER_POSTGRES, DB_SERVER_MARIADB };
DbServer dbServerOf(const vt::db::Connection& db);

// Every table of the schema (the history log last), and the view.
const std::vector<std::string>& dbTableNames();
constexpr const char* HISTORY_VIEW = "VWHistoryLog";

// The shipped DDL file of a server kind ("sql/sqlite.sql"), "" for a server
// the program has no DDL for.
std::string schemaFileName(DbServer server);
// The statements of a DDL text: split at ';' ending a line, "--" comment
// lines left out, blanks around each statement trimmed.
std::vector<std::string> splitSqlScript(const std::string& text);

// The tables of dbTableNames() that the database lacks (a table that
// cannot be read counts as missing). Runs with autocommit on: a failed
// probe would spoil an open transaction on PostgreSQL.
std::vector<std::string> missingTables(vt::db::Connection& db);

// True when the link tables carry Seq_Num, the place of a row in its
// parent's list (databases laid out before it have link rows in id order
// only). Probed with autocommit on.
bool LinkOrderKept(vt::db::Connection& db);

// Makes sure every table is there: 0 when they are (or were just created
// from the DDL file, in one transaction where the server allows it); -1 with
// the reason when some are missing, the server kind has no DDL, or creating
// failed (then nothing stays created on servers with transactional DDL).
int EnsureSchema(vt::db::Connection& db, std::string* reason);
