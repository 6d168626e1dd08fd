// The obligation screens of tutors, groups and courses, their printing, and
// the buttons that open them (main window and tutor chooser).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/obligations.h"
#include "model/durations.h"
#include "model/hours.h"
#include "model/model.h"
#include "model/services.h"
#include "model/settings.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "shellfixture.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "workspace/obligationscreen.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

using Cells = std::vector<std::string>;

// Views and selectors of a main window, and the tutor chooser's list with
// its obligations button.
const char* kWindowForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>OBL_HOST</class>
<widget class="QWidget" name="OBL_HOST">
 <property name="geometry"><rect><x>0</x><y>0</y><width>400</width><height>300</height></rect></property>
 <widget class="QListWidget" name="LIST">
  <property name="geometry"><rect><x>10</x><y>10</y><width>150</width><height>100</height></rect></property>
 </widget>
 <widget class="QComboBox" name="RING">
  <property name="geometry"><rect><x>170</x><y>10</y><width>150</width><height>24</height></rect></property>
 </widget>
 <widget class="QComboBox" name="TUTOR">
  <property name="geometry"><rect><x>170</x><y>40</y><width>150</width><height>24</height></rect></property>
 </widget>
 <widget class="QComboBox" name="GROUP">
  <property name="geometry"><rect><x>170</x><y>70</y><width>150</width><height>24</height></rect></property>
 </widget>
 <widget class="QComboBox" name="COURSE">
  <property name="geometry"><rect><x>170</x><y>100</y><width>150</width><height>24</height></rect></property>
 </widget>
 <widget class="QPushButton" name="OBLIGATIONS">
  <property name="geometry"><rect><x>170</x><y>140</y><width>100</width><height>28</height></rect></property>
  <property name="text"><string>Obligations</string></property>
  <property name="callback" stdset="0"><string>ObligationsCallback</string></property>
 </widget>
 <widget class="QPushButton" name="TUTOR_OBL">
  <property name="geometry"><rect><x>10</x><y>140</y><width>100</width><height>28</height></rect></property>
  <property name="text"><string>Obligations</string></property>
  <property name="callback" stdset="0"><string>TutorObligationCallback</string></property>
 </widget>
</widget><resources/><connections/></ui>
)";

// What a screen showed, read inside its modal loop.
struct Seen {
    // planned and placed are the two sums under the table, kept as shown text so that the rounding
    // is compared too.
    std::string title, name, planned, placed, points;
    std::vector<Cells> rows;
    std::vector<unsigned> backs;  // column 1's background per row
    std::vector<int> heights;
    std::vector<std::string> labels;
    // Background of the legend box for fully placed rows, to be compared with the rows' own
    // colour.
    unsigned legend = 0;
    // pointsDimmed stays false when the screen has no POINTS control, so it means something on the
    // group screen only.
    bool hasPrint = false, pointsDimmed = false;
    unsigned pointsColor = 0;
};

// Copies everything out of the panel, because the panel is gone once its loop has ended and the
// tests make their comparisons after that.
Seen readScreen(int p)
{
    Seen s;
    s.title = ui::panelTitle(p);
    s.name = ui::text(p, "NAME");
    s.planned = ui::text(p, "HRS_SUM");
    s.placed = ui::text(p, "ALLOC_HRS_SUM");
    const int cols = ui::columnCount(p, "TABLE");
    for (int c = 1; c <= cols; ++c) s.labels.push_back(ui::columnLabel(p, "TABLE", c));
    // Table rows and columns count from 1 while the vectors count from 0, so table row 1 becomes
    // rows[0].
    for (int r = 1; r <= ui::rowCount(p, "TABLE"); ++r) {
        Cells row;
        for (int c = 1; c <= cols; ++c) row.push_back(ui::cellText(p, "TABLE", r, c));
        s.rows.push_back(row);
        s.backs.push_back(ui::cellBackColor(p, "TABLE", r, 1));
        s.heights.push_back(ui::rowHeight(p, "TABLE", r));
    }
    s.legend = ui::backColor(p, "ALLOCATED_C");
    s.hasPrint = ui::hasCtrl(p, "PRINT");
    // The three screens do not share all controls, so POINTS is looked for before it is read.
    if (ui::hasCtrl(p, "POINTS")) {
        s.points = ui::text(p, "POINTS");
        s.pointsDimmed = ui::isDimmed(p, "POINTS");
        s.pointsColor = ui::textColor(p, "POINTS");
    }
    return s;
}

// Returns the first loaded panel of that name, or 0 if there is none. Since it goes through the
// loaded panels whether shown or not, 0 tells that a screen was discarded and not merely hidden.
int panelNamed(const std::string& name)
{
    for (int p : ui::panels())
        if (ui::panelName(p) == name) return p;
    return 0;
}

// Physics (branch PH1, year 1); groups A and its child A1; tutors Kos Ana
// and Lah Bor.
//  Mechanics (weekly, 5 points): lecture of Kos, weeks 1-10 at 2 h; turn
//    part A with 4 slots x 10 weeks (full), A1 with 2 slots x 5 weeks.
//  Project (total hours, 3 points): lecture of Kos, 30 h over weeks 1-10;
//    turn part A1 with 6 slots x 10 weeks (full).
class ObligationScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before anything that creates panels.
        ui::ensureApplication();
        SetMiscDefaults();
        SetDefaultColorScheme();
        Config().language = 1;
        InstallPanelLoader();
        // Forms name their callbacks as text, so the functions are registered before a panel using
        // them is loaded.
        RegisterObligationCallbacks();
        driver = std::make_unique<ui::TestDriver>();

        vt::test::ModelBuilder b;
        const int lecture = b.execType("Lecture");
        physics = b.program("Physics", 3);
        ph1 = b.branch(physics, "PH1", 1);
        t1 = b.tutor("Ana", "Kos");
        t2 = b.tutor("Bor", "Lah");
        gA = b.group("A", ph1);
        gA1 = b.group("A1", ph1, gA);
        // Runs after both groups exist, since A is marked as a parent through its child A1.
        SetGroupChildrenFlags(&P().groupMap);
        mechanics = b.course("Mechanics", {ph1});
        getCourseById(mechanics)->points = 5;
        const int tl = b.turn(b.coursePart(mechanics, lecture), {t1});
        // Two hours a week over ten weeks is 20 h for each turn part, so 40 h for the two parts A
        // and A1.
        insertDurationForPeriod(&getTurnById(tl)->durations, 1, 10, "2");
        // A slot counts as half an hour: 4 slots in 10 weeks are 20 h, the whole plan of part A.
        b.lesson(mechanics, b.turnPart(tl, {gA}), 0, 0, 0, 4, 1, 10);
        tpA1 = b.turnPart(tl, {gA1});
        // 2 slots in 5 weeks are 5 h of the 20 planned, which leaves A1 partly placed.
        b.lesson(mechanics, tpA1, 0, 1, 0, 2, 1, 5);
        project = b.course("Project", {ph1});
        // With type 1 the duration is the total for the period, so the "30" below means 30 h in
        // all and not 30 h a week.
        getCourseById(project)->type = 1;
        getCourseById(project)->points = 3;
        const int tp = b.turn(b.coursePart(project, lecture), {t1});
        insertDurationForPeriod(&getTurnById(tp)->durations, 1, 10, "30");
        b.lesson(project, b.turnPart(tp, {gA1}), 0, 2, 0, 6, 1, 10);
        // The screens read stored counters of placed hours, so these are computed once all lessons
        // are in.
        RefreshProcessAllocationInfo();
    }
    void TearDown() override
    {
        // Waits that never fired still hold references to locals of the finished test. They are
        // dropped before the event processing below could run them.
        shelltest::cancelWaits();
        driver.reset();
        // loadHost() made its panel the main one; the global must not keep the handle of a
        // discarded panel.
        if (mainPanel == host) mainPanel = 0;
        for (int p : ui::panels()) ui::discardPanel(p);
        ui::processSystemEvents();
        // Settings and colours are global, and several tests change them.
        SetMiscDefaults();
        SetDefaultColorScheme();
    }

    // Opens a screen with `open`; reads it, runs `inside`, then closes it.
    Seen show(const std::string& panelName, const std::function<int()>& open,
              const std::function<void(int)>& inside = {})
    {
        Seen seen;
        bool reached = false;
        // Registered before open() is called, because open() does not return until the screen is
        // closed.
        shelltest::whenPanel(panelName, [&](int p) {
            reached = true;
            seen = readScreen(p);
            if (inside) inside(p);
            // QUIT ends the modal loop. Without it open() would never return and the test would
            // hang.
            EXPECT_TRUE(driver->click(p, "QUIT"));
        });
        // The return value is kept in the fixture because the function itself hands back what was
        // seen.
        result = open();
        // If the screen never opened, seen would be an empty default, so that case is reported by
        // itself.
        EXPECT_TRUE(reached) << panelName;
        EXPECT_EQ(panelNamed(panelName), 0) << "the screen is discarded";
        return seen;
    }

    // Catches the panel handed to the print service.
    struct Printed {
        // The same texts as on the screen, followed by the colours and the measures that matter on
        // paper.
        std::string panel, name, planned, placed;
        std::vector<Cells> rows;
        std::vector<std::string> labels;
        unsigned back = 0, sumBack = 0, nameColor = 0;
        int tableHeight = 0, rowsHeight = 0, sumsTop = 0, tableBottom = 0, panelHeight = 0;
        ui::PrintAttributes attributes;
    };
    // Replaces the print service with one that records the panel and reports success. The vector
    // is held by reference and must live as long as printing can happen.
    void catchPrint(std::vector<Printed>& out)
    {
        ui::popupService().print = [&out](QWidget*, const ui::PrintAttributes& a, bool) {
            // The print panel exists only while the printing runs, so it is found by name and read
            // here. If neither panel is there, an empty record is still added, and the number of
            // records stays the number of print calls.
            int p = panelNamed("PRINT_TUT") ? panelNamed("PRINT_TUT") : panelNamed("PRINT_GRP");
            Printed r;
            r.attributes = a;
            if (p) {
                r.panel = ui::panelName(p);
                r.name = ui::text(p, "NAME");
                r.planned = ui::text(p, "HRS_SUM");
                r.placed = ui::text(p, "ALLOC_HRS_SUM");
                r.back = ui::panelBackColor(p);
                r.sumBack = ui::backColor(p, "HRS_SUM");
                r.nameColor = ui::textColor(p, "NAME");
                const int cols = ui::columnCount(p, "TABLE");
                for (int c = 1; c <= cols; ++c) r.labels.push_back(ui::columnLabel(p, "TABLE", c));
                for (int row = 1; row <= ui::rowCount(p, "TABLE"); ++row) {
                    Cells cells;
                    for (int c = 1; c <= cols; ++c) cells.push_back(ui::cellText(p, "TABLE", row, c));
                    r.rows.push_back(cells);
                    // The sum of the rows alone, without the line of column labels.
                    r.rowsHeight += ui::rowHeight(p, "TABLE", row);
                }
                const ui::Rect table = ui::ctrlRect(p, "TABLE");
                r.tableHeight = table.height;
                r.sumsTop = ui::ctrlRect(p, "HRS_SUM").top;
                r.tableBottom = table.top + table.height;
                r.panelHeight = ui::panelRect(p).height;
            }
            out.push_back(r);
            return 0;
        };
    }

    int loadHost()
    {
        vt::test::writeFile(dir.file("host.ui"), kWindowForm);
        host = ui::loadPanel(0, dir.file("host.ui"));
        EXPECT_GT(host, 0) << ui::lastErrorDetail();
        // The item values are the view numbers, so a test can select a view with its constant.
        for (int v = 0; v < 5; ++v) ui::insertItem(host, "RING", -1, "view " + std::to_string(v), v);
        ui::insertItem(host, "TUTOR", -1, "Kos Ana", t1);
        ui::insertItem(host, "TUTOR", -1, "Lah Bor", t2);
        // Besides the two real groups the ring gets -1 and 0, entries that stand for no single
        // group; 0 is used below as "all groups".
        for (int g : {-1, 0, gA, gA1}) ui::insertItem(host, "GROUP", -1, "g" + std::to_string(g), g);
        ui::insertItem(host, "COURSE", -1, "Mechanics", mechanics);
        ui::insertItem(host, "COURSE", -1, "Project", project);
        ui::insertItem(host, "LIST", -1, "Kos Ana", t1);
        ui::insertItem(host, "LIST", -1, "Lah Bor", t2);
        ui::displayPanel(host);
        // The OBLIGATIONS callback takes the view and the entity from the main panel, so the host
        // has to be that panel.
        mainPanel = host;
        return host;
    }

    vt::test::ScopedDataFolder data;
    vt::test::TempDir dir;
    std::unique_ptr<ui::TestDriver> driver;
    int result = 0, host = 0;
    // Ids of the entities built in SetUp. tpA1 is the part of the Mechanics lecture that is left
    // partly placed.
    int physics = 0, ph1 = 0, t1 = 0, t2 = 0, gA = 0, gA1 = 0, mechanics = 0, project = 0, tpA1 = 0;
};

TEST_F(ObligationScreens, TutorScreenShowsTurnsSumsAndLegend)
{
    // A colour of the test's own shows that both rows and legend take it from the settings.
    settings().colors.AllocColor = 0x123456;
    Seen s = show("OBL_TUTOR", [&] { return showTutorObligationScreen(t1); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(s.title, "Tutor obligations");
    EXPECT_EQ(s.labels, (std::vector<std::string>{"Course", "Execution type", "Parts", "Weeks and hours",
                                                  "Hours (placed)"}));
    EXPECT_EQ(s.name, "Kos Ana");
    ASSERT_EQ(s.rows.size(), 2u);
    // Planned: 2 parts x 10 weeks x 2 h = 40. Placed: 4 x 10 + 2 x 5 = 50 slots of half an hour =
    // 25.
    EXPECT_EQ(s.rows[0], (Cells{"Mechanics (P/Physics,1:PH1)", "Lecture", "2", "1-10:2", "40.0 (25.0)"}));
    EXPECT_EQ(s.rows[1], (Cells{"Project (P/Physics,1:PH1)", "Lecture", "1", "-", "30.0 (30.0)"}));
    // A row is coloured once its hours are fully placed: 25 of 40 stays transparent, 30 of 30 gets
    // the colour.
    EXPECT_EQ(s.backs, (std::vector<unsigned>{ui::COLOR_TRANSPARENT, 0x123456}));
    EXPECT_EQ(s.heights, (std::vector<int>{18, 18}));
    // The sums add up the rows: 40 + 30 planned, 25 + 30 placed.
    EXPECT_EQ(s.planned, "70.0");
    EXPECT_EQ(s.placed, "55.0");
    EXPECT_EQ(s.legend, 0x123456u);
    EXPECT_TRUE(s.hasPrint);
}

TEST_F(ObligationScreens, HoursInLessonsOfTheConfiguredLengthAndPlainCourseNames)
{
    // With this length each figure is half of that in the test above: 40.0 (25.0) becomes 20.0
    // (12.5), and the sums 70.0 and 55.0 become 35.0 and 27.5.
    settings().doubleDuration = 30;
    // Leaves out the bracketed programme, year and branch after the course name.
    settings().advanced.TurnOffDetailedCourseInfo = 1;
    settings().advanced.OblRowHeight = 33;
    Seen s = show("OBL_TUTOR", [&] { return showTutorObligationScreen(t1); });
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(s.rows[0][0], "Mechanics");
    EXPECT_EQ(s.rows[0][4], "20.0 (12.5)");
    EXPECT_EQ(s.heights, (std::vector<int>{33, 33}));
    EXPECT_EQ(s.planned, "35.0");
    EXPECT_EQ(s.placed, "27.5");
}

TEST_F(ObligationScreens, ClosingByTheCloseBoxAlsoDiscardsTheScreen)
{
    // show() always leaves by QUIT, so this test waits for the panel itself. The close box must
    // give the same result, 1, and leave no panel behind.
    shelltest::whenPanel("OBL_COURSE", [&](int p) { EXPECT_TRUE(driver->closeBox(p)); });
    EXPECT_EQ(showCourseObligationScreen(mechanics), 1);
    EXPECT_EQ(panelNamed("OBL_COURSE"), 0);
}

TEST_F(ObligationScreens, GroupScreenWithSubgroupsAndPoints)
{
    Seen s = show("OBL_GROUP", [&] { return showGroupObligationScreen(gA); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(s.name, "A");
    // The screen of A also lists the turn parts of its child A1, one row for each part.
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0], (Cells{"Mechanics", "A", "Lecture", "1-10:2"}));
    EXPECT_EQ(s.rows[1], (Cells{"Mechanics", "A1", "Lecture", "1-10:2"}));
    EXPECT_EQ(s.rows[2], (Cells{"Project", "A1", "Lecture", "1-10:30"}));
    const unsigned alloc = settings().colors.AllocColor;
    // Judged part by part: A has 20 of 20 h, A1 has 5 of 20 h in Mechanics, and A1 has 30 of 30 h
    // in Project. Only the middle row lacks hours.
    EXPECT_EQ(s.backs, (std::vector<unsigned>{alloc, ui::COLOR_TRANSPARENT, alloc}));
    EXPECT_EQ(s.planned, "70.0");
    EXPECT_EQ(s.placed, "55.0");
    EXPECT_TRUE(s.pointsDimmed);  // points not in use

    settings().displayFlags |= USE_POINTS;
    struct Case {
        int branchPoints, programPoints;
        unsigned color;
    };
    const int plain = ui::loadPanel(0, "obv_skup.ui");
    // The colour of the untouched form, read from a fresh panel, is what the screen must keep when
    // there is no target to compare with.
    const unsigned own = ui::textColor(plain, "POINTS");
    ui::discardPanel(plain);
    // The group has 5 + 5 + 3 = 13 points. A target of 20 is missed and gives red; 13 is just
    // reached and gives green. With 0 at the branch the programme's 10 counts, also reached; with
    // both 0 the colour stays as it is.
    const Case cases[] = {{20, 0, 0xFF0000}, {13, 0, 0x008000}, {0, 10, 0x008000}, {0, 0, own}};
    for (const Case& c : cases) {
        // The same objects are changed for each case, so both values are set again every time.
        getBranchById(ph1)->points = c.branchPoints;
        getProgramById(physics)->points = c.programPoints;
        // Gives each case its own number in a failure report: 2000, 1300, 10 and 0.
        SCOPED_TRACE(c.branchPoints * 100 + c.programPoints);
        Seen g = show("OBL_GROUP", [&] { return showGroupObligationScreen(gA); });
        EXPECT_FALSE(g.pointsDimmed);
        EXPECT_EQ(g.points, "13");  // Mechanics for A; Mechanics and Project for A1
        EXPECT_EQ(g.pointsColor, c.color);
    }
}

TEST_F(ObligationScreens, CourseScreenHasNoPrintButton)
{
    Seen s = show("OBL_COURSE", [&] { return showCourseObligationScreen(mechanics); });
    EXPECT_EQ(s.name, "Mechanics");
    EXPECT_EQ(s.labels, (std::vector<std::string>{"Tutors", "Execution type", "Weeks and hours", "Hours (placed)"}));
    ASSERT_EQ(s.rows.size(), 1u);
    // One row for the turn, not one for each part: (x2) tells that the weekly hours apply to two
    // parts, which makes 40 h.
    EXPECT_EQ(s.rows[0], (Cells{"Kos", "Lecture", "1-10:2 (x2)", "40.0 (25.0)"}));
    EXPECT_EQ(s.planned, "40.0");
    EXPECT_EQ(s.placed, "25.0");
    EXPECT_FALSE(s.hasPrint);
}

TEST_F(ObligationScreens, PrintingCopiesHeadingSumsAndRowsOntoAWhitePanel)
{
    std::vector<Printed> printed;
    // Installed before the screen opens, since PRINT is clicked while its loop runs.
    catchPrint(printed);
    show("OBL_TUTOR", [&] { return showTutorObligationScreen(t1); },
         [&](int p) { EXPECT_TRUE(driver->click(p, "PRINT")); });
    // The size is checked with ASSERT because the next line takes the first element.
    ASSERT_EQ(printed.size(), 1u);
    const Printed& t = printed[0];
    EXPECT_EQ(t.panel, "PRINT_TUT");
    EXPECT_EQ(t.name, "Kos Ana");
    EXPECT_EQ(t.planned, "70.0");
    EXPECT_EQ(t.placed, "55.0");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[1], (Cells{"Project (P/Physics,1:PH1)", "Lecture", "1", "-", "30.0 (30.0)"}));
    // The screen's own colours are not carried over: the paper gets a white panel, white sum
    // fields and a black heading.
    EXPECT_EQ(t.back, 0xFFFFFFu);
    EXPECT_EQ(t.sumBack, 0xFFFFFFu);
    EXPECT_EQ(t.nameColor, 0x000000u);
    EXPECT_EQ(t.attributes.areaWidth, -1);
    EXPECT_EQ(t.attributes.areaHeight, -1);
    EXPECT_EQ(panelNamed("PRINT_TUT"), 0) << "the print panel is discarded";

    // The next print may move the elements of the vector, so the reference t must not be used from
    // here on.
    show("OBL_GROUP", [&] { return showGroupObligationScreen(gA1); },
         [&](int p) { EXPECT_TRUE(driver->click(p, "PRINT")); });
    ASSERT_EQ(printed.size(), 2u);
    const Printed& g = printed[1];
    EXPECT_EQ(g.panel, "PRINT_GRP");
    EXPECT_EQ(g.name, "A1");
    EXPECT_EQ(g.labels, (std::vector<std::string>{"Course", "Group", "Execution type", "Weeks and hours"}));
    // A1 has no children, so just its own two parts appear: 20 + 30 = 50 h planned and 5 + 30 = 35
    // h placed.
    EXPECT_EQ(g.rows, (std::vector<Cells>{{"Mechanics", "A1", "Lecture", "1-10:2"},
                                          {"Project", "A1", "Lecture", "1-10:30"}}));
    EXPECT_EQ(g.planned, "50.0");
    EXPECT_EQ(g.placed, "35.0");
}

TEST_F(ObligationScreens, PrintingToAFileWritesTheDocument)
{
    ui::PrintAttributes a;
    // With an output file set, printing goes to that file. The recording service is not installed
    // here, so a real document is written.
    a.outputFile = dir.file("obligations.pdf");
    ui::setPrintAttributes(a);
    show("OBL_GROUP", [&] { return showGroupObligationScreen(gA); },
         [&](int p) { EXPECT_TRUE(driver->click(p, "PRINT")); });
    // The print attributes are shared by the whole process and are reset before the checks, so
    // later prints do not go to this file.
    ui::setPrintAttributes(ui::PrintAttributes{});
    EXPECT_EQ(driver->printed(), 1);
    const std::string pdf = vt::test::readFile(dir.file("obligations.pdf"));
    // Searching backwards from position 0 can match only at the very start, where a PDF has its
    // signature.
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
}

TEST_F(ObligationScreens, PrintedTableGrowsToShowEveryRow)
{
    const int lecture = P().executionTypeList.items.front().id;
    // Tutor Lah has no turns yet, so these thirty courses with one turn each make exactly thirty
    // rows.
    for (int i = 0; i < 30; ++i) {
        // Just the id is kept; the course is looked up again each time it is needed.
        const int course = addCourse()->id;
        getCourseById(course)->name = "Course " + std::to_string(i);
        Turn* turn = addTurn(getCoursePartByType(getCourseById(course), lecture, -1));
        AddToIntList(&turn->tutors, t2);
        insertDurationForPeriod(&turn->durations, 1, 10, "1");
    }
    std::vector<Printed> printed;
    catchPrint(printed);
    show("OBL_TUTOR", [&] { return showTutorObligationScreen(t2); },
         [&](int p) { EXPECT_TRUE(driver->click(p, "PRINT")); });
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].rows.size(), 30u);
    const Printed& t = printed[0];
    // Equality would not do: the table must also have room for its labels.
    EXPECT_GT(t.tableHeight, t.rowsHeight);  // rows and column labels
    EXPECT_GT(t.sumsTop, t.tableBottom);      // the sums move below it
    EXPECT_GT(t.panelHeight, t.sumsTop);
}

TEST_F(ObligationScreens, ScreenWithoutItsLanguageFileIsNotShown)
{
    Config().language = 9;  // no panel texts in that language
    // -1 tells that the screen could not be shown, while a screen that was opened and closed
    // returns 1.
    EXPECT_EQ(showTutorObligationScreen(t1), -1);
    EXPECT_EQ(showGroupObligationScreen(gA), -1);
    EXPECT_EQ(showCourseObligationScreen(mechanics), -1);
    EXPECT_EQ(panelNamed("OBL_TUTOR"), 0);
}

TEST_F(ObligationScreens, MainWindowButtonOpensTheShownEntityWithFreshFigures)
{
    int h = loadHost();
    // A lesson added without a refresh: the button recomputes the counters.
    Schedule* extra = getNewSchedule(P().scheduleArray);
    // 6 slots in weeks 6-10 are 15 h. Together with the 5 h from weeks 1-5 they fill the 20 h of
    // A1, and the total placed rises from 55 to 70.
    extra->course_id = mechanics;
    extra->turn_part_id = tpA1;
    extra->duration = 6;
    extra->fromWeek = 6;
    extra->toWeek = 10;

    // The ring decides the kind of entity, and the selector of that kind decides which one is
    // opened.
    ui::setInt(h, "RING", VIEW_TUTOR);
    ui::setInt(h, "TUTOR", t1);
    // The click returns only when the screen has closed, so it serves as the opening call; its
    // success is turned into the number that show() expects.
    Seen tutor = show("OBL_TUTOR", [&] { return driver->click(h, "OBLIGATIONS") ? 1 : 0; });
    EXPECT_EQ(tutor.name, "Kos Ana");
    EXPECT_EQ(tutor.placed, "70.0");
    EXPECT_EQ(tutor.backs.front(), settings().colors.AllocColor);  // A1 is now full too

    ui::setInt(h, "RING", VIEW_GROUPS);
    ui::setInt(h, "GROUP", gA1);
    EXPECT_EQ(show("OBL_GROUP", [&] { return driver->click(h, "OBLIGATIONS") ? 1 : 0; }).name, "A1");

    ui::setInt(h, "RING", VIEW_COURSE);
    ui::setInt(h, "COURSE", project);
    EXPECT_EQ(show("OBL_COURSE", [&] { return driver->click(h, "OBLIGATIONS") ? 1 : 0; }).name, "Project");

    // All groups, the room view: nothing opens.
    bool opened = false;
    // Waits for all three screens at once. Should one open after all, its loop is ended straight
    // away, so the test fails on the flag instead of hanging.
    for (const char* name : {"OBL_TUTOR", "OBL_GROUP", "OBL_COURSE"})
        shelltest::whenPanel(name, [&](int p) {
            opened = true;
            ui::quitPanelLoop(p, 1);
        });
    ui::setInt(h, "RING", VIEW_GROUPS);
    ui::setInt(h, "GROUP", 0);
    EXPECT_TRUE(driver->click(h, "OBLIGATIONS"));
    ui::setInt(h, "RING", VIEW_ROOM);
    EXPECT_TRUE(driver->click(h, "OBLIGATIONS"));
    // A few rounds of events let a wait fire if a screen did appear, before the flag is read.
    for (int i = 0; i < 5; ++i) ui::processSystemEvents();
    EXPECT_FALSE(opened);
}

TEST_F(ObligationScreens, TutorChooserButtonOpensTheSelectedTutor)
{
    int h = loadHost();
    // Index 1 is Lah Bor. Taking the second item shows that the selection is used and not simply
    // the first entry.
    ASSERT_TRUE(driver->chooseItem(h, "LIST", 1));
    Seen s = show("OBL_TUTOR", [&] { return driver->click(h, "TUTOR_OBL") ? 1 : 0; });
    EXPECT_EQ(s.name, "Lah Bor");
    // A tutor without turns still gets a screen, with an empty table and sums of 0.0.
    EXPECT_TRUE(s.rows.empty());
    EXPECT_EQ(s.planned, "0.0");

    // An empty list: nothing opens.
    ui::clearItems(h, "LIST");
    bool opened = false;
    shelltest::whenPanel("OBL_TUTOR", [&](int p) {
        opened = true;
        ui::quitPanelLoop(p, 1);
    });
    // The click itself must succeed; having nothing selected must just lead to no screen.
    EXPECT_TRUE(driver->click(h, "TUTOR_OBL"));
    for (int i = 0; i < 5; ++i) ui::processSystemEvents();
    EXPECT_FALSE(opened);
}

}  // namespace

namespace {

// The buttons in the running program on the English sample project.
class ObligationsInTheProgram : public shelltest::ShellTest {
protected:
    // Starts the program, loads the sample project and then runs the body. The flag covers both
    // steps: it stays false if the program never reached the callback and if the load failed.
    void run(std::function<void()> body)
    {
        writeConfig(1);
        bool loaded = false;
        EXPECT_EQ(start({}, [&] {
            // A load that succeeds but brings no courses counts as failed too, because the tests
            // need entities to show.
            loaded = LoadProject(GetSampleFilename(1)) == 0 && !P().courseMap.empty();
            if (loaded) body();
        }), 0);
        EXPECT_TRUE(loaded);
    }

    // Clicks OBLIGATIONS in `view`; the heading and row count of the screen
    // that opened (closed again by its QUIT).
    std::pair<std::string, int> open(int view, const char* screen)
    {
        ChangeView(view);
        // A row count of -1 cannot come from a real table, so a screen that did not open never
        // matches the expected pair.
        std::pair<std::string, int> seen{"", -1};
        shelltest::whenPanel(screen, [&](int p) {
            seen = {ui::text(p, "NAME"), ui::rowCount(p, "TABLE")};
            EXPECT_TRUE(driver->click(p, "QUIT"));
        });
        // Checked before the click, so that a button disabled in this view is reported as such.
        EXPECT_FALSE(ui::isDimmed(mainPanel, "OBLIGATIONS")) << "view " << view;
        EXPECT_TRUE(driver->click(mainPanel, "OBLIGATIONS"));
        // If the screen did not open, the wait would still refer to the local pair, so it is
        // dropped before returning.
        shelltest::cancelWaits();
        return seen;
    }
};

TEST_F(ObligationsInTheProgram, ButtonOpensTheScreenOfTheShownTutorGroupOrCourse)
{
    run([&] {
        ChangeView(VIEW_TUTOR);
        // The expected heading and row count come straight from the calculation for the entity now
        // selected, not from numbers tied to the sample's contents.
        const ObligationTable tutor = TutorObligations(ui::intValue(mainPanel, "TUTOR", -1));
        EXPECT_EQ(open(VIEW_TUTOR, "OBL_TUTOR"), std::make_pair(tutor.name, static_cast<int>(tutor.rows.size())));

        ChangeView(VIEW_COURSE);
        ASSERT_GT(ui::itemCount(mainPanel, "COURSE"), 0);
        const ObligationTable course = CourseObligations(ui::intValue(mainPanel, "COURSE", -1));
        // The two names are compared below, so an empty one is ruled out first.
        EXPECT_FALSE(course.name.empty());
        EXPECT_EQ(open(VIEW_COURSE, "OBL_COURSE"), std::make_pair(course.name, static_cast<int>(course.rows.size())));

        ChangeView(VIEW_GROUPS);
        int group = 0;
        // The ring can start with entries that are no single group, with values below 1. The loop
        // stops at the first real group id.
        for (int i = 0; i < ui::itemCount(mainPanel, "GROUP") && group < 1; ++i)
            group = ui::itemValue(mainPanel, "GROUP", i);
        ASSERT_GT(group, 0);
        ui::setInt(mainPanel, "GROUP", group);
        // The selection was set from code, so the workspace is refreshed to follow it before the
        // button is used.
        RefreshWorkspace();
        const ObligationTable g = GroupObligations(group);
        EXPECT_EQ(open(VIEW_GROUPS, "OBL_GROUP"), std::make_pair(g.name, static_cast<int>(g.rows.size())));
    });
}

}  // namespace

namespace {

// Optimization > Obligations follows the button: enabled where the button is,
// and it opens the same screen of the shown entity.
TEST_F(ObligationsInTheProgram, MenuItemOpensWhatTheButtonOpens)
{
    run([&] {
        // The room view has no obligations. Starting from it also means that the item must become
        // enabled again in the views below.
        ChangeView(VIEW_ROOM);
        EXPECT_TRUE(ui::isDimmed(mainPanel, "OBLIGATIONS"));
        EXPECT_TRUE(ui::isMenuItemDimmed(mainMenuBar, "OBLIGATIONS_LIST"));
        for (auto [view, screen] : {std::pair{VIEW_TUTOR, "OBL_TUTOR"}, std::pair{VIEW_COURSE, "OBL_COURSE"}}) {
            ChangeView(view);
            SCOPED_TRACE(screen);
            EXPECT_FALSE(ui::isMenuItemDimmed(mainMenuBar, "OBLIGATIONS_LIST"));
            // Declared inside the loop, so the name from one view cannot pass for the next.
            std::string seen;
            shelltest::whenPanel(screen, [&](int p) {
                seen = ui::text(p, "NAME");
                EXPECT_TRUE(driver->click(p, "QUIT"));
            });
            // Returns after the screen has been closed by the handler above.
            EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "OBLIGATIONS_LIST"));
            shelltest::cancelWaits();
            // The selectors have not moved meanwhile, so they still name the entity whose screen
            // was opened.
            const std::string expected = view == VIEW_TUTOR ? TutorObligations(ui::intValue(mainPanel, "TUTOR", -1)).name
                                                            : CourseObligations(ui::intValue(mainPanel, "COURSE", -1)).name;
            // Two empty names would compare as equal, so the check for a real name is needed as
            // well.
            EXPECT_FALSE(seen.empty());
            EXPECT_EQ(expected, seen);
        }
    });
}

}  // namespace

namespace {

// Edit > Tutors: the chooser's Obligations button opens the chosen tutor's screen.
TEST_F(ObligationsInTheProgram, TheTutorChoosersButtonOpensTheChosenTutor)
{
    run([&] {
        ASSERT_GE(P().tutorArray.size(), 2u);
        // The second tutor is chosen so that a button which ignored the choice and took the first
        // would be noticed.
        const int second = P().tutorArray[1].id;
        std::string seen;
        shelltest::whenPanel("TUTOR_SEL", [&](int c) {
            ASSERT_GE(ui::indexOfValue(c, "RING", second), 0);
            // The ring is addressed by position, so the tutor's id is first turned into an index;
            // the line above makes sure it is there.
            ASSERT_TRUE(driver->chooseItem(c, "RING", ui::indexOfValue(c, "RING", second)));
            // The obligations screen opens on top of the chooser, so its wait is registered in the
            // chooser's handler, before the click that opens it.
            shelltest::whenPanel("OBL_TUTOR", [&](int p) {
                seen = ui::text(p, "NAME");
                EXPECT_TRUE(driver->click(p, "QUIT"));
            });
            EXPECT_TRUE(driver->click(c, "OBLIGATION"));
            // The first click returns once the inner screen is closed. The chooser is then closed
            // too, which lets the menu command return.
            EXPECT_TRUE(driver->click(c, "QUIT"));
        });
        EXPECT_TRUE(driver->chooseMenuItem(mainMenuBar, "TUTORS"));
        shelltest::cancelWaits();
        EXPECT_EQ(TutorObligations(second).name, seen);
        EXPECT_FALSE(seen.empty());
    });
}

}  // namespace
