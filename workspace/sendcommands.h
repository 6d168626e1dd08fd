#pragma once
// The main window's mail and PDF commands over exchange/sendtimetable.h and
// exchange/pdfreport.h: send the shown timetable (SendToCallback), the
// send-all screen (panel SEND_ALL of send.ui, SendAllCallback), save the
// shown view or all of its kind as PDF files (SavePdfCallback,
// SavePdfAllCallback) and the shown week's grid as PDF (savePDFGroupGrid).
// Each command shows its outcome; 0 done, 1 stopped by the user, -1 failed.
#include <vector>

// The view of the main window and the entities it shows (room, tutor, the
// chosen groups, course); false for another view (logged).
bool GetSelectedData(int* view, std::vector<int>* ids);

int SendToCommand();
int SendAllCommand();
int SavePdfCommand();
int SavePdfAllCommand();
int SavePdfGridCommand();

void RegisterSendCallbacks();
