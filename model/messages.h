#pragma once
// The message bundle: every text the user reads that is not a panel label.
// One process-wide text per key, named after its key (ERROR_TITLE is the
// title of error popups), loaded together from a language pack and replaced
// as a whole on a change of language.
//
// Each key carries the conversions its use expects ("%s", "%d%d", "" for a
// plain text; classes as conversionsOf in model/textformat.h). A pack text
// whose conversions differ is not taken: the key gets its not-found text and
// a WARNING is logged, so no pack text can reach a formatter in a shape its
// callers do not expect.
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// X(KEY, expected conversions), in loading order.
#define VT_MESSAGE_KEYS(X) \
    X(UNDEFINED_TEACHER_STR, "") \
    X(WARNING_TITLE, "") \
    X(ERROR_TITLE, "") \
    X(DELETE_TITLE, "") \
    X(PROMPT_TITLE, "") \
    X(CONFIRMATION_TITLE, "") \
    X(MESSAGE_TITLE, "") \
    X(YES_TEXT, "") \
    X(NO_TEXT, "") \
    X(CONFIRM_TEXT, "") \
    X(CANCEL_TEXT, "") \
    X(CLOSE_TEXT, "") \
    X(INVALID_PASSWORD_TEXT, "") \
    X(AGH_NAME_INPUT, "") \
    X(AGH_DISPLAY_MESSAGE_INPUT_TEXT, "") \
    X(CMN_SEATS, "") \
    X(DTU_WRONG_MONTH, "") \
    X(DTU_WRONG_DAY, "%d") \
    X(DTU_WRONG_WEEK, "") \
    X(DBI_ERROR_TITLE, "") \
    X(DBI_ERROR_MSG, "%s%s") \
    X(ATU_TOO_MANY_TUTORS, "") \
    X(AST_GROUP_FULL, "") \
    X(ECO_DELETE_TURN_TEXT, "") \
    X(ECO_TUTOR_NEEDED, "") \
    X(ECO_NO_TUTOR_SELECTED, "") \
    X(ECO_APPLY_NEEDED, "") \
    X(ECO_TOO_MANY_BRANCHES, "") \
    X(ECO_DELETE_COURSE_PART_TEXT, "") \
    X(ECO_DELETE_GROUPS, "") \
    X(ECO_NO_ROMS_AVAILABLE, "") \
    X(ECO_ADD_EXEC_TYPE, "") \
    X(ECO_NO_TURN_SELECTED, "") \
    X(EGR_DUPLICATE_GROUP_NOTE, "%s") \
    X(EGR_NO_NAME, "") \
    X(EPR_DEFAULT_NAME, "") \
    X(EPR_DELETE_CHECK_MESSAGE, "%s") \
    X(EPR_SHORTEN_PROGRAM, "") \
    X(EPR_DUPLICATE_NAME, "") \
    X(ERO_NO_NAME, "") \
    X(ERO_DELETE_TEXT, "") \
    X(ESC_TURN, "") \
    X(ESC_OUT_OF_BOUNDS, "") \
    X(ESC_ROOM_RESERVED, "") \
    X(ESC_TUTOR_BLOCKED, "") \
    X(ESC_GROUP_BLOCKED, "") \
    X(ESC_ROOM_ALLOCATED, "") \
    X(ESC_TUTOR_ALLOCATED, "") \
    X(ESC_GROUP_ALLOCATED, "") \
    X(ESC_TOO_MANY_HOURS, "") \
    X(ESC_TOO_MANY_HOURS_DETAILS, "%f%f%s") \
    X(ESC_TOO_FEW_HOURS, "") \
    X(ESC_NO_ROOM_SELECTED, "") \
    X(ESC_NO_TURNPART_SELECTED, "") \
    X(ESC_COURSE_NAME_EMPTY, "") \
    X(ESC_DUPLICATE_COURSE_NAME, "") \
    X(ESC_TOO_FEW_BRANCHES_SELECTED, "") \
    X(ESC_WRONG_DISTRIBUTION, "%d") \
    X(ESC_ADJUST_SCHEDULES, "") \
    X(ESC_ADJUST_TURN_PERIOD, "") \
    X(ESC_DELETE_FROM_SCHEDULE, "") \
    X(ESC_NO_GROUPS, "") \
    X(DONGLE_NOT_VERSION, "") \
    X(ETU_NO_SURNAME, "") \
    X(ETU_NO_NAME, "") \
    X(MAIN_INPUT_COMMENT, "") \
    X(MAIN_NO_PASSWORD, "") \
    X(MAIN_OCCUPANCY_HOURS, "") \
    X(MAIN_ERR_ADVANCED_TIMING, "") \
    X(MAIN_ERR_ANCHORS, "") \
    X(MAIN_NOTE_EXIST, "") \
    X(MAIN_NOTIFICATION_WARN, "") \
    X(MAIN_NO_FILES_TO_DISPLAY, "") \
    X(MAIN_NO_EMAILS_TO_SHOW, "") \
    X(MAIN_NO_DEFINED_DATA_TO_CONTINUE, "") \
    X(MAIN_SORT, "") \
    X(MAIN_SURE_TO_DELETE_PROJECT, "") \
    X(MAIN_CANNOT_DELETE_SUPERVISOR, "") \
    X(MAIN_DAYS_LEFT, "%d") \
    X(MAIN_STARTUPS_LEFT, "%d") \
    X(MAIN_FAILED, "") \
    X(MAIN_FILE_ACCESS, "%s%s") \
    X(MAIN_ERR_FENNO, "") \
    X(MAIN_IO_ERROR, "") \
    X(BRANCH_NAME, "") \
    X(BRANCH_POINTS, "") \
    X(BRANCH_TRANS, "") \
    X(BRANCH_CODE, "") \
    X(BRANCH_STUD, "") \
    X(BRANCH_GROUPS, "") \
    X(BRANCH_STUD_GROUP, "") \
    X(MAIN_IO_FILE_NA, "%s") \
    X(MAIN_CANNOT_DELETE_TUTOR, "") \
    X(MAIN_DELETE_TUTOR, "") \
    X(MAIN_DELETE_TUTORS, "") \
    X(MAIN_LDAP_OK, "") \
    X(MAIN_CANNOT_SEND_MOBILE_DATA, "") \
    X(MAIN_ORGANIZATION_DETAILS, "") \
    X(MAIN_INVALID_FILE_FOR_EXAM, "") \
    X(MAIN_IS_ALLOCATED_1, "") \
    X(MAIN_IS_ALLOCATED_2, "") \
    X(MAIN_IS_ALLOCATED_3, "") \
    X(MAIN_IS_ALLOCATED_4, "") \
    X(MAIN_DELETE_EXCESS_HOURS, "") \
    X(MAIN_DELETE_EXCESS_HOURS_REST, "") \
    X(MAIN_STUDENT_1, "") \
    X(MAIN_STUDENT_2, "") \
    X(MAIN_STUDENT_3, "") \
    X(MAIN_STUDENT_4, "") \
    X(MAIN_CITY, "") \
    X(MAIN_ORGANIZATION, "") \
    X(MAIN_WRONG_NUM_OF_STUDENTS, "%d%s%s") \
    X(MAIN_TOO_FEW, "") \
    X(MAIN_NAME, "") \
    X(MAIN_ID, "") \
    X(MAIN_ALL, "") \
    X(MAIN_TOO_MANY, "") \
    X(MAIN_SAVE_FILE_TITLE, "") \
    X(MAIN_LOAD_FILE_TITLE, "") \
    X(MAIN_ENTER_BRANCH_CODE, "") \
    X(MAIN_ENTER_YEAR, "") \
    X(MAIN_PRESERVE_DATA, "") \
    X(MAIN_DATA_WILL_BE_LOST, "") \
    X(MAIN_DELETE_GROUP, "%s") \
    X(MAIN_TOO_MANY_TUTORS, "") \
    X(MAIN_TOO_MANY_GROUPS, "") \
    X(MAIN_NO_GROUP_SELECTED, "") \
    X(MAIN_IMPORT_FINISHED, "") \
    X(MAIN_EXAM_DATA, "") \
    X(MAIN_IMPORT_FAILED, "") \
    X(MAIN_DB_UNLOCK, "%s%s") \
    X(MAIN_DELETE_NON_ACTIVE, "") \
    X(MAIN_CONFIRM_WEEKS, "") \
    X(MAIN_TURN_PART_DIFFERENCE, "") \
    X(MAIN_CONFIRM_HOURS, "") \
    X(MAIN_DB_WRONG_LOCKCODE, "") \
    X(MAIN_DB_LOCKED, "") \
    X(MAIN_END_OF_DAY, "") \
    X(MAIN_DB_IMPORT_FINISHED, "") \
    X(MAIN_ROOM_DATA_FILE_SELECT, "") \
    X(MAIN_DELETE_SCHEDULE, "") \
    X(MAIN_VIEW_TOOLTIP, "") \
    X(MAIN_ROOM_TOOLTIP, "") \
    X(MAIN_TUTOR_TOOLTIP, "") \
    X(MAIN_GROUP_TOOLTIP, "") \
    X(MAIN_TABLE_TOOLTIP, "") \
    X(MAIN_OBLIGATIONS_TOOLTIP, "") \
    X(MAIN_OPTIMIZE_TOOLTIP, "") \
    X(MAIN_VIEWMODE_TOOLTIP, "") \
    X(MAIN_SAVE_TOOLTIP, "") \
    X(MAIN_SCH_COURSE_TOOLTIP, "") \
    X(MAIN_SCH_TURNPART_TOOLTIP, "") \
    X(MAIN_SCH_ADD_GROUP_TOOLTIP, "") \
    X(MAIN_SCH_REMOVE_GROUP_TOOLTIP, "") \
    X(MAIN_SCH_ROOM_TOOLTIP, "") \
    X(MAIN_NO_TUTORS, "") \
    X(MAIN_NO_COURSES, "") \
    X(MAIN_NO_ROOMS, "") \
    X(MAIN_NO_GROUPS, "") \
    X(MAIN_DB_EXP_REWRITE_WARNING, "") \
    X(MAIN_YEAR_INPUT, "") \
    X(MAIN_GROUP_NOT_FULL, "") \
    X(MAIN_GROUP_TOO_FULL, "") \
    X(MAIN_FROM_OR_TO_EMPTY, "") \
    X(MAIN_DELETE_BRANCH, "%s") \
    X(MAIN_GROUP, "") \
    X(MAIN_RELEASE_GROUPS, "") \
    X(MAIN_RELEASE_ALL_GROUPS, "") \
    X(MAIN_NOT_ALLOCATED_TITLE, "") \
    X(MAIN_ALL_SCHEDULES_LOCKED, "") \
    X(MAIN_STUDENTS, "") \
    X(MAIN_COURSES, "") \
    X(MAIN_LECTURERS, "") \
    X(MAIN_ROOMS, "") \
    X(MAIN_PROGRAMS, "") \
    X(MAIN_RESERVATIONS, "") \
    X(MAIN_EXAMS, "") \
    X(MAIN_CONSTRAINTS, "") \
    X(MAIN_ALL_SCHEDULES_UNLOCKED, "") \
    X(MAIN_CURRENT_SCHEDULES_LOCKED, "") \
    X(MAIN_CURRENT_SCHEDULES_UNLOCKED, "") \
    X(MAIN_DELETE_COURSE, "") \
    X(MAIN_APPLY_GROUP_CHANGES, "") \
    X(MAIN_UNLOCKED_PROCESSES_LOST, "") \
    X(MAIN_DB_EXPORT_COMPLETED, "") \
    X(MAIN_DB_EXPORT_FAILED, "") \
    X(MAIN_COPY, "") \
    X(MAIN_MOVE, "") \
    X(MAIN_TEXT, "") \
    X(MAIN_CANNOT_COPY_ON_SELF, "") \
    X(MAIN_ENTER_USER, "") \
    X(MAIN_HISTORYLOG_EXPORT_DESC, "") \
    X(MAIN_INSUFFICIENT_RIGHTS, "") \
    X(MAIN_LOCKED_STR, "") \
    X(MAIN_CONFIRM_STUDENTS, "") \
    X(MAIN_SELECT_DIRECTORY, "") \
    X(MAIN_FINAL_EXAMS, "") \
    X(MAIN_EXAMS_PROJECT, "") \
    X(MAIN_EXAMS_PROJECT_LOAD, "") \
    X(MAIN_CANNOT_SAVE, "%s") \
    X(MAIN_OVERWRITE_FILE, "%s") \
    X(MAIN_NO_EXAM_PROJECT, "") \
    X(MAIN_CANNOT_DELETE_PROJECT_FILES, "") \
    X(MAIN_NO_HALLS, "") \
    X(MAIN_NO_PERIODS, "") \
    X(MAIN_USER_MUST_BE_ENTERED, "") \
    X(MAIN_FULL_DOW_0, "") \
    X(MAIN_FULL_DOW_1, "") \
    X(MAIN_FULL_DOW_2, "") \
    X(MAIN_FULL_DOW_3, "") \
    X(MAIN_FULL_DOW_4, "") \
    X(MAIN_FULL_DOW_5, "") \
    X(MAIN_FULL_DOW_6, "") \
    X(DEMO_PLUG_DONGLE, "") \
    X(DEMO_TITLE, "") \
    X(CSV_SUCCESS, "") \
    X(CSV_YEAR, "") \
    X(CSV_LECTURER, "") \
    X(CSV_GROUP, "") \
    X(CSV_WEEK, "") \
    X(CSV_DAY, "") \
    X(CSV_TIME, "") \
    X(CSV_ROOM, "") \
    X(CSV_FROM, "") \
    X(CSV_TO, "") \
    X(CSV_WEEK_L, "") \
    X(CSV_WEEK_L2, "") \
    X(CSV_DOW_0, "") \
    X(CSV_DOW_1, "") \
    X(CSV_DOW_2, "") \
    X(CSV_DOW_3, "") \
    X(CSV_DOW_4, "") \
    X(CSV_DOW_5, "") \
    X(CSV_DOW_6, "") \
    X(CSV_DATE, "") \
    X(CSV_HOUR, "") \
    X(CSV_COURSE, "") \
    X(CSV_COURSE_TYPE, "") \
    X(CSV_TYPE, "") \
    X(CSV_CODE, "") \
    X(CSV_PROGRAM, "") \
    X(PDF_DAY, "") \
    X(PDF_HR, "") \
    X(PDF_GROUP_NOTE, "") \
    X(PDF_ROOM, "") \
    X(PDF_WEEK, "") \
    X(PDF_DATE, "") \
    X(PDF_COURSE, "") \
    X(PDF_COURSE_TYPE, "") \
    X(PDF_GROUP, "") \
    X(PDF_PROGRAM, "") \
    X(PDF_BRANCH, "") \
    X(PDF_DURATION, "") \
    X(PDF_DOW_0, "") \
    X(PDF_DOW_1, "") \
    X(PDF_DOW_2, "") \
    X(PDF_DOW_3, "") \
    X(PDF_DOW_4, "") \
    X(PDF_DOW_5, "") \
    X(PDF_DOW_6, "") \
    X(PDF_DOW_SHORT_0, "") \
    X(PDF_DOW_SHORT_1, "") \
    X(PDF_DOW_SHORT_2, "") \
    X(PDF_DOW_SHORT_3, "") \
    X(PDF_DOW_SHORT_4, "") \
    X(PDF_DOW_SHORT_5, "") \
    X(PDF_DOW_SHORT_6, "") \
    X(PRNT_PROGRAM, "") \
    X(PRNT_BRANCH, "") \
    X(PRNT_YEAR, "") \
    X(PRNT_GROUPS, "") \
    X(PRNT_LEGEND, "") \
    X(EOC_GROUP_BLOCKED, "") \
    X(EOC_TUTOR_BLOCKED, "") \
    X(EOC_ROOM_BLOCKED, "") \
    X(EOC_ROOM_ALLOCATED, "") \
    X(EOC_GROUP_ALLOCATED, "") \
    X(EOC_TUTOR_ALLOCATED, "") \
    X(EOC_DETAIL_DESCRIPTION, "%s%s%s%s%d%s%d%s%s%s%s") \
    X(EOC_DETAILS_SEPARATOR, "") \
    X(EOC_DETAILS, "") \
    X(EOC_NO_DETAILS, "") \
    X(OPT_CANCEL_TITLE, "") \
    X(OPT_CANCEL_TEXT, "") \
    X(OPT_CONTINUE, "") \
    X(OPT_CANCEL, "") \
    X(OPT_OPTIMIZATION_FINISHED, "%d%d") \
    X(OPT_MAN_PROCESSING, "") \
    X(OPT_MAN_REPORT, "") \
    X(OPT_MAN_PAUSES, "%d%d%d") \
    X(OPT_OPTIMIZATION_FINISHED_BD, "") \
    X(RSV_CANNOT_INSERT, "") \
    X(SEL_PROGRAMS_ALL, "") \
    X(SEL_BRANCHES_ALL, "") \
    X(SEL_CHOOSE, "") \
    X(SEL_YEAR, "") \
    X(SRO_NO_ROOM, "") \
    X(STU_YEAR, "") \
    X(XMH_SAVING_ROOMS, "") \
    X(XMH_SAVING_TUTORS, "") \
    X(XMH_SAVING_PROGRAMS, "") \
    X(XMH_SAVING_BRANCHES, "") \
    X(XMH_SAVING_GROUPS, "") \
    X(XMH_SAVING_RESERVATIONS, "") \
    X(XMH_SAVING_COURSES, "") \
    X(XMH_SAVING_STUDENTS, "") \
    X(XMH_SAVING_SCHEDULES, "") \
    X(XMH_LOADING_ROOMS, "") \
    X(XMH_LOADING_TUTORS, "") \
    X(XMH_LOADING_PROGRAMS, "") \
    X(XMH_LOADING_BRANCHES, "") \
    X(XMH_LOADING_GROUPS, "") \
    X(XMH_LOADING_RESERVATIONS, "") \
    X(XMH_LOADING_COURSES, "") \
    X(XMH_LOADING_STUDENTS, "") \
    X(XMH_LOADING_SCHEDULES, "") \
    X(XMH_NO_PROGRAMS, "") \
    X(XMH_CANT_LOAD_ENCHANCED_FILE, "") \
    X(RMP_DEFAULT_NAME, "") \
    X(RMP_DELETE_CHECK_MESSAGE, "%s") \
    X(EXT_DEFAULT_NAME, "") \
    X(EXT_DELETE_CHECK_MESSAGE, "%s") \
    X(EXT_DELETE_CONFIRMATION, "") \
    X(EXT_DUPLICATE_NAME, "") \
    X(ABO_VERSION_TEXT, "") \
    X(ABO_RIGHTS_RESERVED, "") \
    X(ABO_MOBILE_KEY, "") \
    X(ABO_NOT_INSTALLED, "") \
    X(MSC_DATA_VALIDATION_FAILED, "") \
    X(MSC_SAVE_FAILED, "") \
    X(MSC_COLORS_NOT_UNIQUE, "") \
    X(SCD_ENTER_HOLIDAY, "%s") \
    X(ELO_ADD_CITY, "") \
    X(ELO_ADD_BUILDING, "") \
    X(ELO_RENAME, "%s") \
    X(IMP_MERGE_NA, "") \
    X(RES_ADD_ITEM_TEXT, "") \
    X(RES_EDIT_ITEM_TEXT, "") \
    X(RES_DELETE_ITEM_TEXT, "") \
    X(RES_DELETE_WEEK_ITEM_TEXT, "") \
    X(RES_VALIDATION_FAILED_TEXT, "") \
    X(RES_OVERLAP_TEXT, "") \
    X(CFLT_LEGEND, "%s%s%s%s%s") \
    X(CFLT_ROOM, "") \
    X(CFLT_WEB, "") \
    X(CFLT_TUTOR, "") \
    X(CFLT_GROUP, "") \
    X(CFLT_WEEKPOS, "") \
    X(CFLT_STUDENT, "") \
    X(CFLT_CHECKED, "%d%d%d") \
    X(CFLT_FOUND, "%d") \
    X(TMPL_NODATA, "") \
    X(TMPL_HOUR, "") \
    X(TMPL_ROOM, "") \
    X(TMPL_PERIOD, "") \
    X(TMPL_DATE, "") \
    X(TMPL_LONGDATE, "") \
    X(TMPL_COURSE, "") \
    X(TMPL_SHORTTYPE, "") \
    X(TMPL_TYPE, "") \
    X(TMPL_GROUPS, "") \
    X(TMPL_GROUPS_NOTE, "") \
    X(TMPL_TUTOR, "") \
    X(TMPL_SHORTDOW, "") \
    X(TMPL_DOW, "") \
    X(TMPL_BRANCHCODE, "") \
    X(TMPL_BRANCH, "") \
    X(TMPL_PROGRAMCODE, "") \
    X(TMPL_PROGRAM, "") \
    X(TMPL_DURATION, "") \
    X(EML_TIMETABLE, "") \
    X(MDE_COURSE_NOT_FOUND, "%s%s%s") \
    X(MDE_STOP_EXPORT, "") \
    X(OPERATION_SUCCESS, "") \
    X(WARN_PROF_HRS, "") \
    X(MAIN_WARN_GRP_HRS, "%s%d%d") \
    X(EXEC_TYPE_RELIEF, "") \
    X(IMP_UNDO_MERGE_CONFIRM, "%d") \
    X(IMP_MERGE_LEFT_OUT, "%d%d") \
    X(IMP_BLOCKS_FOUND, "%d") \
    X(MAIN_HELP_NOT_OPENED, "%s") \
    X(TML_NO_SLOTS, "") \
    X(TML_WRONG_CLOCK, "%d") \
    X(TML_CLIP_CONFIRM, "%d%d") \
    X(SCD_STORE_FULL, "%d%d") \
    X(SCD_WRONG_DATE, "%s") \
    X(CFLT_NONE_FOUND, "") \
    X(EML_SENT, "%d") \
    X(EML_NOT_SENT, "%d%s") \
    X(EML_NO_TUTORS, "") \
    X(EML_NOTHING_CHOSEN, "") \
    X(PDF_FILES_WRITTEN, "%d") \
    X(LDAP_INIT_FAILED, "%s%d") \
    X(LDAP_BIND_FAILED, "%s%s") \
    X(LDAP_SEARCH_FAILED, "%s%s") \
    X(LDAP_CHARSET_UNKNOWN, "%s") \
    X(LDAP_STORE_FULL, "%d%d") \
    X(ETU_STORE_FULL, "%d") \
    X(ERO_STORE_FULL, "%d") \
    X(MAIN_TOO_MANY_PROGRAMS, "%d") \
    X(MAIN_TOO_MANY_BRANCHES, "%d") \
    X(MAIN_TOO_MANY_STUDENTS, "%d") \
    X(ECO_STORE_FAILED, "") \
    X(ECO_ADD_COURSE_PART_FAILED, "") \
    X(ECO_WEEKS_REVERSED, "") \
    X(ECO_ALREADY_OPEN, "") \
    X(EDD_WRONG_HOURS, "%d") \
    X(EDD_NO_WEEKS, "") \
    X(SUB_NO_LESSON, "%d") \
    X(SUB_NO_TURN_PART, "%s") \
    X(SUB_NOT_EDITABLE, "%s") \
    X(SUB_NOT_HELD, "%s%d") \
    X(SUB_NO_SUBSTITUTE, "%s") \
    X(SUB_STORE_FULL, "%s%d") \
    X(FENNO_WRITE_FAILED, "%s") \
    X(FENNO_PROGRAM_FAILED, "%s%s") \
    X(FENNO_TIMED_OUT, "%s%d") \
    X(FENNO_READ_FAILED, "%s") \
    X(FENNO_BAD_VALUES, "%d") \
    X(EXAM_BAD_PREFIX, "") \
    X(EXAM_HALL_TOO_BIG, "%s%d") \
    X(EXAM_PROCTORS_NOT_WRITTEN, "%s") \
    X(ESC_WEEKS_REVERSED, "") \
    X(PRNT_FAILED, "") \
    X(LDAP_STARTTLS_FAILED, "%s%s") \
    X(RES_LIST_DATE_FORMAT, "") \
    X(RES_LIST_DELETE_CONFIRM, "%d") \
    X(RES_LIST_NONE_FOUND, "") \
    X(RES_LIST_READ_ONLY, "%d") \
    X(MAIN_ADD_NOTE_TITLE, "") \
    X(APR_FOREIGN_OWNER, "%d%d") \
    X(APR_APPROVE_FAILED, "") \
    X(APR_DELETE_FAILED, "%d") \
    X(EXAM_SETTINGS_INCOMPLETE, "%s")

#define VT_DECLARE_MESSAGE(key, conversions) extern std::string key;
VT_MESSAGE_KEYS(VT_DECLARE_MESSAGE)
#undef VT_DECLARE_MESSAGE

// Language number 42: no localisation; messages come from pack 1, marked.
constexpr int LANGUAGE_UNLOCALISED = 42;

// Longest value read for one key (longer values are a read error).
constexpr size_t MESSAGE_VALUE_LIMIT = 1023;

struct MessageKey {
    const char* key;
    const char* conversions;
    std::string* text;
};

// Every key in loading order.
const std::vector<MessageKey>& messageKeys();
// The key's entry, or null for a name that is no message key (exact case).
const MessageKey* findMessageKey(std::string_view key);
// The current text of a key; the not-found text for an unknown name.
std::string messageText(std::string_view key);

// "'KEY' not found in message catalog!"
std::string messageNotFoundText(std::string_view key);

// The [messages] section of one language pack, as read from the file.
struct MessageBundle {
    int language = 0;      // the language the texts are loaded for (42 allowed)
    bool opened = false;   // false: every key takes its not-found text
    std::string path;
    std::map<std::string, std::string> values;  // upper-case key -> value as read
    std::vector<std::string> unreadable;        // upper-case keys whose value could not be read
};

// The text of a language file (bundle or panel language file) as CP1250.
// Packs are CP1250; a file saved as UTF-8 (with or without a byte-order
// mark) is converted, so an editor's choice of encoding loses no letter.
// 0, or -1 when the file cannot be read.
int ReadLanguageFileText(const std::string& path, std::string& cp1250);

// Reads the bundle file. Returns 0, or -1 when it cannot be read (the bundle
// is then empty and not opened; nothing is logged, as the texts tell).
int OpenMessageBundle(MessageBundle& bundle, const std::string& path, int language);

// Sets `text` to the key's message: "<nl>" becomes a line break; language 42
// gives "Kao " and the value with its first three characters in lower case
// (by the collation).
// Missing key: the not-found text and a WARNING; unreadable value: "Error
// preparing message 'KEY'!" and a MINOR log line. A value whose conversions
// differ from `expected` gets the not-found text and a WARNING, and so does
// a text used in file names (EML_TIMETABLE) that holds a path.
// Returns 0 when the pack's text was taken, -1 otherwise.
int LoadMessage(const MessageBundle& bundle, std::string& text, const char* key,
                std::string_view expected = "");

// Loads every key from the bundle. Returns the number of keys that did not
// get their pack's text.
int LoadAllMessages(const MessageBundle& bundle);

// Empties every message text (shutdown and change of language).
void DiscardMessages();

// Day-name tables, entry 0 is the first day of the week shown (Monday, or
// Sunday with FIRST_IS_SUNDAY); at most 31 characters each.
constexpr size_t DAY_NAME_LIMIT = 31;
extern std::array<std::string, 7> dayNames;          // MAIN_FULL_DOW_0..6
extern std::array<std::string, 7> csvDayNames;       // CSV_DOW_0..6
extern std::array<std::string, 7> pdfDayNames;       // PDF_DOW_0..6
extern std::array<std::string, 7> pdfShortDayNames;  // PDF_DOW_SHORT_0..6

// Rebuilds the four day tables from the message texts (key 0 is Monday),
// by FIRST_IS_SUNDAY of the settings or as given.
void LoadDays();
void LoadDays(bool firstIsSunday);
