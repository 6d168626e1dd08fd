/*
 * Exercises the readers and writers of the settings, scheme, templates and hour-map files against
 * real files in a scratch data folder. A typical test writes a file, calls a load function and
 * compares the shared settings() object with the expected values; many then read the file back to
 * see what the load or save left on disk. Settings and blocked years are process-wide, so the
 * fixture resets them around the tests. Warnings are observed through LogCapture, which must exist
 * before the load whose messages it should see, and error popups through a hook that fills a
 * vector.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include <string>
#include <vector>

#include "model/blocked_years.h"
#include "model/intlist.h"
#include "model/messages.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/ini.h"
#include "platform/sys.h"
#include "project/settingsfiles.h"
#include "support/testsupport.h"

using vt::test::LogCapture;
using vt::test::readFile;
using vt::test::ScopedDataFolder;
using vt::test::writeFile;

namespace {

// Fixture for tests that share global settings state. It resets on both sides of a test, so
// neither values left by earlier code nor those a test sets itself can leak into the next one.
class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallIniLog();
        SetMiscDefaults();
        SetDefaultColorScheme();
        // Replaces the error popup with a recorder, so a failing save can be checked as text. The
        // lambda captures this and is valid only while the fixture lives.
        settingsErrorHook() = [this](const std::string& title, const std::string& message) {
            popups.push_back(title + ": " + message);
        };
    }
    void TearDown() override
    {
        // Dropped first because the stored lambda points into this fixture; a later error would
        // otherwise write to a destroyed vector.
        settingsErrorHook() = nullptr;
        SetMiscDefaults();
        SetDefaultColorScheme();
        UnloadMiscHrsMappings();
        // The blocked years are a list of their own, reached through blockedYears() and not
        // through settings(), so they are emptied separately.
        ClearIntList(&blockedYears());
    }

    // The lines of the default settings file.
    static std::vector<std::string> defaultLines()
    {
        // Resets the global settings as a side effect: a test must call this helper before it sets
        // values of its own, or it loses them.
        SetMiscDefaults();
        std::vector<std::string> lines;
        std::string text = MiscSettingsText();
        size_t pos = 0;
        while (true) {
            // Splits on the CR LF pair, so n separators give n + 1 lines. If the text ended in a
            // separator, a final empty line would be added, which would show up in the line count
            // of 47.
            size_t end = text.find("\r\n", pos);
            lines.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
            if (end == std::string::npos)
                break;
            // Steps over both characters of the separator, so no line starts with a stray LF.
            pos = end + 2;
        }
        return lines;
    }
    // Inverse of the split in defaultLines(): separators go between lines and none follows the
    // last, so unchanged lines give back the exact default text.
    static std::string joinLines(const std::vector<std::string>& lines)
    {
        std::string out;
        for (size_t i = 0; i < lines.size(); ++i)
            out += (i ? "\r\n" : "") + lines[i];
        return out;
    }

    // A member, so it is constructed before SetUp() runs and the folder is in place for every load
    // and save in the test body.
    ScopedDataFolder folder;
    // One "title: message" entry for each call of the error hook, in call order.
    std::vector<std::string> popups;
};

}  // namespace

// ---- qmz.settings ----

TEST_F(SettingsFilesTest, DefaultSettingsFileHas47CrLfLinesInFixedOrder)
{
    std::vector<std::string> lines = defaultLines();
    ASSERT_EQ(47u, lines.size());
    EXPECT_EQ(std::string::npos, MiscSettingsText().find("\n", MiscSettingsText().size() - 1));
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "36338"},  {2, "98307"}, {3, "1"},       {4, "30"},     {5, "2"},          {6, "9"},
        {7, "0"},      {8, "13"},    {9, "0"},       {10, "13"},    {11, "2"},         {14, "64"},
        {18, "2"},     {20, "c30012"}, {23, "ffff66"}, {25, "99ff"}, {26, "%dd.%mm.%yyyy"},
        {27, "%d.%m"}, {28, ";"},    {29, ""},       {33, "User"},  {34, "1"},         {36, "60"},
        {38, "4"},     {41, "30"},   {43, "18"},     {44, "70"},    {46, "4"},         {47, "96"},
    };
    for (const auto& [n, text] : expected)
        EXPECT_EQ(text, lines[size_t(n - 1)]) << "line " << n;
}

TEST_F(SettingsFilesTest, MissingFileIsCreatedWithDefaults)
{
    // A missing file counts as success and returns 0, unlike a file that is present but too short,
    // which returns -1.
    ASSERT_EQ(0, LoadMiscSettings());
    EXPECT_EQ(DEFAULT_SETTINGS_FLAGS, settings().settingsFlags);
    EXPECT_EQ(DEFAULT_DISPLAY_FLAGS, settings().displayFlags);
    EXPECT_EQ(MiscSettingsText(), readFile(folder.file("qmz.settings")));
    EXPECT_TRUE(popups.empty());
}

TEST_F(SettingsFilesTest, RoundTripKeepsEveryValue)
{
    // A reference to the global object: after the reload below, s shows what was read from the
    // file, not what was set here.
    Settings& s = settings();
    // With all 32 bits set, the value would come out as -1 if it were written as a signed number,
    // and the reader refuses -1 for the flags.
    s.settingsFlags = 0xFFFFFFFFu;
    s.displayFlags = FIRST_IS_FIRST_NAME | SYNC;
    s.viewMode = 3;
    s.primaryFrom = 4;
    s.secondaryTo = 20;
    s.blockColors[2] = 0xABCDEF;
    s.longDateFormat = "%yyyy-%mm-%dd";
    s.csvSeparator = ',';
    s.printLegend[1] = "Legenda \x9A\x9E";  // CP1250 bytes
    s.userName = "Ana";
    s.doubleDuration = 45;
    s.roomPriority = 3;
    s.grGridTimeLim = 48;
    s.moreFlags = CHECK_S_GROUPS;  // never in the file
    ASSERT_EQ(0, SaveMiscDefaults());
    // A real copy, needed because s refers to the object that the load is about to overwrite.
    // Comparing s with itself would prove nothing.
    Settings saved = s;
    ASSERT_EQ(0, LoadMiscSettings());
    EXPECT_EQ(saved.settingsFlags, s.settingsFlags);
    EXPECT_EQ(saved.displayFlags, s.displayFlags);
    EXPECT_EQ(3, s.viewMode);
    EXPECT_EQ(4, s.primaryFrom);
    EXPECT_EQ(20, s.secondaryTo);
    EXPECT_EQ(0xABCDEFu, s.blockColors[2]);
    EXPECT_EQ("%yyyy-%mm-%dd", s.longDateFormat);
    EXPECT_EQ(',', s.csvSeparator);
    EXPECT_EQ("Legenda \x9A\x9E", s.printLegend[1]);
    EXPECT_EQ("Ana", s.userName);
    EXPECT_EQ(45, s.doubleDuration);
    EXPECT_EQ(3, s.roomPriority);
    EXPECT_EQ(48, s.grGridTimeLim);
    // The flag was set before the load and is gone after it, so loading clears what the file does
    // not hold instead of leaving old values in place.
    EXPECT_EQ(0u, s.moreFlags);
    // Rendering the loaded settings gives the file byte for byte, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(MiscSettingsText(), readFile(folder.file("qmz.settings")));
}

TEST_F(SettingsFilesTest, LineRulesOfTheReader)
{
    std::vector<std::string> lines = defaultLines();
    lines[6] = "1";          // secondaryFrom ...
    lines[7] = "11";
    lines[8] = "3";          // ... the repeated pair wins
    lines[9] = "12";
    lines[27] = ";;";        // one character kept
    lines[25] = "%dd.%mm.%yyyy and more";  // 15 characters kept
    lines[32] = "";          // empty user name
    lines[3] = "25 seats";   // leading number taken
    writeFile(folder.file("qmz.settings"), joinLines(lines));
    ASSERT_EQ(0, LoadMiscSettings());
    const Settings& s = settings();
    EXPECT_EQ(3, s.secondaryFrom);
    EXPECT_EQ(12, s.secondaryTo);
    EXPECT_EQ(';', s.csvSeparator);
    // The pattern "%dd.%mm.%yyyy" takes 13 characters, so the limit of 15 leaves room for one
    // blank and the "a" of "and".
    EXPECT_EQ("%dd.%mm.%yyyy a", s.longDateFormat);
    // An empty line is a legitimate value for a text field. It is not replaced by the default
    // "User", whereas an empty separator line does fall back to its default.
    EXPECT_EQ("", s.userName);
    EXPECT_EQ(25, s.defaultSeats);
}

TEST_F(SettingsFilesTest, BadValuesTakeTheDefaultAndAreLogged)
{
    std::vector<std::string> lines = defaultLines();
    // Each case damages one line, given by its 1-based number. All eight go into the same file,
    // which also shows that one bad value does not stop the reading of later lines.
    struct Case {
        int line;
        const char* text;
    } cases[] = {
        {1, "-1"},        // flags are unsigned
        {4, "many"},      // not a number
        {5, "200"},       // slot index beyond the day
        {20, "xyz"},      // not hexadecimal
        {28, ""},         // no separator
        {36, "0"},        // teaching hour of 0 minutes
        {42, "-1"},
        {12, "99999999999999"},  // overflow
    };
    for (const auto& c : cases)
        lines[size_t(c.line - 1)] = c.text;
    writeFile(folder.file("qmz.settings"), joinLines(lines));
    LogCapture log;
    // Bad values do not make the load fail: a file with all its lines returns 0, and the log is
    // the only place where the replacements can be noticed.
    ASSERT_EQ(0, LoadMiscSettings());
    // A freshly constructed Settings supplies the expected defaults, so the test need not repeat
    // their numbers. The checks below follow the order of the cases.
    Settings d;
    const Settings& s = settings();
    EXPECT_EQ(d.settingsFlags, s.settingsFlags);
    EXPECT_EQ(d.defaultSeats, s.defaultSeats);
    EXPECT_EQ(d.primaryFrom, s.primaryFrom);
    EXPECT_EQ(d.blockColors[0], s.blockColors[0]);
    EXPECT_EQ(d.csvSeparator, s.csvSeparator);
    EXPECT_EQ(d.doubleDuration, s.doubleDuration);
    EXPECT_EQ(d.firstHour, s.firstHour);
    EXPECT_EQ(d.maxGrpHrs, s.maxGrpHrs);
    for (const auto& c : cases)
        EXPECT_TRUE(log.contains("qmz.settings line " + std::to_string(c.line) + " ", LOG_WARNING)) << c.line;
}

TEST_F(SettingsFilesTest, ShortFileIsCompletedAndRewritten)
{
    std::vector<std::string> lines = defaultLines();
    lines.resize(10);
    lines[3] = "44";
    writeFile(folder.file("qmz.settings"), joinLines(lines) + "\r\n");
    // -1 reports that the file was incomplete, yet the settings are usable: lines present in the
    // file are kept (44 seats) and the rest take their defaults (last hour 18).
    EXPECT_EQ(-1, LoadMiscSettings());
    EXPECT_EQ(44, settings().defaultSeats);
    EXPECT_EQ(18, settings().lastHour);
    std::string rewritten = readFile(folder.file("qmz.settings"));
    // The expected text comes from the loaded settings, so the rewritten file must contain the 44
    // as well as the added defaults.
    EXPECT_EQ(MiscSettingsText(), rewritten);
    EXPECT_EQ(0, LoadMiscSettings());  // now complete
    EXPECT_EQ(44, settings().defaultSeats);
}

TEST_F(SettingsFilesTest, EmptyAndBinaryFilesNeverCrash)
{
    // An empty file is treated as a short one: it returns -1 and is filled with the complete text.
    writeFile(folder.file("qmz.settings"), "");
    EXPECT_EQ(-1, LoadMiscSettings());
    EXPECT_EQ(MiscSettingsText(), readFile(folder.file("qmz.settings")));

    std::string binary;
    // A repeatable pattern rather than random data. Because 37 is odd, 256 consecutive steps visit
    // every byte value once, so the 4000 bytes include zero bytes, CR, LF and values above 127.
    for (int i = 0; i < 4000; ++i)
        binary += char((i * 37) & 0xFF);
    writeFile(folder.file("qmz.settings"), binary);
    // The return value is left unchecked, since how many lines such data yields is not the point.
    // What matters is that the results respect their limits: 15 characters for the date format and
    // 0 to 95 for the slot index.
    LoadMiscSettings();
    EXPECT_LE(settings().longDateFormat.size(), 15u);
    EXPECT_GE(settings().primaryFrom, 0);
    EXPECT_LT(settings().primaryFrom, 96);
}

TEST_F(SettingsFilesTest, TextWithLineBreakDoesNotShiftTheLines)
{
    // The reader finds values by line position, so a line break written as part of a text would
    // push the following values down by one line.
    settings().printHeader = "two\r\nlines";
    settings().userName = "Eva";
    ASSERT_EQ(0, SaveMiscDefaults());
    ASSERT_EQ(0, LoadMiscSettings());
    // CR and LF are each replaced by a blank, hence the two blanks between the words.
    EXPECT_EQ("two  lines", settings().printHeader);
    EXPECT_EQ("Eva", settings().userName);
    EXPECT_EQ(1, settings().sendIcs);
}

TEST_F(SettingsFilesTest, UnwritableFileShowsTheMessageAndKeepsTheOldFile)
{
    // A directory at the file's path makes the save fail without relying on permissions, which
    // would not stop a test run as root.
    std::string dir = folder.file("qmz.settings");
    ::mkdir(dir.c_str(), 0755);  // a folder where the file should be
    std::string title = ERROR_TITLE;
    ERROR_TITLE = "Napaka";  // the localised title
    // A non-fatal check, so the title is restored even when it fails. The ASSERT below may leave
    // the test early and therefore comes after the restore.
    EXPECT_LT(SaveMiscDefaults(), 0);
    ERROR_TITLE = title;
    ASSERT_EQ(1u, popups.size());
    // The changed title appears here, so it is looked up when the error is raised and not fixed
    // beforehand. The message names the full path of the file.
    EXPECT_EQ("Napaka: Cannot save settings to file " + dir + " (please check user rights in windows)", popups[0]);
}

// ---- qmz.scheme ----

TEST_F(SettingsFilesTest, SchemeColoursStyleAndAdvancedValues)
{
    // One file mixes valid, malformed, empty and absent keys, so the checks can show that a bad
    // entry affects its own setting and not its neighbours.
    writeFile(folder.file("qmz.scheme"),
              "; colours\r\n"
              "[QMZColorScheme]\r\n"
              "BkGrColor=0x112233\r\n"
              "LabelColor=abcdef\r\n"
              "NoteColor=0xZZ\r\n"
              "[QMZStyle]\r\n"
              "UseWindowsStyle=1\r\n"
              "[Advanced]\r\n"
              "OblRowHeight=33\r\n"
              "ShowOnlyLastRoomNamePartSize=nope\r\n"
              "HiddenViews=123456\r\n"
              "LDAPHost=ldap.school.si\r\n"
              "LDAPPassword=s3cret\r\n"
              "LDAPAttributeActivePerson=\r\n"
              "DefaultTurnPeriod=3-14\r\n"
              "PdfExportPeriod=5-99\r\n"
              "AutoCalculateHrs=1\r\n"
              "UniqueCourseNames=0\r\n"
              "GenerateByTutor=7\r\n"
              "ShowConflictGroups=yes\r\n"
              "ResetCourseHistoryWeeks=2\r\n"
              "MailingEnable=2\r\n"
              "MailingDay1=3\r\n"
              "MailingHour1=6\r\n"
              "MailingDBConnection1=DSN=x;PWD=topsecret\r\n"
              "MailingSubject2=Urnik\r\n"
              "SmtpServer=mail.school.si\r\n"
              "SmtpPort=70000\r\n"
              "SmtpTls=2\r\n"
              "SmtpUser=urnik\r\n"
              "SmtpPassword=smtpsecret\r\n"
              "MailProgram=/usr/local/bin/mailer\r\n");
    // Starts before the load so that it sees all the load reports: the warnings expected below as
    // well as the passwords that must not appear.
    LogCapture log;
    EXPECT_EQ(0, LoadColorScheme());
    const Settings& s = settings();
    // Colours are hexadecimal with or without the 0x prefix; BkGrColor uses the first form and
    // LabelColor the second.
    EXPECT_EQ(0x112233u, s.colors.BkGrColor);
    EXPECT_EQ(0xABCDEFu, s.colors.LabelColor);
    EXPECT_EQ(0x67CF96u, s.colors.NoteColor);  // did not parse: default
    EXPECT_EQ(0xEEF53Au, s.colors.AllocColor);  // missing: default
    EXPECT_EQ(1, s.colors.UseWindowsStyle);
    const AdvancedSettings& a = s.advanced;
    EXPECT_EQ(33, a.OblRowHeight);
    EXPECT_EQ(10, a.ShowOnlyLastRoomNamePartSize);
    EXPECT_EQ(27, a.ConflictRowHeight);
    // Cut to four characters: "123456" keeps "1234".
    EXPECT_EQ("1234", a.HiddenViews);
    EXPECT_EQ("ldap.school.si", a.LDAPHost);
    EXPECT_EQ("s3cret", a.LDAPPassword);
    // A key that is present with nothing after the equals sign sets an empty text.
    EXPECT_EQ("", a.LDAPAttributeActivePerson);
    EXPECT_EQ(3, a.DefaultTurnPeriodFrom);
    EXPECT_EQ(14, a.DefaultTurnPeriodTo);
    // A range is accepted or refused as a whole. The 5 in "5-99" would be valid alone, but both
    // ends return to the default 1 to 52.
    EXPECT_EQ(1, a.PdfExportPeriodFrom);  // 99 is no school week: default
    EXPECT_EQ(52, a.PdfExportPeriodTo);
    // Expected bits by origin: AutoCalculateHrs=1 sets its bit, GenerateByTutor=7 shows that a
    // nonzero value other than 1 counts as on, and the other two come from the defaults.
    // UniqueCourseNames=0 leaves its bit out.
    EXPECT_EQ(ADV_AUTO_CALCULATE_HRS | ADV_SHOW_OTHER_SUBGROUPS | ADV_GENERATE_BY_TUTOR | ADV_SHOW_CONFLICT_GROUPS,
              s.advancedFlags);  // "yes" is not an integer: the bit keeps its default
    EXPECT_EQ(2, a.ResetCourseHistoryWeeks);
    EXPECT_EQ(1, a.DoNotSendMobileData);
    // MailingEnable gives the number of entries, and the number at the end of a key selects one,
    // counted from 1: MailingDay1 fills mailingEntries[0].
    ASSERT_EQ(2u, a.mailingEntries.size());
    EXPECT_EQ(3, a.mailingEntries[0].day);
    EXPECT_EQ(6, a.mailingEntries[0].hour);
    // The value itself contains equals signs and a semicolon. Only the first equals sign splits
    // key from value, and the semicolon does not begin a comment here.
    EXPECT_EQ("DSN=x;PWD=topsecret", a.mailingEntries[0].dbConnection);
    // The file has no MailingDay2, so the second entry exists with a day of -1 while its subject
    // is filled in.
    EXPECT_EQ(-1, a.mailingEntries[1].day);
    EXPECT_EQ("Urnik", a.mailingEntries[1].subject);
    EXPECT_EQ("mail.school.si", a.SmtpServer);
    // 70000 lies above 65535, the highest port number, so it is refused with a warning.
    EXPECT_EQ(0, a.SmtpPort);  // no port: the default, the standard port of the mode
    EXPECT_TRUE(log.contains("SmtpPort", LOG_WARNING));
    EXPECT_EQ(2, a.SmtpTls);
    EXPECT_EQ("urnik", a.SmtpUser);
    EXPECT_EQ("smtpsecret", a.SmtpPassword);
    EXPECT_EQ("", a.SmtpSender);
    EXPECT_EQ("/usr/local/bin/mailer", a.MailProgram);
    // Secrets never reach the log.
    for (const auto& e : log.entries()) {
        EXPECT_EQ(std::string::npos, e.message.find("smtpsecret")) << e.message;
        EXPECT_EQ(std::string::npos, e.message.find("s3cret")) << e.message;
        EXPECT_EQ(std::string::npos, e.message.find("topsecret")) << e.message;
    }
    EXPECT_TRUE(log.contains("NoteColor", LOG_WARNING));
    EXPECT_TRUE(log.contains("ShowOnlyLastRoomNamePartSize", LOG_WARNING));
}

TEST_F(SettingsFilesTest, SchemeIsMadeOwnerOnly)
{
    std::string path = folder.file("qmz.scheme");
    // Ends its lines with LF only, unlike the CR LF scheme above; the test needs just a file that
    // loading will open.
    writeFile(path, "[Advanced]\nLDAPPassword=x\n");
    ::chmod(path.c_str(), 0644);
    // Loading is what tightens the mode: the file starts as 0644, readable by others, and nothing
    // else touches it before the check.
    LoadColorScheme();
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    // st_mode also holds the file type, so a regular file would read 0100600; the mask keeps the
    // nine permission bits.
    EXPECT_EQ(0600u, st.st_mode & 0777);
}

TEST_F(SettingsFilesTest, MissingSchemeKeepsDefaultsAndStillReadsTemplates)
{
    // No scheme file is written, only templates. LoadColorScheme() returns -1 for the missing
    // scheme but must still go on to the templates.
    writeFile(folder.file("qmz.templates"), "[ReportByDate]\nRoomTmpl=PH500R500\n");
    // Values that differ from the defaults, so the checks can tell a reset from a field that was
    // simply left alone.
    settings().colors.BkGrColor = 1;
    settings().advanced.OblRowHeight = 1;
    EXPECT_EQ(-1, LoadColorScheme());
    EXPECT_EQ(0x798DA1u, settings().colors.BkGrColor);
    EXPECT_EQ(27, settings().advanced.OblRowHeight);
    EXPECT_EQ("PH500R500", settings().pdfTemplatesByDate[TemplateRoom]);
}

TEST_F(SettingsFilesTest, BlockedYearsDigitsOnly)
{
    IntList& years = blockedYears();
    struct Case {
        const char* scheme;  // null: no BlockedYears key
        std::vector<int> expected;
        bool warned;
    } cases[] = {
        {"BlockedYears=123\n", {1, 2, 3}, false},
        {"BlockedYears=1,2\n", {1, 2}, true},
        {"BlockedYears=\n", {}, false},
        {"BlockedYears=123456789\n", {1, 2, 3, 4, 5, 6, 7, 8}, false},  // at most 8 characters
        {nullptr, {7, 8}, false},                                        // missing: list unchanged
    };
    // The list is seeded with 7 and 8 on each pass, which separates the two quiet cases: an empty
    // value clears the list, an absent key leaves 7 and 8 in place.
    for (const auto& c : cases) {
        ClearIntList(&years);
        AddToIntList(&years, 7);
        AddToIntList(&years, 8);
        // The null test is needed because adding a null pointer to a std::string is undefined.
        writeFile(folder.file("qmz.scheme"), std::string("[Advanced]\n") + (c.scheme ? c.scheme : ""));
        LogCapture log;
        LoadColorScheme();
        EXPECT_EQ(c.expected, std::vector<int>(years.begin(), years.end())) << (c.scheme ? c.scheme : "none");
        // Compares in both directions, so a warning that was not expected fails too: cutting nine
        // digits to eight is silent, while the comma in "1,2" is reported although both digits are
        // taken.
        EXPECT_EQ(c.warned, log.contains("BlockedYears", LOG_WARNING)) << (c.scheme ? c.scheme : "none");
    }
}

TEST_F(SettingsFilesTest, HugeMailingCountIsCapped)
{
    // 2000000000 still fits a 32-bit int, so the number itself is valid and it is the cap of 1000
    // entries that limits it.
    writeFile(folder.file("qmz.scheme"), "[Advanced]\nMailingEnable=2000000000\n");
    LogCapture log;
    LoadColorScheme();
    EXPECT_EQ(1000u, settings().advanced.mailingEntries.size());
    EXPECT_TRUE(log.contains("MailingEnable", LOG_WARNING));
}

// ---- qmz.templates ----

TEST_F(SettingsFilesTest, TemplatesRoundTripKeepingCommentsAndOrder)
{
    // The first section holds one of the four keys; the second holds an unparseable value and an
    // unknown key. Saving therefore has to replace, add and preserve lines in one pass.
    const std::string original =
        "; page layouts\n"
        "[ReportByDOW]\n"
        "RoomTmpl=PH250R250C500\n"
        "; by date below\n"
        "\n"
        "[ReportByDate]\n"
        "CourseTmpl=broken\n"
        "Unknown=kept\n";
    writeFile(folder.file("qmz.templates"), original);
    LogCapture log;
    ASSERT_EQ(0, LoadTemplates());
    const Settings& s = settings();
    EXPECT_EQ("PH250R250C500", s.pdfTemplatesByDOW[TemplateRoom]);
    EXPECT_EQ("LH075W060d075R155C155t040G440", s.pdfTemplatesByDOW[TemplateTutor]);   // missing: default
    EXPECT_EQ("LN075d075H075R155L155t040G425", s.pdfTemplatesByDate[TemplateCourse]);  // unparseable: default
    EXPECT_TRUE(log.contains("CourseTmpl", LOG_WARNING));

    settings().pdfTemplatesByDOW[TemplateRoom] = "LH500R500";
    ASSERT_EQ(0, SaveTemplates());
    // Existing keys are replaced where they stand. Missing ones are added after the last key of
    // their section, so they land before the "; by date below" comment and not after it. The
    // broken CourseTmpl is written as the default that loading put in its place, and the unknown
    // key stays.
    EXPECT_EQ("; page layouts\n"
              "[ReportByDOW]\n"
              "RoomTmpl=LH500R500\n"
              "TutorTmpl=LH075W060d075R155C155t040G440\n"
              "GroupTmpl=LH075W060d075R140L140C140t040G330\n"
              "CourseTmpl=LH075W060d075R155L155t040G440\n"
              "; by date below\n"
              "\n"
              "[ReportByDate]\n"
              "CourseTmpl=LN075d075H075R155L155t040G425\n"
              "Unknown=kept\n"
              "TutorTmpl=LN075d075H075R155C155t040G425\n"
              "RoomTmpl=LN075d075H075C155L155t040G425\n"
              "GroupTmpl=LN070d070H075R140L140C140t040G325\n",
              readFile(folder.file("qmz.templates")));
    // Copies, because the load below overwrites both sets in settings().
    PdfTemplateSet dow = settings().pdfTemplatesByDOW, date = settings().pdfTemplatesByDate;
    ASSERT_EQ(0, LoadTemplates());
    EXPECT_EQ(dow, settings().pdfTemplatesByDOW);
    EXPECT_EQ(date, settings().pdfTemplatesByDate);
}

TEST_F(SettingsFilesTest, NewTemplatesFileHasTheFixedKeyOrder)
{
    ASSERT_EQ(0, SaveTemplates());
    // Keys are written as tutor, room, group, course. This differs from the order in the editor's
    // list, where room comes first, so file order must not be derived from the template index.
    EXPECT_EQ("[ReportByDOW]\n"
              "TutorTmpl=LH075W060d075R155C155t040G440\n"
              "RoomTmpl=LH075W060d075L155C155t040G440\n"
              "GroupTmpl=LH075W060d075R140L140C140t040G330\n"
              "CourseTmpl=LH075W060d075R155L155t040G440\n"
              "\n"
              "[ReportByDate]\n"
              "TutorTmpl=LN075d075H075R155C155t040G425\n"
              "RoomTmpl=LN075d075H075C155L155t040G425\n"
              "GroupTmpl=LN070d070H075R140L140C140t040G325\n"
              "CourseTmpl=LN075d075H075R155L155t040G425\n",
              readFile(folder.file("qmz.templates")));
}

// ---- hour mappings ----

TEST_F(SettingsFilesTest, MissingHourMapsAreCreatedWithTheDefaults)
{
    ASSERT_EQ(0, LoadMiscHrsMappings());
    const Settings& s = settings();
    ASSERT_EQ(96, s.toScheduleHourMap.count());
    ASSERT_EQ(96, s.fromScheduleHourMap.count());
    // Entry n - 1 holds the value for key n. The two maps are not exact inverses: 3 and 4 both
    // lead to 3, and 3 leads back to 4.
    const int to[8] = {1, 2, 3, 3, 4, 5, 6, 7};
    const int from[8] = {1, 2, 4, 5, 6, 7, 8, 10};
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(to[n - 1], MapGetIntById(&s.toScheduleHourMap, n)) << n;
        EXPECT_EQ(from[n - 1], MapGetIntById(&s.fromScheduleHourMap, n)) << n;
    }
    std::string text = readFile(folder.file("qmz.toschmap"));
    EXPECT_EQ(0u, text.find("1 1\r\n2 2\r\n3 3\r\n4 3\r\n"));
    // 96 entries joined by 95 line feeds.
    EXPECT_EQ(95, int(std::count(text.begin(), text.end(), '\n')));  // none after the last line
    EXPECT_NE('\n', text.back());
}

TEST_F(SettingsFilesTest, HourMapOverlayStopsAtAnEmptyLineAndIsRewritten)
{
    // Each line tests one rule: an override of a default, text that is not a pair, a key beyond
    // the 96 defaults, and a pair after the empty line that ends the data.
    writeFile(folder.file("qmz.toschmap"),
              "# units to slots\n"
              "2 9\n"
              "junk line\n"
              "97 40\n"
              "\n"
              "3 30\n");
    LogCapture log;
    LoadMiscHrsMappings();
    const IntMap& m = settings().toScheduleHourMap;
    EXPECT_EQ(9, MapGetIntById(&m, 2));
    EXPECT_EQ(3, MapGetIntById(&m, 3));  // after the empty line: not applied
    EXPECT_EQ(40, MapGetIntById(&m, 97));
    // The 96 defaults plus key 97; the override of key 2 replaces an entry and adds none.
    EXPECT_EQ(97, m.count());
    EXPECT_TRUE(log.contains("after an empty line", LOG_WARNING));

    std::string text = readFile(folder.file("qmz.toschmap"));
    // The comment and the junk line keep their places while missing defaults are slotted in by
    // key: 1 goes before 2, and 3 follows the junk line. The file used LF, so the added lines do
    // too.
    EXPECT_EQ(0u, text.find("# units to slots\n1 1\n2 9\njunk line\n3 3\n4 3\n"));
    EXPECT_NE(std::string::npos, text.find("\n96 78\n97 40"));
    // The last character belongs to "97 40", so no line break follows the last entry.
    EXPECT_EQ('0', text.back());
    EXPECT_EQ(std::string::npos, text.find("3 30"));

    // The rewritten file reads back to the same map and stays as it is.
    LoadMiscHrsMappings();
    EXPECT_EQ(97, settings().toScheduleHourMap.count());
    EXPECT_EQ(9, MapGetIntById(&settings().toScheduleHourMap, 2));
    // Comparing with the earlier text shows that a second load has nothing left to change.
    EXPECT_EQ(text, readFile(folder.file("qmz.toschmap")));
}

TEST_F(SettingsFilesTest, HourMapLinesEndingInCarriageReturnsReachTheirNormalFormInOneRewrite)
{
    // LF file whose kept lines end in stray CRs: written back before an LF,
    // a CR-only line would read as the empty line that ends the file.
    const std::string cases[] = {
        "2 9\n\r\r",
        "2 9\n# note\r\r",
        "\r\r",
        "2 9\r\r",
    };
    // Loads each file twice. The first load may rewrite it; the second must leave those bytes
    // alone, otherwise the file would keep changing from one start to the next.
    for (const std::string& original : cases) {
        writeFile(folder.file("qmz.toschmap"), original);
        LoadMiscHrsMappings();
        std::string once = readFile(folder.file("qmz.toschmap"));
        // Created after the first load, so only messages from reading the rewritten file count.
        LogCapture log;
        LoadMiscHrsMappings();
        EXPECT_EQ(once, readFile(folder.file("qmz.toschmap"))) << original;
        EXPECT_FALSE(log.contains("after an empty line")) << original;
        EXPECT_EQ(96, settings().toScheduleHourMap.count()) << original;
        // rfind with position 0 tests for a prefix. The case made up of carriage returns alone has
        // no pair, so key 2 has no override to check there.
        if (original.rfind("2 9", 0) == 0) {
            EXPECT_EQ(9, MapGetIntById(&settings().toScheduleHourMap, 2)) << original;
        }
    }
}

// ---- the shipped files ----

namespace {

// What qmz.scheme and qmz.templates set.
struct SchemeState {
    // A setting that the scheme gains must also be added to this struct; otherwise changing its
    // key alters nothing here and the key check reports it as not read.
    ColorScheme colors;
    AdvancedSettings advanced;
    uint32_t advancedFlags = 0;
    PdfTemplateSet byDOW, byDate;
    IntList blocked;
    bool operator==(const SchemeState&) const = default;
};

// Takes a copy by value, so it stays fixed while later loads change the globals. The initialisers
// follow the member order; byDOW and byDate share a type, so swapping them would still compile.
SchemeState schemeState()
{
    const Settings& s = settings();
    return {s.colors, s.advanced, s.advancedFlags, s.pdfTemplatesByDOW, s.pdfTemplatesByDate, blockedYears()};
}

// Another value of the same kind, for the key check.
std::string otherValue(const std::string& value)
{
    // The tests run from specific to general, and each result has to remain valid for its kind,
    // since a refused value would fall back to the default and look unread. A range such as "1-52"
    // becomes "2-3", a number such as "27" becomes "0", and "0" becomes "1".
    if (value.rfind("0x", 0) == 0) return "0x123456";
    if (value.find('-') != std::string::npos) return "2-3";
    if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos) return value == "0" ? "1" : "0";
    if (value.size() > 20) return "PC500L500";  // a column template
    // Reached by short texts and by empty values, for which "1" is a difference as well.
    return "1";
}

}  // namespace

// The shipped qmz.scheme and qmz.templates hold every default: read, they
// change nothing; and every key in them is one the reader takes (a changed
// value changes what is read).
TEST_F(SettingsFilesTest, ShippedSchemeAndTemplatesReadBackToTheDefaults)
{
    ClearIntList(&blockedYears());
    AddToIntList(&blockedYears(), 2);  // from config.ini: the scheme leaves it
    ASSERT_EQ(-1, LoadColorScheme());  // no files: the defaults
    // Reference for all comparisons below, taken while neither file exists in the folder.
    const SchemeState defaults = schemeState();

    for (const char* name : {"qmz.scheme", "qmz.templates"}) {
        SCOPED_TRACE(name);
        const std::string shipped = vt::sys::findShippedFile(name);
        ASSERT_FALSE(shipped.empty());
        const std::string text = readFile(shipped);
        writeFile(folder.file(name), text);
        LogCapture log;
        EXPECT_EQ(0, LoadColorScheme());
        EXPECT_TRUE(defaults == schemeState());
        // Checked before the loop over the keys, because this capture is still active while
        // changed values are loaded.
        EXPECT_EQ(0, log.count(LOG_WARNING)) << "every value is valid";

        vt::ini::IniFile ini;
        ini.parse(text);
        int keys = 0;
        for (const std::string& section : ini.sections()) {
            for (const std::string& key : ini.keys(section)) {
                ++keys;
                vt::ini::IniFile changed;
                // Parsed afresh for each key, so exactly one value differs from the shipped text
                // and a difference in the result can be traced to it.
                changed.parse(text);
                ASSERT_TRUE(changed.setString(section, key, otherValue(ini.getString(section, key))));
                writeFile(folder.file(name), changed.text());
                LoadColorScheme();
                EXPECT_FALSE(defaults == schemeState()) << "[" << section << "] " << key << " is not read";
            }
        }
        // Guards against an empty loop: if the parser listed no keys, all the checks above would
        // pass unseen. Two template sections of four keys each already give 8.
        EXPECT_GT(keys, 7);
        // Puts the shipped text back, since the scheme must be intact while the templates file is
        // tested in the next pass.
        writeFile(folder.file(name), text);
    }
    // Every flag of the scheme is in the file.
    vt::ini::IniFile scheme;
    scheme.parse(readFile(vt::sys::findShippedFile("qmz.scheme")));
    // The fallback of -1 differs from both 0 and 1, so a flag missing from the file fails the
    // comparison instead of passing as off.
    for (const AdvancedFlagKey& k : advancedFlagKeys)
        EXPECT_EQ((DEFAULT_ADVANCED_FLAGS & k.bit) ? 1 : 0, scheme.getInt("Advanced", k.key, -1)) << k.key;
}
