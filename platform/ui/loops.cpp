// Event loops (the main one and nested ones that belong to a panel),
// showing and hiding panels, modal popups, timers.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

#include "platform/sys.h"
#include "platform/ui/internal.h"

namespace vt::ui {
namespace detail {
namespace {

// Runs nested Qt event loops, shows and hides panels, keeps a stack of modal popups and drives
// timer controls. A running loop has its record in the stack frame of runLoop, and gLoops points
// at these records, so ending a loop means finding its record, storing the value and telling Qt to
// exit. A modal panel joins both stacks: it goes on gPopups and is shown, then its loop runs until
// it is quit, or until hiding or losing the panel cancels it. Timer beats from Qt and manual ticks
// both pass through deliverTick, which decides whether the callback runs.
struct Loop {
    QEventLoop* loop = nullptr;
    int panel = 0;  // 0: not bound to a panel
    bool ended = false;
    int value = 0;
};

std::vector<Loop*> gLoops;      // innermost last
std::vector<int> gPopups;       // topmost last
std::function<void(int)> gLoopHook;

void endLoop(Loop* l, int value)
{
    if (l->ended) return;  // the first result stands
    l->ended = true;
    l->value = value;
    // If another loop is nested inside this one, exit only marks it; its exec returns after the
    // inner ones have returned.
    l->loop->exit(value);
}

int runLoop(int panelHandle)
{
    ensureApplication();
    // A window closed last must not quit every running loop at once.
    QApplication::setQuitOnLastWindowClosed(false);
    QEventLoop loop;
    Loop rec;
    rec.loop = &loop;
    rec.panel = panelHandle;
    gLoops.push_back(&rec);
    if (gLoopHook) {
        int h = panelHandle;
        // The hook is queued so that it runs inside exec. A quit made before exec starts would be
        // lost, because exec clears an earlier exit.
        QTimer::singleShot(0, &loop, [h] {
            if (gLoopHook) onLoopStarted(h);
        });
    }
    loop.exec();
    // rec and loop live in this stack frame, so the pointer has to leave gLoops before the
    // function returns.
    gLoops.erase(std::find(gLoops.begin(), gLoops.end(), &rec));
    return rec.value;
}

}  // namespace

void panelGone(int handle)
{
    // Ends the outer loops of the panel as well as the innermost. endLoop leaves gLoops unchanged,
    // so iterating is fine; a record goes when its own runLoop returns.
    for (Loop* l : gLoops)
        if (l->panel == handle) endLoop(l, LOOP_CANCELLED);
    gPopups.erase(std::remove(gPopups.begin(), gPopups.end(), handle), gPopups.end());
}

void onLoopStarted(int handle)
{
    if (gLoopHook) gLoopHook(handle);
}

void setLoopHook(std::function<void(int panel)> hook) { gLoopHook = std::move(hook); }

// ---------------------------------------------------------------- timers

void startTimer(Panel* p, Control* c, double seconds, bool enabled)
{
    if (!c->timer) {
        c->timer = new QTimer(p->root);
        int ph = p->handle;
        int ch = c->id;
        // The lambda keeps the two numbers instead of pointers, and deliverTick looks the control
        // up afresh at each beat.
        QObject::connect(c->timer, &QTimer::timeout, c->timer, [ph, ch] { deliverTick(ph, ch); });
    }
    // Seconds are rounded to whole milliseconds, with 1 as the least: 0.25 gives 250, while 0.0004
    // rounds to 0 and becomes 1. A plain 0 would make Qt fire on every pass of the event loop.
    c->timer->setInterval(std::max(1, static_cast<int>(seconds * 1000.0 + 0.5)));
    if (enabled) c->timer->start();
    else c->timer->stop();
}

int deliverTick(int ph, int ch)
{
    Control* c = control(ph, Ref(ch));
    if (!c || c->kind != Kind::Timer) return 0;
    // A callback may run an event loop in which its own timer fires again. Such a beat is dropped,
    // and neither it nor one held back while busy is counted in ticks.
    if (c->inTick) return 0;
    if (c->holdWhenBusy && vt::sys::isBusy()) return 0;
    c->inTick = true;
    int n = ++c->ticks;
    fire(ph, ch, EV_TIMER_TICK, n, 0);
    // The callback may have discarded the panel, so c can dangle here and the control is looked up
    // again.
    if (Control* again = control(ph, Ref(ch))) again->inTick = false;
    return 1;
}

}  // namespace detail

using namespace detail;

int runUserInterface() { return runLoop(0); }

// Ends the innermost loop that has no result yet, whichever panel it belongs to. A second call
// before that loop has returned therefore ends the next one outwards.
void quitUserInterface(int value)
{
    for (auto it = gLoops.rbegin(); it != gLoops.rend(); ++it) {
        if (!(*it)->ended) {
            endLoop(*it, value);
            return;
        }
    }
}

int runPanelLoop(int handle)
{
    if (!panel(handle)) return fail(UI_ERR_BAD_HANDLE, "loop");
    return runLoop(handle);
}

int quitPanelLoop(int handle, int value)
{
    for (auto it = gLoops.rbegin(); it != gLoops.rend(); ++it) {
        if ((*it)->panel == handle && !(*it)->ended) {
            endLoop(*it, value);
            return 0;
        }
    }
    return fail(UI_ERR_NO_LOOP, panelName(handle));
}

bool panelLoopRunning(int handle)
{
    return std::any_of(gLoops.begin(), gLoops.end(), [&](Loop* l) { return l->panel == handle && !l->ended; });
}

// Counts an ended loop until its runLoop has returned, whereas panelLoopRunning stops counting it
// at once.
int loopDepth() { return static_cast<int>(gLoops.size()); }

void processSystemEvents()
{
    ensureApplication();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void processDrawEvents()
{
    ensureApplication();
    // Clicks and key presses stay queued for a later pass, so a repaint in the middle of long work
    // does not start a user's command.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int displayPanel(int handle)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "display");
    Silent s;
    p->root->show();
    p->root->raise();
    p->lastSize = p->root->size();
    return 0;
}

int hidePanel(int handle)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "hide");
    {
        Silent s;
        p->root->hide();
    }
    // Modality is taken off with the popup entry, so a later displayPanel shows the panel as an
    // ordinary window.
    if (std::find(gPopups.begin(), gPopups.end(), handle) != gPopups.end()) {
        gPopups.erase(std::remove(gPopups.begin(), gPopups.end(), handle), gPopups.end());
        p->root->setWindowModality(Qt::NonModal);
    }
    if (panelLoopRunning(handle)) quitPanelLoop(handle, LOOP_CANCELLED);
    return 0;
}

bool isPanelVisible(int handle)
{
    Panel* p = panel(handle);
    return p && p->root->isVisible();
}

int installPopup(int handle)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "popup");
    if (p->parent != 0) return fail(UI_ERR_WRONG_KIND, "a child panel cannot be a popup");
    Silent s;
    // A panel that is already a popup is moved to the top, which keeps each handle in gPopups at
    // most once.
    gPopups.erase(std::remove(gPopups.begin(), gPopups.end(), handle), gPopups.end());
    gPopups.push_back(handle);
    if (p->root->isVisible()) p->root->hide();  // modality applies on show
    p->root->setWindowModality(Qt::ApplicationModal);
    p->root->show();
    p->root->raise();
    p->root->activateWindow();
    p->lastSize = p->root->size();
    return 0;
}

int removePopup(int handle)
{
    // Handle 0 stands for the topmost popup.
    if (handle == 0) {
        if (gPopups.empty()) return fail(UI_ERR_BAD_HANDLE, "no popup");
        handle = gPopups.back();
    }
    if (std::find(gPopups.begin(), gPopups.end(), handle) == gPopups.end())
        return fail(UI_ERR_BAD_HANDLE, "not a popup");
    return hidePanel(handle);
}

int activePopup() { return gPopups.empty() ? 0 : gPopups.back(); }

int activePanel()
{
    // The topmost popup wins even when Qt reports another active window, or none.
    if (!gPopups.empty()) return gPopups.back();
    QWidget* w = QApplication::activeWindow();
    for (auto& [h, p] : allPanels())
        if (p->root && p->root == w) return h;
    return 0;
}

int setActivePanel(int handle)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "activate");
    Silent s;
    p->root->raise();
    p->root->activateWindow();
    return 0;
}

int runModal(int handle)
{
    int r = installPopup(handle);
    if (r < 0) return r;
    int value = runPanelLoop(handle);
    // The loop may have ended because the panel was hidden or discarded, and then there is no
    // popup left to remove. After a plain quit the panel is still shown and is taken down here.
    if (panel(handle) && std::find(gPopups.begin(), gPopups.end(), handle) != gPopups.end()) removePopup(handle);
    return value;
}

// ---------------------------------------------------------------- timers

int newTimer(int handle, const std::string& name, double seconds, CtrlCallback fn, void* data, bool enabled)
{
    Panel* p = panel(handle);
    if (!p) return fail(UI_ERR_BAD_HANDLE, "timer");
    if (p->byName.count(name)) return fail(UI_ERR_GENERAL, "control '" + name + "' exists");
    auto c = std::make_unique<Control>();
    // The id follows from the position in controls: the first control gets kFirstId, the third
    // kFirstId + 2.
    c->id = kFirstId + static_cast<int>(p->controls.size());
    c->name = name;
    c->kind = Kind::Timer;
    c->callback = std::move(fn);
    c->data = data;
    Control* raw = c.get();
    p->byName[name] = c->id;
    p->controls.push_back(std::move(c));
    startTimer(p, raw, seconds, enabled);
    return raw->id;
}

namespace {
Control* timerCtrl(int handle, const Ref& ref)
{
    Control* c = control(handle, ref);
    return c && c->kind == Kind::Timer ? c : nullptr;
}
}  // namespace

int setTimerInterval(int handle, const Ref& ref, double seconds)
{
    Control* c = timerCtrl(handle, ref);
    if (!c) return fail(UI_ERR_NO_CONTROL, ref.name());
    c->timer->setInterval(std::max(1, static_cast<int>(seconds * 1000.0 + 0.5)));
    return 0;
}

double timerInterval(int handle, const Ref& ref)
{
    Control* c = timerCtrl(handle, ref);
    return c ? c->timer->interval() / 1000.0 : 0.0;
}

int setTimerEnabled(int handle, const Ref& ref, bool enabled)
{
    Control* c = timerCtrl(handle, ref);
    if (!c) return fail(UI_ERR_NO_CONTROL, ref.name());
    // Starting a timer that already runs restarts its interval from zero.
    if (enabled) c->timer->start();
    else c->timer->stop();
    return 0;
}

bool isTimerEnabled(int handle, const Ref& ref)
{
    Control* c = timerCtrl(handle, ref);
    return c && c->timer->isActive();
}

int setTimerHoldWhenBusy(int handle, const Ref& ref, bool hold)
{
    Control* c = timerCtrl(handle, ref);
    if (!c) return fail(UI_ERR_NO_CONTROL, ref.name());
    c->holdWhenBusy = hold;
    return 0;
}

// Ticks by hand under the same checks as a real beat, even when the timer is stopped. Returns 1 if
// the callback was given the tick and 0 if it was held back.
int tickTimer(int handle, const Ref& ref)
{
    Control* c = timerCtrl(handle, ref);
    if (!c) return fail(UI_ERR_NO_CONTROL, ref.name());
    return deliverTick(handle, c->id);
}

}  // namespace vt::ui
