#include "forms/listutil.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "model/collation.h"

namespace ui = vt::ui;

namespace {

using Compare = int (*)(std::string_view, std::string_view);

int labelCompare(std::string_view a, std::string_view b) { return CustStrICmp(a, b); }
int tutorCompare(std::string_view a, std::string_view b) { return CustStrICmpTutor(a, b); }

// Binary search over [first, last] for the place of a new key: ascending,
// equal keys after the existing ones; descending mirrors every comparison.
template <class Cmp>
int placeOf(int first, int last, Cmp cmp, bool ascending)
{
    auto before = [&](int i) {  // the new key goes before item i
        int c = cmp(i);
        return ascending ? c < 0 : c > 0;
    };
    if (!before(last)) return last + 1;
    if (before(first)) return first;
    while (first < last) {
        int middle = (first + last) / 2;
        if (before(middle)) last = middle;
        else first = middle + 1;
    }
    return before(first) ? first : first + 1;
}

int insertByLabel(int panel, const ui::Ref& ctrl, const std::string& label, int value, const std::string& key,
                  int first, int last, Compare compare, bool ascending)
{
    int count = ui::itemCount(panel, ctrl);
    if (count < 0) return count;
    first = std::max(first, 0);
    last = last < 0 ? count - 1 : std::min(last, count - 1);
    int index;
    if (count == 0 || first > last) {
        index = count == 0 ? 0 : std::min(first, count);
    } else {
        index = placeOf(first, last,
                        [&](int i) { return compare(key, ui::itemLabel(panel, ctrl, i)); }, ascending);
    }
    int r = ui::insertItem(panel, ctrl, index, label, value);
    return r < 0 ? r : index;
}

int insertByValue(int panel, const ui::Ref& ctrl, const std::string& label, int value, bool ascending)
{
    int count = ui::itemCount(panel, ctrl);
    if (count < 0) return count;
    int index = count == 0 ? 0
                           : placeOf(0, count - 1,
                                     [&](int i) {
                                         int v = ui::itemValue(panel, ctrl, i);
                                         return value < v ? -1 : value > v ? 1 : 0;
                                     },
                                     ascending);
    int r = ui::insertItem(panel, ctrl, index, label, value);
    return r < 0 ? r : index;
}

}  // namespace

int customInsertListItem(int panel, const ui::Ref& ctrl, const std::string& label, int value, bool byLabel,
                         bool ascending)
{
    if (!byLabel) return insertByValue(panel, ctrl, label, value, ascending);
    return insertByLabel(panel, ctrl, label, value, label, 0, -1, labelCompare, ascending);
}

int xlcInsertListItem(int panel, const ui::Ref& ctrl, const std::string& label, int value)
{
    return insertByLabel(panel, ctrl, label, value, label, 0, -1, labelCompare, true);
}

int xlcInsertListItemTutor(int panel, const ui::Ref& ctrl, const std::string& label, int value)
{
    return insertByLabel(panel, ctrl, label, value, label, 0, -1, tutorCompare, true);
}

int qmzInsertListItem(int panel, const ui::Ref& ctrl, const std::string& label, int value, bool byLabel)
{
    return customInsertListItem(panel, ctrl, label, value, byLabel, true);
}

int xlcInsertListItemByLabelHelperSurname(int panel, const ui::Ref& ctrl, const std::string& label, int value,
                                          int first, int last, const std::string& sortKey)
{
    return insertByLabel(panel, ctrl, label, value, sortKey, first, last, labelCompare, true);
}

// ---------------------------------------------------------------- tables

void clearTableData(int panel, const ui::Ref& table)
{
    int rows = ui::rowCount(panel, table), cols = ui::columnCount(panel, table);
    ui::suspendTableUpdates(panel, table, true);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            ui::setCellText(panel, table, r, c, "");
            ui::setCellBackColor(panel, table, r, c, ui::COLOR_TRANSPARENT);
            ui::setCellShade(panel, table, r, c, (r - 1) % 2 == 1);
        }
    ui::suspendTableUpdates(panel, table, false);
}

void clearTable(int panel, const ui::Ref& table)
{
    if (ui::rowCount(panel, table) > 0) ui::deleteRows(panel, table, 1, -1);
}

namespace {

void rowRange(int src, const ui::Ref& srcTable, int dst, const ui::Ref& dstTable, int& first, int& last)
{
    int rows = std::min(ui::rowCount(src, srcTable), ui::rowCount(dst, dstTable));
    if (first < 1) first = 1;
    if (last < 0 || last > rows) last = rows;
}

}  // namespace

void copyBackground(int dst, const ui::Ref& dstTable, int src, const ui::Ref& srcTable, int firstRow, int lastRow)
{
    rowRange(src, srcTable, dst, dstTable, firstRow, lastRow);
    int cols = std::min(ui::columnCount(src, srcTable), ui::columnCount(dst, dstTable));
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 1; c <= cols; ++c) {
            ui::CellStyle from = ui::cellStyle(src, srcTable, r, c);
            ui::CellStyle to = ui::cellStyle(dst, dstTable, r, c);
            to.back = from.back;
            to.bottomLine = from.bottomLine;
            to.shade = from.shade;
            ui::setCellStyle(dst, dstTable, r, c, to);
        }
}

void copyCells(int dst, const ui::Ref& dstTable, int src, const ui::Ref& srcTable, int firstRow, int lastRow)
{
    copyBackground(dst, dstTable, src, srcTable, firstRow, lastRow);
    rowRange(src, srcTable, dst, dstTable, firstRow, lastRow);
    int cols = std::min(ui::columnCount(src, srcTable), ui::columnCount(dst, dstTable));
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 1; c <= cols; ++c) ui::setCellText(dst, dstTable, r, c, ui::cellText(src, srcTable, r, c));
}

void copyCellsWithComments(int dst, const ui::Ref& dstTable, int src, const ui::Ref& srcTable, unsigned colourA,
                           unsigned colourB, int firstRow, int lastRow)
{
    copyBackground(dst, dstTable, src, srcTable, firstRow, lastRow);
    rowRange(src, srcTable, dst, dstTable, firstRow, lastRow);
    int cols = std::min(ui::columnCount(src, srcTable), ui::columnCount(dst, dstTable));
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 1; c <= cols; ++c) {
            unsigned back = ui::cellBackColor(src, srcTable, r, c);
            if (back != colourA && back != colourB)
                ui::setCellText(dst, dstTable, r, c, ui::cellText(src, srcTable, r, c));
        }
}

void CopyTableColumnHeaders(int dst, const ui::Ref& dstTable, int src, const ui::Ref& srcTable)
{
    int cols = std::min(ui::columnCount(src, srcTable), ui::columnCount(dst, dstTable));
    for (int c = 1; c <= cols; ++c) {
        ui::setColumnWidth(dst, dstTable, c, ui::columnWidth(src, srcTable, c));
        ui::setColumnLabel(dst, dstTable, c, ui::columnLabel(src, srcTable, c));
    }
}

void replaceCells(int dst, const ui::Ref& dstTable, int src, const ui::Ref& srcTable)
{
    clearTable(dst, dstTable);
    int cols = ui::columnCount(src, srcTable), have = ui::columnCount(dst, dstTable);
    if (have < cols) ui::insertColumns(dst, dstTable, -1, cols - have);
    if (have > cols) ui::deleteColumns(dst, dstTable, cols + 1, -1);
    CopyTableColumnHeaders(dst, dstTable, src, srcTable);
    int rows = ui::rowCount(src, srcTable);
    if (rows > 0) ui::insertRows(dst, dstTable, -1, rows);
    for (int r = 1; r <= rows; ++r) {
        ui::setRowHeight(dst, dstTable, r, ui::rowHeight(src, srcTable, r));
        for (int c = 1; c <= cols; ++c) {
            ui::CellStyle s = ui::cellStyle(src, srcTable, r, c);
            if (s.type == ui::CELL_NUMERIC) ui::setCellDouble(dst, dstTable, r, c, ui::cellDouble(src, srcTable, r, c));
            else if (s.type == ui::CELL_PICTURE) ui::setCellBitmap(dst, dstTable, r, c, ui::cellBitmap(src, srcTable, r, c));
            else ui::setCellText(dst, dstTable, r, c, ui::cellText(src, srcTable, r, c));
            ui::setCellStyle(dst, dstTable, r, c, s);
        }
    }
}

std::string GetTableCellString(int panel, const ui::Ref& table, int row, int column)
{
    return ui::cellText(panel, table, row, column);
}

int GetTableCellInt(int panel, const ui::Ref& table, int row, int column)
{
    return ui::cellInt(panel, table, row, column, 0);
}

std::string GetCtrlStringVal(int panel, const ui::Ref& ctrl) { return ui::text(panel, ctrl); }

long long GetCtrlLongLongVal(int panel, const ui::Ref& ctrl)
{
    double d = 0;
    if (ui::getDouble(panel, ctrl, d) == 0) return static_cast<long long>(d);
    return ui::intValue(panel, ctrl, 0);
}

int NumTableRows(int panel, const ui::Ref& table)
{
    if (panel == 0) return 0;
    return std::max(0, ui::rowCount(panel, table));
}

int GetActiveTableRow(int panel, const ui::Ref& table)
{
    int row = 0, col = 0;
    ui::activeCell(panel, table, row, col);
    return row > 0 ? row : NumTableRows(panel, table);
}

void SetActiveCell(int panel, const ui::Ref& table, int row, int column)
{
    if (row >= 1 && column >= 1 && row <= ui::rowCount(panel, table) && column <= ui::columnCount(panel, table))
        ui::setActiveCell(panel, table, row, column);
}

void SetDefaultActiveCell(int panel, const ui::Ref& table)
{
    if (NumTableRows(panel, table) > 0) SetActiveCell(panel, table, 1, 1);
}

void SetTreeColors(int panel, const ui::Ref& tree, int column, unsigned colour)
{
    ui::setTreeColumnColor(panel, tree, column, colour);
}

void GetColorComponents(unsigned rgb, int* r, int* g, int* b)
{
    if (r) *r = static_cast<int>((rgb >> 16) & 0xFF);
    if (g) *g = static_cast<int>((rgb >> 8) & 0xFF);
    if (b) *b = static_cast<int>(rgb & 0xFF);
}

// ---------------------------------------------------------------- geometry

void MoveControls(int panel, int dx, int dy, std::initializer_list<ui::Ref> controls)
{
    for (const ui::Ref& ctrl : controls) {
        ui::Rect r = ui::ctrlRect(panel, ctrl);
        ui::setCtrlPosition(panel, ctrl, r.top + dy, r.left + dx);
    }
}

void ResizePanel(int panel, int dWidth, int dHeight)
{
    ui::Rect r = ui::panelRect(panel);
    ui::setPanelSize(panel, r.width + dWidth, r.height + dHeight);
}

void MovePanel(int panel, int dx, int dy)
{
    ui::Rect r = ui::panelRect(panel);
    ui::setPanelPosition(panel, r.top + dy, r.left + dx);
}

void CenterPanel(int panel) { ui::centerPanel(panel); }

void AppendWindowTitle(int panel, const std::string& text)
{
    if (text.empty()) return;
    ui::setPanelTitle(panel, ui::panelTitle(panel) + text);
}

// ---------------------------------------------------------------- grey list boxes

namespace {

struct GreyList {
    int number;
    int panel;
    int ctrl;  // control id
    std::vector<char> grey;
    int lastIndex;
    ui::CtrlCallback previous;
};

std::vector<std::unique_ptr<GreyList>> gGreys;
int gNextNumber = 1;

int ctrlIdOf(int panel, const ui::Ref& ctrl)
{
    return ctrl.byName() ? ui::ctrlId(panel, ctrl.name()) : ctrl.id();
}

GreyList* find(int panel, const ui::Ref& ctrl)
{
    int id = ctrlIdOf(panel, ctrl);
    for (auto& g : gGreys)
        if (g->panel == panel && g->ctrl == id) return g.get();
    return nullptr;
}

// The flags follow the item count of the control.
void follow(GreyList* g)
{
    int count = std::max(0, ui::itemCount(g->panel, g->ctrl));
    g->grey.resize(static_cast<size_t>(count), 0);
}

bool isGrey(GreyList* g, int index)
{
    return index >= 0 && index < static_cast<int>(g->grey.size()) && g->grey[static_cast<size_t>(index)];
}

int prevNormal(GreyList* g, int index)
{
    for (int i = index - 1; i >= 0; --i)
        if (!isGrey(g, i)) return i;
    return -1;
}

int nextNormal(GreyList* g, int index)
{
    for (int i = index + 1; i < static_cast<int>(g->grey.size()); ++i)
        if (!isGrey(g, i)) return i;
    return -1;
}

int greyHandler(int panel, int control, int event, void* data, int data1, int data2)
{
    GreyList* g = find(panel, ui::Ref(control));
    if (!g) return 0;
    follow(g);
    int swallow = 0;
    if (event == ui::EV_LEFT_CLICK) {
        // The selection before the press moves it (it may have been set from code).
        g->lastIndex = ui::getIndex(panel, control);
    } else if (event == ui::EV_VALUE_CHANGED) {
        int index = ui::getIndex(panel, control);
        if (isGrey(g, index)) {
            int to = index < g->lastIndex ? prevNormal(g, index) : nextNormal(g, index);
            if (to < 0) to = index < g->lastIndex ? nextNormal(g, index) : prevNormal(g, index);
            if (to < 0) to = g->lastIndex;
            ui::setIndex(panel, control, to);
            index = to;
        }
        g->lastIndex = index;
    } else if (event == ui::EV_KEY) {
        int key = ui::keyWithoutModifiers(data1);
        if (key == ui::KEY_UP || key == ui::KEY_DOWN) {
            int index = ui::getIndex(panel, control);
            g->lastIndex = index;
            int to = key == ui::KEY_UP ? prevNormal(g, index) : nextNormal(g, index);
            if (to < 0) {
                swallow = 1;  // no normal item in that direction
            } else if (to != index + (key == ui::KEY_UP ? -1 : 1)) {
                ui::setIndex(panel, control, to);
                g->lastIndex = to;
                swallow = 1;  // grey items skipped
            }
        }
    } else if (event == ui::EV_COMMIT) {
        g->lastIndex = ui::getIndex(panel, control);
    }
    ui::CtrlCallback previous = g->previous;
    int r = previous ? previous(panel, control, event, data, data1, data2) : 0;
    return swallow ? 1 : r;
}

}  // namespace

int EnableGreyListBox(int panel, const ui::Ref& ctrl)
{
    if (find(panel, ctrl)) return -2;
    int id = ctrlIdOf(panel, ctrl);
    if (id <= 0) return -1;
    auto g = std::make_unique<GreyList>();
    g->number = gNextNumber++;
    g->panel = panel;
    g->ctrl = id;
    g->lastIndex = ui::getIndex(panel, id);
    g->previous = ui::ctrlCallback(panel, id);
    follow(g.get());
    int number = g->number;
    void* data = ui::ctrlData(panel, id);
    gGreys.push_back(std::move(g));
    ui::setCtrlCallback(panel, id, greyHandler, data);
    return number;
}

int SetGreyVal(int panel, const ui::Ref& ctrl, int index, bool grey)
{
    GreyList* g = find(panel, ctrl);
    if (!g) return -1;
    follow(g);
    if (index < 0 || index >= static_cast<int>(g->grey.size())) return -1;
    g->grey[static_cast<size_t>(index)] = grey ? 1 : 0;
    return ui::setItemGrey(panel, g->ctrl, index, grey);
}

int GetGreyVal(int panel, const ui::Ref& ctrl, int index)
{
    GreyList* g = find(panel, ctrl);
    if (!g) return -1;
    follow(g);
    return isGrey(g, index) ? 1 : 0;
}

int GreyOutItems(int panel, const ui::Ref& ctrl)
{
    GreyList* g = find(panel, ctrl);
    if (!g) return -1;
    follow(g);
    for (int i = 0; i < static_cast<int>(g->grey.size()); ++i) ui::setItemGrey(panel, g->ctrl, i, isGrey(g, i));
    return 0;
}

int UpdateGreys(int panel, const ui::Ref& ctrl) { return GreyOutItems(panel, ctrl); }

int EnableAll(int panel, const ui::Ref& ctrl)
{
    GreyList* g = find(panel, ctrl);
    if (!g) return -1;
    follow(g);
    std::fill(g->grey.begin(), g->grey.end(), 0);
    return GreyOutItems(panel, ctrl);
}

int RemoveListBox(int panel, const ui::Ref& ctrl)
{
    GreyList* g = find(panel, ctrl);
    if (!g) return -1;
    if (ui::isPanel(panel)) ui::setCtrlCallback(panel, g->ctrl, g->previous, ui::ctrlData(panel, g->ctrl));
    gGreys.erase(std::find_if(gGreys.begin(), gGreys.end(), [&](const auto& p) { return p.get() == g; }));
    return 0;
}

void DestroyAll()
{
    while (!gGreys.empty()) {
        GreyList* g = gGreys.back().get();
        if (ui::isPanel(g->panel)) ui::setCtrlCallback(g->panel, g->ctrl, g->previous, ui::ctrlData(g->panel, g->ctrl));
        gGreys.pop_back();
    }
}

int FindListpos(int panel, const ui::Ref& ctrl)
{
    GreyList* g = find(panel, ctrl);
    return g ? g->number : -1;
}

int PrevIndex(int panel, const ui::Ref& ctrl, int index)
{
    GreyList* g = find(panel, ctrl);
    if (!g) return -1;
    follow(g);
    return prevNormal(g, index);
}

int NextIndex(int panel, const ui::Ref& ctrl, int index)
{
    GreyList* g = find(panel, ctrl);
    if (!g) return -1;
    follow(g);
    return nextNormal(g, index);
}
