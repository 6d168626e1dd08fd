/*
 * Builds generator input by hand, turns it into a prepared GenEngine and checks the outcome for
 * double bookings. Rooms, tutors and groups are added first and named by their index in the
 * vectors of d, not by their id; lessons refer to those indexes. engine() comes last, because it
 * derives data from what has been added and then runs the engine's initialisers. findConflict
 * compares the placed sources pair by pair and leaves nested groups to groupsOverlap.
 */
#pragma once
// Small hand-built generator inputs for the engine tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/placement.h"

namespace gentest {

struct Fixture {
    GenData d;
    std::vector<OptSrc> s;
    int nextTurnPart = 0;

    Fixture()
    {
        d.settings.settingsFlags = 0;  // no Saturday/Sunday, no options
        d.settings.advancedFlags = 0;
        d.settings.iterations = 2;
        d.settings.iterationsProf = 8;
        d.settings.iterationsGrp = 8;
    }
    int room(int seats, int priority = 0)
    {
        GenRoom r;
        // Ids start at 100, 200 and 300 for rooms, tutors and groups, so the first room has index
        // 0 but id 100 and the two are hard to mix up unnoticed.
        r.id = 100 + static_cast<int>(d.rooms.size());
        r.seats = seats;
        r.priority = priority;
        d.rooms.push_back(r);
        return static_cast<int>(d.rooms.size()) - 1;
    }
    int tutor(bool placeholder = false)
    {
        GenTutor t;
        t.id = 200 + static_cast<int>(d.tutors.size());
        t.placeholder = placeholder;
        d.tutors.push_back(t);
        return static_cast<int>(d.tutors.size()) - 1;
    }
    int group(int size = 20, int parent = -1, int cls = 0)
    {
        GenGroup g;
        g.id = 300 + static_cast<int>(d.groups.size());
        g.size = size;
        g.parent = parent;
        g.groupClass = cls;
        d.groups.push_back(g);
        return static_cast<int>(d.groups.size()) - 1;
    }
    // A source of its own turn part (course = turn part + 1000 unless given).
    OptSrc& lesson(std::vector<int> tutors, std::vector<int> groups, int duration, int course = -1)
    {
        OptSrc o;
        o.tutors = std::move(tutors);
        o.groups = std::move(groups);
        o.duration = duration;
        o.turnPart = nextTurnPart++;
        o.turnPartId = 5000 + o.turnPart;
        o.turnId = 6000 + o.turnPart;
        o.coursePartId = 7000 + o.turnPart;
        o.courseId = course >= 0 ? course : 1000 + o.turnPart;
        // The groups must exist already, since their sizes are read by index; two groups of 20
        // give a size of 40.
        for (int g : o.groups) o.size += d.groups[static_cast<size_t>(g)].size;
        s.push_back(o);
        // The reference points into s, so adding another lesson may invalidate it. Change the
        // source before the next call.
        return s.back();
    }
    std::unique_ptr<GenEngine> engine(uint32_t seed = 7, int week = 1)
    {
        // The derived data and the turn part count have to be in d before the engine is
        // constructed from it.
        d.computeDerived();
        d.turnPartCount = nextTurnPart;
        auto e = std::make_unique<GenEngine>(d, seed);
        e->checkMode = true;
        e->aborted = [] { return false; };
        std::vector<int> blocks;
        for (const OptSrc& o : s)
            if (o.blockIndex >= 0) blocks.push_back(o.blockIndex);
        // Sources the test has already placed count towards their turn part: two of 2 slots
        // sharing one would give 4.
        for (const OptSrc& o : s)
            if (o.state == 1 && o.turnPart >= 0) e->placedSlots[static_cast<size_t>(o.turnPart)] += o.duration;
        e->setWeek(week, s, blocks);
        e->InitProfArray();
        e->InitGroupsBlocks();
        e->InitRoomOccupation();
        e->InitRooms();
        return e;
    }
};

// Groups g and h may not meet at the same time (same group or one above the other).
inline bool groupsOverlap(const GenData& d, int g, int h)
{
    if (g == h) return true;
    // Climbs from g to the top, then the second loop climbs from h. Siblings under one parent do
    // not overlap, as neither is on the other's path. The parent links must not form a cycle, or
    // the walk would not end.
    for (int p = d.groups[static_cast<size_t>(g)].parent; p >= 0; p = d.groups[static_cast<size_t>(p)].parent)
        if (p == h) return true;
    for (int p = d.groups[static_cast<size_t>(h)].parent; p >= 0; p = d.groups[static_cast<size_t>(p)].parent)
        if (p == g) return true;
    return false;
}

// Describes the first room, tutor or group double booking among placed sources.
inline std::string findConflict(const GenEngine& e)
{
    // Returns the kind and the two source indexes, such as "tutor 0/2", or an empty string when
    // nothing clashes.
    const auto& s = e.src;
    for (size_t a = 0; a < s.size(); ++a)
        for (size_t b = a + 1; b < s.size(); ++b) {
            const OptSrc& A = s[a];
            const OptSrc& B = s[b];
            if (A.state == 0 || B.state == 0 || A.day != B.day) continue;
            // Ranges are half open: start 4 with duration 2 takes slots 4 and 5, so a source
            // starting at 6 only touches it.
            if (A.start >= B.start + B.duration || B.start >= A.start + A.duration) continue;
            // A negative room means none is assigned, so two sources without a room do not clash
            // here.
            if (A.room >= 0 && A.room == B.room) return "room " + std::to_string(a) + "/" + std::to_string(b);
            for (int t : A.tutors)
                for (int u : B.tutors)
                    if (t == u) return "tutor " + std::to_string(a) + "/" + std::to_string(b);
            for (int g : A.groups)
                for (int h : B.groups)
                    if (groupsOverlap(e.data, g, h)) return "group " + std::to_string(a) + "/" + std::to_string(b);
        }
    return "";
}

}  // namespace gentest
