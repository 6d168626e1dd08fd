#include <gtest/gtest.h>

#include <QWidget>

#include "fixture.h"

using namespace vt::ui;
using vt::ui::test::PanelTest;
using vt::ui::test::Seen;
using Trace = std::vector<std::string>;

class EventTest : public PanelTest {
protected:
    TestDriver drive;
};

TEST_F(EventTest, TableMouseOrderAndPointToCell)
{
    ASSERT_EQ(0, insertRows(panel, "TABLE", -1, 5));
    drive.clickCell(panel, "TABLE", 2, 3);
    EXPECT_EQ((Trace{"TABLE:left click"}), trace());
    clear();
    // The second press of a double click is a left click, then the double click.
    drive.doubleClickCell(panel, "TABLE", 4, 1);
    EXPECT_EQ((Trace{"TABLE:left click", "TABLE:left click", "TABLE:left double click"}), trace());
    clear();
    drive.rightClickCell(panel, "TABLE", 5, 2);
    ASSERT_EQ((Trace{"TABLE:right click"}), trace());
    // The event carries y, x relative to the panel; they lead back to the cell.
    int row = 0, column = 0;
    EXPECT_EQ(AREA_CELL, cellFromPoint(panel, "TABLE", seen[0].d2, seen[0].d1, row, column));
    EXPECT_EQ(5, row);
    EXPECT_EQ(2, column);
    Rect data = tableDataRect(panel, "TABLE");
    EXPECT_TRUE(seen[0].d2 >= data.left && seen[0].d2 < data.left + data.width);
    // Above the cells: the column labels.
    Rect r = cellRect(panel, "TABLE", 1, 3);
    EXPECT_EQ(AREA_COLUMN_LABEL, cellFromPoint(panel, "TABLE", r.left + 2, r.top - 5, row, column));
    EXPECT_EQ(3, column);
    EXPECT_EQ(AREA_NONE, cellFromPoint(panel, "TABLE", 2, 2, row, column));
}

TEST_F(EventTest, CommitFiresWhenEachKindOfControlIsChangedByTheUser)
{
    drive.click(panel, "OK");
    EXPECT_EQ((Trace{"OK:left click", "OK:commit"}), trace());
    clear();
    drive.click(panel, "CHECK");
    EXPECT_EQ(1, intValue(panel, "CHECK"));
    EXPECT_EQ(1u, of("CHECK", EV_COMMIT).size());
    clear();
    drive.click(panel, "TOGGLE");
    EXPECT_EQ(1, intValue(panel, "TOGGLE"));
    EXPECT_EQ(1u, of("TOGGLE", EV_COMMIT).size());
    clear();

    // A ring commits when the user changes it, not when the same item is picked again.
    drive.chooseItem(panel, "RING", 2);
    drive.chooseItem(panel, "RING", 2);
    ASSERT_EQ(1u, of("RING", EV_COMMIT).size());
    EXPECT_EQ(2, of("RING", EV_COMMIT)[0].d1);
    EXPECT_EQ("Group", text(panel, "RING"));
    clear();

    // A list: value changed, then commit.
    insertItem(panel, "LIST", -1, "one", 10);
    insertItem(panel, "LIST", -1, "two", 20);
    drive.chooseItem(panel, "LIST", 1);
    EXPECT_EQ((Trace{"LIST:left click", "LIST:value changed", "LIST:commit"}), trace());
    EXPECT_EQ(20, intValue(panel, "LIST"));
    clear();

    // A string: typing changes the value, Enter commits.
    drive.typeText(panel, "NAME", "ab");
    EXPECT_EQ(2u, of("NAME", EV_VALUE_CHANGED).size());
    EXPECT_TRUE(of("NAME", EV_COMMIT).empty());
    drive.key(panel, "NAME", KEY_ENTER);
    EXPECT_EQ(1u, of("NAME", EV_COMMIT).size());
    EXPECT_EQ("ab", text(panel, "NAME"));
    clear();

    // A slider: value changed while dragged, commit on release.
    drive.dragSlider(panel, "WEEKSLIDE", 10, false);
    drive.dragSlider(panel, "WEEKSLIDE", 12, false);
    EXPECT_EQ(2u, of("WEEKSLIDE", EV_VALUE_CHANGED).size());
    EXPECT_TRUE(of("WEEKSLIDE", EV_COMMIT).empty());
    drive.dragSlider(panel, "WEEKSLIDE", 12, true);
    EXPECT_EQ(1u, of("WEEKSLIDE", EV_COMMIT).size());
    EXPECT_EQ(12, intValue(panel, "WEEKSLIDE"));
    clear();

    // A numeric field: typing is no change; Enter commits the number; an arrow key commits at once.
    drive.key(panel, "NUMBER", KEY_END);
    drive.typeText(panel, "NUMBER", "12");
    EXPECT_TRUE(of("NUMBER", EV_COMMIT).empty());
    drive.key(panel, "NUMBER", KEY_ENTER);
    EXPECT_EQ(1u, of("NUMBER", EV_COMMIT).size());
    EXPECT_EQ(12, intValue(panel, "NUMBER"));
    drive.key(panel, "NUMBER", KEY_UP);
    EXPECT_EQ(2u, of("NUMBER", EV_COMMIT).size());
    EXPECT_EQ(13, intValue(panel, "NUMBER"));
    clear();

    // A label or picture: left click, then commit on release.
    drive.click(panel, "PICTURE");
    EXPECT_EQ((Trace{"PICTURE:left click", "PICTURE:commit"}), trace());
    clear();

    drive.chooseTab(panel, "TABS", 1);
    ASSERT_EQ(1u, of("TABS", EV_TAB_CHANGED).size());
    EXPECT_EQ(1, of("TABS", EV_TAB_CHANGED)[0].d1);
}

TEST_F(EventTest, ChangesFromCodeCallNoCallback)
{
    insertItem(panel, "LIST", -1, "one", 1);
    insertItem(panel, "LIST", -1, "two", 2);
    insertItem(panel, "CHECKLIST", -1, "a", 1);
    insertRows(panel, "TABLE", -1, 3);
    setInt(panel, "CHECK", 1);
    setInt(panel, "TOGGLE", 1);
    setInt(panel, "RING", 2);  // by value: items from the form have their index as value
    setIndex(panel, "LIST", 1);
    setInt(panel, "LIST", 1);
    setItemChecked(panel, "CHECKLIST", 0, true);
    setText(panel, "NAME", "text");
    setText(panel, "NOTES", "notes");
    setInt(panel, "WEEKSLIDE", 30);
    setInt(panel, "NUMBER", 7);
    setInt(panel, "TABS", 1);
    setCellText(panel, "TABLE", 1, 1, "x");
    setActiveCell(panel, "TABLE", 2, 2);
    setFocus(panel, "NAME");
    deleteItems(panel, "LIST", 0, 1);
    setPanelSize(panel, 700, 500);
    processSystemEvents();
    EXPECT_EQ(Trace{}, trace());
    // ... and the values are there.
    EXPECT_EQ(1, intValue(panel, "CHECK"));
    EXPECT_EQ("Group", text(panel, "RING"));
    EXPECT_TRUE(isItemChecked(panel, "CHECKLIST", 0));
    EXPECT_EQ(30, intValue(panel, "WEEKSLIDE"));
    EXPECT_EQ("x", cellText(panel, "TABLE", 1, 1));
    // After a change from code, the user's pick of that same ring item is no change.
    drive.chooseItem(panel, "RING", 2);
    EXPECT_TRUE(of("RING", EV_COMMIT).empty());
}

TEST_F(EventTest, KeysGoToTheControlThenItsPanelUnlessSwallowed)
{
    insertRows(panel, "TABLE", -1, 2);
    drive.key(panel, "TABLE", KEY_PAGE_UP);
    EXPECT_EQ((Trace{"TABLE:key", "panel:key"}), trace());
    EXPECT_EQ(KEY_PAGE_UP, seen[1].d1);
    clear();

    drive.key(panel, "TABLE", KEY_F11 | KEY_SHIFT);
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(KEY_F11 | KEY_SHIFT, seen[1].d1);
    clear();

    // A printable key outside a text field reaches the panel as typed.
    drive.key(panel, "TABLE", 'D');
    ASSERT_EQ((Trace{"TABLE:key", "panel:key"}), trace());
    EXPECT_EQ('D', seen[1].d1);
    clear();

    // Typed into a text field, a character belongs to the field...
    drive.key(panel, "NAME", 'D');
    EXPECT_EQ((Trace{"NAME:key", "NAME:value changed"}), trace());
    EXPECT_EQ("D", text(panel, "NAME"));
    clear();
    // ... but function keys and Ctrl combinations still reach the panel.
    drive.key(panel, "NAME", KEY_F5);
    drive.key(panel, "NAME", 'D' | KEY_CTRL);
    EXPECT_EQ((Trace{"NAME:key", "panel:key", "NAME:key", "panel:key"}), trace());
    EXPECT_EQ('D' | KEY_CTRL, seen[3].d1);
    clear();

    // The control swallows: the panel sees nothing and the field gets no character.
    answer = [](const Seen& s) { return s.control == "NAME" && s.event == EV_KEY ? 1 : 0; };
    drive.key(panel, "NAME", KEY_F5);
    drive.key(panel, "NAME", 'x');
    EXPECT_EQ((Trace{"NAME:key", "NAME:key"}), trace());
    EXPECT_EQ("D", text(panel, "NAME"));
    clear();

    // A key to the panel itself.
    answer = nullptr;
    drive.key(panel, 0, KEY_ESC);
    EXPECT_EQ((Trace{"panel:key"}), trace());
    EXPECT_EQ(KEY_ESC, seen[0].d1);
}

TEST_F(EventTest, SwallowedClickDoesNotPressTheButton)
{
    answer = [](const Seen& s) { return s.event == EV_LEFT_CLICK ? 1 : 0; };
    drive.click(panel, "CHECK");
    EXPECT_EQ((Trace{"CHECK:left click"}), trace());
    EXPECT_EQ(0, intValue(panel, "CHECK"));
}

TEST_F(EventTest, DimmedOrHiddenControlsTakeNoInput)
{
    setDimmed(panel, "OK", true);
    EXPECT_TRUE(isDimmed(panel, "OK"));
    EXPECT_FALSE(drive.click(panel, "OK"));
    setVisible(panel, "CHECK", false);
    EXPECT_FALSE(drive.click(panel, "CHECK"));
    EXPECT_EQ(Trace{}, trace());
    setDimmed(panel, "OK", false);
    EXPECT_TRUE(drive.click(panel, "OK"));
    EXPECT_EQ(1u, of("OK", EV_COMMIT).size());
}

TEST_F(EventTest, CallbacksCanBeReadAndChained)
{
    CtrlCallback previous = ctrlCallback(panel, "OK");
    ASSERT_TRUE(previous != nullptr);
    std::vector<int> mine;
    int data = 5;
    setCtrlCallback(
        panel, "OK",
        [&, previous](int p, int c, int event, void* d, int d1, int d2) {
            mine.push_back(event * 100 + *static_cast<int*>(d));
            return previous(p, c, event, d, d1, d2);
        },
        &data);
    drive.click(panel, "OK");
    EXPECT_EQ((std::vector<int>{EV_LEFT_CLICK * 100 + 5, EV_COMMIT * 100 + 5}), mine);
    EXPECT_EQ((Trace{"OK:left click", "OK:commit"}), trace());
    EXPECT_EQ(&data, ctrlData(panel, "OK"));
}

TEST_F(EventTest, MenuItemsCallTheirCallbacksUnlessDimmed)
{
    int bar = panelMenuBar(panel);
    EXPECT_TRUE(drive.chooseMenuItem(bar, "SAVE"));
    ASSERT_EQ(1u, menus.size());
    EXPECT_EQ(bar, menus[0].bar);
    EXPECT_EQ("SAVE", menus[0].item);
    EXPECT_EQ(panel, menus[0].panel);
    setMenuItemDimmed(bar, "SAVE", true);
    EXPECT_TRUE(isMenuItemDimmed(bar, "SAVE"));
    EXPECT_FALSE(drive.chooseMenuItem(bar, "SAVE"));
    EXPECT_FALSE(drive.chooseMenuItem(bar, "SEPARATOR_1"));
    // An item without a callback is harmless.
    EXPECT_TRUE(drive.chooseMenuItem(bar, "ZOOM_OUT"));
    EXPECT_EQ(1u, menus.size());
    // Checking from code calls nothing.
    setMenuItemChecked(bar, "CHECKED", true);
    EXPECT_TRUE(isMenuItemChecked(bar, "CHECKED"));
    EXPECT_EQ(1u, menus.size());
}

TEST_F(EventTest, PanelEventsCloseBoxAndResize)
{
    drive.closeBox(panel);
    EXPECT_EQ((Trace{"panel:close"}), trace());
    EXPECT_TRUE(isPanelVisible(panel));  // the panel callback decides
    clear();
    drive.resizeByUser(panel, 640, 480);
    ASSERT_EQ((Trace{"panel:panel size"}), trace());
    EXPECT_EQ(640, seen[0].d1);
    EXPECT_EQ(480, seen[0].d2);
}

TEST_F(EventTest, FocusEventsReachControlAndPanel)
{
    recordFocus = true;
    int second = loadPanel(0, "layer_test.ui");
    ASSERT_GT(second, 0);
    displayPanel(second);
    setActivePanel(second);
    processSystemEvents();
    clear();
    // The user's click activates the panel and moves the focus.
    drive.click(panel, "NAME");
    processSystemEvents();
    EXPECT_FALSE(of("", EV_GOT_FOCUS).empty());
    EXPECT_FALSE(of("NAME", EV_GOT_FOCUS).empty());
    drive.click(panel, "NUMBER");
    processSystemEvents();
    EXPECT_FALSE(of("NAME", EV_LOST_FOCUS).empty());
    // Focus set from code is silent.
    clear();
    setFocus(panel, "NAME");
    processSystemEvents();
    EXPECT_TRUE(of("NAME", EV_GOT_FOCUS).empty());
    discardPanel(second);
}

TEST_F(EventTest, TabControlReportsItsSizeChanges)
{
    QWidget* tabs = ctrlWidget(panel, "TABS");
    ASSERT_TRUE(tabs != nullptr);
    tabs->resize(tabs->width() + 20, tabs->height());
    ASSERT_EQ(1u, of("TABS", EV_CONTROL_SIZE).size());
    EXPECT_EQ(tabs->width(), of("TABS", EV_CONTROL_SIZE)[0].d1);
    clear();
    setCtrlSize(panel, "TABS", 300, 120);
    EXPECT_TRUE(of("TABS", EV_CONTROL_SIZE).empty());
}
