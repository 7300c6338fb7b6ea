#pragma once

// Media-connection requests with their own body shapes: opening a live (50) or recorded (96)
// stream, acknowledging a segment (65), and the control message with the 0xC0 header.

#include "MessageBytes.h"
#include "PacketHeaderB0.h"
#include "PacketHeaderC0.h"

#include <cstdint>
#include <span>
#include <vector>

class INetConnection;

namespace ServerConn {

struct MSStreamRequest {
    uint32_t streamKind = 0;
    uint8_t option = 0;
    uint8_t speed = 0;
    uint32_t time1 = 0;
    uint32_t micros1 = 0;  // at most 999999
    uint32_t time2 = 0;
    uint32_t micros2 = 0;
    uint32_t time3 = 0;  // playback only
    uint32_t micros3 = 0;
    uint8_t addressFlag = 0;
    uint32_t address1 = 0;  // host order; 0 unless the flag is 1
    uint32_t address2 = 0;
};

struct MSMediaAckParam {
    std::span<const uint32_t> sequences;  // referenced, not copied
    uint32_t value = 0;
};

struct MSMediaControlParam {
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
};

// localAddresses: the host's IPv4 addresses (host order) in the order the host lists them,
// used only when withAddresses is set; the first two other than 0 and 255.255.255.255 travel.
void InitMSMediaOpenRequest(MSStreamRequest& request, uint32_t streamKind, uint8_t option, uint8_t speed,
                            uint32_t time1, uint32_t micros1, uint32_t time2, uint32_t micros2, bool withAddresses,
                            std::span<const uint32_t> localAddresses);
void InitMSPlaybackOpenRequest(MSStreamRequest& request, uint32_t streamKind, uint8_t option, uint8_t speed,
                               uint32_t time1, uint32_t micros1, uint32_t time2, uint32_t micros2, uint32_t time3,
                               uint32_t micros3, bool withAddresses, std::span<const uint32_t> localAddresses);
void InitMSMediaAck(MSMediaAckParam& param, std::span<const uint32_t> sequences, uint32_t value);
void InitMSMediaControlC0(MSMediaControlParam& param, const uint8_t* bytes, uint32_t length);

MessageBytes WriteMSMediaOpenRequest(const PacketHeaderB0& header, const MSStreamRequest& request);
MessageBytes WriteMSPlaybackOpenRequest(const PacketHeaderB0& header, const MSStreamRequest& request);
MessageBytes WriteMSMediaAck(const PacketHeaderB0& header, const MSMediaAckParam& param);
MessageBytes WriteMSMediaControlC0(const PacketHeaderC0& header, const MSMediaControlParam& param);

int EncodeMSMediaOpenRequest(INetConnection* connection, const PacketHeaderB0& header, const MSStreamRequest& request);
int EncodeMSPlaybackOpenRequest(INetConnection* connection, const PacketHeaderB0& header,
                                const MSStreamRequest& request);
// These two go through the connection's media send.
int EncodeMSMediaAck(INetConnection* connection, const PacketHeaderB0& header, const MSMediaAckParam& param);
int EncodeMSMediaControlC0(INetConnection* connection, const PacketHeaderC0& header, const MSMediaControlParam& param);

}  // namespace ServerConn
