/*
 * Tests the rotating recovery copies: how their names are built and read back, how
 * WriteRecoveryFile renumbers a folder, and when RecoveryTimer writes. Copies are numbered 1 to 9,
 * oldest first; once 9 is taken, a new copy becomes 9 and the others move down by one. Copy 1 is
 * then deleted if it dates from today and otherwise kept as the single 1OLDFILE. The timer tests
 * set a process-wide clock, which ClockGuard clears again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "model/services.h"
#include "model/project.h"
#include "project/projectfile.h"
#include "project/recovery.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

using vt::sys::DateTime;

// The weekday counts from Monday as 0 and is not checked against the date, so callers must pass a
// matching pair, such as 3 for Thursday 31 December 2026.
DateTime at(int year, int month, int day, int hour, int minute, int weekday)
{
    DateTime t;
    t.year = year, t.month = month, t.day = day, t.hour = hour, t.minute = minute, t.weekday = weekday;
    return t;
}

// The .xml files of a folder (logs may be written there too).
std::set<std::string> filesIn(const std::string& folder)
{
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".xml") out.insert(e.path().filename().string());
    return out;
}

// Writes the path into the file, so a test can tell copies apart.
int writeMarker(const std::string& path)
{
    // The content keeps the name the copy had when it was written, even after later renames.
    vt::test::writeFile(path, path);
    return 0;
}

// Clears the test clock on leaving the scope, also when an ASSERT ends the test early. A clock
// left behind could refer to locals that no longer exist.
struct ClockGuard {
    ~ClockGuard() { vt::sys::setClock({}); }
};

// Noon and midnight are the edge cases, as both hours are written as 12: 00:05 gives 12-05AM and
// 12:00 gives 12-00PM.
TEST(RecoveryNames, TimePartIsTwelveHourClockWithEnglishNames)
{
    struct Case {
        DateTime t;
        const char* text;
    } cases[] = {
        {at(2026, 12, 31, 15, 7, 3), "03-07PM Thursday December 31 2026"},
        {at(2026, 1, 5, 0, 5, 0), "12-05AM Monday January 05 2026"},
        {at(2026, 6, 14, 12, 0, 6), "12-00PM Sunday June 14 2026"},
        {at(2027, 3, 9, 11, 59, 1), "11-59AM Tuesday March 09 2027"},
    };
    for (const Case& c : cases) EXPECT_EQ(RecoveryTimeText(c.t), c.text);
    EXPECT_EQ(RecoveryFileName("/d/", 4, cases[0].t), "/d/4RECOVER03-07PM Thursday December 31 2026.xml");
}

// A copy's name starts with a digit from 1 to 9 and RECOVER, or with 1OLDFILE, in capitals, and
// ends in .xml. The time part is not checked here, as 1RECOVERx.xml shows. Files with other names
// must stay out of the rotation.
TEST(RecoveryNames, OnlyNumberedRecoverAndFirstOldFileNamesAreTaken)
{
    struct Case {
        const char* name;
        bool taken;
        int number;
        RecoveryKind kind;
    } cases[] = {
        {"9RECOVER03-07PM Thursday December 31 2026.xml", true, 9, RecoveryKind::Recover},
        {"1RECOVERx.xml", true, 1, RecoveryKind::Recover},
        {"1OLDFILE03-07PM Thursday December 31 2026.xml", true, 1, RecoveryKind::OldFile},
        {"RECOVERED plan.xml", false, 0, RecoveryKind::Recover},
        {"my plan RECOVER.xml", false, 0, RecoveryKind::Recover},
        {"0RECOVERx.xml", false, 0, RecoveryKind::Recover},
        {"10RECOVERx.xml", false, 0, RecoveryKind::Recover},
        {"2OLDFILEx.xml", false, 0, RecoveryKind::Recover},
        {"1RECOVERx.xml.bak", false, 0, RecoveryKind::Recover},
        {"3recoverx.xml", false, 0, RecoveryKind::Recover},
        {"1RECOVER", false, 0, RecoveryKind::Recover},
    };
    for (const Case& c : cases) {
        RecoveryEntry e;
        ASSERT_EQ(ParseRecoveryName(c.name, &e), c.taken) << c.name;
        if (!c.taken) continue;
        EXPECT_EQ(e.number, c.number) << c.name;
        EXPECT_EQ(e.kind, c.kind) << c.name;
    }
}

TEST(RecoveryNames, DateIsReadBackFromTheTimePart)
{
    int d = 0, m = 0, y = 0;
    ASSERT_TRUE(RecoveryNameDate("5RECOVER03-07PM Thursday December 31 2026.xml", &d, &m, &y));
    EXPECT_EQ(d, 31);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(y, 2026);
    // These fail for different reasons: no blanks to split at, an unknown month name, and one word
    // too many after the year.
    EXPECT_FALSE(RecoveryNameDate("5RECOVERnoblanks.xml", &d, &m, &y));
    EXPECT_FALSE(RecoveryNameDate("5RECOVER03-07PM Thursday Smarch 31 2026.xml", &d, &m, &y));
    EXPECT_FALSE(RecoveryNameDate("5RECOVER03-07PM Thursday December 31 2026 extra.xml", &d, &m, &y));
}

TEST(RecoveryFiles, NumbersGrowUpToNineThenCopiesMoveDown)
{
    vt::test::TempDir dir;
    const DateTime day1 = at(2026, 12, 30, 10, 0, 2);
    for (int i = 1; i <= 9; ++i) {
        DateTime t = day1;
        t.minute = i;
        std::string path = WriteRecoveryFile(dir.path(), t, writeMarker);
        EXPECT_EQ(path, RecoveryFileName(dir.path(), i, t));
    }
    // Things that merely look similar are never touched.
    vt::test::writeFile(dir.file("RECOVERED plan.xml"), "mine");
    vt::test::writeFile(dir.file("0RECOVERx.xml"), "mine");
    vt::test::writeFile(dir.file("2OLDFILEx.xml"), "mine");

    // The tenth write falls on the next day. Copy 1 is from the day before and becomes 1OLDFILE,
    // copies 2 to 9 become 1 to 8, and the new one takes 9.
    const DateTime day2 = at(2026, 12, 31, 9, 0, 3);
    std::string path = WriteRecoveryFile(dir.path(), day2, writeMarker);
    EXPECT_EQ(path, RecoveryFileName(dir.path(), 9, day2));

    std::set<std::string> expected = {"RECOVERED plan.xml", "0RECOVERx.xml", "2OLDFILEx.xml"};
    for (int i = 2; i <= 9; ++i) {
        DateTime t = day1;
        t.minute = i;
        expected.insert(std::to_string(i - 1) + "RECOVER" + RecoveryTimeText(t) + ".xml");
    }
    DateTime first = day1;
    first.minute = 1;
    expected.insert("1OLDFILE" + RecoveryTimeText(first) + ".xml");
    expected.insert("9RECOVER" + RecoveryTimeText(day2) + ".xml");
    EXPECT_EQ(filesIn(dir.path()), expected);
    EXPECT_EQ(vt::test::readFile(dir.file("RECOVERED plan.xml")), "mine");
    // The renamed copy keeps its content.
    DateTime second = day1;
    second.minute = 2;
    EXPECT_EQ(vt::test::readFile(dir.file("1RECOVER" + RecoveryTimeText(second) + ".xml")),
              RecoveryFileName(dir.path(), 2, second));
}

// Copy 1 must be compared with today by its full date. The weekday alone would confuse 24 with 31
// December, both Thursdays, and day and month alone would confuse 2025 with 2026.
TEST(RecoveryFiles, FirstCopyOfTodayIsDeletedButSameWeekdayOfAnEarlierWeekIsKept)
{
    struct Case {
        DateTime firstCopy;
        bool keptAsOldFile;
    } cases[] = {
        {at(2026, 12, 31, 8, 0, 3), false},  // today
        {at(2026, 12, 24, 8, 0, 3), true},   // Thursday a week ago
        {at(2025, 12, 31, 8, 0, 2), true},   // the same date a year ago
    };
    const DateTime now = at(2026, 12, 31, 16, 0, 3);
    for (const Case& c : cases) {
        vt::test::TempDir dir;
        const std::string firstName = "1RECOVER" + RecoveryTimeText(c.firstCopy) + ".xml";
        vt::test::writeFile(dir.file(firstName), "one");
        // Fills numbers 2 to 9, so the next write has to move copies down.
        for (int i = 2; i <= 9; ++i) vt::test::writeFile(dir.file(std::to_string(i) + "RECOVERx" + std::to_string(i) + ".xml"), "");
        vt::test::writeFile(dir.file("1OLDFILEprevious.xml"), "older");
        ASSERT_FALSE(WriteRecoveryFile(dir.path(), now, writeMarker).empty());
        std::set<std::string> files = filesIn(dir.path());
        EXPECT_FALSE(files.count(firstName));
        const std::string old = "1OLDFILE" + RecoveryTimeText(c.firstCopy) + ".xml";
        EXPECT_EQ(files.count(old), c.keptAsOldFile ? 1u : 0u) << old;
        // Only one old-day copy is ever left.
        EXPECT_EQ(files.count("1OLDFILEprevious.xml"), c.keptAsOldFile ? 0u : 1u);
        EXPECT_EQ(files.size(), 10u);
    }
}

// Two files can share number 1, and one write has to remove both. The gap from 2 to 8 is not
// closed: copy 9 moves down just one place.
TEST(RecoveryFiles, TwoFirstCopiesOfTodayAreBothDeleted)
{
    vt::test::TempDir dir;
    const DateTime now = at(2026, 12, 31, 16, 0, 3);
    vt::test::writeFile(dir.file("1RECOVER01-00PM Thursday December 31 2026.xml"), "");
    vt::test::writeFile(dir.file("1RECOVER02-00PM Thursday December 31 2026.xml"), "");
    vt::test::writeFile(dir.file("9RECOVER03-00PM Thursday December 31 2026.xml"), "");
    ASSERT_FALSE(WriteRecoveryFile(dir.path(), now, writeMarker).empty());
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"8RECOVER03-00PM Thursday December 31 2026.xml",
                                                          "9RECOVER" + RecoveryTimeText(now) + ".xml"}));
}

TEST(RecoveryFiles, CopiesAreOwnerOnlyAndAFailedWriteIsReported)
{
    vt::test::TempDir dir;
    vt::test::LogCapture log;
    const DateTime now = at(2026, 12, 31, 16, 0, 3);
    std::string path = WriteRecoveryFile(dir.path(), now, writeMarker);
    ASSERT_FALSE(path.empty());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(log.contains("Saved recovery file: " + path));

    // The writer reports failure with -1, and the caller sees an empty path and a major log entry.
    EXPECT_EQ(WriteRecoveryFile(dir.path(), now, [](const std::string&) { return -1; }), "");
    EXPECT_TRUE(log.contains("Recovery file not saved", LOG_MAJOR));
    // The file mask is back to what it was.
    mode_t mask = ::umask(022);
    ::umask(mask);
    // The umask can only be read by setting it, hence the set and restore above. A leftover 077
    // would make files created later owner-only as well.
    EXPECT_NE(mask, 077u);
}

TEST(RecoveryTimer, WritesEveryTwentiethTickAndHoldsWhileBusyOrDisabled)
{
    vt::test::ScopedDataFolder data;
    ClockGuard clock;
    vt::sys::setClock([] { return at(2026, 12, 31, 10, 0, 3); });
    RecoveryTimer timer;
    int written = 0;
    auto writer = [&](const std::string& path) {
        ++written;
        return writeMarker(path);
    };
    for (int i = 0; i < 19; ++i) EXPECT_EQ(timer.tick(true, writer), "");
    EXPECT_EQ(written, 0);
    {
        // Ticks held back while busy or disabled write nothing and do not lose the 19 already
        // counted, so the next free tick writes at once.
        BusyScope busy;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(timer.tick(true, writer), "");
    }
    EXPECT_EQ(timer.tick(false, writer), "");
    EXPECT_EQ(written, 0);
    EXPECT_EQ(timer.tick(true, writer), RecoveryFileName(data.path(), 1, vt::sys::now()));
    EXPECT_EQ(written, 1);
    EXPECT_EQ(timer.seconds(), 0);
}

// 10080 ticks at one copy per 20 give 504 copies, the first at 00:19 on Monday and the last at
// 23:59 on Sunday 3 January.
TEST(RecoveryTimer, AWeekOfMinuteTicksKeepsNineNewestAndYesterdaysLast)
{
    vt::test::ScopedDataFolder data;
    ClockGuard clock;
    // Monday 28 December 2026, 00:00, one tick a minute for seven days.
    int minutes = 0;
    // Reads minutes by reference, so the loop counter below is also the clock. The start is a
    // Monday, so the day index doubles as the weekday. Day 4 gives the 32nd, which is turned into
    // 1 January 2027.
    auto clockAt = [&] {
        int day = minutes / (24 * 60);
        DateTime t = at(2026, 12, 28 + day, (minutes / 60) % 24, minutes % 60, day);
        if (t.day > 31) t.day -= 31, t.month = 1, t.year = 2027;
        return t;
    };
    vt::sys::setClock(clockAt);
    RecoveryTimer timer;
    std::vector<DateTime> writtenAt;
    for (minutes = 0; minutes < 7 * 24 * 60; ++minutes) {
        if (!timer.tick(true, writeMarker).empty()) writtenAt.push_back(clockAt());
    }
    ASSERT_EQ(writtenAt.size(), 7u * 24 * 3);
    std::set<std::string> expected;
    for (int i = 1; i <= 9; ++i) {
        // With 504 entries, i from 1 to 9 picks indexes 495 to 503, so number 9 is the newest
        // copy.
        const DateTime& t = writtenAt[writtenAt.size() - 10 + i];
        expected.insert(std::to_string(i) + "RECOVER" + RecoveryTimeText(t) + ".xml");
    }
    // The last copy written the day before (Saturday 2 January).
    DateTime lastOfYesterday{};
    // During Sunday, Saturday's copies reach number 1 in turn and each replaces the old-day copy,
    // so the one from 23:59 is the last to do so.
    for (const DateTime& t : writtenAt)
        if (t.day == 2 && t.month == 1) lastOfYesterday = t;
    expected.insert("1OLDFILE" + RecoveryTimeText(lastOfYesterday) + ".xml");
    EXPECT_EQ(filesIn(data.path()), expected);
}

// Saving and loading must count as busy whenever they report progress, so that a timer firing from
// within them cannot write a copy of a half-loaded project.
TEST(RecoveryTimer, TicksDuringALoadOrASaveWriteNothing)
{
    vt::test::ScopedDataFolder data;
    vt::test::buildSmallFaculty();
    RecoveryTimer timer;
    int ticked = 0, busyTicks = 0;
    // A whole period of ticks arrives at each progress step, as from the event pump.
    ProjectFileProgress saved = projectFileProgress();
    projectFileProgress().percent = [&](int) {
        ++ticked;
        if (IsBusy()) ++busyTicks;
        for (int i = 0; i < 20; ++i) EXPECT_EQ(timer.tick(true, writeMarker), "");
    };
    const std::string file = data.file("plan.xml");
    SaveReport saveReport;
    const int saveRc = SaveXml(file, P(), ProjectFileHeader::current(), &saveReport);
    const int savedTicks = ticked;
    Project loaded;
    ProjectFileHeader header = ProjectFileHeader::current();
    LoadReport loadReport;
    const int loadRc = LoadXml(file, loaded, header, LoadSections{}, &loadReport);
    // Put back before the first ASSERT, which could return from the test and leave a callback
    // holding references to dead locals.
    projectFileProgress() = saved;
    ASSERT_EQ(saveRc, 0) << saveReport.error;
    ASSERT_EQ(loadRc, 0) << loadReport.error;
    EXPECT_GT(savedTicks, 0);
    EXPECT_GT(ticked, savedTicks);
    EXPECT_EQ(busyTicks, ticked);
    // Ticks that arrive while busy are not counted at all.
    EXPECT_EQ(timer.seconds(), 0);
    EXPECT_TRUE(ListRecoveryFiles(data.path()).empty());
    EXPECT_FALSE(IsBusy());
}

TEST(RecoveryCopyName, DatedCopyBesideTheFile)
{
    ClockGuard clock;
    vt::sys::setClock([] {
        DateTime t = at(2026, 12, 31, 15, 7, 3);
        // at() does not set the seconds, and the expected name ends in them: 15:07:09 becomes
        // 150709.
        t.second = 9;
        return t;
    });
    EXPECT_EQ(GetCopyName("/home/u/plan.xml"), "/home/u/plan_12-31-2026_150709.xml");
    EXPECT_EQ(GetCopyName("abc"), "abc_12-31-2026_150709.xml");
    // Only a real extension is taken off.
    EXPECT_EQ(GetCopyName("/home/u/PLAN.XML"), "/home/u/PLAN_12-31-2026_150709.xml");
    EXPECT_EQ(GetCopyName("/home/u/plan"), "/home/u/plan_12-31-2026_150709.xml");
    // Another extension stays part of the name and the date goes after it. In the next case the
    // whole name is the extension, so nothing is left before the date.
    EXPECT_EQ(GetCopyName("/home/u/plan.backup"), "/home/u/plan.backup_12-31-2026_150709.xml");
    EXPECT_EQ(GetCopyName(".xml"), "_12-31-2026_150709.xml");
}

}  // namespace
