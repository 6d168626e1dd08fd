#pragma once
// School-year calendar: dates without a year inside the current school year,
// school weeks (1..52) and weekdays (0 = Monday .. 6 = Sunday), date-format
// texts and Unix time.
//
// The year of a day-and-month date follows from the school year: months from
// the start month to December belong to startYear, earlier months to
// startYear + 1. Week 1 begins on the Monday on or before the start date.
#include <cstdint>
#include <string>

struct SchoolYearData {
    int startDay = 4;
    int startMonth = 10;
    int startYear = 2014;
    int startDayOfWeek = 5;  // weekday of the start date (4.10.2014 is a Saturday)
};

// A semester's first and last day.
struct Semester {
    int startDay = 1, startMonth = 10, endDay = 15, endMonth = 1;
    bool operator==(const Semester&) const = default;
};

// The process-wide school year.
const SchoolYearData& schoolYearData();

// The years a school year may start in.
constexpr int MIN_SCHOOL_YEAR = 1900;
constexpr int MAX_SCHOOL_YEAR = 9999;

// Sets the start date and computes startDayOfWeek. A date that does not exist
// (31.4., 29.2. of a common year, month 13, ...) or a year outside
// MIN_SCHOOL_YEAR..MAX_SCHOOL_YEAR is refused: -1, logged, nothing changed.
// 0 on success.
int setSchoolYearData(int day, int month, int year);

// Weekday of 1 January 1980 (initially 1, a Tuesday) on which every weekday of
// a full date is based; the first-day-is-Sunday setting changes it.
int weekdayOf1Jan1980();
void setWeekdayOf1Jan1980(int weekday);

// Weekday of a full calendar date, always 0..6 (also before 1980).
int getDayOfWeek(int day, int month, int year);
// The same with the base fixed at 1, whatever the week-start setting.
int getDayOfWeekForMailing(int day, int month, int year);

bool isLeapYear(int year);
// Gregorian length of a month; a month outside 1..12 has 30 days.
int getNumMonthDays(int year, int month);
// Length of a month in the current school year.
int monthDays(int month);

// Days from the Monday of week 1 to the date, walking forward through the
// school year (a date before that Monday wraps round the year). 29.2. is
// reached from 28.2. even in a common year. -1 (logged) for a non-date.
int daysSinceSchoolYearStartWeek(int day, int month);
// Weekday of a school-year date; -1 for a non-date.
int dayOfWeek(int day, int month);
// School week 1..52 (364 days and more after week 1's Monday wraps to week 1);
// -1 for a non-date.
int weekOfSchoolYear(int day, int month);
// Week number without the wrap; -1 for a non-date.
int weekOfSchoolYear2(int day, int month);

// Monday and Sunday of a school week; any output may be null.
void findWeek(int week, int* mondayDay, int* mondayMonth, int* sundayDay, int* sundayMonth);
// The date of weekday dayIndex (days after Monday) of a school week. The year
// (when asked for) is the calendar year the date falls in.
void getDMFromWDOW(int week, int dayIndex, int* day, int* month, int* year);

// Day stepping within the school year's month lengths. addDays and subDays
// return 0, or -1 for a non-date or a negative count (outputs then unchanged).
int addDays(int day, int month, int n, int* outDay, int* outMonth);
int subDays(int day, int month, int n, int* outDay, int* outMonth);
// One day forward. incDate sets the year (when given) from the new month:
// startYear + 1 for months before the start month, else startYear.
// incDateCal advances the given year on the step to 1 January.
void incDate(int* day, int* month, int* year);
void incDateCal(int* day, int* month, int* year);

// Years first; within one year, months in school-year order, then days.
bool lessOrEqualThan(int d1, int m1, int y1, int d2, int m2, int y2);
// Plain calendar order.
bool lessOrEqualThan_TrueMonth(int d1, int m1, int y1, int d2, int m2, int y2);
// Inclusive ranges overlap.
bool PeriodsOverlap(int from1, int to1, int from2, int to2);

// 0 valid; -1 month outside 1..12; -2 day outside the month.
int checkDate(int day, int month);
// Why a date is not valid (DTU_WRONG_MONTH, DTU_WRONG_DAY with the month's
// length); "" for a valid date. The screens show it (forms/fillers.h).
std::string checkDateMessage(int day, int month);

// Date-format texts: "%dd" "%d" "%mm" "%m" "%yyyy" "%yy" stand for day, month
// and year (two-digit forms zero-padded); other characters stand for themselves.
// Reads a date by a format: 0 when as many numbers were read as the format has
// '%' signs, or when the text ends after the day and month of a format with a
// year (the year is optional; "1.10" and "1.10." by "%d.%m.%yyyy"), else -1. Numbers are decimal; a "%yy" year above 79 is 19yy, else
// 20yy. Only the outputs the format names are written. No date check is made.
int scanFormattedDateString(const std::string& format, const std::string& text, int* day, int* month,
                            int* year);
// A negative year leaves the year tokens as they are.
std::string getFormattedDateString(const std::string& format, int day, int month, int year);

// Monday and Sunday of a school week as "YYYYMMDD".
std::string getFirstDayFullISO(int week);
std::string getLastDayFullISO(int week);

// Local calendar time <-> seconds since 1 January 1970.
int64_t GetUnixTime(int year, int month, int day, int hour, int minute, int second);
int64_t GetCurrentUnixTime();  // by vt::sys::now()
void DateTimeFromUnixTime(int64_t t, int* year, int* month, int* day, int* hour, int* minute, int* second);
