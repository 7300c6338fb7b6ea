#pragma once

#include <cstdint>
#include <unordered_map>

#include "NVRGroupRecord.h"

// Where the camera model's adds find groups and cameras. The first add after any other change to
// the tree walks the tree once; the adds that follow keep the index up, so filling the model with
// n cameras costs one walk instead of n. Group records stay where they are while only cameras
// are added, which is what lets the index hold pointers to them.
class CameraFillIndex {
public:
    // Any change to the tree other than an add.
    void Invalidate();
    // Takes the camera with this id out of the group that holds it, if any.
    void RemoveCamera(NVRGroupRecord& root, uint32_t cameraID);
    // The first group with this id in depth-first order (the root for 0), or nullptr.
    NVRGroupRecord* Group(NVRGroupRecord& root, uint32_t groupID);
    void CameraAdded(uint32_t cameraID, NVRGroupRecord& group);

private:
    void Build(NVRGroupRecord& root);
    void Walk(NVRGroupRecord& group);

    bool built_ = false;
    std::unordered_map<uint32_t, NVRGroupRecord*> groups_;
    std::unordered_map<uint32_t, NVRGroupRecord*> holders_;  // camera id -> its group
};
