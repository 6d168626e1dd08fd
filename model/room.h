#pragma once
// Rooms (roomArray, at most 256).
#include <string>
#include <vector>

#include "model/records.h"

using RoomArray = std::vector<Room>;

void initRoom(Room* room);
void clearRoom(Room* room);
Room* addRoom(RoomArray& array);  // null when full (logged)
void copyRoom(Room* dst, const Room* src);
void swapRooms(Room* a, Room* b);
Room* getRoomById(RoomArray& array, int id);
Room* getRoomById(int id);  // in P().roomArray
int getRoomIndexById(const RoomArray& array, int id);
int GetRoomIndex(int id);
int getNextRoomId(const RoomArray& array);
int getRoomIdByOldId(int oldId);
int getRoomMaxMergeId();
Room* findRoomByName(const std::string& name);
// Stores a working copy: over the room of its id, or (adding) as a new room
// under the copy's id. Null when adding finds the store full or the id
// taken, or editing finds no room of that id.
Room* StoreRoom(const Room& copy, bool adding);
Room* findRoomByNameFirstPart(const std::string& text);
// Deletes the room's lessons ("When removing room") and the room; the other
// references are purged by CascadeDeleteRoom. -1 for a bad index / id.
int deleteRoomByIndex(RoomArray& array, int index);
int deleteRoom(RoomArray& array, int id);

// "<name> (<seats> <seats word>, <property>, ..., E<rows>x<columns>)".
std::string ComposeRoomNameWithProperties(const Room& room);
