/*
 * Checks the datagrams of the camera search: the request that is built, the record parsed from an
 * answer, and what is turned away. Answer() builds one good datagram of 168 bytes, and the refusal
 * cases are made by changing its command or result, altering a byte or cutting it.
 */
#include "CameraSearchMan/SearchWire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace CameraSearchMan;

// A header of 20 bytes, a big-endian result, 140 bytes of text and 4 trailing bytes give 168. The
// defaults make a successful answer; 4098 is one above the request's command.
std::vector<uint8_t> Answer(uint16_t command = 4098, uint32_t result = 0)
{
    std::vector<uint8_t> p = {0xB2, 0x5A, uint8_t(command >> 8), uint8_t(command), 1, 1, 0, 7,
                              0x00, 0xC0, 0xFF, 0xEE, 0x00, 0x00, 0x12, 0x34, 2, 0, 0, 0};
    for (int shift = 24; shift >= 0; shift -= 8)
        p.push_back(uint8_t(result >> shift));
    // Name, serial and password slot have fixed widths of 60, 20 and 60, padded with zeros; the
    // 19-character serial leaves one.
    std::string fields(60 + 20 + 60, '\0');
    std::memcpy(&fields[0], "sim-nvr", 7);
    std::memcpy(&fields[60], "SIMNVR0000001000000", 19);
    std::memcpy(&fields[80], "OBwNFdV/eOY=", 12);
    p.insert(p.end(), fields.begin(), fields.end());
    p.insert(p.end(), {0x01, 0x02, 0x03, 0x04});
    return p;
}

TEST(SearchWire, RequestIsOneHeaderNamingTheClient)
{
    uint8_t request[kRequestLength];
    BuildSearchRequest(request, 0x0A4D0002);
    const std::vector<uint8_t> expected = {0xB2, 0, 0x10, 0x01, 1, 1, 0, 1, 0, 0, 0, 0, 10, 77, 0, 2, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(request, request + kRequestLength), expected);
}

TEST(SearchWire, AnswerFillsTheRecord)
{
    const auto bytes = Answer();
    const auto record = ParseSearchReply(bytes.data(), static_cast<uint32_t>(bytes.size()), 0x0A4D000A, 8150);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->DeviceID, 0x00C0FFEEu);
    EXPECT_EQ(record->ClientID, 0x1234u);
    EXPECT_EQ(record->HeaderByte1, 0x5A);
    // Address and port come from the arguments, not from the datagram.
    EXPECT_EQ(record->IP, 0x0A4D000Au);
    EXPECT_EQ(record->Port, 8150);
    EXPECT_STREQ(reinterpret_cast<const char*>(record->Name), "sim-nvr");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record->Serial), 19), "SIMNVR0000001000000");
    EXPECT_STREQ(reinterpret_cast<const char*>(record->PasswordSlot), "OBwNFdV/eOY=");
    EXPECT_EQ(record->Trailing1, 0x0102);
    EXPECT_EQ(record->Trailing2, 0x0304);
}

TEST(SearchWire, DatagramsThatAreNoAnswer)
{
    auto shortAnswer = Answer();
    shortAnswer.resize(167);
    auto otherGroup = Answer();
    otherGroup[0] = 0xB3;
    auto bareHeader = Answer();
    bareHeader.resize(20);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"167 bytes", shortAnswer},
        {"result 1", Answer(4098, 1)},
        {"another command", Answer(4097)},
        {"another group code", otherGroup},
        {"a bare header", bareHeader},
        {"nothing", {}},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ParseSearchReply(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), 1, 1)) << c.name;
}

}  // namespace
