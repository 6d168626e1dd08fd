/*
 * Runs the panel and menu loading functions against a fake window layer and checks what they ask
 * of it, what they log and what they show the user. SetUp installs hooks that write each request
 * into vectors of the fixture. A test then puts a language file into its own data folder, calls
 * one of the QMZ functions, and compares the returned handle or code with those vectors, the
 * popups and the captured log. Two switches, failLoad and failLocalize, make the hooks report an
 * error, so the failure paths use the same fake. The hooks are global state and point back into
 * the fixture, so they have to be taken out before it goes away.
 */
#include <gtest/gtest.h>

#include "model/messages.h"
#include "model/services.h"
#include "platform/sys.h"
#include "project/langpanels.h"
#include "support/testsupport.h"

namespace {

using vt::test::LogCapture;
using vt::test::ScopedDataFolder;

// A fake window layer: records what the panel functions ask of it.
class LangPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture loads no language pack, so the title that the popups are compared with is
        // set by hand.
        ERROR_TITLE = "Error";
        PanelLoaderHooks h;
        h.showError = [this](const std::string& title, const std::string& message) {
            popups.push_back({title, message});
        };
        h.loadPanel = [this](int parent, const std::string& file, int id, std::string& error) {
            // The request is recorded before the failure switch is looked at, so a refused load
            // still appears in loaded. An empty loaded therefore means that the loader was not
            // asked at all.
            loaded.push_back(file + "#" + std::to_string(id));
            if (failLoad) {
                error = "no such panel";
                // Deliberately not -1: the tests expect -1 from the QMZ functions, which shows
                // that the loader's own code is not handed through to the caller.
                return -3;
            }
            // Handles count up from 10, and only a successful load uses one up. The first panel or
            // menu that loads in a test is therefore 10, even after failed tries.
            return nextHandle++;
        };
        // Menus get copies of the panel hooks. The copies hold the same fixture pointer, so panel
        // and menu requests end up in the same vectors.
        h.loadMenu = h.loadPanel;
        h.localizePanel = [this](int panel, const PanelLanguage& texts, std::string& error) {
            applied.push_back(texts);
            if (failLocalize) {
                error = "control MISSING not found";
                return -1;
            }
            return 0;
        };
        h.localizeMenu = h.localizePanel;
        h.stylePanel = [this](int panel) { styled.push_back(panel); };
        h.discardPanel = [this](int panel) { discarded.push_back(panel); };
        h.discardMenu = h.discardPanel;
        setPanelLoaderHooks(h);
    }

    void TearDown() override
    {
        // The lambdas hold a pointer to this fixture and the hooks outlive it, so an empty set
        // replaces them before the members are destroyed.
        setPanelLoaderHooks({});
        services().messagePopup = nullptr;
        DiscardMessages();
    }

    void writeLanguageFile(const std::string& name, const std::string& content)
    {
        // Only the lng folder is made here, while the name is used as given, so callers must pass
        // the name with its "lng/" prefix.
        vt::sys::makeFolders(data.file("lng"));
        vt::test::writeFile(data.file(name), content);
    }

    struct Popup {
        std::string title, message;
    };
    ScopedDataFolder data;
    std::vector<Popup> popups;
    std::vector<std::string> loaded;
    std::vector<PanelLanguage> applied;
    std::vector<int> styled, discarded;
    int nextHandle = 10;
    // Both switches are read at the time of the call, so a test can turn them on and off between
    // two loads.
    bool failLoad = false, failLocalize = false;
};

TEST(PanelLanguageFile, NameFollowsThePanelFile)
{
    // The name is built from the panel file without its folder and ending, plus the language
    // number: "panels/urnik.uir" with 12 becomes "lng/urnik_lng12.lwl".
    EXPECT_EQ(PanelLanguageFileName("misc_screen.uir", 3), "lng/misc_screen_lng3.lwl");
    EXPECT_EQ(PanelLanguageFileName("workspace.uir", 2), "lng/workspace_lng2.lwl");
    // A base name that already ends in _lng is not treated specially, so the suffix appears twice.
    // A name without a dot, as in the last case, is used whole.
    EXPECT_EQ(PanelLanguageFileName("sel_lng.ui", 1), "lng/sel_lng_lng1.lwl");
    EXPECT_EQ(PanelLanguageFileName("panels/urnik.uir", 12), "lng/urnik_lng12.lwl");
    EXPECT_EQ(PanelLanguageFileName("noending", 1), "lng/noending_lng1.lwl");
}

TEST_F(LangPanels, LoadsAndLocalisesAPanel)
{
    // The text mixes the cases a reader has to handle: a comment line, a key equal to its section
    // name, a key in small letters, and <nl> standing for a line break inside a value.
    writeLanguageFile("lng/misc_screen_lng3.lwl",
                      "; settings screen\n"
                      "[MISC]\n"
                      "MISC=Nastavitve\n"
                      "first_hour=Prva ura\n"
                      "NOTE=Ena<nl>dve\n"
                      "[Other]\n"
                      "OK=V redu\n");
    int handle = QMZLoadPanel(0, "misc_screen.uir", 1, 3);
    EXPECT_EQ(handle, 10);
    EXPECT_EQ(loaded, std::vector<std::string>{"misc_screen.uir#1"});
    ASSERT_EQ(applied.size(), 1u);
    // Sections are found whatever the case of the name asked for. Keys are stored in capitals, so
    // first_hour from the file is looked up as FIRST_HOUR.
    const auto* misc = applied[0].section("misc");
    ASSERT_NE(misc, nullptr);
    EXPECT_EQ(misc->at("MISC"), "Nastavitve");
    EXPECT_EQ(misc->at("FIRST_HOUR"), "Prva ura");
    EXPECT_EQ(misc->at("NOTE"), "Ena\ndve");
    ASSERT_NE(applied[0].section("OTHER"), nullptr);
    EXPECT_EQ(applied[0].section("OTHER")->at("OK"), "V redu");
    // An absent section gives a null pointer and not an empty map, so callers have to test the
    // result before using it.
    EXPECT_EQ(applied[0].section("NONE"), nullptr);
    EXPECT_EQ(styled, std::vector<int>{10});
    EXPECT_TRUE(popups.empty());
}

TEST_F(LangPanels, MissingLanguageFileMakesThePanelUnavailable)
{
    LogCapture log;
    EXPECT_EQ(QMZLoadPanel(0, "misc_screen.uir", 1, 3), -1);
    // The language file is looked for before the window layer is asked, so there is no panel to
    // free when it is missing.
    EXPECT_TRUE(loaded.empty());
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].title, "Error");
    EXPECT_EQ(popups[0].message,
              "Error loading panel.  Cannot find the language file 'lng/misc_screen_lng3.lwl'.");
    // The check stops at the opening bracket because the reason that follows it is not a fixed
    // text here.
    EXPECT_TRUE(log.contains("Error loading panel 'lng/misc_screen_lng3.lwl' [", LOG_CRITICAL));
}

TEST_F(LangPanels, UnlocalisedLanguageLoadsAsBuilt)
{
    // No language file exists in this test, so the success shows that none is needed for this
    // language. The colours are still applied, only the texts are left as built.
    EXPECT_EQ(QMZLoadPanel(0, "misc_screen.uir", 2, LANGUAGE_UNLOCALISED), 10);
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(styled.size(), 1u);
    EXPECT_EQ(QMZLocalizePanel(10, "misc_screen.uir", LANGUAGE_UNLOCALISED), 0);
    EXPECT_EQ(QMZLocalizeMenu(11, "misc_screen.uir", LANGUAGE_UNLOCALISED), 0);
    EXPECT_TRUE(applied.empty());
    EXPECT_TRUE(popups.empty());
}

TEST_F(LangPanels, LoaderAndLocaliserFailures)
{
    writeLanguageFile("lng/urnik_lng2.lwl", "[SCHEDULE]\nOK=V redu\n");
    LogCapture log;
    failLoad = true;
    // The user sees only which panel file failed. The loader's own reason, "no such panel", goes
    // to the log.
    EXPECT_EQ(QMZLoadPanel(0, "urnik.uir", 1, 2), -1);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].message, "   --------  Error loading urnik.uir\n");
    EXPECT_TRUE(log.contains("Error loading panel 'lng/urnik_lng2.lwl' [no such panel]", LOG_CRITICAL));

    failLoad = false;
    failLocalize = true;
    // Now the panel exists when the step after it fails. It has to be discarded, and the colours
    // are not applied to it.
    EXPECT_EQ(QMZLoadPanel(0, "urnik.uir", 1, 2), -1);
    EXPECT_EQ(discarded, std::vector<int>{10});  // the half-made panel is freed
    EXPECT_TRUE(styled.empty());
    EXPECT_TRUE(log.contains("[control MISSING not found]", LOG_CRITICAL));
}

TEST_F(LangPanels, MenuBarsReportTheirOwnTexts)
{
    LogCapture log;
    // Menus word this failure differently from panels, with an [ERROR] prefix in both the popup
    // and the log, so the two texts must be kept apart.
    EXPECT_EQ(QMZLoadMenu(0, "workspace.uir", 2, 5), -1);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].message,
              "[ERROR] Error loading panel. Cannot find the language file 'lng/workspace_lng5.lwl'.");
    EXPECT_TRUE(log.contains("[ERROR] Error loading panel. Cannot find the language file", LOG_CRITICAL));

    // 0x9A is the letter š in CP1250. On its own it is not valid UTF-8, and the value is expected
    // to come through with the byte unchanged.
    writeLanguageFile("lng/workspace_lng5.lwl", "[MAINPMENU]\nDELETE=Izbri\x9Ai\n");
    failLoad = true;
    EXPECT_EQ(QMZLoadMenu(0, "workspace.uir", 2, 5), -1);
    EXPECT_EQ(popups.back().message, " --------  Error loading menu from workspace.uir\n");

    failLoad = false;
    EXPECT_EQ(QMZLoadMenu(0, "workspace.uir", 2, 5), 10);
    EXPECT_TRUE(styled.empty());  // menu bars get no panel colours
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].section("MAINPMENU")->at("DELETE"), "Izbri\x9Ai");
}

TEST_F(LangPanels, LocalisingALoadedPanel)
{
    LogCapture log;
    // The handle 10 was not loaded first. The fake only records numbers, so localising can be
    // tested on its own.
    EXPECT_EQ(QMZLocalizePanel(10, "tutor_test.uir", 2), -1);
    EXPECT_TRUE(log.contains("Error localizing panel 'lng/tutor_test_lng2.lwl' [", LOG_CRITICAL));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_NE(popups[0].message.find("lng/tutor_test_lng2.lwl"), std::string::npos);

    writeLanguageFile("lng/tutor_test_lng2.lwl", "[TUTOR]\nSURNAME=Priimek\n");
    // The same call works once the file is there, so an earlier miss is not remembered.
    EXPECT_EQ(QMZLocalizePanel(10, "tutor_test.uir", 2), 0);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].section("TUTOR")->at("SURNAME"), "Priimek");

    failLocalize = true;
    EXPECT_EQ(QMZLocalizeMenu(12, "tutor_test.uir", 2), -1);
    EXPECT_TRUE(log.contains("Error loading menu 'lng/tutor_test_lng2.lwl' [control MISSING not found]",
                             LOG_CRITICAL));
    // Here the popup carries the localiser's own message, unlike a failed load, which names the
    // panel file.
    EXPECT_EQ(popups.back().message, "control MISSING not found");
    EXPECT_TRUE(discarded.empty());  // a loaded panel stays when a new language fails
}

TEST_F(LangPanels, WithoutAWindowLayerLoadingFailsCleanly)
{
    PanelLoaderHooks onlyMessages;  // no loader: only the message reaches the user
    onlyMessages.showError = [this](const std::string& title, const std::string& message) {
        popups.push_back({title, message});
    };
    // This replaces the whole set from SetUp, so the load hook is empty. The function has to
    // notice that and return -1, because calling an empty std::function throws.
    setPanelLoaderHooks(onlyMessages);
    // The unlocalised language is used so that a missing language file cannot be the cause of the
    // failure.
    EXPECT_EQ(QMZLoadPanel(0, "misc_screen.uir", 1, LANGUAGE_UNLOCALISED), -1);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].message, "   --------  Error loading misc_screen.uir\n");
}

TEST_F(LangPanels, UtfEightLanguageFileIsReadAsCp1250)
{
    // The bytes C5 A1 are š in UTF-8 and must arrive as the single CP1250 byte 9A. The key also
    // shows that the part after the dot is put into capitals too.
    writeLanguageFile("lng/izvajalec_lng2.lwl", "[TUTOR]\nTUTOR=Izvajalec\nDELETE.tooltip=Izbri\xC5\xA1i izvajalca\n");
    EXPECT_EQ(QMZLocalizePanel(10, "izvajalec.uir", 2), 0);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].section("TUTOR")->at("TUTOR"), "Izvajalec");
    EXPECT_EQ(applied[0].section("TUTOR")->at("DELETE.TOOLTIP"), "Izbri\x9Ai izvajalca");
}

TEST_F(LangPanels, BrokenLanguageFileStillLoads)
{
    std::string binary;
    // 31 and 256 share no factor, so any 256 steps in a row give each byte value once. The 3000
    // bytes thus include zeros, line ends and brackets several times over.
    for (int i = 0; i < 3000; ++i) binary += static_cast<char>((i * 31 + 3) % 256);
    // The line break after the noise puts [MISC] at the start of a line, where the reader can find
    // its way back to valid text.
    writeLanguageFile("lng/misc_screen_lng3.lwl", binary + "\n[MISC]\nOK=V redu\n");
    EXPECT_EQ(QMZLoadPanel(0, "misc_screen.uir", 1, 3), 10);
    ASSERT_EQ(applied.size(), 1u);
    ASSERT_NE(applied[0].section("MISC"), nullptr);
    EXPECT_EQ(applied[0].section("MISC")->at("OK"), "V redu");
}

}  // namespace
