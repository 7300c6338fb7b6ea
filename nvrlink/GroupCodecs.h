#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "CNVRCmdFunc_Reply.h"
#include "CNVRCmdFunc_Request.h"
#include "FixedFieldFormat.h"
#include "IdListRequest.h"

// The group tree: list, add, move, rename and delete groups.

inline constexpr uint8_t kGroupNameMax = 60;

// AddGroup: ID is the parent group; ModifyGroup: ID is the group renamed.
struct GroupNameRequest {
    uint32_t ID;
    uint8_t NameLength;
    const uint8_t* Name;
};
using AddGroupRequest = GroupNameRequest;
using ModifyGroupRequest = GroupNameRequest;
using GetGroupListRequest = EmptyRequest;
using DeleteGroupRequest = IdListRequest;

struct MoveGroupRequest {
    uint32_t GroupID;
    uint32_t ParentID;
};

struct GroupListEntry {
    uint32_t GroupID;
    uint32_t ParentID;
    uint8_t NameLength;
    const uint8_t* Name;
};

struct GetGroupListReply {
    uint32_t Result;
    uint32_t Count;
    const GroupListEntry* Entries;
};

struct AddGroupReply {
    uint32_t Result;
    uint32_t GroupID;
};
using MoveGroupReply = ResultReply;
using ModifyGroupReply = ResultReply;
using DeleteGroupReply = ResultReply;

struct GroupNameStorage {
    std::array<uint8_t, kGroupNameMax> name;
};

struct GroupNameRequestFormat {
    using Request = GroupNameRequest;
    using Storage = GroupNameStorage;
    static std::optional<uint32_t> Size(const Request& request);
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
    static void Keep(const Request& request, Request& kept, Storage& storage);
};

struct MoveGroupRequestFormat : PlainRequestFormat<MoveGroupRequest> {
    static std::optional<uint32_t> Size(const Request&) { return 8; }
    static void Write(Rivozor::PayloadWriter& w, const Request& request);
};

struct GroupListStorage {
    std::vector<GroupListEntry> entries;
    std::deque<std::array<uint8_t, kGroupNameMax>> names;
};

struct GetGroupListReplyFormat {
    using Reply = GetGroupListReply;
    using Storage = GroupListStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage& storage);
};

struct AddGroupReplyFormat {
    using Reply = AddGroupReply;
    using Storage = NoStorage;
    static void Read(Rivozor::PayloadReader& r, Reply& reply, Storage&);
};

using CNVRCmdFunc_GetGroupList = CNVRCmdFunc_EmptyRequest;
using CNVRCmdFunc_GetGroupList_Res = CNVRCmdFunc_Reply<GetGroupListReplyFormat>;
using CNVRCmdFunc_AddGroup = CNVRCmdFunc_Request<GroupNameRequestFormat>;
using CNVRCmdFunc_AddGroup_Res = CNVRCmdFunc_Reply<AddGroupReplyFormat>;
using CNVRCmdFunc_MoveGroup = CNVRCmdFunc_Request<MoveGroupRequestFormat>;
using CNVRCmdFunc_MoveGroup_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_ModifyGroup = CNVRCmdFunc_Request<GroupNameRequestFormat>;
using CNVRCmdFunc_ModifyGroup_Res = CNVRCmdFunc_ResultReply;
using CNVRCmdFunc_DeleteGroup = CNVRCmdFunc_Request<IdListRequestFormat>;
using CNVRCmdFunc_DeleteGroup_Res = CNVRCmdFunc_ResultReply;
