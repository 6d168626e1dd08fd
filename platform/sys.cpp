/*
 * Wraps the Linux services for time, folders, files, child processes, host names and random
 * numbers. writeFileAtomic fills a temporary file beside the target and renames it into place; the
 * removeStale functions clear away temporaries left behind, and copyFirstRunFiles uses it to bring
 * shipped files into the data folder. Both ways of starting a program share spawn, but runProgram
 * waits and collects output while startProgram leaves the waiting to a detached thread. The clock,
 * data folder, resource folder, write fault and random generator are process-wide, so a setter
 * changes them for every caller.
 */
#include "platform/sys.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <ifaddrs.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <random>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <uuid/uuid.h>

extern char** environ;

namespace vt::sys {
namespace {

// Empty until setClock is called, and now() then uses the system time. Setting an empty function
// goes back to it.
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
    // tm_wday counts from Sunday as 0; this counts from Monday as 0, so Sunday becomes (0 + 6) % 7
    // = 6.
    d.weekday = (tm.tm_wday + 6) % 7;
    return d;
}

// An empty string becomes "/", the root, which is why dataFolderFromSetting and setResourceFolder
// deal with empty input themselves.
std::string withSlash(std::string s)
{
    if (s.empty() || s.back() != '/') s += '/';
    return s;
}

std::string& resourceOverride()
{
    static std::string folder;
    return folder;
}

std::string exeFolder()
{
    char buf[4096];
    // readlink adds no terminating zero, so the string is built from the returned length. The
    // result keeps its last slash, and callers append names directly.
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

// The first line of programdatadir.txt beside the executable wins, then XDG_DATA_HOME, then HOME,
// then the current folder. A blank first line counts as no setting.
std::string defaultDataFolder()
{
    std::ifstream in(exeFolder() + "programdatadir.txt");
    std::string line;
    if (in && std::getline(in, line)) {
        std::string named = dataFolderFromSetting(line, exeFolder());
        if (!named.empty()) return named;
    }
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return withSlash(x) + "vesk-timetable/";
    if (const char* h = std::getenv("HOME"); h && *h) return withSlash(h) + ".local/share/vesk-timetable/";
    return "./";
}

// The default is worked out once, at the first use, so later changes to the environment or the
// text file have no effect; only setDataFolder replaces it.
std::string& dataFolderRef()
{
    static std::string folder = defaultDataFolder();
    return folder;
}

}  // namespace

// A relative setting counts from the program's folder, not the current one: "data" with "/opt/x"
// gives "/opt/x/data/". A blank line gives an empty result, which means not set.
std::string dataFolderFromSetting(const std::string& line, const std::string& programFolder)
{
    std::string folder = trim(line);
    if (folder.empty()) return {};
    if (folder[0] != '/') folder = withSlash(programFolder) + folder;
    return withSlash(folder);
}

DateTime now()
{
    return clockFn() ? clockFn()() : systemNow();
}

void setClock(ClockFn fn) { clockFn() = std::move(fn); }

// Month comes first: 5 March 2024 gives "03-05-2024".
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
// The folder ends in a slash already, so the name is appended as it is.
std::string dataPath(const std::string& name) { return dataFolderRef() + name; }

std::string programFolder() { return exeFolder(); }

// ---- files ----

bool fileExists(const std::string& path)
{
    struct stat st{};
    // stat follows links, so a link to a regular file counts as a file, while folders and devices
    // do not.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(const std::string& path)
{
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool makeFolders(const std::string& path)
{
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // create_directories also returns false for a folder that was already there, so success is
    // judged by looking at the folder afterwards.
    return folderExists(path);
}

bool removeFileIfExists(const std::string& path)
{
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

std::optional<std::string> readFile(const std::string& path)
{
    // Lets only regular files through; opening a named pipe, for one, could block. An empty file
    // gives an empty string, not nullopt.
    if (!fileExists(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

namespace {

// Returns false so that callers can end with it in one statement. errno must still hold the cause
// at the call.
bool fail(std::string* error, const std::string& what)
{
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

}  // namespace

bool keepOwnerOnly(const std::string& path)
{
    struct stat st;
    // A missing path or one without group and other bits needs no change. Otherwise just the
    // owner's bits are kept: 0644 becomes 0600 and 0755 becomes 0700.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) == 0) return true;
    return ::chmod(path.c_str(), st.st_mode & 0700) == 0;
}

namespace {

// The step at which writeFileAtomic is made to fail. It stays in force for each later write until
// setWriteFault changes it.
WriteFault g_writeFault = WriteFault::None;

// "a.ini" gives ".", "/a.ini" gives "/" and "/x/a.ini" gives "/x", so the result can be opened as
// a folder in each case.
std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string baseOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool sixRandomChars(std::string_view s)
{
    if (s.size() != 6) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// The writers' temporary names: ".<name>.tmp-XXXXXX", and "<name>.tmpXXXXXX"
// of earlier versions.
bool isTemporaryOf(std::string_view file, std::string_view base)
{
    // The 12 extra characters are the dot, ".tmp-" and six random ones. For base "a.ini" the name
    // ".a.ini.tmp-Ab12Cd" has 5 + 12 = 17 characters, and the random part starts at 5 + 6 = 11.
    if (file.size() == base.size() + 12 && file[0] == '.' && file.substr(1, base.size()) == base &&
        file.substr(1 + base.size(), 5) == ".tmp-")
        return sixRandomChars(file.substr(base.size() + 6));
    if (file.size() == base.size() + 10 && file.substr(0, base.size()) == base &&
        file.substr(base.size(), 4) == ".tmp")
        return sixRandomChars(file.substr(base.size() + 4));
    return false;
}

// A temporary of any target: ".<name>.tmp-XXXXXX" or "<name>.tmpXXXXXX".
bool isAnyTemporary(std::string_view file)
{
    // The base is not known here, so it is cut out of the file name: what lies between the dot and
    // the last 11 characters. Requiring more than 12 characters keeps that base from being empty.
    if (file.size() > 12 && file[0] == '.' && file.substr(file.size() - 11, 5) == ".tmp-")
        return isTemporaryOf(file, file.substr(1, file.size() - 12));
    if (file.size() > 10 && file.substr(file.size() - 10, 4) == ".tmp")
        return isTemporaryOf(file, file.substr(0, file.size() - 10));
    return false;
}

// Goes through one folder without its subfolders and counts the files really deleted. A folder
// that cannot be opened gives 0.
int removeMatching(const std::string& folder, const std::function<bool(std::string_view)>& match)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder.empty() ? std::string(".") : folder, ec), end;
    int removed = 0;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!match(name)) continue;
        struct stat st{};
        const std::string full = it->path().string();
        // lstat does not follow links, so a link with a matching name is left alone, as is a
        // folder.
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace

// Follows the last part of the path link by link. A name that does not exist ends the chain with
// success, so a link to a file not yet created gives that file's path. The limit of 40 steps also
// ends circular chains.
bool resolveLinks(const std::string& path, std::string& target, std::string* error)
{
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st{};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = p;
            return true;
        }
        std::string link(4096, '\0');
        ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
        // A link text that fills the whole buffer may have been cut short, so it is refused rather
        // than followed.
        if (n < 0 || static_cast<size_t>(n) >= link.size()) return fail(error, "cannot read the link '" + p + "'");
        link.resize(static_cast<size_t>(n));
        // A relative link counts from the folder the link is in: "/a/b" pointing to "c/d" gives
        // "/a/c/d".
        p = link[0] == '/' || p.find('/') == std::string::npos ? link : p.substr(0, p.rfind('/') + 1) + link;
    }
    errno = ELOOP;
    return fail(error, "cannot follow the links of '" + path + "'");
}

int removeStaleTemporaries(const std::string& path)
{
    const std::string base = baseOf(path);
    if (base.empty()) return 0;
    return removeMatching(folderOf(path), [&](std::string_view file) { return isTemporaryOf(file, base); });
}

int removeStaleTemporariesIn(const std::string& folder)
{
    return removeMatching(folder, isAnyTemporary);
}

int removeStaleTemporariesOf(const std::string& folder, const std::vector<std::string>& names)
{
    // One pass over the folder serves all the names. std::less<> lets the set be searched with a
    // string_view, without building a string for each file.
    const std::set<std::string, std::less<>> targets(names.begin(), names.end());
    return removeMatching(folder, [&](std::string_view file) {
        if (file.size() > 12 && file[0] == '.' && file.substr(file.size() - 11, 5) == ".tmp-" &&
            targets.count(file.substr(1, file.size() - 12)))
            return isTemporaryOf(file, file.substr(1, file.size() - 12));
        if (file.size() > 10 && file.substr(file.size() - 10, 4) == ".tmp" && targets.count(file.substr(0, file.size() - 10)))
            return isTemporaryOf(file, file.substr(0, file.size() - 10));
        return false;
    });
}

void setWriteFault(WriteFault stage) { g_writeFault = stage; }

bool writeFileAtomic(const std::string& path, std::string_view bytes, bool ownerOnly, std::string* error)
{
    AtomicWriteOptions options;
    options.ownerOnly = ownerOnly;
    return writeFileAtomic(path, bytes, options, error);
}

// The target is not touched before the rename, so a failure up to then leaves the old contents in
// place and the temporary file is unlinked. The order is fixed: permissions, data, flush, close,
// check, rename.
bool writeFileAtomic(const std::string& path, std::string_view bytes, const AtomicWriteOptions& options,
                     std::string* error)
{
    if (path.empty() || path.back() == '/') {
        errno = EINVAL;
        return fail(error, "invalid file name '" + path + "'");
    }
    // Through a symbolic link the file it names is replaced; the link stays.
    std::string target;
    if (!resolveLinks(path, target, error)) return false;
    const std::string folder = folderOf(target);
    // Has to come before mkostemp, or it would delete the temporary file made below.
    if (options.sweep) removeStaleTemporaries(target);
    const size_t slash = target.rfind('/');
    // The temporary file goes into the target's own folder because rename cannot move a file
    // across file systems.
    std::string tmp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + "." +
                      baseOf(target) + ".tmp-XXXXXX";
    // mkostemp creates the file with mode 0600, so it starts out closed to other users until
    // fchmod sets the final mode. O_CLOEXEC keeps the descriptor out of programs started
    // meanwhile.
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return fail(error, "cannot create a temporary file in '" + folder + "'");

    // A replaced file keeps its permissions unless it must become owner-only.
    mode_t mode;
    struct stat old{};
    if (options.ownerOnly) {
        mode = 0600;
    } else if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        mode = old.st_mode & 07777;
    } else {
        // The mask can only be read by setting it, so it is set to 0 and put back at once. fchmod
        // does not apply it, which is why it is taken off by hand: 0666 with mask 022 gives 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = static_cast<mode_t>(options.mode) & ~mask;
    }

    // The error number is passed by value because close and unlink can overwrite errno, from which
    // fail makes its text.
    auto abandon = [&](const std::string& what, int e) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        errno = e;
        return fail(error, what);
    };
    if (::fchmod(fd, mode) != 0) return abandon("cannot set the permissions of '" + tmp + "'", errno);
    const char* p = bytes.data();
    size_t left = bytes.size();
    if (g_writeFault == WriteFault::Write) {
        // A full disk: part of the data goes out, then the write fails.
        ssize_t w = ::write(fd, p, left / 2);
        (void)w;
        return abandon("cannot write '" + target + "'", ENOSPC);
    }
    // write may take only part of the data or be interrupted by a signal, so the loop goes on from
    // where the last call stopped.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write '" + target + "'", errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (g_writeFault == WriteFault::Sync) return abandon("cannot flush '" + target + "'", EIO);
    // The data has to be on disk before the rename is, or a crash could leave the target's name on
    // incomplete contents.
    if (options.durable && ::fsync(fd) != 0) return abandon("cannot flush '" + target + "'", errno);
    // close can report a write error that was held back, so its result counts too. Setting fd to
    // -1 keeps abandon from closing the same number again.
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return abandon("cannot close '" + tmp + "'", errno);
    // The check gets the finished, closed temporary file and can still refuse it. Its reason is a
    // text and not an errno, so fail is not used.
    if (options.check) {
        std::string why;
        if (!options.check(tmp, why)) {
            ::unlink(tmp.c_str());
            if (error) *error = "'" + target + "' was not saved: " + why;
            return false;
        }
    }
    const std::string renameFailed = "cannot rename the temporary file over '" + target + "'";
    if (g_writeFault == WriteFault::Rename) return abandon(renameFailed, EACCES);
    if (::rename(tmp.c_str(), target.c_str()) != 0) return abandon(renameFailed, errno);
    // Flushing the folder makes the rename itself last through a crash. Its failure is ignored
    // because the new file is already in place.
    int dfd = options.durable ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// ---- shipped files ----

std::vector<std::string> resourceFolders()
{
    // The order is the search order: environment variable, folder set by the program, folders near
    // the executable, then the one given at build time. The list is built at each call, so
    // setResourceFolder takes effect at once.
    std::vector<std::string> out;
    if (const char* e = std::getenv("VT_RESOURCE_DIR"); e && *e) out.push_back(withSlash(e));
    if (!resourceOverride().empty()) out.push_back(resourceOverride());
    std::string exe = exeFolder();
    out.push_back(exe + "resources/");
    out.push_back(exe + "../share/vesk-timetable/");
#ifdef VT_RESOURCE_DIR
    out.push_back(withSlash(VT_RESOURCE_DIR));
#endif
    return out;
}

void setResourceFolder(const std::string& folder)
{
    resourceOverride() = folder.empty() ? std::string() : withSlash(folder);
}

bool isShippedFile(const std::string& path)
{
    std::error_code ec;
    // Links and ".." are resolved on both sides, so the comparison below works on real locations.
    // The weak form also accepts a file that does not exist.
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
    if (ec || path.empty()) return false;
    for (const auto& f : resourceFolders()) {
        const std::filesystem::path folder = std::filesystem::weakly_canonical(f, ec);
        if (ec || !std::filesystem::is_directory(folder, ec)) continue;
        const auto rel = file.lexically_relative(folder);
        // With folder "/a/res", the file "/a/res/b.ini" gives "b.ini" and is inside, while "/a/c"
        // gives "../c" and is outside. "." is the folder itself and does not count.
        if (!rel.empty() && *rel.begin() != ".." && rel.native() != ".") return true;
    }
    return false;
}

std::string homeFolder()
{
    if (const char* h = std::getenv("HOME"); h && *h) return withSlash(h);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return withSlash(pw->pw_dir);
    return "/";
}

// Absolute names are refused, as the name is appended to each folder in turn. The first folder
// that has the file wins.
std::string findShippedFile(const std::string& name)
{
    if (name.empty() || name.front() == '/') return {};
    for (const auto& f : resourceFolders())
        if (fileExists(f + name)) return f + name;
    return {};
}

std::string findDataOrShippedFile(const std::string& name)
{
    if (name.empty() || name.front() == '/') return {};
    // A copy in the data folder hides the shipped one of the same name.
    if (fileExists(dataPath(name))) return dataPath(name);
    return findShippedFile(name);
}

// Returns how many names failed, so 0 is success. Files already in the data folder are not
// overwritten, which makes repeated calls harmless to changed copies; without a data folder each
// name counts as failed.
int copyFirstRunFiles(const std::vector<std::string>& names)
{
    if (!makeFolders(dataFolder())) return static_cast<int>(names.size());
    int failed = 0;
    for (const auto& name : names) {
        std::string target = dataPath(name);
        if (fileExists(target)) continue;
        std::string source = findShippedFile(name);
        std::optional<std::string> bytes = source.empty() ? std::nullopt : readFile(source);
        auto slash = target.rfind('/');
        // A name may contain subfolders, which are made first. A shipped file that is not found or
        // not readable counts as a failure as well.
        if (!bytes || !makeFolders(target.substr(0, slash)) || !writeFileAtomic(target, *bytes)) ++failed;
    }
    return failed;
}

// ---- processes ----

namespace {

struct Spawned {
    pid_t pid = -1;
    std::string error;
};

// The program reads from /dev/null and is looked up in PATH. With outFd at -1 it shares this
// process's output; otherwise both its output and its errors go to outFd.
Spawned spawn(const std::vector<std::string>& argv, const std::string& workingFolder, int outFd)
{
    Spawned r;
    if (argv.empty() || argv[0].empty()) {
        r.error = "no program given";
        return r;
    }
    std::vector<char*> args;
    // The pointers refer to the strings in argv, which outlive the call, and the list has to end
    // in a null pointer.
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0) {
        // The copies made by dup2 do not carry close-on-exec, so the program keeps 1 and 2 while
        // the pipe ends themselves close when it starts.
        posix_spawn_file_actions_adddup2(&fa, outFd, 1);
        posix_spawn_file_actions_adddup2(&fa, outFd, 2);
    }
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&fa, workingFolder.c_str());
    // Its own process group, so a time-out can stop its children too.
    posix_spawnattr_setpgroup(&attr, 0);
    // An ignored SIGPIPE would be inherited by the program; with the default restored it ends as
    // usual when its reader goes away.
    sigset_t def;
    sigemptyset(&def);
    sigaddset(&def, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &def);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // posix_spawnp returns the error number, which is why rc and not errno goes to strerror.
    int rc = ::posix_spawnp(&pid, args[0], &fa, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        r.error = "cannot start '" + argv[0] + "': " + std::strerror(rc);
        return r;
    }
    r.pid = pid;
    return r;
}

// Reads until nothing is waiting, so fd must be non-blocking or the last read would hang. Only end
// of file clears open; when the pipe is merely empty it stays set and the caller polls again.
void readAvailable(int fd, std::string& out, bool& open)
{
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) open = false;
        else if (errno == EINTR) continue;
        return;
    }
}

RunResult fromStatus(int status)
{
    RunResult r;
    if (WIFEXITED(status)) {
        r.status = RunResult::Exited;
        r.exitCode = WEXITSTATUS(status);
    } else {
        r.status = RunResult::Signalled;
        r.exitCode = WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }
    return r;
}

}  // namespace

// Alternates between asking whether the program has ended and emptying the pipe. The pipe must be
// read while waiting, since a program that fills it would block and never end. A timeout of 0 or
// less means no limit.
RunResult runProgram(const std::vector<std::string>& argv, const RunOptions& options)
{
    using Clock = std::chrono::steady_clock;
    int fds[2] = {-1, -1};
    if (options.captureOutput) {
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            RunResult r;
            r.error = std::string("cannot create a pipe: ") + std::strerror(errno);
            return r;
        }
        // Only our end is non-blocking; the program writes as usual.
        ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    }
    Spawned sp = spawn(argv, options.workingFolder, fds[1]);
    // This copy of the write end has to go, or the pipe would never report end of file.
    if (fds[1] >= 0) ::close(fds[1]);
    if (sp.pid < 0) {
        if (fds[0] >= 0) ::close(fds[0]);
        RunResult r;
        r.error = sp.error;
        return r;
    }

    const bool bounded = options.timeout.count() > 0;
    const auto deadline = Clock::now() + options.timeout;
    // Gives the next wait in milliseconds, at most 20 so that the end of the program is noticed
    // soon: 350 left gives 20, 7 left gives 7. Under a limit, 0 means the time is up.
    auto remainingMs = [&]() -> int {
        if (!bounded) return 20;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 20));
    };

    std::string output;
    bool pipeOpen = fds[0] >= 0;
    int status = 0;
    bool exited = false;
    for (;;) {
        // Asked before the deadline is looked at, so a program found ended at the last moment
        // still counts as exited.
        pid_t w = ::waitpid(sp.pid, &status, WNOHANG);
        if (w == sp.pid) {
            exited = true;
            break;
        }
        if (w < 0 && errno != EINTR) break;
        int wait = remainingMs();
        if (bounded && wait == 0) break;
        if (pipeOpen) {
            pollfd p{fds[0], POLLIN, 0};
            // poll also wakes when the other end closes; readAvailable then clears pipeOpen, and
            // later rounds sleep instead of spinning on a closed pipe.
            if (::poll(&p, 1, wait) > 0) readAvailable(fds[0], output, pipeOpen);
        } else {
            ::usleep(static_cast<useconds_t>(std::min(wait, 5)) * 1000);
        }
    }

    RunResult r;
    if (exited) {
        r = fromStatus(status);
        // Drain what is left; a child that kept the pipe open is cut off at the deadline.
        while (pipeOpen) {
            int wait = remainingMs();
            if (bounded && wait == 0) break;
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, wait) > 0) readAvailable(fds[0], output, pipeOpen);
        }
    } else {
        ::kill(-sp.pid, SIGKILL);
        ::kill(sp.pid, SIGKILL);
        // The negative pid above reaches the whole process group that spawn set up. This wait then
        // collects the killed child so that it does not remain as a zombie.
        while (::waitpid(sp.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Takes what was written before the kill. The pipe is non-blocking, so a process that
        // still holds it open cannot delay the return.
        if (pipeOpen) readAvailable(fds[0], output, pipeOpen);
        r.status = RunResult::TimedOut;
        r.exitCode = -1;
    }
    if (fds[0] >= 0) ::close(fds[0]);
    r.output = std::move(output);
    return r;
}

bool startProgram(const std::vector<std::string>& argv, std::string* error)
{
    Spawned sp = spawn(argv, {}, -1);
    if (sp.pid < 0) {
        if (error) *error = sp.error;
        return false;
    }
    pid_t pid = sp.pid;
    // A child that nobody waits for stays a zombie while this program runs, so a detached thread
    // waits for it. It copies the pid and touches nothing of the caller's.
    std::thread([pid] {
        int st = 0;
        while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

// ---- names ----

std::string newGuidText()
{
    uuid_t u;
    uuid_generate(u);
    // 36 characters of text and the terminating zero.
    char text[37];
    uuid_unparse_lower(u, text);
    return text;
}

std::string userName()
{
    struct passwd pw{};
    struct passwd* res = nullptr;
    char buf[4096];
    // The account of the effective user comes first, and the environment serves only when it has
    // no entry. With neither, the name is empty.
    if (::getpwuid_r(::geteuid(), &pw, buf, sizeof buf, &res) == 0 && res && res->pw_name) return res->pw_name;
    if (const char* u = std::getenv("USER"); u && *u) return u;
    if (const char* u = std::getenv("LOGNAME"); u && *u) return u;
    return {};
}

std::string hostName()
{
    // The buffer is zeroed and one byte is held back, so the text ends in a zero even if a long
    // name is cut.
    char buf[256] = {};
    if (::gethostname(buf, sizeof buf - 1) != 0) return {};
    return buf;
}

std::vector<std::string> hostAddresses()
{
    std::vector<std::string> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface can have no address at all, so the pointer is tested before the family.
        // Only IPv4 is listed.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        auto* in = reinterpret_cast<sockaddr_in*>(a->ifa_addr);
        // The address is in network order; after ntohl its top byte is the first number, and 127
        // there marks a loopback address.
        if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
        char text[INET_ADDRSTRLEN];
        if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) out.push_back(text);
    }
    ::freeifaddrs(list);
    return out;
}

// ---- random numbers ----

namespace {

// Shared by randomReal and randomInt, so draws from one move the sequence of the other. Without a
// set seed it starts from the clock at its first use.
std::mt19937_64& generator()
{
    static std::mt19937_64 g(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return g;
}

}  // namespace

void setRandomSeed(std::uint64_t seed) { generator().seed(seed); }

void setRandomSeedFromClock()
{
    generator().seed(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

// Shifting by 11 keeps 53 of 64 bits, the precision of a double. The largest draw is 2^53 - 1,
// which divided by itself gives exactly 1. An empty range returns lo without drawing a number.
double randomReal(double lo, double hi)
{
    if (hi <= lo) return lo;
    // 53 random bits scaled into [0, 1], so both ends can be reached.
    double u = static_cast<double>(generator()() >> 11) / static_cast<double>((1ULL << 53) - 1);
    return lo + u * (hi - lo);
}

int randomInt(int lo, int hi)
{
    if (hi <= lo) return lo;
    // Both lo and hi can come out. When hi <= lo no number is drawn, so the sequence does not move
    // on.
    std::uniform_int_distribution<long long> d(lo, hi);
    return static_cast<int>(d(generator()));
}

namespace {
// A count and not a flag, so nested scopes keep isBusy() true until the outermost one ends.
int gBusy = 0;
}  // namespace

BusyScope::BusyScope() { ++gBusy; }
BusyScope::~BusyScope() { --gBusy; }
bool isBusy() { return gBusy > 0; }

}  // namespace vt::sys
