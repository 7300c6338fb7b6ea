/*
 * Checks how group commands are written and how their replies are read. Requests are encoded and
 * compared byte by byte, and KeepRequest is checked for copies that stand apart from the caller's
 * memory. Reply tables pair a hex payload with the expected fields, or with a null reply where the
 * payload must be refused.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CodecTestUtil.h"
#include "GroupCodecs.h"

using namespace nvrtest;

TEST(GroupCodecs, AddGroupEncodesAndKeepsTheCutName) {
    const std::string name = "abcd";
    AddGroupRequest request{3, 4, reinterpret_cast<const uint8_t*>(name.data())};
    CNVRCmdFunc_AddGroup codec;
    EXPECT_EQ(ToHex(Encode(codec, request).data(), 9), "00 00 00 03 04 61 62 63 64");

    const std::string longName(70, 'n');
    // Names are limited to 60 bytes. This one of 70 is cut rather than refused, giving 4+1+60 = 65
    // bytes, with the length byte changed to match.
    AddGroupRequest longRequest{3, 70, reinterpret_cast<const uint8_t*>(longName.data())};
    const auto payload = Encode(codec, longRequest);
    ASSERT_EQ(payload.size(), 65u);
    EXPECT_EQ(payload[4], 60);
    // The kept request is cut in the same way, so it agrees with what was sent.
    const auto* kept = static_cast<const AddGroupRequest*>(codec.KeepRequest(&longRequest));
    EXPECT_EQ(kept->NameLength, 60);
    EXPECT_NE(kept->Name, request.Name);
    EXPECT_EQ(std::memcmp(kept->Name, longName.data(), 60), 0);
}

TEST(GroupCodecs, MoveModifyDeleteRequests) {
    CNVRCmdFunc_MoveGroup move;
    EXPECT_EQ(Encode(move, MoveGroupRequest{7, 2}), Hex("00 00 00 07 00 00 00 02"));
    CNVRCmdFunc_ModifyGroup modify;
    const std::string name = "x";
    EXPECT_EQ(Encode(modify, ModifyGroupRequest{9, 1, reinterpret_cast<const uint8_t*>(name.data())}), Hex("00 00 00 09 01 78"));
    CNVRCmdFunc_DeleteGroup del;
    // With a count of 0 the ID pointer is not needed and may be null; the payload is the count
    // alone.
    EXPECT_EQ(Encode(del, DeleteGroupRequest{0, nullptr}), Hex("00 00 00 00"));
    const uint32_t ids[] = {1, 0x01020304};
    EXPECT_EQ(Encode(del, DeleteGroupRequest{2, ids}), Hex("00 00 00 02 00 00 00 01 01 02 03 04"));
    const DeleteGroupRequest request{2, ids};
    const auto* keptIds = static_cast<const DeleteGroupRequest*>(del.KeepRequest(&request));
    // The ID array is copied too, so the kept request survives the caller's array.
    EXPECT_NE(keptIds->IDs, ids);
    EXPECT_EQ(keptIds->IDs[1], 0x01020304u);
}

TEST(GroupCodecs, GroupListTable) {
    // An entry is a group ID, a parent ID, a length byte and the name. The first is group 1 under
    // parent 0 named "abc"; the second is group 2 under group 1 with an empty name.
    const std::string group1 = "00 00 00 01 00 00 00 00 03 61 62 63";
    const std::string group2 = "00 00 00 02 00 00 00 01 00";
    // A nonzero result may end the reply, and the count is then 0. Otherwise each promised entry
    // must be present, so a count of 3 or 0xFFFFFFFF with too few entries is refused. Received
    // names are not cut: 60 bytes (3C) pass, while 61 (3D) refuse the whole list.
    struct Case {
        std::string payload;
        bool decodes;
        uint32_t result;
        uint32_t count;
    } cases[] = {
        {"00 00 00 00 00 00 00 00", true, 0, 0},
        {"00 00 00 05", true, 5, 0},
        {"00 00 00 00 00 00 00 02 " + group1 + " " + group2, true, 0, 2},
        {"00 00 00 00 00 00 00 03 " + group1 + " " + group2, false, 0, 0},  // count promises more
        {"00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 00 3D " + ToHex(Zeros(61).data(), 61), false, 0, 0},
        {"00 00 00 00 00 00 00 01 00 00 00 01 00 00 00 00 3C " + ToHex(Zeros(60).data(), 60), true, 0, 1},
        {"00 00 00 00 FF FF FF FF " + group1, false, 0, 0},
    };
    for (const auto& c : cases) {
        CNVRCmdFunc_GetGroupList_Res codec;
        const auto* reply = Decode<GetGroupListReply>(codec, Hex(c.payload));
        ASSERT_EQ(reply != nullptr, c.decodes) << c.payload;
        if (!reply) continue;
        EXPECT_EQ(reply->Result, c.result);
        EXPECT_EQ(reply->Count, c.count);
        // Entries is null exactly when the count is 0, so callers must look at Count before
        // reading it.
        EXPECT_EQ(reply->Entries == nullptr, c.count == 0);
    }
    CNVRCmdFunc_GetGroupList_Res codec;
    const auto* reply = Decode<GetGroupListReply>(codec, Hex("00 00 00 00 00 00 00 02 " + group1 + " " + group2));
    EXPECT_EQ(reply->Entries[0].GroupID, 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply->Entries[0].Name), reply->Entries[0].NameLength), "abc");
    EXPECT_EQ(reply->Entries[1].ParentID, 1u);
    EXPECT_EQ(reply->Entries[1].NameLength, 0);
}

TEST(GroupCodecs, AddGroupReplyTable) {
    // Success must bring the new group's ID, so four zero bytes alone are refused. A failure such
    // as 9 needs no ID and leaves it 0.
    struct Case {
        std::string payload;
        bool decodes;
        uint32_t result;
        uint32_t id;
    } cases[] = {
        {"00 00 00 00 00 00 00 07", true, 0, 7},
        {"00 00 00 00", false, 0, 0},
        {"00 00 00 09", true, 9, 0},
    };
    for (const auto& c : cases) {
        CNVRCmdFunc_AddGroup_Res codec;
        const auto* reply = Decode<AddGroupReply>(codec, Hex(c.payload));
        ASSERT_EQ(reply != nullptr, c.decodes) << c.payload;
        if (!reply) continue;
        EXPECT_EQ(reply->Result, c.result);
        EXPECT_EQ(reply->GroupID, c.id);
    }
    CNVRCmdFunc_DeleteGroup_Res del;
    EXPECT_EQ(Decode<DeleteGroupReply>(del, Hex("00 00 00")), nullptr);
}
