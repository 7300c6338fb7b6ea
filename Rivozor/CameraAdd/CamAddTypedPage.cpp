/*
 * Runs a page whose cameras are entered by hand. A click on the add-to-list button reaches the
 * derived page's OnAddToList, which obtains a record and can hand it to QueueTyped. That method
 * stores the record in the queue and shows it as a row under the key the queue gave, so queue and
 * list grow together.
 */
#include "CamAddTypedPage.h"

#include "CDlgNVRCameraAdd.h"
#include "LangText.h"
#include "textkeys/LangKeys.h"

namespace {

enum : int {
    kDelete = 1291,
    kAddToList = 1290,
    kList = 1159,
    kGroupLabel = 1279,
    kGroupButton = 1150,
};

// Each rectangle is left, top, right, bottom, and the trailing true marks a control that starts
// hidden.
const DialogItem kItems[] = {
    {kAddToList, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {0, 0, 135, 26}},
    {kDelete, WC_BUTTONW, BS_PUSHBUTTON, {140, 0, 275, 26}, true},
    {kGroupLabel, WC_STATICW, SS_LEFT, {280, 2, 370, 24}, true},
    {kGroupButton, WC_BUTTONW, BS_PUSHBUTTON, {375, 2, 540, 22}, true},
    {kList, WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, {0, 32, 559, 316}},
};

}  // namespace

BEGIN_MESSAGE_MAP(CamAddTypedPage, CamAddListPage)
    ON_BN_CLICKED(kAddToList, &CamAddTypedPage::OnAddToListClicked)
    ON_BN_CLICKED(kDelete, &CamAddTypedPage::OnDelete)
END_MESSAGE_MAP()

std::span<const DialogItem> CamAddTypedPage::Items() { return kItems; }

CamAddTypedPage::CamAddTypedPage(UINT idd, CDlgNVRCameraAdd* owner, const Traits& traits)
    : CamAddListPage(idd, owner, traits)
{
}

void CamAddTypedPage::DoDataExchange(CDataExchange* dx)
{
    CamAddListPage::DoDataExchange(dx);
    DDX_Control(dx, kDelete, m_delete);
    DDX_Control(dx, kAddToList, m_addToList);
}

BOOL CamAddTypedPage::OnInitDialog()
{
    // The base class goes first, because the buttons skinned below must already be bound to their
    // controls.
    CamAddListPage::OnInitDialog();
    SkinButton(&m_addToList, 4, 1);
    SkinButton(&m_delete, 4, 1);
    return TRUE;
}

// The message map names this fixed handler, and the virtual call inside it picks the derived
// page's popup.
void CamAddTypedPage::OnAddToListClicked() { OnAddToList(); }

void CamAddTypedPage::OnDelete()
{
    if (m_list.GetItemCount() == 0)
        ShowCtrlBalloon(&m_delete, GetLangText(IDS_ADDCAM_NOACC), true, 0);
}

bool CamAddTypedPage::QueueTyped(const NVRCameraRecord& record, const std::wstring& name, const std::wstring& second,
                                 const std::wstring& third)
{
    const std::string& keyText = KeyText(record);
    // Key 0 means the camera is not queued yet. Testing before the add keeps a refused entry out
    // of both queue and list.
    if (QueueKeyOf(keyText) != 0) {
        ShowCtrlBalloon(&m_addToList, GetLangText(IDS_ADDCAM_SNEXIST), true, 0);
        return false;
    }
    InsertRow(m_queue.Add(record), name, second, third, keyText);
    return true;
}
