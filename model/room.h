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
Room* findRoomByNameFirstPart(const std::string& text);
// Deletes the room's lessons ("When removing room") and the room; the other
// references are purged by CascadeDeleteRoom. -1 for a bad index / id.
int deleteRoomByIndex(RoomArray& array, int index);
int deleteRoom(RoomArray& array, int id);

// "<name> (<seats> <seats word>, <property>, ..., E<rows>x<columns>)".
std::string ComposeRoomNameWithProperties(const Room& room);
