#include "model/calendar.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>

#include "model/log.h"
#include "model/messages.h"
#include "model/textformat.h"
#include "platform/sys.h"

namespace {

SchoolYearData& yearData()
{
    static SchoolYearData d;
    return d;
}

int& base1980()
{
    static int w = 1;
    return w;
}

// Monday of week 1 (day, month), kept in step with the school year.
struct Monday {
    int day = 29, month = 9;
};
Monday& week1Monday()
{
    static Monday m;
    return m;
}

int posMod(long long a, long long m)
{
    long long r = a % m;
    return static_cast<int>(r < 0 ? r + m : r);
}

// Days since 1 January 1970 of a proleptic Gregorian date.
constexpr long long daysFromCivil(long long y, int m, int d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int* y, int* m, int* d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

constexpr long long kDays1980 = daysFromCivil(1980, 1, 1);

int weekdayWithBase(int day, int month, int year, int base)
{
    // day + days from 1.1.1980 to the first of the month + base - 1, mod 7.
    long long toFirst = daysFromCivil(year, month, 1) - kDays1980;
    return posMod(day + toFirst + base - 1, 7);
}

bool februaryIsLeap()
{
    const SchoolYearData& s = yearData();
    return isLeapYear(s.startYear + (s.startMonth > 2 ? 1 : 0));
}

int cycleLength() { return februaryIsLeap() ? 366 : 365; }

bool validMonth(int month) { return month >= 1 && month <= 12; }

bool validSchoolDate(int day, int month) { return validMonth(month) && day >= 1 && day <= monthDays(month); }

// Position of a date in a school-year cycle counted from 1 January. 29.2. of
// a common year takes the place of 1.3., as the forward walk reaches it.
int cyclePos(int day, int month)
{
    int p = 0;
    for (int m = 1; m < month; ++m) p += monthDays(m);
    return p + day - 1;
}

void fromCyclePos(int p, int* day, int* month)
{
    p = posMod(p, cycleLength());
    int m = 1;
    while (m < 12 && p >= monthDays(m)) p -= monthDays(m++);
    *day = p + 1;
    *month = m;
}

// Date `k` days after week 1's Monday, by the school year's month lengths,
// and the calendar year it falls in.
void dateFromWeek1(long long k, int* day, int* month, int* year)
{
    const Monday& mo = week1Monday();
    int d = 0, m = 0;
    fromCyclePos(posMod(cyclePos(mo.day, mo.month) + k, cycleLength()), &d, &m);
    if (day) *day = d;
    if (month) *month = m;
    if (year) {
        const SchoolYearData& s = yearData();
        int y = 0, rm = 0, rd = 0;
        civilFromDays(daysFromCivil(s.startYear, s.startMonth, s.startDay) - s.startDayOfWeek + k, &y, &rm, &rd);
        *year = y;
    }
}

void recomputeWeek1()
{
    SchoolYearData& s = yearData();
    s.startDayOfWeek = getDayOfWeek(s.startDay, s.startMonth, s.startYear);
    Monday& mo = week1Monday();
    subDays(s.startDay, s.startMonth, s.startDayOfWeek, &mo.day, &mo.month);
}

std::string twoDigits(int v)
{
    char b[16];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

std::string fourDigits(int v)
{
    char b[16];
    std::snprintf(b, sizeof b, "%04d", v);
    return b;
}

enum class Tok { None, DD, D, MM, M, YYYY, YY };

// The date token at format[i] (which is '%') and its length.
Tok tokenAt(const std::string& f, size_t i, size_t* len)
{
    auto has = [&](const char* t) { return f.compare(i, std::char_traits<char>::length(t), t) == 0; };
    if (has("%dd")) return *len = 3, Tok::DD;
    if (has("%d")) return *len = 2, Tok::D;
    if (has("%mm")) return *len = 3, Tok::MM;
    if (has("%m")) return *len = 2, Tok::M;
    if (has("%yyyy")) return *len = 5, Tok::YYYY;
    if (has("%yy")) return *len = 3, Tok::YY;
    *len = 1;
    return Tok::None;
}

}  // namespace

const SchoolYearData& schoolYearData() { return yearData(); }

int setSchoolYearData(int day, int month, int year)
{
    if (year < MIN_SCHOOL_YEAR || year > MAX_SCHOOL_YEAR || !validMonth(month) || day < 1 ||
        day > getNumMonthDays(year, month)) {
        qmzLog(LOG_WARNING, "Invalid school-year start date %d.%d.%d ignored", day, month, year);
        return -1;
    }
    SchoolYearData& s = yearData();
    s.startDay = day;
    s.startMonth = month;
    s.startYear = year;
    recomputeWeek1();
    return 0;
}

int weekdayOf1Jan1980() { return base1980(); }

void setWeekdayOf1Jan1980(int weekday)
{
    base1980() = posMod(weekday, 7);
    recomputeWeek1();
}

int getDayOfWeek(int day, int month, int year)
{
    if (!validMonth(month)) return -1;
    return weekdayWithBase(day, month, year, base1980());
}

int getDayOfWeekForMailing(int day, int month, int year)
{
    if (!validMonth(month)) return -1;
    return weekdayWithBase(day, month, year, 1);
}

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int getNumMonthDays(int year, int month)
{
    static const int len[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (!validMonth(month)) return 30;
    if (month == 2 && isLeapYear(year)) return 29;
    return len[month - 1];
}

int monthDays(int month)
{
    if (month == 2) return februaryIsLeap() ? 29 : 28;
    return getNumMonthDays(2001, month);
}

int daysSinceSchoolYearStartWeek(int day, int month)
{
    bool target29Feb = day == 29 && month == 2;
    if (!validSchoolDate(day, month) && !target29Feb) {
        qmzLog(LOG_MINOR, "Invalid date %d.%d.", day, month);
        return -1;
    }
    const Monday& mo = week1Monday();
    return posMod(cyclePos(day, month) - cyclePos(mo.day, mo.month), cycleLength());
}

int dayOfWeek(int day, int month)
{
    int n = daysSinceSchoolYearStartWeek(day, month);
    if (n < 0) return -1;
    return n % (februaryIsLeap() ? 367 : 366) % 7;
}

int weekOfSchoolYear(int day, int month)
{
    int n = daysSinceSchoolYearStartWeek(day, month);
    return n < 0 ? -1 : (n / 7) % 52 + 1;
}

int weekOfSchoolYear2(int day, int month)
{
    int n = daysSinceSchoolYearStartWeek(day, month);
    return n < 0 ? -1 : n / 7 + 1;
}

void findWeek(int week, int* mondayDay, int* mondayMonth, int* sundayDay, int* sundayMonth)
{
    long long k = (static_cast<long long>(week) - 1) * 7;
    dateFromWeek1(k, mondayDay, mondayMonth, nullptr);
    dateFromWeek1(k + 6, sundayDay, sundayMonth, nullptr);
}

void getDMFromWDOW(int week, int dayIndex, int* day, int* month, int* year)
{
    dateFromWeek1((static_cast<long long>(week) - 1) * 7 + dayIndex, day, month, year);
}

int addDays(int day, int month, int n, int* outDay, int* outMonth)
{
    if (!validSchoolDate(day, month) || n < 0) return -1;
    int d = 0, m = 0;
    fromCyclePos(posMod(cyclePos(day, month) + static_cast<long long>(n), cycleLength()), &d, &m);
    if (outDay) *outDay = d;
    if (outMonth) *outMonth = m;
    return 0;
}

int subDays(int day, int month, int n, int* outDay, int* outMonth)
{
    if (!validSchoolDate(day, month) || n < 0) return -1;
    int d = 0, m = 0;
    fromCyclePos(posMod(cyclePos(day, month) - static_cast<long long>(n), cycleLength()), &d, &m);
    if (outDay) *outDay = d;
    if (outMonth) *outMonth = m;
    return 0;
}

namespace {

// One step; true when it moved from December to January.
bool stepDay(int* day, int* month)
{
    if (!validMonth(*month)) *month = *month < 1 ? 1 : 12;
    if (*day < monthDays(*month)) {
        *day = *day < 1 ? 1 : *day + 1;
        return false;
    }
    *day = 1;
    if (*month == 12) {
        *month = 1;
        return true;
    }
    ++*month;
    return false;
}

}  // namespace

void incDate(int* day, int* month, int* year)
{
    if (!day || !month) return;
    stepDay(day, month);
    if (year) {
        const SchoolYearData& s = yearData();
        *year = *month < s.startMonth ? s.startYear + 1 : s.startYear;
    }
}

void incDateCal(int* day, int* month, int* year)
{
    if (!day || !month) return;
    if (stepDay(day, month) && year) ++*year;
}

bool lessOrEqualThan(int d1, int m1, int y1, int d2, int m2, int y2)
{
    if (y1 != y2) return y1 < y2;
    const int start = yearData().startMonth;
    int p1 = posMod(static_cast<long long>(m1) - start, 12), p2 = posMod(static_cast<long long>(m2) - start, 12);
    if (p1 != p2) return p1 < p2;
    return d1 <= d2;
}

bool lessOrEqualThan_TrueMonth(int d1, int m1, int y1, int d2, int m2, int y2)
{
    if (y1 != y2) return y1 < y2;
    if (m1 != m2) return m1 < m2;
    return d1 <= d2;
}

bool PeriodsOverlap(int from1, int to1, int from2, int to2) { return to1 >= from2 && to2 >= from1; }

int checkDate(int day, int month)
{
    if (!validMonth(month)) return -1;
    if (day < 1 || day > monthDays(month)) return -2;
    return 0;
}

std::string checkDateMessage(int day, int month)
{
    switch (checkDate(day, month)) {
    case -1: return DTU_WRONG_MONTH;
    case -2: return fmtMsg(DTU_WRONG_DAY, monthDays(month));
    default: return {};
    }
}

int scanFormattedDateString(const std::string& format, const std::string& text, int* day, int* month, int* year)
{
    int percents = 0;
    for (char c : format)
        if (c == '%') ++percents;

    int read = 0;
    bool gotDay = false, gotMonth = false, gotYear = false, hasYear = false;
    size_t t = 0;
    for (size_t i = 0; i < format.size();) {
        size_t len = 1;
        Tok tok = format[i] == '%' ? tokenAt(format, i, &len) : Tok::None;
        if (tok == Tok::None) {
            if (t >= text.size() || text[t] != format[i]) break;
            ++t;
            i += 1;
            continue;
        }
        if (read == 3) break;
        while (t < text.size() && (text[t] == ' ' || text[t] == '\t')) ++t;
        size_t maxDigits = tok == Tok::YYYY ? 4 : 2;
        size_t begin = t;
        int value = 0;
        while (t < text.size() && t - begin < maxDigits && text[t] >= '0' && text[t] <= '9')
            value = value * 10 + (text[t++] - '0');
        if (t == begin) break;
        ++read;
        gotDay |= tok == Tok::DD || tok == Tok::D;
        gotMonth |= tok == Tok::MM || tok == Tok::M;
        gotYear |= tok == Tok::YYYY || tok == Tok::YY;
        switch (tok) {
        case Tok::DD:
        case Tok::D:
            if (day) *day = value;
            break;
        case Tok::MM:
        case Tok::M:
            if (month) *month = value;
            break;
        case Tok::YY:
            if (year) *year = value > 79 ? 1900 + value : 2000 + value;
            break;
        case Tok::YYYY:
            if (year) *year = value;
            break;
        case Tok::None:
            break;
        }
        i += len;
    }
    if (read == percents) return 0;
    // The year may be left out: a text that ends after its day and month
    // (with or without the separator before the year) is a date of the year.
    for (size_t i = 0; i < format.size(); ++i) {
        size_t len = 1;
        if (format[i] != '%') continue;
        const Tok tok = tokenAt(format, i, &len);
        hasYear |= tok == Tok::YYYY || tok == Tok::YY;
    }
    if (gotDay && gotMonth && hasYear && !gotYear && read == percents - 1) {
        while (t < text.size() && (text[t] == ' ' || text[t] == '\t')) ++t;
        if (t >= text.size()) return 0;
    }
    return -1;
}

std::string getFormattedDateString(const std::string& format, int day, int month, int year)
{
    std::string out;
    for (size_t i = 0; i < format.size();) {
        size_t len = 1;
        Tok tok = format[i] == '%' ? tokenAt(format, i, &len) : Tok::None;
        bool yearTok = tok == Tok::YYYY || tok == Tok::YY;
        if (tok == Tok::None || (yearTok && year < 0)) {
            out.append(format, i, len);
            i += len;
            continue;
        }
        switch (tok) {
        case Tok::DD: out += twoDigits(day); break;
        case Tok::D: out += std::to_string(day); break;
        case Tok::MM: out += twoDigits(month); break;
        case Tok::M: out += std::to_string(month); break;
        case Tok::YYYY: out += fourDigits(year); break;
        case Tok::YY: out += twoDigits(year % 100); break;
        case Tok::None: break;
        }
        i += len;
    }
    return out;
}

namespace {

std::string isoOfWeekDay(int week, int dayIndex)
{
    int d = 0, m = 0, y = 0;
    getDMFromWDOW(week, dayIndex, &d, &m, &y);
    return fourDigits(y) + twoDigits(m) + twoDigits(d);
}

}  // namespace

std::string getFirstDayFullISO(int week) { return isoOfWeekDay(week, 0); }
std::string getLastDayFullISO(int week) { return isoOfWeekDay(week, 6); }

int64_t GetUnixTime(int year, int month, int day, int hour, int minute, int second)
{
    // A year or month the C library's fields cannot hold is no time (-1, as mktime fails).
    const long long y = static_cast<long long>(year) - 1900, mon = static_cast<long long>(month) - 1;
    if (y < INT_MIN || mon < INT_MIN) return -1;
    std::tm tm{};
    tm.tm_year = static_cast<int>(y);
    tm.tm_mon = static_cast<int>(mon);
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

int64_t GetCurrentUnixTime()
{
    vt::sys::DateTime n = vt::sys::now();
    return GetUnixTime(n.year, n.month, n.day, n.hour, n.minute, n.second);
}

void DateTimeFromUnixTime(int64_t t, int* year, int* month, int* day, int* hour, int* minute, int* second)
{
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    if (year) *year = static_cast<int>(std::min<long long>(tm.tm_year + 1900LL, INT_MAX));  // saturates
    if (month) *month = tm.tm_mon + 1;
    if (day) *day = tm.tm_mday;
    if (hour) *hour = tm.tm_hour;
    if (minute) *minute = tm.tm_min;
    if (second) *second = tm.tm_sec;
}
