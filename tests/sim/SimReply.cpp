/*
 * Cuts replies into the payloads of their segments, each at most 1024 bytes unless a single record
 * is larger. Lists are cut between records and opaque bytes at fixed offsets, and both then pass
 * the same limit on the number of segments.
 */
#include "SimReply.h"

#include <algorithm>
#include <cstdio>

#include "SimBytes.h"

namespace nvrsim {

namespace {

constexpr size_t kSegment = 1024;
constexpr size_t kMaxSegments = 255;  // SegmentTotal is one byte
// The limit belongs to a thread, so a scope affects only replies built on the thread that opened
// it.
thread_local uint32_t recordsPerSegment = 0;

// A reply longer than the header can number is cut, and the cut is said, never wrapped.
void CutToMaxSegments(std::vector<Packet>& segments) {
    if (segments.size() <= kMaxSegments) return;
    std::fprintf(stderr, "nvrsim: a reply of %zu segments is cut to %zu\n", segments.size(), kMaxSegments);
    segments.resize(kMaxSegments);
}

}  // namespace

ScopedRecordsPerSegment::ScopedRecordsPerSegment(uint32_t limit) : previous_(recordsPerSegment) {
    recordsPerSegment = limit;
}

// Restoring the earlier value rather than 0 lets scopes nest.
ScopedRecordsPerSegment::~ScopedRecordsPerSegment() { recordsPerSegment = previous_; }

Packet ResultOnly(uint32_t result) { return SimWriter().Dword(result).Data(); }

std::vector<Packet> PackRecords(const std::function<Packet(uint32_t)>& head, const std::vector<Packet>& records) {
    std::vector<Packet> out;
    // Measured once with count 0, so the head must have the same size for every count.
    const size_t headSize = head(0).size();
    size_t i = 0;
    // The body runs at least once, so an empty list still gives one segment with its head. With a
    // 12-byte head and 12-byte records, 84 records fit (1020 bytes) and the 85th starts the next
    // segment.
    do {
        size_t used = headSize;
        size_t j = i;
        while (j < records.size() && used + records[j].size() <= kSegment &&
               (recordsPerSegment == 0 || j - i < recordsPerSegment))
            used += records[j++].size();
        // Without this step i would never move past such a record and the loop would not end.
        if (j == i && j < records.size()) ++j;  // a record larger than a segment goes alone
        Packet segment = head(static_cast<uint32_t>(j - i));
        for (size_t k = i; k < j; ++k) segment.insert(segment.end(), records[k].begin(), records[k].end());
        out.push_back(std::move(segment));
        i = j;
    } while (i < records.size());
    CutToMaxSegments(out);
    return out;
}

std::vector<Packet> PackBytes(const std::vector<uint8_t>& bytes) {
    std::vector<Packet> out;
    for (size_t at = 0; at < bytes.size(); at += kSegment)
        out.emplace_back(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + kSegment));
    if (out.empty()) out.emplace_back();
    CutToMaxSegments(out);
    return out;
}

}  // namespace nvrsim
