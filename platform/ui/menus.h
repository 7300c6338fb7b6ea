#pragma once
// Popup menus: a list of commands shown at a screen point until one is chosen or the menu is
// dismissed. The chosen command reaches the owner window as WM_COMMAND (low word the command,
// high word 0, no control), posted, so it arrives after tracking ended. UI thread only.

#include "ui/messages.h"

#include <functional>
#include <string>
#include <vector>

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU CreatePopupMenu();
// A command (MF_STRING, optionally MF_GRAYED) or a separator (id and text ignored) at the end.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
BOOL DestroyMenu(HMENU menu);
// -1 for a menu that does not exist.
int GetMenuItemCount(HMENU menu);

// Runs the menu at (x, y) in screen coordinates. An empty menu shows nothing and returns FALSE.
// With TPM_RETURNCMD the chosen command is returned (0 for none) and nothing is posted;
// otherwise the command is posted to the owner and the result says whether one was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);

namespace platform::ui {

struct MenuItem {
    UINT flags = MF_STRING;
    UINT_PTR id = 0;
    std::wstring text;
};

struct MenuShown {
    std::vector<MenuItem> items;
    POINT at{};
    HWND owner = nullptr;
};

// Answers a tracked menu in place of the user (tests, which cannot click a toolkit popup): gets
// what would be shown and returns the command chosen, 0 for a dismissed menu. Returns the hook
// it replaces; an empty hook shows real menus.
using PopupMenuHook = std::function<UINT_PTR(const MenuShown&)>;
PopupMenuHook SetPopupMenuHook(PopupMenuHook hook);

}  // namespace platform::ui
