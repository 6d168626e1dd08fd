// Exchange of the shown week with the planning-board program: the file
// written for it, the result read back, and the whole round trip through a
// stub that records how it was started and edits the file as the program
// would.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/planboard.h"
#include "engine/weekcommands.h"
#include "model/durations.h"
#include "model/project.h"
#include "model/services.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "modelfixture.h"
#include "support/testsupport.h"

namespace {

using vt::test::readFile;
using vt::test::writeFile;

constexpr int kWeek = 1;
constexpr int kSlots = 30;

// Tutors Čebulj, Kos and Novak (no lessons). Record 0: the locked lesson of
// Čebulj and Kos, Monday slots 0-1 (group B); record 1: Kos's lesson,
// Tuesday slots 3-4 (group A); record 2: an hour of Čebulj not placed.
class PlanBoard : public enginetest::ModelTest {
protected:
    PlanBoard()
    {
        previousFolder = vt::sys::dataFolder();
        folder = dir.path() + "data folder/";
        vt::sys::makeFolders(folder);
        vt::sys::setDataFolder(folder);
        Config().language = 1;
        settings().advanced.FennoplanTimeout = 0;
        NeedToBeSaved(0);
        DiscardShuffleUndo();
        cebulj = b.tutor("Ana", "\xC8" "ebulj");
        kos = b.tutor("Bor", "Kos");
        novak = b.tutor("Cene", "Novak");
        room = b.room("R1");
        locked = weekly("Locked", {cebulj, kos}, "B");
        lockedLesson = lesson(locked, room, 0, 0, 2);
        GetScheduleById(lockedLesson)->flags |= SCHEDULE_FLAG_LOCKED;
        free1 = weekly("Free", {kos}, "A");
        freeLesson = lesson(free1, room, 1, 3, 2);
        weekly("Unplaced", {cebulj}, "C");
    }
    ~PlanBoard() override
    {
        vt::sys::setDataFolder(previousFolder);
        settings().advanced = AdvancedSettings{};
        NeedToBeSaved(0);
        DiscardShuffleUndo();
    }
    Unit weekly(const std::string& name, std::initializer_list<int> tutors, const std::string& groupName)
    {
        Unit u = unit(name, tutors, {b.group(groupName, br)});
        insertDurationForPeriod(&getTurnById(u.turn)->durations, 1, 52, "1");
        return u;
    }
    static std::string row(const std::string& name, const std::map<int, int>& cells, int days = 5)
    {
        std::string r = name + ",";
        for (int c = 0; c < days * kSlots; ++c) {
            if (c) r += ",";
            auto it = cells.find(c);
            r += std::to_string(it == cells.end() ? -1 : it->second);
        }
        return r + "\r\n";
    }
    static std::string outRow(const std::map<int, int>& cells, int days = 5)
    {
        std::string r = row("", cells, days);
        return r.substr(1);
    }
    static std::string slotLine()
    {
        std::string s;
        for (int i = 0; i < kSlots; ++i) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "%02d:%02d", 7 + i / 2, i % 2 ? 30 : 0);
            s += (i ? "," : "") + std::string(buf);
        }
        return s + "\r\n";
    }

    // A stub of the planning-board program: records its arguments and a copy
    // of the file it was given, then (unless told otherwise) writes the
    // tutor rows back with each record of `moves` (record:first cell) moved.
    std::string stub(const std::string& moves, int exitStatus = 0, bool write = true, int sleepSeconds = 0)
    {
        const std::string path = dir.path() + "Fenno plan stub";
        std::string s = "#!/bin/sh\n";
        s += "printf '%s\\n' \"$#\" \"$@\" > '" + dir.path() + "args'\n";
        s += "cp \"$1\" '" + dir.path() + "given'\n";
        if (sleepSeconds) s += "sleep " + std::to_string(sleepSeconds) + "\n";
        if (write)
            s += "awk -v moves='" + moves + R"(' '
BEGIN { FS = ","; OFS = ","; k = split(moves, m, " ") }
{ sub(/\r$/, "") }
NR == 1 { n = $5; next }
NR <= 2 + n { next }
{
    $1 = ""
    for (j = 1; j <= k; j++) {
        split(m[j], p, ":"); len = 0
        for (i = 2; i <= NF; i++) if ($i == p[1]) { $i = -1; len++ }
        for (i = 0; i < len; i++) $(2 + p[2] + i) = p[1]
    }
    line = $2
    for (i = 3; i <= NF; i++) line = line "," $i
    printf "%s\r\n", line
}' "$1" > "$2"
)";
        s += "exit " + std::to_string(exitStatus) + "\n";
        writeFile(path, s);
        ::chmod(path.c_str(), 0755);
        settings().advanced.FennoplanProgram = path;
        return path;
    }
    std::string in() const { return folder + FENNO_IN_FILE; }
    std::string out() const { return folder + FENNO_OUT_FILE; }

    vt::test::TempDir dir;
    std::string folder, previousFolder;
    int cebulj = 0, kos = 0, novak = 0, room = 0;
    Unit locked{}, free1{};
    int lockedLesson = 0, freeLesson = 0;
};

TEST_F(PlanBoard, TheFileListsRecordsAndEveryTutorsCells)
{
    const FennoWeek w = PrepareFennoWeek(kWeek);
    ASSERT_EQ(w.records.size(), 3u);
    const std::string expected = "1,0,0,30,3\r\n" + slotLine() + "0,B,R1\r\n1,A,R1\r\n2,NA,NA\r\n" +
                                 row("\xC8" "ebulj Ana", {{0, 0}, {1, 0}}) +
                                 row("Kos Bor", {{0, 0}, {1, 0}, {33, 1}, {34, 1}}) + row("Novak Cene", {});
    EXPECT_EQ(PrepareFennoTable(w, 1), expected);
}

TEST_F(PlanBoard, SaturdaysAndSundaysAddRowsAndHiddenDaysAreLeftOut)
{
    // A Sunday lesson while Sundays are not shown: no row holds it.
    Unit sunday = weekly("Sunday", {novak}, "D");
    const int sundayLesson = lesson(sunday, room, 6, 0, 2);
    settings().settingsFlags |= SHOW_SATURDAYS;
    settings().settingsFlags &= ~SHOW_SUNDAYS;
    FennoWeek w = PrepareFennoWeek(kWeek);
    EXPECT_EQ(w.days, 6);
    const std::string text = PrepareFennoTable(w, 1);
    EXPECT_NE(text.find("1,1,0,30,"), std::string::npos);
    int sundayRecord = -1;
    for (size_t i = 0; i < w.records.size(); ++i)
        if (w.records[i].lessonId == sundayLesson) sundayRecord = static_cast<int>(i);
    ASSERT_GE(sundayRecord, 0);
    EXPECT_NE(text.find("\r\n" + std::to_string(sundayRecord) + ",NA,NA\r\n"), std::string::npos);
    EXPECT_NE(text.find(row("Novak Cene", {}, 6)), std::string::npos);

    // Named in the result anyway, it keeps its place.
    std::string result = outRow({}, 6) + outRow({}, 6) + outRow({{40, sundayRecord}, {41, sundayRecord}}, 6);
    ReadFennoResult(result, w);
    EXPECT_EQ(WriteFennoBack(w), 0);
    EXPECT_EQ(GetScheduleById(sundayLesson)->day, 6);

    // With Sundays shown too: seven rows, and the lesson in Novak's.
    settings().settingsFlags |= SHOW_SUNDAYS;
    FennoWeek all = PrepareFennoWeek(kWeek);
    EXPECT_EQ(all.days, 7);
    EXPECT_NE(PrepareFennoTable(all, 1).find(row("Novak Cene", {{180, sundayRecord}, {181, sundayRecord}}, 7)),
              std::string::npos);
}

TEST_F(PlanBoard, ReadingTakesTheLastRunOfATutorWhoListsTheRecord)
{
    FennoWeek w = PrepareFennoWeek(kWeek);
    // Čebulj's row moves the locked record (nothing may come of it), Kos's
    // row first puts record 1 on Wednesday, Novak's (who does not teach it)
    // on Friday; an index past the records, a run past the day's end and a
    // value that is no number change nothing.
    std::string result = outRow({{10, 0}, {11, 0}}) +
                         outRow({{60, 1}, {61, 1}, {70, 7}, {89, 1}}) +
                         outRow({{125, 1}, {126, 1}});
    result.replace(result.rfind("-1"), 2, "x");
    const FennoReadResult r = ReadFennoResult(result, w);
    EXPECT_EQ(r.unreadable, 1);
    EXPECT_EQ(w.records[1].day, 2);
    EXPECT_EQ(w.records[1].start, 0);
    EXPECT_EQ(WriteFennoBack(w), 1);
    EXPECT_EQ(GetScheduleById(freeLesson)->day, 2);
    EXPECT_EQ(GetScheduleById(freeLesson)->start, 0);
    EXPECT_EQ(GetScheduleById(lockedLesson)->day, 0);
    EXPECT_EQ(GetScheduleById(lockedLesson)->start, 0);

    // A record named in two tutors' rows takes the run met last.
    Unit shared = weekly("Shared", {kos, novak}, "E");
    const int sharedLesson = lesson(shared, room, 4, 10, 2);
    FennoWeek w2 = PrepareFennoWeek(kWeek);
    int rec = -1;
    for (size_t i = 0; i < w2.records.size(); ++i)
        if (w2.records[i].lessonId == sharedLesson) rec = static_cast<int>(i);
    ASSERT_GE(rec, 0);
    ReadFennoResult(outRow({}) + outRow({{2, rec}, {3, rec}}) + outRow({{64, rec}, {65, rec}}), w2);
    WriteFennoBack(w2);
    EXPECT_EQ(GetScheduleById(sharedLesson)->day, 2);
    EXPECT_EQ(GetScheduleById(sharedLesson)->start, 4);
}

TEST_F(PlanBoard, RoundTripThroughTheProgram)
{
    stub("1:95 0:60");
    const std::string sent = vt::text::cp1250ToUtf8(PrepareFennoTable(PrepareFennoWeek(kWeek), 1));
    const FennoResult r = FennoTable(kWeek);
    ASSERT_EQ(r.status, FennoStatus::Done) << r.detail;
    EXPECT_EQ(r.moved, 1);
    // Started with the two paths as two arguments, blanks and all.
    EXPECT_EQ(readFile(dir.path() + "args"), "2\n" + in() + "\n" + out() + "\n");
    // It was given the file in UTF-8.
    const std::string given = readFile(dir.path() + "given");
    EXPECT_EQ(given, sent);
    EXPECT_NE(given.find("\xC4\x8C" "ebulj Ana,"), std::string::npos);
    // The unlocked lesson moved to Thursday slot 5; the locked one stayed.
    const Schedule* moved = GetScheduleById(freeLesson);
    EXPECT_EQ(moved->day, 3);
    EXPECT_EQ(moved->start, 5);
    EXPECT_EQ(GetScheduleById(lockedLesson)->day, 0);
    EXPECT_EQ(GetScheduleById(lockedLesson)->start, 0);
    EXPECT_TRUE(IsProjectChanged());
    // The shuffle undo puts it back.
    ASSERT_TRUE(HasShuffleUndo());
    EXPECT_EQ(UndoShuffleCallback(), 0);
    EXPECT_EQ(GetScheduleById(freeLesson)->day, 1);
    EXPECT_EQ(GetScheduleById(freeLesson)->start, 3);
}

TEST_F(PlanBoard, FailuresChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        FennoStatus status;
        bool started;
    };
    const std::vector<Case> cases = {
        {"error status", [&] { stub("1:95", 3); }, FennoStatus::ProgramFailed, true},
        {"closed without saving, an old result left", [&] {
             stub("", 0, false);
             writeFile(out(), outRow({}) + outRow({{95, 1}, {96, 1}}) + outRow({}));
         }, FennoStatus::NoResult, true},
        {"no such program", [&] { settings().advanced.FennoplanProgram = dir.path() + "missing program"; },
         FennoStatus::StartFailed, false},
        {"runs too long", [&] {
             stub("1:95", 0, true, 10);
             settings().advanced.FennoplanTimeout = 1;
         }, FennoStatus::TimedOut, true},
        {"the file cannot be written", [&] {
             stub("1:95");
             vt::sys::removeFileIfExists(in());
             ASSERT_TRUE(vt::sys::makeFolders(in()));
         }, FennoStatus::WriteFailed, false},
    };
    for (const Case& c : cases) {
        vt::sys::removeFileIfExists(dir.path() + "args");
        c.arrange();
        const FennoResult r = FennoTable(kWeek);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(vt::sys::fileExists(dir.path() + "args"), c.started) << c.name;
        EXPECT_EQ(GetScheduleById(freeLesson)->day, 1) << c.name;
        EXPECT_EQ(GetScheduleById(freeLesson)->start, 3) << c.name;
        EXPECT_FALSE(IsProjectChanged()) << c.name;
        settings().advanced.FennoplanTimeout = 0;
        ::rmdir(in().c_str());
    }
}

TEST_F(PlanBoard, AWeekWithoutLessonsStartsNothing)
{
    P().scheduleArray.clear();
    for (Course* c : P().courseMap) c->flags |= COURSE_FLAG_NOT_GENERATED;
    stub("");
    EXPECT_EQ(FennoTable(kWeek).status, FennoStatus::NoRecords);
    EXPECT_FALSE(vt::sys::fileExists(dir.path() + "args"));
    EXPECT_FALSE(vt::sys::fileExists(in()));
}

}  // namespace
