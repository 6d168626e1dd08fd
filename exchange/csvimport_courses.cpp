#include "exchange/csvimport_courses.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "exchange/csvimport.h"
#include "exchange/csvwriter.h"
#include "exchange/importutil.h"
#include "model/course.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/log.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/textforms.h"
#include "model/tutor.h"
#include "model/trim.h"
#include "platform/sys.h"

using namespace csvimp;

namespace {

// Line results of the processors: go on, pass the line over, stop.
constexpr int LINE_DONE = 0, LINE_SKIPPED = 1, LINE_STOP = -1;

// What the standard lines carry over from one line to the next.
struct CourseImportState {
    int programId = -1;
    std::string programName;
    int year = 0;
    int branchId = -1;
    std::string branchName;
    int courseId = -1;
};

// Working data of the numbered files, by course id.
struct NumberedCourse {
    int roomProperty = -1;
    int students = 2;
    int splitCode = 0;
    int weekKind = 0;  // 0 first semester, 1 whole year
    std::vector<std::pair<int, int>> branchStudents;
};

std::map<int, NumberedCourse>& numbered()
{
    static std::map<int, NumberedCourse> data;
    return data;
}

int stopWith(std::string* why, const std::string& reason)
{
    *why = reason;
    return LINE_STOP;
}

int execTypeIdProvided(const std::string& name)
{
    int id = GetExecTypeId(name);
    if (id >= 0) return id;
    int largest = 0;
    for (const Property& p : P().executionTypeList.items) largest = std::max(largest, p.id);
    InsertProperty(&P().executionTypeList, largest + 1, "", name, "", "");
    return largest + 1;
}

// ---- groups text ------------------------------------------------------------

// Drops blanks except one between two letters or digits.
std::string squeezeBlanks(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c != ' ' && c != '\t') {
            out += text[i];
            continue;
        }
        if (out.empty() || i + 1 >= text.size()) continue;
        const unsigned char prev = static_cast<unsigned char>(out.back());
        const unsigned char next = static_cast<unsigned char>(text[i + 1]);
        auto word = [](unsigned char ch) { return std::isalnum(ch) || ch >= 0x80; };
        if (word(prev) && word(next)) out += ' ';
    }
    return out;
}

void processOneGroup(const std::string& item, TurnPart* turnPart, int year, int branchId)
{
    std::string name;
    const std::string details = inParentheses(item, &name);
    if (name.empty()) return;
    std::vector<std::string> parts = details.empty() ? std::vector<std::string>{} : TokenizeString(details, ',');
    for (std::string& p : parts) RemoveSurroundingWhiteSpace(p);
    Map<Group>* groups = &P().groupMap;
    Group* g = GetGroupByName(groups, name);
    if (g) {
        const Branch* b = getBranchById(g->branch_id);
        if (b && b->year != year) g = GetGroupByName(groups, name + std::to_string(year));
    }
    if (!g) g = InsertGroup(groups, NewGroup(GetNextGroupId(groups), CutText(name, GROUP_NAME_LEN), branchId));
    if (!g) return;
    if (parts.size() > 0 && !parts[0].empty())
        if (auto size = toInt(parts[0])) g->size = std::max(0, *size);
    if (parts.size() > 1 && !parts[1].empty()) {
        if (const Group* parent = GetGroupByName(groups, parts[1]); parent && parent->id != g->id) {
            if (parts.size() > 2)
                if (auto n = toInt(parts[2])) g->group_class = *n;
            SetGroupParent(groups, g->id, parent->id);
        }
    }
    if (parts.size() > 3 && !parts[3].empty()) g->email = CutText(parts[3], GROUP_EMAIL_LEN);
    AddToIntListIN(&turnPart->groups, g->id);
}

void processGroupInfo(const std::string& text, TurnPart* turnPart, int year, int branchId)
{
    const std::string s = squeezeBlanks(text);
    std::string item;
    bool open = false;
    for (char c : s) {
        if (c == '(') open = true;
        if (c == ')') open = false;
        if (c == ',' && !open) {
            processOneGroup(item, turnPart, year, branchId);
            item.clear();
            continue;
        }
        item += c;
    }
    processOneGroup(item, turnPart, year, branchId);
}

// ---- standard line ------------------------------------------------------------

int ProcessLine(const std::string& line, CourseImportState& state, std::string* why)
{
    CsvFields f(line);
    std::string programName, programCode, yearText;
    if (!f.nextTrimmed(&programName, 300)) {
        qmzLog(LOG_MAJOR, "Error importing program name");
        return *why = "program name: " + f.reason(), LINE_SKIPPED;
    }
    if (!f.nextTrimmed(&programCode, 40)) {
        qmzLog(LOG_MAJOR, "Error importing program code");
        return *why = "program code: " + f.reason(), LINE_SKIPPED;
    }
    if (!f.nextTrimmed(&yearText, 2)) {
        qmzLog(LOG_MAJOR, "Error importing year");
        return *why = "year: " + f.reason(), LINE_SKIPPED;
    }
    struct Next {
        std::string* dst;
        size_t limit;
        const char* message;
    };
    std::string branchName, branchCode, courseName, translation, courseCode, typeName, beginText, endText, hours;
    const Next fields[] = {
        {&branchName, 204, "Error importing branch name"},
        {&branchCode, 40, "Error importing branch code"},
        {&courseName, 204, "Error importing course name"},
        {&translation, 204, "Error importing course name translation"},
        {&courseCode, 40, "Error importing course code"},
        {&typeName, 100, "Error importing course type"},
        {&beginText, 2, "Error importing begin week"},
        {&endText, 2, "Error importing end week"},
        {&hours, 1023, "Error importing hoursPerWeek attribute"},
    };
    for (const Next& n : fields)
        if (!f.nextTrimmed(n.dst, n.limit)) {
            qmzLog(LOG_MAJOR, "%s", n.message);
            return stopWith(why, std::string(n.message + 16) + ": " + f.reason());
        }

    auto year = toInt(yearText);
    if (programName.empty()) return stopWith(why, "the program name is empty");
    Program* program = state.programId >= 0 && programName == state.programName ? getProgramById(state.programId)
                                                                                 : nullptr;
    if (!program) {
        program = getProgramByName(programName, P().programArray);
        if (!program) return stopWith(why, "the program store is full (256 programs)");
        setProgramCode(program, programCode);
        program->translation = program->name;
        state.programId = program->id;
        state.programName = programName;
        state.branchId = -1;
    }
    if (!year || *year < 1 || *year > 9) {
        qmzLog(LOG_MAJOR, "Year %d not valid! [should be between 1 and %d]", year.value_or(0), 9);
        return stopWith(why, "the year '" + yearText + "' is not 1 to 9");
    }
    if (program->years < *year) program->years = *year;
    const int programId = program->id;

    Branch* branch = state.branchId >= 0 && state.year == *year && state.branchName == branchName
                         ? getBranchById(state.branchId)
                         : nullptr;
    if (!branch) {
        if (branchName.empty()) return stopWith(why, "the branch name is empty");
        branch = provideBranchByNameAndProgramId(branchName, programId, *year, P().branchArray);
        if (!branch) return stopWith(why, "the branch store is full (2048 branches)");
        if (!branchCode.empty()) branch->code = CutText(branchCode, BRANCH_CODE_LEN);
        branch->translation = branch->name;
        state.branchId = branch->id;
        state.branchName = branchName;
        state.year = *year;
        state.courseId = -1;
    }
    const int branchId = branch->id;

    Course* course = state.courseId >= 0 ? getCourseById(state.courseId) : nullptr;
    if (!course || course->name != courseName || !isInBranch(course, branchId)) {
        if (courseName.empty()) return stopWith(why, "the course name is empty");
        course = getCourseByName(courseName, branchId, courseCode);
        if (!courseCode.empty()) setCourseCode(course, courseCode);
        state.courseId = course->id;
    }
    if (!translation.empty()) course->translation = translation;
    if (typeName.empty()) return stopWith(why, "the course type is empty");
    CoursePart* part = getCoursePartByType(course, execTypeIdProvided(typeName), -1);

    std::string tutorWhy;
    const int tutorId = ProcessTutors(f, line, true, &tutorWhy);
    if (tutorId < 1) return stopWith(why, "tutor: " + (tutorWhy.empty() ? std::string("no tutor") : tutorWhy));

    std::string groups, turnText, partText;
    if (f.more() && !f.nextTrimmed(&groups, 1023)) return stopWith(why, "groups: " + f.reason());
    if (f.more() && !f.nextTrimmed(&turnText, 7)) return stopWith(why, "turn: " + f.reason());
    if (f.more() && !f.nextTrimmed(&partText, 7)) return stopWith(why, "turn part: " + f.reason());

    auto begin = toInt(beginText), end = toInt(endText);
    if (!begin || !end || *begin < 1 || *end > 52 || *end < *begin) {
        qmzLog(LOG_MAJOR, "Begin / end week not valid [got beginWeek = %d, endWeek = %d]", begin.value_or(0),
               end.value_or(0));
        return stopWith(why, "the weeks " + beginText + " to " + endText + " are not valid");
    }
    DurationList durations;
    if (parseExtendedDurationString(&durations, hours, *begin, *end) != 0) {
        qmzLog(LOG_MAJOR, "Hours per week attribute not valid! [got %s]", hours.c_str());
        return stopWith(why, "the hours '" + hours + "' are not valid");
    }

    Turn* turn = nullptr;
    if (auto index = toInt(turnText); index && *index >= 1)
        turn = GetElementByIndex(&part->turns, *index - 1);
    if (!turn) turn = addTurn(part);
    turn->fromWeek = *begin;
    turn->toWeek = *end;
    copyDurationList(&turn->durations, &durations);
    AddToIntListIN(&turn->tutors, tutorId);

    TurnPart* tp = nullptr;
    if (auto index = toInt(partText); index && *index >= 1)
        tp = GetElementByIndex(&turn->turnParts, *index - 1);
    if (!tp) tp = addTurnPart(turn);
    if (!groups.empty()) processGroupInfo(groups, tp, *year, branchId);
    return LINE_DONE;
}

// ---- numbered files --------------------------------------------------------------

// The trimmed fields of a line.
bool splitTrimmed(const std::string& line, std::vector<std::string>* out, std::string* why)
{
    CsvFields f(line);
    for (;;) {
        std::string t;
        if (!f.nextTrimmed(&t)) return *why = f.reason(), false;
        out->push_back(std::move(t));
        if (!f.more()) return true;
    }
}

std::string fieldAt(const std::vector<std::string>& v, size_t i) { return i < v.size() ? v[i] : std::string(); }

Branch* branchByNameAndYear(const std::string& name, int year)
{
    for (Branch& b : P().branchArray)
        if (b.name == name && b.year == year) return &b;
    return nullptr;
}

int ProcessLineCourse1(const std::vector<std::string>& v, std::string* why)
{
    const std::string code = fieldAt(v, 0), name = fieldAt(v, 1);
    if (code.empty()) return *why = "the course code is empty", LINE_SKIPPED;
    Course* course = getCourseByCode(code);
    if (!course) {
        course = addCourse();
        course->name = name.empty() ? code : name;
        course->code = code;
    }
    NumberedCourse& n = numbered()[course->id];
    n.branchStudents.clear();
    const std::string property = inParentheses(fieldAt(v, 2));
    const int index = property.empty() ? -1 : getPropertyByName(&P().roomPropertyList, property);
    n.roomProperty = index < 0 ? -1 : P().roomPropertyList.items[static_cast<size_t>(index)].id;
    const int students = toIntOr(fieldAt(v, 3), 0).value_or(0);
    n.students = students == 0 ? 2 : students;
    n.splitCode = toIntOr(fieldAt(v, 4), 0).value_or(0);
    return LINE_DONE;
}

int ProcessLineCourse2(const std::vector<std::string>& v, std::string* why)
{
    const std::string branchName = fieldAt(v, 0);
    const int year = std::max(1, toIntOr(fieldAt(v, 1), 1).value_or(1));
    Course* course = getCourseByCode(fieldAt(v, 2));
    if (!course) return *why = "there is no course with code '" + fieldAt(v, 2) + "'", LINE_SKIPPED;
    Branch* branch = branchByNameAndYear(branchName, year);
    if (!branch) {
        const Branch* first = branchByNameAndYear(branchName, 1);
        if (!first) return *why = "there is no branch '" + branchName + "'", LINE_SKIPPED;
        const std::string code = first->code;
        branch = provideBranchByNameAndProgramId(branchName, first->program_id, year, P().branchArray);
        if (!branch) return stopWith(why, "the branch store is full (2048 branches)");
        branch->code = code;
    }
    NumberedCourse& n = numbered()[course->id];
    const std::string semester = fieldAt(v, 3);
    if (semester == "S1") n.weekKind = 0;
    else if (semester == "AN") n.weekKind = 1;
    AddToIntListIN(&course->branches, branch->id);
    if (course->courseParts.count() == 0) {
        int type = GetExecTypeId("Lecture");
        if (type < 0) type = 1;
        CoursePart* cp = addCoursePart(course, type);
        if (n.roomProperty >= 0) AddToIntListIN(&cp->prerequisites, n.roomProperty);
    }
    return LINE_DONE;
}

int ProcessLineCourse3(const std::vector<std::string>& v, std::string* why)
{
    const int year = std::max(1, toIntOr(fieldAt(v, 2), 1).value_or(1));
    Course* course = getCourseByCode(fieldAt(v, 1));
    const Branch* branch = branchByNameAndYear(fieldAt(v, 0), year);
    if (!course || !branch) return *why = "there is no such course or branch", LINE_SKIPPED;
    const int students = toIntOr(fieldAt(v, 3), 1).value_or(1);
    numbered()[course->id].branchStudents.emplace_back(branch->id, students);
    return LINE_DONE;
}

int ProcessLineCourse4(const std::vector<std::string>& v, std::string* why)
{
    Course* course = getCourseByCode(fieldAt(v, 0));
    if (!course || course->courseParts.count() == 0)
        return *why = "the course '" + fieldAt(v, 0) + "' has no course part", LINE_SKIPPED;
    const std::string tutorCode = fieldAt(v, 3);
    const Tutor* tutor = findTutorByCode(tutorCode);
    if (!tutor) {
        qmzLog(LOG_WARNING, "Please create dummy prof with code: %s (and repeat imports)", tutorCode.c_str());
        return *why = "there is no tutor with code '" + tutorCode + "'", LINE_SKIPPED;
    }
    std::string hoursText = fieldAt(v, 1);
    if (size_t p = hoursText.find(".0"); p != std::string::npos) hoursText.resize(p);
    auto hours = toInt(hoursText);
    if (!hours || *hours < 1) return *why = "the hours '" + fieldAt(v, 1) + "' are no number", LINE_SKIPPED;
    const int weeks = std::max(1, toIntOr(fieldAt(v, 2), 1).value_or(1));

    NumberedCourse& n = numbered()[course->id];
    CoursePart* cp = GetElementByIndex(&course->courseParts, 0);
    const bool firstTurn = cp->turns.count() == 0;
    const Turn* previous = firstTurn ? nullptr : GetElementByIndex(&cp->turns, cp->turns.count() - 1);
    Turn* turn = addTurn(cp);
    AddToIntList(&turn->tutors, tutor->id);
    turn->fromWeek = 1;
    turn->toWeek = n.weekKind == 1 ? 36 : 14;
    TurnPart* tp = addTurnPart(turn);

    int sum = 0;
    bool allInTable = true;
    for (int b : course->branches) {
        bool found = false;
        for (const auto& [branchId, students] : n.branchStudents)
            if (branchId == b) {
                sum += students;
                found = true;
            }
        if (!found) allInTable = false;
    }
    const int limit = n.splitCode == 2 ? 200 : 250;
    if ((n.splitCode != 2 && n.splitCode != 10) || sum < limit) {
        if (course->branches.count() == 1) {
            if (const Group* g = GetGroupByBranchId(&P().groupMap, course->branches[0]))
                AddToIntListIN(&tp->groups, g->id);
            if (previous) {
                turn->fromWeek = std::min(52, previous->toWeek + 1);
                turn->toWeek = std::min(52, previous->toWeek + weeks);
            } else {
                turn->fromWeek = 1;
                turn->toWeek = std::min(52, weeks);
            }
        } else {
            for (int b : course->branches)
                if (const Group* g = GetGroupByBranchId(&P().groupMap, b)) AddToIntListIN(&tp->groups, g->id);
        }
        tp->actual_students = allInTable && sum <= n.students ? sum : n.students;
        tp->use_cust_stud_num = 1;
    } else {
        int total = 0;
        for (int b : course->branches)
            if (const Branch* br = getBranchById(b)) total += br->students;
        int running = 0;
        bool full = false;
        for (const Program& program : P().programArray) {
            for (int b : course->branches) {
                const Branch* br = getBranchById(b);
                if (full || !br || br->program_id != program.id) continue;
                const Group* g = GetGroupByBranchId(&P().groupMap, b);
                if (!g || [&] {
                        for (const CoursePart* part : course->courseParts)
                            for (const Turn* t : part->turns)
                                for (const TurnPart* other : t->turnParts)
                                    if (IntListContains(&other->groups, g->id)) return true;
                        return false;
                    }())
                    continue;
                int students = -1;
                for (const auto& [branchId, s] : n.branchStudents)
                    if (branchId == b) students = s;
                if (students < 0) students = total > 0 ? n.students * g->size / total : 0;
                if (running + students > limit) {
                    full = true;
                    continue;
                }
                running += students;
                AddToIntList(&tp->groups, g->id);
            }
        }
        tp->actual_students = running;
        tp->use_cust_stud_num = 1;
    }
    insertDurationForPeriod(&turn->durations, turn->fromWeek, turn->toWeek, calcDuration(*hours));
    return LINE_DONE;
}

// After file 2: one group a branch, "g1_<code>(<year>)", sized by the branch.
void makeBranchGroups()
{
    for (const Branch& b : P().branchArray) {
        const std::string name = "g1_" + b.code + "(" + std::to_string(b.year) + ")";
        if (GetGroupByBranchAndName(&P().groupMap, b.id, name)) continue;
        Group* g = InsertGroup(&P().groupMap, NewGroup(GetNextGroupId(&P().groupMap), name, b.id));
        if (g) g->size = b.students;
    }
}

}  // namespace

void resetNumberedCourseData() { numbered().clear(); }

std::string calcDuration(int hours)
{
    if (hours <= 2 || hours > 10) return std::to_string(hours);
    std::string text;
    for (int left = hours; left > 0; left -= 2) {
        if (!text.empty()) text += "+";
        text += left >= 2 ? "2" : "1";
    }
    return text;
}

int courseFileNumber(const std::string& path)
{
    int number = 1;
    for (int i = 1; i <= 6; ++i)
        if (path.find(std::to_string(i) + ".csv") != std::string::npos) number = i;
    return number;
}

ImportReport csvImportCourses(const std::string& path, int fileNumber)
{
    ImportReport report;
    std::string error;
    auto lines = readTextLines(path, &error);
    if (!lines) {
        report.stop(0, error);
        return report;
    }
    const bool numberedFile = alternativeImport();
    if (numberedFile && (fileNumber < 1 || fileNumber > 4)) {
        qmzLog(LOG_INFO, "Import sucessfully finished.");
        return report;
    }
    CourseImportState state;
    int number = 0;
    for (const std::string& line : *lines) {
        ++number;
        if (line.empty()) continue;
        std::string why;
        int r = LINE_DONE;
        if (numberedFile) {
            if (line.size() < 4 || line[0] == ';') continue;
            std::vector<std::string> v;
            if (!splitTrimmed(line, &v, &why)) r = LINE_STOP;
            else if (fileNumber == 1) r = ProcessLineCourse1(v, &why);
            else if (fileNumber == 2) r = ProcessLineCourse2(v, &why);
            else if (fileNumber == 3) r = ProcessLineCourse3(v, &why);
            else r = ProcessLineCourse4(v, &why);
        } else {
            r = ProcessLine(line, state, &why);
        }
        if (r == LINE_DONE) {
            ++report.read;
        } else if (r == LINE_SKIPPED) {
            report.skip(number, line, why);
        } else {
            qmzLog(LOG_MAJOR, "Error parsing line #%d (also check if delimiter character is right one - , or ;)",
                   number);
            report.stop(number, why);
            return report;
        }
    }
    if (numberedFile && fileNumber == 2) makeBranchGroups();
    qmzLog(LOG_INFO, "Import sucessfully finished.");
    return report;
}

// ---- KVR conversion ----------------------------------------------------------------

KvrConversion convertKVRFile(const std::string& path)
{
    KvrConversion out;
    auto lines = readTextLines(path, &out.error);
    if (!lines) {
        qmzLog(LOG_MAJOR, "Error opening file with KVR format or temporary file with standard format");
        return out;
    }
    static const char* const names[19] = {
        "prgName",     "prgCode",    "yearStr",     "branchName",   "branchCode",     "courseName", "courseCode",
        "semester",    "tipSodelavca", "prviTeden", "zadnjiTeden",  "skupnoUr",       "predavanjaUr", "vajeUr",
        "labVajeUr",   "seminarUr",  "tutorSecondName", "tutorFirstName", "tutorCode"};
    static const char* const words[4] = {"predavanje", "vaje", "laboratorijske vaje", "seminar"};
    CsvFile file = CsvFile::withSeparator(csvSeparatorSetting(), CSV_LF);
    auto put = [&](const std::string& text, bool last = false) {
        WriteFileAux(file, csvField(text, file.separator));
        if (!last) file.sep();
    };
    int number = 0;
    for (const std::string& line : *lines) {
        ++number;
        if (number == 1) continue;
        if (line.size() < 10) {
            if (!line.empty()) ++out.skippedLines;
            continue;
        }
        CsvFields f(line);
        std::string v[19];
        for (int i = 0; i < 19; ++i)
            if (!f.nextTrimmed(&v[i])) {
                qmzLog(LOG_MAJOR, "Error parsing %s", names[i]);
                out.result = -1;
                out.line = number;
                out.error = std::string(names[i]) + ": " + f.reason();
                return out;
            }
        if (v[3].size() < 2) v[3] = v[0];
        for (int k = 0; k < 4; ++k) {
            const std::string& hours = v[12 + k];
            auto h = toInt(hours);
            double d = h ? *h : std::atof(hours.c_str());
            if (!(d > 0)) continue;
            // The standard line: program, code, year, branch, code, course,
            // translation (none), code, type, weeks, hours, tutor first name,
            // surname, code.
            put(v[0]);
            put(v[1]);
            put(v[2]);
            put(v[3]);
            put(v[4]);
            put(v[5]);
            put("");
            put(v[6]);
            put(words[k]);
            put(v[9]);
            put(v[10]);
            put(hours);
            put(v[17]);
            put(v[16]);
            put(v[18], true);
            file.endLine();
        }
    }
    const std::string target = vt::sys::dataPath(KVR_TEMP_FILE);
    if (file.Save(target) != 0) {
        qmzLog(LOG_MAJOR, "Error opening file with KVR format or temporary file with standard format");
        out.error = "cannot write '" + target + "'";
        return out;
    }
    out.result = 1;
    out.path = target;
    return out;
}
