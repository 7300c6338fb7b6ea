/*
 * Gathers configuration segments in a map ordered by index, so Join needs no sorting.
 */
#include "ConfigChunkMap.h"

void ConfigChunkMap::Add(uint8_t segmentIndex, const ConfigBlob& blob) {
    const uint8_t* data = blob.Data;
    // A null blob becomes an empty chunk, which still counts towards Complete.
    chunks_.try_emplace(segmentIndex, data, data + (data ? blob.Length : 0));
}

std::vector<uint8_t> ConfigChunkMap::Join() const {
    std::vector<uint8_t> joined;
    for (const auto& [index, chunk] : chunks_) joined.insert(joined.end(), chunk.begin(), chunk.end());
    return joined;
}

bool ConfigChunkMap::IsGoodExport(const std::vector<uint8_t>& blob) {
    return blob.size() > 3 && static_cast<int8_t>(blob[3]) >= 1;
}
