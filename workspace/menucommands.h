/*
 * Holds the menu contents as constant tables, one row per item, so that menus can be built and
 * looked up from the same data. A row ties an item to its command only by the callback's name,
 * which the code owning the command registers separately; the settings screen, for example,
 * registers "MiscMenuCallback", the name in the MISC row. That screen also searches the main table
 * by item name when it dims the Moodle and PowerCampus commands, to learn whether a callback is
 * still pending. Rows stand in menu order, so moving a row moves its item.
 */
#pragma once
// The commands of the main window's menu bars: menu, item, the callback the
// item names, and its English label. A command whose callback no layer has
// registered when the panels load stays in the menu, dimmed.
namespace workspace_menus {

// One row of a menu table. The rows are filled by position and all four fields have the same type,
// so two swapped strings still compile and only show up as a wrong menu. Every row gives all four
// strings: a field left out would become a null pointer, and readers such as the dimming of the
// settings screen build a std::string from them, which must not be given null. The pointers refer
// to string literals, which live as long as the program, so nobody frees them and they may be
// kept. Compare them by content, not by address.
struct MenuCommand {
    // Rows of a submenu name the submenu itself, not its parent: the iCalendar export carries
    // MENU_CSV although that submenu hangs in MENU_FILE. The same menu name is used outside the
    // tables too, since the recent files are inserted into MENU_FILE by that string; renaming it
    // here alone would leave them without their menu.
    const char* menu;      // the menu (or submenu) holding the item
    // Must be unique across the whole bar, not just within its menu, because items are looked up
    // on the bar by this name alone. That is why the edit command for rooms is ROOMS_EDIT while
    // ROOMS is the view, and why TUTORS and TUTORS_VIEW differ. Separators carry numbered or
    // suffixed names for the same reason. On the main bar the names RECENT_1, RECENT_2 and so on
    // are taken by the recent files, whose removal deletes items by those names.
    const char* item;      // item constant; a name starting with "SEPARATOR" is a separator
    // Must match the registered name letter for letter, including case: checkXMLCallback and
    // printTwoOnOne start in lower case. Several rows may share one callback, which then has to
    // tell them apart by the item: the six DBIMPORT rows all name DbImportCallback, and the four
    // checkable popup items all name FlipScheduleCallback. The empty string of a separator is a
    // real string, not null.
    const char* callback;  // "" for a separator
    // Separators have an empty one. In menu labels '&' marks a mnemonic, as the recent-file
    // entries show, so a literal ampersand in a new label has to be doubled.
    const char* label;
};

// mainMenuBar, in menu order. Submenus: MENU_CSV and MENU_IMPORT in MENU_FILE, DBIMPORT in
// MENU_DATA.
inline constexpr MenuCommand kMainMenu[] = {
    {"MENU_FILE", "NEW_FILE", "NewFileCallback", "New project..."},
    {"MENU_FILE", "LOAD", "LoadFileCallback", "Open..."},
    {"MENU_FILE", "SAVE", "SaveMenuCallback", "Save"},
    {"MENU_FILE", "SAVE_AS", "SaveAsCallback", "Save as..."},
    {"MENU_FILE", "IMPORT_XML", "ImportFromFileCallback", "Import from a project..."},
    {"MENU_FILE", "UNDO_MERGE", "UndoMergeCallback", "Undo an import..."},
    {"MENU_FILE", "CHECK_XML", "checkXMLCallback", "Check a project file..."},
    {"MENU_FILE", "RECOVERY", "OpenRecoveryCallback", "Open a recovery copy..."},
    {"MENU_FILE", "SEPARATOR_1", "", ""},
    {"MENU_FILE", "PRINT", "PrintCallback", "Print"},
    {"MENU_FILE", "PRINT_PREVIEW", "PrintPreviewCallback", "Print preview"},
    {"MENU_FILE", "PRINT2ON1", "printTwoOnOne", "Print two on one page"},
    {"MENU_FILE", "PRINT_ALL", "printAllCallback", "Print all..."},
    {"MENU_FILE", "PRINT_ONE_DAY", "PrintPeriodCallback", "Print a period..."},
    {"MENU_FILE", "SEND", "SendCallback", "Send by e-mail..."},
    {"MENU_FILE", "SAVEPDF", "SavePdfCallback", "Save as PDF..."},
    {"MENU_FILE", "SAVEPDF_ALL", "SavePdfAllCallback", "Save all as PDF..."},
    {"MENU_FILE", "SEPARATOR_2", "", ""},
    {"MENU_CSV", "PROGRAM", "CSVExportCallback", "Program"},
    {"MENU_CSV", "PROGRAM_WEEK", "CSVExportCallback", "Program, shown week"},
    {"MENU_CSV", "ICAL", "ICalExportCallback", "iCalendar of the tutor"},
    {"MENU_CSV", "ONE_DAY", "CSVExportCallback", "One day"},
    {"MENU_CSV", "GROUPS_ALL", "CSVExportCallback", "All groups"},
    {"MENU_CSV", "ROOMS_ALL", "CSVExportCallback", "All rooms"},
    {"MENU_CSV", "TUTORS_ALL", "CSVExportCallback", "All tutors"},
    {"MENU_CSV", "ALL_COURSES", "CSVExportCoursesCallback", "All courses"},
    {"MENU_IMPORT", "IMPORT_COURSES", "ImportCoursesCallback", "Courses..."},
    {"MENU_IMPORT", "IMPORT_GROUPS", "ImportGroupsCallback", "Groups..."},
    {"MENU_IMPORT", "IMPORT_STUDENTS", "ImportStudentsCallback", "Students..."},
    {"MENU_IMPORT", "IMPORT_ROOMS", "ImportRoomsCallback", "Rooms..."},
    {"MENU_IMPORT", "IMPORT_TUTORS", "ImportTutorsCallback", "Tutors..."},
    {"MENU_FILE", "SEPARATOR_3", "", ""},
    {"MENU_FILE", "EXIT", "ExitCallback", "Exit"},

    {"MENU_EDIT", "COURSES", "EditCoursesCallback", "Courses..."},
    {"MENU_EDIT", "TUTORS", "EditTutorsCallback", "Tutors..."},
    {"MENU_EDIT", "ROOMS_EDIT", "EditRoomsCallback", "Rooms..."},
    {"MENU_EDIT", "GROUPS", "EditGroupsCallback", "Groups..."},
    {"MENU_EDIT", "BRANCHES", "EditBranchesCallback", "Branches..."},
    {"MENU_EDIT", "PROGRAMS", "EditProgramsCallback", "Study programs..."},
    {"MENU_EDIT", "STUDENTS", "EditStudentsCallback", "Students..."},
    {"MENU_EDIT", "EXEC_TYPES", "EditExecTypesCallback", "Execution types..."},
    {"MENU_EDIT", "LOCATIONS", "EditLocationsCallback", "Locations..."},
    {"MENU_EDIT", "ROOM_PROPS", "EditRoomPropsCallback", "Room properties..."},
    {"MENU_EDIT", "BLOCK", "AddBlockCallback", "Reservation..."},
    {"MENU_EDIT", "SEPARATOR_4", "", ""},
    {"MENU_EDIT", "SETTINGS", "SettingsCallback", "Timetable settings..."},
    {"MENU_EDIT", "TIME_LABELS", "TimeLabelsCallback", "Time labels..."},
    {"MENU_EDIT", "MISC", "MiscMenuCallback", "Options..."},
    {"MENU_EDIT", "YEAR_PERMISSIONS", "YearPermissionsCallback", "Year permissions..."},

    {"MENU_LOCKING", "LOCK_SHOWN", "LockCurrentCallback", "Lock shown"},
    {"MENU_LOCKING", "UNLOCK_SHOWN", "UnlockCurrentCallback", "Unlock shown"},
    {"MENU_LOCKING", "LOCK_ALL", "LockAllCallback", "Lock all"},
    {"MENU_LOCKING", "UNLOCK_ALL", "UnlockAllCallback", "Unlock all"},
    {"MENU_LOCKING", "SEPARATOR_11", "", ""},
    {"MENU_LOCKING", "PERMISSIONS", "PermissionsCallback", "Permissions..."},

    {"MENU_VIEWS", "ROOMS", "ViewRoomsCallback", "Rooms by weeks"},
    {"MENU_VIEWS", "TUTORS_VIEW", "ViewTutorsCallback", "Tutors by weeks"},
    {"MENU_VIEWS", "OCCUPANCY", "ShowOccupancyCallback", "Occupancy"},
    {"MENU_VIEWS", "RESERVATIONS", "editReservationsCallback", "Reservation list"},
    {"MENU_VIEWS", "IMPORT_BLOCKS", "ImportBlocksCallback", "Import reservations..."},

    {"MENU_OPTIMIZATION", "GENERATE", "OptimizationCallback", "Generate..."},
    {"MENU_OPTIMIZATION", "CONFLICTS", "ConflictsPrintoutCallback", "Conflicts"},
    {"MENU_OPTIMIZATION", "NOT_ALLOCATED", "NotAllocatedCallback", "Hours not placed"},
    {"MENU_OPTIMIZATION", "OBLIGATIONS_LIST", "ObligationsListCallback", "Obligations"},
    {"MENU_OPTIMIZATION", "FINAL_EXAMS", "FinalExamsCallback", "Final exams..."},
    {"MENU_OPTIMIZATION", "SUBSTITUTIONS", "SubstitutionsCallback", "Substitutions..."},
    {"MENU_OPTIMIZATION", "SEPARATOR_OPT", "", ""},
    {"MENU_OPTIMIZATION", "OPT_GROUPS", "OptGroupsCallback", "Optimise group pauses"},
    {"MENU_OPTIMIZATION", "OPT_PROFS", "OptProfsCallback", "Optimise tutor pauses"},
    {"MENU_OPTIMIZATION", "OPT_ALL", "OptAllCallback", "Optimise all pauses"},
    {"MENU_OPTIMIZATION", "LEVEL", "LevelCallback", "Level long tutor pauses"},
    {"MENU_OPTIMIZATION", "SHUFFLE", "ShuffleCallback", "Shuffle the shown week"},
    {"MENU_OPTIMIZATION", "UNDO_SHUFFLE", "UndoShuffleCallback", "Undo the shuffle"},
    {"MENU_OPTIMIZATION", "GET_PAUSES", "GetPausesCallback", "Pauses overview"},

    {"MENU_DATA", "DB_SETTINGS", "DBSettingsCallback", "Database settings..."},
    {"MENU_DATA", "PUBLISH", "PublishCallback", "Publish to the database"},
    {"MENU_DATA", "LOAD_DB", "LoadFromDBCallback", "Load from the database"},
    {"DBIMPORT", "DBIMPORT_ROOMS", "DbImportCallback", "Rooms"},
    {"DBIMPORT", "DBIMPORT_TUTORS", "DbImportCallback", "Tutors"},
    {"DBIMPORT", "DBIMPORT_PROGRAMS", "DbImportCallback", "Programs"},
    {"DBIMPORT", "DBIMPORT_BRANCHES", "DbImportCallback", "Branches"},
    {"DBIMPORT", "DBIMPORT_COURSES", "DbImportCallback", "Courses"},
    {"DBIMPORT", "DBIMPORT_STUDENTS", "DbImportCallback", "Students"},
    {"MENU_DATA", "EXPORT_MDL", "ExportToMoodleCallback", "Export to Moodle"},
    {"MENU_DATA", "EXPORT_MDL_CHG", "ExportChgToMoodleCallback", "Moodle messages..."},
    {"MENU_DATA", "EXPORT_POWERCAMPUS", "ExportPowerCampusCallback", "Export to PowerCampus"},
    {"MENU_DATA", "SYNC_PC", "SyncPowerCampusCallback", "Synchronise PowerCampus"},
    {"MENU_DATA", "STUDENTS_TO_PC", "StudentsToPCCallback", "Students to PowerCampus"},
    {"MENU_DATA", "TEACHERS_TO_PC", "TeachersToPCCallback", "Tutors to PowerCampus"},
    {"MENU_DATA", "SYNC", "SyncSchedulesCallback", "Synchronise lessons"},
    {"MENU_DATA", "MOBILE", "MobileUploadCallback", "Upload mobile data"},

    {"MENU_HELP", "CONTENT", "HelpContentCallback", "Contents"},
    {"MENU_HELP", "LANGUAGE", "SelectLanguageCallback", "Language..."},
    {"MENU_HELP", "ABOUT", "AboutCallback", "About..."},
};

// The grid's popup menu (bar MAINPMENU, menu GRID_POPUP).
inline constexpr MenuCommand kGridPopup[] = {
    {"GRID_POPUP", "EDIT", "EditScheduleCallback", "Edit"},
    {"GRID_POPUP", "EDIT_THIS", "EditScheduleThisWeekCallback", "Edit this week only"},
    {"GRID_POPUP", "ADD", "AddScheduleCallback", "Add"},
    {"GRID_POPUP", "DELETE", "DeleteScheduleCallback", "Delete"},
    {"GRID_POPUP", "DELETE_THIS", "DeleteScheduleThisWeekCallback", "Delete this week only"},
    {"GRID_POPUP", "SWAP", "SwapSchedulesCallback", "Move or swap"},
    {"GRID_POPUP", "SWAP_THIS", "SwapSchedulesCallback", "Move or swap this week only"},
    {"GRID_POPUP", "MOVE_ROOM", "MoveRoomCallback", "Change room"},
    {"GRID_POPUP", "SEPARATOR_P1", "", ""},
    {"GRID_POPUP", "LOCKED", "FlipScheduleCallback", "Locked"},
    {"GRID_POPUP", "MARKED", "FlipScheduleCallback", "Marked"},
    {"GRID_POPUP", "FORCE", "FlipScheduleCallback", "Forced this week"},
    {"GRID_POPUP", "DISABLE", "FlipScheduleCallback", "Disabled this week"},
    {"GRID_POPUP", "SEPARATOR_P2", "", ""},
    {"GRID_POPUP", "VIEW_BY_WEEKS", "WeeksViewCallback", "View by weeks"},
    {"GRID_POPUP", "RESERVATION", "AddReservationCallback", "Reservation..."},
    {"GRID_POPUP", "ADD_NOTE", "AddNoteCallback", "Note..."},
};

// Checkable items of the grid popup.
inline constexpr const char* kGridPopupCheckable[] = {"LOCKED", "MARKED", "FORCE", "DISABLE"};

}  // namespace workspace_menus
