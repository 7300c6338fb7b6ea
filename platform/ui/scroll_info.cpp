// The scroll state of windows' own scroll bars (kept here for the controls that scroll
// themselves) and of scroll-bar controls (asked of the control).

#include "ui/commctrl.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// Keyed by window and bar, so a window's horizontal and vertical bars are kept apart. The map is
// never destroyed and stays usable while the process exits.
std::map<std::pair<HWND, int>, SCROLLINFO>& Bars()
{
    static auto* bars = new std::map<std::pair<HWND, int>, SCROLLINFO>();
    return *bars;
}

// Takes over the parts named in the mask, then holds the position against the merged range and
// page.
void Merge(SCROLLINFO& to, const SCROLLINFO& from)
{
    if (from.fMask & SIF_RANGE)
        to.nMin = from.nMin, to.nMax = from.nMax;
    if (from.fMask & SIF_PAGE)
        to.nPage = from.nPage;
    if (from.fMask & SIF_POS)
        to.nPos = from.nPos;
    // The last position leaves a full page in view: 0 to 100 with a page of 10 ends at 91. A page
    // of 0 counts like 1, so the end is 100.
    const int top = std::max(to.nMin, to.nMax - std::max(0, static_cast<int>(to.nPage) - 1));
    to.nPos = std::clamp(to.nPos, to.nMin, std::max(to.nMin, top));
}

}  // namespace

BOOL GetScrollInfo(HWND window, int bar, LPSCROLLINFO info)
{
    if (info == nullptr || !IsWindow(window))
        return FALSE;
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessageW(window, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    // Looked up with find, so that asking adds no entry; a bar never set reads as all zeros.
    const auto it = Bars().find({window, bar});
    const SCROLLINFO stored = it == Bars().end() ? SCROLLINFO{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0} : it->second;
    if (info->fMask & SIF_RANGE)
        info->nMin = stored.nMin, info->nMax = stored.nMax;
    if (info->fMask & SIF_PAGE)
        info->nPage = stored.nPage;
    if (info->fMask & SIF_POS)
        info->nPos = stored.nPos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = stored.nPos;
    return TRUE;
}

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw)
{
    if (info == nullptr || !IsWindow(window))
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessageW(window, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw), reinterpret_cast<LPARAM>(info)));
    // The first use creates a zeroed entry, so a position set before any range is clamped to 0.
    SCROLLINFO& stored = Bars()[{window, bar}];
    Merge(stored, *info);
    // This is the position after clamping, which may differ from the one asked for.
    return stored.nPos;
}

int GetScrollPos(HWND window, int bar)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(window, bar, &info) ? info.nPos : 0;
}

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw)
{
    // Read before the change, since SetScrollInfo returns the new position.
    const int old = GetScrollPos(window, bar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(window, bar, &info, redraw);
    return old;
}

BOOL GetScrollRange(HWND window, int bar, int* min, int* max)
{
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    // On failure the caller's variables are left untouched.
    if (min == nullptr || max == nullptr || !GetScrollInfo(window, bar, &info))
        return FALSE;
    *min = info.nMin;
    *max = info.nMax;
    return TRUE;
}
