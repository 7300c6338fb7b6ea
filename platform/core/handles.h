#pragma once
// Kernel-object handles: threads, events and files share one handle space and CloseHandle.
// Handle values are never reused, so a stale handle is refused rather than misread.

#include "platform/core/win32_types.h"

BOOL CloseHandle(HANDLE handle);
