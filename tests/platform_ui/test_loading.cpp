/*
 * Loads forms into panels and checks what comes out: the numbers and names of controls and menu
 * items, the error of a load that fails, and what happens to child panels and tab pages when their
 * parent is discarded. The PanelTest cases share the fixture's panel and its record of events,
 * while the PanelLoadTest cases write small forms to a temporary folder. There a callback has to
 * be registered before the form that names it is loaded, and is taken out after the panel is
 * discarded.
 */
#include <gtest/gtest.h>

#include <QWidget>

#include "fixture.h"
#include "support/testsupport.h"

using namespace vt::ui;
using vt::ui::test::PanelTest;

namespace {

// The %s is a marker for smallForm(), not a printf format. FIRST comes before SECOND, so the tests
// expect the numbers 2 and 3 for them.
const char* kSmallForm = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QWidget" name="SMALL">
  <property name="geometry"><rect><x>0</x><y>0</y><width>200</width><height>100</height></rect></property>
  <widget class="QPushButton" name="FIRST"><property name="callback" stdset="0"><string>%s</string></property></widget>
  <widget class="QLineEdit" name="SECOND"/>
 </widget>
</ui>
)";

std::string smallForm(const std::string& callback)
{
    std::string s = kSmallForm;
    // The 2 is the length of the marker. Without a marker find() would give npos and replace()
    // would throw std::out_of_range.
    s.replace(s.find("%s"), 2, callback);
    return s;
}

}  // namespace

TEST_F(PanelTest, EmbeddedPanelHasItsControlsInFormOrder)
{
    EXPECT_EQ("LAYER_TEST", panelName(panel));
    EXPECT_EQ("Layer test", panelTitle(panel));
    // Controls are numbered from 2 in form order and found by name.
    std::vector<std::string> names = ctrlNames(panel);
    // A missing name gives names.size(), which lies behind the place of any name that was found,
    // so a lost CHECK fails the comparison with TABLE.
    auto pos = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(pos("OK"), pos("CHECK"));
    EXPECT_LT(pos("CHECK"), pos("TABLE"));
    // Place and number differ by 2: the control at place 0 has number 2, the one at place 5 has
    // number 7.
    EXPECT_EQ(2 + pos("OK"), ctrlId(panel, "OK"));
    EXPECT_EQ("TABLE", ctrlName(panel, ctrlId(panel, "TABLE")));
    EXPECT_EQ(UI_ERR_NO_CONTROL, ctrlId(panel, "NO_SUCH"));
    // Qt's own inner widgets are no controls.
    for (const std::string& n : names) EXPECT_NE(0u, n.rfind("qt_", 0)) << n;
    EXPECT_TRUE(hasCtrl(panel, "TIMER"));
    EXPECT_FALSE(isVisible(panel, "TIMER"));
}

TEST(PanelLoadTest, FailuresNameTheirCause)
{
    // There is no fixture here to set up Qt, and a QWidget needs a QApplication to exist first.
    ensureApplication();
    vt::test::TempDir dir;
    EXPECT_EQ(UI_ERR_RESOURCE_NOT_FOUND, loadPanel(0, "no_such_panel.ui"));
    EXPECT_NE(std::string::npos, lastErrorDetail().find("no_such_panel.ui"));

    // The XML stops in the middle of an attribute, so the file is found but cannot be parsed.
    vt::test::writeFile(dir.file("broken.ui"), "<ui version=\"4.0\"><widget class=");
    EXPECT_EQ(UI_ERR_BAD_RESOURCE, loadPanel(0, dir.file("broken.ui")));

    // A callback name that is not registered fails the load and names it.
    vt::test::writeFile(dir.file("small.ui"), smallForm("NotRegisteredCallback"));
    // Counting the panels around the failed load shows that a form given up halfway leaves no
    // panel behind.
    size_t before = panels().size();
    EXPECT_EQ(UI_ERR_CALLBACK_NOT_FOUND, loadPanel(0, dir.file("small.ui")));
    EXPECT_NE(std::string::npos, lastErrorDetail().find("NotRegisteredCallback"));
    EXPECT_NE(std::string::npos, lastErrorDetail().find("FIRST"));
    EXPECT_EQ(before, panels().size());

    // Callback names are looked up during loadPanel(), so the registration has to come first.
    registerCallback("SmallCallback", [](int, int, int, void*, int, int) { return 0; });
    vt::test::writeFile(dir.file("small.ui"), smallForm("SmallCallback"));
    int p = loadPanel(0, dir.file("small.ui"));
    ASSERT_GT(p, 0);
    EXPECT_EQ(2, ctrlId(p, "FIRST"));
    EXPECT_EQ(3, ctrlId(p, "SECOND"));
    EXPECT_TRUE(ctrlCallback(p, "FIRST") != nullptr);
    EXPECT_EQ(0, discardPanel(p));
    EXPECT_FALSE(isPanel(p));
    EXPECT_EQ(UI_ERR_BAD_HANDLE, discardPanel(p));
    // For a panel that is gone, setting a value reports a missing control, whereas discardPanel()
    // reports a bad handle.
    EXPECT_EQ(UI_ERR_NO_CONTROL, setInt(p, "FIRST", 1));
    unregisterCallback("SmallCallback");
}

TEST(PanelLoadTest, ChildPanelGoesWithItsParent)
{
    ensureApplication();
    vt::test::TempDir dir;
    registerCallback("SmallCallback", [](int, int, int, void*, int, int) { return 0; });
    vt::test::writeFile(dir.file("small.ui"), smallForm("SmallCallback"));
    int parent = loadPanel(0, dir.file("small.ui"));
    int child = loadPanel(parent, dir.file("small.ui"));
    ASSERT_GT(child, 0);
    EXPECT_EQ(parent, panelParent(child));
    // The child's root widget is a Qt child of the parent's widget, and Qt deletes child widgets
    // along with their parent.
    EXPECT_EQ(panelWidget(parent), panelWidget(child)->parentWidget());
    EXPECT_EQ(UI_ERR_BAD_HANDLE, loadPanel(999, dir.file("small.ui")));
    discardPanel(parent);
    EXPECT_FALSE(isPanel(child));
    unregisterCallback("SmallCallback");
}

// Numbers run through the menu tree depth first, starting at 2: a menu comes before its items, and
// a submenu's items come before the next entry of the menu above. FILE is 2, its entries are 3 to
// 5, VIEW is 6, ZOOM 7, ZOOM_IN and ZOOM_OUT 8 and 9, so CHECKED gets 10. A separator uses up a
// number too.
TEST_F(PanelTest, MenuBarItemsAreNumberedInFormOrderWithMenus)
{
    int bar = panelMenuBar(panel);
    ASSERT_GT(bar, 0);
    // FILE, SAVE, SEPARATOR_1, EXIT, VIEW, ZOOM, ZOOM_IN, ZOOM_OUT, CHECKED
    EXPECT_EQ(2, menuItemId(bar, "FILE"));
    EXPECT_EQ(3, menuItemId(bar, "SAVE"));
    EXPECT_EQ(4, menuItemId(bar, "SEPARATOR_1"));
    EXPECT_EQ(5, menuItemId(bar, "EXIT"));
    EXPECT_EQ(6, menuItemId(bar, "VIEW"));
    EXPECT_EQ(7, menuItemId(bar, "ZOOM"));
    EXPECT_EQ(8, menuItemId(bar, "ZOOM_IN"));
    EXPECT_EQ("CHECKED", menuItemName(bar, 10));
    EXPECT_EQ((std::vector<std::string>{"SAVE", "SEPARATOR_1", "EXIT"}), menuItemNames(bar, "FILE"));
    // The popup bar of the form is not part of the panel's controls.
    EXPECT_FALSE(hasCtrl(panel, "LAYER_POPUP"));
}

TEST_F(PanelTest, TextsByNameSetTitleLabelsItemsColumnsTabsAndMenus)
{
    // CP1250: "Shrani" with a š (0x9A), "Č" (0xC8).
    Texts texts{
        {"LAYER_TEST", "Preizkus"},
        {"OK", "V redu"},
        {"OK.tooltip", "Potrdi\nvse"},
        {"ring.ITEM2", "Izvajalec"},
        {"TABLE.col3", "Predmet"},
        {"TREE.col2", "Koda"},
        {"TABS.tab2", "Druga"},
        {"SAVE", "Shrani \x9A \xC8"},
        {"ZOOM", "Pove\xE8" "ava"},
        {"NOT_A_CONTROL", "skipped"},
        {"RING.item9", "no such item"},
        {"PAGE_BUTTON", "Gumb strani"},  // a control of the second tab page
        {"CLOSE", "Zapri"},              // on both pages
    };
    std::vector<std::string> unknown;
    // A key without a match does not make the call fail: it still returns 0 and the key goes into
    // unknown. Case does not matter, as ring.ITEM2 reaches RING.
    ASSERT_EQ(0, setPanelTexts(panel, texts, &unknown));
    EXPECT_EQ("Preizkus", panelTitle(panel));
    EXPECT_EQ("V redu", label(panel, "OK"));
    EXPECT_EQ("Potrdi\nvse", tooltip(panel, "OK"));
    // Keys count items from 1 and itemLabel() counts from 0, so ITEM2 is index 1. Columns have the
    // same number in both places.
    EXPECT_EQ("Izvajalec", itemLabel(panel, "RING", 1));
    EXPECT_EQ("Predmet", columnLabel(panel, "TABLE", 3));
    int bar = panelMenuBar(panel);
    EXPECT_EQ("Shrani \x9A \xC8", menuItemLabel(bar, "SAVE"));
    // The literal is split because a hex escape takes in all hex digits that follow, and the a of
    // "ava" is one.
    EXPECT_EQ("Pove\xE8" "ava", menuItemLabel(bar, "ZOOM"));
    // PAGE_BUTTON is not listed although the panel itself has no such control: the texts are tried
    // on the tab pages as well.
    EXPECT_EQ((std::vector<std::string>{"NOT_A_CONTROL", "RING.item9"}), unknown);
    const int first = tabPagePanel(panel, "TABS", 0), second = tabPagePanel(panel, "TABS", 1);
    EXPECT_EQ("Gumb strani", label(second, "PAGE_BUTTON"));
    EXPECT_EQ("Zapri", label(first, "CLOSE"));
    EXPECT_EQ("Zapri", label(second, "CLOSE"));

    // A popup bar takes its own texts.
    int popup = loadMenuBar(panel, "layer_test.ui", "LAYER_POPUP");
    ASSERT_GT(popup, 0);
    ASSERT_EQ(0, setMenuBarTexts(popup, {{"EDIT", "Uredi"}}));
    EXPECT_EQ("Uredi", menuItemLabel(popup, "EDIT"));
    EXPECT_EQ(UI_ERR_BAD_HANDLE, setPanelTexts(9999, texts));
}

TEST_F(PanelTest, TabPagesArePanelsOfTheirOwn)
{
    EXPECT_EQ(2, tabPageCount(panel, "TABS"));
    int first = tabPagePanel(panel, "TABS", 0);
    int second = tabPagePanel(panel, "TABS", 1);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(second, tabPagePanel(panel, "TABS", 1));
    EXPECT_EQ(panel, panelParent(second));
    // A page's controls belong to the page; each page may use the same name.
    EXPECT_TRUE(hasCtrl(second, "PAGE_BUTTON"));
    EXPECT_FALSE(hasCtrl(second, "PAGE_LABEL"));
    EXPECT_FALSE(hasCtrl(panel, "PAGE_BUTTON"));
    EXPECT_TRUE(hasCtrl(first, "CLOSE"));
    EXPECT_TRUE(hasCtrl(second, "CLOSE"));
    EXPECT_NE(ctrlWidget(first, "CLOSE"), ctrlWidget(second, "CLOSE"));
    EXPECT_EQ("Page button", label(second, "PAGE_BUTTON"));
    EXPECT_EQ(UI_ERR_OUT_OF_RANGE, tabPagePanel(panel, "TABS", 2));
    EXPECT_EQ(UI_ERR_WRONG_KIND, tabPagePanel(panel, "OK", 0));

    // Events come from the page; its keys go on to the panel holding the tabs.
    TestDriver drive;
    setInt(panel, "TABS", 1);
    drive.click(second, "CLOSE");
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(second, seen[1].panel);
    EXPECT_EQ("CLOSE", seen[1].control);
    EXPECT_EQ(EV_COMMIT, seen[1].event);
    // Events pile up in seen until it is emptied, and the checks on the key below count from index
    // 0.
    clear();
    drive.key(second, "CLOSE", KEY_F1);
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("CLOSE", seen[0].control);
    EXPECT_EQ(panel, seen[1].panel);
    // An empty control name stands for the panel itself.
    EXPECT_EQ("", seen[1].control);
    EXPECT_EQ(KEY_F1, seen[1].d1);

    // Discarding the panel takes its pages.
    discardPanel(panel);
    EXPECT_FALSE(isPanel(second));
    // The handle is dead now, so the fixture's member must no longer name it.
    panel = 0;
}

// A QDialog by itself closes on Esc, and Enter in a line edit presses its default button. A form
// loaded as a panel must do neither. CONFIRM has a callback too, so if Enter pressed it, an entry
// for it would show up in seen.
TEST(PanelLoadTest, DialogFormsLeaveEnterAndEscToTheScreen)
{
    ensureApplication();
    vt::test::TempDir dir;
    std::vector<std::string> seen;
    // The lambda holds seen by reference, so the callback must be unregistered before seen goes
    // out of scope.
    registerCallback("DlgCallback", [&](int p, int c, int event, void*, int, int) {
        // A control number of 0 means that the event belongs to the panel.
        if (event == EV_COMMIT || event == EV_KEY) seen.push_back((c ? ctrlName(p, c) : std::string("panel")) + ":" + eventName(event));
        return 0;
    });
    vt::test::writeFile(dir.file("dialog.ui"), R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <widget class="QDialog" name="DLG">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>120</height></rect></property>
  <property name="callback" stdset="0"><string>DlgCallback</string></property>
  <widget class="QPushButton" name="CONFIRM"><property name="geometry"><rect><x>10</x><y>60</y><width>80</width><height>26</height></rect></property>
   <property name="callback" stdset="0"><string>DlgCallback</string></property></widget>
  <widget class="QLineEdit" name="NAME"><property name="geometry"><rect><x>10</x><y>10</y><width>200</width><height>26</height></rect></property>
   <property name="callback" stdset="0"><string>DlgCallback</string></property></widget>
 </widget>
</ui>
)");
    int p = loadPanel(0, dir.file("dialog.ui"));
    ASSERT_GT(p, 0) << lastErrorDetail();
    displayPanel(p);
    {
        TestDriver drive;
        // Enter gives three entries: the key at NAME, the key at the panel, then the commit of
        // NAME. Esc gives the two key entries and no commit.
        drive.key(p, "NAME", KEY_ENTER);
        drive.key(p, "NAME", KEY_ESC);
    }
    // Enter commits the string only; Esc reaches the panel and nothing closes it.
    EXPECT_EQ((std::vector<std::string>{"NAME:key", "panel:key", "NAME:commit", "NAME:key", "panel:key"}), seen);
    EXPECT_TRUE(isPanelVisible(p));
    discardPanel(p);
    unregisterCallback("DlgCallback");
}
