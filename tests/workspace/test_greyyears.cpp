// Year lists grey out the blocked years and keep the user off them.
#include <gtest/gtest.h>

#include "model/blocked_years.h"
#include "model/collation.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"
#include "support/testsupport.h"
#include "workspace/greyyears.h"
#include "forms/listutil.h"

namespace ui = vt::ui;

namespace {

// Checks that a list of years greys its blocked entries by item value rather than by position, and
// that the keyboard skips them. The fixture saves the global blocked list, loads this one-list
// form from a temporary file and fills it out of year order. The tests then set blockedYears() and
// call GreyBlockedYears, in that order, and read the grey state back from the list.
const char* kForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><class>YEARS</class>
<widget class="QWidget" name="YEARS">
 <property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>200</height></rect></property>
 <widget class="QListWidget" name="LIST">
  <property name="geometry"><rect><x>10</x><y>10</y><width>150</width><height>150</height></rect></property>
 </widget>
</widget><resources/><connections/></ui>
)";

class GreyYears : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::ensureApplication();
        InitDefaultSorting();
        // blockedYears() is shared by the whole program, so a copy is kept here for TearDown to
        // put back.
        saved = blockedYears();
        vt::test::writeFile(dir.file("years.ui"), kForm);
        panel = ui::loadPanel(0, dir.file("years.ui"));
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_GT(panel, 0) << ui::lastErrorDetail();
        ui::displayPanel(panel);
        // Items in a different order than their year values.
        for (int year : {3, 1, 2, 5}) ui::insertItem(panel, "LIST", -1, std::to_string(year) + ". year", year);
    }
    void TearDown() override
    {
        DestroyAll();
        ui::discardPanel(panel);
        blockedYears() = saved;
    }
    std::vector<bool> greys()
    {
        // One flag per item in list order, so index 0 stands for year 3 and index 3 for year 5.
        std::vector<bool> out;
        for (int i = 0; i < ui::itemCount(panel, "LIST"); ++i) out.push_back(ui::isItemGrey(panel, "LIST", i));
        return out;
    }
    vt::test::TempDir dir;
    IntList saved;
    int panel = 0;
};

TEST_F(GreyYears, BlockedYearsAreGreyByItemValue)
{
    blockedYears() = IntList{2, 5};
    ASSERT_EQ(GreyBlockedYears(panel, "LIST"), 0);
    // The items hold 3, 1, 2, 5, so blocking 2 and 5 greys indexes 2 and 3.
    EXPECT_EQ(greys(), (std::vector<bool>{false, false, true, true}));
    EXPECT_GT(FindListpos(panel, "LIST"), 0);

    // A second call after the years changed follows the new list.
    blockedYears() = IntList{3};
    ASSERT_EQ(GreyBlockedYears(panel, "LIST"), 0);
    // Year 3 sits at index 0. Years 2 and 5 must also lose the grey of the first call.
    EXPECT_EQ(greys(), (std::vector<bool>{true, false, false, false}));

    blockedYears() = IntList{};
    ASSERT_EQ(GreyBlockedYears(panel, "LIST"), 0);
    EXPECT_EQ(greys(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(GreyYears, TheUserCannotMoveOntoABlockedYear)
{
    blockedYears() = IntList{1};
    ASSERT_EQ(GreyBlockedYears(panel, "LIST"), 0);
    ui::setIndex(panel, "LIST", 0);  // year 3
    ui::TestDriver driver;
    driver.key(panel, "LIST", ui::KEY_DOWN);  // year 1 is grey: skipped
    EXPECT_EQ(ui::getIndex(panel, "LIST"), 2);
}

TEST_F(GreyYears, AnUnknownControlFails) { EXPECT_EQ(GreyBlockedYears(panel, "NO_SUCH_LIST"), -1); }

}  // namespace
