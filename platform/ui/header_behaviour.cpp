// The header control: a row of column titles. It lays itself out at the top of a rectangle
// (HDM_LAYOUT), tells where a point falls, and lets the user drag a divider to change a
// column's width; every width change asks the parent first (HDN_ITEMCHANGINGW, refused by a
// non-zero answer) and tells it afterwards (HDN_ITEMCHANGEDW).

#include "gdi/CDC.h"
#include "gdi/qt_fonts.h"
#include "ui/common_controls.h"
#include "ui/control_behaviours.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

constexpr int kDefaultHeight = 19;
// How many pixels to either side of a column's right edge still count as its divider: for an edge
// at 100, x from 97 to 103.
constexpr int kDividerSlack = 3;

// A column's place in items_ is its order on screen; no left edge is stored, so ItemRect adds the
// widths up afresh.
struct HeaderItem {
    int width = 0;
    std::wstring text;
    int format = HDF_LEFT;
    LPARAM data = 0;
};

// items_ holds the columns from left to right. A drag runs through Press, Track and Release:
// tracking_ is the dragged column, or -1 with no drag, and every move of the pointer goes through
// Set, so the parent can refuse or follow a width changed by the user just as one changed by the
// program.
class HeaderBehaviour : public ControlBehaviour {
public:
    bool Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override
    {
        switch (message) {
        case HDM_GETITEMCOUNT: result = static_cast<LRESULT>(items_.size()); return true;
        case HDM_INSERTITEMW: result = Insert(window, static_cast<int>(wparam), reinterpret_cast<const HDITEMW*>(lparam)); return true;
        case HDM_DELETEITEM:
            // A negative index arrives as a huge unsigned value, so this one test refuses it too.
            if (wparam >= items_.size()) {
                result = FALSE;
                return true;
            }
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(wparam));
            InvalidateRect(window, nullptr, TRUE);
            result = TRUE;
            return true;
        case HDM_GETITEMW: result = Get(static_cast<int>(wparam), reinterpret_cast<HDITEMW*>(lparam)); return true;
        case HDM_SETITEMW: result = Set(window, static_cast<int>(wparam), reinterpret_cast<const HDITEMW*>(lparam)); return true;
        case HDM_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lparam);
            result = (rect != nullptr && wparam < items_.size()) ? TRUE : FALSE;
            if (result)
                *rect = ItemRect(window, static_cast<int>(wparam));
            return true;
        }
        case HDM_LAYOUT: result = Layout(window, reinterpret_cast<HDLAYOUT*>(lparam)); return true;
        case HDM_HITTEST: {
            auto* info = reinterpret_cast<HDHITTESTINFO*>(lparam);
            result = info == nullptr ? -1 : HitTest(window, *info);
            return true;
        }
        case WM_LBUTTONDOWN: Press(window, PointOf(lparam)); return true;
        case WM_MOUSEMOVE:
            if (tracking_ >= 0 && GetCapture() == window)
                Track(window, PointOf(lparam));
            return true;
        case WM_LBUTTONUP: Release(window, PointOf(lparam)); return true;
        // Losing the capture to another window ends the drag at the width reached so far; nothing
        // is put back.
        case WM_CAPTURECHANGED: tracking_ = -1; return true;
        // Paint fills the whole client area itself, so there is nothing to erase before it.
        case WM_ERASEBKGND: result = TRUE; return true;
        case WM_PAINT: PaintWith(window, wparam, [&](HDC dc) { Paint(window, dc); }); return true;
        default: return false;
        }
    }

private:
    LRESULT Insert(HWND window, int at, const HDITEMW* item)
    {
        if (item == nullptr || at < 0)
            return -1;
        HeaderItem made;
        Apply(made, *item);
        // An index past the end appends: 10 in a header of 3 columns gives 3, and that real index
        // is the answer.
        const auto index = std::min(static_cast<size_t>(at), items_.size());
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), made);
        InvalidateRect(window, nullptr, TRUE);
        return static_cast<LRESULT>(index);
    }

    // Takes over just the fields that the mask names; the others keep their values. Insert starts
    // from a default HeaderItem, so there the unnamed ones get width 0, no text and left
    // alignment.
    static void Apply(HeaderItem& to, const HDITEMW& from)
    {
        if (from.mask & HDI_WIDTH)
            to.width = std::max(0, from.cxy);
        // LPSTR_TEXTCALLBACKW is a marker value, not the address of a text; reading through it
        // would crash, so it counts as no text, as null does.
        if (from.mask & HDI_TEXT)
            to.text = from.pszText != nullptr && from.pszText != LPSTR_TEXTCALLBACKW ? from.pszText : L"";
        if (from.mask & HDI_FORMAT)
            to.format = from.fmt;
        if (from.mask & HDI_LPARAM)
            to.data = from.lParam;
    }

    LRESULT Get(int index, HDITEMW* item) const
    {
        if (item == nullptr || index < 0 || index >= static_cast<int>(items_.size()))
            return FALSE;
        const HeaderItem& from = items_[static_cast<size_t>(index)];
        if (item->mask & HDI_WIDTH)
            item->cxy = from.width;
        if (item->mask & HDI_TEXT)
            CopyOut(from.text, item->pszText, item->cchTextMax);
        if (item->mask & HDI_FORMAT)
            item->fmt = from.format;
        if (item->mask & HDI_LPARAM)
            item->lParam = from.data;
        return TRUE;
    }

    LRESULT Set(HWND window, int index, const HDITEMW* item)
    {
        if (item == nullptr || index < 0 || index >= static_cast<int>(items_.size()))
            return FALSE;
        HDITEMW asked = *item;
        NMHEADERW note{};
        note.iItem = index;
        note.pitem = &asked;
        if (NotifyParent(window, note.hdr, HDN_ITEMCHANGINGW) != 0)
            return FALSE;
        if (index >= static_cast<int>(items_.size()))
            return FALSE;  // the parent changed the header meanwhile
        Apply(items_[static_cast<size_t>(index)], *item);
        InvalidateRect(window, nullptr, TRUE);
        NMHEADERW done{};
        done.iItem = index;
        done.pitem = &asked;
        NotifyParent(window, done.hdr, HDN_ITEMCHANGEDW);
        return TRUE;
    }

    RECT ItemRect(HWND window, int index) const
    {
        RECT client;
        GetClientRect(window, &client);
        // For widths 50, 80 and 30, index 2 starts at 130 and ends at 160.
        int left = 0;
        for (int i = 0; i < index; ++i)
            left += items_[static_cast<size_t>(i)].width;
        return RECT{left, 0, left + items_[static_cast<size_t>(index)].width, client.bottom};
    }

    LRESULT Layout(HWND window, HDLAYOUT* layout) const
    {
        if (layout == nullptr || layout->prc == nullptr || layout->pwpos == nullptr)
            return FALSE;
        // A line height of 13 gives 18 and so the minimum of 19; one of 20 gives 25.
        const int height = std::max(kDefaultHeight, LineHeight(window) + 5);
        RECT& area = *layout->prc;
        *layout->pwpos = WINDOWPOS{window, nullptr, area.left, area.top, area.right - area.left, height, 0};
        // The caller's rectangle shrinks to what is left below the header. The header's own
        // position is its old top, so it has to be taken before this line.
        area.top += height;
        return TRUE;
    }

    LRESULT HitTest(HWND window, HDHITTESTINFO& info) const
    {
        info.flags = HHT_NOWHERE;
        info.iItem = -1;
        RECT client;
        GetClientRect(window, &client);
        if (info.pt.y < 0 || info.pt.y >= client.bottom)
            return -1;
        // Columns are tried from the left, and each one's divider before its body. With widths 50
        // and 80, x = 52 is therefore the divider of column 0, although it lies inside column 1;
        // where two dividers are in reach, the left one wins.
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
            const RECT r = ItemRect(window, i);
            if (std::abs(info.pt.x - r.right) <= kDividerSlack && items_.size() > 0) {
                info.flags = HHT_ONDIVIDER;
                info.iItem = i;
                return i;
            }
            if (info.pt.x >= r.left && info.pt.x < r.right) {
                info.flags = HHT_ONHEADER;
                info.iItem = i;
                return i;
            }
        }
        return -1;
    }

    void Press(HWND window, POINT p)
    {
        HDHITTESTINFO info{p, 0, -1};
        HitTest(window, info);
        // Remembered for Release, which reports a click only when the button comes up over the
        // same column.
        pressed_ = info.iItem;
        if (info.flags == HHT_ONDIVIDER) {
            tracking_ = info.iItem;
            // Keeps the distance between pointer and width, so that the divider does not jump to
            // the pointer. Pressed at x = 182 on a column 80 wide this is 102; a move to 200 then
            // gives 98.
            track_start_ = p.x - items_[static_cast<size_t>(tracking_)].width;
            SetCapture(window);
        }
    }

    void Track(HWND window, POINT p)
    {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        // Dragging left past the column's start gives 0, not a negative width.
        item.cxy = std::max(0, static_cast<int>(p.x) - track_start_);
        Set(window, tracking_, &item);
    }

    void Release(HWND window, POINT p)
    {
        // Read first: the next line clears it, and giving up the capture brings WM_CAPTURECHANGED,
        // which clears it as well.
        const bool was_tracking = tracking_ >= 0;
        tracking_ = -1;
        if (GetCapture() == window)
            ReleaseCapture();
        if (was_tracking || pressed_ < 0 || !(GetWindowLongW(window, GWL_STYLE) & HDS_BUTTONS))
            return;
        HDHITTESTINFO info{p, 0, -1};
        HitTest(window, info);
        if (info.iItem == pressed_ && info.flags == HHT_ONHEADER) {
            NMHEADERW note{};
            note.iItem = pressed_;
            NotifyParent(window, note.hdr, HDN_ITEMCLICKW);
        }
        pressed_ = -1;
    }

    void Paint(HWND window, HDC handle) const
    {
        CDC& dc = *CDC::FromHandle(handle);
        RECT client;
        GetClientRect(window, &client);
        dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
        // Titles of Chinese stand centred by their ink, as Latin ones do by their line.
        std::vector<std::wstring> titles;
        for (const HeaderItem& item : items_)
            titles.push_back(item.text);
        const UiWindow* state = FindUiWindow(window);
        // One shift for the whole row, worked out from all titles together, so that they stay on a
        // common line; without a font of its own the window shifts nothing.
        const int shift =
            state != nullptr && state->font != nullptr ? platform::InkCentringShift(state->font, titles, client.bottom) : 0;
        for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
            CRect r = ItemRect(window, i);
            dc.Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
            r.DeflateRect(6, 0);
            r.OffsetRect(0, shift);
            const int justify = items_[static_cast<size_t>(i)].format & HDF_JUSTIFYMASK;
            const UINT align = justify == HDF_RIGHT ? DT_RIGHT : justify == HDF_CENTER ? DT_CENTER : DT_LEFT;
            dc.DrawText(items_[static_cast<size_t>(i)].text, &r, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
    }

    std::vector<HeaderItem> items_;
    int tracking_ = -1;
    int track_start_ = 0;
    int pressed_ = -1;
};

}  // namespace

std::unique_ptr<ControlBehaviour> MakeHeaderBehaviour(UiWindow&)
{
    return std::make_unique<HeaderBehaviour>();
}

}  // namespace platform::ui
