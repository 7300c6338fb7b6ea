/*
 * Decodes pictures from memory and checks their size, frames, delays and drawing. The input is
 * made on the spot: Qt encodes the still formats, and MakeGif builds the animated files byte by
 * byte. Both pass through Decode, which yields null for data that is refused, so each test checks
 * the pointer before using the picture.
 */
#include "GifFixture.h"

#include "gdi/dc.h"
#include "gdi/picture_frames.h"
#include "gdi/qt_gdi.h"
#include "gdi/text.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// QBuffer writes into the local byte array, which is then copied into the vector type that Decode
// and MakeGif share.
std::vector<std::uint8_t> Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::unique_ptr<platform::PictureFrames> Decode(const std::vector<std::uint8_t>& bytes)
{
    return platform::PictureFrames::FromMemory(bytes.data(), bytes.size());
}

} // namespace

TEST(PictureFrames, AnimatedGifGivesEveryFrameAndItsDelay)
{
    // A COLORREF holds red in its lowest byte, so these are red, green and blue. GetPixel returns
    // the same layout and can be compared directly.
    const std::vector<COLORREF> colours{0x0000FF, 0x00FF00, 0xFF0000};
    const auto picture = Decode(gif_fixture::MakeGif(20, 10, colours, {10, 25, 0}));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 20);
    EXPECT_EQ(picture->Height(), 10);
    ASSERT_EQ(picture->FrameCount(), 3u);
    // A frame the file gives no time is shown for 100 ms, as browsers do.
    EXPECT_EQ(picture->FrameDelays(), (std::vector<unsigned>{10, 25, 10}));

    // Each frame draws its own colour.
    HBITMAP target = CreateCompatibleBitmap(nullptr, 20, 10);
    HDC dc = CreateCompatibleDC(nullptr);
    // A memory DC draws into whichever bitmap is selected, so this must come before DrawFrame.
    SelectObject(dc, target);
    for (unsigned i = 0; i < 3; ++i) {
        ASSERT_TRUE(picture->DrawFrame(dc, i, 0, 0, 20, 10));
        EXPECT_EQ(GetPixel(dc, 10, 5), colours[i]) << i;
    }
    // Frames count from 0, so 3 is the first index past the end and must be refused.
    EXPECT_FALSE(picture->DrawFrame(dc, 3, 0, 0, 20, 10));
    // The DC goes first because GDI does not delete a bitmap that is still selected into one.
    DeleteDC(dc);
    DeleteObject(target);
}

TEST(PictureFrames, StillPicturesAndGifsWithoutDelays)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    struct Case {
        std::vector<std::uint8_t> bytes;
        unsigned frames;
        unsigned delay;
    };
    // Formats without animation report a delay of 0, while a GIF reports 10 even with a single
    // frame. The last row therefore expects the delays {10, 10}.
    const Case cases[] = {
        {Encoded(image, "BMP"), 1, 0},
        {Encoded(image, "PNG"), 1, 0},
        {Encoded(image, "JPEG"), 1, 0},
        {Encoded(image, "ICO"), 1, 0},
        {gif_fixture::MakeGif(8, 4, {0x112233}, {}), 1, 10},
        {gif_fixture::MakeGif(8, 4, {0x112233, 0x445566}, {}), 2, 10},
    };
    for (const Case& c : cases) {
        const auto picture = Decode(c.bytes);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->FrameCount(), c.frames);
        EXPECT_EQ(picture->FrameDelays(), std::vector<unsigned>(c.frames, c.delay));
        EXPECT_EQ(picture->Width(), 8);
    }
}

TEST(PictureFrames, HimetricSizeAtTheScreenResolution)
{
    QImage image(96, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto picture = Decode(Encoded(image, "PNG"));
    ASSERT_NE(picture, nullptr);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // HIMETRIC units are hundredths of a millimetre, 2540 to the inch. At 96 dots per inch, 96
    // pixels give 2540, and (2540 * 96 + 1270) / 2540 is 96 again; the added 1270 is half a
    // divisor and rounds to the nearest pixel.
    const SIZE size = picture->HimetricSize();
    // Back to pixels as a picture's user converts it.
    EXPECT_EQ((size.cx * dpi + 1270) / 2540, 96);
    EXPECT_EQ((size.cy * dpi + 1270) / 2540, 48);
}

TEST(PictureFrames, RefusesWhatIsNoPicture)
{
    const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
    EXPECT_EQ(Decode(text), nullptr);
    std::vector<std::uint8_t> cut = gif_fixture::MakeGif(8, 4, {0x112233}, {5});
    // Twenty bytes keep the 13 bytes of signature and screen description plus 7 bytes of the
    // colour table. The start looks like a GIF, so the refusal must come from the missing rest.
    cut.resize(20);
    EXPECT_EQ(Decode(cut), nullptr);
    // A null pointer is refused even when the length claims data, and a file that can't be opened
    // gives null too.
    EXPECT_EQ(platform::PictureFrames::FromMemory(nullptr, 4), nullptr);
    EXPECT_EQ(platform::PictureFrames::FromFile(L"/nonexistent/wait.gif"), nullptr);
}
