#pragma once
// Shared helpers for the test programs.
#include <string>
#include <vector>

#include "model/log.h"

namespace vt::test {

// A fresh temporary folder, removed with its contents on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }  // ends in '/'
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// Points the data folder at a temporary folder for the test's lifetime.
class ScopedDataFolder {
public:
    ScopedDataFolder();
    ~ScopedDataFolder();
    const std::string& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }

private:
    TempDir dir_;
    std::string previous_;
};

// Stops the clock at Friday 25.12.2026 14:05:09 for the test's lifetime, so
// that what a save stamps with the time (the project file's timestamp) is the
// same in two saves; the system clock comes back on destruction.
class FixedClock {
public:
    FixedClock();
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
};

// Collects the log messages written while it lives.
class LogCapture {
public:
    struct Entry {
        LogKind kind;
        int level;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    const std::vector<Entry>& entries() const { return entries_; }
    bool contains(const std::string& fragment, int level = -1) const;
    int count(int level) const;

private:
    std::vector<Entry> entries_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& content);

// What a program (run with the argument vector) writes to its output.
std::string programOutput(const std::vector<std::string>& argv);
// The page count pdfinfo gives for a PDF file, -1 when it gives none.
int pdfPageCount(const std::string& path);

}  // namespace vt::test
