/*
 * Opens a file through the desktop's xdg-open and sounds the beep, which a hook can take over.
 */
#include "ui/shell.h"

#include "platform/files/spawn.h"
#include "platform/files/path_bytes.h"

#include <QApplication>

#include <cwchar>
#include <mutex>
#include <utility>

namespace {

std::mutex g_beep_lock;
std::function<void(UINT)> g_beep_hook;

bool Empty(LPCWSTR text) { return text == nullptr || *text == L'\0'; }

HINSTANCE Result(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder, int)
{
    const bool known_verb = verb == nullptr || std::wcscmp(verb, L"open") == 0 || std::wcscmp(verb, L"new") == 0;
    // Only a plain open is supported; another verb, parameters or a folder are refused rather than
    // dropped.
    if (!known_verb || Empty(file) || !Empty(parameters) || !Empty(folder))
        return Result(SE_ERR_NOASSOC);
    const std::string target = platform::PathBytes(file);
    // Callers of ShellExecuteW take a value above 32 as success.
    return Result(platform::SpawnDetached({"xdg-open", target}) ? 42 : SE_ERR_FNF);
}

BOOL MessageBeep(UINT type)
{
    {
        std::lock_guard<std::mutex> lock(g_beep_lock);
        // The hook runs with the lock held, so it must not call MessageBeep or SetBeepHook itself.
        if (g_beep_hook) {
            g_beep_hook(type);
            return TRUE;
        }
    }
    QApplication::beep();
    return TRUE;
}

namespace platform::ui {

void SetBeepHook(std::function<void(UINT type)> hook)
{
    std::lock_guard<std::mutex> lock(g_beep_lock);
    // An empty hook brings back the toolkit's beep.
    g_beep_hook = std::move(hook);
}

}  // namespace platform::ui
