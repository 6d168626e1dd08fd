/*
 * Pins down the default settings, the flag words and their helpers, the PDF templates and the day
 * order. Settings live in one global object that tests change through settings(), so the fixture
 * restores defaults before and after each of its tests. SetMiscDefaults resets values,
 * SetDefaultColorScheme resets colours, and SetDayOrder derives the day table from the flag word,
 * so it has to run after the flags are set. The last two tests use no fixture: one works on a
 * local word, the other checks that INI parse errors reach the event log.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/settings.h"
#include "platform/ini.h"
#include "support/testsupport.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMiscDefaults();
        SetDefaultColorScheme();
    }
    void TearDown() override
    {
        SetMiscDefaults();
        SetDefaultColorScheme();
        // Reads the flag word, so it must follow SetMiscDefaults, which takes FIRST_IS_SUNDAY out
        // again.
        SetDayOrder();
    }
};

}  // namespace

TEST_F(SettingsTest, DefaultsMatchTheTableFieldByField)
{
    const Settings& s = settings();
    EXPECT_EQ(0x8DF2u, s.settingsFlags);
    EXPECT_EQ(0x18003u, s.displayFlags);
    EXPECT_EQ(0u, s.moreFlags);
    EXPECT_EQ(140u, s.advancedFlags);
    // Carrying the name lets a failure say which field differs, and EXPECT lets the loop go on to
    // report the others too.
    struct IntField {
        const char* name;
        int actual;
        int expected;
    } ints[] = {
        {"viewMode", s.viewMode, 1},
        {"defaultSeats", s.defaultSeats, 30},
        {"primaryFrom", s.primaryFrom, 2},
        {"primaryTo", s.primaryTo, 9},
        {"secondaryFrom", s.secondaryFrom, 0},
        {"secondaryTo", s.secondaryTo, 13},
        {"secondShiftFrom", s.secondShiftFrom, 14},
        {"secondShiftTo", s.secondShiftTo, 21},
        {"generatorIterations", s.generatorIterations, 2},
        {"iterationsProf", s.iterationsProf, 64},
        {"iterationsGrp", s.iterationsGrp, 64},
        {"maxGrpHrs", s.maxGrpHrs, 10},
        {"maxTutHrs", s.maxTutHrs, 10},
        {"maxGrpHrsWeek", s.maxGrpHrsWeek, 70},
        {"maxTutHrsWeek", s.maxTutHrsWeek, 70},
        {"maxGrpTrvls", s.maxGrpTrvls, 1},
        {"maxTutTrvls", s.maxTutTrvls, 1},
        {"locSelMode", s.locSelMode, 2},
        {"mandatoryBreak", s.mandatoryBreak, 4},
        {"mandatoryBreakProf", s.mandatoryBreakProf, 4},
        {"warnProfHrs", s.warnProfHrs, 40},
        {"warnGrps1", s.warnGrps1, 15},
        {"warnGrps2", s.warnGrps2, 30},
        {"firstHour", s.firstHour, 2},
        {"lastHour", s.lastHour, 18},
        {"sendFormat", s.sendFormat, 0},
        {"sendIcs", s.sendIcs, 1},
        {"nextPage", s.nextPage, 0},
        {"grGridTimeLim", s.grGridTimeLim, 96},
        {"doubleDuration", s.doubleDuration, 60},
        {"roomPriority", s.roomPriority, 0},
    };
    for (const auto& f : ints)
        EXPECT_EQ(f.expected, f.actual) << f.name;
    const uint32_t colors[6] = {0xC30012, 0xCC6600, 0xFF9900, 0xFFFF66, 0x60E03D, 0x0099FF};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(colors[i], s.blockColors[size_t(i)]) << i;
    EXPECT_EQ("%dd.%mm.%yyyy", s.longDateFormat);
    EXPECT_EQ("%d.%m", s.shortDateFormat);
    EXPECT_EQ(';', s.csvSeparator);
    EXPECT_EQ("", s.printHeader);
    for (const auto& l : s.printLegend)
        EXPECT_EQ("", l);
    EXPECT_EQ("User", s.userName);
}

TEST_F(SettingsTest, DefaultFlagWordsAreTheNamedBits)
{
    EXPECT_EQ(DEFAULT_SETTINGS_FLAGS,
              USE_TIMELINE | USE_QUICK_INSERT | CSV_PROFS_SHOW_ROOM | CSV_GROUPS_SHOW_ROOM | CSV_ROOMS_SHOW_COURSE |
                  ALLOW_MOBILE_EXPORT | GENERATE_ALLOW_EMPTY | GENERATE_PAUSE_ONE | SORT_GROUPS);
    EXPECT_EQ(DEFAULT_DISPLAY_FLAGS, LOAD_LAST | PRINT_DATES | HIDE_DISABLED | SHOW_REPLACED);
    EXPECT_EQ(DEFAULT_ADVANCED_FLAGS, ADV_SHOW_OTHER_SUBGROUPS | ADV_UNIQUE_COURSE_NAMES | ADV_SHOW_CONFLICT_GROUPS);

    // The [Advanced] key table: one distinct single bit per key, 0x4000 unused.
    std::set<std::string> names;
    uint32_t all = 0;
    for (const auto& k : advancedFlagKeys) {
        // A single bit minus one shares no bit with it: 0x8 & 0x7 is 0, but 0xC & 0xB is 0x8.
        EXPECT_EQ(0u, k.bit & (k.bit - 1)) << k.key;
        EXPECT_EQ(0u, all & k.bit) << k.key;
        all |= k.bit;
        names.insert(k.key);
    }
    EXPECT_EQ(23u, names.size());
    // The 24 low bits without 0x4000 leave 23, one for each of the 23 names.
    EXPECT_EQ(0xFFFFFFu & ~0x4000u, all);
    EXPECT_EQ(ADV_GENERATE_BY_TUTOR, advancedFlagKeys[13].bit);
    EXPECT_STREQ("GenerateByTutor", advancedFlagKeys[13].key);
}

TEST_F(SettingsTest, SetMiscDefaultsRestoresValuesButNotTheColourScheme)
{
    // A reference to the global object, so the checks below see what SetMiscDefaults writes.
    Settings& s = settings();
    s.settingsFlags = 0;
    s.moreFlags = CHECK_S_TURNS;
    s.userName = "Mojca";
    s.advanced.OblRowHeight = 99;
    s.advanced.LDAPHost = "host";
    s.advancedFlags = 0;
    s.pdfTemplatesByDOW[TemplateRoom] = "P";
    s.colors.BkGrColor = 0x123456;
    SetMiscDefaults();
    EXPECT_EQ(DEFAULT_SETTINGS_FLAGS, s.settingsFlags);
    EXPECT_EQ(0u, s.moreFlags);
    EXPECT_EQ("User", s.userName);
    EXPECT_EQ(27, s.advanced.OblRowHeight);
    EXPECT_EQ("", s.advanced.LDAPHost);
    EXPECT_EQ("UserAccountControl", s.advanced.LDAPAttributeActivePerson);
    EXPECT_EQ(1, s.advanced.PdfExportPeriodFrom);
    EXPECT_EQ(52, s.advanced.PdfExportPeriodTo);
    EXPECT_EQ(DEFAULT_ADVANCED_FLAGS, s.advancedFlags);
    EXPECT_EQ("LH075W060d075L155C155t040G440", s.pdfTemplatesByDOW[TemplateRoom]);
    EXPECT_EQ("LH075W060d075R155L155t040G440", s.pdfTemplatesByDOW[TemplateCourse]);
    EXPECT_EQ("LN070d070H075R140L140C140t040G325", s.pdfTemplatesByDate[TemplateGroup]);
    // The colour set above survives SetMiscDefaults; SetDefaultColorScheme is what puts it back.
    EXPECT_EQ(0x123456u, s.colors.BkGrColor);
    SetDefaultColorScheme();
    EXPECT_EQ(0x798DA1u, s.colors.BkGrColor);
    EXPECT_EQ(COLOR_TRANSPARENT, s.colors.FrameColor);
    EXPECT_EQ(0x0000FFu, s.colors.SwapSourceColor);
}

TEST_F(SettingsTest, DefaultTemplatesAreWellFormedAndSumToOneThousand)
{
    for (const PdfTemplateSet* set : {&settings().pdfTemplatesByDOW, &settings().pdfTemplatesByDate}) {
        for (const std::string& t : *set) {
            // One leading character is followed by groups of four, so the length leaves remainder
            // 1. An empty template fails here, before any group is read.
            ASSERT_EQ(1u, t.size() % 4) << t;
            int sum = 0;
            // Each group is one character and three digits, read as decimal despite leading zeros.
            // LH075W060d075L155C155t040G440 gives 75 + 60 + 75 + 155 + 155 + 40 + 440 = 1000.
            for (size_t i = 1; i < t.size(); i += 4)
                sum += std::stoi(t.substr(i + 1, 3));
            EXPECT_EQ(1000, sum) << t;
        }
    }
}

TEST_F(SettingsTest, DayOrderFollowsFirstIsSunday)
{
    Settings& s = settings();
    SetDayOrder();
    EXPECT_EQ((std::array<int, 8>{0, 1, 2, 3, 4, 5, 6, 1}), s.dayOrder);
    FlagOn(&s.settingsFlags, FIRST_IS_SUNDAY);
    SetDayOrder();
    // The flag moves each entry up by one, with 6 wrapping to 0; the extra eighth entry goes from
    // 1 to 2 the same way.
    EXPECT_EQ((std::array<int, 8>{1, 2, 3, 4, 5, 6, 0, 2}), s.dayOrder);
}

TEST(FlagWordTest, SetClearFlipAndSet)
{
    uint32_t w = 0x5;
    FlipFlag(&w, 0x4);
    EXPECT_EQ(0x1u, w);
    w = 0x5;
    FlipFlag(&w, 0x2);
    EXPECT_EQ(0x7u, w);
    w = 0x5;
    // A plain XOR would give 0x3 here.
    FlipFlag(&w, 0x6);  // one of the bits is set: both cleared
    EXPECT_EQ(0x1u, w);
    // The last argument counts as true when it isn't zero: 2 sets 0x30, and 0 below clears 0x11,
    // taking 0x31 to 0x20.
    SetFlag(&w, 0x30, 2);
    EXPECT_EQ(0x31u, w);
    SetFlag(&w, 0x11, 0);
    EXPECT_EQ(0x20u, w);
    FlagOn(&w, 0x1);
    FlagOff(&w, 0x20);
    EXPECT_EQ(0x1u, w);
}

TEST(SettingsIniLogTest, IniDiagnosticsReachTheEventLog)
{
    vt::test::ScopedDataFolder folder;
    InstallIniLog();
    vt::test::LogCapture log;
    vt::ini::IniFile ini;
    // The second line has no equals sign, and the warning names the source passed to parse and a
    // line number counted from 1.
    ini.parse("[a]\nbroken\n", "qmz.scheme");
    EXPECT_TRUE(log.contains("qmz.scheme: line 2", LOG_WARNING));
}
