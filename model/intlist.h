/*
 * Declares a thin wrapper over std::vector together with free functions that treat it as a list or
 * as a set without duplicates.
 */
#pragma once
// Growable list of 32-bit values (in practice ids of other records).
#include <cstddef>
#include <cstdint>
#include <vector>

struct IntList {
    std::vector<int32_t> data;
    // Number of places added when the list is full; values below 1 act as 1.
    int growBy = 1;

    IntList() = default;
    IntList(std::initializer_list<int32_t> v) : data(v) {}
    int count() const { return static_cast<int>(data.size()); }
    int capacity() const { return static_cast<int>(data.capacity()); }
    // The index is not checked, so it must lie between 0 and count() - 1.
    int32_t operator[](int i) const { return data[static_cast<size_t>(i)]; }
    int32_t& operator[](int i) { return data[static_cast<size_t>(i)]; }
    auto begin() const { return data.begin(); }
    auto end() const { return data.end(); }
    // Compares order as well and ignores growBy, whereas AreIntListsEqual disregards order.
    bool operator==(const IntList& o) const { return data == o.data; }
};

void NewIntList(IntList* list, int capacity, int growBy);
IntList* NewIntListP(int capacity, int growBy);
void DiscardIntList(IntList* list);  // heap lists made by NewIntListP
void ClearIntList(IntList* list);
int AddToIntList(IntList* list, int32_t value);
// Adds the value only if it is absent.
int AddToIntListIN(IntList* list, int32_t value);
// Returns 0 when done, 1 for a null list and 2 for an index out of range.
int AddToIntListAt(IntList* list, int32_t value, int index);
int DeleteIntByIndex(IntList* list, int index);
// Returns 0 when something was removed and -1 otherwise.
int DeleteIntByValue(IntList* list, int32_t value);
bool IntListContains(const IntList* list, int32_t value);
int IntListIndexOf(const IntList* list, int32_t value);
bool IntListIsEmpty(const IntList* list);
void CopyIntList(IntList* dst, const IntList* src);
int AddIntListToIntList(IntList* dst, const IntList* src);
bool IntListContainsAny(const IntList* a, const IntList* b);
int ReturnIntListContainsAny(const IntList* a, const IntList* b, int* outCount);
bool AreIntListsEqual(const IntList* a, const IntList* b);
void SortIntList(IntList* list);
void InvertIntList(IntList* list, int from, int to);
