#pragma once
// The exam planner's result files read back: the file lists of a folder and
// prefix, the filter that finds the files of one hall and period, professor
// or student, a file as a table, the proctors of the hall files (written
// back into the hall and professor files) and the recipients of the e-mail
// screen. Everything works on the files, not on the planner's tables.
#include <string>
#include <vector>

// A result file: its path and its name as CP1250 text, upper-cased.
struct ExamListedFile {
    std::string path;
    std::string name;   // the file name as text (CP1250)
    std::string upper;  // `name` upper-cased by the collation
};

struct ExamFileLists {
    std::vector<ExamListedFile> halls, professors, students;  // by name
};
ExamFileLists ListExamFiles(const std::string& folder, const std::string& prefix);

// The files that match a filter text: halls of the period label (the
// cleaned "<date>(<period>)"; empty: any period), professors and students
// by name (either order) and students also by their enrolment number.
struct ExamFilterMatch {
    std::vector<const ExamListedFile*> halls, professors, students;
};
ExamFilterMatch FilterExamFiles(const ExamFileLists& lists, const std::string& prefix, const std::string& filter,
                                const std::string& periodLabel);

// A button's label with its count: "<label> (<n>)", an earlier " (<m>)" replaced.
std::string ExamCountLabel(const std::string& label, int count);
// A table title with " (<note>)" behind it, an earlier such part replaced.
std::string ExamTableTitle(const std::string& title, const std::string& note);

// A result file as a table: the first line gives the column labels, every
// further line a row; fields are split at ';' and trimmed. With
// `rowLabels` (hall files) the first field of each line is the row label.
struct ExamTable {
    std::vector<std::string> columns;
    std::vector<std::string> rowLabels;
    std::vector<std::vector<std::string>> rows;  // as many cells as the widest line
};
bool ReadExamTable(const std::string& path, bool rowLabels, ExamTable* table);

// ---- proctors ---------------------------------------------------------------

// One hall and period of a hall file: its entries, a professor of an exam
// there written ">name", a chief proctor's entry ending "(*)".
struct ProctorSlot {
    std::string label;  // the period label of the file name
    std::string path;   // the hall file
    std::vector<std::string> entries;
};
struct ProctorHall {
    std::string name;
    std::vector<ProctorSlot> periods;
};

class ProctorData {
public:
    // The halls in order of first appearance among the hall files.
    void loadProctorsData(const std::string& folder, const std::string& prefix);
    std::vector<ProctorHall>& halls() { return halls_; }
    const std::vector<ProctorHall>& halls() const { return halls_; }

    // False (nothing changed) without such a hall or period or name.
    bool add(int hall, int period, const std::string& name);
    enum class DeleteResult { Deleted, Supervisor, NoEntry };
    DeleteResult remove(int hall, int period, int entry);
    // The chief mark moves to the entry.
    bool makeChief(int hall, int period, int entry);

    // Writes the entries back: each hall file keeps its seats and gets its
    // entries as "<n>.P;<name>" and "<n>.A;<name>" lines; every proctor's
    // "Proctor: <hall>, <period>" (or "Chief proctor: ...") lines replace the
    // earlier ones in his professor file, which is made when missing (with
    // his e-mail address first). Each file is written whole or not at all;
    // the first that fails ends the writing: false with its path.
    bool confirm(std::string* failedPath);

private:
    ProctorSlot* slot(int hall, int period);
    std::string folder_, prefix_;
    std::vector<ProctorHall> halls_;
};

// The name of an entry without ">" and the chief mark.
std::string ProctorName(const std::string& entry);

// ---- e-mail -------------------------------------------------------------------

struct ExamRecipient {
    std::string label;    // the name part of the file name
    std::string address;  // the file's e-mail line
    std::string path;
};
struct ExamRecipients {
    std::vector<ExamRecipient> professors, students;
};
// The professor and student files whose e-mail line holds an '@'.
ExamRecipients ListExamRecipients(const std::string& folder, const std::string& prefix);
// The copy that goes out: "<folder>/Final exams.csv".
std::string ExamMailAttachmentPath(const std::string& folder);
