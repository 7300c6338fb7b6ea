/*
 * Joins a frame decoder to a child window that paints its pictures. Run creates the window and
 * gives its handle to the decoder; each new-picture message then makes the window fetch a bitmap,
 * keep it and repaint. Changes to the source or destination rectangle go back to the decoder as a
 * view. Both rectangles live in the window, so setting them without one does nothing, and each Run
 * starts with them empty.
 */
#include "platform/video/video_graph.h"

#include "platform/gdi/bitmaps.h"
#include "platform/ui/CPaintDC.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/opaque_paint.h"
#include "platform/video/picture_paint.h"

namespace platform::video {

namespace {

bool IsDrainedInput(UINT message)
{
    // The mouse range runs by message number and takes in the left, right and middle buttons; the
    // X buttons and the horizontal wheel lie above it and stay with this window.
    return (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) || message == WM_KEYDOWN || message == WM_KEYUP ||
           message == WM_SYSCOMMAND;
}

class RendererWindow final : public CWnd {
public:
    RendererWindow(FrameDecoder& decoder, HWND drain) : decoder_(decoder), drain_(drain) {}
    ~RendererWindow() override
    {
        // Also covers a window whose creation failed in Run, where Stop never sees it.
        decoder_.SetWindow(nullptr);
        if (picture_ != nullptr)
            DeleteObject(picture_);
    }

    RECT source{0, 0, 0, 0};
    RECT destination{0, 0, 0, 0};

    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == kNewPictureMessage) {
            // The stream's size may have changed with this picture, and the view's fractions
            // depend on it, so they are worked out again before the bitmap is fetched.
            ShowView();
            HBITMAP picture = nullptr;
            // The window owns the bitmap it gets and deletes the one before; when the fetch fails,
            // the old picture stays.
            if (decoder_.GetFrameBitmap(&picture) == 0 && picture != nullptr) {
                if (picture_ != nullptr)
                    DeleteObject(picture_);
                picture_ = picture;
                // Painted now, not at the toolkit's next frame: a picture is shown as it comes.
                Invalidate(FALSE);
                UpdateWindow();
            }
            return 0;
        }
        // WM_PAINT fills the whole client area, so erasing first would only flicker.
        if (message == WM_ERASEBKGND)
            return 1;
        if (message == WM_PAINT) {
            CPaintDC dc(this);
            RECT client{};
            GetClientRect(&client);
            PaintPicture(dc.m_hDC, client, picture_, destination);
            return 0;
        }
        // With the drain window gone, input falls through to the default handling.
        if (IsDrainedInput(message) && ::IsWindow(drain_)) {
            ::SendMessageW(drain_, message, wparam, lparam);
            return 0;
        }
        return CWnd::WindowProc(message, wparam, lparam);
    }

    // Tells the decoder what is shown, in its units: the source rectangle in 1/10000 of the
    // picture (rounded up, so that it gives back the same pixels), the destination's size.
    void ShowView()
    {
        int width = 0;
        int height = 0;
        decoder_.GetPictureSize(width, height);
        PictureView view;
        if (width > 0 && height > 0 && source.right > source.left && source.bottom > source.top) {
            const auto part = [](LONG pixels, int size) {
                // For 100 pixels of 720 this gives 1389, and 1389 * 720 / 10000 truncates to 100
                // again, where 1388 would give 99. The product is 64-bit because a large
                // coordinate times 10000 overflows a LONG.
                return static_cast<LONG>((static_cast<long long>(pixels) * 10000 + size - 1) / size);
            };
            view.part = {part(source.left, width), part(source.top, height), part(source.right, width),
                         part(source.bottom, height)};
        }
        view.shown = {destination.right - destination.left, destination.bottom - destination.top};
        decoder_.SetPictureView(view);
    }

private:
    FrameDecoder& decoder_;
    HWND drain_;
    HBITMAP picture_ = nullptr;
};

class VideoGraphImpl final : public VideoGraph {
public:
    VideoGraphImpl(std::unique_ptr<FrameDecoder> decoder, int renderer)
        : decoder_(std::move(decoder)), renderer_(renderer)
    {
    }
    ~VideoGraphImpl() override { Stop(); }

    int RendererInUse() const override { return renderer_; }
    FrameDecoder& Decoder() override { return *decoder_; }

    bool Run(HWND owner, HWND message_drain) override
    {
        // A failed Run therefore leaves no window, even if one was showing before.
        Stop();
        RECT client{};
        if (!::GetClientRect(owner, &client))
            return false;
        auto window = std::make_unique<RendererWindow>(*decoder_, message_drain);
        if (!window->CreateEx(0, nullptr, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                              client.right, client.bottom, owner, nullptr))
            return false;
        window_ = std::move(window);
        SetOpaquePaint(window_->m_hWnd);
        decoder_->SetWindow(window_->m_hWnd);
        return true;
    }

    HWND VideoWindow() const override { return window_ != nullptr ? window_->m_hWnd : nullptr; }

    void SetWindowPosition(int x, int y, int width, int height) override
    {
        if (window_ != nullptr)
            window_->MoveWindow(x, y, width, height, FALSE);
    }

    void SetSourcePosition(int x, int y, int width, int height) override
    {
        if (window_ != nullptr) {
            window_->source = {x, y, x + width, y + height};
            window_->ShowView();
            // Until the next picture arrives, this repaints the bitmap already held, cut to the
            // former source.
            window_->Invalidate(FALSE);
        }
    }

    void SetDestinationPosition(int x, int y, int width, int height) override
    {
        if (window_ != nullptr) {
            window_->destination = {x, y, x + width, y + height};
            window_->ShowView();
            window_->Invalidate(FALSE);
        }
    }

    RECT GetSourcePosition() const override { return window_ != nullptr ? window_->source : RECT{}; }
    RECT GetDestinationPosition() const override { return window_ != nullptr ? window_->destination : RECT{}; }

    void GetVideoSize(int& width, int& height) const override { decoder_->GetPictureSize(width, height); }

    void Stop() override
    {
        decoder_->SetWindow(nullptr);
        window_.reset();
    }

private:
    std::unique_ptr<FrameDecoder> decoder_;
    int renderer_;
    // Declared after decoder_ so that it is destroyed first: its destructor still calls the
    // decoder.
    std::unique_ptr<RendererWindow> window_;
};

}  // namespace

std::unique_ptr<VideoGraph> VideoGraph::Create(int renderer_preference)
{
    auto decoder = CreateFrameDecoder();
    if (decoder == nullptr)
        return nullptr;
    // Anything but 2 or 3 counts as the default, so 0 or 7 is reported as 1.
    const int renderer = renderer_preference == 2 || renderer_preference == 3 ? renderer_preference : 1;
    return std::make_unique<VideoGraphImpl>(std::move(decoder), renderer);
}

}  // namespace platform::video
