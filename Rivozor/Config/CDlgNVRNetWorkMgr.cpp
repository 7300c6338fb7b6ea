/*
 * Hosts four child pages over one area and switches between them. The page objects are built with
 * this one, get their windows in OnInitDialog and are deleted in the destructor. Control enters
 * through OnSetActive, a sink of the command hub, or through the three tab buttons, and ShowTab
 * then prepares the chosen page before showing it. m_currentTab is shared by these paths: it stops
 * a tab already shown from being loaded again and tells the tab row which button is current.
 */
#include "CDlgNVRNetWorkMgr.h"

#include "CDlgNVRNTPSet.h"
#include "CDlgNVRNetworkSet.h"
#include "CDlgNVRRouteSet.h"
#include "CDlgSuseNetMgr.h"
#include "CNVRCmdIntra.h"
#include "CNVRCommand.h"
#include "TLib/assert_error.h"
#include "ui/dialog_template.h"
#include "ui/tab_order.h"

#include <iterator>

namespace {

enum : int {
    kPlaceholder = 1247,
    kNetwork = 1330,
    kTime = 1331,
    kRoutes = 1332,
};

// The placeholder spans 20 to 860 and 40 to 410, that is 840 by 370, the size the network and
// routes dialogs are declared with.
const DialogItem kItems[] = {
    {kNetwork, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {20, 6, 120, 34}},
    {kTime, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {124, 6, 224, 34}},
    {kRoutes, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {228, 6, 328, 34}},
    {kPlaceholder, WC_STATICW, SS_LEFT, {20, 40, 860, 410}, true},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRNetWorkMgr::IDD, WS_CHILD, 0, {880, 440}, L"", kItems}};

// Variants 1 and 3 use the network and routes pages; variant 2 gets the link page for both tabs.
// With another value, such as the 0 used when no NVR is active, those two tabs show no page.
bool OwnPages(uint8_t variant) { return variant == 1 || variant == 3; }

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRNetWorkMgr, CDialogChild)
    ON_BN_CLICKED(kNetwork, &CDlgNVRNetWorkMgr::OnNetworkTab)
    ON_BN_CLICKED(kTime, &CDlgNVRNetWorkMgr::OnTimeTab)
    ON_BN_CLICKED(kRoutes, &CDlgNVRNetWorkMgr::OnRoutesTab)
END_MESSAGE_MAP()

CDlgNVRNetWorkMgr::CDlgNVRNetWorkMgr(CWnd* parent) : CDialogChild(IDD, parent)
{
    // From here on OnSetActive can be called although no window exists yet, which is why it starts
    // with a window check.
    CNVRCommand::Instance().Advise<CNVRSetActiveSink>(this);
    m_pNVRNetworkSet = new CDlgNVRNetworkSet;
    m_pNVRNTPSet = new CDlgNVRNTPSet;
    m_pNVRRouteSet = new CDlgNVRRouteSet;
    m_pSuseNetMgr = new CDlgSuseNetMgr;
}

CDlgNVRNetWorkMgr::~CDlgNVRNetWorkMgr()
{
    // Leaves the hub before the pages go, because OnSetActive uses all four pointers.
    CNVRCommand::Instance().Unadvise<CNVRSetActiveSink>(this);
    TLIB_ASSERT(m_pNVRNetworkSet);
    delete m_pNVRNetworkSet;
    m_pNVRNetworkSet = nullptr;
    TLIB_ASSERT(m_pNVRNTPSet);
    delete m_pNVRNTPSet;
    m_pNVRNTPSet = nullptr;
    TLIB_ASSERT(m_pNVRRouteSet);
    delete m_pNVRRouteSet;
    m_pNVRRouteSet = nullptr;
    TLIB_ASSERT(m_pSuseNetMgr);
    delete m_pSuseNetMgr;
    m_pSuseNetMgr = nullptr;
}

void CDlgNVRNetWorkMgr::DoDataExchange(CDataExchange* dx)
{
    CDialogChild::DoDataExchange(dx);
    DDX_Control(dx, kPlaceholder, m_placeholder);
    DDX_Control(dx, kRoutes, m_routes);
    DDX_Control(dx, kTime, m_time);
    DDX_Control(dx, kNetwork, m_network);
}

void CDlgNVRNetWorkMgr::AssertPages() const
{
    TLIB_ASSERT(m_pNVRNetworkSet);
    TLIB_ASSERT(m_pNVRNTPSet);
    TLIB_ASSERT(m_pNVRRouteSet);
    TLIB_ASSERT(m_pSuseNetMgr);
}

BOOL CDlgNVRNetWorkMgr::OnInitDialog()
{
    CDialogChild::OnInitDialog();
    SkinButton(&m_network, 3, 2);
    SkinButton(&m_time, 3, 2);
    SkinButton(&m_routes, 3, 2);
    SkinStatic(&m_placeholder);
    // Every page is laid over this rectangle, so moving the placeholder moves them all.
    const RECT area = GetChildRect(&m_placeholder);
    AssertPages();
    const std::pair<CDialogChild*, UINT> pages[] = {{m_pNVRNetworkSet, CDlgNVRNetworkSet::IDD},
                                                    {m_pNVRNTPSet, CDlgNVRNTPSet::IDD},
                                                    {m_pNVRRouteSet, CDlgNVRRouteSet::IDD},
                                                    {m_pSuseNetMgr, CDlgSuseNetMgr::IDD}};
    for (const auto& [page, id] : pages)
        if (page->Create(id, this))
            page->MoveWindow(&area, TRUE);
    // The callback reads m_currentTab each time it runs: tab 2 gives kTime, and kNoTab or a value
    // past the table gives 0.
    SetTabRow({kNetwork, kTime, kRoutes}, [this] {
        constexpr int kIds[] = {0, kNetwork, kTime, kRoutes};
        return m_currentTab < std::size(kIds) ? kIds[m_currentTab] : 0;
    });
    return TRUE;
}

void CDlgNVRNetWorkMgr::OnNetworkTab() { ShowTab(kNetworkTab); }
void CDlgNVRNetWorkMgr::OnTimeTab() { ShowTab(kTimeTab); }
void CDlgNVRNetWorkMgr::OnRoutesTab() { ShowTab(kRoutesTab); }

void CDlgNVRNetWorkMgr::OnSetActive()
{
    if (!IsValidWindow(this))
        return;
    if (CNVRCommand::Instance().ActivePage == 15) {
        ShowWindow(SW_SHOW);
        ShowTab(kNetworkTab);
        return;
    }
    ShowWindow(SW_HIDE);
    // Forgetting the tab makes the next activation pass ShowTab's early return and load the
    // network page afresh.
    m_currentTab = kNoTab;
    for (CWnd* page : {static_cast<CWnd*>(m_pNVRNetworkSet), static_cast<CWnd*>(m_pNVRNTPSet),
                       static_cast<CWnd*>(m_pNVRRouteSet), static_cast<CWnd*>(m_pSuseNetMgr)})
        page->ShowWindow(SW_HIDE);
}

void CDlgNVRNetWorkMgr::ShowTab(uint8_t tab)
{
    // Clicking the current tab therefore neither reloads the page nor discards what was typed in
    // it.
    if (tab == m_currentTab)
        return;
    CNVRCmdIntra* endpoint = CNVRCommand::Instance().ActiveNVR;
    const uint8_t variant = endpoint != nullptr ? endpoint->GetDeviceVariant() : 0;
    const bool own = OwnPages(variant);
    const bool link = variant == 2;
    // Loading comes before EnterPage below: the network page's Refresh looks at where the focus is
    // at that moment to decide whether its first field should take it later.
    if (tab == kNetworkTab && own)
        m_pNVRNetworkSet->Refresh();
    else if (tab == kTimeTab)
        m_pNVRNTPSet->Refresh();
    else if (tab == kRoutesTab && own)
        m_pNVRRouteSet->Refresh();
    if ((tab == kNetworkTab || tab == kRoutesTab) && link)
        m_pSuseNetMgr->SetNVRAddress();
    // At most one page ends up visible. For variant 2 on the routes tab, own is false and link is
    // true, so only m_pSuseNetMgr is shown.
    m_pNVRNTPSet->ShowWindow(tab == kTimeTab ? SW_SHOW : SW_HIDE);
    m_pNVRNetworkSet->ShowWindow(tab == kNetworkTab && own ? SW_SHOW : SW_HIDE);
    m_pNVRRouteSet->ShowWindow(tab == kRoutesTab && own ? SW_SHOW : SW_HIDE);
    m_pSuseNetMgr->ShowWindow((tab == kNetworkTab || tab == kRoutesTab) && link ? SW_SHOW : SW_HIDE);
    m_network.SetPictureRow(tab == kNetworkTab ? 1 : 0);
    m_time.SetPictureRow(tab == kTimeTab ? 1 : 0);
    m_routes.SetPictureRow(tab == kRoutesTab ? 1 : 0);
    m_currentTab = tab;
    for (CWnd* page : {static_cast<CWnd*>(m_pNVRNetworkSet), static_cast<CWnd*>(m_pNVRNTPSet),
                       static_cast<CWnd*>(m_pNVRRouteSet), static_cast<CWnd*>(m_pSuseNetMgr)})
        platform::ui::EnterPage(page->GetSafeHwnd());
}
