/*
 * Checks the coding of passwords and the permissions file that is built on it. RunGpfCommand takes
 * users as triples of name, password and years and writes the file, and ReadUserPermissions looks
 * a user up in it, returning 1 and the years on a match and 0 otherwise. The last test writes the
 * file by hand to try content that the command would not produce.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "project/permissions.h"
#include "support/testsupport.h"

using vt::test::LogCapture;
using vt::test::readFile;
using vt::test::ScopedDataFolder;
using vt::test::writeFile;

TEST(PermissionsTest, CodingRoundTripsAndLeavesOtherCharacters)
{
    const std::string key = PermissionsCodingKey();
    for (std::string t : {"geslo", "Pa55 w\xE8rd!", "\x01\x02~", "", "zzzZZZ\x9E\x8E"}) {
        std::string c = PermissionsCode(t, key);
        // The coding keeps the length, also for the empty text and for bytes above 0x7F.
        EXPECT_EQ(t.size(), c.size());
        EXPECT_EQ(t, PermissionsDecode(c, key)) << t;
    }
    EXPECT_NE("geslo", PermissionsCode("geslo", key));
    EXPECT_EQ("\x01\x02", PermissionsCode("\x01\x02", key));  // outside the alphabet
}

TEST(PermissionsTest, GpfWritesUsersAndSignInFindsTheFirstMatch)
{
    ScopedDataFolder data;
    LogCapture log;
    // Four triples' worth minus two: the remainder is dropped.
    std::vector<std::string> args = {"ana", "s3cret", "1,2", "ana", "other", "3", "bor", "pw", "", "x", "y"};
    ASSERT_EQ(0, RunGpfCommand(args));
    std::string file = readFile(PermissionsFilePath());
    EXPECT_EQ(std::string::npos, file.find("s3cret"));
    EXPECT_EQ(std::string::npos, file.find("name=\"x\""));
    EXPECT_NE(std::string::npos, file.find("<permissions>"));
    struct stat st;
    ASSERT_EQ(0, ::stat(PermissionsFilePath().c_str(), &st));
    // The file may be read and written by its owner only.
    EXPECT_EQ(0600, static_cast<int>(st.st_mode & 0777));
    for (const auto& e : log.entries()) EXPECT_EQ(std::string::npos, e.message.find("s3cret"));

    IntList years;
    EXPECT_EQ(1, ReadUserPermissions("ana", "s3cret", &years));
    EXPECT_EQ((IntList{1, 2}), years);
    EXPECT_EQ(1, ReadUserPermissions("ana", "other", &years));
    // The list is replaced on each match and not added to: after 1 and 2 from the first call only
    // 3 is left.
    EXPECT_EQ((IntList{3}), years);
    EXPECT_EQ(1, ReadUserPermissions("bor", "pw", &years));
    EXPECT_EQ(0, years.count());
    // Name and password are both compared with regard to case.
    EXPECT_EQ(0, ReadUserPermissions("Ana", "s3cret", &years));
    EXPECT_EQ(0, ReadUserPermissions("ana", "S3cret", &years));
    EXPECT_EQ(0, ReadUserPermissions("x", "y", &years));
}

TEST(PermissionsTest, MissingBrokenOrIncompleteFilesGrantNothing)
{
    ScopedDataFolder data;
    IntList years;
    EXPECT_EQ(0, ReadUserPermissions("ana", "pw", &years));
    writeFile(PermissionsFilePath(), "<permissions><user name=\"ana\"");
    EXPECT_EQ(0, ReadUserPermissions("ana", "pw", &years));
    std::string coded = PermissionsCode("pw", PermissionsCodingKey());
    // The first entry has no password and the second no name. Both are passed over, and the search
    // goes on to the third, which gives 5 and 6.
    writeFile(PermissionsFilePath(), "<permissions><user name=\"ana\">1</user><user password=\"" + coded +
                                         "\">2</user><user name=\"ana\" password=\"" + coded +
                                         "\">5,6</user></permissions>");
    EXPECT_EQ(1, ReadUserPermissions("ana", "pw", &years));
    EXPECT_EQ((IntList{5, 6}), years);
}
