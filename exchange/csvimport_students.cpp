// The student file of the students screen and the import menu: one student
// a line, its enrolment number the key, in one of two layouts told apart by
// the second field (a year: layout A with surname, name, e-mail, group and
// courses; anything else: layout B with name, surname, e-mail, branch code
// and year).
#include <string>
#include <vector>

#include "exchange/csvimport.h"
#include "exchange/importutil.h"
#include "model/cascade.h"
#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/studystructure.h"
#include "model/trim.h"
#include "model/tutor.h"

using namespace csvimp;

namespace {

constexpr int kMostYears = 9;
const char* const STUDENTS_FULL = "the student store is full (32768 students)";

int passOver(std::string* why, std::string reason)
{
    if (why) *why = std::move(reason);
    return 1;
}

int refuse(std::string* why, std::string reason)
{
    if (why) *why = std::move(reason);
    return -1;
}

Student* studentByKey(const std::string& key)
{
    for (Student& s : P().studentArray)
        if (s.enrol_num == key) return &s;
    return nullptr;
}

// A course by its code, else by its name.
const Course* courseOf(const std::string& text)
{
    if (const Course* c = getCourseByCode(text)) return c;
    for (const Course* c : P().courseMap)
        if (c->name == text) return c;
    return nullptr;
}

// The execution type of that code; -1 (the whole course) when none has it.
int typeOfCode(const std::string& code)
{
    if (code.empty()) return -1;
    for (const Property& t : P().executionTypeList.items)
        if (t.code == code) return t.id;
    return -1;
}

// The year field: 0 when it is not given; -1 when it is no number.
int yearOf(const std::string& text)
{
    if (text.empty()) return 0;
    const std::optional<int> y = toInt(text);
    if (!y) return -1;
    if (*y < 1 || *y > kMostYears) {
        qmzLog(LOG_MAJOR, "Year %d not valid! [should be between 1 and %d], we will ignore it!", *y, kMostYears);
        return 0;
    }
    return *y;
}

}  // namespace

int processStudentsCSVLine(const std::string& line, const Branch* defaultBranch, std::string* why,
                           std::vector<std::string>* notes)
{
    // The whole line, however many course fields it has.
    std::vector<std::string> fields;
    CsvFields f(line);
    do {
        std::string field;
        if (!f.nextTrimmed(&field, std::string::npos)) return passOver(why, f.reason());
        fields.push_back(std::move(field));
    } while (f.more());
    if (fields.size() < 3) return refuse(why, "the line has fewer than 3 fields");
    const std::string& key = fields[0];
    if (key.size() <= 2) return passOver(why, "");  // a header, or a line without a key
    if (key.size() > STUDENT_ENROL_NUM_LEN)
        return passOver(why, "the enrolment number '" + key + "' is longer than " +
                                 std::to_string(STUDENT_ENROL_NUM_LEN) + " characters");
    auto at = [&](size_t i) -> const std::string& {
        static const std::string none;
        return i < fields.size() ? fields[i] : none;
    };
    const std::optional<int> second = toInt(at(1));
    const bool layoutA = second && *second >= 1;
    const std::string& name = layoutA ? at(3) : at(1);
    const std::string& surname = at(2);
    const std::string& email = layoutA ? at(4) : at(3);
    const std::string code = layoutA ? std::string() : at(4);
    const int year = yearOf(layoutA ? at(1) : at(5));
    if (year < 0) return passOver(why, "the year '" + at(5) + "' is no number");

    Student* s = studentByKey(key);
    if (name == "delete") {
        if (s) CascadeDeleteStudent(s->id);
        return 0;
    }
    if (!s) {
        s = addStudent(P().studentArray);
        if (!s) return refuse(why, STUDENTS_FULL);
    }
    s->enrol_num = key;
    s->surname = CutText(surname, STUDENT_NAME_LEN);
    s->name = CutText(name, STUDENT_NAME_LEN);
    if (fields.size() > (layoutA ? 4u : 3u)) s->email = CutText(email, STUDENT_EMAIL_LEN);
    if (layoutA && !at(5).empty()) {
        if (const Group* g = GetGroupByName(&P().groupMap, at(5))) AddToIntListIN(&s->groups, g->id);
        else if (notes) notes->push_back("no group '" + at(5) + "' for " + key);
    }

    if (!code.empty()) s->branch_code = CutText(code, STUDENT_BRANCH_CODE_LEN);
    else if (defaultBranch) s->branch_code = CutText(defaultBranch->code, STUDENT_BRANCH_CODE_LEN);
    if (year > 0) s->year = year;
    else if (defaultBranch && code.empty()) s->year = defaultBranch->year;
    if (defaultBranch && code.empty() && year > 0 && year != defaultBranch->year) s->branch_code.clear();

    if (layoutA && fields.size() > 6) {
        ClearIntList(&s->courses);
        ClearIntList(&s->courseTypes);
        for (size_t i = 6; i < fields.size(); ++i) {
            if (fields[i].empty()) continue;
            std::string courseText;
            const std::string typeCode = inParentheses(fields[i], &courseText);
            const Course* c = courseOf(courseText);
            if (!c) {
                if (notes) notes->push_back("no course '" + courseText + "' for " + key);
                continue;
            }
            addStudentCPair(s, c->id, typeOfCode(typeCode));
        }
    }
    return 0;
}

ImportReport csvImportStudents(const std::string& path, const Branch* defaultBranch)
{
    ImportReport report;
    qmzLog(LOG_INFO, "Import of students started...");
    std::string error;
    auto lines = readTextLines(path, &error);
    if (!lines) {
        qmzLog(LOG_MAJOR, "Error during student csv import.");
        report.stop(0, error);
        return report;
    }
    int number = 0;
    for (const std::string& line : *lines) {
        ++number;
        if (TrimmedCopy(line).empty()) continue;  // a blank line: the next one is read
        std::string why;
        const int r = processStudentsCSVLine(line, defaultBranch, &why, &report.notes);
        if (r == 0) {
            ++report.read;
        } else if (r > 0 && !why.empty()) {
            qmzLog(LOG_WARNING, "Could not parse line no %d [%s]", number, line.c_str());
            report.skip(number, line, why);
        } else if (r < 0) {
            qmzLog(LOG_MAJOR, "Error during student csv import.");
            report.stop(number, why);
            return report;
        }
    }
    qmzLog(LOG_INFO, "Student csv import sucessfully finished.");
    return report;
}
