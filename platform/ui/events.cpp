// User input to callbacks: mouse order, commit and value-changed signals,
// key routing (control first, then its panel), panel events.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolTip>
#include <QValidator>
#include <QTreeWidget>

#include "platform/ui/internal.h"
#include "platform/ui/qtext.h"

namespace vt::ui::detail {
namespace {

// Turns Qt events and widget signals into the EV_ callbacks of panels and controls. attach and
// attachPanel tag widgets with a panel handle and a control id and install one shared event filter
// that reads the tags back; connectSignals ties the widgets' own signals to the same two numbers.
// Both paths end in fire, which looks the target up by number and returns the callback's result. A
// callback may discard its panel, so code that goes on after fire looks the panel up again. While
// gSilent is above zero, focus, size and value signals raise nothing, but mouse, key and close
// events still do.
const char* kPanelProp = "vt_panel";
// 0 stands for the panel itself; control ids start at kFirstId, so the two cannot be confused.
const char* kCtrlProp = "vt_ctrl";

// The key event last routed, so that a key passed on by a control is not
// routed a second time when Qt hands it to the parent widgets.
struct RoutedKey {
    // Only compared, never followed: the event may be gone by then. A later event can reuse the
    // address, which is why timestamp and key must match too.
    const QEvent* event = nullptr;
    quint64 timestamp = 0;
    int key = 0;
    bool same(const QKeyEvent* e) const { return e == event && e->timestamp() == timestamp && e->key() == key; }
};
RoutedKey gRoutedKey;

// Decides whether a typed character stays with the control. A combo box counts only while it is
// editable; otherwise its characters may go on to the panel.
bool isTextEntry(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return true;
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->isEditable();
    return qobject_cast<QAbstractSpinBox*>(w) != nullptr;
}

class Router : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* ev) override;
};

Router& router()
{
    // Created on first use and never deleted, so the filter outlives every widget it is installed
    // on, even those destroyed late at exit.
    static Router* r = new Router;
    return *r;
}

// Clicks on inner widgets are reported in the root's coordinates. With a widget at (100, 40) in
// the root, a click at (5, 3) becomes (105, 43), and mouseEvent passes it on with y first: d1 =
// 43, d2 = 105.
QPoint panelPoint(Panel* p, QWidget* w, const QPointF& local)
{
    return w->mapTo(p->root, local.toPoint());
}

// True swallows the event, so the widget itself never sees the press. That happens when a callback
// returns nonzero or discards the panel between the two calls of a double click.
bool mouseEvent(int ph, int ch, QWidget* w, QMouseEvent* me)
{
    Panel* p = panel(ph);
    if (!p) return false;
    QPoint pt = panelPoint(p, w, me->position());
    if (me->type() == QEvent::MouseButtonPress) {
        if (me->button() == Qt::LeftButton) return fire(ph, ch, EV_LEFT_CLICK, pt.y(), pt.x()) != 0;
        if (me->button() == Qt::RightButton) return fire(ph, ch, EV_RIGHT_CLICK, pt.y(), pt.x()) != 0;
        return false;
    }
    if (me->type() == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton) {
        // Qt reports the second press as a double click: give both.
        int swallowed = fire(ph, ch, EV_LEFT_CLICK, pt.y(), pt.x());
        // The first callback discarded the panel, and perhaps the widget with it, so the event
        // must go no further.
        if (!panel(ph)) return true;
        // Either callback returning nonzero is enough to swallow the event.
        swallowed |= fire(ph, ch, EV_LEFT_DOUBLE_CLICK, pt.y(), pt.x());
        return swallowed != 0;
    }
    if (me->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
        // Labels and pictures have no clicked signal, so a left release commits for them.
        // Releasing outside the widget cancels, as with a button. The result is ignored and the
        // release still reaches the widget.
        Control* c = control(ph, Ref(ch));
        if (c && (c->kind == Kind::Label || c->kind == Kind::Picture) && w->rect().contains(me->position().toPoint()))
            fire(ph, ch, EV_COMMIT, 0, 0);
    }
    return false;
}

bool Router::eventFilter(QObject* obj, QEvent* ev)
{
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w) return false;
    QVariant pv = w->property(kPanelProp);
    // An untagged widget yields an invalid variant. Without this test it would read as panel 0.
    if (!pv.isValid()) return false;
    int ph = pv.toInt();
    int ch = w->property(kCtrlProp).toInt();
    Panel* p = panel(ph);
    if (!p) return false;

    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        // Clicks on the panel's own surface (id 0) are not reported.
        if (ch == 0 || !w->isEnabled()) return false;
        return mouseEvent(ph, ch, w, static_cast<QMouseEvent*>(ev));
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(ev);
        // Already routed at an inner widget and now climbing through the parents. Returning false
        // lets Qt carry on with its own handling, except for Esc at a dialog root.
        if (gRoutedKey.same(ke)) {
            // A dialog form would close itself on Esc: the screen decides that.
            return w == p->root && qobject_cast<QDialog*>(w) && ke->key() == Qt::Key_Escape;
        }
        // Left before the key is recorded, so an enabled parent that receives the same event can
        // still route it.
        if (!w->isEnabled()) return false;
        int code = keyFromQt(ke->key(), ke->modifiers(), ke->text());
        if (code == 0) return false;
        // Recorded even when the panel is to be skipped: a character that the field itself ignores
        // then climbs to the parents without being routed there.
        gRoutedKey = {ev, ke->timestamp(), ke->key()};
        // A character typed into a text field belongs to the field.
        bool toPanel = !(ch != 0 && keyIsCharacter(code) && !(code & (KEY_CTRL | KEY_ALT)) && isTextEntry(w));
        int r = routeKey(ph, ch, code, toPanel);
        if (r) return true;
        // The callback discarded the panel, so the event is consumed rather than handed to a
        // widget that may be gone.
        if (!panel(ph)) return true;
        if (keyWithoutModifiers(code) == KEY_ESC) {
            // Unhandled Esc cancels the modal screen (a tab page's: its panel's).
            for (Panel* q = panel(ph); q; q = q->page ? panel(q->parent) : nullptr) {
                // The nearest running loop wins. For Esc on a tab page without a loop of its own,
                // the walk moves to the parent panel and cancels the loop there.
                if (panelLoopRunning(q->handle)) {
                    quitPanelLoop(q->handle, LOOP_CANCELLED);
                    return true;
                }
            }
        }
        return false;
    }
    case QEvent::FocusIn:
        if (ch != 0 && gSilent == 0) fire(ph, ch, EV_GOT_FOCUS, 0, 0);
        return false;
    case QEvent::FocusOut:
        if (ch != 0 && gSilent == 0) fire(ph, ch, EV_LOST_FOCUS, 0, 0);
        return false;
    case QEvent::WindowActivate:
        // Window activation counts as the panel gaining focus, reported with control id 0. Other
        // widgets get this event too, hence the root test.
        if (w == p->root && gSilent == 0) fire(ph, 0, EV_GOT_FOCUS, 0, 0);
        return false;
    case QEvent::Close: {
        if (w != p->root) return false;
        // Qt never closes the window by itself: the event is refused here and consumed below, and
        // the callback or the defaults decide.
        ev->ignore();
        int r = fire(ph, 0, EV_CLOSE, 0, 0);
        Panel* q = panel(ph);
        // A nonzero result means the callback dealt with the close. Otherwise a running loop is
        // cancelled. Without a loop, a panel that has no callback is hidden, while one whose
        // callback returned 0 stays open.
        if (!r && q && panelLoopRunning(ph)) quitPanelLoop(ph, LOOP_CANCELLED);
        else if (!r && q && !q->callback) hidePanel(ph);
        return true;
    }
    case QEvent::Resize: {
        auto* re = static_cast<QResizeEvent*>(ev);
        if (w == p->root) {
            // A repeat of the known size is not a change and leaves expectedSize untouched.
            if (re->size() == p->lastSize) return false;
            p->lastSize = re->size();
            // A size that was announced in expectedSize is not reported. The announcement serves
            // one resize only, so it is cleared whether or not it matched, and a later resize to
            // the same size is reported.
            bool expected = re->size() == p->expectedSize;
            p->expectedSize = QSize();
            if (gSilent == 0 && !expected && p->root->isVisible())
                fire(ph, 0, EV_PANEL_SIZE, re->size().width(), re->size().height());
        } else if (ch != 0 && gSilent == 0 && w->isVisible() && re->oldSize().isValid()) {
            Control* c = control(ph, Ref(ch));
            // Inner widgets carry the same id as their control, so the widget is compared as well.
            // Otherwise the tab bar's resize would be reported as the tab control's.
            if (c && c->kind == Kind::Tab && c->widget == w)
                fire(ph, ch, EV_CONTROL_SIZE, re->size().width(), re->size().height());
        }
        return false;
    }
    default:
        return false;
    }
}

// Refuses what CP1250 cannot hold, with a note at the field.
class Cp1250Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the line edit drop the edit, so the refused character never shows. The note
    // appears at the field's lower left corner.
    State validate(QString& input, int&) const override
    {
        if (fitsCp1250(input)) return Acceptable;
        if (auto* w = qobject_cast<QWidget*>(parent()))
            QToolTip::showText(w->mapToGlobal(QPoint(0, w->height())), refusedText(), w);
        return Invalid;
    }
    static QString refusedText() { return QStringLiteral("This character cannot be stored."); }
};

// Multi-line fields have no validator: they take back the refused text.
class Cp1250Guard : public QObject {
public:
    using QObject::QObject;
    void check(QWidget* w)
    {
        auto* pt = qobject_cast<QPlainTextEdit*>(w);
        auto* te = qobject_cast<QTextEdit*>(w);
        QString text = pt ? pt->toPlainText() : te->toPlainText();
        if (fitsCp1250(text)) {
            // The last good text, which the next refused edit falls back to.
            accepted = text;
            return;
        }
        // Putting the text back emits textChanged again; silenced, that nested signal fires no
        // callback. It also re-enters check, which ends at once because the accepted text fits.
        Silent s;
        if (pt) pt->setPlainText(accepted);
        else te->setPlainText(accepted);
        QToolTip::showText(w->mapToGlobal(QPoint(0, w->height())), Cp1250Validator::refusedText(), w);
    }
    QString accepted;
};

// Binding again is harmless: the properties are overwritten, and Qt keeps a single entry for a
// filter installed twice.
void bindWidget(QWidget* w, int ph, int ch)
{
    w->setProperty(kPanelProp, ph);
    w->setProperty(kCtrlProp, ch);
    w->installEventFilter(&router());
}

}  // namespace

void guardCp1250(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // A validator already on the field stays in force, and no CP1250 check is added then.
        if (!e->validator()) e->setValidator(new Cp1250Validator(e));
        return;
    }
    // Owned by the widget and used as the connection's context, so it lives and disconnects with
    // it.
    auto* guard = new Cp1250Guard(w);
    if (auto* pt = qobject_cast<QPlainTextEdit*>(w)) {
        // Starts from the present text, so refusing the very first edit restores that rather than
        // an empty field.
        guard->accepted = pt->toPlainText();
        QObject::connect(pt, &QPlainTextEdit::textChanged, guard, [guard, w] { guard->check(w); });
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
        guard->accepted = te->toPlainText();
        QObject::connect(te, &QTextEdit::textChanged, guard, [guard, w] { guard->check(w); });
    }
}

// Returns 0, the same as "not handled", when the panel, the control or the callback is missing.
// Neither p nor c is touched after the call, since the callback may discard both.
int fire(int ph, int ch, int event, int d1, int d2)
{
    Panel* p = panel(ph);
    if (!p) return 0;
    CtrlCallback fn;
    void* data = nullptr;
    if (ch == 0) {
        fn = p->callback;
        data = p->data;
    } else {
        Control* c = control(p, Ref(ch));
        if (!c) return 0;
        fn = c->callback;
        data = c->data;
    }
    if (!fn) return 0;
    // A copy: the callback may replace or discard its own binding.
    return fn(ph, ch, event, data, d1, d2);
}

int routeKey(int ph, int ch, int key, bool toPanel)
{
    if (ch != 0) {
        int r = fire(ph, ch, EV_KEY, key, 0);
        if (r) return r;
    }
    // The control's callback may have discarded the panel, in which case the key ends here.
    if (!toPanel || !panel(ph)) return 0;
    int r = fire(ph, 0, EV_KEY, key, 0);
    // A tab page's keys go on to the panel that holds the tab control.
    Panel* p = panel(ph);
    // Goes on with control id 0, so the control that holds the page is not asked, only its panel.
    // The climb stops at the first nonzero result or at a panel that is not a page.
    if (!r && p && p->page) return routeKey(p->parent, 0, key, true);
    return r;
}

void attach(Panel* p, Control* c)
{
    QWidget* w = c->widget;
    if (!w) return;
    bindWidget(w, p->handle, c->id);
    // Inner widgets (viewports, a spin box's line edit) report as the control.
    auto named = [](QWidget* x) {
        // Qt gives its own inner widgets names that begin with qt_, such as
        // qt_scrollarea_viewport, so these count as unnamed.
        QString n = x->objectName();
        return !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
    };
    for (QWidget* inner : w->findChildren<QWidget*>()) {
        if (named(inner)) continue;  // a control of its own
        // Climbs to the nearest named ancestor. The viewport of a named list on a tab page stops
        // at the list and is left to it, while an unnamed page widget reaches w and is bound to
        // the tab control.
        QWidget* owner = inner->parentWidget();
        while (owner && owner != w && !named(owner)) owner = owner->parentWidget();
        if (owner == w) bindWidget(inner, p->handle, c->id);
    }
}

// Widgets that already carry a panel number keep it, so controls attached earlier still report
// under their own id.
void attachPanel(Panel* p)
{
    bindWidget(p->root, p->handle, 0);
    // Unnamed containers (central widget, layouts' widgets) belong to the panel.
    for (QWidget* w : p->root->findChildren<QWidget*>())
        if (!w->property(kPanelProp).isValid()) bindWidget(w, p->handle, 0);
}

// The lambdas capture the numbers rather than p or c, which may be gone when a signal arrives. The
// widget is the context of each connection, so the connections end with it.
void connectSignals(Panel* p, Control* c)
{
    QWidget* w = c->widget;
    int ph = p->handle;
    int ch = c->id;
    auto user = [] { return gSilent == 0; };
    switch (c->kind) {
    case Kind::Button:
    case Kind::Check:
    case Kind::Toggle:
    case Kind::Radio:
        QObject::connect(qobject_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w, [=] {
            if (user()) fire(ph, ch, EV_COMMIT, 0, 0);
        });
        break;
    case Kind::String: {
        auto* e = qobject_cast<QLineEdit*>(w);
        guardCp1250(e);
        QObject::connect(e, &QLineEdit::returnPressed, w, [=] {
            if (user()) fire(ph, ch, EV_COMMIT, 0, 0);
        });
        // textEdited comes only from the user's editing, not from setText.
        QObject::connect(e, &QLineEdit::textEdited, w, [=] {
            if (user()) fire(ph, ch, EV_VALUE_CHANGED, 0, 0);
        });
        break;
    }
    case Kind::TextBox:
        // Must precede the connections below. Qt calls slots in the order they were connected, so
        // a refused text is already taken back when EV_VALUE_CHANGED fires.
        guardCp1250(w);
        if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            QObject::connect(t, &QPlainTextEdit::textChanged, w, [=] {
                if (user()) fire(ph, ch, EV_VALUE_CHANGED, 0, 0);
            });
        else if (auto* t2 = qobject_cast<QTextEdit*>(w))
            QObject::connect(t2, &QTextEdit::textChanged, w, [=] {
                if (user()) fire(ph, ch, EV_VALUE_CHANGED, 0, 0);
            });
        break;
    case Kind::Ring: {
        auto* combo = qobject_cast<QComboBox*>(w);
        c->lastIndex = combo->currentIndex();
        // activated is also emitted when the same entry is picked again, so the index is compared.
        // With lastIndex 2, picking 2 fires nothing; picking 4 stores 4 and fires EV_COMMIT with
        // 4.
        QObject::connect(combo, &QComboBox::activated, w, [=](int index) {
            if (!user()) return;
            Control* cc = control(ph, Ref(ch));
            if (!cc) return;
            int before = cc->lastIndex;
            // Stored before firing, because the callback may discard the control.
            cc->lastIndex = index;
            if (index != before) fire(ph, ch, EV_COMMIT, index, 0);
        });
        break;
    }
    case Kind::List: {
        auto* list = qobject_cast<QListWidget*>(w);
        // The row is 0-based, and -1 when no row is current.
        QObject::connect(list, &QListWidget::currentRowChanged, w, [=](int row) {
            if (!user()) return;
            fire(ph, ch, EV_VALUE_CHANGED, row, 0);
            if (panel(ph)) fire(ph, ch, EV_COMMIT, row, 0);
        });
        QObject::connect(list, &QListWidget::itemChanged, w, [=](QListWidgetItem* item) {
            // The 1 in d2 tells a changed item, such as a ticked check box, from a newly selected
            // row, which sends 0.
            if (user()) fire(ph, ch, EV_COMMIT, list->row(item), 1);
        });
        break;
    }
    case Kind::Tree: {
        auto* tree = qobject_cast<QTreeWidget*>(w);
        QObject::connect(tree, &QTreeWidget::currentItemChanged, w, [=](QTreeWidgetItem* cur, QTreeWidgetItem*) {
            // indexOfTopLevelItem knows top-level items only, so a child item gives -1, just as no
            // selection does.
            if (user()) fire(ph, ch, EV_VALUE_CHANGED, cur ? tree->indexOfTopLevelItem(cur) : -1, 0);
        });
        break;
    }
    case Kind::Table: {
        auto* table = qobject_cast<QTableWidget*>(w);
        // Set up before cellChanged is connected, so changes made there do not reach the handler.
        setUpTable(table);
        QObject::connect(table, &QTableWidget::cellChanged, w, [=](int row, int column) {
            if (!user()) return;
            // Runs before the commit, so the callback finds the cell already read from its new
            // text. The event counts rows and columns from 1.
            cellEditedByUser(table, row, column);
            fire(ph, ch, EV_COMMIT, row + 1, column + 1);
        });
        break;
    }
    case Kind::Slider: {
        auto* s = qobject_cast<QAbstractSlider*>(w);
        QObject::connect(s, &QAbstractSlider::valueChanged, w, [=](int) {
            if (!user()) return;
            fire(ph, ch, EV_VALUE_CHANGED, 0, 0);
            // During a drag only EV_VALUE_CHANGED is sent; the commit follows from sliderReleased.
            if (!s->isSliderDown() && panel(ph)) fire(ph, ch, EV_COMMIT, 0, 0);  // keys and page steps
        });
        QObject::connect(s, &QAbstractSlider::sliderReleased, w, [=] {
            if (user()) fire(ph, ch, EV_COMMIT, 0, 0);
        });
        break;
    }
    case Kind::Numeric:
        // Typing is no change yet: Enter, leaving the field or the arrows are.
        if (auto* asb = qobject_cast<QAbstractSpinBox*>(w)) asb->setKeyboardTracking(false);
        if (auto* sb = qobject_cast<QSpinBox*>(w))
            QObject::connect(sb, &QSpinBox::valueChanged, w, [=] {
                if (user()) fire(ph, ch, EV_COMMIT, 0, 0);
            });
        else if (auto* db = qobject_cast<QDoubleSpinBox*>(w))
            QObject::connect(db, &QDoubleSpinBox::valueChanged, w, [=] {
                if (user()) fire(ph, ch, EV_COMMIT, 0, 0);
            });
        break;
    case Kind::Tab: {
        auto* tab = qobject_cast<QTabWidget*>(w);
        QObject::connect(tab, &QTabWidget::currentChanged, w, [=](int index) {
            if (user()) fire(ph, ch, EV_TAB_CHANGED, index, 0);
        });
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- keys

namespace {

struct KeyPair {
    int qt;
    int code;
};
// Searched from the top in both directions. Return and Enter share KEY_ENTER, so keyToQt yields
// Key_Return, the earlier entry.
const KeyPair kKeys[] = {
    {Qt::Key_Escape, KEY_ESC},     {Qt::Key_Return, KEY_ENTER},    {Qt::Key_Enter, KEY_ENTER},
    {Qt::Key_Tab, KEY_TAB},        {Qt::Key_Backspace, KEY_BACKSPACE}, {Qt::Key_Delete, KEY_DELETE},
    {Qt::Key_Insert, KEY_INSERT},  {Qt::Key_Home, KEY_HOME},       {Qt::Key_End, KEY_END},
    {Qt::Key_PageUp, KEY_PAGE_UP}, {Qt::Key_PageDown, KEY_PAGE_DOWN}, {Qt::Key_Up, KEY_UP},
    {Qt::Key_Down, KEY_DOWN},      {Qt::Key_Left, KEY_LEFT},       {Qt::Key_Right, KEY_RIGHT},
    {Qt::Key_F1, KEY_F1},          {Qt::Key_F2, KEY_F2},           {Qt::Key_F3, KEY_F3},
    {Qt::Key_F4, KEY_F4},          {Qt::Key_F5, KEY_F5},           {Qt::Key_F6, KEY_F6},
    {Qt::Key_F7, KEY_F7},          {Qt::Key_F8, KEY_F8},           {Qt::Key_F9, KEY_F9},
    {Qt::Key_F10, KEY_F10},        {Qt::Key_F11, KEY_F11},         {Qt::Key_F12, KEY_F12},
};

}  // namespace

// Returns 0 for keys that have no code, such as Shift pressed alone, and the filter then does not
// route them.
int keyFromQt(int qtKey, Qt::KeyboardModifiers mods, const QString& text)
{
    int extra = 0;
    if (mods & Qt::ControlModifier) extra |= KEY_CTRL;
    if (mods & Qt::AltModifier) extra |= KEY_ALT;
    // Shift is added for these keys only; in a printable character it already shows in the
    // character itself.
    for (const KeyPair& k : kKeys)
        if (k.qt == qtKey) return k.code | extra | ((mods & Qt::ShiftModifier) ? KEY_SHIFT : 0);
    // With Ctrl held, the text is a control character or empty, so the key number is used below
    // instead. Ctrl+S arrives as key 0x53 and gives 0x53 | KEY_CTRL.
    if (!(mods & Qt::ControlModifier) && text.size() == 1 && text.at(0).isPrint()) {
        bool ok = true;
        std::string b = fromQt(text, &ok);
        if (ok && !b.empty()) return static_cast<unsigned char>(b[0]) | extra;
        return 0;
    }
    if (qtKey >= 0x20 && qtKey < 0x7F) return qtKey | extra;  // Ctrl+letter: the letter's code (upper case)
    return 0;
}

// The reverse of keyFromQt, giving the key, modifiers and text for a key event.
void keyToQt(int code, int& qtKey, Qt::KeyboardModifiers& mods, QString& text)
{
    mods = Qt::NoModifier;
    if (code & KEY_CTRL) mods |= Qt::ControlModifier;
    if (code & KEY_ALT) mods |= Qt::AltModifier;
    if (code & KEY_SHIFT) mods |= Qt::ShiftModifier;
    int base = code & KEY_CODE_MASK;
    text.clear();
    for (const KeyPair& k : kKeys)
        if (k.code == base) {
            qtKey = k.qt;
            // These three keys carry a control character as text in Qt's own events; the other
            // keys in the table are left with none.
            if (base == KEY_ENTER) text = QStringLiteral("\r");
            if (base == KEY_ESC) text = QString(QChar(0x1B));
            if (base == KEY_TAB) text = QStringLiteral("\t");
            return;
        }
    std::string one(1, static_cast<char>(base & 0xFF));
    QString ch = toQt(one);
    QChar upper = ch.at(0).toUpper();
    // Qt's key numbers for ASCII characters equal the upper-case code, so "a" and "A" both give
    // 0x41. Beyond ASCII the key stays unknown and only the text carries the character.
    qtKey = upper.unicode() < 0x80 ? static_cast<int>(upper.unicode()) : static_cast<int>(Qt::Key_unknown);
    // Shift is what tells "A" from "a", as both have the same key number.
    if (ch.at(0).isUpper() && ch.at(0).isLetter()) mods |= Qt::ShiftModifier;
    if (!(code & KEY_CTRL)) text = ch;
}

}  // namespace vt::ui::detail
