/*
 * Owns the single settings record, resets parts of it to defaults and routes ini diagnostics to
 * the event log. The record is built on first use with its default templates filled in, and later
 * resets change it in place. None of them recomputes dayOrder, so SetDayOrder must run after a
 * change of FIRST_IS_SUNDAY.
 */
#include "model/settings.h"

#include "model/log.h"
#include "platform/ini.h"

// A bit cannot be computed from its position: GenerateByTutor is 0x2000 and the next entry is
// 0x8000.
const std::array<AdvancedFlagKey, 23> advancedFlagKeys{{
    {"AutoCalculateHrs", ADV_AUTO_CALCULATE_HRS},
    {"AllCapsReports", ADV_ALL_CAPS_REPORTS},
    {"ShowOtherSubgroups", ADV_SHOW_OTHER_SUBGROUPS},
    {"UniqueCourseNames", ADV_UNIQUE_COURSE_NAMES},
    {"ShowCommentsInPDF", ADV_SHOW_COMMENTS_IN_PDF},
    {"PDFCommentsAtWeekEnd", ADV_PDF_COMMENTS_AT_WEEK_END},
    {"PDFCommentsShowHour", ADV_PDF_COMMENTS_SHOW_HOUR},
    {"ShowConflictGroups", ADV_SHOW_CONFLICT_GROUPS},
    {"OldGroupsFirst", ADV_OLD_GROUPS_FIRST},
    {"ShowDurationMinutes", ADV_SHOW_DURATION_MINUTES},
    {"AutoAdjustGroupSizes", ADV_AUTO_ADJUST_GROUP_SIZES},
    {"FindStudentConflicts", ADV_FIND_STUDENT_CONFLICTS},
    {"AvoidAllDaysSixHours", ADV_AVOID_ALL_DAYS_SIX_HOURS},
    {"GenerateByTutor", ADV_GENERATE_BY_TUTOR},
    {"GenerateOverlapPrograms", ADV_GENERATE_OVERLAP_PROGRAMS},
    {"GenerateLectureExcerSequence", ADV_GENERATE_LECTURE_EXCER_SEQUENCE},
    {"ImportKVRCoursesFormat", ADV_IMPORT_KVR_COURSES_FORMAT},
    {"PersonnelRecordsFullLines", ADV_PERSONNEL_RECORDS_FULL_LINES},
    {"ExportCoursesFromPeriod", ADV_EXPORT_COURSES_FROM_PERIOD},
    {"ICalendarFormatExecType", ADV_ICALENDAR_FORMAT_EXEC_TYPE},
    {"AlwaysShowGroupNames", ADV_ALWAYS_SHOW_GROUP_NAMES},
    {"DoNotGenerateHolidays", ADV_DO_NOT_GENERATE_HOLIDAYS},
    {"ReallyDeleteHolidaySchedules", ADV_REALLY_DELETE_HOLIDAY_SCHEDULES},
}};

void InstallIniLog()
{
    vt::ini::setLogSink([](int level, const std::string& message) { qmzLog(level, "%s", message.c_str()); });
}

namespace {

// Every program that uses the settings logs the ini diagnostics.
const bool iniLogInstalled = (InstallIniLog(), true);

void fillDefaultTemplates(Settings& s)
{
    s.pdfTemplatesByDOW = {"LH075W060d075L155C155t040G440", "LH075W060d075R155C155t040G440",
                           "LH075W060d075R140L140C140t040G330", "LH075W060d075R155L155t040G440"};
    s.pdfTemplatesByDate = {"LN075d075H075C155L155t040G425", "LN075d075H075R155C155t040G425",
                            "LN070d070H075R140L140C140t040G325", "LN075d075H075R155L155t040G425"};
}

}  // namespace

Settings& settings()
{
    // Fills a local record, because SetDefaultTemplates would call settings() again during its own
    // initialisation.
    static Settings s = [] {
        Settings d;
        fillDefaultTemplates(d);
        return d;
    }();
    return s;
}

void SetDefaultTemplates()
{
    fillDefaultTemplates(settings());
}

void SetMiscDefaults()
{
    (void)iniLogInstalled;
    Settings& s = settings();
    // Starts with the defaults; whatever has to survive is carried over before it replaces the
    // whole record.
    Settings fresh;
    fresh.colors = s.colors;      // the colour scheme has its own defaults
    fresh.dayOrder = s.dayOrder;  // derived; follows the flags when they are taken over
    fresh.toScheduleHourMap = std::move(s.toScheduleHourMap);
    fresh.fromScheduleHourMap = std::move(s.fromScheduleHourMap);
    s = std::move(fresh);
    // Needed after the replacement, since a fresh Settings has empty template strings.
    SetDefaultTemplates();
}

void SetDefaultColorScheme()
{
    settings().colors = ColorScheme{};
}

void SetDayOrder()
{
    Settings& s = settings();
    // With the flag set, Monday to Saturday get 1-6, Sunday gets 0 and entry 7 becomes 2. Without
    // it they get 0-5, 6 and 1.
    int first = (s.settingsFlags & FIRST_IS_SUNDAY) ? 1 : 0;
    for (int d = 0; d < 6; ++d)
        s.dayOrder[size_t(d)] = first + d;
    s.dayOrder[6] = first ? 0 : 6;
    s.dayOrder[7] = first + 1;
}
