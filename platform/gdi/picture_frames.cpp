/*
 * Decodes a picture into a list of frames with matching delays, then reports its size and draws
 * single frames. FromFile only reads the bytes and passes them to FromMemory, which does the
 * checking and decoding. Limits apply at each stage: file length, declared size, then the running
 * total of decoded pixels. A finished object has at least one frame, and its width and height are
 * those of the first.
 */
#include "picture_frames.h"

#include "dc.h"
#include "gdi_objects.h"
#include "text.h"

#include "platform/files/file_problems.h"
#include "platform/files/files.h"
#include "platform/files/regular_file.h"
#include "platform/files/path_bytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace {

// Pictures larger than this, all frames together, are refused.
constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;
constexpr long long kMaxFileBytes = 256LL * 1024 * 1024;

// Qt can have further format plugins installed; this list keeps the accepted set the same whatever
// is there.
bool Accepted(const QByteArray& format)
{
    return format == "bmp" || format == "jpeg" || format == "gif" || format == "png" || format == "ico";
}

// The result is above zero, which HimetricSize relies on when it divides by it.
int ScreenPixelsPerInch(int index)
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, index);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

}  // namespace

namespace platform {

std::unique_ptr<PictureFrames> PictureFrames::FromMemory(const void* bytes, std::size_t size)
{
    if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX))
        return nullptr;
    QBuffer buffer;
    buffer.setData(QByteArray(static_cast<const char*>(bytes), static_cast<qsizetype>(size)));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The bytes decide the format; a memory buffer has no file name to go by.
    reader.setDecideFormatFromContent(true);
    if (!Accepted(reader.format()))
        return nullptr;
    // The size comes from the header, so an oversized picture is refused before its pixels are
    // decoded. An invalid size passes here and is caught by the total in the loop.
    const QSize declared = reader.size();
    if (declared.isValid() && static_cast<long long>(declared.width()) * declared.height() > kMaxPicturePixels)
        return nullptr;
    auto picture = std::unique_ptr<PictureFrames>(new PictureFrames);
    long long pixels = 0;
    // An icon file holds one picture per size; the first is the icon.
    const bool one_picture = reader.format() != "gif";
    for (;;) {
        const QImage frame = reader.read();
        if (frame.isNull())
            break;
        // The declared size covers one frame, so an animation of many modest frames is stopped
        // only by this sum.
        pixels += static_cast<long long>(frame.width()) * frame.height();
        if (pixels > kMaxPicturePixels)
            return nullptr;
        const int delay_ms = one_picture ? 0 : reader.nextImageDelay();
        picture->frames_.push_back(frame.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // Qt gives milliseconds and the list holds hundredths of a second: 70 becomes 7. One delay
        // is pushed per frame, so both lists share an index.
        picture->delays_.push_back(delay_ms > 0 ? static_cast<unsigned>(delay_ms / 10) : 0u);
        if (one_picture || !reader.canRead())
            break;
    }
    if (picture->frames_.empty())
        return nullptr;
    picture->width_ = picture->frames_.front().width();
    picture->height_ = picture->frames_.front().height();
    return picture;
}

std::unique_ptr<PictureFrames> PictureFrames::FromFile(const std::wstring& path)
{
    const std::string native = NativePath(PathBytes(path));
    const RegularFileResult opened = OpenRegularFile(native);
    if (opened.file == nullptr) {
        if (!opened.missing)
            ReportFileProblem(native, opened.why);
        return nullptr;
    }
    // The file is closed on every return below.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(opened.file, &std::fclose);
    // Seeking to the end measures the file; a failed seek counts as -1 and is refused together
    // with an empty file.
    const long length = std::fseek(file.get(), 0, SEEK_END) == 0 ? std::ftell(file.get()) : -1;
    if (length <= 0 || length > kMaxFileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return nullptr;
    std::vector<char> bytes(static_cast<std::size_t>(length));
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return nullptr;
    return FromMemory(bytes.data(), bytes.size());
}

SIZE PictureFrames::HimetricSize() const
{
    // Adding half the dpi rounds to nearest: 96 pixels at 96 dpi give 2540, and one pixel gives
    // 26. The 64-bit product keeps large widths from overflowing.
    const auto himetric = [](int pixels, int dpi) {
        return static_cast<LONG>((static_cast<long long>(pixels) * 2540 + dpi / 2) / dpi);
    };
    return SIZE{himetric(width_, ScreenPixelsPerInch(LOGPIXELSX)), himetric(height_, ScreenPixelsPerInch(LOGPIXELSY))};
}

BOOL PictureFrames::DrawFrame(HDC dc, unsigned index, int x, int y, int width, int height) const
{
    QImage* surface = detail::SurfaceOf(dc);
    // An empty or negative target size is refused, so a frame is not drawn mirrored.
    if (surface == nullptr || index >= frames_.size() || width <= 0 || height <= 0)
        return FALSE;
    QPainter painter(surface);
    painter.drawImage(QRect(x, y, width, height), frames_[index]);
    return TRUE;
}

}  // namespace platform
