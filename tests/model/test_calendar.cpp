/*
 * Checks the school-year calendar against hand-made tables, the C++ chrono calendar and edge
 * cases. Most functions take a day and a month without a year and find the year from the global
 * school-year setting, so a test sets the school year first and the fixture puts the default back.
 * Weeks start on Monday, weekday 0, and week 1 is the one holding the start date. Further tests
 * cover date texts, comparisons and Unix times, including failing input whose outputs must stay
 * untouched.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "model/calendar.h"
#include "model/messages.h"
#include "model/services.h"
#include "platform/sys.h"
#include "support/testsupport.h"

namespace {

// Restores the default school year after each test.
class CalendarTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Both settings are global, and the test of the default year relies on finding these
        // values whatever ran before it.
        setWeekdayOf1Jan1980(1);
        setSchoolYearData(4, 10, 2014);
    }
};

// `days` counts from the Monday of week 1. `week` starts again at 1 after week 52 while `week2`
// goes on: day 364 is 364 / 7 + 1 = 53, so `week` is 1 and `week2` is 53.
struct DateRow {
    int day, month;
    int days, week, week2, weekday;
};

struct SchoolYearTable {
    const char* name;
    int startDay, startMonth, startYear;
    // The Monday of week 1 may lie before the start date, even in the month before: 1.10.2015 is a
    // Thursday (3), so the week begins three days earlier, on 28.9.
    int startDayOfWeek, mondayDay, mondayMonth;
    // Tells about the February inside the school year, which for these autumn starts is that of
    // startYear + 1.
    bool leapFebruary;
    std::vector<DateRow> rows;
};

// Worked out by hand from a wall calendar.
const SchoolYearTable kYears[] = {
    {"2015/16 leap February", 1, 10, 2015, 3, 28, 9, true,
     {
         {28, 9, 0, 1, 1, 0},
         {1, 10, 3, 1, 1, 3},
         {4, 10, 6, 1, 1, 6},
         {5, 10, 7, 2, 2, 0},
         {31, 12, 94, 14, 14, 3},
         {1, 1, 95, 14, 14, 4},
         {29, 2, 154, 23, 23, 0},
         {1, 3, 155, 23, 23, 1},
         {26, 9, 364, 1, 53, 0},
         {27, 9, 365, 1, 53, 1},
     }},
    {"2016/17 common February", 3, 10, 2016, 0, 3, 10, false,
     {
         {3, 10, 0, 1, 1, 0},
         {1, 1, 90, 13, 13, 6},
         {28, 2, 148, 22, 22, 1},
         {1, 3, 149, 22, 22, 2},
         {1, 10, 363, 52, 52, 6},
         {2, 10, 364, 1, 53, 0},
     }},
    {"2019/20 September start", 1, 9, 2019, 6, 26, 8, true,
     {
         {26, 8, 0, 1, 1, 0},
         {1, 9, 6, 1, 1, 6},
         {2, 9, 7, 2, 2, 0},
         {1, 1, 128, 19, 19, 2},
         {29, 2, 187, 27, 27, 5},
         {1, 3, 188, 27, 27, 6},
         {24, 8, 364, 1, 53, 0},
         {25, 8, 365, 1, 53, 1},
     }},
};

}  // namespace

TEST_F(CalendarTest, DefaultSchoolYearIsConsistent)
{
    const SchoolYearData& s = schoolYearData();
    EXPECT_EQ(4, s.startDay);
    EXPECT_EQ(10, s.startMonth);
    EXPECT_EQ(2014, s.startYear);
    EXPECT_EQ(5, s.startDayOfWeek);  // a Saturday
    int md = 0, mm = 0;
    // The start date is a Saturday, five days after its Monday, so week 1 begins on 29.9.
    findWeek(1, &md, &mm, nullptr, nullptr);
    EXPECT_EQ(29, md);
    EXPECT_EQ(9, mm);
}

TEST_F(CalendarTest, SchoolYearDateTables)
{
    for (const auto& y : kYears) {
        SCOPED_TRACE(y.name);
        // An ASSERT, because a refused school year would leave the old one set and make the rows
        // below meaningless.
        ASSERT_EQ(0, setSchoolYearData(y.startDay, y.startMonth, y.startYear));
        EXPECT_EQ(y.startDayOfWeek, schoolYearData().startDayOfWeek);
        EXPECT_EQ(y.leapFebruary ? 29 : 28, monthDays(2));
        // Without a year argument, 29.2. is a date only when the February of the set school year
        // has 29 days.
        EXPECT_EQ(y.leapFebruary ? 0 : -2, checkDate(29, 2));
        EXPECT_EQ(-2, checkDate(30, 2));
        int md = 0, mm = 0;
        findWeek(1, &md, &mm, nullptr, nullptr);
        EXPECT_EQ(y.mondayDay, md);
        EXPECT_EQ(y.mondayMonth, mm);
        for (const auto& r : y.rows) {
            SCOPED_TRACE(std::to_string(r.day) + "." + std::to_string(r.month) + ".");
            EXPECT_EQ(r.days, daysSinceSchoolYearStartWeek(r.day, r.month));
            EXPECT_EQ(r.week, weekOfSchoolYear(r.day, r.month));
            EXPECT_EQ(r.week2, weekOfSchoolYear2(r.day, r.month));
            EXPECT_EQ(r.weekday, dayOfWeek(r.day, r.month));
        }
    }
}

TEST_F(CalendarTest, EveryDayAgreesWithTheGregorianCalendar)
{
    using namespace std::chrono;
    for (const auto& y : kYears) {
        SCOPED_TRACE(y.name);
        setSchoolYearData(y.startDay, y.startMonth, y.startYear);
        sys_days start = year_month_day{year{y.startYear}, month{unsigned(y.startMonth)}, day{unsigned(y.startDay)}};
        // ISO numbers Monday as 1, so taking one away gives the days to step back: 4 - 1 = 3 for a
        // Thursday.
        sys_days monday = start - days{(weekday{start}.iso_encoding() - 1)};
        // 364 days are 52 full weeks. This stays below the point where week numbers start again,
        // and no pair of day and month comes twice, so each date has one answer.
        for (int k = 0; k < 364; ++k) {
            year_month_day ymd{monday + days{k}};
            int d = int(unsigned(ymd.day())), m = int(unsigned(ymd.month())), yr = int(ymd.year());
            int realWeekday = int(weekday{sys_days(ymd)}.iso_encoding()) - 1;
            ASSERT_EQ(k, daysSinceSchoolYearStartWeek(d, m)) << d << "." << m;
            ASSERT_EQ(k / 7 + 1, weekOfSchoolYear(d, m));
            ASSERT_EQ(realWeekday, dayOfWeek(d, m));
            ASSERT_EQ(realWeekday, getDayOfWeek(d, m, yr));
            int od = 0, om = 0, oy = 0;
            // The way back from week and weekday to the date. Weeks count from 1 and weekdays from
            // 0, so k = 10 is week 2, day 3.
            getDMFromWDOW(k / 7 + 1, k % 7, &od, &om, &oy);
            ASSERT_EQ(d, od);
            ASSERT_EQ(m, om);
            ASSERT_EQ(yr, oy);
        }
    }
}

TEST_F(CalendarTest, WeeksToDatesAndIsoTexts)
{
    setSchoolYearData(1, 10, 2015);
    int md = 0, mm = 0, sd = 0, sm = 0;
    // Week 23 begins 22 * 7 = 154 days after 28.9.2015, which is 29.2.2016, so the week runs
    // across the end of a leap February.
    findWeek(23, &md, &mm, &sd, &sm);
    EXPECT_EQ(29, md);
    EXPECT_EQ(2, mm);
    EXPECT_EQ(6, sd);
    EXPECT_EQ(3, sm);
    findWeek(14, nullptr, nullptr, &sd, &sm);  // outputs may be omitted
    EXPECT_EQ(3, sd);
    EXPECT_EQ(1, sm);
    EXPECT_EQ("20150928", getFirstDayFullISO(1));
    EXPECT_EQ("20151228", getFirstDayFullISO(14));
    EXPECT_EQ("20160103", getLastDayFullISO(14));
    EXPECT_EQ("20160925", getLastDayFullISO(52));
    int d = 0, m = 0, y = 0;
    getDMFromWDOW(52, 6, &d, &m, &y);
    EXPECT_EQ(25, d);
    EXPECT_EQ(9, m);
    EXPECT_EQ(2016, y);

    // A school year starting on a Thursday in January: week 1 begins in the
    // December of the year before.
    setSchoolYearData(2, 1, 2020);
    // The year has to come from the Monday itself, 30.12.2019, and not from the start year.
    EXPECT_EQ("20191230", getFirstDayFullISO(1));
    EXPECT_EQ("20200105", getLastDayFullISO(1));
    getDMFromWDOW(1, 0, &d, &m, &y);
    EXPECT_EQ(30, d);
    EXPECT_EQ(12, m);
    EXPECT_EQ(2019, y);
}

TEST_F(CalendarTest, NonDatesFailInsteadOfHanging)
{
    vt::test::LogCapture log;
    setSchoolYearData(1, 10, 2016);
    struct {
        int day, month;
    } bad[] = {{31, 4}, {0, 13}, {0, 5}, {32, 1}, {-1, 3}, {1, 0}, {30, 2}, {1, -7}, {2147483647, 12}};
    // Each function has to return -1 and leave its outputs alone, which the value 7 in them shows.
    for (auto b : bad) {
        SCOPED_TRACE(std::to_string(b.day) + "." + std::to_string(b.month) + ".");
        EXPECT_EQ(-1, daysSinceSchoolYearStartWeek(b.day, b.month));
        EXPECT_EQ(-1, weekOfSchoolYear(b.day, b.month));
        EXPECT_EQ(-1, weekOfSchoolYear2(b.day, b.month));
        EXPECT_EQ(-1, dayOfWeek(b.day, b.month));
        int od = 7, om = 7;
        EXPECT_EQ(-1, addDays(b.day, b.month, 1, &od, &om));
        EXPECT_EQ(-1, subDays(b.day, b.month, 1, &od, &om));
        EXPECT_EQ(7, od);
        EXPECT_EQ(7, om);
        EXPECT_NE(0, checkDate(b.day, b.month));
    }
    EXPECT_TRUE(log.contains("Invalid date 31.4."));
    // 29.2. is reached from 28.2. in a common year, as the forward walk does.
    EXPECT_EQ(daysSinceSchoolYearStartWeek(1, 3), daysSinceSchoolYearStartWeek(29, 2));
    int od = 0, om = 0;
    // A negative count is refused too; going back is the work of subDays.
    EXPECT_EQ(-1, addDays(1, 1, -1, &od, &om));

    // A copy, because a reference to the global setting would follow a change and be compared with
    // itself.
    SchoolYearData before = schoolYearData();
    EXPECT_EQ(-1, setSchoolYearData(29, 2, 2015));
    EXPECT_EQ(-1, setSchoolYearData(31, 4, 2015));
    EXPECT_EQ(-1, setSchoolYearData(1, 13, 2015));
    // A year past the sane range would overflow the date arithmetic.
    for (int year : {INT_MAX, INT_MIN, MIN_SCHOOL_YEAR - 1, MAX_SCHOOL_YEAR + 1})
        EXPECT_EQ(-1, setSchoolYearData(1, 10, year)) << year;
    EXPECT_EQ(before.startYear, schoolYearData().startYear);
    EXPECT_EQ(before.startDay, schoolYearData().startDay);
    // 2016 is a leap year, so the day refused for 2015 is accepted. The two lines below show that
    // the year limits themselves belong to the range.
    EXPECT_EQ(0, setSchoolYearData(29, 2, 2016));
    EXPECT_EQ(0, setSchoolYearData(1, 10, MAX_SCHOOL_YEAR));
    EXPECT_EQ(0, setSchoolYearData(1, 10, MIN_SCHOOL_YEAR));
}

// The results and the reasons a screen shows; the model itself shows nothing.
TEST_F(CalendarTest, CheckDateResultsAndMessages)
{
    setSchoolYearData(1, 10, 2016);
    std::vector<std::string> shown;
    auto saved = services().messagePopup;
    // Records any popup in place of showing it. The list must stay empty, since results and
    // reasons are only returned.
    services().messagePopup = [&](const std::string& t, const std::string& m) { shown.push_back(t + "|" + m); };
    struct {
        int day, month, result;
    } rows[] = {{1, 1, 0}, {31, 12, 0}, {28, 2, 0}, {29, 2, -2}, {31, 4, -2}, {0, 4, -2}, {1, 0, -1}, {1, 13, -1}};
    // 0 is a good date, -1 a wrong month and -2 a wrong day. The February is that of 2017, so
    // 29.2. gives -2.
    for (auto r : rows) EXPECT_EQ(r.result, checkDate(r.day, r.month)) << r.day << "." << r.month;
    // The message texts are global and the fixture does not put them back, so they are kept here
    // and restored at the end.
    std::string savedTexts[] = {DTU_WRONG_MONTH, DTU_WRONG_DAY};
    DTU_WRONG_MONTH = "Wrong month";
    DTU_WRONG_DAY = "The day must be from 1 to %d";
    EXPECT_EQ("", checkDateMessage(1, 1));
    EXPECT_EQ("Wrong month", checkDateMessage(1, 13));
    // The %d is filled with the length of the month asked about: 30 for April and 28 for this
    // February.
    EXPECT_EQ("The day must be from 1 to 30", checkDateMessage(31, 4));
    EXPECT_EQ("The day must be from 1 to 28", checkDateMessage(29, 2));
    // A pack text with a text conversion where a number belongs is shown as it stands.
    DTU_WRONG_DAY = "Bad %s";
    EXPECT_EQ("Bad %s", checkDateMessage(0, 1));
    EXPECT_TRUE(shown.empty());
    DTU_WRONG_MONTH = savedTexts[0];
    DTU_WRONG_DAY = savedTexts[1];
    services().messagePopup = saved;
}

TEST_F(CalendarTest, WeekdaysOfFullDates)
{
    // These functions take the full year and so do not depend on the school year. The rows include
    // dates before 1980, which need counting backwards, and years such as 1900 and 2100 that
    // divide by 4 but are not leap years.
    struct {
        int day, month, year, weekday;
    } rows[] = {
        {1, 1, 1980, 1}, {31, 12, 1979, 0}, {1, 1, 1970, 3}, {1, 1, 1900, 0}, {29, 2, 2000, 1},
        {1, 3, 2100, 0}, {24, 12, 2026, 3}, {15, 10, 1582, 4},
    };
    for (auto r : rows) {
        EXPECT_EQ(r.weekday, getDayOfWeek(r.day, r.month, r.year)) << r.day << "." << r.month << "." << r.year;
        EXPECT_EQ(r.weekday, getDayOfWeekForMailing(r.day, r.month, r.year));
    }
    // The week-start setting moves the base of getDayOfWeek only.
    setWeekdayOf1Jan1980(2);
    // 1.1.1980 was a Tuesday, weekday 1. Setting the base to 2 moves other dates by one as well,
    // so 31.12.1979 goes from 0 to 1, while the mailing variant keeps the true weekday.
    EXPECT_EQ(2, getDayOfWeek(1, 1, 1980));
    EXPECT_EQ(1, getDayOfWeek(31, 12, 1979));
    EXPECT_EQ(1, getDayOfWeekForMailing(1, 1, 1980));
    setWeekdayOf1Jan1980(1);
}

TEST_F(CalendarTest, MonthLengthsAndLeapYears)
{
    EXPECT_TRUE(isLeapYear(2016));
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_FALSE(isLeapYear(2015));
    EXPECT_EQ(29, getNumMonthDays(2016, 2));
    EXPECT_EQ(28, getNumMonthDays(2100, 2));
    EXPECT_EQ(31, getNumMonthDays(2015, 12));
    // Month numbers outside 1 to 12, here 13 and below 0, get 30 days and no error.
    EXPECT_EQ(30, getNumMonthDays(2015, 13));
    EXPECT_EQ(30, monthDays(0));
    // February's year follows the start month.
    setSchoolYearData(1, 2, 2016);
    // A start in February puts that month into the start year, 2016. With a start in March it
    // belongs to the next year: 2017 has 28 days, and a start in 2015 leads to 2016 with 29.
    EXPECT_EQ(29, monthDays(2));
    setSchoolYearData(1, 3, 2016);
    EXPECT_EQ(28, monthDays(2));
    setSchoolYearData(1, 3, 2015);
    EXPECT_EQ(29, monthDays(2));
}

TEST_F(CalendarTest, DayStepping)
{
    setSchoolYearData(1, 10, 2015);  // leap February
    // The leap February makes this school year 366 days long, so 365 steps from 1.10. end on 30.9.
    // and 366 are back at 1.10. Likewise 1.1. plus 60 is 1.3., as January and February have 31 +
    // 29 days.
    struct {
        int day, month, n;
        bool forward;
        int outDay, outMonth;
    } rows[] = {
        {31, 12, 1, true, 1, 1},  {28, 2, 1, true, 29, 2}, {29, 2, 1, true, 1, 3},  {1, 1, 1, false, 31, 12},
        {1, 3, 1, false, 29, 2},  {1, 10, 0, true, 1, 10}, {1, 10, 365, true, 30, 9}, {1, 10, 366, true, 1, 10},
        {5, 10, 7, false, 28, 9}, {1, 1, 60, true, 1, 3},
    };
    for (auto r : rows) {
        int d = 0, m = 0;
        int rc = r.forward ? addDays(r.day, r.month, r.n, &d, &m) : subDays(r.day, r.month, r.n, &d, &m);
        EXPECT_EQ(0, rc);
        EXPECT_EQ(r.outDay, d) << r.day << "." << r.month << (r.forward ? " + " : " - ") << r.n;
        EXPECT_EQ(r.outMonth, m) << r.day << "." << r.month << (r.forward ? " + " : " - ") << r.n;
    }
    setSchoolYearData(1, 10, 2016);  // common February
    int d = 0, m = 0;
    addDays(28, 2, 1, &d, &m);
    EXPECT_EQ(1, d);
    EXPECT_EQ(3, m);
    subDays(1, 3, 1, &d, &m);
    EXPECT_EQ(28, d);
    EXPECT_EQ(2, m);

    // incDate takes the year from the month; incDateCal counts it on.
    d = 31, m = 12;
    int y = 0;
    // `y` is only written here: January belongs to the second half of the school year 2016/17, so
    // the result is 2017.
    incDate(&d, &m, &y);
    EXPECT_EQ(1, d);
    EXPECT_EQ(1, m);
    EXPECT_EQ(2017, y);
    d = 30, m = 9;
    incDate(&d, &m, &y);
    EXPECT_EQ(1, d);
    EXPECT_EQ(10, m);
    // October is the start month and so gets the start year 2016, although the September before it
    // belongs to 2017.
    EXPECT_EQ(2016, y);
    d = 31, m = 12, y = 2030;
    // Here `y` is read as well and must be set beforehand; it goes up only when December ends.
    incDateCal(&d, &m, &y);
    EXPECT_EQ(1, d);
    EXPECT_EQ(1, m);
    EXPECT_EQ(2031, y);
    d = 30, m = 4, y = 2030;
    incDateCal(&d, &m, &y);
    EXPECT_EQ(1, d);
    EXPECT_EQ(5, m);
    EXPECT_EQ(2030, y);
    d = 15, m = 4;
    incDate(&d, &m, nullptr);
    EXPECT_EQ(16, d);
}

TEST_F(CalendarTest, Comparisons)
{
    setSchoolYearData(1, 10, 2015);
    // Years are compared first, and only within the same year do the two orders differ. Counted
    // from October, November is the second month and February the fifth, so 5.11. comes before
    // 3.2. in the school order and after it in the calendar order.
    struct {
        int d1, m1, y1, d2, m2, y2;
        bool school, calendar;
    } rows[] = {
        {5, 11, 2015, 3, 2, 2015, true, false},   // November comes before February in the school year
        {3, 2, 2015, 5, 11, 2015, false, true},
        {1, 1, 2016, 1, 12, 2015, false, false},  // a later year is never earlier
        {1, 12, 2015, 1, 1, 2016, true, true},
        {5, 10, 2015, 5, 10, 2015, true, true},
        {6, 10, 2015, 5, 10, 2015, false, false},
        {30, 9, 2016, 1, 10, 2016, false, true},  // September ends the school year
        {1, 10, 2016, 30, 9, 2016, true, false},
    };
    for (auto r : rows) {
        EXPECT_EQ(r.school, lessOrEqualThan(r.d1, r.m1, r.y1, r.d2, r.m2, r.y2))
            << r.d1 << "." << r.m1 << "." << r.y1 << " <= " << r.d2 << "." << r.m2 << "." << r.y2;
        EXPECT_EQ(r.calendar, lessOrEqualThan_TrueMonth(r.d1, r.m1, r.y1, r.d2, r.m2, r.y2))
            << r.d1 << "." << r.m1 << "." << r.y1 << " <= " << r.d2 << "." << r.m2 << "." << r.y2;
    }
    // Both ends belong to a period, so sharing only week 5 already counts as an overlap. The calls
    // are repeated with the periods swapped, since the order must not matter.
    EXPECT_TRUE(PeriodsOverlap(1, 5, 5, 9));
    EXPECT_FALSE(PeriodsOverlap(1, 4, 5, 9));
    EXPECT_TRUE(PeriodsOverlap(5, 9, 1, 5));
    EXPECT_FALSE(PeriodsOverlap(5, 9, 1, 4));
    EXPECT_TRUE(PeriodsOverlap(3, 3, 1, 52));
    EXPECT_TRUE(PeriodsOverlap(1, 52, 3, 3));
}

TEST_F(CalendarTest, ScanningDates)
{
    // Two-digit years are split around 80: 81 gives 1981 and 79 gives 2079. A text may end after
    // the month, but wrong characters where the year should be give -1, with day and month already
    // stored.
    struct {
        const char* format;
        const char* text;
        int result, day, month, year;
    } rows[] = {
        {"%d.%m.%yy", "5.3.81", 0, 5, 3, 1981},
        {"%d.%m.%yy", "5.3.08", 0, 5, 3, 2008},  // decimal, never octal
        {"%d.%m.%yy", "5.3.79", 0, 5, 3, 2079},
        {"%d.%m.%yy", "5.3", 0, 5, 3, -9},  // the year is optional
        {"%d.%m.%yyyy", "5.3.", 0, 5, 3, -9},
        {"%dd.%mm.%yyyy", " 1.10 ", 0, 1, 10, -9},
        {"%d.%m.%yyyy", "5.3.x", -1, 5, 3, -9},
        {"%d.%m.%yyyy", "5.", -1, 5, -9, -9},
        {"%dd.%mm.%yyyy", "05.03.2015", 0, 5, 3, 2015},
        {"%dd.%mm.%yyyy", "09.08.2019", 0, 9, 8, 2019},
        {"%d.%m", "31.4", 0, 31, 4, -9},  // no date check here
        {"%d/%m", "5.3", -1, 5, -9, -9},
        {"%mm-%dd-%yyyy", "12-24-2026", 0, 24, 12, 2026},
        {"%yyyy%mm%dd", "20260102", 0, 2, 1, 2026},
        {"%d.%m.%yyyy", "x.3.2015", -1, -9, -9, -9},
        {"%d.%m.%yyyy", "", -1, -9, -9, -9},
        {"%d.%m.", " 7. 11.", 0, 7, 11, -9},
    };
    for (auto r : rows) {
        // Set anew for each row, so that -9 in a result means the scan did not write that field.
        int d = -9, m = -9, y = -9;
        EXPECT_EQ(r.result, scanFormattedDateString(r.format, r.text, &d, &m, &y)) << r.format << " / " << r.text;
        EXPECT_EQ(r.day, d) << r.format << " / " << r.text;
        EXPECT_EQ(r.month, m) << r.format << " / " << r.text;
        EXPECT_EQ(r.year, y) << r.format << " / " << r.text;
    }
    // A huge number is cut at the field width instead of overflowing.
    int d = 0, m = 0, y = 0;
    // The digits left over after the cut stand where the dot is expected, so the scan fails.
    EXPECT_EQ(-1, scanFormattedDateString("%d.%m", "99999999999999999999.1", &d, &m, &y));
}

TEST_F(CalendarTest, FormattingDates)
{
    // A year of -1 means that none is given, and its placeholder then stays in the text as it is.
    // A percent sign that starts no known placeholder is copied too, as in "100% 7".
    struct {
        const char* format;
        int day, month, year;
        const char* text;
    } rows[] = {
        {"%dd.%mm.%yyyy", 5, 3, 2015, "05.03.2015"},
        {"%d.%m", 5, 3, -1, "5.3"},
        {"%d.%m.%yyyy", 5, 3, -1, "5.3.%yyyy"},
        {"%yyyy-%mm-%dd", 24, 12, 2026, "2026-12-24"},
        {"%dd/%mm/%yy", 1, 2, 2008, "01/02/08"},
        {"100% %d", 7, 1, 2020, "100% 7"},
        {"", 1, 1, 2020, ""},
        {"%", 1, 1, 2020, "%"},
    };
    for (auto r : rows) EXPECT_EQ(r.text, getFormattedDateString(r.format, r.day, r.month, r.year)) << r.format;
}

// Numbers at the ends of the int range are handled without overflowing (the
// sanitizer build stops on an overflow).
TEST_F(CalendarTest, ExtremeNumbersGiveResultsWithoutOverflow)
{
    EXPECT_EQ(-1, GetUnixTime(INT_MIN, 1, 1, 0, 0, 0));
    EXPECT_EQ(-1, GetUnixTime(2015, INT_MIN, 1, 0, 0, 0));
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // Two days before the last time the C library can break down: its year
    // field holds INT_MAX, the year is then beyond int and saturates.
    DateTimeFromUnixTime(INT64_C(67768036191676799) - 2 * 86400, &y, &mo, &d, &h, &mi, &s);
    // The C library counts years from 1900, so its INT_MAX would be the year 2147485547. The two
    // days of margin keep the local time zone from pushing the time over the limit or the month
    // out of December.
    EXPECT_EQ(INT_MAX, y);
    EXPECT_EQ(12, mo);
    // School-year order of months counts from the start month whatever the number.
    EXPECT_TRUE(lessOrEqualThan(1, INT_MIN, 2015, 1, 10, 2015) || lessOrEqualThan(1, 10, 2015, 1, INT_MIN, 2015));
    // A date must be less than or equal to itself; the line above asks only that two dates can be
    // ordered one way or the other.
    EXPECT_TRUE(lessOrEqualThan(1, INT_MIN, 2015, 1, INT_MIN, 2015));
}

TEST_F(CalendarTest, UnixTime)
{
    const char* old = std::getenv("TZ");
    // Copied at once, because setenv may change or free the text that getenv points to. Later
    // `old` only tells whether the variable was set.
    std::string saved = old ? old : "";
    // The conversions go through local time, so the zone is fixed to make the numbers below hold
    // on any machine. tzset makes the C library read the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    EXPECT_EQ(0, GetUnixTime(1970, 1, 1, 0, 0, 0));
    EXPECT_EQ(1425556800, GetUnixTime(2015, 3, 5, 12, 0, 0));
    int y, mo, d, h, mi, s;
    DateTimeFromUnixTime(1456747199, &y, &mo, &d, &h, &mi, &s);
    EXPECT_EQ(2016, y);
    EXPECT_EQ(2, mo);
    EXPECT_EQ(29, d);
    EXPECT_EQ(11, h);
    EXPECT_EQ(59, mi);
    EXPECT_EQ(59, s);
    // Replaces the clock with a fixed time, the same moment as in the conversion above, so the
    // current time must give 1456747199 again.
    vt::sys::setClock([] {
        vt::sys::DateTime t;
        t.year = 2016;
        t.month = 2;
        t.day = 29;
        t.hour = 11;
        t.minute = 59;
        t.second = 59;
        return t;
    });
    EXPECT_EQ(1456747199, GetCurrentUnixTime());
    // Hands over an empty function, so the fixed time does not stay in place for later tests.
    vt::sys::setClock({});
    // A variable that was not set is removed again instead of being set to an empty text, because
    // an empty TZ means UTC while a missing one means the system's zone.
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}
