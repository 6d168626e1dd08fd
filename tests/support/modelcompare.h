#pragma once
// Field-by-field comparison of two projects for the round-trip tests.
#include <string>

#include "model/project.h"

struct DiffOptions {
    // The fields the shared database has no column for are not compared
    // either (a room's name translation).
    bool databaseForm = false;
};

// Empty when equal, else a description of the first differences found.
// Fields the file does not keep (allocation counters, transient marks, old
// ids, the generator's flags) are not compared.
std::string DiffProjects(const Project& a, const Project& b, const DiffOptions& options = {});
