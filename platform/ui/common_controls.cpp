/*
 * Gives the common controls their shared plumbing: notifications to the parent, text measurement,
 * painting and the last pointer position. TextSize and PaintWith look up the window's UiWindow
 * record on each call and select its font, keeping the DC's own when there is none. The pointer
 * position is held per thread, so SetMessagePos and GetMessagePos must run on the same thread to
 * see one value.
 */
#include "ui/common_controls.h"

#include "gdi/qt_fonts.h"
#include "gdi/text.h"
#include "ui/paint.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <cwchar>

namespace platform::ui {

namespace {

thread_local POINT message_pos{0, 0};

}  // namespace

LRESULT NotifyParent(HWND window, NMHDR& header, UINT code)
{
    header.hwndFrom = window;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
    header.code = code;
    HWND parent = GetParent(window);
    if (parent == nullptr)
        return 0;
    return SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

SIZE TextSize(HWND window, const std::wstring& text)
{
    HDC dc = GetDC(window);
    const UiWindow* state = FindUiWindow(window);
    if (state != nullptr && state->font != nullptr)
        SelectObject(dc, static_cast<HGDIOBJ>(state->font));
    SIZE size{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // Empty text takes its height from the font's metrics; LineHeight passes an empty string and
    // depends on this.
    if (text.empty()) {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        size.cy = metrics.tmHeight;
    }
    ReleaseDC(window, dc);
    return size;
}

int LineHeight(HWND window)
{
    return static_cast<int>(TextSize(window, L"").cy);
}

int ReachHeight(HWND window, LineSample sample)
{
    const UiWindow* state = FindUiWindow(window);
    if (state == nullptr || state->font == nullptr)
        return 0;
    const std::optional<QRect> extremes = FaceExtremes(state->font, sample);
    return extremes ? extremes->height() : 0;
}

void PaintWith(HWND window, WPARAM wparam, const std::function<void(HDC)>& draw)
{
    const UiWindow* state = FindUiWindow(window);
    HFONT font = state != nullptr ? state->font : nullptr;
    if (wparam != 0) {
        auto dc = reinterpret_cast<HDC>(wparam);
        // This DC belongs to whoever sent the message, so its previous font goes back once `draw`
        // returns.
        HGDIOBJ old = font != nullptr ? SelectObject(dc, static_cast<HGDIOBJ>(font)) : nullptr;
        draw(dc);
        if (old != nullptr)
            SelectObject(dc, old);
        return;
    }
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (dc != nullptr) {
        if (font != nullptr)
            SelectObject(dc, static_cast<HGDIOBJ>(font));
        draw(dc);
    }
    EndPaint(window, &paint);
}

void CopyOut(const std::wstring& text, LPWSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    // One place is kept for the terminator: five characters into a buffer of 4 give 3 and the
    // null.
    const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::wmemcpy(buffer, text.data(), n);
    buffer[n] = L'\0';
}

void SetMessagePos(POINT screen)
{
    message_pos = screen;
}

}  // namespace platform::ui

DWORD GetMessagePos()
{
    const POINT p = platform::ui::message_pos;
    // The casts keep the low 16 bits, so x = -5 travels as 0xFFFB and a reader must cast the word
    // to SHORT to get -5 back.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}
