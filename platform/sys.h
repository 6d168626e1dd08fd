#pragma once
// Operating-system services: clock, folders, files, processes, names.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vt::sys {

// Broken-down local time.
struct DateTime {
    int year = 1970, month = 1, day = 1;  // month 1..12
    int hour = 0, minute = 0, second = 0;
    int weekday = 0;                       // 0 = Monday .. 6 = Sunday
};

// The clock is injectable so tests can fix dates.
using ClockFn = std::function<DateTime()>;
DateTime now();
void setClock(ClockFn fn);  // empty fn restores the system clock

// "MM-DD-YYYY" and "HH:MM:SS".
std::string dateText(const DateTime& t);
std::string timeText(const DateTime& t);

// The per-user data folder, always ending in '/'. Defaults to the folder named
// in programdatadir.txt beside the program, else $XDG_DATA_HOME/vesk-timetable/.
const std::string& dataFolder();
void setDataFolder(const std::string& folder);  // adds the trailing '/'
std::string dataPath(const std::string& name);  // dataFolder() + name

}  // namespace vt::sys
