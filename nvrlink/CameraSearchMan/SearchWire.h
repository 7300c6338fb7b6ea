#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>

#include "NVRRecord.h"
#include "TLib/BoundedCursor.h"

namespace CameraSearchMan {

inline constexpr const char* kRequestGroup = "236.5.7.30";
inline constexpr const char* kReplyGroup = "236.5.7.31";
inline constexpr uint16_t kGroupPort = 8150;
inline constexpr uint16_t kSweepPort = 8151;
inline constexpr uint16_t kSuperScan = 4097;
inline constexpr uint16_t kSuperScanReply = 4098;
inline constexpr uint32_t kRequestLength = 20;
inline constexpr uint32_t kMinReplyLength = 168;

// The search's own cursors over datagram bytes; an overrun throws this plain exception.
struct SearchBufferOverrun : std::runtime_error {
    SearchBufferOverrun() : std::runtime_error("search buffer overrun") {}
};

class CPutBuffer : public TLib::BoundedWriter<SearchBufferOverrun> {
public:
    using BoundedWriter::BoundedWriter;
    void PutU8(uint8_t value) { Write(&value, 1); }
    void PutU16(uint16_t value);
    void PutU32(uint32_t value);
};

class CGetBuffer : public TLib::BoundedReader<SearchBufferOverrun> {
public:
    using BoundedReader::BoundedReader;
    uint8_t GetU8();
    uint16_t GetU16();
    uint32_t GetU32();
};

// The 20-byte search request naming the client by its first local address.
void BuildSearchRequest(uint8_t (&request)[kRequestLength], uint32_t clientID);

// The record of a search answer from (ip, port), or nothing when the datagram is not one.
std::optional<NVRRecord> ParseSearchReply(const uint8_t* data, uint32_t length, uint32_t ip, uint16_t port);

}  // namespace CameraSearchMan
