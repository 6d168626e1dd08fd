/*
 * Checks how language packs are found, loaded into the global message texts and day-name tables,
 * and chosen at start-up. The shipped packs 1 and 2 are compared with messageKeys(), which ties
 * each key to its live text and the conversions its use expects. Other tests write small or
 * damaged packs to the data folder, which is searched first, and look at the return value, the log
 * and the resulting texts. Since texts, settings and configured language are global, the fixture
 * puts them back after each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/messages.h"
#include "model/textformat.h"
#include "platform/ini.h"
#include "platform/sys.h"
#include "platform/text.h"
#include "model/settings.h"
#include "project/configini.h"
#include "project/langpacks.h"
#include "support/testsupport.h"

namespace {

using vt::test::LogCapture;
using vt::test::ScopedDataFolder;

class LangPacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFlags = settings().settingsFlags;
        savedLanguage = Config().language;
    }
    void TearDown() override
    {
        // Drops the loaded texts, so that a damaged or foreign pack does not carry over into the
        // next test.
        DiscardMessages();
        settings().settingsFlags = savedFlags;
        Config().language = savedLanguage;
    }

    // A pack in the data folder, which is read before the shipped one.
    void writeDataPack(int language, const std::string& content)
    {
        // The target lies in a subfolder, which has to exist before the file is written. Calling
        // this again for the same language replaces the pack, as the loops below rely on.
        vt::sys::makeFolders(data.file("lng"));
        vt::test::writeFile(data.file("lng/lng" + std::to_string(language) + ".ini"), content);
    }

    ScopedDataFolder data;
    uint32_t savedFlags = 0;
    int savedLanguage = 0;
};

// Both shipped packs: every key present, in loading order, nothing else, and
// every text fits the conversions its use expects.
TEST_F(LangPacks, ShippedPacksAreCompleteAndFitTheirUse)
{
    for (int language : {1, 2}) {
        SCOPED_TRACE(language);
        std::string path = BundlePath(language);
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.find(data.path()), std::string::npos);  // the shipped file, not a copy

        vt::ini::IniFile ini;
        ASSERT_EQ(ini.load(path), vt::ini::LoadResult::Ok);
        EXPECT_TRUE(ini.brokenLines().empty());
        std::vector<std::string> fileKeys = ini.keys("messages");
        // Stops the test on a difference, because the loop uses one index for both lists.
        ASSERT_EQ(fileKeys.size(), messageKeys().size());
        for (size_t i = 0; i < fileKeys.size(); ++i) {
            EXPECT_EQ(fileKeys[i], messageKeys()[i].key);
            auto value = ini.find("messages", fileKeys[i]);
            ASSERT_TRUE(value.has_value());
            EXPECT_FALSE(value->empty()) << fileKeys[i];
        }

        // Has to exist before the load to catch its warnings.
        LogCapture log;
        EXPECT_EQ(LoadResourceBundle(language), 0);
        EXPECT_EQ(log.count(LOG_WARNING), 0);
        EXPECT_EQ(log.count(LOG_MINOR), 0);
        EXPECT_EQ(LoadedMessageLanguage(), language);
        // k.text points to the global text itself, so each round of the language loop sees the
        // pack just loaded.
        for (const auto& k : messageKeys()) {
            // Callers pass a fixed set of arguments, so a translation must keep the conversions
            // they were written for.
            EXPECT_EQ(conversionsOf(*k.text), k.conversions) << k.key;
            EXPECT_NE(*k.text, messageNotFoundText(k.key));
            // Line-break marks in the file must have become real breaks during loading.
            EXPECT_EQ(k.text->find("<nl>"), std::string::npos) << k.key;
        }
    }
}

TEST_F(LangPacks, SlovenianPackIsATranslationInCp1250)
{
    MessageBundle en, sl;
    ASSERT_EQ(OpenMessageBundle(en, BundlePath(1), 1), 0);
    ASSERT_EQ(OpenMessageBundle(sl, BundlePath(2), 2), 0);
    int same = 0;
    // Both bundles must hold each key, since at() throws when one is missing.
    for (const auto& k : messageKeys())
        if (en.values.at(k.key) == sl.values.at(k.key)) ++same;
    EXPECT_LE(same, 5);  // separators, codes and numbers only

    std::string raw = vt::test::readFile(BundlePath(2));
    // In UTF-8 a byte such as E8 needs continuation bytes after it, so CP1250 text with accented
    // letters fails the check until it is converted.
    EXPECT_FALSE(vt::text::isValidUtf8(raw));
    EXPECT_NE(raw.find("\xE8"), std::string::npos);  // c with caron
    EXPECT_NE(raw.find("\x9A"), std::string::npos);  // s with caron
    EXPECT_NE(raw.find("\x9E"), std::string::npos);  // z with caron
    EXPECT_TRUE(vt::text::isValidUtf8(vt::text::cp1250ToUtf8(raw)));
    EXPECT_EQ(sl.values.at("ERROR_TITLE"), "Napaka");
    EXPECT_EQ(sl.values.at("MAIN_FULL_DOW_3"), "\xC8" "etrtek");
}

TEST_F(LangPacks, ShippedTextsFormatAsTheirCallersUseThem)
{
    // The day tables are built during the load, so the flag must be set as wanted before
    // PrepareMessages.
    settings().settingsFlags &= ~FIRST_IS_SUNDAY;
    ASSERT_EQ(PrepareMessages(1), 0);
    EXPECT_EQ(fmtMsg(MAIN_IO_FILE_NA, "/home/a/x.xml"), "The file /home/a/x.xml does not exist or is empty.");
    EXPECT_EQ(fmtMsg(CFLT_CHECKED, 5, 20, 25), "Checked: 5 of 20 (25 %)");
    EXPECT_EQ(fmtMsg(ESC_TOO_MANY_HOURS_DETAILS, 4.5, 3.0, "lectures"),
              "Too many hours placed: 4.5 instead of 3.0 for lectures.\n");
    // The generation message loses its last nine characters once filled with 0 and 0.
    std::string done = fmtMsg(OPT_OPTIMIZATION_FINISHED, 0, 0);
    // The length comes from the unfilled text, while the cut is made on the filled one.
    // "Generation finished." has 20 characters, so the unfilled text must have 29; a translation
    // has to keep an ending that fits this count.
    EXPECT_EQ(done.substr(0, OPT_OPTIMIZATION_FINISHED.size() - 9), "Generation finished.");
    EXPECT_EQ(dayNames[0], "Monday");

    settings().settingsFlags |= FIRST_IS_SUNDAY;
    Config().language = 2;  // start-up takes the language of config.ini
    // Without an argument the language comes from Config(), here 2.
    ASSERT_EQ(PrepareMessages(), 0);
    EXPECT_EQ(LoadedMessageLanguage(), 2);
    EXPECT_EQ(dayNames[0], "Nedelja");
    // With Sunday first each weekday moves up by one, so Monday goes from index 0 to 1.
    EXPECT_EQ(dayNames[1], "Ponedeljek");
    EXPECT_EQ(pdfShortDayNames[0], "Ned");
    std::string slDone = fmtMsg(OPT_OPTIMIZATION_FINISHED, 0, 0);
    EXPECT_EQ(slDone.substr(0, OPT_OPTIMIZATION_FINISHED.size() - 9), "Izdelava urnika je kon\xE8" "ana.");
    // The day tables follow the setting when it changes later.
    settings().settingsFlags &= ~FIRST_IS_SUNDAY;
    // Changing the flag does not touch the tables by itself. LoadDays rebuilds them from the texts
    // already loaded, so the names stay Slovenian.
    LoadDays();
    EXPECT_EQ(dayNames[0], "Ponedeljek");
}

TEST_F(LangPacks, UnlocalisedLanguageUsesPackOneMarked)
{
    // Language 42 has no file of its own and shares pack 1. Loading it puts "Kao " before each
    // text and lowers the first letter, so "Error" becomes "Kao error", while conversions such as
    // %s stay intact.
    EXPECT_EQ(BundleFileName(42), "lng/lng1.ini");
    EXPECT_EQ(BundleFileName(2), "lng/lng2.ini");
    ASSERT_EQ(LoadResourceBundle(42), 0);
    EXPECT_EQ(ERROR_TITLE, "Kao error");
    EXPECT_EQ(MAIN_IO_FILE_NA, "Kao the file %s does not exist or is empty.");
}

TEST_F(LangPacks, DataFolderPackWinsAndBadTextsFallBack)
{
    writeDataPack(2,
                  "[messages]\n"
                  "ERROR_TITLE=Napaka (lokalno)\n"
                  "MAIN_IO_FILE_NA=Datoteka %s%s%n\n"
                  "CLOSE_TEXT=Zapri %d\n");
    LogCapture log;
    // The result counts the keys without a usable text. Just ERROR_TITLE passes: the other two ask
    // for conversions their callers do not supply, and the remaining keys are absent. Nothing is
    // filled in from the shipped pack, since the data folder's pack replaces it as a whole.
    int failed = LoadResourceBundle(2);
    EXPECT_EQ(failed, static_cast<int>(messageKeys().size()) - 1);
    EXPECT_EQ(ERROR_TITLE, "Napaka (lokalno)");
    EXPECT_EQ(MAIN_IO_FILE_NA, "'MAIN_IO_FILE_NA' not found in message catalog!");
    EXPECT_EQ(CLOSE_TEXT, "'CLOSE_TEXT' not found in message catalog!");
    EXPECT_TRUE(log.contains("Message 'MAIN_IO_FILE_NA' in language pack 2 does not fit its use", LOG_WARNING));
    EXPECT_TRUE(log.contains("Message 'YES_TEXT' not found in language pack 2", LOG_WARNING));
    // The refused text is shown as it is, never formatted.
    EXPECT_EQ(fmtMsg(MAIN_IO_FILE_NA, "x.xml"), "'MAIN_IO_FILE_NA' not found in message catalog!");
}

TEST_F(LangPacks, UtfEightPackIsReadAsCp1250)
{
    // The same pack saved by an editor as UTF-8, once with a byte-order mark.
    for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
        // The byte-order mark must be skipped, or the section header would not be recognised. The
        // pairs C5 A1 and C4 8C are expected back as the single bytes 9A and C8.
        writeDataPack(2, bom + "[messages]\nERROR_TITLE=Napaka pri branju \xC5\xA1" "ifre\nMAIN_FULL_DOW_3=\xC4\x8C" "etrtek\n");
        LoadResourceBundle(2);
        EXPECT_EQ(ERROR_TITLE, "Napaka pri branju \x9A" "ifre");
        // Index 3 is Thursday only while the week starts on Monday; this test takes that flag as
        // it finds it.
        EXPECT_EQ(dayNames[3], "\xC8" "etrtek");  // the day tables follow every load
    }
    // A CP1250 pack is never taken for UTF-8.
    writeDataPack(2, "[messages]\nERROR_TITLE=Napaka pri branju \x9A" "ifre\n");
    // A lone 9A is not valid UTF-8, so the text is left unconverted.
    LoadResourceBundle(2);
    EXPECT_EQ(ERROR_TITLE, "Napaka pri branju \x9A" "ifre");
}

TEST_F(LangPacks, BrokenPackFilesLoadNothingAndCrashNothing)
{
    std::string binary;
    // 7919 leaves 239 when divided by 256. As that is odd, the bytes run through all 256 values,
    // zero and line breaks included, and are the same in each run.
    for (int i = 0; i < 20000; ++i) binary += static_cast<char>((i * 7919) % 256);
    const std::string broken[] = {
        "",
        binary,
        "[messages\nERROR_TITLE=Error\n",
        "ERROR_TITLE=Error without a section\n",
        "[messages]\nERROR_TITLE",
    };
    for (const auto& content : broken) {
        writeDataPack(3, content);
        LogCapture log;
        int result = LoadResourceBundle(3);
        // The bound lets one key at most load. It also rules out -1, which is kept for a pack that
        // is not there at all.
        EXPECT_GE(result, static_cast<int>(messageKeys().size()) - 1);
        // Which of the two substitutes appears depends on the kind of damage, so both are
        // accepted.
        EXPECT_TRUE(ERROR_TITLE == messageNotFoundText("ERROR_TITLE") ||
                    ERROR_TITLE == "Error preparing message 'ERROR_TITLE'!")
            << ERROR_TITLE;
        for (const auto& k : messageKeys()) EXPECT_LE(k.text->size(), MESSAGE_VALUE_LIMIT + 4);
    }
    // A text past the limit is cut to it, with a warning naming the key.
    writeDataPack(3, "[messages]\nERROR_TITLE=" + std::string(5000, 'x') + "\n");
    LogCapture log;
    LoadResourceBundle(3);
    // The 5000 characters written must stay above MESSAGE_VALUE_LIMIT, or nothing would be cut and
    // no warning logged.
    EXPECT_EQ(std::string(MESSAGE_VALUE_LIMIT, 'x'), ERROR_TITLE);
    EXPECT_TRUE(log.contains("Message 'ERROR_TITLE' in language pack 3 is longer than", LOG_WARNING));
}

TEST_F(LangPacks, MissingPackTakesNotFoundTexts)
{
    EXPECT_FALSE(IsLanguageInstalled(7));
    EXPECT_EQ(BundlePath(7), "");
    EXPECT_EQ(LoadResourceBundle(7), -1);
    EXPECT_EQ(CLOSE_TEXT, "'CLOSE_TEXT' not found in message catalog!");
    // The requested number is recorded even though the load failed, and pack 1 does not step in as
    // it does for 42.
    EXPECT_EQ(LoadedMessageLanguage(), 7);
}

TEST_F(LangPacks, LanguageChoiceOffersInstalledPacksOnly)
{
    std::set<int> installed;
    for (const auto& l : InstalledLanguages()) installed.insert(l.language);
    EXPECT_EQ(installed, (std::set<int>{1, 2}));
    EXPECT_EQ(knownLanguages().size(), 12u);
    EXPECT_STREQ(knownLanguages()[1].label, "slovensko");

    writeDataPack(4, "[messages]\nERROR_TITLE=Gre\xB9ka\n");
    installed.clear();
    // A pack with a single key counts as installed; completeness is not required to be offered.
    for (const auto& l : InstalledLanguages()) installed.insert(l.language);
    EXPECT_EQ(installed, (std::set<int>{1, 2, 4}));

    EXPECT_EQ(StartupLanguage(2), 2);
    EXPECT_EQ(StartupLanguage(4), 4);
    // Accepted although no file bears this number, because it is served from pack 1.
    EXPECT_EQ(StartupLanguage(42), 42);
    EXPECT_EQ(StartupLanguage(9), 0);  // configured but not installed: ask
    EXPECT_EQ(StartupLanguage(0), 0);
    EXPECT_EQ(StartupLanguage(-3), 0);
}

TEST_F(LangPacks, StartupAsksAgainWhenTheConfiguredPackIsMissing)
{
    int asked = 0;
    std::vector<int> offered;
    // Captures by reference, so asked adds up over the calls below and offered holds the latest
    // list.
    auto chooser = [&](const std::vector<LanguageChoice>& installed) {
        ++asked;
        offered.clear();
        for (const auto& l : installed) offered.push_back(l.language);
        return 1;
    };

    Config().language = 2;
    EXPECT_EQ(ChooseStartupLanguage(chooser), 2);
    EXPECT_EQ(asked, 0);

    LogCapture log;
    Config().language = 9;  // a pack that is not installed
    // The answer is returned and also stored in Config(), so the next start finds an installed
    // language.
    EXPECT_EQ(ChooseStartupLanguage(chooser), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(offered, (std::vector<int>{1, 2}));
    EXPECT_EQ(Config().language, 1);
    EXPECT_TRUE(log.contains("No language pack for language 9 of config.ini", LOG_WARNING));

    Config().language = 0;  // first run; the chooser is cancelled or picks a missing pack
    EXPECT_EQ(ChooseStartupLanguage([](const std::vector<LanguageChoice>&) { return 0; }), 2);
    // The call before has stored its fallback 2. Without this reset the language would count as
    // configured and the chooser would not be asked.
    Config().language = 0;
    // 11 is not installed, so the answer is treated like a cancelled choice and language 2 is
    // taken.
    EXPECT_EQ(ChooseStartupLanguage([](const std::vector<LanguageChoice>&) { return 11; }), 2);
    EXPECT_EQ(Config().language, 2);
}

}  // namespace
