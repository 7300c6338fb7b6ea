#pragma once
// What an add of a queued camera carries to the NVR, and the model's record of the camera the
// NVR added. Cameras known by serial carry it with their password digest; ONVIF cameras, known by
// URL, carry their account texts and get their serial from the NVR.

#include "Rivozor/Hub/NVRCameraRecord.h"

#include <string>

struct AddCameraReply;
struct AddCameraRequest;

// How the NVR tells the cameras of a sub-page apart.
enum class CamAddKey { Serial, Url };

// The text of the record that the key names.
const std::string& KeyTextOf(const NVRCameraRecord& record, CamAddKey key);

// The add request of a queued camera, all but its kind and group. Its texts point into the record,
// so it lives no longer than the record.
AddCameraRequest AddRequestOf(const NVRCameraRecord& record, CamAddKey key);

// The record of a camera the NVR added, from the kept request and the reply; the RTMP targets the
// reply gives are left to TakeRtmpTargets.
NVRCameraRecord AddedCameraOf(const AddCameraRequest& request, const AddCameraReply& reply, CamAddKey key);
void TakeRtmpTargets(NVRCameraRecord& record, const AddCameraReply& reply);
