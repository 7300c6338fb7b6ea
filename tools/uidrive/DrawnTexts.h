#pragma once
// The words a window shows, as a user reads them on the screen: what its paint draws, not what
// its controls were given.

#include "platform/core/win32_types.h"

#include <string>
#include <vector>

namespace uidrive {

// The lines the window and its children draw when they paint now, in the order drawn.
std::vector<std::wstring> TextsDrawnIn(HWND window);

// Whether one of the lines drawn is that line, whole.
bool HoldsLine(const std::vector<std::wstring>& drawn, const std::wstring& line);
// The lines drawn, each in brackets, as UTF-8 for a test's message.
std::string Listed(const std::vector<std::wstring>& drawn);

}  // namespace uidrive
