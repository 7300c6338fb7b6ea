/*
 * Works out which push button of a dialog carries the default mark. The focus decides first; only
 * when it is not on a push button directly inside that dialog is the dialog asked through
 * DM_GETDEFID. Push buttons are recognised by their WM_GETDLGCODE answer, not by their window
 * kind.
 */
#include "ui/default_button.h"

#include "ui/messages.h"
#include "ui/ui_window.h"
#include "ui/window_ops.h"

namespace platform::ui {

namespace {

bool IsPushButton(HWND window)
{
    return window != nullptr &&
           (SendMessageW(window, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

HWND DefaultOf(HWND dialog)
{
    // DM_GETDEFID shares its number with the first of a window's own messages: only a dialog
    // is asked.
    const UiWindow* state = FindUiWindow(dialog);
    if (state == nullptr || state->kind != WindowKind::dialog)
        return nullptr;
    const auto answer = static_cast<DWORD>(SendMessageW(dialog, DM_GETDEFID, 0, 0));
    // The high word says whether there is a default at all, so the 0 that DefaultIdOf gives
    // without an IDOK control becomes null here.
    return HIWORD(answer) == DC_HASDEFID ? GetDlgItem(dialog, LOWORD(answer)) : nullptr;
}

}  // namespace

LRESULT DefaultIdOf(HWND dialog)
{
    return GetDlgItem(dialog, IDOK) != nullptr ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(IDOK), DC_HASDEFID)) : 0;
}

bool ShowsAsDefault(HWND button)
{
    const HWND dialog = GetParent(button);
    if (dialog == nullptr || !IsPushButton(button))
        return false;
    const HWND focus = GetFocus();
    // With the focus on a Cancel push button, OK gets false here even though the dialog names it.
    if (focus != nullptr && GetParent(focus) == dialog && IsPushButton(focus))
        return focus == button;
    return DefaultOf(dialog) == button;
}

void NoteButtonFocus(HWND button)
{
    const HWND dialog = GetParent(button);
    if (dialog == nullptr || !IsPushButton(button))
        return;
    const HWND fallback = DefaultOf(dialog);
    if (fallback != nullptr && fallback != button)
        InvalidateRect(fallback, nullptr, TRUE);
}

}  // namespace platform::ui
