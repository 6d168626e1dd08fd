// Week grids and hour rings kept with the time list, the course chooser's
// table and the colour scheme by control kind, on a small form.
#include <gtest/gtest.h>

#include "model/collation.h"
#include "model/course.h"
#include "model/project.h"
#include "model/settings.h"
#include "platform/ui/ui.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"
#include "forms/fillers.h"

namespace ui = vt::ui;

namespace {

// Source of the test panel. Tables, rings and lists come without rows, columns or items, so
// whatever the tests later find in them was put there by the fillers or the test itself. PAGE1
// carries a list and a label while PAGE2 is empty, which lets the colour test look at a page that
// has nothing but its background.
const char* kForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>FILL</class>
<widget class="QWidget" name="FILL">
 <property name="geometry"><rect><x>0</x><y>0</y><width>600</width><height>400</height></rect></property>
 <widget class="QTableWidget" name="WEEK"/>
 <widget class="QTableWidget" name="TABLE"/>
 <widget class="QComboBox" name="BEGIN"/>
 <widget class="QComboBox" name="PROGRAM"/>
 <widget class="QLabel" name="CAPTION"><property name="text"><string>x</string></property></widget>
 <widget class="QListWidget" name="LIST"/>
 <widget class="QPushButton" name="BUTTON"/>
 <widget class="QTabWidget" name="TABS">
  <widget class="QWidget" name="PAGE1">
   <widget class="QListWidget" name="PAGE_LIST"/>
   <widget class="QLabel" name="PAGE_LABEL"/>
  </widget>
  <widget class="QWidget" name="PAGE2"/>
 </widget>
</widget><resources/><connections/></ui>
)";

// Loads the form anew for each test and clears the state that outlives a panel: filler
// registrations and the global settings. Tests in the derived fixture run through the same set-up.
class ScreenFillers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::ensureApplication();
        InitDefaultSorting();
        vt::test::writeFile(dir.file("fill.ui"), kForm);
        panel = load();
        // A handle is positive on success. On failure the test stops here with the layer's own
        // reason, before any test body uses the panel.
        ASSERT_GT(panel, 0) << ui::lastErrorDetail();
    }
    void TearDown() override
    {
        UnregisterPanelFillers(0);
        // other stays 0 in tests with one panel, and the week table test sets it back to 0 after
        // discarding it, so no handle is discarded twice.
        for (int p : {panel, other})
            if (p > 0) ui::discardPanel(p);
        // The settings are global and the tests change colours and the detailed-text switch.
        // Without this reset the next test would inherit them.
        settings() = Settings{};
    }
    // Each call makes another panel from the same file, so two panels can hold controls of the
    // same name.
    int load() { return ui::loadPanel(0, dir.file("fill.ui")); }
    static void timeSlots(std::initializer_list<std::pair<const char*, const char*>> slots)
    {
        // Adding appends to the list, so it is cleared first and a second call replaces the day:
        // three slots followed by a call with one give one row, not four.
        ClearTimeList(&P().timeList);
        for (const auto& [from, to] : slots) AddToTimeList(&P().timeList, from, to);
    }
    // Item positions count from 0 here, unlike table rows and columns, which count from 1.
    std::vector<std::string> labels(const char* ring)
    {
        std::vector<std::string> out;
        for (int i = 0; i < ui::itemCount(panel, ring); ++i) out.push_back(ui::itemLabel(panel, ring, i));
        return out;
    }

    vt::test::TempDir dir;
    int panel = 0;
    int other = 0;
};

TEST_F(ScreenFillers, RegisteredWeekTablesFollowTheTimeList)
{
    vt::test::ModelBuilder b;
    timeSlots({{"08:00", "08:45"}, {"08:45", "09:30"}, {"09:30", "10:15"}});
    // The last two arguments are row height and column width. 21, 0 fixes the height of WEEK and
    // 0, 55 the column width of TABLE.
    RegisterWeekTable(panel, "WEEK", 21, 0);
    RegisterWeekTable(panel, "TABLE", 0, 55);
    other = load();
    // Same control name on a second panel: a registration is told apart by panel and control
    // together.
    RegisterWeekTable(other, "WEEK");
    RegisterWeekTable(panel, "NO_SUCH_TABLE");
    EXPECT_EQ(PrepareWeekTables(), 3);  // the missing control is dropped
    EXPECT_EQ(ui::rowCount(panel, "WEEK"), 3);
    EXPECT_EQ(ui::columnCount(panel, "WEEK"), 7);
    // Row 3 is the third slot, labelled with its start and end.
    EXPECT_EQ(ui::rowLabel(panel, "WEEK", 3), "09:30 - 10:15");
    EXPECT_EQ(ui::rowHeight(panel, "WEEK", 2), 21);
    EXPECT_EQ(ui::columnWidth(panel, "TABLE", 4), 55);
    EXPECT_EQ(ui::rowCount(other, "WEEK"), 3);

    // A shorter day after a load, and a discarded panel is no longer prepared.
    ui::setCellText(panel, "WEEK", 1, 1, "note");
    timeSlots({{"07:00", "08:00"}});
    ui::discardPanel(other);
    other = 0;
    // The two tables of the first panel. The discarded panel was not unregistered, yet it drops
    // out of the count.
    EXPECT_EQ(PrepareWeekTables(), 2);
    EXPECT_EQ(ui::rowCount(panel, "WEEK"), 1);
    EXPECT_EQ(ui::rowLabel(panel, "WEEK", 1), "07:00 - 08:00");
    EXPECT_EQ(ui::cellText(panel, "WEEK", 1, 1), "");

    // Registering again changes the sizes only; dropping the panel ends it.
    RegisterWeekTable(panel, "WEEK", 30, 0);
    // Still 2: registering WEEK a second time replaced its entry instead of adding a third.
    EXPECT_EQ(PrepareWeekTables(), 2);
    EXPECT_EQ(ui::rowHeight(panel, "WEEK", 1), 30);
    UnregisterPanelFillers(panel);
    EXPECT_EQ(PrepareWeekTables(), 0);
}

TEST_F(ScreenFillers, HourRingsGetTheTimeLabelsAndKeepTheChosenSlot)
{
    vt::test::ModelBuilder b;
    timeSlots({{"08:00", "08:45"}, {"08:45", "09:30"}, {"09:30", "10:15"}, {"10:15", "11:00"}});
    // With true each label starts with the slot's two-digit number, as in "01. 08:00". With false
    // it is the start time alone.
    RegisterHoursRing(panel, "BEGIN", true);
    EXPECT_EQ(PrepareHrsDropLists(), 1);
    EXPECT_EQ(labels("BEGIN"), (std::vector<std::string>{"01. 08:00", "02. 08:45", "03. 09:30", "04. 10:15"}));
    // Values count from 0 like the positions, so the fourth slot has value 3.
    EXPECT_EQ(ui::itemValue(panel, "BEGIN", 3), 3);
    ui::setInt(panel, "BEGIN", 2);

    timeSlots({{"07:00", "07:45"}, {"07:45", "08:30"}, {"08:30", "09:15"}});
    RegisterHoursRing(panel, "BEGIN", false);
    PrepareHrsDropLists();
    EXPECT_EQ(labels("BEGIN"), (std::vector<std::string>{"07:00", "07:45", "08:30"}));
    // The slot number is kept, not the time: value 2 stood for 09:30 and now stands for 08:30.
    EXPECT_EQ(ui::intValue(panel, "BEGIN", -1), 2);

    // The chosen slot is past the new day's end: the last slot.
    timeSlots({{"07:00", "07:45"}, {"07:45", "08:30"}});
    PrepareHrsDropLists();
    // Two slots leave the values 0 and 1, so the chosen 2 is brought down to 1.
    EXPECT_EQ(ui::intValue(panel, "BEGIN", -1), 1);
}

TEST_F(ScreenFillers, FixedColumnWidthsSkipZeroesAndMissingColumns)
{
    ui::insertColumns(panel, "TABLE", -1, 3);
    // Read before the call because the default width is the toolkit's. The zero in the list must
    // leave exactly this value.
    const int second = ui::columnWidth(panel, "TABLE", 2);
    // Entry n goes to column n: 80 to column 1, 0 leaves column 2 alone, 45 goes to column 3. The
    // two 99s name columns 4 and 5, which do not exist and must not be added.
    SetFixedColumnWidths(panel, "TABLE", {80, 0, 45, 99, 99});
    EXPECT_EQ(ui::columnWidth(panel, "TABLE", 1), 80);
    EXPECT_EQ(ui::columnWidth(panel, "TABLE", 2), second);
    EXPECT_EQ(ui::columnWidth(panel, "TABLE", 3), 45);
    EXPECT_EQ(ui::columnCount(panel, "TABLE"), 3);
}

class CourseChooserTable : public ScreenFillers {
protected:
    // Column 2 of a row carries the course id, so the row order can be compared with ids instead
    // of texts.
    std::vector<int> ids()
    {
        std::vector<int> out;
        for (int r = 1; r <= ui::rowCount(panel, "TABLE"); ++r) out.push_back(ui::cellInt(panel, "TABLE", r, 2, 0));
        return out;
    }
    int activeRow()
    {
        int row = 0, column = 0;
        ui::activeCell(panel, "TABLE", row, column);
        return row;
    }
};

TEST_F(CourseChooserTable, TheProgrammesCoursesInCourseOrderKeepingTheActiveCourse)
{
    vt::test::ModelBuilder b;
    int p1 = b.program("Physics"), p2 = b.program("Chemistry");
    int b1 = b.branch(p1, "Physics", 1), b2 = b.branch(p1, "Physics", 2), b3 = b.branch(p2, "Chemistry", 1);
    int mech = b.course("Mechanics", {b1});
    // Optics has a branch in both programmes, so it must turn up in both lists.
    int optics = b.course("Optics", {b2, b3});
    int organic = b.course("Organic", {b3});
    int lab = b.course("Lab", {b1});
    // The order numbers differ from the order of creation. For Physics they give Optics 10, Lab
    // 20, Mechanics 30.
    getCourseById(mech)->order = 30;
    getCourseById(optics)->order = 10;
    getCourseById(organic)->order = 5;
    getCourseById(lab)->order = 20;
    // Leaves the bare course name in the cells, so the text comparison below does not depend on
    // the detailed form.
    settings().advanced.TurnOffDetailedCourseInfo = 1;

    EXPECT_EQ(FillCourseSelList(panel, "TABLE", p1), 3);
    EXPECT_EQ(ids(), (std::vector<int>{optics, lab, mech}));
    EXPECT_EQ(ui::cellText(panel, "TABLE", 1, 1), "Optics");
    EXPECT_EQ(activeRow(), 1);

    // The same programme again: the active course stays active where it now is.
    ui::setActiveCell(panel, "TABLE", 3, 1);  // Mechanics
    // 15 lies between Optics 10 and Lab 20, so Mechanics moves from row 3 to row 2. The active row
    // must follow the course, not stay at 3.
    getCourseById(mech)->order = 15;
    EXPECT_EQ(FillCourseSelList(panel, "TABLE", p1), 3);
    EXPECT_EQ(ids(), (std::vector<int>{optics, mech, lab}));
    EXPECT_EQ(activeRow(), 2);

    // Another programme starts at its first row.
    EXPECT_EQ(FillCourseSelList(panel, "TABLE", p2), 2);
    EXPECT_EQ(ids(), (std::vector<int>{organic, optics}));
    // Mechanics, active until now, is not a Chemistry course, so there is nothing to keep.
    EXPECT_EQ(activeRow(), 1);
    // -1: every course.
    EXPECT_EQ(FillCourseSelList(panel, "TABLE", -1), 4);
    // -1 tells an absent table from a programme without courses.
    EXPECT_EQ(FillCourseSelList(panel, "NO_TABLE", p1), -1);
}

TEST_F(CourseChooserTable, DetailedTextUnlessTurnedOff)
{
    vt::test::ModelBuilder b;
    int p1 = b.program("Physics");
    int br = b.branch(p1, "Physics", 2);
    int c = b.course("Optics", {br});
    getCourseById(c)->code = "OPT";
    FillCourseSelList(panel, "TABLE", p1);
    const std::string detailed = ui::cellText(panel, "TABLE", 1, 1);
    EXPECT_EQ(detailed, "Optics (" + getCourseSelectDisplayStr(*getCourseById(c)) + ")");
    // The code, followed by the 2 the branch was built with. Checked on its own because the
    // comparison above uses the same display function on both sides.
    EXPECT_NE(detailed.find("OPT, 2"), std::string::npos) << detailed;
    settings().advanced.TurnOffDetailedCourseInfo = 1;
    // The switch takes effect at the next fill, not in rows already shown.
    FillCourseSelList(panel, "TABLE", p1);
    EXPECT_EQ(ui::cellText(panel, "TABLE", 1, 1), "Optics");
}

TEST_F(ScreenFillers, ColourSchemeByControlKindAndOnEveryTabPage)
{
    ColorScheme& c = settings().colors;
    c.BkGrColor = 0x102030;
    c.ListBkColor = 0xE0E0D0;
    c.LabelColor = 0x00FF00;
    // Taken before any colouring, to be compared after the whole panel was coloured.
    const unsigned buttonBack = ui::backColor(panel, "BUTTON");

    ApplyColorSchemeToControl(panel, "LIST");
    ApplyColorSchemeToControl(panel, "CAPTION");
    EXPECT_EQ(ui::backColor(panel, "LIST"), 0xE0E0D0u);
    EXPECT_EQ(ui::textColor(panel, "CAPTION"), 0x00FF00u);
    EXPECT_NE(ui::backColor(panel, "TABLE"), 0xE0E0D0u);  // not yet

    // A tab page is a panel of its own: its controls are reached through the page's handle, not
    // through the handle of the panel that holds the tabs.
    const int page = ui::tabPagePanel(panel, "TABS", 0);
    ASSERT_GT(page, 0);
    ApplyTabColors(panel, "TABS");
    EXPECT_EQ(ui::panelBackColor(page), 0x102030u);
    EXPECT_EQ(ui::backColor(page, "PAGE_LIST"), 0xE0E0D0u);
    EXPECT_EQ(ui::textColor(page, "PAGE_LABEL"), 0x00FF00u);
    // The second page has no controls, yet its background is coloured as well.
    EXPECT_EQ(ui::panelBackColor(ui::tabPagePanel(panel, "TABS", 1)), 0x102030u);

    ApplyColorScheme(panel);
    EXPECT_EQ(ui::panelBackColor(panel), 0x102030u);
    // Tables and rings take the list background, as the list box does.
    EXPECT_EQ(ui::backColor(panel, "TABLE"), 0xE0E0D0u);
    EXPECT_EQ(ui::backColor(panel, "PROGRAM"), 0xE0E0D0u);
    EXPECT_EQ(ui::backColor(panel, "BUTTON"), buttonBack);  // buttons keep theirs
}

}  // namespace
