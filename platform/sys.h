#pragma once
// Operating-system services: clock, folders, files, processes, names.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
// The folder named by a line of programdatadir.txt (a relative name counts
// from the program's folder), with a trailing '/'; "" for a blank line.
std::string dataFolderFromSetting(const std::string& line, const std::string& programFolder);

// The user's home folder, ending in '/'.
std::string homeFolder();

// The folder of the running program, ending in '/'.
std::string programFolder();

// ---- files ----

bool fileExists(const std::string& path);   // a regular file (or a link to one)
bool folderExists(const std::string& path);
// Creates the folder and its parents; true when it exists afterwards.
bool makeFolders(const std::string& path);
// True when the file is gone afterwards (also when it never existed).
bool removeFileIfExists(const std::string& path);
// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// Writes `bytes` to a temporary file beside the target, flushes it to disk
// and renames it over the target. The target is the file `path` names
// through symbolic links (the links stay). Temporaries that interrupted
// writes of the target left behind are removed first. On any failure the
// old file is left untouched, no temporary file stays behind, false is
// returned and `error` (when given) receives the reason. A replaced file
// keeps its mode; a new one gets `mode` less the umask; `ownerOnly` makes
// either 0600. `check`, when set, runs on the complete temporary file before
// the rename; false (with its reason) abandons the write.
struct AtomicWriteOptions {
    unsigned mode = 0644;
    bool ownerOnly = false;
    // false: the file is not flushed to disk before the rename (output that
    // can be made again, written by the thousand); it is still whole or absent.
    bool durable = true;
    // false: the caller has removed the target's temporaries already.
    bool sweep = true;
    std::function<bool(const std::string& tempPath, std::string& error)> check;
};
bool writeFileAtomic(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options,
                     std::string* error = nullptr);
bool writeFileAtomic(const std::string& path, std::string_view bytes, bool ownerOnly = false,
                     std::string* error = nullptr);

// The file `path` names through symbolic links (the path itself when it is
// no link; relative links count from the link's folder). False, with the
// reason, for a link that cannot be read or a loop.
bool resolveLinks(const std::string& path, std::string& target, std::string* error = nullptr);
// Removes the temporary files that interrupted atomic writes of `path` left
// beside it (".<name>.tmp-XXXXXX", and "<name>.tmpXXXXXX" of earlier
// versions); other files stay. The number removed.
int removeStaleTemporaries(const std::string& path);
// The same for every target in `folder` (the data folder at start-up).
int removeStaleTemporariesIn(const std::string& folder);
// The same for the named files of `folder` (names without a folder), with
// one listing of the folder.
int removeStaleTemporariesOf(const std::string& folder, const std::vector<std::string>& names);

// Test hook: makes the next atomic writes fail at a stage, as a full disk or
// a failing rename would. None switches it off.
enum class WriteFault { None, Write, Sync, Rename };
void setWriteFault(WriteFault stage);

// Takes group and other permissions away from an existing regular file that
// may hold secrets. False when the file exists, is open to others and cannot
// be changed.
bool keepOwnerOnly(const std::string& path);

// ---- shipped files ----

// The folders searched for files the program ships, in order: the
// VT_RESOURCE_DIR environment variable, the folder set by
// setResourceFolder, "resources/" beside the program,
// "../share/vesk-timetable/" from the program, the build tree's resources.
std::vector<std::string> resourceFolders();
void setResourceFolder(const std::string& folder);  // empty clears it
// True when the path lies in one of the folders of shipped files.
bool isShippedFile(const std::string& path);
// Full path of a shipped file (name may contain '/'), empty when none exists.
std::string findShippedFile(const std::string& name);
// The data folder's copy when present, else the shipped file; empty when neither.
std::string findDataOrShippedFile(const std::string& name);
// Creates the data folder when missing and copies each shipped file that is not
// in it yet. Returns the number of files that could not be copied (0 = all well).
// Files already in the data folder are never overwritten.
int copyFirstRunFiles(const std::vector<std::string>& names);

// ---- processes ----

struct RunOptions {
    std::chrono::milliseconds timeout{30000};  // <= 0: wait without limit
    std::string workingFolder;                 // empty: the current one
    bool captureOutput = false;                // collect stdout and stderr
};

struct RunResult {
    enum Status { Exited, Signalled, TimedOut, FailedToStart };
    Status status = FailedToStart;
    int exitCode = -1;   // Exited: the exit status; Signalled: the signal number
    std::string output;  // with captureOutput
    std::string error;   // FailedToStart: the reason
    bool ok() const { return status == Exited && exitCode == 0; }
};

// Runs argv[0] (searched on PATH when it has no '/') with the argument vector
// as given (no shell), and waits at most `timeout`. A program still running
// then is killed with its process group and reported as TimedOut.
RunResult runProgram(const std::vector<std::string>& argv, const RunOptions& options = {});
// Starts a program without waiting for it (its exit is reaped in the
// background). False, with `error`, when it could not be started.
bool startProgram(const std::vector<std::string>& argv, std::string* error = nullptr);

// ---- names ----

// A new GUID text: 36 characters, lower-case hex, "8-4-4-4-12".
std::string newGuidText();
// The login name of the user running the program ("" when unknown).
std::string userName();
// The machine's host name ("" when unknown).
std::string hostName();
// The machine's IPv4 addresses in dotted form, loopback excluded.
std::vector<std::string> hostAddresses();

// ---- random numbers ----

// One process-wide generator. Seeded from the clock at first use unless
// setRandomSeed is called; tests fix the seed to get repeatable sequences.
void setRandomSeed(std::uint64_t seed);
void setRandomSeedFromClock();
// Uniform real in [lo, hi].
double randomReal(double lo, double hi);
// Uniform integer in [lo, hi].
int randomInt(int lo, int hi);

// ---- the busy switch ----

// Process-wide: background timer work (recovery copies, database checks) is
// held while a load, save, generation, import or modal working copy is in
// progress. Scopes nest.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};
bool isBusy();

}  // namespace vt::sys
