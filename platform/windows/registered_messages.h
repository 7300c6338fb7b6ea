#pragma once
// Messages registered by name: every name gets one number for the life of the process, the
// same on every thread, from 0xC000 to 0xFFFF; 0 when the name is empty or the range is spent.

#include "platform/core/win32_types.h"

UINT RegisterWindowMessageW(LPCWSTR name);
