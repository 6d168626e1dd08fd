// The settings screen, its template editor, file shortcuts and translation
// buttons, driven offscreen in the running program.
#include <gtest/gtest.h>

#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/settingsfiles.h"
#include "shellfixture.h"
#include "support/testsupport.h"
#include "workspace/miscscreen.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {


// Each tab of SETTINGS is a panel of its own, so a control is reached through the handle of its
// page, not through the screen's. Indexes start at 0; the tests read the view options from page 0,
// the report from 1, the time ranges from 2 and the general fields from 3.
int page(int panel, int index) { return ui::tabPagePanel(panel, "SETTINGS", index); }

class MiscScreen : public ShellTest {
protected:
    // Runs the body inside the started program. An ASSERT that fails in the body leaves that
    // lambda only, so the settings are still put back at the end.
    void run(std::function<void()> body)
    {
        writeConfig(1);
        // settings() is global, so the copy is taken before the program and the body change it.
        saved = settings();
        bool ran = false;
        EXPECT_EQ(0, start({}, [&] {
            ran = true;
            // Clears the changed mark, so that a later IsProjectChanged() tells what the body did
            // and nothing earlier.
            NeedToBeSaved(0);
            body();
        }));
        // The return code of start alone would not show that the body was reached.
        EXPECT_TRUE(ran);
        settings() = saved;
    }
    Settings saved;
};

}  // namespace

TEST_F(MiscScreen, ControlsShowTheValuesAndFollowTheirRules)
{
    run([&] {
        settings().userName = "Maja";
        settings().defaultSeats = 41;
        settings().settingsFlags |= SHOW_SATURDAYS | SHOW_SUNDAYS;
        // The secondary range 2-12 encloses the primary 4-8, which leaves room to move the primary
        // start both later and earlier than 4.
        settings().primaryFrom = 4, settings().primaryTo = 8, settings().secondaryFrom = 2, settings().secondaryTo = 12;
        InsertToTimeList(&P().timeList, 3, "08:30", nullptr);
        std::string user, slot3To, slot3From;
        int seats = 0, secondaryAfterLater = 0, secondaryAfterEarlier = 0;
        bool sundaysDimmed = false, sundaysChecked = true;
        // The handler is registered first because the menu command stays in the screen's modal
        // loop until the screen closes. It stores what it sees in the locals above, and they are
        // compared after the loop.
        shelltest::whenModal("MISC_SCR", [&](int p) {
            const int view = page(p, 0), gen = page(p, 2), general = page(p, 3);
            user = ui::text(general, "USER");
            seats = ui::intValue(general, "DEFAULT_NUM_SEATS");
            slot3To = ui::itemLabel(gen, "PRIMARY_TO", 3);
            slot3From = ui::itemLabel(gen, "PRIMARY_FROM", 3);
            ASSERT_TRUE(driver->clickAt(view, "SHOW_SATURDAYS", 8, 11));  // on the box
            // Both day flags were on. Unticking Saturdays must dim the Sundays box and untick it
            // as well.
            sundaysDimmed = ui::isDimmed(view, "SHOW_SUNDAYS");
            sundaysChecked = ui::intValue(view, "SHOW_SUNDAYS") != 0;
            ASSERT_TRUE(driver->chooseTab(p, "SETTINGS", 2));
            // Moving the primary start from 4 to 5 leaves the secondary start at 2. Moving it to 1
            // would put it before the secondary start, so that one is pulled down to 1.
            ASSERT_TRUE(driver->chooseItem(gen, "PRIMARY_FROM", 5));
            secondaryAfterLater = ui::intValue(gen, "SECONDARY_FROM");
            ASSERT_TRUE(driver->chooseItem(gen, "PRIMARY_FROM", 1));
            secondaryAfterEarlier = ui::intValue(gen, "SECONDARY_FROM");
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "MISC"));
        EXPECT_EQ("Maja", user);
        EXPECT_EQ(41, seats);
        // The ring for the end of the range marks slot 3 with an asterisk; the ring for the start
        // shows the plain time.
        EXPECT_EQ("08:30*", slot3To);
        EXPECT_EQ("08:30", slot3From);
        EXPECT_TRUE(sundaysDimmed);
        EXPECT_FALSE(sundaysChecked);
        EXPECT_EQ(2, secondaryAfterLater);
        EXPECT_EQ(1, secondaryAfterEarlier);
        // Taken over: both day bits clear, the ranges as shown.
        EXPECT_EQ(0u, settings().settingsFlags & (SHOW_SATURDAYS | SHOW_SUNDAYS));
        EXPECT_EQ(1, settings().primaryFrom);
        // This value was never picked directly: it reaches the settings through the adjustment on
        // the screen.
        EXPECT_EQ(1, settings().secondaryFrom);
        EXPECT_TRUE(IsProjectChanged());
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(MiscScreen, ConfirmRefusesAnEmptyUserAndEqualColoursThenWritesTheFile)
{
    run([&] {
        settings().userName = "Maja";
        const std::string file = vt::sys::dataPath("qmz.settings");
        bool openAfterUser = false, openAfterColours = false;
        shelltest::whenModal("MISC_SCR", [&](int p) {
            const int view = page(p, 0), general = page(p, 3);
            ASSERT_TRUE(driver->chooseTab(p, "SETTINGS", 3));
            ui::setText(general, "USER", "");
            // The answer is queued before the click, since the message opens and must be answered
            // while the click is still being handled.
            driver->answerPopup(1);
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
            openAfterUser = ui::isPanelVisible(p);
            ASSERT_TRUE(driver->typeText(general, "USER", "Bojan"));
            const std::string first = ui::text(view, "COLOR_1");
            // Copying the text of COLOR_1 gives two equal colours whatever the current scheme
            // holds.
            ui::setText(view, "COLOR_6", first);
            driver->answerPopup(1);
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
            openAfterColours = ui::isPanelVisible(p);
            ui::setText(view, "COLOR_6", "123456");
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "MISC"));
        // Three confirms, two messages: the last one goes through silently.
        ASSERT_EQ(2u, driver->popupsShown().size());
        EXPECT_EQ(MAIN_USER_MUST_BE_ENTERED, driver->popupsShown()[0].message);
        EXPECT_EQ(MSC_COLORS_NOT_UNIQUE, driver->popupsShown()[1].message);
        EXPECT_TRUE(openAfterUser);
        EXPECT_TRUE(openAfterColours);
        EXPECT_EQ("Bojan", settings().userName);
        // The text is read as hexadecimal, and the control numbers start at 1 while the array
        // starts at 0, so COLOR_6 lands in element 5.
        EXPECT_EQ(0x123456u, settings().blockColors[5]);
        // The file holds the new user on its line.
        EXPECT_NE(std::string::npos, vt::test::readFile(file).find("\r\nBojan\r\n"));
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(MiscScreen, DefaultsThenCancelChangeNothing)
{
    run([&] {
        // 77 differs from the default of 30, so the two cannot be mistaken for each other below.
        settings().defaultSeats = 77;
        settings().userName = "Maja";
        const Settings before = settings();
        const std::string file = vt::sys::dataPath("qmz.settings");
        // A file that does not exist counts as empty text, here and in the comparison at the end.
        const std::string fileBefore = vt::sys::fileExists(file) ? vt::test::readFile(file) : "";
        int seatsShown = 0;
        std::string userShown;
        shelltest::whenModal("MISC_SCR", [&](int p) {
            ASSERT_TRUE(driver->click(p, "DEFAULTS"));
            seatsShown = ui::intValue(page(p, 3), "DEFAULT_NUM_SEATS");
            // DEFAULTS resets the controls but keeps the user name.
            userShown = ui::text(page(p, 3), "USER");
            ASSERT_TRUE(driver->click(p, "QUIT"));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "MISC"));
        EXPECT_EQ(30, seatsShown);
        EXPECT_EQ("Maja", userShown);
        EXPECT_EQ(77, settings().defaultSeats);
        EXPECT_EQ(before.settingsFlags, settings().settingsFlags);
        EXPECT_EQ(fileBefore, vt::sys::fileExists(file) ? vt::test::readFile(file) : "");
        EXPECT_FALSE(IsProjectChanged());
    });
}

TEST_F(MiscScreen, TemplateEditorChangesTheSetOnlyWithTheSettings)
{
    run([&] {
        // After the leading L come seven rows of a letter and three digits, in tenths:
        // 75+60+75+155+155+40+440 = 1000, which the editor shows as 100.0.
        settings().pdfTemplatesByDOW[0] = "LH075W060d075L155C155t040G440";
        std::vector<bool> checked;
        std::string sum;
        shelltest::whenModal("MISC_SCR", [&](int p) {
            const int report = page(p, 1);
            ASSERT_TRUE(driver->chooseTab(p, "SETTINGS", 1));
            // The editor opens from within the settings screen, so its handler is registered
            // inside the outer one, before the button that starts the second modal loop.
            shelltest::whenModal("EDIT_TMPL", [&](int e) {
                sum = ui::text(e, "SUM");
                ASSERT_TRUE(driver->click(e, "CHECKBOX_3"));  // clears rows 3 and below
                for (int k = 1; k <= 5; ++k) checked.push_back(ui::intValue(e, "CHECKBOX_" + std::to_string(k)) != 0);
                ASSERT_TRUE(driver->chooseItem(e, "ORIENTATION", 0));
                ASSERT_TRUE(driver->click(e, "CONFIRM"));
            });
            ASSERT_TRUE(driver->click(report, "EDIT_TEMPLATES"));
            EXPECT_EQ("LH075W060d075L155C155t040G440", settings().pdfTemplatesByDOW[0]) << "not yet";
            ASSERT_TRUE(driver->click(p, "CONFIRM"));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "MISC"));
        EXPECT_EQ("100.0", sum);
        EXPECT_EQ((std::vector<bool>{true, true, false, false, false}), checked);
        // Orientation item 0 turns the leading L into P, and only the two rows still ticked, H075
        // and W060, are written out.
        EXPECT_EQ("PH075W060", settings().pdfTemplatesByDOW[0]);
        EXPECT_NE(std::string::npos, vt::test::readFile(vt::sys::dataPath("qmz.templates")).find("PH075W060"));
    });
}

TEST_F(MiscScreen, FileShortcutsAndTranslationButtons)
{
    run([&] {
        std::vector<std::string> opened;
        // Replaces the launch of a text editor: the path is recorded and 0 is returned as the
        // result.
        textEditorHook() = [&](const std::string& path) {
            opened.push_back(path);
            return 0;
        };
        shelltest::whenModal("MISC_SCR", [&](int p) {
            const int general = page(p, 3);
            ASSERT_TRUE(driver->chooseTab(p, "SETTINGS", 3));
            ASSERT_TRUE(driver->click(general, "QMZSCHEME"));
            ASSERT_TRUE(driver->click(general, "GENPRIORITIES"));
            // A term of two characters: nothing, no message.
            ASSERT_TRUE(driver->typeText(general, "TRANSLATE_FROM", "ab"));
            ASSERT_TRUE(driver->typeText(general, "TRANSLATE_TO", "Teacher"));
            ASSERT_TRUE(driver->click(general, "TRANSLATE_SA"));
            // Now the term is long enough, so this attempt ends in a message and needs an answer
            // queued. The single popup counted below shows that the attempt with "ab" was silent.
            ui::setText(general, "TRANSLATE_FROM", "Tutor");
            driver->answerPopup(1);
            ASSERT_TRUE(driver->click(general, "TRANSLATE_SA"));
            ASSERT_TRUE(driver->click(p, "QUIT"));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "MISC"));
        EXPECT_EQ((std::vector<std::string>{vt::sys::dataPath("qmz.scheme"), vt::sys::dataPath("genPriorities.txt")}),
                  opened);
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(OPERATION_SUCCESS, driver->popupsShown()[0].message);
        // The term is replaced inside a longer text: Tutor becomes Teacher and the plural ending
        // stays.
        EXPECT_NE(std::string::npos,
                  vt::test::readFile(vt::sys::dataPath("lng/lng1.ini")).find("MAIN_LECTURERS=Teachers"));
        EXPECT_EQ("Teachers", MAIN_LECTURERS) << "the messages are read again";
        EXPECT_EQ(0, driver->unexpected());
    });
}
