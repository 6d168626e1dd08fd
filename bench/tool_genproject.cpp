// Writes a synthetic project through the normal saver.
//   tool_genproject S|M|L|XL|sample1|sample2 output.xml [seed]
// The same profile and seed always give the same project.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/log.h"
#include "project/projectfile.h"
#include "project/projectgen.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s S|M|L|XL|sample1|sample2 output.xml [seed]\n", argv[0]);
        return 2;
    }
    const std::string profileName = argv[1];
    const std::string out = argv[2];
    // Without the argument the seed is 1, so two calls that leave it out build the same project.
    const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    // Set before the generation, so that its warnings show too. They go to stderr and leave stdout
    // to the summary line.
    setLogObserver([](LogKind, int level, const std::string& m) {
        if (level >= LOG_WARNING) std::fprintf(stderr, "%s\n", m.c_str());
    });
    ProjectFileHeader header;
    std::unique_ptr<Project> project;
    // The samples take no seed; a third argument changes nothing for them.
    if (profileName == "sample1" || profileName == "sample2") {
        project = GenerateSampleProject(profileName == "sample1" ? 1 : 2, &header);
    } else {
        GenProfile profile;
        if (!GenProfileByName(profileName, &profile)) {
            std::fprintf(stderr, "unknown profile '%s'\n", profileName.c_str());
            // A wrong name ends with 2 like a wrong call, while a failed save ends with 1, so a
            // script can tell them apart.
            return 2;
        }
        project = GenerateProject(profile, seed, &header);
    }
    SaveReport report;
    // The generator has filled the header along with the project, and the two are saved together.
    if (SaveXml(out, *project, header, &report) != 0) {
        std::fprintf(stderr, "%s\n", report.error.c_str());
        return 1;
    }
    std::printf("%s: %zu rooms, %zu tutors, %d groups, %d courses, %zu students, %zu lessons\n", out.c_str(),
                project->roomArray.size(), project->tutorArray.size(), project->groupMap.count(),
                project->courseMap.count(), project->studentArray.size(), project->scheduleArray.size());
    return 0;
}
