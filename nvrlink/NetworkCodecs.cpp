/*
 * Sizes, writes and keeps the requests that set the interfaces and the time texts, and reads the
 * replies about interfaces, routes and time settings. Size has to count exactly the bytes that
 * Write puts out, and the order of the calls in Write is the order on the wire. Keep builds a
 * second request whose pointers lead to the given storage instead of the caller's arrays. The Read
 * functions take the result first and stop there when it is not 0.
 */
#include "NetworkCodecs.h"

#include <algorithm>

#include "KeptText.h"
#include "ListBytes.h"

namespace {

using Rivozor::PayloadReader;
using Rivozor::PayloadWriter;

// A short text of reply 95; null when empty.
const uint8_t* ReadTimeText(PayloadReader& r, uint8_t& length, uint8_t* buffer) {
    // A length byte above 100 makes ShortText throw before it copies, so the buffer must hold
    // kTimeTextMax bytes.
    length = r.ShortText(buffer, kTimeTextMax);
    return length == 0 ? nullptr : buffer;
}

}  // namespace

std::optional<uint32_t> SetNetInfoRequestFormat::Size(const Request& request) {
    // An interface takes 17 bytes, one for the port and four 32-bit values; the fixed 16 are the
    // count, gateway and two name servers. Two interfaces make 16 + 34 = 50.
    const auto interfaces = ListBytes(request.Count, 17);
    if (!interfaces) return std::nullopt;
    return 16 + *interfaces;
}

void SetNetInfoRequestFormat::Write(PayloadWriter& w, const Request& request) {
    w.U32(request.Count);
    for (uint32_t i = 0; i < request.Count; ++i) {
        const NetInterfaceSetting& s = request.Interfaces[i];
        w.U8(static_cast<uint8_t>(s.Port)).U32(s.Address).U32(s.Mask).U32(s.Value1).U32(s.Value2);
    }
    w.U32(request.Gateway).U32(request.NameServer1).U32(request.NameServer2);
}

void SetNetInfoRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    kept = request;
    // The plain copy above still holds the caller's pointer, so it is replaced here.
    kept.Interfaces = KeepList(request.Count, request.Interfaces, storage.entries);
}

std::optional<uint32_t> SetTimeSrvRequestFormat::Size(const Request& request) {
    if (request.ServerLength > kTimeTextMax || request.ZoneLength > kTimeTextMax) return std::nullopt;
    return 2u + request.ServerLength + request.ZoneLength;
}

void SetTimeSrvRequestFormat::Write(PayloadWriter& w, const Request& request) {
    w.ShortText(request.Server, request.ServerLength).ShortText(request.Zone, request.ZoneLength);
}

void SetTimeSrvRequestFormat::Keep(const Request& request, Request& kept, Storage& storage) {
    // The storage arrays hold 100 bytes each, so the lengths are cut to that before the texts are
    // kept.
    kept.ServerLength = std::min(request.ServerLength, kTimeTextMax);
    kept.Server = KeepText(request.Server, kept.ServerLength, storage.server.data());
    kept.ZoneLength = std::min(request.ZoneLength, kTimeTextMax);
    kept.Zone = KeepText(request.Zone, kept.ZoneLength, storage.zone.data());
}

void GetNetInfoReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Count = r.U32();
    // A count of 0 ends the payload: no gateway or name servers follow, though the set request
    // writes them even then.
    if (reply.Count == 0) return;
    reply.Interfaces = ReadList(reply.Count, storage.entries, [&] {
        NVRNetInterface i{};
        i.Port = r.U8();
        i.Link = r.U8();
        r.Raw(i.MAC, sizeof i.MAC);
        i.Address = r.U32();
        i.Mask = r.U32();
        i.Value1 = r.U32();
        i.Value2 = r.U32();
        return i;
    });
    reply.Gateway = r.U32();
    reply.NameServer1 = r.U32();
    reply.NameServer2 = r.U32();
}

void GetRouteReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Count = r.U32();
    reply.Routes = ReadList(reply.Count, storage.entries, [&] {
        NVRRouteEntry e{};
        e.Port = r.U8();
        e.Fixed = r.U8();
        e.Address = r.U32();
        e.Mask = r.U32();
        e.Value1 = r.U32();
        e.Value2 = r.U32();
        return e;
    });
}

void GetTimeSrvReplyFormat::Read(PayloadReader& r, Reply& reply, Storage& storage) {
    reply.Result = r.U32();
    if (reply.Result != 0) return;
    reply.Server = ReadTimeText(r, reply.ServerLength, storage.server.data());
    // The cast restores the sign: 0xFE20 on the wire becomes -480, eight hours west.
    reply.Offset = static_cast<int16_t>(r.U16());
    reply.Zone = ReadTimeText(r, reply.ZoneLength, storage.zone.data());
}
