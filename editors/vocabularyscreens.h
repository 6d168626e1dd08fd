#pragma once
// The screens of the project's vocabularies and calendar: execution types
// (exec_type.ui), cities and buildings with their distances (locations.ui),
// room properties (roomprops.ui), the timetable settings with the commands
// that move every lesson at once (settingspanel.ui) and the day's time slots
// (time_labels.ui). Each is modal and works on a copy written back by OK;
// each returns 1 when OK stored, 0 when left without storing, -1 when its
// panel could not be loaded.
#include <functional>

struct IntList;

int EditExecTypes();
int EditLocations();
int EditRoomProperties();
int EditTimetableSettings();
int EditTimeLabels();

// What the settings panel needs of the main window.
struct SettingsPanelHooks {
    // Deletes (or marks) the lessons on the given holidays; the lessons touched.
    std::function<int(const IntList& days, const IntList& months)> deleteLessonsOnHolidays;
};
SettingsPanelHooks& settingsPanelHooks();

// Registers the callbacks the five forms name and their menu commands
// (before the panels load; safe to call again).
void RegisterVocabularyScreenCallbacks();
void RegisterExecTypesCallbacks();
void RegisterLocationsCallbacks();
void RegisterRoomPropsCallbacks();
void RegisterSettingsPanelCallbacks();
void RegisterTimeLabelsCallbacks();
