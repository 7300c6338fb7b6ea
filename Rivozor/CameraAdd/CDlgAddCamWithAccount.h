#pragma once
// The account on a directory server whose cameras the account sub-page lists: account name,
// password, and the server picked by its name in the directory-server list or typed as an
// address.

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "CamEntryChecks.h"

class CDlgAddCamWithAccount : public CDialogPopup {
public:
    enum { IDD = 176 };
    enum : int { kAccountLabel = 1137, kAccount = 1128, kPasswordLabel = 1142, kPassword = 1129, kServerLabel = 1193,
                 kServer = 1147, kAdd = 1195, kClose = 1105, kUnusedLabel = 1138, kUnused = 1130 };

    explicit CDlgAddCamWithAccount(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Valid after IDOK.
    const AccountEntry& GetEntry() const { return m_entry; }

    // What the tests work.
    CTsEditBase& AccountEdit() { return m_account; }
    CTsEditBase& PasswordEdit() { return m_password; }
    CTsWComboBox& ServerBox() { return m_server; }
    CTsButtonST& AddButton() { return m_add; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

private:
    CTsStaticText m_accountLabel;
    CTsEditBase m_account;
    CTsStaticText m_passwordLabel;
    CTsEditBase m_password;
    CTsStaticText m_serverLabel;
    CTsWComboBox m_server;
    CTsButtonST m_add;
    CTsButtonST m_close;
    CTsStaticText m_unusedLabel;
    CTsEditBase m_unused;
    AccountEntry m_entry;
};
