// The import, undo-import and new-project screens, the file check and the
// blocks import.
#include "workspace/projectcommands.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "editors/screenkit.h"
#include "forms/fillers.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/services.h"
#include "model/textformat.h"
#include "platform/text.h"
#include "platform/ui/ui.h"
#include "project/configini.h"
#include "project/langpanels.h"
#include "project/newfromparts.h"
#include "project/projectfile.h"
#include "project/projectmerge.h"
#include "workspace/conflictsscreen.h"
#include "workspace/genprogress.h"
#include "workspace/shell.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kImportFile = "importfile_screen.ui";
constexpr const char* kUndoFile = "undomerge_screen.ui";
constexpr const char* kNewFile = "newfile_screen.ui";

// What depends on the model after it changed as a whole.
void afterModelChange()
{
    // The hook may be unset, so it is tested first. Import, undo and new project all call this
    // once the model holds its new content.
    if (workspaceHooks().afterLoad) workspaceHooks().afterLoad();
}

// The check list of components (item values are the component numbers).
ComponentChecks readChecks(int panel)
{
    // Value-initialised, so a component that has no item in the list reads as unchecked.
    ComponentChecks c{};
    for (int i = 0; i < ui::itemCount(panel, "LISTBOX"); ++i) {
        int value = ui::itemValue(panel, "LISTBOX", i);
        // Items are matched by value, not by position. A value outside 0 .. COMPONENT_COUNT - 1 is
        // skipped, as it would index past the array.
        if (value >= 0 && value < COMPONENT_COUNT) c[static_cast<size_t>(value)] = ui::isItemChecked(panel, "LISTBOX", i);
    }
    return c;
}

void showChecks(int panel, const ComponentChecks& c)
{
    for (int v = 0; v < COMPONENT_COUNT; ++v) CheckListItemByVal(panel, "LISTBOX", v, c[static_cast<size_t>(v)]);
}

// A check toggled by the user: the rules of the list.
void checkToggled(int panel, int index, bool withLessons)
{
    // The rules get the whole set and not just the clicked item, so the whole list is read and
    // written back. `index` is a list position and is turned into the component number for them.
    ComponentChecks c = readChecks(panel);
    ApplyComponentRules(c, ui::itemValue(panel, "LISTBOX", index), withLessons);
    showChecks(panel, c);
}

// ---------------------------------------------------------------- import

class ImportSession : public EditorSession {
public:
    explicit ImportSession(int panel)
    {
        attach(panel, EDITOR_ADD);
        // The field shows the path as text; what is typed or chosen is read back as a path.
        ui::setText(panel, "PATH", vt::text::pathToText(LastImportPath()));
        // With 4 as the highest merge number in the project the field starts at 5 and does not go
        // below it. A new batch therefore can't share its number with an earlier one and be undone
        // together with it.
        firstMergeId_ = GetMaxMergeId() + 1;
        // The upper end is raised when the first free number is already above 999999, which keeps
        // the range from turning upside down.
        ui::setRange(panel, "MERGE_ID", firstMergeId_, std::max(firstMergeId_, 999999));
        ui::setInt(panel, "MERGE_ID", firstMergeId_);
        ComponentChecks c;
        c.fill(true);
        c[COMPONENT_STUDENTS] = false;  // never imported
        showChecks(panel, c);
        // Brings the dimming of MERGE_ID in line with the state ENABLE_MERGE has when the panel
        // opens.
        mergeToggled();
    }

    void mergeToggled() { ui::setDimmed(panel(), "MERGE_ID", ui::intValue(panel(), "ENABLE_MERGE") == 0); }

    void selectAll(bool on)
    {
        ComponentChecks c;
        c.fill(on);
        showChecks(panel(), c);
    }

    void browse()
    {
        std::string path;
        // Only an answer of 1 replaces the field; otherwise the path typed before stays.
        if (QmzFileSelectPopupEx("", "*.xml", MAIN_ROOM_DATA_FILE_SELECT, false, false, path) == 1)
            ui::setText(panel(), "PATH", vt::text::pathToText(path));
    }

    // Takes the controls over into members. validate and apply work on these, and mergeId can
    // still be asked after the panel is gone.
    void readBack() override
    {
        path_ = vt::text::textToPath(ui::text(panel(), "PATH"));
        checks_ = readChecks(panel());
        // 0 when merging is switched off, so the number left standing in the dimmed field is not
        // used.
        mergeId_ = ui::intValue(panel(), "ENABLE_MERGE") ? ui::intValue(panel(), "MERGE_ID") : 0;
    }

    std::optional<EditorFailure> validate() override
    {
        // Only an empty path is refused here. A file that can't be merged is found out in apply,
        // from the result of the merge itself.
        if (path_.empty()) return EditorFailure{ERROR_TITLE, fmtMsg(MAIN_IO_FILE_NA, path_), "PATH"};
        return std::nullopt;
    }

    // Merges the file and reports the outcome. A failed merge returns false without running the
    // model hook; a successful one sets imported_, which is what makes ImportFromFileCommand go on
    // to the conflicts screen.
    bool apply() override
    {
        MergeReport rep;
        {
            // The popup lives only in this block, so it is destroyed before the messages below
            // appear.
            ProgressPopup progress;
            // The progress functions are shared by the whole program, and the two set here hold a
            // reference to the local popup. The earlier ones must be back in place before the
            // block ends, or a later file operation would call into a destroyed object.
            ProjectFileProgress saved = projectFileProgress();
            projectFileProgress().section = [&](const std::string& title) { progress.section(title); };
            projectFileProgress().percent = [&](int value) { progress.percent(value); };
            ui::setWaitCursor(true);
            rep = MergeProjectFile(path_, checks_, mergeId_);
            ui::setWaitCursor(false);
            projectFileProgress() = saved;
        }
        if (rep.result != 0) {
            // A result of -1 is headed by the I/O message, another failure by the general import
            // message; the merge's own error text follows on the next line.
            const std::string& head = rep.result == -1 ? MAIN_IO_ERROR : MAIN_IMPORT_FAILED;
            editorPopups().message(ERROR_TITLE, head + "\n" + rep.error);
            return false;
        }
        imported_ = true;
        afterModelChange();
        // A merge can succeed and still be incomplete: 3 lessons left out with 0 unresolved
        // references gives the warning, yet the import counts as done and true is returned.
        if (rep.lessonsLeftOut() > 0 || rep.unresolvedReferences > 0)
            editorPopups().message(WARNING_TITLE,
                                   fmtMsg(IMP_MERGE_LEFT_OUT, rep.lessonsLeftOut(), rep.unresolvedReferences));
        return true;
    }

    bool imported() const { return imported_; }
    int mergeId() const { return mergeId_; }

private:
    int firstMergeId_ = 1;
    std::string path_;
    ComponentChecks checks_{};
    int mergeId_ = 0;
    bool imported_ = false;
};

// ---------------------------------------------------------------- undo

class UndoSession : public EditorSession {
public:
    explicit UndoSession(int panel)
    {
        attach(panel, EDITOR_EDIT);
        // UndoMergeCommand opens this screen only when the highest merge number is not 0, so the
        // range 1 .. last has something in it. The highest number is the one proposed.
        const int last = GetMaxMergeId();
        ui::setRange(panel, "MERGE_ID", 1, last);
        ui::setInt(panel, "MERGE_ID", last);
    }
    void readBack() override { mergeId_ = ui::intValue(panel(), "MERGE_ID"); }
    std::optional<EditorFailure> validate() override
    {
        // Compared with the model again and not left to the control's range: with 3 as the highest
        // number, 0 and 4 are refused.
        if (mergeId_ < 1 || mergeId_ > GetMaxMergeId()) return EditorFailure{MESSAGE_TITLE, IMP_MERGE_NA, "MERGE_ID"};
        return std::nullopt;
    }
    std::vector<EditorQuestion> questions() override
    {
        // The question quotes the number taken over by readBack, the same one that apply will
        // undo.
        return {{CONFIRMATION_TITLE, fmtMsg(IMP_UNDO_MERGE_CONFIRM, mergeId_), "MERGE_ID"}};
    }
    bool apply() override
    {
        ui::setWaitCursor(true);
        UndoMerge(mergeId_);
        afterModelChange();
        ui::setWaitCursor(false);
        return true;
    }

private:
    int mergeId_ = 0;
};

// ---------------------------------------------------------------- new project

class NewFileSession : public EditorSession {
public:
    explicit NewFileSession(int panel)
    {
        attach(panel, EDITOR_ADD);
        int students = ui::indexOfValue(panel, "LISTBOX", COMPONENT_STUDENTS);
        // The list may lack the students item; the index is then negative and no label is set.
        if (students >= 0) ui::setItemLabel(panel, "LISTBOX", students, MAIN_STUDENTS);
        ComponentChecks c;
        // Everything starts checked, so confirming without a change keeps all the listed parts.
        c.fill(true);
        showChecks(panel, c);
    }
    void readBack() override { keep_ = readChecks(panel()); }
    bool apply() override
    {
        ui::setWaitCursor(true);
        NewProjectFromParts(keep_);
        // The loaded flag and the window title are reset before the hook runs, so whatever it
        // refreshes already sees a project without a file name in the title.
        projectLoaded = 0;
        SetQMZWindowTitle("");
        afterModelChange();
        ui::setWaitCursor(false);
        return true;
    }

private:
    ComponentChecks keep_{};
};

// Loads a screen's panel localised, runs the session on it, discards it.
template <class S>
int runScreen(const char* file, std::unique_ptr<S>* kept = nullptr)
{
    const int p = QMZLoadPanel(0, file, 1, Config().language);
    // -1 tells the caller that the panel could not be loaded; no session exists then and `kept` is
    // left as it was.
    if (p < 0) return -1;
    auto session = std::make_unique<S>(p);
    ui::centerPanel(p);
    int r = ModalRunner::run(*session);
    // The panel goes before the session is handed over. A kept session may therefore be asked only
    // for its stored values, never for its controls.
    ui::discardPanel(p);
    if (kept) *kept = std::move(session);
    return r;
}

}  // namespace

int ImportFromFileCommand()
{
    std::unique_ptr<ImportSession> s;
    int r = runScreen<ImportSession>(kImportFile, &s);
    if (r < 0) return -1;
    // The session outlives its screen to tell whether an import took place and under which number.
    // The conflicts screen gets that number, 0 for an import without a merge batch.
    if (s && s->imported()) ShowConflictsScreen(s->mergeId());
    return r;
}

int UndoMergeCommand()
{
    // Without a merge there is no number to offer, so the screen is not opened and the command
    // ends with 0.
    if (GetMaxMergeId() == 0) {
        xlcMessagePopup(MESSAGE_TITLE, IMP_MERGE_NA);
        return 0;
    }
    return runScreen<UndoSession>(kUndoFile);
}

int NewFileCommand()
{
    // Unsaved changes need a yes before the screen opens; a no returns 0 and leaves the project
    // alone. An unchanged project is not asked about.
    if (IsProjectChanged() && !xlcConfirmPopup(WARNING_TITLE, MAIN_DATA_WILL_BE_LOST)) return 0;
    return runScreen<NewFileSession>(kNewFile);
}

// Returns the errors counted in the file, for example 2 reservation and 1 group errors give 3. A
// cancelled choice and a file that did not open return 0 as well, so 0 alone does not mean that a
// check was made.
int CheckXmlCommand()
{
    std::string path;
    if (QmzFileSelectPopupEx(".", "*.xml", MAIN_LOAD_FILE_TITLE, false, false, path) == 0) return 0;
    FileCheckReport rep;
    {
        ui::setWaitCursor(true);
        rep = CheckProjectFileText(path);
        ui::setWaitCursor(false);
    }
    if (!rep.opened) return 0;
    // The report holds the path and lines of the file (the system's bytes).
    std::fputs(rep.text.c_str(), stdout);
    // Flushed at once, so that the console has the report while the popup is still open.
    std::fflush(stdout);
    xlcMessagePopup(MESSAGE_TITLE, vt::text::pathToText(rep.text));
    return rep.reservationErrors + rep.groupErrors;
}

int ImportBlocksCommand()
{
    std::string path;
    if (QmzFileSelectPopupEx("", "*.xml", MAIN_LOAD_FILE_TITLE, false, false, path) != 1) return 0;
    int found;
    {
        ui::setWaitCursor(true);
        found = importBlocks(path, P().roomArray);
        ui::setWaitCursor(false);
    }
    // A negative count is a failure; 0 blocks is a valid outcome and is reported like another
    // count.
    if (found < 0) {
        xlcMessagePopup(ERROR_TITLE, MAIN_IO_ERROR);
        return -1;
    }
    xlcMessagePopup(MESSAGE_TITLE, fmtMsg(IMP_BLOCKS_FOUND, found));
    return found;
}

void RegisterProjectCommandCallbacks()
{
    ui::registerMenuCallback("ImportFromFileCallback", [](int, int, void*, int) { ImportFromFileCommand(); });
    ui::registerMenuCallback("UndoMergeCallback", [](int, int, void*, int) { UndoMergeCommand(); });
    ui::registerMenuCallback("NewFileCallback", [](int, int, void*, int) { NewFileCommand(); });
    ui::registerMenuCallback("checkXMLCallback", [](int, int, void*, int) { CheckXmlCommand(); });
    ui::registerMenuCallback("ImportBlocksCallback", [](int, int, void*, int) { ImportBlocksCommand(); });
    using I = ImportSession;
    using N = NewFileSession;
    registerScreenCallbacks({
        {"ImportComponentsCallback",
         [](int panel, int control, int event, void*, int data1, int) {
             // The callback is also called for other events, and the panel may have no import
             // session. Both are tested before data1, the toggled item's position, is used.
             if (event == ui::EV_COMMIT && screenSession<I>(panel)) checkToggled(panel, data1, true);
             return 0;
         }},
        {"ImportSelectCallback", onCommit<I>([](I& s, int control) {
             // One handler serves more than one button: the control named SELECTALL checks all
             // items, another one clears them.
             s.selectAll(ui::ctrlName(s.panel(), control) == "SELECTALL");
         })},
        {"ImportBrowseCallback", onCommit<I>([](I& s, int) { s.browse(); })},
        {"ImportEnableMergeCallback", onCommit<I>([](I& s, int) { s.mergeToggled(); })},
        {"PerformImportCallback", confirmButton()},
        {"CancelImportFromFileCallback", cancelButton()},
        {"PerformUndoMergeCallback", confirmButton()},
        {"CancelUndoMergeCallback", cancelButton()},
        {"NewFileListboxCallback",
         [](int panel, int, int event, void*, int data1, int) {
             if (event == ui::EV_COMMIT && screenSession<N>(panel)) checkToggled(panel, data1, false);
             return 0;
         }},
        {"NewFileContinueCallback", confirmButton()},
        {"NewFileCancelCallback", cancelButton()},
    });
}
