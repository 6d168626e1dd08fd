/*
 * Holds the school-year values in one process-wide object; ApplySchoolYearSettings stores new
 * values and recomputes the calendar in one step, which a write through the reference alone does
 * not.
 */
#include "project/schoolyear.h"

#include <algorithm>

#include "model/calendar.h"
#include "model/weekshift.h"
#include "platform/sys.h"

SchoolYearSettings& schoolYearSettings()
{
    static SchoolYearSettings values = DefaultSchoolYearSettings();
    return values;
}

SchoolYearSettings DefaultSchoolYearSettings()
{
    SchoolYearSettings s;
    s.schoolYear = vt::sys::now().year;
    return s;
}

void ApplySchoolYearSettings(const SchoolYearSettings& values)
{
    schoolYearSettings() = values;
    setSchoolYearData(values.winterSemester.startDay, values.winterSemester.startMonth, values.schoolYear);
}

WeekChangeResult ExtendSchoolYear(int weeks)
{
    WeekChangeResult res = ShiftScheduleWeeks(weeks);
    if (res.status != 0) return res;
    // Works on a copy, taken only after the shift succeeded, so a refused shift leaves the values
    // alone.
    SchoolYearSettings v = schoolYearSettings();
    for (size_t t = 0; t < v.termFromWeek.size(); ++t) {
        // Terms are clamped in order: weeks 5 to 10 moved by 7 become 1 to 3.
        v.termFromWeek[t] = std::max(1, v.termFromWeek[t] - weeks);
        v.termToWeek[t] = std::max(v.termFromWeek[t], v.termToWeek[t] - weeks);
    }
    int day = v.winterSemester.startDay, month = v.winterSemester.startMonth;
    if (addDays(day, month, 7 * weeks, &day, &month) == 0) {
        v.winterSemester.startDay = day;
        v.winterSemester.startMonth = month;
    }
    ApplySchoolYearSettings(v);
    return res;
}
