// Moodle export and messages: the mapping file, event texts and times, and
// (against an SQLite database through ODBC) pairing, export and posting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <ctime>
#include <string>
#include <vector>

#include "database/dbsettings.h"
#include "database/moodle.h"
#include "model/calendar.h"
#include "model/settings.h"
#include "model/course.h"
#include "model/group.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "platform/sys.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

// Local time is UTC (or the named zone) while a test runs; expected times
// come from timegm.
class UtcZone {
public:
    // Saves the process's TZ and puts the given zone in its place until the destructor runs. TZ
    // belongs to the whole process, so two of these objects must end in the reverse order of their
    // making.
    explicit UtcZone(const char* zone = "UTC")
    {
        // The value is copied into a string because the pointer from getenv may no longer hold
        // after the setenv below. had_ tells an unset TZ from one set to an empty text.
        if (const char* tz = std::getenv("TZ")) saved_ = tz, had_ = true;
        setenv("TZ", zone, 1);
        // setenv alone changes just the environment; tzset makes the C library read the new zone.
        tzset();
    }
    ~UtcZone()
    {
        // An unset TZ has to be removed again rather than set to "": the C library takes an empty
        // TZ as UTC, while an unset one means the system's own zone.
        if (had_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    bool had_ = false;
};

// Seconds since 1970 of a UTC date and time, whatever TZ says. std::tm counts years from 1900 and
// months from 0, so utc(2025, 9, 1, 8, 0) fills in 125 and 8 and gives 1756713600.
int64_t utc(int year, int month, int day, int hour, int minute)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    return static_cast<int64_t>(timegm(&tm));
}

// Two upper-case digits per byte, the form that the databases' own hex expressions return. The
// byte 0xC4 (196) gives 196 >> 4 = 12, 'C', and 196 & 15 = 4, '4'.
std::string hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned because a plain char may be signed: a byte from 0x80 up would
    // then be negative and c >> 4 would index before the start of digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

}  // namespace

TEST(MoodleMapping, ReadsCodeShortNamePairsAndSkipsBrokenLines)
{
    vt::test::TempDir dir;
    const std::string path = dir.file("mdl.mapping");
    // 75 characters, so both limits bite: the cut at 63 bytes leaves "LONG;" and 58 x's, and the
    // limit on the short name then leaves 40.
    const std::string longLine = "LONG;" + std::string(70, 'x');
    vt::test::writeFile(path,
                        "MAT1;math-1\r\n"
                        "no separator\n"
                        ";empty-code\n"
                        "EMPTY;\n" +
                            longLine +
                            "\n"
                            "MAT1;second-wins-not\n"
                            "PHY;phy;extra\n"
                            "LAST;last-without-newline");
    const MdlMapping m = ReadMdlMapping(path);
    // The five are MAT1 twice, LONG, PHY and LAST. A repeated code is kept as an entry of its own;
    // it is the lookup that settles on the first. Lines without a separator, without a code or
    // without a short name add nothing.
    ASSERT_EQ(5u, m.entries.size());
    EXPECT_EQ("math-1", MdlMapName(m, "MAT1")) << "the first line naming a code holds";
    // The line is cut at 63 bytes, and the short name at 40.
    EXPECT_EQ(std::string(40, 'x'), MdlMapName(m, "LONG"));
    // A second separator ends the short name, so "extra" is dropped.
    EXPECT_EQ("phy", MdlMapName(m, "PHY"));
    EXPECT_EQ("last-without-newline", MdlMapName(m, "LAST"));
    EXPECT_EQ("unlisted", MdlMapName(m, "unlisted")) << "an unlisted key is its own short name";
    EXPECT_EQ("", MdlMapName(m, "")) << "the empty key is never listed";
}

TEST(MoodleMapping, MissingFileIsAnEmptyMapping)
{
    vt::test::TempDir dir;
    EXPECT_TRUE(ReadMdlMapping(dir.file("none")).entries.empty());
    // From here on the data folder is a temporary one, and the mapping path has to follow it.
    vt::test::ScopedDataFolder data;
    EXPECT_EQ(data.file("mdl.mapping"), MdlMappingPath());
}

// An event name is the course name, the first two letters of the execution type in brackets, and
// the name of the course's first branch. The description is the type name and the part's groups.
TEST(MoodleEvents, NameAndDescription)
{
    vt::test::ModelBuilder b;
    const int prog = b.program("Physics", 2);
    const int br1 = b.branch(prog, "Physics 1", 1);
    const int br2 = b.branch(prog, "Physics 2", 2);
    const int gA = b.group("A", br1);
    const int gB = b.group("B", br1);
    // The branches are given in the order br2, br1, so the name that appears shows that the
    // course's own order counts, not the order in which the branches were made.
    const int both = b.course("Mechanics", {br2, br1});
    const int none = b.course("Loose", {});
    const int lec = b.execType("Lecture");
    const int tp = b.turnPart(b.turn(b.coursePart(both, lec)), {gA, gB});

    const Course* c = getCourseById(both);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ("Mechanics (Le), Physics 2", MdlEventName(*c, "Lecture")) << "the first branch names the event";
    EXPECT_EQ("Mechanics (L), Physics 2", MdlEventName(*c, "L"));
    // A course without branches keeps the comma and the blank, with nothing after them.
    EXPECT_EQ("Loose (Tu), ", MdlEventName(*getCourseById(none), "Tutorial"));

    Course longCourse;
    longCourse.name = std::string(300, 'n');
    // Untruncated, the name would have 307 characters: 300 n's and the 7 of " (Le), ".
    EXPECT_EQ(255u, MdlEventName(longCourse, "Lecture").size());

    const TurnPart* part = getTurnPartByCourseAndId(both, tp);
    ASSERT_NE(nullptr, part);
    const std::string description = MdlEventDescription("Lecture", part);
    EXPECT_EQ("Lecture, " + GetGroupString(&part->groups), description);
    EXPECT_NE(std::string::npos, description.find('A'));
    EXPECT_NE(std::string::npos, description.find('B'));
    // Without a turn part the text still ends in ", ", so a description starts with the type name
    // and a comma in both cases.
    EXPECT_EQ("Lecture, ", MdlEventDescription("Lecture", nullptr));
}

TEST(MoodleEvents, TimeLabels)
{
    struct Case {
        const char* label;
        bool ok;
        int hour, minute;
    };
    const Case cases[] = {
        {"07:00", true, 7, 0}, {"9:5", true, 9, 5}, {"22:45", true, 22, 45},
        {"7.30", false, 0, 0}, {"", false, 0, 0},   {"ab:cd", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Both start at -1, which no valid label yields, so a parser that reports success without
        // writing its results is noticed.
        int h = -1, m = -1;
        EXPECT_EQ(c.ok, ParseMdlTimeLabel(c.label, &h, &m)) << c.label;
        if (c.ok) {
            EXPECT_EQ(c.hour, h) << c.label;
            EXPECT_EQ(c.minute, m) << c.label;
        }
    }
    int h = 0, m = 0;
    EXPECT_FALSE(ParseMdlTimeLabel(nullptr, &h, &m));
}

// Sets the school year to start on 1.9.2025, which makes that Monday day 0 of week 1. The year is
// global, so TearDown sets it to the fixed date 4.10.2014. The zone is a member: it is in force
// before SetUp runs and still holds during TearDown.
class MoodleTimes : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, setSchoolYearData(1, 9, 2025)); }  // a Monday
    void TearDown() override { setSchoolYearData(4, 10, 2014); }
    UtcZone zone;
};

// Weeks 2 to 6 are asked for. Week 3 (D) and week 4 (H) drop out, week 5 (F) stays, and weeks 2
// and 6 keep the flag a new Schedule carries, which counts as a teaching week. week_flags is
// indexed by the week number itself.
TEST_F(MoodleTimes, OnlyWeeksMarkedNOrFGetEvents)
{
    vt::test::ModelBuilder b;
    Schedule s;
    s.day = 2;       // Wednesday
    s.start = 2;     // 08:00 with the default slots
    s.duration = 3;  // until 09:30
    s.fromWeek = 2;
    s.toWeek = 6;
    s.week_flags[3] = 'D';
    s.week_flags[4] = 'H';
    s.week_flags[5] = 'F';
    ASSERT_STREQ("08:00", GetStartTime(2));
    // The last slot is start + duration - 1 = 2 + 3 - 1 = 4, and the lesson ends at that slot's
    // end label. The times expected below rest on these two labels.
    ASSERT_STREQ("09:30", GetEndTime(4));

    const std::vector<MdlEventTime> t = MdlLessonTimes(s);
    // This must be an ASSERT, because the loop below reads t[0] to t[2].
    ASSERT_EQ(3u, t.size());
    const int weeks[] = {2, 5, 6};
    // The date is the year's start plus (week - 1) * 7 + day days: for week 5 and Wednesday that
    // is 28 + 2 = 30 days after 1.9., which is 1.10.
    const int days[] = {10, 1, 8};  // Wednesdays 10.9., 1.10., 8.10.2025
    const int months[] = {9, 10, 10};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(weeks[i], t[i].week);
        EXPECT_EQ(utc(2025, months[i], days[i], 8, 0), t[i].start) << "week " << weeks[i];
        EXPECT_EQ(90 * 60, t[i].duration);
    }
}

// Events keep the lesson's local clock time on both sides of a change of
// daylight-saving time: their Unix times move by the hour the clock moved.
TEST(MoodleDst, LessonTimesFollowTheLocalClockAcrossDaylightSavingChanges)
{
    // With a zone it cannot find, the C library quietly falls back to UTC, and the differences
    // below would look like errors of the lesson times.
    ASSERT_TRUE(vt::sys::fileExists("/usr/share/zoneinfo/Europe/Ljubljana")) << "tzdata is needed";
    // The zone is set before the school year, so that the year's start and the lesson times are
    // worked out under the same zone.
    UtcZone zone("Europe/Ljubljana");
    ASSERT_EQ(0, setSchoolYearData(1, 9, 2025));  // a Monday
    vt::test::ModelBuilder b;
    struct Case {
        // Week 8 starts 49 days after 1.9.2025, on 20.10.2025, and week 30 starts 203 days after
        // it, on 23.3.2026.
        int fromWeek;              // the Monday before the change
        int64_t before, after;     // 08:00 local of the two Mondays
    } cases[] = {
        // Summer time ends on Sunday 26.10.2025: 08:00 is 06:00 UTC, then 07:00 UTC.
        {8, utc(2025, 10, 20, 6, 0), utc(2025, 10, 27, 7, 0)},
        // It begins on Sunday 29.3.2026: 08:00 is 07:00 UTC, then 06:00 UTC.
        {30, utc(2026, 3, 23, 7, 0), utc(2026, 3, 30, 6, 0)},
    };
    for (const Case& c : cases) {
        Schedule s;
        s.day = 0;
        s.start = 2;  // 08:00 - 09:00 with the default slots
        s.duration = 2;
        s.fromWeek = c.fromWeek;
        s.toWeek = c.fromWeek + 1;
        const std::vector<MdlEventTime> t = MdlLessonTimes(s);
        ASSERT_EQ(2u, t.size()) << c.fromWeek;
        EXPECT_EQ(c.before, t[0].start) << c.fromWeek;
        // The two starts are not 7 * 86400 = 604800 seconds apart: the gap is 608400 in autumn and
        // 601200 in spring. Adding whole weeks of seconds to the first start would miss this one
        // by an hour.
        EXPECT_EQ(c.after, t[1].start) << c.fromWeek;
        EXPECT_EQ(3600, t[0].duration);
        EXPECT_EQ(3600, t[1].duration);
    }
    setSchoolYearData(4, 10, 2014);
}

// A label that cannot be read costs the lesson its events in all its weeks, while lessons that do
// not use that label still get theirs.
TEST_F(MoodleTimes, UnreadableLabelSkipsTheWeeksWithALogLine)
{
    vt::test::ModelBuilder b;
    TimeList& list = P().timeList;
    ASSERT_GT(list.count, 3);
    // Slot 3 is the last one of the first lesson below (2 + 2 - 1), so its end label is the one
    // read. The second lesson takes slots 0 and 1 and never meets it.
    list.endLabels[3] = "noon";
    Schedule s;
    s.day = 0;
    s.start = 2;
    s.duration = 2;
    s.fromWeek = 1;
    s.toWeek = 2;
    vt::test::LogCapture log;
    EXPECT_TRUE(MdlLessonTimes(s).empty());
    EXPECT_TRUE(log.contains("Error parsing time string 'noon'"));

    s.start = 0;  // 07:00 - 08:00 reads well
    const std::vector<MdlEventTime> t = MdlLessonTimes(s);
    ASSERT_EQ(2u, t.size());
    EXPECT_EQ(utc(2025, 9, 1, 7, 0), t[0].start);
    EXPECT_EQ(utc(2025, 9, 8, 7, 0), t[1].start);
    EXPECT_EQ(3600, t[1].duration);
}

// ---------------------------------------------------------------- database

namespace {

// One database kind the Moodle cases run against.
struct Backend {
    // Doubles as the suffix of the test names and as the switch by which the fixture and some
    // tests tell the two databases apart.
    const char* name;
    const char* autoId;     // column type of an id the database hands out
    const char* hexOfUtf8;  // the stored bytes of a text column in hex
};
// With autoincrement SQLite keeps the last id of a table in sqlite_sequence, which the message
// test sets by hand to move the next id.
const Backend kSqlite{"sqlite", "integer primary key autoincrement", "hex(%s)"};
// convert_to makes the result independent of the server's own encoding, and upper is needed
// because encode gives lower-case digits, while SQLite's hex and the helper above give upper-case
// ones.
const Backend kPostgres{"postgres", "bigserial primary key", "upper(encode(convert_to(%s, 'UTF8'), 'hex'))"};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Backend.
// Without it, a failing case would show the parameter as raw bytes.
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

// A Moodle database (SQLite, or the test PostgreSQL server with tables of a
// prefix of the test's own) named in the data folder's dbsettings.ini, and
// popup hooks that answer from queues. Statements of the tests name the
// tables "mdl_..."; the prefix replaces "mdl".
class MoodleDb : public ::testing::TestWithParam<Backend> {
protected:
    // Order matters here: the connection string and prefix come first because writeSettings and
    // sqlOf use them, and the global values are saved before they are changed. raw_ is a
    // connection of the fixture's own, apart from the one the Moodle code opens from the settings
    // file.
    void SetUp() override
    {
        if (std::string(GetParam().name) == "postgres") {
            const char* pg = std::getenv("VT_TEST_PG_CONN");
            // The skip returns from SetUp at once, yet GoogleTest still calls TearDown. restore_
            // is still false then, so the empty saved values are not written over the real ones.
            if (!pg || !*pg) GTEST_SKIP() << "VT_TEST_PG_CONN is not set";
            connStr_ = pg;
            // The process id keeps test runs that share one server from using the same tables.
            prefix_ = "mdltest" + std::to_string(getpid());
        } else {
            connStr_ = "Driver=SQLite3;Database=" + data_.file("moodle.db");
            prefix_ = "mdl";
        }
        savedServices_ = services();
        savedNotFound_ = MDE_COURSE_NOT_FOUND;
        savedStopEvery_ = settings().advanced.MoodleRetries;
        restore_ = true;
        // A fixed text makes the expected prompts independent of the interface language. The three
        // places take the course name, its code and the short name tried last, in this order.
        MDE_COURSE_NOT_FOUND = "Course '%s' (code '%s', short name '%s') not found";
        settings().advanced.MoodleRetries = 0;
        MDE_STOP_EXPORT = "Stop the export?";
        ASSERT_EQ(0, setSchoolYearData(1, 9, 2025));
        writeSettings(prefix_, 1024);
        ASSERT_EQ(0, raw_.open(connStr_)) << raw_.errorMessage();
        // Tables left over under the same prefix would make the create statements below fail.
        dropTables();
        // The loop takes a copy of the text, since the placeholder is replaced in place. Tables
        // without @AUTOID@ get their ids from the tests themselves.
        for (std::string sql : {
                 "create table mdl_course (id bigint primary key, shortname text)",
                 "create table mdl_event (id @AUTOID@, name text, description text,"
                 " format bigint, courseid bigint, groupid bigint, userid bigint, repeatid bigint,"
                 " instance bigint, timestart bigint, timeduration bigint, visible bigint,"
                 " sequence bigint, timemodified bigint)",
                 "create table mdl_forum (id bigint primary key, type text, course bigint)",
                 "create table mdl_forum_discussions (id @AUTOID@, course bigint, forum bigint,"
                 " name text, userid bigint, timemodified bigint, firstpost bigint default 0)",
                 "create table mdl_forum_posts (id @AUTOID@, discussion bigint, userid bigint,"
                 " created bigint, modified bigint, subject text, message text, attachment text)",
                 "create table mdl_user (id bigint primary key, firstname text, lastname text)",
             }) {
            const size_t at = sql.find("@AUTOID@");
            if (at != std::string::npos) sql.replace(at, 8, GetParam().autoId);
            exec(sql);
        }
        mdlPairingHooks().askShortName = [this](const std::string& message, std::string& answer, int maxLength) {
            // The suggested text has to be recorded before answer is overwritten. With no answer
            // queued the hook returns false, which stands for a cancelled prompt, so a test that
            // expects no prompt can leave the queue empty.
            prompts.push_back({WARNING_TITLE, message, answer, maxLength});
            if (answers.empty()) return false;
            answer = answers.front();
            answers.erase(answers.begin());
            return true;
        };
        services().confirmPopup = [this](const std::string& title, const std::string& question) {
            confirms.push_back(question);
            return stopAnswer;
        };
        // Clears the changed mark, so that IsProjectChanged later speaks of what the test itself
        // did.
        NeedToBeSaved(0);
    }

    void TearDown() override
    {
        // The Moodle code's connection goes first: a transaction still open on it could hold locks
        // that the drop statements would have to wait for.
        MdlDisconnect();
        if (raw_.isOpen()) dropTables();
        raw_.close();
        // False when SetUp skipped before it saved anything; there is nothing to put back then.
        if (!restore_) return;
        services() = savedServices_;
        mdlPairingHooks() = {};
        MDE_COURSE_NOT_FOUND = savedNotFound_;
        settings().advanced.MoodleRetries = savedStopEvery_;
        NeedToBeSaved(0);
        setSchoolYearData(4, 10, 2014);
    }

    // Results are ignored and "if exists" is used because tests drop some of these tables
    // themselves, and on the first call there are usually none.
    void dropTables()
    {
        for (const char* t : {"course", "event", "forum", "forum_discussions", "forum_posts", "user"})
            raw_.execute("drop table if exists " + prefix_ + "_" + t);
    }

    // The statement with the tables of the test's prefix.
    std::string sqlOf(std::string sql) const
    {
        // Just the three letters are replaced and the underscore stays: with the prefix mdltest42,
        // "mdl_event" becomes "mdltest42_event". The search goes on behind the inserted prefix;
        // from the same place it would find "mdl_" again for ever when the prefix is "mdl" itself.
        for (size_t at = sql.find("mdl_"); at != std::string::npos; at = sql.find("mdl_", at + prefix_.size()))
            sql.replace(at, 3, prefix_);
        return sql;
    }

    // An SQL expression for the stored bytes of a column. Comparing these shows the encoding in
    // the database itself, with no conversion by the driver in between.
    std::string hexOf(const std::string& column) const
    {
        std::string e = GetParam().hexOfUtf8;
        return e.replace(e.find("%s"), 2, column);
    }

    // Needs connStr_ to be set. A test may call it again at any time: the next MdlConnect or
    // export goes by the new content.
    void writeSettings(const std::string& prefix, int commitStep)
    {
        vt::test::writeFile(data_.file("dbsettings.ini"),
                            "[logging]\nuse_logger=0\n[performance]\ncommit_step=" + std::to_string(commitStep) +
                                "\n[moodle]\nmoodle_db_conn_str=" + connStr_ + "\nmoodle_prefix=" + prefix + "\n");
    }

    // ASSERT_EQ needs a void function and leaves just this one: after a failed statement the test
    // is marked as failed but goes on with its next line.
    void exec(const std::string& sql, const vt::db::Params& params = {})
    {
        ASSERT_EQ(0, raw_.execute(sqlOf(sql), params)) << sqlOf(sql) << ": " << raw_.errorMessage();
    }

    std::vector<vt::db::Row> rows(const std::string& sql)
    {
        std::vector<vt::db::Row> r;
        EXPECT_EQ(0, raw_.query(sqlOf(sql), {}, r)) << sqlOf(sql) << ": " << raw_.errorMessage();
        return r;
    }

    // First column of the first row as text. "NULL" stands for no row and for an SQL NULL, and
    // also for a failed query, so a count of "0" proves that the table is still there.
    std::string value(const std::string& sql)
    {
        const auto r = rows(sql);
        return r.empty() || r[0].empty() || !r[0][0] ? std::string("NULL") : *r[0][0];
    }

    struct Prompt {
        std::string title, message, initial;
        int maxLength;
    };
    std::vector<Prompt> prompts;
    std::vector<std::string> answers;  // typed answers; none left: cancel
    std::vector<std::string> confirms;
    // What the popup returns; the test of the stop question takes 1 as "stop" and 0 as "go on".
    int stopAnswer = 0;

    // Declared ahead of the other members, so UTC is in force before they are made and until they
    // are gone.
    UtcZone zone_;
    vt::test::ScopedDataFolder data_;
    std::string connStr_, prefix_;
    vt::db::Connection raw_;  // bytes as stored (UTF-8)

private:
    Services savedServices_;
    std::string savedNotFound_;
    int savedStopEvery_ = 0;
    bool restore_ = false;
};

}  // namespace

// A lookup has three outcomes: one row is found, no row is not found, and several rows are an
// error, because picking one could attach events or messages to the wrong course. The course id is
// left untouched unless one is found.
TEST_P(MoodleDb, LookupsGiveFoundNotFoundOrError)
{
    exec("insert into mdl_course (id, shortname) values (5, 'math'), (6, 'twice'), (7, 'twice')");
    exec("insert into mdl_forum (id, type, course) values (40, 'news', 5), (41, 'general', 5), (42, 'news', 6),"
         " (43, 'news', 6)");
    exec("insert into mdl_user (id, firstname, lastname) values (3, 'Ana', 'O''Kos'), (4, 'Solo', NULL)");
    ASSERT_EQ(0, MdlConnect());
    vt::test::LogCapture log;
    struct Case {
        const char* shortname;
        int result;
        int64_t id;
    };
    // The last short name contains quotes. Taken as one value it matches no row; pasted into the
    // statement it would turn the condition into one that holds for all three courses.
    for (const Case& c : {Case{"math", MDL_FOUND, 5}, Case{"twice", MDL_QUERY_ERROR, -1},
                          Case{"none", MDL_NOT_FOUND, -1}, Case{"math' or '1'='1", MDL_NOT_FOUND, -1}}) {
        int64_t id = -1;
        EXPECT_EQ(c.result, queryForMdlCourseId(c.shortname, &id)) << c.shortname;
        EXPECT_EQ(c.id, id) << c.shortname;
    }
    int64_t forum = -1;
    EXPECT_EQ(MDL_FOUND, queryForMdlForumId(5, &forum));
    EXPECT_EQ(40, forum);
    EXPECT_EQ(MDL_QUERY_ERROR, queryForMdlForumId(6, &forum));
    EXPECT_EQ(MDL_NOT_FOUND, queryForMdlForumId(9, &forum));
    EXPECT_TRUE(log.contains("More than 1 Moodle course with shortname twice found!"));
    EXPECT_TRUE(log.contains("Moodle course with shortname none not found!"));
    EXPECT_TRUE(log.contains("More than 1 Moodle news forums with course 6 found!"));
    EXPECT_TRUE(log.contains("Moodle news form with course 9 not found!"));

    std::string name;
    EXPECT_EQ(MDL_FOUND, queryForMdlUserName(3, name));
    EXPECT_EQ("Ana O'Kos", name);
    EXPECT_EQ(MDL_FOUND, queryForMdlUserName(4, name));
    // The missing last name counts as an empty text, and the blank between the two names stays.
    EXPECT_EQ("Solo ", name);
    EXPECT_EQ(MDL_NOT_FOUND, queryForMdlUserName(99, name));
    EXPECT_TRUE(log.contains("Moodle user with id 99 not found!"));

    // A query that fails must be told apart from one that finds nothing, since the caller prompts
    // the user in the second case.
    exec("drop table mdl_course");
    int64_t id = -1;
    EXPECT_EQ(MDL_QUERY_ERROR, queryForMdlCourseId("math", &id));
    EXPECT_FALSE(MdlLastError().empty());
}

// Pairing tries the course's code, then its name, then what the user types, each passed through
// the mapping first. A typed text that leads to a course becomes the course's code and marks the
// project as changed; a cancelled or empty prompt leaves both alone.
TEST_P(MoodleDb, PairingByCodeMappingNameAndPrompt)
{
    vt::test::writeFile(data_.file("mdl.mapping"), "MAP1;mapped\nMapped by name;by-name\n");
    exec("insert into mdl_course (id, shortname) values (11, 'CODE1'), (12, 'mapped'), (13, 'Named'),"
         " (14, 'by-name'), (15, 'typed')");
    vt::test::ModelBuilder b;
    auto course = [&](const std::string& name, const std::string& code) {
        Course* c = getCourseById(b.course(name, {}));
        c->code = code;
        return c;
    };
    struct Case {
        const char* name;
        const char* code;
        std::vector<std::string> typed;
        int result;
        int64_t id;
        const char* codeAfter;
        size_t prompts;
    };
    // Some rows traced: "Mapped by name" fails with X, then its name maps to by-name, id 14.
    // "Typed mapped" stores the typed MAP1 as the code, not the short name "mapped" it leads to.
    // "Typed twice" is asked again after "wrong", and that first answer does not stay in the code.
    const Case cases[] = {
        {"By code", "CODE1", {}, MDL_FOUND, 11, "CODE1", 0},
        {"Mapped code", "MAP1", {}, MDL_FOUND, 12, "MAP1", 0},
        {"Named", "", {}, MDL_FOUND, 13, "", 0},
        {"Mapped by name", "X", {}, MDL_FOUND, 14, "X", 0},
        {"Typed", "OLD", {"typed"}, MDL_FOUND, 15, "typed", 1},
        {"Typed twice", "OLD", {"wrong", "typed"}, MDL_FOUND, 15, "typed", 2},
        {"Typed mapped", "OLD", {"MAP1"}, MDL_FOUND, 12, "MAP1", 1},
        {"Cancelled", "OLD", {}, MDL_NOT_FOUND, -1, "OLD", 1},
        {"Empty answer", "OLD", {""}, MDL_NOT_FOUND, -1, "OLD", 1},
    };
    ASSERT_EQ(0, MdlConnect());
    for (const Case& c : cases) {
        prompts.clear();
        answers = c.typed;
        NeedToBeSaved(0);
        Course* course1 = course(c.name, c.code);
        int64_t id = -1;
        EXPECT_EQ(c.result, getMdlCourseId(course1, &id)) << c.name;
        EXPECT_EQ(c.id, id) << c.name;
        EXPECT_EQ(c.codeAfter, course1->code) << c.name;
        EXPECT_EQ(c.prompts, prompts.size()) << c.name;
        // One side is made a std::string so that the texts are compared; two const char pointers
        // would be compared by address.
        EXPECT_EQ(c.codeAfter != std::string(c.code), IsProjectChanged()) << c.name;
    }
    // The prompt names the course, its code and the short name tried last.
    prompts.clear();
    answers.clear();
    // Neither NW nor Nowhere is in the mapping or the course table, so both are tried as they
    // stand and the name comes last.
    Course* c = course("Nowhere", "NW");
    int64_t id = -1;
    EXPECT_EQ(MDL_NOT_FOUND, getMdlCourseId(c, &id));
    ASSERT_EQ(1u, prompts.size());
    EXPECT_EQ(WARNING_TITLE, prompts[0].title);
    EXPECT_EQ("Course 'Nowhere' (code 'NW', short name 'Nowhere') not found", prompts[0].message);
    // The same length at which the mapping cuts a short name.
    EXPECT_EQ(40, prompts[0].maxLength);
    // Without pairing by name the code's short name is the one tried.
    prompts.clear();
    EXPECT_EQ(MDL_NOT_FOUND, getMdlCourseIdHelper(c, &id, false));
    ASSERT_EQ(1u, prompts.size());
    EXPECT_EQ("Course 'Nowhere' (code 'NW', short name 'NW') not found", prompts[0].message);
}

TEST_P(MoodleDb, ExportWritesOneEventPerLessonWeekAndReplacesEarlierOnes)
{
    writeSettings(prefix_, 2);  // several statements
    exec("insert into mdl_course (id, shortname) values (21, 'MECH')");
    // Events of an earlier export (made before the mark: no user, repeat id
    // 1, no instance), and others.
    exec("insert into mdl_event (name, description, userid, repeatid, instance) values"
         " ('old', 'Lecture, A', 0, 1, 0), ('old', 'P_Lab, B', 0, 1, 0), ('kept', 'PxLab, C', 0, 1, 0),"
         " ('kept', 'Meeting of the board', 0, 1, 0), ('kept', 'Lecture notes of the teacher', 7, 0, 0)");
    vt::test::ModelBuilder b;
    const int lecture = b.execType("Lecture");
    // The underscore is a wildcard in SQL's LIKE. If it were not escaped, the old events of this
    // type would take 'PxLab, C' with them.
    const int lab = b.execType("P_Lab");
    // An empty type name must not become a pattern that fits any description: 'Meeting of the
    // board' has to survive.
    b.execType("");
    const int prog = b.program("Physics", 2);
    // The model holds one byte per letter, and 0xE8 is the Central European code of the letter.
    // The literal is split because a hex escape takes in as many hex digits as follow, and the 'a'
    // of "asa" is one.
    const int br = b.branch(prog, "Fizika \xE8" "asa", 1);  // "Fizika časa"
    const int gA = b.group("A", br);
    const int room = b.room("R1");
    const int mech = b.course("Mechanics", {br});
    getCourseById(mech)->code = "MECH";
    const int tpLec = b.turnPart(b.turn(b.coursePart(mech, lecture)), {gA});
    const int tpLab = b.turnPart(b.turn(b.coursePart(mech, lab)), {gA});
    const int l1 = b.lesson(mech, tpLec, room, 0, 2, 2, 1, 3);  // Mondays 08:00-09:00, weeks 1-3
    // Week 2 drops out, so this lesson yields two events, on 1.9. and 15.9.
    GetScheduleById(l1)->week_flags[2] = 'H';
    b.lesson(mech, tpLab, room, 4, 0, 1, 2, 2);                 // Friday 07:00-07:30, week 2
    const int unpaired = b.course("Optics", {br});
    // Optics has no course in Moodle, and with no answer queued its prompt counts as cancelled.
    // Not one of its 52 weeks may reach the event table.
    b.lesson(unpaired, b.turnPart(b.turn(b.coursePart(unpaired, lecture)), {gA}), room, 1, 0, 2, 1, 52);
    P().timeList.startLabels[0] = "7h";  // the Friday lesson cannot be placed in time
    vt::test::LogCapture log;

    std::vector<std::pair<int, int>> progress;
    MdlExportHooks hooks;
    hooks.progress = [&](int done, int count) { progress.emplace_back(done, count); };
    // Still 0: a course the user does not pair and a lesson whose time cannot be read are passed
    // over, not counted as failures. Progress counts the unpaired course too.
    EXPECT_EQ(0, MdlExportSchedules(hooks));

    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}), progress);
    EXPECT_EQ(1u, prompts.size()) << "Optics is asked for";
    EXPECT_TRUE(log.contains("Error parsing time string '7h'"));
    const auto kept = rows("select name from mdl_event where name = 'kept'");
    EXPECT_EQ(3u, kept.size()) << "only the events an export wrote are deleted";
    // Sorting by timestart gives the rows the order of starts[] below; without it the database may
    // return them in any order.
    const auto ev = rows("select name, description, format, courseid, groupid, userid, repeatid, instance,"
                         " timestart, timeduration, visible, sequence, timemodified, " +
                         hexOf("name") + " from mdl_event where name <> 'kept' order by timestart");
    ASSERT_EQ(2u, ev.size());
    const std::string groups = GetGroupString(&getTurnPartByCourseAndId(mech, tpLec)->groups);
    const int64_t starts[] = {utc(2025, 9, 1, 8, 0), utc(2025, 9, 15, 8, 0)};
    for (size_t i = 0; i < ev.size(); ++i) {
        const auto& r = ev[i];
        EXPECT_EQ(std::string(MDL_EVENT_MARK) + "Lecture, " + groups, *r[1]);
        EXPECT_EQ("1", *r[2]);
        EXPECT_EQ("21", *r[3]);
        EXPECT_EQ("0", *r[4]);
        EXPECT_EQ("0", *r[5]);
        EXPECT_EQ("1", *r[6]);
        EXPECT_EQ("0", *r[7]);
        EXPECT_EQ(std::to_string(starts[i]), *r[8]);
        EXPECT_EQ("3600", *r[9]);
        EXPECT_EQ("1", *r[10]);
        EXPECT_EQ("1", *r[11]);
        // The first six of the ten digits agree within a block of 10000 seconds, which shows that
        // the current time was written without comparing two clock readings to the second.
        EXPECT_EQ(std::to_string(GetCurrentUnixTime()).substr(0, 6), r[12]->substr(0, 6));
        // "Mechanics (Le), Fizika časa" in UTF-8.
        EXPECT_EQ(hex("Mechanics (Le), Fizika \xC4\x8D" "asa"), *r[13]);
    }
}

// Of the three lessons just the Monday one can be exported: 2 weeks, 2 events. The second run must
// find and delete exactly those before it writes them anew; 4 rows would mean that it had missed
// its own.
TEST_P(MoodleDb, ARepeatedExportReplacesItsEventsWithoutDoublingAny)
{
    exec("insert into mdl_course (id, shortname) values (21, 'MECH')");
    vt::test::ModelBuilder b;
    const int lecture = b.execType("Lecture");
    const int unnamed = b.execType("");
    const int br = b.branch(b.program("Physics", 1), "Physics 1", 1);
    const int gA = b.group("A", br);
    const int room = b.room("R1");
    const int mech = b.course("Mechanics", {br});
    getCourseById(mech)->code = "MECH";
    b.lesson(mech, b.turnPart(b.turn(b.coursePart(mech, lecture)), {gA}), room, 0, 2, 2, 1, 2);
    // Lessons whose events carry no type name cannot be told apart from
    // other calendar events by the next export.
    b.lesson(mech, b.turnPart(b.turn(b.coursePart(mech, unnamed)), {gA}), room, 1, 2, 2, 1, 2);
    // Nothing has this turn part id, so no type or group can be found for the description, and the
    // lesson is passed over.
    b.lesson(mech, 999, room, 2, 2, 2, 1, 2);  // its turn part is gone

    vt::test::LogCapture log;
    for (int run = 1; run <= 2; ++run) {
        ASSERT_EQ(0, MdlExportSchedules()) << "run " << run;
        EXPECT_EQ("2", value("select count(*) from mdl_event")) << "run " << run;
        EXPECT_EQ("0", value(std::string("select count(*) from mdl_event where description not like '") +
                             MDL_EVENT_MARK + "Lecture, %'"))
            << "run " << run;
    }
    EXPECT_TRUE(log.contains("not exported"));
}

// Teachers' own events whose description merely starts like an execution
// type stay; the unmarked events of exports made before the mark go with the
// first export, and later ones are left alone.
TEST_P(MoodleDb, OnlyTheExportsOwnMarkedEventsAreDeleted)
{
    exec("insert into mdl_course (id, shortname) values (21, 'MECH')");
    exec("insert into mdl_event (name, description, userid, repeatid, instance) values"
         " ('earlier export', 'Lecture, A', 0, 1, 0), ('teacher', 'Lecture review', 3, 0, 0),"
         " ('teacher', 'Lecture, A', 3, 1, 0), ('course event', 'Lecture hall closed', 0, 0, 0),"
         " ('sale', '50% off', 0, 1, 0), ('sale', '50x_off', 0, 1, 0)");
    vt::test::ModelBuilder b;
    const int lecture = b.execType("Lecture");
    // Read as a LIKE pattern, this name would fit the descriptions of both 'sale' events: the '%'
    // takes any text and the '_' any one character.
    b.execType("50%_off");
    const int br = b.branch(b.program("Physics", 1), "Physics 1", 1);
    const int mech = b.course("Mechanics", {br});
    getCourseById(mech)->code = "MECH";
    b.lesson(mech, b.turnPart(b.turn(b.coursePart(mech, lecture)), {b.group("A", br)}), b.room("R1"), 0, 2, 2, 1, 2);
    const std::string ours = std::string("select count(*) from mdl_event where description like '") + MDL_EVENT_MARK + "%'";

    // No marked event exists yet, so the export looks for unmarked ones with the earlier form: no
    // user, repeat id 1, no instance, and a type name at the start of the description. 'earlier
    // export' fits; the teacher's events have a user, and 'course event' has repeat id 0.
    ASSERT_EQ(0, MdlExportSchedules());
    EXPECT_EQ("2", value(ours));
    EXPECT_EQ("0", value("select count(*) from mdl_event where name = 'earlier export'"));
    EXPECT_EQ("5", value("select count(*) from mdl_event where name in ('teacher', 'course event', 'sale')"))
        << "a '%' or '_' of a type name matches only itself";

    // Once marked events exist, nothing unmarked is touched any more.
    exec("insert into mdl_event (name, description, userid, repeatid, instance) values"
         " ('looks like an export', 'Lecture, B', 0, 1, 0)");
    // This run finds the two marked events of the first one. The six unmarked rows are the five
    // from before and the one just added, though its fields have the earlier form.
    ASSERT_EQ(0, MdlExportSchedules());
    EXPECT_EQ("2", value(ours)) << "replaced, not doubled";
    EXPECT_EQ("6", value(std::string("select count(*) from mdl_event where description not like '") + MDL_EVENT_MARK +
                         "%'"));
}

// One course text the database cannot take (a NUL byte) would refuse the
// statement carrying the events of every course: such a course is left out
// before the earlier events are deleted, and the others are written.
TEST_P(MoodleDb, ACourseWhoseTextsCannotBeStoredIsLeftOutAndTheOthersWritten)
{
    exec("insert into mdl_course (id, shortname) values (21, 'GOOD1'), (22, 'BADNAME'), (23, 'BADGROUP'),"
         " (24, 'GOOD2')");
    exec("insert into mdl_event (name, description, userid, repeatid, instance) values ('old', 'Lecture, A', 0, 1, 0)");
    vt::test::ModelBuilder b;
    const int lecture = b.execType("Lecture");
    const int br = b.branch(b.program("Physics", 1), "Physics 1", 1);
    const int gA = b.group("A", br);
    // The length must be given: built from the literal alone, the string would end at the NUL byte
    // and be a plain "B". The same goes for the course name and the code below.
    const int gNul = b.group(std::string("B\0x", 3), br);
    const int room = b.room("R1");
    struct Case {
        std::string name, code;
        int group;
        bool written;
    };
    // The NUL byte sits once in the course name, once in a group, which reaches the event through
    // its description, and once in the code, by which the course is looked up.
    const Case cases[] = {
        {"Good one", "GOOD1", gA, true},
        {std::string("Bad\0name", 8), "BADNAME", gA, false},
        {"Bad group", "BADGROUP", gNul, false},
        {"Bad code", std::string("BAD\0CODE", 8), gA, false},
        {"Good two", "GOOD2", gA, true},
    };
    for (const Case& c : cases) {
        const int id = b.course(c.name, {br});
        getCourseById(id)->code = c.code;
        b.lesson(id, b.turnPart(b.turn(b.coursePart(id, lecture)), {c.group}), room, 0, 2, 2, 1, 2);
    }
    vt::test::LogCapture log;
    // -1 does not mean that nothing was done: the old event is gone and both good courses have
    // their events for weeks 1 and 2, 4 rows together.
    EXPECT_EQ(-1, MdlExportSchedules()) << "left-out courses are reported";
    // The course with the bad code is left out without a prompt; a user could not tell what to
    // type for it.
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ("0", value("select count(*) from mdl_event where name = 'old'"));
    EXPECT_EQ("2", value("select count(*) from mdl_event where courseid = 21"));
    EXPECT_EQ("2", value("select count(*) from mdl_event where courseid = 24"));
    EXPECT_EQ("4", value("select count(*) from mdl_event"));
    int warned = 0;
    for (const auto& e : log.entries())
        if (e.level == LOG_WARNING && e.message.find("is not exported to Moodle") != std::string::npos) ++warned;
    EXPECT_EQ(3, warned);
    // The message shows the first name as 'Bad', since the text ends at its NUL byte.
    for (const char* named : {"'Bad'", "'Bad group'", "'Bad code'"})
        EXPECT_NE(std::string::npos, MdlLastError().find(named)) << named << ": " << MdlLastError();
    EXPECT_EQ(std::string::npos, MdlLastError().find("Good")) << MdlLastError();
}

TEST_P(MoodleDb, EveryNthUnpairedCourseAsksWhetherToStop)
{
    settings().advanced.MoodleRetries = 2;
    vt::test::ModelBuilder b;
    for (const char* name : {"C1", "C2", "C3", "C4", "C5"}) b.course(name, {});
    struct Case {
        int answer;
        size_t prompts, confirms;
    };
    // No course has a partner, and the question comes after each second failure. With the answer 1
    // the export ends after C2: 2 prompts, 1 question. With 0 it goes through all five courses and
    // asks after C2 and C4: 5 prompts, 2 questions.
    for (const Case& c : {Case{1, 2, 1}, Case{0, 5, 2}}) {
        prompts.clear();
        confirms.clear();
        stopAnswer = c.answer;
        MdlExportHooks hooks;
        hooks.stopExport = [this] {
            confirms.push_back(MDE_STOP_EXPORT);
            return stopAnswer == 1;
        };
        // Stopping at the user's wish is no failure, so both runs return 0.
        EXPECT_EQ(0, MdlExportSchedules(hooks));
        EXPECT_EQ(c.prompts, prompts.size()) << "answer " << c.answer;
        EXPECT_EQ(c.confirms, confirms.size()) << "answer " << c.answer;
        for (const std::string& q : confirms) EXPECT_EQ(MDE_STOP_EXPORT, q);
    }
}

// The export fails in two places in turn: at deleting the earlier events, then at connecting. Each
// failure must show in the result, in the log and in MdlLastError.
TEST_P(MoodleDb, FailuresOfTheExportAreReported)
{
    vt::test::ModelBuilder b;
    b.execType("Lecture");
    exec("drop table mdl_event");
    vt::test::LogCapture log;
    EXPECT_EQ(-1, MdlExportSchedules());
    EXPECT_TRUE(log.contains("Error deleting from moodle database!"));
    EXPECT_NE(std::string::npos, MdlLastError().find("Error deleting from moodle database!"));

    // An unknown driver fails without any server. The connection string holds a password so that
    // the error text and the log entries can be searched for it.
    vt::test::writeFile(data_.file("dbsettings.ini"),
                        "[moodle]\nmoodle_db_conn_str=Driver=NoSuchDriver;PWD=secret\nmoodle_prefix=mdl\n");
    EXPECT_EQ(-1, MdlExportSchedules());
    EXPECT_TRUE(log.contains("Error connecting to moodle database!"));
    EXPECT_NE(std::string::npos, MdlLastError().find("Error connecting to moodle database!"));
    EXPECT_EQ(std::string::npos, MdlLastError().find("secret")) << "the password stays hidden";
    for (const auto& e : log.entries()) EXPECT_EQ(std::string::npos, e.message.find("secret")) << e.message;
}

TEST_P(MoodleDb, FailedCourseLookupIsAnErrorNotAnUnknownShortName)
{
    vt::test::ModelBuilder b;
    Course* c = getCourseById(b.course("Mechanics", {}));
    c->code = "MECH";
    exec("drop table mdl_course");
    // These answers are there to be taken: if the failed lookup led to a prompt, "typed" would be
    // used up and could end in the course's code.
    answers = {"typed", "typed"};

    ASSERT_EQ(0, MdlConnect());
    int64_t id = -1;
    EXPECT_EQ(MDL_QUERY_ERROR, getMdlCourseId(c, &id));
    EXPECT_TRUE(prompts.empty()) << "nothing to type when the database cannot be asked";
    EXPECT_EQ("MECH", c->code);
    EXPECT_FALSE(IsProjectChanged());
    // Closes the connection used by the lookup above, so that the export starts by opening its
    // own.
    MdlDisconnect();

    // The export goes on past such a course but does not report success.
    EXPECT_EQ(-1, MdlExportSchedules());
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ("MECH", c->code);
    EXPECT_FALSE(MdlLastError().empty());
}

TEST_P(MoodleDb, BadPrefixIsRefusedBeforeConnecting)
{
    // The prefix becomes part of table names, which cannot be passed as parameters, so its form is
    // checked: it may not be empty, start with a digit, or contain blanks or punctuation such as
    // ';'.
    for (const char* prefix : {"mdl_course; drop table mdl_user; --", "", "1mdl", "md l"}) {
        writeSettings(prefix, 1024);
        EXPECT_EQ(-1, MdlConnect()) << prefix;
        EXPECT_FALSE(MdlConnection().isOpen()) << prefix;
        EXPECT_NE(std::string::npos, MdlLastError().find("prefix")) << prefix;
        EXPECT_EQ(-1, MdlExportSchedules()) << prefix;
    }
    // The table can still be counted, so no part of the first prefix was run; a missing table
    // would give "NULL".
    EXPECT_EQ("0", value("select count(*) from mdl_user"));
    // No tables with this prefix exist, yet connecting succeeds: it is the form of the prefix that
    // is checked, not the presence of its tables.
    writeSettings("other", 1024);
    EXPECT_EQ(0, MdlConnect());
    EXPECT_EQ("other_event", MdlTable("event"));
}

TEST_P(MoodleDb, MessagePostOpensADiscussionWithItsFirstPost)
{
    exec("insert into mdl_course (id, shortname) values (31, 'MECH')");
    exec("insert into mdl_forum (id, type, course) values (50, 'news', 31)");
    // One row per table must exist first: SQLite enters a table in sqlite_sequence at its first
    // insert, and the update below would otherwise change no row.
    exec("insert into mdl_forum_discussions (course, forum, name) values (1, 1, 'earlier')");
    exec("insert into mdl_forum_posts (discussion, subject) values (1, 'earlier')");
    // The database's next ids lie past max(id) + 1: the post must take those.
    const bool sqlite = std::string(GetParam().name) == "sqlite";
    // Sets the last ids given out to 7 and 20, so the next are 8 and 21. An id computed as max(id)
    // + 1 would be 2 in both tables.
    for (const auto& [table, last] : {std::pair<std::string, int>{"mdl_forum_discussions", 7}, {"mdl_forum_posts", 20}}) {
        // setval is called through a select, which returns a row, so PostgreSQL needs the query
        // helper here and not exec.
        if (sqlite) exec("update sqlite_sequence set seq = " + std::to_string(last) + " where name = '" + sqlOf(table) + "'");
        else rows("select setval(pg_get_serial_sequence('" + sqlOf(table) + "', 'id'), " + std::to_string(last) + ")");
    }
    vt::test::ModelBuilder b;
    Course* c = getCourseById(b.course("Mechanics", {}));
    c->code = "MECH";
    ASSERT_EQ(0, MdlConnect());
    EXPECT_EQ(0, MdlPublishMessage(c, "Exam on Monday's list", "Bring O'Brien's notes. \xE8", 3));
    const auto d = rows("select id, course, forum, name, userid, firstpost, timemodified from mdl_forum_discussions"
                        " where id = 8");
    ASSERT_EQ(1u, d.size());
    EXPECT_EQ("31", *d[0][1]);
    EXPECT_EQ("50", *d[0][2]);
    EXPECT_EQ("Exam on Monday's list", *d[0][3]);
    EXPECT_EQ("3", *d[0][4]);
    // Discussion and post refer to each other: the post needs the discussion's id, and firstpost
    // can be filled in only when the post has its own.
    EXPECT_EQ("21", *d[0][5]);
    const auto p = rows("select discussion, userid, subject, " + hexOf("message") +
                        ", attachment, created, modified from mdl_forum_posts where id = 21");
    ASSERT_EQ(1u, p.size());
    EXPECT_EQ("8", *p[0][0]);
    EXPECT_EQ("3", *p[0][1]);
    EXPECT_EQ("Exam on Monday's list", *p[0][2]);
    EXPECT_EQ(hex("Bring O'Brien's notes. \xC4\x8D"), *p[0][3]);
    EXPECT_EQ("", *p[0][4]);
    EXPECT_EQ(*p[0][5], *p[0][6]);
    EXPECT_EQ(*d[0][6], *p[0][5]) << "the discussion's time is the post's";

    // A second post takes the next ids.
    EXPECT_EQ(0, MdlPublishMessage(c, "Again", "Body", 3));
    // The ids run on from 8 and 21 to 9 and 22, so the first post took them from the database's
    // own counter.
    EXPECT_EQ("9", value("select max(id) from mdl_forum_discussions"));
    EXPECT_EQ("22", value("select firstpost from mdl_forum_discussions where id = 9"));

    // Moodle's own inserts, which take ids the database hands out, still work.
    exec("insert into mdl_forum_discussions (course, forum, name) values (31, 50, 'by Moodle')");
    exec("insert into mdl_forum_posts (discussion, subject) values (10, 'by Moodle')");
    // Had the posts been written with ids of their own choosing, the counter would have stayed
    // behind and these two inserts would have met ids already in use.
    EXPECT_EQ("10", value("select max(id) from mdl_forum_discussions"));
    EXPECT_EQ("23", value("select max(id) from mdl_forum_posts"));
}

TEST_P(MoodleDb, FailedMessagePostLeavesNoDiscussion)
{
    exec("insert into mdl_course (id, shortname) values (31, 'MECH'), (32, 'NOFORUM')");
    exec("insert into mdl_forum (id, type, course) values (50, 'news', 31)");
    vt::test::ModelBuilder b;
    Course* c = getCourseById(b.course("Mechanics", {}));
    c->code = "MECH";
    Course* noForum = getCourseById(b.course("Loose", {}));
    noForum->code = "NOFORUM";
    ASSERT_EQ(0, MdlConnect());
    // Without a news forum there is nowhere to post, so the message ends before a discussion is
    // written.
    EXPECT_EQ(MDL_NOT_FOUND, MdlPublishMessage(noForum, "S", "B", 3));
    EXPECT_EQ("0", value("select count(*) from mdl_forum_discussions"));

    // Now the discussion can be written but its first post cannot. Both belong to one transaction,
    // and raw_, a separate connection, sees just what was committed.
    exec("drop table mdl_forum_posts");
    EXPECT_EQ(-1, MdlPublishMessage(c, "S", "B", 3));
    EXPECT_EQ("0", value("select count(*) from mdl_forum_discussions")) << "the discussion is rolled back";
    EXPECT_FALSE(MdlLastError().empty());
}

TEST_P(MoodleDb, PowerCampusHelpersWorkOnTheMarkedRowsOfTheConfiguredTables)
{
    exec("create table mdl_pccal (event_key bigint, notes text)");
    exec("create table mdl_pcdetail (notes text)");
    exec("create table mdl_pcstud (id bigint)");
    // Keys 1, 5 and 9 carry the mark at the start of their notes. The larger key 100 does not, so
    // it must count neither for the maximum nor for the deletion.
    exec("insert into mdl_pccal (event_key, notes) values (5, 'VeskT1'), (9, 'VeskT2'), (100, 'Other'),"
         " (1, 'VeskT17')");
    exec("insert into mdl_pcdetail (notes) values ('VeskT1'), ('Vesk_T1'), ('kept')");
    exec("insert into mdl_pcstud (id) values (1), (2)");
    // These settings are global, so the whole set is copied here and put back at the end.
    const DBSettings saved = dbSettings;
    dbSettings.powercampus_table_calendar = sqlOf("mdl_pccal");
    dbSettings.powercampus_table_detail = sqlOf("mdl_pcdetail");
    dbSettings.powercampus_table_students = sqlOf("mdl_pcstud");
    dbSettings.powercampus_table_teachers = sqlOf("mdl_pcstud");

    int64_t maxKey = -1, minKey = -1;
    EXPECT_EQ(0, GetMaxAndMinEventKeyFromPCDB(raw_, &maxKey, &minKey));
    EXPECT_EQ(9, maxKey);
    EXPECT_EQ(1, minKey);
    EXPECT_EQ(0, DeleteQmzDataFromPCDB(raw_));
    EXPECT_EQ("100", value("select event_key from mdl_pccal"));
    // 'Vesk_T1' stays beside 'kept': the mark has to match letter for letter.
    EXPECT_EQ("2", value("select count(*) from mdl_pcdetail")) << "only marked rows go";
    EXPECT_EQ(0, GetMaxAndMinEventKeyFromPCDB(raw_, &maxKey, &minKey));
    // With no marked row left both results are set to 0; they do not keep the 9 and 1 of the
    // earlier call.
    EXPECT_EQ(0, maxKey);
    EXPECT_EQ(0, minKey);
    if (std::string(GetParam().name) == "postgres") {  // SQLite has no truncate
        EXPECT_EQ(0, DeleteQmzStudentDataFromPCDB(raw_));
        EXPECT_EQ("0", value("select count(*) from mdl_pcstud"));
    }

    // Table names go into the statements as text, so a name must consist of plain parts joined by
    // single dots, with no empty part and no blanks. The helpers refuse any other name with -1
    // before they touch a table.
    for (const char* bad : {"x; drop table mdl_pccal", "", "a..b", ".a", "a.", "dbo.cal endar"}) {
        EXPECT_FALSE(IsPlainTableName(bad)) << bad;
        dbSettings.powercampus_table_calendar = bad;
        dbSettings.powercampus_table_students = bad;
        dbSettings.powercampus_table_teachers = bad;
        EXPECT_EQ(-1, GetMaxAndMinEventKeyFromPCDB(raw_, &maxKey, &minKey)) << bad;
        EXPECT_EQ(-1, DeleteQmzDataFromPCDB(raw_)) << bad;
        EXPECT_EQ(-1, DeleteQmzStudentDataFromPCDB(raw_)) << bad;
        EXPECT_EQ(-1, DeleteQmzTeacherDataFromPCDB(raw_)) << bad;
    }
    EXPECT_EQ("100", value("select event_key from mdl_pccal"));
    for (const char* good : {"CALENDAR", "dbo.CALENDAR", "campus.dbo.CALENDAR_2"})
        EXPECT_TRUE(IsPlainTableName(good)) << good;
    dbSettings = saved;
    // dropTables does not know these three tables; on a PostgreSQL server they would outlast the
    // run.
    raw_.execute(sqlOf("drop table mdl_pccal"));
    raw_.execute(sqlOf("drop table mdl_pcdetail"));
    raw_.execute(sqlOf("drop table mdl_pcstud"));
}

// Runs each case of the fixture once per database. The returned name ends the test's name, as in
// Drivers/MoodleDb.X/sqlite, so it has to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Drivers, MoodleDb, ::testing::Values(kSqlite, kPostgres),
                         [](const ::testing::TestParamInfo<Backend>& info) { return std::string(info.param.name); });
