/*
 * Prepares the global settings, calendar, time list, message texts and a small model before each
 * CSV test, and puts the global state back afterwards. The settings are saved first because nearly
 * every later step changes shared data that other tests also read.
 */
#include "csvfixture.h"

#include "model/calendar.h"
#include "model/messages.h"

namespace vt::test {

void CsvModelTest::SetUp()
{
    savedSettings = settings();
    settings().displayFlags |= FIRST_IS_FIRST_NAME;
    settings().settingsFlags &= ~FIRST_IS_SUNDAY;
    settings().csvSeparator = ';';
    settings().longDateFormat = "%dd.%mm.%yyyy";
    ASSERT_EQ(0, setSchoolYearData(1, 9, 2025));

    ClearTimeList(&P().timeList);
    AddToTimeList(&P().timeList, "08:00", "09:00");
    AddToTimeList(&P().timeList, "09:00", "10:00");
    AddToTimeList(&P().timeList, "10:00", "11:00");
    AddToTimeList(&P().timeList, "11:00", "12:00");

    CSV_TO = "to";
    CSV_LECTURER = "Lecturer";
    CSV_CODE = "Code";
    CSV_GROUP = "Group";
    CSV_WEEK = "Week";
    CSV_DAY = "Day";
    CSV_TIME = "Time";
    CSV_ROOM = "Room";
    const char* days[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    std::string* keys[7] = {&CSV_DOW_0, &CSV_DOW_1, &CSV_DOW_2, &CSV_DOW_3, &CSV_DOW_4, &CSV_DOW_5, &CSV_DOW_6};
    for (int i = 0; i < 7; ++i) *keys[i] = days[i];
    // The day names are loaded only after their texts are set, and TearDown loads them again once
    // the texts are discarded.
    LoadDays(false);

    lecture = b.execType("P_Lecture");
    tutorial = b.execType("V_Tutorial");
    other = b.execType("S_Seminar");
    b.program("-", 0);  // slot 0
    prog = b.program("Physics", 2);
    br1 = b.branch(prog, "Physics 1", 1);
    br2 = b.branch(prog, "Physics 2", 2);
    r1 = b.room("R1");
    // The name contains the separator set above, so an export of this room has to cope with a
    // semicolon inside a field.
    r2 = b.room("Hall; north");
    t1 = b.tutor("Ana", "Novak");
    t2 = b.tutor("Bor", "Kos");
    g1 = b.group("G1", br1);
    g2 = b.group("G2", br1);
}

void CsvModelTest::TearDown()
{
    settings() = savedSettings;
    setSchoolYearData(4, 10, 2014);
    DiscardMessages();
    LoadDays(false);
}

}  // namespace vt::test
