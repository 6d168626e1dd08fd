#pragma once
// Column-mapped imports of courses, groups and students, their map files
// (data folder; plain lines, no ini syntax) and the record of course types
// per program that the course import leaves for the other two (qmz.tempdata
// in the data folder: the number of programs, then "program;type;type...").
//
// Map lines 1 to 4 are alike: a title, the number of columns read from each
// data line, the delimiter (first character) and the empty-field marker
// (text before the first ';'). Then column numbers from 1 (0: not in the
// file); the group and student maps go on with a skip list of course names
// in double quotes, an ignored line, a program dictionary and, after a line
// holding "Courses dictionary:", a course dictionary. A dictionary line is
// `source "replacement"` (courses: `source, "replacement"`); lines shorter
// than 3 characters and lines starting with "//" are passed over.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/importreport.h"
#include "model/records.h"

inline constexpr const char* COURSE_MAP_FILE = "import_courses_misc.ini";
inline constexpr const char* GROUP_MAP_FILE = "import_groups_misc.ini";
inline constexpr const char* STUDENT_MAP_FILE = "import_students_misc.ini";

// Bounds of the map's tables: each dictionary and the skip list hold at most
// this many characters; a program records at most this many course types.
constexpr size_t DICTIONARY_LIMIT = 4095;
constexpr size_t COURSE_TYPES_PER_PROGRAM = 128;

enum class ImportMapKind { Courses, Groups, Students };

struct ImportMap {
    ImportMapKind kind = ImportMapKind::Courses;
    int columnCount = 0;
    char delimiter = ';';
    std::string emptyMarker;
    std::vector<int> columns;  // 0-based column of each mapped item, -1 when not in the file
    int tolerancePercent = 0;  // students
    std::string skipList;
    std::vector<std::pair<std::string, std::string>> programDictionary, courseDictionary;
    std::vector<std::string> notes;  // tables that were full

    static std::string translate(const std::vector<std::pair<std::string, std::string>>& dict, const std::string& name);
    std::string translateProgram(const std::string& name) const { return translate(programDictionary, name); }
    std::string translateCourse(const std::string& name) const { return translate(courseDictionary, name); }
};

// Reads a map file; nullopt (logged, with `error`) when it cannot be read or
// a line does not hold what it should.
std::optional<ImportMap> readImportMap(const std::string& path, ImportMapKind kind, std::string* error = nullptr);

using ImportTempData = std::vector<std::pair<int, std::vector<int>>>;  // program id, execution type ids
std::optional<ImportTempData> readImportTempData(const std::string& path);
bool writeImportTempData(const std::string& path, const ImportTempData& data);

// The course part's turn whose tutors are exactly `tutors`, else a new turn
// with them.
Turn* getTurnDataByTutors(CoursePart* coursePart, const IntList& tutors);

// The imports. Lines: the first (a header), empty lines and lines whose
// first field starts with "//" are passed over. A line that cannot be used
// stops the import (the group and student imports pass over lines of an
// unknown program, course or branch, and of a skipped course).
ImportReport csvImportCourses2(const std::string& path);
ImportReport csvImportGroups2(const std::string& path);
ImportReport csvImportStudents2(const std::string& path);
