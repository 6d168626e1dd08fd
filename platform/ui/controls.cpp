// Values and attributes of controls; ring, list and tree items.
#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QValidator>

#include "platform/ui/internal.h"
#include "platform/ui/qtext.h"

namespace vt::ui {

using namespace detail;

namespace {

// Holds an item's integer value. It stays clear of Qt::UserRole itself, where
// QComboBox::insertItem puts its user data.
constexpr int kValueRole = Qt::UserRole + 1;
// Records that an item is grey separately from its colour, so isItemGrey() does not have to
// compare colours.
constexpr int kGreyRole = Qt::UserRole + 2;

// Declares c in the calling function and returns from that function when the control is missing,
// so it suits only functions that return an int status. It expands to two statements and therefore
// cannot be the body of an unbraced if.
#define CTRL_OR_FAIL(c, panelHandle, ref)                    \
    Control* c = control(panelHandle, ref);                  \
    if (!c || !c->widget) return fail(UI_ERR_NO_CONTROL, ref.byName() ? ref.name() : std::to_string(ref.id()))

int wrongKind(Control* c) { return fail(UI_ERR_WRONG_KIND, c->name); }

// Rings and lists share the item operations through this adapter.
struct Items {
    // At most one of the three is set, since a widget has only one of these classes. With any
    // other widget all three stay null and ok() is false.
    QComboBox* combo = nullptr;
    QListWidget* list = nullptr;
    QTreeWidget* tree = nullptr;
    explicit Items(QWidget* w)
        : combo(qobject_cast<QComboBox*>(w)), list(qobject_cast<QListWidget*>(w)), tree(qobject_cast<QTreeWidget*>(w))
    {
    }
    // Has to be checked before the other members are used on a widget of unknown class: they treat
    // "neither combo nor list" as a tree and would dereference a null pointer.
    bool ok() const { return combo || list || tree; }
    // For a tree only the top-level items count. Child nodes have no index in this adapter.
    int count() const { return combo ? combo->count() : list ? list->count() : tree->topLevelItemCount(); }
    // The index must lie in 0..count()-1, because Qt returns a null item outside it for lists and
    // trees. Tree data is that of column 0.
    QVariant data(int i, int role) const
    {
        if (combo) return combo->itemData(i, role);
        if (list) return list->item(i)->data(role);
        return tree->topLevelItem(i)->data(0, role);
    }
    void setData(int i, int role, const QVariant& v)
    {
        if (combo) combo->setItemData(i, v, role);
        else if (list) list->item(i)->setData(role, v);
        else tree->topLevelItem(i)->setData(0, role, v);
    }
    QString label(int i) const { return data(i, Qt::DisplayRole).toString(); }
    void setLabel(int i, const QString& s)
    {
        if (combo) combo->setItemText(i, s);
        else setData(i, Qt::DisplayRole, s);
    }
    // The caller keeps i within 0..count(). A list or tree item belongs to the widget once it has
    // been inserted.
    void insert(int i, const QString& s, int value)
    {
        if (combo) {
            combo->insertItem(i, s, QVariant(value));
            combo->setItemData(i, value, kValueRole);
        } else if (list) {
            auto* it = new QListWidgetItem(s);
            it->setData(kValueRole, value);
            // Setting a check state is what makes Qt draw a box, so new items of a check list
            // start unchecked, while items of plain lists get no box here.
            if (list->property("checkList").toBool()) {
                it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
                it->setCheckState(Qt::Unchecked);
            }
            list->insertItem(i, it);
        } else {
            auto* it = new QTreeWidgetItem(QStringList{s});
            it->setData(0, kValueRole, value);
            tree->insertTopLevelItem(i, it);
        }
    }
    // takeItem and takeTopLevelItem hand ownership back to the caller, hence the delete. The items
    // after i move down by one.
    void remove(int i)
    {
        if (combo) combo->removeItem(i);
        else if (list) delete list->takeItem(i);
        else delete tree->takeTopLevelItem(i);
    }
    int current() const
    {
        if (combo) return combo->currentIndex();
        if (list) return list->currentRow();
        QTreeWidgetItem* it = tree->currentItem();
        // Also -1 when the current tree item is a child node, because indexOfTopLevelItem does not
        // find it.
        return it ? tree->indexOfTopLevelItem(it) : -1;
    }
    // -1 clears the selection in all three widgets; a tree needs the explicit null item for that.
    void setCurrent(int i)
    {
        if (combo) combo->setCurrentIndex(i);
        else if (list) list->setCurrentRow(i);
        else tree->setCurrentItem(i < 0 ? nullptr : tree->topLevelItem(i));
    }
    // An item without a stored value follows its position. With two such items, inserting one with
    // value 7 at the front gives the values 7, 1, 2, where the old ones were 0 and 1.
    int value(int i) const
    {
        QVariant v = data(i, kValueRole);
        return v.isValid() ? v.toInt() : i;  // items from the form: their index
    }
};

// Copies the index the combo box really has now. Call it after inserting and removing as well as
// after selecting, since Qt may move the index by itself, for example when the first item enters
// an empty combo box. Lists and trees are left alone.
void syncRing(Control* c)
{
    if (auto* combo = qobject_cast<QComboBox*>(c->widget)) c->lastIndex = combo->currentIndex();
}

}  // namespace

// ---------------------------------------------------------------- values

int setInt(int ph, const Ref& ref, int value)
{
    CTRL_OR_FAIL(c, ph, ref);
    Silent s;
    QWidget* w = c->widget;
    switch (c->kind) {
    case Kind::Check:
    case Kind::Toggle:
    case Kind::Radio:
        qobject_cast<QAbstractButton*>(w)->setChecked(value != 0);
        return 0;
    case Kind::Numeric:
        // Qt pulls a value outside the range to the nearest limit, so setRange() has to come
        // first: with the range 0..10, setting 50 leaves 10.
        if (auto* sb = qobject_cast<QSpinBox*>(w)) sb->setValue(value);
        else if (auto* db = qobject_cast<QDoubleSpinBox*>(w)) db->setValue(value);
        return 0;
    case Kind::Slider:
        qobject_cast<QAbstractSlider*>(w)->setValue(value);
        return 0;
    case Kind::Progress:
        // Unlike a spin box, QProgressBar ignores a value outside its range and keeps the old one.
        qobject_cast<QProgressBar*>(w)->setValue(value);
        return 0;
    case Kind::Tab: {
        auto* tab = qobject_cast<QTabWidget*>(w);
        // Checked here so that the caller gets an error; Qt would ignore a bad index silently.
        if (value < 0 || value >= tab->count()) return fail(UI_ERR_OUT_OF_RANGE, c->name);
        tab->setCurrentIndex(value);
        return 0;
    }
    case Kind::Ring:
    case Kind::List:
    case Kind::Tree: {
        Items items(w);
        // The first item with the value wins when several share it. With the values 10, 20, 30 a
        // value of 20 selects index 1; 25 selects nothing and is an error.
        for (int i = 0; i < items.count(); ++i)
            if (items.value(i) == value) {
                items.setCurrent(i);
                syncRing(c);
                return 0;
            }
        return fail(UI_ERR_OUT_OF_RANGE, c->name + ": no item with value " + std::to_string(value));
    }
    case Kind::String:
        qobject_cast<QLineEdit*>(w)->setText(QString::number(value));
        return 0;
    case Kind::Label:
        qobject_cast<QLabel*>(w)->setText(QString::number(value));
        return 0;
    default:
        return wrongKind(c);
    }
}

// The reading counterpart of setInt(). For rings, lists and trees, having nothing selected is an
// error and leaves value as it was.
int getInt(int ph, const Ref& ref, int& value)
{
    CTRL_OR_FAIL(c, ph, ref);
    QWidget* w = c->widget;
    switch (c->kind) {
    case Kind::Check:
    case Kind::Toggle:
    case Kind::Radio:
        value = qobject_cast<QAbstractButton*>(w)->isChecked() ? 1 : 0;
        return 0;
    case Kind::Numeric:
        if (auto* sb = qobject_cast<QSpinBox*>(w)) value = sb->value();
        else if (auto* db = qobject_cast<QDoubleSpinBox*>(w)) value = static_cast<int>(db->value());
        return 0;
    case Kind::Slider:
        value = qobject_cast<QAbstractSlider*>(w)->value();
        return 0;
    case Kind::Progress:
        value = qobject_cast<QProgressBar*>(w)->value();
        return 0;
    case Kind::Tab:
        value = qobject_cast<QTabWidget*>(w)->currentIndex();
        return 0;
    case Kind::Ring:
    case Kind::List:
    case Kind::Tree: {
        Items items(w);
        int i = items.current();
        if (i < 0) return fail(UI_ERR_OUT_OF_RANGE, c->name + ": nothing selected");
        value = items.value(i);
        return 0;
    }
    case Kind::String:
    case Kind::Label: {
        QString t = c->kind == Kind::String ? qobject_cast<QLineEdit*>(w)->text() : qobject_cast<QLabel*>(w)->text();
        bool ok = false;
        // Spaces around the number are accepted, so " 12 " gives 12. Empty text or "12a" is an
        // error, and toInt has then already set value to 0.
        value = t.trimmed().toInt(&ok);
        return ok ? 0 : fail(UI_ERR_GENERAL, c->name + ": not a number");
    }
    default:
        return wrongKind(c);
    }
}

int intValue(int ph, const Ref& ref, int fallback)
{
    int v = fallback;
    // The fallback is returned explicitly because a failed getInt() may have overwritten v with 0.
    return getInt(ph, ref, v) == 0 ? v : fallback;
}

int setDouble(int ph, const Ref& ref, double value)
{
    CTRL_OR_FAIL(c, ph, ref);
    if (auto* db = qobject_cast<QDoubleSpinBox*>(c->widget)) {
        Silent s;
        db->setValue(value);
        return 0;
    }
    // Every other kind takes whole numbers, so 2.7 is stored as 2. The value has to fit an int
    // here, since the cast is undefined beyond that range.
    return setInt(ph, ref, static_cast<int>(value));
}

int getDouble(int ph, const Ref& ref, double& value)
{
    CTRL_OR_FAIL(c, ph, ref);
    if (auto* db = qobject_cast<QDoubleSpinBox*>(c->widget)) {
        value = db->value();
        return 0;
    }
    // Read into a local variable so that the caller's value changes only on success.
    int v = 0;
    int r = getInt(ph, ref, v);
    if (r == 0) value = v;
    return r;
}

// Buttons and frames get the text as their caption through setLabel(). Rings, lists and trees do
// not change any item: the text picks the item to select.
int setText(int ph, const Ref& ref, const std::string& text)
{
    CTRL_OR_FAIL(c, ph, ref);
    Silent s;
    QWidget* w = c->widget;
    QString q = toQt(text);
    switch (c->kind) {
    case Kind::String:
        qobject_cast<QLineEdit*>(w)->setText(q);
        return 0;
    case Kind::TextBox:
        if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(q);
        else qobject_cast<QTextEdit*>(w)->setPlainText(q);
        return 0;
    case Kind::Label:
    case Kind::Picture:
        qobject_cast<QLabel*>(w)->setText(q);
        return 0;
    case Kind::Button:
    case Kind::Check:
    case Kind::Toggle:
    case Kind::Radio:
    case Kind::Frame:
        return setLabel(ph, ref, text);
    case Kind::Ring:
        // An editable ring takes any text, whether or not an item has it. Others fall through to
        // the search by label.
        if (auto* combo = qobject_cast<QComboBox*>(w); combo->isEditable()) {
            combo->setEditText(q);
            return 0;
        }
        [[fallthrough]];
    case Kind::List:
    case Kind::Tree: {
        Items items(w);
        for (int i = 0; i < items.count(); ++i)
            if (items.label(i) == q) {
                items.setCurrent(i);
                syncRing(c);
                return 0;
            }
        return fail(UI_ERR_OUT_OF_RANGE, c->name + ": no item labelled " + text);
    }
    default:
        return wrongKind(c);
    }
}

// Mirrors setText(): the selected item's label for rings, lists and trees, the caption for kinds
// that have no text of their own. An editable ring returns what is typed in it, even with no item
// selected.
int getText(int ph, const Ref& ref, std::string& out)
{
    CTRL_OR_FAIL(c, ph, ref);
    QWidget* w = c->widget;
    switch (c->kind) {
    case Kind::String:
        out = fromQt(qobject_cast<QLineEdit*>(w)->text());
        return 0;
    case Kind::TextBox:
        if (auto* t = qobject_cast<QPlainTextEdit*>(w)) out = fromQt(t->toPlainText());
        else out = fromQt(qobject_cast<QTextEdit*>(w)->toPlainText());
        return 0;
    case Kind::Label:
    case Kind::Picture:
        out = fromQt(qobject_cast<QLabel*>(w)->text());
        return 0;
    case Kind::Ring:
        if (auto* combo = qobject_cast<QComboBox*>(w); combo->isEditable()) {
            out = fromQt(combo->currentText());
            return 0;
        }
        [[fallthrough]];
    case Kind::List:
    case Kind::Tree: {
        Items items(w);
        int i = items.current();
        if (i < 0) return fail(UI_ERR_OUT_OF_RANGE, c->name + ": nothing selected");
        out = fromQt(items.label(i));
        return 0;
    }
    case Kind::Numeric:
    case Kind::Slider:
    case Kind::Progress: {
        int v = 0;
        // Goes through the integer form, so a decimal spin box showing 3.75 gives "3". getDouble()
        // returns the full value.
        int r = getInt(ph, ref, v);
        if (r == 0) out = std::to_string(v);
        return r;
    }
    default:
        out = label(ph, ref);
        return 0;
    }
}

// A failure and an empty field both give "". Call getText() where the difference matters.
std::string text(int ph, const Ref& ref)
{
    std::string s;
    getText(ph, ref, s);
    return s;
}

// Chosen by widget class and not by kind, so one call serves both sorts of spin box. Qt pulls a
// spin box's or slider's present value into the new range, so narrowing the range can change it.
int setRange(int ph, const Ref& ref, int min, int max)
{
    CTRL_OR_FAIL(c, ph, ref);
    Silent s;
    if (auto* sl = qobject_cast<QAbstractSlider*>(c->widget)) sl->setRange(min, max);
    else if (auto* sb = qobject_cast<QSpinBox*>(c->widget)) sb->setRange(min, max);
    else if (auto* db = qobject_cast<QDoubleSpinBox*>(c->widget)) db->setRange(min, max);
    else if (auto* pb = qobject_cast<QProgressBar*>(c->widget)) pb->setRange(min, max);
    else return wrongKind(c);
    return 0;
}

int setMaxLength(int ph, const Ref& ref, int length)
{
    CTRL_OR_FAIL(c, ph, ref);
    auto* e = qobject_cast<QLineEdit*>(c->widget);
    if (!e) return wrongKind(c);
    // 32767 is QLineEdit's own default, so zero or a negative length lifts an earlier limit. Text
    // already longer than the new limit is cut.
    e->setMaxLength(length > 0 ? length : 32767);
    return 0;
}

// ---------------------------------------------------------------- attributes

int setDimmed(int ph, const Ref& ref, bool dimmed)
{
    CTRL_OR_FAIL(c, ph, ref);
    Silent s;
    c->widget->setEnabled(!dimmed);
    return 0;
}

bool isDimmed(int ph, const Ref& ref)
{
    Control* c = control(ph, ref);
    // Qt reports a widget as disabled when a parent is, so a control inside a disabled frame reads
    // as dimmed without setDimmed() having been called on it.
    return c && c->widget && !c->widget->isEnabled();
}

int setVisible(int ph, const Ref& ref, bool visible)
{
    CTRL_OR_FAIL(c, ph, ref);
    Silent s;
    c->widget->setVisible(visible);
    return 0;
}

bool isVisible(int ph, const Ref& ref)
{
    Control* c = control(ph, ref);
    // isHidden() and not isVisible(), because the latter stays false until all parents are on
    // screen. A control of a panel not yet shown therefore still counts as visible unless it was
    // hidden itself.
    return c && c->widget && !c->widget->isHidden();
}

// The caption goes where the widget class can show it; for an entry field that is the placeholder,
// which leaves the entered text alone. Widgets without a caption, such as sliders, keep it as
// their accessible name, so label() can still return it.
int setLabel(int ph, const Ref& ref, const std::string& text)
{
    CTRL_OR_FAIL(c, ph, ref);
    QWidget* w = c->widget;
    QString q = toQt(text);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(q);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(q);
    else if (auto* l = qobject_cast<QLabel*>(w)) l->setText(q);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) e->setPlaceholderText(q);
    else w->setAccessibleName(q);
    return 0;
}

// Tests the classes as setLabel() does. A class added to one has to be added to the other, or the
// caption written will not be the one read back.
std::string label(int ph, const Ref& ref)
{
    Control* c = control(ph, ref);
    if (!c || !c->widget) return {};
    QWidget* w = c->widget;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return fromQt(b->text());
    if (auto* g = qobject_cast<QGroupBox*>(w)) return fromQt(g->title());
    if (auto* l = qobject_cast<QLabel*>(w)) return fromQt(l->text());
    if (auto* e = qobject_cast<QLineEdit*>(w)) return fromQt(e->placeholderText());
    return fromQt(w->accessibleName());
}

int setTooltip(int ph, const Ref& ref, const std::string& text)
{
    CTRL_OR_FAIL(c, ph, ref);
    c->widget->setToolTip(toQt(text));
    return 0;
}

std::string tooltip(int ph, const Ref& ref)
{
    Control* c = control(ph, ref);
    return c && c->widget ? fromQt(c->widget->toolTip()) : std::string();
}

int setTextColor(int ph, const Ref& ref, unsigned color)
{
    CTRL_OR_FAIL(c, ph, ref);
    QPalette pal = c->widget->palette();
    // The default is looked up in the application palette at the time of the call and then stored
    // like any other colour.
    QColor col = color == COLOR_DEFAULT ? QApplication::palette().color(QPalette::WindowText) : qcolor(color);
    // Widget classes draw their text with different palette roles, so all three are set.
    // textColor() reads back only WindowText.
    pal.setColor(QPalette::WindowText, col);
    pal.setColor(QPalette::Text, col);
    pal.setColor(QPalette::ButtonText, col);
    c->widget->setPalette(pal);
    return 0;
}

unsigned textColor(int ph, const Ref& ref)
{
    Control* c = control(ph, ref);
    return c && c->widget ? colorOf(c->widget->palette().color(QPalette::WindowText)) : 0;
}

int setBackColor(int ph, const Ref& ref, unsigned color)
{
    CTRL_OR_FAIL(c, ph, ref);
    QWidget* w = c->widget;
    QPalette pal = w->palette();
    if (color == COLOR_TRANSPARENT || color == COLOR_DEFAULT) {
        // An empty palette drops every colour set on the widget itself, including one from
        // setTextColor(). Set the text colour after this call, not before.
        w->setPalette(QPalette());
        w->setAutoFillBackground(false);
        return 0;
    }
    pal.setColor(QPalette::Window, qcolor(color));
    pal.setColor(QPalette::Base, qcolor(color));
    pal.setColor(QPalette::Button, qcolor(color));
    w->setPalette(pal);
    // Without this flag a widget that paints no background of its own, such as a label, would not
    // show the colour. backColor() also uses the flag to tell a set colour from a transparent one.
    w->setAutoFillBackground(true);
    return 0;
}

unsigned backColor(int ph, const Ref& ref)
{
    Control* c = control(ph, ref);
    if (!c || !c->widget) return 0;
    if (!c->widget->autoFillBackground()) return COLOR_TRANSPARENT;
    return colorOf(c->widget->palette().color(QPalette::Window));
}

int setFocus(int ph, const Ref& ref)
{
    CTRL_OR_FAIL(c, ph, ref);
    Silent s;
    c->widget->setFocus(Qt::OtherFocusReason);
    return 0;
}

// Returns the id of the focused control, 0 when none has the focus, or an error code for a bad
// panel handle.
int focusedCtrl(int ph)
{
    Panel* p = panel(ph);
    if (!p) return UI_ERR_BAD_HANDLE;
    QWidget* f = p->root->focusWidget();
    // The focus may be on an inner widget of a control, so the search climbs from parent to parent
    // until it meets a known control or the panel's root.
    while (f && f != p->root) {
        for (auto& c : p->controls)
            if (c->widget == f) return c->id;
        f = f->parentWidget();
    }
    return 0;
}

Rect ctrlRect(int ph, const Ref& ref)
{
    Rect r;
    Panel* p = panel(ph);
    Control* c = control(p, ref);
    if (!c || !c->widget) return r;
    // Positions are relative to the panel's root, not the direct parent. A control at left 10, top
    // 5 in a frame at left 100, top 50 gives top 55, left 110. An unknown control gives a default
    // Rect.
    QPoint tl = c->widget->mapTo(p->root, QPoint(0, 0));
    r = {tl.y(), tl.x(), c->widget->width(), c->widget->height()};
    return r;
}

int setCtrlPosition(int ph, const Ref& ref, int top, int left)
{
    Panel* p = panel(ph);
    CTRL_OR_FAIL(c, ph, ref);
    QWidget* parent = c->widget->parentWidget();
    // The reverse of ctrlRect(): move() counts from the direct parent, so left 110, top 55 becomes
    // (10, 5) for a control in a frame at (100, 50).
    QPoint at = parent && parent != p->root ? parent->mapFrom(p->root, QPoint(left, top)) : QPoint(left, top);
    c->widget->move(at);
    return 0;
}

int setCtrlSize(int ph, const Ref& ref, int width, int height)
{
    CTRL_OR_FAIL(c, ph, ref);
    Silent s;
    c->widget->resize(width, height);
    return 0;
}

// Focuses the control and tints its background red for 400 ms. The call returns at once, and a
// timer puts the colours back, so the event loop has to run for the tint to appear and go.
int flashParseError(int ph, const Ref& ref)
{
    CTRL_OR_FAIL(c, ph, ref);
    Silent s;
    QWidget* w = c->widget;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    // The old palette and fill flag are captured by value, as this function has long returned when
    // the timer fires.
    QPalette old = w->palette();
    bool fill = w->autoFillBackground();
    QPalette red = old;
    red.setColor(QPalette::Base, QColor(255, 180, 180));
    w->setPalette(red);
    QPointer<QWidget> guard(w);
    // Passing w as the context object makes Qt drop the timer call if the control is destroyed
    // first; guard covers the same case inside the callback.
    QTimer::singleShot(400, w, [guard, old, fill] {
        if (!guard) return;
        guard->setPalette(old);
        guard->setAutoFillBackground(fill);
    });
    return 0;
}

// ---------------------------------------------------------------- items

#define ITEMS_OR_FAIL(items, c)      \
    Items items(c->widget);          \
    if (!items.ok()) return wrongKind(c)

// Returns the index the item really got. An index out of range appends: with three items, both -1
// and 9 give 3.
int insertItem(int ph, const Ref& ref, int index, const std::string& label, int value)
{
    CTRL_OR_FAIL(c, ph, ref);
    ITEMS_OR_FAIL(items, c);
    int n = items.count();
    if (index < 0 || index > n) index = n;
    Silent s;
    items.insert(index, toQt(label), value);
    syncRing(c);
    return index;
}

int deleteItems(int ph, const Ref& ref, int index, int count)
{
    CTRL_OR_FAIL(c, ph, ref);
    ITEMS_OR_FAIL(items, c);
    int n = items.count();
    // index == n is allowed and deletes nothing, which lets clearItems() succeed on an empty
    // control.
    if (index < 0 || index > n) return fail(UI_ERR_OUT_OF_RANGE, c->name);
    // A negative or too large count means "to the end": with five items, index 3 and count 9
    // remove two.
    if (count < 0 || index + count > n) count = n - index;
    Silent s;
    // The same index each time, because the following items move down after every removal.
    for (int i = 0; i < count; ++i) items.remove(index);
    syncRing(c);
    return 0;
}

int clearItems(int ph, const Ref& ref) { return deleteItems(ph, ref, 0, -1); }

int itemCount(int ph, const Ref& ref)
{
    CTRL_OR_FAIL(c, ph, ref);
    ITEMS_OR_FAIL(items, c);
    return items.count();
}

// Accepts existing items only. The end position that insertItem() takes and the -1 of setIndex()
// are both errors here.
#define ITEM_INDEX_OR_FAIL(items, c, index) \
    if (index < 0 || index >= items.count()) return fail(UI_ERR_OUT_OF_RANGE, c->name)

// The macros return an int status, so functions with another result do the same checks by hand and
// answer with a neutral value, here "".
std::string itemLabel(int ph, const Ref& ref, int index)
{
    Control* c = control(ph, ref);
    if (!c || !c->widget) return {};
    Items items(c->widget);
    if (!items.ok() || index < 0 || index >= items.count()) return {};
    return fromQt(items.label(index));
}

int itemValue(int ph, const Ref& ref, int index, int fallback)
{
    Control* c = control(ph, ref);
    if (!c || !c->widget) return fallback;
    Items items(c->widget);
    if (!items.ok() || index < 0 || index >= items.count()) return fallback;
    // The fallback stands for a missing control or item only. An existing item without a stored
    // value returns its index.
    return items.value(index);
}

int setItemLabel(int ph, const Ref& ref, int index, const std::string& label)
{
    CTRL_OR_FAIL(c, ph, ref);
    ITEMS_OR_FAIL(items, c);
    ITEM_INDEX_OR_FAIL(items, c, index);
    Silent s;
    items.setLabel(index, toQt(label));
    return 0;
}

int setItemValue(int ph, const Ref& ref, int index, int value)
{
    CTRL_OR_FAIL(c, ph, ref);
    ITEMS_OR_FAIL(items, c);
    ITEM_INDEX_OR_FAIL(items, c, index);
    Silent s;
    // From now on the value is fixed and no longer follows the item's position, even if it was an
    // item from the form.
    items.setData(index, kValueRole, value);
    return 0;
}

// The same search as in setInt(), but without selecting: the first item with the value, or -1 when
// none has it.
int indexOfValue(int ph, const Ref& ref, int value)
{
    CTRL_OR_FAIL(c, ph, ref);
    ITEMS_OR_FAIL(items, c);
    for (int i = 0; i < items.count(); ++i)
        if (items.value(i) == value) return i;
    return -1;
}

int setIndex(int ph, const Ref& ref, int index)
{
    CTRL_OR_FAIL(c, ph, ref);
    ITEMS_OR_FAIL(items, c);
    // -1 is valid and clears the selection, after which getInt() reports that nothing is selected.
    if (index < -1 || index >= items.count()) return fail(UI_ERR_OUT_OF_RANGE, c->name);
    Silent s;
    items.setCurrent(index);
    syncRing(c);
    return 0;
}

int getIndex(int ph, const Ref& ref)
{
    CTRL_OR_FAIL(c, ph, ref);
    ITEMS_OR_FAIL(items, c);
    return items.current();
}

// Changes only the look and the flag. The item can still be selected, so a caller that wants grey
// items refused has to ask isItemGrey().
int setItemGrey(int ph, const Ref& ref, int index, bool grey)
{
    CTRL_OR_FAIL(c, ph, ref);
    ITEMS_OR_FAIL(items, c);
    ITEM_INDEX_OR_FAIL(items, c, index);
    Silent s;
    items.setData(index, kGreyRole, grey);
    // The text colour shares this role, so removing the grey also removes a colour set with
    // setItemTextColor(). Setting a text colour on a grey item leaves the grey flag on.
    items.setData(index, Qt::ForegroundRole, grey ? QVariant(QColor(0xCC, 0xCC, 0xCC)) : QVariant());
    return 0;
}

bool isItemGrey(int ph, const Ref& ref, int index)
{
    Control* c = control(ph, ref);
    if (!c || !c->widget) return false;
    Items items(c->widget);
    if (!items.ok() || index < 0 || index >= items.count()) return false;
    return items.data(index, kGreyRole).toBool();
}

namespace {

int setItemColor(int ph, const Ref& ref, int index, unsigned color, Qt::ItemDataRole role)
{
    CTRL_OR_FAIL(c, ph, ref);
    ITEMS_OR_FAIL(items, c);
    ITEM_INDEX_OR_FAIL(items, c, index);
    Silent s;
    // An invalid QVariant clears the role, and the view draws the item in its own palette colours
    // again.
    items.setData(index, role, color == COLOR_DEFAULT ? QVariant() : QVariant(qcolor(color)));
    return 0;
}

unsigned itemColor(int ph, const Ref& ref, int index, Qt::ItemDataRole role)
{
    Control* c = control(ph, ref);
    if (!c || !c->widget) return COLOR_DEFAULT;
    Items items(c->widget);
    if (!items.ok() || index < 0 || index >= items.count()) return COLOR_DEFAULT;
    const QVariant v = items.data(index, role);
    if (!v.isValid()) return COLOR_DEFAULT;
    // The role may hold a plain colour from setItemColor() or a brush, as setTreeColumnColor()
    // stores it, so both forms are read.
    return colorOf(v.canConvert<QBrush>() ? v.value<QBrush>().color() : v.value<QColor>());
}

}  // namespace

int setItemTextColor(int ph, const Ref& ref, int index, unsigned color)
{
    return setItemColor(ph, ref, index, color, Qt::ForegroundRole);
}

unsigned itemTextColor(int ph, const Ref& ref, int index) { return itemColor(ph, ref, index, Qt::ForegroundRole); }

int setItemBackColor(int ph, const Ref& ref, int index, unsigned color)
{
    return setItemColor(ph, ref, index, color, Qt::BackgroundRole);
}

unsigned itemBackColor(int ph, const Ref& ref, int index) { return itemColor(ph, ref, index, Qt::BackgroundRole); }

// Works on any list, not only on a check list: an item without a box gets one by being given a
// check state.
int setItemChecked(int ph, const Ref& ref, int index, bool checked)
{
    CTRL_OR_FAIL(c, ph, ref);
    auto* list = qobject_cast<QListWidget*>(c->widget);
    if (!list) return wrongKind(c);
    if (index < 0 || index >= list->count()) return fail(UI_ERR_OUT_OF_RANGE, c->name);
    Silent s;
    QListWidgetItem* it = list->item(index);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return 0;
}

bool isItemChecked(int ph, const Ref& ref, int index)
{
    Control* c = control(ph, ref);
    // qobject_cast returns null for a null widget, so the single test of list also covers a
    // control without a widget.
    auto* list = c ? qobject_cast<QListWidget*>(c->widget) : nullptr;
    if (!list || index < 0 || index >= list->count()) return false;
    return list->item(index)->checkState() == Qt::Checked;
}

int checkedCount(int ph, const Ref& ref)
{
    CTRL_OR_FAIL(c, ph, ref);
    auto* list = qobject_cast<QListWidget*>(c->widget);
    if (!list) return wrongKind(c);
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) ++n;
    return n;
}

// Column 0 is the text that itemLabel() and setText() work with; the further columns are reached
// only through this function and treeItemText().
int setTreeItemText(int ph, const Ref& ref, int index, int column, const std::string& text)
{
    CTRL_OR_FAIL(c, ph, ref);
    auto* tree = qobject_cast<QTreeWidget*>(c->widget);
    if (!tree) return wrongKind(c);
    if (index < 0 || index >= tree->topLevelItemCount() || column < 0 || column >= tree->columnCount())
        return fail(UI_ERR_OUT_OF_RANGE, c->name);
    Silent s;
    tree->topLevelItem(index)->setText(column, toQt(text));
    return 0;
}

std::string treeItemText(int ph, const Ref& ref, int index, int column)
{
    Control* c = control(ph, ref);
    auto* tree = c ? qobject_cast<QTreeWidget*>(c->widget) : nullptr;
    if (!tree || index < 0 || index >= tree->topLevelItemCount()) return {};
    // The column needs no test, since Qt gives an empty text for a column the item does not have.
    return fromQt(tree->topLevelItem(index)->text(column));
}

int setTreeColumnColor(int ph, const Ref& ref, int column, unsigned color)
{
    CTRL_OR_FAIL(c, ph, ref);
    auto* tree = qobject_cast<QTreeWidget*>(c->widget);
    if (!tree) return wrongKind(c);
    if (column < 0 || column >= tree->columnCount()) return fail(UI_ERR_OUT_OF_RANGE, c->name);
    Silent s;
    // The iterator visits child nodes too, unlike the index-based item functions. Only items
    // present now are coloured, so call this again after adding rows.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) (*it)->setBackground(column, qcolor(color));
    return 0;
}

}  // namespace vt::ui
