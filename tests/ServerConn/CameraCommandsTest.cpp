/*
 * Checks the camera command codec against bytes written by hand: a record of six 32-bit words sent
 * big-endian, and a preset list made of a four-byte head and fixed-size entries. Encoding throws
 * when the buffer is too small, while decoding reports a bad body by returning false.
 */
#include "CameraCommands.h"
#include "ServerConnExceptions.h"
#include "Hex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ServerConn;
using servermsg_test::Hex;

TEST(CameraCommands, EncodesSixWordsBigEndian)
{
    CameraCommandRecord record;
    // A parameter packed from the text "abcd" in memory travels with its bytes reversed.
    uint32_t packed = 0;
    // On a little-endian host this gives 0x64636261, which the encoder sends as 64 63 62 61; the
    // expected hex relies on that host order.
    std::memcpy(&packed, "abcd", 4);
    InitCameraCommand(record, 0x10, 1, 0x0203, packed, 0, 0xFFFFFFFF);
    std::vector<uint8_t> buffer(1024);
    ASSERT_EQ(EncodeCameraCommand(buffer.data(), 1024, record), 24u);
    buffer.resize(24);
    EXPECT_EQ(buffer, Hex("00000010 00000001 00000203 64636261 00000000 FFFFFFFF"));
    EXPECT_THROW(EncodeCameraCommand(buffer.data(), 23, record), buffer_exception);
}

TEST(CameraCommands, ResultNeedsTwentyFourBytes)
{
    // The 25th byte, 99, is surplus: a body longer than 24 bytes decodes and the rest is ignored.
    const std::vector<uint8_t> body = Hex("00000002 00000001 00000002 00000003 00000004 00000005 99");
    CameraCommandRecord record;
    EXPECT_FALSE(DecodeCameraCommandResult(body.data(), 23, record));
    ASSERT_TRUE(DecodeCameraCommandResult(body.data(), 25, record));
    EXPECT_EQ(record.code, 2u);
    EXPECT_EQ(record.params, (std::array<uint32_t, 5>{1, 2, 3, 4, 5}));
}

TEST(CameraCommands, PresetListBoundaries)
{
    // Entries are added until bodyLength is reached, whatever count says, so the two can disagree.
    // The final resize cuts a partly needed entry, or the head itself when bodyLength is 3.
    auto list = [](uint8_t max, uint8_t nameLength, uint16_t count, uint32_t bodyLength) {
        std::vector<uint8_t> body = {max, nameLength, uint8_t(count >> 8), uint8_t(count)};
        for (uint16_t i = 0; body.size() < bodyLength; ++i) {
            const std::vector<uint8_t> id = {0, 0, 0, uint8_t(i + 1)};
            body.insert(body.end(), id.begin(), id.end());
            for (uint8_t k = 0; k < nameLength; ++k)
                body.push_back(uint8_t('a' + k));
        }
        body.resize(bodyLength);
        return body;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
        bool ok;
    };
    // Eight entries of 4 + 16 bytes after the head make 164. The first case has all 184 bytes for
    // its nine entries, so only the maximum of 8 can refuse it.
    const Case cases[] = {
        {"count above maximum", list(8, 16, 9, 4 + 9 * 20), false},
        {"full list one byte short", list(8, 16, 8, 163), false},
        {"full list", list(8, 16, 8, 164), true},
        {"head only", list(8, 16, 0, 4), true},
        {"under a head", list(8, 16, 0, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresetList out;
        ASSERT_EQ(DecodePresetList(c.body.data(), uint32_t(c.body.size()), out), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(out.entries.empty());
        }
    }

    PresetList out;
    const std::vector<uint8_t> full = list(8, 16, 8, 164);
    ASSERT_TRUE(DecodePresetList(full.data(), uint32_t(full.size()), out));
    ASSERT_EQ(out.entries.size(), 8u);
    EXPECT_EQ(out.maxCount, 8);
    EXPECT_EQ(out.nameLength, 16);
    EXPECT_EQ(out.entries[7].id, 8u);
    EXPECT_EQ(out.entries[7].name, "abcdefghijklmnop");  // a name filling its field has no zero

    // With a name length of 0 an entry is just its four-byte id.
    const std::vector<uint8_t> unnamed = Hex("05 00 0002 00000007 00000009");
    ASSERT_TRUE(DecodePresetList(unnamed.data(), uint32_t(unnamed.size()), out));
    ASSERT_EQ(out.entries.size(), 2u);
    EXPECT_EQ(out.entries[1].id, 9u);
    EXPECT_EQ(out.entries[1].name, "");

    // The name ends at its first zero, so 42 43 are dropped.
    const std::vector<uint8_t> shortName = Hex("05 04 0001 00000001 41 00 42 43");
    ASSERT_TRUE(DecodePresetList(shortName.data(), uint32_t(shortName.size()), out));
    EXPECT_EQ(out.entries[0].name, "A");
}
