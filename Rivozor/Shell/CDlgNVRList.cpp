#include "CDlgNVRList.h"

#include "CDlgSelectNVR.h"
#include "CNVRCommand.h"
#include "PageLayout.h"
#include "ui/dialog_template.h"

namespace {

enum : int { kBack = 1299, kPlaceholder = 1297 };

// The back button is made last, after the place of the page that goes in before it: the list
// opens on the NVR tree, and Tab meets the back button before the tree all the same, as shown.
const DialogItem kItems[] = {
    {kPlaceholder, WC_STATICW, SS_LEFT, {5, 32, 255, 415}, true},
    {kBack, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {222, 5, 250, 25}},
};
const DialogTemplateRegistration kRegistration{{CDlgNVRList::IDD, WS_POPUP, WS_EX_TOOLWINDOW, {260, 420}, L"", kItems}};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNVRList, CDialogPopup)
    ON_BN_CLICKED(kBack, &CDlgNVRList::OnBack)
    ON_WM_SHOWWINDOW()
    ON_WM_SIZE()
    ON_WM_MOVE()
END_MESSAGE_MAP()

CDlgNVRList::CDlgNVRList(CWnd* parent) : CDialogPopup(IDD, parent), m_page(new CDlgSelectNVR(false, this)) {}

CDlgNVRList::~CDlgNVRList()
{
    if (::IsWindow(GetSafeHwnd()))
        DestroyWindow();
    delete m_page;
}

void CDlgNVRList::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kBack, m_back);
    DDX_Control(dx, kPlaceholder, m_placeholder);
}

BOOL CDlgNVRList::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SkinStatic(&m_placeholder);
    SkinButton(&m_back, 3, 1);
    if (!::IsWindow(m_page->GetSafeHwnd()) && m_page->Create(CDlgSelectNVR::IDD, this)) {
        PlacePage();
        m_page->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CDlgNVRList::PlacePage()
{
    if (!::IsWindow(m_page->GetSafeHwnd()) || !::IsWindow(m_placeholder.GetSafeHwnd()))
        return;
    const CRect place = ChildRectInParent(*this, m_placeholder);
    m_page->MoveWindow(place.left, place.top, place.Width(), place.Height());
}

void CDlgNVRList::OnBack() { ShowWindow(SW_HIDE); }

void CDlgNVRList::OnShowWindow(BOOL show, UINT status)
{
    CDialogPopup::OnShowWindow(show, status);
    if (!show)
        return;
    CNVRCommand::Instance().SearchNow();
    // Shown again by the main window's button, which keeps the focus, the list takes it on its
    // tree as when it was made: no key would reach the list otherwise.
    if (::IsWindow(m_page->Tree().GetSafeHwnd()))
        m_page->Tree().SetFocus();
}

void CDlgNVRList::OnSize(UINT type, int cx, int cy)
{
    CDialogPopup::OnSize(type, cx, cy);
    SetRoundRegion(15, 15, 2);
}

void CDlgNVRList::OnMove(int x, int y)
{
    CDialogPopup::OnMove(x, y);
    PlacePage();
}
