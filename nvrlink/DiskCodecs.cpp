/*
 * Writes the disk name requests and reads disk lists whose row layout is fixed by the reply type
 * or sent in the reply. Size refuses what cannot be sent, Write emits the same bytes that Size
 * counted, and Keep copies a request into storage that must live as long as the copy.
 */
#include "DiskCodecs.h"

#include <algorithm>

#include "NVRCmdHeader.h"
#include "buffer_exception.h"

namespace {

using Rivozor::PayloadReader;
using Rivozor::PayloadWriter;

template <class R>
constexpr bool kHasOption = requires(const R& r) { r.Option; };

// Layouts are cumulative: each higher one appends fields, and those a lower layout lacks stay
// zero.
NVRDiskInfo ReadRow(PayloadReader& r, uint8_t layout, TextBuffers& names) {
    NVRDiskInfo row{};
    row.Name = names.ReadLong(r, row.NameLength, kDiskNameMax);
    row.Size = r.U32();
    row.Initialised = r.U8();
    if (layout >= 1) {
        row.Group = r.U8();
        row.Health = r.U8();
    }
    if (layout >= 2) row.Temperature = r.U8();
    if (layout == 3) row.Load = r.U16();
    return row;
}

}  // namespace

template <class R>
std::optional<uint32_t> DiskNamesRequestFormat<R>::Size(const Request& request) {
    constexpr uint32_t kMessageMax = kNVRMaxSegments * kNVRSegmentPayload;
    // The count takes 4 bytes, and the option 4 more where the request has one; an InitDisk
    // request with one 10-byte name gives 8 + 4 + 10 = 22.
    uint32_t size = kHasOption<R> ? 8 : 4;
    for (uint32_t i = 0; i < request.Count; ++i) {
        const uint32_t length = request.Items[i].Length;
        if (length > kDiskNameMax) return std::nullopt;
        // Subtracting from the limit avoids overflow in the sum, and size never passes the limit.
        if (4 + length > kMessageMax - size) return std::nullopt;
        size += 4 + length;
    }
    return size;
}

template <class R>
void DiskNamesRequestFormat<R>::Write(PayloadWriter& w, const Request& request) {
    w.U32(request.Count);
    for (uint32_t i = 0; i < request.Count; ++i) w.LongText(request.Items[i].Name, request.Items[i].Length);
    if constexpr (kHasOption<R>) w.U32(request.Option);
}

template <class R>
void DiskNamesRequestFormat<R>::Keep(const Request& request, Request& kept, Storage& storage) {
    kept = request;
    for (uint32_t i = 0; i < request.Count; ++i) {
        const DiskNameItem& item = request.Items[i];
        const uint32_t length = std::min(item.Length, kDiskNameMax);
        // When the outer vector grows it moves the inner ones, whose buffers stay put, so earlier
        // name pointers remain valid.
        auto& name = storage.names.emplace_back(item.Name, item.Name + length);
        storage.items.push_back({length, name.data()});
    }
    // Taken after the loop, because push_back may move the items.
    kept.Items = storage.items.empty() ? nullptr : storage.items.data();
}

template struct DiskNamesRequestFormat<InitDiskRequest>;
template struct DiskNamesRequestFormat<UninstallDiskRequest>;

template <int FixedLayout>
void GetDiskInfoReplyFormat<FixedLayout>::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Value1 = r.U32();
    reply.Value2 = r.U32();
    reply.Layout = FixedLayout >= 0 ? static_cast<uint8_t>(FixedLayout) : r.U8();
    reply.Count = r.U32();
    // An empty list returns before the layout check, so its layout byte may hold any value.
    if (reply.Count == 0) return;
    if (reply.Layout > kDiskLayoutMax) throw Rivozor::buffer_exception();
    reply.Rows[reply.Layout] = ReadList(reply.Count, storage.rows, [&] { return ReadRow(r, reply.Layout, storage.names); });
}

template struct GetDiskInfoReplyFormat<0>;
template struct GetDiskInfoReplyFormat<1>;
template struct GetDiskInfoReplyFormat<-1>;
