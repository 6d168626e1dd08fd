/*
 * Tests an ini reader that keeps the original text, so that changing one key leaves the other
 * lines as they were. Text enters through parse or load, is looked up by section and key through
 * typed getters, is changed by setters and deletes, and leaves through text or save. Many checks
 * therefore compare the complete output text, not just single values. Problems go to a log sink
 * shared by the ini layer, which a small helper captures for the length of a test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/ini.h"
#include "support/testsupport.h"

using vt::ini::IniFile;
using vt::ini::LoadResult;
using vt::test::readFile;
using vt::test::TempDir;
using vt::test::writeFile;

namespace {

// Collects what the ini layer reports while it lives.
struct SinkCapture {
    std::vector<std::string> messages;
    SinkCapture()
    {
        // The lambda keeps a pointer to this object, so the destructor must take the sink away
        // before the messages vanish. The sink is shared, and the destructor sets an empty one
        // rather than the one before, so captures should not be nested.
        vt::ini::setLogSink([this](int, const std::string& m) { messages.push_back(m); });
    }
    ~SinkCapture() { vt::ini::setLogSink({}); }
    bool contains(const std::string& s) const
    {
        for (const auto& m : messages)
            if (m.find(s) != std::string::npos)
                return true;
        return false;
    }
};

// Mixes CRLF line ends, both comment signs, '=' with and without blanks, an empty value and a
// trailing blank. The rewrite test repeats this text in its expected result, so change both
// together.
const char* kSample =
    "; colour scheme\r\n"
    "[QMZColorScheme]\r\n"
    "BkGrColor = 0x798DA1\r\n"
    "\r\n"
    "# advanced options\r\n"
    "[Advanced]\r\n"
    "OblRowHeight=31\r\n"
    "HiddenViews=\r\n"
    "LDAPHost = ldap.example.org \r\n"
    "\r\n"
    "[Other]\r\n"
    "name=\x8A" "kofja Lo\x9Aka\r\n";

}  // namespace

TEST(IniTest, ReadsSectionsKeysAndValuesCaseInsensitively)
{
    IniFile ini;
    ini.parse(kSample);
    EXPECT_EQ((std::vector<std::string>{"QMZColorScheme", "Advanced", "Other"}), ini.sections());
    // Names come back in file order and in the file's own spelling, although the section was asked
    // for in lower case.
    EXPECT_EQ((std::vector<std::string>{"OblRowHeight", "HiddenViews", "LDAPHost"}), ini.keys("advanced"));
    EXPECT_EQ("0x798DA1", ini.getString("qmzcolorscheme", "BKGRCOLOR"));
    EXPECT_EQ("ldap.example.org", ini.getString("Advanced", "LDAPHost"));  // blanks around trimmed
    EXPECT_TRUE(ini.hasKey("Advanced", "HiddenViews"));
    // A key with an empty value is found and gives "", whereas a missing key gives no value.
    EXPECT_EQ("", *ini.find("Advanced", "HiddenViews"));
    EXPECT_FALSE(ini.find("Advanced", "Missing").has_value());
    EXPECT_FALSE(ini.hasKey("Other", "OblRowHeight"));  // keys belong to their own section
    EXPECT_EQ("\x8A" "kofja Lo\x9Aka", ini.getString("Other", "name"));  // CP1250 bytes untouched
    EXPECT_EQ("dflt", ini.getString("Nope", "name", "dflt"));
    EXPECT_TRUE(ini.brokenLines().empty());
}

TEST(IniTest, TypedGettersUseDefaultsForMissingAndMistypedValues)
{
    SinkCapture log;
    IniFile ini;
    ini.parse("[s]\n"
              "i=42\n"
              "neg=-7\n"
              "plus=+3\n"
              "bad=12abc\n"
              "big=99999999999\n"
              "u=4294967295\n"
              "t=TRUE\n"
              "f=off\n"
              "n=2\n"
              "maybe=perhaps\n"
              "d=2.5\n"
              "e=1e3\n"
              "dbad=1,5\n",
              "test.ini");
    // The default is 5. "12abc" is refused as a whole instead of being read as 12, and 99999999999
    // does not fit an int, so both give 5.
    struct IntCase {
        const char* key;
        int expected;
    } ints[] = {{"i", 42}, {"neg", -7}, {"plus", 3}, {"bad", 5}, {"big", 5}, {"missing", 5}, {"t", 5}};
    for (const auto& c : ints)
        EXPECT_EQ(c.expected, ini.getInt("s", c.key, 5)) << c.key;
    // This is the largest 32-bit unsigned value; the -7 below must give the default and not wrap
    // round to a large number.
    EXPECT_EQ(4294967295u, ini.getUnsigned("s", "u", 1));
    EXPECT_EQ(1u, ini.getUnsigned("s", "neg", 1));
    EXPECT_TRUE(ini.getBool("s", "t", false));
    EXPECT_FALSE(ini.getBool("s", "f", true));
    // A number other than 0 or 1 also counts as true.
    EXPECT_TRUE(ini.getBool("s", "n", false));
    // Asking with both defaults proves that the default is returned, not a fixed value.
    EXPECT_TRUE(ini.getBool("s", "maybe", true));
    EXPECT_FALSE(ini.getBool("s", "maybe", false));
    EXPECT_DOUBLE_EQ(2.5, ini.getDouble("s", "d", 0));
    EXPECT_DOUBLE_EQ(1000, ini.getDouble("s", "e", 0));
    // The decimal sign is a point, so "1,5" is mistyped and is not cut to 1.
    EXPECT_DOUBLE_EQ(-1, ini.getDouble("s", "dbad", -1));
    // Mistyped values are reported by key, never by value.
    EXPECT_TRUE(log.contains("test.ini: [s] bad is not an integer"));
    EXPECT_TRUE(log.contains("[s] maybe is not a boolean"));
    EXPECT_FALSE(log.contains("12abc"));
    EXPECT_FALSE(log.contains("missing"));  // a missing key is not an error
}

TEST(IniTest, BrokenLinesAreLoggedByNumberAndKeptOnRewrite)
{
    SinkCapture log;
    const std::string text =
        "[Advanced]\n"
        "LDAPPassword secret\n"  // no '='
        "[unclosed\n"
        "=novalue\n"
        "Key=1\n";
    IniFile ini;
    ini.parse(text, "qmz.scheme");
    EXPECT_EQ((std::vector<int>{2, 3, 4}), ini.brokenLines());
    EXPECT_TRUE(log.contains("qmz.scheme: line 2 is not a section, key or comment"));
    EXPECT_FALSE(log.contains("secret"));
    EXPECT_EQ(1, ini.getInt("Advanced", "Key", 0));  // the unclosed header starts no section
    EXPECT_EQ(text, ini.text());
    ini.setInt("Advanced", "Key", 2);
    EXPECT_EQ("[Advanced]\nLDAPPassword secret\n[unclosed\n=novalue\nKey=2\n", ini.text());
}

TEST(IniTest, RewriteKeepsUntouchedLinesCommentsAndLineEndings)
{
    IniFile ini;
    ini.parse(kSample);
    EXPECT_EQ(kSample, ini.text());  // unchanged text comes back byte for byte

    ini.setInt("Advanced", "OblRowHeight", 40);   // replaced in its line
    ini.setString("Advanced", "NewKey", "v");      // after the section's last key
    ini.setString("Fresh", "a", "b");              // new section at the end
    ini.setString("QMZColorScheme", "BkGrColor", "0x000000");
    // A replaced value keeps the blanks around its '='. NewKey goes before the blank line that
    // ends its section, and the new section gets a blank line in front. Added lines take the CRLF
    // ending of the file.
    EXPECT_EQ("; colour scheme\r\n"
              "[QMZColorScheme]\r\n"
              "BkGrColor = 0x000000\r\n"
              "\r\n"
              "# advanced options\r\n"
              "[Advanced]\r\n"
              "OblRowHeight=40\r\n"
              "HiddenViews=\r\n"
              "LDAPHost = ldap.example.org \r\n"  // untouched, so unchanged
              "NewKey=v\r\n"
              "\r\n"
              "[Other]\r\n"
              "name=\x8A" "kofja Lo\x9Aka\r\n"
              "\r\n"
              "[Fresh]\r\n"
              "a=b\r\n",
              ini.text());
}

TEST(IniTest, NoFinalLineEndAndPreambleKeysSurvive)
{
    IniFile ini;
    ini.parse("top=1\n[a]\nk=v");
    // Keys above the first header belong to the section with the empty name.
    EXPECT_EQ(1, ini.getInt("", "top", 0));
    EXPECT_EQ("top=1\n[a]\nk=v", ini.text());
    ini.setString("a", "k2", "w");
    // The old last line had no line end, so it gains one before the new key; otherwise both would
    // merge into "k=vk2=w".
    EXPECT_EQ("top=1\n[a]\nk=v\nk2=w\n", ini.text());
}

TEST(IniTest, DeleteKeyAndSection)
{
    IniFile ini;
    ini.parse("[a]\nx=1\ny=2\n; about b\n[b]\nz=3\n\n[c]\nw=4\n");
    EXPECT_TRUE(ini.deleteKey("A", "X"));
    EXPECT_FALSE(ini.deleteKey("a", "x"));
    EXPECT_TRUE(ini.deleteSection("b"));
    EXPECT_FALSE(ini.deleteSection("b"));
    EXPECT_FALSE(ini.hasKey("b", "z"));
    // The section goes from its header to the next one, blank line included. The comment above
    // "[b]" stands before that header, so it stays.
    EXPECT_EQ("[a]\ny=2\n; about b\n[c]\nw=4\n", ini.text());
}

TEST(IniTest, SettersRefuseBadNamesAndFlattenLineBreaks)
{
    IniFile ini;
    EXPECT_FALSE(ini.setString("s", "", "v"));
    EXPECT_FALSE(ini.setString("s", "a=b", "v"));
    // Written as it is, this name would close its header and start a second section.
    EXPECT_FALSE(ini.setString("s]\n[t", "k", "v"));
    EXPECT_FALSE(ini.setString("s", "k\nx", "v"));
    EXPECT_TRUE(ini.empty());
    // A value cannot inject a second key.
    EXPECT_TRUE(ini.setString("s", "path", "a\nlanguage=9"));
    // The line break turns into a blank, so the whole text remains one value.
    EXPECT_EQ("a language=9", ini.getString("s", "path"));
    EXPECT_FALSE(ini.hasKey("s", "language"));
    EXPECT_TRUE(ini.setDouble("s", "d", 0.1));
    EXPECT_TRUE(ini.setBool("s", "b", true));
    EXPECT_TRUE(ini.setInt("s", "i", LLONG_MIN));
    // Parsing the output again shows that the values survive in the text and not just in memory.
    IniFile back;
    back.parse(ini.text());
    EXPECT_DOUBLE_EQ(0.1, back.getDouble("s", "d", 0));
    EXPECT_TRUE(back.getBool("s", "b", false));
    // Compared as text because the number lies far outside the int range that getInt accepts.
    EXPECT_EQ(std::to_string(LLONG_MIN), back.getString("s", "i"));
}

TEST(IniTest, FirstOfDuplicateSectionsAndKeysWins)
{
    IniFile ini;
    ini.parse("[a]\nk=1\nk=2\n[A]\nk=3\nm=4\n");
    EXPECT_EQ(1, ini.getInt("a", "k", 0));
    // Lookups stop at the first section of that name, so even a key found only in the second one
    // is hidden.
    EXPECT_FALSE(ini.hasKey("a", "m"));
    ini.setInt("a", "k", 9);
    EXPECT_EQ("[a]\nk=9\nk=2\n[A]\nk=3\nm=4\n", ini.text());
}

TEST(IniTest, LoadDistinguishesMissingFromReadable)
{
    TempDir dir;
    IniFile ini;
    EXPECT_EQ(LoadResult::Missing, ini.load(dir.file("none.ini")));
    EXPECT_TRUE(ini.empty());
    EXPECT_EQ(LoadResult::Unreadable, ini.load(dir.path()));  // a folder is not a file
    // The 14 bytes are 3 for the byte order mark, 4 for the header line, 6 for the key line and
    // the literal's closing NUL. The mark must not hide the "[a]" header.
    writeFile(dir.file("x.ini"), std::string("\xEF\xBB\xBF[a]\nk=v\0w\n", 14));
    ASSERT_EQ(LoadResult::Ok, ini.load(dir.file("x.ini")));
    EXPECT_EQ(std::string("v\0w", 3), ini.getString("a", "k"));  // binary bytes kept
    // The mark is also kept in the text, so a later save would write it back.
    EXPECT_EQ(readFile(dir.file("x.ini")), ini.text());
}

TEST(IniTest, SaveReplacesAtomicallyAndKeepsOldFileOnFailure)
{
    TempDir dir;
    const std::string path = dir.file("qmz.templates");
    writeFile(path, "[ReportByDOW]\nRoomTmpl=old\n");
    ::chmod(path.c_str(), 0640);

    IniFile ini;
    ASSERT_EQ(LoadResult::Ok, ini.load(path));
    ini.setString("ReportByDOW", "RoomTmpl", "new");
    ASSERT_EQ(0, ini.save(path));
    EXPECT_EQ("[ReportByDOW]\nRoomTmpl=new\n", readFile(path));
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    EXPECT_EQ(0640u, st.st_mode & 0777);  // permissions of the replaced file kept

    // The new file is readable by its owner only, whatever mode the other file has.
    ASSERT_EQ(0, ini.save(dir.file("secret.ini"), {.ownerOnly = true}));
    ASSERT_EQ(0, ::stat(dir.file("secret.ini").c_str(), &st));
    EXPECT_EQ(0600u, st.st_mode & 0777);

    // A folder that cannot be written: the save fails, the old file stays and
    // no temporary file is left behind.
    SinkCapture log;
    const std::string ro = dir.file("ro/");
    ::mkdir(ro.c_str(), 0755);
    writeFile(ro + "f.ini", "[a]\nk=1\n");
    ::chmod(ro.c_str(), 0555);
    // The checks run only if the folder really refuses writing. ini holds the template text at
    // this point, so finding "k=1" afterwards shows that the old file was not touched.
    if (::access(ro.c_str(), W_OK) != 0) {  // root may write anyway
        EXPECT_EQ(-1, ini.save(ro + "f.ini"));
        EXPECT_EQ("[a]\nk=1\n", readFile(ro + "f.ini"));
        EXPECT_TRUE(log.contains("Cannot write ini file"));
    }
    ::chmod(ro.c_str(), 0755);
    // save does not create missing folders.
    EXPECT_EQ(-1, ini.save(dir.file("nofolder/f.ini")));
}

TEST(IniTest, AnyLfTextComesBackByteForByte)
{
    // Arbitrary bytes (no CR): whatever the lines are, an untouched file is
    // written back unchanged, and setting a key keeps every other line.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Takes 15 bits from the upper half, because the low bits of such a generator repeat after
        // short cycles.
        return (seed >> 16) & 0x7FFF;
    };
    // Contains a NUL on purpose; sizeof minus 1 drops just the closing one, which leaves 14
    // characters to draw from.
    const char alphabet[] = "ab=[];# \t\n\x8A\x9E\x00x";
    for (int round = 0; round < 200; ++round) {
        std::string text;
        // Lengths run from 0 to 79, so empty texts are tried too.
        int len = int(next() % 80);
        for (int i = 0; i < len; ++i)
            text += alphabet[next() % (sizeof alphabet - 1)];
        if (text.substr(0, 3) == "\xEF\xBB\xBF")
            continue;
        IniFile ini;
        ini.parse(text);
        ASSERT_EQ(text, ini.text()) << round;
        // The alphabet has no 'z', so this section is always new and goes to the end.
        ini.setString("zz", "k", "v");
        std::string changed = ini.text();
        // Compares everything before the last line break: for "ab\nc" the output must start with
        // "ab". A text without a line break compares an empty prefix, which always matches.
        EXPECT_EQ(0u, changed.find(text.substr(0, text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n'))))
            << round;
        IniFile back;
        back.parse(changed);
        // The new header must start its own line even if the random text broke off in the middle
        // of one.
        EXPECT_EQ("v", back.getString("zz", "k")) << round;
    }
}
