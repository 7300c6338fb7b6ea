/*
 * Holds what a session needs whatever shows its picture: the session window, full screen, stored
 * settings, fragment order and the forwarding of input to the parent. Derived classes supply the
 * picture through StartPicture, StopPicture, Decoder, FitPicture and ApplyViewport. Settings are
 * kept in members and also given to a running decoder, so Start can apply them all to the next
 * one. Size changes run through Layout, which keeps window, picture, decoder and buttons in step.
 * SetParentWindow has to come before SetVideoFormat, which starts the picture, and InputData then
 * feeds it.
 */
#include "vudovideo/CVideoSessionCore.h"

#include "TLib/MonitorGeometry.h"
#include "vudovideo/VideoNotify.h"
#include "vudovideo/VideoTrace.h"

#include <algorithm>

namespace vudovideo {

namespace {

constexpr LRESULT kDialogCodeAllKeys = 133;
constexpr int kFullPicture = 10000;

bool IsNotifiedInput(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSCOMMAND: return true;
    default: return false;
    }
}

RECT ScreenRectOf(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

}  // namespace

// Makes the view cover the same share of both axes, which keeps the picture's proportions. The
// shorter side grows around its centre and is then pushed back inside: 1000, 2000 with size
// 4000x2000 becomes 1000, 1000 with 4000x4000, and 0, 9000 with 4000x1000 becomes 0, 6000 with
// 4000x4000. A side of -1, or one that reaches past the edge, is first cut to end at 10000. A
// difference of one unit is left as it is.
Viewport SquareViewport(Viewport v)
{
    if (v.width == -1 || v.x + v.width > kFullPicture)
        v.width = kFullPicture - v.x;
    if (v.height == -1 || v.y + v.height > kFullPicture)
        v.height = kFullPicture - v.y;
    if (v.height + 1 < v.width) {
        v.y -= (v.width - v.height) / 2;
        v.height = v.width;
        v.y = std::clamp(v.y, 0, kFullPicture - v.width);
    } else if (v.width + 1 < v.height) {
        v.x -= (v.height - v.width) / 2;
        v.width = v.height;
        v.x = std::clamp(v.x, 0, kFullPicture - v.height);
    }
    return v;
}

CVideoSessionCore::CVideoSessionCore(const wchar_t* class_text)
    : class_(class_text), buttons_(std::make_unique<CVideoButtonHelper>(*this))
{
}

CVideoSessionCore::~CVideoSessionCore() = default;

// Must be called from the destructor of the derived class, while its StopPicture can still be
// reached. Full screen is left first because that lays out the window and needs the buttons. The
// window goes before buttons_, since Layout uses buttons_ without a test whenever the window is
// live.
void CVideoSessionCore::DestroySession()
{
    if (full_screen_)
        LeaveFullScreen();
    Stop();
    window_.reset();
    buttons_.reset();
    overlay_.clear();
}

bool CVideoSessionCore::LiveSessionWindow() const
{
    // The object alone is no proof of a window: Windows destroys a child together with its parent,
    // and window_ would still be set.
    return window_ != nullptr && ::IsWindow(window_->m_hWnd);
}

BOOL CVideoSessionCore::SetCaption(const wchar_t* text)
{
    const std::wstring caption = text != nullptr ? text : L"";
    if (caption != caption_) {
        // Kept even without a window; Start gives it to the window it creates.
        caption_ = caption;
        if (LiveSessionWindow())
            window_->SetWindowText(caption_.c_str());
    }
    return TRUE;
}

BOOL CVideoSessionCore::SetOverlayText(const wchar_t* text)
{
    return SetOverlayLines(&text, 1, 3);
}

// Joins the lines into one text for slot 0 to 8. A null line counts as empty but keeps its line
// break, so A, null, B gives A, an empty line and B. A null array clears the slot.
BOOL CVideoSessionCore::SetOverlayLines(const wchar_t* const* lines, int count, int index)
{
    if (index < 0 || index > 8)
        return FALSE;
    std::wstring joined;
    for (int i = 0; lines != nullptr && i < count; ++i) {
        if (i > 0)
            joined += L'\n';
        if (lines[i] != nullptr)
            joined += lines[i];
    }
    // The text is stored so that Start can hand it to a new decoder.
    if (overlay_[index] != joined)
        overlay_[index] = joined;
    if (platform::video::FrameDecoder* decoder = Decoder())
        static_cast<platform::video::IDecoderControl*>(decoder)->SetOverlayText(joined.c_str(), index);
    return TRUE;
}

HWND CVideoSessionCore::GetVideoWindow()
{
    // The handle belongs to the picture and may have been destroyed without this class being told,
    // so it is checked at each use.
    return video_window_ != nullptr && ::IsWindow(video_window_) ? video_window_ : nullptr;
}

HWND CVideoSessionCore::GetSessionWindow()
{
    return LiveSessionWindow() ? window_->m_hWnd : nullptr;
}

BOOL CVideoSessionCore::SetParentWindow(HWND parent)
{
    // Without a window the parent is only remembered. Start needs it to be an existing window.
    parent_ = parent;
    if (LiveSessionWindow()) {
        ::SetParent(window_->m_hWnd, parent_);
        Layout(rect_);
    }
    return TRUE;
}

BOOL CVideoSessionCore::SetSessionRect(const RECT& rect)
{
    rect_ = rect;
    // In full screen the rectangle is only stored, and LeaveFullScreen moves the window to it.
    if (!full_screen_)
        Layout(rect_);
    return TRUE;
}

BOOL CVideoSessionCore::GetSessionRect(RECT* rect)
{
    if (rect == nullptr)
        return FALSE;
    *rect = rect_;
    return TRUE;
}

BOOL CVideoSessionCore::ShowVideo(BOOL show)
{
    visible_ = show != FALSE;
    if (LiveSessionWindow())
        window_->ShowWindow(visible_ ? SW_SHOW : SW_HIDE);
    return TRUE;
}

BOOL CVideoSessionCore::IsVideoShown()
{
    return visible_ ? TRUE : FALSE;
}

BOOL CVideoSessionCore::IsFullScreen()
{
    return full_screen_ ? TRUE : FALSE;
}

BOOL CVideoSessionCore::ToggleFullScreen()
{
    if (!LiveSessionWindow())
        return FALSE;
    if (full_screen_) {
        LeaveFullScreen();
        return TRUE;
    }
    return EnterFullScreen(nullptr);
}

BOOL CVideoSessionCore::EnterFullScreen(const RECT* screen)
{
    if (!LiveSessionWindow())
        return FALSE;
    // Leaving first puts the window back under its real parent. Otherwise the parent saved below
    // would be that of a window already detached, and the way back would be lost.
    if (full_screen_)
        LeaveFullScreen();
    RECT target{};
    if (screen != nullptr) {
        target = *screen;
    } else {
        // With no rectangle given, the monitor nearest to the window is used, and its size at
        // origin 0, 0 serves if that query yields an empty rectangle.
        const SIZE size = MonitorSize();
        target = GetMonitorRect(window_->m_hWnd, MONITOR_DEFAULTTONEAREST);
        if (target.right <= target.left || target.bottom <= target.top)
            target = {0, 0, size.cx, size.cy};
    }
    full_screen_ = true;
    parent_before_full_screen_ = ::GetParent(window_->m_hWnd);
    ::SetParent(window_->m_hWnd, nullptr);
    // The style changes before the window moves: a top-level window is placed in screen
    // coordinates.
    window_->ModifyStyle(WS_POPUP | WS_CHILD, WS_POPUP, SWP_FRAMECHANGED);
    // Lays out the target without storing it in rect_, which stays the rectangle to return to.
    Layout(target);
    return TRUE;
}

void CVideoSessionCore::LeaveFullScreen()
{
    full_screen_ = false;
    if (LiveSessionWindow()) {
        // The child style is set before the window gets its parent back, because SetParent does
        // not change the style itself. Only then is rect_ right again, as it is in the parent's
        // coordinates.
        window_->ModifyStyle(WS_POPUP | WS_CHILD, WS_CHILD, SWP_FRAMECHANGED);
        ::SetParent(window_->m_hWnd, parent_before_full_screen_);
        Layout(rect_);
    }
    parent_before_full_screen_ = nullptr;
}

// Takes a position and size in 1/10000 of the picture. Each value is checked by itself, so 8000
// with a width of 4000 passes; SquareViewport later cuts the width to 2000.
BOOL CVideoSessionCore::SetViewport(int x, int y, int width, int height)
{
    if (x < 0 || x > kFullPicture || y < 0 || y > kFullPicture || width <= 0 || width > kFullPicture || height <= 0 ||
        height > kFullPicture)
        return FALSE;
    viewport_ = {x, y, width, height};
    ApplyViewport();
    return TRUE;
}

void CVideoSessionCore::ApplyViewport()
{
    // viewport_ keeps the values as requested, and the squared form is worked out anew each time,
    // so corrections do not pile up.
    ApplyViewport(SquareViewport(viewport_));
}

BOOL CVideoSessionCore::SetPictureAdjust(int a, int b, int c, int d)
{
    adjust_[0] = a;
    adjust_[1] = b;
    adjust_[2] = c;
    adjust_[3] = d;
    if (platform::video::FrameDecoder* decoder = Decoder())
        decoder->SetPictureAdjust(a, b, c, d);
    return TRUE;
}

BOOL CVideoSessionCore::SetDecoderOption1(int value)
{
    // An unchanged value is not sent again. A change made while stopped is only stored, and Start
    // passes it on.
    if (value != option1_) {
        option1_ = value;
        if (platform::video::FrameDecoder* decoder = Decoder())
            decoder->SetOption1(value);
    }
    return TRUE;
}

BOOL CVideoSessionCore::SetDecoderOption2(int value)
{
    if (value != option2_) {
        option2_ = value;
        if (platform::video::FrameDecoder* decoder = Decoder())
            decoder->SetOption2(value);
    }
    return TRUE;
}

BOOL CVideoSessionCore::SetDisplayOption(int value)
{
    if (value != display_option_) {
        display_option_ = value;
        if (platform::video::FrameDecoder* decoder = Decoder())
            decoder->SetDisplayOption(value);
    }
    return TRUE;
}

BOOL CVideoSessionCore::SnapshotToFile(const wchar_t* path, HWND window)
{
    platform::video::FrameDecoder* decoder = Decoder();
    if (decoder == nullptr || path == nullptr || *path == L'\0')
        return FALSE;
    // With a window, the picture is saved for that window's size on screen, together with the size
    // of its monitor. A window with an empty rectangle falls through to the plain snapshot.
    if (window != nullptr) {
        const RECT screen = ScreenRectOf(window);
        if (screen.right > screen.left && screen.bottom > screen.top) {
            const RECT monitor = GetMonitorRect(window, MONITOR_DEFAULTTONEAREST);
            return decoder->SaveSnapshotScaled(path, 1, screen.right - screen.left, screen.bottom - screen.top,
                                               monitor.right - monitor.left, monitor.bottom - monitor.top)
                       ? TRUE
                       : FALSE;
        }
    }
    return static_cast<platform::video::IDecoderDisplay*>(decoder)->SaveSnapshot(path, 1) ? TRUE : FALSE;
}

BOOL CVideoSessionCore::Snapshot(const wchar_t* path)
{
    return SnapshotToFile(path, nullptr);
}

HBITMAP CVideoSessionCore::SnapshotBitmap()
{
    platform::video::FrameDecoder* decoder = Decoder();
    return decoder != nullptr ? decoder->SnapshotBitmap() : nullptr;
}

IVideoButtonHelper* CVideoSessionCore::GetButtonHelper()
{
    return buttons_.get();
}

IVideoSessionEX* CVideoSessionCore::GetSessionEx()
{
    return this;
}

// A size that is not positive is refused before anything changes, so the running picture goes on.
// If the start fails, Stop releases whatever StartPicture had already built.
BOOL CVideoSessionCore::SetVideoFormat(int width, int height, int format_code)
{
    if (width <= 0 || height <= 0)
        return FALSE;
    width_ = width;
    height_ = height;
    format_code_ = format_code;
    if (Start())
        return TRUE;
    Stop();
    return FALSE;
}

bool CVideoSessionCore::Start()
{
    if (!::IsWindow(parent_))
        return false;
    Stop();
    // The session window is kept from one picture to the next and is created again only if it is
    // gone.
    if (!LiveSessionWindow()) {
        auto window = std::make_unique<VideoWindow>(static_cast<IVideoWindowOwner&>(*this));
        if (!window->CreateEx(0, class_.Name(), L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                              rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top, parent_,
                              nullptr))
            return false;
        window_ = std::move(window);
        window_->ShowWindow(visible_ ? SW_SHOW : SW_HIDE);
        window_->SetWindowText(caption_.c_str());
    }
    // The window is shown while the picture starts, whatever the caller asked for; visible_ is
    // applied again at the end, also after a failure.
    window_->ShowWindow(SW_SHOW);
    bool started = StartPicture(window_->m_hWnd, width_, height_, format_code_);
    if (started) {
        // With index -1, fragment 0 of frame 0 in the new stream is not mistaken for a repeat.
        frame_number_ = 0;
        last_index_ = -1;
        zoom_x_ = zoom_y_ = 1.0;
        platform::video::FrameDecoder* decoder = Decoder();
        // The decoder belongs to the new picture and knows none of the earlier settings, so all
        // stored ones are applied here. A new setting has to be added to this block or it is lost
        // at each restart.
        decoder->SetPictureAdjust(adjust_[0], adjust_[1], adjust_[2], adjust_[3]);
        decoder->SetOption1(option1_);
        decoder->SetOption2(option2_);
        for (const auto& [index, text] : overlay_)
            static_cast<platform::video::IDecoderControl*>(decoder)->SetOverlayText(text.c_str(), index);
        RECT client{};
        window_->GetClientRect(&client);
        FitPicture(client.right, client.bottom);
        decoder->SetDisplayOption(display_option_);
        decoder->SetWindowSize(client.right, client.bottom);
        const SIZE monitor = MonitorSize();
        decoder->SetScreenSize(monitor.cx, monitor.cy);
        ApplyViewport();
        // Comes after StartPicture because the button windows are children of the video window,
        // which does not exist before.
        buttons_->CreateButtonWindows();
    }
    window_->ShowWindow(visible_ ? SW_SHOW : SW_HIDE);
    return started;
}

// Can be called when nothing runs. An exception is traced and swallowed, and the call still
// returns TRUE; the steps after the one that threw are then skipped.
BOOL CVideoSessionCore::Stop()
{
    try {
        if (window_ != nullptr)
            window_->ShowWindow(SW_SHOW);
        // The button windows go before the picture, since they are children of the video window
        // that goes away with it.
        if (buttons_ != nullptr)
            buttons_->DestroyButtonWindows();
        StopPicture();
        if (window_ != nullptr)
            window_->ShowWindow(SW_HIDE);
        video_window_ = nullptr;
    } catch (...) {
        VideoTrace("Sample ITERATECOUNT EndSession");
    }
    return TRUE;
}

BOOL CVideoSessionCore::InputData(const void* data, size_t length, uint32_t frame_number, int fragment_index)
{
    if (!LiveSessionWindow() || fragment_index < 0)
        return FALSE;
    // The same fragment handed in again (the first one of a stream comes up to three times)
    // is taken without decoding it twice.
    if (frame_number == frame_number_ && fragment_index == last_index_)
        return TRUE;
    // Within a frame only the next index is accepted: after frame 5 index 1, frame 5 index 2 fits,
    // while index 3 or frame 6 index 2 is refused. Index 0 opens a new frame.
    if (fragment_index != 0 && (frame_number != frame_number_ || fragment_index != last_index_ + 1))
        return FALSE;
    if (platform::video::FrameDecoder* decoder = Decoder()) {
        // A refusal leaves the counters as they were, so the same fragment can be handed in again.
        if (!static_cast<platform::video::ISourceControlEx*>(decoder)->PushData(data, length, fragment_index))
            return FALSE;
    }
    frame_number_ = frame_number;
    last_index_ = fragment_index;
    return TRUE;
}

// Places the window and brings all that depends on its size into line. It does not store the
// rectangle, which lets full screen use it with a temporary one.
void CVideoSessionCore::Layout(const RECT& rect)
{
    if (!LiveSessionWindow())
        return;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The move does not repaint, so the picture is invalidated once at the end, when every part
    // has its new place.
    window_->MoveWindow(rect.left, rect.top, width, height, FALSE);
    FitPicture(width, height);
    if (platform::video::FrameDecoder* decoder = Decoder()) {
        decoder->SetWindowSize(width, height);
        const SIZE monitor = MonitorSize();
        decoder->SetScreenSize(monitor.cx, monitor.cy);
    }
    buttons_->FitButtons(width, height);
    InvalidateVideo();
}

void CVideoSessionCore::InvalidateVideo()
{
    if (HWND video = GetVideoWindow())
        ::InvalidateRect(video, nullptr, FALSE);
}

SIZE CVideoSessionCore::MonitorSize() const
{
    RECT monitor{};
    if (LiveSessionWindow())
        monitor = GetMonitorRect(window_->m_hWnd, MONITOR_DEFAULTTONEAREST);
    // Without a live window, or with an empty monitor rectangle, the size of the primary screen is
    // used.
    if (monitor.right <= monitor.left || monitor.bottom <= monitor.top)
        return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return {monitor.right - monitor.left, monitor.bottom - monitor.top};
}

// A hook for derived sessions: returning true ends the handling, and the value put in the last
// argument becomes the answer to the message.
bool CVideoSessionCore::HandleSessionMessage(CWnd&, UINT, WPARAM, LPARAM, LRESULT&)
{
    return false;
}

LRESULT CVideoSessionCore::VideoWindowProc(CWnd& window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto& own = static_cast<VideoWindow&>(window);
    if (!::IsWindow(parent_))
        return own.DefaultProc(message, wparam, lparam);
    LRESULT result = 0;
    if (HandleSessionMessage(window, message, wparam, lparam, result))
        return result;
    // Tells a surrounding dialog to leave the keys to this window, so that they can be reported to
    // the parent. In full screen the default answer applies.
    if (message == WM_GETDLGCODE && !full_screen_)
        return kDialogCodeAllKeys;
    if (IsNotifiedInput(message)) {
        VideoNotify notify{GetVideoWindow(), static_cast<IVideoSession*>(this), message, 0, 0};
        // The wheel has to be tested first, because its message number is also above WM_MOUSEMOVE
        // and its raw wparam is needed for the rotation.
        if (message == WM_MOUSEWHEEL) {
            notify.value1 = static_cast<int32_t>(wparam);
            notify.value2 = static_cast<int32_t>(lparam);
        } else if (message >= WM_MOUSEMOVE) {
            // Splits the position into x and y: 0x00320064 gives 100 and 50. The halves are not
            // sign-extended, so a coordinate of -1 arrives as 65535.
            notify.value1 = static_cast<int32_t>(static_cast<uint32_t>(lparam) & 0xFFFF);
            notify.value2 = static_cast<int32_t>((static_cast<uint32_t>(lparam) >> 16) & 0xFFFF);
        } else {
            // Keys and system commands, numbered below WM_MOUSEMOVE, pass their wparam, and value2
            // stays 0.
            notify.value1 = static_cast<int32_t>(wparam);
        }
        ::SendMessageW(parent_, WM_NOTIFY, reinterpret_cast<WPARAM>(static_cast<IVideoSession*>(this)),
                       reinterpret_cast<LPARAM>(&notify));
        // Reported input does not reach the default procedure, so the parent alone decides what it
        // does. The notification lives on the stack and is valid only during the SendMessage call;
        // a receiver must copy what it wants to keep.
        return 1;
    }
    // Application-defined messages go to the parent unchanged, and its answer is returned.
    if (message >= WM_APP)
        return ::SendMessageW(parent_, message, wparam, lparam);
    return own.DefaultProc(message, wparam, lparam);
}

}  // namespace vudovideo
