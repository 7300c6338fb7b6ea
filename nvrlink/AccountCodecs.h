/*
 * Declares the account messages twice over: as plain structs the caller fills or reads, and as
 * format types that describe how each struct travels. A request format gives Size, Write and,
 * where the struct holds pointers, its own Keep; a reply format gives Read. The aliases at the end
 * plug each format into the generic request or reply command. Variable texts and lists are pointer
 * and length pairs, so each such format names a Storage type that holds the data behind them.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "FixedFieldFormat.h"
#include "IdListRequest.h"
#include "ListCodec.h"

// The NVR's own user accounts, the cameras each may use and its assignment word.

inline constexpr uint8_t kAccountNameMax = 20;
// Sixty Base64 characters carry 45 bytes at the most, which bounds what can be sent uncut.
inline constexpr uint8_t kAccountPasswordMax = 60;  // Base64 of the typed password

// The two texts are measured by their length fields, which the reader fills along with the
// pointers.
struct AccountListEntry {
    uint32_t AccountID;
    uint8_t Type;
    uint8_t NameLength;
    const uint8_t* Name;
    uint8_t PasswordLength;
    const uint8_t* Password;
    uint8_t Level;
};

using GetAccountListRequest = EmptyRequest;

// Count and Entries are read only when Result is 0; the entries live in AccountListStorage, not in
// the reply.
struct GetAccountListReply {
    uint32_t Result;
    uint32_t Count;
    const AccountListEntry* Entries;
};

// Name and password are cut to 20 and 60 bytes on the way out.
struct AddAccountRequest {
    uint8_t Type;
    uint8_t NameLength;
    const uint8_t* Name;
    uint8_t PasswordLength;
    const uint8_t* Password;
    uint8_t Level;
};

// AccountID is read only when Result is 0.
struct AddAccountReply {
    uint32_t Result;
    uint32_t AccountID;
};

// Bits of ModifyAccountRequest::Mask.
enum : uint8_t {
    // The bits combine: a new password and a new level together give 0x12.
    kAccountNewPassword = 0x02,
    kAccountNewLevel = 0x10,
};

// Password and level travel whatever the mask says.
struct ModifyAccountRequest {
    uint32_t AccountID;
    uint8_t Mask;
    uint8_t PasswordLength;
    const uint8_t* Password;
    uint8_t Level;
};

using DeleteAccountRequest = IdListRequest;

// Bits of AccountCameraEntry::Rights.
enum : uint32_t {
    // The bits combine: live view with playback is 0x01 | 0x08 = 0x09. The value 0x20 has no name
    // here.
    kRightLiveView = 0x01,
    kRightCameraControl = 0x02,
    kRightLiveMode = 0x04,
    kRightPlayback = 0x08,
    kRightMotionPlayback = 0x10,
    kRightFastPlayback = 0x40,
};

// Serves both the camera list reply and the assignment request, with the fields in the same order.
// It takes 20 bytes on the wire, so a new field needs the reader, the writer and the 20 in
// AssignAccountRequestFormat::Size changed together.
struct AccountCameraEntry {
    uint32_t CameraID;
    uint32_t Rights;
    uint32_t Word3;
    uint32_t Word4;
    uint32_t Word5;
};

struct AccountIDRequest {
    uint32_t AccountID;
};
using GetAccountCameraRequest = AccountIDRequest;
using GetAccountAssignRequest = AccountIDRequest;

// As in the account list, Count and Entries are read only when Result is 0.
struct GetAccountCameraReply {
    uint32_t Result;
    uint32_t Count;
    const AccountCameraEntry* Entries;
};

// The caller keeps ownership of Entries, which must hold Count elements while the request is
// written.
struct AssignAccountRequest {
    uint32_t AccountID;
    uint32_t Count;
    const AccountCameraEntry* Entries;
};

// Bits of the assignment word the attribute page sets: a set bit switches the feature off.
enum : uint32_t {
    // A word of 0xC0 switches both off; 0 leaves both on.
    kAssignNoSpeaker = 0x40,
    kAssignNoAudio = 0x80,
};

struct AccountAssign {
    uint32_t AccountID;
    uint32_t Word;
};
using SetAccountAssignRequest = AccountAssign;

// Both fields travel whatever the result.
struct GetAccountAssignReply {
    uint32_t Result;
    uint32_t Word;
};

using ModifyAccountReply = ResultReply;
using DeleteAccountReply = ResultReply;
using AssignAccountReply = ResultReply;
using SetAccountAssignReply = ResultReply;

// Each array is exactly as long as the cut allows, so a text of full length leaves no room for a
// closing zero; go by the kept length.
struct AccountTextStorage {
    std::array<uint8_t, kAccountNameMax> name;
    std::array<uint8_t, kAccountPasswordMax> password;
};

// Size and Write must agree to the byte, which holds because both cut the lengths in the same way.
struct AddAccountRequestFormat {
    using Request = AddAccountRequest;
    using Storage = AccountTextStorage;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct ModifyAccountRequestFormat {
    using Request = ModifyAccountRequest;
    using Storage = AccountTextStorage;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

// The request holds no pointers, so the format declares no Keep or Storage of its own.
struct AccountIDRequestFormat : PlainRequestFormat<AccountIDRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 4; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U32(request.AccountID); }
};

// Size can be empty here, unlike in the other account requests, because the entry count is the
// caller's.
struct AssignAccountRequestFormat {
    using Request = AssignAccountRequest;
    using Storage = ListStorage<AccountCameraEntry>;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct AccountAssignRequestFormat : PlainRequestFormat<AccountAssign> {
    static std::optional<uint32_t> Size(const Request&) { return 8; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request) { w.U32(request.AccountID).U32(request.Word); }
};

// The entries' names and passwords are read through texts, so both members must last as long as
// the reply is in use.
struct AccountListStorage {
    std::vector<AccountListEntry> entries;
    TextBuffers texts;
};

struct GetAccountListReplyFormat {
    using Reply = GetAccountListReply;
    using Storage = AccountListStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct AddAccountReplyFormat {
    using Reply = AddAccountReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&);
};

struct GetAccountCameraReplyFormat {
    using Reply = GetAccountCameraReply;
    using Storage = ListStorage<AccountCameraEntry>;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

// There is no early return: 8 bytes are read even when Result reports a failure.
struct GetAccountAssignReplyFormat {
    using Reply = GetAccountAssignReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&) {
        reply.Result = r.U32();
        reply.Word = r.U32();
    }
};

using CNVRCmdFunc_GetAccountList = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetAccountList_Res = CNVRCmdFunc_Reply<GetAccountListReplyFormat>;
using CNVRCmdFunc_AddCount = CNVRCmdFunc_Request<AddAccountRequestFormat>;
using CNVRCmdFunc_AddCount_Res = CNVRCmdFunc_Reply<AddAccountReplyFormat>;
using CNVRCmdFunc_ModifyAccount = CNVRCmdFunc_Request<ModifyAccountRequestFormat>;
using CNVRCmdFunc_ModifyAccount_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_DeleteAccount = CNVRCmdFunc_Request<IdListRequestFormat>;
using CNVRCmdFunc_DeleteAccount_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_GetAccountCamera = CNVRCmdFunc_Request<AccountIDRequestFormat>;
using CNVRCmdFunc_GetAccountCamera_Res = CNVRCmdFunc_Reply<GetAccountCameraReplyFormat>;
using CNVRCmdFunc_AssignAccount = CNVRCmdFunc_Request<AssignAccountRequestFormat>;
using CNVRCmdFunc_AssignAccount_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_SetAccountAssign = CNVRCmdFunc_Request<AccountAssignRequestFormat>;
using CNVRCmdFunc_SetAccountAssign_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_GetAccountAssign = CNVRCmdFunc_Request<AccountIDRequestFormat>;
using CNVRCmdFunc_GetAccountAssign_Res = CNVRCmdFunc_Reply<GetAccountAssignReplyFormat>;
