#pragma once

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"

#include <string>

// Changes two values together beside an old text that came from outside, shown read-only by the
// rule for outside names. IDOK when either value changed from the text given (both are then
// stored); an empty value keeps the popup open.
class CDlgModifyTextEx : public CDialogPopup {
public:
    static constexpr UINT IDD = 207;
    enum : int {
        kLabel1 = 1474, kOldEdit = 1475, kLabel2 = 1476, kEdit1 = 1477, kLabel3 = 1478, kEdit2 = 1479, kClose = 1105
    };

    CDlgModifyTextEx(const std::wstring& title, const std::wstring& label1, const std::wstring& label2,
                     const std::wstring& label3, const std::string& oldText, const std::wstring& value1,
                     const std::wstring& value2, CWnd* parent);

    BOOL OnInitDialog() override;
    const std::wstring& GetValue1() const { return m_value1; }
    const std::wstring& GetValue2() const { return m_value2; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnCloseButton();

    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_title;
    std::wstring m_label1;
    std::wstring m_label2;
    std::wstring m_label3;
    std::string m_oldText;  // UTF-8, as it came
    std::wstring m_value1;
    std::wstring m_value2;
    CTsStaticText m_label1Ctrl;
    CTsStaticText m_label2Ctrl;
    CTsStaticText m_label3Ctrl;
    CTsEditBase m_oldEdit;
    CTsEditBase m_edit1;
    CTsEditBase m_edit2;
    CTsButtonST m_ok;
    CTsButtonST m_cancel;
    CTsButtonST m_close;
};
