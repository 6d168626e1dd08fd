#pragma once
// The Moodle commands of the main window: the calendar export and the
// message screen (moodle_message.ui) that posts a news message into the news
// forum of Moodle courses.
#include <string>
#include <vector>

// Post modes of the screen's MODE ring.
enum MdlPostMode { MDL_MODE_COURSE = 0, MDL_MODE_REDNI = 1, MDL_MODE_IZREDNI = 2 };

// Texts of the screen (CP1250).
extern const char* const MDL_POSTED_TEXT;
extern const char* const MDL_POST_FAILED_TEXT;
extern const char* const MDL_NO_COURSE_TEXT;
extern const char* const MDL_NO_USER_TEXT;
extern const char* const MDL_ALL_YEARS_TEXT;

// Ids of the courses a post goes to: mode 0 the course (none when 0 or
// unknown); modes 1 and 2 the courses whose first branch's name starts with
// "REDNI" / "IZREDNI", limited to that branch's year unless `year` is 0.
std::vector<int> MdlMessageCourses(int mode, int courseId, int year);

// Files of the data folder that remember the last post.
std::string MdlSubjectPath();
std::string MdlBodyPath();
std::string MdlUserPath();

// Runs the message screen for a course (0: none) until it is closed.
int MdlManageMessages(int courseId);
// The export with the progress popup; a failure is shown with its reason. 0 or -1.
int MdlExportCommand();
// The course the message command opens with: the main window's selected
// course in the course view, else 0.
int MdlCommandCourse();

// Registers the two menu commands and the screen's callbacks.
void RegisterMoodleCallbacks();
