#pragma once
// Storing one lesson: a new lesson, a lesson changed for its whole week range,
// or changed for one week only (the lesson gives up that week and a one-week
// lesson takes the new values). A lesson given another tutor moves to a turn
// of that tutor (an existing one for the same groups, else a new one). The
// lesson editor, the occupancy screen's quick insert (through the editor) and
// the grid's one-week commands all store through here. Nothing here asks
// the user: the clashes are returned for the caller to ask about, and a
// refusal comes back with its reason.
#include <string>
#include <vector>

#include "model/records.h"

enum LessonStoreMode { LESSON_ADD = 1, LESSON_EDIT = 2, LESSON_EDIT_WEEK = 3 };

struct LessonChange {
    int mode = LESSON_ADD;
    int editedId = 0;    // the lesson changed (0 when adding)
    int shownWeek = 1;   // the week the edited lesson gives up (one week only)
    // The new values: course, turn part, room, day, start, duration and the
    // weeks (one week only: fromWeek == toWeek, the week the values go to);
    // the other fields as the edited lesson has them.
    Schedule lesson;
    // The tutor chosen; 0, an unknown tutor or the turn's first tutor: the
    // lesson stays in its turn.
    int tutorId = 0;
    // The turn part's display name (cut to its limit when stored).
    std::string displayName;
};

// The turn part a change names: by course and id, else by id alone.
TurnPart* LessonChangeTurnPart(const LessonChange& change);
// True when the lesson stays in its own turn (no other tutor chosen).
bool LessonStaysInTurn(const LessonChange& change);
// Lessons the store must take for the change.
int LessonsNeededToStore(const LessonChange& change);
// True when the lesson ends within the day's time slots.
bool LessonFitsTheDay(const Schedule& lesson);

// What the new values meet, in the order a user is asked about them; each
// kind at most once. The edited lesson never meets itself.
enum LessonClash {
    CLASH_ROOM_RESERVED,   // a reservation of the room
    CLASH_TUTOR_BLOCKED,   // a reservation (other than type 5) of a tutor
    CLASH_GROUP_BLOCKED,   // a reservation of a group
    CLASH_ROOM_TAKEN,      // another lesson in the room
    CLASH_TUTOR_TAKEN,     // another lesson of a tutor
    CLASH_GROUP_TAKEN,     // another lesson of a group that may not meet at once
};
std::vector<LessonClash> LessonClashes(const LessonChange& change);

enum class LessonRefusal {
    None,
    NoTurnPart,    // the turn part (or its turn) is gone
    EditedGone,    // the edited lesson is gone
    StoreFull,     // the store cannot take the lessons the change needs
    TooManyHours,  // more hours than the turn part plans (reason: the details)
};
struct LessonStoreResult {
    LessonRefusal refusal = LessonRefusal::None;
    std::string reason;  // CP1250, for the popup; "" when stored
    int storedId = 0;    // the lesson that holds the new values
    bool stored() const { return refusal == LessonRefusal::None; }
};
// Checks the turn part's hours, then stores; recomputes the allocation
// figures. A refusal changes nothing. Marks nothing changed (the caller does).
LessonStoreResult StoreLesson(const LessonChange& change);

// ---- one week of a lesson

// Lessons the store must take to split `lesson` for `week`: 0 for a
// one-week lesson, 2 for a week inside its range, else 1.
int lessonsNeededForWeek(const Schedule* lesson, int week);
// The lesson gives up `week`: its first or last week is cut off, a week
// inside leaves the later weeks to a copy (new id). A one-week lesson and a
// week outside the lesson are left as they are. False, with nothing changed,
// when the copy finds no room in the store.
bool LessonGiveUpWeek(Schedule* lesson, int week);
// The lesson of `week` alone: a one-week lesson is returned as it is; else the
// lesson gives up the week and a one-week copy is returned. Null, with
// nothing changed, when the week is not the lesson's or the store has no
// room for the copies.
Schedule* SplitLessonForWeek(Schedule* lesson, int week);
