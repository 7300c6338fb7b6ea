#pragma once
// Layered top-level windows with a colour key: where the window and its children show that
// colour, the desktop shows through.

#include "ui/messages.h"

constexpr DWORD LWA_COLORKEY = 0x1;
constexpr DWORD LWA_ALPHA = 0x2;

// Only LWA_COLORKEY is supported (the alpha is ignored); FALSE for a window without
// WS_EX_LAYERED or a child window.
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
