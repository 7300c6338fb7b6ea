/*
 * Declares a manager that makes and destroys sessions and passes on their input notifications. Two
 * maps tie each session to its inner session, one for each direction, so an entry has to enter and
 * leave both together. They hold plain pointers, so erasing an entry deletes no session.
 */
#pragma once
// The manager of the library's sessions and the router of their input notifications.

#include "ViewerMan/ViewerMan.h"

#include <map>

namespace vudovideo {
class IVideoSession;
}

namespace ViewerMan {

class CVideoSession;

class CVideoManage final : public IVideoManage {
public:
    CVideoManage() = default;
    ~CVideoManage() override;

    IVideoSession* CreateSession(HWND parent, int left, int top, int right, int bottom) override;
    IVideoSession* CreateSessionNoDS(HWND parent, int left, int top, int right, int bottom) override;
    BOOL DestroySession(IVideoSession* session) override;
    BOOL ForwardNotify(void* inner, const void* notification, BOOL* handled) override;

private:
    IVideoSession* Create(HWND parent, const RECT& rect, bool with_graph);

    std::map<CVideoSession*, vudovideo::IVideoSession*> inner_of_;
    std::map<vudovideo::IVideoSession*, CVideoSession*> outer_of_;
};

}  // namespace ViewerMan
