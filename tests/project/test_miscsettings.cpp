/*
 * Checks the logic behind the settings window: the rules between fields, the check of the edited
 * values, the return to defaults, and the takeover with its files. The values are edited in a copy
 * made by OpenMiscSettings, and the global settings stay as they are until ConfirmMiscSettings is
 * called with that copy. The tests change those global settings, so a guard object resets them
 * around a test. Tests that write files also need a data folder of their own.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "model/messages.h"
#include "project/miscsettings.h"
#include "project/settingsfiles.h"
#include "support/testsupport.h"

using vt::test::readFile;
using vt::test::ScopedDataFolder;

namespace {

// The settings are global to the test program. Resetting in the constructor protects this test
// from earlier ones, and the destructor does the same for later ones, even when an ASSERT leaves
// the test early.
struct FreshSettings {
    FreshSettings()
    {
        SetMiscDefaults();
        SetDayOrder();
    }
    ~FreshSettings()
    {
        SetMiscDefaults();
        SetDayOrder();
    }
};

}  // namespace

TEST(MiscSettingsTest, RangeRulesKeepTheSecondaryRangeAroundThePrimary)
{
    struct Case {
        // Tells which range was edited. That range wins and the other one gives way: with primary
        // 1-9 and secondary 2-13, editing the primary moves the secondary start to 1, while
        // editing a secondary of 3-13 next to a primary of 2-9 moves the primary start to 3. In
        // the last row the secondary 5-4 first becomes 5-5, and the primary is then squeezed to
        // 5-5 as well.
        bool primary;
        int pf, pt, sf, st;
        int epf, ept, esf, est;
    } cases[] = {
        {true, 4, 9, 2, 13, 4, 9, 2, 13},   // primary starts later: secondary stays
        {true, 1, 9, 2, 13, 1, 9, 1, 13},   // earlier: secondary start follows
        {true, 6, 5, 2, 13, 6, 6, 2, 13},   // end before start
        {true, 2, 15, 0, 13, 2, 15, 0, 15}, // primary end past the secondary end
        {false, 2, 9, 3, 13, 3, 9, 3, 13},  // secondary starts after the primary
        {false, 2, 9, 0, 8, 2, 8, 0, 8},    // secondary ends before the primary
        {false, 2, 9, 5, 4, 5, 5, 5, 5},
    };
    for (const Case& c : cases) {
        Settings v;
        v.primaryFrom = c.pf, v.primaryTo = c.pt, v.secondaryFrom = c.sf, v.secondaryTo = c.st;
        // Only the rule of the edited range runs, as running both would let the second one undo
        // what the first gave way to.
        c.primary ? PrimaryRangeChanged(v) : SecondaryRangeChanged(v);
        EXPECT_EQ(c.epf, v.primaryFrom) << c.pf << "-" << c.pt << " " << c.sf << "-" << c.st;
        EXPECT_EQ(c.ept, v.primaryTo) << c.pf << "-" << c.pt << " " << c.sf << "-" << c.st;
        EXPECT_EQ(c.esf, v.secondaryFrom) << c.pf << "-" << c.pt << " " << c.sf << "-" << c.st;
        EXPECT_EQ(c.est, v.secondaryTo) << c.pf << "-" << c.pt << " " << c.sf << "-" << c.st;
    }
    Settings v;
    // Saturdays are off here, and Sundays may not be shown without them, so the Sunday flag has to
    // go.
    v.settingsFlags = SHOW_SUNDAYS;
    ShowSaturdaysChanged(v);
    EXPECT_EQ(0u, v.settingsFlags & SHOW_SUNDAYS);
}

TEST(MiscSettingsTest, ConfirmChecksTheEditedValues)
{
    FreshSettings fresh;
    settings().userName = "Held before";
    struct Case {
        const char* label;
        void (*change)(Settings&);
        // Message and title are compared by address, so the check must point at the global text
        // itself and not at an equal copy. Null means that the values pass.
        const std::string* message;
        const std::string* title;
    } cases[] = {
        {"valid", [](Settings&) {}, nullptr, nullptr},
        {"primary range", [](Settings& v) { v.primaryTo = v.primaryFrom - 1; }, &MSC_DATA_VALIDATION_FAILED,
         &WARNING_TITLE},
        {"secondary range", [](Settings& v) { v.secondaryFrom = v.secondaryTo + 1; }, &MSC_DATA_VALIDATION_FAILED,
         &WARNING_TITLE},
        {"colours",
         [](Settings& v) {
             // Two equal block colours are enough to fail, wherever they stand in the array.
             v.blockColors[5] = v.blockColors[0];
             v.defaultSeats = 99;
         },
         &MSC_COLORS_NOT_UNIQUE, &ERROR_TITLE},
        {"empty user", [](Settings& v) { v.userName.clear(); }, &MAIN_USER_MUST_BE_ENTERED, &ERROR_TITLE},
        {"blank user", [](Settings& v) { v.userName = "   "; }, &MAIN_USER_MUST_BE_ENTERED, &ERROR_TITLE},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's bad value out of the next.
        MiscSettingsEdit edit = OpenMiscSettings();
        c.change(edit.values);
        MiscCheck check = ValidateMiscSettings(edit.values);
        EXPECT_EQ(c.message, check.message) << c.label;
        EXPECT_EQ(c.title, check.title) << c.label;
        // The result converts to true when there is something to report, so true means that the
        // values were refused.
        EXPECT_EQ(c.message != nullptr, static_cast<bool>(check)) << c.label;
    }
    // The user held before does not make an emptied field pass.
    MiscSettingsEdit edit = OpenMiscSettings();
    EXPECT_EQ("Held before", edit.values.userName);
    // The opposite case: the stored name is empty and the edited one is filled. The check passes,
    // so it looks at the edited copy alone.
    settings().userName.clear();
    edit.values.userName = "New";
    EXPECT_FALSE(ValidateMiscSettings(edit.values));
}

TEST(MiscSettingsTest, DefaultsKeepTheUserAndTheTemplatesAndChangeNothingUntilConfirmed)
{
    FreshSettings fresh;
    Settings& s = settings();
    s.userName = "Maja";
    // 44 differs from the default of 30, so the copy shows whether the default came back and the
    // global value shows whether it was left alone.
    s.defaultSeats = 44;
    s.settingsFlags |= MUST_FIRSTH;
    s.colors.BkGrColor = 0x123456;
    s.pdfTemplatesByDOW[0] = "PH500G500";
    MiscSettingsEdit edit = OpenMiscSettings();
    // Changed in the copy only, after opening. It must survive the return to defaults just as the
    // template taken from the settings does.
    edit.templates[1] = "LC999";
    RestoreMiscDefaults(edit);
    EXPECT_EQ(30, edit.values.defaultSeats);
    EXPECT_EQ("Maja", edit.values.userName);
    EXPECT_EQ("LC999", edit.templates[1]);
    EXPECT_EQ("PH500G500", edit.templates[0]);
    EXPECT_EQ(0x123456u, edit.values.colors.BkGrColor);
    EXPECT_TRUE(edit.values.settingsFlags & MUST_FIRSTH);  // no control shows it
    EXPECT_EQ(DEFAULT_DISPLAY_FLAGS, edit.values.displayFlags);
    // Nothing was taken over.
    EXPECT_EQ(44, s.defaultSeats);
    EXPECT_EQ("PH500G500", s.pdfTemplatesByDOW[0]);
}

TEST(MiscSettingsTest, ConfirmTakesOverAndWritesTheFiles)
{
    ScopedDataFolder data;
    FreshSettings fresh;
    // Set before the copy is opened. The copy's 9 further down must be dropped on confirming, and
    // the 4 kept.
    settings().mandatoryBreakProf = 4;
    MiscSettingsEdit edit = OpenMiscSettings();
    edit.values.userName = "Maja";
    edit.values.defaultSeats = 55;
    edit.values.mandatoryBreakProf = 9;  // shown only
    // Sundays are on with Saturdays off, which the rule above forbids. Confirming applies that
    // rule, so the Sunday flag is gone afterwards, while Sunday still comes first in the day
    // order.
    edit.values.settingsFlags = (edit.values.settingsFlags & ~SHOW_SATURDAYS) | SHOW_SUNDAYS | FIRST_IS_SUNDAY;
    edit.templates[4] = "LN500d500";
    ASSERT_EQ(0, ConfirmMiscSettings(edit));
    EXPECT_EQ("Maja", settings().userName);
    EXPECT_EQ(4, settings().mandatoryBreakProf);
    EXPECT_EQ(0u, settings().settingsFlags & SHOW_SUNDAYS);
    EXPECT_EQ(0, settings().dayOrder[6]);  // Sunday in the first column
    // The copy holds the templates in one list: entry 0 belongs to the weekday templates, and
    // entry 4 is the first of those by date.
    EXPECT_EQ("LN500d500", settings().pdfTemplatesByDate[0]);
    EXPECT_NE(std::string::npos, readFile(data.file("qmz.templates")).find("LN500d500"));

    // The written file gives the values back.
    SetMiscDefaults();
    ASSERT_EQ(0, LoadMiscSettings());
    EXPECT_EQ("Maja", settings().userName);
    EXPECT_EQ(55, settings().defaultSeats);

    // A file that cannot be written: -1, the values are in force all the same.
    std::filesystem::remove(data.file("qmz.settings"));
    // A folder with the file's name makes the write fail whatever rights the test runs with. The
    // file has to be removed first, as a folder cannot be made over it.
    std::filesystem::create_directory(data.file("qmz.settings"));
    edit.values.userName = "Ana";
    EXPECT_EQ(-1, ConfirmMiscSettings(edit));
    EXPECT_EQ("Ana", settings().userName);
}
