/*
 * Writes log lines to files in the data folder. The three printf-style functions follow one path:
 * they format the message, hand it to the observer if one is set, then append one stamped line to
 * their own file. The file is rotated if need be, opened and closed again for each line, so no
 * handle outlives a call. The observer is the only state kept in memory.
 */
#include "model/log.h"

#include <cstdarg>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/strutil.h"
#include "platform/sys.h"

namespace {

// Held inside the function so that it is built on first use: a log call made while other static
// objects are still being built finds a usable, empty observer.
LogObserver& observer()
{
    static LogObserver fn;
    return fn;
}

bool exists(const std::string& p)
{
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0;
}

void writeLine(const char* file, const std::string& line)
{
    // When the file cannot be opened the line is dropped and the caller is not told.
    FILE* f = GetLogFile(file, LOG_SIZE_LIMIT);
    if (!f) return;
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
}

std::string stamp()
{
    auto t = vt::sys::now();
    return vt::sys::dateText(t) + " " + vt::sys::timeText(t);
}

}  // namespace

const char* LogLevelTag(int level)
{
    switch (level) {
    case LOG_INFO: return " [INFO] ";
    case LOG_WARNING: return " [WARNING] ";
    case LOG_MINOR: return " [MINOR] ";
    case LOG_MAJOR: return " [MAJOR] ";
    default: return " [CRITICAL] ";
    }
}

FILE* GetLogFile(const std::string& fileName, long limit)
{
    std::string path = vt::sys::dataPath(fileName);
    struct stat st{};
    // The size is tested before the write, so a file may pass the limit by its last line: at
    // 1048570 bytes it is still appended to, and the next call rotates it.
    if (::stat(path.c_str(), &st) == 0 && st.st_size >= limit) {
        std::string g4 = path + ".4";
        if (exists(g4)) ::unlink(g4.c_str());
        // Runs from the oldest down so that each target name is free: .3 becomes .4, .2 becomes
        // .3, .1 becomes .2, then the current file becomes .1. The other direction would overwrite
        // .2 with .1.
        for (int i = 3; i >= 1; --i) {
            std::string from = path + "." + std::to_string(i);
            if (exists(from)) ::rename(from.c_str(), (path + "." + std::to_string(i + 1)).c_str());
        }
        ::rename(path.c_str(), (path + ".1").c_str());
    }
    // The mode counts only when the file is created here; an existing file keeps its own.
    // O_CLOEXEC keeps the descriptor out of programs this process starts.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    FILE* f = ::fdopen(fd, "a");
    // fdopen takes over the descriptor only when it succeeds, so on failure it must be closed
    // here.
    if (!f) ::close(fd);
    return f;
}

void setLogObserver(LogObserver fn) { observer() = std::move(fn); }

void qmzLog(int level, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::string msg = vformat(format, ap);
    va_end(ap);
    if (observer()) observer()(LogKind::Event, level, msg);
    writeLine("qmz_event.log", stamp() + LogLevelTag(level) + msg + "\n");
}

void qmzDebugLog(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::string msg = vformat(format, ap);
    va_end(ap);
    // Debug and SQL messages have no level; the observer gets 0, which equals LOG_INFO, and must
    // go by the kind.
    if (observer()) observer()(LogKind::Debug, 0, msg);
    writeLine("qmz_debug.log", "DEBUG INFO: [" + stamp() + "] " + msg + "\n");
}

void qmzSqlLog(const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::string msg = vformat(format, ap);
    va_end(ap);
    if (observer()) observer()(LogKind::Sql, 0, msg);
    writeLine("qmz_sql.log", "[" + stamp() + "] " + msg + "\n");
}
