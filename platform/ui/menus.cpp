// Menu bars, menus and items: ids in form order, callbacks, popup menus.
#include <QFile>
#include <QMainWindow>
#include <QUiLoader>

#include "platform/ui/internal.h"
#include "platform/ui/qtext.h"

namespace vt::ui {

using namespace detail;

namespace detail {
namespace {

// Keeps a numbered record for each action of a Qt menu bar and lets callers address items by name
// or id. Registering a bar walks its menus, makes the records and connects the plain actions;
// callbacks named in the form are then resolved to functions. A click reaches its callback through
// the bar's handle and a fresh lookup, so records may be removed at run time. Inserting and
// deleting must change the Qt menu and the record list together, since lookups go from one to the
// other. Popup menus take another path: the popup service returns a name, and the callback is
// called from here.
void connectAction(MenuBar* m, Item* it)
{
    // An item that opens a submenu has no click of its own to deliver.
    if (!it->action || it->menu) return;
    int bar = m->handle;
    QPointer<QAction> action = it->action;
    QObject::connect(it->action, &QAction::triggered, it->action, [bar, action] {
        if (gSilent) return;
        MenuBar* mb = menuBar(bar);
        if (!mb || !action) return;
        Item* i = itemOfAction(mb, action);
        if (!i || !i->callback) return;
        // The callback is copied because it may delete its own item or set another callback while
        // it runs.
        MenuCallback fn = i->callback;
        fn(bar, i->id, i->data, mb->panel);
    });
}

Item* addItem(MenuBar* m, QAction* action, QMenu* menu)
{
    auto it = std::make_unique<Item>();
    // Ids count upwards and are not given out again after a deletion. With ids 1 to 7 in use, an
    // inserted item gets 8 wherever it stands in the menu, and its record goes to the end of
    // items.
    it->id = m->nextId++;
    it->action = action;
    it->menu = menu;
    QString name = menu ? menu->objectName() : action->objectName();
    it->name = fromQt(name);
    // A form can mark an action with a "separator" property; Qt draws a line only once
    // setSeparator is called.
    if (!menu && action->property("separator").toBool()) action->setSeparator(true);
    Item* raw = it.get();
    m->items.push_back(std::move(it));
    connectAction(m, raw);
    return raw;
}

void walk(MenuBar* m, const QList<QAction*>& actions)
{
    for (QAction* a : actions) {
        QMenu* sub = a->menu();
        addItem(m, a, sub);
        // The submenu is walked before the next neighbour, so ids run in reading order: File,
        // Open, Quit, Edit for a File menu holding Open and Quit, followed by Edit.
        if (sub) walk(m, sub->actions());
    }
}

}  // namespace

int registerMenuBar(int panelHandle, QMenuBar* bar, bool owned)
{
    auto m = std::make_unique<MenuBar>();
    m->panel = panelHandle;
    m->bar = bar;
    m->owned = owned;
    MenuBar* raw = m.get();
    int h = addMenuBar(std::move(m));
    // The walk must follow addMenuBar, because connectAction copies the bar's handle into its
    // lambdas and nothing here sets that handle earlier.
    walk(raw, bar->actions());
    return h;
}

int resolveMenuCallbacks(MenuBar* m)
{
    for (auto& it : m->items) {
        // For a submenu item the property is read from the menu, which is also where addItem takes
        // its name from.
        QObject* holder = it->menu ? static_cast<QObject*>(it->menu.data()) : it->action.data();
        if (!holder) continue;
        QVariant v = holder->property("callback");
        if (!v.isValid() || v.toString().isEmpty()) continue;
        std::string n = fromQt(v.toString());
        MenuCallback* fn = findMenuCallback(n);
        // Stops at the first unknown name. Items before it keep the callbacks they were given, so
        // a caller that cannot accept half a bar has to discard it, as loadMenuBar does.
        if (!fn) return fail(UI_ERR_CALLBACK_NOT_FOUND, "callback '" + n + "' of menu item '" + it->name + "'");
        it->callback = *fn;
    }
    return 0;
}

}  // namespace detail

namespace {

QMenu* menuOf(MenuBar* m, const Ref& ref)
{
    Item* it = item(m, ref);
    return it ? it->menu.data() : nullptr;
}

#define BAR_OR_FAIL(m, handle)  \
    MenuBar* m = menuBar(handle); \
    if (!m) return fail(UI_ERR_BAD_HANDLE, "menu bar " + std::to_string(handle))

#define ITEM_OR_FAIL(i, m, ref) \
    Item* i = item(m, ref);     \
    if (!i) return fail(UI_ERR_NO_CONTROL, ref.byName() ? ref.name() : std::to_string(ref.id()))

}  // namespace

int panelMenuBar(int handle)
{
    Panel* p = panel(handle);
    return p ? p->menuBar : UI_ERR_BAD_HANDLE;
}

int loadMenuBar(int panelHandle, const std::string& resource, const std::string& barName)
{
    ensureApplication();
    // A path starting with "/" or ":/" is used as it stands; other names are looked up in the
    // built-in resources, so "main.ui" becomes ":/ui/main.ui".
    QString path = (resource.rfind("/", 0) == 0 || resource.rfind(":/", 0) == 0) ? pathToQt(resource)
                                                                                    : QStringLiteral(":/ui/") + toQt(resource);
    QFile file(path);
    if (!file.exists()) return fail(UI_ERR_RESOURCE_NOT_FOUND, resource);
    if (!file.open(QIODevice::ReadOnly)) return fail(UI_ERR_BAD_RESOURCE, resource);
    QUiLoader loader;
    QWidget* form = loader.load(&file, nullptr);
    if (!form) return fail(UI_ERR_BAD_RESOURCE, resource + ": " + fromQt(loader.errorString()));
    QMenuBar* bar = nullptr;
    for (QMenuBar* b : form->findChildren<QMenuBar*>())
        if (b->objectName() == toQt(barName)) bar = b;
    if (!bar) {
        // The form was loaded without a parent, so this function has to delete it on the way out.
        delete form;
        return fail(UI_ERR_NOT_FOUND, resource + ": no menu bar " + barName);
    }
    // The bar's menus keep their actions; the form itself is not needed.
    if (auto* mw = qobject_cast<QMainWindow*>(form); mw && mw->menuBar() == bar) mw->setMenuBar(new QMenuBar);
    bar->setParent(nullptr);
    bar->hide();
    // The form owns the actions; the bar keeps them.
    std::function<void(const QList<QAction*>&)> keep = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->parent() && (a->parent() == form || form->isAncestorOf(qobject_cast<QWidget*>(a->parent()))))
                a->setParent(bar);
            // Goes down into submenus, so that actions at deeper levels are handled like those on
            // the bar.
            if (a->menu()) keep(a->menu()->actions());
        }
    };
    keep(bar->actions());
    delete form;
    int h = registerMenuBar(panelHandle, bar, true);
    int r = resolveMenuCallbacks(menuBar(h));
    if (r < 0) {
        // The detail is copied before the bar is removed, so that nothing done during the removal
        // can replace it.
        std::string d = lastErrorDetail();
        removeMenuBar(h);
        return fail(r, resource + ": " + d);
    }
    return h;
}

int discardMenuBar(int handle)
{
    BAR_OR_FAIL(m, handle);
    if (!m->owned) return fail(UI_ERR_WRONG_KIND, "a panel's own menu bar goes with its panel");
    removeMenuBar(handle);
    return 0;
}

bool isMenuBar(int handle) { return menuBar(handle) != nullptr; }

int menuItemId(int handle, const std::string& name)
{
    BAR_OR_FAIL(m, handle);
    Item* i = item(m, Ref(name));
    return i ? i->id : fail(UI_ERR_NO_CONTROL, name);
}

std::string menuItemName(int handle, int id)
{
    Item* i = item(menuBar(handle), Ref(id));
    return i ? i->name : std::string();
}

std::vector<std::string> menuItemNames(int handle, const std::string& menu)
{
    std::vector<std::string> r;
    MenuBar* m = menuBar(handle);
    if (!m) return r;
    QList<QAction*> actions;
    if (menu.empty()) actions = m->bar->actions();
    else if (QMenu* q = menuOf(m, Ref(menu))) actions = q->actions();
    // Follows the order on screen, which differs from the record order once items have been
    // inserted. Actions without a record are skipped.
    for (QAction* a : actions)
        if (Item* i = itemOfAction(m, a)) r.push_back(i->name);
    return r;
}

int setMenuItemDimmed(int handle, const Ref& ref, bool dimmed)
{
    BAR_OR_FAIL(m, handle);
    ITEM_OR_FAIL(i, m, ref);
    i->action->setEnabled(!dimmed);
    return 0;
}

bool isMenuItemDimmed(int handle, const Ref& ref)
{
    Item* i = item(menuBar(handle), ref);
    return i && !i->action->isEnabled();
}

int setMenuItemChecked(int handle, const Ref& ref, bool checked)
{
    BAR_OR_FAIL(m, handle);
    ITEM_OR_FAIL(i, m, ref);
    Silent s;
    // Qt ignores setChecked on an action that is not checkable. The item stays checkable
    // afterwards, even when it was only set to unchecked.
    i->action->setCheckable(true);
    i->action->setChecked(checked);
    return 0;
}

bool isMenuItemChecked(int handle, const Ref& ref)
{
    Item* i = item(menuBar(handle), ref);
    return i && i->action->isChecked();
}

int setMenuItemLabel(int handle, const Ref& ref, const std::string& label)
{
    BAR_OR_FAIL(m, handle);
    ITEM_OR_FAIL(i, m, ref);
    if (i->menu) i->menu->setTitle(toQt(label));
    else i->action->setText(toQt(label));
    return 0;
}

std::string menuItemLabel(int handle, const Ref& ref)
{
    Item* i = item(menuBar(handle), ref);
    if (!i) return {};
    return fromQt(i->menu ? i->menu->title() : i->action->text());
}

int setMenuItemCallback(int handle, const Ref& ref, MenuCallback fn, void* data)
{
    BAR_OR_FAIL(m, handle);
    ITEM_OR_FAIL(i, m, ref);
    // An empty function is allowed and leaves the item without an effect when clicked.
    i->callback = std::move(fn);
    i->data = data;
    return 0;
}

bool menuItemExists(int handle, const Ref& ref) { return item(menuBar(handle), ref) != nullptr; }

int deleteMenuItem(int handle, const Ref& ref)
{
    BAR_OR_FAIL(m, handle);
    ITEM_OR_FAIL(i, m, ref);
    std::vector<QAction*> gone;
    if (i->menu) {
        // The submenu's items go with it.
        std::function<void(QMenu*)> collect = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                gone.push_back(a);
                if (a->menu()) collect(a->menu());
            }
        };
        collect(i->menu);
    }
    // Kept apart from the record, because the loop below erases the record that i points to.
    QAction* action = i->action;
    gone.push_back(action);
    // The action is taken off the widgets that show it at once, since its own deletion comes
    // later.
    for (QObject* o : action->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(o)) w->removeAction(action);
    for (auto it = m->items.begin(); it != m->items.end();) {
        if (std::find(gone.begin(), gone.end(), (*it)->action.data()) != gone.end()) it = m->items.erase(it);
        else ++it;
    }
    // Deletion waits for the event loop, so an item can be deleted from its own callback while Qt
    // is still emitting the action's signal.
    action->deleteLater();
    return 0;
}

int insertMenuItem(int handle, const Ref& menuRef, const Ref& before, const std::string& label, MenuCallback fn,
                   void* data, const std::string& name)
{
    BAR_OR_FAIL(m, handle);
    QMenu* menu = menuOf(m, menuRef);
    if (!menu) return fail(UI_ERR_NO_CONTROL, menuRef.byName() ? menuRef.name() : std::to_string(menuRef.id()));
    // An empty name or a negative id means "at the end". A reference that matches no item ends up
    // the same way, because a null action makes insertAction append.
    Item* b = (before.byName() && before.name().empty()) || (!before.byName() && before.id() < 0) ? nullptr : item(m, before);
    auto* action = new QAction(toQt(label), menu);
    // The name has to be set before addItem, which reads it from the action.
    action->setObjectName(toQt(name));
    menu->insertAction(b ? b->action.data() : nullptr, action);
    Item* it = addItem(m, action, nullptr);
    it->callback = std::move(fn);
    it->data = data;
    return it->id;
}

int insertMenuSeparator(int handle, const Ref& menuRef, const Ref& before)
{
    BAR_OR_FAIL(m, handle);
    QMenu* menu = menuOf(m, menuRef);
    if (!menu) return fail(UI_ERR_NO_CONTROL, menuRef.name());
    Item* b = (before.byName() && before.name().empty()) || (!before.byName() && before.id() < 0) ? nullptr : item(m, before);
    auto* action = new QAction(menu);
    action->setSeparator(true);
    menu->insertAction(b ? b->action.data() : nullptr, action);
    // A separator gets a record and an id too, so it can be deleted like an item and uses up a
    // number.
    return addItem(m, action, nullptr)->id;
}

int emptyMenu(int handle, const Ref& menuRef)
{
    BAR_OR_FAIL(m, handle);
    QMenu* menu = menuOf(m, menuRef);
    if (!menu) return fail(UI_ERR_NO_CONTROL, menuRef.byName() ? menuRef.name() : std::to_string(menuRef.id()));
    // actions() returns a list of its own, so deleting items does not disturb the loop. Each item
    // is passed on by id because the deletion erases its record.
    for (QAction* a : menu->actions())
        if (Item* i = itemOfAction(m, a)) deleteMenuItem(handle, Ref(i->id));
    return 0;
}

int menuItemCount(int handle, const Ref& menuRef)
{
    BAR_OR_FAIL(m, handle);
    QMenu* menu = menuOf(m, menuRef);
    if (!menu) return fail(UI_ERR_NO_CONTROL, menuRef.byName() ? menuRef.name() : std::to_string(menuRef.id()));
    // Separators and submenus count, as does an action that has no record.
    return static_cast<int>(menu->actions().size());
}

int runPopupMenu(int handle, const Ref& menuRef, int panelHandle, int top, int left)
{
    BAR_OR_FAIL(m, handle);
    QMenu* menu = menuOf(m, menuRef);
    if (!menu) return fail(UI_ERR_NO_CONTROL, menuRef.byName() ? menuRef.name() : std::to_string(menuRef.id()));
    PopupMenuRequest req;
    req.menuBar = handle;
    req.menu = item(m, menuRef)->name;
    req.panel = panelHandle;
    req.top = top;
    req.left = left;
    // The request lists just the plain items directly in this menu; separators and submenus are
    // left out.
    for (QAction* a : menu->actions())
        if (Item* i = itemOfAction(m, a); i && !a->isSeparator() && !i->menu) req.items.push_back(i->name);
    std::string chosen = popupService().menu ? popupService().menu(req) : std::string();
    if (chosen.empty()) return 0;
    // The service may have run an event loop in which the bar was discarded or changed, so the bar
    // and the item are looked up again. The name is searched in the whole bar, which lets a choice
    // from a submenu through.
    m = menuBar(handle);
    Item* i = m ? item(m, Ref(chosen)) : nullptr;
    if (!i || !i->action->isEnabled() || i->action->isSeparator()) return 0;
    // Saved now, because the callback may delete the item before the id is returned.
    int id = i->id;
    if (i->action->isCheckable()) {
        Silent s;
        i->action->toggle();
    }
    if (i->callback) {
        MenuCallback fn = i->callback;
        fn(handle, id, i->data, panelHandle);
    }
    return id;
}

}  // namespace vt::ui
