#include "pictures.h"

#include "bitmaps.h"
#include "qt_gdi.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Pictures larger than this are refused before they are decoded.
constexpr long long kMaxStillPixels = 64LL * 1024 * 1024;

bool AcceptedStillFormat(const QByteArray& format)
{
    return format == "bmp" || format == "jpeg" || format == "gif" || format == "png";
}

uint32_t LittleEndian(std::string_view bytes, size_t at, size_t width)
{
    uint32_t value = 0;
    for (size_t i = width; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Qt draws what a cut BMP or JPEG holds and leaves the rest blank, without an error: an
// uncompressed BMP whose rows go past the end, or a JPEG without its end marker, is cut.
bool CutShort(const QByteArray& format, std::string_view bytes)
{
    if (format == "jpeg") {
        constexpr size_t kTail = 64;  // room for padding after the end marker
        return bytes.substr(bytes.size() - std::min(bytes.size(), kTail)).find("\xFF\xD9") == std::string_view::npos;
    }
    constexpr size_t kInfoHeaderEnd = 34;
    if (format != "bmp" || bytes.size() < kInfoHeaderEnd || LittleEndian(bytes, 14, 4) < 40)
        return false;
    const uint32_t compression = LittleEndian(bytes, 30, 4);
    if (compression != 0 && compression != 3)
        return false;
    const long long width = static_cast<int32_t>(LittleEndian(bytes, 18, 4));
    const long long height = static_cast<int32_t>(LittleEndian(bytes, 22, 4));
    const long long bits = LittleEndian(bytes, 28, 2);
    const long long stride = (std::llabs(width) * bits + 31) / 32 * 4;
    const long long rows_start = LittleEndian(bytes, 10, 4);
    const long long size = static_cast<long long>(bytes.size());
    if (rows_start > size)
        return true;
    // Divided, not multiplied: a header's width and height may claim more rows than any sum holds.
    return stride != 0 && std::llabs(height) > (size - rows_start) / stride;
}

}  // namespace

namespace platform {

HBITMAP DecodePicture(const void* bytes, std::size_t size)
{
    if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT32_MAX))
        return nullptr;
    const QByteArray data = QByteArray::fromRawData(static_cast<const char*>(bytes), static_cast<qsizetype>(size));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!AcceptedStillFormat(reader.format()) ||
        CutShort(reader.format(), std::string_view(static_cast<const char*>(bytes), size)))
        return nullptr;
    const QSize declared = reader.size();
    if (declared.isValid() && static_cast<long long>(declared.width()) * declared.height() > kMaxStillPixels)
        return nullptr;
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, decoded.width(), decoded.height());
    QImage* target = QtImageOf(bitmap);
    if (target == nullptr)
        return nullptr;
    // Transparent parts keep the new bitmap's black.
    QPainter painter(target);
    painter.drawImage(0, 0, decoded);
    return bitmap;
}

}  // namespace platform
