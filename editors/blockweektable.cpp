/*
 * Shows one week of the blocks of a tutor, group or room and edits them on a clone of the source
 * store. Events of the week controls go to the week selector, whose callback repaints; a click on
 * a cell finds or makes a block and hands it to the editor or the menu. A new block waits in
 * pending_ until it is accepted, then addBlock() gives it an id and moves it into the clone.
 * Deleted ids gather beside the clone, and writeBack() carries both to the source.
 */
#include "editors/blockweektable.h"

#include <algorithm>

#include "model/group.h"
#include "model/course.h"
#include "model/project.h"
#include "model/reservations.h"
#include "model/settings.h"
#include "platform/ui/ui.h"
#include "forms/fillers.h"

namespace ui = vt::ui;

namespace {
Map<Reservation>& sourceOf(const BlockWeekTable::Options& o) { return o.source ? *o.source : P().reservationMap; }
// Null for a source without a deleted list of its own.
std::vector<int>* deletedOf(const BlockWeekTable::Options& o)
{
    return o.source ? o.sourceDeleted : &P().deletedReservationIds;
}
}  // namespace

// `options` is moved into o_, so the later initialisers must read o_. The week selector's callback
// captures `this`, so the table has to stay at its address.
BlockWeekTable::BlockWeekTable(int panel, Options options, int week)
    : panel_(panel),
      o_(std::move(options)),
      working_(CloneReservationMap(&sourceOf(o_))),
      ids_(ReservationIdCounter(P().reservationMap, P().deletedReservationIds)),
      weeks_(panel, o_.slider, o_.label, o_.date, o_.left, o_.right, [this](int) { refresh(); })
{
    // A source of its own may hold ids the project does not know. Both sets are seen, so a new id
    // clashes with neither.
    if (o_.source) {
        ids_.see(o_.source->maxId);
        for (const Reservation* r : *o_.source) ids_.see(r->id);
        if (o_.sourceDeleted) ids_.seeAll(*o_.sourceDeleted);
    }
    if (!o_.editBlock) o_.editBlock = EditReservation;
    if (!o_.blockMenu) o_.blockMenu = HandleReservationRightClick;
    // At least one slot, as the row height is a division by it.
    const int slots = std::max(1, P().timeList.count);
    PrepareWeekTable(panel_, o_.table, 624 / slots, o_.columnWidth);
    if (o_.heightFromRows) {
        const ui::Rect r = ui::ctrlRect(panel_, o_.table);
        // The division drops a remainder, so the height is rebuilt from whole rows: 14 slots give
        // rows of 44, together 616, and a table of 639.
        ui::setCtrlSize(panel_, o_.table, r.width, (624 / slots) * slots + 23);
    }
    weeks_.setWeek(week);
    refresh();
}

BlockWeekTable::~BlockWeekTable() = default;

void BlockWeekTable::setWeek(int week)
{
    weeks_.setWeek(week);
    refresh();
}

bool BlockWeekTable::names(const Reservation* r) const
{
    const IntList& ids = o_.entity == BLOCK_TUTOR ? r->tutors : o_.entity == BLOCK_GROUP ? r->groups : r->rooms;
    return IntListContains(&ids, o_.id);
}

void BlockWeekTable::refresh()
{
    const int w = week();
    ClearReservationTable(panel_, o_.table);
    // Of the three entity ids only the one matching the table's kind is set; the others are 0.
    FillReservationTable(panel_, o_.table, *working_, w, w, o_.entity == BLOCK_ROOM ? o_.id : 0,
                         o_.entity == BLOCK_TUTOR ? o_.id : 0, o_.entity == BLOCK_GROUP ? o_.id : 0, true);
    IntList overlapping;
    // For a group, the lessons of every group in this list grey the cells, not just those that
    // name the group itself.
    if (o_.entity == BLOCK_GROUP) overlapping = GetForbiddenGroupIds(&P().groupMap, o_.id);
    const unsigned occupied = settings().colors.OccuColor;
    for (const Schedule& s : P().scheduleArray) {
        if (w < s.fromWeek || w > s.toWeek) continue;
        bool concerns = false;
        if (o_.entity == BLOCK_ROOM) {
            concerns = s.room_id == o_.id;
        } else {
            // The room is on the schedule entry itself, while tutors and groups are reached
            // through its turn part; an entry whose turn part is not found is skipped.
            const TurnPart* tp = getTurnPartByCourseAndId(s.course_id, s.turn_part_id);
            if (!tp) continue;
            concerns = o_.entity == BLOCK_TUTOR ? tp->turn && IntListContains(&tp->turn->tutors, o_.id)
                                                : IntListContainsAny(&tp->groups, &overlapping);
        }
        if (concerns) colorWeekTableCell(panel_, o_.table, s.day, s.start, s.duration, occupied);
    }
}

Reservation* BlockWeekTable::blockAt(int day, int slot, bool create)
{
    const int w = week();
    // Weeks and days include both ends, slots exclude the end: start 4 with duration 2 covers
    // slots 4 and 5, not 6.
    for (Reservation* r : *working_)
        if (names(r) && w >= r->fromWeek && w <= r->toWeek && day >= r->fromDay && day <= r->toDay &&
            slot >= r->start && slot < r->start + r->duration)
            return r;
    if (!create) return nullptr;
    // Replaces any earlier pending block, so a pointer from a previous creating call is no longer
    // valid.
    pending_ = NewReservation();
    Reservation* r = pending_.get();
    r->id = 0;
    r->fromWeek = r->toWeek = w;
    r->fromDay = r->toDay = day;
    r->start = slot;
    r->duration = 2;
    IntList& ids = o_.entity == BLOCK_TUTOR ? r->tutors : o_.entity == BLOCK_GROUP ? r->groups : r->rooms;
    AddToIntList(&ids, o_.id);
    return r;
}

Reservation* BlockWeekTable::addBlock(std::unique_ptr<Reservation> block)
{
    if (!block) return nullptr;
    // The editor and the menu are handed the map itself, so its highest id is taken in again
    // before each new one is drawn.
    ids_.see(working_->maxId);
    block->id = ids_.next();
    return InsertElement(working_.get(), std::move(block));
}

int BlockWeekTable::handleEvent(int control, int event, int data1, int data2)
{
    if (ui::ctrlName(panel_, control) != o_.table) return weeks_.handleEvent(control, event);
    if (event != ui::EV_LEFT_DOUBLE_CLICK && event != ui::EV_RIGHT_CLICK) return 0;
    int row = 0, column = 0;
    // data2 is x and data1 is y. A click beside the cells is used up without effect.
    if (ui::cellFromPoint(panel_, o_.table, data2, data1, row, column) != ui::AREA_CELL) return 1;
    // Column 3, row 5 becomes day 2, slot 4.
    Reservation* block = blockAt(column - 1, row - 1, true);
    if (event == ui::EV_LEFT_DOUBLE_CLICK) {
        if (!o_.editBlock || o_.editBlock(block, working_.get()) != 0) {
            pending_.reset();
            return 1;
        }
        // The pointer comparison tells a new block from one already in the working copy, which
        // must not be inserted twice.
        if (pending_ && block == pending_.get()) addBlock(std::move(pending_));
    } else {
        BlockStore s = store();
        const int done = o_.blockMenu(panel_, data2, data1, s, block, week());
        if (done == BLOCK_MENU_NEW && pending_ && block == pending_.get()) addBlock(std::move(pending_));
    }
    pending_.reset();
    refresh();
    return 1;
}

int BlockWeekTable::handleKey(int key) { return weeks_.handleKey(key); }

void BlockWeekTable::writeBack()
{
    Map<Reservation>& target = sourceOf(o_);
    // Has to run before the target is emptied: the lookup asks whether the source had the block,
    // so one both added and deleted in this table leaves no entry.
    if (std::vector<int>* deleted = deletedOf(o_))
        for (int id : deleted_)
            if (GetReservationById(&target, id) && std::find(deleted->begin(), deleted->end(), id) == deleted->end())
                deleted->push_back(id);
    DiscardReservationMapElements(&target);
    CopyReservationMapElements(&target, working_.get());
    deleted_.clear();
}
