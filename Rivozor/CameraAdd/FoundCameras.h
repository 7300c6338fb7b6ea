#pragma once
// Turning the NVR's list of cameras its search found into queued records, and the capacity
// figures shown beside them.

#include "CPrepareCameraList.h"

#include <cstdint>
#include <optional>
#include <vector>

class CNVRCameraList;
struct DynCameraEntry;
struct GetDynCamListReply;

// The record to queue for one found camera; none when its serial is not a 20-character device id
// with a device number. The check value and key stay raw bytes (zeros inside count).
std::optional<NVRCameraRecord> QueueRecordOfFound(const DynCameraEntry& entry, const CNVRCameraList& model);

// Queues each camera of one segment of the list that is not queued yet (by serial); the keys it
// gave, in reply order.
std::vector<uint32_t> QueueFoundCameras(const GetDynCamListReply& reply, const CNVRCameraList& model, CPrepareCameraList& queue);

// Places left on the NVR; 0 when it reports more in use than it takes.
uint32_t PlacesLeft(uint32_t capacity, uint32_t inUse);
