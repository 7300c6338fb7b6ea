#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "ListCodec.h"

// Disks (or record paths): the list in four row layouts, initialisation and uninstall.

inline constexpr uint32_t kDiskNameMax = 128;
inline constexpr uint8_t kDiskLayoutMax = 3;

struct GetDiskInfoRequest {
    uint8_t Layout;  // the highest row layout the client reads
};

struct NVRDiskInfo {
    uint32_t NameLength;
    const uint8_t* Name;  // null when NameLength is 0
    uint32_t Size;
    uint8_t Initialised;
    uint8_t Group;        // layout 1 and up
    uint8_t Health;       // layout 1 and up, 0..100
    uint8_t Temperature;  // layout 2 and up
    uint16_t Load;        // layout 3, hundredths of a percent
};

// Only Rows[Layout] points at the rows; all are null when there are none.
struct GetDiskInfoReply {
    uint32_t Result;
    uint32_t Value1;
    uint32_t Value2;
    uint8_t Layout;
    uint32_t Count;
    const NVRDiskInfo* Rows[kDiskLayoutMax + 1];
};

struct DiskNameItem {
    uint32_t Length;  // at most 128
    const uint8_t* Name;
};

struct InitDiskRequest {
    uint32_t Count;
    const DiskNameItem* Items;
    uint32_t Option;  // 1: skip the full format
};

struct UninstallDiskRequest {
    uint32_t Count;
    const DiskNameItem* Items;
};

using InitDiskReply = ResultReply;
using UninstallDiskReply = ResultReply;

struct GetDiskInfoRequestFormat : PlainRequestFormat<GetDiskInfoRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 1; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U8(request.Layout); }
};

struct DiskNameStorage {
    std::vector<DiskNameItem> items;
    std::vector<std::vector<uint8_t>> names;
};

// Requests 118 and 120: a name list, and for 118 the option after it. A name longer than
// a disk row can hold is refused.
template <class R>
struct DiskNamesRequestFormat {
    using Request = R;
    using Storage = DiskNameStorage;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct DiskRowStorage {
    std::vector<NVRDiskInfo> rows;
    TextBuffers names;
};

// Layout 0..3 fixed by the reply code (117, 130), or -1: the layout byte travels (132).
template <int FixedLayout>
struct GetDiskInfoReplyFormat {
    using Reply = GetDiskInfoReply;
    using Storage = DiskRowStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

using CNVRCmdFunc_GetDiskInfo3 = CNVRCmdFunc_Request<GetDiskInfoRequestFormat>;
using CNVRCmdFunc_GetDiskInfo_Res = CNVRCmdFunc_Reply<GetDiskInfoReplyFormat<0>>;
using CNVRCmdFunc_GetDiskInfo_Ex2_Res = CNVRCmdFunc_Reply<GetDiskInfoReplyFormat<1>>;
using CNVRCmdFunc_GetDiskInfo_Ex3_Res = CNVRCmdFunc_Reply<GetDiskInfoReplyFormat<-1>>;
using CNVRCmdFunc_InitDisk = CNVRCmdFunc_Request<DiskNamesRequestFormat<InitDiskRequest>>;
using CNVRCmdFunc_InitDisk_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_UnistallDisk = CNVRCmdFunc_Request<DiskNamesRequestFormat<UninstallDiskRequest>>;
using CNVRCmdFunc_UnistallDisk_Res = CNVRCmdFunc_ResultReply;
