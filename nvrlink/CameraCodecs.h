#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "IdListRequest.h"
#include "ListCodec.h"

// The camera list and the commands that add, move, modify and delete cameras.

// A short text: UTF-8 bytes without terminator, at most 255 on the wire.
struct CameraText {
    uint8_t Length;
    const uint8_t* Text;
};

// Capacities of the camera texts, on both sides of the wire.
inline constexpr uint8_t kCameraNameMax = 60;
inline constexpr uint8_t kCameraAccountMax = 20;
inline constexpr uint8_t kCameraAccountPasswordMax = 60;
inline constexpr uint8_t kCameraUUIDMax = 100;
inline constexpr uint8_t kCameraURLMax = 100;

// One RTMP target: server and two stream names, each a 32-bit length and inline bytes.
struct RtmpTarget {
    uint32_t ServerLength;
    uint8_t Server[256];
    uint32_t Stream1Length;
    uint8_t Stream1[128];
    uint32_t Stream2Length;
    uint8_t Stream2[128];
};

// The RTMP target of a list entry: texts kept in the codec's storage.
struct RtmpTexts {
    uint32_t ServerLength;
    const uint8_t* Server;
    uint32_t Stream1Length;
    const uint8_t* Stream1;
    uint32_t Stream2Length;
    const uint8_t* Stream2;
};

struct CameraListEntry {
    uint8_t Kind;
    uint32_t GroupID;
    uint32_t CameraID;
    CameraText Name;
    uint8_t Serial[20];
    uint8_t PasswordDigest[16];
    uint32_t IP;
    uint16_t Port;
    uint32_t ServerIP;
    CameraText Account;
    CameraText AccountPassword;
    CameraText UUID;
    CameraText URL;
    uint8_t OnvifType;
    RtmpTexts Rtmp[2];
};

struct GetCameraListRequest {
    uint8_t Layout;
};

struct GetCameraListReply {
    uint32_t Result;
    uint32_t Layout;
    uint32_t Count;
    const CameraListEntry* Entries;
};

struct AddCameraRequest {
    uint8_t Kind;
    uint32_t GroupID;
    CameraText Name;
    uint8_t Serial[20];
    uint8_t PasswordDigest[16];
    uint32_t IP;
    uint16_t Port;
    uint32_t ServerIP;
    CameraText Account;
    CameraText AccountPassword;
    CameraText UUID;
    CameraText URL;
    uint8_t OnvifType;
};

struct AddCameraReply {
    uint32_t Result;
    uint32_t CameraID;
    uint8_t Field20[20];
    uint32_t CamerasInUse;
    uint8_t HasOnvifInUse;
    uint32_t OnvifInUse;
    uint8_t HasRtmp1;
    RtmpTarget Rtmp1;
    uint8_t HasRtmp2;
    RtmpTarget Rtmp2;
};

struct MoveCameraRequest {
    uint32_t GroupID;
    uint32_t Count;
    const uint32_t* IDs;
};

// Bits of ModifyCameraRequest::Mask.
enum : uint8_t {
    kModifyName = 0x01,
    kModifyPassword = 0x02,
    kModifyAddress = 0x04,
    kModifyAccount = 0x08,
    kModifyRtmp2 = 0x20,
    kModifyURL = 0x40,
    kModifyRtmp1 = 0x80,
};

struct ModifyCameraRequest {
    uint32_t CameraID;
    uint8_t Mask;
    CameraText Name;
    uint8_t PasswordDigest[16];
    uint32_t IP;
    uint16_t Port;
    uint32_t ServerIP;
    CameraText Account;
    CameraText AccountPassword;
    CameraText UUID;
    CameraText URL;
    uint8_t OnvifType;
    RtmpTarget Rtmp1;
    uint32_t ExtMask;
    RtmpTarget Rtmp2;
};

using DeleteCameraRequest = IdListRequest;

struct DeleteCameraReply {
    uint32_t Result;
    uint32_t CamerasInUse;
    uint8_t HasOnvifInUse;
    uint32_t OnvifInUse;
};
using MoveCameraReply = ResultReply;
using ModifyCameraReply = ResultReply;

// The codec's own copies of the five short texts of a kept camera request.
struct CameraTextStorage {
    std::array<uint8_t, kCameraNameMax> name;
    std::array<uint8_t, kCameraAccountMax> account;
    std::array<uint8_t, kCameraAccountPasswordMax> accountPassword;
    std::array<uint8_t, kCameraUUIDMax> uuid;
    std::array<uint8_t, kCameraURLMax> url;
};

struct GetCameraListRequestFormat : PlainRequestFormat<GetCameraListRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 1; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U8(request.Layout); }
};

// A received short text into a buffer of the field's capacity; longer fails the message.
CameraText ReadCameraText(Rivozor::PayloadReader& r, TextBuffers& texts, uint8_t capacity);

struct AddCameraRequestFormat {
    using Request = AddCameraRequest;
    using Storage = CameraTextStorage;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct ModifyCameraRequestFormat {
    using Request = ModifyCameraRequest;
    using Storage = CameraTextStorage;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct MoveCameraRequestFormat {
    using Request = MoveCameraRequest;
    using Storage = IdListStorage;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

// Entries are made for at most as many records as the bytes received can hold, whatever count
// the peer claims. Their texts point into the payload decoded, so they live as long as both the
// codec and the payload: the transport's reply broadcast, the only place a parsed reply is valid.
struct CameraListStorage {
    std::vector<CameraListEntry> entries;
};

// Reply 8 carries layout 0; reply 131 names its layout in the status word.
template <bool Extended>
struct GetCameraListReplyFormat {
    using Reply = GetCameraListReply;
    using Storage = CameraListStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct AddCameraReplyFormat {
    using Reply = AddCameraReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&);
};

struct DeleteCameraReplyFormat {
    using Reply = DeleteCameraReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&);
};

using CNVRCmdFunc_GetCameraList = CNVRCmdFunc_Request<GetCameraListRequestFormat>;
using CNVRCmdFunc_GetCameraList_Res = CNVRCmdFunc_Reply<GetCameraListReplyFormat<false>>;
using CNVRCmdFunc_GetCameraList_Res_ex = CNVRCmdFunc_Reply<GetCameraListReplyFormat<true>>;
using CNVRCmdFunc_AddCamera = CNVRCmdFunc_Request<AddCameraRequestFormat>;
using CNVRCmdFunc_AddCamera_Res = CNVRCmdFunc_Reply<AddCameraReplyFormat>;
using CNVRCmdFunc_MoveCamera = CNVRCmdFunc_Request<MoveCameraRequestFormat>;
using CNVRCmdFunc_MoveCamera_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_ModifyCamera = CNVRCmdFunc_Request<ModifyCameraRequestFormat>;
using CNVRCmdFunc_ModifyCamera_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_DeleteCamera = CNVRCmdFunc_Request<IdListRequestFormat>;
using CNVRCmdFunc_DeleteCamera_Res = CNVRCmdFunc_Reply<DeleteCameraReplyFormat>;
