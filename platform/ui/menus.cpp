/*
 * Menus live in one process-wide table that maps a handle to its list of items; the handle is a
 * number from a counter, not a pointer to anything. Appending edits that list, and tracking copies
 * it into a MenuShown, which goes to the installed hook or, without one, to a Qt popup built for
 * that call. Either way the answer is a command id, with 0 for none, and the caller's flags decide
 * whether it is returned or posted.
 */
#include "ui/menus.h"

#include "platform/windows/window.h"

#include <QAction>
#include <QMenu>
#include <QString>

#include <map>
#include <memory>

namespace {

struct MenuTable {
    std::map<HMENU, std::vector<platform::ui::MenuItem>> menus;
    // Starts at 1 so that the first handle is not null. Destroying a menu does not give its number
    // back, so a stale handle is not found instead of reaching a newer menu.
    uintptr_t next = 1;
};

MenuTable& Menus()
{
    // Never destroyed: a window may be destroyed by another object that ends at the process's exit.
    static auto* table = new MenuTable;
    return *table;
}

platform::ui::PopupMenuHook& Hook()
{
    // Never destroyed: a window may be destroyed by another object that ends at the process's exit.
    static auto* hook = new platform::ui::PopupMenuHook;
    return *hook;
}

// The result stays valid while other menus come and go, since map nodes do not move, but not once
// this menu is destroyed.
std::vector<platform::ui::MenuItem>* Find(HMENU menu)
{
    auto& menus = Menus().menus;
    const auto found = menus.find(menu);
    return found == menus.end() ? nullptr : &found->second;
}

UINT_PTR RunToolkitMenu(const platform::ui::MenuShown& shown)
{
    QMenu popup;
    std::map<QAction*, UINT_PTR> commands;
    for (const auto& item : shown.items) {
        if (item.flags & MF_SEPARATOR) {
            popup.addSeparator();
            continue;
        }
        QAction* action = popup.addAction(QString::fromStdWString(item.text));
        action->setEnabled((item.flags & MF_GRAYED) == 0);
        commands[action] = item.id;
    }
    QAction* chosen = popup.exec(QPoint(shown.at.x, shown.at.y));
    // A dismissed popup gives a null action, which is not a key here, so it ends as 0.
    const auto found = commands.find(chosen);
    return found == commands.end() ? 0 : found->second;
}

}  // namespace

HMENU CreatePopupMenu()
{
    auto& table = Menus();
    const auto menu = reinterpret_cast<HMENU>(table.next++);
    // Indexing inserts an empty item list, which is what makes the handle exist for Find.
    table.menus[menu];
    return menu;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text)
{
    auto* items = Find(menu);
    if (items == nullptr)
        return FALSE;
    platform::ui::MenuItem item{flags, id, {}};
    if ((flags & MF_SEPARATOR) == 0) {
        if (text == nullptr)
            return FALSE;
        item.text = text;
    }
    items->push_back(std::move(item));
    return TRUE;
}

BOOL DestroyMenu(HMENU menu)
{
    return Menus().menus.erase(menu) == 1 ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU menu)
{
    const auto* items = Find(menu);
    return items == nullptr ? -1 : static_cast<int>(items->size());
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    const auto* items = Find(menu);
    if (items == nullptr || items->empty() || !IsWindow(owner))
        return FALSE;
    // The menu may be changed or destroyed by whatever runs while it is open.
    const platform::ui::MenuShown shown{*items, POINT{x, y}, owner};
    const UINT_PTR command = Hook() ? Hook()(shown) : RunToolkitMenu(shown);
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(command);
    if (command == 0)
        return FALSE;
    // The high word stays 0, the code that ON_COMMAND entries are declared with.
    PostMessageW(owner, WM_COMMAND, static_cast<WPARAM>(command & 0xFFFF), 0);
    return TRUE;
}

namespace platform::ui {

PopupMenuHook SetPopupMenuHook(PopupMenuHook hook)
{
    PopupMenuHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

}  // namespace platform::ui
