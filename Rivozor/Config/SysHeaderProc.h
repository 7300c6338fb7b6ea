#pragma once
// The figures list's header keeps its column widths: its window procedure is replaced by one
// that shows no sizing cursor and swallows a press on a divider. The replaced procedure is kept
// in the header's window property "EthInfoHeadProc".

#include "platform/windows/window.h"

void FixHeaderColumns(HWND header);
LRESULT SysInfoHeaderProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam);
