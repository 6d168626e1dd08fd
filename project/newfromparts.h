#pragma once
// The new-project command: the open project becomes a new, unnamed one that
// keeps only the chosen components. Lessons and holidays never stay.
#include "project/projectmerge.h"

struct NewProjectReport {
    int lessonsRemoved = 0;
    int reservationsDeleted = 0;  // left referencing nothing
};

// Prunes the open project in memory to the components ticked in `keep`
// (numbered as ProjectComponent; lessons are ignored): what needs a dropped
// component is dropped too, and no record keeps an id of a dropped one
// (students lose dropped groups and courses, tutors a dropped default room,
// reservations dropped rooms, tutors and groups). Reservations left naming
// nothing are deleted; the list of deleted reservations for the database is
// emptied, as the new project is no copy of a database project. The project
// is then marked changed and has no name. The file on disk is not touched.
NewProjectReport NewProjectFromParts(const ComponentChecks& keep);
