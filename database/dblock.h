#pragma once
// The database lock: four rows of TBSettings (dblocked, dbpassword, dbuser,
// dbtimestamp) that a user who loaded the database sets with a lock code,
// so that nobody else publishes over the work in between. The lock code is
// stored as a salted one-way hash; a plain value written by an earlier
// version is compared as it stands.
//
// These functions return results; the questions and messages around them
// (the code prompts, "wrong lock code") belong to the calling screen.
#include <string>

#include "platform/db.h"

constexpr size_t LOCK_CODE_MAX = 40;   // characters of a lock code
constexpr size_t LOCK_USER_MAX = 40;   // characters of the holder's name kept

struct DBLockInfo {
    int locked = 0;         // the value of dblocked (non-zero = locked)
    std::string code;       // dbpassword as stored (a hash)
    std::string user;       // dbuser
    std::string timestamp;  // dbtimestamp, "MM-DD-YYYY HH:MM:SS"
};

// ---- on an open connection

// "select Value from TBSettings where Name = ?": exactly one row gives its
// value and 0; none or several log "Wrong number of results [expected 1, got
// %d]" and give -1; an SQL error is logged and gives -1.
int readSetting(vt::db::Connection& db, const std::string& name, std::string& value);
// The same into `buffer`: 0 with exactly one row, 1 with none or several,
// -1 on an SQL error (the buffer then stays as it was).
int readStringSetting(vt::db::Connection& db, const std::string& name, std::string& buffer);
// "delete from TBSettings where Name = ?": 0, or -1 (logged).
int deleteSetting(vt::db::Connection& db, const std::string& name);
// Deletes the four lock rows in one statement: 0 or -1.
int UnlockDB(vt::db::Connection& db);
// The value of dblocked (0 when the row is missing or reads as 0); with
// `info`, the holder's rows as well.
int ReadDBLock(vt::db::Connection& db, DBLockInfo* info);

// ---- actions with a connection of their own (each connects and disconnects)

// The value of dblocked (non-zero = locked); `info` (may be null) receives the
// lock rows. A disabled database, one without a connection string or one
// that cannot be reached reads as unlocked (0); the failed connect is
// reported as "SQL error" unless quiet.
int CheckForDBLock(DBLockInfo* info, bool quiet = false);
// Locks the database with `code` as the current user, now: the old lock rows
// are deleted and the four new ones inserted in one transaction, and the
// unique key on TBSettings.Name makes the insert fail when another office
// locked it meanwhile. 0 when the lock holds, else -1 with the reason (a lock
// already there names its holder); nothing is changed then.
int LockDB(const std::string& code, std::string* reason = nullptr);
// Breaks the lock with the typed code: 0 when the database is not locked or
// the lock is gone, 1 when the code does not match, -1 with the reason when
// the database failed (the lock then stays).
int BreakDBLock(const std::string& code, std::string* reason = nullptr);

// The user name of the settings cut to LOCK_USER_MAX characters.
std::string GetUser();

// The stored form of a lock code: "pbkdf2-sha256$<rounds>$<salt hex>$<hash
// hex>" with a fresh random salt; "" when no random salt could be had.
std::string HashLockCode(const std::string& code);
// True when `typed` is the code `stored` was made from (case-sensitive); a
// stored value not of the hash form is compared as it stands.
bool LockCodeMatches(const std::string& typed, const std::string& stored);
