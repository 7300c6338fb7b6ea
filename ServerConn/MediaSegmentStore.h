#pragma once

// The segments of one camera's frame lists, kept by sequence number until an unbroken run from
// the next expected sequence forms a whole list, and the acknowledgement the sender gets.

#include "MSMediaPackets.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class CMediaSegmentStore {
public:
    // A peer can send segments far ahead of the next expected one; beyond these limits further
    // segments are not stored (acknowledged as duplicates are).
    static constexpr size_t kMaxSegments = 4096;
    static constexpr size_t kMaxBytes = 16u * 1024u * 1024u;

    // Stores the segment unless it is old, already held or over the limits.
    // Returns whether it was stored.
    bool Add(const ServerConn::MSMediaSegment& segment);
    // The payloads of the next complete list joined, or false when none is complete yet.
    bool TakeCompleteRun(std::vector<uint8_t>& list);
    // Recomputes and returns the sequence to acknowledge.
    int32_t UpdateAck();
    void Clear();

    int32_t Ack() const { return m_ack; }
    uint32_t NextExpected() const { return m_next; }
    size_t Count() const { return m_segments.size(); }
    size_t Bytes() const { return m_bytes; }

private:
    struct Segment {
        uint32_t listId = 0;
        uint32_t total = 0;
        uint32_t index = 0;
        std::vector<uint8_t> payload;
    };

    void Erase(std::map<uint32_t, Segment>::iterator it);

    std::map<uint32_t, Segment> m_segments;
    size_t m_bytes = 0;
    uint32_t m_next = 0;
    int32_t m_ack = -1;
};
