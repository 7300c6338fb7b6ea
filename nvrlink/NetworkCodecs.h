/*
 * Declares the records for network and time commands and, for each, a format struct that turns it
 * into payload bytes or back. The aliases at the end plug these formats into the shared request
 * and reply templates, or use the ready-made classes where a request is empty or a reply is just a
 * result. A request format offers Size, Write and Keep; a reply format offers Read. Lists and
 * texts are pointers with a count or length beside them, and their bytes live in the Storage type
 * the format names.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "FixedFieldFormat.h"
#include "ListCodec.h"

// Ethernet interfaces, name servers and gateway; static routes; the time server and
// zone; the clock. Addresses are host-order values, first octet first on the wire.

inline constexpr uint8_t kTimeTextMax = 100;

// Values of NVRNetInterface::Link.
enum : uint8_t {
    kLinkConnected = 1,
    kLinkDisconnected = 2,
};

// Read field by field from 24 wire bytes: two single bytes, the six of the MAC, then four
// big-endian integers. The struct is never copied straight from the payload, since its integers
// are in host order.
struct NVRNetInterface {
    uint8_t Port;  // 1 or 2
    uint8_t Link;
    uint8_t MAC[6];
    uint32_t Address;
    uint32_t Mask;
    uint32_t Value1;
    uint32_t Value2;
};

// Gateway and name servers travel after the interfaces, and only when there are some.
struct NVRNetInfo {
    // When this is not 0, Read stops and fills no other field.
    uint32_t Result;
    uint32_t Count;
    uint32_t Gateway;
    uint32_t NameServer1;
    uint32_t NameServer2;
    // Has Count elements backed by the reply format's storage, so it must not be used after that
    // storage is gone.
    const NVRNetInterface* Interfaces;
};

// The sending counterpart of NVRNetInterface, without link state and MAC. It takes 17 bytes on the
// wire, because the port is narrowed to one byte there.
struct NetInterfaceSetting {
    uint32_t Port;  // one byte on the wire
    uint32_t Address;
    uint32_t Mask;
    uint32_t Value1;
    uint32_t Value2;
};

// Interfaces must point to at least Count elements while the request is sized, written or kept.
// The field order here differs from the wire, where the gateway and name servers come after the
// list.
struct SetNetInfoRequest {
    uint32_t Count;
    uint32_t Gateway;
    uint32_t NameServer1;
    uint32_t NameServer2;
    const NetInterfaceSetting* Interfaces;
};

// Takes 18 bytes on the wire, in the order of the fields, so three routes fill 54 bytes after the
// result and the count.
struct NVRRouteEntry {
    uint8_t Port;
    uint8_t Fixed;  // not 0: the route cannot be deleted
    uint32_t Address;
    uint32_t Mask;
    uint32_t Value1;
    uint32_t Value2;
};

// Count and Routes are read only for a result of 0; a count of 0 still goes through ReadList.
struct GetRouteReply {
    uint32_t Result;
    uint32_t Count;
    const NVRRouteEntry* Routes;
};

// Values of OperateRouteRequest::Operation.
enum : uint8_t {
    kRouteAdd = 1,
    kRouteDelete = 2,
};

// Carries no pointer, so a copy of the record is complete in itself. Unlike a listed route it has
// no Value1 and Value2.
struct OperateRouteRequest {
    uint8_t Operation;
    uint8_t Port;
    uint32_t Address;
    uint32_t Mask;
};

// On the wire the offset stands between the two texts. The texts carry no terminating zero, so use
// them with their lengths.
struct NVRTimeServer {
    uint32_t Result;
    uint8_t ServerLength;
    const uint8_t* Server;  // null when empty
    // Signed, for example 60 for one hour ahead of UTC and -300 for five hours behind.
    int16_t Offset;         // minutes east of UTC
    uint8_t ZoneLength;
    const uint8_t* Zone;    // null when empty
};

// Texts longer than the NVR's 100-byte fields are refused.
struct SetTimeSrvRequest {
    // An 8-bit length could say up to 255, which is why Size compares it with kTimeTextMax.
    uint8_t ServerLength;
    const uint8_t* Server;
    uint8_t ZoneLength;
    const uint8_t* Zone;
};

struct SetTimeRequest {
    uint32_t Seconds;  // since 1970-01-01 00:00 UTC; 0xFFFFFFFF when the PC's clock cannot say
    uint32_t Microseconds;
};

// Seconds and Microseconds are filled only when Result is 0.
struct NVRClock {
    uint32_t Result;
    uint32_t Seconds;
    uint32_t Microseconds;
};

using GetNetInfoRequest = EmptyRequest;
using GetRouteRequest = EmptyRequest;
using GetTimeSrvRequest = EmptyRequest;
using GetTimeRequest = EmptyRequest;
using SetNetInfoReply = ResultReply;
using OperateRouteReply = ResultReply;
using SetTimeSrvReply = ResultReply;
using SetTimeReply = ResultReply;

struct SetNetInfoRequestFormat {
    using Request = SetNetInfoRequest;
    using Storage = ListStorage<NetInterfaceSetting>;
    // Gives no value when ListBytes yields no size for the count, so check the result before using
    // it.
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct OperateRouteRequestFormat : PlainRequestFormat<OperateRouteRequest> {
    // Two single bytes and two 32-bit values: 1 + 1 + 4 + 4 = 10. A field added to Write has to be
    // added here too.
    static std::optional<uint32_t> Size(const Request&) { return 10; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) {
        w.U8(request.Operation).U8(request.Port).U32(request.Address).U32(request.Mask);
    }
};

// Shared by the kept set request and the parsed reply. The reply's pointers lead straight into
// these arrays, so moving or destroying the storage leaves them dangling.
struct TimeTextStorage {
    std::array<uint8_t, kTimeTextMax> server;
    std::array<uint8_t, kTimeTextMax> zone;
};

struct SetTimeSrvRequestFormat {
    using Request = SetTimeSrvRequest;
    using Storage = TimeTextStorage;
    // Two length bytes plus the texts: a server of 12 bytes and a zone of 3 need 17, and the
    // largest accepted request needs 202.
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct SetTimeRequestFormat : PlainRequestFormat<SetTimeRequest> {
    // Two 32-bit integers, matching the two writes below.
    static std::optional<uint32_t> Size(const Request&) { return 8; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U32(request.Seconds).U32(request.Microseconds); }
};

struct GetNetInfoReplyFormat {
    using Reply = NVRNetInfo;
    using Storage = ListStorage<NVRNetInterface>;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct GetRouteReplyFormat {
    using Reply = GetRouteReply;
    using Storage = ListStorage<NVRRouteEntry>;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct GetTimeSrvReplyFormat {
    using Reply = NVRTimeServer;
    using Storage = TimeTextStorage;
    // Throws when a text is longer than its array in the storage.
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct GetTimeReplyFormat {
    using Reply = NVRClock;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&) {
        reply.Result = r.U32();
        if (reply.Result != 0) return;
        reply.Seconds = r.U32();
        reply.Microseconds = r.U32();
    }
};

using CNVRCmdFunc_GetNetInfo = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetNetInfo_Res = CNVRCmdFunc_Reply<GetNetInfoReplyFormat>;
using CNVRCmdFunc_SetNetInfo = CNVRCmdFunc_Request<SetNetInfoRequestFormat>;
using CNVRCmdFunc_SetNetInfo_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_OperateRoute = CNVRCmdFunc_Request<OperateRouteRequestFormat>;
using CNVRCmdFunc_OperateRoute_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_GetRoute = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetRoute_Res = CNVRCmdFunc_Reply<GetRouteReplyFormat>;
using CNVRCmdFunc_SetTimeSrv = CNVRCmdFunc_Request<SetTimeSrvRequestFormat>;
using CNVRCmdFunc_SetTimeSrv_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_GetTimeSrv = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetTimeSrv_Res = CNVRCmdFunc_Reply<GetTimeSrvReplyFormat>;
using CNVRCmdFunc_SetTime = CNVRCmdFunc_Request<SetTimeRequestFormat>;
using CNVRCmdFunc_SetTime_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_GetTime = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetTime_Res = CNVRCmdFunc_Reply<GetTimeReplyFormat>;
