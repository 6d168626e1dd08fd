#pragma once
// The room screens: the room chooser (izberi_prostor.ui, panel ROOM_SEL)
// with its deletes, order and exam-hall filter, and the room editor
// (prostor.ui, panel ROOM) on a working copy: names, seats, properties,
// city and building, options, web roles and the availability table. Every
// control writes into the working copy when the user changes it.

// The chooser (menu command SelectRoomCallback), modal.
int SelectRoom();
// The editor on one room (F12 of the room view): refused with
// MAIN_INSUFFICIENT_RIGHTS when a lesson in the room is of a blocked year.
// 1 when stored, 0 when left without storing, -1 refused or not loaded.
int EditRoom(int roomId);
// The editor on a new room (the project's default seats); refused with
// ERO_STORE_FULL when the store holds the most rooms it can. The id stored,
// 0 none, -1 refused.
int AddNewRoom();
// The buildings of a city, sorted by name, after a first "(none)" item of value 0.
void PrepareBuildingCombo(int panel, const char* ring, int cityId);

void RegisterRoomScreenCallbacks();
