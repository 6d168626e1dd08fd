#include "platform/sys.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <unistd.h>

namespace vt::sys {
namespace {

ClockFn& clockFn()
{
    static ClockFn fn;
    return fn;
}

DateTime systemNow()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = (tm.tm_wday + 6) % 7;
    return d;
}

std::string withSlash(std::string s)
{
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

std::string exeFolder()
{
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    std::string p(buf, static_cast<size_t>(n));
    auto slash = p.rfind('/');
    return slash == std::string::npos ? "./" : p.substr(0, slash + 1);
}

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string defaultDataFolder()
{
    std::ifstream in(exeFolder() + "programdatadir.txt");
    std::string line;
    if (in && std::getline(in, line) && !trim(line).empty()) return withSlash(trim(line));
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return withSlash(x) + "vesk-timetable/";
    if (const char* h = std::getenv("HOME"); h && *h) return withSlash(h) + ".local/share/vesk-timetable/";
    return "./";
}

std::string& dataFolderRef()
{
    static std::string folder = defaultDataFolder();
    return folder;
}

}  // namespace

DateTime now()
{
    return clockFn() ? clockFn()() : systemNow();
}

void setClock(ClockFn fn) { clockFn() = std::move(fn); }

std::string dateText(const DateTime& t)
{
    char b[32];
    std::snprintf(b, sizeof b, "%02d-%02d-%04d", t.month, t.day, t.year);
    return b;
}

std::string timeText(const DateTime& t)
{
    char b[32];
    std::snprintf(b, sizeof b, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return b;
}

const std::string& dataFolder() { return dataFolderRef(); }
void setDataFolder(const std::string& folder) { dataFolderRef() = withSlash(folder); }
std::string dataPath(const std::string& name) { return dataFolderRef() + name; }

}  // namespace vt::sys
