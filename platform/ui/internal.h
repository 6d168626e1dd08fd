#pragma once
// Shared state of the window layer (not part of its interface).
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace vt::ui::detail {

constexpr int kFirstId = 2;

enum class Kind {
    Other, Button, Check, Toggle, Radio, String, TextBox, Label, Picture, Numeric, Slider,
    Ring, List, Tree, Table, Tab, Timer, Frame, Progress,
};

struct Control {
    int id = 0;
    std::string name;
    QPointer<QWidget> widget;
    Kind kind = Kind::Other;
    CtrlCallback callback;
    void* data = nullptr;
    // timers
    QTimer* timer = nullptr;
    bool holdWhenBusy = false;
    bool inTick = false;
    int ticks = 0;
    // rings: the index before the user's change
    int lastIndex = -1;
    int bitmap = 0;
};

struct Panel {
    int handle = 0;
    std::string resource;
    QPointer<QWidget> root;
    bool ownsRoot = true;  // false for tab pages
    bool page = false;     // a tab page: its keys go on to the parent panel
    int parent = 0;
    std::vector<std::unique_ptr<Control>> controls;  // id = index + kFirstId
    std::map<std::string, int> byName;
    CtrlCallback callback;
    void* data = nullptr;
    int menuBar = 0;
    QSize lastSize;
    QSize expectedSize;
    std::vector<int> pages;  // tab page panels created from this panel
};

struct Item {
    int id = 0;
    std::string name;
    QPointer<QAction> action;  // for menus: the menu's action
    QPointer<QMenu> menu;      // set for menus and submenus
    MenuCallback callback;
    void* data = nullptr;
};

struct MenuBar {
    int handle = 0;
    int panel = 0;
    QPointer<QMenuBar> bar;
    bool owned = true;  // false: the panel's own bar (deleted with it)
    std::vector<std::unique_ptr<Item>> items;
    int nextId = kFirstId;
};

// Registry
Panel* panel(int handle);
Control* control(int panel, const Ref& ref);
Control* control(Panel* p, const Ref& ref);
MenuBar* menuBar(int handle);
Item* item(MenuBar* bar, const Ref& ref);
Item* itemOfAction(MenuBar* bar, QAction* action);
int addPanel(std::unique_ptr<Panel> p);
int addMenuBar(std::unique_ptr<MenuBar> m);
void removeMenuBar(int handle);
std::map<int, std::unique_ptr<Panel>>& allPanels();
int fail(int code, const std::string& detail);

// Programmatic changes run silenced: no callback fires.
extern int gSilent;
struct Silent {
    Silent() { ++gSilent; }
    ~Silent() { --gSilent; }
    Silent(const Silent&) = delete;
    Silent& operator=(const Silent&) = delete;
};

// Calls a control (ctrl > 0) or panel (ctrl 0) callback; returns its result.
int fire(int panel, int ctrl, int event, int d1, int d2);
// Key routing: control first, then its panel unless swallowed.
int routeKey(int panel, int ctrl, int key, bool toPanel);
// Binds one control's widget (and its inner widgets) to the router.
void attach(Panel* p, Control* c);
void attachPanel(Panel* p);
void connectSignals(Panel* p, Control* c);
void startTimer(Panel* p, Control* c, double seconds, bool enabled);
int deliverTick(int panel, int ctrl);
Kind kindOf(QWidget* w);

// Menus built from forms.
int registerMenuBar(int panel, QMenuBar* bar, bool owned);
int resolveMenuCallbacks(MenuBar* m);

// Callback registry.
CtrlCallback* findCallback(const std::string& name);
MenuCallback* findMenuCallback(const std::string& name);

// Loops
void panelGone(int panel);
void onLoopStarted(int panel);
void setLoopHook(std::function<void(int panel)> hook);

// Key codes
int keyFromQt(int qtKey, Qt::KeyboardModifiers mods, const QString& text);
void keyToQt(int code, int& qtKey, Qt::KeyboardModifiers& mods, QString& text);


// Bitmaps by handle (null when absent).
const QPixmap* bitmapPixmap(int handle);
// Refuses characters CP1250 cannot hold in a text field.
void guardCp1250(QWidget* w);
void setUpTable(QTableWidget* t);
// A cell the user edited: a number it held is read from its new text.
void cellEditedByUser(QTableWidget* t, int row, int column);  // 0-based

unsigned colorOf(const QColor& c);
QColor qcolor(unsigned rgb);

}  // namespace vt::ui::detail
