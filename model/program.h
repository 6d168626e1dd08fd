#pragma once
// Study programs and their branches (years or tracks).
#include <string>
#include <vector>

#include "model/records.h"

using ProgramArray = std::vector<Program>;
using BranchArray = std::vector<Branch>;

// The most years a programme may have; more (a damaged file, an import) is
// never looped over.
constexpr int MAX_PROGRAM_YEARS = 20;
// The programme's years for a loop over them: 0..MAX_PROGRAM_YEARS.
int ProgramYearCount(const Program& program);
// The default programme every project has: the first programme of id 0,
// wherever it stands (a file's own programme of id 0 after it is a record like
// any other); null when there is none. Saves and exports leave it out by this.
const Program* DefaultProgram(const ProgramArray& array);

void initProgram(Program* program);
// The default programme (id 0, XMH_NO_PROGRAMS, 4 years, no colour) that a
// loaded project gets before its own.
Program NewDefaultProgram();
void copyProgram(Program* dst, const Program* src);
Program* getProgramById(ProgramArray& array, int id);
Program* getProgramById(int id);  // in P().programArray
int getProgramIndexById(int id);
Program* addProgram(ProgramArray& array);  // null when full (logged)
Program* findProgramByName(const std::string& name, ProgramArray& array);
Program* getProgramByName(const std::string& name, ProgramArray& array);
int setProgramCode(Program* program, const std::string& code);
void adjustProgramYears(int programId, int year, ProgramArray& array);
int DeleteProgram(ProgramArray& array, int id);  // plain delete; -1 when absent
int getProgramIdByOldId(int oldId, const ProgramArray& array);
int getProgramMaxMergeId(const ProgramArray& array);
int getNextProgramId(const ProgramArray& array);

void initBranch(Branch* branch);
void clearBranch(Branch* branch);
void copyBranch(Branch* dst, const Branch* src);
void copyBranchWoId(Branch* dst, const Branch* src);
Branch* getBranchById(BranchArray& array, int id);
Branch* getBranchById(int id);  // in P().branchArray
int getBranchIndexById(const BranchArray& array, int id);
int getNextBranchId(const BranchArray& array);
Branch* getBranchByCodeAndYear(BranchArray& array, const std::string& code, int year);
Branch* getBranchByNameAndProgramId(const std::string& name, int programId, int year, BranchArray& array);
Branch* addBranch(BranchArray& array);  // null when full (logged)
Branch* provideBranchByNameAndProgramId(const std::string& name, int programId, int year, BranchArray& array);
// Plain deletes; -1 for an index outside 0..count-1 or a missing id.
int deleteBranchByIndex(BranchArray& array, int index);
int DeleteBranch(BranchArray& array, int id);
int getBranchIdByOldId(int oldId);
int getBranchMaxMergeId();
