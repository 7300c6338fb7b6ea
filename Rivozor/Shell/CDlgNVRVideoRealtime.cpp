/*
 * Lays out a page with a caption, a tree and a video placeholder, and keeps the last two fitted to
 * the host as it is resized. OnCreate empties m_layout, OnInitDialog skins the controls and
 * records the first client size there, and OnSize passes on only the change from it.
 */
#include "CDlgNVRVideoRealtime.h"

#include "CRivozorMan.h"
#include "PageLayout.h"
#include "ui/dialog_template.h"

namespace {
enum : int { kLabel = 1117, kTree = 1253, kVideo = 1247 };
const DialogItem kItems[] = {
    {kLabel, WC_STATICW, SS_LEFT, {10, 10, 200, 30}, true},
    {kTree, WC_TREEVIEWW, TVS_HASLINES | TVS_SHOWSELALWAYS, {10, 34, 200, 510}, true},
    {kVideo, WC_STATICW, SS_LEFT, {210, 10, 870, 510}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRVideoRealtime::IDD, WS_CHILD, 0, {880, 520}, L"", kItems}};
}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRVideoRealtime, CDialogChild)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgNVRVideoRealtime::CDlgNVRVideoRealtime() : CDialogChild(IDD, nullptr) {}

void CDlgNVRVideoRealtime::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kLabel, m_label);
    DDX_Control(dx, kTree, m_tree);
    DDX_Control(dx, kVideo, m_video);
}

int CDlgNVRVideoRealtime::OnCreate(LPCREATESTRUCTW create)
{
    m_layout.SetRectEmpty();
    return CDialogChild::OnCreate(create);
}

BOOL CDlgNVRVideoRealtime::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinStatic(&m_label);
    SkinGenericCtrl(&m_tree);
    SkinGenericCtrl(&m_video);
    m_label.SetTextColor(0xFFFFFF);
    CRivozorMan::Instance().AttachTreeSmallImages(&m_tree);
    GetClientRect(&m_layout);
    return TRUE;
}

void CDlgNVRVideoRealtime::OnSize(UINT type, int cx, int cy)
{
    CDialogChild::OnSize(type, cx, cy);
    const CSize change = TakeLayoutChange(m_layout, type, cx, cy);
    if (change.cx == 0 && change.cy == 0)
        return;
    // Extra width goes to the video alone, while extra height goes to both: a page grown by 100 by
    // 40 widens the video by 100, makes the video and the tree 40 taller, and leaves the tree's
    // width as it was.
    InflateChild(&m_video, 0, 0, change.cx, change.cy);
    InflateChild(&m_tree, 0, 0, 0, change.cy);
}
