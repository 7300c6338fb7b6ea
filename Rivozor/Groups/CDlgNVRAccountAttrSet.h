#pragma once
// The account attributes child of the account page (dialog 148): in add mode (page type 9) a
// new account's name, password and priority; in change mode (page type 11) the selected
// account's password and priority, its deletion, and the two bits of its assignment word shown as
// check boxes. Every successful reply changes the page's cache and tree.

#include "CDialogChild.h"
#include "CExCheckBox.h"
#include "CTsButtonST.h"
#include "CTsEditBase.h"
#include "CTsStaticText.h"
#include "CTsWComboBox.h"
#include "GroupWrites.h"
#include "NVRCommandSinks.h"

#include <cstdint>

class CDlgNVRAccountSet;
struct NVRLastReply;

class CDlgNVRAccountAttrSet : public CDialogChild, public CNVRSetActiveSink, public CNVRCommandSink {
public:
    enum { IDD = 148 };
    explicit CDlgNVRAccountAttrSet(CDlgNVRAccountSet* page);
    ~CDlgNVRAccountAttrSet() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnCommandReply() override;
    void SelectAccount(uint8_t type, uint32_t accountID);

    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnApplyAssign();

    // What the tests look at and work.
    CTsEditBase& NameBox() { return m_name; }
    CTsEditBase& PasswordBox() { return m_password; }
    CTsEditBase& ConfirmBox() { return m_confirm; }
    CTsWComboBox& PriorityBox() { return m_priority; }
    CExCheckBox& SpeakerBox() { return m_speaker; }
    CExCheckBox& AudioBox() { return m_audio; }
    CTsButtonST& AssignButton() { return m_applyAssign; }
    CTsButtonST& AddButton() { return m_add; }
    CTsButtonST& ModifyButton() { return m_modify; }
    uint32_t LoadedAccount() const { return m_accountID; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnPasswordFocus();
    afx_msg void OnConfirmFocus();
    DECLARE_MESSAGE_MAP()

private:
    void ClearFields();
    void ShowAccount(uint32_t accountID);
    void ShowAssignWord(uint32_t accountID);
    uint8_t GetLevel() const;
    void ApplyAssignReply(const NVRLastReply& reply);
    void ApplyMainReply(const NVRLastReply& reply);

    CDlgNVRAccountSet* m_page;
    CTsStaticText m_assignCaption;
    CExCheckBox m_speaker;  // checked: bit 0x40 clear
    CExCheckBox m_audio;    // checked: bit 0x80 clear
    CTsButtonST m_applyAssign;
    CTsWComboBox m_type;
    CTsStaticText m_typeCaption;
    CTsButtonST m_unused;
    CTsButtonST m_delete;
    CTsButtonST m_modify;
    CTsButtonST m_add;
    CTsWComboBox m_priority;
    CTsStaticText m_priorityCaption;
    CTsEditBase m_confirm;
    CTsStaticText m_confirmCaption;
    CTsEditBase m_password;
    CTsStaticText m_passwordCaption;
    CTsEditBase m_name;
    CTsStaticText m_nameCaption;

    PendingWrites m_writes;  // 27, 29 and 31: every reply is acted on
    uint16_t m_assign = 0;
    uint8_t m_typeToAdd = 0;
    uint32_t m_accountID = 0;
};
