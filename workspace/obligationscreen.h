#pragma once
// The obligation screens of a tutor (OBL_TUTOR, obveznosti.ui), a group with
// its subgroups (OBL_GROUP, obv_skup.ui) and a course (OBL_COURSE,
// course_obl.ui): modal popups with the rows of engine/obligations.h, the
// hour sums, a two-colour legend and, for tutors and groups, printing
// through the print panels PRINT_TUT (printtutorobl.ui) and PRINT_GRP
// (printgroupobl.ui). Also the main window's obligations button and the
// tutor chooser's obligations button.

// Each shows its screen modally: 1 after it was closed, -1 when the panel
// could not be loaded.
int showTutorObligationScreen(int tutorId);
int showGroupObligationScreen(int groupId);
int showCourseObligationScreen(int courseId);

// Fill a loaded screen (heading, table, sums; the group screen also its points).
void fillTutorObligationScreen(int panel, int tutorId);
void fillGroupObligationScreen(int panel, int groupId);
void fillCourseObligationScreen(int panel, int courseId);

// Print a screen's table and sums: 0, -1 when the print panel could not be
// loaded, or the print service's failure.
int printTutorObligations(int screenPanel);
int printGroupObligations(int screenPanel);

// QUIT of the three screens: ends the modal loop.
int ObligationScreenQuitCallback(int panel, int control, int event, void* data, int data1, int data2);
int PrintTutorObligationsCallback(int panel, int control, int event, void* data, int data1, int data2);
int PrintGroupObligationsCallback(int panel, int control, int event, void* data, int data1, int data2);
// The main window's OBLIGATIONS button: by view (tutor, groups, course) the
// allocation figures are refreshed and the shown entity's screen opens.
int ObligationsCallback(int panel, int control, int event, void* data, int data1, int data2);
// The tutor chooser's button: the screen of the tutor selected in its list.
int TutorObligationCallback(int panel, int control, int event, void* data, int data1, int data2);

// Registers the callbacks above by name.
void RegisterObligationCallbacks();
