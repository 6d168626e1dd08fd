/*
 * Implements the IntList operations on top of std::vector, with null lists accepted by most
 * functions and reported through return codes. Additions go through grow, which sets the pace at
 * which capacity rises, and the set-like functions are built from the linear searches, so their
 * cost grows with the list length.
 */
#include "model/intlist.h"

#include <algorithm>

namespace {
void grow(IntList* list)
{
    // Reserving just before the insertion makes capacity rise by growBy, or by 1 if growBy is
    // smaller. The reallocation invalidates iterators and references into the list.
    if (list->data.size() == list->data.capacity())
        list->data.reserve(list->data.capacity() + static_cast<size_t>(std::max(1, list->growBy)));
}
}  // namespace

void NewIntList(IntList* list, int capacity, int growBy)
{
    list->data.clear();
    // Reserving does not shrink, so a reused list keeps any larger capacity it had.
    list->data.reserve(static_cast<size_t>(std::max(0, capacity)));
    list->growBy = growBy;
}

// The caller owns the result and releases it with DiscardIntList.
IntList* NewIntListP(int capacity, int growBy)
{
    auto* list = new IntList;
    NewIntList(list, capacity, growBy);
    return list;
}

void DiscardIntList(IntList* list) { delete list; }

void ClearIntList(IntList* list)
{
    if (list) list->data.clear();
}

int AddToIntList(IntList* list, int32_t value)
{
    if (!list) return 1;
    grow(list);
    list->data.push_back(value);
    return 0;
}

int AddToIntListIN(IntList* list, int32_t value)
{
    if (!list) return 1;
    // A value already present is still a success and returns 0.
    if (!IntListContains(list, value)) AddToIntList(list, value);
    return 0;
}

int AddToIntListAt(IntList* list, int32_t value, int index)
{
    if (!list) return 1;
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > list->count()) return 2;
    grow(list);
    list->data.insert(list->data.begin() + index, value);
    return 0;
}

int DeleteIntByIndex(IntList* list, int index)
{
    if (!list || index < 0 || index >= list->count()) return 1;
    list->data.erase(list->data.begin() + index);
    return 0;
}

int DeleteIntByValue(IntList* list, int32_t value)
{
    if (!list) return -1;
    auto before = list->data.size();
    // Removes every occurrence, so the change in size tells whether the value was there.
    std::erase(list->data, value);
    return list->data.size() < before ? 0 : -1;
}

bool IntListContains(const IntList* list, int32_t value)
{
    return list && std::find(list->data.begin(), list->data.end(), value) != list->data.end();
}

int IntListIndexOf(const IntList* list, int32_t value)
{
    if (!list) return -1;
    auto it = std::find(list->data.begin(), list->data.end(), value);
    return it == list->data.end() ? -1 : static_cast<int>(it - list->data.begin());
}

bool IntListIsEmpty(const IntList* list) { return !list || list->data.empty(); }

void CopyIntList(IntList* dst, const IntList* src)
{
    if (!dst) return;
    // Clearing comes before the null check, so a null source leaves an empty list with its old
    // growBy.
    dst->data.clear();
    if (!src) return;
    dst->growBy = src->growBy;
    dst->data.assign(src->data.begin(), src->data.end());
}

int AddIntListToIntList(IntList* dst, const IntList* src)
{
    // Without a destination, it is a failure only if there was something to add.
    if (!dst) return (src && !src->data.empty()) ? 1 : 0;
    if (!src) return 0;
    for (int32_t v : src->data) AddToIntListIN(dst, v);
    return 0;
}

bool IntListContainsAny(const IntList* a, const IntList* b)
{
    if (!a || !b) return false;
    for (int32_t v : b->data)
        if (IntListContains(a, v)) return true;
    return false;
}

int ReturnIntListContainsAny(const IntList* a, const IntList* b, int* outCount)
{
    int first = -1, n = 0;
    if (a && b) {
        for (int i = 0; i < b->count(); ++i) {
            if (IntListContains(a, b->data[static_cast<size_t>(i)])) {
                // The result is a position in b, and n counts positions, duplicates included: a =
                // {5, 7} and b = {1, 7, 7} give 1 and a count of 2.
                if (first < 0) first = i;
                ++n;
            }
        }
    }
    if (outCount) *outCount = n;
    return first;
}

bool AreIntListsEqual(const IntList* a, const IntList* b)
{
    // Order does not matter, {1, 2} equals {2, 1}; a null list equals nothing, not even another
    // null.
    if (!a || !b || a->count() != b->count()) return false;
    for (int32_t v : b->data)
        if (!IntListContains(a, v)) return false;
    return true;
}

void SortIntList(IntList* list)
{
    if (list) std::sort(list->data.begin(), list->data.end());  // three-way safe: operator<
}

void InvertIntList(IntList* list, int from, int to)
{
    if (!list || to < from) return;
    // The wider counter lets the loop end when `to` is the largest int.
    for (long long v = from; v <= to; ++v) {
        int32_t x = static_cast<int32_t>(v);
        // Toggles each value of the range: {1, 3} over 1 to 4 becomes {2, 4}. Values outside the
        // range stay.
        if (DeleteIntByValue(list, x) != 0) AddToIntList(list, x);
    }
}
