#pragma once
// The application object: starts the client, runs the start window as the program's main
// loop and ends it again, in that order.

#include "RefusedStart.h"
#include "ui/CWinApp.h"

#include <optional>

class CSetupApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;

    // Before the run: the start was refused, and InitInstance shows the box of it alone.
    void ShowRefusal(const StartRefusal& refusal) { m_refusal = refusal; }

protected:
    // The session ending or Ctrl+C in a terminal: the run ends as Quit does, without its
    // question; the box of a second start too.
    virtual void OnQuitSignal();

private:
    Gdiplus::GdiplusStartupInput* m_gdiplusInput = nullptr;
    ULONG_PTR m_gdiplusToken = 0;
    // 1 when a second start could not bring the running copy to the front, or the start was
    // refused.
    int m_exitStatus = 0;
    std::optional<StartRefusal> m_refusal;
};
