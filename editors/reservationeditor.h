#pragma once
// The reservation (block) editor (reservation.ui, panel RESERVATION): one
// block of rooms, tutors and groups over weeks, days and slots, edited on a
// copy and written into the block on OK; and the right-click menu of the
// availability tables that adds, edits, deletes or cuts a block.
//
// Both work on a block store handed in by the caller: the model's
// reservations or a screen's working copy. They leave the changed state and
// the redraw to the caller.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/editorframe.h"
#include "model/map.h"

struct Reservation;
struct Schedule;

// Where the block commands store: the reservations, the list the ids of
// deleted blocks go to, and the source of ids for new blocks.
struct BlockStore {
    Map<Reservation>* map = nullptr;
    std::vector<int>* deleted = nullptr;
    IdCounter* ids = nullptr;
};

// Ids for new reservations: above every id of the map (its largest ever
// stored too), of `deleted`, and the database's largest reservation id when
// a database is configured.
IdCounter ReservationIdCounter(const Map<Reservation>& map, const std::vector<int>& deleted);
// The largest reservation id of the configured database; 0 when no
// database is configured or it cannot be read (logged).
int LastDatabaseReservationId();

// A tutor or room that its screen is adding and the store does not hold yet:
// while this lives, the block editor offers it among the store's tutors or
// rooms (labelled by `label` when the editor opens), so its availability can
// be edited before it is stored. `entity` is BLOCK_TUTOR or BLOCK_ROOM.
class PendingBlockEntity {
public:
    PendingBlockEntity(int entity, int id, std::function<std::string()> label);
    ~PendingBlockEntity();
    PendingBlockEntity(const PendingBlockEntity&) = delete;
    PendingBlockEntity& operator=(const PendingBlockEntity&) = delete;
};

// The editor, modal, on `reservation` (id 0: a new one, in no map yet);
// `map` is what the overlap question looks at. 0 after OK (the screen's
// values written into the reservation), 1 after cancel, -1 when the panel
// cannot be loaded.
int EditReservation(Reservation* reservation, Map<Reservation>* map);

// What the right-click menu did.
enum BlockMenuResult {
    BLOCK_MENU_NONE = 0,        // dismissed, refused or cancelled
    BLOCK_MENU_NEW = 1,         // the new block (id 0) was confirmed: the caller stores it
    BLOCK_MENU_CHANGED = 2,     // the block was edited, cut or split
    BLOCK_MENU_DELETED = 3,     // the block is gone (the pointer is no longer valid)
};
// The menu over a block of a table (x, y relative to the panel): Add for a
// new block (id 0), Edit, Delete and Delete this week for a stored one.
int HandleReservationRightClick(int panel, int x, int y, BlockStore& store, Reservation* reservation, int week);

// Removes a block of the store, its id into the store's deleted list, when
// no group of it is of a blocked year: 0, or -1 refused (nothing changed).
int DeleteBlock(BlockStore& store, int id);
// Removes one week from a block (same rights): the block of that week only
// goes; at its first or last week it shrinks; inside it is split, the later
// weeks a new block under a new id. 0, or -1 refused or not its week.
int DeleteBlockWeek(BlockStore& store, int id, int week);

// Overlaps with lessons and other reservations.
bool ReservationOverlapsWithSchedule(const Reservation* reservation, const Schedule* lesson);
bool IsReservationOverlappingWithSchedules(const Reservation* reservation);
// The first other reservation of the map (another id) that overlaps; null none.
const Reservation* IsReservationOverlappingWithReservations(const Reservation* reservation,
                                                            const Map<Reservation>* map);
bool IsReservationOverlapping(const Reservation* reservation, const Map<Reservation>* map);

// Registers the callbacks of reservation.ui (before the panel loads).
void RegisterReservationEditorCallbacks();
