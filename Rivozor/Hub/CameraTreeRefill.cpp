/*
 * IsValidWindow is asked first, so visibility is queried only on a page that passed it.
 */
#include "CameraTreeRefill.h"

#include "CNVRCameraList.h"
#include "ui/CWnd.h"

void RefillShownCameraTree(const CWnd* page, CToolTipTreeCtrl* tree, uint32_t changed, uint32_t style)
{
    if (IsValidWindow(page) && page->IsWindowVisible() && (changed & style) != 0)
        CNVRCameraList::Instance().FillCamTree(tree, style);
}
