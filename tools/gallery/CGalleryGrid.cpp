/*
 * Draws a fixed week on the cell grid of CTsAccel. The constructor sets 24 columns by 8 rows, and
 * the Draw overrides paint the cells, both kinds of header and a frame over the cells.
 */
#include "CGalleryGrid.h"

#include "gdi/CDC.h"
#include "gdi/dc.h"

#include <string>

namespace {

const wchar_t* const kDays[] = {L"Mon", L"Tue", L"Wed", L"Thu", L"Fri", L"Sat", L"Sun", L"Hol"};

void Label(CDC* dc, const std::wstring& text, const RECT* rect)
{
    RECT r = *rect;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(0x404040);
    dc->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

} // namespace

CGalleryGrid::CGalleryGrid()
{
    SetColumnCount(24);
    SetRowCount(8);
}

void CGalleryGrid::PreSubclassWindow()
{
    SetHeaderWidth(44);
    SetHeaderHeight(20);
    CTsAccel::PreSubclassWindow();
}

void CGalleryGrid::DrawCell(CDC* dc, int column, int row, const RECT* cell)
{
    // Rows 0 to 4 are Mon to Fri and columns 8 to 17 the hours from 08:00 up to 18:00; other cells
    // get no fill here.
    const bool working = row < 5 && column >= 8 && column < 18;
    if (!working)
        return;
    dc->FillSolidRect(cell->left + 1, cell->top + 1, cell->right - cell->left - 1, cell->bottom - cell->top - 1,
                      0x3CB371);
}

void CGalleryGrid::DrawColumnHeader(CDC* dc, int column, const RECT* header)
{
    Label(dc, std::to_wstring(column), header);
}

void CGalleryGrid::DrawRowHeader(CDC* dc, int row, const RECT* header)
{
    Label(dc, kDays[row], header);
}

void CGalleryGrid::DrawOverlay(CDC* dc)
{
    const RECT block = GetCellRangeRect(19, 5, 22, 6);
    // COLORREF is 0x00BBGGRR, so this brush is red.
    HBRUSH frame = ::CreateSolidBrush(0x0000C0);
    dc->FrameRect(&block, frame);
    ::DeleteObject(frame);
}
