// The course mapping file mdl.mapping ("code;shortname" lines).
#include <string>

#include "database/moodle.h"
#include "fuzzsupport.h"

// Stores the input as the mapping file and loads it, then holds each loaded entry to the form the
// loader must keep and compares the lookup with a plain scan. The write has to come first, since
// the load reads from the data folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view in(reinterpret_cast<const char*>(data), size);
    vt::fuzz::writeDataFile("mdl.mapping", in);
    VT_FUZZ_CHECK(LoadCourseMapping() == 0, "the file was written");
    const MdlMapping& m = MdlCurrentMapping();
    for (const auto& [code, shortName] : m.entries) {
        VT_FUZZ_CHECK(!code.empty() && !shortName.empty(), code);
        VT_FUZZ_CHECK(code.size() <= MDL_MAPPING_CODE_LEN && shortName.size() <= MDL_SHORTNAME_LEN, code);
        VT_FUZZ_CHECK(code.find_first_of(";\n") == std::string::npos, code);
        VT_FUZZ_CHECK(shortName.find_first_of(";\n") == std::string::npos, shortName);
        // The first line naming a code gives its short name.
        std::string first;
        // Codes may repeat: with entries A;x and A;y the scan stops at x, so the lookup must give
        // x for both.
        for (const auto& e : m.entries)
            if (e.first == code) {
                first = e.second;
                break;
            }
        VT_FUZZ_CHECK(MdlMapName(m, code) == first, code);
    }
    // The appended break makes a key that can equal no code checked above.
    VT_FUZZ_CHECK(MdlMapName(m, std::string(in.substr(0, 200)) + "\n") == std::string(in.substr(0, 200)) + "\n",
                  "a key with a line break is listed by no line");
    return 0;
}
