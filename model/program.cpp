/*
 * Finds, adds, changes and deletes study programs and their branches, which live in plain vectors.
 * Lookups scan the vector and return a pointer into it or null, or a slot or id that is negative
 * when nothing matches. New records get the largest id plus one, and the stores refuse to grow
 * past their fixed maximum. The find-or-create functions combine lookup and adding, and a new
 * branch may also raise the year count of its program. Overloads without an array work on the
 * current project from P().
 */
#include "model/program.h"

#include <algorithm>

#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"

namespace {
// The search starts at 0, so an empty array gives 0 and negative ids have no influence.
template <class T>
int largestId(const std::vector<T>& array)
{
    int m = 0;
    for (const T& r : array) m = std::max(m, r.id);
    return m;
}
}  // namespace

// ---- programs ---------------------------------------------------------------

int ProgramYearCount(const Program& program) { return std::clamp(program.years, 0, MAX_PROGRAM_YEARS); }

const Program* DefaultProgram(const ProgramArray& array)
{
    for (const Program& p : array)
        if (p.id == 0) return &p;
    return nullptr;
}

void initProgram(Program* program)
{
    if (program) *program = Program{};
}

Program NewDefaultProgram()
{
    Program def;
    def.id = 0;
    def.name = XMH_NO_PROGRAMS;
    def.years = 4;
    def.color = -1;
    return def;
}

void copyProgram(Program* dst, const Program* src)
{
    if (dst && src) *dst = *src;
}

Program* getProgramById(ProgramArray& array, int id) { return findRecordById(array, id); }

Program* getProgramById(int id) { return getProgramById(P().programArray, id); }

int getProgramIndexById(int id) { return findSlotById(P().programArray, id); }

// Ids 0, 3 and 5 give 6. An empty array gives 1, which leaves 0 to the default program. Once the
// record with the largest id is deleted, that id can be given out again.
int getNextProgramId(const ProgramArray& array) { return largestId(array) + 1; }

Program* addProgram(ProgramArray& array)
{
    if (static_cast<int>(array.size()) >= MAX_PROGRAMS) {
        qmzLog(LOG_MAJOR, "Program store is full (%d programs), program not added", MAX_PROGRAMS);
        return nullptr;
    }
    // Taken before the new record exists, so that the record's own initial id plays no part in the
    // search.
    int id = getNextProgramId(array);
    array.emplace_back();
    array.back().id = id;
    return &array.back();
}

// The comparison is exact, including case and spaces; the first match wins.
Program* findProgramByName(const std::string& name, ProgramArray& array)
{
    for (Program& p : array)
        if (p.name == name) return &p;
    return nullptr;
}

// Find or create: null comes back only when the name is unknown and the store is full. A new
// program starts with one year and its id as code, so id 7 gets code "7".
Program* getProgramByName(const std::string& name, ProgramArray& array)
{
    if (Program* p = findProgramByName(name, array)) return p;
    Program* p = addProgram(array);
    if (!p) return nullptr;
    p->name = CutText(name, PROGRAM_NAME_LEN);
    p->code = std::to_string(p->id);
    p->years = 1;
    return p;
}

int setProgramCode(Program* program, const std::string& code)
{
    if (!program) return -1;
    program->code = CutText(code, PROGRAM_CODE_LEN);
    return 0;
}

// Raises the year count to cover the given year: with 4 years, year 3 changes nothing, year 6
// gives 6 and year 25 gives MAX_PROGRAM_YEARS. An unknown program is ignored.
void adjustProgramYears(int programId, int year, ProgramArray& array)
{
    Program* p = getProgramById(array, programId);
    if (p && p->years < year) p->years = std::min(year, MAX_PROGRAM_YEARS);
}

int DeleteProgram(ProgramArray& array, int id)
{
    int i = findSlotById(array, id);
    if (i < 0) return -1;
    // Later records move down one slot, so pointers and indexes to them no longer name the same
    // program. Branches that refer to the id are left as they are.
    array.erase(array.begin() + i);
    return 0;
}

int getProgramIdByOldId(int oldId, const ProgramArray& array)
{
    int id = findIdByOldId(array, oldId);
    if (id < 0) qmzLog(LOG_MAJOR, "Program with oldId = %d does not exist!", oldId);
    return id;
}

int getProgramMaxMergeId(const ProgramArray& array) { return largestMergeId(array); }

// ---- branches ---------------------------------------------------------------

void initBranch(Branch* branch)
{
    if (branch) *branch = Branch{};
}

void clearBranch(Branch* branch) { initBranch(branch); }

void copyBranch(Branch* dst, const Branch* src)
{
    if (dst && src) *dst = *src;
}

// Overwrites everything in dst except its identity and its place in the order, which are saved
// before the whole-record copy and put back after it.
void copyBranchWoId(Branch* dst, const Branch* src)
{
    if (!dst || !src || dst == src) return;
    int id = dst->id, order = dst->order;
    *dst = *src;
    dst->id = id;
    dst->order = order;
}

Branch* getBranchById(BranchArray& array, int id) { return findRecordById(array, id); }

Branch* getBranchById(int id) { return getBranchById(P().branchArray, id); }

int getBranchIndexById(const BranchArray& array, int id) { return findSlotById(array, id); }

int getNextBranchId(const BranchArray& array) { return largestId(array) + 1; }

Branch* getBranchByCodeAndYear(BranchArray& array, const std::string& code, int year)
{
    for (Branch& b : array)
        if (b.code == code && b.year == year) return &b;
    return nullptr;
}

// All three keys must match, so the same name may occur in another year or another program.
Branch* getBranchByNameAndProgramId(const std::string& name, int programId, int year, BranchArray& array)
{
    for (Branch& b : array)
        if (b.name == name && b.program_id == programId && b.year == year) return &b;
    return nullptr;
}

Branch* addBranch(BranchArray& array)
{
    if (static_cast<int>(array.size()) >= MAX_BRANCHES) {
        qmzLog(LOG_MAJOR, "Branch store is full (%d branches), branch not added", MAX_BRANCHES);
        return nullptr;
    }
    int id = getNextBranchId(array);
    array.emplace_back();
    array.back().id = id;
    return &array.back();
}

// Find or create, like getProgramByName. The new branch takes its own id as code, and the years of
// its program in the current project are raised if the branch lies beyond them.
Branch* provideBranchByNameAndProgramId(const std::string& name, int programId, int year, BranchArray& array)
{
    if (Branch* b = getBranchByNameAndProgramId(name, programId, year, array)) return b;
    Branch* b = addBranch(array);
    if (!b) return nullptr;
    b->name = CutText(name, BRANCH_NAME_LEN);
    b->program_id = programId;
    b->year = year;
    b->code = std::to_string(b->id);
    adjustProgramYears(programId, year, P().programArray);
    return b;
}

int deleteBranchByIndex(BranchArray& array, int index)
{
    if (index < 0 || index >= static_cast<int>(array.size())) return -1;
    // Moves the later branches down, so a loop deleting by index should run backwards or stay on
    // the same index after a deletion.
    array.erase(array.begin() + index);
    return 0;
}

// A missing id becomes a negative index, which deleteBranchByIndex refuses.
int DeleteBranch(BranchArray& array, int id) { return deleteBranchByIndex(array, getBranchIndexById(array, id)); }

// Translates an old id into the present one; a missing one is logged and the negative result
// passed on, so callers must test for it.
int getBranchIdByOldId(int oldId)
{
    int id = findIdByOldId(P().branchArray, oldId);
    if (id < 0) qmzLog(LOG_MAJOR, "[ERROR] Branch with oldId = %d does not exist!", oldId);
    return id;
}

int getBranchMaxMergeId() { return largestMergeId(P().branchArray); }
