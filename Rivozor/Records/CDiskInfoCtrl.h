#pragma once
// The disk page's list: chosen cells carry a check box of their own (a child window over the
// cell), and the last row carries the Init and Uninstall buttons. A press on an enabled button
// is posted to the parent as WM_USER+5 with wParam 1 (Init) or 2 (Uninstall); each button is
// enabled exactly while an enabled box of its column is checked. The control holds no NVR data.

#include "CExCheckBox.h"
#include "CListCtrlCl.h"
#include "CSkinButton.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CDiskInfoCtrl : public CListCtrlCl {
public:

    static constexpr UINT kOperationMessage = WM_USER + 5;
    static constexpr UINT kRecomputeMessage = WM_USER + 10;
    static constexpr int kButtonWidth = 66;
    static constexpr int kButtonHeight = 27;

    CDiskInfoCtrl();
    ~CDiskInfoCtrl() override;

    BOOL PreTranslateMessage(MSG* message) override;

    // A check box in the cell, or the one already there updated (check, enabled, tooltip only).
    void SetCellCheck(int row, int column, HBITMAP picture, int check, BOOL enable, const wchar_t* tooltip,
                      int pictureColumns, int pictureRows, int width, int height);
    // Adds the button row at index row; -1 when the buttons already have windows.
    int CreateOpButtons(int row, int initColumn, int uninstallColumn, const std::wstring& initCaption,
                        const std::wstring& uninstallCaption, HBITMAP initBitmap, HBITMAP uninstallBitmap);
    // Moves a child window over the cell (centred at this size, or filling it less 5 pixels);
    // FALSE when the cell cannot be shown.
    BOOL PositionCellWindow(CWnd* window, int row, int column, int width, int height);
    BOOL IsCellEnabled(int row, int column) const;
    int GetCellCheck(int row, int column) const;
    // Kind 1: the Init column, 2: the Uninstall column; disk rows only.
    bool IsAnyCellChecked(int kind) const;
    void EnableInitButton(BOOL enable);
    void EnableUninstallButton(BOOL enable);
    void EnableColumnChecks(int column, BOOL enable);
    // Empties the list with its boxes and buttons.
    void DeleteAllRows();

    CSkinButton* InitButton() { return m_init.get(); }
    CSkinButton* UninstallButton() { return m_uninstall.get(); }
    CExCheckBox* CellCheck(int row, int column) const;
    int InitColumn() const { return m_initColumn; }
    int UninstallColumn() const { return m_uninstallColumn; }

    static uint32_t CellId(int row, int column)
    {
        return (static_cast<uint32_t>(row) << 16) | (static_cast<uint32_t>(column) & 0xFFFF);
    }

protected:
    BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;
    afx_msg void OnDestroy();
    afx_msg LRESULT OnRecompute(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    void DestroyCellChecks();
    void DestroyOpButtons();
    static bool Usable(const CWnd* window) { return window != nullptr && IsValidWindow(window); }

    std::map<uint32_t, std::unique_ptr<CExCheckBox>> m_checks;
    std::unique_ptr<CSkinButton> m_init;
    std::unique_ptr<CSkinButton> m_uninstall;
    int m_initColumn = -1;
    int m_uninstallColumn = -1;
};
