#pragma once

#include "platform/core/win32_types.h"

#include <vector>

namespace vudo {

// The images of a shared image list, as rectangles of its source bitmap (right and bottom
// exclusive), in list order. A grid bitmap is cut into columns x rows cells and each image
// taken from the centre of its cell; pixels left over at the right and bottom belong to no
// cell. A cell smaller than the image is an assertion failure.
std::vector<RECT> GridImageRects(int bitmap_w, int bitmap_h, int cx, int cy, int columns, int rows);
// A strip: the images side by side from the left, as many as fit whole.
std::vector<RECT> StripImageRects(int bitmap_w, int bitmap_h, int cx, int cy);

} // namespace vudo
