// The settings screen's working copy, rules, checks and take-over.
#include "project/miscsettings.h"

#include <algorithm>

#include "model/messages.h"
#include "model/trim.h"
#include "project/schoolyear.h"
#include "project/settingsfiles.h"

MiscSettingsEdit OpenMiscSettings()
{
    MiscSettingsEdit edit;
    edit.values = settings();
    edit.templates = PrepareTempTemplateStrings();
    return edit;
}

// Builds a fresh record, carries over what has to stay and then replaces the old one. Moving
// members out of `v` is fine because the last line assigns all of it; a new setting without a
// control has to be added to the carried values or it is reset.
void RestoreMiscDefaults(MiscSettingsEdit& edit)
{
    Settings& v = edit.values;
    Settings fresh;
    fresh.userName = v.userName;
    fresh.secondShiftFrom = v.secondShiftFrom;
    fresh.secondShiftTo = v.secondShiftTo;
    fresh.advancedFlags = v.advancedFlags;
    fresh.advanced = std::move(v.advanced);
    fresh.colors = v.colors;
    fresh.pdfTemplatesByDOW = v.pdfTemplatesByDOW;
    fresh.pdfTemplatesByDate = v.pdfTemplatesByDate;
    fresh.toScheduleHourMap = std::move(v.toScheduleHourMap);
    fresh.fromScheduleHourMap = std::move(v.fromScheduleHourMap);
    fresh.dayOrder = v.dayOrder;
    // Bits without a control keep their state.
    constexpr uint32_t hiddenSettings = MUST_FIRSTH | GENERATE_ALLOW_FORH | TWO_HOURS | FIVE_HOURS | COURSE_GROUPING;
    // Takes the hidden bits from the edit and the others from the defaults.
    fresh.settingsFlags = (fresh.settingsFlags & ~hiddenSettings) | (v.settingsFlags & hiddenSettings);
    constexpr uint32_t unusedDisplay = 0x2000;
    fresh.displayFlags = (fresh.displayFlags & ~unusedDisplay) | (v.displayFlags & unusedDisplay);
    // This mask works the other way round: it names the bits that are reset, and the rest stay. A
    // new bit in moreFlags is therefore kept unless it is added here.
    constexpr uint32_t shownMore = MANDATORY_CHECK_PROF | CHECK_S_TURNS | CHECK_S_GROUPS;
    fresh.moreFlags = (fresh.moreFlags & shownMore) | (v.moreFlags & ~shownMore);
    v = std::move(fresh);
}

// The primary range leads and the secondary one is widened to enclose it: with primary 3 to 8 and
// secondary 5 to 6, the secondary becomes 3 to 8.
void PrimaryRangeChanged(Settings& v)
{
    if (v.primaryTo < v.primaryFrom) v.primaryTo = v.primaryFrom;
    if (v.secondaryFrom > v.primaryFrom) v.secondaryFrom = v.primaryFrom;
    if (v.secondaryTo < v.primaryTo) v.secondaryTo = v.primaryTo;
}

void SecondaryRangeChanged(Settings& v)
{
    // The end is corrected before the primary range is compared with it. With secondary 4 to 8, a
    // primary range of 2 to 10 is cut to 4 to 8.
    if (v.secondaryTo < v.secondaryFrom) v.secondaryTo = v.secondaryFrom;
    if (v.primaryFrom < v.secondaryFrom) v.primaryFrom = v.secondaryFrom;
    if (v.primaryTo > v.secondaryTo) v.primaryTo = v.secondaryTo;
}

void ShowSaturdaysChanged(Settings& v)
{
    if (!(v.settingsFlags & SHOW_SATURDAYS)) FlagOff(&v.settingsFlags, SHOW_SUNDAYS);
}

MiscCheck ValidateMiscSettings(const Settings& v)
{
    MiscCheck c;
    if (v.primaryTo < v.primaryFrom || v.secondaryTo < v.secondaryFrom) {
        c.message = &MSC_DATA_VALIDATION_FAILED;
        c.title = &WARNING_TITLE;
        // When both ranges are reversed, the primary one gets the focus.
        c.control = v.primaryTo < v.primaryFrom ? "PRIMARY_TO" : "SECONDARY_TO";
        return c;
    }
    // Compares each pair once; any two equal block colours fail, and the focus goes to the first
    // colour whichever pair it was.
    for (size_t i = 0; i < v.blockColors.size(); ++i)
        for (size_t j = i + 1; j < v.blockColors.size(); ++j)
            if (v.blockColors[i] == v.blockColors[j]) {
                c.message = &MSC_COLORS_NOT_UNIQUE;
                c.title = &ERROR_TITLE;
                c.control = "COLOR_1";
                return c;
            }
    // A name made only of blanks counts as missing.
    if (TrimmedCopy(v.userName).empty()) {
        c.message = &MAIN_USER_MUST_BE_ENTERED;
        c.title = &ERROR_TITLE;
        c.control = "USER";
    }
    return c;
}

int ConfirmMiscSettings(const MiscSettingsEdit& edit)
{
    Settings& s = settings();
    // These three are read from the record in force before the assignment overwrites it, then put
    // back.
    const int mandatoryBreakProf = s.mandatoryBreakProf;
    const int secondShiftFrom = s.secondShiftFrom, secondShiftTo = s.secondShiftTo;
    s = edit.values;
    s.mandatoryBreakProf = mandatoryBreakProf;
    s.secondShiftFrom = secondShiftFrom;
    s.secondShiftTo = secondShiftTo;
    if (!(s.settingsFlags & SHOW_SATURDAYS)) FlagOff(&s.settingsFlags, SHOW_SUNDAYS);
    // Cuts texts to the stored limits; shorter ones pass unchanged. The edit itself is const and
    // keeps its full texts.
    s.longDateFormat = s.longDateFormat.substr(0, MAX_LONG_DATE_FORMAT);
    s.shortDateFormat = s.shortDateFormat.substr(0, MAX_SHORT_DATE_FORMAT);
    s.printHeader = s.printHeader.substr(0, MAX_PRINT_TEXT);
    for (std::string& l : s.printLegend) l = l.substr(0, MAX_PRINT_TEXT);
    s.userName = s.userName.substr(0, MAX_USER_NAME);
    ReadTempTemplateStrings(edit.templates);
    SetDayOrder();
    LoadDays();
    ApplySchoolYearSettings(schoolYearSettings());
    // A failure here returns before the templates are written, but the settings above are already
    // in force.
    if (SaveMiscDefaults() != 0) return -1;
    if (SaveTemplates() != 0) return -1;
    return 0;
}
