#include "gdi/text.h"

#include "platform/core/color.h"
#include "gdi/dc.h"
#include "gdi/gdi_objects.h"
#include "gdi/pens.h"
#include "gdi/qt_fonts.h"
#include "gdi/text_fit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>
#include <optional>

using platform::detail::DcObject;

namespace {

HFONT DefaultFont()
{
    static HFONT font = [] {
        LOGFONTW description{};
        description.lfHeight = -12;
        description.lfWeight = FW_NORMAL;
        description.lfCharSet = DEFAULT_CHARSET;
        return CreateFontIndirectW(&description);
    }();
    return font;
}

QFont FontOf(const DcObject& dc)
{
    if (const QFont* font = platform::QtFontOf(dc.font))
        return *font;
    const QFont* fallback = platform::QtFontOf(DefaultFont());
    return fallback != nullptr ? *fallback : QFont();
}

// The handle of the font FontOf gives.
HFONT FaceOf(const DcObject& dc)
{
    return platform::QtFontOf(dc.font) != nullptr ? dc.font : DefaultFont();
}

QString ToQString(LPCWSTR text, int count)
{
    if (text == nullptr)
        return {};
    const size_t length = count < 0 ? std::wcslen(text) : static_cast<size_t>(count);
    return QString::fromWCharArray(text, static_cast<qsizetype>(length));
}

// "&&" is "&", a lone "&" marks the next letter and is not drawn.
QString WithoutPrefixes(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                out += u'&', ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

struct Line {
    QString text;
    int width;
};

std::vector<Line> LayOut(const QString& text, const QFont& font, UINT format, int width)
{
    const QFontMetrics metrics(font);
    std::vector<Line> lines;
    const bool single = (format & DT_SINGLELINE) != 0;
    QString body = text;
    if (single)
        body.replace(u'\n', u' ').remove(u'\r');
    const QStringList paragraphs = single ? QStringList{body} : body.remove(u'\r').split(u'\n');
    for (const QString& paragraph : paragraphs) {
        // A line as wide as its measured extent fits: the layout's fractional advances must
        // not break what GetTextExtent says fits.
        const int whole = metrics.horizontalAdvance(paragraph);
        if (!(format & DT_WORDBREAK) || single || paragraph.isEmpty() || whole <= width) {
            lines.push_back({paragraph, whole});
            continue;
        }
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            QString part = paragraph.mid(line.textStart(), line.textLength());
            while (part.endsWith(u' '))
                part.chop(1);
            lines.push_back({part, metrics.horizontalAdvance(part)});
        }
        layout.endLayout();
    }
    return lines;
}

// The pixels that a line drawn at `baseline` covers at least half: what a reader sees of its
// glyphs. The font's bounding boxes round outwards, and a fringe of faint pixels beside a
// letter is no part of it. The line is drawn in its tight box and a margin, a line wider each
// way for each mark stacked on a letter, which the box leaves out; where the toolkit gives no
// box (glyphs of a family it measures by another), in its line.
QRect InkOf(const QString& line, const QFont& font, QPoint baseline)
{
    constexpr int kMostStacked = 8;  // a taller stack of marks is measured no further
    const QFontMetrics metrics(font);
    QRect box = metrics.tightBoundingRect(line);
    if (box.isEmpty())
        box = QRect(0, -metrics.ascent(), metrics.horizontalAdvance(line), metrics.height());
    if (box.isEmpty())
        return {};
    const int margin = 2 + std::min(platform::CharactersOf(line).marks, kMostStacked) * metrics.height();
    box.adjust(-margin, -margin, margin, margin);
    QImage scratch(box.size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    QPainter painter(&scratch);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(-box.topLeft(), line);
    painter.end();
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x) {
            if (qAlpha(row[x]) >= 128)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink.translated(box.topLeft() + baseline);
}

// The stand-in faces' lines are taller than those of the faces the layouts were drawn for, and
// a line placed by its face's ascent can leave its rectangle while its glyphs would fit (CJK
// glyphs drawn by another family than a Latin face may reach above its ascent too). A single
// line is therefore kept inside by the reach of its glyphs above and below the baseline, moved
// no further than that takes: the reach of its own glyphs and the face's capitals and
// descenders, so that lines side by side keep one baseline, else of its own glyphs alone; a
// line whose glyphs cannot fit stays put. Measuring a line's glyphs lays it out again: where
// the furthest glyphs the face draws for a line of its kind stay inside, the line is not
// measured, as nothing would move it. A line the toolkit's box falls short of (one holding
// marks, or one it gives no box) is measured by the glyphs drawn.
int BaselineInside(int baseline, HFONT face, const QFont& font, const QString& line, int top, int bottom)
{
    // A tight box can lie a pixel off the glyphs drawn, either way (a hinted CJK face's).
    constexpr int kBoxError = 1;
    const platform::LineChars chars = platform::CharactersOf(line);
    const std::optional<QRect> extremes = platform::FaceExtremes(face, chars.sample);
    if (extremes && baseline + extremes->top() - kBoxError >= top && baseline + extremes->bottom() + kBoxError < bottom)
        return baseline;
    const auto fits = [&](const QRect& reach) { return !reach.isEmpty() && reach.height() <= bottom - top; };
    const QFontMetrics metrics(font);
    QRect own = metrics.tightBoundingRect(line);
    const bool by_ink = chars.marks > 0 || own.isEmpty();
    if (by_ink)
        own = InkOf(line, font, QPoint(0, 0));
    // Where no glyph shows there either, the face's line stands for the line: characters no
    // family here has may still be drawn, as boxes the height of the line.
    if (own.isEmpty())
        own = QRect(0, -metrics.ascent(), metrics.horizontalAdvance(line), metrics.height());
    QRect reach = own.united(platform::FaceCapitals(face));
    if (!fits(reach))
        reach = own;
    // Where the boxes leave less room than their error, the glyphs drawn decide: they may fit
    // where the boxes do not, or not where the boxes do.
    if (reach.height() + 2 * kBoxError > bottom - top)
        reach = by_ink ? own : InkOf(line, font, QPoint(0, 0));
    return fits(reach) ? std::clamp(baseline, top - reach.top(), bottom - reach.bottom() - 1) : baseline;
}

// `whole` is the line as given; `drawn` what was drawn of it, its glyphs' bounds `ink`.
void NoteIfCut(const QString& whole, const QString& drawn, const QRect& ink, const QRect& bounds)
{
    const bool elided = drawn != whole;
    if (!elided && (ink.isEmpty() || bounds.contains(ink)))
        return;
    const auto to_rect = [](const QRect& r) { return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1}; };
    platform::detail::NoteCutText(whole.toStdWString(), to_rect(bounds), to_rect(ink), elided);
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF colour)
{
    DcObject* object = platform::detail::FindDc(dc);
    return object == nullptr ? CLR_INVALID : std::exchange(object->text_colour, colour);
}

COLORREF GetTextColor(HDC dc)
{
    const DcObject* object = platform::detail::FindDc(dc);
    return object == nullptr ? CLR_INVALID : object->text_colour;
}

COLORREF SetBkColor(HDC dc, COLORREF colour)
{
    DcObject* object = platform::detail::FindDc(dc);
    return object == nullptr ? CLR_INVALID : std::exchange(object->bk_colour, colour);
}

COLORREF GetBkColor(HDC dc)
{
    const DcObject* object = platform::detail::FindDc(dc);
    return object == nullptr ? CLR_INVALID : object->bk_colour;
}

int SetBkMode(HDC dc, int mode)
{
    DcObject* object = platform::detail::FindDc(dc);
    if (object == nullptr || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(object->bk_mode, mode);
}

int GetBkMode(HDC dc)
{
    const DcObject* object = platform::detail::FindDc(dc);
    return object == nullptr ? 0 : object->bk_mode;
}

namespace platform {

int InkCentringShift(HFONT font, const std::vector<std::wstring>& lines, int height)
{
    const QFont* qt_font = QtFontOf(font);
    if (qt_font == nullptr)
        return 0;
    QRect ink;
    for (const std::wstring& line : lines)
        ink |= InkOf(QString::fromStdWString(line), *qt_font, QPoint(0, 0));
    const QRect capitals = FaceCapitals(font);
    if (ink.isEmpty() || (ink.top() >= capitals.top() && ink.bottom() <= capitals.bottom()))
        return 0;
    const QFontMetrics metrics(*qt_font);
    const int drawn = (height - metrics.height()) / 2 + metrics.ascent();
    const int centred = (height - 1 - ink.top() - ink.bottom()) / 2;
    return centred - drawn;
}

}  // namespace platform

int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    const DcObject* object = platform::detail::FindDc(dc);
    if (object == nullptr || rect == nullptr || text == nullptr)
        return 0;
    const QFont font = FontOf(*object);
    const QFontMetrics metrics(font);
    QString content = ToQString(text, count);
    if (!(format & DT_NOPREFIX))
        content = WithoutPrefixes(content);
    if (format & DT_EXPANDTABS)
        content.replace(u'\t', QString(8, u' '));
    const int box_width = rect->right - rect->left;
    std::vector<Line> lines = LayOut(content, font, format, box_width);
    const int line_height = metrics.height();
    const int height = static_cast<int>(lines.size()) * line_height;
    int widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);

    if (format & DT_CALCRECT) {
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (rect->bottom - rect->top - line_height) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - line_height;
    }
    QImage* surface = platform::detail::SurfaceOf(dc);
    if (surface != nullptr && surface->format() != QImage::Format_Indexed8) {
        QPainter painter(surface);
        painter.setFont(font);
        if (!(format & DT_NOCLIP))
            painter.setClipRect(QRect(rect->left, rect->top, box_width, rect->bottom - rect->top));
        const QColor colour = platform::ToQColor(object->text_colour);
        const bool elided = (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) != 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            QString line = lines[i].text;
            int width = lines[i].width;
            if (elided && width > box_width) {
                line = metrics.elidedText(line, Qt::ElideRight, box_width);
                width = metrics.horizontalAdvance(line);
            }
            int left = rect->left;
            if (format & DT_CENTER)
                left = rect->left + (box_width - width) / 2;
            else if (format & DT_RIGHT)
                left = rect->right - width;
            int y = top + static_cast<int>(i) * line_height;
            if (lines.size() == 1 && !(format & DT_NOCLIP))
                y = BaselineInside(y + metrics.ascent(), FaceOf(*object), font, line, rect->top, rect->bottom) -
                    metrics.ascent();
            if (object->bk_mode == OPAQUE)
                painter.fillRect(QRect(left, y, width, line_height), platform::ToQColor(object->bk_colour));
            painter.setPen(colour);
            const QPoint baseline(left, y + metrics.ascent());
            painter.drawText(baseline, line);
            if (platform::detail::WatchingDrawnTexts())
                platform::detail::NoteDrawnText(line.toStdWString());
            if (lines.size() == 1 && platform::detail::WatchingCutTexts()) {
                QRect bounds(rect->left, rect->top, box_width, rect->bottom - rect->top);
                if (format & DT_NOCLIP)
                    bounds = surface->rect();
                NoteIfCut(lines[i].text, line, InkOf(line, font, baseline), bounds);
            }
        }
    }
    return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect->top + line_height : height;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    if (text == nullptr || count < 0)
        return FALSE;
    SIZE size;
    if (!GetTextExtentPoint32W(dc, text, count, &size))
        return FALSE;
    RECT rect{x, y, x + size.cx, y + size.cy};
    DrawTextW(dc, text, count, &rect, DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP);
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size)
{
    const DcObject* object = platform::detail::FindDc(dc);
    if (object == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0))
        return FALSE;
    const QFontMetrics metrics(FontOf(*object));
    *size = SIZE{metrics.horizontalAdvance(ToQString(text, count)), metrics.height()};
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* tm)
{
    const DcObject* object = platform::detail::FindDc(dc);
    if (object == nullptr || tm == nullptr)
        return FALSE;
    const QFont font = FontOf(*object);
    const QFontMetrics metrics(font);
    *tm = TEXTMETRICW{metrics.height(),
                      metrics.ascent(),
                      metrics.descent(),
                      std::max(0, metrics.height() - font.pixelSize()),
                      metrics.leading(),
                      metrics.averageCharWidth(),
                      metrics.maxWidth(),
                      font.bold() ? FW_BOLD : FW_NORMAL};
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index)
{
    if (platform::detail::FindDc(dc) == nullptr)
        return 0;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return platform::kLogPixelsY;
    case BITSPIXEL: return kScreenBitsPerPixel;
    default: return 0;
    }
}

HGDIOBJ GetStockObject(int index)
{
    static std::map<int, HGDIOBJ> objects;
    if (const auto it = objects.find(index); it != objects.end())
        return it->second;
    HGDIOBJ object = nullptr;
    switch (index) {
    case WHITE_BRUSH: object = CreateSolidBrush(RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: object = CreateSolidBrush(RGB(192, 192, 192)); break;
    case GRAY_BRUSH: object = CreateSolidBrush(RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: object = CreateSolidBrush(RGB(64, 64, 64)); break;
    case BLACK_BRUSH: object = CreateSolidBrush(RGB(0, 0, 0)); break;
    case NULL_BRUSH: {
        auto brush = std::make_unique<platform::detail::BrushObject>();
        brush->hollow = true;
        object = platform::detail::InsertObject(std::move(brush));
        break;
    }
    case WHITE_PEN: object = CreatePen(PS_SOLID, 1, RGB(255, 255, 255)); break;
    case BLACK_PEN: object = CreatePen(PS_SOLID, 1, RGB(0, 0, 0)); break;
    case NULL_PEN: object = CreatePen(PS_NULL, 1, 0); break;
    case DEFAULT_GUI_FONT: object = DefaultFont(); break;
    default: return nullptr;
    }
    objects[index] = object;
    return object;
}
