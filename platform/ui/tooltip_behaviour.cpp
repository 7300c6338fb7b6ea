// The standard tooltip control's behaviour: its tools, the pointer watch and the pop-up tip.

#include "gdi/CDC.h"
#include "ui/control_behaviours.h"
#include "ui/paint.h"
#include "ui/tooltip_watch.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace platform::ui {

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kHideTimer = 2;
constexpr int kPadding = 3;

// A tool as registered, with its own copy of the text. For a callback tool the text stays empty
// and is asked of the holder each time the tip is shown.
struct Tool {
    UINT flags;
    HWND holder;
    UINT_PTR id;
    RECT rect;
    bool callback;
    std::wstring text;
    LPARAM data;

    // With TTF_IDISHWND the id is itself a window handle and the tool covers that whole window;
    // otherwise the tool is a rectangle in the holder.
    HWND Watched() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(id) : holder; }
};

// The two kinds of tool never match each other. A tool that is a whole window is found by its
// handle alone, whatever holder the caller names.
bool Same(const Tool& tool, const TOOLINFOW& info)
{
    if (tool.flags & TTF_IDISHWND)
        return (info.uFlags & TTF_IDISHWND) && tool.id == info.uId;
    return !(info.uFlags & TTF_IDISHWND) && tool.holder == info.hwnd && tool.id == info.uId;
}

// Mouse messages come in two ways, relayed by the program (TTM_RELAYEVENT) or from watched windows
// (kToolWindowMouse), and meet in Pointer. It notes the tool in current_ and starts the show
// timer; Show puts up the tip and starts the hide timer; Hide stops both timers.
class ToolTipBehaviour : public ControlBehaviour {
public:
    explicit ToolTipBehaviour(HWND window) : window_(window) {}

    ~ToolTipBehaviour() override
    {
        // Ends the watches that Add began, so that none still names this tooltip once it is gone.
        for (const Tool& tool : tools_)
            UnwatchWindow(tool.Watched(), window_);
    }

    bool Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override
    {
        auto* info = reinterpret_cast<TOOLINFOW*>(lparam);
        switch (message) {
        case TTM_ADDTOOLW: result = Add(*info) ? TRUE : FALSE; return true;
        case TTM_DELTOOLW:
            if (const auto it = FindTool(*info); it != tools_.end()) {
                UnwatchWindow(it->Watched(), window_);
                if (static_cast<int>(it - tools_.begin()) == current_)
                    Hide();
                tools_.erase(it);
                // Erasing shifts the later tools down: with current_ at 2, deleting tool 0 would
                // leave it pointing one too far. The next move looks the tool up again.
                current_ = -1;
            }
            return true;
        case TTM_UPDATETIPTEXTW:
            if (const auto it = FindTool(*info); it != tools_.end()) {
                SetText(*it, info->lpszText);
                // Only a tip already up for this very tool is measured and shown anew.
                if (IsWindowVisible(window) && static_cast<int>(it - tools_.begin()) == current_)
                    Show();
            }
            return true;
        case TTM_GETTEXTW:
            if (const auto it = FindTool(*info); it != tools_.end() && info->lpszText != nullptr && wparam > 0) {
                const std::wstring text = it->callback ? std::wstring() : it->text;
                // The size in wparam counts the terminator: with 5 and the text "Pointer", four
                // characters are copied and the fifth place takes the null.
                const size_t n = std::min(text.size(), static_cast<size_t>(wparam) - 1);
                std::wmemcpy(info->lpszText, text.data(), n);
                info->lpszText[n] = L'\0';
            }
            return true;
        case TTM_GETTOOLCOUNT: result = static_cast<LRESULT>(tools_.size()); return true;
        case TTM_GETTOOLINFOW:
            if (const auto it = FindTool(*info); it != tools_.end()) {
                info->uFlags = it->flags;
                info->hwnd = it->holder;
                info->rect = it->rect;
                info->lParam = it->data;
                info->lpszText = it->callback ? LPSTR_TEXTCALLBACKW : nullptr;
                result = TRUE;
            }
            return true;
        case TTM_SETTOOLINFOW:
            if (const auto it = FindTool(*info); it != tools_.end()) {
                it->rect = info->rect;
                it->data = info->lParam;
                SetText(*it, info->lpszText);
            }
            return true;
        case TTM_NEWTOOLRECTW:
            if (const auto it = FindTool(*info); it != tools_.end())
                it->rect = info->rect;
            return true;
        case TTM_ACTIVATE:
            active_ = wparam != 0;
            if (!active_)
                Hide();
            return true;
        case TTM_RELAYEVENT:
            if (const auto* msg = reinterpret_cast<const MSG*>(lparam))
                Pointer(msg->hwnd, msg->message, msg->lParam);
            return true;
        // Answers with the previous width. A width of 0 or less, as at the start, means no limit
        // and a single line.
        case TTM_SETMAXTIPWIDTH: result = std::exchange(max_width_, static_cast<int>(lparam)); return true;
        case TTM_SETDELAYTIME:
            if (wparam == TTDT_AUTOPOP)
                hide_ms_ = static_cast<UINT>(lparam);
            else
                show_ms_ = static_cast<UINT>(lparam);
            return true;
        case TTM_POP: Hide(); return true;
        case WM_TIMER:
            // Window timers repeat until they are killed; this makes each fire once.
            KillTimer(window, wparam);
            if (wparam == kShowTimer)
                Show();
            else
                Hide();
            return true;
        case WM_MOUSEMOVE:
        // These reach the tip itself, when the pointer is on it, not a tool.
        case WM_LBUTTONDOWN: Hide(); return true;
        case WM_NCHITTEST: result = HTTRANSPARENT; return true;
        case WM_ERASEBKGND: result = TRUE; return true;
        case WM_PAINT: Paint(); return true;
        // The upper half of lparam holds the message number and the lower half the point, so
        // LPARAM must be 64 bits wide: 0x0200 in the upper half is WM_MOUSEMOVE.
        case kToolWindowMouse: Pointer(reinterpret_cast<HWND>(wparam), LOWORD(static_cast<DWORD>(lparam >> 32)), lparam & 0xFFFFFFFF); return true;
        default: return false;
        }
    }

private:
    std::vector<Tool>::iterator FindTool(const TOOLINFOW& info)
    {
        return std::find_if(tools_.begin(), tools_.end(), [&](const Tool& tool) { return Same(tool, info); });
    }

    static void SetText(Tool& tool, LPCWSTR text)
    {
        // LPSTR_TEXTCALLBACKW is a marker and not a readable address, so it must be recognised
        // before the text is copied. Null becomes empty text, for which no tip is shown.
        tool.callback = text == LPSTR_TEXTCALLBACKW;
        tool.text = tool.callback || text == nullptr ? L"" : text;
    }

    bool Add(const TOOLINFOW& info)
    {
        Tool tool{info.uFlags, info.hwnd, info.uId, info.rect, false, L"", info.lParam};
        SetText(tool, info.lpszText);
        if (tool.Watched() == nullptr)
            return false;
        tools_.push_back(tool);
        // Without this flag no watch is set, and the program has to relay the mouse messages
        // itself.
        if (tool.flags & TTF_SUBCLASS)
            WatchWindow(tool.Watched(), window_);
        return true;
    }

    // Which tool holds the pointer, from a mouse message of `from`.
    int ToolAt(HWND from, LPARAM point) const
    {
        // The casts to SHORT keep the sign: a point left of or above the client area, as under
        // mouse capture, arrives as 0xFFFF and must read as -1.
        const POINT p{static_cast<SHORT>(LOWORD(point)), static_cast<SHORT>(HIWORD(point))};
        for (size_t i = 0; i < tools_.size(); ++i) {
            const Tool& tool = tools_[i];
            if (tool.Watched() != from)
                continue;
            // Right and bottom edges are outside: {0, 0, 10, 10} holds (9, 9) but not (10, 10).
            // Where tools overlap, the one added first wins.
            if ((tool.flags & TTF_IDISHWND) ||
                (p.x >= tool.rect.left && p.x < tool.rect.right && p.y >= tool.rect.top && p.y < tool.rect.bottom))
                return static_cast<int>(i);
        }
        return -1;
    }

    void Pointer(HWND from, UINT message, LPARAM point)
    {
        if (message != WM_MOUSEMOVE) {
            // A click hides the tip but leaves current_ alone, so the tip does not return until
            // the pointer has left the tool and come back.
            if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONUP)
                Hide();
            return;
        }
        const int tool = ToolAt(from, point);
        if (tool == current_)
            return;
        // Must also run when no tip is up yet, as it cancels the show timer still pending for the
        // tool just left.
        Hide();
        current_ = tool;
        if (tool >= 0 && active_)
            SetTimer(window_, kShowTimer, show_ms_, nullptr);
    }

    std::wstring TextOf(const Tool& tool)
    {
        if (!tool.callback)
            return tool.text;
        NMTTDISPINFOW info{};
        info.hdr = NMHDR{window_, tool.id, TTN_GETDISPINFOW};
        // The holder may fill the built-in buffer or point lpszText at a string of its own;
        // starting at the buffer makes both work.
        info.lpszText = info.szText;
        info.uFlags = tool.flags;
        info.lParam = tool.data;
        // Do not read the tool after this call: the holder's handler may add or delete tools,
        // which would leave the reference dangling.
        SendMessageW(tool.holder, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
        if (info.lpszText == nullptr || info.lpszText == LPSTR_TEXTCALLBACKW)
            return {};
        // The buffer has 80 characters and may be full with no terminator, so its length is
        // bounded.
        return info.lpszText == info.szText ? std::wstring(info.szText, wcsnlen(info.szText, 80)) : info.lpszText;
    }

    void Show()
    {
        if (current_ < 0 || current_ >= static_cast<int>(tools_.size()) || !active_)
            return;
        text_ = TextOf(tools_[static_cast<size_t>(current_)]);
        // Empty text also takes down a tip that is already showing.
        if (!IsWindow(window_) || text_.empty()) {
            Hide();
            return;
        }
        HDC dc = GetDC(window_);
        RECT box{0, 0, max_width_ > 0 ? max_width_ : 10000, 0};
        DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &box,
                  DT_CALCRECT | DT_NOPREFIX | (max_width_ > 0 ? DT_WORDBREAK : DT_SINGLELINE));
        ReleaseDC(window_, dc);
        POINT at;
        GetCursorPos(&at);
        // The size adds padding and a one-pixel border on each side: text of 100 by 15 gives a
        // window of 108 by 23. Paint takes the same 4 pixels off each side, so the two must change
        // together.
        MoveWindow(window_, at.x, at.y + 20, box.right + 2 * kPadding + 2, box.bottom + 2 * kPadding + 2, TRUE);
        // Shown without activation, so the focus stays where the user is typing.
        ShowWindow(window_, SW_SHOWNOACTIVATE);
        InvalidateRect(window_, nullptr, TRUE);
        // Setting a timer that is already running restarts it, so a tip with updated text gets its
        // full time.
        SetTimer(window_, kHideTimer, hide_ms_, nullptr);
    }

    void Hide()
    {
        KillTimer(window_, kShowTimer);
        KillTimer(window_, kHideTimer);
        if (IsWindowVisible(window_))
            ShowWindow(window_, SW_HIDE);
    }

    void Paint()
    {
        PAINTSTRUCT paint;
        HDC handle = BeginPaint(window_, &paint);
        if (handle != nullptr) {
            CDC& dc = *CDC::FromHandle(handle);
            CRect client;
            GetClientRect(window_, &client);
            dc.FillSolidRect(&client, GetSysColor(COLOR_INFOBK));
            dc.Draw3dRect(&client, GetSysColor(COLOR_INFOTEXT), GetSysColor(COLOR_INFOTEXT));
            client.DeflateRect(kPadding + 1, kPadding + 1);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
            // The flags must match those Show measured with, or the text would break differently
            // from the size worked out for it.
            dc.DrawText(text_, &client, DT_NOPREFIX | (max_width_ > 0 ? DT_WORDBREAK : DT_SINGLELINE));
        }
        EndPaint(window_, &paint);
    }

    HWND window_;
    std::vector<Tool> tools_;
    std::wstring text_;
    int current_ = -1;
    bool active_ = true;
    int max_width_ = -1;
    UINT show_ms_ = 500;
    UINT hide_ms_ = 5000;
};

}  // namespace

std::unique_ptr<ControlBehaviour> MakeToolTipBehaviour(UiWindow& window)
{
    return std::make_unique<ToolTipBehaviour>(window.handle);
}

}  // namespace platform::ui
