// Publishing the L profile to PostgreSQL and loading it back (goal: each at
// most 10 s). Runs under scripts/pg-test-server, which names the server in
// VT_TEST_PG_CONN:
//   scripts/pg-test-server run build/bench/bench_database
// Each run uses a database of its own, dropped at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/profiles.h"
#include "database/dbexport.h"
#include "database/dbimport.h"
#include "database/dbsession.h"
#include "database/dbsettings.h"
#include "model/project.h"
#include "platform/db.h"
#include "platform/sys.h"

namespace {

// A fresh database on the server and a data folder whose dbsettings.ini
// names it; empty when VT_TEST_PG_CONN is not set.
struct BenchDatabase {
    std::string admin, name, folder;
    // Set as the constructor's last step, so it stays false if any earlier step returned. The
    // benchmarks check it before touching the server.
    bool ready = false;
    BenchDatabase()
    {
        const char* pg = std::getenv("VT_TEST_PG_CONN");
        if (!pg) return;
        admin = pg;
        // The process id keeps two benchmark processes running at once on the same machine from
        // choosing the same database.
        name = "vtbench" + std::to_string(getpid());
        vt::db::Connection db;
        if (db.open(admin) != 0 || db.execute("create database " + name) != 0) return;
        std::string conn = admin;
        const size_t at = conn.find("Database=");
        if (at == std::string::npos) {
            conn += ";Database=" + name;
        } else {
            const size_t end = conn.find(';', at);
            // Only the value after "Database=" is replaced and what follows is kept:
            // "Server=h;Database=a;Port=1" becomes "Server=h;Database=vtbench42;Port=1" for
            // process 42. When it is the last entry there is no closing semicolon and nothing is
            // appended.
            conn = conn.substr(0, at) + "Database=" + name + (end == std::string::npos ? "" : conn.substr(end));
        }
        char dir[] = "/tmp/vt-bench-db-XXXXXX";
        if (!mkdtemp(dir)) return;
        folder = dir;
        // Must come before dataPath below, so that the settings file is written to the temporary
        // folder.
        vt::sys::setDataFolder(folder);
        std::string error;
        if (!vt::sys::writeFileAtomic(vt::sys::dataPath("dbsettings.ini"),
                                      "[connection]\nexport_db_conn_str=" + conn + "\n", true, &error))
            return;
        ready = true;
    }
    // Cleans up after a partly finished constructor too: an empty name or folder means that step
    // was not reached, and "if exists" covers a create that failed. The drop goes through the
    // admin connection, because PostgreSQL refuses to drop the database a session is connected to;
    // force ends sessions still open on it.
    ~BenchDatabase()
    {
        if (!name.empty()) {
            vt::db::Connection db;
            if (db.open(admin) == 0) db.execute("drop database if exists " + name + " with (force)");
        }
        if (!folder.empty()) {
            std::remove((folder + "/dbsettings.ini").c_str());
            // rmdir removes only an empty folder, so the settings file has to go first.
            rmdir(folder.c_str());
        }
    }
};

BenchDatabase& database()
{
    // Built at the first call and destroyed at normal process exit, so both benchmarks share one
    // database.
    static BenchDatabase db;
    return db;
}

bool publishL(benchmark::State& state)
{
    ExportDbAction action(true, true);
    PublishReport rep;
    // The connection is tested first, so publishModel is not called without one. On failure the
    // benchmark is marked as skipped with both reasons, and the caller must return.
    if (!action.connected() || publishModel(action.db(), P(), {}, &rep) != 0) {
        state.SkipWithError(("publish failed: " + rep.reason + action.reason()).c_str());
        return false;
    }
    return true;
}

void BM_PublishL(benchmark::State& state)
{
    if (!database().ready) {
        state.SkipWithError("VT_TEST_PG_CONN names no server (run under scripts/pg-test-server)");
        return;
    }
    useGeneratedProfile("L");
    for (auto _ : state)
        if (!publishL(state)) return;
    state.counters["lessons"] = static_cast<double>(P().scheduleArray.size());
    state.counters["students"] = static_cast<double>(P().studentArray.size());
}
BENCHMARK(BM_PublishL)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadL(benchmark::State& state)
{
    if (!database().ready) {
        state.SkipWithError("VT_TEST_PG_CONN names no server (run under scripts/pg-test-server)");
        return;
    }
    useGeneratedProfile("L");
    // Published once outside the timed loop, so that there is a model to load and only the loading
    // is measured.
    if (!publishL(state)) return;
    for (auto _ : state) {
        DbLoadReport rep;
        if (LoadFromDB(true, {}, &rep) != 0) {
            state.SkipWithError(("load failed: " + rep.error).c_str());
            return;
        }
    }
    state.counters["lessons"] = static_cast<double>(P().scheduleArray.size());
}
BENCHMARK(BM_LoadL)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
