/*
 * Checks the language pack translation on single lines, on a whole run over the shipped packs and
 * on a dictionary file of word pairs. A test that rewrites packs opens a ScopedDataFolder first,
 * so the results land in its lng/ and the shipped packs stay as the reference to compare with.
 * Texts are compared line by line, and the rewritten pack is also loaded as a message bundle,
 * because a line check alone would not show that the loader still finds its keys.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "model/messages.h"
#include "platform/sys.h"
#include "project/translate.h"
#include "support/testsupport.h"

using vt::test::readFile;
using vt::test::ScopedDataFolder;
using vt::test::writeFile;

namespace {

// Splits on '\n' alone, so a '\r' stays in its line and a changed line ending counts as a
// difference. The text after the last '\n' is a line too, even when empty: "a\n" gives "a" and "",
// so a lost final newline changes the number of lines.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) {
            out.push_back(text.substr(pos));
            break;
        }
        out.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    return out;
}

// Sorted, because directory order is unspecified. With the error code given, a missing lng/ yields
// an empty list instead of an exception.
std::vector<std::string> rewrittenPacks()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(vt::sys::dataPath("lng"), ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Callers compare the returned number before and after a translation, so a shipped pack need not
// be complete for the test to hold.
int missingKeys(const std::string& path, int language)
{
    MessageBundle bundle;
    EXPECT_EQ(0, OpenMessageBundle(bundle, path, language)) << path;
    return LoadAllMessages(bundle);
}

}  // namespace

TEST(TranslateTest, OnlyTheMatchedSpanOfALineChanges)
{
    // `out` is compared only where `changed` is true. A match need not end at a word end: in
    // "Subject Areas" the span is replaced and the "s" stays, which gives "Field of Studys".
    struct Case {
        std::string line, out;
        bool changed;
    } cases[] = {
        {"MSC_SAVE_FAILED=Subject Area cannot be saved.", "MSC_SAVE_FAILED=Field of Study cannot be saved.", true},
        {"LABEL=S_ubject &Area:", "LABEL=Field of Study:", true},         // accelerator markers
        {"A=Subject Area=Subject Area\r", "A=Field of Study=Subject Area\r", true},  // the first one only
        {"B=Subject Areas", "B=Field of Studys", true},
        {"C=The Subject Area", "", false},                                 // not right after '='
        {"D=subject area", "", false},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(c.changed, TranslatePackLine(c.line, "Subject Area", "Field of Study", out)) << c.line;
        if (c.changed) {
            EXPECT_EQ(c.out, out) << c.line;
        }
    }
    for (const char* name : {"lng1.ini", "lng12.ini", "workspace_lng2.lwl", "edit_tmpl_lng1.lwl"})
        EXPECT_TRUE(IsLanguagePackFileName(name)) << name;
    // The number is required, nothing may follow the extension, and the underscore form needs a
    // name in front of it.
    for (const char* name : {"lng1.ini.bak", "lng.ini", "lngx.ini", "workspace_lng2.lwl~", "_lng1.lwl", "notes.txt",
                             "lng1.ini5"})
        EXPECT_FALSE(IsLanguagePackFileName(name)) << name;
}

TEST(TranslateTest, RewritesThePacksIntoTheDataFolderOnly)
{
    ScopedDataFolder data;
    const std::string shipped = vt::sys::findShippedFile("lng/lng1.ini");
    ASSERT_FALSE(shipped.empty());
    const std::string shippedBefore = readFile(shipped);
    const int missingBefore = missingKeys(shipped, 1);

    // The blanks around both words must be trimmed: the loop below expects "=Teacher" right after
    // the key.
    TranslateReport rep = ProcessTranslate("  Tutor ", " Teacher");
    ASSERT_EQ(0, rep.result) << rep.error;
    EXPECT_EQ(shippedBefore, readFile(shipped));
    std::vector<std::string> names = rewrittenPacks();
    ASSERT_FALSE(names.empty());
    // A pack without a match is not copied, so the folder holds as many files as were changed.
    EXPECT_EQ(rep.filesChanged, static_cast<int>(names.size()));
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "lng1.ini"));
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "workspace_lng1.lwl"));

    int changed = 0;
    for (const std::string& name : names) {
        std::vector<std::string> before = linesOf(readFile(vt::sys::findShippedFile("lng/" + name)));
        std::vector<std::string> after = linesOf(readFile(data.file("lng/" + name)));
        ASSERT_EQ(before.size(), after.size()) << name;
        for (size_t i = 0; i < before.size(); ++i) {
            if (before[i] == after[i]) continue;
            ++changed;
            // A changed line must equal the shipped one with just these six characters ('=' and
            // "Tutor") replaced. The plain search holds only while no shipped pack has an
            // accelerator marker inside that word.
            size_t at = before[i].find("=Tutor");
            ASSERT_NE(std::string::npos, at) << name << ": " << before[i];
            std::string expect = before[i];
            expect.replace(at, 6, "=Teacher");
            EXPECT_EQ(expect, after[i]) << name;
        }
    }
    EXPECT_EQ(rep.linesChanged, changed);
    EXPECT_EQ(missingBefore, missingKeys(data.file("lng/lng1.ini"), 1));
    EXPECT_NE(std::string::npos, readFile(data.file("lng/lng1.ini")).find("MAIN_LECTURERS=Teachers"));

    // A second run reads the rewritten packs, not the shipped ones.
    ASSERT_EQ(0, ProcessTranslate("Teacher", "Lecturer").result);
    EXPECT_NE(std::string::npos, readFile(data.file("lng/lng1.ini")).find("MAIN_LECTURERS=Lecturers"));
}

TEST(TranslateTest, RefusalsAndFailuresChangeNothing)
{
    ScopedDataFolder data;
    // One two-letter text on either side is enough for a refusal, and " xy " counts as one in
    // spite of its four characters.
    EXPECT_EQ(-1, ProcessTranslate("ab", "Teacher").result);
    EXPECT_EQ(-1, ProcessTranslate("Tutor", " xy ").result);
    EXPECT_TRUE(rewrittenPacks().empty());

    // lng/ in the data folder is a file: nothing can be written.
    writeFile(data.file("lng"), "in the way");
    TranslateReport rep = ProcessTranslate("Tutor", "Teacher");
    EXPECT_EQ(-1, rep.result);
    // A refusal and a failed write both give -1; writeFailed tells them apart.
    EXPECT_TRUE(rep.writeFailed);
    EXPECT_FALSE(rep.error.empty());
    EXPECT_EQ("in the way", readFile(data.file("lng")));
}

TEST(TranslateTest, DictionaryPairsRunInOrderAndStopAtARefusal)
{
    ScopedDataFolder data;
    const int missingBefore = missingKeys(vt::sys::findShippedFile("lng/lng2.ini"), 2);
    // Lines are taken in twos. Tutor/Teacher runs, x/skipped is passed over without being counted,
    // Izvajal/Predaval is the second counted pair, and ab/abc ends the run.
    writeFile(data.file("dict.txt"),
              "Tutor\r\nTeacher\r\nx\nskipped\nIzvajal\nPredaval\nab\nabc\nRoom\nHall\nodd line\n");
    TranslateReport rep = TranslateFromDictionary(data.file("dict.txt"));
    EXPECT_EQ(-1, rep.result);  // "ab" is refused, "Room" is never reached
    EXPECT_EQ(2, rep.pairs);
    // The refusal does not undo the pairs before it: their changes stay in both packs.
    const std::string en = readFile(data.file("lng/lng1.ini"));
    EXPECT_NE(std::string::npos, en.find("MAIN_LECTURERS=Teachers"));
    EXPECT_EQ(std::string::npos, en.find("=Hall"));
    const std::string sl = readFile(data.file("lng/lng2.ini"));
    EXPECT_EQ(std::string::npos, sl.find("=Izvajal"));
    EXPECT_NE(std::string::npos, sl.find("=Predaval"));
    EXPECT_EQ(missingBefore, missingKeys(data.file("lng/lng2.ini"), 2));

    // Unlike a refused pair, a last line without a partner is no error: Room/Hall is counted and
    // "lonely" ignored.
    writeFile(data.file("odd.txt"), "Room\nHall\nlonely\n");
    rep = TranslateFromDictionary(data.file("odd.txt"));
    EXPECT_EQ(0, rep.result) << rep.error;
    EXPECT_EQ(1, rep.pairs);
    EXPECT_EQ(-1, TranslateFromDictionary(data.file("none.txt")).result);
}
