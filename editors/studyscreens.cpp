#include "editors/studyscreens.h"

void RegisterStudyScreenCallbacks()
{
    RegisterProgramsCallbacks();
    RegisterBranchesCallbacks();
    RegisterGroupsCallbacks();
    RegisterPermissionsCallbacks();
}
