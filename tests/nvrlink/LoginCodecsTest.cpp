/*
 * Checks the payloads of the login exchange, the extended scan and the password reminder. A codec
 * encodes a request or decodes a reply, and the cases sit at the exact size limits, where one byte
 * fewer must give null. Some replies start with a result word; the challenge and reminder replies
 * have none.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CodecTestUtil.h"
#include "LoginCodecs.h"

using namespace nvrtest;

TEST(LoginCodecs, LoginSendsAndKeepsTheTwentyByteUserField) {
    NVRUserField user{};
    std::memcpy(user.Bytes, "admin", 5);
    CNVRCmdFunc_Login codec;
    EXPECT_EQ(Encode(codec, user), Cat({Text("admin"), Zeros(15)}));
    const auto* kept = static_cast<const NVRUserField*>(codec.KeepRequest(&user));
    ASSERT_NE(kept, nullptr);
    // The kept record is a copy, so the caller may change or drop its own.
    EXPECT_NE(kept, &user);
    EXPECT_EQ(std::memcmp(kept->Bytes, user.Bytes, 20), 0);
}

TEST(LoginCodecs, ChallengeNeedsSixteenBytes) {
    CNVRCmdFunc_Challenge codec;
    std::vector<uint8_t> payload;
    // One byte more than needed is accepted and the extra one ignored; 15 bytes are refused.
    for (uint8_t i = 0; i < 17; ++i) payload.push_back(i);
    const auto* challenge = Decode<ChallengeReply>(codec, payload);
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(ToHex(challenge->Bytes, 16), ToHex(payload.data(), 16));
    payload.resize(15);
    EXPECT_EQ(Decode<ChallengeReply>(codec, payload), nullptr);
}

TEST(LoginCodecs, LoginResultTable) {
    struct Case {
        std::string payload;
        bool decodes;
        uint32_t result;
    } cases[] = {{"00 00 00 00", true, 0}, {"00 00 00 05", true, 5}, {"00 00 00", false, 0}};
    for (const auto& c : cases) {
        CNVRCmdFunc_Login_Res codec;
        const auto* reply = Decode<LoginReply>(codec, Hex(c.payload));
        ASSERT_EQ(reply != nullptr, c.decodes) << c.payload;
        if (reply) {
            EXPECT_EQ(reply->Result, c.result);
        }
    }
}

// A nonzero result such as 9 may come alone, but result 0 promises the remaining fields and is
// refused without them.
TEST(LoginCodecs, SuperScanReplyReadsItsFieldsOnlyOnSuccess) {
    CNVRCmdFunc_SuperScan_Res codec;
    const auto* refused = Decode<SuperScanReply>(codec, Hex("00 00 00 09"));
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->Result, 9u);
    EXPECT_EQ(Decode<SuperScanReply>(codec, Hex("00 00 00 00")), nullptr);
    // The result takes 4 bytes, the name 60, the serial 20 and the slot 60, so Value starts at
    // offset 144 with the bytes 12 34.
    auto full = Cat({Zeros(4), Text("nvr"), Zeros(57), Text("SERIAL"), Zeros(14), Text("slot"), Zeros(56), Hex("12 34 FF FF")});
    const auto* reply = Decode<SuperScanReply>(codec, full);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply->Name), 3), "nvr");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply->Serial), 6), "SERIAL");
    EXPECT_EQ(reply->Value, 0x1234);
    // At 145 bytes the second byte of Value is missing, which is enough to refuse the reply.
    full.resize(145);
    EXPECT_EQ(Decode<SuperScanReply>(codec, full), nullptr);
}

TEST(LoginCodecs, ForgetPasswordReplyIsTakenUnchanged) {
    CNVRCmdFunc_ForgetPassword_Res codec;
    const auto* reply = Decode<ForgetPasswordReply>(codec, Text("ABCDEFGH"));
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(reply->Bytes), 8), "ABCDEFGH");
    // Eight bytes are the minimum; seven give null.
    EXPECT_EQ(Decode<ForgetPasswordReply>(codec, Text("ABCDEFG")), nullptr);
}

TEST(LoginCodecs, SuperScanRequestIsEmptyButKeepsARecord) {
    CNVRCmdFunc_SuperScan codec;
    EmptyRequest request;
    // Starts at a wrong value to show that Encode sets it to 0. An empty payload still returns a
    // pointer, since null is the sign of a refused request, as for the null request below.
    uint32_t length = 9;
    EXPECT_NE(codec.Encode(&request, length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_NE(codec.KeepRequest(&request), nullptr);
    EXPECT_EQ(codec.Encode(nullptr, length), nullptr);
}
