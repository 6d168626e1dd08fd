// Lessons shared between offices through the database, on SQLite and on the
// PostgreSQL test server: two offices planning different programmes keep
// each other's work, a second office waits for the first, a lock of another
// user or a failure changes nothing, rows the project cannot take are passed
// over.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "database/dbexport.h"
#include "database/dbimport.h"
#include "database/dblock.h"
#include "database/dbsession.h"
#include "database/dbsettings.h"
#include "database/schedulesync.h"
#include "dbtest.h"
#include "model/model.h"
#include "model/settings.h"
#include "platform/db.h"
#include "project/projectfile.h"
#include "project/projectgen.h"
#include "project/schoolyear.h"
#include "support/testsupport.h"

namespace {

using vt::test::DbKind;

// Describes a lesson by its content as one string. The id is left out, so lessons that differ in
// nothing but their id compare equal between projects and the database.
std::string key(const Schedule& s)
{
    return std::to_string(s.course_id) + "|" + std::to_string(s.turn_part_id) + "|" + std::to_string(s.room_id) +
           "|" + std::to_string(s.day) + "|" + std::to_string(s.start) + "|" + std::to_string(s.duration) + "|" +
           std::to_string(s.fromWeek) + "-" + std::to_string(s.toWeek) + "|" + std::to_string(s.flags) + "|" +
           s.week_flags + "|" + s.misc_flags;
}

// SetUp publishes a generated sample project, so the open project and the database begin with the
// same lessons. Each office is stood for by one programme, and a test edits lessons in the
// project, synchronises, and compares sorted keys of the project with those read through `raw`.
// The tests act on the global open project P(), so playing two offices means exchanging that
// project.
class ScheduleSyncDb : public vt::test::DbCase {
protected:
    void SetUp() override
    {
        DbCase::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        raw.setTextEncoding("UTF-8");

        ProjectFileHeader h;
        // The generator also fills the header, whose settings and school year are applied next so
        // that they match the generated project.
        ReplaceProject(GenerateSampleProject(2, &h));
        h.misc.applyTo(settings());
        ApplySchoolYearSettings(h.schoolYear);
        // The two programmes with the most lessons: one for each office.
        std::map<int, int> lessons;
        // A lesson counts for each programme its turn part belongs to, so the counts can add up to
        // more than the number of lessons.
        for (const Program& g : P().programArray)
            for (const Schedule& s : P().scheduleArray)
                if (TurnPartInPrograms(s.turn_part_id, {g.id})) ++lessons[g.id];
        std::vector<std::pair<int, int>> byCount;
        for (const auto& [id, n] : lessons) byCount.push_back({n, id});
        // Sorting through reverse iterators puts the largest count first, and on equal counts the
        // larger id. For example {5,1}, {9,2}, {5,3} becomes {9,2}, {5,3}, {5,1}, and the offices
        // get programmes 2 and 3.
        std::sort(byCount.rbegin(), byCount.rend());
        ASSERT_GE(byCount.size(), 2u) << "the sample plans at least two programmes";
        // editLessonsOf changes one lesson and removes another, so the smaller of the two
        // programmes needs at least two.
        ASSERT_GE(byCount[1].first, 2);
        officeA = {byCount[0].second};
        officeB = {byCount[1].second};
        ExportDbAction action(true);
        ASSERT_TRUE(action.connected()) << action.reason();
        PublishReport rep;
        // Everything is published, not just the two offices' programmes, so a synchronisation also
        // finds lessons that belong to neither office.
        ASSERT_EQ(0, publishModel(action.db(), P(), {}, &rep)) << rep.reason;
    }
    // The lessons of `lessons` within (or outside) the programmes, as sorted keys.
    static std::vector<std::string> keys(const std::vector<Schedule>& lessons, const std::vector<int>& programs,
                                         bool within)
    {
        std::vector<std::string> out;
        for (const Schedule& s : lessons)
            if (TurnPartInPrograms(s.turn_part_id, programs) == within) out.push_back(key(s));
        // Sorting makes the comparison independent of storage order. Equal keys are kept, so a
        // lesson stored twice still shows as a difference.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<Schedule> dbLessons()
    {
        std::vector<vt::db::Row> rows;
        // Reads through the test's own connection rather than the one the synchronisation uses, so
        // it sees what was really committed.
        EXPECT_EQ(0, raw.query(TB_SCHEDULE_SELECT, {}, rows)) << raw.errorMessage();
        std::vector<Schedule> out;
        for (const auto& r : rows) out.push_back(scheduleFromDbRow(r));
        return out;
    }
    std::vector<std::string> dbKeys()
    {
        std::vector<std::string> out;
        for (const Schedule& s : dbLessons()) out.push_back(key(s));
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> allKeys(const std::vector<Schedule>& lessons)
    {
        std::vector<std::string> out;
        for (const Schedule& s : lessons) out.push_back(key(s));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Changes one lesson of the programmes and removes another, in the open project.
    static void editLessonsOf(const std::vector<int>& programs, int room)
    {
        std::vector<Schedule>& lessons = P().scheduleArray;
        auto first = std::find_if(lessons.begin(), lessons.end(),
                                  [&](const Schedule& s) { return TurnPartInPrograms(s.turn_part_id, programs); });
        ASSERT_NE(first, lessons.end());
        first->room_id = room;
        // Toggling a bit guarantees a different key even if the lesson was already in the given
        // room.
        first->flags ^= 0x1;
        // The test with the refusing trigger recognises the edited lesson's row by this text.
        first->misc_flags = "{moved}";
        // The search starts after the changed lesson, so the one removed is a different lesson.
        auto second = std::find_if(first + 1, lessons.end(),
                                   [&](const Schedule& s) { return TurnPartInPrograms(s.turn_part_id, programs); });
        ASSERT_NE(second, lessons.end());
        lessons.erase(second);
    }
    // Makes `p` the open project and returns the one open before.
    static std::unique_ptr<Project> open(std::unique_ptr<Project> p) { return ReplaceProject(std::move(p)); }

    std::vector<int> officeA, officeB;
};

}  // namespace

TEST_P(ScheduleSyncDb, TwoOfficesSynchronisingDifferentProgrammesEndWithBothProgrammesLessonsIntact)
{
    // A copy from before any edit; the expected counts and the lessons of neither office are
    // worked out from it.
    const std::vector<Schedule> base = P().scheduleArray;
    std::unique_ptr<Project> b = CloneProject(P());
    editLessonsOf(officeA, P().roomArray.back().id);  // office A, in the open project
    const std::vector<std::string> editedA = keys(P().scheduleArray, officeA, true);
    // From here `a` holds office A's edited project and the clone is open. The exchange further
    // down makes A's project the open one again and leaves B's in `b`.
    std::unique_ptr<Project> a = open(std::move(b));
    editLessonsOf(officeB, P().roomArray.front().id);  // office B
    const std::vector<std::string> editedB = keys(P().scheduleArray, officeB, true);
    b = open(std::move(a));
    // Makes sure the edits changed something, since otherwise the final comparisons would prove
    // nothing.
    ASSERT_NE(editedA, keys(base, officeA, true));
    ASSERT_NE(editedB, keys(base, officeB, true));

    ScheduleSyncReport rep;
    ASSERT_EQ(0, SyncSchedules(officeA, {}, &rep)) << rep.reason;  // A first
    EXPECT_EQ(static_cast<int>(editedA.size()), rep.kept);
    // Office A removed one lesson, so it had editedA.size() + 1 in the base, and the rest come
    // from the database. With 50 lessons in the base and 11 left to A, 50 - 11 - 1 = 38 are
    // loaded.
    EXPECT_EQ(static_cast<int>(base.size() - editedA.size() - 1), rep.loaded);
    EXPECT_EQ(0, rep.passedOver);
    a = open(std::move(b));
    ASSERT_EQ(0, SyncSchedules(officeB, {}, &rep)) << rep.reason;  // then B
    b = open(std::move(a));
    // After the first two runs office B has A's edits, but A still holds B's old lessons. This
    // third run brings B's edits into A's project.
    ASSERT_EQ(0, SyncSchedules(officeA, {}, &rep)) << rep.reason;  // and A again

    const std::vector<std::string> others = keys(base, {officeA[0], officeB[0]}, false);
    // P() is office A's project and `b` office B's; both must hold the same three sets of lessons.
    for (const Project* office : {&P(), b.get()}) {
        EXPECT_EQ(editedA, keys(office->scheduleArray, officeA, true));
        EXPECT_EQ(editedB, keys(office->scheduleArray, officeB, true));
        EXPECT_EQ(others, keys(office->scheduleArray, {officeA[0], officeB[0]}, false));
    }
    EXPECT_EQ(allKeys(P().scheduleArray), dbKeys());
    EXPECT_EQ(allKeys(b->scheduleArray), dbKeys());
    // Every lesson of the project has its own id.
    std::vector<int> ids;
    for (const Schedule& s : P().scheduleArray) ids.push_back(s.id);
    std::sort(ids.begin(), ids.end());
    // In a sorted list equal ids stand next to each other, so finding no equal neighbours means
    // there are no duplicates.
    EXPECT_EQ(ids.end(), std::adjacent_find(ids.begin(), ids.end()));
}

TEST_P(ScheduleSyncDb, AnOfficeSynchronisingWhileAnotherDoesWaitsAndChangesNothing)
{
    editLessonsOf(officeA, P().roomArray.back().id);
    // The hook runs inside the first synchronisation, which cannot go on until the hook returns.
    // Without a short time limit the second connection would wait for a lock that cannot be
    // released. SQLite takes the limit from the connection string, PostgreSQL from lock_timeout
    // below.
    const std::string second = GetParam() == DbKind::Sqlite ? scratch->connection() + ";Timeout=300"
                                                            : scratch->connection();
    // Both start at 0, so a hook that is not called, or that stops at a failed ASSERT, makes the
    // checks for -1 fail.
    int otherWriteResult = 0, otherSyncResult = 0;
    ScheduleSyncReport otherRep;
    ScheduleSyncHooks hooks;
    hooks.locked = [&] {
        // The other office's connection gives up quickly instead of waiting.
        vt::db::Connection other;
        ASSERT_EQ(0, other.open(second)) << other.errorMessage();
        if (GetParam() == DbKind::Postgres) {
            ASSERT_EQ(0, other.execute("set lock_timeout = 300"));
        }
        // This would empty the table if it got through, and the comparison at the end of the test
        // would then fail.
        otherWriteResult = other.execute("delete from TBSchedule");
        otherSyncResult = SyncSchedulesOn(other, officeB, {}, &otherRep);
    };
    ScheduleSyncReport rep;
    ASSERT_EQ(0, SyncSchedules(officeA, hooks, &rep)) << rep.reason;
    EXPECT_EQ(-1, otherWriteResult) << "a write of another office waits for the synchronisation";
    EXPECT_EQ(-1, otherSyncResult);
    EXPECT_NE(std::string::npos, otherRep.reason.find("could not be locked")) << otherRep.reason;
    EXPECT_EQ(allKeys(P().scheduleArray), dbKeys());
}

TEST_P(ScheduleSyncDb, ALockOfAnotherUserRefusesTheSynchronisationAndOnesOwnLockDoesNot)
{
    editLessonsOf(officeA, P().roomArray.back().id);
    const std::vector<Schedule> local = P().scheduleArray;
    const std::vector<std::string> before = dbKeys();
    const std::string me = settings().userName;
    // Holds who owns the lock and the status the synchronisation must return: 1 for a refusal, 0
    // for success.
    struct Case {
        std::string holder;
        int result;
    };
    // The refused case comes first because it leaves project and database unchanged, so `local`
    // and `before` still hold for the second case.
    for (const Case& c : {Case{"Other office", 1}, Case{me, 0}}) {
        SCOPED_TRACE(c.holder);
        // The lock is taken under the user name in the settings, so the name is switched for this
        // one call and put back before the synchronisation.
        settings().userName = c.holder;
        ASSERT_EQ(0, LockDB("code"));
        settings().userName = me;
        ScheduleSyncReport rep;
        EXPECT_EQ(c.result, SyncSchedules(officeA, {}, &rep)) << rep.reason;
        EXPECT_EQ(c.result, rep.status);
        if (c.result == 1) {
            EXPECT_EQ("Other office", rep.lock.user);
            EXPECT_EQ(allKeys(local), allKeys(P().scheduleArray));
            EXPECT_EQ(before, dbKeys());
            // Removes the other user's lock, so that the next round can take its own.
            ASSERT_EQ(0, BreakDBLock("code"));
        } else {
            EXPECT_EQ(allKeys(P().scheduleArray), dbKeys());
            EXPECT_EQ(keys(local, officeA, true), keys(P().scheduleArray, officeA, true));
        }
    }
}

TEST_P(ScheduleSyncDb, ARefusedRowOrAFullLessonStoreLeavesTheProjectAndTheDatabaseAsTheyWere)
{
    editLessonsOf(officeA, P().roomArray.back().id);
    const std::vector<std::string> before = dbKeys();
    const std::vector<std::string> local = allKeys(P().scheduleArray);
    {
        // The database refuses the edited lesson's row.
        if (GetParam() == DbKind::Sqlite) {
            // The trigger refuses rows marked {moved}, so one insert fails in the middle of
            // writing and the rest of the work must be undone. PostgreSQL needs a separate trigger
            // function for the same effect.
            ASSERT_EQ(0, raw.execute("create trigger refuse before insert on TBSchedule when new.Misc_Flags = "
                                     "'{moved}' begin select raise(abort, 'refused here'); end"));
        } else {
            ASSERT_EQ(0, raw.execute("create function refuse() returns trigger language plpgsql as $$ begin if "
                                     "new.misc_flags = '{moved}' then raise exception 'refused here'; end if; "
                                     "return new; end $$"));
            ASSERT_EQ(0, raw.execute("create trigger refuse before insert on TBSchedule for each row execute "
                                     "function refuse()"));
        }
        vt::test::PopupRecorder popups;  // the retry question answered no
        ScheduleSyncReport rep;
        EXPECT_EQ(-1, SyncSchedules(officeA, {}, &rep));
        // The reason must carry the database's own text as well as the statement that nothing was
        // changed.
        EXPECT_NE(std::string::npos, rep.reason.find("refused here")) << rep.reason;
        EXPECT_NE(std::string::npos, rep.reason.find("nothing was changed")) << rep.reason;
        EXPECT_EQ(before, dbKeys());
        EXPECT_EQ(local, allKeys(P().scheduleArray));
        // Dropped so that the next part can fail for no other reason than the full store.
        // PostgreSQL wants the table named when a trigger is dropped, SQLite does not.
        ASSERT_EQ(0, raw.execute("drop trigger refuse" + std::string(GetParam() == DbKind::Sqlite ? "" : " on TBSchedule")));
    }
    {
        // The office's own lessons fill the store but one place; the
        // database holds the other programmes' lessons.
        std::vector<Schedule>& lessons = P().scheduleArray;
        std::erase_if(lessons, [&](const Schedule& s) { return !TurnPartInPrograms(s.turn_part_id, officeA); });
        ASSERT_FALSE(lessons.empty());
        // A copy rather than a reference, because push_back may move the elements to new memory.
        const Schedule own = lessons.front();
        // Stops at MAX_SCHEDULES - 1, leaving one free place, which the other programmes' lessons
        // from the database overrun.
        while (lessons.size() < static_cast<size_t>(MAX_SCHEDULES - 1)) {
            lessons.push_back(own);
            // Gives the copies different ids: the one that makes the list 5 long gets 1005, the
            // next 1006.
            lessons.back().id = static_cast<int>(lessons.size()) + 1000;
        }
        const std::vector<std::string> full = allKeys(lessons);
        vt::test::LogCapture log;
        ScheduleSyncReport rep;
        EXPECT_EQ(-1, SyncSchedules(officeA, {}, &rep));
        EXPECT_NE(std::string::npos, rep.reason.find(std::to_string(MAX_SCHEDULES))) << rep.reason;
        EXPECT_TRUE(log.contains("lesson store is full"));
        // `before` is still the right comparison, since the refused attempt above changed nothing
        // either.
        EXPECT_EQ(before, dbKeys());
        EXPECT_EQ(full, allKeys(P().scheduleArray));
    }
}

TEST_P(ScheduleSyncDb, RowsOfAnUnknownTurnPartOrOutsideTheDayArePassedOverAndOwnRowsAreNotLoaded)
{
    // The database holds a lesson of office A that the project dropped: it
    // stays dropped.
    std::vector<Schedule>& lessons = P().scheduleArray;
    auto own = std::find_if(lessons.begin(), lessons.end(),
                            [&](const Schedule& s) { return TurnPartInPrograms(s.turn_part_id, officeA); });
    ASSERT_NE(own, lessons.end());
    // Taken before the erase, which makes the iterator `own` invalid.
    const std::string droppedKey = key(*own);
    lessons.erase(own);
    const std::vector<std::string> ownBefore = keys(lessons, officeA, true);
    // A lesson outside office A's programmes lends its valid course and turn part to the rows
    // below, so that each is wrong in one respect.
    const Schedule foreign = *std::find_if(lessons.begin(), lessons.end(), [&](const Schedule& s) {
        return !TurnPartInPrograms(s.turn_part_id, officeA);
    });
    // The five parameters are the schedule id, course, turn part, day and time slot. The rest is
    // fixed, including a duration of 2 slots and week 1 as both first and last week.
    const std::string insert =
        "insert into TBSchedule (Schedule_Id, Course_Id, TurnPart_Id, Room_Id, Day_Id, Time_Id, Duration, Valid_From, "
        "Valid_To, Misc_Id, Merge_Id, Flags, Week_Flags, Misc_Flags) values (?, ?, ?, 0, ?, ?, 2, 1, 1, 0, 0, 0, '', "
        "'')";
    ASSERT_EQ(0, raw.execute(insert, {int64_t{90001}, int64_t{foreign.course_id}, int64_t{987654}, int64_t{1},
                                      int64_t{1}}));  // an unknown turn part
    // Slots count from 0, so the number of slots is the first value past the end: with 10 slots
    // the last is 9, and 10 lies outside the day.
    ASSERT_EQ(0, raw.execute(insert, {int64_t{90002}, int64_t{foreign.course_id}, int64_t{foreign.turn_part_id},
                                      int64_t{1}, int64_t{P().timeList.count}}));  // past the last slot
    vt::test::LogCapture log;
    ScheduleSyncReport rep;
    ASSERT_EQ(0, SyncSchedules(officeA, {}, &rep)) << rep.reason;
    EXPECT_EQ(2, rep.passedOver);
    EXPECT_TRUE(log.contains("turn part 987654 is not in the project"));
    EXPECT_TRUE(log.contains("outside the day"));
    EXPECT_EQ(ownBefore, keys(P().scheduleArray, officeA, true));
    const std::vector<std::string> written = dbKeys();
    EXPECT_EQ(0, std::count(written.begin(), written.end(), droppedKey));
    // The database must equal the project afterwards, so the two rows passed over are no longer in
    // the table either.
    EXPECT_EQ(allKeys(P().scheduleArray), written);
}

INSTANTIATE_TEST_SUITE_P(Servers, ScheduleSyncDb, ::testing::Values(DbKind::Sqlite, DbKind::Postgres),
                         vt::test::dbKindName);
