/*
 * Plays a multi-frame picture through a child window that owns the timer and paints the current
 * frame. InitAnimation creates that window, each timer tick calls ShowNextFrame, and this moves
 * the index, repaints and sets the timer for the new frame's delay. Picture, index and pause state
 * live in ImageEx; the view reaches them through a reference, so it must not outlive the image.
 */
#include "ImageEx.h"

#include "gdi/picture_frames.h"
#include "ui/CWnd.h"
#include "ui/paint.h"

namespace {

constexpr UINT_PTR kFrameTimer = 1;
// A frame whose delay the picture does not give, or gives as 0, shows this long: a 0 delay
// would redraw without pause.
constexpr UINT kFallbackDelayMs = 100;

} // namespace

// The child window that shows the frame on show; the mouse passes through it.
class CAnimationView : public CWnd {
public:
    explicit CAnimationView(ImageEx& image) : m_image(image) {}

protected:
    afx_msg void OnPaint()
    {
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(GetSafeHwnd(), &paint);
        if (dc != nullptr && m_image.m_picture != nullptr)
            m_image.m_picture->DrawFrame(dc, m_image.m_frameIndex, 0, 0, m_image.m_picture->Width(),
                                         m_image.m_picture->Height());
        ::EndPaint(GetSafeHwnd(), &paint);
    }
    // Claims the erase as done, so the old frame stays until the next is drawn over it and does
    // not flicker.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg LRESULT OnNcHitTest(CPoint) { return HTTRANSPARENT; }
    afx_msg void OnTimer(UINT_PTR id)
    {
        if (id == kFrameTimer)
            m_image.ShowNextFrame();
    }

    DECLARE_MESSAGE_MAP()

private:
    ImageEx& m_image;
};

BEGIN_MESSAGE_MAP(CAnimationView, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_WM_TIMER()
END_MESSAGE_MAP()

ImageEx::ImageEx(const wchar_t*, const wchar_t*) {}

ImageEx::ImageEx(const wchar_t* path, BOOL)
{
    if (path != nullptr)
        m_picture = platform::PictureFrames::FromFile(path);
    m_loaded = m_picture != nullptr;
    SetUpFrames();
}

ImageEx::~ImageEx()
{
    // The window may already have gone with its parent, so it is checked before the timer and
    // window are removed.
    if (m_view != nullptr && ::IsWindow(m_view->GetSafeHwnd())) {
        m_view->KillTimer(kFrameTimer);
        m_view->DestroyWindow();
    }
}

void ImageEx::SetUpFrames()
{
    m_frameCount = m_picture != nullptr ? m_picture->FrameCount() : 0;
}

UINT ImageEx::FrameDelayMs(UINT index) const
{
    // Needs a loaded picture; InitAnimation checks that before a view exists.
    const auto& delays = m_picture->FrameDelays();
    if (index >= delays.size() || delays[index] == 0)
        return kFallbackDelayMs;
    // Delays come in hundredths of a second, as in GIF: 5 becomes 50 ms.
    return delays[index] * 10;
}

bool ImageEx::IsPlaying() const { return m_view != nullptr && ::IsWindow(m_view->GetSafeHwnd()); }

bool ImageEx::InitAnimation(HWND hwnd, int x, int y)
{
    m_hwnd = hwnd;
    m_x = x;
    m_y = y;
    // A view whose window was destroyed with its parent does not count as playing, so a later call
    // builds a new one.
    if (IsPlaying()) {
        if (::GetParent(m_view->GetSafeHwnd()) != hwnd)
            ::SetParent(m_view->GetSafeHwnd(), hwnd);
        m_view->MoveWindow(x, y, static_cast<int>(GetWidth()), static_cast<int>(GetHeight()), TRUE);
        return true;
    }
    if (!m_loaded || m_frameCount <= 1 || !::IsWindow(hwnd))
        return false;
    m_view = std::make_unique<CAnimationView>(*this);
    if (!m_view->CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, x, y, static_cast<int>(GetWidth()),
                          static_cast<int>(GetHeight()), hwnd, nullptr)) {
        m_view.reset();
        return false;
    }
    m_frameIndex = 0;
    m_view->Invalidate(FALSE);
    // While paused the first frame is shown without a timer; SetPause(FALSE) then starts the
    // playing.
    if (!m_paused)
        m_view->SetTimer(kFrameTimer, FrameDelayMs(m_frameIndex));
    return true;
}

void ImageEx::ShowNextFrame()
{
    // Wraps to the start: 3 frames run 0, 1, 2, 0. The frame count must not be 0, which
    // InitAnimation ensures by refusing pictures with fewer than two frames.
    m_frameIndex = (m_frameIndex + 1) % m_frameCount;
    m_view->Invalidate(FALSE);
    m_view->UpdateWindow();
    // Setting the same timer id again replaces the running timer, which gives each frame its own
    // delay.
    m_view->SetTimer(kFrameTimer, FrameDelayMs(m_frameIndex));
}

void ImageEx::SetPause(BOOL pause)
{
    if (m_frameCount <= 1)
        return;
    // Resuming moves to the next frame at once and restarts the timer; repeating the current state
    // does neither.
    if (IsPlaying() && pause && !m_paused)
        m_view->KillTimer(kFrameTimer);
    else if (IsPlaying() && !pause && m_paused)
        ShowNextFrame();
    // Kept even when nothing plays, so that a later InitAnimation starts paused.
    m_paused = pause;
}

CSize ImageEx::GetSize() const { return CSize(static_cast<int>(GetWidth()), static_cast<int>(GetHeight())); }

UINT ImageEx::GetWidth() const { return m_picture != nullptr ? static_cast<UINT>(m_picture->Width()) : 0; }

UINT ImageEx::GetHeight() const { return m_picture != nullptr ? static_cast<UINT>(m_picture->Height()) : 0; }
