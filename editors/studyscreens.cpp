#include "editors/studyscreens.h"

void RegisterStudyScreenCallbacks()
{
    RegisterProgramsCallbacks();
    RegisterBranchesCallbacks();
    RegisterGroupsCallbacks();
    RegisterStudentsCallbacks();
    RegisterPermissionsCallbacks();
}

void ForgetStudyScreenChoices()
{
    ForgetGroupsScreenChoices();
    ForgetStudentsScreenChoices();
}
