/*
 * Lays out a page with one button and a four-column list, and skins both when the dialog starts.
 */
#include "CDlgNVRCameraAddRegister.h"

#include "CamAddColumns.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

namespace {

enum : int { kRefetch = 1289, kList = 1159 };

const DialogItem kItems[] = {
    {kRefetch, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {0, 0, 135, 26}},
    {kList, WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, {0, 32, 559, 316}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraAddRegister::IDD, WS_CHILD, 0, {559, 316}, L"", kItems}};

// The deltas add up to 0, so the columns together take the list's width, less what the division
// drops.
const CamAddColumn kColumns[] = {{&IDS_NAME, 0}, {&IDS_IP, -10}, {&IDS_SERIAL, 30}, {&IDS_OLD_GROUP, -20}};

}  // namespace

CDlgNVRCameraAddRegister::CDlgNVRCameraAddRegister(CWnd* parent) : CDialogChild(IDD, parent) {}

void CDlgNVRCameraAddRegister::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kRefetch, m_refetch);
    DDX_Control(dx, kList, m_list);
}

BOOL CDlgNVRCameraAddRegister::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    // In MFC the base OnInitDialog starts the data exchange that attaches the controls, so
    // skinning follows it.
    SkinGenericCtrl(&m_list);
    SkinButton(&m_refetch, 4, 1);
    SetUpCamAddList(m_list, kColumns);
    return TRUE;
}
