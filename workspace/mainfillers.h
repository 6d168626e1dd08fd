#pragma once
// Fillers of the main window's own menu and resident panels: the recent
// files under the File menu and the resident course chooser.

// The entries of the recent list under the File menu, after a separator
// added with the first entry; entry i gets Ctrl+(i+1), the tenth Ctrl+0.
void RefreshRecentFileMenuItems();
void RemoveRecentMenuItems();

// FillCourseSelList on the resident course chooser (izberi_predmet.ui).
int FillCourseSelList(int programme);
// The open course list again; when it is not open, the resident chooser for
// the programme of its PROGRAM ring (else the last fill's).
int RefreshSelectCourseList();
