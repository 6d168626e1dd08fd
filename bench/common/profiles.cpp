/*
 * Replaces the current project by one generated from a named profile with seed 1, unless that name
 * was the last one built.
 */
#include "common/profiles.h"

#include "model/group.h"
#include "model/project.h"
#include "project/projectgen.h"

bool useGeneratedProfile(const std::string& name)
{
    static std::string current;
    if (current == name) return false;
    GenProfile profile;
    GenProfileByName(name, &profile);
    ProjectFileHeader header;
    ReplaceProject(GenerateProject(profile, 1, &header));
    SetGroupChildrenFlags(&P().groupMap);
    current = name;
    return true;
}
