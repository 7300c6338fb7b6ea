/*
 * Paints a header by hand: a gradient band per column, then the title over it. Titles and
 * alignment codes come from m_texts and m_aligns, which CListCtrlCl fills as a friend in column
 * order, not from the control's items. AlignCodeOf makes the codes from column formats and
 * AlignTextRect turns them back into DrawText flags.
 */
#include "CHeaderCtrlCl.h"

#include "HeaderGradient.h"

#include "gdi/fonts.h"
#include "gdi/qt_fonts.h"
#include "ui/CPaintDC.h"

#include <cwchar>

std::wstring AlignCodeOf(int list_format)
{
    switch (list_format) {
    case LVCFMT_LEFT: return L"0";
    case LVCFMT_CENTER: return L"1";
    case LVCFMT_RIGHT: return L"2";
    default: return L"1";
    }
}

UINT AlignTextRect(const std::wstring& code, RECT& rect)
{
    if (code == L"0") {
        rect.left += 3;
        return DT_LEFT;
    }
    if (code == L"2") {
        rect.right -= 3;
        return DT_RIGHT;
    }
    return DT_CENTER;
}

// The caller owns the font and must delete it. A width of 0 lets GDI choose one to suit the
// height.
HFONT CreateListFont(int height, int width)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfWeight = FW_DONTCARE;
    font.lfCharSet = ANSI_CHARSET;
    std::wcsncpy(font.lfFaceName, L"\u5b8b\u4f53", LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

BEGIN_MESSAGE_MAP(CHeaderCtrlCl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_MESSAGE(HDM_LAYOUT, &CHeaderCtrlCl::OnLayout)
END_MESSAGE_MAP()

LRESULT CHeaderCtrlCl::OnLayout(WPARAM wparam, LPARAM lparam)
{
    const LRESULT result = CHeaderCtrl::DefWindowProc(HDM_LAYOUT, wparam, lparam);
    auto* layout = reinterpret_cast<HDLAYOUT*>(lparam);
    if (layout != nullptr && layout->pwpos != nullptr && layout->prc != nullptr) {
        // Header height and top of the rows must agree, or the rows would start under the header
        // or leave a gap: a default of 25 with factor 1.5 gives 37 for both, the fraction being
        // dropped.
        const int height = static_cast<int>(static_cast<float>(layout->pwpos->cy) * m_heightFactor);
        layout->pwpos->cy = height;
        layout->prc->top = height;
    }
    return result;
}

void CHeaderCtrlCl::PaintBand(CDC& dc, const RECT& band) const
{
    FillGradientRows(dc, band, m_red, m_green, m_blue, m_gradientStep);
}

void CHeaderCtrlCl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int count = GetItemCount();
    if (count == 0) {
        // Nothing to title: the whole header is one band.
        PaintBand(dc, client);
        return;
    }
    HFONT font = CreateListFont(m_fontHeight, m_fontWidth);
    CRect item;
    int shift = 0;
    for (int i = 0; i < count; ++i) {
        GetItemRect(i, &item);
        const CRect band = HeaderBand(item, i);
        PaintBand(dc, band);

        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(m_textColor);
        HGDIOBJ old = dc.SelectObject(static_cast<HGDIOBJ>(font));
        const auto column = static_cast<size_t>(i);
        // AlignTextRect moves an edge, so it works on a copy; the item itself is still needed for
        // the title and the filler.
        CRect text = item;
        const UINT format = AlignTextRect(column < m_aligns.size() ? m_aligns[column] : std::wstring(), text);
        TEXTMETRICW metrics{};
        dc.GetTextMetrics(&metrics);
        // Titles of Chinese stand centred by their ink, as Latin ones do by their line.
        if (i == 0)
            shift = platform::InkCentringShift(font, m_texts, item.Height());
        text.OffsetRect(0, (item.Height() - metrics.tmHeight) / 2 + shift);
        if (column < m_texts.size())
            DrawHeaderTitle(dc, m_texts[column], item, text, format);
        // GDI does not delete a font that is selected in a DC, so it comes out before
        // DeleteObject.
        dc.SelectObject(old);
    }
    DeleteObject(font);
    CRect filler(item.right + 1, item.top, client.right, item.bottom);
    if (filler.right > filler.left)
        PaintBand(dc, filler);
}
