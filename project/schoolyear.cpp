#include "project/schoolyear.h"

#include "model/calendar.h"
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
