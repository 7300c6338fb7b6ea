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
// button), Escape sends IDCANCEL, Tab moves the focus among WS_TABSTOP controls, unless the
// focused control asks for them (WM_GETDLGCODE). IDOK calls OnOK, IDCANCEL and WM_CLOSE call
// OnCancel.

#include "ui/CWnd.h"
#include "ui/dialog_template.h"

#include <memory>
#include <string>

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

    INT_PTR m_nModalResult = -1;
    bool m_ended = false;
    std::unique_ptr<ModalLoop> m_loop;
};
