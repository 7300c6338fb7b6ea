// The list view in report mode: rows of items with a text per column (subitem), an image, a
// state (selected, focused, overlay, state image) and a value of the program's (LPARAM),
// under a header child window whose items are the columns. It draws its rows itself, through
// the parent's custom drawing (NM_CUSTOMDRAW) or, with LVS_OWNERDRAWFIXED, by asking the parent
// to draw each row (WM_DRAWITEM, rows as high as the parent answers WM_MEASUREITEM). Rows that
// do not fit, and columns wider than the list, scroll under scroll bars of their own.

#include "gdi/CDC.h"
#include "ui/child_scroll_bars.h"
#include "ui/common_controls.h"
#include "ui/control_behaviours.h"
#include "ui/image_list.h"
#include "ui/keyboard_cues.h"
#include "ui/window_ops.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

constexpr int kHeaderId = 0;
constexpr int kTextMargin = 6;
constexpr int kListWheelLines = 3;
constexpr int kListHorizontalStep = 16;

// texts may be shorter than the number of columns: a column without an entry reads as empty, so
// adding a column at the end need not touch the rows. The state bits hold selection and focus as
// well as overlay and state image.
struct Row {
    std::vector<std::wstring> texts;  // by column
    int image = 0;
    UINT state = 0;
    LPARAM data = 0;
};

// The columns live in the header window alone, and the list asks it for their number, widths and
// alignment by message; rows_ holds only what belongs to rows. A change in the number of rows or
// columns ends in UpdateBars, which also pulls top_ and scroll_x_ back into range. NotifyParent
// runs the parent's code in the middle of many methods, so a row index is tested again after it
// and no reference into rows_ may be kept across it.
class ListViewBehaviour : public ControlBehaviour {
public:
    explicit ListViewBehaviour(HWND window) : window_(window), bars_(window) {}

    bool Handle(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& result) override
    {
        switch (message) {
        case WM_CREATE: EnsureHeader(); return false;
        case WM_SIZE:
        case WM_WINDOWPOSCHANGED:
            // The header is placed first, because the room for rows starts below it; the rows are
            // measured next and the bars last, as they depend on both heights.
            LayoutHeader();
            MeasureRows();
            UpdateBars();
            return false;
        case WM_SETFONT:
            // The header takes the font too, and the height that font needs.
            if (header_ != nullptr) {
                SendMessageW(header_, WM_SETFONT, wparam, lparam);
                LayoutHeader();
                UpdateBars();
            }
            return false;
        case LVM_GETHEADER: result = reinterpret_cast<LRESULT>(EnsureHeader()); return true;
        case LVM_GETBKCOLOR: result = static_cast<LRESULT>(bk_colour_); return true;
        case LVM_SETBKCOLOR: bk_colour_ = static_cast<COLORREF>(lparam); Redraw(); result = TRUE; return true;
        case LVM_GETTEXTCOLOR: result = static_cast<LRESULT>(text_colour_); return true;
        case LVM_SETTEXTCOLOR: text_colour_ = static_cast<COLORREF>(lparam); Redraw(); result = TRUE; return true;
        case LVM_GETTEXTBKCOLOR: result = static_cast<LRESULT>(text_bk_colour_); return true;
        case LVM_SETTEXTBKCOLOR: text_bk_colour_ = static_cast<COLORREF>(lparam); Redraw(); result = TRUE; return true;
        case LVM_GETIMAGELIST: result = wparam < 3 ? reinterpret_cast<LRESULT>(images_[wparam]) : 0; return true;
        case LVM_SETIMAGELIST:
            if (wparam >= 3)
                return true;
            // The caller gets the previous list back; nothing in this class destroys an image
            // list, old or new.
            result = reinterpret_cast<LRESULT>(std::exchange(images_[wparam], reinterpret_cast<HIMAGELIST>(lparam)));
            Redraw();
            return true;
        case LVM_GETITEMCOUNT: result = static_cast<LRESULT>(rows_.size()); return true;
        case LVM_INSERTCOLUMNW: result = InsertColumn(static_cast<int>(wparam), reinterpret_cast<const LVCOLUMNW*>(lparam)); return true;
        case LVM_DELETECOLUMN: result = DeleteColumn(static_cast<int>(wparam)); return true;
        case LVM_GETCOLUMNW: result = GetColumn(static_cast<int>(wparam), reinterpret_cast<LVCOLUMNW*>(lparam)); return true;
        case LVM_SETCOLUMNW: result = SetColumn(static_cast<int>(wparam), reinterpret_cast<const LVCOLUMNW*>(lparam)); return true;
        case LVM_GETCOLUMNWIDTH: result = ColumnCount() > static_cast<int>(wparam) ? ColumnWidth(static_cast<int>(wparam)) : 0; return true;
        case LVM_SETCOLUMNWIDTH: {
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH;
            column.cx = static_cast<SHORT>(LOWORD(lparam));
            result = SetColumn(static_cast<int>(wparam), &column);
            return true;
        }
        case LVM_INSERTITEMW: result = InsertRow(reinterpret_cast<const LVITEMW*>(lparam)); return true;
        case LVM_DELETEITEM: result = DeleteRow(static_cast<int>(wparam)); return true;
        case LVM_DELETEALLITEMS:
            rows_.clear();
            top_ = 0;
            Redraw();
            UpdateBars();
            result = TRUE;
            return true;
        case LVM_GETITEMW: result = GetRow(reinterpret_cast<LVITEMW*>(lparam)); return true;
        case LVM_SETITEMW: result = SetRow(reinterpret_cast<const LVITEMW*>(lparam)); return true;
        case LVM_GETITEMTEXTW: result = GetText(static_cast<int>(wparam), reinterpret_cast<LVITEMW*>(lparam)); return true;
        case LVM_SETITEMTEXTW: {
            auto* item = reinterpret_cast<LVITEMW*>(lparam);
            if (item == nullptr) {
                result = FALSE;
                return true;
            }
            // A copy with LVIF_TEXT alone, so SetRow takes over nothing from fields the caller
            // left unset.
            LVITEMW copy = *item;
            copy.iItem = static_cast<int>(wparam);
            copy.mask = LVIF_TEXT;
            result = SetRow(&copy);
            return true;
        }
        case LVM_GETITEMSTATE:
            result = IsRow(static_cast<int>(wparam)) ? (rows_[wparam].state & static_cast<UINT>(lparam)) : 0;
            return true;
        case LVM_SETITEMSTATE: {
            const auto* item = reinterpret_cast<const LVITEMW*>(lparam);
            result = item != nullptr ? SetState(static_cast<int>(wparam), item->state, item->stateMask) : FALSE;
            return true;
        }
        case LVM_GETNEXTITEM: result = NextItem(static_cast<int>(wparam), LOWORD(lparam)); return true;
        case LVM_GETSELECTEDCOUNT:
            result = std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
            return true;
        case LVM_GETITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lparam);
            // The rectangle comes in with the wanted part (an LVIR_ code) in left and goes out
            // with the result. The code is passed by value, so it is read before SubItemRect
            // writes over it.
            result = rect != nullptr && IsRow(static_cast<int>(wparam)) ? SubItemRect(static_cast<int>(wparam), 0, rect->left, *rect) : FALSE;
            return true;
        }
        case LVM_GETSUBITEMRECT: {
            auto* rect = reinterpret_cast<RECT*>(lparam);
            result = rect != nullptr && IsRow(static_cast<int>(wparam)) ? SubItemRect(static_cast<int>(wparam), rect->top, rect->left, *rect) : FALSE;
            return true;
        }
        case LVM_HITTEST:
        case LVM_SUBITEMHITTEST: {
            auto* info = reinterpret_cast<LVHITTESTINFO*>(lparam);
            result = info != nullptr ? HitTest(*info) : -1;
            return true;
        }
        case LVM_SORTITEMS: result = Sort(reinterpret_cast<PFNLVCOMPARE>(lparam), static_cast<LPARAM>(wparam)); return true;
        case LVM_GETEXTENDEDLISTVIEWSTYLE: result = static_cast<LRESULT>(ex_style_); return true;
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            // A zero mask means every bit. With style 0x21, mask 0x1 and value 0 the style becomes
            // 0x20, and 0x21 is the answer.
            const DWORD mask = wparam != 0 ? static_cast<DWORD>(wparam) : 0xFFFFFFFFu;
            result = static_cast<LRESULT>(std::exchange(ex_style_, (ex_style_ & ~mask) | (static_cast<DWORD>(lparam) & mask)));
            Redraw();
            return true;
        }
        case LVM_GETTOPINDEX: result = top_; return true;
        case LVM_GETCOUNTPERPAGE: result = RowsPerPage(); return true;
        case LVM_ENSUREVISIBLE: result = EnsureVisible(static_cast<int>(wparam)); return true;
        case LVM_SCROLL:
            // Both distances come in pixels, but rows scroll whole: 50 pixels down at a row height
            // of 17 move the list by 2 rows.
            ScrollSideways(scroll_x_ + static_cast<int>(static_cast<LONG_PTR>(wparam)));
            ScrollTo(top_ + static_cast<int>(lparam) / std::max(1, row_height_));
            result = TRUE;
            return true;
        case WM_SETREDRAW:
            // While off, Redraw asks for no painting, so many rows can be filled in without a
            // paint for each; turning it on paints everything once.
            redraw_ = wparam != 0;
            if (redraw_)
                InvalidateRect(window, nullptr, TRUE);
            return true;
        case WM_VSCROLL: VScroll(LOWORD(wparam), static_cast<SHORT>(HIWORD(wparam))); return true;
        case WM_HSCROLL: HScroll(LOWORD(wparam), HIWORD(wparam)); return true;
        // A notch is 120, positive away from the user: 120 lowers top_ by 3, -240 raises it by 6.
        case WM_MOUSEWHEEL: ScrollTo(top_ - static_cast<short>(HIWORD(wparam)) / 120 * kListWheelLines); return true;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: Press(message, static_cast<UINT>(wparam), PointOf(lparam)); return true;
        case WM_LBUTTONDBLCLK: Click(NM_DBLCLK, PointOf(lparam), static_cast<UINT>(wparam)); return true;
        case WM_KEYDOWN: Key(static_cast<UINT>(wparam)); return true;
        // Tells the dialog to leave the arrow keys to the list instead of moving the focus with
        // them.
        case WM_GETDLGCODE: result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
        case WM_SETFOCUS:
        // Selected rows change colour with the focus and the focus frame comes or goes, so both
        // need a repaint.
        case WM_KILLFOCUS: Redraw(); return false;
        case WM_NOTIFY: return HeaderNote(reinterpret_cast<NMHDR*>(lparam), result);
        case WM_ERASEBKGND: {
            RECT client;
            GetClientRect(window, &client);
            CDC::FromHandle(reinterpret_cast<HDC>(wparam))->FillSolidRect(&client, bk_colour_);
            result = TRUE;
            return true;
        }
        case WM_PAINT:
            PaintWith(window, wparam, [&](HDC dc) {
                Paint(dc);
                bars_.PaintCorner(dc);
            });
            return true;
        default: return false;
        }
    }

private:
    // ---- columns ----
    HWND EnsureHeader()
    {
        if (header_ != nullptr && IsWindow(header_))
            return header_;
        RECT client;
        GetClientRect(window_, &client);
        // Made even with LVS_NOCOLUMNHEADER, only not visible, since the columns are stored in it.
        const DWORD style = WS_CHILD | HDS_BUTTONS | HDS_FULLDRAG |
                            ((GetWindowLongW(window_, GWL_STYLE) & LVS_NOCOLUMNHEADER) ? 0 : WS_VISIBLE);
        header_ = CreateWindowExW(0, L"SysHeader32", L"", style, 0, 0, client.right, 0, window_,
                                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kHeaderId)), nullptr, nullptr);
        LayoutHeader();
        MeasureRows();
        return header_;
    }

    void LayoutHeader()
    {
        if (header_ == nullptr)
            return;
        RECT client;
        GetClientRect(window_, &client);
        WINDOWPOS pos{};
        HDLAYOUT layout{&client, &pos};
        // The header is offered the list's whole client area and answers in pos with the strip it
        // wants at the top.
        SendMessageW(header_, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
        if (GetWindowLongW(window_, GWL_STYLE) & LVS_NOCOLUMNHEADER)
            pos.cy = 0;
        // The header scrolls sideways with the rows and ends where the vertical bar starts.
        const RECT view = bars_.View();
        // Moved left by the scroll distance and widened by the same: scrolled by 40 in a view 300
        // wide it sits at -40 with width 340, so its right end stays at 300.
        SetWindowPos(header_, nullptr, pos.x - scroll_x_, pos.y, view.right + scroll_x_, pos.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    int HeaderHeight() const
    {
        // A header that does not show takes no room, so the rows begin at 0.
        if (header_ == nullptr || !IsWindowVisible(header_))
            return 0;
        RECT r;
        GetWindowRect(header_, &r);
        return r.bottom - r.top;
    }

    // Rows as high as the parent says for an owner-drawn list, else as a line of text.
    void MeasureRows()
    {
        // A line height of 13 gives 17, and icons 32 high then raise it to 33; without icons 16 is
        // the least.
        int height = std::max(LineHeight(window_) + 4, 16);
        if (images_[LVSIL_SMALL] != nullptr) {
            int cx = 0, cy = 0;
            if (ImageList_GetIconSize(images_[LVSIL_SMALL], &cx, &cy))
                height = std::max(height, cy + 1);
        }
        if (GetWindowLongW(window_, GWL_STYLE) & LVS_OWNERDRAWFIXED) {
            // The parent finds the computed height already filled in, so leaving it alone keeps
            // it, as an answer of 0 does.
            MEASUREITEMSTRUCT measure{ODT_LISTVIEW, static_cast<UINT>(GetDlgCtrlID(window_)), 0, 0,
                                      static_cast<UINT>(height), 0};
            if (HWND parent = GetParent(window_))
                SendMessageW(parent, WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
            if (measure.itemHeight > 0)
                height = static_cast<int>(measure.itemHeight);
        }
        if (height != row_height_) {
            row_height_ = height;
            Redraw();
            UpdateBars();
        }
    }

    int ColumnCount() const
    {
        return header_ == nullptr ? 0 : static_cast<int>(SendMessageW(header_, HDM_GETITEMCOUNT, 0, 0));
    }

    int ColumnWidth(int column) const
    {
        // Starts zeroed, so a column the header does not know counts as width 0.
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        SendMessageW(header_, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        return item.cxy;
    }

    // The left edge before scrolling. For widths 50, 80 and 30 column 2 starts at 130, and passing
    // the number of columns gives the full width, 160, which is how the scrolling code measures
    // the content.
    int ColumnLeft(int column) const
    {
        int left = 0;
        for (int i = 0; i < column; ++i)
            left += ColumnWidth(i);
        return left;
    }

    LRESULT InsertColumn(int at, const LVCOLUMNW* column)
    {
        if (column == nullptr || at < 0)
            return -1;
        EnsureHeader();
        HDITEMW item{};
        item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        item.cxy = (column->mask & LVCF_WIDTH) ? column->cx : 50;
        item.fmt = ((column->mask & LVCF_FMT) ? column->fmt & LVCFMT_JUSTIFYMASK : LVCFMT_LEFT) | HDF_STRING;
        std::wstring text = (column->mask & LVCF_TEXT) && column->pszText != nullptr ? column->pszText : L"";
        item.pszText = text.data();
        const auto index = static_cast<int>(SendMessageW(header_, HDM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item)));
        if (index < 0)
            return -1;
        // Texts at and after the new column move up by one, so they stay under their old titles:
        // A, B with a column put in at 1 become A, empty, B. A row with no text that far needs
        // nothing.
        for (Row& row : rows_) {
            if (static_cast<int>(row.texts.size()) > index)
                row.texts.insert(row.texts.begin() + index, std::wstring());
        }
        Redraw();
        UpdateBars();
        return index;
    }

    LRESULT DeleteColumn(int column)
    {
        if (column < 0 || column >= ColumnCount())
            return FALSE;
        SendMessageW(header_, HDM_DELETEITEM, static_cast<WPARAM>(column), 0);
        for (Row& row : rows_) {
            if (static_cast<int>(row.texts.size()) > column)
                row.texts.erase(row.texts.begin() + column);
        }
        Redraw();
        UpdateBars();
        return TRUE;
    }

    LRESULT GetColumn(int column, LVCOLUMNW* out) const
    {
        if (out == nullptr || column < 0 || column >= ColumnCount())
            return FALSE;
        // The header writes into a buffer of the list's own, as long as the caller's and at least
        // 1 for a length of zero or less, so the caller's pointer is used only if LVCF_TEXT asks
        // for the text.
        std::vector<wchar_t> text(static_cast<size_t>(std::max(1, out->cchTextMax)));
        HDITEMW item{};
        item.mask = HDI_WIDTH | HDI_FORMAT | HDI_TEXT;
        item.pszText = text.data();
        item.cchTextMax = static_cast<int>(text.size());
        SendMessageW(header_, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        if (out->mask & LVCF_WIDTH)
            out->cx = item.cxy;
        if (out->mask & LVCF_FMT)
            out->fmt = item.fmt & HDF_JUSTIFYMASK;
        if (out->mask & LVCF_TEXT)
            CopyOut(text.data(), out->pszText, out->cchTextMax);
        if (out->mask & LVCF_SUBITEM)
            out->iSubItem = column;
        return TRUE;
    }

    LRESULT SetColumn(int column, const LVCOLUMNW* in)
    {
        if (in == nullptr || column < 0 || column >= ColumnCount())
            return FALSE;
        HDITEMW item{};
        std::wstring text = (in->mask & LVCF_TEXT) && in->pszText != nullptr ? in->pszText : L"";
        if (in->mask & LVCF_WIDTH)
            item.mask |= HDI_WIDTH, item.cxy = in->cx;
        if (in->mask & LVCF_FMT)
            item.mask |= HDI_FORMAT, item.fmt = (in->fmt & LVCFMT_JUSTIFYMASK) | HDF_STRING;
        if (in->mask & LVCF_TEXT)
            item.mask |= HDI_TEXT, item.pszText = text.data();
        // The header asks before changing; its question comes back to this window as WM_NOTIFY,
        // and HeaderNote passes it to the parent. A refusal makes done 0; a change ends in
        // HDN_ITEMCHANGEDW, where HeaderNote updates the bars, so only a repaint is left here.
        const LRESULT done = SendMessageW(header_, HDM_SETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        Redraw();
        return done;
    }

    // The header's notifications go on to the list's parent; column clicks become
    // LVN_COLUMNCLICK.
    bool HeaderNote(NMHDR* note, LRESULT& result)
    {
        if (note == nullptr || note->hwndFrom != header_)
            return false;
        if (note->code == HDN_ITEMCLICKW) {
            NMLISTVIEW click{};
            click.iItem = -1;
            click.iSubItem = reinterpret_cast<NMHEADERW*>(note)->iItem;
            if (!(GetWindowLongW(window_, GWL_STYLE) & LVS_NOSORTHEADER))
                NotifyParent(window_, click.hdr, LVN_COLUMNCLICK);
            return true;
        }
        // The parent's answer becomes the header's, which lets the parent refuse a width change by
        // a non-zero answer.
        if (HWND parent = GetParent(window_))
            result = SendMessageW(parent, WM_NOTIFY, note->idFrom, reinterpret_cast<LPARAM>(note));
        if (note->code == HDN_ITEMCHANGEDW) {
            Redraw();
            UpdateBars();
        }
        return true;
    }

    // ---- rows ----
    bool IsRow(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }

    LRESULT InsertRow(const LVITEMW* item)
    {
        if (item == nullptr || item->iItem < 0 || item->iSubItem != 0)
            return -1;
        // Before the row is sized, since the column count comes from the header; in a list with no
        // columns a row still gets one text.
        EnsureHeader();
        Row row;
        row.texts.resize(static_cast<size_t>(std::max(1, ColumnCount())));
        if ((item->mask & LVIF_TEXT) && item->pszText != nullptr && item->pszText != LPSTR_TEXTCALLBACKW)
            row.texts[0] = item->pszText;
        if (item->mask & LVIF_IMAGE)
            row.image = item->iImage;
        if (item->mask & LVIF_PARAM)
            row.data = item->lParam;
        // Set directly, with no LVN_ITEMCHANGING or LVN_ITEMCHANGED for a new row's first state.
        if (item->mask & LVIF_STATE)
            row.state = item->state & item->stateMask;
        // Past the end means append: iItem 100 in a list of 4 rows gives 4.
        const auto at = std::min(static_cast<size_t>(item->iItem), rows_.size());
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
        Redraw();
        UpdateBars();
        return static_cast<LRESULT>(at);
    }

    LRESULT DeleteRow(int row)
    {
        if (!IsRow(row))
            return FALSE;
        NMLISTVIEW note{};
        note.iItem = row;
        note.lParam = rows_[static_cast<size_t>(row)].data;
        // Sent while the row is still there, so the parent can read it and let go of what its
        // value stands for. Its handler may shorten the list, hence the second test of the index.
        NotifyParent(window_, note.hdr, LVN_DELETEITEM);
        if (!IsRow(row))
            return FALSE;
        rows_.erase(rows_.begin() + row);
        // If the last of 10 rows was at the top, 9 becomes 8; UpdateBars then moves top_ further
        // up when the page would not be full.
        top_ = std::clamp(top_, 0, std::max(0, static_cast<int>(rows_.size()) - 1));
        Redraw();
        UpdateBars();
        return TRUE;
    }

    LRESULT GetRow(LVITEMW* item) const
    {
        if (item == nullptr || !IsRow(item->iItem) || item->iSubItem < 0)
            return FALSE;
        const Row& row = rows_[static_cast<size_t>(item->iItem)];
        if (item->mask & LVIF_TEXT) {
            const auto sub = static_cast<size_t>(item->iSubItem);
            // A row may hold fewer texts than there are columns; the missing ones read as empty,
            // not as an error.
            CopyOut(sub < row.texts.size() ? row.texts[sub] : std::wstring(), item->pszText, item->cchTextMax);
        }
        if (item->mask & LVIF_IMAGE)
            item->iImage = row.image;
        if (item->mask & LVIF_PARAM)
            item->lParam = row.data;
        if (item->mask & LVIF_STATE)
            item->state = row.state & item->stateMask;
        return TRUE;
    }

    LRESULT GetText(int index, LVITEMW* item) const
    {
        if (item == nullptr)
            return 0;
        LVITEMW copy = *item;
        copy.iItem = index;
        copy.mask = LVIF_TEXT;
        if (!GetRow(&copy))
            return 0;
        return static_cast<LRESULT>(std::wcslen(item->pszText != nullptr ? item->pszText : L""));
    }

    LRESULT SetRow(const LVITEMW* item)
    {
        // Column 0 is accepted even before there are columns, to match the one text a new row
        // gets.
        if (item == nullptr || !IsRow(item->iItem) || item->iSubItem < 0 || item->iSubItem >= std::max(1, ColumnCount()))
            return FALSE;
        Row& row = rows_[static_cast<size_t>(item->iItem)];
        if (item->mask & LVIF_TEXT) {
            const auto sub = static_cast<size_t>(item->iSubItem);
            if (row.texts.size() <= sub)
                row.texts.resize(sub + 1);
            row.texts[sub] = item->pszText != nullptr && item->pszText != LPSTR_TEXTCALLBACKW ? item->pszText : L"";
        }
        // Image, value and state belong to the whole row, so they are taken with column 0 alone;
        // for other columns their mask bits are passed over.
        if (item->iSubItem == 0) {
            if (item->mask & LVIF_IMAGE)
                row.image = item->iImage;
            if (item->mask & LVIF_PARAM)
                row.data = item->lParam;
            if (item->mask & LVIF_STATE)
                return SetState(item->iItem, item->state, item->stateMask);
        }
        Redraw();
        return TRUE;
    }

    // Changes the state of one row (-1: every row), asking the parent first.
    LRESULT SetState(int index, UINT state, UINT mask)
    {
        // Each row is asked about and changed on its own, so some may be refused, yet the answer
        // is TRUE. The size is read afresh each round, as the parent's handlers may delete rows.
        if (index == -1) {
            for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
                SetState(i, state, mask);
            return TRUE;
        }
        if (!IsRow(index))
            return FALSE;
        const UINT old = rows_[static_cast<size_t>(index)].state;
        // Only bits in the mask change: focused and selected (3) with state 0 and mask
        // LVIS_SELECTED (2) leaves focused (1).
        const UINT wanted = (old & ~mask) | (state & mask);
        // Nothing to change, so the parent hears nothing; this keeps the sweeps over all rows in
        // Press and Key quiet.
        if (wanted == old)
            return TRUE;
        NMLISTVIEW note{};
        note.iItem = index;
        note.uNewState = wanted;
        note.uOldState = old;
        note.uChanged = LVIF_STATE;
        note.lParam = rows_[static_cast<size_t>(index)].data;
        if (NotifyParent(window_, note.hdr, LVN_ITEMCHANGING) != 0 || !IsRow(index))
            return FALSE;
        // A row that gains the focus takes it from every other; those get no notification of their
        // own.
        if ((wanted & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
            for (Row& row : rows_)
                row.state &= ~LVIS_FOCUSED;
        }
        rows_[static_cast<size_t>(index)].state = wanted;
        if (redraw_)
            InvalidateRect(window_, nullptr, FALSE);
        NMLISTVIEW done = note;
        NotifyParent(window_, done.hdr, LVN_ITEMCHANGED);
        return TRUE;
    }

    LRESULT NextItem(int start, UINT flags) const
    {
        const int count = static_cast<int>(rows_.size());
        auto fits = [&](int i) {
            const UINT state = rows_[static_cast<size_t>(i)].state;
            // Flags add up: with both set a row must be selected and focused; with neither, any
            // row fits.
            return (!(flags & LVNI_SELECTED) || (state & LVIS_SELECTED)) && (!(flags & LVNI_FOCUSED) || (state & LVIS_FOCUSED));
        };
        // The starting row itself is not examined. Up from 5 looks at 4 to 0, down from 5 at 6
        // onwards, and -1 as the start begins at row 0.
        if (flags & LVNI_ABOVE) {
            for (int i = std::min(start, count) - 1; i >= 0; --i)
                if (fits(i))
                    return i;
            return -1;
        }
        for (int i = std::max(start + 1, 0); i < count; ++i)
            if (fits(i))
                return i;
        return -1;
    }

    LRESULT Sort(PFNLVCOMPARE compare, LPARAM data)
    {
        if (compare == nullptr)
            return FALSE;
        // The callback sees the rows' values, not their indexes, and rows it calls equal keep
        // their order. Texts, state and image travel with their row, so selection and focus follow
        // it.
        std::stable_sort(rows_.begin(), rows_.end(),
                         [&](const Row& a, const Row& b) { return compare(a.data, b.data, data) < 0; });
        Redraw();
        return TRUE;
    }

    // ---- geometry ----
    RECT RowRect(int row) const
    {
        RECT client;
        GetClientRect(window_, &client);
        // With a header of 19, rows of 17 and top_ 5, row 7 starts at 19 + 2 * 17 = 53. Rows
        // before top_ come out above the first visible line.
        const int top = HeaderHeight() + (row - top_) * row_height_;
        const int right = ColumnLeft(ColumnCount());
        return RECT{-scroll_x_, top, std::max(right, 0) - scroll_x_, top + row_height_};
    }

    int IconWidth() const
    {
        int cx = 0, cy = 0;
        // One free pixel on each side, so an icon 16 wide takes 18; a list without small images
        // takes none.
        if (images_[LVSIL_SMALL] != nullptr && ImageList_GetIconSize(images_[LVSIL_SMALL], &cx, &cy))
            return cx + 2;
        return 0;
    }

    LRESULT SubItemRect(int row, int sub, int code, RECT& out) const
    {
        if (sub < 0 || sub >= std::max(1, ColumnCount()))
            return FALSE;
        const RECT line = RowRect(row);
        if (sub == 0 && code == LVIR_BOUNDS) {
            out = line;
            return TRUE;
        }
        const int left = ColumnLeft(sub) - scroll_x_;
        out = RECT{left, line.top, left + ColumnWidth(sub), line.bottom};
        // With column 0 from 0 to 100 and icons 16 wide, the icon part runs from 0 to 18 and the
        // label from 18 to 100.
        if (sub == 0) {
            const int icon = IconWidth();
            if (code == LVIR_ICON)
                out.right = out.left + icon;
            else if (code == LVIR_LABEL)
                out.left += icon;
        }
        return TRUE;
    }

    LRESULT HitTest(LVHITTESTINFO& info) const
    {
        info.flags = LVHT_NOWHERE;
        info.iItem = -1;
        info.iSubItem = 0;
        const int top = HeaderHeight();
        const RECT view = bars_.View();
        if (info.pt.y < top || row_height_ <= 0 || info.pt.y >= view.bottom || info.pt.x >= view.right)
            return -1;
        // The inverse of RowRect: with a header of 19, rows of 17 and top_ 5, y = 60 gives 41 / 17
        // = 2 and so row 7.
        const int row = top_ + (info.pt.y - top) / row_height_;
        if (!IsRow(row))
            return -1;
        const int columns = std::max(1, ColumnCount());
        for (int c = 0; c < columns; ++c) {
            RECT r{};
            SubItemRect(row, c, LVIR_LABEL, r);
            // The label of column 0 starts after the icon, so the column's true left edge is
            // needed to catch points on the icon.
            const int left = ColumnLeft(c) - scroll_x_;
            if (info.pt.x >= left && info.pt.x < r.right) {
                info.iItem = row;
                info.iSubItem = c;
                info.flags = (c == 0 && info.pt.x < r.left) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
                return row;
            }
        }
        return -1;
    }

    int RowsPerPage() const
    {
        // Whole rows only: a view ending at 200 under a header of 19 has 181 pixels, which is 10
        // rows of 17. At least 1, so paging moves even in a tiny window.
        return std::max(1, (static_cast<int>(bars_.View().bottom) - HeaderHeight()) / std::max(1, row_height_));
    }

    int ViewWidth() const { return std::max(1, static_cast<int>(bars_.View().right)); }

    void ScrollTo(int top)
    {
        // The last row stops at the bottom of the view: 30 rows with 10 to a page let top_ reach
        // 20. Callers pass numbers outside the range and rely on the clamp.
        const int last = std::max(0, static_cast<int>(rows_.size()) - RowsPerPage());
        top = std::clamp(top, 0, last);
        if (top != top_) {
            top_ = top;
            Redraw();
            UpdateBars();
        }
    }

    void ScrollSideways(int x)
    {
        x = std::clamp(x, 0, std::max(0, ColumnLeft(ColumnCount()) - ViewWidth()));
        if (x != scroll_x_) {
            scroll_x_ = x;
            LayoutHeader();
            Redraw();
            UpdateBars();
        }
    }

    // Bars for what does not fit; the header follows the room they leave.
    void UpdateBars()
    {
        // A call that arrives while the bars are being arranged returns at once; the outer one
        // finishes the work with the final sizes.
        if (updating_bars_)
            return;
        updating_bars_ = true;
        RECT client;
        GetClientRect(window_, &client);
        const int rows = static_cast<int>(rows_.size());
        const int width = ColumnLeft(ColumnCount());
        const ChildScrollBars::Need need = ChildScrollBars::Decide(client, HeaderHeight(), width, rows * row_height_);
        const RECT before = bars_.View();
        bars_.Arrange(need);
        // After Arrange, since RowsPerPage and ViewWidth read the room the bars leave; deleted
        // rows or a view grown larger pull the position back here.
        top_ = std::clamp(top_, 0, std::max(0, rows - RowsPerPage()));
        scroll_x_ = std::clamp(scroll_x_, 0, std::max(0, width - ViewWidth()));
        // By the Win32 rule a range of 0 to rows - 1 with a page lets the thumb go as far as rows
        // - page: for 30 rows and 10 to a page that is 20, the same end as in ScrollTo.
        const SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_ALL, 0, std::max(0, rows - 1), static_cast<UINT>(RowsPerPage()), top_, top_};
        const SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_ALL, 0, std::max(0, width - 1), static_cast<UINT>(ViewWidth()), scroll_x_, scroll_x_};
        bars_.Show(vertical, horizontal);
        const RECT after = bars_.View();
        if (after.right != before.right || after.bottom != before.bottom)
            LayoutHeader();
        updating_bars_ = false;
    }

    LRESULT EnsureVisible(int row)
    {
        if (!IsRow(row))
            return FALSE;
        // Moves no further than needed: with 10 rows to a page and top_ 5, row 25 sets top_ to 16
        // and becomes the last one shown.
        if (row < top_)
            ScrollTo(row);
        else if (row >= top_ + RowsPerPage())
            ScrollTo(row - RowsPerPage() + 1);
        return TRUE;
    }

    void VScroll(UINT code, int thumb)
    {
        switch (code) {
        case SB_LINEUP: ScrollTo(top_ - 1); break;
        case SB_LINEDOWN: ScrollTo(top_ + 1); break;
        case SB_PAGEUP: ScrollTo(top_ - RowsPerPage()); break;
        case SB_PAGEDOWN: ScrollTo(top_ + RowsPerPage()); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: ScrollTo(thumb); break;
        case SB_TOP: ScrollTo(0); break;
        case SB_BOTTOM: ScrollTo(static_cast<int>(rows_.size())); break;
        default: break;
        }
    }

    void HScroll(UINT code, int thumb)
    {
        switch (code) {
        case SB_LINELEFT: ScrollSideways(scroll_x_ - kListHorizontalStep); break;
        case SB_LINERIGHT: ScrollSideways(scroll_x_ + kListHorizontalStep); break;
        case SB_PAGELEFT: ScrollSideways(scroll_x_ - ViewWidth()); break;
        case SB_PAGERIGHT: ScrollSideways(scroll_x_ + ViewWidth()); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: ScrollSideways(thumb); break;
        case SB_LEFT: ScrollSideways(0); break;
        case SB_RIGHT: ScrollSideways(ColumnLeft(ColumnCount())); break;
        default: break;
        }
    }

    void Redraw()
    {
        if (redraw_)
            InvalidateRect(window_, nullptr, TRUE);
    }

    // ---- input ----
    void Press(UINT message, UINT keys, POINT p)
    {
        if (GetFocus() != window_)
            SetFocus(window_);
        LVHITTESTINFO info{p, 0, -1, 0};
        const int row = static_cast<int>(HitTest(info));
        const bool single = (GetWindowLongW(window_, GWL_STYLE) & LVS_SINGLESEL) != 0;
        if (row >= 0) {
            // Ctrl turns one row's selection over and leaves the others; the focus goes along and
            // becomes the anchor for a later Shift click.
            if ((keys & MK_CONTROL) && !single && message == WM_LBUTTONDOWN) {
                SetState(row, rows_[static_cast<size_t>(row)].state ^ LVIS_SELECTED, LVIS_SELECTED);
                SetState(row, LVIS_FOCUSED, LVIS_FOCUSED);
            } else if ((keys & MK_SHIFT) && !single && message == WM_LBUTTONDOWN) {
                // The focused row is the fixed end of the range and keeps the focus, so further
                // Shift clicks span from the same row: with the focus at 3 a click at 6 selects 3
                // to 6, then a click at 1 selects 1 to 3.
                const int anchor = static_cast<int>(NextItem(-1, LVNI_FOCUSED));
                const int from = std::min(anchor < 0 ? row : anchor, row);
                const int to = std::max(anchor < 0 ? row : anchor, row);
                for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
                    SetState(i, (i >= from && i <= to) ? LVIS_SELECTED : 0, LVIS_SELECTED);
            } else if (message == WM_LBUTTONDOWN || !(rows_[static_cast<size_t>(row)].state & LVIS_SELECTED)) {
                // A plain click selects this row alone. A right click on a row that is already
                // selected does not get here, so a context menu can act on the whole selection.
                for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
                    if (i != row)
                        SetState(i, 0, LVIS_SELECTED);
                SetState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            }
        } else if (!(keys & (MK_CONTROL | MK_SHIFT))) {
            // A click beside the rows clears the selection, but with Ctrl or Shift held it is
            // kept.
            SetState(-1, 0, LVIS_SELECTED);
        }
        // Sent after the selection has changed, so the parent finds the new one when it handles
        // the click.
        Click(message == WM_LBUTTONDOWN ? NM_CLICK : NM_RCLICK, p, keys);
    }

    void Click(UINT code, POINT p, UINT keys)
    {
        NMITEMACTIVATE note{};
        LVHITTESTINFO info{p, 0, -1, 0};
        // Tested again rather than passed in, as the handlers of the selection change may have
        // moved or deleted rows.
        HitTest(info);
        note.iItem = info.iItem;
        note.iSubItem = info.iSubItem;
        note.ptAction = p;
        note.uKeyFlags = keys;
        if (IsRow(info.iItem))
            note.lParam = rows_[static_cast<size_t>(info.iItem)].data;
        NotifyParent(window_, note.hdr, code);
    }

    void Key(UINT key)
    {
        const int count = static_cast<int>(rows_.size());
        if (count == 0)
            return;
        // -1 with no focused row; the clamps below turn that into a row: Up and Down both give 0,
        // and Page Down with 10 rows to a page gives 9 in a long list.
        int focus = static_cast<int>(NextItem(-1, LVNI_FOCUSED));
        int target = focus;
        switch (key) {
        case VK_UP: target = std::max(0, focus - 1); break;
        case VK_DOWN: target = std::min(count - 1, focus + 1); break;
        case VK_HOME: target = 0; break;
        case VK_END: target = count - 1; break;
        case VK_PRIOR: target = std::max(0, focus - RowsPerPage()); break;
        case VK_NEXT: target = std::min(count - 1, focus + RowsPerPage()); break;
        default: return;
        }
        for (int i = 0; i < count; ++i)
            if (i != target)
                SetState(i, 0, LVIS_SELECTED);
        SetState(target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(target);
    }

    // ---- painting ----
    void Paint(HDC handle)
    {
        CDC& dc = *CDC::FromHandle(handle);
        RECT client;
        GetClientRect(window_, &client);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(window_, GWL_STYLE));
        const bool focused = GetFocus() == window_;
        const bool cues = focused && ShowsFocusCues(window_);
        // With no focused row yet the keys start at the first: the focus shows there.
        const int focus_row = std::max(0, static_cast<int>(NextItem(-1, LVNI_FOCUSED)));
        // One row more than fits whole, for the one cut off at the bottom edge.
        const int last = std::min(static_cast<int>(rows_.size()), top_ + RowsPerPage() + 1);
        if (style & LVS_OWNERDRAWFIXED) {
            // IsRow is asked each round because the parent's drawing code runs in between and may
            // delete rows.
            for (int row = top_; row < last && IsRow(row); ++row) {
                DRAWITEMSTRUCT item{};
                item.CtlType = ODT_LISTVIEW;
                item.CtlID = static_cast<UINT>(GetDlgCtrlID(window_));
                item.itemID = static_cast<UINT>(row);
                item.itemAction = ODA_DRAWENTIRE;
                const UINT state = rows_[static_cast<size_t>(row)].state;
                // ODS_NOFOCUSRECT tells the parent to leave out the frame while cues are hidden;
                // ODS_FOCUS still says which row has the focus.
                item.itemState = ((state & LVIS_SELECTED) ? ODS_SELECTED : 0) | (row == focus_row && focused ? ODS_FOCUS : 0) |
                                 (cues ? 0 : ODS_NOFOCUSRECT);
                item.hwndItem = window_;
                item.hDC = handle;
                item.rcItem = RowRect(row);
                item.itemData = static_cast<ULONG_PTR>(rows_[static_cast<size_t>(row)].data);
                if (HWND parent = GetParent(window_))
                    SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
            }
            return;
        }
        NMLVCUSTOMDRAW draw{};
        draw.nmcd.hdc = handle;
        draw.nmcd.rc = client;
        draw.nmcd.dwDrawStage = CDDS_PREPAINT;
        // The bits of the answer steer the rest: skip all drawing, ask before each row, or tell
        // when done.
        const LRESULT whole = NotifyParent(window_, draw.nmcd.hdr, NM_CUSTOMDRAW);
        if (whole & CDRF_SKIPDEFAULT)
            return;
        for (int row = top_; row < last && IsRow(row); ++row)
            PaintRow(dc, row, (whole & CDRF_NOTIFYITEMDRAW) != 0, focused && row == focus_row, cues);
        if (ex_style_ & LVS_EX_GRIDLINES)
            PaintGrid(dc, client);
        if (whole & CDRF_NOTIFYPOSTPAINT) {
            NMLVCUSTOMDRAW post{};
            post.nmcd.hdc = handle;
            post.nmcd.rc = client;
            post.nmcd.dwDrawStage = CDDS_POSTPAINT;
            NotifyParent(window_, post.nmcd.hdr, NM_CUSTOMDRAW);
        }
    }

    // focus: the list has the focus and this row shows it; cues: as a frame.
    void PaintRow(CDC& dc, int row, bool notify, bool focus, bool cues)
    {
        // A copy: the parent's handlers may add or delete rows, and a reference into rows_ would
        // then dangle.
        const Row copy = rows_[static_cast<size_t>(row)];
        const bool focused = GetFocus() == window_;
        // Without the focus the selection shows only if the style asks for it; the row's state is
        // not changed.
        const bool selected = (copy.state & LVIS_SELECTED) &&
                              (focused || (GetWindowLongW(window_, GWL_STYLE) & LVS_SHOWSELALWAYS));
        NMLVCUSTOMDRAW item{};
        item.nmcd.hdc = dc.GetSafeHdc();
        item.nmcd.rc = RowRect(row);
        item.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        item.nmcd.uItemState = (selected ? CDIS_SELECTED : 0) | (focus ? CDIS_FOCUS : 0) | (cues ? CDIS_SHOWKEYBOARDCUES : 0);
        item.nmcd.lItemlParam = copy.data;
        item.clrText = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_colour_;
        item.clrTextBk = selected ? GetSysColor(COLOR_HIGHLIGHT) : text_bk_colour_;
        LRESULT answer = CDRF_DODEFAULT;
        if (notify) {
            item.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            // The parent may write other colours into item; they then go to every cell of the row.
            answer = NotifyParent(window_, item.nmcd.hdr, NM_CUSTOMDRAW);
            if (answer & CDRF_SKIPDEFAULT)
                return;
        }
        const int columns = std::max(1, ColumnCount());
        for (int c = 0; c < columns && IsRow(row); ++c) {
            // A fresh copy for each cell, so a colour set for one column does not run on into the
            // next.
            NMLVCUSTOMDRAW sub = item;
            sub.iSubItem = c;
            if (answer & CDRF_NOTIFYSUBITEMDRAW) {
                sub.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
                if (NotifyParent(window_, sub.nmcd.hdr, NM_CUSTOMDRAW) & CDRF_SKIPDEFAULT)
                    continue;
            }
            PaintCell(dc, row, c, sub.clrText, sub.clrTextBk);
        }
        if (focus && cues && IsRow(row)) {
            RECT frame = RowRect(row);
            DrawFocusRect(dc.GetSafeHdc(), &frame);
        }
        if (notify && (answer & CDRF_NOTIFYPOSTPAINT) && IsRow(row)) {
            item.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
            NotifyParent(window_, item.nmcd.hdr, NM_CUSTOMDRAW);
        }
    }

    void PaintCell(CDC& dc, int row, int column, COLORREF text, COLORREF back)
    {
        const Row& r = rows_[static_cast<size_t>(row)];
        RECT cell{};
        SubItemRect(row, column, LVIR_LABEL, cell);
        if (column == 0 && images_[LVSIL_SMALL] != nullptr) {
            RECT icon{};
            SubItemRect(row, 0, LVIR_ICON, icon);
            // Drawn beside the label, so the fill below does not cover it. The overlay number sits
            // in the same bits of the state as ImageList_Draw reads from its style, so it is
            // passed on unshifted.
            ImageList_Draw(images_[LVSIL_SMALL], r.image, dc.GetSafeHdc(), icon.left + 1, icon.top, r.state & LVIS_OVERLAYMASK);
        }
        // CLR_INVALID means no background of its own: the list's erased background shows through.
        if (back != CLR_INVALID)
            dc.FillSolidRect(&cell, back);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(text);
        CRect inner = cell;
        inner.DeflateRect(kTextMargin, 0);
        const int justify = ColumnFormat(column);
        // The header's HDF_ and the list's LVCFMT_ alignment values are the same numbers, so they
        // compare directly.
        const UINT align = justify == LVCFMT_RIGHT ? DT_RIGHT : justify == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        const auto sub = static_cast<size_t>(column);
        if (sub < r.texts.size())
            dc.DrawText(r.texts[sub], &inner, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }

    int ColumnFormat(int column) const
    {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header_, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        return item.fmt & HDF_JUSTIFYMASK;
    }

    void PaintGrid(CDC& dc, const RECT& client)
    {
        const COLORREF grid = GetSysColor(COLOR_3DLIGHT);
        const int top = HeaderHeight();
        // On the last pixel of each row: a header of 19 and rows of 17 put lines at y = 35 and 52.
        // They go on below the last row to the bottom.
        for (int y = top + row_height_ - 1; y < client.bottom; y += row_height_)
            dc.FillSolidRect(0, y, client.right, 1, grid);
        // On the last pixel of each column: a right edge at 100, scrolled by 30, puts the line at
        // x = 69.
        for (int c = 1; c <= ColumnCount(); ++c)
            dc.FillSolidRect(ColumnLeft(c) - scroll_x_ - 1, top, 1, client.bottom - top, grid);
    }

    HWND window_;
    ChildScrollBars bars_;
    HWND header_ = nullptr;
    std::vector<Row> rows_;
    std::array<HIMAGELIST, 3> images_{};
    COLORREF bk_colour_ = GetSysColor(COLOR_WINDOW);
    COLORREF text_colour_ = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF text_bk_colour_ = CLR_INVALID;
    DWORD ex_style_ = 0;
    int row_height_ = 17;
    // The first row shown, as an index: the list moves up and down by whole rows, but sideways by
    // pixels.
    int top_ = 0;
    int scroll_x_ = 0;
    bool redraw_ = true;
    bool updating_bars_ = false;
};

}  // namespace

std::unique_ptr<ControlBehaviour> MakeListViewBehaviour(UiWindow& window)
{
    return std::make_unique<ListViewBehaviour>(window.handle);
}

}  // namespace platform::ui
