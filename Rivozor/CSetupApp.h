#pragma once
// The application object: starts the client, runs the start window as the program's main
// loop and ends it again, in that order.

#include "ui/CWinApp.h"

class CSetupApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;

protected:
    // The session ending or Ctrl+C in a terminal: the run ends as Quit does, without its
    // question; the box of a second start too.
    virtual void OnQuitSignal();

private:
    Gdiplus::GdiplusStartupInput* m_gdiplusInput = nullptr;
    ULONG_PTR m_gdiplusToken = 0;
    // 1 when a second start could not bring the running copy to the front.
    int m_exitStatus = 0;
};
