/*
 * Turns a conflict list into CSV text, one line per row, and saves it. A row names either a
 * reservation by id or two lessons by their store index, so the list must be exported against the
 * store it was made from. Both kinds give the same nine columns, and rows whose objects can't be
 * found are left out.
 */
#include "exchange/conflictscsv.h"

#include <algorithm>

#include "exchange/csvwriter.h"
#include "model/course.h"
#include "model/group.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/reservations.h"
#include "model/room.h"
#include "model/tutor.h"

namespace {

// Weeks 3 and 3 give "3"; weeks 3 and 7 give both numbers with CSV_TO between them.
std::string periodText(int fromWeek, int toWeek)
{
    return fromWeek == toWeek ? std::to_string(fromWeek)
                              : std::to_string(fromWeek) + " " + CSV_TO + " " + std::to_string(toWeek);
}

}  // namespace

int ExportConflictsCsv(const ConflictList& list, const std::string& path)
{
    CsvFile file = CsvFile::withSettingsSeparator(CSV_LF);
    const auto& lessons = P().scheduleArray;
    const int n = static_cast<int>(lessons.size());
    for (const ConflictRow& row : list.rows()) {
        std::vector<std::string> f;
        if (row.reservationId) {
            // A row of two web reservations: its first reservation.
            const Reservation* r = GetReservationById(&P().reservationMap, row.reservationId);
            if (!r) continue;
            // Only the first room is named; without one the column stays empty.
            const Room* room = r->rooms.count() ? getRoomById(r->rooms[0]) : nullptr;
            // The empty third field keeps the columns in line with lesson rows, which have the
            // turn type there.
            f = {csvQuoted(row.label),
                 csvQuoted(getTutorString(r->tutors.data.data(), r->tutors.count(), 1)),
                 csvQuoted(""),
                 csvQuoted(GetGroupString(&r->groups)),
                 csvQuoted(periodText(r->fromWeek, r->toWeek)),
                 csvQuoted(ConflictDayName(r->fromDay)),
                 csvQuoted(StartEndTime(r->start, r->start + r->duration - 1)),
                 csvQuoted(room ? room->name : ""),
                 csvField(row.type, file.separator)};
        } else {
            // An index outside the store would read past the array, so such a row is skipped.
            if (row.first < 0 || row.first >= n || row.second < 0 || row.second >= n) continue;
            const Schedule& l1 = lessons[static_cast<size_t>(row.first)];
            const Schedule& l2 = lessons[static_cast<size_t>(row.second)];
            const TurnPart* tp = getTurnPartByCourseAndId(l1.course_id, l1.turn_part_id);
            if (!tp) continue;
            const Turn* turn = tp->turn;
            const CoursePart* cp = turn->coursePart;
            const Course* course = cp ? cp->course : nullptr;
            const Room* room = getRoomById(l1.room_id);
            // Weeks and times are those the two lessons share; the other columns describe the
            // first one. With starts 4 and 6 and durations of 4 each, the time runs from 6 to 7,
            // as the last slot is inclusive.
            f = {csvQuoted(course ? course->name : ""),
                 csvQuoted(getTutorString(turn->tutors.data.data(), turn->tutors.count(), 1)),
                 csvQuoted(cp ? mapTurnType(cp->type) : ""),
                 csvQuoted(!tp->display_name.empty() ? tp->display_name : GetGroupString(&tp->groups)),
                 csvQuoted(ScheduleWeekString(std::max(l1.fromWeek, l2.fromWeek), std::min(l1.toWeek, l2.toWeek), l1)),
                 csvQuoted(ConflictDayName(l1.day)),
                 csvQuoted(StartEndTime(std::max(l1.start, l2.start),
                                        std::min(l1.start + l1.duration, l2.start + l2.duration) - 1)),
                 csvQuoted(room ? room->name : ""),
                 csvField(row.type, file.separator)};
        }
        for (size_t k = 0; k < f.size(); ++k) {
            if (k) file.sep();
            file.text += f[k];
        }
        file.endLine();
    }
    // The result is that of saving alone; skipped rows are not reported.
    return file.Save(path);
}
