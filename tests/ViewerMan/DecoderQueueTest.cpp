// The decoder object on its own: a stalled decoder drops frames up to the next key frame,
// frames after an extension block are decoded without it, and pictures reach the window by
// the posted new-picture message.

#include "IndependentDecode.h"
#include "ServerConn/FrameFixtures.h"
#include "TestWindows.h"
#include "platform/gdi/bitmaps.h"
#include "platform/ui/qt_windows.h"
#include "platform/video/frame_decoder.h"

#include <QColor>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// Records the packets handed to libavcodec; can hold the decoding thread at its first one.
struct HookGate {
    std::mutex mutex;
    std::condition_variable changed;
    // The test's request to stop the decoding thread; holding is the thread's answer that it has
    // stopped. Both, like packets, are guarded by mutex.
    bool hold = false;
    bool holding = false;
    std::vector<std::vector<uint8_t>> packets;

    HookGate()
    {
        platform::video::SetDecodeHook([this](const uint8_t* data, size_t length) {
            std::unique_lock lock(mutex);
            // Copied, because the test compares the packets long after this call has returned.
            packets.emplace_back(data, data + length);
            holding = hold;
            changed.notify_all();
            // The wait gives up the mutex, so WaitHolding and Release can take it while the
            // decoding thread is stopped here.
            changed.wait(lock, [this] { return !hold; });
            holding = false;
        });
    }
    // The hook captures this, so it has to be removed before the gate goes away.
    ~HookGate() { platform::video::SetDecodeHook(nullptr); }
    void WaitHolding()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return holding; });
    }
    void Release()
    {
        std::lock_guard lock(mutex);
        // Later packets pass without stopping, as the hook takes holding from this flag each time.
        hold = false;
        changed.notify_all();
    }
};

std::vector<uint8_t> NonKeyFrame(uint8_t tag)
{
    return {0, 0, 0, 1, 0x41, 0x9A, tag, 0x10, 0x20};  // a non-IDR slice
}

TEST(DecoderQueue, AStalledDecoderDropsUpToTheNextKeyFrame)
{
    HookGate gate;
    gate.hold = true;
    auto decoder = platform::video::CreateFrameDecoder();
    // Declared after the decoder and so destroyed before it, which frees the thread even when a
    // failed ASSERT leaves the test early.
    struct ReleaseOnExit {
        HookGate& gate;
        ~ReleaseOnExit() { gate.Release(); }
    } release_on_exit{gate};  // the decoder cannot end while its thread is held
    auto& source = static_cast<platform::video::ISourceControlEx&>(*decoder);
    ASSERT_TRUE(source.SetFormat(3));
    const std::vector<uint8_t> key = servermsg_test::ReadFrameFixture("baseline_352x288.h264");
    const auto push = [&](const std::vector<uint8_t>& frame) { return source.PushData(frame.data(), frame.size(), 0); };

    ASSERT_TRUE(push(key));
    ASSERT_TRUE(push(NonKeyFrame(0)));  // hands the key frame over: the decoder holds on it
    // The frames below pile up only once the thread is known to be stopped; otherwise it could go
    // on taking them from the queue.
    gate.WaitHolding();
    for (uint8_t tag = 1; tag <= platform::video::kMaxQueuedFrames + 4; ++tag)
        ASSERT_TRUE(push(NonKeyFrame(tag)));  // the queue fills, then empties and frames are skipped
    // A key frame ends the skipping, since it can be decoded without the frames that were dropped.
    ASSERT_TRUE(push(key));
    ASSERT_TRUE(push(NonKeyFrame(99)));  // hands over the second key frame
    gate.Release();
    ASSERT_TRUE(decoder->WaitIdle(20000));

    std::lock_guard lock(gate.mutex);
    // Only the two key frames arrive. The delta frames in between were dropped, and frame 99 has
    // no successor that would hand it over.
    ASSERT_EQ(gate.packets.size(), 2u);
    EXPECT_EQ(gate.packets[0], key);
    EXPECT_EQ(gate.packets[1], key);
}

TEST(DecoderQueue, AnExtensionBlockIsSkippedBeforeDecoding)
{
    HookGate gate;
    struct Case {
        const char* fixture;
        int format;
    };
    for (const Case c : {Case{"mpeg4_352x288.m4v", 1}, Case{"main_640x480.h264", 2}}) {
        SCOPED_TRACE(c.fixture);
        {
            // The gate is shared by both passes, so the packets of the first are cleared.
            std::lock_guard lock(gate.mutex);
            gate.packets.clear();
        }
        const std::vector<uint8_t> stream = servermsg_test::ReadFrameFixture(c.fixture);
        std::vector<uint8_t> frame = {6, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE};  // 6 bytes counting its length byte
        frame.insert(frame.end(), stream.begin(), stream.end());
        auto decoder = platform::video::CreateFrameDecoder();
        auto& source = static_cast<platform::video::ISourceControlEx&>(*decoder);
        ASSERT_TRUE(source.SetFormat(c.format));
        ASSERT_TRUE(source.PushData(frame.data(), 100, 0));
        // The last argument numbers the fragments of a frame: 0 begins one and 1 continues it.
        ASSERT_TRUE(source.PushData(frame.data() + 100, frame.size() - 100, 1));
        // Fragment 2 would be next, so 3 is refused. The packet still equals the stream at the
        // end, so the refusal does no harm to the frame.
        EXPECT_FALSE(source.PushData(frame.data(), 4, 3));
        const uint8_t short_block[] = {200, 1, 2};  // claims more than the frame holds
        // This fragment 0 hands the finished frame over. Its own block claims 200 bytes where the
        // frame has 3, so it must not reach libavcodec.
        ASSERT_TRUE(source.PushData(short_block, sizeof short_block, 0));
        // One more beginning hands over the short frame as well; without it, the short frame would
        // still be waiting and the test would prove nothing about it.
        ASSERT_TRUE(source.PushData(frame.data(), 4, 0));
        ASSERT_TRUE(decoder->WaitIdle(20000));
        std::lock_guard lock(gate.mutex);
        ASSERT_EQ(gate.packets.size(), 1u);
        EXPECT_EQ(gate.packets[0], stream);
    }
}

// The 32-bit pixels of a bitmap, top-down rows.
std::vector<uint32_t> PixelsOf(HBITMAP bitmap, int& width)
{
    BITMAP info{};
    GetObjectW(bitmap, sizeof(info), &info);
    width = info.bmWidth;
    std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    // GetBitmapBits counts bytes, hence four for each 32-bit pixel.
    GetBitmapBits(bitmap, static_cast<LONG>(pixels.size() * 4), pixels.data());
    return pixels;
}

TEST(DecoderQueue, OverlayTextsAreDrawnIntoTheirCorner)
{
    const std::vector<uint8_t> stream = servermsg_test::ReadFrameFixture("main_640x480.h264");
    auto decoder = platform::video::CreateFrameDecoder();
    auto& source = static_cast<platform::video::ISourceControlEx&>(*decoder);
    ASSERT_TRUE(source.SetFormat(3));
    const auto picture = [&] {
        // Enough frames for a decoder that holds pictures back for reordering.
        for (int i = 0; i < 5; ++i)
            source.PushData(stream.data(), stream.size(), 0);
        decoder->WaitIdle(20000);
        HBITMAP bitmap = nullptr;
        EXPECT_EQ(decoder->GetFrameBitmap(&bitmap), 0);
        // The caller owns the bitmap and deletes it at the end of the test.
        return bitmap;
    };
    // Taken before the overlay is set. Both pictures come from the same stream, so the pixels that
    // differ are the text.
    HBITMAP plain = picture();
    decoder->SetOverlayText(L"Camera 1 \u2014 lobby", 0);
    // Position 9 is not a corner the decoder knows, so this text must leave the picture as it is.
    decoder->SetOverlayText(L"ignored", 9);
    HBITMAP marked = picture();
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(marked, nullptr);
    int width = 0;
    const std::vector<uint32_t> a = PixelsOf(plain, width);
    const std::vector<uint32_t> b = PixelsOf(marked, width);
    int top_left = 0;
    int elsewhere = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int x = static_cast<int>(i % width);
        const int y = static_cast<int>(i / width);
        // Differences inside the upper left 320 x 40 pixels are counted apart from those in the
        // rest of the picture, where none may occur.
        if (a[i] != b[i])
            ++(x < 320 && y < 40 ? top_left : elsewhere);
    }
    EXPECT_GT(top_left, 20);
    EXPECT_EQ(elsewhere, 0);
    DeleteObject(plain);
    DeleteObject(marked);
}

COLORREF CentreOf(HWND window)
{
    const QImage image = platform::ui::GrabWindow(window);
    const QColor c = QColor::fromRgb(image.pixel(image.width() / 2, image.height() / 2));
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

TEST(DecoderQueue, PicturesReachBothKindsOfWindowByMessage)
{
    const std::vector<uint8_t> stream = servermsg_test::ReadFrameFixture("main_640x480.h264");
    const viewerman_test::RgbPicture reference = viewerman_test::DecodeFirstPicture(stream, true);
    // Row times width plus column, at three bytes a pixel: in a 640 x 480 picture the centre (320,
    // 240) starts at byte 461760.
    const size_t centre = (static_cast<size_t>(reference.height / 2) * reference.width + reference.width / 2) * 3;
    for (const bool with_graph : {true, false}) {
        SCOPED_TRACE(with_graph ? "graph" : "no graph");
        auto parent = viewerman_test::MakeParent(640, 480);
        ViewerMan::IVideoManage* manage = ViewerMan::CreateVideoManage();
        ViewerMan::IVideoSession* session = with_graph ? manage->CreateSession(parent->m_hWnd, 0, 0, 640, 480)
                                                       : manage->CreateSessionNoDS(parent->m_hWnd, 0, 0, 640, 480);
        for (uint32_t frame = 1; frame <= 4; ++frame)
            ASSERT_TRUE(session->InputFrame(stream.data(), stream.size(), frame, 0, 640, 480, 4));
        // The reference stores blue first, so the three bytes are read backwards.
        const COLORREF expected = RGB(reference.bgr[centre + 2], reference.bgr[centre + 1], reference.bgr[centre]);
        // The picture arrives by a posted message, so events have to be processed until it shows.
        // A difference below 12 in each channel allows for rounding between two separate decoding
        // paths.
        const bool shown = platform::ProcessEventsUntil(
            [&] {
                const COLORREF c = CentreOf(session->GetVideoWindow());
                return std::abs(GetRValue(c) - GetRValue(expected)) < 12 &&
                       std::abs(GetGValue(c) - GetGValue(expected)) < 12 &&
                       std::abs(GetBValue(c) - GetBValue(expected)) < 12;
            },
            10000);
        EXPECT_TRUE(shown);
        // Done while the parent window still exists, as the session's window was created inside
        // it.
        ViewerMan::DestroyVideoManage(manage);
    }
}

}  // namespace
