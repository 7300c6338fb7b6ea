/*
 * Keeps the table of live fonts, each pairing the description asked for with the QFont that draws
 * it. Both ways of making a font go through Register, which builds the QFont and files it under
 * its own address. Every later call looks the handle up with Find while holding g_mutex. Text
 * extents are measured on first request and kept with the font until it is deleted.
 */
#include "qt_fonts.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace {

struct FontObject {
    // Returned by GetObjectW as asked for, so it never shows the substitute family or a point size
    // given separately.
    LOGFONTW description;
    QFont font;
    // Where its glyphs reach, each measured on first use (see FaceExtremes).
    std::optional<QRect> latin_reach;
    std::optional<QRect> chinese_reach;
    // The tight box of "Hg", filled in by FaceCapitals; the g carries it below the baseline.
    std::optional<QRect> capitals;
};

// Handles are the objects' addresses; only handles in this table are live.
std::mutex g_mutex;
// Never destroyed: fonts held by objects with static lifetime are deleted at exit, after
// anything made later would be gone.
std::unordered_map<HFONT, std::unique_ptr<FontObject>>& Fonts()
{
    // Callers must hold g_mutex while they use the returned table.
    static auto* fonts = new std::unordered_map<HFONT, std::unique_ptr<FontObject>>();
    return *fonts;
}

// Maps onto Qt's range of 1 to 1000: 0 (FW_DONTCARE) becomes normal, 700 stays 700, and 1200
// becomes 1000.
QFont::Weight QtWeight(LONG weight)
{
    if (weight <= 0)
        return QFont::Normal;
    return static_cast<QFont::Weight>(std::clamp<LONG>(weight, 1, 1000));
}

QFont MakeQtFont(const LOGFONTW& description)
{
    QStringList families;
    for (const std::wstring& family : platform::FontFamiliesFor(description.lfFaceName))
        families.push_back(QString::fromStdWString(family));
    QFont font;
    font.setFamilies(families);
    // Only the magnitude counts: -16 and 16 both give 16 pixels, and 0 leaves Qt's default size.
    if (description.lfHeight < 0)
        font.setPixelSize(-description.lfHeight);
    else if (description.lfHeight > 0)
        font.setPixelSize(description.lfHeight);
    font.setWeight(QtWeight(description.lfWeight));
    font.setItalic(description.lfItalic != 0);
    font.setUnderline(description.lfUnderline != 0);
    font.setStrikeOut(description.lfStrikeOut != 0);
    return font;
}

// The furthest glyphs of each kind of text, as line_chars.cpp bounds it: accented capitals, the
// deepest descenders and brackets; Chinese, and the full-width forms that reach further.
QRect LatinReach(const QFont& font)
{
    const QFontMetrics metrics(font);
    // Spans the font's full line around the baseline at y 0: ascent 12 and descent 3 give y -12
    // and height 15. The glyph box can only enlarge it.
    const QRect line(0, -metrics.ascent(), 1, metrics.ascent() + metrics.descent());
    return line.united(metrics.tightBoundingRect(QString::fromUtf8("\u00c5\u00c9\u00ce\u00d6\u00d1gjpqy|_()[]{}@\u20ac")));
}

// Starts from the Latin reach, so the result is never smaller than that.
QRect ChineseReach(const QFont& font, const QRect& latin)
{
    return latin.united(QFontMetrics(font).tightBoundingRect(
        QString::fromUtf8("\u6444\u50cf\u673a\u8bbe\u7f6e\u5df2\u8fde\u63a5\uff4a\uff3e\uffe8")));
}

HFONT Register(const LOGFONTW& description, double point_size)
{
    auto object = std::make_unique<FontObject>();
    object->description = description;
    // The face name always ends within its field.
    object->description.lfFaceName[LF_FACESIZE - 1] = L'\0';
    object->font = MakeQtFont(object->description);
    // A positive point size overrides the pixel size set from lfHeight.
    if (point_size > 0)
        object->font.setPointSizeF(point_size);
    // Moving the unique_ptr into the table leaves the object where it is, so the address stays
    // valid as the handle.
    auto handle = reinterpret_cast<HFONT>(object.get());
    std::lock_guard lock(g_mutex);
    Fonts().emplace(handle, std::move(object));
    return handle;
}

// The caller must hold g_mutex; the result lasts until the font is erased.
FontObject* Find(HFONT font)
{
    const auto found = Fonts().find(font);
    return found == Fonts().end() ? nullptr : found->second.get();
}

}  // namespace

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    if (font == nullptr)
        return nullptr;
    return Register(*font, 0);
}

BOOL DeleteObject(HFONT font)
{
    std::lock_guard lock(g_mutex);
    // A null or already deleted handle is not in the table, so it erases nothing and gives FALSE.
    return Fonts().erase(font) == 1 ? TRUE : FALSE;
}

int GetObjectW(HFONT font, int size, LPVOID buffer)
{
    std::lock_guard lock(g_mutex);
    const FontObject* object = Find(font);
    if (object == nullptr || size < 0)
        return 0;
    if (buffer == nullptr)
        return static_cast<int>(sizeof(LOGFONTW));
    // A short buffer gets a truncated description: size 10 copies the first 10 bytes.
    const size_t copied = std::min(static_cast<size_t>(size), sizeof(LOGFONTW));
    std::memcpy(buffer, &object->description, copied);
    return static_cast<int>(copied);
}

namespace platform {

// The lock covers only the lookup, so the pointer must not be used once DeleteObject has run for
// this font.
const QFont* QtFontOf(HFONT font)
{
    std::lock_guard lock(g_mutex);
    const FontObject* object = Find(font);
    return object == nullptr ? nullptr : &object->font;
}

std::optional<QRect> FaceExtremes(HFONT font, LineSample sample)
{
    std::lock_guard lock(g_mutex);
    FontObject* object = Find(font);
    if (object == nullptr || sample == LineSample::kNone)
        return std::nullopt;
    // Measured even for a Chinese sample, whose reach is built on this one.
    if (!object->latin_reach)
        object->latin_reach = LatinReach(object->font);
    if (sample == LineSample::kLatin)
        return object->latin_reach;
    if (!object->chinese_reach)
        object->chinese_reach = ChineseReach(object->font, *object->latin_reach);
    return object->chinese_reach;
}

// An unknown handle gives a null rectangle.
QRect FaceCapitals(HFONT font)
{
    std::lock_guard lock(g_mutex);
    FontObject* object = Find(font);
    if (object == nullptr)
        return {};
    if (!object->capitals)
        object->capitals = QFontMetrics(object->font).tightBoundingRect(QStringLiteral("Hg"));
    return *object->capitals;
}

// A size of 0 or less falls back to the height in the description.
HFONT CreateFontAtPointSize(const LOGFONTW& font, double point_size)
{
    return Register(font, point_size);
}

}  // namespace platform
