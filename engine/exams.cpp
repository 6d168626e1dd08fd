/*
 * Builds a final exam timetable and turns it into text files. The planner flattens the plan's
 * dates into periods, collects halls, exams and the students who take them, then seats the exams
 * greedily, those with the most students first. Exams, halls, periods and students refer to each
 * other by index into the planner's vectors, so these indices hold until the next prepare(). The
 * free functions below write and parse the settings text, render a generated plan as CSV files,
 * and find, delete or save the files of one prefix in a folder.
 */
#include "engine/exams.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "model/course.h"
#include "model/log.h"
#include "model/project.h"
#include "model/records.h"
#include "model/room.h"
#include "model/settings.h"
#include "model/textforms.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "platform/text.h"

namespace {

constexpr size_t kTextLimit = 31;  // a date or period text

// An empty folder yields the bare name, which is relative to the working directory. A slash is
// added where the folder lacks one: "out" and "a.csv" give "out/a.csv", and so does "out/".
std::string joinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A file of the folder named by CP1250 text.
std::string fileIn(const std::string& folder, const std::string& cp1250Name)
{
    return joinPath(folder, vt::text::textToPath(cp1250Name));
}

// Type -1 stands for an exam of the whole course and adds no suffix; an exam of a course part gets
// its type in brackets. A course that is no longer found leaves the name part empty.
std::string examName(const ExamEntry& e)
{
    const Course* c = getCourseById(e.courseId);
    std::string name = c ? c->name : std::string();
    if (e.type != -1) name += " (" + mapTurnType(e.type) + ")";
    return name;
}

std::string roomName(int roomId)
{
    const Room* r = getRoomById(roomId);
    return r ? r->name : std::string();
}

// An exam without supervisor (or with one no longer there) prints an empty name.
std::string tutorName(int tutorId)
{
    const Tutor* t = tutorId != -1 ? getTutorById(tutorId) : nullptr;
    return t ? tutorFullName(*t) : std::string();
}

// The display setting decides whether name or surname comes first, so changing it changes the file
// names of the next save. The enrolment number keeps two students of the same name in separate
// files.
std::string studentFileName(const Student& s)
{
    const bool first = (settings().displayFlags & FIRST_IS_FIRST_NAME) != 0;
    return (first ? s.name + " " + s.surname : s.surname + " " + s.name) + " (" + s.enrol_num + ")";
}

// Reads the leading number and ignores what follows, so "12;3" gives 12. Blanks are skipped by
// hand because from_chars does not skip them. On empty, non-numeric or overflowing text *value
// stays as it was, which lets callers preload a default.
bool readInt(std::string_view text, int* value)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    int v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc()) return false;
    *value = v;
    return true;
}

// Accepts the two fixed names and CSV files marked s_, p_ or r_ behind "<prefix>_". The size check
// of 6 is the length of the shortest such name, "s_.csv", and also keeps the ".csv" comparison
// within the string. Deletion relies on this test, so a new kind of result file must be added here
// too.
bool isOwnFileName(const std::string& name, const std::string& prefixPath)
{
    const std::string head = prefixPath + "_";
    if (name.size() <= head.size() || name.compare(0, head.size(), head) != 0) return false;
    const std::string rest = name.substr(head.size());
    if (rest == "settings.txt" || rest == "c_schedules.csv") return true;
    if (rest.size() < 6 || rest.compare(rest.size() - 4, 4, ".csv") != 0) return false;
    return rest.compare(0, 2, "s_") == 0 || rest.compare(0, 2, "p_") == 0 || rest.compare(0, 2, "r_") == 0;
}

}  // namespace

// ---- the planner ------------------------------------------------------------

ExamPlanner::ExamPlanner(ExamPlan plan) : plan_(std::move(plan)) {}

// Rebuilds the working state from the plan and the project, so a repeated generation starts from
// empty halls. Periods come first because halls and students size their per-period vectors by the
// period count. An oversized hall ends the work early, with no exams or students collected.
ExamGenStatus ExamPlanner::prepare()
{
    periods_.clear();
    halls_.clear();
    exams_.clear();
    students_.clear();
    refusedRoom_ = 0;
    // Every period of every date becomes one entry that remembers its date's index. Date "12.06"
    // with periods "9:00" and "14:00" gives "12.06(9:00)" and "12.06(14:00)", both with date 0,
    // which is how the daily limits find their counter.
    for (size_t d = 0; d < plan_.dates.size(); ++d)
        for (const std::string& p : plan_.dates[d].periods)
            periods_.push_back({plan_.dates[d].text + "(" + p + ")", static_cast<int>(d)});
    const size_t periodCount = periods_.size();

    for (const Room& r : P().roomArray) {
        if (r.final_exam != 1) continue;
        ExamHall h;
        h.roomId = r.id;
        h.columns = std::max(0, r.seats_columns);
        h.rows = std::max(0, r.seats_rows);
        // Multiplied in 64 bits and compared with the limit before a seat vector is allocated; the
        // later casts to int depend on that check.
        const long long seats = static_cast<long long>(h.columns) * h.rows;
        if (seats > EXAM_MAX_HALL_SEATS) {
            refusedRoom_ = r.id;
            qmzLog(LOG_WARNING, "Exam planner: hall %s has %lld seats, more than %lld", r.name.c_str(), seats,
                   EXAM_MAX_HALL_SEATS);
            return ExamGenStatus::HallTooBig;
        }
        h.freeSeats.assign(periodCount, static_cast<int>(seats));
        // A cell holds -1 when free, a student index from 0 up when taken, and -2 or less while
        // trySetIntoHall is still trying an exam. The cell of a column and row is row * columns +
        // column, separately for each period.
        h.seats.assign(periodCount, std::vector<int>(static_cast<size_t>(seats), -1));
        h.professors.assign(periodCount, {});
        halls_.push_back(std::move(h));
    }

    // A course can contribute an exam of its own, with type -1, and further exams for each of its
    // flagged parts. Each has its own supervisor and major flag and is placed independently of the
    // others.
    for (const Course* c : P().courseMap) {
        if (c->flags & COURSE_FLAG_NEED_FINAL_EXAM)
            exams_.push_back({c->id, -1, c->exam_supervisor, (c->flags & COURSE_FLAG_IS_MAJOR) != 0, {}, EXAM_TODO, -1, -1});
        for (const CoursePart* cp : c->courseParts)
            if (cp->flags & COURSE_PART_FLAG_NEED_FINAL_EXAM)
                exams_.push_back(
                    {c->id, cp->type, cp->exam_supervisor, (cp->flags & COURSE_PART_FLAG_IS_MAJOR) != 0, {}, EXAM_TODO, -1, -1});
    }

    // Students by (course, type) and by course, in store order.
    auto key = [](int course, int type) { return (static_cast<long long>(course) << 32) ^ static_cast<unsigned>(type); };
    std::unordered_map<long long, std::vector<int>> byPart;
    std::unordered_map<int, std::vector<int>> byCourse;
    const auto& store = P().studentArray;
    for (size_t i = 0; i < store.size(); ++i) {
        const Student& s = store[i];
        // Course ids and types are parallel lists; the shorter one sets the bound so that an
        // unpaired entry is not read.
        const int n = std::min(s.courses.count(), s.courseTypes.count());
        for (int k = 0; k < n; ++k) {
            auto& part = byPart[key(s.courses[k], s.courseTypes[k])];
            // Students are scanned in store order, so a repeated enrolment can only be the last
            // index already in the list. Comparing with back() is therefore enough to keep a
            // student from being listed, and later seated, twice for one exam.
            if (part.empty() || part.back() != static_cast<int>(i)) part.push_back(static_cast<int>(i));
            auto& whole = byCourse[s.courses[k]];
            if (whole.empty() || whole.back() != static_cast<int>(i)) whole.push_back(static_cast<int>(i));
        }
    }
    // Maps a position in the project's student store to an index in students_, with -1 for not
    // added yet. A student is added at the first exam that needs him, so students without an exam
    // take no space, and all his exams share one set of busy marks and daily counters.
    std::vector<int> indexOf(store.size(), -1);
    for (ExamEntry& e : exams_) {
        const std::vector<int>* takers = nullptr;
        if (e.type == -1) {
            auto it = byCourse.find(e.courseId);
            if (it != byCourse.end()) takers = &it->second;
        } else {
            auto it = byPart.find(key(e.courseId, e.type));
            if (it != byPart.end()) takers = &it->second;
        }
        if (!takers) continue;
        for (int i : *takers) {
            if (indexOf[static_cast<size_t>(i)] < 0) {
                indexOf[static_cast<size_t>(i)] = static_cast<int>(students_.size());
                ExamStudent st;
                st.studentId = store[static_cast<size_t>(i)].id;
                st.busy.assign(periodCount, 0);
                st.exams.assign(plan_.dates.size(), 0);
                st.majors.assign(plan_.dates.size(), 0);
                students_.push_back(std::move(st));
            }
            e.students.push_back(indexOf[static_cast<size_t>(i)]);
        }
    }

    // Exams are visited through this index list, biggest first, because large exams are hardest to
    // fit once halls fill up. exams_ itself keeps its order for the output, and the stable sort
    // leaves exams of equal size in that order, so the same data gives the same plan.
    order_.resize(exams_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
        return exams_[static_cast<size_t>(a)].students.size() > exams_[static_cast<size_t>(b)].students.size();
    });
    return ExamGenStatus::Done;
}

// The first pass keeps a free cell around each student of an exam, diagonals included. With the
// diagonal setting a second pass allows diagonal neighbours and tries the exams left over, while
// everything placed by the first pass stays where it is. Without halls or periods nothing is
// placed.
ExamGenStatus ExamPlanner::generate()
{
    const ExamGenStatus s = prepare();
    if (s != ExamGenStatus::Done) return s;
    if (halls_.empty()) return ExamGenStatus::NoHalls;
    if (periods_.empty()) return ExamGenStatus::NoPeriods;
    for (ExamEntry& e : exams_) e.status = EXAM_TODO;
    diagonalPass_ = false;
    performExams();
    if (plan_.settings.diagonal) {
        diagonalPass_ = true;
        performExams();
        diagonalPass_ = false;
    }
    return ExamGenStatus::Done;
}

// With distributeAll each exam may choose among all periods at once, which -1 stands for.
// Otherwise the periods are filled one after another, so the early ones take as many exams as they
// can before the next is looked at.
void ExamPlanner::performExams()
{
    if (plan_.settings.distributeAll) {
        setExams(-1);
        return;
    }
    for (size_t p = 0; p < periods_.size(); ++p) setExams(static_cast<int>(p));
}

// An exam is not split over periods, so a single student who cannot attend rules the period out. A
// student is blocked by another exam in the same period or by a used-up day: with maxExamsPerDay
// 2, two exams on that date close its remaining periods for him.
bool ExamPlanner::canCourseInPeriod(const ExamEntry& exam, int period) const
{
    const size_t p = static_cast<size_t>(period);
    const size_t date = static_cast<size_t>(periods_[p].date);
    for (int i : exam.students) {
        const ExamStudent& s = students_[static_cast<size_t>(i)];
        if (s.busy[p]) return false;
        if (s.exams[date] >= plan_.settings.maxExamsPerDay) return false;
        if (s.majors[date] >= plan_.settings.maxMajorsPerDay) return false;
    }
    return true;
}

// A professor cannot be in two halls during one period. The hall asked about is skipped, so he may
// supervise several exams there at the same time.
bool ExamPlanner::canProfInPeriodAndHall(int period, int hall, int professor) const
{
    for (size_t h = 0; h < halls_.size(); ++h) {
        if (static_cast<int>(h) == hall) continue;
        const std::vector<int>& list = halls_[h].professors[static_cast<size_t>(period)];
        if (std::find(list.begin(), list.end(), professor) != list.end()) return false;
    }
    return true;
}

// Picks the hall and period with the most free seats, which spreads exams out. Ties go to the
// earlier period, then to the earlier hall, because only a larger count replaces the best. The
// count is not compared with the exam's size, so the caller must still try the seating. On -1,
// *period is left untouched.
int ExamPlanner::findEmptiestHall(const ExamEntry& exam, int currentPeriod, const std::vector<char>& allowed,
                                  int* period) const
{
    int best = -1, bestFree = -1;
    const int first = currentPeriod < 0 ? 0 : currentPeriod;
    const int last = currentPeriod < 0 ? static_cast<int>(periods_.size()) - 1 : currentPeriod;
    for (int p = first; p <= last; ++p) {
        if (!allowed[static_cast<size_t>(p)]) continue;
        for (size_t h = 0; h < halls_.size(); ++h) {
            if (!canProfInPeriodAndHall(p, static_cast<int>(h), exam.professor)) continue;
            const int free = halls_[h].freeSeats[static_cast<size_t>(p)];
            if (free > bestFree) {
                best = static_cast<int>(h);
                bestFree = free;
                *period = p;
            }
        }
    }
    return best;
}

// Size here means all seats of the hall, not the free ones; free seats only have to cover the
// exam. For 25 students a 10 by 10 hall with 30 seats left beats an empty 6 by 6 hall, so big
// halls are filled up first. Halls marked in tried are passed over in every period.
int ExamPlanner::findBiggestHall(const ExamEntry& exam, int currentPeriod, const std::vector<char>& allowed,
                                 const std::vector<char>& tried, int* period) const
{
    int best = -1;
    long long bestSize = -1;
    const int first = currentPeriod < 0 ? 0 : currentPeriod;
    const int last = currentPeriod < 0 ? static_cast<int>(periods_.size()) - 1 : currentPeriod;
    const int size = static_cast<int>(exam.students.size());
    for (int p = first; p <= last; ++p) {
        if (!allowed[static_cast<size_t>(p)]) continue;
        for (size_t h = 0; h < halls_.size(); ++h) {
            if (tried[h] || !canProfInPeriodAndHall(p, static_cast<int>(h), exam.professor)) continue;
            const ExamHall& hall = halls_[h];
            if (hall.freeSeats[static_cast<size_t>(p)] < size) continue;
            const long long seats = static_cast<long long>(hall.columns) * hall.rows;
            if (seats > bestSize) {
                best = static_cast<int>(h);
                bestSize = seats;
                *period = p;
            }
        }
    }
    return best;
}

// Looks only at tentative marks, so the distance applies between students of the exam being
// seated; students of exams placed earlier may sit right beside them. In an empty 3 by 3 hall the
// first pass seats 4 students, in the corners, while the diagonal pass also uses the centre and
// seats 5. Cells outside the hall count as free.
bool ExamPlanner::checkNeighbors(const ExamHall& h, const std::vector<int>& seats, int column, int row) const
{
    auto tentative = [&](int c, int r) {
        if (c < 0 || r < 0 || c >= h.columns || r >= h.rows) return false;
        return seats[static_cast<size_t>(r * h.columns + c)] <= -2;
    };
    if (diagonalPass_)
        return !(tentative(column, row) || tentative(column - 1, row) || tentative(column + 1, row) ||
                 tentative(column, row - 1) || tentative(column, row + 1));
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            if (tentative(column + dc, row + dr)) return false;
    return true;
}

// Seats the whole exam or nothing, scanning the cells row by row. Enough free seats is no
// guarantee, since the spacing rule may use them up. Students, counters and the exam itself are
// changed only after the last student has a seat, so a failure has just the marks to take back.
bool ExamPlanner::trySetIntoHall(int period, int hall, ExamEntry& exam)
{
    ExamHall& h = halls_[static_cast<size_t>(hall)];
    std::vector<int>& seats = h.seats[static_cast<size_t>(period)];
    std::vector<size_t> marked;
    marked.reserve(exam.students.size());
    // A cell passed over stays unusable for this exam (marks are only
    // added), so the scan for the next student goes on from there.
    size_t cursor = 0;
    for (int student : exam.students) {
        bool seated = false;
        for (; cursor < seats.size(); ++cursor) {
            if (seats[cursor] != -1) continue;
            // A hall without columns has an empty seat vector, so the loop is not entered and this
            // division by the column count cannot be reached.
            const int column = static_cast<int>(cursor % static_cast<size_t>(h.columns));
            const int row = static_cast<int>(cursor / static_cast<size_t>(h.columns));
            if (!checkNeighbors(h, seats, column, row)) continue;
            // The offset of 2 keeps student 0 apart from the free value -1: student 0 is stored as
            // -2 and student 5 as -7. Applying the same formula again gives the index back, as
            // -(-7) - 2 is 5.
            seats[cursor] = -student - 2;
            marked.push_back(cursor);
            ++cursor;
            seated = true;
            break;
        }
        if (!seated) {
            for (size_t i : marked) seats[i] = -1;
            return false;
        }
    }
    const size_t date = static_cast<size_t>(periods_[static_cast<size_t>(period)].date);
    // Turning the marks into plain indices also ends their effect on checkNeighbors, so the next
    // exam can use the gaps between these students.
    for (size_t i : marked) {
        const int student = -seats[i] - 2;
        seats[i] = student;
        ExamStudent& s = students_[static_cast<size_t>(student)];
        s.busy[static_cast<size_t>(period)] = 1;
        ++s.exams[date];
        if (exam.major) ++s.majors[date];
    }
    h.freeSeats[static_cast<size_t>(period)] -= static_cast<int>(exam.students.size());
    exam.period = period;
    exam.hall = hall;
    std::vector<int>& profs = h.professors[static_cast<size_t>(period)];
    // Each professor is listed once per hall and period, however many exams he has there. The
    // order of first placement becomes the numbering of the "<n>.P" lines in the hall file.
    if (std::find(profs.begin(), profs.end(), exam.professor) == profs.end()) profs.push_back(exam.professor);
    return true;
}

// Makes one pass over the exams not yet placed, in one period or, with -1, in all of them. Without
// fullHalls an exam gets a single attempt in the emptiest hall; with it the halls are tried from
// the biggest down.
void ExamPlanner::setExams(int currentPeriod)
{
    std::vector<char> allowed(periods_.size(), 0), tried(halls_.size(), 0);
    for (int index : order_) {
        ExamEntry& exam = exams_[static_cast<size_t>(index)];
        if (exam.status != EXAM_TODO) continue;
        if (exam.students.empty()) {
            exam.status = EXAM_NO_STUDENTS;
            continue;
        }
        const int first = currentPeriod < 0 ? 0 : currentPeriod;
        const int last = currentPeriod < 0 ? static_cast<int>(periods_.size()) - 1 : currentPeriod;
        // Computed once per exam, since failed seating attempts do not change the students. It
        // must be done anew for the next exam, because each placement alters busy marks and daily
        // counters. Only the range that the hall searches will scan is refreshed.
        for (int p = first; p <= last; ++p) allowed[static_cast<size_t>(p)] = canCourseInPeriod(exam, p) ? 1 : 0;
        int period = -1;
        if (!plan_.settings.fullHalls) {
            const int hall = findEmptiestHall(exam, currentPeriod, allowed, &period);
            // The seating is tried only when a hall was found, because period is still -1
            // otherwise.
            exam.status = hall >= 0 && trySetIntoHall(period, hall, exam) ? EXAM_PLACED : EXAM_NOT_PLACED;
            continue;
        }
        std::fill(tried.begin(), tried.end(), 0);
        for (;;) {
            const int hall = findBiggestHall(exam, currentPeriod, allowed, tried, &period);
            if (hall < 0) {
                exam.status = EXAM_NOT_PLACED;
                break;
            }
            // Marked before the attempt so that a failing hall is not offered again. Each round
            // uses up one hall, which bounds the loop by the number of halls.
            tried[static_cast<size_t>(hall)] = 1;
            if (trySetIntoHall(period, hall, exam)) {
                exam.status = EXAM_PLACED;
                break;
            }
        }
    }
    // Whatever was not placed goes back to EXAM_TODO, or the next period and the diagonal pass
    // would skip it. After a generation an exam is therefore either EXAM_PLACED or EXAM_TODO.
    for (ExamEntry& e : exams_)
        if (e.status != EXAM_PLACED) e.status = EXAM_TODO;
}

// ---- names ----------------------------------------------------------------

std::vector<std::string> ExamFileLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        pos = end + 1;
    }
    return lines;
}

// Control characters become blanks before the general clean-up, so a line break or tab in a
// person's or room's name does not reach the file name.
std::string ExamFileNamePart(const std::string& text)
{
    std::string t = text;
    for (char& c : t)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    cleanStringStrangeChar(t);
    return t;
}

// Replaces the separators common in dates and times, so "01/02(9:00)" becomes "01.02(9-00)" and
// stays readable in the hall file's name.
std::string cleanFileString(const std::string& text)
{
    std::string t = text;
    for (char& c : t) {
        if (c == '\\' || c == '/') c = '.';
        else if (c == ':') c = '-';
    }
    return t;
}

// The prefix is put in front of every file name, so a slash in it would lead joinPath into another
// folder. Listing, deleting and saving all check it before they touch the disk.
bool IsValidExamPrefix(const std::string& prefix)
{
    if (prefix.empty() || prefix.front() == '.' || prefix.front() == '-') return false;
    for (char c : prefix)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == '*' || c == '?' ||
            c == '[' || c == ']' || c == ':')
            return false;
    return true;
}

std::string ExamSettingsPath(const std::string& folder, const std::string& prefix)
{
    return fileIn(folder, prefix + "_settings.txt");
}

std::string ExamCoursesPath(const std::string& folder, const std::string& prefix)
{
    return fileIn(folder, prefix + "_c_schedules.csv");
}

// ---- the settings file ------------------------------------------------------

std::string ExamSettingsText(const ExamPlan& plan)
{
    const ExamSettings& s = plan.settings;
    std::string t = std::to_string(s.maxExamsPerDay) + ";" + std::to_string(s.maxMajorsPerDay) + "\n";
    t += std::to_string(plan.dates.size()) + "\n";
    for (const ExamDate& d : plan.dates) t += std::to_string(d.periods.size()) + ";" + d.text + "\n";
    for (const ExamDate& d : plan.dates)
        for (const std::string& p : d.periods) t += p + "\n";
    t += std::string(s.distributeAll ? "1" : "0") + ";" + (s.diagonal ? "1" : "0") + ";" + (s.fullHalls ? "1" : "0") +
         "\n";
    return t;
}

// Reads the lines in the order ExamSettingsText writes them and returns false as soon as one is
// missing. The plan is filled along the way, so an early end keeps the dates and periods read so
// far, and settings not reached or not numeric keep the values the caller passed in.
bool ParseExamSettingsText(const std::string& text, ExamPlan* plan)
{
    const std::vector<std::string> lines = ExamFileLines(text);
    size_t at = 0;
    auto next = [&](std::string* line) {
        if (at >= lines.size()) return false;
        *line = lines[at++];
        return true;
    };
    std::string line;
    ExamSettings& s = plan->settings;
    plan->dates.clear();
    if (!next(&line)) return false;
    {
        const size_t semi = line.find(';');
        readInt(line, &s.maxExamsPerDay);
        if (semi != std::string::npos) readInt(std::string_view(line).substr(semi + 1), &s.maxMajorsPerDay);
    }
    if (!next(&line)) return false;
    int dates = 0;
    readInt(line, &dates);
    dates = std::max(0, dates);
    if (dates > EXAM_MAX_DATES)
        qmzLog(LOG_WARNING, "Exam settings: %d dates, only the first %d are read", dates, EXAM_MAX_DATES);
    std::vector<int> counts;
    // Runs over all announced dates, even those beyond EXAM_MAX_DATES, and records their period
    // counts. Those lines have to be consumed for the period texts and flags that follow to be
    // found at the right place. A huge count ends at the last line of the text.
    for (int d = 0; d < dates; ++d) {
        if (!next(&line)) return false;
        int n = 0;
        const size_t semi = line.find(';');
        readInt(line, &n);
        n = std::max(0, n);
        // The full count is kept, not the limited one, so that the next loop also steps over the
        // period lines it does not store.
        counts.push_back(n);
        if (d < EXAM_MAX_DATES) {
            if (n > EXAM_MAX_PERIODS)
                qmzLog(LOG_WARNING, "Exam settings: %d periods on date %d, only the first %d are read", n, d + 1,
                       EXAM_MAX_PERIODS);
            plan->dates.push_back({CutText(semi == std::string::npos ? std::string() : line.substr(semi + 1), kTextLimit), {}});
        }
    }
    for (int d = 0; d < dates; ++d)
        for (int k = 0; k < counts[static_cast<size_t>(d)]; ++k) {
            if (!next(&line)) return false;
            if (d < EXAM_MAX_DATES && k < EXAM_MAX_PERIODS)
                plan->dates[static_cast<size_t>(d)].periods.push_back(CutText(line, kTextLimit));
        }
    if (!next(&line)) return false;
    // Preloaded with the current flags so that a short line changes only what it holds. "1;0" sets
    // distributeAll and clears diagonal; the search for a further semicolon then fails and
    // fullHalls keeps its value.
    int v[3] = {s.distributeAll ? 1 : 0, s.diagonal ? 1 : 0, s.fullHalls ? 1 : 0};
    size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        readInt(std::string_view(line).substr(std::min(pos, line.size())), &v[i]);
        const size_t semi = line.find(';', pos);
        if (semi == std::string::npos) break;
        pos = semi + 1;
    }
    s.distributeAll = v[0] != 0;
    s.diagonal = v[1] != 0;
    s.fullHalls = v[2] != 0;
    return true;
}

// Returns false only when the file cannot be read, and the plan is untouched then. A file that
// ends early still counts as read; callers who care about the difference pass complete, which may
// be null.
bool ReadExamSettingsFile(const std::string& path, ExamPlan* plan, bool* complete)
{
    const std::optional<std::string> text = vt::sys::readFile(path);
    if (!text) {
        qmzLog(LOG_WARNING, "Exam settings: %s cannot be read", path.c_str());
        return false;
    }
    const bool whole = ParseExamSettingsText(*text, plan);
    if (!whole) qmzLog(LOG_WARNING, "Exam settings: %s ends early; what was read is kept", path.c_str());
    if (complete) *complete = whole;
    return true;
}

// ---- the planner's files -----------------------------------------------------

std::vector<std::string> ExamProjectFiles(const std::string& folder, const std::string& prefix)
{
    std::vector<std::string> out;
    if (!IsValidExamPrefix(prefix)) return out;
    const std::string prefixPath = vt::text::textToPath(prefix);
    std::error_code ec;
    // The error_code forms turn a folder that is missing or cannot be listed into the end of the
    // loop instead of an exception, so the result is then an empty or shorter list.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (!it->is_regular_file(fe)) continue;
        const std::string name = it->path().filename().string();
        if (isOwnFileName(name, prefixPath)) out.push_back(joinPath(folder, name));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Goes on after a failed deletion, so as many files as possible are removed and each failure is
// logged, while the result still reports that something was left.
bool DeleteExamProjectFiles(const std::string& folder, const std::string& prefix)
{
    if (!IsValidExamPrefix(prefix)) return false;
    bool all = true;
    for (const std::string& path : ExamProjectFiles(folder, prefix))
        if (!vt::sys::removeFileIfExists(path)) {
            qmzLog(LOG_WARNING, "Exam planner: %s cannot be deleted", path.c_str());
            all = false;
        }
    return all;
}

// Renders everything in memory and writes nothing itself. Seats come from the halls, names and
// e-mail addresses from the project as it is now, so the planner should belong to the loaded
// project. The result is ordered by path, because the files are collected in a map.
std::vector<ExamFile> ExamResultFiles(const ExamPlanner& planner, const std::string& folder, const std::string& prefix)
{
    const auto& exams = planner.exams();
    const auto& halls = planner.halls();
    const auto& periods = planner.periods();
    const auto& students = planner.students();
    std::map<std::string, ExamFile> files;  // by path, for names that clean to the same file
    auto put = [&](const std::string& path, const std::string& header, const std::string& lines,
                   const std::string& last) {
        auto [it, fresh] = files.try_emplace(path);
        if (fresh) it->second = {path, header + lines + last};
        else it->second.text.insert(it->second.text.size() - last.size(), lines);
    };

    // Where each student sits in each period.
    struct Seat {
        int row = 0, column = 0;
    };
    std::unordered_map<long long, Seat> seatOf;  // student * periods + period
    for (const ExamHall& h : halls)
        for (size_t p = 0; p < periods.size(); ++p)
            for (int r = 0; r < h.rows; ++r)
                for (int c = 0; c < h.columns; ++c)
                    if (const int s = h.seat(static_cast<int>(p), c, r); s >= 0)
                        seatOf[static_cast<long long>(s) * static_cast<long long>(periods.size()) + static_cast<long long>(p)] = {r, c};

    std::vector<std::string> studentLines(students.size());
    std::map<int, std::string> professorLines;
    std::string courses = "1.Course;2.Number of students;3.Hall;4.Day(Hour);5.Exam supervisor;6.Major exam\n";
    for (const ExamEntry& e : exams) {
        const std::string name = examName(e);
        const std::string count = std::to_string(e.students.size());
        courses += name + ";" + count + ";";
        // Unplaced exams are back at EXAM_TODO by now, so the status cannot tell the reasons apart
        // and the student list decides the text. They have no hall or period index, so the lookups
        // below must not be reached.
        if (e.status != EXAM_PLACED) {
            courses += e.students.empty() ? " - zero students\n" : " - too many students\n";
            continue;
        }
        const ExamHall& h = halls[static_cast<size_t>(e.hall)];
        const std::string room = roomName(h.roomId);
        const std::string& label = periods[static_cast<size_t>(e.period)].label;
        const std::string major = e.major ? ";M" : ";";
        courses += room + ";" + label + ";" + tutorName(e.professor) + (e.major ? ";M" : "") + "\n";
        for (int s : e.students) {
            // Rows and columns are stored from 0 and printed from 1, matching the numbers on the
            // edges of the hall file. A major exam in row 0, column 2 gives
            // "Algebra;A1;1;3;12.06(9:00);M".
            const Seat seat = seatOf[static_cast<long long>(s) * static_cast<long long>(periods.size()) + e.period];
            studentLines[static_cast<size_t>(s)] += name + ";" + room + ";" + std::to_string(seat.row + 1) + ";" +
                                                    std::to_string(seat.column + 1) + ";" + label + major + "\n";
        }
        if (e.professor != -1) professorLines[e.professor] += name + ";" + count + ";" + room + ";" + label + major + "\n";
    }
    files[ExamCoursesPath(folder, prefix)] = {ExamCoursesPath(folder, prefix), courses};

    // Each student who takes an exam gets a file, even if none of his exams was placed; it then
    // holds just the header and the e-mail line. Students removed from the project since the
    // generation are passed over.
    for (size_t i = 0; i < students.size(); ++i) {
        const Student* s = getStudentById(students[i].studentId);
        if (!s) continue;
        const std::string path = fileIn(folder, prefix + "_s_" + ExamFileNamePart(studentFileName(*s)) + ".csv");
        put(path, "1.Course;2.Room;3.Seat Row;4.Seat Column;5.Day(Hour);6.Major exam\n", studentLines[i],
            (s->email.empty() ? std::string("Unknown email") : s->email) + "\n");
    }
    for (const auto& [id, lines] : professorLines) {
        const Tutor* t = getTutorById(id);
        if (!t) continue;
        const std::string path = fileIn(folder, prefix + "_p_" + ExamFileNamePart(tutorFullName(*t)) + ".csv");
        put(path, "1.Course;2.Number of Students;3.Hall;4.Day(Hour);5.Major\n", lines,
            (t->email.empty() ? std::string("Unknown email") : t->email) + "\n");
    }
    for (const ExamHall& h : halls)
        for (size_t p = 0; p < periods.size(); ++p) {
            // Counts taken seats, including those of students no longer in the project, whose
            // cells stay blank. A period in which the hall is empty produces no file.
            int seated = 0;
            // The grid starts with an empty corner and the column numbers, ";1;2;3" for three
            // columns. Each further line starts with the row number, and every cell ends in a
            // semicolon, so free seats keep their place.
            std::string text = ";";
            for (int c = 1; c <= h.columns; ++c) text += (c > 1 ? ";" : "") + std::to_string(c);
            text += "\n";
            for (int r = 0; r < h.rows; ++r) {
                text += std::to_string(r + 1) + ";";
                for (int c = 0; c < h.columns; ++c) {
                    const int s = h.seat(static_cast<int>(p), c, r);
                    const Student* st = s >= 0 ? getStudentById(students[static_cast<size_t>(s)].studentId) : nullptr;
                    if (s >= 0) ++seated;
                    if (st) text += st->name + " " + st->surname;
                    text += ";";
                }
                text += "\n";
            }
            if (seated == 0) continue;
            text += "SUM;" + std::to_string(seated) + "\n";
            int n = 0;
            for (int prof : h.professors[p]) text += std::to_string(++n) + ".P;" + tutorName(prof) + "\n";
            const std::string path = fileIn(folder, prefix + "_r_" + ExamFileNamePart(roomName(h.roomId)) + "_" +
                                                        ExamFileNamePart(cleanFileString(periods[p].label)) + ".csv");
            put(path, text, "", "");
        }

    std::vector<ExamFile> out;
    out.reserve(files.size());
    for (auto& [path, f] : files) out.push_back(std::move(f));
    return out;
}

// Checks the prefix, removes earlier files if asked, then writes the settings followed by the
// results. Without a planner only the settings are written. Without replace, files of the same
// name are overwritten and others of the prefix stay, such as those of a hall no longer used.
ExamSaveResult SaveExamProject(const ExamPlan& plan, const ExamPlanner* planner, const std::string& folder,
                               const std::string& prefix, bool replace)
{
    ExamSaveResult r;
    if (!IsValidExamPrefix(prefix)) {
        r.status = ExamSaveStatus::BadPrefix;
        return r;
    }
    if (replace && !DeleteExamProjectFiles(folder, prefix)) {
        r.status = ExamSaveStatus::CannotDelete;
        return r;
    }
    // The settings must stay first in the list, as the write loop gives durable treatment to index
    // 0 alone; they are the input from which the results can be generated again.
    std::vector<ExamFile> files{{ExamSettingsPath(folder, prefix), ExamSettingsText(plan)}};
    if (planner)
        for (ExamFile& f : ExamResultFiles(*planner, folder, prefix)) files.push_back(std::move(f));
    // Thousands of files in one folder: their temporaries are swept with one
    // listing, and the result files (made again by a generation) are not
    // flushed one by one; each is still written whole or not at all.
    std::vector<std::string> names;
    for (const ExamFile& f : files) names.push_back(std::filesystem::path(f.path).filename().string());
    vt::sys::removeStaleTemporariesOf(folder, names);
    for (size_t i = 0; i < files.size(); ++i) {
        const ExamFile& f = files[i];
        vt::sys::AtomicWriteOptions options;
        // The folder was already swept for all names above, so a sweep per file would repeat the
        // listing for each of them.
        options.sweep = false;
        options.durable = i == 0;
        std::string error;
        if (!vt::sys::writeFileAtomic(f.path, f.text, options, &error)) {
            qmzLog(LOG_WARNING, "Exam planner: %s cannot be written (%s)", f.path.c_str(), error.c_str());
            // Stops at the first failure and reports its path. The files counted so far remain on
            // disk, and those deleted for a replace are not brought back.
            r.status = ExamSaveStatus::CannotSave;
            r.path = f.path;
            return r;
        }
        ++r.files;
    }
    return r;
}
