/*
 * Checks the message catalog, from the table of known keys through reading a language pack to the
 * global texts and day names the program uses. A test writes a small pack, opens it, and then
 * loads either one text into a string or the whole table into the globals. Values are vetted on
 * the way: a text whose conversions do not match its use, or which could break a file name, is
 * replaced by a fixed fallback. Day names are built last, from the texts already loaded.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/messages.h"
#include "model/textformat.h"
#include "support/testsupport.h"

namespace {

using vt::test::LogCapture;
using vt::test::ScopedDataFolder;
using vt::test::TempDir;

class MessagesTest : public ::testing::Test {
protected:
    // LoadAllMessages fills global texts, which would otherwise stay visible in the next test.
    void TearDown() override { DiscardMessages(); }

    // Writes a bundle with the given lines below "[messages]" and opens it.
    MessageBundle bundle(const std::string& lines, int language = 3)
    {
        // The language number is part of the file name, so a second call with the same language
        // overwrites the first pack.
        std::string path = dir.file("lng" + std::to_string(language) + ".ini");
        vt::test::writeFile(path, "; test pack\n[messages]\n" + lines);
        MessageBundle b;
        EXPECT_EQ(OpenMessageBundle(b, path, language), 0);
        return b;
    }

    ScopedDataFolder data;
    TempDir dir;
};

// Positions are pinned at the borders between the blocks of keys, so a key inserted in the middle
// or dropped is noticed. Adding a key means adapting the count, and the last-key check if it goes
// at the end.
TEST(MessageKeys, TableHoldsEveryKeyOnceWithValidConversions)
{
    const auto& keys = messageKeys();
    // The 377 keys of the bundle, then the keys of the import screens, the
    // help's, those of the time labels and settings screens, the conflicts
    // screen's, the mail's, those of the LDAP import and the tutor and room
    // screens, the store limits of the study-structure screens, the course
    // editor's, those of substitutions, the planning board and the exam
    // planner, the lesson editor's and the printing's.
    // Then the LDAP import's StartTLS failure, the reservation list's and
    // the approvals', and the exam settings file's.
    EXPECT_EQ(keys.size(), 434u);
    std::set<std::string> names;
    for (const auto& k : keys) {
        EXPECT_TRUE(names.insert(k.key).second) << k.key;
        // The expected list is itself written in canonical classes.
        EXPECT_EQ(conversionsOf(k.conversions), k.conversions) << k.key;
        EXPECT_EQ(std::string(k.conversions).find("%!"), std::string::npos) << k.key;
        // Compares addresses, so the lookup must return the entry of the one shared table, not a
        // copy.
        EXPECT_EQ(findMessageKey(k.key), &k);
    }
    EXPECT_EQ(std::string(keys.front().key), "UNDEFINED_TEACHER_STR");
    // An ASSERT, because the fixed positions below would read past the end of a shorter table.
    ASSERT_GE(keys.size(), 377u);
    EXPECT_EQ(std::string(keys[376].key), "EXEC_TYPE_RELIEF");
    EXPECT_EQ(std::string(keys[379].key), "IMP_BLOCKS_FOUND");
    EXPECT_EQ(std::string(keys[391].key), "PDF_FILES_WRITTEN");
    EXPECT_EQ(std::string(keys[398].key), "ERO_STORE_FULL");
    EXPECT_EQ(std::string(keys[401].key), "MAIN_TOO_MANY_STUDENTS");
    EXPECT_EQ(std::string(keys[407].key), "EDD_NO_WEEKS");
    EXPECT_EQ(std::string(keys[408].key), "SUB_NO_LESSON");
    EXPECT_EQ(std::string(keys[421].key), "EXAM_PROCTORS_NOT_WRITTEN");
    EXPECT_EQ(std::string(keys[422].key), "ESC_WEEKS_REVERSED");
    EXPECT_EQ(std::string(keys[423].key), "PRNT_FAILED");
    EXPECT_EQ(std::string(keys[432].key), "APR_DELETE_FAILED");
    EXPECT_EQ(std::string(keys.back().key), "EXAM_SETTINGS_INCOMPLETE");
    EXPECT_EQ(findMessageKey("NO_SUCH_KEY"), nullptr);
    EXPECT_EQ(std::string(findMessageKey("MAIN_IO_FILE_NA")->conversions), "%s");
    EXPECT_EQ(messageText("NO_SUCH_KEY"), "'NO_SUCH_KEY' not found in message catalog!");
}

TEST_F(MessagesTest, ValueWithLineBreakMarker)
{
    // An ini value ends with its line, so line breaks are written as a marker. Two markers in a
    // row give an empty line.
    auto b = bundle("MAIN_DB_LOCKED=Locked.<nl>Others cannot publish.\nTWO=a<nl><nl>b\n");
    std::string text;
    EXPECT_EQ(LoadMessage(b, text, "MAIN_DB_LOCKED"), 0);
    EXPECT_EQ(text, "Locked.\nOthers cannot publish.");
    EXPECT_EQ(LoadMessage(b, text, "TWO"), 0);
    EXPECT_EQ(text, "a\n\nb");
}

TEST_F(MessagesTest, MissingKeyGivesNotFoundTextAndWarning)
{
    auto b = bundle("ERROR_TITLE=Error\n");
    LogCapture log;
    // Starts with old content to show that a failed load replaces it with the fallback and does
    // not leave it standing.
    std::string text = "old";
    EXPECT_EQ(LoadMessage(b, text, "CLOSE_TEXT"), -1);
    EXPECT_EQ(text, "'CLOSE_TEXT' not found in message catalog!");
    EXPECT_TRUE(log.contains("Message 'CLOSE_TEXT' not found in language pack 3", LOG_WARNING));
    // Keys are found regardless of the case they are written in.
    auto lower = bundle("error_title=Napaka\n");
    EXPECT_EQ(LoadMessage(lower, text, "ERROR_TITLE"), 0);
    EXPECT_EQ(text, "Napaka");
}

TEST_F(MessagesTest, UnlocalisedLanguageMarksTexts)
{
    // For language 42 the text gets the prefix "Kao " and its first three characters are made
    // lower case, or fewer if the text is shorter. The high bytes have to be lowered as well, 0x8A
    // to 0x9A for example. The literal is split before the e because that letter would otherwise
    // be read as part of the hex escape.
    auto b = bundle("WARNING_TITLE=WARning sign\nSHORT=AB\nSLO=\x8A\xC8\x8E" "e\nFMT=FILE %s\n", 42);
    std::string text;
    EXPECT_EQ(LoadMessage(b, text, "WARNING_TITLE"), 0);
    EXPECT_EQ(text, "Kao warning sign");
    EXPECT_EQ(LoadMessage(b, text, "SHORT"), 0);
    EXPECT_EQ(text, "Kao ab");
    EXPECT_EQ(LoadMessage(b, text, "SLO"), 0);
    EXPECT_EQ(text, "Kao \x9A\xE8\x9E" "e");
    EXPECT_EQ(LoadMessage(b, text, "FMT", "%s"), 0);
    EXPECT_EQ(text, "Kao filE %s");  // only the first three characters
}

TEST_F(MessagesTest, TextsWhoseConversionsDoNotFitAreRefused)
{
    // These texts serve as format strings, so a surplus or different conversion would read
    // arguments that were not passed. The first three values are wrong in number or type, the last
    // two fit.
    auto b = bundle(
        "MAIN_IO_FILE_NA=File %s%s not found%n\n"
        "DTU_WRONG_DAY=The month has %s days\n"
        "ERROR_TITLE=Error %d\n"
        "MAIN_DELETE_GROUP=Delete group %s?\n"
        "CFLT_CHECKED=%d of %d (%d%%)\n");
    LogCapture log;
    std::string text;
    EXPECT_EQ(LoadMessage(b, text, "MAIN_IO_FILE_NA", "%s"), -1);
    EXPECT_EQ(text, "'MAIN_IO_FILE_NA' not found in message catalog!");
    EXPECT_TRUE(log.contains("Message 'MAIN_IO_FILE_NA' in language pack 3 does not fit its use", LOG_WARNING));
    EXPECT_EQ(LoadMessage(b, text, "DTU_WRONG_DAY", "%d"), -1);
    // An empty expectation means that the text takes no arguments, so a single %d is enough to
    // refuse it.
    EXPECT_EQ(LoadMessage(b, text, "ERROR_TITLE", ""), -1);
    EXPECT_EQ(text, "'ERROR_TITLE' not found in message catalog!");
    EXPECT_EQ(LoadMessage(b, text, "MAIN_DELETE_GROUP", "%s"), 0);
    EXPECT_EQ(fmtMsg(text, "G1"), "Delete group G1?");
    // The doubled percent sign prints a plain one and takes no argument, so three conversions are
    // counted, not four.
    EXPECT_EQ(LoadMessage(b, text, "CFLT_CHECKED", "%d%d%d"), 0);
    EXPECT_EQ(fmtMsg(text, 5, 10, 50), "5 of 10 (50%)");
}

TEST_F(MessagesTest, FileNameTextsMayNotHoldAPath)
{
    LogCapture log;
    std::string text;
    // Covers a climb to parent folders, both kinds of slash, a leading dot and a colon.
    for (const char* bad : {"../../.bashrc", "a/b", "..\\x", ".hidden", "c:name"}) {
        auto b = bundle(std::string("EML_TIMETABLE=") + bad + "\n");
        EXPECT_EQ(LoadMessage(b, text, "EML_TIMETABLE"), -1) << bad;
        EXPECT_EQ(text, "'EML_TIMETABLE' not found in message catalog!");
    }
    EXPECT_TRUE(log.contains("Message 'EML_TIMETABLE' in language pack 3 is used in file names", LOG_WARNING));
    auto good = bundle("EML_TIMETABLE=urnik tedna\nOTHER=a/b\n");
    EXPECT_EQ(LoadMessage(good, text, "EML_TIMETABLE"), 0);
    EXPECT_EQ(text, "urnik tedna");
    // The check depends on the key, so the same kind of value passes under a key that is not used
    // for file names.
    EXPECT_EQ(LoadMessage(good, text, "OTHER"), 0);  // other texts may hold slashes
}

// A control character makes the value unusable and the load fails, whereas excess length is
// repaired by cutting and still returns 0. The limit itself is allowed: EDGE has exactly that many
// characters and passes without a warning.
TEST_F(MessagesTest, UnreadableValuesGiveTheErrorText)
{
    std::string longValue(MESSAGE_VALUE_LIMIT + 1, 'x');
    LogCapture log;
    auto b = bundle("CTRL=bad\x01value\nLONG=" + longValue + "\nEDGE=" + std::string(MESSAGE_VALUE_LIMIT, 'y') +
                    "\n");
    std::string text;
    EXPECT_EQ(LoadMessage(b, text, "CTRL"), -1);
    EXPECT_EQ(text, "Error preparing message 'CTRL'!");
    EXPECT_TRUE(log.contains("Error processing message 'CTRL' in lanugage pack 3", LOG_MINOR));
    // A text past the limit is cut to it, with a warning naming the key.
    EXPECT_EQ(LoadMessage(b, text, "LONG"), 0);
    EXPECT_EQ(text, std::string(MESSAGE_VALUE_LIMIT, 'x'));
    // The logged number is written out here, so a changed MESSAGE_VALUE_LIMIT needs a changed
    // text.
    EXPECT_TRUE(log.contains("Message 'LONG' in language pack 3 is longer than 1023 characters and was cut",
                             LOG_WARNING));
    EXPECT_EQ(LoadMessage(b, text, "EDGE"), 0);
    EXPECT_EQ(text.size(), MESSAGE_VALUE_LIMIT);
    EXPECT_FALSE(log.contains("Message 'EDGE' in language pack 3 is longer"));
}

TEST_F(MessagesTest, MissingBundleGivesNotFoundTextsForEveryKey)
{
    MessageBundle b;
    EXPECT_EQ(OpenMessageBundle(b, dir.file("none.ini"), 5), -1);
    EXPECT_FALSE(b.opened);
    // Capturing starts after the failed open, so that the count below covers just the one warning
    // per key.
    LogCapture log;
    // The return value is the number of keys that failed, here the full table. The globals still
    // receive a readable fallback rather than staying empty.
    EXPECT_EQ(LoadAllMessages(b), static_cast<int>(messageKeys().size()));
    EXPECT_EQ(CLOSE_TEXT, "'CLOSE_TEXT' not found in message catalog!");
    EXPECT_EQ(MAIN_IO_FILE_NA, "'MAIN_IO_FILE_NA' not found in message catalog!");
    EXPECT_EQ(log.count(LOG_WARNING), static_cast<int>(messageKeys().size()));
}

TEST_F(MessagesTest, BundleWithoutCloseTextLoadsTheRest)
{
    auto b = bundle("ERROR_TITLE=Error\nMAIN_IO_FILE_NA=File %s does not exist.\nYES_TEXT=Yes\n");
    int failed = LoadAllMessages(b);
    // Three keys are in the pack. One missing key does not stop the loading of those after it.
    EXPECT_EQ(failed, static_cast<int>(messageKeys().size()) - 3);
    EXPECT_EQ(ERROR_TITLE, "Error");
    EXPECT_EQ(YES_TEXT, "Yes");
    EXPECT_EQ(CLOSE_TEXT, "'CLOSE_TEXT' not found in message catalog!");
    EXPECT_EQ(fmtMsg(MAIN_IO_FILE_NA, "/tmp/a.xml"), "File /tmp/a.xml does not exist.");
    EXPECT_EQ(messageText("ERROR_TITLE"), "Error");
    // Called here and again in TearDown, so discarding twice has to work.
    DiscardMessages();
    EXPECT_TRUE(ERROR_TITLE.empty());
    EXPECT_TRUE(YES_TEXT.empty());
}

TEST_F(MessagesTest, BinaryFileIsNoPack)
{
    std::string garbage;
    // Since 131 is odd, the formula runs through all 256 byte values, 16 times over, so line
    // breaks, zero bytes and control characters are included.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
    std::string path = dir.file("lng9.ini");
    vt::test::writeFile(path, garbage + "\n[messages]\nERROR_TITLE=Err\x00or\n" + garbage);
    MessageBundle b;
    // Opening succeeds because the file exists; its content is judged later, text by text.
    EXPECT_EQ(OpenMessageBundle(b, path, 9), 0);
    LogCapture log;
    int failed = LoadAllMessages(b);
    // At most one key can load, the one written between the two stretches of noise.
    EXPECT_GE(failed, static_cast<int>(messageKeys().size()) - 1);
    for (const auto& k : messageKeys()) {
        // Every text is a value that fits its use or one of the two fixed texts.
        bool fallback = *k.text == messageNotFoundText(k.key) ||
                        *k.text == std::string("Error preparing message '") + k.key + "'!";
        EXPECT_TRUE(fallback || conversionsOf(*k.text) == k.conversions) << k.key;
        // A zero byte inside a text would cut it short wherever it is used as a C string.
        EXPECT_EQ(k.text->find('\0'), std::string::npos) << k.key;
    }
}

// The pack counts days from Monday as 0. With Sunday first, Sunday moves from 6 to 0 and the other
// days go up by one, in all four tables alike.
TEST_F(MessagesTest, DayTablesFollowTheFirstDayOfTheWeek)
{
    std::string lines;
    const char* en[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    for (int i = 0; i < 7; ++i) {
        lines += "MAIN_FULL_DOW_" + std::to_string(i) + "=" + en[i] + "\n";
        lines += "CSV_DOW_" + std::to_string(i) + "=csv" + std::to_string(i) + "\n";
        lines += "PDF_DOW_" + std::to_string(i) + "=pdf" + std::to_string(i) + "\n";
        lines += "PDF_DOW_SHORT_" + std::to_string(i) + "=s" + std::to_string(i) + "\n";
    }
    // Gives Sunday a name that the pack alone can supply, so a built-in day name would not pass.
    lines[lines.find("=Sunday") + 1] = 'X';  // "Xunday"
    // The search finds the lower-case value, not the key CSV_DOW_3. The 40 characters exceed the
    // limit and must come out cut.
    lines.replace(lines.find("csv3"), 4, std::string(40, 'w'));
    // Has to run before LoadDays, which takes no bundle and works from the loaded texts.
    LoadAllMessages(bundle(lines));

    LoadDays(false);
    EXPECT_EQ(dayNames[0], "Monday");
    EXPECT_EQ(dayNames[6], "Xunday");
    EXPECT_EQ(csvDayNames[1], "csv1");
    EXPECT_EQ(csvDayNames[3], std::string(DAY_NAME_LIMIT, 'w'));
    EXPECT_EQ(pdfDayNames[5], "pdf5");
    EXPECT_EQ(pdfShortDayNames[6], "s6");

    // Switches the order without loading the messages again, so the tables must be rebuilt from
    // the texts and not rotated in place.
    LoadDays(true);
    EXPECT_EQ(dayNames[0], "Xunday");
    EXPECT_EQ(dayNames[1], "Monday");
    EXPECT_EQ(dayNames[6], "Saturday");
    EXPECT_EQ(csvDayNames[0], "csv6");
    // The cut name follows its day from place 3 to place 4.
    EXPECT_EQ(csvDayNames[4], std::string(DAY_NAME_LIMIT, 'w'));
    EXPECT_EQ(pdfDayNames[0], "pdf6");
    EXPECT_EQ(pdfShortDayNames[1], "s0");
}

}  // namespace
