/*
 * Keeps property lists, cities and buildings, and works out travel distances. Property entries
 * live in a plain vector in insertion order, so lookups by id or name are linear scans, and the
 * pointer and text getters build on the index search. Cities and buildings are heap records handed
 * out as unique_ptr and looked up in the caller's Map. Distances are integer half hours stored
 * inside the records and keyed by the other record's id, so deleting a city or building also
 * removes its id from the remaining records. The execution type lookup and distances between
 * cities read the current project through P().
 */
#include "model/properties.h"

#include <algorithm>

#include "model/log.h"
#include "model/project.h"

// ---- property lists ---------------------------------------------------------

void preparePropertyList(PropertyList* list)
{
    if (!list) return;
    list->items.clear();
    list->items.reserve(5);
}

// Does not check whether the id is already taken; InsertProperty does that before calling. The new
// entry's old_id keeps its default of -1.
int newCustProperty(PropertyList* list, int id, const std::string& uniqueId, const std::string& name,
                    const std::string& code, const std::string& misc)
{
    if (!list) return -1;
    // Growth may move the whole vector, which invalidates pointers and texts obtained earlier. A
    // full list with capacity 5 asks for 10.
    if (list->items.size() == list->items.capacity()) list->items.reserve(list->items.capacity() + 5);
    Property prop;
    prop.id = id;
    prop.unique_id = CutText(uniqueId, UNIQUE_ID_LEN);
    prop.name = name;
    prop.code = code;
    prop.misc_flags = misc;
    list->items.push_back(std::move(prop));
    return list->count() - 1;
}

namespace {
// Largest id plus one: ids 2 and 7 give 8, an empty list gives 1. Once the entry with the largest
// id is deleted, its id can be handed out again.
int nextPropertyId(const PropertyList* list)
{
    int m = 0;
    for (const Property& p : list->items) m = std::max(m, p.id);
    return m + 1;
}
}  // namespace

int newProperty(PropertyList* list, const std::string& name, const std::string& code, const std::string& misc)
{
    if (!list) return -1;
    return newCustProperty(list, nextPropertyId(list), "", name, code, misc);
}

int addProperty(PropertyList* list, const std::string& name, const std::string& code, const std::string& misc)
{
    int i = newProperty(list, name, code, misc);
    return i < 0 ? -1 : list->items[static_cast<size_t>(i)].id;
}

// Replacing overwrites the texts in place, so the entry keeps its index and its old_id. A null
// list gives -1.
int InsertProperty(PropertyList* list, int id, const std::string& uniqueId, const std::string& name,
                   const std::string& code, const std::string& misc)
{
    if (!list) return -1;
    int i = getPropertyIndexById(list, id);
    if (i >= 0) {
        Property& p = list->items[static_cast<size_t>(i)];
        p.unique_id = CutText(uniqueId, UNIQUE_ID_LEN);
        p.name = name;
        p.code = code;
        p.misc_flags = misc;
        return 1;
    }
    newCustProperty(list, id, uniqueId, name, code, misc);
    return 0;
}

int getPropertyIndexById(const PropertyList* list, int id)
{
    if (!list) return -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->items[static_cast<size_t>(i)].id == id) return i;
    return -1;
}

const Property* getPropertyById(const PropertyList* list, int id)
{
    int i = getPropertyIndexById(list, id);
    return i < 0 ? nullptr : &list->items[static_cast<size_t>(i)];
}

// Null means there is no such entry; an entry with an empty name gives an empty text instead.
const char* getPropertyNameById(const PropertyList* list, int id)
{
    const Property* p = getPropertyById(list, id);
    return p ? p->name.c_str() : nullptr;
}

const char* getPropertyCodeById(const PropertyList* list, int id)
{
    const Property* p = getPropertyById(list, id);
    return p ? p->code.c_str() : nullptr;
}

int getPropertyByName(const PropertyList* list, const std::string& name)
{
    if (!list) return -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->items[static_cast<size_t>(i)].name == name) return i;
    return -1;
}

// A null list is logged as a miss too. The first match in insertion order wins.
int getIdFromOldId(const PropertyList* list, int oldId)
{
    if (list)
        for (const Property& p : list->items)
            if (p.old_id == oldId) return p.id;
    qmzLog(LOG_MAJOR, "Property with oldId = %d does not exist", oldId);
    return -1;
}

// The name must match exactly, including case.
int GetExecTypeId(const std::string& name)
{
    const PropertyList* list = &P().executionTypeList;
    int i = getPropertyByName(list, name);
    return i < 0 ? -1 : list->items[static_cast<size_t>(i)].id;
}

void clearPropertyList(PropertyList* list)
{
    if (list) list->items.clear();
}

// Removes the first match; later entries move down one, so indexes held past it no longer fit.
int deletePropertyById(PropertyList* list, int id)
{
    int i = getPropertyIndexById(list, id);
    if (i < 0) return -1;
    list->items.erase(list->items.begin() + i);
    return 0;
}

// ---- cities and buildings ---------------------------------------------------

std::unique_ptr<City> NewCity(int id, const std::string& name)
{
    auto c = std::make_unique<City>();
    c->id = id;
    c->name = name;
    NewSortedMap(&c->distances, 5, 1);
    return c;
}

std::unique_ptr<City> CloneCity(const City* city)
{
    return city ? std::make_unique<City>(*city) : nullptr;
}

// Empties the contents but does not free the record, which stays with its owner.
void DiscardCity(City* city)
{
    if (!city) return;
    city->name.clear();
    DiscardMap(&city->distances);
}

std::unique_ptr<Building> NewBuilding(int id, int cityId, const std::string& name)
{
    auto b = std::make_unique<Building>();
    b->id = id;
    b->city_id = cityId;
    b->name = name;
    NewSortedMap(&b->distances, 10, 1);
    return b;
}

std::unique_ptr<Building> CloneBuilding(const Building* building)
{
    return building ? std::make_unique<Building>(*building) : nullptr;
}

void DiscardBuilding(Building* building)
{
    if (!building) return;
    building->name.clear();
    DiscardMap(&building->distances);
}

City* GetCityById(const Map<City>* map, int id) { return GetElementById(map, id); }
City* GetCityByIndex(const Map<City>* map, int index) { return GetElementByIndex(map, index); }
Building* GetBuildingById(const Map<Building>* map, int id) { return GetElementById(map, id); }
Building* GetBuildingByIndex(const Map<Building>* map, int index) { return GetElementByIndex(map, index); }

// Only the map of a is read, so the result depends on the order of the arguments. A null city
// counts as distance 0.
int CityDistance(const City* a, const City* b)
{
    if (!a || !b) return 0;
    return MapGetIntById(&a->distances, b->id);
}

double GetCityDistanceInHrs(const City* a, const City* b) { return CityDistance(a, b) * 0.5; }

// Within one city the buildings' own distance counts; otherwise the distance between their cities
// does, taken from the current project's cityMap. With 3 stored in city 1 for city 2, a building
// in 1 is 3 half hours, or 1.5 hours, from one in 2.
int BuildingDistance(const Building* a, const Building* b)
{
    if (!a || !b) return 0;
    if (a->city_id == b->city_id) return MapGetIntById(&a->distances, b->id);
    const Map<City>* cities = &P().cityMap;
    return CityDistance(GetCityById(cities, a->city_id), GetCityById(cities, b->city_id));
}

double GetBuildingDistanceInHrs(const Building* a, const Building* b) { return BuildingDistance(a, b) * 0.5; }

// The building must not be used after the call, since the removed record is released on return.
int DeleteBuilding(Map<Building>* buildingMap, Building* building)
{
    if (!building || !buildingMap) return 1;
    // Copied first because the id is still needed while the maps are changed.
    int id = building->id;
    for (Building* b : *buildingMap) RemoveIntById(&b->distances, id);
    auto owned = RemoveElementById(buildingMap, id);
    if (owned) DiscardBuilding(owned.get());
    return 0;
}

// Buildings of the city go first, each through DeleteBuilding so that their distances elsewhere go
// too. With a null buildingMap the buildings are left alone.
int DeleteCity(Map<City>* cityMap, Map<Building>* buildingMap, City* city)
{
    if (!city || !cityMap) return 1;
    int id = city->id;
    if (buildingMap) {
        // Runs from the end because a removal shifts only the entries behind it, which have
        // already been checked.
        for (int i = buildingMap->count() - 1; i >= 0; --i) {
            Building* b = buildingMap->at(i);
            if (b->city_id == id) DeleteBuilding(buildingMap, b);
            if (i > buildingMap->count()) i = buildingMap->count();
        }
    }
    for (City* c : *cityMap) RemoveIntById(&c->distances, id);
    auto owned = RemoveElementById(cityMap, id);
    if (owned) DiscardCity(owned.get());
    return 0;
}

void DeleteCityMap(Map<City>* map) { ClearMap(map); }
void DeleteBuildingMap(Map<Building>* map) { ClearMap(map); }
