#pragma once
// The per-thread last-error value that the Win32-shaped calls set on failure.

#include "platform/core/win32_types.h"

DWORD GetLastError();
void SetLastError(DWORD code);
