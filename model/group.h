#pragma once
// Groups and the group tree (parent ids; 0 = root). Parent cycles from
// outside input are detected: the group where a walk would repeat is taken
// as a root, and the cycle is logged once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/records.h"

std::unique_ptr<Group> NewGroup(int id, const std::string& name, int branchId);
Group* AddGroup(Map<Group>* map);
// Inserts `group` (a duplicate id is replaced and written into the record)
// and refreshes the tree flags.
Group* InsertGroup(Map<Group>* map, std::unique_ptr<Group> group);
void ClearGroup(Group* group);
void CopyGroup(Group* dst, const Group* src);
int GetNextGroupId(const Map<Group>* map);
int GetGroupMaxMergeId();

Group* GetGroupByIndex(const Map<Group>* map, int index);
Group* GetGroupById(const Map<Group>* map, int id);
Group* GetGroupById(int id);  // in P().groupMap
Group* GetGroupByName(const Map<Group>* map, const std::string& name);
Group* GetGroupByBranchId(const Map<Group>* map, int branchId);
Group* GetGroupByBranchAndName(const Map<Group>* map, int branchId, const std::string& name);
int GetGroupIdByOldId(int oldId);
Group* GetRootGroupById(const Map<Group>* map, int id);

// Plain deletes (no cascade; see CascadeDeleteGroup). 0, or -1 when absent.
int DeleteGroupByIndex(int index);
int DeleteGroup(int id);
// Sets a parent and refreshes the tree flags.
int SetGroupParent(Map<Group>* map, int groupId, int parentId);

void ClearGroupMap(Map<Group>* map);
void CopyGroupMap(Map<Group>* dst, const Map<Group>* src);

std::string ComposeGroupString(const int* ids, int count, int size);
std::string GetGroupString(const IntList* ids);
std::string GetGroupDisplayString(const Group* group);
bool FindDuplicateGroupName(const Map<Group>* map, const Group* group, Group** out);
void RemoveUnexistingGroups(Map<Course>* courses, const Map<Group>* groups);

void SetGroupChildrenFlags(Map<Group>* map);
// Group sets hold pointers into the map, sorted by id unless stated.
using GroupSet = std::vector<Group*>;
GroupSet GetGroupChildren(const Map<Group>* map, const Group* group, int excludedClass);  // map order
GroupSet GetGroupDescendents(const Map<Group>* map, const Group* group, int excludedClass);  // -1: none excluded
bool IsGroupDescendendOf(const Map<Group>* map, const Group* group, int id);
// The groups overlapping `id`; nullopt for a missing group.
std::optional<GroupSet> GetForbiddenGroups(const Map<Group>* map, int id, bool withCousins);
// The same for every group of the map, in map order (the tree is indexed once).
std::vector<GroupSet> GetForbiddenGroupsOfAll(const Map<Group>* map, bool withCousins);
bool AreGroupsInSameTree(const Map<Group>* map, int id1, int id2);
IntList GetForbiddenGroupIds(const Map<Group>* map, int id);
IntList GetAllForbiddenGroupIds(const Map<Group>* map, const IntList* ids);
// True when `groupId` is in `ids` or overlaps one of them.
bool ShouldGroupDisplay(const IntList* ids, int groupId);
