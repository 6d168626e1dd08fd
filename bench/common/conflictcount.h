#pragma once
// The conflicts screen's rows on the current project (its first switches),
// told apart: clashes (room, tutor, groups, students, reservations) between
// lessons of which at least one is not locked, clashes between two locked
// lessons (a generation keeps them as they are) and rows of hours that
// stand unplaced.
#include <cstdint>
#include <map>

struct ConflictCounts {
    int rows = 0;
    int clashes = 0;      // at least one lesson is not locked
    int keptClashes = 0;  // both lessons locked
    int hours = 0;        // the hours of a turn part not all placed
    std::map<uint32_t, int> byBits;
};

ConflictCounts countConflicts();

// "room tutor " and so on: the kinds of a row's bits.
const char* conflictKinds(uint32_t bits, char (&buf)[64]);
