#include "SimReply.h"

#include <algorithm>

#include "SimBytes.h"

namespace nvrsim {

namespace {

constexpr size_t kSegment = 1024;

}  // namespace

Packet ResultOnly(uint32_t result) { return SimWriter().Dword(result).Data(); }

std::vector<Packet> PackRecords(const std::function<Packet(uint32_t)>& head, const std::vector<Packet>& records) {
    std::vector<Packet> out;
    const size_t headSize = head(0).size();
    size_t i = 0;
    do {
        size_t used = headSize;
        size_t j = i;
        while (j < records.size() && used + records[j].size() <= kSegment) used += records[j++].size();
        if (j == i && j < records.size()) ++j;  // a record larger than a segment goes alone
        Packet segment = head(static_cast<uint32_t>(j - i));
        for (size_t k = i; k < j; ++k) segment.insert(segment.end(), records[k].begin(), records[k].end());
        out.push_back(std::move(segment));
        i = j;
    } while (i < records.size());
    return out;
}

std::vector<Packet> PackBytes(const std::vector<uint8_t>& bytes) {
    std::vector<Packet> out;
    for (size_t at = 0; at < bytes.size(); at += kSegment)
        out.emplace_back(bytes.begin() + at, bytes.begin() + std::min(bytes.size(), at + kSegment));
    if (out.empty()) out.emplace_back();
    return out;
}

}  // namespace nvrsim
