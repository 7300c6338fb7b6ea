#include "CSetupApp.h"

#include "CDlgStartup.h"
#include "RunningGuard.h"
#include "platform/windows/quit_signals.h"

BOOL CSetupApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();
    m_gdiplusInput = new Gdiplus::GdiplusStartupInput(nullptr, FALSE, FALSE);
    Gdiplus::GdiplusStartup(&m_gdiplusToken, m_gdiplusInput, nullptr);
    if (!AfxOleInit())
        return FALSE;
    RunningGuard guard;
    if (!guard.IsFirstInstance())
        return FALSE;
    CDlgStartup startup(nullptr);
    // The session ending or Ctrl+C in a terminal ends the run as Quit does, without its question.
    const platform::QuitSignalWatch quit(&EndAllModalLoops);
    m_pMainWnd = &startup;
    startup.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

int CSetupApp::ExitInstance()
{
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    delete m_gdiplusInput;
    m_gdiplusInput = nullptr;
    return CWinApp::ExitInstance();
}
