/*
 * Checks the byte layout of the account commands in both directions. Requests are encoded and
 * compared with hand-written big-endian bytes, while replies are decoded from such bytes, both
 * whole and cut short. One table drives the reply codecs by command number, and the checks after
 * it pick rows of that table by index to look at the decoded fields.
 */
#include <gtest/gtest.h>

#include <string>

#include "AccountCodecs.h"
#include "CodecTestUtil.h"

using namespace nvrtest;

namespace {

const uint8_t* Bytes(const char* s) { return reinterpret_cast<const uint8_t*>(s); }
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

std::string Str(const uint8_t* text, uint32_t length) { return std::string(reinterpret_cast<const char*>(text), length); }

}  // namespace

// Names are cut to 20 bytes and passwords to 60, and the length byte on the wire tells the cut
// length: the 25-byte name goes out behind 0x14, the 70-byte password behind 0x3C. An empty
// password still sends its zero length byte.
TEST(AccountCodecs, AddAndModifyCutTheirTexts) {
    const std::string longName(25, 'n'), longPassword(70, 'p');
    struct Case {
        AddAccountRequest request;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {{1, 2, Bytes("ab"), 0, nullptr, 2}, Hex("01 02 61 62 00 02")},
        {{1, 25, Bytes(longName), 4, Bytes("cXE="), 1},
         Cat({Hex("01 14"), Text(std::string(20, 'n')), Hex("04"), Text("cXE="), Hex("01")})},
        {{0, 1, Bytes("a"), 70, Bytes(longPassword), 0}, Cat({Hex("00 01 61 3C"), Text(std::string(60, 'p')), Hex("00")})},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        CNVRCmdFunc_AddCount codec;
        EXPECT_EQ(Encode(codec, cases[i].request), cases[i].bytes) << i;
        // The kept request must own its texts, so its name pointer has to differ from the
        // caller's. Its lengths are already cut, which is why the texts are compared over the kept
        // length only.
        const auto* kept = static_cast<const AddAccountRequest*>(codec.KeepRequest(&cases[i].request));
        ASSERT_NE(kept, nullptr);
        EXPECT_LE(kept->NameLength, kAccountNameMax);
        EXPECT_LE(kept->PasswordLength, kAccountPasswordMax);
        EXPECT_EQ(Str(kept->Name, kept->NameLength), Str(cases[i].request.Name, kept->NameLength)) << i;
        EXPECT_NE(kept->Name, cases[i].request.Name);
    }

    CNVRCmdFunc_ModifyAccount modify;
    EXPECT_EQ(Encode(modify, ModifyAccountRequest{3, kAccountNewLevel, 0, nullptr, 2}), Hex("00 00 00 03 10 00 02"));
    // 67 bytes are 4 for the account, 1 for the flags, 1 for the length, 60 for the cut password
    // and 1 for the last field.
    EXPECT_EQ(Encode(modify, ModifyAccountRequest{3, kAccountNewPassword, 70, Bytes(longPassword), 2}).size(), 67u);
}

TEST(AccountCodecs, ListRequestVectors) {
    const uint32_t ids[] = {4, 5};
    CNVRCmdFunc_DeleteAccount del;
    EXPECT_EQ(Encode(del, DeleteAccountRequest{2, ids}), Hex("00 00 00 02 00 00 00 04 00 00 00 05"));

    const AccountCameraEntry cameras[] = {{7, kRightLiveView | kRightFastPlayback, 0, 0, 0}, {8, kRightPlayback, 0, 0, 0}};
    CNVRCmdFunc_AssignAccount assign;
    const auto bytes = Encode(assign, AssignAccountRequest{3, 2, cameras});
    // Two leading words and two entries of five words each: 8 + 2 * 20 = 48 bytes. The 0x41
    // checked below is the first camera's two rights joined in one word.
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16), Hex("00 00 00 03 00 00 00 02 00 00 00 07 00 00 00 41"));

    CNVRCmdFunc_GetAccountCamera getCameras;
    EXPECT_EQ(Encode(getCameras, GetAccountCameraRequest{3}), Hex("00 00 00 03"));
    CNVRCmdFunc_SetAccountAssign setAssign;
    EXPECT_EQ(Encode(setAssign, SetAccountAssignRequest{3, kAssignNoSpeaker | kAssignNoAudio}), Hex("00 00 00 03 00 00 00 C0"));
    CNVRCmdFunc_GetAccountList list;
    EXPECT_EQ(Encode(list, GetAccountListRequest{}), std::vector<uint8_t>{});
}

TEST(AccountCodecs, ReplyTable) {
    const auto admin = Cat({Hex("00 00 00 01 01 05"), Text("admin"), Hex("04"), Text("cXE="), Hex("00")});
    // Codes 10, 28 and 34 start with a result word, and with a nonzero one the reply may end
    // there: code 28 decodes from a lone 2 but not from a lone 0. Code 138 needs its second word
    // even when the result is 5. A camera entry takes 20 bytes, so 8 given bytes with 12 zeros
    // decode and with 11 don't.
    struct Case {
        uint16_t code;
        std::vector<uint8_t> payload;
        bool decodes;
    } cases[] = {
        {10, Cat({Hex("00 00 00 00 00 00 00 02"), admin, admin}), true},
        {10, Cat({Hex("00 00 00 00 00 00 00 02"), admin, Hex("00 00 00 02 01 02 61 62")}), false},  // ends after its name
        {10, Cat({Hex("00 00 00 00 00 00 00 01 00 00 00 01 01 15"), Zeros(21), Hex("00 00")}), false},  // 21-byte name
        {10, Hex("00 00 00 09"), true},
        {28, Hex("00 00 00 00"), false},  // success without the id
        {28, Hex("00 00 00 00 00 00 00 0B"), true},
        {28, Hex("00 00 00 02"), true},
        {34, Hex("00 00 00 00 00 00 00 00"), true},
        {34, Cat({Hex("00 00 00 00 00 00 00 01 00 00 00 07 00 00 00 41"), Zeros(12)}), true},
        {34, Cat({Hex("00 00 00 00 00 00 00 01 00 00 00 07 00 00 00 41"), Zeros(11)}), false},
        {138, Hex("00 00 00 05"), false},
        {138, Hex("00 00 00 05 00 00 00 C0"), true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::unique_ptr<CNVRCmdFunc> codec;
        // Each code in the table needs a line here; a row with another code would leave the
        // pointer null and crash at the decode below.
        if (cases[i].code == 10) codec = std::make_unique<CNVRCmdFunc_GetAccountList_Res>();
        if (cases[i].code == 28) codec = std::make_unique<CNVRCmdFunc_AddCount_Res>();
        if (cases[i].code == 34) codec = std::make_unique<CNVRCmdFunc_GetAccountCamera_Res>();
        if (cases[i].code == 138) codec = std::make_unique<CNVRCmdFunc_GetAccountAssign_Res>();
        EXPECT_EQ(Decode<void>(*codec, cases[i].payload) != nullptr, cases[i].decodes) << i;
    }

    CNVRCmdFunc_GetAccountList_Res list;
    // Rows 0, 7, 8 and 11 are used by position from here on, so a row inserted before them shifts
    // these checks to other payloads.
    const auto* accounts = Decode<GetAccountListReply>(list, cases[0].payload);
    ASSERT_EQ(accounts->Count, 2u);
    EXPECT_EQ(accounts->Entries[1].AccountID, 1u);
    EXPECT_EQ(Str(accounts->Entries[1].Name, accounts->Entries[1].NameLength), "admin");
    EXPECT_EQ(Str(accounts->Entries[0].Password, accounts->Entries[0].PasswordLength), "cXE=");

    CNVRCmdFunc_GetAccountCamera_Res cameras;
    const auto* none = Decode<GetAccountCameraReply>(cameras, cases[7].payload);
    EXPECT_EQ(none->Count, 0u);
    // A successful reply with a count of zero carries no entry array, so a reader must go by the
    // count before touching Entries.
    EXPECT_EQ(none->Entries, nullptr);
    EXPECT_EQ(Decode<GetAccountCameraReply>(cameras, cases[8].payload)->Entries[0].Rights, 0x41u);

    CNVRCmdFunc_GetAccountAssign_Res assign;
    const auto* word = Decode<GetAccountAssignReply>(assign, cases[11].payload);
    EXPECT_EQ(word->Result, 5u);
    EXPECT_EQ(word->Word, 0xC0u);
}
