#pragma once
// Shared helpers of the fuzz targets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vt::fuzz {

// Points the data folder at a private temporary folder (under $TMPDIR, else
// /dev/shm or /tmp) once per process; removed at exit.
const std::string& dataFolder();

// Writes bytes to a file of the data folder (name may contain '/'), replacing it.
void writeDataFile(const std::string& name, std::string_view bytes);

// The input cut at the first occurrence of `sep` into at most `parts` pieces.
std::vector<std::string_view> split(std::string_view input, char sep, size_t parts);

// The first line where two texts differ, of both, for a failure's detail.
std::string firstDifference(std::string_view a, std::string_view b);

// Writes bytes to the folder named by $VT_FUZZ_DUMP (for looking at a
// finding); nothing when it is not set.
void dump(const std::string& name, std::string_view bytes);

// Stops the run with a message naming the broken property (a finding).
[[noreturn]] void fail(const char* what, std::string_view detail = {});

}  // namespace vt::fuzz

#define VT_FUZZ_CHECK(cond, detail) \
    do { \
        if (!(cond)) ::vt::fuzz::fail(#cond, (detail)); \
    } while (0)
