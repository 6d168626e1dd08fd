// The project file loader. A file that loads is saved and loaded again:
// the second save must give the same bytes as the first.
#include <memory>
#include <string>

#include "fuzzsupport.h"
#include "project/projectfile.h"

namespace {

struct Loaded {
    std::unique_ptr<Project> project = std::make_unique<Project>();
    ProjectFileHeader header = ProjectFileHeader::current();
    LoadReport report;
    int result = 0;
};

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
        std::string saved = ProjectToXmlBytes(*first.project, first.header);
        Loaded second;
        second.result = LoadXmlBytes(saved, "saved.xml", *second.project, second.header, LoadSections{}, &second.report);
        VT_FUZZ_CHECK(second.result == 0, second.report.error + "\n" + saved);
        std::string again = ProjectToXmlBytes(*second.project, second.header);
        VT_FUZZ_CHECK(again == saved, vt::fuzz::firstDifference(saved, again));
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
