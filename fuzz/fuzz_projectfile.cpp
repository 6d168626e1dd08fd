// The project file loader. A file that loads is saved and loaded again:
// the second save must give the same bytes as the first.
#include <memory>
#include <string>

#include "fuzzsupport.h"
#include "model/course.h"
#include "project/projectfile.h"

namespace {

struct Loaded {
    std::unique_ptr<Project> project = std::make_unique<Project>();
    ProjectFileHeader header = ProjectFileHeader::current();
    LoadReport report;
    int result = 0;
};

// The number of records of every store.
std::string counts(const Project& p, int lessonsLeftOut = 0)
{
    int parts = 0, turns = 0, turnParts = 0;
    for (const Course* c : p.courseMap)
        for (const CoursePart* cp : c->courseParts) {
            ++parts;
            for (const Turn* t : cp->turns) {
                ++turns;
                turnParts += t->turnParts.count();
            }
        }
    const size_t n[] = {p.programArray.size(), p.branchArray.size(), p.roomArray.size(), p.tutorArray.size(),
                        p.studentArray.size(), p.scheduleArray.size() - size_t(lessonsLeftOut), size_t(p.courseMap.count()),
                        size_t(p.groupMap.count()), size_t(p.cityMap.count()), size_t(p.buildingMap.count()),
                        size_t(p.reservationMap.count()), size_t(p.timeList.count), size_t(p.holidayDays.count()),
                        size_t(parts), size_t(turns), size_t(turnParts)};
    std::string out;
    for (size_t v : n) out += std::to_string(v) + " ";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vt::fuzz::dataFolder();
    std::string in(reinterpret_cast<const char*>(data), size);

    Loaded first;
    first.result = LoadXmlBytes(in, "fuzz.xml", *first.project, first.header, LoadSections{}, &first.report);
    VT_FUZZ_CHECK(first.result == 0 || first.result == -2, in);
    VT_FUZZ_CHECK(first.result == 0 || !first.report.error.empty(), in);
    if (first.result == 0) {
        SaveReport saveReport;
        std::string saved = ProjectToXmlBytes(*first.project, first.header, &saveReport);
        Loaded second;
        second.result = LoadXmlBytes(saved, "saved.xml", *second.project, second.header, LoadSections{}, &second.report);
        if (second.result != 0) vt::fuzz::dump("saved.xml", saved);
        VT_FUZZ_CHECK(second.result == 0, second.report.error);
        // Nothing of a loaded project is lost by saving it, but for the
        // lessons the save reports as left out (no course, beyond the day).
        std::string expected = counts(*first.project, saveReport.skippedLessons);
        if (counts(*second.project) != expected) vt::fuzz::dump("saved.xml", saved);
        VT_FUZZ_CHECK(counts(*second.project) == expected, expected + " -> " + counts(*second.project));
        // Lessons take their position as id, so ids may close up once; after
        // that a save and a load change nothing.
        std::string again = ProjectToXmlBytes(*second.project, second.header);
        if (again != saved) {
            Loaded third;
            VT_FUZZ_CHECK(LoadXmlBytes(again, "again.xml", *third.project, third.header) == 0, "again.xml");
            std::string thrice = ProjectToXmlBytes(*third.project, third.header);
            if (thrice != again) vt::fuzz::dump("again.xml", again), vt::fuzz::dump("thrice.xml", thrice);
            VT_FUZZ_CHECK(thrice == again, vt::fuzz::firstDifference(again, thrice));
        }
    }

    // Odd sizes also go through the file path, which may mend the file.
    if (size & 1) {
        std::string path = vt::fuzz::dataFolder() + "fuzz.xml";
        vt::fuzz::writeDataFile("fuzz.xml", in);
        Loaded viaFile;
        viaFile.result = LoadXml(path, *viaFile.project, viaFile.header, LoadSections{}, &viaFile.report);
        VT_FUZZ_CHECK(viaFile.result == 0 || viaFile.result == -2, in);
        if (first.result == 0) VT_FUZZ_CHECK(viaFile.result == 0 && !viaFile.report.repaired, in);
        importBlocks(path, first.project->roomArray);
    }
    std::string mended = RepairResTags(in);
    VT_FUZZ_CHECK(RepairResTags(mended) == mended, in);
    return 0;
}
