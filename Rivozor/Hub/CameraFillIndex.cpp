/*
 * Maps group and camera ids to group records in the tree, building both maps lazily on the first
 * lookup and patching them as cameras come and go.
 */
#include "CameraFillIndex.h"

#include <vector>

// Needed before the next lookup once group records may have moved, as the maps hold raw pointers
// to them.
void CameraFillIndex::Invalidate()
{
    built_ = false;
    groups_.clear();
    holders_.clear();
}

void CameraFillIndex::Build(NVRGroupRecord& root)
{
    if (built_)
        return;
    Walk(root);
    built_ = true;
}

// A group's own cameras before its sub-groups', as the tree's searches go: the first holder wins.
void CameraFillIndex::Walk(NVRGroupRecord& group)
{
    groups_.emplace(group.ID, &group);
    for (const NVRCameraRecord& camera : group.Cameras)
        holders_.emplace(camera.ulCameraIDFromNVR, &group);
    for (NVRGroupRecord& child : group.Groups)
        Walk(child);
}

void CameraFillIndex::RemoveCamera(NVRGroupRecord& root, uint32_t cameraID)
{
    Build(root);
    const auto holder = holders_.find(cameraID);
    if (holder == holders_.end())
        return;
    // Erasing cameras leaves the group records in place, so dropping this one entry keeps the
    // index valid without a new walk.
    std::erase_if(holder->second->Cameras,
                  [cameraID](const NVRCameraRecord& camera) { return camera.ulCameraIDFromNVR == cameraID; });
    holders_.erase(holder);
}

NVRGroupRecord* CameraFillIndex::Group(NVRGroupRecord& root, uint32_t groupID)
{
    Build(root);
    const auto found = groups_.find(groupID);
    return found != groups_.end() ? found->second : nullptr;
}

// Assigns instead of using emplace, so the new group replaces any earlier holder.
void CameraFillIndex::CameraAdded(uint32_t cameraID, NVRGroupRecord& group) { holders_[cameraID] = &group; }
