#pragma once
// Icons: a picture with transparent parts, loaded from the program's icon files, set on a
// top-level window (WM_SETICON) and drawn into a DC. An icon resource N is the file
// icon<N>.bmp in the icon folder; its pixels of pure magenta (255, 0, 255) are transparent.
// A handle stays valid until DestroyIcon; icons belong to the UI thread.

#include "gdi_handles.h"

#include <cstdint>
#include <string>

inline LPCWSTR MakeIconResource(std::uintptr_t id) { return reinterpret_cast<LPCWSTR>(id); }

// Only numbered resources exist: null for a name, a missing or unreadable file.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
BOOL DestroyIcon(HICON icon);
// Draws the icon at its own size with its top-left corner at (x, y).
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

namespace platform {

// The folder of the icon files (empty: none can be loaded).
void SetIconFolder(const std::wstring& folder);
// Width and height of an icon; false for an unknown handle.
bool IconSize(HICON icon, int& width, int& height);

}  // namespace platform
