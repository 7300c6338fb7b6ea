/*
 * Declares a tree of ids that holds structure only: which server or group a node hangs on and
 * where it stands among its siblings. Nodes refer to each other by id through three maps, and a
 * parent stores both ends of each of its child lists. The public calls either read one link, climb
 * towards a server, or hand an insert or move to the private Place function for that kind. A
 * parent must therefore be inserted before anything is hung on it.
 */
#pragma once

#include "IServerManTree.h"

#include <cstdint>
#include <unordered_map>

namespace ServerMan {

class CServerManTree final : public IServerManTree {
public:
    // A server heads three separate lists, for child servers, groups and cameras, so a sibling
    // position in one says nothing about the others.
    struct ServerNode {
        // 0 for a top-level server, whose siblings are then listed in root_.
        std::uint32_t parent = 0;
        std::uint32_t next = 0;
        std::uint32_t prev = 0;
        std::uint32_t firstChild = 0;
        std::uint32_t firstGroup = 0;
        std::uint32_t firstCamera = 0;
        // The ends of the three child lists, so that appending does not walk them.
        std::uint32_t lastChild = 0;
        std::uint32_t lastGroup = 0;
        std::uint32_t lastCamera = 0;
    };
    // Either server or group is set, never both: a group on a server has group 0, and a sub-group
    // has server 0. To learn a sub-group's server, use GetGroupServer instead of reading the
    // field.
    struct GroupNode {
        std::uint32_t server = 0;
        std::uint32_t group = 0;
        std::uint32_t next = 0;
        std::uint32_t prev = 0;
        std::uint32_t firstSubGroup = 0;
        std::uint32_t firstCamera = 0;
        std::uint32_t lastSubGroup = 0;
        std::uint32_t lastCamera = 0;
    };
    // Has the same either-or rule for its parent as a group, but no child lists, so a camera is
    // always a leaf.
    struct CameraNode {
        std::uint32_t server = 0;
        std::uint32_t group = 0;
        std::uint32_t next = 0;
        std::uint32_t prev = 0;
    };

    CServerManTree() = default;
    virtual ~CServerManTree() = default;

    bool HasServer(std::uint32_t id) const override;
    std::uint32_t GetServerCount() const override;
    std::uint32_t GetParentServer(std::uint32_t id) const override;
    std::uint32_t GetRootServer(std::uint32_t id) const override;
    std::uint32_t GetNextServer(std::uint32_t id) const override;
    std::uint32_t GetPrevServer(std::uint32_t id) const override;
    std::uint32_t GetFirstChildServer(std::uint32_t id) const override;
    std::uint32_t GetFirstGroup(std::uint32_t serverId) const override;
    std::uint32_t GetFirstCamera(std::uint32_t serverId) const override;
    bool HasGroup(std::uint32_t id) const override;
    std::uint32_t GetGroupCount() const override;
    // Climbs through enclosing groups, so its cost grows with the nesting depth, unlike the plain
    // link reads around it.
    std::uint32_t GetGroupServer(std::uint32_t groupId) const override;
    std::uint32_t GetParentGroup(std::uint32_t groupId) const override;
    std::uint32_t GetNextGroup(std::uint32_t groupId) const override;
    std::uint32_t GetPrevGroup(std::uint32_t groupId) const override;
    std::uint32_t GetFirstSubGroup(std::uint32_t groupId) const override;
    std::uint32_t GetFirstGroupCamera(std::uint32_t groupId) const override;
    bool HasCamera(std::uint32_t id) const override;
    std::uint32_t GetCameraCount() const override;
    std::uint32_t GetCameraServer(std::uint32_t cameraId) const override;
    std::uint32_t GetCameraGroup(std::uint32_t cameraId) const override;
    std::uint32_t GetNextCamera(std::uint32_t cameraId) const override;
    std::uint32_t GetPrevCamera(std::uint32_t cameraId) const override;
    // Here and in the other calls that take it, after names the sibling to stand behind, and 0
    // means in front. In a list with other members it must be a sibling under the target parent,
    // or the call changes nothing.
    void InsertServer(std::uint32_t id, std::uint32_t parent, std::uint32_t after) override;
    void AppendServer(std::uint32_t id, std::uint32_t parent) override;
    void InsertGroupInServer(std::uint32_t id, std::uint32_t server, std::uint32_t after) override;
    void AppendGroupToServer(std::uint32_t id, std::uint32_t server) override;
    void InsertGroupInGroup(std::uint32_t id, std::uint32_t group, std::uint32_t after) override;
    void AppendGroupToGroup(std::uint32_t id, std::uint32_t group) override;
    void InsertCameraInServer(std::uint32_t id, std::uint32_t server, std::uint32_t after) override;
    void AppendCameraToServer(std::uint32_t id, std::uint32_t server) override;
    void InsertCameraInGroup(std::uint32_t id, std::uint32_t group, std::uint32_t after) override;
    void AppendCameraToGroup(std::uint32_t id, std::uint32_t group) override;
    // Unknown ids are ignored. What hangs below the server is not removed with it.
    void RemoveServer(std::uint32_t id) override;
    void RemoveGroup(std::uint32_t id) override;
    void RemoveCamera(std::uint32_t id) override;
    void MoveServer(std::uint32_t id, std::uint32_t parent, std::uint32_t after) override;
    void MoveServerLast(std::uint32_t id, std::uint32_t parent) override;
    void MoveGroupToServer(std::uint32_t id, std::uint32_t server, std::uint32_t after) override;
    void MoveGroupToServerLast(std::uint32_t id, std::uint32_t server) override;
    void MoveGroupToGroup(std::uint32_t id, std::uint32_t group, std::uint32_t after) override;
    void MoveGroupToGroupLast(std::uint32_t id, std::uint32_t group) override;
    void MoveCameraToServer(std::uint32_t id, std::uint32_t server, std::uint32_t after) override;
    void MoveCameraToServerLast(std::uint32_t id, std::uint32_t server) override;
    void MoveCameraToGroup(std::uint32_t id, std::uint32_t group, std::uint32_t after) override;
    void MoveCameraToGroupLast(std::uint32_t id, std::uint32_t group) override;

private:
    // Where a node hangs: a server (or the root, 0, for servers) or a group.
    struct Place {
        bool inGroup = false;
        std::uint32_t id = 0;
    };
    // Being reserved as a marker, this value cannot serve as the id of a sibling to stand behind.
    static constexpr std::uint32_t kLast = 0xFFFFFFFFu; // "after" meaning: behind the last sibling

    // A parent's child list of one kind: its first and last child fields; null fields when the
    // parent does not exist.
    struct List {
        std::uint32_t* first = nullptr;
        std::uint32_t* last = nullptr;
    };
    // Not const, because it hands out pointers through which Link and Unlink change the parent's
    // ends.
    List ServerList(std::uint32_t parent);
    List GroupList(Place place);
    List CameraList(Place place);
    bool PlaceExists(Place place) const;
    bool IsInSubtree(std::uint32_t server, std::uint32_t root) const;

    // With move false the id must be new, with move true it must exist; a mismatch returns false
    // before anything is touched.
    bool PlaceServer(std::uint32_t id, std::uint32_t parent, std::uint32_t after, bool move);
    bool PlaceGroup(std::uint32_t id, Place place, std::uint32_t after, bool move);
    bool PlaceCamera(std::uint32_t id, Place place, std::uint32_t after, bool move);

    // Only its firstChild and lastChild are used, as the ends of the top-level server list.
    // Keeping it outside servers_ leaves the server count exact.
    ServerNode root_;
    // Place functions hold a reference to a node while relinking others, which works because
    // unordered_map elements stay put when the table grows. A container that moves its elements
    // would break this.
    std::unordered_map<std::uint32_t, ServerNode> servers_;
    std::unordered_map<std::uint32_t, GroupNode> groups_;
    std::unordered_map<std::uint32_t, CameraNode> cameras_;
};

} // namespace ServerMan
