/*
 * Feeds the TCP frame reader byte arrays directly, with no socket or event loop. Take consumes
 * input up to the end of one message and says through used how far it got, so the caller goes on
 * from there for the next. The tests cover that hand-over, the cap on a message's length, and how
 * much memory the body buffer takes and keeps.
 */
#include "net/TcpFrameReader.h"

#include <gtest/gtest.h>

namespace rivozor::test {
namespace {

using platform::net::TcpFrameReader;

TEST(TcpFrameReader, StoresOnlyTheBytesThatArrivedNotTheClaimedLength)
{
    TcpFrameReader reader(16u * 1024u * 1024u);
    // A header claiming the whole cap, followed by ten bytes.
    const uint8_t data[14] = {0x01, 0x00, 0x00, 0x00, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    size_t used = 0;
    EXPECT_EQ(reader.Take(data, sizeof data, used), TcpFrameReader::Result::kNeedMore);
    EXPECT_EQ(used, sizeof data);
    EXPECT_EQ(reader.Body().size(), 10u);
    EXPECT_LT(reader.Body().capacity(), 1024u);
}

// One large message must not keep its buffer for the connection's life; small ones reuse theirs.
TEST(TcpFrameReader, GivesALargeBufferBackOnceTheMessageIsHandled)
{
    const struct {
        uint32_t length;
        bool kept;
    } cases[] = {{1000, true}, {static_cast<uint32_t>(TcpFrameReader::kKeptCapacity), true}, {4u * 1024u * 1024u, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        TcpFrameReader reader(16u * 1024u * 1024u);
        std::vector<uint8_t> data = {uint8_t(c.length >> 24), uint8_t(c.length >> 16), uint8_t(c.length >> 8),
                                     uint8_t(c.length)};
        // Fills in the body behind the four header bytes, so a single Take sees the whole message.
        data.resize(4 + c.length, 0x5A);
        size_t used = 0;
        ASSERT_EQ(reader.Take(data.data(), data.size(), used), TcpFrameReader::Result::kMessage);
        ASSERT_EQ(reader.Body().size(), c.length);
        // Empties the body but keeps its memory for the next message, unless the buffer has grown
        // past kKeptCapacity; a length of exactly that still counts as small.
        reader.Recycle();
        EXPECT_TRUE(reader.Body().empty());
        if (c.kept)
            EXPECT_GE(reader.Body().capacity(), c.length);
        else
            EXPECT_LE(reader.Body().capacity(), TcpFrameReader::kKeptCapacity);
    }
}

TEST(TcpFrameReader, StopsAtTheEndOfEachMessage)
{
    TcpFrameReader reader(100);
    // Three frames back to back: a media message of two bytes, an empty one, and a plain one of
    // one byte, taking 6, 4 and 5 bytes.
    const uint8_t data[] = {0x80, 0, 0, 2, 'a', 'b', 0, 0, 0, 0, 0, 0, 0, 1, 'c'};
    size_t used = 0;
    ASSERT_EQ(reader.Take(data, sizeof data, used), TcpFrameReader::Result::kMessage);
    EXPECT_EQ(used, 6u);
    EXPECT_TRUE(reader.IsMedia());
    EXPECT_EQ(reader.Body(), (std::vector<uint8_t>{'a', 'b'}));
    size_t offset = used;
    ASSERT_EQ(reader.Take(data + offset, sizeof data - offset, used), TcpFrameReader::Result::kMessage);
    EXPECT_EQ(used, 4u);
    EXPECT_TRUE(reader.Body().empty());
    EXPECT_FALSE(reader.IsMedia());
    // used counts from the start of each call, not of the stream, so the offsets add up: 6, then 6
    // + 4 = 10. No Recycle comes between, as Take itself begins the next message afresh.
    offset += used;
    ASSERT_EQ(reader.Take(data + offset, sizeof data - offset, used), TcpFrameReader::Result::kMessage);
    EXPECT_EQ(reader.Body(), (std::vector<uint8_t>{'c'}));
}

TEST(TcpFrameReader, ALengthOverTheCapIsRejectedAsSoonAsTheHeaderIsComplete)
{
    TcpFrameReader reader(100);
    const uint8_t header[] = {0, 0, 0, 101};
    size_t used = 0;
    // Three bytes cannot decide the length yet; the fourth completes 101, one over the cap of 100,
    // and no body byte is needed to refuse it.
    EXPECT_EQ(reader.Take(header, 3, used), TcpFrameReader::Result::kNeedMore);
    EXPECT_EQ(reader.Take(header + 3, 1, used), TcpFrameReader::Result::kTooLong);
    EXPECT_TRUE(reader.Body().empty());
}

}  // namespace
}  // namespace rivozor::test
