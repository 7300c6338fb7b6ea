#pragma once
// Painting a control through a bitmap of its client size, copied to the screen when done, so
// that a refresh does not flicker. Nothing is drawn when the bitmap cannot be made.

#include "gdi/CDC.h"

#include <functional>

// `draw` paints on the memory DC; rows from `top` down are copied to `screen`.
void PaintOffscreen(CDC& screen, const CRect& client, int top, const std::function<void(CDC&)>& draw);
