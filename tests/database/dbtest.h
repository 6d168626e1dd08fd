#pragma once
// Fixture pieces of the database tests: the databases they run against
// (SQLite through its ODBC driver always; PostgreSQL when VT_TEST_PG_CONN
// names a server), popup and log capture, and the settings file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "database/dbsettings.h"
#include "model/project.h"
#include "model/settings.h"
#include "platform/db.h"
#include "model/services.h"
#include "project/schoolyear.h"
#include "support/testsupport.h"

namespace vt::test {

enum class DbKind { Sqlite, Postgres };

inline void PrintTo(DbKind k, std::ostream* os)
{
    *os << (k == DbKind::Sqlite ? "sqlite" : "postgres");
}

inline std::string dbKindName(const ::testing::TestParamInfo<DbKind>& info)
{
    return info.param == DbKind::Sqlite ? "sqlite" : "postgres";
}

// The connection string of the database of `kind`, or "" when there is none
// (PostgreSQL without VT_TEST_PG_CONN). SQLite databases are files in `dir`.
inline std::string testConnectionString(DbKind kind, const TempDir& dir, const std::string& name = "test.db")
{
    if (kind == DbKind::Sqlite)
        return "Driver=SQLite3;Database=" + dir.file(name);
    const char* pg = std::getenv("VT_TEST_PG_CONN");
    return pg ? std::string(pg) : std::string();
}

// A name part unique to this test process: tests of one server run in parallel.
inline std::string uniqueName(const std::string& base)
{
    return base + std::to_string(getpid());
}

// A database of its own for one test: an SQLite file in `dir`, or a fresh
// database on the PostgreSQL test server, dropped again at the end.
class ScratchDatabase {
public:
    ScratchDatabase(DbKind kind, const TempDir& dir, const std::string& name = "scratch.db")
    {
        if (kind == DbKind::Sqlite) {
            conn_ = testConnectionString(kind, dir, name);
            return;
        }
        const char* pg = std::getenv("VT_TEST_PG_CONN");
        if (!pg) return;
        admin_ = pg;
        static int counter = 0;
        name_ = "vt" + std::to_string(getpid()) + "_" + std::to_string(++counter);
        vt::db::Connection db;
        if (db.open(admin_) != 0 || db.execute("create database " + name_) != 0) {
            ADD_FAILURE() << "cannot create a test database: " << db.errorMessage();
            name_.clear();
            return;
        }
        const size_t at = admin_.find("Database=");
        if (at == std::string::npos) {
            conn_ = admin_ + ";Database=" + name_;
        } else {
            const size_t end = admin_.find(';', at);
            conn_ = admin_.substr(0, at) + "Database=" + name_ + (end == std::string::npos ? "" : admin_.substr(end));
        }
    }
    ~ScratchDatabase()
    {
        if (name_.empty()) return;
        vt::db::Connection db;
        if (db.open(admin_) == 0) db.execute("drop database if exists " + name_ + " with (force)");
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    bool available() const { return !conn_.empty(); }
    const std::string& connection() const { return conn_; }

private:
    std::string conn_, admin_, name_;
};

// dbsettings.ini in the data folder naming `connection` for publish and load.
inline void writeExportSettings(const std::string& dataFolder, const std::string& connection,
                                const std::string& extra = "")
{
    writeFile(dataFolder + "dbsettings.ini", "[connection]\nexport_db_conn_str=" + connection +
                                                 "\n[logging]\nuse_logger=1\n" + extra);
}

// A test on a scratch database of each kind, which dbsettings.ini in the
// data folder names for publish and load; `raw` is a connection of its own
// to it. The settings, the school year and the open project are restored
// at the end. Skipped for PostgreSQL without a server.
class DbCase : public ::testing::TestWithParam<DbKind> {
protected:
    void SetUp() override
    {
        savedSettings = settings();
        savedYear = schoolYearSettings();
        scratch = std::make_unique<ScratchDatabase>(GetParam(), dir);
        if (!scratch->available()) GTEST_SKIP() << "VT_TEST_PG_CONN is not set";
        writeExportSettings(data.path(), scratch->connection());
        ASSERT_EQ(0, raw.open(scratch->connection())) << raw.errorMessage();
    }
    void TearDown() override
    {
        raw.close();
        scratch.reset();
        settings() = savedSettings;
        ApplySchoolYearSettings(savedYear);
        ReplaceProject(nullptr);
    }

    ScopedDataFolder data;
    TempDir dir;
    std::unique_ptr<ScratchDatabase> scratch;
    vt::db::Connection raw;
    Settings savedSettings;
    SchoolYearSettings savedYear;
};

// Records every popup; confirmations answer from a script (then `fallback`).
class PopupRecorder {
public:
    struct Popup {
        std::string title, text;
        bool confirm;
    };
    PopupRecorder()
    {
        saved_ = services();
        services().messagePopup = [this](const std::string& t, const std::string& m) {
            popups.push_back({t, m, false});
        };
        services().confirmPopup = [this](const std::string& t, const std::string& m) {
            popups.push_back({t, m, true});
            if (onConfirm)
                onConfirm();
            if (next_ < answers.size())
                return answers[next_++];
            return fallback;
        };
        // The database layer's questions reach the same popups.
        savedDb_ = dbHooks();
        dbHooks().showError = [](const std::string& t, const std::string& m) { xlcMessagePopup(t, m); };
        dbHooks().askRetry = [](const std::string& t, const std::string& m) { return xlcConfirmPopup(t, m) == 1; };
    }
    ~PopupRecorder()
    {
        services() = saved_;
        dbHooks() = savedDb_;
    }
    PopupRecorder(const PopupRecorder&) = delete;
    PopupRecorder& operator=(const PopupRecorder&) = delete;

    int confirmCount() const
    {
        int n = 0;
        for (const Popup& p : popups)
            n += p.confirm ? 1 : 0;
        return n;
    }

    std::vector<Popup> popups;
    std::vector<int> answers;
    int fallback = 0;
    std::function<void()> onConfirm;  // runs before the answer is given

private:
    Services saved_;
    DbHooks savedDb_;
    size_t next_ = 0;
};

// SQL log lines seen while it lives.
inline std::vector<std::string> sqlLines(const LogCapture& log)
{
    std::vector<std::string> out;
    for (const auto& e : log.entries())
        if (e.kind == LogKind::Sql)
            out.push_back(e.message);
    return out;
}

}  // namespace vt::test
