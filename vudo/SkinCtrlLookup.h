#pragma once

#include "gdi/gdi_handles.h"
#include "platform/core/win32_types.h"

#include <string>

// What the skin layout gives one control, by (module id, control id).
std::wstring GetSkinCtrlText(int module_id, int control_id);
std::wstring GetSkinCtrlTips(int module_id, int control_id);
// Borrowed from the picture cache; null when the entry names no picture.
HBITMAP GetSkinCtrlPicture(int module_id, int control_id);
HBITMAP GetSkinCtrlPicture2(int module_id, int control_id);
// (0, 0, -1, -1) when the layout has no rectangle for the pair.
RECT GetSkinCtrlRect(int module_id, int control_id);
