/*
 * Plays the user towards panels and stands in for whatever would open a popup, file choice, menu,
 * printer or viewer. While a driver lives, its lambdas sit in the shared popup service and the
 * loop hook, where they log each request and take answers from the front of queues. Input methods
 * look up a widget and mostly end in mouse() or key(), which send Qt events synchronously.
 * Callbacks therefore run before the input method returns, so answers and loop actions must be
 * queued before the input that needs them.
 */
#include "platform/ui/testdriver.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include "platform/ui/internal.h"
#include "platform/ui/qtext.h"

namespace vt::ui {

using namespace detail;

namespace {
quint64 gStamp = 1000;  // distinct timestamps keep each sent key a separate event
}

// The lambdas installed here capture this, so the service calls into the driver until the
// destructor takes them out again. With two drivers alive, the later one saves the earlier one's
// functions, so they must be destroyed in reverse order.
TestDriver::TestDriver()
{
    ensureApplication();
    // Copied before anything is replaced: the destructor puts it back, and the two print functions
    // below forward to its originals.
    previous_ = popupService();
    PopupService& s = popupService();
    s.message = [this](const MessageRequest& r) {
        popups_.push_back(r);
        if (popupAnswers_.empty()) {
            ++unexpected_;
            return MessageAnswer{r.escButton, {}};
        }
        // Copied out before pop_front, which destroys the queue's element.
        MessageAnswer a = popupAnswers_.front();
        popupAnswers_.pop_front();
        return a;
    };
    s.file = [this](const FileRequest& r) {
        files_.push_back(r);
        if (fileAnswers_.empty()) {
            ++unexpected_;
            // The default answer is FILE_NONE with an empty path, as if the user had cancelled.
            return FileAnswer{};
        }
        FileAnswer a = fileAnswers_.front();
        fileAnswers_.pop_front();
        return a;
    };
    s.menu = [this](const PopupMenuRequest& r) {
        menus_.push_back(r);
        if (menuAnswers_.empty()) {
            ++unexpected_;
            return std::string();
        }
        std::string a = menuAnswers_.front();
        menuAnswers_.pop_front();
        return a;
    };
    // The panel is counted even when nothing is written, and 0 then reports success to the caller.
    // The dialog flag is ignored and false is passed on.
    s.print = [this, print = previous_.print](QWidget* w, const PrintAttributes& a, bool) {
        ++printed_;
        // Only to a file: a test never reaches a printer or a dialog.
        return a.outputFile.empty() || !print ? 0 : print(w, a, false);
    };
    // A job (a preview too) goes to its file when one is set, so that a test
    // reads what would be printed or shown.
    s.printJob = [this, printJob = previous_.printJob](const PrintJob& job, bool dialog) {
        // A job of 3 pieces adds 3 to printed_ but one entry to jobs_. The preview and dialog
        // flags are logged as asked for, before the copy below changes them.
        printed_ += int(job.pieces.size());
        jobs_.push_back({int(job.pieces.size()), int(printJobSheets(job).size()), job.preview, dialog});
        if (job.outputFile.empty() || !printJob) return 0;
        PrintJob toFile = job;
        toFile.preview = false;
        return printJob(toFile, false);
    };
    s.openUrl = [this](const std::string& url) {
        urls_.push_back(url);
        return 0;
    };
    // Runs at most one action per loop start, the first whose panel matches. With actions queued
    // for panel 5 and then for 0, a loop of panel 7 skips the first and runs the second; the one
    // for 5 stays queued.
    setLoopHook([this](int panel) {
        for (auto it = loopActions_.begin(); it != loopActions_.end(); ++it) {
            if (it->first != panel && it->first != 0) continue;
            // Moved out and erased before it runs: the action may queue further actions or start
            // another loop that enters this hook again, either of which can invalidate the
            // iterator. For the same reason the loop returns right after the call.
            std::function<void(int)> action = std::move(it->second);
            loopActions_.erase(it);
            action(panel);
            return;
        }
    });
}

TestDriver::~TestDriver()
{
    // The hook and the service both hold lambdas that use this driver, so neither may keep them
    // past this point.
    setLoopHook({});
    popupService() = previous_;
}

void TestDriver::answerPopup(int button, const std::string& typed) { popupAnswers_.push_back({button, typed}); }
void TestDriver::answerFile(int status, const std::string& path) { fileAnswers_.push_back({status, path}); }
void TestDriver::answerMenu(const std::string& itemName) { menuAnswers_.push_back(itemName); }
void TestDriver::onLoop(int panel, std::function<void()> action)
{
    // Wrapped to drop the panel number, so both kinds of action share one queue. Panel 0 matches
    // any loop, as in onNextLoop.
    loopActions_.emplace_back(panel, [action = std::move(action)](int) { action(); });
}

void TestDriver::onNextLoop(std::function<void(int panel)> action) { loopActions_.emplace_back(0, std::move(action)); }

// Finds answers and actions that were never asked for. The opposite case, a request without an
// answer, shows only in unexpected(), so a strict test checks both.
bool TestDriver::scriptUsedUp() const
{
    return popupAnswers_.empty() && fileAnswers_.empty() && menuAnswers_.empty() && loopActions_.empty();
}

// The gate for simulated input. Qt's isEnabled and isVisible also turn false when an ancestor is
// disabled or hidden, so a control on a hidden page is refused too.
bool TestDriver::reachable(int ph, QWidget* w) const
{
    Panel* p = panel(ph);
    if (!p || !w) return false;
    if (!w->isEnabled() || !w->isVisible()) return false;
    // A modal popup above takes all input.
    int top = activePopup();
    // A popup with another handle does not block widgets inside itself: a panel placed within the
    // popup, such as a tab page, has its own handle but still takes input.
    if (top != 0 && top != ph) {
        Panel* tp = panel(top);
        if (tp && !tp->root->isAncestorOf(w) && tp->root != w) return false;
    }
    return true;
}

// Button 2 is the right button, any other value the left. The result is false only when the target
// is not reachable; once input has begun it is true, even if a callback destroys the target
// midway.
bool TestDriver::mouse(int ph, QWidget* target, QPoint at, int button, bool dbl)
{
    if (!reachable(ph, target)) return false;
    // Each event below may run a callback that deletes the target, so the guard is tested again
    // before the next use.
    QPointer<QWidget> guard(target);
    // A press moves the focus as the window system's click would.
    if (!target->isActiveWindow()) {
        target->window()->activateWindow();
        processSystemEvents();
    }
    // Focus goes to the nearest widget, from the target upwards, that accepts it by click; the
    // search ends at the window.
    for (QWidget* f = target; f && guard; f = f->parentWidget()) {
        if (f->focusPolicy() & Qt::ClickFocus) {
            if (!f->hasFocus()) f->setFocus(Qt::MouseFocusReason);
            break;
        }
        if (f->isWindow()) break;
    }
    if (!guard) return true;
    Qt::MouseButton b = button == 2 ? Qt::RightButton : Qt::LeftButton;
    QPointF global = target->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, b, b, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    if (!guard) return true;
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, b, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    // Follows Qt's order for a double click: press, release, double-click event, release. The
    // second press is replaced by the double-click event, not added to it.
    if (dbl && guard) {
        QMouseEvent second(QEvent::MouseButtonDblClick, at, global, b, b, Qt::NoModifier);
        QApplication::sendEvent(target, &second);
        if (guard) {
            QMouseEvent release2(QEvent::MouseButtonRelease, at, global, b, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(target, &release2);
        }
    }
    return true;
}

bool TestDriver::click(int ph, const Ref& ctrl)
{
    QWidget* w = ctrlWidget(ph, ctrl);
    if (!w) return false;
    // A check box or radio button is clicked on its box and text, not on
    // the empty rest of a wide control (which does not take the click).
    QPoint at = w->rect().center();
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(w);
        // initFrom does not fill in the text, and the style needs it to work out the clickable
        // area.
        opt.text = static_cast<QAbstractButton*>(w)->text();
        const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
        at = w->style()->subElementRect(check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect, &opt, w)
                 .center();
    }
    return mouse(ph, w, at, 1, false);
}

bool TestDriver::clickAt(int ph, const Ref& ctrl, int x, int y)
{
    QWidget* w = ctrlWidget(ph, ctrl);
    return w && mouse(ph, w, QPoint(x, y), 1, false);
}

bool TestDriver::doubleClick(int ph, const Ref& ctrl)
{
    QWidget* w = ctrlWidget(ph, ctrl);
    return w && mouse(ph, w, w->rect().center(), 1, true);
}

bool TestDriver::rightClick(int ph, const Ref& ctrl)
{
    QWidget* w = ctrlWidget(ph, ctrl);
    return w && mouse(ph, w, w->rect().center(), 2, false);
}

namespace {
// Null both for an absent control and for one that is not a table, so callers need a single test.
QTableWidget* tableWidget(int ph, const Ref& ref) { return qobject_cast<QTableWidget*>(ctrlWidget(ph, ref)); }
}  // namespace

// Rows and columns count from 1 here and from 0 in Qt: row 3, column 1 becomes index (2, 0). The
// events go to the viewport, which is where Qt's item views take mouse input.
bool TestDriver::clickCell(int ph, const Ref& table, int row, int column)
{
    QTableWidget* t = tableWidget(ph, table);
    if (!t || row < 1 || column < 1 || row > t->rowCount() || column > t->columnCount()) return false;
    QModelIndex i = t->model()->index(row - 1, column - 1);
    // Must come before visualRect, which is relative to the viewport: the centre of a cell
    // scrolled out of view would lie outside it.
    t->scrollTo(i);
    return mouse(ph, t->viewport(), t->visualRect(i).center(), 1, false);
}

bool TestDriver::doubleClickCell(int ph, const Ref& table, int row, int column)
{
    QTableWidget* t = tableWidget(ph, table);
    if (!t || row < 1 || column < 1 || row > t->rowCount() || column > t->columnCount()) return false;
    QModelIndex i = t->model()->index(row - 1, column - 1);
    t->scrollTo(i);
    return mouse(ph, t->viewport(), t->visualRect(i).center(), 1, true);
}

bool TestDriver::rightClickCell(int ph, const Ref& table, int row, int column)
{
    QTableWidget* t = tableWidget(ph, table);
    if (!t || row < 1 || column < 1 || row > t->rowCount() || column > t->columnCount()) return false;
    QModelIndex i = t->model()->index(row - 1, column - 1);
    t->scrollTo(i);
    return mouse(ph, t->viewport(), t->visualRect(i).center(), 2, false);
}

bool TestDriver::key(int ph, const Ref& ctrl, int code)
{
    QWidget* w = nullptr;
    // Ref(0) has id 0 and an empty name, which stands for the panel itself.
    if (ctrl.byName() && ctrl.name().empty()) w = panelWidget(ph);
    else w = ctrlWidget(ph, ctrl);
    if (!w || !reachable(ph, w)) return false;
    // A control with a focus proxy hands its keyboard input to that widget, so the focus and the
    // key go there.
    if (w->focusProxy()) w = w->focusProxy();
    int qtKey = 0;
    Qt::KeyboardModifiers mods;
    QString text;
    keyToQt(code, qtKey, mods, text);
    QPointer<QWidget> guard(w);
    {
        // The braces end s before the key is sent, so it covers the focus change alone.
        Silent s;
        w->setFocus(Qt::OtherFocusReason);
    }
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    press.setTimestamp(++gStamp);
    QApplication::sendEvent(w, &press);
    // The press may have closed the panel and deleted the widget; the release is then dropped and
    // the key still counts as sent.
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
        release.setTimestamp(++gStamp);
        QApplication::sendEvent(w, &release);
    }
    return true;
}

bool TestDriver::typeText(int ph, const Ref& ctrl, const std::string& text)
{
    // Read as unsigned so that bytes above 127 stay in the key range 1..255: 0xE1 gives 225, not
    // -31. The control is looked up again for each character, and a failure stops the typing with
    // the earlier characters already entered.
    for (unsigned char c : text)
        if (!key(ph, ctrl, c == '\n' ? static_cast<int>(KEY_ENTER) : static_cast<int>(c))) return false;
    return true;
}

bool TestDriver::replaceText(int ph, const Ref& ctrl, const std::string& text)
{
    return key(ph, ctrl, 'a' | KEY_CTRL) && typeText(ph, ctrl, text);
}

bool TestDriver::chooseItem(int ph, const Ref& ctrl, int index)
{
    QWidget* w = ctrlWidget(ph, ctrl);
    if (!w || !reachable(ph, w)) return false;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (index < 0 || index >= combo->count()) return false;
        // What the ring's popup does when the user picks an item.
        combo->setCurrentIndex(index);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // by hand, after the index is set so that handlers read the new item. It also fires when
        // the item was already current.
        emit combo->activated(index);
        return true;
    }
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (index < 0 || index >= list->count()) return false;
        QListWidgetItem* it = list->item(index);
        list->scrollToItem(it);
        return mouse(ph, list->viewport(), list->visualItemRect(it).center(), 1, false);
    }
    return false;
}

bool TestDriver::toggleItemCheck(int ph, const Ref& ctrl, int index)
{
    auto* list = qobject_cast<QListWidget*>(ctrlWidget(ph, ctrl));
    if (!list || !reachable(ph, list) || index < 0 || index >= list->count()) return false;
    QListWidgetItem* it = list->item(index);
    // The check box of an item toggles as on a click on it.
    it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return true;
}

// Qt limits the position to the slider's range. With release false the slider stays held down, so
// a test can drag on in further calls before the one that lets go.
bool TestDriver::dragSlider(int ph, const Ref& ctrl, int value, bool release)
{
    auto* s = qobject_cast<QAbstractSlider*>(ctrlWidget(ph, ctrl));
    if (!s || !reachable(ph, s)) return false;
    s->setSliderDown(true);
    s->setSliderPosition(value);
    if (release) s->setSliderDown(false);
    return true;
}

bool TestDriver::chooseTab(int ph, const Ref& ctrl, int index)
{
    auto* tab = qobject_cast<QTabWidget*>(ctrlWidget(ph, ctrl));
    if (!tab || !reachable(ph, tab) || index < 0 || index >= tab->count()) return false;
    // The tab bar, not the tab widget, takes the click, and tabRect is in the bar's coordinates.
    QTabBar* bar = tab->tabBar();
    return mouse(ph, bar, bar->tabRect(index).center(), 1, false);
}

bool TestDriver::editCell(int ph, const Ref& table, int row, int column, const std::string& text)
{
    QTableWidget* t = tableWidget(ph, table);
    if (!t || !reachable(ph, t) || row < 1 || column < 1 || row > t->rowCount() || column > t->columnCount())
        return false;
    QTableWidgetItem* it = t->item(row - 1, column - 1);
    // QTableWidget returns null for a cell that was never given an item. The new item, owned by
    // the table once set, has Qt's default flags, which include editable.
    if (!it) {
        Silent s;
        it = new QTableWidgetItem;
        t->setItem(row - 1, column - 1, it);
    }
    // Both the cell's own flag and the table's edit triggers must allow editing, as they would for
    // a user.
    if (!(it->flags() & Qt::ItemIsEditable) || t->editTriggers() == QAbstractItemView::NoEditTriggers) return false;
    it->setText(toQt(text));  // what the cell editor commits
    return true;
}

bool TestDriver::chooseMenuItem(int bar, const Ref& ref)
{
    MenuBar* m = menuBar(bar);
    Item* i = m ? item(m, ref) : nullptr;
    // Submenus, separators and disabled items are refused, since a user cannot choose them.
    if (!i || !i->action || i->menu || !i->action->isEnabled() || i->action->isSeparator()) return false;
    Panel* p = panel(m->panel);
    int top = activePopup();
    // A popup blocks the menu unless it is the bar's own panel. A bar whose panel cannot be found
    // is not blocked.
    if (p && top != 0 && top != m->panel) return false;
    i->action->trigger();
    return true;
}

bool TestDriver::closeBox(int ph)
{
    QWidget* w = panelWidget(ph);
    if (!w) return false;
    QCloseEvent e;
    // The event is sent directly instead of through QWidget::close, so Qt does not hide the window
    // itself; what follows is up to the panel's handlers. True says only that the event was sent.
    QApplication::sendEvent(w, &e);
    return true;
}

bool TestDriver::activateWindow(int ph)
{
    QWidget* w = panelWidget(ph);
    if (!w) return false;
    // Only the notification is sent; the window does not become Qt's active window by it.
    QEvent e(QEvent::WindowActivate);
    QApplication::sendEvent(w, &e);
    return true;
}

bool TestDriver::resizeByUser(int ph, int width, int height)
{
    QWidget* w = panelWidget(ph);
    if (!w) return false;
    w->resize(width, height);
    // Lets the layout and resize events that follow from the new size through before the caller
    // looks at the panel.
    processSystemEvents();
    return true;
}

int TestDriver::tick(int ph, const Ref& timer) { return tickTimer(ph, timer); }

// Compares every second pixel in both directions with the top left one: a 5 by 5 image is judged
// by 9 pixels, at 0, 2 and 4. A null or empty image counts as blank.
bool TestDriver::isBlank(const QImage& image)
{
    if (image.isNull() || image.width() == 0 || image.height() == 0) return true;
    QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (image.pixel(x, y) != first) return false;
    return true;
}

}  // namespace vt::ui
