#pragma once
// The configuration page of page types 9, 10 and 11 (dialog 132): the active NVR's common
// accounts in a tree, read again on each activation, with the account attributes child (add and
// change) or the camera rights child beside it. The page keeps a cache of the accounts by tree
// item that the children read and change after their own successful commands; passwords live
// only there and are dropped when the page hides.

#include "CDialogChild.h"
#include "CToolTipTreeCtrl.h"
#include "CTsStaticText.h"
#include "NVRAccountRecord.h"
#include "NVRCommandSinks.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct ModifyAccountRequest;
struct NVRLastReply;
class CDlgNVRAccountAssign;
class CDlgNVRAccountAttrSet;

class CDlgNVRAccountSet : public CDialogChild, public CNVRSetActiveSink, public CNVRCommandSink {
public:
    enum { IDD = 132 };
    enum : UINT { kMenuDelete = 111 };
    explicit CDlgNVRAccountSet(CWnd* parent = nullptr);
    ~CDlgNVRAccountSet() override;

    BOOL OnInitDialog() override;
    void OnSetActive() override;
    void OnCommandReply() override;
    void OnDeleteAccount();

    // What the children call.
    void AddAccountItem(const NVRAccountRecord& record);
    const NVRAccountRecord& FindAccount(uint32_t accountID) const;
    bool AccountNameExists(const std::string& utf8Name) const;
    void RemoveAccount(uint32_t accountID);
    void UpdateAccount(const ModifyAccountRequest& request);
    void SetAssignWord(uint32_t accountID, uint32_t word);
    bool GetAssignWord(uint32_t accountID, uint32_t& word) const;

    // What the tests look at and work.
    CToolTipTreeCtrl& Tree() { return m_tree; }
    CDlgNVRAccountAttrSet& Attributes() { return *m_attributes; }
    CDlgNVRAccountAssign& Rights() { return *m_rights; }
    size_t CachedAccounts() const { return m_cache.size(); }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTreeSelChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnTreeRightClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void ResetAccountTree();
    void ReplaceAccounts(const std::vector<NVRAccountRecord>& records);
    void AppendAccounts(const std::vector<NVRAccountRecord>& records);
    HTREEITEM FindAccountItem(uint32_t accountID, uint8_t type) const;
    AccountItemMapValue* FindEntry(uint32_t accountID);
    const AccountItemMapValue* FindEntry(uint32_t accountID) const;
    void ApplyReply(const NVRLastReply& reply);

    std::map<HTREEITEM, AccountItemMapValue> m_cache;
    uint16_t m_pending = 0;
    std::optional<std::pair<uint32_t, uint8_t>> m_reselect;  // id and type selected before a list in segments
    CTsStaticText m_placeholder;
    CToolTipTreeCtrl m_tree;
    CTsStaticText m_title;
    std::unique_ptr<CDlgNVRAccountAssign> m_rights;
    std::unique_ptr<CDlgNVRAccountAttrSet> m_attributes;
};
