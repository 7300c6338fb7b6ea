#pragma once
// The right click on the group, camera and account trees: the item under the pointer, and a
// menu of the page's commands shown there.

#include "ui/CTreeCtrl.h"

#include <span>
#include <string>

class CWnd;

// The item under the pointer, null when there is none; cursor gets the pointer's screen position.
HTREEITEM TreeItemAtCursor(CTreeCtrl& tree, POINT& cursor);

struct MenuCommand {
    UINT id;
    const std::wstring* key;  // the language key of its text
};

// Shows a pop-up menu of the commands at the screen point (an empty one too); the chosen
// command reaches owner as WM_COMMAND.
void ShowCommandMenu(CWnd& owner, POINT at, std::span<const MenuCommand> commands);
