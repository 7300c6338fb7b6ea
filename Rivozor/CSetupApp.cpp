#include "CSetupApp.h"

#include "CDlgStartup.h"
#include "RunningGuard.h"
#include "platform/windows/display_loss.h"
#include "platform/windows/quit_signals.h"
#include "platform/windows/show_requests.h"
#include "ui/bring_to_front.h"

#include <optional>

namespace {
// How long a second start waits for the running copy's answer.
constexpr int kShowAnswerMs = 1000;
}  // namespace

BOOL CSetupApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();
    m_gdiplusInput = new Gdiplus::GdiplusStartupInput(nullptr, FALSE, FALSE);
    Gdiplus::GdiplusStartup(&m_gdiplusToken, m_gdiplusInput, nullptr);
    if (!AfxOleInit())
        return FALSE;
    std::optional<RunningGuard> guard(std::in_place);
    if (!guard->IsFirstInstance()) {
        // Started again from the menu: the user wants the program, so the running copy comes to the front.
        platform::AskToShow(RunningGuard::SocketPath(), kShowAnswerMs);
        return FALSE;
    }
    CDlgStartup startup(nullptr);
    // The session ending or Ctrl+C in a terminal ends the run as Quit does, without its question.
    const platform::QuitSignalWatch quit(&EndAllModalLoops);
    // Gone before the lock is let go, so that the next copy's socket is never removed.
    std::optional<platform::ShowRequestListener> shows(std::in_place, RunningGuard::SocketPath(),
                                                       &platform::ui::BringToFront);
    // The display gone, the toolkit ends the process from inside the loop below, which never
    // returns here: the run ends then as it does on the way out.
    const platform::DisplayLossWatch lost([&] {
        EndAllModalLoops();
        m_pMainWnd = nullptr;
        shows.reset();
        guard.reset();
    });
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
