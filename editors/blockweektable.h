#pragma once
// The availability week table of the tutor, group and room screens: one
// school week of the blocks (reservations) of one entity, edited on a working
// copy of the reservation store and written back on OK. Cells where the
// entity already has lessons are greyed. Deleted blocks are remembered with
// the copy and reach the project's deleted list only with the write-back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editors/editorframe.h"
#include "editors/reservationeditor.h"
#include "model/map.h"

struct Reservation;

enum BlockEntity { BLOCK_TUTOR = 1, BLOCK_GROUP = 2, BLOCK_ROOM = 3 };

class BlockWeekTable {
public:
    struct Options {
        int entity = BLOCK_TUTOR;
        int id = 0;               // the tutor, group or room
        std::string table = "TABLE";
        int columnWidth = 75;
        bool heightFromRows = false;  // the table's height follows its rows (group screen)
        std::string helpKey;
        // The week controls.
        std::string slider = "WEEKSLIDE", label = "WEEK", date = "DATE", left = "LEFTARROW", right = "RIGHTARROW";
        // The block editor on a block of the working copy: 0 when stored
        // (default: EditReservation).
        std::function<int(Reservation* block, Map<Reservation>* working)> editBlock;
        // The right-click menu of a block (x, y relative to the panel), a
        // BlockMenuResult (default: HandleReservationRightClick).
        std::function<int(int panel, int x, int y, BlockStore& store, Reservation* block, int week)> blockMenu;
        // The blocks the table copies and writes back to, with their deleted
        // list (null: the project's reservations and deleted list); a screen
        // that keeps a working copy of its own (the groups screen) passes it.
        Map<Reservation>* source = nullptr;
        std::vector<int>* sourceDeleted = nullptr;
    };

    // Makes the working copy and shows `week` (the main window's on opening).
    // New ids start above every reservation id of the project, its deleted
    // list, the source's and the configured database.
    BlockWeekTable(int panel, Options options, int week);
    ~BlockWeekTable();

    int week() const { return weeks_.week(); }
    void setWeek(int week);
    Map<Reservation>* working() { return working_.get(); }
    // The working copy as the block commands see it (its deleted list, its ids).
    BlockStore store() { return BlockStore{working_.get(), &deleted_, &ids_}; }
    // Ids of blocks deleted from the working copy so far.
    const std::vector<int>& deletedIds() const { return deleted_; }
    // Repaints the shown week: the blocks of the entity, then its lessons greyed.
    void refresh();
    // The first block of the working copy under (day, slot) of the shown week
    // naming the entity; with `create`, a new 2-slot block there (id 0, in no
    // store) when none is. The new block stays owned by the table until added.
    Reservation* blockAt(int day, int slot, bool create);
    // Adds a new block (id 0) to the working copy under an id above every id
    // seen (the working copy's, deleted and database ones).
    Reservation* addBlock(std::unique_ptr<Reservation> block);
    void seeId(int id) { ids_.see(id); }
    // Events of the table and the week controls; keys of the panel (Left,
    // Right; Esc and F1 are the session's). Non-zero when used.
    int handleEvent(int control, int event, int data1, int data2);
    int handleKey(int key);
    // OK: the source's reservations (the project's) become the working
    // copy's; the ids of the blocks deleted here that the source had join its
    // deleted list.
    void writeBack();

private:
    bool names(const Reservation* r) const;
    int panel_;
    Options o_;
    std::unique_ptr<Map<Reservation>> working_;
    std::unique_ptr<Reservation> pending_;  // a block made by blockAt(create), not yet added
    std::vector<int> deleted_;
    IdCounter ids_;
    WeekSelector weeks_;
};
