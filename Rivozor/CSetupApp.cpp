#include "CSetupApp.h"

#include "CDlgStartup.h"
#include "ProcessSetup.h"
#include "RunningGuard.h"
#include "UnansweredStart.h"
#include "platform/windows/display_loss.h"
#include "platform/windows/quit_signals.h"
#include "platform/windows/show_requests.h"
#include "ui/bring_to_front.h"

#include <optional>
#include <string>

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
    const platform::QuitSignalWatch quit([this] { OnQuitSignal(); });
    if (m_refusal) {
        // The language and the message box, without the lock.
        ProcessInit();
        ShowRefusedStart(*m_refusal);
        ProcessFini();
        m_exitStatus = 1;
        return FALSE;
    }
    std::optional<RunningGuard> guard(std::in_place, &platform::ui::BringToFront);
    if (const std::optional<StartRefusal>& refusal = guard->Refusal()) {
        SayRefusedStart(*refusal);
        ShowRefusedStart(*refusal);
        m_exitStatus = 1;
        return FALSE;
    }
    if (!guard->IsFirstInstance()) {
        // Started again from the menu: the user wants the program, so the running copy comes to
        // the front; one that does not answer leaves the user with nothing unless told.
        const std::string socket = RunningGuard::SocketPath();
        const platform::ShowAnswer answer = platform::AskToShow(socket, kShowAnswerMs);
        if (answer.kind != platform::ShowAnswer::Kind::Shown) {
            TellUnansweredStart(answer, socket, RunningGuard::LockFolderVariable(), guard->RunningProcess());
            m_exitStatus = 1;
        }
        return FALSE;
    }
    CDlgStartup startup(nullptr);
    // The display gone, the toolkit ends the process from inside the loop below, which never
    // returns here: the run ends then as it does on the way out (the guard takes its socket).
    const platform::DisplayLossWatch lost([&] {
        EndAllModalLoops();
        m_pMainWnd = nullptr;
        guard.reset();
    });
    m_pMainWnd = &startup;
    startup.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

void CSetupApp::OnQuitSignal() { EndAllModalLoops(); }

int CSetupApp::ExitInstance()
{
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
    delete m_gdiplusInput;
    m_gdiplusInput = nullptr;
    const int status = CWinApp::ExitInstance();
    return status != 0 ? status : m_exitStatus;
}
