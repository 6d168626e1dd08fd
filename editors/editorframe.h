#pragma once
// The common frame of the editing screens: a session on a working copy with
// one confirm path (read the controls, ordered checks, write back, mark the
// project changed, redraw) and one cancel path (Esc, the close box, Quit),
// a modal runner that always discards, an id counter that never goes down,
// the two-list mover, and a replaceable answerer of confirmations so that
// tests answer them by script.
#include <functional>
#include <optional>
#include <string>
#include <vector>

// ---- confirmations, messages and prompts of the editors

class PopupResponder {
public:
    virtual ~PopupResponder() = default;
    virtual void message(const std::string& title, const std::string& text);
    // True for yes.
    virtual bool confirm(const std::string& title, const std::string& question);
    // True when confirmed; `answer` holds the typed text, cut to maxLength.
    virtual bool prompt(const std::string& title, const std::string& message, std::string& answer, int maxLength);
    // One of two or three buttons (labels CP1250): its number from 1; the
    // last one also answers Esc.
    virtual int choose(const std::string& title, const std::string& message, const std::vector<std::string>& buttons);
};
// The responder the editors ask (by default the common popups).
PopupResponder& editorPopups();
// Installs a responder (null: the default again); returns the previous one.
PopupResponder* setEditorPopups(PopupResponder* responder);

// ---- one edit on a working copy

// The first check that failed: the popup to show and the control to focus.
// A failure without a message stops silently (the user has already been
// told, or has declined a question the check asked).
struct EditorFailure {
    std::string title;
    std::string message;
    std::string focus;  // control name, "" none
};

// A question asked before storing (an overlap, a reservation): "no" keeps
// the screen open with nothing stored, the focus on `focus`.
struct EditorQuestion {
    std::string title;
    std::string question;
    std::string focus;  // control name, "" none
};

enum EditorMode { EDITOR_ADD = 1, EDITOR_EDIT = 2, EDITOR_EDIT_WEEK = 3 };

class EditorSession {
public:
    virtual ~EditorSession();
    int panel() const { return panel_; }
    int mode() const { return mode_; }

    // Working copy from the controls.
    virtual void readBack() {}
    // The checks in their order; the first failure.
    virtual std::optional<EditorFailure> validate() { return std::nullopt; }
    // After the checks: the questions to ask, in their order.
    virtual std::vector<EditorQuestion> questions() { return {}; }
    // Writes the working copy back; false when it was refused after all
    // (the screen stays open; the refusal has been shown).
    virtual bool apply() = 0;
    // Drops the working copy (every way out of the screen calls it once).
    virtual void discard() {}
    // Help topic key of the screen (F1); "" none.
    virtual std::string helpKey() const { return ""; }
    // After a successful apply: false keeps the screen open ("Add next").
    virtual bool closeAfterApply() const { return true; }
    // After a successful apply: whether the frame marks the project changed
    // and redraws (false for a screen that edits its caller's working copy).
    virtual bool marksProjectChanged() const { return true; }

    // The confirm path: readBack, validate (failure: popup, focus, stay
    // open), the questions (a "no": stay open), apply, NeedToBeSaved(1) and
    // RefreshWorkspace (unless the screen edits a working copy of its
    // caller), and the loop ends with 1. True when stored.
    bool confirmAction();
    // The cancel path: the loop ends with 0 (Quit; Esc and the close box end
    // it as cancelled). Nothing is stored; discard runs when the loop ends.
    virtual void cancelAction();
    // Esc and F1 of the panel; non-zero when the key was used.
    int handleKey(int key);

    // The session last attached to a panel (its callbacks find their state
    // here), or null.
    static EditorSession* ofPanel(int panel);

protected:
    EditorSession() = default;
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;
    // Binds the session to its panel and mode.
    void attach(int panel, int mode);
    // Shows a failure and focuses its control.
    void showFailure(const EditorFailure& failure);

private:
    int panel_ = 0;
    int mode_ = EDITOR_EDIT;
};

// Help display of the F1 key (installed by the shell; default: nothing).
std::function<void(const std::string& key)>& editorHelpHook();

// The main window's shown week (installed by the shell; default: week 1).
std::function<int()>& editorWeekHook();
int EditorSelectedWeek();  // 1..52

// Loads the panel of a screen opened for one use: the shell installs the
// localising loader; without it the form is loaded as built. A handle, or
// a negative number when the form cannot be loaded.
std::function<int(const std::string& panelFile)>& editorPanelLoader();
int LoadEditorPanel(const std::string& panelFile);
// The resident copy of a form (loaded and localised with the main window's
// panels), 0 when there is none.
int ResidentEditorPanel(const std::string& panelFile);

// ---- the modal loop

class ModalRunner {
public:
    // Shows the session's panel as a modal popup and runs its loop until the
    // session's confirm closes it (1), Quit (0) or Esc / the close box
    // (cancelled). Background timer work is held meanwhile; the session's
    // discard runs on every way out. Returns the loop's value.
    static int run(EditorSession& session);
    // The session whose panel runs a modal loop now (innermost), or null.
    static EditorSession* current();
    static EditorSession* ofPanel(int panel);
    // Ends the session's loop: stored (1) or not (0).
    static void close(EditorSession& session, int value);
};

// ---- ids

// Next ids for records added on a screen: starts above every id it has
// seen, rises with every id handed out and never goes down (deleted ids,
// and ids of the database side, are fed to `see` so they are not reused).
class IdCounter {
public:
    IdCounter() = default;
    explicit IdCounter(int largest) : next_(largest + 1) {}
    void see(int id)
    {
        if (id >= next_) next_ = id + 1;
    }
    template <class R>
    void seeAll(const R& ids)
    {
        for (int id : ids) see(id);
    }
    int next() { return next_++; }
    int peek() const { return next_; }

private:
    int next_ = 1;
};

// ---- two lists: offered and chosen

struct DualItem {
    std::string label;  // CP1250
    int value = 0;
    bool operator==(const DualItem&) const = default;
};

class DualList {
public:
    // `limit` 0: no limit on the chosen items.
    explicit DualList(int limit = 0) : limit_(limit) {}
    void setItems(std::vector<DualItem> offered, std::vector<DualItem> chosen);
    // Items that may not be moved (rights); default: all may.
    void setPermission(std::function<bool(const DualItem&)> mayMove) { mayMove_ = std::move(mayMove); }
    // Chosen items in the order they were chosen (added at the end) rather
    // than in collation order; set before setItems.
    void setChosenInOrder(bool inOrder) { chosenInOrder_ = inOrder; }
    // Moves one item (by position) across, reinserted in collation order.
    // False when refused (limit, permission, position).
    bool add(int offeredIndex);
    bool remove(int chosenIndex);
    // Every movable item across (as many as the limit lets); the number moved.
    int addAll();
    int removeAll();
    const std::vector<DualItem>& offered() const { return offered_; }
    const std::vector<DualItem>& chosen() const { return chosen_; }
    std::vector<int> chosenValues() const;
    // Position of an item by its value; -1 when it is not in that list.
    int offeredIndexOf(int value) const;
    int chosenIndexOf(int value) const;
    // Writes both lists into two list controls of a panel; with `shown`,
    // only the offered items it accepts (a search, a filter).
    void show(int panel, const char* offeredList, const char* chosenList,
              const std::function<bool(const DualItem&)>& shown = {}) const;

private:
    static void insertSorted(std::vector<DualItem>& list, DualItem item);
    int limit_;
    bool chosenInOrder_ = false;
    std::function<bool(const DualItem&)> mayMove_;
    std::vector<DualItem> offered_, chosen_;
};

// ---- a table that is its own working copy (rows with ids)

class RowTableEditor {
public:
    struct Row {
        int id = 0;
        std::vector<std::string> cells;  // CP1250, one per column
        bool readOnly = false;           // rows of blocked years
        // Fields of the record the table does not show; they travel with the
        // row through sorts, moves and deletes.
        std::string uniqueId = {};
        std::string code = {};
        std::string flags = {};
        int oldId = -1;
    };
    // `nameColumn`: the column whose texts must be unique.
    explicit RowTableEditor(int columns, int nameColumn = 0) : columns_(columns), nameColumn_(nameColumn) {}

    // The working copy; ids continue above the largest row id.
    void load(std::vector<Row> rows);
    // Ids used elsewhere (the database side) are not handed out.
    void seeId(int id) { ids_.see(id); }
    // A new row after `active` (0-based; -1 or past the end: at the end)
    // with the default name and the next id. Its position.
    int addRow(int active, const std::string& defaultName);
    // The row a delete acts on: the active one, else the last; -1 when empty.
    int rowToDelete(int active) const;
    // Removes a row (not a read-only one); its id goes to the deleted list.
    bool deleteRow(int position);
    // The first row whose name repeats an earlier row's exactly; -1 none.
    int duplicateName() const;
    // Rows in ascending order of their names by the program's collation
    // (rows of equal names keep their order).
    void sortByName();
    // Swaps a row with the one above / below; its new position, or the old
    // one when it is the first / last (or no row).
    int moveUp(int position);
    int moveDown(int position);

    const std::vector<Row>& rows() const { return rows_; }
    std::vector<Row>& rows() { return rows_; }
    const Row* rowById(int id) const;
    const std::vector<int>& deletedIds() const { return deleted_; }
    int nextId() const { return ids_.peek(); }

    // Columns (0-based) the user may not edit, such as the record's id.
    void setFixedColumns(std::vector<int> columns) { fixed_ = std::move(columns); }
    // The column that shows a row's id (an added row's too); -1 none.
    void setIdColumn(int column) { idColumn_ = column; }

    // The rows into a table control (row labels none; read-only rows dimmed
    // in `readOnlyColor` and not editable, nor the fixed columns), and the
    // cell texts back into the rows.
    void show(int panel, const char* table, unsigned readOnlyColor) const;
    // The same with the name cell of row `active` (0-based) made active.
    void show(int panel, const char* table, unsigned readOnlyColor, int active) const;
    void readBack(int panel, const char* table);
    // The table's active row (0-based), -1 when none is active.
    int activeRow(int panel, const char* table) const;

private:
    int columns_;
    int nameColumn_;
    std::vector<Row> rows_;
    std::vector<int> deleted_;
    std::vector<int> fixed_;
    int idColumn_ = -1;
    IdCounter ids_;
};

// ---- the week selector: slider, label, date field, arrows, Left/Right keys

class WeekSelector {
public:
    // Controls by name on `panel`; `onChange` runs after every change the
    // user makes. The slider gets the range 1..52.
    WeekSelector(int panel, std::string slider, std::string label, std::string date, std::string leftArrow,
                 std::string rightArrow, std::function<void(int week)> onChange);
    int week() const;
    // Shows a week (slider and label); no change is reported.
    void setWeek(int week);
    // An event of one of the selector's controls: non-zero when it was one
    // (the control callback still returns 0, so clicks reach the control).
    // A date field that names no date and no week 1..52 keeps the focus
    // after the message.
    int handleEvent(int control, int event);
    // Left and Right move a week (not past 1 and 52); non-zero when used.
    int handleKey(int key);

private:
    void changed();
    int panel_;
    std::string slider_, label_, date_, left_, right_;
    std::function<void(int)> onChange_;
};
