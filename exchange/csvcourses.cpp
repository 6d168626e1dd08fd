#include "exchange/csvcourses.h"

#include <algorithm>
#include <set>
#include <vector>

#include "model/calendar.h"
#include "model/course.h"
#include "model/messages.h"
#include "model/program.h"
#include "model/project.h"
#include "model/room.h"
#include "model/settings.h"
#include "model/tutor.h"

namespace {

bool lessonOrder(const Schedule* a, const Schedule* b)
{
    if (a->day != b->day) return a->day < b->day;
    if (a->start != b->start) return a->start < b->start;
    if (a->fromWeek != b->fromWeek) return a->fromWeek < b->fromWeek;
    return a->id < b->id;
}

bool takesPlaceInWeek(const Schedule& s, int week)
{
    if (week < s.fromWeek || week > s.toWeek) return false;
    if (week < 1 || static_cast<size_t>(week) >= s.week_flags.size()) return true;
    char f = s.week_flags[static_cast<size_t>(week)];
    return f != 'D' && f != 'H';
}

bool isPeriodType(const std::string& name)
{
    for (const char* prefix : {"P_", "PS_", "S_", "DP_"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

// Names of the programs the course's branches belong to, each once, in branch order.
std::string programNames(const Course& course)
{
    std::string text;
    std::set<int> seen;
    for (int id : course.branches) {
        const Branch* b = getBranchById(id);
        if (!b || !seen.insert(b->program_id).second) continue;
        const Program* p = getProgramById(b->program_id);
        if (!p) continue;
        if (!text.empty()) text += ", ";
        text += p->name;
    }
    return text;
}

}  // namespace

void ExportCourse(CsvFile& file, const Course* course)
{
    if (!course) return;
    WriteQuoted(file, course->name);
    file.sep();
    WriteQuoted(file, course->code);
    file.endLine();

    std::vector<const CoursePart*> parts;
    for (const CoursePart* cp : course->courseParts) parts.push_back(cp);
    std::vector<std::vector<const Schedule*>> lists(parts.size());
    for (const Schedule& s : P().scheduleArray) {
        if (s.course_id != course->id) continue;
        const TurnPart* tp = GetTurnPartFromCourseById(course, s.turn_part_id);
        if (!tp || !tp->turn) continue;
        for (size_t i = 0; i < parts.size(); ++i)
            if (tp->turn->coursePart == parts[i]) lists[i].push_back(&s);
    }
    for (auto& l : lists) std::sort(l.begin(), l.end(), lessonOrder);

    const std::string* headers[COURSE_SHEET_COLUMNS] = {&CSV_LECTURER, &CSV_CODE, &CSV_GROUP, &CSV_WEEK,
                                                        &CSV_DAY,      &CSV_TIME, &CSV_ROOM};
    for (size_t i = 0; i < parts.size(); ++i)
        for (int c = 0; c < COURSE_SHEET_COLUMNS; ++c) {
            if (i || c) file.sep();
            WriteQuoted(file, *headers[c]);
        }
    file.endLine();

    size_t rows = 0;
    for (const auto& l : lists) rows = std::max(rows, l.size());
    for (size_t n = 0; n < rows; ++n) AddLine(file, lists, n);
}

int ExportCoursesToCSV(const std::string& path)
{
    CsvFile file = CsvFile::withSettingsSeparator(CSV_LF);
    Project& p = P();
    const Program* def = DefaultProgram(p.programArray);
    for (const Program& program : p.programArray) {
        if (&program == def) continue;
        for (int year = 1, years = ProgramYearCount(program); year <= years; ++year)
            for (const Course* c : p.courseMap) {
                if (!isInProgram(c, program.id, year)) continue;
                ExportCourse(file, c);
                file.endLine();
            }
    }
    return file.Save(path);
}

int ExportCoursesFromPeriodToCSV(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay)
{
    CsvFile file = CsvFile::withSeparator(';', CSV_CRLF);
    WriteFileAux(file, "Dan;Datum;Ura;Naslov predavanja;Izvajalec;Prostor;Program;Predmet");
    file.endLine();
    fromWeek = std::clamp(fromWeek, 1, 52);
    toWeek = std::clamp(toWeek, 1, 52);
    fromDay = std::clamp(fromDay, 0, 6);
    toDay = std::clamp(toDay, 0, 6);
    auto field = [&](const std::string& text) { WriteFileAux(file, csvField(text, file.separator)); };

    for (int week = fromWeek; week <= toWeek; ++week) {
        const int first = week == fromWeek ? fromDay : 0;
        const int last = week == toWeek ? toDay : 6;
        for (int dow = first; dow <= last; ++dow) {
            std::vector<const Schedule*> lessons;
            for (const Schedule& s : P().scheduleArray) {
                if (s.day != dow || !takesPlaceInWeek(s, week)) continue;
                const TurnPart* tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id);
                if (!tp || !tp->turn || !tp->turn->coursePart) continue;
                if (!isPeriodType(mapTurnType(tp->turn->coursePart->type))) continue;
                lessons.push_back(&s);
            }
            if (lessons.empty()) continue;
            std::sort(lessons.begin(), lessons.end(), lessonOrder);
            int day = 0, month = 0, year = 0;
            getDMFromWDOW(week, dow, &day, &month, &year);
            const std::string date = getFormattedDateString(settings().longDateFormat, day, month, year);
            for (const Schedule* s : lessons) {
                const TurnPart* tp = getTurnPartByCourseAndId(s->course_id, s->turn_part_id);
                const Turn* turn = tp->turn;
                const Course* course = turn->coursePart->course;
                const Room* room = getRoomById(s->room_id);
                field(csvDayName(dow));
                file.sep();
                field(date);
                file.sep();
                field(StartEndTime(s->start, s->start + s->duration - 1));
                file.sep();
                field(s->misc_flags);
                file.sep();
                field(getTutorString(turn->tutors.data.data(), turn->tutors.count(), 1));
                file.sep();
                field(room ? room->name : "");
                file.sep();
                field(course ? programNames(*course) : "");
                file.sep();
                field(course ? course->name : "");
                file.endLine();
            }
        }
    }
    return file.Save(path);
}
