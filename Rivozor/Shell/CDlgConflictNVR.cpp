#include "CDlgConflictNVR.h"

#include "IPv4Text.h"
#include "ui/dialog_template.h"

namespace {

enum : int { kTree = 1445 };

// The close button is made last: the popup opens on the list, to be read by the arrows, and Tab
// meets the close button before the list all the same, as shown.
const DialogItem kItems[] = {
    {kTree, WC_TREEVIEWW,
     TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_FULLROWSELECT | TVS_NOTOOLTIPS |
         WS_TABSTOP,
     {10, 40, 310, 270}},
    {IDCANCEL, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {292, 5, 312, 25}},
};
const DialogTemplateRegistration kRegistration{{CDlgConflictNVR::IDD, WS_POPUP, 0, {320, 280}, L"", kItems}};

}  // namespace

CDlgConflictNVR::CDlgConflictNVR(CWnd* parent) : CDialogPopup(IDD, parent) {}

void CDlgConflictNVR::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, IDCANCEL, m_cancel);
    DDX_Control(dx, kTree, m_tree);
}

BOOL CDlgConflictNVR::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinButton(&m_cancel, 3, 1);
    SkinGenericCtrl(&m_tree);
    for (const auto& [address, names] : m_addresses) {
        HTREEITEM top = m_tree.InsertItem(IPToText(address).c_str(), 0, 0, TVI_ROOT, TVI_LAST);
        for (const std::wstring& name : names)
            m_tree.InsertItem(name.c_str(), 0, 0, top, TVI_LAST);
        m_tree.Expand(top, TVE_EXPAND);
    }
    return TRUE;
}
