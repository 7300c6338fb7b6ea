/*
 * Owns the main windows and opens or closes them by id. OnTabs does both, judging by the window's
 * present tab mask, and Instance builds the manager on first use, also after a Release.
 */
#include "MainWndMgr.h"

#include "CSetupDlg.h"
#include "TabPages.h"

namespace {

std::unique_ptr<CMainWndMgr>& Manager()
{
    static std::unique_ptr<CMainWndMgr> manager;
    return manager;
}

}  // namespace

IMainWndMgr& CMainWndMgr::Instance()
{
    std::unique_ptr<CMainWndMgr>& manager = Manager();
    if (manager == nullptr)
        manager = std::make_unique<CMainWndMgr>();
    return *manager;
}

void CMainWndMgr::Release() { Manager().reset(); }

CMainWndMgr::CMainWndMgr() { MakeWindows(); }

CMainWndMgr::~CMainWndMgr()
{
    DestroyAll();
    m_windows.clear();
}

void CMainWndMgr::MakeWindows()
{
    for (int id = 0; id < 4; ++id)
        m_windows[id] = std::make_unique<CSetupDlg>(id, nullptr);
}

CSetupDlg* CMainWndMgr::GetWindow(int wndId)
{
    const auto found = m_windows.find(wndId);
    return found == m_windows.end() ? nullptr : found->second.get();
}

void CMainWndMgr::OnTabs(unsigned long ulTabs, int, int wndId)
{
    CSetupDlg* window = GetWindow(wndId);
    if (window == nullptr)
        return;
    // Opening needs a closed window and the full mask; any other request closes the window,
    // including the full mask sent to one that is open.
    if (window->GetTabs() == 0 && ulTabs == TAB_ALL) {
        window->SetTabs(TAB_ALL);
        window->SetActiveTab(kTabConfig);
        return;
    }
    window->SetTabs(0);
    window->SetActiveTab(0);
}

void CMainWndMgr::DestroyAll()
{
    for (auto& [id, window] : m_windows) {
        if (::IsWindow(window->GetSafeHwnd()))
            window->DestroyWindow();
    }
}

void CMainWndMgr::Reset()
{
    // Windows go before the pages are made anew, since destroying a window also destroys the page
    // windows inside it.
    DestroyAll();
    m_windows.clear();
    MakeWindows();
    RecreateRealtimePage();
    RecreatePlaybackPage();
    RecreateConfigPage();
}
