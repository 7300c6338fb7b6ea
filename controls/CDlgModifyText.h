#pragma once

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"

#include <string>

// Changes one text that came from outside: the old one read-only, drawn by the rule for outside
// names, the new one editable, starting as the old text itself. IDOK only when the new text
// differs from the old text itself; an empty new text keeps the popup open.
class CDlgModifyText : public CDialogPopup {
public:
    static constexpr UINT IDD = 206;
    enum : int { kOldLabel = 1474, kOldEdit = 1475, kNewLabel = 1476, kNewEdit = 1477, kClose = 1105 };

    CDlgModifyText(const std::wstring& title, const std::wstring& oldLabel, const std::wstring& newLabel,
                   const std::string& oldText, CWnd* parent);

    BOOL OnInitDialog() override;
    const std::wstring& GetNewText() const { return m_newText; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnCloseButton();

    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_title;
    std::wstring m_oldLabel;
    std::wstring m_newLabel;
    std::string m_oldName;  // UTF-8, as it came
    std::wstring m_oldText;
    std::wstring m_newText;
    CTsStaticText m_oldLabelCtrl;
    CTsStaticText m_newLabelCtrl;
    CTsEditBase m_oldEdit;
    CTsEditBase m_newEdit;
    CTsButtonST m_ok;
    CTsButtonST m_cancel;
    CTsButtonST m_close;
};
