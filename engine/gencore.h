#pragma once
// Input of the timetable generator: the records it reads, flattened and
// indexed by position (never by id), and the source records of one week.
// The model adapter (gensources) fills these from the project; tests and
// benchmarks may fill them directly.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/settings.h"

constexpr int GEN_DAYS = 7;
constexpr int GEN_MAX_SLOTS = 96;
constexpr int GEN_GRID_SLOTS = 97;
constexpr int ROOM_FREE = -1;
constexpr int ROOM_RESERVED = -2;  // a room reservation covers the cell

// The settings values the generator reads.
struct GenSettings {
    uint32_t settingsFlags = 0x8DF2;
    uint32_t displayFlags = 0x18003;
    uint32_t moreFlags = 0;
    uint32_t advancedFlags = 0x8C;
    int primaryFrom = 2, primaryTo = 9;
    int secondaryFrom = 0, secondaryTo = 13;
    int secondShiftFrom = 14, secondShiftTo = 21;
    int iterations = 2, iterationsProf = 64, iterationsGrp = 64;
    int maxGrpHrs = 10, maxTutHrs = 10;
    int maxGrpHrsWeek = 70, maxTutHrsWeek = 70;
    int maxGrpTrvls = 1, maxTutTrvls = 1;
    int locSelMode = 2;
    int mandatoryBreak = 4;
    int slotsPerDay = 30;
    // [Advanced]
    int addPauseAfterEachHour = 0;
    int resetCourseHistoryWeeks = 0;
    int genBigNumberOfStudents = 70;
    int allowBlockPauseSize = 0;
};

struct GenRoom {
    int id = 0;
    int seats = 0;
    int cityId = 0;
    int buildingId = 0;
    int priority = 0;  // 0..8, lower first
    bool usable = true;  // may be chosen by the generator
    std::vector<int> props;  // property ids, sorted
};

struct GenTutor {
    int id = 0;
    int dailyHrs = 0;  // own daily limit in hours, 0 = the setting
    int cityId = 0;
    bool placeholder = false;  // the "undefined tutor" stand-in
};

struct GenGroup {
    int id = 0;
    int parent = -1;  // position of the parent group, -1 for a root
    int groupClass = 0;
    int size = 0;
    int cityId = 0;
    int dailyHrs = 0;  // own daily limit in hours, 0 = the setting
    int seqField = 0;  // the field conditions 15 and 17 test
    bool secondShift = false;
    bool takePart = true;
    bool breakExempt = false;  // left out of the mandatory-break test
    std::vector<int> children;  // positions
    // Positions of the groups that may not meet at the same time (itself,
    // its subtree, the groups above and their other divisions), sorted.
    std::vector<int> forbidden;
};

// A reservation of rooms, tutors and groups (positions), type 1..6.
struct GenBlock {
    int type = 1;
    int fromWeek = 1, toWeek = 52;
    int fromDay = 0, toDay = 6;
    int firstSlot = 0, slotCount = 0;
    std::vector<int> rooms, tutors, groups;
};

// A locked lesson of the project (for the later-week test).
struct GenLockedLesson {
    int coursePartId = 0;
    int fromWeek = 1, toWeek = 1;
    int day = 0, start = 0, duration = 0;
    int room = -1;
    std::vector<int> groups, tutors;
};

struct GenAnchor {
    int anchorId = 0;
    int negative = 0;
    int offset = 0;
    int inHours = 0;
    int refSource = -1;  // placed reference source (engine)
    int refPos = -1;     // position of the reference anchor in it
};

struct GenTiming {
    int enabled = -1;
    int fromSlot = 0, toSlot = 0;
};

// Everything of one run that does not change from week to week.
struct GenData {
    GenSettings settings;
    std::vector<GenRoom> rooms;
    std::vector<GenTutor> tutors;
    std::vector<GenGroup> groups;
    std::vector<GenBlock> blocks;
    std::vector<GenLockedLesson> lockedLessons;
    std::vector<int> cityIds;  // city positions for distance lookups
    std::vector<int> roomDistance;      // rooms x rooms, slots
    std::vector<int> cityRoomDistance;  // cities x rooms, slots
    std::array<std::array<bool, GEN_DAYS>, 53> holidays{};  // [week][day]
    int largestSeats = 0;
    int firstBlockType = -1;  // lowest execution-type position marked "_BL_"
    int turnPartCount = 0;  // size of the placed-slot counters
    // each group's forbidden set as a bit set of group positions
    // ((groups + 63) / 64 words per group)
    std::vector<uint64_t> forbiddenBits;

    // Travel distances in slots: between two rooms (positions), and from a
    // city (its id) to a room (position); 0 when unknown.
    int OptRoomDistance(int a, int b) const
    {
        if (a < 0 || b < 0) return 0;
        return roomDistance.empty() ? 0 : roomDistance[static_cast<size_t>(a) * rooms.size() + static_cast<size_t>(b)];
    }
    int OptCityRoomDistance(int cityId, int room) const;
    void computeDerived();  // largest seats, group children and forbidden sets
};

// One lesson to place in the generated week.
struct OptSrc {
    std::vector<int> tutors;  // positions in GenData::tutors
    std::vector<int> groups;  // positions in GenData::groups
    int room = -1;  // position; -1 while unplaced
    int day = 0;
    int start = 0;
    int state = 0;  // 0 unplaced, 1 fixed, 2 placed
    int duration = 0;
    int size = 0;
    std::vector<int> requiredProps;      // always required
    std::vector<int> optionalFirstProps; // parenthesised: not required in the first passes
    int preferredRoom = -1;
    int locked = 0;
    int courseFlag1 = 0;
    int courseFlag4 = -1;
    int courseFlag8 = 0;
    int term = 0;
    int shiftStart = 0;
    int noPauses = 0;
    int preferredStart = -1;
    int dayTendency = 0;
    uint32_t turnFlags = 0xfe;
    std::vector<GenAnchor> anchors;
    int lessonsInWeek = 1;
    int pieceIndex = 0;
    int lessonIndex = -1;
    int lessonId = 0;
    int sameTime = 0;
    int blockIndex = -1;
    int chooseTutor = 0;
    std::shared_ptr<const std::vector<int>> groupStudents;   // sorted ids
    std::shared_ptr<const std::vector<int>> courseStudents;  // sorted ids
    int courseId = 0, coursePartId = 0, turnId = 0, turnPartId = 0;
    int turnPart = -1;        // index of the placed-slot counter
    int turnHourLimit = 0;    // the turn's set total of hours (dynamicNum)
    std::array<GenTiming, GEN_DAYS> timing{};  // timing[0].enabled -1: none
    int locationCity = 0;     // room city required by the location rule, 0 any
    int hoursLastWeek = 52;   // last week the turn's hours reach
    std::shared_ptr<std::vector<int>> possibleTutors;  // tutor positions of the course part

    int turnFlag(int day) const { return static_cast<int>(turnFlags & (0x2u << day)); }
    bool hasTiming() const { return timing[0].enabled != -1; }
};

// A chosen replacement of a placeholder tutor.
struct PlaceholderEntry {
    int turnId = 0;
    int position = 0;
    int tutorId = 0;
};

// Placement memory of one run.
struct PlacementMemoryEntry {
    int groupId = 0, coursePartId = 0, day = 0, start = 0, room = -1, pieceIndex = 0,
        turnPartId = 0, duration = 0, week = 0;
};
