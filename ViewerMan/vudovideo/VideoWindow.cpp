/*
 * Shares registered window classes among their users by counting uses per class name.
 */
#include "vudovideo/VideoWindow.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace vudovideo {

namespace {

std::mutex class_lock;
std::map<std::wstring, int>& UseCounts()
{
    static std::map<std::wstring, int> counts;
    return counts;
}

}  // namespace

std::wstring VideoWindowClass::NameOf(const wchar_t* text)
{
    wchar_t address[32];
    // A procedure at 0x401000 gives "00401000 " before the text; longer addresses simply take more
    // digits.
    std::swprintf(address, 32, L"%08llX ",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&RivozorUiWindowProc)));
    return address + std::wstring(text);
}

VideoWindowClass::VideoWindowClass(const wchar_t* text) : name_(NameOf(text))
{
    std::lock_guard lock(class_lock);
    // A missing name starts at 0, so only the first user registers the class.
    if (UseCounts()[name_]++ == 0) {
        WNDCLASSEXW window_class{};
        window_class.cbSize = sizeof(window_class);
        window_class.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        window_class.lpfnWndProc = &RivozorUiWindowProc;
        window_class.lpszClassName = name_.c_str();
        RegisterClassExW(&window_class);
    }
}

VideoWindowClass::~VideoWindowClass()
{
    std::lock_guard lock(class_lock);
    if (--UseCounts()[name_] == 0) {
        UseCounts().erase(name_);
        // Windows refuses this while a window of the class exists, so windows must go first;
        // CVideoSessionCore ensures it by declaring class_ before window_.
        UnregisterClassW(name_.c_str(), nullptr);
    }
}

}  // namespace vudovideo
