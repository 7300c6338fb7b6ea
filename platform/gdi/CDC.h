#pragma once
// The device-context object the drawing code is handed: wraps one HDC, which it deletes when it
// made it itself (CreateCompatibleDC) and leaves alone when it was attached.

#include "dc.h"
#include "text.h"
#include "ui/CRect.h"

#include <string>

class CFont;

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    BOOL Attach(HDC dc);
    HDC Detach();
    // A memory DC compatible with the given one (null: the screen).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();

    // A DC object for a handle the caller does not own (a paint DC, a DC from a message); it
    // lives as long as the handle. Null for null.
    static CDC* FromHandle(HDC dc);

    // ---- drawing ----
    // Returns the font selected before through this object (a default font object when there
    // was none), so that selecting it again restores the DC.
    CFont* SelectObject(CFont* font);
    HGDIOBJ SelectObject(HGDIOBJ object);
    HGDIOBJ SelectStockObject(int index);
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int DrawText(LPCWSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const std::wstring& text, LPRECT rect, UINT format);
    BOOL TextOut(int x, int y, const std::wstring& text);
    CSize GetTextExtent(LPCWSTR text, int count) const;
    CSize GetTextExtent(const std::wstring& text) const;
    BOOL GetTextMetrics(TEXTMETRICW* metrics) const;
    int GetDeviceCaps(int index) const;
    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FillSolidRect(int x, int y, int width, int height, COLORREF colour);
    int FillRect(LPCRECT rect, HBRUSH brush);
    // A one-pixel frame.
    void FrameRect(LPCRECT rect, HBRUSH brush);
    // Top and left edges in one colour, bottom and right in the other, one pixel wide.
    void Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right);
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int x_source, int y_source, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int x_source, int y_source, int width_source,
                    int height_source, DWORD rop);
    COLORREF GetPixel(int x, int y) const;
    COLORREF SetPixel(int x, int y, COLORREF colour);

    HDC m_hDC = nullptr;

private:
    bool m_owned = false;
    CFont* m_font = nullptr;
};
