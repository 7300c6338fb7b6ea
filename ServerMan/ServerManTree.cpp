/*
 * Keeps servers, groups and cameras as nodes in three maps and strings siblings together by id in
 * doubly linked lists. Inserts and moves run through one Place function per kind, which checks
 * everything first, then creates or unlinks the node, records its parent and links it in. Removal
 * unlinks and then erases. Id 0 means "none" throughout, so it ends every list and parent chain
 * and is refused as a node id. Lookups of unknown ids also give 0.
 */
#include "ServerManTree.h"

namespace ServerMan {

namespace {

// Reads one node field chosen by a member pointer. An unknown id gives 0, just like an empty link,
// so callers that must tell the two apart have to ask HasServer, HasGroup or HasCamera.
template <class Map>
std::uint32_t Field(const Map& map, std::uint32_t id, std::uint32_t Map::mapped_type::*field)
{
    auto found = map.find(id);
    return found == map.end() ? 0 : found->second.*field;
}

// Links a node that is already in its map into a sibling list: behind after, in front when
// after is 0, at the end for the last marker. An empty list makes it the only child.
template <class Map, class List>
void Link(Map& map, const List& list, std::uint32_t id, std::uint32_t after, std::uint32_t last_marker)
{
    // The node must already be in the map, since at() throws otherwise. Both links are cleared
    // first because the only-child path below sets neither.
    auto& node = map.at(id);
    node.prev = 0;
    node.next = 0;
    // In an empty list the value of after is ignored, which is why the Place functions skip the
    // sibling check in that case.
    if (*list.first == 0) {
        *list.first = id;
        *list.last = id;
        return;
    }
    // Has to follow the empty-list test: there the last id would be 0, which means "in front".
    // With siblings 4 and 7 the marker becomes 7.
    if (after == last_marker)
        after = *list.last;
    if (after == 0) {
        node.next = *list.first;
        map.at(*list.first).prev = id;
        *list.first = id;
        return;
    }
    // Putting 9 behind 4 in the list 4, 7 sets 9.prev to 4 and 9.next to 7, then 4.next and 7.prev
    // to 9; the last field stays 7. The successor must be read from before.next ahead of the line
    // that overwrites it.
    auto& before = map.at(after);
    node.prev = after;
    node.next = before.next;
    before.next = id;
    if (node.next != 0)
        map.at(node.next).prev = id;
    else
        *list.last = id;
}

// The list's fields are null when the parent no longer exists; its list is then left alone.
template <class Map, class List>
void Unlink(Map& map, const List& list, std::uint32_t id)
{
    auto& node = map.at(id);
    // Neighbours are reached through the node's own links and not through the parent, so siblings
    // are joined up correctly even when the parent is gone. Taking 9 out of 4, 9, 7 leaves 4.next
    // as 7 and 7.prev as 4, with both list ends untouched.
    if (node.prev == 0) {
        if (list.first != nullptr && *list.first == id)
            *list.first = node.next;
    } else {
        map.at(node.prev).next = node.next;
    }
    if (node.next != 0) {
        map.at(node.next).prev = node.prev;
    } else if (list.last != nullptr && *list.last == id) {
        *list.last = node.prev;
    }
    node.prev = 0;
    node.next = 0;
}

} // namespace

bool CServerManTree::HasServer(std::uint32_t id) const { return servers_.contains(id); }
std::uint32_t CServerManTree::GetServerCount() const { return static_cast<std::uint32_t>(servers_.size()); }
std::uint32_t CServerManTree::GetParentServer(std::uint32_t id) const { return Field(servers_, id, &ServerNode::parent); }

// Climbs until a server has no parent. With 3 under 2 and 2 under top-level 1, the root of 3 is 1,
// while the root of 1 itself is 0, the same answer as for an unknown id. The climb ends because
// PlaceServer refuses to hang a server below itself.
std::uint32_t CServerManTree::GetRootServer(std::uint32_t id) const
{
    std::uint32_t root = GetParentServer(id);
    if (root == 0)
        return 0;
    for (std::uint32_t up = GetParentServer(root); up != 0; up = GetParentServer(root))
        root = up;
    return root;
}

std::uint32_t CServerManTree::GetNextServer(std::uint32_t id) const { return Field(servers_, id, &ServerNode::next); }
std::uint32_t CServerManTree::GetPrevServer(std::uint32_t id) const { return Field(servers_, id, &ServerNode::prev); }

std::uint32_t CServerManTree::GetFirstChildServer(std::uint32_t id) const
{
    // Id 0 stands for the root, which lives outside servers_ and is therefore neither counted nor
    // found by HasServer. Walking the top level starts here with 0 and goes on with GetNextServer.
    return id == 0 ? root_.firstChild : Field(servers_, id, &ServerNode::firstChild);
}

std::uint32_t CServerManTree::GetFirstGroup(std::uint32_t serverId) const
{
    return Field(servers_, serverId, &ServerNode::firstGroup);
}

std::uint32_t CServerManTree::GetFirstCamera(std::uint32_t serverId) const
{
    return Field(servers_, serverId, &ServerNode::firstCamera);
}

bool CServerManTree::HasGroup(std::uint32_t id) const { return groups_.contains(id); }
std::uint32_t CServerManTree::GetGroupCount() const { return static_cast<std::uint32_t>(groups_.size()); }

std::uint32_t CServerManTree::GetGroupServer(std::uint32_t groupId) const
{
    // A chain of enclosing groups is finite: moves refuse to make a group its own ancestor.
    for (auto found = groups_.find(groupId); found != groups_.end(); found = groups_.find(found->second.group)) {
        // Only an outermost group stores its server. For group 5 inside group 4 on server 2, the
        // first pass finds 0 in group 5 and moves to group 4, which gives 2. An unknown group ends
        // the loop at once and gives 0.
        if (found->second.server != 0)
            return found->second.server;
    }
    return 0;
}

std::uint32_t CServerManTree::GetParentGroup(std::uint32_t groupId) const { return Field(groups_, groupId, &GroupNode::group); }
std::uint32_t CServerManTree::GetNextGroup(std::uint32_t groupId) const { return Field(groups_, groupId, &GroupNode::next); }
std::uint32_t CServerManTree::GetPrevGroup(std::uint32_t groupId) const { return Field(groups_, groupId, &GroupNode::prev); }

std::uint32_t CServerManTree::GetFirstSubGroup(std::uint32_t groupId) const
{
    return Field(groups_, groupId, &GroupNode::firstSubGroup);
}

std::uint32_t CServerManTree::GetFirstGroupCamera(std::uint32_t groupId) const
{
    return Field(groups_, groupId, &GroupNode::firstCamera);
}

bool CServerManTree::HasCamera(std::uint32_t id) const { return cameras_.contains(id); }
std::uint32_t CServerManTree::GetCameraCount() const { return static_cast<std::uint32_t>(cameras_.size()); }

std::uint32_t CServerManTree::GetCameraServer(std::uint32_t cameraId) const
{
    auto found = cameras_.find(cameraId);
    if (found == cameras_.end())
        return 0;
    // A camera hanging directly on a server stores that id; one inside a group stores 0 there, and
    // its server is found by climbing the groups.
    return found->second.server != 0 ? found->second.server : GetGroupServer(found->second.group);
}

std::uint32_t CServerManTree::GetCameraGroup(std::uint32_t cameraId) const { return Field(cameras_, cameraId, &CameraNode::group); }
std::uint32_t CServerManTree::GetNextCamera(std::uint32_t cameraId) const { return Field(cameras_, cameraId, &CameraNode::next); }
std::uint32_t CServerManTree::GetPrevCamera(std::uint32_t cameraId) const { return Field(cameras_, cameraId, &CameraNode::prev); }

// The returned pointers lead into the parent's map element. They stay valid when other nodes are
// inserted, even across a rehash, but not after the parent is erased.
CServerManTree::List CServerManTree::ServerList(std::uint32_t parent)
{
    if (parent == 0)
        return {&root_.firstChild, &root_.lastChild};
    auto found = servers_.find(parent);
    return found == servers_.end() ? List{} : List{&found->second.firstChild, &found->second.lastChild};
}

// Groups cannot hang on the root: server id 0 is not in the map, so it yields null fields like any
// other missing parent.
CServerManTree::List CServerManTree::GroupList(Place place)
{
    if (place.inGroup) {
        auto found = groups_.find(place.id);
        return found == groups_.end() ? List{} : List{&found->second.firstSubGroup, &found->second.lastSubGroup};
    }
    auto found = servers_.find(place.id);
    return found == servers_.end() ? List{} : List{&found->second.firstGroup, &found->second.lastGroup};
}

CServerManTree::List CServerManTree::CameraList(Place place)
{
    if (place.inGroup) {
        auto found = groups_.find(place.id);
        return found == groups_.end() ? List{} : List{&found->second.firstCamera, &found->second.lastCamera};
    }
    auto found = servers_.find(place.id);
    return found == servers_.end() ? List{} : List{&found->second.firstCamera, &found->second.lastCamera};
}

bool CServerManTree::PlaceExists(Place place) const
{
    return place.inGroup ? groups_.contains(place.id) : servers_.contains(place.id);
}

// Counts a server as part of its own subtree, so moving one under itself is refused too. With
// server 0 the loop does not run, which lets a move to the top level through.
bool CServerManTree::IsInSubtree(std::uint32_t server, std::uint32_t root) const
{
    for (std::uint32_t up = server; up != 0; up = GetParentServer(up)) {
        if (up == root)
            return true;
    }
    return false;
}

// Serves both insert and move. All checks come before the first change, so a refused call returns
// false and leaves the tree as it was.
bool CServerManTree::PlaceServer(std::uint32_t id, std::uint32_t parent, std::uint32_t after, bool move)
{
    // The comparison with move demands an unknown id for an insert and a known one for a move.
    // Once the parent is known to exist, the list pointer fetched below can be dereferenced.
    if (id == 0 || servers_.contains(id) != move || (parent != 0 && !servers_.contains(parent)))
        return false;
    if (move && IsInSubtree(parent, id))
        return false;
    std::uint32_t* first = ServerList(parent).first;
    // True when the target list is empty or holds just the node being moved. After unlinking it is
    // empty either way, so any after value is accepted, even the node's own id.
    bool only_child = *first == 0 || (move && *first == id && GetNextServer(id) == 0);
    // The reference sibling must already hang under the target parent. It may not be the node
    // itself, because linking a node behind itself would make it its own neighbour and a walk
    // would not end.
    if (!only_child && after != 0 && after != kLast
        && (after == id || !servers_.contains(after) || GetParentServer(after) != parent))
        return false;
    auto& node = servers_[id];
    // Must run while node.parent still names the old parent; after the assignment below, the ends
    // of the wrong list would be adjusted.
    if (move)
        Unlink(servers_, ServerList(node.parent), id);
    node.parent = parent;
    Link(servers_, ServerList(parent), id, after, kLast);
    return true;
}

bool CServerManTree::PlaceGroup(std::uint32_t id, Place place, std::uint32_t after, bool move)
{
    if (id == 0 || groups_.contains(id) != move || !PlaceExists(place))
        return false;
    if (move && place.inGroup) {
        // A group never moves into itself or one of its sub-groups.
        for (std::uint32_t up = place.id; up != 0; up = GetParentGroup(up)) {
            if (up == id)
                return false;
        }
    }
    std::uint32_t* first = GroupList(place).first;
    bool only_child = *first == 0 || (move && *first == id && GetNextGroup(id) == 0);
    if (!only_child && after != 0 && after != kLast) {
        auto sibling = groups_.find(after);
        // For a group directly on a server, the sibling has to match that server and have no
        // enclosing group. For a sub-group, the enclosing group alone decides.
        if (after == id || sibling == groups_.end()
            || (place.inGroup ? sibling->second.group != place.id
                              : sibling->second.server != place.id || sibling->second.group != 0))
            return false;
    }
    auto& node = groups_[id];
    if (move)
        Unlink(groups_, node.server != 0 ? GroupList({false, node.server}) : GroupList({true, node.group}), id);
    // Exactly one of server and group is nonzero afterwards. Unlinking relies on this to pick the
    // right list, and GetGroupServer to know when to stop climbing.
    node.server = place.inGroup ? 0 : place.id;
    node.group = place.inGroup ? place.id : 0;
    Link(groups_, GroupList(place), id, after, kLast);
    return true;
}

bool CServerManTree::PlaceCamera(std::uint32_t id, Place place, std::uint32_t after, bool move)
{
    // Follows the same steps as PlaceGroup but needs no ancestor check, since nothing can hang
    // below a camera.
    if (id == 0 || cameras_.contains(id) != move || !PlaceExists(place))
        return false;
    std::uint32_t* first = CameraList(place).first;
    bool only_child = *first == 0 || (move && *first == id && GetNextCamera(id) == 0);
    if (!only_child && after != 0 && after != kLast) {
        auto sibling = cameras_.find(after);
        if (after == id || sibling == cameras_.end()
            || (place.inGroup ? sibling->second.group != place.id
                              : sibling->second.server != place.id || sibling->second.group != 0))
            return false;
    }
    auto& node = cameras_[id];
    if (move)
        Unlink(cameras_, node.server != 0 ? CameraList({false, node.server}) : CameraList({true, node.group}), id);
    node.server = place.inGroup ? 0 : place.id;
    node.group = place.inGroup ? place.id : 0;
    Link(cameras_, CameraList(place), id, after, kLast);
    return true;
}

// These wrappers discard the bool result, so a refused call shows only as an unchanged tree. An
// after of 0 puts the node in front; the Append forms pass kLast.
void CServerManTree::InsertServer(std::uint32_t id, std::uint32_t parent, std::uint32_t after) { PlaceServer(id, parent, after, false); }
void CServerManTree::AppendServer(std::uint32_t id, std::uint32_t parent) { PlaceServer(id, parent, kLast, false); }
void CServerManTree::InsertGroupInServer(std::uint32_t id, std::uint32_t server, std::uint32_t after) { PlaceGroup(id, {false, server}, after, false); }
void CServerManTree::AppendGroupToServer(std::uint32_t id, std::uint32_t server) { PlaceGroup(id, {false, server}, kLast, false); }
void CServerManTree::InsertGroupInGroup(std::uint32_t id, std::uint32_t group, std::uint32_t after) { PlaceGroup(id, {true, group}, after, false); }
void CServerManTree::AppendGroupToGroup(std::uint32_t id, std::uint32_t group) { PlaceGroup(id, {true, group}, kLast, false); }
void CServerManTree::InsertCameraInServer(std::uint32_t id, std::uint32_t server, std::uint32_t after) { PlaceCamera(id, {false, server}, after, false); }
void CServerManTree::AppendCameraToServer(std::uint32_t id, std::uint32_t server) { PlaceCamera(id, {false, server}, kLast, false); }
void CServerManTree::InsertCameraInGroup(std::uint32_t id, std::uint32_t group, std::uint32_t after) { PlaceCamera(id, {true, group}, after, false); }
void CServerManTree::AppendCameraToGroup(std::uint32_t id, std::uint32_t group) { PlaceCamera(id, {true, group}, kLast, false); }
// A moved server or group takes its contents along without further work, because they refer to it
// by an id that does not change.
void CServerManTree::MoveServer(std::uint32_t id, std::uint32_t parent, std::uint32_t after) { PlaceServer(id, parent, after, true); }
void CServerManTree::MoveServerLast(std::uint32_t id, std::uint32_t parent) { PlaceServer(id, parent, kLast, true); }
void CServerManTree::MoveGroupToServer(std::uint32_t id, std::uint32_t server, std::uint32_t after) { PlaceGroup(id, {false, server}, after, true); }
void CServerManTree::MoveGroupToServerLast(std::uint32_t id, std::uint32_t server) { PlaceGroup(id, {false, server}, kLast, true); }
void CServerManTree::MoveGroupToGroup(std::uint32_t id, std::uint32_t group, std::uint32_t after) { PlaceGroup(id, {true, group}, after, true); }
void CServerManTree::MoveGroupToGroupLast(std::uint32_t id, std::uint32_t group) { PlaceGroup(id, {true, group}, kLast, true); }
void CServerManTree::MoveCameraToServer(std::uint32_t id, std::uint32_t server, std::uint32_t after) { PlaceCamera(id, {false, server}, after, true); }
void CServerManTree::MoveCameraToServerLast(std::uint32_t id, std::uint32_t server) { PlaceCamera(id, {false, server}, kLast, true); }
void CServerManTree::MoveCameraToGroup(std::uint32_t id, std::uint32_t group, std::uint32_t after) { PlaceCamera(id, {true, group}, after, true); }
void CServerManTree::MoveCameraToGroupLast(std::uint32_t id, std::uint32_t group) { PlaceCamera(id, {true, group}, kLast, true); }

// Erases only this one node. Child servers, groups and cameras stay in their maps and still name
// the id; they can be moved or removed later, as Unlink accepts a parent that no longer exists.
void CServerManTree::RemoveServer(std::uint32_t id)
{
    auto found = servers_.find(id);
    if (found == servers_.end())
        return;
    // Has to come before the erase, because Unlink looks the node up and needs its links to join
    // the neighbours.
    Unlink(servers_, ServerList(found->second.parent), id);
    servers_.erase(found);
}

void CServerManTree::RemoveGroup(std::uint32_t id)
{
    auto found = groups_.find(id);
    if (found == groups_.end())
        return;
    // This reference is good only until the erase below, so the parent must be read before then.
    const GroupNode& node = found->second;
    Unlink(groups_, node.server != 0 ? GroupList({false, node.server}) : GroupList({true, node.group}), id);
    groups_.erase(found);
}

void CServerManTree::RemoveCamera(std::uint32_t id)
{
    auto found = cameras_.find(id);
    if (found == cameras_.end())
        return;
    const CameraNode& node = found->second;
    Unlink(cameras_, node.server != 0 ? CameraList({false, node.server}) : CameraList({true, node.group}), id);
    cameras_.erase(found);
}

} // namespace ServerMan
