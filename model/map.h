/*
 * Keeps ids and their values in two parallel vectors: slot i of one belongs to slot i of the
 * other. The adding functions all end in mapdetail::insert, which settles duplicate ids, and
 * lookups by id end in findSlot. Raw pointers handed out stay valid while other elements come and
 * go, until their own element is freed; slot numbers shift with insertions and removals. Lookup,
 * insertion and removal accept a null map and report it through their result.
 */
#pragma once
// Id-keyed container. Map<T> owns its elements; IntMap holds plain values.
// Sorted maps keep ascending ids (binary search), unsorted ones keep
// insertion order (linear scan). maxId is the largest id ever stored and is
// never lowered, so GetNextId never hands out an id twice.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/log.h"

// The fields are public and nothing guards them: code that changes ids must make the same change
// to items, and in a sorted map must keep the ids ascending.
template <class V>
struct BasicMap {
    std::vector<int32_t> ids;
    std::vector<V> items;
    // Raised by GetNextId as well, before anything is stored under the new id.
    int32_t maxId = 0;
    // Slots added when the map is full; values below 1 count as 1.
    int growBy = 1;
    // Turning this on for a filled map whose ids are not ascending would make the binary search
    // miss elements.
    bool sorted = true;

    int count() const { return static_cast<int>(ids.size()); }
    int capacity() const { return static_cast<int>(ids.capacity()); }
    bool empty() const { return ids.empty(); }
    int32_t idAt(int i) const { return ids[static_cast<size_t>(i)]; }
};

template <class T>
struct Map : BasicMap<std::unique_ptr<T>> {
    // The index is not checked here; GetElementByIndex is the checked form.
    T* at(int i) const { return this->items[static_cast<size_t>(i)].get(); }

    // Iterates the elements (raw pointers) in slot order.
    struct iterator {
        // Points into the items vector, so adding or removing elements inside a loop over the map
        // leaves it dangling.
        const std::unique_ptr<T>* p;
        T* operator*() const { return p->get(); }
        iterator& operator++() { ++p; return *this; }
        bool operator!=(const iterator& o) const { return p != o.p; }
    };
    iterator begin() const { return {this->items.data()}; }
    iterator end() const { return {this->items.data() + this->items.size()}; }
};

using IntMap = BasicMap<int32_t>;

namespace mapdetail {

template <class V>
int findSlot(const BasicMap<V>& m, int32_t id)
{
    if (m.sorted) {
        // lower_bound finds the first id that is not smaller, which need not be the one asked for:
        // with ids 2, 5, 9 a search for 6 lands on 9, hence the comparison.
        auto it = std::lower_bound(m.ids.begin(), m.ids.end(), id);
        if (it != m.ids.end() && *it == id) return static_cast<int>(it - m.ids.begin());
        return -1;
    }
    auto it = std::find(m.ids.begin(), m.ids.end(), id);
    return it == m.ids.end() ? -1 : static_cast<int>(it - m.ids.begin());
}

template <class V>
int32_t largestPresent(const BasicMap<V>& m)
{
    if (m.ids.empty()) return 0;
    // Ascending order puts the largest id last, which saves the scan.
    if (m.sorted) return m.ids.back();
    return *std::max_element(m.ids.begin(), m.ids.end());
}

template <class V>
void reserveOne(BasicMap<V>& m)
{
    // Grows in steps of growBy instead of leaving it to the vectors. Once the reserved room is
    // used up, a growBy of 1 can mean moving the storage on each insertion, so large maps want a
    // good starting capacity.
    if (m.ids.size() == m.ids.capacity()) {
        size_t cap = m.ids.capacity() + static_cast<size_t>(std::max(1, m.growBy));
        m.ids.reserve(cap);
        m.items.reserve(cap);
    }
}

// Shared insertion: a duplicate id is stored under max(maxId, largest) + 1.
template <class V>
int insert(BasicMap<V>& m, int32_t id, V&& value)
{
    int result = 0;
    if (findSlot(m, id) >= 0) {
        // With ids 1, 2, 3 and maxId 7, a second 2 is stored under 8. The ids present are
        // consulted too, because maxId is a public field and may lag behind ids written directly.
        int32_t repl = std::max(m.maxId, largestPresent(m)) + 1;
        qmzLog(LOG_WARNING, "ID for element already exist - it was ID %d and now we changed it into %d", id, repl);
        id = repl;
        result = repl;
    }
    reserveOne(m);
    // An unsorted map appends. A sorted one inserts before the first larger id: 6 into 2, 5, 9
    // goes to position 2 and gives 2, 5, 6, 9.
    size_t pos = m.ids.size();
    if (m.sorted)
        pos = static_cast<size_t>(std::upper_bound(m.ids.begin(), m.ids.end(), id) - m.ids.begin());
    m.ids.insert(m.ids.begin() + static_cast<std::ptrdiff_t>(pos), id);
    m.items.insert(m.items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(value));
    if (id > m.maxId) m.maxId = id;
    return result;
}

template <class V>
void init(BasicMap<V>& m, int capacity, int growBy, bool sorted)
{
    // Frees what the map held, so a map in use can be set up again.
    m.ids.clear();
    m.items.clear();
    // A negative capacity counts as 0.
    m.ids.reserve(static_cast<size_t>(std::max(0, capacity)));
    m.items.reserve(static_cast<size_t>(std::max(0, capacity)));
    // Numbering starts over here, unlike in ClearMap: after a new set-up GetNextId gives 1 again.
    m.maxId = 0;
    m.growBy = growBy;
    m.sorted = sorted;
}

}  // namespace mapdetail

// Construction and release.
template <class V>
BasicMap<V>* NewSortedMap(BasicMap<V>* map, int capacity, int growBy)
{
    mapdetail::init(*map, capacity, growBy, true);
    return map;
}
template <class V>
BasicMap<V>* NewMap(BasicMap<V>* map, int capacity, int growBy, bool sorted)
{
    mapdetail::init(*map, capacity, growBy, sorted);
    return map;
}
template <class T>
std::unique_ptr<Map<T>> NewMapP(int capacity, int growBy, bool sorted)
{
    auto m = std::make_unique<Map<T>>();
    mapdetail::init(*m, capacity, growBy, sorted);
    return m;
}
inline std::unique_ptr<IntMap> NewIntMapP(int capacity, int growBy, bool sorted)
{
    auto m = std::make_unique<IntMap>();
    mapdetail::init(*m, capacity, growBy, sorted);
    return m;
}
// Empties the map (owned elements are freed); maxId stays.
template <class V>
void ClearMap(BasicMap<V>* map)
{
    if (!map) return;
    map->ids.clear();
    map->items.clear();
}
template <class V>
void PurgeElementsFromMap(BasicMap<V>* map) { ClearMap(map); }
// Swapping with empty temporaries also gives back the vectors' storage, which ClearMap keeps for
// reuse. maxId stays here too.
template <class V>
void DiscardMap(BasicMap<V>* map)
{
    if (!map) return;
    std::vector<int32_t>().swap(map->ids);
    std::vector<V>().swap(map->items);
}

// Insertion. Result: 0 for a new id, the replacement id for a duplicate, 1 for a null map.
template <class T>
int AddElement(Map<T>* map, int32_t id, std::unique_ptr<T> element)
{
    // The function already owns the element, so with a null map it is freed on return.
    if (!map) return 1;
    return mapdetail::insert(*map, id, std::move(element));
}
// Stores as AddElement does but always returns 0, so neither a replacement id nor a null map shows
// in the result.
template <class T>
int AddNonUniqueElement(Map<T>* map, int32_t id, std::unique_ptr<T> element)
{
    if (map) mapdetail::insert(*map, id, std::move(element));
    return 0;
}
// Typed insert: stores under element->id and writes a replacement id back
// into the record. Returns the stored element (null for a null map).
template <class T>
T* InsertElement(Map<T>* map, std::unique_ptr<T> element)
{
    if (!map || !element) return nullptr;
    // Taken before the move, which leaves `element` empty. The object itself does not move, so the
    // pointer stays good for writing the id and for the return.
    T* raw = element.get();
    int r = mapdetail::insert(*map, raw->id, std::move(element));
    if (r != 0) raw->id = r;
    return raw;
}
// Deep copies of other's elements are inserted (ids and order of other).
template <class T>
int AddAllElements(Map<T>* map, const Map<T>* other)
{
    // A null source is tested first and gives 1, even when the target is null too; a null target
    // alone gives 0.
    if (!other) return 1;
    if (!map) return 0;
    for (int i = 0; i < other->count(); ++i)
        AddElement(map, other->idAt(i), std::make_unique<T>(*other->at(i)));
    return 0;
}
template <class T>
void MapAddAllElements(Map<T>* map, const Map<T>* other)
{
    if (map && other) AddAllElements(map, other);
}
// Deep copy with the same ids, order, maxId and flags.
template <class T>
void CopyMap(Map<T>* dst, const Map<T>& src)
{
    // This empties dst first, so dst must not be src itself.
    mapdetail::init(*dst, src.capacity(), src.growBy, src.sorted);
    dst->ids = src.ids;
    // Owned elements cannot be shared, so each is rebuilt through T's copy constructor.
    for (int i = 0; i < src.count(); ++i) dst->items.push_back(std::make_unique<T>(*src.at(i)));
    // Set last, since init has put it back to 0.
    dst->maxId = src.maxId;
}

// Lookup.
template <class V>
int GetIndexFromId(const BasicMap<V>* map, int32_t id)
{
    return map ? mapdetail::findSlot(*map, id) : -1;
}
template <class T>
T* GetElementById(const Map<T>* map, int32_t id)
{
    // A null map gives -1 as well, so it is not dereferenced below.
    int i = GetIndexFromId(map, id);
    return i < 0 ? nullptr : map->at(i);
}
template <class V>
int MapContainsId(const BasicMap<V>* map, int32_t id)
{
    return GetIndexFromId(map, id) >= 0 ? 1 : 0;
}
template <class T>
T* GetElementByIndex(const Map<T>* map, int index)
{
    if (!map || index < 0 || index >= map->count()) return nullptr;
    return map->at(index);
}
template <class V>
int32_t GetNextId(BasicMap<V>* map)
{
    if (!map) return -1;
    // The id is used up at once: with maxId 7 this returns 8, and the next call 9, even if nothing
    // is stored under 8.
    return ++map->maxId;
}

// Removal. Delete* free the element; Remove* hand it to the caller.
template <class T>
std::unique_ptr<T> RemoveElementByIndex(Map<T>* map, int index)
{
    if (!map || index < 0 || index >= map->count()) return nullptr;
    // Moved out before the erase, which would otherwise destroy it. Later slots move down by one,
    // so a loop that removes by index should run from the end or stay on the same index.
    auto p = std::move(map->items[static_cast<size_t>(index)]);
    map->items.erase(map->items.begin() + index);
    map->ids.erase(map->ids.begin() + index);
    return p;
}
template <class T>
std::unique_ptr<T> RemoveElementById(Map<T>* map, int32_t id)
{
    // An unknown id arrives as index -1, which the range check turns into null.
    return RemoveElementByIndex(map, GetIndexFromId(map, id));
}
template <class T>
int DeleteElementByIndex(Map<T>* map, int index)
{
    // The returned pointer is a temporary, so the element is freed within this statement. 0 means
    // deleted, 1 nothing there.
    return RemoveElementByIndex(map, index) ? 0 : 1;
}
template <class T>
int DeleteElementById(Map<T>* map, int32_t id)
{
    return RemoveElementById(map, id) ? 0 : 1;
}
template <class T>
int DeleteLastElement(Map<T>* map)
{
    if (!map || map->empty()) return 1;
    // The last slot holds the highest id in a sorted map, the latest addition in an unsorted one.
    return DeleteElementByIndex(map, map->count() - 1);
}

// IntMap.
inline int MapAddInt(IntMap* map, int32_t id, int32_t value)
{
    if (!map) return 1;
    return mapdetail::insert(*map, id, std::move(value));
}
inline int32_t MapGetIntById(const IntMap* map, int32_t id)
{
    int i = GetIndexFromId(map, id);
    // A missing id and a stored 0 look the same; MapContainsId tells them apart.
    return i < 0 ? 0 : map->items[static_cast<size_t>(i)];
}
inline int32_t MapGetIntByIndex(const IntMap* map, int index)
{
    if (!map || index < 0 || index >= map->count()) return 0;
    return map->items[static_cast<size_t>(index)];
}
inline int UpdateIntMap(IntMap* map, int32_t id, int32_t value)
{
    if (!map) return 1;
    int i = GetIndexFromId(map, id);
    if (i >= 0) {
        map->items[static_cast<size_t>(i)] = value;
        return 0;
    }
    // The id was just found missing, so no replacement can happen and the result is 0 here too.
    return MapAddInt(map, id, value);
}
inline int RemoveIntById(IntMap* map, int32_t id)
{
    int i = GetIndexFromId(map, id);
    if (i < 0) return 1;
    // Both vectors lose the same slot, or every later value would belong to the wrong id.
    map->ids.erase(map->ids.begin() + i);
    map->items.erase(map->items.begin() + i);
    return 0;
}
inline std::unique_ptr<IntMap> CloneIntMap(const IntMap* map)
{
    if (!map) return nullptr;
    auto m = NewIntMapP(map->capacity(), map->growBy, map->sorted);
    // Plain values need no copying one by one as in CopyMap; the id counter comes along, so the
    // clone goes on numbering where the source stands.
    m->ids = map->ids;
    m->items = map->items;
    m->maxId = map->maxId;
    return m;
}
