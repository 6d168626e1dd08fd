/*
 * Gives the fuzz targets a private data folder, file writing, input splitting and the reporting of
 * broken properties. The first call of dataFolder sets up the whole environment (folder, log
 * observer, fixed clock), and writeDataFile goes through it, so a target that writes a file needs
 * no setup of its own. A broken property ends in fail, which aborts the process.
 */
#include "fuzzsupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "model/log.h"
#include "platform/sys.h"

namespace vt::fuzz {

namespace {

std::string makeFolder()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string root = base && *base ? base : (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    std::string pattern = root + "/vt-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern itself becomes the folder's name.
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return pattern + "/";
}

// The path member is initialised before the constructor body runs, so the folder exists by the
// time it is set as data folder.
struct Folder {
    std::string path = makeFolder();
    Folder()
    {
        vt::sys::setDataFolder(path);
        // Folders in place of the log files: every log line is formatted
        // (and seen by the observer) but none is written.
        for (const char* log : {"qmz_event.log", "qmz_debug.log", "qmz_sql.log"})
            std::filesystem::create_directories(path + log);
        setLogObserver([](LogKind, int, const std::string&) {});
        // A fixed clock: two saves of one project give the same bytes.
        vt::sys::setClock([] {
            vt::sys::DateTime t;
            t.year = 2026, t.month = 1, t.day = 5, t.hour = 10;
            return t;
        });
    }
    ~Folder()
    {
        std::error_code ec;
        // The error_code form does not throw on a file system error, which would end the process
        // if it left a destructor.
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

const std::string& dataFolder()
{
    // Built on the first call and kept for all later inputs, so files written for one input are
    // still there for the next.
    static Folder folder;
    return folder.path;
}

void writeDataFile(const std::string& name, std::string_view bytes)
{
    std::string path = dataFolder() + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

std::vector<std::string_view> split(std::string_view input, char sep, size_t parts)
{
    std::vector<std::string_view> out;
    // Stops one piece short, so that the last piece takes the rest uncut: a,b,c in 2 parts gives a
    // and b,c. The pieces are views into the caller's bytes, which must outlive them.
    while (out.size() + 1 < parts) {
        size_t at = input.find(sep);
        if (at == std::string_view::npos) break;
        out.push_back(input.substr(0, at));
        input.remove_prefix(at + 1);
    }
    out.push_back(input);
    while (out.size() < parts) out.emplace_back();
    return out;
}

void dump(const std::string& name, std::string_view bytes)
{
    const char* folder = std::getenv("VT_FUZZ_DUMP");
    if (!folder || !*folder) return;
    std::ofstream out(std::string(folder) + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string firstDifference(std::string_view a, std::string_view b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    // Both texts agree before byte i, so a line start found in the first holds for the second too.
    // For x\nab and x\nac, i is 3 and start is 2, which gives the lines ab and ac.
    size_t start = a.substr(0, i).rfind('\n');
    start = start == std::string_view::npos ? 0 : start + 1;
    auto line = [&](std::string_view s) {
        size_t end = s.find('\n', i);
        return std::string(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    };
    return "at byte " + std::to_string(i) + "\n< " + line(a) + "\n> " + line(b);
}

void fail(const char* what, std::string_view detail)
{
    std::fprintf(stderr, "broken property: %s\n", what);
    if (!detail.empty()) {
        // Escaped, so that a binary detail stays readable.
        std::string shown;
        for (unsigned char c : detail.substr(0, 4000)) {
            // The backslash is escaped as well, so a shown \x0A cannot be mistaken for those four
            // characters in the input.
            if (c == '\n' || (c >= 0x20 && c < 0x7F && c != '\\')) {
                shown += static_cast<char>(c);
            } else {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                shown += hex;
            }
        }
        std::fprintf(stderr, "detail: %s\n", shown.c_str());
    }
    std::abort();
}

}  // namespace vt::fuzz
