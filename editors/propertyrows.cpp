/*
 * Turns properties into table rows and back, so that several screens can edit a property list the
 * same way. start loads the rows and shows them; add and remove first read the typed cells back,
 * change the rows and redraw. rowsToList builds a new list from the rows and leaves them as they
 * are.
 */
#include "editors/propertyrows.h"

#include <algorithm>

#include "model/messages.h"
#include "model/properties.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {
constexpr const char* kTable = "TABLE";
constexpr size_t kNameLen = 100;
}  // namespace

RowTableEditor::Row PropertyRowsSession::rowOf(const Property& p, std::vector<std::string> cells)
{
    // The fields without a column travel in the row itself, so they survive sorting or deleting of
    // other rows.
    RowTableEditor::Row r{p.id, std::move(cells)};
    r.uniqueId = p.unique_id;
    r.code = p.code;
    r.flags = p.misc_flags;
    r.oldId = p.old_id;
    return r;
}

void PropertyRowsSession::start(int panel, std::vector<RowTableEditor::Row> rows, int idColumn)
{
    attach(panel, EDITOR_EDIT);
    table_.load(std::move(rows));
    table_.setFixedColumns({idColumn});
    table_.setIdColumn(idColumn);
    show(0);
}

int PropertyRowsSession::activeRow() const { return table_.activeRow(panel(), kTable); }

void PropertyRowsSession::show(int active)
{
    table_.show(panel(), kTable, settings().colors.InsufficientRightsColor, active);
}

void PropertyRowsSession::add(const std::string& defaultName)
{
    // Typed text lives in the control until this call; the redraw below would overwrite it.
    readBack();
    show(table_.addRow(activeRow(), defaultName));
    ui::setFocus(panel(), kTable);
}

void PropertyRowsSession::remove(const std::string& question)
{
    readBack();
    const int at = table_.rowToDelete(activeRow());
    if (at < 0) return;
    const std::string name = table_.rows()[static_cast<size_t>(at)].cells[0];
    // A refused question short-circuits the deletion. After deleting the last of three rows,
    // min(2, 1) makes row 1 active.
    if (editorPopups().confirm(WARNING_TITLE, fmtMsg(question, name)) && table_.deleteRow(at))
        show(std::min(at, static_cast<int>(table_.rows().size()) - 1));
    ui::setFocus(panel(), kTable);
}

void PropertyRowsSession::readBack()
{
    table_.readBack(panel(), kTable);
    for (auto& r : table_.rows()) r.cells[0] = CutText(r.cells[0], kNameLen);
}

PropertyList PropertyRowsSession::rowsToList(int codeColumn, int flagsColumn,
                                             const std::function<bool(const RowTableEditor::Row&)>& keep) const
{
    PropertyList list;
    preparePropertyList(&list);
    for (const auto& r : table_.rows()) {
        if (keep && !keep(r)) continue;
        // A column of -1 falls back to the value the row has carried since rowOf.
        const std::string& code = codeColumn >= 0 ? r.cells[static_cast<size_t>(codeColumn)] : r.code;
        const std::string& flags = flagsColumn >= 0 ? r.cells[static_cast<size_t>(flagsColumn)] : r.flags;
        const int i = newCustProperty(&list, r.id, r.uniqueId, r.cells[0], code, flags);
        // newCustProperty is not given the old id, so it is set afterwards through the index
        // returned.
        list.items[static_cast<size_t>(i)].old_id = r.oldId;
    }
    return list;
}
