/*
 * Declares the records and formats for recording commands. A request format sizes and writes a
 * record and can keep a copy of it for as long as its storage lives; a reply format reads the
 * payload into a record whose list pointer is backed by storage. Policies are shared by the plain
 * and the extended commands, which differ in a layout byte that decides whether the two event
 * seconds travel. The aliases at the end bind the formats to the shared command templates.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "IdListRequest.h"
#include "ListCodec.h"

// Record policies, record control, camera status, recorded hours and their deletion.

// 8 rows (Monday..Sunday, holiday) of 24 hours; 0 none, 1 normal, bit 0 plus an event mask.
inline constexpr uint32_t kRecordScheduleSize = 192;
inline constexpr uint32_t kRetentionCyclic = 1000000;

// Used for sending and receiving alike. It is 202 bytes on the wire in layout 0 and 204 in layout
// 1, and is coded field by field because the integers are big-endian there.
struct NVRRecordPolicy {
    uint32_t CameraID;
    uint32_t RetentionDays;
    uint8_t RecordState;
    uint8_t Flags;
    // Sent and read as one raw block, so its order in memory is its order on the wire: 8 x 24 =
    // 192 bytes.
    uint8_t Schedule[kRecordScheduleSize];
    // Not sent under layout 0, and 0 after reading such a policy.
    uint8_t PreEventSeconds;   // layout 1 only
    uint8_t PostEventSeconds;  // layout 1 only
};

// IDs must hold Count elements until the request has been written or kept.
struct GetRecordPolicyRequest {
    uint32_t Count;
    const uint32_t* IDs;
    // Written after the IDs, although the extended set request has its layout in front.
    uint8_t Layout;
};

// Entries belongs to the reply's storage and is valid only as long as that is. Count and Entries
// are read only when Result is 0.
struct GetRecordPolicyReply {
    uint32_t Result;
    uint32_t Count;
    const NVRRecordPolicy* Entries;
};

// Unlike every other parsed reply, the result is the second field.
struct GetRecordPolicyExReply {
    // Above 1, Entries holds zeroed policies instead of data from the NVR, so look at this field
    // before using them.
    uint8_t Layout;
    uint32_t Result;
    uint32_t Count;
    const NVRRecordPolicy* Entries;
};

// The lack of a Layout member is what makes the shared format leave out the layout byte and use
// layout 0. Adding a member of that name would change the bytes sent.
struct SetRecordPolicyRequest {
    uint32_t Count;
    const NVRRecordPolicy* Entries;
};

// Layout applies to the whole list, and Size gives no value when it is above 1.
struct SetRecordPolicyExRequest {
    uint8_t Layout;
    uint32_t Count;
    const NVRRecordPolicy* Entries;
};
using SetRecordPolicyReply = ResultReply;

// Written as 5 bytes field by field; the struct itself is larger through padding, so it cannot be
// sent as a block.
struct RecordSwitch {
    uint32_t CameraID;
    uint8_t Record;
};

struct ControlRecordRequest {
    uint32_t Count;
    const RecordSwitch* Entries;
};
using ControlRecordReply = ResultReply;

using CameraStatusRequest = IdListRequest;

// Bits of CameraStatusEntry::ValidFlags.
enum : uint32_t {
    // The bits are separate, so test them with a mask: a value of 0x05 has the record and analysis
    // bits set and the online bit clear.
    kStatusRecordValid = 0x01,
    kStatusOnlineValid = 0x02,
    kStatusAnalysisValid = 0x04,
};

// 24 bytes on the wire.
struct CameraStatusEntry {
    uint32_t CameraID;
    uint32_t ValidFlags;
    // A full 32-bit value here, while the RecordState of a policy is a single byte.
    uint32_t RecordState;
    uint8_t Online;
    uint8_t Analysis;
    // Field2 and Field8 are kept as raw bytes, with no change of byte order.
    uint8_t Field2[2];
    uint8_t Field8[8];
};

// Count and Entries follow StatusValue on the wire, and nothing after Result is read when it is
// not 0.
struct CameraStatusReply {
    uint32_t Result;
    uint16_t StatusValue;
    uint32_t Count;
    const CameraStatusEntry* Entries;
};

struct RecordDetailRequest {
    uint32_t CameraID;
};

struct NVRRecordDetail {
    // Eight raw bytes without a terminating zero, so do not treat them as a C string.
    uint8_t Day[8];
    uint32_t HourMask;
};

// Value comes before Count on the wire and is read even when the list is empty.
struct RecordDetailReply {
    uint32_t Result;
    uint32_t Value;
    uint32_t Count;
    const NVRRecordDetail* Entries;
};

// Start and End are fixed 14-byte fields with no terminating zero. The record holds no pointer, so
// copying it is enough to keep it.
struct DeleteRecordRequest {
    uint32_t CameraID;
    uint8_t Start[14];
    uint8_t End[14];
};

struct DeleteRecordReply {
    uint32_t Result;
    // Read only when Result is 0.
    uint32_t Value;
};

struct GetRecordPolicyRequestFormat {
    using Request = GetRecordPolicyRequest;
    using Storage = IdListStorage;
    // Gives no value when the number of IDs has no valid list size, so no buffer should be made
    // from it unchecked.
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

// Requests 39 (Extended false, always layout 0) and 134.
template <class R>
struct SetRecordPolicyRequestFormat {
    using Request = R;
    using Storage = ListStorage<NVRRecordPolicy>;
    // Depends on the request type as well as the layout: the fixed part is 4 bytes without a
    // layout byte and 5 with one.
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct ControlRecordRequestFormat {
    using Request = ControlRecordRequest;
    using Storage = ListStorage<RecordSwitch>;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct RecordDetailRequestFormat : PlainRequestFormat<RecordDetailRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 4; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U32(request.CameraID); }
};

struct DeleteRecordRequestFormat : PlainRequestFormat<DeleteRecordRequest> {
    // One 32-bit ID and two 14-byte times: 4 + 14 + 14 = 32.
    static std::optional<uint32_t> Size(const Request&) { return 32; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
};

struct GetRecordPolicyReplyFormat {
    using Reply = GetRecordPolicyReply;
    using Storage = ListStorage<NVRRecordPolicy>;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct GetRecordPolicyExReplyFormat {
    using Reply = GetRecordPolicyExReply;
    using Storage = ListStorage<NVRRecordPolicy>;
    // Handles three cases: a failure result, a known layout read entry by entry, and an unknown
    // layout answered with zeroed entries.
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct CameraStatusReplyFormat {
    using Reply = CameraStatusReply;
    using Storage = ListStorage<CameraStatusEntry>;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct RecordDetailReplyFormat {
    using Reply = RecordDetailReply;
    using Storage = ListStorage<NVRRecordDetail>;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct DeleteRecordReplyFormat {
    using Reply = DeleteRecordReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&);
};

using CNVRCmdFunc_GetRecordPolicyEx = CNVRCmdFunc_Request<GetRecordPolicyRequestFormat>;
using CNVRCmdFunc_GetRecordPolicy_Res = CNVRCmdFunc_Reply<GetRecordPolicyReplyFormat>;
using CNVRCmdFunc_GetRecordPolicyEx_Res = CNVRCmdFunc_Reply<GetRecordPolicyExReplyFormat>;
using CNVRCmdFunc_SetRecordPolicy = CNVRCmdFunc_Request<SetRecordPolicyRequestFormat<SetRecordPolicyRequest>>;
using CNVRCmdFunc_SetRecordPolicyEx = CNVRCmdFunc_Request<SetRecordPolicyRequestFormat<SetRecordPolicyExRequest>>;
using CNVRCmdFunc_SetRecordPolicyEx_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_ControlRecord = CNVRCmdFunc_Request<ControlRecordRequestFormat>;
using CNVRCmdFunc_ControlRecord_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_CameraStatus = CNVRCmdFunc_Request<IdListRequestFormat>;
using CNVRCmdFunc_CameraStatus_Res = CNVRCmdFunc_Reply<CameraStatusReplyFormat>;
using CNVRCmdFunc_RecordDetail = CNVRCmdFunc_Request<RecordDetailRequestFormat>;
using CNVRCmdFunc_RecordDetail_Res = CNVRCmdFunc_Reply<RecordDetailReplyFormat>;
using CNVRCmdFunc_DeleteRecord = CNVRCmdFunc_Request<DeleteRecordRequestFormat>;
using CNVRCmdFunc_DeleteRecord_Res = CNVRCmdFunc_Reply<DeleteRecordReplyFormat>;
