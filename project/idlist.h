#pragma once
// Comma-separated id lists of the project's files ("1,2,3"; empty list = "").
#include <string>
#include <string_view>

#include "model/intlist.h"

// Empties the list and appends each piece read base-10 (a piece without
// digits reads as 0). With `unique` a value already listed is skipped.
void ReadIdList(std::string_view text, IntList* list, bool unique = false);
std::string IdListText(const IntList& list);
