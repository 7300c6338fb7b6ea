#pragma once
// The windows of the video library: a window class per kind of window, registered by its
// first user and unregistered by its last, and a window whose messages go to its owner.

#include "platform/ui/CWnd.h"

#include <string>

namespace vudovideo {

// The class name is the window procedure's address in hexadecimal (at least eight digits),
// a blank and the class text. Use counts are kept under one process-wide lock.
class VideoWindowClass {
public:
    explicit VideoWindowClass(const wchar_t* text);
    ~VideoWindowClass();
    VideoWindowClass(const VideoWindowClass&) = delete;
    VideoWindowClass& operator=(const VideoWindowClass&) = delete;

    const wchar_t* Name() const { return name_.c_str(); }
    static std::wstring NameOf(const wchar_t* text);

private:
    std::wstring name_;
};

class IVideoWindowOwner {
public:
    virtual LRESULT VideoWindowProc(CWnd& window, UINT message, WPARAM wparam, LPARAM lparam) = 0;

protected:
    ~IVideoWindowOwner() = default;
};

class VideoWindow final : public CWnd {
public:
    explicit VideoWindow(IVideoWindowOwner& owner) : owner_(owner) {}
    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        return owner_.VideoWindowProc(*this, message, wparam, lparam);
    }
    // The layer's own handling of the message.
    LRESULT DefaultProc(UINT message, WPARAM wparam, LPARAM lparam) { return CWnd::WindowProc(message, wparam, lparam); }

private:
    IVideoWindowOwner& owner_;
};

}  // namespace vudovideo
