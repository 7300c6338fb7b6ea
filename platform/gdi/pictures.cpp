#include "pictures.h"

#include "bitmaps.h"
#include "qt_gdi.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>

namespace {

// Pictures larger than this are refused before they are decoded.
constexpr long long kMaxStillPixels = 64LL * 1024 * 1024;

bool AcceptedStillFormat(const QByteArray& format)
{
    return format == "bmp" || format == "jpeg" || format == "gif" || format == "png";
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
    if (!AcceptedStillFormat(reader.format()))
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
