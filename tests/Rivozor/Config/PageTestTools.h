#pragma once
// Small helpers the configuration page tests share.

#include "PageFixture.h"
#include "ui/CWnd.h"

#include <string>
#include <vector>

namespace pagetest {

// Whether a balloon pointed into the control with this id of the window.
inline bool BalloonPointsAt(const vudo::BalloonContent& balloon, const CWnd& window, int id)
{
    const CWnd* control = window.GetDlgItem(id);
    if (control == nullptr)
        return false;
    RECT rect{};
    control->GetWindowRect(&rect);
    return balloon.anchor.x >= rect.left && balloon.anchor.x <= rect.right && balloon.anchor.y >= rect.top &&
           balloon.anchor.y <= rect.bottom;
}

// Presses a push button of the window as a click does.
inline void Click(CWnd& window, int id)
{
    window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                       reinterpret_cast<LPARAM>(window.GetDlgItem(id)->GetSafeHwnd()));
}

}  // namespace pagetest
