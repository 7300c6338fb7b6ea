/*
 * Runs one tooltip window per thread, which holds at most one tool: the one last found under the
 * pointer. On a mouse move FilterToolTip asks the window's object for the tool there, replaces the
 * registered one if it differs, and relays the move so that the tooltip can time its tip.
 * SetToolTipsEnabled tracks which windows use the tooltip and destroys it with the last of them.
 */
#include "ui/thread_tooltip.h"

#include "ui/CWnd.h"
#include "ui/ui_window.h"

#include <set>

namespace platform::ui {

namespace {

struct ThreadTip {
    HWND tooltip = nullptr;
    TOOLINFOW tool{};
    bool has_tool = false;
    std::set<HWND> enabled;
};

thread_local ThreadTip thread_tip;

void DropTool()
{
    if (thread_tip.has_tool && IsWindow(thread_tip.tooltip)) {
        SendMessageW(thread_tip.tooltip, TTM_POP, 0, 0);
        SendMessageW(thread_tip.tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&thread_tip.tool));
    }
    // Cleared even when the tooltip window is already gone, so that the next hit registers its
    // tool afresh.
    thread_tip.has_tool = false;
}

HWND EnsureToolTip()
{
    if (thread_tip.tooltip == nullptr || !IsWindow(thread_tip.tooltip))
        thread_tip.tooltip = CreateWindowExW(WS_EX_TOPMOST, L"tooltips_class32", L"", WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0,
                                             0, nullptr, nullptr, nullptr, nullptr);
    return thread_tip.tooltip;
}

}  // namespace

void SetToolTipsEnabled(HWND window, bool on)
{
    if (on) {
        thread_tip.enabled.insert(window);
        return;
    }
    thread_tip.enabled.erase(window);
    if (thread_tip.has_tool && (thread_tip.tool.hwnd == window || thread_tip.enabled.empty()))
        DropTool();
    if (thread_tip.enabled.empty() && thread_tip.tooltip != nullptr) {
        if (IsWindow(thread_tip.tooltip))
            DestroyWindow(thread_tip.tooltip);
        thread_tip.tooltip = nullptr;
    }
}

HWND ThreadToolTip()
{
    return IsWindow(thread_tip.tooltip) ? thread_tip.tooltip : nullptr;
}

void FilterToolTip(HWND window, UINT message, LPARAM point)
{
    const UiWindow* state = FindUiWindow(window);
    if (state == nullptr || !state->tooltips) {
        // A move over a window without tooltips means the pointer has left the registered tool.
        if (message == WM_MOUSEMOVE && thread_tip.has_tool)
            DropTool();
        return;
    }
    if (message != WM_MOUSEMOVE) {
        // The range takes in the left, right and middle button messages. Only the tip is taken
        // down; the tool stays registered.
        if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONUP && ThreadToolTip() != nullptr)
            SendMessageW(thread_tip.tooltip, TTM_POP, 0, 0);
        return;
    }
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (object == nullptr)
        return;
    TOOLINFOW info{};
    info.cbSize = sizeof(info);
    const INT_PTR hit = object->OnToolHitTest(CPoint(static_cast<SHORT>(LOWORD(point)), static_cast<SHORT>(HIWORD(point))), &info);
    if (hit == -1) {
        DropTool();
        return;
    }
    // Owner and id identify a tool, so moves within it do not register it again and restart its
    // delay.
    const bool same = thread_tip.has_tool && thread_tip.tool.hwnd == info.hwnd && thread_tip.tool.uId == info.uId;
    if (!same) {
        DropTool();
        if (EnsureToolTip() == nullptr)
            return;
        // Moves are relayed by hand below; with this flag the tooltip would watch the window as
        // well and hear them twice.
        info.uFlags &= ~TTF_SUBCLASS;
        if (!SendMessageW(thread_tip.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)))
            return;
        // Kept only once the tooltip has accepted the tool, because DropTool uses this copy to
        // delete it.
        thread_tip.tool = info;
        thread_tip.has_tool = true;
    }
    MSG relay{window, message, 0, point, 0, {0, 0}};
    SendMessageW(thread_tip.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relay));
}

}  // namespace platform::ui
