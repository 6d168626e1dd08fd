/*
 * Sets values on controls through the ui layer and reads them back, through the same layer or
 * straight from the Qt widget underneath. Strings cross the layer as CP1250 bytes, while the
 * widgets hold Unicode. Table rows and columns count from 1, but ring, list and tree items count
 * from 0. Where the user's side matters, TestDriver or a Qt event plays the input, and the events
 * it causes are read from the fixture's log. That log grows through the whole test body unless
 * clear() is called.
 */
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QTableWidget>

#include "fixture.h"
#include "platform/ui/qtext.h"
#include "support/testsupport.h"

using namespace vt::ui;
using vt::ui::test::PanelTest;

TEST(QtTextTest, Cp1250CrossesIntoQtAndBack)
{
    // č š ž Č Š Ž € and the undefined byte 0x81.
    const std::string cp = "\xE8\x9A\x9E\xC8\x8A\x8E\x80";
    QString q = toQt(cp);
    EXPECT_EQ(QString::fromUtf8("čšžČŠŽ€"), q);
    bool ok = false;
    EXPECT_EQ(cp, fromQt(q, &ok));
    EXPECT_TRUE(ok);
    // U+65E5 has no CP1250 byte, so it becomes '?' and ok turns false. The literal is split before
    // "b" because b is a hex digit and would be read as part of \xA5.
    EXPECT_EQ("a?b", fromQt(QString::fromUtf8("a\xE6\x97\xA5" "b"), &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ("?", fromQt(QString::fromUtf8("\xF0\x9F\x98\x80")));  // one character outside the BMP, one '?'
    // A byte without a character becomes U+FFFD, and that has no way back: such text does not fit
    // CP1250.
    EXPECT_EQ(QString(QChar(0xFFFD)), toQt("\x81"));
    EXPECT_FALSE(fitsCp1250(QString(QChar(0xFFFD))));
    // The length is given because a plain C string would end at the zero byte. Both directions
    // have to go by length, not by terminator.
    EXPECT_EQ(std::string("a\0b", 3), fromQt(toQt(std::string("a\0b", 3))));
}

TEST_F(PanelTest, TextsReachTheWidgetsInUnicodeAndComeBackInCp1250)
{
    // In CP1250 0xC8 is Č and 0x9A is š. The widget is checked as well as text(), since two
    // matching mistakes in the conversions would cancel out in the round trip alone.
    ASSERT_EQ(0, setText(panel, "NAME", "\xC8rna \x9Ala"));
    auto* edit = qobject_cast<QLineEdit*>(ctrlWidget(panel, "NAME"));
    EXPECT_EQ(QString::fromUtf8("Črna šla"), edit->text());
    EXPECT_EQ("\xC8rna \x9Ala", text(panel, "NAME"));
    setText(panel, "NOTES", "line 1\nline \x9E");
    EXPECT_EQ("line 1\nline \x9E", text(panel, "NOTES"));
    setText(panel, "MESSAGE", "Ura");
    EXPECT_EQ("Ura", text(panel, "MESSAGE"));
    setLabel(panel, "OK", "Potrdi");
    EXPECT_EQ("Potrdi", label(panel, "OK"));
    // The two failures are told apart: a name the panel does not have, and a control that exists
    // but holds no number.
    EXPECT_EQ(UI_ERR_NO_CONTROL, setText(panel, "NOPE", "x"));
    EXPECT_EQ(UI_ERR_WRONG_KIND, setInt(panel, "NOTES", 3));
}

TEST_F(PanelTest, TypedCharactersThatCp1250CannotHoldAreRefused)
{
    setText(panel, "NAME", "ok");
    QWidget* edit = ctrlWidget(panel, "NAME");
    edit->setFocus();
    // The line edit takes the character from the event's text, so key code 0 is enough. sendEvent
    // delivers before it returns, so the result can be read without processing events.
    QKeyEvent cjk(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xE6\x97\xA5"));
    QApplication::sendEvent(edit, &cjk);
    QKeyEvent s(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xC5\xA1"));
    QApplication::sendEvent(edit, &s);
    EXPECT_EQ("ok\x9A", text(panel, "NAME"));

    // A multi-line field takes the refused text back.
    auto* notes = qobject_cast<QPlainTextEdit*>(ctrlWidget(panel, "NOTES"));
    setText(panel, "NOTES", "abc");
    // insertPlainText goes past the key handling, so a filter on key presses alone would not pass
    // here.
    notes->insertPlainText(QString::fromUtf8("\xE6\x97\xA5"));
    EXPECT_EQ("abc", text(panel, "NOTES"));
    notes->insertPlainText(QString::fromUtf8("\xC5\xBE"));  // ž fits
    // Looks for the byte anywhere in the text: this test does not fix where the cursor stands
    // after a refusal.
    EXPECT_NE(std::string::npos, text(panel, "NOTES").find('\x9E'));
}

TEST_F(PanelTest, RingAndListItemsAreLabelAndValue)
{
    // Items of the form carry their index as value.
    EXPECT_EQ(3, itemCount(panel, "RING"));
    EXPECT_EQ(1, itemValue(panel, "RING", 1));
    ASSERT_EQ(0, clearItems(panel, "RING"));
    // Index -1 appends, and the result is the new item's index. Room gets 0 and Group 1; Tutor
    // then goes in at 1 and pushes Group to 2. Values stay with their items, so value 3 is found
    // at index 2.
    EXPECT_EQ(0, insertItem(panel, "RING", -1, "Room", 0));
    EXPECT_EQ(1, insertItem(panel, "RING", -1, "Group", 3));
    EXPECT_EQ(1, insertItem(panel, "RING", 1, "Tutor", 1));  // at an index
    EXPECT_EQ(2, indexOfValue(panel, "RING", 3));
    EXPECT_EQ(-1, indexOfValue(panel, "RING", 99));
    // For a ring setInt chooses by value, not by index: 3 is Group's value, and Group stands at
    // index 2.
    ASSERT_EQ(0, setInt(panel, "RING", 3));
    EXPECT_EQ(2, getIndex(panel, "RING"));
    EXPECT_EQ("Group", text(panel, "RING"));
    EXPECT_EQ(UI_ERR_OUT_OF_RANGE, setInt(panel, "RING", 99));
    EXPECT_EQ(2, getIndex(panel, "RING"));  // unchanged
    setItemLabel(panel, "RING", 0, "Prostor");
    EXPECT_EQ("Prostor", itemLabel(panel, "RING", 0));
    // Text set on a ring chooses the item with that label; Tutor carries the value 1.
    ASSERT_EQ(0, setText(panel, "RING", "Tutor"));
    EXPECT_EQ(1, intValue(panel, "RING"));
    // Only two items remain from index 1 on, so a count of 5 is cut to what is there and is no
    // error. Item 0 is left, which puts index 3 out of range below.
    EXPECT_EQ(0, deleteItems(panel, "RING", 1, 5));  // to the end
    EXPECT_EQ(1, itemCount(panel, "RING"));
    EXPECT_EQ(UI_ERR_OUT_OF_RANGE, setItemLabel(panel, "RING", 3, "x"));

    // A list with grey items and a check list.
    for (int i = 0; i < 4; ++i) insertItem(panel, "LIST", -1, "item " + std::to_string(i), 100 + i);
    setItemGrey(panel, "LIST", 2, true);
    EXPECT_TRUE(isItemGrey(panel, "LIST", 2));
    EXPECT_FALSE(isItemGrey(panel, "LIST", 1));
    EXPECT_EQ("item 2", itemLabel(panel, "LIST", 2));  // the look never leaks into the label
    setItemGrey(panel, "LIST", 2, false);
    EXPECT_FALSE(isItemGrey(panel, "LIST", 2));
    EXPECT_EQ(-1, getIndex(panel, "LIST"));
    // With nothing chosen, index -1, there is no value to hand out. The unique_ptr lives until the
    // end of the full expression, so the int it lends to the call stays valid throughout.
    EXPECT_EQ(UI_ERR_OUT_OF_RANGE, getInt(panel, "LIST", *std::make_unique<int>().get()));
    // Values start at 100, so an index returned in place of a value would show: index 3 must read
    // as 103.
    setIndex(panel, "LIST", 3);
    EXPECT_EQ(103, intValue(panel, "LIST"));

    insertItem(panel, "CHECKLIST", -1, "a", 1);
    insertItem(panel, "CHECKLIST", -1, "b", 2);
    insertItem(panel, "CHECKLIST", -1, "c", 3);
    setItemChecked(panel, "CHECKLIST", 0, true);
    setItemChecked(panel, "CHECKLIST", 2, true);
    EXPECT_EQ(2, checkedCount(panel, "CHECKLIST"));
    EXPECT_FALSE(isItemChecked(panel, "CHECKLIST", 1));
    TestDriver drive;
    drive.toggleItemCheck(panel, "CHECKLIST", 1);
    EXPECT_EQ(3, checkedCount(panel, "CHECKLIST"));
    // The two checks set from code logged no commit. The one logged comes from the driver's toggle
    // and carries the item's index in d1.
    ASSERT_EQ(1u, of("CHECKLIST", EV_COMMIT).size());
    EXPECT_EQ(1, of("CHECKLIST", EV_COMMIT)[0].d1);
    EXPECT_EQ(UI_ERR_WRONG_KIND, checkedCount(panel, "RING"));

    // A tree's top-level items.
    insertItem(panel, "TREE", -1, "Maths", 7);
    setTreeItemText(panel, "TREE", 0, 1, "MAT");
    EXPECT_EQ("MAT", treeItemText(panel, "TREE", 0, 1));
    EXPECT_EQ(7, itemValue(panel, "TREE", 0));
    EXPECT_EQ(0, setTreeColumnColor(panel, "TREE", 1, 0x00FF00));
    EXPECT_EQ(UI_ERR_OUT_OF_RANGE, setTreeColumnColor(panel, "TREE", 5, 0));
}

// An item's colour set by the program is a look only: no event reaches the
// control's callback, and the label and the choice stay.
TEST_F(PanelTest, ItemTextAndBackColoursAreSetSilently)
{
    for (const char* ctrl : {"LIST", "RING"}) {
        SCOPED_TRACE(ctrl);
        clearItems(panel, ctrl);
        for (int i = 0; i < 3; ++i) insertItem(panel, ctrl, -1, "item " + std::to_string(i), 10 + i);
        setIndex(panel, ctrl, 1);
        // Filling and choosing are done before this point, so the trace below covers the colour
        // calls alone.
        clear();
        EXPECT_EQ(0, setItemTextColor(panel, ctrl, 0, 0x008000));
        // Black is a colour of its own and must read back as 0, distinct from COLOR_DEFAULT. Zero
        // therefore cannot serve as the mark for "no colour set".
        EXPECT_EQ(0, setItemTextColor(panel, ctrl, 1, 0x000000));
        EXPECT_EQ(0, setItemTextColor(panel, ctrl, 2, COLOR_DEFAULT));
        EXPECT_EQ(0, setItemBackColor(panel, ctrl, 1, 0xEEF53A));
        EXPECT_EQ(0, setItemBackColor(panel, ctrl, 2, 0x123456));
        // COLOR_DEFAULT takes off the colour set just before, so item 2 reads as if it never had
        // one.
        EXPECT_EQ(0, setItemBackColor(panel, ctrl, 2, COLOR_DEFAULT));
        EXPECT_TRUE(trace().empty()) << ::testing::PrintToString(trace());
        EXPECT_EQ(0x008000u, itemTextColor(panel, ctrl, 0));
        EXPECT_EQ(0x000000u, itemTextColor(panel, ctrl, 1));
        EXPECT_EQ(COLOR_DEFAULT, itemTextColor(panel, ctrl, 2));
        EXPECT_EQ(COLOR_DEFAULT, itemBackColor(panel, ctrl, 0));
        EXPECT_EQ(0xEEF53Au, itemBackColor(panel, ctrl, 1));
        EXPECT_EQ(COLOR_DEFAULT, itemBackColor(panel, ctrl, 2));
        // Item 1 is still the choice: 10 + 1 = 11.
        EXPECT_EQ(11, intValue(panel, ctrl));
        EXPECT_EQ("item 0", itemLabel(panel, ctrl, 0));
        EXPECT_EQ(UI_ERR_OUT_OF_RANGE, setItemTextColor(panel, ctrl, 3, 0));
        EXPECT_EQ(UI_ERR_OUT_OF_RANGE, setItemBackColor(panel, ctrl, 3, 0));
    }
}

// Rows given by a function: read back as cells, drawn without cells of
// their own, any number of them; attributes and own texts on top.
TEST_F(PanelTest, TableRowsFromAFunction)
{
    // Captured by reference, so calls made through a copy of the function count too. It has to
    // outlive the table's use of that function.
    int asked = 0;
    // This local name hides the layer's text() for the rest of the test.
    auto text = [&](int row, int column) {
        ++asked;
        return "r" + std::to_string(row) + "c" + std::to_string(column) + (row == 2 ? " \x9A" : "");
    };
    // The last argument is the height of the rows, read back below from a row far outside the
    // view.
    ASSERT_EQ(0, setTableRows(panel, "TABLE", 100000, text, 19));
    EXPECT_EQ(100000, rowCount(panel, "TABLE"));
    EXPECT_EQ("r99999c3", cellText(panel, "TABLE", 99999, 3));
    EXPECT_EQ("r2c1 \x9A", cellText(panel, "TABLE", 2, 1));  // CP1250 both ways
    EXPECT_EQ(19, rowHeight(panel, "TABLE", 77777));
    // One row past the end gives an empty string; the returned text has no room for an error code.
    EXPECT_EQ("", cellText(panel, "TABLE", 100001, 1));
    processDrawEvents();
    // Asking for every cell would take at least 100000 calls, one per row. The limit leaves room
    // for repeated drawing of the visible part but not for a pass over all rows.
    EXPECT_LT(asked, 2000) << "only the cells drawn are asked for";
    // a background on a row keeps the function's texts; an own text stands in front
    ASSERT_EQ(0, setRangeBackColor(panel, "TABLE", 5, 1, 5, 3, 0x123456));
    EXPECT_EQ(0x123456u, cellBackColor(panel, "TABLE", 5, 2));
    EXPECT_EQ("r5c2", cellText(panel, "TABLE", 5, 2));
    setCellText(panel, "TABLE", 6, 1, "own");
    EXPECT_EQ("own", cellText(panel, "TABLE", 6, 1));
    // numbers read through the texts
    ASSERT_EQ(0, setTableRows(panel, "TABLE", 3, [](int row, int) { return std::to_string(row * 10); }));
    // The function returns text, and cellInt reads it as a number: row 3 gives "30".
    EXPECT_EQ(30, cellInt(panel, "TABLE", 3, 1));
    EXPECT_EQ(COLOR_TRANSPARENT, cellBackColor(panel, "TABLE", 1, 1)) << "the new rows replace the attributes";
    // no rows: the placeholder shows, and goes with the first row
    EXPECT_EQ("", tablePlaceholder(panel, "TABLE"));
    ASSERT_EQ(0, setTablePlaceholder(panel, "TABLE", "Nothing \x9A"));
    EXPECT_EQ("", tablePlaceholder(panel, "TABLE")) << "there are rows";
    // With 0 rows no function is needed, so null is accepted here.
    ASSERT_EQ(0, setTableRows(panel, "TABLE", 0, nullptr));
    EXPECT_EQ(0, rowCount(panel, "TABLE"));
    EXPECT_EQ("Nothing \x9A", tablePlaceholder(panel, "TABLE"));
    insertRows(panel, "TABLE", -1, 1);
    EXPECT_EQ("", tablePlaceholder(panel, "TABLE"));
    EXPECT_EQ("", cellText(panel, "TABLE", 1, 1)) << "the function ended with 0 rows";
    EXPECT_EQ(UI_ERR_WRONG_KIND, setTableRows(panel, "LIST", 1, text));
}

// Column widths by weight fill the table; labels fit; weight 0 hides.
TEST_F(PanelTest, ColumnsShareTheTablesWidth)
{
    setColumnLabel(panel, "TABLE", 1, "A rather long column label");
    // The weights belong to columns 1, 2 and 3 in order, so column 1 gets the larger share and
    // column 3 disappears.
    ASSERT_EQ(0, shareColumnWidths(panel, "TABLE", {3, 1, 0}));
    const int w1 = columnWidth(panel, "TABLE", 1), w2 = columnWidth(panel, "TABLE", 2);
    EXPECT_EQ(0, columnWidth(panel, "TABLE", 3));
    EXPECT_GT(w1, w2);
    QWidget* t = ctrlWidget(panel, "TABLE");
    ASSERT_NE(nullptr, t);
    const QFontMetrics fm(t->font());
    EXPECT_GE(w1, fm.horizontalAdvance("A rather long column label"));
    // The viewport is the area where cells are drawn, without headers or scroll bars, so it is the
    // width the columns have to share.
    const int viewport = static_cast<QAbstractScrollArea*>(t)->viewport()->width();
    EXPECT_LE(w1 + w2, viewport);
    // For a viewport of 400 pixels, a sum from 360 to 400 passes.
    EXPECT_GE(w1 + w2, viewport - 40);  // the rest is kept for the scroll bar
    EXPECT_EQ(UI_ERR_WRONG_KIND, shareColumnWidths(panel, "LIST", {1}));
}

TEST_F(PanelTest, TableRowsColumnsAndCells)
{
    EXPECT_EQ(3, columnCount(panel, "TABLE"));
    EXPECT_EQ("Hour", columnLabel(panel, "TABLE", 2));
    ASSERT_EQ(0, insertRows(panel, "TABLE", -1, 4));
    for (int r = 1; r <= 4; ++r) setCellText(panel, "TABLE", r, 1, "r" + std::to_string(r));
    // The rows now read r1, empty, r2, r3, r4. Deleting two rows from row 1 then takes r1 and the
    // empty one, which leaves r2 on top.
    ASSERT_EQ(0, insertRows(panel, "TABLE", 2, 1));  // before row 2
    EXPECT_EQ(5, rowCount(panel, "TABLE"));
    EXPECT_EQ("r1", cellText(panel, "TABLE", 1, 1));
    EXPECT_EQ("", cellText(panel, "TABLE", 2, 1));
    EXPECT_EQ("r2", cellText(panel, "TABLE", 3, 1));
    ASSERT_EQ(0, deleteRows(panel, "TABLE", 1, 2));
    EXPECT_EQ("r2", cellText(panel, "TABLE", 1, 1));
    EXPECT_EQ(3, rowCount(panel, "TABLE"));
    // Three rows are left, so row 4 is the first one outside. Column 0 is refused next because
    // cells count from 1.
    EXPECT_EQ(UI_ERR_OUT_OF_RANGE, setCellText(panel, "TABLE", 4, 1, "x"));
    EXPECT_EQ(UI_ERR_OUT_OF_RANGE, setCellText(panel, "TABLE", 1, 0, "x"));
    EXPECT_EQ(UI_ERR_WRONG_KIND, setCellText(panel, "LIST", 1, 1, "x"));

    // Numbers.
    setCellInt(panel, "TABLE", 1, 2, 42);
    EXPECT_EQ(42, cellInt(panel, "TABLE", 1, 2));
    EXPECT_EQ(CELL_NUMERIC, cellType(panel, "TABLE", 1, 2));
    EXPECT_EQ("42", cellText(panel, "TABLE", 1, 2));
    setCellDouble(panel, "TABLE", 2, 2, 1.5);
    EXPECT_DOUBLE_EQ(1.5, cellDouble(panel, "TABLE", 2, 2));
    EXPECT_EQ(-7, cellInt(panel, "TABLE", 3, 3, -7));  // empty: the fallback

    // Styles round-trip; a transparent background is no background.
    CellStyle st;
    st.back = 0x102030;
    st.text = 0xFF0000;
    st.bold = true;
    st.pointSize = 14;
    st.align = ALIGN_CENTER;
    st.bottomLine = false;
    st.shade = true;
    ASSERT_EQ(0, setCellStyle(panel, "TABLE", 2, 3, st));
    EXPECT_EQ(st, cellStyle(panel, "TABLE", 2, 3));
    // Removing one attribute must leave the others alone, hence the check of the text colour after
    // it.
    setCellBackColor(panel, "TABLE", 2, 3, COLOR_TRANSPARENT);
    EXPECT_EQ(COLOR_TRANSPARENT, cellBackColor(panel, "TABLE", 2, 3));
    EXPECT_EQ(0xFF0000u, cellTextColor(panel, "TABLE", 2, 3));
    setCellBottomLine(panel, "TABLE", 2, 3, true);
    EXPECT_TRUE(cellStyle(panel, "TABLE", 2, 3).bottomLine);
    // A cell nobody styled compares equal to a default CellStyle, even after its neighbours were
    // changed.
    EXPECT_EQ(CellStyle{}, cellStyle(panel, "TABLE", 3, 1));

    // Ranges.
    ASSERT_EQ(0, setRangeBackColor(panel, "TABLE", 1, 1, -1, -1, 0xABCDEF));
    EXPECT_EQ(0xABCDEFu, cellBackColor(panel, "TABLE", 3, 3));
    ASSERT_EQ(0, clearRange(panel, "TABLE", 1, 1, -1, -1));
    EXPECT_EQ("", cellText(panel, "TABLE", 1, 1));
    EXPECT_EQ(0xABCDEFu, cellBackColor(panel, "TABLE", 1, 1));  // texts only
    EXPECT_EQ(UI_ERR_OUT_OF_RANGE, setRangeBackColor(panel, "TABLE", 2, 1, 1, 1, 0));

    // Columns, labels, geometry, active cell.
    ASSERT_EQ(0, insertColumns(panel, "TABLE", -1, 2));
    EXPECT_EQ(5, columnCount(panel, "TABLE"));
    setColumnLabel(panel, "TABLE", 5, "Room");
    EXPECT_EQ("Room", columnLabel(panel, "TABLE", 5));
    setColumnWidth(panel, "TABLE", 5, 77);
    EXPECT_EQ(77, columnWidth(panel, "TABLE", 5));
    setRowHeight(panel, "TABLE", 1, 12);
    EXPECT_EQ(12, rowHeight(panel, "TABLE", 1));
    setRowLabel(panel, "TABLE", 2, "Mon");
    EXPECT_EQ("Mon", rowLabel(panel, "TABLE", 2));
    // A count of -1 deletes up to the last column: 4 and 5 go, and the three of the form remain.
    deleteColumns(panel, "TABLE", 4, -1);
    EXPECT_EQ(3, columnCount(panel, "TABLE"));
    // Starts from -1 so that the 0 read below must have been written by the call. Row 0 means that
    // no cell is active.
    int row = -1, column = -1;
    activeCell(panel, "TABLE", row, column);
    EXPECT_EQ(0, row);
    ASSERT_EQ(0, setActiveCell(panel, "TABLE", 3, 2));
    activeCell(panel, "TABLE", row, column);
    EXPECT_EQ(3, row);
    EXPECT_EQ(2, column);
    EXPECT_EQ(UI_ERR_OUT_OF_RANGE, setActiveCell(panel, "TABLE", 9, 9));
    ASSERT_EQ(0, deleteRows(panel, "TABLE", 1, -1));
    EXPECT_EQ(0, rowCount(panel, "TABLE"));
}

TEST_F(PanelTest, RowLabelsThatDoNotFitTheirWidthGetASmallerFont)
{
    auto* table = qobject_cast<QTableWidget*>(ctrlWidget(panel, "TABLE"));
    ASSERT_NE(nullptr, table);
    insertRows(panel, "TABLE", -1, 2);
    setRowLabel(panel, "TABLE", 1, "1");
    ASSERT_EQ(0, setRowLabelWidth(panel, "TABLE", 81));
    EXPECT_EQ(81, table->verticalHeader()->width());
    // "1" fits in 81 pixels, so the header keeps the table's own font size.
    EXPECT_EQ(table->font().pointSizeF(), table->verticalHeader()->font().pointSizeF());

    setRowLabel(panel, "TABLE", 2, "07:00 - 07:30");
    // The same width is set again after the longer label, so this test does not show whether a new
    // label alone refits the font.
    ASSERT_EQ(0, setRowLabelWidth(panel, "TABLE", 81));
    const QFont& small = table->verticalHeader()->font();
    EXPECT_LT(small.pointSizeF(), table->font().pointSizeF());
    // The label has to leave 8 of the 81 pixels free, so it may measure 73 at most.
    EXPECT_LE(QFontMetrics(small).horizontalAdvance("07:00 - 07:30"), 81 - 8);
}

TEST_F(PanelTest, PictureCellsAndUserEdits)
{
    vt::test::TempDir dir;
    QImage img(6, 6, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(QString::fromStdString(dir.file("key.png"))));
    int bmp = loadBitmap(dir.file("key.png"));
    insertRows(panel, "TABLE", -1, 2);
    ASSERT_EQ(0, setCellBitmap(panel, "TABLE", 1, 1, bmp));
    EXPECT_EQ(CELL_PICTURE, cellType(panel, "TABLE", 1, 1));
    EXPECT_EQ(bmp, cellBitmap(panel, "TABLE", 1, 1));
    EXPECT_EQ(UI_ERR_BAD_HANDLE, setCellBitmap(panel, "TABLE", 1, 1, 9999));
    // Handle 0 takes the picture off the cell, whereas an unknown handle is an error.
    setCellBitmap(panel, "TABLE", 1, 1, 0);
    EXPECT_EQ(0, cellBitmap(panel, "TABLE", 1, 1));

    // A cell the user edits commits with its row and column.
    TestDriver drive;
    ASSERT_TRUE(drive.editCell(panel, "TABLE", 2, 3, "new"));
    ASSERT_EQ(1u, of("TABLE", EV_COMMIT).size());
    EXPECT_EQ(2, of("TABLE", EV_COMMIT)[0].d1);
    EXPECT_EQ(3, of("TABLE", EV_COMMIT)[0].d2);
    EXPECT_EQ("new", cellText(panel, "TABLE", 2, 3));

    // A read-only column (the ID of a record) takes no edit; the others still do.
    ASSERT_EQ(0, setCellEditable(panel, "TABLE", -1, 3, false));
    EXPECT_FALSE(cellEditable(panel, "TABLE", 1, 3));
    EXPECT_FALSE(drive.editCell(panel, "TABLE", 1, 3, "x"));
    EXPECT_EQ("new", cellText(panel, "TABLE", 2, 3));
    EXPECT_TRUE(cellEditable(panel, "TABLE", 1, 2));
    setCellEditable(panel, "TABLE", 2, 3, true);
    EXPECT_TRUE(drive.editCell(panel, "TABLE", 2, 3, "again"));
    EXPECT_EQ(UI_ERR_OUT_OF_RANGE, setCellEditable(panel, "TABLE", 9, 3, false));
    // A number the user types over is the number read back.
    setCellInt(panel, "TABLE", 1, 2, 5);
    // Both number readers are checked after the edit, because a 5 kept from setCellInt would
    // contradict the text now in the cell.
    ASSERT_TRUE(drive.editCell(panel, "TABLE", 1, 2, "17"));
    EXPECT_EQ(17, cellInt(panel, "TABLE", 1, 2));
    EXPECT_DOUBLE_EQ(17.0, cellDouble(panel, "TABLE", 1, 2));
}

TEST_F(PanelTest, NumericControlsAndPanelAttributes)
{
    setRange(panel, "WEEKSLIDE", 1, 52);
    // The slider pulls a value outside 1 to 52 to the nearest end and reports success, unlike a
    // ring, which refuses an unknown value.
    EXPECT_EQ(0, setInt(panel, "WEEKSLIDE", 60));
    EXPECT_EQ(52, intValue(panel, "WEEKSLIDE"));  // kept in range
    setInt(panel, "NUMBER", 12);
    double d = 0;
    ASSERT_EQ(0, getDouble(panel, "NUMBER", d));
    EXPECT_DOUBLE_EQ(12.0, d);
    EXPECT_EQ("12", text(panel, "NUMBER"));
    setMaxLength(panel, "NAME", 3);
    TestDriver drive;
    drive.typeText(panel, "NAME", "abcdef");
    EXPECT_EQ("abc", text(panel, "NAME"));

    setPanelTitle(panel, "Urnik - a.xml");
    EXPECT_EQ("Urnik - a.xml", panelTitle(panel));
    setPanelSize(panel, 600, 450);
    // Lets the window system's part of the resize arrive before the size is read.
    processSystemEvents();
    EXPECT_EQ(600, panelRect(panel).width);
    setPanelBackColor(panel, 0xF0E0D0);
    EXPECT_EQ(0xF0E0D0u, panelBackColor(panel));
    setBackColor(panel, "MESSAGE", 0x112233);
    EXPECT_EQ(0x112233u, backColor(panel, "MESSAGE"));
    setTextColor(panel, "MESSAGE", 0x445566);
    EXPECT_EQ(0x445566u, textColor(panel, "MESSAGE"));
    setTooltip(panel, "OK", "Confirm");
    EXPECT_EQ("Confirm", tooltip(panel, "OK"));
    Rect r = ctrlRect(panel, "OK");
    EXPECT_GT(r.width, 0);
    // The position is given as top, then left.
    setCtrlPosition(panel, "OK", r.top + 5, r.left + 7);
    EXPECT_EQ(r.left + 7, ctrlRect(panel, "OK").left);
    EXPECT_EQ(0, setFocus(panel, "NAME"));
    // Controls are addressed by name here, but the focus is reported as a number, so the name is
    // turned into its id first.
    EXPECT_EQ(ctrlId(panel, "NAME"), focusedCtrl(panel));
    EXPECT_EQ(0, flashParseError(panel, "NAME"));
    EXPECT_GT(screenRect().width, 0);
    EXPECT_EQ(0, hidePanel(panel));
    EXPECT_FALSE(isPanelVisible(panel));
    EXPECT_EQ(UI_ERR_BAD_HANDLE, hidePanel(12345));
}

TEST_F(PanelTest, PanelGeometryCursorAndMenuSeparators)
{
    setPanelSize(panel, 400, 300);
    ASSERT_EQ(0, centerPanel(panel));
    processSystemEvents();
    Rect s = screenRect();
    Rect r = panelRect(panel);
    // On a screen 1920 wide starting at 0, the left edge is expected at (1920 - 400) / 2 = 760,
    // give or take 2 pixels.
    EXPECT_NEAR(s.left + (s.width - 400) / 2, r.left, 2);
    ASSERT_EQ(0, setPanelSizable(panel, false));
    // Qt has no separate switch for a fixed size: a window whose minimum and maximum are equal
    // cannot be resized.
    EXPECT_EQ(panelWidget(panel)->minimumSize(), panelWidget(panel)->maximumSize());
    setPanelSizable(panel, true);
    EXPECT_NE(panelWidget(panel)->minimumSize(), panelWidget(panel)->maximumSize());
    // Qt hides a window when its flags change, so the layer has to show the panel again.
    EXPECT_EQ(0, setCloseBoxVisible(panel, false));
    EXPECT_TRUE(isPanelVisible(panel));  // still shown after the flags changed
    EXPECT_EQ(0, setPanelCursor(panel, CURSOR_MOVE));
    EXPECT_EQ(Qt::SizeAllCursor, panelWidget(panel)->cursor().shape());
    setPanelCursor(panel, CURSOR_NORMAL);
    EXPECT_EQ(UI_ERR_BAD_HANDLE, setPanelCursorBitmap(panel, 999, 0, 0));

    int bar = panelMenuBar(panel);
    int sep = insertMenuSeparator(bar, "VIEW", "CHECKED");
    EXPECT_GT(sep, 0);
    EXPECT_EQ(3, menuItemCount(bar, "VIEW"));
    std::vector<int> got;
    // The callback refers to marker and got, which live only in this body, so the item must not be
    // chosen after the test ends.
    int marker = 3;
    setMenuItemCallback(bar, "ZOOM_OUT", [&](int, int item, void* data, int) { got.push_back(item * 10 + *static_cast<int*>(data)); }, &marker);
    TestDriver drive;
    drive.chooseMenuItem(bar, "ZOOM_OUT");
    // Packs the item's id and the data into one number: id 12 with marker 3 would give 123. A
    // wrong id or a lost data pointer both show.
    EXPECT_EQ((std::vector<int>{menuItemId(bar, "ZOOM_OUT") * 10 + 3}), got);
    EXPECT_FALSE(drive.chooseMenuItem(bar, sep));
    EXPECT_EQ(UI_ERR_BAD_HANDLE, setMenuItemDimmed(999, "SAVE", true));
    EXPECT_EQ(UI_ERR_WRONG_KIND, discardMenuBar(bar));  // it goes with its panel
}
