#pragma once
// What the record page tests share: their pages held as the tab holds them, and tree items by data.

#include "PageHolder.h"
#include "TreeItems.h"

namespace recordtest {

// The tree item of a group (images 7 and 8) or of a camera (any other image) with this data.
inline HTREEITEM FindItem(const CTreeCtrl& tree, uint32_t data, bool camera)
{
    for (const grouptest::TreeEntry& entry : grouptest::ReadTree(tree))
        if (entry.data == data && (entry.image != 7 && entry.image != 8) == camera)
            return entry.item;
    return nullptr;
}

}  // namespace recordtest
