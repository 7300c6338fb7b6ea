#pragma once
// Image lists: a row of same-sized images, each with its transparency, that list and tree
// views draw their item icons from. White (or whatever mask colour the images are added with)
// becomes transparent; an overlay image is drawn over another image when the drawing style
// names it (INDEXTOOVERLAYMASK). Handles are never reused: a destroyed list's handle is
// refused. UI thread only.

#include "ui/commctrl.h"

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Adds the bitmap cut into images of the list's width (the rest of the bitmap unused);
// pixels of `mask` colour become transparent. Returns the first new index, -1 on failure.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP bitmap, COLORREF mask);
// Without a mask bitmap every pixel is opaque.
int ImageList_Add(HIMAGELIST list, HBITMAP bitmap, HBITMAP mask);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
// Overlay numbers run from 1 to 15.
BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);

namespace platform::ui {
// False for a null or destroyed list.
bool IsImageList(HIMAGELIST list);
}  // namespace platform::ui
