#pragma once
// The availability week tables of tutors, groups and rooms, and the screen
// that shows one on its own (razpolozljivost.ui, panel AVAILABILITY).
//
// An editor screen hosts a table by deriving its session from
// AvailabilityHost as well and making a BlockWeekTable on its panel; its
// form names the table's callbacks below for TABLE, the week controls and
// the panel (docs/editor-frame.md, "Hosting an availability table").
#include "editors/blockweektable.h"

class AvailabilityHost {
public:
    virtual ~AvailabilityHost() = default;
    // The table on the host's panel (null while it has none).
    virtual BlockWeekTable* blockTable() = 0;
};

// The table options of an entity: the control names, the column width
// (tutor 75, group 86 with the height following the rows, room 102) and the
// help key ("Izvajalec", "SkupinaZas", "Prostor").
BlockWeekTable::Options AvailabilityOptions(int entity, int id);

// The availability screen of one tutor, group or room (BLOCK_TUTOR ...),
// modal: 1 when OK wrote the blocks back, 0 when it was closed without,
// -1 when the panel cannot be loaded, the entity does not exist or the
// user may not change it (the rights message shown).
int EditAvailability(int entity, int id);

// Registers the callbacks of the availability screen and the table
// callbacks an editor's form names:
//   table    TutorTableCallback, GroupBlockTableCallback, RoomTableCallback
//   DATE     EditTutorDateCallback, EditGroupDateCallback, EditRoomDateCallback
//   WEEKSLIDE, LEFTARROW, RIGHTARROW
//            EditTutorWeekslideCallback, EditGroupWeekslideCallback, EditRoomWeekslideCallback
//   panel    IzvajalecCallback, SkupinaZasCallback, ProstorCallback (Esc cancels,
//            F1 the help, Left and Right the week)
void RegisterAvailabilityCallbacks();
