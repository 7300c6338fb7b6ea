#pragma once

#include "gdi/CBitmap.h"

#include <string>

namespace platform {
class PictureFrames;
}

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

// A bitmap loaded from any picture file the platform reads (BMP, JPEG, GIF, PNG, ICO).
class CEnBitmap : public CBitmap {
public:
    // No resource modules exist here: always FALSE.
    BOOL LoadImage(UINT resourceId, const wchar_t* resourceType, HMODULE module, COLORREF background);
    // FALSE when the object holds a bitmap already (which it keeps) or the file is no picture.
    BOOL LoadImage(const wchar_t* path, COLORREF background);
    // The first frame at the picture's size, over `background` (CLR_NONE: black).
    BOOL AttachPicture(const platform::PictureFrames* picture, COLORREF background);
};
