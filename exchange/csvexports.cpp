#include "exchange/csvexports.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include "exchange/csvcourses.h"
#include "exchange/csvwriter.h"
#include "engine/lessonindex.h"
#include "model/availability.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/room.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/sys.h"

namespace {

bool takesPlaceInWeek(const Schedule& s, int week)
{
    if (week < s.fromWeek || week > s.toWeek) return false;
    if (week < 1 || static_cast<size_t>(week) >= s.week_flags.size()) return true;
    const char f = s.week_flags[static_cast<size_t>(week)];
    return f != 'D' && f != 'H';
}

// The shown days: Monday to Friday, Saturday and Sunday as the settings say.
std::vector<int> shownDays()
{
    std::vector<int> days = {0, 1, 2, 3, 4};
    const uint32_t f = settings().settingsFlags;
    if (f & SHOW_SATURDAYS) {
        days.push_back(5);
        if (f & SHOW_SUNDAYS) days.push_back(6);
    }
    return days;
}

const TurnPart* turnPartOf(const Schedule& s) { return getTurnPartByCourseAndId(s.course_id, s.turn_part_id); }
const Turn* turnOf(const Schedule& s)
{
    const TurnPart* tp = turnPartOf(s);
    return tp ? tp->turn : nullptr;
}
// The texts of a lesson, worked out once per export (TextScope) rather than
// once per cell or date.
struct LessonText {
    std::string course, room, tutors, groups, type, time;
};

LessonText makeText(const Schedule& s)
{
    LessonText t;
    const TurnPart* tp = turnPartOf(s);
    const Turn* turn = tp ? tp->turn : nullptr;
    const Course* c = getCourseById(s.course_id);
    const Room* r = getRoomById(s.room_id);
    t.course = c ? c->name : "";
    t.room = r ? r->name : "";
    t.tutors = turn ? getTutorString(turn->tutors.data.data(), turn->tutors.count(), 1) : "";
    t.groups = !tp ? "" : tp->display_name.empty() ? GetGroupString(&tp->groups) : tp->display_name;
    t.type = turn && turn->coursePart ? mapTurnType(turn->coursePart->type) : "";
    t.time = StartEndTime(s.start, s.start + s.duration - 1);
    return t;
}

std::vector<std::optional<LessonText>>* activeTexts = nullptr;

class TextScope {
public:
    TextScope() : texts_(P().scheduleArray.size()), previous_(activeTexts) { activeTexts = &texts_; }
    ~TextScope() { activeTexts = previous_; }
    TextScope(const TextScope&) = delete;
    TextScope& operator=(const TextScope&) = delete;

private:
    std::vector<std::optional<LessonText>> texts_;
    std::vector<std::optional<LessonText>>* previous_;
};

const LessonText& textOf(const Schedule& s)
{
    const auto& a = P().scheduleArray;
    if (activeTexts && !a.empty() && &s >= a.data() && &s < a.data() + a.size() && activeTexts->size() == a.size()) {
        auto& slot = (*activeTexts)[static_cast<size_t>(&s - a.data())];
        if (!slot) slot = makeText(s);
        return *slot;
    }
    static LessonText scratch;
    scratch = makeText(s);
    return scratch;
}

std::string courseName(const Schedule& s) { return textOf(s).course; }
std::string roomName(const Schedule& s) { return textOf(s).room; }
std::string tutorsOf(const Schedule& s) { return textOf(s).tutors; }
std::string groupsOf(const Schedule& s) { return textOf(s).groups; }
std::string typeOf(const Schedule& s) { return textOf(s).type; }

// A sheet whose rows all get `width` fields.
struct Sheet {
    CsvFile file;
    size_t width;
    Sheet(CsvFile f, size_t w) : file(std::move(f)), width(w) {}
    void row(std::initializer_list<std::string_view> fields) { row(fields.begin(), fields.size()); }
    void row(const std::vector<std::string>& fields)
    {
        std::vector<std::string_view> v(fields.begin(), fields.end());
        row(v.data(), v.size());
    }
    // Quoted fields, inner quotes doubled; missing fields left empty.
    void row(const std::string_view* fields, size_t count)
    {
        std::string& t = file.text;
        for (size_t i = 0; i < width; ++i) {
            if (i) t += file.separator;
            if (i >= count) continue;
            t += '"';
            for (char c : fields[i]) {
                if (c == '"') t += '"';
                t += c;
            }
            t += '"';
        }
        t += file.lineEnd;
    }
    int save(const std::string& path) { return file.Save(path); }
};

// One week grid of `candidates` (ascending store order), over weeks from..to.
void writeGrid(Sheet& sheet, const std::string& title, int fromWeek, int toWeek,
               const std::vector<const Schedule*>& candidates,
               const std::function<std::string(const Schedule&)>& cell)
{
    const std::vector<int> days = shownDays();
    sheet.row({title});
    std::vector<std::string> header = {""};
    for (int d : days) header.push_back(csvDayName(d));
    sheet.row(header);
    std::vector<const Schedule*> lessons;
    for (const Schedule* s : candidates) {
        bool any = false;
        for (int w = std::max(fromWeek, s->fromWeek); w <= std::min(toWeek, s->toWeek) && !any; ++w)
            any = takesPlaceInWeek(*s, w);
        if (any) lessons.push_back(s);
    }
    std::stable_sort(lessons.begin(), lessons.end(),
                     [](const Schedule* a, const Schedule* b) { return a->start < b->start; });
    std::vector<std::string> texts(lessons.size());
    for (size_t i = 0; i < lessons.size(); ++i) {
        const Schedule* s = lessons[i];
        texts[i] = cell(*s);
        bool every = true;
        for (int w = fromWeek; w <= toWeek && every; ++w) every = takesPlaceInWeek(*s, w);
        if (!every)
            texts[i] += " [" + ScheduleWeekString(std::max(fromWeek, s->fromWeek), std::min(toWeek, s->toWeek), *s) + "]";
    }
    const int slots = P().timeList.count;
    std::vector<std::string> cells(static_cast<size_t>(std::max(slots, 0)) * days.size());
    for (size_t i = 0; i < lessons.size(); ++i) {
        const Schedule* s = lessons[i];
        const auto col = std::find(days.begin(), days.end(), s->day);
        if (col == days.end()) continue;
        for (int slot = std::max(s->start, 0); slot < std::min(s->start + s->duration, slots); ++slot) {
            std::string& text = cells[static_cast<size_t>(slot) * days.size() + static_cast<size_t>(col - days.begin())];
            if (!text.empty()) text += " | ";
            text += texts[i];
        }
    }
    std::vector<std::string_view> row(1 + days.size());
    for (int slot = 0; slot < slots; ++slot) {
        const std::string time = StartEndTime(slot, slot);
        row[0] = time;
        for (size_t c = 0; c < days.size(); ++c) row[1 + c] = cells[static_cast<size_t>(slot) * days.size() + c];
        sheet.row(row.data(), row.size());
    }
    sheet.row({});
}

// The lessons of the store resolved once and bucketed by what the grids ask.
struct LessonBuckets {
    LessonIndex index{P().scheduleArray};
    std::unordered_map<int, std::vector<const Schedule*>> byTutor, byRoom, byGroup;
    std::map<std::pair<int, int>, std::vector<const Schedule*>> byProgramYear;

    explicit LessonBuckets(bool groups = false, bool programs = false)
    {
        for (int i = 0; i < index.count(); ++i) {
            const IndexedLesson& l = index.at(i);
            const Schedule* s = l.lesson;
            byRoom[s->room_id].push_back(s);
            if (l.tutors)
                for (int t : *l.tutors) byTutor[t].push_back(s);
            if (groups && l.turnPart)
                for (int g : index.forbiddenOfTurnPart(l.turnPart)) byGroup[g].push_back(s);
            if (programs && l.course) {
                std::vector<std::pair<int, int>> seen;
                for (int b : l.course->branches) {
                    const Branch* br = getBranchById(b);
                    if (!br) continue;
                    std::pair<int, int> key{br->program_id, br->year};
                    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
                    seen.push_back(key);
                    byProgramYear[key].push_back(s);
                }
            }
        }
    }
    static const std::vector<const Schedule*>& of(const std::unordered_map<int, std::vector<const Schedule*>>& m, int id)
    {
        static const std::vector<const Schedule*> none;
        auto it = m.find(id);
        return it == m.end() ? none : it->second;
    }
};

Sheet gridSheet() { return Sheet(CsvFile::withSettingsSeparator(CSV_LF), 1 + shownDays().size()); }

int clampWeek(int w) { return std::clamp(w, 1, 52); }

// Every (week, day) of a range, in order, days 0..6.
void forEachDay(int fromWeek, int fromDay, int toWeek, int toDay, const std::function<void(int, int)>& fn)
{
    fromWeek = clampWeek(fromWeek);
    toWeek = clampWeek(toWeek);
    for (int w = fromWeek; w <= toWeek; ++w)
        for (int d = w == fromWeek ? std::clamp(fromDay, 0, 6) : 0; d <= (w == toWeek ? std::clamp(toDay, 0, 6) : 6);
             ++d)
            fn(w, d);
}

std::string dateText(int week, int day)
{
    int d = 0, m = 0, y = 0;
    getDMFromWDOW(week, day, &d, &m, &y);
    return getFormattedDateString(settings().longDateFormat, d, m, y);
}

// The lessons that take place on a date, by start.
std::vector<const Schedule*> lessonsOn(int week, int day)
{
    int d = 0, m = 0, y = 0;
    getDMFromWDOW(week, day, &d, &m, &y);
    std::vector<const Schedule*> v;
    if (IsHoliday(d, m)) return v;
    for (const Schedule& s : P().scheduleArray)
        if (s.day == day && takesPlaceInWeek(s, week)) v.push_back(&s);
    std::sort(v.begin(), v.end(), [](const Schedule* a, const Schedule* b) {
        if (a->start != b->start) return a->start < b->start;
        return a->id < b->id;
    });
    return v;
}

void dateLine(Sheet& sheet, const std::string& date, const std::string& dayName, const Schedule& s)
{
    const LessonText& t = textOf(s);
    sheet.row({date, dayName, t.time, t.course, t.type, t.groups, t.tutors, t.room});
}

int programGrids(const std::string& path, int programId, int fromWeek, int toWeek)
{
    TextScope texts;
    Sheet sheet = gridSheet();
    LessonBuckets buckets(false, true);
    static const std::vector<const Schedule*> none;
    const Program* def = DefaultProgram(P().programArray);
    for (const Program& p : P().programArray) {
        if (&p == def || (programId >= 0 && p.id != programId)) continue;
        for (int year = 1; year <= p.years; ++year) {
            auto it = buckets.byProgramYear.find({p.id, year});
            writeGrid(sheet, p.name + " " + std::to_string(year) + ". " + CSV_YEAR, fromWeek, toWeek,
                      it == buckets.byProgramYear.end() ? none : it->second,
                      [](const Schedule& s) { return courseName(s) + ", " + roomName(s) + ", " + tutorsOf(s); });
        }
    }
    return sheet.save(path);
}

double hoursOf(const Schedule& s) { return s.duration / 2.0; }

// A cell of a tutor's grid: course, the room with CSV_PROFS_SHOW_ROOM, groups.
std::string tutorCell(const Schedule& s)
{
    const bool room = settings().settingsFlags & CSV_PROFS_SHOW_ROOM;
    return courseName(s) + (room ? " (" + roomName(s) + ")" : "") + ", " + groupsOf(s);
}

}  // namespace

int runExportProfs(const std::string& path, int fromWeek, int toWeek)
{
    TextScope texts;
    Sheet sheet = gridSheet();
    LessonBuckets buckets;
    for (const Tutor& t : P().tutorArray)
        writeGrid(sheet, tutorFullName(t), clampWeek(fromWeek), clampWeek(toWeek), LessonBuckets::of(buckets.byTutor, t.id),
                  tutorCell);
    return sheet.save(path);
}

std::string TutorGridCsvText(int tutorId, int fromWeek, int toWeek)
{
    const Tutor* t = getTutorById(tutorId);
    if (!t) return {};
    TextScope texts;
    Sheet sheet = gridSheet();
    std::vector<const Schedule*> lessons;
    LessonIndex index(P().scheduleArray);
    for (int i = 0; i < index.count(); ++i) {
        const IndexedLesson& l = index.at(i);
        if (l.tutors && std::binary_search(l.tutors->begin(), l.tutors->end(), tutorId)) lessons.push_back(l.lesson);
    }
    writeGrid(sheet, tutorFullName(*t), clampWeek(fromWeek), clampWeek(toWeek), lessons, tutorCell);
    return sheet.file.text;
}

int runExportRooms(const std::string& path, int fromWeek, int toWeek)
{
    TextScope texts;
    const uint32_t f = settings().settingsFlags;
    const bool course = f & CSV_ROOMS_SHOW_COURSE, all = f & CSV_ROOMS_SHOW_ALL;
    Sheet sheet = gridSheet();
    LessonBuckets buckets;
    for (const Room& r : P().roomArray) {
        const auto& lessons = LessonBuckets::of(buckets.byRoom, r.id);
        if (!all && lessons.empty()) continue;
        writeGrid(sheet, r.name, clampWeek(fromWeek), clampWeek(toWeek), lessons,
                  [course](const Schedule& s) { return (course ? courseName(s) : groupsOf(s)) + ", " + tutorsOf(s); });
    }
    return sheet.save(path);
}

int runExportGroups(const std::string& path, const std::vector<int>& groupIds, int fromWeek, int toWeek)
{
    TextScope texts;
    const bool room = settings().settingsFlags & CSV_GROUPS_SHOW_ROOM;
    Sheet sheet = gridSheet();
    LessonBuckets buckets(true);
    for (const Group* g : P().groupMap) {
        if (!groupIds.empty() && std::find(groupIds.begin(), groupIds.end(), g->id) == groupIds.end()) continue;
        writeGrid(sheet, g->name, clampWeek(fromWeek), clampWeek(toWeek), LessonBuckets::of(buckets.byGroup, g->id),
                  [room](const Schedule& s) {
                      return courseName(s) + (room ? " (" + roomName(s) + ")" : "") + ", " + tutorsOf(s);
                  });
    }
    return sheet.save(path);
}

int runExportGroupsAllWeeks(const std::string& path) { return runExportGroups(path, {}, 1, 52); }

int runExportProgram(const std::string& path, int programId) { return programGrids(path, programId, 1, 52); }

int runExportProgramWeek(const std::string& path, int programId, int week)
{
    return programGrids(path, programId, clampWeek(week), clampWeek(week));
}

int runExportDatePeriod(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay)
{
    TextScope texts;
    Sheet sheet(CsvFile::withSettingsSeparator(CSV_LF), 8);
    sheet.row({CSV_DATE, CSV_DAY, CSV_TIME, CSV_COURSE, CSV_TYPE, CSV_GROUP, CSV_LECTURER, CSV_ROOM});
    forEachDay(fromWeek, fromDay, toWeek, toDay, [&](int w, int d) {
        const std::string date = dateText(w, d), dayName = csvDayName(d);
        for (const Schedule* s : lessonsOn(w, d)) dateLine(sheet, date, dayName, *s);
    });
    return sheet.save(path);
}

int runExportRoomDatePeriod(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay)
{
    TextScope texts;
    Sheet sheet(CsvFile::withSettingsSeparator(CSV_LF), 8);
    sheet.row({CSV_ROOM, CSV_DATE, CSV_DAY, CSV_TIME, CSV_COURSE, CSV_TYPE, CSV_GROUP, CSV_LECTURER});
    // Dates by room: the lessons of each day, kept with their date.
    std::vector<std::string> dates, dayNames;
    std::unordered_map<int, std::vector<std::pair<size_t, const Schedule*>>> byRoom;
    forEachDay(fromWeek, fromDay, toWeek, toDay, [&](int w, int d) {
        dates.push_back(dateText(w, d));
        dayNames.push_back(csvDayName(d));
        for (const Schedule* s : lessonsOn(w, d)) byRoom[s->room_id].emplace_back(dates.size() - 1, s);
    });
    for (const Room& r : P().roomArray)
        for (const auto& [day, s] : byRoom[r.id]) {
            const LessonText& t = textOf(*s);
            sheet.row({r.name, dates[day], dayNames[day], t.time, t.course, t.type, t.groups, t.tutors});
        }
    return sheet.save(path);
}

int runExportListCourses(const std::string& path)
{
    Sheet sheet(CsvFile::withSettingsSeparator(CSV_LF), 4);
    for (const Course* c : P().courseMap) {
        std::string branches, types;
        for (int id : c->branches)
            if (const Branch* b = getBranchById(id)) branches += (branches.empty() ? "" : ", ") + b->name;
        for (const CoursePart* cp : c->courseParts) types += (types.empty() ? "" : ", ") + mapTurnType(cp->type);
        sheet.row({c->name, c->code, branches, types});
    }
    return sheet.save(path);
}

int runExportListRooms(const std::string& path)
{
    Sheet sheet(CsvFile::withSettingsSeparator(CSV_LF), 3);
    for (const Room& r : P().roomArray) {
        std::string props;
        for (int id : r.room_properties)
            if (const char* n = getPropertyNameById(&P().roomPropertyList, id)) props += (props.empty() ? "" : ", ") + std::string(n);
        sheet.row({r.name, std::to_string(r.num_of_seats), props});
    }
    return sheet.save(path);
}

int runExportListTutors(const std::string& path)
{
    Sheet sheet(CsvFile::withSettingsSeparator(CSV_LF), 4);
    for (const Tutor& t : P().tutorArray) sheet.row({t.name, t.surname, t.code, t.email});
    return sheet.save(path);
}

namespace {

// Hours per tutor (and, with `byType`, per course and type) over a range.
int tutorHours(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay, bool byType)
{
    // How often each lesson takes place in the range, then hours per tutor.
    std::unordered_map<const Schedule*, int> times;
    forEachDay(fromWeek, fromDay, toWeek, toDay, [&](int w, int d) {
        for (const Schedule* s : lessonsOn(w, d)) ++times[s];
    });
    std::map<int, double> total;
    std::map<std::pair<int, std::pair<int, int>>, double> detail;  // tutor, (course, type)
    for (const auto& [s, n] : times) {
        const Turn* t = turnOf(*s);
        if (!t) continue;
        for (int id : t->tutors) {
            total[id] += n * hoursOf(*s);
            detail[{id, {s->course_id, t->coursePart ? t->coursePart->type : 0}}] += n * hoursOf(*s);
        }
    }
    auto hours = [](double h) {
        char b[48];
        std::snprintf(b, sizeof b, "%.2fh", h);
        return std::string(b);
    };
    Sheet sheet(CsvFile::withSettingsSeparator(CSV_LF), byType ? 4 : 2);
    for (const Tutor& t : P().tutorArray) {
        const std::string name = tutorFullName(t);
        if (!byType) {
            sheet.row({name, hours(total[t.id])});
            continue;
        }
        for (auto it = detail.lower_bound({t.id, {INT_MIN, INT_MIN}}); it != detail.end() && it->first.first == t.id;
             ++it) {
            const Course* c = getCourseById(it->first.second.first);
            sheet.row({name, c ? c->name : "", mapTurnType(it->first.second.second), hours(it->second)});
        }
    }
    return sheet.save(path);
}

}  // namespace

int runExportTutorHoursPeriod(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay)
{
    return tutorHours(path, fromWeek, fromDay, toWeek, toDay, false);
}

int runExportTutorHoursPeriodFullLine(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay)
{
    return tutorHours(path, fromWeek, fromDay, toWeek, toDay, true);
}

int runExportListPasswords(const std::string& path)
{
    const char sep = CsvFile::withSettingsSeparator().separator;
    std::string text;
    for (const Tutor& t : P().tutorArray) text += t.name + " " + t.surname + sep + t.password + "\n";
    std::string error;
    if (!vt::sys::writeFileAtomic(path, text, true, &error)) {
        qmzLog(LOG_WARNING, "CSV export to '%s' failed: %s", path.c_str(), error.c_str());
        return -1;
    }
    return 0;
}

int runExportExamEntry(const std::string& path)
{
    CsvFile file = CsvFile::withSeparator(';', CSV_LF);
    std::vector<int> supervisors;
    auto codeOf = [&](int tutorId) {
        const Tutor* t = getTutorById(tutorId);
        if (t && std::find(supervisors.begin(), supervisors.end(), tutorId) == supervisors.end())
            supervisors.push_back(tutorId);
        return t ? t->code : std::string();
    };
    auto line = [&](const std::string& text) {
        WriteFileAux(file, text);
        file.endLine();
    };
    for (const Course* c : P().courseMap) {
        if (c->exam_supervisor > 0 && getTutorById(c->exam_supervisor))
            line("1;" + properStr(c->code) + ";" + std::to_string(c->id) + ";" + properStr(c->name) + ";" +
                 properStr(codeOf(c->exam_supervisor)));
        for (const CoursePart* cp : c->courseParts)
            if (cp->exam_supervisor > 0 && getTutorById(cp->exam_supervisor))
                line("2;" + properStr(c->code) + ";" + std::to_string(cp->type) + ";" +
                     properStr(mapTurnType(cp->type)) + ";" + properStr(codeOf(cp->exam_supervisor)));
    }
    for (int id : supervisors) {
        const Tutor* t = getTutorById(id);
        line("3;" + properStr(t->name) + " " + properStr(t->surname));
    }
    return file.Save(path);
}

int runExportOccupancyPeriod(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay)
{
    const std::vector<int> days = shownDays();
    std::map<int, int> used;
    int available = 0;
    forEachDay(fromWeek, fromDay, toWeek, toDay, [&](int w, int d) {
        if (std::find(days.begin(), days.end(), d) == days.end()) return;
        available += P().timeList.count;
        for (const Schedule* s : lessonsOn(w, d)) used[s->room_id] += s->duration;
    });
    Sheet sheet(CsvFile::withSettingsSeparator(CSV_LF), 3);
    for (const Room& r : P().roomArray) {
        char percent[48];
        std::snprintf(percent, sizeof percent, "%.1f", available ? 100.0 * used[r.id] / available : 0.0);
        sheet.row({r.name, std::to_string(used[r.id]), percent});
    }
    return sheet.save(path);
}

int ExportSchedulesToCSV(const std::string& path, int programId, int year)
{
    CsvFile file = CsvFile::withSettingsSeparator(CSV_LF);
    Project& p = P();
    const Program* def = DefaultProgram(p.programArray);
    for (const Program& program : p.programArray) {
        if (&program == def || (programId >= 0 && program.id != programId)) continue;
        for (int y = 1; y <= program.years; ++y) {
            if (year > 0 && y != year) continue;
            for (const Course* c : p.courseMap) {
                if (!isInProgram(c, program.id, y)) continue;
                ExportCourse(file, c);
                file.endLine();
            }
        }
    }
    return file.Save(path);
}

int kvrActivityCode(const std::string& typeName)
{
    static const char* const names[] = {"PREDAVANJE", "VAJE",      "LABORATORIJSKE VAJE", "ZAGOVOR DIPLOME",
                                        "IZPIT",      "DRUGO",     "SESTANEK",            "KONZULTACIJE"};
    std::string upper;
    for (char c : typeName) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int i = 0; i < 8; ++i)
        if (upper == names[i]) return i + 1;
    return 0;
}

int kvrPlaceCode(const std::string& cityName)
{
    std::string upper;
    for (char c : cityName) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "LJUBLJANA") return 1;
    if (upper == "NOVO MESTO") return 2;
    if (upper == "NOVA GORICA") return 3;
    return 0;
}

int ExportSchedulesToCSVFIS(const std::string& path)
{
    CsvFile file = CsvFile::withSeparator(';', CSV_CRLF);
    WriteFileAux(file, "Datum;IDPredavalnica;IDAktivnost;IDPredmet;IDZaposleni1;IDZaposleni2;IDZaposleni3;Opis;"
                       "IDVrstaStud;IDNacinIzvStud;IDLetnikStud;IDKrajIzv;IDSkupina");
    file.endLine();
    // Everything after the date is the same on every date of a lesson.
    std::unordered_map<const Schedule*, std::string> rest;
    auto restOf = [&](const Schedule* s) -> const std::string& {
        auto it = rest.find(s);
        if (it != rest.end()) return it->second;
        const Turn* t = turnOf(*s);
        const Course* c = getCourseById(s->course_id);
        const Room* room = getRoomById(s->room_id);
        std::string codes[3];
        for (int i = 0; t && i < 3 && i < t->tutors.count(); ++i)
            if (const Tutor* tutor = getTutorById(t->tutors[i])) codes[i] = tutor->code;
        std::string program, year;
        if (c)
            for (int id : c->branches)
                if (const Branch* b = getBranchById(id)) {
                    const Program* p = getProgramById(b->program_id);
                    program = p ? p->code : "";
                    year = std::to_string(b->year);
                    break;
                }
        const City* city = room ? GetCityById(&P().cityMap, room->city_id) : nullptr;
        std::string line;
        for (const std::string& f : {room ? room->name : std::string(), std::to_string(kvrActivityCode(typeOf(*s))),
                                     c ? c->code : std::string(), codes[0], codes[1], codes[2], s->misc_flags, program,
                                     std::string(), year, std::to_string(city ? kvrPlaceCode(city->name) : 0),
                                     groupsOf(*s)})
            line += ";" + properStr(f);
        return rest.emplace(s, std::move(line)).first->second;
    };
    TextScope texts;
    forEachDay(1, 0, 52, 6, [&](int w, int d) {
        const std::string date = properStr(dateText(w, d));
        for (const Schedule* s : lessonsOn(w, d)) {
            file.text += date;
            file.text += restOf(s);
            file.endLine();
        }
    });
    return file.Save(path);
}
