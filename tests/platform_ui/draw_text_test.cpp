#include "gdi/CDC.h"
#include "gdi/dc.h"
#include "gdi/fonts.h"
#include "gdi/qt_fonts.h"
#include "gdi/qt_gdi.h"
#include "gdi/text.h"
#include "gdi/text_fit.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace {

class DrawTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dc_ = GetDC(nullptr);
        ASSERT_NE(dc_, nullptr);
        SIZE size;
        ASSERT_TRUE(GetTextExtentPoint32W(dc_, L"Wg", 2, &size));
        line_ = size.cy;
    }
    void TearDown() override { ReleaseDC(nullptr, dc_); }

    RECT Measure(const std::wstring& text, int width, UINT format)
    {
        RECT rect{10, 20, 10 + width, 20};
        const int height = DrawTextW(dc_, text.c_str(), -1, &rect, format | DT_CALCRECT);
        EXPECT_EQ(height, rect.bottom - rect.top);
        return rect;
    }

    int Width(const std::wstring& text)
    {
        SIZE size;
        GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

    HDC dc_ = nullptr;
    int line_ = 0;
};

TEST_F(DrawTextTest, CalcRectMeasuresWrappedBlocksLineBreaksAndSingleLines)
{
    const std::wstring words = L"alpha beta gamma";
    const int narrow = Width(L"gamma") + 2;  // one word per line
    struct Case {
        std::wstring text;
        int width;
        UINT format;
        int lines;
    };
    const Case cases[] = {
        {words, narrow, DT_WORDBREAK, 3},
        {words, 10000, DT_WORDBREAK, 1},
        {words, narrow, DT_SINGLELINE | DT_WORDBREAK, 1},
        {L"one\ntwo", 10000, 0, 2},
        {L"one\ntwo", 10000, DT_SINGLELINE, 1},
        {L"", 100, DT_WORDBREAK, 1},
    };
    for (const Case& c : cases) {
        const RECT r = Measure(c.text, c.width, c.format);
        EXPECT_EQ(r.top, 20);
        EXPECT_EQ(r.bottom - r.top, c.lines * line_) << std::string(c.text.begin(), c.text.end());
    }
    // A wrapped block takes the width of its widest line, never more than it was given.
    const RECT wrapped = Measure(words, narrow, DT_WORDBREAK);
    EXPECT_EQ(wrapped.left, 10);
    EXPECT_LE(wrapped.right - wrapped.left, narrow);
    EXPECT_EQ(wrapped.right - wrapped.left, Width(L"gamma"));
    // A word wider than the box stays whole.
    EXPECT_EQ(Measure(L"unbreakable", 5, DT_WORDBREAK).bottom - 20, line_);
}

TEST_F(DrawTextTest, PrefixesAreDroppedUnlessNoPrefix)
{
    EXPECT_EQ(Measure(L"&Save", 10000, DT_SINGLELINE).right - 10, Width(L"Save"));
    EXPECT_EQ(Measure(L"a&&b", 10000, DT_SINGLELINE).right - 10, Width(L"a&b"));
    EXPECT_EQ(Measure(L"&Save", 10000, DT_SINGLELINE | DT_NOPREFIX).right - 10, Width(L"&Save"));
}

TEST_F(DrawTextTest, DrawsInTheTextColourAndCentresASingleLine)
{
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 60, 40);
    HGDIOBJ old = memory.SelectObject(static_cast<HGDIOBJ>(bitmap));
    CRect all(0, 0, 60, 40);
    memory.FillSolidRect(&all, RGB(255, 255, 255));
    memory.SetTextColor(RGB(255, 0, 0));
    memory.SetBkMode(TRANSPARENT);
    const CRect box(0, 0, 60, 40);
    CRect rect = box;
    const int height = memory.DrawText(L"\x2588\x2588", &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The returned height ends at the bottom of the centred line.
    EXPECT_EQ(height, (40 - line_) / 2 + line_);
    bool red = false;
    for (int x = 0; x < 60; ++x)
        red = red || memory.GetPixel(x, 20) == RGB(255, 0, 0);
    EXPECT_TRUE(red);
    EXPECT_EQ(memory.GetPixel(0, 0), RGB(255, 255, 255));
    memory.SelectObject(old);
    DeleteObject(bitmap);
}

// A single line drawn without an ellipsis is noted when its glyphs leave its rectangle (the
// surface, for DT_NOCLIP), and one shortened by its ellipsis as such; what is measured or
// wrapped is not.
TEST_F(DrawTextTest, TheWatchNotesSingleLinesWhoseGlyphsLeaveTheirRectangle)
{
    QImage surface(200, 60, QImage::Format_ARGB32_Premultiplied);
    HDC dc = platform::CreateImageDC(&surface);
    const int wide = Width(L"Wg") + 8;
    struct Case {
        const char* what;
        const wchar_t* text;
        RECT rect;
        UINT format;
        bool noted;
    };
    const Case cases[] = {
        {"a line in a rectangle of its extent", L"Wg", {10, 10, 10 + wide, 10 + line_}, DT_SINGLELINE, false},
        {"half the line's height", L"Wg", {10, 10, 10 + wide, 10 + line_ / 2}, DT_SINGLELINE, true},
        {"a glyph's width", L"Wg", {10, 10, 10 + wide / 4, 10 + line_}, DT_SINGLELINE, true},
        {"without DT_SINGLELINE", L"Wg", {10, 10, 10 + wide / 4, 10 + line_}, 0, true},
        {"elided", L"Wg", {10, 10, 10 + wide / 4, 10 + line_}, DT_SINGLELINE | DT_END_ELLIPSIS, true},
        {"with room for an ellipsis", L"Wg", {10, 10, 10 + wide, 10 + line_}, DT_SINGLELINE | DT_END_ELLIPSIS, false},
        {"measured", L"Wg", {10, 10, 10 + wide / 4, 10 + line_}, DT_SINGLELINE | DT_CALCRECT, false},
        {"two lines", L"W\ng", {10, 10, 10 + wide, 10 + line_}, 0, false},
        {"unclipped on the surface", L"Wg", {10, 10, 11, 11}, DT_SINGLELINE | DT_NOCLIP, false},
        {"unclipped past the surface", L"Wg", {196, 10, 200, 20}, DT_SINGLELINE | DT_NOCLIP, true},
        {"blank", L"   ", {10, 10, 11, 11}, DT_SINGLELINE, false},
    };
    platform::WatchCutTexts(true);
    for (const Case& c : cases) {
        RECT rect = c.rect;
        DrawTextW(dc, c.text, -1, &rect, c.format);
        const std::vector<platform::CutText> noted = platform::TakeCutTexts();
        ASSERT_EQ(noted.size(), c.noted ? 1u : 0u) << c.what;
        if (c.noted) {
            EXPECT_EQ(noted[0].text, c.text) << c.what;
            EXPECT_EQ(noted[0].window, nullptr) << c.what;
            EXPECT_EQ(noted[0].elided, (c.format & DT_END_ELLIPSIS) != 0) << c.what;
        }
    }
    platform::WatchCutTexts(false);
    RECT rect{10, 10, 11, 11};
    DrawTextW(dc, L"Wg", -1, &rect, DT_SINGLELINE);
    EXPECT_TRUE(platform::TakeCutTexts().empty()) << "noted with the watch off";
    DeleteDC(dc);
}

// The stand-in faces' lines are taller than the rectangles drawn for the faces they stand in
// for: a line whose glyphs fit is placed so that they all show, descenders too.
TEST_F(DrawTextTest, ALineTallerThanItsRectangleShowsTheGlyphsThatFit)
{
    const QFont* font = platform::QtFontOf(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    ASSERT_NE(font, nullptr);
    const int reach = QFontMetrics(*font).tightBoundingRect(QStringLiteral("Hg Recordings NVR settings")).height();
    ASSERT_LT(reach, line_) << "the face's line leaves no room to show the fault";
    QImage surface(200, 60, QImage::Format_ARGB32_Premultiplied);
    HDC dc = platform::CreateImageDC(&surface);
    platform::WatchCutTexts(true);
    for (const UINT format : {DT_SINGLELINE | DT_TOP, DT_SINGLELINE | DT_VCENTER, DT_SINGLELINE | DT_BOTTOM, 0u}) {
        for (const wchar_t* text : {L"Hg", L"Recordings", L"NVR settings"}) {
            RECT rect{10, 10, 190, 10 + reach};
            DrawTextW(dc, text, -1, &rect, format);
            for (const platform::CutText& cut : platform::TakeCutTexts())
                ADD_FAILURE() << "format " << format << ": glyphs from " << cut.ink.top << " to " << cut.ink.bottom
                              << " in " << cut.rect.top << " to " << cut.rect.bottom;
        }
    }
    platform::WatchCutTexts(false);
    DeleteDC(dc);
}

// The rows in which the surface's pixels are covered at least half, as the watch sees them:
// first and last, {height, -1} for none.
std::pair<int, int> InkRows(const QImage& surface)
{
    int first = surface.height(), last = -1;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (qAlpha(surface.pixel(x, y)) >= 128)
                first = std::min(first, y), last = y;
        }
    }
    return {first, last};
}

// The rows in which a line drawn unclipped covers a pixel at least half.
int InkHeight(HDC dc, QImage& surface, const wchar_t* text)
{
    surface.fill(Qt::transparent);
    RECT rect{10, 10, 11, 11};
    DrawTextW(dc, text, -1, &rect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    const auto [first, last] = InkRows(surface);
    return last - first + 1;
}

// A single line in `face` at `pixels`, selected into a DC for the test's scope.
class FaceInDc {
public:
    FaceInDc(HDC dc, const wchar_t* face, LONG pixels) : dc_(dc)
    {
        LOGFONTW description{};
        description.lfHeight = -pixels;
        std::wcsncpy(description.lfFaceName, face, LF_FACESIZE - 1);
        font_ = CreateFontIndirectW(&description);
        old_ = SelectObject(dc_, font_);
    }
    ~FaceInDc()
    {
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    FaceInDc(const FaceInDc&) = delete;
    FaceInDc& operator=(const FaceInDc&) = delete;

    int LineHeight() const { return QFontMetrics(*platform::QtFontOf(font_)).height(); }

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// A line shows whole in any rectangle as high as its glyphs, whether it is placed by its glyphs
// or, with room for the face's furthest glyphs, as its face places it: in each face the program
// names, at each size its skin uses, with accented capitals, deep descenders and Chinese.
TEST_F(DrawTextTest, ALineShowsWholeInEveryRectangleItsGlyphsFit)
{
    QImage surface(400, 80, QImage::Format_ARGB32_Premultiplied);
    HDC dc = platform::CreateImageDC(&surface);
    const wchar_t* const texts[] = {L"\x00c5sa's NVR (\x00d6lberg)", L"Reception", L"Jg|y_[]",
                                    L"\x6444\x50cf\x673a Reception \x5df2\x8fde\x63a5", L"NVR \x8bbe\x7f6e"};
    platform::WatchCutTexts(true);
    for (const wchar_t* face : {L"Calibri", L"Times New Roman", L"Arial"}) {
        for (const LONG pixels : {13, 14, 15, 16, 19, 24}) {
            const FaceInDc selected(dc, face, pixels);
            for (const wchar_t* text : texts) {
                const QString line = QString::fromWCharArray(text);
                for (int height = InkHeight(dc, surface, text); height <= selected.LineHeight() + 4; ++height) {
                    for (const UINT format : {DT_TOP, DT_VCENTER, DT_BOTTOM}) {
                        RECT rect{10, 10, 390, 10 + height};
                        DrawTextW(dc, text, -1, &rect, format | DT_SINGLELINE | DT_NOPREFIX);
                        for (const platform::CutText& cut : platform::TakeCutTexts())
                            ADD_FAILURE() << line.toStdString() << " in " << QString::fromWCharArray(face).toStdString()
                                          << ", " << pixels << " px, format " << format << ": glyphs from "
                                          << cut.ink.top << " to " << cut.ink.bottom << " in " << cut.rect.top
                                          << " to " << cut.rect.bottom;
                    }
                }
            }
        }
    }
    platform::WatchCutTexts(false);
    DeleteDC(dc);
}

// Lines whose glyphs no face's measure stands for: stacked marks, which the toolkit's own box of
// the line leaves out, Thai and Arabic with their marks, an emoji. Each shows whole, every row of
// its glyphs drawn, in any rectangle as high as its glyphs, read from the pixels drawn.
TEST_F(DrawTextTest, ALineOfOtherScriptsShowsWholeInEveryRectangleItsGlyphsFit)
{
    QImage surface(400, 80, QImage::Format_ARGB32_Premultiplied);
    HDC dc = platform::CreateImageDC(&surface);
    const wchar_t* const texts[] = {L"a\x0301\x0301\x0301", L"NVR g\x0323\x0323",
                                    L"\x0e2a\x0e27\x0e31\x0e2a\x0e14\x0e35 \x0e01\x0e25\x0e49\x0e2d\x0e07",
                                    L"\x0643\x0627\x0645\x064a\x0631\x0627 \x0625\x0650", L"NVR \xd83d\xde00"};
    int drawn = 0;
    for (const wchar_t* face : {L"Calibri", L"Times New Roman", L"Arial"}) {
        for (const LONG pixels : {13, 14, 15, 16, 19, 24}) {
            const FaceInDc selected(dc, face, pixels);
            for (const wchar_t* text : texts) {
                const int ink = InkHeight(dc, surface, text);
                if (ink <= 0)
                    continue;  // no family here draws it
                ++drawn;
                for (int height = ink; height <= selected.LineHeight() + 4; ++height) {
                    for (const UINT format : {DT_TOP, DT_VCENTER, DT_BOTTOM}) {
                        surface.fill(Qt::transparent);
                        RECT rect{10, 10, 390, 10 + height};
                        DrawTextW(dc, text, -1, &rect, format | DT_SINGLELINE | DT_NOPREFIX);
                        const auto [first, last] = InkRows(surface);
                        EXPECT_EQ(last - first + 1, ink)
                            << QString::fromWCharArray(text).toStdString() << " in "
                            << QString::fromWCharArray(face).toStdString() << ", " << pixels << " px, format " << format
                            << ": rows " << first << " to " << last << " drawn in a rectangle " << height << " high";
                    }
                }
            }
        }
    }
    EXPECT_GE(drawn, 3 * 6 * 3) << "the stacked marks and the emoji's box are drawn in every face";
    DeleteDC(dc);
}

}  // namespace

TEST(DrawTextFit, ATextFitsTheWidthItsExtentGives)
{
    HDC dc = GetDC(nullptr);
    LOGFONTW description{};
    description.lfHeight = -12;
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ old = SelectObject(dc, font);
    for (const wchar_t* text : {L"https://127.0.0.1:2004/", L"Web management", L"a b c d e f g"}) {
        SIZE extent{};
        ASSERT_TRUE(GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &extent));
        RECT fitted{0, 0, extent.cx, 100};
        DrawTextW(dc, text, -1, &fitted, DT_CALCRECT | DT_WORDBREAK);
        EXPECT_EQ(fitted.bottom, extent.cy) << "wrapped: " << std::wstring(text).size();
    }
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
}
