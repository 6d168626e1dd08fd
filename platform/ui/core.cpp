// Registry of panels, controls and callbacks; loading forms.
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QUiLoader>
#include <QVariant>

#include <algorithm>

#include "platform/ui/internal.h"
#include "platform/ui/qtext.h"

namespace vt::ui {
namespace detail {

int gSilent = 0;

namespace {

std::map<int, std::unique_ptr<Panel>> gPanels;
std::map<int, std::unique_ptr<MenuBar>> gMenuBars;
int gNextPanel = 1;
int gNextBar = 1;
std::string gLastDetail;
std::map<std::string, CtrlCallback> gCallbacks;
std::map<std::string, MenuCallback> gMenuCallbacks;

}  // namespace

std::map<int, std::unique_ptr<Panel>>& allPanels() { return gPanels; }

int fail(int code, const std::string& detail)
{
    gLastDetail = detail;
    return code;
}

Panel* panel(int handle)
{
    auto it = gPanels.find(handle);
    if (it == gPanels.end() || !it->second->root) return nullptr;
    return it->second.get();
}

Control* control(Panel* p, const Ref& ref)
{
    if (!p) return nullptr;
    int id = ref.id();
    if (ref.byName()) {
        auto it = p->byName.find(ref.name());
        if (it == p->byName.end()) return nullptr;
        id = it->second;
    }
    size_t index = static_cast<size_t>(id - kFirstId);
    if (id < kFirstId || index >= p->controls.size()) return nullptr;
    Control* c = p->controls[index].get();
    return c->widget || c->kind == Kind::Timer ? c : nullptr;
}

Control* control(int handle, const Ref& ref) { return control(panel(handle), ref); }

MenuBar* menuBar(int handle)
{
    auto it = gMenuBars.find(handle);
    if (it == gMenuBars.end() || !it->second->bar) return nullptr;
    return it->second.get();
}

Item* item(MenuBar* bar, const Ref& ref)
{
    if (!bar) return nullptr;
    for (auto& i : bar->items) {
        if (!i->action) continue;
        if (ref.byName() ? (!ref.name().empty() && i->name == ref.name()) : i->id == ref.id()) return i.get();
    }
    return nullptr;
}

Item* itemOfAction(MenuBar* bar, QAction* action)
{
    for (auto& i : bar->items)
        if (i->action == action) return i.get();
    return nullptr;
}

int addPanel(std::unique_ptr<Panel> p)
{
    int h = gNextPanel++;
    p->handle = h;
    gPanels[h] = std::move(p);
    return h;
}

int addMenuBar(std::unique_ptr<MenuBar> m)
{
    int h = gNextBar++;
    m->handle = h;
    gMenuBars[h] = std::move(m);
    return h;
}

void removeMenuBar(int handle)
{
    auto it = gMenuBars.find(handle);
    if (it == gMenuBars.end()) return;
    if (it->second->owned && it->second->bar) it->second->bar->deleteLater();
    gMenuBars.erase(it);
}

CtrlCallback* findCallback(const std::string& name)
{
    auto it = gCallbacks.find(name);
    return it == gCallbacks.end() ? nullptr : &it->second;
}

MenuCallback* findMenuCallback(const std::string& name)
{
    auto it = gMenuCallbacks.find(name);
    return it == gMenuCallbacks.end() ? nullptr : &it->second;
}

unsigned colorOf(const QColor& c) { return (c.red() << 16) | (c.green() << 8) | c.blue(); }
QColor qcolor(unsigned rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

Kind kindOf(QWidget* w)
{
    if (w->property("timerInterval").isValid()) return Kind::Timer;
    const QMetaObject* m = w->metaObject();
    auto is = [&](const char* cls) { return w->inherits(cls); };
    (void)m;
    if (is("QTableWidget")) return Kind::Table;
    if (is("QTreeWidget")) return Kind::Tree;
    if (is("QListWidget")) return Kind::List;
    if (is("QComboBox")) return Kind::Ring;
    if (is("QCheckBox")) return Kind::Check;
    if (is("QRadioButton")) return Kind::Radio;
    if (is("QAbstractButton")) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        return b->isCheckable() ? Kind::Toggle : Kind::Button;
    }
    if (is("QLineEdit")) return Kind::String;
    if (is("QTextEdit") || is("QPlainTextEdit")) return Kind::TextBox;
    if (is("QLabel")) return w->property("picture").toBool() ? Kind::Picture : Kind::Label;
    if (is("QAbstractSpinBox")) return Kind::Numeric;
    if (is("QAbstractSlider")) return Kind::Slider;
    if (is("QTabWidget")) return Kind::Tab;
    if (is("QProgressBar")) return Kind::Progress;
    if (is("QFrame") || is("QGroupBox")) return Kind::Frame;
    return Kind::Other;
}

}  // namespace detail

using namespace detail;

const char* errorText(int code)
{
    switch (code) {
    case UI_OK: return "no error";
    case UI_ERR_RESOURCE_NOT_FOUND: return "panel resource not found";
    case UI_ERR_BAD_RESOURCE: return "panel resource cannot be read";
    case UI_ERR_CALLBACK_NOT_FOUND: return "callback function not found";
    case UI_ERR_NOT_FOUND: return "menu bar or menu not found";
    case UI_ERR_BAD_HANDLE: return "no such panel or menu bar";
    case UI_ERR_NO_CONTROL: return "no such control or menu item";
    case UI_ERR_WRONG_KIND: return "operation not valid for this control";
    case UI_ERR_OUT_OF_RANGE: return "index out of range";
    case UI_ERR_TEXT: return "text has characters that cannot be stored";
    case UI_ERR_NO_LOOP: return "no event loop runs for the panel";
    case UI_ERR_CANCELLED: return "cancelled";
    case UI_ERR_PRINT: return "printing failed";
    default: return "general error";
    }
}

const std::string& lastErrorDetail() { return detail::gLastDetail; }

const char* eventName(int event)
{
    static const char* names[] = {"none", "commit", "value changed", "left click", "left double click",
                                  "right click", "key", "got focus", "lost focus", "close",
                                  "panel size", "timer tick", "tab changed", "control size"};
    if (event < 0 || event > EV_CONTROL_SIZE) return "unknown";
    return names[event];
}

void registerCallback(const std::string& name, CtrlCallback fn) { gCallbacks[name] = std::move(fn); }
void registerMenuCallback(const std::string& name, MenuCallback fn) { gMenuCallbacks[name] = std::move(fn); }
bool isCallbackRegistered(const std::string& name)
{
    return gCallbacks.count(name) > 0 || gMenuCallbacks.count(name) > 0;
}
void unregisterCallback(const std::string& name)
{
    gCallbacks.erase(name);
    gMenuCallbacks.erase(name);
}

void ensureApplication()
{
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "vesk-timetable";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // Hiding or closing windows never ends a loop; the program decides.
    QApplication::setQuitOnLastWindowClosed(false);
}

// ---------------------------------------------------------------- loading

namespace {

QString resourcePath(const std::string& resource)
{
    if (resource.rfind("/", 0) == 0 || resource.rfind(":/", 0) == 0) return pathToQt(resource);
    return QStringLiteral(":/ui/") + toQt(resource);
}

// Builds a form from a resource; null (with the error set) on failure.
QWidget* buildForm(const std::string& resource, QWidget* parent, int& error)
{
    ensureApplication();
    QFile file(resourcePath(resource));
    if (!file.exists()) {
        error = fail(UI_ERR_RESOURCE_NOT_FOUND, resource);
        return nullptr;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        error = fail(UI_ERR_BAD_RESOURCE, resource + ": " + fromQt(file.errorString()));
        return nullptr;
    }
    QUiLoader loader;
    QWidget* w = loader.load(&file, parent);
    if (!w) {
        error = fail(UI_ERR_BAD_RESOURCE, resource + ": " + fromQt(loader.errorString()));
        return nullptr;
    }
    return w;
}

bool isControlName(const QString& n) { return !n.isEmpty() && !n.startsWith(QLatin1String("qt_")); }

// The name a control is addressed by: its "ctrlName" property (so that the
// pages of a tab control can each hold a "TABLE"), else its objectName.
std::string nameOf(QWidget* w)
{
    QVariant v = w->property("ctrlName");
    if (v.isValid() && !v.toString().isEmpty()) return fromQt(v.toString());
    return fromQt(w->objectName());
}

// The tab pages directly under `root` (not inside another page).
std::vector<QWidget*> pagesUnder(QWidget* root)
{
    std::vector<QWidget*> pages;
    for (QTabWidget* tab : root->findChildren<QTabWidget*>()) {
        bool nested = false;
        for (QWidget* up = tab->parentWidget(); up && up != root; up = up->parentWidget())
            if (qobject_cast<QStackedWidget*>(up) && up->parentWidget() && qobject_cast<QTabWidget*>(up->parentWidget()))
                nested = true;
        if (nested) continue;
        for (int i = 0; i < tab->count(); ++i) pages.push_back(tab->widget(i));
    }
    return pages;
}

bool insideAny(QWidget* w, const std::vector<QWidget*>& pages)
{
    for (QWidget* page : pages)
        if (page == w || page->isAncestorOf(w)) return true;
    return false;
}

// Gives every named widget under `root` (outside its tab pages) an id, in
// form order; the pages become panels of their own.
void collectControls(Panel* p, QWidget* root)
{
    std::vector<QWidget*> pages = pagesUnder(root);
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (!isControlName(w->objectName())) continue;
        if (qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w)) continue;
        if (insideAny(w, pages)) continue;
        std::string name = nameOf(w);
        if (p->byName.count(name)) continue;  // the first of equal names wins
        auto c = std::make_unique<Control>();
        c->id = kFirstId + static_cast<int>(p->controls.size());
        c->name = name;
        c->widget = w;
        c->kind = kindOf(w);
        p->byName[name] = c->id;
        p->controls.push_back(std::move(c));
    }
    for (QWidget* page : pages) {
        auto pg = std::make_unique<Panel>();
        pg->resource = p->resource;
        pg->root = page;
        pg->ownsRoot = false;
        pg->parent = p->handle;
        pg->page = true;
        Panel* raw = pg.get();
        int h = addPanel(std::move(pg));
        p->pages.push_back(h);
        collectControls(raw, page);
    }
}

int resolveCallbacks(Panel* p)
{
    QVariant pc = p->root->property("callback");
    if (pc.isValid() && !pc.toString().isEmpty()) {
        std::string n = fromQt(pc.toString());
        CtrlCallback* fn = findCallback(n);
        if (!fn) return fail(UI_ERR_CALLBACK_NOT_FOUND, "callback '" + n + "' of panel '" + panelName(p->handle) + "'");
        p->callback = *fn;
    }
    for (auto& c : p->controls) {
        if (!c->widget) continue;
        QVariant v = c->widget->property("callback");
        if (!v.isValid() || v.toString().isEmpty()) continue;
        std::string n = fromQt(v.toString());
        CtrlCallback* fn = findCallback(n);
        if (!fn) return fail(UI_ERR_CALLBACK_NOT_FOUND, "callback '" + n + "' of control '" + c->name + "'");
        c->callback = *fn;
    }
    return 0;
}

void setUpControls(Panel* p)
{
    for (auto& c : p->controls) {
        if (c->kind == Kind::Timer) {
            QWidget* w = c->widget;
            w->hide();
            bool enabled = !w->property("timerEnabled").isValid() || w->property("timerEnabled").toBool();
            c->holdWhenBusy = w->property("holdWhenBusy").toBool();
            startTimer(p, c.get(), w->property("timerInterval").toDouble(), enabled);
            continue;
        }
        attach(p, c.get());
        connectSignals(p, c.get());
    }
}

// Pages first, so that their widgets report to them.
void setUpPanel(Panel* p)
{
    for (int h : p->pages) setUpPanel(panel(h));
    setUpControls(p);
    attachPanel(p);
}

}  // namespace

int loadPanel(int parent, const std::string& resource)
{
    QWidget* parentWidget = nullptr;
    if (parent != 0) {
        Panel* pp = panel(parent);
        if (!pp) return fail(UI_ERR_BAD_HANDLE, "parent panel of " + resource);
        parentWidget = pp->root;
    }
    int error = 0;
    QWidget* root = buildForm(resource, parentWidget, error);
    if (!root) return error;
    root->hide();
    auto p = std::make_unique<Panel>();
    p->resource = resource;
    p->root = root;
    p->parent = parent;
    Panel* raw = p.get();
    int handle = addPanel(std::move(p));

    // Menu bars other than a main window's own are popup bars: not part of the panel.
    auto* mw = qobject_cast<QMainWindow*>(root);
    QMenuBar* own = mw ? mw->menuBar() : nullptr;
    for (QMenuBar* b : root->findChildren<QMenuBar*>())
        if (b != own) b->hide();

    // In a dialog form Enter would press a button of its own accord.
    if (qobject_cast<QDialog*>(root))
        for (QPushButton* b : root->findChildren<QPushButton*>()) {
            b->setAutoDefault(false);
            b->setDefault(false);
        }

    collectControls(raw, root);
    int r = resolveCallbacks(raw);
    for (size_t i = 0; r == 0 && i < raw->pages.size(); ++i) r = resolveCallbacks(panel(raw->pages[i]));
    if (r == 0 && own) {
        raw->menuBar = registerMenuBar(handle, own, false);
        r = resolveMenuCallbacks(menuBar(raw->menuBar));
    }
    if (r < 0) {
        std::string detail = lastErrorDetail();
        discardPanel(handle);
        return fail(r, resource + ": " + detail);
    }
    setUpPanel(raw);
    raw->lastSize = root->size();
    return handle;
}

int discardPanel(int handle)
{
    auto it = gPanels.find(handle);
    if (it == gPanels.end()) return fail(UI_ERR_BAD_HANDLE, "discard");
    std::unique_ptr<Panel> p = std::move(it->second);
    gPanels.erase(it);
    for (int page : p->pages) discardPanel(page);
    // Child panels go with their parent.
    std::vector<int> children;
    for (auto& [h, q] : gPanels)
        if (q->parent == handle) children.push_back(h);
    for (int h : children) discardPanel(h);
    for (auto mit = gMenuBars.begin(); mit != gMenuBars.end();) {
        if (mit->second->panel == handle && !mit->second->owned) mit = gMenuBars.erase(mit);
        else ++mit;
    }
    panelGone(handle);
    for (auto& c : p->controls)
        if (c->timer) c->timer->stop();
    if (p->root && p->ownsRoot) {
        p->root->hide();
        p->root->deleteLater();  // a callback of this panel may still be on the stack
    }
    return 0;
}

bool isPanel(int handle) { return panel(handle) != nullptr; }

std::string panelName(int handle)
{
    Panel* p = panel(handle);
    return p ? fromQt(p->root->objectName()) : std::string();
}

std::string panelResource(int handle)
{
    Panel* p = panel(handle);
    return p ? p->resource : std::string();
}

int panelParent(int handle)
{
    Panel* p = panel(handle);
    return p ? p->parent : UI_ERR_BAD_HANDLE;
}

std::vector<int> panels()
{
    std::vector<int> r;
    for (auto& [h, p] : gPanels)
        if (p->root) r.push_back(h);
    return r;
}

QWidget* panelWidget(int handle)
{
    Panel* p = panel(handle);
    return p ? p->root.data() : nullptr;
}

int ctrlId(int handle, const std::string& name)
{
    Control* c = control(handle, Ref(name));
    return c ? c->id : UI_ERR_NO_CONTROL;
}

std::string ctrlName(int handle, int id)
{
    Control* c = control(handle, Ref(id));
    return c ? c->name : std::string();
}

std::vector<std::string> ctrlNames(int handle)
{
    std::vector<std::string> r;
    if (Panel* p = panel(handle))
        for (auto& c : p->controls) r.push_back(c->name);
    return r;
}

bool hasCtrl(int handle, const std::string& name) { return control(handle, Ref(name)) != nullptr; }

QWidget* ctrlWidget(int handle, const Ref& ref)
{
    Control* c = control(handle, ref);
    return c ? c->widget.data() : nullptr;
}

int setPanelCallback(int handle, CtrlCallback fn, void* data)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "panel callback");
    p->callback = std::move(fn);
    p->data = data;
    return 0;
}

CtrlCallback panelCallback(int handle)
{
    Panel* p = panel(handle);
    return p ? p->callback : CtrlCallback();
}

int setCtrlCallback(int handle, const Ref& ref, CtrlCallback fn, void* data)
{
    Control* c = control(handle, ref);
    if (!c) return fail(UI_ERR_NO_CONTROL, ref.name());
    c->callback = std::move(fn);
    c->data = data;
    return 0;
}

CtrlCallback ctrlCallback(int handle, const Ref& ref)
{
    Control* c = control(handle, ref);
    return c ? c->callback : CtrlCallback();
}

void* ctrlData(int handle, const Ref& ref)
{
    Control* c = control(handle, ref);
    return c ? c->data : nullptr;
}

int tabPageCount(int handle, const Ref& ref)
{
    Control* c = control(handle, ref);
    if (!c) return fail(UI_ERR_NO_CONTROL, ref.name());
    auto* tab = qobject_cast<QTabWidget*>(c->widget);
    return tab ? tab->count() : fail(UI_ERR_WRONG_KIND, c->name);
}

int tabPagePanel(int handle, const Ref& ref, int index)
{
    Panel* p = panel(handle);
    Control* c = control(p, ref);
    if (!c) return fail(UI_ERR_NO_CONTROL, ref.name());
    auto* tab = qobject_cast<QTabWidget*>(c->widget);
    if (!tab) return fail(UI_ERR_WRONG_KIND, c->name);
    if (index < 0 || index >= tab->count()) return fail(UI_ERR_OUT_OF_RANGE, c->name);
    QWidget* page = tab->widget(index);
    for (int h : p->pages)
        if (Panel* q = panel(h); q && q->root == page) return h;
    return fail(UI_ERR_NOT_FOUND, c->name + ": page " + std::to_string(index));
}

// ---------------------------------------------------------------- panel attributes

int setPanelTitle(int handle, const std::string& title)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "title");
    p->root->setWindowTitle(toQt(title));
    return 0;
}

std::string panelTitle(int handle)
{
    Panel* p = panel(handle);
    return p ? fromQt(p->root->windowTitle()) : std::string();
}

Rect panelRect(int handle)
{
    Rect r;
    if (Panel* p = panel(handle)) {
        QRect g = p->root->geometry();
        r = {g.top(), g.left(), g.width(), g.height()};
    }
    return r;
}

Rect panelPlacement(int handle)
{
    Rect r;
    if (Panel* p = panel(handle)) {
        const QPoint at = p->root->pos();
        r = {at.y(), at.x(), p->root->width(), p->root->height()};
    }
    return r;
}

Rect panelContentRect(int handle)
{
    Rect r;
    Panel* p = panel(handle);
    if (!p) return r;
    r = {0, 0, p->root->width(), p->root->height()};
    if (auto* mw = qobject_cast<QMainWindow*>(p->root)) {
        if (QWidget* central = mw->centralWidget()) {
            r.top = central->y();
            r.left = central->x();
        }
        QMenuBar* bar = mw->menuWidget() ? qobject_cast<QMenuBar*>(mw->menuWidget()) : nullptr;
        if (bar && !bar->isHidden()) r.height = std::max(0, r.height - bar->sizeHint().height());
    }
    return r;
}

int setPanelPosition(int handle, int top, int left)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "position");
    Silent s;
    p->root->move(left, top);
    return 0;
}

int setPanelSize(int handle, int width, int height)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "size");
    Silent s;
    p->expectedSize = QSize(width, height);
    p->root->resize(width, height);
    return 0;
}

Rect screenRect()
{
    ensureApplication();
    Rect r;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect g = s->availableGeometry();
        r = {g.top(), g.left(), g.width(), g.height()};
    }
    return r;
}

int centerPanel(int handle)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "centre");
    Rect s = screenRect();
    return setPanelPosition(handle, s.top + (s.height - p->root->height()) / 2,
                            s.left + (s.width - p->root->width()) / 2);
}

int setPanelBackColor(int handle, unsigned color)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "colour");
    QPalette pal = p->root->palette();
    pal.setColor(QPalette::Window, qcolor(color));
    p->root->setPalette(pal);
    p->root->setAutoFillBackground(true);
    return 0;
}

unsigned panelBackColor(int handle)
{
    Panel* p = panel(handle);
    return p ? colorOf(p->root->palette().color(QPalette::Window)) : 0;
}

int setPanelSizable(int handle, bool sizable)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "sizable");
    if (sizable) {
        p->root->setMinimumSize(0, 0);
        p->root->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        p->root->setFixedSize(p->root->size());
    }
    return 0;
}

int setCloseBoxVisible(int handle, bool visible)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "close box");
    bool shown = p->root->isVisible();
    p->root->setWindowFlag(Qt::WindowCloseButtonHint, visible);
    if (shown) p->root->show();  // changing flags hides a window
    return 0;
}

}  // namespace vt::ui
