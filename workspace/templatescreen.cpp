// The column-template editor: thirteen rows of a check box (column in use),
// a ring (column code) and a width in percent, over the logic of
// project/templates.h.
#include "workspace/templatescreen.h"

#include <cstdio>
#include <memory>

#include "editors/screenkit.h"
#include "model/messages.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kPanelFile = "edit_tmpl.ui";

// Rows count from 0 in the code and from 1 in control names, so row 3 of "RING" is "RING_4".
std::string rowCtrl(const char* kind, int row) { return std::string(kind) + "_" + std::to_string(row + 1); }

// The row of a row control ("RING_4" is row 3), -1 for another control.
int rowOf(int panel, int control)
{
    const std::string name = ui::ctrlName(panel, control);
    size_t u = name.rfind('_');
    if (u == std::string::npos) return -1;
    // atoi gives 0 when no number follows the underscore, which becomes -1 here and fails the
    // range test like any number past the last row.
    int row = std::atoi(name.c_str() + u + 1) - 1;
    return row >= 0 && row < MAX_TEMPLATE_COLUMNS ? row : -1;
}

// Holds the edited templates in editor_ while the dialog runs. User input is copied from the
// controls into editor_, the functions of project/templates.h change it there, and show() writes
// the outcome back.
class TemplateSession : public EditorSession {
public:
    // The rings have to be filled before show(), which selects their items by value.
    TemplateSession(int panel, const TemplateStrings& list) : editor_(OpenTemplateEditor(list))
    {
        attach(panel, EDITOR_EDIT);
        for (int r = 0; r < MAX_TEMPLATE_COLUMNS; ++r) {
            const std::string ring = rowCtrl("RING", r);
            ui::clearItems(panel, ring);
            // The code goes through unsigned char here and in show(), so that one above 127 gives
            // the same non-negative item value in both places and the ring finds it.
            for (const TemplateColumnCode& c : templateColumnCodes)
                ui::insertItem(panel, ring, -1, messageText(c.labelKey), static_cast<unsigned char>(c.code));
        }
        show();
    }

    // Overwrites every control from editor_. Input not yet read into editor_ is lost, so callers
    // that want to keep it must read first.
    void show()
    {
        const int p = panel();
        ui::setIndex(p, "TEMPLATES", editor_.chosen);
        ui::setIndex(p, "ORIENTATION", editor_.portrait ? 0 : 1);
        for (int r = 0; r < MAX_TEMPLATE_COLUMNS; ++r) {
            const TemplateRow& row = editor_.rows[static_cast<size_t>(r)];
            ui::setInt(p, rowCtrl("CHECKBOX", r), row.checked ? 1 : 0);
            ui::setInt(p, rowCtrl("RING", r), static_cast<unsigned char>(row.code));
            ui::setDouble(p, rowCtrl("NUMERIC", r), row.percent);
            ui::setDimmed(p, rowCtrl("RING", r), !row.checked);
            ui::setDimmed(p, rowCtrl("NUMERIC", r), !row.checked);
        }
        showSum();
    }

    void showSum()
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", TemplateSum(editor_));
        ui::setText(panel(), "SUM", text);
    }

    void readOrientation() { editor_.portrait = ui::getIndex(panel(), "ORIENTATION") == 0; }

    // Takes over the column code and the width but not the check box; that state goes through
    // EnableTemplateRow in rowChecked.
    void readRow(int r)
    {
        const int code = ui::intValue(panel(), rowCtrl("RING", r));
        double percent = 0;
        ui::getDouble(panel(), rowCtrl("NUMERIC", r), percent);
        TemplateRow& row = editor_.rows[static_cast<size_t>(r)];
        row.code = static_cast<char>(code);
        row.percent = percent;
    }

    void rowChecked(int control)
    {
        const int r = rowOf(panel(), control);
        if (r < 0) return;
        readOrientation();
        // All rows are read, not just the clicked one, because show() below rewrites them all and
        // would undo widths typed elsewhere.
        for (int i = 0; i < MAX_TEMPLATE_COLUMNS; ++i) readRow(i);
        // The control's new state is passed on rather than stored here, leaving it to
        // EnableTemplateRow to adjust the rows.
        EnableTemplateRow(editor_, r, ui::intValue(panel(), control) != 0);
        show();
    }

    // Handles a new column code and a new width alike. Just this row is read, and its width is
    // written back because ChangeColumn may have altered it; the sum follows last so that it
    // includes the final width.
    void columnChanged(int control)
    {
        const int r = rowOf(panel(), control);
        if (r < 0) return;
        readOrientation();
        readRow(r);
        const TemplateRow& row = editor_.rows[static_cast<size_t>(r)];
        ChangeColumn(editor_, r, row.code, row.percent);
        ui::setDouble(panel(), rowCtrl("NUMERIC", r), editor_.rows[static_cast<size_t>(r)].percent);
        showSum();
    }

    // Another template: the rows of the chosen one (an orientation change
    // alone is not kept).
    void templateChosen()
    {
        ShowTemplate(editor_, ui::getIndex(panel(), "TEMPLATES"));
        show();
    }

    void readBack() override
    {
        readOrientation();
        for (int i = 0; i < MAX_TEMPLATE_COLUMNS; ++i) readRow(i);
    }
    // Stores the texts in result_ and never refuses. Until it has run, result() is empty.
    bool apply() override
    {
        result_ = ConfirmTemplateEditor(editor_);
        return true;
    }
    // OK hands the texts back; the project is not changed by it.
    void confirm()
    {
        // The order matters: the texts are built from editor_, so the controls are read first, and
        // the result has to exist before the loop ends with 1, the value RunTemplateEditor checks
        // for.
        readBack();
        apply();
        ModalRunner::close(*this, 1);
    }

    const std::optional<TemplateStrings>& result() const { return result_; }

private:
    TemplateEditor editor_;
    std::optional<TemplateStrings> result_;
};

}  // namespace

std::optional<TemplateStrings> RunTemplateEditor(const TemplateStrings& list)
{
    const int p = QMZLoadPanel(0, kPanelFile, 1, Config().language);
    if (p < 0) return std::nullopt;
    std::optional<TemplateStrings> out;
    {
        TemplateSession s(p, list);
        ui::centerPanel(p);
        if (ModalRunner::run(s) == 1) out = s.result();
    }
    // The session works on the panel's controls, so the inner block ends its life before the panel
    // is discarded. The result was copied out by then.
    ui::discardPanel(p);
    return out;
}

void RegisterTemplateEditorCallbacks()
{
    using S = TemplateSession;
    // The handlers capture nothing and are given the session when they run, so registering needs
    // no open editor.
    registerScreenCallbacks({
        {"EnableTemplateCallback", onCommit<S>([](S& s, int control) { s.rowChecked(control); })},
        {"ChangeColumnWidthCallback", onCommit<S>([](S& s, int control) { s.columnChanged(control); })},
        {"ChangeTemplateCallback", onCommit<S>([](S& s, int) { s.templateChosen(); })},
        {"ConfirmEditTemplatesCallback", onCommit<S>([](S& s, int) { s.confirm(); })},
        {"CancelEditTemplatesCallback", cancelButton()},
    });
}
