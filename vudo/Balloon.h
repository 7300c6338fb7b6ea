#pragma once

#include "IBalloonHost.h"

#include <string>

// The balloon tip at a screen point; a time-out of 0 means 2000 ms. Each returns the
// balloon that shows it, null when no balloon window is installed.
vudo::IBalloonHost* ShowBalloonAt(int x, int y, const std::wstring& text, unsigned timeout_ms);
vudo::IBalloonHost* ShowBalloonTitled(int x, int y, const std::wstring& text, const std::wstring& title,
                                      unsigned timeout_ms);
void HideBalloon();

// The balloon at a control of the window `owner` (a page or popup): its tail points at the
// control's edge that faces it, at the edge's middle. It closes when `owner` is hidden or
// destroyed, with a window that holds it, and when another page or popup opens.
vudo::IBalloonHost* ShowBalloonAtControl(HWND owner, const RECT& control, const std::wstring& text,
                                         unsigned timeout_ms);
// A window hidden or destroyed: the balloon of that window, or of a window inside it, closes.
void CloseBalloonOf(HWND window);
// A page or popup shown: the balloon of a window that neither holds it nor lies inside it closes.
void CloseBalloonForPage(HWND page);
