#pragma once
// Records of the timetable model. Plain structs with the model's field names;
// texts are CP1250 bytes in std::string (an empty text stands for "none"),
// id lists are IntLists. Records that own a Map of children (courses, course
// parts, turns) are move-only: copy them with copyCourse/copyTurn/... which
// re-parent the copied children.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/durationlist.h"
#include "model/intlist.h"
#include "model/map.h"

// Store capacities.
constexpr int MAX_PROGRAMS = 256;
constexpr int MAX_BRANCHES = 2048;
constexpr int MAX_ROOMS = 256;
constexpr int MAX_TUTORS = 4096;
constexpr int MAX_STUDENTS = 32768;
constexpr int MAX_SCHEDULES = 16384;
constexpr int MAX_TIME_SLOTS = 96;

// Text limits of the fixed fields (readers cut longer input with CutText).
constexpr size_t UNIQUE_ID_LEN = 40;
constexpr size_t COURSE_PUSHNOTE_LEN = 512;
constexpr size_t WEEK_FLAGS_LEN = 53;   // index 0 carries no week
constexpr size_t SCHEDULE_MISC_LEN = 255;
constexpr size_t GROUP_NAME_LEN = 60;
constexpr size_t GROUP_NOTE_LEN = 200;
constexpr size_t GROUP_PUSHNOTE_LEN = 511;
constexpr size_t GROUP_EMAIL_LEN = 257;
constexpr size_t PROGRAM_NAME_LEN = 150;
constexpr size_t PROGRAM_CODE_LEN = 40;
constexpr size_t BRANCH_NAME_LEN = 100;
constexpr size_t BRANCH_CODE_LEN = 41;
constexpr size_t ROOM_NAME_LEN = 100;
constexpr size_t ROOM_NAME_TRANSLATION_LEN = 255;
constexpr size_t TUTOR_NAME_LEN = 40;
constexpr size_t TUTOR_PUSHNOTE_LEN = 513;
constexpr size_t STUDENT_NAME_LEN = 30;
constexpr size_t STUDENT_EMAIL_LEN = 60;
constexpr size_t STUDENT_BRANCH_CODE_LEN = 44;
constexpr size_t STUDENT_ENROL_NUM_LEN = 19;

// `text` cut to at most `maxLen` bytes.
inline std::string CutText(std::string_view text, size_t maxLen)
{
    return std::string(text.substr(0, std::min(text.size(), maxLen)));
}

// Course option bits.
constexpr uint32_t COURSE_FLAG_SELECTABLE = 0x1;
constexpr uint32_t COURSE_FLAG_NOVICE_LEVEL = 0x2;
constexpr uint32_t COURSE_FLAG_SEQUENTIAL = 0x4;
constexpr uint32_t COURSE_FLAG_DIFFDAYS = 0x8;
constexpr uint32_t COURSE_FLAG_DONOTPUBLISH = 0x40;
constexpr uint32_t COURSE_FLAG_NOT_GENERATED = 0x80;
constexpr uint32_t COURSE_FLAG_NEED_FINAL_EXAM = 0x10;
constexpr uint32_t COURSE_FLAG_IS_MAJOR = 0x20;
// Course part option bits.
constexpr uint32_t COURSE_PART_FLAG_NEED_FINAL_EXAM = 0x1;
constexpr uint32_t COURSE_PART_FLAG_IS_MAJOR = 0x2;
// Turn option bits: 0x2..0x80 allow Monday..Sunday.
constexpr uint32_t TURN_FLAG_FREE_DAY = 0x1;
constexpr uint32_t TURN_FLAG_AFTER = 0x200;
constexpr uint32_t TURN_FLAG_BEFORE = 0x400;
constexpr uint32_t TURN_FLAG_NOT_ALWAYS_VISIBLE = 0x800;
constexpr uint32_t TURN_ALL_DAYS = 0xfe;
inline uint32_t TurnDayBit(int day) { return 0x2u << day; }  // day 0 = Monday
// Lesson bits.
constexpr uint32_t SCHEDULE_FLAG_LOCKED = 0x1;
// Group bits.
constexpr uint32_t GROUP_FLAG_SECOND_SHIFT = 0x1;
constexpr uint32_t GROUP_FLAG_MANDATORY_BREAK = 0x2;
constexpr uint32_t GROUP_FLAG_HOURS_WARNING1 = 0x4;
constexpr uint32_t GROUP_FLAG_HOURS_WARNING2 = 0x8;
constexpr uint32_t GROUP_TREE_HAS_CHILDREN = 0x1;

struct Course;
struct CoursePart;
struct Turn;

// ---- Course tree ----------------------------------------------------------

struct TurnPart {
    std::string unique_id;
    int id = 0;
    IntList groups;               // group ids
    std::string display_name;     // empty: none
    std::string code;             // empty: none
    int actual_students = 0;
    int use_cust_stud_num = 0;    // 1: actual_students replaces the group sizes
    int merge_id = 0;
    int allocated = 0;            // units placed in weeks not marked 'D'
    int allocatedD = 0;           // units placed in weeks marked 'D'
    int allocatedSlots = 0;       // total placed slots
    Turn* turn = nullptr;         // owner
    int old_id = -1;
    IntList extra;                // further list, empty on creation
};

struct Turn {
    std::string unique_id;
    int id = 0;
    int index = 0;                // number shown to the user
    int room_id = 0;              // preferred room, 0 = none
    int fromWeek = 1;
    int toWeek = 52;
    int no_pauses = 0;
    int start_hour = -1;          // preferred first slot, -1 = none
    int merge_id = 0;
    Map<TurnPart> turnParts;      // unsorted, keyed by turn-part id
    IntList tutors;               // tutor ids
    DurationList durations;
    std::array<Anchor, MAX_ANCHORS> anchors{};
    int numOfAnchors = 0;
    std::array<AdvancedTiming, 7> advancedTiming{};  // [0].enabled == -1: none
    int dynamicNum = 0;
    uint32_t flags = TURN_ALL_DAYS;
    int old_id = -1;
    CoursePart* coursePart = nullptr;  // owner
};

struct CoursePart {
    std::string unique_id;
    int id = 0;
    int type = 0;                 // execution type id, the key in the course's Map
    int exam_supervisor = -1;
    IntList possible_tutors;
    IntList prerequisites;        // room property ids
    Map<Turn> turns;              // unsorted, keyed by turn id
    Course* course = nullptr;     // owner
    uint32_t flags = 0;
};

struct Course {
    std::string unique_id;
    int id = 0;
    std::string name;
    std::string translation;
    std::string code;
    int type = 0;                 // 0 weekly durations, 1 total hours
    int term = 0;
    int order = 0;
    int merge_id = 0;
    int exam_supervisor = -1;
    int points = 0;
    IntList branches;
    Map<CoursePart> courseParts;  // sorted, keyed by execution type
    int old_id = -1;
    std::string pushnote;
    std::string filter_aid;       // at most one character
    uint32_t flags = 0;
};

// ---- Lessons ----------------------------------------------------------------

struct Schedule {
    int id = 0;
    int course_id = 0;
    int turn_part_id = 0;
    int room_id = 0;
    int day = 0;                  // 0 = Monday
    int start = 0;                // first slot (0-based)
    int duration = 2;             // slots
    int fromWeek = 1;
    int toWeek = 1;
    std::string week_flags = std::string(WEEK_FLAGS_LEN, 'N');  // 'N','F','D','H'
    std::string misc_flags;       // note text, at most 255
    int working = 0;              // carried by copies, not stored
    int schedule_misc_id = 0;
    int merge_id = 0;
    int old_id = -1;
    uint32_t flags = 0;           // 0x1 locked
    uint32_t marks = 0;           // transient display bits
};

// ---- Groups -----------------------------------------------------------------

struct Group {
    std::string unique_id;
    int id = 0;
    int branch_id = -1;
    std::string name;
    std::string note;
    std::string pushnote;
    std::string email;
    std::string password;         // never logged
    int size = 0;
    int parent_id = 0;            // 0: root
    int group_class = 0;
    int old_id = -1;
    int city_id = 0;
    int merge_id = 0;
    int participates = 0;         // generator's participation flag
    uint32_t flags = 0;
    uint32_t tree_flags = 0;      // GROUP_TREE_HAS_CHILDREN, rebuilt by SetGroupChildrenFlags
    std::string misc_flags;       // hours-limit text ("%02d")
};

// ---- Programs and branches --------------------------------------------------

struct Program {
    int id = -1;
    std::string unique_id;
    std::string name;
    std::string translation;
    std::string code;
    int years = 0;
    int color = 0;
    int merge_id = 0;
    int city_id = -1;
    int old_id = -1;
    int points = 0;
};

struct Branch {
    std::string unique_id;
    int id = -1;
    std::string name;
    std::string translation;
    std::string code;
    int year = 1;
    int students = 0;
    int program_id = -1;
    int order = 0;
    int old_id = -1;
    int merge_id = 0;
    int points = 0;
};

// ---- Rooms ------------------------------------------------------------------

struct Room {
    std::string unique_id;
    int id = -1;
    int city_id = 0;
    int building_id = 0;
    std::string name;
    std::string name_translation;
    std::string reservation_roles = "000";
    int num_of_seats = 0;
    IntList room_properties;
    int strict = 0;
    int priority = 0;
    int merge_id = 0;
    int old_id = -1;
    int seats_columns = 0;
    int seats_rows = 0;
    int show_on_web = 1;
    int final_exam = 0;
    int meeting_room = 0;
    int conference_hall = 0;
    int usage = 0;                // transient usage counter (slots) of the views
};

// ---- Reservations -----------------------------------------------------------

struct Reservation {
    int id = 0;
    int type = 0;                 // block type 1..6
    std::string note;             // empty: none
    int owner = 0;                // tutor id, 0 = none
    int fromWeek = 0;
    int toWeek = 0;
    int fromDay = 0;              // 0 = Monday
    int toDay = 0;
    int start = 0;                // first slot
    int duration = 0;             // slot count
    int status = 0;               // web request status, 0 = none
    int extra = 0;
    int syncState = 0;            // 0 none, 1 new/changed locally, 2 deleted locally
    IntList rooms;
    IntList tutors;
    IntList groups;
};

// ---- Properties, cities, buildings -----------------------------------------

struct Property {
    int id = 0;
    std::string unique_id;
    std::string name;
    std::string code;
    std::string misc_flags;
    int old_id = -1;
};

struct PropertyList {
    std::vector<Property> items;  // insertion order
    int count() const { return static_cast<int>(items.size()); }
};

struct City {
    int id = 0;
    std::string name;
    IntMap distances;             // other city id -> half hours
    int extra1 = 0;
    int extra2 = 0;
};

struct Building {
    int id = 0;
    int city_id = 0;
    std::string name;
    IntMap distances;             // other building id -> half hours
    int extra1 = 0;
    int extra2 = 0;
};

// ---- Tutors and students ----------------------------------------------------

struct Tutor {
    std::string unique_id;
    int id = 0;
    std::string name;             // first name
    std::string surname;
    std::string pushnote;
    std::string code;
    std::string email;
    std::string password;         // never logged
    std::string note;
    std::string role = "100";
    int default_room = 0;
    int city_id = 0;
    int merge_id = 0;
    int old_id = -1;
    std::string misc_flags;       // hours-limit text
    uint32_t flags = 0;
    int extra = 0;
};

struct Student {
    std::string unique_id;
    int id = 0;
    std::string name;
    std::string surname;
    std::string email;
    std::string branch_code;
    std::string enrol_num;
    int year = 0;
    IntList groups;
    IntList courses;              // parallel to courseTypes
    IntList courseTypes;          // execution type, -1 = whole course
    int merge_id = 0;
    int extra = 0;
};

// ---- Time slots -------------------------------------------------------------

struct TimeList {
    int count = 0;
    std::vector<std::string> startLabels;  // "HH:MM"
    std::vector<std::string> endLabels;
    std::vector<char> hasStart;            // 0: the label is null
    std::vector<char> hasEnd;
};

struct SlotClock {
    int hour = 7;
    int minute = 0;
};
