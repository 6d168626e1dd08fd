/*
 * Exercises the building blocks of the editors: an id counter, a two-list chooser, a modal editing
 * session, an editable row table and a week selector. Some tests work on plain objects, the others
 * load layer_test.ui and drive its controls through a TestDriver. The registered callbacks capture
 * nothing, so they reach the object under test through gSession or gWeeks, which the fixtures set
 * after loading the panel and clear at the start of teardown. In the modal tests the script is
 * queued with onLoop before ModalRunner::run, because run returns only once the loop has ended.
 */
#include <gtest/gtest.h>

#include <memory>

#include "editorfixture.h"
#include "editors/editorframe.h"
#include "model/collation.h"
#include "model/messages.h"
#include "model/services.h"
#include "platform/ui/testdriver.h"
#include "platform/ui/ui.h"

using namespace vt::test;
namespace ui = vt::ui;

TEST(IdCounter, StartsAboveLargestRisesAndNeverGoesDown)
{
    // The seed is the largest id in use, so 7 makes 8 the first id handed out.
    IdCounter ids(7);
    EXPECT_EQ(8, ids.next());
    ids.see(3);  // an old id does not lower it
    EXPECT_EQ(9, ids.next());
    // The largest value of the list counts, not the last one: after {20, 12} the next id is 21,
    // not 13.
    ids.seeAll(std::vector<int>{20, 12});  // deleted ids and database ids are not reused
    EXPECT_EQ(21, ids.next());
    EXPECT_EQ(22, ids.peek());
}

TEST(DualList, MovesReinsertSortedAndRespectLimitAndRights)
{
    DualList lists(2);
    // Both lists are kept sorted by label whatever the input order. The index given to add or
    // remove is therefore a position in the sorted list, not the item's value: add(1) takes
    // charlie. With bravo already chosen, that one move fills the limit of two.
    lists.setItems({{"delta", 4}, {"alpha", 1}, {"charlie", 3}}, {{"bravo", 2}});
    ASSERT_EQ((std::vector<DualItem>{{"alpha", 1}, {"charlie", 3}, {"delta", 4}}), lists.offered());
    EXPECT_TRUE(lists.add(1));  // charlie
    EXPECT_EQ((std::vector<int>{2, 3}), lists.chosenValues());
    EXPECT_FALSE(lists.add(0));  // the limit of two
    EXPECT_TRUE(lists.remove(0));  // bravo back, between alpha and delta
    EXPECT_EQ((std::vector<DualItem>{{"alpha", 1}, {"bravo", 2}, {"delta", 4}}), lists.offered());
    // The removal freed a place, so this refusal comes from the index, 5 in a list of three, and
    // not from the limit.
    EXPECT_FALSE(lists.add(5));
    EXPECT_FALSE(lists.remove(-1));

    DualList open;
    open.setItems({{"b", 2}, {"a", 1}, {"c", 3}}, {});
    // The permission is asked per item. addAll passes over the refused one and returns how many
    // moved, here 2 of 3, instead of failing as a whole.
    open.setPermission([](const DualItem& i) { return i.value != 2; });
    EXPECT_EQ(2, open.addAll());  // b may not move
    EXPECT_EQ((std::vector<int>{1, 3}), open.chosenValues());
    EXPECT_EQ(1u, open.offered().size());
    EXPECT_EQ(2, open.removeAll());
    EXPECT_EQ(3u, open.offered().size());
}

namespace {

// An editor of one text on the layer's test panel: OK confirms, Esc and the
// close box cancel.
class NameSession : public EditorSession {
public:
    // Stands for the project's data. Only apply writes it, so it shows whether an edit was really
    // taken over.
    std::string stored;
    std::string working;
    int discards = 0;
    // IsBusy as seen from inside readBack, while the session is still open; the test compares it
    // with the value after run.
    bool busyInside = false;
    void start(int panel) { attach(panel, EDITOR_EDIT); }
    void readBack() override
    {
        working = ui::text(panel(), "NAME");
        busyInside = IsBusy();
    }
    // Judges the working copy, not the control, so readBack has to run first. The third member of
    // the failure names the control that receives the focus.
    std::optional<EditorFailure> validate() override
    {
        if (working.empty()) return EditorFailure{"Error", "Enter a name.", "NAME"};
        if (working == "taken") return EditorFailure{"Error", "The name is taken.", "NAME"};
        return std::nullopt;
    }
    // Copies the text and nothing more. The project's changed mark that the test expects after OK
    // is therefore set outside this class.
    bool apply() override
    {
        stored = working;
        return true;
    }
    // Counted because it is due once per run, after a successful OK as well as after a cancel.
    void discard() override { ++discards; }
};

// Has to point to a live session whenever OK is committed or a key arrives, since the callbacks
// use it without a null check.
NameSession* gSession = nullptr;

class FrameTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ui::registerCallback("LtCallback", [](int panel, int control, int event, void*, int, int) {
            // Commits of other controls, such as NAME, are ignored here; only OK starts the
            // confirmation.
            if (event == ui::EV_COMMIT && ui::ctrlName(panel, control) == "OK") gSession->confirmAction();
            return 0;
        });
        ui::registerCallback("LtPanelCallback", [](int, int, int event, void*, int data1, int) {
            return event == ui::EV_KEY ? gSession->handleKey(data1) : 0;
        });
        ui::registerMenuCallback("LtMenuCallback", [](int, int, void*, int) {});
        panel = ui::loadPanel(0, "layer_test.ui");
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so
        // gSession may still be null there.
        ASSERT_GT(panel, 0) << ui::lastErrorDetail();
        session.start(panel);
        gSession = &session;
    }
    void TearDown() override
    {
        gSession = nullptr;
        EditorTest::TearDown();
        ui::unregisterCallback("LtCallback");
        ui::unregisterCallback("LtPanelCallback");
        ui::unregisterCallback("LtMenuCallback");
    }
    int panel = 0;
    NameSession session;
    ui::TestDriver drive;
};

}  // namespace

TEST_F(FrameTest, ConfirmChecksInOrderStaysOpenOnFailureAndStoresOnSuccess)
{
    std::vector<int> results;
    drive.onLoop(panel, [&] {
        // Empty: the first check fails, the popup names it, the loop goes on.
        drive.click(panel, "OK");
        EXPECT_TRUE(ui::panelLoopRunning(panel));
        EXPECT_TRUE(popups.sawText("Enter a name."));
        EXPECT_EQ(ui::ctrlId(panel, "NAME"), ui::focusedCtrl(panel));
        ui::setText(panel, "NAME", "taken");
        drive.click(panel, "OK");
        EXPECT_TRUE(popups.sawText("The name is taken."));
        EXPECT_TRUE(ui::panelLoopRunning(panel));
        ui::setText(panel, "NAME", "Room 12");
        drive.click(panel, "OK");
    });
    const int r = ModalRunner::run(session);
    EXPECT_EQ(1, r);
    EXPECT_EQ("Room 12", session.stored);
    EXPECT_TRUE(session.busyInside);  // timers held while the working copy lives
    EXPECT_FALSE(IsBusy());
    // Three presses of OK, one discard: a failed check keeps the working copy, and only the end of
    // the run drops it.
    EXPECT_EQ(1, session.discards);
    EXPECT_TRUE(IsProjectChanged());
    EXPECT_EQ(nullptr, ModalRunner::current());
}

TEST_F(FrameTest, EscAndCloseBoxDiscardWithoutStoring)
{
    drive.onLoop(panel, [&] {
        EXPECT_EQ(&session, ModalRunner::current());
        EXPECT_EQ(&session, ModalRunner::ofPanel(panel));
        ui::setText(panel, "NAME", "changed");
        drive.key(panel, 0, ui::KEY_ESC);
    });
    // Only 1 means stored. The test leaves open which other value a cancel returns.
    EXPECT_NE(1, ModalRunner::run(session));
    EXPECT_EQ("", session.stored);
    EXPECT_EQ(1, session.discards);

    // The same session runs a second time on the same panel, so the count goes from 1 to 2.
    drive.onLoop(panel, [&] { drive.closeBox(panel); });
    EXPECT_NE(1, ModalRunner::run(session));
    EXPECT_EQ(2, session.discards);
    EXPECT_FALSE(IsProjectChanged());
}

TEST(RowTableEditor, AddsAfterTheActiveRowDeletesActiveOrLastAndFindsDuplicates)
{
    RowTableEditor t(2, 0);
    // The third member marks a row as read-only. The largest id is 9, although the last row has 2,
    // so the first new row gets 10.
    t.load({{4, {"Lecture", "L"}}, {9, {"Tutorial", "T"}, true}, {2, {"Lab", "B"}}});
    // After the active row, with the next id above the largest.
    EXPECT_EQ(1, t.addRow(0, "New"));
    EXPECT_EQ(10, t.rows()[1].id);
    EXPECT_EQ("New", t.rows()[1].cells[0]);
    EXPECT_EQ("", t.rows()[1].cells[1]);
    EXPECT_EQ(4, t.addRow(-1, "New"));  // no active row: at the end
    EXPECT_EQ(11, t.rows()[4].id);
    EXPECT_EQ(4, t.duplicateName());   // "New" twice: the later row is named
    // Delete: the active row, else the last; read-only rows stay.
    EXPECT_EQ(4, t.rowToDelete(-1));
    // rowToDelete only picks the row and names the read-only one too; the refusal comes from
    // deleteRow.
    EXPECT_EQ(2, t.rowToDelete(2));
    EXPECT_FALSE(t.deleteRow(2));      // the blocked year's row
    EXPECT_TRUE(t.deleteRow(t.rowToDelete(-1)));
    EXPECT_EQ(-1, t.duplicateName());
    // Only rows that really went are listed: 11 is there although it was added in this same
    // session, the refused 9 is not.
    EXPECT_EQ((std::vector<int>{11}), t.deletedIds());
    // An id once handed out is not handed out again, even after its row went.
    EXPECT_EQ(2, t.addRow(1, "Other"));
    EXPECT_EQ(12, t.rows()[2].id);
    t.seeId(40);
    EXPECT_EQ(41, t.nextId());
    ASSERT_NE(nullptr, t.rowById(9));
    EXPECT_EQ("Tutorial", t.rowById(9)->cells[0]);
    EXPECT_EQ(nullptr, t.rowById(11));
    // An empty table has no last row to fall back on, so even active row 0 gives -1.
    EXPECT_EQ(-1, RowTableEditor(1).rowToDelete(0));
}

TEST(RowTableEditor, HiddenFieldsTravelWithTheRowThroughSortsMovesAndDeletes)
{
    RowTableEditor t(2, 0);
    // The hidden fields are derived from the id and the name, so after any reordering each row can
    // be checked against itself.
    auto row = [](int id, const char* name, const char* uid, int oldId) {
        RowTableEditor::Row r{id, {name, ""}};
        r.uniqueId = uid;
        r.code = std::string("c") + name;
        r.flags = std::string("f") + name;
        r.oldId = oldId;
        return r;
    };
    InitDefaultSorting();
    // The literal is split after \x8E because the following "a" is a hex digit and would become
    // part of the escape.
    t.load({row(1, "\x8E" "aga", "u1", 11), row(2, "Zebra", "u2", 12), row(3, "Abak", "u3", 13), row(4, "zank", "u4", 14)});
    t.sortByName();  // the collation: case does not count, \x8E (Z caron) after z
    std::vector<std::string> names;
    for (const auto& r : t.rows()) names.push_back(r.cells[0]);
    // Ids now run 3, 4, 2, 1. A plain byte comparison would put "Zebra" before "zank", as capitals
    // have lower codes.
    EXPECT_EQ((std::vector<std::string>{"Abak", "zank", "Zebra", "\x8E" "aga"}), names);
    for (const auto& r : t.rows()) {
        EXPECT_EQ("u" + std::to_string(r.id), r.uniqueId);
        EXPECT_EQ(10 + r.id, r.oldId);
        EXPECT_EQ("c" + r.cells[0], r.code);
        EXPECT_EQ("f" + r.cells[0], r.flags);
    }
    // The moves return the row's new index, or the old one at either end. From 3, 4, 2, 1,
    // moveDown(1) gives 3, 2, 4, 1 and moveUp(1) then 2, 3, 4, 1.
    EXPECT_EQ(0, t.moveUp(0));   // the first row stays
    EXPECT_EQ(3, t.moveDown(3)); // the last row stays
    EXPECT_EQ(2, t.moveDown(1));
    EXPECT_EQ(4, t.rows()[2].id);  // "zank" moved with its fields
    EXPECT_EQ("u4", t.rows()[2].uniqueId);
    EXPECT_EQ(0, t.moveUp(1));
    EXPECT_EQ(2, t.rows()[0].id);
    EXPECT_EQ("u2", t.rows()[0].uniqueId);
    ASSERT_TRUE(t.deleteRow(0));
    EXPECT_EQ(3, t.rows()[0].id);
    EXPECT_EQ("u3", t.rows()[0].uniqueId);
    EXPECT_EQ(13, t.rows()[0].oldId);
}

TEST_F(FrameTest, RowTableShowsRowsAndReadsEditsBackExceptReadOnlyOnes)
{
    RowTableEditor t(2, 0);
    t.load({{1, {"Lecture", "L"}}, {2, {"Lab", "B"}, true}});
    ui::displayPanel(panel);
    t.show(panel, "TABLE", 0xFF0000);
    ASSERT_EQ(2, ui::rowCount(panel, "TABLE"));
    // Table cells count from 1, rows() and cells from 0: cell (2, 1) is rows()[1].cells[0].
    EXPECT_EQ("Lab", ui::cellText(panel, "TABLE", 2, 1));
    EXPECT_EQ(0xFF0000u, ui::cellTextColor(panel, "TABLE", 2, 1));
    // The columns fill the table, the name column the widest.
    int sum = 0;
    for (int c = 1; c <= ui::columnCount(panel, "TABLE"); ++c) {
        sum += ui::columnWidth(panel, "TABLE", c);
        if (c > 1) {
            EXPECT_GT(ui::columnWidth(panel, "TABLE", 1), ui::columnWidth(panel, "TABLE", c)) << c;
        }
    }
    // The columns may leave at most 80 of the table's width unused and must not exceed it.
    EXPECT_GE(sum, ui::ctrlRect(panel, "TABLE").width - 80);
    EXPECT_LE(sum, ui::ctrlRect(panel, "TABLE").width);
    ASSERT_TRUE(drive.editCell(panel, "TABLE", 1, 2, "LE"));
    // Written straight into the control, so it is readBack that has to ignore the change.
    ui::setCellText(panel, "TABLE", 2, 1, "changed");  // a read-only row keeps its texts
    t.readBack(panel, "TABLE");
    EXPECT_EQ("LE", t.rows()[0].cells[1]);
    EXPECT_EQ("Lab", t.rows()[1].cells[0]);
}

namespace {

WeekSelector* gWeeks = nullptr;

class WeekSelectorTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ui::registerCallback("LtCallback", [](int, int control, int event, void*, int, int) {
            if (gWeeks) gWeeks->handleEvent(control, event);
            return 0;  // the click still reaches the control
        });
        ui::registerCallback("LtPanelCallback", [](int, int, int event, void*, int data1, int) {
            return event == ui::EV_KEY && gWeeks ? gWeeks->handleKey(data1) : 0;
        });
        ui::registerMenuCallback("LtMenuCallback", [](int, int, void*, int) {});
        panel = ui::loadPanel(0, "layer_test.ui");
        ASSERT_GT(panel, 0) << ui::lastErrorDetail();
        ui::displayPanel(panel);
        // The general test panel lends its controls: OK serves as the left arrow, TOGGLE as the
        // right one, NAME as the date field and MESSAGE as the week display.
        weeks = std::make_unique<WeekSelector>(panel, "WEEKSLIDE", "MESSAGE", "NAME", "OK", "TOGGLE",
                                               [this](int w) { seen.push_back(w); });
        gWeeks = weeks.get();
    }
    void TearDown() override
    {
        // Cleared before the selector is destroyed; the callbacks test for null, so a late event
        // does not reach a dead object.
        gWeeks = nullptr;
        weeks.reset();
        EditorTest::TearDown();
        ui::unregisterCallback("LtCallback");
        ui::unregisterCallback("LtPanelCallback");
        ui::unregisterCallback("LtMenuCallback");
    }
    int panel = 0;
    std::unique_ptr<WeekSelector> weeks;
    std::vector<int> seen;
    ui::TestDriver drive;
};

}  // namespace

TEST_F(WeekSelectorTest, ArrowsKeysSliderAndDateFieldStayWithinTheYear)
{
    weeks->setWeek(51);
    EXPECT_TRUE(seen.empty());  // shown, not reported
    EXPECT_NE(std::string::npos, ui::text(panel, "MESSAGE").find("(51)"));
    drive.click(panel, "TOGGLE");  // right arrow
    EXPECT_EQ(52, weeks->week());
    drive.click(panel, "TOGGLE");  // not past 52
    EXPECT_EQ(52, weeks->week());
    drive.key(panel, 0, ui::KEY_LEFT);
    EXPECT_EQ(51, weeks->week());
    weeks->setWeek(1);
    drive.key(panel, 0, ui::KEY_LEFT);
    EXPECT_EQ(1, weeks->week());
    drive.click(panel, "OK");  // left arrow at week 1
    EXPECT_EQ(1, weeks->week());
    drive.dragSlider(panel, "WEEKSLIDE", 30);
    EXPECT_EQ(30, weeks->week());
    // Guards back(), which is undefined on an empty vector.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(30, seen.back());
    // A week number typed into the date field.
    ui::setText(panel, "NAME", "");
    drive.typeText(panel, "NAME", "12");
    drive.key(panel, "NAME", ui::KEY_ENTER);
    EXPECT_EQ(12, weeks->week());
    EXPECT_EQ(12, seen.back());
    // Neither a date nor a week: a message, the week stays.
    ui::setText(panel, "NAME", "");
    // 60 lies above the last week, 52, so it is refused instead of being cut down to 52.
    drive.typeText(panel, "NAME", "60");
    drive.key(panel, "NAME", ui::KEY_ENTER);
    EXPECT_EQ(12, weeks->week());
    EXPECT_TRUE(popups.sawText(DTU_WRONG_WEEK));
}
