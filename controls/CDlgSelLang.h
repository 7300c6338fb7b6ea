#pragma once

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsPicComboBox.h"
#include "CTsStaticText.h"

// Offers the interface languages as the skin's pictures and stores the chosen one for the next
// start of the program; a choice that cannot be stored is told, and the popup stays open.
class CDlgSelLang : public CDialogPopup {
public:
    static constexpr UINT IDD = 199;
    enum : int { kCombo = 1438, kClose = 1439, kLabel = 1440 };

    explicit CDlgSelLang(CWnd* parent);

    BOOL OnInitDialog() override;
    CTsPicComboBox& GetCombo() { return m_combo; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnCloseButton();

    DECLARE_MESSAGE_MAP()

private:
    void FillLanguages();
    void SelectLanguage(int language_id);
    void TellUnsaved(int error);

    CTsStaticText m_label;
    CTsButtonST m_close;
    CTsButtonST m_ok;
    CTsButtonST m_cancel;
    CTsPicComboBox m_combo;
};

// The main window's "L" button: the language picker, modal.
void ShowLanguagePicker(CWnd* parent);
