// Texts by name onto a panel's controls, its menu bar and its title.
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "platform/ui/internal.h"
#include "platform/ui/qtext.h"

namespace vt::ui {

using namespace detail;

namespace {

// Puts translated texts onto widgets by splitting each key at its first dot into a name and an
// attribute, both matched without regard to case. apply tries the panel's title, its own controls,
// the controls of its tab pages and then the menu bar, stopping at the first of these that takes
// the text. The helpers return true when a text was placed, and that result drives the fallback. A
// key nobody takes goes to the caller's list of unknown keys.
bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// "item3" -> 3; -1 when the attribute is not of that form.
int numbered(const std::string& attribute, const char* prefix)
{
    std::string p(prefix);
    // At least one character must follow the prefix, so a bare "item" gives -1.
    if (attribute.size() <= p.size() || !sameIgnoringCase(attribute.substr(0, p.size()), p)) return -1;
    int n = 0;
    for (size_t i = p.size(); i < attribute.size(); ++i) {
        if (attribute[i] < '0' || attribute[i] > '9') return -1;
        // "item12" passes through 1 to 12. "item0" gives 0, which callers turn down along with -1
        // because they count from 1.
        n = n * 10 + (attribute[i] - '0');
    }
    return n;
}

Control* findControl(Panel* p, const std::string& name)
{
    // An exact match wins. Only then is case ignored, and the first match in the order of the
    // controls is taken.
    if (Control* c = control(p, Ref(name))) return c;
    for (auto& c : p->controls)
        if (sameIgnoringCase(c->name, name)) return control(p, Ref(c->id));
    return nullptr;
}

Item* findItem(MenuBar* m, const std::string& name)
{
    if (Item* i = item(m, Ref(name))) return i;
    // Items whose action has been deleted are passed over.
    for (auto& i : m->items)
        if (i->action && sameIgnoringCase(i->name, name)) return i.get();
    return nullptr;
}

bool applyToControl(Panel* p, Control* c, const std::string& attr, const std::string& text)
{
    int h = p->handle;
    QWidget* w = c->widget;
    if (!w) return false;
    // A key without a dot arrives with an empty attribute and sets the label.
    if (attr.empty() || sameIgnoringCase(attr, "label")) return setLabel(h, Ref(c->id), text) == 0;
    if (sameIgnoringCase(attr, "text")) return setText(h, Ref(c->id), text) == 0;
    if (sameIgnoringCase(attr, "tooltip")) return setTooltip(h, Ref(c->id), text) == 0;
    QString q = toQt(text);
    if (int n = numbered(attr, "item"); n >= 1) {
        // Changing a list item's text emits itemChanged, which would otherwise fire the control's
        // commit callback as if the user had edited it.
        Silent s;
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && n <= combo->count()) combo->setItemText(n - 1, q);
        else if (auto* list = qobject_cast<QListWidget*>(w); list && n <= list->count()) list->item(n - 1)->setText(q);
        else if (auto* tree = qobject_cast<QTreeWidget*>(w); tree && n <= tree->topLevelItemCount()) tree->topLevelItem(n - 1)->setText(0, q);
        else return false;
        return true;
    }
    if (int n = numbered(attr, "col"); n >= 1) {
        if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            // A number past the last column is refused, so the key can still be tried elsewhere or
            // end up as unknown.
            if (n > tree->columnCount()) return false;
            tree->headerItem()->setText(n - 1, q);
            return true;
        }
        return setColumnLabel(h, Ref(c->id), n, text) == 0;
    }
    if (int n = numbered(attr, "tab"); n >= 1) {
        auto* tab = qobject_cast<QTabWidget*>(w);
        if (!tab || n > tab->count()) return false;
        tab->setTabText(n - 1, q);
        return true;
    }
    return false;
}

bool applyToMenu(MenuBar* m, const std::string& name, const std::string& attr, const std::string& text)
{
    Item* i = findItem(m, name);
    if (!i) return false;
    if (sameIgnoringCase(attr, "tooltip")) {
        i->action->setToolTip(toQt(text));
        return true;
    }
    // Menu items take only a label or a tooltip.
    if (!attr.empty() && !sameIgnoringCase(attr, "label")) return false;
    return setMenuItemLabel(m->handle, Ref(i->id), text) == 0;
}

// The controls of a panel's tab pages take the panel's texts too (a name
// repeated on several pages gets the text on each).
bool applyToPages(Panel* p, const std::string& name, const std::string& attr, const std::string& text)
{
    bool done = false;
    for (int handle : p->pages)
        if (Panel* page = panel(handle)) {
            // The call stands before "|| done" on purpose: the other way round, a success on one
            // page would skip the pages after it.
            if (Control* c = findControl(page, name)) done = applyToControl(page, c, attr, text) || done;
            done = applyToPages(page, name, attr, text) || done;
        }
    return done;
}

int apply(Panel* p, MenuBar* m, const Texts& texts, std::vector<std::string>* unknown)
{
    for (const auto& [key, text] : texts) {
        // "ok.tooltip" gives "ok" and "tooltip". Later dots stay in the attribute, so
        // "list.item.3" asks for "item.3", which is no numbered form.
        size_t dot = key.find('.');
        std::string name = key.substr(0, dot);
        std::string attr = dot == std::string::npos ? std::string() : key.substr(dot + 1);
        bool done = false;
        // The panel's own name is tested first, so a control with the same name does not get the
        // text.
        if (p && sameIgnoringCase(name, fromQt(p->root->objectName()))) {
            p->root->setWindowTitle(toQt(text));
            done = true;
        } else if (p) {
            if (Control* c = findControl(p, name)) done = applyToControl(p, c, attr, text);
            // Reached also when the panel has such a control but it could not use the attribute.
            if (!done) done = applyToPages(p, name, attr, text);
        }
        if (!done && m) done = applyToMenu(m, name, attr, text);
        // Without a list from the caller, unplaced keys are dropped silently; the result is 0
        // either way.
        if (!done && unknown) unknown->push_back(key);
    }
    return 0;
}

}  // namespace

int setPanelTexts(int handle, const Texts& texts, std::vector<std::string>* unknown)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "texts");
    // The menu bar may be null here; apply then leaves out the menu step.
    return apply(p, menuBar(p->menuBar), texts, unknown);
}

int setMenuBarTexts(int handle, const Texts& texts, std::vector<std::string>* unknown)
{
    MenuBar* m = menuBar(handle);
    if (!m) return fail(UI_ERR_BAD_HANDLE, "menu texts");
    // With no panel, the title, control and page steps are skipped and only menu items are
    // matched.
    return apply(nullptr, m, texts, unknown);
}

}  // namespace vt::ui
