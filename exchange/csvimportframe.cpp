/*
 * Routes an item of the import menu to its importer and turns the resulting ImportReport into the
 * closing text. Most items go straight from the switch to one importer. A course file takes a
 * longer way, with an optional conversion first and a file number worked out before the import.
 * The report carries both outcomes, so csvImportMessage needs only it, the path and the entity
 * text from csvImportEntity.
 */
#include "exchange/csvimportframe.h"

#include "exchange/csvimport.h"
#include "exchange/csvimport_courses.h"
#include "exchange/csvimport_mapped.h"
#include "exchange/importutil.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/settings.h"
#include "platform/text.h"

ImportReport runCsvImport(CsvImportItem item, const std::string& path)
{
    switch (item) {
    case CsvImportItem::Rooms: return csvImportRooms(path);
    case CsvImportItem::Tutors: return csvImportTutors(path);
    case CsvImportItem::Programs: return csvImportPrograms(path);
    case CsvImportItem::Reservations: return csvImportReservations(path);
    case CsvImportItem::Exams: return csvImportExams(path);
    case CsvImportItem::Constraints: return csvImportConstraints(path);
    case CsvImportItem::Courses2: return csvImportCourses2(path);
    case CsvImportItem::Groups2: return csvImportGroups2(path);
    case CsvImportItem::Students2: return csvImportStudents2(path);
    case CsvImportItem::Students: return csvImportStudents(path, nullptr);
    // Leaves the switch instead of returning, so everything below it is for the course file alone.
    case CsvImportItem::Courses: break;
    }
    std::string file = path;
    if (settings().advancedFlags & ADV_IMPORT_KVR_COURSES_FORMAT) {
        KvrConversion c = convertKVRFile(path);
        // Any result but 1 ends here with the converter's line and reason in the report;
        // csvImportCourses is not called.
        if (c.result != 1) {
            ImportReport r;
            r.stop(c.line, "the KVR course file cannot be converted: " + c.error);
            return r;
        }
        file = c.path;
        if (c.skippedLines > 0)
            qmzLog(LOG_WARNING, "KVR conversion passed over %d short lines", c.skippedLines);
    }
    // Taken from the path passed in, not from `file`, which may by now name the converted copy.
    // Without the alternative import the number is 1.
    const int number = csvimp::alternativeImport() ? courseFileNumber(path) : 1;
    return csvImportCourses(file, number);
}

const std::string& csvImportEntity(CsvImportItem item)
{
    switch (item) {
    case CsvImportItem::Rooms: return MAIN_ROOMS;
    case CsvImportItem::Tutors: return MAIN_LECTURERS;
    case CsvImportItem::Programs: return MAIN_PROGRAMS;
    case CsvImportItem::Courses: return MAIN_COURSES;
    case CsvImportItem::Reservations: return MAIN_RESERVATIONS;
    case CsvImportItem::Exams: return MAIN_EXAMS;
    case CsvImportItem::Constraints: return MAIN_CONSTRAINTS;
    case CsvImportItem::Courses2: return MAIN_COURSES;
    case CsvImportItem::Groups2: return PRNT_GROUPS;
    case CsvImportItem::Students2: return MAIN_STUDENTS;
    case CsvImportItem::Students: return MAIN_STUDENTS;
    }
    // Reached only by a value outside the enumerators; the function returns a reference and so
    // must name some text.
    return MAIN_COURSES;
}

std::string csvImportMessage(const std::string& entity, const std::string& path, const ImportReport& report)
{
    std::string text;
    if (report.ok()) {
        text = MAIN_IMPORT_FINISHED + " - " + entity + " (" + vt::text::pathToText(path) + ")";
    } else {
        text = MAIN_IO_ERROR;
        if (report.stopLine > 0) text += " : " + std::to_string(report.stopLine);
        if (!report.error.empty()) text += "\n" + report.error;
    }
    // Caps the list of skipped lines: with 25 of them, 20 are written out and "... (5)" follows.
    // The notes below have no such cap.
    constexpr size_t shown = 20;
    for (size_t i = 0; i < report.skipped.size() && i < shown; ++i)
        text += "\n" + std::to_string(report.skipped[i].line) + ": " + report.skipped[i].reason;
    if (report.skipped.size() > shown) text += "\n... (" + std::to_string(report.skipped.size() - shown) + ")";
    for (const std::string& n : report.notes) text += "\n" + n;
    return text;
}
