/*
 * Saves and reads files that hold a single text or integer, comparing the raw bytes on disk with
 * what the read functions return.
 */
#include <gtest/gtest.h>

#include "project/singlevalue.h"
#include "support/testsupport.h"

using vt::test::readFile;
using vt::test::TempDir;
using vt::test::writeFile;

TEST(SingleValueTest, TextIsWrittenAndReadBackExactly)
{
    TempDir dir;
    const std::string path = dir.file("subject.txt");
    const std::string text = "100% done \xE8\x9A\x9E\nline two %s %d";
    ASSERT_EQ(0, SaveToFile(path, text));
    EXPECT_EQ(text, readFile(path));  // a single percent sign, no formatting
    // The text is longer than 10 characters and still comes back whole, so the second argument
    // does not limit the length.
    EXPECT_EQ(text, ReadFromFile(path, 10));
    ASSERT_EQ(0, SaveToFile(path, "short"));
    EXPECT_EQ("short", ReadFromFile(path, 10));  // truncated, not overlaid
    EXPECT_EQ("", ReadFromFile(dir.file("missing.txt"), 10));
    EXPECT_EQ(-1, SaveToFile(dir.file("no/such/dir/x.txt"), "x"));
}

TEST(SingleValueTest, IntegersReadAsDecimal)
{
    TempDir dir;
    struct Case {
        const char* content;
        int64_t value;
    } cases[] = {{"123abc", 123}, {"  -42\n", -42}, {"", 0}, {"0077", 77}, {"9223372036854775807", INT64_MAX},
                 {"x1", 0}};
    // Blanks are skipped and reading stops at the first non-digit. Leading zeros do not mean
    // octal: "0077" gives 77, not 63. Text without a number gives 0, as does a missing file.
    for (const Case& c : cases) {
        writeFile(dir.file("n.txt"), c.content);
        EXPECT_EQ(c.value, ReadFromFileLL(dir.file("n.txt"))) << c.content;
    }
    EXPECT_EQ(0, ReadFromFileLL(dir.file("missing.txt")));
    ASSERT_EQ(0, SaveToFileLL(dir.file("n.txt"), -1234567890123LL));
    EXPECT_EQ("-1234567890123", readFile(dir.file("n.txt")));
    EXPECT_EQ(-1234567890123LL, ReadFromFileLL(dir.file("n.txt")));
}
