/*
 * Wraps the inner session's button helper and keeps the cell count of each button it added. The
 * inner helper, the window class and the hidden window are set up by the first AddButton. Clicks
 * arrive at that window, are checked against the session and the known buttons, and are then
 * broadcast by the session.
 */
#include "ViewerMan/CVideoButtonHelper.h"

#include "ViewerMan/CVideoSession.h"

namespace ViewerMan {

namespace {

int InnerAnchor(int anchor)
{
    switch (anchor) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 3;
    default: return 2;
    }
}

}  // namespace

CVideoButtonHelper::CVideoButtonHelper(CVideoSession& session) : session_(session) {}

CVideoButtonHelper::~CVideoButtonHelper()
{
    // The window has to go before its class, since Windows does not unregister a class that still
    // has windows.
    window_.reset();
    class_.reset();
}

HANDLE CVideoButtonHelper::AddButton(int x, int y, HBITMAP bitmap, int cell_count, int anchor)
{
    if (bitmap == nullptr || cell_count <= 0)
        return nullptr;
    if (inner_ == nullptr) {
        inner_ = session_.Inner()->GetButtonHelper();
        class_ = std::make_unique<vudovideo::VideoWindowClass>(L"viewerman video button helper");
        auto window = std::make_unique<vudovideo::VideoWindow>(static_cast<vudovideo::IVideoWindowOwner&>(*this));
        // If the window can't be created, window_ stays null and buttons are still added, but with
        // no window to send their clicks to.
        if (window->CreateEx(0, class_->Name(), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr))
            window_ = std::move(window);
    }
    if (inner_ == nullptr)
        return nullptr;
    HANDLE button = inner_->AddButton(x, y, bitmap, cell_count, 0, kClickMessage,
                                      window_ != nullptr ? window_->m_hWnd : nullptr, InnerAnchor(anchor));
    // Entries are made only after the inner helper returned a button, so a handle that passes
    // Known also guarantees that inner_ is set.
    if (button != nullptr)
        cells_[button] = cell_count;
    return button;
}

BOOL CVideoButtonHelper::RemoveButton(HANDLE button)
{
    if (!Known(button))
        return FALSE;
    inner_->RemoveButton(button);
    cells_.erase(button);
    return TRUE;
}

int CVideoButtonHelper::GetButtonCell(HANDLE button)
{
    return inner_ != nullptr ? inner_->GetButtonCell(button) : -1;
}

int CVideoButtonHelper::GetButtonCellCount(HANDLE button)
{
    return inner_ != nullptr ? inner_->GetButtonCellCount(button) : -1;
}

BOOL CVideoButtonHelper::SetButtonCell(HANDLE button, int cell)
{
    // Cells count from 0: a button with 4 cells takes 3 but refuses 4.
    if (!Known(button) || cell >= cells_[button])
        return FALSE;
    inner_->SetButtonCell(button, cell);
    return TRUE;
}

BOOL CVideoButtonHelper::ShowButton(HANDLE button, BOOL show)
{
    return Known(button) ? inner_->ShowButton(button, show) : FALSE;
}

BOOL CVideoButtonHelper::IsButtonShown(HANDLE button)
{
    return Known(button) ? inner_->IsButtonShown(button) : FALSE;
}

BOOL CVideoButtonHelper::EnableButton(HANDLE button, BOOL enable)
{
    return Known(button) ? inner_->EnableButton(button, enable) : FALSE;
}

BOOL CVideoButtonHelper::IsButtonEnabled(HANDLE button)
{
    return Known(button) ? inner_->IsButtonEnabled(button) : FALSE;
}

IVideoSession* CVideoButtonHelper::GetSession()
{
    return &session_;
}

LRESULT CVideoButtonHelper::VideoWindowProc(CWnd& window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != kClickMessage)
        return static_cast<vudovideo::VideoWindow&>(window).DefaultProc(message, wparam, lparam);
    const auto* sender = reinterpret_cast<vudovideo::IVideoSession*>(wparam);
    const auto button = reinterpret_cast<HANDLE>(lparam);
    // The handles in the message are only compared, not used. A click that arrives after its
    // button was removed is dropped here.
    if (sender != session_.Inner() || !Known(button))
        return 0;
    session_.BroadcastClick(button);
    return 1;
}

}  // namespace ViewerMan
