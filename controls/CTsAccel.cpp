/*
 * Divides a static control into a grid with a header row and column, and does the geometry, hit
 * testing and background for it. The setters and OnSize feed ComputeCellSizes, whose cell sizes
 * and remainders are the base for ColumnStart and RowStart; the rectangles, grid lines and hit
 * tests rest on those same figures and so agree to the pixel. m_clientRect must be measured before
 * anything derived from it. Painting walks headers and cells and hands each rectangle to a drawing
 * method.
 */
#include "CTsAccel.h"

#include "ui/CPaintDC.h"

#include <algorithm>

namespace {

// The index of the span holding `offset` (relative to the first start): spans are `size` wide,
// the first `remainder` one pixel wider. -1 when the spans are 0 wide.
int SpanFromOffset(int offset, int size, int remainder, int count)
{
    if (size <= 0 || count <= 0)
        return -1;
    // For size 10, remainder 3 and count 5 the spans start at 0, 11, 22, 33 and 43. Offset 32
    // gives quotient 3, but span 3 starts at 33, so the loop steps back to 2. The cap keeps offset
    // 53, the far edge itself, in the last span.
    int index = std::min(offset / size, count - 1);
    // The widened first spans push later starts right, so the quotient can run ahead.
    while (index > 0 && offset < index * size + std::min(index, remainder))
        --index;
    return index;
}

} // namespace

BEGIN_MESSAGE_MAP(CTsAccel, CStatic)
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CTsAccel::CTsAccel() = default;
CTsAccel::~CTsAccel() = default;

void CTsAccel::SetColumnCount(int columns)
{
    if (columns == m_columns)
        return;
    // Only the sizes are recomputed; the setters do not ask for a repaint.
    m_columns = columns;
    ComputeCellSizes();
}

void CTsAccel::SetRowCount(int rows)
{
    if (rows == m_rows)
        return;
    m_rows = rows;
    ComputeCellSizes();
}

void CTsAccel::SetHeaderHeight(int height)
{
    if (height == m_headerHeight)
        return;
    m_headerHeight = height;
    ComputeCellSizes();
}

void CTsAccel::SetHeaderWidth(int width)
{
    if (width == m_headerWidth)
        return;
    m_headerWidth = width;
    ComputeCellSizes();
}

void CTsAccel::MeasureClient()
{
    // Without a window the last measured rectangle stays.
    if (m_hWnd != nullptr)
        GetClientRect(&m_clientRect);
}

void CTsAccel::MeasureParentRect()
{
    // Stays empty unless there is a parent background to line up with.
    m_parentRect = RECT{0, 0, 0, 0};
    CWnd* parent = GetParent();
    if (m_parentBackground.GetBitmap() == nullptr || m_hWnd == nullptr || parent == nullptr)
        return;
    // Built from m_clientRect, so MeasureClient has to come first.
    m_parentRect = m_clientRect;
    ClientToScreen(&m_parentRect);
    parent->ScreenToClient(&m_parentRect);
}

void CTsAccel::ComputeCellSizes()
{
    MeasureClient();
    if (m_columns > 0) {
        // The pixels left over by the division go one each to the first columns. A client 103 wide
        // with a header of 20 and 4 columns has a span of 83: width 20, remainder 3, so the
        // columns are 21, 21, 21 and 20 wide. A count of zero skips the division and leaves the
        // old sizes.
        const int span = m_clientRect.right - m_clientRect.left - m_headerWidth;
        m_cellWidth = span / m_columns;
        m_columnRemainder = span % m_columns;
    }
    if (m_rows > 0) {
        const int span = m_clientRect.bottom - m_clientRect.top - m_headerHeight;
        m_cellHeight = span / m_rows;
        m_rowRemainder = span % m_rows;
    }
}

int CTsAccel::ColumnStart(int column) const
{
    // Each earlier column may have taken one spare pixel. In a client 103 wide with a header of 20
    // and 4 columns, the starts are 20, 41, 62 and 83. Column 4, one past the last, gives 103, the
    // client's right edge, which is why the rectangles can use column + 1.
    return m_clientRect.left + m_headerWidth + column * m_cellWidth + std::min(column, m_columnRemainder);
}

int CTsAccel::RowStart(int row) const
{
    return m_clientRect.top + m_headerHeight + row * m_cellHeight + std::min(row, m_rowRemainder);
}

void CTsAccel::PreSubclassWindow()
{
    // A static without SS_NOTIFY lets the mouse through to its parent.
    ModifyStyle(0, SS_NOTIFY);
    MeasureClient();
    MeasureParentRect();
    ComputeCellSizes();
    CStatic::PreSubclassWindow();
}

void CTsAccel::OnSize(UINT type, int cx, int cy)
{
    CStatic::OnSize(type, cx, cy);
    // A minimized control has no useful size, so the last grid is kept.
    if (type == SIZE_MINIMIZED)
        return;
    MeasureClient();
    MeasureParentRect();
    ComputeCellSizes();
}

void CTsAccel::OnMove(int x, int y)
{
    CStatic::OnMove(x, y);
    // Moving changes neither client size nor cells, only which part of the parent's background
    // lies behind.
    MeasureParentRect();
}

int CTsAccel::ColumnFromX(int x) const
{
    // The right edge itself counts as inside and falls to the last column. Positions in the row
    // header give -1.
    if (x > m_clientRect.right || x < m_clientRect.left + m_headerWidth)
        return -1;
    return SpanFromOffset(x - m_clientRect.left - m_headerWidth, m_cellWidth, m_columnRemainder, m_columns);
}

int CTsAccel::RowFromY(int y) const
{
    if (y > m_clientRect.bottom || y < m_clientRect.top + m_headerHeight)
        return -1;
    return SpanFromOffset(y - m_clientRect.top - m_headerHeight, m_cellHeight, m_rowRemainder, m_rows);
}

int CTsAccel::HitTestColumnHeader(int x, int y) const
{
    if (m_columns < 1 || y < m_clientRect.top || y > m_clientRect.top + m_headerHeight)
        return -1;
    // Above the row header this gives -1, so the corner belongs to no column.
    return ColumnFromX(x);
}

int CTsAccel::HitTestRowHeader(int x, int y) const
{
    if (m_rows < 1 || x < m_clientRect.left || x > m_clientRect.left + m_headerWidth)
        return -1;
    return RowFromY(y);
}

std::pair<int, int> CTsAccel::CellFromPoint(int x, int y) const
{
    if (m_rows <= 0 || m_columns <= 0 || x < m_headerWidth || x > m_clientRect.right || y < m_headerHeight ||
        y > m_clientRect.bottom)
        return {-1, -1};
    // Column first, then row. Either can still be -1 when its cells have no width or height.
    return {ColumnFromX(x), RowFromY(y)};
}

RECT CTsAccel::GetCellRangeRect(int col1, int row1, int col2, int row2) const
{
    const auto inside = [](int index, int count) { return index >= 0 && index < count; };
    if (!inside(col1, m_columns) || !inside(col2, m_columns) || !inside(row1, m_rows) || !inside(row2, m_rows))
        return RECT{0, 0, 0, 0};
    // The corners may come in either order: columns 3 and 1 give the span from the start of 1 to
    // the start of 4. One index outside the grid empties the whole result.
    return RECT{ColumnStart(std::min(col1, col2)), RowStart(std::min(row1, row2)), ColumnStart(std::max(col1, col2) + 1),
                RowStart(std::max(row1, row2) + 1)};
}

RECT CTsAccel::GetColumnHeaderRect(int column) const
{
    return RECT{ColumnStart(column), m_clientRect.top, ColumnStart(column + 1), m_clientRect.top + m_headerHeight};
}

RECT CTsAccel::GetRowHeaderRect(int row) const
{
    return RECT{m_clientRect.left, RowStart(row), m_clientRect.left + m_headerWidth, RowStart(row + 1)};
}

RECT CTsAccel::GetCellRect(int column, int row) const
{
    return RECT{ColumnStart(column), RowStart(row), ColumnStart(column + 1), RowStart(row + 1)};
}

RECT CTsAccel::GetCornerRect() const { return RECT{0, 0, m_headerWidth, m_headerHeight}; }

RECT CTsAccel::GetColumnRect(int column) const
{
    // The column's body only: it begins below the header, at the first row.
    return RECT{ColumnStart(column), RowStart(0), ColumnStart(column + 1), m_clientRect.bottom};
}

RECT CTsAccel::GetRowRect(int row) const
{
    return RECT{ColumnStart(0), RowStart(row), m_clientRect.right, RowStart(row + 1)};
}

BOOL CTsAccel::LoadPictureFile(const std::wstring& path) { return m_picture.LoadFile(path) != 0; }

void CTsAccel::SetParentBackground(HBITMAP bitmap)
{
    m_parentBackground.Attach(bitmap);
    // Needs the bitmap attached already, since without one the rectangle is left empty.
    MeasureParentRect();
}

BOOL CTsAccel::OnEraseBkgnd(CDC* dc)
{
    const RECT& client = m_clientRect;
    // The parent's background wins over the control's own picture, and the plain colour is the
    // last resort. The offset is the control's place in the parent, so that the piece behind it is
    // the one shown.
    if (m_parentBackground.GetBitmap() != nullptr)
        m_parentBackground.Draw(dc, client, m_parentRect.left, m_parentRect.top);
    else if (m_picture.GetBitmap() != nullptr)
        m_picture.Draw(dc, client, 0, 0);
    else
        dc->FillSolidRect(&client, m_bkColor);

    // One-pixel lines; the outline's right and bottom edges lie just outside the control.
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    dc->FillSolidRect(client.left, client.top, width, 1, m_gridColor);
    dc->FillSolidRect(client.left, client.top, 1, height, m_gridColor);
    if (m_columns > 0 && m_rows > 0) {
        // The lines run the full height, through the header too; the one at column 0 parts the row
        // header from the cells.
        for (int column = 0; column < m_columns; ++column)
            dc->FillSolidRect(ColumnStart(column), client.top, 1, height, m_gridColor);
        for (int row = 0; row < m_rows; ++row)
            dc->FillSolidRect(client.left, RowStart(row), width, 1, m_gridColor);
    }
    return static_cast<BOOL>(Default());
}

void CTsAccel::OnPaint()
{
    CPaintDC dc(this);
    HFONT font = GetFont();
    // Selected once for the headers, cells and overlay, and put back before the paint DC goes
    // away.
    HGDIOBJ old = font != nullptr ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    if (m_columns > 0 && m_rows > 0) {
        for (int column = 0; column < m_columns; ++column) {
            const RECT header = GetColumnHeaderRect(column);
            DrawColumnHeader(&dc, column, &header);
        }
        for (int row = 0; row < m_rows; ++row) {
            const RECT header = GetRowHeaderRect(row);
            DrawRowHeader(&dc, row, &header);
        }
        for (int column = 0; column < m_columns; ++column) {
            for (int row = 0; row < m_rows; ++row) {
                const RECT cell = GetCellRect(column, row);
                DrawCell(&dc, column, row, &cell);
            }
        }
    }
    // Comes last so that it lies over the cells, and runs even when the grid has no rows or
    // columns.
    DrawOverlay(&dc);
    if (old != nullptr)
        ::SelectObject(dc.GetSafeHdc(), old);
}
