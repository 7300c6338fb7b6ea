#include "IdListRequest.h"

#include "ListBytes.h"

std::optional<uint32_t> IdListBytes(uint32_t count) { return ListBytes(count, 4); }

void WriteIds(Rivozor::PayloadWriter& w, uint32_t count, const uint32_t* ids) {
    for (uint32_t i = 0; i < count; ++i) w.U32(ids[i]);
}

const uint32_t* KeepIds(uint32_t count, const uint32_t* ids, std::vector<uint32_t>& copy) {
    if (count == 0) return nullptr;
    copy.assign(ids, ids + count);
    return copy.data();
}

std::optional<uint32_t> IdListRequestFormat::Size(const IdListRequest& request) {
    const auto ids = IdListBytes(request.Count);
    if (!ids) return std::nullopt;
    return 4 + *ids;
}

void IdListRequestFormat::Write(Rivozor::PayloadWriter& w, const IdListRequest& request) {
    w.U32(request.Count);
    WriteIds(w, request.Count, request.IDs);
}

void IdListRequestFormat::Keep(const IdListRequest& request, IdListRequest& kept, IdListStorage& storage) {
    kept.Count = request.Count;
    kept.IDs = KeepIds(request.Count, request.IDs, storage.ids);
}
