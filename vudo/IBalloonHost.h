#pragma once

#include "gdi/gdi_handles.h"

#include <string>

namespace vudo {

// What one showing of the process's balloon tip carries.
struct BalloonContent {
    POINT anchor;  // screen pixels
    std::wstring title;
    std::wstring text;
    HFONT title_font;  // null: no font available
    HFONT text_font;
    HBITMAP icon;      // null: no icon
    UINT timeout_ms;
    int width;   // 0 with height 0: sized to the content
    int height;
    int layout;
    // Screen pixels: the control the balloon speaks of, around the anchor, whose edge facing the
    // balloon takes the tail's tip so that the tail covers nothing of it; empty: the anchor alone.
    RECT target;
};

// The process's single balloon window; the custom controls provide it.
class IBalloonHost {
public:
    // Shows the balloon (re-using it when shown) with this content; it closes itself when
    // the time-out expires or on a click.
    virtual void ShowGlobalBalloon(const BalloonContent& content) = 0;
    // When the balloon has a window: hides it, stops its auto-close timer, destroys the window.
    virtual void HideGlobalBalloon() = 0;

protected:
    ~IBalloonHost() = default;
};

// Installed once the balloon window exists; null removes it, and balloons are then not shown.
void SetBalloonHost(IBalloonHost* host);
IBalloonHost* GetBalloonHost();

} // namespace vudo
