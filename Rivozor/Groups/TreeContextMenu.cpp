/*
 * Finds the tree item under the pointer and runs a pop-up menu that lives only for the one call.
 */
#include "TreeContextMenu.h"

#include "LangText.h"
#include "ui/menus.h"
#include "ui/window_ops.h"

HTREEITEM TreeItemAtCursor(CTreeCtrl& tree, POINT& cursor)
{
    cursor = {};
    ::GetCursorPos(&cursor);
    // HitTest needs client coordinates, while the caller's cursor stays in screen coordinates,
    // which ShowCommandMenu expects.
    POINT client = cursor;
    ::ScreenToClient(tree.GetSafeHwnd(), &client);
    return tree.HitTest(CPoint(client.x, client.y));
}

void ShowCommandMenu(CWnd& owner, POINT at, std::span<const MenuCommand> commands)
{
    const HMENU menu = ::CreatePopupMenu();
    for (const MenuCommand& command : commands)
        ::AppendMenuW(menu, MF_STRING, command.id, GetLangText(*command.key).c_str());
    ::TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, owner.GetSafeHwnd(), nullptr);
    ::DestroyMenu(menu);
}
