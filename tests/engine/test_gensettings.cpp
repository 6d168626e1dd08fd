// The generation settings record.
#include <gtest/gtest.h>

#include "engine/gensettings.h"
#include "model/blocked_years.h"
#include "model/model.h"
#include "model/services.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

using vt::test::ModelBuilder;

// Checks how the generation settings record is filled, refreshed and read back, and when a run
// refuses to start. Programmes come sorted by label, and the years run up to the longest ticked
// programme: 4 with Alpha, 2 with Zeta alone, none with neither. Ticking programmes leaves the
// year list stale until refreshOptYears runs.
TEST(GenerationSettingsTest, ProgrammesSortedYearsFromTheCheckedOnes)
{
    vt::test::ScopedDataFolder data;
    ModelBuilder m;
    blockedYears().data = {2};
    int zeta = m.program("Zeta", 2);
    int alpha = m.program("Alpha", 4);
    GenerationSettings s;
    fillOptPrograms(s);
    ASSERT_EQ(s.programs.size(), 2u);
    EXPECT_EQ(s.programs[0].label, "Alpha");
    EXPECT_EQ(s.programs[0].value, alpha);
    EXPECT_EQ(s.programs[1].value, zeta);
    ASSERT_EQ(s.years.size(), 4u);
    EXPECT_EQ(s.years[0].label, "1.");
    EXPECT_TRUE(s.years[0].checked);
    EXPECT_FALSE(s.years[1].checked);  // blocked
    EXPECT_TRUE(s.years[1].greyed);
    s.programs[0].checked = false;
    refreshOptYears(s);
    EXPECT_EQ(s.years.size(), 2u);
    PrgChooseAllNone(s, false);
    EXPECT_EQ(s.years.size(), 2u);  // not rebuilt
    refreshOptYears(s);
    EXPECT_TRUE(s.years.empty());
    PrgChooseAllNone(s, true);
    refreshOptYears(s);
    s.years[1].checked = true;  // a greyed year is never collected
    IntList programs, years;
    collectOptChoice(s, &programs, &years);
    EXPECT_EQ(programs, (IntList{alpha, zeta}));
    EXPECT_EQ(years, (IntList{1, 3, 4}));
    // The blocked years are global state, so they are emptied here to keep year 2 from being
    // greyed in later tests.
    blockedYears().data.clear();
}

TEST(GenerationSettingsTest, NoYearTickedRefuses)
{
    vt::test::ScopedDataFolder data;
    ModelBuilder m;
    m.program("P", 1);
    GenerationSettings s;
    fillOptPrograms(s);
    s.years[0].checked = false;
    // Clears the changed flag first, so the last check shows that the refused run itself did not
    // mark the project.
    NeedToBeSaved(0);
    GenRunOptions opt;
    opt.showMessage = false;
    GenRunResult r = StartGeneratingFrom(s, opt);
    EXPECT_EQ(r.status, -1);
    EXPECT_FALSE(IsProjectChanged());
}
