/*
 * Subclasses a list header through the shared FixedHeader functions; installing and forwarding
 * must name the same window property.
 */
#include "SysHeaderProc.h"

#include "FixedHeader.h"

namespace {
constexpr const wchar_t* kPreviousProc = L"EthInfoHeadProc";
}

void FixSysInfoHeader(HWND header)
{
    FixHeaderColumns(header, kPreviousProc, &SysInfoHeaderProc);
}

LRESULT SysInfoHeaderProc(HWND header, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FixedHeaderMessage(kPreviousProc, header, message, wParam, lParam);
}
