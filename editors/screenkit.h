#pragma once
// The screen kit: what one editing screen needs beyond the frame
// (editors/editorframe.h). A screen is a .ui form plus one callback file:
// - its state lives in a session class derived from EditorSession (one
//   object per opening, never a file-level singleton);
// - its callbacks are one table, registered by the names the form gives them
//   (registerScreenCallbacks), each an adapter from the layer's raw events to
//   a member of the session the panel is attached to;
// - a FieldBinder links controls to the fields of the working copy: `show`
//   puts the copy on the screen, `read` takes it back (the frame's readBack).
// docs/editor-frame.md shows the lesson editor as the worked example.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "editors/editorframe.h"
#include "platform/ui/ui.h"

// ---- the panel of one screen

// Loads a screen's panel from its form, in the user's language: its handle,
// or -1 (the loader has logged and shown why).
int loadScreenPanel(const std::string& file);
// Runs a session on its panel modally (ModalRunner) and discards the panel
// afterwards; the loop's value.
int runScreen(EditorSession& session);

// A screen's panel for one opening: the resident copy (loaded and localised
// with the other panels at start-up) when one is there and not in use, else
// a copy of its own loaded in the user's language and discarded with this
// object. handle() is -1 when the form cannot be loaded (the loader has
// logged and shown why).
class ScreenPanel {
public:
    explicit ScreenPanel(const std::string& file);
    ~ScreenPanel();
    ScreenPanel(const ScreenPanel&) = delete;
    ScreenPanel& operator=(const ScreenPanel&) = delete;
    int handle() const { return handle_; }

private:
    int handle_ = -1;
    bool owned_ = false;
};
// Runs a session modally on a panel that stays after it (a ScreenPanel's),
// centred; the loop's value.
int runScreenOn(EditorSession& session);

// ---- the callbacks of one screen

struct ScreenCallback {
    const char* name;  // as the form's `callback` property names it
    vt::ui::CtrlCallback fn;
};
// Registers a screen's table (before its panel loads; safe to repeat).
void registerScreenCallbacks(std::initializer_list<ScreenCallback> table);
// Registers only the names nobody has registered yet (callbacks the shell
// owns, which a form shares with the shell's panels).
void registerMissingCallbacks(std::initializer_list<ScreenCallback> table);

// The session of type S attached to a panel, or null.
template <class S>
S* screenSession(int panel)
{
    return dynamic_cast<S*>(EditorSession::ofPanel(panel));
}

// ---- adapters for the common events; each finds the panel's session and
// does nothing when the panel has none (of that type)

// A control's commit (a button pressed, a ring or list changed by the user,
// Enter in a field): `handler(session, control)`. The event goes on.
template <class S>
vt::ui::CtrlCallback onCommit(std::function<void(S&, int control)> handler)
{
    return [handler](int panel, int control, int event, void*, int, int) {
        if (event != vt::ui::EV_COMMIT) return 0;
        if (S* s = screenSession<S>(panel)) handler(*s, control);
        return 0;
    };
}

// The row of a table that a click on a cell or the Up/Down keys make active
// (0 for any other event; -1 for a key past the first or last row).
int chosenTableRow(int panel, int control, int event, int data1, int data2);

// A row of a table chosen by a click or the Up/Down keys: the row is made
// active, then `handler(session, row, event)`. Those events are swallowed
// (the table's own selection does not move); others go on.
template <class S>
vt::ui::CtrlCallback onRowChosen(std::function<void(S&, int row, int event)> handler)
{
    return [handler](int panel, int control, int event, void*, int data1, int data2) {
        const int row = chosenTableRow(panel, control, event, data1, data2);
        if (row == 0) return 0;
        if (row < 0) return 1;
        vt::ui::setActiveCell(panel, control, row, 1);
        if (S* s = screenSession<S>(panel)) handler(*s, row, event);
        return 1;
    };
}

// The confirm button: the session's confirmAction (which ends the loop when stored).
vt::ui::CtrlCallback confirmButton();
// The quit button: the session's cancelAction.
vt::ui::CtrlCallback cancelButton();
// The panel's own callback: Esc (cancel) and F1 (help) by handleKey.
vt::ui::CtrlCallback panelKeys();
// A callback that does nothing (a control whose events the screen reads later).
vt::ui::CtrlCallback ignoreEvents();
// A close button: the panel's running loop ends as cancelled (as Esc and the
// close box end it).
vt::ui::CtrlCallback closeButton();

// A whole number typed into a cell or field (blanks around it allowed);
// `fallback` for anything else.
int numberOfText(const std::string& text, int fallback);

// ---- controls linked to the working copy

class FieldBinder {
public:
    // A ring or list box whose chosen item value is the field. When the list
    // lacks the field's value, `show` adds an item for it (labelled by
    // `label`, at its place in the list's value order), so the screen always
    // shows the copy's own value and storing never writes one the user did
    // not choose. Without `label` the value's number is the label.
    FieldBinder& choice(std::string ctrl, int* field, std::function<std::string(int value)> label = {});
    // A ring or list box of records (rooms, tutors): the chosen item's value.
    // A value the list lacks shows as nothing chosen; nothing chosen reads
    // as `none`.
    FieldBinder& pick(std::string ctrl, int* field, int none = 0);
    // A numeric field, a check box or a toggle (setInt / getInt).
    FieldBinder& number(std::string ctrl, int* field);
    // A string or text box; `maxLength` > 0 cuts what is read back.
    FieldBinder& text(std::string ctrl, std::string* field, size_t maxLength = 0);
    // Bits of a flag word shown by a check box.
    FieldBinder& flag(std::string ctrl, unsigned* word, unsigned bits);

    // The working copy onto the controls (no callback fires).
    void show(int panel) const;
    void showOne(int panel, const std::string& ctrl) const;
    // The controls into the working copy; a list with nothing chosen leaves
    // its field as it was.
    void read(int panel) const;
    // One control into its field (after its commit); false when not bound.
    bool readOne(int panel, const std::string& ctrl) const;

private:
    enum class Kind { Choice, Pick, Number, Text, Flag };
    struct Field {
        Kind kind = Kind::Number;
        std::string ctrl;
        int* value = nullptr;
        std::string* textValue = nullptr;
        unsigned* word = nullptr;
        unsigned bits = 0;
        int none = 0;
        size_t maxLength = 0;
        std::function<std::string(int)> label;
    };
    Field& add(Kind kind, std::string ctrl);
    void showField(int panel, const Field& f) const;
    void readField(int panel, const Field& f) const;
    std::vector<Field> fields_;
};

// ---- popup menu bars

// A popup menu bar of a screen's form (loaded for that panel), with the
// texts of the user's language: its handle, or 0 when it cannot be loaded.
// The caller discards it (vt::ui::discardMenuBar).
int loadScreenMenuBar(int panel, const std::string& file, const std::string& barName);
