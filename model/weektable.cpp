/*
 * Clears, reads and writes week tables behind null and range checks, and looks up block type
 * colours in the settings.
 */
#include "model/weektable.h"

#include "model/settings.h"

void ClearWeekTable(WeekTable* table)
{
    if (!table) return;
    for (auto& day : table->type) day.fill(0);
    for (auto& day : table->note)
        for (auto& n : day) n.clear();
}

static bool inTable(int day, int slot)
{
    return day >= 0 && day < WEEK_DAYS && slot >= 0 && slot < MAX_TIME_SLOTS;
}

int WeekTableType(const WeekTable* table, int day, int slot)
{
    if (!table || !inTable(day, slot)) return 0;
    return table->type[day][slot];
}

int SetWeekTableType(WeekTable* table, int day, int slot, int type)
{
    if (!table || !inTable(day, slot)) return -1;
    table->type[day][slot] = type;
    return 0;
}

uint32_t mapColorInv(int type)
{
    if (type < 1 || type > NUM_BLOCK_TYPES) return COLOR_TRANSPARENT;
    // Types count from 1 and the colour list from 0, so type 6 reads entry 5.
    return settings().blockColors[type - 1];
}
