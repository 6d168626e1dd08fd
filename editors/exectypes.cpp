// The execution types screen: one table of the project's execution types,
// edited in place and written back by OK. A deleted type takes its course
// parts and their lessons with it; so does a used type whose name was
// cleared or marked inactive, after the same confirmation.
#include <string>

#include "editors/propertyrows.h"
#include "editors/screenkit.h"
#include "editors/vocabularyscreens.h"
#include "model/cascade.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/properties.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kTable = "TABLE";
constexpr const char* kInactive = "- *** - ";
constexpr size_t kNameLen = 100;
enum Column { NAME = 0, FLAGS = 1, CODE = 2, ID = 3 };

bool isInactive(const std::string& name) { return name.compare(0, 8, kInactive) == 0; }
bool isDropped(const RowTableEditor::Row& r) { return r.cells[NAME].empty() || isInactive(r.cells[NAME]); }

bool isUsed(int typeId)
{
    for (const Course* c : P().courseMap)
        if (GetElementById(&c->courseParts, typeId)) return true;
    return false;
}

class ExecTypesSession : public PropertyRowsSession {
public:
    explicit ExecTypesSession(int panel)
        : PropertyRowsSession(panel, P().executionTypeList, 4, ID, [](const Property& p) {
              return std::vector<std::string>{p.name, p.misc_flags, p.code, std::to_string(p.id)};
          })
    {
    }

    // Marks every type no course part uses; OK then drops them.
    void markUnused()
    {
        if (!editorPopups().confirm(WARNING_TITLE, MAIN_DELETE_NON_ACTIVE)) return;
        readBack();
        ui::setWaitCursor(true);
        for (auto& r : table_.rows())
            if (!isUsed(r.id) && !isInactive(r.cells[NAME])) r.cells[NAME] = CutText(kInactive + r.cells[NAME], kNameLen);
        show(activeRow());
        ui::setWaitCursor(false);
        editorPopups().message(MESSAGE_TITLE, OPERATION_SUCCESS);
    }

    void sort()
    {
        readBack();
        table_.sortByName();
        show(0);
    }

    void move(bool up)
    {
        readBack();
        const int at = table_.rowToDelete(activeRow());
        if (at < 0) return;
        show(up ? table_.moveUp(at) : table_.moveDown(at));
    }

    std::optional<EditorFailure> validate() override
    {
        const int dup = table_.duplicateName();
        if (dup < 0) return std::nullopt;
        ui::setActiveCell(panel(), kTable, dup + 1, NAME + 1);
        return EditorFailure{ERROR_TITLE, EXT_DUPLICATE_NAME, kTable};
    }

    std::vector<EditorQuestion> questions() override
    {
        dropped_ = droppedTypes();
        if (dropped_.empty()) return {};
        return {{CONFIRMATION_TITLE, EXT_DELETE_CONFIRMATION, kTable}};
    }

    bool apply() override
    {
        for (int id : dropped_) CascadeDeleteExecutionType(id);
        P().executionTypeList = rowsToList(CODE, FLAGS, [](const RowTableEditor::Row& r) { return !isDropped(r); });
        return true;
    }

    std::string helpKey() const override { return "ExecType"; }

private:
    // Types of the project that OK takes away: the deleted rows, and the
    // used types whose row was emptied or marked inactive (unused ones go
    // without a question; they take nothing with them).
    std::vector<int> droppedTypes() const
    {
        std::vector<int> ids;
        for (int id : table_.deletedIds())
            if (getPropertyIndexById(&P().executionTypeList, id) >= 0) ids.push_back(id);
        for (const auto& r : table_.rows())
            if (isDropped(r) && isUsed(r.id)) ids.push_back(r.id);
        return ids;
    }

    std::vector<int> dropped_;
};

}  // namespace

int EditExecTypes()
{
    const int panel = loadScreenPanel("exec_type.ui");
    if (panel < 0) return -1;
    ExecTypesSession session(panel);
    return runScreen(session) == 1 ? 1 : 0;
}

void RegisterExecTypesCallbacks()
{
    using S = ExecTypesSession;
    registerScreenCallbacks({
        {"ExecTypeCallback", panelKeys()},
        {"AddNewExecTypeCallback", onCommit<S>([](S& s, int) { s.add(EXT_DEFAULT_NAME); })},
        {"DeleteExecTypeCallback", onCommit<S>([](S& s, int) { s.remove(EXT_DELETE_CHECK_MESSAGE); })},
        {"DeleteExecTypeNonactiveCallback", onCommit<S>([](S& s, int) { s.markUnused(); })},
        {"SortExecTypeCallback", onCommit<S>([](S& s, int) { s.sort(); })},
        {"UpExecTypeCallback", onCommit<S>([](S& s, int) { s.move(true); })},
        {"DownExecTypeCallback", onCommit<S>([](S& s, int) { s.move(false); })},
        {"ConfirmExecTypesScreen", confirmButton()},
        {"QuitExecTypesScreen", cancelButton()},
    });
    ui::registerMenuCallback("EditExecTypesCallback", [](int, int, void*, int) { EditExecTypes(); });
}
