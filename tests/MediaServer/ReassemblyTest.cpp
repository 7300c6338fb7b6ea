/*
 * Tests the two places where split data is put back together: the composer, which joins the
 * segments of one message, and the media segment store, which orders segments by sequence and
 * hands out complete lists. Both are fed by hand-built headers and segments, with gaps, repeats
 * and wrong order. After each feed the tests compare what came out with what is still held, and
 * check that the amount held stays under the limits.
 */
#include "MediaSegmentStore.h"
#include "MediaServerCompose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ServerConn::MSMediaSegment;
using ServerConn::PacketHeaderB0;

namespace {

struct Delivered {
    uint8_t command;
    uint16_t index;
    std::string body;
};

struct ComposeSink : IMediaServerComposeSink {
    void OnComposedMessage(const PacketHeaderB0& header, const uint8_t* body, uint32_t length,
                           INetConnection*) override
    {
        // The body is copied, so it can be compared after the composer has let go of its buffer.
        delivered.push_back({header.command, header.segmentIndex, std::string(body, body + length)});
    }
    std::vector<Delivered> delivered;
};

struct Piece {
    uint8_t command;
    uint16_t total;
    uint16_t index;
    std::string body;
};

}  // namespace

TEST(MediaServerCompose, JoinsSegmentsOfOneMessage)
{
    // Of a repeated segment the later copy wins, hence "aab2cc". When the final segment arrives
    // over a gap nothing is delivered and one segment stays; a different command then leaves one
    // as well, not two. A single-piece message is delivered at once and discards the segments
    // held, so the late third one has nothing to join. A joined message carries the header of its
    // last segment.
    const struct Case {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<std::string> expected;  // bodies delivered
        uint16_t lastIndex;                 // header of the last delivery
        size_t stored;                      // left in the store
    } cases[] = {
        {"1, 2, 3", {{17, 3, 1, "aa"}, {17, 3, 2, "bb"}, {17, 3, 3, "cc"}}, {"aabbcc"}, 3, 0},
        {"1 and 3", {{17, 3, 1, "aa"}, {17, 3, 3, "cc"}}, {}, 0, 1},
        {"1 and 3, then another command", {{17, 3, 1, "aa"}, {17, 3, 3, "cc"}, {19, 2, 1, "x"}}, {}, 0, 1},
        {"2 twice, 1, 3", {{17, 3, 2, "b1"}, {17, 3, 2, "b2"}, {17, 3, 1, "aa"}, {17, 3, 3, "cc"}}, {"aab2cc"}, 3, 0},
        {"one piece between segments",
         {{17, 3, 1, "aa"}, {17, 3, 2, "bb"}, {113, 1, 1, "opt"}, {17, 3, 3, "cc"}},
         {"opt"},
         1,
         0},
        {"total 0", {{4, 0, 0, "r"}}, {"r"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComposeSink sink;
        CMediaServerCompose compose;
        compose.SetSink(&sink);
        for (const Piece& p : c.pieces) {
            PacketHeaderB0 header;
            ServerConn::InitPacketHeaderB0(header, p.command, 0, p.total, p.index);
            compose.Add(header, reinterpret_cast<const uint8_t*>(p.body.data()), uint32_t(p.body.size()), nullptr);
        }
        std::vector<std::string> bodies;
        for (const Delivered& d : sink.delivered)
            bodies.push_back(d.body);
        EXPECT_EQ(bodies, c.expected);
        // A case without deliveries has no header to check, so its lastIndex is unused.
        if (!sink.delivered.empty()) {
            EXPECT_EQ(sink.delivered.back().index, c.lastIndex);
        }
        EXPECT_EQ(compose.StoredCount(), c.stored);
    }
}

TEST(MediaServerCompose, AMessageThatWouldHoldOverTheCapIsDropped)
{
    ComposeSink sink;
    CMediaServerCompose compose;
    compose.SetSink(&sink);
    const std::vector<uint8_t> block(65535, 0x41);
    // At most 256 blocks fit, 16776960 bytes; a 257th would bring it to 16842495.
    const uint16_t total = 400;  // 400 x 65535 bytes is more than 16 MiB
    for (uint16_t i = 1; i <= total; ++i) {
        PacketHeaderB0 header;
        ServerConn::InitPacketHeaderB0(header, 17, 0, total, i);
        compose.Add(header, block.data(), uint32_t(block.size()), nullptr);
        // Checked after each segment, so that going over the cap for a moment is noticed too.
        ASSERT_LE(compose.StoredCount() * block.size(), CMediaServerCompose::kMaxHeldBytes);
    }
    EXPECT_TRUE(sink.delivered.empty());
}

namespace {

MSMediaSegment Segment(uint32_t sequence, uint32_t list, uint32_t total, uint32_t index, const std::vector<uint8_t>& payload)
{
    MSMediaSegment s;
    s.sequence = sequence;
    s.messageNumber = list;
    s.total = total;
    s.index = index;
    // Points into the caller's vector, which must outlive the segment.
    s.payload = payload.data();
    // The length field has 16 bits, so a payload can be at most 65535 bytes.
    s.payloadLength = uint16_t(payload.size());
    return s;
}

// Brings the store's next expected sequence to `next` with one-segment lists.
void Advance(CMediaSegmentStore& store, uint32_t next, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> list;
    // Each sequence gets its own list number and is complete by itself, so every round has exactly
    // one list to take.
    for (uint32_t s = store.NextExpected(); s < next; ++s) {
        store.Add(Segment(s, 100 + s, 1, 1, payload));
        ASSERT_TRUE(store.TakeCompleteRun(list));
        store.UpdateAck();
    }
}

}  // namespace

TEST(MediaSegmentStore, OutOfOrderAndRepeatedSegments)
{
    const std::vector<uint8_t> a{'a'}, b{'b'}, c{'c'};
    CMediaSegmentStore store;
    Advance(store, 5, a);
    std::vector<uint8_t> list;
    std::vector<int32_t> acks;
    std::vector<std::string> lists;
    // The acknowledged number is the end of the unbroken run: 7 leaves it at 5 while 6 is missing,
    // and 6 then moves it straight to 7 and completes "abc".
    for (const auto& [seq, index, payload] : {std::tuple{5u, 1u, a}, {7u, 3u, c}, {7u, 3u, c}, {6u, 2u, b}}) {
        store.Add(Segment(seq, 9, 3, index, payload));
        while (store.TakeCompleteRun(list))
            lists.emplace_back(list.begin(), list.end());
        acks.push_back(store.UpdateAck());
    }
    EXPECT_EQ(acks, (std::vector<int32_t>{5, 5, 5, 7}));
    EXPECT_EQ(lists, (std::vector<std::string>{"abc"}));
    EXPECT_EQ(store.NextExpected(), 8u);
    EXPECT_FALSE(store.Add(Segment(6, 9, 3, 2, b)));  // old
}

TEST(MediaSegmentStore, ABrokenRunIsSkipped)
{
    const std::vector<uint8_t> x{'x'}, y{'y'};
    CMediaSegmentStore store;
    std::vector<uint8_t> list;
    store.Add(Segment(0, 1, 2, 1, x));   // first of a list whose second never comes
    store.Add(Segment(1, 2, 1, 1, y));   // another list takes sequence 1
    ASSERT_TRUE(store.TakeCompleteRun(list));
    EXPECT_EQ(std::string(list.begin(), list.end()), "y");
    // Sequence 0 is passed over along with its unfinished list, and both the next expected number
    // and the acknowledgement move on.
    EXPECT_EQ(store.NextExpected(), 2u);
    EXPECT_EQ(store.UpdateAck(), 1);
}

TEST(MediaSegmentStore, FarAheadSegmentsStayWithinTheLimits)
{
    CMediaSegmentStore store;
    const std::vector<uint8_t> small(16, 1);
    // Sequence 0 never arrives, so none of these can complete and the store can only keep or
    // refuse them.
    for (uint32_t i = 0; i < 5000; ++i)
        store.Add(Segment(1000000 + i, 1, 2, 1, small));
    EXPECT_EQ(store.Count(), CMediaSegmentStore::kMaxSegments);
    store.Clear();
    // This time the bytes run out first: 300 x 65535 is 19660500, and the store keeps as many
    // whole segments as fit.
    const std::vector<uint8_t> big(65535, 2);
    for (uint32_t i = 0; i < 300; ++i)
        store.Add(Segment(1000000 + i, 1, 2, 1, big));
    EXPECT_LE(store.Bytes(), CMediaSegmentStore::kMaxBytes);
    EXPECT_EQ(store.Count(), CMediaSegmentStore::kMaxBytes / 65535);
    // With nothing received in order yet, the acknowledgement is -1.
    EXPECT_EQ(store.UpdateAck(), -1);
}
