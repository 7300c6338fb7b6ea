#include "CDlgSuseNetMgr.h"

#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "LangText.h"
#include "TLib/IPv4Text.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"

namespace {

enum : int {
    kNotice = 1442,
    kLink = 1443,
};

const DialogItem kItems[] = {
    {kNotice, WC_STATICW, SS_LEFT, {20, 20, 820, 42}, true},
    {kLink, WC_STATICW, SS_LEFT | SS_NOTIFY | WS_TABSTOP, {20, 60, 820, 82}},
};
const DialogTemplateRegistration kRegistration{{CDlgSuseNetMgr::IDD, WS_CHILD, 0, {840, 370}, L"", kItems}};

}  // namespace

CDlgSuseNetMgr::CDlgSuseNetMgr(CWnd* parent) : CDialogChild(IDD, parent) {}

CDlgSuseNetMgr::~CDlgSuseNetMgr() = default;

void CDlgSuseNetMgr::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kNotice, m_notice);
    DDX_Control(dx, kLink, m_link);
}

BOOL CDlgSuseNetMgr::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinStatic(&m_notice);
    ApplyCtrlRect(&m_link);
    m_link.SetLinkText(GetLangText(IDS_CONFIG_NETMGRLINK));
    m_link.SetBackgroundColor(0xDFDAD9);
    return TRUE;
}

void CDlgSuseNetMgr::SetNVRAddress()
{
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    if (endpoint == nullptr)
        return;
    m_link.SetURL(L"https://" + IPToText(endpoint->GetRecord()->IP) + L":2004");
}
