/*
 * Checks the tree of servers, groups and cameras, which is addressed by ids and linked through
 * parents and siblings. Id 0 stands for the root as a parent, for the first place as a position,
 * and for "none" as a result. Small helpers walk the sibling lists into vectors, so each test can
 * compare whole lists after adding, removing or moving items. The last test runs calls that must
 * be refused and checks that the tree is as it was built.
 */
#include "ServerManTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace ServerMan {
namespace {

// Sibling lists read both ways, so a broken back link shows.
std::vector<std::uint32_t> Cameras(const CServerManTree& tree, std::uint32_t first)
{
    std::vector<std::uint32_t> forward;
    // Stays 0 for an empty list, so the backward walk is empty too and the two still agree.
    std::uint32_t last = 0;
    for (std::uint32_t id = first; id != 0; id = tree.GetNextCamera(id)) {
        forward.push_back(id);
        last = id;
    }
    std::vector<std::uint32_t> backward;
    for (std::uint32_t id = last; id != 0; id = tree.GetPrevCamera(id))
        backward.insert(backward.begin(), id);
    EXPECT_EQ(forward, backward);
    return forward;
}

// Takes the parent, not the first id, and parent 0 gives the top-level servers.
std::vector<std::uint32_t> Servers(const CServerManTree& tree, std::uint32_t parent)
{
    std::vector<std::uint32_t> list;
    for (std::uint32_t id = tree.GetFirstChildServer(parent); id != 0; id = tree.GetNextServer(id))
        list.push_back(id);
    return list;
}

// Takes the first group's id instead of a parent, and follows the forward links only.
std::vector<std::uint32_t> Groups(const CServerManTree& tree, std::uint32_t first)
{
    std::vector<std::uint32_t> list;
    for (std::uint32_t id = first; id != 0; id = tree.GetNextGroup(id))
        list.push_back(id);
    return list;
}

TEST(ServerManTree, RootAndNestedServers)
{
    CServerManTree tree;
    tree.AppendServer(1, 0);
    tree.AppendServer(2, 0);
    tree.AppendServer(3, 1);
    tree.AppendServer(4, 3);
    // The arguments are the id, the parent and the sibling to stand behind; 0 as the sibling means
    // the front, which gives 5, 1, 2.
    tree.InsertServer(5, 0, 0);
    EXPECT_EQ(Servers(tree, 0), (std::vector<std::uint32_t>{5, 1, 2}));
    // A top-level server has no root above it, so the answer is 0 and not its own id. Server 4
    // climbs through 3 to 1.
    EXPECT_EQ(tree.GetRootServer(1), 0u);
    EXPECT_EQ(tree.GetRootServer(4), 1u);
    EXPECT_EQ(tree.GetRootServer(3), 1u);
    EXPECT_EQ(tree.GetFirstGroup(0), 0u);
    EXPECT_EQ(tree.GetFirstCamera(0), 0u);
    EXPECT_EQ(tree.GetServerCount(), 5u);
}

TEST(ServerManTree, RemovingFirstMiddleAndLastKeepsBothLinks)
{
    struct Case {
        std::uint32_t removed;
        std::vector<std::uint32_t> left;
    };
    // Each position strains a different link: removing 1 changes the head of the list, 2 joins its
    // two neighbours, and 3 changes the end where the next append must attach.
    for (const Case& c : {Case{1, {2, 3}}, Case{2, {1, 3}}, Case{3, {1, 2}}}) {
        CServerManTree tree;
        tree.AppendServer(10, 0);
        for (std::uint32_t id : {1u, 2u, 3u})
            tree.AppendCameraToServer(id, 10);
        tree.RemoveCamera(c.removed);
        EXPECT_EQ(Cameras(tree, tree.GetFirstCamera(10)), c.left) << "removed " << c.removed;
        EXPECT_FALSE(tree.HasCamera(c.removed));
        // Appending after a removal still goes to the end.
        tree.AppendCameraToServer(4, 10);
        std::vector<std::uint32_t> appended = c.left;
        appended.push_back(4);
        EXPECT_EQ(Cameras(tree, tree.GetFirstCamera(10)), appended) << "removed " << c.removed;
    }
}

TEST(ServerManTree, InsertPlacesAndTheOnlyChildIgnoresAfter)
{
    CServerManTree tree;
    tree.AppendServer(1, 0);
    tree.InsertGroupInServer(7, 1, 99); // no groups yet: becomes the only one whatever after is
    EXPECT_EQ(Groups(tree, tree.GetFirstGroup(1)), (std::vector<std::uint32_t>{7}));
    tree.InsertGroupInServer(8, 1, 0);
    // Before this call the list is 8, 7; placing 9 behind 8 must also relink 7, giving 8, 9, 7.
    tree.InsertGroupInServer(9, 1, 8);
    EXPECT_EQ(Groups(tree, tree.GetFirstGroup(1)), (std::vector<std::uint32_t>{8, 9, 7}));
}

TEST(ServerManTree, RemovedServerLeavesItsChildrenAsTheyAre)
{
    CServerManTree tree;
    tree.AppendServer(1, 0);
    tree.AppendGroupToServer(2, 1);
    tree.AppendGroupToGroup(3, 2);
    tree.AppendCameraToGroup(4, 3);
    // Only the server itself goes. Group 2 still names 1 as its server, and group 3 finds that id
    // through group 2, so the counts stay and GetGroupServer(3) still returns 1.
    tree.RemoveServer(1);
    EXPECT_EQ(tree.GetGroupCount(), 2u);
    EXPECT_EQ(tree.GetCameraCount(), 1u);
    EXPECT_EQ(tree.GetGroupServer(3), 1u);
    // Now the chain above group 3 is cut, so neither it nor the camera inside it can find a
    // server, and both give 0.
    tree.RemoveGroup(2);
    EXPECT_EQ(tree.GetGroupServer(3), 0u);
    EXPECT_EQ(tree.GetCameraServer(4), 0u);
}

TEST(ServerManTree, MovesCarryTheSubtree)
{
    CServerManTree tree;
    tree.AppendServer(1, 0);
    tree.AppendServer(2, 0);
    tree.AppendCameraToServer(10, 1);
    tree.AppendGroupToServer(20, 1);
    tree.AppendGroupToGroup(21, 20);
    tree.AppendCameraToGroup(11, 21);

    // The camera leaves the server's own list but still belongs to server 1, now by way of group
    // 20.
    tree.MoveCameraToGroupLast(10, 20);
    EXPECT_EQ(tree.GetCameraGroup(10), 20u);
    EXPECT_EQ(tree.GetFirstCamera(1), 0u);
    EXPECT_EQ(tree.GetCameraServer(10), 1u);
    tree.AppendCameraToServer(12, 1); // the server's list is empty again, and whole
    EXPECT_EQ(Cameras(tree, tree.GetFirstCamera(1)), (std::vector<std::uint32_t>{12}));
    // Position 0 puts camera 10 in front of 12, and the append that follows must still find the
    // end of the list, behind 12.
    tree.MoveCameraToServer(10, 1, 0);
    tree.AppendCameraToServer(13, 1);
    EXPECT_EQ(Cameras(tree, tree.GetFirstCamera(1)), (std::vector<std::uint32_t>{10, 12, 13}));

    // Only group 20 is relinked. Sub-group 21 and camera 11 keep their parents and report server 2
    // because the server is looked up through the groups above them.
    tree.MoveGroupToServerLast(20, 2);
    EXPECT_EQ(tree.GetGroupServer(20), 2u);
    EXPECT_EQ(tree.GetGroupServer(21), 2u);
    EXPECT_EQ(tree.GetParentGroup(21), 20u);
    EXPECT_EQ(tree.GetCameraServer(11), 2u);
    EXPECT_EQ(tree.GetFirstGroup(1), 0u);
}

// Calls that would break the tree are refused and change nothing.
TEST(ServerManTree, RefusedCallsLeaveTheTreeUnchanged)
{
    // Server 1 holds server 2, group 10 with sub-group 11, and cameras 20 and 21. Server 3 holds
    // camera 22, which serves as a sibling under the wrong parent.
    auto build = [](CServerManTree& tree) {
        tree.AppendServer(1, 0);
        tree.AppendServer(2, 1);
        tree.AppendServer(3, 0);
        tree.AppendGroupToServer(10, 1);
        tree.AppendGroupToGroup(11, 10);
        tree.AppendCameraToServer(20, 1);
        tree.AppendCameraToServer(21, 1);
        tree.AppendCameraToServer(22, 3);
    };
    struct Case {
        const char* what;
        void (*call)(CServerManTree&);
    };
    // Accepting a repeated id would put one item in two lists. Moving a server or group below
    // itself would close a loop, and a walk up the parents would never reach the root.
    const Case cases[] = {
        {"server id present", [](CServerManTree& t) { t.AppendServer(2, 3); }},
        {"id 0", [](CServerManTree& t) { t.AppendServer(0, 0); }},
        {"missing parent", [](CServerManTree& t) { t.AppendServer(9, 42); }},
        {"after of another parent", [](CServerManTree& t) { t.InsertCameraInServer(23, 1, 22); }},
        {"after missing", [](CServerManTree& t) { t.InsertCameraInServer(23, 1, 99); }},
        {"camera id present", [](CServerManTree& t) { t.AppendCameraToGroup(20, 10); }},
        {"group into a missing group", [](CServerManTree& t) { t.AppendGroupToGroup(12, 99); }},
        {"server under itself", [](CServerManTree& t) { t.MoveServerLast(1, 1); }},
        {"server under its child", [](CServerManTree& t) { t.MoveServerLast(1, 2); }},
        {"group into its sub-group", [](CServerManTree& t) { t.MoveGroupToGroupLast(10, 11); }},
        {"move behind itself", [](CServerManTree& t) { t.MoveCameraToServer(20, 1, 20); }},
        {"move a missing camera", [](CServerManTree& t) { t.MoveCameraToServerLast(99, 1); }},
    };
    for (const Case& c : cases) {
        // A fresh tree for each case, so one call that wrongly gets through cannot spoil the cases
        // after it.
        CServerManTree tree;
        build(tree);
        c.call(tree);
        EXPECT_EQ(Servers(tree, 0), (std::vector<std::uint32_t>{1, 3})) << c.what;
        EXPECT_EQ(Servers(tree, 1), (std::vector<std::uint32_t>{2})) << c.what;
        EXPECT_EQ(Cameras(tree, tree.GetFirstCamera(1)), (std::vector<std::uint32_t>{20, 21})) << c.what;
        EXPECT_EQ(Cameras(tree, tree.GetFirstCamera(3)), (std::vector<std::uint32_t>{22})) << c.what;
        EXPECT_EQ(tree.GetParentGroup(11), 10u) << c.what;
        // The counts catch an item that was stored but never linked, which the list walks above
        // would not show.
        EXPECT_EQ(tree.GetServerCount(), 3u) << c.what;
        EXPECT_EQ(tree.GetGroupCount(), 2u) << c.what;
        EXPECT_EQ(tree.GetCameraCount(), 3u) << c.what;
    }
}

} // namespace
} // namespace ServerMan
