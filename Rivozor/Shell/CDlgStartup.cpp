/*
 * Hosts the NVR selection page in a popup and acts on the program-wide shell messages. The page is
 * created in start mode over a placeholder control, so opening this window also starts discovery.
 * When an NVR is chosen the page hides this window without closing it, and OnShell later brings it
 * back or ends the dialog.
 */
#include "CDlgStartup.h"

#include "CNVRCommand.h"
#include "MainWndMgr.h"
#include "ShellMessage.h"
#include "gdi/icons.h"
#include "ui/CPaintDC.h"
#include "ui/CWinApp.h"
#include "PageLayout.h"
#include "ui/dialog_template.h"

namespace {

enum : int { kPlaceholder = 1242, kClose = 1105 };
constexpr UINT kProgramIcon = 128;

// The close button is made last, after the place of the page that goes in before it: the window
// opens on the NVR tree, and Tab meets the close button before the tree all the same, as shown.
const DialogItem kItems[] = {
    {kPlaceholder, WC_STATICW, SS_LEFT, {10, 40, 350, 470}, true},
    {kClose, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, {332, 5, 352, 25}},
};
const DialogTemplateRegistration kRegistration{{CDlgStartup::IDD, WS_POPUP, 0, {360, 480}, L"Rivozor", kItems}};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgStartup, CDialogPopup)
    ON_BN_CLICKED(kClose, &CDlgStartup::OnCloseButton)
    ON_MESSAGE(WM_SHELL, &CDlgStartup::OnShell)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDlgStartup::CDlgStartup(CWnd* parent)
    : CDialogPopup(IDD, parent), m_page(true, this),
      m_icon(LoadIconW(AfxGetInstanceHandle(), MakeIconResource(kProgramIcon)))
{
}

CDlgStartup::~CDlgStartup()
{
    // The window goes while the icon and the page object still exist: the window uses the icon,
    // and the page's own OnDestroy has to run to stop the hub.
    if (::IsWindow(GetSafeHwnd()))
        DestroyWindow();
    if (m_icon != nullptr)
        DestroyIcon(m_icon);
}

void CDlgStartup::DoDataExchange(CDataExchange* dx)
{
    CDialogPopup::DoDataExchange(dx);
    DDX_Control(dx, kPlaceholder, m_placeholder);
    DDX_Control(dx, kClose, m_close);
}

BOOL CDlgStartup::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    SkinButton(&m_close, 3, 1);
    SkinStatic(&m_placeholder);
    const CRect place = ChildRectInParent(*this, m_placeholder);
    // By the control tables the placeholder is 340 by 430 and the page 250 by 383. The move must
    // follow Create, where the page records its first size, so that its OnSize sees a growth of 90
    // by 47 and spreads its controls.
    if (m_page.Create(CDlgSelectNVR::IDD, this)) {
        m_page.MoveWindow(place.left, place.top, place.Width(), place.Height());
        m_page.ShowWindow(SW_SHOW);
    }
    SetRoundRegion(15, 15, 0);
    SetWindowText(L"Rivozor");
    SetTitle(L"Rivozor");
    return TRUE;
}

void CDlgStartup::OnCloseButton() { EndDialog(IDCANCEL); }

// The command travels in lparam; wparam matters only to kShellHideWindow, which reads it as a
// window handle and tests it, since the window may be gone by the time the message is handled.
LRESULT CDlgStartup::OnShell(WPARAM wparam, LPARAM lparam)
{
    switch (lparam) {
    case kShellEndProgram:
        CMainWndMgr::Instance().DestroyAll();
        EndDialog(IDOK);
        break;
    case kShellHideWindow:
        if (HWND window = reinterpret_cast<HWND>(wparam); ::IsWindow(window))
            ::ShowWindow(window, SW_HIDE);
        break;
    case kShellBackToList:
        // The main windows are reset before this one is shown again, and the search comes last so
        // that the tree is refreshed for the returning user.
        CMainWndMgr::Instance().Reset();
        ShowWindow(SW_SHOW);
        CNVRCommand::Instance().SearchNow();
        break;
    default: break;
    }
    return 0;
}

void CDlgStartup::OnPaint()
{
    if (!IsIconic()) {
        CDialogPopup::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    int width = 0, height = 0;
    platform::IconSize(m_icon, width, height);
    // Centres the icon, with the added 1 rounding an odd remainder up: a 32 pixel icon in a 37
    // pixel client area starts at (37 - 32 + 1) / 2 = 3.
    DrawIcon(dc.GetSafeHdc(), (client.Width() - width + 1) / 2, (client.Height() - height + 1) / 2, m_icon);
}
