#pragma once
// The part the screens of a property list share (execution types, room
// properties): the table TABLE is the working copy, one row per property
// with its name in the first column and its id in `idColumn`, every other
// field of the property carried with its row; add after the active row,
// delete the active (or last) row after a question, and the list rebuilt
// from the rows on OK.
#include <functional>
#include <string>

#include "editors/editorframe.h"
#include "model/records.h"

class PropertyRowsSession : public EditorSession {
protected:
    // `cells(property)`: the row's texts (name first, the id in `idColumn`).
    template <class Cells>
    PropertyRowsSession(int panel, const PropertyList& list, int columns, int idColumn, Cells cells)
        : table_(columns, 0)
    {
        std::vector<RowTableEditor::Row> rows;
        for (const Property& p : list.items) rows.push_back(rowOf(p, cells(p)));
        start(panel, std::move(rows), idColumn);
    }

public:
    void add(const std::string& defaultName);
    // `question`: the check text with the row's name in its one placeholder.
    void remove(const std::string& question);
    // The names cut to their limit.
    void readBack() override;
    // The list the rows make, in their order: the name from the first
    // column, code and flags from their columns (-1: the hidden fields), the
    // rows `keep` refuses left out.
    PropertyList rowsToList(int codeColumn, int flagsColumn,
                            const std::function<bool(const RowTableEditor::Row&)>& keep = {}) const;

protected:
    static RowTableEditor::Row rowOf(const Property& p, std::vector<std::string> cells);
    void start(int panel, std::vector<RowTableEditor::Row> rows, int idColumn);
    int activeRow() const;
    void show(int active);

    RowTableEditor table_;
};
