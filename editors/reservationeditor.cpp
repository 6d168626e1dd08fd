// The reservation (block) editor on the screen kit, and the block menu of
// the availability tables.
#include "editors/reservationeditor.h"

#include <algorithm>
#include <string>

#include "database/dbsession.h"
#include "database/dbsettings.h"
#include "database/dbsync.h"
#include "editors/blockweektable.h"
#include "editors/screenkit.h"
#include "forms/fillers.h"
#include "model/blocked_years.h"
#include "model/calendar.h"
#include "model/collation.h"
#include "model/course.h"
#include "model/group.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/reservations.h"
#include "model/room.h"
#include "model/tutor.h"
#include "model/weektable.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kPanelFile = "reservation.ui";
constexpr const char* kMenuBar = "RES_MENU";
constexpr const char* kMenu = "POPUP";
// Bounds the note twice, in the COMMENT control and in the field binding, so both must go on using
// this one value.
constexpr size_t kNoteLength = 511;

// At least 1 even for an empty time list, so that slotCount() - 1 is a valid upper bound for the
// clamps in the constructor.
int slotCount() { return std::clamp(P().timeList.count, 1, MAX_TIME_SLOTS); }

// One announced tutor or room. `owner` is the address of the PendingBlockEntity that added it and
// serves only as the key by which its destructor finds the entry again.
struct Pending {
    const void* owner = nullptr;
    int entity = 0;
    int id = 0;
    std::function<std::string()> label;
};
std::vector<Pending>& pendingEntities()
{
    static std::vector<Pending> p;
    return p;
}

// The pending tutors or rooms the store does not hold.
void addPending(std::vector<DualItem>& items, int entity)
{
    // Without these items a block's pending tutor or room would appear in neither list, and
    // readBack, which rebuilds the ids from the chosen items, would drop it. Entities the store
    // already holds are skipped because the caller has listed them.
    for (const Pending& p : pendingEntities()) {
        if (p.entity != entity) continue;
        const bool stored = entity == BLOCK_TUTOR ? getTutorById(p.id) != nullptr : getRoomById(p.id) != nullptr;
        if (!stored) items.push_back({p.label ? p.label() : std::to_string(p.id), p.id});
    }
}

// The three pairs of lists: offered and chosen rooms, tutors, groups.
struct ListPair {
    const char* offered;
    const char* chosen;
    const char* add;
    const char* remove;
    const char* addAll;
    const char* removeAll;
};
constexpr ListPair kRooms{"ALL_ROOMS", "SEL_ROOMS", "ADD_ROOMS", "REMOVE_ROOMS", "ADD_ROOMS_ALL", "REMOVE_ROOMS_ALL"};
constexpr ListPair kTutors{"ALL_TUTORS", "SEL_TUTORS", "ADD_TUTORS", "REMOVE_TUTORS", "ADD_TUTORS_ALL",
                           "REMOVE_TUTORS_ALL"};
constexpr ListPair kGroups{"ALL_GROUPS", "SEL_GROUPS", "ADD_GROUPS", "REMOVE_GROUPS", "ADD_GROUPS_ALL",
                           "REMOVE_GROUPS_ALL"};

// Called twice per list, with false for the offered side and true for the chosen side, so each
// item lands in exactly one of them. The order of `all` is kept; an id in `ids` without an item in
// `all` yields nothing.
std::vector<DualItem> splitItems(const std::vector<DualItem>& all, const IntList& ids, bool chosen)
{
    std::vector<DualItem> out;
    for (const DualItem& i : all)
        if (IntListContains(&ids, i.value) == chosen) out.push_back(i);
    return out;
}

// Edits working_, a copy of the caller's block. The constructor brings the copy into range and
// fills the controls, periodChanged and move follow the user's changes, and readBack gathers the
// screen into working_, which validate and questions then judge. Only apply writes to target_, so
// a cancelled edit leaves the caller's block as it was.
class ReservationSession : public EditorSession {
public:
    ReservationSession(int panel, Reservation* target, Map<Reservation>* map);

    void readBack() override;
    std::optional<EditorFailure> validate() override;
    std::vector<EditorQuestion> questions() override;
    bool apply() override;
    // The caller owns the block store and marks the project changed.
    bool marksProjectChanged() const override { return false; }
    std::string helpKey() const override { return "Reservations"; }

    void periodChanged(int control);
    void move(int control, bool all);

private:
    DualList& listOf(const std::string& button, const ListPair** pair);
    void showLists();

    // Neither pointer is owned: the block and the map must outlive the session. The map is only
    // consulted for overlaps; a new block is not inserted into it here.
    Reservation* target_;
    Map<Reservation>* map_;
    Reservation working_;
    int last_ = 0;  // END: the last slot
    // Bound to the addresses of working_'s members and of last_, so those must stay in place as
    // long as the session is used.
    FieldBinder fields_;
    DualList rooms_, tutors_, groups_;
};

// Order matters here: the copy is clamped before the fields are bound and shown, and the combo
// boxes are filled before fields_.show selects values in them. An id of 0 in the target opens the
// editor in its add mode.
ReservationSession::ReservationSession(int panel, Reservation* target, Map<Reservation>* map)
    : target_(target), map_(map)
{
    attach(panel, target->id == 0 ? EDITOR_ADD : EDITOR_EDIT);
    CopyReservation(&working_, target);
    working_.type = std::clamp(working_.type, 1, 6);
    // The start of each period is clamped first because it is the lower bound for its end. Stored
    // weeks 30 to 12 become 30 to 30, and days 5 to 9 become 5 to 6.
    working_.fromWeek = std::clamp(working_.fromWeek, 1, 52);
    working_.toWeek = std::clamp(working_.toWeek, working_.fromWeek, 52);
    working_.fromDay = std::clamp(working_.fromDay, 0, 6);
    working_.toDay = std::clamp(working_.toDay, working_.fromDay, 6);
    working_.start = std::clamp(working_.start, 0, slotCount() - 1);
    // The screen shows a last slot where the block stores a duration. Start 2 with duration 3
    // gives min(slots, 5) - 1 = 4; a duration of 0 counts as 1, and a block running past the time
    // list is cut at its last slot.
    last_ = std::clamp(std::min(slotCount(), working_.start + std::max(1, working_.duration)) - 1, working_.start,
                       slotCount() - 1);

    // The form's (localised) items are the six types: values 1..6, each in its colour.
    if (ui::itemCount(panel, "BLOCKTYPE") != 6) {
        ui::clearItems(panel, "BLOCKTYPE");
        for (int t = 1; t <= 6; ++t) ui::insertItem(panel, "BLOCKTYPE", -1, std::to_string(t), t);
    }
    for (int t = 1; t <= 6; ++t) {
        // Items are addressed from 0 while types start at 1, hence t - 1. The values are set even
        // on the form's own items, since the BLOCKTYPE binding exchanges types by value.
        ui::setItemValue(panel, "BLOCKTYPE", t - 1, t);
        ui::setItemTextColor(panel, "BLOCKTYPE", t - 1, mapColorInv(t));
    }
    ui::clearItems(panel, "OWNER");
    // Value 0 stands for a block without an owner; the tutors follow with their ids as values.
    ui::insertItem(panel, "OWNER", -1, SRO_NO_ROOM, 0);
    std::vector<const Tutor*> tutors;
    for (const Tutor& t : P().tutorArray) tutors.push_back(&t);
    // Sorts pointers, so the project's own tutor order is untouched. The sorted list serves both
    // OWNER and the tutor lists below; tutors with equal names keep their stored order.
    std::stable_sort(tutors.begin(), tutors.end(),
                     [](const Tutor* a, const Tutor* b) { return CustStrICmpTutor(tutorFullName(*a), tutorFullName(*b)) < 0; });
    for (const Tutor* t : tutors) ui::insertItem(panel, "OWNER", -1, tutorFullName(*t), t->id);
    FillWeekFromToLists(panel, "FROM_WEEK", "TO_WEEK");
    FillDOWCombo(panel, "FROM_DAY");
    FillDOWCombo(panel, "TO_DAY");
    ui::clearItems(panel, "BEGIN");
    ui::clearItems(panel, "END");
    for (int s = 0; s < slotCount(); ++s) {
        const char* from = GetStartTime(s);
        const char* to = GetEndTime(s);
        // A slot without a time is labelled with its number counted from 1, while the item's value
        // stays the slot index counted from 0: slot 0 reads "1".
        ui::insertItem(panel, "BEGIN", -1, from ? from : std::to_string(s + 1), s);
        ui::insertItem(panel, "END", -1, to ? to : std::to_string(s + 1), s);
    }
    ui::setMaxLength(panel, "COMMENT", static_cast<int>(kNoteLength));

    fields_.choice("BLOCKTYPE", &working_.type)
        .pick("OWNER", &working_.owner)
        .text("COMMENT", &working_.note, kNoteLength)
        .choice("FROM_WEEK", &working_.fromWeek)
        .choice("TO_WEEK", &working_.toWeek)
        .choice("FROM_DAY", &working_.fromDay)
        .choice("TO_DAY", &working_.toDay)
        .choice("BEGIN", &working_.start)
        .choice("END", &last_);
    fields_.show(panel);

    std::vector<DualItem> rooms, tutorItems, groups;
    for (const Room& r : P().roomArray) rooms.push_back({ComposeRoomNameWithNumOfSeats(r), r.id});
    for (const Tutor* t : tutors) tutorItems.push_back({tutorFullName(*t), t->id});
    for (const Group* g : P().groupMap) groups.push_back({g->name, g->id});
    // Must come before the split below, so that pending entities are sorted into offered or chosen
    // like the stored ones. Groups have no pending form.
    addPending(rooms, BLOCK_ROOM);
    addPending(tutorItems, BLOCK_TUTOR);
    rooms_.setItems(splitItems(rooms, working_.rooms, false), splitItems(rooms, working_.rooms, true));
    tutors_.setItems(splitItems(tutorItems, working_.tutors, false), splitItems(tutorItems, working_.tutors, true));
    groups_.setItems(splitItems(groups, working_.groups, false), splitItems(groups, working_.groups, true));
    // Groups the user may not edit stay on their side; move detects this by counting and tells the
    // user. Rooms and tutors get no such test.
    groups_.setPermission([](const DualItem& i) { return CanEditGroup(i.value) != 0; });
    showLists();
}

void ReservationSession::showLists()
{
    rooms_.show(panel(), kRooms.offered, kRooms.chosen);
    tutors_.show(panel(), kTutors.offered, kTutors.chosen);
    groups_.show(panel(), kGroups.offered, kGroups.chosen);
}

// Finds the list a button belongs to by the button's name. For an unknown name `pair` becomes null
// and the returned reference is only a filler, so callers must test `pair` before using the list.
DualList& ReservationSession::listOf(const std::string& button, const ListPair** pair)
{
    for (const ListPair* p : {&kRooms, &kTutors, &kGroups}) {
        if (button == p->add || button == p->remove || button == p->addAll || button == p->removeAll) {
            *pair = p;
            return p == &kRooms ? rooms_ : p == &kTutors ? tutors_ : groups_;
        }
    }
    *pair = nullptr;
    return rooms_;
}

// Handles all twelve list buttons. The name decides list and direction; the number of items that
// should move is then compared with how far the source list really shrank.
void ReservationSession::move(int control, bool all)
{
    const int p = panel();
    const std::string name = ui::ctrlName(p, control);
    const ListPair* pair = nullptr;
    DualList& list = listOf(name, &pair);
    if (!pair) return;
    const bool adding = name == pair->add || name == pair->addAll;
    const char* from = adding ? pair->offered : pair->chosen;
    // Measured on the side the items leave, and again after the moves.
    const size_t before = (adding ? list.offered() : list.chosen()).size();
    size_t wanted = 0;
    if (all) {
        wanted = before;
        if (adding) list.addAll();
        else list.removeAll();
    } else {
        // The ticked items, from the last so that the earlier ones keep their places.
        for (int i = ui::itemCount(p, from) - 1; i >= 0; --i) {
            if (!ui::isItemChecked(p, from, i)) continue;
            ++wanted;
            if (adding) list.add(i);
            else list.remove(i);
        }
    }
    const size_t moved = before - (adding ? list.offered() : list.chosen()).size();
    // With three items ticked and one held back by the permission, wanted is 3 and moved is 2, so
    // the message appears once, however many were refused. The permitted items have moved all the
    // same.
    if (moved < wanted) editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
    // Redrawn only now: the loop above reads the ticks from the control by index, which must match
    // the list as it was before the moves.
    showLists();
}

// Reads just the control that changed, then repairs its pair. With BEGIN 2 and END 4, moving BEGIN
// to 6 sets END to 6; moving END to 1 instead sets BEGIN to 1.
void ReservationSession::periodChanged(int control)
{
    const int p = panel();
    const std::string name = ui::ctrlName(p, control);
    fields_.readOne(p, name);
    // Each pair stays in order: the other end follows the one moved.
    struct Pair {
        const char* first;
        const char* second;
        int* a;
        int* b;
    };
    const Pair pairs[] = {{"BEGIN", "END", &working_.start, &last_},
                          {"FROM_DAY", "TO_DAY", &working_.fromDay, &working_.toDay},
                          {"FROM_WEEK", "TO_WEEK", &working_.fromWeek, &working_.toWeek}};
    for (const Pair& pr : pairs) {
        // Equal ends are in order and mean a single slot, day or week.
        if (*pr.a <= *pr.b) continue;
        if (name == pr.first) {
            *pr.b = *pr.a;
            fields_.showOne(p, pr.second);
        } else if (name == pr.second) {
            *pr.a = *pr.b;
            fields_.showOne(p, pr.first);
        }
    }
}

// Rebuilds working_ from the screen; validate, questions and apply rely on it. Ends still in the
// wrong order are swapped here, so a period is never stored reversed.
void ReservationSession::readBack()
{
    fields_.read(panel());
    if (working_.toWeek < working_.fromWeek) std::swap(working_.fromWeek, working_.toWeek);
    if (working_.toDay < working_.fromDay) std::swap(working_.fromDay, working_.toDay);
    if (last_ < working_.start) std::swap(working_.start, last_);
    // Both ends count: slots 2 to 4 give a duration of 3. It must follow the swap above, otherwise
    // it could come out as zero or negative.
    working_.duration = last_ - working_.start + 1;
    // Emptied first because the loops below only add; a second reading would otherwise keep items
    // the user has taken out since.
    working_.rooms = IntList();
    working_.tutors = IntList();
    working_.groups = IntList();
    for (int id : rooms_.chosenValues()) AddToIntList(&working_.rooms, id);
    for (int id : tutors_.chosenValues()) AddToIntList(&working_.tutors, id);
    for (int id : groups_.chosenValues()) AddToIntList(&working_.groups, id);
}

std::optional<EditorFailure> ReservationSession::validate()
{
    // A block needs at least one room, tutor or group, as nothing would be blocked without one.
    // The failure names the list of offered rooms as its control.
    if (working_.rooms.count() == 0 && working_.tutors.count() == 0 && working_.groups.count() == 0)
        return EditorFailure{ERROR_TITLE, RES_VALIDATION_FAILED_TEXT, kRooms.offered};
    return std::nullopt;
}

// An overlap is only asked about, not refused: the question is returned as a warning instead of a
// failure.
std::vector<EditorQuestion> ReservationSession::questions()
{
    working_.id = target_->id;  // the edited block does not overlap itself
    if (IsReservationOverlapping(&working_, map_)) return {{WARNING_TITLE, RES_OVERLAP_TEXT, ""}};
    return {};
}

bool ReservationSession::apply()
{
    // The id stays the target's, so a new block leaves the editor still with id 0 and its caller
    // has to give it one.
    working_.id = target_->id;
    working_.status = 2;
    working_.syncState = 1;  // changed here: the next synchronisation writes it
    CopyReservation(target_, &working_);
    return true;
}

// ---------------------------------------------------------------- the block menu

// The block the menu was opened on (its commands run inside runPopupMenu).
struct MenuState {
    BlockStore* store = nullptr;
    Reservation* block = nullptr;
    int week = 0;
    int result = BLOCK_MENU_NONE;
};
MenuState* gMenu = nullptr;

// Serves both Add and Edit. A cancelled or failed editor leaves the result at BLOCK_MENU_NONE;
// after OK an id of 0 still marks the block as new, since the editor assigns none.
void menuEdit()
{
    if (!gMenu || !gMenu->block) return;
    if (EditReservation(gMenu->block, gMenu->store->map) != 0) return;
    gMenu->result = gMenu->block->id == 0 ? BLOCK_MENU_NEW : BLOCK_MENU_CHANGED;
}

void menuDelete(bool week)
{
    if (!gMenu || !gMenu->block || gMenu->block->id == 0) return;
    // Kept apart from the block, which may be gone after the deletion. The map is then asked by
    // id: deleting one week of a longer block reports a change, deleting the only week reports a
    // deletion.
    const int id = gMenu->block->id;
    const int r = week ? DeleteBlockWeek(*gMenu->store, id, gMenu->week) : DeleteBlock(*gMenu->store, id);
    if (r != 0) return;
    gMenu->result = GetReservationById(gMenu->store->map, id) ? BLOCK_MENU_CHANGED : BLOCK_MENU_DELETED;
}

// Not a plain test: a refusal also shows the rights message, so callers put it last, after the
// checks that fail silently.
bool refusedByRights(const Reservation* r)
{
    if (IsReservationEditable(r)) return false;
    editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- interface

IdCounter ReservationIdCounter(const Map<Reservation>& map, const std::vector<int>& deleted)
{
    IdCounter ids;
    // Both the map's maxId and the ids actually present are seen, then the deleted ones, so that a
    // new block never takes over the id of a deleted one.
    ids.see(map.maxId);
    for (const Reservation* r : map) ids.see(r->id);
    ids.seeAll(deleted);
    ids.see(LastDatabaseReservationId());
    return ids;
}

int LastDatabaseReservationId()
{
    // Quiet: an editor opening must not stop at a database popup.
    ExportDbAction action(true);
    // Only a failed connection is logged; other unconnected states return 0 quietly. The caller
    // then counts from the ids of the map and the deleted list alone.
    if (!action.connected()) {
        if (action.state() == ExportDbAction::Failed)
            qmzLog(LOG_WARNING, "The database could not be reached for the last reservation id");
        return 0;
    }
    int largest = 0;
    if (DBLargestReservationId(action.db(), &largest) != 0) {
        qmzLog(LOG_WARNING, "The last reservation id of the database could not be read");
        return 0;
    }
    return largest;
}

int EditReservation(Reservation* reservation, Map<Reservation>* map)
{
    if (!reservation) return 1;
    RegisterReservationEditorCallbacks();
    const int panel = LoadEditorPanel(kPanelFile);
    if (panel < 0) {
        qmzLog(LOG_MAJOR, "The reservation panel cannot be loaded (%s)", ui::lastErrorDetail().c_str());
        return -1;
    }
    // The inner scope ends the session before its panel is discarded. The runner's 1 is turned
    // into this function's 0, and other results into 1.
    int result = 0;
    {
        ReservationSession session(panel, reservation, map);
        result = ModalRunner::run(session);
    }
    ui::discardPanel(panel);
    return result == 1 ? 0 : 1;
}

// Loads the menu, runs it modally and returns what its commands left in `state`. After
// BLOCK_MENU_DELETED the caller must not touch `reservation` again.
int HandleReservationRightClick(int panel, int x, int y, BlockStore& store, Reservation* reservation, int week)
{
    if (!reservation || !store.map) return BLOCK_MENU_NONE;
    RegisterReservationEditorCallbacks();
    const int bar = ui::loadMenuBar(panel, kPanelFile, kMenuBar);
    if (bar <= 0) {
        qmzLog(LOG_MAJOR, "The reservation menu cannot be loaded (%s)", ui::lastErrorDetail().c_str());
        return BLOCK_MENU_NONE;
    }
    const bool fresh = reservation->id == 0;
    const std::pair<const char*, const std::string*> items[] = {{"RES_ADD", &RES_ADD_ITEM_TEXT},
                                                                {"RES_EDIT", &RES_EDIT_ITEM_TEXT},
                                                                {"RES_DELETE", &RES_DELETE_ITEM_TEXT},
                                                                {"RES_DELETE_WEEK", &RES_DELETE_WEEK_ITEM_TEXT}};
    for (const auto& [item, text] : items) {
        ui::setMenuItemLabel(bar, item, *text);
        // For a new block only Add is enabled; for a stored one Add is dimmed and the other three
        // are enabled.
        ui::setMenuItemDimmed(bar, item, (std::string(item) == "RES_ADD") != fresh);
    }
    MenuState state{&store, reservation, week, BLOCK_MENU_NONE};
    // The former state is put back afterwards, so a menu opened while another is running does not
    // leave gMenu pointing at a finished call's local variable.
    MenuState* previous = gMenu;
    gMenu = &state;
    ui::runPopupMenu(bar, kMenu, panel, y, x);
    gMenu = previous;
    ui::discardMenuBar(bar);
    return state.result;
}

int DeleteBlock(BlockStore& store, int id)
{
    const Reservation* r = GetReservationById(store.map, id);
    if (!r || refusedByRights(r)) return -1;
    // The id is noted before the block leaves the map. `deleted` and `ids` are optional; `ids`
    // sees it too, so it is not handed out again. After the removal `r` is no longer valid.
    if (store.deleted) store.deleted->push_back(id);
    if (store.ids) store.ids->see(id);
    RemoveElementById(store.map, id);
    return 0;
}

int DeleteBlockWeek(BlockStore& store, int id, int week)
{
    Reservation* r = GetReservationById(store.map, id);
    // The rights come last, so a week outside the block is refused without a message.
    if (!r || week < r->fromWeek || week > r->toWeek || refusedByRights(r)) return -1;
    // A one-week block would be left without weeks, so it is deleted whole and its id recorded as
    // deleted.
    if (r->fromWeek == r->toWeek) return DeleteBlock(store, id);
    r->syncState = 1;
    if (week == r->fromWeek) {
        r->fromWeek = week + 1;
    } else if (week == r->toWeek) {
        r->toWeek = week - 1;
    } else {
        // Splitting weeks 10 to 20 at week 15 leaves this block 10 to 14 and makes a new one for
        // 16 to 20. The clone has to be taken before toWeek is cut, because it keeps the old last
        // week.
        std::unique_ptr<Reservation> later = CloneReservation(r);
        later->fromWeek = week + 1;
        later->status = 0;
        r->toWeek = week - 1;
        IdCounter local;
        // Without a counter from the caller one is built for this split alone, which also asks the
        // database for its largest id.
        if (!store.ids) local = ReservationIdCounter(*store.map, store.deleted ? *store.deleted : std::vector<int>{});
        IdCounter& ids = store.ids ? *store.ids : local;
        ids.see(store.map->maxId);
        later->id = ids.next();
        InsertElement(store.map, std::move(later));
    }
    return 0;
}

// Weeks, day and slots must all meet before shared resources are looked at. Then one common room,
// group or tutor is enough.
bool ReservationOverlapsWithSchedule(const Reservation* r, const Schedule* s)
{
    if (!r || !s) return false;
    if (!PeriodsOverlap(r->fromWeek, r->toWeek, s->fromWeek, s->toWeek)) return false;
    if (s->day < r->fromDay || s->day > r->toDay) return false;
    // Passes first and last slot: start 2 with duration 3 goes in as 2 to 4.
    if (!PeriodsOverlap(r->start, r->start + r->duration - 1, s->start, s->start + s->duration - 1)) return false;
    if (IntListContains(&r->rooms, s->room_id)) return true;
    // The lesson's groups and tutors hang on its turn part; when that is not found, only the room
    // compared above can make it overlap.
    const TurnPart* tp = getTurnPartByCourseAndId(s->course_id, s->turn_part_id);
    if (!tp) return false;
    if (IntListContainsAny(&tp->groups, &r->groups)) return true;
    return tp->turn && IntListContainsAny(&tp->turn->tutors, &r->tutors);
}

bool IsReservationOverlappingWithSchedules(const Reservation* r)
{
    for (const Schedule& s : P().scheduleArray)
        if (ReservationOverlapsWithSchedule(r, &s)) return true;
    return false;
}

const Reservation* IsReservationOverlappingWithReservations(const Reservation* r, const Map<Reservation>* map)
{
    // The id test keeps a stored block from matching itself, which is why questions() sets the id
    // of the edited copy first.
    if (!r || !map) return nullptr;
    for (const Reservation* other : *map)
        if (other->id != r->id && ReservationsOverlap(r, other)) return other;
    return nullptr;
}

bool IsReservationOverlapping(const Reservation* r, const Map<Reservation>* map)
{
    return IsReservationOverlappingWithReservations(r, map) || IsReservationOverlappingWithSchedules(r);
}

// The label is kept as a function and called at each opening of the editor, so whatever it
// captures must live as long as this object.
PendingBlockEntity::PendingBlockEntity(int entity, int id, std::function<std::string()> label)
{
    pendingEntities().push_back({this, entity, id, std::move(label)});
}

PendingBlockEntity::~PendingBlockEntity()
{
    auto& p = pendingEntities();
    p.erase(std::remove_if(p.begin(), p.end(), [this](const Pending& e) { return e.owner == this; }), p.end());
}

// Runs before each load of the form or its menu. The two move buttons differ only in the flag for
// all items; the menu commands ignore their arguments and find their block through gMenu.
void RegisterReservationEditorCallbacks()
{
    using S = ReservationSession;
    registerScreenCallbacks({
        {"ReservationHelpCallback", panelKeys()},
        {"ReservationConfirmCallback", confirmButton()},
        {"ReservationCancelCallback", cancelButton()},
        {"ReservationPeriodCallback", onCommit<S>([](S& s, int control) { s.periodChanged(control); })},
        {"ReservationAddRemoveCallback", onCommit<S>([](S& s, int control) { s.move(control, false); })},
        {"ReservationAddRemoveAllCallback", onCommit<S>([](S& s, int control) { s.move(control, true); })},
    });
    ui::registerMenuCallback("AddEditReservationCallback", [](int, int, void*, int) { menuEdit(); });
    ui::registerMenuCallback("DeleteReservationCallback", [](int, int, void*, int) { menuDelete(false); });
    ui::registerMenuCallback("DeleteWeekCallback", [](int, int, void*, int) { menuDelete(true); });
}
