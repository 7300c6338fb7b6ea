#include "CDlgNVRCameraAddRegister.h"

#include "LangText.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

namespace {

enum : int { kRefetch = 1289, kList = 1159 };

const DialogItem kItems[] = {
    {kRefetch, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {0, 0, 135, 26}},
    {kList, WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, {0, 32, 559, 316}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRCameraAddRegister::IDD, WS_CHILD, 0, {559, 316}, L"", kItems}};

struct Column {
    const std::wstring* key;
    int widthDelta;
};
const Column kColumns[] = {{&IDS_NAME, 0}, {&IDS_IP, -10}, {&IDS_SERIAL, 30}, {&IDS_OLD_GROUP, -20}};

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
    SkinGenericCtrl(&m_list);
    SkinButton(&m_refetch, 4, 1);
    m_list.GetHeader().SetFont(m_list.GetFont());
    CRect client;
    m_list.GetClientRect(&client);
    const int w = client.Width() / 4;
    int index = 0;
    for (const Column& column : kColumns)
        m_list.InsertColumn(index++, GetLangText(*column.key).c_str(), LVCFMT_LEFT, w + column.widthDelta);
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.DeleteAllItems();
    return TRUE;
}
