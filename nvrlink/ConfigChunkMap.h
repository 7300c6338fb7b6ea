#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "ConfigBackupCodecs.h"

// The segments of one configuration export, kept by their header's segment index until
// as many have come as the header's total says; the NVR may send them in any order.
class ConfigChunkMap {
public:
    // A repeated segment index keeps the data that came first.
    void Add(uint8_t segmentIndex, const ConfigBlob& blob);
    bool Complete(uint8_t segmentTotal) const { return chunks_.size() == segmentTotal; }
    // The segments in index order.
    std::vector<uint8_t> Join() const;
    void Clear() { chunks_.clear(); }

    // Whether a joined export is one the NVR marked as good: its fourth byte, read as a
    // signed value, is at least 1.
    static bool IsGoodExport(const std::vector<uint8_t>& blob);

private:
    std::map<uint8_t, std::vector<uint8_t>> chunks_;
};
