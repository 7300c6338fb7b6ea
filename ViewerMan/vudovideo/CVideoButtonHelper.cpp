/*
 * Keeps a record for each overlay button and, while a video window exists, a child window that
 * paints it. The records outlive the windows: when the picture stops the windows are destroyed,
 * and when it starts again they are rebuilt from the position and the flags in the records. The
 * handle given to callers is the address of the record, and the methods that take one look it up
 * before use. Resizing runs through Fit, and a left click is sent from VideoWindowProc to the
 * window named in AddButton.
 */
#include "vudovideo/CVideoButtonHelper.h"

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/dc.h"
#include "platform/ui/CPaintDC.h"

namespace vudovideo {

CVideoButtonHelper::CVideoButtonHelper(IVideoSession& session) : session_(session) {}

CVideoButtonHelper::~CVideoButtonHelper()
{
    // The windows go while the records are still in the set, since messages sent during
    // destruction reach VideoWindowProc, which walks that set.
    DestroyButtonWindows();
    buttons_.clear();
}

// Compares addresses and does not dereference the handle, so a handle whose button was removed can
// be looked up without reading freed memory. Searching the set by key would need a second
// unique_ptr to the same record, which would delete it.
CVideoButtonHelper::Button* CVideoButtonHelper::Find(HANDLE button) const
{
    for (const auto& record : buttons_) {
        if (record.get() == button && button != nullptr)
            return record.get();
    }
    return nullptr;
}

// A window under construction is not found, because CreateWindowOf stores it only after CreateEx
// succeeds. Its creation messages therefore get the default handling.
CVideoButtonHelper::Button* CVideoButtonHelper::FindByWindow(HWND window) const
{
    for (const auto& record : buttons_) {
        if (record->window != nullptr && record->window->m_hWnd == window)
            return record.get();
    }
    return nullptr;
}

HANDLE CVideoButtonHelper::AddButton(int x, int y, HBITMAP bitmap, int cell_count, int first_cell, UINT message,
                                     HWND notify_window, int anchor)
{
    BITMAP size{};
    if (bitmap == nullptr || cell_count <= 0 || GetObjectW(bitmap, sizeof(size), &size) == 0)
        return nullptr;
    auto record = std::make_unique<Button>();
    // Only the handle is stored and it is selected at each paint, so the bitmap must live as long
    // as the button. This class does not delete it.
    record->bitmap = bitmap;
    record->cell_count = cell_count;
    record->cell = first_cell;
    // The cells lie side by side in the strip. A bitmap of 120 by 20 with 4 cells, added at 10, 5,
    // gives a button 30 wide with the rectangle 10, 5, 40, 25.
    record->rect = CRect(x, y, x + size.bmWidth / cell_count, y + size.bmHeight);
    RECT session_rect{};
    session_.GetSessionRect(&session_rect);
    // The position is taken to be meant for the present session size; Fit later moves the button
    // by the difference from this size.
    record->reference = {session_rect.right - session_rect.left, session_rect.bottom - session_rect.top};
    record->message = message;
    record->notify_window = notify_window;
    record->anchor = anchor;
    Button& button = *record;
    buttons_.insert(std::move(record));
    HWND video = session_.GetVideoWindow();
    // With no video window the button is only recorded, and CreateButtonWindows makes its window
    // when the picture starts.
    if (video != nullptr) {
        CreateWindowOf(button, true);
        RECT client{};
        ::GetClientRect(video, &client);
        Fit(button, client.right, client.bottom);
    }
    return &button;
}

BOOL CVideoButtonHelper::RemoveButton(HANDLE button)
{
    for (auto it = buttons_.begin(); it != buttons_.end(); ++it) {
        if (it->get() == button) {
            // Erasing the record also destroys its window through the unique_ptr, and the handle
            // is invalid from then on.
            buttons_.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CVideoButtonHelper::SetButtonCell(HANDLE handle, int cell)
{
    Button* button = Find(handle);
    if (button == nullptr)
        return FALSE;
    if (button->cell != cell) {
        button->cell = cell;
        // A hidden button needs no repaint here, since painting reads the cell from the record
        // once it is shown.
        if (button->window != nullptr && button->window->IsWindowVisible())
            button->window->Invalidate(FALSE);
    }
    return TRUE;
}

int CVideoButtonHelper::GetButtonCell(HANDLE handle)
{
    const Button* button = Find(handle);
    return button != nullptr ? button->cell : -1;
}

int CVideoButtonHelper::GetButtonCellCount(HANDLE handle)
{
    const Button* button = Find(handle);
    return button != nullptr ? button->cell_count : -1;
}

BOOL CVideoButtonHelper::ShowButton(HANDLE handle, BOOL show)
{
    Button* button = Find(handle);
    if (button == nullptr)
        return FALSE;
    // The flag is kept in the record so that a window rebuilt after a restart comes up in the same
    // state. This also works while no window exists.
    button->shown = show != FALSE;
    if (button->window != nullptr)
        button->window->ShowWindow(button->shown ? SW_SHOW : SW_HIDE);
    return TRUE;
}

BOOL CVideoButtonHelper::IsButtonShown(HANDLE handle)
{
    const Button* button = Find(handle);
    return button != nullptr && button->shown ? TRUE : FALSE;
}

BOOL CVideoButtonHelper::EnableButton(HANDLE handle, BOOL enable)
{
    Button* button = Find(handle);
    if (button == nullptr)
        return FALSE;
    button->enabled = enable != FALSE;
    if (button->window != nullptr)
        button->window->EnableWindow(button->enabled);
    return TRUE;
}

BOOL CVideoButtonHelper::IsButtonEnabled(HANDLE handle)
{
    const Button* button = Find(handle);
    return button != nullptr && button->enabled ? TRUE : FALSE;
}

BOOL CVideoButtonHelper::SetButtonText(HANDLE handle, const wchar_t* text)
{
    Button* button = Find(handle);
    if (button == nullptr)
        return FALSE;
    button->text = text != nullptr ? text : L"";
    return TRUE;
}

HWND CVideoButtonHelper::GetButtonWindow(HANDLE handle)
{
    const Button* button = Find(handle);
    return button != nullptr && button->window != nullptr ? button->window->m_hWnd : nullptr;
}

// Drops only the windows; the handles stay valid and CreateButtonWindows can restore the buttons.
void CVideoButtonHelper::DestroyButtonWindows()
{
    for (const auto& button : buttons_)
        button->window.reset();
}

void CVideoButtonHelper::CreateButtonWindows()
{
    if (session_.GetVideoWindow() == nullptr)
        return;
    for (const auto& button : buttons_)
        CreateWindowOf(*button, button->enabled);
}

void CVideoButtonHelper::FitButtons(int width, int height)
{
    for (const auto& button : buttons_)
        Fit(*button, width, height);
}

void CVideoButtonHelper::CreateWindowOf(Button& button, bool enabled)
{
    button.window.reset();
    auto window = std::make_unique<VideoWindow>(static_cast<IVideoWindowOwner&>(*this));
    const RECT& r = button.rect;
    // The rectangle is in client coordinates of the video window, which is the parent. If creation
    // fails the button stays without a window, a state the other methods check for.
    if (!window->CreateEx(0, class_.Name(), L"", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, session_.GetVideoWindow(), nullptr))
        return;
    window->ShowWindow(button.shown ? SW_SHOW : SW_HIDE);
    window->EnableWindow(enabled);
    button.window = std::move(window);
}

// Moves the button by the change in size since the last fit, according to its anchor: 0 stays, 1
// follows the right edge, 3 the right and bottom edges, others the bottom edge. With anchor 3,
// going from 640x480 to 800x600 moves a left top of 600, 450 to 760, 570.
void CVideoButtonHelper::Fit(Button& button, int width, int height)
{
    const int dx = width - button.reference.cx;
    const int dy = height - button.reference.cy;
    switch (button.anchor) {
    case 0: break;
    case 1: button.rect.OffsetRect(dx, 0); break;
    case 3: button.rect.OffsetRect(dx, dy); break;
    default: button.rect.OffsetRect(0, dy); break;
    }
    // The new size becomes the base of the next move; without this the same shift would be added
    // again at each fit.
    button.reference = {width, height};
    if (button.window != nullptr) {
        const RECT& r = button.rect;
        button.window->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
        button.window->Invalidate(FALSE);
    }
}

LRESULT CVideoButtonHelper::VideoWindowProc(CWnd& window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto& video_window = static_cast<VideoWindow&>(window);
    Button* button = FindByWindow(window.m_hWnd);
    if (button == nullptr || button->rect.IsRectEmpty())
        return video_window.DefaultProc(message, wparam, lparam);
    switch (message) {
    case WM_PAINT: {
        CPaintDC dc(&window);
        HDC memory = CreateCompatibleDC(dc.m_hDC);
        HGDIOBJ old = SelectObject(memory, button->bitmap);
        const int width = button->rect.right - button->rect.left;
        // Copies one cell from the strip: with cells 30 wide, cell 2 starts at x = 60.
        BitBlt(dc.m_hDC, 0, 0, width, button->rect.bottom - button->rect.top, memory, button->cell * width, 0,
               SRCCOPY);
        // The bitmap must be released from this DC before the DC is deleted, because GDI allows a
        // bitmap in only one DC at a time and several buttons may share a strip.
        SelectObject(memory, old);
        DeleteDC(memory);
        return 1;
    }
    // Reports the background as erased; painting covers the whole button, so an erase would only
    // cause flicker.
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEMOVE: return 1;
    // SendMessage returns after the receiver has handled the click, and the receiver may have
    // called RemoveButton by then, so the record must not be used after this call.
    case WM_LBUTTONDOWN:
        ::SendMessageW(button->notify_window, button->message, reinterpret_cast<WPARAM>(&session_),
                       reinterpret_cast<LPARAM>(button));
        return 1;
    default: return video_window.DefaultProc(message, wparam, lparam);
    }
}

}  // namespace vudovideo
