/*
 * Turns one segment of the NVR's search result into queued cameras. QueueFoundCameras has each
 * entry converted by QueueRecordOfFound, skips those without a usable serial or already queued,
 * and returns the keys of the new ones, so a caller can add rows for just these.
 */
#include "FoundCameras.h"

#include "CNVRCameraList.h"
#include "CameraConfigCodecs.h"
#include "TLib/DeviceId.h"

#include <cstring>

namespace {

constexpr size_t kSerialBytes = 20;

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace

std::optional<NVRCameraRecord> QueueRecordOfFound(const DynCameraEntry& entry, const CNVRCameraList& model) {
    // A full serial field has no terminating zero, so the scan is bounded at 20 bytes. A zero
    // within them gives a shorter serial, which the next line rejects.
    const std::string serial = Bytes(entry.Serial, strnlen(reinterpret_cast<const char*>(entry.Serial), kSerialBytes));
    if (serial.size() != kSerialBytes) return std::nullopt;
    const uint32_t number = DeviceIdToNumber(serial.c_str());
    if (number == 0) return std::nullopt;
    NVRCameraRecord record;
    record.Kind = entry.Kind;
    // The id comes from the model's camera with this serial, not from the search entry.
    record.ulCameraIDFromNVR = model.GetCameraByText(serial, 0).ulCameraIDFromNVR;
    record.DeviceNumber = number;
    record.SerialNumber = serial;
    record.Name = Bytes(entry.Name.Text, entry.Name.Length);
    record.IP = entry.IP;
    record.Port = entry.Port;
    record.Password = Bytes(entry.PasswordDigest, sizeof entry.PasswordDigest);
    record.SearchData = Bytes(entry.Field8, sizeof entry.Field8);
    return record;
}

std::vector<uint32_t> QueueFoundCameras(const GetDynCamListReply& reply, const CNVRCameraList& model, CPrepareCameraList& queue) {
    std::vector<uint32_t> keys;
    for (uint32_t i = 0; i < reply.Count; ++i) {
        const std::optional<NVRCameraRecord> record = QueueRecordOfFound(reply.Entries[i], model);
        // Each accepted camera is queued before the next entry is looked up, so a serial repeated
        // within one segment is taken once.
        if (!record || queue.FindKeyBySerial(record->SerialNumber) != 0) continue;
        keys.push_back(queue.Add(*record));
    }
    return keys;
}

// The comparison prevents unsigned wrap-around: 16 places with 17 in use would otherwise give
// 4294967295.
uint32_t PlacesLeft(uint32_t capacity, uint32_t inUse) { return inUse > capacity ? 0 : capacity - inUse; }
