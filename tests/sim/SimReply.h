#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace nvrsim {

using Packet = std::vector<uint8_t>;

// Result codes of the simulated NVR besides 0.
inline constexpr uint32_t kSimRefused = 13;     // a wrong password, or a command before login
inline constexpr uint32_t kSimNotFound = 20;    // an id, name or address it does not hold
inline constexpr uint32_t kSimBadRequest = 22;  // a request it will not carry out

// One reply of the simulated NVR: its code and the payload of each of its segments.
struct SimReply {
    uint16_t code;
    std::vector<Packet> payloads;
};

// A payload of nothing but a result code.
Packet ResultOnly(uint32_t result);

// Cuts a list into segments at record boundaries; each segment carries its own head
// (result and count of the records in that segment), as the NVR sends long lists. Both cutters
// stop at 255 segments (what SegmentTotal can say) and tell so on standard error.
std::vector<Packet> PackRecords(const std::function<Packet(uint32_t)>& head, const std::vector<Packet>& records);

// While one lives, PackRecords puts at most this many records in a segment (0: no limit), as an
// NVR with small buffers does. Replies are built on one thread at a time.
class ScopedRecordsPerSegment {
public:
    explicit ScopedRecordsPerSegment(uint32_t limit);
    ~ScopedRecordsPerSegment();
    ScopedRecordsPerSegment(const ScopedRecordsPerSegment&) = delete;
    ScopedRecordsPerSegment& operator=(const ScopedRecordsPerSegment&) = delete;

private:
    uint32_t previous_;
};

// Cuts opaque bytes into full segments (at least one, empty when there are no bytes).
std::vector<Packet> PackBytes(const std::vector<uint8_t>& bytes);

}  // namespace nvrsim
