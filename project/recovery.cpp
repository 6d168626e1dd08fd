/*
 * Keeps numbered, dated project copies in one folder, with number, kind and time held in the file
 * name alone. WriteRecoveryFile reads the folder through ParseRecoveryName, shifts or retires
 * copies once number 9 is taken, and then hands the new path to the caller's writer. RecoveryTimer
 * counts ticks and starts that write with the data folder and the clock's time. No index exists
 * beside the names, so the code that builds a name and the code that parses it must change
 * together.
 */
#include "project/recovery.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "model/log.h"
#include "model/services.h"
#include "model/textforms.h"

namespace {

const char* const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

constexpr const char* kRecover = "RECOVER";
constexpr const char* kOldFile = "OLDFILE";
constexpr size_t kTagLen = 7;
constexpr size_t kPrefixLen = 1 + kTagLen;  // digit + tag

bool endsWithXml(const std::string& name)
{
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".xml") == 0;
}

// Owner-only file mode for everything created while it lives.
class OwnerOnlyFiles {
public:
    // umask returns the mask it replaces, and the destructor puts that one back, also when the
    // writer throws. The mask belongs to the whole process, so the object should live only around
    // the write.
    OwnerOnlyFiles() : previous_(::umask(077)) {}
    ~OwnerOnlyFiles() { ::umask(previous_); }

private:
    mode_t previous_;
};

bool renameFile(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

std::string RecoveryTimeText(const vt::sys::DateTime& t)
{
    // Both 0 and 12 hours show as 12: 00:05 becomes 12-05AM and 12:05 becomes 12-05PM.
    int hour12 = t.hour % 12;
    if (hour12 == 0) hour12 = 12;
    // Clamping keeps an out-of-range value inside the tables, so month 0 reads as January. Weekday
    // 0 is Monday.
    const char* weekday = kWeekdays[std::clamp(t.weekday, 0, 6)];
    const char* month = kMonths[std::clamp(t.month, 1, 12) - 1];
    char buf[96];
    std::snprintf(buf, sizeof buf, "%02d-%02d%s %s %s %02d %d", hour12, t.minute, t.hour < 12 ? "AM" : "PM",
                  weekday, month, t.day, t.year);
    return buf;
}

std::string RecoveryFileName(const std::string& folder, int number, const vt::sys::DateTime& t)
{
    return folder + std::to_string(number) + kRecover + RecoveryTimeText(t) + ".xml";
}

bool ParseRecoveryName(const std::string& name, RecoveryEntry* entry)
{
    // The shortest accepted name is 12 characters, the prefix plus ".xml", so an empty time part
    // passes here. RecoveryNameDate is the stricter test.
    if (name.size() < kPrefixLen + 4 || !endsWithXml(name)) return false;
    const char digit = name[0];
    if (digit < '1' || digit > '9') return false;
    RecoveryKind kind;
    // OLDFILE counts only behind the digit 1. A name such as "2OLDFILE....xml" is rejected, so it
    // is never listed and never renamed.
    if (name.compare(1, kTagLen, kRecover) == 0)
        kind = RecoveryKind::Recover;
    else if (digit == '1' && name.compare(1, kTagLen, kOldFile) == 0)
        kind = RecoveryKind::OldFile;
    else
        return false;
    if (entry) {
        entry->name = name;
        entry->number = digit - '0';
        entry->kind = kind;
    }
    return true;
}

bool RecoveryNameDate(const std::string& name, int* day, int* month, int* year)
{
    if (!ParseRecoveryName(name, nullptr)) return false;
    // Cuts the prefix and ".xml", which must leave exactly five words. A sixth word fails the
    // test, and the time and weekday words only have to be present.
    std::istringstream in(name.substr(kPrefixLen, name.size() - kPrefixLen - 4));
    std::string time, weekday, monthName, dayText, yearText, rest;
    if (!(in >> time >> weekday >> monthName >> dayText >> yearText) || (in >> rest)) return false;
    int m = 0;
    for (int i = 0; i < 12; ++i)
        if (monthName == kMonths[i]) m = i + 1;
    if (m == 0) return false;
    auto number = [](const std::string& s, int* out) {
        // At most four digits are let through, so std::stoi cannot overflow or throw here.
        if (s.empty() || s.size() > 4 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        *out = std::stoi(s);
        return true;
    };
    int d = 0, y = 0;
    if (!number(dayText, &d) || !number(yearText, &y) || d < 1 || d > 31) return false;
    if (day) *day = d;
    if (month) *month = m;
    if (year) *year = y;
    return true;
}

std::vector<RecoveryEntry> ListRecoveryFiles(const std::string& folder)
{
    std::vector<RecoveryEntry> out;
    std::error_code ec;
    // With the error_code overloads a missing folder or a failed step ends the loop and returns
    // what was found so far, where the plain overloads would throw.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (!it->is_regular_file(fe)) continue;
        RecoveryEntry e;
        if (ParseRecoveryName(it->path().filename().string(), &e)) out.push_back(std::move(e));
    }
    // WriteRecoveryFile relies on this ascending order when it moves copies down.
    std::sort(out.begin(), out.end(), [](const RecoveryEntry& a, const RecoveryEntry& b) {
        return a.number != b.number ? a.number < b.number : a.name < b.name;
    });
    return out;
}

std::string WriteRecoveryFile(const std::string& folder, const vt::sys::DateTime& now, const RecoveryWriter& write)
{
    std::vector<RecoveryEntry> all = ListRecoveryFiles(folder);
    std::string oldFile;  // the old-day copy kept so far
    std::vector<RecoveryEntry> copies;
    for (RecoveryEntry& e : all) {
        if (e.kind == RecoveryKind::OldFile) {
            if (oldFile.empty()) oldFile = folder + e.name;
        } else {
            copies.push_back(std::move(e));
        }
    }
    int highest = 0;
    for (const RecoveryEntry& e : copies) highest = std::max(highest, e.number);

    const std::string first = copies.empty() ? std::string() : folder + copies.front().name;
    // Gaps are not filled: copies 1, 2 and 5 give number 6.
    const int number = highest >= 9 ? 9 : highest + 1;
    const std::string target = RecoveryFileName(folder, number, now);
    qmzLog(LOG_INFO, "Starting save of recovery file: %s", (first.empty() ? target : first).c_str());
    if (highest >= 9) {
        // Ascending numbers: a target name is free by the time it is used.
        for (const RecoveryEntry& e : copies) {
            const std::string path = folder + e.name;
            if (e.number != 1) {
                std::string to = e.name;
                // Only the leading digit changes, so a moved copy keeps the time it was written.
                to[0] = static_cast<char>('0' + e.number - 1);
                renameFile(path, folder + to);
                continue;
            }
            int d = 0, m = 0, y = 0;
            const bool dated = RecoveryNameDate(e.name, &d, &m, &y);
            // A copy 1 whose date cannot be read is deleted like one from today, because it cannot
            // be shown to be of an earlier day.
            if (!dated || (d == now.day && m == now.month && y == now.year)) {
                std::remove(path.c_str());
                continue;
            }
            const std::string to = folder + "1" + kOldFile + e.name.substr(kPrefixLen);
            if (renameFile(path, to)) {
                // The previous old-day file goes only after the rename has worked. The comparison
                // spares the file just renamed when both have the same name.
                if (!oldFile.empty() && oldFile != to) std::remove(oldFile.c_str());
                oldFile = to;
            } else {
                std::remove(path.c_str());
            }
        }
    }

    int rc;
    {
        OwnerOnlyFiles ownerOnly;
        // An empty std::function would throw when called, so it counts as a failed write.
        rc = write ? write(target) : -1;
    }
    if (rc != 0) {
        qmzLog(LOG_MAJOR, "Recovery file not saved: %s", target.c_str());
        return {};
    }
    ::chmod(target.c_str(), 0600);
    qmzLog(LOG_INFO, "Saved recovery file: %s", target.c_str());
    return target;
}

std::string RecoveryTimer::tick(bool enabled, const RecoveryWriter& write)
{
    // Skipped ticks are not counted but do not reset the count, so a busy spell only delays the
    // next copy.
    if (!enabled || IsBusy()) return {};
    seconds_ += kTickSeconds;
    if (seconds_ < kPeriodSeconds) return {};
    // Cleared before the write, so after a failed copy the next attempt comes a full 20 ticks
    // later.
    seconds_ = 0;
    return WriteRecoveryFile(vt::sys::dataFolder(), vt::sys::now(), write);
}

std::string GetCopyName(const std::string& fileName)
{
    // Only a real ".xml" (any case) goes; any other name keeps all of its characters.
    std::string base = fileName;
    if (base.size() >= 4) {
        std::string end = base.substr(base.size() - 4);
        for (char& c : end) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (end == ".xml") base.resize(base.size() - 4);
    }
    // The colons are taken out of the stamp, so a time part 12:30:05 becomes 123005.
    std::string stamp = GetTimestampStr("_");
    stamp.erase(std::remove(stamp.begin(), stamp.end(), ':'), stamp.end());
    return base + "_" + stamp + ".xml";
}
