/*
 * Decides which courses of the project a filter lets through, orders them and fills a table with
 * them. A course passes when CourseInSelection accepts its branches and no further condition of
 * CourseMatches rejects it. FilteredCourses runs that test over the project's course map and sorts
 * the result, and FillCourseTable turns it into rows. The id written to column 2 is the link back:
 * SelectedCourse and CourseTableRow read it there, so a table they are given must keep that
 * layout.
 */
#include "editors/coursefilter.h"

#include <algorithm>

#include "forms/fillers.h"
#include "model/blocked_years.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/hours.h"
#include "model/program.h"
#include "model/project.h"
#include "model/settings.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

bool partHas(const Course& c, uint32_t bits)
{
    for (const CoursePart* part : c.courseParts)
        if (part->flags & bits) return true;
    return false;
}

// The needle must already be in upper case; only the text is converted here, so CourseMatches
// converts the search text once for three fields.
bool contains(const std::string& text, const std::string& upperNeedle)
{
    return !text.empty() && CustStrUpper(text).find(upperNeedle) != std::string::npos;
}

}  // namespace

bool CourseInSelection(const Course& course, int program, int year, int branch)
{
    // A course of no branch belongs to no programme: it shows only unfiltered.
    if (course.branches.count() == 0) return program == 0 && branch == 0;
    // One fitting branch is enough. A chosen branch decides alone, without a look at programme or
    // year; otherwise programme and year must both fit the same branch, not two different ones.
    for (int id : course.branches) {
        if (branch != 0) {
            if (id == branch) return true;
            continue;
        }
        const Branch* b = getBranchById(id);
        if (b && (program == 0 || b->program_id == program) && (year == 0 || b->year == year)) return true;
    }
    return false;
}

bool CourseMatches(const Course& c, const CourseFilter& f)
{
    // Conditions are joined with "and": each active one can only reject, and an unset one is
    // skipped.
    if (!CourseInSelection(c, f.program, f.year, f.branch)) return false;
    if (f.onlyExams && !(c.flags & COURSE_FLAG_NEED_FINAL_EXAM) && !partHas(c, COURSE_PART_FLAG_NEED_FINAL_EXAM))
        return false;
    if (f.onlyMajors && !(c.flags & COURSE_FLAG_IS_MAJOR) && !partHas(c, COURSE_PART_FLAG_IS_MAJOR)) return false;
    if (f.onlyNotes && c.pushnote.empty()) return false;
    if (f.onlyModular && c.type != 1) return false;
    if (!f.filterAid.empty() && c.filter_aid != f.filterAid) return false;
    if (!f.search.empty()) {
        const std::string needle = CustStrUpper(f.search);
        if (!contains(c.name, needle) && !contains(c.translation, needle) && !contains(c.code, needle)) return false;
    }
    return true;
}

std::vector<const Course*> FilteredCourses(const CourseFilter& filter)
{
    std::vector<const Course*> out;
    for (const Course* c : P().courseMap)
        if (c && CourseMatches(*c, filter)) out.push_back(c);
    // The id breaks ties between equal order numbers: orders 2, 1, 2 with ids 5, 8, 3 come out as
    // ids 8, 3, 5.
    std::stable_sort(out.begin(), out.end(), [](const Course* a, const Course* b) {
        return a->order != b->order ? a->order < b->order : a->id < b->id;
    });
    return out;
}

std::vector<std::string> CourseFilterAids()
{
    std::vector<std::string> aids;
    for (const Course* c : P().courseMap)
        if (c && !c->filter_aid.empty() && std::find(aids.begin(), aids.end(), c->filter_aid) == aids.end())
            aids.push_back(c->filter_aid);
    std::sort(aids.begin(), aids.end(), [](const std::string& a, const std::string& b) { return CustStrCmp(a, b) < 0; });
    return aids;
}

int FillCourseTable(int panel, const char* table, const CourseFilter& filter, bool detailed)
{
    const ColorScheme& colors = settings().colors;
    ui::suspendTableUpdates(panel, table, true);
    ui::deleteRows(panel, table, 1, -1);
    int rows = 0;
    for (const Course* c : FilteredCourses(filter)) {
        const unsigned back = isCourseAllocated(c) ? colors.AllocColor : ui::COLOR_TRANSPARENT;
        const int row = courseInsertCourseTableRow(panel, table, -1, detailed ? CourseSelLabel(*c) : c->name, *c,
                                                   back, false);
        // Leaves the loop rather than the function, so that the table updates suspended above are
        // resumed.
        if (row < 0) break;
        if (!IsCourseEditable(c))
            for (int col = 1; col <= 2; ++col) ui::setCellTextColor(panel, table, row, col, colors.InsufficientRightsColor);
        ++rows;
    }
    ui::shareColumnWidths(panel, table, {6, 1});  // the course's text wide, its id narrow
    ui::suspendTableUpdates(panel, table, false);
    return rows;
}

Course* SelectedCourse(int panel, const char* table)
{
    const int rows = ui::rowCount(panel, table);
    if (rows <= 0) return nullptr;
    int row = 0, column = 0;
    ui::activeCell(panel, table, row, column);
    // Also covers an active row beyond the end of the table.
    if (row < 1 || row > rows) row = 1;
    return getCourseById(ui::cellInt(panel, table, row, 2, -1));
}

// Rows count from 1, which leaves 0 free to mean "not listed".
int CourseTableRow(int panel, const char* table, int courseId)
{
    for (int r = 1; r <= ui::rowCount(panel, table); ++r)
        if (ui::cellInt(panel, table, r, 2, -1) == courseId) return r;
    return 0;
}
