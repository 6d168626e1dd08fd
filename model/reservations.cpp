/*
 * Creates, copies, compares and removes reservations. Cloning a map clones its elements one by one
 * and hands them to the new map. The id removers strip an id from one list of the project's
 * reservations, then sweep out those that no longer point at an existing room, tutor or group.
 * That sweep and the predicate-driven deletion both record the id in deletedReservationIds before
 * the element goes.
 */
#include "model/reservations.h"

#include <algorithm>

#include "model/blocked_years.h"
#include "model/collation.h"
#include "model/log.h"
#include "model/project.h"

namespace {
// Both ranges include their ends: 1-3 and 3-5 overlap because 1 <= 5 and 3 <= 3, while 1-3 and 4-5
// do not.
bool rangesOverlap(int a, int b, int c, int d) { return a <= d && c <= b; }

bool shareAny(const IntList& a, const IntList& b)
{
    for (int x : a)
        if (IntListContains(&b, x)) return true;
    return false;
}

// The member pointer selects which of the three id lists is searched. The result counts
// reservations that lost the id, not reservations deleted by the sweep that follows.
int removeIdFrom(IntList Reservation::*list, int id)
{
    // Zeros stored in a list are therefore left alone and trigger no sweep.
    if (id == 0) return 0;
    int changed = 0;
    for (Reservation* r : P().reservationMap) {
        IntList& l = r->*list;
        if (std::erase(l.data, id) > 0) ++changed;
    }
    // The sweep has to wait until the loop is over, since it deletes from the map being iterated.
    // It looks at the whole map, so reservations that never held this id can go too.
    if (changed) DeleteUnreferencedReservations();
    return changed;
}
}  // namespace

std::unique_ptr<Reservation> NewReservation()
{
    auto r = std::make_unique<Reservation>();
    NewIntList(&r->rooms, 1, 1);
    NewIntList(&r->tutors, 1, 1);
    NewIntList(&r->groups, 1, 1);
    return r;
}

void CopyReservation(Reservation* dst, const Reservation* src)
{
    if (dst && src && dst != src) *dst = *src;
}

std::unique_ptr<Reservation> CloneReservation(const Reservation* src)
{
    if (!src) return nullptr;
    auto r = NewReservation();
    CopyReservation(r.get(), src);
    return r;
}

// Empties the note and the three lists; the object itself is not freed and its times, id and other
// fields stay as they are.
void DiscardReservation(Reservation* r)
{
    if (!r) return;
    r->note.clear();
    r->rooms = IntList{};
    r->tutors = IntList{};
    r->groups = IntList{};
}

Reservation* GetReservationByIndex(const Map<Reservation>* map, int index) { return GetElementByIndex(map, index); }
Reservation* GetReservationById(const Map<Reservation>* map, int id) { return GetElementById(map, id); }

void CopyReservationMapElements(Map<Reservation>* dst, const Map<Reservation>* src)
{
    if (!dst || !src || dst == src) return;
    for (int i = 0; i < src->count(); ++i) {
        auto clone = CloneReservation(src->at(i));
        InsertElement(dst, std::move(clone));
    }
}

std::unique_ptr<Map<Reservation>> CloneReservationMap(const Map<Reservation>* map)
{
    if (!map) return nullptr;
    auto m = NewMapP<Reservation>(map->capacity(), map->growBy, map->sorted);
    CopyReservationMapElements(m.get(), map);
    // Inserting the clones may leave a smaller maxId than the source has, so the larger of the two
    // is kept.
    m->maxId = std::max(m->maxId, map->maxId);
    return m;
}

void DiscardReservationMapElements(Map<Reservation>* map) { ClearMap(map); }
void DiscardReservationMap(Map<Reservation>* map) { DiscardMap(map); }

bool ReservationsOverlap(const Reservation* a, const Reservation* b)
{
    if (!a || !b) return false;
    if (!rangesOverlap(a->fromWeek, a->toWeek, b->fromWeek, b->toWeek)) return false;
    if (!rangesOverlap(a->fromDay, a->toDay, b->fromDay, b->toDay)) return false;
    // The last occupied slot is start + duration - 1: start 8 with duration 2 takes 8-9, so a
    // reservation starting at 10 does not overlap it.
    if (!rangesOverlap(a->start, a->start + a->duration - 1, b->start, b->start + b->duration - 1)) return false;
    // Sharing the time is not enough. The lists are compared kind by kind, so a room id equal to a
    // tutor id does not count.
    return shareAny(a->rooms, b->rooms) || shareAny(a->tutors, b->tutors) || shareAny(a->groups, b->groups);
}

bool ReservationIsContainedIn(const Reservation* a, const Reservation* b)
{
    if (!a || !b) return false;
    // Equal bounds count as contained. The slot ends compared are one past the last slot: 10 + 2
    // <= 8 + 4 puts slots 10-11 inside 8-11. Rooms, tutors and groups play no part.
    return a->fromWeek >= b->fromWeek && a->toWeek <= b->toWeek && a->fromDay >= b->fromDay &&
           a->toDay <= b->toDay && b->start <= a->start && a->start + a->duration <= b->start + b->duration;
}

bool ReservationsAreForSameEntities(const Reservation* a, const Reservation* b)
{
    if (!a || !b) return false;
    return a->note == b->note && AreIntListsEqual(&a->rooms, &b->rooms) &&
           AreIntListsEqual(&a->tutors, &b->tutors) && AreIntListsEqual(&a->groups, &b->groups);
}

// One id that still resolves is enough. A reservation with three empty lists, or with stale ids
// alone, counts as unreferenced.
bool IsReservationReferenced(const Reservation* r)
{
    if (!r) return false;
    Project& p = P();
    for (int id : r->rooms)
        for (const Room& room : p.roomArray)
            if (room.id == id) return true;
    for (int id : r->tutors)
        for (const Tutor& t : p.tutorArray)
            if (t.id == id) return true;
    for (int id : r->groups)
        if (MapContainsId(&p.groupMap, id)) return true;
    return false;
}

int DeleteUnreferencedReservations()
{
    Project& p = P();
    int n = 0;
    Map<Reservation>& map = p.reservationMap;
    // Going down from the end keeps the indexes still to be visited valid after a deletion.
    for (int i = map.count() - 1; i >= 0; --i) {
        Reservation* r = map.at(i);
        // Web requests and owned reservations stand on their own.
        if (r->status != 0 || r->owner != 0 || IsReservationReferenced(r)) continue;
        // The id must be read before the deletion, after which r may no longer be used.
        p.deletedReservationIds.push_back(r->id);
        DeleteElementByIndex(&map, i);
        ++n;
    }
    return n;
}

int RemoveRoomIdFromReservations(int roomId) { return removeIdFrom(&Reservation::rooms, roomId); }
int RemoveTutorIdFromReservations(int tutorId) { return removeIdFrom(&Reservation::tutors, tutorId); }
int RemoveGroupIdFromReservations(int groupId) { return removeIdFrom(&Reservation::groups, groupId); }

int numOfDeletedReservations() { return static_cast<int>(P().deletedReservationIds.size()); }

ReservationDeletion DeleteReservationsWhere(const std::function<bool(const Reservation&)>& match)
{
    ReservationDeletion out;
    Project& p = P();
    Map<Reservation>& map = p.reservationMap;
    for (int i = map.count() - 1; i >= 0; --i) {
        Reservation* r = map.at(i);
        if (!match(*r)) continue;
        // Tested after the match, so readOnly counts just the reservations the caller wanted gone.
        if (!IsReservationEditable(r)) {
            ++out.readOnly;
            continue;
        }
        qmzLog(LOG_INFO, "Reservation %d deleted from the reservation list (weeks %d-%d, note \"%s\")", r->id,
               r->fromWeek, r->toWeek, r->note.c_str());
        p.deletedReservationIds.push_back(r->id);
        DeleteElementByIndex(&map, i);
        ++out.deleted;
    }
    return out;
}

bool ReservationNoteHolds(const Reservation& reservation, const std::string& upperText)
{
    if (reservation.note.empty()) return false;
    // An empty upperText is found at position 0 and so matches every non-empty note.
    return CustStrUpper(reservation.note).find(upperText) != std::string::npos;
}
