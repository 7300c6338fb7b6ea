#pragma once

// Requests of the directory-server session after its log-in. Each message is the header's
// 8 bytes and the body length the header declares; a record that does not fill exactly that
// length throws buffer_exception to the caller.

#include "MessageBytes.h"
#include "PacketHeader5A.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class INetConnection;

namespace ServerConn {

enum DSRequestCode : uint8_t {
    kDSRequest32 = 32,
    kDSRequest66 = 66,
    kDSRequest87 = 87,
    kDSRequest99 = 99,
    kDSRequest101 = 101,
    kDSRequest109 = 109,
    kDSRequestDeviceList = 112,
};

constexpr uint32_t kDSDeviceIdSize = 20;

// The session's request kinds 1..5 and the kind byte on the wire (1, 4, 3, 16, 17); anything
// else maps to 0 both ways.
uint8_t DSKindToWire(uint32_t kind);
uint32_t DSKindFromWire(uint8_t wire);

struct DSRequest66 {
    uint32_t sessionId = 0;
};

struct DSRequest32 {
    uint32_t sessionId = 0;
    uint8_t wireKind = 0;
    uint32_t count = 0;
    std::vector<char> deviceIds;  // count fields of 20 bytes, each cut and zero-filled
    uint8_t finalValue = 0;
};

struct DSRequest109 {
    std::span<const uint32_t> values;  // referenced, not copied
};

struct DSRequest87 {
    uint32_t count = 0;
    std::vector<char> deviceIds;  // count fields of 20 bytes
};

void InitDSRequest66(DSRequest66& request, uint32_t sessionId);
void InitDSRequest32(DSRequest32& request, uint32_t sessionId, uint8_t wireKind, std::span<const std::string> deviceIds,
                     uint8_t finalValue);
void InitDSRequest109(DSRequest109& request, std::span<const uint32_t> values);
void InitDSRequest87(DSRequest87& request, std::span<const std::string> deviceIds);

// Requests 112, 99 and 101 are the header alone.
MessageBytes WriteDSRequest(const PacketHeader5A& header);
MessageBytes WriteDSRequest66(const PacketHeader5A& header, const DSRequest66& request);
MessageBytes WriteDSRequest32(const PacketHeader5A& header, const DSRequest32& request);
MessageBytes WriteDSRequest109(const PacketHeader5A& header, const DSRequest109& request);
MessageBytes WriteDSRequest87(const PacketHeader5A& header, const DSRequest87& request);

int EncodeDSRequest112(INetConnection* connection, const PacketHeader5A& header);
int EncodeDSRequest99(INetConnection* connection, const PacketHeader5A& header);
int EncodeDSRequest101(INetConnection* connection, const PacketHeader5A& header);
int EncodeDSRequest66(INetConnection* connection, const PacketHeader5A& header, const DSRequest66& request);
int EncodeDSRequest32(INetConnection* connection, const PacketHeader5A& header, const DSRequest32& request);
int EncodeDSRequest109(INetConnection* connection, const PacketHeader5A& header, const DSRequest109& request);
int EncodeDSRequest87(INetConnection* connection, const PacketHeader5A& header, const DSRequest87& request);

}  // namespace ServerConn
