#pragma once
// The lesson editor (panel SCHEDULE of urnik.ui): one lesson created, changed
// for its whole week range, or changed for one week only. A screen on the
// kit (editors/screenkit.h): each opening is a session of its own; its
// confirm reads the form, validates, asks about the clashes and stores
// through the model's lesson command (model/lessonstore.h).
#include <functional>
#include <string>

#include "model/availability.h"

struct Schedule;
struct TurnPart;

// Bit of moreFlags bound to the CORRECT_PERIOD check box.
constexpr unsigned MORE_FLAG_CORRECT_PERIOD = 0x2;

// Insert mode: 1 normal, 2 partial (a week range given by the caller
// replaces the week fields). Back to normal after every stored lesson.
void enableNormalScheduleInsertMode();
void enableSchedulePartiallyInsertMode(int fromWeek, int toWeek);
int scheduleInsertMode();

// Prepares the screen for a new lesson (course and turn part may be 0).
// The caller then runs it (runScheduleScreen) or stores at once
// (performScheduleConfirmAction). 0, or -1 when the panel cannot be loaded.
int addNewSchedule(int courseId, int turnPartId, int roomId, int day, int start, int duration);
// Shows the prepared screen modally; 1 when a lesson was stored.
int runScheduleScreen();
// Edit the whole lesson / the shown week only; modal. 1 when stored.
int editSchedule(Schedule* lesson);
int editScheduleThisWeek(Schedule* lesson);

// The confirm path of the prepared or open screen (reads the form,
// validates, asks, stores, marks the project changed): 1 stored, 0 refused.
int performScheduleConfirmAction();


// The panel handle (0 before the screen was first used).
int schedulePanel();
// Edit mode of the open screen: 1 new, 2 whole lesson, 3 this week only.
int scheduleEditMode();
// The working lesson of the screen.
const Schedule& scheduleWorkingLesson();

// Services of the main window the screen uses.
struct ScheduleEditorHooks {
    std::function<int()> selectedWeek;                 // the main window's week; default 1
    std::function<bool(int courseId)> editCourse;      // the course screen; true when it changed something
};
ScheduleEditorHooks& scheduleEditorHooks();

// Registers the callbacks urnik.ui names (before the panel loads).
void RegisterScheduleEditorCallbacks();
