/*
 * Keeps room records: adding under a capacity limit, storing edited copies, looking up by id, old
 * id or name, and deleting. Rooms lie by value in a vector, so a pointer handed out can go stale
 * after a later add or delete. Deleting a room first removes its lessons from the project's
 * scheduleArray, whichever room array was passed in.
 */
#include "model/room.h"

#include <algorithm>

#include "model/log.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/properties.h"
#include "model/schedule.h"

void initRoom(Room* room)
{
    if (!room) return;
    *room = Room{};
    NewIntList(&room->room_properties, 1, 1);
}

void clearRoom(Room* room)
{
    if (!room) return;
    // The property list is taken out, emptied and put back, so this list object survives the reset
    // of the other fields.
    IntList props = std::move(room->room_properties);
    ClearIntList(&props);
    *room = Room{};
    room->room_properties = std::move(props);
    room->num_of_seats = 30;
}

// One past the largest id: 1, 2 and 5 give 6, so gaps are not refilled, and an empty array gives
// 1. Once the room with the highest id is deleted, its id is handed out again.
int getNextRoomId(const RoomArray& array)
{
    int m = 0;
    for (const Room& r : array) m = std::max(m, r.id);
    return m + 1;
}

Room* addRoom(RoomArray& array)
{
    if (static_cast<int>(array.size()) >= MAX_ROOMS) {
        qmzLog(LOG_MAJOR, "Room store is full (%d rooms), room not added", MAX_ROOMS);
        return nullptr;
    }
    int id = getNextRoomId(array);
    array.emplace_back();
    initRoom(&array.back());
    // Set after initRoom, which resets the whole record.
    array.back().id = id;
    return &array.back();
}

Room* StoreRoom(const Room& copy, bool adding)
{
    RoomArray& rooms = P().roomArray;
    if (!adding) {
        Room* r = getRoomById(rooms, copy.id);
        if (r) *r = copy;
        return r;
    }
    // addRoom picks an unused id, but the copy then overwrites it with its own, so uniqueness has
    // to be checked here.
    if (getRoomById(rooms, copy.id)) {
        qmzLog(LOG_MAJOR, "Room id %d is taken, room not added", copy.id);
        return nullptr;
    }
    Room* r = addRoom(rooms);
    if (r) *r = copy;
    return r;
}

void copyRoom(Room* dst, const Room* src)
{
    if (dst && src && dst != src) *dst = *src;
}

void swapRooms(Room* a, Room* b)
{
    if (a && b) std::swap(*a, *b);
}

Room* getRoomById(RoomArray& array, int id) { return findRecordById(array, id); }

Room* getRoomById(int id) { return getRoomById(P().roomArray, id); }

int getRoomIndexById(const RoomArray& array, int id) { return findSlotById(array, id); }

int GetRoomIndex(int id) { return getRoomIndexById(P().roomArray, id); }

int getRoomIdByOldId(int oldId)
{
    int id = findIdByOldId(P().roomArray, oldId);
    if (id < 0) qmzLog(LOG_MAJOR, "Room with oldId = %d does not exist!", oldId);
    return id;
}

int getRoomMaxMergeId() { return largestMergeId(P().roomArray); }

Room* findRoomByName(const std::string& name)
{
    for (Room& r : P().roomArray)
        if (r.name == name) return &r;
    return nullptr;
}

Room* findRoomByNameFirstPart(const std::string& text)
{
    // Case counts, and the first room in array order wins. A name shorter than the text does not
    // match; an empty text matches the first room.
    for (Room& r : P().roomArray)
        if (r.name.compare(0, text.size(), text) == 0) return &r;
    return nullptr;
}

int deleteRoomByIndex(RoomArray& array, int index)
{
    if (index < 0 || index >= static_cast<int>(array.size())) return -1;
    // The lessons go first because the room's id is read from the slot that the erase removes.
    deleteSchedulesByRoomId(P().scheduleArray, array[static_cast<size_t>(index)].id, "When removing room");
    array.erase(array.begin() + index);
    return 0;
}

int deleteRoom(RoomArray& array, int id) { return deleteRoomByIndex(array, getRoomIndexById(array, id)); }

std::string ComposeRoomNameWithProperties(const Room& room)
{
    std::string s = room.name + " (" + std::to_string(room.num_of_seats) + " " + CMN_SEATS;
    for (int id : room.room_properties) {
        const char* name = getPropertyNameById(&P().roomPropertyList, id);
        if (name) s += std::string(", ") + name;
    }
    // A room A1 with 30 seats, no properties and a 5 by 6 exam layout ends in ", E5x6)".
    if (room.final_exam) s += ", E" + std::to_string(room.seats_rows) + "x" + std::to_string(room.seats_columns);
    return s + ")";
}
