#include "GroupCodecs.h"

#include <algorithm>
#include <cstring>

namespace {

uint8_t CutName(uint8_t length) { return std::min(length, kGroupNameMax); }

}  // namespace

std::optional<uint32_t> GroupNameRequestFormat::Size(const Request& request) {
    return 5u + CutName(request.NameLength);
}

void GroupNameRequestFormat::Write(Rivozor::PayloadWriter& w, const Request& request) {
    w.U32(request.ID).ShortText(request.Name, CutName(request.NameLength));
}

void GroupNameRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept.ID = request.ID;
    kept.NameLength = CutName(request.NameLength);
    if (kept.NameLength != 0) std::memcpy(storage.name.data(), request.Name, kept.NameLength);
    kept.Name = storage.name.data();
}

void MoveGroupRequestFormat::Write(Rivozor::PayloadWriter& w, const Request& request) {
    w.U32(request.GroupID).U32(request.ParentID);
}

void GetGroupListReplyFormat::Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Count = r.U32();
    // Entries are gathered as they arrive: the peer's count sizes nothing in advance.
    for (uint32_t i = 0; i < reply.Count; ++i) {
        GroupListEntry entry{};
        entry.GroupID = r.U32();
        entry.ParentID = r.U32();
        auto& name = storage.names.emplace_back();
        entry.NameLength = r.ShortText(name.data(), kGroupNameMax);
        entry.Name = name.data();
        storage.entries.push_back(entry);
    }
    reply.Entries = storage.entries.empty() ? nullptr : storage.entries.data();
}

void AddGroupReplyFormat::Read(Rivozor::PayloadReader& r, Reply& reply, Storage&) {
    reply.Result = r.U32();
    if (reply.Result == 0) reply.GroupID = r.U32();
}
