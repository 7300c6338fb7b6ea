#include "ConfigBackupCodecs.h"

#include "ListBytes.h"

std::optional<uint32_t> SetConfigRequestFormat::Size(const Request& request) { return ListBytes(request.Length, 1); }

void SetConfigRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept.Length = request.Length;
    if (request.Length != 0) storage.assign(request.Data, request.Data + request.Length);
    kept.Data = storage.empty() ? nullptr : storage.data();
}

void GetConfigReplyFormat::Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Length = r.Remaining();
    if (reply.Length == 0) return;
    // One spare zero byte after the data, for readers that look one past the end.
    storage.assign(reply.Length + 1, 0);
    r.Raw(storage.data(), reply.Length);
    reply.Data = storage.data();
}
