#pragma once
// The process-wide settings record: project-level options (also kept in the
// project file), machine-level options (qmz.settings), the colour scheme and
// the [Advanced] options (qmz.scheme), the column templates, and the four
// flag words read all over the program.
#include <array>
#include <cstdint>
#include <string>
#include <optional>
#include <vector>

#include "model/map.h"

// ---- settingsFlags (project level) ----
constexpr uint32_t TUTOR_SHOW_MODE = 0x1;
constexpr uint32_t USE_TIMELINE = 0x2;
constexpr uint32_t SHOW_SATURDAYS = 0x4;
constexpr uint32_t GENERATE_SATURDAYS = 0x8;
constexpr uint32_t USE_QUICK_INSERT = 0x10;
constexpr uint32_t CSV_PROFS_SHOW_ROOM = 0x20;
constexpr uint32_t CSV_GROUPS_SHOW_ROOM = 0x40;
constexpr uint32_t CSV_ROOMS_SHOW_COURSE = 0x80;
constexpr uint32_t ALLOW_MOBILE_EXPORT = 0x100;
constexpr uint32_t CSV_PROFS_ONE_ONE = 0x200;
constexpr uint32_t GENERATE_ALLOW_EMPTY = 0x400;
constexpr uint32_t GENERATE_PAUSE_ONE = 0x800;
constexpr uint32_t MUST_FIRSTH = 0x1000;
constexpr uint32_t SHOW_SUNDAYS = 0x2000;  // only together with SHOW_SATURDAYS
constexpr uint32_t GENERATE_SUNDAYS = 0x4000;
constexpr uint32_t SORT_GROUPS = 0x8000;
constexpr uint32_t GENERATE_ALLOW_FORH = 0x10000;
constexpr uint32_t TWO_HOURS = 0x20000;
constexpr uint32_t FIVE_HOURS = 0x40000;
constexpr uint32_t COURSE_GROUPING = 0x80000;
constexpr uint32_t CSV_ROOMS_SHOW_ALL = 0x100000;
constexpr uint32_t FIRST_IS_SUNDAY = 0x200000;
constexpr uint32_t MANDATORY_BREAK_CHECK = 0x400000;
constexpr uint32_t ALTERNATIVE_IMPORT = 0x800000;

constexpr uint32_t DEFAULT_SETTINGS_FLAGS = 0x8DF2;

// ---- displayFlags (machine level) ----
constexpr uint32_t LOAD_LAST = 0x1;
constexpr uint32_t PRINT_DATES = 0x2;
constexpr uint32_t PRINT_PROGRAM_NAME = 0x4;
constexpr uint32_t PRINT_BRANCH_NAME = 0x8;
constexpr uint32_t PRINT_YEAR = 0x10;
constexpr uint32_t PRINT_DYNAMIC_LINES = 0x20;
constexpr uint32_t PRINT_LEGEND = 0x40;
constexpr uint32_t PRINT_WHOLE_COURSE = 0x80;
constexpr uint32_t PRINT_TUTOR = 0x100;
constexpr uint32_t PRINT_WHOLE_ROOM = 0x200;
constexpr uint32_t ALLOW_SAME_GROUPS = 0x400;
constexpr uint32_t FIRST_IS_FIRST_NAME = 0x800;
constexpr uint32_t SHOW_SUBGROUPS = 0x1000;
constexpr uint32_t SHOW_UNDEFINED = 0x2000;  // hours not placed: turns without tutor, hours or groups too
constexpr uint32_t ANCHORS_SAME_DAY = 0x4000;
constexpr uint32_t HIDE_DISABLED = 0x8000;
constexpr uint32_t SHOW_REPLACED = 0x10000;
constexpr uint32_t MOBILE_HIDE_PROFS = 0x20000;
constexpr uint32_t MOBILE_HIDE_GROUPS = 0x40000;
constexpr uint32_t USE_APPROVAL = 0x80000;
constexpr uint32_t MOODLE = 0x100000;
constexpr uint32_t POWERCAMPUS = 0x200000;
constexpr uint32_t USE_POINTS = 0x400000;
constexpr uint32_t SYNC = 0x800000;

constexpr uint32_t DEFAULT_DISPLAY_FLAGS = 0x18003;

// ---- moreFlags (project level only) ----
constexpr uint32_t MANDATORY_CHECK_PROF = 0x1;
constexpr uint32_t CHECK_S_TURNS = 0x4;
constexpr uint32_t CHECK_S_GROUPS = 0x8;

// ---- advancedFlags (qmz.scheme [Advanced] only) ----
constexpr uint32_t ADV_AUTO_CALCULATE_HRS = 0x1;
constexpr uint32_t ADV_ALL_CAPS_REPORTS = 0x2;
constexpr uint32_t ADV_SHOW_OTHER_SUBGROUPS = 0x4;
constexpr uint32_t ADV_UNIQUE_COURSE_NAMES = 0x8;
constexpr uint32_t ADV_SHOW_COMMENTS_IN_PDF = 0x10;
constexpr uint32_t ADV_PDF_COMMENTS_AT_WEEK_END = 0x20;
constexpr uint32_t ADV_PDF_COMMENTS_SHOW_HOUR = 0x40;
constexpr uint32_t ADV_SHOW_CONFLICT_GROUPS = 0x80;
constexpr uint32_t ADV_OLD_GROUPS_FIRST = 0x100;
constexpr uint32_t ADV_SHOW_DURATION_MINUTES = 0x200;
constexpr uint32_t ADV_AUTO_ADJUST_GROUP_SIZES = 0x400;
constexpr uint32_t ADV_FIND_STUDENT_CONFLICTS = 0x800;
constexpr uint32_t ADV_AVOID_ALL_DAYS_SIX_HOURS = 0x1000;
constexpr uint32_t ADV_GENERATE_BY_TUTOR = 0x2000;
constexpr uint32_t ADV_GENERATE_OVERLAP_PROGRAMS = 0x8000;
constexpr uint32_t ADV_GENERATE_LECTURE_EXCER_SEQUENCE = 0x10000;
constexpr uint32_t ADV_IMPORT_KVR_COURSES_FORMAT = 0x20000;
constexpr uint32_t ADV_PERSONNEL_RECORDS_FULL_LINES = 0x40000;
constexpr uint32_t ADV_EXPORT_COURSES_FROM_PERIOD = 0x80000;
constexpr uint32_t ADV_ICALENDAR_FORMAT_EXEC_TYPE = 0x100000;
constexpr uint32_t ADV_ALWAYS_SHOW_GROUP_NAMES = 0x200000;
constexpr uint32_t ADV_DO_NOT_GENERATE_HOLIDAYS = 0x400000;
constexpr uint32_t ADV_REALLY_DELETE_HOLIDAY_SCHEDULES = 0x800000;

constexpr uint32_t DEFAULT_ADVANCED_FLAGS = 140;  // ShowOtherSubgroups, UniqueCourseNames, ShowConflictGroups

// The [Advanced] key of each bit of advancedFlags, in bit order.
struct AdvancedFlagKey {
    const char* key;
    uint32_t bit;
};
extern const std::array<AdvancedFlagKey, 23> advancedFlagKeys;

// ---- flag-word helpers ----
inline void FlagOn(uint32_t* word, uint32_t bits) { *word |= bits; }
inline void FlagOff(uint32_t* word, uint32_t bits) { *word &= ~bits; }
// Clears the bits when any of them is set, else sets them.
inline void FlipFlag(uint32_t* word, uint32_t bits) { *word = (*word & bits) ? (*word & ~bits) : (*word | bits); }
inline void SetFlag(uint32_t* word, uint32_t bits, int on) { on ? FlagOn(word, bits) : FlagOff(word, bits); }

// ---- colour scheme (qmz.scheme [QMZColorScheme], 0xRRGGBB) ----
constexpr uint32_t COLOR_TRANSPARENT = 0x1000000;

struct ColorScheme {
    uint32_t BkGrColor = 0x798DA1;
    uint32_t AllocColor = 0xEEF53A;
    uint32_t SelAllocColor = 0xF8CD71;
    uint32_t OccuColor = 0xC1CDD8;
    uint32_t OverlapColor = 0xA0B2C3;
    uint32_t HolidayColor = 0xFF8C6F;
    uint32_t NoteColor = 0x67CF96;
    uint32_t VacantColor = 0x00FFFF;
    uint32_t SwappableColor = 0x008080;
    uint32_t SwapDestColor = 0xFF00FF;
    uint32_t SwapSourceColor = 0x0000FF;
    uint32_t LabelColor = 0xFFFFFF;
    uint32_t ActiveCompColor = 0xA0CE45;
    uint32_t ContainerColor = 0xA2B5C8;
    uint32_t FrameColor = COLOR_TRANSPARENT;
    uint32_t DecorationColor = 0xC8D8E8;
    uint32_t ListBkColor = 0xFFFFFF;
    uint32_t InsufficientRightsColor = 0xFF0000;

    int UseWindowsStyle = 0;  // [QMZStyle]
    bool operator==(const ColorScheme&) const = default;
};

// One automatic mailing entry of [Advanced] (MailingDay<i> ... MailingBody<i>).
struct MailingEntry {
    int day = -1;
    int hour = -1;
    int languageId = 0;
    std::string dbConnection;  // may hold a password: never logged
    std::string subject;
    std::string body;
    bool operator==(const MailingEntry&) const = default;
};

// ---- [Advanced] options of qmz.scheme (besides advancedFlags) ----
struct AdvancedSettings {
    int ShowScreenAtConflictNo = 100;
    int OblRowHeight = 27;
    int ConflictRowHeight = 27;
    int KeepFilesMode = 0;
    int MoodleRetries = 10;
    int AllowBlockPauseSize = 0;
    int SupportCodeInTurnPart = 0;
    int ShowStudentsNumWithGroups = 0;
    int ShowActualStudentsNumWithCourses = 0;
    int CompatibilityModeSelectLecturers = 0;
    int AddPauseAfterEachHour = 0;
    int IgnoreConflictIfEnoughHours = 0;
    int FindConflictsScheduleReservation = 1;
    int FindConflictsReservationReservation = 1;
    int SolveTurnFlagsCompatibility = 0;
    int TurnOffDetailedCourseInfo = 0;
    int DoNotDisplayCourseCodesOnSchedule = 0;
    int ShowOnlyLastRoomNamePartSize = 10;
    int IgnoreNotPublishToWebForPDF = 0;
    int DoNotSaveRecoveryFiles = 0;
    int PrintDividerForGroups = 24;
    int GenBigNumberOfStudents = 70;

    std::string HiddenViews;  // at most 4 characters

    // LDAP import of tutors; texts at most 255 characters.
    std::string LDAPHost, LDAPPort, LDAPLoginDN;
    std::string LDAPPassword;  // secret: never logged or shown
    std::string LDAPSearchBase, LDAPAttributeNAME, LDAPAttributeSURNAME, LDAPAttributeDESCRIPTION,
        LDAPAttributeEMAIL, LDAPAttributeEMPLOYEENUMBER, LDAPAttributeUserPrincipalName,
        LDAPAttributeEMPLOYEECODE, LDAPAttributeFLAGS, LDAPTargetCharacterSet;
    std::string LDAPAttributeActivePerson = "UserAccountControl";
    int LDAPAlwaysImportBeforeSaveToDB = 0;
    int LDAPStartTLS = 0;  // 1: TLS started on an ldap:// connection before the login
    int LDAPAttributeFLAGSPHYSICAL1 = 1;
    int LDAPAttributeActiveOnVal = 512;
    int LDAPAttributeActiveOffVal = 514;

    // Periods "%d-%d" of school weeks.
    int DefaultTurnPeriodFrom = 0, DefaultTurnPeriodTo = 0;
    int PdfExportPeriodFrom = 1, PdfExportPeriodTo = 52;

    // BlockedYears: the programme years it names, when the key is present.
    std::optional<std::vector<int>> BlockedYears;

    int ResetCourseHistoryWeeks = 0;

    // Automatic mailing and the mobile upload.
    int MailingEnable = 0;
    int MailingExitWhenFinished = 0;
    std::string MailingBlatMailer;            // at most 4095 characters
    std::string MailingMailerProfile = "gmailsmtp";  // the outside mailer's profile
    std::string MailingMailerServer = "localhost";   // the outside mailer's server (a local relay)
    std::vector<MailingEntry> mailingEntries; // entries 1 .. MailingEnable, index 0 is entry 1
    int DoNotSendMobileData = 1;

    // Mail of timetables. Without MailProgram every mail goes over SMTP to
    // SmtpServer:SmtpPort (port 0: 25, or 465 with SmtpTls 2); SmtpTls 0
    // plain, 1 STARTTLS required, 2 TLS from the first byte (smtps). Texts
    // at most 255 characters.
    std::string SmtpServer = "localhost";
    int SmtpPort = 0;
    int SmtpTls = 0;
    std::string SmtpUser;
    std::string SmtpPassword;  // secret: never logged or shown
    std::string SmtpSender;    // empty: <login name>@<host name>
    int SmtpTimeout = 30;      // seconds for one mail; 0 no limit of its own
    std::string MailProgram;   // outside mail program (path); empty: SMTP
    int MailProgramTimeout = 300;  // seconds; 0 waits without limit

    // The planning-board program (searched on PATH without a '/') and how
    // long the exchange waits for it, in seconds (0 or less: 28800, eight hours).
    std::string FennoplanProgram = "Fennoplan.exe";  // at most 1023 characters
    int FennoplanTimeout = 28800;
    bool operator==(const AdvancedSettings&) const = default;
};

// ---- column templates of the PDF timetables ----
enum TemplateKind { TemplateRoom = 0, TemplateTutor = 1, TemplateGroup = 2, TemplateCourse = 3 };
using PdfTemplateSet = std::array<std::string, 4>;  // room, tutor, group, course

// ---- the record ----
struct Settings {
    uint32_t settingsFlags = DEFAULT_SETTINGS_FLAGS;
    uint32_t displayFlags = DEFAULT_DISPLAY_FLAGS;
    uint32_t moreFlags = 0;
    int viewMode = 1;
    int defaultSeats = 30;
    int primaryFrom = 2, primaryTo = 9;
    int secondaryFrom = 0, secondaryTo = 13;
    int secondShiftFrom = 14, secondShiftTo = 21;
    int generatorIterations = 2;
    int iterationsProf = 64;
    int iterationsGrp = 64;
    int maxGrpHrs = 10, maxTutHrs = 10;
    int maxGrpHrsWeek = 70, maxTutHrsWeek = 70;
    int maxGrpTrvls = 1, maxTutTrvls = 1;
    int locSelMode = 2;
    int mandatoryBreak = 4;
    int mandatoryBreakProf = 4;
    int warnProfHrs = 40;
    int warnGrps1 = 15, warnGrps2 = 30;
    int firstHour = 2, lastHour = 18;
    std::array<uint32_t, 6> blockColors{0xC30012, 0xCC6600, 0xFF9900, 0xFFFF66, 0x60E03D, 0x0099FF};
    std::string longDateFormat = "%dd.%mm.%yyyy";  // at most 15 characters
    std::string shortDateFormat = "%d.%m";         // at most 10 characters
    char csvSeparator = ';';
    std::string printHeader;                       // at most 100 characters
    std::array<std::string, 3> printLegend;        // at most 100 characters each
    std::string userName = "User";
    int sendFormat = 0;
    int sendIcs = 1;
    int nextPage = 0;
    int grGridTimeLim = 96;
    uint16_t doubleDuration = 60;  // minutes of a teaching hour
    uint16_t roomPriority = 0;
    uint32_t advancedFlags = DEFAULT_ADVANCED_FLAGS;

    AdvancedSettings advanced;
    ColorScheme colors;

    PdfTemplateSet pdfTemplatesByDOW;
    PdfTemplateSet pdfTemplatesByDate;

    // Hour mappings (qmz.toschmap, qmz.fromschmap): counted units to time
    // slots and time slots to counted units; keys 1 .. 96 by default.
    IntMap toScheduleHourMap;
    IntMap fromScheduleHourMap;

    // Derived from FIRST_IS_SUNDAY by SetDayOrder: entries 0..6 are the
    // columns of Monday .. Sunday, entry 7 the reference word (s + 1).
    std::array<int, 8> dayOrder{0, 1, 2, 3, 4, 5, 6, 1};
};

constexpr int MAX_LONG_DATE_FORMAT = 15;
constexpr int MAX_SHORT_DATE_FORMAT = 10;
constexpr int MAX_PRINT_TEXT = 100;
constexpr int MAX_USER_NAME = 100;

// The one settings record of the process.
Settings& settings();
// The scheme's colour of occupied cells (OccuColor): the conflicts screen's
// selected row, the lessons of the grid, taken weeks.
inline uint32_t occuColor() { return settings().colors.OccuColor; }

// Every default of the record except the colour scheme and the hour maps:
// flags, values, [Advanced] options, userName "User", the default column
// templates.
void SetMiscDefaults();
void SetDefaultColorScheme();
// Fills both template sets with the default templates.
void SetDefaultTemplates();
// Recomputes dayOrder from FIRST_IS_SUNDAY.
void SetDayOrder();

// Points the ini layer's diagnostics at the event log.
void InstallIniLog();
