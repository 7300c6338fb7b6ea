/*
 * Keeps colours, fonts and sizes for an owner-drawn list and applies them row by row in DrawItem.
 * The colour and font setters only store values, here or in m_header, and ask for no repaint, so
 * the caller has to invalidate the list to see a change. Column titles and alignments are held
 * both in the control and in m_header's vectors, and InsertColumn and DeleteColumn change the two
 * together.
 */
#include "CListCtrlCl.h"

#include <algorithm>
#include <vector>

namespace {

// The count includes the terminator, so a cell shows at most 511 characters.
constexpr int kTextBuffer = 512;
constexpr UINT kResizedFlags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;  // 0x216

}  // namespace

void CListCtrlCl::PreSubclassWindow()
{
    // Without this style the control would draw the rows itself and DrawItem would not be called.
    ModifyStyle(0, LVS_OWNERDRAWFIXED);
    CListCtrl::PreSubclassWindow();
    if (CWnd* header = GetHeaderCtrl())
        m_header.SubclassWindow(header->m_hWnd);
}

int CListCtrlCl::InsertColumn(int column, LPCWSTR text, int format, int width, int sub_item)
{
    const std::wstring title = text != nullptr ? text : L"";
    const std::wstring code = AlignCodeOf(format);
    auto& texts = m_header.m_texts;
    auto& aligns = m_header.m_aligns;
    // Both vectors shift together at a valid index and otherwise grow at the end: with titles A
    // and C, inserting B at 1 gives A, B, C, while inserting it at 5 gives A, C, B.
    if (column >= 0 && static_cast<size_t>(column) < texts.size()) {
        texts.insert(texts.begin() + column, title);
        aligns.insert(aligns.begin() + column, code);
    } else {
        texts.push_back(title);
        aligns.push_back(code);
    }
    return CListCtrl::InsertColumn(column, text, format, width, sub_item);
}

BOOL CListCtrlCl::DeleteColumn(int column)
{
    auto& texts = m_header.m_texts;
    if (column >= 0 && static_cast<size_t>(column) < texts.size()) {
        texts.erase(texts.begin() + column);
        m_header.m_aligns.erase(m_header.m_aligns.begin() + column);
    }
    return CListCtrl::DeleteColumn(column);
}

void CListCtrlCl::SetHeaderBkColor(int red, int green, int blue, int step)
{
    m_header.m_red = red;
    m_header.m_green = green;
    m_header.m_blue = blue;
    m_header.m_gradientStep = step;
}

void CListCtrlCl::SetHeaderHeight(float factor) { m_header.m_heightFactor = factor; }

void CListCtrlCl::SetHeaderFontHW(int height, int width)
{
    m_header.m_fontHeight = height;
    m_header.m_fontWidth = width;
}

void CListCtrlCl::SetHeaderTextColor(COLORREF colour) { m_header.m_textColor = colour; }

BOOL CListCtrlCl::SetTextColor(COLORREF colour)
{
    m_textColor = colour;
    return TRUE;
}

void CListCtrlCl::SetFontHW(int height, int width)
{
    m_fontHeight = height;
    m_fontWidth = width;
}

// A list view asks for its row height when it is created and again on WM_WINDOWPOSCHANGED. The
// message is therefore sent with the window's present size, after m_rowHeight is stored, so that
// MeasureItem runs and reports the new height without anything moving.
void CListCtrlCl::SetRowHeight(int height)
{
    m_rowHeight = height;
    CRect window;
    GetWindowRect(&window);
    WINDOWPOS pos{m_hWnd, nullptr, 0, 0, window.Width(), window.Height(), kResizedFlags};
    SendMessage(WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

// Row 0 only fills the field, as FindColumn compares the column alone.
void CListCtrlCl::SetColColor(int column, COLORREF colour) { m_colBkColors.push_back({0, column, colour}); }
void CListCtrlCl::SetItemColor(int column, int row, COLORREF colour) { m_cellBkColors.push_back({row, column, colour}); }
void CListCtrlCl::SetColTextColor(int column, COLORREF colour) { m_colTextColors.push_back({0, column, colour}); }
void CListCtrlCl::SetItemTextColor(int column, int row, COLORREF colour) { m_cellTextColors.push_back({row, column, colour}); }

// Adds one cell entry per present column, so a column inserted later is not coloured in this row.
void CListCtrlCl::SetRowColor(int row, COLORREF colour)
{
    const int columns = m_header.GetItemCount();
    for (int c = 0; c < columns; ++c)
        SetItemColor(c, row, colour);
}

void CListCtrlCl::ClearColorList()
{
    m_cellBkColors.clear();
}

const ListColorEntry* CListCtrlCl::FindColumn(const std::list<ListColorEntry>& list, int column)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const ListColorEntry& e) { return e.column == column; });
    return it == list.end() ? nullptr : &*it;
}

const ListColorEntry* CListCtrlCl::FindCell(const std::list<ListColorEntry>& list, int column, int row)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const ListColorEntry& e) { return e.column == column && e.row == row; });
    return it == list.end() ? nullptr : &*it;
}

void CListCtrlCl::MeasureItem(LPMEASUREITEMSTRUCT item)
{
    // Without a height set, the one proposed by the control stays.
    if (m_rowHeight > 0)
        item->itemHeight = static_cast<UINT>(m_rowHeight);
}

void CListCtrlCl::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    const int row = static_cast<int>(item->itemID);
    for (int i = 0;; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH;
        if (!GetColumn(i, &column))
            break;
        CRect cell;
        if (!GetSubItemRect(row, i, LVIR_LABEL, cell))
            continue;
        std::vector<wchar_t> text(kTextBuffer, L'\0');
        LVITEMW record{};
        record.mask = LVIF_TEXT | LVIF_PARAM;
        record.iItem = row;
        record.iSubItem = i;
        record.pszText = text.data();
        record.cchTextMax = kTextBuffer;
        GetItem(&record);

        CRect back = cell;
        if (i == 0)
            back.left -= 2;
        if (item->itemState & ODS_SELECTED) {
            dc->FillSolidRect(&back, GetSysColor(COLOR_HIGHLIGHT));
        } else {
            dc->FillSolidRect(&back, GetBkColor());
            // Later fills cover earlier ones, so a cell entry wins over a column entry: with
            // column 2 red and its row 5 green, only row 5 of the column is green.
            if (const ListColorEntry* entry = FindColumn(m_colBkColors, i))
                dc->FillSolidRect(&back, entry->colour);
            if (const ListColorEntry* entry = FindCell(m_cellBkColors, i, row))
                dc->FillSolidRect(&back, entry->colour);
        }

        HGDIOBJ old = dc->SelectObject(GetStockObject(DEFAULT_GUI_FONT));
        const auto index = static_cast<size_t>(i);
        const UINT format = AlignTextRect(index < m_header.m_aligns.size() ? m_header.m_aligns[index] : std::wstring(), cell);
        TEXTMETRICW metrics{};
        dc->GetTextMetrics(&metrics);
        cell.OffsetRect(0, (cell.Height() - metrics.tmHeight) / 2);

        // Text takes the same precedence, also in a selected row: cell, then column, then list
        // colour.
        COLORREF colour = m_textColor;
        if (const ListColorEntry* entry = FindColumn(m_colTextColors, i))
            colour = entry->colour;
        if (const ListColorEntry* entry = FindCell(m_cellTextColors, i, row))
            colour = entry->colour;
        dc->SetTextColor(colour);
        dc->SetBkMode(TRANSPARENT);
        HFONT font = CreateListFont(m_fontHeight, m_fontWidth);
        dc->SelectObject(static_cast<HGDIOBJ>(font));
        // A cell shows a peer's text (a disk's, a figure's): an "&" in it is a letter.
        dc->DrawText(text.data(), -1, &cell, format | DT_NOPREFIX);
        // The font that the DC came with goes back in, which frees the created one for deletion.
        dc->SelectObject(old);
        DeleteObject(font);
    }
    if ((item->itemState & (ODS_FOCUS | ODS_NOFOCUSRECT)) == ODS_FOCUS)
        DrawFocusRect(item->hDC, &item->rcItem);
}
