#pragma once
// Property lists (room properties, execution types), cities, buildings and
// their distances (half hours).
#include <memory>
#include <string>

#include "model/records.h"

// Entries are handed out by id or index; the pointers and texts returned by
// the lookups below stay valid only until the list changes.
void preparePropertyList(PropertyList* list);
// Appends and returns the index of the new entry.
int newCustProperty(PropertyList* list, int id, const std::string& uniqueId, const std::string& name,
                    const std::string& code, const std::string& misc);
int newProperty(PropertyList* list, const std::string& name, const std::string& code, const std::string& misc);
int addProperty(PropertyList* list, const std::string& name, const std::string& code, const std::string& misc);  // the id
int InsertProperty(PropertyList* list, int id, const std::string& uniqueId, const std::string& name,
                   const std::string& code, const std::string& misc);  // 1 replaced, 0 appended
int getPropertyIndexById(const PropertyList* list, int id);
const Property* getPropertyById(const PropertyList* list, int id);
const char* getPropertyNameById(const PropertyList* list, int id);  // null when absent
const char* getPropertyCodeById(const PropertyList* list, int id);
int getPropertyByName(const PropertyList* list, const std::string& name);  // index or -1
int getIdFromOldId(const PropertyList* list, int oldId);
int GetExecTypeId(const std::string& name);  // in P().executionTypeList, -1 when none
void clearPropertyList(PropertyList* list);
int deletePropertyById(PropertyList* list, int id);

std::unique_ptr<City> NewCity(int id, const std::string& name);
std::unique_ptr<City> CloneCity(const City* city);
void DiscardCity(City* city);
std::unique_ptr<Building> NewBuilding(int id, int cityId, const std::string& name);
std::unique_ptr<Building> CloneBuilding(const Building* building);
void DiscardBuilding(Building* building);
City* GetCityById(const Map<City>* map, int id);
City* GetCityByIndex(const Map<City>* map, int index);
Building* GetBuildingById(const Map<Building>* map, int id);
Building* GetBuildingByIndex(const Map<Building>* map, int index);
int CityDistance(const City* a, const City* b);
double GetCityDistanceInHrs(const City* a, const City* b);
int BuildingDistance(const Building* a, const Building* b);
double GetBuildingDistanceInHrs(const Building* a, const Building* b);
int DeleteBuilding(Map<Building>* buildingMap, Building* building);
int DeleteCity(Map<City>* cityMap, Map<Building>* buildingMap, City* city);
void DeleteCityMap(Map<City>* map);
void DeleteBuildingMap(Map<Building>* map);
