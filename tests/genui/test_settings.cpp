// The generation settings screen: programmes, years, the buttons, closing.
#include "genuifixture.h"

#include "model/blocked_years.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/settings.h"
#include "project/configini.h"
#include "project/langpacks.h"
#include "platform/text.h"
#include "workspace/gensettings.h"

namespace ui = vt::ui;
using genuitest::GenUi;

namespace {

std::vector<std::string> labels(int panel, const char* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < ui::itemCount(panel, list); ++i) out.push_back(ui::itemLabel(panel, list, i));
    return out;
}

std::vector<bool> checks(int panel, const char* list)
{
    std::vector<bool> out;
    for (int i = 0; i < ui::itemCount(panel, list); ++i) out.push_back(ui::isItemChecked(panel, list, i));
    return out;
}

class SettingsScreen : public GenUi {
protected:
    // Runs the screen; `inside` acts in its modal loop and must end it.
    int runScreen(std::function<void(int panel)> inside)
    {
        generationScreenHooks().settingsShown = [this, inside](int p) {
            shown = p;
            drive.onLoop(p, [p, inside] {
                ui::processSystemEvents();  // the screen comes up (focus, current items)
                inside(p);
            });
        };
        return generateSchedules();
    }
    int shown = 0;
};

}  // namespace

TEST_F(SettingsScreen, ListsProgrammesSortedAndTheYearsOfTheTickedOnes)
{
    blockedYears() = IntList{2};
    const std::string before = lessonsText();
    ASSERT_EQ(0, runScreen([&](int p) {
        EXPECT_EQ("OPT_STNGS", ui::panelName(p));
        EXPECT_EQ((std::vector<std::string>{"Alpha", "Zeta"}), labels(p, "PROGRAMS"));  // no default programme
        EXPECT_EQ(f.alpha, ui::itemValue(p, "PROGRAMS", 0));
        EXPECT_EQ((std::vector<bool>{true, true}), checks(p, "PROGRAMS"));
        // Zeta has 3 years; the blocked year 2 is grey and not ticked.
        EXPECT_EQ((std::vector<std::string>{"1.", "2.", "3."}), labels(p, "YEARS"));
        EXPECT_EQ((std::vector<bool>{true, false, true}), checks(p, "YEARS"));
        EXPECT_TRUE(ui::isItemGrey(p, "YEARS", 1));
        EXPECT_FALSE(ui::isItemGrey(p, "YEARS", 0));

        // Unticking Zeta leaves Alpha's two years.
        ASSERT_TRUE(drive.toggleItemCheck(p, "PROGRAMS", 1));
        EXPECT_EQ((std::vector<std::string>{"1.", "2."}), labels(p, "YEARS"));
        EXPECT_EQ((std::vector<bool>{true, false}), checks(p, "YEARS"));

        // NONE and ALL tick the programmes without rebuilding the years.
        ASSERT_TRUE(drive.click(p, "NONE"));
        EXPECT_EQ((std::vector<bool>{false, false}), checks(p, "PROGRAMS"));
        EXPECT_EQ(2, ui::itemCount(p, "YEARS"));
        ASSERT_TRUE(drive.click(p, "ALL"));
        EXPECT_EQ((std::vector<bool>{true, true}), checks(p, "PROGRAMS"));
        EXPECT_EQ(2, ui::itemCount(p, "YEARS"));

        // A blocked year cannot be ticked; a free one can be unticked.
        ASSERT_TRUE(drive.toggleItemCheck(p, "YEARS", 1));
        EXPECT_FALSE(ui::isItemChecked(p, "YEARS", 1));
        ASSERT_TRUE(drive.toggleItemCheck(p, "YEARS", 0));
        EXPECT_FALSE(ui::isItemChecked(p, "YEARS", 0));

        // Choosing a programme without changing its tick keeps the year ticks.
        ASSERT_TRUE(drive.chooseItem(p, "PROGRAMS", 1));
        ui::processSystemEvents();
        EXPECT_EQ((std::vector<bool>{false, false}), checks(p, "YEARS"));

        GenerationChoice c = ReadGenerationChoice(p);
        EXPECT_EQ((IntList{f.alpha, f.zeta}), c.programs);
        EXPECT_EQ(IntList{}, c.years);
        ASSERT_TRUE(drive.click(p, "CLOSE"));
    }));
    EXPECT_EQ(0, OptSettingsPanel());
    EXPECT_FALSE(ui::isPanel(shown));
    EXPECT_EQ(before, lessonsText());
    EXPECT_FALSE(IsProjectChanged());
    EXPECT_EQ(0, drive.unexpected());
}

TEST_F(SettingsScreen, ChoiceTakesTheDeviationAndOnlyTickedFreeYears)
{
    blockedYears() = IntList{3};
    ASSERT_EQ(0, runScreen([&](int p) {
        ui::setInt(p, "DEVIATION", 15);
        // A blocked year ticked from code still does not count.
        ui::setItemChecked(p, "YEARS", 2, true);
        ASSERT_TRUE(drive.toggleItemCheck(p, "PROGRAMS", 0));  // Alpha off
        GenerationChoice c = ReadGenerationChoice(p);
        EXPECT_EQ(15, c.deviation);
        EXPECT_EQ(IntList{f.zeta}, c.programs);
        EXPECT_EQ((IntList{1, 2}), c.years);
        ASSERT_TRUE(drive.key(p, 0, ui::KEY_ESC));  // Esc leaves the screen
    }));
    EXPECT_EQ(0, OptSettingsPanel());
}

TEST_F(SettingsScreen, OpensInTheChosenLanguage)
{
    Config().language = 2;
    ASSERT_EQ(0, runScreen([&](int p) {
        EXPECT_EQ("Nastavitve izdelave urnika", ui::panelTitle(p));
        EXPECT_EQ("Začni", vt::text::cp1250ToUtf8(ui::label(p, "START")));
        ASSERT_TRUE(drive.click(p, "CLOSE"));
    }));
}

TEST_F(SettingsScreen, AMissingPanelLanguageFileFailsWithAMessage)
{
    Config().language = 7;  // no such panel language
    drive.answerPopup(1);
    EXPECT_EQ(-1, generateSchedules());
    ASSERT_EQ(1u, drive.popupsShown().size());
    EXPECT_EQ(ERROR_TITLE, drive.popupsShown()[0].title);
    EXPECT_EQ(0, OptSettingsPanel());
    EXPECT_TRUE(log.contains("opt_settings_lng7.lwl", LOG_CRITICAL));
}
