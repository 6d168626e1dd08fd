#pragma once
// The exam planner's screens: EXAMS (final_exams.ui) with its dates,
// periods, options, generation and result files; PROCTORS (add_proctor.ui)
// and EMAIL (send_emails.ui). The planner and its files are
// engine/exams.h and engine/examfiles.h.
#include <string>

// The main window's command: the screen shown with the remembered project
// (folder and prefix of config.ini) when its settings file reads.
int ShowExamsScreen();
int examsPanelHandle();
// Reads the remembered project's settings file into the screen; false when
// there is none or it cannot be read. With tell, a file that cannot be read
// or ends early is reported (what was read is shown).
bool refreshExams(int panel, bool tell = false);
// The filter over the result files: the counts and files of the Hall,
// Professor and Student buttons.
void performFilter(int panel);
// Shows a result file in the screen's table (hall files with row labels).
bool displayExams(int panel, const std::string& path, bool rowLabels);
// The folder and prefix the screen works on.
const std::string& ExamsFolder();
const std::string& ExamsPrefix();
// Registers ExamsCallback and the callbacks of the three panels.
void RegisterExamCallbacks();
