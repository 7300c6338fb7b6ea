// Keeping the tree under a directory-server account in step with the lists it paged in: every
// synchronisation marks, applies and sweeps one kind of item.

#include "Camera/CameraItemDServer.h"
#include "Group/GroupItem.h"
#include "IServerManInstImpSink.h"
#include "Server/DServerItem.h"
#include "Server/DServerItemHelper.h"
#include "Server/ChildItems.h"
#include "Server/MediaServerItem.h"
#include "ServerManInst.h"
#include "ServerManTree.h"

#include "TLib/CodePages.h"

#include <set>
#include <vector>

namespace ServerMan {
namespace {

// Clears every seen flag, applies a list (which marks what it names) and removes the rest.
template <class Children, class Apply, class Remove>
void MarkApplySweep(Children& children, Apply&& apply, Remove&& remove)
{
    for (auto& [number, child] : children)
        child.seen = false;
    apply();
    // The numbers are collected first because remove erases from the container being walked. If
    // apply found no list it marked nothing, and all children are removed.
    std::vector<std::uint32_t> unseen;
    for (const auto& [number, child] : children) {
        if (!child.seen)
            unseen.push_back(number);
    }
    // A sweep of a parent group may already have taken its sub-groups.
    for (std::uint32_t number : unseen)
        remove(number);
}

} // namespace

// Works on the list stored under key 0 and does nothing once that list is applied, so repeated
// calls are harmless to the tree. The owner is told of the camera list only while listDelivered_
// is false, after the cameras are in place.
void CDServerItem2::SyncCameras()
{
    auto list = cameraList_.find(0);
    if (list != cameraList_.end() && list->second.applied)
        return;
    MarkApplySweep(cameras_, [this] { ApplyCameraList(); }, [this](std::uint32_t number) { RemoveCamera(number); });
    if (!listDelivered_) {
        listDelivered_ = true;
        Owner()->ServerCameraList(GetId());
    }
}

// Groups come before links, because placement drops a link whose group is not in groups_. Cameras
// must be in cameras_ by then for the same reason. Each list has its own applied flag, so new
// links are applied even when the groups have not changed.
void CDServerItem2::SyncGroups()
{
    auto groups = groupList_.find(0);
    if (groups == groupList_.end() || !groups->second.applied)
        MarkApplySweep(groups_, [this] { ApplyGroupList(); }, [this](std::uint32_t number) { RemoveGroup(number); });
    auto links = linkList_.find(0);
    if (links == linkList_.end() || !links->second.applied)
        ApplyCameraPlacement();
}

// Sweeps media servers by their id on the directory server, the key of servers_, and not by device
// number.
void CDServerItem2::SyncServers()
{
    auto list = deviceList_.find(0);
    if (list != deviceList_.end() && list->second.applied)
        return;
    MarkApplySweep(servers_, [this] { ApplyDeviceList(); }, [this](std::uint32_t id) { RemoveServer(id); });
}

// Updates cameras that are already there and creates the rest. Entries numbered 0 are skipped, and
// of several with the same number the first counts, because it sets seen.
void CDServerItem2::ApplyCameraList()
{
    auto list = cameraList_.find(0);
    if (list == cameraList_.end())
        return;
    list->second.applied = true;
    IServerManInstImpSink& report = *instance_;
    for (const DServerCameraEntry& entry : list->second.entries) {
        if (entry.number == 0)
            continue;
        auto found = cameras_.find(entry.number);
        if (found != cameras_.end()) {
            if (found->second.seen)
                continue;
            found->second.seen = true;
            CCameraItemDServer2& camera = *found->second.item;
            camera.OnCameraListEntry(entry.name, entry.deviceId);
            if (instance_->SortCamera(camera.GetId()))
                report.CameraMove(camera.GetId());
            continue;
        }
        // An id of 0, or one that already belongs to a camera, means that no item is made for this
        // entry.
        std::uint32_t id = instance_->NewCameraId(entry.number);
        if (id == 0 || instance_->GetCameraItem(id) != nullptr)
            continue;
        auto item = std::make_unique<CCameraItemDServer2>(id, entry.number, 0, entry.name.c_str(),
                                                          ToWString(entry.deviceId).c_str(), instance_, helper_.get(),
                                                          this);
        CCameraItemDServer2* camera = item.get();
        cameraNumbers_[id] = entry.number;
        // The new child starts with seen set, or the sweep that follows would remove it again. It
        // is stored and put in the tree before it is registered, so the sink is told of a camera
        // that is already in place.
        cameras_[entry.number] = {std::move(item), true};
        instance_->Tree().AppendCameraToServer(id, GetId());
        report.RegisterCameraItem(camera);
        camera->OnCameraListEntry(entry.name, entry.deviceId);
        if (instance_->SortCamera(id))
            report.CameraMove(id);
    }
}

// Orders the entries so that parents precede their sub-groups, then updates, moves or creates each
// group. Thanks to that order a parent's item exists when its sub-groups need its id.
void CDServerItem2::ApplyGroupList()
{
    auto list = groupList_.find(0);
    if (list == groupList_.end())
        return;
    list->second.applied = true;
    std::vector<const DServerGroupEntry*> working;
    for (const DServerGroupEntry& entry : list->second.entries) {
        if (entry.number != 0)
            working.push_back(&entry);
    }
    // Parents first: repeatedly take the first entry whose parent is placed (or none).
    std::vector<const DServerGroupEntry*> ordered;
    // With entries 5 (parent 2), 2 (parent 0) and 2 again, the first pass skips 5 and takes 2, the
    // second takes 5, and the third discards the repeat, giving 2, 5. A group whose parent is not
    // listed, or whose parents form a circle, is never taken: it is not created, and an existing
    // one is swept.
    std::set<std::uint32_t> placed;
    for (bool taken = true; taken;) {
        taken = false;
        for (auto it = working.begin(); it != working.end(); ++it) {
            const DServerGroupEntry* entry = *it;
            bool repeated = placed.count(entry->number) != 0;
            if (!repeated && entry->parent != 0 && placed.count(entry->parent) == 0)
                continue;
            if (!repeated) {
                ordered.push_back(entry);
                placed.insert(entry->number);
            }
            // Erasing invalidates the iterator, so the search breaks off and starts again from the
            // front, where an entry skipped before may now have its parent placed.
            working.erase(it);
            taken = true;
            break;
        }
    }
    IServerManInstImpSink& report = *instance_;
    CServerManTree& tree = instance_->Tree();
    for (const DServerGroupEntry* entry : ordered) {
        std::uint32_t parentId = 0;
        if (entry->parent != 0) {
            auto parent = groups_.find(entry->parent);
            // A parent skipped at creation takes its sub-groups with it.
            if (parent == groups_.end() || !parent->second.seen)
                continue;
            parentId = parent->second.item->GetId();
        }
        auto found = groups_.find(entry->number);
        if (found != groups_.end()) {
            if (found->second.seen)
                continue;
            found->second.seen = true;
            CGroupItem& group = *found->second.item;
            std::uint32_t id = group.GetId();
            group.SetGroupName(entry->name.c_str());
            group.SetGroupType(entry->type);
            group.SetGroupNumber(entry->order);
            // A group that keeps its parent is reported only if sorting moved it.
            if (tree.GetParentGroup(id) == parentId) {
                if (instance_->SortGroup(id))
                    report.GroupMove(id);
                continue;
            }
            // The new parent has already been handled, so a group never moves below its own
            // descendant. If 1 held 2 and now 2 holds 1, then 2 first goes to the server and 1
            // follows under it.
            if (parentId == 0)
                tree.MoveGroupToServerLast(id, GetId());
            else
                tree.MoveGroupToGroupLast(id, parentId);
            // The result of the sort is not needed, as the change of parent is reported in either
            // case.
            instance_->SortGroup(id);
            report.GroupMove(id);
            continue;
        }
        std::uint32_t id = instance_->NewGroupId(static_cast<int>(entry->number));
        if (id == 0 || instance_->GetGroupItem(id) != nullptr)
            continue;
        auto item = std::make_unique<CGroupItem>(id, entry->number, entry->type, entry->order, entry->name.c_str(),
                                                 instance_);
        CGroupItem* group = item.get();
        groupNumbers_[id] = entry->number;
        groups_[entry->number] = {std::move(item), true};
        if (parentId == 0)
            tree.AppendGroupToServer(id, GetId());
        else
            tree.AppendGroupToGroup(id, parentId);
        report.RegisterGroupItem(group);
        if (instance_->SortGroup(id))
            report.GroupMove(id);
    }
}

// Puts each camera under the group its link names and cameras without a usable link directly under
// the server. It needs the camera list as well as the links; without the camera list it moves
// nothing.
void CDServerItem2::ApplyCameraPlacement()
{
    auto links = linkList_.find(0);
    if (links == linkList_.end())
        return;
    links->second.applied = true;
    auto cameraList = cameraList_.find(0);
    if (cameraList == cameraList_.end())
        return;
    // Holds the listed cameras not yet placed. Erasing a number when a link is accepted makes the
    // first usable link win and the later ones fail.
    std::set<std::uint32_t> known;
    for (const DServerCameraEntry& entry : cameraList->second.entries)
        known.insert(entry.number);
    std::set<std::uint32_t> placedCameras;
    std::map<std::uint32_t, std::set<std::uint32_t>> members; // group number -> camera numbers
    for (const DServerCameraGroupLink& link : links->second.entries) {
        // Checked before the erase from known, so a useless link does not use up the camera: with
        // links 7 to 0, 7 to 3 and 7 to 4, camera 7 lands in group 3 if that group exists.
        if (link.camera == 0 || link.group == 0 || cameras_.count(link.camera) == 0 || groups_.count(link.group) == 0)
            continue;
        if (known.erase(link.camera) == 0)
            continue;
        placedCameras.insert(link.camera);
        members[link.group].insert(link.camera);
    }
    std::vector<std::uint32_t> loose;
    for (const auto& [number, child] : cameras_) {
        if (placedCameras.count(number) == 0)
            loose.push_back(number);
    }
    for (std::uint32_t number : loose)
        MoveCameraToServer(number);

    IServerManInstImpSink& report = *instance_;
    CServerManTree& tree = instance_->Tree();
    // Visits the groups in the tree breadth first. Each group adds its next sibling and its first
    // sub-group, which reaches every group once. The loop goes by index because push_back may move
    // the vector's storage.
    std::vector<std::uint32_t> queue;
    if (std::uint32_t first = tree.GetFirstGroup(GetId()))
        queue.push_back(first);
    for (std::size_t next = 0; next < queue.size(); ++next) {
        std::uint32_t groupId = queue[next];
        auto number = groupNumbers_.find(groupId);
        if (number != groupNumbers_.end()) {
            for (std::uint32_t cameraNumber : members[number->second]) {
                std::uint32_t cameraId = cameras_[cameraNumber].item->GetId();
                // A camera already in its group is only sorted, and reported if its position
                // changed; one that changes group is always reported.
                if (tree.GetCameraGroup(cameraId) != groupId) {
                    tree.MoveCameraToGroupLast(cameraId, groupId);
                    instance_->SortCamera(cameraId);
                    report.CameraMove(cameraId);
                } else if (instance_->SortCamera(cameraId)) {
                    report.CameraMove(cameraId);
                }
            }
        }
        if (std::uint32_t sibling = tree.GetNextGroup(groupId))
            queue.push_back(sibling);
        if (std::uint32_t sub = tree.GetFirstSubGroup(groupId))
            queue.push_back(sub);
    }
}

// An entry needs both its id, which keys servers_, and a device number. Existing servers are
// updated even when IsFlag2 holds; only the creation of new ones is skipped then.
void CDServerItem2::ApplyDeviceList()
{
    auto list = deviceList_.find(0);
    if (list == deviceList_.end())
        return;
    list->second.applied = true;
    IServerManInstImpSink& report = *instance_;
    for (const DServerDeviceEntry& entry : list->second.entries) {
        if (entry.id == 0 || entry.deviceNumber == 0)
            continue;
        auto found = servers_.find(entry.id);
        if (found != servers_.end()) {
            if (found->second.seen)
                continue;
            found->second.seen = true;
            CMediaServerItem& server = *found->second.item;
            server.SetDServerInfo(entry);
            if (instance_->SortServer(server.GetId()))
                report.ServerSubMove(server.GetId());
            continue;
        }
        // The account's camera-adding page asks for no media servers.
        if (IsFlag2())
            continue;
        std::uint32_t id = instance_->NewServerId(static_cast<int>(entry.id));
        if (id == 0 || instance_->GetServerItem(id) != nullptr)
            continue;
        // The online byte picks only the starting state: nonzero gives connecting, 0 gives
        // disabled.
        auto item = std::make_unique<CMediaServerItem>(
            instance_, id, entry.deviceNumber, static_cast<std::int32_t>(entry.id), entry.name.c_str(),
            ToWString(entry.deviceId).c_str(), entry.online != 0 ? kServerStateConnecting : kServerStateDisabled,
            helper_.get());
        CMediaServerItem* server = item.get();
        serverNumbers_[id] = entry.id;
        servers_[entry.id] = {std::move(item), true};
        instance_->Tree().AppendServer(id, GetId());
        report.RegisterServerItem(server);
        server->SetDServerInfo(entry);
        if (instance_->SortServer(id))
            report.ServerSubMove(id);
    }
}

// The server's children are cleared and ServerSubPreLogout is reported while the item still
// exists; ServerSubLogout follows once it has left both the map and the tree. The id is copied
// beforehand because found cannot be used after DestroyChild.
void CDServerItem2::RemoveServer(std::uint32_t id)
{
    auto found = servers_.find(id);
    if (found == servers_.end())
        return;
    IServerManInstImpSink& report = *instance_;
    const std::uint32_t serverId = found->second.item->GetId();
    found->second.item->ClearChildren();
    report.ServerSubPreLogout(serverId);
    DestroyChild(servers_, serverNumbers_, found);
    instance_->Tree().RemoveServer(serverId);
    report.ServerSubLogout(serverId);
}

// Leaves a camera that is already directly under the server where it is, apart from sorting.
// GetCameraGroup returning 0 stands for that place.
void CDServerItem2::MoveCameraToServer(std::uint32_t number)
{
    auto found = cameras_.find(number);
    if (found == cameras_.end())
        return;
    std::uint32_t cameraId = found->second.item->GetId();
    IServerManInstImpSink& report = *instance_;
    CServerManTree& tree = instance_->Tree();
    if (tree.GetCameraGroup(cameraId) != 0) {
        tree.MoveCameraToServerLast(cameraId, GetId());
        instance_->SortCamera(cameraId);
        report.CameraMove(cameraId);
    } else if (instance_->SortCamera(cameraId)) {
        report.CameraMove(cameraId);
    }
}

// Removes in a fixed order: announce, release the media, make the helper forget the camera,
// destroy it, take it out of the tree, report.
void CDServerItem2::RemoveCamera(std::uint32_t number)
{
    auto found = cameras_.find(number);
    if (found == cameras_.end())
        return;
    IServerManInstImpSink& report = *instance_;
    std::uint32_t id = found->second.item->GetId();
    report.CameraPreRemove(id);
    found->second.item->ReleaseMedia();
    // The helper keeps plain pointers to cameras in its maps, so it must forget this one before
    // the item is destroyed, or a later reply would reach a freed camera.
    if (helper_ != nullptr)
        helper_->ForgetCamera(number);
    DestroyChild(cameras_, cameraNumbers_, found);
    instance_->Tree().RemoveCamera(id);
    report.CameraRemove(id);
}

// Removes a group and the groups below it, but not their cameras, which move up to the server. In
// a sweep the listed groups have already moved under listed parents, so the sub-groups still here
// are unlisted too.
void CDServerItem2::RemoveGroup(std::uint32_t number)
{
    auto found = groups_.find(number);
    if (found == groups_.end())
        return;
    std::uint32_t id = found->second.item->GetId();
    CServerManTree& tree = instance_->Tree();
    // Moving a camera changes the chain that GetNextCamera follows, so the ids are collected
    // before the first move. The sub-groups below are gathered first for the same reason.
    std::vector<std::uint32_t> cameras;
    for (std::uint32_t camera = tree.GetFirstGroupCamera(id); camera != 0; camera = tree.GetNextCamera(camera))
        cameras.push_back(camera);
    for (std::uint32_t camera : cameras) {
        auto cameraNumber = cameraNumbers_.find(camera);
        if (cameraNumber != cameraNumbers_.end())
            MoveCameraToServer(cameraNumber->second);
    }
    std::vector<std::uint32_t> subs;
    for (std::uint32_t sub = tree.GetFirstSubGroup(id); sub != 0; sub = tree.GetNextGroup(sub))
        subs.push_back(sub);
    for (std::uint32_t sub : subs) {
        auto subNumber = groupNumbers_.find(sub);
        if (subNumber != groupNumbers_.end())
            RemoveGroup(subNumber->second);
    }
    IServerManInstImpSink& report = *instance_;
    report.GroupPreRemove(id);
    // The recursion has erased entries from groups_, so this group is looked up again instead of
    // using found.
    DestroyChild(groups_, groupNumbers_, groups_.find(number));
    tree.RemoveGroup(id);
    report.GroupRemove(id);
}

} // namespace ServerMan
