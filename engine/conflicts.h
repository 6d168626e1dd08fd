#pragma once
// Conflict detection: pairs of lessons that meet at the same time and share a
// room, a tutor, a group (within group trees) or students; web reservations
// that collide with a lesson or with another web reservation; turn parts whose
// lessons do not follow the turn's hours. The result is a list of rows sorted
// by label, the way the conflicts screen shows them, with go-to targets and
// the CSV export. The screen owns the panel and fills its table from the list.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/lessonindex.h"

// Conflict type bits of a row.
constexpr uint32_t CONFLICT_ROOM = 1;
constexpr uint32_t CONFLICT_TUTOR = 2;
constexpr uint32_t CONFLICT_GROUP = 4;
constexpr uint32_t CONFLICT_WRONG_DISTRIBUTION = 8;
constexpr uint32_t CONFLICT_STUDENTS = 16;
constexpr uint32_t CONFLICT_WEB = 32;

// The marker of a web reservation in its note.
constexpr const char* WEB_RESERVATION_MARK = "(*R ";

// One row of the conflicts table (columns 1 to 7).
struct ConflictRow {
    std::string label;    // 1: course, type and tutors (groups), plus the student suffix
    std::string room;     // 2: room name, "/" when the room does not exist
    std::string time;     // 3: weeks, day, slots
    std::string type;     // 4: the type texts of the bits
    int first = -1;       // 5: lesson index (a reservation row: the first tutor id)
    int second = -1;      // 6: lesson index (a reservation row: -1)
    uint32_t bits = 0;    // 7
    int reservationId = 0;  // a reservation row: the reservation it was made from
};

// Switches of one check.
struct ConflictOptions {
    bool selectedAsConflicts = false;  // sel_ols_as_cnflts: elective overlaps count fully
    bool findStudents = false;         // find_stud_ols
    bool findWebReservations = false;  // find_web_reservations
    int mergeId = 0;                   // > 0: only pairs of one merged and one other lesson
    bool groupTree = false;            // compare groups through their forbidden sets
    bool debugLog = false;             // the program runs with "-debug": write the debug lines
};

// Some group of the store has tree flags.
bool ProjectHasGroupTree();

// The screen's side of a running check (progress panel and abort button).
class ConflictsProgress {
public:
    virtual ~ConflictsProgress() = default;
    // The row count reached ShowScreenAtConflictNo: the progress panel is loaded.
    virtual void load() {}
    // Before each lesson once loaded: let events through, show the counts
    // (displayed the first time).
    virtual void update(int checked, int count, int found) { (void)checked, (void)count, (void)found; }
    // The continue flag; false stops the check (rows found so far stay).
    virtual bool keepGoing() { return true; }
    // End of the check, when load() was called.
    virtual void unload() {}
};

// Rows in label order by the program's collation: rows are collected as
// they are found and put in order once, when the list is read (rows of
// equal labels keep the order in which they were found). A row's suffix
// (the student note) does not take part in the order.
class ConflictList {
public:
    // The rows in label order.
    const std::vector<ConflictRow>& rows() const;
    int count() const { return static_cast<int>(rows_.size()); }
    void clear();
    // The row at a position (0-based) in label order; an empty row outside.
    const ConflictRow& at(int position) const;
    // Adds a row ordered by `row.label`, then appends the suffix to its label.
    // `key` >= 0 names the label: rows of one key have the same label.
    void insert(ConflictRow row, const std::string& suffix, int key = -1);

private:
    void order() const;
    mutable std::vector<ConflictRow> rows_;
    mutable std::vector<uint32_t> keyLength_;  // of each row's label without its suffix
    mutable std::vector<int> keys_;
    mutable bool ordered_ = true;
};

// Where the main window goes for a row (GotoConflictAction). view -1: nowhere.
struct ConflictTarget {
    int view = -1;        // 0 room, 1 tutor, 2 groups, 3 course, 4 student
    int week = 0;         // 1..52, 0: unchanged
    int roomId = 0;       // view 0
    int tutorId = 0;      // view 1
    int groupId = 0;      // view 2
    int courseId = 0;     // view 3
    int studentId = 0;    // view 4
    int programId = -1, year = 0, branchId = -1;  // the selector preset (course, group, student)
    int lessonIndex = -1;  // selectors follow this lesson (course, room, tutor, group, student rules)
    int day = -1, slot = -1;  // where the two lessons meet (their first common slot), -1: unknown
};

class ConflictChecker {
public:
    ConflictChecker();
    ~ConflictChecker();

    // FillConflictsTable on the current project: the list is rebuilt. The row count.
    int fill(const ConflictOptions& options, ConflictsProgress* progress = nullptr);
    const ConflictList& list() const { return list_; }
    const ConflictOptions& options() const { return options_; }

    // Go-to target of row `row` (0-based); view -1 when no rule applies
    // (logged "No way!") or the row does not exist.
    ConflictTarget target(int row) const;

    // The student list of a turn part of the last fill with students (store
    // indexes, ascending); empty otherwise.
    const std::vector<int>& studentsOf(const TurnPart* turnPart) const;

private:
    void prepareStudentLists();
    void reservationPairs();
    void lessonAgainstWeb(int i);
    void lessonPairs(int i);
    void testPair(int i, int j);
    void wrongDistribution();
    // A row of one or two lessons: the label of the turn part (course, type,
    // tutors), the room's name ("/" when it does not exist), the lesson
    // indexes, the type bits and the time text; the suffix follows the label.
    void InsertConflictRow(const std::string& suffix, const TurnPart* turnPart, int roomId, int index1, int index2,
                           uint32_t bits, const std::string& timeText);
    // A row of web reservations: the label given, the first room's name, the
    // first tutor's id in column 5 and -1 in column 6; the row remembers the
    // reservation it was made from (the export writes it).
    void InsertConflictRowReservation(int firstTutorId, uint32_t bits, const std::string& label, const IntList& roomIds,
                                      const std::string& timeText, int reservationId);
    void insertRow(ConflictRow row, const std::string& suffix, int key);

    ConflictList list_;
    ConflictOptions options_;
    ConflictsProgress* progress_ = nullptr;
    bool progressLoaded_ = false;
    std::unique_ptr<LessonIndex> index_;
    std::unordered_map<const TurnPart*, std::vector<int>> students_;
    std::unordered_map<uint64_t, std::pair<int, int>> sharedStudents_;  // tp id pair -> first, count
    std::unordered_map<const TurnPart*, int> labelOf_;  // -> labels_
    std::vector<std::string> labels_;
    uint64_t labelsFingerprint_ = 0;  // of what labels_ were made of
    std::vector<int> stamp_;
    std::vector<int> candidates_;
    std::vector<const Reservation*> web_;
    std::unordered_map<int, std::vector<int>> webByTutor_;  // tutor id -> positions in web_
};

// Texts of the conflicts screen. A model day's name (0 = Monday) in the
// shown day order.
std::string ConflictDayName(int day);
std::string ComposeConflictsScreenTimeField(int fromWeek, int toWeek, int day, int startSlot, int endSlot);
std::string ComposeConflictTypeString(uint32_t bits);
std::string ComposeConflictsScreenCourseName(const TurnPart* turnPart);
// "1-3, 5, 7-8" of sorted, distinct weeks.
std::string ConflictWeekRuns(const std::vector<int>& weeks);
// The legend: CFLT_LEGEND filled with the five type texts, cut at its last
// ',' without student conflicts, then ", " and the web code (CFLT_WEB).
std::string ConflictsLegendText(bool studentConflicts);
// The text of a web reservation's note compared with others: after the first
// ',' that follows the mark (one blank skipped) up to the next ')' (without
// one: to the end, its last character dropped), upper-cased. False when the
// note has no mark or no ',' after it.
bool ExtractWebReservationText(const std::string& note, std::string* text);
// The lessons of a turn part follow the hours text of one week (seven day totals in slots).
bool SchMatchesPrototype(const std::string& hours, const int totals[7], int noPauses);
// The same with the hours text's pieces read (analizeDurationString).
bool SchMatchesBlocks(const std::vector<float>& blocks, int pieces, const int totals[7], int noPauses);

// ---------------------------------------------------------------------------
// The conflicts screen as the engine sees it. While the screen is loaded it
// registers itself; every change of the project (NeedToBeSaved and the
// editing commands) calls RefreshConflictsTable, which refills it.

class ConflictsScreenHost {
public:
    virtual ~ConflictsScreenHost() = default;
    // The options of the next fill, read from the screen's check boxes
    // (ConflictOptionsFromSwitches).
    virtual ConflictOptions readOptions() = 0;
    // Rows deleted before the fill (the table is emptied).
    virtual void clearRows() {}
    // The finished list (also after an aborted fill).
    virtual void showRows(const ConflictList& list) = 0;
    // The progress panel of a fill (may be null).
    virtual ConflictsProgress* progress() { return nullptr; }
};

// Registers the loaded screen (null: the screen is closed).
void SetConflictsScreen(ConflictsScreenHost* host);
bool IsConflictsScreenLoaded();
// The checker whose list the screen shows (go-to and export read it).
ConflictChecker& conflictsChecker();
// When the screen is loaded: the debug line "Starting confilcts table
// refresh", the rows emptied, the fill, the rows shown, "Finished confilcts
// table refresh". Nothing otherwise.
void RefreshConflictsTable();
