/*
 * Flattens a tree control into a list in which each parent stands before its children, and
 * searches that list by item data and image.
 */
#pragma once
// What a tree shows, read back depth-first: each item's data, text, image and depth.

#include "ui/CTreeCtrl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace grouptest {

struct TreeEntry {
    uint32_t data;
    std::wstring text;
    int image;
    int depth;
    HTREEITEM item;
};

inline void CollectTree(const CTreeCtrl& tree, HTREEITEM first, int depth, std::vector<TreeEntry>& out)
{
    // Siblings are walked in the loop and only children recurse, so the recursion goes no deeper
    // than the tree. A null first item adds nothing.
    for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        int image = -1;
        int selected = -1;
        tree.GetItemImage(item, image, selected);
        out.push_back({static_cast<uint32_t>(tree.GetItemData(item)), tree.GetItemText(item), image, depth, item});
        CollectTree(tree, tree.GetChildItem(item), depth + 1, out);
    }
}

inline std::vector<TreeEntry> ReadTree(const CTreeCtrl& tree)
{
    std::vector<TreeEntry> out;
    CollectTree(tree, tree.GetRootItem(), 0, out);
    return out;
}

inline std::vector<uint32_t> TreeData(const CTreeCtrl& tree)
{
    std::vector<uint32_t> out;
    for (const TreeEntry& entry : ReadTree(tree))
        out.push_back(entry.data);
    return out;
}

// The data alone does not tell a group from a camera, so image 9 or 10 counts as a camera's.
// Returns null when nothing matches.
inline HTREEITEM FindData(const CTreeCtrl& tree, uint32_t data, bool camera)
{
    for (const TreeEntry& entry : ReadTree(tree))
        if (entry.data == data && (entry.image == 9 || entry.image == 10) == camera)
            return entry.item;
    return nullptr;
}

}  // namespace grouptest
