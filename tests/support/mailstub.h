#pragma once
// A recording stub for the outside mail programs: each call n is kept in
// <folder>call<n>/ as argv (one argument a line) and a copy of every file an
// argument names, taken at call time; it ends with `status`.
#include <string>

namespace vt::test {

// Writes the stub into `folder` (ending in '/'); its path.
std::string writeMailStub(const std::string& folder, int status);

}  // namespace vt::test
