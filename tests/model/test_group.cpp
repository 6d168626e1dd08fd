/*
 * Checks the group tree operations against a small fixed forest that is rebuilt for each test. The
 * tests read and change groups through the project's own group map, partly by calling tree
 * functions and partly by writing fields such as parent_id directly, and then look at the returned
 * sets, the tree flags and the captured log. Sets and child lists are compared as id lists, so the
 * order in which the fixture creates its groups matters. The last tests cover copying groups and
 * maps and dropping dead group ids from turn parts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "model/model.h"
#include "model/settings.h"
#include "support/modelbuilder.h"
#include "support/testsupport.h"

namespace {

// Keeps the set's own iteration order, so a comparison checks the order as well as the members.
std::vector<int> idsOf(const GroupSet& set)
{
    std::vector<int> v;
    for (const Group* g : set) v.push_back(g->id);
    return v;
}

class GroupTreeTest : public ::testing::Test {
protected:
    // R: A(1), B(1), C(2); A: A1(1), A2(1); C: C1(1); another root S with S1(1).
    void SetUp() override
    {
        R = b.group("R", -1);
        // The arguments are name, branch (-1 for none), parent id and class. A parent has to exist
        // before its children, because its returned id is passed on.
        A = b.group("A", -1, R, 1);
        B = b.group("B", -1, R, 1);
        C = b.group("C", -1, R, 2);
        A1 = b.group("A1", -1, A, 1);
        A2 = b.group("A2", -1, A, 1);
        C1 = b.group("C1", -1, C, 1);
        S = b.group("S", -1);
        S1 = b.group("S1", -1, S, 1);
        // Points into the live project, so a field written through GetGroupById is seen by the
        // next call that takes this map.
        map = &P().groupMap;
    }
    vt::test::ScopedDataFolder data;
    vt::test::LogCapture log;
    vt::test::ModelBuilder b;
    int R, A, B, C, A1, A2, C1, S, S1;
    Map<Group>* map = nullptr;
};

// Without cousins the set holds the group, its ancestors and its descendants. With cousins,
// siblings of a different class join with their descendants, at the group's own level and at its
// ancestors' levels. For A1 nothing joins beside it, as A2 has class 1 too, but one level up C has
// class 2 against A's class 1, so C and C1 join while B stays out.
TEST_F(GroupTreeTest, ForbiddenSetsWithAndWithoutCousins)
{
    struct Case {
        int* group;
        bool cousins;
        std::vector<int*> expected;
    };
    std::vector<Case> cases = {
        {&A, false, {&R, &A, &A1, &A2}},
        {&A, true, {&R, &A, &C, &A1, &A2, &C1}},  // C's class-1 child overlaps A
        {&A1, false, {&R, &A, &A1}},
        {&A1, true, {&R, &A, &C, &A1, &C1}},      // not A2 (sibling), not B
        {&C1, true, {&R, &A, &B, &C, &A1, &A2, &C1}},
        {&R, true, {&R, &A, &B, &C, &A1, &A2, &C1}},
        {&S1, true, {&S, &S1}},
    };
    for (const Case& c : cases) {
        std::vector<int> want;
        for (int* p : c.expected) want.push_back(*p);
        // The sets come back in ascending id order, so the hand-written list is sorted to match.
        std::sort(want.begin(), want.end());
        auto set = GetForbiddenGroups(map, *c.group, c.cousins);
        ASSERT_TRUE(set.has_value());
        EXPECT_EQ(want, idsOf(*set)) << "group " << *c.group << " cousins " << c.cousins;
        // the sets of all groups at once are the same, in map order
        std::vector<GroupSet> all = GetForbiddenGroupsOfAll(map, c.cousins);
        ASSERT_EQ(static_cast<size_t>(map->count()), all.size());
        int at = -1;
        // The result vector is indexed by map position, not by id, so the id is first translated
        // to its position.
        for (int i = 0; i < map->count(); ++i)
            if (map->idAt(i) == *c.group) at = i;
        EXPECT_EQ(want, idsOf(all[static_cast<size_t>(at)])) << "group " << *c.group << " cousins " << c.cousins;
    }
    // An unknown id gives no set here, while the id-list variant below gives an empty list.
    EXPECT_FALSE(GetForbiddenGroups(map, 999, true).has_value());
    EXPECT_TRUE(GetForbiddenGroupIds(map, 999).data.empty());
    IntList ids = GetForbiddenGroupIds(map, A1);
    // R, A, C, A1 and C1, which is the set with cousins; without them it would be 3.
    EXPECT_EQ(5, ids.count());
    IntList both{S1, S1};
    // S1 contributes S and S1 each time it is listed, so 2 + 2 = 4.
    EXPECT_EQ(4, GetAllForbiddenGroupIds(map, &both).count());  // repeats kept
}

TEST_F(GroupTreeTest, SameTreeFollowsTheCousinsSetting)
{
    // The flags are global and restored at the end. The checks in between are EXPECTs, so a
    // failing one still reaches the restore; an ASSERT would return early and leak the changed
    // flag into later tests.
    uint32_t saved = settings().advancedFlags;
    settings().advancedFlags &= ~ADV_SHOW_OTHER_SUBGROUPS;
    EXPECT_FALSE(AreGroupsInSameTree(map, A, C));
    EXPECT_TRUE(AreGroupsInSameTree(map, A, R));
    settings().advancedFlags |= ADV_SHOW_OTHER_SUBGROUPS;
    EXPECT_TRUE(AreGroupsInSameTree(map, A, C));
    // Both are children of R with class 1, so even with the setting on they stay apart.
    EXPECT_FALSE(AreGroupsInSameTree(map, A, B));
    EXPECT_TRUE(AreGroupsInSameTree(map, B, B));
    IntList shown{A};
    EXPECT_TRUE(ShouldGroupDisplay(&shown, A2));
    EXPECT_FALSE(ShouldGroupDisplay(&shown, S));
    settings().advancedFlags = saved;
}

TEST_F(GroupTreeTest, ChildrenDescendantsAndRoots)
{
    // The last argument is a class to leave out, -1 for none: leaving out 2 drops C.
    EXPECT_EQ((std::vector<int>{A, B}), idsOf(GetGroupChildren(map, GetGroupById(R), 2)));
    EXPECT_EQ((std::vector<int>{A, B, C, A1, A2, C1}), idsOf(GetGroupDescendents(map, GetGroupById(R), -1)));
    // Excluding class 1 at every level drops A, B and C1.
    EXPECT_EQ((std::vector<int>{C}), idsOf(GetGroupDescendents(map, GetGroupById(R), 1)));
    EXPECT_TRUE(IsGroupDescendendOf(map, GetGroupById(R), C1));
    // A group counts as its own descendant.
    EXPECT_TRUE(IsGroupDescendendOf(map, GetGroupById(A), A));
    EXPECT_FALSE(IsGroupDescendendOf(map, GetGroupById(A), C1));
    EXPECT_EQ(R, GetRootGroupById(map, A2)->id);
    // A broken parent link gives no root, rather than the last group that was reached.
    GetGroupById(S1)->parent_id = 777;
    EXPECT_EQ(nullptr, GetRootGroupById(map, S1));
}

TEST_F(GroupTreeTest, TreeFlagsFollowEveryChange)
{
    EXPECT_TRUE(GetGroupById(C)->tree_flags & GROUP_TREE_HAS_CHILDREN);
    ASSERT_EQ(0, DeleteGroup(C1));
    EXPECT_FALSE(GetGroupById(C)->tree_flags & GROUP_TREE_HAS_CHILDREN);
    EXPECT_TRUE(GetGroupChildren(map, GetGroupById(C), -1).empty());
    // The child comes first, then its new parent. S brings S1 along, so the root of S1 changes
    // from S to R by way of C.
    ASSERT_EQ(0, SetGroupParent(map, S, C));
    EXPECT_TRUE(GetGroupById(C)->tree_flags & GROUP_TREE_HAS_CHILDREN);
    EXPECT_EQ(R, GetRootGroupById(map, S1)->id);
    // A parent naming a missing group is skipped.
    GetGroupById(B)->parent_id = 555;
    SetGroupChildrenFlags(map);
    EXPECT_EQ(-1, DeleteGroupByIndex(map->count()));
}

TEST_F(GroupTreeTest, ParentCycleIsLoggedOnceAndTakenAsRoot)
{
    // S -> S1 -> S (outside input), and a group that is its own parent.
    GetGroupById(S)->parent_id = S1;
    auto self = NewGroup(50, "Self", -1);
    self->parent_id = 50;
    InsertGroup(map, std::move(self));
    // Which member of the loop is taken as root is left open; the walk just has to end on a group.
    EXPECT_NE(nullptr, GetRootGroupById(map, S));
    EXPECT_EQ(50, GetRootGroupById(map, 50)->id);
    auto set = GetForbiddenGroups(map, S1, true);
    ASSERT_TRUE(set);
    EXPECT_EQ((std::vector<int>{S, S1}), idsOf(*set));
    auto own = GetForbiddenGroups(map, 50, false);
    EXPECT_EQ((std::vector<int>{50}), idsOf(*own));
    GetForbiddenGroups(map, S1, false);
    GetGroupDescendents(map, GetGroupById(S), -1);
    int lines = 0;
    for (const auto& e : log.entries())
        if (e.message.find("parent cycle") != std::string::npos) ++lines;
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 3);  // once per group where a cycle closes, not per walk
    // Walks the same loop once more after the lines were counted, so a second report would show up
    // as a higher count.
    GetRootGroupById(map, S);
    int again = 0;
    for (const auto& e : log.entries())
        if (e.message.find("parent cycle") != std::string::npos) ++again;
    EXPECT_EQ(lines, again);
}

TEST_F(GroupTreeTest, TextsAndNameLookups)
{
    GetGroupById(A)->name = "1A";
    GetGroupById(B)->name = "1B";
    GetGroupById(C)->name = "Physics lab";
    int ids[] = {A, B, C};
    // The full text has 19 characters, yet a limit of 20 already swaps the last name for dots, so
    // the limit is not simply the length of the finished text.
    EXPECT_EQ("1A, 1B, ...", ComposeGroupString(ids, 3, 20));
    EXPECT_EQ("1A, 1B, Physics lab", ComposeGroupString(ids, 3, 40));
    int missingFirst[] = {999, A};
    // A missing first id empties the whole text, while a missing later id is just passed over.
    EXPECT_EQ("", ComposeGroupString(missingFirst, 2, 40));
    int missingLater[] = {A, 999, B};
    EXPECT_EQ("1A, 1B", ComposeGroupString(missingLater, 3, 40));
    IntList list{A, B};
    EXPECT_EQ("1A, 1B", GetGroupString(&list));
    GetGroupById(A)->note = "morning";
    EXPECT_EQ("1A (morning)", GetGroupDisplayString(GetGroupById(A)));
    EXPECT_EQ("1B", GetGroupDisplayString(GetGroupById(B)));
    EXPECT_EQ("", GetGroupDisplayString(nullptr));

    EXPECT_EQ(nullptr, GetGroupByName(map, ""));
    EXPECT_EQ(B, GetGroupByName(map, "1B")->id);
    Group* dup = nullptr;
    GetGroupById(S)->name = "1B";
    EXPECT_TRUE(FindDuplicateGroupName(map, GetGroupById(B), &dup));
    EXPECT_EQ(S, dup->id);
    EXPECT_FALSE(FindDuplicateGroupName(map, GetGroupById(A), nullptr));
    GetGroupById(S)->branch_id = 4;
    EXPECT_EQ(S, GetGroupByBranchId(map, 4)->id);
    EXPECT_EQ(S, GetGroupByBranchAndName(map, 4, "1B")->id);
    // The name 1A exists, but on group A, whose branch is -1; both name and branch have to match.
    EXPECT_EQ(nullptr, GetGroupByBranchAndName(map, 4, "1A"));
}

TEST_F(GroupTreeTest, NewClearCopyAndMapCopy)
{
    settings().maxGrpHrs = 7;
    auto g = NewGroup(3, std::string(80, 'n'), 2);
    EXPECT_EQ(GROUP_NAME_LEN, g->name.size());
    EXPECT_EQ("07", g->misc_flags);
    g->password = "secret";
    Group copy;
    CopyGroup(&copy, g.get());
    EXPECT_EQ("secret", copy.password);
    ClearGroup(&copy);
    EXPECT_EQ(-1, copy.id);
    EXPECT_EQ(-1, copy.branch_id);
    EXPECT_TRUE(copy.password.empty());
    settings().maxGrpHrs = 10;

    Map<Group> other;
    NewSortedMap(&other, 1, 1);
    AddElement(&other, 99, NewGroup(99, "old", -1));
    // Copying replaces what the target held, so 99 is gone afterwards, and the target gets groups
    // of its own: the same id leads to different pointers in the two maps.
    CopyGroupMap(&other, map);
    EXPECT_EQ(map->count(), other.count());
    EXPECT_EQ(nullptr, GetElementById(&other, 99));
    EXPECT_NE(GetGroupById(A), GetElementById(&other, A));
}

TEST_F(GroupTreeTest, RemoveUnexistingGroupsFromTurnParts)
{
    int lec = b.execType("L");
    int c = b.course("C", {1});
    int tp = b.turnPart(b.turn(b.coursePart(c, lec)), {A, 404, B});
    RemoveUnexistingGroups(&P().courseMap, map);
    EXPECT_EQ((IntList{A, B}), getTurnPartById(tp)->groups);
    EXPECT_TRUE(log.contains("{RemoveUnexistingGroups} Group with id=404 does not exist!", LOG_WARNING));
}

}  // namespace
