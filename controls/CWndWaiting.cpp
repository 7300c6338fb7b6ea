/*
 * Runs a modal, colour-keyed popup that plays an animation. Show stores the rectangle and blocks
 * in DoModal, OnInitDialog places the window and starts the picture, and Hide ends the loop so
 * that Show can clean up. One process-wide object holds the state, so Hide has to be called while
 * Show is still waiting, from a handler run by the modal loop.
 */
#include "CWndWaiting.h"

#include "AppPaths.h"
#include "gdi/dc.h"
#include "ui/layered.h"

namespace {

const DialogTemplateRegistration kRegistration{{CWndWaiting::IDD, WS_POPUP, 0, {280, 150}, L"", {}}};

} // namespace

BEGIN_MESSAGE_MAP(CWndWaiting, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CWndWaiting& CWndWaiting::Instance()
{
    static CWndWaiting instance;
    return instance;
}

CWndWaiting::CWndWaiting() : CDialog(IDD, nullptr) {}

std::wstring CWndWaiting::GetPicturePath() { return GetAppFolderW() + L"/RivozorSkin/wait.gif"; }

CWndWaiting::~CWndWaiting() = default;

bool CWndWaiting::IsOpen() const { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }

void CWndWaiting::Show(const RECT& rect)
{
    if (IsOpen())
        EndDialog(IDCANCEL);
    if (!CanReadFileW(GetPicturePath()))
        return;
    // Set before DoModal, since OnInitDialog reads it to place the window.
    m_rect = rect;
    DoModal();
    // However the window went, its animation goes with it; the brush too, so that the
    // process-wide object holds nothing of the drawing layer when the program ends.
    m_animation.reset();
    if (m_keyBrush != nullptr) {
        ::DeleteObject(m_keyBrush);
        m_keyBrush = nullptr;
    }
}

void CWndWaiting::Hide()
{
    if (!IsOpen())
        return;
    // Dropped while the dialog still exists, so the animation's child window and timer are removed
    // before their parent.
    m_animation.reset();
    EndDialog(IDOK);
}

BOOL CWndWaiting::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The layered style has to be on before the colour key can be set.
    ModifyStyleEx(0, WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(m_hWnd, kKeyColour, 0, LWA_COLORKEY);
    m_animation = std::make_unique<ImageEx>(GetPicturePath().c_str(), FALSE);
    MoveWindow(m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top, TRUE);
    const int width = m_rect.right - m_rect.left;
    const int height = m_rect.bottom - m_rect.top;
    // Centres the picture: 100 pixels wide in a 280-pixel window starts at 90.
    m_animation->InitAnimation(m_hWnd, (width - static_cast<int>(m_animation->GetWidth())) / 2,
                               (height - static_cast<int>(m_animation->GetHeight())) / 2);
    return TRUE;
}

HBRUSH CWndWaiting::OnCtlColor(CDC* dc, CWnd* window, UINT kind)
{
    if (kind != CTLCOLOR_DLG)
        return CDialog::OnCtlColor(dc, window, kind);
    // Made once and kept: the system does not free a brush returned from here, so Show deletes it.
    if (m_keyBrush == nullptr)
        m_keyBrush = ::CreateSolidBrush(kKeyColour);
    return m_keyBrush;
}
