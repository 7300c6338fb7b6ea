/*
 * Sizes, writes and keeps camera requests, and reads camera replies. Size has to count exactly the
 * bytes that Write produces, so both cut long texts through the same helpers, and Keep stores them
 * cut the same way. The texts of a list reply are not copied but point into the payload, while the
 * RTMP targets of an add reply are copied into the reply. Too long a text is cut when sent, but
 * fails the message when received.
 */
#include "CameraCodecs.h"

#include <algorithm>
#include <cstring>

#include "buffer_exception.h"

namespace {

using Rivozor::PayloadReader;
using Rivozor::PayloadWriter;

// A name of 75 bytes with limit 60 is counted, sent and kept as 60 bytes.
uint8_t Cut(const CameraText& text, uint8_t limit) { return std::min(text.Length, limit); }

void WriteText(PayloadWriter& w, const CameraText& text, uint8_t limit) {
    w.ShortText(text.Text, Cut(text, limit));
}

CameraText KeepText(const CameraText& text, uint8_t* buffer, uint8_t limit) {
    const uint8_t length = Cut(text, limit);
    // An empty text may have a null pointer, which memcpy must not be given even for zero bytes.
    if (length != 0) std::memcpy(buffer, text.Text, length);
    return {length, buffer};
}

// The four texts that close the common part of every camera record.
template <class Record>
uint32_t TrailingTextBytes(const Record& r) {
    return Cut(r.Account, kCameraAccountMax) + Cut(r.AccountPassword, kCameraAccountPasswordMax) +
           Cut(r.UUID, kCameraUUIDMax) + Cut(r.URL, kCameraURLMax);
}

template <class Record>
void WriteTrailingTexts(PayloadWriter& w, const Record& r) {
    WriteText(w, r.Account, kCameraAccountMax);
    WriteText(w, r.AccountPassword, kCameraAccountPasswordMax);
    WriteText(w, r.UUID, kCameraUUIDMax);
    WriteText(w, r.URL, kCameraURLMax);
}

// Expects kept to be a copy of request already, and replaces its five texts so that they no longer
// point to the caller's memory.
template <class Record>
void KeepTexts(const Record& request, Record& kept, CameraTextStorage& s) {
    kept.Name = KeepText(request.Name, s.name.data(), kCameraNameMax);
    kept.Account = KeepText(request.Account, s.account.data(), kCameraAccountMax);
    kept.AccountPassword = KeepText(request.AccountPassword, s.accountPassword.data(), kCameraAccountPasswordMax);
    kept.UUID = KeepText(request.UUID, s.uuid.data(), kCameraUUIDMax);
    kept.URL = KeepText(request.URL, s.url.data(), kCameraURLMax);
}

uint32_t CutLong(uint32_t length, uint32_t capacity) { return std::min(length, capacity); }

uint32_t RtmpBytes(const RtmpTarget& t) {
    // The 12 is for the three 32-bit lengths, which are written even when the texts are empty.
    return 12 + CutLong(t.ServerLength, sizeof t.Server) + CutLong(t.Stream1Length, sizeof t.Stream1) +
           CutLong(t.Stream2Length, sizeof t.Stream2);
}

void WriteRtmp(PayloadWriter& w, const RtmpTarget& t) {
    w.LongText(t.Server, CutLong(t.ServerLength, sizeof t.Server));
    w.LongText(t.Stream1, CutLong(t.Stream1Length, sizeof t.Stream1));
    w.LongText(t.Stream2, CutLong(t.Stream2Length, sizeof t.Stream2));
}

// Cutting the lengths is enough: the bytes lie inline and came along when the struct was copied.
void CutRtmp(RtmpTarget& t) {
    t.ServerLength = CutLong(t.ServerLength, sizeof t.Server);
    t.Stream1Length = CutLong(t.Stream1Length, sizeof t.Stream1);
    t.Stream2Length = CutLong(t.Stream2Length, sizeof t.Stream2);
}

// An optional long text: absent when its length or bytes do not fit; a text that did
// arrive but is longer than its field is a lie and fails the reply.
bool ReadOptionalLongText(PayloadReader& r, uint32_t& length, uint8_t* destination, uint32_t capacity) {
    if (!r.Has(4)) return false;
    const uint32_t claimed = r.U32();
    // A false from here comes after the length has been consumed, so callers must read nothing
    // more.
    if (!r.Has(claimed)) return false;
    if (claimed > capacity) throw Rivozor::buffer_exception();
    r.Raw(destination, claimed);
    length = claimed;
    return true;
}

// Texts left where they arrived; a text longer than its field fails the reply.
CameraText ShortTextInPlace(PayloadReader& r, uint8_t capacity) {
    const uint8_t length = r.U8();
    if (length > capacity) throw Rivozor::buffer_exception();
    return {length, r.View(length)};
}

const uint8_t* LongTextInPlace(PayloadReader& r, uint32_t& length, uint32_t capacity) {
    length = r.U32();
    if (length > capacity) throw Rivozor::buffer_exception();
    return r.View(length);
}

void ReadRtmpTexts(PayloadReader& r, RtmpTexts& t) {
    t.Server = LongTextInPlace(r, t.ServerLength, 256);
    t.Stream1 = LongTextInPlace(r, t.Stream1Length, 128);
    t.Stream2 = LongTextInPlace(r, t.Stream2Length, 128);
}

// The least an entry takes on the wire: no entry of a real payload is shorter, so the payload's
// size bounds the entries that storage is made for, whatever count the peer claims.
constexpr uint32_t kMinListEntryBytes = 60;

// Stops at the first absent text. The target may then be partly filled, so the caller's Has flag
// tells whether it is whole.
bool ReadOptionalRtmp(PayloadReader& r, RtmpTarget& t) {
    return ReadOptionalLongText(r, t.ServerLength, t.Server, sizeof t.Server) &&
           ReadOptionalLongText(r, t.Stream1Length, t.Stream1, sizeof t.Stream1) &&
           ReadOptionalLongText(r, t.Stream2Length, t.Stream2, sizeof t.Stream2);
}

}  // namespace

CameraText ReadCameraText(PayloadReader& r, TextBuffers& texts, uint8_t capacity) {
    CameraText text{};
    text.Text = texts.ReadShort(r, text.Length, capacity);
    return text;
}

std::optional<uint32_t> AddCameraRequestFormat::Size(const Request& r) {
    // 57 = kind 1, group 4, serial 20, digest 16, addresses and port 10, ONVIF type 1 and five
    // length bytes. With all texts at their limits the request takes 57 + 60 + 280 = 397 bytes.
    return 57 + Cut(r.Name, kCameraNameMax) + TrailingTextBytes(r);
}

void AddCameraRequestFormat::Write(PayloadWriter& w, const Request& r) {
    w.U8(r.Kind).U32(r.GroupID);
    WriteText(w, r.Name, kCameraNameMax);
    w.Raw(r.Serial, sizeof r.Serial).Raw(r.PasswordDigest, sizeof r.PasswordDigest);
    w.U32(r.IP).U16(r.Port).U32(r.ServerIP);
    WriteTrailingTexts(w, r);
    w.U8(r.OnvifType);
}

void AddCameraRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept = request;
    KeepTexts(request, kept, storage);
}

std::optional<uint32_t> ModifyCameraRequestFormat::Size(const Request& r) {
    // 41 = camera 4, mask 1, digest 16, addresses and port 10, ONVIF type 1, ExtMask 4 and five
    // length bytes; RtmpBytes counts its own lengths.
    return 41 + Cut(r.Name, kCameraNameMax) + TrailingTextBytes(r) + RtmpBytes(r.Rtmp1) + RtmpBytes(r.Rtmp2);
}

// All fields are written whatever Mask holds, so the layout stays fixed. ExtMask lies between the
// two RTMP targets.
void ModifyCameraRequestFormat::Write(PayloadWriter& w, const Request& r) {
    w.U32(r.CameraID).U8(r.Mask);
    WriteText(w, r.Name, kCameraNameMax);
    w.Raw(r.PasswordDigest, sizeof r.PasswordDigest);
    w.U32(r.IP).U16(r.Port).U32(r.ServerIP);
    WriteTrailingTexts(w, r);
    w.U8(r.OnvifType);
    WriteRtmp(w, r.Rtmp1);
    w.U32(r.ExtMask);
    WriteRtmp(w, r.Rtmp2);
}

void ModifyCameraRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept = request;
    KeepTexts(request, kept, storage);
    CutRtmp(kept.Rtmp1);
    CutRtmp(kept.Rtmp2);
}

std::optional<uint32_t> MoveCameraRequestFormat::Size(const Request& r) {
    const auto ids = IdListBytes(r.Count);
    if (!ids) return std::nullopt;
    return 8 + *ids;
}

void MoveCameraRequestFormat::Write(PayloadWriter& w, const Request& r) {
    w.U32(r.GroupID).U32(r.Count);
    WriteIds(w, r.Count, r.IDs);
}

void MoveCameraRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept.GroupID = request.GroupID;
    kept.Count = request.Count;
    kept.IDs = KeepIds(request.Count, request.IDs, storage.ids);
}

template <bool Extended>
void GetCameraListReplyFormat<Extended>::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    const uint32_t status = r.U32();
    // The low half is the result and the high half the layout, with 0 taken as 1: 0x00020000 gives
    // result 0 and layout 2, while 5 gives result 5 and layout 1.
    if (Extended) {
        reply.Result = status & 0xFFFF;
        reply.Layout = status >> 16 == 0 ? 1 : status >> 16;
    } else {
        reply.Result = status;
    }
    if (reply.Result != 0) return;
    reply.Count = r.U32();
    // The length of an entry is unknown for layouts above 3, so they are accepted only with an
    // empty list.
    if (reply.Layout > 3 && reply.Count != 0) throw Rivozor::buffer_exception();
    // The 60 bytes are a layout 0 entry with five empty texts. A claimed count of 1000000 with 600
    // bytes left reserves 10 entries.
    storage.entries.reserve(std::min(reply.Count, r.Remaining() / kMinListEntryBytes));
    for (uint32_t i = 0; i < reply.Count; ++i) {
        CameraListEntry& e = storage.entries.emplace_back();
        e.Kind = r.U8();
        e.GroupID = r.U32();
        e.CameraID = r.U32();
        e.Name = ShortTextInPlace(r, kCameraNameMax);
        r.Raw(e.Serial, sizeof e.Serial);
        r.Raw(e.PasswordDigest, sizeof e.PasswordDigest);
        e.IP = r.U32();
        e.Port = r.U16();
        e.ServerIP = r.U32();
        e.Account = ShortTextInPlace(r, kCameraAccountMax);
        e.AccountPassword = ShortTextInPlace(r, kCameraAccountPasswordMax);
        e.UUID = ShortTextInPlace(r, kCameraUUIDMax);
        e.URL = ShortTextInPlace(r, kCameraURLMax);
        // Each layout appends to the entry of the one before: 1 the ONVIF type, 2 the first RTMP
        // target, 3 the second.
        if (reply.Layout >= 1) e.OnvifType = r.U8();
        if (reply.Layout >= 2) ReadRtmpTexts(r, e.Rtmp[0]);
        if (reply.Layout == 3) ReadRtmpTexts(r, e.Rtmp[1]);
    }
    reply.Entries = storage.entries.empty() ? nullptr : storage.entries.data();
}

// Read is defined here and not in the header, so both forms that the header's codecs use must be
// instantiated here.
template struct GetCameraListReplyFormat<false>;
template struct GetCameraListReplyFormat<true>;

// With a result other than 0 the id, Field20 and camera count are not read, but the optional tail
// is still tried. Each Has flag is set only once its whole part has been read, and the first
// missing part ends the reading.
void AddCameraReplyFormat::Read(PayloadReader& r, Reply& reply, Storage&) {
    reply.Result = r.U32();
    if (reply.Result == 0) {
        reply.CameraID = r.U32();
        r.Raw(reply.Field20, sizeof reply.Field20);
        reply.CamerasInUse = r.U32();
    }
    if (!r.Has(4)) return;
    reply.OnvifInUse = r.U32();
    reply.HasOnvifInUse = 1;
    if (!ReadOptionalRtmp(r, reply.Rtmp1)) return;
    reply.HasRtmp1 = 1;
    if (!ReadOptionalRtmp(r, reply.Rtmp2)) return;
    reply.HasRtmp2 = 1;
}

// Unlike in the add reply, CamerasInUse is read whatever the result is.
void DeleteCameraReplyFormat::Read(PayloadReader& r, Reply& reply, Storage&) {
    reply.Result = r.U32();
    reply.CamerasInUse = r.U32();
    if (!r.Has(4)) return;
    reply.OnvifInUse = r.U32();
    reply.HasOnvifInUse = 1;
}
