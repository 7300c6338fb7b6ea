/*
 * Declares the navigation and editing of the tree that links servers, groups and cameras by id.
 * Reading goes from a parent to its first child and then along the siblings until 0 comes back, or
 * upwards through the parent calls. Editing comes in pairs: one form places a node after a named
 * sibling, the other places it last. Groups and cameras can sit in a server or in a group, so
 * their edits exist once for each kind of parent.
 */
#pragma once

#include <cstdint>

namespace ServerMan {

// The shape of what an instance knows: servers (nested under directory servers), their groups
// (nested) and cameras, each kind in sibling order. Ids only; 0 means none. A call that would
// break the tree (an id already present, a missing place, node or sibling, a sibling that is not
// a child of the place, a server moved into its own subtree) is refused and changes nothing.
class IServerManTree {
public:
    virtual bool HasServer(std::uint32_t id) const = 0;
    virtual std::uint32_t GetServerCount() const = 0;
    virtual std::uint32_t GetParentServer(std::uint32_t id) const = 0;
    // Leads to the top of a chain of nested servers, where GetParentServer goes up a single level.
    virtual std::uint32_t GetRootServer(std::uint32_t id) const = 0;
    virtual std::uint32_t GetNextServer(std::uint32_t id) const = 0;
    virtual std::uint32_t GetPrevServer(std::uint32_t id) const = 0;
    // To visit the children, start here and follow GetNextServer until it returns 0. Read the next
    // id before removing the current one, since a removed id no longer leads anywhere.
    virtual std::uint32_t GetFirstChildServer(std::uint32_t id) const = 0;
    virtual std::uint32_t GetFirstGroup(std::uint32_t serverId) const = 0;
    virtual std::uint32_t GetFirstCamera(std::uint32_t serverId) const = 0;
    virtual bool HasGroup(std::uint32_t id) const = 0;
    virtual std::uint32_t GetGroupCount() const = 0;
    virtual std::uint32_t GetGroupServer(std::uint32_t groupId) const = 0;
    // Gives 0 for a group that sits directly in a server; GetGroupServer still names its server.
    virtual std::uint32_t GetParentGroup(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetNextGroup(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetPrevGroup(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetFirstSubGroup(std::uint32_t groupId) const = 0;
    virtual std::uint32_t GetFirstGroupCamera(std::uint32_t groupId) const = 0;
    virtual bool HasCamera(std::uint32_t id) const = 0;
    virtual std::uint32_t GetCameraCount() const = 0;
    virtual std::uint32_t GetCameraServer(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetCameraGroup(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetNextCamera(std::uint32_t cameraId) const = 0;
    virtual std::uint32_t GetPrevCamera(std::uint32_t cameraId) const = 0;
    // Edits return nothing, so a refused call is silent; a caller that must know can test the id
    // with HasServer before and after.
    virtual void InsertServer(std::uint32_t id, std::uint32_t parent, std::uint32_t after) = 0;
    virtual void AppendServer(std::uint32_t id, std::uint32_t parent) = 0;
    virtual void InsertGroupInServer(std::uint32_t id, std::uint32_t server, std::uint32_t after) = 0;
    virtual void AppendGroupToServer(std::uint32_t id, std::uint32_t server) = 0;
    virtual void InsertGroupInGroup(std::uint32_t id, std::uint32_t group, std::uint32_t after) = 0;
    virtual void AppendGroupToGroup(std::uint32_t id, std::uint32_t group) = 0;
    virtual void InsertCameraInServer(std::uint32_t id, std::uint32_t server, std::uint32_t after) = 0;
    virtual void AppendCameraToServer(std::uint32_t id, std::uint32_t server) = 0;
    virtual void InsertCameraInGroup(std::uint32_t id, std::uint32_t group, std::uint32_t after) = 0;
    virtual void AppendCameraToGroup(std::uint32_t id, std::uint32_t group) = 0;
    virtual void RemoveServer(std::uint32_t id) = 0;
    virtual void RemoveGroup(std::uint32_t id) = 0;
    virtual void RemoveCamera(std::uint32_t id) = 0;
    // A move keeps the id, so ids held elsewhere remain usable, which removing and inserting again
    // would not ensure for the nodes below it.
    virtual void MoveServer(std::uint32_t id, std::uint32_t parent, std::uint32_t after) = 0;
    virtual void MoveServerLast(std::uint32_t id, std::uint32_t parent) = 0;
    virtual void MoveGroupToServer(std::uint32_t id, std::uint32_t server, std::uint32_t after) = 0;
    virtual void MoveGroupToServerLast(std::uint32_t id, std::uint32_t server) = 0;
    virtual void MoveGroupToGroup(std::uint32_t id, std::uint32_t group, std::uint32_t after) = 0;
    virtual void MoveGroupToGroupLast(std::uint32_t id, std::uint32_t group) = 0;
    virtual void MoveCameraToServer(std::uint32_t id, std::uint32_t server, std::uint32_t after) = 0;
    virtual void MoveCameraToServerLast(std::uint32_t id, std::uint32_t server) = 0;
    virtual void MoveCameraToGroup(std::uint32_t id, std::uint32_t group, std::uint32_t after) = 0;
    virtual void MoveCameraToGroupLast(std::uint32_t id, std::uint32_t group) = 0;

protected:
    // The tree belongs to its instance and cannot be deleted through this pointer.
    ~IServerManTree() = default;
};

} // namespace ServerMan
