/*
 * Checks how texts, lessons and week ranges become CSV columns. Small helpers quote or clean one
 * text, the Append functions add one column to the text of a CsvFile, and AddLinePart and AddLine
 * put such columns together into a row. Separators are added between columns by the caller or by
 * the line functions, so a missing value still has to keep its column. The model tests share
 * settings and the loaded language, which also decide the separator and the words written.
 */
#include <gtest/gtest.h>

#include "csvfixture.h"
#include "exchange/csvwriter.h"
#include "model/messages.h"
#include "project/langpacks.h"

using vt::test::CsvModelTest;

TEST(CsvText, QuotingDoublesInnerQuotes)
{
    struct Case {
        const char* text;
        const char* quoted;
        const char* field;  // by csvField with ';'
    } cases[] = {
        {"", "\"\"", ""},
        {"plain", "\"plain\"", "plain"},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"a;b", "\"a;b\"", "\"a;b\""},
        {"a,b", "\"a,b\"", "a,b"},
        {"two\nlines", "\"two\nlines\"", "\"two\nlines\""},
        {"cr\r", "\"cr\r\"", "\"cr\r\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.quoted, csvQuoted(c.text)) << c.text;
        // Quotes are added only when needed: for a quote, a line break or the separator in use. So
        // "a,b" stays bare with ';' but is quoted with ','.
        EXPECT_EQ(c.field, csvField(c.text, ';')) << c.text;
    }
    EXPECT_EQ("\"a,b\"", csvField("a,b", ','));
    EXPECT_EQ("a;b", csvField("a;b", ','));
}

TEST(CsvText, ProperStrCleansLineBreaksAndSemicolons)
{
    // The pair CR LF becomes one backslash and n, two visible characters, so the text stays on one
    // line.
    EXPECT_EQ("a\\nb", properStr("a\r\nb"));
    EXPECT_EQ("x, y,z", properStr("x; y;z"));
    EXPECT_EQ("", properStr(""));
    // Independent copies, so several fit in one line.
    std::string line = properStr1("a;b") + "|" + properStr2("c\nd") + "|" + properStr3("e");
    EXPECT_EQ("a,b|c\\nd|e", line);
}

TEST(CsvFileTest, WritersAndSeparators)
{
    CsvFile f = CsvFile::withSeparator('\t', CSV_CRLF);
    WriteQuoted(f, "x\"y");
    f.sep();
    WriteFileAux(f, "raw");
    f.endLine();
    EXPECT_EQ("\"x\"\"y\"\traw\r\n", f.text);
}

TEST(CsvFileTest, SaveReplacesTheFileAndFailsCleanly)
{
    vt::test::TempDir dir;
    vt::test::LogCapture log;
    const std::string path = dir.file("out.csv");
    vt::test::writeFile(path, "old");
    CsvFile f;
    f.text = "new;1\n";
    EXPECT_EQ(0, f.Save(path));
    EXPECT_EQ("new;1\n", vt::test::readFile(path));

    // The folder does not exist, so Save returns -1 and logs the failure.
    EXPECT_EQ(-1, f.Save(dir.file("missing/out.csv")));
    EXPECT_TRUE(log.contains("CSV export to"));
}

TEST_F(CsvModelTest, SettingsSeparatorIsUsed)
{
    settings().csvSeparator = ',';
    EXPECT_EQ(',', CsvFile::withSettingsSeparator().separator);
    // A zero separator counts as not set and falls back to ';'.
    settings().csvSeparator = '\0';
    EXPECT_EQ(';', CsvFile::withSettingsSeparator().separator);
}

TEST_F(CsvModelTest, WeekListLeavesOutDAndHWeeks)
{
    Schedule s;
    s.fromWeek = 3;
    s.toWeek = 9;
    // week_flags is indexed by the week number itself, not by the distance from fromWeek.
    for (int w : {6, 7}) s.week_flags[static_cast<size_t>(w)] = 'H';
    s.week_flags[8] = 'D';
    s.week_flags[4] = 'F';  // other marks keep the week
    // Of weeks 3 to 9, the marks take out 6, 7 and 8. That leaves the run 3, 4, 5 and the single
    // week 9.
    EXPECT_EQ("3 to 5,9", ScheduleWeekString(3, 9, s));
    EXPECT_EQ("5,9", ScheduleWeekString(5, 9, s));
    EXPECT_EQ("7", ScheduleWeekString(7, 7, Schedule{}));
    EXPECT_EQ("1 to 52", ScheduleWeekString(1, 52, Schedule{}));
    // Weeks 6 to 8 are all marked, so no week is left to list.
    EXPECT_EQ("N/A", ScheduleWeekString(6, 8, s));

    CsvFile f;
    AppendScheduleWeekString(f, 6, 8, s);
    EXPECT_EQ("\"N/A\"", f.text);

    // The words come from the chosen language.
    ASSERT_EQ(0, LoadResourceBundle(2));
    EXPECT_EQ("3 do 5,9", ScheduleWeekString(3, 9, s));
    EXPECT_EQ("n. p.", ScheduleWeekString(6, 8, s));
    // The language is shared by the whole process; going back to the first bundle also shows that
    // the words follow each load.
    ASSERT_EQ(0, LoadResourceBundle(1));
    EXPECT_EQ("N/A", ScheduleWeekString(6, 8, s));
}

TEST_F(CsvModelTest, TimeRoomAndGroups)
{
    CsvFile f;
    AppendStartEndTime(f, 1, 2);
    f.sep();
    Schedule s;
    s.room_id = r2;
    AppendRoom(f, s);
    f.sep();
    // An unknown room id still writes an empty quoted field, so later columns do not shift.
    s.room_id = 999;
    AppendRoom(f, s);
    EXPECT_EQ("\"09:00-11:00\";\"Hall; north\";\"\"", f.text);

    int c = b.course("C", {br1});
    int tp = b.turnPart(b.turn(b.coursePart(c, lecture)), {g1, g2});
    TurnPart* part = getTurnPartById(tp);
    CsvFile g;
    AppendGroupNames(g, part);
    // A display name replaces the joined group names.
    part->display_name = "all \"first\"";
    g.sep();
    AppendGroupNames(g, part);
    EXPECT_EQ("\"G1, G2\";\"all \"\"first\"\"\"", g.text);
}

TEST_F(CsvModelTest, LinePartsKeepTheColumnsAligned)
{
    int c = b.course("C", {br1});
    int tp = b.turnPart(b.turn(b.coursePart(c, lecture), {t1, t2}), {g1});
    getTurnPartById(tp)->code = "L";
    // Day 4, start 3 and length 1 in week 2 come out as "Fri", "11:00-12:00" and "2".
    int l = b.lesson(c, tp, r1, 4, 3, 1, 2, 2);
    const Schedule* s = GetScheduleById(l);

    CsvFile f;
    AddLinePart(f, s);
    EXPECT_EQ("\"Ana Novak, Bor Kos\";\"L\";\"G1\";\"2\";\"Fri\";\"11:00-12:00\";\"R1\"", f.text);

    CsvFile e;
    AddLinePart(e, nullptr);
    // A missing lesson leaves its columns empty: n columns need n - 1 separators.
    EXPECT_EQ(std::string(COURSE_SHEET_COLUMNS - 1, ';'), e.text);

    CsvFile row;
    AddLine(row, {{}, {s}, {}}, 0);
    // Each empty outer part has n - 1 separators of its own plus the one that parts it from the
    // middle, which makes n on either side.
    EXPECT_EQ(std::string(COURSE_SHEET_COLUMNS, ';') + f.text + std::string(COURSE_SHEET_COLUMNS, ';') + "\n",
              row.text);
}

TEST_F(CsvModelTest, DayNamesFollowTheWeekStart)
{
    EXPECT_EQ("Mon", csvDayName(0));
    EXPECT_EQ("Sun", csvDayName(6));
    settings().settingsFlags |= FIRST_IS_SUNDAY;
    LoadDays(true);
    // The index counts from Monday even when the week starts on Sunday.
    EXPECT_EQ("Mon", csvDayName(0));
    EXPECT_EQ("Sun", csvDayName(6));
    EXPECT_EQ("", csvDayName(7));
}
