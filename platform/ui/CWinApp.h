#pragma once
// The application object: exactly one, built during static initialisation. The program's
// main (see RunWinApp) makes the toolkit's application, gives the object the command line
// and runs InitInstance; when it returns TRUE the message loop runs until WM_QUIT is posted
// (PostQuitMessage), and ExitInstance's result is the process's exit status either way.
//
// An exception that reaches the event loop while the application runs is not the end of the
// process: every top-level window is destroyed, so every modal loop returns, and the exception
// is thrown again from where the outermost loop was entered, so that the scopes of
// InitInstance undo what they set up. RunWinApp reports it and ends with status 1.

#include "ui/CWnd.h"

#include <cstdint>
#include <exception>
#include <string>

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();

    // Window-look switches of the framework; nothing to switch here.
    BOOL Enable3dControls() { return TRUE; }

    CWnd* m_pMainWnd = nullptr;
    // The arguments after the program path, joined by single spaces.
    std::wstring m_strCmdLine;
    LPCWSTR m_lpCmdLine = L"";
    HINSTANCE m_hInstance = nullptr;

    // Throws the exception that reached the event loop, if one did (see above). Modal loops
    // of the application call it when they return.
    static void RethrowLoopException();

    // The arguments after the program path, as one text.
    void SetCommandLine(const std::wstring& arguments);
    // InitInstance, then Run or ExitInstance, with the exception handling above; the exit
    // status. Needs the toolkit's application (RunWinApp makes it).
    int Main();

private:
    int m_exitCode = 0;
};

// The one application object; null before it is built and after it is destroyed.
CWinApp* AfxGetApp();
// The application's main window (m_pMainWnd), or null.
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// Ends the message loop of Run with this exit code.
void PostQuitMessage(int exit_code);
// Destroys every top-level window of the calling thread and cancels the toolkit's own dialogs
// (file choosers), so that every modal loop returns: a run that ends without its user.
void EndAllModalLoops();

// Runs the application object (see above); main returns its result.
int RunWinApp(int argc, char** argv);

// The container, OLE, COM and GDI+ start-ups of the framework: nothing is needed for them
// here, so they succeed and keep nothing.
void AfxEnableControlContainer();
BOOL AfxOleInit();
using HRESULT = LONG;
constexpr HRESULT S_OK = 0;
HRESULT CoInitialize(void* reserved);
void CoUninitialize();

namespace Gdiplus {
using DebugEventProc = void (*)(int level, char* message);
struct GdiplusStartupInput {
    explicit GdiplusStartupInput(DebugEventProc callback = nullptr, BOOL suppress_thread = FALSE,
                                 BOOL suppress_codecs = FALSE)
        : GdiplusVersion(1), DebugEventCallback(callback), SuppressBackgroundThread(suppress_thread),
          SuppressExternalCodecs(suppress_codecs)
    {
    }
    std::uint32_t GdiplusVersion;
    DebugEventProc DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
};
struct GdiplusStartupOutput;
enum Status { Ok = 0 };
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);
}  // namespace Gdiplus
