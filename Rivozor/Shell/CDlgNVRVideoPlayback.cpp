/*
 * Shows a page holding a single video placeholder that follows the size of its host. The control
 * table is registered under the dialog's ID, OnInitDialog records the first client size in
 * m_layout, and OnSize then stretches the placeholder by the difference from that size.
 */
#include "CDlgNVRVideoPlayback.h"

#include "PageLayout.h"
#include "ui/dialog_template.h"

namespace {
enum : int { kVideo = 1247 };
const DialogItem kItems[] = {
    {kVideo, WC_STATICW, SS_LEFT, {10, 10, 870, 510}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRVideoPlayback::IDD, WS_CHILD, 0, {880, 520}, L"", kItems}};
}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRVideoPlayback, CDialogChild)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgNVRVideoPlayback::CDlgNVRVideoPlayback() : CDialogChild(IDD, nullptr) {}

void CDlgNVRVideoPlayback::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kVideo, m_video);
}

int CDlgNVRVideoPlayback::OnCreate(LPCREATESTRUCTW create)
{
    // WM_SIZE may come before OnInitDialog has recorded a size, so m_layout is emptied ahead of
    // the base class's own creation work.
    m_layout.SetRectEmpty();
    return CDialogChild::OnCreate(create);
}

BOOL CDlgNVRVideoPlayback::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinGenericCtrl(&m_video);
    GetClientRect(&m_layout);
    return TRUE;
}

void CDlgNVRVideoPlayback::OnSize(UINT type, int cx, int cy)
{
    CDialogChild::OnSize(type, cx, cy);
    const CSize change = TakeLayoutChange(m_layout, type, cx, cy);
    if (change.cx != 0 || change.cy != 0)
        InflateChild(&m_video, 0, 0, change.cx, change.cy);
}
