/*
 * Runs a main window in which tab buttons choose the page that fills the placeholder's rectangle.
 * SetTabs creates and shows the window when its tab mask leaves 0, and posts a shell message when
 * the mask returns to 0. SetActiveTab brings a page in through ShowTab and EnsureTabPage. Closing
 * goes through the window manager, which calls back into SetTabs(0). Pages are placed by the
 * placeholder's current rectangle, so a resize must change it before LayoutTabs runs.
 */
#include "CSetupDlg.h"

#include "assert_error.h"
#include "CDialogChild.h"
#include "CDlgAbout.h"
#include "CDlgSelLang.h"
#include "CDlgNVRList.h"
#include "LangText.h"
#include "MainWndMgr.h"
#include "PageLayout.h"
#include "ProcessSetup.h"
#include "ShellMessage.h"
#include "TabPages.h"
#include "textkeys/LangKeys.h"
#include "ui/dialog_template.h"
#include "ui/tab_order.h"
#include <utility>

namespace {

enum : int {
    kLanguage = 1441,
    kLogTab = 1248,
    kNVRList = 1106,
    kAbout = 1104,
    kPlaceholder = 1247,
    kConfigTab = 1246,
    kPlaybackTab = 1245,
    kRealtimeTab = 1244,
    kMinimise = 1103,
    kClose = 1105,
};

const DialogItem kItems[] = {
    {kLanguage, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {770, 5, 790, 25}},
    {kNVRList, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {795, 5, 815, 25}},
    {kAbout, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {820, 5, 840, 25}},
    {kMinimise, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {845, 5, 865, 25}},
    {kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {870, 5, 890, 25}},
    {kRealtimeTab, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {10, 38, 110, 66}, true},
    {kPlaybackTab, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {114, 38, 214, 66}, true},
    {kConfigTab, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {218, 38, 318, 66}},
    {kLogTab, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {322, 38, 422, 66}},
    {kPlaceholder, WC_STATICW, SS_LEFT, {10, 70, 890, 590}, true},
};
const DialogTemplateRegistration kRegistration{{CSetupDlg::IDD, WS_POPUP, 0, {900, 600}, L"Rivozor", kItems}};

// The order in which tabs take the slots from left to right; LayoutTabs expects one recorded slot
// for each entry.
constexpr unsigned long kTabOrder[] = {kTabRealtime, kTabPlayback, kTabConfig, kTabLog};

}  // namespace

BEGIN_MESSAGE_MAP(CSetupDlg, CDialogPopup)
    ON_BN_CLICKED_RANGE(kRealtimeTab, kLogTab, &CSetupDlg::OnTabButton)
    ON_BN_CLICKED(kLanguage, &CSetupDlg::OnLanguage)
    ON_BN_CLICKED(kNVRList, &CSetupDlg::OnNVRList)
    ON_BN_CLICKED(kAbout, &CSetupDlg::OnAbout)
    ON_BN_CLICKED(kMinimise, &CSetupDlg::OnMinimise)
    ON_BN_CLICKED(kClose, &CSetupDlg::OnCloseButton)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_MOVE()
END_MESSAGE_MAP()

CSetupDlg::CSetupDlg(int wndId, CWnd* parent)
    : CDialogPopup(IDD, parent), m_wndId(wndId), m_pDlgNVRList(new CDlgNVRList(this))
{
    TLIB_ASSERT(m_pDlgNVRList);
}

CSetupDlg::~CSetupDlg()
{
    // The window goes while the control members and the popup still exist, because OnMove reads
    // the popup pointer.
    if (::IsWindow(GetSafeHwnd()))
        DestroyWindow();
    TLIB_ASSERT(m_pDlgNVRList);
    delete m_pDlgNVRList;
}

void CSetupDlg::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kLanguage, m_language);
    DDX_Control(dx, kLogTab, m_logTab);
    DDX_Control(dx, kNVRList, m_nvrList);
    DDX_Control(dx, kAbout, m_about);
    DDX_Control(dx, kPlaceholder, m_placeholder);
    DDX_Control(dx, kConfigTab, m_configTab);
    DDX_Control(dx, kPlaybackTab, m_playbackTab);
    DDX_Control(dx, kRealtimeTab, m_realtimeTab);
    DDX_Control(dx, kMinimise, m_minimise);
    DDX_Control(dx, kClose, m_close);
}

// Null for 0 or anything else that is not a single tab's bit, which the tab row's callback relies
// on when no tab is active.
CTsButtonST* CSetupDlg::TabButton(unsigned long bit)
{
    switch (bit) {
    case kTabRealtime: return &m_realtimeTab;
    case kTabPlayback: return &m_playbackTab;
    case kTabConfig: return &m_configTab;
    case kTabLog: return &m_logTab;
    default: return nullptr;
    }
}

BOOL CSetupDlg::OnInitDialog()
{
    // Must come first: the steps below need the controls that DoDataExchange attaches.
    CDialogPopup::OnInitDialog();
    ModifyStyle(0, WS_MINIMIZEBOX);
    SkinButton(&m_close, 3, 1);
    SkinButton(&m_language, 3, 1);
    SkinButton(&m_nvrList, 4, 1);
    SkinButton(&m_minimise, 3, 1);
    SkinButton(&m_about, 3, 1);
    for (unsigned long bit : kTabOrder)
        SkinCtrl(TabButton(bit), 4, 2, 3);
    SkinGenericCtrl(&m_placeholder);
    if (IsCmdLineLanguage())
        m_language.ShowWindow(SW_HIDE);
    // The slots are the buttons' places before any of them is moved. LayoutTabs later moves
    // buttons between slots, so the places could not be read back from the buttons then.
    m_tabSlots.clear();
    for (unsigned long bit : kTabOrder)
        m_tabSlots.push_back(ChildRectInParent(*this, *TabButton(bit)));
    for (unsigned long bit : kTabOrder)
        TabButton(bit)->SetTextColor(0xFFFFFF, 0);
    // From here OnSize has a size to compare with; with an empty layout it moves nothing.
    GetClientRect(&m_layout);
    // m_tabs already holds the new mask, as SetTabs stores it before it calls Create.
    LayoutTabs(m_tabs);
    SetTabRow({kRealtimeTab, kPlaybackTab, kConfigTab, kLogTab}, [this] {
        const CTsButtonST* tab = TabButton(m_activeTab);
        return tab != nullptr ? tab->GetDlgCtrlID() : 0;
    });
    CenterWindow();
    return TRUE;
}

BOOL CSetupDlg::SetTabs(unsigned long ulTabs)
{
    TLIB_ASSERT(ulTabs <= TAB_ALL);
    const unsigned long old = std::exchange(m_tabs, ulTabs);
    // Only the step from no tabs to some creates or shows the window; a window created earlier is
    // reused.
    if (old == 0 && ulTabs != 0) {
        if (!::IsWindow(GetSafeHwnd()) && !Create(IDD, nullptr))
            return FALSE;
        ShowWindow(SW_SHOWNORMAL);
    }
    // The former mask picks the message: a window that had all four tabs (15) ends the program,
    // one with fewer is only hidden.
    if (ulTabs == 0 && ::IsWindow(GetSafeHwnd()))
        PostShellMessage(GetSafeHwnd(), old == TAB_ALL ? kShellEndProgram : kShellHideWindow);
    LayoutTabs(ulTabs);
    return TRUE;
}

void CSetupDlg::SetActiveTab(unsigned long bit)
{
    // Bit 0 means no active tab: it is recorded without touching the pages, so the next
    // SetActiveTab with a real tab runs ShowTab again.
    if (bit != 0 && bit != m_activeTab)
        ShowTab(bit);
    m_activeTab = bit;
}

BOOL CSetupDlg::EnsureTabPage(unsigned long bit)
{
    const CRect place = ChildRectInParent(*this, m_placeholder);
    CDialogChild* page = GetTabPage(bit);
    TLIB_ASSERT(page != nullptr && "pActiveTab");
    if (!::IsWindow(page->GetSafeHwnd()) && !page->Create(TabPageDialog(bit), nullptr))
        return FALSE;
    // A page already in this window needs no placing, since LayoutTabs moves it along with every
    // change of size.
    if (::GetParent(page->GetSafeHwnd()) == GetSafeHwnd())
        return TRUE;
    // Pages are looked up by tab alone, so this one may be new or still sit in another main
    // window; either way it is taken over here.
    page->SetParent(this);
    page->MoveWindow(place.left, place.top, place.Width(), place.Height());
    return TRUE;
}

void CSetupDlg::ShowTab(unsigned long bit)
{
    if (!EnsureTabPage(bit))
        return;
    for (unsigned long each : kTabOrder) {
        CDialogChild* page = GetTabPage(each);
        // Pages that were never created or that sit in another main window are left alone, or
        // showing a tab here would hide a page there.
        if (page == nullptr || !::IsWindow(page->GetSafeHwnd()) || ::GetParent(page->GetSafeHwnd()) != GetSafeHwnd())
            continue;
        page->ShowWindow(each == bit ? SW_SHOW : SW_HIDE);
        TabButton(each)->SetPictureRow(each == bit ? 1 : 0);
    }
    platform::ui::EnterPage(GetTabPage(bit)->GetSafeHwnd());
    UpdateTitle(bit);
}

void CSetupDlg::UpdateTitle(unsigned long bit)
{
    const wchar_t* key = TabTitleKey(bit);
    const std::wstring title = L"Rivozor-" + (key != nullptr ? GetLangText(key) : std::wstring());
    SetTitle(title);
}

// Packs the wanted tabs to the left. With only config and log in the mask, config moves to the
// first slot and log to the second; with all four, they keep the third and fourth.
void CSetupDlg::LayoutTabs(unsigned long tabs)
{
    // Sizes can arrive, and SetTabs can call, before OnInitDialog has recorded the slots.
    if (!::IsWindow(GetSafeHwnd()) || m_tabSlots.size() != 4)
        return;
    const CRect place = ChildRectInParent(*this, m_placeholder);
    size_t slot = 0;
    for (unsigned long bit : kTabOrder) {
        CTsButtonST* button = TabButton(bit);
        if ((tabs & bit) == 0) {
            button->ShowWindow(SW_HIDE);
            button->SetPictureRow(0);
            continue;
        }
        const CRect& to = m_tabSlots[slot++];
        button->MoveWindow(to.left, to.top, to.Width(), to.Height());
        // The realtime and playback buttons take up their slots but are not shown here; their
        // visibility stays as it was.
        if (bit == kTabConfig || bit == kTabLog)
            button->ShowWindow(SW_SHOW);
        CDialogChild* page = GetTabPage(bit);
        if (::IsWindow(page->GetSafeHwnd()) && ::GetParent(page->GetSafeHwnd()) == GetSafeHwnd())
            page->MoveWindow(place.left, place.top, place.Width(), place.Height());
    }
}

void CSetupDlg::OnTabButton(UINT id)
{
    unsigned long bit = 0;
    switch (id) {
    case kRealtimeTab: bit = kTabRealtime; break;
    case kPlaybackTab: bit = kTabPlayback; break;
    case kConfigTab: bit = kTabConfig; break;
    case kLogTab: bit = kTabLog; break;
    // The message map's range 1244 to 1248 also covers 1247, the placeholder, which is no tab.
    default: return;
    }
    if (bit != m_activeTab)
        SetActiveTab(bit);
}

void CSetupDlg::OnLanguage()
{
    CDlgSelLang picker(this);
    picker.DoModal();
}

void CSetupDlg::OnAbout()
{
    CDlgAbout about(this);
    about.DoModal();
}

CPoint CSetupDlg::NVRListPlace() const
{
    CRect window;
    GetWindowRect(&window);
    // A window with its right edge at 1000 and its top at 50 puts the popup at (783, 87).
    return CPoint(window.right - 217, window.top + 37);
}

void CSetupDlg::PlaceNVRList()
{
    const CPoint to = NVRListPlace();
    m_pDlgNVRList->SetWindowPos(nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSetupDlg::OnNVRList()
{
    // The popup's window is made on the first click and then kept; later clicks only toggle it. It
    // is placed before it is shown, so it does not appear elsewhere first.
    if (!::IsWindow(m_pDlgNVRList->GetSafeHwnd()) && !m_pDlgNVRList->Create(CDlgNVRList::IDD, this))
        return;
    PlaceNVRList();
    m_pDlgNVRList->ShowWindow(m_pDlgNVRList->IsWindowVisible() ? SW_HIDE : SW_SHOW);
}

void CSetupDlg::OnMinimise()
{
    if (!IsIconic())
        ShowWindow(SW_MINIMIZE);
}

void CSetupDlg::OnCloseButton()
{
    // Only a window with every tab asks, since closing it ends the program. The busy count is read
    // after the answer, and any popup still counted keeps the window open.
    if (m_tabs == TAB_ALL) {
        if (ShowMessageTitled(GetLangText(IDS_QUIT_CONFIRM), GetLangText(IDS_QUIT), 1) != IDOK)
            return;
        if (CMainWndMgr::Instance().GetBusy() > 0)
            return;
    }
    // The manager sees that this window has tabs and so takes its closing branch, whatever mask is
    // passed.
    CMainWndMgr::Instance().OnTabs(m_tabs, 1, m_wndId);
}

void CSetupDlg::OnClose()
{
    // Restores a minimised window first, so that the question is asked over a visible one. The
    // base handler is not called: the window is closed only by way of the manager.
    ShowWindow(SW_SHOWNORMAL);
    OnCloseButton();
}

void CSetupDlg::OnSize(UINT type, int cx, int cy)
{
    CDialogPopup::OnSize(type, cx, cy);
    if (IsIconic())
        return;
    // The change is a difference added to the current places: growing from 900 by 600 to 1000 by
    // 650 widens the placeholder by 100, heightens it by 50 and moves the four buttons right by
    // 100.
    const CSize change = TakeLayoutChange(m_layout, type, cx, cy);
    if (change.cx == 0 && change.cy == 0)
        return;
    InflateChild(&m_placeholder, 0, 0, change.cx, change.cy);
    for (CWnd* button : {static_cast<CWnd*>(&m_nvrList), static_cast<CWnd*>(&m_about),
                         static_cast<CWnd*>(&m_minimise), static_cast<CWnd*>(&m_close)})
        OffsetChild(button, change.cx, 0);
    Invalidate();
    // Last, because it reads the placeholder's new rectangle to size the pages.
    LayoutTabs(m_tabs);
}

void CSetupDlg::OnMove(int x, int y)
{
    CDialogPopup::OnMove(x, y);
    // A hidden popup can be left behind, as OnNVRList places it again before showing it.
    if (::IsWindow(m_pDlgNVRList->GetSafeHwnd()) && m_pDlgNVRList->IsWindowVisible())
        PlaceNVRList();
}
