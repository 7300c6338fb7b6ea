#pragma once
// The figures list's header keeps its column widths (see FixedHeader.h); the replaced procedure
// is kept in the header's window property "EthInfoHeadProc".

#include "platform/windows/window.h"

void FixSysInfoHeader(HWND header);
LRESULT SysInfoHeaderProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam);
