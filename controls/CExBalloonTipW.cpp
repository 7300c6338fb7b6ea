/*
 * Shows a balloon with two texts, one above the other, and keeps the instance shared by the
 * process. ShowGlobalBalloon works out the content size, passes it with the first text to the base
 * class and then places the second text; DrawContent lets the base draw and adds that second text.
 * m_measured links the two: a measured balloon has its text area divided when shown, a fixed one
 * when drawn.
 */
#include "CExBalloonTipW.h"

#include "gdi/bitmaps.h"
#include "gdi/dc.h"

#include <algorithm>
#include <memory>

namespace {

SIZE IconSize(HBITMAP icon)
{
    BITMAP info{};
    if (icon == nullptr || ::GetObjectW(icon, sizeof(info), &info) == 0)
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

} // namespace

// A wrap_width of 0 measures without word wrapping, so only line breaks in the text start new
// lines. With a positive width the text wraps, and the returned width is what the text takes up,
// not wrap_width itself.
SIZE CExBalloonTipW::Measure(const std::wstring& text, HFONT font, int wrap_width) const
{
    HDC dc = ::GetDC(IsValidWindow(this) ? GetSafeHwnd() : nullptr);
    if (dc == nullptr)
        return SIZE{0, 0};
    HGDIOBJ old = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    RECT rect{0, 0, wrap_width, 0};
    ::DrawTextW(dc, text.c_str(), -1, &rect, DT_NOPREFIX | DT_CALCRECT | (wrap_width > 0 ? DT_WORDBREAK : 0));
    if (old != nullptr)
        ::SelectObject(dc, old);
    ::ReleaseDC(IsValidWindow(this) ? GetSafeHwnd() : nullptr, dc);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

CExBalloonTipW* CExBalloonTipW::ShowGlobalBalloon(int x, int y, const std::wstring& text, const std::wstring& second,
                                                  HFONT font, HFONT second_font, HBITMAP icon, UINT timeout_ms,
                                                  int width, int height, BOOL autosize)
{
    int cx = width;
    int cy = height;
    // False only when both sizes are positive and autosize is off; DrawContent reads it later.
    m_measured = !(width > 0 && height > 0 && !autosize);
    int second_height = 0;
    if (m_measured) {
        if (!text.empty()) {
            if (autosize || cx == 0) {
                const SIZE line = Measure(text, font, 0);
                cx = line.cx;
                cy = line.cy;
                const SIZE icon_size = IconSize(icon);
                if (icon != nullptr) {
                    cx += icon_size.cx + 3;
                    cy = std::max<int>(cy, icon_size.cy);
                }
            } else {
                const SIZE block = Measure(text, font, cx);
                cx = block.cx;
                cy = block.cy;
            }
        }
        if (autosize || width == 0) {
            const SIZE line = Measure(second, second_font, 0);
            cx = std::max<int>(cx, line.cx);
            second_height = line.cy;
        } else {
            const SIZE block = Measure(second, second_font, width);
            cx = block.cx;
            second_height = block.cy;
        }
        // Autosize example: a first text of 100x16 with a 16x16 icon gives 119x16; a second of
        // 150x14 makes it 150x30, and the additions below bring it to 170x61.
        cy += second_height;
    }
    cx += 20;
    cy += 31;
    // The margins depend on the final height, so they are set after the additions and before the
    // base lays out the balloon.
    SetMargins(BalloonMarginsFor(cy));
    m_second = second;
    m_secondFont = second_font;
    ShowBalloon(POINT{x, y}, cx, cy, text, font, icon, timeout_ms);
    const BalloonMargins margins = GetMargins();
    m_secondRect.left = margins.horizontal;
    m_secondRect.right = cx - margins.horizontal;
    if (m_measured) {
        // The second text takes the lowest second_height pixels of the text area and the first
        // keeps the rest: with a bottom of 50 and a height of 14, the second spans 36 to 50.
        m_secondRect.bottom = TextRect().bottom;
        m_secondRect.top = m_secondRect.bottom - second_height;
        TextRect().bottom = m_secondRect.top;
    }
    return this;
}

void CExBalloonTipW::ShowGlobalBalloon(const vudo::BalloonContent& content)
{
    SetTarget(content.target);
    ShowGlobalBalloon(content.anchor.x, content.anchor.y, content.title, content.text, content.title_font,
                      content.text_font, content.icon, content.timeout_ms, content.width, content.height,
                      content.layout != 0 ? TRUE : FALSE);
    // The target holds for this one call; clearing it keeps it from carrying over to a later
    // balloon.
    SetTarget(RECT{0, 0, 0, 0});
}

void CExBalloonTipW::DrawContent(CDC* dc)
{
    if (!m_measured) {
        // A caller-fixed size: the first text takes what it needs, the second the rest.
        RECT& text = TextRect();
        const SIZE first = Measure(Text(), m_secondFont, text.right - text.left);
        const LONG old_bottom = text.bottom;
        text.bottom = text.top + first.cy;
        m_secondRect = RECT{GetMargins().horizontal, text.bottom, ContentWidth() - GetMargins().horizontal, old_bottom};
    }
    CBalloonTipW::DrawContent(dc);
    HDC hdc = dc->GetSafeHdc();
    const int old_mode = ::SetBkMode(hdc, TRANSPARENT);
    const COLORREF old_colour = ::SetTextColor(hdc, 0);
    // Without a second font the text is drawn in whatever font the DC holds, and nothing needs
    // restoring.
    HGDIOBJ old_font = m_secondFont != nullptr ? ::SelectObject(hdc, m_secondFont) : nullptr;
    RECT rect = m_secondRect;
    ::DrawTextW(hdc, m_second.c_str(), -1, &rect, DT_NOPREFIX | DT_WORDBREAK);
    if (old_font != nullptr)
        ::SelectObject(hdc, old_font);
    ::SetTextColor(hdc, old_colour);
    ::SetBkMode(hdc, old_mode);
}

namespace {

std::unique_ptr<CExBalloonTipW>& GlobalBalloon()
{
    static std::unique_ptr<CExBalloonTipW> balloon;
    return balloon;
}

} // namespace

CExBalloonTipW& GetGlobalBalloon()
{
    std::unique_ptr<CExBalloonTipW>& balloon = GlobalBalloon();
    if (!balloon)
        balloon = std::make_unique<CExBalloonTipW>();
    return *balloon;
}

void ReleaseGlobalBalloon()
{
    // References from GetGlobalBalloon dangle after this; a later call there makes a new balloon.
    GlobalBalloon().reset();
}

CExBalloonTipW* ShowGlobalBalloon(int x, int y, const std::wstring& text, const std::wstring& second, HFONT font,
                                  HFONT second_font, HBITMAP icon, UINT timeout_ms, int width, int height,
                                  BOOL autosize)
{
    return GetGlobalBalloon().ShowGlobalBalloon(x, y, text, second, font, second_font, icon, timeout_ms, width,
                                                height, autosize);
}

void HideGlobalBalloon()
{
    // Tests the pointer directly, since GetGlobalBalloon would create a balloon just to hide it.
    if (GlobalBalloon())
        GlobalBalloon()->HideBalloon();
}
