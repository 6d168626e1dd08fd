// Moodle export and messages: the mapping file, event texts and times, and
// (against an SQLite database through ODBC) pairing, export and posting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "database/moodle.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/model.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

// Local time is UTC while a test runs, so expected times come from timegm.
class UtcZone {
public:
    UtcZone()
    {
        if (const char* tz = std::getenv("TZ")) saved_ = tz, had_ = true;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone()
    {
        if (had_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string saved_;
    bool had_ = false;
};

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

}  // namespace

TEST(MoodleMapping, ReadsCodeShortNamePairsAndSkipsBrokenLines)
{
    vt::test::TempDir dir;
    const std::string path = dir.file("mdl.mapping");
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
    ASSERT_EQ(5u, m.entries.size());
    EXPECT_EQ("math-1", MdlMapName(m, "MAT1")) << "the first line naming a code holds";
    // The line is cut at 63 bytes, and the short name at 40.
    EXPECT_EQ(std::string(40, 'x'), MdlMapName(m, "LONG"));
    EXPECT_EQ("phy", MdlMapName(m, "PHY"));
    EXPECT_EQ("last-without-newline", MdlMapName(m, "LAST"));
    EXPECT_EQ("unlisted", MdlMapName(m, "unlisted")) << "an unlisted key is its own short name";
    EXPECT_EQ("", MdlMapName(m, "")) << "the empty key is never listed";
}

TEST(MoodleMapping, MissingFileIsAnEmptyMapping)
{
    vt::test::TempDir dir;
    EXPECT_TRUE(ReadMdlMapping(dir.file("none")).entries.empty());
    vt::test::ScopedDataFolder data;
    EXPECT_EQ(data.file("mdl.mapping"), MdlMappingPath());
}

TEST(MoodleEvents, NameAndDescription)
{
    vt::test::ModelBuilder b;
    const int prog = b.program("Physics", 2);
    const int br1 = b.branch(prog, "Physics 1", 1);
    const int br2 = b.branch(prog, "Physics 2", 2);
    const int gA = b.group("A", br1);
    const int gB = b.group("B", br1);
    const int both = b.course("Mechanics", {br2, br1});
    const int none = b.course("Loose", {});
    const int lec = b.execType("Lecture");
    const int tp = b.turnPart(b.turn(b.coursePart(both, lec)), {gA, gB});

    const Course* c = getCourseById(both);
    ASSERT_NE(nullptr, c);
    EXPECT_EQ("Mechanics (Le), Physics 2", MdlEventName(*c, "Lecture")) << "the first branch names the event";
    EXPECT_EQ("Mechanics (L), Physics 2", MdlEventName(*c, "L"));
    EXPECT_EQ("Loose (Tu), ", MdlEventName(*getCourseById(none), "Tutorial"));

    Course longCourse;
    longCourse.name = std::string(300, 'n');
    EXPECT_EQ(255u, MdlEventName(longCourse, "Lecture").size());

    const TurnPart* part = getTurnPartByCourseAndId(both, tp);
    ASSERT_NE(nullptr, part);
    const std::string description = MdlEventDescription("Lecture", part);
    EXPECT_EQ("Lecture, " + GetGroupString(&part->groups), description);
    EXPECT_NE(std::string::npos, description.find('A'));
    EXPECT_NE(std::string::npos, description.find('B'));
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

class MoodleTimes : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, setSchoolYearData(1, 9, 2025)); }  // a Monday
    void TearDown() override { setSchoolYearData(4, 10, 2014); }
    UtcZone zone;
};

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
    ASSERT_STREQ("09:30", GetEndTime(4));

    const std::vector<MdlEventTime> t = MdlLessonTimes(s);
    ASSERT_EQ(3u, t.size());
    const int weeks[] = {2, 5, 6};
    const int days[] = {10, 1, 8};  // Wednesdays 10.9., 1.10., 8.10.2025
    const int months[] = {9, 10, 10};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(weeks[i], t[i].week);
        EXPECT_EQ(utc(2025, months[i], days[i], 8, 0), t[i].start) << "week " << weeks[i];
        EXPECT_EQ(90 * 60, t[i].duration);
    }
}

TEST_F(MoodleTimes, UnreadableLabelSkipsTheWeeksWithALogLine)
{
    vt::test::ModelBuilder b;
    TimeList& list = P().timeList;
    ASSERT_GT(list.count, 3);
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
