/*
 * Pins the byte layout of the packet headers in both directions. Written headers are compared with
 * literal hex bytes, while the readers get hand-made packets and must refuse null data, short data
 * and a wrong leading family byte. Numbers go high byte first, except the target in the 90 header,
 * which is stored low byte first. Some readers also demand that the announced body is present, so
 * several tests resize a packet to one byte below the limit and then to the limit itself.
 */
#include "Hex.h"
#include "PacketHeader50.h"
#include "PacketHeader5A.h"
#include "PacketHeader90.h"
#include "PacketHeaderB0.h"
#include "PacketHeaderC0.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace ServerConn;
using servermsg_test::Hex;

namespace {

// Works for any header type with a kSize constant and a matching put function. The vector has
// exactly that size, and the length check proves the writer filled it. EXPECT is used because
// gtest's ASSERT macros need a function returning void.
template <class Header, class Put>
std::vector<uint8_t> Written(const Header& header, Put put)
{
    std::vector<uint8_t> bytes(Header::kSize);
    CPutBuffer buffer(bytes.data(), uint32_t(bytes.size()));
    put(buffer, header);
    EXPECT_EQ(buffer.Length(), Header::kSize);
    return bytes;
}

}  // namespace

TEST(PacketHeaders, GoldenBytesOfEveryWrittenHeader)
{
    PacketHeaderB0 b0;
    InitPacketHeaderB0(b0, 1, 0, 1, 1);
    b0.groupCode = 0x11;  // the writer always puts the family's own code
    EXPECT_EQ(Written(b0, PutPacketHeaderB0), Hex("B0 01 0001 0001 0000 0005 0000 00000000"));

    PacketHeader5A a5;
    InitPacketHeader5A(a5, 65, 20, 1, 0, 0);
    EXPECT_EQ(Written(a5, PutPacketHeader5A), Hex("5A 41 01 60 0014 0000"));
    InitPacketHeader5A(a5, 16, 0x1234, 3, 7, 0xBEEF);
    // The version is not an argument of the init call, so it is set separately. In the resulting
    // byte A7 the high nibble is the version; the low nibble is 3 in the two lowest bits plus a
    // single bit, 4, left from the argument 7.
    a5.version = 0xA;
    EXPECT_EQ(Written(a5, PutPacketHeader5A), Hex("5A 10 A7 60 1234 BEEF"));

    PacketHeaderC0 c0;
    InitPacketHeaderC0(c0, 1);
    EXPECT_EQ(Written(c0, PutPacketHeaderC0), Hex("C0 00 0001 00000000"));
}

TEST(PacketHeaders, IntraHeaderCarriesTargetLowByteFirstAndPatchedLength)
{
    std::vector<uint8_t> bytes(64);
    CPutBuffer buffer(bytes.data(), uint32_t(bytes.size()));
    PacketHeader90 header;
    // The command 25 appears as 0x19. The target 258 is 0x0102, which low byte first reads 02 01
    // 00 00.
    InitPacketHeader90(header, 25, 258);
    PutPacketHeader90(buffer, header);
    const std::vector<uint8_t> body(20, 0xEE);
    buffer.PutBytes(body.data(), 20);
    // The length is not known when the header is written, so it is filled in afterwards. This must
    // follow the body: 16 header bytes plus 20 body bytes give 36, or 0x24.
    PatchPacketHeader90Length(buffer);
    EXPECT_EQ(buffer.Length(), 36u);
    // Cuts the body off so that only the header is compared. The read below still succeeds on
    // these 16 bytes although the header announces 36: this reader does not hold the total length
    // against the data it was given.
    bytes.resize(16);
    EXPECT_EQ(bytes, Hex("90 19 00 00 00000024 00000000 02010000"));

    PacketHeader90 read;
    ASSERT_TRUE(GetPacketHeader90(bytes.data(), 16, read));
    EXPECT_EQ(read.TotalLength(), 36u);
    EXPECT_EQ(SwapTarget(read.target), 258u);
}

TEST(PacketHeaders, ReadersRefuseNullShortAndForeignPackets)
{
    // Each packet here is a bare header with no body to wait for, so taking away one byte must
    // already make it too short.
    const std::vector<uint8_t> b0 = Hex("B0 04 0001 0001 001D 0005 0000 00000000");
    const std::vector<uint8_t> i90 = Hex("90 99 00 00 00000010 00000000 05000000");
    const std::vector<uint8_t> a5 = Hex("5A 02 01 60 0000 0000");
    const std::vector<uint8_t> p50 = Hex("50 02 00 00");
    using Reader = std::function<bool(const uint8_t*, uint32_t)>;
    const struct {
        const char* name;
        const std::vector<uint8_t>& packet;
        Reader read;
    } readers[] = {
        {"B0", b0, [](const uint8_t* d, uint32_t n) { PacketHeaderB0 h; return GetPacketHeaderB0(d, n, h); }},
        {"90", i90, [](const uint8_t* d, uint32_t n) { PacketHeader90 h; return GetPacketHeader90(d, n, h); }},
        {"5A", a5, [](const uint8_t* d, uint32_t n) { PacketHeader5A h; return GetPacketHeader5A(d, n, h); }},
        {"50", p50, [](const uint8_t* d, uint32_t n) { PacketHeader50 h; return GetPacketHeader50(d, n, h); }},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.name);
        const uint32_t size = uint32_t(r.packet.size());
        EXPECT_TRUE(r.read(r.packet.data(), size));
        // The claimed length is large enough for every header, which leaves the null pointer as
        // the reason to refuse.
        EXPECT_FALSE(r.read(nullptr, 100));
        EXPECT_FALSE(r.read(r.packet.data(), size - 1));
        std::vector<uint8_t> foreign = r.packet;
        // Flipping the lowest bit turns B0 into B1, 90 into 91, 5A into 5B and 50 into 51, so only
        // the family byte is wrong.
        foreign[0] ^= 0x01;
        EXPECT_FALSE(r.read(foreign.data(), size));
    }
}

TEST(PacketHeaders, MediaServerHeaderFields)
{
    // Two bytes follow the 16-byte header, showing that extra data does not disturb the reader.
    // The status 0x1D reads as 29.
    const std::vector<uint8_t> packet = Hex("B0 04 0002 0001 001D 0005 0000 00000000 CAFE");
    PacketHeaderB0 h;
    ASSERT_TRUE(GetPacketHeaderB0(packet.data(), uint32_t(packet.size()), h));
    EXPECT_EQ(h.command, 4);
    EXPECT_EQ(h.segmentTotal, 2);
    EXPECT_EQ(h.segmentIndex, 1);
    EXPECT_EQ(h.status, 29);
    EXPECT_EQ(h.version, 5);
}

TEST(PacketHeaders, DirectoryHeaderNeedsItsWholeBody)
{
    std::vector<uint8_t> packet = Hex("5A 0F F5 6F 0014 0003");
    // The header is 8 bytes and announces a body of 0x14, or 20, so 28 bytes are needed and 27
    // must be refused.
    packet.resize(27);
    PacketHeader5A h;
    EXPECT_FALSE(GetPacketHeader5A(packet.data(), 27, h));
    packet.resize(28);
    ASSERT_TRUE(GetPacketHeader5A(packet.data(), 28, h));
    EXPECT_EQ(h.command, 15);
    // Byte F5 splits into version 15 and a low nibble of 5, which is 4 + 1 and yields 1 for both
    // flag and value. From 6F only the high nibble, 6, shows up as the mark.
    EXPECT_EQ(h.version, 15);
    EXPECT_EQ(h.flag, 1);
    EXPECT_EQ(h.value, 1);
    EXPECT_EQ(h.mark, 6);
    EXPECT_EQ(h.bodyLength, 20);
    EXPECT_EQ(h.extra, 3);
}

TEST(PacketHeaders, CameraReplyHeaderLengthWithLongBit)
{
    struct Case {
        const char* header;
        uint32_t packetLength;
        bool accepted;
        uint32_t bodyLength;
    };
    // The third byte holds the length up to 255, and the top bit of the fourth adds 1024. So 10 80
    // means 16 + 1024 = 1040 body bytes, or 1044 with the 4-byte header. In FF 9F the lower bits
    // of 9F add nothing: 255 + 1024 = 1279.
    const Case cases[] = {
        {"50 0F 10 80", 1043, false, 0},
        {"50 0F 10 80", 1044, true, 1040},
        {"50 02 18 00", 27, false, 0},
        {"50 02 18 00", 28, true, 24},
        {"50 02 00 00", 4, true, 0},
        {"50 02 FF 9F", 1283, true, 1279},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        std::vector<uint8_t> packet = Hex(c.header);
        packet.resize(c.packetLength);
        PacketHeader50 h;
        ASSERT_EQ(GetPacketHeader50(packet.data(), c.packetLength, h), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(h.BodyLength(), c.bodyLength);
        }
    }
    std::vector<uint8_t> bits = Hex("50 02 00 9F");
    // With a length byte of 0 the long bit alone still demands 1024 body bytes. The rest of 9F,
    // which is 1F, splits into flag 1 and value 15.
    bits.resize(4 + 1024);
    PacketHeader50 h;
    ASSERT_TRUE(GetPacketHeader50(bits.data(), uint32_t(bits.size()), h));
    EXPECT_EQ(h.isLong, 1);
    EXPECT_EQ(h.flag, 1);
    EXPECT_EQ(h.value, 15);
}
