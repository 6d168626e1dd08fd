/*
 * Keeps an advisory lock on the shared database as four rows of TBSettings: a flag, a hashed code,
 * the holder and a time. LockDB checks for a lock, clears leftover rows and inserts its own in one
 * transaction; BreakDBLock removes them once the typed code matches the stored one. Both read the
 * state through ReadDBLock, which builds on readStringSetting. HashLockCode and LockCodeMatches
 * share one text format, so a change to either must keep the other able to read it.
 */
#include "database/dblock.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <vector>

#include "database/dbsession.h"
#include "database/dbsettings.h"
#include "model/log.h"
#include "model/settings.h"
#include "model/textforms.h"

namespace {

constexpr const char* kHashTag = "pbkdf2-sha256";
// Written into each stored value and read back from there, so a new number affects only locks made
// afterwards.
constexpr int kRounds = 20000;
constexpr size_t kSaltBytes = 16;
// LockCodeMatches takes a stored value as a hash only at exactly this length; another size makes
// existing hashes compare as plain text.
constexpr size_t kHashBytes = 32;
// LockDB pairs these with their values by index, and UnlockDB has one placeholder for each.
// ReadDBLock spells the names out itself, so a rename must be made there too.
constexpr const char* kLockNames[] = {"dblocked", "dbpassword", "dbuser", "dbtimestamp"};

std::string hex(const unsigned char* bytes, size_t n)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// Accepts only the lower-case digits that hex writes: "af" gives 175, "AF" fails. After a bad
// digit, out keeps the bytes decoded so far, so use it only on true.
bool unhex(const std::string& text, std::vector<unsigned char>& out)
{
    if (text.size() % 2 != 0) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        auto v = [](char c) {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        const int h = v(text[i]), l = v(text[i + 1]);
        if (h < 0 || l < 0) return false;
        out.push_back(static_cast<unsigned char>(h * 16 + l));
    }
    return true;
}

// out must have room for kHashBytes bytes.
bool derive(const std::string& code, const unsigned char* salt, size_t saltLen, int rounds, unsigned char* out)
{
    return PKCS5_PBKDF2_HMAC(code.data(), static_cast<int>(code.size()), salt, static_cast<int>(saltLen), rounds,
                             EVP_sha256(), static_cast<int>(kHashBytes), out) == 1;
}

// Text without a leading number reads as 0, so a flag of "" or "yes" means not locked.
int readsAsNumber(const std::string& v)
{
    return std::atoi(v.c_str());
}

}  // namespace

// Gives 0 for exactly one row, 1 for none or several, -1 for a failed query. The buffer changes
// only on 0, and a NULL value arrives there as empty text.
int readStringSetting(vt::db::Connection& db, const std::string& name, std::string& buffer)
{
    const char* sql = "select Value from TBSettings where Name = ?";
    dbSqlLog("%s", sql);
    std::vector<vt::db::Row> rows;
    if (db.query(sql, {name}, rows) != 0) {
        dbSqlLog("Error:%s", db.errorMessage().c_str());
        return -1;
    }
    if (rows.size() != 1) {
        dbSqlLog("Wrong number of results [expected 1, got %zu]", rows.size());
        return 1;
    }
    buffer = rows[0].empty() ? std::string() : rows[0][0].value_or("");
    return 0;
}

// Folds "no such row" and "query failed" into -1 for callers that need no distinction.
int readSetting(vt::db::Connection& db, const std::string& name, std::string& value)
{
    return readStringSetting(db, name, value) == 0 ? 0 : -1;
}

int deleteSetting(vt::db::Connection& db, const std::string& name)
{
    const char* sql = "delete from TBSettings where Name = ?";
    dbSqlLog("%s", sql);
    if (db.execute(sql, {name}) != 0) {
        dbSqlLog("Error:%s", db.errorMessage().c_str());
        return -1;
    }
    return 0;
}

int UnlockDB(vt::db::Connection& db)
{
    const char* sql = "delete from TBSettings where Name in (?, ?, ?, ?)";
    dbSqlLog("%s", sql);
    if (db.execute(sql, {kLockNames[0], kLockNames[1], kLockNames[2], kLockNames[3]}) != 0) {
        dbSqlLog("Error:%s", db.errorMessage().c_str());
        return -1;
    }
    return 0;
}

int ReadDBLock(vt::db::Connection& db, DBLockInfo* info)
{
    std::string value;
    if (readStringSetting(db, "dblocked", value) != 0) return 0;
    const int locked = readsAsNumber(value);
    if (info) {
        *info = DBLockInfo();
        info->locked = locked;
        // The reads stop at the first that fails, leaving the later fields at their defaults.
        if (locked && readStringSetting(db, "dbpassword", info->code) == 0 &&
            readStringSetting(db, "dbuser", info->user) == 0)
            readStringSetting(db, "dbtimestamp", info->timestamp);
    }
    return locked;
}

int CheckForDBLock(DBLockInfo* info, bool quiet)
{
    if (info) *info = DBLockInfo();
    ExportDbAction action(quiet);
    if (!action.connected()) return 0;
    return ReadDBLock(action.db(), info);
}

int LockDB(const std::string& code, std::string* reason)
{
    auto fail = [&](const std::string& why) {
        qmzLog(LOG_MAJOR, "The database could not be locked: %s", why.c_str());
        if (reason) *reason = why;
        return -1;
    };
    ExportDbAction action(false);
    if (!action.connected()) return fail(action.reason());
    vt::db::Connection& db = action.db();
    const std::string stored = HashLockCode(code.substr(0, LOCK_CODE_MAX));
    if (stored.empty()) return fail("no random salt for the lock code could be had");
    // From here the delete and the insert stand or fall together, so a failed insert also brings
    // back the rows deleted before it.
    if (db.setAutocommit(false) != 0) return fail(db.errorMessage());
    DBLockInfo held;
    if (ReadDBLock(db, &held)) {
        db.rollback();
        return fail("it is locked by " + held.user + " since " + held.timestamp);
    }
    const char* insert = "insert into TBSettings (Name, Value) values (?, ?), (?, ?), (?, ?), (?, ?)";
    // A flag row holding "0" counts as unlocked but still occupies its name, and would make the
    // insert below collide with the unique key.
    if (UnlockDB(db) != 0) {
        const std::string error = db.errorMessage();
        db.rollback();
        return fail(error);
    }
    dbSqlLog("%s", insert);
    // The unique key on Name refuses this insert when another office put
    // its lock rows in since the check above.
    if (db.execute(insert, {kLockNames[0], "1", kLockNames[1], stored, kLockNames[2], GetUser(), kLockNames[3],
                            GetTimestampStr(" ")}) != 0 ||
        db.commit() != 0) {
        // The message is copied first because later calls on the connection may replace it.
        const std::string error = db.errorMessage();
        dbSqlLog("Error:%s", error.c_str());
        db.rollback();
        // Read again after the rollback, to tell a lock won by someone else from an ordinary
        // database error.
        DBLockInfo other;
        if (ReadDBLock(db, &other))
            return fail("it was locked meanwhile by " + other.user + " since " + other.timestamp);
        return fail(error);
    }
    qmzLog(LOG_INFO, "Database locked by %s", GetUser().c_str());
    return 0;
}

// 0 when the lock is gone or none was found, 1 when the code does not match, -1 with the reason on
// an error.
int BreakDBLock(const std::string& code, std::string* reason)
{
    ExportDbAction action(false);
    if (!action.connected()) {
        if (reason) *reason = action.reason();
        return action.state() == ExportDbAction::Failed ? -1 : 0;
    }
    vt::db::Connection& db = action.db();
    DBLockInfo held;
    if (!ReadDBLock(db, &held)) return 0;
    if (!LockCodeMatches(code, held.code)) return 1;
    if (UnlockDB(db) != 0) {
        if (reason) *reason = db.errorMessage();
        qmzLog(LOG_MAJOR, "The database lock could not be broken: %s", db.errorMessage().c_str());
        return -1;
    }
    qmzLog(LOG_INFO, "Database lock of %s broken by %s", held.user.c_str(), GetUser().c_str());
    return 0;
}

std::string GetUser()
{
    return settings().userName.substr(0, std::min(settings().userName.size(), LOCK_USER_MAX));
}

// Gives tag$rounds$salt$hash, with salt and hash in hex: 13 + 1 + 5 + 1 + 32 + 1 + 64 = 117
// characters at the present sizes. Empty when the salt or the derivation fails, which LockDB
// treats as an error.
std::string HashLockCode(const std::string& code)
{
    unsigned char salt[kSaltBytes];
    unsigned char hash[kHashBytes];
    if (RAND_bytes(salt, sizeof salt) != 1 || !derive(code, salt, sizeof salt, kRounds, hash)) return {};
    return std::string(kHashTag) + "$" + std::to_string(kRounds) + "$" + hex(salt, sizeof salt) + "$" +
           hex(hash, sizeof hash);
}

bool LockCodeMatches(const std::string& typed, const std::string& stored)
{
    const std::string tag = std::string(kHashTag) + "$";
    // A value not in the hashed format is compared as plain text, here and in the checks below.
    if (stored.compare(0, tag.size(), tag) != 0) return typed == stored;
    const size_t a = tag.size();
    // With 20000 rounds, a is 14, b is 19 and c is 52: the salt fills 20 to 51 and the hash starts
    // at 53.
    const size_t b = stored.find('$', a);
    const size_t c = b == std::string::npos ? b : stored.find('$', b + 1);
    if (c == std::string::npos) return typed == stored;
    const int rounds = std::atoi(stored.substr(a, b - a).c_str());
    std::vector<unsigned char> salt, want;
    if (rounds < 1 || !unhex(stored.substr(b + 1, c - b - 1), salt) || !unhex(stored.substr(c + 1), want) ||
        want.size() != kHashBytes)
        return typed == stored;
    unsigned char got[kHashBytes];
    // Cut to the same length as in LockDB before hashing, otherwise an overlong code would never
    // match its own lock.
    if (!derive(typed.substr(0, std::min(typed.size(), LOCK_CODE_MAX)), salt.data(), salt.size(), rounds, got))
        return false;
    return CRYPTO_memcmp(got, want.data(), kHashBytes) == 0;
}
