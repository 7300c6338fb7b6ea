#pragma once
// The group and account trees tell their items apart by image.

#include "ui/CTreeCtrl.h"

inline int ItemImage(const CTreeCtrl& tree, HTREEITEM item)
{
    int image = -1;
    int selected = -1;
    tree.GetItemImage(item, image, selected);
    return image;
}
