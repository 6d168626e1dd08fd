// The conflicts screen's switches kept in config.ini and the export's last path.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/conflicts.h"
#include "engine/modelfixture.h"
#include "model/durations.h"
#include "support/testsupport.h"
#include "workspace/conflictsscreen.h"

namespace {

using ConflictsSwitches = enginetest::ModelTest;

// Takes the conflicts screen's switches from Config() and settings() together with a merge id,
// turns them back into options, and checks that this step also stores them in Config(), where the
// options for a later opening are read from. The export test fills the shared conflicts checker
// before writing, then shows that the remembered path follows a successful write and not an
// attempted one.
TEST_F(ConflictsSwitches, SwitchesAtOpeningAndBackIntoTheConfig)
{
    const int root = b.group("1", br);
    b.group("1a", br, root, 1);
    Config().sel_ols_as_cnflts = 1;
    Config().find_stud_ols = 1;
    Config().find_web_reservations = 1;
    // Merge id 0 leaves the selected switch off although sel_ols_as_cnflts is stored as 1; with
    // merge id 4 below the same stored value turns it on.
    ConflictSwitches w = ConflictSwitchesAtOpening(0);
    EXPECT_TRUE(w.selectedVisible);
    EXPECT_FALSE(w.selected) << "only a merge screen starts with it";
    EXPECT_FALSE(w.studentsVisible);
    EXPECT_FALSE(w.students);
    EXPECT_TRUE(w.webVisible);
    EXPECT_TRUE(w.web);
    settings().advancedFlags |= ADV_FIND_STUDENT_CONFLICTS;
    // With both web settings at 0 the web switch is hidden and off, although find_web_reservations
    // is still 1 in Config().
    settings().advanced.FindConflictsReservationReservation = 0;
    settings().advanced.FindConflictsScheduleReservation = 0;
    w = ConflictSwitchesAtOpening(4);
    EXPECT_FALSE(w.selectedVisible);
    EXPECT_TRUE(w.selected);
    EXPECT_TRUE(w.studentsVisible);
    EXPECT_TRUE(w.students);
    EXPECT_FALSE(w.webVisible);
    EXPECT_FALSE(w.web);
    ConflictOptions o = ConflictOptionsFromSwitches(false, true, false, 4, true);
    EXPECT_EQ(Config().sel_ols_as_cnflts, 0);
    EXPECT_EQ(Config().find_stud_ols, 1);
    EXPECT_EQ(Config().find_web_reservations, 0);
    EXPECT_TRUE(o.findStudents);
    EXPECT_EQ(o.mergeId, 4);
    EXPECT_TRUE(o.groupTree);
    EXPECT_TRUE(ProjectHasGroupTree()) << "the group 1 has children";
    const ConflictOptions first = ConflictOptionsFromConfig(4);
    EXPECT_FALSE(first.selectedAsConflicts);
    EXPECT_TRUE(first.findStudents);
    EXPECT_TRUE(first.groupTree);
}

TEST_F(ConflictsSwitches, ExportRemembersThePathOnlyWhenWritten)
{
    vt::test::TempDir dir;
    vt::test::LogCapture quiet;
    const int r1 = b.room("R1"), t1 = b.tutor("Ana", "Novak"), gA = b.group("1a", br);
    Unit a = unit("A", {t1}, {gA});
    insertDurationForPeriod(&getTurnById(a.turn)->durations, 1, 52, "1");
    lesson(a, r1, 0, 0);
    // Repeats the lesson in the same room and slot, so the checker has a clash to export.
    lesson(a, r1, 0, 0);
    conflictsChecker().fill(ConflictOptions{});
    EXPECT_EQ(ConflictsExportDefault(), "");
    // The folder "none" does not exist, so the file cannot be created and the default path must
    // stay as it was.
    EXPECT_EQ(ExportConflicts(dir.file("none/x.csv")), -1);
    EXPECT_EQ(ConflictsExportDefault(), "");
    ASSERT_EQ(ExportConflicts(dir.file("x.csv")), 0);
    EXPECT_EQ(ConflictsExportDefault(), dir.file("x.csv"));
    std::string text = vt::test::readFile(dir.file("x.csv"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

}  // namespace
