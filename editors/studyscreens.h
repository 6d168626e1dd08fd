#pragma once
// The screens of the study structure: study programmes (programs.ui with its
// colour picker, picker.ui), branches (smeri.ui with the programme chooser
// izberi_program.ui), groups with their students (skupine.ui, gen_skup.ui,
// dodaj_student.ui), students with their courses (edit_stud.ui,
// student_courses.ui) and the year permissions (passwordscr.ui,
// permissionsscr.ui). Each is modal and works on a copy written back by OK;
// each returns 1 when OK stored, 0 when left without storing, -1 when its
// panel could not be loaded.
#include <optional>
#include <vector>

#include "model/map.h"

struct Group;
struct Reservation;

int EditPrograms();
int SelectBranches();
int SelectGroups();
int EditStudents();
// The password screen, then (for a listed user) the user's years to unlock.
int EditYearPermissions();

// After another project was opened: the screens forget the programme, year
// and branch chosen last and start on the first ones again.
void ForgetStudyScreenChoices();
void ForgetGroupsScreenChoices();
void ForgetStudentsScreenChoices();

// The group details screen (skupina_zas.ui) on a group: its options,
// password, notification, city, hours limit and availability blocks. A
// notification copied to other groups goes into `groups`; the blocks are
// `blocks` with their deleted list (null: the project's reservations). The
// groups screen passes its working copies, the main window the project's.
struct GroupDetailsTarget {
    Group* group = nullptr;
    Map<Group>* groups = nullptr;
    Map<Reservation>* blocks = nullptr;
    std::vector<int>* deletedBlocks = nullptr;
};
int EditGroupDetails(const GroupDetailsTarget& target);
// The project's group (the main window): -1 also for a group of a blocked
// year (the rights message shown).
int EditGroupDetails(int groupId);

// The colour picker: the chosen colour (0xRRGGBB), none when cancelled.
std::optional<unsigned> PickColor(unsigned initial);

// Registers the callbacks the forms name and their menu commands (before
// the panels load; safe to call again).
void RegisterStudyScreenCallbacks();
void RegisterProgramsCallbacks();  // with the colour picker's
void RegisterColorPickerCallbacks();
void RegisterBranchesCallbacks();
void RegisterGroupsCallbacks();
void RegisterStudentsCallbacks();
void RegisterPermissionsCallbacks();
void RegisterGroupDetailsCallbacks();
