#pragma once
// The course editor (panel COURSE of course_screen.ui): one course with its
// course parts, turns and turn parts, created or changed on a working copy.
// Only its OK (or "OK and next", or the store asked for before placing
// lessons) writes the copy into the model, after the course checks in their
// order (model/coursestore.h holds the checks, the repairs and the store).
struct Course;

// Opens the editor on a working copy of a stored course; modal. 1 when the
// course was stored, 0 when not (also when the editor is already open: a
// message says so).
int EditCourse(Course* course);
// Opens the editor on a new course, with `branchId` (0: none) as its first
// branch; "OK and next" stores it and starts the next new course of the
// same branch. 1 when at least one course was stored.
int AddNewCourse(int branchId);

// The panel handle of the open editor (0 when it is not open).
int coursePanel();

// Registers the callbacks of the editor's forms and of its dialogs (before
// their panels load) and plugs the editor into the course list's New and
// Edit (courseListHooks of editors/coursechooser.h).
void RegisterCourseEditorCallbacks();
