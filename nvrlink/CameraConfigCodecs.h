#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "CameraCodecs.h"
#include "IdListRequest.h"
#include "ListCodec.h"

// Video configuration of cameras, the cameras the NVR found by itself, and a test
// connection from the NVR to a camera address.

// One camera's video configuration. Mask travels only in the set request: which values
// the NVR is to take.
struct CameraCfgEntry {
    uint32_t CameraID;
    uint8_t Mask;
    uint32_t Video1;
    uint32_t Video2;
    uint32_t Video3;
    uint8_t Option1;
    uint8_t Option2;
    uint8_t Split;  // high half goes with Video1, low half a value of its own
    uint16_t Value16;
    uint32_t ValueA;
    uint32_t ValueB;
};

// Bits of CameraCfgEntry::Mask.
enum : uint8_t {
    kCfgVideo1 = 0x01,
    kCfgVideo2 = 0x02,
    kCfgPageSet = 0x04,
    kCfgVideo3 = 0x10,
};

struct SetCameraCfgRequest {
    uint32_t Count;
    const CameraCfgEntry* Entries;
};
using GetCameraCfgRequest = IdListRequest;

struct GetCameraCfgReply {
    uint32_t Result;
    uint32_t Count;
    const CameraCfgEntry* Entries;  // Mask is 0: the reply does not carry it
};
using SetCameraCfgReply = ResultReply;

struct GetDynCamListRequest {
    uint8_t Kind;  // 8 the NVR's own search, 16 ONVIF search
};

struct DynCameraEntry {
    uint8_t Kind;
    CameraText Name;
    uint8_t Serial[20];
    uint8_t PasswordDigest[16];
    uint8_t Field8[8];
    uint8_t Field20[20];
    uint32_t IP;
    uint16_t Port;
    CameraText UUID;
    CameraText URL;
};

struct GetDynCamListReply {
    uint32_t Result;
    uint32_t Count;
    const DynCameraEntry* Entries;
};

struct ConnectCameraRequest {
    uint32_t IP;
    uint16_t Port;
    uint8_t Password[60];  // Base64 of the typed password, zero-padded
};

struct ConnectCameraReply {
    uint32_t Result;
    uint8_t NameLength;
    const uint8_t* Name;
    uint8_t Serial[20];
};

struct SetCameraCfgRequestFormat {
    using Request = SetCameraCfgRequest;
    using Storage = ListStorage<CameraCfgEntry>;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct GetDynCamListRequestFormat : PlainRequestFormat<GetDynCamListRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 1; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U8(request.Kind); }
};

struct ConnectCameraRequestFormat : PlainRequestFormat<ConnectCameraRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 66; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
};

struct GetCameraCfgReplyFormat {
    using Reply = GetCameraCfgReply;
    using Storage = ListStorage<CameraCfgEntry>;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct DynCameraListStorage {
    std::vector<DynCameraEntry> entries;
    TextBuffers texts;
};

struct GetDynCamListReplyFormat {
    using Reply = GetDynCamListReply;
    using Storage = DynCameraListStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct ConnectCameraReplyFormat {
    using Reply = ConnectCameraReply;
    using Storage = std::array<uint8_t, kCameraNameMax>;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

using CNVRCmdFunc_SetCameraCfg = CNVRCmdFunc_Request<SetCameraCfgRequestFormat>;
using CNVRCmdFunc_SetCameraCfg_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_GetCameraCfg = CNVRCmdFunc_Request<IdListRequestFormat>;
using CNVRCmdFunc_GetCameraCfg_Res = CNVRCmdFunc_Reply<GetCameraCfgReplyFormat>;
using CNVRCmdFunc_GetDynCamList = CNVRCmdFunc_Request<GetDynCamListRequestFormat>;
using CNVRCmdFunc_GetDynCamList_Res = CNVRCmdFunc_Reply<GetDynCamListReplyFormat>;
using CNVRCmdFunc_ConnectCamera = CNVRCmdFunc_Request<ConnectCameraRequestFormat>;
using CNVRCmdFunc_ConnectCamera_Res = CNVRCmdFunc_Reply<ConnectCameraReplyFormat>;
