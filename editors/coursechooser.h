#pragma once
// The course screens that lead to the course editor or hand back courses:
// - the course list (izberi_predmet.ui, panel COURSE_SEL): the courses of the
//   chosen programme, year and branch, narrowed by filters and a search
//   text; new, edit, delete, add to a branch, reorder, sort, the web note and
//   the exam-data import;
// - the course chooser (sel_course.ui, panel SEL_COURSE): one course chosen
//   and returned;
// - the course multi-select (simplecoursesel.ui, panel SMPLCRSSEL): several
//   existing courses added to a branch.
#include <functional>
#include <optional>

// The course editor, as the course list opens it (installed by the course
// editor's screen; empty: the list's New and Edit do nothing).
struct CourseListHooks {
    // Edits an existing course; 1 when something was stored.
    std::function<int(int courseId)> editCourse;
    // A new course, first in the branch when one is given (0 none); 1 when stored.
    std::function<int(int branchId)> addCourse;
};
CourseListHooks& courseListHooks();

// The course list, modal (the main menu's course command). 0, or -1 when the
// panel cannot be loaded.
int SelectCourse();
// Refills the open course list (the list refills itself after the course
// editor it opened returns): its row count, -1 when it is not open.
int RefreshCourseList();

// The course chooser, modal, preset to the first branch of `presetCourseId`
// (0: the filter of its last use): the chosen course's id, or none when it
// was closed without a choice. nullopt as well when the panel cannot load.
std::optional<int> ChooseCourse(int presetCourseId = 0);

// Adds existing courses to a branch through the multi-select; the number of
// courses that got the branch (0 when closed), -1 when the panel cannot load.
int AddCoursesToBranch(int branchId);

// Registers the callbacks of the three forms and the main menu's course
// command (before the panels load).
void RegisterCourseChooserCallbacks();
