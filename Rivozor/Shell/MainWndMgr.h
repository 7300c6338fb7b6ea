#pragma once
// The process-wide main window manager: four main windows (ids 0 to 3), of which the program
// opens only window 0, with every tab; and the busy count of modal popups.

#include "IMainWndMgr.h"

#include <map>
#include <memory>

class CWnd;
class CSetupDlg;

class CMainWndMgr : public IMainWndMgr {
public:
    static IMainWndMgr& Instance();
    // The manager's windows and objects go before the process set-up is undone: nothing of it
    // may wait for the exit-time destructors, after the platform is gone.
    static void Release();

    void OnTabs(unsigned long ulTabs, int mode, int wndId) override;
    void DestroyAll() override;
    void Reset() override;
    int IncBusy() override { return ++m_busy; }
    int DecBusy() override { return --m_busy; }
    int GetBusy() override { return m_busy; }

    // Window wndId's object, null for another id.
    CSetupDlg* GetWindow(int wndId);

    CMainWndMgr();
    virtual ~CMainWndMgr();

private:
    void MakeWindows();

    int m_busy = 0;
    std::map<int, std::unique_ptr<CSetupDlg>> m_windows;
};
