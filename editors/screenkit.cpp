/*
 * Gets a panel for an editor screen, runs an EditorSession on it through ModalRunner, and copies
 * values between the panel's controls and plain variables. The confirm, cancel and key callbacks
 * hold no state: they look up the session with EditorSession::ofPanel and pass the event on, or do
 * nothing when the panel has none. FieldBinder keeps pointers to the caller's variables, so these
 * must stay alive while it is used. Bindings are added first; show then fills the controls and
 * read copies them back.
 */
#include "editors/screenkit.h"

#include <algorithm>
#include <charconv>

#include "model/log.h"
#include "model/messages.h"
#include "platform/sys.h"
#include "project/configini.h"
#include "project/langpanels.h"

namespace ui = vt::ui;

int loadScreenPanel(const std::string& file) { return QMZLoadPanel(0, file, 1, Config().language); }

// Ends by discarding the panel, so the session's panel cannot be used after this returns.
// runScreenOn is the variant that leaves it loaded.
int runScreen(EditorSession& session)
{
    const int panel = session.panel();
    ui::centerPanel(panel);
    const int r = ModalRunner::run(session);
    // The panel may already be gone when the loop ends, hence the check on the handle saved before
    // it.
    if (ui::isPanel(panel)) ui::discardPanel(panel);
    return r;
}

ScreenPanel::ScreenPanel(const std::string& file)
{
    // A resident panel is reused only while no loop runs on it. A nested opening of the same file
    // loads a panel of its own, so it does not overwrite the controls of the screen still open.
    const int resident = ResidentEditorPanel(file);
    if (resident > 0 && !ui::panelLoopRunning(resident)) {
        handle_ = resident;
        return;
    }
    handle_ = LoadEditorPanel(file);
    // Stays false on the resident path above, so the destructor discards only a panel loaded here.
    owned_ = handle_ > 0;
    if (handle_ <= 0) qmzLog(LOG_MAJOR, "The panel %s cannot be loaded (%s)", file.c_str(), ui::lastErrorDetail().c_str());
}

ScreenPanel::~ScreenPanel()
{
    if (owned_ && ui::isPanel(handle_)) ui::discardPanel(handle_);
}

int runScreenOn(EditorSession& session)
{
    if (session.panel() > 0) ui::centerPanel(session.panel());
    return ModalRunner::run(session);
}

void registerScreenCallbacks(std::initializer_list<ScreenCallback> table)
{
    for (const ScreenCallback& c : table) ui::registerCallback(c.name, c.fn);
}

// A name that is already registered keeps its function, whereas registerScreenCallbacks registers
// every entry without asking.
void registerMissingCallbacks(std::initializer_list<ScreenCallback> table)
{
    for (const ScreenCallback& c : table)
        if (!ui::isCallbackRegistered(c.name)) ui::registerCallback(c.name, c.fn);
}

// Returns the row chosen by a click or an arrow key, 0 when the event chooses none, and -1 when
// the arrow would leave the table.
int chosenTableRow(int panel, int control, int event, int data1, int data2)
{
    if (event == ui::EV_LEFT_CLICK) {
        int row = 0, column = 0;
        // data1, data2: y, x of the click
        if (ui::cellFromPoint(panel, control, data2, data1, row, column) != ui::AREA_CELL) return 0;
        return row;
    }
    if (event != ui::EV_KEY || ui::keyIsCharacter(data1)) return 0;
    const int key = ui::keyWithoutModifiers(data1);
    if (key != ui::KEY_UP && key != ui::KEY_DOWN) return 0;
    int row = 0, column = 0;
    ui::activeCell(panel, control, row, column);
    // The step is added here to the active cell's row. With 5 rows, Down on row 4 gives 5, and
    // Down on row 5 gives 6, which is out of range and becomes -1.
    row += key == ui::KEY_UP ? -1 : 1;
    return row >= 1 && row <= ui::rowCount(panel, control) ? row : -1;
}

ui::CtrlCallback confirmButton()
{
    return [](int panel, int, int event, void*, int, int) {
        if (event != ui::EV_COMMIT) return 0;
        if (EditorSession* s = EditorSession::ofPanel(panel)) s->confirmAction();
        return 0;
    };
}

ui::CtrlCallback cancelButton()
{
    return [](int panel, int, int event, void*, int, int) {
        if (event != ui::EV_COMMIT) return 0;
        if (EditorSession* s = EditorSession::ofPanel(panel)) s->cancelAction();
        return 0;
    };
}

ui::CtrlCallback panelKeys()
{
    return [](int panel, int, int event, void*, int data1, int) {
        if (event != ui::EV_KEY) return 0;
        EditorSession* s = EditorSession::ofPanel(panel);
        // The session's answer becomes the callback's result, unlike the buttons, which return 0
        // in every case.
        return s ? s->handleKey(data1) : 0;
    };
}

ui::CtrlCallback closeButton()
{
    return [](int panel, int, int event, void*, int, int) {
        // Works without a session: it ends the panel's loop directly, and only if one is running.
        if (event == ui::EV_COMMIT && ui::panelLoopRunning(panel)) ui::quitPanelLoop(panel, ui::LOOP_CANCELLED);
        return 0;
    };
}

ui::CtrlCallback ignoreEvents()
{
    return [](int, int, int, void*, int, int) { return 0; };
}

int numberOfText(const std::string& text, int fallback)
{
    const size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return fallback;
    const size_t b = text.find_last_not_of(" \t");
    const char* first = text.data() + a;
    const char* last = text.data() + b + 1;
    int v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    // The whole trimmed text must be a number: " 12 " gives 12. For "12a" from_chars stops at the
    // letter without an error, so only the end test rejects it. Overflow and a leading plus sign
    // also give the fallback.
    return ec == std::errc() && end == last ? v : fallback;
}

// ---------------------------------------------------------------- field binder

FieldBinder::Field& FieldBinder::add(Kind kind, std::string ctrl)
{
    // Callers fill in the returned field at once, before another add can change fields_.
    Field& f = fields_.emplace_back();
    f.kind = kind;
    f.ctrl = std::move(ctrl);
    return f;
}

FieldBinder& FieldBinder::choice(std::string ctrl, int* field, std::function<std::string(int)> label)
{
    Field& f = add(Kind::Choice, std::move(ctrl));
    f.value = field;
    f.label = std::move(label);
    return *this;
}

FieldBinder& FieldBinder::pick(std::string ctrl, int* field, int none)
{
    Field& f = add(Kind::Pick, std::move(ctrl));
    f.value = field;
    f.none = none;
    return *this;
}

FieldBinder& FieldBinder::number(std::string ctrl, int* field)
{
    add(Kind::Number, std::move(ctrl)).value = field;
    return *this;
}

FieldBinder& FieldBinder::text(std::string ctrl, std::string* field, size_t maxLength)
{
    Field& f = add(Kind::Text, std::move(ctrl));
    f.textValue = field;
    f.maxLength = maxLength;
    return *this;
}

FieldBinder& FieldBinder::flag(std::string ctrl, unsigned* word, unsigned bits)
{
    Field& f = add(Kind::Flag, std::move(ctrl));
    f.word = word;
    f.bits = bits;
    return *this;
}

namespace {

// Where a value goes in a list kept in value order (ascending or descending,
// as its first and last items show); the end when it has no order.
int placeByValue(int panel, const std::string& ctrl, int value)
{
    const int n = ui::itemCount(panel, ctrl);
    // A single item shows no direction, so the list counts as ascending: next to a lone 5, 3 goes
    // to index 0 and 7 to index 1.
    if (n < 2) return n == 1 && value < ui::itemValue(panel, ctrl, 0) ? 0 : n;
    const bool descending = ui::itemValue(panel, ctrl, 0) > ui::itemValue(panel, ctrl, n - 1);
    for (int i = 0; i < n; ++i) {
        const int v = ui::itemValue(panel, ctrl, i);
        // For 25, the list 10, 20, 30 gives index 2 and the list 30, 20, 10 gives index 1. An
        // equal value is passed over.
        if (descending ? value > v : value < v) return i;
    }
    return n;
}

}  // namespace

void FieldBinder::showField(int panel, const Field& f) const
{
    switch (f.kind) {
    case Kind::Choice: {
        // A value missing from the list is inserted first, so that the setInt below has an item to
        // select.
        if (ui::indexOfValue(panel, f.ctrl, *f.value) < 0) {
            const std::string label = f.label ? f.label(*f.value) : std::to_string(*f.value);
            ui::insertItem(panel, f.ctrl, placeByValue(panel, f.ctrl, *f.value), label, *f.value);
        }
        ui::setInt(panel, f.ctrl, *f.value);
        break;
    }
    case Kind::Pick: {
        // Unlike Choice, an unlisted value is not added; its negative index goes to setIndex as it
        // is.
        const int index = ui::indexOfValue(panel, f.ctrl, *f.value);
        ui::setIndex(panel, f.ctrl, index);
        break;
    }
    case Kind::Number: ui::setInt(panel, f.ctrl, *f.value); break;
    case Kind::Text: ui::setText(panel, f.ctrl, *f.textValue); break;
    // With a mask of several bits, one set bit is enough: word 0x2 with bits 0x6 shows 1, and
    // reading that back gives 0x6.
    case Kind::Flag: ui::setInt(panel, f.ctrl, (*f.word & f.bits) ? 1 : 0); break;
    }
}

void FieldBinder::readField(int panel, const Field& f) const
{
    switch (f.kind) {
    case Kind::Choice: {
        const int index = ui::getIndex(panel, f.ctrl);
        // With nothing selected the variable keeps its value, whereas Pick overwrites it with
        // none.
        if (index >= 0) *f.value = ui::itemValue(panel, f.ctrl, index, *f.value);
        break;
    }
    case Kind::Pick: {
        const int index = ui::getIndex(panel, f.ctrl);
        *f.value = index >= 0 ? ui::itemValue(panel, f.ctrl, index, f.none) : f.none;
        break;
    }
    case Kind::Number: {
        int v = 0;
        if (ui::getInt(panel, f.ctrl, v) == 0) *f.value = v;
        break;
    }
    case Kind::Text: {
        std::string t = ui::text(panel, f.ctrl);
        // The limit counts bytes, and 0 means no limit.
        if (f.maxLength > 0 && t.size() > f.maxLength) t.resize(f.maxLength);
        *f.textValue = std::move(t);
        break;
    }
    case Kind::Flag: {
        int on = 0;
        if (ui::getInt(panel, f.ctrl, on) != 0) break;
        // Bits outside the mask survive: word 0x5 with bits 0x2 becomes 0x7 when ticked and 0x5
        // again when cleared.
        if (on) *f.word |= f.bits;
        else *f.word &= ~f.bits;
        break;
    }
    }
}

void FieldBinder::show(int panel) const
{
    for (const Field& f : fields_) showField(panel, f);
}

void FieldBinder::showOne(int panel, const std::string& ctrl) const
{
    for (const Field& f : fields_)
        if (f.ctrl == ctrl) showField(panel, f);
}

void FieldBinder::read(int panel) const
{
    for (const Field& f : fields_) readField(panel, f);
}

// True means that the control is bound, even if it gave no value and the variable was left alone.
bool FieldBinder::readOne(int panel, const std::string& ctrl) const
{
    bool found = false;
    for (const Field& f : fields_)
        if (f.ctrl == ctrl) {
            readField(panel, f);
            found = true;
        }
    return found;
}

// ---------------------------------------------------------------- popup menu bars

int loadScreenMenuBar(int panel, const std::string& file, const std::string& barName)
{
    const int bar = ui::loadMenuBar(panel, file, barName);
    if (bar <= 0) {
        qmzLog(LOG_MAJOR, "The menu bar %s of %s cannot be loaded (%s)", barName.c_str(), file.c_str(),
               ui::lastErrorDetail().c_str());
        // Only a bar that cannot be loaded gives 0. Trouble with the language file below is
        // logged, and the bar is returned with the texts it was loaded with.
        return 0;
    }
    const int language = Config().language;
    if (language == LANGUAGE_UNLOCALISED) return bar;
    const std::string path = vt::sys::findDataOrShippedFile(PanelLanguageFileName(file, language));
    PanelLanguage texts;
    std::string error;
    if (path.empty() || ReadPanelLanguage(path, texts, error) != 0) {
        qmzLog(LOG_WARNING, "The texts of the menu bar %s of %s are not read (%s)", barName.c_str(), file.c_str(),
               error.c_str());
        return bar;
    }
    if (const auto* section = texts.section(barName)) {
        ui::Texts t(section->begin(), section->end());
        ui::setMenuBarTexts(bar, t);
    }
    return bar;
}
