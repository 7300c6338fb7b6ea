#pragma once
// What a resource script would say of a dialog: its style, size and controls. A dialog class
// writes its table in its own source file and registers it under the dialog's id:
//
//     const DialogItem kItems[] = {
//         {IDC_NAME, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, {10, 10, 150, 32}},
//         {IDOK, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP, {10, 40, 80, 64}, false, L"OK"},
//         {IDC_HINT, WC_STATICW, SS_LEFT, {10, 70, 150, 90}, true},
//     };
//     const DialogTemplateRegistration kRegistration{{IDD_RENAME, WS_POPUP, 0, {180, 100}, L"Rename", kItems}};
//
// Rectangles are pixels of the dialog's client area. Every item is a child window with the
// given style plus WS_CHILD, and WS_VISIBLE unless it is hidden.

#include "ui/commctrl.h"
#include "ui/messages.h"

#include <span>

inline constexpr const wchar_t* WC_BUTTONW = L"Button";
inline constexpr const wchar_t* WC_STATICW = L"Static";
inline constexpr const wchar_t* WC_EDITW = L"Edit";
inline constexpr const wchar_t* WC_COMBOBOXW = L"ComboBox";
// A plain window: a custom control whose object paints and handles it (attached with
// DDX_Control or SubclassDlgItem).
inline constexpr const wchar_t* WC_CUSTOMW = L"RivozorWnd";

struct DialogItem {
    int id;
    const wchar_t* kind;  // a window class name, WC_...
    DWORD style;
    RECT rect;
    bool hidden = false;
    const wchar_t* text = L"";
    DWORD ex_style = 0;
};

struct DialogTemplate {
    UINT id;
    DWORD style;  // WS_POPUP for a window of its own, WS_CHILD (DS_CONTROL) for a page
    DWORD ex_style;
    SIZE size;    // of the window
    const wchar_t* caption;
    std::span<const DialogItem> items;
};

// Registers a copy of the description (its items array must be static) for the life of the
// program; a later registration of the same id wins.
class DialogTemplateRegistration {
public:
    explicit DialogTemplateRegistration(const DialogTemplate& dialog);
};

namespace platform::ui {

// Null when no table has that id.
const DialogTemplate* FindDialogTemplate(UINT id);

}  // namespace platform::ui
