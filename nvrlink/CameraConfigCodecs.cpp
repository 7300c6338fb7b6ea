/*
 * Turns camera requests into payload bytes and reply payloads back into structures, field by field
 * in wire order. The Size of a request has to equal what its Write puts out. Each Read takes
 * Result first and stops there unless it is 0, so after a failure the remaining reply fields keep
 * whatever they held before.
 */
#include "CameraConfigCodecs.h"

#include "ListBytes.h"

namespace {

using Rivozor::PayloadReader;
using Rivozor::PayloadWriter;

// Puts out 30 bytes: 4 + 1 + 3*4 up to Video3, then 3*1 + 2 + 2*4. SetCameraCfgRequestFormat::Size
// relies on that figure, so a field added here must be counted there too.
void WriteCfg(PayloadWriter& w, const CameraCfgEntry& e) {
    w.U32(e.CameraID).U8(e.Mask).U32(e.Video1).U32(e.Video2).U32(e.Video3);
    w.U8(e.Option1).U8(e.Option2).U8(e.Split).U16(e.Value16).U32(e.ValueA).U32(e.ValueB);
}

// Takes 29 bytes, one fewer than WriteCfg puts out, since no Mask is read.
CameraCfgEntry ReadCfg(PayloadReader& r) {
    CameraCfgEntry e{};
    e.CameraID = r.U32();
    e.Video1 = r.U32();
    e.Video2 = r.U32();
    e.Video3 = r.U32();
    e.Option1 = r.U8();
    e.Option2 = r.U8();
    e.Split = r.U8();
    e.Value16 = r.U16();
    e.ValueA = r.U32();
    e.ValueB = r.U32();
    return e;
}

}  // namespace

std::optional<uint32_t> SetCameraCfgRequestFormat::Size(const Request& request) {
    const auto entries = ListBytes(request.Count, 30);
    if (!entries) return std::nullopt;
    // The extra 4 bytes are Count itself: two entries of 30 bytes make 4 + 60 = 64.
    return 4 + *entries;
}

void SetCameraCfgRequestFormat::Write(PayloadWriter& w, const Request& request) {
    w.U32(request.Count);
    for (uint32_t i = 0; i < request.Count; ++i) WriteCfg(w, request.Entries[i]);
}

void SetCameraCfgRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept.Count = request.Count;
    kept.Entries = KeepList(request.Count, request.Entries, storage.entries);
}

void ConnectCameraRequestFormat::Write(PayloadWriter& w, const Request& request) {
    // 4 + 2 + 60 = 66 bytes, the constant Size of this format; the password field goes out whole,
    // padding included.
    w.U32(request.IP).U16(request.Port).Raw(request.Password, sizeof request.Password);
}

void GetCameraCfgReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Count = r.U32();
    reply.Entries = ReadList(reply.Count, storage.entries, [&] { return ReadCfg(r); });
}

void GetDynCamListReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Count = r.U32();
    // The three texts vary in length, so an entry has no fixed size and one field read out of
    // order would shift all that follow.
    reply.Entries = ReadList(reply.Count, storage.entries, [&] {
        DynCameraEntry e{};
        e.Kind = r.U8();
        e.Name = ReadCameraText(r, storage.texts, kCameraNameMax);
        r.Raw(e.Serial, sizeof e.Serial);
        r.Raw(e.PasswordDigest, sizeof e.PasswordDigest);
        r.Raw(e.Field8, sizeof e.Field8);
        r.Raw(e.Field20, sizeof e.Field20);
        e.IP = r.U32();
        e.Port = r.U16();
        e.UUID = ReadCameraText(r, storage.texts, kCameraUUIDMax);
        e.URL = ReadCameraText(r, storage.texts, kCameraURLMax);
        return e;
    });
}

void ConnectCameraReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.NameLength = r.ShortText(storage.data(), kCameraNameMax);
    // Name points into storage, so it is valid only while storage lives and is not read into
    // again.
    reply.Name = storage.data();
    r.Raw(reply.Serial, sizeof reply.Serial);
}
