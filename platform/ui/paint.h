#pragma once
// Painting a window. The layer paints a window when the toolkit asks (after InvalidateRect,
// showing, resizing): WM_NCPAINT for the frame when it has one, then WM_PAINT for the client
// area. A WM_PAINT handler draws through BeginPaint/EndPaint (CPaintDC), whose DC draws on
// the client area, (0, 0) at its top-left; BeginPaint sends WM_ERASEBKGND first. What is not
// drawn stays transparent: the parent's pixels show through.

#include "gdi/dc.h"
#include "ui/messages.h"

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// During WM_NCPAINT: a DC of the whole window, (0, 0) at the window's top-left. At other times
// a DC for measuring only. Give it back with ReleaseDC.
HDC GetWindowDC(HWND window);
