#pragma once
// The popup that lists the addresses shared by several NVRs found on the network (dialog 201),
// each with the names of its NVRs. It only shows.

#include "CDialogPopup.h"
#include "CTsButtonST.h"
#include "ui/CTreeCtrl.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CDlgConflictNVR : public CDialogPopup {
public:
    enum { IDD = 201 };
    explicit CDlgConflictNVR(CWnd* parent);

    BOOL OnInitDialog() override;
    CTreeCtrl& Tree() { return m_tree; }

    // Filled by the caller before the popup runs: address (host order) -> display names.
    std::map<uint32_t, std::vector<std::wstring>> m_addresses;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}

private:
    CTsButtonST m_cancel;
    CTreeCtrl m_tree;
};
