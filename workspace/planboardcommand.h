#pragma once
// The planning-board command of the main menu.
#include <string>

struct FennoResult;

// The message of an exchange's outcome ("" when there is nothing to say).
std::string FennoResultMessage(const FennoResult& result);
// Exchanges the shown week under the wait cursor and shows what went wrong.
FennoResult RunFennoTable();
// Registers the menu command FennoTable.
void RegisterPlanBoardCallbacks();
