/*
 * Checks the 20-byte command header against a known byte string and the factory that turns command
 * codes into codecs. The header codec signals short input by an exception, whereas the payload
 * codecs return null for a direction they do not handle.
 */
#include <gtest/gtest.h>

#include "CNVRCmdFunc_Header.h"
#include "CodecTestUtil.h"
#include "CreateNVRCmdFunc.h"
#include "LoginCodecs.h"
#include "buffer_exception.h"

using namespace nvrtest;

namespace {

// Command 263 appears as 01 07 and transaction 5 as 00 05; the device, client and variant values
// 1, 2 and 3 follow.
const std::string kWire = "B2 00 01 07 02 01 00 05 00 00 00 01 00 00 00 02 03 00 00 00";

}  // namespace

TEST(HeaderCodec, EncodesTheKnownVector) {
    CNVRCmdFunc_Header codec;
    NVRCmdHeader h{0xB2, 0, 263, 2, 1, 5, 1, 2, 3, {0, 0, 0}};
    uint32_t length = 0;
    const uint8_t* wire = codec.Encode(&h, length);
    ASSERT_EQ(length, 20u);
    EXPECT_EQ(ToHex(wire, length), kWire);
}

TEST(HeaderCodec, DecodesFirstTwentyBytesAndRefusesNineteen) {
    auto bytes = Hex(kWire + " FF EE");
    bytes[17] = 0xAA;  // reserved bytes are carried
    CNVRCmdFunc_Header codec;
    // Two bytes beyond the header are passed in and ignored.
    const auto* h = static_cast<const NVRCmdHeader*>(codec.Decode(bytes.data(), 22));
    EXPECT_EQ(h->GroupCode, 0xB2);
    EXPECT_EQ(h->CommandID, 263);
    EXPECT_EQ(h->SegmentTotal, 2);
    EXPECT_EQ(h->SegmentIndex, 1);
    EXPECT_EQ(h->TransactionID, 5);
    EXPECT_EQ(h->DeviceID, 1u);
    EXPECT_EQ(h->ClientID, 2u);
    EXPECT_EQ(h->DeviceVariant, 3);
    EXPECT_EQ(h->Reserved[0], 0xAA);
    EXPECT_THROW(codec.Decode(bytes.data(), 19), Rivozor::buffer_exception);
}

TEST(CodecFactory, KnowsTheCodeTableByItsLowSixteenBits) {
    // 0x10001 has the low half 1, so it gives the login codec with its 20-byte user field.
    auto login = CreateNVRCmdFunc(0x10001);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(Encode(*login, NVRUserField{}).size(), 20u);
    for (uint32_t code : {45u, 84u, 156u, 4096u, 56u, 108u}) EXPECT_EQ(CreateNVRCmdFunc(code), nullptr) << code;
    for (uint32_t code : {0u, 9u, 55u, 99u, 131u, 133u, 149u, 155u, 4097u, 4098u}) EXPECT_NE(CreateNVRCmdFunc(code), nullptr) << code;
}

TEST(CodecFactory, EachCodecAnswersOnlyItsOwnDirection) {
    const uint8_t payload[8] = {};
    uint32_t length = 7;
    int request = 0;
    // Code 10 is a reply and cannot encode or keep a request; code 9 is a request and cannot
    // decode.
    auto reply = CreateNVRCmdFunc(10);
    EXPECT_EQ(reply->Encode(&request, length), nullptr);
    EXPECT_EQ(reply->KeepRequest(&request), nullptr);
    auto query = CreateNVRCmdFunc(9);
    EXPECT_EQ(query->Decode(payload, 8), nullptr);
}
