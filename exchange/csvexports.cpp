#include "exchange/csvexports.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>

#include "exchange/csvcourses.h"
#include "exchange/csvwriter.h"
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
std::string courseName(const Schedule& s)
{
    const Course* c = getCourseById(s.course_id);
    return c ? c->name : "";
}
std::string roomName(const Schedule& s)
{
    const Room* r = getRoomById(s.room_id);
    return r ? r->name : "";
}
std::string tutorsOf(const Schedule& s)
{
    const Turn* t = turnOf(s);
    return t ? getTutorString(t->tutors.data.data(), t->tutors.count(), 1) : "";
}
std::string groupsOf(const Schedule& s)
{
    const TurnPart* tp = turnPartOf(s);
    if (!tp) return "";
    return tp->display_name.empty() ? GetGroupString(&tp->groups) : tp->display_name;
}
std::string typeOf(const Schedule& s)
{
    const Turn* t = turnOf(s);
    return t && t->coursePart ? mapTurnType(t->coursePart->type) : "";
}

// A sheet whose rows all get `width` fields.
struct Sheet {
    CsvFile file;
    size_t width;
    Sheet(CsvFile f, size_t w) : file(std::move(f)), width(w) {}
    void row(const std::vector<std::string>& fields)
    {
        for (size_t i = 0; i < width; ++i) {
            if (i) file.sep();
            if (i < fields.size()) WriteQuoted(file, fields[i]);
        }
        file.endLine();
    }
    int save(const std::string& path) { return file.Save(path); }
};

// One week grid of the lessons `belongs` accepts, over weeks from..to.
void writeGrid(Sheet& sheet, const std::string& title, int fromWeek, int toWeek,
               const std::function<bool(const Schedule&)>& belongs,
               const std::function<std::string(const Schedule&)>& cell)
{
    const std::vector<int> days = shownDays();
    sheet.row({title});
    std::vector<std::string> header = {""};
    for (int d : days) header.push_back(csvDayName(d));
    sheet.row(header);
    std::vector<const Schedule*> lessons;
    for (const Schedule& s : P().scheduleArray) {
        if (!belongs(s)) continue;
        bool any = false;
        for (int w = std::max(fromWeek, s.fromWeek); w <= std::min(toWeek, s.toWeek) && !any; ++w)
            any = takesPlaceInWeek(s, w);
        if (any) lessons.push_back(&s);
    }
    std::sort(lessons.begin(), lessons.end(), [](const Schedule* a, const Schedule* b) {
        if (a->start != b->start) return a->start < b->start;
        return a->id < b->id;
    });
    for (int slot = 0; slot < P().timeList.count; ++slot) {
        std::vector<std::string> row = {StartEndTime(slot, slot)};
        for (int d : days) {
            std::string text;
            for (const Schedule* s : lessons) {
                if (s->day != d || slot < s->start || slot >= s->start + s->duration) continue;
                std::string entry = cell(*s);
                bool every = true;
                for (int w = fromWeek; w <= toWeek; ++w) every = every && takesPlaceInWeek(*s, w);
                if (!every)
                    entry += " [" + ScheduleWeekString(std::max(fromWeek, s->fromWeek), std::min(toWeek, s->toWeek), *s) + "]";
                if (!text.empty()) text += " | ";
                text += entry;
            }
            row.push_back(text);
        }
        sheet.row(row);
    }
    sheet.row({});
}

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

std::vector<std::string> dateLine(int week, int day, const Schedule& s)
{
    return {dateText(week, day),       csvDayName(day), StartEndTime(s.start, s.start + s.duration - 1),
            courseName(s),             typeOf(s),       groupsOf(s),
            tutorsOf(s),               roomName(s)};
}

bool inProgramYear(const Schedule& s, int programId, int year)
{
    const Course* c = getCourseById(s.course_id);
    return c && isInProgram(c, programId, year);
}

int programGrids(const std::string& path, int programId, int fromWeek, int toWeek)
{
    Sheet sheet = gridSheet();
    for (size_t i = 1; i < P().programArray.size(); ++i) {
        const Program& p = P().programArray[i];
        if (programId >= 0 && p.id != programId) continue;
        for (int year = 1; year <= p.years; ++year) {
            const int id = p.id;
            writeGrid(sheet, p.name + " " + std::to_string(year) + ". " + CSV_YEAR, fromWeek, toWeek,
                      [id, year](const Schedule& s) { return inProgramYear(s, id, year); },
                      [](const Schedule& s) { return courseName(s) + ", " + roomName(s) + ", " + tutorsOf(s); });
        }
    }
    return sheet.save(path);
}

double hoursOf(const Schedule& s) { return s.duration / 2.0; }

}  // namespace

int runExportProfs(const std::string& path, int fromWeek, int toWeek)
{
    const bool room = settings().settingsFlags & CSV_PROFS_SHOW_ROOM;
    Sheet sheet = gridSheet();
    for (const Tutor& t : P().tutorArray) {
        const int id = t.id;
        writeGrid(sheet, tutorFullName(t), clampWeek(fromWeek), clampWeek(toWeek),
                  [id](const Schedule& s) {
                      const Turn* turn = turnOf(s);
                      return turn && IntListContains(&turn->tutors, id);
                  },
                  [room](const Schedule& s) {
                      return courseName(s) + (room ? " (" + roomName(s) + ")" : "") + ", " + groupsOf(s);
                  });
    }
    return sheet.save(path);
}

int runExportRooms(const std::string& path, int fromWeek, int toWeek)
{
    const uint32_t f = settings().settingsFlags;
    const bool course = f & CSV_ROOMS_SHOW_COURSE, all = f & CSV_ROOMS_SHOW_ALL;
    Sheet sheet = gridSheet();
    for (const Room& r : P().roomArray) {
        const int id = r.id;
        if (!all && std::none_of(P().scheduleArray.begin(), P().scheduleArray.end(),
                                 [id](const Schedule& s) { return s.room_id == id; }))
            continue;
        writeGrid(sheet, r.name, clampWeek(fromWeek), clampWeek(toWeek),
                  [id](const Schedule& s) { return s.room_id == id; },
                  [course](const Schedule& s) { return (course ? courseName(s) : groupsOf(s)) + ", " + tutorsOf(s); });
    }
    return sheet.save(path);
}

int runExportGroups(const std::string& path, const std::vector<int>& groupIds, int fromWeek, int toWeek)
{
    const bool room = settings().settingsFlags & CSV_GROUPS_SHOW_ROOM;
    Sheet sheet = gridSheet();
    for (const Group* g : P().groupMap) {
        if (!groupIds.empty() && std::find(groupIds.begin(), groupIds.end(), g->id) == groupIds.end()) continue;
        const int id = g->id;
        writeGrid(sheet, g->name, clampWeek(fromWeek), clampWeek(toWeek),
                  [id](const Schedule& s) {
                      const TurnPart* tp = turnPartOf(s);
                      return tp && ShouldGroupDisplay(&tp->groups, id);
                  },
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
    Sheet sheet(CsvFile::withSettingsSeparator(CSV_LF), 8);
    sheet.row({CSV_DATE, CSV_DAY, CSV_TIME, CSV_COURSE, CSV_TYPE, CSV_GROUP, CSV_LECTURER, CSV_ROOM});
    forEachDay(fromWeek, fromDay, toWeek, toDay, [&](int w, int d) {
        for (const Schedule* s : lessonsOn(w, d)) sheet.row(dateLine(w, d, *s));
    });
    return sheet.save(path);
}

int runExportRoomDatePeriod(const std::string& path, int fromWeek, int fromDay, int toWeek, int toDay)
{
    Sheet sheet(CsvFile::withSettingsSeparator(CSV_LF), 8);
    sheet.row({CSV_ROOM, CSV_DATE, CSV_DAY, CSV_TIME, CSV_COURSE, CSV_TYPE, CSV_GROUP, CSV_LECTURER});
    for (const Room& r : P().roomArray)
        forEachDay(fromWeek, fromDay, toWeek, toDay, [&](int w, int d) {
            for (const Schedule* s : lessonsOn(w, d)) {
                if (s->room_id != r.id) continue;
                std::vector<std::string> line = dateLine(w, d, *s);
                line.pop_back();
                line.insert(line.begin(), r.name);
                sheet.row(line);
            }
        });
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
    std::map<int, double> total;
    std::map<std::pair<int, std::pair<int, int>>, double> detail;  // tutor, (course, type)
    forEachDay(fromWeek, fromDay, toWeek, toDay, [&](int w, int d) {
        for (const Schedule* s : lessonsOn(w, d)) {
            const Turn* t = turnOf(*s);
            if (!t) continue;
            for (int id : t->tutors) {
                total[id] += hoursOf(*s);
                detail[{id, {s->course_id, t->coursePart ? t->coursePart->type : 0}}] += hoursOf(*s);
            }
        }
    });
    auto hours = [](double h) {
        char b[48];
        std::snprintf(b, sizeof b, "%.2fh", h);
        return std::string(b);
    };
    Sheet sheet(CsvFile::withSettingsSeparator(CSV_LF), byType ? 4 : 2);
    for (const Tutor& t : P().tutorArray) {
        if (!byType) {
            sheet.row({tutorFullName(t), hours(total[t.id])});
            continue;
        }
        for (const auto& [key, h] : detail)
            if (key.first == t.id) {
                const Course* c = getCourseById(key.second.first);
                sheet.row({tutorFullName(t), c ? c->name : "", mapTurnType(key.second.second), hours(h)});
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
    for (size_t i = 1; i < p.programArray.size(); ++i) {
        const Program& program = p.programArray[i];
        if (programId >= 0 && program.id != programId) continue;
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
    auto field = [&](const std::string& text, bool last = false) {
        WriteFileAux(file, properStr(text));
        if (!last) file.sep();
    };
    forEachDay(1, 0, 52, 6, [&](int w, int d) {
        for (const Schedule* s : lessonsOn(w, d)) {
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
            field(dateText(w, d));
            field(room ? room->name : "");
            field(std::to_string(kvrActivityCode(typeOf(*s))));
            field(c ? c->code : "");
            field(codes[0]);
            field(codes[1]);
            field(codes[2]);
            field(s->misc_flags);
            field(program);
            field("");
            field(year);
            field(std::to_string(city ? kvrPlaceCode(city->name) : 0));
            field(groupsOf(*s), true);
            file.endLine();
        }
    });
    return file.Save(path);
}
