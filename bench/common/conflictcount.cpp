/*
 * Runs the conflict checker over the current project and sorts its rows into hour rows, clashes of
 * two locked lessons and other clashes; a helper spells a row's kind bits as words.
 */
#include "common/conflictcount.h"

#include <cstdio>

#include "engine/conflicts.h"
#include "model/project.h"
#include "model/schedule.h"

ConflictCounts countConflicts()
{
    ConflictOptions o;
    o.groupTree = ProjectHasGroupTree();
    ConflictChecker k;
    ConflictCounts n;
    n.rows = k.fill(o);
    const auto& lessons = P().scheduleArray;
    auto locked = [&](int i) {
        // An index outside the lesson array counts as not locked, so its row lands in clashes.
        return i >= 0 && i < static_cast<int>(lessons.size()) && (lessons[static_cast<size_t>(i)].flags & SCHEDULE_FLAG_LOCKED);
    };
    for (const ConflictRow& r : k.list().rows()) {
        ++n.byBits[r.bits];
        // Tested first, so a row with this bit counts as hours whatever other bits it has.
        if (r.bits & CONFLICT_WRONG_DISTRIBUTION) ++n.hours;
        else if (locked(r.first) && locked(r.second)) ++n.keptClashes;
        else ++n.clashes;
    }
    return n;
}

const char* conflictKinds(uint32_t bits, char (&buf)[64])
{
    // With all six bits set the text has 36 characters plus the end mark, which fits the 64 of
    // buf.
    std::snprintf(buf, sizeof buf, "%s%s%s%s%s%s", bits & CONFLICT_ROOM ? "room " : "", bits & CONFLICT_TUTOR ? "tutor " : "",
                  bits & CONFLICT_GROUP ? "group " : "", bits & CONFLICT_WRONG_DISTRIBUTION ? "hours " : "",
                  bits & CONFLICT_STUDENTS ? "students " : "", bits & CONFLICT_WEB ? "web " : "");
    return buf;
}
