#pragma once

// Keeping a page's camera tree in step with the camera list.

#include <cstdint>

class CWnd;
class CToolTipTreeCtrl;

// Rebuilds tree in the given style when a camera-list change touches that style and the page
// is a window that shows; otherwise leaves it alone.
void RefillShownCameraTree(const CWnd* page, CToolTipTreeCtrl* tree, uint32_t changed, uint32_t style);
