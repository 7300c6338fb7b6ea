#pragma once
// The desktop's services: opening a document or a web address with the program the desktop
// chooses for it, and the warning sounds.

#include "platform/core/win32_types.h"

#include <functional>

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;

// The verbs "open" (or null) and "new" hand `file` to xdg-open as its one argument; no shell
// sees it. Parameters and a working folder are not supported (SE_ERR_NOASSOC), nor are other
// verbs. Above 32 when the opener started; SE_ERR_FNF when it could not be started.
HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder, int show);

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;

// Plays the desktop's alert sound.
BOOL MessageBeep(UINT type);

namespace platform::ui {

// Tests: the hook hears every MessageBeep instead of the desktop; empty restores the sound.
void SetBeepHook(std::function<void(UINT type)> hook);

}  // namespace platform::ui
