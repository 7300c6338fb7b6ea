#include "vtimer.h"

#include "NumberText.h"

#include "platform/files/files.h"
#include "platform/threads/threads.h"
#include "platform/windows/window.h"

#include <map>
#include <new>
#include <string>

namespace {

LRESULT CALLBACK VTimerWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The class name carries the procedure's address, so each module with its own copy of the
// service registers a class of its own. Never destroyed: a timer may end with another object
// at the process's exit, after this would.
const std::string& ClassName()
{
    static const auto* name =
        new std::string(NumberToString(reinterpret_cast<const void*>(&VTimerWndProc), '0', 1, 10, 0) + " tlib");
    return *name;
}

LONG volatile g_classReferences = 0;

HINSTANCE ExecutableModule()
{
    return GetModuleHandleA(nullptr);
}

void RegisterVTimerClass()
{
    if (InterlockedIncrement(&g_classReferences) != 1) return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = VTimerWndProc;
    wc.hInstance = ExecutableModule();
    wc.lpszMenuName = "";
    wc.lpszClassName = ClassName().c_str();
    RegisterClassExA(&wc);
}

void UnregisterVTimerClass()
{
    if (InterlockedDecrement(&g_classReferences) == 0) UnregisterClassA(ClassName().c_str(), ExecutableModule());
}

class cvtimer : public vtimer
{
public:
    // Makes the hidden window; false leaves nothing behind.
    bool Create();

    uint32_t start(vtimersink* sink, uint32_t period_ms) override;
    void kill(uint32_t id) override;
    uintptr_t restart(uint32_t id, uint32_t period_ms) override;
    virtual ~cvtimer();

    // The window procedure's part: WM_TIMER for an id of this object.
    void OnTimer(uint32_t id);
    HWND window() const { return window_; }

private:
    uint32_t nextId_ = 100;
    LONG_PTR previousUserData_ = 0;
    HWND window_ = nullptr;
    std::map<uint32_t, vtimersink*> sinks_;
};

bool cvtimer::Create()
{
    RegisterVTimerClass();
    window_ = CreateWindowExA(0, ClassName().c_str(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              ExecutableModule(), nullptr);
    if (!window_) {
        UnregisterVTimerClass();
        return false;
    }
    ShowWindow(window_, SW_HIDE);
    previousUserData_ = SetWindowLongA(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return true;
}

cvtimer::~cvtimer()
{
    if (!window_) return;
    SetWindowLongA(window_, GWL_USERDATA, previousUserData_);
    DestroyWindow(window_);  // ends every timer of the window; no sink is called
    window_ = nullptr;
    UnregisterVTimerClass();
}

uint32_t cvtimer::start(vtimersink* sink, uint32_t period_ms)
{
    const uint32_t id = nextId_++;
    SetTimer(window_, id, period_ms, nullptr);
    sinks_.emplace(id, sink);
    return id;
}

void cvtimer::kill(uint32_t id)
{
    KillTimer(window_, id);
    sinks_.erase(id);
}

uintptr_t cvtimer::restart(uint32_t id, uint32_t period_ms)
{
    return SetTimer(window_, id, period_ms, nullptr);
}

void cvtimer::OnTimer(uint32_t id)
{
    const auto found = sinks_.find(id);
    if (found == sinks_.end()) {
        KillTimer(window_, id);
        return;
    }
    // The sink may kill, restart or start timers, or destroy this object: nothing of it is
    // touched after the call.
    found->second->on_timer(id);
}

LRESULT CALLBACK VTimerWndProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_TIMER) return DefWindowProcA(window, message, wparam, lparam);
    auto* owner = reinterpret_cast<cvtimer*>(GetWindowLongA(window, GWL_USERDATA));
    if (!owner || owner->window() != window) return DefWindowProcA(window, message, wparam, lparam);
    owner->OnTimer(static_cast<uint32_t>(wparam));
    return 0;
}

}  // namespace

vtimer* CreateVTimer()
{
    auto* timer = new (std::nothrow) cvtimer;
    if (!timer) return nullptr;
    if (!timer->Create()) {
        delete timer;
        return nullptr;
    }
    return timer;
}

void DestroyVTimer(vtimer* timer)
{
    delete dynamic_cast<cvtimer*>(timer);
}
