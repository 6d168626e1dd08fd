/*
 * Turns a request for one room, tutor, set of groups, course or student in one week into a picture
 * of both week grids, held as plain cell data. FillGridImage sends a Filler through fixed stages:
 * reset, reservations, holidays, then lessons, each painting over what came before, and the
 * compact grid takes over the detailed grid's backgrounds last. Matching lessons are first filed
 * by day and start slot as positions in the project's lesson store, so the store must not change
 * during a pass. Lessons whose course or turn part cannot be found are therefore only collected on
 * the way, deleted afterwards, and the picture is built a second time.
 */
#include "workspace/gridfill.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/room.h"
#include "model/schedule.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "model/weektable.h"

// ---- day columns --------------------------------------------------------------

namespace {

bool saturdayShown() { return (settings().settingsFlags & SHOW_SATURDAYS) != 0; }
// SHOW_SUNDAYS has no effect without SHOW_SATURDAYS, so the columns stay contiguous and a week has
// 5, 6 or 7 of them.
bool sundayShown() { return saturdayShown() && (settings().settingsFlags & SHOW_SUNDAYS) != 0; }
bool sundayFirst() { return (settings().settingsFlags & FIRST_IS_SUNDAY) != 0; }

}  // namespace

int getNumDaysToShow() { return 5 + (saturdayShown() ? 1 : 0) + (sundayShown() ? 1 : 0); }

// Weekdays count from Monday as 0. With both weekend days shown and Sunday first, Sunday gives 0,
// Monday 1 and Saturday 6. If Sunday is hidden, the Sunday-first setting shifts nothing and Monday
// stays at 0.
int DayColumn(int weekday)
{
    if (weekday < 0 || weekday > 6) return -1;
    if (weekday == 5 && !saturdayShown()) return -1;
    if (weekday == 6) {
        if (!sundayShown()) return -1;
        return sundayFirst() ? 0 : 6;
    }
    return weekday + (sundayFirst() && sundayShown() ? 1 : 0);
}

// Inverts DayColumn by trying all seven weekdays, so the two mappings cannot drift apart when the
// display rules change. Pass a column of 0 or more: DayColumn answers -1 for a hidden day, and the
// search would match that.
int ColumnDay(int column)
{
    for (int d = 0; d < 7; ++d)
        if (DayColumn(d) == column) return d;
    return -1;
}

// ---- rules and texts ------------------------------------------------------------

bool ShouldScheduleDisplay(const IntList* turnPartGroups, const IntList* chosen, bool all)
{
    if (!turnPartGroups || !chosen) return false;
    // In "all" mode a group must itself be in the chosen list; the group tree is not consulted as
    // it is in the loop below.
    if (all) return IntListContainsAny(turnPartGroups, chosen);
    for (int g : *chosen)
        if (ShouldGroupDisplay(turnPartGroups, g)) return true;
    return false;
}

// The order of programArray decides, not the order of the course's branches. The result is a
// position in that array, not a programme id, and goes stale when the array changes.
int returnFirstProgramWithColor(const Course* course)
{
    if (!course) return -1;
    const auto& programs = P().programArray;
    for (size_t i = 0; i < programs.size(); ++i) {
        const Program& prog = programs[i];
        // A colour of 0 counts as no colour, so such a programme is passed over even when it owns
        // a branch of the course.
        if (prog.color <= 0) continue;
        for (int branchId : course->branches) {
            const Branch* b = getBranchById(branchId);
            if (b && b->program_id == prog.id) return static_cast<int>(i);
        }
    }
    return -1;
}

namespace {

std::string groupNames(const TurnPart* tp, const char* separator)
{
    std::string out;
    if (!tp) return out;
    for (int id : tp->groups) {
        const Group* g = GetGroupById(id);
        if (!g) continue;
        // Tests the text built so far rather than the loop position, so a group that no longer
        // exists, even the first one, leaves no stray separator.
        if (!out.empty()) out += separator;
        out += g->name;
    }
    return out;
}

int studentCount(const TurnPart* tp)
{
    if (!tp) return 0;
    // A custom number replaces the sum of the group sizes entirely, even when it is 0.
    if (tp->use_cust_stud_num) return tp->actual_students;
    int n = 0;
    for (int id : tp->groups)
        if (const Group* g = GetGroupById(id)) n += g->size;
    return n;
}

// Brings its own trailing "; " so that callers can append it unconditionally; without a code, or
// with the details turned off, it adds nothing.
std::string codePart(const Course* course)
{
    if (!course || course->code.empty() || settings().advanced.TurnOffDetailedCourseInfo != 0) return {};
    return course->code + "; ";
}

bool tutorFullNames() { return (settings().settingsFlags & TUTOR_SHOW_MODE) != 0; }

// Tutors belong to the turn, not to the turn part, so all parts of one turn show the same names.
std::string tutorsOf(const TurnPart* tp)
{
    if (!tp || !tp->turn) return {};
    const IntList& t = tp->turn->tutors;
    return composeTutorString(t.data.data(), t.count(), tutorFullNames() ? 1 : 0);
}

std::string roomName(int roomId)
{
    const Room* r = getRoomById(roomId);
    return r ? r->name : std::string();
}

std::string execTypeOf(const TurnPart* tp)
{
    if (!tp || !tp->turn || !tp->turn->coursePart) return {};
    return mapTurnType(tp->turn->coursePart->type);
}

}  // namespace

std::string formatDisplayGroupString(const TurnPart* turnPart)
{
    if (!turnPart) return {};
    if (!turnPart->display_name.empty()) return turnPart->display_name + "; ";
    return groupNames(turnPart, ", ");
}

// Measures only what follows the last line break: "abc\nde" gives 2, and a text ending in a break
// gives 0. The wrapping in prepareGroupDisplayLines relies on this to see how full the current
// sub-line is.
int lineLen(const std::string& text)
{
    size_t nl = text.rfind('\n');
    return static_cast<int>(nl == std::string::npos ? text.size() : text.size() - nl - 1);
}

// Builds one entry at a time in `cur` and moves it to `lines` when it is full. With width 23, one
// sub-line and one line allowed, three groups with eight-letter names give "Group A1,Group
// A2,...": the second ends at 17 characters, and the third would need 18 + 8 = 26. With two lines
// allowed, the third name starts a new entry instead.
void prepareGroupDisplayLines(std::vector<std::string>& lines, const Schedule* lesson, const Course* course,
                              const TurnPart* turnPart, int width, int subLines, int maxLines, bool prefix)
{
    if (!turnPart || maxLines <= 0) return;
    const Settings& s = settings();
    const bool hasNote = !turnPart->display_name.empty();
    // The turn part's own note stands in for the group names unless the setting asks for both.
    const bool withGroups = !hasNote || (s.advancedFlags & ADV_ALWAYS_SHOW_GROUP_NAMES) != 0;

    std::vector<std::string> items;
    if (withGroups) {
        for (int id : turnPart->groups) {
            const Group* g = GetGroupById(id);
            if (!g) continue;
            if (s.advanced.SupportCodeInTurnPart) {
                char buf[32];
                std::snprintf(buf, sizeof buf, " (%d)", g->size);
                items.push_back(g->name + buf);
            } else {
                items.push_back(g->name);
            }
        }
    }

    std::string cur;
    if (prefix) {
        if (lesson && (lesson->flags & GRID_LESSON_LOCKED)) cur += MAIN_LOCKED_STR;
        if (s.advanced.ShowStudentsNumWithGroups == 1) cur += "(" + std::to_string(studentCount(turnPart)) + ")";
        cur += codePart(course);
    }
    // The caller may already have put lines in the vector, so the limit counts from its present
    // size and not from zero.
    const int firstLine = static_cast<int>(lines.size());
    const int lastLine = firstLine + maxLines - 1;  // index of the last allowed line
    int sub = 1;
    bool placed = false;  // an item is on the current line
    bool full = false;
    auto place = [&](const std::string& item, const char* separator) {
        if (full) return;
        // The separator is added before the width test, so it counts towards the width and stays
        // at the end of the old line when the item wraps.
        if (placed) cur += separator;
        // The test for an empty line lets an item wider than the whole width stand alone there;
        // without it, such an item would leave a blank line before it. Text from the prefix counts
        // as content, so the first item can already wrap.
        if (lineLen(cur) > 0 && lineLen(cur) + static_cast<int>(item.size()) > width) {
            if (sub < subLines) {
                cur += '\n';
                ++sub;
            } else if (static_cast<int>(lines.size()) >= lastLine) {
                // No room is left, so the text is cut here, and `full` keeps out all further
                // items, the note included. The dots may run past the width.
                cur += "...";
                full = true;
                return;
            } else {
                lines.push_back(cur);
                cur.clear();
                sub = 1;
            }
        }
        cur += item;
        placed = true;
    };
    for (const std::string& item : items) place(item, ",");
    if (hasNote) place(turnPart->display_name, items.empty() ? "" : "; ");
    // The entry still being built has not been stored yet. This also covers the one cut short with
    // "..." and an entry that holds nothing but the prefix.
    if (!cur.empty() && static_cast<int>(lines.size()) <= lastLine) lines.push_back(cur);
}

// The first line carries lock mark, code, course, type, tutors and room; the rest goes to the
// groups. With maxLines 1 the group part gets 0 lines and adds nothing, so a one-slot lesson shows
// no groups. With maxLines 3 there are up to two group entries of three sub-lines each. The lock
// mark is already in the first line, hence no prefix for the groups.
std::vector<std::string> composeScheduleDisplay(const Schedule* lesson, const Course* course,
                                                const TurnPart* turnPart, int maxLines)
{
    std::vector<std::string> lines;
    if (!lesson || !course || maxLines <= 0) return lines;
    std::string first;
    if (lesson->flags & GRID_LESSON_LOCKED) first += MAIN_LOCKED_STR;
    first += codePart(course);
    first += course->name;
    first += ", " + execTypeOf(turnPart);
    first += ", " + tutorsOf(turnPart);
    first += ", " + roomName(lesson->room_id);
    lines.push_back(first);
    prepareGroupDisplayLines(lines, lesson, course, turnPart, GROUP_LINE_WIDTH, 3, maxLines - 1, false);
    if (static_cast<int>(lines.size()) > maxLines) lines.resize(static_cast<size_t>(maxLines));
    return lines;
}

// ---- filling -----------------------------------------------------------------------

namespace {

// Each cell holds positions in the lesson store, not ids, so the contents are valid only until a
// lesson is added or removed. Only the first `count` entries of a cell mean anything.
struct Container {
    std::array<std::array<int, MAX_TIME_SLOTS>, 7> count{};
    std::array<std::array<std::array<int, MAX_CELL_SCHEDULES>, MAX_TIME_SLOTS>, 7> index{};

    void clear()
    {
        // Resetting the counts is enough; old positions stay in `index` but lie beyond the count
        // and are not read.
        for (auto& d : count) d.fill(0);
    }
    void add(const Schedule& lesson, int storeIndex)
    {
        // Guards the array bounds; a lesson with a day or start outside them is left out without a
        // message.
        if (lesson.day < 0 || lesson.day > 6 || lesson.start < 0 || lesson.start >= MAX_TIME_SLOTS) return;
        int& n = count[size_t(lesson.day)][size_t(lesson.start)];
        // A sixteenth lesson starting in the same cell is logged and not painted. Lessons that
        // merely overlap from another start slot do not count towards this limit.
        if (n >= MAX_CELL_SCHEDULES) {
            qmzLog(LOG_MINOR, "--- error: too many concurentschedules");
            return;
        }
        index[size_t(lesson.day)][size_t(lesson.start)][size_t(n++)] = storeIndex;
    }
};

// The display container: lessons filed by day and start slot (one for the program).
Container& displayContainer()
{
    // One instance serves every Filler and keeps its contents between passes, so run has to clear
    // it before filing, and two passes must not be interleaved.
    static Container c;
    return c;
}

// Keeps the id because positions shift as lessons are deleted. The reason points to a string
// literal, so nothing has to be freed.
struct Orphan {
    int id;
    const char* reason;
};

// Does one pass over one image. It keeps references to the image and the request, so both must
// outlive it.
class Filler {
public:
    Filler(GridImage& image, const GridRequest& request) : img_(image), req_(request) {}

    void run(std::vector<Orphan>& orphans);

private:
    void prepare();
    void paintReservations();
    void markHolidays();
    bool candidate(const Schedule& lesson) const;
    bool matches(const Schedule& lesson);
    const TurnPart* turnPartOf(const Schedule& lesson);
    void addScheduleConditionally(const Schedule& lesson, int storeIndex);
    void DisplayContainer(std::vector<Orphan>& orphans);
    void DisplaySchedule(Schedule& lesson, std::vector<Orphan>& orphans);
    void insertCellContent(const Schedule& lesson, int column, int row, int line, const std::string& text,
                           uint32_t color);
    void paintCompact(const Schedule& lesson, const Course* course, const TurnPart* tp, int column,
                      int rows, uint32_t color);

    GridImage& img_;
    const GridRequest& req_;
    // How many lessons have covered each cell so far, which decides the overlap colour. The first
    // index is the display column, while comments_ is indexed by weekday; the two differ when
    // Sunday comes first.
    std::array<std::array<unsigned char, MAX_TIME_SLOTS>, 7> painted_{};
    WeekTable comments_;
    const Student* student_ = nullptr;
    std::unordered_set<int> related_;  // chosen groups and the groups in their trees
    Container& container_ = displayContainer();
};

// Resets every cell of all seven columns, not just the shown ones, so the same image can be filled
// again and again without leftovers from another week or a wider layout.
void Filler::prepare()
{
    img_.days = getNumDaysToShow();
    // The clamp keeps every later row index inside the fixed arrays, whatever length the time list
    // has.
    img_.rows = std::clamp(P().timeList.count, 0, MAX_TIME_SLOTS);
    img_.shown.clear();
    for (auto& col : img_.detailed) col.fill(GridCell{});
    for (auto& col : img_.compact) col.fill(GridCell{});
    for (int c = 0; c < 7; ++c) {
        int d = ColumnDay(c);
        img_.columnDay[size_t(c)] = d;
        img_.headers[size_t(c)].clear();
        if (d < 0) continue;
        int day = 0, month = 0, year = 0;
        // Uses the weekday and not the column number, so name and date still belong together when
        // Sunday is in front.
        getDMFromWDOW(req_.week, d, &day, &month, &year);
        const int nameIndex = settings().dayOrder[size_t(d)];
        img_.headers[size_t(c)] =
            dayNames[size_t(nameIndex)] + ", " + getFormattedDateString(settings().longDateFormat, day, month, year);
    }
    for (auto& row : painted_) row.fill(0);
    ClearWeekTable(&comments_);
    student_ = req_.view == VIEW_STUDENT ? getStudentById(req_.studentId) : nullptr;
    related_.clear();
    if (req_.view == VIEW_GROUPS && !req_.allGroups) {
        const bool cousins = (settings().advancedFlags & ADV_SHOW_OTHER_SUBGROUPS) != 0;
        for (int g : req_.groups) {
            // The chosen group goes in by itself first, so it counts even when the tree lookup
            // returns nothing.
            related_.insert(g);
            if (auto set = GetForbiddenGroups(&P().groupMap, g, cousins))
                for (const Group* r : *set) related_.insert(r->id);
        }
    }
}

// The course and student views show no reservations. When two reservations cover the same slot,
// the later one in the map sets the colour.
void Filler::paintReservations()
{
    if (req_.view != VIEW_ROOM && req_.view != VIEW_TUTOR && req_.view != VIEW_GROUPS) return;
    for (const Reservation* r : P().reservationMap) {
        // Both end weeks belong to the reservation, as do both end days below, whereas the slot
        // end is exclusive: start 10 with duration 4 colours rows 10 to 13.
        if (req_.week < r->fromWeek || req_.week > r->toWeek) continue;
        bool names = false;
        if (req_.view == VIEW_ROOM)
            names = IntListContains(&r->rooms, req_.roomId);
        else if (req_.view == VIEW_TUTOR)
            names = IntListContains(&r->tutors, req_.tutorId);
        else
            names = IntListContainsAny(&r->groups, &req_.groups);
        if (!names) continue;
        const uint32_t colour = mapColorInv(r->type);
        for (int d = std::max(0, r->fromDay); d <= std::min(6, r->toDay); ++d) {
            const int col = DayColumn(d);
            if (col < 0) continue;
            const int end = std::min(img_.rows, r->start + r->duration);
            for (int s = std::max(0, r->start); s < end; ++s) {
                img_.detailed[size_t(col)][size_t(s)].back = colour;
                img_.compact[size_t(col)][size_t(s)].back = colour;
                SetWeekTableType(&comments_, d, s, r->type);
            }
            // The note stands only in the first slot of each shown day, and not at all when that
            // slot lies outside the visible rows.
            if (!r->note.empty() && r->start >= 0 && r->start < img_.rows) comments_.note[size_t(d)][size_t(r->start)] = r->note;
        }
    }
    // ShowComments: the notes go into the compact grid.
    for (int d = 0; d < 7; ++d) {
        // Runs once all reservations are in, and before the lessons, whose compact text may
        // replace a note in the same row.
        const int col = DayColumn(d);
        if (col < 0) continue;
        for (int s = 0; s < img_.rows; ++s)
            if (!comments_.note[size_t(d)][size_t(s)].empty())
                img_.compact[size_t(col)][size_t(s)].text = comments_.note[size_t(d)][size_t(s)];
    }
}

// Colours only the detailed grid, since run copies the backgrounds to the compact one at the end.
// The colour replaces that of a reservation, but a lesson painted later covers it.
void Filler::markHolidays()
{
    const Project& p = P();
    for (int c = 0; c < img_.days; ++c) {
        const int d = img_.columnDay[size_t(c)];
        int day = 0, month = 0;
        getDMFromWDOW(req_.week, d, &day, &month, nullptr);
        bool holiday = false;
        // Days and months are two parallel lists, read only as far as the shorter one reaches. The
        // year is not compared, so a holiday applies in every year.
        for (int i = 0; i < p.holidayDays.count() && i < p.holidayMonths.count(); ++i)
            if (p.holidayDays[i] == day && p.holidayMonths[i] == month) holiday = true;
        if (!holiday) continue;
        for (int s = 0; s < img_.rows; ++s) img_.detailed[size_t(c)][size_t(s)].back = settings().colors.HolidayColor;
    }
}

// Both end weeks count. Whether the lesson is switched off in this particular week is decided
// later, in DisplaySchedule.
bool Filler::candidate(const Schedule& lesson) const
{
    return lesson.fromWeek <= req_.week && req_.week <= lesson.toWeek;
}

// After a null result the tutor, group and student views simply leave the lesson out. The room and
// course views compare ids only and let it through to DisplaySchedule, which collects it for
// deletion.
const TurnPart* Filler::turnPartOf(const Schedule& lesson)
{
    const TurnPart* tp = getTurnPartByCourseAndId(lesson.course_id, lesson.turn_part_id);
    if (!tp)
        qmzLog(LOG_WARNING, "Schedule [%d] has invalid courseId [%d] or turnPartId [%d]", lesson.id, lesson.course_id,
               lesson.turn_part_id);
    return tp;
}

bool Filler::matches(const Schedule& lesson)
{
    switch (req_.view) {
    case VIEW_ROOM:
        return lesson.room_id == req_.roomId;
    case VIEW_COURSE:
        return lesson.course_id == req_.courseId;
    case VIEW_TUTOR: {
        const TurnPart* tp = turnPartOf(lesson);
        return tp && tp->turn && IntListContains(&tp->turn->tutors, req_.tutorId);
    }
    case VIEW_GROUPS: {
        const TurnPart* tp = turnPartOf(lesson);
        if (!tp) return false;
        if (req_.allGroups) return IntListContainsAny(&tp->groups, &req_.groups);
        // ShouldScheduleDisplay with the chosen groups' trees worked out once.
        for (int g : tp->groups)
            if (related_.count(g)) return true;
        return false;
    }
    case VIEW_STUDENT: {
        // An id that matches no student leaves the grid without lessons.
        if (!student_) return false;
        const TurnPart* tp = turnPartOf(lesson);
        return tp && IntListContainsAny(&student_->groups, &tp->groups);
    }
    default:
        return false;
    }
}

// One text line of the compact grid: row + line - 1 of the column.
void Filler::insertCellContent(const Schedule& lesson, int column, int row, int line, const std::string& text,
                               uint32_t color)
{
    const int r = row + line - 1;
    if (r < 0 || r >= img_.rows) return;
    GridCell& c = img_.compact[size_t(column)][size_t(r)];
    c.text = text;
    c.picture = PICTURE_NONE;
    c.color = color;
    c.bold = (lesson.flags & GRID_LESSON_MARKED) != 0;
}

void Filler::paintCompact(const Schedule& lesson, const Course* course, const TurnPart* tp, int column, int rows,
                          uint32_t color)
{
    const int first = lesson.start;
    switch (settings().viewMode) {
    case 0: {
        const bool locked = lesson.flags & GRID_LESSON_LOCKED, marked = lesson.flags & GRID_LESSON_MARKED;
        // A plain lesson leaves its cell alone in this mode, so a reservation note there stays
        // visible and only the background shows the lesson.
        if (!locked && !marked) break;
        GridCell& c = img_.compact[size_t(column)][size_t(first)];
        c.text.clear();
        c.picture = locked && marked ? PICTURE_LOCKED_MARKED : locked ? PICTURE_LOCKED : PICTURE_MARKED;
        break;
    }
    case 1:
    case 3: {
        std::vector<std::string> lines;
        // One sub-line per entry, because each entry fills exactly one table row, and no more
        // entries than the lesson has rows, so the text does not spill into the slots after it.
        prepareGroupDisplayLines(lines, &lesson, course, tp, GROUP_LINE_WIDTH, 1, std::min(rows, MAX_DISPLAY_LINES),
                                 true);
        for (size_t k = 0; k < lines.size(); ++k) insertCellContent(lesson, column, first, int(k) + 1, lines[k], color);
        break;
    }
    case 2:
        // Written even when the lesson is not locked: the empty text then removes a reservation
        // note from the first row.
        insertCellContent(lesson, column, first, 1, (lesson.flags & GRID_LESSON_LOCKED) ? MAIN_LOCKED_STR : "", color);
        break;
    case 4:
    case 5: {
        std::vector<std::string> parts = {course->name, tutorsOf(tp), roomName(lesson.room_id)};
        if (settings().viewMode == 4) parts.push_back(formatDisplayGroupString(tp));
        // One part per row; the last row takes what is left, joined by ",".
        const int n = std::max(1, std::min(rows, MAX_DISPLAY_LINES));
        for (int k = 0; k < n && k < int(parts.size()); ++k) {
            std::string text = parts[size_t(k)];
            // With two rows in mode 4, the first shows the course name and the second
            // "tutors,room,groups". With as many rows as parts or more, nothing is left to join.
            if (k == n - 1)
                for (size_t j = size_t(k) + 1; j < parts.size(); ++j) text += "," + parts[j];
            insertCellContent(lesson, column, first, k + 1, text, color);
        }
        break;
    }
    default:
        qmzLog(LOG_CRITICAL, "Internal error! Unknown view mode.");
        break;
    }
}

// Paints one lesson into both grids.
void Filler::DisplaySchedule(Schedule& lesson, std::vector<Orphan>& orphans)
{
    const Settings& s = settings();
    // One character per week, indexed by the week number. A string too short for the week counts
    // as 'N': five characters cover weeks 0 to 4, so week 5 is treated as normal.
    const char flag = lesson.week_flags.size() > size_t(req_.week) ? lesson.week_flags[size_t(req_.week)] : 'N';
    // Leaves before the shown bit is set, so a hidden lesson is neither listed in the image nor
    // counted as an overlap.
    if (flag == 'D' && (s.displayFlags & HIDE_DISABLED)) return;

    const Course* course = getCourseById(lesson.course_id);
    if (!course) {
        // Only noted here. Deleting at once would shift the lessons behind it and make the
        // positions in the container point to the wrong ones.
        orphans.push_back({lesson.id, "When displaying schedule but course is not found"});
        return;
    }
    const TurnPart* tp = GetTurnPartFromCourseById(course, lesson.turn_part_id);
    if (!tp) {
        orphans.push_back({lesson.id, "When displaying schedule but turn part is not found"});
        return;
    }
    const int col = DayColumn(lesson.day);
    // Everything below indexes by this column and row. A lesson on a hidden day or below the last
    // row is not reported as shown either.
    if (col < 0 || lesson.start < 0 || lesson.start >= img_.rows) return;
    lesson.marks |= GRID_MARK_SHOWN;
    img_.shown.push_back(lesson.id);

    // Start 10 with duration 4 ends in row 13. In a grid of 12 rows it is cut at row 11, which
    // leaves two rows for text. A duration of 0 still takes one slot.
    const int last = std::min(img_.rows, lesson.start + std::max(1, lesson.duration)) - 1;
    const int rows = last - lesson.start + 1;
    const bool note = !lesson.misc_flags.empty() && lesson.misc_flags[0] == '{';
    const int prog = returnFirstProgramWithColor(course);
    uint32_t color = prog >= 0 ? uint32_t(P().programArray[size_t(prog)].color) : 0;
    // Comes after the programme colour because missing edit rights take precedence over it.
    if (!IsScheduleEditable(&lesson)) color = s.colors.InsufficientRightsColor;

    auto& column = img_.detailed[size_t(col)];
    // Draws the upper edge of the lesson as the lower line of the slot above. A lesson in rows 10
    // to 13 thus has lines under 9 and 13 and none in between.
    if (lesson.start > 0) column[size_t(lesson.start - 1)].bottomLine = true;
    for (int r = lesson.start; r <= last; ++r) {
        GridCell& c = column[size_t(r)];
        unsigned char& n = painted_[size_t(col)][size_t(r)];
        // The order is the precedence: the week flags D and H win over an overlap, and an overlap
        // wins over the note colour. Lessons with those flags are counted too, so a later lesson
        // on the same slots gets the overlap colour.
        if (flag == 'D' || flag == 'H')
            c.back = s.colors.HolidayColor;
        else if (n > 0)
            c.back = s.colors.OverlapColor;
        else
            c.back = note ? s.colors.NoteColor : s.colors.OccuColor;
        // Stops at 255, since wrapping round to 0 would make a crowded cell look free.
        if (n < 255) ++n;
        c.bottomLine = r == last;
    }

    // Asking for no more lines than the lesson has rows keeps the index in the loop below within
    // the lesson. Where two lessons share a row, the one painted later replaces the text of the
    // earlier.
    std::vector<std::string> lines = composeScheduleDisplay(&lesson, course, tp, std::min(rows, MAX_DISPLAY_LINES));
    for (size_t k = 0; k < lines.size(); ++k) {
        GridCell& c = column[size_t(lesson.start) + k];
        c.text = lines[k];
        c.bold = (lesson.flags & GRID_LESSON_MARKED) != 0;
        c.color = color;
    }
    paintCompact(lesson, course, tp, col, rows, color);
}

// Files a lesson of the view when the shown week lies in its range.
void Filler::addScheduleConditionally(const Schedule& lesson, int storeIndex)
{
    if (candidate(lesson)) container_.add(lesson, storeIndex);
}

// Paints the filed lessons: day 0 to 6, start slot 0 to 95, in filing order.
void Filler::DisplayContainer(std::vector<Orphan>& orphans)
{
    // The order matters: whichever lesson comes later to a shared slot gives it the overlap colour
    // and its own text. Not const, because painting sets the shown bit in the lessons themselves.
    auto& lessons = P().scheduleArray;
    for (int d = 0; d < 7; ++d)
        for (int s = 0; s < MAX_TIME_SLOTS; ++s)
            for (int k = 0; k < container_.count[size_t(d)][size_t(s)]; ++k)
                DisplaySchedule(lessons[size_t(container_.index[size_t(d)][size_t(s)][size_t(k)])], orphans);
}

void Filler::run(std::vector<Orphan>& orphans)
{
    prepare();
    auto& lessons = P().scheduleArray;
    // Clears the bit in the whole store, not only in the lessons of this view, so that afterwards
    // it describes exactly this image.
    for (Schedule& l : lessons) l.marks &= ~GRID_MARK_SHOWN;
    paintReservations();
    markHolidays();

    container_.clear();
    // Room and tutor ids are accepted from 0, course and student ids from 1. With nothing chosen
    // no lesson is filed, but headers and holidays still appear.
    const bool hasEntity = (req_.view == VIEW_ROOM && req_.roomId >= 0) || (req_.view == VIEW_TUTOR && req_.tutorId >= 0) ||
                           (req_.view == VIEW_GROUPS && !req_.groups.data.empty()) ||
                           (req_.view == VIEW_COURSE && req_.courseId >= 1) ||
                           (req_.view == VIEW_STUDENT && req_.studentId >= 1);
    if (hasEntity)
        for (size_t i = 0; i < lessons.size(); ++i)
            if (matches(lessons[i])) addScheduleConditionally(lessons[i], int(i));
    // Runs even when nothing was filed; the container is then empty and the backgrounds from the
    // earlier stages remain.
    DisplayContainer(orphans);

    // The compact grid takes the backgrounds the detailed grid got.
    for (int c = 0; c < 7; ++c)
        for (int s = 0; s < img_.rows; ++s)
            if (img_.detailed[size_t(c)][size_t(s)].back != GRID_COLOR_TRANSPARENT)
                img_.compact[size_t(c)][size_t(s)].back = img_.detailed[size_t(c)][size_t(s)].back;
}

}  // namespace

void FillGridImage(GridImage* image, const GridRequest& request)
{
    if (!image) return;
    std::vector<Orphan> orphans;
    Filler(*image, request).run(orphans);
    if (orphans.empty()) return;
    // Deleted only now: the pass held indices into the lesson store.
    for (const Orphan& o : orphans) deleteSchedule(P().scheduleArray, o.id, o.reason);
    // Dropping lessons alters the project, so it has to be marked as changed even though the user
    // only looked at a week.
    NeedToBeSaved(1);
    orphans.clear();
    // Files everything anew, because the old positions no longer hold. The result can also differ,
    // as a deleted lesson may have taken one of the limited places in a full cell. Anything
    // collected in this second pass is not deleted here.
    Filler(*image, request).run(orphans);
}
