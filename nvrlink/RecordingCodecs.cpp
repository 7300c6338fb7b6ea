/*
 * Encodes and decodes record policies, record switches, camera status, recorded hours and
 * deletions. Policies come in two layouts, and PolicyLayout, PolicyBytes, WritePolicy and
 * ReadPolicy keep that difference in one place. The size a request reports has to match what its
 * Write puts out, so change both together. List replies read the result, then the count, then the
 * entries, while the extended policy reply has its layout byte in front.
 */
#include "RecordingCodecs.h"

#include <algorithm>

#include "ListBytes.h"

namespace {

using Rivozor::PayloadReader;
using Rivozor::PayloadWriter;

// Request 39 has no layout byte and always layout 0.
template <class R>
constexpr bool kHasLayout = requires(const R& r) { r.Layout; };

// Lets one template serve both set requests. The constexpr test is needed because a request type
// without a Layout member would not compile if the member were named in a live branch.
template <class R>
uint8_t PolicyLayout(const R& request) {
    if constexpr (kHasLayout<R>) return request.Layout;
    return 0;
}

// Layout 0 is 4 + 4 + 1 + 1 + 192 = 202 bytes, and layout 1 adds the two event seconds. Other
// layouts also give 202 here, so callers refuse or divert them first.
uint32_t PolicyBytes(uint8_t layout) { return layout == 1 ? 204 : 202; }

void WritePolicy(PayloadWriter& w, const NVRRecordPolicy& p, uint8_t layout) {
    w.U32(p.CameraID).U32(p.RetentionDays).U8(p.RecordState).U8(p.Flags).Raw(p.Schedule, kRecordScheduleSize);
    if (layout == 1) w.U8(p.PreEventSeconds).U8(p.PostEventSeconds);
}

// Starts from a zeroed policy, so under layout 0 both event seconds are 0 rather than undefined.
NVRRecordPolicy ReadPolicy(PayloadReader& r, uint8_t layout) {
    NVRRecordPolicy p{};
    p.CameraID = r.U32();
    p.RetentionDays = r.U32();
    p.RecordState = r.U8();
    p.Flags = r.U8();
    r.Raw(p.Schedule, kRecordScheduleSize);
    if (layout == 1) {
        p.PreEventSeconds = r.U8();
        p.PostEventSeconds = r.U8();
    }
    return p;
}

}  // namespace

std::optional<uint32_t> GetRecordPolicyRequestFormat::Size(const Request& request) {
    const auto ids = IdListBytes(request.Count);
    if (!ids) return std::nullopt;
    // The 5 bytes are the 32-bit count and the layout byte.
    return 5 + *ids;
}

void GetRecordPolicyRequestFormat::Write(PayloadWriter& w, const Request& request) {
    w.U32(request.Count);
    WriteIds(w, request.Count, request.IDs);
    // The layout byte closes this request, whereas the extended set request opens with it.
    w.U8(request.Layout);
}

void GetRecordPolicyRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept = request;
    kept.IDs = KeepIds(request.Count, request.IDs, storage.ids);
}

template <class R>
std::optional<uint32_t> SetRecordPolicyRequestFormat<R>::Size(const Request& request) {
    const uint8_t layout = PolicyLayout(request);
    // WritePolicy knows only layouts 0 and 1; anything else is refused before a size is worked
    // out.
    if (layout > 1) return std::nullopt;
    const auto policies = ListBytes(request.Count, PolicyBytes(layout));
    if (!policies) return std::nullopt;
    // Two policies take 4 + 404 = 408 bytes in request 39, and 5 + 408 = 413 in request 134 with
    // layout 1.
    return (kHasLayout<R> ? 5 : 4) + *policies;
}

template <class R>
void SetRecordPolicyRequestFormat<R>::Write(PayloadWriter& w, const Request& request) {
    const uint8_t layout = PolicyLayout(request);
    if constexpr (kHasLayout<R>) w.U8(layout);
    w.U32(request.Count);
    for (uint32_t i = 0; i < request.Count; ++i) WritePolicy(w, request.Entries[i], layout);
}

template <class R>
void SetRecordPolicyRequestFormat<R>::Keep(const Request& request, Request& kept, Storage& storage) {
    kept = request;
    // Replaces the caller's pointer, which the plain copy took over.
    kept.Entries = KeepList(request.Count, request.Entries, storage.entries);
}

// The template's bodies are in this source file, so other files can link only against the types
// instantiated here. A further request type needs its own line.
template struct SetRecordPolicyRequestFormat<SetRecordPolicyRequest>;
template struct SetRecordPolicyRequestFormat<SetRecordPolicyExRequest>;

std::optional<uint32_t> ControlRecordRequestFormat::Size(const Request& request) {
    // A camera ID and its switch byte take 5 bytes, so three cameras make 4 + 15 = 19.
    const auto pairs = ListBytes(request.Count, 5);
    if (!pairs) return std::nullopt;
    return 4 + *pairs;
}

void ControlRecordRequestFormat::Write(PayloadWriter& w, const Request& request) {
    w.U32(request.Count);
    for (uint32_t i = 0; i < request.Count; ++i) w.U32(request.Entries[i].CameraID).U8(request.Entries[i].Record);
}

void ControlRecordRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept = request;
    kept.Entries = KeepList(request.Count, request.Entries, storage.entries);
}

void DeleteRecordRequestFormat::Write(PayloadWriter& w, const Request& request) {
    // Both times go out as their 14 raw bytes with no length in front; with the ID that is the
    // fixed 32 of Size.
    w.U32(request.CameraID).Raw(request.Start, sizeof request.Start).Raw(request.End, sizeof request.End);
}

void GetRecordPolicyReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Count = r.U32();
    reply.Entries = ReadList(reply.Count, storage.entries, [&] { return ReadPolicy(r, 0); });
}

void GetRecordPolicyExReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    // The layout precedes the result, so it is filled even when the NVR reports a failure.
    reply.Layout = r.U8();
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Count = r.U32();
    if (reply.Layout > 1) {
        // A layout this client does not know: as many empty policies, and nothing read.
        // Their number is bounded by what the segment could have held, not by the claim.
        const uint32_t count = std::min<uint32_t>(reply.Count, kNVRSegmentPayload);
        storage.entries.assign(count, NVRRecordPolicy{});
        // Count is lowered along with the list, so a loop up to Count stays inside Entries.
        reply.Count = count;
        reply.Entries = storage.entries.empty() ? nullptr : storage.entries.data();
        return;
    }
    reply.Entries = ReadList(reply.Count, storage.entries, [&] { return ReadPolicy(r, reply.Layout); });
}

void CameraStatusReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    // This 16-bit value sits between the result and the count and belongs to the reply, not to a
    // camera.
    reply.StatusValue = r.U16();
    reply.Count = r.U32();
    reply.Entries = ReadList(reply.Count, storage.entries, [&] {
        CameraStatusEntry e{};
        e.CameraID = r.U32();
        e.ValidFlags = r.U32();
        e.RecordState = r.U32();
        e.Online = r.U8();
        e.Analysis = r.U8();
        r.Raw(e.Field2, sizeof e.Field2);
        r.Raw(e.Field8, sizeof e.Field8);
        return e;
    });
}

void RecordDetailReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Value = r.U32();
    reply.Count = r.U32();
    reply.Entries = ReadList(reply.Count, storage.entries, [&] {
        // An entry is 12 bytes on the wire: the 8 of the day, then the mask.
        NVRRecordDetail d{};
        r.Raw(d.Day, sizeof d.Day);
        d.HourMask = r.U32();
        return d;
    });
}

void DeleteRecordReplyFormat::Read(PayloadReader& r, Reply& reply, Storage&) {
    reply.Result = r.U32();
    // The second value is read only on success; after a failure the reply may end with the result.
    if (reply.Result == 0) reply.Value = r.U32();
}
