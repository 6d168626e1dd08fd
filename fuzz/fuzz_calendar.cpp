// School-year calendar: dates read by a format, the date arithmetic on the
// numbers such a read gives, and Unix time.
#include <cstring>
#include <string>

#include "fuzzsupport.h"
#include "model/calendar.h"

namespace {

// Consumes up to sizeof(int) bytes from the front of the view, so successive calls read successive
// numbers. Missing bytes count as zero, and exhausted input keeps giving 0.
int take(std::string_view& in)
{
    int v = 0;
    size_t n = std::min<size_t>(sizeof v, in.size());
    if (n) std::memcpy(&v, in.data(), n);
    in.remove_prefix(n);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    auto parts = vt::fuzz::split(in, '\n', 3);
    std::string format(parts[0]), text(parts[1]);
    std::string_view numbers = parts[2];

    int day = -1, month = -1, year = -1;
    if (scanFormattedDateString(format, text, &day, &month, &year) == 0) {
        std::string shown = getFormattedDateString(format, day, month, year);
        (void)shown;
    }
    // Prints with arbitrary numbers too, whether or not the text could be read.
    std::string shown = getFormattedDateString(format, take(numbers), take(numbers), take(numbers));
    (void)shown;

    // Every date function on whatever numbers arrive: no crash, results in range.
    int d = take(numbers), m = take(numbers), y = take(numbers), n = take(numbers);
    // An accepted start must itself be a valid date. The checks below read the school year through
    // schoolYearData().
    if (setSchoolYearData(d, m, y) == 0) VT_FUZZ_CHECK(checkDate(d, m) == 0, in);
    d = take(numbers);
    m = take(numbers);
    int valid = checkDate(d, m);
    int dow = dayOfWeek(d, m);
    int week = weekOfSchoolYear(d, m);
    int since = daysSinceSchoolYearStartWeek(d, m);
    weekOfSchoolYear2(d, m);
    // 29 February counts only if its calendar year is a leap year. Months before the start month
    // belong to the following year: with a start in September 2023, February falls in 2024 and the
    // checks run; with 2022 it falls in 2023 and they are skipped.
    if (valid == 0 && (m != 2 || d != 29 || isLeapYear(schoolYearData().startYear + (m < schoolYearData().startMonth)))) {
        VT_FUZZ_CHECK(dow >= 0 && dow <= 6, in);
        VT_FUZZ_CHECK(week >= 1 && week <= 52, in);
        VT_FUZZ_CHECK(since >= 0, in);
    }
    // The -5 values are no date, so a call that reports success without writing its outputs fails
    // the check.
    int od = -5, om = -5;
    if (addDays(d, m, n, &od, &om) == 0) VT_FUZZ_CHECK(checkDate(od, om) == 0, in);
    od = om = -5;
    if (subDays(d, m, n, &od, &om) == 0) VT_FUZZ_CHECK(checkDate(od, om) == 0, in);
    // A weekday for any day number of a real month (-1 for a month outside 1..12).
    const bool realMonth = m >= 1 && m <= 12;
    VT_FUZZ_CHECK(realMonth ? getDayOfWeek(d, m, y) >= 0 && getDayOfWeek(d, m, y) <= 6 : getDayOfWeek(d, m, y) == -1, in);
    VT_FUZZ_CHECK(realMonth ? getDayOfWeekForMailing(d, m, y) >= 0 && getDayOfWeekForMailing(d, m, y) <= 6
                            : getDayOfWeekForMailing(d, m, y) == -1,
                  in);
    // The results of these calls are not compared; they only have to return.
    getNumMonthDays(y, m);
    monthDays(m);
    lessOrEqualThan(d, m, y, n, d, m);
    lessOrEqualThan_TrueMonth(d, m, y, n, d, m);
    PeriodsOverlap(d, m, y, n);

    int md = 0, mm = 0, sd = 0, sm = 0, yy = 0;
    findWeek(n, &md, &mm, &sd, &sm);
    getDMFromWDOW(n, d, &md, &mm, &yy);
    getFirstDayFullISO(n);
    getLastDayFullISO(n);
    int id = d, im = m, iy = y;
    // Copies are advanced, and only from a valid date; incDateCal continues from the day incDate
    // produced.
    if (checkDate(id, im) == 0) {
        incDate(&id, &im, &iy);
        incDateCal(&id, &im, &iy);
    }

    int64_t t = GetUnixTime(y, m, d, n, take(numbers), take(numbers));
    int a, b, c, e, f, g;
    DateTimeFromUnixTime(t, &a, &b, &c, &e, &f, &g);
    int64_t raw = 0;
    // Takes up to eight remaining bytes as they are, so times far outside those built from date
    // fields are converted as well.
    if (!numbers.empty()) std::memcpy(&raw, numbers.data(), std::min(sizeof raw, numbers.size()));
    DateTimeFromUnixTime(raw, &a, &b, &c, &e, &f, &g);
    return 0;
}
