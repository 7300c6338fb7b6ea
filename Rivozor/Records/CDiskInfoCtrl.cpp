#include "CDiskInfoCtrl.h"

#include "ui/dialog_template.h"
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

namespace {
// The skinned buttons draw themselves once they are subclassed (that is where they take the
// owner-drawn style); a window made through Create would keep the plain look.
bool MakeSkinnedButton(CWnd& button, const wchar_t* caption, DWORD style, CWnd* parent, uint32_t id)
{
    const HWND window = CreateWindowExW(0, WC_BUTTONW, caption, style, 0, 0, 1, 1, parent->GetSafeHwnd(),
                                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
    if (window == nullptr)
        return false;
    if (button.SubclassWindow(window))
        return true;
    ::DestroyWindow(window);
    return false;
}
}  // namespace

CExCheckBox* CDiskInfoCtrl::CellCheck(int row, int column) const
{
    const auto it = m_checks.find(CellId(row, column));
    return it == m_checks.end() ? nullptr : it->second.get();
}

void CDiskInfoCtrl::SetCellCheck(int row, int column, HBITMAP picture, int check, BOOL enable, const wchar_t* tooltip,
                                 int pictureColumns, int pictureRows, int width, int height)
{
    const uint32_t id = CellId(row, column);
    CExCheckBox* box = CellCheck(row, column);
    if (box != nullptr && !Usable(box)) {
        m_checks.erase(id);
        box = nullptr;
    }
    if (box == nullptr) {
        auto made = std::make_unique<CExCheckBox>();
        if (!MakeSkinnedButton(*made, L"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, this, id))
            return;
        if (picture != nullptr)
            made->SetPicture(picture, pictureColumns, pictureRows);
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
    constexpr DWORD style = WS_CHILD | WS_VISIBLE | WS_DISABLED;
    const bool made = MakeSkinnedButton(*m_init, initCaption.c_str(), style, this, CellId(row, initColumn)) &&
                      MakeSkinnedButton(*m_uninstall, uninstallCaption.c_str(), style, this,
                                        CellId(row, uninstallColumn));
    if (made) {
        if (initBitmap != nullptr)
            m_init->SetBitmap(initBitmap);
        if (uninstallBitmap != nullptr)
            m_uninstall->SetBitmap(uninstallBitmap);
    }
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
    if (cell.left < 0 || cell.right > client.right) {
        SendMessage(LVM_SCROLL, static_cast<WPARAM>(cell.left), 0);
        GetSubItemRect(row, column, LVIR_BOUNDS, cell);
    }
    const int left = cell.left + 4;
    const int right = std::min<int>(cell.right + 1, client.right);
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
    m_initColumn = -1;
    m_uninstallColumn = -1;
}

// Clicks reach the list as the children's commands: a button's becomes the page's operation,
// a box's a recount of the buttons once the box has taken its new state.
BOOL CDiskInfoCtrl::OnCommand(WPARAM wparam, LPARAM lparam)
{
    const HWND from = reinterpret_cast<HWND>(lparam);
    if (HIWORD(wparam) == BN_CLICKED && from != nullptr && GetItemCount() >= 2) {
        CWnd* parent = GetParent();
        if (Usable(m_init.get()) && from == m_init->GetSafeHwnd()) {
            if (m_init->IsWindowEnabled() && parent != nullptr)
                parent->PostMessage(kOperationMessage, 1, 0);
            return TRUE;
        }
        if (Usable(m_uninstall.get()) && from == m_uninstall->GetSafeHwnd()) {
            if (m_uninstall->IsWindowEnabled() && parent != nullptr)
                parent->PostMessage(kOperationMessage, 2, 0);
            return TRUE;
        }
        PostMessage(kRecomputeMessage, 0, 0);
        return TRUE;
    }
    return CListCtrlCl::OnCommand(wparam, lparam);
}

LRESULT CDiskInfoCtrl::OnRecompute(WPARAM, LPARAM)
{
    EnableInitButton(IsAnyCellChecked(1));
    EnableUninstallButton(IsAnyCellChecked(2));
    return 0;
}

void CDiskInfoCtrl::OnDestroy()
{
    DestroyCellChecks();
    DestroyOpButtons();
    CListCtrlCl::OnDestroy();
}
