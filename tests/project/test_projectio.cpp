/*
 * Exercises saving, loading, naming, recovery copies and progress reports of project files on real
 * temporary folders. IoFixture makes a generated sample the current project, marks it changed and
 * routes popups and file choices into vectors. A test sets answer, calls a command and then looks
 * at the result code, the popups, the files and the global state. The project, its name, the
 * services, settings, hooks, clock and write fault are shared by the whole process, so SetUp and
 * TearDown have to set and undo them around each test. SaveXml takes model, path and header as
 * arguments, while SaveXmlFile works on the current project and its name.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "model/services.h"
#include "support/modelcompare.h"
#include "platform/sys.h"
#include "platform/xml.h"
#include "project/configini.h"
#include "project/projectfile.h"
#include "project/projectgen.h"
#include "project/projectio.h"
#include "project/recovery.h"
#include "project/settingsfiles.h"
#include "support/testsupport.h"

using vt::test::LogCapture;
using vt::test::readFile;
using vt::test::ScopedDataFolder;
using vt::test::TempDir;
using vt::test::writeFile;

namespace {

// A current project from the sample, fixed clock, captured popups.
struct IoFixture : ::testing::Test {
    ScopedDataFolder data;
    TempDir dir;
    std::vector<std::string> popups;
    // Titles of the file questions, one entry per call of chooseFile, so its size tells how often
    // the user was asked.
    std::vector<std::string> asked;
    // What the file chooser returns next; an empty text stands for a cancelled question.
    std::string answer;
    Services savedServices;
    Settings savedSettings;

    void SetUp() override
    {
        // Taken before anything below is replaced, so that TearDown can put the former values
        // back.
        savedServices = services();
        savedSettings = settings();
        services().messagePopup = [this](const std::string&, const std::string& m) { popups.push_back(m); };
        services().confirmPopup = [](const std::string&, const std::string&) { return 1; };
        // Saved files hold a timestamp and backup names hold the time, so comparing them needs a
        // clock that stands still. 25 December 2026 is a Friday, so weekday 4 counts from Monday
        // as 0.
        vt::sys::setClock([] {
            vt::sys::DateTime t;
            t.year = 2026, t.month = 12, t.day = 25, t.hour = 14, t.minute = 5, t.second = 9, t.weekday = 4;
            return t;
        });
        // Start from default hooks, then set just the two that the fixture needs; tests add others
        // such as publish or confirmDataLoss themselves.
        projectIoHooks() = ProjectIoHooks();
        projectIoHooks().showMessage = [this](const std::string&, const std::string& m) { popups.push_back(m); };
        projectIoHooks().chooseFile = [this](const std::string& title, const std::string&, bool) {
            asked.push_back(title);
            return answer;
        };
        ProjectFileHeader h;
        ReplaceProject(GenerateSampleProject(2, &h));
        ClearProjectName();
        DiscardConfig();
        // Tests begin with unsaved changes, so a check that a failed save keeps the changed state
        // has something to keep.
        NeedToBeSaved(1);
    }
    void TearDown() override
    {
        // A test that stops at an ASSERT may leave its fault set, and the saves of the next test
        // would then fail.
        vt::xml::setWriteFault(vt::xml::FaultStage::None);
        vt::sys::setClock({});
        // The services and hooks set in SetUp hold lambdas that capture this fixture, so they must
        // be gone before it is destroyed.
        services() = savedServices;
        settings() = savedSettings;
        projectIoHooks() = ProjectIoHooks();
        projectFileProgress() = ProjectFileProgress();
        ClearProjectName();
        DiscardConfig();
        NeedToBeSaved(0);
        ReplaceProject(nullptr);
    }
    // Searches all popups collected so far for a part of the text, so tests that look at one step
    // clear the vector first.
    bool popupHas(const std::string& fragment) const
    {
        for (const std::string& p : popups)
            if (p.find(fragment) != std::string::npos) return true;
        return false;
    }
};

// Returns the permission bits alone, for example 0600 for a file that only its owner may read and
// write. A failed stat gives -1, which no real mode can equal.
int fileMode(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

}  // namespace

TEST_F(IoFixture, FailedSaveKeepsTheOldFileTheNameAndTheChangedState)
{
    const std::string path = dir.file("p.xml");
    writeFile(path, "<root/>");
    SetProjectName(path);
    // Fails the save at each stage in turn. The old content must survive even a failed rename, so
    // the target cannot be the file that is being written.
    for (auto stage : {vt::xml::FaultStage::Write, vt::xml::FaultStage::Sync, vt::xml::FaultStage::Rename}) {
        popups.clear();
        vt::xml::setWriteFault(stage);
        EXPECT_EQ(-1, SaveXmlFile());
        EXPECT_EQ("<root/>", readFile(path));
        EXPECT_TRUE(IsProjectChanged());
        EXPECT_EQ(path, CurrentProjectName());
        // The conditional keeps the failure message from reading popups[0] when no popup was
        // shown.
        EXPECT_TRUE(popupHas("p.xml")) << (popups.empty() ? "" : popups[0]);
    }
    // The same save now succeeds, which shows that the failed attempts left nothing behind that
    // blocks a retry.
    vt::xml::setWriteFault(vt::xml::FaultStage::None);
    EXPECT_EQ(0, SaveXmlFile());
    EXPECT_FALSE(IsProjectChanged());
    EXPECT_NE(std::string::npos, readFile(path).find("<schedules>"));
}

// A project file, config.ini or qmz.settings that is a symbolic link is
// saved into the file the link names; the link stays a link.
TEST_F(IoFixture, SavesThroughASymbolicLinkWriteTheFileItNames)
{
    ASSERT_TRUE(vt::sys::makeFolders(dir.file("real")));
    struct Case {
        const char* name;
        std::string link;
        std::function<int()> save;
        const char* written;  // a text the saved file holds
    };
    // WriteConfig gets a bare name and SaveMiscDefaults none at all, so both must resolve to the
    // data folder, where the links are made. None of the expected texts occurs in the old content,
    // so finding one proves that the target was rewritten.
    const Case cases[] = {
        {"project file", dir.file("p.xml"), [this] { return SaveFile(dir.file("p.xml")); }, "<schedules>"},
        {"config.ini", data.file("config.ini"), [] { return WriteConfig("config.ini"); }, "language="},
        {"qmz.settings", data.file("qmz.settings"), [] { return SaveMiscDefaults(); }, "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string real = dir.file(std::string("real/") + c.name);
        writeFile(real, "old");
        ASSERT_EQ(0, ::symlink(real.c_str(), c.link.c_str()));
        ASSERT_EQ(0, c.save());
        struct stat st{};
        // lstat looks at the link itself; stat would follow it and report the target as a regular
        // file.
        ASSERT_EQ(0, ::lstat(c.link.c_str(), &st));
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";
        EXPECT_NE(std::string::npos, readFile(real).find(c.written)) << readFile(real);
    }
    EXPECT_EQ(3u, static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.file("real")),
                                                    std::filesystem::directory_iterator())))
        << "no temporary file is left beside the targets";
    EXPECT_TRUE(popups.empty());
}

// A file with more records than the stores hold loads without them and
// without its name, so that a Save cannot overwrite it with fewer records.
TEST_F(IoFixture, AFileBeyondAStoreLimitLoadsUnnamed)
{
    struct Case {
        int rooms;
        bool named;
    };
    // Three rooms too many and exactly the limit. The first load drops three, hence the "rooms: 3"
    // in the popup; the second fits and keeps its name.
    for (const Case& c : {Case{MAX_ROOMS + 3, false}, Case{MAX_ROOMS, true}}) {
        SCOPED_TRACE(c.rooms);
        std::string rooms;
        for (int i = 1; i <= c.rooms; ++i)
            rooms += "<room id=\"" + std::to_string(i) + "\" name=\"R\" num_of_seats=\"1\"/>";
        const std::string path = dir.file("big.xml");
        const std::string file = "<root><creator build=\"2656\"/><rooms>" + rooms + "</rooms></root>";
        writeFile(path, file);
        ClearProjectName();
        popups.clear();
        ASSERT_EQ(0, LoadFile(path));
        EXPECT_EQ(static_cast<size_t>(std::min(c.rooms, MAX_ROOMS)), P().roomArray.size());
        EXPECT_EQ(c.named ? path : "", CurrentProjectName());
        EXPECT_EQ(c.named ? 1 : 0, ProjectNamed());
        // SetUp left the project marked as changed, so the complete load has to clear the mark
        // while the shortened one has to end up with it set.
        EXPECT_EQ(!c.named, IsProjectChanged());
        EXPECT_EQ(!c.named, popupHas("rooms: 3")) << (popups.empty() ? "" : popups[0]);
        EXPECT_EQ(!c.named, popupHas("without a name"));
        if (c.named) continue;
        // Save asks for a name; cancelling it leaves the file whole.
        answer = "";
        asked.clear();
        EXPECT_EQ(-1, SaveXmlFile());
        EXPECT_EQ(1u, asked.size());
        EXPECT_EQ(file, readFile(path));
    }
}

TEST_F(IoFixture, SaveIntoAMissingFolderFailsClearly)
{
    // The name is chosen but the write fails, so the project must not take the name over: it stays
    // unnamed and changed.
    answer = dir.file("no/such/folder/p.xml");
    EXPECT_EQ(-1, SaveXmlFile());
    EXPECT_EQ(0, ProjectNamed());
    EXPECT_EQ("", CurrentProjectName());
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_TRUE(popupHas("no/such/folder"));
}

TEST_F(IoFixture, SaveAsksForANameOnceAndSaveAsAlways)
{
    // The count of questions follows the steps: one for the cancelled save, a second for
    // first.xml, and still two after saving again under the known name.
    answer = "";
    EXPECT_EQ(-1, SaveXmlFile());  // cancelled
    EXPECT_EQ(1u, asked.size());
    answer = dir.file("first.xml");
    ASSERT_EQ(0, SaveXmlFile());
    EXPECT_EQ(1, ProjectNamed());
    EXPECT_EQ(answer, CurrentProjectName());
    EXPECT_EQ(answer, GetLastOpenedFile().value_or(""));
    NeedToBeSaved(1);
    EXPECT_EQ(0, SaveXmlFile());
    EXPECT_EQ(2u, asked.size());  // no question with a name
    // The name and the named flag are separate state. With both cleared, Save as sets the name but
    // the flag stays 0.
    ClearProjectName();
    answer = dir.file("second.xml");
    ASSERT_EQ(0, SaveAsXmlFile());
    EXPECT_EQ(0, ProjectNamed());  // Save as leaves the flag
    EXPECT_EQ(answer, CurrentProjectName());
    EXPECT_TRUE(vt::sys::fileExists(dir.file("second.xml")));
}

// Save as starts beside the current project; a shipped sample is never
// offered for writing over (home folder, the sample's name), and Save on a
// sample asks for a name instead of writing into the program's files.
TEST_F(IoFixture, SaveAsStartsBesideTheProjectAndNeverOnAShippedSample)
{
    TempDir home, shipped;
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may invalidate the pointer that getenv returned; afterwards oldHome
    // serves just to tell whether HOME was set.
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);
    setenv("VT_RESOURCE_DIR", shipped.path().c_str(), 1);
    ASSERT_TRUE(vt::sys::makeFolders(shipped.file("samples")));
    const std::string sample = shipped.file("samples/sample_uni_lng2.xml");
    writeFile(sample, "<shipped/>");
    std::vector<std::string> starts;
    // Replaces the fixture's chooser to record the start path instead of the title, so asked stays
    // empty in this test.
    projectIoHooks().chooseFile = [&](const std::string&, const std::string& start, bool) {
        starts.push_back(start);
        return answer;
    };
    const std::string own = dir.file("urnik.xml");
    // Ends in exactly one slash whether or not the temporary folder's path already has one, so the
    // expected paths compare as plain text.
    const std::string homeSlash = home.path() + (home.path().back() == '/' ? "" : "/");
    // A user's own file is offered as it stands. The sample keeps its file name but moves to the
    // home folder, and an unnamed or database project gives just the folder.
    struct Case {
        std::string current, start;
    } cases[] = {
        {own, own},
        {sample, homeSlash + "sample_uni_lng2.xml"},
        {"", homeSlash},
        {DATABASE_PROJECT, homeSlash},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(c.start, SaveAsStartPath(c.current));
    }
    // The commands: Save as on the sample starts at home; Save on the sample
    // asks too, and the shipped file stays as it was.
    SetProjectName(sample);
    answer = "";
    EXPECT_EQ(-1, SaveAsXmlFile());
    EXPECT_EQ(-1, SaveXmlFile());
    ASSERT_EQ(2u, starts.size());
    EXPECT_EQ(homeSlash + "sample_uni_lng2.xml", starts[0]);
    EXPECT_EQ(homeSlash + "sample_uni_lng2.xml", starts[1]);
    EXPECT_EQ("<shipped/>", readFile(sample));
    // Once saved under a name outside the shipped folder the project counts as the user's own, so
    // the next Save as starts at that file.
    answer = homeSlash + "mine.xml";
    ASSERT_EQ(0, SaveXmlFile());
    EXPECT_EQ(answer, CurrentProjectName());
    EXPECT_EQ("<shipped/>", readFile(sample));
    answer = "";
    EXPECT_EQ(-1, SaveAsXmlFile());
    EXPECT_EQ(homeSlash + "mine.xml", starts.back());
    unsetenv("VT_RESOURCE_DIR");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
}

TEST_F(IoFixture, BackupCopyHoldsThePreviousFile)
{
    const std::string path = dir.file("p.xml");
    writeFile(path, "<root><previous/></root>");
    // Mode 1 keeps the previous file under a visible name, while mode 2 below puts a dot in front
    // of the same name.
    settings().advanced.KeepFilesMode = 1;
    ASSERT_EQ(0, SaveFile(path));
    // The copy name puts date and time before the extension: 25 December 2026, 14:05:09 turns
    // p.xml into p_12-25-2026_140509.xml.
    EXPECT_EQ(dir.file("p_12-25-2026_140509.xml"), GetCopyName(path));
    EXPECT_EQ("<root><previous/></root>", readFile(dir.file("p_12-25-2026_140509.xml")));
    EXPECT_NE(std::string::npos, readFile(path).find("<schedules>"));

    settings().advanced.KeepFilesMode = 2;
    // Read before the second save, which replaces this content; the hidden copy must hold these
    // bytes.
    const std::string saved = readFile(path);
    ASSERT_EQ(0, SaveFile(path));
    EXPECT_EQ(saved, readFile(dir.file(".p_12-25-2026_140509.xml")));

    settings().advanced.KeepFilesMode = 0;
    ASSERT_EQ(0, SaveFile(dir.file("new.xml")));  // nothing to keep for a new file
    EXPECT_FALSE(vt::sys::fileExists(dir.file("new_12-25-2026_140509.xml")));
    // A name without an extension, shorter than .xml itself, must still come through whole at the
    // front of the copy name.
    EXPECT_EQ("ab", GetCopyName("ab").substr(0, 2));
}

TEST_F(IoFixture, DatabaseWithoutADatabaseLayerChangesNothing)
{
    // The address tells whether the project object was exchanged; a refused load must leave the
    // same one in place.
    Project* before = &P();
    EXPECT_EQ(-1, SaveFile(DATABASE_PROJECT));
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_TRUE(popupHas("No database"));
    EXPECT_EQ(-1, LoadFile(DATABASE_PROJECT));
    EXPECT_EQ(before, &P());
    int published = 0;
    // Gives 1 on the first call and 0 afterwards. SaveFile hands the result on, and only the 0
    // clears the changed mark.
    projectIoHooks().publish = [&] { return ++published == 1 ? 1 : 0; };
    EXPECT_EQ(1, SaveFile(DATABASE_PROJECT));  // a failed publish keeps the changes marked
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_EQ(0, SaveFile(DATABASE_PROJECT));
    EXPECT_FALSE(IsProjectChanged());
}

TEST_F(IoFixture, FailedLoadKeepsThePreviousProject)
{
    const std::string good = dir.file("good.xml");
    ASSERT_EQ(0, SaveFile(good));
    SetProjectName(good);
    ASSERT_EQ(0, LoadFile(good));
    Project* before = &P();
    // The serialised project shows changes of content that comparing the address alone would miss.
    const std::string snapshot = ProjectToXmlBytes(P(), ProjectFileHeader::current());
    const Settings settingsBefore = settings();

    // Three ways to fail: a text cut off inside a tag, well-formed XML with the wrong root
    // element, and a file that does not exist.
    writeFile(dir.file("bad.xml"), "<root><rooms><room id=\"1\" name=\"R\"");
    writeFile(dir.file("wrong.xml"), "<other/>");
    for (const char* name : {"bad.xml", "wrong.xml", "missing.xml"}) {
        popups.clear();
        EXPECT_NE(0, LoadFile(dir.file(name))) << name;
        EXPECT_EQ(before, &P()) << name;
        EXPECT_EQ(snapshot, ProjectToXmlBytes(P(), ProjectFileHeader::current())) << name;
        EXPECT_EQ(settingsBefore.settingsFlags, settings().settingsFlags);
        EXPECT_EQ(good, CurrentProjectName()) << name;
        EXPECT_TRUE(popupHas(name)) << name;
    }
    popups.clear();
    EXPECT_NE(0, LoadFile(dir.file("bad.xml"), true));  // silent: the failure, no popup
    EXPECT_TRUE(popups.empty());
}

TEST_F(IoFixture, LoadMakesTheFileCurrentWithItsSettings)
{
    const std::string path = dir.file("p.xml");
    // The changes go into a copy of the header and not into the global settings, so the values
    // found after the load must come from the file.
    ProjectFileHeader h = ProjectFileHeader::current();
    h.misc.defaultSeats = 77;
    h.misc.settingsFlags = 0x1234;
    h.schoolYear.orgName = "Fakulteta";
    ASSERT_EQ(0, SaveXml(path, P(), h));
    const std::string expected = readFile(path);
    ReplaceProject(nullptr);
    int checked = 0;
    // Any updates reported here have to mark the project changed: the mark is cleared just before
    // the load, and the 2 returned by the hook sets it again.
    projectIoHooks().checkDBForUpdates = [&](int showLog) {
        checked = showLog;
        return 2;
    };
    NeedToBeSaved(0);
    ASSERT_EQ(0, LoadFile(path));
    EXPECT_EQ(1, checked);
    EXPECT_TRUE(IsProjectChanged());  // the database check imported something
    EXPECT_EQ(77, settings().defaultSeats);
    EXPECT_EQ(0x1234u, settings().settingsFlags);
    EXPECT_EQ("Fakulteta", schoolYearSettings().orgName);
    EXPECT_EQ(1, ProjectNamed());
    EXPECT_EQ(path, GetLastOpenedFile().value_or(""));
    EXPECT_EQ(12, static_cast<int>(P().roomArray.size()));
    // The header is built anew from the loaded settings, so equal bytes show that model and
    // settings both survive a save and a load.
    ASSERT_EQ(0, SaveXml(dir.file("again.xml"), P(), ProjectFileHeader::current()));
    EXPECT_EQ(expected, readFile(dir.file("again.xml")));
}

// Unsaved changes are lost only when the load's confirmation hook says so;
// without a hook such a load is refused (nothing is asked of the user here).
TEST_F(IoFixture, LoadOverUnsavedChangesNeedsTheConfirmation)
{
    const std::string path = dir.file("other.xml");
    ASSERT_EQ(0, SaveXml(path, P(), ProjectFileHeader::current()));
    // The file keeps all 12 rooms and memory now has 11, so the room count shows which of the two
    // projects is current.
    P().roomArray.pop_back();
    const size_t changedRooms = P().roomArray.size();
    std::vector<std::string> questions;
    // Answers yes and records the question, so a load that asked through this popup would be
    // noticed at the end.
    services().confirmPopup = [&](const std::string&, const std::string& q) {
        questions.push_back(q);
        return 1;
    };
    answer = path;
    struct Case {
        const char* name;
        int hook;  // -1 none, 0 no, 1 yes
        bool loaded;
    };
    // The yes case has to come last, because it replaces the project with the 11 rooms that the
    // earlier cases expect to keep.
    for (const Case& c : {Case{"no hook", -1, false}, Case{"no", 0, false}, Case{"yes", 1, true}}) {
        SCOPED_TRACE(c.name);
        NeedToBeSaved(1);
        asked.clear();
        int confirmations = 0;
        projectIoHooks().confirmDataLoss = nullptr;
        if (c.hook >= 0)
            projectIoHooks().confirmDataLoss = [&, c] {
                ++confirmations;
                return c.hook == 1;
            };
        LoadXmlFile();
        EXPECT_EQ(c.hook >= 0 ? 1 : 0, confirmations);
        EXPECT_EQ(c.loaded ? 1u : 0u, asked.size());  // the file is asked for only after a yes
        EXPECT_EQ(c.loaded ? changedRooms + 1 : changedRooms, P().roomArray.size());
        EXPECT_EQ(!c.loaded, IsProjectChanged());
    }
    EXPECT_TRUE(questions.empty());  // the project layer asks nothing itself
}

TEST_F(IoFixture, RecoveryCopiesLoadUnnamedAndAreWrittenOwnerOnly)
{
    const std::string recovery = RecoveryFileName(data.path(), 1, vt::sys::now());
    ASSERT_EQ(0, SaveXml(recovery, P(), ProjectFileHeader::current()));
    EXPECT_EQ(0600, fileMode(recovery));
    const std::string time = RecoveryTimeText(vt::sys::now());
    // Both the folder and the form of the name decide. The same name counts as a copy directly in
    // the data folder, but not in another folder or in a subfolder.
    struct Case {
        std::string path;
        bool copy;
    } cases[] = {
        {recovery, true},
        {data.file("9RECOVER" + time + ".xml"), true},
        {data.file("1OLDFILE" + time + ".xml"), true},  // the old-day copy is replaced by the rotation too
        {dir.file("9RECOVER" + time + ".xml"), false},  // not in the data folder
        {data.file("sub/9RECOVER" + time + ".xml"), false},
        {data.file("RECOVERED plan.xml"), false},       // a user's own file
        {data.file("plan RECOVER.xml"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsRecoveryCopy(c.path), c.copy) << c.path;
    // A project opened from the old-day copy is not saved back into it either.
    const std::string oldDay = data.file("1OLDFILE" + time + ".xml");
    ASSERT_EQ(0, SaveXml(oldDay, P(), ProjectFileHeader::current()));
    ASSERT_EQ(0, LoadFile(oldDay));
    EXPECT_EQ("", CurrentProjectName());
    EXPECT_EQ(0, ProjectNamed());
    // The project is given a name first, since the load before left it empty and the check below
    // could not show that this load clears it.
    SetProjectName(dir.file("old.xml"));
    ASSERT_EQ(0, LoadFile(recovery));
    EXPECT_EQ("", CurrentProjectName());
    EXPECT_EQ(0, ProjectNamed());
    EXPECT_TRUE(IsProjectChanged());
    answer = dir.file("rescued.xml");
    ASSERT_EQ(0, SaveXmlFile());
    EXPECT_EQ(1u, asked.size());
    EXPECT_EQ(answer, CurrentProjectName());
}

TEST_F(IoFixture, ARecoverySaveDuringASaveReturnsAtOnce)
{
    LogCapture log;
    int inner = 1;
    auto during = [&](const std::string&) {
        // Runs inside the outer save. Nothing but the path, a RECOVER file in the data folder,
        // marks it as a recovery save. Since inner starts at 1, the -1 expected below also proves
        // that the callback ran.
        inner = SaveXml(data.file("RECOVER_2.xml"), P(), ProjectFileHeader::current());
        return true;
    };
    ASSERT_EQ(0, SaveXml(dir.file("p.xml"), P(), ProjectFileHeader::current(), nullptr, during));
    EXPECT_EQ(-1, inner);
    EXPECT_FALSE(vt::sys::fileExists(data.file("RECOVER_2.xml")));
    EXPECT_TRUE(log.contains("Recovery save skipped"));
    // The same call succeeds once the outer save has ended, so the refusal does not outlast it.
    EXPECT_EQ(0, SaveXml(data.file("RECOVER_2.xml"), P(), ProjectFileHeader::current()));
}

TEST_F(IoFixture, LessonsThatCannotStandAreSkippedOnSave)
{
    Project& p = P();
    p.scheduleArray.clear();
    Schedule ok;
    ok.id = 1;
    ok.course_id = p.courseMap.at(0)->id;
    ok.turn_part_id = p.courseMap.at(0)->courseParts.at(0)->turns.at(0)->turnParts.at(0)->id;
    // The day has 30 slots and the end is exclusive: 28 + 2 = 30 just fits, while the copy
    // starting at 29 reaches 31 and is skipped.
    ok.start = 28;
    ok.duration = 2;
    // Each copy differs from the valid lesson in one fault besides its id, so each log message can
    // be traced to a single cause.
    Schedule past = ok, noCourse = ok, noPart = ok;
    past.id = 2, past.start = 29;
    noCourse.id = 3, noCourse.course_id = 0;
    noPart.id = 4, noPart.turn_part_id = 99999;
    p.scheduleArray = {ok, past, noCourse, noPart};
    LogCapture log;
    SaveReport r;
    ASSERT_EQ(0, SaveXml(dir.file("p.xml"), p, ProjectFileHeader::current(), &r));
    EXPECT_EQ(3, r.skippedLessons);
    EXPECT_TRUE(log.contains("Saving schedule id=2 was skipped because it exceeds last time slot (31 > 30)"));
    EXPECT_TRUE(log.contains("Saving schedule id=3 was skipped because its course 0 is not defined."));
    EXPECT_TRUE(log.contains("Saving schedule id=4 was skipped because its turn part 99999 is not defined."));
    std::string bytes = readFile(dir.file("p.xml"));
    EXPECT_NE(std::string::npos, bytes.find("units_in_day=\"28\""));
    // No log message may contain a tutor's password. Empty passwords are passed over because
    // searching for an empty text succeeds at position 0 of any message.
    for (const auto& e : log.entries()) {
        for (const Tutor& t : p.tutorArray)
            if (!t.password.empty()) {
                EXPECT_EQ(std::string::npos, e.message.find(t.password));
            }
    }
}

TEST_F(IoFixture, EmptyProjectWritesEmptySections)
{
    // A null argument leaves an empty project that P() can still refer to, and saving it must
    // work.
    ReplaceProject(nullptr);
    ASSERT_EQ(0, SaveFile(dir.file("empty.xml")));
    std::string bytes = readFile(dir.file("empty.xml"));
    EXPECT_NE(std::string::npos, bytes.find("<programs />"));
    EXPECT_NE(std::string::npos, bytes.find("<creator product_name=\"Vesk Timetable\" version=\"6.84\" subversion=\"0\" "
                                            "build=\"2656\" mode=\"enhanced\" timestamp=\"12-25-2026 14:05:09\" />"));
    ASSERT_EQ(0, LoadFile(dir.file("empty.xml")));
    // The file holds no programme, so the one found here is the default that a load supplies.
    EXPECT_EQ(1u, P().programArray.size());
    EXPECT_EQ(30, P().timeList.count);
}

TEST_F(IoFixture, AUserSaveDuringASaveGivesUpAfterABoundedWait)
{
    int inner = 0;
    auto during = [&](const std::string&) {
        // This save runs within the outer one, which cannot finish until the callback returns, so
        // waiting without a limit would hang here. Starting inner at 0, the success value, makes
        // the -1 come from the call itself.
        inner = SaveXml(dir.file("other.xml"), P(), ProjectFileHeader::current());
        return true;
    };
    ASSERT_EQ(0, SaveXml(dir.file("p.xml"), P(), ProjectFileHeader::current(), nullptr, during));
    EXPECT_EQ(-1, inner);
    EXPECT_FALSE(vt::sys::fileExists(dir.file("other.xml")));
}

// The result counts the file's lessons held in the given rooms: all of them for the full room
// list, 0 for an empty list and -1 for a missing file. The current project must serialise to the
// same bytes before and after.
TEST_F(IoFixture, BlocksImportLooksAtTheLessonsRooms)
{
    ASSERT_EQ(0, SaveXml(dir.file("p.xml"), P(), ProjectFileHeader::current()));
    const std::string before = ProjectToXmlBytes(P(), ProjectFileHeader::current());
    EXPECT_EQ(static_cast<int>(P().scheduleArray.size()), importBlocks(dir.file("p.xml"), P().roomArray));
    EXPECT_EQ(0, importBlocks(dir.file("p.xml"), {}));
    EXPECT_EQ(-1, importBlocks(dir.file("missing.xml"), P().roomArray));
    EXPECT_EQ(before, ProjectToXmlBytes(P(), ProjectFileHeader::current()));
}

TEST_F(IoFixture, SavesAndLoadsReportTheirProgressButRecoverySavesDoNot)
{
    std::vector<std::string> sections;
    std::vector<int> percents;
    projectFileProgress().section = [&](const std::string& s) { sections.push_back(s); };
    projectFileProgress().percent = [&](int p) { percents.push_back(p); };
    // Done first, while both vectors are still empty, so any report from the recovery save would
    // show.
    ASSERT_EQ(0, SaveXml(data.file("RECOVER_3.xml"), P(), ProjectFileHeader::current()));
    EXPECT_TRUE(sections.empty());
    ASSERT_EQ(0, SaveXml(dir.file("p.xml"), P(), ProjectFileHeader::current()));
    EXPECT_EQ(9u, sections.size());
    // Required before back(), which is undefined on an empty vector.
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(100, percents.back());
    for (int p : percents) EXPECT_TRUE(p >= 0 && p <= 100);
    // Cleared so that the nine sections counted below belong to the load alone and are not added
    // to those of the save.
    sections.clear();
    percents.clear();
    ASSERT_EQ(0, LoadFile(dir.file("p.xml")));
    EXPECT_EQ(9u, sections.size());
    EXPECT_EQ(100, percents.back());
}
