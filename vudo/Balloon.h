#pragma once

#include "IBalloonHost.h"

#include <string>

// The balloon tip at a screen point; a time-out of 0 means 2000 ms. Each returns the
// balloon that shows it, null when no balloon window is installed.
vudo::IBalloonHost* ShowBalloonAt(int x, int y, const std::wstring& text, unsigned timeout_ms);
vudo::IBalloonHost* ShowBalloonTitled(int x, int y, const std::wstring& text, const std::wstring& title,
                                      unsigned timeout_ms);
void HideBalloon();
