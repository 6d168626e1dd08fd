/*
 * Keeps the groups of a project and the tree that their parent ids form, and works out which
 * groups overlap. Parents are stored only as ids, so ChildIndex sorts the parent links for walking
 * down, while parentOf follows them upward. forbiddenSet joins both walks, and the overlap queries
 * at the end of the code rest on it. The "has children" flag is derived data: the functions here
 * that insert, delete, re-parent or copy groups recompute it, and code that writes parent_id
 * directly must call SetGroupChildrenFlags itself. Parent ids may be missing or form loops, so the
 * walks remember visited ids in order to end.
 */
#include "model/group.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "model/log.h"
#include "model/project.h"
#include "model/settings.h"

namespace {

// Two digits with a leading zero: a maxGrpHrs of 5 gives "05", and 130 gives "30".
std::string miscText()
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", settings().maxGrpHrs % 100);
    return buf;
}

// Groups whose parent chain was found to loop (logged once each).
std::set<int>& loggedCycles()
{
    // Lives as long as the process, so a loop is not logged again when later walks meet it at the
    // same group.
    static std::set<int> s;
    return s;
}

void logCycle(int id)
{
    if (loggedCycles().insert(id).second)
        qmzLog(LOG_WARNING, "Group tree has a parent cycle at group id=%d; the group is taken as a root", id);
}

// Parent of g, or null when g is a root, the parent is missing, or going up
// would repeat a group already seen on this walk.
Group* parentOf(const Map<Group>* map, const Group* g, std::unordered_set<int>& seen)
{
    // The caller must put the starting group's id in `seen` before the first call; otherwise a
    // group that is its own parent would be returned once as its parent.
    if (g->parent_id == 0) return nullptr;
    if (seen.count(g->parent_id)) {
        logCycle(g->id);
        return nullptr;
    }
    Group* p = GetElementById(map, g->parent_id);
    if (p) seen.insert(p->id);
    return p;
}

// Children by parent id: (parent id, child) pairs sorted by parent, map order kept.
struct ChildIndex {
    std::vector<std::pair<int, Group*>> pairs;
    // Points into `pairs`, so a Range is valid only while the index exists and is not changed.
    struct Range {
        const std::pair<int, Group*>* b;
        const std::pair<int, Group*>* e;
        auto begin() const { return b; }
        auto end() const { return e; }
    };
    Range children(int parentId) const
    {
        // The binary search relies on the sorting done by childIndex. With pairs for parents 1, 1,
        // 4, asking for 1 gives the first two, and asking for 3 gives an empty range.
        auto lo = std::lower_bound(pairs.begin(), pairs.end(), parentId,
                                   [](const std::pair<int, Group*>& p, int id) { return p.first < id; });
        auto hi = lo;
        while (hi != pairs.end() && hi->first == parentId) ++hi;
        return {pairs.data() + (lo - pairs.begin()), pairs.data() + (hi - pairs.begin())};
    }
};

ChildIndex childIndex(const Map<Group>* map)
{
    ChildIndex idx;
    idx.pairs.reserve(static_cast<size_t>(map->count()));
    // Roots and groups that are their own parent get no pair, so children(0) is empty and does not
    // list the roots.
    for (Group* g : *map)
        if (g->parent_id != 0 && g->parent_id != g->id) idx.pairs.emplace_back(g->parent_id, g);
    std::stable_sort(idx.pairs.begin(), idx.pairs.end(),
                     [](const std::pair<int, Group*>& a, const std::pair<int, Group*>& b) { return a.first < b.first; });
    return idx;
}

// g's subtree (g included) into `out`, children of `excludedClass` skipped
// with their subtrees at every level; a group is visited once.
void addSubtree(const ChildIndex& idx, Group* g, int excludedClass, std::unordered_set<int>& in, GroupSet& out,
                bool includeSelf)
{
    // An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack. Children
    // come off it last first, which is why the callers sort the result by id.
    std::vector<Group*> stack{g};
    bool first = true;
    while (!stack.empty()) {
        Group* cur = stack.back();
        stack.pop_back();
        if (!first || includeSelf) {
            // `in` is shared between calls that build one set. A group already there is neither
            // added again nor descended into, which also ends the walk on a loop.
            if (!in.insert(cur->id).second) {
                first = false;
                continue;
            }
            out.push_back(cur);
        }
        first = false;
        for (const auto& [parent, ch] : idx.children(cur->id))
            if (ch->group_class != excludedClass && !in.count(ch->id) && ch != g) stack.push_back(ch);
    }
}

void sortById(GroupSet& set)
{
    std::sort(set.begin(), set.end(), [](const Group* a, const Group* b) { return a->id < b->id; });
}

}  // namespace

std::unique_ptr<Group> NewGroup(int id, const std::string& name, int branchId)
{
    auto g = std::make_unique<Group>();
    g->id = id;
    g->name = CutText(name, GROUP_NAME_LEN);
    g->branch_id = branchId;
    g->misc_flags = miscText();
    return g;
}

Group* AddGroup(Map<Group>* map)
{
    if (!map) return nullptr;
    return InsertGroup(map, NewGroup(GetNextGroupId(map), "", 0));
}

// Takes ownership of the group. All flags are recomputed because the new record can add a parent
// link or, when it replaces an old one, remove one.
Group* InsertGroup(Map<Group>* map, std::unique_ptr<Group> group)
{
    if (!map || !group) return nullptr;
    Group* g = InsertElement(map, std::move(group));
    SetGroupChildrenFlags(map);
    return g;
}

void ClearGroup(Group* group)
{
    if (!group) return;
    *group = Group{};
    group->id = -1;
    group->branch_id = -1;
    group->misc_flags = miscText();
}

void CopyGroup(Group* dst, const Group* src)
{
    if (dst && src && dst != src) *dst = *src;
}

int GetNextGroupId(const Map<Group>* map)
{
    // Ids start at 1 because a parent_id of 0 means "no parent".
    if (!map || map->empty()) return 1;
    return mapdetail::largestPresent(*map) + 1;
}

int GetGroupMaxMergeId()
{
    int m = 0;
    for (Group* g : P().groupMap) m = std::max(m, g->merge_id);
    return m;
}

Group* GetGroupByIndex(const Map<Group>* map, int index)
{
    Group* g = GetElementByIndex(map, index);
    if (!g) qmzDebugLog("Group does not exist! [index = %d]", index);
    return g;
}

Group* GetGroupById(const Map<Group>* map, int id)
{
    Group* g = GetElementById(map, id);
    if (!g) qmzDebugLog("Group does not exist! [id = %d]", id);
    return g;
}

Group* GetGroupById(int id) { return GetGroupById(&P().groupMap, id); }

Group* GetGroupByName(const Map<Group>* map, const std::string& name)
{
    if (!map || name.empty()) return nullptr;
    for (Group* g : *map)
        if (g->name == name) return g;
    return nullptr;
}

Group* GetGroupByBranchId(const Map<Group>* map, int branchId)
{
    if (!map) return nullptr;
    for (Group* g : *map)
        if (g->branch_id == branchId) return g;
    return nullptr;
}

Group* GetGroupByBranchAndName(const Map<Group>* map, int branchId, const std::string& name)
{
    if (!map) return nullptr;
    for (Group* g : *map)
        if (g->branch_id == branchId && g->name == name) return g;
    return nullptr;
}

int GetGroupIdByOldId(int oldId)
{
    for (Group* g : P().groupMap)
        if (g->old_id == oldId) return g->id;
    qmzLog(LOG_MAJOR, "group with oldId = %d does not exist!", oldId);
    return -1;
}

// Unlike parentOf, a missing parent gives null here instead of making the group a root. In a loop
// the answer depends on the start: with parents 1 to 2, 2 to 3 and 3 to 1, starting at 1 returns
// 3, and starting at 2 returns 1.
Group* GetRootGroupById(const Map<Group>* map, int id)
{
    Group* g = GetElementById(map, id);
    if (!g) return nullptr;
    std::unordered_set<int> seen{g->id};
    while (g->parent_id != 0) {
        if (seen.count(g->parent_id)) {
            logCycle(g->id);
            return g;
        }
        Group* p = GetElementById(map, g->parent_id);
        if (!p) return nullptr;
        seen.insert(p->id);
        g = p;
    }
    return g;
}

int DeleteGroupByIndex(int index)
{
    Map<Group>* map = &P().groupMap;
    if (DeleteElementByIndex(map, index) != 0) return -1;
    // The deleted group may have been its parent's last child, so the flags are rebuilt. Its own
    // children keep their parent_id.
    SetGroupChildrenFlags(map);
    return 0;
}

int DeleteGroup(int id)
{
    return DeleteGroupByIndex(GetIndexFromId(&P().groupMap, id));
}

int SetGroupParent(Map<Group>* map, int groupId, int parentId)
{
    Group* g = GetElementById(map, groupId);
    if (!g) return -1;
    g->parent_id = parentId;
    SetGroupChildrenFlags(map);
    return 0;
}

void ClearGroupMap(Map<Group>* map) { ClearMap(map); }

void CopyGroupMap(Map<Group>* dst, const Map<Group>* src)
{
    if (!dst || !src || dst == src) return;
    ClearMap(dst);
    // Each record is duplicated, so the two maps share no Group objects and pointers into `src` do
    // not refer to the copies.
    for (int i = 0; i < src->count(); ++i) AddElement(dst, src->idAt(i), std::make_unique<Group>(*src->at(i)));
    SetGroupChildrenFlags(dst);
}

std::string ComposeGroupString(const int* ids, int count, int size)
{
    std::string text;
    if (!ids || count <= 0) return text;
    const Map<Group>* map = &P().groupMap;
    const Group* first = GetElementById(map, ids[0]);
    if (!first) return text;
    text = first->name;
    for (int i = 1; i < count; ++i) {
        const Group* g = GetElementById(map, ids[i]);
        if (!g) continue;
        // Room for ", " and one spare character; before the last id also for the five characters
        // of ", ...", so that the ending still fits if the next name does not. With size 16, "1a,
        // 1b" and a further name "1c", the last id gives 6+2+3=11 and is added, while an earlier
        // one gives 6+2+8=16 and ends the text as "1a, 1b, ...".
        size_t reserve = i == count - 1 ? 3 : 8;
        if (text.size() + g->name.size() + reserve >= static_cast<size_t>(std::max(0, size))) {
            text += ", ...";
            break;
        }
        text += ", ";
        text += g->name;
    }
    return text;
}

std::string GetGroupString(const IntList* ids)
{
    if (!ids) return {};
    return ComposeGroupString(ids->data.data(), ids->count(), 511);
}

std::string GetGroupDisplayString(const Group* group)
{
    if (!group) return {};
    if (group->note.empty()) return group->name;
    return group->name + " (" + group->note + ")";
}

// Groups are told apart by id, so an edited copy of a group can be tested against the map holding
// its original. `out` is written only when a duplicate is found.
bool FindDuplicateGroupName(const Map<Group>* map, const Group* group, Group** out)
{
    if (!map || !group) return false;
    for (Group* g : *map)
        if (g->id != group->id && g->name == group->name) {
            if (out) *out = g;
            return true;
        }
    return false;
}

void RemoveUnexistingGroups(Map<Course>* courses, const Map<Group>* groups)
{
    if (!courses) return;
    for (Course* c : *courses)
        for (CoursePart* cp : c->courseParts)
            for (Turn* t : cp->turns)
                for (TurnPart* tp : t->turnParts)
                    std::erase_if(tp->groups.data, [&](int id) {
                        if (MapContainsId(groups, id)) return false;
                        qmzLog(LOG_WARNING, "{RemoveUnexistingGroups} Group with id=%d does not exist!", id);
                        return true;
                    });
}

void SetGroupChildrenFlags(Map<Group>* map)
{
    if (!map) return;
    // Clearing needs its own pass: a child can stand before its parent in the map, and a single
    // pass would then wipe a flag just set.
    for (Group* g : *map) g->tree_flags &= ~GROUP_TREE_HAS_CHILDREN;
    for (Group* g : *map) {
        if (g->parent_id == 0 || g->parent_id == g->id) continue;
        if (Group* p = GetElementById(map, g->parent_id)) p->tree_flags |= GROUP_TREE_HAS_CHILDREN;
    }
}

GroupSet GetGroupChildren(const Map<Group>* map, const Group* group, int excludedClass)
{
    GroupSet out;
    if (!map || !group) return out;
    for (Group* g : *map)
        if (g->parent_id == group->id && g != group && g->group_class != excludedClass) out.push_back(g);
    return out;
}

GroupSet GetGroupDescendents(const Map<Group>* map, const Group* group, int excludedClass)
{
    GroupSet out;
    if (!map || !group) return out;
    // Seeding the set with the group's own id keeps it out of the result even when a loop leads
    // back to it.
    std::unordered_set<int> in{group->id};
    addSubtree(childIndex(map), const_cast<Group*>(group), excludedClass, in, out, false);
    sortById(out);
    return out;
}

// True when `id` lies in the subtree of `group`, the group itself included; `group` is the upper
// end of the relation.
bool IsGroupDescendendOf(const Map<Group>* map, const Group* group, int id)
{
    if (!group) return false;
    if (group->id == id) return true;
    for (const Group* g : GetGroupDescendents(map, group, -1))
        if (g->id == id) return true;
    return false;
}

namespace {

// Collects the group, its subtree and its ancestors, plus the cousins if asked. Example: group 1
// has children 2 and 3 of class 1, and 4 and 5 of class 2. For group 2 the result is 1, 2, 4, 5;
// group 3 is left out because it belongs to the same division as 2. Without cousins it is 1, 2.
GroupSet forbiddenSet(const Map<Group>* map, const ChildIndex& idx, Group* g, bool withCousins)
{
    GroupSet out;
    std::unordered_set<int> in;
    addSubtree(idx, g, -1, in, out, true);
    std::unordered_set<int> seen{g->id};
    Group* left = g;
    while (Group* p = parentOf(map, left, seen)) {
        // In a loop an ancestor can already be in the set as a descendant, so it is added only if
        // new.
        if (in.insert(p->id).second) out.push_back(p);
        if (withCousins) {
            // P's children of another division than the one just left overlap G.
            for (const auto& [parent, ch] : idx.children(p->id))
                if (ch->group_class != left->group_class && !in.count(ch->id)) addSubtree(idx, ch, -1, in, out, true);
        }
        // The next level compares classes with this ancestor, no longer with the starting group.
        left = p;
    }
    sortById(out);
    return out;
}

}  // namespace

// The set of an existing group holds at least the group itself, so an empty set never stands for a
// missing one.
std::optional<GroupSet> GetForbiddenGroups(const Map<Group>* map, int id, bool withCousins)
{
    Group* g = GetElementById(map, id);
    if (!g) return std::nullopt;
    return forbiddenSet(map, childIndex(map), g, withCousins);
}

std::vector<GroupSet> GetForbiddenGroupsOfAll(const Map<Group>* map, bool withCousins)
{
    std::vector<GroupSet> all;
    if (!map) return all;
    // Building the index sorts all the parent links, so it is done once here and not once per
    // group.
    const ChildIndex idx = childIndex(map);
    all.reserve(static_cast<size_t>(map->count()));
    for (Group* g : *map) all.push_back(forbiddenSet(map, idx, g, withCousins));
    return all;
}

bool AreGroupsInSameTree(const Map<Group>* map, int id1, int id2)
{
    // Equal ids match before any lookup, even when the map has no such group.
    if (id1 == id2) return true;
    auto set = GetForbiddenGroups(map, id1, (settings().advancedFlags & ADV_SHOW_OTHER_SUBGROUPS) != 0);
    if (!set) return false;
    for (const Group* g : *set)
        if (g->id == id2) return true;
    return false;
}

IntList GetForbiddenGroupIds(const Map<Group>* map, int id)
{
    IntList ids;
    NewIntList(&ids, 1, 5);
    // A missing group leaves the list empty. Cousins are included here whatever the setting that
    // AreGroupsInSameTree reads.
    if (auto set = GetForbiddenGroups(map, id, true))
        for (const Group* g : *set) ids.data.push_back(g->id);
    return ids;
}

IntList GetAllForbiddenGroupIds(const Map<Group>* map, const IntList* ids)
{
    IntList all;
    if (!ids) return all;
    for (int id : *ids) {
        IntList one = GetForbiddenGroupIds(map, id);
        // The lists are joined without removing repeats: in the tree shown at forbiddenSet, ids 2
        // and 4 give 1, 2, 4, 5 and then 1, 2, 3, 4.
        all.data.insert(all.data.end(), one.data.begin(), one.data.end());
    }
    return all;
}

bool ShouldGroupDisplay(const IntList* ids, int groupId)
{
    if (!ids) return false;
    // The direct match comes first because each tree test below indexes the whole map again.
    if (IntListContains(ids, groupId)) return true;
    const Map<Group>* map = &P().groupMap;
    for (int id : *ids)
        if (AreGroupsInSameTree(map, id, groupId)) return true;
    return false;
}
