/*
 * Creates and destroys sessions and passes input from their video windows on to the parent window.
 * Two maps, session to inner session and back, hold the sessions this manager owns and must change
 * together. DestroySession uses the first to recognise its own sessions, ForwardNotify the second
 * to find the session behind a notification. Sessions still present when the manager is destroyed
 * are deleted with it.
 */
#include "ViewerMan/CVideoManage.h"

#include "ViewerMan/CVideoSession.h"
#include "platform/ui/window_ops.h"
#include "platform/windows/window.h"
#include "vudovideo/VideoNotify.h"

#include <exception>
#include <new>

namespace ViewerMan {

CVideoManage::~CVideoManage()
{
    while (!inner_of_.empty()) {
        CVideoSession* session = inner_of_.begin()->first;
        // Both entries go before the delete, so a notification that comes in while the session is
        // being torn down finds nothing and is refused.
        outer_of_.erase(inner_of_.begin()->second);
        inner_of_.erase(inner_of_.begin());
        delete static_cast<IVideoSession*>(session);
    }
}

IVideoSession* CVideoManage::Create(HWND parent, const RECT& rect, bool with_graph)
{
    if (!::IsWindow(parent))
        return nullptr;
    try {
        auto* session = new CVideoSession(parent, rect, with_graph);
        // The session is entered only once it is fully constructed; ForwardNotify returns FALSE
        // for notifications sent during construction.
        inner_of_[session] = session->Inner();
        outer_of_[session->Inner()] = session;
        return session;
    } catch (const std::exception&) {
        return nullptr;
    }
}

IVideoSession* CVideoManage::CreateSession(HWND parent, int left, int top, int right, int bottom)
{
    return Create(parent, RECT{left, top, right, bottom}, true);
}

IVideoSession* CVideoManage::CreateSessionNoDS(HWND parent, int left, int top, int right, int bottom)
{
    return Create(parent, RECT{left, top, right, bottom}, false);
}

BOOL CVideoManage::DestroySession(IVideoSession* session)
{
    auto* own = dynamic_cast<CVideoSession*>(session);
    const auto it = inner_of_.find(own);
    if (own == nullptr || it == inner_of_.end())
        return FALSE;
    outer_of_.erase(it->second);
    inner_of_.erase(it);
    delete session;
    return TRUE;
}

BOOL CVideoManage::ForwardNotify(void* inner, const void* notification, BOOL* handled)
{
    if (handled != nullptr)
        *handled = FALSE;
    if (inner == nullptr || notification == nullptr)
        return FALSE;
    const auto* session_inner = static_cast<vudovideo::IVideoSession*>(inner);
    // The pointer serves only as a search key until it is found, so one that belongs to no session
    // here is never dereferenced.
    const auto found = outer_of_.find(const_cast<vudovideo::IVideoSession*>(session_inner));
    if (found == outer_of_.end())
        return FALSE;
    const auto& notify = *static_cast<const vudovideo::VideoNotify*>(notification);
    vudovideo::IVideoSession* own_inner = found->first;
    // The notification must name the same inner session and come from that session's own video
    // window.
    if (notify.session != static_cast<void*>(own_inner) || notify.sender == nullptr ||
        notify.sender != own_inner->GetVideoWindow())
        return FALSE;
    // Nothing reads the session after the message is sent.
    HWND parent = found->second->GetParentWindow();
    switch (notify.code) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSCOMMAND:
        ::SendMessageW(parent, notify.code, static_cast<WPARAM>(static_cast<uint32_t>(notify.value1)), 0);
        break;
    // Passed on without mapping, as Windows gives wheel positions in screen coordinates.
    case WM_MOUSEWHEEL:
        ::SendMessageW(parent, notify.code, static_cast<WPARAM>(static_cast<uint32_t>(notify.value1)),
                       static_cast<LPARAM>(notify.value2));
        break;
    default:
        if (notify.code >= WM_MOUSEMOVE && notify.code <= WM_RBUTTONUP) {
            POINT point{notify.value1, notify.value2};
            ::MapWindowPoints(notify.sender, parent, &point, 1);
            // Packs x into the low and y into the high 16 bits, as mouse messages expect; the mask
            // keeps a negative x out of y's half. The point (-1, 5) becomes 0x0005FFFF.
            const auto packed = (static_cast<uint32_t>(point.x) & 0xFFFF) | (static_cast<uint32_t>(point.y) << 16);
            ::SendMessageW(parent, notify.code, 0, static_cast<LPARAM>(packed));
        }
        break;
    }
    // Codes that are not forwarded also count as handled once the checks above have passed.
    if (handled != nullptr)
        *handled = TRUE;
    return TRUE;
}

IVideoManage* CreateVideoManage()
{
    return new (std::nothrow) CVideoManage();
}

bool DestroyVideoManage(IVideoManage* manage)
{
    // The cast yields null for a null pointer or another implementation, and both are refused.
    auto* own = dynamic_cast<CVideoManage*>(manage);
    if (own == nullptr)
        return false;
    delete own;
    return true;
}

}  // namespace ViewerMan
