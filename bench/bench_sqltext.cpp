// Multi-row insert batch: building statements and sending schedule-like rows
// to an SQLite file through ODBC.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "database/dbsettings.h"
#include "database/sqltext.h"

namespace {

// mkstemp creates the file and writes the final name into the array. The descriptor is closed at
// once because the database is opened by path; the caller removes the file.
std::string tempDbFile()
{
    char name[] = "/tmp/vt-bench-sqltext-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0)
        close(fd);
    return name;
}

// Quoting of typical names, some with apostrophes.
void BM_QuoteValues(benchmark::State& state)
{
    const std::string names[] = {"Mathematics I", "O'Brien's seminar", "Physics lab", "d'Artagnan"};
    size_t total = 0;
    for (auto _ : state) {
        for (const std::string& n : names) {
            std::string q = getQuotedInsertString(n);
            total += q.size();
            benchmark::DoNotOptimize(q);
        }
    }
    // The factor is the number of names above, so 100 iterations count as 400 items. Adding a name
    // means changing it too.
    state.SetItemsProcessed(state.iterations() * 4);
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_QuoteValues);

// Rows of the schedule table's width, sent in statements of commit_step rows.
// SQLite takes at most 500 rows in one statement.
void BM_BatchScheduleRows(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string file = tempDbFile();
    InitDBSettings();
    // Set after InitDBSettings so that this value is the one in force. 1000 rows then make 2
    // statements and 20000 rows make 40.
    dbSettings.commit_step = 500;
    vt::db::Connection db;
    if (db.open("Driver=SQLite3;Database=" + file) != 0 ||
        db.execute("create table TBSchedule (Schedule_Id int, Course_Id int, TurnPart_Id int, Room_Id int, "
                   "Day_Id int, Time_Id int, Duration int, Valid_From int, Valid_To int, Misc_Id int, "
                   "Merge_Id int, Flags int, Week_Flags varchar(63), Misc_Flags varchar(255))") != 0) {
        state.SkipWithError("no SQLite database");
        return;
    }
    // The shared batch now points to a local connection, so it is reset below before the
    // connection goes out of scope. The early return above happens before the pointer is set.
    insertBatch().connection = &db;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied with the clock stopped, so each pass inserts into an empty table.
        db.execute("delete from TBSchedule");
        state.ResumeTiming();
        // One transaction covers all the rows; with autocommit on, SQLite would commit after each
        // statement and that cost would dominate.
        db.setAutocommit(false);
        prepareInsertHandler("insert into TBSchedule (Schedule_Id, Course_Id, TurnPart_Id, Room_Id, Day_Id, "
                             "Time_Id, Duration, Valid_From, Valid_To, Misc_Id, Merge_Id, Flags, Week_Flags, "
                             "Misc_Flags)");
        // The 14 values follow the column order given to prepareInsertHandler. Row 701, for
        // example, gets course 1, turn part 701, room 101, day 2 and time 2.
        for (int64_t i = 1; i <= rows; ++i)
            insertHandler({i, i % 700, i % 3000, i % 200, i % 5 + 1, i % 14 + 1, int64_t{2}, int64_t{1},
                           int64_t{15}, int64_t{0}, int64_t{0}, int64_t{0},
                           std::string("1111111111111110000000000"), std::string("01")});
        // Must come before the commit, so that rows still waiting in the batch join this
        // transaction.
        insertHandlerFinish();
        db.commit();
        db.setAutocommit(true);
    }
    state.SetItemsProcessed(state.iterations() * rows);
    insertBatch() = InsertBatch{};
    db.close();
    std::remove(file.c_str());
}
BENCHMARK(BM_BatchScheduleRows)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
