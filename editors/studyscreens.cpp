/*
 * Fans out one registration call and one reset call to the separate study screens, in fixed order.
 */
#include "editors/studyscreens.h"

void RegisterStudyScreenCallbacks()
{
    RegisterProgramsCallbacks();
    RegisterBranchesCallbacks();
    RegisterGroupsCallbacks();
    RegisterGroupDetailsCallbacks();
    RegisterStudentsCallbacks();
    RegisterPermissionsCallbacks();
}

void ForgetStudyScreenChoices()
{
    ForgetGroupsScreenChoices();
    ForgetStudentsScreenChoices();
}
