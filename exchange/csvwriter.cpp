/*
 * Builds CSV output in memory and writes it to disk in one go. The helpers append to the text of a
 * CsvFile, and nothing reaches the file before Save. The Append and Write helpers add a field's
 * content only; separators and line ends are put in by their callers. AddLine builds a row of the
 * course sheet from one AddLinePart block per course type, and each block must have the same
 * number of columns for the sheet to line up.
 */
#include "exchange/csvwriter.h"

#include <algorithm>

#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/room.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/sys.h"
#include "project/langtexts.h"

CsvFile CsvFile::withSettingsSeparator(std::string lineEnd)
{
    char s = settings().csvSeparator;
    // A zero separator means unset and falls back to the semicolon, as in the reader.
    return withSeparator(s ? s : ';', std::move(lineEnd));
}

CsvFile CsvFile::withSeparator(char separator, std::string lineEnd)
{
    CsvFile f;
    f.separator = separator;
    f.lineEnd = std::move(lineEnd);
    return f;
}

int CsvFile::Save(const std::string& path) const
{
    std::string error;
    // The cause of a failure goes to the log only; the caller just gets -1.
    if (!vt::sys::writeFileAtomic(path, text, false, &error)) {
        qmzLog(LOG_WARNING, "CSV export to '%s' failed: %s", path.c_str(), error.c_str());
        return -1;
    }
    return 0;
}

// Doubles inner quotes, so a"b becomes "a""b", which CsvFields::next turns back into a"b.
std::string csvQuoted(std::string_view text)
{
    std::string q = "\"";
    for (char c : text) {
        if (c == '"') q += '"';
        q += c;
    }
    q += '"';
    return q;
}

std::string csvField(std::string_view text, char separator)
{
    // Quotes only where a plain field would be misread; the separator must be the one the file is
    // written with.
    for (char c : text)
        if (c == '"' || c == '\r' || c == '\n' || c == separator) return csvQuoted(text);
    return std::string(text);
}

// Flattens text to one line and can't be undone: a line feed becomes a backslash and an n, a
// carriage return vanishes, and a semicolon becomes a comma whatever the file's separator is.
std::string properStr(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') continue;
        else if (c == ';') out += ',';
        else out += c;
    }
    return out;
}

void WriteFileAux(CsvFile& file, std::string_view text) { file.text += text; }

// Always quotes, so a text equal to the reader's empty marker is read back as text.
void WriteQuoted(CsvFile& file, std::string_view text) { file.text += csvQuoted(text); }

void AppendGroupNames(CsvFile& file, const TurnPart* turnPart)
{
    if (!turnPart) {
        // An empty quoted field still fills the column.
        WriteQuoted(file, "");
        return;
    }
    if (!turnPart->display_name.empty()) WriteQuoted(file, turnPart->display_name);
    else WriteQuoted(file, GetGroupString(&turnPart->groups));
}

std::string ScheduleWeekString(int fromWeek, int toWeek, const Schedule& schedule)
{
    auto takesPlace = [&](int week) {
        // Weeks without a flag count as taking place, and the test keeps the index inside
        // week_flags.
        if (week < 1 || static_cast<size_t>(week) >= schedule.week_flags.size()) return true;
        char f = schedule.week_flags[static_cast<size_t>(week)];
        return f != 'D' && f != 'H';
    };
    std::string t;
    int w = std::max(fromWeek, 1);
    const int last = std::min(toWeek, static_cast<int>(WEEK_FLAGS_LEN) - 1);
    // Joins neighbouring weeks into ranges. For weeks 1 to 6 with 'H' on week 3, the first run
    // ends at 2, week 3 is passed over and the next run is 4 to 6, giving two ranges parted by a
    // comma. A run of one week is a bare number.
    while (w <= last) {
        if (!takesPlace(w)) {
            ++w;
            continue;
        }
        int e = w;
        while (e + 1 <= last && takesPlace(e + 1)) ++e;
        if (!t.empty()) t += ',';
        t += std::to_string(w);
        if (e > w) t += " " + CSV_TO + " " + std::to_string(e);
        w = e + 1;
    }
    // Empty when every week in the range is flagged 'D' or 'H', or when the range itself is empty.
    return t.empty() ? NotApplicableText() : t;
}

void AppendScheduleWeekString(CsvFile& file, int fromWeek, int toWeek, const Schedule& schedule)
{
    WriteQuoted(file, ScheduleWeekString(fromWeek, toWeek, schedule));
}

std::string StartEndTime(int firstSlot, int lastSlot)
{
    const char* s = GetStartTime(firstSlot);
    const char* e = GetEndTime(lastSlot);
    return std::string(s ? s : "") + "-" + (e ? e : "");
}

void AppendStartEndTime(CsvFile& file, int firstSlot, int lastSlot)
{
    WriteQuoted(file, StartEndTime(firstSlot, lastSlot));
}

void AppendRoom(CsvFile& file, const Schedule& schedule)
{
    const Room* room = getRoomById(schedule.room_id);
    WriteQuoted(file, room ? room->name : "");
}

std::string csvDayName(int day)
{
    if (day < 0 || day > 6) return {};
    // The table starts with Sunday when the week does.
    const bool sundayFirst = (settings().settingsFlags & FIRST_IS_SUNDAY) != 0;
    // With Sunday first the index moves on by one: day 0 reads entry 1, and day 6 wraps round to
    // entry 0.
    return csvDayNames[static_cast<size_t>(sundayFirst ? (day + 1) % 7 : day)];
}

void AddLinePart(CsvFile& file, const Schedule* schedule)
{
    if (!schedule) {
        // N columns need N - 1 separators. The filled branch below writes seven fields with six
        // separators, so COURSE_SHEET_COLUMNS has to change together with it.
        for (int i = 1; i < COURSE_SHEET_COLUMNS; ++i) file.sep();
        return;
    }
    const TurnPart* tp = getTurnPartByCourseAndId(schedule->course_id, schedule->turn_part_id);
    const Turn* turn = tp ? tp->turn : nullptr;
    WriteQuoted(file, turn ? getTutorString(turn->tutors.data.data(), turn->tutors.count(), 1) : "");
    file.sep();
    WriteQuoted(file, tp ? tp->code : "");
    file.sep();
    AppendGroupNames(file, tp);
    file.sep();
    AppendScheduleWeekString(file, schedule->fromWeek, schedule->toWeek, *schedule);
    file.sep();
    WriteQuoted(file, csvDayName(schedule->day));
    file.sep();
    // The last slot is inclusive: start 3 with duration 2 covers slots 3 and 4.
    AppendStartEndTime(file, schedule->start, schedule->start + schedule->duration - 1);
    file.sep();
    AppendRoom(file, *schedule);
}

void AddLine(CsvFile& file, const std::vector<std::vector<const Schedule*>>& courseTypeLists, size_t n)
{
    for (size_t t = 0; t < courseTypeLists.size(); ++t) {
        if (t) file.sep();
        const auto& list = courseTypeLists[t];
        // Lists may differ in length; one with no entry `n` gets a blank block, which keeps the
        // later course types in their columns.
        AddLinePart(file, n < list.size() ? list[n] : nullptr);
    }
    file.endLine();
}
