#pragma once
// The exam planner: the final exams of the project are placed into exam
// halls (rooms marked as such) and exam periods, every student gets a seat,
// and the results are written as ';'-separated files into a folder under a
// project prefix. The planner reads the model and never changes it; its
// tables are rebuilt at every generation and sized by the data (no fixed
// limits of exams, students per exam or professors per hall).
//
// Files (folder/prefix): <p>_settings.txt, <p>_c_schedules.csv (every exam),
// <p>_s_<student>.csv, <p>_p_<professor>.csv and <p>_r_<hall>_<period>.csv.
// Every name part of a file name is cleaned (ExamFileNamePart); texts inside
// the files are the model's CP1250 bytes, file names the system's (UTF-8).
#include <string>
#include <vector>

constexpr int EXAM_MAX_DATES = 12;
constexpr int EXAM_MAX_PERIODS = 5;  // per date
// A hall larger than this (columns x rows) is refused.
constexpr long long EXAM_MAX_HALL_SEATS = 250000;

struct ExamSettings {
    int maxExamsPerDay = 3;
    int maxMajorsPerDay = 2;
    bool distributeAll = false;  // one pass over all periods instead of period by period
    bool diagonal = true;        // a further pass in which one exam's students may sit diagonally
    bool fullHalls = true;       // the largest fitting hall first, each hall once per exam
};

struct ExamDate {
    std::string text;
    std::vector<std::string> periods;
};

struct ExamPlan {
    ExamSettings settings;
    std::vector<ExamDate> dates;
};

// ---- working tables -------------------------------------------------------

struct ExamPeriod {
    std::string label;  // "<date>(<period>)"
    int date = 0;
};

struct ExamHall {
    int roomId = 0;
    int columns = 0, rows = 0;
    std::vector<int> freeSeats;                // per period
    std::vector<std::vector<int>> seats;       // per period, rows x columns: -1 free, else the student index
    std::vector<std::vector<int>> professors;  // per period, tutor ids in order of arrival
    int seat(int period, int column, int row) const
    {
        return seats[static_cast<size_t>(period)][static_cast<size_t>(row * columns + column)];
    }
};

enum ExamStatus { EXAM_TODO = 0, EXAM_PLACED = 1, EXAM_NOT_PLACED = 2, EXAM_NO_STUDENTS = 3 };

struct ExamEntry {
    int courseId = 0;
    int type = -1;        // execution type, -1 for the whole course
    int professor = -1;   // the exam supervisor, -1 none
    bool major = false;
    std::vector<int> students;  // indexes into the exam students
    int status = EXAM_TODO;
    int period = -1, hall = -1;
};

struct ExamStudent {
    int studentId = 0;
    std::vector<char> busy;   // per period
    std::vector<int> exams;   // per date
    std::vector<int> majors;  // per date
};

enum class ExamGenStatus { Done, NoHalls, NoPeriods, HallTooBig };

class ExamPlanner {
public:
    explicit ExamPlanner(ExamPlan plan);

    // Rebuilds the tables from the model (prepareExamInternalData) and
    // places the exams (processGenerateExam).
    ExamGenStatus generate();
    // The tables alone.
    ExamGenStatus prepare();

    const ExamPlan& plan() const { return plan_; }
    const std::vector<ExamPeriod>& periods() const { return periods_; }
    const std::vector<ExamHall>& halls() const { return halls_; }
    const std::vector<ExamEntry>& exams() const { return exams_; }
    const std::vector<ExamStudent>& students() const { return students_; }
    // The refused hall of HallTooBig.
    int refusedRoom() const { return refusedRoom_; }

    // The period test: no student busy then, and none at the date's limit.
    bool canCourseInPeriod(const ExamEntry& exam, int period) const;
    // The professor in no other hall that period.
    bool canProfInPeriodAndHall(int period, int hall, int professor) const;

private:
    void performExams();
    void setExams(int currentPeriod);  // -1: every period
    bool trySetIntoHall(int period, int hall, ExamEntry& exam);
    bool checkNeighbors(const ExamHall& h, const std::vector<int>& seats, int column, int row) const;
    int findEmptiestHall(const ExamEntry& exam, int currentPeriod, const std::vector<char>& allowed, int* period) const;
    int findBiggestHall(const ExamEntry& exam, int currentPeriod, const std::vector<char>& allowed,
                        const std::vector<char>& tried, int* period) const;

    ExamPlan plan_;
    std::vector<ExamPeriod> periods_;
    std::vector<ExamHall> halls_;
    std::vector<ExamEntry> exams_;
    std::vector<ExamStudent> students_;
    std::vector<int> order_;  // exams by students (most first), then index
    bool diagonalPass_ = false;
    int refusedRoom_ = 0;
};

// ---- names and files ------------------------------------------------------

// The lines of a file's text, without their "\n" or "\r\n".
std::vector<std::string> ExamFileLines(const std::string& text);

// A name as a part of a file name: the characters ; & / " \ : ~ * ! { } [ ]
// and control characters become blanks, leading '-' and '.' go.
std::string ExamFileNamePart(const std::string& text);
// The period label in a file name: '\' and '/' become '.', ':' becomes '-'.
std::string cleanFileString(const std::string& text);

// A prefix the planner may write and delete under: not empty, no path
// separator, no wildcard, no control character, not starting with '.' or '-'.
bool IsValidExamPrefix(const std::string& prefix);

// "<folder>/<prefix>_settings.txt" and the course file (folder a path, prefix CP1250).
std::string ExamSettingsPath(const std::string& folder, const std::string& prefix);
std::string ExamCoursesPath(const std::string& folder, const std::string& prefix);

// The settings file's text, and its reading: at most EXAM_MAX_DATES dates of
// EXAM_MAX_PERIODS periods each (more are passed over with a log line); a
// missing line ends the reading with what was read (the parse then returns
// false, and so does *complete). ReadExamSettingsFile is false when the file
// cannot be read.
std::string ExamSettingsText(const ExamPlan& plan);
bool ParseExamSettingsText(const std::string& text, ExamPlan* plan);
bool ReadExamSettingsFile(const std::string& path, ExamPlan* plan, bool* complete = nullptr);

// The planner's own files in the folder under the prefix (settings, course,
// student, professor and hall files), as paths.
std::vector<std::string> ExamProjectFiles(const std::string& folder, const std::string& prefix);
// Deletes them: true when every one is gone.
bool DeleteExamProjectFiles(const std::string& folder, const std::string& prefix);

// The result files of a generation, by path, with their text.
struct ExamFile {
    std::string path;
    std::string text;
};
std::vector<ExamFile> ExamResultFiles(const ExamPlanner& planner, const std::string& folder,
                                      const std::string& prefix);

enum class ExamSaveStatus { Saved, BadPrefix, CannotDelete, CannotSave };
struct ExamSaveResult {
    ExamSaveStatus status = ExamSaveStatus::Saved;
    std::string path;  // the file that failed
    int files = 0;     // written
};
// Writes the settings file (and with `planner`, the result files), each file
// whole or not at all; `replace` first deletes the planner's files of the
// prefix.
ExamSaveResult SaveExamProject(const ExamPlan& plan, const ExamPlanner* planner, const std::string& folder,
                               const std::string& prefix, bool replace);
