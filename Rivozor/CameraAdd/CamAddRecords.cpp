/*
 * Carries camera data between queued records, the NVR's add request and its reply. AddRequestOf
 * turns a queued record into a request; after the NVR has answered, AddedCameraOf builds a fresh
 * record from that request and the reply, and TakeRtmpTargets can then fill in the streaming
 * targets. The key selects the branch in both directions, so the same key must be used for the
 * request and for the record made from it.
 */
#include "CamAddRecords.h"

#include "CameraCodecs.h"
#include "TLib/DeviceId.h"

#include <algorithm>
#include <cstring>

namespace {

std::string Bytes(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A fixed field up to its first zero byte.
template <size_t N>
std::string UpToZero(const uint8_t (&field)[N]) { return Bytes(field, strnlen(reinterpret_cast<const char*>(field), N)); }

// The length arrives beside the array and may exceed it, so it is capped: a length of 200 for a
// 64-byte field reads 64 bytes.
template <size_t N>
std::string Text(const uint8_t (&field)[N], uint32_t length) { return Bytes(field, std::min<size_t>(length, N)); }

std::string Text(const CameraText& text) { return text.Text != nullptr ? Bytes(text.Text, text.Length) : std::string(); }

CameraText Field(const std::string& text)
{
    // The length has to fit one byte, so 300 bytes of text go out as the first 255. Only the
    // pointer is stored, so the string must stay alive and unchanged while the field is in use.
    return {static_cast<uint8_t>(std::min<size_t>(text.size(), 255)), reinterpret_cast<const uint8_t*>(text.data())};
}

}  // namespace

const std::string& KeyTextOf(const NVRCameraRecord& record, CamAddKey key)
{
    return key == CamAddKey::Url ? record.URL : record.SerialNumber;
}

AddCameraRequest AddRequestOf(const NVRCameraRecord& record, CamAddKey key)
{
    // Starts zeroed, so the fields belonging to the other key go out empty.
    AddCameraRequest request{};
    request.Name = Field(record.Name);
    request.IP = record.IP;
    request.Port = record.Port;
    if (key == CamAddKey::Serial) {
        // A serial shorter than the array keeps zeros behind it, and UpToZero stops there when the
        // request is read back.
        std::memcpy(request.Serial, record.SerialNumber.data(), std::min(record.SerialNumber.size(), sizeof request.Serial));
        std::memcpy(request.PasswordDigest, record.Password.data(), std::min(record.Password.size(), sizeof request.PasswordDigest));
    } else {
        request.Account = Field(record.AccountName);
        request.AccountPassword = Field(record.AccountPassword);
        request.UUID = Field(record.UUID);
        request.URL = Field(record.URL);
        request.OnvifType = record.OnvifType;
    }
    return request;
}

NVRCameraRecord AddedCameraOf(const AddCameraRequest& request, const AddCameraReply& reply, CamAddKey key)
{
    NVRCameraRecord record;
    record.Kind = request.Kind;
    record.GroupID = request.GroupID;
    // The request's texts are followed here, so the strings they point into must still exist when
    // the reply comes.
    record.Name = Text(request.Name);
    record.IP = request.IP;
    record.Port = request.Port;
    record.ulCameraIDFromNVR = reply.CameraID;
    if (key == CamAddKey::Serial) {
        record.SerialNumber = UpToZero(request.Serial);
        // The digest is binary and may contain zero bytes, so the whole array is copied.
        record.Password = Bytes(request.PasswordDigest, sizeof request.PasswordDigest);
    } else {
        // The NVR names the camera's device id; the camera password stays empty.
        record.SerialNumber = UpToZero(reply.Field20);
        record.AccountName = Text(request.Account);
        record.AccountPassword = Text(request.AccountPassword);
        record.UUID = Text(request.UUID);
        record.URL = Text(request.URL);
    }
    // Depends on the serial set in either branch above, so it has to come after both.
    record.DeviceNumber = DeviceIdToNumber(record.SerialNumber.c_str());
    return record;
}

void TakeRtmpTargets(NVRCameraRecord& record, const AddCameraReply& reply)
{
    record.Rtmp1Server = Text(reply.Rtmp1.Server, reply.Rtmp1.ServerLength);
    record.Rtmp1Stream1 = Text(reply.Rtmp1.Stream1, reply.Rtmp1.Stream1Length);
    record.Rtmp1Stream2 = Text(reply.Rtmp1.Stream2, reply.Rtmp1.Stream2Length);
    record.Rtmp2Server = Text(reply.Rtmp2.Server, reply.Rtmp2.ServerLength);
    record.Rtmp2Stream1 = Text(reply.Rtmp2.Stream1, reply.Rtmp2.Stream1Length);
    record.Rtmp2Stream2 = Text(reply.Rtmp2.Stream2, reply.Rtmp2.Stream2Length);
}
