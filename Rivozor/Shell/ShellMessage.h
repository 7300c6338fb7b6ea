#pragma once
// The shell message: how the main window and the selection page ask the start window (the
// application's main window) to end the program, to hide a main window or to go back to the
// NVR list.

#include "ui/messages.h"

constexpr UINT WM_SHELL = WM_USER + 1;

enum ShellCode : LPARAM {
    kShellEndProgram = 2,  // a main window with every tab closed
    kShellHideWindow = 3,  // a main window with fewer tabs closed: hide the window of wParam
    kShellBackToList = 4,  // the active NVR vanished
};

// Posts the shell message to the application's main window; false when there is none.
bool PostShellMessage(HWND window, LPARAM code);
