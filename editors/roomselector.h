#pragma once
// The room selector (room_selector.ui, panel ROOM_SELECTOR): one room
// chosen from a list, modal. The grid asks it which of several fitting rooms
// a moved lesson goes to; the course screen's preferred room of a turn is
// chosen on it too.
#include <string>
#include <utility>
#include <vector>

// Rooms as (label, id) offered, the `preset` one chosen first (else the
// first item): the chosen id, or -1 when it was closed without a choice
// (Close, Esc, the close box) or the panel cannot be loaded.
int ChooseRoomFromList(const std::vector<std::pair<std::string, int>>& rooms, int preset);

// The preferred room of a turn: "(none)" (0) and every room, preset to
// `*roomId`; the choice is written into `*roomId`. 1 when chosen, 0 when
// closed without a change.
int selectPrefferedRoom(int* roomId);

// Registers the callbacks room_selector.ui names.
void RegisterRoomSelectorCallbacks();
