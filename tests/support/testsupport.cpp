/*
 * Gives tests short-lived replacements for global state, namely the data folder, the clock and the
 * log observer, plus small file and program helpers. The constructors install a replacement and
 * the destructors take it away, so a test only has to keep the object alive.
 */
#include "support/testsupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/sys.h"

namespace vt::test {

TempDir::TempDir()
{
    // mkdtemp overwrites the six X in this buffer with the name it made, so tmpl is the real path
    // afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "vt-test-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl + "/";
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

ScopedDataFolder::ScopedDataFolder() : previous_(vt::sys::dataFolder())
{
    vt::sys::setDataFolder(dir_.path());
}

// Runs before dir_ is destroyed, so the data folder no longer points there when it is deleted.
ScopedDataFolder::~ScopedDataFolder() { vt::sys::setDataFolder(previous_); }

FixedClock::FixedClock()
{
    vt::sys::setClock([] {
        vt::sys::DateTime t;
        t.year = 2026, t.month = 12, t.day = 25, t.hour = 14, t.minute = 5, t.second = 9, t.weekday = 4;
        return t;
    });
}

// Clears the clock instead of restoring an earlier one, so don't nest two of these.
FixedClock::~FixedClock() { vt::sys::setClock({}); }

LogCapture::LogCapture()
{
    setLogObserver([this](LogKind k, int level, const std::string& m) { entries_.push_back({k, level, m}); });
}

LogCapture::~LogCapture() { setLogObserver({}); }

bool LogCapture::contains(const std::string& fragment, int level) const
{
    for (const auto& e : entries_)
        if ((level < 0 || e.level == level) && e.message.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::count(int level) const
{
    int n = 0;
    for (const auto& e : entries_)
        if (e.level == level) ++n;
    return n;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string programOutput(const std::vector<std::string>& argv)
{
    vt::sys::RunOptions o;
    o.captureOutput = true;
    return vt::sys::runProgram(argv, o).output;
}

int pdfPageCount(const std::string& path)
{
    const std::string info = programOutput({"pdfinfo", path});
    const size_t at = info.find("Pages:");
    // Skips the 6 characters of "Pages:"; atoi passes over the blanks, so "Pages:   3" gives 3.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

}  // namespace vt::test
