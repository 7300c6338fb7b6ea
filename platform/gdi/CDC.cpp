/*
 * Forwards drawing calls to the global GDI functions on one HDC and builds a few shapes from them:
 * solid rectangles, one-pixel frames and two-colour edges. How the handle arrived decides its end:
 * a DC created here is deleted, an attached one is merely let go. Handles that belong to callers
 * get their wrapper from a shared map, which is swept of dead handles at each lookup.
 */
#include "CDC.h"

#include "CFont.h"
#include "gdi_objects.h"

#include <map>
#include <memory>

CDC::~CDC() { DeleteDC(); }

BOOL CDC::Attach(HDC dc)
{
    if (dc == nullptr || m_hDC != nullptr)
        return FALSE;
    m_hDC = dc;
    m_owned = false;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    m_hDC = nullptr;
    m_owned = false;
    return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    if (m_hDC != nullptr)
        return FALSE;
    m_hDC = ::CreateCompatibleDC(dc == nullptr ? nullptr : dc->GetSafeHdc());
    // Ownership follows success: after a failed creation the handle is null and the object can be
    // used for another try.
    m_owned = m_hDC != nullptr;
    return m_owned ? TRUE : FALSE;
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    // An attached DC reports TRUE with nothing deleted.
    const BOOL deleted = m_owned ? ::DeleteDC(m_hDC) : TRUE;
    m_hDC = nullptr;
    m_owned = false;
    return deleted;
}

namespace {

// Wrappers of handles that callers own; one per handle, dropped once the handle is gone.
std::map<HDC, std::unique_ptr<CDC>>& Wrappers()
{
    // Never destroyed: a device context may be released by another object that ends at the process's exit.
    static auto* wrappers = new std::map<HDC, std::unique_ptr<CDC>>;
    return *wrappers;
}

// Built on first use and kept for the whole run, so a pointer returned by SelectObject stays
// valid. The negative lfHeight asks for a character height of 12, not a cell height.
CFont& DefaultFontObject()
{
    static CFont* font = [] {
        auto* made = new CFont;
        LOGFONTW description{};
        description.lfHeight = -12;
        description.lfWeight = FW_NORMAL;
        made->CreateFontIndirect(&description);
        return made;
    }();
    return *font;
}

}  // namespace

CDC* CDC::FromHandle(HDC dc)
{
    if (dc == nullptr)
        return nullptr;
    auto& wrappers = Wrappers();
    // Wrappers of handles that no longer name a DC go first, so the map does not grow with every
    // paint. A pointer obtained earlier for such a handle is invalid afterwards.
    for (auto it = wrappers.begin(); it != wrappers.end();) {
        if (platform::detail::FindDc(it->first) == nullptr)
            it = wrappers.erase(it);
        else
            ++it;
    }
    // An unseen handle gets an empty entry here, so null means first use; a live handle keeps
    // getting the same wrapper.
    auto& wrapper = wrappers[dc];
    if (wrapper == nullptr) {
        wrapper = std::make_unique<CDC>();
        wrapper->Attach(dc);
    }
    return wrapper.get();
}

CFont* CDC::SelectObject(CFont* font)
{
    if (font == nullptr || ::SelectObject(m_hDC, font->GetSafeHandle()) == nullptr)
        return nullptr;
    // Reached only after the global call accepted the font, so a refused one leaves the remembered
    // font as it was.
    CFont* previous = std::exchange(m_font, font);
    return previous != nullptr ? previous : &DefaultFontObject();
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
HGDIOBJ CDC::SelectStockObject(int index) { return ::SelectObject(m_hDC, ::GetStockObject(index)); }
COLORREF CDC::SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
int CDC::DrawText(LPCWSTR text, int count, LPRECT rect, UINT format) { return ::DrawTextW(m_hDC, text, count, rect, format); }

int CDC::DrawText(const std::wstring& text, LPRECT rect, UINT format)
{
    return ::DrawTextW(m_hDC, text.c_str(), static_cast<int>(text.size()), rect, format);
}

BOOL CDC::TextOut(int x, int y, const std::wstring& text)
{
    return ::TextOutW(m_hDC, x, y, text.c_str(), static_cast<int>(text.size()));
}

CSize CDC::GetTextExtent(LPCWSTR text, int count) const
{
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hDC, text, count, &size);
    return size;
}

CSize CDC::GetTextExtent(const std::wstring& text) const
{
    return GetTextExtent(text.c_str(), static_cast<int>(text.size()));
}

BOOL CDC::GetTextMetrics(TEXTMETRICW* metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }
int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour)
{
    // The brush serves this one fill and has to be deleted below, or each call would leak a
    // handle.
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(m_hDC, rect, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour)
{
    // Right and bottom are exclusive: x 10 with width 5 gives right 15 and fills columns 10 to 14.
    const RECT rect{x, y, x + width, y + height};
    FillSolidRect(&rect, colour);
}

int CDC::FillRect(LPCRECT rect, HBRUSH brush) { return ::FillRect(m_hDC, rect, brush); }

void CDC::FrameRect(LPCRECT rect, HBRUSH brush)
{
    // Four strips inside the rectangle. For 0, 0, 10, 6 the bottom strip covers row 5 and the
    // right strip column 9.
    const RECT sides[] = {
        {rect->left, rect->top, rect->right, rect->top + 1},
        {rect->left, rect->bottom - 1, rect->right, rect->bottom},
        {rect->left, rect->top, rect->left + 1, rect->bottom},
        {rect->right - 1, rect->top, rect->right, rect->bottom},
    };
    for (const RECT& side : sides)
        ::FillRect(m_hDC, &side, brush);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right)
{
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    // The top and left edges stop one pixel short, leaving the shared corners to bottom_right. At
    // 0, 0 with size 10 by 6, the top edge covers columns 0 to 8 and the right edge takes column
    // 9.
    FillSolidRect(rect->left, rect->top, width - 1, 1, top_left);
    FillSolidRect(rect->left, rect->top, 1, height - 1, top_left);
    FillSolidRect(rect->right - 1, rect->top, 1, height, bottom_right);
    FillSolidRect(rect->left, rect->bottom - 1, width, 1, bottom_right);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int x_source, int y_source, DWORD rop)
{
    // A null source object becomes a null HDC instead of being dereferenced; operations such as
    // BLACKNESS read no source.
    return ::BitBlt(m_hDC, x, y, width, height, source != nullptr ? source->m_hDC : nullptr, x_source, y_source, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int x_source, int y_source, int width_source,
                     int height_source, DWORD rop)
{
    return ::StretchBlt(m_hDC, x, y, width, height, source != nullptr ? source->m_hDC : nullptr, x_source, y_source,
                        width_source, height_source, rop);
}

COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
COLORREF CDC::SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }
