/*
 * Lays real child windows over list cells: check boxes kept in a map keyed by row and column, and
 * two operation buttons in the last row. A click on a box comes back through OnCommand, which
 * posts a recount that enables or disables the buttons; a press on an enabled button is caught in
 * PreTranslateMessage and posted to the parent. The C++ objects can outlive their windows, so each
 * access tests the window first. Rows must exist before a window is placed over them.
 */
#include "CDiskInfoCtrl.h"

#include "ui/window_ops.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDiskInfoCtrl, CListCtrlCl)
    ON_WM_DESTROY()
    ON_MESSAGE(CDiskInfoCtrl::kRecomputeMessage, &CDiskInfoCtrl::OnRecompute)
END_MESSAGE_MAP()

CDiskInfoCtrl::CDiskInfoCtrl() = default;

CDiskInfoCtrl::~CDiskInfoCtrl()
{
    DestroyCellChecks();
    DestroyOpButtons();
}

CExCheckBox* CDiskInfoCtrl::CellCheck(int row, int column) const
{
    const auto it = m_checks.find(CellId(row, column));
    return it == m_checks.end() ? nullptr : it->second.get();
}

// The cell id serves both as map key and as child control id. Picture and size are used only when
// the box is created; later calls for the same cell change just check, enabled state and tooltip.
void CDiskInfoCtrl::SetCellCheck(int row, int column, HBITMAP picture, int check, BOOL enable, const wchar_t* tooltip,
                                 int pictureColumns, int pictureRows, int width, int height)
{
    const uint32_t id = CellId(row, column);
    CExCheckBox* box = CellCheck(row, column);
    // A box whose window is gone cannot be updated, so its entry is dropped and a new one is built
    // below.
    if (box != nullptr && !Usable(box)) {
        m_checks.erase(id);
        box = nullptr;
    }
    if (box == nullptr) {
        auto made = std::make_unique<CExCheckBox>();
        // Returning before the map is touched means a failed creation leaves no entry behind.
        if (!made->Create(L"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, CRect(0, 0, 1, 1), this, id))
            return;
        if (picture != nullptr)
            made->SetPicture(picture, pictureColumns, pictureRows);
        // The result is ignored: when the cell cannot be shown, the box is still kept, at its
        // initial one-pixel size in the corner.
        PositionCellWindow(made.get(), row, column, width, height);
        box = made.get();
        m_checks[id] = std::move(made);
    }
    box->SetCheck(check);
    box->EnableWindow(enable);
    box->SetTooltipText(tooltip != nullptr ? tooltip : L"", tooltip != nullptr);
}

int CDiskInfoCtrl::CreateOpButtons(int row, int initColumn, int uninstallColumn, const std::wstring& initCaption,
                                   const std::wstring& uninstallCaption, HBITMAP initBitmap, HBITMAP uninstallBitmap)
{
    if (Usable(m_init.get()) || Usable(m_uninstall.get()))
        return -1;
    m_init = std::make_unique<CSkinButton>();
    m_uninstall = std::make_unique<CSkinButton>();
    constexpr DWORD style = WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_TABSTOP;
    const CRect place(0, 0, 1, 1);
    // The second button is not created when the first fails. The row is inserted and the columns
    // are recorded in either case; only pictures and placement depend on both windows.
    const bool made = m_init->Create(initCaption.c_str(), style, place, this, CellId(row, initColumn)) &&
                      m_uninstall->Create(uninstallCaption.c_str(), style, place, this, CellId(row, uninstallColumn));
    if (made) {
        if (initBitmap != nullptr)
            m_init->SetBitmap(initBitmap);
        if (uninstallBitmap != nullptr)
            m_uninstall->SetBitmap(uninstallBitmap);
    }
    // The row has to be in the list before the buttons are placed, because placement asks the list
    // for the cell's rectangle.
    const int index = InsertItem(row, L"");
    m_initColumn = initColumn;
    m_uninstallColumn = uninstallColumn;
    if (made) {
        PositionCellWindow(m_init.get(), index, initColumn, kButtonWidth, kButtonHeight);
        PositionCellWindow(m_uninstall.get(), index, uninstallColumn, kButtonWidth, kButtonHeight);
    }
    return index;
}

BOOL CDiskInfoCtrl::PositionCellWindow(CWnd* window, int row, int column, int width, int height)
{
    if (!EnsureVisible(row, FALSE))
        return FALSE;
    CWnd* header = GetHeaderCtrl();
    const int columns = header != nullptr ? static_cast<int>(header->SendMessage(HDM_GETITEMCOUNT)) : 0;
    if (column < 0 || column >= columns || GetColumnWidth(column) < 5)
        return FALSE;
    CRect cell;
    if (!GetSubItemRect(row, column, LVIR_BOUNDS, cell))
        return FALSE;
    RECT client{};
    GetClientRect(&client);
    // A cell cut off on either side is scrolled by its own left offset, which moves it towards the
    // left edge. Its rectangle is then stale and must be read again.
    if (cell.left < 0 || cell.right > client.right) {
        SendMessage(LVM_SCROLL, static_cast<WPARAM>(cell.left), 0);
        GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    }
    const int left = cell.left + 4;
    const int right = std::min<int>(cell.right + 1, client.right);
    // A 66 by 27 button in a cell spanning 100 to 200 across and 40 to 60 down, in a wider client
    // area, has left 104 and right 201, so it lands at x 152 - 33 - 2 = 117 and y 50 - 13 = 37. If
    // either size is 0, the window fills the cell instead.
    if (width != 0 && height != 0) {
        const int x = (left + right) / 2 - width / 2 - 2;
        const int y = (cell.top + cell.bottom) / 2 - height / 2;
        window->MoveWindow(x, y, width, height, TRUE);
    } else {
        window->MoveWindow(left + 5, cell.top + 5, right - left - 10, cell.bottom - cell.top - 10, TRUE);
    }
    return TRUE;
}

BOOL CDiskInfoCtrl::IsCellEnabled(int row, int column) const
{
    const CExCheckBox* box = CellCheck(row, column);
    return Usable(box) && box->IsWindowEnabled();
}

int CDiskInfoCtrl::GetCellCheck(int row, int column) const
{
    const CExCheckBox* box = CellCheck(row, column);
    return Usable(box) ? box->GetCheck() : 0;
}

// The last row holds the buttons and is skipped: with 4 rows, rows 0 to 2 are examined. A checked
// box that is disabled does not count, and an unknown kind or an unset column gives false.
bool CDiskInfoCtrl::IsAnyCellChecked(int kind) const
{
    const int column = kind == 1 ? m_initColumn : kind == 2 ? m_uninstallColumn : -1;
    const int rows = GetItemCount();
    if (column < 0 || rows < 2)
        return false;
    for (int row = 0; row < rows - 1; ++row)
        if (IsCellEnabled(row, column) && GetCellCheck(row, column) == 1)
            return true;
    return false;
}

void CDiskInfoCtrl::EnableInitButton(BOOL enable)
{
    if (Usable(m_init.get()))
        m_init->EnableButton(enable);
}

void CDiskInfoCtrl::EnableUninstallButton(BOOL enable)
{
    if (Usable(m_uninstall.get()))
        m_uninstall->EnableButton(enable);
}

void CDiskInfoCtrl::EnableColumnChecks(int column, BOOL enable)
{
    // The low 16 bits of the key are the column: row 2, column 5 is stored as 0x00020005.
    for (auto& [id, box] : m_checks)
        if (static_cast<int>(id & 0xFFFF) == column && Usable(box.get()))
            box->EnableWindow(enable);
}

void CDiskInfoCtrl::DeleteAllRows()
{
    DestroyCellChecks();
    DestroyOpButtons();
    DeleteAllItems();
}

// Windows are destroyed while their objects still live, and only then are the objects freed. A
// second call finds an empty map, so OnDestroy and the destructor can both run this.
void CDiskInfoCtrl::DestroyCellChecks()
{
    for (auto& [id, box] : m_checks)
        if (Usable(box.get()))
            box->DestroyWindow();
    m_checks.clear();
}

void CDiskInfoCtrl::DestroyOpButtons()
{
    for (std::unique_ptr<CSkinButton>* button : {&m_init, &m_uninstall}) {
        if (Usable(button->get()))
            (*button)->DestroyWindow();
        button->reset();
    }
    // With the columns back at -1, IsAnyCellChecked answers false until CreateOpButtons sets them
    // again.
    m_initColumn = -1;
    m_uninstallColumn = -1;
}

// The operation buttons send no click of their own: a press on one is caught on its way to
// the button window. Only an enabled button acts, and only while there are disk rows.
BOOL CDiskInfoCtrl::PreTranslateMessage(MSG* message)
{
    if (message->message == WM_LBUTTONDOWN && message->hwnd != m_hWnd && GetItemCount() >= 2 &&
        Usable(m_init.get()) && Usable(m_uninstall.get())) {
        const WPARAM operation = message->hwnd == m_init->GetSafeHwnd() && m_init->IsWindowEnabled()             ? 1
                                 : message->hwnd == m_uninstall->GetSafeHwnd() && m_uninstall->IsWindowEnabled() ? 2
                                                                                                                   : 0;
        if (operation != 0) {
            // Posted rather than sent, so the parent acts after this call has returned and may
            // then rebuild the list and its buttons. Returning TRUE keeps the press from reaching
            // the button window.
            if (CWnd* parent = GetParent())
                parent->PostMessage(kOperationMessage, operation, 0);
            return TRUE;
        }
    }
    return CListCtrlCl::PreTranslateMessage(message);
}

// A box's click reaches the list as its command: the base hands it back to the box, which
// takes its new state, and the buttons are recounted after that.
BOOL CDiskInfoCtrl::OnCommand(WPARAM wparam, LPARAM lparam)
{
    const BOOL handled = CListCtrlCl::OnCommand(wparam, lparam);
    const HWND from = reinterpret_cast<HWND>(lparam);
    if (HIWORD(wparam) == BN_CLICKED && from != nullptr &&
        std::any_of(m_checks.begin(), m_checks.end(), [from](const auto& cell) { return cell.second && cell.second->GetSafeHwnd() == from; }))
        PostMessage(kRecomputeMessage, 0, 0);
    return handled;
}

LRESULT CDiskInfoCtrl::OnRecompute(WPARAM, LPARAM)
{
    EnableInitButton(IsAnyCellChecked(1));
    EnableUninstallButton(IsAnyCellChecked(2));
    return 0;
}

// WM_DESTROY reaches a parent before its children are destroyed, so the boxes and buttons are
// taken down here in order, ahead of the base's own handling.
void CDiskInfoCtrl::OnDestroy()
{
    DestroyCellChecks();
    DestroyOpButtons();
    CListCtrlCl::OnDestroy();
}
