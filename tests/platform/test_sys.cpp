/*
 * Runs helpers for files, shipped resources, child processes, names, random numbers and the data
 * folder against the real system, with temporary folders, links and small standard programs.
 * Several file tests list the folder after a write as well as reading the result, so a leftover
 * temporary fails them even when the content is right. The process tests compare the status, exit
 * code and collected output of the programs they start. The resource folder, data folder, umask
 * and random seed belong to the whole process, so a test that sets one directly puts it back or
 * reseeds before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

#include "platform/sys.h"
#include "support/testsupport.h"

using namespace vt::sys;
using vt::test::TempDir;

namespace {

// Names of everything directly in the folder, hidden files and subfolders included, so a forgotten
// temporary shows up. The iterator gives no fixed order; sorting lets tests compare the result
// with a literal list.
std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Permission bits only, without the file type. The struct starts zeroed, so a path that cannot be
// examined reads as mode 0 and fails a comparison with a real mode.
mode_t modeOf(const std::string& path)
{
    struct stat st{};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}

}  // namespace

TEST(SysFiles, ExistsReadAndRemove)
{
    TempDir dir;
    std::string f = dir.file("a.txt");
    EXPECT_FALSE(fileExists(f));
    EXPECT_FALSE(readFile(f).has_value());
    EXPECT_TRUE(removeFileIfExists(f));  // absent is fine

    // The NUL, the CR LF pair and the byte E8 show that content is read back byte for byte. The
    // length 6 must be given, because a string built from the bare literal would end after the x.
    vt::test::writeFile(f, std::string("x\0y\r\n\xE8", 6));
    EXPECT_TRUE(fileExists(f));
    EXPECT_FALSE(fileExists(dir.path()));  // a folder is not a file
    EXPECT_TRUE(folderExists(dir.path()));
    ASSERT_TRUE(readFile(f).has_value());
    EXPECT_EQ(std::string("x\0y\r\n\xE8", 6), *readFile(f));
    EXPECT_TRUE(removeFileIfExists(f));
    EXPECT_FALSE(fileExists(f));

    // None of the three levels exists yet, so the parents p and p/q have to be made on the way to
    // r.
    EXPECT_TRUE(makeFolders(dir.file("p/q/r")));
    EXPECT_TRUE(folderExists(dir.file("p/q/r")));
    EXPECT_FALSE(removeFileIfExists(dir.file("p")));  // a non-empty folder is not removed
}

TEST(SysFiles, AtomicWriteCreatesAndReplacesWithoutLeftovers)
{
    TempDir dir;
    std::string f = dir.file("project.xml");
    std::string err;
    ASSERT_TRUE(writeFileAtomic(f, "first", false, &err)) << err;
    EXPECT_EQ("first", *readFile(f));
    // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
    // umask of 022 the new file is expected as 0644, with 077 as 0600.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(0644u & ~mask, modeOf(f)) << "a new file: 0644 less the umask";

    // Long, short and empty content follow each other over the same file, so remains of the longer
    // text would show. Empty data must leave an empty file, not a missing one.
    std::string big(300000, 'z');
    ASSERT_TRUE(writeFileAtomic(f, big));
    EXPECT_EQ(big, *readFile(f));
    ASSERT_TRUE(writeFileAtomic(f, ""));
    EXPECT_EQ("", *readFile(f));
    // The exact list proves that three writes left no temporary beside the target.
    EXPECT_EQ(std::vector<std::string>{"project.xml"}, folderEntries(dir.path()));
}

TEST(SysFiles, AtomicWritePermissions)
{
    TempDir dir;
    std::string secret = dir.file("passwords.txt");
    ASSERT_TRUE(writeFileAtomic(secret, "pw", true));
    EXPECT_EQ(0600u, modeOf(secret));
    // A rewrite without ownerOnly keeps the owner-only mode of the file it replaces.
    ASSERT_TRUE(writeFileAtomic(secret, "pw2"));
    EXPECT_EQ(0600u, modeOf(secret));

    std::string open = dir.file("open.txt");
    ASSERT_TRUE(writeFileAtomic(open, "a"));
    // ownerOnly also narrows a file that exists already: whatever mode the first write gave, the
    // second must end at 0600. The mode of the replaced file is thus kept only when ownerOnly is
    // not asked for.
    ASSERT_TRUE(writeFileAtomic(open, "b", true));
    EXPECT_EQ(0600u, modeOf(open));
}

TEST(SysFiles, AtomicWriteFailuresLeaveNothingBehind)
{
    TempDir dir;
    std::string err;
    // The missing parent folder is not created for the caller; the write fails and says why.
    EXPECT_FALSE(writeFileAtomic(dir.file("missing/x.txt"), "data", false, &err));
    EXPECT_FALSE(err.empty());
    // An empty path and a path that is a folder fail as well. No error string is passed here,
    // since it is optional.
    EXPECT_FALSE(writeFileAtomic("", "data"));
    EXPECT_FALSE(writeFileAtomic(dir.path(), "data"));

    // The target is a folder: the rename fails, the folder and its content stay.
    ASSERT_TRUE(makeFolders(dir.file("sub")));
    vt::test::writeFile(dir.file("sub/keep.txt"), "keep");
    err.clear();
    EXPECT_FALSE(writeFileAtomic(dir.file("sub"), "data", false, &err));
    // The message has to name the step that failed, so that this case can be told from a temporary
    // that could not be created.
    EXPECT_NE(std::string::npos, err.find("rename"));
    EXPECT_EQ("keep", *readFile(dir.file("sub/keep.txt")));
    EXPECT_EQ(std::vector<std::string>{"sub"}, folderEntries(dir.path()));
}

// A write through a symbolic link replaces the file the link names and
// keeps the link; the temporary file is made beside that file.
TEST(SysFiles, AtomicWriteThroughLinksReplacesTheirTarget)
{
    TempDir dir;
    ASSERT_TRUE(makeFolders(dir.file("real")));
    ASSERT_TRUE(makeFolders(dir.file("links")));
    // One way of reaching a target. The links are made in the order listed and the write goes
    // through the last one, so in a chain the link nearest the target comes first.
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link -> what it names, in order made
        std::string target;                                       // the file finally written
        bool targetExists;
    };
    const Case cases[] = {
        {"relative", {{"links/a.xml", "../real/a.xml"}}, "real/a.xml", true},
        {"absolute", {{"links/b.xml", dir.file("real/b.xml")}}, "real/b.xml", true},
        {"chain", {{"links/c2.xml", "../real/c.xml"}, {"links/c.xml", "c2.xml"}}, "real/c.xml", true},
        {"dangling", {{"links/d.xml", "../real/d.xml"}}, "real/d.xml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = dir.file(c.target);
        if (c.targetExists) {
            // 0640 differs from the 0644 base of a new file, so the later mode check can tell a
            // kept mode from a default one.
            vt::test::writeFile(target, "old");
            ::chmod(target.c_str(), 0640);
        }
        // A relative link is read from the folder that holds it, not from the working folder:
        // links/c.xml names c2.xml beside it, which names ../real/c.xml, so the write ends at
        // real/c.xml. A link may be made before its target exists, as the dangling case needs.
        for (const auto& [link, names] : c.links) ASSERT_EQ(0, ::symlink(names.c_str(), dir.file(link).c_str()));
        const std::string path = dir.file(c.links.back().first);
        std::string resolved;
        ASSERT_TRUE(resolveLinks(path, resolved));
        // The weak form is used because the dangling target does not exist yet, and plain
        // canonical would throw for it. Both sides go through it, so a temporary folder that is
        // itself reached through a link does not matter.
        EXPECT_EQ(std::filesystem::weakly_canonical(target), std::filesystem::weakly_canonical(resolved));
        std::string err;
        ASSERT_TRUE(writeFileAtomic(path, "new", false, &err)) << err;
        EXPECT_EQ("new", *readFile(target));
        for (const auto& link : c.links) {
            struct stat st{};
            // lstat looks at the link itself; stat would follow it and report a regular file even
            // when the link is intact.
            ASSERT_EQ(0, ::lstat(dir.file(link.first).c_str(), &st));
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << link.first << " is still a link";
        }
        if (c.targetExists) {
            EXPECT_EQ(0640u, modeOf(target)) << "the target keeps its mode";
        }
    }
    // Nothing but the written files and the links.
    EXPECT_EQ((std::vector<std::string>{"a.xml", "b.xml", "c.xml", "d.xml"}), folderEntries(dir.file("real")));
    EXPECT_EQ((std::vector<std::string>{"a.xml", "b.xml", "c.xml", "c2.xml", "d.xml"}),
              folderEntries(dir.file("links")));

    // A loop of links is refused and creates nothing.
    ASSERT_EQ(0, ::symlink("loop2", dir.file("links/loop1").c_str()));
    ASSERT_EQ(0, ::symlink("loop1", dir.file("links/loop2").c_str()));
    std::string err;
    EXPECT_FALSE(writeFileAtomic(dir.file("links/loop1"), "x", false, &err));
    EXPECT_NE(std::string::npos, err.find("cannot follow the links")) << err;
    // Five links from the cases and the two of the loop, with no temporary among them.
    EXPECT_EQ(7u, folderEntries(dir.file("links")).size());
}

// Temporaries left by interrupted writes go: those of a target before it is
// written, those of every target of a folder on request; other files stay.
TEST(SysFiles, StaleTemporariesOfTheWritersAreRemoved)
{
    TempDir dir;
    // Two name forms count as temporaries: a leading dot with ".tmp-" and six letters or digits,
    // and the plain name with ".tmp" and six letters or digits.
    const std::vector<std::string> ofTarget = {".project.xml.tmp-a1B2c3", "project.xml.tmpZz09Aa"};
    const std::vector<std::string> ofOthers = {".config.ini.tmp-QWErty", "qmz.settings.tmp123456"};
    // Near misses that must survive: three or seven characters instead of six, a dot among the
    // six, a dash in the form without a leading dot, and no target name before ".tmp-".
    const std::vector<std::string> unrelated = {
        ".hidden", ".project.xml.tmp-abc", ".project.xml.tmp-abcdefg", ".project.xml.tmp-ab.def",
        "project.xml.tmp-abcde", "project.xml.bak", ".tmp-abcdef", "notes.txt",
    };
    for (const auto* group : {&ofTarget, &ofOthers, &unrelated})
        for (const std::string& f : *group) vt::test::writeFile(dir.file(f), "x");
    ASSERT_TRUE(makeFolders(dir.file(".x.tmp-folder")));  // a folder of that form stays

    // The write sweeps only the leftovers of project.xml; those of config.ini and qmz.settings may
    // belong to other writers and are still there afterwards.
    ASSERT_TRUE(writeFileAtomic(dir.file("project.xml"), "saved"));
    std::vector<std::string> left = folderEntries(dir.path());
    for (const std::string& f : ofTarget)
        EXPECT_EQ(left.end(), std::find(left.begin(), left.end(), f)) << f;
    for (const auto* group : {&ofOthers, &unrelated})
        for (const std::string& f : *group) EXPECT_NE(left.end(), std::find(left.begin(), left.end(), f)) << f;

    // Returns how many files were removed: the two in ofOthers, as the write above already took
    // those of project.xml. The folder with a similar name is neither removed nor counted.
    EXPECT_EQ(2, removeStaleTemporariesIn(dir.path()));
    std::vector<std::string> expected = unrelated;
    expected.push_back("project.xml");
    expected.push_back(".x.tmp-folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, folderEntries(dir.path()));
    // A folder that does not exist counts as nothing to remove, not as an error.
    EXPECT_EQ(0, removeStaleTemporariesIn(dir.file("no-such-folder")));
}

// Many files of one folder: the temporaries of the named files go with one
// listing (others stay), and the files are written whole without the sweep.
TEST(SysFiles, TemporariesOfNamedFilesGoInOneSweep)
{
    TempDir dir;
    for (const char* f : {".a.csv.tmp-a1B2c3", "b.csv.tmpZz09Aa", ".c.csv.tmp-QWErty", ".a.csv.tmp-abc"})
        vt::test::writeFile(dir.file(f), "x");
    // One each for a.csv and b.csv. The one for c.csv stays because that file is not named, and
    // ".a.csv.tmp-abc" because three characters do not make a temporary's name.
    EXPECT_EQ(2, removeStaleTemporariesOf(dir.path(), {"a.csv", "b.csv"}));
    AtomicWriteOptions o;
    o.sweep = false;
    o.durable = false;
    ASSERT_TRUE(writeFileAtomic(dir.file("a.csv"), "whole", o));
    EXPECT_EQ("whole", vt::test::readFile(dir.file("a.csv")));
    EXPECT_EQ((std::vector<std::string>{".a.csv.tmp-abc", ".c.csv.tmp-QWErty", "a.csv"}), folderEntries(dir.path()));
}

TEST(SysShipped, LookupOrderAndFirstRunCopy)
{
    TempDir shipped;
    vt::test::ScopedDataFolder data;
    // This setting outlives the test, so it is reset on the last line; otherwise later lookups
    // would still point at a temporary folder.
    setResourceFolder(shipped.path());
    ASSERT_TRUE(makeFolders(shipped.file("lang")));
    vt::test::writeFile(shipped.file("sortorder"), "shipped");
    vt::test::writeFile(shipped.file("lang/en.txt"), "english");

    EXPECT_EQ(shipped.file("sortorder"), findShippedFile("sortorder"));
    EXPECT_EQ("", findShippedFile("no-such-file"));
    // This file normally exists, but an absolute path is not accepted as the name of a shipped
    // file.
    EXPECT_EQ("", findShippedFile("/etc/passwd"));
    EXPECT_EQ(shipped.file("sortorder"), findDataOrShippedFile("sortorder"));

    // The data folder's copy wins, and an existing copy is never overwritten.
    vt::test::writeFile(data.file("sortorder"), "user edited");
    EXPECT_EQ(data.file("sortorder"), findDataOrShippedFile("sortorder"));
    // The result counts the files that could not be provided, not the copies made. sortorder is
    // already there and lang/en.txt is copied with its subfolder, so only no-such-file counts and
    // the result is 1.
    EXPECT_EQ(1, copyFirstRunFiles({"sortorder", "lang/en.txt", "no-such-file"}));
    EXPECT_EQ("user edited", *readFile(data.file("sortorder")));
    EXPECT_EQ("english", *readFile(data.file("lang/en.txt")));
    setResourceFolder("");
}

TEST(SysShipped, FirstRunCreatesTheDataFolder)
{
    TempDir shipped, base;
    vt::test::writeFile(shipped.file("config.ini"), "[x]\n");
    std::string previous = dataFolder();
    setResourceFolder(shipped.path());
    // Neither new nor new/data exists, so the copy has to create the data folder first. The result
    // 0 then means that nothing failed.
    setDataFolder(base.file("new/data"));
    EXPECT_EQ(0, copyFirstRunFiles({"config.ini"}));
    EXPECT_EQ("[x]\n", *readFile(base.file("new/data/config.ini")));
    setDataFolder(previous);
    setResourceFolder("");
}

TEST(SysShipped, BuildTreeResourcesAreFound)
{
    // The build tree's resources folder is always among the searched ones.
    auto folders = resourceFolders();
    // The list ends with the build tree's folder, and its entries carry a trailing slash.
    EXPECT_EQ(std::string(VT_RESOURCE_DIR) + "/", folders.back());
}

TEST(SysProcess, ExitCodesAndArgumentsPassUnchanged)
{
    // For a program ended by a signal, code holds the signal number: the shell that sends TERM to
    // itself gives Signalled and 15, not an ordinary exit with 15.
    struct Case {
        std::vector<std::string> argv;
        RunResult::Status status;
        int code;
    } cases[] = {
        {{"true"}, RunResult::Exited, 0},
        {{"false"}, RunResult::Exited, 1},
        {{"/bin/sh", "-c", "exit 42"}, RunResult::Exited, 42},
        {{"/bin/sh", "-c", "kill -TERM $$"}, RunResult::Signalled, 15},
    };
    for (const auto& c : cases) {
        RunResult r = runProgram(c.argv);
        EXPECT_EQ(c.status, r.status) << c.argv.back();
        EXPECT_EQ(c.code, r.exitCode) << c.argv.back();
    }

    // No shell sees the arguments: quotes, spaces and shell syntax arrive as given.
    RunOptions opt;
    opt.captureOutput = true;
    // printf repeats its format for each argument, so every argument gets its own brackets. A
    // split, merged or dropped one would change their number, and the empty argument must appear
    // as [].
    RunResult r = runProgram({"printf", "[%s]", "a b", "c;d", "$(id)", "'q'", "", "-n"}, opt);
    ASSERT_EQ(RunResult::Exited, r.status) << r.error;
    EXPECT_TRUE(r.ok());
    EXPECT_EQ("[a b][c;d][$(id)]['q'][][-n]", r.output);

    // Both streams go into the one output string, in the order written.
    r = runProgram({"/bin/sh", "-c", "echo out; echo err >&2"}, opt);
    EXPECT_EQ("out\nerr\n", r.output);
}

TEST(SysProcess, LargeOutputIsCollectedWhileWaiting)
{
    RunOptions opt;
    opt.captureOutput = true;
    // Three million bytes are far more than a pipe holds. If the output were read only after the
    // program ended, head would block on a full pipe and never end.
    RunResult r = runProgram({"head", "-c", "3000000", "/dev/zero"}, opt);
    EXPECT_TRUE(r.ok()) << r.exitCode;
    EXPECT_EQ(3000000u, r.output.size());
}

TEST(SysProcess, WorkingFolder)
{
    TempDir dir;
    RunOptions opt;
    opt.captureOutput = true;
    opt.workingFolder = dir.path();
    RunResult r = runProgram({"pwd"}, opt);
    ASSERT_TRUE(r.ok()) << r.error;
    // The path is resolved first, because the temporary folder may be reached through a link while
    // pwd reports the real location.
    std::string expected = std::filesystem::canonical(dir.path()).string() + "\n";
    EXPECT_EQ(expected, r.output);
}

TEST(SysProcess, FailureToStart)
{
    // A path that does not exist, a name not found on PATH, an empty argument list and an empty
    // program name all have to come back as FailedToStart with a reason.
    for (const std::vector<std::string>& argv : {std::vector<std::string>{"/nonexistent/program"},
                                                 std::vector<std::string>{"vt-no-such-program-on-path"},
                                                 std::vector<std::string>{}, std::vector<std::string>{""}}) {
        RunResult r = runProgram(argv);
        EXPECT_EQ(RunResult::FailedToStart, r.status);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.error.empty());
    }
    std::string err;
    EXPECT_FALSE(startProgram({"/nonexistent/program"}, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_TRUE(startProgram({"true"}));
}

TEST(SysProcess, TimeoutKillsTheProgramAndItsChildren)
{
    TempDir dir;
    std::string marker = dir.file("marker");
    RunOptions opt;
    opt.timeout = std::chrono::milliseconds(200);
    auto t0 = std::chrono::steady_clock::now();
    // The shell's child would write the marker after 2 s unless it is killed too.
    RunResult r = runProgram({"/bin/sh", "-c", "(sleep 2; echo late > '" + marker + "') & sleep 30"}, opt);
    auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_EQ(RunResult::TimedOut, r.status);
    EXPECT_FALSE(r.ok());
    // Far below the 30 s the shell would sleep, yet with plenty of room above the 200 ms limit for
    // a busy machine.
    EXPECT_LT(waited, std::chrono::seconds(10));
    // The child would write about 2 s after its start. Waiting 2.5 s more makes a missing marker
    // mean that it was killed, not that it is still sleeping.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_FALSE(fileExists(marker));
}

TEST(SysProcess, ChildHoldingTheOutputOpenDoesNotBlock)
{
    RunOptions opt;
    opt.captureOutput = true;
    opt.timeout = std::chrono::milliseconds(300);
    // The background sleep inherits the output pipe and keeps it open for 3 s after the shell has
    // ended. The result must still be Exited, not TimedOut, with all that was written before: the
    // shell's own end decides, not the end of the pipe.
    RunResult r = runProgram({"/bin/sh", "-c", "echo hi; sleep 3 & echo done"}, opt);
    EXPECT_EQ(RunResult::Exited, r.status);
    EXPECT_EQ(0, r.exitCode);
    EXPECT_EQ("hi\ndone\n", r.output);
}

TEST(SysNames, GuidUserHost)
{
    std::regex guid("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string g = newGuidText();
        // 32 hex digits in groups of 8, 4, 4, 4 and 12, and four dashes.
        EXPECT_EQ(36u, g.size());
        EXPECT_TRUE(std::regex_match(g, guid)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(100u, seen.size());
    EXPECT_FALSE(userName().empty());
    EXPECT_FALSE(hostName().empty());
    // rfind with position 0 tests only the start of the text, so this refuses loopback addresses.
    // An empty list passes, as on a machine without a network.
    for (const auto& a : hostAddresses()) EXPECT_NE(0u, a.rfind("127.", 0)) << a;
}

TEST(SysRandom, SeedRepeatsAndRangesHold)
{
    setRandomSeed(1234);
    std::vector<double> a;
    for (int i = 0; i < 50; ++i) a.push_back(randomReal(0, 6));
    setRandomSeed(1234);
    std::vector<double> b;
    for (int i = 0; i < 50; ++i) b.push_back(randomReal(0, 6));
    // Exact comparison is right here: the same seed must repeat the same 50 draws bit for bit.
    EXPECT_EQ(a, b);
    setRandomSeed(1235);
    // Both are the first draw after seeding, so a difference comes from the seed alone.
    EXPECT_NE(a.front(), randomReal(0, 6));

    std::set<int> values;
    for (int i = 0; i < 2000; ++i) {
        double d = randomReal(-1.5, 2.5);
        EXPECT_GE(d, -1.5);
        EXPECT_LE(d, 2.5);
        int v = randomInt(-2, 3);
        EXPECT_GE(v, -2);
        EXPECT_LE(v, 3);
        values.insert(v);
    }
    // Both ends belong to the range: -2 to 3 makes six values. With 2000 draws, missing one of
    // them by chance is practically impossible.
    EXPECT_EQ(6u, values.size());
    EXPECT_EQ(4, randomInt(4, 4));
    // A reversed range gives the first bound instead of failing.
    EXPECT_EQ(4, randomInt(4, 1));
    // Ends the fixed sequence, so later code in this process does not go on drawing from seed
    // 1235.
    setRandomSeedFromClock();
}

TEST(SysDataFolder, ProgramDataDirLineNamesAFolder)
{
    struct Case {
        const char* line;
        const char* expected;
    };
    // Spaces around the path and a carriage return from a CR LF line are dropped, and exactly one
    // slash ends the result. "../" is joined as text and not resolved. A blank line gives an empty
    // result, not the program's folder.
    const Case cases[] = {
        {"/srv/vesk", "/srv/vesk/"},
        {"  /srv/vesk/  ", "/srv/vesk/"},
        {"data", "/opt/vesk/bin/data/"},  // relative: beside the program, not the working folder
        {"../share/vesk\r", "/opt/vesk/bin/../share/vesk/"},
        {"", ""},
        {"   ", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vt::sys::dataFolderFromSetting(c.line, "/opt/vesk/bin/"), c.expected) << '"' << c.line << '"';
}
