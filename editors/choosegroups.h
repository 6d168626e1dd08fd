#pragma once
// The groups chooser (choose_groups.ui): every group with a tick for those
// in the list; OK writes the ticked ids back. 1 when confirmed, 0 when left.
#include "model/intlist.h"

int ChooseGroups(IntList* ids);

void RegisterChooseGroupsCallbacks();
