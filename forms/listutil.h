#pragma once
// Shared operations on list boxes, rings, tables and panels: items inserted
// at their sorted place, table copies, panel geometry, and list boxes whose
// grey items the user can neither select nor move onto.
#include <initializer_list>
#include <string>

#include "platform/ui/ui.h"

// ---- sorted insertion; each returns the index the item got ----
// By label (the program's collation, case-insensitive) or by value, ascending
// or descending. Equal keys go after the existing ones (ascending).
int customInsertListItem(int panel, const vt::ui::Ref& ctrl, const std::string& label, int value, bool byLabel,
                         bool ascending);
int xlcInsertListItem(int panel, const vt::ui::Ref& ctrl, const std::string& label, int value);
// By label with the tutor-name compare (leading titles skipped).
int xlcInsertListItemTutor(int panel, const vt::ui::Ref& ctrl, const std::string& label, int value);
int qmzInsertListItem(int panel, const vt::ui::Ref& ctrl, const std::string& label, int value, bool byLabel);
// By a separate sort key compared with the labels of the items first..last.
int xlcInsertListItemByLabelHelperSurname(int panel, const vt::ui::Ref& ctrl, const std::string& label, int value,
                                          int first, int last, const std::string& sortKey);

// ---- tables (rows and columns from 1) ----
// Every cell: empty text, transparent background, shade on every second row.
void clearTableData(int panel, const vt::ui::Ref& table);
void clearTable(int panel, const vt::ui::Ref& table);
// Background and the cell-style attributes of a row range (-1: all rows).
void copyBackground(int dst, const vt::ui::Ref& dstTable, int src, const vt::ui::Ref& srcTable, int firstRow,
                    int lastRow);
void copyCells(int dst, const vt::ui::Ref& dstTable, int src, const vt::ui::Ref& srcTable, int firstRow, int lastRow);
// copyBackground, then the texts of cells whose background is neither colour.
void copyCellsWithComments(int dst, const vt::ui::Ref& dstTable, int src, const vt::ui::Ref& srcTable,
                           unsigned colourA, unsigned colourB, int firstRow, int lastRow);
// Replaces all rows: columns, row heights, cell styles and values.
void replaceCells(int dst, const vt::ui::Ref& dstTable, int src, const vt::ui::Ref& srcTable);
void CopyTableColumnHeaders(int dst, const vt::ui::Ref& dstTable, int src, const vt::ui::Ref& srcTable);
std::string GetTableCellString(int panel, const vt::ui::Ref& table, int row, int column);
int GetTableCellInt(int panel, const vt::ui::Ref& table, int row, int column);
std::string GetCtrlStringVal(int panel, const vt::ui::Ref& ctrl);
long long GetCtrlLongLongVal(int panel, const vt::ui::Ref& ctrl);
int NumTableRows(int panel, const vt::ui::Ref& table);  // 0 for panel 0
// The active row, or the row count when none is active.
int GetActiveTableRow(int panel, const vt::ui::Ref& table);
// Only when the cell lies inside the table.
void SetActiveCell(int panel, const vt::ui::Ref& table, int row, int column);
void SetDefaultActiveCell(int panel, const vt::ui::Ref& table);
void SetTreeColors(int panel, const vt::ui::Ref& tree, int column, unsigned colour);
void GetColorComponents(unsigned rgb, int* r, int* g, int* b);

// ---- panel geometry ----
// Moves each listed control by (dx, dy).
void MoveControls(int panel, int dx, int dy, std::initializer_list<vt::ui::Ref> controls);
void ResizePanel(int panel, int dWidth, int dHeight);
void MovePanel(int panel, int dx, int dy);
void CenterPanel(int panel);
void AppendWindowTitle(int panel, const std::string& text);

// ---- grey list boxes ----
// Registers a list box (its callback is chained): its registration number,
// -2 when already registered.
int EnableGreyListBox(int panel, const vt::ui::Ref& ctrl);
int SetGreyVal(int panel, const vt::ui::Ref& ctrl, int index, bool grey);
int GetGreyVal(int panel, const vt::ui::Ref& ctrl, int index);
// Relabels every item from its flag; after a refill the flags follow the new count.
int GreyOutItems(int panel, const vt::ui::Ref& ctrl);
int UpdateGreys(int panel, const vt::ui::Ref& ctrl);
int EnableAll(int panel, const vt::ui::Ref& ctrl);
int RemoveListBox(int panel, const vt::ui::Ref& ctrl);
void DestroyAll();
// The registration number of a list box, -1 when not registered.
int FindListpos(int panel, const vt::ui::Ref& ctrl);
// The nearest normal item above / below `index`; -1 when none.
int PrevIndex(int panel, const vt::ui::Ref& ctrl, int index);
int NextIndex(int panel, const vt::ui::Ref& ctrl, int index);
