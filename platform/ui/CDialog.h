#pragma once
// Dialogs: a window made from the dialog table registered under its id (dialog_template.h).
// Creating one makes the window and its controls, binds the member controls
// (DoDataExchange with DDX_Control), then runs OnInitDialog (WM_INITDIALOG).
//
// DoModal disables the owner, shows the dialog and runs a nested event loop, which keeps
// delivering timers, sockets and posted messages, until EndDialog or until the window is
// destroyed (by the dialog itself or with its owner; DoModal then gives EndDialog's value if
// there was one, else -1); then it enables the owner again and destroys the window, also when
// an exception leaves it. Modeless dialogs come
// from Create and end with DestroyWindow.
//
// Keys: Enter sends IDOK to the innermost dialog around the focus (or clicks the focused push
// button), Escape sends IDCANCEL, Tab and Shift+Tab move the focus forward and back among
// WS_TABSTOP controls, through the pages shown inside the window as well (tab_order.h), unless
// the focused control asks for them (WM_GETDLGCODE). A dialog with a row of tabs (SetTabRow)
// presses the next or previous one on Ctrl+Tab and Ctrl+Shift+Tab, and on the arrows while one
// has the focus. IDOK calls OnOK, IDCANCEL and WM_CLOSE call OnCancel. A child dialog takes no
// focus when it is made.

#include "ui/CWnd.h"
#include "ui/dialog_template.h"
#include "ui/tab_row.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL save) : m_bSaveAndValidate(save), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// Binds `control` to the dialog's item of that id, once.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
void DDX_Text(CDataExchange* exchange, int id, std::wstring& value);
// A check box's state (BST_...) or a radio group's checked index.
void DDX_Check(CDataExchange* exchange, int id, int& value);

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT template_id, CWnd* parent = nullptr);
    ~CDialog() override;

    // The button id that ended the dialog (EndDialog's value); -1 when it could not be made or
    // its window is already open.
    virtual INT_PTR DoModal();
    // Modeless.
    BOOL Create(UINT template_id, CWnd* parent = nullptr);
    void EndDialog(int result);
    BOOL UpdateData(BOOL save = TRUE);
    // TRUE: the layer gives the focus to the first tab stop.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* message) override;
    LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;
    UINT GetTemplateId() const { return m_nIDHelp; }

    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    virtual void DoDataExchange(CDataExchange* exchange);
    // The buttons, by id, that choose the page this window shows; `selected` gives the id of
    // the one shown.
    void SetTabRow(std::vector<int> ids, std::function<int()> selected);
    virtual void OnOK();
    virtual void OnCancel();

    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg void HandleOK() { OnOK(); }
    afx_msg void HandleCancel() { OnCancel(); }
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    struct ModalLoop;
    BOOL CreateFromTemplate(HWND parent, bool modal);
    BOOL HandleDialogKey(const MSG& message);
    BOOL HandleTabRowKey(UINT key, bool control);

    INT_PTR m_nModalResult = -1;
    bool m_ended = false;
    std::unique_ptr<ModalLoop> m_loop;
    platform::ui::TabRow m_tabRow;
};
