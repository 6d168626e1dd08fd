// The conflicts list as a CSV file.
#include <gtest/gtest.h>

#include "engine/conflicts.h"
#include "engine/modelfixture.h"
#include "exchange/conflictscsv.h"
#include "model/durations.h"
#include "model/reservations.h"
#include "support/testsupport.h"

namespace {

class ConflictsCsv : public enginetest::ModelTest {
protected:
    void plainHours(int turnId)
    {
        // Replaces the turn's durations by a single period, "1" in weeks 1 to 52, so that both
        // lessons of the test have the same simple hours.
        Turn* t = getTurnById(turnId);
        clearDurationList(&t->durations);
        insertDurationForPeriod(&t->durations, 1, 52, "1");
    }
};

// Every field of both kinds of rows, quotes doubled, the weeks of the first
// lesson within the common weeks (its holiday week left out); a failed write
// leaves the earlier file.
TEST_F(ConflictsCsv, ExportQuotesFieldsAndWritesReservationRowsFromTheirReservation)
{
    vt::test::TempDir dir;
    const int r1 = b.room("R1"), r2 = b.room("R2");
    const int t1 = b.tutor("Ana", "Novak"), t2 = b.tutor("Bor", "Kos");
    const int gRoot = b.group("1", br), gA = b.group("1a", br, gRoot, 1), gB = b.group("1b", br, gRoot, 1);
    const int gX = b.group("2", br);
    Unit a = unit("Say \"hi\"; now", {t1}, {gA}), c = unit("C", {t2}, {gB});
    plainHours(a.turn);
    plainHours(c.turn);
    // Both lessons are on Monday in slots 2 and 3 of R1, the first in weeks 3 to 6, the second in
    // weeks 4 to 6. They share weeks 4, 5 and 6; the 'H' on week 5 leaves "4,6" in the row.
    int l1 = lesson(a, r1, 0, 2, 2, 3, 6);
    lesson(c, r1, 0, 2, 2, 4, 6);
    L(l1)->week_flags[5] = 'H';
    // The two reservations have no room, tutor or group in common. What links them is the text in
    // their notes, which differs in letter case and comes out as TALK in the row.
    int w1 = b.reservation({r2}, {t2}, {gX}, 7, 7), w2 = b.reservation({}, {t1}, {}, 7, 7);
    GetReservationById(&P().reservationMap, w1)->note = "(*R 1, Talk)";
    GetReservationById(&P().reservationMap, w2)->note = "(*R 2, talk)";
    ConflictOptions o;
    o.findWebReservations = true;
    ConflictChecker k;
    // One conflict is the pair of lessons in R1, the other the pair of reservations in week 7.
    ASSERT_EQ(k.fill(o), 2);
    std::string path = dir.file("c.csv");
    ASSERT_EQ(ExportConflictsCsv(k.list(), path), 0);
    std::string slots = std::string(GetStartTime(2)) + "-" + GetEndTime(3);
    std::string expected =
        "\"Say \"\"hi\"\"; now\";\"Novak Ana\";\"Lecture\";\"1a\";\"4,6\";\"Mon\";\"" + slots + "\";\"R1\";R\n" +
        "\"TALK\";\"Kos Bor\";\"\";\"2\";\"7\";\"Mon\";\"" + GetStartTime(0) + "-" + GetEndTime(3) + "\";\"R2\";W\n";
    EXPECT_EQ(vt::test::readFile(path), expected);

    vt::test::LogCapture quiet;
    EXPECT_EQ(ExportConflictsCsv(k.list(), dir.file("missing/c.csv")), -1);
    EXPECT_EQ(vt::test::readFile(path), expected);
}

}  // namespace
