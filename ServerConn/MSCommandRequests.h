#pragma once

// Media-server command requests with bodies of their own shape: the camera image update (39),
// camera lists (104 refresh, 18 recorded times), the pair list (43), the two envelopes that
// carry a camera command (32) or an intra command (121), and the preset schedule (41).

#include "MessageBytes.h"
#include "PacketHeaderB0.h"
#include "WireFields.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class INetConnection;

namespace ServerConn {

struct MSUpdateImageParam {
    static constexpr uint32_t kBodySize = 226;

    uint32_t mode = 0;
    uint32_t camera = 0;
    TextField<20> firstText{};
    uint32_t serverAddress = 0;  // IPv4, host order
    uint16_t serverPort = 0;
    TextField<32> userName{};
    TextField<32> password{};
    TextField<128> lastText{};
};

// Camera numbers of request 104 or 18; referenced, not copied.
struct MSCameraListParam {
    std::span<const uint32_t> cameras;
};

struct MSPair {
    uint32_t first = 0;
    uint32_t second = 0;
    bool operator==(const MSPair&) const = default;
};

struct MSPairListParam {
    std::vector<MSPair> pairs;
};

// The bytes are referenced: the caller's buffer, or the received message for a decoded reply.
struct MSCommandEnvelope {
    uint32_t camera = 0;
    uint32_t length = 0;
    const uint8_t* bytes = nullptr;
};

struct MSIntraEnvelope {
    uint32_t target = 0;
    uint16_t length = 0;
    const uint8_t* bytes = nullptr;
};

struct MSPresetEntry {
    uint8_t value = 0;
    std::vector<uint8_t> bytes;  // at most 255
};

struct MSPresetSlot {
    uint8_t value = 0;
    uint32_t first = 0;
    uint32_t second = 0;
};

// Request 41 and reply 42: operation in the request (0 query, 1 set), result in the reply.
struct MSPresetSchedule {
    uint32_t value = 0;
    uint8_t operation = 0;
    uint8_t flag = 0;
    std::vector<MSPresetEntry> entries;  // at most 255
    std::vector<MSPresetSlot> slots;     // at most 255
};

void InitMSUpdateImageRequest(MSUpdateImageParam& param, uint32_t mode, uint32_t camera, std::string_view firstText,
                              uint32_t serverAddress, uint16_t serverPort, std::string_view userName,
                              std::string_view password, std::string_view lastText);
// The list is kept only when it is not empty.
void InitMSExInfoRequest(MSCameraListParam& param, uint32_t count, const uint32_t* cameras);
void InitMSRecTimeRequest(MSCameraListParam& param, std::span<const uint32_t> cameras);
void InitMSCameraCommand(MSCommandEnvelope& envelope, uint32_t camera, uint32_t length, const uint8_t* bytes);
void InitMSIntraCommand(MSIntraEnvelope& envelope, uint32_t target, uint16_t length, const uint8_t* bytes);
// False, and nothing to send, for an operation other than 0 and 1. The flag is kept as 0 or 1.
bool InitMSPresetScheduleRequest(MSPresetSchedule& request, const MSPresetSchedule& schedule);

MessageBytes WriteMSUpdateImageRequest(const PacketHeaderB0& header, const MSUpdateImageParam& param);
MessageBytes WriteMSCameraListParam(const PacketHeaderB0& header, const MSCameraListParam& param);
MessageBytes WriteMSRequest43(const PacketHeaderB0& header, const MSPairListParam& param);
MessageBytes WriteMSCameraCommand(const PacketHeaderB0& header, const MSCommandEnvelope& envelope);
MessageBytes WriteMSIntraCommand(const PacketHeaderB0& header, const MSIntraEnvelope& envelope);
// buffer_exception for counts or entry lengths that do not fit their byte fields.
MessageBytes WriteMSPresetScheduleRequest(const PacketHeaderB0& header, const MSPresetSchedule& request);

int EncodeMSUpdateImageRequest(INetConnection* connection, const PacketHeaderB0& header,
                               const MSUpdateImageParam& param);
int EncodeMSExInfoRequest(INetConnection* connection, const PacketHeaderB0& header, const MSCameraListParam& param);
int EncodeMSRecTimeRequest(INetConnection* connection, const PacketHeaderB0& header, const MSCameraListParam& param);
int EncodeMSRequest43(INetConnection* connection, const PacketHeaderB0& header, const MSPairListParam& param);
int EncodeMSCameraCommand(INetConnection* connection, const PacketHeaderB0& header, const MSCommandEnvelope& envelope);
int EncodeMSIntraCommand(INetConnection* connection, const PacketHeaderB0& header, const MSIntraEnvelope& envelope);
int EncodeMSPresetScheduleRequest(INetConnection* connection, const PacketHeaderB0& header,
                                  const MSPresetSchedule& request);

}  // namespace ServerConn
