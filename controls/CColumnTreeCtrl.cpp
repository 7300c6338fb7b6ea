/*
 * Makes a tree with columns out of a plain tree control, a header above it and a horizontal scroll
 * bar, all children of one static control. An item's cells live in its single label, separated by
 * tabs; DrawTreeItem splits the label and paints the pieces over the tree's own drawing. The
 * header holds the true widths: UpdateColumns copies them into m_columnWidths and m_totalWidth,
 * and RepositionControls then places the children by them and by m_xOffset. OnNotify takes the
 * children's notifications, handles drawing and column changes, and passes the rest to the parent.
 */
#include "CColumnTreeCtrl.h"

#include "ui/CPaintDC.h"

#include <algorithm>

namespace {

constexpr UINT kHeaderId = 1;
constexpr UINT kTreeId = 2;
constexpr UINT kScrollId = 3;
constexpr UINT kFillerId = 4;
constexpr int kScrollLine = 15;
constexpr UINT kCellFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;  // 0x8824

}  // namespace

// Skips one tab per column and returns the text up to the next tab or the end. For "a\tb\tc",
// column 1 starts at 2 and ends at 3, giving "b". A label with too few tabs gives an empty piece,
// and one without tabs is wholly column 0.
std::wstring LabelPiece(const std::wstring& label, int column)
{
    size_t start = 0;
    for (int i = 0; i < column; ++i) {
        const size_t tab = label.find(L'\t', start);
        if (tab == std::wstring::npos)
            return {};
        start = tab + 1;
    }
    const size_t end = label.find(L'\t', start);
    return label.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
}

BEGIN_MESSAGE_MAP(CColumnTreeCtrl, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_MESSAGE(WM_HSCROLL, &CColumnTreeCtrl::OnHScroll)
    ON_MESSAGE(WM_SETTINGCHANGE, &CColumnTreeCtrl::OnSettingChange)
    ON_MESSAGE(WM_SETFONT, &CColumnTreeCtrl::OnSetFont)
    ON_WM_ENABLE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

BOOL CColumnTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CStatic::Create(L"", style, rect, parent, id);
}

void CColumnTreeCtrl::OnSetFocus(CWnd*)
{
    // The control is a tab stop but has no use for the keyboard itself; the tree inside does.
    if (m_tree.GetSafeHwnd() != nullptr)
        m_tree.SetFocus();
}

void CColumnTreeCtrl::PreSubclassWindow()
{
    CStatic::PreSubclassWindow();
    // Needs the window to exist already, since it measures the client area and creates children in
    // it.
    Initialize();
}

int CColumnTreeCtrl::HeaderLayoutHeight()
{
    CRect client;
    GetClientRect(&client);
    WINDOWPOS pos{};
    HDLAYOUT layout{&client, &pos};
    // The header fills in the place it would take within the client area; its height is all that
    // is used.
    m_header.Layout(&layout);
    return pos.cy;
}

void CColumnTreeCtrl::Initialize()
{
    // An existing tree means the set-up has run, so a second call does not create the children
    // twice.
    if (m_tree.GetSafeHwnd() != nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    // A tab stop in its dialog's order, as any tree of a dialog; the focus it takes goes on to
    // the tree inside.
    ModifyStyle(0, WS_TABSTOP);
    // Created without a size, which RepositionControls gives it later. Its own horizontal
    // scrolling is off because this control scrolls by shifting the whole tree window.
    m_tree.Create(WS_CHILD | WS_VISIBLE | TVS_NOHSCROLL | TVS_NOTOOLTIPS, CRect(0, 0, 0, 0), this, kTreeId);
    m_header.Create(WS_CHILD | WS_VISIBLE | HDS_FULLDRAG | HDS_BUTTONS, client, this, kHeaderId);
    m_headerFiller.Create(WS_CHILD, CRect(0, 0, 0, 0), this, kFillerId);
    m_horzScroll.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 0, 0), this, kScrollId);
    // Made here, the tree gets no font from the dialog: it starts in the one the dialog gave the
    // control, as the labels beside it do.
    m_tree.SetFont(GetFont(), FALSE);
    m_header.SetFont(m_tree.GetFont());
    m_headerFiller.SetFont(m_tree.GetFont());
    // No common-controls version to ask here: the margin of the newer look.
    m_textMargin = 9;
    // Measured after the fonts are set, because the header's height depends on its font.
    m_headerHeight = HeaderLayoutHeight();
    m_xOffset = 0;
    UpdateColumns();
}

// ---- columns ----

int CColumnTreeCtrl::InsertColumn(int column, LPCWSTR text, int format, int width, int)
{
    // The widths and formats are kept for 16 columns; a 17th is refused rather than written
    // past them.
    if (column < 0 || column >= kMaxColumns || m_header.GetItemCount() >= kMaxColumns)
        return -1;
    m_columnFormats[column] = format;
    HDITEMW item{};
    item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
    item.cxy = width;
    // A writable copy, as the item structure takes a non-const pointer; a null title becomes an
    // empty one.
    std::wstring title = text != nullptr ? text : L"";
    item.pszText = title.data();
    item.fmt = format;
    const int made = m_header.InsertItem(column, &item);
    // The filler gets its one item along with the first column. It is 5 pixels wider than the
    // filler's window, so the divider at its right end falls outside and is not seen.
    if (m_header.GetItemCount() > 0 && m_headerFiller.GetItemCount() == 0) {
        HDITEMW filler{};
        filler.mask = HDI_WIDTH | HDI_TEXT;
        std::wstring empty;
        filler.pszText = empty.data();
        filler.cxy = GetSystemMetrics(SM_CXVSCROLL) + 5;
        m_headerFiller.InsertItem(0, &filler);
    }
    UpdateColumns();
    return made;
}

BOOL CColumnTreeCtrl::DeleteColumn(int column)
{
    const BOOL deleted = m_header.DeleteItem(column);
    // Without columns the filler loses its item too, and the next InsertColumn finds it empty and
    // adds it again.
    if (m_header.GetItemCount() == 0)
        m_headerFiller.DeleteItem(0);
    UpdateColumns();
    return deleted;
}

// Rebuilds the whole label with one piece replaced, each piece followed by a tab. With three
// columns, "a\tb\tc\t" and "x" for column 1 give "a\tx\tc\t". Text holding a tab itself would push
// the later cells one column on, and pieces beyond the header's columns are dropped.
void CColumnTreeCtrl::SetItemText(HTREEITEM item, int column, LPCWSTR text)
{
    const std::wstring present = m_tree.GetItemText(item);
    std::wstring label;
    const int columns = m_header.GetItemCount();
    for (int i = 0; i < columns; ++i) {
        label += i == column ? std::wstring(text != nullptr ? text : L"") : LabelPiece(present, i);
        label += L'\t';
    }
    // A progress shown many times a second often repeats itself: the same label is not set again.
    if (label != present)
        m_tree.SetItemText(item, label.c_str());
}

std::wstring CColumnTreeCtrl::GetItemText(HTREEITEM item, int column) const
{
    return LabelPiece(m_tree.GetItemText(item), column);
}

void CColumnTreeCtrl::UpdateColumns()
{
    m_updating = TRUE;
    m_totalWidth = 0;
    // Held to kMaxColumns, the size the width and format arrays are kept for.
    const int columns = std::min(m_header.GetItemCount(), kMaxColumns);
    for (int i = 0; i < columns; ++i) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        m_header.GetItem(i, &item);
        m_columnWidths[i] = item.cxy;
        m_totalWidth += item.cxy;
    }
    m_tree.m_firstColumnWidth = columns > 0 ? m_columnWidths[0] : 0;
    m_updating = FALSE;
    // Comes last, because the layout works from the total just summed.
    RepositionControls();
}

// ---- layout ----

int CColumnTreeCtrl::VerticalBarWidth() const
{
    int min = 0;
    int max = 0;
    if (m_tree.GetSafeHwnd() == nullptr || !GetScrollRange(m_tree.m_hWnd, SB_VERT, &min, &max))
        return 0;
    // A range of no extent is taken to mean that all rows fit and the tree has no vertical bar.
    return min != max ? GetSystemMetrics(SM_CXVSCROLL) : 0;
}

int CColumnTreeCtrl::ContentWidth() const
{
    return m_totalWidth + VerticalBarWidth();
}

void CColumnTreeCtrl::RepositionControls()
{
    // Size and font messages can arrive before the children exist.
    if (m_tree.GetSafeHwnd() == nullptr)
        return;
    // While this is set, ItemChanging refuses changes to the columns.
    m_updating = TRUE;
    CRect client;
    GetClientRect(&client);
    int width = client.Width();
    const int height = client.Height();
    const int bar = VerticalBarWidth();
    const int content = m_totalWidth + bar;
    // Keeps the offset within what can be scrolled. A client width of 300 with 417 of content
    // allows 0 to 117; when everything fits, the difference is negative and the offset falls back
    // to 0.
    m_xOffset = std::max(0, std::min(m_xOffset, content - width));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, content, static_cast<UINT>(width), m_xOffset, 0};
    m_horzScroll.SetScrollInfo(&info, FALSE);
    int p = 0;
    // Shifted left by p, the children are widened by p as well, so that their right edge stays at
    // the client's. At offset 50 in a width of 300 the tree runs from -50 and is 350 wide, which
    // keeps its vertical bar in view.
    if (width < content) {
        p = m_horzScroll.GetScrollPos();
        width += p;
    }
    m_header.MoveWindow(-p, 0, width - bar, m_headerHeight);
    // The header stops where the tree's vertical bar begins; the filler covers the gap above the
    // bar and is shown just while there is one.
    m_headerFiller.MoveWindow(client.Width() - GetSystemMetrics(SM_CXVSCROLL), 0, GetSystemMetrics(SM_CXVSCROLL), m_headerHeight);
    m_tree.MoveWindow(-p, m_headerHeight, width, height - m_headerHeight);
    m_horzScroll.ShowWindow(SW_HIDE);
    m_horzScroll.MoveWindow(0, height - GetSystemMetrics(SM_CYHSCROLL), client.Width() - bar, GetSystemMetrics(SM_CYHSCROLL));
    m_headerFiller.ShowWindow(bar != 0 ? SW_SHOW : SW_HIDE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    m_updating = FALSE;
}

void CColumnTreeCtrl::OnSize(UINT, int, int)
{
    RepositionControls();
}

LRESULT CColumnTreeCtrl::OnSettingChange(WPARAM wparam, LPARAM lparam)
{
    for (CWnd* child : {static_cast<CWnd*>(&m_tree), static_cast<CWnd*>(&m_horzScroll), static_cast<CWnd*>(&m_header),
                        static_cast<CWnd*>(&m_headerFiller)})
        child->SendMessage(WM_SETTINGCHANGE, wparam, lparam);
    // A stock object, so it needs no deleting.
    auto font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    m_header.SetFont(font);
    m_headerFiller.SetFont(font);
    // The new font may change the header's height, and the tree's top depends on it.
    m_headerHeight = HeaderLayoutHeight();
    RepositionControls();
    return 0;
}

// A font given to the control later (its set-up's) goes on to the tree, and the headers take the
// tree's; their height follows it.
LRESULT CColumnTreeCtrl::OnSetFont(WPARAM wparam, LPARAM lparam)
{
    const LRESULT result = Default();
    // Before the set-up there is nobody to pass the font to; Initialize later asks for it with
    // GetFont.
    if (m_tree.GetSafeHwnd() == nullptr)
        return result;
    const BOOL redraw = LOWORD(lparam);
    m_tree.SetFont(reinterpret_cast<HFONT>(wparam), redraw);
    m_header.SetFont(m_tree.GetFont(), redraw);
    m_headerFiller.SetFont(m_tree.GetFont(), redraw);
    // Measured once the header has its new font and before the layout that uses the height.
    m_headerHeight = HeaderLayoutHeight();
    RepositionControls();
    return result;
}

void CColumnTreeCtrl::OnEnable(BOOL enable)
{
    m_tree.EnableWindow(enable);
    m_horzScroll.EnableWindow(enable);
    m_header.EnableWindow(enable);
    m_headerFiller.EnableWindow(enable);
}

void CColumnTreeCtrl::OnPaint()
{
    // Made before the early return, so that the paint request is answered even when nothing is
    // drawn.
    CPaintDC dc(this);
    if (VerticalBarWidth() == 0)
        return;
    CRect client;
    GetClientRect(&client);
    // The square where a vertical and a horizontal bar would meet.
    CRect corner(client.right - GetSystemMetrics(SM_CXVSCROLL), client.bottom - GetSystemMetrics(SM_CYHSCROLL),
                 client.right, client.bottom);
    dc.FillSolidRect(&corner, GetSysColor(COLOR_BTNFACE));
}

BOOL CColumnTreeCtrl::OnEraseBkgnd(CDC*)
{
    // The children cover the client area, so erasing it first would add nothing but flicker.
    return FALSE;
}

LRESULT CColumnTreeCtrl::OnHScroll(WPARAM wparam, LPARAM)
{
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int content = ContentWidth();
    int position = m_xOffset;
    switch (LOWORD(wparam)) {
    case SB_LINELEFT: position -= kScrollLine; break;
    case SB_LINERIGHT: position += kScrollLine; break;
    case SB_PAGELEFT: position -= width; break;
    case SB_PAGERIGHT: position += width; break;
    // The position travels in 16 bits, read here as signed.
    case SB_THUMBTRACK: position = static_cast<SHORT>(HIWORD(wparam)); break;
    case SB_LEFT: position = 0; break;
    case SB_RIGHT: position = content - width; break;
    default: break;
    }
    // With 300 of 417 visible, a page right from 50 asks for 350 and ends at 117.
    position = std::max(0, std::min(position, content - width));
    // An unchanged position, such as a line left at 0, costs no new layout or repaint.
    if (position != m_xOffset) {
        // Set before RepositionControls, which places the header and tree from this value.
        m_xOffset = position;
        m_tree.m_xOffset = position;
        ::SetScrollPos(m_hWnd, SB_HORZ, position, TRUE);
        m_horzScroll.SetScrollPos(position);
        Default();
        RepositionControls();
    }
    return 0;
}

// ---- notifications ----

LRESULT CColumnTreeCtrl::ItemChanging(const NMHEADERW& note)
{
    // Returning 1 tells the header to refuse the change, 0 to accept it.
    if (m_updating)
        return 1;
    const int count = m_header.GetItemCount();
    const int last = count > 0 ? count - 1 : 0;
    const bool width_asked = note.pitem != nullptr && (note.pitem->mask & HDI_WIDTH);
    int sum = 0;
    // Adds up the columns before the last, with the asked width in place of the stored one. In a
    // header 300 wide with columns of 100, 100 and 80, widening the first to 150 gives 250 and
    // passes; 210 gives 310 and is refused, as the last column would be pushed out of the header.
    for (int i = 0; i < last && i < kMaxColumns; ++i)
        sum += i == note.iItem && width_asked ? note.pitem->cxy : m_columnWidths[i];
    CRect header;
    m_header.GetClientRect(&header);
    if (sum >= header.Width() && note.iItem < last)
        return 1;
    // The first column also has a lower limit, since it holds the tree itself.
    if (note.iItem == 0 && width_asked && note.pitem->cxy < m_firstColumnMinWidth)
        return 1;
    return 0;
}

BOOL CColumnTreeCtrl::OnNotify(WPARAM wparam, LPARAM lparam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lparam);
    if (header->idFrom == kTreeId && header->code == NM_CUSTOMDRAW) {
        // The tree is asked stage by stage: first for a call per item, then for one after the item
        // is painted, where the columns are drawn over it.
        auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(lparam);
        switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW; break;
        case CDDS_ITEMPREPAINT: *result = CDRF_NOTIFYPOSTPAINT; break;
        case CDDS_ITEMPOSTPAINT:
            DrawTreeItem(*draw);
            *result = 0;
            break;
        default: *result = CDRF_DODEFAULT; break;
        }
        return TRUE;
    }
    if (header->idFrom == kHeaderId && header->code == HDN_ITEMCHANGINGW) {
        *result = ItemChanging(*reinterpret_cast<NMHEADERW*>(lparam));
        return TRUE;
    }
    if (header->idFrom == kHeaderId && header->code == HDN_ITEMCHANGEDW) {
        // The widths are read first, so that the repaint asked for next uses the new ones.
        UpdateColumns();
        m_tree.Invalidate(TRUE);
        return TRUE;
    }
    if (CStatic::OnNotify(wparam, lparam, result))
        return TRUE;
    if (header->idFrom == kTreeId && header->code == TVN_ITEMEXPANDEDW)
        RepositionControls();  // its vertical scroll bar may have come or gone
    // The parent is to see this control as the sender, not a child it knows nothing of. The
    // structure belongs to the child, so its sender fields are put back after the call.
    const NMHDR sender = *header;
    header->hwndFrom = m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    HWND parent = ::GetParent(m_hWnd);
    *result = parent != nullptr ? ::SendMessageW(parent, WM_NOTIFY, wparam, lparam) : 0;
    *header = NMHDR{sender.hwndFrom, sender.idFrom, header->code};
    return TRUE;
}

void CColumnTreeCtrl::DrawTreeItem(NMTVCUSTOMDRAW& draw)
{
    CRect line = draw.nmcd.rc;
    // An item without an area has nothing to paint.
    if (line.IsRectEmpty())
        return;
    CDC* dc = CDC::FromHandle(draw.nmcd.hdc);
    const auto item = reinterpret_cast<HTREEITEM>(draw.nmcd.dwItemSpec);
    CRect label;
    // TRUE asks for the text's rectangle alone. The tree has already painted the whole label
    // there, tabs included, and the fill below wipes it before the cells are drawn.
    m_tree.GetItemRect(item, &label, TRUE);
    const bool enabled = IsWindowEnabled() != FALSE;
    const COLORREF back = GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    dc->FillSolidRect(&label, back);

    const int columns = std::min(m_header.GetItemCount(), kMaxColumns);
    // Columns count from the tree's own left edge. Scrolling moves the tree's window, so the
    // offset plays no part here. Widths of 100 and 80 put the right edges at 99 and 179, and x
    // ends as the full width, used again for the bottom line and the row highlight.
    int x = 0;
    for (int i = 0; i < columns; ++i) {
        x += m_columnWidths[i];
        CRect grid(line.left, line.top, x - 1, line.bottom);
        DrawEdge(dc->GetSafeHdc(), &grid, BDR_SUNKENINNER, BF_RIGHT);
    }
    CRect bottom(line.left, line.top, x - 1, line.bottom);
    DrawEdge(dc->GetSafeHdc(), &bottom, BDR_SUNKENINNER, BF_BOTTOM);

    const std::wstring text = m_tree.GetItemText(item);
    const std::wstring first = LabelPiece(text, 0);
    HGDIOBJ old_font = dc->SelectObject(static_cast<HGDIOBJ>(m_tree.GetFont()));
    CRect measured(0, 0, 0, 0);
    // Measures the text without drawing it.
    dc->DrawText(first, &measured, DT_CALCRECT | DT_NOPREFIX);
    // The first cell ends 4 pixels past its text, or 4 before the column's edge if that comes
    // sooner. Starting at 40 with 50 of text, it ends at 94 in a column of 120 and at 76 in one of
    // 80.
    label.right = std::min<LONG>(label.left + measured.Width() + 4, columns > 0 ? m_columnWidths[0] - 4 : label.right);

    const DWORD style = m_tree.GetStyle();
    // A background other than the plain one marks an item the tree wants highlighted. A column
    // narrower than the indent leaves a negative width, and then no highlight is drawn.
    if (label.Width() >= 0 && draw.clrTextBk != back) {
        CRect highlight = label;
        if (style & TVS_FULLROWSELECT)
            highlight.right = x;
        dc->FillSolidRect(&highlight, draw.clrTextBk);
        if ((draw.nmcd.uItemState & (CDIS_FOCUS | CDIS_SHOWKEYBOARDCUES)) == (CDIS_FOCUS | CDIS_SHOWKEYBOARDCUES))
            DrawFocusRect(dc->GetSafeHdc(), &highlight);
    }
    HFONT underlined = nullptr;
    // With track select, an item in some state, such as hot or selected, gets its text underlined.
    if ((style & TVS_TRACKSELECT) && draw.nmcd.uItemState != 0) {
        LOGFONTW font{};
        if (GetObjectW(m_tree.GetFont(), sizeof(font), &font) != 0) {
            font.lfUnderline = TRUE;
            underlined = CreateFontIndirectW(&font);
            dc->SelectObject(static_cast<HGDIOBJ>(underlined));
        }
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(draw.clrText);
    CRect first_rect = label;
    first_rect.DeflateRect(2, 1, 2, 1);
    dc->DrawText(first, &first_rect, kCellFormat);

    // When the highlight covers just the first cell, the other cells return to the normal colour
    // and font; with full-row select they keep those of the highlight.
    if (enabled && !(style & TVS_FULLROWSELECT)) {
        dc->SetTextColor(GetSysColor(COLOR_MENUTEXT));
        dc->SelectObject(static_cast<HGDIOBJ>(m_tree.GetFont()));
    }
    int start = m_columnWidths[0];
    for (int i = 1; i < columns; ++i) {
        // A label without a tab has no further cells.
        if (text.find(L'\t') == std::wstring::npos)
            break;
        CRect cell(start + 1, line.top, start + m_columnWidths[i] - 1, line.bottom);
        // Moved on before the cell may be skipped, so that the columns after it keep their places.
        start += m_columnWidths[i];
        // After a first column of 100, one of 80 gives a cell from 101 to 179, and its text runs
        // from 110 to 177. At a width of 12 the left side passes the right, and the cell is
        // skipped.
        cell.DeflateRect(m_textMargin, 1, 2, 1);
        if (cell.left < 0 || cell.right < 0 || cell.left >= cell.right)
            continue;
        const int justify = m_columnFormats[i];
        const UINT align = (justify & HDF_RIGHT) ? DT_RIGHT : (justify & HDF_CENTER) ? DT_CENTER : DT_LEFT;
        dc->DrawText(LabelPiece(text, i), &cell, align | kCellFormat);
    }
    // The underlined font must be out of the DC before it is deleted.
    dc->SelectObject(old_font);
    if (underlined != nullptr)
        DeleteObject(underlined);
}

HTREEITEM CColumnTreeCtrl::HitTest(CPoint point, UINT* flags, int* column) const
{
    UINT tree_flags = 0;
    // From this control's coordinates to the tree's: with an offset of 50 and a header 20 high,
    // (120, 60) becomes (170, 40).
    const CPoint inside(point.x + m_xOffset, point.y - m_headerHeight);
    HTREEITEM item = m_tree.HitTest(inside, &tree_flags);
    int found = 0;
    // Hits elsewhere, such as on the expand button, keep the tree's own flags and report column 0.
    if (tree_flags & (TVHT_ONITEMLABEL | TVHT_ONITEMRIGHT)) {
        found = -1;
        int start = 0;
        const int columns = std::min(m_header.GetItemCount(), kMaxColumns);
        for (int i = 0; i < columns; ++i) {
            // Both ends count, so a point exactly on a border belongs to the column on its left.
            if (inside.x >= start && inside.x <= start + m_columnWidths[i]) {
                found = i;
                break;
            }
            start += m_columnWidths[i];
        }
        // Right of the last column there is no cell, so the item the tree found is dropped.
        if (found < 0) {
            item = nullptr;
            tree_flags = TVHT_NOWHERE;
            found = 0;
        } else {
            // To the tree, a later cell may lie right of the text; here a hit in any column counts
            // as one on the label.
            tree_flags = TVHT_ONITEMLABEL;
        }
    }
    // Either output may be left out by passing null.
    if (flags != nullptr)
        *flags = tree_flags;
    if (column != nullptr)
        *column = found;
    return item;
}
