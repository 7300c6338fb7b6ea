// The model's trees: filling one from the model and finding its items again.
#include "CNVRCameraList.h"

#include "CToolTipTreeCtrl.h"
#include "assert_error.h"
#include "platform/files/shown_name.h"
#include "ui/CWnd.h"

namespace {

// 7 the root, 8 a group, 0 any camera image.
int ImageClass(int image) { return image == kImageRootGroup || image == kImageGroup ? image : 0; }

// An id alone does not tell a group from a camera, so the image is kept beside it to find the item
// again once the old handles are gone.
struct Remembered {
    uint32_t id = 0;
    int image = 0;
};

// A null item gives id 0 with image 0, which cannot match the root, since that carries image 7.
Remembered Remember(const CToolTipTreeCtrl* tree, HTREEITEM item)
{
    Remembered r;
    if (item == nullptr)
        return r;
    int selected = 0;
    r.id = static_cast<uint32_t>(tree->GetItemData(item));
    tree->GetItemImage(item, r.image, selected);
    return r;
}

}  // namespace

void CNVRCameraList::FillCamTree(CToolTipTreeCtrl* pCamTree, uint32_t style)
{
    if (!(pCamTree && IsValidWindow(pCamTree)))
        AssertFail("pCamTree && IsValidWindow(pCamTree)", "NvrCameraList", 532);
    const HTREEITEM selected = pCamTree->GetSelectedItem();
    const Remembered selection = Remember(pCamTree, selected);
    // Noted before the items go. With siblings 5, 6, 7 and 6 selected, the neighbour is 7; with 7
    // selected there is no next one, so it is 6.
    Remembered neighbour;
    if (selected != nullptr) {
        HTREEITEM sibling = pCamTree->GetNextSiblingItem(selected);
        if (sibling == nullptr)
            sibling = pCamTree->GetPrevSiblingItem(selected);
        neighbour = Remember(pCamTree, sibling);
    }

    // The map is keyed by item handles, which die with the items, so both are emptied before
    // InsertGroup records the new ones.
    pCamTree->DeleteAllItems();
    treeItems_[pCamTree].clear();
    InsertGroup(pCamTree, root_, TVI_ROOT, style);

    HTREEITEM found = FindTreeItem(pCamTree, selection.id, selection.image);
    // The root has no siblings, so id 0 here means that no neighbour was noted.
    if (found == nullptr && neighbour.id != 0)
        found = FindTreeItem(pCamTree, neighbour.id, neighbour.image);
    if (found == nullptr)
        found = pCamTree->GetRootItem();
    pCamTree->SelectItem(found);
}

HTREEITEM CNVRCameraList::FindTreeItem(const CToolTipTreeCtrl* tree, uint32_t id, int image) const
{
    if (!IsValidWindow(tree))
        return nullptr;
    const auto items = treeItems_.find(tree);
    if (items == treeItems_.end())
        return nullptr;
    // A camera remembered with image 9 is still found after it changed to 10, as both fall in
    // class 0; a group with the same id has image 8 and is passed over.
    for (const auto& [item, stored] : items->second) {
        if (stored != id)
            continue;
        int itemImage = 0, selectedImage = 0;
        if (tree->GetItemImage(item, itemImage, selectedImage) && ImageClass(itemImage) == ImageClass(image))
            return item;
    }
    return nullptr;
}

void CNVRCameraList::InsertGroup(CToolTipTreeCtrl* tree, const NVRGroupRecord& group, HTREEITEM parent,
                                 uint32_t style)
{
    // Only the root may carry id 0.
    if (group.ID == 0 && parent != TVI_ROOT)
        return;
    if (!IsValidWindow(tree))
        return;
    const int image = group.ID == 0 ? kImageRootGroup : kImageGroup;
    const HTREEITEM item = tree->InsertItem(GroupText(group).c_str(), image, image, parent, TVI_LAST);
    // A tree view takes a null parent for the top level, so the children of a failed insert would
    // land beside the root.
    if (item == nullptr)
        return;
    tree->SetItemData(item, group.ID);
    treeItems_[tree][item] = group.ID;
    for (const NVRGroupRecord& child : group.Groups)
        InsertGroup(tree, child, item, style);
    for (const NVRCameraRecord& camera : group.Cameras)
        InsertCamera(tree, camera, item, style);
    // A tree view expands only items that have children, hence after both loops.
    tree->Expand(item, TVE_EXPAND);
}

void CNVRCameraList::InsertCamera(CToolTipTreeCtrl* tree, const NVRCameraRecord& camera, HTREEITEM parent,
                                  uint32_t style)
{
    if (!IsValidWindow(tree))
        return;
    const int image = CameraImage(camera.ulCameraIDFromNVR, style);
    const HTREEITEM item = tree->InsertItem(platform::ShownNameText(camera.Name).c_str(), image, image, parent, TVI_LAST);
    if (item == nullptr)
        return;
    tree->SetItemData(item, camera.ulCameraIDFromNVR);
    // The record in hand, not a search of the model by its id: a fill would cost the square of its cameras.
    tree->SetItemTip(item, TipText(camera, GetCameraStatus(camera.ulCameraIDFromNVR), 0x7F));
    // FindTreeItem searches only this map, so a camera left out could not be selected again after
    // a refill.
    treeItems_[tree][item] = camera.ulCameraIDFromNVR;
}
