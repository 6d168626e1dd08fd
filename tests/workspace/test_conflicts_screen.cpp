// The conflicts screen on a small handmade project with known conflicts,
// driven offscreen in the running program: rows, refresh after a change,
// switches, go-to, export, progress and abort, closing.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <memory>

#include "engine/conflicts.h"
#include "model/durations.h"
#include "model/group.h"
#include "model/messages.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/projectfile.h"
#include "shellfixture.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "workspace/conflictsscreen.h"
#include "workspace/grid.h"
#include "workspace/gridfill.h"
#include "workspace/shell.h"

namespace ui = vt::ui;
using shelltest::ShellTest;

namespace {

// Each test hands its steps to run() as a lambda. run() builds the project in the started program
// and calls the lambda there, so the model, the panels and the driver can be used only inside it.
// The tests change lessons directly in P() and then call NeedToBeSaved(1), which refills the table
// before it returns.
class ConflictsScreen : public ShellTest {
protected:
    // The order matters: the hook goes first because the progress test leaves a lambda there that
    // refers to local variables which no longer exist. The settings come back before the base
    // class takes the rest down. If build() never ran, saved is null and the settings stay as they
    // are.
    void TearDown() override
    {
        conflictsProgressHook() = {};
        CloseConflictsScreen();
        if (saved) settings() = *saved;
        ShellTest::TearDown();
    }

    // Starts the program on the handmade project and runs `body` in the loop.
    void run(std::function<void()> body)
    {
        writeConfig(1);
        // Guards against a false pass: if start() returned without calling the lambda, none of the
        // checks in body would run and the test would otherwise look fine.
        bool ran = false;
        EXPECT_EQ(0, start({}, [&] {
            build();
            RefreshRoomList();
            RefreshTutorList();
            FindDefaults();
            ChangeView(VIEW_COURSE);
            SetSelectedWeek(30);
            RefreshWorkspace();
            NeedToBeSaved(0);
            ran = true;
            // A failed ASSERT in body leaves only the lambda, so the program still ends normally
            // and the checks after start() are still made.
            body();
        }));
        EXPECT_TRUE(ran);
        // The tests may end with the screen open, because this check covers closing it at program
        // end for each of them.
        EXPECT_FALSE(IsConflictsScreenLoaded()) << "leaving the program closes the screen";
    }

    // Rooms R1, R2; Ana Kos teaches Mechanics (group A) and Algebra (group
    // C), Bor Lah teaches Optics (group C). Known conflicts:
    //   Mechanics m1 / Optics o1: room R1, weeks 5-10, Monday slot 3
    //   Algebra a1 / Mechanics m2: tutor Kos, weeks 3-4, Wednesday
    //   Optics o2 / Algebra a2: group C, weeks 1-2, Friday
    void build()
    {
        // The last five numbers of b.lesson are day, first slot, length, first week and last week.
        // So m1 takes slots 2 and 3 in weeks 1 to 10, o1 takes slots 3 and 4 in weeks 5 to 20, and
        // they share only slot 3 in weeks 5 to 10. Each pair shares just one resource, which gives
        // each row a single conflict type.
        vt::test::ModelBuilder b;
        const int lecture = b.execType("Lecture");
        prog = b.program("Physics", 3);
        br = b.branch(prog, "Physics 1", 1);
        r1 = b.room("R1", 40);
        r2 = b.room("R2", 40);
        t1 = b.tutor("Ana", "Kos");
        t2 = b.tutor("Bor", "Lah");
        gA = b.group("A", br);
        gC = b.group("C", br);
        // Makes the chain from course to course part, turn and turn part. The course id goes out
        // through the reference and the turn part id is returned, since b.lesson needs both. Each
        // turn has a duration entry for weeks 1 to 52, which covers the weeks of all the lessons
        // below.
        auto unit = [&](const char* name, int tutor, int group, int& course) {
            course = b.course(name, {br});
            const int turn = b.turn(b.coursePart(course, lecture), {tutor});
            insertDurationForPeriod(&getTurnById(turn)->durations, 1, 52, "1");
            return b.turnPart(turn, {group});
        };
        const int mech = unit("Mechanics", t1, gA, cMech);
        const int opt = unit("Optics", t2, gC, cOpt);
        const int alg = unit("Algebra", t1, gC, cAlg);
        // Runs after both groups are in the map, because it works on the map as a whole.
        SetGroupChildrenFlags(&P().groupMap);
        m1 = b.lesson(cMech, mech, r1, 0, 2, 2, 1, 10);
        o1 = b.lesson(cOpt, opt, r1, 0, 3, 2, 5, 20);
        a1 = b.lesson(cAlg, alg, r2, 2, 0, 2, 1, 52);
        m2 = b.lesson(cMech, mech, r1, 2, 0, 2, 3, 4);
        o2 = b.lesson(cOpt, opt, r1, 4, 0, 2, 1, 2);
        a2 = b.lesson(cAlg, alg, r2, 4, 0, 2, 1, 2);
        // The copy must be taken before the first change below. It also covers settings that
        // single tests change later, such as ShowScreenAtConflictNo, as TearDown() puts the whole
        // object back.
        saved = std::make_unique<Settings>(settings());
        // Lessons of several days in one week are not a wrong distribution
        // here; labels show surnames only, without groups.
        settings().advanced.IgnoreConflictIfEnoughHours = 2;
        settings().settingsFlags &= ~TUTOR_SHOW_MODE;
        settings().displayFlags &= ~FIRST_IS_FIRST_NAME;
        // With student conflicts off the FINDSTUDOLS box is hidden; the check box test turns the
        // flag on again before it opens the screen.
        settings().advancedFlags &= ~(ADV_SHOW_CONFLICT_GROUPS | ADV_FIND_STUDENT_CONFLICTS);
    }

    // Columns 5 and 6 of the table hold positions in scheduleArray and not lesson ids. Positions
    // shift when a lesson is erased, so look them up at the moment of the comparison. An unknown
    // id gives -1.
    static int indexOf(int lessonId)
    {
        const auto& a = P().scheduleArray;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].id == lessonId) return static_cast<int>(i);
        return -1;
    }

    // Every cell of the table against the check's list.
    static void expectTableShowsTheList(int panel)
    {
        const ConflictList& list = conflictsChecker().list();
        // A different row count ends the helper here, so that no cell of a missing row is read.
        // The ASSERT leaves only this function, and a caller that must stop has to ask
        // HasFailure().
        ASSERT_EQ(list.count(), ui::rowCount(panel, "TABLE"));
        for (int r = 0; r < list.count(); ++r) {
            // The list counts rows from 0 and the table from 1, hence r + 1 in the cell reads.
            const ConflictRow& row = list.rows()[size_t(r)];
            SCOPED_TRACE("row " + std::to_string(r + 1));
            EXPECT_EQ(row.label, ui::cellText(panel, "TABLE", r + 1, 1));
            EXPECT_EQ(row.room, ui::cellText(panel, "TABLE", r + 1, 2));
            EXPECT_EQ(row.time, ui::cellText(panel, "TABLE", r + 1, 3));
            EXPECT_EQ(row.type, ui::cellText(panel, "TABLE", r + 1, 4));
            EXPECT_EQ(row.first, ui::cellInt(panel, "TABLE", r + 1, 5));
            EXPECT_EQ(row.second, ui::cellInt(panel, "TABLE", r + 1, 6));
            EXPECT_EQ(int(row.bits), ui::cellInt(panel, "TABLE", r + 1, 7));
            EXPECT_EQ(settings().advanced.ConflictRowHeight, ui::rowHeight(panel, "TABLE", r + 1));
        }
    }

    // Opens the screen for the whole project, which is merge id 0. It uses EXPECT because ASSERT
    // cannot be used in a function that returns a value; a failed opening shows up in the caller's
    // row count.
    int open()
    {
        EXPECT_EQ(0, ShowConflictsScreen(0));
        const int p = conflictsPanelHandle();
        EXPECT_GT(p, 0);
        return p;
    }

    // Returns one column from top to bottom, so a single comparison checks the number, the content
    // and the order of the rows.
    static std::vector<std::string> column(int panel, int col)
    {
        std::vector<std::string> out;
        for (int r = 1; r <= ui::rowCount(panel, "TABLE"); ++r) out.push_back(ui::cellText(panel, "TABLE", r, col));
        return out;
    }

    std::unique_ptr<Settings> saved;
    // Ids filled by build(); 0 means not built yet. The last test gives some of them new values
    // for its own project.
    int prog = 0, br = 0, r1 = 0, r2 = 0, t1 = 0, t2 = 0, gA = 0, gC = 0;
    int cMech = 0, cOpt = 0, cAlg = 0;
    int m1 = 0, o1 = 0, a1 = 0, m2 = 0, o2 = 0, a2 = 0;
};

TEST_F(ConflictsScreen, RowsOfTheKnownConflictsInLabelOrder)
{
    run([&] {
        ASSERT_GT(mainMenuBar, 0);
        // The earlier state is remembered, not assumed, since the check after QUIT is that closing
        // restores whatever was there before.
        const bool importDimmedBefore = ui::isMenuItemDimmed(mainMenuBar, "IMPORT_XML");
        EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, "CONFLICTS")) << "the command is there";
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "CONFLICTS"));
        const int p = conflictsPanelHandle();
        ASSERT_GT(p, 0);
        EXPECT_TRUE(ui::isPanelVisible(p));
        EXPECT_EQ("CONFLICTS", ui::panelName(p));
        EXPECT_TRUE(IsConflictsScreenLoaded());
        EXPECT_TRUE(ui::isMenuItemDimmed(mainMenuBar, "IMPORT_XML"));
        EXPECT_EQ(ConflictsLegendText(false), ui::text(p, "LEGEND"));
        EXPECT_TRUE(ui::isVisible(p, "SHOWSELECTED"));
        EXPECT_FALSE(ui::isVisible(p, "FINDSTUDOLS")) << "student conflicts are off in the settings";

        ASSERT_EQ(3, ui::rowCount(p, "TABLE"));
        // The label comes from the first lesson of the pair: the tutor row is a1 with m2, so it
        // reads Algebra and sorts before Mechanics and Optics, although m1 was built earlier.
        EXPECT_EQ((std::vector<std::string>{"Algebra, Lecture, Kos", "Mechanics, Lecture, Kos", "Optics, Lecture, Lah"}),
                  column(p, 1));
        EXPECT_EQ((std::vector<std::string>{"R2", "R1", "R1"}), column(p, 2));
        EXPECT_EQ((std::vector<std::string>{CFLT_TUTOR, CFLT_ROOM, CFLT_GROUP}), column(p, 4));
        // The common part of both lessons: weeks max(1, 5) = 5 to min(10, 20) = 10, day 0, and
        // slots 3 to 3.
        EXPECT_EQ(ComposeConflictsScreenTimeField(5, 10, 0, 3, 3), ui::cellText(p, "TABLE", 2, 3));
        // Algebra runs all year and m2 only in weeks 3 and 4, so those two weeks remain, on day 2
        // in slots 0 and 1.
        EXPECT_EQ(ComposeConflictsScreenTimeField(3, 4, 2, 0, 1), ui::cellText(p, "TABLE", 1, 3));
        // In each pair the lesson built earlier stands first. The three values are those of
        // columns 5, 6 and 7: both positions and the bits of the conflict type.
        const int expected[3][3] = {{indexOf(a1), indexOf(m2), int(CONFLICT_TUTOR)},
                                    {indexOf(m1), indexOf(o1), int(CONFLICT_ROOM)},
                                    {indexOf(o2), indexOf(a2), int(CONFLICT_GROUP)}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_EQ(expected[r][c], ui::cellInt(p, "TABLE", r + 1, c + 5)) << r << c;
        EXPECT_EQ(settings().advanced.ConflictRowHeight, ui::rowHeight(p, "TABLE", 1));

        // QUIT closes it; the merge commands are as before.
        ASSERT_TRUE(driver->click(p, "QUIT"));
        EXPECT_EQ(0, conflictsPanelHandle());
        EXPECT_FALSE(ui::isPanel(p));
        EXPECT_FALSE(IsConflictsScreenLoaded());
        EXPECT_EQ(importDimmedBefore, ui::isMenuItemDimmed(mainMenuBar, "IMPORT_XML"));
        NeedToBeSaved(1);  // nothing to refresh
        // A change reported after closing must not bring the screen back.
        EXPECT_EQ(0, conflictsPanelHandle());
    });
}

TEST_F(ConflictsScreen, EveryChangeRefreshesTheRowsEvenWhileHidden)
{
    run([&] {
        const int p = open();
        ASSERT_EQ(3, ui::rowCount(p, "TABLE"));
        // Optics moves out of R1: the room conflict is gone.
        GetScheduleById(o1)->room_id = r2;
        // The lesson was changed behind the program's back, so the table keeps its old rows until
        // this call. In R2 nothing else is held on day 0, so o1 gets no new conflict there.
        NeedToBeSaved(1);
        EXPECT_EQ((std::vector<std::string>{"Algebra, Lecture, Kos", "Optics, Lecture, Lah"}), column(p, 1));

        // Esc hides the screen; it stays loaded and is still refilled.
        ASSERT_TRUE(driver->key(p, 0, ui::KEY_ESC));
        EXPECT_FALSE(ui::isPanelVisible(p));
        // An unchanged handle shows that Esc only hides the panel, whereas QUIT discards it and
        // sets the handle to 0.
        EXPECT_EQ(p, conflictsPanelHandle());
        GetScheduleById(m2)->day = 3;  // away from Algebra
        NeedToBeSaved(1);
        // Only o2 and a2 are left. The refill has to happen while the panel is hidden, as the
        // table is read before it is shown again.
        EXPECT_EQ((std::vector<std::string>{"Optics, Lecture, Lah"}), column(p, 1));

        // The command shows the same screen again.
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "CONFLICTS"));
        EXPECT_EQ(p, conflictsPanelHandle());
        EXPECT_TRUE(ui::isPanelVisible(p));
        EXPECT_EQ(1, ui::rowCount(p, "TABLE"));
    });
}

TEST_F(ConflictsScreen, TheTableFollowsEveryKindOfChange)
{
    run([&] {
        // Twelve more lessons, then moves, room changes, additions and
        // deletions: rows appear, vanish and shift in the middle of the list.
        const std::vector<int> base = {m1, o1, a1, m2, o2, a2};
        for (int i = 0; i < 12; ++i) {
            // The new lesson is made before the one to copy is looked up: scheduleArray is a
            // vector, and growing it can move its elements and leave an earlier pointer dangling.
            Schedule* s = getNewSchedule(P().scheduleArray);
            copyScheduleData(s, GetScheduleById(base[size_t(i) % base.size()]));
            // The copies are spread over days 0 to 4, so that they clash in different combinations
            // from those of the six base lessons.
            s->day = i % 5;
        }
        const int p = open();
        expectTableShowsTheList(p);
        // A row is selected before the changes begin, so that each refill also has a selection to
        // deal with.
        ASSERT_TRUE(driver->clickCell(p, "TABLE", 2, 1));
        // The fixed seed makes the same 40 steps on every run, so a failure at a given step can be
        // repeated.
        unsigned seed = 7;
        auto next = [&](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            // The upper bits are used because the low bits of such a generator repeat after a
            // short cycle. From seed 7 the first shifted value is 52332, so next(18) gives 52332 %
            // 18 = 6.
            return (seed >> 16) % n;
        };
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            auto& lessons = P().scheduleArray;
            // This reference is valid only until the array grows or shrinks. Case 3 does both, so
            // it must not use l.
            Schedule& l = lessons[next(unsigned(lessons.size()))];
            switch (next(4)) {
            case 0: l.day = int(next(5)); break;
            case 1: l.room_id = next(2) ? r1 : r2; break;
            case 2: l.start = int(next(4)); break;
            case 3:
                // Erasing needs more than four lessons, so the project never drops below four and
                // there is always something to draw from.
                if (lessons.size() > 4 && next(2)) {
                    lessons.erase(lessons.begin() + long(next(unsigned(lessons.size()))));
                } else {
                    Schedule* s = getNewSchedule(lessons);
                    // The draw leaves out the last place, so a lesson added at the end is not
                    // copied onto itself.
                    copyScheduleData(s, &lessons[next(unsigned(lessons.size() - 1))]);
                }
                break;
            }
            NeedToBeSaved(1);
            expectTableShowsTheList(p);
            // Stops at the first bad step; otherwise one wrong refill would be reported again in
            // all the steps after it.
            if (HasFailure()) return;
            const int selected = conflictsSelectedRow();
            for (int r = 1; r <= ui::rowCount(p, "TABLE"); ++r)
                ASSERT_EQ(r == selected ? settings().colors.OccuColor : ui::COLOR_TRANSPARENT,
                          ui::cellBackColor(p, "TABLE", r, 1))
                    << "row " << r;
        }
    });
}

TEST_F(ConflictsScreen, CheckBoxesRefillAndAreKeptInTheConfig)
{
    run([&] {
        // Mechanics and Algebra become electives, which touches only the a1 and m2 pair. The other
        // two pairs include Optics, which is not marked.
        for (int c : {cMech, cAlg}) getCourseById(c)->flags |= COURSE_FLAG_SELECTABLE;
        settings().advancedFlags |= ADV_FIND_STUDENT_CONFLICTS;
        // Set before opening, so that the later check for 1 can only be met by the click.
        Config().find_stud_ols = 0;
        const int p = open();
        EXPECT_TRUE(ui::isVisible(p, "FINDSTUDOLS"));
        EXPECT_EQ(0, ui::intValue(p, "SHOWSELECTED", -1));
        // Two elective courses sharing a tutor are no conflict ...
        EXPECT_EQ((std::vector<std::string>{"Mechanics, Lecture, Kos", "Optics, Lecture, Lah"}), column(p, 1));
        // ... until their overlaps count fully.
        ASSERT_TRUE(driver->click(p, "SHOWSELECTED"));
        // The click itself stores the switch in the config and refills the table; the screen need
        // not be closed first.
        EXPECT_EQ(1, Config().sel_ols_as_cnflts);
        EXPECT_EQ(3, ui::rowCount(p, "TABLE"));
        ASSERT_TRUE(driver->click(p, "FINDSTUDOLS"));
        EXPECT_EQ(1, Config().find_stud_ols);
        ASSERT_TRUE(driver->click(p, "SHOWSELECTED"));
        EXPECT_EQ(0, Config().sel_ols_as_cnflts);
        // The tutor row disappears again with SHOWSELECTED off, and FINDSTUDOLS, which is still
        // on, adds no row in its place.
        EXPECT_EQ(2, ui::rowCount(p, "TABLE")) << "no student attends both";
        settings().advancedFlags &= ~ADV_FIND_STUDENT_CONFLICTS;
    });
}

TEST_F(ConflictsScreen, GoToJumpsTheMainWindowToTheConflict)
{
    run([&] {
        const int p = open();
        ASSERT_EQ(3, ui::rowCount(p, "TABLE"));
        ASSERT_EQ(VIEW_COURSE, CurrentView());
        // Nothing selected: nothing happens.
        ASSERT_TRUE(driver->click(p, "GOTO"));
        // Course view and week 30 are what run() set up. Week 30 lies outside all three conflicts,
        // so each later jump has to change it visibly.
        EXPECT_EQ(VIEW_COURSE, CurrentView());
        EXPECT_EQ(30, GetSelectedWeek());

        // A click selects the room row, painted in columns 1 to 5.
        ASSERT_TRUE(driver->clickCell(p, "TABLE", 2, 3));
        EXPECT_EQ(2, conflictsSelectedRow());
        for (int c = 1; c <= 5; ++c) {
            EXPECT_EQ(settings().colors.OccuColor, ui::cellBackColor(p, "TABLE", 2, c)) << c;
            EXPECT_EQ(ui::COLOR_TRANSPARENT, ui::cellBackColor(p, "TABLE", 1, c)) << c;
        }
        ASSERT_TRUE(driver->click(p, "GOTO"));
        EXPECT_EQ(VIEW_ROOM, CurrentView());
        EXPECT_EQ(r1, ui::intValue(mainPanel, "ROOM", -1));
        // m1 starts in week 1 and o1 in week 5, so week 5 is the first in which both are held.
        EXPECT_EQ(5, GetSelectedWeek()) << "the later first week";
        const auto& shown = LastGridImage().shown;
        // The right view and week are not enough: both lessons must really be drawn in the grid.
        for (int id : {m1, o1}) EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), id)) << id;

        // A double click goes at once: the tutor row.
        ASSERT_TRUE(driver->doubleClickCell(p, "TABLE", 1, 1));
        EXPECT_EQ(1, conflictsSelectedRow());
        // Row 2 was painted by the click before; moving the selection has to clear it.
        EXPECT_EQ(ui::COLOR_TRANSPARENT, ui::cellBackColor(p, "TABLE", 2, 1));
        EXPECT_EQ(VIEW_TUTOR, CurrentView());
        EXPECT_EQ(t1, ui::intValue(mainPanel, "TUTOR", -1));
        EXPECT_EQ(3, GetSelectedWeek());
        // Row 1 has a1 as its first lesson, held in R2. The jump before left the selector on R1,
        // so this value shows that it really moved.
        EXPECT_EQ(r2, ui::intValue(mainPanel, "ROOM", -1)) << "the other selectors follow Algebra's lesson";

        // The group row: the group view of group C in its branch.
        ASSERT_TRUE(driver->doubleClickCell(p, "TABLE", 3, 2));
        EXPECT_EQ(VIEW_GROUPS, CurrentView());
        EXPECT_EQ(gC, ui::intValue(mainPanel, "GROUP", -1));
        EXPECT_EQ(br, GetSelectedBranch() ? GetSelectedBranch()->id : 0);
        EXPECT_EQ(1, GetSelectedWeek());
        const auto& groupShown = LastGridImage().shown;
        for (int id : {o2, a2}) EXPECT_NE(groupShown.end(), std::find(groupShown.begin(), groupShown.end(), id)) << id;

        // The selection outlives a refill and stays painted.
        NeedToBeSaved(1);
        // The refill rewrites the rows, so both the row number and its colour have to be carried
        // over.
        EXPECT_EQ(3, conflictsSelectedRow());
        EXPECT_EQ(settings().colors.OccuColor, ui::cellBackColor(p, "TABLE", 3, 1));
    });
}

TEST_F(ConflictsScreen, ExportWritesTheRowsToTheChosenFile)
{
    run([&] {
        vt::test::TempDir dir;
        const int p = open();
        const std::string path = dir.file("conflicts.csv");
        // The answer is laid ready before the click, because the file dialog opens and is answered
        // while the click is still being handled.
        driver->answerFile(ui::FILE_NEW, path);
        ASSERT_TRUE(driver->click(p, "EXPORT"));
        ASSERT_EQ(1u, driver->filesAsked().size());
        EXPECT_TRUE(driver->filesAsked()[0].save);
        EXPECT_EQ("*.csv", driver->filesAsked()[0].filter);
        EXPECT_EQ(MAIN_SAVE_FILE_TITLE, driver->filesAsked()[0].title);
        EXPECT_EQ("", driver->filesAsked()[0].folder);
        const std::string text = vt::test::readFile(path);
        std::vector<std::string> lines;
        for (size_t at = 0; at < text.size();) {
            size_t nl = text.find('\n', at);
            // Besides checking the last newline, this keeps the loop finite: npos + 1 is 0, so the
            // search would start again from the beginning.
            ASSERT_NE(std::string::npos, nl) << "every line ends with a newline";
            lines.push_back(text.substr(at, nl - at));
            at = nl + 1;
        }
        ASSERT_EQ(3u, lines.size());
        const std::string sep(1, settings().csvSeparator);
        // The file gives the tutor's full name and the group in fields of their own, although the
        // labels on the screen are set to surnames without groups.
        EXPECT_EQ(0u, lines[0].find("\"Algebra\"" + sep + "\"Kos Ana\"" + sep + "\"Lecture\"" + sep + "\"C\"")) << lines[0];
        EXPECT_EQ(0u, lines[1].find("\"Mechanics\"" + sep)) << lines[1];
        EXPECT_NE(std::string::npos, lines[1].find(sep + "\"R1\"" + sep + CFLT_ROOM)) << lines[1];
        // The conflict type is the last field and has no quotes, so the text after the last
        // separator must equal it exactly.
        EXPECT_EQ(CFLT_GROUP, lines[2].substr(lines[2].rfind(sep) + 1));
        EXPECT_EQ(path, ConflictsExportDefault());

        // The next export starts in that folder; a file that cannot be
        // written gets a message naming it (as text), and the last path stays.
        const std::string bad = dir.file("manjka \xC5\xA1ola/conflicts.csv");  // "manjka šola", not there
        driver->answerFile(ui::FILE_NEW, bad);
        driver->answerPopup(1);
        ASSERT_TRUE(driver->click(p, "EXPORT"));
        ASSERT_EQ(2u, driver->filesAsked().size());
        // The dialog gets the folder without a slash at the end, while TempDir's path has one.
        EXPECT_EQ(dir.path(), driver->filesAsked()[1].folder + "/");
        ASSERT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(ERROR_TITLE, driver->popupsShown()[0].title);
        // The path is UTF-8, where the letter š is the two bytes C5 A1. The message uses the
        // program's one-byte text, where it is 9A, so the path must be converted before it is
        // shown.
        EXPECT_NE(std::string::npos, driver->popupsShown()[0].message.find(dir.path() + "manjka \x9Aola/conflicts.csv"))
            << driver->popupsShown()[0].message;
        EXPECT_EQ(path, ConflictsExportDefault());
        // The failed export must leave the earlier file as it was.
        EXPECT_EQ(text, vt::test::readFile(path));

        // No file chosen: nothing is written.
        driver->answerFile(ui::FILE_NONE, "");
        ASSERT_TRUE(driver->click(p, "EXPORT"));
        // The count is still the one from the failed export, so cancelling shows no message.
        EXPECT_EQ(1u, driver->popupsShown().size());
        EXPECT_EQ(0, driver->unexpected());
    });
}

TEST_F(ConflictsScreen, ProgressPanelDuringALongCheckAndAbort)
{
    run([&] {
        // 38 lessons of Optics at the same time in R1 and Algebra's lesson
        // of group C beside them: 703 + 38 pairs, and the two other rows.
        for (int i = 0; i < 37; ++i) {
            Schedule* s = getNewSchedule(P().scheduleArray);
            copyScheduleData(s, GetScheduleById(o2));
        }
        const int lessons = static_cast<int>(P().scheduleArray.size());
        // A low limit, so that the progress panel appears long before the check is through.
        settings().advanced.ShowScreenAtConflictNo = 2;
        int progressPanel = 0, calls = 0, popupAtFirst = 0;
        std::string checked, found;
        conflictsProgressHook() = [&](int panel) {
            // Only the first call reads the panel and aborts. Later calls are just counted, so
            // that a check which runs on after the abort is noticed.
            if (calls++) return;
            progressPanel = panel;
            popupAtFirst = ui::activePopup();
            // The texts are copied here because the panel is gone by the time open() returns.
            checked = ui::text(panel, "CHECKED");
            found = ui::text(panel, "FOUND");
            EXPECT_TRUE(driver->click(panel, "ABORT"));
        };
        const int p = open();
        ASSERT_GT(progressPanel, 0);
        EXPECT_EQ(1, calls) << "the check stopped at the abort";
        EXPECT_EQ(progressPanel, popupAtFirst) << "shown above the other panels";
        EXPECT_FALSE(ui::isPanel(progressPanel)) << "discarded at the end";
        EXPECT_EQ(0, ui::activePopup());
        const int rows = ui::rowCount(p, "TABLE");
        EXPECT_GE(rows, 2);
        EXPECT_LT(rows, 743);
        // The text was read before the abort and the rows are counted after it. Equal numbers mean
        // that the abort neither dropped nor added rows.
        EXPECT_EQ(fmtMsg(CFLT_FOUND, rows), found) << "the rows found so far stay";
        EXPECT_NE(std::string::npos, checked.find(std::to_string(lessons))) << checked;

        // Without an abort the check runs to the end.
        conflictsProgressHook() = [&](int) { ++calls; };
        calls = 0;
        NeedToBeSaved(1);
        // The progress is reported during a refill after a change too, not only when the screen is
        // opened.
        EXPECT_GT(calls, 0);
        EXPECT_EQ(743, ui::rowCount(p, "TABLE"));
        EXPECT_EQ(conflictsChecker().list().count(), ui::rowCount(p, "TABLE"));
    });
}

TEST_F(ConflictsScreen, MergeModeComparesTheMergedLessonsWithTheRest)
{
    run([&] {
        Config().sel_ols_as_cnflts = 1;
        // o1, o2 and a2 form merge 7, while m1, a1 and m2 stay outside. Only pairs with one lesson
        // on each side should be listed.
        for (int id : {o1, o2, a2}) GetScheduleById(id)->merge_id = 7;
        ASSERT_EQ(0, ShowConflictsScreen(7));
        const int p = conflictsPanelHandle();
        EXPECT_EQ(7, conflictsMergeId());
        EXPECT_FALSE(ui::isVisible(p, "SHOWSELECTED"));
        EXPECT_EQ(1, ui::intValue(p, "SHOWSELECTED", -1)) << "a merge screen starts with the kept switch";
        // Merged o1 against m1 stays; merged o2 and a2 overlap each other
        // only, and a1 / m2 are both outside the merge.
        EXPECT_EQ((std::vector<std::string>{"Mechanics, Lecture, Kos"}), column(p, 1));
        // m1 keeps its place as the first lesson, so the merged o1 is found in column 6.
        EXPECT_EQ(indexOf(o1), ui::cellInt(p, "TABLE", 1, 6));

        // The whole-project command reopens it for the whole project.
        ASSERT_TRUE(driver->chooseMenuItem(mainMenuBar, "CONFLICTS"));
        EXPECT_EQ(p, conflictsPanelHandle());
        EXPECT_EQ(0, conflictsMergeId());
        EXPECT_TRUE(ui::isVisible(p, "SHOWSELECTED"));
        // All three rows return even though the lessons still carry merge id 7: the id given to
        // the screen decides, not the one in the lessons.
        EXPECT_EQ(3, ui::rowCount(p, "TABLE"));
    });
}

TEST_F(ConflictsScreen, OpeningAnotherProjectRefillsTheScreen)
{
    // The English sample with every lesson of its first day moved to the
    // first lesson's time: conflicts of its own.
    vt::test::TempDir dir;
    const std::string clashing = dir.file("clashing.xml");
    {
        // The sample is loaded into a Project of its own and written out before the program
        // starts, so P() is not touched by the preparation.
        Project sample;
        ProjectFileHeader h = ProjectFileHeader::current();
        LoadReport report;
        ASSERT_EQ(0, LoadXml(GetSampleFilename(1), sample, h, LoadSections{}, &report)) << report.error;
        const Schedule first = sample.scheduleArray.front();
        for (Schedule& l : sample.scheduleArray)
            if (l.day == first.day) l.start = first.start;
        SaveReport saved;
        ASSERT_EQ(0, SaveXml(clashing, sample, h, &saved)) << saved.error;
    }
    run([&] {
        const int p = open();
        ASSERT_EQ(3, ui::rowCount(p, "TABLE"));
        NeedToBeSaved(0);
        ASSERT_EQ(0, LoadProject(clashing));
        // The handmade project has six lessons, so a larger number shows that the other project is
        // really in place.
        ASSERT_GT(P().scheduleArray.size(), 6u);
        // A separate checker works out the expected rows, so the table is not compared with the
        // list it was filled from.
        ConflictChecker fresh;
        // The reservations switch is read from the screen, since both checks must run with the
        // same options to give the same rows.
        const int expected = fresh.fill(ConflictOptionsFromSwitches(false, false, ui::intValue(p, "FINDRESERVATIONS", 0) != 0,
                                                                    0, ProjectHasGroupTree()));
        ASSERT_GT(expected, 3) << "the changed sample holds conflicts of its own";
        ASSERT_EQ(expected, ui::rowCount(p, "TABLE"));
        // Looks at a sample of about ten rows: 45 conflicts give a step of 4. Below ten the
        // division gives 0, and max keeps the step at 1 so that the loop moves on.
        for (int r = 0; r < expected; r += std::max(1, expected / 10))
            EXPECT_EQ(fresh.list().rows()[size_t(r)].label, ui::cellText(p, "TABLE", r + 1, 1)) << r;
    });
}

TEST_F(ConflictsScreen, ResizeHelpAndTheMainWindowsQuit)
{
    run([&] {
        const int p = open();
        ASSERT_TRUE(driver->resizeByUser(p, 1000, 700));
        // The table takes up the added height, while the controls below keep their distance from
        // the bottom edge: 700 - 30 = 670 for the buttons and 700 - 120 = 580 for the legend.
        EXPECT_EQ(570, ui::ctrlRect(p, "TABLE").height);
        for (const char* c : {"EXPORT", "QUIT", "FINDRESERVATIONS"}) EXPECT_EQ(670, ui::ctrlRect(p, c).top) << c;
        EXPECT_EQ(640, ui::ctrlRect(p, "SHOWSELECTED").top);
        EXPECT_EQ(630, ui::ctrlRect(p, "GOTO").top);
        EXPECT_EQ(610, ui::ctrlRect(p, "FINDSTUDOLS").top);
        EXPECT_EQ(580, ui::ctrlRect(p, "LEGEND").top);

        ASSERT_TRUE(driver->key(p, 0, ui::KEY_F1));
        ASSERT_EQ(1u, driver->urlsOpened().size());
        EXPECT_EQ(0u, driver->urlsOpened()[0].find("file://")) << driver->urlsOpened()[0];
        const int topic = getChapter("ConflictsScreen");
        // Without this check the test would also pass if the screen had no entry and simply got
        // the default topic.
        EXPECT_NE(getChapter("default"), topic) << "the screen has a topic of its own";
        EXPECT_NE(std::string::npos, driver->urlsOpened()[0].find("#topic" + std::to_string(topic)));
        EXPECT_TRUE(ui::isPanelVisible(p));

        // The main window's quit closes the screen before the program ends.
        ASSERT_TRUE(driver->click(mainPanel, "QUIT"));
        EXPECT_EQ(0, conflictsPanelHandle());
        EXPECT_FALSE(ui::isPanel(p));
    });
}

}  // namespace

// The four columns share the table's width, the course column widest, and
// every label fits; they follow the screen's size.
TEST_F(ConflictsScreen, ColumnsShareTheTablesWidthAndTheirLabelsFit)
{
    run([&] {
        const int p = open();
        auto check = [&](const char* when) {
            const QTableWidget* t = qobject_cast<QTableWidget*>(ui::ctrlWidget(p, "TABLE"));
            ASSERT_NE(nullptr, t) << when;
            // The label widths are measured in the header's own font, as the table's cells may use
            // another one.
            const QFontMetrics fm(t->horizontalHeader()->font());
            int sum = 0;
            for (int c = 1; c <= 4; ++c) {
                const int w = ui::columnWidth(p, "TABLE", c);
                sum += w;
                EXPECT_GE(w, fm.horizontalAdvance(QString::fromStdString(ui::columnLabel(p, "TABLE", c)))) << when << c;
                if (c > 1) {
                    EXPECT_GT(ui::columnWidth(p, "TABLE", 1), w) << when << c;
                }
            }
            // The columns with the lesson positions and the type bits have no width: the user does
            // not see them, but their cells can still be read.
            for (int c = 5; c <= 7; ++c) EXPECT_EQ(0, ui::columnWidth(p, "TABLE", c)) << when << c;
            // Up to 40 pixels may stay free at the right. The check below sets the other bound, so
            // that no horizontal scrolling is needed.
            EXPECT_GE(sum, t->viewport()->width() - 40) << when << ": the columns fill the table";
            EXPECT_LE(sum, t->viewport()->width()) << when;
        };
        check("opened");
        ASSERT_TRUE(driver->resizeByUser(p, 1200, 700));
        check("wider");
        // Going from wide to narrow shows that the columns also shrink and do not just grow.
        ASSERT_TRUE(driver->resizeByUser(p, 700, 500));
        check("narrower");
    });
}

// A check that finds nothing says so; the rows take the place of the text.
TEST_F(ConflictsScreen, AnEmptyListSaysThatNoConflictWasFound)
{
    run([&] {
        const int p = open();
        EXPECT_EQ("", ui::tablePlaceholder(p, "TABLE"));
        // A full copy, not a reference, because the array is emptied next and later filled again
        // from it.
        const std::vector<Schedule> all = P().scheduleArray;
        P().scheduleArray.clear();
        NeedToBeSaved(1);
        EXPECT_EQ(0, ui::rowCount(p, "TABLE"));
        // If the text were empty, the next comparison would also pass for a table that shows
        // nothing.
        EXPECT_FALSE(CFLT_NONE_FOUND.empty());
        EXPECT_EQ(CFLT_NONE_FOUND, ui::tablePlaceholder(p, "TABLE"));
        P().scheduleArray = all;
        NeedToBeSaved(1);
        EXPECT_EQ(3, ui::rowCount(p, "TABLE"));
        EXPECT_EQ("", ui::tablePlaceholder(p, "TABLE"));
    });
}

// Go to a conflict of two groups whose views do not show each other: the
// view of a group above both draws both lessons, in a week that has both, and
// the grid's cell of their day and first common slot is chosen.
TEST_F(ConflictsScreen, GoToChoosesAViewThatDrawsBothLessons)
{
    run([&] {
        vt::test::ModelBuilder b;  // a project of its own
        const int lecture = b.execType("Lab");
        br = b.branch(b.program("Biology", 1), "Biology 1", 1);
        r1 = b.room("R1", 40);
        r2 = b.room("R2", 40);
        t1 = b.tutor("Ana", "Kos");
        t2 = b.tutor("Bor", "Lah");
        // Left and Side are both under Year, and Inner is under Side. The nearest group above both
        // Left and Inner is therefore Year, which the jump is expected to choose.
        const int root = b.group("Year", br);
        const int left = b.group("Left", br, root, 1);
        const int side = b.group("Side", br, root, 2);
        const int inner = b.group("Inner", br, side, 3);
        SetGroupChildrenFlags(&P().groupMap);
        auto unit = [&](const char* name, int tutor, int group, int& course) {
            course = b.course(name, {br});
            const int turn = b.turn(b.coursePart(course, lecture), {tutor});
            insertDurationForPeriod(&getTurnById(turn)->durations, 1, 52, "1");
            return b.turnPart(turn, {group});
        };
        int cLeft = 0, cInner = 0;
        const int tpLeft = unit("Zeta left", t1, left, cLeft);
        const int tpInner = unit("Zeta inner", t2, inner, cInner);
        // This lesson takes slots 6 and 7 from week 1, the next one slots 7 and 8 from week 5.
        // They have different tutors and rooms and share slot 7 on day 3, in weeks 5 to 20.
        const int a = b.lesson(cLeft, tpLeft, r1, 3, 6, 2, 1, 20);
        const int c = b.lesson(cInner, tpInner, r2, 3, 7, 2, 5, 20);
        GetScheduleById(a)->week_flags[5] = 'D';  // the first common week shows it disabled
        // With disabled lessons hidden, week 5 would draw only one of the two, so the jump has to
        // go on to week 6.
        settings().displayFlags |= HIDE_DISABLED;
        settings().advancedFlags &= ~ADV_SHOW_OTHER_SUBGROUPS;
        // run() filled the selectors from the project of build(), so they are filled again for the
        // new rooms, tutors and groups.
        RefreshRoomList();
        RefreshTutorList();
        FindDefaults();
        RefreshWorkspace();
        const int p = open();
        int row = 0;
        for (int r = 1; r <= ui::rowCount(p, "TABLE"); ++r)
            if (ui::cellText(p, "TABLE", r, 1).rfind("Zeta left", 0) == 0) row = r;
        ASSERT_GT(row, 0);
        ASSERT_TRUE(driver->doubleClickCell(p, "TABLE", row, 1));
        EXPECT_EQ(VIEW_GROUPS, CurrentView());
        EXPECT_EQ(root, ui::intValue(mainPanel, "GROUP", -1));
        EXPECT_EQ(6, GetSelectedWeek());
        const auto& shown = LastGridImage().shown;
        for (int id : {a, c}) EXPECT_NE(shown.end(), std::find(shown.begin(), shown.end(), id)) << id;
        int cellRow = 0, cellColumn = 0;
        ui::activeCell(mainPanel, "TABLE", cellRow, cellColumn);
        // The grid's first row is not a slot, so slot 7, counted from 0, is in row 8.
        EXPECT_EQ(8, cellRow);  // slot 7
        EXPECT_EQ(DayColumn(3) + 1, cellColumn);
    });
}
