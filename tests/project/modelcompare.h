#pragma once
// Field-by-field comparison of two projects for the round-trip tests.
#include <string>

#include "model/project.h"

// Empty when equal, else a description of the first differences found.
// Fields the file does not keep (allocation counters, transient marks, old
// ids, the generator's flags) are not compared.
std::string DiffProjects(const Project& a, const Project& b);
