/*
 * Works out which scroll bars a view needs, places them along its client edges and mirrors their
 * ranges into the owner's own scroll state. The result of Decide goes through Arrange into need_,
 * which View, Show and PaintCorner all read, so Arrange has to come before them. Show passes each
 * bar to Place, which creates its window when first needed.
 */
#include "ui/child_scroll_bars.h"

#include "gdi/CDC.h"
#include "ui/commctrl.h"
#include "ui/skin_look.h"
#include "ui/window_ops.h"

#include <algorithm>

namespace platform::ui {

namespace {

// Out of the way of the ids a view's parent gives its own children, and of the list's header (0).
constexpr UINT_PTR kVerticalId = 0xFF01;
constexpr UINT_PTR kHorizontalId = 0xFF02;

}  // namespace

ChildScrollBars::Need ChildScrollBars::Decide(const RECT& client, int fixed_top, int content_width, int content_height)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top - fixed_top;
    Need need;
    need.vertical = content_height > height;
    // A vertical bar narrows the room: with bars 17 wide, content 190 wide fits a client of 200
    // but not the 183 left beside the bar.
    need.horizontal = content_width > width - (need.vertical ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    // The horizontal bar takes height in turn, which can call for the vertical one after all. No
    // further pass is needed, as both are then on.
    if (need.horizontal && !need.vertical)
        need.vertical = content_height > height - GetSystemMetrics(SM_CYHSCROLL);
    return need;
}

HWND ChildScrollBars::Bar(HWND& bar, DWORD style)
{
    // Created on first use, and again if the earlier window was destroyed; the reference updates
    // the caller's member.
    if (bar == nullptr || !IsWindow(bar))
        bar = CreateWindowExW(0, L"ScrollBar", L"", WS_CHILD | style, 0, 0, 0, 0, owner_,
                              reinterpret_cast<HMENU>(style == SBS_VERT ? kVerticalId : kHorizontalId), nullptr, nullptr);
    return bar;
}

void ChildScrollBars::Place(HWND& bar, DWORD style, bool shown, const SCROLLINFO& info, const RECT& where)
{
    // A bar that is not shown has no range to scroll, as the frame's own bars report it.
    SCROLLINFO state = info;
    if (!shown)
        state.nMax = state.nMin, state.nPage = 0, state.nPos = state.nMin;
    // Set even when no bar window exists, so that GetScrollInfo on the owner still answers.
    SetScrollInfo(owner_, style == SBS_VERT ? SB_VERT : SB_HORZ, &state, FALSE);
    if (!shown && bar == nullptr)
        return;
    HWND made = Bar(bar, style);
    if (made == nullptr)
        return;
    if (shown) {
        SetScrollInfo(made, SB_CTL, &info, TRUE);
        SetWindowPos(made, HWND_TOP, where.left, where.top, where.right - where.left, where.bottom - where.top,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else if (IsWindowVisible(made)) {
        ShowWindow(made, SW_HIDE);
    }
}

void ChildScrollBars::Show(const SCROLLINFO& vertical, const SCROLLINFO& horizontal)
{
    RECT client;
    GetClientRect(owner_, &client);
    const bool show_vertical = need_.vertical;
    const bool show_horizontal = need_.horizontal;
    const int across = GetSystemMetrics(SM_CXVSCROLL);
    const int down = GetSystemMetrics(SM_CYHSCROLL);
    // Each bar stops short of the other's strip, which leaves the corner to PaintCorner.
    const int bottom = client.bottom - (show_horizontal ? down : 0);
    const int right = client.right - (show_vertical ? across : 0);
    Place(vertical_, SBS_VERT, show_vertical, vertical, RECT{client.right - across, 0, client.right, bottom});
    Place(horizontal_, SBS_HORZ, show_horizontal, horizontal, RECT{0, client.bottom - down, right, client.bottom});
}

RECT ChildScrollBars::View() const
{
    RECT client;
    GetClientRect(owner_, &client);
    if (need_.vertical)
        client.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (need_.horizontal)
        client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // A client smaller than a bar gives an empty rectangle, not one turned inside out.
    client.right = std::max(client.left, client.right);
    client.bottom = std::max(client.top, client.bottom);
    return client;
}

void ChildScrollBars::PaintCorner(HDC dc) const
{
    if (!need_.vertical || !need_.horizontal)
        return;
    RECT client;
    GetClientRect(owner_, &client);
    const RECT view = View();
    const RECT corner{view.right, view.bottom, client.right, client.bottom};
    CDC::FromHandle(dc)->FillSolidRect(&corner, SkinTrackColour());
}

}  // namespace platform::ui
