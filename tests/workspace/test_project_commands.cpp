// The import, undo-import and new-project screens and the file commands,
// driven offscreen in the running program.
#include <gtest/gtest.h>

#include "engine/conflicts.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/sys.h"
#include "platform/ui/ui.h"
#include "project/projectfile.h"
#include "project/projectio.h"
#include "project/projectmerge.h"
#include "shellfixture.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "workspace/conflictsscreen.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {


// Gathers the values of the ticked rows, not their positions, in the order of the list. The vector
// comparisons in the tests therefore pin down that order as well as which components are ticked.
std::vector<int> checkedValues(int panel)
{
    std::vector<int> out;
    for (int i = 0; i < ui::itemCount(panel, "LISTBOX"); ++i)
        if (ui::isItemChecked(panel, "LISTBOX", i)) out.push_back(ui::itemValue(panel, "LISTBOX", i));
    return out;
}

// Both builders below work on the same P(), so a test calls writeSource first and buildOpen
// second. The counts in the tests rely on the open project then holding only what buildOpen put
// there.
class ProjectCommands : public ShellTest {
protected:
    // The body runs inside the program's loop. A failing ASSERT in it returns from that lambda
    // only, so code placed after run would still execute.
    void run(std::function<void()> body) { runInLoop(1, std::move(body)); }

    // A file with a tutor, a room and a course with one lesson.
    std::string writeSource(const std::string& name = "other.xml")
    {
        vt::test::ModelBuilder b;
        // The entry with id 0 is put into the program array by hand, ahead of the Chemistry
        // program that the builder adds.
        Program def;
        def.id = 0;
        P().programArray.push_back(def);
        int lecture = b.execType("Lecture");
        int room = b.room("Hall 9");
        int tutor = b.tutor("Cene", "Zupan");
        int prog = b.program("Chemistry", 2);
        int branch = b.branch(prog, "CH1", 1);
        int group = b.group("ch-a", branch);
        int course = b.course("Reactions", {branch});
        // Each builder call hands its id to the next one: the part belongs to the course, the turn
        // to the part, and the turn part ties group ch-a to the turn. The lesson needs that whole
        // chain, so the order of calls is fixed.
        int turn = b.turn(b.coursePart(course, lecture), {tutor}, room);
        int tp = b.turnPart(turn, {group});
        b.lesson(course, tp, room, 1, 2);
        const std::string path = data.file(name);
        // This has to be EXPECT, because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_EQ(0, SaveXml(path, P(), ProjectFileHeader::current()));
        return path;
    }

    void buildOpen()
    {
        vt::test::ModelBuilder b;
        Program def;
        def.id = 0;
        P().programArray.push_back(def);
        b.room("R1");
        b.tutor("Ana", "Novak");
        // Clears the changed flag that building may have left, so a later IsProjectChanged()
        // reflects the command under test and not this setup.
        NeedToBeSaved(0);
    }
};

}  // namespace

TEST_F(ProjectCommands, EveryCommandIsThere)
{
    run([&] {
        for (const char* cb : {"ImportFromFileCallback", "UndoMergeCallback", "NewFileCallback", "checkXMLCallback",
                               "ImportBlocksCallback", "MiscMenuCallback"}) {
            EXPECT_TRUE(ui::isCallbackRegistered(cb)) << cb;
            EXPECT_FALSE(IsPendingMenuCallback(cb)) << cb;
        }
        for (const char* item : {"IMPORT_XML", "UNDO_MERGE", "NEW_FILE", "CHECK_XML", "IMPORT_BLOCKS", "MISC"})
            EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, item)) << item;
    });
}

TEST_F(ProjectCommands, ImportKeepsTheChecksConsistentAndMergesABatch)
{
    run([&] {
        const std::string source = writeSource();
        buildOpen();
        // These live outside the handler because it fills them by reference while chooseMenuItem
        // runs the screen, and they are compared once the screen has closed.
        std::vector<int> afterLessons, afterPrograms;
        int proposed = 0;
        bool stayedOpen = false;
        // The handler is registered before the menu item is chosen, as the modal screen is driven
        // from within that call.
        shelltest::whenModal("IMPORTFILE", [&](int p) {
            proposed = ui::intValue(p, "MERGE_ID");
            EXPECT_FALSE(ui::isDimmed(p, "MERGE_ID"));
            ASSERT_TRUE(driver->click(p, "SELECTNONE"));
            // Starting from nothing, ticking lessons alone must pull in all they rest on: rooms,
            // tutors, programs, branches, courses and groups, seven ticks in total.
            ASSERT_TRUE(driver->toggleItemCheck(p, "LISTBOX", COMPONENT_LESSONS));
            afterLessons = checkedValues(p);
            // The tick on programs came from the lessons, so this toggle takes it away. Branches,
            // courses, groups and lessons go with it, while rooms and tutors stay because they
            // don't need a program.
            ASSERT_TRUE(driver->toggleItemCheck(p, "LISTBOX", COMPONENT_PROGRAMS));
            afterPrograms = checkedValues(p);
            ASSERT_TRUE(driver->click(p, "SELECTALL"));
            // A file that is not there: the reason, and the screen stays.
            ui::setText(p, "PATH", "");
            ASSERT_TRUE(driver->typeText(p, "PATH", data.file("missing.xml")));
            // The answer is queued before the click, since the message appears while the click is
            // still being handled.
            driver->answerPopup(1);
            ASSERT_TRUE(driver->click(p, "IMPORT"));
            stayedOpen = ui::isPanelVisible(p);
            ui::setText(p, "PATH", "");
            ASSERT_TRUE(driver->typeText(p, "PATH", source));
            ASSERT_TRUE(driver->click(p, "IMPORT"));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "IMPORT_XML"));
        // The open project has no batch yet, so the first proposal is 1. After this import the
        // highest batch is 1 and the next opening proposes 2.
        EXPECT_EQ(1, proposed);
        EXPECT_EQ((std::vector<int>{COMPONENT_ROOMS, COMPONENT_TUTORS, COMPONENT_PROGRAMS, COMPONENT_BRANCHES,
                                    COMPONENT_COURSES, COMPONENT_GROUPS, COMPONENT_LESSONS}),
                  afterLessons);
        EXPECT_EQ((std::vector<int>{COMPONENT_ROOMS, COMPONENT_TUTORS}), afterPrograms);
        EXPECT_TRUE(stayedOpen);
        ASSERT_GE(driver->popupsShown().size(), 1u);
        EXPECT_NE(std::string::npos, driver->popupsShown()[0].message.find(MAIN_IO_ERROR));

        EXPECT_EQ(0, shelltest::visiblePanel("IMPORTFILE"));
        // R1 and Ana Novak were already open, and the file adds Hall 9 and Cene Zupan. The single
        // schedule entry can only be the file's lesson.
        EXPECT_EQ(2u, P().roomArray.size());
        EXPECT_EQ(2u, P().tutorArray.size());
        EXPECT_EQ(1u, P().scheduleArray.size());
        EXPECT_EQ(1, GetMaxMergeId());
        EXPECT_TRUE(IsProjectChanged());
        EXPECT_EQ(source, LastImportPath());
        // The conflicts of the batch are shown.
        EXPECT_TRUE(IsConflictsScreenLoaded());
        CloseConflictsScreen();

        // The next opening proposes the next batch and the last path.
        std::string path;
        shelltest::whenModal("IMPORTFILE", [&](int p) {
            proposed = ui::intValue(p, "MERGE_ID");
            path = ui::text(p, "PATH");
            // Merging is on when the screen opens, as the enabled number showed earlier, so one
            // click turns it off and dims the number.
            ASSERT_TRUE(driver->click(p, "ENABLE_MERGE"));
            EXPECT_TRUE(ui::isDimmed(p, "MERGE_ID"));
            ASSERT_TRUE(driver->click(p, "CANCEL"));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "IMPORT_XML"));
        EXPECT_EQ(2, proposed);
        EXPECT_EQ(source, path);
        EXPECT_EQ(2u, P().roomArray.size());
        EXPECT_EQ(0, driver->unexpected());
    });
}

// The path field shows a chosen path outside ASCII with its letters (text),
// and what it holds is read back as the system's path: the chosen file is
// imported, and a typed path of a missing file is named in the message.
TEST_F(ProjectCommands, APathOutsideAsciiIsShownInTheFieldAndImported)
{
    run([&] {
        // The folder must exist before writeSource saves into it. The disk path is UTF-8, where
        // the two special letters are C4 8D and C5 A1; the field holds the same letters as the
        // single bytes E8 and 9A.
        ASSERT_TRUE(vt::sys::makeFolders(data.file("U\xC4\x8D" "itelji \xC5\xA1ola")));
        const std::string source = writeSource("U\xC4\x8D" "itelji \xC5\xA1ola/other.xml");  // "Učitelji šola"
        const std::string shownFolder = data.path() + "U\xE8itelji \x9Aola/";                 // as CP1250 text
        buildOpen();
        std::string shown;
        shelltest::whenModal("IMPORTFILE", [&](int p) {
            ASSERT_TRUE(driver->click(p, "SELECTALL"));
            ui::setText(p, "PATH", "");
            ASSERT_TRUE(driver->typeText(p, "PATH", shownFolder + "none.xml"));
            driver->answerPopup(1);
            ASSERT_TRUE(driver->click(p, "IMPORT"));
            // The file dialog is answered with the UTF-8 path, whereas the field must afterwards
            // show the CP1250 form.
            driver->answerFile(ui::FILE_EXISTING, source);
            ASSERT_TRUE(driver->click(p, "BROWSE"));
            shown = ui::text(p, "PATH");
            ASSERT_TRUE(driver->click(p, "IMPORT"));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "IMPORT_XML"));
        ASSERT_GE(driver->popupsShown().size(), 1u);
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[0].title);
        EXPECT_NE(std::string::npos, driver->popupsShown()[0].message.find(shownFolder + "none.xml"))
            << driver->popupsShown()[0].message;
        // The same file is checked in both encodings: the field text is CP1250, and the remembered
        // import path is the system's own. Comparing either with the other's string would fail.
        EXPECT_EQ(shownFolder + "other.xml", shown);
        EXPECT_EQ(source, LastImportPath());
        EXPECT_EQ(2u, P().tutorArray.size());
        EXPECT_EQ(1, GetMaxMergeId());
        CloseConflictsScreen();
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(ProjectCommands, UndoAsksAndRemovesTheBatch)
{
    run([&] {
        const std::string source = writeSource();
        buildOpen();
        // Without a batch there is nothing to undo.
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "UNDO_MERGE"));
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(IMP_MERGE_NA, driver->popupsShown()[0].message);

        ComponentChecks all;
        all.fill(true);
        // The batch is merged directly, without the import screen, so this test depends only on
        // the undo screen.
        ASSERT_EQ(0, MergeProjectFile(source, all, 1).result);
        ASSERT_EQ(2u, P().roomArray.size());
        int shown = 0;
        shelltest::whenModal("UNDOMERGE", [&](int p) {
            shown = ui::intValue(p, "MERGE_ID");
            ui::setInt(p, "MERGE_ID", 1);
            driver->answerPopup(2);  // no: nothing happens
            ASSERT_TRUE(driver->click(p, "UNDO"));
            EXPECT_TRUE(ui::isPanelVisible(p));
            driver->answerPopup(1);
            ASSERT_TRUE(driver->click(p, "UNDO"));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "UNDO_MERGE"));
        EXPECT_EQ(1, shown);
        // The list of popups keeps growing through the test: the message that nothing can be
        // undone, the declined question, then the accepted one. Index 1 is thus the declined
        // question.
        ASSERT_EQ(3u, driver->popupsShown().size());
        EXPECT_EQ(fmtMsg(IMP_UNDO_MERGE_CONFIRM, 1), driver->popupsShown()[1].message);
        EXPECT_EQ(1u, P().roomArray.size());
        EXPECT_EQ(1u, P().tutorArray.size());
        // The open project had no course of its own, so an empty map shows that the batch's course
        // is gone. With the batch removed, the highest merge id falls back to 0.
        EXPECT_TRUE(P().courseMap.empty());
        EXPECT_EQ(0, GetMaxMergeId());
        EXPECT_TRUE(vt::test::checkNoDanglingReferences(P()));
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(ProjectCommands, NewProjectKeepsTheTickedPartsAndHasNoName)
{
    run([&] {
        vt::test::SmallFaculty f = vt::test::buildSmallFaculty();
        SetProjectName(data.file("faculty.xml"));
        // Marks the project as changed so that the command asks before dropping it; the first
        // queued answer is for that question.
        NeedToBeSaved(1);
        std::vector<int> afterRooms;
        std::string studentsLabel;
        driver->answerPopup(1);  // the unsaved changes may go
        shelltest::whenModal("NEWFILE", [&](int p) {
            EXPECT_EQ(10, ui::itemCount(p, "LISTBOX"));
            studentsLabel = ui::itemLabel(p, "LISTBOX", COMPONENT_STUDENTS);
            ASSERT_TRUE(driver->toggleItemCheck(p, "LISTBOX", COMPONENT_ROOMS));
            afterRooms = checkedValues(p);
            ASSERT_TRUE(driver->click(p, "CONTINUE"));
        });
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "NEW_FILE"));
        EXPECT_EQ(MAIN_STUDENTS, studentsLabel);
        // Seven of the ten rows remain ticked. Courses and lessons are missing along with rooms,
        // and the model checked below agrees: no rooms, courses or schedule, but both tutors.
        EXPECT_EQ((std::vector<int>{COMPONENT_TUTORS, COMPONENT_TUTOR_BLOCKS, COMPONENT_PROGRAMS, COMPONENT_BRANCHES,
                                    COMPONENT_GROUPS, COMPONENT_GROUP_BLOCKS, COMPONENT_STUDENTS}),
                  afterRooms);
        EXPECT_TRUE(P().roomArray.empty());
        EXPECT_TRUE(P().courseMap.empty());
        EXPECT_TRUE(P().scheduleArray.empty());
        EXPECT_EQ(2u, P().tutorArray.size());
        // The old name must not survive, or a later save could land on faculty.xml. The kept parts
        // exist in no file under the new project, so it counts as changed.
        EXPECT_EQ("", CurrentProjectName());
        EXPECT_TRUE(IsProjectChanged());
        EXPECT_TRUE(vt::test::checkNoDanglingReferences(P()));
        EXPECT_EQ(0, driver->unexpected());
        (void)f;
    });
}

TEST_F(ProjectCommands, FileCheckAndBlocksImportReport)
{
    run([&] {
        const std::string source = writeSource();
        buildOpen();
        // The first res is opened and never closed, while the second closes itself. The closing
        // root tag then meets an open res, which gives the one error expected below.
        vt::test::writeFile(data.file("bad.xml"), "<root>\n<res id=\"1\">\n<res id=\"2\"/>\n</root>\n");
        driver->answerFile(ui::FILE_EXISTING, data.file("bad.xml"));
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "CHECK_XML"));
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_NE(std::string::npos,
                  driver->popupsShown()[0].message.find("Checking file for reservations finished - with 1 errors"));

        // The room id of the file's lesson names a room of the open project.
        driver->answerFile(ui::FILE_EXISTING, source);
        driver->answerPopup(1);
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "IMPORT_BLOCKS"));
        ASSERT_EQ(2u, driver->popupsShown().size());
        EXPECT_EQ(fmtMsg(IMP_BLOCKS_FOUND, 1), driver->popupsShown()[1].message);
        EXPECT_EQ(0, driver->unexpected());
    });
}
