// The room chooser and the room editor. The editor works on a copy of the
// room and a copy of the reservations (its availability table); every
// control writes into the copy as the user changes it, so a refresh (a new
// city, strict use) shows the user's values again; OK stores the room (a new
// one under the id the table was opened with) and writes the blocks back.
// The chooser's delete, sort and moves change the model at once.
#include "editors/roomscreens.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editors/availability.h"
#include "editors/editorframe.h"
#include "editors/recordscreens.h"
#include "editors/reservationeditor.h"
#include "editors/screenkit.h"
#include "editors/tutorscreens.h"
#include "editors/vocabularyscreens.h"
#include "forms/fillers.h"
#include "forms/listutil.h"
#include "model/blocked_years.h"
#include "model/cascade.h"
#include "model/collation.h"
#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/room.h"
#include "model/services.h"
#include "model/settings.h"
#include "model/textformat.h"
#include "model/trim.h"
#include "platform/ui/ui.h"

namespace ui = vt::ui;

namespace {

constexpr const char* kChooserFile = "izberi_prostor.ui";
constexpr const char* kEditorFile = "prostor.ui";

// What the user expects to find again: the chooser's exam-hall filter.
bool gExamHallsOnly = false;

// The id is the stored room's after the editor's OK, or 0 when the chooser changed the list as a
// whole. Without an installed hook the call does nothing.
void roomsChanged(int id)
{
    if (auto& h = entityListHooks().roomsChanged) h(id);
}

bool storeFull() { return RefusedAsFull(P().roomArray.size(), MAX_ROOMS, ERO_STORE_FULL); }

// ---------------------------------------------------------------- the editor

class RoomSession : public RecordEditorSession, public AvailabilityHost {
public:
    // The binder keeps the addresses of working_'s members, so later changes of room assign into
    // working_ and never replace the object. The bindings come before start(), because start()
    // ends in refresh(), which already shows bound fields.
    RoomSession(int panel, int mode, const Room& room, int week) : week_(week)
    {
        fields_.text("NAME", &working_.name, ROOM_NAME_LEN)
            .text("NAME_TRANSLATION", &working_.name_translation, ROOM_NAME_TRANSLATION_LEN)
            .number("SEATS", &working_.num_of_seats)
            .number("PRIORITY", &working_.priority)
            .number("SEATS_X", &working_.seats_columns)
            .number("SEATS_Y", &working_.seats_rows)
            .number("SHOW_ON_WEB", &working_.show_on_web)
            .number("CONFERENCE_HALL", &working_.conference_hall)
            .number("MEETING_ROOM", &working_.meeting_room)
            .number("FINAL_EXAM", &working_.final_exam)
            .number("STRICT", &working_.strict);
        start(panel, mode, room);
    }

    BlockWeekTable* blockTable() override { return table_.get(); }
    std::string helpKey() const override { return "Prostor"; }
    // Afterwards blockTable() returns null, which is why refresh() and addNext() test table_
    // before they use it.
    void discard() override
    {
        table_.reset();
        pending_.reset();
    }
    // Stays 0 until apply() has succeeded. After several rooms added with ADD_NEXT it is the id of
    // the last one stored, even if the screen is then left without storing the next.
    int storedId() const { return storedId_; }

    void readBack() override
    {
        fields_.read(panel());
        // The roles and the properties are not bound in fields_, since several controls make up
        // one value; each has its own reader.
        readRoles();
        readProperties();
    }

    std::optional<EditorFailure> validate() override
    {
        // Only a trimmed copy is tested: a name of three blanks is refused, while " A1" passes and
        // keeps its blank in working_.
        if (TrimmedCopy(working_.name).empty()) return EditorFailure{ERROR_TITLE, ERO_NO_NAME, "NAME"};
        return std::nullopt;
    }

    bool apply() override
    {
        // Read before attach() below switches the mode, since both the capacity check and
        // StoreRoom depend on it.
        const bool adding = mode() == EDITOR_ADD;
        if (adding && storeFull()) return false;
        Room* r = StoreRoom(working_, adding);
        if (!r) {
            qmzLog(LOG_MAJOR, "Room %d could not be stored", working_.id);
            editorPopups().message(ERROR_TITLE, fmtMsg(ERO_STORE_FULL, MAX_ROOMS));
            return false;
        }
        // The blocks follow only once the room itself is stored, so a refused room leaves the
        // project's reservations as they were. table_ must exist here: apply() cannot run after
        // discard().
        table_->writeBack();
        storedId_ = r->id;
        // From here the session edits a room that exists. A second confirm on the same screen then
        // updates it instead of adding it again.
        attach(panel(), EDITOR_EDIT);
        roomsChanged(storedId_);
        return true;
    }

    // OK and next: store, redraw, then a new room on the same screen and week.
    void addNext()
    {
        if (!confirmAndStay()) return;
        // start() replaces the table, so the week the user moved to is saved first; the next room
        // opens on that week.
        week_ = table_ ? table_->week() : week_;
        // The room just stored may have taken the last place. With MAX_ROOMS - 1 rooms before, the
        // store is now full, and the screen closes with 1, the result of a successful confirm,
        // because that room was stored.
        if (storeFull()) {
            ModalRunner::close(*this, 1);
            return;
        }
        start(panel(), EDITOR_ADD, newRoom());
        ui::setFocus(panel(), "NAME");
    }

    // A control the user changed goes into the working copy at once.
    void fieldChanged(int control)
    {
        // The control's name selects the reader: the PROPERTIES list and the ROLE_ boxes are read
        // as a whole, any other control through its binding. A new control using this callback
        // therefore needs a binding in the constructor.
        const std::string name = ui::ctrlName(panel(), control);
        if (name == "PROPERTIES") readProperties();
        else if (name.rfind("ROLE_", 0) == 0) readRoles();
        else fields_.readOne(panel(), name);
    }
    void cityChanged()
    {
        working_.city_id = ui::intValue(panel(), "CITY", 0);
        // A building belongs to one city, so the old choice would not be in the list that
        // refresh() fills for the new city.
        working_.building_id = 0;
        refresh();
    }
    void buildingChanged() { working_.building_id = ui::intValue(panel(), "BUILDING", 0); }
    void strictChanged()
    {
        // Stored before refresh(), which writes STRICT back from working_ and would otherwise undo
        // the click.
        working_.strict = ui::intValue(panel(), "STRICT", 0);
        refresh();
    }

    // Static, because AddNewRoom needs the record before a session exists. The id is fixed here,
    // so blocks entered before the room is stored already refer to it.
    static Room newRoom()
    {
        Room r;
        initRoom(&r);
        clearRoom(&r);
        r.id = getNextRoomId(P().roomArray);
        r.num_of_seats = settings().defaultSeats;
        return r;
    }

private:
    // Puts a room on the panel, both at opening and for each further room of addNext(). working_
    // is filled first, since the pending entity, the table and the controls are all set up from
    // it.
    void start(int panel, int mode, const Room& room)
    {
        attach(panel, mode);
        working_ = room;
        // A room being added can have blocks before it is stored.
        pending_.reset();
        // Stands in for the room while the store does not know its id yet. Its name is read from
        // the control at each call, so it follows what the user types.
        if (mode == EDITOR_ADD)
            pending_ = std::make_unique<PendingBlockEntity>(BLOCK_ROOM, room.id,
                                                            [this] { return TrimmedCopy(ui::text(this->panel(), "NAME")); });
        const int p = panel;
        ui::setVisible(p, "ADD_NEXT", mode == EDITOR_ADD);
        ui::setMaxLength(p, "NAME", static_cast<int>(ROOM_NAME_LEN));
        ui::setText(p, "NAME", working_.name);
        ui::setInt(p, "SEATS", working_.num_of_seats);
        // Each role is one character of the string, '1' for ticked, in the order P, A, O. A string
        // that is too short counts as unticked: "10" ticks P and leaves A and O clear.
        ui::setInt(p, "ROLE_P", working_.reservation_roles.size() > 0 && working_.reservation_roles[0] == '1');
        ui::setInt(p, "ROLE_A", working_.reservation_roles.size() > 1 && working_.reservation_roles[1] == '1');
        ui::setInt(p, "ROLE_O", working_.reservation_roles.size() > 2 && working_.reservation_roles[2] == '1');
        ui::clearItems(p, "PROPERTIES");
        for (const Property& prop : P().roomPropertyList.items) ui::insertItem(p, "PROPERTIES", -1, prop.name, prop.id);
        PrepareCityCombo(p, "CITY", SRO_NO_ROOM);
        // The old table is destroyed before the new one is built on the same panel; a plain
        // assignment would build the new one first.
        table_.reset();
        table_ = std::make_unique<BlockWeekTable>(p, AvailabilityOptions(BLOCK_ROOM, working_.id), week_);
        refresh();
    }

    // The table of the shown week, and every option from the working copy.
    void refresh()
    {
        // Shows what can depend on the city or on strict use. NAME, SEATS and the roles are set
        // only in start(), so their controls keep what the user typed.
        const int p = panel();
        if (table_) table_->refresh();
        for (int i = 0; i < ui::itemCount(p, "PROPERTIES"); ++i)
            ui::setItemChecked(p, "PROPERTIES", i,
                               IntListContains(&working_.room_properties, ui::itemValue(p, "PROPERTIES", i, -1)));
        ui::setInt(p, "CITY", working_.city_id);
        // The buildings of the city must be listed before the choice is set, as the value has to
        // be among the items.
        PrepareBuildingCombo(p, "BUILDING", working_.city_id);
        ui::setInt(p, "BUILDING", working_.building_id);
        for (const char* c : {"STRICT", "PRIORITY", "FINAL_EXAM", "SEATS_X", "SEATS_Y", "MEETING_ROOM",
                              "NAME_TRANSLATION", "CONFERENCE_HALL", "SHOW_ON_WEB"})
            fields_.showOne(p, c);
    }

    void readRoles()
    {
        const int p = panel();
        // Builds exactly three characters, in the positions start() reads: P and O ticked without
        // A gives "101". Changing the order here means changing it there too.
        working_.reservation_roles = std::to_string(ui::intValue(p, "ROLE_P") ? 1 : 0) +
                                     std::to_string(ui::intValue(p, "ROLE_A") ? 1 : 0) +
                                     std::to_string(ui::intValue(p, "ROLE_O") ? 1 : 0);
    }

    void readProperties()
    {
        const int p = panel();
        // The list is rebuilt from the ticks, so an unticked property disappears without a
        // separate removal.
        ClearIntList(&working_.room_properties);
        for (int i = 0; i < ui::itemCount(p, "PROPERTIES"); ++i)
            if (ui::isItemChecked(p, "PROPERTIES", i))
                AddToIntListIN(&working_.room_properties, ui::itemValue(p, "PROPERTIES", i, -1));
    }

    Room working_;
    FieldBinder fields_;
    std::unique_ptr<BlockWeekTable> table_;
    std::unique_ptr<PendingBlockEntity> pending_;
    int week_ = 1;
    int storedId_ = 0;
};

// Returns the id stored, 0 when the screen was left without storing, or -1 when the panel could
// not be loaded. EditRoom and AddNewRoom both rely on these three ranges.
int runRoomEditor(int mode, const Room& room)
{
    RegisterRoomScreenCallbacks();
    const int panel = LoadEditorPanel(kEditorFile);
    if (panel <= 0) {
        qmzLog(LOG_MAJOR, "The panel %s cannot be loaded (%s)", kEditorFile, ui::lastErrorDetail().c_str());
        return -1;
    }
    int stored = 0;
    {
        // The inner block ends the session, and with it the table that works on the panel, before
        // the panel is discarded. The id is copied out before that.
        RoomSession session(panel, mode, room, EditorSelectedWeek());
        runScreen(session);
        stored = session.storedId();
    }
    // The panel may already be gone when the screen returns, so it is discarded only if it still
    // exists.
    if (ui::isPanel(panel)) ui::discardPanel(panel);
    return stored;
}

// ---------------------------------------------------------------- the chooser

class RoomChooserSession : public RecordChooserSession {
public:
    explicit RoomChooserSession(int panel)
    {
        attach(panel, EDITOR_EDIT);
        ui::setInt(panel, "EXAM_HALLS", gExamHallsOnly);
        refresh(0);
    }
    std::string helpKey() const override { return "IzberiProstor"; }

    // The rooms in store order (only final exam halls when asked).
    void refresh(int keep) override
    {
        const int p = panel();
        // With no room asked for, the current choice is kept. It has to be read before the list is
        // cleared.
        if (keep <= 0 && ui::getIndex(p, "RING") >= 0) keep = ui::intValue(p, "RING", 0);
        ui::clearItems(p, "RING");
        for (const Room& r : P().roomArray)
            if (!gExamHallsOnly || r.final_exam) ui::insertItem(p, "RING", -1, ComposeRoomNameWithProperties(r), r.id);
        // A room that is no longer listed, because it was deleted or filtered out, gives way to
        // the first item.
        const int at = ui::indexOfValue(p, "RING", keep);
        if (ui::itemCount(p, "RING") > 0) ui::setIndex(p, "RING", at >= 0 ? at : 0);
        const bool none = P().roomArray.empty();
        const bool empty = ui::itemCount(p, "RING") == 0;
        // The filter can be switched off even when no room exists; it is dimmed only when there
        // are no rooms and it is already off.
        ui::setDimmed(p, "EXAM_HALLS", none && !gExamHallsOnly);
        for (const char* c : {"EDIT", "DELETE", "UP", "DOWN"}) ui::setDimmed(p, c, none || empty);
    }

    // AddNewRoom gives 0 or -1 when nothing was stored, and refresh() treats both as "keep the
    // present choice".
    void add() { refresh(AddNewRoom()); }

    void edit() override
    {
        const int id = chosen();
        if (id <= 0) return;
        EditRoom(id);
        refresh(id);
    }

    void remove()
    {
        const int id = chosen();
        if (id <= 0) return;
        if (!IsRoomEditable(id)) {
            editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
            return;
        }
        if (!editorPopups().confirm(DELETE_TITLE, ERO_DELETE_TEXT)) return;
        // Found while the room is still in the list; after the deletion there would be no position
        // to start from.
        const int next = neighbourOfChosen();
        CascadeDeleteRoom(id);
        changed(next);
    }

    // Rooms sorted by name (the program's collation, case ignored); equal
    // names keep their order.
    void sort()
    {
        RoomArray& rooms = P().roomArray;
        for (size_t i = 0; i < rooms.size(); ++i)
            for (size_t j = i + 1; j < rooms.size(); ++j)
                if (CustStrICmp(rooms[i].name, rooms[j].name) > 0) swapRooms(&rooms[i], &rooms[j]);
        changed(0);
        ui::setFocus(panel(), "RING");
    }

    // The chosen room changes places with the one listed above or below it.
    void move(int control)
    {
        const int p = panel();
        const int index = ui::getIndex(p, "RING");
        // The neighbour is the one shown, not the one next in the store. With A, B, C stored and B
        // hidden by the filter, moving C up swaps it with A and leaves C, B, A.
        const int other = ui::ctrlName(p, control) == "UP" ? index - 1 : index + 1;
        if (index < 0 || other < 0 || other >= ui::itemCount(p, "RING")) return;
        const int id = chosen();
        // List positions and store positions differ under the filter, so both rooms are looked up
        // by id.
        const int a = getRoomIndexById(P().roomArray, id);
        const int b = getRoomIndexById(P().roomArray, ui::itemValue(p, "RING", other, 0));
        if (a < 0 || b < 0) return;
        swapRooms(&P().roomArray[static_cast<size_t>(a)], &P().roomArray[static_cast<size_t>(b)]);
        changed(id);
    }

    void examHalls()
    {
        gExamHallsOnly = ui::intValue(panel(), "EXAM_HALLS") != 0;
        refresh(0);
    }

private:
    void listsChanged() override { roomsChanged(0); }
};

}  // namespace

void PrepareBuildingCombo(int panel, const char* ring, int cityId)
{
    ui::clearItems(panel, ring);
    for (const Building* b : P().buildingMap)
        if (b->city_id == cityId) xlcInsertListItem(panel, ring, b->name, b->id);
    // Inserted after the buildings but at index 0, so "(none)" comes first whatever order they
    // were inserted in.
    ui::insertItem(panel, ring, 0, SRO_NO_ROOM, 0);
}

int EditRoom(int roomId)
{
    const Room* r = getRoomById(roomId);
    // An unknown id gives -1 without a message; only missing rights are explained to the user.
    if (!r) return -1;
    if (!IsRoomEditable(roomId)) {
        editorPopups().message(MESSAGE_TITLE, MAIN_INSUFFICIENT_RIGHTS);
        return -1;
    }
    const int stored = runRoomEditor(EDITOR_EDIT, *r);
    return stored < 0 ? -1 : stored > 0 ? 1 : 0;
}

int AddNewRoom()
{
    // Asked before the editor opens, so the user does not fill in a room that cannot be stored.
    // apply() asks again at OK.
    if (storeFull()) return -1;
    return runRoomEditor(EDITOR_ADD, RoomSession::newRoom());
}

// Returns 0 however the chooser was left, since its changes are already made; -1 means the panel
// could not be loaded.
int SelectRoom()
{
    RegisterRoomScreenCallbacks();
    ScreenPanel screen(kChooserFile);
    if (screen.handle() <= 0) return -1;
    RoomChooserSession session(screen.handle());
    runScreenOn(session);
    return 0;
}

void RegisterRoomScreenCallbacks()
{
    // The editor also uses the availability table and the city choice, so the callbacks of those
    // screens are registered along with its own.
    RegisterAvailabilityCallbacks();
    RegisterLocationsCallbacks();
    using E = RoomSession;
    using C = RoomChooserSession;
    registerScreenCallbacks({
        {"RoomFieldCallback",
         [](int panel, int control, int event, void*, int, int) {
             if (event == ui::EV_COMMIT || event == ui::EV_VALUE_CHANGED)
                 if (E* s = screenSession<E>(panel)) s->fieldChanged(control);
             return 0;
         }},
        {"RoomCityCallback", onCommit<E>([](E& s, int) { s.cityChanged(); })},
        {"RoomBuildingCallback", onCommit<E>([](E& s, int) { s.buildingChanged(); })},
        {"StrictUseCheckboxCallback", onCommit<E>([](E& s, int) { s.strictChanged(); })},
        {"ConfirmRoomCallback", confirmButton()},
        {"AddNextRoomCallback", onCommit<E>([](E& s, int) { s.addNext(); })},
        {"QuitRoomScreenCallback", cancelButton()},
        {"IzberiProstorCallback", panelKeys()},
        {"RoomSelListCallback", chooserListOpens()},
        {"AddRoomCallback", onCommit<C>([](C& s, int) { s.add(); })},
        {"EditRoomCallback", onCommit<C>([](C& s, int) { s.edit(); })},
        {"DeleteRoomCallback", onCommit<C>([](C& s, int) { s.remove(); })},
        {"SortRoomCallback", onCommit<C>([](C& s, int) { s.sort(); })},
        {"MoveRoomCallback", onCommit<C>([](C& s, int control) { s.move(control); })},
        {"ShowExamHallsCallback", onCommit<C>([](C& s, int) { s.examHalls(); })},
        {"QuitRoomSelCallback", cancelButton()},
    });
    ui::registerMenuCallback("SelectRoomCallback", [](int, int, void*, int) { SelectRoom(); });
}
