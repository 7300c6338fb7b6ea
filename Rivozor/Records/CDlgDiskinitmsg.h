#pragma once
// The question before disks are initialised (dialog 205): a message, a title and a check box
// whose state the caller reads back after OK.

#include "CDialogPopup.h"
#include "CExCheckBox.h"
#include "CTsButtonST.h"
#include "CTsStaticText.h"

#include <string>

class CDlgDiskinitmsg : public CDialogPopup {
public:
    enum { IDD = 205 };
    enum : int { kClose = 1105, kText = 1250, kCheck = 1459 };

    CDlgDiskinitmsg(const std::wstring& message, const std::wstring& title, const std::wstring& checkCaption,
                    int check, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnOK() override;
    int GetCheck() const { return m_check; }
    CExCheckBox& CheckBox() { return m_checkBox; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnClose105() { EndDialog(IDCANCEL); }

    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_message;
    std::wstring m_title;
    std::wstring m_checkCaption;
    int m_check;
    CExCheckBox m_checkBox;
    CTsButtonST m_ok;
    CTsButtonST m_cancel;
    CTsButtonST m_close;
    CTsStaticText m_text;
};
