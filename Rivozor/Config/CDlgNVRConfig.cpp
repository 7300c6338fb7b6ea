/*
 * Hosts the configuration pages and switches between them by a page type from 1 to 18. The page
 * objects are all made in OnInitDialog, while ShowPage creates a page's window on first use and
 * places it over the page placeholder. kPages ties each type to its object, dialog and breadcrumb.
 * A switch places the page before telling the hub, because the hub's broadcast is what makes pages
 * show or hide. On resizing, the placeholders move first and the active page and the strip are
 * then fitted to them.
 */
#include "CDlgNVRConfig.h"

#include "CDlgGrpMgrModify.h"
#include "CDlgNVRAccountSet.h"
#include "CDlgNVRAddGroup.h"
#include "CDlgNVRBasicSet.h"
#include "CDlgNVRCameraAdd.h"
#include "CDlgNVRCameraCommonSet.h"
#include "CDlgNVRCameraPeopleSet.h"
#include "CDlgNVRCameraRecordSet.h"
#include "CDlgNVRConfigDefault.h"
#include "CDlgNVRDiskMgr.h"
#include "CDlgNVRHolidaySet.h"
#include "CDlgNVRInfo.h"
#include "CDlgNVRNetWorkMgr.h"
#include "CDlgNVRServerSet.h"
#include "CDlgNVRSysDnyInfo.h"
#include "CDlgRecordDetail.h"
#include "CNVRCommand.h"
#include "LangText.h"
#include "TLib/assert_error.h"
#include "gdi/CDC.h"
#include "gdi/dc.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/tab_order.h"

#include <utility>

namespace {

enum : int {
    kPagePlaceholder = 1247,
    kBreadcrumbLabel = 1254,
    kBreadcrumb = 1255,
    kHomeButton = 1257,
    kStripPlaceholder = 1259,
    kHomePage = 18,
};

const DialogItem kItems[] = {
    {kBreadcrumbLabel, WC_STATICW, SS_LEFT, {10, 8, 90, 30}},
    {kBreadcrumb, WC_STATICW, SS_LEFT, {95, 8, 700, 30}},
    {kHomeButton, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {846, 6, 870, 30}, false, L"R"},
    {kPagePlaceholder, WC_STATICW, SS_LEFT, {0, 36, 880, 476}, true},
    {kStripPlaceholder, WC_STATICW, SS_LEFT, {0, 478, 880, 520}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRConfig::IDD, WS_CHILD, 0, {880, 520}, L"", kItems}};

// Only its address is used: a non-null section with a null item makes SetBreadcrumb clear the text
// without looking up a key.
const std::wstring kNoKey;

}  // namespace

// One row per page type: the page object, the dialog its window is made from, the breadcrumb.
struct CDlgNVRConfig::PageEntry {
    // A pointer to member, not to an object, so one static table serves any host and is valid
    // before the pages are made.
    CDialogChild* CDlgNVRConfig::*page;
    UINT dialog;
    const std::wstring* section;  // null: the breadcrumb is the text of IDS_NONE
    const std::wstring* item;     // null with a section: the breadcrumb is empty
};

// The row's position is the page type less one, so a row inserted in the middle would renumber
// those after it. Types may share an object: 4 and 6 use m_pDlgCamCommonSet, and 9, 10 and 11 use
// m_pDlgAccAssign. The size 18 is repeated in the range tests of GetPage, ShowPage and
// SetBreadcrumb.
const CDlgNVRConfig::PageEntry CDlgNVRConfig::kPages[18] = {
    {&CDlgNVRConfig::m_pDlgGrpAdd, CDlgNVRAddGroup::IDD, &IDS_GROUPMGR, &IDS_ADD_GROUP},
    {&CDlgNVRConfig::m_pDlgCameraAdd, CDlgNVRCameraAdd::IDD, &IDS_GROUPMGR, &IDS_CAMERA_ADD},
    {&CDlgNVRConfig::m_pDlgGrpMgrMdy, CDlgGrpMgrModify::IDD, &IDS_GROUPMGR, &IDS_MODIFY_PROP},
    {&CDlgNVRConfig::m_pDlgCamCommonSet, CDlgNVRCameraCommonSet::IDD, &IDS_CAM_MGR, &IDS_QUAL_SET},
    {&CDlgNVRConfig::m_pDlgCamPeopleSet, CDlgNVRCameraPeopleSet::IDD, &IDS_CAM_MGR, &IDS_PEOPLE_SET},
    {&CDlgNVRConfig::m_pDlgCamCommonSet, CDlgNVRCameraCommonSet::IDD, nullptr, nullptr},
    {&CDlgNVRConfig::m_pDlgCamRecordSet, CDlgNVRCameraRecordSet::IDD, &IDS_RECORD_MGR, &IDS_RECORDSETTING},
    {&CDlgNVRConfig::m_pDlgRecordDetail, CDlgRecordDetail::IDD, &IDS_RECORD_MGR, &IDS_RECORD_DETAIL},
    {&CDlgNVRConfig::m_pDlgAccAssign, CDlgNVRAccountSet::IDD, &IDS_AUTHMGR, &IDS_ADDCAM_ACC},
    {&CDlgNVRConfig::m_pDlgAccAssign, CDlgNVRAccountSet::IDD, &IDS_AUTHMGR, &IDS_GRANT_ASSIGN},
    {&CDlgNVRConfig::m_pDlgAccAssign, CDlgNVRAccountSet::IDD, &IDS_AUTHMGR, &IDS_ACC_MODIFY},
    {&CDlgNVRConfig::m_pDlgServerSet, CDlgNVRServerSet::IDD, &IDS_SYSTEMSET, &IDS_NVR_SET},
    {&CDlgNVRConfig::m_pDlgBasicSet, CDlgNVRBasicSet::IDD, &kNoKey, nullptr},
    {&CDlgNVRConfig::m_pDlgHolidaySet, CDlgNVRHolidaySet::IDD, &IDS_RECORD_MGR, &IDS_HOLIDAY_SET},
    {&CDlgNVRConfig::m_pDlgNVRNetworkMgr, CDlgNVRNetWorkMgr::IDD, &IDS_SYSTEMSET, &IDS_NET_MGR},
    {&CDlgNVRConfig::m_pDlgNVRSysDyInfo, CDlgNVRSysDnyInfo::IDD, &IDS_SYSTEMSET, &IDS_SYSINFO},
    {&CDlgNVRConfig::m_pDlgNVRDiskMgr, CDlgNVRDiskMgr::IDD, &IDS_SYSTEMSET, &IDS_DISK_MGR},
    {&CDlgNVRConfig::m_pDlgNVRConfigDef, CDlgNVRConfigDefault::IDD, nullptr, nullptr},
};

BEGIN_MESSAGE_MAP(CDlgNVRConfig, CDialogChild)
    ON_MESSAGE(CDlgNVRConfig::WM_SHOWPAGE, &CDlgNVRConfig::OnShowPage)
    ON_BN_CLICKED(kHomeButton, &CDlgNVRConfig::OnHomeButton)
    ON_WM_DESTROY()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgNVRConfig::CDlgNVRConfig(CWnd* parent) : CDialogChild(IDD, parent)
{
    CNVRCommand::Instance().Advise<CNVRActiveSink>(this);
}

CDlgNVRConfig::~CDlgNVRConfig()
{
    // Done before the pages are deleted, so the hub no longer holds this host while it is taken
    // apart. After a normal OnDestroy the pointers are already null, and deleting null does
    // nothing.
    CNVRCommand::Instance().Unadvise<CNVRActiveSink>(this);
    // A host whose window never went through WM_DESTROY still owns its pages.
    for (CDialogChild** page : {&m_pDlgNVRConfigDef, &m_pDlgGrpAdd, &m_pDlgCameraAdd, &m_pDlgGrpMgrMdy,
                                &m_pDlgCamCommonSet, &m_pDlgCamPeopleSet, &m_pDlgCamRecordSet, &m_pDlgAccAssign,
                                &m_pDlgServerSet, &m_pDlgBasicSet, &m_pDlgHolidaySet, &m_pDlgRecordDetail,
                                &m_pDlgNVRNetworkMgr, &m_pDlgNVRSysDyInfo, &m_pDlgNVRInfo, &m_pDlgNVRDiskMgr})
        delete std::exchange(*page, nullptr);
}

void CDlgNVRConfig::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kPagePlaceholder, m_pagePlaceholder);
    DDX_Control(dx, kBreadcrumb, m_breadcrumb);
    DDX_Control(dx, kBreadcrumbLabel, m_breadcrumbLabel);
    DDX_Control(dx, kStripPlaceholder, m_stripPlaceholder);
    DDX_Control(dx, kHomeButton, m_homeButton);
}

BOOL CDlgNVRConfig::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinStatic(&m_breadcrumbLabel);
    SkinStatic(&m_breadcrumb);
    SkinStatic(&m_stripPlaceholder);
    SkinStatic(&m_pagePlaceholder);
    SkinButton(&m_homeButton, 4, 1);
    ApplyCtrlFont(&m_breadcrumbLabel, 2);
    ApplyCtrlFont(&m_breadcrumb, 4);

    // Only the objects are made here, without windows. They must all exist before a page is shown,
    // and OnDestroy reports any that is missing.
    m_pDlgNVRConfigDef = new CDlgNVRConfigDefault;
    m_pDlgCameraAdd = new CDlgNVRCameraAdd;
    m_pDlgGrpMgrMdy = new CDlgGrpMgrModify;
    m_pDlgGrpAdd = new CDlgNVRAddGroup;
    m_pDlgCamCommonSet = new CDlgNVRCameraCommonSet;
    m_pDlgCamPeopleSet = new CDlgNVRCameraPeopleSet;
    m_pDlgCamRecordSet = new CDlgNVRCameraRecordSet;
    m_pDlgAccAssign = new CDlgNVRAccountSet;
    m_pDlgServerSet = new CDlgNVRServerSet;
    m_pDlgBasicSet = new CDlgNVRBasicSet;
    m_pDlgHolidaySet = new CDlgNVRHolidaySet;
    m_pDlgRecordDetail = new CDlgRecordDetail;
    m_pDlgNVRNetworkMgr = new CDlgNVRNetWorkMgr;
    m_pDlgNVRSysDyInfo = new CDlgNVRSysDnyInfo;
    m_pDlgNVRInfo = new CDlgNVRInfo;
    m_pDlgNVRDiskMgr = new CDlgNVRDiskMgr;

    // The strip is not in kPages and never passes through ShowPage, so its window is created at
    // once; PlaceStrip moves it without testing for one.
    m_pDlgNVRInfo->Create(CDlgNVRInfo::IDD, this);
    // Until this is set the rectangle is empty, which makes OnSize skip the layout while the strip
    // and the pages may not exist yet.
    m_lastClient = GetClientArea();
    PlaceStrip();
    // Posted rather than called, so the home page opens once initialisation has returned to the
    // message loop.
    PostMessage(WM_SHOWPAGE, kHomePage, 0);
    return TRUE;
}

CDialogChild* CDlgNVRConfig::GetPage(int type) const
{
    if (type < 1 || type > 18)
        return nullptr;
    // Null as well before OnInitDialog has made the pages and after OnDestroy has deleted them.
    return this->*kPages[type - 1].page;
}

RECT CDlgNVRConfig::PlaceholderRect(CWnd& placeholder) const
{
    return GetChildRect(&placeholder);
}

void CDlgNVRConfig::PlaceStrip()
{
    const RECT strip = PlaceholderRect(m_stripPlaceholder);
    m_pDlgNVRInfo->MoveWindow(strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top, TRUE);
}

void CDlgNVRConfig::ShowPage(int type)
{
    CDialogChild* pDlg = GetPage(type);
    const UINT uDlgID = type >= 1 && type <= 18 ? kPages[type - 1].dialog : 0;
    if (!(pDlg && uDlgID != 0))
        AssertFail("pDlg && uDlgID!=0", "DlgNVRConfig", 273);
    const RECT area = PlaceholderRect(m_pagePlaceholder);
    // The window is created once and then reused, also by another type that shares the object;
    // that works because the rows sharing an object name the same dialog.
    if (!IsValidWindow(pDlg))
        pDlg->Create(uDlgID, this);
    // Placed on every call, so a page that was hidden during a resize gets its right position when
    // it is next asked for.
    pDlg->MoveWindow(area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

void CDlgNVRConfig::SetBreadcrumb(int type)
{
    // This default stays for a type out of range and for rows with no section, such as types 6 and
    // 18. Type 13 has a section but no item and ends up blank.
    std::wstring text = GetLangText(IDS_NONE);
    if (type >= 1 && type <= 18) {
        const PageEntry& entry = kPages[type - 1];
        if (entry.section != nullptr && entry.item != nullptr)
            text = GetLangText(*entry.section) + L">>" + GetLangText(*entry.item);
        else if (entry.section != nullptr)
            text.clear();
    }
    m_breadcrumb.SetText(text, 0);
    m_breadcrumb.Invalidate(TRUE);
    m_breadcrumb.UpdateWindow();
}

LRESULT CDlgNVRConfig::OnShowPage(WPARAM wParam, LPARAM)
{
    const int type = static_cast<int>(wParam);
    // Must come before SetActivePage: a page such as CDlgNVRBasicSet ignores the broadcast while
    // it has no window, and would stay unfilled.
    ShowPage(type);
    SetBreadcrumb(type);
    CNVRCommand::Instance().SetActivePage(type);
    m_homeButton.EnableWindow(type != kHomePage);
    if (CDialogChild* page = GetPage(type))
        platform::ui::EnterPage(page->GetSafeHwnd());
    return 1;
}

void CDlgNVRConfig::OnHomeButton()
{
    // Takes the same steps as OnShowPage, but directly instead of through a posted message.
    ShowPage(kHomePage);
    SetBreadcrumb(kHomePage);
    m_homeButton.EnableWindow(FALSE);
    CNVRCommand::Instance().SetActivePage(kHomePage);
    platform::ui::EnterPage(GetPage(kHomePage)->GetSafeHwnd());
}

void CDlgNVRConfig::OnActive()
{
    // The host registers with the hub in its constructor, so this can be called before there is a
    // window to post to. In any other access mode the current page stays.
    if (IsValidWindow(this) && CNVRCommand::Instance().AccessMode == 1)
        PostMessage(WM_SHOWPAGE, kHomePage, 0);
}

void CDlgNVRConfig::OnDestroy()
{
    // Windows sends WM_DESTROY to a parent before its child windows are destroyed, so the page
    // objects are deleted while their windows may still exist.
    CDialogChild::OnDestroy();
    const std::pair<CDialogChild** , const char*> pages[] = {
        {&m_pDlgNVRConfigDef, "m_pDlgNVRConfigDef"}, {&m_pDlgGrpAdd, "m_pDlgGrpAdd"},
        {&m_pDlgCameraAdd, "m_pDlgCameraAdd"},       {&m_pDlgGrpMgrMdy, "m_pDlgGrpMgrMdy"},
        {&m_pDlgCamCommonSet, "m_pDlgCamCommonSet"}, {&m_pDlgCamPeopleSet, "m_pDlgCamPeopleSet"},
        {&m_pDlgCamRecordSet, "m_pDlgCamRecordSet"}, {&m_pDlgAccAssign, "m_pDlgAccAssign"},
        {&m_pDlgServerSet, "m_pDlgServerSet"},       {&m_pDlgBasicSet, "m_pDlgBasicSet"},
        {&m_pDlgHolidaySet, "m_pDlgHolidaySet"},     {&m_pDlgRecordDetail, "m_pDlgRecordDetail"},
        {&m_pDlgNVRNetworkMgr, "m_pDlgNVRNetworkMgr"}, {&m_pDlgNVRSysDyInfo, "m_pDlgNVRSysDyInfo"},
        {&m_pDlgNVRInfo, "m_pDlgNVRInfo"},           {&m_pDlgNVRDiskMgr, "m_pDlgNVRDiskMgr"},
    };
    for (const auto& [page, name] : pages) {
        if (*page == nullptr)
            AssertFail(name, "DlgNVRConfig", __LINE__);
        // The pointer is cleared along with the deletion, so the destructor's own loop does not
        // delete the page again.
        delete std::exchange(*page, nullptr);
    }
}

void CDlgNVRConfig::OnSize(UINT type, int cx, int cy)
{
    CDialogBase::OnSize(type, cx, cy);
    // A minimised window is skipped, so m_lastClient keeps the last real size and restoring the
    // window yields the true difference.
    if (IsValidWindow(this) && !IsIconic() && !IsRectEmpty(&m_lastClient))
        Relayout();
}

void CDlgNVRConfig::Relayout()
{
    const RECT client = GetClientArea();
    // Controls are shifted by the change in size, not laid out anew. Growing from 880x520 to
    // 980x560 gives dx 100 and dy 40: the page area moves 50 right and 20 down at its old size,
    // the home button moves 100 right, and the strip moves 40 down and widens by 100.
    const int dx = (client.right - client.left) - (m_lastClient.right - m_lastClient.left);
    const int dy = (client.bottom - client.top) - (m_lastClient.bottom - m_lastClient.top);
    OffsetChild(&m_pagePlaceholder, dx / 2, dy / 2);
    OffsetChild(&m_homeButton, dx, 0);
    OffsetChild(&m_breadcrumbLabel, dx / 2, 0);
    OffsetChild(&m_breadcrumb, dx / 2, 0);
    OffsetChild(&m_stripPlaceholder, 0, dy);
    InflateChild(&m_stripPlaceholder, 0, 0, dx, 0);
    PlaceStrip();
    // Read after the placeholder has moved, so ShowPage puts the page at the new place; 0 means
    // that no page is active yet.
    const int active = CNVRCommand::Instance().ActivePage;
    if (active != 0)
        ShowPage(active);
    // Saved last, since the differences above are taken against the old size; the next resize
    // starts from this one.
    m_lastClient = client;
}

void CDlgNVRConfig::DrawBackground(CDC* dc)
{
    const RECT client = GetClientArea();
    HBITMAP picture = GetSkinPicture();
    if (picture == nullptr) {
        // Without a skin picture the area is filled with plain white, so the background is still
        // painted.
        HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
        ::FillRect(dc->GetSafeHdc(), &client, white);
        ::DeleteObject(white);
        return;
    }
    HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    // The old bitmap is put back before the memory DC is deleted, which leaves the picture free
    // for the next paint; it is not deleted here.
    HGDIOBJ previous = ::SelectObject(memory, picture);
    const int mode = ::SetStretchBltMode(dc->GetSafeHdc(), HALFTONE);
    const int width = client.right - client.left;
    // The picture is used as two 75x75 tiles, one above the other. The upper one is stretched
    // across a band 75 high and the lower one over the rest: in an 880x520 client, 445 rows.
    const int lower = client.bottom - client.top - 75;
    ::StretchBlt(dc->GetSafeHdc(), client.left, client.top, width, 75, memory, 0, 0, 75, 75, SRCCOPY);
    // A client no more than 75 high has no room for the lower part, and a negative height would
    // make StretchBlt mirror the tile.
    if (lower > 0)
        ::StretchBlt(dc->GetSafeHdc(), client.left, client.top + 75, width, lower, memory, 0, 75, 75, 75, SRCCOPY);
    ::SetStretchBltMode(dc->GetSafeHdc(), mode);
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
}
