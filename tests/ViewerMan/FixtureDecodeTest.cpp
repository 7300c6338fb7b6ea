// The checked-in bitstreams fed fragment by fragment through the library, as the analysis
// child feeds a camera's frames, against an independent decode of the same bytes.

#include "IndependentDecode.h"
#include "ServerConn/FrameFixtures.h"
#include "TestWindows.h"
#include "platform/video/frame_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>

#include <unistd.h>

namespace {

using viewerman_test::GraphSessionOf;

// Width and height are what InputFrame is told with fragment 0. For H.264 they are rounded up to
// whole blocks of 16, so 1080 goes in as 1088 and 720 as 736. The snapshot's size is checked
// against the independent decode, not against these numbers.
struct Fixture {
    const char* name;
    int width;
    int height;
    int codec;  // the library's codec number
};

constexpr Fixture kFixtures[] = {
    {"baseline_352x288.h264", 352, 288, 4},      {"cqm_high_704x576.h264", 704, 576, 4},
    {"cropped_1280x720.h264", 1280, 736, 4},     {"high444_cqm_320x240.h264", 320, 240, 4},
    {"high_1920x1080.h264", 1920, 1088, 4},      {"interlaced_1920x1080.h264", 1920, 1088, 4},
    {"main_640x480.h264", 640, 480, 4},          {"mpeg4_352x288.m4v", 352, 288, 1},
};

// A stream of 3000 bytes goes in as fragments of 1400, 1400 and 200 bytes.
constexpr size_t kFragmentBytes = 1400;

// Another run of the suite (another checkout) may share the temporary folder.
std::string SnapshotPath(const char* name)
{
    return ::testing::TempDir() + name + "." + std::to_string(getpid()) + ".bmp";
}
constexpr uint32_t kRepeats = 4;

// The decode hook appends to the packets while the test clears and reads them, so each access
// takes the mutex.
struct PacketLog {
    std::mutex mutex;
    std::vector<std::vector<uint8_t>> packets;
};

TEST(FixtureDecode, EveryFixtureThroughInputFrameMatchesAnIndependentDecode)
{
    PacketLog log;
    // The hook copies the bytes, so the comparison at the end does not depend on how long the
    // decoder keeps its buffer.
    platform::video::SetDecodeHook([&log](const uint8_t* data, size_t length) {
        std::lock_guard lock(log.mutex);
        log.packets.emplace_back(data, data + length);
    });
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.name);
        {
            // The log starts empty for each fixture, which makes the packet count below a count
            // for this stream alone.
            std::lock_guard lock(log.mutex);
            log.packets.clear();
        }
        const std::vector<uint8_t> stream = servermsg_test::ReadFrameFixture(fixture.name);
        // A new library for each fixture gives a fresh session, so the frame numbers can start at
        // 1 again and no picture of the fixture before is left in the decoder.
        viewerman_test::OpenLibrary library;
        ViewerMan::IVideoSession* session = library.session;
        ASSERT_NE(session, nullptr);

        // The fixture is one picture; it goes in as frames 1 to 4, so that a decoder that holds
        // pictures back for reordering has given one out when frame 5 begins.
        for (uint32_t frame = 1; frame <= kRepeats; ++frame) {
            int index = 0;
            for (size_t offset = 0; offset < stream.size(); offset += kFragmentBytes, ++index) {
                const size_t length = std::min(kFragmentBytes, stream.size() - offset);
                // Only fragment 0 carries the picture's size; the later ones pass 0 for both
                // sides.
                const int width = index == 0 ? fixture.width : 0;
                const int height = index == 0 ? fixture.height : 0;
                EXPECT_TRUE(
                    session->InputFrame(stream.data() + offset, length, frame, index, width, height, fixture.codec));
                if (index == 0) {
                    // The picture starts on fragment 0; the child hands that fragment in again.
                    EXPECT_NE(session->GetVideoWindow(), nullptr);
                    // The repeat must be accepted without adding its bytes a second time: the
                    // packets are compared with the stream below, and a doubled fragment would
                    // make them longer.
                    EXPECT_TRUE(session->InputFrame(stream.data(), length, frame, 0, width, height, fixture.codec));
                }
            }
        }
        // A frame goes to the decoder when the next number begins. These 16 bytes of frame 5 push
        // frame 4 out, and frame 5 itself stays unfinished, so the log ends at four packets and
        // not five.
        EXPECT_TRUE(
            session->InputFrame(stream.data(), 16, kRepeats + 1, 0, fixture.width, fixture.height, fixture.codec));
        // The log and the snapshot are looked at only after the decoder has worked off its queue;
        // earlier, packets could still be missing.
        ASSERT_TRUE(GraphSessionOf(session)->GetGraph()->Decoder().WaitIdle(20000));

        {
            std::lock_guard lock(log.mutex);
            ASSERT_EQ(log.packets.size(), kRepeats) << "each fragment reaches libavcodec once";
            for (const auto& packet : log.packets)
                EXPECT_EQ(packet, stream);
        }

        const std::string path = SnapshotPath("viewerman_snapshot");
        // A file left under the same name is removed first, so that ReadBmp cannot take an old
        // picture for the new one.
        std::remove(path.c_str());
        // Each char is widened by itself, which suits a path of plain ASCII characters.
        const std::wstring wide_path(path.begin(), path.end());
        ASSERT_TRUE(session->Snapshot(wide_path.c_str()));
        const viewerman_test::RgbPicture ours = viewerman_test::ReadBmp(path);
        const viewerman_test::RgbPicture reference =
            viewerman_test::DecodeFirstPicture(stream, fixture.codec == 4);
        // A failed reference decode is an empty picture of width 0. Stopping here keeps two empty
        // pictures from agreeing on their size.
        ASSERT_GT(reference.width, 0);
        EXPECT_EQ(ours.width, reference.width);
        EXPECT_EQ(ours.height, reference.height);
        // 40 dB means a mean squared error of about 6.5, or some 2.5 steps of 255 in a channel.
        // That leaves room for rounding in two separate colour conversions but not for a wrong
        // picture.
        EXPECT_GT(viewerman_test::Psnr(ours, reference), 40.0);
        std::remove(path.c_str());
    }
    // The hook refers to the local log, so it is taken off before the log goes out of scope.
    platform::video::SetDecodeHook(nullptr);
}

TEST(FixtureDecode, ASnapshotForAWindowTakesTheWindowsSize)
{
    viewerman_test::OpenLibrary library;
    const std::vector<uint8_t> stream = servermsg_test::ReadFrameFixture("main_640x480.h264");
    // Each call carries a whole frame as fragment 0. The start of a frame hands over the one
    // before it, so three of the four are with the decoder when the wait begins.
    for (uint32_t frame = 1; frame <= kRepeats; ++frame)
        ASSERT_TRUE(library.session->InputFrame(stream.data(), stream.size(), frame, 0, 640, 480, 4));
    ASSERT_TRUE(GraphSessionOf(library.session)->GetGraph()->Decoder().WaitIdle(20000));
    const std::string path = SnapshotPath("viewerman_window_snapshot");
    const std::wstring wide_path(path.begin(), path.end());
    ASSERT_TRUE(library.session->SnapshotToFile(wide_path.c_str(), library.parent->m_hWnd));
    const viewerman_test::RgbPicture scaled = viewerman_test::ReadBmp(path);
    EXPECT_EQ(scaled.width, 320);
    EXPECT_EQ(scaled.height, 240);
    // The same path is written again, now without a window, and the file must hold the picture at
    // its own width.
    ASSERT_TRUE(library.session->Snapshot(wide_path.c_str()));
    EXPECT_EQ(viewerman_test::ReadBmp(path).width, 640);
    std::remove(path.c_str());
}

// A picture held in a bitmap's 32-bit top-down rows, as 24-bit rows.
viewerman_test::RgbPicture PictureOf(HBITMAP bitmap)
{
    BITMAP info{};
    // The copy below steps 4 bytes a pixel, so another depth is turned away. The empty picture
    // then fails the size checks and gives -1 from Psnr.
    if (GetObjectW(bitmap, sizeof info, &info) == 0 || info.bmBitsPixel != 32)
        return {};
    std::vector<uint8_t> rows(static_cast<size_t>(info.bmWidthBytes) * static_cast<size_t>(info.bmHeight));
    if (GetBitmapBits(bitmap, static_cast<LONG>(rows.size()), rows.data()) != static_cast<LONG>(rows.size()))
        return {};
    viewerman_test::RgbPicture picture{info.bmWidth, info.bmHeight, {}};
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x) {
            // Rows are bmWidthBytes apart. At 640 pixels that is 2560 bytes, so pixel x = 3 of row
            // 2 starts at 5132. Its first three bytes are blue, green and red; the fourth is
            // dropped.
            const uint8_t* pixel = rows.data() + static_cast<size_t>(y) * info.bmWidthBytes + static_cast<size_t>(x) * 4;
            picture.bgr.insert(picture.bgr.end(), pixel, pixel + 3);
        }
    return picture;
}

// The snapshot the analysis child paints comes in memory: the picture the snapshot file holds,
// whole and at its own size, and nothing before the first picture.
TEST(FixtureDecode, ASnapshotBitmapHoldsThePictureOfTheSnapshotFile)
{
    viewerman_test::OpenLibrary library;
    const std::vector<uint8_t> stream = servermsg_test::ReadFrameFixture("main_640x480.h264");
    // Frame 1 is not complete for the session until frame 2 begins, hence no bitmap yet.
    ASSERT_TRUE(library.session->InputFrame(stream.data(), stream.size(), 1, 0, 640, 480, 4));
    EXPECT_EQ(library.session->SnapshotBitmap(), nullptr) << "no picture yet";
    for (uint32_t frame = 2; frame <= kRepeats; ++frame)
        ASSERT_TRUE(library.session->InputFrame(stream.data(), stream.size(), frame, 0, 640, 480, 4));
    ASSERT_TRUE(GraphSessionOf(library.session)->GetGraph()->Decoder().WaitIdle(20000));

    HBITMAP bitmap = library.session->SnapshotBitmap();
    ASSERT_NE(bitmap, nullptr);
    const viewerman_test::RgbPicture in_memory = PictureOf(bitmap);
    // The caller owns the bitmap and deletes it; the pixels have been copied out by now.
    DeleteObject(bitmap);
    const std::string path = SnapshotPath("viewerman_memory_snapshot");
    const std::wstring wide_path(path.begin(), path.end());
    ASSERT_TRUE(library.session->Snapshot(wide_path.c_str()));
    const viewerman_test::RgbPicture in_file = viewerman_test::ReadBmp(path);
    std::remove(path.c_str());
    EXPECT_EQ(in_memory.width, 640);
    EXPECT_EQ(in_memory.height, 480);
    // The bound is tighter than the 40 dB against the reference, because both pictures come from
    // the same session's decoder.
    EXPECT_GT(viewerman_test::Psnr(in_memory, in_file), 45.0);
    EXPECT_GT(viewerman_test::Psnr(in_memory, viewerman_test::DecodeFirstPicture(stream, true)), 40.0);
    // Each call hands out a bitmap of its own.
    HBITMAP again = library.session->SnapshotBitmap();
    EXPECT_NE(again, nullptr);
    DeleteObject(again);
}

TEST(FixtureDecode, DamagedInputGivesNoPictureAndNoCrash)
{
    viewerman_test::OpenLibrary library;
    ViewerMan::IVideoSession* session = library.session;
    std::vector<uint8_t> stream = servermsg_test::ReadFrameFixture("main_640x480.h264");
    // Every 7th byte flipped: the stream stays recognisable but is broken throughout.
    for (size_t i = 0; i < stream.size(); i += 7)
        stream[i] ^= 0x5A;
    const std::vector<uint8_t> junk(5000, 0xFF);
    for (uint32_t frame = 1; frame <= 4; ++frame) {
        // Frames 1 and 3 are the damaged stream, frames 2 and 4 the junk. InputFrame still returns
        // true for both, as it judges the fragment and not the bitstream in it.
        const auto& bytes = frame % 2 ? stream : junk;
        EXPECT_TRUE(session->InputFrame(bytes.data(), bytes.size(), frame, 0, 640, 480, 4));
    }
    ASSERT_TRUE(GraphSessionOf(session)->GetGraph()->Decoder().WaitIdle(20000));
    platform::ProcessEvents();
    EXPECT_NE(session->GetVideoWindow(), nullptr);
}

TEST(FixtureDecode, PicturesOverTheSizeCapAreRefused)
{
    viewerman_test::OpenLibrary library;
    ViewerMan::IVideoSession* session = library.session;
    const uint8_t byte = 0;
    // One pixel over 8192 on one side is enough for a refusal, and no window is made. The same
    // session then takes 8192 x 8192, so the refusal does not spoil it.
    EXPECT_FALSE(session->InputFrame(&byte, 1, 1, 0, 8193, 100, 4));
    EXPECT_EQ(session->GetVideoWindow(), nullptr);
    EXPECT_TRUE(session->InputFrame(&byte, 1, 2, 0, 8192, 8192, 4));
}

TEST(FixtureDecode, ThermalFormatsHaveNoDecoderAndFailToStart)
{
    viewerman_test::OpenLibrary library;
    ViewerMan::IVideoSession* session = library.session;
    const uint8_t byte = 0;
    // The four codec numbers are tried on one session with the same frame number, so each failed
    // start must leave no window behind for the next.
    for (int codec = 5; codec <= 8; ++codec) {
        EXPECT_FALSE(session->InputFrame(&byte, 1, 1, 0, 320, 240, codec)) << codec;
        EXPECT_EQ(session->GetVideoWindow(), nullptr);
    }
}

}  // namespace
