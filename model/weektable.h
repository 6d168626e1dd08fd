#pragma once
// Week table: one block type (0 free, 1..6 the reservation types) and one
// note per day (Monday first) and slot. Older project files store the
// availability of rooms, tutors and groups in this form; several screens
// paint it.
#include <array>
#include <cstdint>
#include <string>

#include "model/records.h"

constexpr int WEEK_DAYS = 7;
constexpr int NUM_BLOCK_TYPES = 6;

struct WeekTable {
    std::array<std::array<int, MAX_TIME_SLOTS>, WEEK_DAYS> type{};
    std::array<std::array<std::string, MAX_TIME_SLOTS>, WEEK_DAYS> note;
};

// All cells free, notes empty.
void ClearWeekTable(WeekTable* table);
// The block type of a cell; 0 outside the table.
int WeekTableType(const WeekTable* table, int day, int slot);
// Sets one cell; -1 (nothing changed) outside the table.
int SetWeekTableType(WeekTable* table, int day, int slot, int type);

// The colour of block type 1..6 (settings' blockColors); transparent
// (COLOR_TRANSPARENT) for any other value.
uint32_t mapColorInv(int type);
