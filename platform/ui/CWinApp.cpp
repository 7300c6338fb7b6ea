/*
 * Runs the application object from start to exit status. RunWinApp builds the toolkit application
 * and the command line, then calls Main, which runs InitInstance and the event loop. An exception
 * caught inside the loop is parked in loop_exception while windows are torn down, and is thrown
 * again once the loop has returned. The application pointer and the parked exception are shared by
 * the functions here without a lock.
 */
#include "ui/CWinApp.h"

#include "platform/core/dispatch_guard.h"
#include "platform/text/codepage.h"
#include "platform/windows/application.h"
#include "platform/windows/window_registry.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QThread>

#include <cstdio>

namespace {

// Set by the constructor of CWinApp, which is how RunWinApp finds an object it never names.
CWinApp* the_app = nullptr;
std::exception_ptr loop_exception;

// Stands for the executable; never dereferenced.
HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x400000));

}  // namespace

// Every top-level window of this thread: destroying one takes its children and the popups
// it owns along, and ends the modal loop running for it. The toolkit's own dialogs and menus
// run loops of their own.
void EndAllModalLoops()
{
    // Collected under the lock and destroyed after its release, so destruction neither runs under
    // the lock nor changes the list being walked.
    std::vector<HWND> windows;
    {
        auto& registry = platform::detail::WindowRegistry::Instance();
        auto lock = registry.Lock();
        for (HWND window : registry.ChildrenOf(nullptr)) {
            const platform::detail::WindowRecord* record = registry.Find(window);
            if (record != nullptr && record->thread == QThread::currentThread())
                windows.push_back(window);
        }
    }
    for (HWND window : windows)
        ::DestroyWindow(window);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget); dialog != nullptr && dialog->isVisible())
            dialog->reject();
        else if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible())
            menu->close();
    }
}

namespace {

void OnLoopException(const std::exception_ptr& error)
{
    // The first exception wins; later ones, such as those raised while windows are torn down, are
    // dropped.
    if (!loop_exception)
        loop_exception = error;
    // Ends the nested loops before the main loop is told to quit.
    EndAllModalLoops();
    platform::Application::Quit(1);
}

void Report(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rivozor: unhandled exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "rivozor: unhandled exception\n");
    }
    std::fflush(stderr);
}

}  // namespace

CWinApp::CWinApp() { the_app = this; }

CWinApp::~CWinApp()
{
    // A newer object may have taken the place, and its pointer must stay.
    if (the_app == this)
        the_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run()
{
    const int code = platform::Application::Exec();
    // Throws before ExitInstance is reached; the handler in Main then calls it instead.
    RethrowLoopException();
    m_exitCode = code;
    return ExitInstance();
}

int CWinApp::ExitInstance() { return m_exitCode; }

void CWinApp::RethrowLoopException()
{
    // The exchange empties the slot before the throw, so one exception is not thrown twice.
    if (loop_exception)
        std::rethrow_exception(std::exchange(loop_exception, nullptr));
}

CWinApp* AfxGetApp() { return the_app; }
CWnd* AfxGetMainWnd() { return the_app != nullptr ? the_app->m_pMainWnd : nullptr; }
HINSTANCE AfxGetInstanceHandle() { return kInstance; }

void PostQuitMessage(int exit_code) { platform::Application::Quit(exit_code); }

void CWinApp::SetCommandLine(const std::wstring& arguments)
{
    m_strCmdLine = arguments;
    // Points into m_strCmdLine, so it must be set again whenever that string changes.
    m_lpCmdLine = m_strCmdLine.c_str();
}

int CWinApp::Main()
{
    m_hInstance = kInstance;
    platform::SetUnhandledExceptionHandler(&OnLoopException);
    int status = 0;
    try {
        status = InitInstance() ? Run() : ExitInstance();
    } catch (...) {
        Report(std::current_exception());
        // Called for its cleanup; its result is dropped, as a failed run ends with 1.
        ExitInstance();
        status = 1;
    }
    platform::SetUnhandledExceptionHandler(nullptr);
    // Drops an exception that was parked but not rethrown, so it can't surface in a later run.
    loop_exception = nullptr;
    m_pMainWnd = nullptr;
    return status;
}

int RunWinApp(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 1;
    platform::Application application(argc, argv, platform::Application::Kind::Windows);
    std::wstring arguments;
    // Skips the program path. Quoting is not restored: the arguments `a` and `b c` become `a b c`.
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            arguments += L' ';
        arguments += platform::DecodeCodePage(CP_ACP, argv[i]);
    }
    app->SetCommandLine(arguments);
    // The toolkit application is a local of this function, so it outlives everything Main does.
    return app->Main();
}

void AfxEnableControlContainer() {}
BOOL AfxOleInit() { return TRUE; }
HRESULT CoInitialize(void*) { return S_OK; }
void CoUninitialize() {}

namespace Gdiplus {
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput*, GdiplusStartupOutput*)
{
    // Just a non-zero mark; GdiplusShutdown ignores it.
    if (token != nullptr)
        *token = 1;
    return Ok;
}
void GdiplusShutdown(ULONG_PTR) {}
}  // namespace Gdiplus
