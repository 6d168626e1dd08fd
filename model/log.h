#pragma once
// Event, debug and SQL logs in the data folder. Each write appends one line
// and closes the file; a file of 1 MiB or more is rotated before the write
// (four older generations .1 .. .4 are kept). Files are owner-only.
#include <cstdio>
#include <functional>
#include <string>

enum LogLevel { LOG_INFO = 0, LOG_WARNING = 1, LOG_MINOR = 2, LOG_MAJOR = 3, LOG_CRITICAL = 4 };

enum class LogKind { Event, Debug, Sql };

constexpr long LOG_SIZE_LIMIT = 1048576;

void qmzLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void qmzDebugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void qmzSqlLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Rotates the named log in the data folder when it has reached `limit` bytes,
// then opens it for appending (created 0600). Null when it cannot be opened.
FILE* GetLogFile(const std::string& fileName, long limit);

// " [INFO] " ... " [CRITICAL] " (any unknown level is CRITICAL).
const char* LogLevelTag(int level);

// Test and diagnostics hook: sees every message (without date and tag)
// before it is written. An empty function removes the observer.
using LogObserver = std::function<void(LogKind kind, int level, const std::string& message)>;
void setLogObserver(LogObserver observer);
