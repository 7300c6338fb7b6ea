#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "CNVRCmdFunc_Request.h"

// A count followed by that many 32-bit ids: the delete and status requests.
struct IdListRequest {
    uint32_t Count;
    const uint32_t* IDs;
};

struct IdListStorage {
    std::vector<uint32_t> ids;
};

struct IdListRequestFormat {
    using Request = IdListRequest;
    using Storage = IdListStorage;
    static std::optional<uint32_t> Size(const IdListRequest& request);
    static void Write(Rivozor::PayloadWriter& w, const IdListRequest& request);
    static void Keep(const IdListRequest& request, IdListRequest& kept, IdListStorage& storage);
};

// Shared by the requests that carry an id list inside a larger record.
std::optional<uint32_t> IdListBytes(uint32_t count);
void WriteIds(Rivozor::PayloadWriter& w, uint32_t count, const uint32_t* ids);
const uint32_t* KeepIds(uint32_t count, const uint32_t* ids, std::vector<uint32_t>& copy);
