// Generates a project as the program would (all programmes and years) and
// reports what stays unplaced and why, and the conflicts before and after.
//   tool_generate project.xml|sample1|sample2|S|M|L|XL [seed] [out.xml]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "common/conflictcount.h"
#include "engine/generator.h"
#include "model/log.h"
#include "model/program.h"
#include "model/project.h"
#include "model/schedule.h"
#include "model/settings.h"
#include "project/projectfile.h"
#include "project/projectgen.h"

namespace {

// Checks the project as it stands at the call, so the same function serves before and after the
// generation.
int conflictRows(bool print)
{
    const ConflictCounts n = countConflicts();
    if (print) {
        std::printf("  %d rows between two locked lessons\n", n.keptClashes);
        char kinds[64];
        // conflictKinds writes into the one buffer and returns it, so its text must be printed
        // before the next round overwrites it.
        for (const auto& [bits, count] : n.byBits) std::printf("  %d rows of kind %s\n", count, conflictKinds(bits, kinds));
    }
    return n.rows;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s project.xml|sample1|sample2|S|M|L|XL [seed] [out.xml]\n", argv[0]);
        return 2;
    }
    setLogObserver([](LogKind, int level, const std::string& m) {
        if (level >= LOG_MAJOR) std::fprintf(stderr, "%s\n", m.c_str());
    });
    const std::string what = argv[1];
    const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
    ProjectFileHeader header;
    GenProfile profile;
    if (what == "sample1" || what == "sample2") {
        ReplaceProject(GenerateSampleProject(what == "sample1" ? 1 : 2, &header));
    } else if (GenProfileByName(what, &profile)) {
        // The project is built with 1 whatever [seed] says. The argument goes to the generation
        // run alone, so runs with different seeds start from the same project.
        ReplaceProject(GenerateProject(profile, 1, &header));
    } else {
        // Any other word is taken as a file path. The loaded project becomes the current one after
        // a load without error.
        auto p = std::make_unique<Project>();
        header = ProjectFileHeader::current();
        LoadReport report;
        if (LoadXml(what, *p, header, LoadSections{}, &report) != 0) {
            std::fprintf(stderr, "%s: %s\n", what.c_str(), report.error.c_str());
            return 1;
        }
        ReplaceProject(std::move(p));
    }
    // The defaults go in first, then the values of the header are laid over them.
    SetMiscDefaults();
    header.misc.applyTo(settings());
    // conflictRows prints while the arguments are worked out, so its breakdown stands above the
    // "before" line.
    std::printf("before: %zu lessons, %d conflict rows\n", P().scheduleArray.size(), conflictRows(true));

    IntList programs, years;
    // Starts at 1, so year 1 is asked for even when there are no programmes.
    int maxYears = 1;
    for (const Program& p : P().programArray) {
        AddToIntList(&programs, p.id);
        maxYears = std::max(maxYears, p.years);
    }
    for (int y = 1; y <= maxYears; ++y) AddToIntList(&years, y);
    GenRunOptions opt;
    opt.seed = seed;
    opt.showMessage = false;
    opt.prioritiesPath = "/nonexistent";
    int toPlace = 0, unplaced = 0;
    std::map<std::string, int> why;
    // Holds toPlace, unplaced and why by reference; they add up over the calls. A source left over
    // in three weeks counts three times in the yearly sums.
    opt.weekDone = [&](int week, GenEngine& e, double seconds) {
        int n = 0, free = 0;
        for (int j = 0; j < e.getNumOfOptSrcs(); ++j) {
            const OptSrc& s = e.src[static_cast<size_t>(j)];
            // Sources of state 1 and those without groups or tutors are in neither count. Of the
            // rest, state 0 counts as unplaced: with 10 left after this line and 3 of them at
            // state 0, the week shows 10 to place, 3 unplaced.
            if (s.state == 1 || s.groups.empty() || s.tutors.empty()) continue;
            ++free;
            if (s.state != 0) continue;
            ++n;
            ++why[PlacementRefusalName(e.refusalOf(j))];
        }
        toPlace += free;
        unplaced += n;
        // The end time is a steady clock reading. It has no calendar meaning and serves for
        // comparing with other readings of that clock.
        std::printf("week %d: %d to place, %d unplaced, %.3f s (ended at %.3f)\n", week, free, n, seconds,
                    std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    };
    GenRunResult r = StartGenerating(&years, &programs, 0, opt);
    std::printf("status %d: %d to place, %d unplaced over the year, %d lessons\n", r.status, toPlace, unplaced,
                r.resultLessons);
    for (const auto& [name, n] : why) std::printf("  refused by %s: %d\n", name.c_str(), n);
    std::printf("after: %d conflict rows\n", conflictRows(true));
    if (argc > 3) {
        SaveReport report;
        if (SaveXml(argv[3], P(), header, &report) != 0) std::fprintf(stderr, "%s\n", report.error.c_str());
    }
    return 0;
}
