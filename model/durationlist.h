#pragma once
// Weekly hours of a turn: sorted, disjoint runs of school weeks, each with an
// hours text. The entry 0-0 holds hours given without weeks.
#include <string>
#include <vector>

struct DurationEntry {
    int fromWeek = 0;
    int toWeek = 0;      // inclusive
    std::string text;    // hours of every week of the run
    bool hasText = false;  // false only in a freshly initialised entry

    bool operator==(const DurationEntry&) const = default;
};

struct DurationList {
    std::vector<DurationEntry> items;
    int count() const { return static_cast<int>(items.size()); }
    bool operator==(const DurationList&) const = default;
};

constexpr int MAX_ANCHORS = 16;

struct Anchor {
    int anchorId = 0;
    int negative = 0;  // 1: the offset counts backwards
    int offset = 0;
    int inHours = 0;   // 1: offset in hours, 0: in days
    bool operator==(const Anchor&) const = default;
};

struct AdvancedTiming {
    int enabled = -1;  // 1 day usable, 0 not; -1 in the first item: no advanced timing
    int fromSlot = 0;
    int toSlot = 0;    // inclusive, slots of the day's time list
    bool operator==(const AdvancedTiming&) const = default;
};
