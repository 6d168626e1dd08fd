// The turn-part dialogs of the course editor: the groups of a turn's turn
// parts (dodaj_skupina.ui) with the move of a turn part to another turn
// (sel_turn.ui), and the list of a turn's turn parts (group_details.ui).
#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "editors/coursedialogs.h"
#include "editors/editorframe.h"
#include "editors/screenkit.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/group.h"
#include "model/hours.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/schedule.h"
#include "model/settings.h"
#include "model/tutor.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

// Limit for the name, used both by the prompt and by the cut after it.
constexpr size_t kTurnPartNameLen = 80;

// Ranges that only touch do not overlap: start 2 with duration 3 ends before slot 5, and a lesson
// starting at 5 fails the test 5 < 5.
bool slotsOverlap(int startA, int durA, int startB, int durB) { return startB < startA + durA && startA < startB + durB; }

// Number 2 with the name Lab gives "2. Lab (" followed by the groups and ")"; without a name it is
// "2. (" and so on. The number is the place in the list, not the id.
std::string turnPartLabel(const TurnPart& tp, int number)
{
    char b[32];
    std::snprintf(b, sizeof b, "%d. ", number);
    std::string label = b;
    if (!tp.display_name.empty()) label += tp.display_name + " ";
    return label + "(" + GetGroupString(&tp.groups) + ")";
}

std::string turnLabel(const Turn& t)
{
    return getTutorString(t.tutors.data.data(), t.tutors.count(), 1) + " - " + TurnComposeGroupString(&t, 255);
}

// True when a tutor of `target` teaches at a time of one of the turn part's
// lessons (the turn part's own lessons do not count).
bool targetTutorsBusy(int courseId, const TurnPart& moved, const Turn& target)
{
    // Each lesson of the moved turn part is compared with every lesson of the project, other
    // courses included, since a tutor may teach there at the same time.
    for (const Schedule& s : P().scheduleArray) {
        if (s.course_id != courseId || s.turn_part_id != moved.id) continue;
        for (const Schedule& o : P().scheduleArray) {
            if (o.turn_part_id == moved.id || o.day != s.day) continue;
            // Both week ranges include their ends: weeks 1 to 4 and 4 to 8 share week 4 and are
            // compared further.
            if (o.toWeek < s.fromWeek || s.toWeek < o.fromWeek) continue;
            if (!slotsOverlap(s.start, s.duration, o.start, o.duration)) continue;
            const TurnPart* otp = getTurnPartByCourseAndId(o.course_id, o.turn_part_id);
            // The tutors hang on the turn, so a lesson that leads to no turn cannot keep one busy.
            if (!otp || !otp->turn) continue;
            for (int tutor : target.tutors)
                if (IntListContains(&otp->turn->tutors, tutor)) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- the target turn of a move

class SelTurnSession : public EditorSession {
public:
    SelTurnSession(int panel, const std::vector<const Turn*>& turns) : turns_(turns)
    {
        attach(panel, EDITOR_EDIT);
        ui::clearItems(panel, "LIST");
        // The turn's id is the item's value, so apply reads the id straight from the selected
        // line.
        for (const Turn* t : turns) ui::insertItem(panel, "LIST", -1, turnLabel(*t), t->id);
        if (!turns.empty()) ui::setIndex(panel, "LIST", 0);
    }
    bool marksProjectChanged() const override { return false; }
    bool apply() override
    {
        const int i = ui::getIndex(panel(), "LIST");
        // No selection leaves 0, and apply then reports failure; only a positive id counts as a
        // choice.
        chosen = i >= 0 ? ui::itemValue(panel(), "LIST", i, 0) : 0;
        return chosen > 0;
    }
    int chosen = 0;

private:
    std::vector<const Turn*> turns_;
};

int chooseTargetTurn(const std::vector<const Turn*>& turns)
{
    ScreenPanel screen("sel_turn.ui");
    if (screen.handle() <= 0) return 0;
    SelTurnSession s(screen.handle(), turns);
    // 0 stands for a panel that did not load as well as for a cancelled choice; move treats both
    // as no target.
    return runScreenOn(s) == 1 ? s.chosen : 0;
}

// ---------------------------------------------------------------- the group dialog

class TurnPartsSession : public EditorSession {
public:
    // All editing goes to a clone of the turn. The turn itself and its sibling turns are changed
    // only in apply, so leaving by Cancel needs no undo.
    TurnPartsSession(int panel, Course& working, Turn& turn, const std::function<int()>& nextId)
        : working_(working), turn_(turn), copy_(cloneTurn(&turn)), nextId_(nextId)
    {
        attach(panel, EDITOR_EDIT);
        groups_.setChosenInOrder(true);
        // 0 means that no turn part is selected; current then finds none and showGroups dims the
        // fields.
        current_ = copy_->turnParts.count() > 0 ? copy_->turnParts.idAt(0) : 0;
        showTurnParts();
        showGroups();
    }

    bool marksProjectChanged() const override { return false; }
    std::string helpKey() const override { return "DodajSkupina"; }

    // Only the selected turn part can have unsaved input, because the handlers save it before they
    // switch to another one.
    void readBack() override { keepGroups(); }
    bool apply() override;
    // Also receives the empty turn parts that apply removes from the target of a move.
    std::vector<int> deleted;  // turn parts removed in the dialog (handed over on OK)

    void turnPartChosen(int index);
    void addTurnPart();
    void deleteTurnPart();
    void rename();
    void move();
    void select(bool all);
    void deselect(bool all);
    void studentsChanged();

private:
    // Found by id each time, so the answer stays right after turn parts were added or taken out;
    // null when none is selected.
    TurnPart* current() { return GetElementById(&copy_->turnParts, current_); }
    bool offered(const Group& g) const;
    void keepGroups();
    void showTurnParts();
    void showGroups();

    // Read here for its branches and its id.
    Course& working_;
    Turn& turn_;
    std::unique_ptr<Turn> copy_;
    // Supplies the id for each new turn part; the numbering belongs to the caller.
    std::function<int()> nextId_;
    int current_ = 0;
    DualList groups_;
    // Turn parts taken out of the copy to go to another turn (target turn id).
    std::vector<std::pair<std::unique_ptr<TurnPart>, int>> moves_;
};

bool TurnPartsSession::offered(const Group& g) const
{
    // The branch rule holds even when the setting below allows the same group more than once.
    if (!IntListContains(&working_.branches, g.branch_id)) return false;
    if (settings().displayFlags & ALLOW_SAME_GROUPS) return true;
    // The other turn parts of this turn are read from the copy, so a group just given to one of
    // them is no longer offered here.
    for (const TurnPart* tp : copy_->turnParts)
        if (tp->id != current_ && IntListContains(&tp->groups, g.id)) return false;
    const CoursePart* part = turn_.coursePart;
    if (!part) return true;
    for (const Turn* t : part->turns) {
        // This turn is skipped because its state before the dialog may differ from the copy
        // already checked above. Without the skip, a group just taken out would still count as
        // used.
        if (t->id == turn_.id) continue;
        for (const TurnPart* tp : t->turnParts)
            if (IntListContains(&tp->groups, g.id)) return false;
    }
    return true;
}

void TurnPartsSession::keepGroups()
{
    if (TurnPart* tp = current()) {
        // The list is built anew from the chosen side, so groups that were taken out disappear and
        // the order on screen is kept.
        IntList ids;
        for (int id : groups_.chosenValues()) AddToIntList(&ids, id);
        tp->groups = ids;
        tp->use_cust_stud_num = ui::intValue(panel(), "USE_CUST_STUD_NUM", 0) ? 1 : 0;
        // A negative number of students is stored as 0.
        tp->actual_students = std::max(0, ui::intValue(panel(), "ACTUAL_STUD_NUM", 0));
    }
}

void TurnPartsSession::showTurnParts()
{
    const int p = panel();
    ui::clearItems(p, "TURNPARTS");
    int number = 0;
    for (const TurnPart* tp : copy_->turnParts) ui::insertItem(p, "TURNPARTS", -1, turnPartLabel(*tp, ++number), tp->id);
    // Refilling the list drops its selection, so the current turn part is found again by id; its
    // position may have changed.
    const int index = ui::indexOfValue(p, "TURNPARTS", current_);
    if (index >= 0) ui::setIndex(p, "TURNPARTS", index);
}

void TurnPartsSession::showGroups()
{
    const int p = panel();
    const TurnPart* tp = current();
    std::vector<DualItem> offer, chosen;
    if (tp) {
        // An id without a group is not shown, and so drops out at the next keepGroups.
        for (int id : tp->groups)
            if (const Group* g = GetGroupById(id)) chosen.push_back({g->name, g->id});
        // The turn part's own groups are never on the offered side; they stay chosen even if the
        // rules would not offer them now.
        for (const Group* g : P().groupMap)
            if (!IntListContains(&tp->groups, g->id) && offered(*g)) offer.push_back({g->name, g->id});
    }
    groups_.setItems(offer, chosen);
    groups_.show(p, "AVAILABLE", "CHOSEN");
    ui::setInt(p, "USE_CUST_STUD_NUM", tp && tp->use_cust_stud_num ? 1 : 0);
    ui::setInt(p, "ACTUAL_STUD_NUM", tp ? tp->actual_students : 0);
    // Without a turn part there is nothing these fields could write to. Adding one stays possible.
    for (const char* c : {"AVAILABLE", "CHOSEN", "SELECT", "SELECT_ALL", "DESELECT", "DESELECT_ALL", "DELETE_TURNPART",
                          "RENAME", "MOVE", "USE_CUST_STUD_NUM", "ACTUAL_STUD_NUM"})
        ui::setDimmed(p, c, tp == nullptr);
}

void TurnPartsSession::turnPartChosen(int index)
{
    const int id = ui::itemValue(panel(), "TURNPARTS", index, 0);
    // Choosing the current one again must change nothing, so the input in the fields is left
    // alone.
    if (id == current_) return;
    // Has to run before current_ changes: keepGroups writes to the current turn part, and would
    // otherwise put the old one's groups into the new one.
    keepGroups();
    current_ = id;
    // The labels contain the groups, so the one just left may need a new text.
    showTurnParts();
    showGroups();
}

void TurnPartsSession::addTurnPart()
{
    keepGroups();
    // The leading :: picks the global function; without it the name would mean this method, which
    // takes no arguments.
    TurnPart* tp = ::addTurnPart(copy_.get(), nextId_());
    if (!tp) {
        qmzLog(LOG_MINOR, "{AddTurnpartCallback} Add element failed");
        return;
    }
    current_ = tp->id;
    showTurnParts();
    showGroups();
}

void TurnPartsSession::deleteTurnPart()
{
    if (!current()) return;
    // Noted before current_ moves on. The input is not saved first, since the turn part goes away.
    deleted.push_back(current_);
    DeleteElementById(&copy_->turnParts, current_);
    // The first remaining turn part becomes current, or none.
    current_ = copy_->turnParts.count() > 0 ? copy_->turnParts.idAt(0) : 0;
    showTurnParts();
    showGroups();
}

void TurnPartsSession::rename()
{
    TurnPart* tp = current();
    if (!tp) return;
    // The list is rebuilt below with groups in its labels, so the groups on screen are saved
    // first. tp stays valid, since keepGroups changes the turn part in place.
    keepGroups();
    std::string name = tp->display_name;
    if (!editorPopups().prompt(PROMPT_TITLE, AGH_NAME_INPUT, name, static_cast<int>(kTurnPartNameLen))) return;
    // Cut once more, so the limit does not rest on the prompt alone.
    tp->display_name = CutText(name, kTurnPartNameLen);
    showTurnParts();
}

void TurnPartsSession::move()
{
    TurnPart* tp = current();
    const CoursePart* part = turn_.coursePart;
    // Target turns come from the same course part, so a turn without one has nowhere to move to.
    if (!tp || !part) return;
    // The turn part must take its latest groups and student numbers along, and these may still be
    // only on screen.
    keepGroups();
    std::vector<const Turn*> others;
    for (const Turn* t : part->turns)
        if (t->id != turn_.id) others.push_back(t);
    if (others.empty()) return;
    const int target = chooseTargetTurn(others);
    const Turn* to = target > 0 ? GetElementById(&part->turns, target) : nullptr;
    if (!to) return;
    // The question comes only when a time clash was found; a no leaves the turn part where it is.
    if (targetTutorsBusy(working_.id, *tp, *to) && !editorPopups().confirm(WARNING_TITLE, ESC_TUTOR_ALLOCATED)) return;
    // Taken out of the copy at once but held in moves_ until OK. It is not added to deleted,
    // because it lives on with the same id in another turn.
    auto moved = RemoveElementById(&copy_->turnParts, tp->id);
    moves_.emplace_back(std::move(moved), target);
    current_ = copy_->turnParts.count() > 0 ? copy_->turnParts.idAt(0) : 0;
    showTurnParts();
    showGroups();
}

void TurnPartsSession::select(bool all)
{
    if (all) {
        groups_.addAll();
    } else {
        const int index = ui::getIndex(panel(), "AVAILABLE");
        if (index < 0) return;
        // The selected line is translated by its value, not its position, into the index that
        // groups_ uses.
        groups_.add(groups_.offeredIndexOf(ui::itemValue(panel(), "AVAILABLE", index)));
    }
    // Showing is enough: groups_ holds the choice until the next keepGroups writes it into the
    // turn part.
    groups_.show(panel(), "AVAILABLE", "CHOSEN");
}

void TurnPartsSession::deselect(bool all)
{
    if (all) {
        groups_.removeAll();
    } else {
        const int index = ui::getIndex(panel(), "CHOSEN");
        if (index < 0) return;
        groups_.remove(groups_.chosenIndexOf(ui::itemValue(panel(), "CHOSEN", index)));
    }
    // A group given back is offered only when the rules offer it.
    keepGroups();
    // Both sides are built anew through offered, rather than just moving the line back. A group
    // whose branch is not among the course's branches therefore vanishes from the screen when it
    // is taken out.
    showGroups();
}

void TurnPartsSession::studentsChanged() { keepGroups(); }

// Moves are carried out first, on the sibling turns, and then the copy replaces this turn. The
// moved turn parts have already left the copy, so each ends up in its target only.
bool TurnPartsSession::apply()
{
    CoursePart* part = turn_.coursePart;
    for (auto& [tp, targetId] : moves_) {
        Turn* target = part ? GetElementById(&part->turns, targetId) : nullptr;
        if (!target) continue;
        // The target's turn parts without groups give way to the one that comes.
        for (int i = target->turnParts.count() - 1; i >= 0; --i) {
            // Walking from the end keeps the indexes still to be visited right after a deletion.
            const TurnPart* empty = target->turnParts.at(i);
            if (empty->groups.count() > 0) continue;
            // The id is noted before the object is destroyed, and goes to the caller with those
            // removed by hand.
            deleted.push_back(empty->id);
            DeleteElementByIndex(&target->turnParts, i);
        }
        // Only a target without lengths takes over those of this turn, together with its weeks; a
        // target that has its own keeps both.
        if (target->durations.items.empty()) {
            target->durations = copy_->durations;
            target->fromWeek = copy_->fromWeek;
            target->toWeek = copy_->toWeek;
        }
        // The turn part still points to the turn it came from; lookups of its tutors go through
        // this pointer.
        tp->turn = target;
        // Read beforehand because tp is given away in the call, and C++ does not fix the order in
        // which arguments are evaluated.
        const int id = tp->id;
        if (AddElement(&target->turnParts, id, std::move(tp)) != 0)
            qmzLog(LOG_MINOR, "{AddGroupHandler} Add element failed!");
    }
    // The entries are empty after the hand-over and must not be worked through again.
    moves_.clear();
    copyTurn(&turn_, copy_.get());
    return true;
}

// ---------------------------------------------------------------- the turn parts of a turn

class GroupDetailSession : public EditorSession {
public:
    GroupDetailSession(int panel, const Turn& turn)
    {
        attach(panel, EDITOR_EDIT);
        ui::deleteRows(panel, "LIST", 1, -1);
        // One row per turn part, made before the loop fills them by number.
        ui::insertRows(panel, "LIST", -1, turn.turnParts.count());
        int row = 0;
        for (const TurnPart* tp : turn.turnParts) {
            ++row;
            char placed[64];
            // Hours from half-hour slots: 4 placed of 12 expected gives 2.0 / 6.0.
            std::snprintf(placed, sizeof placed, "%.1f / %.1f", tp->allocated * 0.5, getTurnPartExpectedHours(tp) * 0.5);
            char number[16];
            std::snprintf(number, sizeof number, "%d", row);
            // The brackets make a std::string first; a char array and a plain literal could not be
            // added. Row 2 with the name Lab shows "2 Lab", without a name just "2".
            ui::setCellText(panel, "LIST", row, 1, tp->display_name.empty() ? number : number + (" " + tp->display_name));
            ui::setCellText(panel, "LIST", row, 2, GetGroupString(&tp->groups));
            ui::setCellText(panel, "LIST", row, 3, placed);
            // Coloured once the turn part has its hours placed; otherwise the cell colour is
            // cleared.
            ui::setCellBackColor(panel, "LIST", row, 3,
                                 isTurnPartAllocated(tp) ? settings().colors.AllocColor : ui::COLOR_TRANSPARENT);
        }
        ui::shareColumnWidths(panel, "LIST", {2, 3, 2});  // the groups widest
    }
    bool marksProjectChanged() const override { return false; }
    bool apply() override { return true; }
};

}  // namespace

// False means the turn and the caller's list are as they were, whether the panel did not load or
// the dialog was not confirmed.
bool EditTurnParts(Course& working, Turn& turn, const std::function<int()>& nextTurnPartId, std::vector<int>& deleted)
{
    ScreenPanel screen("dodaj_skupina.ui");
    if (screen.handle() <= 0) return false;
    TurnPartsSession s(screen.handle(), working, turn, nextTurnPartId);
    if (runScreenOn(s) != 1) return false;
    // Appended, so ids from earlier dialogs of the same editing session are kept.
    deleted.insert(deleted.end(), s.deleted.begin(), s.deleted.end());
    return true;
}

void ShowTurnPartGroups(const Course& working, const Turn& turn)
{
    // The placed hours as the lessons stand now.
    auto copy = cloneCourse(&working);
    // Run on a clone, so the caller's working course keeps its own figures.
    RefeshCourseAllocationInfo(copy.get());
    const Turn* shown = nullptr;
    // The turn passed in belongs to the working course; its counterpart with the fresh figures is
    // found in the clone by id.
    for (const CoursePart* cp : copy->courseParts)
        if (const Turn* t = GetElementById(&cp->turns, turn.id)) shown = t;
    if (!shown) return;
    ScreenPanel screen("group_details.ui");
    if (screen.handle() <= 0) return;
    // shown points into copy, which has to live until the screen is closed.
    GroupDetailSession s(screen.handle(), *shown);
    runScreenOn(s);
}

void RegisterTurnPartDialogCallbacks()
{
    using S = TurnPartsSession;
    // One table serves all three dialogs; the handlers that use S are for the group dialog, and
    // the other two need only keys, confirm and cancel.
    registerScreenCallbacks({
        {"DodajSkupinaCallback", panelKeys()},
        {"SelectTurnPartCallback",
         [](int panel, int, int event, void*, int data1, int) {
             S* s = screenSession<S>(panel);
             if (!s) return 0;
             // On a commit data1 is the index of the chosen line. A double click renames the turn
             // part that is current by then.
             if (event == ui::EV_COMMIT) s->turnPartChosen(data1);
             if (event == ui::EV_LEFT_DOUBLE_CLICK) s->rename();
             return 0;
         }},
        {"AddTurnpartCallback", onCommit<S>([](S& s, int) { s.addTurnPart(); })},
        {"DeleteTurnpartCallback", onCommit<S>([](S& s, int) { s.deleteTurnPart(); })},
        {"RenameTurnpartCallback", onCommit<S>([](S& s, int) { s.rename(); })},
        {"MoveTurnpartCallback", onCommit<S>([](S& s, int) { s.move(); })},
        {"UseCustomStudNumCallback", onCommit<S>([](S& s, int) { s.studentsChanged(); })},
        {"ActualStudNumCallback", onCommit<S>([](S& s, int) { s.studentsChanged(); })},
        {"SelectGroupCallback", onCommit<S>([](S& s, int) { s.select(false); })},
        {"SelectAllGroupCallback", onCommit<S>([](S& s, int) { s.select(true); })},
        {"DeselectGroupCallback", onCommit<S>([](S& s, int) { s.deselect(false); })},
        {"DeselectAllGroupCallback", onCommit<S>([](S& s, int) { s.deselect(true); })},
        {"AvailableGroupsCallback",
         [](int panel, int, int event, void*, int, int) {
             // A double click does the same as the button for a single group.
             if (event == ui::EV_LEFT_DOUBLE_CLICK)
                 if (S* s = screenSession<S>(panel)) s->select(false);
             return 0;
         }},
        {"ChosenGroupsCallback",
         [](int panel, int, int event, void*, int, int) {
             if (event == ui::EV_LEFT_DOUBLE_CLICK)
                 if (S* s = screenSession<S>(panel)) s->deselect(false);
             return 0;
         }},
        {"AddGroupConfirmCallback", confirmButton()},
        {"QuitAddGroupCallback", cancelButton()},
        {"SelTurnCallback", panelKeys()},
        {"ChooseTurnCallback", confirmButton()},
        {"CloseSelTurnCallback", cancelButton()},
        {"GrpDetailCallback", panelKeys()},
        {"CloseGrpDetailCallback", cancelButton()},
    });
}
