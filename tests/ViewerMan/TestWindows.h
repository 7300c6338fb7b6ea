#pragma once
// A top-level window to hold video sessions, and a way to reach the decoder behind a session
// of the library.

#include "ViewerMan/CVideoSession.h"
#include "platform/ui/CWnd.h"
#include "platform/windows/event_loop.h"
#include "vudovideo/CVideoSession.h"

#include <memory>

namespace viewerman_test {

inline std::unique_ptr<CWnd> MakeParent(int width = 320, int height = 240)
{
    auto parent = std::make_unique<CWnd>();
    parent->CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr);
    return parent;
}

// A manager with one session (with a graph) in a parent window of its own.
struct OpenLibrary {
    std::unique_ptr<CWnd> parent = MakeParent();
    ViewerMan::IVideoManage* manage = ViewerMan::CreateVideoManage();
    ViewerMan::IVideoSession* session = manage->CreateSession(parent->m_hWnd, 0, 0, 320, 240);
    ~OpenLibrary() { ViewerMan::DestroyVideoManage(manage); }
};

inline vudovideo::CVideoSession* GraphSessionOf(ViewerMan::IVideoSession* session)
{
    auto* own = dynamic_cast<ViewerMan::CVideoSession*>(session);
    return own != nullptr ? dynamic_cast<vudovideo::CVideoSession*>(own->Inner()) : nullptr;
}

}  // namespace viewerman_test
