/*
 * Carries the requesting window in wParam and the code in lParam, without waiting for an answer.
 */
#include "ShellMessage.h"

#include "ui/CWinApp.h"

bool PostShellMessage(HWND window, LPARAM code)
{
    CWnd* main_window = AfxGetMainWnd();
    return main_window != nullptr && ::IsWindow(main_window->GetSafeHwnd()) &&
           ::PostMessageW(main_window->GetSafeHwnd(), WM_SHELL, reinterpret_cast<WPARAM>(window), code);
}
