#pragma once

#include <cstdint>
#include <optional>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "FixedFieldFormat.h"
#include "ListCodec.h"

// Video analysis of cameras: people counting and line crossing areas, the switch per
// camera, the temporary media account for the picture and the analysis server address.

// Points are (x, y) pairs in units of 1/10000 of the picture's width and height.
inline constexpr uint32_t kAnalyzeScale = 10000;
inline constexpr uint32_t kAnalyzeWords = 189;
inline constexpr uint32_t kAnalyzeSplitWord = 33;  // two bytes, not a 32-bit value

// Values of AnalyzeDrawRecord word 0.
enum : uint32_t {
    kAnalyzePeople = 1,
    kAnalyzeHotLine = 2,
    kAnalyzeFaceLine = 3,
    kAnalyzeInvade = 4,
    kAnalyzeLostLine = 5,
    kAnalyzePeopleIn = 0x10001,
    kAnalyzePeopleInOut = 0x20001,
};

// One camera's analysis settings in full. Words[33] stays 0: that word travels as the two
// bytes LineMask and Direction.
struct AnalyzeDrawRecord {
    uint32_t Words[kAnalyzeWords];
    uint8_t LineMask;
    uint8_t Direction;  // 0 up, 1 down
};

// The NVR exchanges a camera's settings in one of these layouts; each carries a range of
// the draw record's words into the area of the same name.
enum : uint8_t {
    kAnalyzeLayoutPeople = 0,    // words 1..37, the kind is always people counting
    kAnalyzeLayoutExtended = 1,  // words 0..180
    kAnalyzeLayoutFull = 2,      // words 0..188
    kAnalyzeLayoutFull3 = 3,     // as 2; differs in the kinds the page offers
};

// Only the area that LayoutType names is meaningful; the others are zero when parsed.
struct AnalyzeSettings {
    uint8_t LayoutType;
    uint32_t CameraID;
    AnalyzeDrawRecord People;
    AnalyzeDrawRecord Extended;
    AnalyzeDrawRecord Full;
};

struct AnalyzeCameraEntry {
    uint32_t CameraID;
    AnalyzeDrawRecord People;
    AnalyzeDrawRecord Extended;
    AnalyzeDrawRecord Full;
};

struct GetAnalyzeTmpAccountRequest {
    uint32_t CameraID;
};

struct GetAnalyzeTmpAccountReply {
    uint32_t Result;
    uint32_t Value;
    uint8_t UserName[32];  // zero-padded
    uint8_t Password[32];  // zero-padded
};

struct AnalyzeControlRequest {
    uint32_t CameraID;
    uint8_t Enable;
};

struct GetAnalyzeCameraListRequest {
    uint8_t LayoutType;
};

struct GetAnalyzeCameraListReply {
    uint32_t Result;
    uint8_t LayoutType;
    uint32_t Count;
    const AnalyzeCameraEntry* Entries;
};

struct GetAnalyzeCameraRequest {
    uint8_t LayoutType;
    uint32_t CameraID;
};

struct SetAnalyzeCameraReply {
    uint32_t Result;
    uint8_t Extra;  // 0 unless the NVR sent a fifth byte
};

struct AnalyzeServerAddress {
    uint32_t Address;  // host order
};
using SetAnalyzeServerRequest = AnalyzeServerAddress;
using GetAnalyzeServerReply = AnalyzeServerAddress;  // no result code
using GetAnalyzeServerRequest = EmptyRequest;
using AnalyzeControlReply = ResultReply;

struct GetAnalyzeTmpAccountRequestFormat : PlainRequestFormat<GetAnalyzeTmpAccountRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 4; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U32(request.CameraID); }
};

struct AnalyzeControlRequestFormat : PlainRequestFormat<AnalyzeControlRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 5; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U32(request.CameraID).U8(request.Enable); }
};

struct GetAnalyzeCameraListRequestFormat : PlainRequestFormat<GetAnalyzeCameraListRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 1; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U8(request.LayoutType); }
};

// A layout type past 3 has no block: nothing to send.
struct SetAnalyzeCameraRequestFormat : PlainRequestFormat<AnalyzeSettings> {
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
};

struct GetAnalyzeCameraRequestFormat : PlainRequestFormat<GetAnalyzeCameraRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 5; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U8(request.LayoutType).U32(request.CameraID); }
};

struct AnalyzeServerRequestFormat : PlainRequestFormat<AnalyzeServerAddress> {
    static std::optional<uint32_t> Size(const Request&) { return 4; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U32(request.Address); }
};

struct GetAnalyzeTmpAccountReplyFormat {
    using Reply = GetAnalyzeTmpAccountReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&);
};

struct GetAnalyzeCameraListReplyFormat {
    using Reply = GetAnalyzeCameraListReply;
    using Storage = ListStorage<AnalyzeCameraEntry>;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct SetAnalyzeCameraReplyFormat {
    using Reply = SetAnalyzeCameraReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&);
};

// Begins with the layout type, not a result code; a type past 3 leaves the rest zero.
struct GetAnalyzeCameraReplyFormat {
    using Reply = AnalyzeSettings;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&);
};

struct AnalyzeServerReplyFormat {
    using Reply = AnalyzeServerAddress;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&) { reply.Address = r.U32(); }
};

using CNVRCmdFunc_GetAnalyzeTmpAccount = CNVRCmdFunc_Request<GetAnalyzeTmpAccountRequestFormat>;
using CNVRCmdFunc_GetAnalyzeTmpAccount_Res = CNVRCmdFunc_Reply<GetAnalyzeTmpAccountReplyFormat>;
using CNVRCmdFunc_AnalyzeCameraControl = CNVRCmdFunc_Request<AnalyzeControlRequestFormat>;
using CNVRCmdFunc_AnalyzeCameraControl_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_GetAnalyzeCameraList = CNVRCmdFunc_Request<GetAnalyzeCameraListRequestFormat>;
using CNVRCmdFunc_GetAnalyzeCameraList_Res = CNVRCmdFunc_Reply<GetAnalyzeCameraListReplyFormat>;
using CNVRCmdFunc_SetAnalyzeCamera = CNVRCmdFunc_Request<SetAnalyzeCameraRequestFormat>;
using CNVRCmdFunc_SetAnalyzeCamera_Res = CNVRCmdFunc_Reply<SetAnalyzeCameraReplyFormat>;
using CNVRCmdFunc_GetAnalyzeCamera = CNVRCmdFunc_Request<GetAnalyzeCameraRequestFormat>;
using CNVRCmdFunc_GetAnalyzeCamera_Res = CNVRCmdFunc_Reply<GetAnalyzeCameraReplyFormat>;
using CNVRCmdFunc_SetAnalyzeSVRIP = CNVRCmdFunc_Request<AnalyzeServerRequestFormat>;
using CNVRCmdFunc_GetAnalyzeSVRIP = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetAnalyzeSVRIP_Res = CNVRCmdFunc_Reply<AnalyzeServerReplyFormat>;
