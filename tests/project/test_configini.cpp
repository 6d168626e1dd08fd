/*
 * Checks how the configuration held in process-wide state, with its recent-file list and blocked
 * years, is written to and read from config.ini. The fixture gives each test its own data folder
 * and a cleared state. A test sets values or writes the file by hand, then compares the exact
 * bytes written or the values read. DiscardConfig followed by ReadConfig stands in for a restart,
 * so whatever comes back must have come from the file.
 */
#include <gtest/gtest.h>

#include "platform/ini.h"
#include "project/configini.h"
#include "project/permissions.h"
#include "support/testsupport.h"

using vt::test::readFile;
using vt::test::ScopedDataFolder;
using vt::test::writeFile;

namespace {

struct ConfigFixture : ::testing::Test {
    ScopedDataFolder data;
    void SetUp() override
    {
        // The state outlives a test, so it is emptied here as well as in TearDown. The blocked
        // years are a separate list and get their own clearing.
        DiscardConfig();
        ClearIntList(&ConfigBlockedYears());
    }
    void TearDown() override { DiscardConfig(); }
    // Writes under the bare name and reads from the data folder, so it also proves where that name
    // resolves. EXPECT is used because the ASSERT macros return without a value and cannot stand
    // in a function that returns a string.
    std::string written()
    {
        EXPECT_EQ(0, WriteConfig("config.ini"));
        return readFile(data.file("config.ini"));
    }
};

}  // namespace

TEST_F(ConfigFixture, MissingFileGivesDefaultsAndAMinimalFile)
{
    // A missing file is reported as -1, but the defaults are in place all the same.
    EXPECT_EQ(-1, ReadConfig("config.ini"));
    EXPECT_EQ(0, Config().language);
    EXPECT_EQ(1, Config().find_web_reservations);
    EXPECT_EQ(52, Config().last_pdf_to_week);
    EXPECT_EQ(0, RecentFileCount());
    EXPECT_FALSE(GetLastOpenedFile());
    // Just these two keys are written at their defaults; find_web_reservations at 1 and
    // last_pdf_to_week at 52 are left out.
    EXPECT_EQ("[Config]\nlanguage=0\nmain_edit_mode=0\n", written());
}

TEST_F(ConfigFixture, ValuesSurviveARestartInWritingOrder)
{
    Config().language = 2;
    Config().main_edit_mode = 1;
    Config().last_pdf = "/home/u/out \xE8.pdf";
    Config().last_import = "/home/u/other.xml";
    Config().last_pdf_from_week = 52;
    Config().find_web_reservations = 0;
    Config().find_stud_ols = 5;
    SetLastOpenedFile("/p/a.xml");
    SetLastOpenedFile("/p/b.xml");
    std::string text = written();
    // The writer sets the key order: last_pdf was assigned before last_import but comes after it.
    // The 52 appears for last_pdf_from_week alone, because it is the default of last_pdf_to_week.
    // find_stud_ols is a flag, so 5 is stored as 1.
    EXPECT_EQ("[Config]\nlanguage=2\nmain_edit_mode=1\nlast_import=/home/u/other.xml\nlast_pdf=/home/u/out \xE8.pdf\n"
              "last_pdf_from_week=52\nhistory_file_1=/p/b.xml\nhistory_file_2=/p/a.xml\nfind_stud_ols=1\n"
              "find_web_reservations=0\n",
              text);
    DiscardConfig();
    ASSERT_EQ(0, ReadConfig("config.ini"));
    EXPECT_EQ(2, Config().language);
    EXPECT_EQ(0, Config().find_web_reservations);
    EXPECT_EQ(1, Config().find_stud_ols);
    EXPECT_EQ(52, Config().last_pdf_from_week);
    EXPECT_EQ(52, Config().last_pdf_to_week);
    EXPECT_EQ("/home/u/out \xE8.pdf", Config().last_pdf.value_or(""));
    EXPECT_FALSE(Config().last_conflicts);
    ASSERT_EQ(2, RecentFileCount());
    EXPECT_EQ("/p/b.xml", GetLastOpenedFile().value_or(""));
    EXPECT_EQ(text, written());
}

// Paths that begin or end in blanks come back as they were; the other ini
// files still trim their values.
TEST_F(ConfigFixture, PathsWithSurroundingBlanksSurviveARestart)
{
    const std::vector<std::string> paths = {" /lead.xml", "/trail.xml ", "  /both  ", "/plain.xml"};
    // Each call puts its path at the front of the list, so adding them backwards leaves the list
    // in the order of paths.
    for (auto i = paths.rbegin(); i != paths.rend(); ++i) ASSERT_EQ(0, SetLastOpenedFile(*i));
    Config().last_pdf = " /out/ x.pdf ";
    Config().last_import = "/in/ ";
    Config().last_conflicts = " c.csv";
    Config().last_exam_directory_name = " exams ";
    Config().last_exam_project_prefix = "pre ";
    const std::string text = written();
    // The second pass reads the file rewritten by the first, so blanks lost or added by a single
    // round would show.
    for (int restart = 0; restart < 2; ++restart) {
        DiscardConfig();
        ASSERT_EQ(0, ReadConfig("config.ini"));
        EXPECT_EQ(paths, RecentFiles());
        EXPECT_EQ(" /out/ x.pdf ", Config().last_pdf.value_or(""));
        EXPECT_EQ("/in/ ", Config().last_import.value_or(""));
        EXPECT_EQ(" c.csv", Config().last_conflicts.value_or(""));
        EXPECT_EQ(" exams ", Config().last_exam_directory_name.value_or(""));
        EXPECT_EQ("pre ", Config().last_exam_project_prefix.value_or(""));
        EXPECT_EQ(text, written());
    }
    vt::ini::IniFile other;
    other.parse("[s]\nkey=  value  \n");
    EXPECT_EQ("value", other.find("s", "key").value_or(""));
    EXPECT_EQ("  value  ", other.findAsWritten("s", "key").value_or(""));
    // setString trims the new value and replaces the old one from its first visible character, so
    // the two blanks after the equals sign stay.
    ASSERT_TRUE(other.setString("s", "key", " trimmed "));
    EXPECT_EQ("[s]\nkey=  trimmed\n", other.text());  // the text up to the value is kept
    // This variant replaces everything after the equals sign, including the blanks kept above.
    ASSERT_TRUE(other.setStringAsWritten("s", "key", " kept "));
    ASSERT_TRUE(other.setStringAsWritten("s", "new", " added "));
    EXPECT_EQ("[s]\nkey= kept \nnew= added \n", other.text());
    EXPECT_EQ("kept", other.find("s", "key").value_or(""));
}

TEST_F(ConfigFixture, RecentListReadingStopsAtTheFirstGap)
{
    writeFile(data.file("config.ini"), "[Config]\nhistory_file_1=a\nhistory_file_2=b\nhistory_file_4=d\n");
    ASSERT_EQ(0, ReadConfig("config.ini"));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), RecentFiles());
}

TEST_F(ConfigFixture, RecentListMovesRepeatsAndDropsTheOldest)
{
    for (const char* f : {"1", "2", "3", "4", "5"}) SetLastOpenedFile(f);
    EXPECT_EQ((std::vector<std::string>{"5", "4", "3", "2", "1"}), RecentFiles());
    // The list holds five entries, so 6 pushes out 1. Reopening 3 then moves it to the front
    // without dropping another entry.
    SetLastOpenedFile("6");
    EXPECT_EQ((std::vector<std::string>{"6", "5", "4", "3", "2"}), RecentFiles());
    SetLastOpenedFile("3");
    EXPECT_EQ((std::vector<std::string>{"3", "6", "5", "4", "2"}), RecentFiles());
    SetLastOpenedFile("3");
    EXPECT_EQ(5, RecentFileCount());
    EXPECT_EQ("3", GetLastOpenedFile().value_or(""));
}

TEST_F(ConfigFixture, ControlCharactersNeverReachTheFile)
{
    EXPECT_EQ(-1, SetLastOpenedFile("x.xml\nspecial=1"));
    EXPECT_EQ(-1, SetLastOpenedFile(std::string("a\rb")));
    EXPECT_EQ(0, RecentFileCount());
    SetLastOpenedFile("/ok.xml");
    // The field accepts any text, so the check falls to the writer, which omits the whole key.
    // Written as it is, the value would add a line of its own that reads as the special key.
    Config().last_pdf = "out.pdf\nspecial=";
    std::string text = written();
    EXPECT_EQ(std::string::npos, text.find("special"));
    EXPECT_EQ(std::string::npos, text.find("last_pdf"));
    EXPECT_NE(std::string::npos, text.find("history_file_1=/ok.xml\n"));
}

TEST_F(ConfigFixture, BlockedYearsFromTheKeyOrThePermissionsFile)
{
    writeFile(data.file("config.ini"), "[Config]\nlanguage=1\n");
    ASSERT_EQ(0, ReadConfig("config.ini"));
    EXPECT_EQ(0, ConfigBlockedYears().count());
    EXPECT_EQ(std::string::npos, written().find("special"));  // never written when not read

    // With no special key in config.ini, a permissions file with an empty root is enough to block
    // years 1 to 9.
    writeFile(data.file("permissions.xml"), "<permissions/>");
    ASSERT_EQ(0, ReadConfig("config.ini"));
    EXPECT_EQ((IntList{1, 2, 3, 4, 5, 6, 7, 8, 9}), ConfigBlockedYears());
    EXPECT_NE(std::string::npos, written().find("special=1,2,3,4,5,6,7,8,9\n"));

    // permissions.xml is still in the folder, so this shows that the key takes precedence over it.
    writeFile(data.file("config.ini"), "[Config]\nspecial=2,4\n");
    ASSERT_EQ(0, ReadConfig("config.ini"));
    EXPECT_EQ((IntList{2, 4}), ConfigBlockedYears());
    // An empty key differs from an absent one: it means no blocked years and must be written back
    // empty, or the next read would fall back to the permissions file and block 1 to 9.
    writeFile(data.file("config.ini"), "[Config]\nspecial=\n");
    ASSERT_EQ(0, ReadConfig("config.ini"));
    EXPECT_EQ(0, ConfigBlockedYears().count());
    EXPECT_NE(std::string::npos, written().find("special=\n"));
}
