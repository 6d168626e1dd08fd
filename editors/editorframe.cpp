/*
 * Drives the shared life of an editing screen and the helpers it builds on. ModalRunner::run puts
 * a session on a stack and runs its panel's loop; confirmAction or cancelAction ends that loop
 * through ModalRunner::close, and the working copy is discarded on the way out. Two file-wide
 * lists of raw session pointers, one of running and one of attached sessions, let a panel callback
 * find its session again. Popups, help, the shown week and panel loading go through replaceable
 * hooks with built-in fallbacks. DualList and RowTableEditor hold data apart from the controls, so
 * callers must show it after a change and, for the table, read it back before one.
 */
#include "editors/editorframe.h"

#include <algorithm>

#include "model/collation.h"
#include "model/messages.h"
#include "model/services.h"
#include "platform/ui/ui.h"
#include "forms/selectors.h"

namespace ui = vt::ui;

// ---------------------------------------------------------------- popups

void PopupResponder::message(const std::string& title, const std::string& text) { xlcMessagePopup(title, text); }

bool PopupResponder::confirm(const std::string& title, const std::string& question)
{
    return xlcConfirmPopup(title, question) != 0;
}

// Edits a copy, so `answer` is left untouched when the user cancels.
bool PopupResponder::prompt(const std::string& title, const std::string& message, std::string& answer, int maxLength)
{
    std::string typed = answer;
    int b = ui::messagePopup(title, message, CONFIRM_TEXT, CANCEL_TEXT, "", &typed, maxLength, 1, 2);
    if (b != 1) return false;
    // A maxLength of 0 or less means no cut; with 10, a typed text of 12 characters keeps its
    // first 10.
    if (maxLength > 0 && typed.size() > static_cast<size_t>(maxLength)) typed.resize(static_cast<size_t>(maxLength));
    answer = typed;
    return true;
}

int PopupResponder::choose(const std::string& title, const std::string& message, const std::vector<std::string>& buttons)
{
    // The popup has three button slots, so labels past the third are dropped and unused slots get
    // an empty text. The count is also passed as the last argument, which makes the last real
    // button the one that answers Esc.
    const int n = static_cast<int>(std::min<size_t>(buttons.size(), 3));
    if (n == 0) return 0;
    const auto label = [&](int i) { return i < n ? buttons[static_cast<size_t>(i)] : std::string(); };
    return ui::messagePopup(title, message, label(0), label(1), label(2), nullptr, 0, 1, n);
}

namespace {

PopupResponder& defaultResponder()
{
    static PopupResponder r;
    return r;
}
// Null stands for the default responder. The pointer is not owned, so whoever installs a responder
// must keep it alive until it is replaced.
PopupResponder* gResponder = nullptr;

std::vector<EditorSession*>& sessionStack()
{
    static std::vector<EditorSession*> s;
    return s;
}

// Sessions by the panels they are attached to, the latest last.
std::vector<EditorSession*>& attached()
{
    static std::vector<EditorSession*> s;
    return s;
}

}  // namespace

PopupResponder& editorPopups() { return gResponder ? *gResponder : defaultResponder(); }

// The returned pointer is null when the default was in use; passing it back in restores the
// earlier state exactly, so a caller can swap a responder in for a while.
PopupResponder* setEditorPopups(PopupResponder* responder)
{
    PopupResponder* old = gResponder;
    gResponder = responder;
    return old;
}

// Returned by reference so that the shell assigns its function straight into the static. The
// static is built on first use, so installing it does not depend on the start-up order of other
// files. The week and loader hooks work alike.
std::function<void(const std::string& key)>& editorHelpHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::function<int()>& editorWeekHook()
{
    static std::function<int()> hook;
    return hook;
}

int EditorSelectedWeek()
{
    auto& h = editorWeekHook();
    // The clamp also covers the hook's result, so callers can rely on 1..52: a hook that gives 0
    // yields 1, and 60 yields 52.
    return std::clamp(h ? h() : 1, 1, 52);
}

std::function<int(const std::string&)>& editorPanelLoader()
{
    static std::function<int(const std::string&)> loader;
    return loader;
}

int LoadEditorPanel(const std::string& panelFile)
{
    auto& load = editorPanelLoader();
    return load ? load(panelFile) : ui::loadPanel(0, panelFile);
}

// Only panels without a parent count, so a child panel built from the same form is passed over.
// The first match in the order of ui::panels() wins.
int ResidentEditorPanel(const std::string& panelFile)
{
    for (int p : ui::panels())
        if (ui::panelResource(p) == panelFile && ui::panelParent(p) == 0) return p;
    return 0;
}

// ---------------------------------------------------------------- session

EditorSession::~EditorSession()
{
    // Both lists hold plain pointers, so a session must leave them here or a later panel lookup
    // would reach a destroyed object.
    auto& s = sessionStack();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    auto& a = attached();
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
}

void EditorSession::attach(int panel, int mode)
{
    panel_ = panel;
    mode_ = mode;
    auto& a = attached();
    // Removing the old entry first keeps a session in the list once and moves it to the end, where
    // ofPanel looks first. Attaching again therefore makes it the latest for its panel.
    a.erase(std::remove(a.begin(), a.end(), this), a.end());
    a.push_back(this);
}

// A session in a modal loop wins over one that is merely attached to the same panel, even if the
// other was attached later.
EditorSession* EditorSession::ofPanel(int panel)
{
    if (EditorSession* running = ModalRunner::ofPanel(panel)) return running;
    auto& a = attached();
    for (auto it = a.rbegin(); it != a.rend(); ++it)
        if ((*it)->panel() == panel) return *it;
    return nullptr;
}

void EditorSession::showFailure(const EditorFailure& failure)
{
    if (!failure.message.empty()) editorPopups().message(failure.title, failure.message);
    // The focus moves even when the message is empty. A control name the panel does not have is
    // skipped.
    if (!failure.focus.empty() && panel_ > 0 && ui::hasCtrl(panel_, failure.focus)) ui::setFocus(panel_, failure.focus);
}

// The order matters: validate and questions judge the working copy that readBack has just filled,
// and questions may prepare state for apply. ExecTypesSession, for one, collects the types to drop
// in questions and deletes them in apply, so apply must not run without it.
bool EditorSession::confirmAction()
{
    readBack();
    if (auto failure = validate()) {
        showFailure(*failure);
        return false;
    }
    for (const EditorQuestion& q : questions()) {
        // A yes moves on to the next question; the first no leaves before apply, so the remaining
        // questions are not asked.
        if (editorPopups().confirm(q.title, q.question)) continue;
        if (!q.focus.empty() && panel_ > 0 && ui::hasCtrl(panel_, q.focus)) ui::setFocus(panel_, q.focus);
        return false;
    }
    if (!apply()) return false;
    if (marksProjectChanged()) {
        NeedToBeSaved(1);
        RefreshWorkspace();
    }
    // Reached only after a successful apply. With closeAfterApply false the loop goes on, yet the
    // result is still true because the data has been stored.
    if (closeAfterApply()) ModalRunner::close(*this, 1);
    return true;
}

void EditorSession::cancelAction() { ModalRunner::close(*this, 0); }

int EditorSession::handleKey(int key)
{
    // Character keys are left to the control that has the focus, so typing is not swallowed.
    if (ui::keyIsCharacter(key)) return 0;
    const int base = ui::keyWithoutModifiers(key);
    if (base == ui::KEY_ESC) {
        // Closes directly instead of through cancelAction, so a session's override of cancelAction
        // does not run on Esc.
        ModalRunner::close(*this, 0);
        return 1;
    }
    if (base == ui::KEY_F1) {
        const std::string k = helpKey();
        if (!k.empty() && editorHelpHook()) editorHelpHook()(k);
        // F1 counts as used even when the screen has no topic or no help hook is installed.
        return 1;
    }
    return 0;
}

// ---------------------------------------------------------------- modal runner

int ModalRunner::run(EditorSession& session)
{
    // The destructor undoes the push and discards however run is left, an exception included. Its
    // body runs before the member `busy` is destroyed, so discard still happens while the
    // background work is held. It takes the session out by pointer rather than popping the top, so
    // the order of leaving does not matter.
    struct Guard {
        EditorSession& s;
        BusyScope busy;  // recovery copies and database checks wait for the working copy
        explicit Guard(EditorSession& session) : s(session) { sessionStack().push_back(&s); }
        ~Guard()
        {
            auto& st = sessionStack();
            st.erase(std::remove(st.begin(), st.end(), &s), st.end());
            s.discard();
        }
    } guard(session);
    // A session without a panel never enters a loop; it gives 0 like Quit, and the guard still
    // discards it.
    if (session.panel() <= 0) return 0;
    return ui::runModal(session.panel());
}

EditorSession* ModalRunner::current()
{
    auto& s = sessionStack();
    return s.empty() ? nullptr : s.back();
}

EditorSession* ModalRunner::ofPanel(int panel)
{
    auto& s = sessionStack();
    // Searches from the innermost loop outwards, so with nested screens the latest session on a
    // panel is found.
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if ((*it)->panel() == panel) return *it;
    return nullptr;
}

void ModalRunner::close(EditorSession& session, int value)
{
    // Does nothing unless the panel's loop is running, so a session shown outside run can use the
    // confirm path without ending a foreign loop.
    if (session.panel() > 0 && ui::panelLoopRunning(session.panel())) ui::quitPanelLoop(session.panel(), value);
}

// ---------------------------------------------------------------- two lists

void DualList::insertSorted(std::vector<DualItem>& list, DualItem item)
{
    // The list must already be sorted by CustStrCmp for the binary search to hold. upper_bound
    // puts an item after those with an equal label, so equal labels keep the order in which they
    // were inserted.
    auto at = std::upper_bound(list.begin(), list.end(), item, [](const DualItem& a, const DualItem& b) {
        return CustStrCmp(a.label, b.label) < 0;
    });
    list.insert(at, std::move(item));
}

void DualList::setItems(std::vector<DualItem> offered, std::vector<DualItem> chosen)
{
    offered_.clear();
    chosen_.clear();
    for (auto& i : offered) insertSorted(offered_, std::move(i));
    for (auto& i : chosen) {
        if (chosenInOrder_) chosen_.push_back(std::move(i));
        else insertSorted(chosen_, std::move(i));
    }
}

bool DualList::add(int offeredIndex)
{
    if (offeredIndex < 0 || offeredIndex >= static_cast<int>(offered_.size())) return false;
    if (limit_ > 0 && static_cast<int>(chosen_.size()) >= limit_) return false;
    // `item` refers into offered_, so it is copied before the erase makes the reference invalid.
    // The permission is asked before anything changes; a refusal leaves both lists as they were.
    const DualItem& item = offered_[static_cast<size_t>(offeredIndex)];
    if (mayMove_ && !mayMove_(item)) return false;
    DualItem moved = item;
    offered_.erase(offered_.begin() + offeredIndex);
    if (chosenInOrder_) chosen_.push_back(std::move(moved));
    else insertSorted(chosen_, std::move(moved));
    return true;
}

bool DualList::remove(int chosenIndex)
{
    if (chosenIndex < 0 || chosenIndex >= static_cast<int>(chosen_.size())) return false;
    const DualItem& item = chosen_[static_cast<size_t>(chosenIndex)];
    if (mayMove_ && !mayMove_(item)) return false;
    DualItem moved = item;
    chosen_.erase(chosen_.begin() + chosenIndex);
    // Returned items go to their sorted place even when the chosen list keeps its own order.
    insertSorted(offered_, std::move(moved));
    return true;
}

int DualList::addAll()
{
    int moved = 0;
    // The index advances only on a refusal, since a successful add shifts the next item into the
    // same position. With A, B, C offered and B not movable, A leaves from 0, B is refused at 0, C
    // leaves from 1, and the result is 2. A full chosen list stops the loop, as no later item
    // could be moved either.
    for (int i = 0; i < static_cast<int>(offered_.size());) {
        if (add(i)) ++moved;
        else if (limit_ > 0 && static_cast<int>(chosen_.size()) >= limit_) break;
        else ++i;
    }
    return moved;
}

int DualList::removeAll()
{
    int moved = 0;
    for (int i = 0; i < static_cast<int>(chosen_.size());) {
        if (remove(i)) ++moved;
        else ++i;
    }
    return moved;
}

std::vector<int> DualList::chosenValues() const
{
    std::vector<int> v;
    for (const auto& i : chosen_) v.push_back(i.value);
    return v;
}

int DualList::offeredIndexOf(int value) const
{
    for (size_t i = 0; i < offered_.size(); ++i)
        if (offered_[i].value == value) return static_cast<int>(i);
    return -1;
}

int DualList::chosenIndexOf(int value) const
{
    for (size_t i = 0; i < chosen_.size(); ++i)
        if (chosen_[i].value == value) return static_cast<int>(i);
    return -1;
}

void DualList::show(int panel, const char* offeredList, const char* chosenList,
                    const std::function<bool(const DualItem&)>& shown) const
{
    ui::clearItems(panel, offeredList);
    // With a filter, a line's position in the control no longer matches its index in offered_.
    // Callers should go from the item's value through offeredIndexOf before calling add.
    for (const auto& i : offered_)
        if (!shown || shown(i)) ui::insertItem(panel, offeredList, -1, i.label, i.value);
    ui::clearItems(panel, chosenList);
    for (const auto& i : chosen_) ui::insertItem(panel, chosenList, -1, i.label, i.value);
}

// ---------------------------------------------------------------- row table

void RowTableEditor::load(std::vector<Row> rows)
{
    rows_ = std::move(rows);
    deleted_.clear();
    ids_ = IdCounter();
    for (Row& r : rows_) {
        // Every row gets exactly columns_ cells, which lets the other methods index cells without
        // checking. Rows put in through the mutable rows() must keep to this.
        r.cells.resize(static_cast<size_t>(columns_));
        ids_.see(r.id);
    }
}

int RowTableEditor::addRow(int active, const std::string& defaultName)
{
    Row r;
    r.id = ids_.next();
    r.cells.assign(static_cast<size_t>(columns_), std::string());
    if (nameColumn_ >= 0 && nameColumn_ < columns_) r.cells[static_cast<size_t>(nameColumn_)] = defaultName;
    if (idColumn_ >= 0 && idColumn_ < columns_) r.cells[static_cast<size_t>(idColumn_)] = std::to_string(r.id);
    // With four rows, an active row of 1 puts the new one at 2, while -1 or 4 puts it at 4, the
    // end.
    const int at = active < 0 || active >= static_cast<int>(rows_.size()) ? static_cast<int>(rows_.size()) : active + 1;
    rows_.insert(rows_.begin() + at, std::move(r));
    return at;
}

int RowTableEditor::rowToDelete(int active) const
{
    if (rows_.empty()) return -1;
    return active >= 0 && active < static_cast<int>(rows_.size()) ? active : static_cast<int>(rows_.size()) - 1;
}

bool RowTableEditor::deleteRow(int position)
{
    if (position < 0 || position >= static_cast<int>(rows_.size())) return false;
    if (rows_[static_cast<size_t>(position)].readOnly) return false;
    deleted_.push_back(rows_[static_cast<size_t>(position)].id);
    // Keeps the deleted id from being handed out again, even if the row came in through rows() and
    // the counter had not seen it. The deleted list also receives ids of rows added on this
    // screen, so a user of deletedIds must expect ids the project does not know.
    ids_.see(rows_[static_cast<size_t>(position)].id);
    rows_.erase(rows_.begin() + position);
    return true;
}

int RowTableEditor::duplicateName() const
{
    if (nameColumn_ < 0 || nameColumn_ >= columns_) return -1;
    // Reports the later row of a pair: for the names X, Y, X, Y the result is 2. Comparison is
    // exact, unlike the collation used for sorting.
    for (size_t i = 1; i < rows_.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (rows_[i].cells[static_cast<size_t>(nameColumn_)] == rows_[j].cells[static_cast<size_t>(nameColumn_)])
                return static_cast<int>(i);
    return -1;
}

void RowTableEditor::sortByName()
{
    if (nameColumn_ < 0 || nameColumn_ >= columns_) return;
    const size_t c = static_cast<size_t>(nameColumn_);
    std::stable_sort(rows_.begin(), rows_.end(),
                     [c](const Row& a, const Row& b) { return CustStrICmp(a.cells[c], b.cells[c]) < 0; });
}

// The returned position follows the moved row, so callers can pass it straight to show as the
// active row.
int RowTableEditor::moveUp(int position)
{
    if (position <= 0 || position >= static_cast<int>(rows_.size())) return position;
    std::swap(rows_[static_cast<size_t>(position)], rows_[static_cast<size_t>(position) - 1]);
    return position - 1;
}

int RowTableEditor::moveDown(int position)
{
    if (position < 0 || position + 1 >= static_cast<int>(rows_.size())) return position;
    std::swap(rows_[static_cast<size_t>(position)], rows_[static_cast<size_t>(position) + 1]);
    return position + 1;
}

const RowTableEditor::Row* RowTableEditor::rowById(int id) const
{
    for (const Row& r : rows_)
        if (r.id == id) return &r;
    return nullptr;
}

void RowTableEditor::show(int panel, const char* table, unsigned readOnlyColor) const
{
    ui::suspendTableUpdates(panel, table, true);
    ui::deleteRows(panel, table, 1, -1);
    ui::insertRows(panel, table, -1, static_cast<int>(rows_.size()));
    for (size_t i = 0; i < rows_.size(); ++i) {
        // Table rows and columns count from 1, those in rows_ from 0, hence the added ones here
        // and in readBack.
        const int row = static_cast<int>(i) + 1;
        for (int c = 0; c < columns_ && c < ui::columnCount(panel, table); ++c) {
            ui::setCellText(panel, table, row, c + 1, rows_[i].cells[static_cast<size_t>(c)]);
            ui::setCellTextColor(panel, table, row, c + 1, rows_[i].readOnly ? readOnlyColor : ui::COLOR_DEFAULT);
            const bool fixed = std::find(fixed_.begin(), fixed_.end(), c) != fixed_.end();
            ui::setCellEditable(panel, table, row, c + 1, !rows_[i].readOnly && !fixed);
        }
    }
    // The columns share the table's width, the name twice as wide; a hidden column stays hidden.
    std::vector<int> weights;
    // A width of 0 marks a hidden column and keeps its weight at 0. Four columns with the name
    // first and the third hidden give 2, 1, 0, 1.
    for (int c = 0; c < ui::columnCount(panel, table); ++c)
        weights.push_back(ui::columnWidth(panel, table, c + 1) == 0 ? 0 : c == nameColumn_ ? 2 : 1);
    ui::shareColumnWidths(panel, table, weights);
    ui::suspendTableUpdates(panel, table, false);
}

void RowTableEditor::show(int panel, const char* table, unsigned readOnlyColor, int active) const
{
    show(panel, table, readOnlyColor);
    // Without a name column (-1) the first column is made active instead.
    if (active >= 0 && active < static_cast<int>(rows_.size()))
        ui::setActiveCell(panel, table, active + 1, std::max(nameColumn_, 0) + 1);
}

int RowTableEditor::activeRow(int panel, const char* table) const
{
    int row = 0, column = 0;
    ui::activeCell(panel, table, row, column);
    return row >= 1 && row <= static_cast<int>(rows_.size()) ? row - 1 : -1;
}

// Pairs table rows with rows_ by position, so it must run before a row is added, deleted or moved,
// and show must follow such a change. Otherwise the texts would land in the wrong rows. Read-only
// rows keep their stored cells.
void RowTableEditor::readBack(int panel, const char* table)
{
    const int n = std::min(static_cast<int>(rows_.size()), ui::rowCount(panel, table));
    for (int i = 0; i < n; ++i) {
        Row& r = rows_[static_cast<size_t>(i)];
        if (r.readOnly) continue;
        for (int c = 0; c < columns_ && c < ui::columnCount(panel, table); ++c)
            r.cells[static_cast<size_t>(c)] = ui::cellText(panel, table, i + 1, c + 1);
    }
}

// ---------------------------------------------------------------- week selector

WeekSelector::WeekSelector(int panel, std::string slider, std::string label, std::string date, std::string leftArrow,
                           std::string rightArrow, std::function<void(int week)> onChange)
    : panel_(panel),
      slider_(std::move(slider)),
      label_(std::move(label)),
      date_(std::move(date)),
      left_(std::move(leftArrow)),
      right_(std::move(rightArrow)),
      onChange_(std::move(onChange))
{
    ui::setRange(panel_, slider_, 1, 52);
}

int WeekSelector::week() const { return std::clamp(ui::intValue(panel_, slider_, 1), 1, 52); }

void WeekSelector::setWeek(int week) { UpdateWeekSlider(panel_, label_, slider_, std::clamp(week, 1, 52)); }

void WeekSelector::changed()
{
    // The week is read again from the slider, so the callback gets the value now shown.
    if (onChange_) onChange_(week());
}

int WeekSelector::handleEvent(int control, int event)
{
    const std::string name = ui::ctrlName(panel_, control);
    if (name == slider_ || name == left_ || name == right_) {
        // The shared handler decides which events of the slider and arrows change the week, and
        // calls back only through the lambda.
        HandleWeekChange(panel_, control, event, slider_, label_, date_, left_, right_, [this] { changed(); });
        return 1;
    }
    if (name == date_) {
        // Other events of the date field are claimed without action, so a half-typed date is not
        // judged before it is committed.
        if (event != ui::EV_COMMIT) return 1;
        int w = 0;
        if (WeekFromDateText(ui::text(panel_, date_), &w) == 0) {
            setWeek(w);
            changed();
        } else {
            editorPopups().message(ERROR_TITLE, DTU_WRONG_WEEK);
            ui::setFocus(panel_, date_);
        }
        return 1;
    }
    return 0;
}

int WeekSelector::handleKey(int key)
{
    // Only the plain arrow keys are taken; combinations with Ctrl, Alt or Shift stay free for
    // other uses.
    if (ui::keyIsCharacter(key) || (key & (ui::KEY_CTRL | ui::KEY_ALT | ui::KEY_SHIFT))) return 0;
    const int base = ui::keyWithoutModifiers(key);
    if (base != ui::KEY_LEFT && base != ui::KEY_RIGHT) return 0;
    const int w = week() + (base == ui::KEY_LEFT ? -1 : 1);
    // At week 1 Left gives 0 and at week 52 Right gives 53; the key is used up, but nothing
    // changes and onChange_ is not called.
    if (w < 1 || w > 52) return 1;
    setWeek(w);
    changed();
    return 1;
}
