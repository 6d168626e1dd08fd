#pragma once
// Recovery copies of the open project in the data folder.
//
// A recovery copy is named "<n>RECOVER<time>.xml" (n 1..9, 9 the newest,
// time as "%I-%M%p %A %B %d %Y"); at most one copy of an earlier day is kept
// as "1OLDFILE<time>.xml". Only names of exactly these forms are ever
// renamed or deleted. Copies are created owner-only: they hold the whole
// project with its passwords.
#include <functional>
#include <string>
#include <vector>

#include "platform/sys.h"

// The time part of a recovery name: "03-07PM Thursday December 31 2026".
std::string RecoveryTimeText(const vt::sys::DateTime& t);
// "<folder><number>RECOVER<time>.xml"; folder ends in '/'.
std::string RecoveryFileName(const std::string& folder, int number, const vt::sys::DateTime& t);

enum class RecoveryKind { Recover, OldFile };

struct RecoveryEntry {
    std::string name;   // file name without the folder
    int number = 0;     // 1..9
    RecoveryKind kind = RecoveryKind::Recover;
};

// Parses a file name; false for anything but "[1-9]RECOVER*.xml" and
// "1OLDFILE*.xml".
bool ParseRecoveryName(const std::string& name, RecoveryEntry* entry);
// The date (day, month 1..12, year) written in a recovery name's time part;
// false when the time part does not read as one.
bool RecoveryNameDate(const std::string& name, int* day, int* month, int* year);
// The recovery and old-day files of a folder, sorted by number, then name.
std::vector<RecoveryEntry> ListRecoveryFiles(const std::string& folder);

// Writes the project to a path; 0 on success.
using RecoveryWriter = std::function<int(const std::string& path)>;

// Makes room for a new copy in `folder` and writes it there with `write`
// (under an owner-only file mode): number 1 when none exists, the highest
// number + 1 below 9, else every copy moves down one number, copy 1 becomes
// the old-day file when written on an earlier date than `now` (replacing the
// previous one) or is deleted when written today, and the new copy is 9.
// Returns the path written, or "" when the writer failed.
std::string WriteRecoveryFile(const std::string& folder, const vt::sys::DateTime& now,
                              const RecoveryWriter& write);

// The backup timer's state: a recovery copy on every 20th minute tick.
class RecoveryTimer {
public:
    static constexpr int kTickSeconds = 60;
    static constexpr int kPeriodSeconds = 1200;

    // One timer tick. Nothing happens while `enabled` is false or the
    // process is busy (IsBusy); a copy is written into the data folder with
    // the clock's time on every 20th counted tick. Returns the path written
    // ("" when none).
    std::string tick(bool enabled, const RecoveryWriter& write);
    int seconds() const { return seconds_; }
    void reset() { seconds_ = 0; }

private:
    int seconds_ = 0;
};

// The name of the dated copy the project save makes of a file it replaces:
// the name without its last four characters, "_", "MM-DD-YYYY_HHMMSS", ".xml".
std::string GetCopyName(const std::string& fileName);
