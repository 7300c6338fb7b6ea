/*
 * Reads the id from each selected item's data, in the order of the tree's selection list.
 */
#include "MultiTreeSelection.h"

#include <list>

std::vector<uint32_t> SelectedItemIds(const CTsMultiTree& tree)
{
    std::list<HTREEITEM> selected;
    tree.GetSelectedList(selected);
    std::vector<uint32_t> ids;
    for (HTREEITEM item : selected)
        ids.push_back(static_cast<uint32_t>(tree.GetItemData(item)));
    return ids;
}
